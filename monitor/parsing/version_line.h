// The receiver's version line, the line before "<VERSION OK" in its reply to
// "version": "<model>,<firmware>,<...>,<product code>...,ID:<id>,SN:<serial>,
// F:<hex>". Field 0 names the board (its model, "ZV906INS-B2", the board
// name being the part before its first "-"), field 1 the firmware it runs.
// Every reader of the line (the port's properties, the configuration check,
// the hardware test) takes the fields from here, so that none reads them the
// other way round.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct VERSION_LINE_T
{
    QString Model;           // field 0, whole
    QString BoardName;       // field 0 up to its first "-"
    QString FirmwareVersion; // field 1
    QString ProductCode;     // the first 4 characters of field 3
    QString ID;              // after "ID:"
    QString SN;              // after "SN:"
    uint32_t FValue = 0;     // the hexadecimal number after "F:"
};

// The fields of a version line split at ","; fields the line lacks are empty.
VERSION_LINE_T ReadVersionLine(const QStringList& Fields);
