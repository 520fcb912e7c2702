/*
 * Checks saved dock layouts before Qt reads them, and keeps the monitor's docks, containers and
 * per-action window records in one shared FlexManager. save() writes a magic value,
 * LAYOUT_VERSION, the named containers, the dock names and QMainWindow::saveState, and
 * SaveJsonFile stores the bytes in a settings file. On start, LoadJsonFile reads them back and
 * load() parses everything and runs CDockStateReader before it changes the window. It then creates
 * the named containers and empty docks, so that restoreState can find them by object name.
 * AddFlexDock later puts a window into the empty dock of its name, and CleanInvalidDockWidget
 * removes docks that stayed empty; setWindow must come first, since AddFlexDock, Layout, load and
 * save do nothing without a window.
 */
#include "monitor/shell/docking.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QVBoxLayout>

#include "monitor/ports/config_file.h"
#include "monitor/shell/shell_log.h"

namespace
{
// load refuses any data that does not begin with this value followed by LAYOUT_VERSION.
constexpr quint32 kLayoutMagic = 0x5A564658u; // "ZVFX"
// More entries than any saved layout holds: the count is damaged.
constexpr qint32 kMaxEntries = 1024;

// One area when DockArea names exactly one, else none.
Qt::DockWidgetArea SingleArea(Qt::DockWidgetAreas DockArea)
{
    // Compares for equality, so a mask of several areas matches none: Qt::LeftDockWidgetArea |
    // Qt::RightDockWidgetArea gives Qt::NoDockWidgetArea, and PlaceDock then picks its own default
    // area.
    for (Qt::DockWidgetArea eArea :
         {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea})
    {
        if (DockArea == eArea)
            return eArea;
    }
    return Qt::NoDockWidgetArea;
}

// One container as save() writes it: its object name, its view mode as a number and its parent's
// object name; load rebuilds only those of kind Flex::CentralView.
struct SAVED_CONTAINER_T
{
    QString sName;
    qint32 Kind = 0;
    QString sParent;
};

// The places of the docks and tool bars as QMainWindow::saveState writes
// them, read through before QMainWindow::restoreState sees them: Qt trusts
// the numbers it reads back (a dock area number outside the four areas makes
// it write outside its tables), so a damaged layout file would end the
// monitor at every start. Only what Qt writes passes: its version marker and
// the caller's version, then at most one section of each kind: the docks
// (0xfd: areas, each a nested sequence or tab group of docks; the central
// size; the four corners) and the tool bars (0xfc: lines of tool bars).
// Floating tab groups (0xf9) come only from grouped dragging, which the
// monitor does not use, and are refused like anything else.
class CDockStateReader
{
public:
    explicit CDockStateReader(const QByteArray& State) : m_In(State) {}

    // True only when the header matches and the whole stream parses with no read error; the
    // sections may come in either order, and a stream holding only the header also passes.
    bool Read(int nVersion)
    {
        qint32 nMarker = 0;
        qint32 nSaved = 0;
        m_In >> nMarker >> nSaved;
        // The first word must be Qt's marker 0xff and the second the version the caller asked for;
        // any other pair refuses the whole layout.
        if (!Ok() || nMarker != 0xff || nSaved != nVersion)
            return false;
        bool bDocks = false;
        bool bToolBars = false;
        while (Ok() && !m_In.atEnd())
        {
            quint8 nSection = 0;
            m_In >> nSection;
            // pSeen is null for an unknown section byte and already true for a repeated one; both
            // refuse the layout, so a second docks section can never override the first.
            bool* pSeen = nSection == kDockSection ? &bDocks : nSection == kToolBarSection ? &bToolBars : nullptr;
            if (pSeen == nullptr || *pSeen || !(nSection == kDockSection ? ReadDocks() : ReadToolBars()))
                return false;
            *pSeen = true;
        }
        // Reaching the end with a good status means the last section stopped exactly at the end of
        // the data.
        return Ok();
    }

private:
    static constexpr quint8 kDockSection = 0xfd;
    static constexpr quint8 kToolBarSection = 0xfc;
    // Shares its value with kToolBarSection, but the two are read in different places: section
    // bytes at the top level, item kinds inside a group.
    static constexpr quint8 kSequence = 0xfc;
    static constexpr quint8 kTabs = 0xfa;
    static constexpr quint8 kDock = 0xfb;
    static constexpr qint32 kAreas = 4;
    // Nested splits of one area: a layout a user makes holds a few.
    static constexpr int kMaxDepth = 16;
    // QWIDGETSIZE_MAX is 16777215, so Limit allows values up to 32 × 16777215 = 536870880, which
    // still fits in a qint32.
    static constexpr qint32 kMaxSize = QWIDGETSIZE_MAX;

