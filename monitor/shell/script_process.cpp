/*
 * Runs one interpreter child for each script start and turns its standard output into protocol
 * actions. OnStartProcess creates m_pProcess and wires its signals. OnReadReadyStandardOutput cuts
 * the output into lines and hands each one to ServeLine, which emits debug text and port commands
 * and fills m_sStdin; OnWriteStandardInput then flushes m_sStdin to the child. Every ending path
 * (user stop, watchdog, failed start, exit) goes through DropProcess and ResetState, and all but
 * the user stop emit SignalScriptFinishStop.
 */
#include "monitor/shell/script_process.h"

#include <QPointer>
#include <QProcessEnvironment>
#include <QTimer>

#include "monitor/shell/monitor_prompt.h"

namespace
{
const QLatin1String kSeparator("@#$@:");
const QLatin1String kFieldSeparator("$$$");
const QLatin1String kGetInputPara("$$GetInputPara");
const QLatin1String kWarningMessageBox("$$WarningMessageBox");
const QLatin1String kInputSampleData("$$InputSampleData");
const QLatin1String kSampleDataLogStart("$$SampleDataLogStart");
const QLatin1String kSampleDataLogEnd("$$SampleDataLogEnd");
const QLatin1String kInputCfgFilePath("$$InputCfgFilePath");
const QLatin1String kPrintResult("$$PrintResult");
const QLatin1String kPrintWarning("$$PrintWarning");
const QLatin1String kPrintCMD("$$PrintCMD");
const char kEndOfSample[] = "EOF\r\n ";

// One interpreter setting is shared by every runner in the program, held in a function-local
// static so it exists before its first use.
QString& InterpreterSetting()
{
    static QString s;
    return s;
}

// The text without the CR and LF characters it ends with.
QString WithoutLineEnd(QString sText)
{
    while (sText.endsWith(QLatin1Char('\n')) || sText.endsWith(QLatin1Char('\r')))
        sText.chop(1);
    return sText;
}
} // namespace

QScriptProcess::QScriptProcess(QObject* pParent)
    : QProcess(pParent), m_pSampleTimer(new QTimer(this)), m_pWatchdog(new QTimer(this))
{
    // Both timers fire once per start: the sample timer ends one sampling window and the watchdog
    // ends the script.
    m_pSampleTimer->setSingleShot(true);
    m_pWatchdog->setSingleShot(true);
    connect(m_pSampleTimer, &QTimer::timeout, this, &QScriptProcess::OnGetSampleDataFinish);
    connect(m_pWatchdog, &QTimer::timeout, this, &QScriptProcess::OnScriptTimerOut);
    // Routing the runner's own signal to OnWriteDebugInfo makes each text emitted for the dialog
    // also collect for TakeOutputText.
    connect(this, &QScriptProcess::SignalSendTextToDialog, this, &QScriptProcess::OnWriteDebugInfo);
}

QScriptProcess::~QScriptProcess()
{
    // The child goes with the runner: ended here, within a bounded wait.
    if (m_pProcess != nullptr)
    {
        // Disconnecting first keeps the child's finished and error signals, raised while it is
        // killed, from reaching a runner that is being destroyed; the wait is capped at one
        // second.
        disconnect(m_pProcess, nullptr, this, nullptr);
        m_pProcess->kill();
        m_pProcess->waitForFinished(1000);
    }
}

void QScriptProcess::SetInterpreter(const QString& sProgram) { InterpreterSetting() = sProgram; }

// Precedence is a value set through SetInterpreter, then the ZV_PYTHON variable, then python3; an
// empty string at either step falls through to the next.
QString QScriptProcess::Interpreter()
{
    if (!InterpreterSetting().isEmpty())
        return InterpreterSetting();
    const QString sEnv = qEnvironmentVariable("ZV_PYTHON");
    return sEnv.isEmpty() ? QStringLiteral("python3") : sEnv;
}

void QScriptProcess::OnStartProcess()
{
    // A second start is ignored while a child exists or is running, and nothing starts without a
    // script path; m_bRunning is set only later, by OnProcessStarted.
    if (m_bRunning || m_pProcess != nullptr || m_sScriptPath.isEmpty())
        return;
    m_pProcess = new QProcess(this);
    // The script's lines must arrive as it prints them, not when its buffer fills.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PYTHONUNBUFFERED"), QStringLiteral("1"));
    m_pProcess->setProcessEnvironment(env);
    connect(m_pProcess, &QProcess::readyReadStandardError, this, &QScriptProcess::OnReadReadyStandardError);
    connect(m_pProcess, &QProcess::readyReadStandardOutput, this, &QScriptProcess::OnReadReadyStandardOutput);
    connect(m_pProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &QScriptProcess::OnProcessFinished);
    connect(m_pProcess, &QProcess::started, this, &QScriptProcess::OnProcessStarted);
    connect(m_pProcess, &QProcess::errorOccurred, this, &QScriptProcess::OnErrorOccured);
    // Output left over from an earlier child must not be joined to the first line of this one.
    m_Stdout.clear();
    // start returns at once: success arrives as started, and failure as errorOccurred with
    // FailedToStart.
    m_pProcess->start(Interpreter(), {m_sScriptPath}, QIODevice::ReadWrite);
}

