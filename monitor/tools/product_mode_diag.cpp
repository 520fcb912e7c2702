/*
 * Lists the connected boards whose version line says "Golden", gives each an address from the
 * typed segment, and on Start sends each selected idle board its network command and, after a
 * timer, runs the update script for it in a QProcess under a watchdog. Each board in m_Boards
 * moves through BOARD_IDLE, BOARD_CONFIGURING and BOARD_UPDATING and back to idle, or through
 * BOARD_RESET_CHECK after a reset. m_Scripts holds the one process counted for each port, and only
 * that process may end the board's run. Results are kept per port in m_Results so that a refill of
 * the table shows them again. The table's rows follow m_Boards index for index, and every loop
 * over the rows relies on that.
 */
#include "monitor/tools/product_mode_diag.h"
#include "monitor/shell/fit_texts.h"
#include "monitor/shell/shell_log.h"

#include <QCheckBox>
#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "monitor/shell/monitor_prompt.h"
#include "monitor/shell/port_tab.h"
#include "monitor/shell/script_process.h"
#include "monitor/tools/tool_paths.h"

namespace
{
// Untranslated header texts in column order, one per COLUMN_E value, because the array is sized by
// COL_COUNT. They are translated in OnLanguageUpdate under the same "QProductModeDiag" context
// they are marked with.
const char* const kColumnLabels[QProductModeDiag::COL_COUNT] = {
    QT_TRANSLATE_NOOP("QProductModeDiag", "PortName"),
    QT_TRANSLATE_NOOP("QProductModeDiag", "BoardIp"),
    QT_TRANSLATE_NOOP("QProductModeDiag", "Image"),
    QT_TRANSLATE_NOOP("QProductModeDiag", "Result"),
};
// Name of a dynamic property that the watchdog sets on its process before killing it. The finished
// handler reads it to tell a watchdog stop from a crash, since a killed process ends with
// CrashExit.
const char kWatchdogFired[] = "zvWatchdogFired";
// The last numbers a board may take: not the network (0) nor the broadcast (255).
constexpr int kFirstHost = 1;
constexpr int kLastHost = 254;
} // namespace

// Every widget is created with the dialog as its parent, so Qt deletes them with it. The layouts
// placed in pLayout are owned through it in the same way.
QProductModeDiag::QProductModeDiag(QWidget* pParent)
    : QDialog(pParent), m_pIpLabel(new QLabel(this)), m_pIpEdit(new QLineEdit(this)), m_pImageLabel(new QLabel(this)),
      m_pImageEdit(new QLineEdit(this)), m_pOpenImageButton(new QPushButton(this)), m_pTable(new QTableWidget(this)),
      m_pSelectAll(new QCheckBox(this)), m_pStartButton(new QPushButton(this)), m_pCancelButton(new QPushButton(this)),
      m_pRefreshButton(new QPushButton(this))
{
    // Fixed object names let findChild reach each widget by name.
    setObjectName(QStringLiteral("QProductModeDiag"));
    m_pIpEdit->setObjectName(QStringLiteral("IpSegmentEdit"));
    m_pImageEdit->setObjectName(QStringLiteral("ImagePathEdit"));
    m_pOpenImageButton->setObjectName(QStringLiteral("OpenImageButton"));
    m_pTable->setObjectName(QStringLiteral("ProductTable"));
    m_pSelectAll->setObjectName(QStringLiteral("SelectAllCheckBox"));
    m_pStartButton->setObjectName(QStringLiteral("StartButton"));
    m_pCancelButton->setObjectName(QStringLiteral("CancelButton"));
    m_pRefreshButton->setObjectName(QStringLiteral("RefreshListButton"));
    // The placeholder shows the form ParseIpv4 accepts: four dotted numbers, each from 0 to 255.
    m_pIpEdit->setPlaceholderText(QStringLiteral("192.168.1.100"));
    m_pTable->setColumnCount(COL_COUNT);
    // Header clicks are off. Row i must stay the row of m_Boards[i], because select-all, SetResult
    // and Start pair rows with boards by index.
    m_pTable->horizontalHeader()->setSectionsClickable(false);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->verticalHeader()->setVisible(false);

    // The segment edit spans columns 1 and 2. The image row puts its edit in column 1 and the open
    // button in column 2, and column 1 takes the spare width.
    auto* pFields = new QGridLayout;
    pFields->addWidget(m_pIpLabel, 0, 0);
    pFields->addWidget(m_pIpEdit, 0, 1, 1, 2);
    pFields->addWidget(m_pImageLabel, 1, 0);
    pFields->addWidget(m_pImageEdit, 1, 1);
    pFields->addWidget(m_pOpenImageButton, 1, 2);
    pFields->setColumnStretch(1, 1);
    auto* pButtons = new QHBoxLayout;
    pButtons->addWidget(m_pSelectAll);
    pButtons->addStretch(1);
    pButtons->addWidget(m_pRefreshButton);
    pButtons->addWidget(m_pStartButton);
    pButtons->addWidget(m_pCancelButton);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pFields);
    pLayout->addWidget(m_pTable, 1);
    pLayout->addLayout(pButtons);
    resize(840, 400);

    connect(m_pOpenImageButton, &QPushButton::clicked, this, &QProductModeDiag::OnOpenImagePath);
    connect(m_pRefreshButton, &QPushButton::clicked, this, &QProductModeDiag::OnRefreshList);
    connect(m_pSelectAll, &QCheckBox::clicked, this, &QProductModeDiag::OnSelectAllBtnClicked);
    connect(m_pStartButton, &QPushButton::clicked, this, &QProductModeDiag::OnStartProductMode);
    connect(m_pCancelButton, &QPushButton::clicked, this, &QProductModeDiag::OnCancelProductMode);
    // Sets every visible text once here; the same slot runs again on each change of language.
    OnLanguageUpdate();
}

