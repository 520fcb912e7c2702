/*
 * A worker thread that runs one board's tests in column order: reset, freset, reacquisition,
 * serial upgrade and command file, each only when its column is not blank. It never uses the port
 * itself: it emits signals for the bench to pass on (commands, log names, status requests, baud
 * rates, upgrades, relay frames) and learns the port's answers through SetBoardState, which wakes
 * WaitUntil under m_StateLock. Progress texts and the summary sit under m_StatusLock so the bench
 * can read them while the thread writes. SetRunning(false) or a negative tab index ends every
 * wait, and the summary's end reason records which of the two happened.
 */
#include "monitor/tools/regression_method.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <chrono>
#include <cmath>

#include "monitor/parsing/status_msg_parser.h"
#include "monitor/ports/config_file.h"
#include "monitor/shell/shell_log.h"
#include "monitor/tools/regression_files.h"
#include "monitor/tools/relay_board.h"

// Shared by all workers and changed from their threads, hence atomic; LiveCount keeps it equal to
// the number of run() calls in progress.
std::atomic<int> QRegressionMethod::s_nLive{0};

namespace
{
// Waits of the tests, in seconds.
constexpr int kResetReplyWait = 99;
// Compared against the elapsed time that WaitUntil hands its condition, counted in
// m_Timing.SecondMs units.
constexpr int kFixWaitMin = 20; // a fix counts once the board has had this long after its reset
constexpr int kFixWaitMax = 179;
constexpr int kFresetReplyWait = 49;
constexpr int kFresetSettle = 179;
constexpr int kBreakMin = 60, kBreakMax = 180;   // RF off
constexpr int kRestoreMin = 2, kRestoreMax = 60; // RF on, before the next break
constexpr int kUpgradeSettle = 5;                // after an upgrade request
constexpr int kBootWait = 24;                    // after an upgrade ended, before VERSION
constexpr int kAfterVersion = 2;
// Seconds the board's relay coil stays set in OnUartBoardAbnormal.
constexpr int kRelayOff = 5; // power off during a restart
constexpr int kSecondsPerHour = 3600;
constexpr int kFixRtk = 4;
constexpr uint kFresetRate = 115200;
// MakeLogFileName tries suffixes 1 to 999 in the day's folder; when all of them exist it returns
// no name and the test records REGRESSION_FAULT_NO_LOG_FILE.
constexpr int kLogNamesPerDay = 999;
// The images of the upgrade sequence, by their number in the image list.
constexpr int kUpgradeSequence[] = {2, 1, 2, 1, 2, 1, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// The sequence's length, 15 here; the serial upgrade test's total is this times the number of
// rates.
constexpr int kSequenceLength = static_cast<int>(sizeof kUpgradeSequence / sizeof kUpgradeSequence[0]);

// %1 takes the rate: a rate of 5 gives "log np5".
const char kSetupCommands[] = "unlogall\r\nlog np%1\r\nsaveconfig\r\nsaveconfig\r\n";
const char kInsSetupCommands[] = "inscommand disable\r\nunlogall\r\nlog np%1\r\nsaveconfig\r\nsaveconfig\r\n";
const char kBreakRf[] = "set BREAKRF 0\r\n";
const char kRestoreRf[] = "set BREAKRF 111111111\r\n";
const char kEndOfTest[] = "End of test";

// Progress(3, 11) gives "3//11".
QString Progress(qint64 nDone, qint64 nTotal) { return QStringLiteral("%1//%2").arg(nDone).arg(nTotal); }

// A whole number of cycles (0 or more) as the table holds it.
bool ReadCount(const QString& sText, int* pCount)
{
    bool bOk = false;
    // Base 10 and trimmed, so " 12 " reads as 12 while "0x10" and "-1" are refused.
    const int n = sText.trimmed().toInt(&bOk, 10);
    if (!bOk || n < 0)
        return false;
    *pCount = n;
    return true;
}

// The port part of a log name: no "." or ":", and nothing that would make a folder of it.
QString LogPortText(QString sPort)
{
    // Example: "a/b.c" becomes "a_b_c".
    for (const QChar c : {QLatin1Char('.'), QLatin1Char(':'), QLatin1Char('/'), QLatin1Char('\\')})
        sPort.replace(c, QLatin1Char('_'));
    return sPort;
}

// Counts the worker's thread while it runs.
struct LiveCount
{
    // The destructor runs on every return path of run(), so the count always drops back.
    explicit LiveCount(std::atomic<int>& n) : m_n(n) { ++m_n; }
    ~LiveCount() { --m_n; }
    std::atomic<int>& m_n;
};
} // namespace

QRegressionMethod::QRegressionMethod(QObject* pParent) : QThread(pParent) {}

QRegressionMethod::~QRegressionMethod()
{
    // Clearing the running flag makes any wait in progress return WAIT_STOPPED, so wait() does not
    // sit out a test's long waits; the thread is joined before the members it reads go.
    SetRunning(false);
    wait();
    m_ThreadEnd.Joined();
}

void QRegressionMethod::SetBoard(const QStringList& Row, uint UniquePortID, const QString& sLogRoot)
{
    m_Row = Row;
    // Padded to the table's 13 columns; a longer row is kept as it is.
    while (m_Row.size() < 13)
        m_Row.append(QString());
    m_UniquePortID = UniquePortID;
    m_sLogRoot = sLogRoot;
}

void QRegressionMethod::SetRunning(bool bRunning)
{
    m_bRunning = bRunning;
    // The flag is stored first and the notify is taken under the lock, so a waiter that has just
    // tested the flag while holding the lock is already in wait_for when the notify comes and
    // cannot miss it.
    std::lock_guard<std::mutex> lock(m_StateLock);
    m_StateChanged.notify_all();
}

void QRegressionMethod::SetBoardState(const REGRESSION_BOARD_STATE_T& State)
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    // The whole state is replaced, and every waiter re-tests its condition against it.
    m_State = State;
    m_StateChanged.notify_all();
}

