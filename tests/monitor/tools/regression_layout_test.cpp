// The regression bench, its configuration and the baud-rate choice, rendered
// in each language with boards listed, progress shown and a summary, show
// their texts uncut (images kept under ZV_UI_SHOTS when that is set).
#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>

#include "monitor/shell/fit_texts.h"
#include "monitor/shell/monitor_translations.h"
#include "monitor/tools/regression_config.h"
#include "regression_bench.h"
#include "support/window_layout.h"

namespace
{
class RegressionLayoutTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { ASSERT_GT(InstallMonitorTranslations(Language()), 0); }
    void TearDown() override { InstallMonitorTranslations(QStringLiteral("en")); }
    QString Language() const { return QString::fromLatin1(GetParam()); }
};
} // namespace

TEST_P(RegressionLayoutTest, TheBenchAndItsDialogsShowTheirTextsUncut)
{
    RegressionBench b;
    QTemporaryDir root;
    QFile cmd(root.filePath("cmd.txt"));
    ASSERT_TRUE(cmd.open(QIODevice::WriteOnly));
    cmd.write("log versiona\n");
    cmd.close();
    FakeReceiver a(BoardRules("201801234B560042")), c(BoardRules("201801234B560043"));
    ASSERT_NE(b.OpenBoard(a), nullptr);
    ASSERT_NE(b.OpenBoard(c), nullptr);
    b.Bench.OnLanguageUpdate();
    REGRESSION_TIMING_T timing;
    timing.SecondMs = 1;
    b.Bench.SetTiming(timing);
    b.Open(root.path());
    // One board has run its commands and half an hour of reacquisition (no
    // cycle); the other shows what it will run.
    b.SetCell(0, QRegressionDiag::COL_RECAQ, QStringLiteral("0.5"));
    b.SetCell(0, QRegressionDiag::COL_COMMAND, root.filePath("cmd.txt"));
    b.Bench.RowCheckBox(0)->setChecked(true);
    b.Bench.OnOKBtnClicked();
    ASSERT_TRUE(WaitUntil([&] { return b.Bench.WorkerCount() == 0; }));
    const std::pair<int, QString> cells[] = {{QRegressionDiag::COL_RESET, "100"},
                                             {QRegressionDiag::COL_FRESET, "50"},
                                             {QRegressionDiag::COL_RECAQ, "24"},
                                             {QRegressionDiag::COL_SERIAL_UPDATE, "/data/images.txt;115200"},
                                             {QRegressionDiag::COL_HZ, "5"},
                                             {QRegressionDiag::COL_BASE, "roof"},
                                             {QRegressionDiag::COL_RELAY_PORT, "/dev/ttyUSB3"},
                                             {QRegressionDiag::COL_ADDRESS, "1"},
                                             {QRegressionDiag::COL_AISLE, "2"}};
    for (const auto& [col, s] : cells)
        b.SetCell(1, col, s);
    FitTableColumns(b.Bench.BoardTable());
    b.Bench.resize(1100, 560);
    b.Bench.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(RenderAndCheck(&b.Bench, "regression_bench_" + Language()), "");
    // In a window as wide as the columns' texts need, the relay channel's
    // too, every column is in sight: the room around the headers gives way.
    QTableWidget* pTable = b.Bench.BoardTable();
    // The width a column's cells ask of the view (its own measure, reached
    // through a name that makes it public).
    struct Hints : QTableView
    {
        using QTableView::sizeHintForColumn;
    };
    int (QTableView::*cellsWidth)(int) const = &Hints::sizeHintForColumn;
    int nLeast = 0;
    for (int c = 0; c < pTable->columnCount(); ++c)
        nLeast += std::max((pTable->*cellsWidth)(c), pTable->horizontalHeader()->sectionSizeHint(c));
    b.Bench.resize(b.Bench.width() + std::max(0, nLeast - pTable->viewport()->width()), b.Bench.height());
    b.Bench.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_LE(pTable->horizontalHeader()->length(), pTable->viewport()->width());
    EXPECT_FALSE(pTable->horizontalScrollBar()->isVisible());
    // Its rows filled anew while it is hidden, as when it opens again, it
    // comes back with every column in sight.
    b.Bench.hide();
    b.Bench.RefreshBoardTable();
    b.Bench.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_LE(pTable->horizontalHeader()->length(), pTable->viewport()->width());
    EXPECT_FALSE(pTable->horizontalScrollBar()->isVisible());
    b.Bench.resize(800, 480);
    EXPECT_EQ(RenderAndCheck(&b.Bench, "regression_bench_small_" + Language()), "");

    QRegressionConfig* pConfig = b.Bench.ConfigDiag();
    b.Bench.OnConfigBtnClicked();
    pConfig->OnShowDiag(b.Bench.BoardRow("201801234B560043"));
    pConfig->adjustSize();
    EXPECT_EQ(RenderAndCheck(pConfig, "regression_config_" + Language()), "");
    QSelectBaudRateDiag* pBaud = pConfig->BaudRateDiag();
    pBaud->adjustSize();
    EXPECT_EQ(RenderAndCheck(pBaud, "regression_baud_rates_" + Language()), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, RegressionLayoutTest, ::testing::Values("en", "zh"));
