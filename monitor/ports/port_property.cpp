/*
 * Turns a receiver's replies to the "version" and "netconfig" commands into a PORT_PROPERTY_T,
 * which is kept under m_Mutex so another thread can read it with Get. ParseGathered adds each read
 * to a PROPERTY_REPLY_T, parses the whole collected text again and reports whether nothing, only
 * the VERSION reply, or both replies have come. ParseText does the actual reading: the line before
 * "<VERSION OK" is the version line, an optional "[port]" prompt follows it, and the line before
 * "<NETCONFIG OK" gives the address.
 */
#include "monitor/ports/port_property.h"

#include <QStringList>
#include <algorithm>
#include <mutex>

#include "monitor/parsing/version_line.h"

namespace
{
// Hardware revision and board serial from the receiver ID; positions that the
// ID does not reach give empty texts.
QString MakeFirmwareLabel(const QString& sFirmware, const QString& sID)
{
    QString sHardware;
    // IDs that begin with "2017" or "2018" hold a revision letter at index 9: 'A' gives "1.0" and
    // 'D' gives "1.3". Other IDs give characters 6 and 7 joined by a dot, so "12" there becomes
    // "1.2".
    if (sID.startsWith(QLatin1String("2018")) || sID.startsWith(QLatin1String("2017")))
    {
        static const char* const kRevisions[] = {"1.0", "1.1", "1.2", "1.3"};
        if (sID.size() > 9)
        {
            const int index = sID.at(9).unicode() - 'A';
            if (index >= 0 && index < 4)
            {
                sHardware = QLatin1String(kRevisions[index]);
            }
        }
    }
    else if (sID.size() > 7)
    {
        sHardware = QString(sID.at(6)) + QLatin1Char('.') + sID.at(7);
    }

    // The serial is characters 12 to 15 without leading zeros: "0123" gives "123" and "0012" gives
    // "12". With firmware "F" and hardware "1.2" the label is "F-1.2_123".
    QString sSerial = sID.mid(12, 4);
    if (!sSerial.isEmpty() && sSerial.at(0) == QLatin1Char('0'))
    {
        const bool bSecondNonZero =
            sSerial.size() > 1 && sSerial.at(1) >= QLatin1Char('1') && sSerial.at(1) <= QLatin1Char('9');
        sSerial.remove(0, bSecondNonZero ? 1 : 2);
    }
    return QStringLiteral("%1-%2_%3").arg(sFirmware, sHardware, sSerial);
}
} // namespace

QZvPortProperty::QZvPortProperty(QObject* pParent) : QObject(pParent) {}

QByteArray QZvPortProperty::GetQueryCmd() { return QByteArrayLiteral("version\r\nnetconfig\r\n"); }

bool QZvPortProperty::ParseText(const QString& sText, PORT_PROPERTY_T* pProperty)
{
    const QStringList lines = sText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const int versionOk = lines.indexOf(QStringLiteral("<VERSION OK"));
    // Index 0 has no line before it to hold the version, so 0 fails as well as -1.
    if (versionOk <= 0)
    {
        return false;
    }
    PORT_PROPERTY_T prop;
    prop.VersionLine = lines.at(versionOk - 1);
    const QStringList fields = prop.VersionLine.split(QLatin1Char(','));
    // A version line with fewer than 7 comma fields is rejected, and nothing is stored.
    if (fields.size() < 7)
    {
        return false;
    }
    const VERSION_LINE_T version = ReadVersionLine(fields);
    prop.Model = version.Model;
    prop.BoardName = version.BoardName;
    prop.FirmwareVersion = version.FirmwareVersion;
    prop.ProductCode = version.ProductCode;
    prop.ID = version.ID;
    prop.SN = version.SN;
    prop.FValue = version.FValue;
    // Only a prompt such as "[COM1]" names the port; a log line that happens
    // to follow the reply does not.
    if (versionOk + 1 < lines.size())
    {
        const QString& sPrompt = lines.at(versionOk + 1);
        const int close = sPrompt.indexOf(QLatin1Char(']'));
        if (sPrompt.startsWith(QLatin1Char('[')) && close > 0)
        {
            prop.Port = sPrompt.mid(1, close - 1);
        }
    }
    // indexOf finds the first NETCONFIG reply in the text; a text without one leaves IP and
    // bIpFound at their defaults.
    const int netOk = lines.indexOf(QStringLiteral("<NETCONFIG OK"));
    if (netOk > 0)
    {
        ReadNetConfig(lines.at(netOk - 1), &prop);
    }
    if (prop.Port == QLatin1String("COM1"))
    {
        prop.PortShort = QStringLiteral("U1");
    }
    else if (prop.Port == QLatin1String("COM2"))
    {
        prop.PortShort = QStringLiteral("U2");
    }
    else
    {
        prop.PortShort = prop.Port;
    }
    prop.FirmwareLabel = MakeFirmwareLabel(prop.FirmwareVersion, prop.ID);
    *pProperty = prop;
    return true;
}

