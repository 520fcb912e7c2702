// The quick connect window as a user fills it: each page's record, the
// warnings that keep the window open, serial device paths kept as they are,
// the USB receivers listed from the link library, and the caster page.
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

#include "monitor/connect/quick_connect_diag.h"
#include "monitor/parsing/pos_data_parser.h"
#include "monitor/ports/ntrip_port_ctrl.h"
#include "monitor/ports/port_manager.h"
#include "monitor/ports/serial_port_list.h"
#include "monitor/ports/tcp_port_ctrl.h"
#include "monitor/ports/usb/usb_link.h"
#include "monitor/ports/usb/usb_receiver_ids.h"
#include "monitor/ports/usb_port_ctrl.h"
#include "monitor/ports/usb_receiver_id_file.h"
#include "monitor/shell/monitor_translations.h"
#include "support/blocked_file.h"
#include "support/monitor/fake_receiver.h"
#include "support/monitor/held_line.h"
#include "support/monitor/receiver_ports.h"
#include "support/monitor/shell_stand_in.h"
#include "support/scripted_prompt.h"
#include "support/test_caster.h"
#include "support/usb/usb_mem_backend.h"
#include "support/usb/usb_sim_receiver.h"

namespace
{
using PORT_TYPE_E = QZvPortCtrlBase::PORT_TYPE_E;

// What one "Connect" handed over: the kind and a copy of the record.
struct CONNECTED_T
{
    // The kind of port. Only the matching record below is filled in; the others stay zeroed.
    PORT_TYPE_E Type;
    UART_CONFIG_T Uart;
    USB_CONFIG_T Usb;
    TCP_CONFIG_T Tcp;
    NTRIP_CONFIG_T Ntrip;
};

// Each test gets a new quick connect window, with every SignalConnect copied into m_Connected; the
// serial lister is reset after each test.
class QuickConnect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered so the port type can travel in queued signals and QSignalSpy.
        qRegisterMetaType<PORT_TYPE_E>();
        // pData points at the window's record. Copying it while the signal is delivered keeps the
        // values as they were at that Connect, whatever the window does with its record
        // afterwards.
        QObject::connect(&m_Dialog, &QuickConnectDiag::SignalConnect,
                         [this](PORT_TYPE_E eType, void* pData)
                         {
                             CONNECTED_T c{};
                             c.Type = eType;
                             switch (eType)
                             {
                             case QZvPortCtrlBase::PORT_TYPE_UART:
                                 c.Uart = *static_cast<UART_CONFIG_T*>(pData);
                                 break;
                             case QZvPortCtrlBase::PORT_TYPE_USB:
                                 c.Usb = *static_cast<USB_CONFIG_T*>(pData);
                                 break;
                             case QZvPortCtrlBase::PORT_TYPE_TCP:
                                 c.Tcp = *static_cast<TCP_CONFIG_T*>(pData);
                                 break;
                             case QZvPortCtrlBase::PORT_TYPE_NTRIP:
                                 c.Ntrip = *static_cast<NTRIP_CONFIG_T*>(pData);
                                 break;
                             // Any other kind is recorded with its type only.
                             default:
                                 break;
                             }
                             m_Connected << c;
                         });
    }
    // The lister is process-wide; an empty one removes the list set by ListPorts before later
    // tests run.
    void TearDown() override { SetSerialPortLister({}); }

    // Looks up a child by object name and returns null if there is none.
    template <typename T> T* Widget(const char* pName) { return m_Dialog.findChild<T*>(QLatin1String(pName)); }
    // Page indices equal the PORT_TYPE_E values, so the tests pass a port type as the page.
    void Page(int nPage) { Widget<QTabWidget>("PortConnectTab")->setCurrentIndex(nPage); }
    // Clears the field, then types one key at a time as a user would. Tests that do not care how
    // the text arrives use setText instead.
    void Type(const char* pName, const QString& sText)
    {
        Widget<QLineEdit>(pName)->clear();
        QTest::keyClicks(Widget<QLineEdit>(pName), sText);
    }
    // Connect checks the current page, then either shows a warning or emits SignalConnect.
    void ClickConnect() { QTest::mouseClick(Widget<QPushButton>("m_BtnConfigConnect"), Qt::LeftButton); }
    // The serial ports the window will list, in this order.
    void ListPorts(const QStringList& Ports)
    {
        SetSerialPortLister(
            [Ports](QStringList& List, QString&)
            {
                List = Ports;
                return 0;
            });
    }

    // Declared before the window, so it exists first and is destroyed last. It records each box as
    // "title|text".
    CScriptedPrompt m_Prompt;
    QuickConnectDiag m_Dialog;
    // One entry per SignalConnect, in the order they were emitted.
    QList<CONNECTED_T> m_Connected;
};

TEST_F(QuickConnect, SerialPageKeepsTheDevicePathAndReadsTheLineSettings)
{
    int master = -1;
    int slave = -1;
    char name[256] = {};
    // A real pseudo-terminal, so the listed port can be opened.
    ASSERT_EQ(0, openpty(&master, &slave, name, nullptr, nullptr));
    // A port that cannot be opened is not offered.
    ListPorts({QStringLiteral("/dev/ttyUSB_none_here"), QString::fromLocal8Bit(name)});
    m_Dialog.ShowDiag();
    // The path that cannot be opened is dropped, leaving one entry.
    ASSERT_EQ(1, Widget<QComboBox>("PortListComboBox")->count());
    // The first showing defaults to 115200 baud and 8 data bits.
    EXPECT_EQ("115200", Widget<QComboBox>("BaudrateListComboBox")->currentText());
    EXPECT_EQ("8", Widget<QComboBox>("DatabitsListComboBox")->currentText());

    // Each case picks parity, stop bits, data bits and rate by their texts and expects these codes
    // in the record: parity Even 2, Space 4, None 0; stop bits 1.5 give 1, 2 give 2, 1 gives 0.
    struct
    {
        const char* pParity;
        const char* pStop;
        const char* pBits;
        const char* pRate;
        uint8_t nParity;
        uint8_t nStop;
    } const cases[] = {
        {"Even", "1.5", "7", "9600", 2, 1}, {"Space", "2", "5", "921600", 4, 2}, {"None", "1", "8", "4800", 0, 0}};
    for (const auto& c : cases)
    {
        // The window is shown again each round, because a successful Connect hides it.
        m_Dialog.ShowDiag();
        Widget<QComboBox>("ParityListComboBox")->setCurrentText(c.pParity);
        Widget<QComboBox>("StopbitsListComboBox")->setCurrentText(c.pStop);
        Widget<QComboBox>("DatabitsListComboBox")->setCurrentText(c.pBits);
        Widget<QComboBox>("BaudrateListComboBox")->setCurrentText(c.pRate);
        ClickConnect();
        EXPECT_FALSE(m_Dialog.isVisible());
    }
    ASSERT_EQ(3, m_Connected.size());
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(QZvPortCtrlBase::PORT_TYPE_UART, m_Connected[i].Type);
        // The device path goes into the record unchanged.
        EXPECT_EQ(QString::fromLocal8Bit(name), m_Connected[i].Uart.PortName);
        // Rate and data bits are the chosen texts as numbers, for example "921600" and "5".
        EXPECT_EQ(QByteArray(cases[i].pRate).toUInt(), m_Connected[i].Uart.BaudRate);
        EXPECT_EQ(QByteArray(cases[i].pBits).toUInt(), m_Connected[i].Uart.ByteSize);
        EXPECT_EQ(cases[i].nParity, m_Connected[i].Uart.Parity);
        EXPECT_EQ(cases[i].nStop, m_Connected[i].Uart.StopBits);
    }
    ::close(slave);
    ::close(master);

    // No port at all: a fatal box and nothing connected.
    ListPorts({});
    // With an empty list there is no port to choose. Connect then shows the fatal box, the count
    // stays at 3, and the window stays open.
    m_Dialog.ShowDiag();
    ClickConnect();
    EXPECT_EQ(QStringList{"Fatal Error|Port can not be NULL"}, m_Prompt.Messages);
    EXPECT_EQ(3, m_Connected.size());
    EXPECT_TRUE(m_Dialog.isVisible());
}

