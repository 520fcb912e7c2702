// The configuration check's two files, as anyone may have edited them: the
// list of commands a receiver should have logged, compared with the logs the
// receiver lists, and the board record, which gets one line per board.
// Input: the command list, a zero byte, the receiver's log lines, a zero
// byte, the board record as found, a zero byte, then the board's batch,
// product ID, fourth entry and serial number separated by 0x01 bytes (as the
// receiver's reply gives them: without commas or line ends).
//
// What must hold: the check lists exactly the commands of the list that the
// receiver lacks (heading logs are not asked of boards without a second
// antenna), or says all is well; after a board is recorded, the record holds
// a line with its product ID, and recording it again changes nothing.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>
#include <cstddef>
#include <cstdint>

#include "monitor/ins/config_check.h"
#include "monitor/shell/monitor_prompt.h"
#include "tests/fuzz/fuzz_widgets.h"

namespace
{
void Check(bool bHolds)
{
    if (!bHolds)
        __builtin_trap();
}

class CSilentPrompt : public CMonitorPrompt
{
public:
    int Messages = 0;
    void Message(QWidget*, QMessageBox::Icon, const QString&, const QString&) override { ++Messages; }
};

QStringList Lines(const QByteArray& Text)
{
    QStringList lines;
    QTextStream in(Text);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

QByteArray ReadAll(const QString& sPath)
{
    QFile file(sPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& sPath, const QByteArray& Bytes)
{
    QFile file(sPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(Bytes) == Bytes.size();
}

// A reply's field: no comma, no line end, printable.
QString Field(QByteArray Bytes)
{
    for (char& c : Bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == ',' || c == 0x7F)
            c = '_';
    return QString::fromLatin1(Bytes).trimmed();
}
} // namespace

QConfigCheck* g_pCheck = nullptr;
CSilentPrompt* g_pPrompt = nullptr;

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    StartFuzzWidgets(pArgc, pArgv);
    g_pPrompt = new CSilentPrompt;
    SetMonitorPrompt(g_pPrompt);
    g_pCheck = new QConfigCheck;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CSilentPrompt* pPrompt = g_pPrompt;
    QConfigCheck* pCheck = g_pCheck;
    if (nSize > 64 * 1024)
        return 0;
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(pData), static_cast<int>(nSize)).split('\0');
    const QByteArray cmdFile = parts.value(0);
    const QStringList logLines = Lines(parts.value(1));
    const QList<QByteArray> fields = parts.value(3).split('\x01');
    const QString sBatch = Field(fields.value(0));
    const QString sProductID = Field(fields.value(1));

    // The command list.
    const QString sCmdPath = QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                                 .filePath(QStringLiteral("Configure/Cmd/Cmd_1Hz.txt"));
    QDir().mkpath(QFileInfo(sCmdPath).absolutePath());
    Check(WriteAll(sCmdPath, cmdFile));
    const QString sReport = pCheck->OnCheckMsg(logLines, 1.0, sBatch, sCmdPath);
    bool bNoHeading = false;
    for (const char* pModel : {"912", "914", "9C2", "904"})
        bNoHeading = bNoHeading || sBatch.contains(QLatin1String(pModel));
    QString sMissing;
    for (const QString& sLine : Lines(cmdFile))
    {
        const bool bExempt = bNoHeading && (sLine.contains(QLatin1String("HEADINGA")) ||
                                            sLine.contains(QLatin1String("GPHDT")) ||
                                            sLine.contains(QLatin1String("RANGEHA")));
        if (!logLines.contains(sLine) && !bExempt)
            sMissing += sLine + QLatin1Char('\n');
    }
    Check(sReport == (sMissing.isEmpty() ? QStringLiteral("Msg ok!!!\n") : sMissing));

    // The board record, as found, then this board recorded twice.
    QDir records(QConfigCheck::BoardRecordDir());
    records.removeRecursively();
    QDir().mkpath(records.path());
    QString sName = sBatch;
    sName.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (sName == QLatin1String(".") || sName == QLatin1String(".."))
        sName = QStringLiteral("_");
    const QString sRecord = records.filePath(sName + QStringLiteral(".csv"));
    const QString sLine = sBatch + QLatin1Char(',') + sProductID + QLatin1Char(',') + Field(fields.value(2)) +
                          QLatin1Char(',') + Field(fields.value(3));
    const int nMessages = pPrompt->Messages;
    if (!WriteAll(sRecord, parts.value(2)))
    {
        // A name the file system refuses (too long): the user is told.
        pCheck->OnBoardRecord(sLine, sBatch, sProductID);
        Check(pPrompt->Messages == nMessages + 1);
        return 0;
    }
    pCheck->OnBoardRecord(sLine, sBatch, sProductID);
    const QByteArray once = ReadAll(sRecord);
    pCheck->OnBoardRecord(sLine, sBatch, sProductID);
    Check(pPrompt->Messages == nMessages);
    Check(ReadAll(sRecord) == once);
    bool bHeld = false;
    for (const QByteArray& line : once.split('\n'))
    {
        const QString s = QString::fromUtf8(line).trimmed();
        bHeld = bHeld || (!s.isEmpty() && s.split(QLatin1Char(',')).value(1) == sProductID);
    }
    Check(bHeld);
    return 0;
}
