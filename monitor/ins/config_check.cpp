/*
 * Checks the configuration of receivers on the port tabs and writes a report. The check button
 * asks the chosen ports (the current one or all) for status replies via SignalCheckPort with a
 * query mask. After a fixed wait on a single-shot timer, CheckPortConfig builds an HTML report per
 * port from that port's parsed replies. It compares the receiver's log list with expected command
 * files under the application's config folder and can append a line to a per-batch board record
 * CSV. A second mode, the tracking-quality loop, rebuilds only the tracking-quality tables of
 * every tab on a repeating timer and replaces a record file with them each period. m_bTqLoop
 * switches CheckPortConfig between report and file format, so the check button stops the loop
 * before it starts a check. m_CheckedIDList keeps one report per product ID within a single pass.
 */
#include "monitor/ins/config_check.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "monitor/ins/diag_signals.h"
#include "monitor/parsing/pos_data_parser.h"
#include "monitor/parsing/status_msg_parser.h"
#include "monitor/parsing/version_line.h"
#include "monitor/ports/config_file.h"
#include "monitor/shell/monitor_prompt.h"
#include "monitor/shell/port_tab.h"

namespace
{
// Wait between sending the queries and reading the replies; the report shows what the parsers hold
// when the single-shot timer fires.
constexpr int kCollectMs = 3500;
// Period of the tracking-quality loop: every 5 s the tables are rebuilt and the record file is
// replaced.
constexpr int kTqPeriodMs = 5000;
// Everything a check asks for: user configuration, version, log list,
// position rate, the UPnP flag and the check's own mark.
constexpr uint kCheckMask = STATUS_MSG_USERCONFIG | STATUS_MSG_VERSION | STATUS_MSG_LOGLIST | STATUS_MSG_POSFREQ |
                            STATUS_MSG_UPNP | STATUS_MSG_CONFIG_CHECK;

// The text is put into the tag as it stands; callers escape plain text themselves where it needs
// it, as the tab name is escaped before it comes here.
QString Red(const QString& sText)
{
    return QStringLiteral("<font style = 'font-size:14px; color:red;'>") + sText + QStringLiteral("</font>");
}

// Six significant digits: 45.25 stays "45.25", 1234567 becomes "1.23457e+06".
QString Number(double d) { return QString::number(d, 'g', 6); }

// The report's font: the columns of its tables line up in the fixed-pitch
// font of the desktop.
QFont ReportFont()
{
    // A font is asked for by the generic name with a typewriter hint, and QFontInfo resolves the
    // family the desktop actually supplies. That family is used at 14 px both for measuring
    // headings and in the report's pre block, so measurement and display agree.
    QFont fixed(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    QFont font(QFontInfo(fixed).family());
    font.setPixelSize(14);
    return font;
}

// The tracking-quality table's heading: each title stands over the right end
// of its column as the rows show it, measured in the report's font, where a
// title in wide (Chinese) characters is no whole number of blanks; a title
// wider than its column keeps two blanks from the one before it. Empty when
// there are no rows to stand over.
QString AlignedHeading(const QStringList& Titles, const QString& sRows)
{
    // Tags are stripped first, so only the visible characters of a row count when finding where
    // each cell ends.
    static const QRegularExpression kTags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression kCell(QStringLiteral("\\S+"));
    QVector<int> ends(Titles.size(), 0);
    bool bAny = false;
    for (const QString& sLine : QString(sRows).remove(kTags).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    {
        int k = 0;
        // ends[k] becomes the furthest character column at which the k-th run of non-blanks ends
        // over all rows.
        for (auto it = kCell.globalMatch(sLine); it.hasNext() && k < ends.size(); ++k)
            ends[k] = std::max(ends[k], static_cast<int>(it.next().capturedEnd()));
        // A row counts only if it has at least as many cells as there are titles; rows with fewer
        // cells still widen the columns they reach.
        bAny = bAny || k == ends.size();
    }
    if (!bAny)
        return QString();
    const QFontMetricsF metrics(ReportFont());
    const qreal blank = metrics.horizontalAdvance(QLatin1Char(' '));
    QString sHeading;
    qreal at = 0; // pixels written so far: a wide character is no whole number of blanks
    for (int k = 0; k < Titles.size(); ++k)
    {
        const qreal width = metrics.horizontalAdvance(Titles[k]);
        // The title's start in pixels is chosen so that it ends over its column, but not before
        // two blanks after the previous title. With an 8 px blank, ends[0]=15 and "Signal" 48 px
        // wide: start 72, 9 blanks, at=120. Next, a column end of 28 (224 px) and a 128 px title:
        // max(96, 136)=136, so 2 blanks and at=264.
        const qreal start = std::max(ends[k] * blank - width, k == 0 ? 0 : at + 2 * blank);
        // The gap is rounded to whole blanks, with at least two between titles; the first title
        // may start at column 0.
        const int nBlanks = std::max(k == 0 ? 0 : 2, static_cast<int>(std::lround((start - at) / blank)));
        sHeading += QString(nBlanks, QLatin1Char(' ')) + Titles[k];
        // at adds the exact pixel widths, so a rounding in one gap is not carried into the next as
        // a growing error.
        at += nBlanks * blank + width;
    }
    return sHeading;
}

// The fix-quality text of a GGA quality; "no GGA" for a record that has none.
QString FixText(uint8_t nQuality)
{
    // GGA quality codes 3, 6 and any other unlisted value give an empty text, so the report line
    // stays blank.
    switch (nQuality)
    {
    case 0:
        return QConfigCheck::tr("Pos:invalid ");
    case 1:
        return QConfigCheck::tr("Pos:%1").arg(QStringLiteral("SOL_COMPUTED,SINGLE"));
    case 2:
        return QConfigCheck::tr("Pos:%1").arg(QStringLiteral("SOL_COMPUTED,PSR_DIFF"));
    case 4:
        return QStringLiteral("RTK: NARROW_INT");
    case 5:
        return QStringLiteral("RTK: NARROW_FLOAT");
    case 7:
        return QConfigCheck::tr("POS:Fixed Position");
    case FIX_QUALITY_UNKNOWN:
        return QConfigCheck::tr("The port has no output GNGGA\n");
    default:
        return QString();
    }
}

// A list of expected commands is a few hundred lines; a board record grows
// by a line per board.
constexpr qint64 kCmdFileMaxBytes = 1024 * 1024;
constexpr qint64 kBoardRecordMaxBytes = 64 * 1024 * 1024;

// The lines of a command list without their line ends; false when it cannot
// be read (or is no regular file, which is never waited on).
bool ReadLines(const QString& sPath, QStringList* pLines)
{
    // An empty path, which CmdFilePath gives for an unknown position rate, fails at once without
    // touching the file system.
    return !sPath.isEmpty() && ReadConfigLines(sPath, kCmdFileMaxBytes, pLines) == CONFIG_FILE_OK;
}

// A text that names a file within its folder: no separator leaves the folder.
QString SafeFileName(QString sName)
{
    // Both separator kinds are replaced, so "A/B\\C" becomes "A_B_C".
    sName.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // "." and ".." would name the folder itself or its parent, so they become "_".
    return sName == QLatin1String("..") || sName == QLatin1String(".") ? QStringLiteral("_") : sName;
}
} // namespace

// Builds the window by hand: the report view on top, and one row holding the scope radios, the
// INS/TQ/Record boxes, the status label and the check button.
QConfigCheck::QConfigCheck(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("QFConfigCheck"));
    resize(549, 309);
    setWindowIcon(QIcon(QStringLiteral(":/QZorvikMonitor/Icon/ConfigCheck.png")));
    auto* pMain = new QVBoxLayout(this);
    m_pView = new QTextEdit(this);
    m_pView->setObjectName(QStringLiteral("ConfigCheckLable"));
    m_pView->setReadOnly(true);
    m_pView->setFocusPolicy(Qt::NoFocus);
    m_pView->setMinimumSize(549 - 30, 309 - 30 - 40);
    pMain->addWidget(m_pView);
    auto* pRow = new QHBoxLayout;
    m_pCheckAll = new QRadioButton(this);
    m_pCheckAll->setObjectName(QStringLiteral("CheckAllRadio"));
    m_pCheckAll->setChecked(true);
    m_pCheckOne = new QRadioButton(this);
    m_pCheckOne->setObjectName(QStringLiteral("CheckOneRadio"));
    m_pInsBox = new QCheckBox(this);
    m_pInsBox->setObjectName(QStringLiteral("CheckINSBox"));
    m_pTqBox = new QCheckBox(this);
    m_pTqBox->setObjectName(QStringLiteral("CheckTQBox"));
    m_pRecordBox = new QCheckBox(this);
    m_pRecordBox->setObjectName(QStringLiteral("CheckRecordBox"));
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("CheckStatusLable"));
    m_pCheckButton = new QPushButton(this);
    m_pCheckButton->setObjectName(QStringLiteral("ConfigCheckButton"));
    for (QWidget* p : std::initializer_list<QWidget*>{m_pCheckAll, m_pCheckOne, m_pInsBox, m_pTqBox, m_pRecordBox})
        pRow->addWidget(p);
    pRow->addWidget(m_pStatus, 1);
    pRow->addWidget(m_pCheckButton);
    pMain->addLayout(pRow);
    // Runs after every widget exists, since it sets each widget's text; the status label is still
    // empty here, so it stays empty.
    OnLanguageUpdate();

