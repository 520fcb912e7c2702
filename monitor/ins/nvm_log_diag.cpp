/*
 * Dumps the receiver's stored NVM log into the log file of one port, with a progress bar and an
 * end report. OnShowDialog takes the current port, shows the rate only for a serial port and asks
 * a serial receiver for the log's size, which OnStatusReply stores. OK may change the rate, asks
 * for a file name, then the start timer waits for the file to open before OnStartWaitOver sends
 * the dump command. The progress timer follows the file's size until OnNvmComplete, cancel, a
 * closed file or a closing port ends it; EndEarly reports the bytes kept, and Idle returns the
 * buttons and bar to rest.
 */
#include "monitor/ins/nvm_log_diag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "monitor/parsing/status_msg_parser.h"
#include "monitor/shell/monitor_prompt.h"
#include "monitor/shell/port_tab.h"

namespace
{
// The longest wait, in ms, for the log file to open after OK; the start timer looks every kLookMs,
// so at most 80 looks.
constexpr int kWaitMs = 2000;
constexpr int kLookMs = 25;
constexpr int kProgressMs = 5000;
// The keep form leaves the stored log on the receiver; the bare form is chosen only after the user
// confirms deletion.
const char kKeepCommand[] = "nvmdump keep\r\n";
const char kDeleteCommand[] = "nvmdump\r\n";
} // namespace

QNvmLogDiag::QNvmLogDiag(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("QNvmLogDiag"));
    resize(274, 139);
    setWindowIcon(QIcon(QStringLiteral(":/QZorvikMonitor/Icon/NvmLog.png")));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* pGrid = new QGridLayout(this);
    m_pBaudLabel = new QLabel(this);
    m_pBaudLabel->setObjectName(QStringLiteral("m_BaudRateLable"));
    m_pBaudBox = new QComboBox(this);
    m_pBaudBox->setObjectName(QStringLiteral("m_SelectBaudCombox"));
    // The box's indices follow this list; OnOkButtonClick reads the chosen rate back by index.
    m_BaudList = QStringList{QStringLiteral("115200"), QStringLiteral("230400"), QStringLiteral("460800")};
    m_pBaudBox->addItems(m_BaudList);
    m_pDeleteBox = new QCheckBox(this);
    m_pDeleteBox->setObjectName(QStringLiteral("pDelectDataCheckBox"));
    m_pProgressLabel = new QLabel(this);
    m_pProgressLabel->setObjectName(QStringLiteral("label_2"));
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QStringLiteral("progressBar"));
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pOkButton = new QPushButton(this);
    m_pOkButton->setObjectName(QStringLiteral("pOkButton"));
    m_pCancelButton = new QPushButton(this);
    m_pCancelButton->setObjectName(QStringLiteral("pCancelButton"));
    // Cancel is shown only while a dump runs: OnStartWaitOver shows it and Idle hides it.
    m_pCancelButton->hide();
    pGrid->addWidget(m_pBaudLabel, 0, 0);
    pGrid->addWidget(m_pBaudBox, 0, 1);
    pGrid->addWidget(m_pDeleteBox, 1, 0, 1, 2);
    pGrid->addWidget(m_pProgressLabel, 2, 0);
    pGrid->addWidget(m_pProgress, 2, 1);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_pOkButton);
    pButtons->addWidget(m_pCancelButton);
    pGrid->addLayout(pButtons, 3, 0, 1, 2);
    OnLanguageUpdate();

    m_nWaitMs = kWaitMs;
    m_StartTimer.setInterval(kLookMs);
    m_ProgressTimer.setInterval(kProgressMs);
    connect(&m_StartTimer, &QTimer::timeout, this, &QNvmLogDiag::OnStartWaitOver);
    connect(&m_ProgressTimer, &QTimer::timeout, this, &QNvmLogDiag::OnTimeOut);
    connect(m_pDeleteBox, &QCheckBox::clicked, this, &QNvmLogDiag::OnGetNvmCmd);
    connect(m_pOkButton, &QPushButton::clicked, this, &QNvmLogDiag::OnOkButtonClick);
    connect(m_pCancelButton, &QPushButton::clicked, this, &QNvmLogDiag::OnCancelButtonClick);
}

