/*
 * Shows the current port's state in a row of labels on a status bar. OnUpdateStatusBar takes a
 * mask of REFRESH_* bits and redraws only those parts, reading the port's property block once for
 * the firmware, receive-port and IP parts. The pause text comes through OnUpdateGUIStatus, and the
 * display mode comes from the port tab's current view. An event filter on the reload button and
 * four labels turns a left press on the button into SignalRecheckPortProperty, and a right press
 * on any of them into a Copy menu for the label last pressed. ApplyTexts sets the translated texts
 * and fixed widths, and runs again on language or font changes.
 */
#include "monitor/shell/status_bar.h"
#include "monitor/shell/shell_log.h"

#include <QApplication>
#include <QClipboard>
#include <QHostAddress>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QUrl>
#include <algorithm>
#include <cstring>

#include "monitor/ports/file_port_ctrl.h"
#include "monitor/ports/ntrip_port_ctrl.h"
#include "monitor/ports/uart_port_ctrl.h"
#include "monitor/shell/monitor_prompt.h"
#include "monitor/shell/monitor_resources.h"
#include "monitor/shell/port_tab.h"
#include "monitor/shell/txt_browser.h"

namespace
{
// The value is printed with two decimals and a unit: 1.5 with "KB" gives "1.50 KB".
QString ByteCountText(double dValue, const char* pUnit) { return QString::asprintf("%0.2f %s", dValue, pUnit); }

void SetPlainText(QLabel* pLabel, const QString& sText)
{
    // Plain format keeps text that comes from the port or the receiver from being read as markup.
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setText(sText);
}

void SetRichText(QLabel* pLabel, const QString& sHtml)
{
    pLabel->setTextFormat(Qt::RichText);
    pLabel->setText(sHtml);
}

// QLabel::clear() asks for a new layout even when the label is empty: the
// whole status bar would be laid out and painted again on every tick.
void ClearText(QLabel* pLabel)
{
    if (!pLabel->text().isEmpty())
        pLabel->clear();
}

const QColor kBinaryColour(118, 146, 60);
} // namespace

QZvStatusBar::QZvStatusBar(QWidget* pParent)
    : QStatusBar(pParent), m_pPortLabel(new QLabel(this)), m_pLogStateLabel(new QLabel(this)),
      m_pLogFileLabel(new QLabel(this)), m_pRateLabel(new QLabel(this)), m_pPauseLabel(new QLabel(this)),
      m_pFirmwareLabel(new QLabel(this)), m_pRecvPortLabel(new QLabel(this)), m_pIPLabel(new QLabel(this)),
      m_pDisplayModeLabel(new QLabel(this)), m_pReloadButton(new QPushButton(this))
{
    // Registration lets REFRESH_TYPE_E travel through queued signal connections.
    qRegisterMetaType<QZvStatusBar::REFRESH_TYPE_E>("QZvStatusBar::REFRESH_TYPE_E");
    // Resources are set up before the reload icon is loaded from them.
    InitMonitorResources();
    m_pRateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pPauseLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pReloadButton->setIcon(QIcon(QStringLiteral(":/QZorvikMonitor/Icon/RefreshReceiver.png")));
    m_pReloadButton->setIconSize(QSize(17, 15));
    m_pReloadButton->setStyleSheet(QStringLiteral("border:none;"));
    m_pReloadButton->setFixedWidth(20);
    // Links open through the monitor's prompt, never by the label itself.
    m_pIPLabel->setOpenExternalLinks(false);
    // Only the link is interactive: the mouse can follow it, but the label's text cannot be
    // selected.
    m_pIPLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_pIPLabel, &QLabel::linkActivated, this, &QZvStatusBar::OnIpLinkActivated);

    // Permanent widgets line up at the right of the bar in the order they are added, so the log
    // file name comes first and the pause state last.
    addPermanentWidget(m_pLogFileLabel);
    addPermanentWidget(m_pLogStateLabel);
    addPermanentWidget(m_pReloadButton);
    addPermanentWidget(m_pDisplayModeLabel);
    addPermanentWidget(m_pIPLabel);
    addPermanentWidget(m_pFirmwareLabel);
    addPermanentWidget(m_pRecvPortLabel);
    addPermanentWidget(m_pPortLabel);
    addPermanentWidget(m_pRateLabel);
    addPermanentWidget(m_pPauseLabel);
    // A right press on any of these five opens the Copy menu; a left press is taken only on the
    // reload button.
    for (QObject* pWatched : {static_cast<QObject*>(m_pReloadButton), static_cast<QObject*>(m_pLogFileLabel),
                              static_cast<QObject*>(m_pFirmwareLabel), static_cast<QObject*>(m_pRecvPortLabel),
                              static_cast<QObject*>(m_pDisplayModeLabel)})
        pWatched->installEventFilter(this);
    // Texts and widths are set once here and again on each language or font change.
    ApplyTexts();
}