    bool Ok() const { return m_In.status() == QDataStream::Ok; }
    // A count no larger than the bytes left, so a damaged one ends at once.
    bool Count(qint32* pCount)
    {
        m_In >> *pCount;
        // Every item takes at least one byte, so a count larger than the bytes left cannot be
        // real: a count of 1000000 with 200 bytes left is refused before any loop runs.
        return Ok() && *pCount >= 0 && *pCount <= m_In.device()->bytesAvailable();
    }
    // Includes the stream status, so a value left unset by a read past the end fails even when it
    // lies in range.
    bool Within(qint32 nValue, qint32 nLow, qint32 nHigh) const { return Ok() && nValue >= nLow && nValue <= nHigh; }
    // Positions and sizes of a layout: -1 stands for "not laid out yet".
    bool Length()
    {
        qint32 n = 0;
        m_In >> n;
        return Within(n, -1, kMaxSize);
    }
    // Minimum and maximum sizes: a group's may add up those of its docks and
    // tab bars, far below the overflow of Qt's sums.
    bool Limit()
    {
        qint32 n = 0;
        m_In >> n;
        return Within(n, -1, 32 * kMaxSize);
    }
    // Reads the name and throws it away; only the stream status counts, and a string length longer
    // than the data left sets that status to an error.
    bool Name()
    {
        QString sName;
        m_In >> sName;
        return Ok();
    }

    // Reads up to four areas, each named by an index 0..3 no more than once, each with two lengths
    // and one root group. The central size and the four corners follow.
    bool ReadDocks()
    {
        qint32 nAreas = 0;
        m_In >> nAreas;
        if (!Within(nAreas, 0, kAreas))
            return false;
        // Catches repeated area indices: an area list of 1, 1 fails at the second entry.
        bool abSeen[kAreas] = {};
        for (qint32 i = 0; i < nAreas; ++i)
        {
            qint32 nArea = 0;
            m_In >> nArea;
            if (!Within(nArea, 0, kAreas - 1) || abSeen[nArea])
                return false;
            abSeen[nArea] = true;
            if (!Length() || !Length() || !ReadGroup(0))
                return false;
        }
        // The central widget's size, then the area each corner belongs to.
        if (!Length() || !Length())
            return false;
        for (int i = 0; i < 4; ++i)
        {
            qint32 nCorner = 0;
            m_In >> nCorner;
            // Corners hold Qt's area flag values 1, 2, 4 and 8, not the indices 0..3 used in the
            // area list above.
            if (!Ok() || (nCorner != Qt::LeftDockWidgetArea && nCorner != Qt::RightDockWidgetArea &&
                          nCorner != Qt::TopDockWidgetArea && nCorner != Qt::BottomDockWidgetArea))
                return false;
        }
        return true;
    }

