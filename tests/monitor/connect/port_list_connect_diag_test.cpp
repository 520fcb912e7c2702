// The "Port Connect" window: serial ports on pseudo-terminals listed with
// their state (one held by another program), connected several at once, and
// the receivers a responder on the loopback address announces, whose web
// page opens from the host-name button. The window's mDNS server talks to
// that responder only.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "monitor/ports/mdns/mdns_server.h"
#include "monitor/ports/serial_port_list.h"
#include "monitor/ports/mdns/service_model.h"
#include "monitor/shell/monitor_translations.h"
#include "monitor/connect/port_list_connect_diag.h"
#include "monitor/ports/port_manager.h"
#include "monitor/shell/port_tab.h"
#include "support/monitor/fake_receiver.h"
#include "support/monitor/held_line.h"
#include "support/monitor/mdns_responder.h"
#include "support/monitor/receiver_ports.h"
#include "support/monitor/shell_stand_in.h"
#include "support/scripted_prompt.h"

namespace
{
// The service type the loopback responder announces its receivers under; every PTR query count
// below is taken for this type only.
const QByteArray TYPE = MDNS_RECEIVER_SERVICE_TYPE;

// A pseudo-terminal that stands for a serial port.
struct Pty
{
    // openpty writes the slave side's device name, such as /dev/pts/3, into the zeroed buffer;
    // that name is the path the window lists, the tests lock, and the connect records carry.
    Pty()
    {
        char name[256] = {};
        openpty(&Master, &Slave, name, nullptr, nullptr);
        Path = QString::fromLocal8Bit(name);
    }
    // Both descriptors are closed with the fixture, so each test starts with three new devices.
    ~Pty()
    {
        ::close(Slave);
        ::close(Master);
    }
    // Stays -1 until openpty fills it in.
    int Master = -1;
    int Slave = -1;
    // The slave device path, compared cell by cell with the table and with the records
    // SignalConnect hands over.
    QString Path;
};

// Each test gets three pseudo-terminals as the only serial ports, an mDNS server pointed at a
// responder on loopback, and a new window.
class PortListDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The port type is a signal argument; registering it lets it pass through queued
        // connections and QSignalSpy.
        qRegisterMetaType<QZvPortCtrlBase::PORT_TYPE_E>();
        // The default server config and discovery timing are process-wide. Both are saved here and
        // put back in TearDown, so later tests see the originals.
        m_SavedConfig = Mdns::Server::DefaultConfig();
        // Replaced before the window is made below, so the window's server is built from the
        // loopback config.
        Mdns::Server::DefaultConfig() = m_Responder.LoopbackConfig();
        m_SavedTiming = Mdns::Timing();
        Mdns::Timing().QueryFirstMs = 60000; // only the window's own refreshes ask
        // Short delays keep the discovery of announced receivers well inside the tests' 10-second
        // waits.
        Mdns::Timing().ServiceDelayMs = 10;
        Mdns::Timing().ResolveFirstMs = 50;
        // The lister hands back the three paths in the order of m_Ptys, so row n of the table is
        // expected to be m_Ptys[n].
        QStringList ports;
        for (const Pty& pty : m_Ptys)
            ports << pty.Path;
        SetSerialPortLister(
            [ports](QStringList& List, QString&)
            {
                List = ports;
                return 0;
            });
        // Made last, once the lister and the mDNS defaults are in place.
        m_pDialog = std::make_unique<QPortListConnectDiag>();
    }
    void TearDown() override
    {
        // The window, and the server inside it, go first, before the config, timing and lister it
        // was made with are restored.
        m_pDialog.reset();
        // An empty lister removes the fake one for the tests that follow.
        SetSerialPortLister({});
        Mdns::Server::DefaultConfig() = m_SavedConfig;
        Mdns::Timing() = m_SavedTiming;
    }
    // Looks up a child by object name and returns null if there is none.
    template <typename T> T* Widget(const char* pName) { return m_pDialog->findChild<T*>(QLatin1String(pName)); }
    QTableWidget* Table() { return Widget<QTableWidget>("m_pPortTableWidget"); }
    // Column 0 of each row holds a check box whose text is the port path; column 1 holds a
    // baud-rate combo box.
    QCheckBox* Check(int nRow) { return qobject_cast<QCheckBox*>(Table()->cellWidget(nRow, 0)); }
    QComboBox* Baud(int nRow) { return qobject_cast<QComboBox*>(Table()->cellWidget(nRow, 1)); }
    // Reads columns 2 to 5: the path again, then three Yes/No cells. Column 4 tells whether the
    // port is occupied, and column 5 is headed "Connected".
    QStringList Flags(int nRow)
    {
        QStringList cells;
        for (int c = 2; c < 6; ++c)
            cells << Table()->item(nRow, c)->text();
        return cells;
    }
    // Shows the window and then switches to the web-list page; on that page the window queries the
    // responder.
    void ShowWebList()
    {
        m_pDialog->ShowDiag();
        Widget<QTabWidget>("m_PortTabWidget")->setCurrentIndex(QPortListConnectDiag::PAGE_WEB_LIST);
    }
    // Paints the web list (the buttons exist once painted) and clicks a cell.
    void ClickWebCell(int nRow, int nColumn)
    {
        auto* pView = Widget<QTableView>("m_pWebTableView");
        pView->grab();
        // The cell's centre in viewport coordinates, where the click lands.
        const QRect rect = pView->visualRect(pView->model()->index(nRow, nColumn));
        QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // Copies of the process-wide mDNS defaults, restored in TearDown.
    Mdns::SERVER_CONFIG_T m_SavedConfig;
    Mdns::DISCOVERY_TIMING_T m_SavedTiming;
    // Answers on loopback for TYPE and records each question it gets. It is declared before the
    // window, so it is made first and destroyed last.
    CMdnsResponder m_Responder{TYPE};
    Pty m_Ptys[3];
    // Collects message boxes and opened links instead of showing them; the tests read its Messages
    // and OpenedUrls.
    CScriptedPrompt m_Prompt;
    // Held by pointer, so TearDown can destroy the window before it restores the defaults.
    std::unique_ptr<QPortListConnectDiag> m_pDialog;
};

