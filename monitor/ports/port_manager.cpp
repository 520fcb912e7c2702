/*
 * Keeps the live port controllers in m_PortCtrls, keyed by UniquePortID; each controller is a
 * thread object that lives in its own thread. AddPortCtrl builds a controller for one port kind,
 * wires its signals, applies the record, moves it into its own thread, announces it with
 * SignalPostAddPort and only then starts it. Requests from the tabs arrive as slots that take a
 * port ID and go out as signals only while that ID is registered; reports from controllers come
 * back through the same check. Ending a port takes three steps: the port is asked to close, it is
 * waited on until a deadline, and a port still running then goes to m_Ending, which a 100 ms timer
 * empties as each thread ends.
 */
#include "monitor/ports/port_manager.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <cstring>
#include <memory>

#include "monitor/ports/file_port_ctrl.h"
#include "monitor/ports/ntrip_port_ctrl.h"
#include "monitor/ports/ports_log.h"
#include "monitor/ports/tcp_port_ctrl.h"
#include "monitor/ports/uart_port_ctrl.h"
#include "monitor/ports/usb_port_ctrl.h"

namespace
{
// How often ReapEndedPorts looks at m_Ending; the timer runs only while that list holds ports.
constexpr int kReapIntervalMs = 100;
// Wait for each port in the destructor. The waits run one after another, so each port that never
// ends costs the full 3000 ms.
constexpr int kShutdownWaitMs = 3000;

// Upgrade requests reach a controller that can upgrade, and its reports come
// back: a failure to the manager's slot for that kind of port. A cancel goes
// as CancelType says (a controller whose upgrade holds its thread takes it
// at once, in the manager's thread).
template <class CTRL_T, class FAIL_T> void ConnectUpgrade(QZvPortManager* pManager, CTRL_T* pCtrl, FAIL_T pfnFail,
                                                          Qt::ConnectionType CancelType = Qt::AutoConnection)
{
    QObject::connect(pManager, &QZvPortManager::SignalUpgradeFW, pCtrl, &QZvPortCtrlBase::OnSetUpgradeFW);
    QObject::connect(pManager, &QZvPortManager::SignalCancelUpgradeFW, pCtrl, &QZvPortCtrlBase::OnCancelUpgradeFW,
                     CancelType);
    QObject::connect(pCtrl, &QZvPortCtrlBase::SignalFWUpgradeComplete, pManager, &QZvPortManager::OnUpgradeFWComplete);
    // The failure signal is taken from the concrete class, so each kind reports with its own
    // arguments: a USB controller adds an int code, matching OnUsbUpdateFail(uint, int).
    QObject::connect(pCtrl, &CTRL_T::SignalUpdateFail, pManager, pfnFail);
}
} // namespace

// The reap timer is created stopped; FinishPort starts it, and ReapEndedPorts stops it once
// m_Ending is empty.
QZvPortManager::QZvPortManager(QObject* pParent) : QObject(pParent)
{
    // Registration lets a port type and a controller pointer travel through queued connections
    // between the controllers' threads and this one.
    qRegisterMetaType<QZvPortCtrlBase::PORT_TYPE_E>("QZvPortCtrlBase::PORT_TYPE_E");
    qRegisterMetaType<QZvPortCtrlBase*>("QZvPortCtrlBase*");
    // With this object as context, the lambda runs in the manager's thread and sets the one
    // process mode that SetProcessMode keeps for every controller.
    connect(this, &QZvPortManager::SignalProcessMode, this, [](bool bMode) { QZvPortCtrlBase::SetProcessMode(bMode); });
    m_pReapTimer = new QTimer(this);
    m_pReapTimer->setInterval(kReapIntervalMs);
    connect(m_pReapTimer, &QTimer::timeout, this, &QZvPortManager::ReapEndedPorts);
}

