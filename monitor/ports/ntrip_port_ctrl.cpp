/*
 * Runs one NTRIP caster session loop on the port's own thread, over TCP, UDP or RTSP. run() builds
 * the sockets and timers on its stack, publishes them through member pointers and enters the event
 * loop, where NtripRunSession, the host lookup, ConnectTo, OnConnected and TakeReply carry
 * m_eState from resolving through connecting and reply to stream, upload or mount-table state.
 * Every ending goes through EndSession: AbortSession stops all timers and sockets, the first
 * failure of a run is reported, and the loop either quits or arms the pause timer whose timeout
 * starts the next session after a doubling delay. Settings, position and stop flag, written from
 * other threads, live in m_Config under m_Mutex. Each session copies m_Config into m_Session when
 * it starts, so an edit reaches a running session only when ReconnectPort restarts it.
 */
#include "monitor/ports/ntrip_port_ctrl.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>

#include "monitor/parsing/pos_data_parser.h"
#include "monitor/ports/ports_log.h"

namespace
{
// The number of live ports. Each constructor takes the count after its own increment as its
// instance number, and the destructor takes one off without going below zero.
std::atomic<uint> g_LiveNtripCount{0};

constexpr double kRadToDeg = 57.295779513;
// Marks a position whose GPS time is not usable. OnSetPos starts every position with it and
// replaces it only when the time passes its checks.
constexpr int32_t kNoPositionTime = -1000;
// The marker whose arrival, even split over two reads, ends a source-table read in TakePayload.
const QByteArray kTableEnd(NTRIP_TABLE_END);

template <size_t N> QByteArray FixedBytes(const char (&Text)[N])
{
    // Stops at the first NUL, or at the array's full size when there is none. A char[8] holding
    // "abc" gives 3 bytes, and eight non-NUL chars give 8, so a field filled to the brim still
    // yields bounded text.
    return QByteArray(Text, static_cast<int>(strnlen(Text, N)));
}

// The fields of a record that are settings, as against its live state (the
// GGA text, the stop flag, the position): Field(a, b) is called with each
// field of A beside the same field of B.
template <class A_T, class B_T, class FIELD_T> void ForEachSetting(A_T& A, B_T& B, FIELD_T Field)
{
    // A settings field left out of this list is neither compared by SameNtripSettings nor copied
    // by SetNtripSettings, so an edit to it would neither restart a running session nor reach the
    // record.
    Field(A.Enable, B.Enable);
    Field(A.ServerMode, B.ServerMode);
    Field(A.SourceTable, B.SourceTable);
    Field(A.ServerName, B.ServerName);
    Field(A.Port, B.Port);
    Field(A.MountPoint, B.MountPoint);
    Field(A.User, B.User);
    Field(A.ProxyHost, B.ProxyHost);
    Field(A.ProxyPort, B.ProxyPort);
    Field(A.Password, B.Password);
    Field(A.UdpPort, B.UdpPort);
    Field(A.InitUdp, B.InitUdp);
    Field(A.Agent, B.Agent);
    Field(A.Version, B.Version);
    Field(A.Mode, B.Mode);
}
} // namespace

// A function-local static that every instance shares and that is built on the first call. A change
// to it acts on every port's later timers and pauses.
QZvNTripPortCtrl::TIMING_T& QZvNTripPortCtrl::Timing()
{
    static TIMING_T timing;
    return timing;
}

QZvNTripPortCtrl::QZvNTripPortCtrl() : QZvPortCtrlBase(PORT_TYPE_NTRIP), m_InstanceNumber(++g_LiveNtripCount)
{
    // Both the settings record and the session copy start from defaults, so ReconnectPort's
    // comparison and GetPortName see defined fields before the first session.
    NtripSetDefaultConfig(&m_Config);
    NtripSetDefaultConfig(&m_Session);
}

QZvNTripPortCtrl::~QZvNTripPortCtrl()
{
    // The stop request comes before the wait, so the thread has left run(), and no longer touches
    // this object's members, before they are destroyed.
    RequestStop();
    WaitThreadEnd();
    // compare_exchange_weak reloads live whenever it fails, so the loop retries until it subtracts
    // one from a value above zero, or until it finds zero.
    uint live = g_LiveNtripCount.load();
    while (live > 0 && !g_LiveNtripCount.compare_exchange_weak(live, live - 1))
    {
    }
}

uint QZvNTripPortCtrl::GetLiveNtripCount() { return g_LiveNtripCount.load(); }

int QZvNTripPortCtrl::SetPortConfig(void* pConfig)
{
    // With a record given, everything is copied, live state included. The stop flag is cleared
    // either way, so a copied or earlier stop does not end the next session at once.
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (pConfig != nullptr)
    {
        std::memcpy(&m_Config, pConfig, sizeof(m_Config));
    }
    m_Config.StopFlag = 0;
    return PORT_FAIL_NONE;
}

// Only the settings fields take part in the comparison. ReconnectPort uses it to tell whether the
// running session was started from settings that have since changed.
bool QZvNTripPortCtrl::SameNtripSettings(const NTRIP_CONFIG_T& A, const NTRIP_CONFIG_T& B)
{
    bool bSame = true;
    // Text fields are compared whole, bytes after their NUL included, as they are copied.
    ForEachSetting(A, B,
                   [&bSame](const auto& a, const auto& b) { bSame = bSame && std::memcmp(&a, &b, sizeof a) == 0; });
    return bSame;
}

