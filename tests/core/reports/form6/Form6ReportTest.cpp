/*
 * Tests how the form 6 pagers turn a model of one standard land and its compared lands into
 * workbook pages. Most tests put templates into the program folder, build a fake model or an area
 * record, call a pager, then read the pages back from the output book or count pages and message
 * boxes. The fixture's job and pager are shared by the calls within a test, so pages and reported
 * files add up there, while tests that need a clean count build their own job. Where titles or
 * criteria are read, a case folder's database must be handed to the job first.
 */
#include <gtest/gtest.h>

#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/form6/Form6Report.h"
#include "core/reports/ProgramTemplates.h"
#include "core/shell/CasePrintOptions.h"
#include "support/CaseFolder.h"
#include "support/Form6Fixtures.h"
#include "support/TestApp.h"

using namespace pel;
using namespace pel::test;

namespace {

class Form6ReportTest : public AppTest {
protected:
    // The helper returns void because a gtest ASSERT needs that. A failed ASSERT leaves only this
    // helper, so the calling test still runs on after the failure is recorded.
    void writeProgramTemplates() {
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
    }
    // The pages of the job so far.
    QList<PageRecord> pages() { return recordPages(*job.excelJob().obOutBook); }

    // Must stay declared ahead of pager: members are built in declaration order, and pager is
    // built from job.
    ClsRpt_CoRpt job{form6PagesFactory()};
    // Pages over the same job, reached directly where a test hands them a fake model.
    Form6Report pager{job};
    Form6Report& report() { return pager; }
};

// Reads the three column cells named by a stem plus 1 to 3. Qt treats a null string as equal to an
// empty one, so an unfilled column matches "" in the expected lists.
QStringList symbolsOf(const PageRecord& page, const QString& stem) {
    QStringList symbols;
    for (int c = 1; c <= 3; ++c)
        symbols << page.values.value(stem + QString::number(c));
    return symbols;
}

}  // namespace

