// The whole monitor under a production line's load: the main window as the
// program makes it, 64 fake receivers on loopback TCP streaming binary logs,
// text logs, NMEA and RTCM3 at 200 KB/s each into 64 port tabs.
//
// BM_Monitor64Ports: measured over ZV_LOAD_SECONDS (20 by default) after a
// warm-up of 3 s:
// - gui_ms: the GUI thread's work in each 100 ms of wall clock, as its own
//   CPU time (what it computes, whatever other threads take), with its 50th,
//   95th and 99th percentiles and worst;
// - switch_ms: switching to another port's tab, until the window has been
//   laid out and painted (median and worst of 16 switches), and switch_cpu_ms
//   the GUI thread's CPU time for it;
// - rss_mb: the process's resident memory before the switches, after as long
//   again without visits, after every tab was visited once and after a
//   second round; rss_mb_idle_growth, what it grew over as long as a round
//   takes (64 x 60 ms) streaming without visits, right before the rounds, and
//   rss_mb_second_round_growth, what the second round of visits added;
// - close_s: closing the window ("Yes" to the close question) with every
//   port streaming;
// - bytes_lost: bytes the receivers sent once streaming that never reached
//   their port's data view (counted as the ports hand them over), and
//   bytes_lost_connecting, those of the answers while the ports connected;
// - load_avg: the machine's load average over the last minute, at the start
//   and at the end (the machine may be shared);
// - machine_stalls, machine_stalls_per_min, machine_stall_ms_max: what a
//   probe beside the program saw of the machine over the measurement (see
//   CMachineProbe): pieces of the same arithmetic that took more than 1 ms
//   beyond their median, and the most one took beyond it;
// - goals_missed: how many of the goals below the run missed, each named on
//   standard error: GUI work per tick p99 under 10 ms, a tab switch under
//   50 ms, closing under 1 s, a second round of visits adding no more than
//   streaming alone does (2 MB of slack), no byte lost. Only reported: on a
//   loaded machine the time figures say little.
//
// BM_MonitorEveryView/<ports>/<bytes per second>: the same program with every
// view open on the first port's tab (sky plot, CN0 bars, track plot, height
// plot, INS status, range table, receiver status, and the map window on its
// offline page, which needs no network), at 1920 by 1080, and every
// port logged into a file of its own, measured over ZV_LOAD_SECONDS (600 by
// default) after a warm-up of 3 s:
// - gui_ms: the GUI thread's work in each 100 ms, as above;
// - rss_mb_first_minute, rss_mb_end: resident memory after the first minute
//   of the measurement (the first half of a run shorter than two minutes)
//   and at its end, and rss_growth_pct between them;
// - bytes_lost: bytes the receivers sent once their port was logging that
//   their port's log file does not hold, read from the files after the
//   program closed (ports_losing: how many files lack bytes); MB_sent, and
//   MB_logged: what the files hold;
// - load_avg, machine_stalls: as above;
// - views_shown: the views in sight; map_page_loaded: 1 once the map's page
//   has loaded (before the measurement);
// - goals_missed: as above, for GUI work per 100 ms at 64 ports and 200 KB/s
//   (and any load but the next) p99 under 10 ms and worst under 20 ms, at 32
//   ports and 100 KB/s p99 under 5 ms; no byte lost; resident memory growing
//   by less than 5 % from the first minute to the end.
// A shorter run for a first look: ZV_LOAD_SECONDS=20. With ZV_TRACE_WINDOWS=<ms>
// it names on standard error, for every 100 ms that took the GUI thread more
// than <ms>, the objects whose events took the most of it (each event's own
// time, without the events it sent on), and their totals over the run: the
// main window's tick with its phase among the views' ticks, paints (12),
// queued calls such as a port's hand-over (43), window updates (77).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <utility>
#include <vector>

#include "codec/profile.h"
#include "monitor/app/zorvik_monitor.h"
#include "monitor/config/recv_status_diag.h"
#include "monitor/ports/port_manager.h"
#include "monitor/shell/docking.h"
#include "monitor/shell/port_tab.h"
#include "monitor/shell/txt_browser.h"
#include "monitor/views/cn0_bar_chart.h"
#include "monitor/views/height_plot.h"
#include "monitor/views/ins_status.h"
#include "monitor/views/range_view.h"
#include "monitor/views/sky_plot.h"
#include "monitor/views/track_plot.h"
#include "monitor/views/web/map_window.h"
#include "support/headless_web.h"
#include "support/monitor/fake_receiver.h"
#include "support/monitor/memory_port_ctrl.h"
#include "support/monitor/receiver_ports.h"
#include "support/scripted_prompt.h"
#include "ui_QZorvikMonitor.h"

namespace
{
constexpr int kPorts = 64;
constexpr uint32_t kBytesPerSecond = 200000;

double ThreadCpuMs();

// The GUI thread's work per object and event in the current 100 ms, for
// ZV_TRACE_WINDOWS.
struct WINDOW_TRACE_T
{
    double ThresholdMs = -1; // tracing is off below 0
    QObject* pTick = nullptr;
    const QZorvikMonitor* pWindow = nullptr;
    std::vector<double> Nested; // time of the events sent on by each event being handled
    std::map<std::string, double> Window, Total;

