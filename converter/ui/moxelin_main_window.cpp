/*
 * Main window of a converter with three pages: receiver logs to RINEX, RINEX to logs, and logs to
 * logs. The constructor builds the form and connects it in stages. First each control is tied to
 * its slot. Then the worker thread's progress, result and re-enable signals come to this window,
 * and this window's start signals go to the worker. The header and sample windows share the
 * worker's conversion context. Choosing a language installs translators, and the resulting
 * LanguageChange is re-sent as SignalLanguageChanged so every window retranslates. The chosen
 * RINEX version decides which system boxes, the mixed navigation box and the navigation file rows
 * are open. Closing runs ShutDown, which joins the scan thread, stops the pollers and the worker,
 * and deletes job outputs.
 */
#include "converter/ui/moxelin_main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QUrl>

#include "converter/engine/rinex_codes.h"
#include "converter/engine/rinex_obs_header.h"
#include "converter/engine/source_scan.h"
#include "converter/engine/work_thread.h"
#include "converter/ui/about_moxelin_dialog.h"
#include "converter/ui/field_text.h"
#include "converter/ui/file_filters.h"
#include "converter/ui/nav_header_window.h"
#include "converter/ui/obs_header_window.h"
#include "converter/ui/sample_extract_window.h"
#include "converter/ui/user_prompt.h"
#include "converter/ui/window_fit.h"
#include "ui_MoxelinMainWindow.h"
#include "zv_version.h"

namespace
{
// Size the window is fixed to at construction and again after every retranslation.
const QSize kDesignedSize(729, 544);
// The %s takes the language code kept in a language action's icon text, so "zh" gives
// ":/new/prefix2/Moxelin_zh.qm".
const char* const kTranslationFormat = ":/new/prefix2/Moxelin_%s.qm";
// Help pages are searched in the program folder, then in the help folder; the Chinese page is
// tried first only when the language is "zh".
const char* const kHelpDocument = "MoxelinHelp.html";
const char* const kHelpDocumentZh = "MoxelinHelp_zh.html";
// ZV_MOXELIN_HELP_DIR is where an installed program's help pages stand,
// relative to the program's folder (set by the build from the install layout).
// Qt's own texts (standard buttons and dialogs) for a language other than
// English, from the system's Qt translations.
const char* const kQtTranslation = "qtbase_zh_CN";
} // namespace

// The window takes ownership of the worker in both cases, whether it is passed in or created here,
// because the destructor deletes it.
CMoxelinMainWindow::CMoxelinMainWindow(QWidget* parent, CWorkThread* pWorker)
    : QMainWindow(parent), m_pUi(new Ui::MoxelinMainWindow), m_pScan(new SourceScanInfo{})
{
    InitMoxelinResources();
    // The worker must exist before the child windows, which keep the address of its context.
    m_pWorkThread = pWorker ? pWorker : new CWorkThread(0);
    // The header and sample windows fill and read the state of the worker's jobs.
    m_pObsHeaderWindow = new CObsHeaderWindow(this, &m_pWorkThread->Context());
    m_pNavHeaderWindow = new CNavHeaderWindow(this, &m_pWorkThread->Context());
    m_pAboutDialog = new CAboutMoxelinDialog(this);
    m_pSampleExtractWindow = new CSampleExtractWindow(this, &m_pWorkThread->Context());

    // setupUi creates the controls, so it must come before ConnectForm and every use of m_pUi's
    // widgets.
    m_pUi->setupUi(this);
    ConnectForm();
    m_pUi->RangeRnxTab->setCurrentIndex(0);
    m_pUi->Range2RinexMsgID->setCurrentIndex(0);
    // The version rules run once for the form's version; nothing listens to
    // their signals yet, the header window starts in the version 3 state.
    RnxVersion_currentIndexChanged();

    // This first title uses whatever translator is installed now; OnLanguageUpdate sets it again
    // after each language change.
    setWindowTitle(WindowTitleText());
    SetUpLanguages();
    ConnectSignals();

    // BINEX records are read, never written: "Binex to log" is offered, "Log
    // to Binex" (text RANGE logs to binary ones) is not.
    m_pUi->LogTransBinexFlag->hide();
    FixWindowSize(this, kDesignedSize);
}

// Every job setting lives in the worker's context; this window owns no copy of it.
CConvertContext& CMoxelinMainWindow::JobContext() const { return m_pWorkThread->Context(); }

CMoxelinMainWindow::~CMoxelinMainWindow()
{
    // ShutDown waits for the worker to stop, so the thread object is never deleted while it runs.
    ShutDown();
    delete m_pWorkThread;
}

