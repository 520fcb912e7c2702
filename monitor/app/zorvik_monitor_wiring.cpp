// The connections the main window makes between the objects it created: the
// only place where the port manager, the port tab set, the command window,
// the status bar and the windows of the views, configuration, INS and tools
// meet. Each uses the automatic connection type: direct between objects of
// the GUI thread, queued when a port's thread emits. Where several slots hang
// on one signal they are connected in the order they must run.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "monitor/app/device_monitor.h"
#include "monitor/app/zorvik_monitor.h"
#include "monitor/config/freset_config.h"
#include "monitor/config/lock_out_diag.h"
#include "monitor/config/loglist_diag.h"
#include "monitor/config/msg_config.h"
#include "monitor/config/recv_config.h"
#include "monitor/config/recv_status_diag.h"
#include "monitor/config/userconfig_diag.h"
#include "monitor/connect/port_list_connect_diag.h"
#include "monitor/connect/quick_connect_diag.h"
#include "monitor/connect/replay_cfg_diag.h"
#include "monitor/ins/config_check.h"
#include "monitor/ins/ins_config_check_diag.h"
#include "monitor/ins/ins_config_diag.h"
#include "monitor/ins/medium_freq_diag.h"
#include "monitor/ins/nvm_log_diag.h"
#include "monitor/ports/port_manager.h"
#include "monitor/shell/about_dialog.h"
#include "monitor/shell/button_bar.h"
#include "monitor/shell/button_edit.h"
#include "monitor/shell/cmd_input.h"
#include "monitor/shell/cmd_interface.h"
#include "monitor/shell/debug_window.h"
#include "monitor/shell/docking.h"
#include "monitor/shell/msg_filter_diag.h"
#include "monitor/shell/port_tab.h"
#include "monitor/shell/status_bar.h"
#include "monitor/tools/auto_log_list.h"
#include "monitor/tools/hardware_diag.h"
#include "monitor/tools/hex_to_bin_diag.h"
#include "monitor/tools/kmz_gen_diag.h"
#include "monitor/tools/lon_lat_convert_diag.h"
#include "monitor/tools/product_mode_diag.h"
#include "monitor/tools/regression_diag.h"
#include "monitor/views/cn0_bar_chart.h"
#include "monitor/views/height_plot.h"
#include "monitor/views/ins_status.h"
#include "monitor/views/range_view.h"
#include "monitor/views/sky_plot.h"
#include "monitor/views/track_plot.h"
#include "monitor/views/web/highlight_diag.h"
#include "monitor/views/web/map_window.h"
#include "ui_QZorvikMonitor.h"

