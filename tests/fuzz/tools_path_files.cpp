// The one-line path files of the tools (the log root, the last image or
// folder chosen), as anyone may have edited them: any bytes at the file's
// place read as one line without line ends (UTF-8, or Latin-1); and what the
// tools write there, a path, reads back as it was written.
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "monitor/ports/config_file.h"
#include "monitor/tools/tool_paths.h"

namespace
{
void Check(bool bHolds)
{
    if (!bHolds)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static QTemporaryDir folder;
    if (nSize > PATH_FILE_MAX_BYTES + 16)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(pData), static_cast<int>(nSize));
    const QString sFile = folder.filePath(QStringLiteral("Configure/Config/DefaultLogPath.ini"));
    QFile::remove(sFile);
    {
        // What stands there first: the bytes, as an editor left them.
        Check(WritePathFile(sFile, QString()));
        QFile file(sFile);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    }
    int nStatus = -1;
    const QString sRead = ReadPathFile(sFile, &nStatus);
    if (nSize > PATH_FILE_MAX_BYTES)
        Check(nStatus != CONFIG_FILE_OK && sRead.isEmpty());
    else
    {
        Check(nStatus == CONFIG_FILE_OK);
        Check(!sRead.contains(QLatin1Char('\n')) && !sRead.contains(QLatin1Char('\r')));
        Check(DecodeToolText(bytes).remove(QLatin1Char('\r')).startsWith(sRead));
    }

    // A path the user chose: written, then read back as it was. A byte-order
    // mark that opens a file is taken for the encoding's, not the path's.
    QString sPath = DecodeToolText(bytes);
    sPath.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    while (sPath.startsWith(QChar(0xFEFF)))
        sPath.remove(0, 1);
    Check(WritePathFile(sFile, sPath));
    Check(ReadPathFile(sFile, &nStatus) == (sPath.toUtf8().size() <= PATH_FILE_MAX_BYTES ? sPath : QString()));
    return 0;
}
