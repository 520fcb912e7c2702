/*
 * Keeps a fake receiver's settings as text lines plus the parsed fields of its INSCONFIGA body,
 * and rewrites them when a settings command arrives. Apply checks the verb and its words,
 * normalises the values (fixed decimals, upper case, hex masks) and hands the new line to SetLine,
 * which replaces the line with the same LineKey or appends one. INS commands fall through to
 * ApplyIns, which may also change the head fields or a translation or rotation entry through
 * SetInsEntry. The constructor fills the head and tables only when the whole body reads; InsConfig
 * joins them back, or else returns the body as it was given.
 */
#include "receiver_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{
const char kOk[] = "<OK\r\n";
const char kInvalid[] = "<ERROR:Invalid Parameter\r\n";
const char* const kSystems[] = {"GPS", "GLO", "GAL", "BDS", "SBAS", "QZSS"};

std::string Upper(const std::string& s) { return CommandUpper(s); }

// Keeps empty fields, including a trailing one that getline would drop: "a,,b," gives {"a", "",
// "b", ""}, and an empty string gives no fields.
std::vector<std::string> Split(const std::string& s, char cSep)
{
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(s);
    while (std::getline(in, field, cSep))
        out.push_back(field);
    if (!s.empty() && s.back() == cSep)
        out.emplace_back();
    return out;
}

std::vector<std::string> Words(const std::string& s) { return CommandWords(s); }

// True only when the whole non-empty string parses: "12x" and "" fail, though *pValue is still
// written.
bool Number(const std::string& s, double* pValue)
{
    char* pEnd = nullptr;
    *pValue = std::strtod(s.c_str(), &pEnd);
    return !s.empty() && *pEnd == '\0';
}

// For example, Fixed(39.9, 9) gives "39.900000000".
std::string Fixed(double d, int nDecimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", nDecimals, d);
    return buf;
}

// Uses %g, six significant digits, so 1.0 is written "1" and 2.50 is written "2.5".
std::string Shortest(double d)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// The system's word as the receiver writes it; empty for none.
std::string SystemWord(const std::string& s)
{
    // Matching ignores case, and GLONASS, GALILEO and BEIDOU map to GLO, GAL and BDS.
    const std::string u = Upper(s);
    for (const char* p : kSystems)
        if (u == p || (u == "GLONASS" && std::string(p) == "GLO") || (u == "GALILEO" && std::string(p) == "GAL") ||
            (u == "BEIDOU" && std::string(p) == "BDS"))
            return p;
    return {};
}

// The key of a line: its first word, with the second for the settings that have one line per item.
std::string LineKey(const std::string& Line)
{
    // For example, "lockout glonass 0x4" gives "LOCKOUT GLO", "SETINSTRANSLATION ant2 ..." gives
    // "SETINSTRANSLATION DUALANT", and any first word beginning with PPS gives "PPSCONFIG".
    const std::vector<std::string> w = Words(Line);
    if (w.empty())
        return {};
    std::string key = Upper(w[0]);
    if (key.compare(0, 3, "PPS") == 0)
        return "PPSCONFIG";
    if ((key == "LOCKOUT" || key == "NTRIPCONFIG" || key == "SETINSTRANSLATION") && w.size() > 1)
    {
        std::string what = Upper(w[1]);
        if (what == "ANT2")
            what = "DUALANT";
        key += " " + (key == "LOCKOUT" ? SystemWord(what) : what);
    }
    return key;
}

// For example, Join({"A", "B", "C"}, " ", 1) gives "B C".
std::string Join(const std::vector<std::string>& w, const char* pSep, size_t nFrom = 0)
{
    std::string s;
    for (size_t i = nFrom; i < w.size(); ++i)
        s += (i > nFrom ? pSep : "") + w[i];
    return s;
}
} // namespace

std::vector<std::string> CommandWords(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;)
        w.push_back(x);
    return w;
}

std::string CommandUpper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

