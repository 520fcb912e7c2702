/*
 * Dialog with three separate converters. The first converts latitude and longitude between decimal
 * degrees, NMEA and degrees-minutes-seconds forms; the second converts geodetic coordinates to and
 * from XYZ; the third converts GPS week and seconds to and from UTC. The constructor builds the
 * UI, fills the combos, wires the signals, and then runs the three mode handlers once so that
 * visibility and labels match the starting combo indexes. OnLanguageUpdate repeats that after
 * retranslating. Each convert handler reads and checks its fields, warns through MonitorPrompt and
 * stops at the first bad field, and otherwise writes the results computed by the lon_lat_convert
 * routines.
 */
#include "monitor/tools/lon_lat_convert_diag.h"

#include <QSignalBlocker>
#include <cmath>

#include "monitor/shell/monitor_prompt.h"
#include "monitor/tools/lon_lat_convert.h"
#include "ui_LonAndLatConvertDiag.h"

namespace
{
// Combo indexes; they must follow the item order set in FillCombos.
enum : int
{
    COOR_TO_XYZ = 0,
    COOR_TO_GEODETIC = 1,
    TIME_TO_UTC = 0,
    TIME_TO_WEEK = 1,
};

// Replaces a combo's items but keeps its index, turning -1 (empty) into 0. The signal blocker
// stops handlers from running on a half-filled combo.
void Refill(QComboBox* pCombo, const QStringList& items)
{
    const QSignalBlocker block(pCombo);
    const int nIndex = qMax(0, pCombo->currentIndex());
    pCombo->clear();
    pCombo->addItems(items);
    pCombo->setCurrentIndex(nIndex);
}

// Fixed-point text, for example Fixed(1.5, 3) gives "1.500".
QString Fixed(double dValue, int nDecimals) { return QString::number(dValue, 'f', nDecimals); }
} // namespace

QLonAndLatConvertDiag::QLonAndLatConvertDiag(QWidget* pParent)
    : QDialog(pParent), m_pUi(std::make_unique<Ui::LonAndLatConvertDiag>())
{
    m_pUi->setupUi(this);
    setObjectName(QStringLiteral("QLonAndLatConvertDiag"));
    FillCombos();
    // Dates the time routines take: from the start of GPS time to the end of 2099.
    m_pUi->pDateTimeEdit->setMinimumDateTime(QDateTime(QDate(1980, 1, 6), QTime(0, 0), Qt::UTC));
    m_pUi->pDateTimeEdit->setMaximumDateTime(QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59), Qt::UTC));
    m_pUi->pDateTimeEdit->setDateTime(QDateTime::currentDateTimeUtc());

    // QOverload selects the int overload of currentIndexChanged.
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(m_pUi->pThreeFormatCheckBox, &QCheckBox::toggled, this, &QLonAndLatConvertDiag::OnThreeOutFormat);
    connect(m_pUi->qInputFormatcomboBox, changed, this, &QLonAndLatConvertDiag::OnThreeOutFormat);
    connect(m_pUi->qOutFormatcomboBox, changed, this, &QLonAndLatConvertDiag::OnThreeOutFormat);
    connect(m_pUi->pConvertButton, &QPushButton::clicked, this, &QLonAndLatConvertDiag::OnConvertButtonClick);
    connect(m_pUi->pCoorTransButton, &QPushButton::clicked, this, &QLonAndLatConvertDiag::OnCoorTransButtonClick);
    connect(m_pUi->pCoorTransModeComboBox, changed, this, &QLonAndLatConvertDiag::OnCoorTransModeChanged);
    connect(m_pUi->pTimeTransModeComboBox, changed, this, &QLonAndLatConvertDiag::OnTimeTransModeChanged);
    connect(m_pUi->pTimeConvertButton, &QPushButton::clicked, this,
            &QLonAndLatConvertDiag::OnTimeCycleConvertButtonClick);
    connect(m_pUi->pCancelButton, &QPushButton::clicked, this, &QDialog::close);
    // Brings the widgets in line with the starting combo indexes.
    OnThreeOutFormat();
    OnCoorTransModeChanged();
    OnTimeTransModeChanged();
}

