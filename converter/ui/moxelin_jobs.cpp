// The conversion jobs of the main window: each page's controls become a job
// of the worker (and, for page 1, the engine's RINEX header records), the
// page's bar follows the job, and the job's status becomes one message. Also
// the output names proposed from a source path.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstring>

#include "codec/catalogue.h"
#include "codec/gnss_time.h"
#include "codec/signals.h"
#include "converter/engine/engine_state.h"
#include "converter/engine/ephem_dump.h"
#include "converter/engine/log_to_log.h"
#include "converter/engine/rinex_codes.h"
#include "converter/engine/rinex_obs_header.h"
#include "converter/engine/source_scan.h"
#include "converter/engine/work_thread.h"
#include "converter/ui/field_text.h"
#include "converter/ui/moxelin_main_window.h"
#include "converter/ui/nav_header_window.h"
#include "converter/ui/obs_header_window.h"
#include "converter/ui/sample_extract_window.h"
#include "converter/ui/user_prompt.h"
#include "ui_MoxelinMainWindow.h"

namespace
{
// The path without the extension of its file name; a name without '.' keeps
// the whole path, so derived names stay in the source's folder.
QString PathStem(const QString& sPath)
{
    // Comparing the two positions, not just looking for a dot, keeps a dot in a folder name from
    // cutting the path: "/d/a.b/log" has its last '.' at 4 and last '/' at 6, so it stays whole,
    // while "/d/x.log" becomes "/d/x". With no '/' at all, lastIndexOf gives -1 and any dot cuts.
    const int nSlash = sPath.lastIndexOf('/');
    const int nDot = sPath.lastIndexOf('.');
    return nDot > nSlash ? sPath.left(nDot) : sPath;
}

// The file each "can not be created" status names.
struct OPEN_ERROR_T
{
    // The status the engine returns when it cannot create this file.
    int nStatus;
    // Untranslated text marked for the CMoxelinMainWindow context; each use passes it through tr()
    // before showing it.
    const char* pKind;
};
// Both lookups below scan this table in order and return the first match, so a status listed twice
// would only ever name its first file.
const OPEN_ERROR_T kOpenErrors[] = {
    {CONVERT_ERR_SOURCE, QT_TRANSLATE_NOOP("CMoxelinMainWindow", "Source File")},
    {CONVERT_ERR_OBS_OUTPUT, QT_TRANSLATE_NOOP("CMoxelinMainWindow", "Observation File")},
    {CONVERT_ERR_GPS_NAV, QT_TRANSLATE_NOOP("CMoxelinMainWindow", "GPS Navigation File")},
    {CONVERT_ERR_GLO_NAV, QT_TRANSLATE_NOOP("CMoxelinMainWindow", "GLO Navigation File")},
    {CONVERT_ERR_GAL_NAV, QT_TRANSLATE_NOOP("CMoxelinMainWindow", "GAL Navigation File")},
    {CONVERT_ERR_BDS_NAV, QT_TRANSLATE_NOOP("CMoxelinMainWindow", "BDS Navigation File")},
    {CONVERT_ERR_OUTPUT, QT_TRANSLATE_NOOP("CMoxelinMainWindow", "Output File")},
};
// Kept outside the table, so neither lookup ever returns it; it is only used to name the QZSS
// navigation output when the files are checked before a page 1 job.
const char* const kQzssNavKind = QT_TRANSLATE_NOOP("CMoxelinMainWindow", "QZS Navigation File");

// The file a status names; null for the other statuses.
const char* FileOfStatus(int nStatus)
{
    // A linear search; the table is small and is only read when a job is checked or has ended.
    for (const OPEN_ERROR_T& error : kOpenErrors)
        if (error.nStatus == nStatus)
            return error.pKind;
    return nullptr;
}

// The file a "could not be written" status names; null for the other statuses.
const char* FileOfWriteStatus(int nStatus)
{
    // WriteFailureStatus gives the write-failure status of each open status. The test on nStatus
    // means a status of 0 never names a file here, even if WriteFailureStatus returns 0 for some
    // entry.
    for (const OPEN_ERROR_T& error : kOpenErrors)
        if (WriteFailureStatus(error.nStatus) == nStatus && nStatus != 0)
            return error.pKind;
    return nullptr;
}

// The header writer makes the calendar time from these, in the time system
// of the file.
void SetObsTime(RinexTimeOfObs* pTime, uint32_t nWeek, uint32_t nMs)
{
    // Only the week and the millisecond of the week are stored here.
    pTime->nWeek = nWeek;
    pTime->nMsOfWeek = nMs;
}

// The sample interval in whole milliseconds; 0 when the engine could not use it.
uint32_t IntervalMs(double dInterval)
{
    // 0.5 s gives 500 ms and 1.0015 s gives 1001, because the cast truncates. 0.0004 s gives 0.4
    // ms, which is below 1, so the result is 0, as it is for NaN and infinity. The upper bound
    // keeps the cast inside the range of uint32_t.
    const double dMs = dInterval * 1000.0;
    return std::isfinite(dMs) && dMs >= 1.0 && dMs < 4294967296.0 ? static_cast<uint32_t>(dMs) : 0;
}

// "C6I (120), R3Q (3)": each signal with the number of its observations.
QString SignalCountList(const RinexUnheldSignals& counted)
{
    QStringList names;
    // Both bounds are tested, so an nKinds larger than the array stops at MAX_KINDS. Signals
    // beyond the named kinds appear only as the total in nOther.
    for (uint32_t i = 0; i < counted.nKinds && i < RinexUnheldSignals::MAX_KINDS; ++i)
    {
        // Receives the name RinexSignalName writes, which is then read back as Latin-1 text.
        char szName[4];
        RinexSignalName(counted.aKinds[i].nCode, counted.aKinds[i].nSystem, szName);
        names << QString("%1 (%2)").arg(QLatin1String(szName)).arg(counted.aKinds[i].nCount);
    }
    // Adds one "... (n)" entry holding the combined count of all the signals that are not listed
    // by name.
    if (counted.nOther > 0)
        names << QString("... (%1)").arg(counted.nOther);
    return names.join(", ");
}
} // namespace

