// The whole range-log-to-RINEX job on arbitrary sources, as the converter's
// window runs it: the source is scanned, the header records are made from
// the scan, and the job writes the observation file, the navigation files
// of every system (each its own, or one mixed file) and the ephemeris dumps.
// Byte 0 picks the RINEX version (low 3 bits: 2.10, 2.11, 3.02, 3.03, 3.04),
// the mixed navigation file (8), the range kind (bits 4-6: any, RANGE,
// RANGEH, BASERANGE, RANGECMP) and the BeiDou numbering (128); byte 1 the
// systems; byte 2 a time window (1), a sample rate (2, 4: 1 s or 30 s) and
// program and agency from the navigation header (8). The rest is the source.
//
// What must hold: the job ends with success or with "no epoch", never with
// a failure of files it could write; with "no epoch" it keeps none of its
// files; the files it keeps are lines of printable ASCII, and every line of
// a navigation file, of an observation header and of a RINEX 2 observation
// record fits the 80 columns of the format.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "codec/nav_logs.h"
#include "converter/engine/convert_context.h"
#include "converter/engine/engine_state.h"
#include "converter/engine/range_to_rinex.h"
#include "converter/engine/rinex_nav.h"
#include "converter/engine/source_scan.h"

namespace fs = std::filesystem;