void QScriptProcess::OnProcessStarted()
{
    // Sampling state and pending input are cleared only once the child is really running, so input
    // queued before the start is dropped.
    m_bRunning = true;
    m_bSampling = false;
    m_SampleSeconds = 0;
    m_sStdin.clear();
}

void QScriptProcess::OnStopProcess()
{
    if (m_pProcess == nullptr)
        return;
    // A stop by the user emits no SignalScriptFinishStop, unlike the watchdog, a failed start or
    // an exit.
    DropProcess();
    ResetState();
}

void QScriptProcess::DropProcess()
{
    // The sample timer stops even when there is no child, so a pending sampling window cannot add
    // an end marker later.
    m_pSampleTimer->stop();
    if (m_pProcess == nullptr)
        return;
    disconnect(m_pProcess, nullptr, this, nullptr);
    // Never deleted inside one of its own signals, nor before it has ended.
    if (m_pProcess->state() != QProcess::NotRunning)
    {
        // A running child is killed and deleted by deleteLater on its own finished signal; a child
        // that has already ended, which may be the sender of the finished signal now being
        // handled, is deleted later from the event loop.
        connect(m_pProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), m_pProcess,
                &QObject::deleteLater);
        m_pProcess->kill();
    }
    else
        m_pProcess->deleteLater();
    // From here m_pProcess is null, and every slot and the ServeLine loop test that to know the
    // child is gone.
    m_pProcess = nullptr;
    m_Stdout.clear();
}

void QScriptProcess::ResetState()
{
    m_bRunning = false;
    m_bSampling = false;
    m_SampleSeconds = 0;
    m_sStdin.clear();
    m_sCfgFilePath.clear();
    m_pSampleTimer->stop();
}

void QScriptProcess::OnReadReadyStandardOutput()
{
    if (m_pProcess == nullptr)
        return;
    // Bytes gather in m_Stdout and each complete line is served with its line end; with "ab\ncd"
    // the line "ab\n" is served, nStart becomes 3 and "cd" waits for the next read.
    m_Stdout += m_pProcess->readAllStandardOutput();
    int nStart = 0;
    // The loop stops as soon as m_pProcess is null, so no line is served for a child that was
    // dropped while an earlier line was handled.
    for (int nEnd; (nEnd = m_Stdout.indexOf('\n', nStart)) >= 0 && m_pProcess != nullptr; nStart = nEnd + 1)
        ServeLine(QString::fromUtf8(m_Stdout.constData() + nStart, nEnd + 1 - nStart));
    // DropProcess has already emptied m_Stdout, so nothing more is removed.
    if (m_pProcess == nullptr)
        return;
    m_Stdout.remove(0, nStart);
    // A line without an end is served in pieces rather than kept growing.
    if (m_Stdout.size() > OUTPUT_LINE_MAX)
    {
        // Above 65536 buffered bytes without a line end, all of them are served as one piece and
        // the buffer starts again empty.
        const QByteArray Piece = std::move(m_Stdout);
        m_Stdout.clear();
        ServeLine(QString::fromUtf8(Piece.constData(), Piece.size()));
    }
}

QString QScriptProcess::TakeKeywordPayload(const QString& sLine)
{
    // With "$$PrintCMD@#$@:LOG\r\n" the payload is "LOG\r\n"; with "x@#$@:a@#$@:b" it is "a"; a
    // line without the separator gives an empty payload.
    const int nStart = sLine.indexOf(kSeparator);
    if (nStart < 0)
        return QString();
    const int nFrom = nStart + kSeparator.size();
    const int nNext = sLine.indexOf(kSeparator, nFrom);
    return nNext < 0 ? sLine.mid(nFrom) : sLine.mid(nFrom, nNext - nFrom);
}