TEST_F(PortListDialog, PortsHeldElsewhereAreOccupiedAndTheFreeOnesConnectTogether)
{
    // Another program holds the second port.
    const int fd = ::open(m_Ptys[1].Path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    // A nonblocking exclusive flock succeeds only while no one else holds it, so the window is
    // shown while the second port is taken.
    ASSERT_EQ(0, ::flock(fd, LOCK_EX | LOCK_NB));
    // The lock is released right after the showing. The occupied state checked below is therefore
    // what that showing found, and it stays until a refresh probes again.
    m_pDialog->ShowDiag();
    ::close(fd);

    // One row per listed pseudo-terminal, in lister order.
    ASSERT_EQ(3, Table()->rowCount());
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_EQ(m_Ptys[row].Path, Check(row)->text());
        EXPECT_EQ(m_Ptys[row].Path, Table()->item(row, 2)->text());
        EXPECT_EQ("115200", Baud(row)->currentText());
    }
    // Only the flock-held port reads "Yes" in column 4; columns 3 and 5 read "No" for both ports
    // checked here.
    EXPECT_EQ(QStringList({m_Ptys[0].Path, "No", "No", "No"}), Flags(0));
    EXPECT_EQ(QStringList({m_Ptys[1].Path, "No", "Yes", "No"}), Flags(1));
    // An occupied row can be neither checked nor given another rate.
    EXPECT_FALSE(Check(1)->isEnabled());
    EXPECT_FALSE(Baud(1)->isEnabled());
    EXPECT_EQ("Connected", Table()->horizontalHeaderItem(5)->text());
    // Screenshots are saved only when ZV_UI_SHOTS names a folder; no expectation depends on them.
    if (!qEnvironmentVariableIsEmpty("ZV_UI_SHOTS"))
        m_pDialog->grab().save(qEnvironmentVariable("ZV_UI_SHOTS") + "/port_list_ports.png");

    // "Select All" (on at the start) checks every free port after a refresh.
    EXPECT_TRUE(Check(0)->isChecked());
    // The held port stays unchecked even though "Select All" is on.
    EXPECT_FALSE(Check(1)->isChecked());
    EXPECT_TRUE(Check(2)->isChecked());
    // The first click turns "Select All" off and unchecks every row. The second turns it back on,
    // and the refresh after it applies it to the ports that are free by then.
    QTest::mouseClick(Widget<QCheckBox>("pSelectAllCheckBox"), Qt::LeftButton);
    EXPECT_FALSE(Check(0)->isChecked());
    EXPECT_FALSE(Check(2)->isChecked());
    QTest::mouseClick(Widget<QCheckBox>("pSelectAllCheckBox"), Qt::LeftButton);
    QTest::mouseClick(Widget<QPushButton>("RefreshButton"), Qt::LeftButton);
    EXPECT_TRUE(Check(0)->isChecked());
    // With the lock gone, the refresh probes again and port 1 is free.
    EXPECT_EQ(QStringList({m_Ptys[1].Path, "No", "No", "No"}), Flags(1)) << "free again after the refresh";

    // Port 1 is left out, so only rows 0 and 2 should connect.
    Check(1)->setChecked(false);
    // "Auto" goes out as rate 0 in its record.
    Baud(0)->setCurrentText("Auto");
    Baud(2)->setCurrentText("460800");
    QList<UART_CONFIG_T> records;
    // The handler copies each record while the signal is delivered. The window emits one signal
    // per checked port, in row order.
    QObject::connect(m_pDialog.get(), &QPortListConnectDiag::SignalConnect,
                     [&records](QZvPortCtrlBase::PORT_TYPE_E eType, void* pData)
                     {
                         EXPECT_EQ(QZvPortCtrlBase::PORT_TYPE_UART, eType);
                         records << *static_cast<const UART_CONFIG_T*>(pData);
                     });
    // The object name is used exactly as the window spells it.
    QTest::mouseClick(Widget<QPushButton>("ConnectButtion"), Qt::LeftButton);
    ASSERT_EQ(2, records.size());
    EXPECT_EQ(m_Ptys[0].Path, records[0].PortName);
    EXPECT_EQ(0u, records[0].BaudRate);
    EXPECT_EQ(m_Ptys[2].Path, records[1].PortName);
    EXPECT_EQ(460800u, records[1].BaudRate);
    // Only the rate differs per row; data bits, parity and stop bits are 8, 0 and 0 in every
    // record.
    for (const UART_CONFIG_T& r : records)
    {
        EXPECT_EQ(8, r.ByteSize);
        EXPECT_EQ(0, r.Parity);
        EXPECT_EQ(0, r.StopBits);
    }
    // Connecting closes the window.
    EXPECT_FALSE(m_pDialog->isVisible());
}