QLonAndLatConvertDiag::~QLonAndLatConvertDiag() = default;

// The item order must match POS_FORM_* and the COOR_/TIME_ values, because handlers compare
// indexes against them.
void QLonAndLatConvertDiag::FillCombos()
{
    const QStringList forms = {tr("Degree"), tr("NMEA"), tr("Degree Min Sec")};
    Refill(m_pUi->qInputFormatcomboBox, forms);
    Refill(m_pUi->qOutFormatcomboBox, forms);
    Refill(m_pUi->pCoorTransModeComboBox, {tr("Latitude and longitude to XYZ"), tr("XYZ to Latitude and longitude")});
    Refill(m_pUi->pTimeTransModeComboBox, {tr("Weeks seconds to UTC"), tr("UTC to Weeks seconds")});
}

// Also brings an already open dialog to the front and gives it focus.
void QLonAndLatConvertDiag::OnShowDialog()
{
    show();
    raise();
    activateWindow();
}

void QLonAndLatConvertDiag::OnLanguageUpdate()
{
    // retranslateUi does not reach texts set in code; FillCombos retranslates the combos and keeps
    // their indexes.
    m_pUi->retranslateUi(this);
    FillCombos();
    // Texts the modes and forms set in code.
    OnThreeOutFormat();
    OnCoorTransModeChanged();
    OnTimeTransModeChanged();
}

void QLonAndLatConvertDiag::Warn(const QString& sText)
{
    MonitorPrompt()->Message(this, QMessageBox::Warning, tr("Error"), sText);
}

bool QLonAndLatConvertDiag::FieldNumber(QLineEdit* pEdit, double* pValue)
{
    // On failure it warns with the text quoted as entered.
    if (ReadNumber(pEdit->text().toStdString(), pValue))
        return true;
    Warn(tr("\"%1\" is not a number!").arg(pEdit->text()));
    return false;
}

bool QLonAndLatConvertDiag::InRange(double dValue, double dLimit, const QString& sMessage)
{
    // The limit is inclusive: 90 passes and 90.0001 fails.
    if (std::fabs(dValue) <= dLimit)
        return true;
    Warn(sMessage);
    return false;
}

QString QLonAndLatConvertDiag::AngleRangeMessage(bool bLatitude) const
{
    return bLatitude ? tr("The latitude must lie between -90 and 90!")
                     : tr("The longitude must lie between -180 and 180!");
}

// ---- Lon and Lat ----