    // The collection timer fires once per check, while the tracking-quality timer repeats until
    // the loop stops.
    m_CollectTimer.setSingleShot(true);
    m_CollectTimer.setInterval(kCollectMs);
    m_TqTimer.setInterval(kTqPeriodMs);
    connect(&m_CollectTimer, &QTimer::timeout, this, &QConfigCheck::OnConfigCheckTimerout);
    connect(&m_TqTimer, &QTimer::timeout, this, &QConfigCheck::OnCycleCheckTqTimerout);
    connect(m_pCheckButton, &QPushButton::clicked, this, &QConfigCheck::OnSignalConfigCheckBtnClickd);
}

QConfigCheck::~QConfigCheck() = default;

void QConfigCheck::OnLanguageUpdate()
{
    setWindowTitle(tr("Configure Check"));
    m_pCheckAll->setText(tr("CheckAll"));
    m_pCheckOne->setText(tr("CheckOne"));
    m_pInsBox->setText(tr("INS"));
    m_pTqBox->setText(tr("TQ"));
    m_pRecordBox->setText(tr("Record"));
    m_pCheckButton->setText(tr("Check"));
    // The status label holds text only while a check runs, so an idle, empty label is not given
    // "Processing" by a language change.
    if (!m_pStatus->text().isEmpty())
        m_pStatus->setText(tr("Processing"));
}