TEST_F(PortListDialog, AReceiverButtonOpensItsPageAndClosingPausesDiscovery)
{
    // Three receivers are built from one record: rx1 with an IPv4 address, rx6 with only an IPv6
    // one, and "quiet" with no address at all.
    MDNS_RECEIVER_T rx1;
    rx1.Instance = "rx1";
    rx1.Host = "rx1.local.";
    rx1.IPv4 = QHostAddress("127.0.0.21");
    rx1.Txt = {{"BoardType", "B9"}, {"SN", "S1"}};
    MDNS_RECEIVER_T rx6 = rx1;
    rx6.Instance = "rx6";
    rx6.Host = "rx6.local.";
    rx6.IPv4 = QHostAddress();
    rx6.IPv6 = QHostAddress("2001:db8::6"); // an IPv6 address needs brackets in a link
    MDNS_RECEIVER_T silent = rx1;
    silent.Instance = "quiet";
    silent.Host = "quiet.local.";
    silent.IPv4 = QHostAddress(); // answers no address question
    for (const MDNS_RECEIVER_T& r : {rx1, rx6, silent})
        m_Responder.Announce(r);
    m_Responder.WithAdditionals = true;

    ShowWebList();
    // The web-list page has no use for the Connect button, so it is hidden there.
    EXPECT_TRUE(Widget<QPushButton>("ConnectButtion")->isHidden());
    ServiceModel* pModel = m_pDialog->GetServiceModel();
    ASSERT_NE(nullptr, pModel);
    // Finds a receiver's row by the instance name in column 1. It returns -1 while that name is
    // not listed; index(-1, 3) is then invalid, its text is empty, and the wait below keeps
    // polling.
    const auto rowOf = [pModel](const char* pName)
    {
        for (int i = 0; i < pModel->rowCount(); ++i)
            if (pModel->index(i, 1).data().toString() == pName)
                return i;
        return -1;
    };
    // Waits until all three receivers are listed and the two with addresses have column 3 filled
    // in; quiet's column 3 stays empty.
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return pModel->rowCount() == 3 && !pModel->index(rowOf("rx1"), 3).data().toString().isEmpty() &&
                   !pModel->index(rowOf("rx6"), 3).data().toString().isEmpty();
        },
        10000));
    auto* pView = Widget<QTableView>("m_pWebTableView");
    // Column 1, the one the tests click, starts at 240 pixels.
    EXPECT_EQ(240, pView->columnWidth(1));
    // The IPv6 address is shown whole, however narrow its column starts.
    const int nShown = pView->columnWidth(3);
    pView->resizeColumnToContents(3);
    EXPECT_LE(pView->columnWidth(3), nShown);
    // The width is put back so the screenshots and clicks below see the window's own layout.
    pView->setColumnWidth(3, nShown);
    if (!qEnvironmentVariableIsEmpty("ZV_UI_SHOTS"))
    {
        m_pDialog->grab().save(qEnvironmentVariable("ZV_UI_SHOTS") + "/port_list_web.png");
        // The Chinese screenshot is taken between two retranslations, and English is restored, so
        // the rest of the test reads English texts.
        InstallMonitorTranslations(QStringLiteral("zh"));
        m_pDialog->OnLanguageUpdate();
        m_pDialog->grab().save(qEnvironmentVariable("ZV_UI_SHOTS") + "/port_list_web_zh.png");
        InstallMonitorTranslations(QStringLiteral("en"));
        m_pDialog->OnLanguageUpdate();
    }

    // A receiver without an address opens nothing and the window stays.
    ClickWebCell(rowOf("quiet"), 1);
    // Clicking quiet's cell opens nothing: no link is recorded and the window stays open.
    EXPECT_TRUE(m_Prompt.OpenedUrls.isEmpty());
    EXPECT_TRUE(m_pDialog->isVisible());
    ClickWebCell(rowOf("rx6"), 1);
    ASSERT_EQ(1, m_Prompt.OpenedUrls.size());
    // The IPv6 address is put in brackets, and opening a link closes the window.
    EXPECT_EQ("http://[2001:db8::6]", m_Prompt.OpenedUrls[0].toString());
    EXPECT_FALSE(m_pDialog->isVisible());

    // Closed, the window asks nothing more, whatever time passes (what was
    // on its way before has arrived after the first wait).
    QTest::qWait(150);
    // The count after the first wait is the baseline; the longer second wait must add nothing to
    // it.
    const int nAsked = m_Responder.Questions.size();
    QTest::qWait(400);
    EXPECT_EQ(nAsked, m_Responder.Questions.size());
    // No rebind timer is left running either, so nothing restarts discovery while the window is
    // closed.
    EXPECT_FALSE(m_pDialog->GetServer()->IsRebindTimerActive());

    // Shown again on the web list, it starts over and the IPv4 receiver opens.
    m_pDialog->ShowDiag();
    ASSERT_TRUE(m_Responder.WaitForQueries(TYPE, MDNS_TYPE_PTR, m_Responder.QueryCount(TYPE, MDNS_TYPE_PTR) + 1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowOf("rx1") >= 0 && !pModel->index(rowOf("rx1"), 3).data().toString().isEmpty(); }, 10000));
    ClickWebCell(rowOf("rx1"), 1);
    ASSERT_EQ(2, m_Prompt.OpenedUrls.size());
    // rx1's IPv4 link is written without brackets.
    EXPECT_EQ("http://127.0.0.21", m_Prompt.OpenedUrls[1].toString());
}