REGRESSION_BOARD_STATE_T QRegressionMethod::BoardState() const
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    return m_State;
}

QStringList QRegressionMethod::GetStatusTexts() const
{
    // A copy taken under the lock, so the bench's timer reads a consistent set while the thread
    // writes.
    std::lock_guard<std::mutex> lock(m_StatusLock);
    QStringList texts;
    for (const QString& s : m_StatusTexts)
        texts << s;
    return texts;
}

REGRESSION_SUMMARY_T QRegressionMethod::GetSummary() const
{
    std::lock_guard<std::mutex> lock(m_StatusLock);
    return m_Summary;
}

// Turns false once the worker is stopped, or once a wait has seen the tab gone; every test loop
// checks it.
bool QRegressionMethod::Going() const { return m_bRunning.load() && !m_bPortGone.load(); }

QRegressionMethod::WAIT_E QRegressionMethod::WaitUntil(double dSeconds, const Condition& Done, int nLimitSecondMs)
{
    // SecondMs is the length of one test second; it is kept at 1 ms or more so the divisions and
    // the wait step never reach zero.
    const qint64 nSecondMs = qMax(1, m_Timing.SecondMs);
    const qint64 nLimitMs = nLimitSecondMs > 0 ? nLimitSecondMs : nSecondMs;
    // The limit uses nLimitSecondMs when one is given: 99 seconds at a ReplySecondMs of 10 gives
    // 990 ms.
    const qint64 nTotalMs = static_cast<qint64>(std::llround(qMax(0.0, dSeconds) * static_cast<double>(nLimitMs)));
    QElapsedTimer clock;
    clock.start();
    std::unique_lock<std::mutex> lock(m_StateLock);
    for (;;)
    {
        // Stop and a gone tab are tested before the condition, so they win over a condition met at
        // the same moment.
        if (!m_bRunning.load())
            return WAIT_STOPPED;
        if (m_State.TabIndex < 0)
        {
            // Marks the port gone so Going() turns false and every later test loop and test ends.
            m_bPortGone = true;
            return WAIT_STOPPED;
        }
        const qint64 nMs = clock.elapsed();
        // The condition gets the elapsed time in m_Timing.SecondMs units, not in the limit's
        // units; it is tested before the timeout, so a condition met on the last wake still
        // counts.
        if (Done && Done(m_State, static_cast<double>(nMs) / static_cast<double>(nSecondMs)))
            return WAIT_MET;
        if (nMs >= nTotalMs)
            return WAIT_TIMEOUT;
        // Each sleep is capped at one test second, so a condition that depends on time alone is
        // re-tested at least that often without any state change.
        m_StateChanged.wait_for(lock, std::chrono::milliseconds(qMin(nTotalMs - nMs, nSecondMs)));
    }
}

