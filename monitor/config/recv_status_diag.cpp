/*
 * Builds the receiver status window in code and fills its twelve value labels from the current
 * port tab's position record and port info. The constructor creates the value labels in a fixed
 * order: five position rows, four status values, two board values, then UTC. OnUpdateRecvStatus
 * writes its values array in that same order, so the two must change together. Showing the window
 * starts a GGA check. RequestGga asks the current port for its log list. OnStatusReply, connected
 * on first use, then sends a once-a-second GGA command unless the list already has GGA at least
 * that often.
 */
#include "monitor/config/recv_status_diag.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

#include "monitor/config/deg_format.h"
#include "monitor/parsing/receiver_config.h"
#include "monitor/parsing/status_msg_parser.h"
#include "monitor/shell/port_tab.h"
#include "monitor/shell/view_payload.h"

namespace
{
// The position record's latitude and longitude are multiplied by 180/kPi, so they are taken as
// radians.
constexpr double kPi = 3.141592653589793;
// Number of value labels the constructor creates (5 + 4 + 2 + 1), and the number
// OnUpdateRecvStatus fills. A refresh changes nothing if fewer labels exist.
constexpr int kValueCount = 12;

// Creates a label owned by pParent with the given font. A null pStyle leaves the style sheet
// untouched; any other text becomes the label's style sheet.
QLabel* NewLabel(QWidget* pParent, const QFont& Font, const char* pStyle)
{
    auto* pLabel = new QLabel(pParent);
    pLabel->setFont(Font);
    if (pStyle != nullptr)
        pLabel->setStyleSheet(QLatin1String(pStyle));
    return pLabel;
}

// Three decimals, then a space and the unit: 12.3456 with "[m]" gives "12.346 [m]". It is also
// used for speed with "[m/s]".
QString Metres(double dValue, const QString& sUnit) { return QString::number(dValue, 'f', 3) + QLatin1Char(' ') + sUnit; }
} // namespace

// Sets only the object name (when the dialog has none), the initial 301 x 340 size, the icon and
// the title. Every label comes from the QZvRecvStatusDiag constructor.
void Ui_QZvRecvStatusDialog::setupUi(QDialog* pDialog)
{
    if (pDialog->objectName().isEmpty())
        pDialog->setObjectName(QStringLiteral("QZvRecvStatusDialog"));
    pDialog->resize(301, 340);
    pDialog->setWindowIcon(QIcon(QStringLiteral(":/QZorvikMonitor/Icon/Status.png")));
    retranslateUi(pDialog);
}

void Ui_QZvRecvStatusDialog::retranslateUi(QDialog* pDialog)
{
    pDialog->setWindowTitle(QCoreApplication::translate("QZvRecvStatusDialog", "Receiver Status"));
}

