/*
 * Runs the fillers of forms 9-1, 10-1, 10-2-1 and 10-3 and of the landlocked-land sheet on a small
 * case database and compares the pages left in the job's output workbook. A test changes rows of
 * the case, hands the database to the job with useCase, prints through a public Print call or
 * ReportFillerAccess, and reads names, texts and shown shapes back with pages(). crossCheck
 * compares the names written so far with the template's, both ways. useCase must come before
 * addKijunRow, which writes through the connection it opens. One test covers the rates a job
 * stores between calls.
 */
#include <gtest/gtest.h>

#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/worksheets/ClsTOMZanchi.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/forms/FormUchiwake.h"
#include "core/reports/ProgramTemplates.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "support/CaseReportJob.h"
#include "support/Form6Fixtures.h"
#include "support/KakusaCase.h"
#include "support/TestApp.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace pel {

// The fillers the batch drivers call, reached from the tests as a batch would reach them.
struct ReportFillerAccess {
    // After these calls the job's singlePrint() is still false, while Print14, Print16, Print17
    // and Print19 turn it true. The difference shows in the sheet names of form 9-1.
    static void zanchiIchiran(ClsRpt_CoRpt& job, ClsTOMJyokyo& area) { job.PrintZanchiIchiran(area, 3); }
    static void fukurochi(ClsRpt_CoRpt& job, TableRecord& parcel) { job.PrintFukurochi(parcel, 3); }
    static void zanchiSanteiArea(ClsRpt_CoRpt& job, ClsTOMJyokyo& area) { job.Print19Area(area, 3); }
    static void hijunUchiwake(ClsRpt_CoRpt& job, ClsTOMJyokyo& area, const QString& path) {
        job.PrintHijunUchiwake(area, path, 3);
    }
    static ClsJitenShuseiT* storedRates(ClsRpt_CoRpt& job) { return job.storedRates(); }
};

}  // namespace pel

using namespace pel;
using namespace pel::test;

namespace {

class FormUchiwakeTest : public AppTest {
protected:
    // The templates are loaded from files, so they must be on disk before a job opens one. A fatal
    // failure here keeps the test body from running.
    void SetUp() override {
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
    }
    std::unique_ptr<ClsTOMJyokyo> areaRecord(qint32 code) {
        // Reads the row anew at each call, so values stored with setArea before the call are in
        // the record. It uses the case folder's own connection and therefore works before useCase.
        auto area = std::make_unique<ClsTOMJyokyo>();
        area->Clear();
        area->setCOLDATA(QStringLiteral("F_CODE"), code);
        EXPECT_TRUE(area->ReadPrimary(kase.folder.osmira()));
        return area;
    }
    void setArea(qint32 code, const QString& column, const QVariant& value) {
        // A column name cannot be a bound parameter, so it is put into the text of the statement;
        // the value and the key are bound.
        kase.folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET %1 = ? WHERE F_CODE = ?").arg(column),
                                     {value, code});
    }
    void setZanchi(qint32 code, const QString& column, const QVariant& value) {
        // The key is the code of the parcel, not a code of the remaining-land row itself.
        kase.folder.osmira().execute(
            QStringLiteral("UPDATE T_ZANCHIHOSHO SET %1 = ? WHERE F_TAISHO_CODE = ?").arg(column), {value, code});
    }
    // The remaining parcel as the remaining-land screen computes it: a sale loss of 12 % (the rate
    // table's 急を要する at 12), the remaining land at 87.3 % of the standard land's 50,000, 123.45 m²,
    // a leasehold of 40 % and, for form 10-2-3, 30 % of the leasehold losing 10 % in the market;
    // on the sheet kbn (F_SHAKUTI_KBN).
    void leaseholdCase(qint32 code, qint32 kbn) {
        // F_SHAKUTI_KBN picks the sheet: 0 is form 10-2-1, 1 is form 10-2-2 and 2 is form 10-2-3.
        // The other columns are the same for the three, so differences between the printed rows
        // come from the sheet.
        const std::pair<const char*, QVariant> columns[] = {
            {"F_SOKYU_BUN", KakusaCase::urgent()}, {"F_ZANCHI_HOSEI_KAKUTI", 88}, {"F_ZANCHI_HOSEI", 87.3},
            {"F_ZANCHI_MENSEKI", 123.45},           {"F_KENRI_WARI", 40},          {"F_S3_5_KENRI", 30},
            {"F_S3_5_SIJO", 10},                    {"F_SHAKUTI_KBN", kbn},
        };
        for (const auto& [column, value] : columns)
            setZanchi(code, QString::fromLatin1(column), value);
    }
    void setParcel(qint32 code, const QString& column, const QVariant& value) {
        kase.folder.osmira().execute(QStringLiteral("UPDATE T_TAISHO SET %1 = ? WHERE F_CODE = ?").arg(column),
                                     {value, code});
    }
    // The decided total of the area's tree row, stored as the differential sheet stores it.
    void decide(qint32 area, qint32 tree, double kakusa) {
        // The sheet must be opened and the area loaded before the total is set, and nothing is
        // stored until SaveKakusa. An ASSERT here leaves this helper only; the calling test runs
        // on with a recorded failure.
        KakusaSheet sheet;
        ASSERT_TRUE(sheet.Open(kase.folder.path(), 1));
        ASSERT_TRUE(sheet.LoadKakusa(area));
        sheet.youin().setShuseiKakusa(tree, QStringLiteral("街路条件"), QStringLiteral("幅員"), kakusa);
        ASSERT_TRUE(sheet.SaveKakusa());
    }
    // The job reads the case's own database, as the screens hand it over.
    void useCase() {
        // osmira is empty until this runs. Tests that read records through *osmira or add criteria
        // rows call it first.
        osmira = Database::open(kase.folder.file(QStringLiteral("Osmira.MDB")));
        job.setDBOsmira(osmira);
    }
    QList<PageRecord> pages() { return recordPages(*job.excelJob().obOutBook); }
    // Every name of the template of the stem, its shapes' names too.
    static QStringList namesOf(const QString& stem) {
        QString why;
        // Goes through the job's own templatePath, so the names come from the same file the job
        // opens.
        const std::optional<Workbook> tpl = xlsx::load(ClsRpt_CoRpt::templatePath(stem + reportFileExtension()), why);
        EXPECT_TRUE(tpl) << why.toStdString();
        return tpl ? templateNames(*tpl) : QStringList();
    }
    // What the pages so far wrote (names with a text) or showed.
    QSet<QString> writtenNames() {
        // Joins the pages of the whole job: a name counts as written when one page has it, even if
        // the others leave it blank. A name with an empty text does not count, so a test that
        // cross-checks must fill each place somewhere.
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
        // The expected count guards the comparison itself. A template that failed to load, or one
        // that lost a name together with its filler, would otherwise leave nothing to disagree.
        const QStringList names = namesOf(stem);
        EXPECT_EQ(names.size(), expected) << stem.toStdString();
        const QSet<QString> onTemplate(names.begin(), names.end());
        const QSet<QString> written = writtenNames();
        for (const QString& name : written)
            EXPECT_TRUE(onTemplate.contains(name)) << name.toStdString() << " is not on " << stem.toStdString();
        for (const QString& name : names)
            EXPECT_TRUE(written.contains(name)) << name.toStdString() << " of " << stem.toStdString() << " is never written";
    }

