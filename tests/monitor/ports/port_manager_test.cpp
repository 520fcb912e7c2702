// The port manager: IDs across kinds and failed set-ups, calls addressed to
// IDs that name no port, and the reports it passes on.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstring>
#include <gtest/gtest.h>

#include "monitor/ports/file_port_ctrl.h"
#include "monitor/ports/port_manager.h"
#include "monitor/ports/tcp_port_ctrl.h"
#include "monitor/ports/uart_port_ctrl.h"
#include "monitor/ports/usb/usb_link.h"
#include "monitor/ports/usb_port_ctrl.h"
#include "support/monitor/fake_receiver.h"
#include "support/monitor/handed_over.h"
#include "support/monitor/pty_receiver.h"
#include "support/monitor/receiver_ports.h"
#include "support/monitor/tcp_receiver.h"
#include "support/usb/usb_mem_backend.h"

// Port IDs come from GetLastUniquePortID, a counter read from the class itself rather than from a
// manager, so each test reads it first and expects IDs relative to it.
TEST(PortManager, FailedSetUpUsesItsIdAndIsNotKept)
{
    QTemporaryDir dir;
    QZvPortManager manager;
    QSignalSpy added(&manager, &QZvPortManager::SignalPostAddPort);
    QSignalSpy fail(&manager, &QZvPortManager::SignalAddPortFail);
    const uint before = QZvPortCtrlBase::GetLastUniquePortID();

    REPLAY_CONFIG_T missing;
    missing.FilePath = dir.filePath(QStringLiteral("missing.log"));
    // A replay of a missing file takes the next ID, before + 1, and returns 1. It reports
    // SignalAddPortFail with the ID, the kind, code 1 and the path, and the port is not kept.
    EXPECT_EQ(manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_REPLAY, &missing), 1);
    ASSERT_EQ(fail.count(), 1);
    EXPECT_EQ(fail.at(0).at(0).toUInt(), before + 1);
    EXPECT_EQ(fail.at(0).at(1).value<QZvPortCtrlBase::PORT_TYPE_E>(), QZvPortCtrlBase::PORT_TYPE_REPLAY);
    EXPECT_EQ(fail.at(0).at(2).toInt(), 1);
    EXPECT_EQ(fail.at(0).at(3).toString(), missing.FilePath);
    EXPECT_EQ(manager.GetPortCtrl(before + 1), nullptr);

    // Unknown kinds and missing records create nothing and use no ID.
    TCP_CONFIG_T tcp;
    // Kind 7 is no port kind, and a null config gives nothing to build from. Both return 1 with no
    // signal and take no ID, as the TCP port below getting before + 2 shows.
    EXPECT_EQ(manager.AddPortCtrl(static_cast<QZvPortCtrlBase::PORT_TYPE_E>(7), &tcp), 1);
    EXPECT_EQ(manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_TCP, nullptr), 1);
    EXPECT_EQ(fail.count(), 1);

    CTcpReceiver rx;
    tcp.IPAddress = QStringLiteral("127.0.0.1");
    tcp.Port = rx.Listen();
    // A set-up that succeeds returns 0 and announces the ID, the kind and the port object through
    // SignalPostAddPort.
    ASSERT_EQ(manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_TCP, &tcp), 0);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).toUInt(), before + 2);
    EXPECT_EQ(added.at(0).at(1).value<QZvPortCtrlBase::PORT_TYPE_E>(), QZvPortCtrlBase::PORT_TYPE_TCP);
    QZvPortCtrlBase* pCtrl = added.at(0).at(2).value<QZvPortCtrlBase*>();
    EXPECT_EQ(manager.GetPortCtrl(before + 2), pCtrl);
    // Only the TCP port is listed; the failed replay left no ID behind.
    EXPECT_EQ(manager.GetPortIDs(), QList<uint>{before + 2});
}