TEST_F(QuickConnect, TcpPageChecksHostAndPortBeforeConnecting)
{
    m_Dialog.ShowDiag();
    Page(QZvPortCtrlBase::PORT_TYPE_TCP);
    // The cases bound the TCP port to 100..65530: 99 and 65531 are refused, 100 and 65530
    // accepted, and an empty port is refused too. An empty host gets its own message.
    struct
    {
        const char* pHost;
        const char* pPort;
        const char* pWarning; // null: connects
    } const cases[] = {
        {"192.168.1.20", "99", "IP Port|IP Port is invalid"},
        {"192.168.1.20", "65531", "IP Port|IP Port is invalid"},
        {"192.168.1.20", "", "IP Port|IP Port is invalid"},
        {"", "28000", "Server Name|Server Name can not be null"},
        {"192.168.1.20", "100", nullptr},
        {"rx-7.local", "65530", nullptr},
    };
    int nConnects = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pPort);
        // Shown again each round, because a case that connects closes the window.
        m_Dialog.ShowDiag();
        // Cleared so that each case's warning is checked on its own.
        m_Prompt.Messages.clear();
        Widget<QLineEdit>("TCPServerName")->setText(c.pHost);
        Widget<QLineEdit>("TCPIPPort")->setText(c.pPort);
        ClickConnect();
        if (c.pWarning)
        {
            EXPECT_EQ(QStringList{c.pWarning}, m_Prompt.Messages);
            EXPECT_TRUE(m_Dialog.isVisible());
            // A warning keeps the window open and adds nothing to m_Connected.
            continue;
        }
        ++nConnects;
        ASSERT_EQ(nConnects, m_Connected.size());
        EXPECT_EQ(QZvPortCtrlBase::PORT_TYPE_TCP, m_Connected.last().Type);
        // The host goes into the record as typed, whether it is an address or a name.
        EXPECT_EQ(c.pHost, m_Connected.last().Tcp.IPAddress);
        EXPECT_EQ(QByteArray(c.pPort).toUInt(), m_Connected.last().Tcp.Port);
        EXPECT_FALSE(m_Dialog.isVisible());
    }
    EXPECT_EQ(2, m_Connected.size());

    // The protocol list gives the mode; the hidden address field the packed address.
    const struct
    {
        const char* pAddress;
        uint32_t nValue;
    } addresses[] = {{"192.168.1.10", 0xC0A8010Au}, {"192.168.1.300", 0}, {"10.0.0", 0}};
    for (const auto& a : addresses)
    {
        m_Dialog.ShowDiag();
        Widget<QLineEdit>("TCPServerName")->setText("rx");
        Widget<QLineEdit>("TCPIPPort")->setText("28000");
        Widget<QComboBox>("TCPProcotolComboBox")->setCurrentText("UDP");
        Widget<QLineEdit>("TCPIPAddrName")->setText(a.pAddress);
        ClickConnect();
        EXPECT_EQ(1u, m_Connected.last().Tcp.Mode);
        EXPECT_EQ(a.nValue, m_Connected.last().Tcp.IPValue) << a.pAddress;
    }
}

TEST_F(QuickConnect, UsbPageListsReceiversSortedAndPassesTheNameAsListed)
{
    // An in-memory USB backend with three devices, each given as a product name and a serial.
    auto backend = std::make_shared<CUsbMemBackend>();
    backend->Add(std::make_shared<CUsbMemDevice>("b", "1"));
    backend->Add(std::make_shared<CUsbMemDevice>("A", "2"));
    backend->Add(std::make_shared<CUsbMemDevice>("", "3"));
    // Installed before the window is shown, so its device list comes from this backend; 0 means
    // the backend was taken.
    ASSERT_EQ(0, UsbLinkSetBackend(backend));
    m_Dialog.ShowDiag();
    QComboBox* pDevices = Widget<QComboBox>("DeviceListComboBox");
    QStringList listed;
    for (int i = 0; i < pDevices->count(); ++i)
        listed << pDevices->itemText(i);
    // Named devices are listed as product, a blank, then serial. The single "(Can NOT Open)" entry
    // comes first, then "A 2" before "b 1".
    EXPECT_EQ(QStringList({"(Can NOT Open)", "A 2", "b 1"}), listed);

    Page(QZvPortCtrlBase::PORT_TYPE_USB);
    pDevices->setCurrentText("b 1");
    // Index 2 goes out as Channel 2.
    Widget<QComboBox>("USBPortListComboBox")->setCurrentIndex(2); // "USB3"
    ClickConnect();
    ASSERT_EQ(1, m_Connected.size());
    EXPECT_EQ(QZvPortCtrlBase::PORT_TYPE_USB, m_Connected[0].Type);
    EXPECT_EQ("b 1", m_Connected[0].Usb.DeviceName); // the USB port matches it exactly
    EXPECT_EQ(2u, m_Connected[0].Usb.Channel);
    // Back to an empty backend, so later tests start with no devices.
    UsbLinkSetBackend(std::make_shared<CUsbMemBackend>());
}

// The USB page with receivers the built-in IDs do not know: the IDs file in
// the test process's configuration folder, and the text under the lists.
class QuickConnectUsb : public QuickConnect
{
protected:
    void SetUp() override
    {
        QuickConnect::SetUp();
        // Runs after the base SetUp. Every device Plug adds is then seen through this backend.
        ASSERT_EQ(0, UsbLinkSetBackend(m_Backend));
    }
    void TearDown() override
    {
        // Removing the IDs file, emptying the backend and clearing the added IDs keep each test
        // independent of the one before.
        QFile::remove(UsbReceiverIdFilePath());
        UsbLinkSetBackend(std::make_shared<CUsbMemBackend>());
        UsbSetAddedReceiverIds({});
        QuickConnect::TearDown();
    }
    // Adds a device of type T with the given vendor and product IDs and returns it with its own
    // type, so a simulated receiver keeps its extra methods.
    template <typename T = CUsbMemDevice>
    std::shared_ptr<T> Plug(const char* pProduct, const char* pSerial, uint16_t Vendor, uint16_t Product)
    {
        auto pDevice = m_Backend->Add(std::make_shared<T>(pProduct, pSerial));
        pDevice->SetIds(Vendor, Product);
        return pDevice;
    }
    // Creates the file's folder if needed and truncates the file, so it holds only Text.
    void WriteIds(const QByteArray& Text)
    {
        const QString sPath = UsbReceiverIdFilePath();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(sPath).absolutePath()));
        QFile file(sPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Text);
    }
    QStringList Listed()
    {
        QStringList listed;
        QComboBox* pDevices = Widget<QComboBox>("DeviceListComboBox");
        for (int i = 0; i < pDevices->count(); ++i)
            listed << pDevices->itemText(i);
        return listed;
    }
    // The text shown under the lists.
    QString Status() { return Widget<QPlainTextEdit>("USBStatusText")->toPlainText(); }
    // The IDs file as the page names it: under the home folder as "~/...".
    static QString ShownPath()
    {
        const QString sPath = UsbReceiverIdFilePath();
        const QString sHome = QDir::homePath() + '/';
        // For example, with a home of /home/u, "/home/u/a/b" is shown as "~/a/b"; a path outside
        // home is shown whole.
        return sPath.startsWith(sHome) ? "~/" + sPath.mid(sHome.size()) : sPath;
    }

    // A new backend for each test, installed in SetUp.
    std::shared_ptr<CUsbMemBackend> m_Backend = std::make_shared<CUsbMemBackend>();
};

