// Every window that writes to a receiver, opened from its menu entry on a
// base station with an INS (a fake receiver whose configuration its commands
// change as a receiver's, streaming its logs and answering amid them on its
// prompt's line): an untouched OK after the reply, an OK before the
// reply and an OK after a reply without the page's line leave the receiver's
// configuration exactly as it was, and so do the windows that only look
// (opened and closed); beside them, one changed field per page sends the
// page's command byte for byte. In English and in Chinese.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <functional>
#include <set>

#include "monitor/config/lock_out_diag.h"
#include "monitor/config/loglist_diag.h"
#include "monitor/config/msg_config.h"
#include "monitor/config/recv_config.h"
#include "monitor/config/recv_status_diag.h"
#include "monitor/config/userconfig_diag.h"
#include "monitor/ins/ins_config_diag.h"
#include "monitor/ins/nvm_log_diag.h"
#include "monitor/parsing/status_msg_parser.h"
#include "monitor/ports/port_manager.h"
#include "monitor_fixture.h"
#include "support/monitor/fake_receiver.h"

namespace
{
enum SITUATION_E
{
    AFTER_REPLY,   // untouched OK once the reply filled the page
    BEFORE_REPLY,  // OK before the reply could have been read
    LINE_MISSING,  // OK after a reply that leaves out the page's lines
};
const char* const kSituations[] = {"after the reply", "before the reply", "after a reply without its lines"};

// A page of a window: its menu entry, its OK button and the lines of the
// receiver's configuration it shows.
struct PAGE_T
{
    const char* pName;
    QAction* Ui::QZorvikMonitor::*pAction;
    std::function<QWidget*(const MONITOR_WINDOWS_T&)> Window;
    const char* pButton;
    std::vector<std::string> Lines; // empty: a log list page, which has no line of its own
};

// Lock-out lines of one system as a satellite page sends them.
std::string Lockouts(const std::string& Word, int nSatellites, const std::set<int>& Locked)
{
    std::string s;
    for (int k = 1; k <= nSatellites; ++k)
        s += (Locked.count(k) ? "LOCKOUT " : "UNLOCKOUT ") + Word + " " + std::to_string(k) + "\r\n";
    return s;
}

// The LOG and UNLOG lines of a tab: one per message in the tab's order; the
// message Logged with its form letter and period ("A 1"), the others unlogged
// in the form sForm.
std::string TabLines(const std::vector<std::string>& Names, const std::string& sForm,
                     const std::pair<std::string, std::string>& Logged)
{
    std::string s;
    for (const std::string& n : Names)
        s += n == Logged.first ? "log " + n + Logged.second + "\r\n" : "unlog " + n + sForm + "\r\n";
    return s;
}

class UntouchedWindowsTest : public MonitorTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        const QString sLanguage = QString::fromLatin1(GetParam());
        (sLanguage == QLatin1String("zh") ? Window().ChineseAction() : Window().EnglishAction())->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(Window().CurrentLanguage(), sLanguage);
        ASSERT_TRUE(Rx.Plug());
        // As a real receiver: its logs stream, binary ones with their zero
        // bytes, from the moment the port opens, and every reply comes amid them.
        Rx.StartStream(STREAM_ALL, 40000);
        Port = TypeOpen(Rx.Rx().Name());
        ASSERT_NE(Port, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return Port->IsPropertyValid(); }));
    }

    // What the receiver received while Act ran; a marker sent to it
    // afterwards shows that everything sent before has been taken.
    std::string Received(const std::function<void()>& Act)
    {
        Rx.Rx().ClearReceived();
        Act();
        QCoreApplication::processEvents();
        const std::string sMark = "MARK\r\n";
        W().pPortManager->OnSendPortData1Port(Port->UniquePortID, QByteArray::fromStdString(sMark));
        EXPECT_TRUE(Rx.Rx().WaitFor(
            [&](const std::string& s)
            { return s.size() >= sMark.size() && s.compare(s.size() - sMark.size(), sMark.size(), sMark) == 0; },
            20000));
        const std::string s = Rx.Rx().Received();
        return s.substr(0, s.size() - std::min(s.size(), sMark.size()));
    }

    // Opens a page's window from its menu and, unless the OK is to come
    // first, waits until the reply has filled it.
    QWidget* Open(const PAGE_T& Page, bool bWait)
    {
        QWidget* pWindow = Page.Window(W());
        QSignalSpy recv(&Window(), &QZorvikMonitor::SignalUpdateRecvConfigDiag);
        QSignalSpy ins(&Window(), &QZorvikMonitor::SignalUpdateINSConfigDiag);
        QSignalSpy msg(&Window(), &QZorvikMonitor::SignalUpdateMsgConfigDiag);
        (Form().*Page.pAction)->trigger();
        EXPECT_TRUE(pWindow->isVisible()) << Page.pName;
        if (bWait)
        {
            EXPECT_TRUE(WaitUntil([&] { return !recv.isEmpty() || !ins.isEmpty() || !msg.isEmpty(); }))
                << Page.pName;
        }
        return pWindow;
    }

    // Brings the button's page forward and clicks it, as a user does.
    static void Press(QWidget* pWindow, const char* pButton)
    {
        auto* p = pWindow->findChild<QAbstractButton*>(QLatin1String(pButton));
        ASSERT_NE(p, nullptr) << pButton;
        for (QWidget* pPage = p; pPage != nullptr; pPage = pPage->parentWidget())
        {
            QWidget* pStack = pPage->parentWidget();
            auto* pTabs = qobject_cast<QTabWidget*>(pStack ? pStack->parentWidget() : nullptr);
            if (pTabs != nullptr && pTabs->indexOf(pPage) >= 0)
                pTabs->setCurrentWidget(pPage);
        }
        p->click();
    }

    template <typename T> static T* Child(QWidget* pWindow, const char* pName)
    {
        T* p = pWindow->findChild<T*>(QLatin1String(pName));
        EXPECT_NE(p, nullptr) << pName;
        return p;
    }
    // The user types a field.
    static void Type(QWidget* pWindow, const char* pEdit, const QString& sText)
    {
        QLineEdit* p = Child<QLineEdit>(pWindow, pEdit);
        p->setText(sText);
        emit p->textEdited(sText);
    }
    // The user picks item i of a box.
    static void Choose(QWidget* pWindow, const char* pBox, int i)
    {
        QComboBox* p = Child<QComboBox>(pWindow, pBox);
        p->setCurrentIndex(i);
        emit p->activated(i);
    }

    // Waits until the port's queries are answered, so that no reply asked
    // for now fills a window opened next.
    void Settle()
    {
        const QStatusMsgParser* pReplies = Tabs().GetStatusReplies(Port->UniquePortID);
        EXPECT_TRUE(WaitUntil([&] { return pReplies == nullptr || pReplies->PendingMask() == 0; }));
    }

    // It answers on its prompt's line, as receivers print their replies.
    static RECEIVER_RULES_T Rules()
    {
        RECEIVER_RULES_T r = BaseStationWithIns();
        r.RepliesOnPromptLine = true;
        return r;
    }

    FakeReceiver Rx{Rules()};
    QZvPortCtrlBase* Port = nullptr;
};
} // namespace

