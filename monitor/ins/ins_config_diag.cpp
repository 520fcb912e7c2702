#include "monitor/ins/ins_config_diag.h"
#include "monitor/shell/shell_log.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include "monitor/parsing/receiver_config.h"
#include "monitor/shell/monitor_prompt.h"
#include "monitor/shell/receiver_values.h"
#include "monitor/shell/view_payload.h"

namespace
{
// The alignment modes as shown; each is sent as the receiver's word, which is
// the text shown but for the dual-antenna mode (DUALANT). The heading mode is
// the last of each list.
const char* const kSingleAntennaModes[] = {"NONE", "AUTO", "STATIC", "DYNAMIC", "EXTERNAL HEADING"};
const char* const kDualAntennaModes[] = {"NONE", "AUTO", "STATIC", "DYNAMIC", "DUAL ANTENNA", "EXTERNAL HEADING"};
const char kHeadingMode[] = "EXTERNAL HEADING";
const char kDualAntennaMode[] = "DUAL ANTENNA";
const char kDualAntennaWord[] = "DUALANT";

// The vehicle profiles: the text shown and the receiver's word, index for index.
const char* const kProfileTexts[] = {
    QT_TRANSLATE_NOOP("QZvINSConfig", "DEFAULT"), QT_TRANSLATE_NOOP("QZvINSConfig", "LAND VEHICLE"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "MARINE"),  QT_TRANSLATE_NOOP("QZvINSConfig", "FIXED WING"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "VTOL"),    QT_TRANSLATE_NOOP("QZvINSConfig", "RAIL"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "LOW SPEED"),
};
const char* const kProfileKeywords[] = {"DEFAULT",    "LAND_BASIC", "MARINE_BASIC", "FIXEDWING_BASIC",
                                        "VTOL_BASIC", "RAIL_BASIC", "LOWSPEED"};
constexpr int kProfileCount = static_cast<int>(sizeof kProfileKeywords / sizeof kProfileKeywords[0]);

// The refusals of the mounting angles and of the three lever-arm groups, in
// the order their fields are checked: X, X 1-sigma, Y, Y 1-sigma, Z, Z 1-sigma.
const char* const kMountingMessages[] = {
    QT_TRANSLATE_NOOP("QZvINSConfig", "X range is -180~180 degree"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "X 1-sigma range is 0~45 degree"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "y range is -180~180 degree"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "y 1-sigma range is  0~45 degree"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "z range is -180~180 degree"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "z 1-sigma range is  0~45 degree"),
};
const char* const kLeverArmMessages[] = {
    QT_TRANSLATE_NOOP("QZvINSConfig", "IMU to Primary GNSS Lever Arm X range is -100-100 m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "IMU to Primary GNSS Lever Arm X 1-sigma range is 0~10 m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "IMU to Primary GNSS Lever Arm Y range is -100~100 m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "IMU to Primary GNSS Lever Arm y 1-sigma range is 0~10m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "IMU to Primary GNSS Lever Arm Z range is -100~100 m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "IMU to Primary GNSS Lever Arm z 1-sigma range is 0~10m"),
};
const char* const kBaselineMessages[] = {
    QT_TRANSLATE_NOOP("QZvINSConfig", "Primary to Secondary GNSS Baseline Vector X range is -100~100 m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "Primary to Secondary GNSS Baseline Vector X 1-sigma range is 0~10m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "Primary to Secondary GNSS Baseline Vector Y range is -100~100 m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "Primary to Secondary GNSS Baseline Vector y 1-sigma range is 0~10m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "Primary to Secondary GNSS Baseline Vector Z range is -100~100 m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "Primary to Secondary GNSS Baseline Vector z 1-sigma range is 0~10m"),
};
const char* const kVehicleMessages[] = {
    QT_TRANSLATE_NOOP("QZvINSConfig", "IMU to Vehicle Lever Arm X range is -100~100 m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "IMU to Vehicle Lever Arm X 1-sigma range is 0~10m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "IMU to Vehicle Lever Arm y range is -100~100 m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "IMU to Vehicle Lever Arm y 1-sigma range is 0~10m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "IMU to Vehicle Lever Arm z range is -100~100 m"),
    QT_TRANSLATE_NOOP("QZvINSConfig", "IMU to Vehicle Lever Arm z 1-sigma range is 0~10m"),
};

QString Tr(const char* pText) { return QCoreApplication::translate("QZvINSConfig", pText); }

QStringList Words(const char* const* pWords, int nWords)
{
    QStringList list;
    for (int i = 0; i < nWords; ++i)
        list << QLatin1String(pWords[i]);
    return list;
}

// A plain decimal number as the receiver reads one: digits with an optional
// fraction and sign, written with "." whatever the locale; no blank, exponent
// or word (such as "inf").
bool ReadDecimal(const QString& sText, float* pValue)
{
    static const QRegularExpression kDecimal(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!kDecimal.match(sText).hasMatch())
        return false;
    *pValue = sText.toFloat();
    return true;
}

// The six values of a group as the command's fields: X Y Z, then their 1-sigma.
QString AxesText(const Ui_QZvINSConfigWindow::AXES_T& Axes)
{
    QStringList fields;
    for (const QLineEdit* pEdit : Axes.pValue)
        fields << pEdit->text();
    for (const QLineEdit* pEdit : Axes.pStd)
        fields << pEdit->text();
    return fields.join(QLatin1Char(' '));
}

// A group's values and 1-sigma fields as the receiver wrote them.
void FillAxes(const Ui_QZvINSConfigWindow::AXES_T& Axes, const INS_AXES_T& Values)
{
    for (int i = 0; i < 3; ++i)
    {
        Axes.pValue[i]->setText(Values.Values[i]);
        Axes.pStd[i]->setText(Values.Values[3 + i]);
    }
}

QList<QWidget*> AxesWidgets(const Ui_QZvINSConfigWindow::AXES_T& Axes)
{
    QList<QWidget*> widgets;
    for (int i = 0; i < 3; ++i)
        widgets << Axes.pValue[i] << Axes.pStd[i];
    return widgets;
}
} // namespace

QZvINSConfig::QZvINSConfig(QWidget* pParent) : QDialog(pParent)
{
    m_Ui.setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    Ui_QZvINSConfigWindow& ui = m_Ui;
    m_pValues = new CReceiverValues(V_COUNT, this);
    m_pValues->Watch(V_ALIGN_SPEED, {ui.qSpeedThreshold});
    m_pValues->Watch(V_PROFILE, {ui.pReceiverDyM});
    m_pValues->Watch(V_ALIGN_MODE, {ui.qAlignmentModeBox, ui.pHeadingLineEdit});
    m_pValues->Watch(V_ROTATION, {ui.pMountingType});
    const struct
    {
        int iValue;
        const Ui_QZvINSConfigWindow::AXES_T& Axes;
    } groups[] = {{V_ROTATION, ui.Mounting},
                  {V_LEVER_ARM, ui.LeverArm},
                  {V_BASELINE, ui.Baseline},
                  {V_VEHICLE_LEVER_ARM, ui.Vehicle}};
    for (const auto& g : groups)
        for (QWidget* p : AxesWidgets(g.Axes))
            m_pValues->Watch(g.iValue, {p});
    // The rear wheel page is not offered.
    ui.pINSWindow->removeTab(ui.pINSWindow->indexOf(ui.pRearWheelPage));
    m_SingleAntennaList = Words(kSingleAntennaModes, 5);
    m_DualAntennaList = Words(kDualAntennaModes, 6);
    FillProfiles();
    SetAlignmentList(m_SingleAntennaList);
    ui.qHeadingLable->hide();
    ui.pHeadingLineEdit->hide();
    ui.pHeadingDegreeLable->hide();
    ui.pMountingType->setChecked(true);
    OnMountingType();
    FitSize();

    connect(ui.pINSEnCheck, &QCheckBox::clicked, this, &QZvINSConfig::OnINSEncheck);
    connect(ui.pMountingOKButton, &QPushButton::clicked, this, &QZvINSConfig::OnINSMounting);
    connect(ui.pGNSSLAOKButton, &QPushButton::clicked, this, &QZvINSConfig::OnINSGNSSLA);
    connect(ui.pGeneralOKButton, &QPushButton::clicked, this, &QZvINSConfig::OnGeneralOkBtnClick);
    for (QPushButton* pCancel : {ui.pGeneralCancelButton, ui.pMountingCancelButton, ui.pGNSSLACancelButton})
        connect(pCancel, &QPushButton::clicked, this, &QZvINSConfig::OnCloseWindow);
    connect(ui.pMountingType, &QCheckBox::clicked, this, &QZvINSConfig::OnMountingType);
    connect(ui.qAlignmentModeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QZvINSConfig::OnAlignmentMode);
}

QZvINSConfig::~QZvINSConfig() = default;

void QZvINSConfig::FitSize()
{
    // The form's size, or more where the texts of the language in use need it.
    setFixedSize(QSize(690, 560).expandedTo(sizeHint()));
}

void QZvINSConfig::FillProfiles()
{
    const int iProfile = m_Ui.pReceiverDyM->currentIndex();
    m_ProfileDisplayList.clear();
    for (const char* pText : kProfileTexts)
        m_ProfileDisplayList << Tr(pText);
    m_Ui.pReceiverDyM->clear();
    m_Ui.pReceiverDyM->addItems(m_ProfileDisplayList);
    // A profile of the receiver's own is shown and sent as it wrote it.
    if (!m_sOwnProfile.isEmpty())
        m_Ui.pReceiverDyM->addItem(m_sOwnProfile, m_sOwnProfile);
    // A language change keeps the profile chosen.
    m_Ui.pReceiverDyM->setCurrentIndex(iProfile);
}

void QZvINSConfig::SetAlignmentList(const QStringList& List)
{
    // The modes of two words name what the receiver's keyword means and read
    // in the user's language; the one-word modes are the receiver's keywords.
    static const char* const kShownModes[] = {QT_TR_NOOP("DUAL ANTENNA"), QT_TR_NOOP("EXTERNAL HEADING")};
    const int iCurrent = m_Ui.qAlignmentModeBox->currentIndex();
    m_Ui.qAlignmentModeBox->clear();
    for (const QString& sMode : List)
    {
        QString sShown = sMode;
        for (const char* p : kShownModes)
            if (sMode == QLatin1String(p))
                sShown = tr(p);
        m_Ui.qAlignmentModeBox->addItem(sShown);
    }
    // A mode of the receiver's own is shown and sent as it wrote it.
    if (!m_sOwnAlignMode.isEmpty())
        m_Ui.qAlignmentModeBox->addItem(m_sOwnAlignMode, m_sOwnAlignMode);
    // The same list shown again (a language change) keeps its choice.
    m_Ui.qAlignmentModeBox->setCurrentIndex(List == m_ShownModes && iCurrent < m_Ui.qAlignmentModeBox->count()
                                                 ? iCurrent
                                                 : -1);
    m_ShownModes = List;
}

// ---- Opening, refreshing, language ----

void QZvINSConfig::OnShowDialog()
{
    // Each opening asks the receiver again; nothing shown before is sent.
    m_PortID = m_pPortTab ? m_pPortTab->GetCurPortID() : 0;
    ResetPages();
    SetWindowTitleForPort();
    show();
    raise();
    activateWindow();
}

void QZvINSConfig::ResetPages()
{
    Ui_QZvINSConfigWindow& ui = m_Ui;
    ui.retranslateUi(this);
    for (QLineEdit* pEdit : findChildren<QLineEdit*>())
        pEdit->clear();
    m_sOwnProfile.clear();
    m_sOwnAlignMode.clear();
    FillProfiles();
    ui.pReceiverDyM->setCurrentIndex(-1);
    m_sBoardType = QStringLiteral("912");
    m_CurrentList.clear();
    m_ShownModes.clear();
    SetAlignmentList(m_SingleAntennaList);
    ui.pGNSSBaselineGroup->setEnabled(true);
    ui.pMountingType->setChecked(true);
    OnMountingType();
    OnAlignmentMode();
    // The switch as the dialog starts, until the reply says whether INS runs.
    ui.pINSEnCheck->setChecked(true);
    for (int i = 0; i < ui.pINSWindow->count(); ++i)
        ui.pINSWindow->widget(i)->setEnabled(true);
    m_pValues->Reset();
}

void QZvINSConfig::SetWindowTitleForPort()
{
    QString sTitle = QCoreApplication::translate("QZvINSConfigWindow", "INS");
    const QString sTab = m_pPortTab && m_PortID != 0 ? m_pPortTab->GetPortInfo(m_PortID).TabText : QString();
    if (!sTab.isEmpty())
        sTitle += QStringLiteral(" - ") + sTab;
    setWindowTitle(sTitle);
}

void QZvINSConfig::OnLanguageUpdate()
{
    // The form puts its default texts back; what was read or typed stays.
    QHash<QLineEdit*, QString> edits;
    for (QLineEdit* pEdit : findChildren<QLineEdit*>())
        edits.insert(pEdit, pEdit->text());
    m_Ui.retranslateUi(this);
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        it.key()->setText(it.value());
    SetWindowTitleForPort();
    FillProfiles();
    SetAlignmentList(QStringList(m_ShownModes));
    FitSize();
}

void QZvINSConfig::OnUpdateDiag(void* pPortTab)
{
    const CPortTab* pTabs = PortTabPayload(pPortTab);
    // Only the reply of the port the dialog was opened on fills it.
    if (pTabs == nullptr || m_PortID == 0 || pTabs->GetStatusReplyPortID() != m_PortID)
        return;
    const RECEIVER_CONFIG_T* pConfig = pTabs->GetReceiverConfig(m_PortID);
    if (pConfig == nullptr || pConfig->User.eReply != READ_OK)
        return;
    qCDebug(lcWindows, "QZvINSConfig OnUpdateDiag");
    Ui_QZvINSConfigWindow& ui = m_Ui;
    const USER_CONFIG_T& user = pConfig->User;
    m_sBoardType = pTabs->GetPortInfo(m_PortID).Property.Model;
    m_CurrentList.clear();
    // Single-antenna boards have no baseline; the box shows the list that its
    // selections are looked up in.
    if (m_sBoardType.contains(QLatin1String("912")) || m_sBoardType.contains(QLatin1String("9C2")))
    {
        ui.pGNSSBaselineGroup->setEnabled(false);
        m_CurrentList = m_SingleAntennaList;
    }
    else if (m_sBoardType.contains(QLatin1String("906")) || m_sBoardType.contains(QLatin1String("908")))
    {
        ui.pGNSSBaselineGroup->setEnabled(true);
        m_CurrentList = m_DualAntennaList;
    }
    if (user.InsEnabled.IsRead())
        ui.pINSEnCheck->setChecked(user.InsEnabled.Value);

    // Each setting the user has not edited shows what the receiver reports.
    auto fill = [this](int iValue, READ_STATE_E eState) {
        m_pValues->SetRead(iValue, eState);
        return eState == READ_OK && !m_pValues->IsTyped(iValue);
    };
    if (fill(V_ALIGN_SPEED, user.AlignSpeed.eState))
        ui.qSpeedThreshold->setText(user.AlignSpeed.Value);
    if (fill(V_PROFILE, user.InsProfile.eState))
    {
        const QStringList keywords = Words(kProfileKeywords, kProfileCount);
        const int i = keywords.indexOf(user.InsProfile.Value);
        m_sOwnProfile = i < 0 ? user.InsProfile.Value : QString();
        FillProfiles();
        ui.pReceiverDyM->setCurrentIndex(i < 0 ? kProfileCount : i);
    }
    const bool bAlign = fill(V_ALIGN_MODE, user.AlignMode.eState);
    if (bAlign || !m_pValues->IsTyped(V_ALIGN_MODE))
    {
        // The receiver's mode in the list of this board, or as its own word.
        const QString& sWord = user.AlignMode.Value.sMode;
        const QString sMode = sWord == QLatin1String("AZI")       ? QLatin1String(kHeadingMode)
                              : sWord == QLatin1String(kDualAntennaWord) ? QLatin1String(kDualAntennaMode)
                                                                         : sWord;
        const QStringList& modes = m_CurrentList.isEmpty() ? m_SingleAntennaList : m_CurrentList;
        m_sOwnAlignMode = bAlign && !modes.contains(sMode) ? sWord : QString();
        SetAlignmentList(modes);
        if (bAlign)
        {
            ui.qAlignmentModeBox->setCurrentIndex(m_sOwnAlignMode.isEmpty() ? modes.indexOf(sMode) : modes.size());
            ui.pHeadingLineEdit->setText(user.AlignMode.Value.sHeading);
        }
    }
    if (fill(V_ROTATION, user.InsRotation.eState))
    {
        ui.pMountingType->setChecked(user.InsRotation.Value.bAuto);
        if (!user.InsRotation.Value.bAuto)
            FillAxes(ui.Mounting, user.InsRotation.Value.Angles);
        OnMountingType();
    }
    const struct
    {
        int iValue;
        const READ_T<INS_AXES_T>& Read;
        const Ui_QZvINSConfigWindow::AXES_T& Axes;
    } groups[] = {{V_LEVER_ARM, user.LeverArm, ui.LeverArm},
                  {V_BASELINE, user.Baseline, ui.Baseline},
                  {V_VEHICLE_LEVER_ARM, user.VehicleLeverArm, ui.Vehicle}};
    for (const auto& g : groups)
        if (fill(g.iValue, g.Read.eState))
            FillAxes(g.Axes, g.Read.Value);
    // The heading widgets follow the mode now selected.
    OnAlignmentMode();
}

// ---- Controls ----

void QZvINSConfig::OnCloseWindow() { close(); }

void QZvINSConfig::OnMountingType()
{
    const bool bManual = !m_Ui.pMountingType->isChecked();
    for (QLineEdit* pAngle : m_Ui.Mounting.pValue)
        pAngle->setEnabled(bManual);
}

void QZvINSConfig::OnAlignmentMode()
{
    // The heading mode is the last of the board's modes; a mode of the
    // receiver's own, shown after them, has no heading.
    const int iMode = m_Ui.qAlignmentModeBox->currentIndex();
    const bool bHeading = iMode >= 0 && iMode == m_ShownModes.size() - 1;
    m_Ui.qHeadingLable->setVisible(bHeading);
    m_Ui.pHeadingLineEdit->setVisible(bHeading);
    m_Ui.pHeadingDegreeLable->setVisible(bHeading);
}

// ---- Commands ----

QString QZvINSConfig::Refuse(const QString& sText)
{
    MonitorPrompt()->Message(this, QMessageBox::Warning, tr("Warning"), sText);
    return QString();
}

bool QZvINSConfig::SendToReceiver(const QString& sCommand)
{
    if (m_PortID == 0 || m_pPortTab == nullptr || m_pPortTab->GetTabIndexByPortID(m_PortID) < 0)
    {
        Refuse(tr("The port of this receiver is not open: nothing was sent."));
        return false;
    }
    emit SignalSendINSCommnadMsg(sCommand);
    emit SignalSendINSCommandToPort(m_PortID, sCommand.toUtf8());
    return true;
}

bool QZvINSConfig::CheckAxes(const Ui_QZvINSConfigWindow::AXES_T& Axes, double dValueLimit, double dValueMin,
                             double dStdLimit, const char* const* pMessages)
{
    for (int i = 0; i < 6; ++i)
    {
        QLineEdit* pEdit = i % 2 == 0 ? Axes.pValue[i / 2] : Axes.pStd[i / 2];
        const double dMin = i % 2 == 0 ? dValueMin : 0.0;
        const double dMax = i % 2 == 0 ? dValueLimit : dStdLimit;
        float f = 0;
        if (!ReadDecimal(pEdit->text(), &f) || f < dMin || f > dMax)
        {
            // A field left blank (not read, not typed) stays blank: a zero there would be the form's.
            if (!pEdit->text().isEmpty())
                pEdit->setText(QStringLiteral("0.000"));
            Refuse(Tr(pMessages[i]));
            return false;
        }
    }
    return true;
}

QString QZvINSConfig::OnINSEncheck()
{
    const bool bEnable = m_Ui.pINSEnCheck->isChecked();
    for (int i = 0; i < m_Ui.pINSWindow->count(); ++i)
        m_Ui.pINSWindow->widget(i)->setEnabled(bEnable);
    const QString sCommand = bEnable ? QStringLiteral("inscommand enable\r\n") : QStringLiteral("inscommand disable\r\n");
    SendToReceiver(sCommand);
    return sCommand;
}

QString QZvINSConfig::NotSent(int iValue, const QString& sWhat) const
{
    return NotSentLine(sWhat, m_pValues->State(iValue), sWhat);
}

bool QZvINSConfig::SendLines(const QString& sCommand, const QStringList& NotSent)
{
    if (sCommand.isEmpty())
    {
        Refuse(NotSentMessage(NotSent));
        return false;
    }
    if (!SendToReceiver(sCommand))
        return false;
    close();
    if (!NotSent.isEmpty())
        Refuse(NotSentMessage(NotSent));
    return true;
}

void QZvINSConfig::OnGeneralOkBtnClick()
{
    Ui_QZvINSConfigWindow& ui = m_Ui;
    const QComboBox* pModes = ui.qAlignmentModeBox;
    const int iMode = pModes->currentIndex();
    const int iProfile = ui.pReceiverDyM->currentIndex();
    const QString sThreshold = ui.qSpeedThreshold->text();
    float f = 0;
    // Each line goes when its setting was read from the receiver or chosen by the user.
    const bool bSpeed = m_pValues->CanSend(V_ALIGN_SPEED);
    const bool bProfile = m_pValues->CanSend(V_PROFILE);
    const bool bMode = m_pValues->CanSend(V_ALIGN_MODE);
    if (bMode && iMode < 0)
    {
        Refuse(tr("Please choose an alignment mode."));
        return;
    }
    if (bProfile && iProfile < 0)
    {
        Refuse(tr("Please choose a receiver dynamic model."));
        return;
    }
    // Only what the user filled is checked and sent: an empty threshold leaves
    // the receiver's own and its line out.
    if (bSpeed && !sThreshold.isEmpty() && (!ReadDecimal(sThreshold, &f) || f < 0))
    {
        Refuse(tr("The alignment speed threshold must be a number of m/s, such as 0.5."));
        return;
    }
    QStringList notSent;
    QString sCommand;
    if (bSpeed && !sThreshold.isEmpty())
        sCommand += QStringLiteral("set dynalign  ") + sThreshold + QStringLiteral("\r\n");
    else if (!bSpeed)
        notSent << NotSent(V_ALIGN_SPEED, QStringLiteral("DYNALIGN"));
    if (bProfile)
        sCommand += QStringLiteral("SETINSPROFILE ") +
                    (iProfile < kProfileCount ? QLatin1String(kProfileKeywords[iProfile]) : m_sOwnProfile) +
                    QStringLiteral("\r\n");
    else
        notSent << NotSent(V_PROFILE, QStringLiteral("SETINSPROFILE"));
    const QString sOwnMode = pModes->itemData(iMode).toString();
    if (!bMode)
        notSent << NotSent(V_ALIGN_MODE, QStringLiteral("ALIGNMODE"));
    else if (sOwnMode.isEmpty() && iMode == m_ShownModes.size() - 1)
    {
        const QString sHeading = ui.pHeadingLineEdit->text();
        if (!ReadDecimal(sHeading, &f) || !(f > 0.0f && f < 360.0f))
        {
            ui.pHeadingLineEdit->clear();
            Refuse(tr("Heading range is 0~360"));
            return;
        }
        sCommand += QStringLiteral("alignmode azi ") + sHeading + QStringLiteral("\r\n");
    }
    else
    {
        // The receiver's word for the mode, not its shown (translated) text.
        const QString sMode = !sOwnMode.isEmpty() ? sOwnMode : m_ShownModes.value(iMode, pModes->currentText());
        sCommand += QStringLiteral("ALIGNMODE ") +
                    (sMode == QLatin1String(kDualAntennaMode) ? QLatin1String(kDualAntennaWord) : sMode) +
                    QStringLiteral("\r\n");
    }
    SendLines(sCommand, notSent);
}

QString QZvINSConfig::OnINSMounting()
{
    if (!m_pValues->CanSend(V_ROTATION))
    {
        Refuse(NotSentMessage({NotSent(V_ROTATION, QStringLiteral("SETINSROTATION"))}));
        return QString();
    }
    // An automatic estimate sends no angles: only a manual rotation's are checked.
    const bool bAuto = m_Ui.pMountingType->isChecked();
    if (!bAuto && !CheckAxes(m_Ui.Mounting, 180.0, -180.0, 45.0, kMountingMessages))
        return QString();
    const QString sCommand = bAuto ? QStringLiteral("SETINSROTATION Auto\r\n")
                                   : QStringLiteral("SETINSROTATION RBV ") + AxesText(m_Ui.Mounting) +
                                         QStringLiteral("\r\n");
    return SendLines(sCommand, {}) ? sCommand : QString();
}

QString QZvINSConfig::OnINSGNSSLA()
{
    const Ui_QZvINSConfigWindow& ui = m_Ui;
    // A single-antenna board has no baseline: its group is disabled, neither
    // checked nor sent.
    const bool bBaseline = ui.pGNSSBaselineGroup->isEnabledTo(ui.pGNSSBaselineGroup->parentWidget());
    const struct
    {
        int iValue;
        bool bOffered;
        const Ui_QZvINSConfigWindow::AXES_T& Axes;
        const char* const* pMessages;
        const char* pWord; // the command's
        const char* pEnd;  // the primary antenna and baseline lines end with a line feed alone
    } groups[] = {
        {V_LEVER_ARM, true, ui.LeverArm, kLeverArmMessages, "ANT1", "\n"},
        {V_BASELINE, bBaseline, ui.Baseline, kBaselineMessages, "ANT2", "\n"},
        {V_VEHICLE_LEVER_ARM, true, ui.Vehicle, kVehicleMessages, "RBV", "\r\n"},
    };
    // One message of the groups read from the receiver or typed by the user.
    QString sCommand;
    QStringList notSent;
    for (const auto& g : groups)
    {
        if (!g.bOffered)
            continue;
        if (!m_pValues->CanSend(g.iValue))
        {
            notSent << NotSent(g.iValue, QStringLiteral("SETINSTRANSLATION ") + QLatin1String(g.pWord));
            continue;
        }
        if (!CheckAxes(g.Axes, 100.0, -100.0, 10.0, g.pMessages))
            return QString();
        sCommand += QStringLiteral("SETINSTRANSLATION  ") + QLatin1String(g.pWord) + QLatin1Char(' ') +
                    AxesText(g.Axes) + QLatin1String(g.pEnd);
    }
    return SendLines(sCommand, notSent) ? sCommand : QString();
}