void QLonAndLatConvertDiag::OnThreeOutFormat()
{
    // Chooses the visible widgets. With all forms checked and input not DMS, a single line edit is
    // shown. Without the check and with input not DMS, separate longitude and latitude edits are
    // shown. DMS input always shows six fields. Output rows show all three forms when checked,
    // otherwise only the selected one.
    Ui::LonAndLatConvertDiag& ui = *m_pUi;
    const bool bAll = ui.pThreeFormatCheckBox->isChecked();
    const int nIn = ui.qInputFormatcomboBox->currentIndex();
    const int nOut = ui.qOutFormatcomboBox->currentIndex();
    ui.pOutputGroup->setTitle(bAll ? tr("Degree Min Sec") : tr("Output"));
    // All three forms at once read a position log or an NMEA sentence; the
    // degrees-minutes-seconds form always has fields of its own.
    const bool bLine = bAll && nIn != POS_FORM_DMS;
    const bool bPair = !bAll && nIn != POS_FORM_DMS;
    const bool bDms = nIn == POS_FORM_DMS;
    for (QWidget* p : {static_cast<QWidget*>(ui.pInputLineLabel), static_cast<QWidget*>(ui.pInputlineEdit)})
        p->setVisible(bLine);
    for (QWidget* p : {ui.pInputLonLabel, ui.pInputLatLabel})
        p->setVisible(bPair);
    for (QLineEdit* p : {ui.pInputLonlineEdit, ui.pInputLatlineEdit})
        p->setVisible(bPair);
    for (QWidget* p : QList<QWidget*>{ui.pInputLonDmsLabel, ui.pInputLonDegEdit, ui.pInputLonDegUnit, ui.pInputLonMinEdit,
                                      ui.pInputLonMinUnit, ui.pInputLonSecEdit, ui.pInputLonSecUnit, ui.pInputLatDmsLabel,
                                      ui.pInputLatDegEdit, ui.pInputLatDegUnit, ui.pInputLatMinEdit, ui.pInputLatMinUnit,
                                      ui.pInputLatSecEdit, ui.pInputLatSecUnit})
        p->setVisible(bDms);
    const QList<QWidget*> rows[3] = {{ui.pOutDegreeLabel, ui.pOutLonDegreeEdit, ui.pOutLatDegreeEdit},
                                     {ui.pOutNmeaLabel, ui.pOutLonNmeaEdit, ui.pOutLatNmeaEdit},
                                     {ui.pOutDmsLabel, ui.pOutLonDmsEdit, ui.pOutLatDmsEdit}};
    for (int nForm = 0; nForm < 3; ++nForm)
        for (QWidget* p : rows[nForm])
            p->setVisible(bAll || nForm == nOut);
}

// nForm follows the POS_FORM_* order. For DMS the sign is carried separately, so it survives a
// zero degree part.
QString QLonAndLatConvertDiag::FormatAngle(double dDegrees, int nForm) const
{
    switch (nForm)
    {
    case POS_FORM_DEGREE:
        return Fixed(dDegrees, 6) + tr("Degree");
    case POS_FORM_NMEA:
        return Fixed(DegreesToNmea(dDegrees), 6) + tr("Degree '");
    default:
    {
        const DMS_ANGLE_T a = DegreesToDms(dDegrees);
        return DmsText((a.Negative ? QStringLiteral("-") : QString()) + QString::number(a.Degrees),
                       QString::number(a.Minutes), Fixed(a.Seconds, 4));
    }
    }
}

QString QLonAndLatConvertDiag::DmsText(const QString& sDegrees, const QString& sMinutes, const QString& sSeconds) const
{
    return sDegrees + tr("Degree ") + sMinutes + QStringLiteral("' ") + sSeconds + QStringLiteral("'' ");
}

// Only coordinates that were entered are written; the other edits keep their old text.
void QLonAndLatConvertDiag::ShowOutputs(double dLat, bool bHasLat, double dLon, bool bHasLon, bool bAllForms)
{
    Ui::LonAndLatConvertDiag& ui = *m_pUi;
    QLineEdit* const lonEdits[3] = {ui.pOutLonDegreeEdit, ui.pOutLonNmeaEdit, ui.pOutLonDmsEdit};
    QLineEdit* const latEdits[3] = {ui.pOutLatDegreeEdit, ui.pOutLatNmeaEdit, ui.pOutLatDmsEdit};
    const int nOut = ui.qOutFormatcomboBox->currentIndex();
    for (int nForm = 0; nForm < 3; ++nForm)
    {
        if (!bAllForms && nForm != nOut)
            continue;
        if (bHasLon)
            lonEdits[nForm]->setText(FormatAngle(dLon, nForm));
        if (bHasLat)
            latEdits[nForm]->setText(FormatAngle(dLat, nForm));
    }
}