// Each process is first disconnected from the dialog, so killing it cannot reach OnScriptEnded
// while the dialog is being destroyed. Each then gets up to one second to end, and the processes,
// being children, are deleted with the dialog.
QProductModeDiag::~QProductModeDiag()
{
    // A script still running ends with the window.
    for (QProcess* p : m_Scripts)
    {
        p->disconnect(this);
        p->kill();
        p->waitForFinished(1000);
    }
}

// The path is looked up again on each call, and RunUpdateScript checks that the file exists before
// each run.
QString QProductModeDiag::ScriptPath() { return ToolConfigFile(QStringLiteral("Configure/ProductMode/Update.py")); }

void QProductModeDiag::OnLanguageUpdate()
{
    setWindowTitle(tr("Product Mode"));
    m_pIpLabel->setText(tr("IP Segment:"));
    m_pImageLabel->setText(tr("Image Path:"));
    m_pOpenImageButton->setText(tr("Open Image"));
    m_pSelectAll->setText(tr("Select All"));
    m_pStartButton->setText(tr("Start"));
    m_pCancelButton->setText(tr("Cancel"));
    m_pRefreshButton->setText(tr("Refresh list"));
    // Rebuilt from the untranslated texts on every call, so a language change retranslates the
    // headers as well.
    QStringList labels;
    for (const char* p : kColumnLabels)
        labels << tr(p);
    m_pTable->setHorizontalHeaderLabels(labels);
}

void QProductModeDiag::Warn(const QString& sText)
{
    // Every warning of the dialog goes through MonitorPrompt with the dialog as its parent.
    MonitorPrompt()->Message(this, QMessageBox::Warning, tr("warning"), sText);
}

void QProductModeDiag::OnProductModeDiagShow()
{
    // Only a value remembered from an earlier refresh or file choice overwrites a field; an empty
    // member leaves the field's text as it is.
    if (!m_sImagePath.isEmpty())
        m_pImageEdit->setText(m_sImagePath);
    if (!m_sIpSegment.isEmpty())
        m_pIpEdit->setText(m_sIpSegment);
    // Raising and activating also bring forward a dialog that is already open behind other
    // windows.
    show();
    raise();
    activateWindow();
}

void QProductModeDiag::OnOpenImagePath()
{
    // A cancelled choice gives an empty path, and the field and the member keep what they held.
    const QString sPath =
        MonitorPrompt()->OpenFileName(this, tr("Image File"), QString(), tr("image (*.img);;Any files(*.*)"));
    if (sPath.isEmpty())
        return;
    m_pImageEdit->setText(sPath);
    // Kept so the next show restores the field; OnRefreshList reads the field into it again
    // anyway.
    m_sImagePath = sPath;
}