// ---- Controls

CMoxelinMainWindow::PageControls CMoxelinMainWindow::Page(PAGE_E ePage) const
{
    // Gives each page its button, menu action, progress bar and the fields that are cleared after
    // a good result, with the source field first. Any value other than the first two pages gets
    // the page 3 controls.
    const Ui::MoxelinMainWindow& ui = *m_pUi;
    switch (ePage)
    {
    case PAGE_RANGE2RNX:
        return {ui.Range2RnxMoxelinBtn,
                ui.actionLog_Trans_Rinex,
                ui.Range2RnxProgress,
                {ui.Range2RnxSrcFilePath, ui.Range2RnxObsFilePath, ui.Range2RnxGPSNavFilePath,
                 ui.Range2RnxGLONavFilePath, ui.Range2RnxGALNavFilePath, ui.Range2RnxBDSNavFilePath,
                 ui.Range2RnxQZSNavFilePath}};
    case PAGE_RNX2RANGE:
        return {ui.Rnx2RangeMoxelinBtn,
                ui.actionRinex_Trans_Log,
                ui.Rnx2RangeProgress,
                {ui.Rnx2RangeSrcFilePath, ui.Rnx2RangeOutputFilePath, ui.Rnx2RangeGPSNavFilePath,
                 ui.Rnx2RangeGLONavFilePath, ui.Rnx2RangeGALNavFilePath, ui.Rnx2RangeBDSNavFilePath}};
    default:
        return {ui.Log2LogMoxelinBtn,
                ui.actionLog_Trans_Log,
                ui.Log2LogProgress,
                {ui.Log2LogSrcFilePath, ui.Log2LogOutputFilePath}};
    }
}

void CMoxelinMainWindow::UpdateStartControls()
{
    Ui::MoxelinMainWindow& ui = *m_pUi;
    // Read once, so every page is judged against the same engine state.
    const bool bFree = !EngineBusy();
    for (int i = 0; i < PAGE_COUNT; ++i)
    {
        const PageControls page = Page(static_cast<PAGE_E>(i));
        // This control needs a ready source. The other one also accepts page 3's offer at start,
        // which matches the guard in Log2LogMoxelinBtn_Click.
        page.pConvert->setEnabled(bFree && m_abSourceReady[i]);
        page.pStart->setEnabled(bFree && (m_abSourceReady[i] || (i == PAGE_LOG2LOG && m_bLog2LogOfferedAtStart)));
    }
    // A page 1 source starts a scan, and Clear would take the fields of a
    // running job: neither while the engine is in use.
    ui.Range2RnxSrcFilePath->setEnabled(bFree);
    ui.Range2RnxOpenBtn->setEnabled(bFree);
    ui.actionOpen_Log_Source_File->setEnabled(bFree);
    ui.actionClear->setEnabled(bFree);
}

void CMoxelinMainWindow::SetStateText(const char* pText)
{
    // Keeps the untranslated pointer and shows its translation. Every caller in this file passes a
    // literal marked with QT_TR_NOOP, so the pointer stays valid.
    m_pStateText = pText;
    m_pUi->ProgressBarState->setText(tr(pText));
}

// ---- Progress: bytes read as a share of the page's own source

void CMoxelinMainWindow::SetPageProgress(PAGE_E ePage, uint64_t nBytes)
{
    // Sizes come from StartJob. A size of 0 would divide by zero, so the bar is left as it is.
    const uint64_t nSize = m_anProgressSize[ePage];
    if (nSize == 0)
        return;
    // For example, 512 of 2048 bytes gives 25. 99.9 shows as 99 because the cast truncates, and a
    // share outside 0..100 is dropped, so the bar keeps its last value.
    const double dPercent = static_cast<double>(nBytes) / static_cast<double>(nSize) * 100.0;
    if (dPercent >= 0.0 && dPercent <= 100.0)
        Page(ePage).pBar->setValue(static_cast<int>(dPercent));
}

