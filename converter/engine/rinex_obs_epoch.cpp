/*
 * Turns one epoch of satellite signal observations into RINEX observation text (RINEX 2 layout
 * below version 300, RINEX 3 from 300) and writes it. WriteRinexObsEpoch goes through three steps
 * in order: it updates the per-signal lock history to get loss-of-lock digits, probes each
 * satellite by running the record writers on a text sink that writes nothing, and formats the
 * epoch line and the records of the satellites that have a value. A layout prepared from the
 * header holds the RINEX 2 columns or RINEX 3 codes and the longest record, and the probe, the
 * text bound and the formatter all use it. Calls given only the header rebuild that layout in
 * thread-local work space. Two counters tally the signals the header's columns cannot hold.
 */
#include "converter/engine/rinex_obs_epoch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "codec/gnss_time.h"
#include "codec/range_logs.h"
#include "codec/signals.h"
#include "converter/engine/rinex_text.h"

namespace
{
// Each satellite keeps up to 8 signal codes with their last lock time, epoch time and phase state.
// A code already held reports a restart when its phase was unlocked at the previous sighting, or
// when LockTimeContinues rejects the old and new lock times over the elapsed seconds. A new code
// is stored and never reports a restart. Once all 8 are used, new codes overwrite in turn: with
// nNext 10 the code goes to entry 2 and nNext becomes 11.
bool LockRestarted(RinexLockHistory& locks, const ObsSatEntry& sat, const ObsSignalSlot& slot, int64_t nTimeMs)
{
    // Satellites outside the history table keep no history and never report a restart.
    if (sat.nSystem >= OBS_SYSTEMS || sat.nSatNumber == 0 || sat.nSatNumber > OBS_SATS_PER_SYSTEM)
        return false;
    RinexLockHistory::Sat& h = locks.aSats[sat.nSystem * OBS_SATS_PER_SYSTEM + sat.nSatNumber - 1];
    const bool bLocked = !(slot.nFlags & OBS_FLAG_PHASE_UNLOCKED);
    for (uint32_t i = 0; i < h.nUsed; ++i)
        if (h.aCode[i] == slot.nObsCode)
        {
            // The epoch times are milliseconds, so 1500 ms apart gives 1.5 s.
            const double dElapsed = double(nTimeMs - h.aTimeMs[i]) / 1000.0;
            const bool bRestarted = !h.aPhase[i] || !LockTimeContinues(h.aLock[i], slot.dLockTime, dElapsed);
            h.aLock[i] = slot.dLockTime;
            h.aTimeMs[i] = nTimeMs;
            h.aPhase[i] = bLocked;
            return bRestarted;
        }
    // Adds the code to a free entry, or replaces one in round-robin order when all 8 are taken.
    const uint32_t i = h.nUsed < 8 ? h.nUsed++ : (h.nNext++ & 7u);
    h.aCode[i] = slot.nObsCode;
    h.aLock[i] = slot.dLockTime;
    h.aTimeMs[i] = nTimeMs;
    h.aPhase[i] = bLocked;
    return false;
}

// Loss-of-lock indicator bits: 0 lock lost since the previous epoch, 1 half-cycle ambiguity.
uint8_t LossOfLock(RinexLockHistory& locks, const ObsSatEntry& sat, const ObsSignalSlot& slot, int64_t nTimeMs)
{
    // LockRestarted runs even when the unlocked flag has already set bit 0, so the history is
    // updated for every signal on every epoch.
    uint8_t nLli = 0;
    if (slot.nFlags & OBS_FLAG_PHASE_UNLOCKED)
        nLli |= 1;
    if (LockRestarted(locks, sat, slot, nTimeMs))
        nLli |= 1;
    if (slot.nFlags & OBS_FLAG_HALF_CYCLE)
        nLli |= 2;
    return nLli;
}

// nCn0 is in hundredths of dB-Hz (the S column divides it by 100). Each step is 600, that is 6
// dB-Hz. 4520 gives 7, anything under 1200 gives 1, and 5400 or more gives 9.
uint32_t SignalStrengthIndicator(uint16_t nCn0)
{
    const uint32_t n = nCn0 / 600u;
    return n < 2 ? 1 : n >= 9 ? 9 : n;
}

// These bounds keep a value within the 14 columns of F14.3, such as 9999999999.999 or
// -999999999.999; NaN and infinity fail.
bool FitsF143(double d) { return std::isfinite(d) && d > -1e9 && d < 1e10; }

// Stands in for the text where only the satellites that get a record are
// asked for: the record writers run unchanged and write nothing.
struct NoText
{
    void Char(char) {}
    void Unsigned(uint32_t, uint32_t, char = ' ') {}
    void Spaces(uint32_t) {}
    void Fixed(double, uint32_t, uint32_t) {}
    // Length is always 0 and Truncate does nothing, so the writers' truncation on an empty record
    // is harmless; only their returned bool matters.
    uint32_t Length() const { return 0; }
    void Truncate(uint32_t) {}
};

// One 16-column observation: F14.3, loss-of-lock and signal strength characters.
template <typename Out> void Observation(Out& out, double dValue, char cLli, char cSsi)
{
    // A value that cannot fit is written as 16 blanks, the same as a missing observation.
    if (!FitsF143(dValue))
        out.Spaces(16);
    else
    {
        out.Fixed(dValue, 14, 3);
        out.Char(cLli);
        out.Char(cSsi);
    }
}

// Zero is written as a blank, so an indicator without bits set leaves its column empty.
char Digit(uint32_t n) { return n ? static_cast<char>('0' + n) : ' '; }

// A pseudorange under a millimetre in magnitude counts as absent; a phase counts as absent only
// when it is exactly 0.
bool PseudorangeKnown(const ObsSignalSlot& slot) { return std::fabs(slot.dPseudorange) >= 0.001; }
bool PhaseKnown(const ObsSignalSlot& slot) { return slot.dCarrierPhase != 0.0; }
// Range logs hold a Doppler or a C/N0 they did not measure (a RINEX source
// without those columns) as exactly 0: written blank, never as a measurement.
bool DopplerKnown(const ObsSignalSlot& slot) { return slot.fDoppler != 0.0f; }
bool StrengthKnown(const ObsSignalSlot& slot) { return slot.nCn0 != 0; }

// The RINEX 3 codes of the header's columns as text, from the job's layout,
// and those of the signals an epoch's satellites have, each made once.
class HeaderCodes
{
public:
    // The layout is held by reference and must outlive this object.
    explicit HeaderCodes(const RinexEpochLayout& layout) : m_Layout(layout) {}