// ---- Log files and status ----

QString QRegressionMethod::MakeLogFolder() const
{
    // m_Timing.Now, when set, replaces the clock; the folder is
    // <root>/yyyy/yyyyMM/yyyyMMdd/RegressionTest.
    const QDate today = (m_Timing.Now ? m_Timing.Now() : QDateTime::currentDateTime()).date();
    const QString sFolder =
        QDir(m_sLogRoot)
            .filePath(today.toString(QStringLiteral("yyyy")) + QLatin1Char('/') +
                      today.toString(QStringLiteral("yyyyMM")) + QLatin1Char('/') +
                      today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("/RegressionTest"));
    // An empty root, or a folder that cannot be made, gives no folder and therefore no log name.
    if (m_sLogRoot.isEmpty() || !QDir().mkpath(sFolder))
        return QString();
    return sFolder;
}

QString QRegressionMethod::MakeLogFileName(const QString& sPort, const QString& sTestName, const QString& sBase,
                                           int nRate) const
{
    const QString sFolder = MakeLogFolder();
    if (sFolder.isEmpty())
        return QString();
    // Port "COM3", test "ResetTest", base "B1" and rate 5 give "COM3_ResetTest_B1_5hz_1.log", then
    // "_2.log" if that name exists.
    const QString sStem =
        QStringLiteral("%1_%2_%3_%4hz_").arg(LogPortText(sPort), sTestName, LogPortText(sBase)).arg(nRate);
    for (int n = 1; n <= kLogNamesPerDay; ++n)
    {
        const QString sPath = QDir(sFolder).filePath(sStem + QString::number(n) + QStringLiteral(".log"));
        if (!QFileInfo::exists(sPath))
            return sPath;
    }
    return QString();
}

int QRegressionMethod::RandomWait(int a, int b)
{
    // bounded() draws from 0 up to b - a, b - a itself excluded, so (60, 180) gives 60 to 179;
    // when b is not above a the result is a.
    const int n = b > a ? a + static_cast<int>(QRandomGenerator::global()->bounded(b - a)) : a;
    qCDebug(lcWindows, "random time: %d", n);
    return n;
}

QByteArray QRegressionMethod::BuildRelayFrame(uchar Coils) const { return RelayFrame(m_RelayAddress, Coils); }

void QRegressionMethod::SendText(const QString& sText) { emit SignalSendSerialComMsg(m_UniquePortID, sText.toUtf8()); }

QString QRegressionMethod::TestLogName(REGRESSION_TEST_E eTest, const char* pTestName, const QString& sBase, int nRate)
{
    // Column 0 is the board's port name.
    const QString sName = MakeLogFileName(m_Row.value(0), QLatin1String(pTestName), sBase, nRate);
    if (sName.isEmpty())
        AddFault(eTest, 0, REGRESSION_FAULT_NO_LOG_FILE);
    return sName;
}

void QRegressionMethod::CloseLog()
{
    qCDebug(lcWindows, "close log file");
    emit SignalCloseFile(TabIndex());
}

void QRegressionMethod::EndTest(REGRESSION_TEST_E eTest)
{
    CloseLog();
    SetStatus(eTest, QLatin1String(kEndOfTest));
}

void QRegressionMethod::SetStatus(REGRESSION_TEST_E eTest, const QString& sText)
{
    std::lock_guard<std::mutex> lock(m_StatusLock);
    m_StatusTexts[eTest] = sText;
}

