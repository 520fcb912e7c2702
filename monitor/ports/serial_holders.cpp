#include "monitor/ports/serial_holders.h"

#include "codec/text_helpers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{
std::string BaseName(const std::string& sPath)
{
    const size_t slash = sPath.rfind('/');
    return slash == std::string::npos ? sPath : sPath.substr(slash + 1);
}

std::string RealPath(const std::string& sPath)
{
    char resolved[PATH_MAX];
    return ::realpath(sPath.c_str(), resolved) != nullptr ? std::string(resolved) : sPath;
}

void AddOnce(std::vector<std::string>* pList, const std::string& sItem)
{
    if (!sItem.empty() && std::find(pList->begin(), pList->end(), sItem) == pList->end())
        pList->push_back(sItem);
}

// The names terminal programs give the lock file of a device: "LCK.." and
// the device's name (its last part, or its path under /dev with "/" as "_"),
// for the name it was opened by and for the node a link points to, and
// "LCK.<major>.<minor>" of its device number.
std::vector<std::string> LockFileNames(const std::string& sPath, dev_t Rdev)
{
    std::vector<std::string> names;
    for (const std::string& path : {sPath, RealPath(sPath)})
    {
        AddOnce(&names, "LCK.." + BaseName(path));
        if (path.compare(0, 5, "/dev/") == 0)
        {
            std::string rel = path.substr(5);
            std::replace(rel.begin(), rel.end(), '/', '_');
            AddOnce(&names, "LCK.." + rel);
        }
    }
    char numbers[32];
    std::snprintf(numbers, sizeof(numbers), "LCK.%03u.%03u", major(Rdev), minor(Rdev));
    AddOnce(&names, numbers);
    return names;
}

bool Exists(const std::string& sPath)
{
    struct stat st;
    return ::stat(sPath.c_str(), &st) == 0;
}

std::string FirstLine(const std::string& sFile)
{
    std::ifstream in(sFile);
    std::string line;
    std::getline(in, line);
    return line;
}