    // A sequence of docks side by side, or a group of tabs, and what it holds.
    bool ReadGroup(int nDepth)
    {
        quint8 nKind = 0;
        m_In >> nKind;
        qint32 nCurrentTab = -1;
        if (nKind == kTabs)
            m_In >> nCurrentTab;
        else if (nKind != kSequence)
            return false;
        quint8 nOrientation = 0;
        qint32 nItems = 0;
        m_In >> nOrientation;
        // Qt::Horizontal is 1 and Qt::Vertical is 2; any other orientation byte refuses the group.
        if (!Ok() || (nOrientation != Qt::Horizontal && nOrientation != Qt::Vertical) || !Count(&nItems) ||
            !Within(nCurrentTab, -1, nItems - 1))
            return false;
        for (qint32 i = 0; i < nItems; ++i)
        {
            quint8 nItem = 0;
            m_In >> nItem;
            if (nItem == kDock)
            {
                quint8 nFlags = 0;
                if (!Name())
                    return false;
                m_In >> nFlags;
                // Only the two low flag bits may be set; the value 2 selects the floating form
                // below.
                if (!Ok() || nFlags > 3)
                    return false;
                // Floating: its geometry; docked: position, size, minimum, maximum.
                const bool bOk = (nFlags & 2) ? Coordinate() && Coordinate() && Length() && Length()
                                              : Length() && Length() && Limit() && Limit();
                if (!bOk)
                    return false;
            }
            else if (nItem == kSequence)
            {
                // The root group is read at depth 0, so at most kMaxDepth sequences can nest below
                // it; this bounds the recursion that a crafted file could otherwise drive deep
                // into the stack.
                if (nDepth >= kMaxDepth || !Length() || !Length() || !Limit() || !Limit() || !ReadGroup(nDepth + 1))
                    return false;
            }
            else
                return false;
        }
        return true;
    }

    // Floating positions may be negative when a window lies left of or above the first screen, so
    // the range is symmetric around zero.
    bool Coordinate()
    {
        qint32 n = 0;
        m_In >> n;
        return Within(n, -kMaxSize, kMaxSize);
    }

    // Tool bar lines: a bounded count, then for each line an area index 0..3 and a bounded count
    // of bars.
    bool ReadToolBars()
    {
        qint32 nLines = 0;
        if (!Count(&nLines))
            return false;
        for (qint32 i = 0; i < nLines; ++i)
        {
            qint32 nArea = 0;
            qint32 nBars = 0;
            m_In >> nArea;
            if (!Within(nArea, 0, kAreas - 1) || !Count(&nBars))
                return false;
            for (qint32 j = 0; j < nBars; ++j)
            {
                // Name, shown and vertical flags, position, preferred size and
                // the floating geometry packed in two words.
                quint8 nFlags = 0;
                quint32 nGeometry = 0;
                if (!Name())
                    return false;
                m_In >> nFlags;
                if (!Ok() || nFlags > 3 || !Length() || !Length())
                    return false;
                // Both geometry words are read into the same variable and dropped: any value
                // passes, and only a read past the end refuses them.
                m_In >> nGeometry >> nGeometry;
            }
        }
        // Catches a stream that ran out during the last geometry words, which nothing inside the
        // loop checks.
        return Ok();
    }

    QDataStream m_In;
};
} // namespace

// Each call builds a new reader, so no stream position or status carries over between checks.
bool IsDockStateReadable(const QByteArray& State, int nVersion) { return CDockStateReader(State).Read(nVersion); }

QMainWindow* Flex::window() { return FlexManager::instance()->window(); }

Qt::WindowFlags Flex::widgetFlags() { return Qt::Widget; }

DockWidget::DockWidget(const QString& sObjName, QWidget* pParent) : QDockWidget(pParent) { setObjectName(sObjName); }

// Returns null for an empty dock. Otherwise it hides the content and moves it to the main window,
// or to the dock's own parent when there is no main window, so the content outlives the dock. The
// caller gets the widget back.
QWidget* DockWidget::detachWidget()
{
    QWidget* pWidget = widget();
    if (pWidget == nullptr)
        return nullptr;
    QWidget* pOwner = Flex::window() ? Flex::window() : parentWidget();
    pWidget->hide();
    // Leaving the dock removes the window from the dock's layout as well.
    pWidget->setParent(pOwner);
    return pWidget;
}