    // RinexObsCode of a signal of system s.
    void SignalCode(uint16_t nCode, uint32_t s, char szCode[3])
    {
        // A linear search of the cache; once MAX_SIGNALS entries are stored, further codes are
        // recomputed on each call and not cached.
        for (uint32_t i = 0; i < m_nSignals; ++i)
            if (m_aSignals[i].nCode == nCode && m_aSignals[i].nSystem == s)
            {
                std::memcpy(szCode, m_aSignals[i].szText, 3);
                return;
            }
        char szText[3] = {};
        RinexObsCode(nCode, s, m_Layout.nVersion, szText);
        std::memcpy(szCode, szText, 3);
        if (m_nSignals < MAX_SIGNALS)
        {
            Signal& sig = m_aSignals[m_nSignals++];
            sig.nCode = nCode;
            sig.nSystem = s;
            std::memcpy(sig.szText, szCode, 3);
        }
    }

    // The header's column codes for system s, as PrepareRinexEpochLayout filled them.
    const char (*Of(uint32_t s) const)[3] { return m_Layout.aCodes[s]; }

private:
    enum : uint32_t
    {
        MAX_SIGNALS = 32,
    };
    struct Signal
    {
        uint16_t nCode;
        uint32_t nSystem;
        char szText[3];
    };
    const RinexEpochLayout& m_Layout;
    Signal m_aSignals[MAX_SIGNALS];
    uint32_t m_nSignals = 0;
};

// Codes as RinexObsCode gives them: two characters, or empty.
bool SameCode(const char* pA, const char* pB) { return pA[0] && pA[0] == pB[0] && pA[1] == pB[1]; }

// Writes one satellite's observations of the RINEX 3 record; false when none
// of them has a value.
template <typename Out>
bool Rinex3Satellite(Out& out, const EpochIndexEntry& entry, const uint8_t* pLli, const RinexObsHeader* pHeader,
                     HeaderCodes& codes)
{
    // Each header column of the system is matched to the first slot whose RINEX code is equal. For
    // that column it writes the C, L, D and S observations the mask allows, in that order, and 16
    // blanks for each one that is missing. The line starts with the system letter and the
    // two-digit satellite number.
    const uint32_t s = entry.Sat.nSystem;
    const RinexSystemBlock& block = pHeader->Systems[s];
    const uint32_t nMask = pHeader->nObsTypeMask & RINEX_OBS_WRITTEN;
    const uint32_t nStart = out.Length();
    bool bAny = false;
    // Precondition: entry.nSlotCount is at most OBS_SIGNALS_PER_SAT, which SatelliteWritten checks
    // before a satellite is listed.
    char aSlotCodes[OBS_SIGNALS_PER_SAT][3];
    for (uint32_t j = 0; j < entry.nSlotCount; ++j)
        codes.SignalCode(entry.Slots[j].nObsCode, s, aSlotCodes[j]);
    const char(*pCodes)[3] = codes.Of(s);

    out.Char(RinexSystemLetter(s));
    out.Unsigned(entry.Sat.nSatNumber, 2, '0');
    for (uint32_t c = 0; c < block.nCodeCount && c < RINEX_MAX_CODES; ++c)
    {
        int j = -1;
        for (uint32_t k = 0; k < entry.nSlotCount && j < 0; ++k)
            if (SameCode(pCodes[c], aSlotCodes[k]))
                j = static_cast<int>(k);
        const ObsSignalSlot* pSlot = j >= 0 ? &entry.Slots[j] : nullptr;
        // Pseudorange and phase share the strength digit; Doppler and strength columns get blank
        // indicator characters.
        const char cSsi = pSlot && StrengthKnown(*pSlot) ? Digit(SignalStrengthIndicator(pSlot->nCn0)) : ' ';
        if (nMask & RINEX_OBS_C)
        {
            if (pSlot && PseudorangeKnown(*pSlot))
            {
                Observation(out, pSlot->dPseudorange, ' ', cSsi);
                bAny = true;
            }
            else
                out.Spaces(16);
        }
        if (nMask & RINEX_OBS_L)
        {
            if (pSlot && PhaseKnown(*pSlot))
            {
                // pLli is indexed by slot, so j is the slot found for this column.
                Observation(out, pSlot->dCarrierPhase, Digit(pLli[j]), cSsi);
                bAny = true;
            }
            else
                out.Spaces(16);
        }
        if (nMask & RINEX_OBS_D)
        {
            if (pSlot && DopplerKnown(*pSlot))
            {
                Observation(out, pSlot->fDoppler, ' ', ' ');
                bAny = true;
            }
            else
                out.Spaces(16);
        }
        if (nMask & RINEX_OBS_S)
        {
            if (pSlot && StrengthKnown(*pSlot))
            {
                // Hundredths to dB-Hz: 4520 is written as 45.200.
                Observation(out, pSlot->nCn0 / 100.0, ' ', ' ');
                bAny = true;
            }
            else
                out.Spaces(16);
        }
    }
    out.Char('\n');
    // The line end is written even for an empty record and then removed with the rest of the line.
    if (!bAny)
        out.Truncate(nStart);
    return bAny;
}

// The columns of a RINEX 2 record: each type of the header's list, in 2.12
// with the system whose group it belongs to.
void ListRinex2Columns(const RinexObsHeader* pHeader, RinexEpochLayout* pLayout)
{
    // In 2.12 the columns are each system's own types, GPS through Galileo in system order, each
    // tagged with its system. Other versions use the single shared list tagged -1 (any system).
    // Types beyond MAX_RINEX2_COLUMNS are dropped.
    pLayout->nRinex2Columns = 0;
    auto add = [pLayout](const char* pType, int nSystem)
    {
        if (pLayout->nRinex2Columns < RinexEpochLayout::MAX_RINEX2_COLUMNS)
            pLayout->aRinex2Columns[pLayout->nRinex2Columns++] = {{pType[0], pType[1], 0}, nSystem};
    };
    if (pHeader->nVersion == 212)
    {
        for (uint32_t s = GNSS_SYSTEM_GPS; s <= GNSS_SYSTEM_GALILEO; ++s)
            for (uint32_t i = 0; i < pHeader->Systems[s].nTypeCount && i < RINEX_MAX_TYPES; ++i)
                add(pHeader->Systems[s].szTypes[i], static_cast<int>(s));
        return;
    }
    for (uint32_t i = 0; i < pHeader->nRinex2TypeCount && i < RINEX2_MAX_TYPES; ++i)
        add(pHeader->szRinex2Types[i], -1);
}

// Whether a column of the RINEX 2 record takes a signal of system s: its
// pseudorange code, or its band for the phase, Doppler and strength.
bool Rinex2ColumnTakes(const RinexEpochLayout::Rinex2Column& col, uint32_t s, const Rinex2Signal& sig)
{
    // A column tagged -1 takes signals of every system.
    if (col.nSystem >= 0 && col.nSystem != static_cast<int>(s))
        return false;
    const bool bPseudorange = col.szType[0] == 'C' || col.szType[0] == 'P';
    // Pseudorange columns compare their whole type text (such as "C1" or "P2") with the signal's
    // pseudorange name. Other kinds compare only the band character, so "L2" takes any signal
    // whose band is '2'.
    return bPseudorange ? std::strcmp(sig.szPseudorange, col.szType) == 0 : sig.cBand == col.szType[1];
}

// Writes the RINEX 2 record without a satellite prefix, because the epoch line lists the
// satellites. There are five 16-character columns per line: with 7 columns, line ends follow
// columns 4 and 6.
template <typename Out>
bool Rinex2Satellite(Out& out, const EpochIndexEntry& entry, const uint8_t* pLli, const RinexEpochLayout& layout)
{
    const uint32_t s = entry.Sat.nSystem;
    const int32_t nVersion = layout.nVersion;
    const uint32_t nColumns = layout.nRinex2Columns;
    const uint32_t nStart = out.Length();
    Rinex2Signal aSignals[OBS_SIGNALS_PER_SAT];
    bool aKnown[OBS_SIGNALS_PER_SAT];
    // A slot with no RINEX 2 form is never matched to a column.
    for (uint32_t j = 0; j < entry.nSlotCount; ++j)
        aKnown[j] = SignalCodeToRinex2(entry.Slots[j].nObsCode, s, nVersion, &aSignals[j]) != 0;

    bool bAny = false;
    for (uint32_t i = 0; i < nColumns; ++i)
    {
        const RinexEpochLayout::Rinex2Column& col = layout.aRinex2Columns[i];
        const char cKind = col.szType[0];
        const bool bPseudorange = cKind == 'C' || cKind == 'P';
        // The slot whose signal this column holds; the lowest rank where two share it.
        int j = -1;
        for (uint32_t k = 0; k < entry.nSlotCount; ++k)
            if (aKnown[k] && Rinex2ColumnTakes(col, s, aSignals[k]) && (j < 0 || aSignals[k].nRank < aSignals[j].nRank))
                j = static_cast<int>(k);
        const ObsSignalSlot* pSlot = j >= 0 ? &entry.Slots[j] : nullptr;
        bool bValue = false;
        if (pSlot && bPseudorange && PseudorangeKnown(*pSlot))
        {
            Observation(out, pSlot->dPseudorange, ' ', ' ');
            bValue = true;
        }
        else if (pSlot && cKind == 'L' && PhaseKnown(*pSlot))
        {
            uint32_t nLli = pLli[j];
            // In 2.12, a Galileo phase on band 0 (as SignalCodeBand reports it) adds bit 2 when
            // lock was lost.
            if (nVersion == 212 && s == GNSS_SYSTEM_GALILEO && SignalCodeBand(pSlot->nObsCode) == 0 && (nLli & 1))
                nLli |= 4;
            // The strength digit follows the phase only outside 2.12.
            const char cSsi =
                nVersion == 212 || !StrengthKnown(*pSlot) ? ' ' : Digit(SignalStrengthIndicator(pSlot->nCn0));
            Observation(out, pSlot->dCarrierPhase, Digit(nLli), cSsi);
            bValue = true;
        }
        else if (pSlot && cKind == 'D' && DopplerKnown(*pSlot))
        {
            Observation(out, pSlot->fDoppler, ' ', ' ');
            bValue = true;
        }
        else if (pSlot && cKind == 'S' && StrengthKnown(*pSlot))
        {
            Observation(out, pSlot->nCn0 / 100.0, ' ', ' ');
            bValue = true;
        }
        else
            out.Spaces(16);
        bAny = bAny || bValue;
        // Ends a line after every fifth column and after the last.
        if (i % 5 == 4 || i + 1 == nColumns)
            out.Char('\n');
    }
    if (!bAny)
        out.Truncate(nStart);
    return bAny;
}

// Working space of the writer, kept from one epoch to the next, with the
// layout that the calls given a header make.
struct EpochWork
{
    // One row of OBS_SIGNALS_PER_SAT indicators per index entry, plus the index entries listed for
    // the epoch line.
    uint8_t aLli[OBS_MAX_SATS * OBS_SIGNALS_PER_SAT];
    uint16_t aWritten[OBS_MAX_SATS];
    RinexEpochLayout layout;
};
// Each thread has its own work space. A layout returned by LayoutOf stays valid only until the
// next header-only call on the same thread rebuilds it.
thread_local std::unique_ptr<EpochWork> t_pWork;

EpochWork& Work()
{
    if (!t_pWork)
        t_pWork = std::make_unique<EpochWork>();
    return *t_pWork;
}

// The layout of a header for a call given the header alone.
const RinexEpochLayout& LayoutOf(const RinexObsHeader* pHeader)
{
    RinexEpochLayout& layout = Work().layout;
    PrepareRinexEpochLayout(pHeader, &layout);
    return layout;
}

// Whether any column of the header can take this signal. RINEX 2 uses the same matching rule as
// the writer. RINEX 3 first looks for the exact signal code among the system's columns, then for a
// column with the same RINEX code text.
bool SignalHeld(const ObsSignalSlot& slot, uint32_t s, const RinexEpochLayout& layout, HeaderCodes& codes)
{
    if (!RinexSystemWritten(layout.pHeader, s))
        return false;
    if (layout.nVersion < 300)
    {
        // Held when a column takes it by the writer's own rule.
        Rinex2Signal sig;
        if (!SignalCodeToRinex2(slot.nObsCode, s, layout.nVersion, &sig))
            return false;
        for (uint32_t i = 0; i < layout.nRinex2Columns; ++i)
            if (Rinex2ColumnTakes(layout.aRinex2Columns[i], s, sig))
                return true;
        return false;
    }
    const RinexSystemBlock& block = layout.pHeader->Systems[s];
    const uint32_t nColumns = std::min<uint32_t>(block.nCodeCount, RINEX_MAX_CODES);
    // Mostly a signal whose code made a column; else one that shares its RINEX code.
    for (uint32_t c = 0; c < nColumns; ++c)
        if (block.aCodes[c] == slot.nObsCode)
            return true;
    char szCode[3];
    codes.SignalCode(slot.nObsCode, s, szCode);
    for (uint32_t c = 0; c < nColumns; ++c)
        if (SameCode(layout.aCodes[s][c], szCode))
            return true;
    return false;
}

// Counts per system and code. Once MAX_KINDS kinds are listed, further kinds only add to nOther.
void AddUnheld(RinexUnheldSignals* pUnheld, uint32_t s, uint32_t nCode)
{
    for (uint32_t i = 0; i < pUnheld->nKinds; ++i)
        if (pUnheld->aKinds[i].nSystem == s && pUnheld->aKinds[i].nCode == nCode)
        {
            ++pUnheld->aKinds[i].nCount;
            return;
        }
    if (pUnheld->nKinds < RinexUnheldSignals::MAX_KINDS)
        pUnheld->aKinds[pUnheld->nKinds++] = {s, nCode, 1};
    else
        ++pUnheld->nOther;
}

// Whether the satellite of the entry gets a record (the probe of the writers).
bool SatelliteWritten(const EpochIndexEntry& entry, const RinexEpochLayout& layout, HeaderCodes& codes)
{
    // The probe writes nothing, so indicators of zero are enough.
    static const uint8_t kNoLli[OBS_SIGNALS_PER_SAT] = {};
    // A satellite with more slots than the per-satellite arrays hold never gets a record.
    if (!RinexSystemWritten(layout.pHeader, entry.Sat.nSystem) || entry.nSlotCount > OBS_SIGNALS_PER_SAT)
        return false;
    NoText none;
    return layout.nVersion < 300 ? Rinex2Satellite(none, entry, kNoLli, layout)
                                 : Rinex3Satellite(none, entry, kNoLli, layout.pHeader, codes);
}
} // namespace

