/*
 * Reads the receiver's text replies into setting records and back. ReadUserConfig first marks
 * every value READ_MISSING, then sends each reply line by its first word to a reader that sets one
 * READ_T value to READ_OK or READ_UNREADABLE; a later line overwrites an earlier one for the same
 * value. NETCONFIG lines go through ReadNetConfigLine, and a log-list body goes through
 * ReadLogList into entries that LogListLines writes back as lines. NumberIn is the shared range
 * check on number text.
 */
#include "monitor/parsing/receiver_config.h"

#include <QRegularExpression>
#include <cmath>

#include "codec/signals.h"
#include "monitor/parsing/number_text.h"

namespace
{
// Splits on single spaces, dropping empty parts, so runs of spaces act as one; tabs are not
// separators.
QStringList Words(const QString& sLine) { return sLine.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// A plain decimal as the receiver writes its settings: no exponent, no word.
bool IsDecimal(const QString& sField)
{
    // Matches "5", "-1." and ".5", but not "1e3", "nan" or an empty field.
    static const QRegularExpression kDecimal(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return kDecimal.match(sField).hasMatch();
}

bool IsWord(const QString& sWord, const char* pWord) { return sWord.compare(QLatin1String(pWord), Qt::CaseInsensitive) == 0; }

// An unread value is reset to T{} rather than keeping what the line held, so nothing half-read
// reaches a caller.
template <class T> void Set(READ_T<T>* pValue, const T& Value, bool bRead)
{
    pValue->Value = bRead ? Value : T{};
    pValue->eState = bRead ? READ_OK : READ_UNREADABLE;
}

// Fields 2 to 7 of "VERB WORD x y z sx sy sz" as decimals.
bool ReadAxes(const QStringList& f, INS_AXES_T* pAxes)
{
    // Needs the verb, the word and six numbers; fields after the eighth are ignored.
    if (f.size() < 8)
        return false;
    for (int i = 0; i < 6; ++i)
    {
        if (!IsDecimal(f[2 + i]))
            return false;
        pAxes->Values[i] = f[2 + i];
    }
    return true;
}

// System word and value pairs: "ECUTOFF USER GPS 5.0 GLO 10.0 ..." (or the
// command's "ECUTOFF GPS 5.0"); a system whose value is no elevation angle
// could not be read.
void ReadCutoffs(const QStringList& f, READ_T<QString>* pValues)
{
    // Pairs start at field 1, and each needs a following field. A word that gives no system index
    // below CONFIG_SYSTEM_COUNT, or is shorter than three characters, moves on by one field; a
    // system word takes its value field too. A system word followed by 95 leaves that system
    // unreadable, as 95 is beyond 90.
    for (int i = 1; i + 1 < f.size(); ++i)
    {
        const QByteArray word = f[i].toLatin1();
        const uint32_t iSystem = SatelliteSystemIndex(word.constData(), static_cast<uint32_t>(word.size()));
        if (iSystem >= CONFIG_SYSTEM_COUNT || word.size() < 3)
            continue;
        Set(&pValues[iSystem], f[i + 1], NumberIn(f[i + 1], -90.0, 90.0));
        ++i;
    }
}

void ReadLockout(const QStringList& f, READ_T<uint32_t>* pMasks)
{
    // Needs the verb, a system word and a mask; an unknown system leaves every mask as it was.
    if (f.size() < 3)
        return;
    const QByteArray word = f[1].toLatin1();
    const uint32_t iSystem = SatelliteSystemIndex(word.constData(), static_cast<uint32_t>(word.size()));
    if (iSystem >= CONFIG_SYSTEM_COUNT)
        return;
    // The mask is the field with "0X", else the last field.
    QString sHex = f.last();
    for (const QString& x : f)
        if (x.startsWith(QLatin1String("0X"), Qt::CaseInsensitive))
            sHex = x;
    // One to eight hex digits with an optional 0x prefix, so the mask fits 32 bits; on any failure
    // the system's mask becomes 0 and unreadable.
    static const QRegularExpression kHex(QStringLiteral("^(0[Xx])?[0-9A-Fa-f]{1,8}$"));
    bool bOk = kHex.match(sHex).hasMatch();
    const uint32_t uMask = bOk ? sHex.toUInt(&bOk, 16) : 0;
    Set(&pMasks[iSystem], uMask, bOk);
}

void ReadNtrip(const QStringList& f, READ_T<NTRIP_LINK_T>* pNtrip)
{
    // Fields 2 to 5 are mode, version, host:port and mount point; f.value gives an empty string
    // for any that is missing. User and password are taken only when both fields exist.
    NTRIP_LINK_T n;
    n.sMode = f.value(2).toLower();
    n.sVersion = f.value(3);
    const QString sHostPort = f.value(4);
    // Split at the last colon: "caster:2101" gives host "caster" and port "2101"; with no colon
    // the whole field is the host and the port stays empty.
    const int iColon = sHostPort.lastIndexOf(QLatin1Char(':'));
    n.sHost = iColon < 0 ? sHostPort : sHostPort.left(iColon);
    n.sPort = iColon < 0 ? QString() : sHostPort.mid(iColon + 1);
    n.sMountPoint = f.value(5);
    if (f.size() > 7)
    {
        n.sUser = f[6];
        n.sPassword = f[7];
    }
    // A running link needs its caster and mount point; a disabled one nothing more.
    const bool bLink = n.sMode == QLatin1String("client") || n.sMode == QLatin1String("server");
    // A mode other than client or server reads with just three fields, whatever follows.
    const bool bRead =
        f.size() >= 3 && (!bLink || (!n.sHost.isEmpty() && !n.sPort.isEmpty() && !n.sMountPoint.isEmpty()));
    Set(pNtrip, n, bRead);
}

void ReadFix(const QStringList& f, READ_T<FIX_POSITION_T>* pFix)
{
    FIX_POSITION_T fix;
    fix.sType = f.value(1).toUpper();
    bool bRead = !fix.sType.isEmpty();
    // Only a POSITION fix has its numbers checked: latitude within ±90, longitude within ±180,
    // height any plain decimal. Any other non-empty type reads as it stands.
    if (fix.sType == QLatin1String("POSITION"))
    {
        fix.sLatitude = f.value(2);
        fix.sLongitude = f.value(3);
        fix.sHeight = f.value(4);
        bRead = f.size() >= 5 && IsDecimal(f[2]) && NumberIn(f[2], -90.0, 90.0) && IsDecimal(f[3]) &&
                NumberIn(f[3], -180.0, 180.0) && IsDecimal(f[4]);
    }
    // The line's words are kept as written even when they do not read, for a view that shows them.
    pFix->Value = fix;
    pFix->eState = bRead ? READ_OK : READ_UNREADABLE;
}

void ReadAlignMode(const QString& sLine, const QStringList& f, READ_T<ALIGN_MODE_T>* pMode)
{
    ALIGN_MODE_T m;
    bool bRead = true;
    // "AZI" anywhere in the line, case ignored, picks the heading form, which needs exactly three
    // fields and a decimal heading; otherwise the one or two words after the verb are the mode,
    // uppercased.
    if (sLine.contains(QLatin1String("AZI"), Qt::CaseInsensitive))
    {
        m.sMode = QStringLiteral("AZI");
        m.sHeading = f.value(2);
        bRead = f.size() == 3 && IsDecimal(m.sHeading);
    }
    else if (f.size() == 2 || f.size() == 3)
        m.sMode = f.mid(1).join(QLatin1Char(' ')).toUpper();
    else
        bRead = false;
    Set(pMode, m, bRead);
}
} // namespace

// Trims, converts, and accepts only a finite value within the closed range; *pValue is written
// only on success and may be null.
bool NumberIn(const QString& sField, double dMin, double dMax, double* pValue)
{
    bool bOk = false;
    const double d = sField.trimmed().toDouble(&bOk);
    if (!bOk || !std::isfinite(d) || d < dMin || d > dMax)
        return false;
    if (pValue != nullptr)
        *pValue = d;
    return true;
}

// Two failure texts give the default record. Otherwise the first three dotted quads go to Ip, Mask
// and Gateway in that order, and the first word after the third is the host name. Any octet above
// 255 throws the whole line away; the record is marked known even when no quad was found.
NET_CONFIG_T ReadNetConfigLine(const QString& sLine)
{
    NET_CONFIG_T net;
    if (sLine.contains(QLatin1String("is not Complete")) || sLine.contains(QLatin1String("Invalid Address")))
        return net;
    // The dotted addresses in order, and the word after the third as the host name.
    static const QRegularExpression kDotted(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    QStringList* Lists[] = {&net.Ip, &net.Mask, &net.Gateway};
    int nFound = 0;
    const QStringList w = Words(sLine);
    // The mode is the word after NETCONFIG, kept only when it is DHCP or STATIC; this verb search
    // is case-sensitive.
    const int iVerb = w.indexOf(QStringLiteral("NETCONFIG"));
    const QString sMode = w.value(iVerb + 1).toUpper();
    if (iVerb >= 0 && (sMode == QLatin1String("DHCP") || sMode == QLatin1String("STATIC")))
        net.sMode = sMode;
    for (const QString& f : w)
    {
        // The pattern allows up to three digits per octet, so "300" passes it and is caught by the
        // octet check below.
        if (nFound < 3 && kDotted.match(f).hasMatch())
        {
            const QStringList Octets = f.split(QLatin1Char('.'));
            for (const QString& o : Octets)
                if (o.toInt() > 255)
                    return NET_CONFIG_T();
            *Lists[nFound++] = Octets;
        }
        else if (nFound == 3 && net.sHostName.isEmpty())
            net.sHostName = f;
    }
    net.bKnown = true;
    return net;
}

// The record is built in c and copied to *pConfig whatever the outcome; the return only tells
// whether no value ended up unreadable, and missing values do not make it false.
bool ReadUserConfig(const QStringList& Lines, USER_CONFIG_T* pConfig)
{
    USER_CONFIG_T c;
    c.eReply = READ_OK;
    c.Lines = Lines;
    // Every value the reply has no line for is missing; the lines below set the others.
    auto missing = [](auto& v) { v.eState = READ_MISSING; };
    missing(c.Network), missing(c.FixPosition), missing(c.BaseId), missing(c.PosAve), missing(c.Pps);
    missing(c.Ntrip), missing(c.InsEnabled), missing(c.InsProfile), missing(c.AlignMode), missing(c.AlignSpeed);
    missing(c.InsRotation), missing(c.LeverArm), missing(c.Baseline), missing(c.VehicleLeverArm);
    for (int i = 0; i < CONFIG_SYSTEM_COUNT; ++i)
        missing(c.Lockout[i]), missing(c.Cutoff[i]), missing(c.RtkCutoff[i]);

    for (const QString& sRaw : Lines)
    {
        // Lines are trimmed before splitting; a line matching no verb below stays only in c.Lines.
        const QString s = sRaw.trimmed();
        const QStringList f = Words(s);
        const QString sVerb = f.value(0).toUpper();
        // The second word, uppercased, picks the target for NTRIPCONFIG (only NCOM1 lines count),
        // INSCOMMAND (ENABLE reads true, DISABLE false, any other word unreadable),
        // SETINSROTATION, SETINSTRANSLATION and SET DYNALIGN.
        const QString sWhat = f.value(1).toUpper();
        // A verb starting with PPS, not only equal to it, takes the next seven fields in order;
        // with fewer than seven all of them are reset and the value is unreadable.
        if (sVerb.startsWith(QLatin1String("PPS")))
        {
            PPS_CONFIG_T pps;
            QString* Fields[] = {&pps.sTimeRef, &pps.sSwitch,   &pps.sPolarity, &pps.sWidth,
                                 &pps.sPeriod,  &pps.sRfDelay, &pps.sUserDelay};
            for (int i = 0; i < 7; ++i)
                *Fields[i] = f.value(1 + i);
            Set(&c.Pps, pps, f.size() >= 8);
        }
        else if (s.contains(QLatin1String("NETCONFIG"), Qt::CaseInsensitive))
        {
            // Matched anywhere in the line, case ignored, and tried before the verb checks that
            // follow.
            const NET_CONFIG_T net = ReadNetConfigLine(s);
            Set(&c.Network, net, net.bKnown);
        }
        else if (sVerb == QLatin1String("LOCKOUT"))
            ReadLockout(f, c.Lockout);
        else if (sVerb == QLatin1String("ECUTOFF"))
            ReadCutoffs(f, c.Cutoff);
        else if (sVerb == QLatin1String("RTKECUTOFF"))
            ReadCutoffs(f, c.RtkCutoff);
        else if (sVerb == QLatin1String("FIX"))
            ReadFix(f, &c.FixPosition);
        else if (sVerb == QLatin1String("BASEID"))
            Set(&c.BaseId, f.value(1), f.size() >= 2);
        else if (sVerb == QLatin1String("POSAVE"))
            Set(&c.PosAve, f.value(1), f.size() >= 2);
        else if (sVerb == QLatin1String("NTRIPCONFIG") && sWhat == QLatin1String("NCOM1"))
            ReadNtrip(f, &c.Ntrip); // the last such line holds
        else if (sVerb == QLatin1String("INSCOMMAND"))
            Set(&c.InsEnabled, IsWord(sWhat, "ENABLE"), IsWord(sWhat, "ENABLE") || IsWord(sWhat, "DISABLE"));
        else if (sVerb == QLatin1String("SETINSROTATION"))
        {
            INS_ROTATION_T r;
            r.bAuto = sWhat == QLatin1String("AUTO");
            // AUTO needs nothing more; RBV needs six decimal fields; any other word is unreadable.
            const bool bRead = r.bAuto || (sWhat == QLatin1String("RBV") && ReadAxes(f, &r.Angles));
            Set(&c.InsRotation, r, bRead);
        }
        else if (sVerb == QLatin1String("SETINSTRANSLATION"))
        {
            // ANT1 is the lever arm, DUALANT or ANT2 the baseline, RBV the vehicle lever arm; any
            // other word leaves all three as they were.
            READ_T<INS_AXES_T>* pAxes = sWhat == QLatin1String("ANT1") ? &c.LeverArm
                                        : sWhat == QLatin1String("DUALANT") || sWhat == QLatin1String("ANT2")
                                            ? &c.Baseline
                                        : sWhat == QLatin1String("RBV") ? &c.VehicleLeverArm
                                                                        : nullptr;
            INS_AXES_T axes;
            if (pAxes != nullptr)
            {
                const bool bRead = ReadAxes(f, &axes);
                Set(pAxes, axes, bRead);
            }
        }
        else if (sVerb == QLatin1String("ALIGNMODE"))
            ReadAlignMode(s, f, &c.AlignMode);
        else if (sVerb == QLatin1String("DYNALIGN") || (sVerb == QLatin1String("SET") && sWhat == QLatin1String("DYNALIGN")))
        {
            // The speed is field 1 after DYNALIGN, or field 2 after SET DYNALIGN, and must be a
            // plain decimal from 0 to 1000.
            const QString sSpeed = f.value(sVerb == QLatin1String("SET") ? 2 : 1);
            Set(&c.AlignSpeed, sSpeed, IsDecimal(sSpeed) && NumberIn(sSpeed, 0.0, 1000.0));
        }
        else if (sVerb == QLatin1String("SETINSPROFILE"))
            Set(&c.InsProfile, f.mid(1).join(QLatin1Char(' ')).toUpper(), f.size() == 2 || f.size() == 3);
    }
    *pConfig = c;
    // Checks every value after the loop; one unreadable value makes the result false.
    bool bOk = true;
    auto readable = [&bOk](const auto& v) { bOk = bOk && v.eState != READ_UNREADABLE; };
    readable(c.Network), readable(c.FixPosition), readable(c.BaseId), readable(c.PosAve), readable(c.Pps);
    readable(c.Ntrip), readable(c.InsEnabled), readable(c.InsProfile), readable(c.AlignMode);
    readable(c.AlignSpeed), readable(c.InsRotation), readable(c.LeverArm), readable(c.Baseline);
    readable(c.VehicleLeverArm);
    for (int i = 0; i < CONFIG_SYSTEM_COUNT; ++i)
        readable(c.Lockout[i]), readable(c.Cutoff[i]), readable(c.RtkCutoff[i]);
    return bOk;
}

// Field 0 is the entry count, then six fields per entry, of which port, name, trigger and period
// are read. When fields run out before the count does, the entries read so far are kept and the
// list still succeeds. An unreadable or negative count, or a period outside 0 to LOG_PERIOD_MAX,
// empties the list and marks it READ_FAILED.
bool ReadLogList(const QString& sBody, const QString& sPort, LOG_LIST_T* pList)
{
    LOG_LIST_T list;
    list.sPort = sPort;
    const QStringList f = sBody.split(QLatin1Char(','));
    // Entries beyond the announced count, or beyond the fields present, are not read.
    bool bOk = false;
    const qlonglong nCount = f.value(0).trimmed().toLongLong(&bOk);
    // The bound 4 + 6k < size makes sure entry k's period field exists before any of its fields
    // are indexed. Example: "1,A,B,C,2.5,x,y" has seven fields, so k = 0 reads fields 1 to 4 with
    // a period of 2.5.
    for (qlonglong k = 0; bOk && k < nCount && 4 + 6 * k < f.size(); ++k)
    {
        const int i = static_cast<int>(6 * k);
        LOG_ENTRY_T e;
        e.sPort = f[i + 1].trimmed();
        e.sName = f[i + 2].trimmed();
        e.sTrigger = f[i + 3].trimmed();
        bOk = NumberIn(f[i + 4], 0.0, LOG_PERIOD_MAX, &e.dPeriod);
        list.Entries.append(e);
    }
    if (!bOk || nCount < 0)
    {
        *pList = LOG_LIST_T();
        pList->eReply = READ_FAILED;
        return false;
    }
    list.eReply = READ_OK;
    *pList = list;
    return true;
}

// First entry whose port and name both match exactly, case included; the pointer points into
// Entries.
const LOG_ENTRY_T* LOG_LIST_T::Find(const QString& sOnPort, const QString& sName) const
{
    for (const LOG_ENTRY_T& e : Entries)
        if (e.sPort == sOnPort && e.sName == sName)
            return &e;
    return nullptr;
}

QStringList LogListLines(const LOG_LIST_T& List)
{
    QStringList Lines;
    for (const LOG_ENTRY_T& e : List.Entries)
    {
        // An ONCHANGED entry is written without a period; every other trigger gets its period
        // through PlainNumber.
        QString sLine = e.sPort + QLatin1Char(' ') + e.sName + QLatin1Char(' ') + e.sTrigger;
        if (e.sTrigger != QLatin1String("ONCHANGED"))
            sLine += QLatin1Char(' ') + PlainNumber(e.dPeriod, 9);
        Lines << sLine;
    }
    return Lines;
}

// The port named by the prompt wins; the list's own port is used only when the prompt gave none.
QString ConnectionPort(const QString& sPromptPort, const LOG_LIST_T& List)
{
    return sPromptPort.isEmpty() ? List.sPort : sPromptPort;
}
