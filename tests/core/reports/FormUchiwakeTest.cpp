/*
 * Prints the 9-1 sheet and the landlocked-land sheet from a real case database and checks figures,
 * page names and page breaks. A test changes the case's tables first, connects the job with
 * useCase, loads an area or parcel record and then prints, either through Print14 and Print17 or
 * through the fillers as a batch does. The pages are read back from the job's output book.
 * crossCheck also holds the names written against the template, which works only if the pages
 * printed so far fill every name between them.
 */
#include <gtest/gtest.h>

#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/FormUchiwake.h"
#include "core/reports/ProgramTemplates.h"
#include "support/Form6Fixtures.h"
#include "support/KakusaCase.h"
#include "support/TestApp.h"

#include <QSet>

namespace pel {

// The fillers the batch drivers call, reached from the tests as a batch would reach them.
struct ReportFillerAccess {
    // On a new job, calling the fillers directly leaves singlePrint() false, while Print14 and
    // Print17 set it. The pages of 9-1 are named differently in the two situations.
    static void fukurochi(ClsRpt_CoRpt& job, TableRecord& parcel) { job.PrintFukurochi(parcel, 3); }
    static void hijunUchiwake(ClsRpt_CoRpt& job, ClsTOMJyokyo& area, const QString& path) {
        job.PrintHijunUchiwake(area, path, 3);
    }
};

}  // namespace pel

using namespace pel;
using namespace pel::test;

namespace {

class FormUchiwakeTest : public AppTest {
protected:
    void SetUp() override {
        QString message;
        // A failure here keeps gtest from running the test body, which needs the templates both
        // for printing and for crossCheck.
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
    }
    // Sets the key, then loads the row with that key. The record holds the row as it was at that
    // moment, so changes made with setArea have to come first.
    std::unique_ptr<ClsTOMJyokyo> areaRecord(qint32 code) {
        auto area = std::make_unique<ClsTOMJyokyo>();
        area->Clear();
        area->setCOLDATA(QStringLiteral("F_CODE"), code);
        EXPECT_TRUE(area->ReadPrimary(kase.folder.osmira()));
        return area;
    }
    void setArea(qint32 code, const QString& column, const QVariant& value) {
        // A column name cannot be bound as a parameter, so it is put into the statement text; the
        // value and the code are bound in the order of the question marks.
        kase.folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET %1 = ? WHERE F_CODE = ?").arg(column),
                                     {value, code});
    }
    void setParcel(qint32 code, const QString& column, const QVariant& value) {
        kase.folder.osmira().execute(QStringLiteral("UPDATE T_TAISHO SET %1 = ? WHERE F_CODE = ?").arg(column),
                                     {value, code});
    }
    // The decided total of the area's tree row, stored as the differential sheet stores it.
    void decide(qint32 area, qint32 tree, double kakusa) {
        // Goes through load, change and save of the differential sheet, so that the totals are
        // stored along with the one factor. An ASSERT in a helper leaves only the helper: the
        // calling test runs on after a failure here and then fails on its figures.
        KakusaSheet sheet;
        ASSERT_TRUE(sheet.Open(kase.folder.path(), 1));
        ASSERT_TRUE(sheet.LoadKakusa(area));
        sheet.youin().setShuseiKakusa(tree, QStringLiteral("街路条件"), QStringLiteral("幅員"), kakusa);
        ASSERT_TRUE(sheet.SaveKakusa());
    }
    // The job reads the case's own database, as the screens hand it over.
    void useCase() {
        // The connection is kept in the fixture as well, because tests use it to read parcels, to
        // change the landlocked-land table and to supply further jobs.
        osmira = Database::open(kase.folder.file(QStringLiteral("Osmira.MDB")));
        job.setDBOsmira(osmira);
    }
    QList<PageRecord> pages() { return recordPages(*job.excelJob().obOutBook); }
    // Every name of the template of the stem, its shapes' names too.
    static QStringList namesOf(const QString& stem) {
        QString why;
        const std::optional<Workbook> tpl = xlsx::load(ClsRpt_CoRpt::templatePath(stem + reportFileExtension()), why);
        // ASSERT cannot be used in a function that returns a value, so a failed load is recorded
        // with EXPECT and an empty list is returned.
        EXPECT_TRUE(tpl) << why.toStdString();
        return tpl ? templateNames(*tpl) : QStringList();
    }
    // What the pages so far wrote (names with a text) or showed.
    QSet<QString> writtenNames() {
        // The names of all pages are put together, so a name left blank on one page still counts
        // if another page fills it.
        QSet<QString> names;
        for (const PageRecord& page : pages()) {
            for (const QString& name : page.values.keys())
                names.insert(name);
            for (const QString& name : page.shown)
                names.insert(name);
        }
        return names;
    }
    // Each name written is on the template and each name of the template was written.
    void crossCheck(const QString& stem, qsizetype expected) {
        const QStringList names = namesOf(stem);
        // The number is checked first against the template alone; the two loops then compare both
        // ways and report each name separately.
        EXPECT_EQ(names.size(), expected) << stem.toStdString();
        const QSet<QString> onTemplate(names.begin(), names.end());
        const QSet<QString> written = writtenNames();
        for (const QString& name : written)
            EXPECT_TRUE(onTemplate.contains(name)) << name.toStdString() << " is not on " << stem.toStdString();
        for (const QString& name : names)
            EXPECT_TRUE(written.contains(name)) << name.toStdString() << " of " << stem.toStdString() << " is never written";
    }

