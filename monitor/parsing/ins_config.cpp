/*
 * Maps the receiver's INS configuration words to and from their codes through fixed name tables,
 * and parses an INSCONFIGA body field by field into an INS_CONFIG_T. FieldReader walks the body's
 * fields through a cursor and counts each field that reads. ReadHead takes the fixed head, then
 * ParseInsConfig reads two counted lists of offset entries, translations then rotations, through
 * ReadEntries and ReadEntry. All reading goes into a scratch record, so the caller's record
 * changes only when every field read and nothing was left over.
 */
#include "monitor/parsing/ins_config.h"

#include <cmath>
#include <cstring>

#include "codec/catalogue.h"
#include "codec/text_fields.h"
#include "codec/text_helpers.h"

namespace
{
constexpr CODE_NAME_ROW_T kAlignModes[] = {{0, "NONE"},    {1, "AUTO"},     {2, "STATIC"},
                                           {3, "DYNAMIC"}, {4, "DUAL_ANT"}, {5, "EX_HEADING"}};
constexpr CODE_NAME_ROW_T kFrames[] = {{0, "IMUBODY"}, {1, "VEHICLE"}, {2, "GNSS"}};
constexpr CODE_NAME_ROW_T kSwitches[] = {{0, "DISABLE"}, {1, "ENABLE"}, {2, "CLEAR"}};
constexpr CODE_NAME_ROW_T kCalibrationStates[] = {
    {0, "UNKNOWN"}, {1, "FROM_NVM"},      {2, "CALIBRATING"},    {3, "CALIBRATED"},         {4, "FROM_COMMAND"},
    {5, "RESET"},   {6, "FROM_DUAL_ANT"}, {7, "INS_CONVERGING"}, {8, "INSUFFICIENT_SPEED"}, {9, "HIGH_ROTATION"}};
constexpr CODE_NAME_ROW_T kOffsetSources[] = {
    {0, "NONE"},   {1, "ANT1"},  {2, "ANT2"},   {3, "EXTERNAL"}, {4, "USER"}, {5, "MARK1"},    {6, "MARK2"},
    {7, "GIMBAL"}, {9, "MARK3"}, {10, "MARK4"}, {11, "RBV"},     {12, "RBM"}, {13, "DUALANT"}, {14, "ODO"}};
constexpr CODE_NAME_ROW_T kProfiles[] = {{0, "DEFAULT"},         {1, "LAND_BASIC"}, {2, "MARINE_BASIC"},
                                         {3, "FIXEDWING_BASIC"}, {5, "VTOL_BASIC"}, {6, "RAIL_BASIC"},
                                         {7, "LOWSPEED"},        {33, "LAND_PLUS"}, {34, "MARINE_PLUS"}};
constexpr CODE_NAME_ROW_T kImuTypes[] = {
    {0, "UNKNOWN"},      {1, "HG1700_AG11"},  {4, "HG1700_AG17"},  {5, "HG1900_CA29"},     {8, "LN200"},
    {11, "HG1700_AG58"}, {12, "HG1700_AG62"}, {13, "IMAR_FSAS"},   {16, "KVH_COTS"},       {20, "HG1930_AA99"},
    {26, "ISA100C"},     {27, "HG1900_CA50"}, {28, "HG1930_CA50"}, {31, "ADIS16488"},      {32, "STIM300"},
    {33, "KVH_1750"},    {34, "ISA100"},      {41, "EPSON_G320"},  {42, "EPSON_G365"},     {52, "LITEF_MICROIMU"},
    {56, "STIM300D"},    {58, "HG4930_AN01"}, {61, "EPSON_G370"},  {62, "EPSON_G320_200"}, {63, "IMU1775"},
    {258, "BMX055"},     {259, "BMI088"},     {513, "AI_381"},     {514, "AI_OPEN300"},    {515, "AI_OPEN330"},
    {516, "AI_383"},     {517, "AI_OPEN400"}, {518, "AI_OPEN500"}};

// Hands CodeToName the rows together with their count, taken from the array's size at compile
// time, so each lookup sees exactly its own table.
template <size_t N> CODE_NAME_TABLE_T TableOf(const CODE_NAME_ROW_T (&Rows)[N])
{
    return {Rows, static_cast<uint32_t>(N)};
}

// The pad characters that Trim and TrimmedEnd drop; any other character is part of the field.
bool IsPad(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Strips blanks, tabs and line ends at both ends of a field.
void Trim(const char** ppText, int32_t* pLength)
{
    // The pointer moves forward and the length shrinks together, so a field of only pads ends with
    // length 0 and no byte outside the field is read.
    while (*pLength > 0 && IsPad(**ppText))
        ++*ppText, --*pLength;
    while (*pLength > 0 && IsPad((*ppText)[*pLength - 1]))
        --*pLength;
}

// Linear search for a row whose whole name equals the trimmed text, case ignored; a null name, or
// one no row holds, gives INS_NAME_UNKNOWN. Example: " static\r" of length 8 trims to "static" and
// gives 2 from kAlignModes.
template <size_t N> uint32_t FromName(const CODE_NAME_ROW_T (&Rows)[N], const char* pName, int32_t nLength)
{
    if (pName == nullptr)
        return INS_NAME_UNKNOWN;
    if (nLength < 0)
        nLength = static_cast<int32_t>(std::strlen(pName));
    Trim(&pName, &nLength);
    for (const CODE_NAME_ROW_T& Row : Rows)
        if (StrEqualLenNoCase(pName, Row.Name, static_cast<size_t>(nLength), std::strlen(Row.Name)))
            return Row.Code;
    return INS_NAME_UNKNOWN;
}

// For fields where an unknown word must not stop the parse: a missing name becomes code 0, so it
// reads the same as the row whose code is 0.
template <size_t N> uint32_t FromNameOrZero(const CODE_NAME_ROW_T (&Rows)[N], const char* pName, int32_t nLength)
{
    const uint32_t v = FromName(Rows, pName, nLength);
    return v == INS_NAME_UNKNOWN ? 0 : v;
}

// Reads the INSCONFIGA fields one at a time, counting those that read.
class FieldReader
{
public:
    // The cursor covers pBegin up to pEnd; m_nRead starts at 0 and only Done raises it.
    FieldReader(const char* pBegin, const char* pEnd) : m_Cursor(MakeFieldCursor(pBegin, pEnd)) {}
    int Count() const { return m_nRead; }

    // Takes the next field trimmed; it counts as read only when 1 to INS_CONFIG_WORD_MAX
    // characters remain. The cursor has moved on even when the length check fails.
    bool Text(const char** ppField, int32_t* pLength)
    {
        if (!NextTextField(&m_Cursor, ppField, pLength))
            return false;
        Trim(ppField, pLength);
        return *pLength > 0 && *pLength <= INS_CONFIG_WORD_MAX && Done();
    }
    // Passes ParseFieldU32 the field's length without its trailing pads; because of the && chain,
    // Done runs and the count rises only after both taking and parsing succeed.
    bool Unsigned(int nBase, uint32_t* pValue)
    {
        const char* p;
        int32_t n;
        return NextTextField(&m_Cursor, &p, &n) && ParseFieldU32(p, TrimmedEnd(p, n), nBase, pValue) && Done();
    }
    bool Float(float* pValue)
    {
        const char* p;
        int32_t n;
        double d;
        // Lever arms in metres and angles in degrees: a value beyond the range
        // (or no finite number) is no INS setting, and would not fit a float.
        if (!NextTextField(&m_Cursor, &p, &n) || !ParseFieldF64(p, TrimmedEnd(p, n), &d) ||
            !(std::fabs(d) <= INS_CONFIG_VALUE_MAX))
            return false;
        *pValue = static_cast<float>(d);
        return Done();
    }
    // A word through its table: a word the table lacks (a newer receiver's,
    // such as the offset type ALIGN) reads as 0, as the rest of the body is
    // still the receiver's configuration. Only a field that holds no word, or
    // one longer than any of the receiver's, is refused.
    template <size_t N> bool Name(const CODE_NAME_ROW_T (&Rows)[N], uint32_t* pValue)
    {
        const char* p;
        int32_t n;
        if (!Text(&p, &n))
            return false;
        *pValue = FromNameOrZero(Rows, p, n);
        return true;
    }
    // Peeks at the next field without taking it.
    bool Peek(const char** ppField, int32_t* pLength) const
    {
        // Works on a copy of the cursor, so the field stays for the next read and the count is
        // untouched; unlike Text it applies no length limit.
        TextFieldCursor c = m_Cursor;
        if (!NextTextField(&c, ppField, pLength))
            return false;
        Trim(ppField, pLength);
        return true;
    }

private:
    // Only trailing pads go; leading ones are left for the parsing call.
    static int32_t TrimmedEnd(const char* p, int32_t n)
    {
        while (n > 0 && IsPad(p[n - 1]))
            --n;
        return n;
    }
    // Every successful read ends here, which is what makes Count the number of fields taken so
    // far.
    bool Done()
    {
        ++m_nRead;
        return true;
    }
    TextFieldCursor m_Cursor;
    int m_nRead = 0;
};

// One entry is nine fields in this order: source word, frame word, three values, three standard
// deviations, calibration state word. Any field that fails stops the entry, and with it the whole
// parse.
bool ReadEntry(FieldReader* pReader, INS_OFFSET_T* pEntry)
{
    if (!pReader->Name(kOffsetSources, &pEntry->Source) || !pReader->Name(kFrames, &pEntry->Frame))
        return false;
    for (float& v : pEntry->Value)
        if (!pReader->Float(&v))
            return false;
    for (float& v : pEntry->StdDev)
        if (!pReader->Float(&v))
            return false;
    return pReader->Name(kCalibrationStates, &pEntry->CalibrationState);
}

// Reads nDeclared entries, keeping at most INS_CONFIG_MAX_OFFSETS of them.
bool ReadEntries(FieldReader* pReader, uint32_t nDeclared, INS_OFFSET_T* pEntries, uint32_t* pKept)
{
    *pKept = 0;
    // Every declared entry is read even past the sixteenth, so the cursor ends on the field after
    // the list. With nDeclared 20, entries 0 to 15 are kept, 16 to 19 are read and dropped, and
    // *pKept is 16.
    for (uint32_t i = 0; i < nDeclared; ++i)
    {
        // The entry is built apart and copied out only once all nine fields read.
        INS_OFFSET_T Entry{};
        if (!ReadEntry(pReader, &Entry))
            return false;
        if (i < INS_CONFIG_MAX_OFFSETS)
            pEntries[(*pKept)++] = Entry;
    }
    return true;
}

bool IsWord(const char* p, int32_t n, const char* pWord)
{
    return StrEqualLenNoCase(p, pWord, static_cast<size_t>(n), std::strlen(pWord));
}

// Head order: IMU type, two byte-sized decimals, a 16-bit decimal, profile word, hex update mask,
// alignment mode word, two or three relative-output words, hex status word, seed mode, seed
// validation, then seven single-character flags. A number too wide for its record field fails the
// head.
bool ReadHead(FieldReader* pReader, INS_CONFIG_T* pRecord)
{
    const char* p;
    int32_t n;
    uint32_t v;
    if (!pReader->Text(&p, &n))
        return false;
    // The IMU word reads through ImuTypeFromName, so its aliases are taken and an unknown type
    // gives 0.
    pRecord->ImuType = ImuTypeFromName(p, n);
    if (!pReader->Unsigned(10, &v) || v > 0xFF)
        return false;
    pRecord->Byte2 = static_cast<uint8_t>(v);
    if (!pReader->Unsigned(10, &v) || v > 0xFF)
        return false;
    pRecord->AlignVelocity = static_cast<uint8_t>(v);
    if (!pReader->Unsigned(10, &v) || v > 0xFFFF)
        return false;
    pRecord->Word4 = static_cast<uint16_t>(v);
    // An unknown profile or alignment mode reads as 0.
    if (!pReader->Text(&p, &n))
        return false;
    pRecord->Profile = FromNameOrZero(kProfiles, p, n);
    if (!pReader->Unsigned(16, &pRecord->EnabledUpdates) || !pReader->Text(&p, &n))
        return false;
    pRecord->AlignMode = FromNameOrZero(kAlignModes, p, n);
    // The relative-output words: direction, frame and flag, as many as the receiver writes.
    int nWords = 0;
    // Each known word is peeked, stored, then taken with Text so it counts; the loop stops at the
    // first other field, which is left for the status word. Example: "ROVER,LOCALLEVEL,FALSE" sets
    // direction 0, frame 1 and flag 0 with nWords 3.
    for (; pReader->Peek(&p, &n); ++nWords)
    {
        if (IsWord(p, n, "ROVER") || IsWord(p, n, "MASTER"))
            pRecord->RelativeDirection = IsWord(p, n, "MASTER");
        else if (IsWord(p, n, "ECEF") || IsWord(p, n, "LOCALLEVEL"))
            pRecord->RelativeFrame = IsWord(p, n, "LOCALLEVEL");
        else if (IsWord(p, n, "TRUE") || IsWord(p, n, "FALSE"))
            pRecord->RelativeFlag = IsWord(p, n, "TRUE");
        else
            break;
        pReader->Text(&p, &n);
    }
    // Fewer than two or more than three relative words fail the head.
    if (nWords < 2 || nWords > 3 || !pReader->Unsigned(16, &pRecord->StatusWord) || !pReader->Unsigned(10, &v))
        return false;
    // A seed mode above 2 still reads, but is stored as 0.
    pRecord->SeedMode = v <= 2 ? v : 0;
    if (!pReader->Unsigned(10, &pRecord->SeedValidation))
        return false;
    // Each flag field must hold 1 to INS_CONFIG_WORD_MAX characters; only its first is kept.
    for (char& c : pRecord->Flags)
    {
        if (!pReader->Text(&p, &n))
            return false;
        c = p[0];
    }
    return true;
}
} // namespace

const char* InsAlignModeName(uint32_t nValue) { return CodeToName(TableOf(kAlignModes), nValue); }
const char* InsFrameName(uint32_t nValue) { return CodeToName(TableOf(kFrames), nValue); }
const char* InsSwitchName(uint32_t nValue) { return CodeToName(TableOf(kSwitches), nValue); }
const char* InsCalibrationStateName(uint32_t nValue) { return CodeToName(TableOf(kCalibrationStates), nValue); }
const char* InsOffsetSourceName(uint32_t nValue) { return CodeToName(TableOf(kOffsetSources), nValue); }
const char* InsProfileName(uint32_t nValue) { return CodeToName(TableOf(kProfiles), nValue); }
const char* ImuTypeName(uint32_t nValue) { return CodeToName(TableOf(kImuTypes), nValue); }

// The main table is searched first, then the two alias spellings; a name in neither gives 0, the
// UNKNOWN row's code, not INS_NAME_UNKNOWN.
uint32_t ImuTypeFromName(const char* pName, int32_t nLength)
{
    const uint32_t v = FromName(kImuTypes, pName, nLength);
    if (v != INS_NAME_UNKNOWN)
        return v;
    constexpr CODE_NAME_ROW_T kAliases[] = {{52, "MICROIMU"}, {258, "T_BMX055"}};
    return FromNameOrZero(kAliases, pName, nLength);
}

// Unlike ImuTypeFromName, these two pass INS_NAME_UNKNOWN through for a name their table lacks.
uint32_t InsOffsetSourceFromName(const char* pName, int32_t nLength)
{
    return FromName(kOffsetSources, pName, nLength);
}
uint32_t InsCalibrationStateFromName(const char* pName, int32_t nLength)
{
    return FromName(kCalibrationStates, pName, nLength);
}

// Counts commas from the start and returns as soon as the count reaches nComma. Example: "A,B,C"
// with nComma 2 finds the comma at index 3 and stores 4. A null pointer or nComma 0 returns 0
// without writing.
int FieldOffset(uint32_t nComma, const char* pText, int32_t nLength, uint32_t* pOut)
{
    if (pText == nullptr || pOut == nullptr || nComma == 0)
        return 0;
    uint32_t nSeen = 0;
    for (int32_t i = 0; i < nLength; ++i)
        if (pText[i] == ',' && ++nSeen == nComma)
        {
            *pOut = static_cast<uint32_t>(i + 1);
            return 1;
        }
    return 0;
}

// Reads the head, the translation count and list, then the rotation count and list; the && chain
// keeps that order and skips everything after the first failure.
int ParseInsConfig(const char* pBody, int32_t nLength, INS_CONFIG_T* pRecord, bool* pComplete)
{
    if (pComplete != nullptr)
        *pComplete = false;
    if (pBody == nullptr || pRecord == nullptr || nLength < 0)
        return 0;
    // The reader stops at the first '*', so the checksum after it is never taken as a field; with
    // no '*' all nLength characters are read.
    const char* pStar = static_cast<const char*>(std::memchr(pBody, '*', static_cast<size_t>(nLength)));
    FieldReader Reader(pBody, pStar != nullptr ? pStar : pBody + nLength);
    // Results go to Scratch so a partial read never reaches *pRecord.
    INS_CONFIG_T Scratch{};
    uint32_t nDeclared = 0;
    const bool bComplete = ReadHead(&Reader, &Scratch) && Reader.Unsigned(10, &nDeclared) &&
                           ReadEntries(&Reader, nDeclared, Scratch.Translations, &Scratch.TranslationCount) &&
                           Reader.Unsigned(10, &nDeclared) &&
                           ReadEntries(&Reader, nDeclared, Scratch.Rotations, &Scratch.RotationCount);
    // Nothing may follow the last rotation.
    const char* p;
    int32_t n;
    // A field still left after the rotations makes the body incomplete, even when every expected
    // field read.
    const bool bClean = bComplete && !Reader.Peek(&p, &n);
    if (bClean)
        *pRecord = Scratch;
    if (pComplete != nullptr)
        *pComplete = bClean;
    // The count is returned either way, so a caller can tell how far a failed body got.
    return Reader.Count();
}