TEST_F(PortListDialog, RefreshOnThePortListSendsNothingToTheNetwork)
{
    ShowWebList();
    // The first PTR question comes from showing the web list.
    ASSERT_TRUE(m_Responder.WaitForQueries(TYPE, MDNS_TYPE_PTR, 1));
    Widget<QTabWidget>("m_PortTabWidget")->setCurrentIndex(QPortListConnectDiag::PAGE_PORT_LIST);
    // Back on the port list, the Connect button is shown again.
    EXPECT_FALSE(Widget<QPushButton>("ConnectButtion")->isHidden());
    // A refresh here lists the serial ports again and nothing else. After 300 ms the PTR count is
    // still 1 and all three ports are still listed.
    QTest::mouseClick(Widget<QPushButton>("RefreshButton"), Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_EQ(1, m_Responder.QueryCount(TYPE, MDNS_TYPE_PTR));
    EXPECT_EQ(3, Table()->rowCount());

    // On the web list one click asks once.
    Widget<QTabWidget>("m_PortTabWidget")->setCurrentIndex(QPortListConnectDiag::PAGE_WEB_LIST);
    ASSERT_TRUE(m_Responder.WaitForQueries(TYPE, MDNS_TYPE_PTR, 2));
    QTest::mouseClick(Widget<QPushButton>("RefreshButton"), Qt::LeftButton);
    ASSERT_TRUE(m_Responder.WaitForQueries(TYPE, MDNS_TYPE_PTR, 3));
    QTest::qWait(300);
    EXPECT_EQ(3, m_Responder.QueryCount(TYPE, MDNS_TYPE_PTR));
}
} // namespace