    // Declared before osmira and job, so it is built first and destroyed last, and the case
    // outlives the connection and the job that use it.
    KakusaCase kase{app.path(QStringLiteral("Case"))};
    DatabasePtr osmira;
    ClsRpt_CoRpt job;
};

}  // namespace

// ---- Form 9-1 ---------------------------------------------------------------------------------------

TEST_F(FormUchiwakeTest, HijunUchiwakeCarriesTheStandardPriceToEachParcelFourteenAPage) {
    // This price and the sign below appear on the pages as 123,456 円／㎡ and, in full-width digits,
    // (標－１２).
    setArea(kase.area, QStringLiteral("F_HYOKA_KAKAKU"), 123456);
    setArea(kase.area, QStringLiteral("F_HYOJUN_FUGOU"), 12);
    // Tree row 2 is the first parcel, A1. Its total of -5 becomes the numerator 95.00, while the
    // other parcels stay at 100.00.
    decide(kase.area, 2, -5);
    setParcel(kase.acquired2, QStringLiteral("F_BIKOU"), QStringLiteral("角地"));
    // Thirteen more acquired parcels: fifteen in all; the two remaining parcels never print. A1 has
    // no remark (Null).
    for (int i = 3; i <= 15; ++i)
        setParcel(kase.folder.addParcel(kase.area, QStringLiteral("A%1").arg(i)), QStringLiteral("F_BIKOU"),
                  QStringLiteral("摘要%1").arg(i));
    useCase();
    ASSERT_TRUE(job.Print14(*areaRecord(kase.area), kase.folder.path(), 3));
    EXPECT_TRUE(job.singlePrint());

    const QList<PageRecord> written = pages();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].sheet, QStringLiteral("9-1")) << "a single print keeps the copies' names";
    EXPECT_EQ(written[1].sheet, QStringLiteral("9-1 (2)"));
    struct Row {
        int page, r;
        QString number, bunshi, shisan, baishu, tekiyou;
    };
    const QString full = QStringLiteral("123,456 円／㎡");
    // For A1, 123456 × 95 / 100 is 117283.2, printed as 117,283, and the price beside it drops
    // what lies below the hundreds: 117,200. Rounding would give 117,300 there, and 123,500
    // instead of 123,400 for the others. The rows picked are the first, second and last of page
    // one and the single row of page two.
    const Row rows[] = {
        // The factor object's totals carry two decimals (its one digit setting, 3).
        {0, 1, "A1", "95.00", "117,283 円／㎡", "117,200 円／㎡", ""},
        {0, 2, "A2", "100.00", full, "123,400 円／㎡", "角地"},
        {0, 14, "A14", "100.00", full, "123,400 円／㎡", "摘要14"},
        {1, 1, "A15", "100.00", full, "123,400 円／㎡", "摘要15"},
    };
    for (const Row& row : rows) {
        const Values& v = written[row.page].values;
        // rowName joins the stem with the row's number on its page, which starts again at 1: A15
        // is the fifteenth parcel but is found in row 1 of the second page.
        const auto at = [&](const char* stem) { return v.value(uchiwake::rowName(QString::fromUtf8(stem), row.r)); };
        EXPECT_EQ(at("F_BAISHU_NO"), row.number);
        EXPECT_EQ(at("F_KOBETU_BUNSHI"), row.bunshi) << row.number.toStdString();
        EXPECT_EQ(at("F_KOBETU_BUNBO"), QStringLiteral("100"));
        EXPECT_EQ(at("F_SHISAN_K"), row.shisan) << row.number.toStdString();
        EXPECT_EQ(at("F_BAISHU_K"), row.baishu) << row.number.toStdString();
        EXPECT_EQ(at("F_TEKIYOU"), row.tekiyou);
    }
    for (const PageRecord& page : written) {
        EXPECT_EQ(page.values.value(QStringLiteral("F_CHIIKI")), QStringLiteral("(標－１２)"));
        EXPECT_EQ(page.values.value(QStringLiteral("F_HYOJUN_K_1")), full) << "row 1 of every page";
    }
    // The second page's one parcel shows one fraction bar; rows without a parcel keep theirs hidden.
    EXPECT_EQ(written[0].shown.size(), 14);
    EXPECT_EQ(written[1].shown, QStringList{QStringLiteral("F_YOUIN_LINE_1")});
    EXPECT_FALSE(written[1].values.contains(QStringLiteral("F_BAISHU_NO_2")));
    for (const PageRecord& page : written)
        for (const QString& name : page.values.keys())
            EXPECT_FALSE(page.values[name].contains(QStringLiteral("R1"))) << "remaining parcels never print";
    // The 14 are the fraction bars, one per row, and 86 are the remaining names. Both pages are
    // needed to reach them all: page one fills fourteen rows but A1 has no remark, so the remark
    // of row 1 comes from A15 on page two.
    crossCheck(uchiwake::hijunUchiwake().stem, 86 + 14);
}