void QConfigCheck::OnShowConfigCheckWindow()
{
    // Changing window flags hides a visible widget, so show() must follow; raise and
    // activateWindow bring it in front.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    show();
    raise();
    activateWindow();
}

void QConfigCheck::closeEvent(QCloseEvent* pEvent)
{
    // Closing drops the last report, so the window reopens blank.
    m_pView->clear();
    QDialog::closeEvent(pEvent);
}

// Ends the wait for the button when the tab set has no port; the collection timer still fires and,
// with no port listed, appends an empty report.
void QConfigCheck::OnNoValidPortExist()
{
    m_pStatus->clear();
    m_pCheckButton->setEnabled(true);
}

// ---- One check ----

void QConfigCheck::OnSignalConfigCheckBtnClickd()
{
    // The loop and a check share CheckPortConfig and m_bTqLoop chooses its format, so a running
    // loop is stopped first; answering no leaves the loop running and the check is not started.
    if (m_bTqLoop)
    {
        if (!MonitorPrompt()->Question(this, tr("Running a loop to detect tq"),
                                       tr("Are tq values determined for stop loop detection?")))
            return;
        StopTqLoop();
    }
    m_pView->clear();
    m_pCheckButton->setEnabled(false);
    m_pStatus->setText(tr("Processing"));
    // Tracking quality is asked for only when the TQ box is checked.
    const uint Mask = kCheckMask | (m_pTqBox->isChecked() ? uint(STATUS_MSG_TQ) : 0u);
    m_CheckPorts.clear();
    if (m_pPortTab != nullptr)
    {
        if (m_pCheckOne->isChecked())
        {
            // A current port ID of 0 is taken as no current port, and the list stays empty.
            if (const uint id = m_pPortTab->GetCurPortID())
                m_CheckPorts << id;
        }
        else
            m_CheckPorts = m_pPortTab->GetPortIDs();
    }
    // start() restarts a running timer, so the wait is measured from this click's queries.
    m_CollectTimer.start();
    if (m_CheckPorts.isEmpty() && m_pPortTab != nullptr)
    {
        // The tab set says that there is no port, which ends the wait for the button.
        emit SignalCheckPort(m_pPortTab->currentIndex(), Mask);
        return;
    }
    // Ports are kept by ID and queried by their present tab index.
    for (const uint id : m_CheckPorts)
        emit SignalCheckPort(m_pPortTab->GetTabIndexByPortID(id), Mask);
}

