// What a receiver reports of its configuration: its user configuration
// (the reply to "USERCONFIG"), its INS configuration log (INSCONFIGA) and its
// list of logs (LOGLISTA), each read once, here, into values the windows fill
// their pages from. Every value says whether and how far it was read, so that
// a window sends back only what was read from the receiver or typed by the
// user, and never a form's default in place of a value it could not read.
//
// Texts are kept as the receiver wrote them (numbers too), so that a value
// sent back unchanged reads to the receiver exactly as it reported it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "monitor/parsing/ins_config.h"

// How far one value was read.
enum READ_STATE_E : uint8_t
{
    READ_NO_REPLY = 0, // no reply has been read yet
    READ_FAILED,       // the reply could not be read
    READ_MISSING,      // the reply was read and holds no line for the value
    READ_UNREADABLE,   // its line is there, but the value could not be read from it
    READ_OK,
};

template <class T> struct READ_T
{
    T Value{};
    READ_STATE_E eState = READ_NO_REPLY;
    bool IsRead() const { return eState == READ_OK; }
};

// A whole field (blanks around it aside) read as a number within dMin ..
// dMax, into *pValue when one is given; false for anything else.
bool NumberIn(const QString& sField, double dMin, double dMax, double* pValue = nullptr);

// A receiver's network settings as its NETCONFIG line gives them, in its user
// configuration or as the reply to "netconfig": "NETCONFIG <mode> <address>
// <mask> <gateway> [<host name>]".
struct NET_CONFIG_T
{
    bool bKnown = false; // false for a line that says the settings are incomplete or invalid
    QString sMode;       // "DHCP" or "STATIC"; empty when the line names neither
    QString sHostName;
    QStringList Ip, Mask, Gateway; // octets; an address with an octet above 255 makes the line unknown
};
NET_CONFIG_T ReadNetConfigLine(const QString& sLine);

// "FIX <type> [<latitude> <longitude> <height>]": the type in upper case
// ("POSITION", "NONE", ...); the position only with the type POSITION, its
// words kept as written also when they do not read as one.
struct FIX_POSITION_T
{
    QString sType;
    QString sLatitude, sLongitude, sHeight; // degrees, degrees, metres
};

// "PPSCONFIG <time reference> <switch> <polarity> <width> <period> <RF delay> <user delay>".
struct PPS_CONFIG_T
{
    QString sTimeRef, sSwitch, sPolarity, sWidth, sPeriod, sRfDelay, sUserDelay;
};

// "NTRIPCONFIG NCOM1 <mode> <version> <host>:<port> <mount point> [<user> <password>]".
struct NTRIP_LINK_T
{
    QString sMode; // lower case: "client", "server", "disabled" or the receiver's own word
    QString sVersion, sHost, sPort, sMountPoint, sUser, sPassword;
};

// X, Y and Z, then their standard deviations, as the receiver wrote them.
struct INS_AXES_T
{
    QString Values[6];
};

// "SETINSROTATION AUTO ..." or "SETINSROTATION RBV <x> <y> <z> <sx> <sy> <sz>".
struct INS_ROTATION_T
{
    bool bAuto = false;
    INS_AXES_T Angles; // a manual rotation's
};

// "ALIGNMODE <mode>": the receiver's word ("STATIC", "DUALANT", "AZI", or two
// words joined by a blank), with the heading of "ALIGNMODE AZI <heading>".
struct ALIGN_MODE_T
{
    QString sMode;
    QString sHeading;
};

enum : int
{
    // Satellite systems of the lock-out and cut-off values, in the order of
    // SatelliteSystemName: GPS, GLONASS, Galileo, BeiDou, SBAS, QZSS.
    CONFIG_SYSTEM_COUNT = 6,
};

// The user configuration: every line as received, and the values read from them.
struct USER_CONFIG_T
{
    READ_STATE_E eReply = READ_NO_REPLY; // READ_OK once a reply was read
    QStringList Lines;
    READ_T<NET_CONFIG_T> Network;
    READ_T<FIX_POSITION_T> FixPosition;
    READ_T<QString> BaseId;
    READ_T<QString> PosAve;
    READ_T<PPS_CONFIG_T> Pps;
    READ_T<uint32_t> Lockout[CONFIG_SYSTEM_COUNT]; // bit k-1: satellite k locked out
    READ_T<QString> Cutoff[CONFIG_SYSTEM_COUNT];   // ECUTOFF, degrees
    READ_T<QString> RtkCutoff[CONFIG_SYSTEM_COUNT];
    READ_T<NTRIP_LINK_T> Ntrip; // the NCOM1 link
    READ_T<bool> InsEnabled;
    READ_T<QString> InsProfile;
    READ_T<ALIGN_MODE_T> AlignMode;
    READ_T<QString> AlignSpeed; // DYNALIGN, m/s
    READ_T<INS_ROTATION_T> InsRotation;
    READ_T<INS_AXES_T> LeverArm;        // SETINSTRANSLATION ANT1
    READ_T<INS_AXES_T> Baseline;        // SETINSTRANSLATION DUALANT (or ANT2)
    READ_T<INS_AXES_T> VehicleLeverArm; // SETINSTRANSLATION RBV
};

// One entry of the log list.
struct LOG_ENTRY_T
{
    QString sPort;    // the receiver's port, such as "COM1"
    QString sName;    // as listed: "GPGGA", "BESTPOSA", "RTCM1006"
    QString sTrigger; // "ONTIME", "ONCHANGED", "ONMARK", ...
    double dPeriod = 0.0;
};

struct LOG_LIST_T
{
    READ_STATE_E eReply = READ_NO_REPLY;
    QString sPort; // the receiver port the list came out of (its header's port)
    QList<LOG_ENTRY_T> Entries;
    // The entry of a log on a port, or null.
    const LOG_ENTRY_T* Find(const QString& sOnPort, const QString& sName) const;
};

struct RECEIVER_CONFIG_T
{
    USER_CONFIG_T User;
    READ_T<INS_CONFIG_T> Ins;
    LOG_LIST_T LogList;
};

// Reads the lines of a user configuration reply into *pConfig, replacing what
// it held. False when a value's line was there but could not be read.
bool ReadUserConfig(const QStringList& Lines, USER_CONFIG_T* pConfig);
// Reads a LOGLISTA body (after ";", without the CRC) that came out of the
// receiver port sPort; false, with the list emptied, when it does not read.
bool ReadLogList(const QString& sBody, const QString& sPort, LOG_LIST_T* pList);
// The largest log period the list takes, in seconds (about three years).
inline constexpr double LOG_PERIOD_MAX = 1.0e8;

// The log list as the configuration check compares it with its command
// files: "<port> <name> <trigger>", and " <period>" (up to 6 significant
// digits) unless the trigger is ONCHANGED.
QStringList LogListLines(const LOG_LIST_T& List);

// The receiver port this connection talks through: the one its prompt named
// when the port opened, else the one its log list came out of; empty when
// neither is known.
QString ConnectionPort(const QString& sPromptPort, const LOG_LIST_T& List);
