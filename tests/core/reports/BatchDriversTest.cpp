/*
 * Runs whole report batches on a small case database and checks which sheets reach the output
 * workbook, in what order and with what values. The fixture prepares three areas and one job; a
 * test adds worksheet rows, turns on switches and calls CreateRptObj for printing by form or
 * CreateRptObj_Jyunban for the order of binding, then reads the pages back through recordPages.
 * Switches and output belong to a job, so tests that compare several runs attach further
 * ClsRpt_CoRpt objects to the same case folder.
 */
#include <gtest/gtest.h>

#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/forms/FormKitPages.h"
#include "core/reports/MduPrint.h"
#include "core/reports/ProgramTemplates.h"
#include "core/reports/form6/Form6Report.h"
#include "support/CaseReportJob.h"
#include "support/Form6Fixtures.h"
#include "support/KakusaCase.h"
#include "support/FormKitTest.h"
#include "support/TestApp.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <initializer_list>

using namespace pel;
using namespace pel::test;

namespace {

// The three areas carry the symbols 3, 4 and 5, which come back in sheet names as 標３, 標４ and 標５,
// so a page's name tells which area it was made for.
class BatchDriversTest : public FormKitTest {
protected:
    void SetUp() override {
        FormKitTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function; without this check the
        // steps below would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        symbol(kase.area, 3);
        second = kase.addArea(1, KakusaCase::youto());
        symbol(second, 4);
        third = kase.addArea(1, KakusaCase::youto());
        symbol(third, 5);
        attachCase(job, kase.folder);
        job.setDBZanchiRitu(kase.zanchiRitu);
    }
    // The area's standard-land symbol and its place in F_FUGOU order.
    void symbol(qint32 area, qint32 fugou) {
        kase.folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_FUGOU = ?, F_FUGOU = ? WHERE F_CODE = ?"),
                                     {fugou, fugou, area});
    }
    // Clears the whole range first, so exactly the listed switches are on whatever an earlier call
    // left.
    void switches(std::initializer_list<qint32> on) {
        for (qint32 i = 1; i <= ClsRpt_CoRpt::kSwitchCount; ++i)
            job.setPrintEnable(i, false);
        for (qint32 i : on)
            job.setPrintEnable(i, true);
    }
    // Stores a row that gives only its area. For form 8-1 the row's existence decides whether the
    // area gets a page.
    template <class Worksheet>
    void worksheet(qint32 area) {
        kase.folder.addCaseRow<Worksheet>({{"F_JYOKYO_CODE", area}});
    }
    // Keeps the order in which recordPages lists the pages; the checks on first, last and
    // following pages rely on it.
    QStringList sheets() {
        QStringList names;
        for (const PageRecord& page : recordPages(*job.excelJob().obOutBook))
            names << page.sheet;
        return names;
    }
    // A name belongs to a form if it is the form number itself or goes on with a space or an
    // opening parenthesis. So "3 (2)" counts for form 3, while "10-2-1(標３)" counts for 10-2-1 but
    // not for form 1.
    static QStringList startingWith(const QStringList& names, const QString& form) {
        QStringList out;
        for (const QString& name : names)
            if (name == form || name.startsWith(form + QLatin1Char(' ')) || name.startsWith(form + QLatin1Char('(')))
                out << name;
        return out;
    }

    KakusaCase kase{app.path(QStringLiteral("Case"))};
    qint32 second = 0;
    qint32 third = 0;
    // Declared after kase and therefore destroyed before it, so the case folder the job is
    // attached to outlives the job.
    ClsRpt_CoRpt job;
};

// Three areas at two to a page need two form 3 pages; with the single form 1 page that makes the
// three sheets expected.
TEST_F(BatchDriversTest, ByFormMakesFormOneThenFormThreeTwoAreasToAPage) {
    switches({1, 3});
    EXPECT_TRUE(job.CreateRptObj(3));
    const QStringList names = sheets();
    ASSERT_EQ(names.size(), 3) << names.join(u',').toStdString();
    EXPECT_TRUE(startingWith(names.mid(0, 1), QStringLiteral("1")).size() == 1) << names.join(u',').toStdString();
    EXPECT_EQ(startingWith(names.mid(1), QStringLiteral("3")).size(), 2) << names.join(u',').toStdString();
    EXPECT_FALSE(job.singlePrint()) << "batch pages are named as a batch names them";
    EXPECT_FALSE(job.excelJob().obTplBook) << "every template is closed";
}