// Must be run again whenever the header changes; the layout keeps pHeader, which must outlive it.
void PrepareRinexEpochLayout(const RinexObsHeader* pHeader, RinexEpochLayout* pLayout)
{
    RinexEpochLayout& layout = *pLayout;
    layout.pHeader = pHeader;
    layout.nVersion = pHeader->nVersion;
    layout.nRinex2Columns = 0;
    if (layout.nVersion < 300)
    {
        ListRinex2Columns(pHeader, pLayout);
        // With 7 columns this gives 17 * 7 + 1 = 120, which covers 112 characters and two line
        // ends.
        layout.nLongestRecord = 17 * layout.nRinex2Columns + 1; // 16 columns each and a line end every five
        return;
    }
    uint32_t nCodes = 0;
    for (uint32_t s = 0; s < OBS_SYSTEMS; ++s)
    {
        const RinexSystemBlock& block = pHeader->Systems[s];
        const uint32_t nCount = std::min<uint32_t>(block.nCodeCount, RINEX_MAX_CODES);
        for (uint32_t c = 0; c < nCount; ++c)
            RinexObsCode(block.aCodes[c], s, layout.nVersion, layout.aCodes[s][c]);
        nCodes = std::max(nCodes, nCount);
    }
    const uint32_t nTypes = static_cast<uint32_t>(__builtin_popcount(pHeader->nObsTypeMask & RINEX_OBS_WRITTEN));
    // With C, L, D and S written and at most 8 codes per system: 4 + 16 * 4 * 8 + 1 = 517.
    layout.nLongestRecord = 4 + 16 * nTypes * nCodes + 1; // letter, number (up to three digits), columns, line end
}

