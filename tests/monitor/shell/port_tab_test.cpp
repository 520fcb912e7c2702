// The port tab set against fake receivers, driven as a user drives it: ports
// opened by typing "open", tabs appearing and closing, the status bar
// following the current tab, logging, baud rates and scripts per tab,
// firmware upgrades to the receiver's boot loader, and every failure a port
// reports.
#include <gtest/gtest.h>

#include <QAbstractSocket>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "monitor/parsing/pos_data_parser.h"
#include "monitor/parsing/status_msg_parser.h"
#include "monitor/ports/file_port_ctrl.h"
#include "monitor/ports/uart_port_ctrl.h"
#include "monitor/ports/usb/usb_link.h"
#include "monitor/shell/monitor_translations.h"
#include "monitor/shell/script_process.h"
#include "support/monitor/fake_receiver.h"
#include "support/monitor/held_line.h"
#include "support/monitor/receiver_ports.h"
#include "support/monitor/shell_stand_in.h"
#include "support/test_caster.h"
#include "support/usb/usb_mem_backend.h"
#include "support/usb/usb_sim_receiver.h"

namespace
{
// The device name of a fake receiver as a QString; tab texts, box titles and status bar lines in
// the expectations are built from it.
QString Name(FakeReceiver& Rx) { return QString::fromStdString(Rx.Rx().Name()); }

// Matches by substring over every label, so one part of a status line (a version, a port name, an
// address) can be checked wherever it sits; with no labels the answer is false.
bool Shows(QZvStatusBar& Bar, const QString& sPart)
{
    for (QLabel* pLabel : Bar.findChildren<QLabel*>())
    {
        if (pLabel->text().contains(sPart))
            return true;
    }
    return false;
}

// Writes v least significant byte first at nOffset..nOffset+3; for example 0x1A2B at offset 32
// gives the bytes 2B 1A 00 00. The array must already hold nOffset + 4 bytes, which the 64-byte
// header in FirmwareImage does.
void PutU32(QByteArray* p, int nOffset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        (*p)[nOffset + i] = static_cast<char>(v >> (8 * i));
}

// A firmware image for the product code nProduct: the 64-byte header (body
// length, MD5 of the body, product, magic) and a body of nBody bytes.
QByteArray FirmwareImage(uint32_t nProduct, int nBody)
{
    // The body bytes follow i * 7 + 3, cut to 8 bits, so the MD5 covers varied content: i = 0
    // gives 3, i = 1 gives 10, i = 37 gives 262, stored as 6.
    QByteArray body;
    for (int i = 0; i < nBody; ++i)
        body.append(static_cast<char>(i * 7 + 3));
    // The header starts zero-filled, so every field not written below reads as zero.
    QByteArray image(64, '\0');
    // Offset 4 holds the body length, so the reader can tell where the body ends.
    PutU32(&image, 4, static_cast<uint32_t>(nBody));
    // The 16-byte digest replaces exactly 16 bytes at offsets 16..31, so the header stays 64 bytes
    // long.
    image.replace(16, 16, QCryptographicHash::hash(body, QCryptographicHash::Md5));
    // The product code sits at offset 32; the refusal test changes only this value to get a
    // hardware mismatch.
    PutU32(&image, 32, nProduct);
    // Four fixed bytes go at offsets 38..41, between the product field and the end of the header.
    image.replace(38, 4, QByteArray("\x71\x72\x73\x74", 4));
    // The whole image is 64 + nBody bytes long; for example, a 5000-byte body gives 5064 bytes.
    return image + body;
}

// Open failure is recorded as a non-fatal expectation and the path is still returned, so the test
// goes on and fails later where the file is used.
QString WriteFile(const QTemporaryDir& Dir, const QString& sName, const QByteArray& Content)
{
    const QString sPath = Dir.filePath(sName);
    // The QFile closes when it leaves scope, so the content is on disk before the caller passes
    // the path on.
    QFile file(sPath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Content);
    return sPath;
}

// A loopback port that nothing listens on.
quint16 FreeTcpPort()
{
    // Listening on any port lets the system pick a free one; the server closes when it leaves
    // scope, so connections to that port are refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// Gives the oldest question that waits its answer.
void Answer(CScriptedPrompt& Prompt, bool bYes)
{
    // An ASSERT inside a void helper returns only from the helper, and the calling test goes on
    // with the failure recorded.
    ASSERT_FALSE(Prompt.Deferred.empty());
    // The callback is moved out and popped before it runs, so a question it asks in turn can be
    // queued without disturbing this one.
    auto onAnswer = std::move(Prompt.Deferred.front());
    Prompt.Deferred.pop_front();
    onAnswer(bYes);
}

// A client of the test caster on 127.0.0.1:nPort, with the default settings.
NTRIP_CONFIG_T CasterConfig(quint16 nPort)
{
    // Starts from the library's defaults and changes only the server and port, so each test sets
    // just the fields it exercises.
    NTRIP_CONFIG_T config;
    NtripSetDefaultConfig(&config);
    std::strcpy(config.ServerName, "127.0.0.1");
    config.Port = nPort;
    return config;
}

// True once the port's receiver has answered the property query, within 20 seconds.
bool PropertyRead(QZvPortCtrlBase* pCtrl)
{
    return WaitUntil([pCtrl] { return pCtrl->IsPropertyValid(); }, 20000);
}
} // namespace

TEST(PortTabs, OpenCommandGivesEachPortOneTab)
{
    ShellStandIn shell;
    FakeReceiver rx1, rx2;
    ASSERT_TRUE(rx1.Plug());
    ASSERT_TRUE(rx2.Plug());
    // Argument 1 of each recorded reconnect request carries the port's unique id, as the check
    // below reads it.
    QSignalSpy reconnect(&shell.Tabs, &CPortTab::SignalReconnectPort);

    // Open returns the new port's controller, or nullptr when no new port is made, as the second
    // "open" of the same device shows.
    QZvPortCtrlBase* pFirst = shell.Open(rx1.Rx().Name());
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(shell.Tabs.tabText(0), Name(rx1));
    // The tab gets its port icon as soon as it is made, before the receiver answers.
    EXPECT_FALSE(shell.Tabs.tabIcon(0).isNull());
    ASSERT_TRUE(PropertyRead(pFirst));
    // The receiver's answer to the property query reaches the tab's view.
    EXPECT_TRUE(WaitUntil([&] { return shell.Tabs.GetTxView(0)->toPlainText().contains("<VERSION OK"); }));

    // Typing "open" again for the same device connects its tab again.
    EXPECT_EQ(shell.Open(rx1.Rx().Name()), nullptr);
    // The repeated "open" makes no second tab for the device.
    EXPECT_EQ(shell.Tabs.count(), 1);
    ASSERT_EQ(reconnect.count(), 1);
    // The reconnect names the very port already open.
    EXPECT_EQ(reconnect.at(0).at(1).toUInt(), pFirst->UniquePortID);

    // The second port is opened at an explicit rate of 115200.
    QZvPortCtrlBase* pSecond = shell.Open(rx2.Rx().Name(), 115200);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(shell.Tabs.count(), 2);
    EXPECT_EQ(shell.Tabs.currentIndex(), 0) << "a new tab is not made current";
    // Behind the current tab its port hands its bytes over as seldom as any
    // hidden port, the current one as often as the current tab's does.
    EXPECT_TRUE(WaitUntil([&] { return pSecond->GetTimerInterval() == QZvPortCtrlBase::INACTIVE_TIMER_INTERVAL; }));
    // The current tab's port runs at the active interval, while the new one behind it drops to the
    // inactive one.
    EXPECT_EQ(pFirst->GetTimerInterval(), QZvPortCtrlBase::ACTIVE_TIMER_INTERVAL);

    // A device that is not there gets a tab that says so, and a box.
    QTemporaryDir dir;
    // The path lies inside a fresh temporary folder and is never created, so no device can be
    // there.
    const std::string missing = dir.filePath("ttyGNSS9").toStdString();
    ASSERT_NE(shell.Open(missing), nullptr);
    // The box is reported asynchronously; the scripted prompt records each as "title|text", here
    // the device path and the reason.
    ASSERT_TRUE(WaitUntil([&] { return !shell.Prompt.Messages.isEmpty(); }));
    EXPECT_EQ(shell.Prompt.Messages.at(0), QString::fromStdString(missing) +
                                               "|Can not open Port\nThe device does not exist (unplugged, or a wrong "
                                               "name).");

    // A device another program holds is occupied: its port does not open,
    // says why, and leaves the other program's line as it was.
    FakeReceiver held;
    // A receiver that another program takes first, to test an occupied line.
    ASSERT_TRUE(held.Plug());
    COtherProgram terminal;
    ASSERT_TRUE(terminal.Start(held.Rx().Name(), "picocom"));
    ASSERT_NE(shell.Open(held.Rx().Name()), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return shell.Prompt.Messages.size() == 2; }));
    // The reason names the holding program and its process id.
    EXPECT_EQ(shell.Prompt.Messages.at(1),
              Name(held) + QStringLiteral("|Can not open Port\nIt is in use: picocom (process %1) has it open.")
                               .arg(terminal.Pid()));
    // The line keeps the rate the other program left it at, so opening it did not reconfigure it.
    EXPECT_EQ(9600u, held.Rx().SlaveRate());
    terminal.Stop();
    // Stop the other program before checking, so the receiver shows everything that came in while
    // the shell tried the port.
    EXPECT_TRUE(held.Rx().Received().empty()) << "nothing was written to it";
    // Index 3 is the held device's tab (tabs 0 to 3 are rx1, rx2, the missing device and the held
    // one); the missing device's tab stays.
    emit shell.Tabs.tabCloseRequested(3);

    // Closing a tab closes its port.
    const uint firstId = pFirst->UniquePortID;
    // Of three tabs, closing tab 0 leaves two.
    emit shell.Tabs.tabCloseRequested(0);
    EXPECT_EQ(shell.Tabs.count(), 2);
    // The manager drops the port as well, not only the tab.
    EXPECT_EQ(shell.Manager.GetPortCtrl(firstId), nullptr);
    EXPECT_EQ(shell.Tabs.GetTabIndexByPortID(firstId), -1);
    // The remaining tabs shift left, so rx2's tab is now index 0.
    EXPECT_EQ(shell.Tabs.tabText(0), Name(rx2));
}

