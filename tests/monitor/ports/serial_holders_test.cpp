// A serial device in use elsewhere is refused before anything on it changes:
// held open by another process (found through /proc by its device number),
// locked by a lock file of a live process, or set to exclusive use; a free
// device that is only probed keeps its settings; a refused permission names
// the group that owns the device.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "monitor/ports/serial_device.h"
#include "monitor/ports/serial_holders.h"
#include "monitor/ports/serial_fault_text.h"
#include "support/monitor/held_line.h"

namespace
{
// A line and its device number.
struct Line : CPtyLine
{
    Line()
    {
        struct stat st{};
        ::stat(Path.c_str(), &st);
        Rdev = st.st_rdev;
    }
    dev_t Rdev = 0;
};

class SerialHolders : public ::testing::Test
{
protected:
    void SetUp() override { m_Saved = SerialHolderEnv(); }
    void TearDown() override { SerialHolderEnv() = m_Saved; }
    void WriteFile(const QString& sPath, const QByteArray& Data)
    {
        QFile f(sPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Data);
    }
    SERIAL_HOLDER_ENV_T m_Saved;
};

QByteArray Ascii(const char* pFormat, int n) { return QString::asprintf(pFormat, n).toLatin1(); }

// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}
} // namespace

TEST_F(SerialHolders, ADeviceAnotherProcessHoldsIsRefusedAndKeepsItsSettings)
{
    Line line;
    COtherProgram other;
    ASSERT_TRUE(other.Start(line.Path, "minicom"));
    const LINE_SETTINGS_T before = LineSettings(line.Slave);
    ASSERT_EQ(B9600, before.Speed);

    CUartProcess dev;
    EXPECT_EQ(0, dev.ProbePort(line.Path.c_str()));
    EXPECT_EQ(UART_OPEN_HELD, dev.GetOpenFailure().Fault);
    EXPECT_EQ(other.Pid(), dev.GetOpenFailure().HolderPid);
    EXPECT_EQ("minicom", dev.GetOpenFailure().HolderName);
    EXPECT_EQ(0, dev.OpenPort(line.Path.c_str(), 115200));
    EXPECT_EQ(dev.GetErrorText(), line.Path + " has been opened, please detect the device!");
    EXPECT_EQ(QStringLiteral("It is in use: minicom (process %1) has it open.").arg(other.Pid()),
              SerialOpenFailureText(dev.GetOpenFailure()));
    EXPECT_EQ(before, LineSettings(line.Slave)) << "neither the rate nor the modes changed";

    // The other program has gone: the device is free.
    other.Stop();
    EXPECT_EQ(1, dev.OpenPort(line.Path.c_str(), 115200)) << SerialOpenFailureText(dev.GetOpenFailure()).toStdString();
    EXPECT_EQ(UART_OPEN_OK, dev.GetOpenFailure().Fault);
}

