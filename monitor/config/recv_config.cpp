/*
 * Shows and edits one receiver's user configuration across pages for network, reference position,
 * PPS, satellite lockout and cut-off angles, and NTRIP, and turns each page's OK into
 * CRLF-terminated command text for the port the dialog was opened on. A CReceiverValues tracker
 * records, for each value, the state in which the reply delivered it and whether the user has
 * taken it over. The Fill methods write only values the user has not taken over. The command
 * builders either refuse a value the tracker cannot send or leave it out and name it in a warning.
 * ResetPages must run before a reply arrives, which is why OnShowDialog calls it first;
 * OnUpdateDiag then accepts only replies for m_PortID. The two cut-off edits are shared by all
 * satellite pages, and each page's texts are kept in m_ElevMaskList and m_RtkElevMaskList and
 * swapped in on a tab change.
 */
#include "monitor/config/recv_config.h"

#include <QCoreApplication>
#include <QHash>
#include <QIntValidator>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <cmath>

#include "codec/signals.h"
#include "monitor/config/deg_format.h"
#include "monitor/parsing/receiver_config.h"
#include "monitor/shell/monitor_prompt.h"
#include "monitor/shell/receiver_values.h"
#include "monitor/shell/view_payload.h"

namespace
{
// Used only to turn the position record's radians into degrees: 0.5 rad / kPi * 180 gives about
// 28.648°.
constexpr double kPi = 3.141592653589793;
// Host name put into "netconfig static" when the host name edit is empty.
const QString kDefaultHostName = QStringLiteral("Cindrel");

// The receiver's words of the PPS controls, by item.
const char* const kPpsTimeref[] = {"GPS", "BDS"};
// Each table lists its words in the order of the box's fixed items, so item i stands for word i;
// ChosenWord falls back to these by index.
const char* const kPpsSwitch[] = {"Enable", "Disable"};
const char* const kPpsPolarity[] = {"POSITIVE", "NEGATIVE"};

// A box of nWords receiver words without the item a receiver's own word added.
void DropOwnWord(QComboBox* pBox, int nWords)
{
    // Removes index nWords until only the fixed items are left: with two words and an own item,
    // count 3 goes to 2.
    while (pBox->count() > nWords)
        pBox->removeItem(nWords);
}

// Selects the item of the receiver's word (case ignored); a word the box
// lacks becomes an item of its own, shown and sent as the receiver wrote it,
// never replaced by the first item.
void ShowWord(QComboBox* pBox, const char* const* pWords, int nWords, const QString& sWord)
{
    // Dropping the last reply's own word first means a box never holds more than one such item.
    DropOwnWord(pBox, nWords);
    for (int i = 0; i < nWords; ++i)
        if (sWord.compare(QLatin1String(pWords[i]), Qt::CaseInsensitive) == 0)
        {
            // A fixed word matched, whatever its case; "gps" selects item 0.
            pBox->setCurrentIndex(i);
            return;
        }
    // An empty word adds no item, and the box keeps its current index, which is -1 after
    // ResetPages.
    if (sWord.isEmpty())
        return;
    // Carries the word as item data, which is how ChosenWord tells it apart; it lands at index
    // nWords when the box holds just its fixed items.
    pBox->addItem(sWord, sWord);
    pBox->setCurrentIndex(nWords);
}

// The word a box's choice puts into the command.
QString ChosenWord(const QComboBox* pBox, const char* const* pWords)
{
    // Only an item carrying data (the own-word item ShowWord adds) is sent by its data.
    const QVariant own = pBox->currentData();
    // The index is clamped to 0..1, so index -1 (nothing chosen) yields the first word, e.g.
    // "GPS"; the clamp fits the two-word tables used here.
    return own.isValid() ? own.toString() : QLatin1String(pWords[qBound(0, pBox->currentIndex(), 1)]);
}

// A plain decimal number as a receiver reads one: digits with an optional
// fraction, a minus sign where allowed; no blank, no exponent.
bool IsDecimal(const QString& sText, bool bSigned, double* pValue = nullptr)
{
    // Accepts "12", "12." and ".5"; refuses "1e3", " 12", "+1", "-" and "".
    static const QRegularExpression kUnsigned(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    // Same as kUnsigned with one leading minus allowed, so "-0.5" passes and "--1" does not.
    static const QRegularExpression kSigned(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!(bSigned ? kSigned : kUnsigned).match(sText).hasMatch())
        return false;
    // The value is parsed only after the pattern has matched, so "12." gives 12.
    if (pValue != nullptr)
        *pValue = sText.toDouble();
    return true;
}

// Whether a text would split one field of a command: a blank, a line end or
// another control character.
bool HasSeparator(const QString& sText)
{
    // isSpace covers blank, tab, CR and LF; the category test catches the other control
    // characters, any of which would break a command line.
    for (const QChar c : sText)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return true;
    return false;
}

} // namespace

// Builds the form, installs validators, starts from blank pages and ties each widget's edit to its
// tracker value, then connects the page buttons.
QZvRecvConfig::QZvRecvConfig(QWidget* pParent) : QDialog(pParent)
{
    // Every later step reaches the widgets through m_Ui, so the form must exist first.
    m_Ui.setupUi(this);
    // One slot per value id up to V_COUNT; the dialog parents the tracker.
    m_pValues = new CReceiverValues(V_COUNT, this);
    OnLimit();
    // Sets the octet edits' enabled state to match the mode box as the form starts.
    OnNetMode();
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    FitSize();
    // Also sizes the two cut-off lists to one entry per satellite page; KeepCutoffFields indexes
    // them and needs that size.
    ResetPages();

    const Ui_RecvConfig& ui = m_Ui;
    // What the user edits is the user's, whatever the receiver reported.
    CReceiverValues& v = *m_pValues;
    // The mode box alone is V_NET_MODE, so FillNetwork can set the mode without touching an
    // address the user typed, and the other way round.
    v.Watch(V_NET_MODE, {ui.pNetMode});
    // All twelve octet edits plus the host name are one value, so FillNetwork fills or keeps the
    // whole block together.
    v.Watch(V_NET_ADDRESS, {ui.pNetIdAddress1, ui.pNetIdAddress2, ui.pNetIdAddress3, ui.pNetIdAddress4, ui.pNetMask1,
                            ui.pNetMask2, ui.pNetMask3, ui.pNetMask4, ui.pNetGatway1, ui.pNetGatway2, ui.pNetGatway3,
                            ui.pNetGatway4, ui.pNetHostname});
    v.Watch(V_FIX_LATITUDE, {ui.pRefLatDeg, ui.pRefLatMinute, ui.pRefLatSecond, ui.pRefLatNorth, ui.pRefLatSouth});
    v.Watch(V_FIX_LONGITUDE, {ui.pRefLonDeg, ui.pRefLonMinute, ui.pRefLonSecond, ui.pRefLonEast, ui.pRefLonWest});
    v.Watch(V_FIX_HEIGHT, {ui.pRefHeight});
    QWidget* const pps[] = {ui.pPpsconfigTimeref, ui.pPpsconfigSwitch, ui.pPpsconfigPolarity, ui.pPpsconfigWidth,
                            ui.pPpsconfigPeriod,  ui.pPpsconfigRfDelay, ui.pPpsconfigUserDelay};
    // Values V_PPS_FIRST..V_PPS_FIRST+6 follow the array order: time reference, switch, polarity,
    // width, period, RF delay, user delay; FillPps and OnPPSOK use the same order.
    for (int i = 0; i < 7; ++i)
        v.Watch(V_PPS_FIRST + i, {pps[i]});
    v.Watch(V_NTRIP_ENABLE, {ui.pNtripEnable});
    v.Watch(V_NTRIP_ROLE, {ui.pNtripSever, ui.pNtripClient});
    v.Watch(V_NTRIP_VERSION, {ui.pNtripFormat});
    v.Watch(V_NTRIP_LINK, {ui.pNtripNameText, ui.pPortText, ui.pNtripMountPoint, ui.pUsernameText, ui.pPasswordText});
    // The cut-off fields belong to the satellite page in sight.
    connect(ui.pElevMask, &QLineEdit::textEdited, this, [this] { m_pValues->SetTyped(V_CUTOFF_FIRST + m_iCutoffPage); });
    // Both cut-off edits mark the value of the page in sight when the edit happens
    // (m_iCutoffPage), not a fixed page.
    connect(ui.pRTKElevMask, &QLineEdit::textEdited, this,
            [this] { m_pValues->SetTyped(V_RTK_CUTOFF_FIRST + m_iCutoffPage); });
    // A satellite's box the user clicks is known from then on.
    for (int iPage = 0; iPage < Ui_RecvConfig::SAT_PAGE_COUNT; ++iPage)
        for (int k = 0; k < ui.SatPages[iPage].nSatellites; ++k)
        {
            // Boxes[k] is satellite k+1 of the page; the lambda captures the page and index by
            // value.
            QCheckBox* pBox = ui.SatPages[iPage].Boxes[k];
            connect(pBox, &QCheckBox::clicked, this,
                    [this, iPage, k, pBox]
                    {
                        // A click ends the partial state set by SetBoxesUnknown, so from then on
                        // the box is plainly checked or unchecked.
                        pBox->setTristate(false);
                        // Bit k now known, so OnSatGEOK sends a line for satellite k+1: k = 3 sets
                        // 0x8 and sends satellite 4.
                        m_SatKnown[iPage] |= 1u << k;
                        m_pValues->SetTyped(V_LOCKOUT_FIRST + iPage);
                    });
        }
    // "Current Position" is the user's choice of the whole reference position.
    connect(ui.pRefCurPosButton, &QPushButton::clicked, this,
            [this]
            {
                // Marks all three parts as the user's before OnRefCurPos copies the shown
                // position; the slots run in the order they were connected.
                for (int i : {V_FIX_LATITUDE, V_FIX_LONGITUDE, V_FIX_HEIGHT})
                    m_pValues->SetTyped(i);
            });
    // The octet edits follow each change of the mode box.
    connect(ui.pNetMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &QZvRecvConfig::OnNetMode);
    connect(ui.pChangeNetMode, &QPushButton::clicked, this, &QZvRecvConfig::OnChangeNet);
    connect(ui.pRefCurPosButton, &QPushButton::clicked, this, &QZvRecvConfig::OnRefCurPos);
    connect(ui.pRefOKButton, &QPushButton::clicked, this, &QZvRecvConfig::OnRefFix);
    connect(ui.pRefCancelButton, &QPushButton::clicked, this, &QZvRecvConfig::OnRecvConfigClose);
    connect(ui.pGPSGEOEnableALL, &QPushButton::clicked, this, &QZvRecvConfig::OnGPSEnableAll);
    connect(ui.pGPSGEODisableAll, &QPushButton::clicked, this, &QZvRecvConfig::OnGPSDisableAll);
    connect(ui.pGPSGEOK, &QPushButton::clicked, this, &QZvRecvConfig::OnGPSGEOK);
    connect(ui.pGPSGEOCancel, &QPushButton::clicked, this, &QZvRecvConfig::OnRecvConfigClose);
    connect(ui.pPPSCancel, &QPushButton::clicked, this, &QZvRecvConfig::OnRecvConfigClose);
    connect(ui.pGPSGLOEnableALL, &QPushButton::clicked, this, &QZvRecvConfig::OnGLOEnableAll);
    connect(ui.pGPSGLODisableAll, &QPushButton::clicked, this, &QZvRecvConfig::OnGLODisableAll);
    connect(ui.pGLOGEOK, &QPushButton::clicked, this, &QZvRecvConfig::OnGLOGEOK);
    connect(ui.pGalGEOEnableAll, &QPushButton::clicked, this, &QZvRecvConfig::OnGalEnableAll);
    connect(ui.pGalGEODisableAll, &QPushButton::clicked, this, &QZvRecvConfig::OnGalDisableAll);
    connect(ui.pGalGEOK, &QPushButton::clicked, this, &QZvRecvConfig::OnGalGEOK);
    connect(ui.pBDSGEOEnableAll, &QPushButton::clicked, this, &QZvRecvConfig::OnBDSEnableAll);
    connect(ui.pBDSGEODisableAll, &QPushButton::clicked, this, &QZvRecvConfig::OnBDSDisableAll);
    connect(ui.pBDSGEOK, &QPushButton::clicked, this, &QZvRecvConfig::OnBDSGEOK);
    connect(ui.pPPSOK, &QPushButton::clicked, this, &QZvRecvConfig::OnPPSOK);
    // A tab change swaps the shared cut-off texts; indices past the satellite pages are ignored
    // there.
    connect(ui.LockWindow, &QTabWidget::currentChanged, this, &QZvRecvConfig::OnCurrentTabChanged);
    connect(ui.pNtripClient, &QRadioButton::clicked, this, &QZvRecvConfig::OnNtripSever);
    connect(ui.pNtripSever, &QRadioButton::clicked, this, &QZvRecvConfig::OnNtripSever);
    connect(ui.pNtripOK, &QPushButton::clicked, this, &QZvRecvConfig::OnNtripOK);
    connect(ui.pNtripCancel, &QPushButton::clicked, this, &QZvRecvConfig::OnRecvConfigClose);
    // The other system pages' Cancel closes the dialog as the GPS page's does.
    for (QPushButton* pCancel : {ui.pGLOGEOCancel, ui.pGalGEOCancel, ui.pBDSGEOCancel})
        connect(pCancel, &QPushButton::clicked, this, &QZvRecvConfig::OnRecvConfigClose);
}

QZvRecvConfig::~QZvRecvConfig() = default;

// The fixed size is the larger of the form's 539×497 and the size hint in each dimension, so
// longer translated texts are not cut.
void QZvRecvConfig::FitSize()
{
    // The form's size, or more where the texts of the language in use need it.
    setFixedSize(QSize(539, 497).expandedTo(sizeHint()));
}

// Limits what can be typed; validators let partial input through while the user types, so the
// command builders check the values again.
void QZvRecvConfig::OnLimit()
{
    Ui_RecvConfig& ui = m_Ui;
    // One 0..255 validator is shared by all twelve octet edits and owned by the dialog.
    auto* pOctet = new QIntValidator(0, 255, this);
    for (QLineEdit* pEdit :
         {ui.pNetIdAddress1, ui.pNetIdAddress2, ui.pNetIdAddress3, ui.pNetIdAddress4, ui.pNetMask1, ui.pNetMask2,
          ui.pNetMask3, ui.pNetMask4, ui.pNetGatway1, ui.pNetGatway2, ui.pNetGatway3, ui.pNetGatway4})
        pEdit->setValidator(pOctet);
    // Each call makes a validator owned by the dialog from an anchored pattern.
    auto pattern = [this](const char* pPattern)
    { return new QRegularExpressionValidator(QRegularExpression(QLatin1String(pPattern)), this); };
    // One optional minus, then 0..89 with up to four decimals, or 90: "-5.25" and "90" pass,
    // "90.5" does not.
    ui.pElevMask->setValidator(pattern("^-?(90|[1-8]?\\d(\\.\\d{1,4})?)$"));
    // One or two digits with up to four decimals and no sign; "95" passes here, and OnSatGEOK
    // refuses it because it is above 90.
    ui.pRTKElevMask->setValidator(pattern("^([0-9])?\\d(\\.\\d{1,4})?$"));
    // Period pattern for the editable period box; OnPPSOK checks again only that the text is an
    // unsigned decimal.
    ui.pPpsconfigPeriod->setValidator(pattern("^(1000|[1-9]?[0]?[0]?[0])|([2]?[0]?[0]?[0]?[0])$"));
    // At most 30 characters of NTRIP user name and 80 of mount point.
    ui.pUsernameText->setValidator(pattern("^(.){0,30}$"));
    ui.pNtripMountPoint->setValidator(pattern("^(.){0,80}$"));
}

// ---- Opening, refreshing, language ----

void QZvRecvConfig::OnShowDialog()
{
    // Each opening asks the receiver again: what an earlier reply showed may
    // have changed since, and is not sent.
    m_PortID = m_pPortTab ? m_pPortTab->GetCurPortID() : 0;
    // Clears the previous port's values and typed marks before the dialog is seen.
    ResetPages();
    // The title uses the m_PortID just taken.
    SetWindowTitleForPort();
    // show, raise and activate together also bring an already open dialog to the front.
    show();
    raise();
    activateWindow();
}

// Returns every page to the "nothing known" state: no word, number or box may pass as the
// receiver's.
void QZvRecvConfig::ResetPages()
{
    Ui_RecvConfig& ui = m_Ui;
    // Removes own words left from an earlier reply, so only the two fixed words remain before
    // retranslation.
    for (QComboBox* pWords : {ui.pPpsconfigTimeref, ui.pPpsconfigSwitch, ui.pPpsconfigPolarity})
        DropOwnWord(pWords, 2);
    // The default texts of the edits and the empty position labels, then
    // every value blank: nothing is known of this receiver yet.
    ui.retranslateUi(this);
    // Also reaches the line edit inside an editable combo box, so the PPS period text is cleared
    // as well.
    for (QLineEdit* pEdit : findChildren<QLineEdit*>())
        pEdit->clear();
    // Index -1 shows no item, so no box's first item can look like a reported value.
    for (QComboBox* pCombo : findChildren<QComboBox*>())
        pCombo->setCurrentIndex(-1);
    // Every satellite box becomes partially checked and its known bit is cleared, so no LOCKOUT
    // line goes out before a reply or a click.
    for (int i = 0; i < Ui_RecvConfig::SAT_PAGE_COUNT; ++i)
        SetBoxesUnknown(i);
    ui.pNtripEnable->setChecked(false);
    for (QRadioButton* pChoice : {ui.pNtripSever, ui.pNtripClient})
    {
        // An auto-exclusive radio button cannot be unchecked on its own; exclusivity is switched
        // off just for the clear.
        pChoice->setAutoExclusive(false);
        pChoice->setChecked(false);
        pChoice->setAutoExclusive(true);
    }
    // The user name is shown as it is for the client role.
    ui.pUsernamelabel->show();
    ui.pUsernameText->show();
    // A position the user types is north and east unless he says otherwise.
    ui.pRefLatNorth->setChecked(true);
    ui.pRefLonEast->setChecked(true);
    m_pValues->Reset();
    m_sReadLatitude.clear();
    m_sReadLongitude.clear();
    m_LockoutMaskList.clear();
    // One empty text per satellite page, so the index writes in FillSatellites and
    // KeepCutoffFields stay in range.
    m_ElevMaskList = QStringList(QVector<QString>(Ui_RecvConfig::SAT_PAGE_COUNT).toList());
    m_RtkElevMaskList = m_ElevMaskList;
    // currentIndex is -1 for a tab widget without tabs, which would index the lists at -1; 0 is
    // taken instead.
    m_iCutoffPage = qMax(0, ui.LockWindow->currentIndex());
    // With no mode chosen the text holds neither DHCP nor STATIC, so the octet edits keep their
    // enabled state.
    OnNetMode();
}

// Makes "Configure - <tab text>" when the port has a tab text, otherwise just "Configure".
void QZvRecvConfig::SetWindowTitleForPort()
{
    QString sTitle = QCoreApplication::translate("RecvConfig", "Configure");
    // Skips the lookup when there is no port tab or no port (id 0).
    const QString sTab = m_pPortTab && m_PortID != 0 ? m_pPortTab->GetPortInfo(m_PortID).TabText : QString();
    if (!sTab.isEmpty())
        sTitle += QStringLiteral(" - ") + sTab;
    setWindowTitle(sTitle);
}

// Retranslates without losing values: the edit texts and the nine position labels are saved before
// retranslateUi and put back after it.
void QZvRecvConfig::OnLanguageUpdate()
{
    // The form puts its default texts back into the edits; what was read
    // from the receiver or typed stays, so that a language change never turns
    // the next command into the defaults.
    QHash<QLineEdit*, QString> edits;
    // Keyed by widget, so each text goes back to the edit it came from.
    for (QLineEdit* pEdit : findChildren<QLineEdit*>())
        edits.insert(pEdit, pEdit->text());
    const Ui_RecvConfig& ui = m_Ui;
    // These labels show the receiver's current position; retranslateUi would blank them again.
    QLabel* const positions[] = {ui.pPosLatDeg,        ui.pPosLatMinute,   ui.pPosLatSecond,
                                 ui.pPosLatNorthSouth, ui.pPosLonDeg,      ui.pPosLonMinute,
                                 ui.pPosLonSecond,     ui.pPosLonEastWest, ui.pPosHeight};
    QStringList shown;
    for (QLabel* pLabel : positions)
        shown << pLabel->text();
    m_Ui.retranslateUi(this);
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        it.key()->setText(it.value());
    for (int i = 0; i < shown.size(); ++i)
        positions[i]->setText(shown[i]);
    SetWindowTitleForPort();
    // Texts in the new language may need a larger dialog.
    FitSize();
}

// Entry point for a port's status reply: fills each page from the user configuration, leaving what
// the user has typed.
void QZvRecvConfig::OnUpdateDiag(void* pPortTab)
{
    // Turns the void pointer into the port tabs; with a null result nothing is filled.
    const CPortTab* pTabs = PortTabPayload(pPortTab);
    // Only the reply of the port the dialog was opened on fills it.
    if (pTabs == nullptr || m_PortID == 0 || pTabs->GetStatusReplyPortID() != m_PortID)
        return;
    const RECEIVER_CONFIG_T* pConfig = pTabs->GetReceiverConfig(m_PortID);
    // Only a reply read as a whole (READ_OK) fills any page.
    if (pConfig == nullptr || pConfig->User.eReply != READ_OK)
        return;
    const USER_CONFIG_T& user = pConfig->User;
    // NTRIP, network and reference first; FillPps may warn but returns, so FillSatellites still
    // runs.
    FillNtrip(user.Ntrip);
    FillNetwork(user.Network, pTabs->GetPortInfo(m_PortID).Property.NetConfigLine);
    FillReference(user.FixPosition);
    // A reply without PPS settings is reported, and the other pages are
    // still filled: the satellite page must show this receiver's masks.
    FillPps(user.Pps);
    FillSatellites(user);
    // The current position is shown beside the reference position; it
    // becomes the reference only when the user asks for it.
    const POS_DATA_T* pPos = pTabs->GetCurPortID() == m_PortID ? pTabs->GetPosData() : nullptr;
    // Read as a signed 8-bit quality: only a positive value counts as a fix, so 0, and 0xFF read
    // as -1, are not shown.
    if (pPos != nullptr && static_cast<int8_t>(pPos->FixQuality) > 0)
        OnPosCurPos(pPos->Latitude / kPi * 180.0, pPos->Longitude / kPi * 180.0, pPos->Height);
}

// All four NTRIP values share the reply's state; the fields are filled only when the page was read
// and none of its values has been typed.
void QZvRecvConfig::FillNtrip(const READ_T<NTRIP_LINK_T>& Ntrip)
{
    Ui_RecvConfig& ui = m_Ui;
    const int page[] = {V_NTRIP_ENABLE, V_NTRIP_ROLE, V_NTRIP_VERSION, V_NTRIP_LINK};
    bool bTyped = false;
    for (int i : page)
    {
        m_pValues->SetRead(i, Ntrip.eState);
        // A single typed value keeps the whole page as the user left it.
        bTyped = bTyped || m_pValues->IsTyped(i);
    }
    // What the user already chose or typed stays.
    if (!Ntrip.IsRead() || bTyped)
        return;
    const NTRIP_LINK_T& n = Ntrip.Value;
    // The receiver's text for "no user" is two quote characters; NtripCommand sends the same for
    // the server role.
    const QString sNoUser = QStringLiteral("\"\"");
    if (n.sUser != sNoUser)
        ui.pUsernameText->setText(n.sUser);
    ui.pPasswordText->setText(n.sPassword);
    ui.pNtripNameText->setText(n.sHost);
    ui.pPortText->setText(n.sPort);
    ui.pNtripMountPoint->setText(n.sMountPoint);
    // A running link: its role picks the radio button, and the user name is hidden for a server.
    if (n.sMode == QLatin1String("client") || n.sMode == QLatin1String("server"))
    {
        const bool bServer = n.sMode == QLatin1String("server");
        (bServer ? ui.pNtripSever : ui.pNtripClient)->setChecked(true);
        ui.pUsernamelabel->setVisible(!bServer);
        ui.pUsernameText->setVisible(!bServer);
        ui.pNtripEnable->setChecked(true);
    }
    else if (n.sMode == QLatin1String("disabled"))
    {
        // A disabled link still shows its stored user, with the role shown as client.
        ui.pUsernameText->setText(n.sUser);
        ui.pNtripClient->setChecked(true);
        for (QWidget* p : {static_cast<QWidget*>(ui.pUsernamelabel), static_cast<QWidget*>(ui.pUsernameText)})
        {
            p->setEnabled(true);
            p->setVisible(true);
        }
        ui.pNtripEnable->setChecked(false);
    }
    else
        // A mode of the receiver's own: neither its role nor whether it runs is known.
        m_pValues->SetRead(V_NTRIP_ROLE, READ_UNREADABLE), m_pValues->SetRead(V_NTRIP_ENABLE, READ_UNREADABLE);
    // Matched case-insensitively anywhere in the text: "v1" and "NTRIPV1" both select index 0; no
    // match makes the version unreadable, so NtripCommand refuses it until the user chooses.
    if (n.sVersion.contains(QLatin1String("V1"), Qt::CaseInsensitive))
        ui.pNtripFormat->setCurrentIndex(0);
    else if (n.sVersion.contains(QLatin1String("V2"), Qt::CaseInsensitive))
        ui.pNtripFormat->setCurrentIndex(1);
    else
        m_pValues->SetRead(V_NTRIP_VERSION, READ_UNREADABLE);
}

// Fills the address block and the mode; when the user configuration lacks a network line, the
// port's separate netconfig reply text is parsed instead.
void QZvRecvConfig::FillNetwork(const READ_T<NET_CONFIG_T>& Network, const QString& sNetConfigReply)
{
    Ui_RecvConfig& ui = m_Ui;
    READ_T<NET_CONFIG_T> read = Network;
    // A user configuration without a NETCONFIG line: the port's own netconfig reply.
    if (read.eState == READ_MISSING && !sNetConfigReply.isEmpty())
    {
        // Trimmed so that line ends do not reach the parser; bKnown tells whether the line was
        // understood.
        read.Value = ReadNetConfigLine(sNetConfigReply.trimmed());
        read.eState = read.Value.bKnown ? READ_OK : READ_UNREADABLE;
    }
    const NET_CONFIG_T& net = read.Value;
    // The address block takes the state of whichever source was used.
    m_pValues->SetRead(V_NET_ADDRESS, read.eState);
    if (!m_pValues->IsTyped(V_NET_ADDRESS))
    {
        // Binds each octet list to its four edits, so the three rows are filled by one loop.
        const struct
        {
            const QStringList& Octets;
            QLineEdit* Edits[4];
        } rows[] = {
            {net.Ip, {ui.pNetIdAddress1, ui.pNetIdAddress2, ui.pNetIdAddress3, ui.pNetIdAddress4}},
            {net.Mask, {ui.pNetMask1, ui.pNetMask2, ui.pNetMask3, ui.pNetMask4}},
            {net.Gateway, {ui.pNetGatway1, ui.pNetGatway2, ui.pNetGatway3, ui.pNetGatway4}},
        };
        for (const auto& row : rows)
            for (int i = 0; i < 4; ++i)
                row.Edits[i]->setText(row.Octets.size() >= 4 ? row.Octets[i] : QString());
        ui.pNetHostname->setText(net.sHostName);
    }
    // The mode the receiver runs in, so that OK sends it back unless the user changes it.
    m_pValues->SetRead(V_NET_MODE, read.IsRead() && !net.sMode.isEmpty() ? READ_OK
                                   : read.IsRead()                       ? READ_UNREADABLE
                                                                         : read.eState);
    // "DHCP" exactly selects item 0; any other mode selects item 1 (STATIC), the same index order
    // OnChangeNet relies on.
    if (m_pValues->State(V_NET_MODE) == READ_OK && !m_pValues->IsTyped(V_NET_MODE))
        ui.pNetMode->setCurrentIndex(net.sMode == QLatin1String("DHCP") ? 0 : 1);
}

// Fills the reference position as degrees, minutes and seconds with a hemisphere, and keeps the
// receiver's own latitude and longitude texts for OnRefFix.
void QZvRecvConfig::FillReference(const READ_T<FIX_POSITION_T>& Fix)
{
    Ui_RecvConfig& ui = m_Ui;
    // "FIX NONE": the receiver holds no position to show or send back.
    const bool bPosition = Fix.IsRead() && !Fix.Value.sLatitude.isEmpty();
    // A position → READ_OK; read but empty (no fixed position) → READ_MISSING; not read → the
    // reply's state.
    const READ_STATE_E eState = bPosition ? READ_OK : Fix.IsRead() ? READ_MISSING : Fix.eState;
    for (int i : {V_FIX_LATITUDE, V_FIX_LONGITUDE, V_FIX_HEIGHT})
        m_pValues->SetRead(i, eState);
    if (!bPosition)
        return;
    // The sign of each value chooses the hemisphere button; the edits hold only the magnitude
    // parts.
    const double dLat = Fix.Value.sLatitude.toDouble(), dLon = Fix.Value.sLongitude.toDouble();
    if (!m_pValues->IsTyped(V_FIX_LATITUDE))
    {
        // Kept so an unedited latitude goes back with the receiver's own digits.
        m_sReadLatitude = Fix.Value.sLatitude;
        // Split into degree, minute and second texts for the three edits.
        const DEG_TEXT_T lat = SplitDegrees(dLat, 5);
        (dLat < 0 ? ui.pRefLatSouth : ui.pRefLatNorth)->setChecked(true);
        ui.pRefLatDeg->setText(lat.sDegrees);
        ui.pRefLatMinute->setText(lat.sMinutes);
        ui.pRefLatSecond->setText(lat.sSeconds);
    }
    if (!m_pValues->IsTyped(V_FIX_LONGITUDE))
    {
        m_sReadLongitude = Fix.Value.sLongitude;
        const DEG_TEXT_T lon = SplitDegrees(dLon, 5);
        (dLon < 0 ? ui.pRefLonWest : ui.pRefLonEast)->setChecked(true);
        ui.pRefLonDeg->setText(lon.sDegrees);
        ui.pRefLonMinute->setText(lon.sMinutes);
        ui.pRefLonSecond->setText(lon.sSeconds);
    }
    // The height goes into the edit exactly as the receiver wrote it.
    if (!m_pValues->IsTyped(V_FIX_HEIGHT))
        ui.pRefHeight->setText(Fix.Value.sHeight);
}

void QZvRecvConfig::FillPps(const READ_T<PPS_CONFIG_T>& Pps)
{
    Ui_RecvConfig& ui = m_Ui;
    // All seven PPS values take the reply's state, read or not.
    for (int i = 0; i < 7; ++i)
        m_pValues->SetRead(V_PPS_FIRST + i, Pps.eState);
    if (!Pps.IsRead())
    {
        // Reached from the port's parser: a box that does not wait, one at a time.
        if (!m_bPpsBoxOpen)
        {
            // Set before the box opens; the callback clears it, so only one warning is open at a
            // time.
            m_bPpsBoxOpen = true;
            // The callback may run after the dialog is gone; the QPointer is null then, and the
            // flag is left alone.
            QPointer<QZvRecvConfig> pThis(this);
            MonitorPrompt()->Inform(this, QMessageBox::Warning, tr("Error"), tr("Get PPSConfigList Fail!!"), tr("OK"),
                                    QString(),
                                    [pThis](bool)
                                    {
                                        if (pThis)
                                            pThis->m_bPpsBoxOpen = false;
                                    });
        }
        // Nothing read: each PPS field keeps its text.
        return;
    }
    const PPS_CONFIG_T& p = Pps.Value;
    // i is the offset from V_PPS_FIRST, in the constructor's widget order.
    auto untyped = [this](int i) { return !m_pValues->IsTyped(V_PPS_FIRST + i); };
    if (untyped(0))
        ShowWord(ui.pPpsconfigTimeref, kPpsTimeref, 2, p.sTimeRef);
    if (untyped(1))
        ShowWord(ui.pPpsconfigSwitch, kPpsSwitch, 2, p.sSwitch);
    if (untyped(2))
        ShowWord(ui.pPpsconfigPolarity, kPpsPolarity, 2, p.sPolarity);
    if (untyped(3))
        ui.pPpsconfigWidth->setText(p.sWidth);
    // The period box is editable, so its text is set directly and need not match an item.
    if (untyped(4))
        ui.pPpsconfigPeriod->setEditText(p.sPeriod);
    if (untyped(5))
        ui.pPpsconfigRfDelay->setText(p.sRfDelay);
    if (untyped(6))
        ui.pPpsconfigUserDelay->setText(p.sUserDelay);
}

// Fills each satellite page's boxes from its LOCKOUT mask and its two cut-off texts, then shows
// the cut-offs of the page in sight.
void QZvRecvConfig::FillSatellites(const USER_CONFIG_T& Config)
{
    // Rebuilt from this reply, with one entry per page in page order.
    m_LockoutMaskList.clear();
    // Saves the texts now in the shared edits, so a value typed on the visible page survives the
    // refill.
    KeepCutoffFields();
    // Each system's page shows its own LOCKOUT line, ECUTOFF and RTKECUTOFF
    // values; a system the reply says nothing of stays unknown.
    for (int i = 0; i < Ui_RecvConfig::SAT_PAGE_COUNT; ++i)
    {
        const READ_T<uint32_t>& lockout = Config.Lockout[i];
        // Appended even when not read, so the index still equals the page.
        m_LockoutMaskList << lockout.Value;
        m_pValues->SetRead(V_LOCKOUT_FIRST + i, lockout.eState);
        // Mask 0b101 (satellites 1 and 3 locked out) becomes boxes 1 and 3 unchecked and box 2
        // checked; every box of the page then counts as known.
        if (lockout.IsRead() && !m_pValues->IsTyped(V_LOCKOUT_FIRST + i))
            // A checked box is a satellite in use: the complement of the mask.
            SetCheckBoxes(i, ~lockout.Value);
        // Handles ECUTOFF and RTKECUTOFF in one loop, each with its own value id and its own list
        // of texts.
        const struct
        {
            const READ_T<QString>& Read;
            int iValue;
            QStringList& Texts;
        } cutoffs[] = {{Config.Cutoff[i], V_CUTOFF_FIRST + i, m_ElevMaskList},
                       {Config.RtkCutoff[i], V_RTK_CUTOFF_FIRST + i, m_RtkElevMaskList}};
        for (const auto& c : cutoffs)
        {
            m_pValues->SetRead(c.iValue, c.Read.eState);
            // A typed cut-off keeps the text KeepCutoffFields saved just above.
            if (!m_pValues->IsTyped(c.iValue))
                c.Texts[i] = c.Read.Value;
        }
    }
    // value() returns an empty text for an index outside the list.
    m_Ui.pElevMask->setText(m_ElevMaskList.value(m_iCutoffPage));
    m_Ui.pRTKElevMask->setText(m_RtkElevMaskList.value(m_iCutoffPage));
}

// Writes the shared edits' texts into the slot of m_iCutoffPage; it must run before m_iCutoffPage
// changes, or the texts would be stored for the wrong page.
void QZvRecvConfig::KeepCutoffFields()
{
    m_ElevMaskList[m_iCutoffPage] = m_Ui.pElevMask->text();
    m_RtkElevMaskList[m_iCutoffPage] = m_Ui.pRTKElevMask->text();
}

void QZvRecvConfig::OnCurrentTabChanged(int Index)
{
    // Tabs past the satellite pages leave the edits and m_iCutoffPage as they are, still belonging
    // to the last satellite page shown.
    if (Index < 0 || Index >= Ui_RecvConfig::SAT_PAGE_COUNT)
        return;
    // The fields show the new page's own.
    KeepCutoffFields();
    // Saved texts of the old page first, then the new page's texts.
    m_iCutoffPage = Index;
    m_Ui.pElevMask->setText(m_ElevMaskList.value(Index));
    m_Ui.pRTKElevMask->setText(m_RtkElevMaskList.value(Index));
}

// ---- Position ----

QList<double> QZvRecvConfig::OnFormatDeg(double value) { return FormatDeg(value); }

// Shows the current position in the labels beside the reference edits; the sign chooses N/S and
// E/W, and the magnitudes are split as in FillReference.
double QZvRecvConfig::OnPosCurPos(double RefLatitude, double RefLongitude, double RefHeight)
{
    Ui_RecvConfig& ui = m_Ui;
    const DEG_TEXT_T lat = SplitDegrees(RefLatitude, 5);
    ui.pPosLatNorthSouth->setText(RefLatitude < 0 ? QStringLiteral("S") : QStringLiteral("N"));
    ui.pPosLatDeg->setText(lat.sDegrees);
    ui.pPosLatMinute->setText(lat.sMinutes);
    ui.pPosLatSecond->setText(lat.sSeconds);
    const DEG_TEXT_T lon = SplitDegrees(RefLongitude, 5);
    ui.pPosLonEastWest->setText(RefLongitude < 0 ? QStringLiteral("W") : QStringLiteral("E"));
    ui.pPosLonDeg->setText(lon.sDegrees);
    ui.pPosLonMinute->setText(lon.sMinutes);
    ui.pPosLonSecond->setText(lon.sSeconds);
    // Three decimals: 12.3456 is shown as "12.346".
    ui.pPosHeight->setText(QString::number(RefHeight, 'f', 3));
    // The result is always 0.
    return 0;
}

// Empty labels make OnRefCurPos copy nothing.
void QZvRecvConfig::ClearPositionLabels()
{
    const Ui_RecvConfig& ui = m_Ui;
    for (QLabel* pLabel : {ui.pPosLatDeg, ui.pPosLatMinute, ui.pPosLatSecond, ui.pPosLatNorthSouth, ui.pPosLonDeg,
                           ui.pPosLonMinute, ui.pPosLonSecond, ui.pPosLonEastWest, ui.pPosHeight})
        pLabel->clear();
}

void QZvRecvConfig::OnUpdateRefCurPos(void* pData)
{
    // The record is the current port's; another receiver's position is not shown.
    if (m_pPortTab != nullptr && m_pPortTab->GetCurPortID() != m_PortID)
    {
        // Another port is in front: the labels are emptied instead of showing that port's
        // position; with no port tab set, this check is skipped.
        ClearPositionLabels();
        return;
    }
    // A null record leaves the labels as they are.
    const POS_DATA_T* pPos = PosDataPayload(pData);
    if (pPos != nullptr)
        OnPosCurPos(pPos->Latitude / kPi * 180.0, pPos->Longitude / kPi * 180.0, pPos->Height);
}

// ---- Commands ----

QString QZvRecvConfig::Refuse(const QString& sText)
{
    // Warns and returns an empty text, so a builder's "return Refuse(...)" yields no command,
    // which means nothing was sent.
    MonitorPrompt()->Message(this, QMessageBox::Warning, tr("Warning"), sText);
    return QString();
}

// One warning listing all the values held back.
QString QZvRecvConfig::RefuseNotRead(const QStringList& NotSent) { return Refuse(NotSentMessage(NotSent)); }

// Describes one value held back, together with the state in which the reply gave it.
QString QZvRecvConfig::NotSent(int iValue, const QString& sWhat, const QString& sLine) const
{
    return NotSentLine(sWhat, m_pValues->State(iValue), sLine);
}

// Sends only while the port's tab still exists; on success it closes the dialog and then reports
// any values left out of a partial command.
bool QZvRecvConfig::SendToReceiver(const QString& sCommand, const QStringList& NotSent)
{
    if (m_PortID == 0 || m_pPortTab == nullptr || m_pPortTab->GetTabIndexByPortID(m_PortID) < 0)
    {
        Refuse(tr("The port of this receiver is not open: nothing was sent."));
        return false;
    }
    // The same command is emitted as text and as UTF-8 bytes addressed to m_PortID.
    emit SignalSendRecvConfig(sCommand);
    emit SignalSendRecvConfigToPort(m_PortID, sCommand.toUtf8());
    // Closed before the notice, so the notice about values not sent appears after the dialog has
    // gone.
    OnRecvConfigClose();
    if (!NotSent.isEmpty())
        MonitorPrompt()->Message(this, QMessageBox::Warning, tr("Warning"), NotSentMessage(NotSent));
    return true;
}

void QZvRecvConfig::OnRecvConfigClose() { close(); }

// Disables the octet edits for a DHCP mode and enables them for STATIC, matching by substring in
// the shown text; it returns that text.
QString QZvRecvConfig::OnNetMode()
{
    const Ui_RecvConfig& ui = m_Ui;
    const QString sMode = ui.pNetMode->currentText();
    QLineEdit* const edits[] = {ui.pNetIdAddress1, ui.pNetIdAddress2, ui.pNetIdAddress3, ui.pNetIdAddress4,
                                ui.pNetMask1,      ui.pNetMask2,      ui.pNetMask3,      ui.pNetMask4,
                                ui.pNetGatway1,    ui.pNetGatway2,    ui.pNetGatway3,    ui.pNetGatway4};
    if (sMode.contains(QLatin1String("DHCP")))
        for (QLineEdit* pEdit : edits)
            pEdit->setEnabled(false);
    if (sMode.contains(QLatin1String("STATIC")))
        for (QLineEdit* pEdit : edits)
            pEdit->setEnabled(true);
    return sMode;
}

// Builds "netconfig dhcp" or a "netconfig static" line followed by saveconfig, after checking that
// the mode is known and, for static, the address block.
QString QZvRecvConfig::OnChangeNet()
{
    const Ui_RecvConfig& ui = m_Ui;
    QString sHost = ui.pNetHostname->text();
    // An empty host name is replaced by the built-in default, never sent blank.
    if (sHost.isEmpty())
        sHost = kDefaultHostName;
    // Neither reported nor chosen, the box's first item would switch a static receiver to DHCP.
    if (!m_pValues->CanSend(V_NET_MODE) || ui.pNetMode->currentIndex() < 0)
        return Refuse(tr("The receiver's network mode is not known: choose DHCP or STATIC."));
    QString sCommand;
    // Index 0 is DHCP, the order FillNetwork uses.
    if (ui.pNetMode->currentIndex() == 0)
        sCommand = QStringLiteral("netconfig dhcp\r\n");
    else if (!m_pValues->CanSend(V_NET_ADDRESS))
        return RefuseNotRead({NotSent(V_NET_ADDRESS, QStringLiteral("NETCONFIG STATIC"), QStringLiteral("NETCONFIG"))});
    else
    {
        // Each row pairs its caption, used to name it in a refusal, with its four edits.
        const struct
        {
            const QLabel* pCaption;
            const QLineEdit* Octets[4];
        } rows[] = {
            {ui.label_22, {ui.pNetIdAddress1, ui.pNetIdAddress2, ui.pNetIdAddress3, ui.pNetIdAddress4}},
            {ui.label_16, {ui.pNetMask1, ui.pNetMask2, ui.pNetMask3, ui.pNetMask4}},
            {ui.label_27, {ui.pNetGatway1, ui.pNetGatway2, ui.pNetGatway3, ui.pNetGatway4}},
        };
        // One to three digits, then at most 255: "256" and "" are refused, while "007" passes and
        // is sent as typed.
        static const QRegularExpression kOctet(QStringLiteral("^\\d{1,3}$"));
        QStringList addresses;
        for (const auto& row : rows)
        {
            QStringList octets;
            for (const QLineEdit* pEdit : row.Octets)
            {
                const QString s = pEdit->text();
                if (!kOctet.match(s).hasMatch() || s.toInt() > 255)
                    return Refuse(tr("%1 needs four numbers from 0 to 255.").arg(row.pCaption->text()));
                octets << s;
            }
            addresses << octets.join(QLatin1Char('.'));
        }
        // The host is checked only after all three address rows.
        if (HasSeparator(sHost))
            return Refuse(tr("%1 must be one word, without blanks.").arg(ui.label_31->text()));
        sCommand = QStringLiteral("netconfig static ") + addresses.join(QLatin1Char(' ')) + QLatin1Char(' ') + sHost +
                   QStringLiteral("\r\n");
    }
    // saveconfig follows both modes.
    sCommand += QStringLiteral("saveconfig\r\n");
    // Returns the command only when it was sent.
    return SendToReceiver(sCommand) ? sCommand : QString();
}

// Copies the shown current position into the reference edits; since the click also marks the three
// parts typed, OnRefFix builds the values from these texts and not from the receiver's originals.
void QZvRecvConfig::OnRefCurPos()
{
    Ui_RecvConfig& ui = m_Ui;
    // No position shown: the reference fields keep what they hold.
    if (ui.pPosLatDeg->text().isEmpty())
        return;
    const QString sLat = ui.pPosLatNorthSouth->text();
    // The label holds "S" or "N" from OnPosCurPos; anything else leaves the hemisphere button as
    // it was.
    if (sLat.contains(QLatin1Char('S')))
        ui.pRefLatSouth->setChecked(true);
    else if (sLat.contains(QLatin1Char('N')))
        ui.pRefLatNorth->setChecked(true);
    const QString sLon = ui.pPosLonEastWest->text();
    if (sLon.contains(QLatin1Char('W')))
        ui.pRefLonWest->setChecked(true);
    else if (sLon.contains(QLatin1Char('E')))
        ui.pRefLonEast->setChecked(true);
    // The texts go over as shown, already split by SplitDegrees.
    ui.pRefLatDeg->setText(ui.pPosLatDeg->text());
    ui.pRefLatMinute->setText(ui.pPosLatMinute->text());
    ui.pRefLatSecond->setText(ui.pPosLatSecond->text());
    ui.pRefLonDeg->setText(ui.pPosLonDeg->text());
    ui.pRefLonMinute->setText(ui.pPosLonMinute->text());
    ui.pRefLonSecond->setText(ui.pPosLonSecond->text());
    ui.pRefHeight->setText(ui.pPosHeight->text());
}

// Turns degrees, minutes and seconds into decimal degrees with 12 places; it serves latitude and
// longitude alike.
QString QZvRecvConfig::OnRefGetLat(QString RefGetDeg, QString RefGetMinute, QString RefGetSec)
{
    const double dDeg = RefGetDeg.toDouble();
    const double dMin = RefGetMinute.toDouble();
    const double dSec = RefGetSec.toDouble();
    // 30°15'36" gives 30 + 0.25 + 0.01, which becomes "30.260000000000".
    return QString::number(dSec / 3600.0 + dDeg + dMin / 60.0, 'f', 12);
}

// Sends "fix position lat lon height" plus saveconfig once all three parts are sendable and valid.
QString QZvRecvConfig::OnRefFix()
{
    const Ui_RecvConfig& ui = m_Ui;
    // The position goes whole or not at all: a part neither read nor typed would be the form's zero.
    QStringList notSent;
    // Only the first part that cannot be sent is named, since one line covers all three.
    for (int i : {V_FIX_LATITUDE, V_FIX_LONGITUDE, V_FIX_HEIGHT})
        if (!m_pValues->CanSend(i) && notSent.isEmpty())
            notSent << NotSent(i, QStringLiteral("FIX POSITION"), QStringLiteral("FIX POSITION"));
    if (!notSent.isEmpty())
        return RefuseNotRead(notSent);
    // Degrees, minutes and seconds carry no sign (the N/S and E/W choice
    // gives it), minutes and seconds stay below 60 and the angle in range.
    const struct
    {
        const QLabel* pCaption;
        const QLineEdit* Parts[3];
        double dMax;
    } angles[] = {
        {ui.label, {ui.pRefLatDeg, ui.pRefLatMinute, ui.pRefLatSecond}, 90.0},
        {ui.label_7, {ui.pRefLonDeg, ui.pRefLonMinute, ui.pRefLonSecond}, 180.0},
    };
    // Each angle needs three unsigned decimals, minutes and seconds below 60, and a total within
    // range.
    for (const auto& angle : angles)
    {
        double d = 0, m = 0, s = 0;
        // 90°0'1" latitude totals 90.00028, above 90, and is refused; minutes of "60" are refused
        // too.
        if (!IsDecimal(angle.Parts[0]->text(), false, &d) || !IsDecimal(angle.Parts[1]->text(), false, &m) ||
            !IsDecimal(angle.Parts[2]->text(), false, &s) || m >= 60.0 || s >= 60.0 ||
            d + m / 60.0 + s / 3600.0 > angle.dMax)
            return Refuse(tr("%1 needs degrees from 0 to %2, and minutes and seconds from 0 to below 60, without a "
                             "sign (N/S and E/W give the hemisphere).")
                              .arg(angle.pCaption->text())
                              .arg(angle.dMax));
    }
    // A height may be negative, e.g. "-12.5".
    if (!IsDecimal(ui.pRefHeight->text(), true))
        return Refuse(tr("%1 must be a number.").arg(ui.label_9->text()));
    // A part the user did not edit goes back as the receiver wrote it, not
    // rounded through the seconds shown.
    QString sLat = m_sReadLatitude;
    if (m_pValues->IsTyped(V_FIX_LATITUDE) || sLat.isEmpty())
    {
        sLat = OnRefGetLat(ui.pRefLatDeg->text(), ui.pRefLatMinute->text(), ui.pRefLatSecond->text());
        // The hemisphere gives the sign: South makes "-30.260000000000".
        if (ui.pRefLatSouth->isChecked())
            sLat.prepend(QLatin1Char('-'));
    }
    QString sLon = m_sReadLongitude;
    if (m_pValues->IsTyped(V_FIX_LONGITUDE) || sLon.isEmpty())
    {
        sLon = OnRefGetLat(ui.pRefLonDeg->text(), ui.pRefLonMinute->text(), ui.pRefLonSecond->text());
        if (ui.pRefLonWest->isChecked())
            sLon.prepend(QLatin1Char('-'));
    }
    // e.g. "fix position 30.260000000000 -120.500000000000 15.2\r\nsaveconfig\r\n".
    const QString sCommand = QStringLiteral("fix position ") + sLat + QLatin1Char(' ') + sLon + QLatin1Char(' ') +
                             ui.pRefHeight->text() + QStringLiteral("\r\nsaveconfig\r\n");
    return SendToReceiver(sCommand) ? sCommand : QString();
}

QString QZvRecvConfig::OnPPSOK()
{
    Ui_RecvConfig& ui = m_Ui;
    // One line of seven values: each read or typed, or the line is not sent.
    for (int i = 0; i < 7; ++i)
        if (!m_pValues->CanSend(V_PPS_FIRST + i))
            return RefuseNotRead({NotSent(V_PPS_FIRST + i, QStringLiteral("PPSCONFIG"), QStringLiteral("PPSCONFIG"))});
    // The period is read from the box's edit text, so a typed period counts.
    const QString sWidth = ui.pPpsconfigWidth->text();
    const QString sPeriod = ui.pPpsconfigPeriod->currentText();
    const QString sRfDelay = ui.pPpsconfigRfDelay->text();
    const QString sUserDelay = ui.pPpsconfigUserDelay->text();
    // Each width refusal puts 1000 back into the width edit before it warns.
    auto refuseWidth = [&](const QString& sText)
    {
        ui.pPpsconfigWidth->setText(QStringLiteral("1000"));
        Refuse(sText);
        return QString();
    };
    double dWidth = 0;
    if (sWidth.isEmpty())
        return refuseWidth(tr("Please input PPSconfig Width!"));
    if (!IsDecimal(sWidth, false, &dWidth))
        return refuseWidth(tr("%1 must be a number from %2 to %3.").arg(tr("PPSconfig Width")).arg(0).arg(1000));
    // Compared as float; 1000 passes and 1000.5 is refused.
    if (static_cast<float>(dWidth) > 1000.0f)
        return refuseWidth(tr("PPSconfig Width is More than 1000 us!"));
    // The period must be unsigned; both delays may be negative.
    if (!IsDecimal(sPeriod, false))
        return Refuse(tr("%1 must be a number.").arg(tr("PPSconfig Period")));
    if (!IsDecimal(sRfDelay, true))
        return Refuse(tr("%1 must be a number.").arg(tr("PPSconfig RF Delay")));
    if (!IsDecimal(sUserDelay, true))
        return Refuse(tr("%1 must be a number.").arg(tr("PPSconfig User Delay")));
    // Fields in receiver order: time reference, switch, polarity, width, period, RF delay, user
    // delay, e.g. "PPSCONFIG GPS Enable POSITIVE 1000 1000 0 0".
    const QString sCommand = QStringLiteral("PPSCONFIG ") + ChosenWord(ui.pPpsconfigTimeref, kPpsTimeref) +
                             QLatin1Char(' ') + ChosenWord(ui.pPpsconfigSwitch, kPpsSwitch) + QLatin1Char(' ') +
                             ChosenWord(ui.pPpsconfigPolarity, kPpsPolarity) + QLatin1Char(' ') + sWidth +
                             QLatin1Char(' ') + sPeriod + QLatin1Char(' ') + sRfDelay + QLatin1Char(' ') + sUserDelay +
                             QStringLiteral("\r\nsaveconfig\r\n");
    return SendToReceiver(sCommand) ? sCommand : QString();
}

// ---- Satellites ----

void QZvRecvConfig::SetCheckBoxes(int iPage, uint Mask)
{
    // Bit k-1 of Mask checks box k, i.e. satellite k; bits above nSatellites are ignored.
    const Ui_RecvConfig::SAT_PAGE_T& page = m_Ui.SatPages[iPage];
    for (int k = 1; k <= page.nSatellites; ++k)
    {
        page.Boxes[k - 1]->setTristate(false);
        page.Boxes[k - 1]->setChecked(((Mask >> (k - 1)) & 1u) != 0);
    }
    // Every box becomes known; 32 or more satellites avoid shifting by 32, and 14 satellites give
    // (1<<14)-1 = 0x3FFF.
    m_SatKnown[iPage] = page.nSatellites >= 32 ? 0xFFFFFFFFu : (1u << page.nSatellites) - 1;
}

// Partial boxes with no known bits: until a reply or a click, OnSatGEOK sends no lockout line for
// this page.
void QZvRecvConfig::SetBoxesUnknown(int iPage)
{
    const Ui_RecvConfig::SAT_PAGE_T& page = m_Ui.SatPages[iPage];
    for (int k = 0; k < page.nSatellites; ++k)
    {
        page.Boxes[k]->setTristate(true);
        page.Boxes[k]->setCheckState(Qt::PartiallyChecked);
    }
    m_SatKnown[iPage] = 0;
}

// Enable All / Disable All: sets every box, so all count as known, and takes the lockout value as
// typed.
void QZvRecvConfig::SetPage(int iPage, uint Mask)
{
    SetCheckBoxes(iPage, Mask);
    m_pValues->SetTyped(V_LOCKOUT_FIRST + iPage);
}

// e.g. System "gps" with 10 and 15 gives "ECUTOFF gps 10\r\nRTKECUTOFF gps 15\r\n".
QString QZvRecvConfig::OnElevMask(QString System)
{
    return QStringLiteral("ECUTOFF ") + System + QLatin1Char(' ') + m_Ui.pElevMask->text() +
           QStringLiteral("\r\nRTKECUTOFF ") + System + QLatin1Char(' ') + m_Ui.pRTKElevMask->text() +
           QStringLiteral("\r\n");
}

// Sends one LOCKOUT or UNLOCKOUT line per known box and the sendable cut-offs, and names what was
// left out.
QString QZvRecvConfig::OnSatGEOK(int iPage)
{
    const Ui_RecvConfig& ui = m_Ui;
    // The lockout lines name the system by its short name; the cut-off lines
    // write GPS in lower case.
    const QString sWord = QLatin1String(SatelliteSystemName(static_cast<uint32_t>(iPage)));
    const QString sCutoffWord = iPage == Ui_RecvConfig::SAT_PAGE_GPS ? QStringLiteral("gps") : sWord;
    // The fields show the page in sight, whose OK this is.
    OnCurrentTabChanged(iPage);
    QStringList notSent;
    QString sCutoffs;
    // A cut-off that cannot be sent is skipped and named, while the rest of the page is still
    // sent.
    const bool bCutoff = m_pValues->CanSend(V_CUTOFF_FIRST + iPage);
    const bool bRtk = m_pValues->CanSend(V_RTK_CUTOFF_FIRST + iPage);
    double dElev = 0, dRtk = 0;
    // ECUTOFF must be a signed decimal from -90 to 90, RTKECUTOFF an unsigned one up to 90.
    if (bCutoff && (!IsDecimal(ui.pElevMask->text(), true, &dElev) || dElev < -90.0 || dElev > 90.0))
        return Refuse(tr("%1 must be a number from %2 to %3.").arg(ui.label_33->text()).arg(-90).arg(90));
    if (bRtk && (!IsDecimal(ui.pRTKElevMask->text(), false, &dRtk) || dRtk > 90.0))
        return Refuse(tr("%1 must be a number from %2 to %3.").arg(ui.label_34->text()).arg(0).arg(90));
    if (bCutoff && bRtk)
        sCutoffs = OnElevMask(sCutoffWord);
    else if (bCutoff)
        sCutoffs = QStringLiteral("ECUTOFF ") + sCutoffWord + QLatin1Char(' ') + ui.pElevMask->text() +
                   QStringLiteral("\r\n");
    else if (bRtk)
        sCutoffs = QStringLiteral("RTKECUTOFF ") + sCutoffWord + QLatin1Char(' ') + ui.pRTKElevMask->text() +
                   QStringLiteral("\r\n");
    // A box whose state is not known (a system without a LOCKOUT line, no
    // reply yet) is not sent: the blank form would lock the satellite out.
    const Ui_RecvConfig::SAT_PAGE_T& page = ui.SatPages[iPage];
    QString sCommand;
    // Bit k-1 known: a checked box gives "UNLOCKOUT <name> k", an unchecked one "LOCKOUT <name>
    // k".
    for (int k = 1; k <= page.nSatellites; ++k)
        if (m_SatKnown[iPage] & (1u << (k - 1)))
            sCommand += (page.Boxes[k - 1]->isChecked() ? QStringLiteral("UNLOCKOUT ") : QStringLiteral("LOCKOUT ")) +
                        sWord + QLatin1Char(' ') + QString::number(k) + QStringLiteral("\r\n");
    const uint uAll = page.nSatellites >= 32 ? 0xFFFFFFFFu : (1u << page.nSatellites) - 1;
    // Any unknown box is named as not sent, even when the known boxes' lines go out.
    if (m_SatKnown[iPage] != uAll)
        notSent << NotSent(V_LOCKOUT_FIRST + iPage, QStringLiteral("LOCKOUT ") + sWord,
                           QStringLiteral("LOCKOUT ") + sWord);
    if (!bCutoff)
        notSent << NotSent(V_CUTOFF_FIRST + iPage, QStringLiteral("ECUTOFF ") + sWord, QStringLiteral("ECUTOFF"));
    if (!bRtk)
        notSent << NotSent(V_RTK_CUTOFF_FIRST + iPage, QStringLiteral("RTKECUTOFF ") + sWord,
                           QStringLiteral("RTKECUTOFF"));
    sCommand += sCutoffs;
    // Nothing at all to send: only the list of what was held back is shown.
    if (sCommand.isEmpty())
        return RefuseNotRead(notSent);
    // A partial command goes out together with the names of what it lacks.
    return SendToReceiver(sCommand, notSent) ? sCommand : QString();
}

// All ones checks every box; SetCheckBoxes reads only the page's low nSatellites bits.
void QZvRecvConfig::OnGPSEnableAll() { SetGPSCheckBoxEnable(0xFFFFFFFFu); }
void QZvRecvConfig::OnGPSDisableAll() { SetGPSCheckBoxEnable(0); }
void QZvRecvConfig::SetGPSCheckBoxEnable(uint Mask) { SetPage(Ui_RecvConfig::SAT_PAGE_GPS, Mask); }
QString QZvRecvConfig::OnGPSGEOK() { return OnSatGEOK(Ui_RecvConfig::SAT_PAGE_GPS); }
void QZvRecvConfig::OnGLOEnableAll() { SetGLOCheckBoxEnable(0xFFFFFFFFu); }
void QZvRecvConfig::OnGLODisableAll() { SetGLOCheckBoxEnable(0); }
void QZvRecvConfig::SetGLOCheckBoxEnable(uint Mask) { SetPage(Ui_RecvConfig::SAT_PAGE_GLONASS, Mask); }
QString QZvRecvConfig::OnGLOGEOK() { return OnSatGEOK(Ui_RecvConfig::SAT_PAGE_GLONASS); }
void QZvRecvConfig::OnGalEnableAll() { SetGalCheckBoxEnable(0xFFFFFFFFu); }
void QZvRecvConfig::OnGalDisableAll() { SetGalCheckBoxEnable(0); }
void QZvRecvConfig::SetGalCheckBoxEnable(uint Mask) { SetPage(Ui_RecvConfig::SAT_PAGE_GALILEO, Mask); }
QString QZvRecvConfig::OnGalGEOK() { return OnSatGEOK(Ui_RecvConfig::SAT_PAGE_GALILEO); }
void QZvRecvConfig::OnBDSEnableAll() { SetBDSCheckBoxEnable(0xFFFFFFFFu); }
void QZvRecvConfig::OnBDSDisableAll() { SetBDSCheckBoxEnable(0); }
void QZvRecvConfig::SetBDSCheckBoxEnable(uint Mask) { SetPage(Ui_RecvConfig::SAT_PAGE_BDS, Mask); }
QString QZvRecvConfig::OnBDSGEOK() { return OnSatGEOK(Ui_RecvConfig::SAT_PAGE_BDS); }

// ---- NTRIP ----

void QZvRecvConfig::OnNtripSever()
{
    Ui_RecvConfig& ui = m_Ui;
    // The server role hides the user name; client shows it, and with neither checked nothing
    // changes.
    if (ui.pNtripSever->isChecked())
    {
        ui.pUsernamelabel->hide();
        ui.pUsernameText->hide();
    }
    else if (ui.pNtripClient->isChecked())
    {
        ui.pUsernamelabel->show();
        ui.pUsernameText->show();
    }
}

void QZvRecvConfig::OnNtripOK()
{
    const QString sCommand = NtripCommand();
    // An empty result means NtripCommand has already refused and warned.
    if (!sCommand.isEmpty())
        SendToReceiver(sCommand);
}

// Builds an "NTRIPCONFIG ncom1" line from the NTRIP page, or a disable line when the link is
// switched off.
QString QZvRecvConfig::NtripCommand()
{
    const Ui_RecvConfig& ui = m_Ui;
    const QString sHost = ui.pNtripNameText->text();
    const QString sPort = ui.pPortText->text();
    // No format chosen (-1) gives an empty version, which the check below refuses.
    const QString sVersion = ui.pNtripFormat->currentIndex() == 0   ? QStringLiteral("v1")
                             : ui.pNtripFormat->currentIndex() == 1 ? QStringLiteral("v2")
                                                                    : QString();
    const QString sPassword = ui.pPasswordText->text();
    const QString sMount = ui.pNtripMountPoint->text();
    // Whether the link runs, its role and version: read or chosen, never the form's first choice.
    if (!m_pValues->CanSend(V_NTRIP_ENABLE))
        return RefuseNotRead({NotSent(V_NTRIP_ENABLE, QStringLiteral("NTRIPCONFIG"), QStringLiteral("NTRIPCONFIG"))});
    // Enable must be read or typed; a switched-off link then sends this single line, with no role,
    // field or saveconfig.
    if (!ui.pNtripEnable->isChecked())
        return QStringLiteral("ntripconfig ncom1  disable\r\n");
    for (int i : {V_NTRIP_ROLE, V_NTRIP_VERSION})
        if (!m_pValues->CanSend(i))
            return RefuseNotRead({NotSent(i, QStringLiteral("NTRIPCONFIG"), QStringLiteral("NTRIPCONFIG"))});
    // The version value may be sendable while the box shows no item; that case is refused here.
    if (ui.pNtripFormat->currentIndex() < 0)
        return Refuse(tr("Please choose the Ntrip Format."));
    // Checked in the order port, password, mount point, host name.
    if (sPort.isEmpty())
        return Refuse(tr("Please input Port"));
    if (sPassword.isEmpty())
        return Refuse(tr("Please input Password"));
    if (sMount.isEmpty())
        return Refuse(tr("Please input Mount Point"));
    if (sHost.isEmpty())
        return Refuse(tr("Please input Server Name"));
    QString sRole, sUser;
    // A server sends the two quote characters as its user, the same text FillNtrip treats as "no
    // user".
    if (ui.pNtripSever->isChecked())
        sRole = QStringLiteral("server"), sUser = QStringLiteral("\"\"");
    else if (ui.pNtripClient->isChecked())
    {
        sUser = ui.pUsernameText->text();
        if (sUser.isEmpty())
            return Refuse(tr("Please input Username "));
        sRole = QStringLiteral("client");
    }
    else
        return Refuse(tr("Please choose Server or Client."));
    // Each is one field of the command: a blank would split it.
    const struct
    {
        const QString& sText;
        const QLabel* pCaption;
    } fields[] = {{sHost, ui.pNtripName},
                  {sPort, ui.label_196},
                  {sUser, ui.pUsernamelabel},
                  {sPassword, ui.label_198},
                  {sMount, ui.pMountPointText}};
    // The quote pair has no blank, so a server's user passes this check.
    for (const auto& field : fields)
        if (HasSeparator(field.sText))
            return Refuse(tr("%1 must be one word, without blanks.").arg(field.pCaption->text()));
    // The host is joined to the port with ":", so a colon inside it would shift the port.
    if (sHost.contains(QLatin1Char(':')))
        return Refuse(tr("%1 must not contain \":\".").arg(ui.pNtripName->text()));
    static const QRegularExpression kPort(QStringLiteral("^\\d{1,5}$"));
    // Up to five digits from 1 to 65535: "0" and "65536" are refused, "00080" passes.
    if (!kPort.match(sPort).hasMatch() || sPort.toInt() < 1 || sPort.toInt() > 65535)
        return Refuse(tr("%1 must be a number from %2 to %3.").arg(ui.label_196->text()).arg(1).arg(65535));
    // e.g. "NTRIPCONFIG ncom1 client v2 <host>:2101 MOUNT user pass\r\n"; no saveconfig follows.
    return QStringLiteral("NTRIPCONFIG ncom1 ") + sRole + QLatin1Char(' ') + sVersion + QLatin1Char(' ') + sHost +
           QLatin1Char(':') + sPort + QLatin1Char(' ') + sMount + QLatin1Char(' ') + sUser + QLatin1Char(' ') +
           sPassword + QStringLiteral("\r\n");
}
