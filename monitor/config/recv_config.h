// The receiver configuration dialog: network, reference station, PPS,
// satellite enable with elevation cut-offs, and the receiver's own NTRIP link.
// It opens on the current port (OnShowDialog, with the main window's request
// for that port's user configuration), is filled when that port's reply has
// been parsed, and each page turns its controls into receiver command lines.
//
// One receiver at a time: the port the dialog was opened on is kept, its
// reply alone fills the dialog, its position alone is shown, and every command
// goes to it with that port ID, whatever tab is current when the user presses
// a button. Each opening starts from a blank form that waits for the reply,
// so nothing shown earlier, for this receiver or another, is sent.
//
// OK sends only what was read from the receiver or typed by the user: a value
// neither (no reply yet, a reply that could not be read, a reply without its
// line) is not sent, and the dialog says why. So an untouched page sends back
// what the receiver has: its fixed position as it wrote it, each system's own
// cut-offs, its NTRIP link and PPS settings. A field that would make a
// malformed command is refused with a message that names it. Refusals go
// through the monitor's prompt; the refresh, which runs on the road that
// parses port data, only ever shows a box that does not wait.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "monitor/config/recv_config_form.h"

class CPortTab;
class CReceiverValues;
struct USER_CONFIG_T;
template <class T> struct READ_T;
struct NET_CONFIG_T;
struct FIX_POSITION_T;
struct PPS_CONFIG_T;
struct NTRIP_LINK_T;

class QZvRecvConfig : public QDialog
{
    Q_OBJECT

public:
    explicit QZvRecvConfig(QWidget* pParent = nullptr);
    ~QZvRecvConfig() override;

    const CPortTab* m_pPortTab = nullptr; // set by the main window

    // The port whose receiver the dialog configures; 0 before it was opened on one.
    uint PortID() const { return m_PortID; }

signals:
    // Every command the dialog sends, as one text of CR LF lines.
    void SignalSendRecvConfig(QString Msg);

public slots:
    // The validators of the address, cut-off, period and NTRIP fields.
    void OnLimit();
    // Enables the address fields for "STATIC", disables them for "DHCP".
    QString OnNetMode();
    // "netconfig dhcp" or "netconfig static IP MASK GATEWAY HOST", then "saveconfig".
    QString OnChangeNet();
    // Whole degrees, whole minutes and unrounded seconds of |value|.
    QList<double> OnFormatDeg(double value);
    // Shows a position (degrees, metres) in the current-position labels; returns 0.
    double OnPosCurPos(double RefLatitude, double RefLongitude, double RefHeight);
    // Copies the current position into the reference-station fields.
    void OnRefCurPos();
    void OnRecvConfigClose();
    // Degrees, minutes and seconds to decimal degrees with 12 decimals.
    QString OnRefGetLat(QString RefGetDeg, QString RefGetMinute, QString RefGetSec);
    // "fix position LAT LON HEIGHT", then "saveconfig".
    QString OnRefFix();
    void OnGPSEnableAll();
    void OnGPSDisableAll();
    void SetGPSCheckBoxEnable(uint Mask);
    QString OnGPSGEOK();
    void OnGLOEnableAll();
    void OnGLODisableAll();
    void SetGLOCheckBoxEnable(uint Mask);
    QString OnGLOGEOK();
    void OnGalEnableAll();
    void OnGalDisableAll();
    void SetGalCheckBoxEnable(uint Mask);
    QString OnGalGEOK();
    void OnBDSEnableAll();
    void OnBDSDisableAll();
    void SetBDSCheckBoxEnable(uint Mask);
    QString OnBDSGEOK();
    // The ECUTOFF and RTKECUTOFF lines of a system.
    QString OnElevMask(QString System);
    // "PPSCONFIG ...", then "saveconfig".
    QString OnPPSOK();
    // Fills the pages from the user configuration reply of the dialog's port.
    void OnUpdateDiag(void* pPortTab);
    // Shows the stored cut-offs of the satellite page just chosen.
    void OnCurrentTabChanged(int Index);
    // The 800 ms position update, with the current port's position record.
    void OnUpdateRefCurPos(void* pData);
    // Shows the user name row for a client, hides it for a server.
    void OnNtripSever();
    // "NTRIPCONFIG ncom1 ..." or "ntripconfig ncom1  disable".
    void OnNtripOK();
    void OnLanguageUpdate();
    // Opens the dialog on the current port.
    void OnShowDialog();

signals:
    // The same command text, for the port the dialog was opened on; wired to
    // the port manager.
    void SignalSendRecvConfigToPort(uint UniquePortID, QByteArray WriteData);

private:
    // The values a page sends, each read from the receiver or typed by the user.
    enum VALUE_E : int
    {
        V_NET_MODE,
        V_NET_ADDRESS, // addresses and host name
        V_FIX_LATITUDE,
        V_FIX_LONGITUDE,
        V_FIX_HEIGHT,
        V_PPS_FIRST, // time reference, switch, polarity, width, period, RF delay, user delay
        V_LOCKOUT_FIRST = V_PPS_FIRST + 7,
        V_CUTOFF_FIRST = V_LOCKOUT_FIRST + Ui_RecvConfig::SAT_PAGE_COUNT,
        V_RTK_CUTOFF_FIRST = V_CUTOFF_FIRST + Ui_RecvConfig::SAT_PAGE_COUNT,
        V_NTRIP_ENABLE = V_RTK_CUTOFF_FIRST + Ui_RecvConfig::SAT_PAGE_COUNT,
        V_NTRIP_ROLE,
        V_NTRIP_VERSION,
        V_NTRIP_LINK, // caster, port, mount point, user name and password
        V_COUNT
    };

