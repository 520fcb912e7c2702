// The conversion window as a user drives it: positions typed or pasted (a
// position log, an NMEA sentence), XYZ both ways, GPS time both ways, and the
// warnings that leave the outputs as they were.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "monitor/tools/lon_lat_convert_diag.h"
#include "support/scripted_prompt.h"

namespace
{
// Each test gets a fresh dialog prepared by OnShowDialog, and its warnings go to the scripted
// prompt.
class LonLatWindow : public ::testing::Test
{
protected:
    void SetUp() override { m_Dialog.OnShowDialog(); }
    template <class T> T* Child(const char* pName) { return m_Dialog.findChild<T*>(QLatin1String(pName)); }
    // Page 0 converts positions, page 1 converts between longitude, latitude, height and XYZ, and
    // page 2 converts GPS time.
    void ShowPage(int nPage) { Child<QTabWidget>("pConvertTab")->setCurrentIndex(nPage); }
    QString Text(const char* pName) { return Child<QLineEdit>(pName)->text(); }
    void Type(const char* pName, const QString& sText) { Child<QLineEdit>(pName)->setText(sText); }
    // Presses a button; the warning it gave, if any.
    QString Press(const char* pButton)
    {
        const int nBefore = m_Prompt.Messages.size();
        Child<QPushButton>(pButton)->click();
        // An empty string means no new warning, which the tests expect after every good
        // conversion.
        return m_Prompt.Messages.size() > nBefore ? m_Prompt.Messages.last() : QString();
    }

    // The prompt is declared first, so it is built before the dialog and destroyed after it.
    CScriptedPrompt m_Prompt;
    QLonAndLatConvertDiag m_Dialog;
};
} // namespace