void RinexEpochLossOfLock(const ConvertState* pEpoch, const EpochIndexEntry* pIndex, RinexLockHistory* pLocks,
                          uint8_t* pLli)
{
    // Milliseconds since week 0, so the elapsed time stays right across a week boundary.
    const int64_t nTimeMs = int64_t(pEpoch->nWeek) * GNSS_MS_PER_WEEK + pEpoch->nMsOfWeek;
    // Every slot of every satellite moves the history, whether or not it is written later. Call
    // this exactly once per epoch, because a second call would see zero elapsed time against the
    // updated history.
    for (uint32_t e = 0; e < pEpoch->nSatCount; ++e)
        for (uint32_t j = 0; j < pIndex[e].nSlotCount && j < OBS_SIGNALS_PER_SAT; ++j)
            pLli[e * OBS_SIGNALS_PER_SAT + j] = LossOfLock(*pLocks, pIndex[e].Sat, pIndex[e].Slots[j], nTimeMs);
}

uint32_t ListRinexEpochSatellites(const ConvertState* pEpoch, const EpochIndexEntry* pIndex,
                                  const RinexObsHeader* pHeader, uint16_t* pWritten)
{
    // Without a header, no satellite is listed.
    return pHeader ? ListRinexEpochSatellites(pEpoch, pIndex, LayoutOf(pHeader), pWritten) : 0;
}