void QZvNTripPortCtrl::SetNtripSettings(const NTRIP_CONFIG_T* pConfig)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Only the settings are copied. The GGA text, the stop flag and the position already in
    // m_Config stay as they are.
    ForEachSetting(m_Config, *pConfig, [](auto& a, const auto& b) { std::memcpy(&a, &b, sizeof a); });
}

NTRIP_CONFIG_T QZvNTripPortCtrl::GetNtripConfig() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The record is returned as a copy made under the lock, so a session reads fields that all
    // belong to one write.
    return m_Config;
}

QZvNTripPortCtrl::FAILURE_T QZvNTripPortCtrl::GetLastFailure() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LastFailure;
}

NTRIP_POSITION_T QZvNTripPortCtrl::GetPosition() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // All five values are read under one lock, so the times and the place come from the same
    // OnSetPos call.
    return {m_Config.PositionTime, m_UtcMsOfDay, m_Config.Latitude, m_Config.Longitude, m_Config.Height};
}

QString QZvNTripPortCtrl::GetPortName() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The port is masked to 16 bits: a stored 67637 shows as 2101.
    return QStringLiteral("%1:%2@%3")
        .arg(NtripFieldText(m_Config.ServerName))
        .arg(m_Config.Port & 0xFFFFu)
        .arg(NtripFieldText(m_Config.MountPoint));
}

bool QZvNTripPortCtrl::IsStopFlagSet() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Either the record's flag or the thread's stop request is enough to stop the loop.
    return m_Config.StopFlag != 0 || IsStopRequested();
}

void QZvNTripPortCtrl::SetStopFlag(bool bStop)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Config.StopFlag = bStop ? 1 : 0;
}

int QZvNTripPortCtrl::ClosePort()
{
    // The flag is set first, so EndSession below, or any session ending later, quits instead of
    // arming the pause timer.
    SetStopFlag(true);
    // The session is ended directly only when a loop is running and the call comes on the thread
    // this object belongs to. Otherwise the flag and quit() alone end the loop.
    if (m_pSocket != nullptr && thread() == QThread::currentThread())
    {
        EndSession(NTRIP_OK, QString());
    }
    quit();
    return 1;
}

int QZvNTripPortCtrl::DisconnectPort()
{
    ClosePort();
    return 0;
}

int QZvNTripPortCtrl::ReconnectPort()
{
    // The manager starts the thread again once the session loop has ended.
    SetStopFlag(false);
    // With no loop running, or from another thread, only the flag is cleared.
    if (m_pSocket == nullptr || thread() != QThread::currentThread())
    {
        return 0;
    }
    // A running loop connects again at once when the settings were edited
    // since its session began, or when it waits for its next session.
    const bool bWaiting = m_eState == SESSION_IDLE && m_pPauseTimer->isActive();
    // An example of an edit: the mount point is changed while the session streams.
    // SameNtripSettings then differs, bEdited is true, and the session is dropped and a new one
    // starts from the edited settings.
    const NTRIP_CONFIG_T config = GetNtripConfig();
    const bool bEdited = m_eState != SESSION_IDLE && !SameNtripSettings(m_Session, config);
    if (bWaiting || bEdited)
    {
        AbortSession();
        m_pPauseTimer->stop();
        // The back-off starts over, so the new session is not held back by delays grown in earlier
        // failures.
        m_DelayMs = Timing().FirstDelayMs;
        NtripRunSession();
    }
    return 0;
}

void QZvNTripPortCtrl::OnSetPos(void* vpPosData)
{
    if (vpPosData == nullptr)
    {
        return;
    }
    const POS_DATA_T& pos = *static_cast<const POS_DATA_T*>(vpPosData);
    // The latitude and longitude are taken from radians to degrees. PositionTime and UtcMsOfDay
    // start out marked unknown (kNoPositionTime and -1) until the checks below pass.
    NTRIP_POSITION_T position{kNoPositionTime, -1, pos.Latitude * kRadToDeg, pos.Longitude * kRadToDeg, pos.Height};
    // A record holds 0, 0 until a position arrives: that is no place to report.
    const bool bPlace = pos.Latitude != 0.0 || pos.Longitude != 0.0;
    if (bPlace && std::isfinite(pos.GpsSeconds) && pos.GpsSeconds >= 0.0 && pos.GpsSeconds < 700000.0)
    {
        // The GPS time is kept in milliseconds: 345600.5 s gives 345600500.
        position.PositionTime = static_cast<int32_t>(pos.GpsSeconds * 1000.0);
    }
    const CalendarTime& utc = pos.Utc;
    // A second of 60 is let through, for a leap second. 12:34:56.789 gives
    // ((12*60+34)*60+56)*1000+789 = 45296789.
    if (utc.Hour < 24 && utc.Minute < 60 && utc.Second <= 60 && utc.Millisecond < 1000)
    {
        position.UtcMsOfDay =
            static_cast<int32_t>(((utc.Hour * 60 + utc.Minute) * 60 + utc.Second) * 1000 + utc.Millisecond);
    }
    // Everything is computed before the lock, and the four fields and the UTC time are stored
    // under it together.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Config.PositionTime = position.PositionTime;
    m_Config.Latitude = position.Latitude;
    m_Config.Longitude = position.Longitude;
    m_Config.Height = position.Height;
    m_UtcMsOfDay = position.UtcMsOfDay;
}