TEST_F(LonLatWindow, PositionsInEveryForm)
{
    QComboBox* pIn = Child<QComboBox>("qInputFormatcomboBox");
    QComboBox* pOut = Child<QComboBox>("qOutFormatcomboBox");
    // Three forms in: degrees, NMEA degrees-minutes and degrees-minutes-seconds. A single output
    // row shows unless all three are asked for.
    ASSERT_EQ(pIn->count(), 3);
    EXPECT_EQ(pOut->itemText(2), QStringLiteral("Degree Min Sec"));

    // One pair: NMEA in, degrees-minutes-seconds out; only that row is shown.
    pIn->setCurrentIndex(QLonAndLatConvertDiag::POS_FORM_NMEA);
    pOut->setCurrentIndex(QLonAndLatConvertDiag::POS_FORM_DMS);
    EXPECT_FALSE(Child<QLineEdit>("pOutLatDegreeEdit")->isVisibleTo(&m_Dialog));
    EXPECT_TRUE(Child<QLineEdit>("pOutLatDmsEdit")->isVisibleTo(&m_Dialog));
    // NMEA text is degrees then minutes: "3129.0" is 31° 29', so 0 seconds.
    Type("pInputLatlineEdit", QStringLiteral("3129.0"));
    // "-11402.2995" is -114° 2.2995', and 0.2995 × 60 = 17.97 seconds.
    Type("pInputLonlineEdit", QStringLiteral("-11402.2995"));
    EXPECT_EQ(Press("pConvertButton"), QString());
    EXPECT_EQ(Text("pOutLatDmsEdit"), QStringLiteral("31Degree 29' 0.0000'' "));
    EXPECT_EQ(Text("pOutLonDmsEdit"), QStringLiteral("-114Degree 2' 17.9700'' "));

    // Degrees-minutes-seconds in, with the sign on the degrees.
    pIn->setCurrentIndex(QLonAndLatConvertDiag::POS_FORM_DMS);
    pOut->setCurrentIndex(QLonAndLatConvertDiag::POS_FORM_DEGREE);
    // The "-0" sign covers the whole latitude: -(0 + 30/60) = -0.5, while 10° 6' is 10 + 6/60 =
    // 10.1.
    Type("pInputLatDegEdit", QStringLiteral("-0"));
    Type("pInputLatMinEdit", QStringLiteral("30"));
    Type("pInputLonDegEdit", QStringLiteral("10"));
    Type("pInputLonMinEdit", QStringLiteral("6"));
    EXPECT_EQ(Press("pConvertButton"), QString());
    EXPECT_EQ(Text("pOutLatDegreeEdit"), QStringLiteral("-0.500000Degree"));
    EXPECT_EQ(Text("pOutLonDegreeEdit"), QStringLiteral("10.100000Degree"));
    // The same form out as in: the outputs are the texts typed, once they read.
    pOut->setCurrentIndex(QLonAndLatConvertDiag::POS_FORM_DMS);
    EXPECT_EQ(Press("pConvertButton"), QString());
    // The seconds fields were never typed; they read as 0 and are echoed as 0.
    EXPECT_EQ(Text("pOutLatDmsEdit"), QStringLiteral("-0Degree 30' 0'' "));
    EXPECT_EQ(Text("pOutLonDmsEdit"), QStringLiteral("10Degree 6' 0'' "));
    const struct
    {
        int Form;
        const char *Lat, *Lon, *LatOut, *LonOut;
    } same[] = {
        {QLonAndLatConvertDiag::POS_FORM_DEGREE, "31.2", "-114.25", "pOutLatDegreeEdit", "pOutLonDegreeEdit"},
        {QLonAndLatConvertDiag::POS_FORM_NMEA, "3112.3456", "-11402.2995", "pOutLatNmeaEdit", "pOutLonNmeaEdit"},
    };
    // For degrees and NMEA the echo is exact, with no added decimals or unit, unlike a real
    // conversion.
    for (const auto& c : same)
    {
        pIn->setCurrentIndex(c.Form);
        pOut->setCurrentIndex(c.Form);
        Type("pInputLatlineEdit", QString::fromLatin1(c.Lat));
        Type("pInputLonlineEdit", QString::fromLatin1(c.Lon));
        EXPECT_EQ(Press("pConvertButton"), QString());
        EXPECT_EQ(Text(c.LatOut), QString::fromLatin1(c.Lat));
        EXPECT_EQ(Text(c.LonOut), QString::fromLatin1(c.Lon));
    }
    // Text that does not read as a position is still refused.
    Type("pInputLatlineEdit", QStringLiteral("3160.5"));
    EXPECT_EQ(Press("pConvertButton"), QStringLiteral("Error|The minutes and seconds must be below 60!"));
    EXPECT_EQ(Text("pOutLatNmeaEdit"), QStringLiteral("3112.3456"));

    // All three forms from a sentence of the southern and eastern hemispheres.
    Child<QCheckBox>("pThreeFormatCheckBox")->setChecked(true);
    pIn->setCurrentIndex(QLonAndLatConvertDiag::POS_FORM_NMEA);
    EXPECT_TRUE(Child<QLineEdit>("pInputlineEdit")->isVisibleTo(&m_Dialog));
    EXPECT_EQ(Child<QWidget>("pOutputGroup")->property("title").toString(), QStringLiteral("Degree Min Sec"));
    // S makes the latitude negative: 33 + 52.128/60 = 33.8688, and 0.128' × 60 = 7.68"; E keeps
    // 151° 12.558', where 0.558 × 60 = 33.48".
    Type("pInputlineEdit",
         QStringLiteral("$GNGGA,081220.00,3352.12800,S,15112.55800,E,4,24,0.6,58.0,M,22.1,M,1.0,0001*5C"));
    EXPECT_EQ(Press("pConvertButton"), QString());
    EXPECT_EQ(Text("pOutLatDegreeEdit"), QStringLiteral("-33.868800Degree"));
    EXPECT_EQ(Text("pOutLatNmeaEdit"), QStringLiteral("-3352.128000Degree '"));
    EXPECT_EQ(Text("pOutLatDmsEdit"), QStringLiteral("-33Degree 52' 7.6800'' "));
    EXPECT_EQ(Text("pOutLonDmsEdit"), QStringLiteral("151Degree 12' 33.4800'' "));

    // From a position log.
    pIn->setCurrentIndex(QLonAndLatConvertDiag::POS_FORM_DEGREE);
    // The latitude after the solution type is read: 0.11636418888° × 60 = 6.981851', which gives
    // 5106.981851.
    Type("pInputlineEdit", QStringLiteral("#BESTPOSA,COM1,0,55.0,FINESTEERING,1930,0.000,00000020,0000,16809;"
                                          "SOL_COMPUTED,SINGLE,51.11636418888,-114.03832502118,1064.9520,-16.2712"));
    EXPECT_EQ(Press("pConvertButton"), QString());
    EXPECT_EQ(Text("pOutLatNmeaEdit"), QStringLiteral("5106.981851Degree '"));
    EXPECT_EQ(Text("pOutLonDegreeEdit"), QStringLiteral("-114.038325Degree"));

    // What cannot be read is said, and the outputs stay.
    const struct
    {
        int Form;
        const char* Line;
        const char* Message;
        bool Cleared;
    } bad[] = {
        {QLonAndLatConvertDiag::POS_FORM_DEGREE, "#BESTPOSA,COM1;SOL_COMPUTED",
         "Error|The input format is not correct, please enter the complete Pos information!", false},
        {QLonAndLatConvertDiag::POS_FORM_NMEA, "$GPGGA,123519,,,,,0,00",
         "Error|The input format is not correct, please enter the complete NMEA information!", true},
    };
    // A short position log stays in the input, while an unreadable NMEA sentence is cleared; both
    // leave the last longitude output.
    for (const auto& b : bad)
    {
        pIn->setCurrentIndex(b.Form);
        Type("pInputlineEdit", QString::fromLatin1(b.Line));
        EXPECT_EQ(Press("pConvertButton"), QString::fromLatin1(b.Message));
        EXPECT_EQ(Text("pInputlineEdit").isEmpty(), b.Cleared);
        EXPECT_EQ(Text("pOutLonDegreeEdit"), QStringLiteral("-114.038325Degree"));
    }
    // With separate fields again the same minute rule holds, and a comma as decimal mark does not
    // read as a number.
    Child<QCheckBox>("pThreeFormatCheckBox")->setChecked(false);
    pIn->setCurrentIndex(QLonAndLatConvertDiag::POS_FORM_NMEA);
    Type("pInputLatlineEdit", QStringLiteral("3160.5"));
    EXPECT_EQ(Press("pConvertButton"), QStringLiteral("Error|The minutes and seconds must be below 60!"));
    Type("pInputLatlineEdit", QStringLiteral("31,5"));
    EXPECT_EQ(Press("pConvertButton"), QStringLiteral("Error|\"31,5\" is not a number!"));
}