TEST_F(SerialHolders, AHolderIsFoundByTheDeviceNumberWhateverNameItOpenedItBy)
{
    Line line;
    QTemporaryDir dir;
    // A process list of its own: process 4242 holds the device through a
    // link, as a program that opened /dev/serial/by-id/... does.
    const QString link = dir.filePath("by-id-receiver");
    ASSERT_EQ(0, ::symlink(line.Path.c_str(), QFile::encodeName(link).constData()));
    ASSERT_TRUE(QDir(dir.path()).mkpath("proc/4242/fd"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("proc/4243/fd"));
    ASSERT_EQ(0, ::symlink("/dev/null", QFile::encodeName(dir.filePath("proc/4243/fd/1")).constData()));
    WriteFile(dir.filePath("proc/4242/comm"), "gpsd\n");
    SerialHolderEnv().ProcDir = QFile::encodeName(dir.filePath("proc")).toStdString();
    SerialHolderEnv().LockDirs = {};

    CUartProcess dev;
    EXPECT_EQ(1, dev.ProbePort(line.Path.c_str())) << "nobody holds it yet";
    ASSERT_EQ(0, ::symlink(QFile::encodeName(link).constData(),
                           QFile::encodeName(dir.filePath("proc/4242/fd/7")).constData()));
    EXPECT_EQ(0, dev.ProbePort(line.Path.c_str()));
    EXPECT_EQ(UART_OPEN_HELD, dev.GetOpenFailure().Fault);
    EXPECT_EQ(4242, dev.GetOpenFailure().HolderPid);
    EXPECT_EQ("gpsd", dev.GetOpenFailure().HolderName);
}

TEST_F(SerialHolders, ALockFileOfALiveProcessLocksTheDeviceAndAStaleOneDoesNot)
{
    Line line;
    line.SetTerminalMode();
    const LINE_SETTINGS_T before = LineSettings(line.Slave);
    termios original{};
    ::tcgetattr(line.Slave, &original);
    QTemporaryDir dir;
    SerialHolderEnv().LockDirs = {QFile::encodeName(dir.path()).toStdString()};
    // /dev/pts/3 is locked as "LCK..pts_3" (its name under /dev), "LCK..3"
    // (its last part) or "LCK.136.003" (its device number).
    const std::string under = line.Path.substr(5);
    std::string underscored = under;
    std::replace(underscored.begin(), underscored.end(), '/', '_');
    char numbers[32];
    std::snprintf(numbers, sizeof(numbers), "LCK.%03u.%03u", major(line.Rdev), minor(line.Rdev));
    const int live = static_cast<int>(::getppid());
    const int binaryLive = live;
    struct
    {
        std::string Name;
        QByteArray Content;
        UART_OPEN_FAULT_E Fault;
        int Pid; // the holder named
    } const cases[] = {
        {"LCK.." + underscored, Ascii("%10d\n", live), UART_OPEN_LOCK_FILE, live},
        {"LCK.." + under.substr(under.rfind('/') + 1), QByteArray::number(live), UART_OPEN_LOCK_FILE, live},
        {numbers, QByteArray(reinterpret_cast<const char*>(&binaryLive), sizeof(int)), UART_OPEN_LOCK_FILE, live},
        // Stale: the process has ended; this process's own id is no other program.
        {"LCK.." + underscored, Ascii("%10d\n", static_cast<int>(EndedProcess())), UART_OPEN_OK, 0},
        {"LCK.." + underscored, Ascii("%10d\n", static_cast<int>(::getpid())), UART_OPEN_OK, 0},
        // The id followed by the name of the program and of its user, as
        // some terminal programs write it.
        {"LCK.." + underscored, Ascii("%10d term root\n", live), UART_OPEN_LOCK_FILE, live},
        {"LCK.." + underscored, Ascii("%10d term root\n", static_cast<int>(EndedProcess())), UART_OPEN_OK, 0},
        // A lock that names no process (being written, or garbage) is taken as held.
        {"LCK.." + underscored, QByteArray("garbage\n"), UART_OPEN_LOCK_FILE, 0},
        {"LCK.." + underscored, QByteArray(), UART_OPEN_LOCK_FILE, 0},
        {"LCK.." + underscored, QByteArray("99999999999999999999\n"), UART_OPEN_LOCK_FILE, 0},
        {"LCK.." + underscored, Ascii("%dterm\n", live), UART_OPEN_LOCK_FILE, 0},
    };
    for (const auto& c : cases)
    {
        const QString file = QDir(dir.path()).filePath(QString::fromStdString(c.Name));
        WriteFile(file, c.Content);
        CUartProcess dev;
        EXPECT_EQ(c.Fault == UART_OPEN_OK ? 1 : 0, dev.OpenPort(line.Path.c_str(), 115200)) << c.Name;
        EXPECT_EQ(c.Fault, dev.GetOpenFailure().Fault) << c.Name << " " << c.Content.toStdString();
        EXPECT_EQ(c.Pid, dev.GetOpenFailure().HolderPid) << c.Name;
        if (c.Fault != UART_OPEN_OK)
        {
            EXPECT_EQ(QFile::encodeName(file).toStdString(), dev.GetOpenFailure().LockFile);
            EXPECT_EQ(before, LineSettings(line.Slave)) << c.Name;
            if (c.Pid == 0)
            {
                EXPECT_TRUE(SerialOpenFailureText(dev.GetOpenFailure()).contains("names no running program"));
            }
        }
        dev.ClosePort();
        QFile::remove(file);
        // What an open changed goes back for the next case.
        ::tcsetattr(line.Slave, TCSANOW, &original);
    }
    EXPECT_EQ(-1, SerialReadLockPid(QFile::encodeName(dir.filePath("none")).toStdString()));

    // A FIFO or a link to a device in place of a lock file (the lock folder
    // is open to every user) is not read, which would wait for ever: it
    // names no process, so the device counts as locked.
    const std::string fifo =
        QFile::encodeName(dir.filePath(QString::fromStdString("LCK.." + underscored))).toStdString();
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    CUartProcess dev;
    EXPECT_EQ(0, dev.ProbePort(line.Path.c_str()));
    EXPECT_EQ(UART_OPEN_LOCK_FILE, dev.GetOpenFailure().Fault);
    EXPECT_EQ(0, dev.GetOpenFailure().HolderPid);
    ::unlink(fifo.c_str());
    ASSERT_EQ(0, ::symlink(line.Path.c_str(), fifo.c_str()));
    EXPECT_EQ(-1, SerialReadLockPid(fifo));
}

TEST_F(SerialHolders, ExclusiveUseByAnotherDescriptorRefusesTheDevice)
{
    Line line;
    // Exclusive use set on another open of the device (root gets past it,
    // so it is asked for), or another program's lock on it.
    const int other = ::open(line.Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(0, ::ioctl(other, TIOCEXCL));
    CUartProcess dev;
    EXPECT_EQ(0, dev.ProbePort(line.Path.c_str()));
    EXPECT_EQ(UART_OPEN_EXCLUSIVE, dev.GetOpenFailure().Fault);
    ::ioctl(other, TIOCNXCL);
    ASSERT_EQ(0, ::flock(other, LOCK_EX | LOCK_NB));
    EXPECT_EQ(0, dev.ProbePort(line.Path.c_str()));
    EXPECT_EQ(UART_OPEN_EXCLUSIVE, dev.GetOpenFailure().Fault);
    ::close(other);

    // An open port is exclusive in turn; probing a free one changes nothing.
    line.SetTerminalMode();
    const LINE_SETTINGS_T before = LineSettings(line.Slave);
    EXPECT_EQ(1, dev.ProbePort(line.Path.c_str()));
    EXPECT_EQ(before, LineSettings(line.Slave));
    CUartProcess second;
    ASSERT_EQ(1, dev.OpenPort(line.Path.c_str(), 115200));
    EXPECT_EQ(0, second.ProbePort(line.Path.c_str()));
    EXPECT_EQ(UART_OPEN_EXCLUSIVE, second.GetOpenFailure().Fault);
}

TEST_F(SerialHolders, ARefusedPermissionNamesTheGroupThatOwnsTheDevice)
{
    passwd* pUser = ::getpwuid(::geteuid());
    ASSERT_NE(nullptr, pUser);
    const std::string user = pUser->pw_name;
    // A group the user is not in, from the group database.
    gid_t foreign = 0;
    std::string foreignName;
    ::setgrent();
    while (group* pGroup = ::getgrent())
    {
        bool bMember = pGroup->gr_gid == pUser->pw_gid;
        for (char** pp = pGroup->gr_mem; *pp && !bMember; ++pp)
            bMember = user == *pp;
        if (!bMember)
        {
            foreign = pGroup->gr_gid;
            foreignName = pGroup->gr_name;
            break;
        }
    }
    ::endgrent();
    ASSERT_FALSE(foreignName.empty());

    const UART_OPEN_FAILURE_T refused = SerialOpenErrorFailure(EACCES, foreign);
    EXPECT_EQ(UART_OPEN_PERMISSION, refused.Fault);
    EXPECT_EQ(foreignName, refused.Group);
    EXPECT_EQ(user, refused.User);
    EXPECT_FALSE(refused.bUserInGroup);
    EXPECT_EQ(QString::fromStdString("Permission denied: the device belongs to the group \"" + foreignName +
                                     "\", and the user \"" + user + "\" is not in it. Add the user to the group "
                                     "(sudo usermod -aG " + foreignName + " " + user +
                                     "), then log out and in again."),
              SerialOpenFailureText(refused));
    // In the group already: the group is not what is missing.
    const UART_OPEN_FAILURE_T primary = SerialOpenErrorFailure(EPERM, pUser->pw_gid);
    EXPECT_TRUE(primary.bUserInGroup);
    EXPECT_TRUE(primary.bLoginInGroup);
    EXPECT_EQ(QString::fromStdString("Permission denied: the device belongs to the group \"" + primary.Group + "\"."),
              SerialOpenFailureText(primary));
    // In the group by the database, though not in this login.
    UART_OPEN_FAILURE_T added = refused;
    added.bUserInGroup = true;
    EXPECT_EQ(QString::fromStdString("Permission denied: the user \"" + user + "\" was added to the group \"" +
                                     foreignName + "\", which owns the device, after this login began. Log out "
                                                   "and in again."),
              SerialOpenFailureText(added));

    struct
    {
        int Errno;
        UART_OPEN_FAULT_E Fault;
    } const others[] = {{EBUSY, UART_OPEN_EXCLUSIVE}, {ENOENT, UART_OPEN_NO_DEVICE}, {ENXIO, UART_OPEN_NO_DEVICE},
                        {EIO, UART_OPEN_SYSTEM}};
    for (const auto& c : others)
        EXPECT_EQ(c.Fault, SerialOpenErrorFailure(c.Errno, foreign).Fault) << c.Errno;

    // Through the device layer: the open is refused as it is for a user
    // outside the group (this test may run as root, which is never refused).
    Line line;
    RefusePermissionFor(line.Path);
    CUartProcess dev;
    EXPECT_EQ(0, dev.OpenPort(line.Path.c_str(), 115200));
    EXPECT_EQ(UART_OPEN_PERMISSION, dev.GetOpenFailure().Fault);
    struct stat st{};
    ::stat(line.Path.c_str(), &st);
    const group* pTtyGroup = ::getgrgid(st.st_gid);
    EXPECT_EQ(pTtyGroup ? std::string(pTtyGroup->gr_name) : std::to_string(st.st_gid), dev.GetOpenFailure().Group);
}
