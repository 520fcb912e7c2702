/*
 * Plays a receiver to the monitor on a pseudo-terminal or a TCP line: each chunk the line delivers
 * goes to OnChunk, which either feeds the firmware loader or splits text into commands for
 * OnCommand and its helpers, and every answer goes out through SendItem/SendLocked under
 * m_SendMutex. A sender thread started by the constructor polls every 2 ms, takes the latest
 * stream plan by generation, emits due LOG entries and, while a plan is set, streams epochs within
 * a byte budget. Settings, the log list, the plan and sent bytes each have their own mutex, and
 * the log and sent-byte mutexes are taken one at a time, never nested. A lost fix bumps a counter
 * that voids any item built before it.
 */
#include "fake_receiver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/frame_builders.h"
#include "support/text_log_builder.h"

namespace
{
using Clock = std::chrono::steady_clock;

const char kBanner[] = "Halvorne User command server\r\n";

std::string Upper(const std::string& s) { return CommandUpper(s); }
std::vector<std::string> Words(const std::string& s) { return CommandWords(s); }

// Accepts one of the four prefixes followed by exactly one digit, case-insensitively: "com1" and
// "ICOM2" pass, "COM10" and "COM" fail.
bool IsPortName(const std::string& s)
{
    const std::string u = Upper(s);
    for (const char* p : {"COM", "ICOM", "NCOM", "USB"})
    {
        const size_t n = std::char_traits<char>::length(p);
        if (u.size() == n + 1 && u.compare(0, n, p) == 0 && std::isdigit(static_cast<unsigned char>(u[n])))
            return true;
    }
    return false;
}

// What a receiver at one rate looks like to a UART at another: bytes that
// read as neither text nor frames.
std::string Noise(const std::string& s)
{
    // Each output byte comes from this 28-entry table, indexed by the input byte times 7 plus its
    // position: byte 65 at position 0 takes index 455 % 28 = 7, so the length is kept and the same
    // byte changes with its position.
    static const char kNoise[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0B, 0x0C, 0x0E, 0x0F, 0x10, 0x11, 0x12,
                                  0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F, 0x00, 0x13};
    std::string out(s.size(), '\0');
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = kNoise[(static_cast<unsigned char>(s[i]) * 7u + i) % sizeof kNoise];
    return out;
}

// Name and Text are set here; callers that stream other content overwrite Name.
STREAM_ITEM_T Reply(const std::string& s)
{
    STREAM_ITEM_T it;
    it.Name = "reply";
    it.Wire = it.Text = s;
    return it;
}
} // namespace

// Lines are joined with a bare "\n", and every log line starts with "LOG " as Configuration()
// formats it: "port name trigger [period]".
std::string RECEIVER_CONFIGURATION_T::Text() const
{
    std::string s;
    for (const std::string& l : UserConfig)
        s += l + "\n";
    s += "INSCONFIG " + InsConfig + "\n";
    for (const std::string& l : Logs)
        s += "LOG " + l + "\n";
    return s;
}

