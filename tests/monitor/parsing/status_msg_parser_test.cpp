/*
 * Drives QStatusMsgParser the way a receiver link would. SendStatusQuery takes a bit mask, returns
 * the command text for the receiver and marks those bits pending. ParseStatusMsg is then fed raw
 * reply bytes split in any way, and it returns the mask still pending. Each reply that completes
 * emits SignalParseStatusMsgFinished with its bit and fills the parser's result members; if a
 * field could not be read, the bit is also set in FailedMask. A query still unanswered once the
 * timeout has run emits SignalStatusQueryTimeout instead. The tests also check that reply text is
 * bounded in bytes, that work stays linear in the input, that stale or unasked replies are
 * dropped, and that tracking-quality output keeps updating after its query finished.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include <QString>
#include <string>
#include <vector>

#include "monitor/parsing/status_msg_parser.h"
#include "support/frame_builders.h"
#include "support/text_log_builder.h"

namespace
{
// A parser with a hand-driven clock that records what it reports.
struct Fixture
{
    // Each test builds its own parser, since pending bits, failed bits and results carry over from
    // one call to the next.
    QStatusMsgParser p;
    // The parser reads time only through SetClock, so tests set this by hand and OnCheckTimeouts
    // sees exact moments, such as 3000 after a query sent at 0.
    qint64 nNow = 0;
    // Masks carried by the two signals, in the order they were emitted; no second thread is
    // involved, so the connections are direct and the vectors are filled before Parse or
    // OnCheckTimeouts returns.
    std::vector<uint> Finished, TimedOut;
    Fixture()
    {
        p.SetClock([this] { return nNow; });
        QObject::connect(&p, &QStatusMsgParser::SignalParseStatusMsgFinished,
                         [this](uint m) { Finished.push_back(m); });
        QObject::connect(&p, &QStatusMsgParser::SignalStatusQueryTimeout, [this](uint m) { TimedOut.push_back(m); });
    }
    // Returns ParseStatusMsg's result, which is the mask still pending after these bytes: 0 once
    // nothing is left pending.
    uint Parse(const std::string& s) { return p.ParseStatusMsg(s.data(), static_cast<int>(s.size())); }
};

std::string TextLog(const std::string& sName, const std::string& sBody)
{
    // The parser checks the checksum that WithTextCrc appends, so flipping a character near the
    // end, as the timeout test does, makes the log no answer.
    return WithTextCrc("#" + sName + ",COM1,0,55.0,FINESTEERING,2295,79218.000,02000020,b1f6,16809;" + sBody);
}

const char* kInsBody = "ADIS16488,5,20,300,LAND_BASIC,0000001F,STATIC,ROVER,FALSE,00000003,1,2,3,4,5,6,7,8,9,1,"
                       "ANT1,IMUBODY,0.1,0.2,0.3,0.01,0.02,0.03,FROM_NVM,0";
} // namespace

// The returned text joins one CRLF-ended command per set bit, in the order shown for 0x3FFF; 0x80
// sends nothing yet stays pending, while 0x8 and 0x200 send nothing and are not kept pending.
TEST(StatusQuery, MasksProduceTheirCommands)
{
    const struct
    {
        uint Mask;
        const char* Text;
    } cases[] = {
        {0x3, "USERCONFIG\r\nVERSION\r\n"},
        {0x80, ""},
        {0, ""},
        {0x1040, "log tq 1\r\nlog insconfiga\r\n"},
        {0x3FFF, "USERCONFIG\r\nVERSION\r\nLOG LOGLISTA\r\nposfreq\r\nSET UPNPEN\r\nlog tq 1\r\nfreset\r\nreset\r\n"
                 "nvmdump show\r\nlog insconfiga\r\nhwinfo\r\n"},
    };
    for (const auto& c : cases)
    {
        // A fresh parser for each case, so bits left pending by one case do not show up in the
        // next case's PendingMask.
        QStatusMsgParser p;
        EXPECT_EQ(p.SendStatusQuery(c.Mask), QString::fromLatin1(c.Text)) << c.Mask;
        // Bits without a query (0x8, 0x200) are never pending.
        EXPECT_EQ(p.PendingMask(), c.Mask & 0x3DF7u) << c.Mask;
    }
    QStatusMsgParser p;
    // Only some bits are described. For 0x1021 only USERCONFIG is named, and after 0x8C0 the
    // earlier USERCONFIG line is still listed first, so the description follows all pending bits,
    // not just the last mask.
    p.SendStatusQuery(0x1021);
    EXPECT_EQ(p.MaskDescription(), QStringLiteral("USERCONFIG Enable\n"));
    p.SendStatusQuery(0x8C0);
    EXPECT_EQ(p.MaskDescription(),
              QStringLiteral("USERCONFIG Enable\nTQ Enable\nCONFIG_CHECK Enable\nNVMDUMP SHOW Enable\n"));
}

TEST(StatusQuery, RepliesSetTheirBits)
{
    const std::string sLogList = TextLog("LOGLISTA", "3,COM1,GPGGA,ONTIME,1.000000,0.000000,NOHOLD,COM2,BESTPOSA,"
                                                     "ONTIME,0.050000,0.000000,NOHOLD,COM1,RANGEB,ONCHANGED,0.000000");
    // Pairs one query bit with a receiver reply and a check of the members that reply should fill.
    struct Case
    {
        uint Mask;
        std::string Reply;
        std::function<void(const QStatusMsgParser&)> Check;
    };
    const Case cases[] = {
        {STATUS_MSG_VERSION,
         "junk\r\n<VERSION\r\nZV100-A1,R3.1.0,x,1A2B0001,ID:201801234B560042,SN:123,F:1F\r\n<VERSION OK\r\n",
         [](const QStatusMsgParser& p)
         {
             // The reply line splits on commas into seven fields; the "junk" line before the
             // "<VERSION" framing line is ignored.
             ASSERT_EQ(p.m_VersionList.size(), 7);
             EXPECT_EQ(p.m_VersionList[4], QStringLiteral("ID:201801234B560042"));
         }},
        {STATUS_MSG_USERCONFIG,
         "<USERCONFIG\r\nPPS ENABLE GPS POSITIVE 0.5 1000 0 0\r\n"
         "NETCONFIG STATIC 192.168.1.10 255.255.255.0 192.168.1.1 Cindrel\r\n"
         "LOCKOUT GPS 0X00000005\r\nLOCKOUT GLO 0x10\r\nLOCKOUT GAL 0\r\nLOCKOUT BDS 0X0\r\nLOCKOUT QZSS 0X1\r\n"
         "ECUTOFF USER GPS 5.0 GLO 10.0 GAL 15.0 BDS 20.0 SBAS 25.0 QZSS 30.0\r\n"
         "RTKECUTOFF USER GPS 1.0 GLO 2.0 GAL 3.0 BDS 4.0 SBAS 5.0 QZSS 6.0\r\n"
         "INSCOMMAND ENABLE\r\nSETINSROTATION AUTO 0 0 0\r\nSETINSTRANSLATION ANT1 0.1 0.2 0.3 0.01 0.01 0.01\r\n"
         "<USERCONFIG OK\r\n",
         [](const QStatusMsgParser& p)
         {
             const USER_CONFIG_T& u = p.m_ReceiverConfig.User;
             // Lines holds every line between the framing lines, twelve here, whatever each line
             // is then parsed into.
             EXPECT_EQ(u.Lines.size(), 12);
             ASSERT_TRUE(u.Pps.IsRead());
             EXPECT_EQ(u.Pps.Value.sSwitch, QStringLiteral("GPS"));
             ASSERT_TRUE(u.Network.IsRead());
             EXPECT_EQ(u.Network.Value.Ip, QStringList({"192", "168", "1", "10"}));
             EXPECT_EQ(u.Network.Value.Gateway.value(3), QStringLiteral("1"));
             EXPECT_EQ(u.Network.Value.sHostName, QStringLiteral("Cindrel"));
             const uint32_t masks[] = {5u, 0x10u, 0u, 0u, 0u, 1u};
             for (int i = 0; i < CONFIG_SYSTEM_COUNT; ++i)
             {
                 // The reply has LOCKOUT for every system except SBAS, which is index 4 in the
                 // ECUTOFF order GPS, GLO, GAL, BDS, SBAS, QZSS. Only that entry is READ_MISSING
                 // and its Value stays 0. Masks are read with either an 0X or an 0x prefix.
                 EXPECT_EQ(u.Lockout[i].eState, i == 4 ? READ_MISSING : READ_OK) << i;
                 EXPECT_EQ(u.Lockout[i].Value, masks[i]) << i;
                 // Cutoffs are kept as the text written: for i = 4 (SBAS) this expects "25.0".
                 EXPECT_EQ(u.Cutoff[i].Value, QString::number(5 * (i + 1)) + QStringLiteral(".0")) << i;
             }
             EXPECT_EQ(u.RtkCutoff[5].Value, QStringLiteral("6.0"));
             EXPECT_TRUE(u.InsEnabled.IsRead() && u.InsEnabled.Value);
             EXPECT_TRUE(u.InsRotation.IsRead() && u.InsRotation.Value.bAuto);
             EXPECT_EQ(u.LeverArm.Value.Values[5], QStringLiteral("0.01"));
             // The reply has no fix-position line, so that field is missing rather than
             // unreadable.
             EXPECT_EQ(u.FixPosition.eState, READ_MISSING);
         }},
        {STATUS_MSG_LOGLIST, sLogList,
         [](const QStatusMsgParser& p)
         {
             // The count says 3 but the third entry is cut short: only whole entries are read.
             const LOG_LIST_T& l = p.m_ReceiverConfig.LogList;
             ASSERT_EQ(l.Entries.size(), 3);
             EXPECT_EQ(l.Entries[0].sName + l.Entries[1].sName + l.Entries[2].sName,
                       QStringLiteral("GPGGABESTPOSARANGEB"));
             EXPECT_EQ(l.Entries[1].sPort, QStringLiteral("COM2"));
             EXPECT_EQ(l.sPort, QStringLiteral("COM1"));
             EXPECT_EQ(l.Entries[2].sTrigger, QStringLiteral("ONCHANGED"));
             EXPECT_DOUBLE_EQ(l.Entries[1].dPeriod, 0.05);
         }},
        {STATUS_MSG_POSFREQ, "<posfreq\r\nCur Pos Freq: 5.00 Hz\r\n<posfreq OK\r\n",
         [](const QStatusMsgParser& p) { EXPECT_DOUBLE_EQ(p.m_dPosFreq, 5.0); }},
        {STATUS_MSG_UPNP, "<SET UPNPEN\r\nUPNPEN ENABLE\r\n<SET OK\r\n",
         [](const QStatusMsgParser& p) {
             EXPECT_EQ(p.m_UpnpList, QStringList({"UPNPEN", "ENABLE"}));
         }},
        {STATUS_MSG_TQ, Nmea("TQH,0,44.0,6,2,3,40.5,5,0") + Nmea("TQR,0,51.0,9,0,c8,47.0,7,101"),
         [](const QStatusMsgParser& p)
         {
             // Each TQ sentence is read as groups of four fields (signal name, maximum C/N0, a
             // third field, an error). TQR fills m_TqMaster and TQH fills m_TqSlave, so TQH here
             // gives the maxima 44.0 and 40.5.
             EXPECT_EQ(p.m_TqMaster.SigNameList, QStringList({"0", "c8"}));
             EXPECT_EQ(p.m_TqMaster.ErrList, QList<int>({0, 101}));
             EXPECT_EQ(p.m_TqSlave.MaxCN0List, QList<double>({44.0, 40.5}));
         }},
        {STATUS_MSG_RESET, "booting\r\nHalvorne User command server\r\n",
         [](const QStatusMsgParser& p)
         {
             // The same banner answers both reset and freset; the flag that is set follows the
             // pending query, so the RESET case leaves m_bFresetSeen false.
             EXPECT_TRUE(p.m_bResetSeen);
             EXPECT_FALSE(p.m_bFresetSeen);
         }},
        {STATUS_MSG_FRESET, "Halvorne User command server V2", // no line end yet
         [](const QStatusMsgParser& p) { EXPECT_TRUE(p.m_bFresetSeen); }},
        {STATUS_MSG_NVMDUMP, "<nvmdump show\r\nNVM size: 123456\r\n<NVMDUMP OK\r\n",
         [](const QStatusMsgParser& p) { EXPECT_EQ(p.m_nNvmDumpSize, 123456); }},
        {STATUS_MSG_INSCONFIG, TextLog("INSCONFIGA", kInsBody),
         [](const QStatusMsgParser& p)
         {
             EXPECT_TRUE(p.m_ReceiverConfig.Ins.IsRead());
             EXPECT_EQ(p.m_ReceiverConfig.Ins.Value.ImuType, 31u);
             EXPECT_EQ(p.m_ReceiverConfig.Ins.Value.TranslationCount, 1u);
         }},
        {STATUS_MSG_HWINFO,
         "<hwinfo\r\nG1G,GPS L1 CA,1,2,3,4,5,6\r\nX,short\r\n12G,GPS L5,1,2,3,4,5,6\r\n<hwinfo OK\r\n",
         [](const QStatusMsgParser& p)
         {
             // "X,short" has too few fields and is skipped. A kept line's name loses its spaces,
             // and its first field gives the showif value, "G1G" becoming "1".
             EXPECT_EQ(p.m_HwSignalList, QStringList({"GPSL1CA", "GPSL5"}));
             EXPECT_EQ(p.m_HwShowifList, QStringList({"1", "12"}));
         }},
    };
    for (const Case& c : cases)
        for (const bool bOnPromptLine : {false, true})
        {
            SCOPED_TRACE(c.Mask);
            SCOPED_TRACE(bOnPromptLine ? "on the prompt's line" : "on a line of its own");
            // A receiver prints its reply right after the prompt of the command:
            // "[COM1]<VERSION", "[COM1]#LOGLISTA,...".
            std::string sReply = c.Reply;
            // A "[COM1]" prefix goes before the first line that starts with '<', '#' or '$', as a
            // receiver echoes it, and the parser must find the reply after that prefix.
            if (bOnPromptLine)
                for (size_t i = 0; i < sReply.size(); i = sReply.find('\n', i) + 1)
                {
                    if (std::string("<#$").find(sReply[i]) != std::string::npos)
                    {
                        sReply.insert(i, "[COM1]");
                        break;
                    }
                    // When no '\n' remains, find returns npos and npos + 1 wraps to 0; without
                    // this break the loop would restart at the first line and never end.
                    if (sReply.find('\n', i) == std::string::npos)
                        break;
                }
            Fixture f;
            // HWINFO is queried as well, and only its own case answers it, which shows that a
            // reply finishes only its own bit. In the VERSION case, Parse returns HWINFO still
            // pending and Finished holds VERSION alone.
            f.p.SendStatusQuery(c.Mask | STATUS_MSG_HWINFO * (c.Mask != STATUS_MSG_HWINFO));
            EXPECT_EQ(f.Parse(sReply), c.Mask != STATUS_MSG_HWINFO ? uint(STATUS_MSG_HWINFO) : 0u) << sReply;
            EXPECT_EQ(f.Finished, std::vector<uint>{c.Mask});
            // No field in these replies is out of range, so nothing is marked failed.
            EXPECT_EQ(f.p.FailedMask(), 0u);
            c.Check(f.p);
        }
}

// Every number a receiver's reply carries is read within its range; a reply
// with one outside it is finished as unreadable, with nothing of it kept.
TEST(StatusQuery, NumbersOutOfRangeMakeTheReplyUnreadable)
{
    // Too large, overflowing a double, negative, not a number, infinite and empty: each value must
    // fail all four reply kinds.
    const std::string kHuge[] = {"1e10", "1e309", "-1e309", "99999999999999999999", "-5", "nan", "inf", ""};
    for (const std::string& sBad : kHuge)
    {
        SCOPED_TRACE(sBad);
        Fixture f;
        f.p.SendStatusQuery(STATUS_MSG_POSFREQ | STATUS_MSG_LOGLIST | STATUS_MSG_TQ | STATUS_MSG_NVMDUMP);
        f.Parse("<posfreq\r\nCur Pos Freq: " + sBad + "\r\n<posfreq OK\r\n");
        f.Parse(TextLog("LOGLISTA", "2,COM1,GPGGA,ONTIME,1.000000,0.000000,NOHOLD,COM1,BESTPOSA,ONTIME," + sBad +
                                        ",0.000000,NOHOLD"));
        f.Parse(Nmea("TQR,0,51.0,9,0,c8," + sBad + ",7,1"));
        // A "-" says that no NVM log is stored.
        const bool bNumber = !sBad.empty() && sBad.find('-') == std::string::npos;
        // For the NVM size, negative and empty values are replaced by "x", because a lone "-" has
        // its own meaning there.
        f.Parse("<nvmdump show\r\nNVM Log Size: " + (bNumber ? sBad : std::string("x")) + "\r\n<NVMDUMP OK\r\n");
        EXPECT_EQ(f.p.PendingMask(), 0u);
        // Failed replies still finish and clear their pending bits. They are marked in FailedMask
        // and leave every result at its default, which is -1 for the NVM size.
        EXPECT_EQ(f.Finished.size(), 4u);
        EXPECT_EQ(f.p.FailedMask(), uint(STATUS_MSG_POSFREQ | STATUS_MSG_LOGLIST | STATUS_MSG_TQ | STATUS_MSG_NVMDUMP));
        EXPECT_EQ(f.p.m_dPosFreq, 0.0);
        EXPECT_TRUE(f.p.m_ReceiverConfig.LogList.Entries.isEmpty());
        EXPECT_EQ(f.p.m_ReceiverConfig.LogList.eReply, READ_FAILED);
        EXPECT_TRUE(f.p.m_TqMaster.SigNameList.isEmpty());
        EXPECT_EQ(f.p.m_nNvmDumpSize, -1);
        // Asked again, a good reply reads.
        f.p.SendStatusQuery(STATUS_MSG_POSFREQ);
        // Sending the query again clears its failed bit at once, before any reply arrives.
        EXPECT_EQ(f.p.FailedMask() & STATUS_MSG_POSFREQ, 0u);
        // This good reply also carries the prompt prefix, which the parser skips.
        f.Parse("[COM1]<posfreq\r\nCur Pos Freq: 20.00 Hz\r\n<posfreq OK\r\n");
        EXPECT_EQ(f.p.m_dPosFreq, 20.0);
        EXPECT_EQ(f.p.FailedMask() & STATUS_MSG_POSFREQ, 0u);
    }
    // Limits that a receiver does report: "-0", the highest rates, no NVM log.
    Fixture f;
    f.p.SendStatusQuery(STATUS_MSG_POSFREQ | STATUS_MSG_NVMDUMP | STATUS_MSG_USERCONFIG);
    // These must read: "-0" as 0, a lone "-" as no NVM log (size -1), and elevations of exactly
    // -90 and 90.
    f.Parse("<posfreq\r\nCur Pos Freq: -0\r\n<posfreq OK\r\n<nvmdump show\r\nNVM Log Size: -\r\n"
            "<NVMDUMP OK\r\n<USERCONFIG\r\nNETCONFIG STATIC 192.168.1.300 255.255.255.0 192.168.1.1\r\n"
            "ECUTOFF USER GPS -90 GLO 90 GAL 5.0 BDS 5.0 SBAS 5.0 QZSS 5.0\r\n<USERCONFIG OK\r\n");
    EXPECT_EQ(f.p.m_dPosFreq, 0.0);
    EXPECT_EQ(f.p.m_nNvmDumpSize, -1);
    // An address with an octet above 255 is no address: the line could not be read.
    const USER_CONFIG_T& u = f.p.m_ReceiverConfig.User;
    // Only the NETCONFIG line fails, and its Ip list stays empty rather than keeping the three
    // good octets.
    EXPECT_EQ(u.Network.eState, READ_UNREADABLE);
    EXPECT_TRUE(u.Network.Value.Ip.isEmpty());
    EXPECT_EQ(u.Cutoff[0].Value, QStringLiteral("-90"));
    EXPECT_EQ(u.Cutoff[1].Value, QStringLiteral("90"));
    // An elevation beyond the zenith is no elevation.
    f.p.SendStatusQuery(STATUS_MSG_USERCONFIG);
    f.Parse("<USERCONFIG\r\nECUTOFF USER GPS 5.0 GLO 1e309 GAL 5.0 BDS 5.0 SBAS 5.0 QZSS 5.0\r\n"
            "RTKECUTOFF USER GPS 10.0 GLO 10.0 GAL 10.0 BDS 10.0 SBAS 10.0 QZSS 10.0\r\n<USERCONFIG OK\r\n");
    // Only USERCONFIG fails, so the posfreq and nvmdump edge values above were not failures.
    EXPECT_EQ(f.p.FailedMask(), uint(STATUS_MSG_USERCONFIG));
    // Only that system's value is unread; the others are each system's own.
    EXPECT_EQ(u.Cutoff[1].eState, READ_UNREADABLE);
    EXPECT_TRUE(u.Cutoff[0].IsRead() && u.Cutoff[2].IsRead());
    // RTKECUTOFF is a line of its own and is read in full even though ECUTOFF had a bad value.
    EXPECT_EQ(u.RtkCutoff[1].Value, QStringLiteral("10.0"));
}

// "log tq 1" has the receiver output its tracking quality every second: the
// parser keeps the newest output without being asked again, until its flags
// are reset.
TEST(StatusQuery, TrackingQualityFollowsTheReceiversOutput)
{
    Fixture f;
    f.p.SendStatusQuery(STATUS_MSG_TQ);
    // The query finishes once across both sentences.
    f.Parse(Nmea("TQR,0,51.0,9,0") + Nmea("TQH,0,44.0,6,2"));
    EXPECT_EQ(f.Finished, std::vector<uint>{STATUS_MSG_TQ});
    // Later sentences, with the prefix or without it, replace the stored lists rather than add to
    // them, so the master now holds the newer sentence's two groups.
    f.Parse("[COM1]" + Nmea("TQR,0,47.5,8,3,c8,46.0,5,0"));
    f.Parse(Nmea("TQH,0,43.0,5,1"));
    EXPECT_EQ(f.p.m_TqMaster.SigNameList, QStringList({"0", "c8"}));
    EXPECT_EQ(f.p.m_TqMaster.MaxCN0List, QList<double>({47.5, 46.0}));
    EXPECT_EQ(f.p.m_TqSlave.MaxCN0List, QList<double>({43.0}));
    EXPECT_EQ(f.Finished.size(), 1u) << "no query is pending";
    // After ResetFlags, TQ output is ignored and the last values stay.
    f.p.ResetFlags();
    f.Parse(Nmea("TQR,0,30.0,2,0"));
    EXPECT_EQ(f.p.m_TqMaster.MaxCN0List, QList<double>({47.5, 46.0}));
}

// A reply is bounded by what a receiver's longest needs, in characters, not
// in lines; the parser's work grows with its input alone, whatever the size
// of the reads.
TEST(StatusQuery, RepliesAreBoundedInBytesAndParsingIsLinear)
{
    Fixture f;
    f.p.SendStatusQuery(STATUS_MSG_USERCONFIG);
    std::string sLong = "<USERCONFIG\r\n";
    for (int i = 0; i < 70; ++i)
        sLong += std::string(1000, 'x') + "\r\n";
    // 70 lines of 1000 characters, about 70 KB, go past REPLY_TEXT_MAX, and the reply is dropped
    // unfinished.
    f.Parse(sLong + "<USERCONFIG OK\r\n");
    EXPECT_TRUE(f.Finished.empty()) << "70 KB is no receiver's reply";
    // 200 lines of 48 bytes, 9600 bytes in all, fit. The reply that is longer in lines is the
    // shorter one in bytes, so only a bound in bytes accepts this one and refuses the other.
    std::string sReal = "<USERCONFIG\r\n";
    for (int i = 0; i < 200; ++i)
        sReal += "LOG COM1 GPGGA ONTIME 1.000000 0.000000 NOHOLD\r\n";
    f.Parse(sReal + "<USERCONFIG OK\r\n");
    EXPECT_EQ(f.Finished, std::vector<uint>{STATUS_MSG_USERCONFIG});
    // Both replies went to the same parser, and the dropped reply left no lines behind.
    EXPECT_EQ(f.p.m_ReceiverConfig.User.Lines.size(), 200);

    const auto cpuMs = []
    {
        // Thread CPU time, so time this thread spends waiting on a loaded machine does not count
        // toward the limit.
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
    };
    // 4 MB in 16-byte reads, with and without line ends, a query pending all along.
    for (const char* pLine : {"", "ZV100-A1,R3.1.0,x,1A2B0001,ID:2018,SN:123,F:1F\r\n"})
    {
        SCOPED_TRACE(pLine);
        Fixture g;
        // The pending VERSION query keeps reply text buffering; the pending RESET query keeps the
        // banner search live for the end of the loop.
        g.p.SendStatusQuery(STATUS_MSG_VERSION | STATUS_MSG_RESET);
        std::string sInput = "<VERSION\r\n";
        while (sInput.size() < 4 * 1024 * 1024)
            sInput += *pLine ? std::string(pLine) : std::string(64, 'y');
        const double dStart = cpuMs();
        // 4 MB in 16-byte reads is 262144 calls, so any work that grows with the buffered text on
        // every call shows against the 700 ms budget.
        for (size_t i = 0; i < sInput.size(); i += 16)
            g.p.ParseStatusMsg(sInput.data() + i, static_cast<int>(std::min<size_t>(16, sInput.size() - i)));
        EXPECT_LT(cpuMs() - dStart, 700.0);
        // The buffered text is trimmed rather than left to grow: after 4 MB it sits between
        // REPLY_TEXT_MAX and twice that.
        EXPECT_LE(g.p.m_sReplyText.size(), 2 * int(QStatusMsgParser::REPLY_TEXT_MAX));
        EXPECT_GE(g.p.m_sReplyText.size(), int(QStatusMsgParser::REPLY_TEXT_MAX));
        // The banner split over reads is still seen.
        const std::string sBanner = "Halvorne User command server";
        // Fed one character per call after the overflow, the banner must still be matched across
        // reads.
        for (char c : sBanner)
            g.p.ParseStatusMsg(&c, 1);
        EXPECT_TRUE(g.p.m_bResetSeen);
    }
}

TEST(StatusQuery, ReplyAcrossBatchesFinishesOnce)
{
    const std::string sReply = "<VERSION\r\nZV100-A1,R3.1.0,x,1A2B0001,ID:2018,SN:123,F:1F\r\n<VERSION OK\r\n";
    // Each k splits the reply into two reads, from 1 character up to one before the end.
    for (size_t k = 1; k < sReply.size(); ++k)
    {
        Fixture f;
        f.p.SendStatusQuery(STATUS_MSG_VERSION);
        f.Parse(sReply.substr(0, k));
        EXPECT_TRUE(f.Finished.empty()) << k;
        // "<VERSION\r\n" is ten characters, so from k = 10 on the reply is open but unfinished.
        EXPECT_EQ(f.p.m_bIncomplete, k >= 10) << k; // once the "<VERSION" line is complete
        // The rest returns 0, because nothing is pending once the reply finishes.
        EXPECT_EQ(f.Parse(sReply.substr(k)), 0u);
        ASSERT_EQ(f.Finished, std::vector<uint>{STATUS_MSG_VERSION}) << k;
        EXPECT_FALSE(f.p.m_bIncomplete);
        EXPECT_EQ(f.p.m_VersionList.size(), 7);
    }
    // Framing lines are matched without their surrounding blanks.
    Fixture f;
    f.p.SendStatusQuery(STATUS_MSG_VERSION);
    f.Parse("<VERSION  \r\nA,B\r\n <VERSION OK \r\n");
    EXPECT_EQ(f.Finished, std::vector<uint>{STATUS_MSG_VERSION});
}

TEST(StatusQuery, ConfigCheckAloneFinishesAtTheNextParse)
{
    Fixture f;
    // CONFIG_CHECK sends no command, so only posfreq goes out.
    EXPECT_EQ(f.p.SendStatusQuery(STATUS_MSG_CONFIG_CHECK | STATUS_MSG_POSFREQ), QStringLiteral("posfreq\r\n"));
    f.Parse("x\r\n");
    // An unrelated line does not finish CONFIG_CHECK while posfreq is still pending.
    EXPECT_TRUE(f.Finished.empty());
    f.Parse("<posfreq\r\nCur Pos Freq:10\r\n<posfreq OK\r\n");
    // CONFIG_CHECK is reported once the posfreq reply finishes, right after it; "Cur Pos Freq:10"
    // is read without a space after the colon.
    EXPECT_EQ(f.Finished, (std::vector<uint>{STATUS_MSG_POSFREQ, STATUS_MSG_CONFIG_CHECK}));
    EXPECT_DOUBLE_EQ(f.p.m_dPosFreq, 10.0);
}

TEST(StatusQuery, UnansweredQueryTimesOutWithASignal)
{
    Fixture f;
    // The timeout is counted in the units of nNow, from the clock value when the query was sent, 0
    // here.
    f.p.SetQueryTimeout(3000);
    f.p.SendStatusQuery(STATUS_MSG_USERCONFIG | STATUS_MSG_LOGLIST);
    f.nNow = 1000;
    f.Parse("<USERCONFIG\r\nPPS ENABLE\r\n<USERCONFIG OK\r\n");
    // At 1000 the 3000 timeout has not run, and USERCONFIG has already finished, so only LOGLIST
    // could time out.
    f.p.OnCheckTimeouts();
    EXPECT_TRUE(f.TimedOut.empty());
    f.nNow = 3000;
    f.p.OnCheckTimeouts();
    // At exactly 3000 the timeout has run, so reaching it is enough. The timed-out bit is not
    // reported as finished and leaves the pending mask.
    EXPECT_EQ(f.TimedOut, std::vector<uint>{STATUS_MSG_LOGLIST});
    EXPECT_EQ(f.Finished, std::vector<uint>{STATUS_MSG_USERCONFIG});
    EXPECT_EQ(f.p.PendingMask(), 0u);
    // A log list with a bad CRC is not an answer: the query still times out.
    std::string sBad = TextLog("LOGLISTA", "1,COM1,GPGGA,ONTIME,1.0,0.0,NOHOLD");
    // Flips a bit in a character near the end, which the parser's checksum check rejects.
    sBad[sBad.size() - 3] ^= 1;
    f.p.SendStatusQuery(STATUS_MSG_LOGLIST);
    // The log is refused, so LOGLIST stays pending in the returned mask.
    EXPECT_EQ(f.Parse(sBad), uint(STATUS_MSG_LOGLIST));
    f.nNow = 6000;
    // The query sent again at 3000 times out at 6000.
    f.p.OnCheckTimeouts();
    EXPECT_EQ(f.TimedOut, (std::vector<uint>{STATUS_MSG_LOGLIST, STATUS_MSG_LOGLIST}));
}

TEST(StatusQuery, ResentQueryIgnoresStaleReply)
{
    Fixture f;
    // A reply nobody asked for is not kept for a later query.
    f.Parse("<VERSION\r\nOLD,1\r\n");
    f.p.SendStatusQuery(STATUS_MSG_VERSION);
    f.Parse("<VERSION OK\r\n");
    // An OK line alone, with no start seen after the query, finishes nothing.
    EXPECT_TRUE(f.Finished.empty());
    // A reply begun for the first query is dropped when the query is sent again.
    f.Parse("<VERSION\r\nOLD,2\r\n");
    // Sending again drops the reply already begun, so its OLD,2 line is lost and the next OK
    // finishes nothing.
    f.p.SendStatusQuery(STATUS_MSG_VERSION);
    f.Parse("<VERSION OK\r\n");
    EXPECT_TRUE(f.Finished.empty());
    f.Parse("<VERSION\r\nNEW,3\r\n<VERSION OK\r\n");
    EXPECT_EQ(f.Finished, std::vector<uint>{STATUS_MSG_VERSION});
    // Only the fresh reply's line is kept, split on commas.
    EXPECT_EQ(f.p.m_VersionList, QStringList({"NEW", "3"}));
    // The reset flag is cleared when "reset" is sent again.
    f.p.SendStatusQuery(STATUS_MSG_RESET);
    f.Parse("Halvorne User command server\r\n");
    EXPECT_TRUE(f.p.m_bResetSeen);
    f.p.SendStatusQuery(STATUS_MSG_RESET);
    // Sending reset clears the flag, so a later banner is seen anew.
    EXPECT_FALSE(f.p.m_bResetSeen);
}

TEST(StatusQuery, ReplyTextIsBounded)
{
    Fixture f;
    f.p.SendStatusQuery(STATUS_MSG_USERCONFIG | STATUS_MSG_VERSION);
    const std::string sLine(100, 'x');
    std::string sBatch = "<USERCONFIG\r\n";
    // 5000 lines of 100 characters, about 510 KB, then 100000 characters with no line end.
    for (int i = 0; i < 5000; ++i)
        sBatch += sLine + "\r\n";
    f.Parse(sBatch);
    f.Parse(std::string(100000, 'y')); // one line without an end
    // Both the whole lines and the unended last line count toward the bound.
    EXPECT_LE(f.p.m_sReplyText.size(), 2 * int(QStatusMsgParser::REPLY_TEXT_MAX));
    // The reply that outgrew its bound was dropped; a fresh one still finishes.
    f.Parse("\r\n<USERCONFIG OK\r\n");
    // The OK belongs to the dropped reply, so nothing finishes.
    EXPECT_TRUE(f.Finished.empty());
    f.Parse("<USERCONFIG\r\nPPS ENABLE\r\n<USERCONFIG OK\r\n");
    EXPECT_EQ(f.Finished, std::vector<uint>{STATUS_MSG_USERCONFIG});
    // None of the dropped lines remain.
    EXPECT_EQ(f.p.m_ReceiverConfig.User.Lines, QStringList({"PPS ENABLE"}));
}