ReceiverSettings::ReceiverSettings(std::vector<std::string> UserConfig, std::string InsConfig)
    : m_Lines(std::move(UserConfig)), m_sInsConfig(std::move(InsConfig))
{
    // Head (IMU type ... seven characters), translation count and entries, rotation count and entries.
    const std::vector<std::string> f = Split(m_sInsConfig, ',');
    // A body of 19 fields or fewer leaves m_InsHead empty, so the body is kept and returned
    // unchanged.
    const size_t nHead = 19;
    if (f.size() <= nHead)
        return;
    size_t i = nHead;
    std::vector<std::vector<std::string>> tables[2];
    for (auto& table : tables)
    {
        if (i >= f.size())
            return;
        // A count that is not a number reads as 0 entries. With a count of 1 at field 19, the
        // entry is fields 20 to 28 and the rotation count is field 29.
        const size_t n = std::strtoul(f[i++].c_str(), nullptr, 10);
        for (size_t k = 0; k < n; ++k, i += 9)
        {
            // A short entry returns before anything is assigned, so the whole body stays unparsed.
            if (i + 9 > f.size())
                return;
            table.emplace_back(f.begin() + static_cast<std::ptrdiff_t>(i), f.begin() + static_cast<std::ptrdiff_t>(i + 9));
        }
    }
    // Assigned only after both tables read, so a non-empty m_InsHead means the parse completed;
    // fields after the rotation table are not kept.
    m_InsHead.assign(f.begin(), f.begin() + nHead);
    m_Translations = tables[0];
    m_Rotations = tables[1];
}

std::string ReceiverSettings::InsConfig() const
{
    if (m_InsHead.empty())
        return m_sInsConfig;
    std::string s = Join(m_InsHead, ",");
    // The counts are rewritten from the table sizes, so an entry added by SetInsEntry raises its
    // count.
    for (const auto* pTable : {&m_Translations, &m_Rotations})
    {
        s += "," + std::to_string(pTable->size());
        for (const std::vector<std::string>& e : *pTable)
            s += "," + Join(e, ",");
    }
    return s;
}

int ReceiverSettings::Find(const std::string& Key) const
{
    // Returns the first line with the key; keys are compared in upper case because LineKey returns
    // upper case.
    for (size_t i = 0; i < m_Lines.size(); ++i)
        if (LineKey(m_Lines[i]) == Key)
            return static_cast<int>(i);
    return -1;
}

void ReceiverSettings::SetLine(const std::string& Key, const std::string& Line)
{
    const int i = Find(Key);
    if (i >= 0)
        m_Lines[static_cast<size_t>(i)] = Line;
    else
        m_Lines.push_back(Line);
}