// A base station that also carries an INS: its user configuration lists the same INSCOMMAND,
// SETINSROTATION and SETINSTRANSLATION values that the INSCONFIG text repeats, so the two views of
// the settings agree.
RECEIVER_RULES_T BaseStationWithIns()
{
    RECEIVER_RULES_T r;
    r.VersionLine = "ZV906INS-B2,R3.1.0,x,1A2B0002,ID:201801234B560050,SN:4711,F:1F";
    r.NetConfig = "NETCONFIG STATIC 192.168.10.50 255.255.255.0 192.168.10.1 BASE50";
    r.UserConfig = {
        "NETCONFIG STATIC 192.168.10.50 255.255.255.0 192.168.10.1 BASE50",
        "FIX POSITION 31.123456789 121.987654321 15.2340",
        "BASEID 50",
        "POSAVE OFF",
        "PPSCONFIG BDS ENABLE NEGATIVE 250 500 12 -3",
        "LOCKOUT GPS 0X00000004",
        "LOCKOUT GLO 0X00000000",
        "LOCKOUT GAL 0X00000000",
        "LOCKOUT BDS 0X00010000",
        "ECUTOFF USER GPS 10.0 GLO 15.0 GAL 12.5 BDS 7.5 SBAS 5.0 QZSS 10.0",
        "RTKECUTOFF USER GPS 12.0 GLO 20.0 GAL 15.0 BDS 10.0 SBAS 10.0 QZSS 12.0",
        "NTRIPCONFIG NCOM1 SERVER V2 192.168.10.9:2101 BASE50 \"\" s3cret",
        "INSCOMMAND ENABLE",
        "SETINSPROFILE MARINE_BASIC",
        "ALIGNMODE AZI 87.5",
        "DYNALIGN 0.8",
        "SETINSROTATION RBV 0.5000 -1.2500 90.0000 1.0000 1.0000 2.0000",
        "SETINSTRANSLATION ANT1 0.1200 -0.3400 1.5600 0.0100 0.0100 0.0200",
        "SETINSTRANSLATION DUALANT 1.0000 0.0000 0.0500 0.0200 0.0200 0.0200",
        "SETINSTRANSLATION RBV 0.0000 1.2000 -0.8000 0.0500 0.0500 0.0500",
    };
    r.InsConfig = "ADIS16488,5,20,300,MARINE_BASIC,0000001F,EX_HEADING,ROVER,FALSE,00000003,1,2,3,4,5,6,7,8,9,"
                  "3,ANT1,IMUBODY,0.1200,-0.3400,1.5600,0.0100,0.0100,0.0200,FROM_COMMAND,"
                  "DUALANT,IMUBODY,1.0000,0.0000,0.0500,0.0200,0.0200,0.0200,FROM_COMMAND,"
                  "RBV,VEHICLE,0.0000,1.2000,-0.8000,0.0500,0.0500,0.0500,FROM_COMMAND,"
                  "1,RBV,IMUBODY,0.5000,-1.2500,90.0000,1.0000,1.0000,2.0000,FROM_COMMAND";
    // RTCM out of its port, MSM and legacy together, GGA for a look at it, and a radio on COM1.
    r.QuietLogs = {"RTCM1006", "RTCM1033", "RTCM1004", "RTCM1012", "RTCM1124", "RTCM1104",
                   "RTCM1",    "RTCM3",    "RTCM31",   "RTCM32",   "RTCM1819"};
    // An empty port takes the rules' own port in the constructor; the last entry stays on COM1
    // whatever that port is.
    r.Logging = {{"", "RTCM1006", "ONTIME", 10.0, {}}, {"", "RTCM1033", "ONTIME", 10.0, {}},
                 {"", "RTCM1074", "ONTIME", 1.0, {}},  {"", "RTCM1124", "ONTIME", 1.0, {}},
                 {"", "RTCM1004", "ONTIME", 1.0, {}},  {"", "RTCM1012", "ONTIME", 1.0, {}},
                 {"", "GPGGA", "ONTIME", 1.0, {}},     {"COM1", "RTCM1074", "ONTIME", 1.0, {}}};
    return r;
}

FakeReceiver::FakeReceiver(RECEIVER_RULES_T Rules)
    : m_Rules(std::move(Rules)), m_Settings(m_Rules.UserConfig, m_Rules.InsConfig), m_Rate(m_Rules.Rate), m_Loader(m_Rules.Loader), m_Start(Clock::now()),
      m_Pty([this](ReceiverLine& self, const std::string& chunk) { OnChunk(self, chunk); }),
      m_Net([this](ReceiverLine& self, const std::string& chunk) { OnChunk(self, chunk); })
{
    // Each rule log is copied and given the default port and its first due time one period after
    // start, so nothing is logged at time zero.
    for (RECEIVER_LOG_T l : m_Rules.Logging)
    {
        if (l.Port.empty())
            l.Port = m_Rules.Port;
        l.Due = m_Start + std::chrono::microseconds(static_cast<int64_t>(l.Period * 1e6));
        m_Logs.push_back(l);
    }
    // Started last, after m_Logs is filled, so the thread never sees a half-built log list.
    m_Sender = std::thread(&FakeReceiver::SenderLoop, this);
}

void FakeReceiver::SetTq(std::vector<std::string> Tq)
{
    std::lock_guard<std::mutex> lock(m_LogMutex);
    m_Rules.Tq = std::move(Tq);
}

// Reads m_Rules.Tq without locking; both callers hold m_LogMutex, which SetTq also takes.
std::string FakeReceiver::TqLines() const
{
    std::string lines;
    for (const std::string& s : m_Rules.Tq)
        lines += Nmea(s);
    return lines;
}

// The sender is joined before the lines are closed, so it never sends on a line that is gone.
FakeReceiver::~FakeReceiver()
{
    m_bStop = true;
    m_Sender.join();
    m_Pty.Unplug();
    m_Net.Close();
}

// The line made active here is the one the sender thread and Send() write to; Plug and Listen each
// replace it.
bool FakeReceiver::Plug(const std::string& LinkPath)
{
    m_pActive = &m_Pty;
    return m_Pty.Plug(LinkPath);
}

uint16_t FakeReceiver::Listen(uint16_t nPort)
{
    m_pActive = &m_Net;
    return m_Net.Listen(nPort);
}