QZvPortManager::~QZvPortManager()
{
    const QList<QZvPortCtrlBase*> ports = m_PortCtrls.values();
    // The map is emptied before any port is asked to end, so forwarding slots that still run
    // meanwhile find no port and emit nothing.
    m_PortCtrls.clear();
    for (QZvPortCtrlBase* pCtrl : ports)
    {
        AskPortToEnd(pCtrl);
        m_Ending.append(pCtrl);
    }
    // The list also holds ports that FinishPort parked earlier, so those are waited on and deleted
    // here as well.
    for (QZvPortCtrlBase* pCtrl : qAsConst(m_Ending))
    {
        if (pCtrl->wait(kShutdownWaitMs))
        {
            delete pCtrl;
        }
        else
        {
            // Destroying a running thread would abort the program.
            qCWarning(lcPorts, "Port %u did not end; left behind", pCtrl->UniquePortID);
        }
    }
}

// Returns nullptr for an unknown ID; every forwarding slot below uses this lookup as its gate.
QZvPortCtrlBase* QZvPortManager::GetPortCtrl(uint UniquePortID) const
{
    return m_PortCtrls.value(UniquePortID, nullptr);
}

QList<uint> QZvPortManager::GetPortIDs() const { return m_PortCtrls.keys(); }

void QZvPortManager::SetUartTiming(const UART_CTRL_TIMING_T& Timing)
{
    // A copy is kept and given only to UART controllers created afterwards; ports already running
    // keep their timing.
    m_pUartTiming = std::make_unique<UART_CTRL_TIMING_T>(Timing);
}

// Returns 0 on success and 1 on failure. pConfig must point to the record type that matches
// PortType, because each case casts it without a check. A null record or an unknown type returns 1
// without a signal; a rejected record emits SignalAddPortFail with the port's ID and its result
// code.
int QZvPortManager::AddPortCtrl(QZvPortCtrlBase::PORT_TYPE_E PortType, void* pConfig)
{
    if (pConfig == nullptr)
    {
        return 1;
    }
    std::unique_ptr<QZvPortCtrlBase> pCtrl;
    QString sName;
    switch (PortType)
    {
    case QZvPortCtrlBase::PORT_TYPE_UART:
    {
        auto pUart = std::make_unique<QZvUartPortCtrl>();
        if (m_pUartTiming != nullptr)
            pUart->SetTiming(*m_pUartTiming);
        ConnectUpgrade(this, pUart.get(), &QZvPortManager::OnUpdateFail);
        connect(pUart.get(), &QZvUartPortCtrl::SignalBoardReset, this, &QZvPortManager::OnBoardReset);
        pCtrl = std::move(pUart);
        // sName is used only in failure reports.
        sName = static_cast<const UART_CONFIG_T*>(pConfig)->PortName;
        break;
    }
    case QZvPortCtrlBase::PORT_TYPE_TCP:
    {
        auto pTcp = std::make_unique<QZvTCPPortCtrl>();
        ConnectUpgrade(this, pTcp.get(), &QZvPortManager::OnUpdateFail);
        pCtrl = std::move(pTcp);
        sName = static_cast<const TCP_CONFIG_T*>(pConfig)->IPAddress;
        break;
    }
    case QZvPortCtrlBase::PORT_TYPE_REPLAY:
        pCtrl = std::make_unique<QZvFilePortCtrl>();
        sName = static_cast<const REPLAY_CONFIG_T*>(pConfig)->FilePath;
        break;
    case QZvPortCtrlBase::PORT_TYPE_USB:
    {
        auto pUsb = std::make_unique<QZvUSBPortCtrl>();
        // A USB port reports an upgrade failure with the link library's code.
        ConnectUpgrade(this, pUsb.get(), &QZvPortManager::OnUsbUpdateFail, Qt::DirectConnection);
        pCtrl = std::move(pUsb);
        // The channel counts from 0 and the name from 1: channel 0 gives "USB1".
        sName = QStringLiteral("USB%1").arg(static_cast<const USB_CONFIG_T*>(pConfig)->Channel + 1);
        break;
    }
    case QZvPortCtrlBase::PORT_TYPE_NTRIP:
    {
        const auto* pNtrip = static_cast<const NTRIP_CONFIG_T*>(pConfig);
        pCtrl = std::make_unique<QZvNTripPortCtrl>();
        // For example, ServerName "host", Port 0x10000 + 2101 and MountPoint "MP" give
        // "host:2101@MP", because only the low 16 bits of the port are printed.
        sName = QStringLiteral("%1:%2@%3")
                    .arg(NtripFieldText(pNtrip->ServerName))
                    .arg(pNtrip->Port & 0xFFFFu)
                    .arg(NtripFieldText(pNtrip->MountPoint));
        break;
    }
    default:
        return 1;
    }
    if (pCtrl == nullptr)
    {
        // The connection dialogs learn of failures only through this signal.
        emit SignalAddPortFail(0, PortType, PORT_FAIL_SETUP, sName);
        return 1;
    }

    // Failures found later in the port's thread reach the same receivers.
    connect(pCtrl.get(), &QZvPortCtrlBase::SignalAddPortFail, this, &QZvPortManager::SignalAddPortFail);
    const uint id = pCtrl->UniquePortID;
    // The record is applied in the manager's thread, before the move. On failure pCtrl still owns
    // the controller, so returning deletes it.
    const int result = pCtrl->SetPortConfig(pConfig);
    if (result != 0)
    {
        emit SignalAddPortFail(id, PortType, result, sName);
        return 1;
    }
    // From here the map owns the raw pointer; FinishPort, ReapEndedPorts or the destructor deletes
    // it.
    QZvPortCtrlBase* p = pCtrl.release();
    // Sent data is broadcast: every registered port receives each send, together with its target
    // ID.
    connect(this, &QZvPortManager::SignalSendPortData, p, &QZvPortCtrlBase::OnWritePort);
    connect(p, &QZvPortCtrlBase::SignalFileOpenID, this, &QZvPortManager::OnFileOpenFail);
    // The port is inserted before the announcement, so receivers of SignalPostAddPort can look it
    // up with GetPortCtrl.
    m_PortCtrls.insert(id, p);
    // What the announcement connects (the tab's view) is connected before the
    // thread runs: a port hands over its first bytes a tick after it starts,
    // and a batch handed over before its view is connected is lost to it. The
    // port is in its own thread already, so calls made to it meanwhile queue
    // there as they do once it runs.
    p->moveToThread(p);
    emit SignalPostAddPort(id, PortType, p);
    // A receiver of the announcement may have removed the port already. Its thread starts only if
    // the ID still maps to this controller.
    if (m_PortCtrls.value(id) == p)
        p->StartPortThread();
    return 0;
}

