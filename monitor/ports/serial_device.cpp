/*
 * Drives a serial device through POSIX calls. CUartProcess opens a character device only when no
 * other process holds it and it can take exclusive use and an flock lock, then sets raw termios
 * from the line settings. ReadData and WriteData use poll in slices of at most 100 ms, so
 * StopRequested ends long waits early; m_Fd is -1 while no device is open. A refused open leaves
 * the reason in m_OpenFailure, and most refusals also set a text in m_ErrorText.
 * AutoDetectBaudRate reopens the device at each probe rate, sends the caller's probe and looks for
 * "<VERSION" in the reply.
 */
#include "monitor/ports/serial_device.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace
{
struct RATE_T
{
    uint32_t Rate;
    speed_t Speed;
};

// A rate missing from this table, such as 14400, makes OpenDevice fail with UART_OPEN_RATE before
// the device is touched.
const RATE_T kRates[] = {
    {1200, B1200},       {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},
    {38400, B38400},     {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},
    {500000, B500000},   {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {3000000, B3000000}, {4000000, B4000000},
};

// Exact match only; on a miss *pSpeed is left unchanged.
bool SpeedOf(uint32_t Rate, speed_t* pSpeed)
{
    for (const RATE_T& r : kRates)
    {
        if (r.Rate == Rate)
        {
            *pSpeed = r.Speed;
            return true;
        }
    }
    return false;
}

// Any size other than 5, 6 or 7 gives 8 data bits, including 0.
tcflag_t DataBitsFlag(uint8_t ByteSize)
{
    switch (ByteSize)
    {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

// Rates tried by AutoDetectBaudRate, in this order.
const uint32_t kProbeRates[] = {115200, 460800, 230400, 9600};
// Its length without the NUL sets how much of the last read AutoDetectBaudRate keeps to search
// across reads.
const char kProbeReply[] = "<VERSION";

using Clock = std::chrono::steady_clock;

uint32_t MsSince(Clock::time_point t0)
{
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}
} // namespace

// Example: ByteSize 7, Parity 2 and StopBits 2 give CS7 | PARENB | CSTOPB. Mark and space parity
// use CMSPAR together with PARODD or without it.
unsigned UartLineFlags(uint8_t ByteSize, uint8_t Parity, uint8_t StopBits)
{
    tcflag_t flags = DataBitsFlag(ByteSize);
    switch (Parity)
    {
    case 1:
        flags |= PARENB | PARODD;
        break;
    case 2:
        flags |= PARENB;
        break;
    case 3:
        flags |= PARENB | PARODD | CMSPAR;
        break;
    case 4:
        flags |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // One and a half stop bits exist only with 5 data bits, where the UART
    // gives them for CSTOPB; with more data bits code 1 is one stop bit.
    if (StopBits == 2 || (StopBits == 1 && ByteSize == 5))
        flags |= CSTOPB;
    return flags;
}

CUartProcess::CUartProcess() : m_TxArea(UART_TX_AREA) {}

CUartProcess::~CUartProcess() { ClosePort(); }

void CUartProcess::SetTiming(const UART_TIMING_T& Timing)
{
    m_Timing = Timing;
    // The read timeout is also held on its own, because AutoDetectBaudRate changes it for the
    // probe and restores it from m_Timing.
    m_ReadTimeout = Timing.ReadTimeout;
}

// "ttyUSB0" becomes "/dev/ttyUSB0"; a name with a slash is used as given. A null or empty name
// gives an empty path, which AcquireDevice refuses with ENOENT.
std::string CUartProcess::DevicePath(const char* pName)
{
    std::string name = pName ? pName : "";
    if (name.empty() || name.find('/') != std::string::npos)
        return name;
    return "/dev/" + name;
}

// Sleeps in slices of at most 20 ms, so a stop request ends the wait within about 20 ms and
// returns false.
bool CUartProcess::WaitMs(uint32_t Ms) const
{
    const Clock::time_point t0 = Clock::now();
    for (;;)
    {
        if (StopRequested())
            return false;
        const uint32_t done = MsSince(t0);
        if (done >= Ms)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(Ms - done, 20)));
    }
}

bool CUartProcess::LockDevice(int fd)
{
    // A process this one starts (the web views' browser, a script, the
    // converter) holds a copy of every descriptor from its fork to its exec,
    // the lock of a device closed a moment ago included: such a holder lets go
    // within milliseconds, another program holding the device does not.
    for (int nTry = 0; ::flock(fd, LOCK_EX | LOCK_NB) != 0; ++nTry)
    {
        // A busy lock is tried 21 times with 10 ms between tries, about 200 ms in all. Any other
        // error fails at once.
        if (errno != EWOULDBLOCK || nTry >= 20)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// This form skips the 4800 limit of the longer form and always opens 8 data bits, no parity and
// one stop bit.
int CUartProcess::OpenPort(const char* pName, uint32_t BaudRate) { return OpenDevice(pName, BaudRate, 8, 0, 0); }

int CUartProcess::OpenPort(const char* pName, uint32_t BaudRate, uint8_t ByteSize, uint8_t Parity, uint8_t StopBits)
{
    // A rate below 4800 returns 0 without opening the device or recording any failure.
    if (BaudRate < 4800)
        return 0;
    return OpenDevice(pName, BaudRate, ByteSize, Parity, StopBits);
}

// Always returns -1. The text is the same for every fault; the fault itself is kept in
// m_OpenFailure.
int CUartProcess::Refuse(const UART_OPEN_FAILURE_T& Failure)
{
    m_OpenFailure = Failure;
    m_ErrorText = m_DeviceName + " has been opened, please detect the device!";
    return -1;
}

// Returns an open descriptor or -1, and fills *pRdev only on success. The checks go from the
// cheapest to the one that touches the device: stat, character device, other holders, open,
// exclusive use, lock, and finally tcgetattr, which fails on a device that is not a terminal.
int CUartProcess::AcquireDevice(const char* pName, dev_t* pRdev)
{
    const std::string path = DevicePath(pName);
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return Refuse(SerialOpenErrorFailure(path.empty() ? ENOENT : errno, 0));
    UART_OPEN_FAILURE_T failure;
    if (!S_ISCHR(st.st_mode))
    {
        failure.Fault = UART_OPEN_NOT_SERIAL;
        return Refuse(failure);
    }
    // A device in use elsewhere is left as it is: even opening it raises
    // its modem lines.
    if (SerialFindHolder(path, st.st_rdev, &failure))
        return Refuse(failure);
    const int flags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    // When the environment supplies an open function, it is used in place of ::open.
    const auto& open = SerialHolderEnv().Open;
    const int fd = open ? open(path.c_str(), flags) : ::open(path.c_str(), flags);
    if (fd < 0)
        return Refuse(SerialOpenErrorFailure(errno, st.st_gid));
    // Exclusive use keeps other users out, but not root: it is asked for.
    int exclusive = 0;
    // TIOCGEXCL tells whether another opener has already set exclusive mode; such a device is
    // refused.
    const bool bExclusive = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    failure.Fault = UART_OPEN_EXCLUSIVE;
    if (bExclusive || !LockDevice(fd))
    {
        ::close(fd);
        return Refuse(failure);
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
    {
        failure.Fault = UART_OPEN_NOT_SERIAL;
        failure.Errno = errno;
        ::close(fd);
        return Refuse(failure);
    }
    if (pRdev)
        *pRdev = st.st_rdev;
    return fd;
}

// Returns 1 if the device could be taken and 0 if not. It first closes any device already open,
// and the probe descriptor is closed again at once.
int CUartProcess::ProbePort(const char* pName)
{
    ClosePort();
    m_DeviceName = pName ? pName : "";
    m_ErrorText.clear();
    m_OpenFailure = UART_OPEN_FAILURE_T();
    const int fd = AcquireDevice(pName, nullptr);
    if (fd < 0)
        return 0;
    ::close(fd);
    return 1;
}

int CUartProcess::OpenDevice(const char* pName, uint32_t BaudRate, uint8_t ByteSize, uint8_t Parity, uint8_t StopBits)
{
    ClosePort();
    m_DeviceName = pName ? pName : "";
    m_ErrorText.clear();
    m_OpenFailure = UART_OPEN_FAILURE_T();
    speed_t speed = B0;
    // The rate is checked before the device is touched.
    if (!SpeedOf(BaudRate, &speed))
    {
        m_OpenFailure.Fault = UART_OPEN_RATE;
        m_ErrorText = m_DeviceName + ": unsupported baud rate " + std::to_string(BaudRate);
        return 0;
    }
    dev_t rdev = 0;
    const int fd = AcquireDevice(pName, &rdev);
    if (fd < 0)
        return 0;
    ::ioctl(fd, TIOCEXCL);
    // A program that opened the device between the look for holders and
    // exclusive use shares it now: it is left to that program.
    UART_OPEN_FAILURE_T late;
    if (SerialFindHolder(DevicePath(pName), rdev, &late))
    {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        // Refuse's -1 is dropped; this function reports failure as 0.
        Refuse(late);
        return 0;
    }
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    // With VMIN and VTIME at 0 a read returns at once with what is there; the waiting is done by
    // poll in ReadData.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXOFF | IXANY | INPCK);
    // Hardware flow control is cleared, and CLOCAL makes the port ignore the modem control lines.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD | UartLineFlags(ByteSize, Parity, StopBits);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
    {
        m_OpenFailure.Fault = UART_OPEN_SYSTEM;
        m_OpenFailure.Errno = errno;
        m_ErrorText = m_DeviceName + ": " + std::strerror(errno);
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return 0;
    }
    // Pseudo-terminals have no modem lines; the error is of no interest there.
    int dtr = TIOCM_DTR;
    ::ioctl(fd, TIOCMBIS, &dtr);
    m_Fd = fd;
    m_BaudRate = BaudRate;
    return 1;
}

// Always returns 1; exclusive mode is released before the descriptor is closed.
int CUartProcess::ClosePort()
{
    if (m_Fd >= 0)
    {
        ::ioctl(m_Fd, TIOCNXCL);
        ::close(m_Fd);
        m_Fd = -1;
    }
    return 1;
}

// Any queued transmit block is dropped as well. m_ReadTimeout is left as it is.
void CUartProcess::Reset()
{
    ClosePort();
    m_DeviceName.clear();
    m_ErrorText.clear();
    m_TxLength = 0;
}

// Returns 1 with bytes read, 0 on timeout, stop or a transient error, and UART_READ_LOST after it
// has closed the port on end of file, hang-up or error. Each poll waits at most 100 ms: a 250 ms
// timeout waits in slices of 100, 100 and 50 ms.
int CUartProcess::ReadData(uint8_t* pBuf, uint32_t Max, uint32_t* pRead)
{
    if (pRead)
        *pRead = 0;
    if (m_Fd < 0 || pBuf == nullptr || Max == 0)
        return 0;
    const Clock::time_point t0 = Clock::now();
    for (;;)
    {
        const uint32_t done = MsSince(t0);
        const int slice = static_cast<int>(std::min<uint32_t>(m_ReadTimeout > done ? m_ReadTimeout - done : 0, 100));
        pollfd p{m_Fd, POLLIN, 0};
        const int r = ::poll(&p, 1, slice);
        if (r < 0 && errno != EINTR)
            return 0;
        if (r > 0 && (p.revents & POLLIN))
        {
            const uint32_t nMax = std::min(Max, UART_MAX_READ);
            const ssize_t n = ::read(m_Fd, pBuf, nMax);
            if (n > 0)
            {
                // A read gives what one driver buffer holds (4095 bytes on a
                // pseudo-terminal); at the highest rates more arrives per
                // turn, so what the device holds now is taken as well, up to
                // the caller's buffer. A hang-up found here is reported by the
                // next call, after these bytes.
                uint32_t nDone = static_cast<uint32_t>(n);
                while (nDone < nMax && !StopRequested())
                {
                    pollfd more{m_Fd, POLLIN, 0};
                    if (::poll(&more, 1, 0) <= 0 || !(more.revents & POLLIN))
                        break;
                    const ssize_t m = ::read(m_Fd, pBuf + nDone, nMax - nDone);
                    if (m <= 0)
                        break;
                    nDone += static_cast<uint32_t>(m);
                }
                if (pRead)
                    *pRead = nDone;
                return 1;
            }
            // A read of 0 bytes is end of file and falls through to closing the port.
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return 0;
            ClosePort();
            return UART_READ_LOST;
        }
        if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        {
            ClosePort();
            return UART_READ_LOST;
        }
        if (MsSince(t0) >= m_ReadTimeout || StopRequested())
            return 0;
    }
}

// Returns 1 only when all n bytes are written. The stall clock restarts on every write that makes
// progress, so a slow but steady device is not cut off. A return of 0 may come after part of the
// data has been sent.
int CUartProcess::WriteData(const void* pBuf, uint32_t n)
{
    if (m_Fd < 0)
        return 0;
    const uint8_t* p = static_cast<const uint8_t*>(pBuf);
    uint32_t left = n;
    Clock::time_point lastProgress = Clock::now();
    while (left > 0)
    {
        const ssize_t w = ::write(m_Fd, p, left);
        if (w > 0)
        {
            p += w;
            left -= static_cast<uint32_t>(w);
            lastProgress = Clock::now();
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN)
            return 0;
        const uint32_t waited = MsSince(lastProgress);
        if (waited >= m_Timing.WriteStall || StopRequested())
            return 0;
        pollfd pf{m_Fd, POLLOUT, 0};
        const int r = ::poll(&pf, 1, static_cast<int>(std::min<uint32_t>(m_Timing.WriteStall - waited, 100)));
        if (r > 0 && (pf.revents & (POLLHUP | POLLERR | POLLNVAL)))
            return 0;
    }
    return 1;
}

// Makes one write that does not block. It returns the number of bytes taken, which may be fewer
// than n, 0 when the device would block, and -1 when the port is closed or on another error.
int CUartProcess::WriteNow(const void* pBuf, uint32_t n)
{
    if (m_Fd < 0)
        return -1;
    const ssize_t w = ::write(m_Fd, pBuf, n);
    if (w >= 0)
        return static_cast<int>(w);
    return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
}

// Holds one block at a time: a second block is refused while one is waiting, and so is a block
// larger than UART_MAX_READ.
int CUartProcess::QueueSend(const void* pBuf, uint32_t n)
{
    if (m_TxLength != 0 || n > UART_MAX_READ || pBuf == nullptr)
        return 0;
    std::memcpy(m_TxArea.data(), pBuf, n);
    m_TxLength = n;
    return 1;
}

int CUartProcess::FlushTransmit()
{
    if (m_TxLength == 0)
        return 1;
    // On failure the block stays queued, so the next flush sends it again from its start.
    if (!WriteData(m_TxArea.data(), m_TxLength))
        return 0;
    m_TxLength = 0;
    return 1;
}

int CUartProcess::SetBaudRate(uint32_t BaudRate)
{
    speed_t speed = B0;
    termios tio{};
    if (m_Fd < 0 || !SpeedOf(BaudRate, &speed) || ::tcgetattr(m_Fd, &tio) != 0)
        return 0;
    // Forces 8 data bits and one stop bit; the parity flags stay as they were.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB);
    tio.c_cflag |= CS8;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(m_Fd, TCSANOW, &tio) != 0)
        return 0;
    m_BaudRate = BaudRate;
    return 1;
}

// Returns the rate at which the reply was seen, 0 when no rate gave it, and -1 when an open fails
// or the device is lost. The device stays open at the last rate it was opened at, which on success
// is the detected one.
int CUartProcess::AutoDetectBaudRate(const char* pName, const char* pProbe)
{
    const uint32_t probeLength = pProbe ? static_cast<uint32_t>(std::strlen(pProbe)) : 0;
    const size_t patternLength = sizeof(kProbeReply) - 1;
    std::vector<uint8_t> rx(UART_TX_AREA);
    std::string window;
    int result = 0;
    for (uint32_t rate : kProbeRates)
    {
        // Reset also closes the previous rate's port and drops any queued block before the port is
        // opened again.
        Reset();
        if (!OpenPort(pName, rate))
        {
            result = -1;
            break;
        }
        // Bytes that came at the previous rate are noise now.
        ::tcflush(m_Fd, TCIOFLUSH);
        m_ReadTimeout = m_Timing.ProbeReadTimeout;
        if (!WaitMs(m_Timing.ProbeSettle) || !WriteData(pProbe, probeLength))
            break;
        // The reply may be split over reads: search it with the tail of the previous one.
        window.clear();
        for (int k = 0; k < 3 && result == 0; ++k)
        {
            if (!WaitMs(m_Timing.ProbePoll))
                break;
            uint32_t n = 0;
            const int r = ReadData(rx.data(), static_cast<uint32_t>(rx.size()), &n);
            if (r == UART_READ_LOST)
            {
                result = -1;
                break;
            }
            if (r != 1)
                continue;
            window.append(reinterpret_cast<const char*>(rx.data()), n);
            // The window keeps the last 8 characters between reads, so "<VER" at the end of one
            // read and "SION" at the start of the next are still found.
            if (window.find(kProbeReply) != std::string::npos)
                result = static_cast<int>(rate);
            else if (window.size() > patternLength)
                window.erase(0, window.size() - patternLength);
        }
        // A found rate or a stop request ends the search; otherwise the next rate in kProbeRates
        // is tried.
        if (result != 0 || StopRequested())
            break;
    }
    m_ReadTimeout = m_Timing.ReadTimeout;
    return result;
}