    static WINDOW_TRACE_T& Get()
    {
        static WINDOW_TRACE_T trace;
        return trace;
    }
    bool On() const { return ThresholdMs >= 0; }
    // Ends a window of dMs of work: named when measured and above the threshold.
    void EndWindow(double dMs, bool bMeasured)
    {
        if (bMeasured)
            for (const auto& item : Window)
                Total[item.first] += item.second;
        // What the kernel did in the thread's time: a page touched for the
        // first time can cost far more on a virtual machine than the code
        // that touched it.
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        const double dSystemMs = static_cast<double>(usage.ru_stime.tv_sec) * 1e3 + usage.ru_stime.tv_usec / 1e3;
        const long nFaults = usage.ru_minflt + usage.ru_majflt;
        if (bMeasured && dMs > ThresholdMs)
        {
            std::fprintf(stderr, "trace: 100 ms with %.2f ms of GUI work (%.0f ms in the kernel, %ld page faults)\n",
                         dMs, dSystemMs - LastSystemMs, nFaults - LastFaults);
            Print(Window, 10);
        }
        LastSystemMs = dSystemMs;
        LastFaults = nFaults;
        Window.clear();
    }
    double LastSystemMs = 0;
    long LastFaults = 0;
    // Names the objects and events that took the most over the run, and
    // starts the totals anew.
    void EndRun()
    {
        if (!On())
            return;
        std::fprintf(stderr, "trace: over the whole run\n");
        Print(Total, 30);
        Total.clear();
    }
    static void Print(const std::map<std::string, double>& Items, size_t nMax)
    {
        std::vector<std::pair<double, std::string>> sorted;
        for (const auto& item : Items)
            sorted.emplace_back(item.second, item.first);
        std::sort(sorted.rbegin(), sorted.rend());
        for (size_t i = 0; i < std::min(nMax, sorted.size()); ++i)
            std::fprintf(stderr, "trace: %9.2f ms  %s\n", sorted[i].first, sorted[i].second.c_str());
    }
};

// The application, timing each event of the GUI thread when tracing.
class CTracingApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* pReceiver, QEvent* pEvent) override
    {
        WINDOW_TRACE_T& trace = WINDOW_TRACE_T::Get();
        if (!trace.On() || QThread::currentThread() != thread())
            return QApplication::notify(pReceiver, pEvent);
        // Named before the event: handling it may delete the receiver.
        std::string sKey = pReceiver->metaObject()->className();
        if (pReceiver->parent() != nullptr)
            sKey += std::string("<") + pReceiver->parent()->metaObject()->className();
        sKey += "/" + pReceiver->objectName().toStdString() + " event " + std::to_string(int(pEvent->type()));
        if (pReceiver->isWidgetType())
            sKey += static_cast<QWidget*>(pReceiver)->isVisible() ? " shown" : " hidden";
        const bool bTick = pReceiver == trace.pTick && trace.pWindow != nullptr;
        const uint nPhase = bTick ? trace.pWindow->TickCount() % QZorvikMonitor::CN0_TICKS : 0;
        const double dStart = ThreadCpuMs();
        trace.Nested.push_back(0);
        const bool bDone = QApplication::notify(pReceiver, pEvent);
        const double dAll = ThreadCpuMs() - dStart;
        const double dOwn = dAll - trace.Nested.back();
        trace.Nested.pop_back();
        if (!trace.Nested.empty())
            trace.Nested.back() += dAll;
        if (bTick)
            sKey += " (tick " + std::to_string(nPhase) + " of " + std::to_string(QZorvikMonitor::CN0_TICKS) + ")";
        trace.Window[sKey] += dOwn;
        return bDone;
    }
};

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_app";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Windows that hold a web view (map, help pages) start Qt WebEngine.
    SetHeadlessWebEngine();
    // A user of its own: what earlier runs kept (the automatic logging's list
    // of every port ever opened) would weigh on this one.
    static QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    // Never destroyed: torn down among the exit handlers, after Qt's own
    // thread storage, the web engine's GL context would crash the process.
    if (qEnvironmentVariableIsSet("ZV_TRACE_WINDOWS"))
        WINDOW_TRACE_T::Get().ThresholdMs = qEnvironmentVariable("ZV_TRACE_WINDOWS").toDouble();
    static QApplication* pApp = new CTracingApplication(argc, argv);
    return *pApp;
}

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double RssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double Percentile(std::vector<double> v, int nPercent)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(nPercent) / 100)];
}

// The GUI thread's work per 100 ms: its 50th, 95th and 99th percentiles and worst.
void CountGuiWork(benchmark::State& State, const std::vector<double>& Gui)
{
    State.counters["gui_ms_p50"] = Percentile(Gui, 50);
    State.counters["gui_ms_p95"] = Percentile(Gui, 95);
    State.counters["gui_ms_p99"] = Percentile(Gui, 99);
    State.counters["gui_ms_max"] = Percentile(Gui, 100);
}

// The seconds an environment variable sets, else nDefault.
int SecondsFrom(const char* pVariable, int nDefault)
{
    return qEnvironmentVariableIsSet(pVariable) ? qEnvironmentVariableIntValue(pVariable) : nDefault;
}