QZvRecvStatusDiag::QZvRecvStatusDiag(QWidget* pParent) : QDialog(pParent)
{
    m_Ui.setupUi(this);

    const QFont positionFont(QStringLiteral("PMingLiU-ExtB"), 11, 61);
    const QFont smallFont(QStringLiteral("Arial"), 8, 30);
    const char* const pGray = "color:gray;";
    // The outer grid holds a single vertical stack. The three groups, the UTC row and a trailing
    // stretch go into the stack in that order.
    auto* pGrid = new QGridLayout(this);
    auto* pStack = new QVBoxLayout;
    pGrid->addLayout(pStack, 0, 0);
    // At least 230 x 280, and wide enough for every value shown: a value is never cut.
    pGrid->setSizeConstraint(QLayout::SetMinimumSize);
    // The margins are subtracted so that the whole dialog, margins included, comes to at least 230
    // x 280.
    const QMargins margins = pGrid->contentsMargins();
    pGrid->setColumnMinimumWidth(0, 230 - margins.left() - margins.right());
    pGrid->setRowMinimumHeight(0, 280 - margins.top() - margins.bottom());

    // Group 1: five rows of title and value, the values right-aligned.
    QList<QLabel*> positionTitles, statusTitles, boardTitles;
    auto* pPosition = new QGroupBox(this);
    auto* pPositionRows = new QGridLayout(pPosition);
    for (int r = 0; r < 5; ++r)
    {
        QLabel* pTitle = NewLabel(pPosition, positionFont, nullptr);
        QLabel* pValue = NewLabel(pPosition, positionFont, nullptr);
        pValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pPositionRows->addWidget(pTitle, r, 0);
        pPositionRows->addWidget(pValue, r, 1);
        positionTitles << pTitle;
        // Value indices 0 to 4: solution, longitude, latitude, height, orthometric height.
        m_ValueLabels << pValue;
    }
    pPositionRows->setColumnStretch(1, 1);
    // Group 2: two rows of two title and value pairs.
    auto* pStatus = new QGroupBox(this);
    auto* pStatusRows = new QGridLayout(pStatus);
    for (int i = 0; i < 4; ++i)
    {
        QLabel* pTitle = NewLabel(pStatus, smallFont, pGray);
        QLabel* pValue = NewLabel(pStatus, smallFont, pGray);
        // Cell i goes to row i/2, with the title in column (i%2)*2 and the value one column to its
        // right. For example, i = 3 gives row 1, title column 2, value column 3. These values take
        // indices 5 to 8.
        pStatusRows->addWidget(pTitle, i / 2, i % 2 * 2);
        pStatusRows->addWidget(pValue, i / 2, i % 2 * 2 + 1);
        statusTitles << pTitle;
        m_ValueLabels << pValue;
    }
    pStatusRows->setColumnStretch(1, 1);
    pStatusRows->setColumnStretch(3, 1);
    // Group 3: board type and firmware version.
    auto* pBoard = new QGroupBox(this);
    auto* pBoardRows = new QGridLayout(pBoard);
    for (int r = 0; r < 2; ++r)
    {
        QLabel* pTitle = NewLabel(pBoard, smallFont, pGray);
        QLabel* pValue = NewLabel(pBoard, smallFont, pGray);
        pBoardRows->addWidget(pTitle, r, 0);
        pBoardRows->addWidget(pValue, r, 1);
        boardTitles << pTitle;
        // Value indices 9 and 10: board name and firmware version.
        m_ValueLabels << pValue;
    }
    pBoardRows->setColumnStretch(1, 1);
    // The UTC row: a fixed caption, the time and a stretch.
    auto* pUtc = new QHBoxLayout;
    m_pUtcCaption = NewLabel(this, smallFont, nullptr);
    QLabel* pUtcValue = NewLabel(this, smallFont, nullptr);
    pUtc->addWidget(m_pUtcCaption);
    pUtc->addWidget(pUtcValue);
    pUtc->addStretch();
    // Value index 11. The UTC caption is kept apart from m_TitleLabels, so FillTitles never
    // touches it.
    m_ValueLabels << pUtcValue;
    for (QWidget* pGroup : std::initializer_list<QWidget*>{pPosition, pStatus, pBoard})
        pStack->addWidget(pGroup);
    pStack->addLayout(pUtc);
    pStack->addStretch();
    // Titles are joined as position, status, board. FillTitles flattens its three lists in the
    // same order, so index i of both refers to the same row.
    m_TitleLabels << positionTitles << statusTitles << boardTitles;
    // Object names follow list positions, e.g. StatusValue11 for the UTC time.
    for (int i = 0; i < m_ValueLabels.size(); ++i)
        m_ValueLabels[i]->setObjectName(QStringLiteral("StatusValue%1").arg(i));
    for (int i = 0; i < m_TitleLabels.size(); ++i)
        m_TitleLabels[i]->setObjectName(QStringLiteral("StatusTitle%1").arg(i));
    // Called only after every label exists, since FillTitles and the UTC caption write into them.
    OnLanguageUpdate();
}