// Bumps the generation and waits up to 10 s for SenderLoop to copy the plan and rebuild its
// stream; on timeout it returns anyway, and the old plan may still be streaming.
void FakeReceiver::StartStream(uint32_t Kinds, uint32_t BytesPerSecond, uint32_t EpochMs)
{
    std::unique_lock<std::mutex> lock(m_PlanMutex);
    m_Plan.Kinds = Kinds;
    m_Plan.BytesPerSecond = BytesPerSecond;
    m_Plan.EpochMs = EpochMs;
    const uint32_t generation = ++m_Plan.Generation;
    // Once the sender has taken the new plan, nothing of the old one follows.
    m_PlanTaken.wait_for(lock, std::chrono::seconds(10), [&] { return m_TakenGeneration == generation; });
}

// A plan with no kinds and no rate leaves the sender sending only due LOG entries.
void FakeReceiver::StopStream() { StartStream(0, 0); }

void FakeReceiver::Send(const std::string& Bytes, const std::string& Name)
{
    STREAM_ITEM_T it = Reply(Bytes);
    it.Name = Name;
    // Without an active line the bytes are dropped silently and nothing is recorded.
    if (ReceiverLine* pLine = m_pActive.load())
        SendItem(*pLine, it);
}

std::vector<STREAM_ITEM_T> FakeReceiver::Sent() const
{
    std::lock_guard<std::mutex> lock(m_SendMutex);
    return m_Sent;
}

void FakeReceiver::ClearSent()
{
    std::lock_guard<std::mutex> lock(m_SendMutex);
    m_Sent.clear();
}

// m_SentBytes counts every successfully sent byte since construction and ClearSent() does not
// reset it, so nBytes must be a running total, not a count since the last clear.
bool FakeReceiver::WaitSent(uint64_t nBytes, int Ms) const
{
    std::unique_lock<std::mutex> lock(m_SendMutex);
    return m_SentChanged.wait_for(lock, std::chrono::milliseconds(Ms), [&] { return m_SentBytes >= nBytes; });
}

// The two locks are taken one after another, so the settings and the log list may come from
// different moments; an ONTIME log of period 1 reads "COM1 GPGGA ONTIME 1.000000", other triggers
// carry no period.
RECEIVER_CONFIGURATION_T FakeReceiver::Configuration() const
{
    RECEIVER_CONFIGURATION_T c;
    {
        std::lock_guard<std::mutex> lock(m_SettingsMutex);
        c.UserConfig = m_Settings.UserConfig();
        c.InsConfig = m_Settings.InsConfig();
    }
    std::lock_guard<std::mutex> lock(m_LogMutex);
    for (const RECEIVER_LOG_T& l : m_Logs)
    {
        char period[32];
        std::snprintf(period, sizeof period, "%.6f", l.Period);
        c.Logs.push_back(l.Port + " " + l.Name + " " + l.Trigger + (l.Trigger == "ONTIME" ? " " + std::string(period) : ""));
    }
    return c;
}

void FakeReceiver::SetAnswersUserConfig(bool bAnswers)
{
    std::lock_guard<std::mutex> lock(m_SettingsMutex);
    m_Rules.AnswersUserConfig = bAnswers;
}

void FakeReceiver::SetUnreportedLines(std::vector<std::string> Prefixes)
{
    std::lock_guard<std::mutex> lock(m_SettingsMutex);
    m_Rules.UnreportedLines = std::move(Prefixes);
}

std::vector<RECEIVER_LOG_T> FakeReceiver::Logging() const
{
    std::lock_guard<std::mutex> lock(m_LogMutex);
    return m_Logs;
}

// The network line always matches; the pseudo-terminal matches only when a rate is set and the
// monitor's side is open at that same rate.
bool FakeReceiver::RateMatches(const ReceiverLine& Line) const
{
    return &Line != &m_Pty || (m_Rate != 0 && m_Pty.SlaveRate() == m_Rate);
}

bool FakeReceiver::ChunkRateMatches(const ReceiverLine& Line) const
{
    // Bytes the monitor wrote before it changed its rate went out at the old one.
    return RateMatches(Line) || (m_Rate != 0 && m_Pty.RateBeforeChunk() == m_Rate);
}

void FakeReceiver::SendItem(ReceiverLine& Line, const STREAM_ITEM_T& Item)
{
    std::lock_guard<std::mutex> lock(m_SendMutex);
    SendLocked(Line, Item);
}

// Refuses while the loader owns the line, or when a fix loss happened after the item was built,
// i.e. the counter moved since nFixLosses was read; since LoseFix changes it under the same mutex,
// check and send cannot be split by a loss.
bool FakeReceiver::SendStreamed(ReceiverLine& Line, const STREAM_ITEM_T& Item, uint64_t nFixLosses)
{
    std::lock_guard<std::mutex> lock(m_SendMutex);
    if (m_bLoader || nFixLosses != m_nFixLosses.load())
        return false;
    SendLocked(Line, Item);
    return true;
}

void FakeReceiver::LoseFix()
{
    std::lock_guard<std::mutex> lock(m_SendMutex);
    m_bFixLost = true;
    ++m_nFixLosses;
}

