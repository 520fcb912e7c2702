// The main window: pages, menus, file choosers, the enable rules of page 1,
// proposed output names, Clear, Help, About, and closing while a job runs.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QUrl>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstring>

#include "conversion_test_support.h"
#include "converter/engine/rinex_obs_header.h"
#include "converter/engine/work_thread.h"
#include "converter/ui/about_moxelin_dialog.h"
#include "converter/ui/moxelin_main_window.h"
#include "zv_version.h"

namespace
{
// Each test gets its own window, built with the default worker and then given a language change;
// unlike ConversionTest::Open, it is never shown, so tests here read widget states, not what is on
// screen.
class MainWindowTest : public ConverterUiTest
{
protected:
    void SetUp() override
    {
        ConverterUiTest::SetUp();
        m_pWindow = std::make_unique<CMoxelinMainWindow>();
        DeliverLanguageChange();
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture's own teardown runs, so nothing of it
        // outlives the fake prompt and settings the base class sets up.
        m_pWindow.reset();
        ConverterUiTest::TearDown();
    }
    template <typename T> T* W(const char* pName) { return Find<T>(m_pWindow.get(), pName); }
    // Calls a slot by name through the meta-object system. A failed ASSERT inside this void helper
    // returns only from the helper, so the calling test records the failure but goes on.
    void Invoke(const char* pSlot) { ASSERT_TRUE(QMetaObject::invokeMethod(m_pWindow.get(), pSlot)); }
    // Writes a one-record ASCII log into the base fixture's config folder and returns its path.
    // The file is closed when the QFile goes out of scope, so the window sees a complete,
    // non-empty file.
    QString MakeFile(const QString& sRelative)
    {
        const QString sPath = m_ConfigDir.filePath(sRelative);
        QFile file(sPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#RANGEA,COM1,0,0.0,FINESTEERING,2100,0.000,0,0,0;0*00000000\r\n");
        return sPath;
    }

    std::unique_ptr<CMoxelinMainWindow> m_pWindow;
};

// Whether a file chooser filter is "Name(pattern pattern ...)" entries
// separated by ";;", with blank-separated glob patterns.
bool FilterWellFormed(const QString& sFilter)
{
    // Compiled once. An entry is a name made of letters only, then patterns in parentheses that
    // contain no parenthesis or semicolon. "Log(*.log *.LOG)" matches and captures "*.log *.LOG";
    // "Rinex Obs(*.21o)" fails because of the space in the name.
    static const QRegularExpression entry("^[A-Za-z]+\\(([^();]+)\\)$");
    // An empty filter splits into one empty entry, which the pattern rejects, so an empty filter
    // is never well formed.
    for (const QString& sEntry : sFilter.split(";;"))
    {
        const QRegularExpressionMatch m = entry.match(sEntry);
        if (!m.hasMatch())
            return false;
        // Splitting on single blanks turns a doubled or trailing blank into an empty pattern,
        // which fails the check.
        for (const QString& sPattern : m.captured(1).split(' '))
            if (sPattern.isEmpty() || sPattern.contains(';'))
                return false;
    }
    return true;
}

// Whether the first entry of the filter (the one the chooser shows) matches.
bool FirstEntryMatches(const QString& sFilter, const QString& sName)
{
    // Without ";;" the whole filter is the first entry.
    const QString sEntry = sFilter.section(";;", 0, 0);
    // Drops the name and the closing parenthesis: "Log(*.log *.LOG)" becomes "*.log *.LOG)" after
    // the first '(' and "*.log *.LOG" after chopped(1).
    const QString sPatterns = sEntry.section('(', 1).chopped(1);
    // The wildcard conversion anchors the whole name and matching is case sensitive, so "*.log"
    // does not match "a.LOG". A case that expects an upper-case name needs an upper-case pattern
    // in the first entry.
    for (const QString& sPattern : sPatterns.split(' '))
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(sPattern)).match(sName).hasMatch())
            return true;
    return false;
}
} // namespace