void QZvStatusBar::ApplyTexts()
{
    // Fixed, so that the bar does not move as the state changes, and wide
    // enough for either state in this language and font.
    const QFontMetrics metrics = m_pPauseLabel->fontMetrics();
    const int nText = std::max(metrics.horizontalAdvance(tr("Pause")), metrics.horizontalAdvance(tr("Resume")));
    // The width is at least 50 pixels; otherwise it is the wider of the two words plus both
    // margins and 4 pixels.
    m_pPauseLabel->setFixedWidth(std::max(50, nText + 2 * m_pPauseLabel->margin() + 4));
    // The receive count at its largest: a byte rate of ten digits.
    m_pRateLabel->setFixedWidth(m_pRateLabel->fontMetrics().horizontalAdvance(tr("%1 Byte").arg(4294967295u)) +
                                2 * m_pRateLabel->margin() + 6);
    m_pPauseLabel->setToolTip(tr("double click or Ctrl + H to switch"));
    m_pReloadButton->setToolTip(tr("Reload receiver information"));
}

void QZvStatusBar::changeEvent(QEvent* pEvent)
{
    // Both events change the texts or their widths, so the sizes are worked out again before the
    // base class handles the event.
    if (pEvent->type() == QEvent::LanguageChange || pEvent->type() == QEvent::FontChange)
        ApplyTexts();
    QStatusBar::changeEvent(pEvent);
}

// The 32-bit count goes through the 64-bit overload, so both print alike.
QString QZvStatusBar::FormatByteCount(uint32_t n) { return FormatByteCount(static_cast<quint64>(n)); }

// Binary units are used: below 1024 a count of bytes, then KB below 1048576, MB below 1073741824
// and GB beyond; 1536 gives "1.50 KB" and 3145728 gives "3.00 MB".
QString QZvStatusBar::FormatByteCount(quint64 n)
{
    if (n < 1024u)
        return QStringLiteral("%1 Bytes").arg(n);
    if (n < 0x100000u)
        return ByteCountText(static_cast<double>(n) / 1024.0, "KB");
    if (n < 0x40000000u)
        return ByteCountText(static_cast<double>(n) / 1048576.0, "MB");
    return ByteCountText(static_cast<double>(n) / 1073741824.0, "GB");
}

QString QZvStatusBar::NtripPortText(const NTRIP_CONFIG_T& Config, double dLatitude, double dLongitude)
{
    // Each text field goes through NtripFieldText and UTF-8 for the format; the port number is cut
    // to its low 16 bits, and the last field shows whether the configuration is enabled.
    return QString::asprintf("Ntrip: %s, %s@%.2f,%.2f=>%s:%d-%s | %s", Config.ServerMode != 0 ? " Server" : "Client",
                             NtripFieldText(Config.User).toUtf8().constData(), dLatitude, dLongitude,
                             NtripFieldText(Config.ServerName).toUtf8().constData(), static_cast<int>(Config.Port & 0xFFFFu),
                             NtripFieldText(Config.MountPoint).toUtf8().constData(), Config.Enable != 0 ? "ON" : "OFF");
}