QNvmLogDiag::~QNvmLogDiag() = default;

void QNvmLogDiag::OnLanguageUpdate()
{
    setWindowTitle(tr("NVM Log"));
    m_pBaudLabel->setText(tr("BaudRate:"));
    m_pDeleteBox->setText(tr("deleted data"));
    m_pProgressLabel->setText(tr("progress bar"));
    m_pOkButton->setText(tr("OK"));
    m_pCancelButton->setText(tr("Cancel"));
}

int QNvmLogDiag::PortIndex() const
{
    // -1 when no port is held or the held ID has no tab any more; callers then skip whatever needs
    // the tab index.
    return m_pPortTab != nullptr && m_PortID != 0 ? m_pPortTab->GetTabIndexByPortID(m_PortID) : -1;
}

void QNvmLogDiag::ConnectTabs()
{
    // Connected once, so that opening the dialog again does not deliver each signal twice.
    if (m_bTabsConnected || m_pPortTab == nullptr)
        return;
    m_bTabsConnected = true;
    connect(m_pPortTab, &CPortTab::SignalNVMComplete1Port, this, &QNvmLogDiag::OnPortNvmComplete);
    connect(m_pPortTab, &CPortTab::SignaPortCloseEvent, this, &QNvmLogDiag::OnPortClosing);
    connect(m_pPortTab, &CPortTab::SignalStatusMsgParseFinished, this, &QNvmLogDiag::OnStatusReply);
}

// ---- Opening ----

void QNvmLogDiag::OnShowDialog()
{
    ConnectTabs();
    show();
    raise();
    activateWindow();
    // A dump in progress keeps its port.
    if (m_bDumping || m_StartTimer.isActive())
        return;
    // Each new opening forgets the previous port's size and any pending size request.
    m_PortID = m_pPortTab != nullptr ? m_pPortTab->GetCurPortID() : 0;
    m_nExpectedSize = 0;
    m_bAwaitSize = false;
    if (m_PortID == 0)
        return;
    const PORT_INFO_T info = m_pPortTab->GetPortInfo(m_PortID);
    const bool bSerial = info.PortType == QZvPortCtrlBase::PORT_TYPE_UART;
    m_pBaudLabel->setVisible(bSerial);
    m_pBaudBox->setVisible(bSerial);
    // Only a serial port has a rate to choose, and only a serial receiver is asked for the size.
    if (!bSerial)
        return;
    m_CurBaudRate = info.BaudRate;
    // A rate missing from the list leaves the box's current choice.
    const int i = m_BaudList.indexOf(QString::number(m_CurBaudRate));
    if (i >= 0)
        m_pBaudBox->setCurrentIndex(i);
    // The size of the stored log; opening the window changes nothing on the receiver.
    m_bAwaitSize = true;
    emit SignalSendNavdumpMask(STATUS_MSG_NVMDUMP);
}

void QNvmLogDiag::OnStatusReply(uint Mask)
{
    // Only a size reply for this dialog's port counts while one is awaited; other masks or ports
    // leave the wait on.
    if (!m_bAwaitSize || (Mask & STATUS_MSG_NVMDUMP) == 0 || m_pPortTab->GetStatusReplyPortID() != m_PortID)
        return;
    const QStatusMsgParser* pReplies = m_pPortTab->GetStatusReplies(m_PortID);
    if (pReplies == nullptr)
        return;
    m_bAwaitSize = false;
    // A negative size is reported as empty; zero or below later turns the bar into a busy
    // indicator.
    m_nExpectedSize = pReplies->m_nNvmDumpSize;
    // Reached from the port's receive road: the box does not wait.
    if (m_nExpectedSize < 0)
        MonitorPrompt()->Inform(this, QMessageBox::Warning, tr("Error"), tr("Nvm file is Empty"), tr("OK"), QString(),
                                {});
}

