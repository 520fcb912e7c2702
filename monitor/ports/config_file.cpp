/*
 * Opens configuration files only after stat shows a regular file within the size bound, then
 * checks the opened descriptor again with fstat. CheckConfigFile and ReadConfigFile share
 * OpenForReading, ReadConfigLines decodes what ReadConfigFile returns, and OpenConfigFileForAppend
 * makes the file and its folder before handing the descriptor to a QFile. Each result is a
 * CONFIG_FILE_E code that ConfigFileReason turns into a translated phrase.
 */
#include "monitor/ports/config_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace
{
// O_NONBLOCK: opening a FIFO or a device returns at once instead of waiting
// for the other end; the descriptor is examined before it is used.
int OpenNoWait(const QByteArray& Path, int nFlags)
{
    // The open is retried only when a signal interrupts it; any other failure leaves errno for the
    // caller to classify.
    int fd;
    do
        fd = ::open(Path.constData(), nFlags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int StatusOf(const struct stat& st, qint64 nMaxBytes)
{
    // Only type and size are judged; a negative nMaxBytes means no bound, so any regular file then
    // passes.
    if (!S_ISREG(st.st_mode))
        return CONFIG_FILE_NOT_REGULAR;
    return nMaxBytes >= 0 && st.st_size > nMaxBytes ? CONFIG_FILE_TOO_LARGE : CONFIG_FILE_OK;
}

// A descriptor open for reading on a regular file of at most nMaxBytes, in *pFd.
int OpenForReading(const QString& sPath, qint64 nMaxBytes, int* pFd)
{
    *pFd = -1;
    const QByteArray path = QFile::encodeName(sPath);
    struct stat st;
    // What is not a regular file is not even opened: opening a device may act on it.
    if (::stat(path.constData(), &st) != 0)
        return errno == ENOENT ? CONFIG_FILE_MISSING : CONFIG_FILE_UNREADABLE;
    int nStatus = StatusOf(st, nMaxBytes);
    if (nStatus != CONFIG_FILE_OK)
        return nStatus;
    const int fd = OpenNoWait(path, O_RDONLY);
    if (fd < 0)
        return errno == ENOENT ? CONFIG_FILE_MISSING : CONFIG_FILE_UNREADABLE;
    // The path may have been replaced since it was looked at.
    nStatus = ::fstat(fd, &st) != 0 ? CONFIG_FILE_UNREADABLE : StatusOf(st, nMaxBytes);
    if (nStatus != CONFIG_FILE_OK)
    {
        ::close(fd);
        return nStatus;
    }
    *pFd = fd;
    return CONFIG_FILE_OK;
}
} // namespace

int CheckConfigFile(const QString& sPath, qint64 nMaxBytes)
{
    int fd = -1;
    const int nStatus = OpenForReading(sPath, nMaxBytes, &fd);
    // A descriptor is handed back only on success, so it is closed here and just the status kept.
    if (fd >= 0)
        ::close(fd);
    return nStatus;
}

int ReadConfigFile(const QString& sPath, qint64 nMaxBytes, QByteArray* pData)
{
    pData->clear();
    int fd = -1;
    int nStatus = OpenForReading(sPath, nMaxBytes, &fd);
    if (nStatus != CONFIG_FILE_OK)
        return nStatus;
    // One byte beyond the bound tells a file that grew since it was examined.
    QByteArray data(static_cast<int>(nMaxBytes) + 1, Qt::Uninitialized);
    qint64 nHave = 0;
    // read may return fewer bytes than asked, so the loop goes on until the buffer is full, end of
    // file (0) or an error other than EINTR.
    while (nHave < data.size())
    {
        const ssize_t n = ::read(fd, data.data() + nHave, static_cast<size_t>(data.size() - nHave));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            nStatus = CONFIG_FILE_UNREADABLE;
            break;
        }
        if (n == 0)
            break;
        nHave += n;
    }
    ::close(fd);
    // With nMaxBytes 1000, a file that grew to 1500 bytes fills all 1001 bytes, so nHave 1001 >
    // 1000 reports it as too large.
    if (nStatus == CONFIG_FILE_OK && nHave > nMaxBytes)
        nStatus = CONFIG_FILE_TOO_LARGE;
    if (nStatus == CONFIG_FILE_OK)
    {
        // The spare byte and any unused room are cut off before the data is handed out; on any
        // error *pData stays empty.
        data.truncate(static_cast<int>(nHave));
        *pData = data;
    }
    return nStatus;
}

int ReadConfigLines(const QString& sPath, qint64 nMaxBytes, QStringList* pLines)
{
    pLines->clear();
    QByteArray text;
    const int nStatus = ReadConfigFile(sPath, nMaxBytes, &text);
    if (nStatus != CONFIG_FILE_OK)
        return nStatus;
    // readLine drops LF and CRLF line ends; a last line without an end is still read.
    QTextStream in(&text, QIODevice::ReadOnly);
    in.setCodec("UTF-8");
    while (!in.atEnd())
        pLines->append(in.readLine());
    return nStatus;
}

int OpenConfigFileForAppend(const QString& sPath, QFile* pFile)
{
    const QByteArray path = QFile::encodeName(sPath);
    struct stat st;
    // A missing path passes here, since O_CREAT makes it; only something else standing there is
    // refused before opening.
    if (::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return CONFIG_FILE_NOT_REGULAR;
    QDir().mkpath(QFileInfo(sPath).absolutePath());
    const int fd = OpenNoWait(path, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        // ENXIO: a FIFO that nobody reads.
        return errno == ENXIO || errno == EISDIR ? CONFIG_FILE_NOT_REGULAR : CONFIG_FILE_UNWRITABLE;
    // The descriptor's own type is checked, as the path could have changed after stat.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return CONFIG_FILE_NOT_REGULAR;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile owns the descriptor once open succeeds; on failure it is
    // closed here.
    if (!pFile->open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle))
    {
        ::close(fd);
        return CONFIG_FILE_UNWRITABLE;
    }
    return CONFIG_FILE_OK;
}

QString ConfigFileReason(int nStatus, qint64 nMaxBytes)
{
    const char* const kContext = "ConfigFile";
    switch (nStatus)
    {
    case CONFIG_FILE_MISSING:
        return QCoreApplication::translate(kContext, "it does not exist");
    case CONFIG_FILE_NOT_REGULAR:
        return QCoreApplication::translate(kContext, "it is not a regular file");
    case CONFIG_FILE_TOO_LARGE:
        // The bound is shown in whole kilobytes: 65536 bytes reads as 64 KB.
        return QCoreApplication::translate(kContext, "it is larger than %1 KB").arg(nMaxBytes / 1024);
    case CONFIG_FILE_UNREADABLE:
        return QCoreApplication::translate(kContext, "it cannot be opened or read");
    case CONFIG_FILE_UNWRITABLE:
        return QCoreApplication::translate(kContext, "it cannot be opened for writing");
    case CONFIG_FILE_WRITE_FAILED:
        return QCoreApplication::translate(kContext, "writing to it failed");
    default:
        return QString();
    }
}