FlexWidget::FlexWidget(Flex::ViewMode eKind, QWidget* pParent, Qt::WindowFlags Flags)
    : QWidget(pParent, Flags), m_eKind(eKind), m_pLayout(new QVBoxLayout(this))
{
    // No margins, so the window set added later fills the whole container.
    m_pLayout->setContentsMargins(0, 0, 0, 0);
}

void FlexWidget::addWindowSet(QWidget* pWindowSet)
{
    // The layout makes the container the widget's parent, and show() makes a widget that was
    // hidden elsewhere visible here.
    m_pLayout->addWidget(pWindowSet);
    pWindowSet->show();
}

FlexManager::FlexManager()
{
    // Emitting SignalFlexDockDestroyed runs OnFlexDockDestroyed, which detaches the window held by
    // the matching dock.
    connect(this, &FlexManager::SignalFlexDockDestroyed, this, &FlexManager::OnFlexDockDestroyed);
}

FlexManager* FlexManager::instance()
{
    // A function-local static: built on the first call, built only once even when threads call at
    // the same time, and destroyed at program exit.
    static FlexManager manager;
    return &manager;
}

void FlexManager::setWindow(QMainWindow* pWindow)
{
    // Setting the same window again keeps everything. A different window drops the tracked docks
    // and containers without deleting them, but the action records stay.
    if (pWindow == m_pWindow)
        return;
    // The docks and containers of another window stay with that window.
    m_Docks.clear();
    m_Containers.clear();
    m_pWindow = pWindow;
}

// A null action is ignored. A known action gets its record replaced in place, so it keeps its
// position. Record 0 counts as the console in AddFlexDock, and Layout treats the first live record
// as the console, so removing dead entries before an append can move another action into that
// first place.
void FlexManager::ActionDialogPropertyRegister(QAction* pAction, QWidget* pWidget, const QString& sWindowTitle,
                                               Qt::DockWidgetAreas DockArea, const QIcon& WindowIcon,
                                               const QString& sObjName)
{
    if (pAction == nullptr)
        return;
    FLEX_DIAG_PROPERTY_T record;
    record.pWidget = pWidget;
    record.sWindowTitle = sWindowTitle;
    record.DockArea = DockArea;
    record.WindowIcon = WindowIcon;
    record.sObjName = sObjName;
    const int i = RecordIndex(pAction);
    if (i >= 0)
    {
        m_Records[i].second = record;
        return;
    }
    // Records of actions that are gone go with them.
    for (int k = m_Records.size() - 1; k >= 0; --k)
    {
        if (m_Records.at(k).first.isNull())
            m_Records.removeAt(k);
    }
    m_Records.append({QPointer<QAction>(pAction), record});
}

// Keyed by raw action pointers; records whose action has been destroyed are left out.
QMap<QAction*, FLEX_DIAG_PROPERTY_T> FlexManager::GetActDialogPropertyMap() const
{
    QMap<QAction*, FLEX_DIAG_PROPERTY_T> map;
    for (const auto& entry : m_Records)
    {
        if (!entry.first.isNull())
            map.insert(entry.first.data(), entry.second);
    }
    return map;
}

FLEX_DIAG_PROPERTY_T FlexManager::GetDiagProperty(QAction* pAction) const
{
    const int i = RecordIndex(pAction);
    // An unknown or null action yields a default-constructed record.
    return i >= 0 ? m_Records.at(i).second : FLEX_DIAG_PROPERTY_T{};
}

QWidget* FlexManager::GetDiagPropertyWidget(QAction* pAction) const { return GetDiagProperty(pAction).pWidget; }

QString FlexManager::GetDiagPropertyWindowTitle(QAction* pAction) const
{
    return GetDiagProperty(pAction).sWindowTitle;
}

Qt::DockWidgetAreas FlexManager::GetDiagPropertyDockArea(QAction* pAction) const
{
    return GetDiagProperty(pAction).DockArea;
}

QIcon FlexManager::GetDiagPropertyWindowIcon(QAction* pAction) const { return GetDiagProperty(pAction).WindowIcon; }

