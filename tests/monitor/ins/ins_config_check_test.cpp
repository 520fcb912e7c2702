// The INS configuration check: the table of a configuration record, row by
// row, bounded by what the record keeps; the mounting angles and pictures of
// each board orientation; and, against fake receivers, the table filled from
// the INS configuration log of the port asked and of no other.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "ins_bench.h"
#include "monitor/parsing/ins_config.h"

namespace
{
// Builds one offset entry whose uncertainties are always 0.01, 0.02 and 0.03 and whose second
// field is 0, so each test sets only the source, the three offsets and the state.
INS_OFFSET_T Offset(uint32_t nSource, float x, float y, float z, uint32_t nState)
{
    return INS_OFFSET_T{nSource, 0, {x, y, z}, {0.01f, 0.02f, 0.03f}, nState};
}
} // namespace

TEST(InsConfigCheck, TheTableHoldsSevenRowsAndNinePerEntry)
{
    INS_CONFIG_T c{};
    // An IMU type without a name gives an empty value cell, as the first expected value shows.
    c.ImuType = 2; // no name
    // The velocity is kept in tenths of a metre per second: 25 is shown as "2.5".
    c.AlignVelocity = 25;
    c.Profile = 33;
    c.AlignMode = 5;
    c.StatusWord = 0xFF;
    c.SeedMode = 1;
    c.SeedValidation = 7;
    QStringList names, values;
    // ConfigRows fills both lists with one row per setting. Only the seven fixed settings appear
    // here, because both counts start at zero.
    QINSConfigCheckDiag::ConfigRows(c, &names, &values);
    EXPECT_EQ(names, (QStringList{"IMU Type", "Initial Alignment Velocity(m/s)", "Profile", "Alignment Mode",
                                  "INS Receiver Status", "INS Seed Mode", "INS Seed Validation"}));
    EXPECT_EQ(values, (QStringList{"", "2.5", "LAND_PLUS", "EX_HEADING", "4294967295", "ENABLE", "7"}));

    c.TranslationCount = 2;
    c.Translations[0] = Offset(1, 0.1f, -0.25f, 1.5f, 1);
    c.Translations[1] = Offset(2, 1, 0, 0, 99);
    c.RotationCount = 1;
    c.Rotations[0] = Offset(11, 0, 0, -90, 4);
    // The same lists are passed again and come back with 34 rows, not 7 + 34, so each call
    // replaces what the lists held.
    QINSConfigCheckDiag::ConfigRows(c, &names, &values);
    // There are 7 fixed rows, then 9 rows for each of the two translations, then 9 for the single
    // rotation.
    ASSERT_EQ(names.size(), 7 + 18 + 9);
    ASSERT_EQ(values.size(), names.size());
    EXPECT_EQ(names.mid(7, 9), (QStringList{"Translation", "Frame", "X Offset", "Y Offset", "Z Offset",
                                            "X Uncertainty", "Y Uncertainty", "Z Uncertainty", "Translation Source"}));
    // The values as they were written, free of the floats' binary noise.
    EXPECT_EQ(values.mid(7, 9), (QStringList{"ANT1", "IMUBODY", "0.100000000", "-0.250000000", "1.500000000",
                                             "0.010000000", "0.020000000", "0.030000000", "FROM_NVM"}));
    // Index 24 is the state row of the second translation (7 + 9 + 8); its state, 99, has no name,
    // so the value is empty.
    EXPECT_EQ(values.at(7 + 9 + 8), QString()) << "a state without a name";
    // Rotations follow all translation rows and begin at 7 + 2 * 9 = 25. The first rotation's
    // source, 11, is shown as "RBV".
    EXPECT_EQ(names.at(25), QStringLiteral("Rotation"));
    EXPECT_EQ(values.at(25), QStringLiteral("RBV"));
    // Offset 4 inside an entry is its Z value, here the rotation's -90.
    EXPECT_EQ(values.at(25 + 4), QStringLiteral("-90.000000000"));
    EXPECT_EQ(values.at(25 + 8), QStringLiteral("FROM_COMMAND"));

    // Counts beyond what the record keeps read no further than it.
    c.TranslationCount = 1000;
    // Each count is cut to INS_CONFIG_MAX_OFFSETS on its own, whether it is far above the limit
    // (1000) or just one above it.
    c.RotationCount = INS_CONFIG_MAX_OFFSETS + 1;
    QINSConfigCheckDiag::ConfigRows(c, &names, &values);
    EXPECT_EQ(names.size(), 7 + 2 * 9 * static_cast<int>(INS_CONFIG_MAX_OFFSETS));
}