void QRegressionMethod::BeginTest(REGRESSION_TEST_E eTest)
{
    std::lock_guard<std::mutex> lock(m_StatusLock);
    m_Summary.Tests[eTest].bRun = true;
}

void QRegressionMethod::CountCycle(REGRESSION_TEST_E eTest, bool bPassed)
{
    std::lock_guard<std::mutex> lock(m_StatusLock);
    ++m_Summary.Tests[eTest].Cycles;
    if (bPassed)
        ++m_Summary.Tests[eTest].Passed;
}

void QRegressionMethod::AddFault(REGRESSION_TEST_E eTest, int nCycle, REGRESSION_FAULT_E eKind)
{
    std::lock_guard<std::mutex> lock(m_StatusLock);
    m_Summary.Tests[eTest].Faults.append({nCycle, eKind});
}

// ---- The run ----

void QRegressionMethod::run()
{
    // Both marks live for the whole of run(), whichever path returns.
    const CThreadEnd::Mark end(m_ThreadEnd);
    const LiveCount live(s_nLive);
    m_bPortGone = false;
    // With no tab, no test runs: the end reason is NO_PORT_TAB and the finish carries a text,
    // unlike a normal end.
    if (BoardState().TabIndex < 0)
    {
        {
            std::lock_guard<std::mutex> lock(m_StatusLock);
            m_Summary.End = REGRESSION_END_NO_PORT_TAB;
        }
        emit SignalFinished(m_UniquePortID, QStringLiteral("Not found Porttab"));
        return;
    }
    // The relay channel: the bench refuses rows whose relay settings do not read.
    m_OwnChannel = 0;
    if (!RelayPortName().isEmpty() && m_pRelayCoils != nullptr)
    {
        uint8_t address = 0, bit = 0;
        if (ReadRelaySettings(m_Row.value(11), m_Row.value(12), &address, &bit) == RELAY_SETTING_OK)
        {
            m_RelayAddress = address;
            m_OwnChannel = bit;
        }
    }
    // The rate column; a blank, bad or negative value becomes 0.
    if (!ReadCount(m_Row.value(6), &m_nRate))
        m_nRate = 0;
    m_sBase = m_Row.value(7);

    for (int i = 0; i < REGRESSION_TESTS && Going(); ++i)
    {
        // Set before the blank check, and 1-based, so OnUartBoardAbnormal can map it back to the
        // test that is running.
        m_nTestPos = i + 1;
        m_nCycle = 0;
        const QString sValue = m_Row.value(i + 1).trimmed();
        if (sValue.isEmpty())
            continue;
        const auto eTest = static_cast<REGRESSION_TEST_E>(i);
        BeginTest(eTest);
        switch (eTest)
        {
        case REGRESSION_RESET:
            RunResetTest(sValue);
            break;
        case REGRESSION_FRESET:
            RunFresetTest(sValue);
            break;
        case REGRESSION_RECAQ:
            RunRecaqTest(sValue);
            break;
        case REGRESSION_SERIAL_UPDATE:
            RunSerialUpdateTest(sValue);
            break;
        case REGRESSION_COMMAND:
            RunCommandTest(sValue);
            break;
        default:
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_StatusLock);
        // A stop takes precedence over a gone port, and only a run with neither counts as
        // finished; the finish text is then empty.
        m_Summary.End = !m_bRunning.load()   ? REGRESSION_END_STOPPED
                        : m_bPortGone.load() ? REGRESSION_END_PORT_CLOSED
                                             : REGRESSION_END_FINISHED;
    }
    emit SignalFinished(m_UniquePortID, QString());
}

