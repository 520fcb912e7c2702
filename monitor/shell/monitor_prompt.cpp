/*
 * Shows the monitor's message boxes, questions and file, folder, colour and text dialogs, and
 * opens links. Message, Question, Text and the file, folder and colour dialogs wait for the
 * answer. Ask, Inform and AskText return at once: their box deletes itself on close, and the
 * answer reaches a callback when the box finishes. Callers reach these through MonitorPrompt(),
 * which returns whatever object SetMonitorPrompt installed, else the desktop prompt.
 */
#include "monitor/shell/monitor_prompt.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>

namespace
{
// The prompt used until SetMonitorPrompt installs another, and again after
// SetMonitorPrompt(nullptr).
CMonitorPrompt g_DesktopPrompt;
CMonitorPrompt* g_pPrompt = &g_DesktopPrompt;

// Translates under the context "CMonitorPrompt", so the button texts below are looked up there.
QString Tr(const char* pText) { return QCoreApplication::translate("CMonitorPrompt", pText); }

// Every box and question of the monitor stays on top of other windows, so
// that none waits unseen behind a floating dock or another program.
void KeepOnTop(QWidget* pBox) { pBox->setWindowFlag(Qt::WindowStaysOnTopHint); }
} // namespace

void CMonitorPrompt::Message(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText)
{
    // The box starts with no standard buttons, so that its one button carries the translated "OK".
    QMessageBox box(eIcon, sTitle, sText, QMessageBox::NoButton, pParent);
    // The message box of a window's warnings, by the name the windows give it.
    box.setObjectName(QStringLiteral("m_MsgBox"));
    KeepOnTop(&box);
    box.addButton(Tr("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool CMonitorPrompt::Question(QWidget* pParent, const QString& sTitle, const QString& sText)
{
    QMessageBox box(QMessageBox::Question, sTitle, sText, QMessageBox::NoButton, pParent);
    KeepOnTop(&box);
    QPushButton* pYes = box.addButton(Tr("Yes"), QMessageBox::YesRole);
    box.addButton(Tr("No"), QMessageBox::NoRole);
    box.exec();
    // True only for a click on Yes; No, Escape or closing the window all give false.
    return box.clickedButton() == pYes;
}

void CMonitorPrompt::Ask(QWidget* pParent, const QString& sTitle, const QString& sText,
                         std::function<void(bool)> onAnswer)
{
    auto* pBox = new QMessageBox(QMessageBox::Question, sTitle, sText, QMessageBox::NoButton, pParent);
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    KeepOnTop(pBox);
    QPushButton* pYes = pBox->addButton(Tr("Yes"), QMessageBox::YesRole);
    pBox->addButton(Tr("No"), QMessageBox::NoRole);
    // The box is the connection's context, so the connection ends when the box is deleted;
    // onAnswer is called unchecked, so it must not be empty.
    QObject::connect(pBox, &QMessageBox::finished, pBox,
                     [pBox, pYes, onAnswer]() { onAnswer(pBox->clickedButton() == pYes); });
    pBox->open();
}

void CMonitorPrompt::Inform(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText,
                            const QString& sAccept, const QString& sReject, std::function<void(bool)> onAnswer)
{
    auto* pBox = new QMessageBox(eIcon, sTitle, sText, QMessageBox::NoButton, pParent);
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    KeepOnTop(pBox);
    QPushButton* pAccept = pBox->addButton(sAccept, QMessageBox::AcceptRole);
    // With an empty sReject the box offers only the accept button.
    if (!sReject.isEmpty())
        pBox->addButton(sReject, QMessageBox::RejectRole);
    QObject::connect(pBox, &QMessageBox::finished, pBox,
                     [pBox, pAccept, onAnswer]()
                     {
                         // Unlike Ask, onAnswer may be empty here; the box then just closes.
                         if (onAnswer)
                             onAnswer(pBox->clickedButton() == pAccept);
                     });
    pBox->open();
}

QString CMonitorPrompt::Text(QWidget* pParent, const QString& sTitle, const QString& sLabel, const QString& sDefault,
                             bool* pOk)
{
    return QInputDialog::getText(pParent, sTitle, sLabel, QLineEdit::Normal, sDefault, pOk);
}

void CMonitorPrompt::AskText(QWidget* pParent, const QString& sTitle, const QString& sLabel,
                             std::function<void(bool, QString)> onAnswer)
{
    auto* pDialog = new QInputDialog(pParent);
    pDialog->setAttribute(Qt::WA_DeleteOnClose);
    pDialog->setWindowTitle(sTitle);
    pDialog->setLabelText(sLabel);
    // The callback receives the typed text even when the dialog was cancelled, together with
    // false.
    QObject::connect(pDialog, &QInputDialog::finished, pDialog,
                     [pDialog, onAnswer](int nResult)
                     { onAnswer(nResult == QDialog::Accepted, pDialog->textValue()); });
    pDialog->open();
}

QString CMonitorPrompt::OpenFileName(QWidget* pParent, const QString& sCaption, const QString& sDir,
                                     const QString& sFilter)
{
    return QFileDialog::getOpenFileName(pParent, sCaption, sDir, sFilter);
}

QString CMonitorPrompt::SaveFileName(QWidget* pParent, const QString& sCaption, const QString& sDir,
                                     const QString& sFilter)
{
    return QFileDialog::getSaveFileName(pParent, sCaption, sDir, sFilter);
}

QString CMonitorPrompt::ExistingDirectory(QWidget* pParent, const QString& sCaption, const QString& sDir)
{
    return QFileDialog::getExistingDirectory(pParent, sCaption, sDir);
}

QColor CMonitorPrompt::Colour(QWidget* pParent, const QColor& colInitial, const QString& sTitle)
{
    return QColorDialog::getColor(colInitial, pParent, sTitle);
}

bool CMonitorPrompt::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

CMonitorPrompt* MonitorPrompt() { return g_pPrompt; }

// Null restores the desktop prompt, so MonitorPrompt() never returns null.
void SetMonitorPrompt(CMonitorPrompt* pPrompt) { g_pPrompt = pPrompt ? pPrompt : &g_DesktopPrompt; }