TEST(PortTabs, OpenCommandTakesAUsbReceiverOnTheTypedChannel)
{
    ShellStandIn shell;
    // No receiver on USB: the port is asked for and reported as not openable.
    UsbLinkSetBackend(std::make_shared<CUsbMemBackend>());
    // Open gives nullptr here; the failure box follows asynchronously.
    EXPECT_EQ(shell.Open("USB1"), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !shell.Prompt.Messages.isEmpty(); }));
    EXPECT_EQ(shell.Prompt.Messages.at(0), "USB1|Can not open Port");

    // Two receivers: "USB2" is channel 2 of the one listed first.
    auto backend = std::make_shared<CUsbMemBackend>();
    // The receiver called second here is added to the backend first; the checks below show that
    // channel 2 still belongs to the other one, so the order of Add does not decide which receiver
    // a typed channel reaches.
    std::shared_ptr<CUsbSimReceiver> second =
        backend->Add(std::make_shared<CUsbSimReceiver>("ZR-480 GNSS", "ZR4800119"));
    std::shared_ptr<CUsbSimReceiver> first =
        backend->Add(std::make_shared<CUsbSimReceiver>("ZR-480 GNSS", "ZR4800110"));
    for (auto* p : {&first, &second})
        (*p)->SetTiming({1, 50});
    // Zero means the backend was taken.
    ASSERT_EQ(0, UsbLinkSetBackend(backend));
    // The lowercase "usb2" is accepted, and the tab still reads "USB2".
    shell.Cmd.ParseCmd(QStringLiteral("open -t usb2"));
    ASSERT_EQ(shell.Tabs.count(), 1);
    QZvPortCtrlBase* pCtrl = shell.Tabs.GetPortCtrl(0);
    // The port's name is the receiver's name and serial, while the tab is named by the channel.
    ASSERT_EQ(pCtrl->PortType, QZvPortCtrlBase::PORT_TYPE_USB);
    EXPECT_EQ(pCtrl->GetPortName(), QStringLiteral("ZR-480 GNSS ZR4800110"));
    // The tab is named by the channel, so that two channels of one receiver differ.
    EXPECT_EQ(shell.Tabs.tabText(0), QStringLiteral("USB2"));
    // Channel input index 1 is channel 2, as the failure message says.
    EXPECT_TRUE(WaitUntil([&] { return !first->GetChannelInput(1).empty(); }))
        << "the property query went to channel 2 of the first receiver";
    // The other receiver got nothing on that channel.
    EXPECT_TRUE(second->GetChannelInput(1).empty());
    // Still only the box from the empty backend; opening the channel raised no new one.
    EXPECT_EQ(shell.Prompt.Messages.size(), 1);
    // Channel 1 of the same receiver beside it.
    shell.Cmd.ParseCmd(QStringLiteral("open -t usb1"));
    ASSERT_EQ(shell.Tabs.count(), 2);
    // Channel 1 reaches the same receiver as channel 2.
    EXPECT_EQ(shell.Tabs.GetPortCtrl(1)->GetPortName(), QStringLiteral("ZR-480 GNSS ZR4800110"));
    EXPECT_EQ(shell.Tabs.tabText(1), QStringLiteral("USB1"));
    // Closing index 1 before index 0 keeps index 0 pointing at the first tab.
    emit shell.Tabs.tabCloseRequested(1);
    emit shell.Tabs.tabCloseRequested(0);
    // The backend is set through a free function, not per shell, so an empty one is put back for
    // the tests that follow.
    UsbLinkSetBackend(std::make_shared<CUsbMemBackend>());
}

TEST(PortTabs, StatusBarFollowsTheCurrentTab)
{
    ShellStandIn shell;
    // The rover changes only its port name and keeps the default version line and network settings
    // that the first tick shows.
    RECEIVER_RULES_T rover;
    rover.Port = "COM1";
    RECEIVER_RULES_T base;
    // The base differs in rate, version line and network configuration, so every status part must
    // change on switching.
    base.Rate = 460800;
    base.VersionLine = "ZV200-B1,R4.0.2,x,1A2B0002,ID:201801234B560077,SN:456,F:1F";
    base.NetConfig = "NETCONFIG STATIC 10.0.0.5 255.255.255.0";
    FakeReceiver rx1(rover), rx2(base);
    ASSERT_TRUE(rx1.Plug());
    ASSERT_TRUE(rx2.Plug());
    // Only the base is given its non-default rate; the rover opens at the rate the first tick
    // shows, 115200.
    QZvPortCtrlBase* pRover = shell.Open(rx1.Rx().Name());
    QZvPortCtrlBase* pBase = shell.Open(rx2.Rx().Name(), 460800);
    ASSERT_TRUE(PropertyRead(pRover));
    ASSERT_TRUE(PropertyRead(pBase));
    // Records each change of the web server action's visibility; argument 0 is the visible flag.
    QSignalSpy webServer(&shell.StatusBar, &QZvStatusBar::SignalSetActionWebServerVisible);

    // Tick stands in for the main window's timer, which refreshes the receiver parts of the status
    // bar.
    shell.Tick();
    EXPECT_TRUE(Shows(shell.StatusBar, QStringLiteral("<b>Serial</b>: %1, 115200").arg(Name(rx1))));
    EXPECT_TRUE(Shows(shell.StatusBar, QStringLiteral("R3.1.0 ZV100")));
    EXPECT_TRUE(Shows(shell.StatusBar, QStringLiteral("COM1")));
    EXPECT_TRUE(Shows(shell.StatusBar, QStringLiteral("http://192.168.1.20")));

    // Switching tabs renews the port at once and the rest on the next tick.
    shell.Tabs.setCurrentIndex(1);
    // The port part changes on the tab switch itself, before any tick.
    EXPECT_TRUE(Shows(shell.StatusBar, QStringLiteral("<b>Serial</b>: %1, 460800").arg(Name(rx2))));
    shell.Tick();
    // The version and network parts wait for the tick.
    EXPECT_TRUE(Shows(shell.StatusBar, QStringLiteral("R4.0.2 ZV200")));
    EXPECT_TRUE(Shows(shell.StatusBar, QStringLiteral("COM2")));
    EXPECT_TRUE(Shows(shell.StatusBar, QStringLiteral("http://10.0.0.5")));
    // Nothing of the previous tab's receiver is left.
    EXPECT_FALSE(Shows(shell.StatusBar, QStringLiteral("COM1")));
    // The visibility was set at least once per tick, and the latest setting shows the action.
    EXPECT_TRUE(webServer.count() >= 2 && webServer.last().at(0).toBool());

    // The reload button asks the current port's receiver again.
    rx2.Rx().ClearReceived();
    // The reload button's signal is emitted directly, as the status bar would.
    emit shell.StatusBar.SignalRecheckPortProperty();
    // Both queries go to the current port's receiver, in this order and each ended by CR LF.
    EXPECT_TRUE(rx2.Rx().WaitForText("version\r\nnetconfig\r\n", 20000));

    // With no tab left the status bar shows no port.
    emit shell.Tabs.tabCloseRequested(1);
    // Closing index 1 first keeps index 0 valid for the second close.
    emit shell.Tabs.tabCloseRequested(0);
    EXPECT_EQ(shell.Tabs.count(), 0);
    // No "Serial" label is left once the last tab is gone.
    EXPECT_FALSE(Shows(shell.StatusBar, QStringLiteral("Serial")));
}