// One slot per page, so each report moves only the bar of the page that started the job.
void CMoxelinMainWindow::Range2RnxProgressBarUpdate(qulonglong nBytes) { SetPageProgress(PAGE_RANGE2RNX, nBytes); }
void CMoxelinMainWindow::Rnx2RangeProgressBarUpdate(qulonglong nBytes) { SetPageProgress(PAGE_RNX2RANGE, nBytes); }
void CMoxelinMainWindow::Log2LogProgressBarUpdate(qulonglong nBytes) { SetPageProgress(PAGE_LOG2LOG, nBytes); }

// ---- Sources of pages 2 and 3, and output names

bool CMoxelinMainWindow::SourceOpens(const QString& sPath)
{
    // Both SOURCE_OK and SOURCE_EMPTY count as opening. An empty source is only refused when the
    // job is checked in CheckJobFiles.
    uint64_t nSize = 0;
    if (CheckSourceFile(sPath, &nSize) != SOURCE_UNREADABLE)
        return true;
    // The message only appears for an existing file, so a path that is still being typed into the
    // field stays silent.
    if (QFileInfo(sPath).isFile())
        UserPrompt()->Message(this, QMessageBox::Critical, tr("File Open Error"),
                              CannotOpenText(FileOfStatus(CONVERT_ERR_SOURCE)));
    return false;
}

void CMoxelinMainWindow::Rnx2RangeSrcFilePath_textChanged()
{
    // An unreadable source leaves both the ready flag and the output name unchanged.
    const QString sPath = SourcePathOf(m_pUi->Rnx2RangeSrcFilePath);
    if (!SourceOpens(sPath))
        return;
    m_abSourceReady[PAGE_RNX2RANGE] = true;
    UpdateStartControls();
    // Proposes "Range.log" in the source's folder: "/d/a.rnx" gives "/d/Range.log". A path without
    // '/' gives -1 + 1 = 0 characters of folder, which leaves just "Range.log".
    m_pUi->Rnx2RangeOutputFilePath->setText(sPath.left(sPath.lastIndexOf('/') + 1) + "Range.log");
}

void CMoxelinMainWindow::Log2LogSrcFilePath_textChanged()
{
    if (SourceOpens(SourcePathOf(m_pUi->Log2LogSrcFilePath)))
        OnSetLogtoLogOutputFile();
}
// Re-derives the output name from the current source and the current choice of conversion.
void CMoxelinMainWindow::OnChangeOutputFileName() { OnSetLogtoLogOutputFile(); }

void CMoxelinMainWindow::OnSetLogtoLogOutputFile()
{
    // The source is checked again here because this is also reached from OnChangeOutputFileName,
    // where the source may be missing or unreadable; in that case nothing changes.
    const QString sPath = SourcePathOf(m_pUi->Log2LogSrcFilePath);
    uint64_t nSize = 0;
    if (CheckSourceFile(sPath, &nSize) == SOURCE_UNREADABLE)
        return;
    m_abSourceReady[PAGE_LOG2LOG] = true;
    UpdateStartControls();

    // Each conversion kind gets its own extension: "/d/x.log" with Range2Rangecmp checked gives
    // "/d/x.Rangecmp". When none of the listed buttons is checked, sName stays empty and the
    // output field is cleared.
    const QString sStem = PathStem(sPath);
    QString sName;
    if (m_pUi->Range2RangecmpFlag->isChecked())
        sName = sStem + ".Rangecmp";
    else if (m_pUi->Rangecmp2RangeFlag->isChecked() || m_pUi->Rangecmp42RangeFlag->isChecked())
        sName = sStem + ".range";
    else if (m_pUi->Range2Rangecmp4Flag->isChecked())
        sName = sStem + ".Rangecmp4";
    else if (m_pUi->LogTransLogFlag->isChecked())
        sName = sStem + (m_pUi->LogOutputBinaryFlag->isChecked() ? ".Bin" : ".Asc");
    m_pUi->Log2LogOutputFilePath->setText(sName);
}

void CMoxelinMainWindow::SetRinexOutputFileNames()
{
    // Reads the year from the observation header record, so this must run after that record's
    // first observation has been set.
    const QString sStem = PathStem(SourcePathOf(m_pUi->Range2RnxSrcFilePath));
    // The second modulo keeps a negative year inside 0..99: 2024 gives 24, and -1 gives (-1 + 100)
    // % 100 = 99.
    const int nYear = ((JobContext().GetRinexObsHeader()->FirstObs.nYear % 100) + 100) % 100;
    const int nMajor = Rinex2Chosen() ? 2 : 3;
    // For example "/d/x" with RINEX 3 and the year 24 gives "/d/x_rnx3.24O".
    const QString sObsName = QString("%1_rnx%2.%3O").arg(sStem).arg(nMajor).arg(nYear, 2, 10, QChar('0'));

    emit m_pWorkThread->Range2RnxMoxelinBtn_signal(1);
    emit m_pWorkThread->actionLog_Trans_Rinex_signal(1);

    m_pUi->Range2RnxObsFilePath->setText(sObsName);
    // Dropping the trailing 'O' gives "/d/x_rnx3.24". Each navigation file then adds its own
    // letter, with 'M' instead of 'N' when mixed navigation is chosen.
    const QString sNavStem = sObsName.left(sObsName.size() - 1);
    m_pUi->Range2RnxGPSNavFilePath->setText(sNavStem + (m_pUi->Range2RnxMixedNavEnable->isChecked() ? 'M' : 'N'));
    m_pUi->Range2RnxGLONavFilePath->setText(sNavStem + 'G');
    m_pUi->Range2RnxGALNavFilePath->setText(sNavStem + 'L');
    m_pUi->Range2RnxBDSNavFilePath->setText(sNavStem + 'C');
    m_pUi->Range2RnxQZSNavFilePath->setText(sNavStem + 'J');
}