uint32_t ListRinexEpochSatellites(const ConvertState* pEpoch, const EpochIndexEntry* pIndex,
                                  const RinexEpochLayout& layout, uint16_t* pWritten)
{
    HeaderCodes codes(layout);
    uint32_t nWritten = 0;
    // Entries beyond OBS_MAX_SATS are skipped, so pWritten needs room for at most OBS_MAX_SATS
    // indices.
    for (uint32_t e = 0; e < pEpoch->nSatCount && e < OBS_MAX_SATS; ++e)
        if (SatelliteWritten(pIndex[e], layout, codes))
            pWritten[nWritten++] = static_cast<uint16_t>(e);
    return nWritten;
}

void CountRinexUnheldSignals(const ConvertState* pEpoch, const EpochIndexEntry* pIndex, const RinexEpochLayout& layout,
                             RinexUnheldSignals* pUnheld)
{
    // Returns without a count on any null argument. Counts add to what pUnheld already holds and
    // are never reset here.
    if (!pEpoch || !pIndex || !layout.pHeader || !pUnheld)
        return;
    HeaderCodes codes(layout);
    // An epoch has few distinct signals: each is judged once where that
    // costs more than a look at the columns' codes (RINEX 2).
    const bool bRemember = layout.nVersion < 300;
    struct Judged
    {
        uint32_t nSystem;
        uint16_t nCode;
        bool bHeld;
    };
    // Only the first 32 distinct signals are remembered; any after that are judged again each time
    // they appear.
    Judged aJudged[32];
    uint32_t nJudged = 0;
    for (uint32_t e = 0; e < pEpoch->nSatCount && e < OBS_MAX_SATS; ++e)
    {
        const EpochIndexEntry& entry = pIndex[e];
        const uint32_t s = entry.Sat.nSystem;
        for (uint32_t j = 0; j < entry.nSlotCount && j < OBS_SIGNALS_PER_SAT; ++j)
        {
            const ObsSignalSlot& slot = entry.Slots[j];
            const Judged* pJudged = nullptr;
            for (uint32_t i = 0; bRemember && i < nJudged && !pJudged; ++i)
                if (aJudged[i].nCode == slot.nObsCode && aJudged[i].nSystem == s)
                    pJudged = &aJudged[i];
            const bool bHeld = pJudged ? pJudged->bHeld : SignalHeld(slot, s, layout, codes);
            if (bRemember && !pJudged && nJudged < sizeof aJudged / sizeof aJudged[0])
                aJudged[nJudged++] = {s, slot.nObsCode, bHeld};
            if (!bHeld)
                AddUnheld(pUnheld, s, slot.nObsCode);
        }
    }
}