TEST_F(MainWindowTest, StartsOnTheFirstOfThreePagesWithItsMenus)
{
    // The three pages share one tab widget, and the tab texts, trailing blanks included, are
    // compared exactly.
    auto* pTabs = W<QTabWidget>("RangeRnxTab");
    ASSERT_EQ(pTabs->count(), 3);
    EXPECT_EQ(pTabs->currentIndex(), 0);
    EXPECT_EQ(pTabs->tabText(0), "Log Trans Rinex ");
    EXPECT_EQ(pTabs->tabText(1), "Rinex Trans Log  ");
    EXPECT_EQ(pTabs->tabText(2), "Log Trans Log");
    QStringList menus;
    // Collects the top-level menu titles in menu-bar order.
    for (QAction* pAction : m_pWindow->menuBar()->actions())
        menus << pAction->text();
    EXPECT_EQ(menus, QStringList({"FILE", "LANGUAGE", "HELP"}));
    // The title and the About box show the one version the build sets.
    EXPECT_EQ(m_pWindow->windowTitle(), QString("Halvorne Moxelin (Ver:%1)").arg(ZV_VERSION_TEXT));

    // The page 1 defaults are RINEX 3.01 and the RANGE message, with every observation type and
    // the four systems of that version checked.
    EXPECT_EQ(W<QComboBox>("RnxVersion")->currentText(), "3.01");
    EXPECT_EQ(W<QComboBox>("Range2RinexMsgID")->currentText(), "RANGE");
    for (const char* pBox : {"ObsTypeC", "ObsTypeL", "ObsTypeD", "ObsTypeS", "GPSValidFlag", "GLOValidFlag",
                             "GALValidFlag", "BDSValidFlag"})
        EXPECT_TRUE(W<QCheckBox>(pBox)->isChecked()) << pBox;
    // RINEX 3.01 knows no QZSS.
    EXPECT_FALSE(W<QCheckBox>("QzssValidFlag")->isChecked());
    // At 3.01 the QZSS box is disabled as well as unchecked, so the user cannot turn on a system
    // the version cannot hold.
    EXPECT_FALSE(W<QCheckBox>("QzssValidFlag")->isEnabled());
    for (const char* pBox : {"ObsTypeI", "ObsTypeX"})
        EXPECT_FALSE(W<QCheckBox>(pBox)->isEnabled()) << pBox;
    // The navigation rows follow the systems of the default version: Galileo and BeiDou are open
    // and QZSS is closed. Page 2's navigation rows start closed.
    for (const char* pRow : {"Range2RnxGALNavFilePath", "Range2RnxBDSNavFilePath"})
        EXPECT_TRUE(W<QLineEdit>(pRow)->isEnabled()) << pRow;
    EXPECT_FALSE(W<QLineEdit>("Range2RnxQZSNavFilePath")->isEnabled());
    for (const char* pRow : {"Rnx2RangeGPSNavFilePath", "Rnx2RangeBDSNavFilePath"})
        EXPECT_FALSE(W<QLineEdit>(pRow)->isEnabled()) << pRow;
    // No convert button before a source is chosen; of the "Start" entries
    // only "Log Trans Log" is offered, and pressed without a source it says so
    // in a message, starting nothing.
    for (const char* pButton : {"Range2RnxMoxelinBtn", "Rnx2RangeMoxelinBtn", "Log2LogMoxelinBtn"})
        EXPECT_FALSE(W<QPushButton>(pButton)->isEnabled()) << pButton;
    for (const char* pAction : {"actionLog_Trans_Rinex", "actionRinex_Trans_Log"})
        EXPECT_FALSE(W<QAction>(pAction)->isEnabled()) << pAction;
    auto* pLogTransLog = W<QAction>("actionLog_Trans_Log");
    ASSERT_TRUE(pLogTransLog->isEnabled());
    // With no page 3 source, the trigger must produce exactly one critical message and leave the
    // worker's mode idle and the engine not busy, so the check that refuses the job runs before
    // any job is handed on.
    pLogTransLog->trigger();
    ASSERT_EQ(m_Prompt.m_Calls.size(), 1u);
    EXPECT_EQ(m_Prompt.m_Calls[0].sKind, "message");
    EXPECT_EQ(m_Prompt.m_Calls[0].eIcon, QMessageBox::Critical);
    EXPECT_EQ(m_Prompt.m_Calls[0].sTitle, "File Open Error");
    EXPECT_EQ(m_Prompt.m_Calls[0].sText, "Can not open Source File. Please check your path.");
    EXPECT_EQ(m_pWindow->WorkThread()->m_nMode.load(), uint32_t(WORK_MODE_IDLE));
    EXPECT_FALSE(m_pWindow->EngineBusy());
    // On page 3 the option to write BINEX is hidden, while the one to read it stays visible.
    EXPECT_TRUE(W<QRadioButton>("LogTransBinexFlag")->isHidden());
    EXPECT_FALSE(W<QRadioButton>("BinexTransLogFlag")->isHidden()) << "BINEX records are read";
    // The output format group opens only when the plain log-to-log kind is chosen.
    EXPECT_FALSE(W<QWidget>("Log2LogOutputFormatGroup")->isEnabled());
    W<QRadioButton>("LogTransLogFlag")->setChecked(true);
    EXPECT_TRUE(W<QWidget>("Log2LogOutputFormatGroup")->isEnabled());
}