void QRegressionMethod::RunResetTest(const QString& sValue)
{
    int nCycles = 0;
    if (!ReadCount(sValue, &nCycles))
        return AddFault(REGRESSION_RESET, 0, REGRESSION_FAULT_BAD_VALUE);
    // A rate of 0 is used as 1 for both the setup command and the log name.
    const int nRate = m_nRate != 0 ? m_nRate : 1;
    const QString sLog = TestLogName(REGRESSION_RESET, "ResetTest", m_sBase, nRate);
    if (sLog.isEmpty())
        return;
    // The setup commands go out once, before the log is named and before the first cycle.
    SendText(QString::fromLatin1(kSetupCommands).arg(nRate));
    emit SignalSetFileName(TabIndex(), sLog);
    for (int i = 0; i < nCycles && Going(); ++i)
    {
        m_nCycle = i + 1;
        // The tab set clears the port's reset flag when it sends the request;
        // only a banner after this request, the bench's count shows, is its answer.
        const uint nRequest = ++m_nResetRequests;
        emit SignalRequestStatus(TabIndex(), STATUS_MSG_RESET);
        uint nPosAtReset = 0;
        const WAIT_E reply = WaitUntil(
            kResetReplyWait,
            [&](const REGRESSION_BOARD_STATE_T& s, double)
            {
                // Taken on every test of the condition, so it holds the position count from the
                // last state seen: the reset answer when the wait is met, the timeout's state
                // otherwise.
                nPosAtReset = s.PosCount;
                return s.ResetRequests >= nRequest && s.bResetDone;
            },
            m_Timing.ReplySecondMs);
        if (reply == WAIT_STOPPED)
            break;
        // The total shown is one more than the cycles.
        SetStatus(REGRESSION_RESET, Progress(i, nCycles + 1));
        // A missing reset answer is recorded, but the fix is still waited for; the cycle passes
        // only when both waits are met.
        if (reply == WAIT_TIMEOUT)
            AddFault(REGRESSION_RESET, m_nCycle, REGRESSION_FAULT_NO_RESET_REPLY);
        // The fix of this board's own port, from a position that came after the reset.
        const WAIT_E fix = WaitUntil(
            kFixWaitMax,
            [nPosAtReset](const REGRESSION_BOARD_STATE_T& s, double dSeconds)
            { return dSeconds >= kFixWaitMin && s.PosCount > nPosAtReset && s.FixQuality == kFixRtk; },
            m_Timing.FixSecondMs);
        if (fix == WAIT_STOPPED)
            break;
        if (fix == WAIT_TIMEOUT)
            AddFault(REGRESSION_RESET, m_nCycle, REGRESSION_FAULT_NO_FIX);
        CountCycle(REGRESSION_RESET, reply == WAIT_MET && fix == WAIT_MET);
    }
    EndTest(REGRESSION_RESET);
}

void QRegressionMethod::RunFresetTest(const QString& sValue)
{
    int nCycles = 0;
    if (!ReadCount(sValue, &nCycles))
        return AddFault(REGRESSION_FRESET, 0, REGRESSION_FAULT_BAD_VALUE);
    const int nRate = m_nRate != 0 ? m_nRate : 1;
    const QString sLog = TestLogName(REGRESSION_FRESET, "FresetTest", m_sBase, nRate);
    if (sLog.isEmpty())
        return;
    // The port is set to 115200 once, before the first request.
    emit SignalSetBaudrateTab(kFresetRate, TabIndex());
    emit SignalSetFileName(TabIndex(), sLog);
    for (int i = 0; i < nCycles && Going(); ++i)
    {
        m_nCycle = i + 1;
        // Counted and matched like the reset requests above.
        const uint nRequest = ++m_nFresetRequests;
        emit SignalRequestStatus(TabIndex(), STATUS_MSG_FRESET);
        // Progress is shown before the wait: with 5 cycles, the first shows "0//5".
        SetStatus(REGRESSION_FRESET, Progress(i, nCycles));
        const WAIT_E reply = WaitUntil(
            kFresetReplyWait,
            [nRequest](const REGRESSION_BOARD_STATE_T& s, double)
            { return s.FresetRequests >= nRequest && s.bFresetDone; },
            m_Timing.ReplySecondMs);
        if (reply == WAIT_STOPPED)
            break;
        // Sent whether the answer came or the wait timed out, but not after a stop.
        SendText(QString::fromLatin1(kSetupCommands).arg(nRate));
        if (reply == WAIT_TIMEOUT)
            AddFault(REGRESSION_FRESET, m_nCycle, REGRESSION_FAULT_NO_FRESET_REPLY);
        CountCycle(REGRESSION_FRESET, reply == WAIT_MET);
        // A false Sleep ends the loop, as a stop does in the waits.
        if (!Sleep(kFresetSettle))
            break;
    }
    EndTest(REGRESSION_FRESET);
}