void QZvPortManager::ReleasePort(QZvPortCtrlBase* pCtrl, int nWaitMs)
{
    // Asking and waiting are separate steps, so DeleteAllPortCtrl can ask every port before it
    // waits on any.
    AskPortToEnd(pCtrl);
    FinishPort(pCtrl, QDeadlineTimer(nWaitMs));
}

void QZvPortManager::AskPortToEnd(QZvPortCtrlBase* pCtrl)
{
    // Removing every connection from the manager to the port first means no further broadcast is
    // queued to a port that is ending.
    disconnect(this, nullptr, pCtrl, nullptr);
    // The port lives in its own thread, so the close request is queued and runs there.
    QMetaObject::invokeMethod(pCtrl, &QZvPortCtrlBase::OnCloseOnePort);
    pCtrl->RequestStop();
}

void QZvPortManager::FinishPort(QZvPortCtrlBase* pCtrl, QDeadlineTimer Deadline)
{
    // On success the thread has ended and the object can go. Otherwise the port is parked, and its
    // signals to the manager are cut so late reports do not arrive here.
    if (pCtrl->wait(Deadline))
    {
        delete pCtrl;
        return;
    }
    qCWarning(lcPorts, "Port %u is still ending; it is destroyed once its thread ends", pCtrl->UniquePortID);
    disconnect(pCtrl, nullptr, this, nullptr);
    m_Ending.append(pCtrl);
    // start() also restarts a timer that is already running, which only delays the next check.
    m_pReapTimer->start();
}

void QZvPortManager::ReapEndedPorts()
{
    // The loop walks backwards, so takeAt never shifts an entry that has not yet been checked.
    for (int i = m_Ending.size() - 1; i >= 0; --i)
    {
        // isFinished() is already true while the thread still runs its
        // finished handlers, which use the object; only wait() says it is done.
        if (m_Ending.at(i)->wait(0UL))
        {
            delete m_Ending.takeAt(i);
        }
    }
    if (m_Ending.isEmpty())
    {
        m_pReapTimer->stop();
    }
}