QZvRecvStatusDiag::~QZvRecvStatusDiag() = default;

void QZvRecvStatusDiag::FillTitles()
{
    m_BoardTitles = QStringList{tr("Board Type:"), tr("Firmware Version:")};
    m_PositionTitles =
        QStringList{tr("Solution:"), tr("Lon:"), tr("Lat:"), tr("Height:"), tr("Orthometric Height")};
    m_StatusTitles = QStringList{tr("DiffAge:"), tr("Base ID :"), tr("Velocity:"), tr("Satellite:")};
    // Position (5), status (4) and board (2) titles, matching m_TitleLabels. The loop stops at the
    // shorter list, so a size mismatch never indexes past either.
    const QStringList flat = m_PositionTitles + m_StatusTitles + m_BoardTitles;
    for (int i = 0; i < m_TitleLabels.size() && i < flat.size(); ++i)
        m_TitleLabels[i]->setText(flat[i]);
}

void QZvRecvStatusDiag::OnLanguageUpdate()
{
    FillTitles();
    // Only the window title is set here; the labels were handled just above.
    m_Ui.retranslateUi(this);
    m_pUtcCaption->setText(tr("UTC Time"));
}

QList<double> QZvRecvStatusDiag::OnFormatDeg(double value) { return FormatDeg(value); }

void QZvRecvStatusDiag::OnPortTabChange(int)
{
    // Each value becomes a single space, not an empty text, until the next OnUpdateRecvStatus
    // refills it.
    for (QLabel* pValue : qAsConst(m_ValueLabels))
        pValue->setText(QStringLiteral(" "));
}

void QZvRecvStatusDiag::OnShowDiag()
{
    // Shown by this call, showEvent sends the request; already shown, it goes from here.
    if (isVisible())
        RequestGga();
    show();
}

void QZvRecvStatusDiag::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Spontaneous show events come from the window system, such as restoring a minimized window.
    // Only shows caused by the application send a request.
    if (!pEvent->spontaneous())
        RequestGga();
}

void QZvRecvStatusDiag::RequestGga()
{
    // With no port tab, or no current port (ID 0), nothing is sent and any pending m_GgaPortID
    // stays as it was.
    const uint uPortID = m_pPortTab ? m_pPortTab->GetCurPortID() : 0;
    if (uPortID == 0)
        return;
    // Connected once, on the first request with a port tab. Repeated requests therefore add no
    // duplicate connections that would run OnStatusReply several times per reply.
    if (!m_bTabsConnected)
    {
        m_bTabsConnected = true;
        connect(m_pPortTab, &CPortTab::SignalStatusMsgParseFinished, this, &QZvRecvStatusDiag::OnStatusReply);
    }
    // Remembered so that OnStatusReply acts only on this port's log list. A later request replaces
    // it.
    m_GgaPortID = uPortID;
    emit SignalRequestLogList(m_pPortTab->GetTabIndexByPortID(uPortID), STATUS_MSG_LOGLIST);
}

void QZvRecvStatusDiag::OnStatusReply(uint Mask)
{
    // Every status reply of the tab arrives here. It is ignored unless it has the log list bit, a
    // request is pending, and it came from the requested port.
    if ((Mask & STATUS_MSG_LOGLIST) == 0 || m_GgaPortID == 0 || m_pPortTab->GetStatusReplyPortID() != m_GgaPortID)
        return;
    const uint uPortID = m_GgaPortID;
    // Cleared before the list is read, so each request is answered at most once, even when the
    // list cannot be read.
    m_GgaPortID = 0;
    const RECEIVER_CONFIG_T* pConfig = m_pPortTab->GetReceiverConfig(uPortID);
    if (pConfig == nullptr || pConfig->LogList.eReply != READ_OK)
        return;
    const QString sPort = ConnectionPort(m_pPortTab->GetPortInfo(uPortID).Property.Port, pConfig->LogList);
    // GGA each new position (on each change of it), or on time once a second
    // or more often: as asked already.
    const LOG_ENTRY_T* pGga = pConfig->LogList.Find(sPort, QStringLiteral("GPGGA"));
    // For example, ONTIME with period 0.5 counts as fast enough and nothing is sent. ONTIME 5,
    // ONTIME 0, any other trigger, or no GPGGA entry sends the command.
    if (pGga != nullptr && (pGga->sTrigger == QLatin1String("ONNEW") || pGga->sTrigger == QLatin1String("ONCHANGED") ||
                            (pGga->sTrigger == QLatin1String("ONTIME") && pGga->dPeriod > 0 && pGga->dPeriod <= 1.0)))
        return;
    emit SignalSendNMEAMsg(uPortID, QByteArrayLiteral("log gpgga ontime 1\r\n"));
}