TEST_F(MainWindowTest, FileChoosersOpenOrSaveWithFiltersThatMatchWhatTheyName)
{
    // For each chooser: the slot to call, the dialog kind expected, the field it fills, a file
    // name the first filter entry must accept and one it must refuse.
    struct Case
    {
        const char* pSlot;
        const char* pKind;
        const char* pField;
        const char* pMatches;
        const char* pOther;
    };
    // The page 2 source chooser is listed twice, once with a RINEX 2 short name and once with a
    // RINEX 3 name whose last letter is a navigation letter, so its first filter entry has to
    // accept both forms.
    const Case cases[] = {
        {"Range2RnxOpenBtn_Click", "open", "Range2RnxSrcFilePath", "site.log", "site.21O"},
        {"Range2RnxObsFileSaveBtn_Click", "save", "Range2RnxObsFilePath", "site_rnx3.21o", "site.21N"},
        {"Range2RnxGPSNavFileSaveBtn_Click", "save", "Range2RnxGPSNavFilePath", "site_rnx3.21N", "site.21O"},
        {"Range2RnxGLONavFileSaveBtn_Click", "save", "Range2RnxGLONavFilePath", "site_rnx3.21g", "site.21N"},
        {"Range2RnxGALNavFileSaveBtn_Click", "save", "Range2RnxGALNavFilePath", "site_rnx3.21L", "site.21N"},
        {"Range2RnxBDSNavFileSaveBtn_Click", "save", "Range2RnxBDSNavFilePath", "site_rnx3.21C", "site.21N"},
        {"Range2RnxQZSNavFileSaveBtn_Click", "save", "Range2RnxQZSNavFilePath", "site_rnx3.21J", "site.21N"},
        {"Rnx2RangeOpenBtn_Click", "open", "Rnx2RangeSrcFilePath", "abcd0010.21o", "abcd.log"},
        {"Rnx2RangeOpenBtn_Click", "open", "Rnx2RangeSrcFilePath", "site_rnx3.21G", "site.21X"},
        {"Rnx2RangeGPSNavOpenBtn_Click", "open", "Rnx2RangeGPSNavFilePath", "abcd0010.21n", "abcd.21o"},
        {"Rnx2RangeGLONavOpenBtn_Click", "open", "Rnx2RangeGLONavFilePath", "abcd0010.21G", "abcd.21o"},
        {"Rnx2RangeGALNavOpenBtn_Click", "open", "Rnx2RangeGALNavFilePath", "abcd0010.21l", "abcd.21o"},
        {"Rnx2RangeBDSNavOpenBtn_Click", "open", "Rnx2RangeBDSNavFilePath", "abcd0010.21c", "abcd.21o"},
        {"Rnx2RangeOutputFileSaveBtn_Click", "save", "Rnx2RangeOutputFilePath", "Range.log", "Range.21O"},
        {"Log2LogSrcFileOpenBtn_Click", "open", "Log2LogSrcFilePath", "a.LOG", "a.21O"},
        {"Log2LogOutputFileSaveBtn_Click", "save", "Log2LogOutputFilePath", "a.log", "a.21O"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pSlot);
        // Calls are cleared for each case, so the chooser's single prompt is the call checked, and
        // one queued answer stands for the path the user picks.
        m_Prompt.m_Calls.clear();
        m_Prompt.m_Answers = {"/data/chosen.file"};
        Invoke(c.pSlot);
        ASSERT_EQ(m_Prompt.m_Calls.size(), 1u);
        const CFakePrompt::Call& call = m_Prompt.m_Calls[0];
        EXPECT_EQ(call.sKind, c.pKind);
        EXPECT_TRUE(FilterWellFormed(call.sText)) << call.sText.toStdString();
        EXPECT_TRUE(FirstEntryMatches(call.sText, c.pMatches)) << call.sText.toStdString();
        EXPECT_FALSE(FirstEntryMatches(call.sText, c.pOther)) << call.sText.toStdString();
        // The picked path goes into the field unchanged.
        EXPECT_EQ(W<QLineEdit>(c.pField)->text(), "/data/chosen.file");

        // A cancelled chooser leaves the field as it was.
        m_Prompt.m_Answers = {QString()};
        // The empty answer is what the fake dialog returns for Cancel, and it must not overwrite
        // the earlier path.
        Invoke(c.pSlot);
        EXPECT_EQ(W<QLineEdit>(c.pField)->text(), "/data/chosen.file");
    }

    // The buttons and menu entries reach the same choosers.
    m_Prompt.m_Calls.clear();
    // Pressing the button and triggering the menu entry each open exactly one chooser, and the
    // calls are recorded in order: save first, then open.
    W<QPushButton>("Range2RnxObsFileSaveBtn")->click();
    W<QAction>("actionOpen_Rinex_Obs_File")->trigger();
    ASSERT_EQ(m_Prompt.m_Calls.size(), 2u);
    EXPECT_EQ(m_Prompt.m_Calls[0].sKind, "save");
    EXPECT_EQ(m_Prompt.m_Calls[1].sKind, "open");
}