int QZvNTripPortCtrl::NtripWriteData(const char* pBytes, int n)
{
    // Empty input, or bytes that arrive while the port is disconnected, are dropped. The return
    // value is 0 in every case.
    if (n <= 0 || IsDisconnected())
    {
        return 0;
    }
    // The status timer hands the bytes over, as for every port: a caster
    // that sends faster than the view takes them fills the port's bound,
    // not the memory, and the log still gets every byte.
    AppendReceived(QByteArray(pBytes, n));
    return 0;
}

void QZvNTripPortCtrl::OnWritePort(uint ID, QByteArray WriteData)
{
    // Only bytes meant for this port go up: commands sent to every port
    // must not land in a correction stream.
    if (ID != UniquePortID || WriteData.isEmpty() || m_eState != SESSION_UPLOAD || m_pSocket == nullptr)
    {
        return;
    }
    if (m_eKind == KIND_UDP)
    {
        UploadOverUdp(WriteData);
        return;
    }
    // TCP uploads are bounded by the bytes still queued in the socket. Above MaxUploadBacklog the
    // new data is dropped, and the debug line is printed once per full spell, until the backlog
    // falls back and m_bUploadFull is cleared.
    if (m_pSocket->bytesToWrite() > Timing().MaxUploadBacklog)
    {
        if (!m_bUploadFull)
        {
            qCDebug(lcPorts, "Ntrip upload: the caster does not keep up, bytes dropped");
        }
        m_bUploadFull = true;
        return;
    }
    m_bUploadFull = false;
    // Mode 1 sends the bytes as they are. The other TCP modes wrap them in chunked transfer
    // encoding, in a buffer sized by NtripChunkEncodedSize.
    if (m_Session.Mode == 1)
    {
        m_pSocket->write(WriteData);
        return;
    }
    QByteArray chunks(NtripChunkEncodedSize(WriteData.size()), '\0');
    NtripChunkEncode(WriteData.constData(), WriteData.size(), chunks.data(), chunks.size());
    m_pSocket->write(chunks);
}

void QZvNTripPortCtrl::run()
{
    // A stop requested before the thread starts leaves no sockets or timers built.
    if (IsStopRequested())
    {
        return;
    }
    // The sockets and timers are created on this thread's stack, so they belong to this thread.
    // The member pointers below are valid only until run() returns, and are cleared at its end.
    QTcpSocket socket;
    QUdpSocket udp;
    QTimer connectTimer, silenceTimer, replyTimer, pauseTimer, ggaTimer, keepAliveTimer, pollTimer;
    QObject lookupContext;
    // The GGA and poll timers stay repeating. Every other timer fires once per start.
    for (QTimer* pTimer : {&connectTimer, &silenceTimer, &replyTimer, &pauseTimer, &keepAliveTimer})
    {
        pTimer->setSingleShot(true);
    }
    // A precise timer keeps the GGA interval close to the configured one.
    ggaTimer.setTimerType(Qt::PreciseTimer);
    m_pSocket = &socket;
    m_pUdp = &udp;
    m_pKeepAliveTimer = &keepAliveTimer;
    m_pPollTimer = &pollTimer;
    m_pConnectTimer = &connectTimer;
    m_pSilenceTimer = &silenceTimer;
    m_pReplyTimer = &replyTimer;
    m_pPauseTimer = &pauseTimer;
    m_pGgaTimer = &ggaTimer;
    m_pLookupContext = &lookupContext;

    connect(&socket, &QTcpSocket::connected, this, &QZvNTripPortCtrl::OnConnected);
    connect(&socket, &QTcpSocket::readyRead, this, &QZvNTripPortCtrl::OnReadyRead);
    connect(&socket, &QAbstractSocket::errorOccurred, this, &QZvNTripPortCtrl::OnSocketError);
    connect(&udp, &QUdpSocket::readyRead, this, &QZvNTripPortCtrl::OnDatagrams);
    connect(&connectTimer, &QTimer::timeout, this,
            [this]
            {
                EndSession(m_eKind == KIND_RTSP ? NTRIP_RTSP_CONNECT_FAILED : NTRIP_CONNECT_FAILED,
                           QStringLiteral("no connection within %1 ms").arg(Timing().ConnectTimeoutMs));
            });
    connect(&silenceTimer, &QTimer::timeout, this, &QZvNTripPortCtrl::OnSilence);
    connect(&keepAliveTimer, &QTimer::timeout, this, &QZvNTripPortCtrl::OnKeepAlive);
    connect(&pollTimer, &QTimer::timeout, this, &QZvNTripPortCtrl::OnControlPoll);
    connect(&replyTimer, &QTimer::timeout, this, &QZvNTripPortCtrl::OnReplyDeadline);
    // When a pause ends, the next session starts.
    connect(&pauseTimer, &QTimer::timeout, this, &QZvNTripPortCtrl::NtripRunSession);
    connect(&ggaTimer, &QTimer::timeout, this, &QZvNTripPortCtrl::SendGga);

    // A stop flag left by an earlier ClosePort would otherwise end this run's first session at
    // once.
    SetStopFlag(false);
    {
        const NTRIP_CONFIG_T config = GetNtripConfig();
        // The password stays out of every trace.
        qCDebug(lcPorts, "Start Ntrip Service %s Mode%u,%s:%u %s:%s@%s",
                config.Enable == 0       ? "Disable"
                : config.ServerMode == 1 ? "Server"
                                         : "Client",
                config.Mode, FixedBytes(config.ServerName).constData(), config.Port & 0xFFFFu,
                FixedBytes(config.User).constData(), config.Password[0] != '\0' ? "***" : "",
                FixedBytes(config.MountPoint).constData());
    }
    // Each run starts its back-off, its failure report and its state afresh.
    m_DelayMs = Timing().FirstDelayMs;
    m_bFailureReported = false;
    m_eState = SESSION_IDLE;
    StartStatusTimer();
    // Sessions are tried all the same: each failure is reported and retried.
    if (NtripStartup() != 0)
        qCDebug(lcPorts, "Ntrip: no socket can be had (%s)", std::strerror(errno));
    // The first session is started before exec(), so the loop has work when it begins.
    NtripRunSession();
    exec();

    // However the port stops, the session under way ends (an RTSP caster is told).
    if (m_eState != SESSION_IDLE)
    {
        AbortSession();
    }
    // A lookup still pending would otherwise call back into an object whose context has gone.
    if (m_LookupId >= 0)
    {
        QHostInfo::abortHostLookup(m_LookupId);
        m_LookupId = -1;
    }
    m_eState = SESSION_IDLE;
    StopStatusTimer();
    // The sockets are disconnected from this object before they are aborted, so none of its
    // handlers runs on sockets being torn down.
    socket.disconnect(this);
    socket.abort();
    udp.disconnect(this);
    udp.abort();
    // The pointed-to objects die when run() returns. The cleared pointers are what ClosePort,
    // ReconnectPort and OnWritePort test before using them.
    m_pSocket = nullptr;
    m_pUdp = nullptr;
    m_pConnectTimer = m_pSilenceTimer = m_pReplyTimer = m_pPauseTimer = m_pGgaTimer = nullptr;
    m_pKeepAliveTimer = m_pPollTimer = nullptr;
    m_pLookupContext = nullptr;
}

