// The receiver configuration dialog against fake receivers, driven as a user
// drives it: opened from the menu on the current port, filled from that
// port's user configuration reply (amid its stream of logs), each page's
// button sending exact command lines to the receiver it was opened on, and
// every malformed field refused with a message naming it and nothing sent.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "monitor/config/recv_config.h"
#include "monitor/parsing/pos_data_parser.h"
#include "monitor/parsing/status_msg_parser.h"
#include "monitor/ports/port_records.h"
#include "monitor/shell/monitor_translations.h"
#include "support/frame_builders.h"
#include "support/monitor/fake_receiver.h"
#include "support/monitor/memory_port_ctrl.h"
#include "support/monitor/receiver_ports.h"
#include "support/monitor/shell_stand_in.h"

namespace
{
// The PPS line that the hand-built replies carry so the PPS page fills. A reply with no PPSCONFIG
// line raises "Get PPSConfigList Fail!!", as the PPS-less test shows, and that would break the
// checks for an empty prompt.
const std::vector<std::string> kPpsLine = {"PPSCONFIG GPS ENABLE POSITIVE 1000 1000 0 0"};

// Lock-out lines of one system as the Sat Enable page sends them: satellites
// in Locked locked out, the others in use.
std::string Lockouts(const std::string& Word, int nSatellites, const std::set<int>& Locked)
{
    std::string s;
    // Satellites count from 1 to nSatellites, one line each in that order. For example,
    // Lockouts("GPS", 3, {2}) gives "UNLOCKOUT GPS 1", "LOCKOUT GPS 2" and "UNLOCKOUT GPS 3", each
    // ended by CR LF. Numbers in Locked above nSatellites add nothing.
    for (int k = 1; k <= nSatellites; ++k)
        s += (Locked.count(k) ? "LOCKOUT " : "UNLOCKOUT ") + Word + " " + std::to_string(k) + "\r\n";
    return s;
}

// The dialog beside a tab set, wired as the main window wires it: the menu
// entry opens it on the current port and asks that port for its user
// configuration, a parsed reply reaches it while it is visible, and its
// commands go to the port manager with their port ID.
class RecvConfigTest : public ::testing::Test
{
public:
    // Every user configuration reply is counted, whichever port it came from and whether or not
    // the dialog is shown. That lets Replies wait on a reply the dialog itself ignores. Only a
    // visible dialog is handed the parse.
    RecvConfigTest()
    {
        // Shell.Tabs is the context object, so Qt removes the connection if the tab set is
        // destroyed first.
        QObject::connect(&Shell.Tabs, &CPortTab::SignalStatusMsgParseFinished, &Shell.Tabs,
                         [this](uint Mask)
                         {
                             // The same signal reports other parsed status messages. A mask
                             // without the user configuration bit is neither counted nor passed
                             // on.
                             if ((Mask & STATUS_MSG_USERCONFIG) == 0)
                                 return;
                             ++m_nReplies;
                             // The null test covers a signal that arrives before the constructor's
                             // NewDialog has run. A hidden dialog is skipped, as the main window
                             // skips it.
                             if (m_pDialog != nullptr && m_pDialog->isVisible())
                                 m_pDialog->OnUpdateDiag(&Shell.Tabs);
                         });
        // Made after the connection, so each test starts with a dialog and Dialog() has something
        // to return.
        NewDialog();
    }
    // If a test switched the translations to Chinese, they are put back to English so the tests
    // after it read English labels and messages.
    ~RecvConfigTest() override { InstallMonitorTranslations(QStringLiteral("en")); }

    // A fresh dialog, as the program starts with.
    QZvRecvConfig& NewDialog()
    {
        // Replacing the pointer destroys the previous dialog, and Qt drops that dialog's
        // connection to the manager with it, so an old dialog can send nothing once a new one
        // exists.
        m_pDialog = std::make_unique<QZvRecvConfig>();
        // The tab set the dialog is pointed at. Menu, Ask and the reply forwarding in the
        // constructor all act on this same Shell.Tabs.
        m_pDialog->m_pPortTab = &Shell.Tabs;
        // The signal carries the port ID and the command bytes. It goes to the same manager slot
        // that Received sends its marker through, so a command and the marker after it travel the
        // same road in order.
        QObject::connect(m_pDialog.get(), &QZvRecvConfig::SignalSendRecvConfigToPort, &Shell.Manager,
                         &QZvPortManager::OnSendPortData1Port);
        return *m_pDialog;
    }
    QZvRecvConfig& Dialog() { return *m_pDialog; }

    // A Listen result of 0 gives a null port, which the callers' ASSERT_NE stops on before any
    // port is used.
    QZvPortCtrlBase* Open(FakeReceiver& Rx) { return Rx.Listen() != 0 ? Shell.OpenTcp(Rx) : nullptr; }

    // The menu entry: the dialog opens on the current port, which is asked
    // for its user configuration.
    void Menu()
    {
        // The dialog is shown first, so it binds to the current port and is visible when the reply
        // is parsed, since the forwarding slot skips a hidden dialog.
        Dialog().OnShowDialog();
        Ask();
    }
    // Asks the current port for its user configuration, as any window may.
    void Ask()
    {
        // The mark is taken before the ask, so a reply counted earlier is not mistaken for the
        // answer to this one.
        m_nCounted = m_nReplies;
        // This asks whichever tab is current at that moment, not the dialog's port. After a tab
        // switch the reply is another receiver's, which the tab-switch test relies on.
        Shell.Tabs.OnRequestUserConfigMsg();
    }
    // Waits for a user configuration reply of any port since the last ask.
    bool Replies()
    {
        // True once more replies have been counted than at the last ask or wait. False if
        // WaitUntil gives up first.
        const bool bSeen = WaitUntil([&] { return m_nReplies > m_nCounted; });
        // Moving the mark up means the next Replies needs a newer reply. Two replies that arrived
        // together satisfy only one wait.
        m_nCounted = m_nReplies;
        return bSeen;
    }

    template <typename T> T* W(const char* pName)
    {
        // The lookup is by object name among all descendants. A missing widget fails the test with
        // its name, and the null is still returned to the caller.
        T* p = Dialog().findChild<T*>(QLatin1String(pName));
        EXPECT_NE(p, nullptr) << pName;
        return p;
    }
    // The user picks item i of a box.
    void Choose(const char* pBox, int i)
    {
        QComboBox* p = W<QComboBox>(pBox);
        p->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt emits only for a user's choice. It is
        // emitted here so whatever the dialog connects to it runs as if the user had picked the
        // item.
        emit p->activated(i);
    }
    // The user types a field's text.
    void Set(const char* pEdit, const QString& sText)
    {
        QLineEdit* p = W<QLineEdit>(pEdit);
        p->setText(sText);
        // setText does not emit textEdited either. Emitting it makes the text count as typed,
        // which the first test relies on when a typed cut-off and password survive the next reply.
        emit p->textEdited(sText);
    }
    // The user picks a network mode (0 DHCP, 1 STATIC) from its box.
    void ChooseNetMode(int iMode)
    {
        QComboBox* pMode = W<QComboBox>("pNetMode");
        pMode->setCurrentIndex(iMode);
        // The emitted activated makes the mode the user's choice. The first test shows that a
        // later reply then leaves it alone.
        emit pMode->activated(iMode);
    }
    QString Text(const char* pEdit) { return W<QLineEdit>(pEdit)->text(); }
    // QAbstractButton covers both the check boxes and the radio buttons looked up by name.
    bool Checked(const char* pButton) { return W<QAbstractButton>(pButton)->isChecked(); }
    // Brings the button's page forward and clicks it.
    void Press(const char* pButton)
    {
        QAbstractButton* p = W<QAbstractButton>(pButton);
        // The walk goes from the button up through its ancestors. A QTabWidget page's parent is
        // the tab widget's internal stack, whose parent is the QTabWidget itself, so each page met
        // on the way is brought forward, the outer tab and the LockWindow page alike.
        for (QWidget* pPage = p; pPage != nullptr; pPage = pPage->parentWidget())
        {
            QWidget* pStack = pPage->parentWidget();
            auto* pTabs = qobject_cast<QTabWidget*>(pStack ? pStack->parentWidget() : nullptr);
            // indexOf keeps out ancestors that sit under a tab widget without being one of its
            // pages. Bringing the page forward matters because the cut-off fields show the values
            // of the system page in sight.
            if (pTabs != nullptr && pTabs->indexOf(pPage) >= 0)
                pTabs->setCurrentWidget(pPage);
        }
        // Near the left edge: a radio button takes clicks on its mark and text only.
        QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(qMin(8, p->width() / 2), p->height() / 2));
    }

    // What the receiver received while Act ran: a marker sent to its port
    // afterwards, on the same road, ends the wait and shows nothing else came.
    std::string Received(FakeReceiver& Rx, QZvPortCtrlBase* pPort, const std::function<void()>& Act)
    {
        // Cleared first, so only the bytes sent during Act, plus the marker, are read back.
        Rx.Net().ClearReceived();
        Act();
        const std::string sMark = "MARK\r\n";
        // The marker is sent after Act through the same manager slot and port as the dialog's
        // commands. Once it has arrived, everything Act sent before it has arrived too.
        Shell.Manager.OnSendPortData1Port(pPort->UniquePortID, QByteArray::fromStdString(sMark));
        EXPECT_TRUE(WaitUntil(
            [&]
            {
                const std::string s = Rx.Net().Received();
                // The wait ends only when the received text ends with the marker. A marker
                // followed by more bytes would keep waiting.
                return s.size() >= sMark.size() && s.compare(s.size() - sMark.size(), sMark.size(), sMark) == 0;
            }));
        const std::string s = Rx.Net().Received();
        // The marker is cut off the end. The min keeps the length from going below zero if the
        // wait timed out with less than a marker received.
        return s.substr(0, s.size() - std::min(s.size(), sMark.size()));
    }