void CountRinexOverflowSignals(const ObsOverflow* pList, uint32_t nOverflow, RinexUnheldSignals* pCount)
{
    // A null list is accepted only with a count of zero.
    if (!pCount || (nOverflow > 0 && !pList))
        return;
    // Only the first OBS_OVERFLOW_LISTED entries name their kind; the rest are added to nOther
    // without one.
    const uint32_t nListed = std::min<uint32_t>(nOverflow, OBS_OVERFLOW_LISTED);
    for (uint32_t i = 0; i < nListed; ++i)
        AddUnheld(pCount, pList[i].nSystem, pList[i].nObsCode);
    pCount->nOther += nOverflow - nListed;
}

int RinexEpochTextBound(const ConvertState* pEpoch, const RinexObsHeader* pHeader, uint32_t nWritten)
{
    // -1 without a header.
    return pHeader ? RinexEpochTextBound(pEpoch, LayoutOf(pHeader), nWritten) : -1;
}

int RinexEpochTextBound(const ConvertState* pEpoch, const RinexEpochLayout& layout, uint32_t nWritten)
{
    CalendarTime cal{};
    if (!GpsTimeToShiftedCalendar(pEpoch->nWeek, pEpoch->nMsOfWeek, layout.pHeader->nTimeSystemOffsetMs, &cal))
        return -1;
    // The epoch line: 36 characters with a four-digit year, the year as
    // wide as it may be, and in RINEX 2 the satellites, 12 a line.
    const uint64_t nLine = 48 + (layout.nVersion < 300 ? 6ull * nWritten : 0);
    const uint64_t nBound = nLine + uint64_t(nWritten) * layout.nLongestRecord;
    // Example for RINEX 3 with 10 satellites and a longest record of 517: 48 + 5170 = 5218. Larger
    // bounds are clamped to INT32_MAX. A time that cannot be converted gives -1.
    return nBound < 0x7FFFFFFF ? static_cast<int>(nBound) : 0x7FFFFFFF;
}