void QScriptProcess::ServeLine(const QString& sLine)
{
    // The payload as printed, line end included: a command goes to the port
    // and the texts to the debug window exactly so. Dialog fields, the path
    // and the seconds are values, read without it. A payload of nothing but
    // a line end counts as missing.
    const QString sPrinted = TakeKeywordPayload(sLine);
    const QString sPayload = WithoutLineEnd(sPrinted);
    // The keyword checks are separate ifs, so a line holding several keywords triggers each of
    // them; dialog, sample and log-start lines are also echoed to the debug window below, since
    // they are not in kServed.
    if (sLine.contains(kGetInputPara))
    {
        if (sPayload.isEmpty())
            emit SignalSendTextToDialog(QStringLiteral("get inpput param get error"));
        else
        {
            // Missing fields come out empty from value(), so a payload with one field gives a
            // prompt whose second text is empty.
            const QStringList Fields = sPayload.split(kFieldSeparator);
            // The script waits for its answer; the output goes on being read meanwhile.
            QPointer<QScriptProcess> self(this);
            QPointer<QProcess> pProcess(m_pProcess);
            MonitorPrompt()->AskText(nullptr, Fields.value(0), Fields.value(1),
                                     [self, pProcess](bool bOk, QString sAnswer)
                                     {
                                         // The answer is dropped if the runner is gone, or if its
                                         // child was replaced or dropped while the dialog was
                                         // open; a cancel sends no line but still flushes whatever
                                         // m_sStdin holds.
                                         if (!self || !pProcess || self->m_pProcess != pProcess)
                                             return;
                                         if (bOk)
                                             self->m_sStdin += sAnswer.toUtf8() + "\r\n";
                                         self->OnWriteStandardInput();
                                     });
        }
    }
    if (sLine.contains(kWarningMessageBox))
    {
        const QStringList Fields = sPayload.split(kFieldSeparator);
        // The payload needs at least two fields; any further fields are ignored.
        if (sPayload.isEmpty() || Fields.size() < 2)
            emit SignalSendTextToDialog(QStringLiteral("WarningMessageBox error"));
        else
            MonitorPrompt()->Inform(nullptr, QMessageBox::Warning, Fields[0], Fields[1], tr("OK"), QString(), {});
    }
    if (sLine.contains(kInputSampleData))
    {
        bool bOk = false;
        // The seconds must be a plain unsigned number, with spaces around it allowed; with 5 and
        // m_nSecondMs at 1000 the timer runs 5000 ms.
        const uint nSeconds = sPayload.trimmed().toUInt(&bOk);
        if (!bOk)
            emit SignalSendTextToDialog(QStringLiteral("Standard Input Sample Data get error"));
        else
        {
            m_SampleSeconds = nSeconds;
            m_pSampleTimer->start(static_cast<int>(nSeconds) * m_nSecondMs);
            // From here AppendSampleData gathers the port's bytes in m_sStdin; they are written
            // when m_sStdin is next flushed, at the latest together with the end marker.
            m_bSampling = true;
            emit SignalSendTextToDialog(QString::asprintf("Sample Data Time : %d\n", static_cast<int>(nSeconds)));
        }
    }
    // This starts a stretch with no timer, which lasts until the end keyword.
    if (sLine.contains(kSampleDataLogStart))
        m_bSampling = true;
    const bool bEnd = sLine.contains(kSampleDataLogEnd);
    if (bEnd)
    {
        // The end keyword ends any sampling, timed or not, and the script gets its gathered bytes
        // followed by the end marker.
        m_bSampling = false;
        m_pSampleTimer->stop();
        m_sStdin += kEndOfSample;
        OnWriteStandardInput();
    }
    // A line holding the end keyword is not also served as a path, result, warning or command.
    if (!bEnd)
    {
        if (sLine.contains(kInputCfgFilePath))
        {
            // The path is stored without its line end, while the debug text shows it as printed.
            m_sCfgFilePath = sPayload;
            emit SignalSendTextToDialog(QStringLiteral("Config File:") + sPrinted);
        }
        else if (sLine.contains(kPrintResult))
            emit SignalSendTextToDialog(sPayload.isEmpty() ? QStringLiteral("Result get error\r\n")
                                                           : QStringLiteral("Result:\r\n") + sPrinted);
        else if (sLine.contains(kPrintWarning))
            emit SignalSendTextToDialog(sPayload.isEmpty() ? QStringLiteral("Warning get error\r\n")
                                                           : QStringLiteral("Warning:") + sPrinted);
        else if (sLine.contains(kPrintCMD))
        {
            if (sPayload.isEmpty())
                emit SignalSendTextToDialog(QStringLiteral("CMD get error\r\n"));
            else
            {
                // No line end is added: a script that ends its command with a
                // separator sends it without one.
                emit SignalSendCMD(m_pTxView, sPrinted);
                emit SignalSendTextToDialog(QStringLiteral("CMD:") + sPrinted);
            }
        }
    }
    // Lines holding one of these keywords were already reported above; every other line, including
    // the dialog and sampling keyword lines, goes to the debug window unchanged.
    const QLatin1String kServed[] = {kSampleDataLogEnd, kInputCfgFilePath, kPrintResult, kPrintWarning, kPrintCMD};
    bool bServed = false;
    for (const QLatin1String& k : kServed)
        bServed = bServed || sLine.contains(k);
    if (!bServed)
        emit SignalSendTextToDialog(sLine);
}