    // A port without a device whose received bytes the test hands over.
    CMemoryPortCtrl& AddMemoryPort()
    {
        // Each port is held by unique_ptr, so it keeps its address while the vector grows. The tab
        // set is given a raw pointer to it.
        m_Ports.push_back(std::make_unique<CMemoryPortCtrl>());
        CMemoryPortCtrl& port = *m_Ports.back();
        Shell.Tabs.OnAddPort(port.UniquePortID, port.PortType, &port);
        // The new tab is made current, so the next Menu or Ask goes to this port.
        Shell.Tabs.setCurrentIndex(Shell.Tabs.count() - 1);
        // The replies it is handed are text from the first byte on.
        Shell.Tabs.GetCurTxView()->m_DisplayMode = CZvTxtBrowser::DISPLAY_ASCII;
        return port;
    }

private:
    // Destroyed after the tab set that shows them.
    std::vector<std::unique_ptr<CMemoryPortCtrl>> m_Ports;

public:
    // Declared after m_Ports, so it is destroyed before them. It is public so the cases' lambdas
    // can reach Shell.Prompt.
    ShellStandIn Shell;

private:
    // Declared after Shell, so the dialog, which points at Shell.Tabs, is destroyed first.
    std::unique_ptr<QZvRecvConfig> m_pDialog;
    // Counted by the constructor's slot. m_nCounted is the mark that Ask and Replies compare it
    // with.
    int m_nReplies = 0;
    int m_nCounted = 0;
};
} // namespace

TEST_F(RecvConfigTest, FillsEveryPageFromItsReceiversUserConfigurationAmidItsLogs)
{
    RECEIVER_RULES_T rules;
    // The second NTRIPCONFIG line is the one shown. In each LOCKOUT mask, bit k-1 set means
    // satellite k is locked out: GPS 0X00000005 locks 1 and 3, BDS 0X80000001 locks 1 and 32, and
    // GAL 0 locks none, as the pages table checks.
    rules.UserConfig = {
        "NTRIPCONFIG NCOM1 CLIENT V2 caster.invalid:2101 MP1 user1 pw1",
        "NETCONFIG STATIC 10.1.2.30 255.255.0.0 10.1.0.1 BASE07",
        "PPSCONFIG BDS ENABLE NEGATIVE 500 2000 20 -5",
        // Lock-out lines in another order than the pages, GLONASS absent.
        "LOCKOUT BDS 0X80000001",
        "LOCKOUT GPS 0X00000005",
        "LOCKOUT GAL 0X00000000",
        "ECUTOFF USER GPS 5.0 GLO 10.0 GAL 7.5 BDS 12.0 SBAS 5.0 QZSS 5.0",
        "RTKECUTOFF USER GPS 15.0 GLO 15.0 GAL 15.0 BDS 20.0 SBAS 15.0 QZSS 15.0",
        "NTRIPCONFIG NCOM1 SERVER V1 caster2.invalid:2102 MP2 \"\" pw2",
        "FIX NONE",
    };
    FakeReceiver rx(rules);
    QZvPortCtrlBase* pPort = Open(rx);
    ASSERT_NE(pPort, nullptr);
    rx.StartStream(STREAM_BINARY_LOGS | STREAM_NMEA, 50000);
    // FixQuality is read as signed, so only a positive quality parsed from the streamed position
    // logs counts. The position labels checked further down need it.
    ASSERT_TRUE(WaitUntil([&] { return static_cast<int8_t>(Shell.Tabs.GetPosData()->FixQuality) > 0; }));

    Menu();
    // The dialog is bound to the port that was current when Menu ran.
    EXPECT_EQ(Dialog().PortID(), pPort->UniquePortID);
    EXPECT_TRUE(Dialog().windowTitle().endsWith(Shell.Tabs.tabText(0))) << Dialog().windowTitle().toStdString();
    // The mode is the user's choice; a refresh leaves it.
    ChooseNetMode(1);
    // A set bit here means "in use", the reverse of a LOCKOUT mask. 0x00F0F0F0 sets bits 4-7,
    // 12-15 and 20-23, so GLONASS satellites 5-8, 13-16 and 21-24 are checked and the other twelve
    // unchecked. The reply has no GLONASS line, so these survive it.
    Dialog().SetGLOCheckBoxEnable(0x00F0F0F0);
    ASSERT_TRUE(Replies());
    // Stopped once the reply has been read. The position shown below stays as the stream left it.
    rx.StopStream();

    // The last NTRIP line, a server's: no user name row, its user name not shown.
    EXPECT_TRUE(Checked("pNtripSever"));
    EXPECT_FALSE(Checked("pNtripClient"));
    EXPECT_TRUE(Checked("pNtripEnable"));
    // A server's user name row is hidden; the mode test shows it coming back for a client.
    EXPECT_TRUE(W<QLineEdit>("pUsernameText")->isHidden());
    EXPECT_TRUE(W<QLabel>("pUsernamelabel")->isHidden());
    // Index 0 is V1. The send cases show index 1 going out as v2.
    EXPECT_EQ(W<QComboBox>("pNtripFormat")->currentIndex(), 0);
    // The stored "caster2.invalid:2102" is split at its colon into the caster name and the port.
    EXPECT_EQ(Text("pNtripNameText"), QStringLiteral("caster2.invalid"));
    EXPECT_EQ(Text("pPortText"), QStringLiteral("2102"));
    EXPECT_EQ(Text("pNtripMountPoint"), QStringLiteral("MP2"));
    EXPECT_EQ(Text("pPasswordText"), QStringLiteral("pw2"));
    // A server's stored "" is not copied into the field. A disabled line's "" is, as the length
    // test shows.
    EXPECT_EQ(Text("pUsernameText"), QString());

    const char* const octets[] = {"pNetIdAddress1", "pNetIdAddress2", "pNetIdAddress3", "pNetIdAddress4",
                                  "pNetMask1",      "pNetMask2",      "pNetMask3",      "pNetMask4",
                                  "pNetGatway1",    "pNetGatway2",    "pNetGatway3",    "pNetGatway4"};
    const char* const values[] = {"10", "1", "2", "30", "255", "255", "0", "0", "10", "1", "0", "1"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Text(octets[i]), QLatin1String(values[i])) << octets[i];
    EXPECT_EQ(Text("pNetHostname"), QStringLiteral("BASE07"));
    // STATIC agrees both with the reply and with the mode the user chose before it.
    EXPECT_EQ(W<QComboBox>("pNetMode")->currentText(), QStringLiteral("STATIC"));

    EXPECT_EQ(W<QComboBox>("pPpsconfigTimeref")->currentText(), QStringLiteral("BDS"));
    // The reply's ENABLE is matched to the list item, shown as "Enable".
    EXPECT_EQ(W<QComboBox>("pPpsconfigSwitch")->currentText(), QStringLiteral("Enable"));
    EXPECT_EQ(W<QComboBox>("pPpsconfigPolarity")->currentText(), QStringLiteral("NEGATIVE"));
    EXPECT_EQ(Text("pPpsconfigWidth"), QStringLiteral("500"));
    // The period box is editable; 2000 is shown whether or not it is one of its items.
    EXPECT_EQ(W<QComboBox>("pPpsconfigPeriod")->currentText(), QStringLiteral("2000"));
    EXPECT_EQ(Text("pPpsconfigRfDelay"), QStringLiteral("20"));
    EXPECT_EQ(Text("pPpsconfigUserDelay"), QStringLiteral("-5"));

    // A checked box is a satellite in use; each mask went to its own system,
    // and GLONASS, which the receiver did not list, keeps what the user chose.
    const struct
    {
        const char* pPrefix;
        int nSatellites;
        // The satellites expected unchecked, that is, locked out.
        std::set<int> Unchecked;
    } pages[] = {{"pGPSGEO", 32, {1, 3}},
                 {"pGLOGEO", 24, {1, 2, 3, 4, 9, 10, 11, 12, 17, 18, 19, 20}},
                 {"pGalGEO", 32, {}},
                 {"pBDSGEO", 32, {1, 32}}};
    for (const auto& page : pages)
        for (int n = 1; n <= page.nSatellites; ++n)
        {
            // Satellite boxes are named by prefix and number, from 1 up to the system's count.
            const QString sName = QLatin1String(page.pPrefix) + QString::number(n);
            EXPECT_EQ(Dialog().findChild<QCheckBox*>(sName)->isChecked(), page.Unchecked.count(n) == 0)
                << sName.toStdString();
        }
    // The cut-offs of the system page shown.
    EXPECT_EQ(Text("pElevMask"), QStringLiteral("5.0"));
    // GPS page in sight: 5.0 and 15.0 are the GPS entries of ECUTOFF and RTKECUTOFF.
    EXPECT_EQ(Text("pRTKElevMask"), QStringLiteral("15.0"));
    // LockWindow page 3 is BDS, with entries 12.0 and 20.0; page 1 is GLONASS, at 10.0. The same
    // two fields show whichever page is in sight.
    W<QTabWidget>("LockWindow")->setCurrentIndex(3);
    EXPECT_EQ(Text("pElevMask"), QStringLiteral("12.0"));
    EXPECT_EQ(Text("pRTKElevMask"), QStringLiteral("20.0"));
    W<QTabWidget>("LockWindow")->setCurrentIndex(1);
    EXPECT_EQ(Text("pElevMask"), QStringLiteral("10.0"));

    // The receiver has a fix: its position is shown.
    const POS_DATA_T* pPos = Shell.Tabs.GetPosData();
    // The hemisphere letter follows the sign of the parsed latitude.
    EXPECT_EQ(W<QLabel>("pPosLatNorthSouth")->text(), pPos->Latitude < 0 ? QStringLiteral("S") : QStringLiteral("N"));
    EXPECT_FALSE(W<QLabel>("pPosLatSecond")->text().isEmpty());
    EXPECT_FALSE(W<QLabel>("pPosHeight")->text().isEmpty());
    // Filling the dialog raised no prompt.
    EXPECT_TRUE(Shell.Prompt.Messages.isEmpty()) << Shell.Prompt.Messages.join('\n').toStdString();

    // A language change keeps what was read from the receiver.
    InstallMonitorTranslations(QStringLiteral("zh"));
    // Re-translates the dialog. label_31 changing shows the translation took, while every value
    // read from the receiver stays.
    Dialog().OnLanguageUpdate();
    EXPECT_NE(W<QLabel>("label_31")->text(), QStringLiteral("Hostname"));
    EXPECT_EQ(Text("pNetHostname"), QStringLiteral("BASE07"));
    EXPECT_EQ(Text("pPpsconfigWidth"), QStringLiteral("500"));
    EXPECT_EQ(W<QComboBox>("pPpsconfigPeriod")->currentText(), QStringLiteral("2000"));
    EXPECT_EQ(Text("pElevMask"), QStringLiteral("10.0"));
    EXPECT_FALSE(W<QLabel>("pPosHeight")->text().isEmpty());

    // What the user typed stays through the next reply, and OK sends it: a
    // cut-off on the page in sight, an NTRIP password.
    Set("pElevMask", QStringLiteral("17.5"));
    // Both fields are typed, then a fresh reply with the stored 10.0 and pw2 arrives; the typed
    // texts win.
    Set("pPasswordText", QStringLiteral("n3w"));
    Ask();
    ASSERT_TRUE(Replies());
    EXPECT_EQ(Text("pElevMask"), QStringLiteral("17.5"));
    EXPECT_EQ(Text("pPasswordText"), QStringLiteral("n3w"));
    // LockWindow is still on page 1, so the GLONASS OK sends the typed 17.5 and the stored RTK
    // value of 15.0, with the system word in upper case as this page writes it.
    const std::string sSent = Received(rx, pPort, [&] { Press("pGLOGEOK"); });
    EXPECT_NE(sSent.find("ECUTOFF GLO 17.5\r\nRTKECUTOFF GLO 15.0\r\n"), std::string::npos) << sSent;
}

