/*
 * Runs one board's hardware test in its own thread, along with the version-to-image matching it
 * relies on. run drives the sequence: quiet the board, check or upgrade its firmware, quiet it
 * again, switch on logs, record for WaitSecs, request the version log and close the file. Every
 * wait goes through WaitFor on m_Wake under m_Mutex. RequestStop, OnUpgradeEnded and
 * OnVersionReply change the shared flags under that lock and notify, so each of them ends a wait
 * at once. A cancelled run emits neither SignalFailed nor SignalFinish, and Result stays
 * HARDWARE_RUNNING.
 */
#include "monitor/tools/hardware_thread.h"

#include <chrono>

#include "monitor/parsing/version_line.h"

namespace
{
constexpr uint kTestBaudRate = 460800;
// Of an upgraded board's version, the part an image path names.
constexpr int kUpgradedVersionLength = 6;
} // namespace

bool FirmwareMatchesImage(QString sVersion, const QString& sImagePath)
{
    sVersion.remove(QLatin1String("RN"));
    sVersion = sVersion.trimmed();
    // The empty check is needed because an empty text is contained in any path and would match
    // every image. For example, "RN3.1.5 " becomes "3.1.5", which matches "fw/3.1.5/board.bin".
    return !sVersion.isEmpty() && sImagePath.contains(sVersion);
}

bool UpgradedFirmwareMatchesImage(QString sVersion, const QString& sImagePath)
{
    // "RN" goes first: within the 6 characters it would leave 4 of the
    // version, and a board still at 3.1.0 would pass for an image of 3.1.5.
    sVersion.remove(QLatin1String("RN"));
    // For example, "RN3.10.2-b7" loses "RN" and is cut to "3.10.2", so the build suffix no longer
    // has to appear in the image path.
    return FirmwareMatchesImage(sVersion.trimmed().left(kUpgradedVersionLength), sImagePath);
}

QHardwareThread::QHardwareThread(const HARDWARE_TEST_T& Test, QObject* pParent) : QThread(pParent), m_Test(Test) {}

QHardwareThread::~QHardwareThread()
{
    RequestStop();
    // The stop is requested first so that run leaves its current wait at once and wait() returns
    // without sitting out a long timeout.
    wait();
    m_ThreadEnd.Joined();
}

HARDWARE_RESULT_E QHardwareThread::Result() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_eResult;
}

void QHardwareThread::RequestStop()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bStop = true;
    m_Wake.notify_all();
}

void QHardwareThread::OnUpgradeEnded(bool bDone)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // An end report that arrives while no upgrade is awaited, or after one has already ended, is
    // dropped and never overwrites the first outcome.
    if (m_eUpgrade != UPGRADE_RUNNING)
        return;
    m_eUpgrade = bDone ? UPGRADE_DONE : UPGRADE_FAILED;
    m_Wake.notify_all();
}

void QHardwareThread::OnVersionReply(const QStringList& Version)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Replies that come outside AskVersion are discarded, so a version sent earlier cannot satisfy
    // a new query.
    if (!m_bVersionAwaited)
        return;
    m_Version = Version;
    m_bVersionSeen = true;
    m_Wake.notify_all();
}

bool QHardwareThread::Stopped() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_bStop;
}

template <typename F> bool QHardwareThread::WaitFor(int nSecs, F Condition)
{
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<qint64>(nSecs) * m_Test.Timing.SecondMs);
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Wake.wait_until(lock, deadline, [&] { return m_bStop || Condition(); });
    // The condition is re-read under the lock, so a wait that reached its deadline still counts as
    // met if the condition became true at the last moment.
    return !m_bStop && Condition();
}

bool QHardwareThread::Sleep(int nSecs)
{
    // The condition is never true, so this returns only whether no stop came during the full
    // nSecs.
    return WaitFor(nSecs, [] { return false; }) || !Stopped();
}

void QHardwareThread::Send(const char* pText)
{
    if (!Stopped())
        emit SignalSendSerialComMsg(m_Test.UniquePortID, QByteArray(pText));
}

HARDWARE_RESULT_E QHardwareThread::Fail(HARDWARE_RESULT_E eResult)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_eResult = eResult;
    return eResult;
}

bool QHardwareThread::AskVersion(QStringList* pVersion)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The seen flag is cleared before the query goes out, so only a reply to this query ends
        // the wait.
        m_bVersionAwaited = true;
        m_bVersionSeen = false;
    }
    emit SignalHardwareVersionMask(m_Test.UniquePortID, 2);
    const bool bReplied = WaitFor(m_Test.Timing.VersionReplySecs, [this] { return m_bVersionSeen; });
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bVersionAwaited = false;
    *pVersion = m_Version;
    // When no reply came, pVersion receives whatever m_Version held before.
    return bReplied;
}