bool ReceiverSettings::Apply(const std::vector<std::string>& W, std::string* pReply)
{
    // An empty command returns false; any other command gets "<OK" first, and the branches
    // overwrite it with the invalid-parameter error.
    if (W.empty())
        return false;
    const std::string verb = Upper(W[0]);
    const std::string what = W.size() > 1 ? Upper(W[1]) : std::string();
    *pReply = kOk;
    double d[7] = {};
    if (verb == "NETCONFIG" && W.size() > 1)
    {
        if (what == "DHCP")
            SetLine("NETCONFIG", "NETCONFIG DHCP");
        else if (what == "STATIC" && W.size() >= 6)
            SetLine("NETCONFIG", "NETCONFIG STATIC " + Join(W, " ", 2));
        else
            *pReply = kInvalid;
        return true;
    }
    if (verb == "FIX" && W.size() > 1)
    {
        if (what == "NONE")
            SetLine("FIX", "FIX NONE");
        else if (what == "POSITION" && W.size() == 5 && Number(W[2], &d[0]) && Number(W[3], &d[1]) &&
                 Number(W[4], &d[2]) && d[0] >= -90 && d[0] <= 90 && d[1] >= -180 && d[1] <= 180)
            SetLine("FIX", "FIX POSITION " + Fixed(d[0], 9) + " " + Fixed(d[1], 9) + " " + Fixed(d[2], 4));
        else
            *pReply = kInvalid;
        return true;
    }
    if (verb == "PPSCONFIG")
    {
        // Exactly eight words are needed; words 1 to 3 are written in upper case and the last four
        // as shortest numbers.
        if (W.size() != 8 || !Number(W[4], &d[0]) || !Number(W[5], &d[1]) || !Number(W[6], &d[2]) ||
            !Number(W[7], &d[3]))
            *pReply = kInvalid;
        else
            SetLine("PPSCONFIG", "PPSCONFIG " + Upper(W[1]) + " " + Upper(W[2]) + " " + Upper(W[3]) + " " +
                                     Shortest(d[0]) + " " + Shortest(d[1]) + " " + Shortest(d[2]) + " " +
                                     Shortest(d[3]));
        return true;
    }
    if (verb == "LOCKOUT" || verb == "UNLOCKOUT")
    {
        const std::string system = W.size() == 3 ? SystemWord(W[1]) : std::string();
        // atoi gives 0 for a word that is not a number, so the range check rejects it.
        const int nSatellite = W.size() == 3 ? std::atoi(W[2].c_str()) : 0;
        if (system.empty() || nSatellite < 1 || nSatellite > 32)
        {
            *pReply = kInvalid;
            return true;
        }
        const int i = Find("LOCKOUT " + system);
        unsigned long mask = 0;
        if (i >= 0)
        {
            const std::vector<std::string> w = Words(m_Lines[static_cast<size_t>(i)]);
            // The mask is read from the line's last word as hex; strtoul in base 16 accepts the
            // "0X" prefix that this code writes.
            mask = std::strtoul(w.back().c_str(), nullptr, 16);
        }
        // Satellite 3 gives bit 0x4, so locking it out with no existing line writes "LOCKOUT GPS
        // 0X00000004".
        const unsigned long bit = 1ul << (nSatellite - 1);
        const unsigned long next = verb == "LOCKOUT" ? (mask | bit) : (mask & ~bit);
        // Unlocking what was never locked out lists nothing new.
        if (i >= 0 || next != 0)
        {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0X%08lX", next);
            SetLine("LOCKOUT " + system, "LOCKOUT " + system + " " + hex);
        }
        return true;
    }
    if (verb == "ECUTOFF" || verb == "RTKECUTOFF")
    {
        const std::string system = W.size() == 3 ? SystemWord(W[1]) : std::string();
        // W[2] is read only when the system is known, which already required exactly three words.
        // The angle must lie in -90..90 and is written with one decimal.
        if (system.empty() || !Number(W[2], &d[0]) || d[0] < -90 || d[0] > 90)
        {
            *pReply = kInvalid;
            return true;
        }
        const int i = Find(verb);
        // An existing line "ECUTOFF USER GPS 10.0" with a new GPS angle of 5 becomes "ECUTOFF USER
        // GPS 5.0"; a system not yet listed is appended with its angle.
        std::vector<std::string> w = i >= 0 ? Words(m_Lines[static_cast<size_t>(i)]) : std::vector<std::string>{verb, "USER"};
        auto it = std::find(w.begin(), w.end(), system);
        if (it != w.end() && it + 1 != w.end())
            *(it + 1) = Fixed(d[0], 1);
        else
            w.insert(w.end(), {system, Fixed(d[0], 1)});
        SetLine(verb, Join(w, " "));
        return true;
    }
    if (verb == "NTRIPCONFIG")
    {
        if (what != "NCOM1" || W.size() < 3)
        {
            *pReply = kInvalid;
            return true;
        }
        const std::string mode = Upper(W[2]);
        const int i = Find("NTRIPCONFIG NCOM1");
        if (mode == "DISABLE" || mode == "DISABLED")
        {
            // The link stops; what it was set to stays.
            std::vector<std::string> w = i >= 0 ? Words(m_Lines[static_cast<size_t>(i)])
                                                : std::vector<std::string>{"NTRIPCONFIG", "NCOM1", ""};
            w[2] = "DISABLED";
            SetLine("NTRIPCONFIG NCOM1", Join(w, " "));
        }
        else if ((mode == "CLIENT" || mode == "SERVER") && W.size() == 8 && W[4].find(':') != std::string::npos)
            SetLine("NTRIPCONFIG NCOM1", "NTRIPCONFIG NCOM1 " + mode + " " + Upper(W[3]) + " " + Join(W, " ", 4));
        else
            *pReply = kInvalid;
        return true;
    }
    return ApplyIns(W, pReply);
}