TEST_F(RecvConfigTest, EachPageSendsItsExactCommandLinesToTheReceiver)
{
    // Default rules. No case asks for a reply, so each page holds only what the fresh dialog
    // starts with plus what Fill sets.
    FakeReceiver rx;
    QZvPortCtrlBase* pPort = Open(rx);
    ASSERT_NE(pPort, nullptr);
    const struct
    {
        const char* pName;
        std::function<void(RecvConfigTest&)> Fill;
        const char* pButton;
        std::string Expected;
    } cases[] = {
        {"DHCP, a host name typed is not sent",
         [](RecvConfigTest& t) { t.ChooseNetMode(0), t.Set("pNetHostname", QStringLiteral("BASE07")); },
         "pChangeNetMode", "netconfig dhcp\r\nsaveconfig\r\n"},
        {"static address, no host name",
         [](RecvConfigTest& t)
         {
             // STATIC enables the octet fields, as the mode test shows.
             t.ChooseNetMode(1);
             const char* const names[] = {"pNetIdAddress1", "pNetIdAddress2", "pNetIdAddress3", "pNetIdAddress4",
                                          "pNetMask1",      "pNetMask2",      "pNetMask3",      "pNetMask4",
                                          "pNetGatway1",    "pNetGatway2",    "pNetGatway3",    "pNetGatway4"};
             // The dotted addresses are joined from these in the order address, mask, gateway.
             const char* const octets[] = {"192", "168", "1", "10", "255", "255", "255", "0", "192", "168", "1", "1"};
             for (int i = 0; i < 12; ++i)
                 t.Set(names[i], QLatin1String(octets[i]));
             // An empty host name still sends a word in its place, as Expected shows.
             t.Set("pNetHostname", QString());
         },
         "pChangeNetMode", "netconfig static 192.168.1.10 255.255.255.0 192.168.1.1 Cindrel\r\nsaveconfig\r\n"},
        {"fixed position south and east",
         [](RecvConfigTest& t)
         {
             // 31 deg 30' 0" is 31 + 30/60 = 31.5 degrees. South makes it -31.5, written with
             // twelve decimals.
             t.Set("pRefLatDeg", QStringLiteral("31")), t.Set("pRefLatMinute", QStringLiteral("30"));
             t.Set("pRefLatSecond", QStringLiteral("0"));
             t.W<QRadioButton>("pRefLatSouth")->click();
             // 121 deg 0' 36" is 121 + 36/3600 = 121.01 degrees. The height goes out as typed.
             t.Set("pRefLonDeg", QStringLiteral("121")), t.Set("pRefLonMinute", QStringLiteral("0"));
             t.Set("pRefLonSecond", QStringLiteral("36"));
             t.Set("pRefHeight", QStringLiteral("12.5"));
         },
         "pRefOKButton", "fix position -31.500000000000 121.010000000000 12.5\r\nsaveconfig\r\n"},
        {"fixed position west, below the ellipsoid",
         [](RecvConfigTest& t)
         {
             t.Set("pRefLatDeg", QStringLiteral("0")), t.Set("pRefLatMinute", QStringLiteral("30"));
             t.Set("pRefLatSecond", QStringLiteral("0"));
             t.Set("pRefLonDeg", QStringLiteral("75")), t.Set("pRefLonMinute", QStringLiteral("15"));
             // "0.00000" seconds reads as zero. 75 deg 15' is 75.25 degrees, and West makes it
             // -75.25.
             t.Set("pRefLonSecond", QStringLiteral("0.00000"));
             t.W<QRadioButton>("pRefLonWest")->click();
             t.Set("pRefHeight", QStringLiteral("-20.25"));
         },
         "pRefOKButton", "fix position 0.500000000000 -75.250000000000 -20.25\r\nsaveconfig\r\n"},
        {"the shown position taken as the reference",
         [](RecvConfigTest& t)
         {
             // Shows -31.5, 121.01, 12.5 as the current position. The button copies it into the
             // reference fields, and the height comes back with three decimals.
             t.Dialog().OnPosCurPos(-31.5, 121.01, 12.5);
             t.Press("pRefCurPosButton");
         },
         "pRefOKButton", "fix position -31.500000000000 121.010000000000 12.500\r\nsaveconfig\r\n"},
        {"PPS of the first items",
         [](RecvConfigTest& t)
         {
             // Index 0 of each box is GPS, Enable, POSITIVE and a period of 50. The switch word
             // goes out as the item reads, "Enable".
             for (const char* pBox : {"pPpsconfigTimeref", "pPpsconfigSwitch", "pPpsconfigPolarity", "pPpsconfigPeriod"})
                 t.Choose(pBox, 0);
             t.Set("pPpsconfigWidth", QStringLiteral("1000"));
             t.Set("pPpsconfigRfDelay", QStringLiteral("0"));
             t.Set("pPpsconfigUserDelay", QStringLiteral("0"));
         },
         "pPPSOK", "PPSCONFIG GPS Enable POSITIVE 1000 50 0 0\r\nsaveconfig\r\n"},
        {"PPS with a typed period",
         [](RecvConfigTest& t)
         {
             t.Choose("pPpsconfigTimeref", 1);
             t.Choose("pPpsconfigSwitch", 1);
             t.Choose("pPpsconfigPolarity", 1);
             QComboBox* pPeriod = t.W<QComboBox>("pPpsconfigPeriod");
             // The period box is editable. Its line edit is cleared and typed into key by key, so
             // 5000 need not be an item of the list.
             pPeriod->lineEdit()->clear();
             QTest::keyClicks(pPeriod->lineEdit(), QStringLiteral("5000"));
             t.Set("pPpsconfigWidth", QStringLiteral("1000"));
             // The delays go out as typed, signs and decimals included.
             t.Set("pPpsconfigRfDelay", QStringLiteral("-3"));
             t.Set("pPpsconfigUserDelay", QStringLiteral("12.5"));
         },
         "pPPSOK", "PPSCONFIG BDS Disable NEGATIVE 1000 5000 -3 12.5\r\nsaveconfig\r\n"},
        {"GPS all but satellite 3",
         [](RecvConfigTest& t)
         {
             // Enable All makes every GPS box known and checked, and the click then unchecks
             // satellite 3, giving its one LOCKOUT line. This page writes the system word in lower
             // case in its cut-off lines.
             t.Press("pGPSGEOEnableALL");
             t.W<QCheckBox>("pGPSGEO3")->click();
             t.Set("pElevMask", QStringLiteral("10"));
             t.Set("pRTKElevMask", QStringLiteral("15"));
         },
         "pGPSGEOK", Lockouts("GPS", 32, {3}) + "ECUTOFF gps 10\r\nRTKECUTOFF gps 15\r\n"},
        {"GLONASS all in use, a negative cut-off",
         [](RecvConfigTest& t)
         {
             t.Press("pGPSGLOEnableALL");
             // The elevation cut-off may go below zero, so -5 is sent; the RTK cut-off's range
             // starts at 0.
             t.Set("pElevMask", QStringLiteral("-5"));
             t.Set("pRTKElevMask", QStringLiteral("0"));
         },
         "pGLOGEOK", Lockouts("GLO", 24, {}) + "ECUTOFF GLO -5\r\nRTKECUTOFF GLO 0\r\n"},
        {"Galileo all locked out",
         [](RecvConfigTest& t)
         {
             t.Press("pGalGEOEnableAll");
             // Enable All, then Disable All: all 32 satellites known and locked out.
             t.Press("pGalGEODisableAll");
             t.Set("pElevMask", QStringLiteral("7.5"));
             t.Set("pRTKElevMask", QStringLiteral("12.25"));
         },
         "pGalGEOK",
         Lockouts("GAL", 32, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                              17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}) +
             "ECUTOFF GAL 7.5\r\nRTKECUTOFF GAL 12.25\r\n"},
        {"BDS first and last in use",
         [](RecvConfigTest& t)
         {
             // The BDS page is brought forward before typing, since the cut-off fields hold the
             // page in sight. The mask sets bits 0 and 31, so satellites 1 and 32 are in use and
             // the other 30 locked out.
             t.W<QTabWidget>("LockWindow")->setCurrentIndex(3);
             t.Dialog().SetBDSCheckBoxEnable(0x80000001u);
             t.Set("pElevMask", QStringLiteral("90"));
             // "0.00" goes out unchanged, not reformatted.
             t.Set("pRTKElevMask", QStringLiteral("0.00"));
         },
         "pBDSGEOK",
         []
             {
                 std::set<int> locked;
                 for (int k = 2; k <= 31; ++k)
                     locked.insert(k);
                 return Lockouts("BDS", 32, locked);
             }() +
             "ECUTOFF BDS 90\r\nRTKECUTOFF BDS 0.00\r\n"},
        {"NTRIP off, nothing else looked at",
         [](RecvConfigTest& t)
         {
             t.W<QCheckBox>("pNtripEnable")->click();
             // Two clicks leave the box as it started, unchecked. OK then sends only the disable
             // line, with an empty field between ncom1 and disable, whatever the other fields
             // hold.
             t.W<QCheckBox>("pNtripEnable")->click();
         },
         "pNtripOK", "ntripconfig ncom1  disable\r\n"},
        {"NTRIP server",
         [](RecvConfigTest& t)
         {
             t.W<QCheckBox>("pNtripEnable")->click();
             t.W<QRadioButton>("pNtripSever")->click();
             // Format item 0 is v1. A server sends "" in place of the user name, for which its
             // page shows no field.
             t.Choose("pNtripFormat", 0);
             t.Set("pNtripNameText", QStringLiteral("caster.invalid"));
             t.Set("pPortText", QStringLiteral("2101"));
             t.Set("pNtripMountPoint", QStringLiteral("MP1"));
             t.Set("pPasswordText", QStringLiteral("pw"));
         },
         "pNtripOK", "NTRIPCONFIG ncom1 server v1 caster.invalid:2101 MP1 \"\" pw\r\n"},
        {"NTRIP client",
         [](RecvConfigTest& t)
         {
             t.W<QCheckBox>("pNtripEnable")->click();
             t.W<QRadioButton>("pNtripClient")->click();
             // Format item 1 is v2. A client sends the typed user name.
             t.Choose("pNtripFormat", 1);
             t.Set("pNtripNameText", QStringLiteral("caster.invalid"));
             t.Set("pPortText", QStringLiteral("2101"));
             t.Set("pNtripMountPoint", QStringLiteral("MP1"));
             t.Set("pUsernameText", QStringLiteral("u1"));
             t.Set("pPasswordText", QStringLiteral("pw"));
         },
         "pNtripOK", "NTRIPCONFIG ncom1 client v2 caster.invalid:2101 MP1 u1 pw\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // A fresh dialog shown without asking, so nothing from the receiver fills it.
        NewDialog().OnShowDialog();
        c.Fill(*this);
        // Expected must be the whole text the receiver got while OK ran.
        EXPECT_EQ(Received(rx, pPort, [&] { Press(c.pButton); }), c.Expected);
        // A page that has sent closes the dialog.
        EXPECT_FALSE(Dialog().isVisible());
    }
    // No case raised a prompt.
    EXPECT_TRUE(Shell.Prompt.Messages.isEmpty()) << Shell.Prompt.Messages.join('\n').toStdString();
}