TEST(PortTabs, ClosingATabReturnsWithinASecondWhateverItsPortDoes)
{
    QTemporaryDir dir;
    // A 200 KiB body keeps the upgrade running long enough to close the tab partway through.
    const QString sImage = WriteFile(dir, "fw.img", FirmwareImage(0x1A2B, 200 * 1024));
    enum STATE_E
    {
        STREAMING,
        DETECTING_THE_RATE,
        UPGRADING,
        RETRYING_TCP,
    };
    // Each case names the port state the tab is closed in.
    const std::pair<const char*, STATE_E> cases[] = {
        {"streaming", STREAMING},
        {"detecting the rate", DETECTING_THE_RATE},
        {"upgrading", UPGRADING},
        {"retrying a refused TCP connection", RETRYING_TCP},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        ShellStandIn shell;
        RECEIVER_RULES_T rules;
        // A rate of 0, both in the receiver's rules and in Open, gives the rate-detection case.
        rules.Rate = c.second == DETECTING_THE_RATE ? 0 : 115200;
        rules.Loader.SilentBlock = 20;
        FakeReceiver rx(rules);
        ASSERT_TRUE(rx.Plug());
        QZvPortCtrlBase* pCtrl = nullptr;
        if (c.second == RETRYING_TCP)
        {
            TCP_CONFIG_T tcp;
            tcp.IPAddress = QStringLiteral("127.0.0.1");
            // Nothing listens on this port, so the connection is refused and the port retries.
            tcp.Port = FreeTcpPort();
            shell.Prompt.Answers.push_back(true); // "OK": the port goes on retrying
            shell.Manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_TCP, &tcp);
            ASSERT_EQ(shell.Tabs.count(), 1);
            pCtrl = shell.Tabs.GetPortCtrl(0);
            // The refusal question has been asked, so the port is in its retry state before the
            // close.
            ASSERT_TRUE(WaitUntil([&] { return !shell.Prompt.Questions.isEmpty(); }));
        }
        else
        {
            pCtrl = shell.Open(rx.Rx().Name(), c.second == DETECTING_THE_RATE ? 0 : 115200);
            ASSERT_NE(pCtrl, nullptr);
        }
        if (c.second == STREAMING)
        {
            ASSERT_TRUE(PropertyRead(pCtrl));
            // The stream is started and partly sent, so the close happens while data still
            // arrives.
            rx.StartStream(STREAM_ALL, 400000);
            ASSERT_TRUE(rx.WaitSent(200000, 20000));
        }
        if (c.second == UPGRADING)
        {
            ASSERT_TRUE(PropertyRead(pCtrl));
            shell.Prompt.Paths.push_back(sImage);
            shell.Tabs.OnSetUpgradeFWTab();
            // At least ten blocks have reached the boot loader, so the upgrade is underway.
            ASSERT_TRUE(WaitUntil([&] { return rx.Loader().Blocks().size() >= 10; }));
        }
        if (c.second == DETECTING_THE_RATE)
            QTest::qWait(100);
        // Only the synchronous handling of the close request is timed; it must return within 1000
        // ms.
        QElapsedTimer clock;
        clock.start();
        emit shell.Tabs.tabCloseRequested(0);
        EXPECT_LT(clock.elapsed(), 1000);
        // The tab is gone as soon as the request returns, not after the port thread finishes.
        EXPECT_EQ(shell.Tabs.count(), 0);
        // Called in every case, streaming or not, before the next case builds a fresh shell.
        rx.StopStream();
        // Whatever the port thread still reports finds no tab and no view.
        QTest::qWait(300);
    }
}

TEST(PortTabs, FirmwareUpgradeFromATabReachesTheBootLoader)
{
    ShellStandIn shell;
    QTemporaryDir dir;
    // A 5000-byte body gives an image of 5064 bytes.
    const QByteArray image = FirmwareImage(0x1A2B, 5000);
    const QString sImage = WriteFile(dir, "fw.img", image);
    FakeReceiver rx;
    ASSERT_TRUE(rx.Plug());
    QZvPortCtrlBase* pCtrl = shell.Open(rx.Rx().Name());
    ASSERT_TRUE(PropertyRead(pCtrl));
    const QString sTab = shell.Tabs.tabText(0);

    // Each queued path answers one file chooser, oldest first.
    shell.Prompt.Paths.push_back(sImage);
    shell.Tabs.OnSetUpgradeFWTab();
    // Exactly one chooser was opened, titled "Image File".
    EXPECT_EQ(shell.Prompt.Choosers, QStringList{"Image File"});
    // The power-off warning is the only box before the upgrade starts.
    EXPECT_EQ(shell.Prompt.Messages, QStringList{"Warning|Do not power off during upgrade!!!"});
    // The tab is marked while the upgrade runs.
    EXPECT_EQ(shell.Tabs.tabText(0), sTab + "-Upgrading");
    ASSERT_TRUE(WaitUntil([&] { return rx.Loader().Done(); }, 20000));
    // The completion box is the second, after the warning.
    ASSERT_TRUE(WaitUntil([&] { return shell.Prompt.Messages.size() == 2; }, 20000));
    EXPECT_EQ(shell.Prompt.Messages.at(1), "Firmware Upgrade complete|" + Name(rx) + " Firmware Upgrade complete");
    // The mark is taken off when the upgrade completes.
    EXPECT_EQ(shell.Tabs.tabText(0), sTab);
    // The loader received the image padded to whole 1024-byte blocks: 5064 % 1024 = 968, so 1024 -
    // 968 = 56 bytes of 0x1A follow, giving 5120 bytes; the outer % 1024 gives no padding to an
    // image that already fills its last block.
    QByteArray padded = image;
    padded.append(QByteArray((1024 - image.size() % 1024) % 1024, '\x1A'));
    EXPECT_EQ(QByteArray::fromStdString(rx.Loader().Image()), padded);
}

TEST(PortTabs, FirmwareUpgradeIsRefusedWithItsReason)
{
    QTemporaryDir dir;
    const QString sGood = WriteFile(dir, "good.img", FirmwareImage(0x1A2B, 3000));
    const QString sOther = WriteFile(dir, "other.img", FirmwareImage(0x7777, 3000));
    QByteArray broken = FirmwareImage(0x1A2B, 3000);
    // Byte 100 lies in the body (the header ends at 64); XOR with 0x55 always changes it, so the
    // stored MD5 no longer matches.
    broken[100] = static_cast<char>(broken[100] ^ 0x55);
    const QString sBroken = WriteFile(dir, "broken.img", broken);
    // Plain text, too short even for the 64-byte header.
    const QString sNoImage = WriteFile(dir, "notes.txt", "not an image at all");
    const struct
    {
        const char* Name;
        uint Rate;
        QString Path;
        const char* Message; // the box after the power warning, or the only one
    } cases[] = {
        {"another product", 115200, sOther, "Invalid Port|Hardware mismatch!"},
        {"damaged body", 115200, sBroken, "Invalid Port|Image check sum invalid!"},
        {"no image", 115200, sNoImage, "Invalid Port|Not Valid Image!"},
        {"a folder", 115200, dir.path(), "Image File|Not a file: "},
        {"too fast a line", 921600, sGood,
         "Staging Error|The maximum baud matching rate for firmware updates is 460800, compared to the current "
         "921600!!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ShellStandIn shell;
        // Any signal here would mean the refused image went on to the port.
        QSignalSpy upgrade(&shell.Tabs, &CPortTab::SignalUpgradeFWTab);
        RECEIVER_RULES_T rules;
        rules.Rate = c.Rate;
        FakeReceiver rx(rules);
        ASSERT_TRUE(rx.Plug());
        QZvPortCtrlBase* pCtrl = shell.Open(rx.Rx().Name(), c.Rate);
        ASSERT_TRUE(PropertyRead(pCtrl));
        shell.Prompt.Paths.push_back(c.Path);
        shell.Tabs.OnSetUpgradeFWTab();
        ASSERT_FALSE(shell.Prompt.Messages.isEmpty());
        // The last box is checked, since some refusals come after the power warning; startsWith
        // lets the folder case end with its path.
        EXPECT_TRUE(shell.Prompt.Messages.last().startsWith(QString::fromLatin1(c.Message)))
            << shell.Prompt.Messages.join('\n').toStdString();
        EXPECT_EQ(upgrade.count(), 0);
        // A refused upgrade leaves the tab unmarked.
        EXPECT_FALSE(shell.Tabs.tabText(0).contains("-Upgrading"));
        // An abandoned XMODEM upgrade leaves no XMODEM mode behind.
        shell.Prompt.Paths.push_back(c.Path);
        // The same file through the XMODEM path is refused as well, and the port leaves XMODEM
        // mode.
        shell.Tabs.OnSetXModemFWTab();
        EXPECT_EQ(upgrade.count(), 0);
        EXPECT_FALSE(pCtrl->IsXModemMode());
    }

    // A receiver that never described itself is not upgraded.
    ShellStandIn shell;
    RECEIVER_RULES_T mute;
    // Rate 0 here gives a receiver that does not answer the property query, so its product stays
    // unknown.
    mute.Rate = 0;
    FakeReceiver rx(mute);
    ASSERT_TRUE(rx.Plug());
    shell.Open(rx.Rx().Name());
    shell.Tabs.OnSetUpgradeFWTab();
    // This is the only box, and it comes before any file is asked for.
    EXPECT_EQ(shell.Prompt.Messages, QStringList{"Not Valid Halvorne Product|Only support Halvorne product"});
    EXPECT_TRUE(shell.Prompt.Choosers.isEmpty());
}

TEST(PortTabs, UpgradeInProgressCanBeCancelledFromItsTab)
{
    ShellStandIn shell;
    QTemporaryDir dir;
    // 50 KiB, so there is time to cancel.
    const QString sImage = WriteFile(dir, "fw.img", FirmwareImage(0x1A2B, 50 * 1024));
    RECEIVER_RULES_T rules;
    rules.Loader.SilentBlock = 5;
    FakeReceiver rx(rules);
    ASSERT_TRUE(rx.Plug());
    QZvPortCtrlBase* pCtrl = shell.Open(rx.Rx().Name());
    ASSERT_TRUE(PropertyRead(pCtrl));
    shell.Prompt.Paths.push_back(sImage);
    shell.Tabs.OnSetUpgradeFWTab();
    // At least five blocks have gone over before the cancel.
    ASSERT_TRUE(WaitUntil([&] { return rx.Loader().Blocks().size() >= 5; }));
    // "Yes" answers the cancel question.
    shell.Prompt.Answers.push_back(true);
    // While an upgrade runs, the same action asks whether to cancel it instead of starting
    // another.
    shell.Tabs.OnSetUpgradeFWTab();
    EXPECT_EQ(shell.Prompt.Questions.last(),
              "Firmware upgrading, Cancel?|the firmware is upgrading, do you want to cancel current upgrading");
    // The mark goes at once, on the answer, before the port stops.
    EXPECT_FALSE(shell.Tabs.tabText(0).contains("-Upgrading"));
    // The loader saw exactly one cancel.
    EXPECT_TRUE(WaitUntil([&] { return rx.Loader().Cans() == 1; }));
    // The port leaves the upgrading state later, on its own thread.
    EXPECT_TRUE(WaitUntil([&] { return !pCtrl->IsUpgrading(); }));
}

TEST(PortTabs, UsbUpgradeFailureNamesItsReason)
{
    ShellStandIn shell;
    QTemporaryDir dir;
    REPLAY_CONFIG_T replay;
    replay.FileName = QStringLiteral("rover.log");
    // A replay port gives a tab with a known name and no hardware.
    replay.FilePath = WriteFile(dir, "rover.log", "#BESTPOSA\r\n");
    ASSERT_EQ(shell.Manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_REPLAY, &replay), 0);
    const uint uid = shell.Tabs.GetPortUniqueID(0);
    // Each code and the reason shown for it; a code without a reason is shown by number, 0 and the
    // int minimum among them.
    const std::pair<int, const char*> cases[] = {
        {-1, "input error"},
        {-4, "USB busy"},
        {-5, "timeout"},
        {3, "Out of Memory"},
        {-6, "image refused by the receiver"},
        {-7, "USB link lost"},
        {-8, "cancelled"},
        {-9, "Unknown error -9"},
        {0, "Unknown error 0"},
        {-2147483647 - 1, "Unknown error -2147483648"},
    };
    for (const auto& c : cases)
    {
        // The mark is set before each report, so the tab-text check shows that every failure takes
        // it off.
        shell.Tabs.SetTabUpgradingMark(uid, true);
        shell.Tabs.OnUsbUpdateFail(uid, c.first);
        // The box is titled "Fail" and its text is the tab's name, a colon and the reason.
        EXPECT_EQ(shell.Prompt.Messages.last(), QStringLiteral("Fail|rover.log: ") + c.second) << c.first;
        EXPECT_EQ(shell.Tabs.tabText(0), "rover.log");
    }
    // Reports of a port that is gone show nothing.
    const int before = shell.Prompt.Messages.size();
    shell.Tabs.OnUsbUpdateFail(uid + 100, -4);
    shell.Tabs.OnUpdateFail(uid + 100);
    shell.Tabs.OnUpgradeFWComplete(0);
    EXPECT_EQ(shell.Prompt.Messages.size(), before);
}