// A rate mismatch swaps the item for noise of the same length named "noise" with no text, so a
// test sees exactly what a wrong-rate UART would.
void FakeReceiver::SendLocked(ReceiverLine& Line, const STREAM_ITEM_T& Item)
{
    STREAM_ITEM_T it = Item;
    if (!RateMatches(Line))
    {
        it.Name = "noise";
        it.Wire = Noise(it.Wire);
        it.Text.clear();
        it.TextIsPrefix = false;
    }
    if (!Line.Send(it.Wire))
    {
        // Part of it may have gone out; a test that counts on every byte sees it here.
        m_UnsentBytes += it.Wire.size();
        return;
    }
    // Only bytes the line accepted count and are recorded; a failed send adds to m_UnsentBytes and
    // wakes no waiter.
    m_SentBytes += it.Wire.size();
    if (m_Rules.KeepSent)
        m_Sent.push_back(std::move(it));
    m_SentChanged.notify_all();
}

void FakeReceiver::OnChunk(ReceiverLine& Line, const std::string& Chunk)
{
    auto send = [&Line](const void* p, size_t n) { Line.Send(p, n); };
    // In loader mode every byte goes to the loader; once it is done an upgrade with a new version
    // line takes precedence over a plain reboot.
    if (m_bLoader)
    {
        m_Loader.Feed(Chunk, send);
        if (m_Loader.Done() && !m_Rules.VersionAfterUpgrade.empty())
            RestartAfterUpgrade(Line);
        else if (m_Rules.RebootAfterLoad && m_Loader.Done())
            RebootLoaded(Line);
        return;
    }
    // Bytes at another rate are noise to the receiver.
    if (!ChunkRateMatches(Line))
        return;
    // Commands end at CR or LF; "VERSION\r\n" yields "VERSION" and then an empty command between
    // CR and LF, which is skipped, and an unterminated tail waits in m_Line for the next chunk.
    m_Line += Chunk;
    for (size_t end; (end = m_Line.find_first_of("\r\n")) != std::string::npos;)
    {
        const std::string cmd = m_Line.substr(0, end);
        m_Line.erase(0, end + 1);
        if (!cmd.empty())
            OnCommand(Line, cmd);
        // A command that switched to the loader drops the rest of the buffer rather than handing
        // it to the loader.
        if (m_bLoader)
        {
            m_Line.clear();
            return;
        }
    }
}

// The version line is replaced so later VERSION replies report the upgrade, and the armed flag is
// cleared so the next RESET is a plain reset.
void FakeReceiver::RestartAfterUpgrade(ReceiverLine& Line)
{
    // The sender takes the last acknowledgement before the board talks again.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_Rules.VersionLine = m_Rules.VersionAfterUpgrade;
    m_bUpgradeArmed = false;
    m_Line.clear();
    m_bLoader = false;
    SendItem(Line, Reply(kBanner));
}