void QRegressionMethod::RunRecaqTest(const QString& sValue)
{
    bool bOk = false;
    const double dHours = sValue.toDouble(&bOk);
    // Hours from 0 to 1e6 are accepted; the fraction is dropped, so 2.7 runs for 7200 test seconds
    // and 0.5 runs no cycle, although the log is still named.
    if (!bOk || !std::isfinite(dHours) || dHours < 0 || dHours > 1e6)
        return AddFault(REGRESSION_RECAQ, 0, REGRESSION_FAULT_BAD_VALUE);
    const qint64 nTotal = static_cast<qint64>(std::trunc(dHours)) * kSecondsPerHour;
    const QString sLog = TestLogName(REGRESSION_RECAQ, "ReacqTest", m_sBase, m_nRate);
    if (sLog.isEmpty())
        return;
    // The INS setup commands go out only with a nonzero rate; the log name keeps the raw rate, so
    // a rate of 0 gives "_0hz_".
    if (m_nRate != 0)
        SendText(QString::fromLatin1(kInsSetupCommands).arg(m_nRate));
    emit SignalSetFileName(TabIndex(), sLog);
    QElapsedTimer clock;
    clock.start();
    // Elapsed time in test seconds, to match the total.
    const auto elapsed = [&] { return clock.elapsed() / qMax(1, m_Timing.SecondMs); };
    while (elapsed() < nTotal && Going())
    {
        ++m_nCycle;
        SetStatus(REGRESSION_RECAQ, Progress(elapsed(), nTotal));
        SendText(QLatin1String(kBreakRf));
        // A stop cuts the wait with the RF off short, never the restore: no
        // board is left with its RF off.
        const bool bBroken = Sleep(DrawWait(kBreakMin, kBreakMax));
        SendText(QLatin1String(kRestoreRf));
        // A cycle counts only when both the break wait and the restore wait ran out in full.
        if (!bBroken || !Sleep(DrawWait(kRestoreMin, kRestoreMax)))
            break;
        CountCycle(REGRESSION_RECAQ, true);
    }
    EndTest(REGRESSION_RECAQ);
}

// Returns false on a stop. A met wait counts the cycle, passed unless the last state seen reported
// a failed upgrade; a timeout records UPGRADE_STUCK, fails the cycle, power-cycles the board
// through its relay and lets the test go on while the worker is still going.
bool QRegressionMethod::WaitUpgradeEnd(uint nRequest, int nCycle)
{
    bool bFailed = false;
    // The waits take UpgradeRestartSeconds and the default second length; the condition is met
    // when the bench's count of ended upgrades reaches this request's number.
    const WAIT_E w = WaitUntil(m_Timing.UpgradeRestartSeconds,
                               [&](const REGRESSION_BOARD_STATE_T& s, double)
                               {
                                   bFailed = s.bLastUpgradeFailed;
                                   return s.UpgradesEnded >= nRequest;
                               });
    if (w == WAIT_STOPPED)
        return false;
    // The upgrade's number becomes the cycle, so the faults OnUartBoardAbnormal records carry it.
    m_nCycle = nCycle;
    if (w == WAIT_MET)
    {
        if (bFailed)
            AddFault(REGRESSION_SERIAL_UPDATE, nCycle, REGRESSION_FAULT_UPGRADE_FAILED);
        CountCycle(REGRESSION_SERIAL_UPDATE, !bFailed);
        return true;
    }
    AddFault(REGRESSION_SERIAL_UPDATE, nCycle, REGRESSION_FAULT_UPGRADE_STUCK);
    CountCycle(REGRESSION_SERIAL_UPDATE, false);
    // Passes the baud rate in use, 115200 for the first upgrade.
    OnUartBoardAbnormal(QStringLiteral("SerialUpdate"), static_cast<int>(m_nUpgradeRate));
    return Going();
}

