/*
 * Reads and parses the two files a bench row names: the image list of the firmware test and the
 * command file of the command test. Each Read function empties its output, reads the whole file
 * through ReadConfigFile under the header's byte bound, and parses only on CONFIG_FILE_OK,
 * returning the status either way. The image list is decoded as GBK when Qt has that codec and as
 * local 8-bit otherwise; the command file is decoded as UTF-8.
 */
#include "monitor/tools/regression_files.h"

#include <QTextCodec>

#include "monitor/ports/config_file.h"

namespace
{
// The lines of a text, without their ends ("\n", "\r\n" or a lone "\r").
QStringList TextLines(const QString& sText)
{
    // "\r\n" is replaced before the lone "\r", so a CR LF pair becomes one line end and not two;
    // an empty text still yields one empty line.
    QString s = sText;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.split(QLatin1Char('\n'));
}

QString ImageOfLine(const QStringList& Lines, int n)
{
    // value() gives an empty string for a line the list lacks, so a one-line list leaves image 2
    // empty.
    QString sLine = Lines.value(n - 1).trimmed();
    const QString sPrefix = QString::number(n) + QLatin1Char(',');
    if (sLine.startsWith(sPrefix))
        sLine.remove(0, sPrefix.size());
    return sLine.trimmed();
}
} // namespace

REGRESSION_IMAGES_T ParseRegressionImageList(const QByteArray& Bytes)
{
    // codecForName returns null when this Qt build has no GBK codec; that case falls back to the
    // local 8-bit decoding.
    QTextCodec* pGbk = QTextCodec::codecForName("GBK");
    const QString sText = pGbk != nullptr ? pGbk->toUnicode(Bytes) : QString::fromLocal8Bit(Bytes);
    const QStringList lines = TextLines(sText);
    REGRESSION_IMAGES_T images;
    for (int n = 1; n <= 2; ++n)
        images.Image[n - 1] = ImageOfLine(lines, n);
    return images;
}

int ReadRegressionImageList(const QString& sPath, REGRESSION_IMAGES_T* pImages)
{
    *pImages = REGRESSION_IMAGES_T();
    QByteArray bytes;
    const int nStatus = ReadConfigFile(sPath, REGRESSION_IMAGE_LIST_MAX_BYTES, &bytes);
    if (nStatus == CONFIG_FILE_OK)
        *pImages = ParseRegressionImageList(bytes);
    return nStatus;
}

QStringList ParseRegressionCommands(const QByteArray& Bytes)
{
    const QString sText = QString::fromUtf8(Bytes);
    const QString sCrLf = QStringLiteral("\r\n");
    QStringList commands;
    for (int nStart = 0; nStart < sText.size();)
    {
        int nEnd = nStart;
        while (nEnd < sText.size() && sText.at(nEnd) != QLatin1Char('\n') && sText.at(nEnd) != QLatin1Char('\r'))
            ++nEnd;
        // A CR directly followed by LF is taken as one line end; "\n\r" ends the line at the LF
        // and leaves the CR as an empty next line, which is skipped.
        int nNext = nEnd;
        if (nNext < sText.size() && sText.at(nNext) == QLatin1Char('\r'))
            ++nNext;
        if (nNext < sText.size() && sText.at(nNext) == QLatin1Char('\n'))
            ++nNext;
        const QString sLine = sText.mid(nStart, nEnd - nStart);
        if (!sLine.trimmed().isEmpty())
        {
            // Example: "  log  gga\r\n" gives "  log  gga\r\n\r\n" here and "log\r\n" on the next
            // line, since simplified() drops the leading blanks before the first word is cut.
            commands.append(sText.mid(nStart, nNext - nStart) + sCrLf);
            commands.append(sLine.simplified().section(QLatin1Char(' '), 0, 0) + sCrLf);
        }
        nStart = nNext;
    }
    return commands;
}

int ReadRegressionCommands(const QString& sPath, QStringList* pCommands)
{
    pCommands->clear();
    QByteArray bytes;
    const int nStatus = ReadConfigFile(sPath, REGRESSION_COMMAND_FILE_MAX_BYTES, &bytes);
    if (nStatus == CONFIG_FILE_OK)
        *pCommands = ParseRegressionCommands(bytes);
    return nStatus;
}