void QScriptProcess::OnWriteStandardInput()
{
    // Without a child the pending bytes are discarded, not kept for a later one.
    if (m_pProcess != nullptr)
        m_pProcess->write(m_sStdin);
    m_sStdin.clear();
}

void QScriptProcess::AppendSampleData(const QByteArray& Data)
{
    if (m_bSampling)
        m_sStdin += Data;
}

void QScriptProcess::OnGetSampleDataFinish()
{
    // When the timed window elapses, sampling ends the same way as with the end keyword.
    m_pSampleTimer->stop();
    m_bSampling = false;
    m_sStdin += kEndOfSample;
    OnWriteStandardInput();
}

// Only this slot arms the watchdog, with Time in milliseconds; each call restarts it.
void QScriptProcess::OnsetTimer(int Time) { m_pWatchdog->start(Time); }

void QScriptProcess::OnScriptTimerOut()
{
    m_pWatchdog->stop();
    if (m_pProcess == nullptr)
        return;
    // stop leaves the interval as it was set, so the message shows the limit that was armed.
    emit SignalSendTextToDialog(
        QString::asprintf("Script stopped: it ran longer than %d ms\n", m_pWatchdog->interval()));
    DropProcess();
    ResetState();
    emit SignalScriptFinishStop(true);
}

void QScriptProcess::OnReadReadyStandardError()
{
    if (m_pProcess == nullptr)
        return;
    const QByteArray Error = m_pProcess->readAllStandardError();
    // Error output is passed on as it arrives, not cut into lines.
    if (!Error.isEmpty())
        emit SignalSendTextToDialog(QStringLiteral("Standard Error: ") +
                                    QString::fromUtf8(Error.constData(), Error.size()));
}

void QScriptProcess::OnErrorOccured()
{
    emit SignalSendTextToDialog(QStringLiteral("OnErrorOccured!!"));
    // Every error is reported, but only a failed start ends the run here; a crash or any other
    // error is left to the finished signal.
    if (m_pProcess == nullptr || m_pProcess->error() != QProcess::FailedToStart)
        return;
    // No "finished" follows a program that never started.
    emit SignalSendTextToDialog(QStringLiteral(" ") + Interpreter() + QStringLiteral(": ") + m_pProcess->errorString() +
                                QStringLiteral("\n"));
    DropProcess();
    ResetState();
    emit SignalScriptFinishStop(true);
}

void QScriptProcess::OnProcessFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (m_pProcess == nullptr)
        return;
    // The script's last words, a line without an end included.
    OnReadReadyStandardOutput();
    OnReadReadyStandardError();
    // If serving the last output dropped the child, the unterminated tail is skipped.
    if (m_pProcess != nullptr && !m_Stdout.isEmpty())
        ServeLine(QString::fromUtf8(m_Stdout.constData(), m_Stdout.size()));
    ResetState();
    emit SignalSendTextToDialog(
        QString::asprintf("Exit code:%d exit status:%d\n", exitCode, static_cast<int>(exitStatus)));
    // The child has ended by now, so DropProcess only schedules its deletion; deleting it directly
    // is not possible, since this runs inside its finished signal.
    DropProcess();
    // The watchdog is stopped here and in its own timeout slot.
    m_pWatchdog->stop();
    emit SignalScriptFinishStop(true);
}

void QScriptProcess::OnWriteDebugInfo(QString sDebugInfo)
{
    m_sDebugText += sDebugInfo;
    // Only the newest DEBUG_TEXT_MAX characters are kept; with 10 characters over the limit, the
    // oldest 10 are removed.
    if (m_sDebugText.size() > DEBUG_TEXT_MAX)
        m_sDebugText.remove(0, m_sDebugText.size() - DEBUG_TEXT_MAX);
}

QString QScriptProcess::TakeOutputText()
{
    QString s;
    // The swap hands over the text without a copy and leaves m_sDebugText empty for the next tick.
    s.swap(m_sDebugText);
    return s;
}