// ---- Checks before a job

QString CMoxelinMainWindow::CannotOpenText(const char* pFile) const
{
    // Each part goes through tr() separately, so pFile must be one of the texts marked for
    // translation.
    return tr("Can not open ") + tr(pFile) + tr(". Please check your path.");
}

bool CMoxelinMainWindow::CheckJobFiles(const QString& sSource, const std::vector<JobOutput>& outputs,
                                       uint64_t* pSourceSize)
{
    const QString sFileOpenError = tr("File Open Error");
    // CheckSourceFile fills *pSourceSize, which the caller later passes to StartJob as the
    // progress size.
    switch (CheckSourceFile(sSource, pSourceSize))
    {
    case SOURCE_UNREADABLE:
        UserPrompt()->Message(this, QMessageBox::Critical, sFileOpenError,
                              CannotOpenText(FileOfStatus(CONVERT_ERR_SOURCE)));
        return false;
    case SOURCE_EMPTY:
        UserPrompt()->Message(this, QMessageBox::Warning, tr("Warning"),
                              tr("Source File is empty. Nothing to convert."));
        return false;
    case SOURCE_OK:
        break;
    }
    // The outputs are checked in their given order. The first failing output shows one message and
    // stops the job, so later outputs are not checked.
    for (const JobOutput& output : outputs)
    {
        const QString sKind = tr(output.pKind);
        switch (CheckOutputFile(output.sPath, sSource))
        {
        case OUTPUT_OK:
            continue;
        case OUTPUT_FOLDER:
            UserPrompt()->Message(this, QMessageBox::Critical, sFileOpenError,
                                  tr("Can not write to the folder of %1:\n%2\nPlease check your path.")
                                      .arg(sKind, QFileInfo(output.sPath).absolutePath()));
            return false;
        case OUTPUT_SAME_AS_SOURCE:
            UserPrompt()->Message(this, QMessageBox::Critical, sFileOpenError,
                                  tr("%1 is the Source File. Please choose another path.").arg(sKind));
            return false;
        case OUTPUT_UNNAMED:
        case OUTPUT_READ_ONLY:
            UserPrompt()->Message(this, QMessageBox::Critical, sFileOpenError, CannotOpenText(output.pKind));
            return false;
        }
    }
    return true;
}

// ---- Starting the jobs