double LoadAverage()
{
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    return loadavg.open(QIODevice::ReadOnly) ? loadavg.readAll().split(' ').value(0).toDouble() : 0;
}

// A probe of the machine beside the program: a thread that does the same
// piece of arithmetic (about half a millisecond of it) every 10 ms, a share
// of a CPU like the GUI thread's, and times each piece on its own CPU clock as
// the GUI thread's work is timed. On a quiet machine every piece takes about
// as long; on a virtual machine whose CPUs are now and then taken from it
// without the guest counting the time as stolen, the thread's clock runs on
// meanwhile and a piece takes tens of milliseconds more. Windows of GUI work
// above the goals in a run whose probe saw such pieces may be the machine's.
class CMachineProbe
{
public:
    CMachineProbe()
    {
        // The piece's size, from the quickest of a few tries.
        double dQuickest = 1e9;
        for (int i = 0; i < 20; ++i)
            dQuickest = std::min(dQuickest, Piece(kCalibration));
        m_nLoops = static_cast<long>(kCalibration * kPieceMs / std::max(dQuickest, 1e-3));
        m_Thread = std::thread(
            [this]
            {
                while (!m_bStop.load())
                {
                    m_Pieces.push_back(Piece(m_nLoops));
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            });
    }
    ~CMachineProbe() { Stop(); }
    void Stop()
    {
        m_bStop.store(true);
        if (m_Thread.joinable())
            m_Thread.join();
    }
    // probe_ms_p50: the median piece; machine_stalls: pieces that took more
    // than kStallMs beyond it, machine_stalls_per_min, and
    // machine_stall_ms_max: the most a piece took beyond it.
    void Count(benchmark::State& State, double dSeconds)
    {
        Stop();
        const double dMedian = Percentile(m_Pieces, 50);
        int nStalls = 0;
        double dWorst = 0;
        for (double d : m_Pieces)
        {
            nStalls += d - dMedian > kStallMs;
            dWorst = std::max(dWorst, d - dMedian);
        }
        State.counters["probe_ms_p50"] = dMedian;
        State.counters["machine_stalls"] = nStalls;
        State.counters["machine_stalls_per_min"] = nStalls * 60.0 / std::max(dSeconds, 1.0);
        State.counters["machine_stall_ms_max"] = dWorst;
    }

private:
    static constexpr long kCalibration = 200000;
    static constexpr double kPieceMs = 0.5;
    static constexpr double kStallMs = 1.0;
    static double Piece(long nLoops)
    {
        const double dStart = ThreadCpuMs();
        volatile double x = 0;
        for (long i = 0; i < nLoops; ++i)
            x = x + static_cast<double>(i) * 0.5;
        return ThreadCpuMs() - dStart;
    }
    long m_nLoops = kCalibration;
    std::atomic<bool> m_bStop{false};
    std::vector<double> m_Pieces; // the probe's thread's own until it stops
    std::thread m_Thread;
};

// Counts the goals a run missed and names each on standard error.
struct GOALS_T
{
    int Missed = 0;
    void Check(bool bMet, const char* pGoal, double dValue)
    {
        if (bMet)
            return;
        ++Missed;
        std::fprintf(stderr, "goal missed: %s (%.2f)\n", pGoal, dValue);
    }
};

// The main window as the program makes it, shown at that size.
std::unique_ptr<QZorvikMonitor> NewMonitor(const QSize& Size)
{
    auto pWindow = std::make_unique<QZorvikMonitor>();
    PrepareMonitorApplication(*qApp, *pWindow);
    pWindow->show();
    pWindow->resize(Size);
    QCoreApplication::processEvents();
    return pWindow;
}

// Every view, on the current port's tab, each in a window of its own side by
// side, as on an engineer's second screen: all of them in sight; with bMap the
// map window too. The views and the actions that show them.
std::vector<std::pair<QAction*, QWidget*>> ShowEveryView(QZorvikMonitor& Window, bool bMap)
{
    const MONITOR_WINDOWS_T& w = Window.Windows();
    Ui::QZorvikMonitor& ui = *Window.Form();
    ui.actionProfressional->trigger();
    std::vector<std::pair<QAction*, QWidget*>> views = {
        {ui.actionSkyPlot, w.pSkyPlot},      {ui.actionCN0, w.pCN0},
        {ui.actionTrackPlot, w.pTrackPlot},  {ui.actionPositionHeightPlot, w.pHeightPlot},
        {ui.actionINStatus, w.pINStatus},    {ui.actionRangeParser, w.pRangeView},
        {ui.actionRecvStatus, w.pRecvStatus}};
    if (bMap)
        views.emplace_back(ui.actionMapWindow, w.pMapWindow);
    for (size_t i = 0; i < views.size(); ++i)
    {
        views[i].first->trigger();
        if (DockWidget* pDock = FlexManager::instance()->dockWidget(views[i].second))
        {
            pDock->setFloating(true);
            pDock->setGeometry(static_cast<int>(i % 4) * 480, static_cast<int>(i / 4) * 540, 480, 540);
            pDock->show();
        }
    }
    return views;
}

// nPorts fake receivers on loopback TCP, each connected to a port of the
// window; false when a port did not open or its receiver did not answer.
bool ConnectReceivers(QZorvikMonitor& Window, int nPorts, std::vector<std::unique_ptr<FakeReceiver>>* pReceivers)
{
    const MONITOR_WINDOWS_T& w = Window.Windows();
    for (int i = 0; i < nPorts; ++i)
    {
        // Only their byte counts are used: they keep nothing of what they
        // send, so that the process's memory is the monitor's.
        RECEIVER_RULES_T rules;
        rules.KeepSent = false;
        pReceivers->push_back(std::make_unique<FakeReceiver>(rules));
        TCP_CONFIG_T tcp;
        tcp.IPAddress = QStringLiteral("127.0.0.1");
        tcp.Port = pReceivers->back()->Listen();
        if (tcp.Port == 0 || w.pPortManager->AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_TCP, &tcp) != 0)
            return false;
    }
    CPortTab& tabs = *w.pPortTab;
    return tabs.count() == nPorts && WaitUntil(
                                         [&]
                                         {
                                             for (int i = 0; i < nPorts; ++i)
                                                 if (!tabs.GetPortCtrl(i)->IsPropertyValid())
                                                     return false;
                                             return true;
                                         });
}

