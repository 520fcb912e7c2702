/*
 * Collects the settings of one port of four kinds (serial, USB, TCP/UDP, NTRIP), one tab page
 * each, and turns the current page into a config record sent out through SignalConnect. In edit
 * mode it writes the record into the current port controller and asks for a reconnect instead.
 * ShowDiag opens the dialog for a new port and first rereads the serial and USB lists;
 * OnCurPortConfig fills the page from the current port and locks the tab bar on it. Baud rate
 * detection runs on a std::thread that shares m_bStopDetect with the dialog and reports back
 * through a queued call to OnAutoDetectDone.
 */
#include "monitor/connect/quick_connect_diag.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QIntValidator>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <cstring>

#include "monitor/connect/port_tab_calls.h"
#include "monitor/ports/config_file.h"
#include "monitor/ports/ntrip_port_ctrl.h"
#include "monitor/ports/serial_port_list.h"
#include "monitor/ports/tcp_port_ctrl.h"
#include "monitor/ports/uart_port_ctrl.h"
#include "monitor/ports/usb/usb_link.h"
#include "monitor/ports/usb_port_ctrl.h"
#include "monitor/shell/monitor_prompt.h"
#include "monitor/ports/serial_fault_text.h"
#include "ui_QuickConnectDiag.h"

namespace
{
// Each page index equals a port type value, so the tab index is also the PORT_TYPE_E passed to
// SignalConnect and compared with a port's PortType; the tabs must keep this order.
constexpr int PAGE_UART = QZvPortCtrlBase::PORT_TYPE_UART;
constexpr int PAGE_USB = QZvPortCtrlBase::PORT_TYPE_USB;
constexpr int PAGE_TCP = QZvPortCtrlBase::PORT_TYPE_TCP;
constexpr int PAGE_NTRIP = QZvPortCtrlBase::PORT_TYPE_NTRIP;
constexpr char DETECT_PROBE[] = "VERSION\r\n";
constexpr uint32_t DETECT_FALLBACK_RATE = 115200;
// These bounds serve both the port field's validator and ReadNtripPage, because a validator still
// lets intermediate text such as an empty field through.
constexpr uint NTRIP_PORT_MIN = 1;
constexpr uint NTRIP_PORT_MAX = 65535;

// A control character (a line break, a tab) would end or split a header line of the request.
bool HasControlCharacter(const QString& sText)
{
    // Each UTF-16 unit is checked; 0x00 to 0x1F and DEL are refused, and everything from 0x80 up
    // passes.
    for (const QChar c : sText)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// "a.b.c.d" packed with a in the top byte; 0 unless there are four numbers of 0 to 255.
uint32_t PackIPv4(const QString& sText)
{
    const QStringList parts = sText.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return 0;
    uint32_t value = 0;
    for (const QString& part : parts)
    {
        bool bOk = false;
        // OnCurPortConfig writes the numbers padded with spaces ("%3d"), and trimming lets toUInt
        // read them back.
        const uint n = part.trimmed().toUInt(&bOk);
        if (!bOk || n > 255)
            return 0;
        value = value << 8 | n;
    }
    return value;
}

// The status under a page's lists reads like the page, not like a field.
void SetUpStatusText(QPlainTextEdit* pStatus)
{
    // Without this the box paints its own field background instead of showing the dialog's.
    pStatus->viewport()->setAutoFillBackground(false);
    // Device paths have no spaces, so a line may also break inside a word.
    pStatus->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// The IDs file as the user would type it: the home folder shown as "~".
QString UsbIdFileShownPath(const QString& sPath)
{
    // The trailing slash keeps a home of "/home/u" from matching "/home/u2/x"; a matching
    // "/home/u/.config/x" is shown as "~/.config/x", with backslashes on Windows.
    const QString sHome = QDir::homePath() + QLatin1Char('/');
    return QDir::toNativeSeparators(sPath.startsWith(sHome) ? QStringLiteral("~/") + sPath.mid(sHome.size()) : sPath);
}
} // namespace

// One record is shared by every dialog and built on its first use; OnAutoDetectBaud copies it
// before starting the worker, so the worker never reads the shared object.
UART_TIMING_T& QuickConnectDiag::DetectTiming()
{
    static UART_TIMING_T timing;
    return timing;
}

QuickConnectDiag::QuickConnectDiag(QWidget* pParent)
    : QDialog(pParent), m_BaudRateList{"4800",  "9600",   "14400",  "19200",  "38400",
                                       "57600", "115200", "230400", "460800", "921600"},
      m_pUi(std::make_unique<Ui::QuickConnectDiag>())
{
    m_pUi->setupUi(this);
    setFixedSize(355, 509);
    // The slots are connected only after the tabs are filled, because filling a combo box emits
    // currentIndexChanged.
    InitUartTab();
    InitUsbTab();
    InitTcpTab();
    InitNtripTab();
    // ConnectPortListSignals later reconnects these two with Qt::UniqueConnection, which finds
    // these connections and adds no second copy.
    connect(m_pUi->m_BtnConfigConnect, &QPushButton::clicked, this, &QuickConnectDiag::OnBtnClickedQuickConnect);
    connect(m_pUi->m_BtnConfigCancel, &QPushButton::clicked, this, &QuickConnectDiag::OnBtnClickedCancel);
    connect(m_pUi->m_BtnBaudAutoDetect, &QPushButton::clicked, this, &QuickConnectDiag::OnAutoDetectBaud);
    connect(m_pUi->PortListComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QuickConnectDiag::OnPortListComboIndexChanged);
}

QuickConnectDiag::~QuickConnectDiag()
{
    // The worker's stop check sees the flag and gives up; joining then keeps the thread, which
    // captures this, from running past the destructor.
    m_bStopDetect = true;
    if (m_DetectThread.joinable())
        m_DetectThread.join();
}

void QuickConnectDiag::FillTranslatedLists()
{
    QComboBox* pParity = m_pUi->ParityListComboBox;
    // On the first fill the index is -1, so qMax selects "None"; on a language change the selected
    // parity is kept by its index.
    const int nParity = pParity->currentIndex();
    pParity->clear();
    // The index is the record's parity code.
    pParity->addItems({tr("None"), tr("Odd"), tr("Even"), tr("Mark"), tr("Space")});
    pParity->setCurrentIndex(qMax(0, nParity));
}

void QuickConnectDiag::InitUartTab()
{
    m_pUi->BaudrateListComboBox->addItems(m_BaudRateList);
    m_pUi->BaudrateListComboBox->setCurrentIndex(m_pUi->BaudrateListComboBox->findText(QStringLiteral("115200")));
    m_pUi->DatabitsListComboBox->addItems({"5", "6", "7", "8"});
    m_pUi->DatabitsListComboBox->setCurrentIndex(m_pUi->DatabitsListComboBox->findText(QStringLiteral("8")));
    FillTranslatedLists();
    // The index is the record's stop-bit code.
    m_pUi->StopbitsListComboBox->addItems({"1", "1.5", "2"});
    m_pUi->StopbitsListComboBox->setCurrentIndex(0);
    UpdateAutoDetectButton();
    SetUpStatusText(m_pUi->UartStatusText);
}

void QuickConnectDiag::InitUsbTab()
{
    SetUpStatusText(m_pUi->USBStatusText);
    FillUsbDeviceList();
    // The index is the link channel.
    m_pUi->USBPortListComboBox->addItems({"USB1", "USB2", "USB3"});
}

void QuickConnectDiag::InitTcpTab()
{
    // The index is stored as the record's Mode: 0 for TCP, 1 for UDP.
    m_pUi->TCPProcotolComboBox->addItems({"TCP", "UDP"});
    // The field is hidden but still read by PackIPv4 and written by OnCurPortConfig.
    m_pUi->TCPIPAddrName->setInputMask(QStringLiteral("000.000.000.000;_"));
    m_pUi->TCPIPAddrName->hide();
    m_pUi->TCPIPAddrLabel->hide();
    m_pUi->TCPServerName->setPlaceholderText(QStringLiteral("192.168.1.100"));
    m_pUi->TCPIPPort->setPlaceholderText(QStringLiteral("28000"));
    // The validator is owned by the dialog; it accepts intermediate text such as "5" on the way to
    // "5000", so OnBtnClickedQuickConnect checks 100 to 65530 again.
    m_pUi->TCPIPPort->setValidator(new QIntValidator(100, 65530, this));
    setTabOrder(m_pUi->TCPProcotolComboBox, m_pUi->m_RadioTCPClient);
    setTabOrder(m_pUi->m_RadioTCPClient, m_pUi->m_RadioTCPServer);
    setTabOrder(m_pUi->m_RadioTCPServer, m_pUi->TCPServerName);
    setTabOrder(m_pUi->TCPServerName, m_pUi->TCPIPPort);
}

void QuickConnectDiag::InitNtripTab()
{
    NtripSetDefaultConfig(&m_NtripConfig);
    // As in ReadNtripPage, a record built here is marked enabled.
    m_NtripConfig.Enable = 1;
    m_pUi->ServerNameEdit->setText(NtripFieldText(m_NtripConfig.ServerName));
    m_pUi->Port->setText(QString::number(m_NtripConfig.Port));
    m_pUi->MountPointEdit->setText(NtripFieldText(m_NtripConfig.MountPoint));
    m_pUi->UserNameEdit->setText(NtripFieldText(m_NtripConfig.User));
    m_pUi->PasswordEdit->setText(NtripFieldText(m_NtripConfig.Password));
    m_pUi->radioBClient->setChecked(true);
    // The protocol names are the same in every language; each item holds the record's Mode.
    QComboBox* pProtocol = m_pUi->NtripProtocolComboBox;
    // The numbers are the Mode values stored as item data; the items are not in Mode order, so
    // SelectNtripMode finds an item by its data, not by its index.
    pProtocol->addItem(QStringLiteral("NTRIP 2"), 5u);
    pProtocol->addItem(QStringLiteral("NTRIP 1"), 1u);
    pProtocol->addItem(QStringLiteral("NTRIP 2 (UDP)"), 4u);
    pProtocol->addItem(QStringLiteral("RTSP"), 3u);
    SelectNtripMode(m_NtripConfig.Mode);
    // Any port a caster may listen on (80 and 443 too).
    m_pUi->Port->setValidator(new QIntValidator(NTRIP_PORT_MIN, NTRIP_PORT_MAX, this));
    // Keeps m_NtripConfig.ServerMode in step with the radio buttons at each click; ReadNtripPage
    // still reads the buttons again.
    connect(m_pUi->buttonGroup, &QButtonGroup::idClicked, this, &QuickConnectDiag::OnNtripModeClick);
    connect(m_pUi->buttonGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton*) { setFocus(); });
}

void QuickConnectDiag::SelectNtripMode(uint32_t nMode)
{
    // Any mode other than those listed is NTRIP 2 over TCP.
    const int nIndex = m_pUi->NtripProtocolComboBox->findData(nMode);
    m_pUi->NtripProtocolComboBox->setCurrentIndex(qMax(0, nIndex));
}

int QuickConnectDiag::GetUsbDeviceList(QStringList& List)
{
    // The texts come from QZvUSBPortCtrl::DeviceTexts, which is given the translated label; the
    // result is always 0.
    List = QZvUSBPortCtrl::DeviceTexts(tr("(Can NOT Open)"));
    return 0;
}

// Lets a list be cleared and refilled without reaching the slots, since clear() and addItem emit
// currentIndexChanged.
void QuickConnectDiag::ConnectPortListSignals(bool bConnect)
{
    if (bConnect)
    {
        connect(m_pUi->m_BtnConfigConnect, &QPushButton::clicked, this, &QuickConnectDiag::OnBtnClickedQuickConnect,
                Qt::UniqueConnection);
        connect(m_pUi->PortListComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &QuickConnectDiag::OnPortListComboIndexChanged, Qt::UniqueConnection);
    }
    else
    {
        disconnect(m_pUi->m_BtnConfigConnect, &QPushButton::clicked, this, &QuickConnectDiag::OnBtnClickedQuickConnect);
        disconnect(m_pUi->PortListComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                   &QuickConnectDiag::OnPortListComboIndexChanged);
    }
}

void QuickConnectDiag::RefreshUartPortList()
{
    // Disconnecting first keeps the emissions from clear() and the refill away from the slot.
    ConnectPortListSignals(false);
    m_pUi->PortListComboBox->clear();
    QStringList ports;
    QString sError;
    // The left-out list is rebuilt on each refresh, so ShowUartStatus only reports the latest
    // probe.
    m_UartLeftOut.clear();
    if (EnumSerialPorts(ports, sError) == 0)
    {
        // One prober is used for every port; GetOpenFailure is read right after each ProbePort,
        // before the next port overwrites it.
        CUartProcess probe;
        for (const QString& sName : ports)
        {
            // A port with a tab is in use here; it is not opened again.
            if (PortTabHasPortName(m_pPortTab, sName, nullptr))
                continue;
            // Probing leaves a free port's line settings as they were.
            if (probe.ProbePort(QFile::encodeName(sName).constData()) == 1)
                m_pUi->PortListComboBox->addItem(sName);
            else
                m_UartLeftOut.push_back({sName, probe.GetOpenFailure()});
        }
    }
    ConnectPortListSignals(true);
    ShowUartStatus();
}

void QuickConnectDiag::ShowUartStatus()
{
    QStringList lines;
    for (const UART_LEFT_OUT_T& port : m_UartLeftOut)
        lines << QStringLiteral("%1: %2").arg(port.sName, SerialOpenFailureText(port.Failure));
    m_pUi->UartStatusText->setPlainText(lines.join(QStringLiteral("\n\n")));
}

void QuickConnectDiag::FillUsbDeviceList()
{
    // Resetting the whole record keeps counts and failures of an earlier refresh from adding up.
    m_UsbSeen = USB_PAGE_SEEN_T();
    // Read each time, so that an ID the user has just added is matched.
    m_UsbSeen.IdFile = LoadUsbReceiverIdFile();
    m_pUi->DeviceListComboBox->clear();
    QStringList devices;
    GetUsbDeviceList(devices);
    m_pUi->DeviceListComboBox->addItems(devices);
    // Gathering must follow the listing, since it reads the device table that the listing has just
    // filled.
    GatherUsbStatus();
    ShowUsbStatus();
}

void QuickConnectDiag::RefreshUsbDeviceList()
{
    // Only the Connect button is detached here; the device list has no slot to keep away.
    disconnect(m_pUi->m_BtnConfigConnect, &QPushButton::clicked, this, &QuickConnectDiag::OnBtnClickedQuickConnect);
    FillUsbDeviceList();
    connect(m_pUi->m_BtnConfigConnect, &QPushButton::clicked, this, &QuickConnectDiag::OnBtnClickedQuickConnect,
            Qt::UniqueConnection);
}

void QuickConnectDiag::GatherUsbStatus()
{
    // The receivers as GetUsbDeviceList has just listed them; no new search.
    // One without strings was tried again by that listing, so why it failed
    // is news; a named one keeps an older failure that may no longer hold.
    for (int i = 0; UsbDeviceRecord* pDevice = UsbLinkGetDevice(i); ++i)
    {
        ++m_UsbSeen.nReceivers;
        const int nFault = UsbDevGetOpenFault(pDevice);
        // Only failed devices with no product name are reported, for the reason given above.
        if (nFault != USB_OPEN_FAULT_NONE && UsbDevGetProductName(UsbLinkGetTable(), pDevice).empty())
            m_UsbSeen.Failed.push_back({QString::fromStdString(UsbFormatId(pDevice->VendorId, pDevice->ProductId)),
                                        QString::fromStdString(pDevice->Path), nFault});
    }
    // A negative result from UsbDevListBus marks the bus as not listed, and ShowUsbStatus then
    // reports only that.
    m_UsbSeen.bBusListed = UsbDevListBus(UsbLinkGetTable(), &m_UsbSeen.Bus) >= 0;
}

void QuickConnectDiag::ShowUsbStatus()
{
    const USB_ID_FILE_T& idFile = m_UsbSeen.IdFile;
    const QString sIdFile = UsbIdFileShownPath(idFile.sPath);
    QStringList paragraphs;
    // The three branches about the whole bus exclude each other; failures and ID file problems add
    // paragraphs after any of them.
    if (!m_UsbSeen.bBusListed)
    {
        paragraphs << tr("The USB devices cannot be listed: USB is not available to this program.");
    }
    else if (m_UsbSeen.nReceivers == 0 && m_UsbSeen.Bus.empty())
    {
        paragraphs << tr("No USB receiver found, and no other USB device is seen either: check the cable and that "
                         "the receiver is powered.");
    }
    else if (m_UsbSeen.nReceivers == 0)
    {
        QString sSeen = tr("No USB receiver found. USB devices seen:");
        for (const USB_BUS_DEVICE_T& device : m_UsbSeen.Bus)
        {
            const QString sProduct = QString::fromStdString(device.Product).trimmed();
            sSeen += QStringLiteral("\n  %1  %2")
                         .arg(QString::fromStdString(UsbFormatId(device.VendorId, device.ProductId)),
                              sProduct.isEmpty() ? tr("(no product name)") : sProduct);
        }
        paragraphs << sSeen;
        paragraphs << tr("If your receiver is among them, add its ID (VVVV:PPPP) as a line of %1 and open this "
                         "window again.")
                          .arg(sIdFile);
    }
    for (const USB_PAGE_SEEN_T::FAILED_T& failed : m_UsbSeen.Failed)
    {
        const QString sDevice = QStringLiteral("%1 (%2)").arg(failed.sId, failed.sPath);
        // Each known fault code has its own advice; any other code gets the plain message.
        switch (failed.Fault)
        {
        case USB_OPEN_FAULT_PERMISSION:
            paragraphs << tr("Receiver %1 cannot be opened: permission denied. Install the udev rule for its ID "
                             "(README, \"On Linux\") and plug the receiver in again.")
                              .arg(sDevice);
            break;
        case USB_OPEN_FAULT_BUSY:
            paragraphs << tr("Receiver %1 cannot be opened: it is busy, another program is using it. Close that "
                             "program and open this window again.")
                              .arg(sDevice);
            break;
        case USB_OPEN_FAULT_NO_INTERFACE:
            paragraphs << tr("Device %1 cannot be opened: it has no receiver link interface, so its ID may belong "
                             "to another device.")
                              .arg(sDevice);
            break;
        case USB_OPEN_FAULT_GONE:
            paragraphs << tr("Receiver %1 was unplugged.").arg(sDevice);
            break;
        default:
            paragraphs << tr("Receiver %1 cannot be opened.").arg(sDevice);
            break;
        }
    }
    if (idFile.bUnreadable)
        paragraphs << tr("%1 cannot be read: %2. No receiver ID is added from it.")
                          .arg(sIdFile, ConfigFileReason(idFile.nStatus, USB_ID_FILE_T::MAX_BYTES));
    if (!idFile.Malformed.empty())
    {
        // A file full of something else is named by its first few lines.
        constexpr size_t kLinesNamed = 5;
        // Example: eight bad lines name lines one to five, then "and 3 more lines"; %n picks the
        // plural form for the count.
        QString sSkipped = tr("These lines of %1 are no ID of the form VVVV:PPPP and are skipped:").arg(sIdFile);
        for (size_t i = 0; i < idFile.Malformed.size() && i < kLinesNamed; ++i)
        {
            sSkipped += QStringLiteral("\n  %1: \"%2\"")
                            .arg(tr("line %1").arg(idFile.Malformed[i].LineNumber),
                                 QString::fromStdString(idFile.Malformed[i].Text));
        }
        if (idFile.Malformed.size() > kLinesNamed)
            sSkipped += QStringLiteral("\n  ") +
                        tr("and %n more lines", nullptr, static_cast<int>(idFile.Malformed.size() - kLinesNamed));
        paragraphs << sSkipped;
    }
    // Paragraphs are separated by a blank line; the box is empty when there is nothing to report.
    m_pUi->USBStatusText->setPlainText(paragraphs.join(QStringLiteral("\n\n")));
}

void QuickConnectDiag::ShowDiag()
{
    // Clears edit mode, so the next Connect makes a new port; the tab bar is unlocked because
    // OnCurPortConfig may have locked it.
    m_bCurPortConfig = false;
    m_pUi->PortConnectTab->tabBar()->setEnabled(true);
    m_pUi->m_RadioTCPServer->setEnabled(false);
    m_pUi->radioBServer->setEnabled(false);
    // A new caster connection can only be a client.
    m_pUi->radioBClient->setChecked(true);
    m_pUi->m_RadioTCPClient->setChecked(true);
    // Both lists are reread each time, so a port opened in a tab since the last showing drops out
    // of the serial list.
    RefreshUartPortList();
    RefreshUsbDeviceList();
    QZvPortCtrlBase* pCtrl = PortTabCurPortCtrl(m_pPortTab);
    if (pCtrl && pCtrl->IsPropertyValid())
    {
        // The current port's address is offered as the TCP server, with the placeholder port
        // 28000.
        m_pUi->TCPServerName->setText(pCtrl->Property.Get().IP);
        m_pUi->TCPIPPort->setText(QStringLiteral("28000"));
    }
    // Changing a window's flags hides it in Qt, so show() must come after this.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    show();
}

void QuickConnectDiag::OnCurPortConfig()
{
    // Set before the check below; without a current port the dialog is not shown at all.
    m_bCurPortConfig = true;
    QZvPortCtrlBase* pCtrl = PortTabCurPortCtrl(m_pPortTab);
    if (!pCtrl)
        return;
    int nPage = -1;
    switch (pCtrl->PortType)
    {
    case QZvPortCtrlBase::PORT_TYPE_UART:
    {
        // The list holds only the port's own name, since RefreshUartPortList skips ports in use
        // and so would leave this one out.
        const UART_CONFIG_T config = static_cast<QZvUartPortCtrl*>(pCtrl)->GetPortConfig();
        ConnectPortListSignals(false);
        m_pUi->PortListComboBox->clear();
        m_pUi->PortListComboBox->addItem(config.PortName);
        ConnectPortListSignals(true);
        // A value that is not an item leaves the combo as it was; for example a rate of 1200 keeps
        // the earlier selection.
        const auto select = [](QComboBox* pCombo, const QString& sText)
        {
            const int nIndex = pCombo->findText(sText);
            if (nIndex >= 0)
                pCombo->setCurrentIndex(nIndex);
        };
        select(m_pUi->BaudrateListComboBox, QString::number(config.BaudRate));
        select(m_pUi->DatabitsListComboBox, QString::number(config.ByteSize));
        // Parity and StopBits are the codes that the lists' indices stand for.
        m_pUi->ParityListComboBox->setCurrentIndex(config.Parity);
        m_pUi->StopbitsListComboBox->setCurrentIndex(config.StopBits);
        nPage = PAGE_UART;
        break;
    }
    case QZvPortCtrlBase::PORT_TYPE_USB:
    {
        const USB_CONFIG_T config = static_cast<QZvUSBPortCtrl*>(pCtrl)->GetUsbConfig();
        // On a combo box that is not editable this selects a matching item only; an unknown name
        // leaves the selection unchanged.
        m_pUi->DeviceListComboBox->setCurrentText(config.DeviceName);
        // Channels past 2 show the last item: channel 7 shows "USB3".
        m_pUi->USBPortListComboBox->setCurrentIndex(static_cast<int>(qMin<uint32_t>(config.Channel, 2)));
        nPage = PAGE_USB;
        break;
    }
    case QZvPortCtrlBase::PORT_TYPE_TCP:
    {
        const TCP_CONFIG_T config = static_cast<QZvTCPPortCtrl*>(pCtrl)->GetTcpConfig();
        const uint32_t v = config.IPValue;
        // %3d pads each number to three places with leading spaces, which PackIPv4 trims again.
        m_pUi->TCPIPAddrName->setText(
            QString::asprintf("%3d.%3d.%3d.%3d", v >> 24 & 0xFF, v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF));
        m_pUi->TCPServerName->setText(config.IPAddress);
        // Mode is used as the index: 0 TCP, 1 UDP.
        m_pUi->TCPProcotolComboBox->setCurrentIndex(static_cast<int>(config.Mode));
        m_pUi->TCPIPPort->setText(QString::number(config.Port));
        nPage = PAGE_TCP;
        break;
    }
    case QZvPortCtrlBase::PORT_TYPE_NTRIP:
    {
        const NTRIP_CONFIG_T config = static_cast<QZvNTripPortCtrl*>(pCtrl)->GetNtripConfig();
        (config.ServerMode != 0 ? m_pUi->radioBServer : m_pUi->radioBClient)->setChecked(true);
        SelectNtripMode(config.Mode);
        m_pUi->ServerNameEdit->setText(NtripFieldText(config.ServerName));
        m_pUi->Port->setText(QString::number(config.Port));
        m_pUi->MountPointEdit->setText(NtripFieldText(config.MountPoint));
        m_pUi->UserNameEdit->setText(NtripFieldText(config.User));
        m_pUi->PasswordEdit->setText(NtripFieldText(config.Password));
        nPage = PAGE_NTRIP;
        break;
    }
    default:
        break;
    }
    // Locking the bar keeps the page on the port's kind, which edit mode in
    // OnBtnClickedQuickConnect needs for the page to equal PortType.
    if (nPage >= 0)
    {
        m_pUi->PortConnectTab->setCurrentIndex(nPage);
        m_pUi->PortConnectTab->tabBar()->setEnabled(false);
    }
    show();
}

void QuickConnectDiag::Warn(const QString& sTitle, const QString& sText)
{
    MonitorPrompt()->Message(this, QMessageBox::Warning, sTitle, sText);
}

bool QuickConnectDiag::ReadNtripPage()
{
    const QString sServer = m_pUi->ServerNameEdit->text().trimmed();
    bool bOk = false;
    // toUInt fails on empty or non-digit text, leaving bOk false.
    const uint nPort = m_pUi->Port->text().toUInt(&bOk);
    // A caster connection without a host or a port could only fail later.
    if (sServer.isEmpty())
    {
        Warn(tr("Server Name"), tr("Server Name can not be null"));
        return false;
    }
    // Checked again because the validator still lets text such as an empty field through.
    if (!bOk || nPort < NTRIP_PORT_MIN || nPort > NTRIP_PORT_MAX)
    {
        Warn(tr("IP Port"), tr("IP Port is invalid"));
        return false;
    }
    const QString sMount = m_pUi->MountPointEdit->text();
    const QString sUser = m_pUi->UserNameEdit->text();
    const QString sPassword = m_pUi->PasswordEdit->text();
    // What the request cannot carry as typed is refused, not changed: a cut
    // or altered login or mount point only earns a refusal from the caster.
    if (sUser.contains(QLatin1Char(':')))
    {
        Warn(tr("User Name"), tr("A user name with \":\" cannot be sent: the caster takes the user name to end at "
                                 "the first \":\"."));
        return false;
    }
    if (sMount.contains(QLatin1Char(' ')))
    {
        Warn(tr("MountPoint"), tr("A mount point with a blank cannot be sent."));
        return false;
    }
    // Built in a local record, so m_NtripConfig changes only when every check has passed.
    NTRIP_CONFIG_T config;
    NtripSetDefaultConfig(&config);
    config.Enable = 1;
    // The mode follows the radio buttons, so that editing a server port keeps it a server.
    config.ServerMode = m_pUi->radioBServer->isChecked() ? 1 : 0;
    // The texts go as UTF-8, the login in Basic authorization as its UTF-8 bytes.
    struct FIELD_T
    {
        QString sTitle;
        // Refers to the locals above, which outlive the loop.
        const QString& sText;
        char* pField;
        size_t nSize;
    };
    const FIELD_T fields[] = {
        {tr("Server Name"), sServer, config.ServerName, sizeof(config.ServerName)},
        {tr("MountPoint"), sMount, config.MountPoint, sizeof(config.MountPoint)},
        {tr("User Name"), sUser, config.User, sizeof(config.User)},
        {tr("Password"), sPassword, config.Password, sizeof(config.Password)},
    };
    // Each field is refused for a control character, then for a UTF-8 length that leaves no byte
    // for the ending zero; an array of N bytes takes N-1 bytes, and "é" counts as two.
    for (const FIELD_T& field : fields)
    {
        const QByteArray bytes = field.sText.toUtf8();
        if (HasControlCharacter(field.sText))
        {
            Warn(field.sTitle, tr("A line break or another control character cannot be sent."));
            return false;
        }
        if (static_cast<size_t>(bytes.size()) >= field.nSize)
        {
            Warn(field.sTitle, tr("The text is %1 bytes long in UTF-8; at most %2 bytes can be sent.")
                                   .arg(bytes.size())
                                   .arg(field.nSize - 1));
            return false;
        }
        // Zeroing the whole array first leaves the terminator in place and nothing of the defaults
        // behind the copied bytes.
        std::memset(field.pField, 0, field.nSize);
        std::memcpy(field.pField, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    config.Port = nPort;
    // The item data is the Mode stored by InitNtripTab.
    config.Mode = m_pUi->NtripProtocolComboBox->currentData().toUInt();
    m_NtripConfig = config;
    emit SignalSetNtripFixPos(false);
    return true;
}

void QuickConnectDiag::OnBtnClickedQuickConnect()
{
    const int nPage = m_pUi->PortConnectTab->currentIndex();
    UART_CONFIG_T uart;
    USB_CONFIG_T usb;
    TCP_CONFIG_T tcp;
    // Points at a local record or at m_NtripConfig; a local one is valid only until this method
    // returns.
    void* pRecord = nullptr;
    QZvPortCtrlBase* pCurrent = PortTabCurPortCtrl(m_pPortTab);
    switch (nPage)
    {
    case PAGE_UART:
        // A device path is case-sensitive: it is used exactly as listed.
        uart.PortName = m_pUi->PortListComboBox->currentText();
        // Empty when the list has no free port.
        if (uart.PortName.isEmpty())
        {
            MonitorPrompt()->Message(nullptr, QMessageBox::Critical, tr("Fatal Error"), tr("Port can not be NULL"));
            return;
        }
        uart.BaudRate = m_pUi->BaudrateListComboBox->currentText().toUInt();
        uart.ByteSize = static_cast<uint8_t>(m_pUi->DatabitsListComboBox->currentText().toUInt());
        // qMax turns an empty selection (-1) into code 0.
        uart.Parity = static_cast<uint8_t>(qMax(0, m_pUi->ParityListComboBox->currentIndex()));
        uart.StopBits = static_cast<uint8_t>(qMax(0, m_pUi->StopbitsListComboBox->currentIndex()));
        pRecord = &uart;
        break;
    case PAGE_USB:
        // Matched exactly against the device's product name and serial number.
        usb.DeviceName = m_pUi->DeviceListComboBox->currentText();
        usb.Channel = static_cast<uint32_t>(qMax(0, m_pUi->USBPortListComboBox->currentIndex()));
        pRecord = &usb;
        break;
    case PAGE_TCP:
    {
        tcp.IPAddress = m_pUi->TCPServerName->text();
        tcp.Mode = static_cast<uint32_t>(qMax(0, m_pUi->TCPProcotolComboBox->currentIndex()));
        // The field is hidden; text that is not four numbers packs to 0.
        tcp.IPValue = PackIPv4(m_pUi->TCPIPAddrName->text());
        tcp.Port = m_pUi->TCPIPPort->text().toUInt();
        if (tcp.IPAddress.isEmpty())
        {
            Warn(tr("Server Name"), tr("Server Name can not be null"));
            return;
        }
        // The same bounds as the validator; empty text gives 0 and fails here.
        if (tcp.Port < 100 || tcp.Port > 65530)
        {
            Warn(tr("IP Port"), tr("IP Port is invalid"));
            return;
        }
        // The receiver behind the current port is told to serve its ICOM1
        // port on that TCP port. A caster or a replayed file is no receiver.
        if (pCurrent && pCurrent->PortType != QZvPortCtrlBase::PORT_TYPE_NTRIP &&
            pCurrent->PortType != QZvPortCtrlBase::PORT_TYPE_REPLAY)
            emit SignalSendData(pCurrent->UniquePortID,
                                QString::asprintf("ICOMCONFIG ICOM1 TCP :%d\r\n", tcp.Port).toUtf8());
        pRecord = &tcp;
        break;
    }
    case PAGE_NTRIP:
        if (!ReadNtripPage())
            return;
        pRecord = &m_NtripConfig;
        break;
    default:
        return;
    }

    // Edit mode rewrites the settings of the port it was opened on; should the
    // current port have changed to another kind meanwhile, a new port is made.
    if (m_bCurPortConfig && pCurrent && static_cast<int>(pCurrent->PortType) == nPage)
    {
        switch (nPage)
        {
        case PAGE_UART:
        {
            auto* pUart = static_cast<QZvUartPortCtrl*>(pCurrent);
            // Starting from the port's own config keeps the fields this dialog does not show.
            UART_CONFIG_T config = pUart->GetPortConfig();
            config.PortName = uart.PortName;
            config.BaudRate = uart.BaudRate;
            config.ByteSize = uart.ByteSize;
            config.Parity = uart.Parity;
            config.StopBits = uart.StopBits;
            pUart->SetPortConfig(&config);
            break;
        }
        case PAGE_USB:
        {
            // Taken by the port when it reconnects, in its own thread.
            auto* pUsb = static_cast<QZvUSBPortCtrl*>(pCurrent);
            USB_CONFIG_T config = pUsb->GetUsbConfig();
            config.DeviceName = usb.DeviceName;
            config.Channel = usb.Channel;
            pUsb->SetUsbSettings(config);
            break;
        }
        case PAGE_TCP:
        {
            auto* pTcp = static_cast<QZvTCPPortCtrl*>(pCurrent);
            TCP_CONFIG_T config = pTcp->GetTcpConfig();
            config.Mode = tcp.Mode;
            config.IPAddress = tcp.IPAddress;
            config.IPValue = tcp.IPValue;
            config.Port = tcp.Port;
            pTcp->SetPortConfig(&config);
            break;
        }
        case PAGE_NTRIP:
            // Only the settings: the running session keeps its own state.
            static_cast<QZvNTripPortCtrl*>(pCurrent)->SetNtripSettings(&m_NtripConfig);
            break;
        default:
            break;
        }
        // Only a refreshed tab text leads to a reconnect; otherwise the record goes out as a new
        // port below.
        if (PortTabRefreshText(m_pPortTab, pCurrent->UniquePortID))
        {
            emit SignalReconnectCurPort();
            close();
            return;
        }
    }
    // Either way the dialog closes once the record has been handed on.
    emit SignalConnect(static_cast<QZvPortCtrlBase::PORT_TYPE_E>(nPage), pRecord);
    close();
}

void QuickConnectDiag::OnBtnClickedCancel() { close(); }

void QuickConnectDiag::OnNtripModeClick(int ID)
{
    Q_UNUSED(ID);
    // The ID is ignored; the state is read from the client button.
    m_NtripConfig.ServerMode = m_pUi->radioBClient->isChecked() ? 0 : 1;
}

void QuickConnectDiag::OnPortListComboIndexChanged(int Index) { Q_UNUSED(Index); }

void QuickConnectDiag::UpdateAutoDetectButton()
{
    m_pUi->m_BtnBaudAutoDetect->setText(m_bAutoDetecting ? tr("Auto Detecting") : tr(" Auto Detect "));
}

void QuickConnectDiag::OnAutoDetectBaud()
{
    // A second click while detection runs is ignored.
    if (m_bAutoDetecting)
        return;
    m_bAutoDetecting = true;
    UpdateAutoDetectButton();
    // Connect, Cancel and the page stay disabled until OnAutoDetectDone enables them again.
    m_pUi->m_BtnConfigConnect->setEnabled(false);
    m_pUi->m_BtnConfigCancel->setEnabled(false);
    // The page stays as it is while the rate is sought, so that the
    // connection made at the end is the one the user asked for.
    m_pUi->PortConnectTab->setEnabled(false);
    const QString sName = m_pUi->PortListComboBox->currentText();
    // An earlier thread that has finished is still joinable, and assigning to a joinable
    // std::thread calls std::terminate.
    if (m_DetectThread.joinable())
        m_DetectThread.join();
    // Cleared before the start, since the destructor or an earlier run may have set it.
    m_bStopDetect = false;
    // Copied on this thread, so the worker holds its own snapshot.
    const UART_TIMING_T timing = DetectTiming();
    m_DetectThread = std::thread(
        [this, sName, timing]
        {
            // Stays -1 when no port is selected.
            int nRate = -1;
            if (!sName.isEmpty())
            {
                CUartProcess device;
                device.SetTiming(timing);
                // Polled by the prober while it tries rates; the destructor sets the flag to end
                // the search.
                device.SetStopCheck([this] { return m_bStopDetect.load(); });
                nRate = device.AutoDetectBaudRate(QFile::encodeName(sName).constData(), DETECT_PROBE);
                device.ClosePort();
            }
            // Queued with this as context, so OnAutoDetectDone and all widget changes run on the
            // dialog's thread.
            QMetaObject::invokeMethod(
                this, [this, sName, nRate] { OnAutoDetectDone(sName, nRate); }, Qt::QueuedConnection);
        });
}

void QuickConnectDiag::OnAutoDetectDone(const QString& sName, int nRate)
{
    // The worker has already posted this call as its last step, so the join returns promptly.
    if (m_DetectThread.joinable())
        m_DetectThread.join();
    bool bFailed = false;
    // A result of 0 means no rate was found: the list falls back to 115200 with a warning, and no
    // connection follows.
    if (nRate == 0)
    {
        Warn(tr("Baudrate auto detect"), tr("Baudrate auto detect failed, reset to 115200"));
        nRate = static_cast<int>(DETECT_FALLBACK_RATE);
        bFailed = true;
    }
    m_bAutoDetecting = false;
    m_pUi->PortConnectTab->setEnabled(true);
    bool bConnect = false;
    if (!sName.isEmpty())
    {
        // A port that could not be opened (-1) leaves the list without a selection.
        const int nIndex = m_pUi->BaudrateListComboBox->findText(QString::number(nRate));
        m_pUi->BaudrateListComboBox->setCurrentIndex(nIndex);
        bConnect = nIndex >= 0 && !bFailed;
    }
    UpdateAutoDetectButton();
    m_pUi->m_BtnConfigConnect->setEnabled(true);
    m_pUi->m_BtnConfigCancel->setEnabled(true);
    if (bConnect)
        OnBtnClickedQuickConnect();
    // Sent in every case, with the fallback rate or -1 as well.
    emit SignalAutoDetectFinished(nRate);
}

void QuickConnectDiag::OnLanguageUpdate()
{
    // The fields keep what the user typed; only the texts change.
    m_pUi->retranslateUi(this);
    FillTranslatedLists();
    UpdateAutoDetectButton();
    ShowUsbStatus();
    ShowUartStatus();
}