// The collected replies are turned into one report, and the button is released.
void QConfigCheck::OnConfigCheckTimerout()
{
    m_CollectTimer.stop();
    QString sResult;
    // A port closed meanwhile has no report.
    for (const uint id : m_CheckPorts)
    {
        // Indexes are looked up again because tabs may have moved or closed during the wait; a
        // closed port gives -1 and is skipped.
        const int i = m_pPortTab != nullptr ? m_pPortTab->GetTabIndexByPortID(id) : -1;
        if (i >= 0)
            sResult += CheckPortConfig(i);
    }
    // Cleared after the pass so the next check starts with no receiver counted as seen.
    m_CheckedIDList.clear();
    // The pre block uses the resolved family name, the same font AlignedHeading measured with, so
    // the headings stay over their columns.
    const QString sFixed = ReportFont().family().toHtmlEscaped();
    m_pView->append(QStringLiteral("<html><head></head> <body><pre style=\"font-family:'%1'; font-size:14px;\">")
                        .arg(sFixed) +
                    sResult + QStringLiteral("</pre></body></html>"));
    m_pStatus->clear();
    m_pCheckButton->setEnabled(true);
}

// Product IDs starting "2017" or "2018" carry the hardware version as a letter at index 9:
// "2018xxxxxB" gives "1.1"; a letter outside A–D or a shorter ID gives an empty text.
QString QConfigCheck::HardwareVersion(const QString& sProductID)
{
    if (sProductID.startsWith(QLatin1String("2018")) || sProductID.startsWith(QLatin1String("2017")))
    {
        static const char* const kVersions[] = {"1.0", "1.1", "1.2", "1.3"};
        const QChar c = sProductID.size() > 9 ? sProductID.at(9) : QChar();
        return c >= QLatin1Char('A') && c <= QLatin1Char('D') ? QLatin1String(kVersions[c.unicode() - 'A'])
                                                               : QString();
    }
    // Other IDs join characters 6 and 7 with a dot, so "AB12CD34" gives "3.4"; shorter IDs give
    // nothing.
    if (sProductID.size() < 8)
        return QString();
    return sProductID.at(6) + QStringLiteral(".") + sProductID.at(7);
}

// Gives <AppConfig>/Configure/Cmd/Cmd_<rate>.txt, or InsCmd_<rate>.txt for INS, where the rate
// part comes from PosFreqFileRate.
QString QConfigCheck::CmdFilePath(double dPosFreq, bool bIns)
{
    const char* pRate = PosFreqFileRate(dPosFreq);
    // A rate with no file name gives an empty path, which ReadLines treats as unreadable.
    if (pRate == nullptr)
        return QString();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("Configure/Cmd/%1Cmd_%2.txt").arg(bIns ? "Ins" : "", pRate));
}

QString QConfigCheck::BoardRecordDir()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("Configure/BoardRecord"));
}