QString FlexManager::GetDiagPropertyObjName(QAction* pAction) const { return GetDiagProperty(pAction).sObjName; }

int FlexManager::RecordIndex(const QAction* pAction) const
{
    for (int i = 0; i < m_Records.size(); ++i)
    {
        // The null check matters: a QPointer whose action was destroyed compares equal to nullptr,
        // so without it a null argument would match a dead record.
        if (pAction != nullptr && m_Records.at(i).first == pAction)
            return i;
    }
    return -1;
}

int FlexManager::RecordIndexOfWidget(const QWidget* pWidget) const
{
    for (int i = 0; i < m_Records.size(); ++i)
    {
        // Returns the first live record that names this widget; records of destroyed actions never
        // match.
        if (!m_Records.at(i).first.isNull() && pWidget != nullptr && m_Records.at(i).second.pWidget == pWidget)
            return i;
    }
    return -1;
}

DockWidget* FlexManager::dockWidget(const QWidget* pWidget) const
{
    for (const QPointer<DockWidget>& pDock : m_Docks)
    {
        if (!pDock.isNull() && pWidget != nullptr && pDock->widget() == pWidget)
            return pDock;
    }
    return nullptr;
}

QList<DockWidget*> FlexManager::dockWidgets() const
{
    QList<DockWidget*> docks;
    for (const QPointer<DockWidget>& pDock : m_Docks)
    {
        if (!pDock.isNull())
            docks.append(pDock);
    }
    return docks;
}

DockWidget* FlexManager::DockByName(const QString& sObjName) const
{
    // An empty name finds the first tracked dock that has no object name.
    for (const QPointer<DockWidget>& pDock : m_Docks)
    {
        if (!pDock.isNull() && pDock->objectName() == sObjName)
            return pDock;
    }
    return nullptr;
}

DockWidget* FlexManager::NewDock(const QString& sObjName)
{
    // The main window is the parent, so the dock is deleted with it; it is tracked but not yet
    // placed in any area.
    auto* pDock = new DockWidget(sObjName, m_pWindow);
    m_Docks.append(pDock);
    return pDock;
}

void FlexManager::PlaceDock(DockWidget* pDock, Qt::DockWidgetAreas DockArea, bool bConsole)
{
    // The dock may only be moved into the areas of the mask. A single area is used as given, and a
    // mixed or empty mask puts the console at the bottom and every other window on the right. For
    // example, Left|Right for a non-console window goes to the right.
    pDock->setAllowedAreas(DockArea);
    Qt::DockWidgetArea eArea = SingleArea(DockArea);
    if (eArea == Qt::NoDockWidgetArea)
        eArea = bConsole ? Qt::BottomDockWidgetArea : Qt::RightDockWidgetArea;
    if (eArea == Qt::RightDockWidgetArea)
    {
        // Windows on the right share one group of tabs.
        for (DockWidget* pOther : dockWidgets())
        {
            // pDock is skipped because it is not in the window yet; the first docked window
            // already on the right becomes its tab partner.
            if (pOther != pDock && !pOther->isFloating() && m_pWindow->dockWidgetArea(pOther) == eArea)
            {
                m_pWindow->tabifyDockWidget(pOther, pDock);
                return;
            }
        }
    }
    m_pWindow->addDockWidget(eArea, pDock);
}