TEST_F(Form6ReportTest, EveryPagerPagesItsComparedLandsAndKnowsWhenToMakeNoSheet) {
    writeProgramTemplates();
    for (qint32 kind : {1, 2})
        writeHeaderTemplate(app.programFolder(), form6::kKobetsu, kind, false);
    // treeCnt counts the standard row too, so the compared lands number treeCnt - 1 and start at
    // row 2, which is why the first symbol is C2. With 5 rows there are four compared lands: C2 to
    // C4 fill the first page and C5 opens a second.
    struct Case {
        qint32 form, kind, treeCnt;
        QList<QStringList> symbols;  // per page, the symbols of columns 1 to 3
    };
    // Stands for a page that is made but shows no symbols, as opposed to an empty list, which
    // means no page at all.
    const QStringList none{"", "", ""};
    const Case cases[] = {
        // 6-1 residential: no sheet without a compared land
        {1, 1, 0, {}},
        {1, 1, 1, {}},
        {1, 1, 2, {{"C2", "", ""}}},
        {1, 1, 4, {{"C2", "C3", "C4"}}},
        {1, 1, 5, {{"C2", "C3", "C4"}, {"C5", "", ""}}},
        {1, 1, 7, {{"C2", "C3", "C4"}, {"C5", "C6", "C7"}}},
        {1, 1, 8, {{"C2", "C3", "C4"}, {"C5", "C6", "C7"}, {"C8", "", ""}}},
        // 6-1 of the other regions: the fixed texts alone for the standard row alone
        {1, 2, 0, {}},
        {1, 2, 1, {none}},
        {1, 2, 2, {{"C2", "", ""}}},
        {1, 2, 5, {{"C2", "C3", "C4"}, {"C5", "", ""}}},
        // 6-3: the standard land alone gives a sheet
        {3, 1, 0, {}},
        {3, 1, 1, {none}},
        {3, 1, 4, {none}},
        {3, 1, 5, {none, none}},
        {3, 1, 8, {none, none, none}},
        // 6-2: one sheet of the first three compared lands
        {2, 1, 0, {}},
        {2, 1, 1, {}},
        {2, 1, 2, {{"C2", "", ""}}},
        {2, 1, 4, {{"C2", "C3", "C4"}}},
        {2, 1, 8, {{"C2", "C3", "C4"}}},
    };
    for (const Case& c : cases) {
        // A new job for each case keeps its pages apart from those of the cases before, so the
        // book's page count is this case's alone.
        ClsRpt_CoRpt one;
        Form6Report report(one);
        auto model = FakeForm6Model::withComparables(c.kind, QStringLiteral("標準住宅地域"), c.treeCnt);
        if (c.form == form6::kKobetsu)
            report.printKobetsu(*model, 2, 0);
        else if (c.form == form6::kChiiki)
            report.printChiiki(*model, 0);
        else
            report.printKijunKobetsu(*model, c.kind, QString(), QStringLiteral("標準住宅地域"), 2, 0);
        const QList<PageRecord> made = recordPages(*one.excelJob().obOutBook);
        const QString what = QStringLiteral("form %1 kind %2 TreeCnt %3").arg(c.form).arg(c.kind).arg(c.treeCnt);
        // Has to be an ASSERT: the loop below indexes both lists by page, and a differing count
        // would read past the end of the shorter one.
        ASSERT_EQ(made.size(), c.symbols.size()) << what.toStdString();
        for (int p = 0; p < made.size(); ++p) {
            // The 6-2 sheet names its symbol cells without the 1 that the other stem carries. For
            // 6-3 the cells read here are expected to be blank on every page, so its cases check
            // the page count above all.
            const QString stem =
                c.form == form6::kKijunKobetsu ? QStringLiteral("F_FUGOU_") : QStringLiteral("F_FUGOU1_");
            EXPECT_EQ(symbolsOf(made[p], stem), c.symbols[p]) << what.toStdString() << " page " << p + 1;
            EXPECT_TRUE(made[p].shown.isEmpty()) << "every shape of a new page is hidden";
        }
    }
    // A missing template also yields no page, but it brings up a box. No boxes here means the
    // empty cases were decided by the row count.
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// Takes the values just below and just above the valid range. Four rows would be enough for a
// sheet of each model-driven form, so only the region kind can be what stops them.
TEST_F(Form6ReportTest, RegionKindsOutsideOneToEightPrintNothing) {
    writeProgramTemplates();
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    // The deleter does nothing because folder keeps ownership of its database. The job's pointer
    // is good only while folder lives, so the job must not touch the database after that.
    job.setDBOsmira(std::shared_ptr<Database>(&folder.osmira(), [](Database*) {}));
    for (qint32 kind : {0, 9}) {
        auto model = FakeForm6Model::withComparables(kind, QString(), 4);
        EXPECT_NO_THROW(report().printKobetsu(*model, 2, 0));
        EXPECT_NO_THROW(report().printChiiki(*model, 0));
        EXPECT_NO_THROW(report().printKijunKobetsu(*model, kind, QString(), QString(), 2, 0));
        ClsTOMJyokyo area;
        area.Clear();
        area.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), kind);
        EXPECT_NO_THROW(report().PrintKijunChiiki(area, 0));
    }
    EXPECT_EQ(job.reportPageCount(), 0);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(Form6ReportTest, SuburbanCommercialAreasPrintOnTheirOwnTemplatesBut6Dash2) {
    writeProgramTemplates();
    writeHeaderTemplate(app.programFolder(), form6::kKobetsu, 3, true);
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    job.setDBOsmira(std::shared_ptr<Database>(&folder.osmira(), [](Database*) {}));
    // Two rows mean one compared land and so one page per call, which lets the sheet list below
    // match the four calls one to one, in call order.
    auto model = FakeForm6Model::withComparables(3, form6::suburbanYouto(), 2);
    report().printKobetsu(*model, 2, 0);
    report().printChiiki(*model, 0);
    report().printKijunKobetsu(*model, 3, QString(), form6::suburbanYouto(), 2, 0);
    ClsTOMJyokyo area;
    area.Clear();
    area.setCOLDATA(QStringLiteral("F_CODE"), 1);
    area.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 3);
    area.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), form6::suburbanYouto());
    report().PrintKijunChiiki(area, 0);
    QStringList sheets;
    for (const PageRecord& page : pages())
        sheets << page.sheet;
    EXPECT_EQ(sheets, (QStringList{"6-10", "6-13", "6-11", "6-14"}));
    // Only the suburban 6-4 template has a seventh item.
    const Workbook& book = *job.excelJob().obOutBook;
    EXPECT_TRUE(book.resolveName(QStringLiteral("F_DATA7_1"), book.sheetIndex(QStringLiteral("6-14"))));
}