bool QProductModeDiag::ParseIpv4(const QString& sText, int Parts[4])
{
    // Only the ends are trimmed; a blank inside a part fails the digit check.
    const QStringList parts = sText.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i)
    {
        bool bOk = false;
        const QString& s = parts.at(i);
        // The digit check below rejects any character other than a digit, whatever toInt itself
        // accepts.
        Parts[i] = s.toInt(&bOk, 10);
        // Digits only: no sign, blank or other base slips through.
        if (!bOk || s.isEmpty() || s.size() > 3 || Parts[i] < 0 || Parts[i] > 255 ||
            std::any_of(s.cbegin(), s.cend(), [](QChar c) { return !c.isDigit(); }))
            return false;
    }
    return true;
}

QString QProductModeDiag::CheckBoardIp(const QString& sIp, const QString& sSegment)
{
    int seg[4] = {};
    int ip[4] = {};
    if (!ParseIpv4(sSegment, seg))
        return tr("the IP segment %1 is not four numbers from 0 to 255").arg(sSegment);
    if (!ParseIpv4(sIp, ip))
        return tr("%1 is not an address of four numbers from 0 to 255").arg(sIp);
    if (ip[0] != seg[0] || ip[1] != seg[1] || ip[2] != seg[2])
        return tr("%1 is outside the segment %2.%3.%4.x").arg(sIp).arg(seg[0]).arg(seg[1]).arg(seg[2]);
    if (ip[3] < kFirstHost || ip[3] > kLastHost)
        return tr("%1 is not a board's address: its last number must be from %2 to %3")
            .arg(sIp)
            .arg(kFirstHost)
            .arg(kLastHost);
    return QString();
}

QString QProductModeDiag::NextFreeIp() const
{
    int seg[4] = {};
    if (!ParseIpv4(m_sIpSegment, seg))
        return QString();
    for (int i = 1; seg[3] + i <= kLastHost; ++i)
    {
        const QString sIp = QStringLiteral("%1.%2.%3.%4").arg(seg[0]).arg(seg[1]).arg(seg[2]).arg(seg[3] + i);
        bool bTaken = false;
        for (const BOARD_T& b : m_Boards)
            bTaken = bTaken || b.Ip == sIp;
        if (!bTaken)
            return sIp;
    }
    return QString();
}

// The pointer points into m_Boards, whose entries are replaced at every refresh. Callers look the
// board up again in each timer or process callback instead of holding the pointer across a wait.
QProductModeDiag::BOARD_T* QProductModeDiag::Board(uint UniquePortID)
{
    for (BOARD_T& b : m_Boards)
        if (b.UniquePortID == UniquePortID)
            return &b;
    return nullptr;
}

void QProductModeDiag::OnRefreshList()
{
    // Start and the reset path use these stored values, not whatever the fields hold later.
    m_sIpSegment = m_pIpEdit->text().trimmed();
    m_sImagePath = m_pImageEdit->text().trimmed();
    // Only the substring ".img" anywhere in the path is checked, followed by the file's existence.
    if (!m_sImagePath.contains(QLatin1String(".img")))
    {
        Warn(tr("Firmware path error, please reenter!"));
        return;
    }
    if (!QFileInfo(m_sImagePath).isFile())
    {
        Warn(tr("The image file does not exist: %1").arg(m_sImagePath));
        return;
    }
    int seg[4] = {};
    if (!ParseIpv4(m_sIpSegment, seg))
    {
        Warn(tr("The IP segment must be four numbers from 0 to 255, as 192.168.1.100: %1").arg(m_sIpSegment));
        return;
    }
    // Boards whose update still runs keep their state: a new list takes them over.
    QList<BOARD_T> before;
    // m_Boards is emptied so that NextFreeIp counts only the boards added in this pass. The old
    // entries serve only to carry each port's state over; old addresses are not kept, so each
    // board gets its address afresh.
    before.swap(m_Boards);
    QStringList noAddress;
    // With no port tab set, the list ends up empty.
    const int nTabs = m_pPortTab != nullptr ? m_pPortTab->GetTabCount() : 0;
    for (int i = 0; i < nTabs; ++i)
    {
        const uint uid = m_pPortTab->GetPortUniqueID(i);
        // A port ID of 0 means the tab has no port and is skipped.
        if (uid == 0)
            continue;
        // The refresh is requested, and the tab's info is read straight after. Whether that read
        // already sees a refreshed version line depends on how the signal is connected.
        emit SignalRefreshPortProperty(i, uid);
        const PORT_INFO_T info = m_pPortTab->GetPortInfo(uid);
        if (!info.Property.VersionLine.contains(QLatin1String("Golden")))
            continue;
        BOARD_T b;
        b.PortName = info.TabText;
        b.UniquePortID = uid;
        // Drawn before b is appended, so each board takes the address after the ones given earlier
        // in this pass.
        b.Ip = NextFreeIp();
        // A board that still runs its configuration or script keeps its state, so Start and the
        // reset path pass it by.
        for (const BOARD_T& old : before)
            if (old.UniquePortID == uid)
                b.eState = old.eState;
        // A board without an address is still listed with an empty address cell. Start refuses it
        // unless an address is typed into that cell.
        if (b.Ip.isEmpty())
            noAddress << b.PortName;
        m_Boards << b;
    }
    // One warning names every board left without an address; the two-argument arg fills both the
    // segment and the list.
    if (!noAddress.isEmpty())
        Warn(tr("No address from %1 to %2 is left in the segment %3 for: %4")
                 .arg(kFirstHost)
                 .arg(kLastHost)
                 .arg(m_sIpSegment, noAddress.join(QStringLiteral(", "))));
    // A new list is a new batch: Start takes it, whatever ran before.
    m_pStartButton->setEnabled(true);
    // Rebuilt rows start unchecked, so the selection of the earlier list is not carried over.
    Fill();
}