// Builds one port's report from the replies its parser holds. In the loop it gives only the port
// name and tracking-quality table; in a check it gives red errors, the body and the table.
QString QConfigCheck::CheckPortConfig(int TabIndex)
{
    const uint id = m_pPortTab != nullptr ? m_pPortTab->GetPortUniqueID(TabIndex) : 0;
    const QStatusMsgParser* pReplies = m_pPortTab != nullptr ? m_pPortTab->GetStatusReplies(id) : nullptr;
    // No tab, no ID or no parser gives an empty text, and callers skip the port.
    if (pReplies == nullptr)
        return QString();
    const PORT_INFO_T info = m_pPortTab->GetPortInfo(id);
    const QStatusMsgParser& r = *pReplies;

    // The queries still unanswered, but for the check's own mark.
    QStringList pendingLines = r.MaskDescription().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    pendingLines.removeAll(QStringLiteral("CONFIG_CHECK Enable"));
    // Unanswered queries are kept apart and added in red after the body is escaped.
    const QString sPending = pendingLines.isEmpty() ? QString() : Red(pendingLines.join(QLatin1Char('\n')));

    // Every report opens with the tab name in red, even one that finds no error.
    QString sErrors = Red(info.TabText.toHtmlEscaped()) + QStringLiteral("\n");
    if (!info.bPropertyValid)
        return m_bTqLoop ? QString() : sErrors + tr("This is not zorvik board card!!\n");

    // The version line: model, firmware, ..., "ID:" product ID, "SN:" serial number.
    const QStringList& version = r.m_VersionList;
    QString sBoardType, sFirmware, sEntry4, sProductID, sSerial;
    if (version.isEmpty())
        sErrors += tr("Get VersionList Fail!!!\n");
    // Model, firmware (its first six characters) and the fifth entry are read only from a version
    // list of more than four entries; the fifth entry goes into the board record.
    if (version.size() > 4)
    {
        // The board's model and its firmware, as the port's properties read them.
        const VERSION_LINE_T line = ReadVersionLine(version);
        sBoardType = line.Model;
        sFirmware = line.FirmwareVersion.left(6);
        sEntry4 = version[4];
    }
    for (const QString& sEntry : version)
    {
        // "ID:" is tested first, so an entry holding both markers counts as the product ID; a
        // later matching entry overwrites an earlier one.
        if (sEntry.contains(QLatin1String("ID:")))
            sProductID = QString(sEntry).remove(QStringLiteral("ID:"));
        else if (sEntry.contains(QLatin1String("SN:")))
            sSerial = QString(sEntry).remove(QStringLiteral("SN:"));
    }
    // Two tabs on one receiver give one report.
    if (m_pCheckAll->isChecked())
    {
        if (m_CheckedIDList.contains(sProductID))
            return QString();
        m_CheckedIDList << sProductID;
    }

    QString sTq;
    // The table is built when the TQ box is checked or the loop runs.
    if (m_pTqBox->isChecked() || m_bTqLoop)
    {
        if (r.FailedMask() & STATUS_MSG_TQ)
            sErrors += tr("The reply to %1 holds a value out of range!!").arg(QStringLiteral("log tq 1")) +
                       QStringLiteral("\n");
        if (r.m_TqMaster.SigNameList.isEmpty())
            sErrors += tr("MasterSigNameList is null!!");
        else
        {
            // The master antenna's rows come first; the slave's rows are built only when its
            // parser holds signal names.
            const QString sMaster = OnCheckTQ(r.m_TqMaster.SigNameList, r.m_TqMaster.MaxCN0List,
                                              r.m_TqMaster.ValidSvNumList, r.m_TqMaster.ErrList);
            const QString sSlave = r.m_TqSlave.SigNameList.isEmpty()
                                       ? QString()
                                       : OnCheckTQ(r.m_TqSlave.SigNameList, r.m_TqSlave.MaxCN0List,
                                                   r.m_TqSlave.ValidSvNumList, r.m_TqSlave.ErrList);
            // The loop's record file keeps its English columns; the report
            // reads in the user's language, each title over its column.
            QString sHeading =
                m_bTqLoop
                    ? QString::asprintf("%15s   %15s   %15s   %10s", " Signal", " Max CN0[Thr cn0]",
                                        " Sv Num[Thr SvNum]", " Err(>100)")
                    : AlignedHeading({tr("Signal"), tr("Max CN0[Thr cn0]"), tr("Sv Num[Thr SvNum]"), tr("Err(>100)")},
                                     sMaster + sSlave);
            // With no row holding all four cells there is nothing to measure against, so fixed
            // widths of 15, 15, 15 and 10 characters are used.
            if (sHeading.isEmpty())
                sHeading = QStringLiteral("%1   %2   %3   %4")
                               .arg(tr("Signal"), 15)
                               .arg(tr("Max CN0[Thr cn0]"), 15)
                               .arg(tr("Sv Num[Thr SvNum]"), 15)
                               .arg(tr("Err(>100)"), 10);
            // In the loop the Master and Slave labels stay in English like the rest of the record
            // file.
            sTq = sHeading + QStringLiteral("\n") + (m_bTqLoop ? QStringLiteral("Master") : tr("Master")) +
                  QStringLiteral("\n") + sMaster;
            if (!r.m_TqSlave.SigNameList.isEmpty())
                sTq += (m_bTqLoop ? QStringLiteral("Slave") : tr("Slave")) + QStringLiteral("\n") + sSlave;
        }
    }
    // The loop's output ends here: no board record, no command files and no fix text.
    if (m_bTqLoop)
        return info.PortName + QStringLiteral("\n") + sTq;

    if (sProductID.isEmpty())
        sErrors += tr("This Board not id!!\n");
    if (sBoardType.isEmpty())
        sErrors += tr("Not found BoardType!!\n");
    // The batch is model and hardware version, as "X-1.1" for model X; it names the board record
    // CSV.
    const QString sBatch = sBoardType + QStringLiteral("-") + HardwareVersion(sProductID);
    if (m_pRecordBox->isChecked())
        OnBoardRecord(sBatch + QLatin1Char(',') + sProductID + QLatin1Char(',') + sEntry4 + QLatin1Char(',') + sSerial,
                      sBatch, sProductID);

    const QStringList logLines = LogListLines(r.m_ReceiverConfig.LogList);
    // A reply with a value out of range was finished unread: said rather than taken for an empty answer.
    for (const auto& failed : {std::make_pair(uint(STATUS_MSG_LOGLIST), "LOG LOGLISTA"),
                               std::make_pair(uint(STATUS_MSG_POSFREQ), "posfreq")})
        if (r.FailedMask() & failed.first)
            sErrors += tr("The reply to %1 holds a value out of range!!").arg(QLatin1String(failed.second)) +
                       QStringLiteral("\n");
    // The position record is the current port's: another port's fix is not known here.
    const QString sFix = id == m_pPortTab->GetCurPortID() ? FixText(m_pPortTab->GetPosData()->FixQuality)
                                                          : tr("Pos: not the current port");

    QString sNtrip, sRotation, sInsCommand, sTranslations, sAlign;
    const QStringList& userLines = r.m_ReceiverConfig.User.Lines;
    // Each line is taken by the first key it contains. A later NTRIP, rotation, INS command or
    // align line replaces an earlier one, while translation lines are collected.
    for (const QString& sLine : userLines)
    {
        if (sLine.contains(QLatin1String("NTRIPCONFIG NCOM1")))
            sNtrip = sLine;
        else if (sLine.contains(QLatin1String("SETINSROTATION")))
            sRotation = sLine;
        else if (sLine.contains(QLatin1String("INSCOMMAND")))
            sInsCommand = sLine;
        else if (sLine.contains(QLatin1String("SETINSTRANSLATION")))
            sTranslations += sLine + QStringLiteral("\n");
        else if (sLine.contains(QLatin1String("ALIGNMODE")))
            sAlign = sLine + QStringLiteral("\n");
    }
    // A missing firmware is reported only when the user configuration was received, so an
    // unanswered query is not reported twice.
    if (sFirmware.isEmpty() && !userLines.isEmpty())
        sErrors += tr("Not found FWVersion!!\n");

    // The log list is compared with the non-INS command file for the port's position rate.
    const QString sMessages = OnCheckMsg(logLines, r.m_dPosFreq, sBoardType, CmdFilePath(r.m_dPosFreq, false));
    QString sIns;
    if (m_pInsBox->isChecked())
    {
        if (sRotation.isEmpty())
            sErrors += tr("Not found SETINSROTATION configuration!!\n");
        if (sInsCommand.isEmpty())
            sErrors += tr("Not found Inscommand Status!!\n");
        if (sTranslations.isEmpty())
            sErrors += tr("Not found SETINSTRANSLATION configuration!!\n");
        if (sAlign.isEmpty())
            sErrors += tr("Not found Align Mode!!\n");
        QStringList insLines;
        // Each expected INS line missing from the log list is listed; when none is missing, "INS
        // Msg ok" is shown, followed by the INS settings found.
        if (!ReadLines(CmdFilePath(r.m_dPosFreq, true), &insLines))
            sErrors += tr("Open INS File fail!!\n");
        else
        {
            for (const QString& sExpected : insLines)
                if (!logLines.contains(sExpected))
                    sIns += sExpected + QStringLiteral("\n");
            if (sIns.isEmpty())
                sIns = tr("INS Msg ok!!!\n\n");
            sIns += sRotation + QStringLiteral("\n") + sInsCommand + QStringLiteral("\n") + sTranslations + sAlign +
                    QStringLiteral("\n");
        }
    }
    QString sBody = sFix + QStringLiteral("\n") + sNtrip + QStringLiteral("\n") + sFirmware + QStringLiteral("\n") +
                    sMessages + QStringLiteral("\n") + sIns;
    // The body is plain text and is escaped. sErrors, the pending lines and the table already
    // carry font tags, so they are added outside the escape.
    sBody = sBody.toHtmlEscaped();
    if (!sPending.isEmpty())
        sBody += sPending + QStringLiteral("\n");
    return sErrors + sBody + sTq;
}