// Runs the event loop, as the program does, for nMs of wall clock; with
// pWindows, the GUI thread's CPU time in each 100 ms is appended to it.
void Run(int nMs, std::vector<double>* pWindows)
{
    QEventLoop loop;
    QTimer::singleShot(nMs, &loop, &QEventLoop::quit);
    QTimer window;
    window.setTimerType(Qt::PreciseTimer);
    double dCpu = ThreadCpuMs();
    QObject::connect(&window, &QTimer::timeout,
                     [&]
                     {
                         const double dNow = ThreadCpuMs();
                         if (pWindows != nullptr)
                             pWindows->push_back(dNow - dCpu);
                         if (WINDOW_TRACE_T::Get().On())
                             WINDOW_TRACE_T::Get().EndWindow(dNow - dCpu, pWindows != nullptr);
                         dCpu = dNow;
                     });
    window.start(100);
    loop.exec();
}

void BM_Monitor64Ports(benchmark::State& state)
{
    App();
    SetCodecProfile(CODEC_PROFILE_MONITOR);
    const int nSeconds = SecondsFrom("ZV_LOAD_SECONDS", 20);
    CScriptedPrompt prompt;
    auto pWindow = NewMonitor(QSize(1366, 768));
    const MONITOR_WINDOWS_T& w = pWindow->Windows();
    CPortTab& tabs = *w.pPortTab;

    // What each view is handed, counted beside it in the GUI thread.
    QHash<uint, uint64_t> handed;
    QObject::connect(w.pPortManager, &QZvPortManager::SignalPostAddPort, &tabs,
                     [&](uint, QZvPortCtrlBase::PORT_TYPE_E, QZvPortCtrlBase* pCtrl)
                     {
                         QObject::connect(pCtrl, &QZvPortCtrlBase::SignalUpdateUI, &tabs,
                                          [&handed](uint uid, QZvPortCtrlBase::PORT_TYPE_E, QByteArray Data)
                                          { handed[uid] += static_cast<uint64_t>(Data.size()); });
                     });
    std::vector<std::unique_ptr<FakeReceiver>> receivers;
    if (!ConnectReceivers(*pWindow, kPorts, &receivers))
    {
        state.SkipWithError("a port did not open or its receiver did not answer");
        return;
    }
    std::vector<uint> ids;
    for (int i = 0; i < tabs.count(); ++i)
        ids.push_back(tabs.GetPortUniqueID(i));
    tabs.setCurrentIndex(0);
    // Bytes sent since the streaming began that their view was not handed.
    // What the receivers answered while the ports connected is counted
    // apart: on a loaded machine a port may hand that answer over before the
    // count beside its view is connected.
    std::vector<uint64_t> sentAtStart(kPorts), handedAtStart(kPorts);
    auto lost = [&]
    {
        uint64_t n = 0;
        for (int i = 0; i < kPorts; ++i)
        {
            const uint64_t sent = receivers[static_cast<size_t>(i)]->SentBytes() - sentAtStart[static_cast<size_t>(i)];
            const uint64_t got = handed.value(ids[static_cast<size_t>(i)]) - handedAtStart[static_cast<size_t>(i)];
            n += sent > got ? sent - got : 0;
        }
        return n;
    };
    WaitUntil([&] { return lost() == 0; }, 5000);
    const uint64_t nLostConnecting = lost();
    for (int i = 0; i < kPorts; ++i)
    {
        sentAtStart[static_cast<size_t>(i)] = receivers[static_cast<size_t>(i)]->SentBytes();
        handedAtStart[static_cast<size_t>(i)] = handed.value(ids[static_cast<size_t>(i)]);
    }

    std::vector<double> gui, switches, switchesCpu;
    double dRssBefore = 0, dRssIdleStart = 0, dRssStreaming = 0, dRssVisited = 0, dRssVisitedTwice = 0, dCloseS = 0;
    const double dLoadStart = LoadAverage();
    for (auto _ : state)
    {
        for (auto& pRx : receivers)
            pRx->StartStream(STREAM_ALL, kBytesPerSecond);
        Run(3000, nullptr);
        CMachineProbe probe;
        Run(nSeconds * 1000, &gui);
        probe.Count(state, nSeconds);

        dRssBefore = RssMb();
        // Tab switches, each followed by half a second of streaming.
        for (int k = 1; k <= 16; ++k)
        {
            QElapsedTimer t;
            t.start();
            const double dCpu = ThreadCpuMs();
            tabs.setCurrentIndex((k * 37) % kPorts);
            QCoreApplication::processEvents();
            switches.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            switchesCpu.push_back(ThreadCpuMs() - dCpu);
            Run(500, nullptr);
        }
        // As long as a round of visits takes, without visiting: what streaming alone adds.
        dRssIdleStart = RssMb();
        Run(64 * 60, nullptr);
        dRssStreaming = RssMb();
        for (int round = 0; round < 2; ++round)
        {
            for (int i = 0; i < kPorts; ++i)
            {
                tabs.setCurrentIndex(i);
                Run(50, nullptr);
            }
            (round == 0 ? dRssVisited : dRssVisitedTwice) = RssMb();
        }
        for (auto& pRx : receivers)
            pRx->StopStream();
    }
    // Whatever was sent reaches its view once the ports hand it over.
    WaitUntil([&] { return lost() == 0; }, 15000);
    uint64_t nSent = 0;
    for (auto& pRx : receivers)
        nSent += pRx->SentBytes();
    const uint64_t nLost = lost();
    state.counters["bytes_lost"] = static_cast<double>(nLost);
    state.counters["bytes_lost_connecting"] = static_cast<double>(nLostConnecting);
    state.counters["MB_sent"] = static_cast<double>(nSent) / 1e6;

    // Closing with every port streaming.
    for (auto& pRx : receivers)
        pRx->StartStream(STREAM_ALL, kBytesPerSecond);
    Run(2000, nullptr);
    prompt.Answers = {true};
    QElapsedTimer closing;
    closing.start();
    pWindow->close();
    dCloseS = static_cast<double>(closing.nsecsElapsed()) / 1e9;
    pWindow.reset();
    for (auto& pRx : receivers)
        pRx->StopStream();
    const double dLoadEnd = LoadAverage();

    const double dIdleGrowth = dRssStreaming - dRssIdleStart;
    const double dSecondRound = dRssVisitedTwice - dRssVisited;
    GOALS_T goals;
    goals.Check(Percentile(gui, 99) < 10, "GUI work per 100 ms, 99th percentile, under 10 ms", Percentile(gui, 99));
    goals.Check(Percentile(switches, 100) < 50, "every tab switch under 50 ms", Percentile(switches, 100));
    goals.Check(dCloseS < 1, "closing under 1 s", dCloseS);
    goals.Check(dSecondRound <= std::max(dIdleGrowth, 0.0) + 2,
                "a second round of visits adds no more than streaming alone (MB)", dSecondRound);
    goals.Check(nLost == 0, "no byte lost", static_cast<double>(nLost));
    CountGuiWork(state, gui);
    state.counters["switch_ms_median"] = Percentile(switches, 50);
    state.counters["switch_ms_max"] = Percentile(switches, 100);
    state.counters["switch_cpu_ms_median"] = Percentile(switchesCpu, 50);
    state.counters["switch_cpu_ms_max"] = Percentile(switchesCpu, 100);
    state.counters["rss_mb_before_visits"] = dRssBefore;
    state.counters["rss_mb_streaming_on"] = dRssStreaming;
    state.counters["rss_mb_visited_once"] = dRssVisited;
    state.counters["rss_mb_visited_twice"] = dRssVisitedTwice;
    state.counters["rss_mb_idle_growth"] = dIdleGrowth;
    state.counters["rss_mb_second_round_growth"] = dSecondRound;
    state.counters["close_s"] = dCloseS;
    state.counters["load_avg_start"] = dLoadStart;
    state.counters["load_avg_end"] = dLoadEnd;
    state.counters["goals_missed"] = goals.Missed;
    SetCodecProfile(CODEC_PROFILE_CONVERTER);
}
BENCHMARK(BM_Monitor64Ports)->Iterations(1)->Unit(benchmark::kSecond);