int QZvPortManager::DeletePortCtrl(uint UniquePortID)
{
    // take() unregisters the port before it is released, so reports that arrive meanwhile are
    // dropped. An unknown ID is also answered with 0.
    QZvPortCtrlBase* pCtrl = m_PortCtrls.take(UniquePortID);
    if (pCtrl == nullptr)
    {
        return 0;
    }
    qCDebug(lcPorts, "Delete Port %d", UniquePortID);
    ReleasePort(pCtrl, DELETE_WAIT_MS);
    return 0;
}

void QZvPortManager::DeleteAllPortCtrl()
{
    const QList<QZvPortCtrlBase*> ports = m_PortCtrls.values();
    m_PortCtrls.clear();
    // Every port is asked first, so that they end side by side.
    for (QZvPortCtrlBase* pCtrl : ports)
        AskPortToEnd(pCtrl);
    // One deadline is shared by all ports, so the whole call waits at most DELETE_WAIT_MS and not
    // that much per port; a port checked late gets whatever time remains.
    const QDeadlineTimer deadline(DELETE_WAIT_MS);
    for (QZvPortCtrlBase* pCtrl : ports)
        FinishPort(pCtrl, deadline);
}

int QZvPortManager::SetActivePortID(uint UniquePortID, bool bActive)
{
    if (QZvPortCtrlBase* pCtrl = GetPortCtrl(UniquePortID))
    {
        // The lambda is queued to the port's thread, where OnSetTimeInterval runs.
        QMetaObject::invokeMethod(pCtrl, [pCtrl, bActive] { pCtrl->OnSetTimeInterval(bActive); });
    }
    return 0;
}

int QZvPortManager::DisconnectPort(int iTab, uint UniquePortID)
{
    QZvPortCtrlBase* pCtrl = GetPortCtrl(UniquePortID);
    if (pCtrl == nullptr)
    {
        return 0;
    }
    // The flag is set directly from this thread, before the queued disconnect runs. Status 1 is
    // reported at once, without waiting for the port.
    pCtrl->SetDisconnected(true);
    QMetaObject::invokeMethod(pCtrl, &QZvPortCtrlBase::OnDisConnectOnePort);
    emit SignalConnectStatus(iTab, pCtrl->PortType, 1);
    return 0;
}

int QZvPortManager::ReconnectPort(int iTab, uint UniquePortID)
{
    QZvPortCtrlBase* pCtrl = GetPortCtrl(UniquePortID);
    if (pCtrl == nullptr)
    {
        return 0;
    }
    // The flag is cleared before the thread restarts, so the new thread starts with the port
    // marked as connected.
    pCtrl->SetDisconnected(false);
    // A port whose thread ended (a connection that failed) gets a new one.
    if (!pCtrl->isRunning())
    {
        pCtrl->StartPortThread();
    }
    // Queued to the port's thread, including one that was started just above.
    QMetaObject::invokeMethod(pCtrl, &QZvPortCtrlBase::OnReConnectOnePort);
    emit SignalConnectStatus(iTab, pCtrl->PortType, 0);
    return 0;
}

int QZvPortManager::AutoReconnectPort(int, uint UniquePortID)
{
    QZvPortCtrlBase* pCtrl = GetPortCtrl(UniquePortID);
    // Only UART ports reconnect on their own; other kinds and unknown IDs are ignored.
    if (pCtrl == nullptr || pCtrl->PortType != QZvPortCtrlBase::PORT_TYPE_UART)
    {
        return 0;
    }
    // UniqueConnection keeps repeated requests from stacking connections. OnAutoReconnectComplete
    // removes the connection, so each request gives one status report.
    connect(pCtrl, &QZvPortCtrlBase::SignalReconnectPortComplete, this, &QZvPortManager::OnAutoReconnectComplete,
            Qt::UniqueConnection);
    QMetaObject::invokeMethod(pCtrl, &QZvPortCtrlBase::OnAutoReConnectOnePort);
    return 0;
}

int QZvPortManager::RefreshProperty(int, uint UniquePortID)
{
    if (QZvPortCtrlBase* pCtrl = GetPortCtrl(UniquePortID))
    {
        QMetaObject::invokeMethod(pCtrl, &QZvPortCtrlBase::OnRefreshOnePort);
    }
    return 0;
}