// Dispatch order matters: the settings store sees every command first, then diagnostic and RF
// commands, then the verbs below, so a command any of them accepts never reaches a later branch.
void FakeReceiver::OnCommand(ReceiverLine& Line, const std::string& Cmd)
{
    const std::vector<std::string> w = Words(Cmd);
    if (w.empty())
        return;
    const std::string verb = Upper(w.front());
    // For port COM1 the prompt is "[COM1]"; every reply below starts with it.
    const std::string prompt = "[" + m_Rules.Port + "]";
    std::string body;
    std::vector<STREAM_ITEM_T> after;
    uint32_t newRate = 0;
    bool bBanner = false;
    bool bSettings = false;
    {
        std::lock_guard<std::mutex> lock(m_SettingsMutex);
        bSettings = m_Settings.Apply(w, &body);
    }
    if (bSettings)
    {
    }
    else if (OnDiagnosticCommand(w, &body, &after) || OnFixCommand(w, &body))
    {
    }
    else if (verb == "VERSION")
    {
        // A receiver told not to answer VERSION sends nothing, not even the prompt or an error.
        if (!m_Rules.AnswersVersion)
            return;
        body = "<VERSION\r\n" + m_Rules.VersionLine + "\r\n<VERSION OK\r\n";
    }
    else if (verb == "NETCONFIG")
    {
        // Sleeps on the thread that delivered the command, so later chunks from the monitor wait
        // behind it.
        std::this_thread::sleep_for(std::chrono::milliseconds(m_Rules.NetConfigDelayMs));
        body = "<NETCONFIG\r\n" + m_Rules.NetConfig + "\r\n<NETCONFIG OK\r\n";
    }
    else if (verb == "USERCONFIG")
    {
        std::lock_guard<std::mutex> lock(m_SettingsMutex);
        if (!m_Rules.AnswersUserConfig)
            return;
        body = "<USERCONFIG\r\n";
        for (const std::string& s : m_Settings.UserConfig())
        {
            // A line is left out when its uppercased text starts with a listed prefix; prefixes
            // are compared as given, so one with lowercase letters never matches.
            const bool bLeftOut = std::any_of(m_Rules.UnreportedLines.begin(), m_Rules.UnreportedLines.end(),
                                              [&](const std::string& p) { return Upper(s).compare(0, p.size(), p) == 0; });
            if (!bLeftOut)
                body += s + "\r\n";
        }
        body += "<USERCONFIG OK\r\n";
    }
    else if (verb == "POSFREQ")
    {
        char line[64];
        std::snprintf(line, sizeof line, "Cur Pos Freq: %.2f Hz\r\n", m_Rules.PosFreq);
        body = std::string("<posfreq\r\n") + line + "<posfreq OK\r\n";
    }
    else if (verb == "LOG" || verb == "UNLOG" || verb == "UNLOGALL")
        body = OnLogCommand(verb == "LOG" ? WithTimeTrigger(w) : w, &after);
    else if (verb == "COM" && w.size() >= 2 && std::atoi(w.back().c_str()) > 0)
    {
        // "COM COM1 9600" sets 9600; the last word must parse to a positive number, and the rate
        // is applied only after all replies have gone out at the old one.
        newRate = static_cast<uint32_t>(std::strtoul(w.back().c_str(), nullptr, 10));
        body = "<OK\r\n";
    }
    else if (verb == "SET" && w.size() >= 2 && Upper(w[1]) == "UPGRADEPORT")
    {
        // Any third word other than "-1" arms the upgrade; a bare "SET UPGRADEPORT" disarms it.
        m_bUpgradeArmed = w.size() >= 3 && w[2] != "-1";
        body = "<OK\r\n";
    }
    else if (verb == "SET" || verb == "SAVECONFIG")
        body = "<OK\r\n";
    else if (verb == "RESET" && m_bUpgradeArmed)
    {
        {
            // A streamed item already on its way goes out whole before the loader speaks.
            std::lock_guard<std::mutex> lock(m_SendMutex);
            // Set under m_SendMutex so SendStreamed either finishes an item before this point or
            // refuses it after.
            m_bLoader = true;
        }
        if (m_Rules.LoaderStarts)
            Line.Send(std::string("boot 1.0\r\nCCC"));
        // No prompt, echo or banner follows: from here the line belongs to the loader.
        return;
    }
    else if (verb == "RESET" || verb == "FRESET")
    {
        body = "<OK\r\n";
        bBanner = true;
        if (!m_Rules.FixAfterReset)
            LoseFix();
        // A factory reset also drops every log and returns to 115200, applied after the banner is
        // sent.
        if (verb == "FRESET")
        {
            std::lock_guard<std::mutex> lock(m_LogMutex);
            m_Logs.clear();
            newRate = 115200;
        }
    }
    else
        body = "<ERROR:Invalid Command\r\n";
    // With replies on the prompt line the command is not echoed; otherwise the reply reads, for
    // example, "[COM1]LOG GPGGA\r\n<OK\r\n".
    if (m_Rules.RepliesOnPromptLine)
    {
        // A query's log stands where its acknowledgement would.
        const std::string what = w.size() > 1 ? Upper(w[1]) : std::string();
        // Only these three queries reach OnCommand with their log in after; their first item
        // replaces the acknowledgement and is removed so it is not sent twice.
        const bool bLogIsReply = verb == "LOG" && body == "<OK\r\n" && !after.empty() &&
                                 (what == "LOGLISTA" || what == "INSCONFIGA" || what == "TQ");
        SendItem(Line, Reply(prompt + (bLogIsReply ? after.front().Wire : body)));
        if (bLogIsReply)
            after.erase(after.begin());
    }
    else
        SendItem(Line, Reply(prompt + Cmd + "\r\n" + body));
    // Extra items go out after the acknowledgement and before the banner, so a reset's banner is
    // always last.
    for (const STREAM_ITEM_T& it : after)
        SendItem(Line, it);
    if (bBanner)
        SendItem(Line, Reply(kBanner));
    if (newRate != 0)
        m_Rate = newRate;
}