// Every row gets a new checkbox named after its port, the board's address, the same image path,
// and the port's last result from m_Results. The address and image cells stay editable, and Start
// reads them back; the result cell is read-only.
void QProductModeDiag::Fill()
{
    m_pTable->setRowCount(m_Boards.size());
    for (int i = 0; i < m_Boards.size(); ++i)
    {
        const BOARD_T& b = m_Boards.at(i);
        auto* pBox = new QCheckBox(b.PortName);
        // The table owns the widget and deletes the box that was in the cell before.
        m_pTable->setCellWidget(i, COL_PORT, pBox);
        m_pTable->setItem(i, COL_IP, new QTableWidgetItem(b.Ip));
        m_pTable->setItem(i, COL_IMAGE, new QTableWidgetItem(m_sImagePath));
        auto* pResult = new QTableWidgetItem(m_Results.value(b.UniquePortID));
        pResult->setFlags(pResult->flags() & ~Qt::ItemIsEditable);
        m_pTable->setItem(i, COL_RESULT, pResult);
    }
    FitTableColumns(m_pTable);
    m_pTable->resizeRowsToContents();
}

void QProductModeDiag::OnSelectAllBtnClicked()
{
    // Bounded by both sizes, so a table not yet refilled is never read past m_Boards.
    for (int i = 0; i < m_Boards.size() && i < m_pTable->rowCount(); ++i)
    {
        if (auto* pBox = qobject_cast<QCheckBox*>(m_pTable->cellWidget(i, COL_PORT)))
            pBox->setChecked(m_pSelectAll->isChecked());
        // Start recomputes every bSelected from the boxes anyway, so a box toggled by hand needs
        // no slot of its own.
        m_Boards[i].bSelected = m_pSelectAll->isChecked();
    }
}

// Stored by port even when no row shows it, so a board that comes back after a refresh shows its
// last result.
void QProductModeDiag::SetResult(uint UniquePortID, const QString& sText)
{
    m_Results[UniquePortID] = sText;
    for (int i = 0; i < m_Boards.size() && i < m_pTable->rowCount(); ++i)
        if (m_Boards.at(i).UniquePortID == UniquePortID && m_pTable->item(i, COL_RESULT) != nullptr)
            m_pTable->item(i, COL_RESULT)->setText(sText);
    qCDebug(lcWindows, "Product mode port %u: %s", UniquePortID, qPrintable(sText));
}