TEST_F(FormUchiwakeTest, HijunUchiwakeInABatchNamesPagesByAreaAndLeavesPricesOfAZeroStandardEmpty) {
    setArea(kase.area, QStringLiteral("F_HYOJUN_FUGOU"), 7);
    for (int i = 3; i <= 15; ++i)
        kase.folder.addParcel(kase.area, QStringLiteral("A%1").arg(i));
    // Three areas cover the batch: one with fifteen acquired parcels and so two pages, one with a
    // parcel but a standard price of 0, and one without parcels.
    const qint32 zero = kase.addArea(1, KakusaCase::youto(), 0);
    setArea(zero, QStringLiteral("F_HYOJUN_FUGOU"), 8);
    kase.folder.addParcel(zero, QStringLiteral("B1"));
    const qint32 none = kase.addArea(1, KakusaCase::youto());
    useCase();
    for (qint32 code : {kase.area, zero, none}) {
        ReportFillerAccess::hijunUchiwake(job, *areaRecord(code), kase.folder.path());
    }
    EXPECT_FALSE(job.singlePrint());
    const QList<PageRecord> written = pages();
    ASSERT_EQ(written.size(), 3) << "an area without acquired parcels makes no page";
    // In a batch the area's sign is part of the page name and the copy number stands before it.
    // The count starts again with each area, so the third page is 9-1(標８) without a number.
    EXPECT_EQ(written[0].sheet, QStringLiteral("9-1(標７)"));
    EXPECT_EQ(written[1].sheet, QStringLiteral("9-1(2)(標７)"));
    EXPECT_EQ(written[2].sheet, QStringLiteral("9-1(標８)"));
    const Values& b = written[2].values;
    EXPECT_EQ(b.value(QStringLiteral("F_BAISHU_NO_1")), QStringLiteral("B1"));
    // The numerator does not depend on the standard price and still prints; just the two prices
    // derived from it are left out.
    EXPECT_EQ(b.value(QStringLiteral("F_KOBETU_BUNSHI_1")), QStringLiteral("100.00"));
    EXPECT_FALSE(b.contains(QStringLiteral("F_SHISAN_K_1"))) << "a standard price of 0 writes no price";
    EXPECT_FALSE(b.contains(QStringLiteral("F_BAISHU_K_1")));
    EXPECT_FALSE(job.excelJob().obTplBook) << "the template is closed";
}

// ---- The landlocked-land sheet ----------------------------------------------------------------------