// The two drivers do not act on the same switches. A batch whose switches all lie outside its
// driver's forms must answer False and leave no page behind.
TEST_F(BatchDriversTest, SwitchesWithoutAFormOfTheirDriverMakeNothing) {
    struct Case {
        const char* what;
        std::initializer_list<qint32> on;
        bool binding;
    };
    const Case cases[] = {
        {"switch 18 alone by form", {18}, false},
        {"switch 18 alone in binding order", {18}, true},
        {"switches 16, 19 and 20 by form", {16, 19, 20}, false},
        {"switch 7 in binding order", {7}, true},
    };
    for (const Case& c : cases) {
        // A new job for each case keeps one case's switches and pages out of the next. Only the
        // listed switches are set, so the test counts on the others starting off.
        ClsRpt_CoRpt fresh;
        attachCase(fresh, kase.folder);
        fresh.setDBZanchiRitu(kase.zanchiRitu);
        for (qint32 i : c.on)
            fresh.setPrintEnable(i, true);
        double code = 0;
        EXPECT_FALSE(c.binding ? fresh.CreateRptObj_Jyunban(3, code) : fresh.CreateRptObj(3)) << c.what;
        EXPECT_EQ(fresh.reportPageCount(), 0) << c.what;
    }
}

TEST_F(BatchDriversTest, BindingOrderLimitsOnlyThePerAreaFormsToTheChosenArea) {
    // Three remaining parcels in the chosen area, one of them without its compensation record;
    // another area's remaining parcel prints nothing.
    const qint32 lacking = kase.folder.addParcel(kase.area, QStringLiteral("R3"), 2, kase.acquired1);
    kase.folder.osmira().execute(QStringLiteral("DELETE FROM T_ZANCHIHOSHO WHERE F_TAISHO_CODE = ?"), {lacking});
    kase.folder.addParcel(second, QStringLiteral("S1"), 2, 0);
    worksheet<ClsTOMSekisan>(kase.area);
    worksheet<ClsTOMSekisan>(third);
    // Switch 19 brings form 10-2-1 in the order of binding, although by form it makes nothing.
    switches({3, 13, 19});
    double code = kase.area;
    EXPECT_TRUE(job.CreateRptObj_Jyunban(3, code));
    const QStringList names = sheets();
    EXPECT_EQ(startingWith(names, QStringLiteral("3")).size(), 2) << "form 3 covers every area";
    // Three remaining parcels less the one without a T_ZANCHIHOSHO row leave two pages. The second
    // page of the same area is told apart by －2 inside the parentheses.
    EXPECT_EQ(startingWith(names, QStringLiteral("10-2-1")),
              (QStringList{QStringLiteral("10-2-1(標３)"), QStringLiteral("10-2-1(標３－2)")}))
        << names.join(u',').toStdString();
    // The second area has no cost worksheet, so 標４ is absent; the third has one and appears
    // although it is not the chosen area.
    EXPECT_EQ(startingWith(names, QStringLiteral("8-1")), (QStringList{QStringLiteral("8-1(標３)"), QStringLiteral("8-1(標５)")}))
        << "form 8-1 covers every area with a cost worksheet";
    // The order of binding: the all-area forms, the areas' pages, then 8-1.
    EXPECT_TRUE(names.last().startsWith(QStringLiteral("8-1"))) << names.join(u',').toStdString();
    EXPECT_TRUE(crfJobState().pages.isEmpty()) << "a batch's drawn forms are pages of the workbook";
}

TEST_F(BatchDriversTest, DrawnFormsOfABatchArePagesOfTheOutputWorkbook) {
    // Only the second area gets worksheets, so the other two add no page: switch 12 gives the two
    // pages of 7-2 and switch 13 the one page of 8-1.
    worksheet<ClsTOMShuekiChoku>(second);
    worksheet<ClsTOMSekisan>(second);
    switches({12, 13});
    EXPECT_TRUE(job.CreateRptObj(3));
    const QList<PageRecord> pages = recordPages(*job.excelJob().obOutBook);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].sheet, QStringLiteral("7-2(1)(標４)"));
    EXPECT_EQ(pages[1].sheet, QStringLiteral("7-2(2)(標４)"));
    EXPECT_EQ(pages[2].sheet, QStringLiteral("8-1(標４)"));
    // The area is written in two ways: 標４ with a full-width digit in the sheet name, 標-4 in the
    // page's field.
    for (const PageRecord& page : pages)
        EXPECT_EQ(page.values.value(QStringLiteral("F_CHIIKI")), QStringLiteral("標-4")) << page.sheet.toStdString();
    EXPECT_TRUE(crfJobState().pages.isEmpty());
}