TEST(InsConfigCheck, EachBoardOrientationHasItsAnglesAndPicture)
{
    // Toward and Antenna are indexes into the board and antenna combo boxes. X, Y and Z are the
    // label texts expected for that choice, and Picture is the image name without its path.
    struct CASE_T
    {
        int Toward, Antenna;
        const char *X, *Y, *Z, *Picture;
    };
    const CASE_T cases[] = {
        {0, 0, "0", "0", "-90", "RihgtSideUpAntennaRight"}, {0, 1, "0", "0", "180", "RihgtSideUpAntennaUp"},
        {0, 2, "0", "0", "90", "RihgtSideUpAntennaDown"},   {0, 3, "0", "0", "0", "RihgtSideUpAntennaLeft"},
        {1, 0, "180", "0", "90", "ComingUpTailsAntennaRight"}, {1, 1, "180", "0", "180", "ComingUpTailsAntennaUp"},
        {1, 2, "180", "0", "-90", "ComingUpTailsAntennaLeft"}, {1, 3, "180", "0", "0", "ComingUpTailsAntennaDown"},
    };
    QINSConfigCheckDiag dialog;
    // Widgets are found by object name, so these strings must match the dialog's names as they
    // stand, spelling included.
    auto label = [&](const char* pName) { return dialog.findChild<QLabel*>(QLatin1String(pName)); };
    auto box = [&](const char* pName) { return dialog.findChild<QComboBox*>(QLatin1String(pName)); };
    // As the dialog opens.
    EXPECT_EQ(label("pXMountAngleLable")->text() + label("pYMountAngleLable")->text() + " " +
                  label("pZMountAngleLable")->text(),
              QStringLiteral("00 -90"));
    // Each case sets both boxes, then checks that the three labels and the picture have already
    // changed, with no event loop run in between.
    for (const CASE_T& c : cases)
    {
        SCOPED_TRACE(c.Picture);
        box("pBoardTowardComboBox")->setCurrentIndex(c.Toward);
        box("pAntenatowardCombobox")->setCurrentIndex(c.Antenna);
        EXPECT_EQ(label("pXMountAngleLable")->text(), QLatin1String(c.X));
        EXPECT_EQ(label("pYMountAngleLable")->text(), QLatin1String(c.Y));
        EXPECT_EQ(label("pZMountAngleLable")->text(), QLatin1String(c.Z));
        // The picture is taken from the application's Qt resources as
        // ":/QZorvikMonitor/Icon/<name>.png".
        EXPECT_EQ(dialog.OrientationPicture(), QStringLiteral(":/QZorvikMonitor/Icon/") + c.Picture + ".png");
        EXPECT_FALSE(label("pBoardPhotoLable")->pixmap(Qt::ReturnByValue).isNull());
    }
    // The board type chooses its picture only.
    for (int b = 0; b < 3; ++b)
    {
        // The orientation stays where the last case left it (index 1, index 3). The Z label and
        // the orientation picture must still match that case.
        box("pBoardTypeCombobox")->setCurrentIndex(b);
        EXPECT_FALSE(label("pBoardTypeLable")->pixmap(Qt::ReturnByValue).isNull()) << b;
        EXPECT_EQ(label("pZMountAngleLable")->text(), QStringLiteral("0"));
        EXPECT_EQ(dialog.OrientationPicture(), QStringLiteral(":/QZorvikMonitor/Icon/ComingUpTailsAntennaDown.png"));
    }
}