void QZvNTripPortCtrl::NtripRunSession()
{
    // A stop between sessions, such as one made while the pause timer ran, ends the loop here.
    if (IsStopFlagSet())
    {
        quit();
        return;
    }
    // The session runs on this snapshot of the settings from here on. Later edits wait for the
    // next session, or for ReconnectPort.
    m_Session = GetNtripConfig();
    // Mode 4 means UDP. Mode 3 means RTSP only as a client: Mode 3 with ServerMode 1 runs over
    // TCP.
    m_eKind = m_Session.Mode == 4 ? KIND_UDP : m_Session.Mode == 3 && m_Session.ServerMode == 0 ? KIND_RTSP : KIND_TCP;
    // An RTSP caster is asked for a mount point only.
    m_bSourceTable = m_Session.ServerMode == 0 && m_eKind != KIND_RTSP && NtripWantsSourceTable(&m_Session);
    // Every per-session field is reset, so no reply bytes, table, RTP tracking or counts carry
    // over from the last session.
    m_Reply.clear();
    m_bChunked = false;
    m_TableBytes = 0;
    m_TableTail.clear();
    m_MountTable.Clear();
    m_bUploadFull = false;
    m_RefusedStatus = 0;
    m_DataPort = 0;
    m_RtpSession = 0;
    m_bRtspSetUp = false;
    m_CSeq = 0;
    m_TxSequence = 0;
    NtripRtpTrackInit(&m_ReplyTrack);
    NtripRtpTrackInit(&m_DataTrack);
    m_EmptyPolls = 0;
    m_bControlHeard = false;
    m_ForeignPackets = 0;
    m_TableLength = -1;
    m_TableRead = 0;
    m_SessionDropped = 0;
    m_bUdpSendFull = false;
    // Sessions over datagrams go to the caster itself.
    const bool bProxy = m_eKind == KIND_TCP && m_Session.ProxyHost[0] != '\0';
    const QString sHost = bProxy ? NtripFieldText(m_Session.ProxyHost) : NtripFieldText(m_Session.ServerName);
    // The port of the proxy or of the caster is masked to 16 bits, like the name chosen beside it.
    m_TargetPort = static_cast<quint16>((bProxy ? m_Session.ProxyPort : m_Session.Port) & 0xFFFFu);

    m_eState = SESSION_RESOLVING;
    // A dotted address is taken as it is; anything else, even a name that
    // begins with a digit, is looked up.
    QHostAddress address;
    // An IPv4 literal connects without a lookup. An IPv6 literal goes to the lookup, which then
    // finds no IPv4 address.
    if (address.setAddress(sHost) && address.protocol() == QAbstractSocket::IPv4Protocol)
    {
        ConnectTo(address);
        return;
    }
    if (sHost.isEmpty())
    {
        EndSession(NTRIP_RESOLVE_FAILED, QStringLiteral("no caster name"));
        return;
    }
    // The result may come after this session has ended: only this session's counts.
    const uint session = ++m_SessionNumber;
    // The lookup result comes through m_pLookupContext on this thread. A session number bumped by
    // AbortSession, or a state that has moved on, makes the callback ignore a late result.
    m_LookupId = QHostInfo::lookupHost(sHost, m_pLookupContext,
                                       [this, session](const QHostInfo& Info)
                                       {
                                           if (session == m_SessionNumber && m_eState == SESSION_RESOLVING)
                                           {
                                               OnLookedUp(Info);
                                           }
                                       });
}