// The form's own connections: each control drives the slot named after it.
void CMoxelinMainWindow::ConnectForm()
{
    Ui::MoxelinMainWindow& ui = *m_pUi;
    using W = CMoxelinMainWindow;
    // The button and its menu action reach the same slot.
    connect(ui.Range2RnxOpenBtn, &QPushButton::clicked, this, &W::Range2RnxOpenBtn_Click);
    connect(ui.actionOpen_Log_Source_File, &QAction::triggered, this, &W::Range2RnxOpenBtn_Click);
    connect(ui.Range2RnxObsFileSaveBtn, &QPushButton::clicked, this, &W::Range2RnxObsFileSaveBtn_Click);
    connect(ui.Range2RnxGPSNavFileSaveBtn, &QPushButton::clicked, this, &W::Range2RnxGPSNavFileSaveBtn_Click);
    connect(ui.Range2RnxGLONavFileSaveBtn, &QPushButton::clicked, this, &W::Range2RnxGLONavFileSaveBtn_Click);
    connect(ui.Range2RnxGALNavFileSaveBtn, &QPushButton::clicked, this, &W::Range2RnxGALNavFileSaveBtn_Click);
    connect(ui.Range2RnxBDSNavFileSaveBtn, &QPushButton::clicked, this, &W::Range2RnxBDSNavFileSaveBtn_Click);
    connect(ui.Range2RnxQZSNavFileSaveBtn, &QPushButton::clicked, this, &W::Range2RnxQZSNavFileSaveBtn_Click);
    connect(ui.Rnx2RangeOpenBtn, &QPushButton::clicked, this, &W::Rnx2RangeOpenBtn_Click);
    connect(ui.actionOpen_Rinex_Obs_File, &QAction::triggered, this, &W::Rnx2RangeOpenBtn_Click);
    connect(ui.Rnx2RangeGPSNavOpenBtn, &QPushButton::clicked, this, &W::Rnx2RangeGPSNavOpenBtn_Click);
    connect(ui.Rnx2RangeGLONavOpenBtn, &QPushButton::clicked, this, &W::Rnx2RangeGLONavOpenBtn_Click);
    connect(ui.Rnx2RangeGALNavOpenBtn, &QPushButton::clicked, this, &W::Rnx2RangeGALNavOpenBtn_Click);
    connect(ui.Rnx2RangeBDSNavOpen, &QPushButton::clicked, this, &W::Rnx2RangeBDSNavOpenBtn_Click);
    connect(ui.Rnx2RangeOutputFileSaveBtn, &QPushButton::clicked, this, &W::Rnx2RangeOutputFileSaveBtn_Click);
    connect(ui.Log2LogSrcFileOpenBtn, &QPushButton::clicked, this, &W::Log2LogSrcFileOpenBtn_Click);
    connect(ui.actionOpen_Log_File, &QAction::triggered, this, &W::Log2LogSrcFileOpenBtn_Click);
    connect(ui.Log2LogOutputFileSaveBtn, &QPushButton::clicked, this, &W::Log2LogOutputFileSaveBtn_Click);

    // Qt runs slots in connection order: the click handler runs first and may start a job, and
    // then the control update sees the result.
    connect(ui.Range2RnxMoxelinBtn, &QPushButton::clicked, this, &W::Range2RnxMoxelinBtn_Click);
    connect(ui.Range2RnxMoxelinBtn, &QPushButton::clicked, this, &W::Range2RnxMoxelinBtn_enableChange);
    // The menu action starts a job but does not trigger the control update that follows a button
    // click.
    connect(ui.actionLog_Trans_Rinex, &QAction::triggered, this, &W::Range2RnxMoxelinBtn_Click);
    connect(ui.Rnx2RangeMoxelinBtn, &QPushButton::clicked, this, &W::Rnx2RangeMoxelinBtn_Click);
    connect(ui.actionRinex_Trans_Log, &QAction::triggered, this, &W::Rnx2RangeMoxelinBtn_Click);
    connect(ui.Log2LogMoxelinBtn, &QPushButton::clicked, this, &W::Log2LogMoxelinBtn_Click);
    connect(ui.actionLog_Trans_Log, &QAction::triggered, this, &W::Log2LogMoxelinBtn_Click);

    connect(ui.actionExit, &QAction::triggered, this, &W::MoxelinExitBtn_Click);
    connect(ui.actionClear, &QAction::triggered, this, &W::MoxelinGUIClearInput);
    connect(ui.actionAbout_Moxelin, &QAction::triggered, this, &W::AboutMoxelinDialogOpen);
    connect(ui.ViewHelp, &QAction::triggered, this, &W::ViewHelp_clicked);

    // Any change to a source path, typed or chosen, makes the page examine the new source.
    connect(ui.Range2RnxSrcFilePath, &QLineEdit::textChanged, this, &W::Range2RnxSrcFilePath_textChanged);
    connect(ui.Rnx2RangeSrcFilePath, &QLineEdit::textChanged, this, &W::Rnx2RangeSrcFilePath_textChanged);
    connect(ui.Log2LogSrcFilePath, &QLineEdit::textChanged, this, &W::Log2LogSrcFilePath_textChanged);
    // QOverload selects the int signal of currentIndexChanged.
    connect(ui.RnxVersion, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &W::RnxVersion_currentIndexChanged);
    connect(ui.Range2RnxObsHeaderEnable, &QCheckBox::stateChanged, this, &W::Range2RnxObsHeaderEditEnable);
    connect(ui.Range2RnxNavHeaderEnable, &QCheckBox::stateChanged, this, &W::Range2RnxNavHeaderEditEnable);
    connect(ui.ObsHeaderSettings, &QPushButton::clicked, this, &W::ObsHeaderSettingWindow_open);
    connect(ui.NavHeaderSettings, &QPushButton::clicked, this, &W::NavHeaderSettingWindow_open);
    connect(ui.ExtractSettings, &QPushButton::clicked, this, &W::ExtractSettingWindow_open);
    connect(ui.GPSValidFlag, &QCheckBox::stateChanged, this, &W::GPSFlag_checkChanged);
    connect(ui.GLOValidFlag, &QCheckBox::stateChanged, this, &W::GLOFlag_checkChanged);
    connect(ui.GALValidFlag, &QCheckBox::stateChanged, this, &W::GALFlag_checkChanged);
    connect(ui.BDSValidFlag, &QCheckBox::stateChanged, this, &W::BDSFlag_checkChanged);
    connect(ui.QzssValidFlag, &QCheckBox::stateChanged, this, &W::QZSSFlag_checkChanged);
    connect(ui.Range2RnxMixedNavEnable, &QCheckBox::stateChanged, this, &W::Range2RnxMixedNavEnable_stateChanged);
    connect(ui.LogTransLogFlag, &QRadioButton::toggled, this, &W::LogTransLogFlag_toggled);
    connect(ui.Range2RinexMsgID, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &W::Range2RinexMsgID_currentIndexChanged);
}