TEST_F(BatchDriversTest, EachDrawnPageStartsFromTheFormAsReadAndTheNextJobReadsItAgain) {
    worksheet<ClsTOMSekisan>(kase.area);
    worksheet<ClsTOMSekisan>(second);
    switches({13});
    const QString path = crfFormPath(form81::stem());
    // Collects the text of cell (200, 30) for each area's page. A page that was not made yields
    // "no page", so the comparison fails readably instead of indexing the book with a negative
    // number.
    const auto pages = [](ClsRpt_CoRpt& run) {
        QMap<QString, QString> marks;
        const Workbook& book = *run.excelJob().obOutBook;
        for (const QString& name : {QStringLiteral("8-1(標３)"), QStringLiteral("8-1(標４)")}) {
            const int i = book.sheetIndex(name);
            marks.insert(name, i < 0 ? QStringLiteral("no page") : book.sheet(i).cell(200, 30).value.toString());
        }
        return marks;
    };
    QString why;
    std::optional<Workbook> form = xlsx::load(path, why);
    ASSERT_TRUE(form) << why.toStdString();
    // The mark goes into the form file itself, so a page can show it only by being made from the
    // form as read from disk.
    form->sheet(0).setText(200, 30, QStringLiteral("初版"));
    ASSERT_TRUE(xlsx::save(*form, path, why)) << why.toStdString();
    EXPECT_TRUE(job.CreateRptObj(3));
    EXPECT_EQ(pages(job), (QMap<QString, QString>{{QStringLiteral("8-1(標３)"), QStringLiteral("初版")},
                                                   {QStringLiteral("8-1(標４)"), QStringLiteral("初版")}}));

    // The form changes on disk between two jobs: the second job's pages are the new form's.
    form->sheet(0).setText(200, 30, QStringLiteral("改訂"));
    ASSERT_TRUE(xlsx::save(*form, path, why)) << why.toStdString();
    // The first job still exists here, so a form it read and shared with later jobs would show up
    // as 初版 on these pages.
    ClsRpt_CoRpt next;
    attachCase(next, kase.folder);
    next.setPrintEnable(13, true);
    EXPECT_TRUE(next.CreateRptObj(3));
    EXPECT_EQ(pages(next), (QMap<QString, QString>{{QStringLiteral("8-1(標３)"), QStringLiteral("改訂")},
                                                    {QStringLiteral("8-1(標４)"), QStringLiteral("改訂")}}));
}

// Every form on: a spreadsheet program opens what a batch writes, so no page holds two merged
// areas that share a cell.
TEST_F(BatchDriversTest, EveryPageOfABatchHasEachAreaMergedOnceAndIsWritten) {
    // Rows for the similar-case and worksheet forms, and the figures set on T_FUKUROCHI below,
    // give the forms something to print when every switch is on.
    kase.folder.addCaseRow<ClsTOMRuiji>({{"F_JYOKYO_CODE", kase.area}, {"F_FUGOU", QStringLiteral("ア")}, {"F_GYO", 1}});
    worksheet<ClsTOMShuekiChoku>(kase.area);
    worksheet<ClsTOMSekisan>(kase.area);
    kase.folder.osmira().execute(
        QStringLiteral("UPDATE T_FUKUROCHI SET F_HIJUN_KAKUSA = 0.25, F_HIJUN_CHISEKI = 180 WHERE F_TAISHO_CODE = ?"),
        {kase.acquired1});
    QTemporaryDir dir;
    for (const bool binding : {false, true}) {
        SCOPED_TRACE(binding ? "binding order" : "by form");
        // This state is reached through a function and is not part of run, so it is reset by hand;
        // otherwise the second pass would start with what the first one left.
        crfJobState() = CrfJobState{};
        // The factory supplies the form 6 pages; a job built without one adds no sheets for that
        // form.
        ClsRpt_CoRpt run{form6PagesFactory()};
        attachCase(run, kase.folder);
        run.setDBZanchiRitu(kase.zanchiRitu);
        for (qint32 i = 1; i <= ClsRpt_CoRpt::kSwitchCount; ++i)
            run.setPrintEnable(i, true);
        double code = kase.area;
        EXPECT_TRUE(binding ? run.CreateRptObj_Jyunban(3, code) : run.CreateRptObj(3));
        const Workbook& book = *run.excelJob().obOutBook;
        // Stops a batch that made hardly any pages from passing the merge check simply because
        // there was little to examine.
        ASSERT_GE(run.reportPageCount(), 10);
        for (int i = 0; i < book.sheetCount(); ++i) {
            // Holds two merged areas that share a cell, or nothing if the sheet has no such pair.
            const auto pair = book.sheet(i).overlappingMerges();
            EXPECT_FALSE(pair) << book.sheet(i).name().toStdString() << ": "
                               << (pair ? areaAddress(pair->first) + QLatin1Char(' ') + areaAddress(pair->second)
                                        : QString())
                                      .toStdString();
        }
        QString why;
        EXPECT_TRUE(xlsx::save(book, dir.filePath(QStringLiteral("batch.xlsx")), why)) << why.toStdString();
    }
}