    // Declared before osmira and job, so it is destroyed after them: the job and the connection
    // let go of the case before the case folder goes.
    KakusaCase kase{app.path(QStringLiteral("Case"))};
    // A criteria row of the area: F_ROW, F_ROW_CNT (0 title, 1 item, 2 continuation), the item,
    // and the bounds start, end of the rank columns 1, 2 … (a title row: the five titles as starts).
    void addKijunRow(qint32 area, qint32 kind, const QString& youto, qint32 row, qint32 rowCnt, const QString& komoku,
                     const QStringList& bounds, const QString& hyoujun = QString()) {
        ClsTKijunNintei_Kakuchi rec;
        rec.Clear();
        // The code is the next free one of the table, so rows can be added in any number; F_ROW,
        // not the code, carries the row's place in the table.
        rec.setCOLDATA(QStringLiteral("F_CODE"), NextFreeCode(*osmira, rec.TableName()));
        rec.setCOLDATA(QStringLiteral("F_PARENT_CODE"), area);
        rec.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), kind);
        rec.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), youto);
        rec.setCOLDATA(QStringLiteral("F_ROW"), row);
        rec.setCOLDATA(QStringLiteral("F_ROW_CNT"), rowCnt);
        rec.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
        rec.setCOLDATA(QStringLiteral("F_HYOUJUN_DATA"), hyoujun);
        // A title row puts its i-th text in the start of column i + 1. Other rows take pairs:
        // {"200", "500", "500", "0"} gives F_DATA1_S 200, F_DATA1_E 500, F_DATA2_S 500 and
        // F_DATA2_E 0, and {"", "", "等高"} puts its text in F_DATA2_S.
        for (int i = 0; i < bounds.size(); ++i) {
            const QString column = rowCnt == 0 ? QStringLiteral("F_DATA%1_S").arg(i + 1)
                                               : QStringLiteral("F_DATA%1_%2").arg(i / 2 + 1).arg(i % 2 ? "E" : "S");
            rec.setCOLDATA(column, bounds[i]);
        }
        ASSERT_TRUE(rec.InsertRec(*osmira));
    }
    void addStandard(qint32 area, const QString& komoku, const QString& data) {
        // The content of the standard land for one item. Form 10-3 prints it, or a figure made
        // from several such items, beside the criteria.
        kase.folder.addFactorRow<ClsTOMJyokyoHyojun>(area, QStringLiteral("画地条件"), komoku, data);
    }

    // Shared with the job by useCase, so rows a test adds through it are on the connection the job
    // reads.
    DatabasePtr osmira;
    ClsRpt_CoRpt job;
};

}  // namespace

// ---- The stored rates of forms 3, 4-1 and 5 -----------------------------------------------------------

TEST_F(FormUchiwakeTest, StoredRatesAreReadAgainOnceACaseFileChanges) {
    ClsRpt_CoRpt batch;
    attachCase(batch, kase.folder);
    // Whether the stored rates know the area: a calculator asked for an area it did not load fails.
    const auto knows = [&](qint32 code) {
        // Asks the job for the calculator at each call instead of keeping the pointer, because a
        // changed file is noticed in storedRates. No calculator counts as not knowing the area,
        // like the exception does.
        ClsJitenShuseiT* calc = ReportFillerAccess::storedRates(batch);
        ClsTOMJyokyo area;
        area.Clear();
        area.setCOLDATA(QStringLiteral("F_CODE"), code);
        try {
            return calc && calc->GetHendoTBL(QStringLiteral("20240101"), area) >= 0;
        } catch (const std::exception&) {
            return false;
        }
    };
    // This first call loads the rates while the case has its initial areas, so the later answers
    // depend on a second read. The unknown code next to it shows that the probe can say no.
    EXPECT_TRUE(knows(kase.area));
    EXPECT_FALSE(knows(kase.area + 100));
    // An area added through the job's own connection, then renumbered by another connection.
    const qint32 added = kase.folder.addArea(2);
    // True only if the rates were read again, since the area did not exist at the first load.
    EXPECT_TRUE(knows(added));
    Database::open(kase.folder.file(QStringLiteral("Osmira.MDB")))
        ->execute(QStringLiteral("UPDATE T_JYOKYO SET F_CODE = F_CODE + 100 WHERE F_CODE = ?"), {added});
    // The new code must be found and the old one gone: rates that were merely added to would still
    // know the old code.
    EXPECT_TRUE(knows(added + 100));
    EXPECT_FALSE(knows(added));
}

// ---- Form 9-1 ---------------------------------------------------------------------------------------

