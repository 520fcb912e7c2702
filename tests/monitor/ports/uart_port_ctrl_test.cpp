// The serial port controller against a fake receiver on a pseudo-terminal:
// connecting (with or without rate detection), reading on its timer, writing
// commands, changing the rate, upgrading firmware, losing the device and
// reconnecting, and ending promptly when the port is deleted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "monitor/ports/uart_port_ctrl.h"
#include "support/monitor/fake_receiver.h"
#include "support/monitor/pty_receiver.h"

namespace
{
// Shrinks the controller's waits to tens of milliseconds so every test runs fast; 100 property
// polls of 20 ms allow up to 2 s for the reply.
UART_CTRL_TIMING_T FastTiming()
{
    UART_CTRL_TIMING_T t;
    t.Device = FastUartTiming();
    t.PropertyPoll = 20;
    t.PropertyPolls = 100; // ends at the reply; room for a loaded machine
    t.IdleLimit = 60;
    t.ReconnectFirstWait = 20;
    t.ReconnectSettle = 20;
    t.ReconnectAttempts = 4;
    t.RateChangeWait = 10;
    t.RateSettle = 10;
    t.UpgradeCmdWait = 10;
    t.UpgradeSaveWait = 10;
    return t;
}

// Repeatedly checks Done, pumping events for up to 5 ms and sleeping 2 ms each turn; returns false
// once more than Ms milliseconds pass, 20 s by default.
bool WaitUntil(const std::function<bool()>& Done, int Ms = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done())
    {
        if (clock.elapsed() > Ms)
            return false;
        // Without this the queued signals from the controller never reach Reports in this thread,
        // so a Done based on them would never turn true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

// What the controller reports, collected in the test's thread.
struct Reports : QObject
{
    // Shown accumulates every chunk of received data in arrival order, AddFails keeps each
    // add-port error code in order, and ReconnectFailed gets one flag per finished reconnection,
    // true when it failed.
    QByteArray Shown;
    QList<int> AddFails;
    QList<bool> ReconnectFailed;
    int Complete = 0;
    int UpdateFail = 0;
    int BoardReset = 0;
    int Removed = 0;

    // Each connection uses this object as its context, so signals the controller emits from its
    // port thread are queued to the test thread and only delivered while WaitUntil pumps events.
    void Watch(QZvUartPortCtrl& Ctrl)
    {
        connect(&Ctrl, &QZvPortCtrlBase::SignalUpdateUI, this,
                [this](uint, QZvPortCtrlBase::PORT_TYPE_E, QByteArray Data) { Shown += Data; });
        connect(&Ctrl, &QZvPortCtrlBase::SignalAddPortFail, this,
                [this](uint, QZvPortCtrlBase::PORT_TYPE_E, int Err, QString)
                {
                    AddFails << Err;
                    // Only PORT_FAIL_DEVICE_LOST counts as a removal, so a test can wait for the
                    // first or second loss of the device while other codes such as -1 or -2 leave
                    // Removed unchanged.
                    Removed += Err == PORT_FAIL_DEVICE_LOST ? 1 : 0;
                });
        connect(&Ctrl, &QZvPortCtrlBase::SignalReconnectPortComplete, this,
                [this](uint, bool bFailed) { ReconnectFailed << bFailed; });
        connect(&Ctrl, &QZvPortCtrlBase::SignalFWUpgradeComplete, this, [this](uint) { ++Complete; });
        connect(&Ctrl, &QZvUartPortCtrl::SignalUpdateFail, this, [this](uint) { ++UpdateFail; });
        connect(&Ctrl, &QZvUartPortCtrl::SignalBoardReset, this, [this](uint) { ++BoardReset; });
    }
};

// A controller on a device name with the given rate (0 detects), started.
std::unique_ptr<QZvUartPortCtrl> StartPort(const std::string& Name, uint Rate, Reports& Out,
                                           const UART_CTRL_TIMING_T& Timing = FastTiming())
{
    // Config, timing and signal connections are all set before the thread starts, so the first
    // connection attempt already uses the fast timing and no early report is missed.
    auto ctrl = std::make_unique<QZvUartPortCtrl>();
    UART_CONFIG_T config;
    config.PortName = QString::fromStdString(Name);
    config.BaudRate = Rate;
    // 0 means the configuration was accepted; EXPECT rather than ASSERT records a refusal but
    // still returns a started port.
    EXPECT_EQ(ctrl->SetPortConfig(&config), 0);
    ctrl->SetTiming(Timing);
    Out.Watch(*ctrl);
    ctrl->StartPortThread();
    return ctrl;
}

// Queues the write on the controller's event loop rather than calling it from the test thread;
// Data and ID are captured by value because the call runs later, and several queued writes run in
// the order they were queued.
void Write(QZvUartPortCtrl& Ctrl, uint ID, const QByteArray& Data)
{
    QMetaObject::invokeMethod(
        &Ctrl, [&Ctrl, ID, Data] { Ctrl.OnWritePort(ID, Data); }, Qt::QueuedConnection);
}

// Queues the close and then waits at most 1000 ms for the port thread to end; false means it was
// still running.
bool StopPort(QZvUartPortCtrl& Ctrl)
{
    QMetaObject::invokeMethod(&Ctrl, &QZvPortCtrlBase::OnCloseOnePort, Qt::QueuedConnection);
    return Ctrl.wait(1000);
}
} // namespace

TEST(UartPortCtrl, ConnectsReadsOnItsTimerAndWritesCommands)
{
    // The receiver does not act on the commands: what it sends is all the test's.
    RECEIVER_RULES_T rules;
    rules.Logs = false;
    FakeReceiver rx(rules);
    ASSERT_TRUE(rx.Plug());
    Reports out;
    auto ctrl = StartPort(rx.Rx().Name(), 115200, out);
    ASSERT_TRUE(WaitUntil([&] { return ctrl->IsPropertyValid(); }));
    // With default rules the fake receiver's property reply names COM2.
    EXPECT_EQ(ctrl->Property.Get().Port, "COM2");
    EXPECT_EQ(rx.Rx().SlaveRate(), 115200u);
    // Only when the configured rate is 0 does the controller probe with VERSION; here it is fixed
    // at 115200.
    EXPECT_EQ(rx.Rx().Received().find("VERSION\r\n"), std::string::npos) << "a fixed rate is not probed";
    // The property reply is received data like any other.
    EXPECT_TRUE(WaitUntil([&] { return out.Shown.contains("<NETCONFIG OK\r\n"); }));

    rx.Rx().Send("#BESTPOSA,COM1,0,55.0*12345678\r\n");
    EXPECT_TRUE(WaitUntil([&] { return out.Shown.contains("#BESTPOSA,COM1,0,55.0*12345678\r\n"); }));

    Write(*ctrl, ctrl->UniquePortID, "log bestposa ontime 1\r\n");
    // Of these four writes only the first and third should reach the receiver: UniquePortID + 1
    // addresses another port, ANY_PORT_ID matches this one, and a message of OUT_AREA_SIZE bytes
    // is refused.
    Write(*ctrl, ctrl->UniquePortID + 1, "for another port\r\n");
    Write(*ctrl, QZvPortCtrlBase::ANY_PORT_ID, "saveconfig\r\n");
    Write(*ctrl, ctrl->UniquePortID, QByteArray(QZvUartPortCtrl::OUT_AREA_SIZE, 'x'));
    // Waiting for both accepted commands back to back also proves nothing else was written between
    // them.
    EXPECT_TRUE(rx.Rx().WaitForText("log bestposa ontime 1\r\nsaveconfig\r\n", 20000));
    // Lock, write and unlock are queued in that order, so "while locked" is handled while the lock
    // is on and must never be sent.
    QMetaObject::invokeMethod(
        ctrl.get(), [&] { ctrl->OnSetPortLockStatus(true); }, Qt::QueuedConnection);
    Write(*ctrl, ctrl->UniquePortID, "while locked\r\n");
    QMetaObject::invokeMethod(
        ctrl.get(), [&] { ctrl->OnSetPortLockStatus(false); }, Qt::QueuedConnection);
    Write(*ctrl, ctrl->UniquePortID, "unlocked\r\n");
    EXPECT_TRUE(rx.Rx().WaitForText("unlocked\r\n", 20000));
    const std::string sent = rx.Rx().Received();
    EXPECT_EQ(sent.find("for another port"), std::string::npos);
    EXPECT_EQ(sent.find("while locked"), std::string::npos);
    EXPECT_EQ(sent.find("xxxx"), std::string::npos) << "too big for the outgoing area";

    // "CC" outside an upgrade: a board reset, and the bytes are still shown.
    rx.Rx().Send("CC");
    EXPECT_TRUE(WaitUntil([&] { return out.BoardReset == 1 && out.Shown.endsWith("CC"); }));

    // The receiver is told its new rate, then the line follows.
    QMetaObject::invokeMethod(
        ctrl.get(), [&] { ctrl->OnSetBaudrate(460800); }, Qt::QueuedConnection);
    EXPECT_TRUE(rx.Rx().WaitForText("\r\nCOM 460800\r\n", 20000));
    // Both ends must move: the controller's own rate and the rate set on the receiver's side of
    // the line.
    EXPECT_TRUE(WaitUntil([&] { return ctrl->GetBaudRate() == 460800u && rx.Rx().SlaveRate() == 460800u; }));

    // The rescue flood: nothing but X, while the timer runs.
    rx.Rx().ClearReceived();
    // The flood is checked once at least 4608 + 9 bytes arrived; find_first_not_of returning npos
    // means every byte since ClearReceived was 'X'.
    QMetaObject::invokeMethod(ctrl.get(), &QZvUartPortCtrl::OnStartSendCmd, Qt::QueuedConnection);
    EXPECT_TRUE(rx.Rx().WaitFor([](const std::string& s) { return s.size() >= 4608 + 9; }, 20000));
    QMetaObject::invokeMethod(ctrl.get(), &QZvUartPortCtrl::OnRescueModemTimeStop, Qt::QueuedConnection);
    EXPECT_EQ(rx.Rx().Received().find_first_not_of('X'), std::string::npos);

    // Nothing in the whole run may have been reported as an add-port failure.
    EXPECT_TRUE(out.AddFails.isEmpty());
    EXPECT_TRUE(StopPort(*ctrl));
}

TEST(UartPortCtrl, ARateChangeReachesAReceiverStillAnsweringTheCommandBefore)
{
    // The receiver takes its time over NETCONFIG. The rate change written
    // behind it went out at the old rate, however late the receiver reads it,
    // and the line changes its own rate meanwhile.
    RECEIVER_RULES_T rules;
    rules.NetConfigDelayMs = 400;
    FakeReceiver rx(rules);
    ASSERT_TRUE(rx.Plug());
    Reports out;
    auto ctrl = StartPort(rx.Rx().Name(), 115200, out);
    ASSERT_TRUE(WaitUntil([&] { return ctrl->IsPropertyValid(); }));

    // The receiver holds its NETCONFIG answer for 400 ms, so a rate change queued 100 ms later is
    // written while the receiver is still busy.
    Write(*ctrl, ctrl->UniquePortID, "netconfig\r\n");
    QThread::msleep(100);
    QMetaObject::invokeMethod(
        ctrl.get(), [&] { ctrl->OnSetBaudrate(230400); }, Qt::QueuedConnection);
    // Both the controller and the fake receiver must reach 230400 within 5 s; the message prints
    // the rate the receiver was left at.
    ASSERT_TRUE(WaitUntil([&] { return ctrl->GetBaudRate() == 230400u && rx.Rate() == 230400u; }, 5000))
        << "the receiver stayed at " << rx.Rate();
    QThread::msleep(50);
    // Clearing Shown after the rate settles leaves only the answer to "version", which contains
    // "<VERSION OK" only if both ends really run at the same new rate.
    out.Shown.clear();
    Write(*ctrl, ctrl->UniquePortID, "version\r\n");
    EXPECT_TRUE(WaitUntil([&] { return out.Shown.contains("<VERSION OK"); }, 5000)) << out.Shown.toStdString();
    EXPECT_TRUE(StopPort(*ctrl));
}

TEST(UartPortCtrl, DetectsTheRateOrReportsWhyItCannotConnect)
{
    struct CASE_T
    {
        const char* Name;
        uint32_t ReceiverRate; // 0: a silent device
        uint ConfigRate;
        bool Professional;
        int AddFail; // 0: connected
        uint Rate;   // the rate the port runs at
    };
    // Worked cases: a silent device with rate detection fails with -2, but in professional mode it
    // is accepted at 115200 without a valid property; a fixed 115200 against a receiver at 9600
    // gets no answer and also fails with -2.
    const CASE_T cases[] = {
        {"answers at 9600 only", 9600, 0, false, 0, 9600},
        {"answers at 460800", 460800, 0, false, 0, 460800},
        {"silent device", 0, 0, false, -2, 0},
        {"silent device in professional mode", 0, 0, true, 0, 115200},
        {"fixed rate where the receiver is silent", 9600, 115200, false, -2, 0},
    };
    for (const CASE_T& c : cases)
    {
        SCOPED_TRACE(c.Name);
        RECEIVER_RULES_T rules;
        rules.Rate = c.ReceiverRate;
        FakeReceiver rx(rules);
        ASSERT_TRUE(rx.Plug());
        // Process mode is a global setting, so it is reset to false after each case to keep later
        // cases and tests in normal mode.
        QZvPortCtrlBase::SetProcessMode(c.Professional);
        Reports out;
        auto ctrl = StartPort(rx.Rx().Name(), c.ConfigRate, out);
        if (c.AddFail != 0)
        {
            ASSERT_TRUE(WaitUntil([&] { return !out.AddFails.isEmpty(); }));
            EXPECT_EQ(out.AddFails, QList<int>{c.AddFail});
            // After reporting the failure the port thread ends by itself within 1 s.
            EXPECT_TRUE(ctrl->wait(1000)) << "the thread ends";
        }
        else
        {
            ASSERT_TRUE(WaitUntil([&] { return ctrl->GetBaudRate() == c.Rate && rx.Rx().SlaveRate() == c.Rate; }));
            rx.Rx().Send("$GPGGA,1*00\r\n");
            EXPECT_TRUE(WaitUntil([&] { return out.Shown.contains("$GPGGA,1*00\r\n"); }));
            // The property is valid only where the receiver answered; the silent professional-mode
            // case connects without it.
            EXPECT_EQ(ctrl->IsPropertyValid(), c.ReceiverRate != 0);
            EXPECT_TRUE(out.AddFails.isEmpty());
            EXPECT_TRUE(StopPort(*ctrl));
        }
        QZvPortCtrlBase::SetProcessMode(false);
    }

    Reports out;
    // A path with no device behind it fails with -1, unlike the -2 of a device that is present but
    // silent.
    auto ctrl = StartPort("/dev/does-not-exist", 0, out);
    ASSERT_TRUE(WaitUntil([&] { return !out.AddFails.isEmpty(); }));
    EXPECT_EQ(out.AddFails, QList<int>{-1});
    EXPECT_TRUE(ctrl->wait(1000));
}

TEST(UartPortCtrl, LosesTheDeviceAndReconnectsWhenItComesBack)
{
    QTemporaryDir tmp;
    // A fixed path in a temporary directory lets the receiver be unplugged and plugged back under
    // the same name the controller was given.
    const std::string link = tmp.filePath("ttyRECEIVER").toStdString();
    FakeReceiver rx;
    ASSERT_TRUE(rx.Plug(link));
    Reports out;
    auto ctrl = StartPort(link, 115200, out);
    ASSERT_TRUE(WaitUntil([&] { return ctrl->IsPropertyValid(); }));

    rx.Unplug();
    ASSERT_TRUE(WaitUntil([&] { return out.Removed == 1; }));
    // Writes to the lost device are dropped, not kept for later; an upgrade fails.
    Write(*ctrl, ctrl->UniquePortID, "lost\r\n");
    QMetaObject::invokeMethod(
        ctrl.get(), [&] { ctrl->OnSetUpgradeFW(ctrl->UniquePortID, "/tmp/fw.img"); }, Qt::QueuedConnection);
    // An upgrade requested while the device is lost is reported once through SignalUpdateFail and
    // leaves the port not upgrading.
    ASSERT_TRUE(WaitUntil([&] { return out.UpdateFail == 1; }));
    EXPECT_FALSE(ctrl->IsUpgrading());

    // Back after the second attempt.
    QMetaObject::invokeMethod(ctrl.get(), &QZvPortCtrlBase::OnAutoReConnectOnePort, Qt::QueuedConnection);
    // The first reconnection wait is 20 ms, so plugging back after 30 ms comes after the first
    // attempt has already missed the device.
    QThread::msleep(30);
    ASSERT_TRUE(rx.Plug(link));
    ASSERT_TRUE(WaitUntil([&] { return !out.ReconnectFailed.isEmpty(); }));
    // One reconnection report, with bFailed false.
    EXPECT_EQ(out.ReconnectFailed, QList<bool>{false});
    EXPECT_TRUE(ctrl->IsPropertyValid());
    rx.Rx().Send("#INSPVAA,after*00\r\n");
    EXPECT_TRUE(WaitUntil([&] { return out.Shown.contains("#INSPVAA,after*00\r\n"); }));
    Write(*ctrl, ctrl->UniquePortID, "log rangea\r\n");
    EXPECT_TRUE(rx.Rx().WaitForText("log rangea\r\n", 20000));
    // The write made while the device was lost never reaches the replugged receiver.
    EXPECT_EQ(rx.Rx().Received().find("lost"), std::string::npos);

    // A device that never comes back: every attempt fails.
    rx.Unplug();
    ASSERT_TRUE(WaitUntil([&] { return out.Removed == 2; }));
    // With four attempts and no device, the second reconnection ends with a failure report.
    QMetaObject::invokeMethod(ctrl.get(), &QZvPortCtrlBase::OnAutoReConnectOnePort, Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&] { return out.ReconnectFailed.size() == 2; }));
    EXPECT_EQ(out.ReconnectFailed.last(), true);
    EXPECT_TRUE(StopPort(*ctrl));
}