TEST_F(MainWindowTest, RinexVersionDecidesWhichSystemsAndRowsAreOpen)
{
    // The spies count each emission of the two version signals. They are cleared in each case, so
    // a count refers to that change alone.
    QSignalSpy version2(m_pWindow.get(), &CMoxelinMainWindow::Signal_RinexVersion2);
    QSignalSpy version3(m_pWindow.get(), &CMoxelinMainWindow::Signal_RinexVersion3);
    auto* pVersion = W<QComboBox>("RnxVersion");
    auto* pMixed = W<QCheckBox>("Range2RnxMixedNavEnable");
    // The systems each version knows: 2.10 GPS and GLONASS; 2.11 and 2.12 also
    // Galileo; 3.00 GPS, GLONASS and Galileo; 3.01 also BeiDou; from 3.02 on
    // QZSS too; "2.XX" (the letter-coded lists) every system.
    struct Case
    {
        const char* pVersion;
        bool bGal;
        bool bBds;
        bool bQzss;
        bool bVersion3;
        bool bMixed; // RINEX 3 only: RINEX 2 has no mixed navigation file
    };
    // Every case differs from the one before it, and the first differs from the default 3.01, so
    // each setCurrentText is a real change that emits exactly one version signal.
    const Case cases[] = {{"3.04", true, true, true, true, true},     {"2.10", false, false, false, false, false},
                          {"2.11", true, false, false, false, false}, {"2.12", true, false, false, false, false},
                          {"3.00", true, false, false, true, true},   {"3.01", true, true, false, true, true},
                          {"3.02", true, true, true, true, true},     {"3.03", true, true, true, true, true},
                          {"2.XX", true, true, true, true, false},    {"3.04", true, true, true, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pVersion);
        version2.clear();
        version3.clear();
        // A mixed file chosen before a 2.xx version is chosen goes.
        pMixed->setChecked(pMixed->isEnabled() && !c.bMixed);
        W<QLineEdit>("Range2RnxGPSNavFilePath")->setText(pMixed->isChecked() ? "a.24M" : "a.24N");
        pVersion->setCurrentText(c.pVersion);
        EXPECT_EQ(pMixed->isEnabled(), c.bMixed);
        // The mixed box has a tooltip exactly when it is disabled, so the reason is shown only
        // where the option is withheld.
        EXPECT_EQ(pMixed->toolTip().isEmpty(), c.bMixed);
        if (!c.bMixed)
        {
            EXPECT_FALSE(pMixed->isChecked());
            EXPECT_EQ(m_pWindow->WorkThread()->m_bMixedNav, 0u);
            EXPECT_EQ(W<QLineEdit>("Range2RnxGPSNavFilePath")->text(), "a.24N");
            EXPECT_EQ(W<QLabel>("GPSNavFileLabel")->text(), "GPS Nav File");
            EXPECT_TRUE(W<QLineEdit>("Range2RnxGLONavFilePath")->isEnabled());
        }
        // For each optional system, the box's checked state, the box's enabled state and its row's
        // enabled state all follow the version. The "2.XX" case opens all three.
        const struct
        {
            const char* pBox;
            const char* pRow;
            bool bOpen;
        } systems[] = {{"GALValidFlag", "Range2RnxGALNavFilePath", c.bGal},
                       {"BDSValidFlag", "Range2RnxBDSNavFilePath", c.bBds},
                       {"QzssValidFlag", "Range2RnxQZSNavFilePath", c.bQzss}};
        for (const auto& sys : systems)
        {
            auto* pBox = W<QCheckBox>(sys.pBox);
            EXPECT_EQ(pBox->isChecked(), sys.bOpen) << sys.pBox;
            EXPECT_EQ(pBox->isEnabled(), sys.bOpen) << sys.pBox;
            EXPECT_EQ(W<QLineEdit>(sys.pRow)->isEnabled(), sys.bOpen) << sys.pRow;
            // A closed box says why.
            EXPECT_EQ(pBox->toolTip().startsWith(QString("RINEX %1 has no place").arg(c.pVersion)), !sys.bOpen)
                << pBox->toolTip().toStdString();
        }
        EXPECT_EQ(W<QPushButton>("Range2RnxBDSNavFileSaveBtn")->isEnabled(), c.bBds);
        // Exactly one of the two signals fires per change. "2.XX" emits the RINEX 3 signal even
        // though it offers no mixed file.
        EXPECT_EQ(version3.count(), c.bVersion3 ? 1 : 0);
        EXPECT_EQ(version2.count(), c.bVersion3 ? 0 : 1);
    }

    // With one mixed navigation file only the GPS row stays open, whatever
    // the system boxes do; without it each row follows its box.
    W<QCheckBox>("Range2RnxMixedNavEnable")->setChecked(true);
    // Turning the Galileo box off and on again while mixed is on must not reopen its row. With one
    // mixed file, only the GPS row stays open.
    W<QCheckBox>("GALValidFlag")->setChecked(false);
    W<QCheckBox>("GALValidFlag")->setChecked(true);
    for (const char* pRow :
         {"Range2RnxGLONavFilePath", "Range2RnxGALNavFilePath", "Range2RnxBDSNavFilePath", "Range2RnxQZSNavFilePath"})
        EXPECT_FALSE(W<QLineEdit>(pRow)->isEnabled()) << pRow;
    EXPECT_TRUE(W<QLineEdit>("Range2RnxGPSNavFilePath")->isEnabled());
    // With GLONASS unchecked, turning mixed off reopens each row by its own box, so GLONASS stays
    // closed and Galileo opens.
    W<QCheckBox>("GLOValidFlag")->setChecked(false);
    W<QCheckBox>("Range2RnxMixedNavEnable")->setChecked(false);
    EXPECT_FALSE(W<QLineEdit>("Range2RnxGLONavFilePath")->isEnabled());
    EXPECT_TRUE(W<QLineEdit>("Range2RnxGALNavFilePath")->isEnabled());
    // Unchecking GPS also disables the GPS row's save button, not just the row.
    W<QCheckBox>("GPSValidFlag")->setChecked(false);
    EXPECT_FALSE(W<QPushButton>("Range2RnxGPSNavFileSaveBtn")->isEnabled());
}