int FormatRinexObsEpoch(const ConvertState* pEpoch, const EpochIndexEntry* pIndex, const RinexObsHeader* pHeader,
                        const uint8_t* pLli, const uint16_t* pWritten, uint32_t nWritten, char* pBuffer,
                        uint32_t nCapacity)
{
    if (!pHeader)
        return -1;
    return FormatRinexObsEpoch(pEpoch, pIndex, LayoutOf(pHeader), pLli, pWritten, nWritten, pBuffer, nCapacity);
}

int FormatRinexObsEpoch(const ConvertState* pEpoch, const EpochIndexEntry* pIndex, const RinexEpochLayout& layout,
                        const uint8_t* pLli, const uint16_t* pWritten, uint32_t nWritten, char* pBuffer,
                        uint32_t nCapacity)
{
    const RinexObsHeader* pHeader = layout.pHeader;
    if (!pEpoch || !pHeader || !pBuffer || nCapacity == 0 || (nWritten && (!pIndex || !pLli || !pWritten)))
        return -1;
    // With no satellite to list, the result is empty text and no epoch line at all.
    pBuffer[0] = 0;
    if (nWritten == 0)
        return 0;
    const bool bRinex3 = layout.nVersion >= 300;
    CalendarTime cal{};
    if (!GpsTimeToShiftedCalendar(pEpoch->nWeek, pEpoch->nMsOfWeek, pHeader->nTimeSystemOffsetMs, &cal))
        return -1;
    // The seconds field includes the milliseconds, such as 30.5000000 for 30 s and 500 ms.
    const double dSeconds = cal.Second + cal.Millisecond / 1000.0;
    RinexText out(pBuffer, nCapacity);
    // RINEX 3 "> %4u %02u %02u %02u %02u%11.7f  %1u%3u", RINEX 2
    // " %02u %2u %2u %2u %2u%11.7f  %1u%3u" and the satellites.
    const char cPad = bRinex3 ? '0' : ' ';
    if (bRinex3)
    {
        out.Char('>');
        out.Char(' ');
        out.Unsigned(cal.Year, 4);
    }
    else
    {
        out.Char(' ');
        // RINEX 2 writes the year modulo 100, zero-padded: 2024 becomes "24".
        out.Unsigned(cal.Year % 100, 2, '0');
    }
    // RINEX 3 zero-pads these fields and RINEX 2 pads them with blanks.
    for (const uint32_t nField : {cal.Month, cal.Day, cal.Hour, cal.Minute})
    {
        out.Char(' ');
        out.Unsigned(nField, 2, cPad);
    }
    out.Fixed(dSeconds, 11, 7);
    out.Spaces(2);
    // The epoch flag is always 0, followed by the count of listed satellites.
    out.Unsigned(0, 1);
    out.Unsigned(nWritten, 3);
    if (!bRinex3)
        for (uint32_t i = 0; i < nWritten; ++i)
        {
            // Twelve satellites per line; each continuation line starts with 32 blanks.
            if (i > 0 && i % 12 == 0)
            {
                out.Char('\n');
                out.Spaces(32);
            }
            // pWritten holds indices into pIndex, as ListRinexEpochSatellites made them.
            const ObsSatEntry& sat = pIndex[pWritten[i]].Sat;
            out.Char(RinexSystemLetter(sat.nSystem));
            out.Unsigned(sat.nSatNumber, 2, '0');
        }
    out.Char('\n');
    // The records of the satellites listed, in index order.
    HeaderCodes codes(layout);
    for (uint32_t i = 0; i < nWritten; ++i)
    {
        const uint32_t e = pWritten[i];
        const uint8_t* pSatLli = pLli + e * OBS_SIGNALS_PER_SAT;
        if (bRinex3)
            Rinex3Satellite(out, pIndex[e], pSatLli, pHeader, codes);
        else
            Rinex2Satellite(out, pIndex[e], pSatLli, layout);
    }
    return out.Result();
}