// Returns null without a window or widget. It reuses the dock that already holds the widget, else
// an empty dock of the same name from the restored layout, which keeps its restored place. Only
// otherwise is a new dock made and placed. The finished signal fires on every successful call,
// including when the dock already existed.
DockWidget* FlexManager::AddFlexDock(QWidget* pWidget, Qt::DockWidgetAreas DockArea)
{
    if (m_pWindow.isNull() || pWidget == nullptr)
        return nullptr;
    const int iRecord = RecordIndexOfWidget(pWidget);
    DockWidget* pDock = dockWidget(pWidget);
    if (pDock == nullptr)
    {
        const QString sObjName = iRecord >= 0 ? m_Records.at(iRecord).second.sObjName : pWidget->objectName();
        // A dock restored from the saved layout and still empty keeps its place.
        pDock = DockByName(sObjName);
        // A dock of that name that already holds another window is not taken: a second dock with
        // the same name is created.
        if (pDock == nullptr || pDock->widget() != nullptr)
        {
            pDock = NewDock(sObjName);
            PlaceDock(pDock, DockArea, iRecord == 0);
        }
        pDock->setWidget(pWidget);
    }
    // The title comes from the widget's "DockWindwTitle" property, then from the record, then from
    // the widget's own window title. The icon comes from the "DockWindowIcon" property, then from
    // the record.
    QString sTitle = pWidget->property("DockWindwTitle").toString();
    QIcon icon = pWidget->property("DockWindowIcon").value<QIcon>();
    if (sTitle.isEmpty())
        sTitle = iRecord >= 0 ? m_Records.at(iRecord).second.sWindowTitle : pWidget->windowTitle();
    if (icon.isNull() && iRecord >= 0)
        icon = m_Records.at(iRecord).second.WindowIcon;
    pDock->setWindowTitle(sTitle);
    pDock->setWindowIcon(icon);
    pWidget->show();
    pDock->show();
    pDock->raise();
    emit SignalAddFlexDockWidgetFinished(pDock);
    return pDock;
}

void FlexManager::DiagPropertyUpdate()
{
    // Applies each live record's title and icon again, to the dock found by its widget or else by
    // its object name; records with no dock are skipped.
    for (const auto& entry : m_Records)
    {
        if (entry.first.isNull())
            continue;
        const FLEX_DIAG_PROPERTY_T& record = entry.second;
        DockWidget* pDock = dockWidget(record.pWidget);
        if (pDock == nullptr)
            pDock = DockByName(record.sObjName);
        if (pDock == nullptr)
            continue;
        pDock->setWindowTitle(record.sWindowTitle);
        pDock->setWindowIcon(record.WindowIcon);
    }
}

void FlexManager::SetDockWindowtitle(QWidget* pWidget, const QString& sTitle)
{
    if (DockWidget* pDock = dockWidget(pWidget))
        pDock->setWindowTitle(sTitle);
}

void FlexManager::Layout(int Mode)
{
    if (m_pWindow.isNull())
        return;
    // The console is the widget of the first live record, as in AddFlexDock's choice of record 0.
    QWidget* pConsole = nullptr;
    for (const auto& entry : m_Records)
    {
        if (!entry.first.isNull())
        {
            pConsole = entry.second.pWidget;
            break;
        }
    }
    DockWidget* pFirstRight = nullptr;
    for (DockWidget* pDock : dockWidgets())
    {
        if (pConsole != nullptr && pDock->widget() == pConsole)
            continue;
        pDock->hide();
        // Every mode hides the non-console docks; only mode 1 also docks them again, all tabbed
        // together on the right and still hidden.
        if (Mode != 1)
            continue;
        pDock->setFloating(false);
        m_pWindow->removeDockWidget(pDock);
        if (pFirstRight == nullptr)
        {
            m_pWindow->addDockWidget(Qt::RightDockWidgetArea, pDock);
            pFirstRight = pDock;
        }
        else
        {
            m_pWindow->tabifyDockWidget(pFirstRight, pDock);
        }
        pDock->hide();
    }
    if (pConsole != nullptr)
    {
        DockWidget* pDock = dockWidget(pConsole);
        if (pDock != nullptr)
        {
            pDock->setFloating(false);
            m_pWindow->removeDockWidget(pDock);
            m_pWindow->addDockWidget(Qt::BottomDockWidgetArea, pDock);
            pDock->show();
        }
        else
        {
            // The console came from a live record naming it, so the index found here is never -1.
            const FLEX_DIAG_PROPERTY_T& record = m_Records.at(RecordIndexOfWidget(pConsole)).second;
            AddFlexDock(pConsole, record.DockArea);
        }
    }
    if (Mode == 1)
        emit SignalShowDefaultGraphWindows();
}