void QZvNTripPortCtrl::OnLookedUp(const QHostInfo& Info)
{
    m_LookupId = -1;
    if (Info.error() != QHostInfo::NoError)
    {
        qCDebug(lcPorts, "Can't resolve ServerName %s", qPrintable(Info.hostName()));
        EndSession(NTRIP_RESOLVE_FAILED, QStringLiteral("cannot resolve %1").arg(Info.hostName()));
        return;
    }
    // The first IPv4 address in the result is used. IPv6 addresses are passed over.
    for (const QHostAddress& address : Info.addresses())
    {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
        {
            ConnectTo(address);
            return;
        }
    }
    EndSession(NTRIP_NO_ADDRESS, QStringLiteral("%1 has no IPv4 address").arg(Info.hostName()));
}

namespace
{
// One route serves every port. It has its own mutex because it can be set from any thread while
// sessions connect.
std::mutex g_RouteMutex;
QZvNTripPortCtrl::ROUTE_F g_CasterRoute;
} // namespace

void QZvNTripPortCtrl::SetCasterRoute(ROUTE_F Route)
{
    std::lock_guard<std::mutex> lock(g_RouteMutex);
    // An empty function turns the rerouting off.
    g_CasterRoute = std::move(Route);
}

void QZvNTripPortCtrl::ConnectTo(const QHostAddress& Address)
{
    m_CasterAddress = Address;
    {
        std::lock_guard<std::mutex> lock(g_RouteMutex);
        // The route may rewrite the address and the port in place, and it does so before UDP, RTSP
        // and TCP sessions alike use them.
        if (g_CasterRoute)
            g_CasterRoute(&m_CasterAddress, &m_TargetPort);
    }
    if (m_eKind == KIND_UDP)
    {
        StartUdpSession();
        return;
    }
    // The data port goes into the SETUP request.
    if (m_eKind == KIND_RTSP && !BindDataSocket())
    {
        EndSession(NTRIP_RTSP_BIND_FAILED, QStringLiteral("cannot bind the local data port %1: %2")
                                               .arg(m_Session.UdpPort & 0xFFFFu)
                                               .arg(m_pUdp->errorString()));
        return;
    }
    m_eState = SESSION_CONNECTING;
    // Any connection left over is dropped. The timer is armed before connecting, so a connect that
    // never finishes still ends the session.
    m_pSocket->abort();
    m_pConnectTimer->start(Timing().ConnectTimeoutMs);
    m_pSocket->connectToHost(Address, m_TargetPort);
}

void QZvNTripPortCtrl::OnConnected()
{
    // A connected signal that arrives after its session has ended is ignored.
    if (m_eState != SESSION_CONNECTING)
    {
        return;
    }
    m_pConnectTimer->stop();
    if (m_eKind == KIND_RTSP)
    {
        SendRtspSetup();
        return;
    }
    char gga[NTRIP_GGA_MAX] = "";
    // Only a client asking for a mount point sends a GGA with the request. If no GGA can be built,
    // the request goes without one.
    if (m_Session.ServerMode == 0 && !m_bSourceTable)
    {
        const NTRIP_POSITION_T position = GetPosition();
        if (NtripBuildGga(&position, gga, sizeof(gga)) < 0)
        {
            gga[0] = '\0';
        }
    }
    char request[NTRIP_REQUEST_MAX];
    // A negative length means the request did not fit the buffer.
    const int length = NtripBuildRequest(&m_Session, gga, request, sizeof(request));
    if (length < 0)
    {
        EndSession(NTRIP_REQUEST_TOO_LONG, QStringLiteral("the request is too long"));
        return;
    }
    // The state is set before writing, so whatever the caster sends next is taken as its reply.
    m_eState = SESSION_REPLY;
    const qint64 written = m_pSocket->write(request, length);
    // The request carries the login.
    std::memset(request, 0, sizeof(request));
    // A partial write counts as a failure, because the caster would get a truncated request.
    if (written != length)
    {
        EndSession(NTRIP_SEND_FAILED, QStringLiteral("the request was not sent: %1").arg(m_pSocket->errorString()));
        return;
    }
    AwaitReply(gga);
}

void QZvNTripPortCtrl::AwaitReply(const char* pGga)
{
    // Every request builds its GGA into an NTRIP_GGA_MAX buffer.
    static_assert(sizeof(NTRIP_CONFIG_T::GgaText) == NTRIP_GGA_MAX, "a GGA sentence fits the record");
    // A GGA that was sent is copied into the record for display, together with the time it was
    // sent.
    if (pGga[0] != '\0')
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::memcpy(m_Config.GgaText, pGga, sizeof(m_Config.GgaText));
        m_Config.LastGgaTime = QDateTime::currentSecsSinceEpoch();
    }
    // The silence timer is restarted by every read. The reply timer bounds the whole reply.
    m_pSilenceTimer->start(Timing().SilenceTimeoutMs);
    // A caster that sends a byte now and then never falls silent.
    m_pReplyTimer->start(Timing().ReplyDeadlineMs);
}

void QZvNTripPortCtrl::OnReadyRead()
{
    const QByteArray data = m_pSocket->readAll();
    if (data.isEmpty())
    {
        return;
    }
    // RTSP control traffic goes to its own handler, whatever the state.
    if (m_eKind == KIND_RTSP)
    {
        TakeRtspControl(data);
        return;
    }
    switch (m_eState)
    {
    case SESSION_REPLY:
        m_pSilenceTimer->start(Timing().SilenceTimeoutMs);
        TakeReply(data);
        break;
    case SESSION_STREAM:
        m_pSilenceTimer->start(Timing().SilenceTimeoutMs);
        TakePayload(data.constData(), data.size());
        break;
    case SESSION_MOUNT_TABLE:
        m_pSilenceTimer->start(Timing().SilenceTimeoutMs);
        TakeMountTable(data.constData(), data.size());
        break;
    default:
        // What a caster says while it takes an upload is not shown.
        break;
    }
}