void BM_MonitorEveryView(benchmark::State& state)
{
    App();
    SetCodecProfile(CODEC_PROFILE_MONITOR);
    const int nPorts = static_cast<int>(state.range(0));
    const uint32_t nBytesPerSecond = static_cast<uint32_t>(state.range(1));
    const int nSeconds = SecondsFrom("ZV_LOAD_SECONDS", 600);
    QTemporaryDir logs;
    CScriptedPrompt prompt;
    auto pWindow = NewMonitor(QSize(1920, 1080));
    const MONITOR_WINDOWS_T& w = pWindow->Windows();
    CPortTab& tabs = *w.pPortTab;
    std::vector<std::unique_ptr<FakeReceiver>> receivers;
    if (!logs.isValid() || !ConnectReceivers(*pWindow, nPorts, &receivers))
    {
        state.SkipWithError("a port did not open or its receiver did not answer");
        return;
    }

    // Every port logged into a file of its own, named as the user names it.
    std::vector<QString> files;
    std::vector<uint64_t> sentBefore;
    for (int i = 0; i < nPorts; ++i)
    {
        files.push_back(logs.filePath(QStringLiteral("port%1.log").arg(i)));
        prompt.Paths = {files.back()};
        tabs.OnSetLogFilename1Port(tabs.GetPortUniqueID(i));
    }
    if (!WaitUntil(
            [&]
            {
                for (int i = 0; i < nPorts; ++i)
                    if (!tabs.GetPortCtrl(i)->IsLogging())
                        return false;
                return true;
            }))
    {
        state.SkipWithError("a port did not log");
        return;
    }
    for (auto& pRx : receivers)
        sentBefore.push_back(pRx->SentBytes());

    tabs.setCurrentIndex(0);
    w.pMapWindow->findChild<QRadioButton*>(QStringLiteral("pRadioBDOfflineMap"))->setChecked(true);
    const std::vector<std::pair<QAction*, QWidget*>> views = ShowEveryView(*pWindow, true);
    // The map window makes its page now that it is in sight (else the first
    // fix would), and the page loads before the measurement starts.
    QCoreApplication::processEvents();
    w.pMapWindow->OnShow();
    bool bMapLoaded = false;
    if (QWebEngineView* pMap = w.pMapWindow->MapView())
        QObject::connect(pMap, &QWebEngineView::loadFinished, [&bMapLoaded](bool bOk) { bMapLoaded = bOk; });
    WaitUntil([&] { return bMapLoaded; }, 30000);
    int nViewsShown = 0;
    for (const auto& view : views)
        nViewsShown += view.second->isVisible();

    WINDOW_TRACE_T::Get().pTick = w.pTimer;
    WINDOW_TRACE_T::Get().pWindow = pWindow.get();
    std::vector<double> gui;
    double dRssFirstMinute = 0, dRssEnd = 0;
    const double dLoadStart = LoadAverage();
    for (auto _ : state)
    {
        for (auto& pRx : receivers)
            pRx->StartStream(STREAM_ALL, nBytesPerSecond);
        Run(3000, nullptr);
        CMachineProbe probe;
        // The first minute of a long run, the first half of a short one.
        const int nFirst = std::min(nSeconds / 2, 60);
        Run(nFirst * 1000, &gui);
        dRssFirstMinute = RssMb();
        Run((nSeconds - nFirst) * 1000, &gui);
        dRssEnd = RssMb();
        probe.Count(state, nSeconds);
        for (auto& pRx : receivers)
            pRx->StopStream();
    }
    const double dLoadEnd = LoadAverage();
    WINDOW_TRACE_T::Get().EndRun();
    WINDOW_TRACE_T::Get().pTick = nullptr;
    WINDOW_TRACE_T::Get().pWindow = nullptr;

    // What each receiver sent once its port logged, against what its port
    // wrote; then the files as they stand once the program closed them.
    std::vector<uint64_t> sent(receivers.size());
    const auto unwritten = [&]
    {
        uint64_t n = 0;
        for (int i = 0; i < nPorts; ++i)
        {
            sent[i] = receivers[i]->SentBytes() - sentBefore[i];
            const uint64_t nWritten = tabs.GetPortCtrl(i)->GetLogFileSize();
            n += sent[i] > nWritten ? sent[i] - nWritten : 0;
        }
        return n;
    };
    WaitUntil([&] { return unwritten() == 0; }, 30000);
    unwritten();
    prompt.Answers = {true};
    pWindow->close();
    pWindow.reset();
    uint64_t nLost = 0, nLogged = 0, nSent = 0;
    int nPortsLosing = 0;
    for (int i = 0; i < nPorts; ++i)
    {
        const uint64_t nFile = static_cast<uint64_t>(QFileInfo(files[i]).size());
        nLost += sent[i] > nFile ? sent[i] - nFile : 0;
        nPortsLosing += sent[i] > nFile;
        nLogged += nFile;
        nSent += sent[i];
    }

    CountGuiWork(state, gui);
    state.counters["rss_mb_first_minute"] = dRssFirstMinute;
    state.counters["rss_mb_end"] = dRssEnd;
    state.counters["rss_growth_pct"] = dRssFirstMinute > 0 ? 100.0 * (dRssEnd - dRssFirstMinute) / dRssFirstMinute : 0;
    state.counters["bytes_lost"] = static_cast<double>(nLost);
    state.counters["ports_losing"] = nPortsLosing;
    state.counters["MB_sent"] = static_cast<double>(nSent) / 1e6;
    state.counters["MB_logged"] = static_cast<double>(nLogged) / 1e6;
    state.counters["load_avg_start"] = dLoadStart;
    state.counters["load_avg_end"] = dLoadEnd;
    state.counters["views_shown"] = nViewsShown;
    state.counters["map_page_loaded"] = bMapLoaded;
    GOALS_T goals;
    // The goals of a production line's load (64 ports at 200 KB/s) and of
    // half of it (32 at 100 KB/s); other loads are held to the first.
    const bool bHalfLoad = nPorts <= 32 && nBytesPerSecond <= 100000;
    const double dGuiP99 = Percentile(gui, 99), dGuiMax = Percentile(gui, 100);
    if (bHalfLoad)
        goals.Check(dGuiP99 < 5, "GUI work per 100 ms, 99th percentile, under 5 ms", dGuiP99);
    else
    {
        goals.Check(dGuiP99 < 10, "GUI work per 100 ms, 99th percentile, under 10 ms", dGuiP99);
        goals.Check(dGuiMax < 20, "GUI work per 100 ms, worst, under 20 ms", dGuiMax);
    }
    goals.Check(nLost == 0, "no byte lost", static_cast<double>(nLost));
    goals.Check(state.counters["rss_growth_pct"] < 5, "resident memory flat (growth under 5 %)",
                state.counters["rss_growth_pct"]);
    state.counters["goals_missed"] = goals.Missed;
    for (auto& pRx : receivers)
        pRx->StopStream();
    SetCodecProfile(CODEC_PROFILE_CONVERTER);
}
BENCHMARK(BM_MonitorEveryView)->Args({32, 100000})->Args({64, 200000})->Iterations(1)->Unit(benchmark::kSecond);
// What a receiver streams in Seconds at BytesPerSecond: epoch after epoch of
// every kind, as the fake receivers send them.
QByteArray StreamedBytes(int nSeconds, uint32_t nBytesPerSecond)
{
    ReceiverStream stream;
    std::string bytes;
    const size_t nWanted = static_cast<size_t>(nSeconds) * nBytesPerSecond;
    while (bytes.size() < nWanted)
        for (const STREAM_ITEM_T& it : stream.NextEpoch(STREAM_ALL))
            bytes += it.Wire;
    return QByteArray(bytes.data(), static_cast<int>(nWanted));
}