TEST_F(QuickConnectUsb, AReceiverIsListedOnceItsIdIsInTheSettingsFileAndThenConnects)
{
    ShellStandIn shell;
    m_Dialog.m_pPortTab = &shell.Tabs;
    QObject::connect(&m_Dialog, &QuickConnectDiag::SignalConnect, &shell.Manager, &QZvPortManager::AddPortCtrl);
    // Three devices, none of which the window lists without the IDs file: an adapter, a simulated
    // receiver that can carry a port, and a device with no product name.
    Plug("USB Ethernet Adapter", "0001", 0xe7d2, 0x0150);
    auto rx = Plug<CUsbSimReceiver>("ZR-480 GNSS", "ZR4800110", 0xe5a1, 0x0480);
    rx->SetTiming({1, 50});
    Plug("", "", 0xe912, 0x00b4);

    m_Dialog.ShowDiag();
    // No device is listed yet. The status names every device seen by its lowercase four-digit
    // vendor:product and its product name, then says where to add an ID.
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_EQ("No USB receiver found. USB devices seen:\n"
              "  e7d2:0150  USB Ethernet Adapter\n"
              "  e5a1:0480  ZR-480 GNSS\n"
              "  e912:00b4  (no product name)\n\n"
              "If your receiver is among them, add its ID (VVVV:PPPP) as a line of " +
                  ShownPath() + " and open this window again.",
              Status());

    // The comment line is skipped, and the uppercase ID matches the device's lowercase one.
    WriteIds("# the lab's rover, read with lsusb\nE5A1:0480\n");
    // The file is read when the window is shown, so the ID counts from this showing on.
    m_Dialog.ShowDiag();
    EXPECT_EQ(QStringList{"ZR-480 GNSS ZR4800110"}, Listed());
    EXPECT_EQ("", Status());

    // The port finds and opens the receiver as one of the built-in IDs.
    Page(QZvPortCtrlBase::PORT_TYPE_USB);
    // Connect on the USB page opens one tab for the listed receiver, and that receiver's channel 0
    // then gets input.
    ClickConnect();
    ASSERT_EQ(1, shell.Tabs.count());
    QZvPortCtrlBase* pCtrl = shell.Tabs.GetCurPortCtrl();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rx->GetChannelInput(0).empty(); }, 10000));
    // The port is deleted and the tab pointer cleared before shell goes out of scope, because the
    // window is a fixture member and outlives it.
    shell.Manager.DeletePortCtrl(pCtrl->UniquePortID);
    m_Dialog.m_pPortTab = nullptr;
}

TEST_F(QuickConnectUsb, AMalformedLineOfTheSettingsFileIsNamedOnceAndSkipped)
{
    Plug("ZR-480 GNSS", "ZR4800110", 0xe5a1, 0x0480);
    Plug("ZR-482 GNSS", "ZR4820007", 0xe5a1, 0x0482);
    WriteIds("e5a1:0480\n0xe5a1:0x0481\ne5a1:0482 # base\n");
    m_Dialog.ShowDiag();
    EXPECT_EQ(QStringList({"ZR-480 GNSS ZR4800110", "ZR-482 GNSS ZR4820007"}), Listed())
        << "the lines around it still count";
    const QString sReport = "These lines of " + ShownPath() +
                            " are no ID of the form VVVV:PPPP and are skipped:\n"
                            "  line 2: \"0xe5a1:0x0481\"";
    EXPECT_EQ(sReport, Status());
    // Showing the window again reads the file again, but the report does not repeat the line.
    m_Dialog.ShowDiag();
    EXPECT_EQ(sReport, Status()) << "listed again, the page names it once";

    // A file of something else is named by its first lines, the rest counted.
    QByteArray text;
    for (int i = 0; i < 8; ++i)
        text += "ID e5a1:048" + QByteArray::number(i) + "\n";
    WriteIds(text);
    m_Dialog.ShowDiag();
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_TRUE(Status().endsWith("  line 5: \"ID e5a1:0484\"\n  and 3 more lines")) << qPrintable(Status());

    // A path the file cannot be read from adds nothing and says why; a FIFO
    // there is never waited on.
    const QString sPath = UsbReceiverIdFilePath();
    // Removed so that each blocked-file case can put its own obstacle at that path.
    QFile::remove(sPath);
    // ForEachBlockedFile runs the check once per way the path can fail to be read. The size case
    // writes a valid ID followed by MAX_BYTES more bytes, so the file is over the limit and even
    // its leading ID is not taken.
    ForEachBlockedFile(
        sPath, [&] { WriteIds("e5a1:0480\n" + QByteArray(USB_ID_FILE_T::MAX_BYTES, '#')); }, "it is larger than 64 KB",
        [&](const char* pWhy)
        {
            m_Dialog.ShowDiag();
            EXPECT_TRUE(Listed().isEmpty());
            EXPECT_TRUE(
                Status().endsWith(ShownPath() + " cannot be read: " + pWhy + ". No receiver ID is added from it."))
                << qPrintable(Status());
        });
}

TEST_F(QuickConnectUsb, TheTextUnderTheListsSaysWhyNoReceiverCanBeChosen)
{
    // Each case sets up a new backend, then gives the expected list entries and status text.
    struct CASE_T
    {
        const char* pName;
        std::function<void(CUsbMemBackend&)> Arrange;
        QStringList Listed;
        QString sStatus;
    };
    const auto receiver = [](CUsbMemBackend& Backend)
    { return Backend.Add(std::make_shared<CUsbMemDevice>("Rx", "1")); };
    // The status names a receiver by the first built-in ID, formatted by UsbFormatId.
    const QString sId = QString::fromStdString(UsbFormatId(kUsbReceiverIds[0].VendorId, kUsbReceiverIds[0].ProductId));
    // A receiver that cannot be opened is still listed, as "(Can NOT Open)". With no device, or no
    // device list at all, nothing is listed. Only a receiver that opens leaves the status empty.
    const CASE_T cases[] = {
        {"permission denied",
         [&](CUsbMemBackend& b) { receiver(b)->SetNoAccess(true); },
         {"(Can NOT Open)"},
         "Receiver " + sId +
             " (mem-1) cannot be opened: permission denied. Install the udev rule for its ID "
             "(README, \"On Linux\") and plug the receiver in again."},
        {"busy",
         [&](CUsbMemBackend& b) { receiver(b)->SetBusy(true); },
         {"(Can NOT Open)"},
         "Receiver " + sId +
             " (mem-1) cannot be opened: it is busy, another program is using it. Close that "
             "program and open this window again."},
        {"no device at all",
         [](CUsbMemBackend&) {},
         {},
         "No USB receiver found, and no other USB device is seen either: check the cable and that the receiver "
         "is powered."},
        {"no device list",
         [](CUsbMemBackend& b) { b.SetListFails(true); },
         {},
         "The USB devices cannot be listed: USB is not available to this program."},
        {"a receiver that opens", [&](CUsbMemBackend& b) { receiver(b); }, {"Rx 1"}, ""},
    };
    for (const CASE_T& c : cases)
    {
        // A new backend for each case, so no case's state carries into the next; the window reads
        // the devices again at each showing.
        auto backend = std::make_shared<CUsbMemBackend>();
        c.Arrange(*backend);
        ASSERT_EQ(0, UsbLinkSetBackend(backend));
        m_Dialog.ShowDiag();
        EXPECT_EQ(c.Listed, Listed()) << c.pName;
        EXPECT_EQ(c.sStatus, Status()) << c.pName;
    }
}