void QZvNTripPortCtrl::TakeReply(const QByteArray& Data)
{
    // Reply bytes collect across reads until NtripCheckReply can decide. A result of 0 means
    // accepted, NTRIP_NO_MOUNT_POINT means a table of mount points follows, and any other result
    // ends the session with the caster's reason.
    m_Reply.append(Data);
    NTRIP_REPLY_T reply;
    const int result = NtripCheckReply(&m_Session, m_Reply.constData(), m_Reply.size(), &reply);
    if (result == NTRIP_REPLY_INCOMPLETE)
    {
        return;
    }
    if (result != 0 && result != NTRIP_NO_MOUNT_POINT)
    {
        EndSession(result,
                   QString::fromLatin1(reply.Reason, static_cast<int>(strnlen(reply.Reason, sizeof reply.Reason))));
        return;
    }
    // Bytes past the header came in the same read and are the first payload. No further readyRead
    // arrives for them, so they are handled below.
    const QByteArray header = m_Reply.left(reply.HeaderLength);
    const QByteArray payload = m_Reply.mid(reply.HeaderLength);
    m_Reply.clear();
    m_bChunked = reply.Chunked != 0;
    // Each reply starts a fresh chunk decoder, whether or not the stream is chunked.
    NtripChunkDecoderInit(&m_Dechunk);
    if (result == NTRIP_NO_MOUNT_POINT)
    {
        // The table that follows names the mount points there are; the
        // deadline of the reply still holds.
        m_eState = SESSION_MOUNT_TABLE;
        TakeMountTable(payload.constData(), payload.size());
        return;
    }
    // The reply deadline ends here. The stream clock starts timing the stream, so EndSession can
    // judge whether it was steady.
    m_pReplyTimer->stop();
    m_StreamClock.start();
    if (m_Session.ServerMode != 0)
    {
        m_eState = SESSION_UPLOAD;
        // An uploading server is not expected to hear from the caster, so silence does not end its
        // session.
        m_pSilenceTimer->stop();
        qCDebug(lcPorts, "Ntrip server: the caster takes the upload");
        return;
    }
    m_eState = SESSION_STREAM;
    if (m_bSourceTable)
    {
        // The table is shown with the caster's header.
        m_TableBytes = header.size();
        NtripWriteData(header.constData(), header.size());
    }
    else
    {
        // Mode 1 sends the first GGA at once. The repeating timer then sends the next ones.
        if (m_Session.Mode == 1)
        {
            SendGga();
        }
        m_pGgaTimer->start(Timing().GgaIntervalMs);
    }
    if (!payload.isEmpty())
    {
        TakePayload(payload.constData(), payload.size());
    }
}

bool QZvNTripPortCtrl::Dechunk(const char** ppData, int* pN, QByteArray* pDecoded, int* pEnded)
{
    *pEnded = 0;
    if (!m_bChunked)
    {
        return true;
    }
    // Decoded output is never longer than its input, so a buffer of the input's size holds it. The
    // caller's pointer and count are then pointed at the decoded bytes.
    pDecoded->resize(*pN);
    const int length = NtripDechunk(&m_Dechunk, *ppData, *pN, pDecoded->data(), pEnded);
    if (length < 0)
    {
        return false;
    }
    *ppData = pDecoded->constData();
    *pN = length;
    return true;
}

void QZvNTripPortCtrl::TakePayload(const char* pData, int n)
{
    QByteArray decoded;
    int ended = 0;
    if (!Dechunk(&pData, &n, &decoded, &ended))
    {
        EndSession(NTRIP_BAD_CHUNK, QStringLiteral("bad chunk in the stream"));
        return;
    }
    if (m_bSourceTable)
    {
        // The table is cut at MaxSourceTableBytes. With a bound of 65536, 65000 bytes already
        // shown and 1000 arriving, room is 536: those 536 bytes are shown and the session ends.
        const qint64 room = Timing().MaxSourceTableBytes - m_TableBytes;
        if (n > room)
        {
            NtripWriteData(pData, static_cast<int>(room > 0 ? room : 0));
            EndSession(NTRIP_REFUSED,
                       QStringLiteral("source table longer than %1 bytes, cut").arg(Timing().MaxSourceTableBytes));
            return;
        }
        m_TableBytes += n;
        NtripWriteData(pData, n);
        m_TableTail.append(pData, n);
        if (ended != 0 || m_TableTail.contains(kTableEnd))
        {
            EndSession(NTRIP_OK, QString());
            return;
        }
        // The end marker can be split across reads. Keeping its length minus one trailing bytes
        // lets the next read complete it without the tail growing.
        m_TableTail = m_TableTail.right(kTableEnd.size() - 1);
        return;
    }
    if (n > 0)
    {
        NtripWriteData(pData, n);
        // Data that flows again clears the reported flag, so the next failure is reported once
        // more.
        m_bFailureReported = false;
    }
    if (ended != 0)
    {
        EndSession(NTRIP_CLOSED, QStringLiteral("the caster ended the stream"));
    }
}

void QZvNTripPortCtrl::TakeMountTable(const char* pData, int n)
{
    QByteArray decoded;
    int ended = 0;
    // The table ends when a chunk is bad, when Take returns true, or when the last chunk arrives.
    if (!Dechunk(&pData, &n, &decoded, &ended) || m_MountTable.Take(pData, n, Timing().MaxSourceTableBytes) ||
        ended != 0)
    {
        EndNoMountPoint();
    }
}