TEST_F(LonLatWindow, NumbersOutsideTheirRangeAreRefusedAndTheOutputsStay)
{
    QComboBox* pIn = Child<QComboBox>("qInputFormatcomboBox");
    Child<QComboBox>("qOutFormatcomboBox")->setCurrentIndex(QLonAndLatConvertDiag::POS_FORM_DMS);
    // A good first conversion fixes the DMS output that every refused case below must leave
    // unchanged.
    Type("pInputLatlineEdit", QStringLiteral("31.5"));
    Type("pInputLonlineEdit", QStringLiteral("-114.25"));
    EXPECT_EQ(Press("pConvertButton"), QString());
    const QString sLat = Text("pOutLatDmsEdit");
    const QString sLatitude = QStringLiteral("Error|The latitude must lie between -90 and 90!");
    const QString sLongitude = QStringLiteral("Error|The longitude must lie between -180 and 180!");
    const struct
    {
        int Form;
        const char* Lat;
        const char* Lon;
        QString Message;
    } cases[] = {
        {QLonAndLatConvertDiag::POS_FORM_DEGREE, "1e20", "0", sLatitude},
        {QLonAndLatConvertDiag::POS_FORM_DEGREE, "1e309", "0", sLatitude},
        {QLonAndLatConvertDiag::POS_FORM_DEGREE, "-90.000001", "0", sLatitude},
        {QLonAndLatConvertDiag::POS_FORM_DEGREE, "0", "180.5", sLongitude},
        {QLonAndLatConvertDiag::POS_FORM_DEGREE, "0", "-99999999999999999999", sLongitude},
        {QLonAndLatConvertDiag::POS_FORM_NMEA, "9030.0", "0", sLatitude},
        {QLonAndLatConvertDiag::POS_FORM_NMEA, "0", "-1e20", sLongitude},
    };
    // The cases cover huge values, "1e309" beyond the range of a double, a value just under -90,
    // and NMEA "9030.0", which is 90.5°; each gets the range message, not a not-a-number one.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.Lat) + " " + c.Lon);
        pIn->setCurrentIndex(c.Form);
        Type("pInputLatlineEdit", QString::fromLatin1(c.Lat));
        Type("pInputLonlineEdit", QString::fromLatin1(c.Lon));
        EXPECT_EQ(Press("pConvertButton"), c.Message);
        EXPECT_EQ(Text("pOutLatDmsEdit"), sLat);
    }
    // The limits themselves are taken.
    pIn->setCurrentIndex(QLonAndLatConvertDiag::POS_FORM_DEGREE);
    Type("pInputLatlineEdit", QStringLiteral("-90"));
    Type("pInputLonlineEdit", QStringLiteral("180"));
    EXPECT_EQ(Press("pConvertButton"), QString());
    EXPECT_EQ(Text("pOutLatDmsEdit"), QStringLiteral("-90Degree 0' 0.0000'' "));
    // Degrees, minutes and seconds that add up beyond the range.
    pIn->setCurrentIndex(QLonAndLatConvertDiag::POS_FORM_DMS);
    // Seconds of 60.5 are refused on their own, before any sum.
    Type("pInputLonDegEdit", QStringLiteral("179"));
    Type("pInputLonMinEdit", QStringLiteral("59"));
    Type("pInputLonSecEdit", QStringLiteral("60.5"));
    EXPECT_EQ(Press("pConvertButton"), QStringLiteral("Error|The minutes and seconds must be below 60!"));
    // The minutes are still 59, so 180° 59' 1" sums past 180: the limit applies to the total, not
    // only the degrees.
    Type("pInputLonDegEdit", QStringLiteral("180"));
    Type("pInputLonSecEdit", QStringLiteral("1"));
    EXPECT_EQ(Press("pConvertButton"), sLongitude);
    // Degrees of 1e20 also get the range message.
    Type("pInputLonDegEdit", QStringLiteral("1e20"));
    EXPECT_EQ(Press("pConvertButton"), sLongitude);

    // In the first mode field 1 is the longitude, so 181 is refused as a longitude.
    ShowPage(1);
    Type("pCoorIn1Edit", QStringLiteral("181"));
    Type("pCoorIn2Edit", QStringLiteral("0"));
    Type("pCoorIn3Edit", QStringLiteral("0"));
    EXPECT_EQ(Press("pCoorTransButton"), sLongitude);
    Type("pCoorIn1Edit", QStringLiteral("0"));
    // A height of 1e300 fails the metre range.
    Type("pCoorIn3Edit", QStringLiteral("1e300"));
    const QString sMetres = QStringLiteral("Error|X, Y, Z and the height must lie between -1000000000 and 1000000000 m!");
    EXPECT_EQ(Press("pCoorTransButton"), sMetres);
    // Mode 1 reads X, Y and Z, and -1e309, below the range of a double, is refused in the same
    // way.
    Child<QComboBox>("pCoorTransModeComboBox")->setCurrentIndex(1);
    Type("pCoorIn3Edit", QStringLiteral("-1e309"));
    EXPECT_EQ(Press("pCoorTransButton"), sMetres);
}