TEST_F(QuickConnect, CasterPageFillsTheRecordAndRefusesAMissingHostOrPort)
{
    QSignalSpy fixPos(&m_Dialog, &QuickConnectDiag::SignalSetNtripFixPos);
    m_Dialog.ShowDiag();
    Page(QZvPortCtrlBase::PORT_TYPE_NTRIP);
    // The caster page starts in client mode and does not offer server mode.
    EXPECT_TRUE(Widget<QRadioButton>("radioBClient")->isChecked());
    EXPECT_FALSE(Widget<QRadioButton>("radioBServer")->isEnabled());

    // First an empty host, then a host with an empty port. Each Connect records one box, in that
    // order, and nothing connects.
    Type("ServerNameEdit", "");
    ClickConnect();
    Type("ServerNameEdit", "caster.example");
    Widget<QLineEdit>("Port")->setText("");
    ClickConnect();
    EXPECT_EQ(QStringList({"Server Name|Server Name can not be null", "IP Port|IP Port is invalid"}),
              m_Prompt.Messages);
    EXPECT_TRUE(m_Connected.isEmpty());

    // A language switch leaves what the user typed in place.
    Type("Port", "2101");
    // Going to Chinese and back retranslates every label; the port the user typed must still be
    // there.
    InstallMonitorTranslations("zh");
    m_Dialog.OnLanguageUpdate();
    InstallMonitorTranslations("en");
    m_Dialog.OnLanguageUpdate();
    EXPECT_EQ("2101", Widget<QLineEdit>("Port")->text());

    Type("MountPointEdit", "RTCM3_" + QString(73, 'M')); // as long as the record holds
    Type("UserNameEdit", "rover");
    Type("PasswordEdit", "s3cret");
    ClickConnect();
    ASSERT_EQ(1, m_Connected.size());
    const NTRIP_CONFIG_T& n = m_Connected[0].Ntrip;
    EXPECT_EQ(QZvPortCtrlBase::PORT_TYPE_NTRIP, m_Connected[0].Type);
    // The strings are copied into the record's character arrays, each ended by a zero byte.
    EXPECT_STREQ("caster.example", n.ServerName);
    EXPECT_EQ(2101u, n.Port);
    EXPECT_EQ(79u, strlen(n.MountPoint)); // whole, and ended by its zero
    EXPECT_STREQ("rover", n.User);
    EXPECT_STREQ("s3cret", n.Password);
    // Client mode goes out as ServerMode 0, and the port is enabled.
    EXPECT_EQ(0u, n.ServerMode);
    EXPECT_EQ(1u, n.Enable);
    // One fix-position signal is sent with the Connect, carrying false.
    ASSERT_EQ(1, fixPos.count());
    EXPECT_FALSE(fixPos.at(0).at(0).toBool());
}
TEST_F(QuickConnect, AutoDetectFindsTheRateInTheBackgroundAndConnectsAtOnce)
{
    // Detection timing is process-wide; it is shortened for this test and restored at the end.
    const UART_TIMING_T saved = QuickConnectDiag::DetectTiming();
    QuickConnectDiag::DetectTiming() = FastUartTiming();
    // fast answers only at 460800, mute (rate 0) answers at none, and held is a default receiver
    // that gets locked later.
    RECEIVER_RULES_T rules;
    rules.Rate = 460800;
    FakeReceiver fast(rules);
    rules.Rate = 0; // answers nothing at any rate
    FakeReceiver mute(rules);
    FakeReceiver held;
    ASSERT_TRUE(fast.Plug() && mute.Plug() && held.Plug());
    const QString sFast = QString::fromStdString(fast.Rx().Name());
    const QString sMute = QString::fromStdString(mute.Rx().Name());
    const QString sHeld = QString::fromStdString(held.Rx().Name());
    ListPorts({sFast, sMute, sHeld});
    QSignalSpy finished(&m_Dialog, &QuickConnectDiag::SignalAutoDetectFinished);
    QPushButton* pDetect = Widget<QPushButton>("m_BtnBaudAutoDetect");
    QComboBox* pRates = Widget<QComboBox>("BaudrateListComboBox");
    // Shows the window, selects the port, clears the spy, then starts detection.
    const auto detect = [&](const QString& sPort)
    {
        m_Dialog.ShowDiag();
        Widget<QComboBox>("PortListComboBox")->setCurrentText(sPort);
        finished.clear();
        QTest::mouseClick(pDetect, Qt::LeftButton);
    };

    detect(sFast);
    // The window is drawn and answers while the rate is sought.
    EXPECT_EQ("Auto Detecting", pDetect->text());
    EXPECT_FALSE(Widget<QPushButton>("m_BtnConfigConnect")->isEnabled());
    EXPECT_FALSE(Widget<QPushButton>("m_BtnConfigCancel")->isEnabled());
    // finished fires when the search ends, whether a rate was found or not.
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(" Auto Detect ", pDetect->text());
    EXPECT_TRUE(Widget<QPushButton>("m_BtnConfigConnect")->isEnabled());
    // The found rate is selected, and the window connects with it at once and closes.
    EXPECT_EQ("460800", pRates->currentText());
    ASSERT_EQ(1, m_Connected.size());
    EXPECT_EQ(sFast, m_Connected[0].Uart.PortName);
    EXPECT_EQ(460800u, m_Connected[0].Uart.BaudRate);
    EXPECT_FALSE(m_Dialog.isVisible());

    detect(sMute);
    ASSERT_TRUE(finished.wait(20000));
    // A receiver that never answers brings up a box, the rate falls back to 115200, nothing
    // connects, and the window stays open.
    EXPECT_EQ(QStringList{"Baudrate auto detect|Baudrate auto detect failed, reset to 115200"}, m_Prompt.Messages);
    EXPECT_EQ("115200", pRates->currentText());
    EXPECT_EQ(1, m_Connected.size());
    EXPECT_TRUE(m_Dialog.isVisible());

    // Listed, then taken by another program before the search: no rate at all.
    m_Dialog.ShowDiag();
    const int fd = ::open(sHeld.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    // The exclusive lock is taken after the port is listed but before detection starts.
    ASSERT_EQ(0, ::flock(fd, LOCK_EX | LOCK_NB));
    Widget<QComboBox>("PortListComboBox")->setCurrentText(sHeld);
    finished.clear();
    QTest::mouseClick(pDetect, Qt::LeftButton);
    ASSERT_TRUE(finished.wait(20000));
    ::close(fd);
    // No rate is selected at all (index -1) and nothing connects. Messages still holds only the
    // mute case's box, because the prompt was never cleared.
    EXPECT_EQ(-1, pRates->currentIndex());
    EXPECT_EQ(1, m_Connected.size());
    EXPECT_EQ(1, m_Prompt.Messages.size());
    QuickConnectDiag::DetectTiming() = saved;
}

TEST_F(QuickConnect, TcpAndCasterConnectionsEachGetTheirTab)
{
    ShellStandIn shell;
    // Wired as the main window wires it: connects add ports, and the fix-position and send-data
    // signals reach the tabs and the manager.
    m_Dialog.m_pPortTab = &shell.Tabs;
    QObject::connect(&m_Dialog, &QuickConnectDiag::SignalConnect, &shell.Manager, &QZvPortManager::AddPortCtrl);
    QObject::connect(&m_Dialog, &QuickConnectDiag::SignalSetNtripFixPos, &shell.Tabs, &CPortTab::OnSetNtripFixPos);
    QObject::connect(&m_Dialog, &QuickConnectDiag::SignalSendData, &shell.Manager,
                     &QZvPortManager::OnSendPortData1Port);

    // A receiver on TCP.
    FakeReceiver rx;
    // Listen returns the port it is listening on, or 0 if it could not listen.
    const uint16_t nRxPort = rx.Listen();
    ASSERT_NE(0, nRxPort);
    m_Dialog.ShowDiag();
    Page(QZvPortCtrlBase::PORT_TYPE_TCP);
    Type("TCPServerName", "127.0.0.1");
    Type("TCPIPPort", QString::number(nRxPort));
    ClickConnect();
    EXPECT_FALSE(m_Dialog.isVisible());
    ASSERT_EQ(1, shell.Tabs.count());
    QZvPortCtrlBase* pTcp = shell.Tabs.GetPortCtrl(0);
    ASSERT_NE(nullptr, pTcp);
    EXPECT_EQ(QZvPortCtrlBase::PORT_TYPE_TCP, pTcp->PortType);
    // Connected: the receiver's answer to the property query is in its tab.
    ASSERT_TRUE(WaitUntil([pTcp] { return pTcp->IsPropertyValid(); }, 20000));
    EXPECT_TRUE(WaitUntil([&] { return shell.Tabs.GetTxView(0)->toPlainText().contains("<VERSION OK"); }));
    EXPECT_EQ(std::string::npos, rx.Net().Received().find("ICOMCONFIG")) << "no current port to configure";

    // A second TCP receiver: the current one is told, through the port
    // manager, to serve its ICOM1 port on that TCP port.
    FakeReceiver second;
    const uint16_t nSecondPort = second.Listen();
    ASSERT_NE(0, nSecondPort);
    m_Dialog.ShowDiag();
    Page(QZvPortCtrlBase::PORT_TYPE_TCP);
    Type("TCPServerName", "127.0.0.1");
    Type("TCPIPPort", QString::number(nSecondPort));
    ClickConnect();
    ASSERT_EQ(2, shell.Tabs.count());
    // The command the first port receives, naming the second receiver's TCP port; for port 28001
    // it is "ICOMCONFIG ICOM1 TCP :28001\r\n".
    const std::string sIcom = "ICOMCONFIG ICOM1 TCP :" + std::to_string(nSecondPort) + "\r\n";
    EXPECT_TRUE(WaitUntil([&] { return rx.Net().Received().find(sIcom) != std::string::npos; }));
    // The new receiver itself is not sent the command.
    EXPECT_EQ(std::string::npos, second.Net().Received().find("ICOMCONFIG"));
    shell.Tabs.OnClosePort(1);
    // Closing happens asynchronously, so the test waits for the tab count.
    ASSERT_TRUE(WaitUntil([&] { return shell.Tabs.count() == 1; }));

    // A caster, through the same window.
    CTestCaster caster;
    const quint16 nCasterPort = caster.Listen();
    ASSERT_NE(0, nCasterPort);
    m_Dialog.ShowDiag();
    Page(QZvPortCtrlBase::PORT_TYPE_NTRIP);
    Type("ServerNameEdit", "127.0.0.1");
    Type("Port", QString::number(nCasterPort));
    Type("MountPointEdit", "BJNR0");
    Type("UserNameEdit", "user0");
    Type("PasswordEdit", "kiwe7");
    ClickConnect();
    ASSERT_EQ(2, shell.Tabs.count());
    // The caster port takes the second tab, freed a moment ago.
    auto* pNtrip = static_cast<QZvNTripPortCtrl*>(shell.Tabs.GetPortCtrl(1));
    ASSERT_NE(nullptr, pNtrip);
    ASSERT_EQ(QZvPortCtrlBase::PORT_TYPE_NTRIP, pNtrip->PortType);
    // The port is named host:port@mountpoint.
    EXPECT_EQ("127.0.0.1:" + QString::number(nCasterPort) + "@BJNR0", pNtrip->GetPortName());
    ASSERT_TRUE(CTestCaster::WaitFor([&] { return caster.StreamingClients() == 1; }));
    EXPECT_TRUE(caster.m_Faults.isEmpty()) << caster.m_Faults.join("; ").toStdString();
    EXPECT_EQ("GET /BJNR0 HTTP/1.1", caster.m_Requests.value(0).Line);
    // The caster port's tab shows the corrections it sends.
    shell.Tabs.setCurrentIndex(1);
    caster.Send("$GPTXT,01,01,02,caster stream*2A\r\n");
    EXPECT_TRUE(WaitUntil([&] { return shell.Tabs.GetTxView(1)->toPlainText().contains("caster stream"); }));
    EXPECT_FALSE(shell.Tabs.GetTxView(0)->toPlainText().contains("caster stream"));
    EXPECT_TRUE(shell.Prompt.Messages.isEmpty()) << qPrintable(shell.Prompt.Messages.join('\n'));
}

TEST_F(QuickConnect, UsbPageConnectsToTheChosenReceiverAndEditsItsPort)
{
    ShellStandIn shell;
    m_Dialog.m_pPortTab = &shell.Tabs;
    QObject::connect(&m_Dialog, &QuickConnectDiag::SignalConnect, &shell.Manager, &QZvPortManager::AddPortCtrl);
    auto backend = std::make_shared<CUsbMemBackend>();
    // Two simulated receivers of the same product, differing only in the last digit of the serial.
    std::shared_ptr<CUsbSimReceiver> receivers[2];
    for (int i = 0; i < 2; ++i)
    {
        receivers[i] = backend->Add(std::make_shared<CUsbSimReceiver>("ZR-480 GNSS", "ZR480011" + std::to_string(i)));
        receivers[i]->SetTiming({1, 50});
    }
    ASSERT_EQ(0, UsbLinkSetBackend(backend));

    m_Dialog.ShowDiag();
    Page(QZvPortCtrlBase::PORT_TYPE_USB);
    Widget<QComboBox>("DeviceListComboBox")->setCurrentText("ZR-480 GNSS ZR4800111");
    // Index 1 is the channel shown as "USB2" further down.
    Widget<QComboBox>("USBPortListComboBox")->setCurrentIndex(1);
    ClickConnect();
    ASSERT_EQ(1, shell.Tabs.count());
    QZvPortCtrlBase* pCtrl = shell.Tabs.GetCurPortCtrl();
    ASSERT_EQ(QZvPortCtrlBase::PORT_TYPE_USB, pCtrl->PortType);
    // The property query lands on channel 1 of the chosen receiver, and the other receiver gets
    // nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !receivers[1]->GetChannelInput(1).empty(); }, 20000))
        << "the property query went to the chosen receiver's channel";
    EXPECT_TRUE(receivers[0]->GetChannelInput(1).empty());

    // Edit mode shows the port's settings; connecting moves the port to the other receiver.
    QSignalSpy reconnect(&m_Dialog, &QuickConnectDiag::SignalReconnectCurPort);
    // Acts as the main window would: a reconnect request reopens the current port through the
    // manager.
    QObject::connect(&m_Dialog, &QuickConnectDiag::SignalReconnectCurPort, &shell.Tabs,
                     [&shell] { shell.Manager.ReconnectPort(0, shell.Tabs.GetCurPortCtrl()->UniquePortID); });
    // Edit mode fills the window from the current port: its page, its device and its channel.
    m_Dialog.OnCurPortConfig();
    EXPECT_EQ(QZvPortCtrlBase::PORT_TYPE_USB, Widget<QTabWidget>("PortConnectTab")->currentIndex());
    EXPECT_EQ("ZR-480 GNSS ZR4800111", Widget<QComboBox>("DeviceListComboBox")->currentText());
    EXPECT_EQ("USB2", Widget<QComboBox>("USBPortListComboBox")->currentText());
    Widget<QComboBox>("DeviceListComboBox")->setCurrentText("ZR-480 GNSS ZR4800110");
    Widget<QComboBox>("USBPortListComboBox")->setCurrentIndex(0);
    // In edit mode Connect emits SignalReconnectCurPort once and no SignalConnect; the same port
    // moves to receiver 0, channel 0.
    ClickConnect();
    EXPECT_EQ(1, reconnect.count());
    EXPECT_EQ(1, shell.Tabs.count()) << "no second port";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !receivers[0]->GetChannelInput(0).empty(); }, 20000));
    EXPECT_EQ("ZR-480 GNSS ZR4800110", static_cast<QZvUSBPortCtrl*>(pCtrl)->GetPortName());
    // The port is deleted and the pointer cleared before shell, which the window outlives, goes
    // out of scope.
    shell.Manager.DeletePortCtrl(pCtrl->UniquePortID);
    m_Dialog.m_pPortTab = nullptr;
}
} // namespace