// Turns the reset path on and keeps Start off until the next refresh. The first pass copies each
// row's check and its address, image and result cells, so an address typed into a row is the one
// used. The second pass gives addresses only to selected, idle boards.
void QProductModeDiag::OnStartProductMode()
{
    m_bActive = true;
    m_pStartButton->setEnabled(false);
    for (int i = 0; i < m_Boards.size() && i < m_pTable->rowCount(); ++i)
    {
        BOARD_T& b = m_Boards[i];
        const auto* pBox = qobject_cast<QCheckBox*>(m_pTable->cellWidget(i, COL_PORT));
        b.bSelected = pBox != nullptr && pBox->isChecked();
        b.RowData.clear();
        // RowData index k holds column COL_IP + k, so index 0 is the row's address.
        for (int c = COL_IP; c < COL_COUNT; ++c)
            b.RowData << (m_pTable->item(i, c) != nullptr ? m_pTable->item(i, c)->text().trimmed() : QString());
    }
    QStringList refused;
    QStringList given;
    for (BOARD_T& b : m_Boards)
    {
        if (!b.bSelected || b.eState != BOARD_IDLE)
            continue;
        const QString sIp = b.RowData.value(0);
        QString sWhy = CheckBoardIp(sIp, m_sIpSegment);
        // The duplicate check sees only the addresses given in this press, and runs only once the
        // address itself is valid, so each board gets one reason.
        if (sWhy.isEmpty() && given.contains(sIp))
            sWhy = tr("%1 is given to another board").arg(sIp);
        if (!sWhy.isEmpty())
        {
            refused << b.PortName + QStringLiteral(": ") + sWhy;
            // A refused board stays idle, and its reason shows in its row.
            SetResult(b.UniquePortID, tr("Refused: %1").arg(sWhy));
            continue;
        }
        given << sIp;
        // The row's address becomes the board's own, so the reset path configures it with that
        // address again.
        b.Ip = sIp;
        SendStaticIpCommand(sIp, b.UniquePortID);
    }
    if (!refused.isEmpty())
        Warn(tr("These boards were not configured:") + QLatin1Char('\n') + refused.join(QLatin1Char('\n')));
}

void QProductModeDiag::SendStaticIpCommand(const QString& ip, uint UniquePortID)
{
    int a[4] = {};
    BOARD_T* pBoard = Board(UniquePortID);
    // An unlisted port or a bad address sends nothing and leaves the board's state as it was.
    if (pBoard == nullptr || !ParseIpv4(ip, a))
        return;
    const QString sGateway = QStringLiteral("%1.%2.%3.1").arg(a[0]).arg(a[1]).arg(a[2]);
    emit SignalSetStaticIp(UniquePortID, QStringLiteral("netconfig static %1 255.255.255.0 %2\r\n")
                                             .arg(ip, sGateway)
                                             .toUtf8());
    pBoard->eState = BOARD_CONFIGURING;
    SetResult(UniquePortID, tr("Configuring %1").arg(ip));
    // The board takes its new address before the script reaches for it.
    const QString sImage = m_sImagePath;
    // The timer has the dialog as its context, so the call is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(m_Delays.ConfigWaitMs, this,
                       [this, ip, sImage, UniquePortID] { RunUpdateScript(ip, sImage, UniquePortID); });
}

// A board dropped by a refresh during the wait is not updated. The state falls back to idle first,
// so a missing script or image leaves the board idle, where the reset path may try it again.
void QProductModeDiag::RunUpdateScript(const QString& ip, const QString& image, uint UniquePortID)
{
    BOARD_T* pBoard = Board(UniquePortID);
    if (pBoard == nullptr)
        return;
    pBoard->eState = BOARD_IDLE;
    const QString sScript = ScriptPath();
    if (!QFileInfo(sScript).isFile())
    {
        SetResult(UniquePortID, tr("Update script not found: %1").arg(sScript));
        return;
    }
    if (!QFileInfo(image).isFile())
    {
        SetResult(UniquePortID, tr("The image file does not exist: %1").arg(image));
        return;
    }
    auto* pProcess = new QProcess(this);
    pProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    // A newer process for the port replaces the older one here, and OnScriptEnded then ignores the
    // older one's end.
    m_Scripts.insert(UniquePortID, pProcess);
    pBoard->eState = BOARD_UPDATING;
    // The watchdog flag is tested first, because its kill also ends as a crash. Next a normal exit
    // with code 0 counts as updated, another normal exit reports its code, and anything else
    // reports a crash. The watchdog time is rounded up to whole seconds, so 60000 ms gives 60 s
    // and 1500 ms gives 2 s.
    connect(pProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this, UniquePortID, pProcess](int nExitCode, QProcess::ExitStatus eStatus)
            {
                const int nWatchdogS = (m_Delays.WatchdogMs + 999) / 1000;
                OnScriptEnded(UniquePortID, pProcess,
                              pProcess->property(kWatchdogFired).toBool()
                                  ? tr("Stopped by the watchdog after %1 s").arg(nWatchdogS)
                              : eStatus == QProcess::NormalExit && nExitCode == 0
                                  ? tr("Updated")
                              : eStatus == QProcess::NormalExit ? tr("Script failed, exit code %1").arg(nExitCode)
                                                                : tr("Script crashed"));
            });
    // Only a failure to start ends the run here; the ends of other errors are left to the finished
    // handler.
    connect(pProcess, &QProcess::errorOccurred, this,
            [this, UniquePortID, pProcess](QProcess::ProcessError eError)
            {
                // No "finished" follows a program that never started.
                if (eError == QProcess::FailedToStart)
                    OnScriptEnded(UniquePortID, pProcess,
                                  tr("The script could not start: %1").arg(pProcess->errorString()));
            });
    // As a child of the process, the watchdog is deleted with it, and with the process as its
    // context its timeout cannot outlive it.
    auto* pWatchdog = new QTimer(pProcess);
    pWatchdog->setSingleShot(true);
    connect(pWatchdog, &QTimer::timeout, pProcess,
            [pProcess]
            {
                pProcess->setProperty(kWatchdogFired, true);
                pProcess->kill();
            });
    // Armed before start, so the time also covers the program's start-up.
    pWatchdog->start(m_Delays.WatchdogMs);
    SetResult(UniquePortID, tr("Updating %1").arg(ip));
    // The program and its arguments go as a list, script then address then image, with no shell
    // between.
    pProcess->start(QScriptProcess::Interpreter(), {sScript, ip, image});
}