TEST_F(LonLatWindow, TimesOutsideTheirRangeAreRefused)
{
    ShowPage(2);
    // Leap seconds whose milliseconds pass 32 bits still give the right date.
    Type("pWeekLineEdit", QStringLiteral("2100"));
    Type("pWeekSecondsLineEdit", QStringLiteral("345600"));
    // 2147484 × 1000 = 2147484000 ms, above 2147483647. Against a leap of 18 this moves the time
    // back by 2147466 s, which is 24 d 20 h 31 min 6 s, and 2020/4/8 23:59:42 less that is
    // 2020/3/15 3:28:36.
    Type("pLeapSecondLineEdit", QStringLiteral("2147484"));
    EXPECT_EQ(Press("pTimeConvertButton"), QString());
    EXPECT_EQ(Text("pTimeOut1Edit"), QStringLiteral("2020/3/15 3:28:36"));
    const struct
    {
        const char* Week;
        const char* Seconds;
        const char* Leap;
        const char* Message;
    } cases[] = {
        {"2100", "345600", "99999999999", "Error|The leap seconds must lie between -3786480000 and 3786480000!"},
        {"2100", "345600", "-99999999999999999999", "Error|The leap seconds must lie between -3786480000 and 3786480000!"},
        {"6261", "0", "18", "Error|The week must lie between 0 and 6260!"},
        {"99999999999999999999", "0", "18", "Error|The week must lie between 0 and 6260!"},
        {"-1", "0", "18", "Error|The week must lie between 0 and 6260!"},
        {"2100", "-1", "18", "Error|The week seconds must be below 604800!"},
        {"0", "0", "18", "Error|The date must lie between 1980/1/6 and 2099/12/31!"},
        {"6260", "604799", "0", "Error|The date must lie between 1980/1/6 and 2099/12/31!"},
        {"2100", "0", "3786480000", "Error|The date must lie between 1980/1/6 and 2099/12/31!"},
    };
    // Each case is refused and the earlier output stays. "6260, 604799" has both parts in range
    // yet passes 2099/12/31, "0, 0, 18" falls before 1980/1/6 once 18 s are taken off, and a leap
    // of 3786480000 is in range while the date is not.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.Week) + " " + c.Seconds + " " + c.Leap);
        Type("pWeekLineEdit", QString::fromLatin1(c.Week));
        Type("pWeekSecondsLineEdit", QString::fromLatin1(c.Seconds));
        Type("pLeapSecondLineEdit", QString::fromLatin1(c.Leap));
        EXPECT_EQ(Press("pTimeConvertButton"), QString::fromLatin1(c.Message));
        EXPECT_EQ(Text("pTimeOut1Edit"), QStringLiteral("2020/3/15 3:28:36"));
    }

    Child<QComboBox>("pTimeTransModeComboBox")->setCurrentIndex(1);
    // Qt::UTC keeps the machine's time zone out of the conversion.
    Child<QDateTimeEdit>("pDateTimeEdit")->setDateTime(QDateTime(QDate(2020, 3, 15), QTime(3, 28, 36), Qt::UTC));
    // The reverse of the first conversion gives back week 2100 and 345600 s.
    Type("pLeapSecondLineEdit", QStringLiteral("2147484"));
    EXPECT_EQ(Press("pTimeConvertButton"), QString());
    EXPECT_EQ(Text("pTimeOut1Edit"), QStringLiteral("2100"));
    EXPECT_EQ(Text("pTimeOut2Edit"), QStringLiteral("345600"));
    Type("pLeapSecondLineEdit", QStringLiteral("-2147484"));
    // 1980/1/6 is itself in range, so the refusal comes from the leap of -2147484 s.
    Child<QDateTimeEdit>("pDateTimeEdit")->setDateTime(QDateTime(QDate(1980, 1, 6), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Press("pTimeConvertButton"), QStringLiteral("Error|The date must lie between 1980/1/6 and 2099/12/31!"));
}

