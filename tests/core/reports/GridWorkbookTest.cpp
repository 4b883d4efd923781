#include <gtest/gtest.h>

#include "core/reports/GridWorkbook.h"
#include "core/common/AppContext.h"
#include "core/platform/workbook/Xlsx.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace pel;

TEST(GridWorkbook, FittedWidthCountsCp932BytesOfTheLongestLine) {
    struct Case {
        QStringList texts;
        double expected;
    };
    const Case cases[] = {
        {{}, 0},
        {{"", ""}, 0},
        {{"番号"}, 5},
        {{"ｱｲｳｴｵ"}, 6},                              // half-width katakana: one byte each
        {{"1,234,567"}, 10},
        {{"買収地積\n(㎡)", "12.50"}, 9},             // the longer line counts, not the whole text
        {{"調整前の買収価格 (円)", "9,999,999,999"}, 22},
        {{"A", "東京都千代田区１－１"}, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(fittedColumnWidth(c.texts), c.expected);
    }
}

TEST(GridWorkbook, TextsStayTextsAndOnlyTheGivenColumnsAreFitted) {
    const QList<QStringList> rows = {
        {"番号", "買収地の所在", "買収地積\n(㎡)", "買収地価格 (円/㎡)"},
        {"", "千代田区１－１", "", "123,000"},
        {"001", "ﾃｽﾄ", "12.50", "1,234"},
    };
    const Workbook book = gridTextsWorkbook(rows, {1, 3, 4});
    const Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.name(), "Sheet1");
    EXPECT_TRUE(sheet.cell(3, 1).isText());
    EXPECT_EQ(sheet.cell(3, 1).value.toString(), "001");
    EXPECT_TRUE(sheet.cell(2, 4).isText());
    EXPECT_EQ(sheet.cell(2, 4).value.toString(), "123,000");
    EXPECT_FALSE(sheet.cell(2, 1).value.isValid());
    // A title of two lines wraps in its cell; the others do not.
    EXPECT_TRUE(book.style(sheet.cell(1, 3).style).wrap);
    EXPECT_FALSE(book.style(sheet.cell(1, 4).style).wrap);
    QMap<int, double> widths{{1, 5}, {3, 9}, {4, 19}};
    EXPECT_EQ(sheet.columnWidths, widths);

    // Through the file as the user's spreadsheet program gets it.
    QTemporaryDir dir;
    const QString path = freeBookPath(dir.path());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Book1") + xlsx::kExtension));
    QString message;
    ASSERT_TRUE(xlsx::save(book, path, message)) << message.toStdString();
    EXPECT_TRUE(freeBookPath(dir.path()).endsWith(QStringLiteral("/Book2") + xlsx::kExtension));
    const std::optional<Workbook> read = xlsx::load(path, message);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sheet(0).cell(3, 1).value.toString(), "001");
    EXPECT_EQ(read->sheet(0).cell(1, 3).value.toString(), "買収地積\n(㎡)");
    EXPECT_EQ(read->sheet(0).columnWidths.value(4), 19);
}

// At a start, the exported workbooks not written for longer than they are kept are removed from
// the export folder; newer ones, and every file the program did not name, stay.
TEST(GridWorkbook, AStartRemovesOnlyExportedWorkbooksPastTheirKeepingTime) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppContext context(dir.filePath(QStringLiteral("program")));
    context.install();
    const QString folder = exportFolder();
    EXPECT_EQ(folder, context.dataFolder() + QStringLiteral("Export/"));
    EXPECT_EQ(removeOldExports(QDateTime::currentDateTime()), 0) << "no folder yet";
    ASSERT_TRUE(QDir().mkpath(folder));

    const QDateTime now(QDate(2026, 12, 14), QTime(9, 0));
    const struct {
        const char* name;
        int daysOld;
        bool kept;
    } cases[] = {
        {"Book1.xlsx", kExportKeptDays + 1, false},  // past its time
        {"Book12.xlsx", 400, false},
        {"Book2.xlsx", kExportKeptDays - 1, true},   // still within it
        {"Book3.xlsx", 0, true},                     // written by this very run
        {"評価.xlsx", 400, true},                    // saved there by the user under a name of their own
        {"Book4.xlsx.bak", 400, true},
        {"Book.xlsx", 400, true},
        {"MyBook5.xlsx", 400, true},
    };
    for (const auto& c : cases) {
        QFile file(folder + QString::fromUtf8(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("xlsx");
        // Written out first: a write left to the closing would stamp the file anew.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(now.addDays(-c.daysOld).addSecs(-60), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(removeOldExports(now), 2);
    for (const auto& c : cases)
        EXPECT_EQ(QFile::exists(folder + QString::fromUtf8(c.name)), c.kept) << c.name;
}