TEST(PortTabs, MarksLocksAndNames)
{
    ShellStandIn shell;
    QTemporaryDir dir;
    for (const char* pName : {"rover.log", "base.log"})
    {
        REPLAY_CONFIG_T replay;
        replay.FileName = QString::fromLatin1(pName);
        replay.FilePath = WriteFile(dir, pName, "$GPGGA\r\n");
        ASSERT_EQ(shell.Manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_REPLAY, &replay), 0);
    }
    const uint rover = shell.Tabs.GetPortUniqueID(0);
    // Ids map back to indices; an unknown id gives -1.
    EXPECT_EQ(shell.Tabs.GetTabIndexByPortID(rover), 0);
    EXPECT_EQ(shell.Tabs.GetTabIndexByPortID(rover + 100), -1);
    // Index -1 gives id 0, which is never a port's id here.
    EXPECT_EQ(shell.Tabs.GetPortUniqueID(-1), 0u);
    // The second replay port got the next id, rover + 1; lookup by name returns an int, with -1
    // when no tab has that name.
    EXPECT_EQ(shell.Tabs.GetPortIDByName("base.log"), static_cast<int>(rover + 1));
    EXPECT_EQ(shell.Tabs.GetPortIDByName("none"), -1);

    shell.Tabs.SetTabUpgradingMark(rover, true);
    // Marking twice still adds the suffix only once.
    shell.Tabs.SetTabUpgradingMark(rover, true);
    EXPECT_EQ(shell.Tabs.tabText(0), "rover.log-Upgrading");
    shell.Tabs.SetTabUpgradingMark(rover, false);
    EXPECT_EQ(shell.Tabs.tabText(0), "rover.log");

    // Argument 0 of each emission is the new lock state.
    QSignalSpy lock(shell.Tabs.GetTxView(0), &CZvTxtBrowser::SignalSetPortLockStatus);
    shell.Tabs.OnLockTabOne();
    EXPECT_EQ(shell.Tabs.tabText(0), "rover.log-[Lock]");
    // Pausing adds its mark after the lock mark.
    shell.Tabs.OnTriggerCurTxViewStopShow();
    EXPECT_EQ(shell.Tabs.tabText(0), "rover.log-[Lock]-Pause");
    EXPECT_TRUE(shell.Tabs.GetCurTxView()->m_bPause);
    // Toggling lock and pause again takes both marks off.
    shell.Tabs.OnLockTabOne();
    shell.Tabs.OnTriggerCurTxViewStopShow();
    EXPECT_EQ(shell.Tabs.tabText(0), "rover.log");
    // Only the two lock toggles signal; pausing does not.
    ASSERT_EQ(lock.count(), 2);
    EXPECT_TRUE(lock.at(0).at(0).toBool());
    EXPECT_FALSE(lock.at(1).at(0).toBool());

    // Each tab's close button says what it does, from its first showing, once
    // the tabs are closable again after a lock, and in the language chosen.
    const auto closeTips = [&shell]
    {
        // The close button's side comes from the style, so the helper looks on whichever side the
        // platform uses.
        QTabBar* pBar = shell.Tabs.tabBar();
        const auto eSide = static_cast<QTabBar::ButtonPosition>(
            pBar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, pBar));
        QStringList tips;
        for (int i = 0; i < pBar->count(); ++i)
            tips << (pBar->tabButton(i, eSide) ? pBar->tabButton(i, eSide)->toolTip() : QStringLiteral("no button"));
        return tips;
    };
    const QStringList english = {"Close Window", "Close Window"};
    EXPECT_EQ(closeTips(), english);
    // Lock-all toggles; the first call makes the tabs not closable and the second makes them
    // closable again.
    shell.Tabs.OnLockTabAll();
    EXPECT_FALSE(shell.Tabs.tabsClosable());
    shell.Tabs.OnLockTabAll();
    EXPECT_TRUE(shell.Tabs.tabsClosable());
    // The buttons made again after the lock have their tips as well.
    EXPECT_EQ(closeTips(), english);
    InstallMonitorTranslations(QStringLiteral("zh"));
    // Processing events lets the language change reach the tab bar before the tips are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(closeTips(), QStringList({"关闭窗口", "关闭窗口"}));
    InstallMonitorTranslations(QStringLiteral("en"));
    QCoreApplication::processEvents();
    EXPECT_EQ(closeTips(), english);

    // The marks of a port's state read in the language of the windows, and
    // change with it where they stand; the tab's name is the same in both.
    shell.Tabs.OnLockTabOne();
    // Lock and pause again, so the marks are there when the language changes.
    shell.Tabs.OnTriggerCurTxViewStopShow();
    InstallMonitorTranslations(QStringLiteral("zh"));
    QCoreApplication::processEvents();
    // The marks are translated where they stand, and the name is not.
    EXPECT_EQ(shell.Tabs.tabText(0), QStringLiteral("rover.log-[锁定]-暂停"));
    shell.Tabs.SetTabUpgradingMark(rover, true);
    // With the upgrading mark set, a pause toggle takes the pause off, leaving lock and upgrading.
    shell.Tabs.OnTriggerCurTxViewStopShow();
    EXPECT_EQ(shell.Tabs.tabText(0), QStringLiteral("rover.log-[锁定]-升级中"));
    shell.Tabs.OnTriggerCurTxViewStopShow();
    // GetTabName gives the bare name without any mark.
    EXPECT_EQ(shell.Tabs.GetTabName(0), QStringLiteral("rover.log"));
    InstallMonitorTranslations(QStringLiteral("en"));
    QCoreApplication::processEvents();
    // In English the marks read in the order lock, upgrading, pause.
    EXPECT_EQ(shell.Tabs.tabText(0), QStringLiteral("rover.log-[Lock]-Upgrading-Pause"));
    EXPECT_EQ(shell.Tabs.GetTabName(0), QStringLiteral("rover.log"));
    // Clear all three marks so the renaming checks see the bare name.
    shell.Tabs.OnLockTabOne();
    shell.Tabs.OnTriggerCurTxViewStopShow();
    shell.Tabs.SetTabUpgradingMark(rover, false);
    EXPECT_EQ(shell.Tabs.tabText(0), "rover.log");

    // A name another tab has is asked again; the tab's own name is fine.
    shell.Prompt.Texts = {"base.log", "rover.log", "rover"};
    // The first call takes "base.log", which the other tab has, shows the box and asks again,
    // taking "rover.log", the tab's own name, which is accepted as it is.
    shell.Tabs.OnRenameTabDiag();
    EXPECT_EQ(shell.Prompt.Messages, QStringList{"Rename Err|The name already exists. Please retype it"});
    EXPECT_EQ(shell.Tabs.tabText(0), "rover.log");
    // The next call takes "rover".
    shell.Tabs.OnRenameTabDiag();
    EXPECT_EQ(shell.Tabs.tabText(0), "rover");
    // The queue is empty, so the prompt gives no name, and the tab keeps the name it had.
    shell.Tabs.OnRenameTabDiag(); // cancelled
    EXPECT_EQ(shell.Tabs.tabText(0), "rover");
    // Refreshing the other replay tab reports that it was not renamed.
    EXPECT_TRUE(shell.Tabs.RefreshTabText(rover + 1) == false) << "a replay port says it was not renamed";
    // Refreshing puts the port's own name back and undoes the user's renaming.
    shell.Tabs.RefreshTabText(rover);
    EXPECT_EQ(shell.Tabs.tabText(0), "rover.log");
}

