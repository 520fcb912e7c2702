// The connection windows in both languages: every text the user sees comes
// from the translations, and switching back restores the English texts. With
// ZV_UI_SHOTS set, each window is also saved as a picture per language.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "monitor/connect/port_list_connect_diag.h"
#include "monitor/connect/quick_connect_diag.h"
#include "monitor/connect/replay_cfg_diag.h"
#include "monitor/ports/serial_port_list.h"
#include "monitor/ports/usb/usb_link.h"
#include "monitor/ports/usb_receiver_id_file.h"
#include "monitor/shell/monitor_translations.h"
#include "support/monitor/held_line.h"
#include "support/usb/usb_mem_backend.h"

namespace
{
// Saves a picture of the window only when ZV_UI_SHOTS names a directory; with it unset, the window
// is never shown and nothing is written. For example, with ZV_UI_SHOTS=/tmp/s and the name
// "replay_zh", the picture goes to /tmp/s/replay_zh.png.
void Shot(QWidget& Window, const QString& sName)
{
    const QString sDir = qEnvironmentVariable("ZV_UI_SHOTS");
    if (sDir.isEmpty())
        return;
    Window.show();
    QCoreApplication::processEvents(); // lays the window out in its new texts
    Window.grab().save(sDir + "/" + sName + ".png");
}

class ConnectDialogsLanguage : public ::testing::Test
{
protected:
    // Installs English again after each test, even one that stopped at a failed ASSERT, so the
    // tests that follow read English texts.
    void TearDown() override { InstallMonitorTranslations(QStringLiteral("en")); }
};

TEST_F(ConnectDialogsLanguage, EveryWindowFollowsTheLanguage)
{
    QuickConnectDiag quick;
    QReplayCfgDiag replay;
    QPortListConnectDiag ports;
    // The check that more than zero translations were installed makes sure the language really
    // changed. Each dialog is then told through OnLanguageUpdate, so it re-reads its texts.
    const auto update = [&](const char* pLanguage)
    {
        ASSERT_GT(InstallMonitorTranslations(QString::fromLatin1(pLanguage)), 0);
        quick.OnLanguageUpdate();
        replay.OnLanguageUpdate();
        ports.OnLanguageUpdate();
    };
    // Reads a column caption of the port table by its column index; column 5 is expected to read
    // "Connected" in English.
    const auto header = [&ports](int c)
    { return ports.findChild<QTableWidget*>("m_pPortTableWidget")->horizontalHeaderItem(c)->text(); };

    // What the user typed survives a switch of language.
    quick.findChild<QLineEdit*>("Port")->setText(QStringLiteral("2102"));
    update("zh");
    EXPECT_EQ("2102", quick.findChild<QLineEdit*>("Port")->text());
    EXPECT_EQ(QString::fromUtf8("快速连接"), quick.windowTitle());
    // The spaces around the text are part of the translated button text and are compared too.
    EXPECT_EQ(QString::fromUtf8(" 自动检测 "), quick.findChild<QPushButton*>("m_BtnBaudAutoDetect")->text());
    EXPECT_EQ(QString::fromUtf8("偶校验"), quick.findChild<QComboBox*>("ParityListComboBox")->itemText(2));
    EXPECT_EQ(QString::fromUtf8("回放设置"), replay.windowTitle());
    EXPECT_EQ(QString::fromUtf8("端口连接"), ports.windowTitle());
    EXPECT_EQ(QString::fromUtf8("已连接"), header(5));
    // Each of the four pages is made current before its picture, so every page of the tab is saved
    // in this language.
    for (int page = 0; page < 4; ++page)
    {
        quick.findChild<QTabWidget*>("PortConnectTab")->setCurrentIndex(page);
        Shot(quick, QStringLiteral("quick_connect_%1_zh").arg(page));
    }
    Shot(replay, QStringLiteral("replay_zh"));
    Shot(ports, QStringLiteral("port_list_zh"));

    update("en");
    EXPECT_EQ("Quick Connect", quick.windowTitle());
    EXPECT_EQ("Even", quick.findChild<QComboBox*>("ParityListComboBox")->itemText(2));
    EXPECT_EQ("Relay Settings", replay.windowTitle());
    EXPECT_EQ("Connected", header(5));
    for (int page = 0; page < 4; ++page)
    {
        quick.findChild<QTabWidget*>("PortConnectTab")->setCurrentIndex(page);
        Shot(quick, QStringLiteral("quick_connect_%1_en").arg(page));
    }
    Shot(replay, QStringLiteral("replay_en"));
    Shot(ports, QStringLiteral("port_list_en"));
}

// The USB page's text under the lists in both languages: devices that are no
// known receiver with a skipped line of the IDs file, then a receiver that
// cannot be opened for want of permission.
TEST_F(ConnectDialogsLanguage, TheUsbPageSaysWhatItSeesInEitherLanguage)
{
    // Four devices: an Ethernet adapter, a receiver whose IDs the IDs file below lists, a device
    // with an empty name and serial, and a receiver that refuses access and starts unplugged.
    auto backend = std::make_shared<CUsbMemBackend>();
    backend->Add(std::make_shared<CUsbMemDevice>("USB Ethernet Adapter", "0001"))->SetIds(0xe7d2, 0x0150);
    backend->Add(std::make_shared<CUsbMemDevice>("ZR-480 GNSS", "ZR4800110"))->SetIds(0xe5a1, 0x0480);
    backend->Add(std::make_shared<CUsbMemDevice>("", ""))->SetIds(0xe912, 0x00b4);
    auto denied = backend->Add(std::make_shared<CUsbMemDevice>("ZR-482 GNSS", "ZR4820007"));
    denied->SetNoAccess(true);
    denied->SetPlugged(false);
    // A return of 0 means the in-memory backend now answers every USB query made by the dialog.
    ASSERT_EQ(0, UsbLinkSetBackend(backend));
    const QString sIds = UsbReceiverIdFilePath();
    // The IDs file's folder may not exist yet. Truncate drops whatever an earlier run left in the
    // file.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(sIds).absolutePath()));
    QFile file(sIds);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("e5a1 0480\n");
    file.close();

    QuickConnectDiag quick;
    quick.findChild<QTabWidget*>("PortConnectTab")->setCurrentIndex(QZvPortCtrlBase::PORT_TYPE_USB);
    const auto status = [&quick] { return quick.findChild<QPlainTextEdit*>("USBStatusText")->toPlainText(); };
    // Chinese comes first, then English. ShowDiag scans the devices again and rewrites the status
    // text, so each pass sees fresh text in its own language.
    for (const char* pLanguage : {"zh", "en"})
    {
        ASSERT_GT(InstallMonitorTranslations(QString::fromLatin1(pLanguage)), 0);
        quick.OnLanguageUpdate();
        quick.ShowDiag();
        if (QLatin1String(pLanguage) == QLatin1String("zh"))
        {
            EXPECT_TRUE(status().startsWith(QString::fromUtf8("未找到 USB 接收机。"))) << qPrintable(status());
            EXPECT_TRUE(status().contains(QString::fromUtf8("（无产品名称）")));
        }
        else
        {
            EXPECT_TRUE(status().startsWith("No USB receiver found.")) << qPrintable(status());
        }
        // The unknown device's line is the same in both languages: its IDs in lowercase hex, then
        // two spaces and its product name.
        EXPECT_TRUE(status().contains("e7d2:0150  USB Ethernet Adapter"));
        Shot(quick, QStringLiteral("quick_connect_usb_unknown_%1").arg(QLatin1String(pLanguage)));

        // The refusing receiver is plugged in only for this check and unplugged again, so the next
        // language pass starts with the same devices.
        denied->SetPlugged(true);
        quick.ShowDiag();
        EXPECT_TRUE(status().contains(pLanguage == std::string("zh") ? QString::fromUtf8("权限") : "permission"))
            << qPrintable(status());
        Shot(quick, QStringLiteral("quick_connect_usb_denied_%1").arg(QLatin1String(pLanguage)));
        denied->SetPlugged(false);

        // An IDs file that is no regular file: why it is not read.
        QFile::remove(sIds);
        // A folder now sits at the IDs file's path, so the dialog finds something there that it
        // cannot read as a file.
        ASSERT_TRUE(QDir().mkpath(sIds));
        quick.ShowDiag();
        EXPECT_TRUE(status().contains(pLanguage == std::string("zh") ? QString::fromUtf8("它不是普通文件。未从中添加")
                                                                     : "it is not a regular file. No receiver ID"))
            << qPrintable(status());
        Shot(quick, QStringLiteral("quick_connect_usb_id_file_%1").arg(QLatin1String(pLanguage)));
        // Removing the folder and writing the file again restores the first state for the next
        // language pass.
        QDir().rmdir(sIds);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("e5a1 0480\n");
        file.close();
    }
    // Removes the IDs file and installs an empty backend, so later tests see no USB devices.
    QFile::remove(sIds);
    UsbLinkSetBackend(std::make_shared<CUsbMemBackend>());
}

TEST_F(ConnectDialogsLanguage, TheSerialPagesSayWhyAPortCannotBeUsedInEitherLanguage)
{
    // Three pseudo-terminal lines: one held open by another program started as minicom, one whose
    // permission is refused, and one left free.
    CPtyLine held, refused, free;
    COtherProgram terminal;
    ASSERT_TRUE(terminal.Start(held.Path, "minicom"));
    // The holder settings are copied here and assigned back at the end, so RefusePermissionFor
    // does not reach later tests.
    const SERIAL_HOLDER_ENV_T saved = SerialHolderEnv();
    RefusePermissionFor(refused.Path);
    // Only these three lines are listed, in this order, so row 1 of the port table is the refused
    // line; its column 4 must read "No access".
    ListOnlyTheseSerialPorts({QString::fromStdString(held.Path), QString::fromStdString(refused.Path),
                              QString::fromStdString(free.Path)});
    QuickConnectDiag quick;
    QPortListConnectDiag list;
    const auto why = [&] { return quick.findChild<QPlainTextEdit*>("UartStatusText")->toPlainText(); };
    const auto listWhy = [&] { return list.findChild<QLabel*>("PortStateText")->text(); };
    // The in-use message names the holder by its process ID, so the expected text is built from
    // the running program's PID.
    const QString sHolder = QString::number(terminal.Pid());
    for (const char* pLanguage : {"zh", "en"})
    {
        ASSERT_GT(InstallMonitorTranslations(QString::fromLatin1(pLanguage)), 0);
        quick.OnLanguageUpdate();
        list.OnLanguageUpdate();
        quick.ShowDiag();
        list.ShowDiag();
        const bool bZh = QLatin1String(pLanguage) == QLatin1String("zh");
        // Both the quick-connect page and the port list must show this sentence. Only the
        // quick-connect text is also checked for the permission message.
        const QString sInUse = bZh ? QString::fromUtf8("串口正被占用：minicom（进程 %1）已打开它。").arg(sHolder)
                                   : QStringLiteral("It is in use: minicom (process %1) has it open.").arg(sHolder);
        const QString sDenied = bZh ? QString::fromUtf8("权限不足") : QStringLiteral("Permission denied");
        EXPECT_TRUE(why().contains(sInUse)) << qPrintable(why());
        EXPECT_TRUE(why().contains(sDenied)) << qPrintable(why());
        EXPECT_TRUE(listWhy().contains(sInUse)) << qPrintable(listWhy());
        EXPECT_EQ(bZh ? QString::fromUtf8("无权限") : QStringLiteral("No access"),
                  list.findChild<QTableWidget*>("m_pPortTableWidget")->item(1, 4)->text());
        Shot(quick, QStringLiteral("quick_connect_serial_in_use_%1").arg(QLatin1String(pLanguage)));
        Shot(list, QStringLiteral("port_list_in_use_%1").arg(QLatin1String(pLanguage)));
    }
    // Clears the lister set above, so later tests no longer see only these three lines.
    SetSerialPortLister({});
    SerialHolderEnv() = saved;
}
} // namespace