TEST_F(FormUchiwakeTest, FukurochiWritesTheBlocksOfANonZeroDifferentialWithTheRateTruncated) {
    // The rate is 1 minus the reduced areas over the total area. In the first case 150 × 0.80 + 30
    // × 0.50 = 135 and 1 - 135 / 180 = 0.25. For the adjustment, 200 × 0.50 + 1000 × 0 = 100 and 1
    // - 100 / 300 is cut to 0.6666, where rounding would give 0.6667. The stored differential,
    // 0.66, prints separately from this computed rate.
    struct Case {
        const char* name;
        // F_HIJUN_… then F_CHOSEI_…: differential, building reduction and area, path reduction and
        // area, total area
        std::array<double, 6> hijun, chosei;
        Values expected;     // the page's values; empty: a page as copied
        bool error = false;  // the unexpected-error box (division by zero)
    };
    const Values both{
        {"F_HYOJUN_NO", "1"},          {"F_BAISHU_NO", "A1"},
        {"F_HIJUN_KAKUSA", "0.25"},    {"F_HIJUN_TAKU_GENKA", "0.80"},
        {"F_HIJUN_TAKU_CHISEKI", "150.00"}, {"F_HIJUN_ROJI_GENKA", "0.50"},
        {"F_HIJUN_ROJI_CHISEKI", "30.00"}, {"F_HIJUN_CHISEKI", "180.00"},
        {"F_HIJUN_CHISEKI1", "180.00"}, {"F_HIJUN_TAKU", "120"},
        {"F_HIJUN_ROJI", "15"},        {"F_HIJUN_KAKUSA1", "0.25"},
        {"F_CHOSEI_KAKUSA", "0.66"},   {"F_CHOSEI_TAKU_GENKA", "0.50"},
        {"F_CHOSEI_TAKU_CHISEKI", "200.00"}, {"F_CHOSEI_ROJI_GENKA", "0.00"},
        {"F_CHOSEI_ROJI_CHISEKI", "1,000.00"}, {"F_CHOSEI_CHISEKI", "300.00"},
        {"F_CHOSEI_CHISEKI1", "300.00"}, {"F_CHOSEI_TAKU", "100"},
        {"F_CHOSEI_ROJI", "0"},        {"F_CHOSEI_KAKUSA1", "0.6666"},
    };
    // Without the adjustment block the parcel's two numbers and the F_HIJUN names remain, so the
    // expected values are derived from the full set by prefix.
    Values hijunOnly;
    for (auto it = both.begin(); it != both.end(); ++it)
        if (!it.key().startsWith(QStringLiteral("F_CHOSEI")))
            hijunOnly.insert(it.key(), it.value());
    const Case cases[] = {
        {"both blocks: 1 - 135 / 180 and 1 - 100 / 300 truncated",
         {0.25, 0.8, 150, 0.5, 30, 180}, {0.66, 0.5, 200, 0, 1000, 300}, both},
        {"an adjustment of 0 is not printed", {0.25, 0.8, 150, 0.5, 30, 180}, {0, 0.5, 200, 0, 0, 300}, hijunOnly},
        {"both differentials 0: the page as copied", {0, 0.8, 150, 0.5, 30, 180}, {0, 0, 0, 0, 0, 0}, {}},
        {"a total area of 0 raises before its rate",
         {0.25, 0.8, 150, 0.5, 30, 0}, {0, 0, 0, 0, 0, 0},
         [&] {
             // The values written before the division stay on the page: the products 120 and 15
             // and the total area, now 0.00 in both its places. The rate comes after them and is
             // absent.
             Values v;
             for (auto it = hijunOnly.begin(); it != hijunOnly.end(); ++it)
                 if (!it.key().endsWith(QStringLiteral("KAKUSA1")))
                     v.insert(it.key(), it.value());
             v[QStringLiteral("F_HIJUN_CHISEKI")] = v[QStringLiteral("F_HIJUN_CHISEKI1")] = QStringLiteral("0.00");
             return v;
         }(),
         true},
    };
    // The order must match the six numbers of each array, because the loop pairs them by index;
    // prefixed with F_HIJUN or F_CHOSEI, each entry gives a column name.
    const QStringList columns{"_KAKUSA", "_TAKU_GENKA", "_TAKU_CHISEKI", "_ROJI_GENKA", "_ROJI_CHISEKI", "_CHISEKI"};
    useCase();
    // The parcel is read once, before the loop. The cases change just its row in T_FUKUROCHI,
    // which Print17 therefore has to read anew on each call.
    ClsTOMTaisho parcel;
    parcel.Clear();
    parcel.setCOLDATA(QStringLiteral("F_CODE"), kase.acquired1);
    ASSERT_TRUE(parcel.ReadPrimary(*osmira));
    setArea(kase.area, QStringLiteral("F_FUGOU"), 1);
    for (const Case& c : cases) {
        for (int i = 0; i < columns.size(); ++i) {
            // An UPDATE changes existing rows only, so the case must already hold a T_FUKUROCHI
            // record for this parcel. All twelve columns are set for each case, which leaves
            // nothing over from the one before.
            for (const auto& [block, value] : {std::pair{"F_HIJUN", c.hijun[size_t(i)]}, {"F_CHOSEI", c.chosei[size_t(i)]}})
                osmira->execute(QStringLiteral("UPDATE T_FUKUROCHI SET %1 = ? WHERE F_TAISHO_CODE = ?")
                                    .arg(QString::fromLatin1(block) + columns[i]),
                                {value, kase.acquired1});
        }
        // The answer has to be queued before printing, because the box comes up during Print17.
        if (c.error)
            app.prompter().answer(vbOK);
        // A new job for each case keeps the page the first of its book, so its name has no copy
        // number and the count of one holds.
        ClsRpt_CoRpt one;
        one.setDBOsmira(osmira);
        // Print17 reports success in the error case too: the page has been made by the time the
        // division fails, and it stays in the book.
        ASSERT_TRUE(one.Print17(parcel, 3)) << c.name;
        const QList<PageRecord> written = recordPages(*one.excelJob().obOutBook);
        ASSERT_EQ(written.size(), 1) << c.name;
        EXPECT_EQ(written[0].sheet, QStringLiteral("袋地")) << c.name;
        EXPECT_EQ(written[0].values, c.expected) << c.name;
        EXPECT_TRUE(written[0].shown.isEmpty());
        ASSERT_EQ(app.prompter().boxes().size(), c.error ? 1 : 0) << c.name;
        if (c.error) {
            // Error number 11 is Visual Basic's division by zero.
            EXPECT_TRUE(app.prompter().boxes()[0].text.contains(QStringLiteral("ｴﾗｰ番号：11"))) << c.name;
            app.prompter().clear();
        }
        // The first case is the one that prints both blocks and so reaches all 22 names. It is
        // printed again into the fixture's job because crossCheck reads that job's pages.
        if (&c == &cases[0]) {
            job.setDBOsmira(osmira);
            job.Print17(parcel, 3);
            crossCheck(uchiwake::fukurochi().stem, 22);
        }
    }
}