TEST(InsConfigCheck, ShowsTheConfigurationOfThePortAskedOnly)
{
    InsBench bench;
    RECEIVER_RULES_T rulesB;
    // In this comma-separated record the velocity field 40 becomes "4.0", and the two trailing
    // zeros mean no translations and no rotations, which leaves only the 7 fixed rows.
    rulesB.InsConfig = "STIM300,5,40,300,RAIL_BASIC,0000001F,DYNAMIC,ROVER,FALSE,000000FE,2,1,3,4,5,6,7,8,9,0,0";
    // rxA uses the default rules. Its configuration, seen later, holds one translation and one
    // rotation.
    FakeReceiver rxA, rxB(rulesB);
    QZvPortCtrlBase* pA = bench.OpenTcp(rxA);
    QZvPortCtrlBase* pB = bench.OpenTcp(rxB);
    ASSERT_TRUE(pA && pB);
    QINSConfigCheckDiag& dialog = bench.InsCheck;
    auto* pTable = dialog.findChild<QTableWidget*>(QStringLiteral("pINSConfigCheckWidget"));
    auto* pPortName = dialog.findChild<QLabel*>(QStringLiteral("pBoardShowLable"));
    ASSERT_TRUE(pTable && pPortName);
    // Reads a cell as text, or as an empty string when the cell has no item.
    auto cell = [pTable](int r, int c) { return pTable->item(r, c) ? pTable->item(r, c)->text() : QString(); };

    // B was opened second, so its tab is tab 1, and the dialog must name that tab.
    bench.MakeCurrent(pB);
    dialog.OnShowDialog();
    EXPECT_EQ(pPortName->text(), bench.Shell.Tabs.tabText(1));
    // The table fills only once the receiver answers, so the test polls for the expected row
    // count.
    ASSERT_TRUE(WaitUntil([&] { return pTable->rowCount() == 7; }));
    EXPECT_EQ(cell(0, 1), QStringLiteral("STIM300"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("4.0"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("RAIL_BASIC"));
    EXPECT_EQ(cell(3, 1), QStringLiteral("DYNAMIC"));
    EXPECT_EQ(cell(4, 1), QStringLiteral("4294967294"));
    EXPECT_EQ(cell(5, 1), QStringLiteral("CLEAR"));
    EXPECT_EQ(pTable->horizontalHeaderItem(0)->text(), QStringLiteral("Configuration item"));

    // A's configuration, asked by another road, leaves the table as it is;
    // "Refresh" on A asks A and shows A's.
    bench.Shell.Tabs.OnRequestItem(0, STATUS_MSG_INSCONFIG);
    ASSERT_TRUE(WaitUntil([&] { return bench.Answered(pA); }));
    EXPECT_EQ(pTable->rowCount(), 7);
    bench.MakeCurrent(pA);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pRefreshButton")), Qt::LeftButton);
    // Refresh takes the port that is now current as the one to ask.
    EXPECT_EQ(dialog.PortID(), pA->UniquePortID);
    // A's answer has one translation and one rotation, giving 7 + 9 + 9 rows.
    ASSERT_TRUE(WaitUntil([&] { return pTable->rowCount() == 7 + 9 + 9; }));
    EXPECT_EQ(cell(0, 1), QStringLiteral("ADIS16488"));
    EXPECT_EQ(cell(7, 0) + "=" + cell(7, 1), QStringLiteral("Translation=ANT1"));
    // Row 20 is the Z value of the rotation, whose rows begin at 16.
    EXPECT_EQ(cell(16 + 4, 1), QStringLiteral("90.000000000"));

    // The angles shown go to the current port as its rotation.
    dialog.findChild<QComboBox*>(QStringLiteral("pAntenatowardCombobox"))->setCurrentIndex(2);
    // The board box is still at index 0, and antenna index 2 gives angles 0, 0, 90. Received
    // returns the bytes the receiver gets while OK is pressed.
    EXPECT_EQ(bench.Received(rxA.Net(), pA, [&] { dialog.OnOKBtnClick(); }), "setinsrotation  RBV 0 0 90\r\n");
}

TEST(InsConfigCheck, TheReceiversMountingIsMarkedWhereItDiffersFromTheOrientationChosen)
{
    InsBench bench;
    // The receiver's IMU rotation: X -180 (the same as 180), Y 5, Z -90.
    RECEIVER_RULES_T rules;
    // Each of the two entry groups lists a count, then the source, frame, three offsets, three
    // uncertainties and state.
    rules.InsConfig = "ADIS16488,5,20,300,LAND_BASIC,0000001F,STATIC,ROVER,FALSE,00000003,1,2,3,4,5,6,7,8,9,"
                      "1,ANT1,IMUBODY,0.1000,0.2000,0.3000,0.0100,0.0200,0.0300,FROM_NVM,"
                      "1,RBV,IMUBODY,-180.0000,5.0000,-90.0000,1.0000,1.0000,1.0000,FROM_COMMAND";
    FakeReceiver rx(rules);
    QZvPortCtrlBase* pPort = bench.OpenTcp(rx);
    ASSERT_NE(pPort, nullptr);
    QINSConfigCheckDiag& dialog = bench.InsCheck;
    auto* pTable = dialog.findChild<QTableWidget*>(QStringLiteral("pINSConfigCheckWidget"));
    auto* pToward = dialog.findChild<QComboBox*>(QStringLiteral("pBoardTowardComboBox"));
    auto* pAntenna = dialog.findChild<QComboBox*>(QStringLiteral("pAntenatowardCombobox"));
    ASSERT_TRUE(pTable && pToward && pAntenna);
    // The rows marked, by name; a marked row has both cells coloured and says the expected angle.
    auto marked = [pTable]
    {
        QStringList names;
        for (int i = 0; i < pTable->rowCount(); ++i)
        {
            const QTableWidgetItem* pName = pTable->item(i, 0);
            const QTableWidgetItem* pValue = pTable->item(i, 1);
            if (!pValue->toolTip().isEmpty())
            {
                EXPECT_EQ(pName->toolTip(), pValue->toolTip());
                EXPECT_NE(pValue->data(Qt::BackgroundRole), QVariant()) << pName->text().toStdString();
                names << pName->text();
            }
            else
                EXPECT_EQ(pValue->data(Qt::BackgroundRole), QVariant()) << pName->text().toStdString();
        }
        return names;
    };

    // Coming up tails, antenna toward the end of the car: 180, 0, -90.
    pToward->setCurrentIndex(1);
    pAntenna->setCurrentIndex(2);
    dialog.OnShowDialog();
    ASSERT_TRUE(WaitUntil([&] { return pTable->rowCount() == 7 + 9 + 9; }));
    // The chosen orientation is 180, 0, -90. X -180 is taken as equal to 180 and Z agrees, so only
    // Y (5 against 0) is marked.
    EXPECT_EQ(marked(), QStringList(QStringLiteral("Y Rotation")));
    // Row 19 is the rotation's Y row (16 + 3). Its tooltip names the angle the chosen orientation
    // expects.
    EXPECT_EQ(pTable->item(7 + 9 + 3, 1)->toolTip(),
              QStringLiteral("The board orientation chosen has a mounting angle of 0°."));

    // Each change of the orientation checks again.
    const struct
    {
        int Toward, Antenna;
        QStringList Marked;
    } cases[] = {
        {0, 2, {"X Rotation", "Y Rotation", "Z Rotation"}}, // 0, 0, 90
        {1, 0, {"Y Rotation", "Z Rotation"}},               // 180, 0, 90
        {1, 2, {"Y Rotation"}},                             // 180, 0, -90
    };
    // Each change of a box redoes the check at once, without asking the receiver again.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Marked.join(',').toStdString());
        pToward->setCurrentIndex(c.Toward);
        pAntenna->setCurrentIndex(c.Antenna);
        EXPECT_EQ(marked(), c.Marked);
    }
}

TEST(InsConfigCheck, ARotationTheMonitorHasNoWordForIsListedWithTheRest)
{
    // A newer receiver names its rotations ALIGN (offset type 8) or AUTO: the
    // configuration is shown, that entry's type as the monitor's 0.
    for (const char* pWord : {"ALIGN", "AUTO"})
    {
        SCOPED_TRACE(pWord);
        InsBench bench;
        RECEIVER_RULES_T rules;
        // Only the rotation's source word changes from one pass to the next.
        rules.InsConfig = std::string("ADIS16488,5,20,300,LAND_BASIC,0000001F,STATIC,ROVER,FALSE,00000003,1,2,3,4,5,6,"
                                      "7,8,9,1,ANT1,IMUBODY,0.1000,0.2000,0.3000,0.0100,0.0200,0.0300,FROM_NVM,1,") +
                          pWord + ",IMUBODY,0.0000,-2.5000,90.0000,1.0000,1.0000,1.0000,FROM_COMMAND";
        FakeReceiver rx(rules);
        ASSERT_NE(bench.OpenTcp(rx), nullptr);
        QINSConfigCheckDiag& dialog = bench.InsCheck;
        auto* pTable = dialog.findChild<QTableWidget*>(QStringLiteral("pINSConfigCheckWidget"));
        ASSERT_NE(pTable, nullptr);
        dialog.OnShowDialog();
        ASSERT_TRUE(WaitUntil([&] { return pTable->rowCount() == 7 + 9 + 9; }));
        auto cell = [pTable](int r, int c) { return pTable->item(r, c) ? pTable->item(r, c)->text() : QString(); };
        EXPECT_EQ(cell(0, 1), QStringLiteral("ADIS16488"));
        // A source word with no entry in the monitor's list is shown as type 0, "NONE", and the
        // rows after it are still filled.
        EXPECT_EQ(cell(16, 1), QStringLiteral("NONE"));
        EXPECT_EQ(cell(16 + 3, 1), QStringLiteral("-2.500000000"));
        EXPECT_EQ(cell(16 + 4, 1), QStringLiteral("90.000000000"));
    }
}