int WriteRinexObsEpoch(const ConvertState* pEpoch, const EpochIndexEntry* pIndex, const RinexObsHeader* pHeader,
                       RinexLockHistory* pLocks, char* pBuffer, uint32_t nCapacity)
{
    if (!pHeader)
        return -1;
    return WriteRinexObsEpoch(pEpoch, pIndex, LayoutOf(pHeader), pLocks, pBuffer, nCapacity);
}

int WriteRinexObsEpoch(const ConvertState* pEpoch, const EpochIndexEntry* pIndex, const RinexEpochLayout& layout,
                       RinexLockHistory* pLocks, char* pBuffer, uint32_t nCapacity)
{
    if (!pEpoch || !layout.pHeader || !pLocks || !pBuffer || nCapacity == 0 || (pEpoch->nSatCount && !pIndex))
        return -1;
    pBuffer[0] = 0;
    // An epoch with more than OBS_MAX_SATS satellites is rejected before any lock history is
    // touched, leaving the buffer empty.
    if (pEpoch->nSatCount > OBS_MAX_SATS)
        return -1;
    EpochWork& work = Work();
    // Lock history first, once per signal, for every satellite of the epoch;
    // the epoch line counts and lists only the satellites that have observations.
    RinexEpochLossOfLock(pEpoch, pIndex, pLocks, work.aLli);
    const uint32_t nWritten = ListRinexEpochSatellites(pEpoch, pIndex, layout, work.aWritten);
    return FormatRinexObsEpoch(pEpoch, pIndex, layout, work.aLli, work.aWritten, nWritten, pBuffer, nCapacity);
}

int WriteRinexObsEpochBlock(const ConvertState* pEpoch, const EpochIndexEntry* pIndex, const RinexObsHeader* pHeader,
                            RinexLockHistory* pLocks, FILE* pFile)
{
    // Each thread has its own buffer, reused for every epoch.
    thread_local std::vector<char> text(RINEX_EPOCH_TEXT_CAPACITY);
    const int n = WriteRinexObsEpoch(pEpoch, pIndex, pHeader, pLocks, text.data(), static_cast<uint32_t>(text.size()));
    // The lock history has already been updated when a null file returns -1. Empty text writes
    // nothing and returns 0.
    if (n < 0 || !pFile)
        return -1;
    if (n > 0 && std::fwrite(text.data(), 1, static_cast<size_t>(n), pFile) != static_cast<size_t>(n))
        return -1;
    return 0;
}
