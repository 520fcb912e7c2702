/*
 * Tracks, for a fixed number of receiver values, how each was read from the receiver's reply and
 * whether the user has typed it, and words why a value was not sent. Watch ties widgets to a value
 * so that user edits mark it typed, SetRead records its read state, and Reset clears both.
 */
#include "monitor/shell/receiver_values.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

// Every value starts as not yet answered and not typed.
CReceiverValues::CReceiverValues(int nValues, QObject* pParent)
    : QObject(pParent), m_States(nValues, READ_NO_REPLY), m_Typed(nValues, false)
{
}

void CReceiverValues::Watch(int iValue, std::initializer_list<QWidget*> Widgets)
{
    // One lambda serves every widget of this value, so any of them marks the same index.
    auto typed = [this, iValue] { SetTyped(iValue); };
    for (QWidget* p : Widgets)
    {
        if (auto* pEdit = qobject_cast<QLineEdit*>(p))
            connect(pEdit, &QLineEdit::textEdited, this, typed);
        else if (auto* pBox = qobject_cast<QComboBox*>(p))
        {
            // QComboBox::activated fires only on a user's choice; an editable box also reports
            // typing through its line edit.
            connect(pBox, QOverload<int>::of(&QComboBox::activated), this, typed);
            if (pBox->lineEdit() != nullptr)
                connect(pBox->lineEdit(), &QLineEdit::textEdited, this, typed);
        }
        else if (auto* pButton = qobject_cast<QAbstractButton*>(p))
            connect(pButton, &QAbstractButton::clicked, this, typed);
    }
}

void CReceiverValues::Reset()
{
    m_States.fill(READ_NO_REPLY);
    m_Typed.fill(false);
}

void CReceiverValues::SetRead(int iValue, READ_STATE_E eState)
{
    // Indices outside the range are ignored.
    if (iValue >= 0 && iValue < m_States.size())
        m_States[iValue] = eState;
}

void CReceiverValues::SetTyped(int iValue)
{
    if (iValue >= 0 && iValue < m_Typed.size())
        m_Typed[iValue] = true;
}

QString NotSentLine(const QString& sWhat, READ_STATE_E eState, const QString& sLine)
{
    QString sWhy;
    // READ_OK leaves the reason empty.
    switch (eState)
    {
    case READ_NO_REPLY:
        sWhy = CReceiverValues::tr("the receiver has not answered yet");
        break;
    case READ_FAILED:
        sWhy = CReceiverValues::tr("the receiver's reply could not be read");
        break;
    case READ_MISSING:
        sWhy = CReceiverValues::tr("the receiver's reply has no %1 line").arg(sLine);
        break;
    case READ_UNREADABLE:
        sWhy = CReceiverValues::tr("the receiver's %1 line could not be read").arg(sLine);
        break;
    case READ_OK:
        break;
    }
    return CReceiverValues::tr("%1 was not sent: %2.").arg(sWhat, sWhy);
}

QString NotSentMessage(const QStringList& Lines)
{
    return Lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
           CReceiverValues::tr("Nothing was sent in their place. Type the values to send them, or open the window "
                               "again to ask the receiver for its settings.");
}