TEST_F(BatchDriversTest, AFailingAreaIsPassedOverOrPassedUpAsItsDriverDoes) {
    // The drawn form of the area cannot be read: 8-1 passes the area over and the batch goes on
    // with form 9-1; 7-2 passes the error up and nothing after it is made.
    worksheet<ClsTOMShuekiChoku>(kase.area);
    worksheet<ClsTOMSekisan>(kase.area);
    ASSERT_TRUE(QFile::remove(crfFormPath(form81::stem())));
    // Only the second page's form is removed, so 7-2 can still make its first page before the
    // error arises. The first job below does not switch 7-2 on and is not affected.
    ASSERT_TRUE(QFile::remove(crfFormPath(form72::page2Stem())));
    switches({13, 14});
    EXPECT_TRUE(job.CreateRptObj(3));
    QStringList names = sheets();
    EXPECT_TRUE(startingWith(names, QStringLiteral("8-1")).isEmpty());
    EXPECT_FALSE(startingWith(names, QStringLiteral("9-1")).isEmpty()) << names.join(u',').toStdString();

    // A second job is used so that its workbook holds just the pages made before the throw, not
    // the 9-1 pages of the first job.
    ClsRpt_CoRpt upward;
    attachCase(upward, kase.folder);
    upward.setPrintEnable(12, true);
    upward.setPrintEnable(14, true);
    EXPECT_THROW(upward.CreateRptObj(3), VbError);
    names.clear();
    for (const PageRecord& page : recordPages(*upward.excelJob().obOutBook))
        names << page.sheet;
    EXPECT_EQ(names, QStringList{QStringLiteral("7-2(1)(標３)")}) << "the pages before the error stay; 9-1 is not made";
}

