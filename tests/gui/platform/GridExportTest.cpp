#include "gui/platform/GridExport.h"

#include "core/common/AppContext.h"

#include "core/platform/workbook/Xlsx.h"
#include "gui/platform/ExternalOpener.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// The reconciliation grid as the screen fills it: a title row, texts and number cells with
// separators, the standard land first.
void fillGrid(GridModel& grid) {
    grid.setMaxCols(6);
    grid.setMaxRows(3);
    const QStringList titles = {"番号", "買収地の所在", "買収地積 (㎡)", "買収地価格 (円/㎡)", "調整前の買収価格 (円)",
                                "調整後の買収価格 (円)"};
    for (int c = 1; c <= 6; ++c)
        grid.setCellText(c, 0, titles.at(c - 1));
    GridCellType area;
    area.kind = GridCellKind::Float;
    area.decimals = 2;
    area.separator = true;
    grid.setCellType(3, -1, area);
    GridCellType yen = area;
    yen.decimals = 0;
    for (int c = 4; c <= 6; ++c)
        grid.setCellType(c, -1, yen);
    grid.setCellText(2, 1, QStringLiteral("ミルダ県中央市本町１丁目"));
    grid.setCellNumber(4, 1, 123000);
    grid.setCellText(1, 2, QStringLiteral("001"));
    grid.setCellText(2, 2, QStringLiteral("本町１－２"));
    grid.setCellNumber(3, 2, 1234.5);
    grid.setCellNumber(4, 2, 120000);
    grid.setCellNumber(5, 2, 148140000);
    grid.setCellText(1, 3, QStringLiteral("002"));
}

}  // namespace

TEST(GridExport, TheShownTextsGoToANewWorkbookInTheExportFolderWhichIsOpenedAndOutlivesTheRun) {
    pel::test::TestApp app;
    QList<QUrl> opened;
    ExternalOpenerScope opener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    GridModel grid;
    fillGrid(grid);

    // A run of its own, which ends while the workbooks are still open in the other program.
    QString first, second, runTemp;
    {
        AppContext run(app.path(QStringLiteral("run")));
        run.install();
        first = ExportGridToWorkbook(grid, 6, 3, {1, 2, 3, 4, 5});
        second = ExportGridToWorkbook(grid, 6, 1, {1});
        runTemp = run.tempFolder();
        EXPECT_EQ(QFileInfo(first).absolutePath() + QLatin1Char('/'), run.dataFolder() + QStringLiteral("Export/"));
    }
    EXPECT_FALSE(QFileInfo::exists(runTemp)) << "the run's temporary folder goes with the run";
    EXPECT_TRUE(QFileInfo::exists(first)) << "the workbook open in the other program stays";
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_NE(first, second);  // a second export never writes over the first
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());

    QString message;
    const std::optional<Workbook> book = xlsx::load(first, message);
    ASSERT_TRUE(book) << message.toStdString();
    const Sheet& sheet = book->sheet(0);
    const QStringList expected[] = {
        {"番号", "買収地の所在", "買収地積 (㎡)", "買収地価格 (円/㎡)", "調整前の買収価格 (円)", "調整後の買収価格 (円)"},
        {"", "ミルダ県中央市本町１丁目", "", "123,000", "", ""},
        {"001", "本町１－２", "1,234.50", "120,000", "148,140,000", ""},
        {"002", "", "", "", "", ""},
    };
    for (int r = 1; r <= 4; ++r) {
        QStringList texts;
        for (int c = 1; c <= 6; ++c) {
            const Cell cell = sheet.cell(r, c);
            EXPECT_TRUE(!cell.value.isValid() || cell.isText()) << r << "," << c;
            texts << cell.value.toString();
        }
        EXPECT_EQ(texts, expected[r - 1]) << "row " << r;
    }
    EXPECT_FALSE(sheet.cell(5, 1).value.isValid());
    EXPECT_FALSE(sheet.cell(1, 7).value.isValid());
    // Columns 1 to 5 as wide as their longest text (CP932 bytes and a margin); 6 as it was.
    const QMap<int, double> widths{{1, 5}, {2, 25}, {3, 14}, {4, 19}, {5, 22}};
    EXPECT_EQ(sheet.columnWidths, widths);

    const std::optional<Workbook> titlesOnly = xlsx::load(second, message);
    ASSERT_TRUE(titlesOnly);
    EXPECT_EQ(titlesOnly->sheet(0).cell(2, 4).value.toString(), "123,000");
    EXPECT_FALSE(titlesOnly->sheet(0).cell(3, 1).value.isValid());
}

// Where no program opens the workbook, the user is told where it was saved, as a saved print
// job's workbook is; the file stays.
TEST(GridExport, WhereNothingOpensTheWorkbookTheUserIsToldItsPath) {
    pel::test::TestApp app;
    ExternalOpenerScope opener([](const QUrl&) { return false; });
    GridModel grid;
    fillGrid(grid);
    app.prompter().answer(vbOK);
    const QString path = ExportGridToWorkbook(grid, 6, 3, {1});
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxTexts().first().contains(path)) << app.prompter().boxTexts().first().toStdString();
    EXPECT_EQ(app.prompter().boxes().first().icon, MsgIcon::Information);
    EXPECT_TRUE(QFileInfo::exists(path));
}