// ---- Comparisons ----

QString QConfigCheck::OnCheckMsg(QStringList LogMsgDetailList, double PosFreq, QString BoardType, QString CheckMsgPath)
{
    // The rate already chose the command file passed in.
    Q_UNUSED(PosFreq)
    QStringList expected;
    if (!ReadLines(CheckMsgPath, &expected))
        return tr("Open File fail!");
    // Boards without a second antenna give no heading logs.
    bool bNoHeading = false;
    // These model strings match board types that are shown without the heading logs.
    for (const char* pModel : {"912", "914", "9C2", "904"})
        bNoHeading = bNoHeading || BoardType.contains(QLatin1String(pModel));
    QString sMissing;
    for (const QString& sLine : expected)
    {
        // An expected line counts only when the log list holds exactly that line.
        if (LogMsgDetailList.contains(sLine))
            continue;
        if (bNoHeading && (sLine.contains(QLatin1String("HEADINGA")) || sLine.contains(QLatin1String("GPHDT")) ||
                           sLine.contains(QLatin1String("RANGEHA"))))
            continue;
        sMissing += sLine + QStringLiteral("\n");
    }
    return sMissing.isEmpty() ? tr("Msg ok!!!\n") : sMissing;
}

// One row per signal known to FindDiagSignal; unknown names are skipped. A list shorter than the
// names yields 0 through value(), so that cell fails its threshold.
QString QConfigCheck::OnCheckTQ(QStringList SigNameList, QList<double> MaxCN0List, QList<double> ValidSvNumList,
                                QList<int> ErrList)
{
    // In the report a cell is shown in red when it fails; in the loop's file
    // it is marked "(Err)".
    auto cell = [this](const QString& sValue, bool bPass, int nWidth)
    {
        // Values pass at or above their thresholds, for example a CN0 of 40 against 38; the error
        // count passes only below kDiagErrorLimit.
        if (m_bTqLoop)
            return bPass ? sValue : sValue + QStringLiteral("(Err)");
        // In the report only the value is padded to 12 (10 for errors), and the tag goes around
        // it, so AlignedHeading sees the visible width once the tags are stripped.
        const QString sPadded = sValue.rightJustified(nWidth);
        return bPass ? QStringLiteral("<font style = 'font-size:14px;'>") + sPadded + QStringLiteral("</font>")
                     : Red(sPadded);
    };
    QString sRows;
    for (int i = 0; i < SigNameList.size(); ++i)
    {
        const DIAG_SIGNAL_T* pSignal = FindDiagSignal(SigNameList[i], false);
        if (pSignal == nullptr)
            continue;
        const double dCn0 = MaxCN0List.value(i);
        const double dSv = ValidSvNumList.value(i);
        const int nErr = ErrList.value(i);
        const QString sCn0 = cell(Number(dCn0), dCn0 >= pSignal->dCn0Threshold, 12) + QLatin1Char('[') +
                             Number(pSignal->dCn0Threshold) + QLatin1Char(']');
        const QString sSv = cell(Number(dSv), dSv >= pSignal->dSvThreshold, 12) + QLatin1Char('[') +
                            Number(pSignal->dSvThreshold) + QLatin1Char(']');
        const QString sErr = cell(QString::number(nErr), nErr < kDiagErrorLimit, 10);
        const QString sName = QLatin1String(pSignal->pName);
        // The loop pads whole cells, thresholds included, to 15, 15, 15 and 10 with three-blank
        // gaps, matching its printf heading.
        if (m_bTqLoop)
            sRows += sName.rightJustified(15) + QStringLiteral("   ") + sCn0.rightJustified(15) +
                     QStringLiteral("   ") + sSv.rightJustified(15) + QStringLiteral("   ") + sErr.rightJustified(10) +
                     QStringLiteral("\n");
        else
            sRows += sName.rightJustified(15) + QLatin1Char(' ') + sCn0 + QLatin1Char(' ') + sSv + QLatin1Char(' ') +
                     sErr + QStringLiteral("\n");
    }
    return sRows;
}