TEST(PortTabs, ReceiversNameTheirTabs)
{
    ShellStandIn shell;
    FakeReceiver rx1, rx2;
    ASSERT_TRUE(rx1.Plug());
    // Listen gives the TCP port the fake receiver waits on; 0 would mean it could not listen.
    ASSERT_TRUE(rx2.Listen() != 0);
    QZvPortCtrlBase* pSerial = shell.Open(rx1.Rx().Name());
    TCP_CONFIG_T tcp;
    tcp.IPAddress = QStringLiteral("127.0.0.1");
    tcp.Port = rx2.Net().Port();
    ASSERT_EQ(shell.Manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_TCP, &tcp), 0);
    // A TCP tab starts with the address and port as its name.
    EXPECT_EQ(shell.Tabs.tabText(1), QStringLiteral("127.0.0.1:%1").arg(tcp.Port));
    QZvPortCtrlBase* pTcp = shell.Tabs.GetPortCtrl(1);
    ASSERT_TRUE(PropertyRead(pSerial));
    ASSERT_TRUE(PropertyRead(pTcp));
    // Pause the current tab, tab 0, so the renaming can be seen to keep its mark.
    shell.Tabs.OnTriggerCurTxViewStopShow();
    // Renaming all names each tab from its own receiver's answer, and the pause mark stays on.
    shell.Tabs.OnRenameAllTabDiag();
    EXPECT_EQ(shell.Tabs.tabText(0), "ZV100_123-Pause");
    EXPECT_EQ(shell.Tabs.tabText(1), "ZV100_123");
    // A second renaming leaves the names as they were.
    shell.Tabs.OnRenameAllTabDiag();
    EXPECT_EQ(shell.Tabs.tabText(0), "ZV100_123-Pause");
}

TEST(PortTabs, StatusRequestsAndScriptCommandsGoToTheirPort)
{
    ShellStandIn shell;
    // Four requests are made with no port, and three report it; not every request reports a
    // missing port.
    QSignalSpy noPort(&shell.Tabs, &CPortTab::SignalNoValidPortExist);
    QSignalSpy finished(&shell.Tabs, &CPortTab::SignalStatusMsgParseFinished);
    QSignalSpy sent(&shell.Tabs, &CPortTab::SignalSendCMD);
    shell.Tabs.OnRequestCustomItem(STATUS_MSG_LOGLIST);
    shell.Tabs.OnRequestItem(3, STATUS_MSG_USERCONFIG);
    shell.Tabs.OnResetReqMask();
    shell.Tabs.OnRequestLoglistMsg();
    EXPECT_EQ(noPort.count(), 3);
    // No command is sent while there is no port.
    EXPECT_EQ(sent.count(), 0);

    RECEIVER_RULES_T rules;
    rules.Rate = 230400;
    FakeReceiver rx(rules), net;
    ASSERT_TRUE(rx.Plug());
    // The port opens at 230400, matching the receiver's rules.
    QZvPortCtrlBase* pCtrl = shell.Open(rx.Rx().Name(), 230400);
    ASSERT_TRUE(PropertyRead(pCtrl));
    rx.Rx().ClearReceived();
    shell.Tabs.OnRequestCustomItem(STATUS_MSG_USERCONFIG);
    ASSERT_EQ(sent.count(), 1);
    // Argument 0 is the port's id and argument 1 the bytes sent, which the receiver must then get
    // unchanged.
    EXPECT_EQ(sent.at(0).at(0).toUInt(), pCtrl->UniquePortID);
    EXPECT_TRUE(rx.Rx().WaitForText(sent.at(0).at(1).toByteArray().toStdString(), 20000));
    ASSERT_TRUE(WaitUntil([&] { return !finished.isEmpty(); }));
    // The parse-finished signal names the requested item.
    EXPECT_EQ(finished.at(0).at(0).toUInt(), static_cast<uint>(STATUS_MSG_USERCONFIG));

    // A script's command goes out as written; a factory reset also brings the
    // serial line back to 115200 baud.
    auto* pView = shell.Tabs.GetTxView(0);
    rx.Rx().ClearReceived();
    // The signal is emitted as the view's script runner would, with the view that owns it.
    emit pView->m_pScriptProcess->SignalSendCMD(pView, QStringLiteral("FRESET"));
    // The port was opened as a serial device, which the cast relies on; after the reset command
    // its rate is back at 115200.
    EXPECT_TRUE(WaitUntil([&] { return static_cast<QZvUartPortCtrl*>(pCtrl)->GetBaudRate() == 115200; }));
    EXPECT_TRUE(rx.Rx().WaitForText("FRESET", 20000));

    // A second receiver is reached over TCP.
    ASSERT_TRUE(net.Listen() != 0);
    TCP_CONFIG_T tcp;
    tcp.IPAddress = QStringLiteral("127.0.0.1");
    tcp.Port = net.Net().Port();
    ASSERT_EQ(shell.Manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_TCP, &tcp), 0);
    ASSERT_TRUE(PropertyRead(shell.Tabs.GetPortCtrl(1)));
    sent.clear();
    // Over TCP the command goes out as written, in lowercase.
    emit shell.Tabs.GetTxView(1)->m_pScriptProcess->SignalSendCMD(shell.Tabs.GetTxView(1), QStringLiteral("freset"));
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.at(0).at(1).toByteArray(), QByteArray("freset"));
    // The runner reads the script's output as UTF-8: its bytes go out as the
    // script printed them, a mount point and password outside Latin-1 too.
    const QByteArray ntrip = "ntripconfig ncom1 client v1 caster.example.org:2101 \xe5\x9f\xba\xe7\xab\x99 "
                             "user \xd0\xbf\xd0\xb0\xd1\x80\xd0\xbe\xd0\xbb\xd1\x8c\r\n";
    sent.clear();
    // The command reaches the port as the same bytes the UTF-8 text was made from.
    emit shell.Tabs.GetTxView(1)->m_pScriptProcess->SignalSendCMD(shell.Tabs.GetTxView(1), QString::fromUtf8(ntrip));
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.at(0).at(1).toByteArray(), ntrip);
}

TEST(PortTabs, APortsScriptAsksTheReceiverAndReadsItsReply)
{
    // The script samples the port's input, sends "version" through the
    // keyword protocol, finds the receiver's answer in what it was given and
    // prints it as its result.
    QTemporaryDir dir;
    // The script's read loop ends on the runner's end marker or at end of input, so it finishes
    // even if the marker never comes.
    const QString sScript = WriteFile(dir, "ask version.py",
                                      "import sys\n"
                                      "print('$$InputSampleData@#$@:1', flush=True)\n"
                                      // The command with the line end a receiver takes, as the script writes it.
                                      "sys.stdout.write('$$PrintCMD@#$@:version\\r\\n'); sys.stdout.flush()\n"
                                      "data = b''\n"
                                      "while not data.endswith(b'EOF\\r\\n '):\n"
                                      "    chunk = sys.stdin.buffer.read1(65536)\n"
                                      "    if not chunk: break\n"
                                      "    data += chunk\n"
                                      "lines = data.decode('latin-1').split('\\r\\n')\n"
                                      "reply = lines[lines.index('<VERSION') + 1] if '<VERSION' in lines else 'none'\n"
                                      "print('$$PrintResult@#$@:' + reply, flush=True)\n");
    ShellStandIn shell;
    FakeReceiver rx;
    ASSERT_TRUE(rx.Plug());
    QZvPortCtrlBase* pCtrl = shell.Open(rx.Rx().Name());
    ASSERT_TRUE(PropertyRead(pCtrl));
    CZvTxtBrowser* pView = shell.Tabs.GetTxView(0);
    QScriptProcess* pRunner = pView->m_pScriptProcess;
    // Two seconds to a sampled "second": the reply comes well within it on a loaded machine.
    pRunner->SetSecondLength(2000);
    // Argument 0 is whether a script runs, argument 1 the port's id.
    QSignalSpy status(&shell.Tabs, &CPortTab::SignalScriptStatus);
    // Emitted when the runner has finished, whether the script ended or was stopped.
    QSignalSpy ended(pRunner, &QScriptProcess::SignalScriptFinishStop);
    rx.Rx().ClearReceived();

    // As from the menus: choose the script, then start it in the current port.
    shell.Prompt.Paths.push_back(sScript);
    // The chooser takes the queued script path for the current port.
    shell.Tabs.OnSelectScriptFileInCurPort();
    shell.Tabs.OnStartScriptInCurPort();
    ASSERT_EQ(status.count(), 1);
    // Starting is reported at once, as a running script on this port.
    EXPECT_TRUE(status.at(0).at(0).toBool());
    EXPECT_EQ(status.at(0).at(1).toUInt(), pCtrl->UniquePortID);

    // Thirty seconds leave room for starting the interpreter and for the sampled window.
    ASSERT_TRUE(WaitUntil([&] { return !ended.isEmpty(); }, 30000));
    // Only the script's command reached the receiver, with the CR LF the script wrote.
    EXPECT_EQ(rx.Rx().Received(), "version\r\n");
    const QString sDebug = shell.Tabs.TakeCurScriptOutput();
    // Taking the output empties it, so a second take gives nothing.
    EXPECT_TRUE(shell.Tabs.TakeCurScriptOutput().isEmpty()) << "taken once";
    EXPECT_TRUE(sDebug.contains(QStringLiteral("CMD:version\r\n"))) << sDebug.toStdString();
    // The result is the line after the "<VERSION" line, which is the receiver's default version
    // line.
    const QString sResult =
        QStringLiteral("Result:\r\n%1\n").arg(QString::fromStdString(RECEIVER_RULES_T().VersionLine));
    EXPECT_TRUE(sDebug.contains(sResult)) << sDebug.toStdString();
    // The script exited normally with code 0.
    EXPECT_TRUE(sDebug.contains(QStringLiteral("Exit code:0 exit status:0")));
    // The reply shows in the tab as well, after the one to the port's own query.
    EXPECT_TRUE(WaitUntil([&] { return pView->toPlainText().count(QStringLiteral("<VERSION OK")) >= 2; }));
    EXPECT_FALSE(pView->ScriptRunning());
}