void QZvRecvStatusDiag::OnUpdateRecvStatus(void* pTab)
{
    // Indexed by fix quality 0 to 7. Entries 3 and 6 are empty, so those qualities show an empty
    // solution text.
    const QString solutions[8] = {tr("INSUFFICIENT "), tr("SINGLE"),       tr("PSR_DIFF"), QString(),
                                  tr("NARROW_INT"),    tr("NARROW_FLOAT"), QString(),      tr("Fixed Position")};
    const CPortTab* pTabs = PortTabPayload(pTab);
    if (pTabs == nullptr)
        return;
    // One copy of what the receiver said of itself, taken under its port's lock.
    const PORT_INFO_T info = pTabs->GetCurPortInfo();
    const POS_DATA_T* pPos = pTabs->GetPosData();
    if (info.UniquePortID == 0 || pPos == nullptr)
        return;
    // Read as a signed 8-bit value, so byte values above 127 come out negative. Those, like values
    // of 8 or more, leave every label unchanged.
    const int nQuality = static_cast<int8_t>(pPos->FixQuality);
    if (nQuality < 0 || nQuality >= 8)
        return;
    const double dLat = pPos->Latitude * 180.0 / kPi;
    const double dLon = pPos->Longitude * 180.0 / kPi;
    // A latitude within 0.0001 degrees of zero counts as no position. So does NaN, because the
    // negated comparison is true for it. In both cases the labels keep their previous text.
    if (!(std::fabs(dLat) >= 0.0001) || m_ValueLabels.size() < kValueCount)
        return;
    // Seconds are rounded at the four decimals shown before the split.
    auto angle = [](double dValue, const char* pPositive, const char* pNegative)
    {
        const DEG_TEXT_T t = SplitDegrees(dValue, 4);
        return t.sDegrees + tr("Degree ") + t.sMinutes + QStringLiteral("' ") + t.sSeconds + QStringLiteral("'' ") +
               QLatin1String(dValue < 0 ? pNegative : pPositive);
    };
    // Order must match m_ValueLabels: 0 to 4 position, 5 to 8 status, 9 and 10 board, 11 UTC. The
    // orthometric height is Height minus Undulation, e.g. 50.0 - 30.0 gives "20.000 [m]".
    const QString values[kValueCount] = {
        solutions[nQuality],
        angle(dLon, "E", "W"),
        angle(dLat, "N", "S"),
        Metres(pPos->Height, tr("[m]")),
        Metres(pPos->Height - pPos->Undulation, tr("[m]")),
        QString::number(static_cast<int32_t>(pPos->DiffAge)),
        QString::number(static_cast<int32_t>(pPos->BaseStationID)),
        Metres(pPos->Speed, tr("[m/s]")),
        QString::number(static_cast<int32_t>(pPos->SatsUsed)),
        info.Property.BoardName,
        info.Property.FirmwareVersion,
        QString::asprintf("%02u:%02u:%02u", pPos->Utc.Hour, pPos->Utc.Minute, pPos->Utc.Second),
    };
    for (int i = 0; i < kValueCount; ++i)
        m_ValueLabels[i]->setText(values[i]);
}
