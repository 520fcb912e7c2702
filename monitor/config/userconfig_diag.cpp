/*
 * Builds the user configuration dialog in code and fills it from a port tab's USERCONFIG reply.
 * SendUerconfigCmd records the current port in m_PortID and emits the request. OnUpdateDiag then
 * accepts only that port's reply: it shows the reference-station fields, reads the reference file
 * and fills the comparison table through CompareUserconfig. The station map is a CStationMapPage
 * that LoadMapView shows in m_pMapWidget while the dialog is visible and releases otherwise.
 * Without a page set, a static default page stands in, so m_pMapPage is never null.
 */
#include "monitor/config/userconfig_diag.h"
#include "monitor/shell/shell_log.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "monitor/config/station_map.h"
#include "monitor/parsing/status_msg_parser.h"
#include "monitor/ports/config_file.h"
#include "monitor/shell/port_tab.h"
#include "monitor/views/map_page.h"

namespace
{
// A reference configuration is a page of text; anything far larger is not one.
constexpr qint64 kMaxReferenceBytes = 1024 * 1024;

// A shared default page used when no map page is set, so calls through m_pMapPage need no null
// check. Being a function-local static, it lives until program exit.
CStationMapPage& NoMapPage()
{
    static CStationMapPage page;
    return page;
}

// Lines that differ from receiver to receiver by design are never marked.
bool NeverMarked(const QString& sLine)
{
    // Case-insensitive substring match. Any line mentioning netconfig or baseid anywhere, e.g.
    // "BASEID 12", stays unmarked in FillCompareTable.
    return sLine.contains(QLatin1String("netconfig"), Qt::CaseInsensitive) ||
           sLine.contains(QLatin1String("baseid"), Qt::CaseInsensitive);
}
} // namespace

// Resolved under the writable application configuration location on each call. The dialog takes it
// once, at construction.
QString UserconfigFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("Configure/Config/Userconfig.txt"));
}