void CMoxelinMainWindow::ConnectSignals()
{
    using W = CMoxelinMainWindow;
    CWorkThread* pWorker = m_pWorkThread;
    // An agency name typed in the observation header window is copied into the navigation header
    // window.
    connect(m_pObsHeaderWindow, &CObsHeaderWindow::CreatAgencyName_Changed, m_pNavHeaderWindow,
            &CNavHeaderWindow::AgencyName_textChanged);
    // The worker reports reading progress on each page through these signals, and its results
    // through the Return signals below.
    connect(pWorker, &CWorkThread::Range2RnxReadDataLog, this, &W::Range2RnxProgressBarUpdate);
    connect(pWorker, &CWorkThread::Rnx2RangeReadDataLog, this, &W::Rnx2RangeProgressBarUpdate);
    connect(pWorker, &CWorkThread::Log2LogReadDataLog, this, &W::Log2LogProgressBarUpdate);
    // This window can also drive the page 1 and page 2 progress slots itself, through its own
    // signals.
    connect(this, &W::Range2RnxReadData, this, &W::Range2RnxProgressBarUpdate);
    connect(this, &W::SignalOpenFile, this, &W::OnRangetoRinexOpenFile);
    connect(this, &W::Rnx2RangeReadData, this, &W::Rnx2RangeProgressBarUpdate);
    connect(pWorker, &CWorkThread::Range2RnxReturn, this, &W::Range2RnxComplete);
    connect(pWorker, &CWorkThread::Rnx2RangeReturn, this, &W::Rnx2RangeComplete);
    connect(pWorker, &CWorkThread::Log2LogReturn, this, &W::Log2LogComplete);
    connect(this, &W::RinexObsHeader_GetData, m_pObsHeaderWindow, &CObsHeaderWindow::RinexObsHeader_FillData);
    connect(this, &W::RinexNavHeader_GetData, m_pNavHeaderWindow, &CNavHeaderWindow::RinexNavHeader_FillData);
    connect(this, &W::Signal_RinexVersion3, m_pObsHeaderWindow, &CObsHeaderWindow::ObsHeaderWindowVersion3Changed);
    connect(this, &W::Signal_RinexVersion2, m_pObsHeaderWindow, &CObsHeaderWindow::ObsHeaderWindowVersion2Changed);
    connect(this, &W::OpenObsSettingWindow, m_pObsHeaderWindow, &CObsHeaderWindow::ObsSettingWindow_SetInfo);
    connect(this, &W::OpenNavSettingWindow, m_pNavHeaderWindow, &CNavHeaderWindow::NavSettingWindow_SetInfo);
    // Jobs start only through these signals; the slots on the worker pick the conversion.
    connect(this, &W::MoxelinRange2RnxStart, pWorker, &CWorkThread::StartRange2Rnx);
    connect(this, &W::MoxelinRnx2RangeStart, pWorker, &CWorkThread::StartRnx2Range);
    connect(this, &W::MoxelinLog2LogStart, pWorker, &CWorkThread::StartLog2Log);
    // The worker signals when page 1 may start again; these slots mark its source ready and
    // refresh the start controls.
    connect(pWorker, &CWorkThread::Range2RnxMoxelinBtn_signal, this, &W::Range2RnxMoxelinBtn_slot);
    connect(pWorker, &CWorkThread::actionLog_Trans_Rinex_signal, this, &W::actionLog_Trans_Rinex_slot);
    connect(pWorker, &CWorkThread::Range2RnxSrcFilePath_signal, this, &W::Range2RnxSrcFilePath_slot);
    // Each log-to-log format choice proposes a new output file name.
    for (QRadioButton* pButton : {m_pUi->Range2RangecmpFlag, m_pUi->Rangecmp2RangeFlag, m_pUi->LogOutputASCIIFlag,
                                  m_pUi->LogOutputBinaryFlag, m_pUi->Range2Rangecmp4Flag, m_pUi->Rangecmp42RangeFlag,
                                  m_pUi->BinexTransLogFlag})
        connect(pButton, &QRadioButton::clicked, this, &W::OnSetLogtoLogOutputFile);
    // One language change retranslates every child window together with this one.
    connect(this, &W::SignalLanguageChanged, m_pObsHeaderWindow, &CObsHeaderWindow::OnLanguageUpdate);
    connect(this, &W::SignalLanguageChanged, m_pNavHeaderWindow, &CNavHeaderWindow::OnLanguageUpdate);
    connect(this, &W::SignalLanguageChanged, m_pAboutDialog, &CAboutMoxelinDialog::OnLanguageUpdate);
    connect(this, &W::SignalLanguageChanged, m_pSampleExtractWindow, &CSampleExtractWindow::OnLanguageUpdate);
}