// The GUI thread's part of the replay, alone in a function so that an
// instruction count can be limited to it (callgrind --toggle-collect).
// With bPaced each step takes its 50 ms of wall clock, the thread sleeping
// out the rest as the program's GUI thread waits for its next event.
void __attribute__((noinline))
ReplayGuiWork(QZorvikMonitor& Window, std::vector<CMemoryPortCtrl*>& Ports, const QByteArray& Stream,
              uint32_t nBytesPerSecond, int nSeconds, std::vector<double>* pWindows, bool bPaced = false)
{
    constexpr int kStepMs = 50;
    QElapsedTimer wall;
    wall.start();
    const int nActiveBytes = static_cast<int>(nBytesPerSecond / (1000 / QZvPortCtrlBase::ACTIVE_TIMER_INTERVAL));
    std::vector<int> at(Ports.size(), 0);
    // The data views stamp their hand-overs on the stream's clock, which runs
    // on from one call to the next.
    static qint64 nStreamMs = 0;
    const qint64 nStartMs = nStreamMs;
    CZvTxtBrowser::SetClock([] { return nStreamMs; });
    double dCpu = ThreadCpuMs();
    for (int nStep = 0; nStep < nSeconds * 1000 / kStepMs; ++nStep)
    {
        const int nMs = nStep * kStepMs;
        nStreamMs = nStartMs + nMs;
        for (size_t i = 0; i < Ports.size(); ++i)
        {
            // The current port every ACTIVE_TIMER_INTERVAL, the others once a
            // second at the phase their ID gives them.
            const bool bCurrent = i == 0;
            const uint nInterval =
                bCurrent ? QZvPortCtrlBase::ACTIVE_TIMER_INTERVAL : QZvPortCtrlBase::INACTIVE_TIMER_INTERVAL;
            const uint nPhase = bCurrent ? 0 : (Ports[i]->UniquePortID * 618u) % nInterval / kStepMs * kStepMs;
            if (static_cast<uint>(nMs) % nInterval != nPhase)
                continue;
            const int n = bCurrent ? nActiveBytes : static_cast<int>(nBytesPerSecond);
            if (at[i] + n > Stream.size())
                at[i] = 0;
            Ports[i]->Receive(Stream.mid(at[i], n));
            at[i] += n;
        }
        // The main window's ticks as they fall once drawn to the current
        // port's rhythm: one on its hand-over, one midway.
        if (nMs % QZorvikMonitor::TIMER_INTERVAL_MS == 0)
            Window.OnUpdateDiag();
        QCoreApplication::processEvents();
        if (nMs % 100 == 100 - kStepMs)
        {
            const double dNow = ThreadCpuMs();
            pWindows->push_back(dNow - dCpu);
            if (WINDOW_TRACE_T::Get().On())
                WINDOW_TRACE_T::Get().EndWindow(dNow - dCpu, true);
            dCpu = dNow;
        }
        const qint64 nLeftMs = (nStep + 1) * kStepMs - wall.elapsed();
        if (bPaced && nLeftMs > 0)
            QThread::msleep(static_cast<unsigned long>(nLeftMs));
    }
    nStreamMs = nStartMs + static_cast<qint64>(nSeconds) * 1000;
    CZvTxtBrowser::SetClock(nullptr);
}