bool ReceiverSettings::ApplyIns(const std::vector<std::string>& W, std::string* pReply)
{
    // W is not empty here, because Apply returns false on empty input before calling this.
    const std::string verb = Upper(W[0]);
    const std::string what = W.size() > 1 ? Upper(W[1]) : std::string();
    std::vector<double> v(6);
    // True when exactly six numbers start at word nFrom; they are left in v for sixText and
    // SetInsEntry.
    auto six = [&](size_t nFrom)
    {
        if (W.size() != nFrom + 6)
            return false;
        for (size_t i = 0; i < 6; ++i)
            if (!Number(W[nFrom + i], &v[i]))
                return false;
        return true;
    };
    auto sixText = [&v]
    {
        std::string s;
        for (double x : v)
            s += " " + Fixed(x, 4);
        return s;
    };
    if (verb == "INSCOMMAND")
    {
        if (what == "ENABLE" || what == "DISABLE")
            SetLine("INSCOMMAND", "INSCOMMAND " + what);
        else
            *pReply = kInvalid;
        return true;
    }
    if (verb == "SETINSPROFILE")
    {
        if (W.size() != 2)
            *pReply = kInvalid;
        else
        {
            SetLine("SETINSPROFILE", "SETINSPROFILE " + what);
            // Head field 4 holds the profile, so INSCONFIGA follows the command.
            if (m_InsHead.size() > 4)
                m_InsHead[4] = what;
        }
        return true;
    }
    if (verb == "ALIGNMODE")
    {
        double dHeading = 0;
        // Head field 6 holds the INS word for the align mode: DUALANT becomes DUAL_ANT and AZI
        // becomes EX_HEADING.
        std::string sInsWord = what == "DUALANT" ? "DUAL_ANT" : what == "AZI" ? "EX_HEADING" : what;
        // AZI needs a numeric heading; any other mode needs exactly two words and is not checked
        // against a list.
        if (what == "AZI" && W.size() == 3 && Number(W[2], &dHeading))
            SetLine("ALIGNMODE", "ALIGNMODE AZI " + Shortest(dHeading));
        else if (W.size() == 2 && what != "AZI")
            SetLine("ALIGNMODE", "ALIGNMODE " + what);
        else
        {
            *pReply = kInvalid;
            return true;
        }
        if (m_InsHead.size() > 6)
            m_InsHead[6] = sInsWord;
        return true;
    }
    if (verb == "SET" && what == "DYNALIGN")
    {
        double dSpeed = 0;
        if (W.size() == 3 && Number(W[2], &dSpeed))
            SetLine("DYNALIGN", "DYNALIGN " + Shortest(dSpeed));
        else
            *pReply = kInvalid;
        return true;
    }
    if (verb == "SETINSROTATION")
    {
        if (what == "AUTO" && W.size() == 2)
            SetLine("SETINSROTATION", "SETINSROTATION AUTO");
        else if (what == "RBV" && six(2))
        {
            SetLine("SETINSROTATION", "SETINSROTATION RBV" + sixText());
            SetInsEntry(true, "RBV", v);
        }
        else
            *pReply = kInvalid;
        return true;
    }
    if (verb == "SETINSTRANSLATION")
    {
        // ANT2 is stored as DUALANT, so both names update the same line and the same table entry.
        const std::string source = what == "ANT2" ? "DUALANT" : what;
        if ((source == "ANT1" || source == "DUALANT" || source == "RBV") && six(2))
        {
            SetLine("SETINSTRANSLATION " + source, "SETINSTRANSLATION " + source + sixText());
            SetInsEntry(false, source, v);
        }
        else
            *pReply = kInvalid;
        return true;
    }
    // Reaching here means no settings verb matched, so the command is not a settings command.
    return false;
}

void ReceiverSettings::SetInsEntry(bool bRotation, const std::string& Source, const std::vector<double>& Values)
{
    // Does nothing when the body did not parse. Entries are source, "IMUBODY", six values, then
    // the origin, found by their upper-cased first field.
    if (m_InsHead.empty())
        return;
    auto& table = bRotation ? m_Rotations : m_Translations;
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const std::vector<std::string>& e) { return Upper(e[0]) == Source; });
    if (it == table.end())
        it = table.insert(table.end(), {Source, "IMUBODY", "", "", "", "", "", "", "FROM_COMMAND"});
    // A command that sets what the receiver has already changes nothing, its source included.
    bool bChanged = false;
    for (size_t i = 0; i < 6; ++i)
    {
        const std::string sValue = Fixed(Values[i], 4);
        double dOld = 0;
        // Values are compared at four decimals: an old "0.10" and a new 0.1 both give "0.1000", so
        // the origin is kept, but the text is still rewritten as "0.1000".
        if (!Number((*it)[2 + i], &dOld) || Fixed(dOld, 4) != sValue)
            bChanged = true;
        (*it)[2 + i] = sValue;
    }
    if (bChanged)
        (*it)[8] = "FROM_COMMAND";
}