void QZvNTripPortCtrl::EndNoMountPoint()
{
    const QString sMount = NtripFieldText(m_Session.MountPoint);
    QString sReason = QStringLiteral("mount point %1 not found").arg(sMount);
    if (m_MountTable.OfferedCount() == 0)
    {
        sReason += QStringLiteral(", the caster offers none");
    }
    else
    {
        // The view gets the first few; the failure report keeps more.
        constexpr int kShown = 20;
        // With 25 mount points offered, the reason lists the first 20 and adds " ... (25 in all)".
        sReason +=
            QStringLiteral(", the caster offers: ") + QStringList(m_MountTable.Offered().mid(0, kShown)).join(QStringLiteral(", "));
        if (m_MountTable.OfferedCount() > kShown)
        {
            sReason += QStringLiteral(" ... (%1 in all)").arg(m_MountTable.OfferedCount());
        }
    }
    EndSession(NTRIP_NO_MOUNT_POINT, sReason);
}

void QZvNTripPortCtrl::OnReplyDeadline()
{
    // In the mount-table state the deadline means the table ends as far as it has come.
    if (m_eState == SESSION_MOUNT_TABLE)
    {
        EndNoMountPoint();
        return;
    }
    // A datagram can be lost: a caster over UDP that does not answer in time
    // is asked again in the next session.
    EndSession(m_eKind == KIND_UDP ? NTRIP_UDP_SILENT : NTRIP_TIMED_OUT,
               m_Reply.isEmpty()
                   ? QStringLiteral("no reply from the caster within %1 ms").arg(Timing().ReplyDeadlineMs)
                   : QStringLiteral("the caster's reply did not end within %1 ms").arg(Timing().ReplyDeadlineMs));
}

void QZvNTripPortCtrl::OnSilence()
{
    const QString sSilent = QStringLiteral("nothing from the caster for %1 ms").arg(Timing().SilenceTimeoutMs);
    // TCP and RTSP silence is a timeout. Over UDP the cause is told apart: a table that ended
    // short, packets only from another session, or nothing at all.
    if (m_eKind != KIND_UDP)
    {
        EndSession(NTRIP_TIMED_OUT, sSilent);
        return;
    }
    if (m_bSourceTable && m_eState == SESSION_STREAM)
    {
        EndSession(NTRIP_UDP_TABLE_SHORT,
                   QStringLiteral("the source table ended after %1 of %2 bytes").arg(m_TableRead).arg(m_TableLength));
        return;
    }
    if (m_ForeignPackets > 0)
    {
        EndSession(NTRIP_UDP_FOREIGN_SESSION,
                   QStringLiteral("only packets of another session for %1 ms").arg(Timing().SilenceTimeoutMs));
        return;
    }
    EndSession(NTRIP_UDP_SILENT, sSilent);
}

void QZvNTripPortCtrl::SendGga()
{
    // GGA goes only to a streaming mount point. A position that cannot be built skips this tick,
    // and the timer keeps running.
    if (m_eState != SESSION_STREAM || m_bSourceTable || m_pSocket == nullptr)
    {
        return;
    }
    const NTRIP_POSITION_T position = GetPosition();
    char gga[NTRIP_GGA_MAX];
    const int length = NtripBuildGga(&position, gga, sizeof(gga));
    if (length < 0)
    {
        return;
    }
    m_pSocket->write(gga, length);
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::memcpy(m_Config.GgaText, gga, sizeof(gga));
    m_Config.LastGgaTime = QDateTime::currentSecsSinceEpoch();
}

void QZvNTripPortCtrl::OnSocketError(QAbstractSocket::SocketError eError)
{
    // Errors before a connection is attempted, or after the session has ended, are ignored. A
    // failed lookup ends the session through OnLookedUp.
    if (m_eState == SESSION_IDLE || m_eState == SESSION_RESOLVING)
    {
        return;
    }
    if (m_eState == SESSION_CONNECTING)
    {
        EndSession(m_eKind == KIND_RTSP ? NTRIP_RTSP_CONNECT_FAILED : NTRIP_CONNECT_FAILED,
                   QStringLiteral("cannot connect: %1").arg(m_pSocket->errorString()));
        return;
    }
    if (m_eKind == KIND_RTSP)
    {
        // Control bytes that came with the error are read first. Reading them can end the session,
        // which is why the state is checked again after.
        if (m_pSocket->bytesAvailable() > 0)
        {
            OnReadyRead();
        }
        if (m_eState == SESSION_IDLE)
        {
            return;
        }
        if (eError == QAbstractSocket::RemoteHostClosedError)
        {
            EndSession(NTRIP_RTSP_CLOSED, QStringLiteral("the caster closed the control connection"));
        }
        else
        {
            EndSession(NTRIP_RTSP_RECEIVE_FAILED,
                       QStringLiteral("control connection failed: %1").arg(m_pSocket->errorString()));
        }
        return;
    }
    // Bytes that came with the close are still taken.
    if (m_pSocket->bytesAvailable() > 0)
    {
        OnReadyRead();
    }
    // However the table ends, the caster has said the mount point is not there.
    if (m_eState == SESSION_MOUNT_TABLE)
    {
        EndNoMountPoint();
        return;
    }
    if (eError != QAbstractSocket::RemoteHostClosedError)
    {
        EndSession(NTRIP_RECEIVE_FAILED, QStringLiteral("connection failed: %1").arg(m_pSocket->errorString()));
        return;
    }
    switch (m_eState)
    {
    case SESSION_REPLY:
        EndSession(NTRIP_REFUSED, m_Reply.isEmpty()
                                      ? QStringLiteral("the caster closed the connection without a reply")
                                      : QStringLiteral("the caster closed the connection within its reply"));
        break;
    case SESSION_STREAM:
        // A source table may end by closing the connection, so that close counts as success. A
        // closed mount-point stream is a failure.
        EndSession(m_bSourceTable ? NTRIP_OK : NTRIP_CLOSED, QStringLiteral("the caster closed the connection"));
        break;
    default:
        EndSession(NTRIP_CLOSED, QStringLiteral("the caster closed the connection"));
        break;
    }
}