namespace
{
// The window as the main window wires it for "Session Option" of a port.
struct EditShell : ShellStandIn
{
    // Sets the window's tab pointer, then makes the three connections. qOverload<> picks the
    // OnReconnectPort overload that takes no arguments.
    explicit EditShell(QuickConnectDiag& Dialog)
    {
        Dialog.m_pPortTab = &Tabs;
        QObject::connect(&Dialog, &QuickConnectDiag::SignalConnect, &Manager, &QZvPortManager::AddPortCtrl);
        QObject::connect(&Dialog, &QuickConnectDiag::SignalReconnectCurPort, &Tabs,
                         qOverload<>(&CPortTab::OnReconnectPort));
        // Makes EmitCurPortConfig on the tabs open the window in edit mode.
        QObject::connect(&Tabs, &CPortTab::SignalCurPortConfig, &Dialog, &QuickConnectDiag::OnCurPortConfig);
    }
};
} // namespace

TEST_F(QuickConnect, TheCasterProtocolChosenIsTheOneThePortSpeaks)
{
    EditShell shell(m_Dialog);
    CTestCaster caster;
    const quint16 nPort = caster.Listen();
    ASSERT_NE(0, nPort);
    // For each protocol item: the port's Mode, the caster's first request line, whether that
    // request came over UDP, and whether it carried an Ntrip-Version header.
    struct CASE_T
    {
        const char* Item;
        uint32_t Mode;
        QByteArray Line; // of the caster's first request
        bool bUdp;
        bool bVersion2;
    };
    // Only RTSP changes the request line, to SETUP with the full rtsp URL. Only NTRIP 1 leaves out
    // the version header, and only the UDP item arrives over UDP.
    const CASE_T cases[] = {
        {"NTRIP 2", 5, "GET /BJNR0 HTTP/1.1", false, true},
        {"NTRIP 1", 1, "GET /BJNR0 HTTP/1.1", false, false},
        {"NTRIP 2 (UDP)", 4, "GET /BJNR0 HTTP/1.1", true, true},
        {"RTSP", 3, "SETUP rtsp://127.0.0.1:" + QByteArray::number(nPort) + "/BJNR0 RTSP/1.0", false, true},
    };
    m_Dialog.ShowDiag();
    Page(QZvPortCtrlBase::PORT_TYPE_NTRIP);
    // Before any port exists, the page shows the default protocol of an empty record.
    EXPECT_EQ("NTRIP 2", Widget<QComboBox>("NtripProtocolComboBox")->currentText()) << "the record's default";
    for (const CASE_T& c : cases)
    {
        SCOPED_TRACE(c.Item);
        // Cleared so that value(0) is this case's first request.
        caster.m_Requests.clear();
        m_Dialog.ShowDiag();
        Page(QZvPortCtrlBase::PORT_TYPE_NTRIP);
        Widget<QComboBox>("NtripProtocolComboBox")->setCurrentText(QString::fromLatin1(c.Item));
        Type("ServerNameEdit", "127.0.0.1");
        Type("Port", QString::number(nPort));
        Type("MountPointEdit", "BJNR0");
        ClickConnect();
        ASSERT_EQ(1, shell.Tabs.count());
        auto* pNtrip = static_cast<QZvNTripPortCtrl*>(shell.Tabs.GetPortCtrl(0));
        EXPECT_EQ(c.Mode, pNtrip->GetNtripConfig().Mode);
        ASSERT_TRUE(CTestCaster::WaitFor([&] { return caster.StreamingClients() == 1; }));
        EXPECT_EQ(c.Line, caster.m_Requests.value(0).Line);
        EXPECT_EQ(c.bUdp, caster.m_Requests.value(0).bUdp);
        EXPECT_EQ(c.bVersion2, caster.m_Requests.value(0).HasHeader("Ntrip-Version"));
        // The caster's data must reach the tab, whatever the protocol.
        caster.Send("$GPTXT,01,01,02,by " + QByteArray(c.Item) + "*2A\r\n");
        EXPECT_TRUE(
            WaitUntil([&] { return shell.Tabs.GetTxView(0)->toPlainText().contains("by " + QString(c.Item)); }));

        // "Session Option" shows the protocol of the port.
        shell.Tabs.EmitCurPortConfig();
        // Edit mode reads the protocol back from the running port.
        EXPECT_EQ(QString::fromLatin1(c.Item), Widget<QComboBox>("NtripProtocolComboBox")->currentText());
        // The window and the port are closed and the clients dropped, so the next case starts with
        // no tab and no streaming client.
        m_Dialog.close();
        shell.Tabs.OnClosePort(0);
        ASSERT_TRUE(WaitUntil([&] { return shell.Tabs.count() == 0; }));
        caster.DropClients();
    }

    // Editing the protocol of a running port makes its next session speak it.
    m_Dialog.ShowDiag();
    Page(QZvPortCtrlBase::PORT_TYPE_NTRIP);
    // A new NTRIP 2 port is then switched to RTSP in edit mode. Its next session sends one RTSP
    // PLAY, and no second tab appears.
    Widget<QComboBox>("NtripProtocolComboBox")->setCurrentText("NTRIP 2");
    ClickConnect();
    ASSERT_EQ(1, shell.Tabs.count());
    ASSERT_TRUE(CTestCaster::WaitFor([&] { return caster.StreamingClients() == 1; }));
    shell.Tabs.EmitCurPortConfig();
    Widget<QComboBox>("NtripProtocolComboBox")->setCurrentText("RTSP");
    ClickConnect();
    ASSERT_TRUE(CTestCaster::WaitFor([&] { return caster.Requests("PLAY").size() == 1; }));
    EXPECT_EQ(1, shell.Tabs.count());
    EXPECT_TRUE(shell.Prompt.Messages.isEmpty()) << qPrintable(shell.Prompt.Messages.join('\n'));
    EXPECT_TRUE(caster.m_Faults.isEmpty()) << qPrintable(caster.m_Faults.join('\n'));
}