TEST_F(LonLatWindow, XyzBothWays)
{
    ShowPage(1);
    QComboBox* pMode = Child<QComboBox>("pCoorTransModeComboBox");
    EXPECT_EQ(Child<QLabel>("pCoorIn1Label")->text(), QStringLiteral("Lon"));
    EXPECT_EQ(Child<QLabel>("pCoorOut3Label")->text(), QStringLiteral("Z"));
    // Empty fields are checked in order, and the message names the first one missing.
    EXPECT_EQ(Press("pCoorTransButton"), QStringLiteral("Error|Please enter the value of longitude or X!!!"));
    Type("pCoorIn1Edit", QStringLiteral("-75"));
    Type("pCoorIn2Edit", QStringLiteral("-33"));
    // In this mode the third field is the height, yet its message says Z.
    EXPECT_EQ(Press("pCoorTransButton"), QStringLiteral("Error|Please enter the value of Z!!!"));
    Type("pCoorIn3Edit", QStringLiteral("100"));
    // Longitude -75, latitude -33 and height 100 m convert to the XYZ below.
    EXPECT_EQ(Press("pCoorTransButton"), QString());
    EXPECT_EQ(Text("pCoorOut1Edit"), QStringLiteral("1385861.757759"));
    EXPECT_EQ(Text("pCoorOut2Edit"), QStringLiteral("-5172106.492223"));
    EXPECT_EQ(Text("pCoorOut3Edit"), QStringLiteral("-3454013.105081"));
    // A latitude of 91 gets the same range message as on the position page.
    Type("pCoorIn2Edit", QStringLiteral("91"));
    EXPECT_EQ(Press("pCoorTransButton"), QStringLiteral("Error|The latitude must lie between -90 and 90!"));

    // Mode 1 swaps the labels: X, Y and Z go in, and longitude, latitude and height come out, with
    // the angles in degrees.
    pMode->setCurrentIndex(1);
    EXPECT_EQ(Child<QLabel>("pCoorIn1Label")->text(), QStringLiteral("X"));
    EXPECT_EQ(Child<QLabel>("pCoorOut3Label")->text(), QStringLiteral("Hei"));
    EXPECT_EQ(Child<QLabel>("pCoorOut1Unit")->text(), QStringLiteral("Degree"));
    Type("pCoorIn1Edit", QStringLiteral("-2852954.569302"));
    Type("pCoorIn2Edit", QStringLiteral("4655598.727218"));
    Type("pCoorIn3Edit", QStringLiteral("3285432.000466"));
    EXPECT_EQ(Press("pCoorTransButton"), QString());
    EXPECT_EQ(Text("pCoorOut1Edit"), QStringLiteral("121.500000"));
    EXPECT_EQ(Text("pCoorOut2Edit"), QStringLiteral("31.205760"));
    EXPECT_EQ(Text("pCoorOut3Edit"), QStringLiteral("10.000000"));
}