void QRegressionMethod::RunSerialUpdateTest(const QString& sValue)
{
    // This log name has no base and a rate of 0.
    const QString sLog = TestLogName(REGRESSION_SERIAL_UPDATE, "serialupdate", QString(), 0);
    if (sLog.isEmpty())
        return;
    emit SignalSetFileName(TabIndex(), sLog);
    // "<image list>;<rates>": an image list path may hold ";" itself, the rates never do.
    const int nSplit = sValue.lastIndexOf(QLatin1Char(';'));
    QList<uint> rates;
    // No ";" or a ";" in first place already makes the value bad; any rate that is not a number
    // above 0 does too.
    bool bRatesRead = nSplit > 0;
    for (const QString& s : sValue.mid(nSplit + 1).split(QLatin1Char('\\'), Qt::SkipEmptyParts))
    {
        bool bOk = false;
        const uint n = s.trimmed().toUInt(&bOk, 10);
        bRatesRead = bRatesRead && bOk && n > 0;
        rates.append(n);
    }
    if (!bRatesRead || rates.isEmpty())
    {
        AddFault(REGRESSION_SERIAL_UPDATE, 0, REGRESSION_FAULT_BAD_VALUE);
        return CloseLog();
    }
    REGRESSION_IMAGES_T list;
    // An unreadable list is recorded but does not end the test; its empty images then skip every
    // upgrade.
    if (ReadRegressionImageList(sValue.left(nSplit), &list) != CONFIG_FILE_OK)
        AddFault(REGRESSION_SERIAL_UPDATE, 0, REGRESSION_FAULT_FILE_UNREADABLE);
    const QString(&images)[2] = list.Image;
    // The sequence needs both images; with only image 1, the single upgrade below is all that
    // runs.
    const bool bSequence = !images[0].isEmpty() && !images[1].isEmpty();
    // With 2 rates this is 30.
    const qint64 nTotal = static_cast<qint64>(kSequenceLength) * rates.size();
    int nUpgrade = 0;
    m_nUpgradeRate = kFresetRate;
    const auto upgrade = [&](const QString& sImage)
    {
        // The request is numbered like the bench's count of ended upgrades; the tab's title status
        // is set, then the upgrade is asked for.
        const uint nRequest = ++m_nUpgradeRequests;
        ++nUpgrade;
        emit SignalRegressTitalStatus(m_UniquePortID, true);
        emit SignalRegressUpgradeFWTab(m_UniquePortID, sImage);
        return nRequest;
    };
    emit SignalRegressUPdate(true);
    bool bGoing = Going();
    if (bGoing && !images[0].isEmpty())
    {
        // Image 1 is upgraded once at 115200 before the sequence, and this counts as upgrade 1; a
        // freset request then follows at that rate.
        const uint nRequest = upgrade(images[0]);
        bGoing = Sleep(kUpgradeSettle) && WaitUpgradeEnd(nRequest, nUpgrade);
        if (bGoing)
        {
            emit SignalSetBaudrateTab(kFresetRate, TabIndex());
            emit SignalRequestStatus(TabIndex(), STATUS_MSG_FRESET);
        }
    }
    bGoing = bGoing && Sleep(kUpgradeSettle);
    // Every listed rate in turn, the whole sequence at each.
    for (int k = 0; bSequence && bGoing && k < rates.size(); ++k)
    {
        m_nUpgradeRate = rates.at(k);
        emit SignalSetBaudrateTab(m_nUpgradeRate, TabIndex());
        for (int i = 0; i < kSequenceLength && bGoing; ++i)
        {
            // The sequence holds 1-based image numbers.
            const uint nRequest = upgrade(images[kUpgradeSequence[i] - 1]);
            bGoing = Sleep(kUpgradeSettle);
            // Shown after the settle wait: the first upgrade at the second rate shows "15//30".
            SetStatus(REGRESSION_SERIAL_UPDATE, Progress(static_cast<qint64>(k) * kSequenceLength + i, nTotal));
            bGoing = bGoing && WaitUpgradeEnd(nRequest, nUpgrade) && Sleep(kBootWait);
            if (!bGoing)
                break;
            // VERSION is asked for after the boot wait, and the next upgrade follows two test
            // seconds later.
            emit SignalRequestStatus(TabIndex(), STATUS_MSG_VERSION);
            bGoing = Sleep(kAfterVersion);
        }
    }
    // An upgrade that never ended left its mark on the tab. The progress
    // stays as the last upgrade left it.
    emit SignalRegressTitalStatus(m_UniquePortID, false);
    emit SignalRegressUPdate(false);
    CloseLog();
}

