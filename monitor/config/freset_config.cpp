/*
 * Restores a receiver's factory settings while keeping the log list and the user configuration the
 * user ticks. OK requests the ticked settings, and m_pReplyTimer then polls the stored replies
 * until they arrive or the wait runs out. BuildReplay turns the replies into commands, and
 * StartReset sends the reset and hides the dialog. After m_nRestartMs, OnFresetFinished sends
 * those commands back to the same port. m_bRunning and the disabled OK button cover the whole run,
 * Finish ends every run, and SetWaits gives the three waits the timers start with.
 */
#include "monitor/config/freset_config.h"
#include "monitor/shell/shell_log.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "monitor/parsing/status_msg_parser.h"
#include "monitor/shell/monitor_prompt.h"
#include "monitor/shell/port_tab.h"

namespace
{
// Both reset paths, StartReset and OnFresetAction, switch the monitor's side to this rate, and
// only on UART ports.
constexpr uint kFresetBaudRate = 115200;

// The mask lines: "KEYWORD KIND SYS ANGLE SYS ANGLE ..." as one line per system.
QString SplitMaskLine(const QString& sLine)
{
    const QStringList f = sLine.split(QLatin1Char(' '));
    // A keyword, a kind and six system/angle pairs make 14 fields. A shorter line gives an empty
    // string, so Userconfig drops it.
    if (f.size() < 14)
        return QString();
    QString sOut;
    // The pairs sit at fields 2-3 through 12-13, and the kind at field 1 is dropped. "ECUTOFF USER
    // GPS 5.0 GLO 5.0 ..." gives "ECUTOFF GPS 5.0", "ECUTOFF GLO 5.0" and four more lines.
    for (int k = 1; k <= 6; ++k)
        sOut += f[0] + QLatin1Char(' ') + f[2 * k] + QLatin1Char(' ') + f[2 * k + 1] + QStringLiteral("\r\n");
    return sOut;
}

// "LOCKOUT GPS 0X00000005" as one LOCKOUT line per satellite locked out.
QString SplitLockoutLine(const QString& sLine)
{
    // Splitting on "0X" leaves the keyword and system, with a trailing space, in parts[0] and the
    // hex digits in parts[1]. A line without "0X" yields nothing.
    const QStringList parts = sLine.split(QStringLiteral("0X"));
    if (parts.size() < 2)
        return QString();
    bool bOk = false;
    uint mask = parts[1].toUInt(&bOk, 16);
    // Digits that do not parse count as an empty mask, so no lines come out.
    if (!bOk)
        mask = 0;
    QString sOut;
    // Bit b stands for satellite b+1. The mask 0X00000005 sets bits 0 and 2, which gives "LOCKOUT
    // GPS 1" and "LOCKOUT GPS 3".
    for (int b = 0; b < 32; ++b)
        if ((mask >> b) & 1u)
            sOut += parts[0] + QString::number(b + 1) + QStringLiteral("\r\n");
    return sOut;
}
} // namespace

// Builds the two checkboxes and the buttons, then wires two single-shot timers. m_pReplyTimer
// polls for the settings replies, and m_pFresetTimer waits for the receiver to restart.
QFresetConfig::QFresetConfig(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("QFresetDiag"));
    resize(389, 155);
    setWindowIcon(QIcon(QStringLiteral(":/QZorvikMonitor/Icon/Freset.png")));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* pGrid = new QGridLayout(this);
    m_pGroupBox = new QGroupBox(this);
    m_pGroupBox->setObjectName(QStringLiteral("groupBox"));
    auto* pBoxes = new QVBoxLayout(m_pGroupBox);
    m_pUserConfig = new QCheckBox(m_pGroupBox);
    m_pUserConfig->setObjectName(QStringLiteral("pUserConfigCheckBox"));
    m_pMsgConfig = new QCheckBox(m_pGroupBox);
    m_pMsgConfig->setObjectName(QStringLiteral("pMsgConfigCheckBox"));
    pBoxes->addWidget(m_pUserConfig);
    pBoxes->addWidget(m_pMsgConfig);
    pGrid->addWidget(m_pGroupBox, 0, 0);
    auto* pButtons = new QHBoxLayout;
    m_pOkBtn = new QPushButton(this);
    m_pOkBtn->setObjectName(QStringLiteral("pOkBtn"));
    m_pCancelBtn = new QPushButton(this);
    m_pCancelBtn->setObjectName(QStringLiteral("pCancelBtn"));
    pButtons->addWidget(m_pOkBtn);
    pButtons->addWidget(m_pCancelBtn);
    pGrid->addLayout(pButtons, 1, 0);

    m_pFresetTimer = new QTimer(this);
    m_pFresetTimer->setSingleShot(true);
    m_pReplyTimer = new QTimer(this);
    m_pReplyTimer->setSingleShot(true);
    connect(m_pFresetTimer, &QTimer::timeout, this, &QFresetConfig::OnFresetFinished);
    connect(m_pReplyTimer, &QTimer::timeout, this, &QFresetConfig::OnRepliesWaited);
    connect(m_pOkBtn, &QPushButton::clicked, this, &QFresetConfig::OnSignalOKBtnClicked);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &QFresetConfig::OnCloseWindow);
    OnLanguageUpdate();
}