void QZvStatusBar::OnUpdateStatusBar(QZvPortCtrlBase* pPortCtrl, uint m_RefreshType)
{
    // Only labels that are direct children are cleared, so the reload button keeps its icon.
    if (pPortCtrl == nullptr)
    {
        // No port: nothing of the last one stays on show.
        for (QLabel* pLabel : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            ClearText(pLabel);
        return;
    }
    // A mask of zero clears the port, log and rate labels, and leaves firmware, receive port, IP,
    // display mode and pause as they are.
    if (m_RefreshType == 0)
    {
        ClearText(m_pPortLabel);
        ClearText(m_pLogStateLabel);
        ClearText(m_pLogFileLabel);
        ClearText(m_pRateLabel);
        return;
    }
    if (m_RefreshType & REFRESH_PORT)
    {
        // Port types ordered after the replay type get no port text, and the call ends here
        // without refreshing any other part that was asked for.
        if (pPortCtrl->PortType > QZvPortCtrlBase::PORT_TYPE_REPLAY)
            return;
        RefreshPort(pPortCtrl);
    }
    if (m_RefreshType & REFRESH_LOG)
    {
        // The log file name is shown only while logging.
        if (pPortCtrl->IsLogging())
        {
            SetPlainText(m_pLogStateLabel, tr("Logging"));
            SetPlainText(m_pLogFileLabel, pPortCtrl->GetLogFileName());
        }
        else
        {
            ClearText(m_pLogStateLabel);
            ClearText(m_pLogFileLabel);
        }
    }
    if (m_RefreshType & REFRESH_RATE)
        SetPlainText(m_pRateLabel, tr("%1 Byte").arg(pPortCtrl->GetByteRate()));
    if (m_RefreshType & REFRESH_DISPLAY_MODE)
        RefreshDisplayMode();
    // The property block is copied once, and only when at least one of its three parts is asked
    // for.
    const uint propertyParts = REFRESH_FIRMWARE | REFRESH_RECV_PORT | REFRESH_IP;
    if ((m_RefreshType & propertyParts) == 0)
        return;
    const PORT_PROPERTY_T property = pPortCtrl->Property.Get();
    if (m_RefreshType & REFRESH_FIRMWARE)
    {
        // Firmware and board name are escaped before they go into the bold markup.
        SetRichText(m_pFirmwareLabel,
                    QStringLiteral("<b>%1 %2</b>")
                        .arg(property.FirmwareVersion.toHtmlEscaped(), property.BoardName.toHtmlEscaped()));
    }
    if (m_RefreshType & REFRESH_RECV_PORT)
        SetPlainText(m_pRecvPortLabel, property.Port);
    if (m_RefreshType & REFRESH_IP)
        RefreshIp(property);
}

void QZvStatusBar::RefreshPort(QZvPortCtrlBase* pPortCtrl)
{
    switch (pPortCtrl->PortType)
    {
    case QZvPortCtrlBase::PORT_TYPE_UART:
    {
        // A port whose object is not a UART control still shows its name, with a rate of 0.
        const auto* pUart = qobject_cast<const QZvUartPortCtrl*>(pPortCtrl);
        const uint rate = pUart ? pUart->GetBaudRate() : 0;
        SetRichText(m_pPortLabel,
                    QStringLiteral("<b>%1</b>: %2, %3")
                        .arg(tr("Serial").toHtmlEscaped(), pPortCtrl->GetPortName().toHtmlEscaped())
                        .arg(rate));
        break;
    }
    case QZvPortCtrlBase::PORT_TYPE_REPLAY:
    {
        const auto* pReplay = qobject_cast<const QZvFilePortCtrl*>(pPortCtrl);
        if (pReplay == nullptr)
        {
            SetPlainText(m_pPortLabel, pPortCtrl->GetPortName());
            break;
        }
        // The position is the replay's start offset plus the bytes read since, and both sides are
        // clamped at zero; with an offset of 1024 and 512 bytes read it shows "1.50 KB".
        const qint64 position = pReplay->GetReplayConfig().StartOffset + pReplay->GetReadCount();
        SetPlainText(m_pPortLabel, QStringLiteral("\t: ") + pPortCtrl->GetPortName() + QStringLiteral(" @ ") +
                                       FormatByteCount(static_cast<quint64>(qMax<qint64>(position, 0))) +
                                       QStringLiteral("/ ") +
                                       FormatByteCount(static_cast<quint64>(qMax<qint64>(pReplay->GetFileSize(), 0))));
        break;
    }
    case QZvPortCtrlBase::PORT_TYPE_NTRIP:
    {
        const auto* pNtrip = qobject_cast<const QZvNTripPortCtrl*>(pPortCtrl);
        if (pNtrip == nullptr)
        {
            SetPlainText(m_pPortLabel, pPortCtrl->GetPortName());
            break;
        }
        const NTRIP_CONFIG_T config = pNtrip->GetNtripConfig();
        // The position shown comes from the configuration's own latitude and longitude.
        SetPlainText(m_pPortLabel, NtripPortText(config, config.Latitude, config.Longitude));
        break;
    }
    default:
        SetPlainText(m_pPortLabel, pPortCtrl->GetPortName());
        break;
    }
}

void QZvStatusBar::RefreshIp(const PORT_PROPERTY_T& Property)
{
    // The address comes from the receiver: only a real address becomes a link.
    const QHostAddress address(Property.IP.trimmed());
    // QHostAddress is null for anything that is not a literal IPv4 or IPv6 address, such as a host
    // name, so such text gets the NA form.
    m_bIpLink = Property.bIpFound && !address.isNull();
    if (m_bIpLink)
    {
        // IPv6 addresses are put in brackets inside the URL, as URLs require, but shown without
        // them.
        const QString sHost = address.protocol() == QAbstractSocket::IPv6Protocol
                                  ? QStringLiteral("[%1]").arg(address.toString())
                                  : address.toString();
        SetRichText(m_pIPLabel, QStringLiteral("<b>%1</b>: <a href=\"http://%2\">%3</a>")
                                    .arg(tr("IP").toHtmlEscaped(), sHost.toHtmlEscaped(),
                                         address.toString().toHtmlEscaped()));
        m_pIPLabel->setToolTip(tr("click to explore"));
    }
    else
    {
        SetRichText(m_pIPLabel, QStringLiteral("<b>%1</b>:").arg(tr("IP").toHtmlEscaped()) + tr("NA").toHtmlEscaped());
        m_pIPLabel->setToolTip(tr("Click here to recheck IP first\r\n,else please check ethernet connection\r\n"
                                  "Check if router works"));
    }
    // This is emitted on every IP refresh, so the web server action follows whether a link is
    // shown.
    emit SignalSetActionWebServerVisible(m_bIpLink);
}

// The data view's display mode as the user reads it; the view keeps the
// untranslated name.
QString QZvStatusBar::DisplayModeText(const QString& sMode)
{
    // Only these two names are translated; any other mode or detection result is shown as the view
    // names it.
    if (sMode == QLatin1String("Auto Detection"))
        return tr("Auto Detection");
    if (sMode == QLatin1String("Hex"))
        return tr("Hex");
    return sMode;
}

void QZvStatusBar::RefreshDisplayMode()
{
    const CZvTxtBrowser* pView = m_pPortTab ? m_pPortTab->GetCurTxView() : nullptr;
    if (pView == nullptr)
        return;
    QString sText = DisplayModeText(pView->m_sDisplayMode);
    // The text is black unless the detection result is BIN_2_ASCII, which is drawn in
    // kBinaryColour; the palette is set on every refresh, so the colour goes back to black when
    // the result changes.
    QColor colour(Qt::black);
    if (!pView->m_sAutoResult.isEmpty())
    {
        sText = tr("%1:%2 detected").arg(sText, DisplayModeText(pView->m_sAutoResult));
        if (pView->m_sAutoResult == QLatin1String("BIN_2_ASCII"))
            colour = kBinaryColour;
    }
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::WindowText, colour);
    m_pDisplayModeLabel->setPalette(palette);
    SetPlainText(m_pDisplayModeLabel, sText);
}