TEST_F(RecvConfigTest, AFieldThatWouldMakeAMalformedCommandIsRefusedByNameAndNothingIsSent)
{
    // Every page filled from a receiver's reply; each case spoils one field.
    FakeReceiver rx(BaseStationWithIns());
    QZvPortCtrlBase* pPort = Open(rx);
    ASSERT_NE(pPort, nullptr);
    // Enable is clicked only when unchecked, since a click toggles it. A null pRole leaves the
    // role the reply set. Every field is then valid, so each case spoils just one.
    auto ntrip = [](RecvConfigTest& t, const char* pRole)
    {
        if (!t.Checked("pNtripEnable"))
            t.W<QCheckBox>("pNtripEnable")->click();
        if (pRole != nullptr)
            t.W<QRadioButton>(pRole)->click();
        t.Set("pNtripNameText", QStringLiteral("caster.invalid"));
        t.Set("pPortText", QStringLiteral("2101"));
        t.Set("pNtripMountPoint", QStringLiteral("MP1"));
        t.Set("pUsernameText", QStringLiteral("u1"));
        t.Set("pPasswordText", QStringLiteral("pw"));
    };
    // All twelve octets are 10, so only the field a case spoils is wrong.
    auto staticNet = [](RecvConfigTest& t)
    {
        t.ChooseNetMode(1);
        for (const char* p :
             {"pNetIdAddress1", "pNetIdAddress2", "pNetIdAddress3", "pNetIdAddress4", "pNetMask1", "pNetMask2",
              "pNetMask3", "pNetMask4", "pNetGatway1", "pNetGatway2", "pNetGatway3", "pNetGatway4"})
            t.Set(p, QStringLiteral("10"));
    };
    const struct
    {
        const char* pName;
        std::function<void(RecvConfigTest&)> Fill;
        const char* pButton;
        const char* pMessage;
    } cases[] = {
        {"an empty octet", [&](RecvConfigTest& t) { staticNet(t), t.Set("pNetIdAddress3", QString()); },
         "pChangeNetMode", "Warning|IP Address needs four numbers from 0 to 255."},
        {"an octet above 255", [&](RecvConfigTest& t) { staticNet(t), t.Set("pNetMask4", QStringLiteral("256")); },
         "pChangeNetMode", "Warning|Net Mask needs four numbers from 0 to 255."},
        {"an octet with a sign", [&](RecvConfigTest& t) { staticNet(t), t.Set("pNetGatway1", QStringLiteral("-1")); },
         "pChangeNetMode", "Warning|Gateway needs four numbers from 0 to 255."},
        {"a host name with a blank",
         [&](RecvConfigTest& t) { staticNet(t), t.Set("pNetHostname", QStringLiteral("base 7")); }, "pChangeNetMode",
         "Warning|Hostname must be one word, without blanks."},
        {"a host name of blanks", [&](RecvConfigTest& t) { staticNet(t), t.Set("pNetHostname", QStringLiteral("  ")); },
         "pChangeNetMode", "Warning|Hostname must be one word, without blanks."},
        {"a signed latitude, which would send \"--\"",
         [](RecvConfigTest& t)
         {
             // A sign in the degrees with South also clicked would put two minus signs in the
             // command. The sign is refused; the hemisphere buttons carry it.
             t.Set("pRefLatDeg", QStringLiteral("-31"));
             t.W<QRadioButton>("pRefLatSouth")->click();
         },
         "pRefOKButton",
         "Warning|Reference Latitude needs degrees from 0 to 90, and minutes and seconds from 0 to below 60, without "
         "a sign (N/S and E/W give the hemisphere)."},
        {"a latitude that is no number", [](RecvConfigTest& t) { t.Set("pRefLatMinute", QStringLiteral("3O")); },
         "pRefOKButton",
         "Warning|Reference Latitude needs degrees from 0 to 90, and minutes and seconds from 0 to below 60, without "
         "a sign (N/S and E/W give the hemisphere)."},
        {"sixty minutes of longitude", [](RecvConfigTest& t) { t.Set("pRefLonMinute", QStringLiteral("60")); },
         "pRefOKButton",
         "Warning|Reference Longitude needs degrees from 0 to 180, and minutes and seconds from 0 to below 60, "
         "without a sign (N/S and E/W give the hemisphere)."},
        {"a longitude beyond 180", [](RecvConfigTest& t) { t.Set("pRefLonDeg", QStringLiteral("180.5")); },
         "pRefOKButton",
         "Warning|Reference Longitude needs degrees from 0 to 180, and minutes and seconds from 0 to below 60, "
         "without a sign (N/S and E/W give the hemisphere)."},
        {"an empty height", [](RecvConfigTest& t) { t.Set("pRefHeight", QString()); }, "pRefOKButton",
         "Warning|Reference Height must be a number."},
        {"a height with a blank", [](RecvConfigTest& t) { t.Set("pRefHeight", QStringLiteral("12 5")); },
         "pRefOKButton", "Warning|Reference Height must be a number."},
        {"an empty PPS width", [](RecvConfigTest& t) { t.Set("pPpsconfigWidth", QString()); }, "pPPSOK",
         "Warning|Please input PPSconfig Width!"},
        {"a PPS width above 1000", [](RecvConfigTest& t) { t.Set("pPpsconfigWidth", QStringLiteral("1000.5")); },
         "pPPSOK", "Warning|PPSconfig Width is More than 1000 us!"},
        {"a PPS width that is no number", [](RecvConfigTest& t) { t.Set("pPpsconfigWidth", QStringLiteral("abc")); },
         "pPPSOK", "Warning|PPSconfig Width must be a number from 0 to 1000."},
        {"an empty PPS period", [](RecvConfigTest& t) { t.W<QComboBox>("pPpsconfigPeriod")->setEditText(QString()); },
         "pPPSOK", "Warning|PPSconfig Period must be a number."},
        {"an empty PPS delay", [](RecvConfigTest& t) { t.Set("pPpsconfigUserDelay", QString()); }, "pPPSOK",
         "Warning|PPSconfig User Delay must be a number."},
        {"an empty cut-off", [](RecvConfigTest& t) { t.Set("pElevMask", QString()); }, "pGPSGEOK",
         "Warning|Elevation Mask must be a number from -90 to 90."},
        {"a cut-off above 90",
         [](RecvConfigTest& t)
         {
             // The cut-off is checked on the page sent: 95 on BDS.
             t.W<QTabWidget>("LockWindow")->setCurrentIndex(3);
             t.Set("pElevMask", QStringLiteral("95"));
         },
         "pBDSGEOK",
         "Warning|Elevation Mask must be a number from -90 to 90."},
        {"an RTK cut-off above 90",
         [](RecvConfigTest& t)
         {
             // GLONASS page, with its RTK cut-off at 99.
             t.W<QTabWidget>("LockWindow")->setCurrentIndex(1);
             t.Set("pRTKElevMask", QStringLiteral("99"));
         },
         "pGLOGEOK",
         "Warning|RTK Elevation Mask must be a number from 0 to 90."},
        {"an empty RTK cut-off",
         [](RecvConfigTest& t)
         {
             // Galileo page, with its RTK cut-off empty.
             t.W<QTabWidget>("LockWindow")->setCurrentIndex(2);
             t.Set("pRTKElevMask", QString());
         },
         "pGalGEOK",
         "Warning|RTK Elevation Mask must be a number from 0 to 90."},
        {"NTRIP port and password empty: the port first",
         [&](RecvConfigTest& t)
         {
             ntrip(t, "pNtripClient");
             // Both fields are empty, yet one message comes: the port is reported and nothing
             // else.
             t.Set("pPortText", QString()), t.Set("pPasswordText", QString());
         },
         "pNtripOK", "Warning|Please input Port"},
        {"NTRIP mount point empty",
         [&](RecvConfigTest& t) { ntrip(t, "pNtripClient"), t.Set("pNtripMountPoint", QString()); }, "pNtripOK",
         "Warning|Please input Mount Point"},
        {"NTRIP caster empty", [&](RecvConfigTest& t) { ntrip(t, "pNtripSever"), t.Set("pNtripNameText", QString()); },
         "pNtripOK", "Warning|Please input Server Name"},
        {"NTRIP client without a user name",
         [&](RecvConfigTest& t) { ntrip(t, "pNtripClient"), t.Set("pUsernameText", QString()); }, "pNtripOK",
         "Warning|Please input Username "},
        {"a mount point with a space",
         [&](RecvConfigTest& t) { ntrip(t, "pNtripSever"), t.Set("pNtripMountPoint", QStringLiteral("MP 1")); },
         "pNtripOK", "Warning|Mount Point must be one word, without blanks."},
        {"a password with a blank",
         [&](RecvConfigTest& t) { ntrip(t, "pNtripClient"), t.Set("pPasswordText", QStringLiteral("p w")); },
         "pNtripOK", "Warning|Password must be one word, without blanks."},
        {"a user name with a line end",
         [&](RecvConfigTest& t) { ntrip(t, "pNtripClient"), t.Set("pUsernameText", QStringLiteral("u\r\nfreset")); },
         "pNtripOK", "Warning|Username must be one word, without blanks."},
        {"a caster with its port in it",
         [&](RecvConfigTest& t) { ntrip(t, "pNtripClient"), t.Set("pNtripNameText", QStringLiteral("c.invalid:1")); },
         "pNtripOK", "Warning|Server Name must not contain \":\"."},
        {"a port that is no number",
         [&](RecvConfigTest& t) { ntrip(t, "pNtripClient"), t.Set("pPortText", QStringLiteral("21o1")); }, "pNtripOK",
         "Warning|Port must be a number from 1 to 65535."},
        {"a port out of range",
         [&](RecvConfigTest& t) { ntrip(t, "pNtripClient"), t.Set("pPortText", QStringLiteral("70000")); }, "pNtripOK",
         "Warning|Port must be a number from 1 to 65535."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Each case runs on a fresh dialog filled from the reply, so only the spoiled field can
        // fail.
        NewDialog();
        Menu();
        ASSERT_TRUE(Replies());
        c.Fill(*this);
        // Cleared after the fill, so only the message of the OK is compared.
        Shell.Prompt.Messages.clear();
        EXPECT_EQ(Received(rx, pPort, [&] { Press(c.pButton); }), "");
        // Exactly one message, worded as listed.
        EXPECT_EQ(Shell.Prompt.Messages, QStringList(QLatin1String(c.pMessage)));
        // A refused page leaves the dialog open.
        EXPECT_TRUE(Dialog().isVisible());
    }
    // A refused PPS width is put back to 1000.
    NewDialog();
    Menu();
    ASSERT_TRUE(Replies());
    Set("pPpsconfigWidth", QStringLiteral("1000.5"));
    Press("pPPSOK");
    // After the refusal the width field is set back to 1000, the top of its range.
    EXPECT_EQ(Text("pPpsconfigWidth"), QStringLiteral("1000"));
}

TEST_F(RecvConfigTest, ATabSwitchNeverSendsOneReceiversSettingsToAnother)
{
    RECEIVER_RULES_T rulesA, rulesB;
    // The two receivers' stored settings differ in every field checked, so the text shown tells
    // which reply filled it.
    rulesA.UserConfig = {"NETCONFIG STATIC 10.0.0.2 255.0.0.0 10.0.0.1 RX-A",
                         "PPSCONFIG GPS ENABLE POSITIVE 200 1000 0 0"};
    rulesB.UserConfig = {"NETCONFIG STATIC 10.0.0.3 255.0.0.0 10.0.0.1 RX-B",
                         "PPSCONFIG BDS DISABLE NEGATIVE 800 500 5 5"};
    FakeReceiver rxA(rulesA), rxB(rulesB);
    QZvPortCtrlBase* pA = Open(rxA);
    QZvPortCtrlBase* pB = Open(rxB);
    ASSERT_TRUE(pA && pB);

    // Opened on A, and the user goes to B's tab before A has answered.
    Shell.Tabs.setCurrentIndex(0);
    Menu();
    // Switched before A's reply is parsed. The reply still fills the dialog, which stays bound to
    // A.
    Shell.Tabs.setCurrentIndex(1);
    ASSERT_TRUE(Replies());
    EXPECT_EQ(Text("pNetHostname"), QStringLiteral("RX-A"));
    EXPECT_EQ(Text("pPpsconfigWidth"), QStringLiteral("200"));

    // B's reply, asked by another window, does not fill the dialog; B's
    // position is not shown as A's.
    Ask();
    // The counter counts B's reply too, but the dialog, bound to A, keeps A's values.
    ASSERT_TRUE(Replies());
    EXPECT_EQ(Text("pNetHostname"), QStringLiteral("RX-A"));
    EXPECT_EQ(W<QComboBox>("pPpsconfigTimeref")->currentText(), QStringLiteral("GPS"));
    // A's position is shown, then an update with B's record (latitude -0.5) while B is current
    // clears it rather than show B's.
    Dialog().OnPosCurPos(31.5, 121.0, 10.0);
    POS_DATA_T positionOfB{};
    positionOfB.Latitude = -0.5;
    Dialog().OnUpdateRefCurPos(&positionOfB);
    EXPECT_EQ(W<QLabel>("pPosLatDeg")->text(), QString());

    // Pressing OK with B current sends A's page to A, nothing to B.
    rxB.Net().ClearReceived();
    // OK goes to the dialog's port, A, with the values A reported.
    EXPECT_EQ(Received(rxA, pA, [&] { Press("pPPSOK"); }),
              "PPSCONFIG GPS Enable POSITIVE 200 1000 0 0\r\nsaveconfig\r\n");
    // No bytes reach B.
    EXPECT_EQ(Received(rxB, pB, [] {}), "");

    // Opened on B, it starts blank rather than from A or the form's defaults, then shows B.
    Menu();
    // Menu with B current binds the dialog to B.
    EXPECT_EQ(Dialog().PortID(), pB->UniquePortID);
    // Blank until B's reply arrives; neither A's values nor the form's starting values remain.
    EXPECT_EQ(Text("pNetHostname"), QString());
    EXPECT_EQ(Text("pPpsconfigWidth"), QString());
    ASSERT_TRUE(Replies());
    EXPECT_EQ(Text("pNetHostname"), QStringLiteral("RX-B"));
    // The current tab goes back to A while the dialog stays on B.
    Shell.Tabs.setCurrentIndex(0);
    // B reported a static address: OK keeps it static.
    EXPECT_EQ(Received(rxB, pB, [&] { Press("pChangeNetMode"); }),
              "netconfig static 10.0.0.3 255.0.0.0 10.0.0.1 RX-B\r\nsaveconfig\r\n");
    EXPECT_EQ(Received(rxA, pA, [] {}), "");

    // Its port closed, the dialog sends nowhere and says so.
    Shell.Tabs.setCurrentIndex(1);
    Menu();
    ASSERT_TRUE(Replies());
    // The dialog's own port, B's tab, is closed.
    Shell.Tabs.OnClosePort(1);
    Shell.Prompt.Messages.clear();
    // Nothing is sent, to A or anywhere else.
    EXPECT_EQ(Received(rxA, pA, [&] { Press("pPPSOK"); }), "");
    EXPECT_EQ(Shell.Prompt.Messages,
              QStringList(QStringLiteral("Warning|The port of this receiver is not open: nothing was sent.")));
    EXPECT_TRUE(Dialog().isVisible());
}

namespace
{
// A prompt that tells the boxes that wait for the user from those that do not.
class CRoadPrompt : public CScriptedPrompt
{
public:
    // Title and text of each message passed through Message, the call for boxes that wait for the
    // user.
    QStringList Waiting;
    void Message(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText) override
    {
        // Kept in the same "title|text" form as Messages.
        Waiting << sTitle + "|" + sText;
        // The base class still handles the message, so it reaches Messages as well.
        CScriptedPrompt::Message(pParent, eIcon, sTitle, sText);
    }
};
} // namespace

TEST_F(RecvConfigTest, AReplyWithoutPpsSettingsIsReportedWithoutWaitingAndFillsTheOtherPages)
{
    RECEIVER_RULES_T rules;
    rules.UserConfig = {"LOCKOUT GPS 0X00000002", "ECUTOFF USER GPS 5.0 GLO 10.0 GAL 7.5 BDS 12.0 SBAS 5.0 QZSS 5.0",
                        "RTKECUTOFF USER GPS 15.0 GLO 15.0 GAL 15.0 BDS 20.0 SBAS 15.0 QZSS 15.0"};
    FakeReceiver rx(rules);
    ASSERT_NE(Open(rx), nullptr);
    // This test's own prompt: the PPS error must appear in its Messages but not in Waiting.
    CRoadPrompt prompt;
    Menu();
    ASSERT_TRUE(Replies());
    // The missing PPSCONFIG line is the one error.
    EXPECT_EQ(prompt.Messages, QStringList(QStringLiteral("Error|Get PPSConfigList Fail!!")));
    // Reported without a box that waits.
    EXPECT_TRUE(prompt.Waiting.isEmpty());
    // LOCKOUT GPS 0X00000002 sets bit 1, so satellite 2 is locked out and satellite 1 stays in
    // use.
    EXPECT_FALSE(Checked("pGPSGEO2"));
    EXPECT_TRUE(Checked("pGPSGEO1"));
    // The GPS cut-off still fills.
    EXPECT_EQ(Text("pElevMask"), QStringLiteral("5.0"));
}

TEST_F(RecvConfigTest, ASystemTheReplyDoesNotListIsNotSentAndTheDialogSaysWhy)
{
    // The fake receiver's stored configuration has a LOCKOUT line for GPS only.
    RECEIVER_RULES_T rules;
    // Checks what the rest of the test rests on: the default rules list exactly one LOCKOUT line,
    // and it is entry 2.
    ASSERT_EQ(std::count_if(rules.UserConfig.begin(), rules.UserConfig.end(),
                            [](const std::string& s) { return s.rfind("LOCKOUT", 0) == 0; }),
              1);
    ASSERT_EQ(rules.UserConfig[2], "LOCKOUT GPS 0X00000000");
    // Bit 2 set: GPS satellite 3 locked out, 4 in use.
    rules.UserConfig[2] = "LOCKOUT GPS 0X00000004";
    FakeReceiver rx(rules);
    QZvPortCtrlBase* pPort = Open(rx);
    ASSERT_NE(pPort, nullptr);
    Menu();
    ASSERT_TRUE(Replies());
    EXPECT_FALSE(Checked("pGPSGEO3"));
    EXPECT_TRUE(Checked("pGPSGEO4"));
    // BDS's boxes are not known: shown as such, not sent; its cut-offs are.
    EXPECT_EQ(W<QCheckBox>("pBDSGEO1")->checkState(), Qt::PartiallyChecked);
    // With no BDS LOCKOUT line, OK sends only the cut-offs the reply gave, and one warning names
    // what was left out.
    EXPECT_EQ(Received(rx, pPort, [&] { Press("pBDSGEOK"); }), "ECUTOFF BDS 5.0\r\nRTKECUTOFF BDS 10.0\r\n");
    EXPECT_EQ(Shell.Prompt.Messages,
              QStringList("Warning|LOCKOUT BDS was not sent: the receiver's reply has no LOCKOUT BDS line.\n\n"
                          "Nothing was sent in their place. Type the values to send them, or open the window again "
                          "to ask the receiver for its settings."));
    // A satellite the user clicks is known from then on, and only it is sent.
    Menu();
    // A fresh reply makes the BDS boxes unknown again; the earlier prompt is then cleared.
    ASSERT_TRUE(Replies());
    Shell.Prompt.Messages.clear();
    W<QTabWidget>("LockWindow")->setCurrentIndex(3);
    // Two clicks leave satellite 5 known and locked out. Only it goes out; the other 31 are still
    // unknown, so the warning comes again.
    W<QCheckBox>("pBDSGEO5")->click();
    W<QCheckBox>("pBDSGEO5")->click();
    EXPECT_EQ(Received(rx, pPort, [&] { Press("pBDSGEOK"); }),
              "LOCKOUT BDS 5\r\nECUTOFF BDS 5.0\r\nRTKECUTOFF BDS 10.0\r\n");
    EXPECT_EQ(Shell.Prompt.Messages.size(), 1);
}

TEST_F(RecvConfigTest, ASatellitePageNoReplyHasFilledSendsOnlyWhatTheUserChose)
{
    RECEIVER_RULES_T silent;
    silent.AnswersUserConfig = false;
    FakeReceiver rxA, rxB(silent);
    QZvPortCtrlBase* pA = Open(rxA);
    QZvPortCtrlBase* pB = Open(rxB);
    ASSERT_TRUE(pA && pB);
    // The message for a page nothing has filled names all three of its commands, then gives the
    // closing advice; %1 is the system word.
    const auto refusal = [](const char* pWord)
    {
        return QStringLiteral("Warning|LOCKOUT %1 was not sent: the receiver has not answered yet.\n"
                              "ECUTOFF %1 was not sent: the receiver has not answered yet.\n"
                              "RTKECUTOFF %1 was not sent: the receiver has not answered yet.\n\n"
                              "Nothing was sent in their place. Type the values to send them, or open the window "
                              "again to ask the receiver for its settings.")
            .arg(QLatin1String(pWord));
    };

    // A asked, and OK pressed before the event loop has run, so before its reply can have been read.
    Shell.Tabs.setCurrentIndex(0);
    // Menu and Press run in one Act with no event loop between them, so A's reply cannot have been
    // read when OK runs.
    const std::string sEarly = Received(rxA, pA,
                                        [&]
                                        {
                                            Menu();
                                            Press("pGPSGEOK");
                                        });
    // Neither LOCKOUT lines nor cut-offs went out.
    EXPECT_EQ(sEarly.find("LOCKOUT"), std::string::npos) << sEarly;
    EXPECT_EQ(sEarly.find("ECUTOFF"), std::string::npos) << sEarly;
    EXPECT_EQ(Shell.Prompt.Messages, QStringList(refusal("GPS")));
    EXPECT_TRUE(Dialog().isVisible());
    // Once the reply has filled the page, the same OK sends it.
    ASSERT_TRUE(Replies());
    Shell.Prompt.Messages.clear();
    // After the reply, all 32 GPS satellites are in use, and the cut-offs 5.0 and 10.0 come from
    // the default rules' reply.
    EXPECT_EQ(Received(rxA, pA, [&] { Press("pGPSGEOK"); }),
              Lockouts("GPS", 32, {}) + "ECUTOFF gps 5.0\r\nRTKECUTOFF gps 10.0\r\n");
    EXPECT_TRUE(Shell.Prompt.Messages.isEmpty()) << Shell.Prompt.Messages.join('\n').toStdString();

    // B never answers: opened on it, the dialog forgets A's boxes and no page sends.
    Shell.Tabs.setCurrentIndex(1);
    Menu();
    // Waits until B has received the ask, so the silence below means B is not answering, not that
    // the ask never left.
    ASSERT_TRUE(WaitUntil([&] { return rxB.Net().Received().find("USERCONFIG") != std::string::npos; }));
    // Every satellite page is refused, and nothing reaches B.
    EXPECT_EQ(Received(rxB, pB,
                       [&]
                       {
                           for (const char* p : {"pGPSGEOK", "pGLOGEOK", "pGalGEOK", "pBDSGEOK"})
                               Press(p);
                       }),
              "");
    // One refusal per OK, in the order pressed.
    EXPECT_EQ(Shell.Prompt.Messages, QStringList({refusal("GPS"), refusal("GLO"), refusal("GAL"), refusal("BDS")}));
    EXPECT_TRUE(Dialog().isVisible());
    // Enable All and Disable All set a page as a whole: the user's choice is
    // sent, and the cut-offs, neither read nor typed, are not.
    Shell.Prompt.Messages.clear();
    const auto choose = [&](const char* pAll, const char* pOK)
    {
        // Shown again each time, since a page that sends closes the dialog.
        Dialog().OnShowDialog();
        return Received(rxB, pB,
                        [&]
                        {
                            Press(pAll);
                            Press(pOK);
                        });
    };
    // Enable All makes all BDS boxes known. The 32 UNLOCKOUT lines go out, but no cut-offs.
    EXPECT_EQ(choose("pBDSGEOEnableAll", "pBDSGEOK"), Lockouts("BDS", 32, {}));
    std::set<int> all;
    for (int k = 1; k <= 24; ++k)
        all.insert(k);
    // Disable All locks out all 24 GLONASS satellites.
    EXPECT_EQ(choose("pGPSGLODisableAll", "pGLOGEOK"), Lockouts("GLO", 24, all));
    // Each of the two OKs warns about the cut-offs it left out.
    ASSERT_EQ(Shell.Prompt.Messages.size(), 2);
    EXPECT_TRUE(Shell.Prompt.Messages[1].startsWith(
        QStringLiteral("Warning|ECUTOFF GLO was not sent: the receiver has not answered yet.\n")));
}

TEST_F(RecvConfigTest, TheReferencePageShowsTheStoredFixedPositionAndSendsItBackAsWritten)
{
    CMemoryPortCtrl& port = AddMemoryPort();
    // The receiver's own position: 31 deg 30' S, 121 deg 0.6' E, RTK fixed.
    port.Receive(
        QByteArray::fromStdString(Nmea("GPGGA,012345.00,3130.0000,S,12100.6000,E,4,12,0.8,12.500,M,2.500,M,3,0007") +
                                  Nmea("GPGGA,012346.00,3130.0000,S,12100.6000,E,4,12,0.8,12.500,M,2.500,M,4,0007")));
    // A reference to the parser's record, so each case can set FixQuality directly. The sentences
    // fed above read 3130.0000,S as 31 deg 30' S and 12100.6000,E as 121 deg 0.6' E, that is
    // 121.01 degrees, with quality 4.
    POS_DATA_T& position = Shell.Tabs.GetPosDataParser()->m_PosData;
    ASSERT_TRUE(WaitUntil([&] { return position.FixQuality == 4; }));
    const char* const refs[] = {"pRefLatDeg",    "pRefLatMinute", "pRefLatSecond", "pRefLonDeg",
                                "pRefLonMinute", "pRefLonSecond", "pRefHeight"};
    // A base station's stored position, not where its antenna is now: shown
    // and sent back as the receiver wrote it, with or without a fix.
    const char* const kStored[] = {"10", "20", "44.44444", "20", "30", "0.00000", "-5.123"};
    const struct
    {
        const char* pName;
        const char* pFixLine;
        uint8_t FixQuality;
        const char* pSent; // null: nothing sent
    } cases[] = {
        {"a fixed position and a fix", "FIX POSITION 10.345679012 -20.5 -5.123", 4,
         "fix position 10.345679012 -20.5 -5.123\r\nsaveconfig\r\n"},
        {"a fixed position without a fix", "FIX POSITION 10.345679012 -20.5 -5.123", 0,
         "fix position 10.345679012 -20.5 -5.123\r\nsaveconfig\r\n"},
        {"a fix and no fixed position", "FIX NONE", 4, nullptr},
    };
    std::string sent; // what the dialog sends its port
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Set before the reply, so the cases show the stored position shown and sent whether or
        // not the receiver reports quality 4.
        position.FixQuality = c.FixQuality;
        NewDialog();
        // A second listener beside the manager, collecting exactly what the dialog emits.
        QObject::connect(&Dialog(), &QZvRecvConfig::SignalSendRecvConfigToPort, &Dialog(),
                         [&](uint, QByteArray Bytes) { sent += Bytes.toStdString(); });
        Menu();
        // A framed reply built by hand. The PPS line keeps the PPS page from reporting an error,
        // and only the FIX line varies.
        port.Receive(QByteArrayLiteral("<USERCONFIG\r\n") + kPpsLine[0].c_str() + "\r\n" + c.pFixLine +
                     "\r\n<USERCONFIG OK\r\n");
        ASSERT_TRUE(Replies());
        // 10.345679012 degrees is 10 deg, then 0.345679012 x 60 = 20.74074072 minutes, giving 20',
        // and 0.74074072 x 60 = 44.44444 seconds. -20.5 is 20 deg 30' W. With FIX NONE every field
        // stays empty.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Text(refs[i]), c.pSent ? QLatin1String(kStored[i]) : QString()) << refs[i];
        // West is checked only for the stored -20.5.
        EXPECT_EQ(Checked("pRefLonWest"), c.pSent != nullptr);
        Shell.Prompt.Messages.clear();
        sent.clear();
        Press("pRefOKButton");
        // The stored figures go back as the receiver wrote them, not rebuilt with twelve decimals.
        // With FIX NONE nothing goes.
        EXPECT_EQ(sent, c.pSent ? c.pSent : "");
        // A prompt is raised exactly when nothing was sent.
        EXPECT_EQ(Shell.Prompt.Messages.isEmpty(), c.pSent != nullptr);
    }
    // "Current Position" is the user's choice: the shown position goes.
    Dialog().OnPosCurPos(-31.5, 121.01, 12.5);
    // Current Position replaces the stored values with the shown -31.5, 121.01 and 12.5. The line
    // sent then carries twelve decimals for the angles and three for the height.
    Press("pRefCurPosButton");
    sent.clear();
    Press("pRefOKButton");
    EXPECT_EQ(sent, "fix position -31.500000000000 121.010000000000 12.500\r\nsaveconfig\r\n");
}

