/*
 * Checks the INS log codec under both profiles, with Monitor() choosing the expected value
 * wherever the monitor and the converter differ. The golden INSPVAX line is decoded into a 28-byte
 * long header plus body and then formatted back byte for byte. Other tests build bodies by hand,
 * format them as full, abbreviated and short-header text, and verify the CRC trailer with
 * CrcMatches. Name tables are probed in both directions: log names to ids and message-type bytes,
 * and enum values to and from their text. Short-header records decoded from text are widened with
 * ShortToLongHeader, and INSCONFIG's counted offset records are checked against the declared body
 * length.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "codec/ins_logs.h"
#include "golden_header.h"
#include "support/profile_fixture.h"
#include "support/text_log_builder.h"

namespace
{
// Golden INSPVAX line (header as the golden lines of position_logs_test.cpp);
// CRC checked in python3: zlib.crc32(text[1:star], 0xFFFFFFFF) ^ 0xFFFFFFFF.
const char kInspvax[] =
    "#INSPVAXA,COM1,0,25.0,FINESTEERING,2295,79218.000,00000000,0000,0;INS_SOLUTION_GOOD,INS_RTKFIXED,51.11643212345,"
    "-114.03822587654,1064.9521,-16.2713,0.0123,-0.0456,0.0789,1.123456789,-0.987654321,271.500000000,0.0101,0.0102,"
    "0.0203,0.0011,0.0012,0.0013,0.0214,0.0215,0.0516,1f000a,0*34e498f0\r\n";

// The CRC trailer behind the first "*" is right and ends the line.
bool CrcMatches(const std::string& sLine) { return sLine == WithTextCrc(sLine.substr(0, sLine.find('*'))); }

using InsLogs = ProfileTest;

// Decoding gives a record of the 28-byte long header followed by the 126-byte INSPVAX body, so the
// body starts at offset 28.
TEST_P(InsLogs, GoldenInspvax)
{
    uint8_t Out[256];
    int32_t n = 0;
    // sizeof minus one drops the array's NUL, so the length covers the text through CR LF.
    ASSERT_EQ(DecodeInspvaxText(kInspvax, sizeof(kInspvax) - 1, Out, &n), 1);
    ASSERT_EQ(n, 28 + 126);
    InspvaxBody b;
    // memcpy rather than a cast, because the body inside the byte buffer need not be aligned for
    // InspvaxBody.
    std::memcpy(&b, Out + 28, sizeof(b));
    // INS_SOLUTION_GOOD reads back as 3 (see Vocabulary), and the INS_RTKFIXED text must decode to
    // position type 56.
    EXPECT_EQ(b.InsStatus, 3u);
    EXPECT_EQ(b.PosType, 56u);
    // 271.5 is exact in binary, so exact equality holds.
    EXPECT_EQ(double{b.Azimuth}, 271.5);
    // The text field 1f000a is read as hexadecimal.
    EXPECT_EQ(b.ExtSolStatus, 0x1F000Au);
    const BinaryLogHeader h = GoldenLogHeader(MSG_ID_INSPVAX, 126, LOG_FORM_ASCII);
    char Text[1024];
    // With the golden header the formatter must rebuild the whole line, CRC trailer included.
    ASSERT_EQ(FormatInspvax(&h, &b, Text, sizeof(Text), &n), 1);
    EXPECT_EQ(std::string(Text, static_cast<size_t>(n)), kInspvax);
    // The abbreviated line keeps the receiver's comma in front of the roll deviation.
    const BinaryLogHeader a = GoldenLogHeader(MSG_ID_INSPVAX, 126, AbbrevFormMarker());
    ASSERT_EQ(FormatInspvax(&a, &b, Text, sizeof(Text), &n), 1);
    // Only the tail is pinned, where the comma and the spaces meet.
    EXPECT_NE(std::string(Text, static_cast<size_t>(n)).find(" 0.0013,0.0214 0.0215 0.0516 1f000a 0\r\n"),
              std::string::npos);
}

// A name may end in A for ASCII (0x20), B for binary (0x00) or no letter (the abbreviated marker),
// and an S before that letter ORs in the short-header flag; case does not matter, as "inspvaxb"
// shows. 0xFFFF means the profile knows no such log.
TEST_P(InsLogs, ImuLogNames)
{
    const uint8_t A = AbbrevFormMarker(), S = ShortHeaderFlag();
    const struct
    {
        const char* pszName;
        uint16_t nConverter, nMonitor;
        uint8_t uType;
    } kCases[] = {
        {"INSPVASA", 2440, 2440, static_cast<uint8_t>(0x20 | S)},
        {"INSPVAA", 2440, 2440, 0x20},
        {"INSPVA", 2440, 2440, A},
        {"INSPVAX", 2442, 2442, A},
        {"inspvaxb", 2442, 2442, 0x00},
        {"RAWIMUSXB", 2402, 2402, S},
        {"RAWIMUS", 2400, 2400, static_cast<uint8_t>(A | S)},
        {"CORRIMUDATASA", 2404, 0xFFFF, static_cast<uint8_t>(0x20 | S)},
        {"TIMEDWHEELDATA", 2407, 2405, A},
        {"INSPVAC", 0xFFFF, 0xFFFF, 0},
        {"INSSTATUSA", 2471, 0xFFFF, 0x20},
    };
    for (const auto& c : kCases)
    {
        // uType is only compared when a log was found, so this preset is never checked for the
        // 0xFFFF cases.
        uint8_t uType = 0xEE;
        const uint16_t nId = ImuLogNameToId(c.pszName, static_cast<uint32_t>(std::strlen(c.pszName)), &uType);
        // Ids differ between profiles, as TIMEDWHEELDATA shows: 2405 in the monitor, 2407 in the
        // converter.
        EXPECT_EQ(nId, Monitor() ? c.nMonitor : c.nConverter) << c.pszName;
        if (nId != 0xFFFF)
        {
            EXPECT_EQ(uType, c.uType) << c.pszName;
        }
    }
    // A zero length matches no name, even though the pointer holds a known one.
    EXPECT_EQ(ImuLogNameToId("INSPVA", 0), 0xFFFF);
    // The same id names different logs in the two profiles.
    EXPECT_STREQ(ImuLogName(2405), Monitor() ? "TIMEDWHEELDATA" : "CORRIMUDATAS");
    // 7002 is INSCONFIG, whose nine letters give 9 in the converter; the monitor has no name for
    // it.
    EXPECT_EQ(ImuLogNameLength(7002), Monitor() ? 0u : 9u);
    EXPECT_EQ(ImuLogName(1), nullptr);
}

TEST_P(InsLogs, ShortHeaderForms)
{
    // The fields are week, seconds, roll, pitch, azimuth and INS status, in that order.
    const InsAttBody b{2295, 79218.125, 1.5, -2.5, 359.25, 5}; // INS status 5 has no name
    const uint8_t S = ShortHeaderFlag();
    char Out[512];
    int32_t n = 0;

    BinaryLogHeader h = GoldenLogHeader(MSG_ID_INSATT, 40, static_cast<uint8_t>(LOG_FORM_ASCII | S));
    ASSERT_EQ(FormatInsAtt(&h, &b, Out, sizeof(Out), &n), 1);
    std::string s(Out, static_cast<size_t>(n));
    // The header seconds come from the header's milliseconds (79218.000), not from the body's
    // 79218.125.
    EXPECT_EQ(s.substr(0, 42), "%INSATTSA,2295,79218.000;2295,79218.125000");
    // Status 5 writes nothing, so the azimuth's trailing comma runs straight into the "*".
    EXPECT_NE(s.find(",359.250000000,*"), std::string::npos) << s;
    EXPECT_TRUE(CrcMatches(s)) << s;

    // The abbreviated short form puts the header on its own line and starts the body line with "<"
    // and a tab.
    h.MessageType = static_cast<uint8_t>(AbbrevFormMarker() | S);
    ASSERT_EQ(FormatInsAtt(&h, &b, Out, sizeof(Out), &n), 1);
    EXPECT_EQ(std::string(Out, static_cast<size_t>(n)),
              "<INSATTS 2295 79218.000000\r\n<\t2295 79218.125000000 1.500000000 -2.500000000 359.250000000 \r\n");

    // The other program's short-header flag means nothing here: the long header.
    h.MessageType = static_cast<uint8_t>(LOG_FORM_ASCII | (Monitor() ? 0x10 : 0x01));
    ASSERT_EQ(FormatInsAtt(&h, &b, Out, sizeof(Out), &n), 1);
    // Without the flag of this profile the long header is written, so only the first eight
    // characters are checked.
    EXPECT_EQ(std::string(Out, 8), "#INSATTA");

    // The first byte prints as two hex digits, the 0xBEEF status as eight lowercase hex digits,
    // and the six counts as signed decimals.
    const RawImuXBody x{0xAB, 32, 2295, 79218.005, 0xBEEF, {1, -2, 3, -4, 5, -6}};
    h = GoldenLogHeader(MSG_ID_RAWIMUX, 40, static_cast<uint8_t>(LOG_FORM_ASCII | S));
    ASSERT_EQ(FormatRawImuX(&h, &x, Out, sizeof(Out), &n), 1);
    s.assign(Out, static_cast<size_t>(n));
    EXPECT_EQ(s.substr(0, 26), "%RAWIMUSXA,2295,79218.000;");
    EXPECT_NE(s.find(";AB,32,2295,79218.005000000,0000beef,1,-2,3,-4,5,-6*"), std::string::npos) << s;
    EXPECT_TRUE(CrcMatches(s));
    h.MessageType = static_cast<uint8_t>(AbbrevFormMarker() | S);
    ASSERT_EQ(FormatRawImuX(&h, &x, Out, sizeof(Out), &n), 1);
    EXPECT_EQ(std::string(Out, 29), "<RAWIMUSX 2295 79218.000000\r\n");
}

// 79218.250 becomes 79218250 ms, and 4294967291 read into the signed tick count gives -5 (2^32 -
// 5).
TEST_P(InsLogs, TimedWheelDataDecodesToAShortRecord)
{
    const std::string s = WithTextCrc("%TIMEDWHEELDATAA,2295,79218.250;1024,65535,12.500,77,4294967295,4294967291");
    uint8_t Out[64];
    int32_t n = 0;
    ASSERT_EQ(DecodeTimedWheelDataText(s.data(), static_cast<int32_t>(s.size()), Out, &n), 1);
    // 12 bytes of short header plus the 20-byte body.
    ASSERT_EQ(n, 32);
    ShortBinaryLogHeader h;
    TimedWheelBody b;
    std::memcpy(&h, Out, 12);
    std::memcpy(&b, Out + 12, 20);
    EXPECT_EQ(h.MessageId, MSG_ID_TIMEDWHEELDATA);
    EXPECT_EQ(h.MessageLength, 20);
    EXPECT_EQ(h.Milliseconds, 79218250u);
    EXPECT_EQ(b.TicksPerRev, 1024);
    EXPECT_EQ(b.WheelVel, 65535);
    EXPECT_EQ(b.CumulativeTicks, -5);

    // Fields the short header lacks, such as the sequence preset to 77, keep what the long header
    // held before the call.
    BinaryLogHeader Long{};
    Long.Sequence = 77;
    ShortToLongHeader(&h, &Long);
    EXPECT_EQ(Long.Sync[2], 0x13);
    // The widened header reports the 28-byte long-header length, while the message length and week
    // carry over.
    EXPECT_EQ(Long.HeaderLength, 28);
    EXPECT_EQ(Long.MessageLength, 20);
    EXPECT_EQ(Long.Week, 2295);
    EXPECT_EQ(Long.Sequence, 77);
}

// With every other field zero, status 0 prints as INS_INACTIVE and the last word as eight hex
// digits.
TEST_P(InsLogs, InsStatusWritesItsLastWordInHex)
{
    InsStatusBody b{};
    b.Words[2] = 0x10;
    const BinaryLogHeader h = GoldenLogHeader(MSG_ID_INSSTATUS, 204, LOG_FORM_ASCII);
    char Out[1024];
    int32_t n = 0;
    ASSERT_EQ(FormatInsStatus(&h, &b, Out, sizeof(Out), &n), 1);
    const std::string s(Out, static_cast<size_t>(n));
    EXPECT_NE(s.find(";INS_INACTIVE,0,0.000000,"), std::string::npos);
    EXPECT_NE(s.find(",0.000,0,0,00000010*"), std::string::npos) << s;
    uint8_t Rec[256];
    // n is read as the input length before the decoder overwrites it with the record length.
    ASSERT_EQ(DecodeInsStatusText(s.data(), n, Rec, &n), 1);
    InsStatusBody Back;
    std::memcpy(&Back, Rec + 28, sizeof(Back));
    EXPECT_EQ(Back.Words[2], 0x10u);
}

// INSCONFIG: one translation and one rotation behind the fixed part.
#pragma pack(push, 1)
struct InsConfigLog
{
    // Packed, so the fixed part is 63 bytes and each offset record is 36 bytes, matching the
    // layout the formatter walks.
    InsConfigBody Fixed;
    InsOffsetRecord Translation;
    uint32_t RotationCount;
    InsOffsetRecord Rotation;
};
#pragma pack(pop)
// 63 + 36 + 4 + 36 = 139 bytes, used below as the declared message length.
static_assert(sizeof(InsConfigLog) == 63 + 36 + 4 + 36, "INSCONFIG with one offset each");

TEST_P(InsLogs, InsConfig)
{
    InsConfigLog c{};
    // From the expected text: IMU type 32 prints as STIM300, profile 33 as LAND_PLUS, alignment
    // mode 4 as DUALANT, and the hex word as 000000AB.
    c.Fixed.ImuType = 32;
    c.Fixed.InsProfile = 33;
    c.Fixed.HexWord1 = 0xAB;
    c.Fixed.AlignmentMode = 4;
    c.Fixed.Unprinted[0] = 7; // whatever these hold, "ROVER" and "FALSE" are written
    c.Fixed.TranslationCount = 1;
    // Offset type 1 prints as ANT1, frame 0 as IMUBODY, source 3 as CALIBRATED, and each offset
    // with four decimals.
    c.Translation = {1, 0, 0.1f, 0.2f, 0.3f, 0.01f, 0.02f, 0.03f, 3};
    c.RotationCount = 1;
    // Offset type 8 prints as ALIGN, frame 1 as VEHICLE, and source 12 as UNKNOWN.
    c.Rotation = {8, 1, 0, 0, 90.0f, 1, 1, 1, 12};
    // The declared length of 139 is what the record counts are checked against.
    BinaryLogHeader h = GoldenLogHeader(7002, sizeof(c), LOG_FORM_ASCII);
    char Out[1024];
    int32_t n = 0;
    ASSERT_EQ(FormatInsConfig(&h, &c, Out, sizeof(Out), &n), 1);
    const std::string s(Out, static_cast<size_t>(n));
    EXPECT_NE(s.find(";STIM300,0,0,0,LAND_PLUS,000000AB,DUALANT,ROVER,FALSE,00000000,0,0,0,0,0,0,0,0,0,1,ANT1,IMUBODY,"
                     "0.1000,0.2000,0.3000,0.0100,0.0200,0.0300,CALIBRATED,1,ALIGN,VEHICLE,0.0000,0.0000,90.0000,"
                     "1.0000,1.0000,1.0000,UNKNOWN*"),
              std::string::npos)
        << s;
    EXPECT_TRUE(CrcMatches(s));

    h.MessageType = AbbrevFormMarker();
    ASSERT_EQ(FormatInsConfig(&h, &c, Out, sizeof(Out), &n), 1);
    const std::string a(Out, static_cast<size_t>(n));
    EXPECT_NE(a.find("\r\n<\tSTIM300 0 0 0 LAND_PLUS 000000AB DUALANT ROVER FALSE "), std::string::npos) << a;
    EXPECT_EQ(a.substr(a.size() - 16), "1.0000 UNKNOWN\r\n") << a;

    // Counts that reach past the declared body are refused, not read.
    c.RotationCount = 2;
    // A second rotation would need 139 + 36 bytes, more than the 139 declared.
    EXPECT_EQ(FormatInsConfig(&h, &c, Out, sizeof(Out), &n), 0);
    c.RotationCount = 1;
    // Times 36, this count does not fit in 32 bits, yet it must still be refused.
    c.Fixed.TranslationCount = 0x7FFFFFFF;
    EXPECT_EQ(FormatInsConfig(&h, &c, Out, sizeof(Out), &n), 0);
}

TEST_P(InsLogs, Vocabulary)
{
    EXPECT_STREQ(InsStatusName(3), "INS_SOLUTION_GOOD");
    EXPECT_EQ(InsStatusName(5), nullptr);
    EXPECT_EQ(InsStatusFromName("WAITING_AZIMUTH"), 10u);
    EXPECT_EQ(InsStatusFromName(""), 0xFFFFFFFFu); // not INS_INACTIVE
    // The comparison ignores case and uses the given length.
    EXPECT_EQ(InsProfileFromName("land_plus", 9), 33u);
    EXPECT_EQ(InsProfileFromName("RESERVED", 8), 4u);
    // The whole given length must match, so a known name with an extra letter is not found.
    EXPECT_EQ(InsProfileFromName("LAND_PLUSX", 10), 0xFFFFFFFFu);
    EXPECT_STREQ(LogImuTypeName(999), "UNKNOWN");
    EXPECT_STREQ(LogImuTypeName(114), "AI_OPEN400");
    // 5 for the AI IMU family alone, 50 for every other type, known or not.
    const std::pair<uint32_t, uint32_t> families[] = {{0, 50},   {102, 50}, {109, 50}, {110, 5},
                                                      {112, 5},  {114, 5},  {115, 50}, {0xFFFFFFFF, 50}};
    for (const auto& f : families)
        EXPECT_EQ(ImuTypeFamilyValue(f.first), f.second) << f.first;
    // Offset type 0 has an empty name rather than a null pointer.
    EXPECT_STREQ(OffsetTypeName(0), "");
    EXPECT_STREQ(OffsetTypeName(15), "AUTO");
    EXPECT_STREQ(OffsetSourceName(10), "UNKNOWN");
    EXPECT_STREQ(AlignmentModeName(4), "DUALANT");
    EXPECT_EQ(FrameName(3), nullptr);
}

// Runs each TEST_P above once for each profile.
ZV_BOTH_PROFILES(InsLogs);
}