TEST(PortTabs, BaudRateChosenFromTheMenuReopensThePortOnce)
{
    ShellStandIn shell;
    FakeReceiver rx;
    ASSERT_TRUE(rx.Plug());
    auto* pCtrl = static_cast<QZvUartPortCtrl*>(shell.Open(rx.Rx().Name()));
    ASSERT_TRUE(PropertyRead(pCtrl));
    QMenu* pMenu = nullptr;
    // The menu is opened three times, and the first two are closed and deleted, so findChild finds
    // only the last and the list below would show any actions added twice.
    for (int i = 0; i < 3; ++i)
    {
        shell.Tabs.OnContextMenuRequesred(QPoint());
        pMenu = shell.Tabs.findChild<QMenu*>();
        ASSERT_NE(pMenu, nullptr);
        if (i < 2)
        {
            pMenu->close();
            // Closing only schedules deletion; sending the deferred deletes removes the old menu
            // before the next findChild.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    QStringList texts;
    for (QAction* pAction : pMenu->actions())
        texts << (pAction->isSeparator() ? "-" : pAction->text());
    EXPECT_EQ(texts, (QStringList{"Rename", "Reconnect", "Disconnect", "-", "Log", "-", "9600", "115200", "230400",
                                  "460800", "921600", "Coded Format"}));
    rx.Rx().ClearReceived();
    // Index 6 is the "9600" entry of the list above.
    pMenu->actions().at(6)->trigger();
    EXPECT_TRUE(WaitUntil([&] { return pCtrl->GetBaudRate() == 9600; }));
    // Wait 300 ms so any repeated rate command would arrive before the count.
    QTest::qWait(300);
    const std::string received = rx.Rx().Received();
    size_t n = 0;
    // Each search starts one past the last hit, counting every occurrence of the rate command.
    for (size_t at = received.find("COM 9600"); at != std::string::npos; at = received.find("COM 9600", at + 1))
        ++n;
    EXPECT_EQ(n, 1u);

    // The command encoding of the menu.
    QMenu* pCoded = pMenu->actions().last()->menu();
    ASSERT_NE(pCoded, nullptr);
    // The two entries of the encoding submenu give different bytes for one character: two bytes
    // for entry 1, three for entry 0.
    pCoded->actions().at(1)->trigger();
    EXPECT_EQ(shell.Tabs.EncodeCmdText(QStringLiteral("中")), QByteArray("\xd6\xd0"));
    pCoded->actions().at(0)->trigger();
    EXPECT_EQ(shell.Tabs.EncodeCmdText(QStringLiteral("中")), QByteArray("\xe4\xb8\xad"));
}

TEST(PortTabs, PortFailuresAreToldAndARefusedConnectionCanBeQuit)
{
    ShellStandIn shell;
    QSignalSpy disconnect(&shell.Tabs, &CPortTab::SignalDisconnectPort);
    TCP_CONFIG_T tcp;
    tcp.IPAddress = QStringLiteral("127.0.0.1");
    // Nothing listens on this port, so the connection is refused.
    tcp.Port = FreeTcpPort();
    ASSERT_EQ(shell.Manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_TCP, &tcp), 0);
    const uint uid = shell.Tabs.GetPortUniqueID(0);
    // "Quit" (the scripted answer) stops the port's retries.
    ASSERT_TRUE(WaitUntil([&] { return !shell.Prompt.Questions.isEmpty(); }));
    // The refusal is a question titled with the host address.
    EXPECT_EQ(shell.Prompt.Questions.at(0), "127.0.0.1|Connect Err!\nServer refused");
    // With no answer queued the scripted prompt quits, and the port is disconnected; argument 0 is
    // 0 and argument 1 the port's id.
    ASSERT_EQ(disconnect.count(), 1);
    EXPECT_EQ(disconnect.at(0).at(0).toInt(), 0);
    EXPECT_EQ(disconnect.at(0).at(1).toUInt(), uid);

    const struct
    {
        QZvPortCtrlBase::PORT_TYPE_E Type;
        int Err;
        const char* Shown;
    } cases[] = {
        {QZvPortCtrlBase::PORT_TYPE_TCP, QAbstractSocket::RemoteHostClosedError,
         "Connect Err!\nThe connection was refused by the peer"},
        {QZvPortCtrlBase::PORT_TYPE_TCP, QAbstractSocket::HostNotFoundError, "Connect Err!\nThe host was not found"},
        {QZvPortCtrlBase::PORT_TYPE_TCP, QAbstractSocket::SocketTimeoutError, "Connect Err!\nTime out"},
        {QZvPortCtrlBase::PORT_TYPE_TCP, QAbstractSocket::SocketAccessError, "Connect Err!\nErr ID 3"},
        {QZvPortCtrlBase::PORT_TYPE_UART, PORT_FAIL_NO_DEVICE, "Can not open Port"},
        {QZvPortCtrlBase::PORT_TYPE_UART, PORT_FAIL_NO_ANSWER,
         "Port connection failed\r\n1.Check for halvorne board !\r\n2.Baud rate does not match, Can right click on the "
         "port configuration, Change the configuration! "},
    };
    for (const auto& c : cases)
    {
        // "OK" answers each TCP question, so the port keeps retrying.
        shell.Prompt.Answers.push_back(true);
        shell.Tabs.OnAddPortFail(uid, c.Type, c.Err, QStringLiteral("rover"));
        // TCP failures come as questions, serial ones as plain boxes.
        const QStringList& shown =
            c.Type == QZvPortCtrlBase::PORT_TYPE_TCP ? shell.Prompt.Questions : shell.Prompt.Messages;
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last(), QStringLiteral("rover|") + c.Shown);
    }
    // Only the first, unanswered question disconnected the port.
    EXPECT_EQ(disconnect.count(), 1) << "\"OK\" keeps the port retrying";

    // A port of a kind this program does not know gets no tab.
    QZvPortCtrlBase* pCtrl = shell.Tabs.GetPortCtrl(0);
    // Type 5 is outside the kinds the tab set handles, so no tab is added.
    shell.Tabs.OnAddPort(uid + 50, static_cast<QZvPortCtrlBase::PORT_TYPE_E>(5), pCtrl);
    EXPECT_EQ(shell.Tabs.count(), 1);

    // ENOENT is 2 on this platform, and its standard text follows the number in the box, with the
    // path on the next line.
    shell.Tabs.OnOpenFileFail(uid, QStringLiteral("/nowhere/rover.log"), ENOENT);
    EXPECT_EQ(shell.Prompt.Messages.last(),
              "Open File Fail|The ErrMsg is 2,  Please check the relevant information of the error: No such file or "
              "directory\n/nowhere/rover.log");
}

TEST(PortTabs, RemovedSerialAdapterIsDisconnected)
{
    ShellStandIn shell;
    QTemporaryDir dir;
    // A path in a temporary folder, so unplugging can make the device vanish without any system
    // device event.
    const std::string link = dir.filePath("ttyGNSS0").toStdString();
    FakeReceiver unplugged, staying;
    ASSERT_TRUE(unplugged.Plug(link));
    ASSERT_TRUE(staying.Plug());
    QZvPortCtrlBase* pGone = shell.Open(link);
    QZvPortCtrlBase* pStays = shell.Open(staying.Rx().Name());
    ASSERT_TRUE(PropertyRead(pGone));
    ASSERT_TRUE(PropertyRead(pStays));
    QSignalSpy disconnect(&shell.Tabs, &CPortTab::SignalDisconnectPort);
    // The receiver is unplugged before the check runs, so the check finds its device gone.
    unplugged.Unplug();
    shell.Tabs.OnCheckPortConnectState();
    // Only the vanished port is disconnected; the other one stays.
    ASSERT_EQ(disconnect.count(), 1);
    EXPECT_EQ(disconnect.at(0).at(0).toInt(), 0);
    EXPECT_EQ(disconnect.at(0).at(1).toUInt(), pGone->UniquePortID);
    EXPECT_EQ(shell.Tabs.count(), 2) << "the tab stays, to be connected again";
}