// When the input and output forms match, the typed text is copied rather than converted and
// formatted again, so nothing is rounded. Blank DMS parts show as 0.
void QLonAndLatConvertDiag::ShowInputTexts(bool bHasLat, bool bHasLon)
{
    Ui::LonAndLatConvertDiag& ui = *m_pUi;
    const auto dmsText = [this](QLineEdit* pDeg, QLineEdit* pMin, QLineEdit* pSec)
    {
        const auto text = [](QLineEdit* p)
        { return p->text().trimmed().isEmpty() ? QStringLiteral("0") : p->text().trimmed(); };
        return DmsText(text(pDeg), text(pMin), text(pSec));
    };
    switch (ui.qInputFormatcomboBox->currentIndex())
    {
    case POS_FORM_DEGREE:
    case POS_FORM_NMEA:
    {
        const bool bDegree = ui.qInputFormatcomboBox->currentIndex() == POS_FORM_DEGREE;
        if (bHasLon)
            (bDegree ? ui.pOutLonDegreeEdit : ui.pOutLonNmeaEdit)->setText(ui.pInputLonlineEdit->text().trimmed());
        if (bHasLat)
            (bDegree ? ui.pOutLatDegreeEdit : ui.pOutLatNmeaEdit)->setText(ui.pInputLatlineEdit->text().trimmed());
        break;
    }
    default:
        if (bHasLon)
            ui.pOutLonDmsEdit->setText(dmsText(ui.pInputLonDegEdit, ui.pInputLonMinEdit, ui.pInputLonSecEdit));
        if (bHasLat)
            ui.pOutLatDmsEdit->setText(dmsText(ui.pInputLatDegEdit, ui.pInputLatMinEdit, ui.pInputLatSecEdit));
        break;
    }
}

// With all three fields blank, the coordinate counts as absent and the call succeeds. If any field
// is filled, blank parts count as 0.
bool QLonAndLatConvertDiag::ReadDmsInput(QLineEdit* pDeg, QLineEdit* pMin, QLineEdit* pSec, double* pValue, bool* pHas)
{
    *pHas = !pDeg->text().trimmed().isEmpty() || !pMin->text().trimmed().isEmpty() ||
            !pSec->text().trimmed().isEmpty();
    if (!*pHas)
        return true;
    double d[3] = {0.0, 0.0, 0.0};
    QLineEdit* const edits[3] = {pDeg, pMin, pSec};
    for (int i = 0; i < 3; ++i)
        if (!edits[i]->text().trimmed().isEmpty() && !FieldNumber(edits[i], &d[i]))
            return false;
    // The sign is written on the degrees, also when they are 0 ("-0 30' 0''").
    const bool bNegative = pDeg->text().trimmed().startsWith(QLatin1Char('-'));
    if (!DmsToDegrees(d[0], d[1], d[2], bNegative, pValue))
    {
        Warn(tr("The minutes and seconds must be below 60!"));
        return false;
    }
    return true;
}

// Reads longitude and then latitude, from DMS fields or a single edit, converting NMEA values to
// degrees. Range checks apply to the degrees. It stops with a warning at the first error; a blank
// coordinate leaves its has flag false and its value untouched.
bool QLonAndLatConvertDiag::ReadSingleInput(double* pLat, bool* pHasLat, double* pLon, bool* pHasLon)
{
    Ui::LonAndLatConvertDiag& ui = *m_pUi;
    const int nIn = ui.qInputFormatcomboBox->currentIndex();
    QLineEdit* const edits[2] = {ui.pInputLonlineEdit, ui.pInputLatlineEdit};
    double* const values[2] = {pLon, pLat};
    bool* const has[2] = {pHasLon, pHasLat};
    const double limits[2] = {LONGITUDE_LIMIT_DEG, LATITUDE_LIMIT_DEG};
    for (int i = 0; i < 2; ++i)
    {
        if (nIn == POS_FORM_DMS)
        {
            const bool bLat = i == 1;
            if (!ReadDmsInput(bLat ? ui.pInputLatDegEdit : ui.pInputLonDegEdit,
                              bLat ? ui.pInputLatMinEdit : ui.pInputLonMinEdit,
                              bLat ? ui.pInputLatSecEdit : ui.pInputLonSecEdit, values[i], has[i]))
                return false;
        }
        else
        {
            *has[i] = !edits[i]->text().trimmed().isEmpty();
            if (!*has[i])
                continue;
            double dValue = 0.0;
            if (!FieldNumber(edits[i], &dValue))
                return false;
            if (nIn == POS_FORM_NMEA && !NmeaToDegrees(dValue, &dValue))
            {
                Warn(tr("The minutes and seconds must be below 60!"));
                return false;
            }
            *values[i] = dValue;
        }
        if (*has[i] && !InRange(*values[i], limits[i], AngleRangeMessage(i == 1)))
            return false;
    }
    return true;
}