QUserconfigDiag::QUserconfigDiag(QWidget* pParent)
    : QDialog(pParent), m_pMapPage(&NoMapPage()), m_sUserconfigPath(UserconfigFilePath())
{
    setObjectName(QStringLiteral("QUserconfigDiag"));
    resize(670, 500);
    setWindowIcon(QIcon(QStringLiteral(":/QZorvikMonitor/Icon/Userconfig.png")));
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    auto* pGrid = new QGridLayout(this);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("tabWidget"));
    pGrid->addWidget(m_pTabs, 0, 0);

    // The comparison page.
    auto* pTablePage = new QWidget;
    pTablePage->setObjectName(QStringLiteral("tab"));
    auto* pTableLayout = new QVBoxLayout(pTablePage);
    // Two columns: the command name and the rest of the line. Rows are created only by
    // FillCompareTable.
    m_pTable = new QTableWidget(0, 2, pTablePage);
    m_pTable->setObjectName(QStringLiteral("pUserTableWidget"));
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pFileState = new QLabel(pTablePage);
    m_pFileState->setObjectName(QStringLiteral("pReferenceFileState"));
    m_pFileState->setWordWrap(true);
    // Stays hidden until ShowFileState finds a file error.
    m_pFileState->hide();
    pTableLayout->addWidget(m_pTable);
    pTableLayout->addWidget(m_pFileState);
    m_pTabs->addTab(pTablePage, QString());

    // The reference station page: its settings beside the map.
    auto* pStationPage = new QWidget;
    pStationPage->setObjectName(QStringLiteral("widget"));
    auto* pStationLayout = new QHBoxLayout(pStationPage);
    auto* pGroup = new QGroupBox(pStationPage);
    pGroup->setObjectName(QStringLiteral("groupBox"));
    pGroup->setMinimumSize(200, 190);
    pGroup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* pRows = new QGridLayout(pGroup);
    // Object names for the six rows, kept as they stand. Rows 0 to 2 hold base ID, position
    // averaging and fix type; rows 3 to 5 hold the fixed position's longitude, latitude and
    // height.
    const char* const captions[] = {"label", "label_2", "label_3", "pLonLable", "pLatLable", "pHeiLable"};
    const char* const values[] = {"pBaseidValueLable", "pPosaveValueLable", "pFixStatusLable",
                                  "pLonValueLable",    "pLatValueLable",    "pHeiValueLable"};
    QLabel* valueLabels[6] = {};
    for (int r = 0; r < 6; ++r)
    {
        auto* pCaption = new QLabel(pGroup);
        pCaption->setObjectName(QLatin1String(captions[r]));
        valueLabels[r] = new QLabel(pGroup);
        valueLabels[r]->setObjectName(QLatin1String(values[r]));
        m_CaptionLabels << pCaption;
        // In the first three rows the caption spans columns 0 and 1 and the value sits in column
        // 2.
        if (r < 3)
        {
            pRows->addWidget(pCaption, r, 0, 1, 2);
            pRows->addWidget(valueLabels[r], r, 2);
            continue;
        }
        // The fixed position's coordinates stand indented under "Fix:".
        pRows->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), r, 0);
        pCaption->setMinimumWidth(60);
        valueLabels[r]->setMinimumWidth(90);
        pRows->addWidget(pCaption, r, 1);
        pRows->addWidget(valueLabels[r], r, 2);
        // Caption and value of rows 3 to 5 are collected so they can be hidden or shown together.
        m_PositionLabels << pCaption << valueLabels[r];
    }
    // The stretch below the six rows keeps them packed at the top of the group.
    pRows->setRowStretch(6, 1);
    m_pBaseid = valueLabels[0];
    m_pPosave = valueLabels[1];
    m_pFixStatus = valueLabels[2];
    m_pLon = valueLabels[3];
    m_pLat = valueLabels[4];
    m_pHeight = valueLabels[5];
    // Hidden at first. UpdateStationStatus shows them only when a reply carries a fixed height.
    for (QLabel* pLabel : qAsConst(m_PositionLabels))
        pLabel->hide();
    m_pMapWidget = new QWidget(pStationPage);
    m_pMapWidget->setObjectName(QStringLiteral("MapWidget"));
    m_pMapWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pStationLayout->addWidget(pGroup, 0, Qt::AlignTop);
    pStationLayout->addWidget(m_pMapWidget, 1);
    m_pTabs->addTab(pStationPage, QString());

    auto* pBottom = new QHBoxLayout;
    m_pPortTabName = new QLabel(this);
    m_pPortTabName->setObjectName(QStringLiteral("pPortTabName"));
    m_pRefresh = new QPushButton(this);
    m_pRefresh->setObjectName(QStringLiteral("pRefreshButton"));
    pBottom->addWidget(m_pPortTabName);
    pBottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pBottom->addWidget(m_pRefresh);
    pGrid->addLayout(pBottom, 1, 0);
    connect(m_pRefresh, &QPushButton::clicked, this, &QUserconfigDiag::OnUserconfigRefressh);
    OnLanguageUpdate();
}

// Whatever page is current is released, the default one included.
QUserconfigDiag::~QUserconfigDiag() { m_pMapPage->Release(); }

// The old page is released before the switch. LoadMapView then shows the new page only if the
// dialog is visible, and releases it otherwise.
void QUserconfigDiag::SetMapPage(CStationMapPage* pPage)
{
    m_pMapPage->Release();
    m_pMapPage = pPage != nullptr ? pPage : &NoMapPage();
    LoadMapView();
}

void QUserconfigDiag::OnLanguageUpdate()
{
    setWindowTitle(tr("Userconfig"));
    m_pTabs->setTabText(0, tr("Userconfig"));
    m_pTabs->setTabText(1, tr("Reference Station Status"));
    m_pRefresh->setText(tr("Refresh"));
    // In m_CaptionLabels order. The loop runs over the list's six labels, matching the six texts
    // here.
    const QString captions[] = {tr("Baseid:"),    tr("Posave:"),  tr("Fix:"),
                                tr("Longitude:"), tr("latitude"), tr("Height")};
    for (int i = 0; i < m_CaptionLabels.size(); ++i)
        m_CaptionLabels[i]->setText(captions[i]);
    m_HeaderLabels = QStringList{tr("Command"), tr("Msg")};
    // Set again on each language change, since the header texts are translated.
    m_pTable->setHorizontalHeaderLabels(m_HeaderLabels);
    // Rebuilt so that a file error message appears in the new language.
    ShowFileState();
}

