/*
 * Runs the connection dialog with two pages: a table of the system's serial ports and a list of
 * receivers found over mDNS. OnGetPortList enumerates and probes the ports, keeps each probe's
 * open failure per row in m_PortFailures and builds the row widgets. ShowPortStates turns those
 * failures into tooltips and a summary text. OnBtnClickedConnect emits SignalConnect for each
 * checked row that its tab does not reconnect. On the web page, the ServiceModel is created on
 * first refresh. done() pauses the mDNS server and model, and ResumeDiscovery restarts them.
 */
#include "monitor/connect/port_list_connect_diag.h"
#include "monitor/shell/fit_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QUrl>

#include "monitor/ports/mdns/mdns_server.h"
#include "monitor/ports/serial_device.h"
#include "monitor/ports/serial_port_list.h"
#include "monitor/ports/mdns/service_model.h"
#include "monitor/ports/uart_port_ctrl.h"
#include "monitor/connect/mdns_hostname_delegate.h"
#include "monitor/shell/monitor_prompt.h"
#include "monitor/ports/serial_fault_text.h"
#include "monitor/shell/shell_log.h"
#include "monitor/connect/port_tab_calls.h"
#include "ui_PortListConnectDiag.h"

namespace
{
// Offered after "Auto", which takes combo index 0, so these rates sit at indices 1 to 10.
const char* const BAUD_RATES[] = {"4800",  "9600",   "14400",  "19200",  "38400",
                                  "57600", "115200", "230400", "460800", "921600"};
// Widths for the web view's first seven columns, applied in order after each refresh.
const int WEB_COLUMN_WIDTHS[] = {6, 240, 120, 100, 100, 120, 80};
} // namespace

QPortListConnectDiag::QPortListConnectDiag(QWidget* pParent)
    : QDialog(pParent), m_pServer(new QMdnsEngine::Server(this)), m_pDelegate(new QmDNSHostnameDelegate(this)),
      m_pUi(std::make_unique<Ui::PortListConnectDiag>())
{
    m_pUi->setupUi(this);
    // The automatic-rate box starts hidden, though its clicked handler is still connected.
    m_pUi->pUartBaudrateAuto->hide();
    m_pUi->pSelectAllCheckBox->setChecked(m_bSelectAll);
    m_pUi->m_PortTabWidget->setCurrentIndex(PAGE_PORT_LIST);
    QTableWidget* pTable = m_pUi->m_pPortTableWidget;
    // Six columns, matching the six header texts and the COLUMN_* indices used below.
    pTable->setColumnCount(6);
    pTable->horizontalHeader()->setSectionsClickable(false);
    pTable->horizontalHeader()->setHighlightSections(false);
    pTable->verticalHeader()->hide();
    SetPortTableHeaders();
    // Only the host name column uses the delegate. Its SignalOpenWeb leads to OnBtnClickedOpenWeb.
    m_pUi->m_pWebTableView->setItemDelegateForColumn(ServiceModel::COLUMN_HOST_NAME, m_pDelegate);

    connect(m_pDelegate, &QmDNSHostnameDelegate::SignalOpenWeb, this, &QPortListConnectDiag::OnBtnClickedOpenWeb);
    connect(m_pUi->ConnectButtion, &QPushButton::clicked, this, &QPortListConnectDiag::OnBtnClickedConnect);
    // One handler that looks at the page: refreshing the serial ports sends
    // nothing to the network, and the web list is refreshed once.
    connect(m_pUi->RefreshButton, &QPushButton::clicked, this, &QPortListConnectDiag::OnRefreshBtnClicked);
    connect(m_pUi->CancelButtion, &QPushButton::clicked, this, &QDialog::close);
    connect(m_pUi->pSelectAllCheckBox, &QCheckBox::clicked, this, &QPortListConnectDiag::OnSelectAllItem);
    connect(m_pUi->pUartBaudrateAuto, &QCheckBox::clicked, this, &QPortListConnectDiag::OnSetBaudrateAutoMode);
    connect(m_pUi->m_PortTabWidget, &QTabWidget::currentChanged, this, &QPortListConnectDiag::OnShowWebIFTab);
}

// The destructor body runs before QDialog deletes its children, so the model is gone before the
// server, which has this dialog as parent.
QPortListConnectDiag::~QPortListConnectDiag()
{
    // The model's browser and resolvers use the server: they go first.
    delete m_pServiceModel;
}

void QPortListConnectDiag::SetPortTableHeaders()
{
    QTableWidget* pTable = m_pUi->m_pPortTableWidget;
    pTable->setHorizontalHeaderLabels(
        {tr("Port Name"), tr("Baud Rate"), tr("Window Name"), tr("Log"), tr("Occupied"), tr("Connected")});
    // Each column at least as wide as its header in the language in use.
    FitTableColumns(pTable);
}