namespace
{
void Check(bool bHolds)
{
    if (!bHolds)
        __builtin_trap();
}

// <temp>/range_to_rinex_<pid>: the job's folder, gone when the run ends.
struct FOLDER_T
{
    fs::path Path = fs::temp_directory_path() / ("range_to_rinex_" + std::to_string(getpid()));
    FOLDER_T() { fs::create_directories(Path); }
    ~FOLDER_T()
    {
        std::error_code error;
        fs::remove_all(Path, error);
    }
};

template <size_t N> void SetText(char (&Field)[N], const char* pText)
{
    std::strncpy(Field, pText, N - 1);
    Field[N - 1] = '\0';
}

// The header records as the window makes them after the scan.
void MakeHeaders(int32_t nVersion, uint32_t nSysMask, int nKind, const SourceScanInfo& scan, RinexObsHeader* pObs,
                 RinexNavHeader* pNav)
{
    *pObs = RinexObsHeader{};
    pObs->nVersion = nVersion;
    pObs->nSysMask = static_cast<uint8_t>(nSysMask);
    pObs->nObsTypeMask = RINEX_OBS_C | RINEX_OBS_L | RINEX_OBS_D | RINEX_OBS_S;
    SetText(pObs->szFileType, "OBSERVATION DATA");
    SetText(pObs->szProgram, "Moxelin");
    SetText(pObs->szRunBy, "Halvorne");
    SetText(pObs->szMarkerName, "Halvorne Ant001");
    SetText(pObs->szMarkerType, "GEODETIC");
    SetText(pObs->szRecType, "GEODETIC");
    SetText(pObs->szAntType, "ROVER");
    for (int i = 0; i < 3; ++i)
        pObs->aApproxPos[i] = scan.aApproxPos[i];
    if (nKind >= 0)
    {
        pObs->dInterval = scan.aMessageIntervals[nKind];
        pObs->FirstObs.nWeek = scan.aMessageTimes[nKind][0];
        pObs->FirstObs.nMsOfWeek = scan.aMessageTimes[nKind][1];
        pObs->LastObs.nWeek = scan.aMessageTimes[nKind][2];
        pObs->LastObs.nMsOfWeek = scan.aMessageTimes[nKind][3];
    }
    FillRinexObsTypes(scan.aSignalCodes, scan.aSignalCounts, pObs);
    FillRinexPhaseShifts(scan.aSatMasks, scan.aSatCounts, scan.aSignalCounts, scan.aSignalCodes, pObs);
    SetGloSlotFrequencies(scan.nGloSlotCount, scan.aGloSlots, scan.aGloFrequencies, pObs);

    *pNav = RinexNavHeader{};
    SetText(pNav->szProgram, "Moxelin");
    SetText(pNav->szAgency, "Halvorne");
    if (scan.nIonUtcLength >= LOG_HEADER_LENGTH + sizeof(IONUTC_BODY_T))
    {
        IONUTC_BODY_T ion;
        std::memcpy(&ion, scan.aIonUtc + LOG_HEADER_LENGTH, sizeof(ion));
        SetRinexNavIonUtc(ion, pNav);
        pNav->nLeapSeconds = ion.DeltaTls;
        pNav->nFutureLeapSeconds = ion.DeltaTlsf;
        pNav->nLeapWeek = static_cast<int32_t>(ion.WnLsf);
        pNav->nLeapDay = static_cast<int32_t>(ion.Dn);
    }
}

// A kept file: printable lines ended by a line feed, of at most 80 columns
// until the header ends (bHeaderOnly) or throughout.
void CheckFile(const fs::path& Path, bool bHeaderOnly)
{
    std::ifstream in(Path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Check(text.empty() || text.back() == '\n');
    bool bInHeader = true;
    size_t nStart = 0;
    for (size_t nEnd; (nEnd = text.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1)
    {
        const std::string line = text.substr(nStart, nEnd - nStart);
        for (const char c : line)
            Check(c >= 0x20 && c <= 0x7E);
        if (bInHeader || !bHeaderOnly)
            Check(line.size() <= 80);
        if (line.size() >= 73 && line.compare(60, 13, "END OF HEADER") == 0)
            bInHeader = false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const FOLDER_T folder;
    if (nSize < 3 || nSize > 256 * 1024)
        return 0;
    static const int32_t kVersions[] = {210, 211, 302, 303, 304, 304, 211, 303};
    static const uint16_t kKinds[] = {0xFFFF, 43, 6005, 283, 140, 43, 140, 0xFFFF};
    const int32_t nVersion = kVersions[pData[0] & 7];
    const uint32_t nSysMask = pData[1] & (1 | 2 | 4 | 8 | 32);
    const uint8_t nOptions = pData[2];

    const fs::path src = folder.Path / "source.log";
    {
        std::ofstream out(src, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pData + 3), static_cast<std::streamsize>(nSize - 3));
    }
    SourceScanInfo scan{};
    uint32_t aTimes[4] = {}; // first week and ms, last week and ms of the file's epochs
    {
        FILE* pSrc = std::fopen(src.c_str(), "rb");
        Check(pSrc != nullptr);
        CConvertContext context;
        ScanSourceLog(pSrc, &scan, aTimes, DetectBinaryLog(pSrc), &context);
        std::fclose(pSrc);
    }
    const uint16_t nMessageId = kKinds[(pData[0] >> 4) & 7];
    RinexObsHeader obsHeader;
    RinexNavHeader navHeader;
    MakeHeaders(nVersion, nSysMask, ScanRangeKind(nMessageId), scan, &obsHeader, &navHeader);

    const char* const kNavNames[GNSS_SYSTEM_COUNT] = {"gps.nav", "glo.nav", "gal.nav", "bds.nav", "", "qzss.nav"};
    std::string navPaths[GNSS_SYSTEM_COUNT];
    const std::string obsPath = (folder.Path / "out.obs").string();
    RangeToRinexJob job;
    job.pSrcPath = src.c_str();
    job.pObsPath = obsPath.c_str();
    for (uint32_t s = 0; s < GNSS_SYSTEM_COUNT; ++s)
    {
        navPaths[s] = *kNavNames[s] ? (folder.Path / kNavNames[s]).string() : std::string();
        job.apNavPaths[s] = navPaths[s].c_str();
    }
    job.bMixedNav = (pData[0] & 8) != 0;
    job.nObsMessageId = nMessageId;
    job.nSysMask = nSysMask;
    job.nSignalMode = (pData[0] & 128) ? 1 : 2;
    job.nNavHeaderEdit = (nOptions & 8) ? 1 : 0;
    if (nOptions & 1)
    {
        // From a second after the file's first epoch for two minutes.
        job.bExtract = true;
        job.nStartWeek = aTimes[0];
        job.nStartMs = aTimes[1] + 1000;
        job.nEndWeek = aTimes[0];
        job.nEndMs = aTimes[1] + 121000;
    }
    if (nOptions & 6)
    {
        job.bDecimate = true;
        job.dInterval = (nOptions & 4) ? 30.0 : 1.0;
    }
    job.pObsHeader = &obsHeader;
    job.pNavHeader = &navHeader;
    job.nLeapMs = scan.nLeapMs;
    job.nThreads = 1;
    const int nStatus = ConvertRangeLogToRinex(job);
    Check(nStatus == CONVERT_OK || nStatus == CONVERT_NO_EPOCH);

    fs::path outputs[1 + GNSS_SYSTEM_COUNT] = {obsPath};
    for (uint32_t s = 0; s < GNSS_SYSTEM_COUNT; ++s)
        outputs[1 + s] = navPaths[s];
    for (size_t i = 0; i < std::size(outputs); ++i)
    {
        if (outputs[i].empty() || !fs::exists(outputs[i]))
            continue;
        Check(nStatus == CONVERT_OK);
        CheckFile(outputs[i], i == 0 && nVersion >= 300);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path))
        fs::remove_all(entry.path());
    return 0;
}