TEST_F(MainWindowTest, MixedNavigationRenamesTheGpsRow)
{
    auto* pGps = W<QLineEdit>("Range2RnxGPSNavFilePath");
    auto* pMixed = W<QCheckBox>("Range2RnxMixedNavEnable");
    pGps->setText("a.21N");
    pMixed->setChecked(true);
    // Only the last letter of the name changes ("a.21N" becomes "a.21M"), and turning mixed off
    // changes it back. The label and the worker's m_bMixedNav flag follow the box.
    EXPECT_EQ(pGps->text(), "a.21M");
    EXPECT_EQ(W<QLabel>("GPSNavFileLabel")->text(), "Nav File");
    EXPECT_EQ(m_pWindow->WorkThread()->m_bMixedNav, 1u);
    pMixed->setChecked(false);
    EXPECT_EQ(pGps->text(), "a.21N");
    EXPECT_EQ(W<QLabel>("GPSNavFileLabel")->text(), "GPS Nav File");
    EXPECT_EQ(m_pWindow->WorkThread()->m_bMixedNav, 0u);
    // An empty GPS field stays empty, so no name is made up when there is nothing to rename.
    pGps->clear();
    pMixed->setChecked(true);
    EXPECT_EQ(pGps->text(), "");
}

TEST_F(MainWindowTest, RinexOutputNamesCarryATwoDigitYear)
{
    // Each case gives a source path, the year of the first observation, a RINEX version and the
    // observation file name expected.
    struct Case
    {
        const char* pSource;
        int nYear;
        const char* pVersion;
        const char* pObsName;
    };
    const Case cases[] = {
        {"D:/data/site.log", 2021, "3.04", "D:/data/site_rnx3.21O"},
        {"/data/site.log", 2005, "3.01", "/data/site_rnx3.05O"},
        {"/data/site.log", 2000, "2.11", "/data/site_rnx2.00O"},
        {"/data/site.log", 2021, "2.XX", "/data/site_rnx2.21O"},
        {"D:\\data\\site.log", 2021, "3.02", "D:/data/site_rnx3.21O"},
        // Only the file name's extension goes; folders keep their dots.
        {"/data/v1.2/site", 2021, "3.02", "/data/v1.2/site_rnx3.21O"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pSource);
        W<QComboBox>("RnxVersion")->setCurrentText(c.pVersion);
        W<QLineEdit>("Range2RnxSrcFilePath")->setText(c.pSource);
        // The year is written straight into the job context's header, with no scan run.
        m_pWindow->JobContext().GetRinexObsHeader()->FirstObs.nYear = c.nYear;
        // Builds the name from the source folder with forward slashes, the file name without its
        // last extension, "_rnx" and the major version, a dot, the two-digit year and 'O'. 2005
        // gives "05" and 2000 gives "00", "2.XX" gives "_rnx2", and "D:\data\site.log" gives
        // "D:/data/site_rnx3.21O".
        m_pWindow->SetRinexOutputFileNames();
        QCoreApplication::processEvents();
        const QString sObs = c.pObsName;
        // The navigation names share the observation stem without its 'O' and end in N, G, L, C or
        // J, one letter per system.
        const QString sNav = sObs.chopped(1);
        EXPECT_EQ(W<QLineEdit>("Range2RnxObsFilePath")->text(), sObs);
        EXPECT_EQ(W<QLineEdit>("Range2RnxGPSNavFilePath")->text(), sNav + "N");
        EXPECT_EQ(W<QLineEdit>("Range2RnxGLONavFilePath")->text(), sNav + "G");
        EXPECT_EQ(W<QLineEdit>("Range2RnxGALNavFilePath")->text(), sNav + "L");
        EXPECT_EQ(W<QLineEdit>("Range2RnxBDSNavFilePath")->text(), sNav + "C");
        EXPECT_EQ(W<QLineEdit>("Range2RnxQZSNavFilePath")->text(), sNav + "J");
        EXPECT_FALSE(sObs.contains(' '));
        // Once the names are set, page 1's convert button and its Start entry are enabled.
        EXPECT_TRUE(W<QPushButton>("Range2RnxMoxelinBtn")->isEnabled());
        EXPECT_TRUE(W<QAction>("actionLog_Trans_Rinex")->isEnabled());
    }
    // With mixed checked, the GPS row takes the 'M' letter; the year 21 is left over from the last
    // case.
    W<QCheckBox>("Range2RnxMixedNavEnable")->setChecked(true);
    m_pWindow->SetRinexOutputFileNames();
    EXPECT_TRUE(W<QLineEdit>("Range2RnxGPSNavFilePath")->text().endsWith(".21M"));
}