void CMoxelinMainWindow::Range2RnxMoxelinBtn_Click()
{
    // Guards against a second start from the menu action while a job runs or before a source is
    // ready.
    if (EngineBusy() || !m_abSourceReady[PAGE_RANGE2RNX])
        return;
    Ui::MoxelinMainWindow& ui = *m_pUi;
    CWorkThread& worker = *m_pWorkThread;
    const bool bMixed = ui.Range2RnxMixedNavEnable->isChecked();
    const bool bExtract = ui.Range2RnxSampleExtractEnable->checkState() != Qt::Unchecked;

    struct SystemRow
    {
        // The box that chooses the system, its bit in the system mask, its navigation path field
        // and the file kind named in messages.
        QCheckBox* pBox;
        uint32_t nBit;
        QLineEdit* pNavPath;
        const char* pKind;
    };
    const SystemRow rows[] = {{ui.GPSValidFlag, 1, ui.Range2RnxGPSNavFilePath, FileOfStatus(CONVERT_ERR_GPS_NAV)},
                              {ui.GLOValidFlag, 2, ui.Range2RnxGLONavFilePath, FileOfStatus(CONVERT_ERR_GLO_NAV)},
                              {ui.GALValidFlag, 4, ui.Range2RnxGALNavFilePath, FileOfStatus(CONVERT_ERR_GAL_NAV)},
                              {ui.BDSValidFlag, 8, ui.Range2RnxBDSNavFilePath, FileOfStatus(CONVERT_ERR_BDS_NAV)},
                              {ui.QzssValidFlag, 32, ui.Range2RnxQZSNavFilePath, kQzssNavKind}};
    // For example, GPS and GAL checked give 1 | 4 = 5.
    uint32_t nSysMask = 0;
    for (const SystemRow& row : rows)
        if (row.pBox->isChecked())
            nSysMask |= row.nBit;

    // The outputs the job may create: navigation files only where a path
    // stands (a system without ephemerides writes none).
    const QString sSource = SourcePathOf(ui.Range2RnxSrcFilePath);
    std::vector<JobOutput> outputs = {{ui.Range2RnxObsFilePath->text(), FileOfStatus(CONVERT_ERR_OBS_OUTPUT)}};
    for (const SystemRow& row : rows)
    {
        // With mixed navigation every chosen system points at the GPS field, so the GPS path and
        // kind can be listed once per chosen system and are then checked that many times.
        const SystemRow& file = bMixed ? rows[0] : row;
        if ((nSysMask & row.nBit) && !file.pNavPath->text().isEmpty())
            outputs.push_back({file.pNavPath->text(), file.pKind});
    }
    uint64_t nSize = 0;
    if (!CheckJobFiles(sSource, outputs, &nSize))
        return;
    const SampleExtractSettings& extract = m_pSampleExtractWindow->Settings();
    // Extraction needs an interval of at least 1 ms. This is only checked after the files pass
    // their checks.
    if (bExtract && IntervalMs(extract.dInterval) == 0)
    {
        UserPrompt()->Message(this, QMessageBox::Warning, tr("Warning"),
                              tr("The sample interval must be at least 0.001 seconds."));
        return;
    }

    worker.m_sSrcFilePath = sSource;
    worker.m_sObsFilePath = ui.Range2RnxObsFilePath->text();
    // All five navigation paths are copied, whether or not their system is chosen.
    worker.m_sGpsNavFilePath = ui.Range2RnxGPSNavFilePath->text();
    worker.m_sGloNavFilePath = ui.Range2RnxGLONavFilePath->text();
    worker.m_sGalNavFilePath = ui.Range2RnxGALNavFilePath->text();
    worker.m_sBdsNavFilePath = ui.Range2RnxBDSNavFilePath->text();
    worker.m_sQzssNavFilePath = ui.Range2RnxQZSNavFilePath->text();
    worker.m_sRinexVersion = ui.RnxVersion->currentText();
    // Qt's check state becomes 0 for unchecked, 1 for partly checked and 2 for checked.
    // PrepareRange2RnxHeader only tests it against 0.
    worker.m_nObsHeaderEdit = static_cast<uint32_t>(ui.Range2RnxObsHeaderEnable->checkState());
    worker.m_nNavHeaderEdit = static_cast<uint32_t>(ui.Range2RnxNavHeaderEnable->checkState());
    worker.m_sObsMsgName = ui.Range2RinexMsgID->currentText();
    worker.m_nSysMask = nSysMask;
    // Each box takes the next bit in list order: C=1, L=2, D=4, S=8, I=16, X=32. C and L checked
    // give 3.
    uint32_t nTypeMask = 0;
    uint32_t nTypeBit = 1;
    for (QCheckBox* pBox : {ui.ObsTypeC, ui.ObsTypeL, ui.ObsTypeD, ui.ObsTypeS, ui.ObsTypeI, ui.ObsTypeX})
    {
        nTypeMask |= pBox->isChecked() ? nTypeBit : 0;
        nTypeBit <<= 1;
    }
    worker.m_nObsTypeMask = nTypeMask;
    worker.m_bBinaryInput = m_bRange2RnxBinary;
    worker.m_bMixedNav = bMixed ? 1 : 0;
    worker.m_bExtract = bExtract ? 1 : 0;
    if (bExtract)
    {
        // The extraction values are only copied when extraction is on; otherwise the worker keeps
        // the values of an earlier job.
        worker.m_bDecimate = extract.nRateEnable;
        worker.m_nStartWeek = extract.nStartWeek;
        worker.m_nStartMs = extract.nStartMs;
        worker.m_nEndWeek = extract.nEndWeek;
        worker.m_nEndMs = extract.nEndMs;
        worker.m_dInterval = extract.dInterval;
    }
    // Reads the worker fields set above, so it must follow them and come before the thread starts.
    PrepareRange2RnxHeader();

    // The list of files this job may create. FinishJob passes it to RemoveCreated when the job
    // fails or writes nothing.
    m_JobFiles.Clear();
    m_JobFiles.Add(worker.m_sObsFilePath);
    // All navigation paths are listed, including those of systems that were not chosen.
    for (const SystemRow& row : rows)
        m_JobFiles.Add(row.pNavPath->text());
    // The dump folder is derived from the encoded observation path and decoded back. A system
    // without a dump file name adds nothing.
    const QString sDumpFolder =
        QFile::decodeName(QByteArray::fromStdString(EphemDumpDirectoryOf(QFile::encodeName(worker.m_sObsFilePath))));
    for (uint32_t s = 0; s < GNSS_SYSTEM_COUNT; ++s)
        if (const char* pName = EphemDumpFileName(s))
            m_JobFiles.Add(sDumpFolder + pName);

    SetStateText(QT_TR_NOOP("Moxelin"));
    // StartJob records the engine use and the job page before the thread starts, so FinishJob
    // accepts the completion that this thread reports.
    StartJob(PAGE_RANGE2RNX, nSize);
    emit MoxelinRange2RnxStart();
    m_pWorkThread->start(QThread::InheritPriority);
}

