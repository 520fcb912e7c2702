/*
 * Splits a receiver's version line into the named values of VERSION_LINE_T, by position for the
 * first fields and by prefix for the rest.
 */
#include "monitor/parsing/version_line.h"

VERSION_LINE_T ReadVersionLine(const QStringList& Fields)
{
    VERSION_LINE_T v;
    v.Model = Fields.value(0);
    v.BoardName = v.Model.section(QLatin1Char('-'), 0, 0);
    v.FirmwareVersion = Fields.value(1);
    v.ProductCode = Fields.value(3).left(4);
    // Prefixed fields are found anywhere in the line; when a prefix repeats, the last one wins,
    // and an F: value that is not hexadecimal gives 0.
    for (const QString& field : Fields)
    {
        if (field.startsWith(QLatin1String("ID:")))
            v.ID = field.mid(3);
        else if (field.startsWith(QLatin1String("SN:")))
            v.SN = field.mid(3);
        else if (field.startsWith(QLatin1String("F:")))
            v.FValue = field.mid(2).toUInt(nullptr, 16);
    }
    return v;
}