TEST_F(MainWindowTest, LogAndRinexSourcesProposeTheirOutputNames)
{
    const QString sLog = MakeFile("obs.log");
    // chopped(4) removes ".log", leaving the stem every proposed name starts from.
    const QString sStem = sLog.chopped(4);
    struct Case
    {
        const char* pKind;
        bool bBinary;
        const char* pSuffix;
    };
    // Each case gives the kind radio, whether binary output is chosen after it, and the suffix
    // expected: compression gives ".Rangecmp" or ".Rangecmp4", decompression gives ".range", and a
    // plain copy gives ".Asc" or ".Bin" depending on the format.
    const Case cases[] = {{"Range2RangecmpFlag", false, ".Rangecmp"},   {"Rangecmp2RangeFlag", false, ".range"},
                          {"Range2Rangecmp4Flag", false, ".Rangecmp4"}, {"Rangecmp42RangeFlag", false, ".range"},
                          {"LogTransLogFlag", false, ".Asc"},           {"LogTransLogFlag", true, ".Bin"}};
    // Setting the source text alone, with no chooser, is enough to enable page 3's button and
    // Start entry.
    W<QLineEdit>("Log2LogSrcFilePath")->setText(sLog);
    EXPECT_TRUE(W<QPushButton>("Log2LogMoxelinBtn")->isEnabled());
    EXPECT_TRUE(W<QAction>("actionLog_Trans_Log")->isEnabled());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pKind);
        W<QRadioButton>(c.pKind)->click();
        W<QRadioButton>(c.bBinary ? "LogOutputBinaryFlag" : "LogOutputASCIIFlag")->click();
        EXPECT_EQ(W<QLineEdit>("Log2LogOutputFilePath")->text(), sStem + c.pSuffix);
    }

    const QString sRinex = MakeFile("abcd0010.21o");
    W<QLineEdit>("Rnx2RangeSrcFilePath")->setText(sRinex);
    // A RINEX source proposes "Range.log" in its own folder.
    EXPECT_EQ(W<QLineEdit>("Rnx2RangeOutputFilePath")->text(), m_ConfigDir.path() + "/Range.log");
    EXPECT_TRUE(W<QPushButton>("Rnx2RangeMoxelinBtn")->isEnabled());

    // A folder or a missing file is no source.
    W<QLineEdit>("Rnx2RangeOutputFilePath")->clear();
    // Setting the source to a folder and then to a file that does not exist must propose nothing,
    // so the output field, emptied just before, stays empty.
    W<QLineEdit>("Rnx2RangeSrcFilePath")->setText(m_ConfigDir.path());
    W<QLineEdit>("Rnx2RangeSrcFilePath")->setText(m_ConfigDir.filePath("missing.21o"));
    EXPECT_EQ(W<QLineEdit>("Rnx2RangeOutputFilePath")->text(), "");
}

TEST_F(MainWindowTest, ClearEmptiesEveryFileFieldAndStopsEveryStart)
{
    // Page 3's source and page 1's source and names are filled first, so Clear has fields to empty
    // and enabled starts to stop.
    const QString sLog = MakeFile("obs.log");
    W<QLineEdit>("Log2LogSrcFilePath")->setText(sLog);
    m_pWindow->JobContext().GetRinexObsHeader()->FirstObs.nYear = 2021;
    W<QLineEdit>("Range2RnxSrcFilePath")->setText("/data/site.log");
    m_pWindow->SetRinexOutputFileNames();
    QCoreApplication::processEvents();
    W<QAction>("actionClear")->trigger();
    for (QLineEdit* pField : m_pWindow->findChildren<QLineEdit*>())
    {
        // Line edits in other top-level windows that belong to the main window are skipped, so
        // only the main window's own fields are checked.
        if (pField->window() != m_pWindow.get())
            continue;
        EXPECT_EQ(pField->text(), "") << pField->objectName().toStdString();
    }
    for (const char* pButton : {"Range2RnxMoxelinBtn", "Rnx2RangeMoxelinBtn", "Log2LogMoxelinBtn"})
        EXPECT_FALSE(W<QPushButton>(pButton)->isEnabled()) << pButton;
    for (const char* pAction : {"actionLog_Trans_Rinex", "actionRinex_Trans_Log", "actionLog_Trans_Log"})
        EXPECT_FALSE(W<QAction>(pAction)->isEnabled()) << pAction;
}