void QPortListConnectDiag::ShowDiag()
{
    // Changing window flags hides a shown window, so show() at the end is needed even when the
    // dialog is already open.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    OnGetPortList();
    // The web list is live again as soon as it is in sight.
    if (m_pUi->m_PortTabWidget->currentIndex() == PAGE_WEB_LIST)
        OnShowWebIFTab(PAGE_WEB_LIST);
    show();
}

void QPortListConnectDiag::OnGetPortList()
{
    m_pUi->ConnectButtion->setFocus();
    QStringList ports;
    QString sError;
    EnumSerialPorts(ports, sError);

    QTableWidget* pTable = m_pUi->m_pPortTableWidget;
    pTable->clearContents();
    pTable->setRowCount(ports.size());
    // One failure record per row, reset before probing. ShowPortStates reads it by row index, so
    // it must stay aligned with the table rows.
    m_PortFailures.assign(static_cast<size_t>(ports.size()), UART_OPEN_FAILURE_T());
    const QIcon icon(PortTabIcon(QZvPortCtrlBase::PORT_TYPE_UART));
    for (int row = 0; row < ports.size(); ++row)
    {
        const QString& sName = ports[row];
        auto* pCheck = new QCheckBox(sName);
        pCheck->setIcon(icon);
        pTable->setCellWidget(row, COLUMN_PORT_NAME, pCheck);
        auto* pBaud = new QComboBox;
        pBaud->addItem(tr("Auto"));
        for (const char* pRate : BAUD_RATES)
            pBaud->addItem(QString::fromLatin1(pRate));
        // The default rate unless a connected UART tab's rate is found below.
        pBaud->setCurrentText(QStringLiteral("115200"));
        pTable->setCellWidget(row, COLUMN_BAUD_RATE, pBaud);

        // Every port is tried, a port with a tab too: one whose device is
        // closed (disconnected, or it failed) is free and connects its tab
        // again. Probing leaves a free port's line settings as they were.
        QZvPortCtrlBase* pCtrl = nullptr;
        // True when a port tab uses this port name; pCtrl then points to that tab's controller and
        // is checked for null before use.
        const bool bConnected = PortTabHasPortName(m_pPortTab, sName, &pCtrl);
        CUartProcess probe;
        // The port name goes to the prober in the local file-name encoding.
        probe.ProbePort(QFile::encodeName(sName).constData());
        m_PortFailures[static_cast<size_t>(row)] = probe.GetOpenFailure();
        // Any fault other than UART_OPEN_OK counts as occupied, including a permission failure.
        const bool bOccupied = probe.GetOpenFailure().Fault != UART_OPEN_OK;
        bool bLogging = false;
        if (bConnected && pCtrl)
        {
            bLogging = pCtrl->IsLogging();
            if (pCtrl->PortType == QZvPortCtrlBase::PORT_TYPE_UART)
            {
                // A UART tab's configured rate is preselected when it is in the list. A rate that
                // is not listed, such as 0, leaves 115200.
                const int nIndex =
                    pBaud->findText(QString::number(static_cast<QZvUartPortCtrl*>(pCtrl)->GetPortConfig().BaudRate));
                if (nIndex >= 0)
                    pBaud->setCurrentIndex(nIndex);
            }
        }
        // Disabled rows are skipped by select-all and by the automatic-rate handler, so they stay
        // unchecked and are never connected.
        if (bOccupied)
        {
            pCheck->setEnabled(false);
            pBaud->setEnabled(false);
        }
        auto* pName = new QTableWidgetItem(sName);
        pName->setTextAlignment(Qt::AlignCenter);
        pName->setFlags(pName->flags() & ~Qt::ItemIsEditable);
        pTable->setItem(row, COLUMN_WINDOW_NAME, pName);
        // Same order as COLUMN_LOG to COLUMN_CONNECTED. The flag is kept in UserRole so that
        // OnLanguageUpdate and ShowPortStates can read it back.
        const bool flags[] = {bLogging, bOccupied, bConnected};
        for (int c = COLUMN_LOG; c <= COLUMN_CONNECTED; ++c)
        {
            const bool bYes = flags[c - COLUMN_LOG];
            auto* pItem = new QTableWidgetItem(bYes ? tr("Yes") : tr("No"));
            pItem->setData(Qt::UserRole, bYes);
            pItem->setTextAlignment(Qt::AlignCenter);
            pItem->setFlags(pItem->flags() & ~Qt::ItemIsEditable);
            pTable->setItem(row, c, pItem);
        }
    }
    ShowPortStates();
    FitTableColumns(pTable);
    pTable->resizeRowsToContents();
    // Applies the select-all box to the rows that were just built.
    OnSelectAllItem();
}

