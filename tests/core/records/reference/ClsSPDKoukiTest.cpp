/*
 * Loads land price CSV files into a grid and checks the layout, cell texts, price date and
 * refusals that result. The fixture binds a grid model to a sheet and the sheet to the list; a
 * test then calls InitSpread to lay out the columns and File2SpreadEx to turn the point lines of a
 * temporary file into rows. Results are read back from the shared grid and sheet, and from the
 * scripted prompter where a message box is expected.
 */
#include "core/records/reference/ClsSPDKouki.h"

#include "core/common/ClaSpread.h"
#include "core/platform/text/Cp932.h"
#include "core/records/reference/ClsBrenvikKouki.h"
#include "support/LandPriceFiles.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFileInfo>

using namespace pel;

namespace {

// Expected when a file of 基準 points is imported with 1; the text after it belongs to a file of 公示
// points imported with 2.
const QString kBenchmarkInPublished = QStringLiteral("基準地のデータです。ここで取り込みはできません。");
const QString kPublishedInBenchmark = QStringLiteral("公示地のデータです。ここで取り込みはできません。");

// A point line: the named fields as given (quotes included), every other field empty.
QString point(std::initializer_list<std::pair<const char*, QString>> given) {
    const ClsBrenvikKouki columns;
    // Starts with one empty entry per field, so the line has its full number of commas however few
    // fields are named.
    QStringList fields(columns.ItemCount());
    // ColIndex counts from 1 and the list from 0, hence the - 1. Nothing is quoted here: a text
    // containing a comma must bring its own quotes or it would spill into the next field.
    for (const auto& [column, text] : given)
        fields[columns.ColIndex(QString::fromLatin1(column)) - 1] = text;
    return fields.join(QLatin1Char(','));
}

QString point(const QString& kenCode, const QString& number1) {
    return point({{"F_KEN_CODE", kenCode}, {"F_NUMBER1", number1}});
}

// How often the process has the file open (Linux); -1 where that cannot be seen.
int openCount(const QString& path) {
    // Linux keeps one symbolic link here per open descriptor of the process, so a file opened
    // twice is counted twice.
    QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists())
        return -1;
    // The links name the resolved path, so the path asked for must be resolved too; otherwise a
    // temporary directory reached through a link would never match.
    const QString target = QFileInfo(path).canonicalFilePath();
    int n = 0;
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == target)
            ++n;
    }
    return n;
}

class ClsSPDKoukiTest : public pel::test::AppTest {
protected:
    // Binds from the inside out: the sheet needs its grid before the list gets the sheet.
    // InitSpread is left to each test.
    void SetUp() override {
        sheet.StartObject(grid);
        list.StartObject(sheet);
    }
    // The path is the same on each call, so a test that loops over cases works on one file at a
    // time.
    QString landPriceFile(const QString& header, const QStringList& lines) {
        return test::writeLandPriceFile(app.path(QStringLiteral("Temp/kouji.csv")), header, lines);
    }
    QStringList column(int col) const {
        QStringList texts;
        // Data rows count from 1; row 0 holds the captions and is left out.
        for (int r = 1; r <= grid.MaxRows(); ++r)
            texts << sheet.CellText(col, r).toString();
        return texts;
    }
    // The grid column of a field of the file.
    static int colOf(const char* field) { return ClsBrenvikKouki().ColIndex(QString::fromLatin1(field)) + 1; }

    // Declared in binding order: members are destroyed in reverse, so the list goes before the
    // sheet and the sheet before the grid it is bound to.
    GridModel grid;
    ClaSpread sheet;
    ClsSPDKouki list;
};