// The connection dialogs hear of a failure only by the signal, never by the
// return value: a USB receiver that is not attached, or not by that name.
TEST(PortManager, AUsbPortWithoutItsReceiverIsReportedAsAFailure)
{
    auto backend = std::make_shared<CUsbMemBackend>();
    ASSERT_EQ(UsbLinkSetBackend(backend), 0);
    USB_CONFIG_T usb;
    usb.DeviceName = QStringLiteral("ZV100 0123456789");
    usb.Channel = 1;
    // The first pass has no device at all. The second adds a device whose serial differs from the
    // configured name in its last digit. Both must fail the same way.
    for (int attached = 0; attached < 2; ++attached)
    {
        if (attached == 1)
        {
            backend->Add(std::make_shared<CUsbMemDevice>("ZV100", "0123456788"));
        }
        QZvPortManager manager;
        QSignalSpy added(&manager, &QZvPortManager::SignalPostAddPort);
        QSignalSpy fail(&manager, &QZvPortManager::SignalAddPortFail);
        const uint before = QZvPortCtrlBase::GetLastUniquePortID();
        // USB set-up fails at once: the return is 1, and the failure carries USB_PORT_NO_DEVICE
        // with "USB2" as the port description.
        EXPECT_EQ(manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_USB, &usb), 1);
        ASSERT_EQ(fail.count(), 1);
        EXPECT_EQ(fail.at(0).at(0).toUInt(), before + 1);
        EXPECT_EQ(fail.at(0).at(1).value<QZvPortCtrlBase::PORT_TYPE_E>(), QZvPortCtrlBase::PORT_TYPE_USB);
        EXPECT_EQ(fail.at(0).at(2).toInt(), USB_PORT_NO_DEVICE);
        EXPECT_EQ(fail.at(0).at(3).toString(), QStringLiteral("USB2"));
        EXPECT_EQ(added.count(), 0);
        // No port is kept after a failed USB set-up.
        EXPECT_TRUE(manager.GetPortIDs().isEmpty());
    }
}

TEST(PortManager, SerialFailureInItsThreadReachesTheManager)
{
    QTemporaryDir dir;
    QZvPortManager manager;
    QSignalSpy added(&manager, &QZvPortManager::SignalPostAddPort);
    QSignalSpy fail(&manager, &QZvPortManager::SignalAddPortFail);
    UART_CONFIG_T uart;
    uart.PortName = dir.filePath(QStringLiteral("ttyNONE"));
    // A path that does not exist, and a baud rate of 0.
    uart.BaudRate = 0;
    // The serial port's set-up returns 0 and is announced; its failure comes later from its own
    // thread, through the signal.
    ASSERT_EQ(manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_UART, &uart), 0);
    ASSERT_EQ(added.count(), 1);
    const uint id = added.at(0).at(0).toUInt();
    ASSERT_TRUE(fail.wait(20000));
    EXPECT_EQ(fail.at(0).at(0).toUInt(), id);
    EXPECT_EQ(fail.at(0).at(1).value<QZvPortCtrlBase::PORT_TYPE_E>(), QZvPortCtrlBase::PORT_TYPE_UART);
    // Here the failure code is -1, and the configured port name is passed back.
    EXPECT_EQ(fail.at(0).at(2).toInt(), -1);
    EXPECT_EQ(fail.at(0).at(3).toString(), uart.PortName);
    EXPECT_NE(manager.GetPortCtrl(id), nullptr) << "the port stays, to be reconnected or deleted";
    // id + 1 names no port, so auto-reconnect does nothing and returns 0.
    EXPECT_EQ(manager.AutoReconnectPort(0, id + 1), 0);
}

// A line where nothing answers: the port opens it, finds no receiver, closes
// it in its own thread and ends. Deleting the port then closes it again from
// this thread, which must come after the ended thread's last work on the
// device (this test runs under the thread checker too).
TEST(PortManager, ASerialPortThatFoundNoReceiverIsDeletedAfterItsThreadsLastWork)
{
    PtyReceiver silent;
    ASSERT_TRUE(silent.Plug());
    QZvPortManager manager;
    UART_CTRL_TIMING_T timing;
    timing.Device = FastUartTiming();
    // Small property-poll settings, so the port gives up on the silent line well within the test's
    // waits.
    timing.PropertyPoll = 10;
    timing.PropertyPolls = 5;
    manager.SetUartTiming(timing);
    QSignalSpy added(&manager, &QZvPortManager::SignalPostAddPort);
    QSignalSpy fail(&manager, &QZvPortManager::SignalAddPortFail);
    UART_CONFIG_T uart;
    uart.PortName = QString::fromStdString(silent.Name());
    uart.BaudRate = 115200;
    ASSERT_EQ(manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_UART, &uart), 0);
    ASSERT_EQ(added.count(), 1);
    const uint id = added.at(0).at(0).toUInt();
    QZvPortCtrlBase* pCtrl = manager.GetPortCtrl(id);
    ASSERT_NE(pCtrl, nullptr);
    // Deleted before its report is read here, as when the window closes.
    ASSERT_TRUE(pCtrl->wait(20000));
    // Deleting now closes the line again from this thread, and the test relies on that coming
    // after the thread's last work.
    EXPECT_EQ(manager.DeletePortCtrl(id), 0);
    EXPECT_EQ(manager.GetPortCtrl(id), nullptr);
    // The failure sent from the ended thread still reaches the manager after its port is gone,
    // carrying PORT_FAIL_NO_ANSWER.
    ASSERT_TRUE(WaitUntil([&] { return fail.count() == 1; }));
    EXPECT_EQ(fail.at(0).at(2).toInt(), PORT_FAIL_NO_ANSWER);
}