// ---- Languages and title

void CMoxelinMainWindow::SetUpLanguages()
{
    // Exclusive group: checking one language unchecks the other.
    m_pLanguageGroup = new QActionGroup(m_pUi->LanguageMenu);
    m_pLanguageGroup->setExclusive(true);
    connect(m_pLanguageGroup, &QActionGroup::triggered, this, &CMoxelinMainWindow::OnLangChanged);
    // This window answers its own language signal too, so it retranslates along with the child
    // windows.
    connect(this, &CMoxelinMainWindow::SignalLanguageChanged, this, &CMoxelinMainWindow::OnLanguageUpdate);

    // tr runs here before any translator is installed; OnLanguageUpdate sets the text again later.
    m_pChineseAction = new QAction(tr("Chinese"), this);
    m_pChineseAction->setCheckable(true);
    m_pUi->LanguageMenu->addAction(m_pChineseAction);
    m_pLanguageGroup->addAction(m_pChineseAction);
    // The icon text holds the language code that OnLangChanged reads; it is not the shown label.
    m_pChineseAction->setIconText("zh");

    m_pEnglishAction = new QAction(tr("English"), this);
    m_pEnglishAction->setCheckable(true);
    m_pUi->LanguageMenu->addAction(m_pEnglishAction);
    m_pLanguageGroup->addAction(m_pEnglishAction);
    m_pEnglishAction->setIconText("en");

    // The Chinese action is chosen when the system locale's language is Chinese, and English
    // otherwise.
    QAction* pFirst = QLocale().language() == QLocale::Chinese ? m_pChineseAction : m_pEnglishAction;
    pFirst->setChecked(true);
    // setChecked does not emit triggered, so the first language is loaded by this direct call.
    OnLangChanged(pFirst);
}