void QLonAndLatConvertDiag::OnConvertButtonClick()
{
    Ui::LonAndLatConvertDiag& ui = *m_pUi;
    double dLat = 0.0, dLon = 0.0;
    // Both flags start true because the line parsers always give both coordinates.
    bool bHasLat = true, bHasLon = true;
    const bool bAll = ui.pThreeFormatCheckBox->isChecked();
    const int nIn = ui.qInputFormatcomboBox->currentIndex();
    // With all forms checked, DMS input still goes through ReadSingleInput, because the single
    // line edit is hidden then.
    if (bAll && nIn == POS_FORM_DEGREE)
    {
        if (!PositionFromLog(ui.pInputlineEdit->text().toStdString(), &dLat, &dLon))
        {
            Warn(tr("The input format is not correct, please enter the complete Pos information!"));
            return;
        }
    }
    else if (bAll && nIn == POS_FORM_NMEA)
    {
        if (!PositionFromNmea(ui.pInputlineEdit->text().toStdString(), &dLat, &dLon))
        {
            Warn(tr("The input format is not correct, please enter the complete NMEA information!"));
            // Only the NMEA line is cleared on error; a rejected position log stays for
            // correcting.
            ui.pInputlineEdit->clear();
            return;
        }
    }
    else if (!ReadSingleInput(&dLat, &bHasLat, &dLon, &bHasLon))
        return;
    // The same input and output form is only echoed, via ShowInputTexts.
    if (!bAll && nIn == ui.qOutFormatcomboBox->currentIndex())
        return ShowInputTexts(bHasLat, bHasLon);
    ShowOutputs(dLat, bHasLat, dLon, bHasLon, bAll);
}

// ---- Coordinate Transformation ----

void QLonAndLatConvertDiag::OnCoorTransModeChanged()
{
    Ui::LonAndLatConvertDiag& ui = *m_pUi;
    const QStringList geodetic = {tr("Lon"), tr("Lat"), tr("Hei")};
    const QStringList geodeticUnits = {tr("Degree"), tr("Degree"), tr("m")};
    const QStringList xyz = {tr("X"), tr("Y"), tr("Z")};
    const QStringList xyzUnits = {tr("m"), tr("m"), tr("m")};
    // Any index other than COOR_TO_GEODETIC, -1 included, counts as the to-XYZ mode.
    const bool bToXyz = ui.pCoorTransModeComboBox->currentIndex() != COOR_TO_GEODETIC;
    QLabel* const inLabels[3] = {ui.pCoorIn1Label, ui.pCoorIn2Label, ui.pCoorIn3Label};
    QLabel* const inUnits[3] = {ui.pCoorIn1Unit, ui.pCoorIn2Unit, ui.pCoorIn3Unit};
    QLabel* const outLabels[3] = {ui.pCoorOut1Label, ui.pCoorOut2Label, ui.pCoorOut3Label};
    QLabel* const outUnits[3] = {ui.pCoorOut1Unit, ui.pCoorOut2Unit, ui.pCoorOut3Unit};
    for (int i = 0; i < 3; ++i)
    {
        inLabels[i]->setText(bToXyz ? geodetic[i] : xyz[i]);
        inUnits[i]->setText(bToXyz ? geodeticUnits[i] : xyzUnits[i]);
        outLabels[i]->setText(bToXyz ? xyz[i] : geodetic[i]);
        outUnits[i]->setText(bToXyz ? xyzUnits[i] : geodeticUnits[i]);
    }
}