TEST_F(LonLatWindow, GpsTimeBothWays)
{
    ShowPage(2);
    QComboBox* pMode = Child<QComboBox>("pTimeTransModeComboBox");
    // The week, then the week seconds, are required; the leap may stay empty.
    EXPECT_EQ(Press("pTimeConvertButton"), QStringLiteral("Error|Please enter the value of Week!!!"));
    Type("pWeekLineEdit", QStringLiteral("2100"));
    EXPECT_EQ(Press("pTimeConvertButton"), QStringLiteral("Error|Please enter the value of Week Second!!!"));
    Type("pWeekSecondsLineEdit", QStringLiteral("345600"));
    Type("pLeapSecondLineEdit", QStringLiteral("18"));
    EXPECT_EQ(Press("pTimeConvertButton"), QString());
    // Week 2100 starts 2020/4/5, and 345600 s is four days, so this is 2020/4/9 00:00:00 less 18
    // s.
    EXPECT_EQ(Text("pTimeOut1Edit"), QStringLiteral("2020/4/8 23:59:42"));
    // Without a leap value, the one in force at that time: 13 s in 1999.
    Type("pLeapSecondLineEdit", QString());
    Type("pWeekLineEdit", QStringLiteral("1024"));
    Type("pWeekSecondsLineEdit", QStringLiteral("0"));
    EXPECT_EQ(Press("pTimeConvertButton"), QString());
    // Week 1024 starts 1999/8/22, so 13 s before it is 1999/8/21 23:59:47.
    EXPECT_EQ(Text("pTimeOut1Edit"), QStringLiteral("1999/8/21 23:59:47"));
    Type("pWeekSecondsLineEdit", QStringLiteral("604800"));
    EXPECT_EQ(Press("pTimeConvertButton"), QStringLiteral("Error|The week seconds must be below 604800!"));
    // Week seconds must be whole, and the output stays from before.
    Type("pWeekSecondsLineEdit", QStringLiteral("12.5"));
    EXPECT_EQ(Press("pTimeConvertButton"), QStringLiteral("Error|\"12.5\" is not a whole number!"));
    EXPECT_EQ(Text("pTimeOut1Edit"), QStringLiteral("1999/8/21 23:59:47"));

    // Mode 1 shows a date field in place of the week and seconds.
    pMode->setCurrentIndex(1);
    EXPECT_TRUE(Child<QDateTimeEdit>("pDateTimeEdit")->isVisibleTo(&m_Dialog));
    EXPECT_FALSE(Child<QLineEdit>("pWeekLineEdit")->isVisibleTo(&m_Dialog));
    EXPECT_EQ(Child<QLabel>("pTimeOut1Label")->text(), QStringLiteral("Week"));
    // The leap field is empty, so the value in force applies: week 1930 starts 2017/1/1, and
    // 23:59:59 plus 17 s lands 16 s into it.
    Child<QDateTimeEdit>("pDateTimeEdit")->setDateTime(QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59), Qt::UTC));
    EXPECT_EQ(Press("pTimeConvertButton"), QString());
    EXPECT_EQ(Text("pTimeOut1Edit"), QStringLiteral("1930"));
    EXPECT_EQ(Text("pTimeOut2Edit"), QStringLiteral("16"));
    // A leap that does not read as a number is refused.
    Type("pLeapSecondLineEdit", QStringLiteral("eighteen"));
    EXPECT_EQ(Press("pTimeConvertButton"), QStringLiteral("Error|\"eighteen\" is not a number!"));
}