TEST_F(FormUchiwakeTest, FukurochiMakesNoPageForAParcelWithoutItsRecord) {
    useCase();
    // Removing the record leaves the parcel itself in place, so ReadPrimary below still succeeds
    // and it is Print17 that finds nothing to print.
    osmira->execute(QStringLiteral("DELETE FROM T_FUKUROCHI WHERE F_TAISHO_CODE = ?"), {kase.acquired2});
    ClsTOMTaisho parcel;
    parcel.Clear();
    parcel.setCOLDATA(QStringLiteral("F_CODE"), kase.acquired2);
    ASSERT_TRUE(parcel.ReadPrimary(*osmira));
    EXPECT_FALSE(job.Print17(parcel, 3));
    EXPECT_TRUE(pages().isEmpty());
    EXPECT_TRUE(job.singlePrint());
    // In a batch, each parcel with a record adds a page named as the spreadsheet names copies.
    for (qint32 code : {kase.acquired1, kase.acquired2, kase.remaining1}) {
        // The record object is used again for each parcel, so it is cleared before the next key is
        // set.
        parcel.Clear();
        parcel.setCOLDATA(QStringLiteral("F_CODE"), code);
        ASSERT_TRUE(parcel.ReadPrimary(*osmira));
        ReportFillerAccess::fukurochi(job, parcel);
    }
    QStringList names;
    for (const PageRecord& page : pages())
        names << page.sheet;
    // Three parcels give two pages, as acquired2 has no record. The remaining parcel does get one
    // here, unlike on the 9-1 sheet, which lists acquired parcels only.
    EXPECT_EQ(names, (QStringList{"袋地", "袋地 (2)"}));
}