// All three inputs are required. In XYZ input each value must lie within CARTESIAN_LIMIT_M; in
// geodetic input the longitude, latitude and height are checked against their own limits. Results
// show six decimals.
void QLonAndLatConvertDiag::OnCoorTransButtonClick()
{
    Ui::LonAndLatConvertDiag& ui = *m_pUi;
    QLineEdit* const inputs[3] = {ui.pCoorIn1Edit, ui.pCoorIn2Edit, ui.pCoorIn3Edit};
    const QString empty[3] = {tr("Please enter the value of longitude or X!!!"),
                              tr("Please enter the value of latitude or Y!!!"), tr("Please enter the value of Z!!!")};
    double v[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i)
    {
        if (inputs[i]->text().trimmed().isEmpty())
        {
            Warn(empty[i]);
            return;
        }
        if (!FieldNumber(inputs[i], &v[i]))
            return;
    }
    double out[3] = {0.0, 0.0, 0.0};
    const QString sMetres = tr("X, Y, Z and the height must lie between -1000000000 and 1000000000 m!");
    if (ui.pCoorTransModeComboBox->currentIndex() == COOR_TO_GEODETIC)
    {
        for (double d : v)
            if (!InRange(d, CARTESIAN_LIMIT_M, sMetres))
                return;
        EcefToGeodetic(v[0], v[1], v[2], &out[0], &out[1], &out[2]);
    }
    else
    {
        if (!InRange(v[0], LONGITUDE_LIMIT_DEG, AngleRangeMessage(false)) ||
            !InRange(v[1], LATITUDE_LIMIT_DEG, AngleRangeMessage(true)) || !InRange(v[2], CARTESIAN_LIMIT_M, sMetres))
            return;
        GeodeticToEcef(v[0], v[1], v[2], &out[0], &out[1], &out[2]);
    }
    QLineEdit* const outputs[3] = {ui.pCoorOut1Edit, ui.pCoorOut2Edit, ui.pCoorOut3Edit};
    for (int i = 0; i < 3; ++i)
        outputs[i]->setText(Fixed(out[i], 6));
}

// ---- Time Cycle ----

void QLonAndLatConvertDiag::OnTimeTransModeChanged()
{
    Ui::LonAndLatConvertDiag& ui = *m_pUi;
    // Any index other than TIME_TO_WEEK counts as the to-UTC mode.
    const bool bToUtc = ui.pTimeTransModeComboBox->currentIndex() != TIME_TO_WEEK;
    for (QWidget* p : QList<QWidget*>{ui.pWeekLabel, ui.pWeekLineEdit, ui.pWeekSecondsLabel, ui.pWeekSecondsLineEdit})
        p->setVisible(bToUtc);
    ui.pUtcInputLabel->setVisible(!bToUtc);
    ui.pDateTimeEdit->setVisible(!bToUtc);
    ui.pTimeOut1Label->setText(bToUtc ? tr("UTC Time") : tr("Week"));
    ui.pTimeOut2Label->setVisible(!bToUtc);
    ui.pTimeOut2Edit->setVisible(!bToUtc);
}