// A port word is optional; without one the rules' own port is used, and UNLOG matches name and
// port together.
std::string FakeReceiver::OnLogCommand(const std::vector<std::string>& W, std::vector<STREAM_ITEM_T>* pAfter)
{
    const std::string verb = Upper(W[0]);
    size_t i = 1;
    std::string port = m_Rules.Port;
    if (i < W.size() && IsPortName(W[i]))
        port = Upper(W[i++]);
    std::lock_guard<std::mutex> lock(m_LogMutex);
    // UNLOGALL clears logs on every port, whatever port word was given.
    if (verb == "UNLOGALL")
    {
        m_Logs.clear();
        return "<OK\r\n";
    }
    if (i >= W.size())
        return "<ERROR:Invalid Command\r\n";
    const std::string name = Upper(W[i++]);
    if (verb == "UNLOG")
    {
        const size_t before = m_Logs.size();
        m_Logs.erase(std::remove_if(m_Logs.begin(), m_Logs.end(),
                                    [&](const RECEIVER_LOG_T& l) { return l.Name == name && l.Port == port; }),
                     m_Logs.end());
        return m_Logs.size() < before ? "<OK\r\n" : "<ERROR:Message not logged\r\n";
    }
    if (name == "LOGLISTA")
    {
        // Runs with m_LogMutex held, which LogList relies on to read m_Logs.
        pAfter->push_back(Reply(LogList()));
        return "<OK\r\n";
    }
    if (!TakesLog(name))
        return "<ERROR:Invalid Message. ID:" + name + "\r\n";
    // A missing trigger means ONCE; ONTIME needs a period of at least 0.05, and a missing or
    // unparsable period reads as 0 and fails, as does NaN through the negated test.
    const std::string trigger = i < W.size() ? Upper(W[i++]) : std::string("ONCE");
    double period = 1.0;
    if (trigger == "ONTIME")
    {
        period = i < W.size() ? std::strtod(W[i].c_str(), nullptr) : 0.0;
        if (!(period >= 0.05))
            return "<ERROR:Invalid period\r\n";
    }
    else if (trigger != "ONCE" && trigger != "ONCHANGED" && trigger != "ONNEW")
        return "<ERROR:Invalid trigger\r\n";
    // With logs turned off the command is still acknowledged, but nothing is logged or stored.
    if (!m_Rules.Logs)
        return "<OK\r\n";
    if (trigger == "ONCE")
    {
        STREAM_ITEM_T it;
        // A ONCE log comes from the idle log stream and is sent right after the acknowledgement;
        // an unknown body sends nothing.
        if (m_LogStream.OneLog(name, &it))
            pAfter->push_back(it);
        return "<OK\r\n";
    }
    // A log already active takes the new trigger and period in its place in the list.
    auto it = std::find_if(m_Logs.begin(), m_Logs.end(),
                           [&](const RECEIVER_LOG_T& l) { return l.Name == name && l.Port == port; });
    if (it == m_Logs.end())
        it = m_Logs.insert(m_Logs.end(), RECEIVER_LOG_T());
    it->Port = port;
    it->Name = name;
    it->Trigger = trigger;
    it->Period = period;
    // Re-logging restarts the schedule: the first output comes one period from now, not at the old
    // due time.
    it->Due = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(period * 1e6));
    return "<OK\r\n";
}

// Returns true when it has answered; LOG INSCONFIGA and LOG TQ are handled here, so OnLogCommand
// never sees them.
bool FakeReceiver::OnDiagnosticCommand(const std::vector<std::string>& W, std::string* pBody,
                                       std::vector<STREAM_ITEM_T>* pAfter)
{
    const std::string verb = Upper(W[0]);
    const std::string what = W.size() > 1 ? Upper(W[1]) : std::string();
    if (verb == "SHOWIF")
    {
        *pBody = "<OK\r\n";
        return true;
    }
    if (verb == "LOG" && what == "INSCONFIGA")
    {
        std::string sInsConfig;
        {
            std::lock_guard<std::mutex> lock(m_SettingsMutex);
            sInsConfig = m_Settings.InsConfig();
        }
        pAfter->push_back(Reply(FullTextLog("INSCONFIG", sInsConfig)));
        *pBody = "<OK\r\n";
        return true;
    }
    if (verb == "LOG" && what == "TQ")
    {
        // Held across TqLines() and the m_Logs update, which both need it.
        std::lock_guard<std::mutex> lock(m_LogMutex);
        pAfter->push_back(Reply(TqLines()));
        *pBody = "<OK\r\n";
        const double dPeriod = W.size() > 2 ? std::strtod(W[2].c_str(), nullptr) : 0.0;
        // With repeats on, "LOG TQ 0.5" also adds a 0.5 s ONTIME entry, replacing any earlier TQ
        // entry on any port; shorter periods answer once only.
        if (m_Rules.TqRepeats && dPeriod >= 0.05)
        {
            RECEIVER_LOG_T l;
            l.Port = m_Rules.Port;
            l.Name = "TQ";
            l.Trigger = "ONTIME";
            l.Period = dPeriod;
            l.Due = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(dPeriod * 1e6));
            m_Logs.erase(
                std::remove_if(m_Logs.begin(), m_Logs.end(), [](const RECEIVER_LOG_T& x) { return x.Name == "TQ"; }),
                m_Logs.end());
            m_Logs.push_back(l);
        }
        return true;
    }
    // Only the two-word query is answered here; SET UPNPEN with a value falls through to the
    // generic SET acknowledgement.
    if (verb == "SET" && what == "UPNPEN" && W.size() == 2)
    {
        *pBody = "<SET UPNPEN\r\nUPNPEN ENABLE\r\n<SET OK\r\n";
        return true;
    }
    if (verb == "HWINFO")
    {
        *pBody = "<hwinfo\r\n";
        for (const std::string& s : m_Rules.HwInfo)
            *pBody += s + "\r\n";
        *pBody += "<hwinfo OK\r\n";
        return true;
    }
    if (verb != "NVMDUMP")
        return false;
    if (what == "SHOW")
    {
        *pBody = "<nvmdump show\r\nNVM Log Size: " + std::to_string(m_Rules.NvmDumpSize) + "\r\n<NVMDUMP OK\r\n";
        return true;
    }
    // The log goes out in pieces, as a receiver reads it from its memory.
    const std::string& dump = m_Rules.NvmDump;
    // A dump of 10000 bytes goes out as 4096, 4096 and 1808 bytes and then the completion line;
    // with NvmDumpCut at 5000 it stops after 4096 and 904 bytes with no completion line.
    const size_t nSend = std::min(dump.size(), m_Rules.NvmDumpCut);
    for (size_t i = 0; i < nSend; i += 4096)
    {
        STREAM_ITEM_T it = Reply(dump.substr(i, std::min<size_t>(4096, nSend - i)));
        it.Name = "nvm";
        pAfter->push_back(it);
    }
    if (nSend == dump.size())
        pAfter->push_back(Reply("==NMV Dump Complete! \r\n"));
    *pBody = "<OK\r\n";
    return true;
}