int QZvPortProperty::ParseGathered(PROPERTY_REPLY_T* pReply, const char* pData, int nLength)
{
    QByteArray& text = pReply->Text;
    text.append(pData, nLength);
    // With the length: the QByteArray form would stop at the first zero byte.
    const QString sText = QString::fromLatin1(text.constData(), text.size());
    // Once a VERSION reply has been seen, a later read that holds neither reply still reports
    // REPLY_VERSION.
    int result = pReply->bVersion ? REPLY_VERSION : REPLY_NONE;
    PORT_PROPERTY_T prop;
    // Read whole again while the VERSION reply is held: the prompt after it
    // and the NETCONFIG reply may have come in later reads.
    if (ParseText(sText, &prop))
    {
        pReply->bVersion = true;
        result =
            NetConfigAnswered(sText, sText.lastIndexOf(QLatin1String("<VERSION OK"))) ? REPLY_WHOLE : REPLY_VERSION;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Property = prop;
    }
    else if (pReply->bVersion && NetConfigAnswered(sText, 0, &prop))
    {
        // The VERSION reply has left the area; only the NETCONFIG one was awaited.
        result = REPLY_WHOLE;
        if (prop.bIpFound)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Property.IP = prop.IP;
            m_Property.bIpFound = true;
        }
    }
    // The text is not trimmed once both replies are in. Otherwise it keeps its last
    // REPLY_AREA_SIZE bytes, cut at a line start so parsing sees whole lines; if that part holds
    // no newline, the cut is at the size limit.
    if (result != REPLY_WHOLE && text.size() > REPLY_AREA_SIZE)
    {
        const int from = text.size() - REPLY_AREA_SIZE;
        const int lineStart = text.indexOf('\n', from);
        text.remove(0, lineStart >= 0 ? lineStart + 1 : from);
    }
    return result;
}

QByteArray QZvPortProperty::ReplyArea(const PROPERTY_REPLY_T& Reply)
{
    // Without a VERSION reply, lastIndexOf gives -1, and the window starts at the beginning of the
    // text.
    const int version = Reply.Text.lastIndexOf("<VERSION");
    return Reply.Text.mid(std::max(0, version - 1024), REPLY_AREA_SIZE);
}

bool QZvPortProperty::NetConfigAnswered(const QString& sText, int From, PORT_PROPERTY_T* pProperty)
{
    // A negative From reads from the start.
    const QStringList lines = sText.mid(std::max(0, From)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // lastIndexOf takes the latest NETCONFIG reply. A match at index 0 has no line before it, so
    // the command counts as answered, but no address is read.
    const int netOk = lines.lastIndexOf(QStringLiteral("<NETCONFIG OK"));
    if (netOk >= 0)
    {
        if (netOk > 0 && pProperty != nullptr)
        {
            ReadNetConfig(lines.at(netOk - 1), pProperty);
        }
        return true;
    }
    // A receiver without a network refuses the command.
    for (const QString& sLine : lines)
    {
        if (sLine.startsWith(QLatin1String("<ERROR")) || sLine.startsWith(QLatin1String("<NETCONFIG ERROR")))
        {
            return true;
        }
    }
    return false;
}

void QZvPortProperty::ReadNetConfig(const QString& sLine, PORT_PROPERTY_T* pProperty)
{
    pProperty->NetConfigLine = sLine;
    const QStringList parts = sLine.split(QLatin1Char(' '));
    if (parts.size() > 2 && parts.at(2).contains(QLatin1Char('.')))
    {
        pProperty->IP = parts.at(2);
        pProperty->bIpFound = true;
    }
}

bool QZvPortProperty::Parse(const QString& sText)
{
    PORT_PROPERTY_T prop;
    // A failed parse keeps the stored property unchanged.
    if (!ParseText(sText, &prop))
    {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Property = prop;
    return true;
}

PORT_PROPERTY_T QZvPortProperty::Get() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Returns a copy made under the lock, so the caller never reads a record that ParseGathered is
    // writing.
    return m_Property;
}

void QZvPortProperty::Clear()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Property = PORT_PROPERTY_T();
}