TEST(PortTabs, ASerialDeviceGoneMidStreamLeavesItsTabLostUntilReconnected)
{
    ShellStandIn shell;
    QTemporaryDir dir;
    const std::string link = dir.filePath("ttyGNSS0").toStdString();
    FakeReceiver rx;
    ASSERT_TRUE(rx.Plug(link));
    QZvPortCtrlBase* pCtrl = shell.Open(link);
    ASSERT_TRUE(PropertyRead(pCtrl));
    // Icons are compared as 16-pixel images, since QIcon has no equality of its own.
    const auto shows = [&](const char* pIcon)
    {
        return shell.Tabs.tabIcon(0).pixmap(16).toImage() ==
               QIcon(QStringLiteral(":/QZorvikMonitor/Icon/") + pIcon).pixmap(16).toImage();
    };
    ASSERT_TRUE(shows("UartConnected.ico"));
    QSignalSpy disconnect(&shell.Tabs, &CPortTab::SignalDisconnectPort);
    QSignalSpy debug(&shell.Tabs, &CPortTab::SignaSendDebugInfo);
    rx.StartStream(STREAM_BINARY_LOGS, 20000);
    // Data is flowing when the line closes, so the loss is found by the reading port and not by a
    // device check.
    ASSERT_TRUE(rx.WaitSent(4000, 10000));

    // The other end of the line closes; no device event comes with it.
    rx.Unplug();
    // The box is raised by the port itself, with no call from the test.
    ASSERT_TRUE(WaitUntil([&] { return !shell.Prompt.Messages.isEmpty(); }));
    const QString sWhy = QStringLiteral(
        "The port's device went away (adapter unplugged or line closed).\nReconnect the port once it is back.");
    // The box title is the receiver's name, followed by "Port lost" and the reason.
    EXPECT_EQ(shell.Prompt.Messages.last(), Name(rx) + "|Port lost\n" + sWhy);
    EXPECT_TRUE(shows("Stop.png"));
    ASSERT_EQ(disconnect.count(), 1);
    EXPECT_EQ(disconnect.at(0).at(1).toUInt(), pCtrl->UniquePortID);
    // The port is left disconnected, but its tab stays.
    EXPECT_TRUE(pCtrl->IsDisconnected());
    ASSERT_FALSE(debug.isEmpty());
    // The debug window gets the same reason, prefixed with the receiver's name.
    EXPECT_EQ(debug.last().at(0).toString(), Name(rx) + ": " + sWhy + "\n");

    // Reconnecting while the device is still away says so.
    shell.Tabs.OnReconnectPort();
    // A reconnect while the device is missing gives the "does not exist" box, the second box so
    // far.
    ASSERT_TRUE(WaitUntil([&] { return shell.Prompt.Messages.size() == 2; }));
    EXPECT_EQ(shell.Prompt.Messages.last(), Name(rx) + "|Can not open Port\nThe device does not exist (unplugged, or a "
                                                       "wrong name).");
    // A failed reconnect leaves the tab showing it is stopped.
    EXPECT_TRUE(shows("Stop.png"));

    // Back: the tab is live again and commands reach the receiver.
    ASSERT_TRUE(rx.Plug(link));
    shell.Tabs.OnReconnectPort();
    // Replugging at the same path lets the reconnect work; the property query is answered and the
    // icon is back.
    ASSERT_TRUE(WaitUntil([&] { return pCtrl->IsPropertyValid() && shows("UartConnected.ico"); }));
    // A command sent through the manager by port id reaches the receiver.
    shell.Manager.OnSendPortData1Port(pCtrl->UniquePortID, "log versiona once\r\n");
    EXPECT_TRUE(rx.Rx().WaitForText("log versiona once\r\n", 5000));
    // No new box came with the successful reconnect.
    EXPECT_EQ(shell.Prompt.Messages.size(), 2);
}

TEST(PortTabs, ACasterRefusalIsExplainedInItsBoxAndTheDebugWindow)
{
    // A source table of 25 mount points, M00 to M24; the two-digit, zero-padded argument turns i =
    // 7 into "M07".
    QByteArray table;
    for (int i = 0; i < 25; ++i)
        table += QStringLiteral("STR;M%1;Site %1;RTCM 3.2;1005(10);2;GPS;X;CHN;39.90;116.40;1;0;x;none;B;N;0;\r\n")
                     .arg(i, 2, 10, QLatin1Char('0'))
                     .toLatin1();
    const struct
    {
        const char* Name;
        const char* Language;
        uint32_t Mode;
        const char* MountPoint;
        const char* Password;
        const char* Box; // the first line of the box
        const char* Why; // the rest, also in the debug window
    } cases[] = {
        {"wrong password", "en", 5, "BJNR0", "wrong", "Can not open Port",
         "The caster refused the user name or password (401 Unauthorized)."},
        {"unknown mount point, answered with the table", "en", 1, "NOPE", "kiwe7", "Can not open Port",
         "The caster has no mount point \"NOPE\".\nMount points it offers: M00, M01, M02, M03, M04, M05, M06, M07, "
         "M08, M09, M10, M11, M12, M13, M14, M15, M16, M17, M18, M19 (25 in all)"},
        {"unknown mount point, answered 404", "en", 5, "NOPE", "kiwe7", "Can not open Port",
         "The caster has no mount point \"NOPE\"."},
        {"wrong password, over UDP", "en", 4, "BJNR0", "wrong", "Can not open Port",
         "The caster refused the user name or password (401 Unauthorized)."},
        {"wrong password, over RTSP", "en", 3, "BJNR0", "wrong", "Can not open Port",
         "The caster refused the user name or password (401 Unauthorized)."},
        {"unknown mount point, over RTSP", "en", 3, "NOPE", "kiwe7", "Can not open Port",
         "The caster has no mount point \"NOPE\"."},
        {"wrong password, in Chinese", "zh", 5, "BJNR0", "wrong", "无法打开端口",
         "NTRIP 服务器拒绝了用户名或密码（401 未授权）。"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The language is set before the shell is built, so the shell's boxes use it.
        InstallMonitorTranslations(QString::fromLatin1(c.Language));
        ShellStandIn shell;
        QSignalSpy debug(&shell.Tabs, &CPortTab::SignaSendDebugInfo);
        CTestCaster caster;
        // The table ends with the line that closes a source table.
        caster.m_SourceTable = table + "ENDSOURCETABLE\r\n";
        // Listen gives the caster's port, and the client is set to reach it.
        NTRIP_CONFIG_T config = CasterConfig(caster.Listen());
        // Each case sets the mode its name gives: over UDP, over RTSP or the default.
        config.Mode = c.Mode;
        std::strcpy(config.MountPoint, c.MountPoint);
        std::strcpy(config.Password, c.Password);
        ASSERT_EQ(shell.Manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_NTRIP, &config), 0);
        // The refusal is reported asynchronously, as a box.
        ASSERT_TRUE(WaitUntil([&] { return !shell.Prompt.Messages.isEmpty(); }));
        const QString sPort = shell.Tabs.tabText(0);
        const QString sWhy = QString::fromUtf8(c.Why);
        // The box's first line is the translated failure and the rest is the reason; only the
        // first 20 mount points are listed in it, with the total.
        EXPECT_EQ(shell.Prompt.Messages.last(), sPort + "|" + QString::fromUtf8(c.Box) + "\n" + sWhy);
        ASSERT_FALSE(debug.isEmpty());
        EXPECT_EQ(debug.last().at(0).toString(), sPort + ": " + sWhy + "\n");
    }
    // Restore English for the tests that follow.
    InstallMonitorTranslations(QStringLiteral("en"));
}

TEST(PortTabs, LoggingFromTheTabShowsInTheStatusBar)
{
    ShellStandIn shell;
    QTemporaryDir dir;
    FakeReceiver rx;
    ASSERT_TRUE(rx.Plug());
    QZvPortCtrlBase* pCtrl = shell.Open(rx.Rx().Name());
    ASSERT_TRUE(PropertyRead(pCtrl));
    // The file does not exist yet, so no replace question is asked.
    const QString sLog = dir.filePath("rover.bin");
    shell.Prompt.Paths.push_back(sLog);
    shell.Tabs.OnSetLogFilename();
    // Logging starts on the port's thread, hence the wait.
    ASSERT_TRUE(WaitUntil([&] { return pCtrl->IsLogging(); }));
    rx.StartStream(STREAM_BINARY_LOGS, 20000);
    // More than 2000 bytes shows that streamed data reaches the file.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(sLog).size() > 2000; }));
    // The status bar shows logging only after a tick.
    shell.Tick();
    EXPECT_TRUE(Shows(shell.StatusBar, "Logging"));
    EXPECT_TRUE(Shows(shell.StatusBar, sLog));

    shell.Prompt.Answers.push_back(true);
    // Choosing a log file while logging asks whether to stop.
    shell.Tabs.OnSetLogFilename();
    EXPECT_EQ(shell.Prompt.Questions.last(), "Warning|Do you sure to un log");
    ASSERT_TRUE(WaitUntil([&] { return !pCtrl->IsLogging(); }));
    shell.Tick();
    EXPECT_FALSE(Shows(shell.StatusBar, "Logging"));

    // An existing file is replaced only when the user says so.
    shell.Prompt.Paths.push_back(sLog);
    // "No" to replacing the existing file leaves logging off.
    shell.Prompt.Answers.push_back(false);
    shell.Tabs.OnSetLogFilename();
    EXPECT_EQ(shell.Prompt.Questions.last(), "File exists|Do you wish to replace");
    // Give a late start 200 ms to show up before the check.
    QTest::qWait(200);
    EXPECT_FALSE(pCtrl->IsLogging());

    // With a default folder the port names its files there, unasked.
    QTemporaryDir folder;
    shell.Prompt.Paths.push_back(folder.path());
    // The chooser's folder becomes the default log folder; the name mode switches to 1.
    shell.Tabs.OnSetLogDefaultFolder();
    ASSERT_TRUE(WaitUntil([&] { return pCtrl->GetLogNameMode() == 1; }));
    // Remember the number of choosers, to show the next start asks for none.
    const int choosers = shell.Prompt.Choosers.size();
    shell.Tabs.OnSetLogFilename();
    ASSERT_TRUE(WaitUntil([&] { return pCtrl->IsLogging(); }));
    EXPECT_EQ(shell.Prompt.Choosers.size(), choosers);
    // The port made exactly one file of its own naming in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    // The same action turns the default folder off again, back to name mode 0.
    shell.Tabs.OnSetLogDefaultFolder();
    EXPECT_TRUE(WaitUntil([&] { return pCtrl->GetLogNameMode() == 0; }));
}