// Lets a bare period stand for ONTIME: "LOG BESTPOSA 1" becomes "LOG BESTPOSA ONTIME 1", and "LOG
// COM2 BESTPOSA 0.5" inserts at index 3; a word such as "ONCE" does not parse whole and is left
// alone.
std::vector<std::string> FakeReceiver::WithTimeTrigger(std::vector<std::string> W)
{
    const size_t iTrigger = W.size() > 2 && IsPortName(W[1]) ? 3 : 2;
    char* pEnd = nullptr;
    if (iTrigger < W.size() && (std::strtod(W[iTrigger].c_str(), &pEnd), *pEnd == '\0'))
        W.insert(W.begin() + static_cast<std::ptrdiff_t>(iTrigger), "ONTIME");
    return W;
}

// Logs the stream can build are accepted, and so are quiet names that are acknowledged and listed
// but produce no output.
bool FakeReceiver::TakesLog(const std::string& Name) const
{
    return ReceiverStream::IsLogName(Name) ||
           std::find(m_Rules.QuietLogs.begin(), m_Rules.QuietLogs.end(), Name) != m_Rules.QuietLogs.end();
}

bool FakeReceiver::OnFixCommand(const std::vector<std::string>& W, std::string* pBody)
{
    if (W.size() < 3 || Upper(W[0]) != "SET" || Upper(W[1]) != "BREAKRF")
        return false;
    // "0" turns the RF off; any other value turns it back on.
    m_bRfOff = W[2] == "0";
    *pBody = "<OK\r\n";
    return true;
}

void FakeReceiver::RebootLoaded(ReceiverLine& Line)
{
    {
        std::lock_guard<std::mutex> lock(m_ImageMutex);
        // Each finished load is kept in order, so a test can read every image sent to the board.
        m_LoadedImages.push_back(m_Loader.Image());
    }
    // Restarted so the next upgrade starts from a fresh loader; clearing m_bLoader last hands the
    // line back to command parsing.
    m_Loader.Restart();
    m_bUpgradeArmed = false;
    m_bLoader = false;
    m_Line.clear();
    if (!m_Rules.FixAfterReset)
        LoseFix();
    SendItem(Line, Reply(kBanner));
}

std::vector<std::string> FakeReceiver::LoadedImages() const
{
    std::lock_guard<std::mutex> lock(m_ImageMutex);
    return m_LoadedImages;
}

std::string FakeReceiver::LogList()
{
    char head[160];
    // The header carries the log count after the semicolon, and each entry adds port, name,
    // trigger and period; non-ONTIME triggers show a period of 0.
    std::snprintf(head, sizeof head, "#LOGLISTA,%s,0,55.0,FINESTEERING,%u,%.3f,02000020,b1f6,16809;%zu",
                  m_Rules.Port.c_str(), m_LogStream.Week(), m_LogStream.Ms() / 1000.0, m_Logs.size());
    std::string s = head;
    for (const RECEIVER_LOG_T& l : m_Logs)
    {
        char entry[128];
        std::snprintf(entry, sizeof entry, ",%s,%s,%s,%.6f,0.000000,NOHOLD", l.Port.c_str(), l.Name.c_str(),
                      l.Trigger.c_str(), l.Trigger == "ONTIME" ? l.Period : 0.0);
        s += entry;
    }
    return WithTextCrc(s);
}