// Adds the receiver to its batch's CSV unless a line with the same product ID exists, and always
// returns an empty text.
QString QConfigCheck::OnBoardRecord(QString BoardRecordMsg, QString BoardTypeBatche, QString ProductID)
{
    const QDir dir(BoardRecordDir());
    dir.mkpath(QStringLiteral("."));
    const QString sPath = dir.filePath(SafeFileName(BoardTypeBatche) + QStringLiteral(".csv"));
    const QString sTemplate = dir.filePath(QStringLiteral("BoardRecord.csv"));
    // A new batch file starts as a copy of BoardRecord.csv when that template passes the file
    // check.
    if (!QFileInfo::exists(sPath) && CheckConfigFile(sTemplate, kBoardRecordMaxBytes) == CONFIG_FILE_OK)
        QFile::copy(sTemplate, sPath);
    // Only a regular file is opened: a FIFO would hold the window for ever.
    const int nStatus = CheckConfigFile(sPath, kBoardRecordMaxBytes);
    QFile file(sPath);
    // A missing file is accepted because opening ReadWrite creates it.
    if ((nStatus != CONFIG_FILE_OK && nStatus != CONFIG_FILE_MISSING) ||
        !file.open(QIODevice::ReadWrite | QIODevice::Text))
    {
        MonitorPrompt()->Message(this, QMessageBox::Warning, tr("Error"), tr("Open BoardRecord File fail!"));
        return QString();
    }
    bool bRecorded = false;
    // Scanning stops at the first line whose second column equals the product ID; empty lines are
    // skipped.
    while (!file.atEnd() && !bRecorded)
    {
        const QByteArray line = file.readLine();
        const QString sLine = QString::fromUtf8(line.constData(), line.size()).trimmed();
        bRecorded = !sLine.isEmpty() && sLine.split(QLatin1Char(',')).value(1) == ProductID;
    }
    if (!bRecorded)
    {
        // The record goes at the end, after a line end, so it never joins a last line that lacks
        // one.
        file.seek(file.size());
        file.write(QByteArray("\n") + BoardRecordMsg.toUtf8());
    }
    return QString();
}