TEST_F(ClsSPDKoukiTest, InitSpreadLaysOutATickColumnAndOneColumnPerField) {
    // Five rows beforehand, so that a count of 0 afterwards shows InitSpread emptied the grid.
    grid.setMaxRows(5);
    ASSERT_TRUE(list.InitSpread());
    EXPECT_EQ(grid.MaxRows(), 0);
    // The tick column in 1 and the fields in 2 to 50.
    ASSERT_EQ(grid.MaxCols(), 50);
    EXPECT_EQ(sheet.RowHeight(0), 30);

    // Rows added later take the columns' cell types.
    grid.setMaxRows(1);
    EXPECT_EQ(sheet.CellValue(1, 0), QVariant(QStringLiteral("印")));
    EXPECT_EQ(grid.cellType(1, 1).kind, GridCellKind::Check);
    EXPECT_TRUE(grid.cellType(1, 1).centered);

    // The limits are compared as texts, so they must be spelled exactly as the cell type holds
    // them, decimals included.
    struct NumberCell {
        const char* field;
        int decimals;
        const char* minimum;
        const char* maximum;
    };
    // A field listed here must be a number cell and one not listed must be a text cell. The codes
    // and numbers start at 0, while the other limits are symmetrical about 0, with nine digits
    // before the point, or eleven for F_KAKAKU.
    const NumberCell numbers[] = {
        {"F_KEN_CODE", 0, "0", "99999"},
        {"F_SHI_CODE", 0, "0", "99999"},
        {"F_NUMBER2", 0, "0", "99999"},
        {"F_NUMBER3", 0, "0", "999999"},
        {"F_CHISEKI", 2, "-999999999.99", "999999999.99"},
        {"F_SHIDO", 2, "-999999999.99", "999999999.99"},
        {"F_MAGUCHI_RITSU", 1, "-999999999.9", "999999999.9"},
        {"F_OKUYUKI_RITSU", 1, "-999999999.9", "999999999.9"},
        {"F_FUKUIN", 1, "-999999999.9", "999999999.9"},
        {"F_F", 0, "-999999999", "999999999"},
        {"F_B", 0, "-999999999", "999999999"},
        {"F_EKI_KYORI", 0, "-999999999", "999999999"},
        {"F_KENPEI", 0, "-999999999", "999999999"},
        {"F_SHITEI_YOUSEKI", 0, "-999999999", "999999999"},
        {"F_KIJUN_YOUSEKI", 0, "-999999999", "999999999"},
        {"F_BAS_SEKKIN", 0, "-999999999", "999999999"},
        {"F_SHURAKU_SEKKIN", 0, "-999999999", "999999999"},
        {"F_HANSHUTSU_KYORI", 0, "-999999999", "999999999"},
        {"F_KAKAKU", 0, "-99999999999", "99999999999"},
    };
    const ClsBrenvikKouki fields;
    for (qint32 k = 1; k <= fields.ItemCount(); ++k) {
        const int col = k + 1;
        SCOPED_TRACE(fields.ColName(k).toStdString());
        const QString caption = fields.ColTitle(k);
        EXPECT_EQ(sheet.CellValue(col, 0), QVariant(caption));
        // Widths are measured in CP932 bytes, where a full-width character takes two: a caption of
        // three kanji needs a width of at least 6.
        EXPECT_GE(sheet.ColWidth(col), cp932::byteLength(caption)) << "at least as wide as its caption";

        const GridCellType& type = grid.cellType(col, 1);
        const auto number = std::find_if(std::begin(numbers), std::end(numbers), [&](const NumberCell& n) {
            return fields.ColName(k) == QLatin1String(n.field);
        });
        if (number != std::end(numbers)) {
            EXPECT_EQ(type.kind, GridCellKind::Float);
            EXPECT_EQ(type.decimals, number->decimals);
            EXPECT_EQ(type.minText, QLatin1String(number->minimum));
            EXPECT_EQ(type.maxText, QLatin1String(number->maximum));
            EXPECT_FALSE(type.money);
            EXPECT_FALSE(type.separator);
            EXPECT_EQ(sheet.CellAlign(col, 1), GridAlignRight);
        } else {
            // Checks the table above against the record itself: a numeric field forgotten there
            // would fail here instead of passing as text.
            EXPECT_EQ(fields.ColType(k), QStringLiteral("String"));
            EXPECT_EQ(type.kind, GridCellKind::Edit);
            EXPECT_EQ(type.maxLength, 250);
            EXPECT_NE(type.charSet, kGridCharSetDigits);
            EXPECT_EQ(type.charCase, GridCaseAsTyped);
            EXPECT_FALSE(type.multiLine);
            EXPECT_EQ(sheet.CellAlign(col, 1), GridAlignLeft);
        }
    }
}