TEST_F(RecvConfigTest, TheStoredNtripAndPpsLinesFillTheirPagesWhateverTheirLength)
{
    CMemoryPortCtrl& port = AddMemoryPort();
    const QString sPps = QStringLiteral("PPSCONFIG GPS ENABLE POSITIVE 1000 1000 0 0");
    const struct
    {
        const char* pName;
        QStringList Lines;
        std::function<void(RecvConfigTest&)> Check;
    } cases[] = {
        {"six fields: no user name, no password",
         {sPps, "NTRIPCONFIG NCOM1 CLIENT V2 caster.invalid:2101 MP1"},
         [](RecvConfigTest& t)
         {
             EXPECT_TRUE(t.Checked("pNtripClient"));
             // V2 is format item 1.
             EXPECT_EQ(t.W<QComboBox>("pNtripFormat")->currentIndex(), 1);
             EXPECT_EQ(t.Text("pUsernameText"), QString());
             EXPECT_EQ(t.Text("pPasswordText"), QString());
             EXPECT_EQ(t.Text("pNtripMountPoint"), QStringLiteral("MP1"));
         }},
        {"seven fields: no user name, no password",
         {sPps, "NTRIPCONFIG NCOM1 CLIENT V2 caster.invalid:2101 MP1 u1"},
         [](RecvConfigTest& t)
         {
             // With seven fields, the lone seventh word fills neither the user name nor the
             // password.
             EXPECT_EQ(t.Text("pUsernameText"), QString());
             EXPECT_EQ(t.Text("pPasswordText"), QString());
         }},
        {"disabled: the empty user name shown as stored",
         {sPps, "NTRIPCONFIG NCOM1 DISABLED V1 caster.invalid:2101 MP1 \"\" pw"},
         [](RecvConfigTest& t)
         {
             // A disabled line's "" is shown literally. The role reads as client, Enable is off,
             // and the user name row is visible.
             EXPECT_EQ(t.Text("pUsernameText"), QStringLiteral("\"\""));
             EXPECT_TRUE(t.Checked("pNtripClient"));
             EXPECT_FALSE(t.Checked("pNtripEnable"));
             EXPECT_FALSE(t.W<QLineEdit>("pUsernameText")->isHidden());
         }},
        // A running link without its caster's port or mount point could not be
        // read: nothing of it is shown, and OK would not send it.
        {"a caster without a port",
         {sPps, "NTRIPCONFIG NCOM1 SERVER V2 caster.invalid MP9 \"\" pw"},
         [](RecvConfigTest& t)
         {
             // A caster without a port leaves the page unread: no name, and no role checked.
             EXPECT_EQ(t.Text("pNtripNameText"), QString());
             EXPECT_FALSE(t.Checked("pNtripSever"));
         }},
        {"only the mode",
         {sPps, "NTRIPCONFIG NCOM1 CLIENT"},
         [](RecvConfigTest& t)
         {
             // A line with only the mode does not even set the role.
             EXPECT_FALSE(t.Checked("pNtripClient"));
             EXPECT_EQ(t.Text("pNtripNameText"), QString());
         }},
        {"too short to read",
         {sPps, "NTRIPCONFIG NCOM1"},
         [](RecvConfigTest& t) { EXPECT_FALSE(t.Checked("pNtripClient") || t.Checked("pNtripSever")); }},
        {"a switch word in lower case is the same word",
         {"PPSCONFIG BDS enable NEGATIVE 1000 1000 0 0"},
         [](RecvConfigTest& t)
         {
             // The lower-case "enable" is matched to the list item "Enable".
             EXPECT_EQ(t.W<QComboBox>("pPpsconfigSwitch")->currentText(), QStringLiteral("Enable"));
             EXPECT_EQ(t.W<QComboBox>("pPpsconfigTimeref")->currentText(), QStringLiteral("BDS"));
             EXPECT_EQ(t.W<QComboBox>("pPpsconfigPeriod")->currentText(), QStringLiteral("1000"));
         }},
        {"words the lists lack, shown and sent as the receiver has them",
         {"PPSCONFIG GAL ENABLE_FIX_ONLY RISING 1000 1000 0 0"},
         [](RecvConfigTest& t)
         {
             EXPECT_EQ(t.W<QComboBox>("pPpsconfigTimeref")->currentText(), QStringLiteral("GAL"));
             EXPECT_EQ(t.W<QComboBox>("pPpsconfigSwitch")->currentText(), QStringLiteral("ENABLE_FIX_ONLY"));
             EXPECT_EQ(t.W<QComboBox>("pPpsconfigPolarity")->currentText(), QStringLiteral("RISING"));
             // GAL is added as an item of its own, making three. OnPPSOK returns the command text,
             // keeping the receiver's words.
             EXPECT_EQ(t.W<QComboBox>("pPpsconfigTimeref")->count(), 3);
             EXPECT_EQ(t.Dialog().OnPPSOK(),
                       QStringLiteral("PPSCONFIG GAL ENABLE_FIX_ONLY RISING 1000 1000 0 0\r\nsaveconfig\r\n"));
         }},
        {"PPS too short to read",
         {"PPSCONFIG BDS ENABLE NEGATIVE 300"},
         [](RecvConfigTest& t)
         {
             // A line this short leaves the width and time reference empty and raises the PPS
             // error. The error is cleared here so the check after the loop sees no prompts.
             EXPECT_EQ(t.Text("pPpsconfigWidth"), QString());
             EXPECT_EQ(t.W<QComboBox>("pPpsconfigTimeref")->currentText(), QString());
             EXPECT_EQ(t.Shell.Prompt.Messages, QStringList(QStringLiteral("Error|Get PPSConfigList Fail!!")));
             t.Shell.Prompt.Messages.clear();
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        NewDialog();
        Menu();
        // The reply is framed between a "<USERCONFIG" line and a "<USERCONFIG OK" line.
        port.Receive(("<USERCONFIG\r\n" + c.Lines.join(QStringLiteral("\r\n")) + "\r\n<USERCONFIG OK\r\n").toUtf8());
        ASSERT_TRUE(Replies());
        c.Check(*this);
    }
    EXPECT_TRUE(Shell.Prompt.Messages.isEmpty()) << Shell.Prompt.Messages.join('\n').toStdString();
}

TEST_F(RecvConfigTest, APositionShowsInDegreesMinutesAndSecondsOfItsHemisphere)
{
    const struct
    {
        double dLat, dLon, dHeight;
        // The texts of the nine labels, in the order the labels array lists them.
        const char* Shown[9]; // N/S, deg, min, sec, E/W, deg, min, sec, height
    } cases[] = {
        {-31.5, 121.01, 12.5, {"S", "31", "30", "0.00000", "E", "121", "0", "36.00000", "12.500"}},
        // Just below a whole degree: the next degree, not "60.00000" seconds.
        {10.99999999999, -0.0000001, -3.25, {"N", "11", "0", "0.00000", "W", "0", "0", "0.00036", "-3.250"}},
        {0.0, -179.75, 8848.125, {"N", "0", "0", "0.00000", "W", "179", "45", "0.00000", "8848.125"}},
    };
    const char* const labels[] = {"pPosLatNorthSouth", "pPosLatDeg",      "pPosLatMinute",
                                  "pPosLatSecond",     "pPosLonEastWest", "pPosLonDeg",
                                  "pPosLonMinute",     "pPosLonSecond",   "pPosHeight"};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dLat);
        // OnPosCurPos returns 0.0 in each case. In the second case, -0.0000001 degrees of
        // longitude is 0.0000001 x 3600 = 0.00036 seconds West.
        EXPECT_EQ(Dialog().OnPosCurPos(c.dLat, c.dLon, c.dHeight), 0.0);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(W<QLabel>(labels[i])->text(), QLatin1String(c.Shown[i])) << labels[i];
    }
    // The 800 ms update converts the record's radians.
    POS_DATA_T pos{};
    // OnUpdateRefCurPos takes radians: -31.5 degrees times pi/180 shows as 31 deg 30' S, and
    // 121.01 degrees as 121 deg 0' 36".
    pos.Latitude = -31.5 / 180.0 * 3.141592653589793;
    pos.Longitude = 121.01 / 180.0 * 3.141592653589793;
    pos.Height = 12.5;
    Dialog().OnUpdateRefCurPos(&pos);
    EXPECT_EQ(W<QLabel>("pPosLatMinute")->text(), QStringLiteral("30"));
    EXPECT_EQ(W<QLabel>("pPosLonSecond")->text(), QStringLiteral("36.00000"));
    EXPECT_EQ(W<QLabel>("pPosLatNorthSouth")->text(), QStringLiteral("S"));
    // Degrees, minutes and seconds to decimal degrees, minutes not range-checked.
    EXPECT_EQ(Dialog().OnRefGetLat("31", "30", "0"), QStringLiteral("31.500000000000"));
    // 10 deg 60' is 10 + 60/60 = 11 degrees. OnRefGetLat accepts sixty minutes, while the page's
    // OK refuses them.
    EXPECT_EQ(Dialog().OnRefGetLat("10", "60", "0"), QStringLiteral("11.000000000000"));
}