TEST(UartPortCtrl, DeletingThePortEndsReconnectionWaitsAtOnce)
{
    QTemporaryDir tmp;
    const std::string link = tmp.filePath("ttyRECEIVER").toStdString();
    FakeReceiver rx;
    ASSERT_TRUE(rx.Plug(link));
    Reports out;
    UART_CTRL_TIMING_T timing = FastTiming();
    timing.ReconnectFirstWait = 1000; // the real waits: 1 s, 2 s, 4 s ... 256 s
    timing.ReconnectAttempts = 9;
    auto ctrl = StartPort(link, 115200, out, timing);
    ASSERT_TRUE(WaitUntil([&] { return ctrl->IsPropertyValid(); }));
    rx.Unplug();
    ASSERT_TRUE(WaitUntil([&] { return out.Removed == 1; }));
    QMetaObject::invokeMethod(ctrl.get(), &QZvPortCtrlBase::OnAutoReConnectOnePort, Qt::QueuedConnection);
    // 1500 ms puts the controller past the first 1 s wait and inside the 2 s one.
    QThread::msleep(1500); // inside the second wait

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(StopPort(*ctrl));
    // Stopping must take under 1000 ms even though the current reconnection wait has longer to
    // run.
    EXPECT_LT(clock.elapsed(), 1000);
    ctrl.reset();
    EXPECT_TRUE(out.ReconnectFailed.isEmpty()) << "a deleted port reports nothing more";
}

