// Text logs whose headers write the receiver status and the reserved field
// in other lengths than the receiver's own "%08x" and "%04x", as other
// programs and older firmware do: through a fake receiver's port, the receive
// road and the store, each field is read on its own text (hexadecimal when
// shorter than 9 characters, else decimal) and the log's body is kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "codec/crc.h"
#include "codec/position_logs.h"
#include "view_road.h"

namespace
{
// A text BESTPOS log of the record with its receiver status and reserved
// field written as the texts given, and its CRC made anew.
std::string BestposText(const loggen::Bytes& Record, const std::string& Status, const std::string& Reserved)
{
    const std::string sLog = loggen::PositionText(3, Record); // "#BESTPOSA,...;...*crc\r\n"
    const size_t nSemicolon = sLog.find(';'), nStar = sLog.rfind('*');
    std::string sHeader = sLog.substr(0, nSemicolon);
    // The fields: name, port, sequence, idle, time status, week, seconds, receiver status, reserved, version.
    size_t nStatus = 0;
    for (int i = 0; i < 7; ++i)
        nStatus = sHeader.find(',', nStatus) + 1;
    const size_t nReserved = sHeader.find(',', nStatus) + 1;
    const size_t nVersion = sHeader.find(',', nReserved) + 1;
    sHeader = sHeader.substr(0, nStatus) + Status + "," + Reserved + "," + sHeader.substr(nVersion);
    const std::string sText = sHeader + sLog.substr(nSemicolon, nStar - nSemicolon);
    char szCrc[16];
    std::snprintf(szCrc, sizeof szCrc, "*%08x\r\n", Crc32Compute(sText.data() + 1, int32_t(sText.size() - 1)));
    return sText + szCrc;
}
} // namespace

TEST(TextHeaderRoad, ReceiverStatusAndReservedFieldAreEachReadOnTheirOwnText)
{
    ViewRoad road;
    ASSERT_TRUE(road.Open());
    struct CASE_T
    {
        const char* Status;
        const char* Reserved;
        uint32_t ReceiverStatus;
        uint16_t ReservedValue;
    };
    const CASE_T cases[] = {
        {"00000040", "b1f6", 0x40, 0xB1F6},        // as the receiver writes them
        {"100663296", "b1f6", 0x06000000, 0xB1F6}, // a decimal status beside a hexadecimal reserved field
        {"4026531840", "0010", 0xF0000000, 0x10},  // the short field stays hexadecimal
        {"0000004a", "000045558", 0x4A, 45558},    // and the reverse
        {"40", "3", 0x40, 3},                      // shortened by a program that drops leading zeros
    };
    const int nSlot = CatalogueIndexOf(MSG_ID_BESTPOS);
    ASSERT_GE(nSlot, 0);
    uint32_t nMs = 79218000;
    for (const CASE_T& c : cases)
    {
        SCOPED_TRACE(std::string(c.Status) + "," + c.Reserved);
        nMs += 1000;
        const double dLat = 30.5283 + nMs * 1e-9;
        const loggen::Bytes record =
            loggen::Record(MSG_ID_BESTPOS, 2295, nMs, loggen::Position(dLat, 114.3558, 23.75, -12.5f));
        const uint32_t nBefore = road.Store()->BodyUpdates(MSG_ID_BESTPOS);
        ASSERT_TRUE(road.SendUntil(BestposText(record, c.Status, c.Reserved),
                                   [&] { return road.Store()->BodyUpdates(MSG_ID_BESTPOS) > nBefore; }));
        const BinaryLogHeader& h = road.Store()->Headers[nSlot];
        EXPECT_EQ(h.Milliseconds, nMs);
        EXPECT_EQ(h.ReceiverStatus, c.ReceiverStatus);
        EXPECT_EQ(h.Reserved, c.ReservedValue);
        const PositionBody* pBody = road.Store()->Body<PositionBody>(MSG_ID_BESTPOS);
        ASSERT_NE(pBody, nullptr);
        EXPECT_NEAR(pBody->Latitude, dLat, 1e-9);
    }
}