TEST(PortManager, CallsForIdsThatNameNoPortDoNothing)
{
    QZvPortManager manager;
    QSignalSpy status(&manager, &QZvPortManager::SignalConnectStatus);
    QSignalSpy send(&manager, &QZvPortManager::SignalSendPortData);
    QSignalSpy upgrade(&manager, &QZvPortManager::SignalUpgradeFW);
    // Neither 0 nor 12345 names a port here: each call returns 0 and no signal goes out.
    for (uint id : {0u, 12345u})
    {
        EXPECT_EQ(manager.DeletePortCtrl(id), 0);
        EXPECT_EQ(manager.SetActivePortID(id, true), 0);
        EXPECT_EQ(manager.DisconnectPort(0, id), 0);
        EXPECT_EQ(manager.ReconnectPort(0, id), 0);
        EXPECT_EQ(manager.AutoReconnectPort(0, id), 0);
        EXPECT_EQ(manager.RefreshProperty(0, id), 0);
        manager.OnSendPortData1Port(id, "x");
        manager.OnSetUpgradeFW1Port(id, QStringLiteral("fw.img"));
    }
    EXPECT_EQ(status.count() + send.count() + upgrade.count(), 0);
    // ANY_PORT_ID is addressed to every port, so the send signal goes out once even with no ports
    // at all.
    manager.OnSendPortData1Port(QZvPortCtrlBase::ANY_PORT_ID, "to every port");
    EXPECT_EQ(send.count(), 1);
}

TEST(PortManager, RoutesCallsAndReportsToOnePort)
{
    QTemporaryDir dir;
    QZvPortManager manager;
    CTcpReceiver rx;
    TCP_CONFIG_T tcp;
    tcp.IPAddress = QStringLiteral("127.0.0.1");
    tcp.Port = rx.Listen();
    QSignalSpy added(&manager, &QZvPortManager::SignalPostAddPort);
    ASSERT_EQ(manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_TCP, &tcp), 0);
    auto* pTcp = static_cast<QZvTCPPortCtrl*>(added.at(0).at(2).value<QZvPortCtrlBase*>());
    // Waits until the port has read its properties from the receiver.
    ASSERT_TRUE(QTest::qWaitFor([pTcp] { return pTcp->IsPropertyValid(); }, 20000));

    manager.SetActivePortID(pTcp->UniquePortID, true);
    // Active ports run their timer at an interval of 200 and inactive ones at 1000.
    EXPECT_TRUE(QTest::qWaitFor([pTcp] { return pTcp->GetTimerInterval() == 200; }, 20000));
    manager.SetActivePortID(pTcp->UniquePortID, false);
    EXPECT_TRUE(QTest::qWaitFor([pTcp] { return pTcp->GetTimerInterval() == 1000; }, 20000));

    // Serial ports only.
    QSignalSpy auto_(&manager, &QZvPortManager::SignalAutoReConnectStatus);
    // Auto-reconnect is for serial ports only: for TCP it returns 0 and, as checked below, emits
    // no SignalAutoReConnectStatus.
    EXPECT_EQ(manager.AutoReconnectPort(0, pTcp->UniquePortID), 0);

    // A refresh queries the receiver again.
    manager.RefreshProperty(0, pTcp->UniquePortID);
    // "version" then "netconfig" arrive twice, once when the port connected and once for the
    // refresh.
    EXPECT_TRUE(rx.WaitFor("version\r\nnetconfig\r\nversion\r\nnetconfig\r\n"));

    // A log file that cannot be opened is reported for its port.
    QSignalSpy openFail(&manager, &QZvPortManager::SignalOpenFileFail);
    const QString sBad = dir.filePath(QStringLiteral("no/such/dir/log.bin"));
    // With pTcp as context, invokeMethod runs the lambda in the thread pTcp belongs to, as a
    // queued slot call would.
    QMetaObject::invokeMethod(pTcp,
                              [pTcp, sBad]
                              {
                                  pTcp->OnSetFileName(sBad);
                                  pTcp->OnOpenFile();
                              });
    // A directory that does not exist cannot be opened, and the report carries the port's ID and
    // the path.
    ASSERT_TRUE(openFail.wait(20000));
    EXPECT_EQ(openFail.at(0).at(0).toUInt(), pTcp->UniquePortID);
    EXPECT_EQ(openFail.at(0).at(1).toString(), sBad);
    EXPECT_EQ(auto_.count(), 0);

    // Process mode is static on QZvPortCtrlBase, so the manager's call is read back from the
    // class.
    manager.OnProfressionMode(true);
    EXPECT_TRUE(QZvPortCtrlBase::GetProcessMode());
    manager.OnProfressionMode(false);
    EXPECT_FALSE(QZvPortCtrlBase::GetProcessMode());
}