void CMoxelinMainWindow::OnLangChanged(QAction* pAction)
{
    const QString sCode = pAction->iconText();
    // Picking the language already in use, such as the checked menu entry, reloads nothing.
    if (sCode == m_sCurrentLanguage)
        return;
    m_sCurrentLanguage = sCode;
    // Both translators are removed first. Switching from "zh" to "en" therefore drops Qt's Chinese
    // texts and loads only Moxelin_en.qm.
    QCoreApplication::removeTranslator(&m_Translator);
    QCoreApplication::removeTranslator(&m_QtTranslator);
    // Qt's own translations are used only for Chinese, loaded from Qt's translations folder. If
    // that file does not load, nothing is installed.
    if (sCode == "zh" && m_QtTranslator.load(kQtTranslation, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_QtTranslator);
    const QString sFile = QString::asprintf(kTranslationFormat, sCode.toLatin1().constData());
    // If the program's file does not load, the untranslated source texts stay.
    if (m_Translator.load(sFile))
        QCoreApplication::installTranslator(&m_Translator);
}

void CMoxelinMainWindow::changeEvent(QEvent* pEvent)
{
    // Installing or removing a translator delivers LanguageChange here, and it becomes the signal
    // all windows retranslate on.
    if (pEvent->type() == QEvent::LanguageChange)
        emit SignalLanguageChanged();
    QMainWindow::changeEvent(pEvent);
}

QString CMoxelinMainWindow::WindowTitleText() const
{
    // Three separate tr pieces; field width 0 adds no padding. With no translation the title reads
    // "Halvorne Moxelin (Ver:" + ZV_VERSION_TEXT + ")".
    return tr("Halvorne Moxelin") + tr(" (Ver:") + tr("%1)").arg(QLatin1String(ZV_VERSION_TEXT), 0, QChar(' '));
}

void CMoxelinMainWindow::OnLanguageUpdate()
{
    m_pUi->retranslateUi(this);
    // Retranslation puts the designer texts back; the label follows the
    // mixed navigation box, as it does when the box changes.
    if (m_pUi->Range2RnxMixedNavEnable->isChecked())
        m_pUi->GPSNavFileLabel->setText(tr("Nav File"));
    // Tooltips are rebuilt in the new language. False keeps the user's checks on open system boxes
    // and clears only the closed ones.
    UpdateMixedNavBox();
    UpdateSystemBoxes(false);
    // The state label keeps its untranslated text in m_pStateText, so each language change
    // translates it anew.
    m_pUi->ProgressBarState->setText(tr(m_pStateText));
    m_pChineseAction->setText(tr("Chinese"));
    m_pEnglishAction->setText(tr("English"));
    setWindowTitle(WindowTitleText());
    FixWindowSize(this, kDesignedSize);
}

// ---- Closing

void CMoxelinMainWindow::StopWorker()
{
    // With no worker there is nothing to stop.
    if (!m_pWorkThread)
        return;
    // Stop is requested first; wait then blocks until the thread's run has returned.
    m_pWorkThread->RequestStop();
    m_pWorkThread->wait();
}

void CMoxelinMainWindow::ShutDown()
{
    // The scan stops at its next block once the flag is set; the thread objects
    // must never be destroyed while they run. Results that arrive later are dropped.
    m_bClosing = true;
    // ShutDown runs from closeEvent and again from the destructor. The second time the scan thread
    // is no longer joinable and is skipped.
    if (m_ScanThread.joinable())
        m_ScanThread.join();
    // The load poller stops before the worker and the RINEX poller after it.
    m_LoadPoller.Stop();
    StopWorker();
    m_RinexPoller.Stop();
    // Files recorded as created are deleted only while the engine is marked as running a job.
    if (m_eEngineUse == ENGINE_JOB)
        m_JobFiles.RemoveCreated();
    // Setting idle means the destructor's second ShutDown deletes nothing more.
    m_eEngineUse = ENGINE_IDLE;
}

void CMoxelinMainWindow::closeEvent(QCloseEvent* pEvent)
{
    // Jobs and threads stop before the child windows close.
    ShutDown();
    m_pObsHeaderWindow->close();
    m_pNavHeaderWindow->close();
    m_pSampleExtractWindow->close();
    m_pAboutDialog->close();
    pEvent->accept();
}

void CMoxelinMainWindow::MoxelinExitBtn_Click() { close(); }

// ---- File choosers

void CMoxelinMainWindow::ChooseOpenFile(QLineEdit* pField, const QString& sFilter)
{
    // The dialog opens in the folder of the current path; an empty field lets the dialog choose.
    const QString sDir = pField->text().isEmpty() ? QString() : QFileInfo(pField->text()).absolutePath();
    const QString sPath = UserPrompt()->OpenFileName(this, tr("open file"), sDir, sFilter);
    if (sPath.isEmpty())
        return;
    // Choosing the path that stands in the field examines that file anew
    // (after a failed job, or once it has been written again).
    if (sPath == pField->text())
        emit pField->textChanged(sPath);
    else
        pField->setText(sPath);
}

void CMoxelinMainWindow::ChooseSaveFile(QLineEdit* pField, const QString& sFilter)
{
    // The whole current path is passed, so the save dialog proposes that file name, not only its
    // folder.
    const QString sDir = pField->text().isEmpty() ? QString() : pField->text();
    const QString sPath = UserPrompt()->SaveFileName(this, tr("save file"), sDir, sFilter);
    // A cancelled dialog returns an empty path and leaves the field as it was.
    if (!sPath.isEmpty())
        pField->setText(sPath);
}

void CMoxelinMainWindow::Range2RnxOpenBtn_Click() { ChooseOpenFile(m_pUi->Range2RnxSrcFilePath, kLogFileFilter); }
void CMoxelinMainWindow::Range2RnxObsFileSaveBtn_Click()
{
    ChooseSaveFile(m_pUi->Range2RnxObsFilePath, kObsFileFilter);
}
void CMoxelinMainWindow::Range2RnxGPSNavFileSaveBtn_Click()
{
    // With one mixed navigation file, the GPS row holds it, so it offers the mixed file filter.
    const bool bMixed = m_pUi->Range2RnxMixedNavEnable->isChecked();
    ChooseSaveFile(m_pUi->Range2RnxGPSNavFilePath, bMixed ? kMixedNavFileFilter : kGpsNavFileFilter);
}
void CMoxelinMainWindow::Range2RnxGLONavFileSaveBtn_Click()
{
    ChooseSaveFile(m_pUi->Range2RnxGLONavFilePath, kGloNavFileFilter);
}
void CMoxelinMainWindow::Range2RnxGALNavFileSaveBtn_Click()
{
    ChooseSaveFile(m_pUi->Range2RnxGALNavFilePath, kGalNavFileFilter);
}
void CMoxelinMainWindow::Range2RnxBDSNavFileSaveBtn_Click()
{
    ChooseSaveFile(m_pUi->Range2RnxBDSNavFilePath, kBdsNavFileFilter);
}
void CMoxelinMainWindow::Range2RnxQZSNavFileSaveBtn_Click()
{
    ChooseSaveFile(m_pUi->Range2RnxQZSNavFilePath, kQzsNavFileFilter);
}
void CMoxelinMainWindow::Rnx2RangeOpenBtn_Click() { ChooseOpenFile(m_pUi->Rnx2RangeSrcFilePath, kRinexFileFilter); }
void CMoxelinMainWindow::Rnx2RangeGPSNavOpenBtn_Click()
{
    ChooseOpenFile(m_pUi->Rnx2RangeGPSNavFilePath, kGpsNavFileFilter);
}
void CMoxelinMainWindow::Rnx2RangeGLONavOpenBtn_Click()
{
    ChooseOpenFile(m_pUi->Rnx2RangeGLONavFilePath, kGloNavFileFilter);
}
void CMoxelinMainWindow::Rnx2RangeGALNavOpenBtn_Click()
{
    ChooseOpenFile(m_pUi->Rnx2RangeGALNavFilePath, kGalNavFileFilter);
}
void CMoxelinMainWindow::Rnx2RangeBDSNavOpenBtn_Click()
{
    ChooseOpenFile(m_pUi->Rnx2RangeBDSNavFilePath, kBdsNavFileFilter);
}
void CMoxelinMainWindow::Rnx2RangeOutputFileSaveBtn_Click()
{
    ChooseSaveFile(m_pUi->Rnx2RangeOutputFilePath, kLogFileFilter);
}
void CMoxelinMainWindow::Log2LogSrcFileOpenBtn_Click() { ChooseOpenFile(m_pUi->Log2LogSrcFilePath, kLogFileFilter); }
void CMoxelinMainWindow::Log2LogOutputFileSaveBtn_Click()
{
    ChooseSaveFile(m_pUi->Log2LogOutputFilePath, kLogFileFilter);
}

// ---- Page 1 rules

void CMoxelinMainWindow::RnxVersion_currentIndexChanged()
{
    Ui::MoxelinMainWindow& ui = *m_pUi;
    // Output names are proposed again only after a source has been scanned and its path has at
    // least two characters.
    if (m_bSourceScanned && ui.Range2RnxSrcFilePath->text().size() >= 2)
        SetRinexOutputFileNames();
    // True: a version change checks again every system the new version holds.
    UpdateSystemBoxes(true);
    UpdateMixedNavBox();
    UpdateNavRows();
    // Indices above 2 put the observation header window in its version 3 state, the others in its
    // version 2 state.
    if (ui.RnxVersion->currentIndex() > 2)
        emit Signal_RinexVersion3();
    else
        emit Signal_RinexVersion2();
}

int32_t CMoxelinMainWindow::ChosenRinexVersion() const
{
    // The combo text is parsed and scaled by 100, then truncated; "2.10" gives 210.
    double dVersion = 0.0;
    QStringToDouble(m_pUi->RnxVersion->currentText(), &dVersion);
    return static_cast<int32_t>(dVersion * 100.0);
}

// The boxes of the systems the chosen version knows are open, the others
// closed and unchecked (their observations and navigation files are not
// written), with a tooltip that says why. With bCheck the open ones are
// checked too, as a version change does.
void CMoxelinMainWindow::UpdateSystemBoxes(bool bCheck)
{
    Ui::MoxelinMainWindow& ui = *m_pUi;
    const int32_t nVersion = ChosenRinexVersion();
    // Only the Galileo, BDS and QZSS boxes depend on the version; GPS and GLONASS are left
    // untouched.
    const struct
    {
        QCheckBox* pBox;
        uint32_t nSystem;
    } boxes[] = {{ui.GALValidFlag, GNSS_SYSTEM_GALILEO},
                 {ui.BDSValidFlag, GNSS_SYSTEM_BDS},
                 {ui.QzssValidFlag, GNSS_SYSTEM_QZSS}};
    for (const auto& box : boxes)
    {
        const bool bHeld = RinexVersionHasSystem(nVersion, box.nSystem);
        box.pBox->setEnabled(bHeld);
        // Without bCheck, as after a language change, open boxes keep the user's choice; closed
        // ones are always cleared.
        if (bCheck || !bHeld)
            box.pBox->setChecked(bHeld);
        // An empty tooltip clears the message left by a version that lacked the system.
        box.pBox->setToolTip(bHeld ? QString()
                                   : tr("RINEX %1 has no place for this system:\nits observations and navigation "
                                        "file are not written.")
                                         .arg(ui.RnxVersion->currentText()));
    }
}

// The first four combo entries count as RINEX 2.
bool CMoxelinMainWindow::Rinex2Chosen() const { return m_pUi->RnxVersion->currentIndex() < 4; }

void CMoxelinMainWindow::UpdateMixedNavBox()
{
    QCheckBox* pMixed = m_pUi->Range2RnxMixedNavEnable;
    const bool bRinex2 = Rinex2Chosen();
    // Unchecking emits stateChanged when the box was checked, so the GPS label, file name and rows
    // follow through Range2RnxMixedNavEnable_stateChanged.
    if (bRinex2)
        pMixed->setChecked(false);
    pMixed->setEnabled(!bRinex2);
    pMixed->setToolTip(bRinex2 ? tr("RINEX 2 has no mixed navigation file:\neach system is written to a "
                                    "navigation file of its own type.")
                               : QString());
}

void CMoxelinMainWindow::SetNavRowEnabled(QLineEdit* pPath, QPushButton* pButton, bool bEnabled)
{
    pPath->setEnabled(bEnabled);
    pButton->setEnabled(bEnabled);
}

// One rule for every row: a system's row is open when its box is checked;
// with one mixed file only the GPS row (the mixed file) stays open.
void CMoxelinMainWindow::UpdateNavRows()
{
    Ui::MoxelinMainWindow& ui = *m_pUi;
    const bool bSeparate = !ui.Range2RnxMixedNavEnable->isChecked();
    // The GPS row depends only on the GPS box, because in mixed mode it carries the single mixed
    // file.
    SetNavRowEnabled(ui.Range2RnxGPSNavFilePath, ui.Range2RnxGPSNavFileSaveBtn, ui.GPSValidFlag->isChecked());
    SetNavRowEnabled(ui.Range2RnxGLONavFilePath, ui.Range2RnxGLONavFileSaveBtn,
                     bSeparate && ui.GLOValidFlag->isChecked());
    SetNavRowEnabled(ui.Range2RnxGALNavFilePath, ui.Range2RnxGALNavFileSaveBtn,
                     bSeparate && ui.GALValidFlag->isChecked());
    SetNavRowEnabled(ui.Range2RnxBDSNavFilePath, ui.Range2RnxBDSNavFileSaveBtn,
                     bSeparate && ui.BDSValidFlag->isChecked());
    SetNavRowEnabled(ui.Range2RnxQZSNavFilePath, ui.Range2RnxQZSNavFileSaveBtn,
                     bSeparate && ui.QzssValidFlag->isChecked());
}

void CMoxelinMainWindow::GPSFlag_checkChanged() { UpdateNavRows(); }
void CMoxelinMainWindow::GLOFlag_checkChanged() { UpdateNavRows(); }
void CMoxelinMainWindow::GALFlag_checkChanged() { UpdateNavRows(); }
void CMoxelinMainWindow::BDSFlag_checkChanged() { UpdateNavRows(); }
void CMoxelinMainWindow::QZSSFlag_checkChanged() { UpdateNavRows(); }

void CMoxelinMainWindow::Range2RnxMixedNavEnable_stateChanged()
{
    const bool bMixed = m_pUi->Range2RnxMixedNavEnable->isChecked();
    m_pUi->GPSNavFileLabel->setText(bMixed ? tr("Nav File") : tr("GPS Nav File"));
    // A job reads the flag while it runs; it is set again when a job starts.
    if (m_pWorkThread->m_nMode.load() == WORK_MODE_IDLE)
        m_pWorkThread->m_bMixedNav = bMixed ? 1 : 0;
    QString sGps = m_pUi->Range2RnxGPSNavFilePath->text();
    if (!sGps.isEmpty())
    {
        // Only the last character is swapped. Checking mixed turns "site0010.21N" into
        // "site0010.21M", and unchecking turns it back; an empty path is left alone.
        sGps[sGps.size() - 1] = bMixed ? 'M' : 'N';
        m_pUi->Range2RnxGPSNavFilePath->setText(sGps);
    }
    // Rows are updated last, after the label and the name.
    UpdateNavRows();
}

void CMoxelinMainWindow::Range2RnxObsHeaderEditEnable()
{
    // The header settings button is usable only while its header box is checked.
    m_pUi->ObsHeaderSettings->setEnabled(m_pUi->Range2RnxObsHeaderEnable->isChecked());
}

void CMoxelinMainWindow::Range2RnxNavHeaderEditEnable()
{
    m_pUi->NavHeaderSettings->setEnabled(m_pUi->Range2RnxNavHeaderEnable->isChecked());
}

// The connected header window fills in the current settings; see ConnectSignals.
void CMoxelinMainWindow::ObsHeaderSettingWindow_open() { emit OpenObsSettingWindow(); }
void CMoxelinMainWindow::NavHeaderSettingWindow_open() { emit OpenNavSettingWindow(); }
void CMoxelinMainWindow::ExtractSettingWindow_open() { m_pSampleExtractWindow->show(); }

// A click that started nothing (the job was refused) leaves the button as it
// was; one that started a job finds it disabled already.
void CMoxelinMainWindow::Range2RnxMoxelinBtn_enableChange() { UpdateStartControls(); }
void CMoxelinMainWindow::Range2RnxMoxelinBtn_slot(int nEnable)
{
    (void)nEnable;
    // The int argument is ignored; only the page 1 ready flag is set.
    m_abSourceReady[PAGE_RANGE2RNX] = true;
    UpdateStartControls();
}
// The menu version of the signal is handled the same way as the button one.
void CMoxelinMainWindow::actionLog_Trans_Rinex_slot(int nEnable) { Range2RnxMoxelinBtn_slot(nEnable); }
void CMoxelinMainWindow::Range2RnxSrcFilePath_slot(int nEnable)
{
    (void)nEnable;
    UpdateStartControls();
}

// ---- Page 3

void CMoxelinMainWindow::LogTransLogFlag_toggled(bool bChecked)
{
    // Output formats can be chosen only on the log-to-log option, and the output name is proposed
    // again whenever the option changes.
    m_pUi->Log2LogOutputFormatGroup->setEnabled(bChecked);
    OnSetLogtoLogOutputFile();
}

// ---- Menu entries

void CMoxelinMainWindow::MoxelinGUIClearInput()
{
    // Every proposed output goes, the QZSS one too: a stale name left behind
    // would be overwritten by the next conversion.
    for (int i = 0; i < PAGE_COUNT; ++i)
        for (QLineEdit* pField : Page(static_cast<PAGE_E>(i)).fields)
            pField->clear();
    // Scan and ready flags are cleared so UpdateStartControls works from a state with no examined
    // sources.
    m_bSourceScanned = false;
    m_bLog2LogOfferedAtStart = false;
    for (bool& bReady : m_abSourceReady)
        bReady = false;
    UpdateStartControls();
}

void CMoxelinMainWindow::AboutMoxelinDialogOpen()
{
    m_pAboutDialog->show();
    // raise brings an already open dialog to the front.
    m_pAboutDialog->raise();
}

QString CMoxelinMainWindow::HelpDocumentPath(const QString& sProgramDir, const QString& sLanguage)
{
    // Search order: the program folder, then ZV_MOXELIN_HELP_DIR resolved from it. In each folder
    // the Chinese page comes first, only for "zh".
    const QDir program(sProgramDir);
    // cleanPath folds ".." parts of the relative help folder into a plain path.
    const QString folders[] = {program.absolutePath(), QDir::cleanPath(program.absoluteFilePath(ZV_MOXELIN_HELP_DIR))};
    for (const QString& sFolder : folders)
    {
        const QDir folder(sFolder);
        if (sLanguage == "zh" && QFileInfo(folder.filePath(kHelpDocumentZh)).isFile())
            return folder.filePath(kHelpDocumentZh);
        if (QFileInfo(folder.filePath(kHelpDocument)).isFile())
            return folder.filePath(kHelpDocument);
    }
    // When nothing is found, the English page in the help folder is returned anyway, so the
    // warning names where the page was expected.
    return QDir(folders[1]).filePath(kHelpDocument);
}

void CMoxelinMainWindow::ViewHelp_clicked()
{
    const QString sPath = HelpDocumentPath(QCoreApplication::applicationDirPath(), m_sCurrentLanguage);
    // A missing file and an open call that fails both lead to the warning.
    if (QFileInfo(sPath).isFile() && UserPrompt()->OpenUrl(QUrl::fromLocalFile(sPath)))
        return;
    // Native separators show the path in the platform's own form.
    UserPrompt()->Message(this, QMessageBox::Warning, tr("View Help"),
                          tr("Can not open the help document:\n%1").arg(QDir::toNativeSeparators(sPath)));
}