// On the parcels' differential sheet the table differential (比準格差) is the comparison table's
// for the two ranks, and no key, paste or delete changes it; the decided differential is typed.
// What the sheet stored, a batch print in the order of binding (which computes every parcel anew
// before form 2) keeps in the case file and prints on form 9.
TEST_F(BatchDriversTest, TheDifferentialsTheSheetStoredAreKeptAndPrintedByABatch) {
    const QString gairo = QStringLiteral("街路条件");
    const QString haba = QStringLiteral("幅員");
    // The entry to be looked up: 2.5 for the ranks 普通 and 優る. The test sets only the parcel's
    // rank, to 優る, so 普通 has to come from the case as prepared.
    kase.hijun.setKakusa({1, 1, KakusaCase::youto(), gairo, haba}, QStringLiteral("普通"), QStringLiteral("優る"), 2.5);
    KakusaSheet sheet;
    ASSERT_TRUE(sheet.Open(kase.folder.path(), 1));
    ASSERT_TRUE(sheet.LoadKakusa(kase.area));
    GridModel& grid = sheet.grid();
    // Hands every cell change to the sheet's handler, so the edits below are treated as entries
    // made on the sheet.
    QObject::connect(&grid, &GridModel::Change, [&](int col, int row) { sheet.Spd_CellChanged(col, row); });
    ClsYouinAll& y = sheet.youin();
    const qint32 r = sheet.FindItemRow(gairo, haba);
    ASSERT_GT(r, 3);
    const qint32 decided = y.ShuseiKakusaColFromIndex(2);
    const qint32 table = y.CalcKakusaColFromIndex(2);
    // Index 2 stands for this parcel throughout the test, and the database queries further down
    // select the same parcel by its code.
    ASSERT_EQ(CLng(y.DataObj(2)->COLDATA(QStringLiteral("F_CODE"))), kase.acquired1);
    ASSERT_TRUE(grid.userSetCellText(y.RankColFromIndex(2), r, QStringLiteral("優る")));
    ASSERT_EQ(grid.cellText(table, r), QStringLiteral("2.5"));

    struct Try {
        const char* what;
        std::function<void()> act;
    };
    const Try tries[] = {
        {"typed", [&] { EXPECT_FALSE(grid.userSetCellText(table, r, QStringLiteral("3"))); }},
        {"pasted", [&] { EXPECT_FALSE(grid.userPasteText(table, r, QStringLiteral("3"))); }},
        {"emptied", [&] { grid.userClearRange({table, r, table, r}); }},
        {"emptied with the decided cell", [&] { grid.userClearRange({decided, r, table, r}); }},
        {"pasted over the decided cell and on", [&] { grid.userPasteText(decided, r, QStringLiteral("3\t9")); }},
    };
    for (const Try& t : tries) {
        t.act();
        // The grid text and the figure behind it are both compared, since one could change without
        // the other.
        EXPECT_EQ(grid.cellText(table, r), QStringLiteral("2.5")) << t.what;
        EXPECT_EQ(y.CalcKakusa(2, gairo, haba), 2.5) << t.what;
    }
    EXPECT_EQ(y.ShuseiKakusa(2, gairo, haba), 3) << "the paste's first cell is the decided differential";
    ASSERT_TRUE(sheet.SaveKakusa());

    // Reads the figures through new snapshots of the case database, so it reports what was stored
    // and not what the sheet holds in memory. The first pair is the item's decided and table
    // differential, the second the parcel's; a missing item row reads as "no row".
    const auto stored = [&] {
        RecordsetPtr rows = kase.folder.osmira().openSnapshot(
            QStringLiteral("SELECT F_SHUSEI_KAKUSA, F_CALC_KAKUSA FROM T_TAISHO_HYOJUN WHERE F_PARENT_CODE = ? "
                           "AND F_JYOKEN_NAME = ? AND F_KOMOKU_NAME = ?"),
            {kase.acquired1, gairo, haba});
        const QString figures = rows->eof() ? QStringLiteral("no row")
                                            : QStringLiteral("%1 %2").arg(CDbl(rows->value(QStringLiteral("F_SHUSEI_KAKUSA"))))
                                                  .arg(CDbl(rows->value(QStringLiteral("F_CALC_KAKUSA"))));
        RecordsetPtr parcel = kase.folder.osmira().openSnapshot(
            QStringLiteral("SELECT F_HYOJUN_SHUSEI_KAKUSA, F_HYOJUN_CALC_KAKUSA FROM T_TAISHO WHERE F_CODE = ?"),
            {kase.acquired1});
        return figures + QStringLiteral(" | %1 %2")
                             .arg(CDbl(parcel->value(QStringLiteral("F_HYOJUN_SHUSEI_KAKUSA"))))
                             .arg(CDbl(parcel->value(QStringLiteral("F_HYOJUN_CALC_KAKUSA"))));
    };
    const QString saved = stored();
    EXPECT_EQ(saved, QStringLiteral("3 2.5 | 3 2.5")) << "the item's decided and table differential | the parcel's totals";

    // Form 2 is switched on because the recomputation that could overwrite the stored figures
    // comes before it.
    switches({2, 15, 18});
    double code = kase.area;
    EXPECT_TRUE(job.CreateRptObj_Jyunban(3, code));
    EXPECT_EQ(stored(), saved) << "the print keeps what the sheet stored";
    // The starting text separates a missing page from an empty field. If there were several 9-2
    // pages, the last one would count.
    QString printed = QStringLiteral("no form 9-2");
    for (const PageRecord& page : recordPages(*job.excelJob().obOutBook))
        if (page.sheet.startsWith(QStringLiteral("9-2")))
            printed = page.values.value(QStringLiteral("F_DATA2_1"));
    // The decided 3 is printed with one decimal; 2.5 here would mean that the table differential
    // had been taken instead.
    EXPECT_EQ(printed, QStringLiteral("3.0")) << "the first parcel's 幅員 on form 9-2";
}

}  // namespace