void QZvPortManager::OnSendPortData1Port(uint UniquePortID, QByteArray SendData)
{
    // ANY_PORT_ID passes even when no port is registered; any other ID must be registered.
    if (UniquePortID == QZvPortCtrlBase::ANY_PORT_ID || GetPortCtrl(UniquePortID) != nullptr)
    {
        emit SignalSendPortData(UniquePortID, SendData);
    }
}

void QZvPortManager::OnSetFileName1Port(uint UniquePortID, QString sFileName)
{
    // The signal carries no ID: every connected receiver gets it, and the ID only checks that the
    // port is still registered. The slots below do the same.
    if (GetPortCtrl(UniquePortID) != nullptr)
    {
        emit SignalSetLogFileName(sFileName);
    }
}

void QZvPortManager::OnSetLogDefaultFolder1Port(uint UniquePortID, QString sDefaultPath)
{
    if (GetPortCtrl(UniquePortID) != nullptr)
    {
        emit SignalSetDefaultFolder(sDefaultPath);
    }
}

void QZvPortManager::OnClearLogDefaultFolder1Port(uint UniquePortID)
{
    if (GetPortCtrl(UniquePortID) != nullptr)
    {
        emit SignalClearDefaultFolder();
    }
}

void QZvPortManager::OnOpenFile1Port(uint UniquePortID)
{
    if (GetPortCtrl(UniquePortID) != nullptr)
    {
        emit SignalOpenLogFile();
    }
}

void QZvPortManager::OnCloseFile1Port(uint UniquePortID)
{
    if (GetPortCtrl(UniquePortID) != nullptr)
    {
        emit SignalCloseLogFile();
    }
}

void QZvPortManager::OnSetUpgradeFW1Port(uint UniquePortID, QString ImagePath)
{
    if (GetPortCtrl(UniquePortID) != nullptr)
    {
        emit SignalUpgradeFW(UniquePortID, ImagePath);
    }
}

void QZvPortManager::OnCancelUpgradeFW1Port(uint UniquePortID)
{
    if (GetPortCtrl(UniquePortID) != nullptr)
    {
        emit SignalCancelUpgradeFW(UniquePortID);
    }
}

void QZvPortManager::OnUpgradeFWComplete(uint UniquePortID)
{
    if (GetPortCtrl(UniquePortID) != nullptr)
    {
        emit SignalUpgradeFWComplete(UniquePortID);
    }
}

void QZvPortManager::OnUpdateFail(uint UniquePortID)
{
    if (GetPortCtrl(UniquePortID) != nullptr)
    {
        emit SignalUpdateFail(UniquePortID);
    }
}

// SignalProcessMode reaches the constructor's lambda, which sets the mode that all controllers
// share.
void QZvPortManager::OnProfressionMode(bool bProfressionMode) { emit SignalProcessMode(bProfressionMode); }

void QZvPortManager::OnFileOpenFail(uint UniquePortID, QString sFileName, int ErrFlag)
{
    if (GetPortCtrl(UniquePortID) != nullptr)
    {
        emit SignalOpenFileFail(UniquePortID, sFileName, ErrFlag);
    }
}

void QZvPortManager::OnUsbUpdateFail(uint UniquePortID, int UpdateFail)
{
    // The USB failure code goes out together with the port ID.
    emit SignalUSBUpdateFail(UniquePortID, UpdateFail);
}

void QZvPortManager::OnBoardReset(uint UniquePortID) { emit SignalBoardReset(UniquePortID); }

void QZvPortManager::OnAutoReconnectComplete(uint UniquePortID, bool bAutoReconnectPort)
{
    QZvPortCtrlBase* pCtrl = GetPortCtrl(UniquePortID);
    if (pCtrl == nullptr)
    {
        return;
    }
    // The connection made by AutoReconnectPort is dropped after the first report.
    disconnect(pCtrl, &QZvPortCtrlBase::SignalReconnectPortComplete, this, &QZvPortManager::OnAutoReconnectComplete);
    emit SignalAutoReConnectStatus(UniquePortID, pCtrl->PortType, bAutoReconnectPort);
}