void QUserconfigDiag::ShowFileState()
{
    // An empty m_sFileError means the last read succeeded, or that no reply has been handled yet.
    m_pFileState->setVisible(!m_sFileError.isEmpty());
    m_pFileState->setText(m_sFileError.isEmpty()
                              ? QString()
                              : tr("The reference file %1 cannot be read (%2), so there is nothing to compare the "
                                   "receiver's lines with.")
                                    .arg(QDir::toNativeSeparators(m_sUserconfigPath), m_sFileError));
}

// Shown first, so that the isVisible check in LoadMapView passes and the map page is shown.
void QUserconfigDiag::OnShowDialog()
{
    show();
    raise();
    activateWindow();
    SendUerconfigCmd();
    LoadMapView();
}

void QUserconfigDiag::OnUserconfigRefressh() { SendUerconfigCmd(); }

void QUserconfigDiag::ClearShown()
{
    m_pTable->setRowCount(0);
    for (QLabel* pLabel : {m_pBaseid, m_pPosave, m_pFixStatus, m_pLon, m_pLat, m_pHeight})
        pLabel->clear();
    for (QLabel* pLabel : qAsConst(m_PositionLabels))
        pLabel->hide();
}

void QUserconfigDiag::SendUerconfigCmd()
{
    m_pPortTabName->clear();
    // ID 0 means there is no port tab or no current port.
    const uint uPortID = m_pPortTab ? m_pPortTab->GetCurPortID() : 0;
    // Another receiver's configuration is not shown beside this one's name.
    if (uPortID != m_PortID)
        ClearShown();
    // For the same port, the previous table stays until the new reply arrives.
    m_PortID = uPortID;
    if (uPortID == 0)
        return;
    m_pPortTabName->setText(m_pPortTab->GetPortInfo(uPortID).TabText);
    emit SignalSendUserconfig(uPortID, STATUS_MSG_USERCONFIG);
}

void QUserconfigDiag::hideEvent(QHideEvent* pEvent)
{
    // Once hidden, isVisible is false, so LoadMapView releases the map page.
    QDialog::hideEvent(pEvent);
    LoadMapView();
}

void QUserconfigDiag::LoadMapView()
{
    if (isVisible())
        m_pMapPage->Show(m_pMapWidget);
    else
        m_pMapPage->Release();
}

void QUserconfigDiag::OnUpdateDiag()
{
    // Only the reply of the port asked fills the view.
    if (m_pPortTab == nullptr || m_PortID == 0 || m_pPortTab->GetStatusReplyPortID() != m_PortID)
        return;
    // A null configuration leaves everything shown as it was, including the file state.
    const RECEIVER_CONFIG_T* pConfig = m_pPortTab->GetReceiverConfig(m_PortID);
    if (pConfig == nullptr)
        return;
    UpdateStationStatus(pConfig->User);
    // A copy, because it is sorted below.
    QStringList received = pConfig->User.Lines;
    // Cleared before reading, so a failed read keeps no earlier lines and no stale error. On
    // failure the lines are dropped while the reason is kept for ShowFileState.
    m_FileLines.clear();
    m_sFileError.clear();
    if (!ReadReferenceFile(&m_FileLines, &m_sFileError))
        m_FileLines.clear();
    ShowFileState();
    // Both lists are sorted here, and CompareUserconfig also sorts its rows by text.
    std::sort(received.begin(), received.end());
    std::sort(m_FileLines.begin(), m_FileLines.end());
    FillCompareTable(m_FileLines, received);
}

bool QUserconfigDiag::ReadReferenceFile(QStringList* pLines, QString* pError) const
{
    // The 1 MiB limit is passed along, and the same limit goes into the failure reason text.
    const int nStatus = ReadConfigLines(m_sUserconfigPath, kMaxReferenceBytes, pLines);
    if (nStatus != CONFIG_FILE_OK)
        *pError = ConfigFileReason(nStatus, kMaxReferenceBytes);
    return nStatus == CONFIG_FILE_OK;
}