TEST_F(FormUchiwakeTest, HijunUchiwakeCarriesTheStandardPriceToEachParcelFourteenAPage) {
    // The price is not a multiple of 100, so that the cut in the purchase price shows, and the
    // symbol has two digits, which the label prints in wide figures.
    setArea(kase.area, QStringLiteral("F_HYOKA_KAKAKU"), 123456);
    setArea(kase.area, QStringLiteral("F_HYOJUN_FUGOU"), 12);
    // Lowers the first acquired parcel by 5, which gives its numerator 95. The other parcels have
    // no decided total and stay at 100.
    decide(kase.area, 2, -5);
    setParcel(kase.acquired2, QStringLiteral("F_BIKOU"), QStringLiteral("角地"));
    // Thirteen more acquired parcels: fifteen in all; the two remaining parcels never print. A1 has
    // no remark (Null).
    for (int i = 3; i <= 15; ++i)
        setParcel(kase.folder.addParcel(kase.area, QStringLiteral("A%1").arg(i)), QStringLiteral("F_BIKOU"),
                  QStringLiteral("摘要%1").arg(i));
    useCase();
    // The record behind the temporary pointer lives until the end of the full expression, so it
    // outlasts the print.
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
    // A1: 123,456 × 95 / 100 = 117,283.2, printed as 117,283 and cut to hundreds as 117,200. At
    // 100 the price stays 123,456 and is cut to 123,400. Rows 14 and 1 stand on both sides of the
    // page break after the fourteenth parcel.
    const Row rows[] = {
        // The factor object's totals carry two decimals (its one digit setting, 3).
        {0, 1, "A1", "95.00", "117,283 円／㎡", "117,200 円／㎡", ""},
        {0, 2, "A2", "100.00", full, "123,400 円／㎡", "角地"},
        {0, 14, "A14", "100.00", full, "123,400 円／㎡", "摘要14"},
        {1, 1, "A15", "100.00", full, "123,400 円／㎡", "摘要15"},
    };
    for (const Row& row : rows) {
        const Values& v = written[row.page].values;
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
    // The list holds the names of the shapes made visible, so equality with one name also proves
    // that the other bars of this page stayed hidden.
    EXPECT_EQ(written[1].shown, QStringList{QStringLiteral("F_YOUIN_LINE_1")});
    EXPECT_FALSE(written[1].values.contains(QStringLiteral("F_BAISHU_NO_2")));
    for (const PageRecord& page : written)
        for (const QString& name : page.values.keys())
            EXPECT_FALSE(page.values[name].contains(QStringLiteral("R1"))) << "remaining parcels never print";
    // Six columns of 14 rows make 84 names; the area label and the standard price of row 1 make
    // 86, and 14 fraction bars follow. A1 has no remark, so F_TEKIYOU_1 is filled by A15, the
    // first row of the second page.
    crossCheck(uchiwake::hijunUchiwake().stem, 86 + 14);
}

TEST_F(FormUchiwakeTest, HijunUchiwakeInABatchNamesPagesByAreaAndLeavesPricesOfAZeroStandardEmpty) {
    // Two acquired parcels are there already, so thirteen more give fifteen and the first area
    // needs a second page.
    setArea(kase.area, QStringLiteral("F_HYOJUN_FUGOU"), 7);
    for (int i = 3; i <= 15; ++i)
        kase.folder.addParcel(kase.area, QStringLiteral("A%1").arg(i));
    // The third argument is the standard price: 0 here, while the area below leaves it out.
    const qint32 zero = kase.addArea(1, KakusaCase::youto(), 0);
    setArea(zero, QStringLiteral("F_HYOJUN_FUGOU"), 8);
    kase.folder.addParcel(zero, QStringLiteral("B1"));
    const qint32 none = kase.addArea(1, KakusaCase::youto());
    useCase();
    // One job takes the three areas in turn, so its pages collect in one workbook and their names
    // must differ.
    for (qint32 code : {kase.area, zero, none}) {
        ReportFillerAccess::hijunUchiwake(job, *areaRecord(code), kase.folder.path());
    }
    EXPECT_FALSE(job.singlePrint());
    const QList<PageRecord> written = pages();
    ASSERT_EQ(written.size(), 3) << "an area without acquired parcels makes no page";
    EXPECT_EQ(written[0].sheet, QStringLiteral("9-1(標７)"));
    EXPECT_EQ(written[1].sheet, QStringLiteral("9-1(2)(標７)"));
    EXPECT_EQ(written[2].sheet, QStringLiteral("9-1(標８)"));
    // The row is still printed with its number and numerator; the two price places alone stay
    // without text.
    const Values& b = written[2].values;
    EXPECT_EQ(b.value(QStringLiteral("F_BAISHU_NO_1")), QStringLiteral("B1"));
    EXPECT_EQ(b.value(QStringLiteral("F_KOBETU_BUNSHI_1")), QStringLiteral("100.00"));
    EXPECT_FALSE(b.contains(QStringLiteral("F_SHISAN_K_1"))) << "a standard price of 0 writes no price";
    EXPECT_FALSE(b.contains(QStringLiteral("F_BAISHU_K_1")));
    EXPECT_FALSE(job.excelJob().obTplBook) << "the template is closed";
}

// ---- The landlocked-land sheet ----------------------------------------------------------------------

TEST_F(FormUchiwakeTest, FukurochiWritesTheBlocksOfANonZeroDifferentialWithTheRateTruncated) {
    struct Case {
        const char* name;
        // F_HIJUN_… then F_CHOSEI_…: differential, building reduction and area, path reduction and
        // area, total area
        std::array<double, 6> hijun, chosei;
        Values expected;     // the page's values; empty: no page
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
    // The two numbers at the head do not start with F_CHOSEI, so they stay along with the first
    // block.
    Values hijunOnly;
    for (auto it = both.begin(); it != both.end(); ++it)
        if (!it.key().startsWith(QStringLiteral("F_CHOSEI")))
            hijunOnly.insert(it.key(), it.value());
    // A block is printed by its stored differential alone. In the second and third cases the
    // block's other figures are not 0, and it is still left out.
    const Case cases[] = {
        {"both blocks: 1 - 135 / 180 and 1 - 100 / 300 truncated",
         {0.25, 0.8, 150, 0.5, 30, 180}, {0.66, 0.5, 200, 0, 1000, 300}, both},
        {"an adjustment of 0 is not printed", {0.25, 0.8, 150, 0.5, 30, 180}, {0, 0.5, 200, 0, 0, 300}, hijunOnly},
        {"both differentials 0: nothing to print, no page", {0, 0.8, 150, 0.5, 30, 180}, {0, 0, 0, 0, 0, 0}, {}},
        {"a total area of 0 raises before its rate",
         {0.25, 0.8, 150, 0.5, 30, 0}, {0, 0, 0, 0, 0, 0},
         [&] {
             // What the page holds when the division fails: the suffix KAKUSA1 removes the
             // computed rate but keeps the stored F_HIJUN_KAKUSA, and the total area prints as
             // 0.00 in both its places.
             Values v;
             for (auto it = hijunOnly.begin(); it != hijunOnly.end(); ++it)
                 if (!it.key().endsWith(QStringLiteral("KAKUSA1")))
                     v.insert(it.key(), it.value());
             v[QStringLiteral("F_HIJUN_CHISEKI")] = v[QStringLiteral("F_HIJUN_CHISEKI1")] = QStringLiteral("0.00");
             return v;
         }(),
         true},
    };
    // In the order of the arrays in Case: position i of hijun and chosei goes to column i of its
    // block.
    const QStringList columns{"_KAKUSA", "_TAKU_GENKA", "_TAKU_CHISEKI", "_ROJI_GENKA", "_ROJI_CHISEKI", "_CHISEKI"};
    useCase();
    ClsTOMTaisho parcel;
    parcel.Clear();
    parcel.setCOLDATA(QStringLiteral("F_CODE"), kase.acquired1);
    ASSERT_TRUE(parcel.ReadPrimary(*osmira));
    setArea(kase.area, QStringLiteral("F_FUGOU"), 1);
    for (const Case& c : cases) {
        // Sets the twelve columns anew for each case, so no figure of the case before is carried
        // over.
        for (int i = 0; i < columns.size(); ++i) {
            for (const auto& [block, value] : {std::pair{"F_HIJUN", c.hijun[size_t(i)]}, {"F_CHOSEI", c.chosei[size_t(i)]}})
                osmira->execute(QStringLiteral("UPDATE T_FUKUROCHI SET %1 = ? WHERE F_TAISHO_CODE = ?")
                                    .arg(QString::fromLatin1(block) + columns[i]),
                                {value, kase.acquired1});
        }
        // The answer must be queued before the print, because the box comes up inside Print17.
        if (c.error)
            app.prompter().answer(vbOK);
        // A new job for each case starts with an empty workbook, so the page count and the plain
        // sheet name do not depend on the cases before.
        ClsRpt_CoRpt one;
        one.setDBOsmira(osmira);
        // The call also returns true when the division failed: the page had been added by then and
        // keeps what was written up to that point.
        ASSERT_EQ(one.Print17(parcel, 3), !c.expected.isEmpty()) << c.name;
        const QList<PageRecord> written = recordPages(*one.excelJob().obOutBook);
        ASSERT_EQ(written.size(), c.expected.isEmpty() ? 0 : 1) << c.name;
        if (!written.isEmpty()) {
            EXPECT_EQ(written[0].sheet, QStringLiteral("袋地")) << c.name;
            EXPECT_EQ(written[0].values, c.expected) << c.name;
            EXPECT_TRUE(written[0].shown.isEmpty());
        }
        ASSERT_EQ(app.prompter().boxes().size(), c.error ? 1 : 0) << c.name;
        if (c.error) {
            EXPECT_TRUE(app.prompter().boxes()[0].text.contains(QStringLiteral("ｴﾗｰ番号：11"))) << c.name;
            app.prompter().clear();
        }
        // The first case prints both blocks and so reaches every place: two numbers and ten places
        // in each block make 22. It goes to the fixture's job, whose pages crossCheck reads.
        if (&c == &cases[0]) {
            job.setDBOsmira(osmira);
            job.Print17(parcel, 3);
            crossCheck(uchiwake::fukurochi().stem, 22);
        }
    }
}

TEST_F(FormUchiwakeTest, FukurochiMakesNoPageForAParcelWithoutARecordOrABlockToPrint) {
    useCase();
    // A2 is left without a landlocked record. The statement below uses %1 twice, and arg replaces
    // both, so the differential and the total area of one block are set together.
    osmira->execute(QStringLiteral("DELETE FROM T_FUKUROCHI WHERE F_TAISHO_CODE = ?"), {kase.acquired2});
    // Every parcel has a landlocked record; only those with a differential have something to print.
    for (const auto& [code, column] : {std::pair{kase.acquired1, "F_HIJUN"}, {kase.remaining2, "F_CHOSEI"}})
        osmira->execute(QStringLiteral("UPDATE T_FUKUROCHI SET %1_KAKUSA = 0.5, %1_CHISEKI = 100 WHERE F_TAISHO_CODE = ?")
                            .arg(QString::fromLatin1(column)),
                        {code});
    ClsTOMTaisho parcel;
    parcel.Clear();
    parcel.setCOLDATA(QStringLiteral("F_CODE"), kase.acquired2);
    ASSERT_TRUE(parcel.ReadPrimary(*osmira));
    // No page is made, yet the call still marks the job as a single print.
    EXPECT_FALSE(job.Print17(parcel, 3));
    EXPECT_TRUE(pages().isEmpty());
    EXPECT_TRUE(job.singlePrint());
    // In a batch, each parcel with a block to print adds a page named as the spreadsheet names
    // copies; one without a record (A2) or with an empty one (R1) adds none.
    for (qint32 code : {kase.acquired1, kase.acquired2, kase.remaining1, kase.remaining2}) {
        // The record object is used for one parcel after another, so it is cleared before the next
        // code is set and read.
        parcel.Clear();
        parcel.setCOLDATA(QStringLiteral("F_CODE"), code);
        ASSERT_TRUE(parcel.ReadPrimary(*osmira));
        ReportFillerAccess::fukurochi(job, parcel);
    }
    QStringList names;
    for (const PageRecord& page : pages())
        names << page.sheet;
    // Four parcels give two pages, and the second is numbered 2: parcels without a page use up no
    // number.
    EXPECT_EQ(names, (QStringList{"袋地", "袋地 (2)"}));
}

// ---- Form 10-2-1 ------------------------------------------------------------------------------------

TEST_F(FormUchiwakeTest, ZanchiSanteiNamesPagesByAreaAcrossCallsAndWritesTheRecordsFigures) {
    useCase();
    // Both areas get symbol 5 on purpose, so their pages would clash by name if the numbering
    // started over with each area.
    setArea(kase.area, QStringLiteral("F_HYOJUN_FUGOU"), 5);
    const qint32 third = kase.folder.addParcel(kase.area, QStringLiteral("R3"), 2, kase.acquired1);
    const qint32 other = kase.addArea(5, QStringLiteral("宅地見込地地域"));
    setArea(other, QStringLiteral("F_HYOJUN_FUGOU"), 5);
    const qint32 otherParcel = kase.folder.addParcel(other, QStringLiteral("S1"), 2, kase.acquired1);
    struct Case {
        qint32 parcel;
        const char* sheet;
        double baikyaku;
        const char* sokyu2;
        const char* baikyakuText;
        const char* baikyakuRate;
        const char* youto;
        const char* sokyu;
    };
    // The sale loss is rounded to a whole number and the rate follows the rounded figure: 12.6
    // prints as 13 and 0.13, 12.4 as 12 and 0.12. The second urgency word is added in parentheses
    // when it is not empty. In the names the symbol is a wide digit and the running number a
    // narrow one.
    const Case cases[] = {
        {kase.remaining1, "10-2-1(標５)", 12.6, "", "13", "0.13", "標準住宅地域", "急を要する"},
        {kase.remaining2, "10-2-1(標５－2)", 15, "相当", "15", "0.15", "標準住宅地域", "急を要する(相当)"},
        {third, "10-2-1(標５－3)", 12.4, "", "12", "0.12", "標準住宅地域", "急を要する"},
        // Another area of the same symbol goes on numbering; region kind 5 prints its own use word.
        {otherParcel, "10-2-1(標５－4)", 0, "", "0", "0.00", "宅地見込地地域", "急を要する"},
    };
    const QStringList texts{"F_SHOZAI",        "F_CHIBAN",     "F_CHIMOKU",          "F_TEKIYO1",
                            "F_SHOYU_SHOZAI",  "F_SHOYU_NAME", "F_TEKIYO2",          "F_TEKIYO3",
                            "F_TEKIYO4",       "F_TEKIYO6",    "F_KAKUCHI_KAKUSA_BUN", "F_ZANCHI_HOSEI_BUN",
                            "F_ZANCHI_BAIKYAKU_BUN"};
    for (const Case& c : cases) {
        // Loading comes first and fills the whole record; the figures set below then replace what
        // the load computed.
        ClsTOMZanchi record;
        ASSERT_TRUE(record.LoadData(*osmira, kase.zanchiRitu, c.parcel));
        // The figures as stored, whatever the recalculation would make of them.
        record.setCalcEnable(false);
        // Each text column gets its own name without the leading F_, so a text printed in another
        // column's place would show.
        for (const QString& column : texts)
            record.setCOLDATA(column, column.mid(2));
        record.setCOLDATA(QStringLiteral("F_BAIKYAKU_HOSEI"), c.baikyaku);
        record.setCOLDATA(QStringLiteral("F_SOKYU_BUN"), QStringLiteral("急を要する"));
        record.setCOLDATA(QStringLiteral("F_SOKYU_BUN2"), QString::fromUtf8(c.sokyu2));
        // These stored figures show the number formats: 1234.5 prints as 1,234.50, 47500.4 as
        // 47,500 and 95 as 95.00.
        record.setCOLDATA(QStringLiteral("F_ZANCHI_MENSEKI"), 1234.5);
        record.setCOLDATA(QStringLiteral("F_KAKUCHI_KAKAKU"), 47500.4);
        record.setCOLDATA(QStringLiteral("F_KAKUCHI_KAKUSA"), 95);
        ASSERT_TRUE(job.Print19(record, 3));
        // The same job serves the four cases, so the page of this call is the last one.
        const PageRecord page = pages().last();
        EXPECT_EQ(page.sheet, QString::fromUtf8(c.sheet));
        const Values& v = page.values;
        EXPECT_EQ(v.value("F_BAIKYAKU_HOSEI"), QString::fromUtf8(c.baikyakuText)) << c.sheet;
        EXPECT_EQ(v.value("F_BAIKYAKU_HOSEI_2"), QString::fromUtf8(c.baikyakuText)) << c.sheet;
        EXPECT_EQ(v.value("F_BAIKYAKU_HOSEI_H"), QString::fromUtf8(c.baikyakuRate)) << c.sheet;
        EXPECT_EQ(v.value("F_YOUTO_NAME"), QString::fromUtf8(c.youto)) << c.sheet;
        EXPECT_EQ(v.value("F_SOKYU_BUN"), QString::fromUtf8(c.sokyu)) << c.sheet;
        EXPECT_EQ(v.value("F_ZANCHI_MENSEKI"), QStringLiteral("1,234.50"));
        EXPECT_EQ(v.value("F_ZANCHI_MENSEKI_H"), QStringLiteral("1,234.50"));
        EXPECT_EQ(v.value("F_KAKUCHI_KAKAKU_H"), QStringLiteral("47,500"));
        EXPECT_EQ(v.value("F_KAKUCHI_KAKUSA_2"), QStringLiteral("95.00"));
        EXPECT_EQ(v.value("F_HYOJUNCHI_KAKAKU_3"), QStringLiteral("50,000"));
        // The address place takes F_SHOZAI, as its text shows, although F_CHIBAN is filled too.
        EXPECT_EQ(v.value("F_TAISHO_ADDRESS"), QStringLiteral("SHOZAI"));
        EXPECT_EQ(v.value("F_TEKIYO6"), QStringLiteral("TEKIYO6"));
        EXPECT_TRUE(page.shown.isEmpty());
    }
    EXPECT_TRUE(job.singlePrint());
    EXPECT_FALSE(job.excelJob().obTplBook);
    crossCheck(uchiwake::zanchiSantei().stem, 38);
}

// Forms 10-2-2 and 10-2-3 have no page of their own: a parcel on one of them prints no 10-2-1 page,
// alone or in a batch, whose figures would not be its compensation.
TEST_F(FormUchiwakeTest, ZanchiSanteiMakesNoPageForAParcelOnALeaseholdSheet) {
    useCase();
    // The batch filler loads the remaining-land records itself and needs the rate database for
    // that. Print19 gets a loaded record, so the jobs below do without it.
    job.setDBZanchiRitu(kase.zanchiRitu);
    const qint32 third = kase.folder.addParcel(kase.area, QStringLiteral("R3"), 2, kase.acquired1);
    const qint32 parcels[] = {kase.remaining1, kase.remaining2, third};
    // The index serves as the sheet number too, so the first parcel is on form 10-2-1 and the
    // other two are on leasehold sheets.
    for (qint32 kbn = 0; kbn < 3; ++kbn)
        leaseholdCase(parcels[kbn], kbn);
    for (qint32 kbn = 0; kbn < 3; ++kbn) {
        ClsTOMZanchi record;
        ASSERT_TRUE(record.LoadData(*osmira, kase.zanchiRitu, parcels[kbn]));
        ClsRpt_CoRpt alone;
        alone.setDBOsmira(osmira);
        EXPECT_EQ(alone.Print19(record, 3), kbn == 0) << "sheet " << kbn;
        EXPECT_EQ(alone.reportPageCount(), kbn == 0 ? 1 : 0) << "sheet " << kbn;
    }
    ReportFillerAccess::zanchiSanteiArea(job, *areaRecord(kase.area));
    const QList<PageRecord> written = pages();
    ASSERT_EQ(written.size(), 1);
    // The amount identifies the page as the first parcel's: (50,000 − 43,600 × 0.88) × 123.45 =
    // 11,632 × 123.45 = 1,435,970.4, cut to the yen.
    EXPECT_EQ(written[0].values.value("F_HOSHOGAKU"), QStringLiteral("1,435,970"));
}

// ---- Form 10-1 --------------------------------------------------------------------------------------

TEST_F(FormUchiwakeTest, ZanchiIchiranListsTheRemainingParcelsFourteenAPageNamedByArea) {
    useCase();
    setArea(kase.area, QStringLiteral("F_HYOJUN_FUGOU"), 5);
    // Two remaining parcels and thirteen more make fifteen, one over a page of fourteen.
    QList<qint32> remaining{kase.remaining1, kase.remaining2};
    for (int i = 3; i <= 15; ++i)
        remaining << kase.folder.addParcel(kase.area, QStringLiteral("R%1").arg(i), 2, kase.acquired1);
    // Remark and lot number follow the order of creation, so the lot numbers on the pages show the
    // order of the rows.
    for (int i = 0; i < remaining.size(); ++i) {
        setParcel(remaining[i], QStringLiteral("F_BIKOU"), QStringLiteral("残%1").arg(i + 1));
        osmira->execute(QStringLiteral("UPDATE T_ZANCHIHOSHO SET F_CHIBAN = ? WHERE F_TAISHO_CODE = ?"),
                        {QStringLiteral("%1番").arg(i + 1), remaining[i]});
    }
    job.setDBZanchiRitu(kase.zanchiRitu);
    ReportFillerAccess::zanchiIchiran(job, *areaRecord(kase.area));
    const qint32 none = kase.addArea(1, KakusaCase::youto());
    ReportFillerAccess::zanchiIchiran(job, *areaRecord(none));
    const QList<PageRecord> written = pages();
    ASSERT_EQ(written.size(), 2) << "an area without remaining parcels makes no page";
    EXPECT_EQ(written[0].sheet, QStringLiteral("10-1(標５)"));
    // The second page of this form carries the number 1, where forms 9-1 and 10-3 give their
    // second page a 2.
    EXPECT_EQ(written[1].sheet, QStringLiteral("10-1(1)(標５)"));
    for (const PageRecord& page : written) {
        EXPECT_EQ(page.values.value("F_CHIIKI"), QStringLiteral("（標－５）"));
        EXPECT_EQ(page.values.value("F_HYOJUNCHI_KAKAKU_1"), QStringLiteral("50,000 円／㎡"));
        EXPECT_TRUE(page.shown.isEmpty());
    }
    EXPECT_EQ(written[0].values.value("F_BIKOU_1"), QStringLiteral("残1"));
    EXPECT_EQ(written[0].values.value("F_CHIBAN_14"), QStringLiteral("14番"));
    EXPECT_EQ(written[1].values.value("F_CHIBAN_1"), QStringLiteral("15番"));
    EXPECT_FALSE(written[1].values.contains("F_CHIBAN_2"));
    EXPECT_TRUE(written[0].values.value("F_ZANCHI_MENSEKI_1").endsWith(QStringLiteral(" ㎡")));
    EXPECT_TRUE(written[0].values.value("F_HOSHOGAKU_1").endsWith(QStringLiteral(" 円")));
    for (const PageRecord& page : written)
        for (const QString& value : page.values)
            EXPECT_NE(value, QStringLiteral("A1")) << "acquired parcels never appear";
    EXPECT_FALSE(job.singlePrint());
    // Seven columns of 14 rows make 98 names; the area label and the standard price make 100.
    crossCheck(uchiwake::zanchiIchiran().stem, 100);
}

// Every row adds up as printed, with the figures the remaining-land screen shows. A parcel on form
// 10-2-1 shows the acquired parcel's price and the remaining land's sale price with its fraction,
// whose difference is the compensation per m², which times the area, cut to the yen, is the
// compensation. A parcel on a leasehold sheet has no two prices whose difference is its figure per
// m²: over both places the row names the sheet its figures come from, and that form 10-2-2 cuts
// its amount to hundreds.
TEST_F(FormUchiwakeTest, ZanchiIchiranRowsAddUpAndListTheCompensationOfEachParcelsSheet) {
    useCase();
    job.setDBZanchiRitu(kase.zanchiRitu);
    // The parcels are created in the order of the cases, because the loop below takes row n of the
    // page for case n.
    const qint32 third = kase.folder.addParcel(kase.area, QStringLiteral("R3"), 2, kase.acquired1);
    const qint32 cheap = kase.folder.addParcel(kase.area, QStringLiteral("R4"), 2, kase.acquired1);
    const qint32 lost = kase.folder.addParcel(kase.area, QStringLiteral("R5"), 2, kase.acquired1);
    struct Case {
        qint32 parcel;
        qint32 kbn;
        QStringList amount, perSquareMetre;  // the screen's fields, added
        const char* amountText;
        const char* perSquareMetreText;
        const char* parcelPriceText;  // or the sheet's name over both places
        const char* salePriceText;    // nullptr: none
    };
    // The remaining land is priced at 50,000 × 0.873 = 43,650. Form 10-2-1 cuts that to 43,600
    // before the sale loss, while form 10-2-2 goes on with 43,650, so the first two rows differ
    // although their parcels have the same figures. The third row adds 3,800 and 2,500 to 6,300,
    // and 6,300 × 123.45 = 777,735.
    const Case cases[] = {
        // 50,000 − 43,600 × 0.88 = 11,632 a m²; × 123.45 m²
        {kase.remaining1, 0, {"F_HOSHOGAKU"}, {"F_HOSHOGAKU_TANKA"}, "1,435,970 円", "11,632 円／㎡", "50,000 円／㎡",
         "38,368 円／㎡"},
        // ⑦ 50,000 − 43,650 × 0.88 = 11,588; ⑧ 11,588 × 123.45 = 1,430,538.6 to hundreds
        {kase.remaining2, 1, {"F_S2_8_KAKAKU"}, {"F_S2_7_KAKAKU"}, "1,430,500 円", "11,588 円／㎡",
         "様式第10号－２－２による\n（補償額は百円未満切捨て）", nullptr},
        // leasehold ⑥ 3,800 and ownership ⑦ 2,500 a m², × 123.45 m² each
        {third, 2, {"F_S3_62_KAKAKU", "F_S3_8_KAKAKU"}, {"F_S3_6_KAKAKU", "F_S3_7_KAKAKU"}, "777,735 円",
         "6,300 円／㎡", "様式第10号－２－３による", nullptr},
        // a remaining land priced below 10,000, to tens: 4,360 × 0.88 = 3,836.8
        {cheap, 0, {"F_HOSHOGAKU"}, {"F_HOSHOGAKU_TANKA"}, "5,698,847 円", "46,163.2 円／㎡", "50,000 円／㎡",
         "3,836.8 円／㎡"},
        // a sale loss of 100 %: the remaining land sells for nothing, the whole price is compensated
        {lost, 0, {"F_HOSHOGAKU"}, {"F_HOSHOGAKU_TANKA"}, "6,172,500 円", "50,000 円／㎡", "50,000 円／㎡",
         "0 円／㎡"},
    };
    for (const Case& c : cases)
        leaseholdCase(c.parcel, c.kbn);
    // Must follow the loop, which has set 87.3 and the urgent degree for these two parcels as
    // well. At 8.73 % the price is 4,365, cut to 4,360.
    setZanchi(cheap, QStringLiteral("F_ZANCHI_HOSEI"), 8.73);
    setZanchi(lost, QStringLiteral("F_SOKYU_BUN"), KakusaCase::quotedUrgent());
    // Raises the loss for the other urgency word alone, so the parcels on the usual degree keep
    // their 12 %.
    kase.zanchiRitu->execute(QStringLiteral("UPDATE T_ZANCHIRITUKAKUSA SET F_KAKUSA = 100 WHERE F_ROW_TITLE = ? AND "
                                            "F_COL_TITLE = '10'"),
                             {KakusaCase::quotedUrgent()});
    ReportFillerAccess::zanchiIchiran(job, *areaRecord(kase.area));
    const QList<PageRecord> written = pages();
    ASSERT_EQ(written.size(), 1);
    const Values& v = written[0].values;
    const auto place = [](const char* stem, int n) { return uchiwake::rowName(QString::fromLatin1(stem), n); };
    // Turns a printed figure back into a number: commas go, and the text before the first space
    // counts, so "1,435,970 円" gives 1435970. It suits places with a figure, not those with a
    // sheet's name.
    const auto number = [&](const char* stem, int n) {
        QString text = v.value(place(stem, n));
        return text.remove(QLatin1Char(',')).section(QLatin1Char(' '), 0, 0).toDouble();
    };
    const ExcelSheet page = job.excelJob().obOutSheet;
    for (int n = 1; n <= int(std::size(cases)); ++n) {
        const Case& c = cases[n - 1];
        SCOPED_TRACE(n);
        ClsTOMZanchi screen;
        // Loads the parcel as the screen does, with the calculation on, so the page is compared
        // with freshly computed fields and not with a second copy of the expected texts.
        ASSERT_TRUE(screen.LoadData(*osmira, kase.zanchiRitu, c.parcel));
        // A parcel on form 10-2-3 has one amount for the leasehold and one for the ownership, and
        // the row lists their sum; the other sheets give a single column.
        const auto added = [&](const QStringList& columns) {
            double sum = 0;
            for (const QString& column : columns)
                sum += screen.COLDATA(column).toDouble();
            return sum;
        };
        EXPECT_EQ(v.value(place("F_HOSHOGAKU", n)), QString::fromUtf8(c.amountText));
        EXPECT_EQ(number("F_HOSHOGAKU", n), added(c.amount));
        EXPECT_EQ(v.value(place("F_HOSHOGAKU_TANKA", n)), QString::fromUtf8(c.perSquareMetreText));
        EXPECT_EQ(number("F_HOSHOGAKU_TANKA", n), added(c.perSquareMetre));
        EXPECT_EQ(v.value(place("F_KAKUCHI_KAKAKU", n)), QString::fromUtf8(c.parcelPriceText));
        EXPECT_EQ(v.value(place("F_ZANCHI_BAIKYAKU_KAKAKU", n)), c.salePriceText ? QString::fromUtf8(c.salePriceText)
                                                                                  : QString());
        // As a reader checks the row: the prices' difference is the figure per m², which times the
        // area, cut as the row says, is the amount.
        const double perSquareMetre = number("F_HOSHOGAKU_TANKA", n);
        // Worked from the printed texts, not the record, so a figure rounded for printing alone
        // would break the sum.
        const double product = perSquareMetre * number("F_ZANCHI_MENSEKI", n);
        if (c.salePriceText) {
            EXPECT_NEAR(number("F_KAKUCHI_KAKAKU", n) - number("F_ZANCHI_BAIKYAKU_KAKAKU", n), perSquareMetre, 1e-6);
            // The product of two decimals can come out a hair below a whole yen, and floor would
            // then lose one. The small addition covers that without reaching a real fraction:
            // 5,698,847.04 still gives 5,698,847.
            EXPECT_EQ(number("F_HOSHOGAKU", n), std::floor(product + 1e-6));
        } else {
            const bool hundreds = v.value(place("F_KAKUCHI_KAKAKU", n)).contains(QStringLiteral("百円未満切捨て"));
            // For form 10-2-2: 1,430,538.6 / 100 = 14,305.386, cut to 14,305 and multiplied again
            // to 1,430,500.
            EXPECT_EQ(number("F_HOSHOGAKU", n),
                      hundreds ? std::floor(product / 100 + 1e-6) * 100 : std::floor(product + 1e-6));
            // One place over both prices.
            const auto first = page.range(place("F_KAKUCHI_KAKAKU", n));
            const auto second = page.range(place("F_ZANCHI_BAIKYAKU_KAKAKU", n));
            ASSERT_TRUE(first && second);
            const Sheet& sheet = page.sheet();
            EXPECT_EQ(job.excelJob().obOutBook->style(sheet.cell(first->row1, first->col1).style).fontSize, 9);
            const QList<CellArea>& merges = sheet.merges;
            // The merge has to run from the top left of the parcel price's place to the bottom
            // right of the sale price's place. One that covers the first place alone does not
            // count.
            EXPECT_TRUE(std::any_of(merges.cbegin(), merges.cend(), [&](const CellArea& merge) {
                return merge.row1 == first->row1 && merge.col1 == first->col1 && merge.row2 == second->row2 &&
                       merge.col2 == second->col2;
            }));
        }
    }
}

// A parcel whose record does not load (a compensation too large for its column, which the record's
// box reports) takes no row; a page comes with its first row, so no page is left without rows and
// without its area's label.
TEST_F(FormUchiwakeTest, ZanchiIchiranAddsAPageWithItsFirstRow) {
    useCase();
    setArea(kase.area, QStringLiteral("F_HYOJUN_FUGOU"), 5);
    // An area of 1e13 m² makes the amount too large for its column, so loading the record fails
    // and shows a box.
    const auto tooLarge = [&](qint32 code) {
        setZanchi(code, QStringLiteral("F_ZANCHI_HOSEI"), 90);
        setZanchi(code, QStringLiteral("F_ZANCHI_MENSEKI"), 1e13);
    };
    tooLarge(kase.remaining1);
    setZanchi(kase.remaining2, QStringLiteral("F_CHIBAN"), QStringLiteral("2番"));
    {
        // A job of its own in a block, so its page does not count in the second half, where the
        // fixture's job must end with none.
        ClsRpt_CoRpt first;
        first.setDBOsmira(osmira);
        first.setDBZanchiRitu(kase.zanchiRitu);
        app.prompter().answer(vbOK);
        ReportFillerAccess::zanchiIchiran(first, *areaRecord(kase.area));
        EXPECT_EQ(app.prompter().boxes().size(), 1);
        const QList<PageRecord> written = recordPages(*first.excelJob().obOutBook);
        ASSERT_EQ(written.size(), 1);
        EXPECT_EQ(written[0].sheet, QStringLiteral("10-1(標５)"));
        EXPECT_EQ(written[0].values.value("F_CHIIKI"), QStringLiteral("（標－５）"));
        // The second parcel stands in row 1: a record that did not load leaves no gap.
        EXPECT_EQ(written[0].values.value("F_CHIBAN_1"), QStringLiteral("2番"));
        EXPECT_FALSE(written[0].values.contains("F_CHIBAN_2"));
    }
    app.prompter().clear();
    tooLarge(kase.remaining2);
    // One answer for each of the two parcels, as each failed load shows a box of its own.
    app.prompter().answer(vbOK);
    app.prompter().answer(vbOK);
    job.setDBZanchiRitu(kase.zanchiRitu);
    ReportFillerAccess::zanchiIchiran(job, *areaRecord(kase.area));
    EXPECT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(job.reportPageCount(), 0) << "no parcel loads: no page";
    EXPECT_FALSE(job.excelJob().obTplBook);
}

TEST_F(FormUchiwakeTest, ZanchiIchiranRowTakesTheNinePointRuleAndDropsATrailingPoint) {
    struct Case {
        const char* chiban;
        double tanka;
        bool small;
        const char* tankaText;
    };
    // Up to 12 bytes on the widest line keep the size, more take 9 points. The last lot number is
    // longer than 12 bytes in all, but its wider line has exactly 12. The prices show the
    // decimals: 1234.5 keeps its one, 1234 prints without a point and 0.25 keeps the leading zero.
    const Case cases[] = {
        {"1234-5678901", 1234.5, false, "1,234.5 円／㎡"},   // 12 bytes keep the template's size
        {"1234-56789012", 1234, true, "1,234 円／㎡"},       // 13 bytes
        {"１２３４５６７", 0.25, true, "0.25 円／㎡"},         // 14 bytes in seven wide letters
        {"12\r\n1234-5678901", 12, false, "12 円／㎡"},       // the widest line counts
    };
    useCase();
    // Print16 fills a row of the current page and adds none, so the test opens the template and
    // makes the page itself.
    ASSERT_TRUE(job.openTemplate(uchiwake::zanchiIchiran().stem + reportFileExtension(), QStringLiteral("10-1")));
    ASSERT_TRUE(job.addPage());
    // Measured before a row is written, as writing a long lot number changes the size.
    const double templateSize = [&] {
        const auto area = job.excelJob().obOutSheet.range(QStringLiteral("F_CHIBAN_1"));
        const Sheet& sheet = job.excelJob().obOutSheet.sheet();
        return job.excelJob().obOutBook->style(sheet.cell(area->row1, area->col1).style).fontSize;
    }();
    qint32 n = 1;
    for (const Case& c : cases) {
        ClsTOMZanchi record;
        ASSERT_TRUE(record.LoadData(*osmira, kase.zanchiRitu, kase.remaining1));
        // With the calculation off, the price per m² set below is printed as given and not worked
        // out again from the record.
        record.setCalcEnable(false);
        record.setCOLDATA(QStringLiteral("F_CHIBAN"), QString::fromUtf8(c.chiban));
        record.setCOLDATA(QStringLiteral("F_HOSHOGAKU_TANKA"), c.tanka);
        EXPECT_FALSE(job.Print16(record, n)) << "a row adds no page";
        const QString place = uchiwake::rowName(QStringLiteral("F_CHIBAN"), n);
        const auto area = job.excelJob().obOutSheet.range(place);
        const Sheet& sheet = job.excelJob().obOutSheet.sheet();
        EXPECT_EQ(job.excelJob().obOutBook->style(sheet.cell(area->row1, area->col1).style).fontSize,
                  c.small ? 9 : templateSize)
            << c.chiban;
        const Values v = pages().last().values;
        EXPECT_EQ(v.value(uchiwake::rowName(QStringLiteral("F_HOSHOGAKU_TANKA"), n)), QString::fromUtf8(c.tankaText));
        EXPECT_EQ(v.contains(QStringLiteral("F_HYOJUNCHI_KAKAKU_1")), true);
        // The test moves the row on itself, so the four cases take rows 1 to 4 of the same page.
        ++n;
    }
    EXPECT_TRUE(job.singlePrint());
    EXPECT_EQ(job.reportPageCount(), 1);
}

// ---- Form 10-3 --------------------------------------------------------------------------------------

TEST_F(FormUchiwakeTest, KakuchiKijunPrintsUnitsJoinsAreaLinesAndGoesOnToASecondPage) {
    useCase();
    const QString youto = KakusaCase::youto();
    setArea(kase.area, QStringLiteral("F_HYOJUN_FUGOU"), 3);
    // Several items feed one place: depth 30 / frontage 12 gives the 2.5 beside 奥行長大, and the
    // height word with its distance gives 1.5ｍ高い.
    addStandard(kase.area, QStringLiteral("地積"), QStringLiteral("1500"));
    addStandard(kase.area, QStringLiteral("奥行"), QStringLiteral("30"));
    addStandard(kase.area, QStringLiteral("間口"), QStringLiteral("12"));
    addStandard(kase.area, QStringLiteral("高低"), QStringLiteral("高い"));
    addStandard(kase.area, QStringLiteral("高低-接面距離"), QStringLiteral("1.5"));
    const QStringList first{"優る", "普通", "やや劣る", "劣る", "相当に劣る"};
    const QStringList second{"普通", "劣る", "", "", ""};
    // The first title row goes to the heading places F_DATA0_1 to F_DATA0_5 and uses up no table
    // row.
    addKijunRow(kase.area, 1, youto, 1, 0, QString(), first);
    // An end of 0 or an empty end leaves the range open: 500 and 0 print as 500㎡以上, and 2 with no
    // end as 2以上. The next row is a continuation, so its range joins the text of this item on a
    // new line instead of taking a table row.
    addKijunRow(kase.area, 1, youto, 2, 1, QStringLiteral("地積"), {"200", "500", "500", "0"});
    addKijunRow(kase.area, 1, youto, 3, 2, QStringLiteral("地積"), {"1000", "2000"});
    addKijunRow(kase.area, 1, youto, 4, 1, QStringLiteral("奥行長大"), {"2", ""});
    addKijunRow(kase.area, 1, youto, 5, 1, QStringLiteral("高低"), {"", "", "等高"});
    addKijunRow(kase.area, 1, youto, 6, 0, QString(), second);
    // Table row 6, because the title row before it takes rows 4 and 5 as a heading block.
    addKijunRow(kase.area, 1, youto, 7, 1, QStringLiteral("間口狭小"), {"8", ""});
    // Table rows 7 to 20: the twentieth starts the second page.
    for (int i = 0; i < 14; ++i)
        addKijunRow(kase.area, 1, youto, 8 + i, 1, QStringLiteral("形状%1").arg(i + 1), {"", "", "不整形"});
    // Rows of another use are not the area's table.
    addKijunRow(kase.area, 1, QStringLiteral("混在住宅地域"), 1, 1, QStringLiteral("地積"), {"1", "2"});

    ASSERT_TRUE(job.Print18(*areaRecord(kase.area), 3));
    const QList<PageRecord> written = pages();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].sheet, QStringLiteral("10-3(標３)"));
    EXPECT_EQ(written[1].sheet, QStringLiteral("10-3(2)(標３)"));
    const Values& v = written[0].values;
    const Values expected{
        {"F_CHIIKI", "（標－３）"},
        {"F_DATA0_1", "優る"}, {"F_DATA0_2", "普通"}, {"F_DATA0_3", "やや劣る"}, {"F_DATA0_4", "劣る"},
        {"F_DATA0_5", "相当に劣る"},
        {"F_KOMOKU1", "地積"}, {"F_HYOJUN_NO1", "1,500㎡"},
        {"F_DATA1_1", "200～500㎡未満\r\n1,000～2,000㎡未満"}, {"F_DATA1_2", "500㎡以上"},
        {"F_KOMOKU2", "奥行長大"}, {"F_HYOJUN_NO2", "2.5"}, {"F_DATA2_1", "2以上"},
        {"F_KOMOKU3", "高低"}, {"F_HYOJUN_NO3", "1.5ｍ高い"}, {"F_DATA3_2", "等高"},
        // The title row in the middle of the page: a heading block of two rows.
        {"F_KOMOKU4", "比較項目"}, {"F_HYOJUN_NO4", "標準地"}, {"F_DATA4_1", "区分"},
        {"F_DATA5_1", "普通"}, {"F_DATA5_2", "劣る"},
        {"F_KOMOKU6", "間口狭小"}, {"F_HYOJUN_NO6", "12ｍ"}, {"F_DATA6_1", "8ｍ以上"},
    };
    // Compares the listed names alone; the fourteen shape rows are checked by their ends below,
    // 形状13 in row 19 and 形状14 in row 1 of the next page.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(v.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(v.value("F_KOMOKU19"), QStringLiteral("形状13"));
    // Row 5 is the lower half of the heading block and belongs to the merged cell of row 4, so it
    // gets no item text.
    EXPECT_FALSE(v.contains("F_KOMOKU5"));
    const Values& p2 = written[1].values;
    EXPECT_EQ(p2.value("F_CHIIKI"), QStringLiteral("（標－３）"));
    EXPECT_EQ(p2.value("F_DATA0_1"), QStringLiteral("普通")) << "the current titles head the next page";
    EXPECT_EQ(p2.value("F_DATA0_2"), QStringLiteral("劣る"));
    EXPECT_EQ(p2.value("F_KOMOKU1"), QStringLiteral("形状14"));
    EXPECT_EQ(p2.value("F_DATA1_2"), QStringLiteral("不整形"));
    // The heading block's cells are merged on the page.
    const Sheet& sheet = job.excelJob().obOutBook->sheet(job.excelJob().obOutBook->sheetIndex(written[0].sheet));
    const ExcelSheet page(job.excelJob().obOutBook, sheet.id());
    // The heading cell must begin at row 4's place and end at row 5's, in the column of the item
    // names.
    const CellArea top = *page.range(QStringLiteral("F_KOMOKU4"));
    const CellArea under = *page.range(QStringLiteral("F_KOMOKU5"));
    bool merged = false;
    for (const CellArea& area : sheet.merges)
        merged = merged || (area.row1 == top.row1 && area.row2 == under.row1 && area.col1 == top.col1);
    EXPECT_TRUE(merged);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FormUchiwakeTest, KakuchiKijunOfPaddyFieldsBindsTheUseAndTakesAres) {
    useCase();
    // The quote in the name would end a text literal early, so the criteria are found only if the
    // use is bound as a parameter.
    const QString youto = QStringLiteral("田地地域'O");
    const qint32 area = kase.folder.addArea(4, 7, youto);
    addStandard(area, QStringLiteral("地積"), QStringLiteral("1500"));
    // No title row comes first here; the items still start at table row 1. Region kind 7 takes
    // ares as its unit.
    addKijunRow(area, 7, youto, 1, 1, QStringLiteral("地積"), {"10", "20", "1000", ""});
    // No standard-land content is stored for this item, so the text given with the criteria row
    // itself is what can be printed.
    addKijunRow(area, 7, youto, 2, 1, QStringLiteral("管理の程度"), {"", "", "良"}, QStringLiteral("普通"));
    ASSERT_TRUE(job.Print18(*areaRecord(area), 3));
    const Values v = pages().last().values;
    EXPECT_EQ(v.value("F_DATA1_1"), QStringLiteral("10～20ｱｰﾙ未満"));
    EXPECT_EQ(v.value("F_DATA1_2"), QStringLiteral("1000ｱｰﾙ以上")) << "no commas in ares";
    EXPECT_EQ(v.value("F_HYOJUN_NO1"), QStringLiteral("1,500ｱｰﾙ"));
    EXPECT_EQ(v.value("F_HYOJUN_NO2"), QStringLiteral("普通")) << "the row's own standard-land content";
    const qint32 none = kase.folder.addArea(5, 1, KakusaCase::youto());
    EXPECT_FALSE(job.Print18(*areaRecord(none), 3)) << "no criteria rows, no page";
}