TEST_F(QuickConnect, EditModeRewritesTheCurrentCasterPortAndConnectsItAgain)
{
    EditShell shell(m_Dialog);
    CTestCaster caster;
    const quint16 nPort = caster.Listen();
    m_Dialog.ShowDiag();
    Page(QZvPortCtrlBase::PORT_TYPE_NTRIP);
    Type("ServerNameEdit", "127.0.0.1");
    Type("Port", QString::number(nPort));
    Type("MountPointEdit", "BJNR0");
    ClickConnect();
    ASSERT_EQ(1, shell.Tabs.count());
    auto* pNtrip = static_cast<QZvNTripPortCtrl*>(shell.Tabs.GetPortCtrl(0));
    ASSERT_TRUE(CTestCaster::WaitFor([&] { return caster.StreamingClients() == 1; }));
    POS_DATA_T pos;
    ResetPosData(&pos);
    // Latitude and longitude are in radians, as degrees times pi/180. In the GGA, 39.5 degrees
    // becomes 3930.0000,N (39 degrees 30.0000 minutes), and UTC 9:38:02.000 becomes 093802.00.
    pos.Latitude = 39.5 * 0.017453292519943295;
    pos.Longitude = 116.25 * 0.017453292519943295;
    pos.Height = 50.0;
    pos.GpsSeconds = 123500.0;
    pos.Utc.Hour = 9;
    pos.Utc.Minute = 38;
    pos.Utc.Second = 2;
    pos.Utc.Millisecond = 0;
    // The port keeps this position and sends it with its later requests.
    pNtrip->OnSetPos(&pos);

    // "Session Option" opens the window on the port's settings, its page fixed.
    shell.Tabs.EmitCurPortConfig();
    EXPECT_TRUE(m_Dialog.isVisible());
    EXPECT_EQ(QZvPortCtrlBase::PORT_TYPE_NTRIP, Widget<QTabWidget>("PortConnectTab")->currentIndex());
    // In edit mode the tab bar is disabled, so the page cannot be changed.
    EXPECT_FALSE(Widget<QTabWidget>("PortConnectTab")->tabBar()->isEnabled());
    EXPECT_EQ(QString::number(nPort), Widget<QLineEdit>("Port")->text());
    EXPECT_EQ("BJNR0", Widget<QLineEdit>("MountPointEdit")->text());
    EXPECT_TRUE(Widget<QRadioButton>("radioBClient")->isChecked());

    // A new mount point: the running port asks for it at once, with the
    // position it had, and keeps its tab.
    caster.m_MountPoint = "BJNR1";
    Type("MountPointEdit", "BJNR1");
    ClickConnect();
    EXPECT_FALSE(m_Dialog.isVisible());
    // The second request on the caster comes from the same port.
    ASSERT_TRUE(caster.WaitForRequests(2));
    EXPECT_EQ("GET /BJNR1 HTTP/1.1", caster.m_Requests[1].Line);
    EXPECT_TRUE(caster.m_Requests[1].Header("Ntrip-GGA").startsWith("$GPGGA,093802.00,3930.0000,N"));
    ASSERT_TRUE(CTestCaster::WaitFor([&] { return caster.StreamingClients() == 1; }));
    EXPECT_EQ(1, shell.Tabs.count());
    // The same port object is kept, and its tab is renamed after the new mount point.
    EXPECT_EQ(pNtrip, shell.Tabs.GetPortCtrl(0));
    EXPECT_EQ("127.0.0.1:" + QString::number(nPort) + "@BJNR1", shell.Tabs.tabText(0));
    caster.Send("$GPTXT,01,01,02,after the edit*2A\r\n");
    EXPECT_TRUE(WaitUntil([&] { return shell.Tabs.GetTxView(0)->toPlainText().contains("after the edit"); }));

    // "Connect" with nothing changed keeps the running session.
    shell.Tabs.EmitCurPortConfig();
    // Nothing was changed, so 200 ms later there are still two requests and two connections.
    ClickConnect();
    QTest::qWait(200);
    EXPECT_EQ(2, caster.m_Requests.size());
    EXPECT_EQ(2, caster.m_Connections);
    EXPECT_TRUE(shell.Prompt.Messages.isEmpty()) << qPrintable(shell.Prompt.Messages.join('\n'));
}