void QNvmLogDiag::OnGetNvmCmd()
{
    // Unchecked keeps the log; checking asks first, and a refusal unticks the box and keeps the
    // log.
    if (!m_pDeleteBox->isChecked())
        m_sNvmCmd = QLatin1String(kKeepCommand);
    else if (MonitorPrompt()->Question(this, tr("Warning"), tr("Are sure delete nvm file???")))
        m_sNvmCmd = QLatin1String(kDeleteCommand);
    else
    {
        m_sNvmCmd = QLatin1String(kKeepCommand);
        m_pDeleteBox->setChecked(false);
    }
}

// ---- The dump ----

void QNvmLogDiag::OnOkButtonClick()
{
    // A second OK while a start or a dump is under way does nothing.
    if (m_bDumping || m_StartTimer.isActive())
        return;
    const int iTab = PortIndex();
    if (iTab < 0)
        return;
    m_pOkButton->setEnabled(false);
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    if (m_pPortTab->GetPortInfo(m_PortID).PortType == QZvPortCtrlBase::PORT_TYPE_UART)
    {
        const int iRate = m_pBaudBox->currentIndex();
        const uint nRate = iRate >= 0 && iRate < m_BaudList.size() ? m_BaudList[iRate].toUInt() : 0;
        // Sent only when another listed rate was chosen; e.g. port at 115200 and box at 460800
        // sends 460800 and remembers it, so a next OK at the same choice sends nothing.
        if (nRate != 0 && nRate != m_CurBaudRate)
        {
            emit SignalNavSetBaud(nRate, iTab);
            m_CurBaudRate = nRate;
        }
    }
    // Taken before the file name is asked: a port already logging looks open from the start, so
    // OnStartWaitOver cannot tell the new file from the old one and waits the full time.
    m_bWasLogging = m_pPortTab->GetPortInfo(m_PortID).bLogging;
    emit SignalNvmSetFileName(m_PortID);
    m_StartClock.start();
    m_StartTimer.start();
}

void QNvmLogDiag::OnStartWaitOver()
{
    const PORT_INFO_T info = m_pPortTab != nullptr ? m_pPortTab->GetPortInfo(m_PortID) : PORT_INFO_T();
    const bool bOpen = info.UniquePortID != 0 && info.bLogging;
    // Waiting goes on while the file is not open, or while a file open before OK may still be
    // replaced, until 2000 ms pass; a vanished port ends it at once. E.g. not logging before and
    // open after 300 ms: the dump starts at the next look.
    if ((!bOpen || m_bWasLogging) && info.UniquePortID != 0 && m_StartClock.elapsed() < m_nWaitMs)
        return;
    m_StartTimer.stop();
    // No file, no dump: the user may have cancelled the file's choice.
    if (!bOpen)
    {
        Idle();
        return;
    }
    m_sLogFile = info.LogFileName;
    m_nLoggedSize = info.LogFileSize;
    // The mark is set before the command goes; EndEarly clears it when a dump stops short.
    m_pPortTab->SetNvmDumpMark(m_PortID, true);
    // The dump starts: a serial receiver's other output stops first, so that
    // the line carries the stored log alone.
    const QByteArray Stop = info.PortType == QZvPortCtrlBase::PORT_TYPE_UART ? QByteArrayLiteral("unlogall\r\nunlog nvm\r\n")
                                                                             : QByteArray();
    emit SignalSendNvmCommand(m_PortID, Stop + m_sNvmCmd.toUtf8());
    m_bDumping = true;
    m_pCancelButton->show();
    // Without the stored log's size the bar shows that the dump runs.
    if (m_nExpectedSize <= 0)
        m_pProgress->setRange(0, 0);
    m_ProgressTimer.start();
}