int CMoxelinMainWindow::ChosenScanKind() const
{
    // The chosen message name becomes a log id and then a scan slot. A negative slot means the
    // scan has nothing for it.
    const QByteArray sName = m_pUi->Range2RinexMsgID->currentText().toLatin1();
    return ScanRangeKind(LogNameToId(sName.constData(), 1, static_cast<uint32_t>(sName.size())));
}

// The observation header record for the job about to start, from the job's
// choices, the settings file or the header window, and the source scan.
void CMoxelinMainWindow::PrepareRange2RnxHeader()
{
    const CWorkThread& worker = *m_pWorkThread;
    const SourceScanInfo& scan = *m_pScan;
    // Filled in this order: scan values, then the settings file or the header window, then the
    // scan's signals, and last the extraction interval, so each later step decides the fields it
    // sets.
    RinexObsHeader* pHeader = JobContext().GetRinexObsHeader();

    // A leap value typed in the navigation header window since the load wins too.
    ApplyLeapSeconds();
    pHeader->nVersion = ChosenRinexVersion();
    const int nKind = ChosenScanKind();
    // Without a scan slot, the header keeps its earlier interval and first and last times.
    if (nKind >= 0)
    {
        pHeader->dInterval = scan.aMessageIntervals[nKind];
        // Slots 0 and 1 of the scan time are the first observation's week and millisecond; slots 2
        // and 3 are those of the last observation.
        SetObsTime(&pHeader->FirstObs, scan.aMessageTimes[nKind][0], scan.aMessageTimes[nKind][1]);
        SetObsTime(&pHeader->LastObs, scan.aMessageTimes[nKind][2], scan.aMessageTimes[nKind][3]);
    }
    pHeader->nSysMask = static_cast<uint8_t>(worker.m_nSysMask);
    pHeader->nObsTypeMask = worker.m_nObsTypeMask;
    // A state of 0 means unedited, so the settings file is loaded; otherwise the header window is
    // asked, through the signal, for its data.
    if (worker.m_nObsHeaderEdit == 0)
        LoadRinexObsHeaderSettings(pHeader);
    else
        emit RinexObsHeader_GetData();
    // Runs after the settings step, so the observation types come from the signals the scan found.
    FillRinexObsTypes(scan.aSignalCodes, scan.aSignalCounts, pHeader);
    FillRinexPhaseShifts(scan.aSatMasks, scan.aSatCounts, scan.aSignalCounts, scan.aSignalCodes, pHeader);
    SetGloSlotFrequencies(scan.nGloSlotCount, scan.aGloSlots, scan.aGloFrequencies, pHeader);
    if (worker.m_nNavHeaderEdit != 0)
        emit RinexNavHeader_GetData();
    // The header's first and last observation are those of the epochs the
    // job writes (the engine sets them); the interval is the sample rate's.
    if (worker.m_bExtract != 0)
        pHeader->dInterval = worker.m_dInterval;
}

void CMoxelinMainWindow::Rnx2RangeMoxelinBtn_Click()
{
    // Checks only the source and the one output. The navigation paths are copied without being
    // checked.
    if (EngineBusy() || !m_abSourceReady[PAGE_RNX2RANGE])
        return;
    Ui::MoxelinMainWindow& ui = *m_pUi;
    CWorkThread& worker = *m_pWorkThread;
    const QString sSource = SourcePathOf(ui.Rnx2RangeSrcFilePath);
    uint64_t nSize = 0;
    if (!CheckJobFiles(sSource, {{ui.Rnx2RangeOutputFilePath->text(), FileOfStatus(CONVERT_ERR_OUTPUT)}}, &nSize))
        return;

    worker.m_sSrcFilePath = sSource;
    worker.m_sGpsNavFilePath = ui.Rnx2RangeGPSNavFilePath->text();
    worker.m_sGloNavFilePath = ui.Rnx2RangeGLONavFilePath->text();
    worker.m_sGalNavFilePath = ui.Rnx2RangeGALNavFilePath->text();
    worker.m_sBdsNavFilePath = ui.Rnx2RangeBDSNavFilePath->text();
    worker.m_sOutFilePath = ui.Rnx2RangeOutputFilePath->text();
    // The check state is passed as its number: 0, 1 or 2.
    worker.m_nRnx2RangeOption = static_cast<uint32_t>(ui.RangecmpFlag->checkState());
    // N gives style 2 and U gives style 1. With neither box checked, the context keeps the style
    // of an earlier job.
    if (ui.NFormatFlag->isChecked())
        JobContext().SetBdsEphemStyle(2);
    else if (ui.UFormatFlag->isChecked())
        JobContext().SetBdsEphemStyle(1);

    m_JobFiles.Clear();
    m_JobFiles.Add(worker.m_sOutFilePath);
    // The poller must not show the count of an earlier job.
    JobContext().SetRinexBytesRead(0);
    StartJob(PAGE_RNX2RANGE, nSize);
    emit MoxelinRnx2RangeStart();
    // The poller starts after the worker, and FinishJob stops it.
    m_pWorkThread->start(QThread::InheritPriority);
    m_RinexPoller.Start([this] { Rnx2RangeProgressThreadProc(this); });
}