TEST_F(QuickConnect, EditModeMovesATcpPortToAnotherReceiverOrMakesANewOneWhenItsTabIsGone)
{
    EditShell shell(m_Dialog);
    FakeReceiver first, second;
    const uint16_t nFirst = first.Listen();
    const uint16_t nSecond = second.Listen();
    m_Dialog.ShowDiag();
    Page(QZvPortCtrlBase::PORT_TYPE_TCP);
    Type("TCPServerName", "127.0.0.1");
    Type("TCPIPPort", QString::number(nFirst));
    ClickConnect();
    ASSERT_EQ(1, shell.Tabs.count());
    QZvPortCtrlBase* pTcp = shell.Tabs.GetPortCtrl(0);
    // The first receiver's properties are read before the edit starts.
    ASSERT_TRUE(WaitUntil([pTcp] { return pTcp->IsPropertyValid(); }, 20000));

    shell.Tabs.EmitCurPortConfig();
    EXPECT_EQ(QZvPortCtrlBase::PORT_TYPE_TCP, Widget<QTabWidget>("PortConnectTab")->currentIndex());
    EXPECT_FALSE(Widget<QTabWidget>("PortConnectTab")->tabBar()->isEnabled());
    EXPECT_EQ("127.0.0.1", Widget<QLineEdit>("TCPServerName")->text());
    EXPECT_EQ(QString::number(nFirst), Widget<QLineEdit>("TCPIPPort")->text());
    // Only the port number changes, and Connect points the same port at it.
    Type("TCPIPPort", QString::number(nSecond));
    ClickConnect();
    // The same port, now on the second receiver.
    ASSERT_TRUE(WaitUntil([&] { return second.Net().Received().find("version") != std::string::npos; }, 20000));
    EXPECT_EQ(1, shell.Tabs.count());
    EXPECT_EQ(pTcp, shell.Tabs.GetPortCtrl(0));
    EXPECT_EQ(nSecond, static_cast<QZvTCPPortCtrl*>(pTcp)->GetTcpConfig().Port);

    // The tab closes while the window is open: "Connect" makes a new port.
    shell.Tabs.EmitCurPortConfig();
    // The tab closes while the edit window is open. With no port left to rewrite, Connect makes a
    // new one.
    shell.Tabs.OnClosePort(0);
    ASSERT_EQ(0, shell.Tabs.count());
    ClickConnect();
    ASSERT_EQ(1, shell.Tabs.count());
    EXPECT_EQ(QZvPortCtrlBase::PORT_TYPE_TCP, shell.Tabs.GetPortCtrl(0)->PortType);
}

namespace
{
// A caster on port 80 of a loopback address, as many casters listen on the
// web's port; where no loopback address lets this test listen there, the
// caster takes another port and the controller is routed to it.
struct CASTER_ON_80_T
{
    CASTER_ON_80_T()
    {
        for (int host = 1; host < 32 && Address.isNull(); ++host)
        {
            const QHostAddress address(QStringLiteral("127.0.0.%1").arg(host));
            if (Caster.Listen(80, address) == 80)
                Address = address;
        }
        if (!Address.isNull())
            return;
        // Otherwise the caster listens on localhost on any free port, and the route rewrites port
        // 80 to that port on each connection the controller makes.
        Address = QHostAddress(QHostAddress::LocalHost);
        const quint16 nPort = Caster.Listen();
        QZvNTripPortCtrl::SetCasterRoute(
            [nPort](QHostAddress*, quint16* pPort)
            {
                if (*pPort == 80)
                    *pPort = nPort;
            });
    }
    // Clears the route, so later tests connect where they ask to.
    ~CASTER_ON_80_T() { QZvNTripPortCtrl::SetCasterRoute({}); }
    CTestCaster Caster;
    QHostAddress Address;
};
} // namespace

TEST_F(QuickConnect, SerialPageOffersOnlyFreePortsSaysWhyAndLeavesEveryLineAsItWas)
{
    CPtyLine held, locked, free;
    // held keeps its initial settings; the other two lines are put in terminal mode.
    free.SetTerminalMode();
    locked.SetTerminalMode();
    COtherProgram terminal;
    // A separate process opens held's line.
    ASSERT_TRUE(terminal.Start(held.Path, "minicom"));
    // A terminal program's lock file, in the folder that stands for /run/lock.
    QTemporaryDir locks;
    const SERIAL_HOLDER_ENV_T saved = SerialHolderEnv();
    SerialHolderEnv().LockDirs = {QFile::encodeName(locks.path()).toStdString()};
    // The lock name is built as in the port list test: "/dev/" cut off, "LCK.." in front, "/"
    // replaced by "_".
    QString sLockName = QString::fromStdString("LCK.." + locked.Path.substr(5));
    sLockName.replace('/', '_');
    const QString sLockFile = QDir(locks.path()).filePath(sLockName);
    {
        QFile lock(sLockFile);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // The test's parent process ID, right-aligned in ten characters; that process is running,
        // so the lock counts as held.
        lock.write(QString::asprintf("%10d\n", static_cast<int>(::getppid())).toLatin1());
    }
    const LINE_SETTINGS_T before[] = {LineSettings(held.Slave), LineSettings(locked.Slave), LineSettings(free.Slave)};
    // The held line is at 9600 baud before the window probes, so a probe that reset its rate would
    // show up.
    EXPECT_EQ(B9600, before[0].Speed);

    ListPorts({QString::fromStdString(held.Path), QString::fromStdString(locked.Path),
               QString::fromStdString(free.Path)});
    m_Dialog.ShowDiag();
    auto* pPorts = Widget<QComboBox>("PortListComboBox");
    // Only the free port is offered; the other two are explained in UartStatusText.
    ASSERT_EQ(1, pPorts->count());
    EXPECT_EQ(QString::fromStdString(free.Path), pPorts->itemText(0));
    const QString sWhy = Widget<QPlainTextEdit>("UartStatusText")->toPlainText();
    EXPECT_TRUE(sWhy.contains(QStringLiteral("%1: It is in use: minicom (process %2) has it open.")
                                  .arg(QString::fromStdString(held.Path))
                                  .arg(terminal.Pid())))
        << sWhy.toStdString();
    EXPECT_TRUE(sWhy.contains(QStringLiteral("%1: It is in use: ").arg(QString::fromStdString(locked.Path))))
        << sWhy.toStdString();
    EXPECT_TRUE(sWhy.contains(QStringLiteral("has locked it with the lock file %1.").arg(sLockFile)))
        << sWhy.toStdString();
    // The free port gets no reason line.
    EXPECT_FALSE(sWhy.contains(QString::fromStdString(free.Path)));
    EXPECT_EQ(before[0], LineSettings(held.Slave)) << "the other program's line keeps its rate and modes";
    EXPECT_EQ(before[1], LineSettings(locked.Slave));
    EXPECT_EQ(before[2], LineSettings(free.Slave)) << "probing a free port changes nothing on it";

    // Freed, they are offered at the next showing and the reasons go.
    terminal.Stop();
    // With the program stopped and the lock file gone, the next showing offers all three ports and
    // the status is empty.
    QFile::remove(sLockFile);
    m_Dialog.ShowDiag();
    EXPECT_EQ(3, pPorts->count());
    EXPECT_TRUE(Widget<QPlainTextEdit>("UartStatusText")->toPlainText().isEmpty());
    SerialHolderEnv() = saved;
}