TEST_P(UntouchedWindowsTest, AnUntouchedOkLeavesTheReceiverAsItWasAndAChangedFieldSendsItsCommand)
{
    using UI = Ui::QZorvikMonitor;
    const auto recv = [](const MONITOR_WINDOWS_T& w) -> QWidget* { return w.pRecvConfig; };
    const auto msg = [](const MONITOR_WINDOWS_T& w) -> QWidget* { return w.pMsgConfig; };
    const auto ins = [](const MONITOR_WINDOWS_T& w) -> QWidget* { return w.pINSConfig; };
    const std::vector<PAGE_T> pages = {
        {"network", &UI::actionConfigDiag, recv, "pChangeNetMode", {"NETCONFIG"}},
        {"reference station", &UI::actionConfigDiag, recv, "pRefOKButton", {"FIX"}},
        {"PPS", &UI::actionConfigDiag, recv, "pPPSOK", {"PPS"}},
        {"GPS", &UI::actionConfigDiag, recv, "pGPSGEOK", {"LOCKOUT GPS", "ECUTOFF", "RTKECUTOFF"}},
        {"GLONASS", &UI::actionConfigDiag, recv, "pGLOGEOK", {"LOCKOUT GLO", "ECUTOFF", "RTKECUTOFF"}},
        {"Galileo", &UI::actionConfigDiag, recv, "pGalGEOK", {"LOCKOUT GAL", "ECUTOFF", "RTKECUTOFF"}},
        {"BDS", &UI::actionConfigDiag, recv, "pBDSGEOK", {"LOCKOUT BDS", "ECUTOFF", "RTKECUTOFF"}},
        {"NTRIP", &UI::actionConfigDiag, recv, "pNtripOK", {"NTRIPCONFIG"}},
        {"NMEA output", &UI::actionMessageView, msg, "NMEAOKButton", {}},
        {"RTCM output", &UI::actionMessageView, msg, "RTCMOKButton", {}},
        {"position output", &UI::actionMessageView, msg, "PosMsgOKButton", {}},
        {"INS output", &UI::actionMessageView, msg, "INSOKButton", {}},
        {"observation output", &UI::actionMessageView, msg, "OBSOKButton", {}},
        {"INS general", &UI::m_actionINSConfig, ins, "pGeneralOKButton", {"SETINSPROFILE", "ALIGNMODE", "DYNALIGN"}},
        {"INS mounting", &UI::m_actionINSConfig, ins, "pMountingOKButton", {"SETINSROTATION"}},
        {"INS lever arms", &UI::m_actionINSConfig, ins, "pGNSSLAOKButton", {"SETINSTRANSLATION"}},
    };
    const RECEIVER_CONFIGURATION_T before = Rx.Configuration();
    for (const PAGE_T& page : pages)
        for (int s = AFTER_REPLY; s <= LINE_MISSING; ++s)
        {
            if (s == LINE_MISSING && page.Lines.empty())
                continue;
            SCOPED_TRACE(std::string(page.pName) + ", " + kSituations[s]);
            if (s == LINE_MISSING)
                Rx.SetUnreportedLines(page.Lines);
            Tabs().setCurrentIndex(Tabs().GetTabIndexByPortID(Port->UniquePortID));
            QWidget* pWindow = nullptr;
            Received(
                [&]
                {
                    // Before the reply: OK at once, before the event loop has read anything.
                    pWindow = Open(page, s != BEFORE_REPLY);
                    Press(pWindow, page.pButton);
                });
            EXPECT_EQ(Rx.Configuration(), before) << Rx.Configuration().Text();
            // What was not sent is said, never silently left out; an untouched
            // page read whole says nothing (the network page reads the
            // receiver's netconfig reply when its line is left out).
            const bool bNetwork = std::string(page.pButton) == "pChangeNetMode";
            if (s == BEFORE_REPLY || (s == LINE_MISSING && !bNetwork))
            {
                EXPECT_FALSE(Prompt.Messages.isEmpty());
            }
            else
            {
                EXPECT_TRUE(Prompt.Messages.isEmpty()) << Prompt.Messages.join('\n').toStdString();
            }
            Settle();
            Prompt.Messages.clear();
            Rx.SetUnreportedLines({});
            pWindow->close();
        }

    // The windows that only look change nothing, opened and closed.
    struct LOOK_T
    {
        const char* pName;
        std::function<QWidget*()> Open;
    } looks[] = {
        {"NVM log", [&] { return Form().actionNVMLog->trigger(), static_cast<QWidget*>(W().pNvmLog); }},
        {"receiver status", [&] { return Form().actionRecvStatus->trigger(), static_cast<QWidget*>(W().pRecvStatus); }},
        {"lock-out", [&] { return W().pLockOut->show(), static_cast<QWidget*>(W().pLockOut); }},
        {"user configuration", [&] { return Form().actionUserconfig->trigger(), static_cast<QWidget*>(W().pUserconfig); }},
        {"log list", [&] { return Form().actionLoglistCheck->trigger(), static_cast<QWidget*>(W().pLoglist); }},
    };
    for (const LOOK_T& look : looks)
    {
        SCOPED_TRACE(look.pName);
        QWidget* pWindow = nullptr;
        Received([&] { pWindow = look.Open(); });
        // Its queries answered, then closed.
        Settle();
        Received([] { QTest::qWait(300); });
        pWindow->close();
        EXPECT_EQ(Rx.Configuration(), before) << Rx.Configuration().Text();
    }
    // The NVM window said that this receiver holds no NVM log.
    Prompt.Messages.clear();

    // One changed field per page sends exactly the page's command.
    // The last NMEA message as the receiver's log catalogue names it (GPNTR).
    const std::vector<std::string> nmea = {"GGA", "GLL", "GSA", "GSV", "DHV", "ZDA", "RMC", "HDT",
                                           "GST", "VTG", "KSXT", "YBM", "TRA", "HPD", "NTR"};
    std::vector<std::string> nmeaSent;
    for (const std::string& n : nmea)
        nmeaSent.push_back(n == "KSXT" ? n : "GP" + n);
    const std::vector<std::string> position = {
        "PSRPOS",      "PSRVEL",      "PSRXYZ",     "RTKPOS",      "RTKVEL", "RTKXYZ",  "BESTPOS",
        "BESTVEL",     "BESTXYZ",     "BESTGNSSPOS", "BESTGNSSVEL", "BESTGNSSXYZ", "MATCHEDPOS", "MATCHEDPOSH",
        "AVEPOS",      "HEADING",     "HEADING2",   "TIME",        "TIMESYNC", "PSRDOP", "RTKDOP"};
    const std::vector<std::string> insLogs = {"INSPOS",   "INSPVAX",  "INSPVA",   "INSVEL",   "INSSPD",  "INSATT",
                                              "RAWIMU",   "TIMEDWHEELDATA", "PASHR", "MARK1PVA", "MARK2PVA",
                                              "MARK3PVA", "MARK4PVA", "RAWIMUX",  "RAWIMUSX", "CORRIMUDATA"};
    const std::vector<std::string> observations = {"RANGE",        "RANGEH",       "RANGECMP",  "GPSEPHEM",
                                                   "GLOEPHEMERIS", "GALEPHEMERIS", "BDSEPHEMERIS", "IONUTC",
                                                   "BDSIONUTC",    "BASERANGE",    "REFSTATION", "REFSTATIONINFO"};
    const struct
    {
        size_t iPage;
        std::function<void(QWidget*)> Change;
        std::string Sent;
    } changes[] = {
        {0, [](QWidget* w) { Type(w, "pNetHostname", QStringLiteral("BASE51")); },
         "netconfig static 192.168.10.50 255.255.255.0 192.168.10.1 BASE51\r\nsaveconfig\r\n"},
        {1, [](QWidget* w) { Type(w, "pRefHeight", QStringLiteral("16.5")); },
         "fix position 31.123456789 121.987654321 16.5\r\nsaveconfig\r\n"},
        {2, [](QWidget* w) { Type(w, "pPpsconfigWidth", QStringLiteral("300")); },
         "PPSCONFIG BDS Enable NEGATIVE 300 500 12 -3\r\nsaveconfig\r\n"},
        {3, [](QWidget* w) { Child<QCheckBox>(w, "pGPSGEO3")->click(); },
         Lockouts("GPS", 32, {}) + "ECUTOFF gps 10.0\r\nRTKECUTOFF gps 12.0\r\n"},
        {4,
         [](QWidget* w)
         {
             Child<QTabWidget>(w, "LockWindow")->setCurrentIndex(1);
             Type(w, "pElevMask", QStringLiteral("17.5"));
         },
         Lockouts("GLO", 24, {}) + "ECUTOFF GLO 17.5\r\nRTKECUTOFF GLO 20.0\r\n"},
        {5,
         [](QWidget* w)
         {
             Child<QTabWidget>(w, "LockWindow")->setCurrentIndex(2);
             Type(w, "pRTKElevMask", QStringLiteral("16"));
         },
         Lockouts("GAL", 32, {}) + "ECUTOFF GAL 12.5\r\nRTKECUTOFF GAL 16\r\n"},
        {6, [](QWidget* w) { Child<QCheckBox>(w, "pBDSGEO17")->click(); },
         Lockouts("BDS", 32, {}) + "ECUTOFF BDS 7.5\r\nRTKECUTOFF BDS 10.0\r\n"},
        {7, [](QWidget* w) { Type(w, "pPasswordText", QStringLiteral("n3w")); },
         "NTRIPCONFIG ncom1 server v2 192.168.10.9:2101 BASE50 \"\" n3w\r\n"},
        {8, [](QWidget* w) { Choose(w, "GGAFreq", 3); }, TabLines(nmeaSent, "", {"GPGGA", " 0.2"})},
        {9, [](QWidget* w) { Child<QCheckBox>(w, "RTCM1124Check")->click(); },
         "unlog RTCM1084\r\nunlog RTCM1124\r\nunlog RTCM1104\r\nunlog RTCM1\r\nunlog RTCM3\r\nunlog RTCM31\r\n"
         "unlog RTCM32\r\nunlog RTCM1819\r\nlog RTCM1006 ontime 10\r\nlog RTCM1033 ontime 10\r\n"
         "log RTCM1074 ontime 1\r\nlog RTCM1004 ontime 1\r\nlog RTCM1012 ontime 1\r\n"},
        {10, [](QWidget* w) { Choose(w, "BESTPOSFreq", 4); }, TabLines(position, "A", {"BESTPOS", "A 1"})},
        {11, [](QWidget* w) { Choose(w, "INSPVAXFreq", 1); }, TabLines(insLogs, "A", {"INSPVAX", "A 0.05"})},
        {12,
         [](QWidget* w)
         {
             Choose(w, "RANGECMPFreq", 4);
             Choose(w, "RANGECMPType", 1);
         },
         TabLines(observations, "A", {"RANGECMP", "B 1"})},
        {13, [](QWidget* w) { Choose(w, "pReceiverDyM", 1); },
         "set dynalign  0.8\r\nSETINSPROFILE LAND_BASIC\r\nalignmode azi 87.5\r\n"},
        {14, [](QWidget* w) { Type(w, "pMountingX", QStringLiteral("0.75")); },
         "SETINSROTATION RBV 0.75 -1.2500 90.0000 1.0000 1.0000 2.0000\r\n"},
        {15, [](QWidget* w) { Type(w, "pVehicleLeverArmZ", QStringLiteral("-0.9")); },
         "SETINSTRANSLATION  ANT1 0.1200 -0.3400 1.5600 0.0100 0.0100 0.0200\n"
         "SETINSTRANSLATION  ANT2 1.0000 0.0000 0.0500 0.0200 0.0200 0.0200\n"
         "SETINSTRANSLATION  RBV 0.0000 1.2000 -0.9 0.0500 0.0500 0.0500\r\n"},
    };
    for (const auto& c : changes)
    {
        const PAGE_T& page = pages[c.iPage];
        SCOPED_TRACE(std::string(page.pName) + ", a changed field");
        Tabs().setCurrentIndex(Tabs().GetTabIndexByPortID(Port->UniquePortID));
        QWidget* pWindow = Open(page, true);
        c.Change(pWindow);
        const std::string sSent = Received([&] { Press(pWindow, page.pButton); });
        EXPECT_EQ(sSent, c.Sent);
        EXPECT_TRUE(Prompt.Messages.isEmpty()) << Prompt.Messages.join('\n').toStdString();
        Settle();
        Prompt.Messages.clear();
        pWindow->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, UntouchedWindowsTest, ::testing::Values("en", "zh"));