QString FlexManager::LayoutFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("QtGuider/QtFlex5.conf"));
}

QByteArray FlexManager::LoadJsonFile()
{
    const QString sPath = LayoutFilePath();
    // The status is kept so a caller can tell a missing file from one that was refused; any status
    // other than CONFIG_FILE_OK loads nothing.
    m_nLayoutFileStatus = CheckConfigFile(sPath, LAYOUT_FILE_MAX_BYTES);
    if (m_nLayoutFileStatus != CONFIG_FILE_OK)
        return QByteArray();
    // Settings named by their file read that file alone, after it was examined.
    return QSettings(sPath, QSettings::IniFormat).value(QStringLiteral("Flex")).toByteArray();
}

bool FlexManager::SaveJsonFile(const QByteArray& Layout)
{
    const QString sPath = LayoutFilePath();
    const int nStatus = CheckConfigFile(sPath, LAYOUT_FILE_MAX_BYTES);
    // Only a file that passed the check, or one that does not exist yet, is written.
    if (nStatus != CONFIG_FILE_OK && nStatus != CONFIG_FILE_MISSING)
        return false;
    // Each call opens new settings, so the second attempt after removal starts from an empty file.
    const auto write = [&sPath, &Layout]
    {
        QSettings settings(sPath, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Flex"), Layout);
        settings.sync();
        return settings.status();
    };
    const QSettings::Status eStatus = write();
    if (eStatus != QSettings::FormatError)
        return eStatus == QSettings::NoError;
    // Settings that cannot parse the file keep its damaged lines beside the
    // layout and report the save as failed. The file holds the layout alone,
    // which the start could not read either: a new file takes its place.
    return QFile::remove(sPath) && write() == QSettings::NoError;
}

// All parsing and checks run before anything is created, so a refused layout leaves the window as
// it was. Restored docks are created empty, added on the right and hidden, so that restoreState
// can find them by object name and AddFlexDock can fill them later.
bool FlexManager::load(const QByteArray& Data, const QMap<QString, QWidget*>& Parents)
{
    if (m_pWindow.isNull())
        return false;
    QDataStream in(Data);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kLayoutMagic || version != LAYOUT_VERSION)
        return false;
    // Lists are read item by item: a damaged count must not reserve memory.
    qint32 nContainers = 0;
    in >> nContainers;
    // Negative counts and counts above kMaxEntries refuse the layout; the dock count is checked
    // the same way.
    if (nContainers < 0 || nContainers > kMaxEntries)
        return false;
    QList<SAVED_CONTAINER_T> containers;
    // The loop stops at the first read error; the status check after the state catches it and
    // refuses the layout.
    for (qint32 i = 0; i < nContainers && in.status() == QDataStream::Ok; ++i)
    {
        SAVED_CONTAINER_T container;
        in >> container.sName >> container.Kind >> container.sParent;
        containers.append(container);
    }
    qint32 nDocks = 0;
    in >> nDocks;
    if (nDocks < 0 || nDocks > kMaxEntries)
        return false;
    QStringList docks;
    for (qint32 i = 0; i < nDocks && in.status() == QDataStream::Ok; ++i)
    {
        QString sName;
        in >> sName;
        docks.append(sName);
    }
    QByteArray state;
    in >> state;
    if (in.status() != QDataStream::Ok || !IsDockStateReadable(state, static_cast<int>(LAYOUT_VERSION)))
        return false;

    for (const SAVED_CONTAINER_T& container : containers)
    {
        QWidget* pParent = Parents.value(container.sParent, nullptr);
        // Only central views are restored, only under a parent the caller named, and never twice
        // with the same name.
        if (pParent == nullptr || container.Kind != Flex::CentralView || flexWidget(container.sName) != nullptr)
        {
            qCDebug(lcShell, "Saved container %s not restored", qPrintable(container.sName));
            continue;
        }
        createFlexWidget(Flex::CentralView, pParent, Flex::widgetFlags(), container.sName);
    }
    QList<DockWidget*> created;
    for (const QString& sName : docks)
    {
        if (sName.isEmpty() || DockByName(sName) != nullptr)
            continue;
        DockWidget* pDock = NewDock(sName);
        m_pWindow->addDockWidget(Qt::RightDockWidgetArea, pDock);
        pDock->hide();
        created.append(pDock);
    }
    // A refused state still counts as a loaded layout: the docks made above stay, hidden, until a
    // window claims them or CleanInvalidDockWidget removes them.
    if (!m_pWindow->restoreState(state, static_cast<int>(LAYOUT_VERSION)))
        qCDebug(lcShell, "The saved places of the docks were not restored");
    for (DockWidget* pDock : created)
        emit dockWidgetCreated(pDock);
    return true;
}