void QPortListConnectDiag::ShowPortStates()
{
    QTableWidget* pTable = m_pUi->m_pPortTableWidget;
    QStringList reasons;
    // Bounded by both the row count and the failure list, in case they differ.
    for (int row = 0; row < pTable->rowCount() && row < static_cast<int>(m_PortFailures.size()); ++row)
    {
        const UART_OPEN_FAILURE_T& failure = m_PortFailures[static_cast<size_t>(row)];
        QTableWidgetItem* pOccupied = pTable->item(row, COLUMN_OCCUPIED);
        QTableWidgetItem* pConnected = pTable->item(row, COLUMN_CONNECTED);
        if (!pOccupied || !pConnected)
            continue;
        // A user who may not open the port is told so, not that it is in use.
        if (failure.Fault == UART_OPEN_PERMISSION)
            pOccupied->setText(tr("No access"));
        // A port of a tab that holds it open is in use here: its row says so.
        const bool bOurs = pConnected->data(Qt::UserRole).toBool() && failure.Fault == UART_OPEN_EXCLUSIVE;
        const QString sWhy = bOurs ? QString() : SerialOpenFailureText(failure);
        for (int c = COLUMN_WINDOW_NAME; c <= COLUMN_CONNECTED; ++c)
            if (QTableWidgetItem* pItem = pTable->item(row, c))
                pItem->setToolTip(sWhy);
        if (!sWhy.isEmpty())
            reasons << QStringLiteral("%1: %2").arg(pTable->item(row, COLUMN_WINDOW_NAME)->text(), sWhy);
    }
    // One "name: reason" line per port with a reason; the text is hidden when there are none.
    m_pUi->PortStateText->setText(reasons.join(QLatin1Char('\n')));
    m_pUi->PortStateText->setVisible(!reasons.isEmpty());
}

void QPortListConnectDiag::OnSelectAllItem()
{
    m_bSelectAll = m_pUi->pSelectAllCheckBox->isChecked();
    QTableWidget* pTable = m_pUi->m_pPortTableWidget;
    for (int row = 0; row < pTable->rowCount(); ++row)
    {
        auto* pCheck = qobject_cast<QCheckBox*>(pTable->cellWidget(row, COLUMN_PORT_NAME));
        if (pCheck && pCheck->isEnabled())
            pCheck->setChecked(m_bSelectAll);
    }
}

// Sets every enabled row's rate to index 0, "Auto".
void QPortListConnectDiag::OnSetBaudrateAutoMode()
{
    // Every serial port of this system is a candidate; Linux names carry no
    // common "COM" prefix to pick them by.
    QTableWidget* pTable = m_pUi->m_pPortTableWidget;
    for (int row = 0; row < pTable->rowCount(); ++row)
    {
        auto* pBaud = qobject_cast<QComboBox*>(pTable->cellWidget(row, COLUMN_BAUD_RATE));
        if (pBaud && pBaud->isEnabled())
            pBaud->setCurrentIndex(0);
    }
}

void QPortListConnectDiag::OnBtnClickedConnect()
{
    QTableWidget* pTable = m_pUi->m_pPortTableWidget;
    for (int row = 0; row < pTable->rowCount(); ++row)
    {
        auto* pCheck = qobject_cast<QCheckBox*>(pTable->cellWidget(row, COLUMN_PORT_NAME));
        auto* pBaud = qobject_cast<QComboBox*>(pTable->cellWidget(row, COLUMN_BAUD_RATE));
        if (!pCheck || !pBaud || !pCheck->isChecked())
            continue;
        // When a tab already has this port, it is reconnected and no new connection is emitted.
        if (PortTabReconnectByName(m_pPortTab, pCheck->text()))
            continue; // the open port is reconnected instead
        UART_CONFIG_T config;
        config.PortName = pCheck->text();
        // "Auto" reads as 0: the serial port controller then finds the rate.
        config.BaudRate = pBaud->currentIndex() == 0 ? 0 : pBaud->currentText().toUInt();
        // Fixed 8 data bits; parity and stop bit fields are set to 0.
        config.ByteSize = 8;
        config.Parity = 0;
        config.StopBits = 0;
        qCDebug(lcShell, "PortListDiag:Add %d", row);
        // The signal carries the address of a local that ends with this iteration, so a receiver
        // can use it only during the emission.
        emit SignalConnect(QZvPortCtrlBase::PORT_TYPE_UART, &config);
    }
    close();
}