// Joins the main window's already created objects with Qt signal-slot connections and handles no
// data itself. Ports are requested by the connect dialogs and the command interface, created by
// the port manager and shown by the port tab set, which turns user actions back into manager
// calls. Commands from the dialogs and views funnel into one per-port send slot of the manager,
// while status requests go through the tab set and parsed replies return through this window's
// update signals. WireSignals ends by calling WireMenuActions, which ties menu, tool-bar and
// button triggers to show and request slots. It must run once only, because each Qt connect call
// adds a new connection.
void QZorvikMonitor::WireSignals()
{
    // m_W is bound by reference, so these aliases hold the same pointers. Every pointer must be
    // set before this runs. pCmdInput and pButtonBar are dereferenced directly below, through
    // CmdInterface and ButtonEdit, so a null there crashes instead of only failing the connect
    // with Qt's warning.
    const MONITOR_WINDOWS_T& w = m_W;
    CPortTab* pTabs = w.pPortTab;
    QZvPortManager* pManager = w.pPortManager;

    // Connecting and port management.
    connect(w.pQuickConnect, &QuickConnectDiag::SignalConnect, pManager, &QZvPortManager::AddPortCtrl);
    // The quick-connect dialog, the command interface reached through the command input, the port
    // list and the replay dialog all request a port through the same AddPortCtrl slot. Each
    // signal's arguments must therefore fit that one slot, which the pointer-to-member form of
    // connect checks at compile time.
    connect(w.pCmdInput->CmdInterface(), &QZvCmdInterface::SignalConnect, pManager, &QZvPortManager::AddPortCtrl);
    connect(w.pPortList, &QPortListConnectDiag::SignalConnect, pManager, &QZvPortManager::AddPortCtrl);
    connect(w.pReplay, &QReplayCfgDiag::SignalConnect, pManager, &QZvPortManager::AddPortCtrl);
    // The manager reports the result of an add through one of two signals: success goes to
    // OnAddPort and failure to OnAddPortFail. Connection and auto-reconnect state only change the
    // tab's icon.
    connect(pManager, &QZvPortManager::SignalPostAddPort, pTabs, &CPortTab::OnAddPort);
    connect(pManager, &QZvPortManager::SignalAddPortFail, pTabs, &CPortTab::OnAddPortFail);
    connect(pManager, &QZvPortManager::SignalConnectStatus, pTabs, &CPortTab::OnSetPortIcon);
    connect(pManager, &QZvPortManager::SignalAutoReConnectStatus, pTabs, &CPortTab::OnSetAutoReconnectPortIcon);
    connect(pManager, &QZvPortManager::SignalOpenFileFail, pTabs, &CPortTab::OnOpenFileFail);
    // Closing takes two steps. The tab's close button first reaches the tab set's own OnClosePort,
    // and the manager hears of the close only when the tab set emits SignalClosePort into
    // DeletePortCtrl.
    connect(pTabs, &QTabWidget::tabCloseRequested, pTabs, &CPortTab::OnClosePort);
    connect(pTabs, &CPortTab::SignalClosePort, pManager, &QZvPortManager::DeletePortCtrl);
    // SignalSetBaseCtrlTimeInterval is the only connection in this file that calls the manager's
    // SetActivePortID.
    connect(pTabs, &CPortTab::SignalSetBaseCtrlTimeInterval, pManager, &QZvPortManager::SetActivePortID);
    connect(pTabs, &CPortTab::SignalDisconnectPort, pManager, &QZvPortManager::DisconnectPort);
    connect(pTabs, &CPortTab::SignalReconnectPort, pManager, &QZvPortManager::ReconnectPort);
    connect(pTabs, &CPortTab::SignalAutoReconnectPort, pManager, &QZvPortManager::AutoReconnectPort);
    connect(pTabs, &CPortTab::SignalRefreshPortProperty, pManager, &QZvPortManager::RefreshProperty);
    // The quick-connect dialog and the tab set talk both ways. The tab set hands the dialog the
    // current port's configuration, and the dialog's reconnect and NTRIP fixed-position requests
    // go back to the tab set, not straight to the manager.
    connect(pTabs, &CPortTab::SignalCurPortConfig, w.pQuickConnect, &QuickConnectDiag::OnCurPortConfig);
    connect(w.pQuickConnect, &QuickConnectDiag::SignalReconnectCurPort, pTabs, &CPortTab::OnReconnectPort);
    connect(w.pQuickConnect, &QuickConnectDiag::SignalSetNtripFixPos, pTabs, &CPortTab::OnSetNtripFixPos);
    // The status bar's recheck goes to the tab set's OnRefreshProperty. The product mode dialog
    // instead reaches the manager's RefreshProperty directly, the same slot the tab set's
    // SignalRefreshPortProperty uses.
    connect(w.pStatusBar, &QZvStatusBar::SignalRecheckPortProperty, pTabs, &CPortTab::OnRefreshProperty);
    connect(w.pProductMode, &QProductModeDiag::SignalRefreshPortProperty, pManager, &QZvPortManager::RefreshProperty);
    // A board reset reported by the manager goes only to the product mode dialog.
    connect(pManager, &QZvPortManager::SignalBoardReset, w.pProductMode, &QProductModeDiag::OnProductBoardReset);
    // This signal is emitted by this window and is also re-emitted from the device monitor's
    // SignalDeviceRemoved through the signal-to-signal connection below. Both paths end in the tab
    // set's OnCheckPortConnectState.
    connect(this, &QZorvikMonitor::SignalCheckPortConnectState, pTabs, &CPortTab::OnCheckPortConnectState);
    connect(this, &QZorvikMonitor::SignalProfressionMode, pManager, &QZvPortManager::OnProfressionMode);
    // A removed device: the serial ports that lost theirs are disconnected.
    connect(w.pDeviceMonitor, &QZvDeviceMonitor::SignalDeviceRemoved, this,
            &QZorvikMonitor::SignalCheckPortConnectState);

    // Commands to receivers.
    const auto sendTo = &QZvPortManager::OnSendPortData1Port;
    // All twenty command signals in this block share the manager's OnSendPortData1Port. Qt lets a
    // slot take fewer arguments than its signal and drops the trailing ones, but the leading ones
    // must match in type. Any change to the slot's signature has to fit every one of these
    // signals.
    connect(this, &QZorvikMonitor::SignalSendMsgConfig, pManager, sendTo);
    connect(w.pCmdInput, &QCMDInput::SignalSendCMD, pManager, sendTo);
    connect(w.pQuickConnect, &QuickConnectDiag::SignalSendData, pManager, sendTo);
    connect(pTabs, &CPortTab::SignalSendCMD, pManager, sendTo);
    connect(w.pButtonBar, &QButtonBar::SignalSendCMD, pManager, sendTo);
    connect(w.pFreset, &QFresetConfig::SignalSendCMD, pManager, sendTo);
    connect(w.pRecvStatus, &QZvRecvStatusDiag::SignalSendNMEAMsg, pManager, sendTo);
    connect(w.pSkyPlot, &QSkyplot::SignalSendNMEAMsg, pManager, sendTo);
    connect(w.pCN0, &QCN0BarChart::SignalSendNMEAMsg, pManager, sendTo);
    connect(w.pINStatus, &QINStatus::SignalSendInspvaxMsg, pManager, sendTo);
    connect(w.pRangeView, &QRangeView::SignalSendRangeMsg, pManager, sendTo);
    connect(w.pRegression, &QRegressionDiag::SignalRegressionSendCmd, pManager, sendTo);
    connect(w.pNvmLog, &QNvmLogDiag::SignalSendNvmCommand, pManager, sendTo);
    connect(w.pHardware, &QHardwareDiag::SignalHardwareSendCmd, pManager, sendTo);
    connect(w.pINSConfigCheck, &QINSConfigCheckDiag::SignalSendINSImuConfigCmd, pManager, sendTo);
    connect(w.pProductMode, &QProductModeDiag::SignalSetStaticIp, pManager, sendTo);
    connect(w.pMediumFreq, &QMediumFreqDiag::SignalMediumFreqSendCmd, pManager, sendTo);
    // The receiver and INS configuration dialogs send to the port they were opened on.
    connect(w.pRecvConfig, &QZvRecvConfig::SignalSendRecvConfigToPort, pManager, sendTo);
    connect(w.pINSConfig, &QZvINSConfig::SignalSendINSCommandToPort, pManager, sendTo);
    // So does the message output window.
    connect(w.pMsgConfig, &QFMsgConfig::SignalSendMsgToPort, pManager, sendTo);

    // Status requests and their replies.
    connect(w.pConfigCheck, &QConfigCheck::SignalCheckPort, pTabs, &CPortTab::OnRequestItem);
    // Status requests go to the tab set, not to the manager. OnRequestItem takes a tab index and a
    // mask, as the user configuration lambda below shows. OnRequestCustomItem serves the
    // configuration check button, the range view and the NVM log.
    connect(w.pConfigCheck, &QConfigCheck::SignalConfigCheckBtnClickd, pTabs, &CPortTab::OnRequestCustomItem);
    connect(w.pProductMode, &QProductModeDiag::SignalProductModeSendMask, pTabs, &CPortTab::OnRequestItem);
    // The factory reset asks, resets and sets the rate of the port where it started.
    connect(w.pFreset, &QFresetConfig::SignalRequestItem, pTabs, &CPortTab::OnRequestItem);
    // The rate change goes to OnSetBaudrateTab, the same slot the NVM log, command input,
    // regression, hardware and medium frequency dialogs use under baud rates.
    connect(w.pFreset, &QFresetConfig::SignalSetBaudrate, pTabs, &CPortTab::OnSetBaudrateTab);
    connect(w.pRangeView, &QRangeView::SignalCheckConfigSendMask, pTabs, &CPortTab::OnRequestCustomItem);
    connect(w.pNvmLog, &QNvmLogDiag::SignalSendNavdumpMask, pTabs, &CPortTab::OnRequestCustomItem);
    // The user configuration view names its port by ID, the tab set by index.
    connect(w.pUserconfig, &QUserconfigDiag::SignalSendUserconfig, pTabs,
            [pTabs](uint UniquePortID, uint Mask)
            {
                // The port ID is turned into a tab index. A negative result means no tab holds
                // that port, and the request is dropped without any message. Example: if
                // GetTabIndexByPortID returns 2 for ID 7, OnRequestItem(2, Mask) runs. The lambda
                // uses pTabs as its context object, so it runs in the tab set's thread and Qt
                // removes the connection when the tab set is destroyed.
                const int i = pTabs->GetTabIndexByPortID(UniquePortID);
                if (i >= 0)
                    pTabs->OnRequestItem(i, Mask);
            });
    connect(w.pLoglist, &QLoglistDiag::SignalSendLoglistMask, pTabs, &CPortTab::OnRequestItem);
    connect(w.pRecvStatus, &QZvRecvStatusDiag::SignalRequestLogList, pTabs, &CPortTab::OnRequestItem);
    connect(w.pINSConfigCheck, &QINSConfigCheckDiag::SignalSendINSConfigMask, pTabs, &CPortTab::OnRequestItem);
    connect(w.pMediumFreq, &QMediumFreqDiag::SignalSendHwinfoMask, pTabs, &CPortTab::OnRequestItem);
    connect(w.pHardware, &QHardwareDiag::SignalSendHardwareVersionMask, pTabs, &CPortTab::OnRequestItem);
    // The hardware test reads the version replies of the ports it upgraded.
    connect(pTabs, &CPortTab::SignalStatusMsgParseFinished, w.pHardware, &QHardwareDiag::OnStatusMsgParseFinished);
    connect(w.pRegression, &QRegressionDiag::SignalRegressionRequestStatus, pTabs, &CPortTab::OnRequestItem);
    // This is connected after the hardware test's slot on the same signal, so the hardware test
    // sees each parsed status message before this window's OnUpdateConfigDiag. The update signals
    // that follow all leave from this window and go to each dialog's own slot.
    connect(pTabs, &CPortTab::SignalStatusMsgParseFinished, this, &QZorvikMonitor::OnUpdateConfigDiag);
    connect(this, &QZorvikMonitor::SignalUpdateRecvConfigDiag, w.pRecvConfig, &QZvRecvConfig::OnUpdateDiag);
    connect(this, &QZorvikMonitor::SignalUpdateINSConfigDiag, w.pINSConfig, &QZvINSConfig::OnUpdateDiag);
    connect(this, &QZorvikMonitor::SignalUpdateUserconfigDiag, w.pUserconfig, &QUserconfigDiag::OnUpdateDiag);
    connect(this, &QZorvikMonitor::SignalUpdateMsgConfigDiag, w.pMsgConfig, &QFMsgConfig::OnUpdateDiag);
    connect(this, &QZorvikMonitor::SignalUpdateLoglistDiag, w.pLoglist, &QLoglistDiag::OnUpdateDiag);
    connect(this, &QZorvikMonitor::SignalRangeViewSendCommand, w.pRangeView, &QRangeView::OnSendCommand);
    connect(this, &QZorvikMonitor::SignalUpdateINSConfigCheckDiag, w.pINSConfigCheck,
            &QINSConfigCheckDiag::OnUpdateDiag);
    connect(this, &QZorvikMonitor::SignalUpdateMediumFreqDiag, w.pMediumFreq, &QMediumFreqDiag::OnUpdateDiag);
    // The configuration check is told when the tab set finds no valid port. Its cyclic TQ check is
    // switched on and off only through this window's two signals.
    connect(pTabs, &CPortTab::SignalNoValidPortExist, w.pConfigCheck, &QConfigCheck::OnNoValidPortExist);
    connect(this, &QZorvikMonitor::SignalCycleCheckTQOn, w.pConfigCheck, &QConfigCheck::OnCycleCheckTQOn);
    connect(this, &QZorvikMonitor::SignalCycleCheckTQOff, w.pConfigCheck, &QConfigCheck::OnCycleCheckTQOff);

    // View refresh by the tick.
    connect(this, &QZorvikMonitor::SignalUpdateSkyPlot, w.pSkyPlot, &QSkyplot::OnUpdateSkyPlot);
    connect(this, &QZorvikMonitor::SignalUpdateTrackPlot, w.pTrackPlot, &QTrackPlot::OnUpdateTrackPlotWindow);
    connect(this, &QZorvikMonitor::SignalUpdateHeightPlot, w.pHeightPlot, &QHeightPlot::OnUpdateHeightPlotWindow);
    connect(this, &QZorvikMonitor::SignalUpdateMap, w.pMapWindow, &QFMapWindow::OnUpdateMap);
    connect(this, &QZorvikMonitor::SignalMapWindowHidden, w.pMapWindow, &QFMapWindow::OnWindowVisible);
    connect(this, &QZorvikMonitor::SignalUpdateRefCurPos, w.pRecvConfig, &QZvRecvConfig::OnUpdateRefCurPos);
    connect(this, &QZorvikMonitor::SignalUpdateRecvStatus, w.pRecvStatus, &QZvRecvStatusDiag::OnUpdateRecvStatus);
    connect(this, &QZorvikMonitor::SignalUpdateRangeViewData, w.pRangeView, &QRangeView::OnUpdateData);
    connect(this, &QZorvikMonitor::SignalUpdateINSStatus, w.pINStatus, &QINStatus::OnUpdateINSStatus);
    connect(this, &QZorvikMonitor::SignalUpdateCN0BarChart, w.pCN0, &QCN0BarChart::OnUpdateCN0BarChart);
    // Debug text reaches OnInsertContentToDebugWindow from two places: from this window here, and
    // from the tab set's SignaSendDebugInfo under firmware and scripts.
    connect(this, &QZorvikMonitor::SignalSendDebugInfo, w.pDebugWindow,
            &FDebugWindowDialog::OnInsertContentToDebugWindow);
    // The timer's timeout goes only to this window's OnUpdateDiag. None of the views above is
    // connected to the timer, so they refresh only when this window emits their update signals.
    connect(w.pTimer, &QTimer::timeout, this, &QZorvikMonitor::OnUpdateDiag);

    // Current tab changes, in this order.
    connect(pTabs, &QTabWidget::currentChanged, pTabs, &CPortTab::OnPortTabChange);
    connect(pTabs, &QTabWidget::currentChanged, w.pINStatus, &QINStatus::OnPortTabChange);
    connect(pTabs, &QTabWidget::currentChanged, w.pRecvStatus, &QZvRecvStatusDiag::OnPortTabChange);
    connect(pTabs, &QTabWidget::currentChanged, w.pCN0, &QCN0BarChart::OnPortTabChange);
    connect(pTabs, &QTabWidget::currentChanged, w.pSkyPlot, &QSkyplot::OnPortTabChange);
    // The message filter is cleared on every switch. Its data comes only through
    // SignalPortTabGetFilterData, wired under data view control.
    connect(pTabs, &QTabWidget::currentChanged, w.pMsgFilter, &QMsgFiterDiag::OnClear);
    // The same slot also runs on the command input's SignalSendCMD2AllWinChanged, wired under the
    // command window.
    connect(pTabs, &QTabWidget::currentChanged, this, &QZorvikMonitor::OnSetActivePortNameOnCMDWindow);

    // Status bar.
    connect(pManager, &QZvPortManager::SignalUpdateStatusBar, w.pStatusBar, &QZvStatusBar::OnUpdateStatusBar);
    connect(pTabs, &CPortTab::SignalUpdateStatusBar, w.pStatusBar, &QZvStatusBar::OnUpdateStatusBar);
    connect(w.pStatusBar, &QZvStatusBar::SignalSetActionWebServerVisible, this,
            &QZorvikMonitor::OnSetActionWebServerVisible);

    // Logging to files.
    connect(w.pAutoLog, &QAutoLogList::SignalLogNewFile, pTabs, &CPortTab::OnLogNewFile);
    connect(w.pAutoLog, &QAutoLogList::SignalStoplogFile, pTabs, &CPortTab::OnUnlogFilePort);
    connect(w.pAutoLog, &QAutoLogList::SignalCloseFile, pTabs, &CPortTab::OnCloseFilePort);
    connect(w.pAutoLog, &QAutoLogList::SignalSetFileName, pTabs, &CPortTab::OnSetTabLogFilename);
    connect(w.pAutoLog, &QAutoLogList::SignalOpenFile, pTabs, &CPortTab::OnOpenFilePort);
    connect(w.pAutoLog, &QAutoLogList::SignalLogConfig, pTabs, &CPortTab::OnSignalLogConfig);
    connect(w.pRegression, &QRegressionDiag::SignalRegressionSetFileName, pTabs, &CPortTab::OnLogNewFile);
    connect(w.pRegression, &QRegressionDiag::SignalRegressionCloseFile, pTabs, &CPortTab::OnCloseFilePort);
    connect(w.pRegression, &QRegressionDiag::signalRegressionLogConfig, pTabs, &CPortTab::OnSignalLogConfig);
    connect(w.pHardware, &QHardwareDiag::SignalHardwareSetFileName, pTabs, &CPortTab::OnLogNewFile);
    connect(w.pHardware, &QHardwareDiag::SignalHardwareCloseFile, pTabs, &CPortTab::OnCloseFilePort);
    connect(w.pHardware, &QHardwareDiag::SignalHardWareLogConfig, pTabs, &CPortTab::OnSignalLogConfig);
    connect(w.pNvmLog, &QNvmLogDiag::SignalNvmSetFileName, pTabs, &CPortTab::OnSetLogFilename1Port);
    connect(w.pMediumFreq, &QMediumFreqDiag::SignalMediumFreqSetFileName, pTabs, &CPortTab::OnSetLogFilename1Port);
    connect(w.pMediumFreq, &QMediumFreqDiag::SignalMediumFreqCloseFile, pTabs, &CPortTab::OnCloseFilePort);
    // A port closing is reported to both the automatic log list and the hardware test, and the log
    // list runs first.
    connect(pTabs, &CPortTab::SignaPortCloseEvent, w.pAutoLog, &QAutoLogList::OnPortCloseEvent);
    connect(pTabs, &CPortTab::SignaPortCloseEvent, w.pHardware, &QHardwareDiag::OnPortCloseEvent);
    connect(pTabs, &CPortTab::SignaUpdateAutoLogList, w.pAutoLog, &QAutoLogList::OnRefreshAutoLogList);

    // Baud rates.
    connect(this, &QZorvikMonitor::SignalSetBaudrateCurTab, pTabs, &CPortTab::OnSetBaudrateCurTab);
    connect(w.pNvmLog, &QNvmLogDiag::SignalNavSetBaud, pTabs, &CPortTab::OnSetBaudrateTab);
    connect(w.pCmdInput, &QCMDInput::SignalFresetChangedBaudRate, pTabs, &CPortTab::OnSetBaudrateTab);
    connect(w.pRegression, &QRegressionDiag::SignalRegressionChangeBaudRate, pTabs, &CPortTab::OnSetBaudrateTab);
    connect(w.pHardware, &QHardwareDiag::SignalHardwareChangeBuadRate, pTabs, &CPortTab::OnSetBaudrateTab);
    connect(w.pMediumFreq, &QMediumFreqDiag::SignalMediumFreqSetBaud, pTabs, &CPortTab::OnSetBaudrateTab);

    // Data view control.
    connect(this, &QZorvikMonitor::SignalTriggerCurTxViewStopShow, pTabs, &CPortTab::OnTriggerCurTxViewStopShow);
    connect(this, &QZorvikMonitor::SignalShowCurTxViewOptions, pTabs, &CPortTab::OnShowCurTxViewOptions);
    connect(pTabs, &CPortTab::SignalPortTabGetFilterData, w.pMsgFilter, &QMsgFiterDiag::OnUpdateDataDiag);

    // Firmware upgrade, scripts and debug output.
    connect(pTabs, &CPortTab::SignalUpgradeFWTab, pManager, &QZvPortManager::OnSetUpgradeFW1Port);
    connect(pTabs, &CPortTab::SignalCancelUpgradeFW, pManager, &QZvPortManager::OnCancelUpgradeFW1Port);
    connect(pManager, &QZvPortManager::SignalUpgradeFWComplete, pTabs, &CPortTab::OnUpgradeFWComplete);
    connect(pManager, &QZvPortManager::SignalUpdateFail, pTabs, &CPortTab::OnUpdateFail);
    connect(pManager, &QZvPortManager::SignalUSBUpdateFail, pTabs, &CPortTab::OnUsbUpdateFail);
    // The hardware test upgrades its boards through the manager and hears how each upgrade ended.
    connect(w.pHardware, &QHardwareDiag::SignalHardwareUpgradeFW, pManager, &QZvPortManager::OnSetUpgradeFW1Port);
    connect(w.pHardware, &QHardwareDiag::SignalHardwareCancelUpgradeFW, pManager,
            &QZvPortManager::OnCancelUpgradeFW1Port);
    connect(pManager, &QZvPortManager::SignalUpgradeFWComplete, w.pHardware, &QHardwareDiag::OnUpgradeFWComplete);
    connect(pManager, &QZvPortManager::SignalUpdateFail, w.pHardware, &QHardwareDiag::OnUpgradeFWFail);
    connect(pManager, &QZvPortManager::SignalUSBUpdateFail, w.pHardware, &QHardwareDiag::OnUsbUpgradeFail);
    // Scripts run on the tab set, and the tab set reports script and rescue-modem status back to
    // this window.
    connect(w.pButtonBar, &QButtonBar::SignalRunScript, pTabs, &CPortTab::OnRunCurTabScript);
    connect(pTabs, &CPortTab::SignalScriptStatus, this, &QZorvikMonitor::OnSetPortScriptStatus);
    connect(pTabs, &CPortTab::SignalRescueModemStatus, this, &QZorvikMonitor::OnSetPortRescueModemStatus);
    connect(pTabs, &CPortTab::SignaSendDebugInfo, w.pDebugWindow, &FDebugWindowDialog::OnInsertContentToDebugWindow);

    // Command window.
    connect(w.pCmdInput, &QCMDInput::SignalSendAll, this, &QZorvikMonitor::OnSendCMDAllPort);
    connect(w.pCmdInput, &QCMDInput::SignalSendCMD2AllWinChanged, this,
            &QZorvikMonitor::OnSetActivePortNameOnCMDWindow);

    // Docking layer.
    FlexManager* pFlex = FlexManager::instance();
    // The docking layer is a single instance that reports dock and flex widget creation and
    // destruction to this window. When it finishes adding a dock widget, it runs the same
    // OnLanguageUpdate that SignalLanguageChanged triggers below.
    connect(pFlex, &FlexManager::SignalShowDefaultGraphWindows, this, &QZorvikMonitor::OnShowDefaultGraphWindows);
    connect(pFlex, &FlexManager::dockWidgetCreated, this, &QZorvikMonitor::OnDockWidgetCreated);
    connect(pFlex, &FlexManager::SignalAddFlexDockWidgetFinished, this, &QZorvikMonitor::OnLanguageUpdate);
    connect(pFlex, &FlexManager::flexWidgetCreated, this, &QZorvikMonitor::OnFlexWidgetCreated);
    connect(pFlex, &FlexManager::flexWidgetDestroying, this, &QZorvikMonitor::OnFlexWidgetDestroying);
    connect(pFlex, &FlexManager::dockWidgetDestroying, this, &QZorvikMonitor::OnDockWidgetDestroying);
    // keys() returns a copy of the map's keys as they are now, so actions added to the map later
    // are not connected. All these actions share OnShowDialog. triggered carries only the checked
    // flag, so the slot's arguments do not say which action fired.
    for (QAction* pAction : FlexManager::instance()->GetActDialogPropertyMap().keys())
        connect(pAction, &QAction::triggered, this, &QZorvikMonitor::OnShowDialog);

    // Language, in the order the windows re-apply their texts.
    connect(m_pLangGroup, &QActionGroup::triggered, this, &QZorvikMonitor::OnLangChanged);
    const auto language = &QZorvikMonitor::SignalLanguageChanged;
    connect(this, language, w.pRecvStatus, &QZvRecvStatusDiag::OnLanguageUpdate);
    connect(this, language, w.pINSConfig, &QZvINSConfig::OnLanguageUpdate);
    connect(this, language, this, &QZorvikMonitor::OnLanguageUpdate);
    connect(this, language, w.pRecvConfig, &QZvRecvConfig::OnLanguageUpdate);
    connect(this, language, w.pQuickConnect, &QuickConnectDiag::OnLanguageUpdate);
    connect(this, language, w.pMapWindow, &QFMapWindow::OnLanguageUpdate);
    connect(this, language, w.pReplay, &QReplayCfgDiag::OnLanguageUpdate);
    connect(this, language, w.pPortList, &QPortListConnectDiag::OnLanguageUpdate);
    connect(this, language, w.pAbout, &CZvAboutDiag::OnLanguageUpdate);
    connect(this, language, w.pMsgConfig, &QFMsgConfig::OnLanguageUpdate);
    connect(this, language, w.pButtonBar->ButtonEdit(), &QButtonEdit::OnLanguageUpdate);
    connect(this, language, w.pFreset, &QFresetConfig::OnLanguageUpdate);
    connect(this, language, w.pAutoLog, &QAutoLogList::OnLanguageUpdate);
    connect(this, language, w.pINStatus, &QINStatus::OnLanguageUpdate);
    connect(this, language, w.pSkyPlot, &QSkyplot::OnLanguageUpdate);
    connect(this, language, w.pCN0, &QCN0BarChart::OnLanguageUpdate);
    connect(this, language, w.pTrackPlot, &QTrackPlot::OnLanguageUpdate);
    connect(this, language, w.pMsgFilter, &QMsgFiterDiag::OnLanguageUpdate);
    connect(this, language, w.pKMZGen, &QKMZGenDiag::OnLanguageUpdate);
    connect(this, language, w.pHexToBin, &QHextoBinDiag::OnLanguageUpdate);
    connect(this, language, w.pRangeView, &QRangeView::OnLanguageUpdate);
    connect(this, language, w.pNvmLog, &QNvmLogDiag::OnLanguageUpdate);
    connect(this, language, w.pUserconfig, &QUserconfigDiag::OnLanguageUpdate);
    connect(this, language, w.pLoglist, &QLoglistDiag::OnLanguageUpdate);
    connect(this, language, w.pINSConfigCheck, &QINSConfigCheckDiag::OnLanguageUpdate);
    connect(this, language, w.pHardware, &QHardwareDiag::OnLanguageUpdate);
    connect(this, language, w.pProductMode, &QProductModeDiag::OnLanguageUpdate);
    connect(this, language, w.pMediumFreq, &QMediumFreqDiag::OnLanguageUpdate);
    connect(this, language, w.pLonLat, &QLonAndLatConvertDiag::OnLanguageUpdate);
    connect(this, language, w.pRegression, &QRegressionDiag::OnLanguageUpdate);
    connect(this, language, w.pHeightPlot, &QHeightPlot::OnLanguageUpdate);
    // The lock-out and configuration check windows and the button bar's own
    // title follow the language as well.
    connect(this, language, w.pLockOut, &QLockOutDiag::OnLanguageUpdate);
    connect(this, language, w.pConfigCheck, &QConfigCheck::OnLanguageUpdate);
    connect(this, language, w.pButtonBar, &QButtonBar::OnLanguageUpdate);
    // The highlight dialog follows the separate SignalCurLang instead, whose arguments must fit a
    // QString. QOverload<QString>::of picks that overload of OnLanguageUpdate, because a plain
    // pointer to an overloaded member would be ambiguous.
    connect(this, &QZorvikMonitor::SignalCurLang, w.pHighLight,
            QOverload<QString>::of(&QFHighLightDiag::OnLanguageUpdate));

    // The menu actions are wired last, after every object-to-object connection is in place.
    WireMenuActions();
}

