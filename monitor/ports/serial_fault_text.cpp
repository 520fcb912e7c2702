/*
 * Turns a failure record of the serial device layer into one or two translated sentences. A switch
 * on the fault picks the sentence and fills it from the record's holder, lock file, group and user
 * fields. UART_OPEN_SYSTEM, and any fault value the switch does not name, falls through to the
 * system's text for Errno.
 */
#include "monitor/ports/serial_fault_text.h"

#include <QCoreApplication>
#include <cstring>

namespace
{
// Every text is translated under the context "SerialPort", so translation files must list them
// there.
QString Tr(const char* pText) { return QCoreApplication::translate("SerialPort", pText); }

// "minicom (process 1234)", or "process 1234" when its name is not known.
QString Holder(const UART_OPEN_FAILURE_T& Failure)
{
    // Trimmed so that a name of only blanks counts as unknown; an empty name leaves only the
    // process id, e.g. "process 1234".
    const QString sName = QString::fromLocal8Bit(Failure.HolderName.c_str()).trimmed();
    return sName.isEmpty() ? Tr("process %1").arg(Failure.HolderPid)
                           : Tr("%1 (process %2)").arg(sName).arg(Failure.HolderPid);
}
} // namespace

QString SerialOpenFailureText(const UART_OPEN_FAILURE_T& Failure)
{
    const QString sGroup = QString::fromLocal8Bit(Failure.Group.c_str());
    const QString sUser = QString::fromLocal8Bit(Failure.User.c_str());
    const QString sLockFile = QString::fromLocal8Bit(Failure.LockFile.c_str());
    switch (Failure.Fault)
    {
    case UART_OPEN_OK:
        return QString();
    case UART_OPEN_NO_DEVICE:
        return Tr("The device does not exist (unplugged, or a wrong name).");
    case UART_OPEN_NOT_SERIAL:
        return Tr("The device is no serial port.");
    case UART_OPEN_HELD:
        return Tr("It is in use: %1 has it open.").arg(Holder(Failure));
    case UART_OPEN_LOCK_FILE:
        // HolderPid stays 0 when the lock file held no id, so then no holder can be named and the
        // user is told the file may be removed.
        if (Failure.HolderPid > 0)
            return Tr("It is in use: %1 has locked it with the lock file %2.").arg(Holder(Failure), sLockFile);
        return Tr("It is locked by the lock file %1, which names no running program. Remove the file if no "
                  "program uses the port.")
            .arg(sLockFile);
    case UART_OPEN_EXCLUSIVE:
        return Tr("It is in use: another program holds it for itself.");
    case UART_OPEN_PERMISSION:
        // A user in the group already is refused by something else than the group.
        if (sUser.isEmpty() || Failure.bLoginInGroup)
            return Tr("Permission denied: the device belongs to the group \"%1\".").arg(sGroup);
        // The database lists the user in the group but this login lacks it, so only a new login
        // helps.
        if (Failure.bUserInGroup)
            return Tr("Permission denied: the user \"%1\" was added to the group \"%2\", which owns the device, after "
                      "this login began. Log out and in again.")
                .arg(sUser, sGroup);
        return Tr("Permission denied: the device belongs to the group \"%1\", and the user \"%2\" is not in it. Add "
                  "the user to the group (sudo usermod -aG %1 %2), then log out and in again.")
            .arg(sGroup, sUser);
    case UART_OPEN_RATE:
        return Tr("The baud rate cannot be set on this system.");
    case UART_OPEN_SYSTEM:
        break;
    }
    // Reached from the break of UART_OPEN_SYSTEM and by any fault value the switch does not name.
    return Tr("The system refused it: %1").arg(QString::fromLocal8Bit(std::strerror(Failure.Errno)));
}