TEST(UartPortCtrl, UpgradesFirmwareAndReportsHowTheUpgradeEnded)
{
    // Removes the error file so that the check after the cases sees only what these runs wrote.
    QFile::remove(QZvUartPortCtrl::UartErrFilePath());
    QTemporaryDir tmp;
    const QString image = tmp.filePath("fw.img");
    QByteArray content;
    // 5000 bytes of i * 13 truncated to a char, so neighbouring blocks hold different data.
    for (int i = 0; i < 5000; ++i)
        content.append(static_cast<char>(i * 13));
    {
        QFile f(image);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    enum ACTION_E
    {
        NONE,
        CANCEL_AFTER_BLOCK_3,
        UNPLUG_AFTER_BLOCK_3
    };
    struct CASE_T
    {
        const char* Name;
        RECEIVER_RULES_T Rules;
        ACTION_E Action;
        int Complete, UpdateFail;
        const char* Shown;
    };
    RECEIVER_RULES_T clean;
    RECEIVER_RULES_T loaderCancels;
    // Each rules object sets up one outcome: a loader that cancels at block 3, a loader that never
    // starts, a receiver on COM1, and a loader that stays silent at block 3 so there is time to
    // cancel or unplug mid-transfer.
    loaderCancels.Loader.CancelBlock = 3;
    RECEIVER_RULES_T silentLoader;
    silentLoader.LoaderStarts = false;
    RECEIVER_RULES_T throughCom1;
    throughCom1.Port = "COM1";
    RECEIVER_RULES_T holdsBlock3;
    holdsBlock3.Loader.SilentBlock = 3;
    const CASE_T cases[] = {
        {"complete", clean, NONE, 1, 0, "Transmit Complete\n"},
        {"through COM1", throughCom1, NONE, 1, 0, "Transmit Complete\n"},
        {"loader cancels", loaderCancels, NONE, 0, 1, "Xmodem Transfer canceled\n"},
        {"loader never starts", silentLoader, NONE, 0, 1, "Start to upgrage firmware:"},
        {"cancelled by the user", holdsBlock3, CANCEL_AFTER_BLOCK_3, 0, 0, "Upgrade canceled\r\n"},
        {"device lost during the transfer", holdsBlock3, UNPLUG_AFTER_BLOCK_3, 0, 1, "Start to transmit...\n"},
    };
    for (const CASE_T& c : cases)
    {
        SCOPED_TRACE(c.Name);
        FakeReceiver rx(c.Rules);
        ASSERT_TRUE(rx.Plug());
        Reports out;
        UART_CTRL_TIMING_T timing = FastTiming();
        // A longer idle limit than FastTiming's 60 for the upgrade cases.
        timing.IdleLimit = 200;
        auto ctrl = StartPort(rx.Rx().Name(), 115200, out, timing);
        ASSERT_TRUE(WaitUntil([&] { return ctrl->IsPropertyValid(); }));
        const uint id = ctrl->UniquePortID;
        QMetaObject::invokeMethod(
            ctrl.get(), [&] { ctrl->OnSetUpgradeFW(id, image); }, Qt::QueuedConnection);
        ASSERT_TRUE(WaitUntil([&] { return ctrl->IsUpgrading(); }));
        if (c.Action != NONE)
        {
            // Cancelling or unplugging only after the loader holds three blocks puts both actions
            // in the middle of the transfer.
            ASSERT_TRUE(WaitUntil([&] { return rx.Loader().Blocks().size() >= 3; }));
        }
        if (c.Action == CANCEL_AFTER_BLOCK_3)
        {
            QMetaObject::invokeMethod(
                ctrl.get(), [&] { ctrl->OnCancelUpgradeFW(id); }, Qt::QueuedConnection);
            // The loader must see exactly one cancel from the controller.
            EXPECT_TRUE(WaitUntil([&] { return rx.Loader().Cans() == 1; }));
        }
        std::string sent;
        if (c.Action == UNPLUG_AFTER_BLOCK_3)
        {
            // What the receiver got is taken before unplugging, for the preamble check below.
            sent = rx.Rx().Received();
            rx.Unplug();
        }
        ASSERT_TRUE(WaitUntil([&] { return !ctrl->IsUpgrading(); }, 20000));
        ASSERT_TRUE(WaitUntil([&] { return out.Shown.contains(c.Shown); }));
        // A short pause and one more round of events let late reports arrive before the counters
        // are checked.
        QThread::msleep(50);
        QCoreApplication::processEvents();
        EXPECT_EQ(out.Complete, c.Complete);
        EXPECT_EQ(out.UpdateFail, c.UpdateFail);
        if (sent.empty())
        {
            sent = rx.Rx().Received();
        }

        // The upgrade port number is 0 for a receiver on COM1 and 1 otherwise; with the default
        // COM2 the expected text is "SET UPGRADEPORT 1\r\n" twice, then SAVECONFIG, an empty line
        // and RESET.
        const std::string preamble = "SET UPGRADEPORT " + std::string(c.Rules.Port == "COM1" ? "0" : "1") + "\r\n";
        EXPECT_NE(sent.find(preamble + preamble + "SAVECONFIG\r\n\r\nRESET\r\n"), std::string::npos);
        EXPECT_TRUE(out.Shown.contains(("Start to upgrage firmware:" + image + "\n").toUtf8()));
        if (c.Complete)
        {
            QByteArray padded = content;
            // 5000 bytes padded with 0x1A up to 5 * 1024 = 5120 gives 120 padding bytes; the
            // loader's assembled image must match exactly.
            padded.append(QByteArray(5 * 1024 - content.size(), '\x1A'));
            EXPECT_EQ(QByteArray::fromStdString(rx.Loader().Image()), padded);
            EXPECT_TRUE(out.Shown.contains("boot 1.0\r\n")) << "the loader's own output is shown";
        }
        // Commands go out again once the upgrade is over.
        if (c.Action != UNPLUG_AFTER_BLOCK_3)
        {
            Write(*ctrl, id, "log version\r\n");
            EXPECT_TRUE(rx.Rx().WaitForText("log version\r\n", 20000));
        }
        EXPECT_TRUE(StopPort(*ctrl));
    }
    QFile err(QZvUartPortCtrl::UartErrFilePath());
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    // At least one of the cases must have left an entry in the error file that begins with this
    // text.
    EXPECT_TRUE(err.readAll().startsWith("m_CurRXIndex: 0\r\nActualReadData: "));
    err.close();
    QFile::remove(QZvUartPortCtrl::UartErrFilePath());
}

TEST(UartPortCtrl, NoUpgradeThroughAPortTheLoaderDoesNotListenOn)
{
    RECEIVER_RULES_T rules;
    // The receiver reports COM3, so the upgrade request must be refused without sending
    // UPGRADEPORT.
    rules.Port = "COM3";
    FakeReceiver rx(rules);
    ASSERT_TRUE(rx.Plug());
    Reports out;
    auto ctrl = StartPort(rx.Rx().Name(), 115200, out);
    ASSERT_TRUE(WaitUntil([&] { return ctrl->IsPropertyValid(); }));
    QMetaObject::invokeMethod(
        ctrl.get(), [&] { ctrl->OnSetUpgradeFW(ctrl->UniquePortID, "/tmp/none.img"); }, Qt::QueuedConnection);
    // This write is queued behind the upgrade request, so once it arrives the request has already
    // been handled.
    Write(*ctrl, ctrl->UniquePortID, "after\r\n");
    EXPECT_TRUE(rx.Rx().WaitForText("after\r\n", 20000));
    EXPECT_EQ(rx.Rx().Received().find("UPGRADEPORT"), std::string::npos);
    EXPECT_FALSE(ctrl->IsUpgrading());
    EXPECT_TRUE(StopPort(*ctrl));
}

// At the highest rate the port offers (921600 baud, 92,160 bytes a second) a
// receiver streams for 30 s without waiting for the port, as a UART does:
// every byte arrives, in order, and the line never backs up by a second of
// data. A port that took one read a turn would fall behind by some 12 KB a
// second until the driver's buffers overflowed.
TEST(UartPortCtrl, StreamsEveryByteInOrderAtTheHighestRate)
{
    constexpr uint kRate = 921600;
    // Ten line bits per byte: 921600 / 10 = 92160 bytes a second, so 30 s is 2,764,800 bytes.
    constexpr size_t kBytesPerSecond = kRate / 10;
    constexpr auto kStreamFor = std::chrono::seconds(30);
    const size_t nTotal = kBytesPerSecond * 30;
    std::vector<char> stream(nTotal);
    for (size_t i = 0; i < nTotal; ++i)
        stream[i] = static_cast<char>((i ^ (i >> 8) ^ (i >> 16)) * 31 + 7);

    PtyReceiver line;
    ASSERT_TRUE(line.Plug());
    // A silent line is accepted at once; the read loop keeps its own waits.
    const bool bProcessMode = QZvPortCtrlBase::GetProcessMode();
    // The previous process mode is saved here and restored once the port has stopped.
    QZvPortCtrlBase::SetProcessMode(true);
    UART_CTRL_TIMING_T timing;
    // A single property poll, so connecting does not wait on a line that never answers.
    timing.PropertyPolls = 1;
    Reports out;
    auto ctrl = StartPort(line.Name(), kRate, out, timing);
    // The stream starts only after the line runs at kRate and the controller has sent its
    // netconfig query.
    ASSERT_TRUE(WaitUntil(
        [&] { return line.SlaveRate() == kRate && line.Received().find("netconfig") != std::string::npos; }, 10000));

    std::atomic<size_t> nSent{0};
    std::atomic<size_t> nMaxLag{0};
    std::thread sender(
        [&]
        {
            const auto t0 = std::chrono::steady_clock::now();
            size_t nDone = 0;
            for (;;)
            {
                const auto elapsed = std::chrono::steady_clock::now() - t0;
                const double dSeconds = std::chrono::duration<double>(elapsed).count();
                // nDue is how many bytes the line rate would have delivered by now, capped at
                // nTotal; after 1.5 s, for example, 138,240 bytes.
                const size_t nDue = std::min(nTotal, static_cast<size_t>(dSeconds * kBytesPerSecond));
                while (nDone < nDue)
                {
                    // SendNow may take fewer bytes than offered; 0 means the line is full for now,
                    // so the loop waits for the next tick and the shortfall counts as lag.
                    const size_t n = line.SendNow(stream.data() + nDone, nDue - nDone);
                    if (n == 0)
                        break;
                    nDone += n;
                }
                nSent = nDone;
                nMaxLag = std::max(nMaxLag.load(), nDue - nDone);
                // The sender also stops 60 s after starting even if not everything went out, so
                // join cannot hang.
                if (nDone == nTotal || elapsed > kStreamFor + std::chrono::seconds(30))
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    // Up to 90 s for every byte to be shown before the checks below.
    const bool bAll = WaitUntil([&] { return out.Shown.size() >= static_cast<int>(nTotal); }, 90000);
    sender.join();
    EXPECT_TRUE(StopPort(*ctrl));
    QZvPortCtrlBase::SetProcessMode(bProcessMode);

    std::cout << "streamed " << nSent << " bytes; the line was at most " << nMaxLag << " bytes behind\n";
    ASSERT_TRUE(bAll) << out.Shown.size() << " of " << nTotal << " bytes arrived";
    EXPECT_EQ(out.Shown.size(), static_cast<int>(nTotal));
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), out.Shown.constData())) << "bytes out of order or changed";
    // At no point may the line have been a full second of data, 92,160 bytes, behind.
    EXPECT_LT(nMaxLag.load(), kBytesPerSecond);
}