void FlexManager::CleanInvalidDockWidget()
{
    // Runs over a copy of the dock list, so DestroyDock can change m_Docks during the loop.
    for (DockWidget* pDock : dockWidgets())
    {
        if (pDock->widget() == nullptr)
            DestroyDock(pDock);
    }
}

FlexWidget* FlexManager::flexWidget(const QString& sName) const
{
    for (const QPointer<FlexWidget>& pContainer : m_Containers)
    {
        if (!pContainer.isNull() && pContainer->objectName() == sName)
            return pContainer;
    }
    return nullptr;
}

FlexWidget* FlexManager::createFlexWidget(Flex::ViewMode eKind, QWidget* pParent, Qt::WindowFlags Flags,
                                          const QString& sName)
{
    auto* pContainer = new FlexWidget(eKind, pParent, Flags);
    pContainer->setObjectName(sName);
    m_Containers.append(pContainer);
    emit flexWidgetCreated(pContainer);
    return pContainer;
}

// Writes in the order load reads. Containers and docks without a name are left out because load
// matches by name, and a container without a parent saves an empty parent name.
QByteArray FlexManager::save() const
{
    if (m_pWindow.isNull())
        return {};
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out << kLayoutMagic << LAYOUT_VERSION;
    QList<FlexWidget*> containers;
    for (const QPointer<FlexWidget>& pContainer : m_Containers)
    {
        if (!pContainer.isNull() && !pContainer->objectName().isEmpty())
            containers.append(pContainer);
    }
    out << static_cast<qint32>(containers.size());
    for (FlexWidget* pContainer : containers)
    {
        const QString sParent = pContainer->parentWidget() ? pContainer->parentWidget()->objectName() : QString();
        out << pContainer->objectName() << static_cast<qint32>(pContainer->viewMode()) << sParent;
    }
    QStringList docks;
    for (DockWidget* pDock : dockWidgets())
    {
        if (!pDock->objectName().isEmpty())
            docks.append(pDock->objectName());
    }
    out << static_cast<qint32>(docks.size());
    for (const QString& sName : docks)
        out << sName;
    out << m_pWindow->saveState(static_cast<int>(LAYOUT_VERSION));
    return bytes;
}

void FlexManager::DestroyDock(DockWidget* pDock)
{
    // The signal goes out while the dock is still whole. The content is detached before the delete
    // so that it survives the dock.
    emit dockWidgetDestroying(pDock);
    // Windows belong to the program, not to the dock.
    pDock->detachWidget();
    if (!m_pWindow.isNull())
        m_pWindow->removeDockWidget(pDock);
    m_Docks.removeAll(pDock);
    delete pDock;
}

void FlexManager::close()
{
    // Destroys every tracked dock, detaching its content first; it walks a copy of the list.
    for (DockWidget* pDock : dockWidgets())
        DestroyDock(pDock);
}

void FlexManager::OnFlexDockDestroyed(QWidget* pWidget)
{
    // Only detaches the window; the dock itself stays and stays tracked.
    if (DockWidget* pDock = dockWidget(pWidget))
        pDock->detachWidget();
}

// QProxyStyle takes ownership of the Fusion style it wraps.
FlexStyle::FlexStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