TEST_F(RecvConfigTest, TheModeEnablesTheAddressFieldsAndTheRoleTheUserNameRow)
{
    // Shown, so the isVisible checks below reflect the widgets' own state.
    Dialog().OnShowDialog();
    QComboBox* pMode = W<QComboBox>("pNetMode");
    const char* const octets[] = {"pNetIdAddress1", "pNetMask3", "pNetGatway4"};
    // setCurrentIndex alone, without activated, is enough to enable and disable the octet fields.
    pMode->setCurrentIndex(0);
    for (const char* p : octets)
        EXPECT_FALSE(W<QLineEdit>(p)->isEnabled()) << p;
    // The host name stays editable under DHCP too.
    EXPECT_TRUE(W<QLineEdit>("pNetHostname")->isEnabled());
    pMode->setCurrentIndex(1);
    for (const char* p : octets)
        EXPECT_TRUE(W<QLineEdit>(p)->isEnabled()) << p;
    // A server hides the user name row and its label; a client shows them.
    Press("pNtripSever");
    EXPECT_FALSE(W<QLineEdit>("pUsernameText")->isVisible());
    EXPECT_FALSE(W<QLabel>("pUsernamelabel")->isVisible());
    Press("pNtripClient");
    EXPECT_TRUE(W<QLineEdit>("pUsernameText")->isVisible());
    // Every Cancel closes the dialog.
    for (const char* pCancel : {"pRefCancelButton", "pPPSCancel", "pGPSGEOCancel", "pGLOGEOCancel", "pGalGEOCancel",
                                "pBDSGEOCancel", "pNtripCancel"})
    {
        // Shown again before each button, since each Cancel hides the dialog. Press brings each
        // button's page forward first.
        Dialog().show();
        Press(pCancel);
        EXPECT_FALSE(Dialog().isVisible()) << pCancel;
    }
}

