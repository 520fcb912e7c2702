// The reference user configuration as anyone may have edited it, read as the
// user configuration view reads it and compared with a receiver's lines.
// Input: the reference file, a zero byte, the receiver's lines.
//
// What must hold: the file reads as its lines without line ends; the
// comparison shows each of the receiver's lines once as the receiver's and
// each reference line the receiver lacks as the file's, and nothing else,
// sorted by text.
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "monitor/config/userconfig_diag.h"
#include "monitor/ports/config_file.h"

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
    if (nSize > 64 * 1024)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(pData), static_cast<int>(nSize));
    const int nZero = input.indexOf('\0');
    const QByteArray file = nZero < 0 ? input : input.left(nZero);
    const QStringList received =
        nZero < 0 ? QStringList() : QString::fromUtf8(input.mid(nZero + 1)).split(QLatin1Char('\n'));

    const QString sPath = folder.filePath(QStringLiteral("Userconfig.txt"));
    {
        QFile out(sPath);
        Check(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(file) == file.size());
    }
    QStringList reference;
    Check(ReadConfigLines(sPath, 64 * 1024, &reference) == CONFIG_FILE_OK);
    for (const QString& sLine : reference)
        Check(!sLine.contains(QLatin1Char('\n')));
    // Valid UTF-8 (after an optional byte-order mark) reads as its text; bytes
    // that are not are replaced, whatever the count.
    QTextCodec::ConverterState state;
    QString sJoined = QTextCodec::codecForName("UTF-8")->toUnicode(file.constData(), file.size(), &state);
    if (state.invalidChars == 0)
    {
        sJoined.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        QString sLines = reference.join(QString());
        sLines.remove(QLatin1Char('\r'));
        Check(sLines == sJoined);
    }

    const QList<USERCONFIG_ROW_T> rows = CompareUserconfig(reference, received);
    QStringList shown;
    QStringList fileOnly;
    for (int i = 0; i < rows.size(); ++i)
    {
        Check(i == 0 || !(rows[i].sLine < rows[i - 1].sLine));
        (rows[i].bShown ? shown : fileOnly) << rows[i].sLine;
    }
    QStringList expectedShown = received;
    QStringList expectedFileOnly;
    for (const QString& sLine : reference)
        if (!received.contains(sLine))
            expectedFileOnly << sLine;
    std::sort(shown.begin(), shown.end());
    std::sort(expectedShown.begin(), expectedShown.end());
    std::sort(fileOnly.begin(), fileOnly.end());
    std::sort(expectedFileOnly.begin(), expectedFileOnly.end());
    Check(shown == expectedShown && fileOnly == expectedFileOnly);
    return 0;
}