void QZvStatusBar::OnUpdateGUIStatus(void* pObjGUI, uint RefreshType)
{
    (void)pObjGUI;
    const CZvTxtBrowser* pView = m_pPortTab ? m_pPortTab->GetCurTxView() : nullptr;
    // Only the pause bit is handled, and only for the port tab's current view, not the pObjGUI
    // passed in.
    if ((RefreshType & REFRESH_PAUSE) == 0 || pView == nullptr)
        return;
    SetPlainText(m_pPauseLabel, pView->m_bPause ? tr("Pause") : tr("Resume"));
}

void QZvStatusBar::OnIpLinkActivated(const QString& sLink)
{
    // m_bIpLink is checked again, so an activation while the label shows no address opens nothing.
    if (m_bIpLink)
        MonitorPrompt()->OpenUrl(QUrl(sLink));
}

bool QZvStatusBar::eventFilter(QObject* pObj, QEvent* pEvent)
{
    // Only presses are filtered; releases, double clicks and all other events pass to the base
    // class.
    if (pEvent->type() != QEvent::MouseButtonPress)
        return QStatusBar::eventFilter(pObj, pEvent);
    const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
    if (pMouse->button() == Qt::LeftButton)
    {
        // Left presses on the labels are not consumed and reach the labels as usual.
        if (pObj != m_pReloadButton)
            return false;
        // Consumed, so that the button's own click does not follow.
        emit SignalRecheckPortProperty();
        return true;
    }
    if (pMouse->button() == Qt::RightButton)
    {
        // The pressed widget is kept for the Copy action; a right press on the reload button
        // records the button too, and copying then finds no label.
        m_pCurLabel = pObj;
        auto* pMenu = new QMenu(this);
        // The menu deletes itself when it closes, and popup returns at once.
        pMenu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* pCopy = pMenu->addAction(tr("Copy"));
        connect(pCopy, &QAction::triggered, this, &QZvStatusBar::OnCopyLabelContent2ClipBoard);
        pMenu->popup(pMouse->globalPos());
        return true;
    }
    return false;
}

void QZvStatusBar::OnCopyLabelContent2ClipBoard()
{
    const auto* pLabel = qobject_cast<const QLabel*>(m_pCurLabel);
    // The class name check accepts a plain QLabel only, not a subclass; a null m_pCurLabel is
    // stopped by the first test.
    if (pLabel == nullptr || qstrcmp(m_pCurLabel->metaObject()->className(), "QLabel") != 0)
    {
        qCDebug(lcShell, "Copy Content None !!!");
        return;
    }
    // What the label shows, not its markup.
    const QString sText = pLabel->textFormat() == Qt::RichText
                              ? QTextDocumentFragment::fromHtml(pLabel->text()).toPlainText()
                              : pLabel->text();
    QApplication::clipboard()->setText(sText);
    qCDebug(lcShell, "Copy Content: %s", qPrintable(sText));
}