QFresetConfig::~QFresetConfig() = default;

// All three values are milliseconds: the poll step for replies, the total wait allowed for them,
// and the restart wait after the reset command before the settings are sent again.
void QFresetConfig::SetWaits(int nReplyMs, int nReplyLimitMs, int nRestartMs)
{
    m_nReplyMs = nReplyMs;
    m_nReplyLimitMs = nReplyLimitMs;
    m_nRestartMs = nRestartMs;
}

void QFresetConfig::OnLanguageUpdate()
{
    setWindowTitle(QCoreApplication::translate("QFresetDiag", "Freset"));
    m_pGroupBox->setTitle(QCoreApplication::translate("QFresetDiag", "Configure to Save"));
    m_pUserConfig->setText(QCoreApplication::translate("QFresetDiag", "User Config"));
    m_pMsgConfig->setText(QCoreApplication::translate("QFresetDiag", "Msg Config"));
    m_pOkBtn->setText(QCoreApplication::translate("QFresetDiag", "OK"));
    m_pCancelBtn->setText(QCoreApplication::translate("QFresetDiag", "Cancel"));
}

void QFresetConfig::OnCloseWindow() { close(); }

void QFresetConfig::Report(const QString& sTitle, const QString& sText)
{
    // From a timer: a box that does not wait.
    MonitorPrompt()->Inform(this, QMessageBox::Warning, sTitle, sText, tr("OK"), QString(), {});
}

// SignalFresetOkBtnClicked is emitted on every call, even with a zero mask. The item request goes
// out only for a nonzero mask and a port still shown in a tab.
void QFresetConfig::Request(uint Mask)
{
    emit SignalFresetOkBtnClicked(Mask);
    const int iTab = m_pPortTab ? m_pPortTab->GetTabIndexByPortID(m_PortID) : -1;
    if (Mask != 0 && iTab >= 0)
        emit SignalRequestItem(iTab, Mask);
}

// With neither box ticked there is nothing to save, so after a confirmation the reset starts at
// once with an empty replay. Otherwise the ticked settings are requested first and OnRepliesWaited
// polls for them.
void QFresetConfig::OnSignalOKBtnClicked()
{
    // A click while a run is under way is ignored until Finish clears the flag.
    if (m_bRunning)
        return;
    const uint uPortID = m_pPortTab ? m_pPortTab->GetCurPortID() : 0;
    if (uPortID == 0)
    {
        MonitorPrompt()->Message(this, QMessageBox::Warning, tr("Warning"),
                                 tr("No receiver port is open: nothing was sent."));
        return;
    }
    // The port is fixed here, so later steps talk to this receiver even if another tab becomes
    // current.
    m_PortID = uPortID;
    m_bUser = m_pUserConfig->isChecked();
    m_bMsg = m_pMsgConfig->isChecked();
    m_sReplay.clear();
    if (!m_bUser && !m_bMsg)
    {
        // The flag and the disabled button are set before the question, because its answer only
        // arrives later through the callback.
        m_bRunning = true;
        m_pOkBtn->setEnabled(false);
        // The dialog may be destroyed before the answer comes; the guarded pointer then reads null
        // and the callback does nothing.
        QPointer<QFresetConfig> pThis(this);
        MonitorPrompt()->Ask(this, tr("warning"),
                             tr("Are you sure to restore factory Settings?\nThe configuration will be cleared when "
                                "the factory Settings are restored"),
                             [pThis](bool bYes)
                             {
                                 if (pThis.isNull())
                                     return;
                                 if (bYes)
                                     pThis->StartReset();
                                 else
                                     pThis->Finish();
                             });
        return;
    }
    m_bRunning = true;
    m_pOkBtn->setEnabled(false);
    // The log list first, then the user configuration.
    Request(m_bMsg ? static_cast<uint>(STATUS_MSG_LOGLIST) : 0u);
    Request(m_bUser ? static_cast<uint>(STATUS_MSG_USERCONFIG) : 0u);
    m_nWaitedMs = 0;
    m_pReplyTimer->start(m_nReplyMs);
}

