#include "monitor/tools/auto_log_csv.h"

#include <QSet>

namespace
{
// The mark of a board line: the placeholder "##UNKNOWN" of its Computer cell.
const QLatin1String kBoardMark("##");

QString OneLine(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

// A field as written: quoted when it holds a comma or a quote, or, with
// bQuoteMark, the board mark (a header label must not read as a board).
QString CsvField(const QString& sField, bool bQuoteMark)
{
    const QString s = OneLine(sField);
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !(bQuoteMark && s.contains(kBoardMark)))
        return s;
    return QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString CsvLine(const QStringList& Fields, bool bQuoteMark)
{
    QStringList out;
    out.reserve(Fields.size());
    for (const QString& f : Fields)
        out << CsvField(f, bQuoteMark);
    return out.join(QLatin1Char(','));
}

struct CSV_LINE_T
{
    QStringList Fields;
    bool bBareMark = false; // a field written without quotes holds the board mark
};

// A quote opens a quoted field only as its first character; inside, a doubled
// quote stands for one and a single one closes it (what follows up to the
// comma is kept as it stands). Elsewhere a quote is a character like any
// other, as in files written without quoting.
CSV_LINE_T ReadCsvLine(const QString& sLine)
{
    CSV_LINE_T line;
    QString cur;
    bool bQuoted = false;
    bool bWasQuoted = false;
    const auto endField = [&]
    {
        if (!bWasQuoted && cur.contains(kBoardMark))
            line.bBareMark = true;
        line.Fields << cur;
        cur.clear();
        bWasQuoted = false;
    };
    for (int i = 0; i < sLine.size(); ++i)
    {
        const QChar c = sLine.at(i);
        if (bQuoted)
        {
            if (c != QLatin1Char('"'))
                cur += c;
            else if (i + 1 < sLine.size() && sLine.at(i + 1) == QLatin1Char('"'))
                cur += sLine.at(++i);
            else
                bQuoted = false;
        }
        else if (c == QLatin1Char('"') && cur.isEmpty() && !bWasQuoted)
            bQuoted = bWasQuoted = true;
        else if (c == QLatin1Char(','))
            endField();
        else
            cur += c;
    }
    endField();
    return line;
}
} // namespace

AUTO_LOG_ENTRY_T AutoLogEntryFromName(const QString& sPortName)
{
    AUTO_LOG_ENTRY_T e;
    e.PortName = sPortName;
    e.PortTag = sPortName.contains(QLatin1String("_U1")) ? QStringLiteral("U1") : QStringLiteral("U2");
    e.DisplayName = QString(sPortName).remove(QLatin1String("_U1")).remove(QLatin1String("_U2"));
    return e;
}

QString JoinCsvLine(const QStringList& Fields) { return CsvLine(Fields, false); }

QStringList SplitCsvLine(const QString& sLine) { return ReadCsvLine(sLine).Fields; }

QByteArray AutoLogCsvText(const QStringList& Header, const QList<AUTO_LOG_ENTRY_T>& Entries)
{
    QString s = CsvLine(Header, true) + QLatin1Char('\n');
    for (const AUTO_LOG_ENTRY_T& e : Entries)
    {
        s += JoinCsvLine({e.Computer, e.PortName, e.EVK, e.Antenna, e.Base, e.Version, e.MAntLinkChain,
                          e.SAntLinkChain, e.ProductID, e.SN}) +
             QLatin1Char('\n');
    }
    return s.toUtf8();
}

void ReadAutoLogCsv(const QString& sText, QStringList* pHeader, QList<AUTO_LOG_ENTRY_T>* pEntries)
{
    // A port name appears once; a later line of the same port is a duplicate.
    QSet<QString> known;
    known.reserve(pEntries->size());
    for (const AUTO_LOG_ENTRY_T& k : *pEntries)
        known.insert(k.PortName);
    bool bFirst = true;
    for (QString sLine : sText.split(QLatin1Char('\n')))
    {
        sLine.remove(QLatin1Char('\r'));
        if (sLine.trimmed().isEmpty())
            continue;
        const CSV_LINE_T line = ReadCsvLine(sLine);
        const QStringList& f = line.Fields;
        // The first line is the header unless a bare field of it holds the
        // board mark: a file without a header begins with a board. A label
        // holding the mark is written quoted, so a header stays a header.
        if (bFirst && !line.bBareMark)
        {
            bFirst = false;
            *pHeader = f;
            continue;
        }
        bFirst = false;
        if (f.size() < AUTO_LOG_CSV_FIELDS || f.at(1).isEmpty())
            continue;
        AUTO_LOG_ENTRY_T e = AutoLogEntryFromName(f.at(1));
        e.Computer = f.at(0);
        e.EVK = f.at(2);
        e.Antenna = f.at(3);
        e.Base = f.at(4);
        e.Version = f.at(5);
        e.MAntLinkChain = f.at(6);
        e.SAntLinkChain = f.at(7);
        e.ProductID = f.at(8);
        e.SN = f.at(9);
        if (!known.contains(e.PortName))
        {
            known.insert(e.PortName);
            pEntries->append(e);
        }
    }
}