// ---- The tracking-quality loop ----

void QConfigCheck::RequestTq()
{
    if (m_pPortTab == nullptr)
        return;
    // Every tab is asked, not only the checked ports, since the loop reports all tabs.
    for (int i = 0; i < m_pPortTab->count(); ++i)
        emit SignalCheckPort(i, STATUS_MSG_TQ);
}

void QConfigCheck::OnCycleCheckTQOn(QString TqRecordPath)
{
    // The failure flag is reset so a new loop can warn again; the first request goes out at once,
    // and the timer then reads every period.
    m_sTqRecordPath = TqRecordPath;
    m_bTqLoop = true;
    m_bTqWriteFailed = false;
    RequestTq();
    m_TqTimer.start();
}

void QConfigCheck::StopTqLoop()
{
    m_bTqLoop = false;
    m_TqTimer.stop();
}

void QConfigCheck::OnCycleCheckTQOff() { StopTqLoop(); }

void QConfigCheck::OnCycleCheckTqTimerout()
{
    if (!m_bTqLoop || m_pPortTab == nullptr)
        return;
    // Cleared each period so that, when all ports are checked, one report per product ID holds
    // within a single period.
    m_CheckedIDList.clear();
    QString sText;
    for (int i = 0; i < m_pPortTab->count(); ++i)
    {
        // Ports without a parser or with an invalid property return empty and are left out.
        const QString sPort = CheckPortConfig(i);
        if (!sPort.isEmpty())
            sText += sPort + QStringLiteral("\n\n\n");
    }
    if (!sText.isEmpty())
        WriteTqRecord(sText);
    // No request here: the receivers output their tracking quality every
    // second since the loop's start, and their parsers keep the newest.
}

void QConfigCheck::WriteTqRecord(const QString& sText)
{
    // The file is replaced whole, so that a reader never finds half a table.
    QSaveFile file(m_sTqRecordPath);
    // toLatin1 turns characters outside Latin-1 into '?'; the loop's text is English.
    const bool bWritten =
        file.open(QIODevice::WriteOnly | QIODevice::Text) && file.write(sText.toLatin1()) >= 0 && file.commit();
    // A success clears the flag, and a failure while the flag is set stays silent, so one warning
    // stands for a run of failed periods.
    if (bWritten || m_bTqWriteFailed)
    {
        m_bTqWriteFailed = !bWritten;
        return;
    }
    // Said once, until a period writes again.
    m_bTqWriteFailed = true;
    MonitorPrompt()->Inform(this, QMessageBox::Warning, tr("Error"),
                            tr("The tracking-quality record %1 cannot be written: %2")
                                .arg(QDir::toNativeSeparators(m_sTqRecordPath), file.errorString()),
                            tr("OK"), QString(), {});
}