void QNvmLogDiag::OnTimeOut()
{
    const PORT_INFO_T info = m_pPortTab != nullptr ? m_pPortTab->GetPortInfo(m_PortID) : PORT_INFO_T();
    // Checked every 5 s: a gone or disconnected port, or a closed file, ends the dump with what
    // arrived.
    if (info.UniquePortID == 0 || info.bDisconnected)
    {
        EndEarly(tr("The port went away before the receiver completed the dump."));
        return;
    }
    if (!info.bLogging)
    {
        EndEarly(tr("The log file was closed before the receiver completed the dump."));
        return;
    }
    m_nLoggedSize = info.LogFileSize;
    if (m_nExpectedSize > 0)
        m_pProgress->setValue(static_cast<int>(qMin<quint64>(100, m_nLoggedSize * 100 / quint64(m_nExpectedSize))));
}

void QNvmLogDiag::OnPortNvmComplete(uint UniquePortID)
{
    // Completions of other ports are ignored.
    if (UniquePortID == m_PortID)
        OnNvmComplete();
}

void QNvmLogDiag::OnNvmComplete()
{
    // A completion with no dump running, e.g. after a cancel, is ignored.
    if (!m_bDumping)
        return;
    m_ProgressTimer.stop();
    // The range goes back to 0 to 100 first, since a busy bar shows no value.
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(100);
    const int iTab = PortIndex();
    if (iTab >= 0)
        m_pPortTab->OnCloseFilePort(iTab);
    Idle();
    // Reached from the port's receive road: the box does not wait.
    MonitorPrompt()->Inform(this, QMessageBox::NoIcon, tr("Complete"), tr("Nvm file is log complete"), tr("OK"),
                            QString(), {});
}

void QNvmLogDiag::OnCancelButtonClick()
{
    if (m_bDumping)
        EndEarly(tr("The dump was cancelled before the receiver completed it."));
}

void QNvmLogDiag::OnPortClosing(int Index)
{
    if (m_pPortTab == nullptr || m_PortID == 0 || m_pPortTab->GetPortUniqueID(Index) != m_PortID)
        return;
    m_bAwaitSize = false;
    // A start still waiting just ends without a report, as no dump began.
    if (m_StartTimer.isActive())
    {
        m_StartTimer.stop();
        Idle();
    }
    if (!m_bDumping)
        return;
    // The report is posted to the event loop rather than made here, so the port first ends its log
    // file.
    m_ProgressTimer.stop();
    // The port ends its log file as it goes; the report follows once it has.
    QTimer::singleShot(0, this, [this] { EndEarly(tr("The port went away before the receiver completed the dump.")); });
}

void QNvmLogDiag::EndEarly(const QString& sWhy)
{
    if (!m_bDumping)
        return;
    m_ProgressTimer.stop();
    // The bytes reported: the last size seen, replaced by the open file's current size, or by the
    // file's size on disk when the tab is gone.
    quint64 nKept = m_nLoggedSize;
    const int iTab = PortIndex();
    if (iTab >= 0)
    {
        m_pPortTab->SetNvmDumpMark(m_PortID, false);
        const PORT_INFO_T info = m_pPortTab->GetPortInfo(m_PortID);
        if (info.bLogging)
            nKept = info.LogFileSize;
        m_pPortTab->OnCloseFilePort(iTab);
    }
    else
        nKept = static_cast<quint64>(QFileInfo(m_sLogFile).size());
    Idle();
    MonitorPrompt()->Inform(this, QMessageBox::Warning, tr("NVM Log"),
                            sWhy + QLatin1Char('\n') +
                                tr("The %1 bytes that arrived are kept in %2.")
                                    .arg(nKept)
                                    .arg(QDir::toNativeSeparators(m_sLogFile)),
                            tr("OK"), QString(), {});
}

void QNvmLogDiag::Idle()
{
    m_bDumping = false;
    m_pCancelButton->hide();
    m_pOkButton->setEnabled(true);
    // A busy bar, range 0 to 0, returns to 0 to 100 so the next dump starts on a normal bar.
    if (m_pProgress->maximum() == 0)
        m_pProgress->setRange(0, 100);
}