// A port's first bytes come soon after it starts: a replayed file's first
// block, a TCP receiver's answer to the property query. What the port's
// announcement connects (its tab's view) gets them however long the receivers
// of the announcement take, as a tab does while the program starts or the
// machine is loaded.
TEST(PortManager, APortsFirstBytesReachWhatItsAnnouncementConnectsHoweverLongThatTakes)
{
    QTemporaryDir dir;
    const QString sPath = dir.filePath(QStringLiteral("short.log"));
    QFile f(sPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("$GPGGA,first block\r\n");
    f.close();
    REPLAY_CONFIG_T replay;
    replay.FileName = QStringLiteral("short.log");
    replay.FilePath = sPath;
    FakeReceiver rx;
    TCP_CONFIG_T tcp;
    tcp.IPAddress = QStringLiteral("127.0.0.1");
    tcp.Port = rx.Listen();
    ASSERT_NE(tcp.Port, 0u);
    const struct
    {
        const char* Name;
        QZvPortCtrlBase::PORT_TYPE_E Type;
        void* pConfig;
        QByteArray First;
    } cases[] = {
        {"replay", QZvPortCtrlBase::PORT_TYPE_REPLAY, &replay, "$GPGGA,first block\r\n"},
        {"tcp", QZvPortCtrlBase::PORT_TYPE_TCP, &tcp, "<VERSION OK"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        QZvPortManager manager;
        std::unique_ptr<CHandedOver> pHanded;
        // A slow receiver first (several of the port's status ticks), then the view.
        QObject::connect(&manager, &QZvPortManager::SignalPostAddPort, [] { QThread::msleep(300); });
        QObject::connect(&manager, &QZvPortManager::SignalPostAddPort,
                         [&](uint, QZvPortCtrlBase::PORT_TYPE_E, QZvPortCtrlBase* pCtrl)
                         { pHanded = std::make_unique<CHandedOver>(pCtrl); });
        ASSERT_EQ(manager.AddPortCtrl(c.Type, c.pConfig), 0);
        // SignalPostAddPort is emitted before AddPortCtrl returns, so the view exists by now.
        ASSERT_NE(pHanded, nullptr);
        // The first bytes must not be lost during the stall: the view gets them even though the
        // port started before the view was attached.
        EXPECT_TRUE(WaitUntil([&] { return pHanded->Bytes().contains(c.First); }))
            << pHanded->Bytes().left(200).toStdString();
    }
}

TEST(PortManager, ReplayPortPausesOnDisconnect)
{
    QTemporaryDir dir;
    const QString sPath = dir.filePath(QStringLiteral("log.bin"));
    QFile f(sPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(200000, 'x'));
    f.close();
    REPLAY_CONFIG_T config;
    config.FileName = QStringLiteral("log.bin");
    config.FilePath = sPath;
    // The file is large enough that updates keep coming while the test pauses and resumes the
    // replay.
    config.Speed = 10;
    QZvPortManager manager;
    QSignalSpy added(&manager, &QZvPortManager::SignalPostAddPort);
    ASSERT_EQ(manager.AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_REPLAY, &config), 0);
    auto* p = static_cast<QZvFilePortCtrl*>(added.at(0).at(2).value<QZvPortCtrlBase*>());
    QSignalSpy data(p, &QZvPortCtrlBase::SignalUpdateUI);
    ASSERT_TRUE(data.wait(20000));
    // Disconnecting a replay pauses it, and IsPaused is true as soon as the call returns.
    manager.DisconnectPort(0, p->UniquePortID);
    EXPECT_TRUE(p->IsPaused());
    // Lets updates already under way arrive before counting, so the count must not grow
    // afterwards.
    QTest::qWait(50);
    const int paused = data.count();
    QTest::qWait(100);
    EXPECT_EQ(data.count(), paused);
    manager.ReconnectPort(0, p->UniquePortID);
    // Reconnecting brings updates again and clears IsPaused.
    EXPECT_TRUE(data.wait(20000));
    EXPECT_FALSE(p->IsPaused());
}