TEST_F(PortListDialog, PortsInUseElsewhereOrRefusedSayWhyAndNoLineChanges)
{
    // A terminal program holds the first port, a lock file locks the second,
    // the third is refused for want of permission; the fourth is free.
    CPtyLine free;
    // A fourth pseudo-terminal, put in terminal mode; its settings must come through the probing
    // unchanged.
    free.SetTerminalMode();
    COtherProgram terminal;
    // Starts a separate process that opens the first port under the program name that the reason
    // text quotes.
    ASSERT_TRUE(terminal.Start(m_Ptys[0].Path.toStdString(), "minicom"));
    // A temporary folder becomes the only lock folder that the holder lookup searches. The
    // previous settings are saved and put back at the end.
    QTemporaryDir locks;
    const SERIAL_HOLDER_ENV_T saved = SerialHolderEnv();
    SerialHolderEnv().LockDirs = {QFile::encodeName(locks.path()).toStdString()};
    // The lock name is built from the device path. "/dev/pts/4" drops its first five characters to
    // "pts/4", gets "LCK.." in front, and has "/" replaced by "_", giving "LCK..pts_4".
    QString sLockName = "LCK.." + m_Ptys[1].Path.mid(5);
    sLockName.replace('/', '_');
    const QString sLockFile = QDir(locks.path()).filePath(sLockName);
    {
        QFile lock(sLockFile);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // The file holds a process ID right-aligned in ten characters, followed by a newline. The
        // test's parent process is running, so the lock counts as held by another program.
        lock.write(QString::asprintf("%10d\n", static_cast<int>(::getppid())).toLatin1());
    }
    RefusePermissionFor(m_Ptys[2].Path.toStdString());
    // These four paths are the only ones the window lists, in place of the fixture's three.
    ListOnlyTheseSerialPorts({m_Ptys[0].Path, m_Ptys[1].Path, m_Ptys[2].Path, QString::fromStdString(free.Path)});
    // Line settings are read before the window probes, to show afterwards that probing changed
    // none of them.
    const LINE_SETTINGS_T before[] = {LineSettings(m_Ptys[0].Slave), LineSettings(m_Ptys[1].Slave),
                                      LineSettings(free.Slave)};

    m_pDialog->ShowDiag();
    ASSERT_EQ(4, Table()->rowCount());
    // A port open in another program and a port with a lock file both read "Yes" in column 4; the
    // refused port reads "No access".
    EXPECT_EQ(QStringList({m_Ptys[0].Path, "No", "Yes", "No"}), Flags(0));
    EXPECT_EQ(QStringList({m_Ptys[1].Path, "No", "Yes", "No"}), Flags(1));
    EXPECT_EQ(QStringList({m_Ptys[2].Path, "No", "No access", "No"}), Flags(2));
    EXPECT_EQ(QStringList({QString::fromStdString(free.Path), "No", "No", "No"}), Flags(3));
    // None of the three unusable ports can be chosen or is checked; "Select All" checks only the
    // free one.
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_FALSE(Check(row)->isEnabled()) << row;
        EXPECT_FALSE(Check(row)->isChecked()) << row;
    }
    EXPECT_TRUE(Check(3)->isChecked());
    // PortStateText gathers one reason per unusable port, each starting with the port's path.
    const QString sWhy = Widget<QLabel>("PortStateText")->text();
    EXPECT_TRUE(sWhy.contains(
        QStringLiteral("%1: It is in use: minicom (process %2) has it open.").arg(m_Ptys[0].Path).arg(terminal.Pid())))
        << sWhy.toStdString();
    EXPECT_TRUE(sWhy.contains(QStringLiteral("has locked it with the lock file %1.").arg(sLockFile)))
        << sWhy.toStdString();
    EXPECT_TRUE(sWhy.contains(m_Ptys[2].Path + ": Permission denied: "))
        << sWhy.toStdString();
    // Column 4's tooltip carries the same reason, without the path.
    EXPECT_EQ(Table()->item(0, 4)->toolTip(),
              QStringLiteral("It is in use: minicom (process %1) has it open.").arg(terminal.Pid()));
    EXPECT_EQ(before[0], LineSettings(m_Ptys[0].Slave)) << "the other program's line keeps its rate and modes";
    EXPECT_EQ(before[1], LineSettings(m_Ptys[1].Slave));
    EXPECT_EQ(before[2], LineSettings(free.Slave)) << "probing a free port changes nothing on it";
    SerialHolderEnv() = saved;
}