// Runs each form for each region kind with no template on disk, and the suburban use only for kind
// 3, the kind that has templates of its own.
TEST_F(Form6ReportTest, AMissingTemplateGivesNoPageAndOneBoxPerFileWhateverThePager) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    job.setDBOsmira(std::shared_ptr<Database>(&folder.osmira(), [](Database*) {}));
    int expectedBoxes = 0;
    for (qint32 kind = 1; kind <= 8; ++kind) {
        for (bool suburban : {false, true}) {
            if (suburban && kind != 3)
                continue;
            const QString youto = suburban ? form6::suburbanYouto() : QStringLiteral("標準住宅地域");
            auto model = FakeForm6Model::withComparables(kind, youto, 4);
            ClsTOMJyokyo area;
            area.Clear();
            area.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), kind);
            area.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), youto);
            // Twice each, as a batch asks once per area: the second call finds the file reported.
            const std::function<void()> calls[] = {
                [&] { report().printKobetsu(*model, 2, 0); },
                [&] { report().printChiiki(*model, 0); },
                [&] { report().PrintKijunChiiki(area, 0); },
                [&] { report().printKijunKobetsu(*model, kind, QString(), youto, 2, 0); },
            };
            for (std::size_t form = 0; form < std::size(calls); ++form) {
                // 6-2 has one template for both uses.
                if (suburban && form == 3)
                    continue;
                // One answer is given for the two calls that follow, as just the first of them
                // should ask.
                app.prompter().answer(vbOK);
                ++expectedBoxes;
                EXPECT_NO_THROW(calls[form]());
                EXPECT_NO_THROW(calls[form]());
            }
        }
    }
    EXPECT_EQ(app.prompter().boxes().size(), expectedBoxes);
    // Eight kinds times four forms give 32, and the suburban use adds three, since 6-2 is skipped
    // there. The total also shows that each of these combinations looks for a file of its own: a
    // shared one would be reported once and leave the count short.
    EXPECT_EQ(expectedBoxes, 35);
    EXPECT_EQ(job.reportPageCount(), 0);
    // The job goes on: a template written now gives its page.
    writeProgramTemplates();
    ClsTOMJyokyo area;
    area.Clear();
    // Kind 8 had its missing file reported in the loop above, so this shows that an earlier report
    // does not keep the pager from finding the file later.
    area.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 8);
    report().PrintKijunChiiki(area, 0);
    EXPECT_EQ(job.reportPageCount(), 1);
    EXPECT_EQ(app.prompter().boxes().size(), expectedBoxes);
}