TEST_F(ClsSPDKoukiTest, InitSpreadWithoutAGridFails) {
    ClsSPDKouki unbound;
    EXPECT_FALSE(unbound.InitSpread());
    // The file is a well-formed one of the matching kind, so the refusal can come only from the
    // missing grid.
    EXPECT_FALSE(unbound.File2SpreadEx(landPriceFile(QStringLiteral("a,b,H30,公示"), {point("13", "千代田")}), 1));
}

// One row per point with the typed values of its line; the tick column is left empty.
TEST_F(ClsSPDKoukiTest, APointFillsItsRowWithTheValuesOfItsFields) {
    ASSERT_TRUE(list.InitSpread());
    const QString path =
        landPriceFile(QStringLiteral("地価公示,東京都,H30,公示"),
                      {point({{"F_KEN_CODE", "13"},
                              {"F_SHI_CODE", "13101"},
                              {"F_NUMBER1", "千代田"},
                              {"F_NUMBER2", "5"},
                              {"F_SHOZAI1", "\"三番町,6番25\""},
                              {"F_CHISEKI", "671.5"},
                              {"F_FUKUIN", "8"},
                              {"F_JITEN", "2018/01/01"},
                              {"F_KAKAKU", "\"2,280,000\""}}),
                       point("13", "千代田")});
    ASSERT_TRUE(list.File2SpreadEx(path, 1));
    // H30 is 2018 and the kind 公示 adds January 1st, which gives 20180101. The date comes from the
    // header, not from F_JITEN.
    EXPECT_EQ(list.KakakuJiten(), QStringLiteral("20180101"));
    ASSERT_EQ(grid.MaxRows(), 2);
    struct Cell {
        const char* field;
        const char* text;
    };
    // Number cells show their fixed decimals (671.5 as 671.50, 8 as 8.0) and drop the thousands
    // commas of the quoted price. An empty number field reads 0, an empty text field stays empty.
    // The comma inside the quoted address does not split the field.
    const Cell cells[] = {
        {"F_KEN_CODE", "13"},
        {"F_SHI_CODE", "13101"},
        {"F_NUMBER1", "千代田"},
        {"F_NUMBER2", "5"},
        {"F_NUMBER3", "0"},
        {"F_SHOZAI1", "三番町,6番25"},
        {"F_CHISEKI", "671.50"},
        {"F_FUKUIN", "8.0"},
        {"F_JITEN", "2018/01/01"},
        {"F_KAKAKU", "2280000"},
        {"F_SHURAKU_NAME", ""},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(sheet.CellText(colOf(c.field), 1).toString(), QString::fromUtf8(c.text)) << c.field;
    EXPECT_EQ(column(1), (QStringList{"", ""}));
    // The tick cell has an empty text but the value 0, so both views are checked.
    EXPECT_EQ(sheet.CellValue(1, 2), QVariant(QStringLiteral("0"))) << "not ticked";
    EXPECT_EQ(grid.activeCol(), 1);
    EXPECT_EQ(grid.activeRow(), 1);
}

TEST_F(ClsSPDKoukiTest, TheKindOfTheFileMustMatchTheKindImported) {
    struct Case {
        const char* name;
        QString kind;
        qint32 importing;
        bool loaded;
        QString box;
        QString kakakuJiten;
    };
    // Only the two crossed kinds are refused. A third kind passes under either number, but its
    // date is the bare year, since month and day come from the kind: R2 is 2020, giving 20200101
    // for 公示, 20200701 for 基準 and 2020 for 地価.
    const Case cases[] = {
        {"published points as published", QStringLiteral("公示"), 1, true, {}, QStringLiteral("20200101")},
        {"benchmark points as benchmark", QStringLiteral("基準"), 2, true, {}, QStringLiteral("20200701")},
        {"benchmark points as published", QStringLiteral("基準"), 1, false, kBenchmarkInPublished,
         QStringLiteral("20200701")},
        {"published points as benchmark", QStringLiteral("公示"), 2, false, kPublishedInBenchmark,
         QStringLiteral("20200101")},
        {"another kind as published", QStringLiteral("地価"), 1, true, {}, QStringLiteral("2020")},
        {"another kind as benchmark", QStringLiteral("地価"), 2, true, {}, QStringLiteral("2020")},
    };
    ASSERT_TRUE(list.InitSpread());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter records across cases; without clearing, a box from an earlier case would be
        // counted in this one.
        app.prompter().clear();
        grid.setMaxRows(3);  // left from an earlier file
        const QString path =
            landPriceFile(QStringLiteral("a,b,R2,") + c.kind, {point("13", "千代田"), point("13", "中央")});
        // The answer is queued before the import because the box comes up inside the call.
        if (!c.box.isEmpty())
            app.prompter().answer(vbOK);

        EXPECT_EQ(list.File2SpreadEx(path, c.importing), c.loaded);
        // The date is set even when the import is refused.
        EXPECT_EQ(list.KakakuJiten(), c.kakakuJiten);
        // A refused import leaves 0 rows, not the 3 from before: the grid is emptied either way.
        EXPECT_EQ(grid.MaxRows(), c.loaded ? 2 : 0);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(app.prompter().boxes().isEmpty());
        } else {
            ASSERT_EQ(app.prompter().boxes().size(), 1);
            const test::ScriptedPrompter::Box& box = app.prompter().boxes().first();
            EXPECT_EQ(box.text, c.box);
            EXPECT_EQ(box.title, AppContext::appTitle());
            EXPECT_EQ(box.icon, MsgIcon::Exclamation);
            EXPECT_EQ(box.buttons, MsgButtons::Ok);
        }
        // Skipped where descriptors cannot be counted. The refused cases matter most here, as they
        // return before any point is loaded.
        if (openCount(path) >= 0) {
            EXPECT_EQ(openCount(path), 0) << "the file is closed";
        }
    }
}