// Runs once per poll step, and each step adds m_nReplyMs to the counter. With steps of 500 and a
// limit of 3000, the sixth timeout reaches 3000, fails the "less than" test and ends the run
// without a reset.
void QFresetConfig::OnRepliesWaited()
{
    const QStatusMsgParser* pStore = m_pPortTab ? m_pPortTab->GetStatusReplies(m_PortID) : nullptr;
    if (pStore == nullptr)
    {
        Report(tr("Error"), tr("The port of this receiver is not open any more: the factory reset was not done."));
        Finish();
        return;
    }
    // Only the replies asked for in this run count as pending; these are the same bits that
    // OnSignalOKBtnClicked requested.
    const uint asked =
        (m_bMsg ? static_cast<uint>(STATUS_MSG_LOGLIST) : 0u) | (m_bUser ? static_cast<uint>(STATUS_MSG_USERCONFIG) : 0u);
    if ((pStore->PendingMask() & asked) != 0)
    {
        m_nWaitedMs += m_nReplyMs;
        if (m_nWaitedMs < m_nReplyLimitMs)
        {
            m_pReplyTimer->start(m_nReplyMs);
            return;
        }
        // A reset now would lose the settings the receiver did not send.
        Report(tr("Error"), tr("The receiver did not send the settings to save: the factory reset was not done, and "
                               "its settings are kept."));
        Finish();
        return;
    }
    // All asked replies are in, so the settings text is built from them before the reset command
    // goes out.
    m_sReplay = BuildReplay(*pStore);
    StartReset();
}

// Log lines come first, each as "log " plus one log list entry, followed by the user configuration
// lines. An empty user list is reported and adds nothing, while the log part is still kept.
QString QFresetConfig::BuildReplay(const QStatusMsgParser& Store)
{
    QString sLogs;
    if (m_bMsg)
    {
        for (const QString& sEntry : LogListLines(Store.m_ReceiverConfig.LogList))
            sLogs += QStringLiteral("log ") + sEntry + QStringLiteral("\r\n");
    }
    QString sUser;
    if (m_bUser)
    {
        const QStringList& Lines = Store.m_ReceiverConfig.User.Lines;
        if (Lines.isEmpty())
            Report(tr("Error"), tr("Userconfig List is empty"));
        else
            sUser = Userconfig(Lines);
    }
    return sLogs + sUser;
}

// Both OK paths end here. The dialog hides rather than closes, and m_pFresetTimer runs
// OnFresetFinished after m_nRestartMs.
void QFresetConfig::StartReset()
{
    const int iTab = m_pPortTab ? m_pPortTab->GetTabIndexByPortID(m_PortID) : -1;
    if (iTab < 0)
    {
        Report(tr("Error"), tr("The port of this receiver is not open any more: the factory reset was not done."));
        Finish();
        return;
    }
    Request(STATUS_MSG_FRESET);
    // A factory reset brings the receiver's serial ports back to 115200 baud.
    if (m_pPortTab->GetPortInfo(m_PortID).PortType == QZvPortCtrlBase::PORT_TYPE_UART)
        emit SignalSetBaudrate(kFresetBaudRate, iTab);
    m_pFresetTimer->start(m_nRestartMs);
    hide();
}

// A second entry that skips the replies request and sends no FRESET command. It builds the replay
// from the replies already stored for the current port, switches a UART port's baud rate and
// starts the restart wait. With no stored replies it returns without starting anything.
void QFresetConfig::OnFresetAction()
{
    m_PortID = m_pPortTab ? m_pPortTab->GetCurPortID() : 0;
    const QStatusMsgParser* pStore = m_pPortTab ? m_pPortTab->GetStatusReplies(m_PortID) : nullptr;
    if (pStore == nullptr)
        return;
    m_bUser = m_pUserConfig->isChecked();
    m_bMsg = m_pMsgConfig->isChecked();
    m_sReplay = BuildReplay(*pStore);
    if (m_pPortTab->GetPortInfo(m_PortID).PortType == QZvPortCtrlBase::PORT_TYPE_UART)
        emit SignalSetBaudrate(kFresetBaudRate, m_pPortTab->GetTabIndexByPortID(m_PortID));
    m_bRunning = true;
    m_pOkBtn->setEnabled(false);
    m_pFresetTimer->start(m_nRestartMs);
}