// The network page shows the mode the receiver reports, from its user
// configuration or else from its reply to "netconfig" when the port opened, so
// that OK keeps a static receiver static (and one on DHCP on DHCP); with the
// mode neither reported nor chosen, OK sends nothing and says why.
TEST_F(RecvConfigTest, TheNetworkPageKeepsTheModeTheReceiverReports)
{
    const struct
    {
        const char* pName;
        std::vector<std::string> UserConfig;
        std::string NetConfigReply;
        std::string Expected;
    } cases[] = {
        {"static in the user configuration, on the prompt's line",
         {"NETCONFIG STATIC 192.168.7.20 255.255.255.0 192.168.7.1 BASE07",
          "PPSCONFIG GPS ENABLE POSITIVE 1000 1000 0 0"},
         "NETCONFIG DHCP",
         "netconfig static 192.168.7.20 255.255.255.0 192.168.7.1 BASE07\r\nsaveconfig\r\n"},
        {"static in the netconfig reply alone",
         {"PPSCONFIG GPS ENABLE POSITIVE 1000 1000 0 0"},
         "NETCONFIG STATIC 10.8.0.5 255.255.0.0 10.8.0.1 RX9",
         "netconfig static 10.8.0.5 255.255.0.0 10.8.0.1 RX9\r\nsaveconfig\r\n"},
        {"DHCP in the user configuration",
         {"NETCONFIG DHCP 10.8.0.5 255.255.0.0 10.8.0.1 RX9", "PPSCONFIG GPS ENABLE POSITIVE 1000 1000 0 0"},
         "NETCONFIG STATIC 10.8.0.5 255.255.0.0 10.8.0.1 RX9",
         "netconfig dhcp\r\nsaveconfig\r\n"},
        {"no mode reported", {"PPSCONFIG GPS ENABLE POSITIVE 1000 1000 0 0"}, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        RECEIVER_RULES_T rules;
        // The fake answers on its prompt's line.
        rules.RepliesOnPromptLine = true;
        rules.UserConfig = c.UserConfig;
        // The fake's reply to "netconfig", read when the port opened.
        rules.NetConfig = c.NetConfigReply;
        FakeReceiver rx(rules);
        QZvPortCtrlBase* pPort = Open(rx);
        ASSERT_NE(pPort, nullptr);
        // Each case opens a new receiver. Its tab is found by port ID, since closing earlier ports
        // shifts the indices.
        Shell.Tabs.setCurrentIndex(Shell.Tabs.GetTabIndexByPortID(pPort->UniquePortID));
        NewDialog();
        Menu();
        ASSERT_TRUE(Replies());
        Shell.Prompt.Messages.clear();
        // In the first case, STATIC from the user configuration wins over the DHCP netconfig
        // reply. In the third, DHCP wins over STATIC.
        EXPECT_EQ(Received(rx, pPort, [&] { Press("pChangeNetMode"); }), c.Expected);
        // A warning is expected only when no mode was reported.
        const QStringList said =
            c.Expected.empty() ? QStringList("Warning|The receiver's network mode is not known: choose DHCP or STATIC.")
                               : QStringList();
        EXPECT_EQ(Shell.Prompt.Messages, said);
        // Closed, so the next case starts with its own receiver's port.
        Shell.Tabs.OnClosePort(Shell.Tabs.GetTabIndexByPortID(pPort->UniquePortID));
    }
}