TEST_F(FormUchiwakeTest, KakuchiKijunSkipsTheRowsTheEditorHidesForTheUse) {
    useCase();
    const QString youto = QStringLiteral("小規模開発地域（標準住宅地域）");
    const QStringList titles{"優る", "普通", "劣る", "", ""};
    const QStringList after{"A", "B", "C", "", ""};
    // Rows 10 and 11 (the title before 高低, and 高低) are hidden for this use.
    const qint32 middle = kase.folder.addArea(6, 5, youto);
    // F_ROW jumps from 2 to 10 because the hidden rows are known by their number and not by their
    // position, so the numbers matter here.
    addKijunRow(middle, 5, youto, 1, 0, QString(), titles);
    addKijunRow(middle, 5, youto, 2, 1, QStringLiteral("形状"), {"", "", "不整形"});
    addKijunRow(middle, 5, youto, 10, 0, QString(), titles);
    addKijunRow(middle, 5, youto, 11, 1, QStringLiteral("高低"), {"", "", "等高"});
    addKijunRow(middle, 5, youto, 12, 0, QString(), after);
    addKijunRow(middle, 5, youto, 13, 1, QStringLiteral("方位"), {"", "", "南"});
    // The same hidden pair, but with nothing after it, which covers a table that ends on a hidden
    // row.
    const qint32 last = kase.folder.addArea(7, 5, youto);
    addKijunRow(last, 5, youto, 1, 0, QString(), titles);
    addKijunRow(last, 5, youto, 2, 1, QStringLiteral("形状"), {"", "", "不整形"});
    addKijunRow(last, 5, youto, 10, 0, QString(), titles);
    addKijunRow(last, 5, youto, 11, 1, QStringLiteral("高低"), {"", "", "等高"});

    ASSERT_TRUE(job.Print18(*areaRecord(middle), 3));
    const Values v = pages().last().values;
    // 形状 takes row 1, the title of F_ROW 12 takes rows 2 and 3 as a heading block with its texts
    // in row 3, and 方位 follows in row 4. The hidden pair leaves no empty rows.
    EXPECT_EQ(v.value("F_KOMOKU1"), QStringLiteral("形状"));
    EXPECT_EQ(v.value("F_KOMOKU2"), QStringLiteral("比較項目")) << "the next title row prints";
    EXPECT_EQ(v.value("F_DATA3_1"), QStringLiteral("A"));
    EXPECT_EQ(v.value("F_KOMOKU4"), QStringLiteral("方位"));
    EXPECT_EQ(v.value("F_DATA4_2"), QStringLiteral("南"));
    for (const QString& value : v)
        EXPECT_NE(value, QStringLiteral("高低"));

    ASSERT_TRUE(job.Print18(*areaRecord(last), 3));
    const Values w = pages().last().values;
    EXPECT_EQ(w.value("F_KOMOKU1"), QStringLiteral("形状"));
    // Neither the hidden title nor its item opens a second table row.
    EXPECT_FALSE(w.contains("F_KOMOKU2"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "高低 last fails nothing";
}

TEST_F(FormUchiwakeTest, KakuchiKijunWritesEveryPlaceOfItsTemplate) {
    useCase();
    const QString youto = KakusaCase::youto();
    // Gives the item a standard-land text, so that the F_HYOJUN_NO place of each row is filled.
    addStandard(kase.area, QStringLiteral("形状"), QStringLiteral("整形"));
    // One title row and kKijunRows items fill exactly one page. Each item has a start text in all
    // five columns, so no place of its row stays blank.
    addKijunRow(kase.area, 1, youto, 1, 0, QString(), {"優る", "普通", "やや劣る", "劣る", "相当に劣る"});
    for (int m = 1; m <= uchiwake::kKijunRows; ++m)
        addKijunRow(kase.area, 1, youto, 1 + m, 1, QStringLiteral("形状"), {"a", "", "b", "", "c", "", "d", "", "e", ""});
    ASSERT_TRUE(job.Print18(*areaRecord(kase.area), 3));
    ASSERT_EQ(pages().size(), 1);
    // Each of the 19 rows has an item, a standard-land text and five columns, 7 × 19 = 133 names;
    // five titles and the area label make 139.
    crossCheck(uchiwake::kakuchiKijun().stem, 139);
}