int CMoxelinMainWindow::Rnx2RangeProgressThreadProc(CMoxelinMainWindow* pWindow)
{
    // The last report after the job has ended shows all it read.
    auto report = [pWindow] { emit pWindow->Rnx2RangeReadData(pWindow->JobContext().GetRinexBytesRead()); };
    pWindow->m_RinexPoller.Run(report, report);
    return 0;
}

void CMoxelinMainWindow::Log2LogMoxelinBtn_Click()
{
    // Without a source (the entry offered at start) the checks below say so.
    if (EngineBusy() || !(m_abSourceReady[PAGE_LOG2LOG] || m_bLog2LogOfferedAtStart))
        return;
    Ui::MoxelinMainWindow& ui = *m_pUi;
    CWorkThread& worker = *m_pWorkThread;
    // On the offer at start this source may be empty, and CheckJobFiles then shows the message.
    const QString sSource = SourcePathOf(ui.Log2LogSrcFilePath);
    uint64_t nSize = 0;
    if (!CheckJobFiles(sSource, {{ui.Log2LogOutputFilePath->text(), FileOfStatus(CONVERT_ERR_OUTPUT)}}, &nSize))
        return;

    worker.m_sSrcFilePath = sSource;
    worker.m_sOutFilePath = ui.Log2LogOutputFilePath->text();
    const struct
    {
        QRadioButton* pButton;
        LOG2LOG_KIND_E eKind;
    } kinds[] = {{ui.Range2RangecmpFlag, LOG2LOG_RANGE_TO_RANGECMP},
                 {ui.Rangecmp2RangeFlag, LOG2LOG_RANGECMP_TO_RANGE},
                 {ui.Range2Rangecmp4Flag, LOG2LOG_RANGE_TO_RANGECMP4},
                 {ui.Rangecmp42RangeFlag, LOG2LOG_RANGECMP4_TO_RANGE},
                 {ui.BinexTransLogFlag, LOG2LOG_BINEX_TO_LOG},
                 {ui.LogTransBinexFlag, LOG2LOG_RANGE_TEXT_TO_BINARY},
                 {ui.LogOutputASCIIFlag, LOG2LOG_TO_TEXT},
                 {ui.LogOutputBinaryFlag, LOG2LOG_TO_BINARY}};
    // The first checked button in the list wins. With none checked, the worker keeps the kind of
    // an earlier job.
    for (const auto& kind : kinds)
    {
        if (kind.pButton->isChecked())
        {
            worker.m_nLog2LogKind = kind.eKind;
            break;
        }
    }
    // The page's own source decides whether it is binary, not page 1's.
    if (FILE* pSource = std::fopen(QFile::encodeName(sSource).constData(), "rb"))
    {
        worker.m_bBinaryInput = static_cast<uint32_t>(DetectBinaryLog(pSource));
        std::fclose(pSource);
    }

    m_JobFiles.Clear();
    m_JobFiles.Add(worker.m_sOutFilePath);
    // The offer at start serves one job only; after this, page 3 needs a ready source.
    m_bLog2LogOfferedAtStart = false;
    StartJob(PAGE_LOG2LOG, nSize);
    emit MoxelinLog2LogStart();
    m_pWorkThread->start(QThread::InheritPriority);
}

void CMoxelinMainWindow::StartJob(PAGE_E ePage, uint64_t nSourceSize)
{
    m_eEngineUse = ENGINE_JOB;
    m_eJobPage = ePage;
    // The source flag is cleared, so a page needs a new source after every job.
    m_abSourceReady[ePage] = false;
    m_anProgressSize[ePage] = nSourceSize;
    // The bar restarts at 0, and UpdateStartControls then disables the start controls because the
    // engine is now in use.
    Page(ePage).pBar->setValue(0);
    UpdateStartControls();
}

// ---- Completion

void CMoxelinMainWindow::Range2RnxComplete(int nStatus) { FinishJob(PAGE_RANGE2RNX, nStatus); }
void CMoxelinMainWindow::Rnx2RangeComplete(int nStatus) { FinishJob(PAGE_RNX2RANGE, nStatus); }
void CMoxelinMainWindow::Log2LogComplete(int nStatus) { FinishJob(PAGE_LOG2LOG, nStatus); }