// Ties each menu action, the connect button and the reconnect-all and disconnect-all actions held
// by this window to dialog show slots, tab set commands or this window's own handlers. It
// dereferences m_pUi right away, so the generated interface must exist first.
void QZorvikMonitor::WireMenuActions()
{
    const MONITOR_WINDOWS_T& w = m_W;
    // The Ui struct holds pointers, so binding it as const still allows connecting to the actions
    // it points to.
    const Ui::QZorvikMonitor& ui = *m_pUi;
    CPortTab* pTabs = w.pPortTab;

    // Port.
    connect(ui.m_ActionConnect, &QAction::triggered, w.pPortList, &QPortListConnectDiag::ShowDiag);
    connect(ui.m_ActionQuickConnect, &QAction::triggered, w.pQuickConnect, &QuickConnectDiag::ShowDiag);
    connect(ui.m_ActionDisconnect, &QAction::triggered, pTabs, &CPortTab::OnDisconnectPort);
    connect(ui.m_ActionReconnect, &QAction::triggered, pTabs, &CPortTab::OnReconnectPort);
    connect(ui.m_ActionLogDiag, &QAction::triggered, pTabs, &CPortTab::OnSetLogFilename);

    // View (the docks are connected with the docking layer).
    connect(ui.actionWebServer, &QAction::triggered, this, &QZorvikMonitor::OnVisitWebServer);
    connect(ui.actionRangeParser, &QAction::triggered, w.pRangeView, &QRangeView::OnShowDialog);
    connect(ui.actionTrackPlot, &QAction::triggered, w.pTrackPlot, &QTrackPlot::OnShowTrackWindow);
    // triggered(bool) may go into a slot with no parameters, such as show, and Qt drops the
    // checked flag.
    connect(ui.actionPositionHeightPlot, &QAction::triggered, w.pHeightPlot, &QHeightPlot::show);
    connect(ui.actionMapWindow, &QAction::triggered, w.pMapWindow, &QFMapWindow::OnShow);

    // Configure.
    connect(ui.actionMessageView, &QAction::triggered, w.pMsgConfig, &QFMsgConfig::OnShowDialog);
    connect(ui.actionMessageView, &QAction::triggered, pTabs, &CPortTab::OnRequestLoglistMsg);
    connect(ui.m_actionINSConfig, &QAction::triggered, w.pINSConfig, &QZvINSConfig::OnShowDialog);
    connect(ui.m_actionINSConfig, &QAction::triggered, pTabs, &CPortTab::OnRequestUserConfigMsg);
    connect(ui.actionConfigDiag, &QAction::triggered, w.pRecvConfig, &QZvRecvConfig::OnShowDialog);
    connect(ui.actionConfigDiag, &QAction::triggered, pTabs, &CPortTab::OnRequestUserConfigMsg);
    connect(ui.actionFreset, &QAction::triggered, w.pFreset, &QFresetConfig::show);
    connect(ui.actionUserconfig, &QAction::triggered, w.pUserconfig, &QUserconfigDiag::OnShowDialog);
    connect(ui.actionLoglistCheck, &QAction::triggered, w.pLoglist, &QLoglistDiag::OnShowDialog);
    connect(ui.actionINSConfigCheck, &QAction::triggered, w.pINSConfigCheck, &QINSConfigCheckDiag::OnShowDialog);
    connect(ui.actionStableMode, &QAction::triggered, this, &QZorvikMonitor::OnSetStableMode);

    // Tools.
    connect(ui.actionMsgFilter, &QAction::triggered, w.pMsgFilter, &QMsgFiterDiag::show);
    connect(ui.actionUpgradeFW, &QAction::triggered, pTabs, &CPortTab::OnSetUpgradeFWTab);
    connect(ui.ActionAutoLog, &QAction::triggered, w.pAutoLog, &QAutoLogList::OnShowDiag);
    connect(ui.actionKMZGen, &QAction::triggered, w.pKMZGen, &QKMZGenDiag::ShowDiag);
    connect(ui.actionHex2Binary, &QAction::triggered, w.pHexToBin, &QHextoBinDiag::show);
    connect(ui.actionSendXModem, &QAction::triggered, pTabs, &CPortTab::OnSetXModemFWTab);
    connect(ui.actionNVMLog, &QAction::triggered, w.pNvmLog, &QNvmLogDiag::OnShowDialog);
    connect(ui.actionMediumFreq, &QAction::triggered, w.pMediumFreq, &QMediumFreqDiag::OnMediumFreqDiagShow);
    connect(ui.actionRescueModem, &QAction::triggered, pTabs, &CPortTab::OnRescueModemOn);
    connect(ui.actionMoxelin, &QAction::triggered, this, &QZorvikMonitor::OnMoxelin);
    connect(ui.actionLonAndLatConversion, &QAction::triggered, w.pLonLat, &QLonAndLatConvertDiag::OnShowDialog);

    // Replay.
    connect(ui.m_ActReplayFile, &QAction::triggered, w.pReplay, &QReplayCfgDiag::ShowDiag);
    // QActionGroup::triggered passes the QAction that fired, so OnFileReplayCtrl learns which
    // replay action was chosen.
    connect(m_pReplayGroup, &QActionGroup::triggered, this, &QZorvikMonitor::OnFileReplayCtrl);

    // EVT.
    connect(ui.actionConfigCheck, &QAction::triggered, w.pConfigCheck, &QConfigCheck::OnShowConfigCheckWindow);
    connect(ui.actionScriptStart, &QAction::triggered, pTabs, &CPortTab::OnStartScriptInCurPort);
    connect(ui.actionScriptStop, &QAction::triggered, pTabs, &CPortTab::OnStopScriptInCurPort);
    connect(ui.actionSetScript, &QAction::triggered, pTabs, &CPortTab::OnSelectScriptFileInCurPort);
    connect(ui.actionRegression, &QAction::triggered, w.pRegression, &QRegressionDiag::OnShowDialog);
    connect(ui.actionTqReportOn, &QAction::triggered, this, &QZorvikMonitor::OnTqReportOn);
    connect(ui.actionTqReportOff, &QAction::triggered, this, &QZorvikMonitor::OnTqReportOff);
    connect(ui.actionHardwareTest, &QAction::triggered, w.pHardware, &QHardwareDiag::OnShowDialog);
    connect(ui.actionProductMode, &QAction::triggered, w.pProductMode, &QProductModeDiag::OnProductModeDiagShow);

    // Window, Layout, Help and the tool bar.
    connect(ui.m_WindowMenu, &QMenu::aboutToShow, this, &QZorvikMonitor::OnWindowListInfo);
    connect(ui.m_WindowMenu, &QMenu::aboutToHide, this, &QZorvikMonitor::OnWindowListInfo);
    // Two pairs of actions each share one slot: Simplify and Advance go to OnChangeLayout, and
    // Profressional and Classical go to OnProfressional. triggered passes no action pointer, so
    // nothing in the arguments tells those slots which action fired.
    connect(ui.actionSimplify, &QAction::triggered, this, &QZorvikMonitor::OnChangeLayout);
    connect(ui.actionAdvance, &QAction::triggered, this, &QZorvikMonitor::OnChangeLayout);
    connect(ui.actionProfressional, &QAction::triggered, this, &QZorvikMonitor::OnProfressional);
    connect(ui.actionClassical, &QAction::triggered, this, &QZorvikMonitor::OnProfressional);
    connect(ui.actionAbout, &QAction::triggered, w.pAbout, &CZvAboutDiag::show);
    connect(ui.actionHighLight, &QAction::triggered, w.pHighLight, &QFHighLightDiag::OnShowDialog);
    connect(ui.m_pActionRenameAll, &QAction::triggered, pTabs, &CPortTab::OnRenameAllTabDiag);
    // The connect button and the reconnect-all action run the same OnReconnectAllPort. The
    // button's clicked and the action's triggered both pass only a bool, which the slot may
    // ignore.
    connect(m_pConnectButton, &QPushButton::clicked, pTabs, &CPortTab::OnReconnectAllPort);
    connect(m_pActReconnectAll, &QAction::triggered, pTabs, &CPortTab::OnReconnectAllPort);
    connect(m_pActDisconnectAll, &QAction::triggered, pTabs, &CPortTab::OnDisconnectAllPort);
}