// Acts only for the process registered for the port, so a replaced process, or a second end signal
// of the same one, changes nothing. The process is disconnected so that nothing more arrives from
// it, and deleteLater is used because this runs inside one of its own signals. The result is
// stored even when the board is no longer listed.
void QProductModeDiag::OnScriptEnded(uint UniquePortID, QProcess* pProcess, const QString& sResult)
{
    if (m_Scripts.value(UniquePortID) != pProcess)
        return;
    m_Scripts.remove(UniquePortID);
    pProcess->disconnect(this);
    pProcess->deleteLater();
    if (BOARD_T* pBoard = Board(UniquePortID))
        pBoard->eState = BOARD_IDLE;
    SetResult(UniquePortID, sResult);
    // Only logs how many scripts still run.
    OnProcessFinish(true);
}

void QProductModeDiag::OnProcessFinish(bool ProcessFinished)
{
    qCDebug(lcWindows, "Product mode: an update script ended (%d), %d still running", ProcessFinished ? 1 : 0,
           static_cast<int>(m_Scripts.size()));
}

void QProductModeDiag::OnCancelProductMode()
{
    // Later resets are ignored; scripts that run go on to their end. Start
    // stays off: the list it ran is not started twice.
    m_bActive = false;
}

// Reacts only while active, for a listed idle board whose port has a tab. A reset of a board in
// any other state, including a second reset during the wait, is ignored. Any listed board counts,
// selected or not.
void QProductModeDiag::OnProductBoardReset(uint UniquePortID)
{
    BOARD_T* pBoard = Board(UniquePortID);
    // A board in the middle of its own configuration or update resets as part of it.
    if (!m_bActive || pBoard == nullptr || pBoard->eState != BOARD_IDLE || m_pPortTab == nullptr)
        return;
    const int index = m_pPortTab->GetTabIndexByPortID(UniquePortID);
    if (index < 0)
        return;
    // "version" goes out on the same raw channel as the network command, and the port's properties
    // are asked for again.
    emit SignalSetStaticIp(UniquePortID, QByteArrayLiteral("version\r\n"));
    emit SignalRefreshPortProperty(index, UniquePortID);
    pBoard->eState = BOARD_RESET_CHECK;
    QTimer::singleShot(m_Delays.ResetWaitMs, this,
                       [this, UniquePortID]
                       {
                           // A refresh during the wait replaces the entry but carries
                           // BOARD_RESET_CHECK over, so the check still goes on.
                           BOARD_T* pAfter = Board(UniquePortID);
                           if (pAfter == nullptr || pAfter->eState != BOARD_RESET_CHECK)
                               return;
                           // The board is idle again even when it is not configured, as after a
                           // Cancel during the wait.
                           pAfter->eState = BOARD_IDLE;
                           const PORT_INFO_T info =
                               m_pPortTab != nullptr ? m_pPortTab->GetPortInfo(UniquePortID) : PORT_INFO_T();
                           // The board is configured again only while still active, when its
                           // version line still says "Golden" and its stored address still fits
                           // the segment.
                           if (m_bActive && info.Property.VersionLine.contains(QLatin1String("Golden")) &&
                               CheckBoardIp(pAfter->Ip, m_sIpSegment).isEmpty())
                               SendStaticIpCommand(pAfter->Ip, UniquePortID);
                       });
}
