// Where each value a window would send to a receiver comes from. The windows
// that configure a receiver fill their pages from what it reports (the read
// API's RECEIVER_CONFIG_T, each value with whether it was read) and send back
// only values read from it or typed by the user: a value neither read nor
// typed is not sent, and the window says why in words, so that an untouched
// OK never replaces the receiver's settings with a form's defaults.
//
// A value is typed once the user edits one of its widgets (a key in a field,
// an item picked, a box or button clicked); what the window itself writes
// into them makes nothing typed.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <initializer_list>

#include "monitor/parsing/receiver_config.h"

class QWidget;

class CReceiverValues : public QObject
{
    Q_OBJECT

public:
    explicit CReceiverValues(int nValues, QObject* pParent = nullptr);

    // The user's edits of these widgets make value iValue typed.
    void Watch(int iValue, std::initializer_list<QWidget*> Widgets);
    // Nothing read or typed: the window was opened and waits for the reply.
    void Reset();
    // How far the receiver's reply gave the value.
    void SetRead(int iValue, READ_STATE_E eState);
    // The user set the value (edited a widget of it, or chose it as a whole).
    void SetTyped(int iValue);
    READ_STATE_E State(int iValue) const { return m_States.value(iValue, READ_NO_REPLY); }
    bool IsTyped(int iValue) const { return m_Typed.value(iValue, false); }
    // Read from the receiver or typed by the user.
    bool CanSend(int iValue) const { return IsTyped(iValue) || State(iValue) == READ_OK; }

private:
    QVector<READ_STATE_E> m_States;
    QVector<bool> m_Typed;
};

// Why a value was not sent, as a line of a window's message: "<what> was not
// sent: the receiver has not answered yet." sWhat names the setting as the
// receiver's command does ("PPSCONFIG", "LOCKOUT GLO"); sLine the word of the
// receiver's line that holds it.
QString NotSentLine(const QString& sWhat, READ_STATE_E eState, const QString& sLine);
// The message of lines not sent, with what the user can do about them.
QString NotSentMessage(const QStringList& Lines);