// BM_MonitorEveryViewReplay/<ports>/<bytes per second>: the GUI thread's share
// of BM_MonitorEveryView alone, repeatable to the instruction: ports in memory
// (no threads, no sockets) hand over what a receiver streams as the ports do
// (the current one every 200 ms, the others a second of bytes once a second
// at the phase their ID gives them), the main window's tick runs every 100 ms
// of the stream (its own timer stopped) where it keeps to the current port's
// rhythm, on each hand-over and midway, the data views stamping hand-overs
// on the stream's clock, and the events they post are
// processed after each 50 ms step. Every view but the map is in sight as in
// BM_MonitorEveryView (the map's page is drawn by the web engine's own
// process). ZV_REPLAY_SECONDS seconds of stream (10 by default) after one of
// warm-up; gui_ms: the thread's CPU time per 100 ms of stream. As fast as the
// thread goes by default; with ZV_REPLAY_PACED=1 in the stream's time, the
// thread waiting between steps as the program's does (and finding its caches
// as cold). ZV_REPLAY_RUNS=<n> replays the same seconds n times and takes
// each 100 ms's median over the runs: the same work in the same window each
// time, so that a window the machine stretched in one run (machine_stalls)
// does not count as the program's. For the instruction count of the measured
// part:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*ReplayGuiWork*'
//     build/release/bench/bench_app --benchmark_filter=MonitorEveryViewReplay/64
void BM_MonitorEveryViewReplay(benchmark::State& state)
{
    App();
    SetCodecProfile(CODEC_PROFILE_MONITOR);
    const int nPorts = static_cast<int>(state.range(0));
    const uint32_t nBytesPerSecond = static_cast<uint32_t>(state.range(1));
    const int nSeconds = SecondsFrom("ZV_REPLAY_SECONDS", 10);
    CScriptedPrompt prompt;
    auto pWindow = NewMonitor(QSize(1920, 1080));
    const MONITOR_WINDOWS_T& w = pWindow->Windows();
    w.pTimer->stop();
    CPortTab& tabs = *w.pPortTab;
    std::vector<CMemoryPortCtrl*> ports;
    for (int i = 0; i < nPorts; ++i)
    {
        ports.push_back(new CMemoryPortCtrl);
        tabs.OnAddPort(ports.back()->UniquePortID, ports.back()->PortType, ports.back());
    }
    tabs.setCurrentIndex(0);
    const std::vector<std::pair<QAction*, QWidget*>> views = ShowEveryView(*pWindow, false);
    QCoreApplication::processEvents();
    int nViewsShown = 0;
    for (const auto& view : views)
        nViewsShown += view.second->isVisible();
    const QByteArray stream = StreamedBytes(4, nBytesPerSecond);

    const bool bPaced = qEnvironmentVariableIntValue("ZV_REPLAY_PACED") != 0;
    const int nRuns = std::max(1, qEnvironmentVariableIntValue("ZV_REPLAY_RUNS"));
    std::vector<double> gui, warmUp;
    for (auto _ : state)
    {
        ReplayGuiWork(*pWindow, ports, stream, nBytesPerSecond, 1, &warmUp, bPaced);
        WINDOW_TRACE_T::Get().Total.clear();
        CMachineProbe probe;
        QElapsedTimer clock;
        clock.start();
        std::vector<std::vector<double>> runs(static_cast<size_t>(nRuns));
        for (size_t r = 0; r < runs.size(); ++r)
        {
            // Paced runs begin at other instants of a second from one another:
            // what stretches a machine's threads now and then may come at a
            // rhythm of its own, and would fall in the same windows each time.
            if (bPaced && r > 0)
                QThread::msleep(197);
            ReplayGuiWork(*pWindow, ports, stream, nBytesPerSecond, nSeconds, &runs[r], bPaced);
        }
        probe.Count(state, clock.elapsed() / 1000.0);
        // Each window's median over the runs.
        for (size_t k = 0; k < runs.front().size(); ++k)
        {
            std::vector<double> same;
            for (const std::vector<double>& run : runs)
                same.push_back(run[k]);
            gui.push_back(Percentile(same, 50));
            if (WINDOW_TRACE_T::Get().On() && gui.back() > WINDOW_TRACE_T::Get().ThresholdMs)
            {
                std::fprintf(stderr, "trace: window %zu, median %.2f ms, runs:", k, gui.back());
                for (double d : same)
                    std::fprintf(stderr, " %.2f", d);
                std::fprintf(stderr, "\n");
            }
        }
    }
    WINDOW_TRACE_T::Get().EndRun();
    CountGuiWork(state, gui);
    state.counters["gui_ms_mean"] = std::accumulate(gui.begin(), gui.end(), 0.0) / std::max<size_t>(gui.size(), 1);
    state.counters["views_shown"] = nViewsShown;
    state.counters["runs"] = nRuns;
    state.counters["paced"] = bPaced;
    prompt.Answers = {true};
    pWindow->close();
    pWindow.reset();
    for (CMemoryPortCtrl* p : ports)
        delete p;
    SetCodecProfile(CODEC_PROFILE_CONVERTER);
}
BENCHMARK(BM_MonitorEveryViewReplay)->Args({32, 100000})->Args({64, 200000})->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
