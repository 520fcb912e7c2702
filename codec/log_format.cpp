/*
 * Converts log headers between binary records and text, checks and appends the text and binary
 * CRCs, copies binary logs, and cuts an input byte stream into frames. WriteHeaderText builds the
 * long text header in one of three layouts, and ParseAsciiHeader reads the comma form back into a
 * binary header. OpenTextLog chains CheckTextLogCrc, ParseAsciiHeader and the search for the body
 * after ';'. The binary copiers check sync bytes and lengths and leave the CRC test to
 * CheckAndCopy. SplitLogFrame hands out one text line or binary frame per call and advances the
 * caller's pointer and remaining count.
 */
#include "codec/log_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "codec/catalogue.h"
#include "codec/crc.h"
#include "codec/text_helpers.h"

namespace
{
// A text header never needs more than this; longer input is cut before scanning.
constexpr size_t kHeaderScanMax = 511;

// Builds the value from two little-endian bytes, so it needs no alignment.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// memcpy avoids an unaligned load; the result is in host byte order.
uint32_t ReadU32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void WriteU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// pSuffix goes after the 'A' in the full form and straight after the name in the abbreviated
// forms; the full form ends with ';', the abbreviated forms with CR LF.
int WriteHeaderText(const char* pName, const BinaryLogHeader* pHeader, const char* pSuffix, char* pOut,
                    uint32_t nCapacity, uint32_t* pOutLength)
{
    if (pName == nullptr || pHeader == nullptr || pOut == nullptr || pOutLength == nullptr)
        return 0;
    char port[16];
    PortCodeToName(pHeader->Port, port, sizeof port);
    char statusNumber[8];
    const char* pStatus = TimeStatusName(pHeader->TimeStatus);
    // A status without a name is written as its number, which TimeStatusFromText reads back.
    if (pStatus == nullptr)
    {
        std::snprintf(statusNumber, sizeof statusNumber, "%u", static_cast<unsigned>(pHeader->TimeStatus));
        pStatus = statusNumber;
    }
    const unsigned nSeq = pHeader->Sequence, nWeek = pHeader->Week, nVersion = pHeader->SoftwareVersion;
    const unsigned nStatus = pHeader->ReceiverStatus, nReserved = pHeader->Reserved;
    // The idle byte is held doubled: 37 prints as 18.5. ParseAsciiHeader reverses this by doubling
    // and rounding.
    const double dIdle = pHeader->IdleTime * 0.5;
    const double dSeconds = pHeader->Milliseconds * 0.001;
    int32_t n;
    // Only the abbreviated form is tested, so a binary message type also gets the full text
    // header.
    if (LogTextForm(pHeader->MessageType) != LOG_TEXT_ABBREV)
        n = FormatString(pOut, nCapacity, "#%sA%s,%s,%u,%.1f,%s,%u,%.3lf,%08x,%04x,%u;", pName, pSuffix, port, nSeq,
                         dIdle, pStatus, nWeek, dSeconds, nStatus, nReserved, nVersion);
    else if (IsMonitorProfile())
        n = FormatString(pOut, nCapacity, "<%s%s %s %u %f %s %u %05lf %08x %u %u\r\n", pName, pSuffix, port, nSeq,
                         dIdle, pStatus, nWeek, dSeconds, nStatus, nReserved, nVersion);
    else
        n = FormatString(pOut, nCapacity, "<%s%s %s %u %.1f %s %u %03lf %08x %04x %u\r\n", pName, pSuffix, port, nSeq,
                         dIdle, pStatus, nWeek, dSeconds, nStatus, nReserved, nVersion);
    // A negative count from FormatString fails the header, and *pOutLength is then left unchanged.
    if (n < 0)
        return 0;
    *pOutLength = static_cast<uint32_t>(n);
    return 1;
}

// Both bounds are inclusive.
bool InRange(long long v, long long lo, long long hi) { return v >= lo && v <= hi; }

// The digits of pText in a base (16 or 10), all of them; false for an empty
// text, another character or a value above nMax.
bool ReadDigits(const char* pText, unsigned nBase, uint64_t nMax, uint64_t* pValue)
{
    uint64_t v = 0;
    for (const char* p = pText; *p; ++p)
    {
        const char c = *p;
        unsigned d = 0;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (nBase == 16 && c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (nBase == 16 && c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        // v stays at or below nMax before each multiply, and nMax never exceeds 0xFFFFFFFF here,
        // so v * 16 + 15 cannot overflow 64 bits.
        v = v * nBase + d;
        if (v > nMax)
            return false;
    }
    *pValue = v;
    // An empty text fails here even though *pValue has been set to 0.
    return *pText != '\0';
}

// The receiver status or the reserved field of a text header, each judged on
// its own text: hexadecimal when shorter than 9 characters (as receivers
// write them, "%08x" and "%04x"), else decimal. A short text of decimal
// digits whose hexadecimal value does not fit the field is taken as decimal,
// as another program may write a reserved field of 5 digits.
bool ReadHeaderStatusField(const char* pText, uint64_t nMax, uint64_t* pValue)
{
    // "0001a2b3" (8 characters) reads as hexadecimal 0x1a2b3, and a 10-character text reads as
    // decimal. A reserved field "12345" fails as hexadecimal (0x12345 > 0xFFFF) and is then taken
    // as decimal 12345. A short text like "10" always reads as hexadecimal 16.
    if (std::strlen(pText) >= 9)
        return ReadDigits(pText, 10, nMax, pValue);
    return ReadDigits(pText, 16, nMax, pValue) || ReadDigits(pText, 10, nMax, pValue);
}

// Milliseconds of the week from a seconds field; false when it does not fit 32 bits.
bool SecondsToMs(double dSeconds, uint32_t* pMs)
{
    // Adding 0.5 rounds to the nearest millisecond: 0.0004 s gives 0 and 0.0005 s gives 1. A NaN
    // fails because every comparison with it is false.
    const double dMs = dSeconds * 1000.0 + 0.5;
    if (!(dMs >= 0.0 && dMs < 4294967296.0))
        return false;
    *pMs = static_cast<uint32_t>(dMs);
    return true;
}

uint8_t TimeStatusFromText(const char* pText)
{
    // A zero from the name lookup counts as no match.
    const uint8_t v = TimeStatusValue(pText);
    if (v != 0)
        return v;
    // A status without a name is written as its number.
    unsigned n = 0;
    size_t i = 0;
    // At most three digits are read: "200" gives 200, while "1234", "" or "abc" give 0.
    for (; pText[i] >= '0' && pText[i] <= '9' && i < 3; ++i)
        n = n * 10 + static_cast<unsigned>(pText[i] - '0');
    return (i > 0 && pText[i] == '\0' && n <= 255) ? static_cast<uint8_t>(n) : 0;
}

// A "#PASSCOM" line may carry '#' or '$' inside it, so SplitLogFrame does not split it at those
// characters.
bool IsPassCom(const uint8_t* p, int32_t nAvailable) { return nAvailable >= 8 && std::memcmp(p, "#PASSCOM", 8) == 0; }
} // namespace

// The form bits decide: binary stays binary, the profile's abbreviated marker gives abbreviated,
// and any other value gives full.
LOG_TEXT_FORM_E LogTextForm(uint8_t uMessageType)
{
    const uint8_t uForm = uMessageType & LOG_FORM_MASK;
    if (uForm == LOG_FORM_BINARY)
        return LOG_TEXT_BINARY;
    return uForm == AbbrevFormMarker() ? LOG_TEXT_ABBREV : LOG_TEXT_FULL;
}

int WriteAsciiHeader(const char* pName, const BinaryLogHeader* pHeader, char* pOut, uint32_t nCapacity,
                     uint32_t* pOutLength)
{
    return WriteHeaderText(pName, pHeader, "", pOut, nCapacity, pOutLength);
}

// Only nSuffix 1 adds "_1"; every other value adds nothing.
int WriteAsciiHeaderEx(const char* pName, const BinaryLogHeader* pHeader, int32_t nSuffix, char* pOut,
                       uint32_t nCapacity, uint32_t* pOutLength)
{
    return WriteHeaderText(pName, pHeader, nSuffix == 1 ? "_1" : "", pOut, nCapacity, pOutLength);
}

int ParseAsciiHeader(const char* pText, int32_t nLength, uint16_t nMessageId, BinaryLogHeader* pHeader)
{
    if (pText == nullptr || pHeader == nullptr || nLength < 1)
        return 0;
    // The copy is NUL-terminated so that sscanf stops at nLength or after 511 bytes.
    char work[kHeaderScanMax + 1];
    const size_t n = static_cast<size_t>(nLength) < kHeaderScanMax ? static_cast<size_t>(nLength) : kHeaderScanMax;
    std::memcpy(work, pText, n);
    work[n] = '\0';

    char port[31] = "", status[31] = "", recvStatus[31] = "", reserved[31] = "";
    int nSeq = 0, nWeek = 0;
    float fIdle = 0;
    double dSeconds = 0;
    unsigned uVersion = 0;
    uint64_t nRecvStatus = 0, nReserved = 0;
    // %*[^,] skips the log name up to the first comma; the final %u stops at ';'. Each text field
    // is capped at 30 characters, and all nine fields must convert.
    if (std::sscanf(work, "%*[^,],%30[^,],%d,%f,%30[^,],%d,%lf,%30[^,],%30[^,],%u", port, &nSeq, &fIdle, status, &nWeek,
                    &dSeconds, recvStatus, reserved, &uVersion) != 9 ||
        !ReadHeaderStatusField(recvStatus, 0xFFFFFFFFu, &nRecvStatus) ||
        !ReadHeaderStatusField(reserved, 0xFFFF, &nReserved))
        return 0;

    // "18.5" gives 37. Rounding absorbs float error, and the result must lie in 0–255.
    const double dIdleBytes = std::floor(static_cast<double>(fIdle) * 2.0 + 0.5);
    uint32_t nMs = 0;
    if (!InRange(nSeq, 0, 0xFFFF) || !InRange(nWeek, 0, 0xFFFF) || uVersion > 0xFFFF ||
        !(dIdleBytes >= 0.0 && dIdleBytes <= 255.0) || !SecondsToMs(dSeconds, &nMs))
        return 0;

    pHeader->Sync[0] = LOG_SYNC_0;
    pHeader->Sync[1] = LOG_SYNC_1;
    pHeader->Sync[2] = LOG_SYNC_LONG;
    pHeader->HeaderLength = LOG_HEADER_LENGTH;
    pHeader->MessageId = nMessageId;
    // MessageType becomes 0, and MessageLength is not written here, so it keeps whatever the
    // caller had.
    pHeader->MessageType = 0;
    pHeader->Port = static_cast<uint8_t>(PortNameToCode(port));
    pHeader->Sequence = static_cast<uint16_t>(nSeq);
    pHeader->IdleTime = static_cast<uint8_t>(dIdleBytes);
    // A status text that is neither a name nor a number up to 255 gives 0.
    pHeader->TimeStatus = TimeStatusFromText(status);
    pHeader->Week = static_cast<uint16_t>(nWeek);
    pHeader->Milliseconds = nMs;
    pHeader->ReceiverStatus = static_cast<uint32_t>(nRecvStatus);
    pHeader->Reserved = static_cast<uint16_t>(nReserved);
    pHeader->SoftwareVersion = static_cast<uint16_t>(uVersion);
    return 1;
}

int WriteShortAsciiHeader(const char* pName, const ShortBinaryLogHeader* pHeader, char* pOut, uint32_t nCapacity,
                          uint32_t* pOutLength)
{
    if (pName == nullptr || pHeader == nullptr || pOut == nullptr || pOutLength == nullptr)
        return 0;
    const int32_t n = FormatString(pOut, nCapacity, "%%%sSA,%u,%.3lf;", pName, static_cast<unsigned>(pHeader->Week),
                                   pHeader->Milliseconds * 0.001);
    if (n < 0)
        return 0;
    *pOutLength = static_cast<uint32_t>(n);
    return 1;
}

// Skips the name up to the first comma, then scans week and seconds from at most 64 bytes.
// MessageLength is left untouched.
int ParseShortAsciiHeader(const char* pText, int32_t nLength, uint16_t nMessageId, ShortBinaryLogHeader* pHeader)
{
    if (pText == nullptr || pHeader == nullptr || nLength < 1)
        return 0;
    const char* pComma = static_cast<const char*>(std::memchr(pText, ',', static_cast<size_t>(nLength)));
    if (pComma == nullptr)
        return 0;
    const int32_t nRest = nLength - static_cast<int32_t>(pComma + 1 - pText);
    unsigned uWeek = 0;
    double dSeconds = 0;
    uint32_t nMs = 0;
    const int32_t nScan = nRest < 64 ? nRest : 64;
    if (ScanString(pComma + 1, nScan, "%u,%lf", &uWeek, &dSeconds) != 2 || uWeek > 0xFFFF ||
        !SecondsToMs(dSeconds, &nMs))
        return 0;
    pHeader->Sync[0] = LOG_SYNC_0;
    pHeader->Sync[1] = LOG_SYNC_1;
    pHeader->Sync[2] = LOG_SYNC_SHORT;
    pHeader->MessageId = nMessageId;
    pHeader->Week = static_cast<uint16_t>(uWeek);
    pHeader->Milliseconds = nMs;
    return 1;
}

int CheckTextLogCrc(const char* pText, int32_t nLength, uint32_t* pStarOffset)
{
    if (pText == nullptr || nLength < 1)
        return 0;
    // Only the first '*' counts. At least one byte must precede it and eight must follow it.
    const char* pStar = static_cast<const char*>(std::memchr(pText, '*', static_cast<size_t>(nLength)));
    if (pStar == nullptr)
        return 0;
    const int32_t nStar = static_cast<int32_t>(pStar - pText);
    if (nStar < 1 || nStar + 9 > nLength)
        return 0;
    uint32_t uStored = 0;
    for (int32_t i = 1; i <= 8; ++i)
    {
        const int c = static_cast<unsigned char>(pStar[i]);
        const int32_t v = HexDigitValue(c);
        // Each of the eight characters must be a hexadecimal digit; anything else fails the check.
        if (v < 0 || v > 15)
            return 0;
        uStored = (uStored << 4) | static_cast<uint32_t>(v);
    }
    // The CRC covers the bytes after the leading sync character up to the '*': for "#ABC*…" it
    // covers "ABC".
    if (Crc32Compute(pText + 1, nStar - 1) != uStored)
        return 0;
    if (pStarOffset != nullptr)
        *pStarOffset = static_cast<uint32_t>(nStar);
    return 1;
}

int OpenTextLog(const char* pText, int32_t nLength, uint16_t nMessageId, BinaryLogHeader* pHeader,
                uint32_t* pBodyOffset, uint32_t* pBodyLength)
{
    if (pHeader == nullptr || pBodyOffset == nullptr || pBodyLength == nullptr)
        return 0;
    uint32_t nStar = 0;
    if (!CheckTextLogCrc(pText, nLength, &nStar))
        return 0;
    // The header is parsed only from the text before '*'.
    if (!ParseAsciiHeader(pText, static_cast<int32_t>(nStar), nMessageId, pHeader))
        return 0;
    // The body runs from after the first ';' to the '*': for "#…;1,2*xxxxxxxx" it is "1,2", 3
    // bytes.
    const char* pSemi = static_cast<const char*>(std::memchr(pText, ';', nStar));
    if (pSemi == nullptr)
        return 0;
    *pBodyOffset = static_cast<uint32_t>(pSemi + 1 - pText);
    *pBodyLength = nStar - *pBodyOffset;
    return 1;
}

int AppendTextLogCrc(char* pText, uint32_t nCapacity, uint32_t* pLength, int bReplaceLastComma)
{
    if (pText == nullptr || pLength == nullptr || *pLength < 1 || *pLength > nCapacity)
        return 0;
    uint32_t nPos = *pLength;
    // Drops the trailing comma left by field writers. A text of length 20 ending in ',' then gets
    // its CRC at 19 and grows to 30.
    if (bReplaceLastComma && pText[nPos - 1] == ',')
        --nPos;
    if (nPos < 1)
        return 0;
    // "*", eight digits, CR LF and the NUL.
    if (nCapacity - nPos < 12)
        return 0;
    // Skipping pText[0] matches the range CheckTextLogCrc verifies.
    const uint32_t uCrc = Crc32Compute(pText + 1, static_cast<int32_t>(nPos - 1));
    const int32_t n = FormatString(pText + nPos, nCapacity - nPos, "*%08x\r\n", uCrc);
    *pLength = nPos + static_cast<uint32_t>(n);
    return 1;
}

// Writes only the listed fields; week, milliseconds, sequence and time status keep their values.
// Unlike the other routines here, it returns 0 on success and -1 for a null pointer.
int FillBinaryHeader(uint16_t nMessageId, uint8_t uMessageType, uint16_t nMessageLength, uint8_t uPort,
                     uint32_t uReceiverStatus, BinaryLogHeader* pHeader)
{
    if (pHeader == nullptr)
        return -1;
    pHeader->Sync[0] = LOG_SYNC_0;
    pHeader->Sync[1] = LOG_SYNC_1;
    pHeader->Sync[2] = LOG_SYNC_LONG;
    pHeader->HeaderLength = LOG_HEADER_LENGTH;
    pHeader->MessageId = nMessageId;
    pHeader->MessageType = uMessageType;
    pHeader->Port = uPort;
    pHeader->MessageLength = nMessageLength;
    pHeader->ReceiverStatus = uReceiverStatus;
    pHeader->IdleTime = LOG_IDLE_DEFAULT;
    return 0;
}

// Same convention as FillBinaryHeader: 0 on success, -1 for null.
int FillShortBinaryHeader(uint16_t nMessageId, uint8_t nMessageLength, uint16_t nWeek, uint32_t nMilliseconds,
                          ShortBinaryLogHeader* pHeader)
{
    if (pHeader == nullptr)
        return -1;
    pHeader->Sync[0] = LOG_SYNC_0;
    pHeader->Sync[1] = LOG_SYNC_1;
    pHeader->Sync[2] = LOG_SYNC_SHORT;
    pHeader->MessageLength = nMessageLength;
    pHeader->MessageId = nMessageId;
    pHeader->Week = nWeek;
    pHeader->Milliseconds = nMilliseconds;
    return 0;
}

namespace
{
// Shared by both copiers: nTotal is header + body, the CRC follows it.
int CheckAndCopy(const uint8_t* p, int32_t nAvailable, uint32_t nTotal, void* pOut, int32_t nCapacity,
                 uint32_t* pOutLength)
{
    // 64-bit comparison keeps a negative nAvailable from passing as a large unsigned value.
    if (static_cast<int64_t>(nAvailable) < static_cast<int64_t>(nTotal) + LOG_CRC_LENGTH)
        return 0;
    // The stored CRC sits right after header and body and is read in host order.
    if (Crc32Compute(p, static_cast<int32_t>(nTotal)) != ReadU32(p + nTotal))
        return 0;
    if (static_cast<int64_t>(nCapacity) < static_cast<int64_t>(nTotal))
        return 0;
    // memmove allows pOut to overlap the input.
    std::memmove(pOut, p, nTotal);
    *pOutLength = nTotal;
    return 1;
}
} // namespace

int CopyBinaryLog(const void* pLog, int32_t nAvailable, void* pOut, int32_t nCapacity, uint32_t* pOutLength)
{
    if (pLog == nullptr || pOut == nullptr || pOutLength == nullptr ||
        nAvailable < static_cast<int32_t>(LOG_HEADER_LENGTH))
        return 0;
    const uint8_t* p = static_cast<const uint8_t*>(pLog);
    // The header length byte at offset 3 must be 28; the message length is read from offset 8.
    if (p[0] != LOG_SYNC_0 || p[1] != LOG_SYNC_1 || p[2] != LOG_SYNC_LONG || p[3] != LOG_HEADER_LENGTH)
        return 0;
    return CheckAndCopy(p, nAvailable, LOG_HEADER_LENGTH + ReadU16(p + 8), pOut, nCapacity, pOutLength);
}

int CopyShortBinaryLog(const void* pLog, int32_t nAvailable, void* pOut, int32_t nCapacity, uint32_t* pOutLength)
{
    if (pLog == nullptr || pOut == nullptr || pOutLength == nullptr ||
        nAvailable < static_cast<int32_t>(SHORT_LOG_HEADER_LENGTH))
        return 0;
    const uint8_t* p = static_cast<const uint8_t*>(pLog);
    if (p[0] != LOG_SYNC_0 || p[1] != LOG_SYNC_1 || p[2] != LOG_SYNC_SHORT)
        return 0;
    // The short header's length byte at offset 3 is the body length, so the total is 12 plus that
    // byte.
    return CheckAndCopy(p, nAvailable, SHORT_LOG_HEADER_LENGTH + p[3], pOut, nCapacity, pOutLength);
}

int CopyBinaryLogToWire(const void* pRecord, int32_t nCapacity, void* pOut, uint32_t* pOutLength, int32_t nMessageId)
{
    if (pRecord == nullptr || pOut == nullptr || pOutLength == nullptr || nCapacity < 0)
        return 0;
    BinaryLogHeader header;
    // The header is read into a local copy before the move, so the edits below work even when pOut
    // and pRecord overlap.
    std::memcpy(&header, pRecord, sizeof header);
    if (header.HeaderLength != LOG_HEADER_LENGTH)
        return 0;
    const uint32_t nTotal = LOG_HEADER_LENGTH + header.MessageLength;
    if (static_cast<uint32_t>(nCapacity) < nTotal + LOG_CRC_LENGTH)
        return 0;
    uint8_t* pDst = static_cast<uint8_t*>(pOut);
    std::memmove(pDst, pRecord, nTotal);
    if (nMessageId != LOG_KEEP_MESSAGE_ID)
        header.MessageId = static_cast<uint16_t>(nMessageId);
    // The port is rewritten, and the ID too unless LOG_KEEP_MESSAGE_ID is passed. The CRC is
    // computed last so that it covers the edited header.
    header.Port = PortCodeToAddress(header.Port);
    std::memcpy(pDst, &header, sizeof header);
    WriteU32(pDst + nTotal, Crc32Compute(pDst, static_cast<int32_t>(nTotal)));
    *pOutLength = nTotal + LOG_CRC_LENGTH;
    return 1;
}

int AppendLogCrc(const void* pRecord, int32_t nCapacity, void* pOut, uint32_t* pOutLength)
{
    if (pRecord == nullptr || pOut == nullptr || pOutLength == nullptr || nCapacity < 0)
        return 0;
    const uint8_t* p = static_cast<const uint8_t*>(pRecord);
    // Same as CopyBinaryLogToWire but without edits to the header.
    if (p[3] != LOG_HEADER_LENGTH)
        return 0;
    const uint32_t nTotal = LOG_HEADER_LENGTH + ReadU16(p + 8);
    if (static_cast<uint32_t>(nCapacity) < nTotal + LOG_CRC_LENGTH)
        return 0;
    uint8_t* pDst = static_cast<uint8_t*>(pOut);
    std::memmove(pDst, p, nTotal);
    WriteU32(pDst + nTotal, Crc32Compute(pDst, static_cast<int32_t>(nTotal)));
    *pOutLength = nTotal + LOG_CRC_LENGTH;
    return 1;
}

int32_t SplitLogFrame(const uint8_t* pBuffer, int32_t* pRemaining, const uint8_t** ppNext, uint8_t* pOut,
                      int32_t nCapacity, int32_t* pOutLength, int32_t* pKind)
{
    if (pBuffer == nullptr || pRemaining == nullptr || ppNext == nullptr || pOut == nullptr || pOutLength == nullptr ||
        pKind == nullptr || *pRemaining < 0 || nCapacity < 1)
        return SPLIT_BAD_ARGUMENT;
    // On SPLIT_NEED_MORE, *ppNext stays at pBuffer and *pRemaining is unchanged, so the caller
    // appends data and rescans from the same start. Positive returns are the emitted frame length.
    const int32_t n = *pRemaining;
    *ppNext = pBuffer;
    *pOutLength = 0;
    auto consume = [&](int32_t nCount)
    {
        *ppNext = pBuffer + nCount;
        *pRemaining = n - nCount;
    };
    auto emit = [&](int32_t nStart, int32_t nLen, int32_t nKind)
    {
        std::memcpy(pOut, pBuffer + nStart, static_cast<size_t>(nLen));
        *pOutLength = nLen;
        *pKind = nKind;
    };

    int32_t nLineStart = -1;
    int32_t nLineKind = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        const uint8_t c = pBuffer[i];
        // A second start character before the line ends means the first line was cut off. For
        // "#AB#CD\n", the first call emits "#AB" as discarded and the next call returns the 4-byte
        // "#CD\n". A "#PASSCOM" line is not split here.
        if (c == '#' || c == '$')
        {
            if (nLineStart < 0)
            {
                nLineStart = i;
                nLineKind = c == '#' ? LOG_FRAME_HASH : LOG_FRAME_DOLLAR;
            }
            else if (!IsPassCom(pBuffer + nLineStart, n - nLineStart))
            {
                emit(nLineStart, i - nLineStart, nLineKind);
                consume(i);
                return SPLIT_DISCARDED;
            }
        }
        else if (c == '\n' || (c == '\r' && i + 1 < n && pBuffer[i + 1] == '\n'))
        {
            const int32_t nEnd = c == '\n' ? i : i + 1;
            if (nLineStart < 0)
            {
                // Bytes before a newline with no start character are dropped through that newline.
                consume(nEnd + 1);
                return SPLIT_DISCARDED;
            }
            const int32_t nLen = nEnd + 1 - nLineStart;
            // A too-long line is cut to nCapacity bytes, emitted as discarded, and consumed up to
            // its end.
            if (nLen > nCapacity)
            {
                emit(nLineStart, nCapacity, nLineKind);
                consume(nEnd + 1);
                return SPLIT_DISCARDED;
            }
            emit(nLineStart, nLen, nLineKind);
            consume(nEnd + 1);
            return nLen;
        }
        else if (c == LOG_SYNC_0 && i + 2 < n && pBuffer[i + 1] == LOG_SYNC_1 && pBuffer[i + 2] == LOG_SYNC_LONG)
        {
            if (n - i < 4)
                return SPLIT_NEED_MORE;
            // Any header length byte other than 28 is ignored, and scanning continues.
            if (pBuffer[i + 3] == LOG_HEADER_LENGTH)
            {
                if (n - i < static_cast<int32_t>(LOG_HEADER_LENGTH))
                    return SPLIT_NEED_MORE;
                const int32_t nTotal =
                    static_cast<int32_t>(LOG_HEADER_LENGTH + ReadU16(pBuffer + i + 8) + LOG_CRC_LENGTH);
                // The frame cannot fit: only the sync bytes are skipped so that the next call
                // searches past them, nothing is copied, and *pOutLength stays 0.
                if (nTotal > nCapacity)
                {
                    consume(i + 3);
                    *pKind = LOG_FRAME_BINARY;
                    return SPLIT_DISCARDED;
                }
                if (n - i < nTotal)
                    return SPLIT_NEED_MORE;
                emit(i, nTotal, LOG_FRAME_BINARY);
                consume(i + nTotal);
                return nTotal;
            }
        }
        // With capacity 4, "#ABCDEF" emits "#ABC" as discarded at i = 3. The rest, "DEF", then has
        // no start character and is dropped up to its newline.
        if (nLineStart >= 0 && i + 1 - nLineStart >= nCapacity)
        {
            // No room for the rest of this line: hand out what fits and resynchronise.
            emit(nLineStart, nCapacity, nLineKind);
            consume(i + 1);
            return SPLIT_DISCARDED;
        }
    }
    // No complete frame was found, and every byte stays for the next call.
    return SPLIT_NEED_MORE;
}