TEST_F(Form6ReportTest, PrintTitleFollowsItsSwitch) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    job.setDBOsmira(std::shared_ptr<Database>(&folder.osmira(), [](Database*) {}));
    // Has to run before addTitle, while the title table still has no row to read.
    EXPECT_EQ(report().GetPrintTitle(QStringLiteral("用途")), QString()) << "no title row";
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    struct Case {
        qint32 option02, option03;
        const char* kind;
        const char* expected;
    };
    // The kind picks both the switch and the text: 用途 follows option 02 and gives its second
    // title, 最寄り駅名タイトル１ follows option 03. The last case has both switches on and still gives
    // nothing, so a kind that merely begins with 用途 is not taken for it.
    const Case cases[] = {
        {1, 0, "地域名", "住宅地"},
        {1, 0, "用途", "戸建住宅"},
        {0, 1, "用途", ""},
        {1, 0, "最寄り駅名タイトル１", ""},
        {0, 1, "最寄り駅名タイトル１", "最寄バス停"},
        {1, 1, "用途地域", ""},
    };
    for (const Case& c : cases) {
        CasePrintOptions options = CasePrintOptions::LoadOptions(folder.osmira());
        // The array counts from zero, so option 02 sits at index 1 and option 03 at index 2.
        options.nOption[1] = c.option02;
        options.nOption[2] = c.option03;
        // All three titles are filled in every case, so an empty result can come only from the
        // switch or the kind, not from a blank title.
        options.szPrint02Title1 = QStringLiteral("住宅地");
        options.szPrint02Title2 = QStringLiteral("戸建住宅");
        options.szPrint03Title1 = QStringLiteral("最寄バス停");
        // The options go through the database, and the same report object must return the new
        // value on its next call, so a title kept from an earlier call would fail here.
        options.SaveOptions(folder.osmira());
        EXPECT_EQ(report().GetPrintTitle(QString::fromUtf8(c.kind)), QString::fromUtf8(c.expected)) << c.kind;
    }
    // A switch holding neither 0 nor 1 is off.
    folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_OPTION_PRINT02 = 2"));
    EXPECT_EQ(report().GetPrintTitle(QStringLiteral("用途")), QString());
}

TEST_F(Form6ReportTest, ResidentialSheetsTakeTheUsersUseTitleOthersTheModelsUseName) {
    writeHeaderTemplate(app.programFolder(), form6::kKobetsu, 1, false);
    writeHeaderTemplate(app.programFolder(), form6::kKobetsu, 2, false);
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    job.setDBOsmira(std::shared_ptr<Database>(&folder.osmira(), [](Database*) {}));
    // Five rows give two pages per call. With the switch still off the name comes from the model,
    // cut before its full-width bracket.
    auto residential = FakeForm6Model::withComparables(1, QStringLiteral("小規模開発地域（標準住宅地域）"), 5);
    report().printKobetsu(*residential, 2, 0);
    CasePrintOptions options = CasePrintOptions::LoadOptions(folder.osmira());
    options.nOption[1] = 1;
    options.szPrint02Title2 = QStringLiteral("戸建住宅地");
    options.SaveOptions(folder.osmira());
    report().printKobetsu(*residential, 2, 0);
    // The user's title is still switched on here, yet a kind 2 area must keep the model's own
    // name.
    auto villa = FakeForm6Model::withComparables(2, QStringLiteral("別荘地域"), 2);
    report().printKobetsu(*villa, 2, 0);
    const QList<PageRecord> made = pages();
    // Two pages before the switch, two after it and one for the villa area. The first two keep the
    // old name, as the title is taken when a page is printed.
    ASSERT_EQ(made.size(), 5);
    const QString expected[] = {"小規模開発地域", "小規模開発地域", "戸建住宅地", "戸建住宅地", "別荘地域"};
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(made[p].values.value(QStringLiteral("F_YOUTO_NAME")), expected[p]) << p;
        EXPECT_EQ(made[p].values.value(QStringLiteral("F_YOUTO_NAME2")), expected[p]) << p;
    }
    // Column 2 of the first page holds the second compared land, which is row 3 of the model
    // because row 1 is the standard land.
    EXPECT_EQ(made[0].values.value(QStringLiteral("F_SHOZAI1_2")), QStringLiteral("所在3"));
}