TEST_F(ClsSPDKoukiTest, ThePointsEndAtTheFirstLineWithoutAPrefectureCode) {
    struct Case {
        const char* name;
        QStringList lines;
        QStringList numbers;
    };
    // Where a line ends the points, 港 follows it and must not appear: reading stops there and does
    // not merely skip the line. A file with no point at all still counts as loaded, with no rows.
    const Case cases[] = {
        {"to the end of the file", {point("13", "千代田"), point("13", "中央")}, {"千代田", "中央"}},
        {"a terminating 0 line", {point("13", "千代田"), point("0", ""), point("13", "港")}, {"千代田"}},
        {"a blank line", {point("13", "千代田"), QString(), point("13", "港")}, {"千代田"}},
        {"a total line", {point("13", "千代田"), QStringLiteral("合計,2件"), point("13", "港")}, {"千代田"}},
        {"no point at all", {point("0", "")}, {}},
    };
    ASSERT_TRUE(list.InitSpread());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(list.File2SpreadEx(landPriceFile(QStringLiteral("a,b,H30,公示"), c.lines), 1));
        // InitSpread ran once before the loop, so this also shows that each load replaces the rows
        // of the one before.
        EXPECT_EQ(column(colOf("F_NUMBER1")), c.numbers);
    }
}

TEST_F(ClsSPDKoukiTest, AHeaderWithoutAYearLoadsNoPoint) {
    ASSERT_TRUE(list.InitSpread());
    grid.setMaxRows(2);
    // The header has only two fields. It names 基準 while 1 is imported, which with a year would
    // bring up the box; here the call answers true, clears the two old rows and leaves the date
    // empty.
    EXPECT_TRUE(list.File2SpreadEx(landPriceFile(QStringLiteral("a,基準"), {point("13", "千代田")}), 1));
    EXPECT_EQ(grid.MaxRows(), 0);
    EXPECT_EQ(list.KakakuJiten(), QString());
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "no kind check without a year";
}

TEST_F(ClsSPDKoukiTest, AFileThatCannotBeOpenedLeavesTheGridAndTheDate) {
    ASSERT_TRUE(list.InitSpread());
    // Loads a file first so that there is a row and a date to lose. Unlike a file of the wrong
    // kind, one that cannot be opened changes neither.
    ASSERT_TRUE(list.File2SpreadEx(landPriceFile(QStringLiteral("a,b,H30,公示"), {point("13", "千代田")}), 1));
    EXPECT_FALSE(list.File2SpreadEx(app.path(QStringLiteral("missing.csv")), 1));
    EXPECT_EQ(column(colOf("F_NUMBER1")), QStringList{"千代田"});
    EXPECT_EQ(list.KakakuJiten(), QStringLiteral("20180101"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

}  // namespace