    // Puts every page back blank, waiting for the receiver's reply.
    void ResetPages();
    void FitSize();
    void SetWindowTitleForPort();
    void FillNtrip(const READ_T<NTRIP_LINK_T>& Ntrip);
    // The mode and addresses the receiver reports: the NETCONFIG line of its
    // user configuration, else its reply to "netconfig" when the port opened.
    void FillNetwork(const READ_T<NET_CONFIG_T>& Network, const QString& sNetConfigReply);
    void FillReference(const READ_T<FIX_POSITION_T>& Fix);
    void FillPps(const READ_T<PPS_CONFIG_T>& Pps);
    void FillSatellites(const USER_CONFIG_T& Config);
    // What the cut-off fields show (the reply's, or what the user typed) is
    // kept as the values of the satellite page in sight.
    void KeepCutoffFields();
    void SetCheckBoxes(int iPage, uint Mask);
    // Boxes whose state is not known show as such until read or clicked.
    void SetBoxesUnknown(int iPage);
    // Sets a page's boxes as a whole on the user's behalf.
    void SetPage(int iPage, uint Mask);
    QString OnSatGEOK(int iPage);
    // The NTRIP page's command, or an empty text after a refusal.
    QString NtripCommand();
    void ClearPositionLabels();
    // Shows a refusal; returns the empty text of a command not sent.
    QString Refuse(const QString& sText);
    // A page none of whose lines can go: says why; returns the empty text.
    QString RefuseNotRead(const QStringList& NotSent);
    // Sends a whole command text to the dialog's receiver and closes the
    // dialog; false (and a refusal) when that receiver's port is gone. The
    // lines in NotSent are then said.
    bool SendToReceiver(const QString& sCommand, const QStringList& NotSent = QStringList());
    // The line of NotSentLine for a value of this dialog.
    QString NotSent(int iValue, const QString& sWhat, const QString& sLine) const;

    QList<uint> m_LockoutMaskList;
    QStringList m_ElevMaskList;
    QStringList m_RtkElevMaskList;
    Ui_RecvConfig m_Ui;
    CReceiverValues* m_pValues = nullptr;
    // The fixed position as the receiver wrote it: sent back unchanged while
    // the user has not edited it (the page shows it in degrees, minutes and
    // seconds, rounded).
    QString m_sReadLatitude, m_sReadLongitude;
    // Per satellite page: the boxes whose state is known (read, or clicked by the user).
    uint m_SatKnown[Ui_RecvConfig::SAT_PAGE_COUNT] = {};
    // The satellite page the cut-off fields show.
    int m_iCutoffPage = 0;
    uint m_PortID = 0;
    bool m_bPpsBoxOpen = false;
};