void CMoxelinMainWindow::FinishJob(PAGE_E ePage, int nStatus)
{
    // Completions that arrive while closing, when no job runs, or for another page are ignored, so
    // a late or stray signal changes nothing.
    if (m_bClosing || m_eEngineUse != ENGINE_JOB || m_eJobPage != ePage)
        return;
    // The worker is stopped first; stopping the poller then lets its last report show the final
    // count.
    StopWorker();
    m_RinexPoller.Stop();
    // On page 1, a failed ephemeris dump still keeps the RINEX outputs and clears the fields.
    const bool bComplete = nStatus == CONVERT_OK || (ePage == PAGE_RANGE2RNX && nStatus == CONVERT_EPHEM_DUMP_FAILED);
    // A log job that wrote nothing found nothing it could convert.
    const bool bNothingWritten = bComplete && ePage != PAGE_RANGE2RNX && m_pWorkThread->m_nOutputBytes == 0;
    if (!bComplete || bNothingWritten)
        m_JobFiles.RemoveCreated();
    // The engine is marked idle before the message, but the controls are only enabled again after
    // it.
    m_eEngineUse = ENGINE_IDLE;

    ShowJobResult(ePage, nStatus, bNothingWritten);

    // Fields are cleared only on a real result; after a failure the paths stay so the job can be
    // run again.
    if (bComplete && !bNothingWritten)
        for (QLineEdit* pField : Page(ePage).fields)
            pField->clear();
    if (ePage == PAGE_RANGE2RNX)
        SetStateText(bComplete ? QT_TR_NOOP("Moxelin Complete") : QT_TR_NOOP("Moxelin Failed"));
    // The source must be chosen again before the page can start another job.
    m_abSourceReady[ePage] = false;
    UpdateStartControls();
}

QString CMoxelinMainWindow::LeftOutText() const
{
    // Each part starts with a newline, so it follows the "Moxelin Complete." sentence. The text is
    // empty when neither count has kinds.
    const RangeToRinexCounts& counts = m_pWorkThread->m_Range2RnxCounts;
    QString sText;
    if (counts.Unheld.nKinds > 0)
        sText += "\n" + tr("RINEX %1 has no observation code for these signals; their observations were left out: %2.")
                            .arg(m_pWorkThread->m_sRinexVersion, SignalCountList(counts.Unheld));
    if (counts.Overflow.nKinds > 0)
        sText += "\n" + tr("A satellite can have at most five signals converted; the observations of these further "
                           "signals were left out: %1.")
                            .arg(SignalCountList(counts.Overflow));
    return sText;
}

void CMoxelinMainWindow::ShowJobResult(PAGE_E ePage, int nStatus, bool bNothingWritten)
{
    // Tests run in order and the first match shows the only message: open errors first, then write
    // errors, then the page-specific cases. Any status that matches none of them ends in the
    // "failed with status" message.
    CUserPrompt* pPrompt = UserPrompt();
    // File open statuses come before write statuses, so a status found in both lookups reports an
    // open error.
    if (const char* pFile = FileOfStatus(nStatus))
        pPrompt->Message(this, QMessageBox::Critical, tr("File Open Error"), CannotOpenText(pFile));
    else if (const char* pWritten = FileOfWriteStatus(nStatus))
        pPrompt->Message(this, QMessageBox::Critical, tr("File Write Error"),
                         tr("%1 could not be written completely (disk full or I/O error).").arg(tr(pWritten)));
    else if (ePage == PAGE_RNX2RANGE && nStatus == CONVERT_ERR_RINEX_TYPE)
        pPrompt->Message(this, QMessageBox::Critical, tr("Unknown File"),
                         tr("Unknown file type. Please check your file."));
    else if (ePage == PAGE_RNX2RANGE && nStatus == CONVERT_ERR_RINEX_READ)
        pPrompt->Message(this, QMessageBox::Critical, tr("Run Error"), tr("Log data error. Can not decode rightly."));
    else if (ePage == PAGE_RANGE2RNX && nStatus == CONVERT_NO_EPOCH)
        pPrompt->Message(this, QMessageBox::Warning, tr("Warning"),
                         tr("No observation epoch was converted. Please check the log type, the systems and the "
                            "sample extraction."));
    else if (ePage == PAGE_RANGE2RNX && nStatus == CONVERT_EPHEM_DUMP_FAILED)
        pPrompt->Message(this, QMessageBox::Warning, tr("Warning"),
                         tr("Moxelin Complete, but the ephemeris logs could not be saved beside the output files.") +
                             LeftOutText());
    else if (ePage == PAGE_RANGE2RNX && nStatus == CONVERT_OK && !LeftOutText().isEmpty())
        pPrompt->Message(this, QMessageBox::Warning, tr("Warning"), tr("Moxelin Complete.") + LeftOutText());
    else if (nStatus == CONVERT_OK && bNothingWritten)
        pPrompt->Message(this, QMessageBox::Warning, tr("Warning"), tr("No log of the source could be converted."));
    else if (nStatus == CONVERT_OK && ePage != PAGE_RANGE2RNX && m_pWorkThread->m_Phases.nDropped > 0)
        pPrompt->Message(this, QMessageBox::Warning, tr("Warning"),
                         tr("Moxelin Complete, but carrier phases could not be kept in the compressed logs and were "
                            "left out: %1.")
                             .arg(m_pWorkThread->m_Phases.nDropped));
    else if (nStatus == CONVERT_OK)
        pPrompt->Message(this, QMessageBox::Information, tr("Success"), tr("Moxelin Complete."));
    else
        pPrompt->Message(this, QMessageBox::Critical, tr("Run Error"),
                         tr("Moxelin failed with status %1.").arg(nStatus));
}