TEST_F(QuickConnect, CasterPageTakesAnyPortNumberAndRefusesWhatCannotBeSent)
{
    // Clears the messages, then fills every caster field with an acceptable value for the given
    // port.
    const auto fill = [this](const QString& sPort)
    {
        m_Prompt.Messages.clear();
        m_Dialog.ShowDiag();
        Page(QZvPortCtrlBase::PORT_TYPE_NTRIP);
        Widget<QLineEdit>("ServerNameEdit")->setText("caster.example");
        Widget<QLineEdit>("Port")->setText(sPort);
        Widget<QLineEdit>("MountPointEdit")->setText("BJNR0");
        Widget<QLineEdit>("UserNameEdit")->setText("user0");
        Widget<QLineEdit>("PasswordEdit")->setText("kiwe7");
    };
    // Casters listen on the web's ports too; the range is that of TCP ports.
    struct
    {
        // Unlike the TCP page's 100..65530, any TCP port from 1 to 65535 is taken; 0 and 65536 are
        // refused.
        const char* Port;
        bool bTaken;
    } const ports[] = {{"1", true},     {"80", true}, {"443", true}, {"2101", true},
                       {"65535", true}, {"0", false}, {"65536", false}};
    for (const auto& c : ports)
    {
        fill(c.Port);
        const int nBefore = m_Connected.size();
        ClickConnect();
        EXPECT_EQ(c.bTaken ? nBefore + 1 : nBefore, m_Connected.size()) << c.Port;
        if (c.bTaken)
            EXPECT_EQ(QByteArray(c.Port).toUInt(), m_Connected.last().Ntrip.Port);
        else
            EXPECT_EQ(QStringList{"IP Port|IP Port is invalid"}, m_Prompt.Messages) << c.Port;
    }

    // What the request cannot carry is refused with the reason, never cut.
    struct
    {
        // Limits from the cases: a user name of at most 31 UTF-8 bytes and no ":", a password with
        // no control character, a mount point of at most 79 bytes and no blank; 6 + 74 characters
        // make 80 bytes.
        const char* Field;
        QString Text;
        QString Message;
    } const refused[] = {
        {"UserNameEdit", QString(32, 'u'), "User Name|The text is 32 bytes long in UTF-8; at most 31 bytes can be sent."},
        // Eleven characters, thirty-three bytes.
        {"UserNameEdit", QString::fromUtf8("测量员测量员测量员测量"),
         "User Name|The text is 33 bytes long in UTF-8; at most 31 bytes can be sent."},
        {"UserNameEdit", "rover:1",
         "User Name|A user name with \":\" cannot be sent: the caster takes the user name to end at the first \":\"."},
        {"PasswordEdit", "pass\tword", "Password|A line break or another control character cannot be sent."},
        {"MountPointEdit", "RTCM3_" + QString(74, 'M'),
         "MountPoint|The text is 80 bytes long in UTF-8; at most 79 bytes can be sent."},
        {"MountPointEdit", "BJ NR0", "MountPoint|A mount point with a blank cannot be sent."},
    };
    for (const auto& c : refused)
    {
        fill("2101");
        // One field is replaced with the refused text. Nothing connects, the window stays open,
        // and the single message names the field and the reason.
        Widget<QLineEdit>(c.Field)->setText(c.Text);
        const int nBefore = m_Connected.size();
        ClickConnect();
        EXPECT_EQ(nBefore, m_Connected.size()) << c.Field;
        EXPECT_EQ(QStringList{c.Message}, m_Prompt.Messages);
        EXPECT_TRUE(m_Dialog.isVisible());
    }
}

TEST_F(QuickConnect, ACasterOnPort80GetsTheLoginAsItsUtf8BytesInBasicAuthorization)
{
    EditShell shell(m_Dialog);
    CASTER_ON_80_T on80;
    // An address was found either way, whether on port 80 or through the route.
    ASSERT_FALSE(on80.Address.isNull());
    // A user name as long as its field holds (31 bytes), and a password in
    // other scripts.
    const QString sUser = QString::fromUtf8("测量员-") + QString(21, 'x');
    const QString sPassword = QString::fromUtf8("密码Пароль");
    // The three CJK characters take 3 bytes each, plus 1 for "-", making 10; with 21 x's that is
    // 31, the field's limit.
    ASSERT_EQ(31, sUser.toUtf8().size());
    // The caster is given the same UTF-8 bytes as its expected login.
    on80.Caster.m_User = sUser.toUtf8();
    on80.Caster.m_Password = sPassword.toUtf8();

    m_Dialog.ShowDiag();
    Page(QZvPortCtrlBase::PORT_TYPE_NTRIP);
    Type("ServerNameEdit", on80.Address.toString());
    Type("Port", "80");
    Type("MountPointEdit", "BJNR0");
    // Typed through an input method: the text arrives whole.
    Widget<QLineEdit>("UserNameEdit")->setText(sUser);
    Widget<QLineEdit>("PasswordEdit")->setText(sPassword);
    ClickConnect();
    ASSERT_EQ(1, shell.Tabs.count());
    ASSERT_TRUE(CTestCaster::WaitFor([&] { return on80.Caster.StreamingClients() == 1; }));
    // The request, byte for byte: the login is the Base64 of the UTF-8 bytes
    // of user, ":" and password.
    const QByteArray login = QByteArray("\xE6\xB5\x8B\xE9\x87\x8F\xE5\x91\x98-") + QByteArray(21, 'x') + ':' +
                             QByteArray("\xE5\xAF\x86\xE7\xA0\x81\xD0\x9F\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C");
    // The whole request is compared byte for byte: the Host header holds the address alone,
    // followed by the version 2 header, and Basic authorization is the Base64 of the login bytes.
    const QByteArray expected = "GET /BJNR0 HTTP/1.1\r\nHost: " + on80.Address.toString().toLatin1() +
                                "\r\nNtrip-Version: Ntrip/2.0\r\nUser-Agent: NTRIP ZorvikMonitor/2.0\r\n"
                                "Connection: close\r\nAuthorization: Basic " +
                                login.toBase64() + "\r\n\r\n";
    EXPECT_EQ(expected, on80.Caster.m_Requests.value(0).Raw);
    EXPECT_TRUE(on80.Caster.m_Faults.isEmpty()) << qPrintable(on80.Caster.m_Faults.join('\n'));
    EXPECT_TRUE(shell.Prompt.Messages.isEmpty()) << qPrintable(shell.Prompt.Messages.join('\n'));

    // "Session Option" shows the login as it was typed.
    shell.Tabs.EmitCurPortConfig();
    // Edit mode shows the UTF-8 record as the same text that was typed.
    EXPECT_EQ(sUser, Widget<QLineEdit>("UserNameEdit")->text());
    EXPECT_EQ(sPassword, Widget<QLineEdit>("PasswordEdit")->text());
    EXPECT_EQ("80", Widget<QLineEdit>("Port")->text());
    m_Dialog.close();
}