// The parent of a process, from the field after its name in "stat" (the
// name may hold blanks and parentheses: the last ")" ends it); 0 when unknown.
int ParentOf(const std::string& sProcDir, int Pid)
{
    const std::string stat = FirstLine(sProcDir + "/" + std::to_string(Pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    char state = 0;
    int parent = 0;
    return std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 ? parent : 0;
}

bool IsOurChild(const std::string& sProcDir, int Pid)
{
    const int self = static_cast<int>(::getpid());
    for (int depth = 0, pid = Pid; depth < 32 && pid > 1; ++depth)
    {
        pid = ParentOf(sProcDir, pid);
        if (pid == self)
            return true;
    }
    return false;
}

bool IsNumber(const char* pText)
{
    if (*pText == '\0')
        return false;
    for (const char* p = pText; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

// One pass over the processes: the first other than this one that has a
// descriptor of the device open.
int FindOpener(const std::string& sProcDir, dev_t Rdev)
{
    DIR* pProc = ::opendir(sProcDir.c_str());
    if (pProc == nullptr)
        return 0;
    const int self = static_cast<int>(::getpid());
    int found = 0;
    while (found == 0)
    {
        const dirent* pEntry = ::readdir(pProc);
        if (pEntry == nullptr)
            break;
        if (!IsNumber(pEntry->d_name) || std::atoi(pEntry->d_name) == self)
            continue;
        const std::string fdDir = sProcDir + "/" + pEntry->d_name + "/fd";
        DIR* pFds = ::opendir(fdDir.c_str()); // another user's processes are closed to this one
        if (pFds == nullptr)
            continue;
        while (const dirent* pFd = ::readdir(pFds))
        {
            if (!IsNumber(pFd->d_name))
                continue;
            // What the descriptor refers to, relative to its folder; sockets,
            // pipes and the like are no character device and are passed over.
            struct stat st;
            if (::fstatat(::dirfd(pFds), pFd->d_name, &st, 0) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == Rdev)
            {
                found = std::atoi(pEntry->d_name);
                break;
            }
        }
        ::closedir(pFds);
    }
    ::closedir(pProc);
    return found;
}

bool FindLockFile(const std::string& sPath, dev_t Rdev, UART_OPEN_FAILURE_T* pFailure)
{
    const SERIAL_HOLDER_ENV_T& env = SerialHolderEnv();
    std::vector<std::string> dirs;
    for (const std::string& dir : env.LockDirs)
        AddOnce(&dirs, RealPath(dir)); // /var/lock is often a link to /run/lock
    const int self = static_cast<int>(::getpid());
    for (const std::string& dir : dirs)
    {
        for (const std::string& name : LockFileNames(sPath, Rdev))
        {
            const std::string file = dir + "/" + name;
            if (!Exists(file))
                continue;
            const int pid = SerialReadLockPid(file);
            // A lock of a process that has ended is stale. One that names no
            // process (unreadable, or being written) is taken as held.
            if (pid == self || (pid > 0 && !Exists(env.ProcDir + "/" + std::to_string(pid))))
                continue;
            pFailure->Fault = UART_OPEN_LOCK_FILE;
            pFailure->LockFile = file;
            pFailure->HolderPid = pid > 0 ? pid : 0;
            if (pid > 0)
                pFailure->HolderName = FirstLine(env.ProcDir + "/" + std::to_string(pid) + "/comm");
            return true;
        }
    }
    return false;
}
} // namespace

SERIAL_HOLDER_ENV_T& SerialHolderEnv()
{
    static SERIAL_HOLDER_ENV_T env;
    return env;
}

int SerialReadLockPid(const std::string& sFile)
{
    // The lock folders are open to every user: a FIFO in place of the file
    // would hold the read up for ever, and a device opened would raise its
    // modem lines, so only a regular file is opened and read.
    struct stat st;
    if (::stat(sFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    FILE* pFile = OpenRegularFileForReading(sFile.c_str());
    if (pFile == nullptr)
        return -1;
    // A lock file is a few bytes; more is not one.
    char data[64];
    const size_t n = std::fread(data, 1, sizeof(data), pFile);
    std::fclose(pFile);
    const auto isText = [](char c) { return (c >= ' ' && c <= '~') || c == '\t' || c == '\r' || c == '\n'; };
    if (n > 0 && std::all_of(data, data + n, isText))
    {
        // The id in ASCII, alone ("%10d\n") or followed by a blank and the
        // names of the program and of its user.
        const std::string text(data, n);
        char* pEnd = nullptr;
        const long long pid = std::strtoll(text.c_str(), &pEnd, 10);
        const bool bEnded = *pEnd == '\0' || *pEnd == ' ' || *pEnd == '\t' || *pEnd == '\r' || *pEnd == '\n';
        return pEnd != text.c_str() && bEnded && pid > 0 && pid <= INT_MAX ? static_cast<int>(pid) : 0;
    }
    if (n == sizeof(int))
    {
        int pid = 0;
        std::memcpy(&pid, data, sizeof(pid));
        return pid > 0 ? pid : 0;
    }
    return 0;
}

bool SerialFindHolder(const std::string& sPath, dev_t Rdev, UART_OPEN_FAILURE_T* pFailure)
{
    if (FindLockFile(sPath, Rdev, pFailure))
        return true;
    const SERIAL_HOLDER_ENV_T& env = SerialHolderEnv();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(env.ChildGraceMs);
    for (;;)
    {
        const int pid = FindOpener(env.ProcDir, Rdev);
        if (pid == 0)
            return false;
        if (!IsOurChild(env.ProcDir, pid) || std::chrono::steady_clock::now() >= deadline)
        {
            pFailure->Fault = UART_OPEN_HELD;
            pFailure->HolderPid = pid;
            pFailure->HolderName = FirstLine(env.ProcDir + "/" + std::to_string(pid) + "/comm");
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

UART_OPEN_FAILURE_T SerialOpenErrorFailure(int Errno, gid_t Group)
{
    UART_OPEN_FAILURE_T failure;
    failure.Errno = Errno;
    switch (Errno)
    {
    case EACCES:
    case EPERM:
        break;
    case EBUSY:
        failure.Fault = UART_OPEN_EXCLUSIVE;
        return failure;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        failure.Fault = UART_OPEN_NO_DEVICE;
        return failure;
    default:
        failure.Fault = UART_OPEN_SYSTEM;
        return failure;
    }
    failure.Fault = UART_OPEN_PERMISSION;
    std::vector<gid_t> login(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)) + 1);
    const int nLogin = ::getgroups(static_cast<int>(login.size()) - 1, login.data());
    login.resize(static_cast<size_t>(std::max(nLogin, 0)));
    login.push_back(::getegid());
    failure.bLoginInGroup = std::find(login.begin(), login.end(), Group) != login.end();
    std::vector<char> buffer(16384);
    group grp{};
    group* pGroup = nullptr;
    if (::getgrgid_r(Group, &grp, buffer.data(), buffer.size(), &pGroup) == 0 && pGroup != nullptr)
        failure.Group = pGroup->gr_name;
    else
        failure.Group = std::to_string(Group);
    passwd pw{};
    passwd* pUser = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &pUser) != 0 || pUser == nullptr)
        return failure;
    failure.User = pUser->pw_name;
    // The groups the database gives the user now; a login started before the
    // user was added does not have them yet.
    std::vector<gid_t> groups(64);
    int count = static_cast<int>(groups.size());
    if (::getgrouplist(pUser->pw_name, pUser->pw_gid, groups.data(), &count) < 0 && count > 0)
    {
        groups.resize(static_cast<size_t>(count));
        ::getgrouplist(pUser->pw_name, pUser->pw_gid, groups.data(), &count);
    }
    groups.resize(static_cast<size_t>(std::max(count, 0)));
    failure.bUserInGroup = std::find(groups.begin(), groups.end(), Group) != groups.end();
    return failure;
}
