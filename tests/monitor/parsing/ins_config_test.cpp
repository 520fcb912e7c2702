/*
 * Tests the INS configuration text parser and the name tables behind it. The tables map receiver
 * words to numeric codes in both directions. FieldOffset finds a field by counting commas inside a
 * given length. ParseInsConfig fills an INS_CONFIG_T from a comma-separated body made of head
 * fields, a counted list of translation entries and a counted list of rotation entries, and
 * returns the number of fields it read. Body builds such bodies from fixed strings. A failed parse
 * must report the body incomplete and leave the record byte for byte as it was. The last test
 * parses what the codec's own formatter writes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "codec/ins_logs.h"
#include "monitor/parsing/ins_config.h"
#include "support/profile_fixture.h"

namespace
{
// Nineteen head fields: the IMU word, three numbers, profile, hex update mask, align mode, two
// relative-output words, hex status word, two seed fields and seven flag fields.
const char* kHead = "ADIS16488,5,20,300,LAND_BASIC,0000001F,STATIC,ROVER,FALSE,00000003,1,2,3,4,5,6,7,8,9,";
const char* kAnt1 = "ANT1,IMUBODY,0.1000,0.2000,0.3000,0.0100,0.0200,0.0300,FROM_NVM";
const char* kAnt2 = "ANT2,VEHICLE,1.0000,2.0000,3.0000,0.0500,0.0500,0.0500,CALIBRATED";
// Blanks follow each comma here, and the parse still succeeds, so leading spaces in a field are
// accepted.
const char* kRbv = "RBV, IMUBODY, 0.0000, 0.0000, 90.0000, 1.0000, 1.0000, 1.0000, FROM_COMMAND";

// The translation count is the 20th field; each entry adds nine fields, alternating kAnt1 and
// kAnt2. The body ends with "*" and eight CRC characters.
std::string Body(int nTranslations, const std::string& sRotations = std::string("1,") + kRbv)
{
    std::string s = std::string(kHead) + std::to_string(nTranslations);
    for (int i = 0; i < nTranslations; ++i)
        s += std::string(",") + (i % 2 ? kAnt2 : kAnt1);
    return s + "," + sRotations + "*1a2b3c4d";
}

int Parse(const std::string& s, INS_CONFIG_T* p, bool* pComplete)
{
    // The length is passed explicitly, so the parser is bounded by the string's size rather than
    // by its terminator.
    return ParseInsConfig(s.data(), static_cast<int32_t>(s.size()), p, pComplete);
}
} // namespace

TEST(InsVocabulary, NamesBothWays)
{
    // The short name resolves to the same code as the full name that ImuTypeName returns, so both
    // spellings are accepted.
    EXPECT_EQ(ImuTypeFromName("MICROIMU"), 52u);
    EXPECT_STREQ(ImuTypeName(52), "LITEF_MICROIMU");
    EXPECT_EQ(ImuTypeFromName("LITEF_MICROIMU"), 52u);
    // The "T_" prefix is accepted on input, but the name read back omits it.
    EXPECT_EQ(ImuTypeFromName("T_BMX055"), 258u);
    EXPECT_STREQ(ImuTypeName(258), "BMX055");
    // An unknown IMU word reads as 0, while the offset and state lookups below return
    // INS_NAME_UNKNOWN; the two kinds of table differ here.
    EXPECT_EQ(ImuTypeFromName("NOPE"), 0u);
    EXPECT_STREQ(ImuTypeName(518), "AI_OPEN500");
    // Codes without a table entry give a null name rather than an empty string.
    EXPECT_EQ(ImuTypeName(2), nullptr);
    EXPECT_EQ(InsOffsetSourceName(8), nullptr);
    EXPECT_EQ(InsOffsetSourceFromName("DUALANT"), 13u);
    // With a length of 3 the trailing comma falls outside the word, so "ODO" is matched.
    EXPECT_EQ(InsOffsetSourceFromName("ODO,", 3), 14u);
    EXPECT_STREQ(InsProfileName(33), "LAND_PLUS");
    EXPECT_EQ(InsProfileName(4), nullptr);
    EXPECT_STREQ(InsAlignModeName(5), "EX_HEADING");
    EXPECT_STREQ(InsSwitchName(2), "CLEAR");
    EXPECT_STREQ(InsFrameName(2), "GNSS");
    // Lower case is accepted.
    EXPECT_EQ(InsCalibrationStateFromName("high_rotation"), 9u);
    EXPECT_EQ(InsCalibrationStateFromName("CALIBRATE"), INS_NAME_UNKNOWN);
}

TEST(InsVocabulary, FieldOffset)
{
    uint32_t o = 99;
    // Fields are counted from zero, so field 2 of "a,b,c" starts after the second comma, at offset
    // 4, and the call returns 1.
    EXPECT_EQ(FieldOffset(2, "a,b,c", 5, &o), 1);
    EXPECT_EQ(o, 4u);
    // A field that does not exist returns 0 and leaves the output offset at its previous value.
    EXPECT_EQ(FieldOffset(5, "a,b", 3, &o), 0);
    EXPECT_EQ(o, 4u);
    // The length bounds the search even when the text goes on.
    EXPECT_EQ(FieldOffset(2, "a,b,c", 3, &o), 0);
}

TEST(InsConfigParser, ReadsHeadTranslationsAndRotations)
{
    INS_CONFIG_T c{};
    bool bComplete = false;
    const int n = Parse(Body(2), &c, &bComplete);
    EXPECT_TRUE(bComplete);
    // Fields read: 20 head fields including the count, plus 9 for each of two translations, plus 1
    // rotation count, plus 9 for the rotation, giving 48.
    EXPECT_EQ(n, 20 + 2 * 9 + 1 + 9);
    EXPECT_EQ(c.ImuType, 31u);
    EXPECT_EQ(c.Byte2, 5);
    EXPECT_EQ(c.AlignVelocity, 20);
    EXPECT_EQ(c.Word4, 300);
    EXPECT_EQ(c.Profile, 1u);
    EXPECT_EQ(c.EnabledUpdates, 0x1Fu);
    EXPECT_EQ(c.AlignMode, 2u);
    EXPECT_EQ(c.RelativeDirection, 0u);
    EXPECT_EQ(c.RelativeFlag, 0u);
    EXPECT_EQ(c.StatusWord, 3u);
    EXPECT_EQ(c.SeedMode, 1u);
    EXPECT_EQ(c.SeedValidation, 2u);
    // Each of the seven flag fields keeps one character; here they are "3" through "9", the fields
    // after the seed mode and seed validation.
    EXPECT_EQ(std::string(c.Flags, 7), "3456789");
    ASSERT_EQ(c.TranslationCount, 2u);
    EXPECT_EQ(c.Translations[0].Source, 1u);
    EXPECT_FLOAT_EQ(c.Translations[0].Value[2], 0.3f);
    EXPECT_EQ(c.Translations[0].CalibrationState, 1u);
    EXPECT_EQ(c.Translations[1].Frame, 1u);
    EXPECT_FLOAT_EQ(c.Translations[1].StdDev[0], 0.05f);
    ASSERT_EQ(c.RotationCount, 1u);
    EXPECT_EQ(c.Rotations[0].Source, 11u);
    EXPECT_FLOAT_EQ(c.Rotations[0].Value[2], 90.0f);
    // The last entry ends at "*", not at the CRC behind it.
    EXPECT_EQ(c.Rotations[0].CalibrationState, 4u);
}

TEST(InsConfigParser, CountsAreBoundedAndChecked)
{
    // More entries than the record holds: all are read, the first ones kept,
    // and the rotations behind them are still found.
    INS_CONFIG_T c{};
    bool bComplete = false;
    // 40 translations exceed INS_CONFIG_MAX_OFFSETS, so the parser must still skip the extra
    // entries to reach the rotation count.
    Parse(Body(40), &c, &bComplete);
    EXPECT_TRUE(bComplete);
    // The count is capped at INS_CONFIG_MAX_OFFSETS, and the entries kept are the first ones.
    EXPECT_EQ(c.TranslationCount, INS_CONFIG_MAX_OFFSETS);
    EXPECT_EQ(c.RotationCount, 1u);
    EXPECT_EQ(c.Rotations[0].Source, 11u);

    // A count the text does not hold, or fields that do not read, leave the
    // previous record as it was.
    const INS_CONFIG_T before = c;
    struct Bad
    {
        const char* Name;
        std::string Text;
    } bad[] = {
        {"count_beyond_text", std::string(kHead) + "1000," + kAnt1 + ",0*00000000"},
        {"bad_float", Body(1, std::string("1,RBV,IMUBODY,0.0,abc,0,0,0,0,FROM_NVM"))},
        // Beyond any lever arm or angle, and beyond what a float holds.
        {"float_out_of_range", Body(1, std::string("1,RBV,IMUBODY,0.0,1e300,0,0,0,0,FROM_NVM"))},
        {"infinite_float", Body(1, std::string("1,RBV,IMUBODY,inf,0,0,0,0,0,FROM_NVM"))},
        {"not_a_number", Body(1, std::string("1,RBV,IMUBODY,0,0,0,nan,0,0,FROM_NVM"))},
        {"empty_word", Body(1, std::string("1,RBV,,0,0,0,0,0,0,FROM_NVM"))},
        {"word_beyond_any_receivers", Body(1, "1,RBV,IMUBODY,0,0,0,0,0,0," + std::string(61, 'X'))},
        {"rotation_count_missing", std::string(kHead) + "1," + kAnt1 + "*00000000"},
        {"trailing_field", Body(1, std::string("1,") + kRbv + ",x")},
        {"huge_count", std::string(kHead) + "4294967296,0*00000000"},
        {"empty", ""},
    };
    for (const Bad& b : bad)
    {
        // Set to true first, so that each failing case must clear it.
        bComplete = true;
        Parse(b.Text, &c, &bComplete);
        EXPECT_FALSE(bComplete) << b.Name;
        EXPECT_EQ(std::memcmp(&c, &before, sizeof c), 0) << b.Name;
    }
}

TEST(InsConfigParser, WordsOutsideTheTablesReadAsZero)
{
    // A newer receiver's words (the offset types ALIGN and AUTO, a frame or
    // state of its own) leave the rest of the body read.
    struct Case
    {
        const char* Name;
        std::string Rotation;
        uint32_t Source, Frame, State;
    } cases[] = {
        {"align", "ALIGN,IMUBODY,0,0,90,1,1,1,FROM_COMMAND", 0, 0, 4},
        {"auto", "AUTO,VEHICLE,0,0,90,1,1,1,CALIBRATING", 0, 1, 2},
        {"frame_and_state", "RBV,BODY,0,0,90,1,1,1,SETTLING", 11, 0, 0},
        {"longest_word", "RBV,IMUBODY,0,0,90,1,1,1," + std::string(60, 'X'), 11, 0, 0},
    };
    for (const Case& c : cases)
    {
        INS_CONFIG_T r{};
        bool bComplete = false;
        // The same 39 fields as a normal body (20 + 9 + 1 + 9), so an unknown word consumes
        // exactly one field.
        EXPECT_EQ(Parse(Body(1, "1," + c.Rotation), &r, &bComplete), 20 + 9 + 1 + 9) << c.Name;
        EXPECT_TRUE(bComplete) << c.Name;
        ASSERT_EQ(r.RotationCount, 1u) << c.Name;
        EXPECT_EQ(r.Rotations[0].Source, c.Source) << c.Name;
        EXPECT_EQ(r.Rotations[0].Frame, c.Frame) << c.Name;
        EXPECT_EQ(r.Rotations[0].CalibrationState, c.State) << c.Name;
        EXPECT_FLOAT_EQ(r.Rotations[0].Value[2], 90.0f) << c.Name;
        EXPECT_EQ(r.Translations[0].Source, 1u) << c.Name;
    }
}

TEST(InsConfigParser, FieldsAreSplitAtCommasNotByWidth)
{
    // Wider single-character fields and a third relative-output word do not
    // shift the fields behind them.
    INS_CONFIG_T c{};
    bool bComplete = false;
    // The head has 20 fields here, one more than kHead because of LOCALLEVEL. The flag fields "10"
    // to "16" each keep their first character, "1". No "*" and CRC follow the rotation count, yet
    // the body is still complete.
    const std::string s = "ADIS16488,5,20,300,LAND_BASIC,1F,STATIC,MASTER,LOCALLEVEL,TRUE,A,7,0,"
                          "10,11,12,13,14,15,16,1," +
                          std::string(kAnt1) + ",0";
    Parse(s, &c, &bComplete);
    EXPECT_TRUE(bComplete);
    EXPECT_EQ(c.RelativeDirection, 1u);
    EXPECT_EQ(c.RelativeFrame, 1u);
    EXPECT_EQ(c.RelativeFlag, 1u);
    EXPECT_EQ(c.StatusWord, 0xAu);
    // Seed field "7" reads as 0.
    EXPECT_EQ(c.SeedMode, 0u); // only 0, 1 and 2 are seed modes
    EXPECT_EQ(std::string(c.Flags, 7), "1111111");
    EXPECT_EQ(c.TranslationCount, 1u);
    EXPECT_EQ(c.RotationCount, 0u);
}

TEST(InsConfigParser, ReadsWhatTheCodecWrites)
{
    ScopedProfile Profile(CODEC_PROFILE_MONITOR);
    // The binary body holds the fixed part, one translation record, a 4-byte rotation count and
    // one rotation record, each placed by memcpy at its offset.
    std::vector<uint8_t> body(sizeof(InsConfigBody) + sizeof(InsOffsetRecord) + 4 + sizeof(InsOffsetRecord));
    InsConfigBody f{};
    f.ImuType = 32;
    f.Byte1 = 3;
    f.Word = 7;
    f.InsProfile = 2;
    f.AlignmentMode = 3;
    f.HexWord2 = 0x12;
    f.TranslationCount = 1;
    std::memcpy(body.data(), &f, sizeof f);
    // The same record is written twice; only its offset type changes to 11 for the rotation.
    InsOffsetRecord r{1, 0, 0.5f, -1.25f, 2.0f, 0.01f, 0.02f, 0.03f, 3};
    std::memcpy(body.data() + sizeof f, &r, sizeof r);
    const uint32_t nRot = 1;
    std::memcpy(body.data() + sizeof f + sizeof r, &nRot, 4);
    r.OffsetType = 11;
    std::memcpy(body.data() + sizeof f + sizeof r + 4, &r, sizeof r);
    BinaryLogHeader h{};
    FillBinaryHeader(1945, 0x20, static_cast<uint16_t>(body.size()), 1, 0, &h);
    char text[1024];
    int32_t n = 0;
    ASSERT_EQ(FormatInsConfig(&h, body.data(), text, sizeof text, &n), 1);
    // The formatted line has a header before the first ";", and the parser receives only the text
    // after it, up to the n characters written.
    const char* pBody = std::strchr(text, ';') + 1;
    INS_CONFIG_T c{};
    bool bComplete = false;
    ParseInsConfig(pBody, static_cast<int32_t>(text + n - pBody), &c, &bComplete);
    EXPECT_TRUE(bComplete) << text;
    EXPECT_EQ(c.ImuType, 32u);
    // The codec's Byte1 appears in the parsed record as Byte2.
    EXPECT_EQ(c.Byte2, 3);
    EXPECT_EQ(c.Word4, 7);
    EXPECT_EQ(c.Profile, 2u);
    EXPECT_EQ(c.AlignMode, 3u);
    EXPECT_EQ(c.StatusWord, 0x12u);
    ASSERT_EQ(c.TranslationCount, 1u);
    EXPECT_FLOAT_EQ(c.Translations[0].Value[1], -1.25f);
    EXPECT_EQ(c.Translations[0].CalibrationState, 3u);
    ASSERT_EQ(c.RotationCount, 1u);
    EXPECT_EQ(c.Rotations[0].Source, 11u);
}