TEST_F(MainWindowTest, SourceWithoutTimesWarnsAndEmptiesPageOne)
{
    W<QLineEdit>("Range2RnxSrcFilePath")->setText("/data/site.log");
    W<QLineEdit>("Range2RnxObsFilePath")->setText("/data/site_rnx3.21O");
    // The signal is emitted directly with -2, with no scan run. The window must answer with
    // exactly one warning and empty page 1's source and output fields, leaving its convert button
    // disabled.
    emit m_pWindow->SignalOpenFile(-2);
    ASSERT_EQ(m_Prompt.m_Calls.size(), 1u);
    EXPECT_EQ(m_Prompt.m_Calls[0].sTitle, "Warning");
    EXPECT_EQ(m_Prompt.m_Calls[0].sText, "Can not get start and end time!\nplease enter again!!!");
    EXPECT_EQ(m_Prompt.m_Calls[0].eIcon, QMessageBox::Warning);
    EXPECT_EQ(W<QLineEdit>("Range2RnxSrcFilePath")->text(), "");
    EXPECT_EQ(W<QLineEdit>("Range2RnxObsFilePath")->text(), "");
    EXPECT_FALSE(W<QPushButton>("Range2RnxMoxelinBtn")->isEnabled());
}

// "View Help" hands the help page beside the program to the desktop: it
// tells what each page does, with its formats and the names it proposes; the
// Chinese interface opens the Chinese page. A page the desktop cannot open,
// or one that is missing, is reported.
TEST_F(MainWindowTest, HelpAndAboutComeFromTheHelpMenu)
{
    // Each language opens one URL and no message. The URL must name a local file in the folder of
    // the running test program, and that file must exist and mention each page, its formats and
    // the names it proposes.
    for (const char* pLanguage : {"en", "zh"})
    {
        SCOPED_TRACE(pLanguage);
        SwitchLanguage(m_pWindow.get(), pLanguage);
        m_Prompt.m_Calls.clear();
        W<QAction>("ViewHelp")->trigger();
        ASSERT_EQ(m_Prompt.m_Calls.size(), 1u);
        EXPECT_EQ(m_Prompt.m_Calls[0].sKind, "url");
        const QUrl url(m_Prompt.m_Calls[0].sText);
        ASSERT_TRUE(url.isLocalFile());
        const QFileInfo page(url.toLocalFile());
        EXPECT_EQ(page.fileName(), QString(pLanguage) == "zh" ? "MoxelinHelp_zh.html" : "MoxelinHelp.html");
        EXPECT_EQ(page.absolutePath(), QCoreApplication::applicationDirPath());
        QFile file(page.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString sText = QString::fromUtf8(file.readAll());
        for (const char* pMention : {"Log Trans Rinex", "Rinex Trans Log", "Log Trans Log", "_rnx3.21O", "21N",
                                     "Range.log", ".Rangecmp4", ".Asc", ".Bin", "Binex to log", "GPSEPHEM.log",
                                     "MoxelinLog.log"})
            EXPECT_TRUE(sText.contains(pMention)) << pMention;
    }
    SwitchLanguage(m_pWindow.get(), "en");
    m_Prompt.m_Calls.clear();
    // When the fake desktop refuses to open the page, the URL call is followed by a warning that
    // names the English page's path.
    m_Prompt.m_bDesktopOpens = false;
    W<QAction>("ViewHelp")->trigger();
    ASSERT_EQ(m_Prompt.m_Calls.size(), 2u);
    EXPECT_EQ(m_Prompt.m_Calls[1].sKind, "message");
    EXPECT_EQ(m_Prompt.m_Calls[1].eIcon, QMessageBox::Warning);
    EXPECT_TRUE(m_Prompt.m_Calls[1].sText.startsWith("Can not open the help document:\n"));
    EXPECT_TRUE(m_Prompt.m_Calls[1].sText.endsWith("/MoxelinHelp.html"));
    m_Prompt.m_Calls.clear();

    // About opens a dialog that is not modal, with the title, program name and the build's
    // version. OK hides it, and a second trigger shows the same dialog object again instead of
    // building a new one.
    W<QAction>("actionAbout_Moxelin")->trigger();
    CAboutMoxelinDialog* pAbout = m_pWindow->AboutDialog();
    EXPECT_TRUE(pAbout->isVisible());
    EXPECT_FALSE(pAbout->isModal());
    EXPECT_EQ(pAbout->windowTitle(), "About Moxelin");
    EXPECT_EQ(Find<QLabel>(pAbout, "AboutProgramName")->text(), "Halvorne Moxelin");
    EXPECT_EQ(Find<QLabel>(pAbout, "AboutVersion")->text(), QString("Version %1").arg(ZV_VERSION_TEXT));
    Find<QPushButton>(pAbout, "AboutOKBtn")->click();
    EXPECT_FALSE(pAbout->isVisible());
    W<QAction>("actionAbout_Moxelin")->trigger();
    EXPECT_EQ(m_pWindow->AboutDialog(), pAbout);
    EXPECT_TRUE(pAbout->isVisible());
}

// Closing the program while a job runs stops the worker and waits for it;
// the thread object is never destroyed while it runs.
// The help pages stand beside the program in a build tree and in the data
// folder of an installed program (ZV_MOXELIN_HELP_DIR from its folder): the
// page beside the program is preferred, the Chinese interface takes the
// Chinese page where there is one, and with no page at all the installed
// English page is named for the warning.
TEST(MoxelinHelpDocument, IsFoundBesideTheProgramOrWhereItIsInstalled)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QDir root(prefix.path());
    const QString sBin = root.filePath("bin");
    // The data folder is the bin folder plus ZV_MOXELIN_HELP_DIR, cleaned. The assertion keeps it
    // inside the temporary prefix, so removing it never touches files outside.
    const QString sShare = QDir::cleanPath(sBin + "/" + ZV_MOXELIN_HELP_DIR);
    ASSERT_TRUE(sShare.startsWith(prefix.path() + "/")) << sShare.toStdString();
    // The cases show the order of choice. A page in bin wins over share even when share holds the
    // Chinese page and bin does not. The Chinese page is used only where it sits in the winning
    // folder, and with no pages both languages get share's English path.
    const struct
    {
        QStringList pages; // relative to the prefix
        const char* pLanguage;
        QString sExpected;
    } cases[] = {
        {{}, "en", sShare + "/MoxelinHelp.html"},
        {{}, "zh", sShare + "/MoxelinHelp.html"},
        {{"bin/MoxelinHelp.html", "bin/MoxelinHelp_zh.html"}, "zh", sBin + "/MoxelinHelp_zh.html"},
        {{"share/MoxelinHelp.html", "share/MoxelinHelp_zh.html"}, "en", sShare + "/MoxelinHelp.html"},
        {{"share/MoxelinHelp.html", "share/MoxelinHelp_zh.html"}, "zh", sShare + "/MoxelinHelp_zh.html"},
        {{"share/MoxelinHelp.html"}, "zh", sShare + "/MoxelinHelp.html"},
        {{"bin/MoxelinHelp.html", "share/MoxelinHelp.html", "share/MoxelinHelp_zh.html"}, "en",
         sBin + "/MoxelinHelp.html"},
        {{"bin/MoxelinHelp.html", "share/MoxelinHelp.html", "share/MoxelinHelp_zh.html"}, "zh",
         sBin + "/MoxelinHelp.html"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE((c.pages.join(' ') + " " + c.pLanguage).toStdString());
        // Each case starts from empty bin and share folders, so pages from an earlier case cannot
        // decide a later one.
        QDir(sBin).removeRecursively();
        QDir(sShare).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(sBin) && QDir().mkpath(sShare));
        for (const QString& sPage : c.pages)
        {
            QString sFile = sPage;
            // "share/" maps to the computed data folder, wherever ZV_MOXELIN_HELP_DIR puts it, not
            // to a literal share folder. The pages are created empty, since only where they exist
            // is tested.
            sFile.replace(QRegularExpression("^share/"), sShare + "/").replace(QRegularExpression("^bin/"), sBin + "/");
            QFile file(sFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Called as a static function with the program folder and the language code, so no window
        // is built for it.
        EXPECT_EQ(CMoxelinMainWindow::HelpDocumentPath(sBin, c.pLanguage), c.sExpected);
    }
}

TEST_F(ConverterUiTest, ClosingDuringAJobStopsAndWaitsForTheWorker)
{
    // The first pass ends the job through the Exit action, and the second by destroying the window
    // while the job still runs.
    for (bool bByDestructor : {false, true})
    {
        SCOPED_TRACE(bByDestructor ? "destroyed" : "closed");
        auto* pWorker = new CBlockingJobWorker;
        auto pWindow = std::make_unique<CMoxelinMainWindow>(nullptr, pWorker);
        pWindow->show();
        // The worker runs before the page 3 start is emitted; its blocking job writes a partial
        // output and then waits in 1 ms sleeps until a stop is requested.
        pWorker->start();
        emit pWindow->MoxelinLog2LogStart();
        // Polls for up to about 5000 ms in 1 ms steps until the job reports it is running, so the
        // close below really lands during a job.
        for (int i = 0; i < 5000 && !pWorker->m_bRunning; ++i)
            QThread::msleep(1);
        ASSERT_TRUE(pWorker->m_bRunning);
        if (!bByDestructor)
        {
            // Exit must hide the window and return only after the worker thread has finished, so
            // the stop and the wait both happen inside the trigger.
            Find<QAction>(pWindow.get(), "actionExit")->trigger();
            EXPECT_FALSE(pWindow->isVisible());
            EXPECT_TRUE(pWorker->isFinished());
        }
        // In the destroyed pass, this reset is the only thing that stops the running job.
        // Destroying the window has to stop and wait for the worker before the thread object goes
        // away.
        pWindow.reset();
    }
}
