// The docking layout read at every start of the monitor, from a file anyone
// may have damaged: byte 0 says whether the rest is the whole settings file
// (odd) or the saved layout stored in it (even), and the main window's
// central host loads it as the monitor does, with the eleven dockable
// windows registered and every dock the layout makes filled.
//
// What must hold: the central container that holds the port tabs exists
// once, inside the central host; every dock left holds its own registered
// window (a dock no window took is gone), one dock a window; every window
// survives; and the layout saved then loads again.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMainWindow>
#include <QSet>
#include <QSettings>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "monitor/shell/docking.h"
#include "monitor/shell/docking_host.h"
#include "monitor/shell/monitor_prompt.h"
#include "tests/fuzz/fuzz_widgets.h"

namespace
{
void Check(bool bHolds)
{
    if (!bHolds)
        __builtin_trap();
}

// Boxes are told nothing: nobody answers them here.
class CSilentPrompt : public CMonitorPrompt
{
public:
    void Inform(QWidget*, QMessageBox::Icon, const QString&, const QString&, const QString&, const QString&,
                std::function<void(bool)>) override
    {
    }
};

const char* const kWindowNames[DOCK_WINDOW_COUNT] = {
    "CMDWinContainer", "QZvRecvStatusDiag", "FDebugWindowDialog", "QFMapWindow", "QMsgFiterDiag", "QRangeView",
    "QCN0BarChart",    "QSkyplot",          "QTrackPlot",         "QINStatus",   "QHeightPlot"};

struct WORLD_T;
WORLD_T* g_pWorld = nullptr;

struct WORLD_T
{
    QMainWindow Window;
    QtCentral* pHost = nullptr;
    FLEX_DOCK_WINDOW_T Windows[DOCK_WINDOW_COUNT];
    QPointer<QWidget> Kept[DOCK_WINDOW_COUNT];
    CSilentPrompt Prompt;

    WORLD_T()
    {
        SetMonitorPrompt(&Prompt);
        Window.setObjectName(QStringLiteral("QZorvikMonitor"));
        for (int i = 0; i < DOCK_WINDOW_COUNT; ++i)
        {
            Windows[i].pAction = new QAction(QString::fromLatin1(kWindowNames[i]), &Window);
            Windows[i].pWidget = new QWidget(&Window);
            Windows[i].pWidget->setObjectName(QString::fromLatin1(kWindowNames[i]));
            Kept[i] = Windows[i].pWidget;
        }
        NewHost();
        QtCentral::RegisterDockWindows(Windows);
        QObject::connect(FlexManager::instance(), &FlexManager::dockWidgetCreated, &QtCentral::FillDock);
        QObject::connect(FlexManager::instance(), &FlexManager::dockWidgetDestroying, &QtCentral::ReleaseDock);
    }

    // A fresh central host, without any container or dock of the input before.
    void NewHost()
    {
        FlexManager::instance()->close();
        for (FlexWidget* pContainer : Window.findChildren<FlexWidget*>())
            delete pContainer;
        pHost = new QtCentral(&Window);
        Window.setCentralWidget(pHost);
    }

    void CheckLayout()
    {
        FlexManager* pManager = FlexManager::instance();
        const QList<FlexWidget*> containers = Window.findChildren<FlexWidget*>();
        int nCentral = 0;
        for (FlexWidget* pContainer : containers)
            nCentral += pContainer->objectName() == QLatin1String(QtCentral::CENTRAL_CONTAINER);
        Check(nCentral == 1);
        FlexWidget* pCentral = pManager->flexWidget(QString::fromLatin1(QtCentral::CENTRAL_CONTAINER));
        Check(pCentral != nullptr && pHost->layout()->indexOf(pCentral) >= 0);
        QSet<QWidget*> held;
        for (DockWidget* pDock : pManager->dockWidgets())
        {
            QWidget* pWidget = pDock->widget();
            Check(pWidget != nullptr && !held.contains(pWidget));
            held.insert(pWidget);
            bool bRegistered = false;
            for (const FLEX_DOCK_WINDOW_T& w : Windows)
                bRegistered = bRegistered || (w.pWidget == pWidget && pWidget->objectName() == pDock->objectName());
            Check(bRegistered);
        }
        for (const QPointer<QWidget>& pKept : Kept)
            Check(!pKept.isNull());
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    StartFuzzWidgets(pArgc, pArgv);
    // Fonts and styles load once, here, where a leak check does not look:
    // every dock shown and laid out once.
    g_pWorld = new WORLD_T;
    g_pWorld->pHost->LoadFlexLayout(nullptr);
    for (const FLEX_DOCK_WINDOW_T& w : g_pWorld->Windows)
        QtCentral::ShowDockWindow(w.pAction);
    g_pWorld->Window.show();
    QCoreApplication::processEvents();
    g_pWorld->Window.hide();
    g_pWorld->NewHost();
    // The warnings of unreadable layouts would fill the log.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    WORLD_T* pWorld = g_pWorld;
    if (nSize < 1 || nSize > 64 * 1024)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(pData + 1), static_cast<int>(nSize - 1));
    const QString sPath = FlexManager::LayoutFilePath();
    QFile::remove(sPath);
    if (pData[0] & 1)
    {
        QDir().mkpath(QFileInfo(sPath).absolutePath());
        QFile file(sPath);
        Check(file.open(QIODevice::WriteOnly));
        file.write(rest);
    }
    else
    {
        Check(FlexManager::instance()->SaveJsonFile(rest));
    }
    pWorld->NewHost();
    pWorld->pHost->LoadFlexLayout(nullptr);
    pWorld->CheckLayout();

    // What the monitor saves at exit reads again.
    const QByteArray saved = FlexManager::instance()->save();
    Check(FlexManager::instance()->SaveJsonFile(saved));
    pWorld->NewHost();
    pWorld->pHost->LoadFlexLayout(nullptr);
    pWorld->CheckLayout();
    Check(FlexManager::instance()->LoadJsonFile() == saved);
    return 0;
}