HARDWARE_RESULT_E QHardwareThread::CheckFirmwareVersion()
{
    const uint uid = m_Test.UniquePortID;
    QString sVersion = m_Test.FirmwareVersion;
    if (sVersion.trimmed().isEmpty())
    {
        // The port has not told its version: it is asked, and a board that
        // does not answer is never upgraded blind.
        QStringList version;
        const bool bReplied = AskVersion(&version);
        if (Stopped())
            return HARDWARE_CANCELLED;
        if (!bReplied)
            return HARDWARE_VERSION_UNANSWERED;
        sVersion = ReadVersionLine(version).FirmwareVersion;
    }
    if (FirmwareMatchesImage(sVersion, m_Test.ImagePath))
        return HARDWARE_PASSED;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The stop check and setting RUNNING share one lock, and both happen before the upgrade is
        // requested, so an immediate end report is never dropped as unawaited.
        if (m_bStop)
            return HARDWARE_CANCELLED;
        m_eUpgrade = UPGRADE_RUNNING;
    }
    emit SignalUPdateNotBox(uid, true);
    emit SignalHardWareTitalStatus(uid, true);
    emit SignalHardWareUpgradeFWTab(uid, m_Test.ImagePath);
    const bool bEnded = WaitFor(m_Test.Timing.UpgradeTimeoutSecs, [this] { return m_eUpgrade != UPGRADE_RUNNING; });
    if (Stopped())
        return HARDWARE_CANCELLED;
    emit SignalUPdateNotBox(uid, false);
    emit SignalHardWareTitalStatus(uid, false);
    if (!bEnded)
    {
        // A timed-out upgrade is cancelled at the port before the timeout result is returned.
        emit SignalCancelUpgradeFW(uid);
        return HARDWARE_UPGRADE_TIMEOUT;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_eUpgrade == UPGRADE_FAILED)
            return HARDWARE_UPGRADE_FAILED;
    }
    // The upgraded board restarts, then tells its version anew.
    if (!Sleep(m_Test.Timing.RebootSecs))
        return HARDWARE_CANCELLED;
    QStringList version;
    const bool bReplied = AskVersion(&version);
    if (Stopped())
        return HARDWARE_CANCELLED;
    if (!bReplied)
        return HARDWARE_NO_VERSION;
    return UpgradedFirmwareMatchesImage(ReadVersionLine(version).FirmwareVersion, m_Test.ImagePath)
               ? HARDWARE_PASSED
               : HARDWARE_VERSION_MISMATCH;
}

bool QHardwareThread::QuietBoard()
{
    emit SignalSetBaudrateTab(kTestBaudRate, m_Test.UniquePortID);
    if (!Sleep(m_Test.Timing.StepSecs))
        return false;
    Send("unlogall\r\nsaveconfig\r\n");
    return Sleep(m_Test.Timing.StepSecs);
}

void QHardwareThread::run()
{
    const CThreadEnd::Mark end(m_ThreadEnd);
    const uint uid = m_Test.UniquePortID;
    const int step = m_Test.Timing.StepSecs;
    if (!QuietBoard())
        return;
    const HARDWARE_RESULT_E eCheck = CheckFirmwareVersion();
    if (eCheck != HARDWARE_PASSED)
    {
        if (eCheck != HARDWARE_CANCELLED)
            emit SignalFailed(uid, Fail(eCheck));
        return;
    }
    // The board is quieted a second time because an upgraded board has restarted since the first
    // time.
    if (Stopped() || !QuietBoard())
        return;
    Send("log tq 1\r\nlog np\r\ninscommand enable\r\nlog rawimua 1\r\n");
    if (!Sleep(step) || Stopped())
        return;
    emit SignalSetFileName(uid, m_Test.LogFileName);
    // Recording: the whole wait time, in one wait that a stop ends.
    if (!Sleep(m_Test.WaitSecs))
        return;
    Send("log version 1\r\n");
    if (!Sleep(step))
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_bStop)
            return;
        // PASSED is recorded under the lock together with a final stop check, so a stop that came
        // first keeps the result at RUNNING.
        m_eResult = HARDWARE_PASSED;
    }
    emit SignalCloseFile(uid);
    emit SignalFinish(uid, m_Test.LogFileName);
}