void QLonAndLatConvertDiag::OnTimeCycleConvertButtonClick()
{
    Ui::LonAndLatConvertDiag& ui = *m_pUi;
    // An empty leap field takes the leap seconds in force at that time.
    int64_t nLeap = 0;
    const int64_t* pLeap = nullptr;
    if (!ui.pLeapSecondLineEdit->text().trimmed().isEmpty())
    {
        // ReadWholeNumber distinguishes invalid text from a value outside plus or minus
        // LEAP_SECONDS_LIMIT; each gets its own warning.
        const int nRead =
            ReadWholeNumber(ui.pLeapSecondLineEdit->text().toStdString(), -LEAP_SECONDS_LIMIT, LEAP_SECONDS_LIMIT, &nLeap);
        if (nRead == WHOLE_NUMBER_INVALID)
        {
            Warn(tr("\"%1\" is not a number!").arg(ui.pLeapSecondLineEdit->text()));
            return;
        }
        if (nRead == WHOLE_NUMBER_OUT_OF_RANGE)
        {
            Warn(tr("The leap seconds must lie between -%1 and %1!").arg(LEAP_SECONDS_LIMIT));
            return;
        }
        pLeap = &nLeap;
    }
    const QString sDateRange = tr("The date must lie between 1980/1/6 and 2099/12/31!");

    // The date edit's range already bounds the input, but the routine can still refuse it, which
    // gives the date warning. Milliseconds are passed as 0.
    if (ui.pTimeTransModeComboBox->currentIndex() == TIME_TO_WEEK)
    {
        const QDateTime t = ui.pDateTimeEdit->dateTime().toUTC();
        const CalendarTime utc{static_cast<uint32_t>(t.date().year()),
                               static_cast<uint32_t>(t.date().month()),
                               static_cast<uint32_t>(t.date().day()),
                               static_cast<uint32_t>(t.time().hour()),
                               static_cast<uint32_t>(t.time().minute()),
                               static_cast<uint32_t>(t.time().second()),
                               0};
        uint32_t nWeek = 0, nSeconds = 0;
        if (!UtcToGpsWeekSeconds(utc, pLeap, &nWeek, &nSeconds))
        {
            Warn(sDateRange);
            return;
        }
        ui.pTimeOut1Edit->setText(QString::number(nWeek));
        ui.pTimeOut2Edit->setText(QString::number(nSeconds));
        return;
    }

    // The week may go up to GPS_WEEK_MAX. The seconds may go up to GNSS_MS_PER_WEEK / 1000 - 1,
    // the last whole second of a week, which the message states as below 604800.
    struct FIELD_T
    {
        QLineEdit* pEdit;
        QString sEmpty;
        int64_t nMax;
        QString sRange;
        int64_t nValue;
    } fields[2] = {{ui.pWeekLineEdit, tr("Please enter the value of Week!!!"), GPS_WEEK_MAX,
                    tr("The week must lie between 0 and %1!").arg(GPS_WEEK_MAX), 0},
                   {ui.pWeekSecondsLineEdit, tr("Please enter the value of Week Second!!!"),
                    GNSS_MS_PER_WEEK / 1000 - 1, tr("The week seconds must be below 604800!"), 0}};
    for (FIELD_T& f : fields)
    {
        if (f.pEdit->text().trimmed().isEmpty())
        {
            Warn(f.sEmpty);
            return;
        }
        // Both fields have a lower bound of 0, so a minus sign is a range error.
        const int nRead = ReadWholeNumber(f.pEdit->text().toStdString(), 0, f.nMax, &f.nValue);
        if (nRead != WHOLE_NUMBER_OK)
        {
            Warn(nRead == WHOLE_NUMBER_OUT_OF_RANGE ? f.sRange
                                                    : tr("\"%1\" is not a whole number!").arg(f.pEdit->text()));
            return;
        }
    }
    CalendarTime utc{};
    if (!GpsWeekSecondsToUtc(static_cast<uint32_t>(fields[0].nValue), static_cast<uint32_t>(fields[1].nValue), pLeap,
                             &utc))
    {
        Warn(sDateRange);
        return;
    }
    // Fields are printed without zero padding, so a minute of 4 shows as 4, not 04.
    ui.pTimeOut1Edit->setText(QString::asprintf("%u/%u/%u %u:%u:%u", utc.Year, utc.Month, utc.Day, utc.Hour,
                                                utc.Minute, utc.Second));
}