// After the restart wait the saved settings go to the port, even when the replay is empty. The
// outcome reported depends on whether the parser saw the receiver confirm the reset.
void QFresetConfig::OnFresetFinished()
{
    m_pFresetTimer->stop();
    qCDebug(lcWindows, "OnFresetTimeOut");
    const QStatusMsgParser* pStore = m_pPortTab ? m_pPortTab->GetStatusReplies(m_PortID) : nullptr;
    if (pStore == nullptr)
    {
        Report(tr("Error"), tr("The port of this receiver is not open any more: its settings were not sent again."));
        Finish();
        return;
    }
    emit SignalSendCMD(m_PortID, m_sReplay.toUtf8());
    if (pStore->m_bFresetSeen)
        Report(tr("Succeeded"), tr("Restore factory Settings successfully"));
    else
        Report(tr("Error"), tr("The receiver did not confirm the factory reset."));
    Finish();
}

// Ends every run, successful or not. Stopping both timers keeps a stale timeout from firing, and
// OK can start a new run; the dialog stays hidden if StartReset hid it.
void QFresetConfig::Finish()
{
    m_pReplyTimer->stop();
    m_pFresetTimer->stop();
    m_bRunning = false;
    m_pOkBtn->setEnabled(true);
}

// Turns the receiver's configuration lines into commands that set them again, each ending in CR
// LF. Lines keep their order, and one rule applies per line.
QString QFresetConfig::Userconfig(QStringList StatusMsgList)
{
    static const QString kDefaultRtk =
        QStringLiteral("RTKECUTOFF USER GPS 15.0 GLO 15.0 GAL 15.0 BDS 15.0 SBAS 15.0 QZSS 15.0");
    static const QString kDefaultElevation =
        QStringLiteral("ECUTOFF USER GPS 0.0 GLO 0.0 GAL 0.0 BDS 0.0 SBAS 0.0 QZSS 0.0");
    const QString kEnd = QStringLiteral("\r\n");
    auto has = [](const QString& sLine, const char* pWord) { return sLine.contains(QLatin1String(pWord)); };
    QString sOut;
    // The first rule whose keyword the line holds decides; RTKECUTOFF stands
    // before ECUTOFF, which it contains.
    for (const QString& sLine : StatusMsgList)
    {
        // Only a static network setup is kept; a line naming DHCP is dropped.
        if (has(sLine, "NETCONFIG"))
        {
            if (!has(sLine, "DHCP") && has(sLine, "STATIC"))
                sOut += sLine + kEnd;
        }
        else if (has(sLine, "RTKECUTOFF"))
        {
            // Only a line equal to the default text character for character is left out. Any other
            // line, even one differing only in spacing, is split per system.
            if (sLine != kDefaultRtk)
                sOut += SplitMaskLine(sLine);
        }
        else if (has(sLine, "ECUTOFF"))
        {
            if (sLine != kDefaultElevation)
                sOut += SplitMaskLine(sLine);
        }
        else if (has(sLine, "POSAVE"))
        {
            // POSAVE ON is kept whole, an OFF line is cut to the bare command, and a POSAVE line
            // with neither is dropped.
            if (has(sLine, "POSAVE ON"))
                sOut += sLine + kEnd;
            else if (has(sLine, "POSAVE OFF"))
                sOut += QStringLiteral("POSAVE OFF") + kEnd;
        }
        else if (has(sLine, "LOCKOUT"))
            sOut += SplitLockoutLine(sLine);
        else if (has(sLine, "SETINSTRANSLATION"))
            sOut += QString(sLine).replace(QLatin1String("IMUBODY"), QLatin1String(" ")) + kEnd;
        else if (has(sLine, "ICOMCONFIG"))
        {
            // A NONE entry is skipped; any other has its commas and colons turned into spaces.
            if (!has(sLine, "NONE"))
                sOut += QString(sLine).replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char(':'),
                                                                                          QLatin1Char(' ')) +
                        kEnd;
        }
        else if (!has(sLine, "BASEID") && !has(sLine, "BASEANTENNAMODEL") && !has(sLine, "NTRIPCONFIG") &&
                 !has(sLine, "COM COM"))
            sOut += sLine + kEnd;
    }
    // Lines naming BASEID, BASEANTENNAMODEL or NTRIPCONFIG, and those holding "COM COM", are
    // dropped. Every line no rule above claims passes through unchanged.
    return sOut;
}