// A model that fails on its row count shows which pagers swallow an error. For 6-2 this depends on
// the region kind: kind 1 ends quietly, kind 4 throws.
TEST_F(Form6ReportTest, SkippingPagersEndQuietlyWhereTheOthersLetTheErrorThrough) {
    writeHeaderTemplate(app.programFolder(), form6::kKobetsu, 1, false);
    writeProgramTemplates();
    auto broken = FakeForm6Model::withComparables(1, QStringLiteral("標準住宅地域"), 4);
    broken->failTreeCnt();
    EXPECT_NO_THROW(report().printKobetsu(*broken, 2, 0));
    EXPECT_NO_THROW(report().printKijunKobetsu(*broken, 1, QString(), QString(), 2, 0));
    EXPECT_THROW(report().printChiiki(*broken, 0), VbError);
    EXPECT_THROW(report().printKijunKobetsu(*broken, 4, QString(), QString(), 2, 0), VbError)
        << "the industrial 6-2 pager lets its errors through";
    EXPECT_EQ(job.reportPageCount(), 0);

    // 6-4 reads its criteria from the case database: without one the error reaches the entry's
    // caller, and the template is closed on the way.
    ClsTOMJyokyo area;
    area.Clear();
    area.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 1);
    // The job must have no database set in this test, since that is what makes the entry throw.
    EXPECT_THROW(job.Print11Single(area, 0), VbError);
    // The mark is set even though the entry threw, so it does not depend on the print succeeding.
    EXPECT_TRUE(job.singlePrint());
    EXPECT_FALSE(job.excelJob().obTplBook);
}

TEST_F(Form6ReportTest, EveryFormSixEntryMarksTheJobAsASingleForm) {
    const std::function<void(ClsRpt_CoRpt&)> entries[] = {
        [](ClsRpt_CoRpt& j) { j.Print08(QString(), 0); },
        [](ClsRpt_CoRpt& j) {
            ClsYouinAll youin;
            j.Print08Single(youin, 1, 0);
        },
        [](ClsRpt_CoRpt& j) {
            ClsYouinAll youin;
            j.Print09Single(youin, 0, QString(), QString(), 1, 0);
        },
        [](ClsRpt_CoRpt& j) {
            ClsYouinAll youin;
            j.Print10(youin, 0);
        },
        [](ClsRpt_CoRpt& j) {
            ClsTOMJyokyo area;
            area.Clear();
            // With no region kind set in the area, this entry has to return without throwing,
            // although the job has no database.
            j.Print11Single(area, 0);
        },
    };
    int i = 0;
    for (const auto& entry : entries) {
        ClsRpt_CoRpt one;
        entry(one);
        EXPECT_TRUE(one.singlePrint()) << "entry " << i++;
    }
}

// Data kinds 3 to 7 each map to a table, while 1, 2 and 8 give a null record.
TEST_F(Form6ReportTest, ColumnRecordIsAFreshCopyOfTheComparedLandsRecord) {
    struct Case {
        qint32 dataKbn;
        const char* table;  // "" for none
    };
    const Case cases[] = {{1, ""},         {2, ""},         {3, "T_KOUJI"}, {4, "T_KIJUN"}, {5, "T_TORIJIREI"},
                          {6, "T_TAISHO"}, {7, "T_SHUEKI"}, {8, ""}};
    for (const Case& c : cases) {
        FakeForm6Model model(1, QString());
        // The standard land takes row 1, so the row under test is row 2, the number passed to
        // ColumnRecord and DataObj below.
        model.addRow(2, QStringLiteral("標準地"));
        model.addRow(c.dataKbn, QStringLiteral("X"), 42);
        const std::unique_ptr<TableRecord> record = Form6Report::ColumnRecord(model, 2);
        const QString table = QString::fromUtf8(c.table);
        // Checks that a record comes back exactly when a table is expected; the null cases then
        // have nothing more to compare.
        ASSERT_EQ(record != nullptr, !table.isEmpty()) << c.dataKbn;
        if (!record)
            continue;
        EXPECT_EQ(record->TableName(), table);
        EXPECT_EQ(record->COLDATA(QStringLiteral("F_CODE")).toInt(), 42);
        // The caller owns the returned record, so it must be a different object from the one the
        // model holds. Handing out the model's own would let changes reach the model and have it
        // freed here.
        EXPECT_NE(record.get(), model.DataObj(2));
    }
}