void QZvNTripPortCtrl::AbortSession()
{
    // The caster is told to tear down only once play has been set up.
    if (m_eKind == KIND_RTSP && (m_eState == SESSION_RTSP_PLAY || m_eState == SESSION_STREAM))
    {
        TearDownRtsp();
    }
    if (m_SessionDropped > 0)
    {
        qCDebug(lcPorts, "Ntrip: %llu datagrams dropped in the session",
                static_cast<unsigned long long>(m_SessionDropped));
        m_SessionDropped = 0;
    }
    m_eState = SESSION_IDLE;
    // Bumping the session number makes a pending lookup callback stale. The pause timer is left
    // alone here, and ReconnectPort stops it itself.
    ++m_SessionNumber;
    m_pConnectTimer->stop();
    m_pSilenceTimer->stop();
    m_pReplyTimer->stop();
    m_pGgaTimer->stop();
    m_pKeepAliveTimer->stop();
    m_pPollTimer->stop();
    m_pUdp->abort();
    if (m_LookupId >= 0)
    {
        QHostInfo::abortHostLookup(m_LookupId);
        m_LookupId = -1;
    }
    m_pSocket->abort();
    m_Reply.clear();
}

void QZvNTripPortCtrl::EndSession(int nResult, const QString& sReason)
{
    if (m_eState == SESSION_IDLE)
    {
        return;
    }
    const SESSION_STATE_E ended = m_eState;
    AbortSession();
    // A stream or upload that lasted SteadyStreamMs counts as steady and resets the back-off.
    const bool bSteady = (ended == SESSION_STREAM || ended == SESSION_UPLOAD) && m_StreamClock.isValid() &&
                         m_StreamClock.elapsed() >= Timing().SteadyStreamMs;
    m_StreamClock.invalidate();
    // A stop ends the loop with no report and no pause.
    if (IsStopFlagSet())
    {
        qCDebug(lcPorts, "Quit Ntrip");
        quit();
        return;
    }
    // A source table is read once.
    const bool bLoopEnds = m_bSourceTable && ended == SESSION_STREAM;

    int pauseMs = 0;
    if (!bLoopEnds)
    {
        if (bSteady)
        {
            m_DelayMs = Timing().FirstDelayMs;
        }
        // With a first delay of 1000 and a maximum of 8000, failing sessions pause 1000, 2000,
        // 4000, 8000, 8000 ms. Failures other than timeouts pause at least ErrorPauseMs.
        pauseMs = m_DelayMs;
        if (nResult != NTRIP_TIMED_OUT && pauseMs < Timing().ErrorPauseMs)
        {
            pauseMs = Timing().ErrorPauseMs;
        }
        m_DelayMs = qMin(m_DelayMs * 2, Timing().MaxDelayMs);
    }
    // Every failure line goes into the received stream at once. m_LastFailure and the failure
    // signal are set only for the first failure since data last flowed.
    if (nResult != NTRIP_OK)
    {
        const QString sLine = bLoopEnds ? QStringLiteral("Ntrip: %1\r\n").arg(sReason)
                                        : QStringLiteral("Ntrip: %1, reconnect in %2 ms\r\n").arg(sReason).arg(pauseMs);
        qCDebug(lcPorts, "Ntrip session result %d: %s", nResult, qPrintable(sReason));
        AppendPendingText(sLine.toLatin1());
        EmitPending();
        if (!m_bFailureReported)
        {
            m_bFailureReported = true;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                // The HTTP status of a refusing reply wins over the status derived from the
                // result. The offered mount points are kept only for a missing mount point.
                m_LastFailure = FAILURE_T{nResult,
                                          m_RefusedStatus != 0 ? m_RefusedStatus : NtripResultHttpStatus(nResult),
                                          sReason,
                                          NtripFieldText(m_Session.MountPoint),
                                          nResult == NTRIP_NO_MOUNT_POINT ? m_MountTable.Offered() : QStringList(),
                                          nResult == NTRIP_NO_MOUNT_POINT ? m_MountTable.OfferedCount() : 0};
            }
            emit SignalAddPortFail(UniquePortID, PortType, nResult, GetPortName());
        }
    }
    // The refused status belongs to this session only.
    m_RefusedStatus = 0;
    if (bLoopEnds)
    {
        qCDebug(lcPorts, "Quit Ntrip");
        quit();
        return;
    }
    qCDebug(lcPorts, "Connect interrupted,Reconnect In %d ms", pauseMs);
    const std::function<int(int)>& filter = Timing().PauseFilter;
    // A PauseFilter, when set, may change the pause that the timer waits.
    m_pPauseTimer->start(filter ? filter(pauseMs) : pauseMs);
}