void QPortListConnectDiag::OnBtnClickedRefresh()
{
    QTableView* pView = m_pUi->m_pWebTableView;
    if (m_pServiceModel)
    {
        // An existing model is refreshed, and the server is switched off and on again.
        m_pServiceModel->Refresh();
        // Binds and joins again at once.
        m_pServer->SetEnable(false);
        m_pServer->SetEnable(true);
    }
    else
    {
        // Created once with this dialog as parent; later refreshes reuse it.
        m_pServiceModel = new ServiceModel(m_pServer, MDNS_RECEIVER_SERVICE_TYPE, this);
        pView->setModel(m_pServiceModel);
        // Addresses arrive after their rows.
        connect(m_pServiceModel, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& TopLeft, const QModelIndex& BottomRight)
                {
                    // Only changes that span the address column refit it.
                    if (TopLeft.column() <= ServiceModel::COLUMN_IP && BottomRight.column() >= ServiceModel::COLUMN_IP)
                        FitAddressColumn();
                });
    }
    pView->horizontalHeader()->setVisible(true);
    pView->horizontalHeader()->setSectionsClickable(true);
    pView->resizeRowsToContents();
    pView->resizeColumnsToContents();
    // The fixed widths override the contents-based ones just computed, except for the address
    // column refit below.
    for (int c = 0; c < int(sizeof WEB_COLUMN_WIDTHS / sizeof WEB_COLUMN_WIDTHS[0]); ++c)
        pView->setColumnWidth(c, WEB_COLUMN_WIDTHS[c]);
    FitAddressColumn();
}

void QPortListConnectDiag::FitAddressColumn()
{
    // An address is shown whole: an IPv6 address is wider than the column.
    QTableView* pView = m_pUi->m_pWebTableView;
    const int nWidth = pView->columnWidth(ServiceModel::COLUMN_IP);
    pView->resizeColumnToContents(ServiceModel::COLUMN_IP);
    // The column only grows. For example, a preset of 120 with contents needing 260 becomes 260,
    // while contents needing 90 go back to 120.
    if (pView->columnWidth(ServiceModel::COLUMN_IP) < nWidth)
        pView->setColumnWidth(ServiceModel::COLUMN_IP, nWidth);
}

void QPortListConnectDiag::ResumeDiscovery()
{
    m_pServer->SetEnable(true);
    m_pServer->FlipStop(false);
    if (m_pServiceModel)
        m_pServiceModel->FlipStop(false);
}

void QPortListConnectDiag::OnRefreshBtnClicked()
{
    // The port page re-probes the serial ports and leaves mDNS untouched.
    if (m_pUi->m_PortTabWidget->currentIndex() == PAGE_PORT_LIST)
    {
        OnGetPortList();
        return;
    }
    ResumeDiscovery();
    OnBtnClickedRefresh();
}

void QPortListConnectDiag::OnShowWebIFTab(int Index)
{
    if (Index == PAGE_WEB_LIST)
    {
        // Showing the list again resumes what closing the window paused.
        ResumeDiscovery();
        m_pUi->ConnectButtion->hide();
        OnBtnClickedRefresh();
    }
    else if (Index == PAGE_PORT_LIST)
    {
        m_pUi->ConnectButtion->show();
    }
}

void QPortListConnectDiag::OnBtnClickedOpenWeb(int Index)
{
    // No model exists before the web page has been refreshed once.
    if (!m_pServiceModel)
        return;
    // Index is the row in the service model; an empty address opens nothing and keeps the dialog
    // open.
    const QString sAddress = m_pServiceModel->data(m_pServiceModel->index(Index, ServiceModel::COLUMN_IP)).toString();
    if (sAddress.isEmpty())
        return;
    // The host is set apart so that an IPv6 address gets its brackets.
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(sAddress);
    MonitorPrompt()->OpenUrl(url);
    close();
}

void QPortListConnectDiag::done(int r)
{
    // Runs for accept, reject and close alike. Discovery is paused only when the server is
    // enabled; showing the web page resumes it.
    if (m_pServer->IsEnabled())
    {
        m_pServer->FlipStop(true);
        if (m_pServiceModel)
            m_pServiceModel->FlipStop(true);
    }
    QDialog::done(r);
}

void QPortListConnectDiag::OnLanguageUpdate()
{
    m_pUi->retranslateUi(this);
    SetPortTableHeaders();
    QTableWidget* pTable = m_pUi->m_pPortTableWidget;
    // Rebuilt rows keep their state. Only the "Auto" item and the Yes/No texts are translated
    // again, from the stored flags.
    for (int row = 0; row < pTable->rowCount(); ++row)
    {
        if (auto* pBaud = qobject_cast<QComboBox*>(pTable->cellWidget(row, COLUMN_BAUD_RATE)))
            pBaud->setItemText(0, tr("Auto"));
        for (int c = COLUMN_LOG; c <= COLUMN_CONNECTED; ++c)
        {
            QTableWidgetItem* pItem = pTable->item(row, c);
            if (!pItem)
                continue;
            const bool bYes = pItem->data(Qt::UserRole).toBool();
            pItem->setText(bYes ? tr("Yes") : tr("No"));
        }
    }
    // Rebuilt so tooltips and the summary text use the new language.
    ShowPortStates();
}