TEST(PortTabs, OperationsWithoutAPortDoNothing)
{
    ShellStandIn shell;
    QSignalSpy sent(&shell.Tabs, &CPortTab::SignalSendCMD);
    QSignalSpy upgrade(&shell.Tabs, &CPortTab::SignalUpgradeFWTab);
    QSignalSpy disconnect(&shell.Tabs, &CPortTab::SignalDisconnectPort);
    // Every slot that takes no argument, called through member pointers on an empty tab set.
    void (CPortTab::*const operations[])() = {
        &CPortTab::OnSetLogFilename,
        &CPortTab::OnSetLogDefaultFolder,
        &CPortTab::OnDisconnectPort,
        &CPortTab::OnDisconnectAllPort,
        &CPortTab::OnReconnectPort,
        &CPortTab::OnReconnectAllPort,
        &CPortTab::OnRefreshProperty,
        &CPortTab::OnShowCurTxViewOptions,
        &CPortTab::OnTriggerCurTxViewStopShow,
        &CPortTab::OnLockTabOne,
        &CPortTab::OnRenameTabDiag,
        &CPortTab::OnRenameAllTabDiag,
        &CPortTab::OnRequestLoglistMsg,
        &CPortTab::OnRequestUserConfigMsg,
        &CPortTab::OnStartScriptInCurPort,
        &CPortTab::OnStopScriptInCurPort,
        &CPortTab::OnSelectScriptFileInCurPort,
        &CPortTab::OnRescueModemOn,
        &CPortTab::OnSetUpgradeFWTab,
        &CPortTab::OnSetXModemFWTab,
        &CPortTab::OnCheckPortConnectState,
    };
    for (auto operation : operations)
        (shell.Tabs.*operation)();
    shell.Tabs.OnContextMenuRequesred(QPoint());
    // The calls with arguments use indices and ids that name no tab.
    shell.Tabs.OnClosePort(0);
    shell.Tabs.OnClosePort(-1);
    shell.Tabs.OnCloseFilePort(2);
    shell.Tabs.OnSetTabLogFilename(0, QStringLiteral("x.log"));
    shell.Tabs.OnSetBaudrateCurTab(9600);
    shell.Tabs.OnSetBaudrateTab(9600, 4);
    shell.Tabs.OnRunCurTabScript(QStringLiteral("x.py"));
    shell.Tabs.OnRescueModemBoardReset(1);
    shell.Tabs.OnSendScriptCMDToPort(nullptr, QStringLiteral("freset"));
    shell.Tabs.OnSetPortIcon(3, QZvPortCtrlBase::PORT_TYPE_UART, 1);
    shell.Tabs.SetTabUpgradingMark(1, true);
    EXPECT_TRUE(shell.Prompt.Messages.isEmpty());
    EXPECT_TRUE(shell.Prompt.Questions.isEmpty());
    EXPECT_TRUE(shell.Prompt.Choosers.isEmpty());
    // No context menu was made with no tab present.
    EXPECT_EQ(shell.Tabs.findChild<QMenu*>(), nullptr);
    // None of the calls reached a port, asked for an upgrade or disconnected anything.
    EXPECT_EQ(sent.count() + upgrade.count() + disconnect.count(), 0);
    EXPECT_EQ(shell.Tabs.GetCurPortCtrl(), nullptr);
    EXPECT_EQ(shell.Tabs.CurPortText(), QString());
}

TEST(PortTabs, RescueModemAsksWithoutWaitingInTheDataPath)
{
    ShellStandIn shell;
    CScriptedPrompt& prompt = shell.Prompt;
    // With DeferAsks, each Ask's callback is queued in Deferred instead of being answered at once.
    prompt.DeferAsks = true;
    FakeReceiver rx;
    ASSERT_TRUE(rx.Plug());
    QZvPortCtrlBase* pCtrl = shell.Open(rx.Rx().Name());
    ASSERT_TRUE(PropertyRead(pCtrl));
    QSignalSpy rescue(&shell.Tabs, &CPortTab::SignalRescueModemStatus);
    CZvTxtBrowser* pView = shell.Tabs.GetTxView(0);
    shell.Tabs.OnRescueModemOn();
    // Rescue mode is set on both the port and its view.
    EXPECT_TRUE(pCtrl->IsRescueModem());
    EXPECT_TRUE(pView->m_bRescueModem);
    ASSERT_EQ(rescue.count(), 1);
    EXPECT_TRUE(rescue.at(0).at(0).toBool());

    // The board restarted into its loader: the view reports it from its data.
    const uint uid = pCtrl->UniquePortID;
    // The view's reset signal is emitted as the view would emit it on seeing the board restart.
    emit pView->SignalRescueModemBoardReset(uid);
    ASSERT_EQ(prompt.Questions, QStringList{Name(rx) + "|Confirm to start upgrade version?"});
    ASSERT_EQ(prompt.Deferred.size(), 1u) << "the question waits for its answer outside the data path";
    // No file is asked for before the answer.
    EXPECT_TRUE(prompt.Choosers.isEmpty());
    // "Yes" goes on with the upgrade of that port: the image is asked for.
    Answer(prompt, true);
    // The image chooser opens only after "Yes".
    EXPECT_EQ(prompt.Choosers, QStringList{"Image File"});

    // "No" leaves rescue mode.
    emit pView->SignalRescueModemBoardReset(uid);
    // A second reset is answered "No".
    Answer(prompt, false);
    EXPECT_FALSE(pCtrl->IsRescueModem());
    EXPECT_FALSE(pView->m_bRescueModem);
    // The last rescue status emitted reports rescue mode off.
    EXPECT_FALSE(rescue.last().at(0).toBool());
    // A port whose tab is gone by the time of the answer is left alone.
    shell.Tabs.OnRescueModemOn();
    emit pView->SignalRescueModemBoardReset(uid);
    // The tab is closed while the question waits for its answer.
    emit shell.Tabs.tabCloseRequested(0);
    Answer(prompt, true);
    // The late "Yes" opened no chooser, so the count is still 1.
    EXPECT_EQ(prompt.Choosers.size(), 1);
}

TEST(PortTabs, ImageOfABoardInItsLoaderMayBeForced)
{
    ShellStandIn shell;
    QTemporaryDir dir;
    const QString sOther = WriteFile(dir, "other.img", FirmwareImage(0x7777, 3000));
    FakeReceiver rx;
    ASSERT_TRUE(rx.Plug());
    QZvPortCtrlBase* pCtrl = shell.Open(rx.Rx().Name());
    ASSERT_TRUE(PropertyRead(pCtrl));
    QSignalSpy upgrade(&shell.Tabs, &CPortTab::SignalUpgradeFWTab);
    shell.Prompt.Paths.push_back(sOther);
    // "Yes" answers the mismatch question, going on despite it.
    shell.Prompt.Answers.push_back(true);
    shell.Tabs.OnSetXModemFWTab();
    // In XMODEM mode the hardware mismatch is a question, not a refusal.
    EXPECT_EQ(shell.Prompt.Questions.last(), "Invalid Port|Hardware mismatch!\r\nAre you sure to continue upgrading??");
    ASSERT_EQ(upgrade.count(), 1);
    // Argument 1 of the upgrade signal is the image's path.
    EXPECT_EQ(upgrade.at(0).at(1).toString(), sOther);
    EXPECT_TRUE(pCtrl->IsXModemMode());
    ASSERT_TRUE(WaitUntil([&] { return pCtrl->IsUpgrading(); }));
    // A second upgrade is refused while this one runs.
    shell.Tabs.OnSetUpgradeFWTab();
    // A second upgrade is turned away with a box while the first runs.
    EXPECT_EQ(shell.Prompt.Messages.last(), "Firmware upgrading|Please try again later");
}

TEST(PortTabs, CasterPortTakesTheCurrentPositionUnlessItIsFixed)
{
    for (bool bFixed : {false, true})
    {
        SCOPED_TRACE(bFixed ? "fixed position" : "current position");
        ShellStandIn shell;
        CTestCaster caster;
        NTRIP_CONFIG_T config = CasterConfig(caster.Listen());
        // The fixed-position choice is set before the port is made.
        shell.Tabs.OnSetNtripFixPos(bFixed);
        ASSERT_EQ(shell.Manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_NTRIP, &config), 0);
        ASSERT_EQ(shell.Tabs.count(), 1);
        // The tab is named host:port@ followed by the mount point.
        EXPECT_EQ(shell.Tabs.tabText(0), QStringLiteral("127.0.0.1:%1@BJNR0").arg(config.Port));
        EXPECT_EQ(shell.Tabs.GetTxView(0)->m_DisplayMode, 3u) << "corrections are shown decoded";

        // The main window's tick hands the current port's position on.
        POS_DATA_T* pPos = &shell.Tabs.GetPosDataParser()->m_PosData;
        // Start from reset position data, so only latitude and longitude are set.
        ResetPosData(pPos);
        // The parser's position is in radians: 31.5 × 0.0174533 ≈ 0.5498, which the status bar
        // shows as 31.50 degrees.
        pPos->Latitude = 31.5 * 0.017453292519943295;
        pPos->Longitude = 121.25 * 0.017453292519943295;
        // The position update is emitted as the parser would.
        emit shell.Tabs.SingalUpdatePos(pPos);
        shell.Tick();
        // With a fixed position the client keeps 0.00,0.00 and does not take the current one.
        const QString sShown = bFixed ? QStringLiteral("Ntrip: Client, user0@0.00,0.00=>127.0.0.1:%1-BJNR0 | ON")
                                      : QStringLiteral("Ntrip: Client, user0@31.50,121.25=>127.0.0.1:%1-BJNR0 | ON");
        EXPECT_TRUE(Shows(shell.StatusBar, sShown.arg(config.Port)));
    }
}