void QUserconfigDiag::UpdateStationStatus(const USER_CONFIG_T& Config)
{
    // Only what this reply says is shown.
    for (QLabel* pLabel : {m_pBaseid, m_pPosave, m_pFixStatus, m_pLon, m_pLat, m_pHeight})
        pLabel->clear();
    for (QLabel* pLabel : qAsConst(m_PositionLabels))
        pLabel->hide();
    // Each field shows the text this reply carries, even when that text is empty.
    m_pBaseid->setText(Config.BaseId.Value);
    m_pPosave->setText(Config.PosAve.Value);
    const FIX_POSITION_T& fix = Config.FixPosition.Value;
    m_pFixStatus->setText(fix.sType);
    // The longitude, latitude and height rows appear only when the reply has a height.
    const bool bShown = !fix.sHeight.isEmpty();
    for (QLabel* pLabel : qAsConst(m_PositionLabels))
        pLabel->setVisible(bShown);
    m_pLat->setText(fix.sLatitude);
    m_pLon->setText(fix.sLongitude);
    m_pHeight->setText(fix.sHeight);
    // No marker when the fixed position was not read or has no latitude. Its labels are filled
    // either way.
    if (!Config.FixPosition.IsRead() || fix.sLatitude.isEmpty())
        return;
    // One marker for the fixed position.
    const double dLat = fix.sLatitude.toDouble(), dLon = fix.sLongitude.toDouble();
    qCDebug(lcWindows, "%s", qPrintable(MapScriptAddMarker(dLat, dLon, true)));
    m_pMapPage->AddMarker(dLat, dLon, true);
}

// Example: Received {"b","a"} and Reference {"a","c"} first give rows b(shown), a(shown),
// c(reference). Sorting by text gives a, b, c. The stable sort keeps a receiver row ahead of an
// equal reference row. A reference line missing from the receiver appears once per copy in the
// reference.
QList<USERCONFIG_ROW_T> CompareUserconfig(const QStringList& Reference, const QStringList& Received)
{
    QList<USERCONFIG_ROW_T> rows;
    for (const QString& sLine : Received)
        rows.append({sLine, true});
    for (const QString& sLine : Reference)
        if (!Received.contains(sLine))
            rows.append({sLine, false});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const USERCONFIG_ROW_T& a, const USERCONFIG_ROW_T& b) { return a.sLine < b.sLine; });
    return rows;
}

void QUserconfigDiag::FillCompareTable(QStringList OtherList, QStringList ShownList)
{
    const QList<USERCONFIG_ROW_T> rows = CompareUserconfig(OtherList, ShownList);

    // Old items are dropped and the row count is reset, so no marking from a previous fill
    // remains.
    m_pTable->clearContents();
    m_pTable->setRowCount(rows.size());
    const QColor marked(222, 235, 245, 255);
    for (int i = 0; i < rows.size(); ++i)
    {
        const QString& sLine = rows[i].sLine;
        const bool bIcom = sLine.contains(QLatin1String("ICOMCONFIG"));
        // ICOMCONFIG lines that contain a comma split on commas; every other line splits on
        // spaces. For example, "log gpgga ontime 1" gives the name "log" and the value "gpgga
        // ontime 1".
        const QChar sep = bIcom && sLine.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char(' ');
        const QStringList parts = sLine.split(sep);
        const QString sName = parts.first();
        // A line of one word is its name alone.
        QString sValue;
        if (parts.size() >= 2)
            sValue = QString(sLine).remove(sName + (bIcom ? QLatin1Char(',') : QLatin1Char(' ')));
        auto* pName = new QTableWidgetItem(sName);
        auto* pValue = new QTableWidgetItem(sValue);
        m_pTable->setItem(i, 0, pName);
        m_pTable->setItem(i, 1, pValue);
        // A receiver row is marked when the reference lacks it. A reference-only row is always
        // marked, unless NeverMarked excludes the line.
        const bool bDiffers = rows[i].bShown ? !OtherList.contains(sLine) : true;
        if (!bDiffers || NeverMarked(sLine))
            continue;
        QFont font = pName->font();
        font.setWeight(75);
        const QString sTip = rows[i].bShown ? tr("Only the receiver reports this line.")
                                            : tr("Only the reference file holds this line.");
        for (QTableWidgetItem* pItem : {pName, pValue})
        {
            pItem->setFont(font);
            pItem->setBackground(marked);
            pItem->setToolTip(sTip);
        }
    }
    // Column widths follow the new contents; the last column also stretches to the table's edge.
    m_pTable->resizeColumnsToContents();
}