// A port whose tab holds its device open is in use here; once the tab's
// device is closed (disconnected, or it failed) the port can be chosen, and
// "Connect" connects that tab again instead of making a second one.
TEST_F(PortListDialog, APortWhoseTabHasLetItsDeviceGoConnectsThatTabAgain)
{
    // ShellStandIn provides the tabs, port manager and prompt. Giving the window its tabs lets it
    // see which listed port belongs to an open tab.
    ShellStandIn shell;
    m_pDialog->m_pPortTab = &shell.Tabs;
    QObject::connect(m_pDialog.get(), &QPortListConnectDiag::SignalConnect, &shell.Manager,
                     &QZvPortManager::AddPortCtrl);
    FakeReceiver rx;
    ASSERT_TRUE(rx.Plug());
    // A simulated receiver plugged in as a serial device. The shell opens a port on it, and the
    // test waits until the receiver's properties have been read.
    QZvPortCtrlBase* pCtrl = shell.Open(rx.Rx().Name());
    ASSERT_NE(nullptr, pCtrl);
    ASSERT_TRUE(WaitUntil([pCtrl] { return pCtrl->IsPropertyValid(); }));
    const QString sName = QString::fromStdString(rx.Rx().Name());
    ListOnlyTheseSerialPorts({sName});

    m_pDialog->ShowDiag();
    ASSERT_EQ(1, Table()->rowCount());
    // Its own tab holds the port, so it reads occupied and connected.
    EXPECT_EQ(QStringList({sName, "No", "Yes", "Yes"}), Flags(0));
    EXPECT_FALSE(Check(0)->isEnabled());
    EXPECT_TRUE(Widget<QLabel>("PortStateText")->text().isEmpty()) << "its own tab needs no reason";

    // The port's thread closes the device a moment after the tab asked.
    shell.Tabs.OnDisconnectPort();
    // The device is closed asynchronously, so every poll clicks Refresh to probe again, until the
    // row can be chosen.
    ASSERT_TRUE(WaitUntil(
        [this]
        {
            QTest::mouseClick(Widget<QPushButton>("RefreshButton"), Qt::LeftButton);
            return Check(0)->isEnabled();
        }));
    // The port is free now but still "Connected": the tab is still there.
    EXPECT_EQ(QStringList({sName, "No", "No", "Yes"}), Flags(0));
    EXPECT_TRUE(Check(0)->isChecked());
    // Connect must ask the tab to reconnect, with the port's unique ID as the signal's second
    // argument, instead of emitting SignalConnect for a new port.
    QSignalSpy reconnect(&shell.Tabs, &CPortTab::SignalReconnectPort);
    QSignalSpy added(m_pDialog.get(), &QPortListConnectDiag::SignalConnect);
    QTest::mouseClick(Widget<QPushButton>("ConnectButtion"), Qt::LeftButton);
    ASSERT_EQ(1, reconnect.count());
    EXPECT_EQ(pCtrl->UniquePortID, reconnect.at(0).at(1).toUInt());
    EXPECT_EQ(0, added.count());
    EXPECT_EQ(1, shell.Tabs.count());
    // Data sent through the manager then reaches the receiver, which shows the same port is live
    // again.
    ASSERT_TRUE(WaitUntil([pCtrl] { return !pCtrl->IsDisconnected(); }));
    shell.Manager.OnSendPortData1Port(pCtrl->UniquePortID, "log versiona once\r\n");
    EXPECT_TRUE(rx.Rx().WaitForText("log versiona once\r\n", 5000));
    EXPECT_TRUE(shell.Prompt.Messages.isEmpty()) << qPrintable(shell.Prompt.Messages.join('\n'));
}
