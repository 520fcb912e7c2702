// Who else uses a serial device, found before the device is touched: a
// process that has it open (as the usual tools find it, through /proc/*/fd,
// by the device number, so that a link or a second node of the same device
// counts too) and a lock file that a terminal program wrote for it under
// /var/lock or /run/lock. And why an open was refused, in terms the user can
// act on (the group that owns the device when permission was refused).
//
// Plain C++ over POSIX. The folders read are a seam: tests point them at a
// folder of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Why a serial device cannot be used.
enum UART_OPEN_FAULT_E : int
{
    UART_OPEN_OK = 0,
    UART_OPEN_NO_DEVICE,   // no such device (unplugged, or a wrong name)
    UART_OPEN_NOT_SERIAL,  // the name is no terminal device
    UART_OPEN_HELD,        // another process has it open
    UART_OPEN_LOCK_FILE,   // a lock file of a live process names it
    UART_OPEN_EXCLUSIVE,   // another program holds it exclusively (its lock, or exclusive mode)
    UART_OPEN_PERMISSION,  // this user may not open it
    UART_OPEN_RATE,        // the rate is not one the device layer can set
    UART_OPEN_SYSTEM,      // the system refused otherwise (Errno)
};

struct UART_OPEN_FAILURE_T
{
    UART_OPEN_FAULT_E Fault = UART_OPEN_OK;
    int Errno = 0;          // the system's error, when one was behind it
    int HolderPid = 0;      // the process holding or locking the device, 0 when unknown
    std::string HolderName; // its command name, when it could be read
    std::string LockFile;   // the lock file that names the device
    // Permission: the group that owns the device, and whether the user is a
    // member of it in the group database and in this login (a login that
    // began before the user was added does not have the group).
    std::string Group;
    std::string User;
    bool bUserInGroup = false;
    bool bLoginInGroup = false;
};

// Where the holders are looked for.
struct SERIAL_HOLDER_ENV_T
{
    std::string ProcDir = "/proc";
    std::vector<std::string> LockDirs = {"/var/lock", "/run/lock"};
    // A process this one starts holds this one's descriptors from its fork
    // to its exec: such a child holding the device is waited for this long.
    uint32_t ChildGraceMs = 200;
    // Opens the device node (open(2) when empty); tests refuse an open with
    // the error of a user who lacks the permission.
    std::function<int(const char* pPath, int Flags)> Open;
};
SERIAL_HOLDER_ENV_T& SerialHolderEnv();

// The process id written in a lock file, in ASCII (as "%10d\n", or followed
// by a blank and more words) or as a binary int; -1 when no regular file can
// be read there (nothing, a FIFO, a device), 0 when it holds no id.
int SerialReadLockPid(const std::string& sFile);

// Looks for a lock file of a live process and for another process that has
// the device open. Path is the name the device is opened by, Rdev its device
// number. Returns true with the failure filled when one is found.
bool SerialFindHolder(const std::string& sPath, dev_t Rdev, UART_OPEN_FAILURE_T* pFailure);

// The failure of an open refused with Errno on a device of group Group (the
// device node's st_gid): permission, exclusive use or a missing device.
UART_OPEN_FAILURE_T SerialOpenErrorFailure(int Errno, gid_t Group);