void QRegressionMethod::RunCommandTest(const QString& sValue)
{
    // Two commands a line: the line as written, then its first word
    // (regression_files.h). The test shows no progress of its own.
    QStringList commands;
    // An unreadable file records FILE_UNREADABLE and names no log.
    if (ReadRegressionCommands(sValue, &commands) != CONFIG_FILE_OK)
    {
        qCDebug(lcWindows, "Can't open the file!%s", qUtf8Printable(sValue));
        return AddFault(REGRESSION_COMMAND, 0, REGRESSION_FAULT_FILE_UNREADABLE);
    }
    // An empty file names no log and records nothing beyond the test having run.
    if (commands.isEmpty() || !Going())
        return;
    const QString sLog = TestLogName(REGRESSION_COMMAND, "CommandTest", QString(), 0);
    if (sLog.isEmpty())
        return;
    emit SignalSetFileName(TabIndex(), sLog);
    for (int i = 0; i < commands.size() && Going(); ++i)
    {
        m_nCycle = i + 1;
        // Each command is counted as a passed cycle once sent, with one test second between
        // commands.
        SendText(commands.at(i));
        CountCycle(REGRESSION_COMMAND, true);
        if (!Sleep(1))
            break;
    }
    CloseLog();
}

// ---- The relay board ----

QString QRegressionMethod::OnUartBoardAbnormal(QString TestType, int BaudRate)
{
    // The current test's index, clamped to the range of tests, so the fault lands on the test that
    // called; before any test has started it is 0.
    const auto eTest = static_cast<REGRESSION_TEST_E>(qBound(0, m_nTestPos - 1, REGRESSION_TESTS - 1));
    qCDebug(lcWindows, "%s at %d: power-cycling the board through its relay", qUtf8Printable(TestType), BaudRate);
    if (m_OwnChannel == 0 || m_pRelayCoils == nullptr)
    {
        AddFault(eTest, m_nCycle, REGRESSION_FAULT_NO_RELAY);
        return QString();
    }
    // The bench supplies the relay port through the state; 0 records RELAY_NOT_OPEN and nothing is
    // sent.
    const uint nRelayPort = BoardState().RelayPortID;
    if (nRelayPort == 0)
    {
        AddFault(eTest, m_nCycle, REGRESSION_FAULT_RELAY_NOT_OPEN);
        return QString();
    }
    // Each frame is built from the board's relay address and the coil mask, and sent to the relay
    // port's ID.
    const auto send = [&](uint8_t Coils) { emit SignalSendSerialComMsg(nRelayPort, BuildRelayFrame(Coils)); };
    const QString sPort = RelayPortName();
    // The shared coil set sets this board's channel, then clears it below, with the same send.
    m_pRelayCoils->Switch(sPort, m_RelayAddress, m_OwnChannel, true, send);
    emit SignalOpenRelayChannel(m_OwnChannel);
    // A stop ends the wait, never the power cut: the coil is cleared either way.
    WaitUntil(kRelayOff, nullptr);
    m_pRelayCoils->Switch(sPort, m_RelayAddress, m_OwnChannel, false, send);
    std::lock_guard<std::mutex> lock(m_StatusLock);
    ++m_Summary.RelayRestarts;
    return QString();
}

void QRegressionMethod::OnOpenAllRelayChannel(uchar RelayChannel)
{
    // The channels of the other boards: 0x07 received by a worker whose channel is 0x02 leaves
    // 0x05.
    m_OtherChannels = static_cast<uchar>(RelayChannel & ~m_OwnChannel.load());
}
