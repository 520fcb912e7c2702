// A serial line in use: a pseudo-terminal standing for a serial port, whose
// settings a test reads and sets through a descriptor of its own, and another
// program on the machine that holds a serial device open, as a terminal
// program does: a process (not a child of the test: it is started
// through one that ends at once) that opens the device by its path, sets its
// own line settings (9600 baud, canonical mode with echo) and keeps the
// device until the object goes. Only calls that are safe after a fork of a
// threaded process run in it.
#pragma once

#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "monitor/ports/serial_holders.h"
#include "monitor/ports/serial_port_list.h"

class COtherProgram
{
public:
    COtherProgram() = default;
    COtherProgram(const COtherProgram&) = delete;
    COtherProgram& operator=(const COtherProgram&) = delete;
    ~COtherProgram() { Stop(); }

    // Opens sPath under the command name pName; false when it could not.
    bool Start(const std::string& sPath, const char* pName = "minicom")
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(m_End, O_CLOEXEC) != 0)
            return false;
        const pid_t first = ::fork();
        if (first == 0)
        {
            if (::fork() != 0)
                ::_exit(0);
            // Only its own line: what the test holds stays with the test.
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != ready[1] && fd != m_End[0])
                    ::close(fd);
            ::prctl(PR_SET_NAME, pName);
            const int fd = ::open(sPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            termios tio{};
            const bool bSet = fd >= 0 && ::tcgetattr(fd, &tio) == 0;
            if (bSet)
            {
                ::cfsetispeed(&tio, B9600);
                ::cfsetospeed(&tio, B9600);
                tio.c_lflag |= ICANON | ECHO;
                ::tcsetattr(fd, TCSANOW, &tio);
            }
            const pid_t self = bSet ? ::getpid() : 0;
            ::write(ready[1], &self, sizeof(self));
            char c;
            ::close(m_End[1]);
            while (::read(m_End[0], &c, 1) > 0)
            {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_End[0]);
        m_End[0] = -1;
        if (first > 0)
            ::waitpid(first, nullptr, 0);
        pid_t pid = 0;
        if (first > 0 && ::read(ready[0], &pid, sizeof(pid)) != sizeof(pid))
            pid = 0;
        ::close(ready[0]);
        m_Pid = pid;
        return m_Pid > 0;
    }
    // Closes the device and ends.
    void Stop()
    {
        if (m_End[1] >= 0)
            ::close(m_End[1]);
        m_End[1] = -1;
        // The process is no child of this one: it has let the device go once
        // it is gone or a zombie.
        for (int i = 0; m_Pid > 0 && i < 400 && Running(m_Pid); ++i)
            ::usleep(5000);
        m_Pid = 0;
    }
    pid_t Pid() const { return m_Pid; }

private:
    static bool Running(pid_t Pid)
    {
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/%d/stat", static_cast<int>(Pid));
        FILE* pFile = std::fopen(path, "r");
        if (pFile == nullptr)
            return false;
        char state = 0;
        const bool bRead = std::fscanf(pFile, "%*d (%*[^)]) %c", &state) == 1;
        std::fclose(pFile);
        return bRead && state != 'Z';
    }

    int m_End[2] = {-1, -1};
    pid_t m_Pid = 0;
};

// A pseudo-terminal standing for a serial port: the test keeps both sides
// (a process the test starts does not inherit them).
struct CPtyLine
{
    CPtyLine()
    {
        char name[128] = {};
        if (::openpty(&Master, &Slave, name, nullptr, nullptr) != 0)
            return;
        ::fcntl(Master, F_SETFD, FD_CLOEXEC);
        ::fcntl(Slave, F_SETFD, FD_CLOEXEC);
        Path = name;
    }
    ~CPtyLine()
    {
        ::close(Slave);
        ::close(Master);
    }
    CPtyLine(const CPtyLine&) = delete;
    CPtyLine& operator=(const CPtyLine&) = delete;
    // 9600 baud, canonical mode with echo: what a terminal program leaves.
    void SetTerminalMode() const
    {
        termios tio{};
        ::tcgetattr(Slave, &tio);
        ::cfsetispeed(&tio, B9600);
        ::cfsetospeed(&tio, B9600);
        tio.c_lflag |= ICANON | ECHO;
        ::tcsetattr(Slave, TCSANOW, &tio);
    }
    int Master = -1;
    int Slave = -1;
    std::string Path;
};

// The settings of a terminal device that a test reads through a descriptor of its own.
struct LINE_SETTINGS_T
{
    speed_t Speed = 0;
    tcflag_t LocalFlags = 0;
    tcflag_t ControlFlags = 0;
    bool operator==(const LINE_SETTINGS_T& o) const
    {
        return Speed == o.Speed && LocalFlags == o.LocalFlags && ControlFlags == o.ControlFlags;
    }
};
inline LINE_SETTINGS_T LineSettings(int Fd)
{
    termios tio{};
    LINE_SETTINGS_T s;
    if (::tcgetattr(Fd, &tio) == 0)
    {
        s.Speed = ::cfgetospeed(&tio);
        s.LocalFlags = tio.c_lflag;
        s.ControlFlags = tio.c_cflag;
    }
    return s;
}

// The system's serial port list, as the windows read it, is these ports.
inline void ListOnlyTheseSerialPorts(const QStringList& Ports)
{
    SetSerialPortLister(
        [Ports](QStringList& List, QString&)
        {
            List = Ports;
            return 0;
        });
}

// Opens of the device at sPath are refused as for a user outside the group
// that owns it (a test may run as root, which is never refused).
inline void RefusePermissionFor(const std::string& sPath)
{
    SerialHolderEnv().Open = [sPath](const char* pPath, int Flags)
    {
        if (sPath == pPath)
        {
            errno = EACCES;
            return -1;
        }
        return ::open(pPath, Flags);
    };
}