// All stream state is local to this thread; only the plan, the logs and the sent counters are
// shared under their mutexes.
void FakeReceiver::SenderLoop()
{
    uint32_t generation = 0;
    STREAM_PLAN_T plan;
    ReceiverStream stream;
    std::deque<STREAM_ITEM_T> pending;
    uint64_t pendingFixLosses = 0; // of the epoch in pending
    uint64_t streamed = 0;
    Clock::time_point streamStart;
    while (!m_bStop)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        {
            std::lock_guard<std::mutex> lock(m_PlanMutex);
            // A new generation rebuilds the stream from a fixed week and time, drops unsent items
            // and restarts the byte budget before StartStream is released.
            if (m_Plan.Generation != generation)
            {
                generation = m_Plan.Generation;
                plan = m_Plan;
                stream = ReceiverStream(2295, 79218000, plan.EpochMs);
                stream.SetRangeForm(m_Rules.RangeForm, m_Rules.Cmp4ReferenceMs);
                stream.LoseRangeLogs(m_Rules.LostRangeLogs);
                pending.clear();
                streamed = 0;
                streamStart = Clock::now();
                m_TakenGeneration = generation;
                m_PlanTaken.notify_all();
            }
        }
        ReceiverLine* pLine = m_pActive.load();
        // Nothing is sent while no line is active or the loader owns it; plan changes are still
        // taken above.
        if (pLine == nullptr || m_bLoader)
            continue;
        const Clock::time_point now = Clock::now();
        // The logs' own time follows the clock in 50 ms steps; while the
        // receiver streams, they carry the stream's epoch time, as a receiver
        // has one clock for everything it outputs.
        const bool bStreaming = plan.Kinds != 0 && plan.BytesPerSecond != 0;
        std::vector<STREAM_ITEM_T> due;
        const uint64_t nDueFixLosses = m_nFixLosses.load();
        {
            std::lock_guard<std::mutex> lock(m_LogMutex);
            // Catches the idle stream up to the clock: after 180 ms, epochs advance while 180 > 50
            // x (epochs + 1), ending at 3.
            while (Clock::now() - m_Start > std::chrono::milliseconds(50) * (m_LogStream.Epochs() + 1))
                m_LogStream.NextEpoch(0);
            for (RECEIVER_LOG_T& l : m_Logs)
            {
                // Due logs are collected under the lock and sent after releasing it, so commands
                // editing the list are not held up by the line.
                if (l.Due > now)
                    continue;
                STREAM_ITEM_T it;
                ReceiverStream& source = bStreaming ? stream : m_LogStream;
                source.SetFix(HasFix());
                if (l.Name == "TQ")
                    due.push_back(Reply(TqLines()));
                else if (source.OneLog(l.Name, &it))
                    due.push_back(it);
                // Skips any periods missed while busy: a 1 s log due at 1.0 s and checked at 3.4 s
                // sends once and is next due at 4.0 s, not three times.
                const auto step = std::chrono::microseconds(static_cast<int64_t>(l.Period * 1e6));
                while (l.Due <= now)
                    l.Due += step;
            }
        }
        for (const STREAM_ITEM_T& it : due)
            SendStreamed(*pLine, it, nDueFixLosses);
        if (plan.Kinds == 0 || plan.BytesPerSecond == 0)
            continue;
        const double dSeconds = std::chrono::duration<double>(Clock::now() - streamStart).count();
        // The budget grows with time since the plan was taken: 0.5 s at 10000 B/s allows 5000
        // bytes, and whole items are sent, so the last one may overshoot.
        const uint64_t allowed = static_cast<uint64_t>(dSeconds * plan.BytesPerSecond);
        while (streamed < allowed && !m_bStop && !m_bLoader)
        {
            if (pending.empty())
            {
                pendingFixLosses = m_nFixLosses.load();
                stream.SetFix(HasFix());
                for (STREAM_ITEM_T& it : stream.NextEpoch(plan.Kinds))
                    pending.push_back(std::move(it));
            }
            // An epoch made before the fix was lost is made again.
            if (!SendStreamed(*pLine, pending.front(), pendingFixLosses))
            {
                // A loader switch ends streaming for this turn; otherwise the stale epoch is
                // dropped and rebuilt with the current fix on the next pass.
                if (m_bLoader)
                    break;
                pending.clear();
                continue;
            }
            streamed += pending.front().Wire.size();
            pending.pop_front();
            std::lock_guard<std::mutex> lock(m_PlanMutex);
            // Checked after each item so a new plan stops the old stream within one item instead
            // of finishing the budget.
            if (m_Plan.Generation != generation)
                break;
        }
    }
}
