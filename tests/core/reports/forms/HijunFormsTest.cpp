#include <gtest/gtest.h>

#include "core/common/MduMain.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/forms/HijunForms.h"
#include "core/reports/ProgramTemplates.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "core/timeadjust/HendoPeriodRows.h"
#include "support/CaseFolder.h"
#include "support/DbFixtures.h"
#include "support/Form6Fixtures.h"
#include "support/HendoCase.h"
#include "support/HijunFormsAccess.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <QDir>
#include <QSet>

using namespace pel;
using namespace pel::test;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Adopts a new transaction case of 1 March 2023 (令和5年) numbered number1 and number3 into
// transaction slot k of the area, with its circumstances correction and content texts, the slot's
// decided differential and its stored price.
void adoptCase(CaseFolder& folder, qint32 area, int k, const QString& number1, qint32 number3, double hosei,
               const QString& naiyo, const QString& naiyoEtc, double kakusa = 0, double kakaku = 0,
               const QString& caseDate = QStringLiteral("20230301")) {
    const qint32 code = folder.addComparable(CaseFolder::kToriJirei, number1, 0, number3, QString(), 80000);
    folder.hikaku().execute(QStringLiteral("UPDATE T_TORIJIREI SET F_JIREI_JITEN_ERA = ?, F_JIREI_JITEN_YY = ?, "
                                           "F_JIREI_JITEN_MM = ?, F_JIREI_JITEN_DD = ?, F_JIREI_JIJYO_HOSEI = ?, "
                                           "F_JIREI_JIJYO_NAIYO = ?, F_JIREI_JIJYO_NAIYO_ETC = ? WHERE F_CODE = ?"),
                            {s("令和"), caseDate.left(4).toInt() - 2018, caseDate.mid(4, 2).toInt(),
                             caseDate.mid(6, 2).toInt(), hosei, naiyo, naiyoEtc, code});
    const QString kk = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_TJIREI_%1_NO1 = ?, F_TJIREI_%1_NO2 = ?, "
                                           "F_TJIREI_%1_JITEN = '', F_TJ%1_SHUSEI_KAKUSA = ?, F_TJ%1_KAKAKU = ? "
                                           "WHERE F_CODE = ?")
                                .arg(kk),
                            {number1, number3, kakusa, kakaku, area});
}

// Adopts a new point of the kind (published or benchmark) dated 1 January 2024 into the area's
// slot of that kind, shown as symbol, with its stored price.
void adoptPoint(CaseFolder& folder, qint32 area, qint32 kind, const QString& number1, const QString& symbol,
                double kakaku) {
    folder.addComparable(kind, number1, 5, 3, QStringLiteral("20240101"), 300000);
    const QString prefix = kind == CaseFolder::kKouji ? QStringLiteral("F_KOUJI") : QStringLiteral("F_KIJUN");
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET %1_NO1 = ?, %1_NO2 = 5, %1_NO3 = 3, "
                                           "%1_JITEN = '20240101', %1_FUGOU = ?, %1_KAKAKU = ? WHERE F_CODE = ?")
                                .arg(prefix),
                            {number1, symbol, kakaku, area});
}

void setArea(CaseFolder& folder, qint32 area, const QString& hyojunFugou, double hijunKakaku, const QString& riyu) {
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_FUGOU = ?, F_HIJUN_KAKAKU = ?, "
                                           "F_HIJUN_RIYU = ?, F_KIJUN_KAKAKU_A = 299000, F_KIJUN_KAKAKU_B = 288000 "
                                           "WHERE F_CODE = ?"),
                            {hyojunFugou, hijunKakaku, riyu, area});
}

std::unique_ptr<ClsTOMJyokyo> areaRecord(CaseFolder& folder, qint32 code) {
    auto area = std::make_unique<ClsTOMJyokyo>();
    area->setCOLDATA(QStringLiteral("F_CODE"), code);
    EXPECT_TRUE(area->ReadPrimary(folder.osmira()));
    return area;
}

// The case of form 3, valued on 1 July 2024:
//   mixed (standard land 3): two transaction cases of its own, 12-3 (95, 売急ぎ) and 7 (103.5, no
//     content), its own published point 住-1, and a similar area (regional differential −5)
//     adopting the published point 商-2 priced 200,000;
//   cases (standard land 4): four transaction cases, corrected to 90 (content 売急ぎ, the other
//     content 親族間 for the first);
//   points (standard land 5): its own published and benchmark points;
//   bare (standard land 6): no comparable.
struct Form3Case {
    explicit Form3Case(const QString& path) : folder(path) {
        folder.addTitle(s("令和"), 6, 7, 1);
        makeOwnedDatabase(folder.file(QStringLiteral("ZanchiRitu.MDB")));
        mixed = folder.addArea(1);
        setArea(folder, mixed, QStringLiteral("3"), 123456, s("取引事例を重視した。"));
        adoptCase(folder, mixed, 1, QStringLiteral("12"), 3, 95, s("売急ぎ"), QString(), -2.5, 98765);
        adoptCase(folder, mixed, 2, QStringLiteral("7"), 0, 103.5, QString(), QStringLiteral("  "), 0, 81000);
        adoptPoint(folder, mixed, CaseFolder::kKouji, s("住"), QStringLiteral("住-1"), 301000);
        folder.addComparable(CaseFolder::kKouji, s("商"), 2, 1, QStringLiteral("20240101"), 200000);
        const qint32 similar =
            folder.addSimilarArea(mixed, 1, CaseFolder::kKouji, s("商"), 2, 1, QStringLiteral("20240101"));
        folder.osmira().execute(
            QStringLiteral("UPDATE T_RUIJI SET F_KOUJI_FUGOU = ?, F_CHIIKI_SHUSEI_KAKUSA = -5 WHERE F_CODE = ?"),
            {s("商-2"), similar});

        cases = folder.addArea(2);
        setArea(folder, cases, QStringLiteral("4"), 90000, s("四事例"));
        for (int k = 1; k <= 4; ++k)
            adoptCase(folder, cases, k, QStringLiteral("2%1").arg(k), 0, 90, s("売急ぎ"),
                      k == 1 ? s("親族間") : QString(), k, 70000 + k);

        points = folder.addArea(3);
        setArea(folder, points, QStringLiteral("5"), 0, s("公示価格を規準とした。"));
        adoptPoint(folder, points, CaseFolder::kKouji, s("東"), QStringLiteral("東-1"), 310000);
        adoptPoint(folder, points, CaseFolder::kKijun, s("西"), QStringLiteral("西-1"), 290000);

        bare = folder.addArea(4);
        setArea(folder, bare, QStringLiteral("6"), 50000, s("事例なし"));
    }
    CaseFolder folder;
    qint32 mixed = 0;
    qint32 cases = 0;
    qint32 points = 0;
    qint32 bare = 0;
};

class HijunFormsTest : public AppTest {
protected:
    void SetUp() override {
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
        const QString card = app.path(QStringLiteral("program/Card"));
        QDir().mkpath(card);
        SetCardMDBPath(card);
        // The eras the valuation date is read in.
        loadMstCaches(card);
    }
    // A job on the case folder with its calculator loaded, as the comparison-price sheet makes it.
    static std::unique_ptr<ClsRpt_CoRpt> jobOn(CaseFolder& folder) {
        if (!QFile::exists(folder.file(QStringLiteral("ZanchiRitu.MDB"))))
            makeOwnedDatabase(folder.file(QStringLiteral("ZanchiRitu.MDB")));
        auto job = std::make_unique<ClsRpt_CoRpt>();
        job->setDBPath(folder.path());
        job->CreateJitenShuseiObj(folder.path());
        return job;
    }
    static QList<PageRecord> pages(ClsRpt_CoRpt& job) { return recordPages(*job.excelJob().obOutBook); }
    // The names of the template (workbook-scoped names and shapes).
    QSet<QString> templateNamesOf(const QString& stem) const {
        QString why;
        const std::optional<Workbook> book =
            xlsx::load(app.programFolder() + QStringLiteral("Xls/") + stem + reportFileExtension(), why);
        EXPECT_TRUE(book) << why.toStdString();
        const QStringList names = book ? templateNames(*book) : QStringList();
        return QSet<QString>(names.cbegin(), names.cend());
    }
    // The names that hold a value on any of the pages.
    static QSet<QString> written(const QList<PageRecord>& made) {
        QSet<QString> names;
        for (const PageRecord& page : made)
            for (auto it = page.values.cbegin(); it != page.values.cend(); ++it)
                names.insert(it.key());
        return names;
    }
    static QString listed(QSet<QString> names) {
        QStringList sorted(names.cbegin(), names.cend());
        sorted.sort();
        return sorted.join(QLatin1Char(' '));
    }
};

struct Cell {
    const char* name;
    const char* value;  // nullptr: no value
};

void expectCells(const PageRecord& page, std::initializer_list<Cell> cells) {
    for (const Cell& cell : cells) {
        const QString name = QLatin1String(cell.name);
        if (cell.value)
            EXPECT_EQ(page.values.value(name).toStdString(), std::string(cell.value)) << cell.name;
        else
            EXPECT_FALSE(page.values.contains(name)) << cell.name << " = " << page.values.value(name).toStdString();
    }
}

}  // namespace

// ---- Form 3 ----------------------------------------------------------------------------------------

TEST_F(HijunFormsTest, Form3ColumnsComeInTheFormsOrderWithTheirCorrections) {
    Form3Case kase(app.path(QStringLiteral("Case")));
    auto job = jobOn(kase.folder);
    auto mixed = areaRecord(kase.folder, kase.mixed);
    qint32 panel = 1;
    ASSERT_TRUE(job->Print03(*mixed, panel));
    EXPECT_TRUE(job->singlePrint());
    const QList<PageRecord> made = pages(*job);
    ASSERT_EQ(made.size(), 1);
    expectCells(made[0], {
        {"F_HYOJUN_FUGOU_1", "３"},
        // The area's own transaction cases first, numbered by their slots, wide.
        {"F_NUMBER_1_1", "１２－３"},
        {"F_NUMBER_1_2", "７"},
        {"F_KAKAKU_1_1", "80,000"},
        {"F_JIJYO_BUNSHI_1_1", "100"},
        {"F_JIJYO_BUNBO_1_1", "95.00"},
        {"F_JIJYO_NAIYO_1_1", "(売急ぎ5%)"},
        {"F_JIJYO_BUNBO_1_2", "103.50"},
        {"F_JIJYO_NAIYO_1_2", "(3.5%)"},
        {"F_JITEN_MONTH_1_1", "( 16ヶ月修正 )"},
        {"F_JITEN_BUNSHI_1_1", "100.00"},
        {"F_JITEN_BUNBO_1_1", "100"},
        {"F_HYOJUN_BUNSHI_1_1", "100"},
        {"F_HYOJUN_BUNBO_1_1", "97.50"},
        {"F_HYOJUN_BUNBO_1_2", "100.00"},
        {"F_CHIIKI_BUNSHI_1_1", "/"},
        {"F_CHIIKI_BUNBO_1_1", "100"},
        {"F_SHISAN_KAKAKU_1_1", "98,765"},
        {"F_SHISAN_KAKAKU_1_2", "81,000"},
        // With a transaction case printed, column 1 carries the comparison price.
        {"F_HIJUN_KAKAKU_1_1", "123,456"},
        {"F_HIJUN_KAKAKU_1_2", nullptr},
        // Then the similar area's published point: its symbol alone, its regional differential.
        {"F_NUMBER_1_3", "商－２"},
        {"F_KAKAKU_1_3", "200,000"},
        {"F_JIJYO_BUNBO_1_3", "100"},
        {"F_JIJYO_NAIYO_1_3", nullptr},
        {"F_JITEN_MONTH_1_3", "( 6ヶ月修正 )"},
        {"F_CHIIKI_BUNSHI_1_3", "95.00"},
        {"F_SHISAN_KAKAKU_1_3", "190,000"},
        {"F_HIJUN_KAKAKU_1_3", "190,000"},
        // Then the area's own published point, "公-" before its symbol.
        {"F_NUMBER_1_4", "公－住－１"},
        {"F_CHIIKI_BUNSHI_1_4", "/"},
        {"F_SHISAN_KAKAKU_1_4", "301,000"},
        {"F_HIJUN_KAKAKU_1_4", "299,000"},
        {"F_HIJUN_RIYU_1", "取引事例を重視した。"},
        {"F_HYOJUN_FUGOU_2", nullptr},
    });
}

// The figures of a printed column: "321,657" → 321657; "/" (no regional correction) → 100.
double printed(const PageRecord& page, const QString& stem, int c) {
    const QString text = page.values.value(QStringLiteral("%1_1_%2").arg(stem).arg(c));
    if (text == QStringLiteral("/"))
        return 100;
    bool ok = false;
    const double value = QString(text).remove(QLatin1Char(',')).toDouble(&ok);
    EXPECT_TRUE(ok) << stem.toStdString() << "_1_" << c << " = " << text.toStdString();
    return value;
}

// The case of form 3 with the rates of two periods stored for every area (2023: 2.3, 2022: −1.5)
// and every rate and price recalculated as the title page does; area `twin` adopts a published
// point priced and dated as the area `points`' own (300,000, 1 January 2024), saved by the
// comparison card where `points`' is left by the land-price import. Of the area `cases`, case 21
// is reduced for a building on it (90), case 22's reduction of 90 is struck out, and case 23 has
// neither a reduction nor a circumstances correction entered (both 0). Each column's trial price
// is its price × 事情 × 時点 × 建付減価 × 標準化 × 地域 as printed, truncated to the yen, and the two
// points print alike.
TEST_F(HijunFormsTest, Form3TrialPricesAgreeWithTheirPrintedFactors) {
    Form3Case kase(app.path(QStringLiteral("Case")));
    CaseFolder& folder = kase.folder;
    const auto setCase = [&](const char* number1, double tateKbn, double tateHosei, double jijyoHosei) {
        folder.hikaku().execute(QStringLiteral("UPDATE T_TORIJIREI SET F_JIREI_TATE_KBN = ?, F_JIREI_TATE_HOSEI = ?, "
                                               "F_JIREI_JIJYO_HOSEI = ? WHERE F_NUMBER1 = ?"),
                                {tateKbn, tateHosei, jijyoHosei, QString::fromLatin1(number1)});
    };
    setCase("21", 0, 90, 90);
    setCase("22", 1, 90, 90);
    setCase("23", 0, 0, 0);
    const qint32 twin = folder.addArea(5);
    setArea(folder, twin, QStringLiteral("7"), 0, s("カードの公示地"));
    adoptPoint(folder, twin, CaseFolder::kKouji, s("北"), QStringLiteral("北-1"), 0);
    folder.saveAsTheCard(CaseFolder::kKouji,
                         folder.hikaku().scalar(QStringLiteral("SELECT F_CODE FROM T_KOUJI WHERE F_NUMBER1 = ?"), {s("北")}).toInt());
    const QStringList starts = {QStringLiteral("20230701"), QStringLiteral("20220701")};
    for (const qint32 area : {kase.mixed, kase.cases, kase.points, kase.bare, twin}) {
        for (const auto& [from, nintei] : {std::pair{QStringLiteral("20230701"), 2.3}, {QStringLiteral("20220701"), -1.5}}) {
            ASSERT_TRUE(saveHendoPeriod(folder.osmira(), area, from, nintei, starts));
        }
    }
    {
        ClsJitenShuseiT recalc;
        recalc.DBPath(folder.path());
        recalc.LoadData();
        recalc.SaveData(true);
    }

    auto job = jobOn(folder);
    for (const qint32 code : {kase.mixed, kase.cases, kase.points, twin}) {
        auto area = areaRecord(folder, code);
        qint32 panel = 1;
        ASSERT_TRUE(job->Print03(*area, panel));
    }
    const QList<PageRecord> made = pages(*job);
    ASSERT_EQ(made.size(), 4);
    int columns = 0;
    for (const PageRecord& page : made) {
        for (int c = 1; c <= 4; ++c) {
            if (!page.values.contains(QStringLiteral("F_SHISAN_KAKAKU_1_%1").arg(c)))
                continue;
            ++columns;
            const auto ratio = [&](const char* stem) {
                return printed(page, QStringLiteral("F_%1_BUNSHI").arg(QLatin1String(stem)), c) /
                       printed(page, QStringLiteral("F_%1_BUNBO").arg(QLatin1String(stem)), c);
            };
            const double expected = printed(page, QStringLiteral("F_KAKAKU"), c) * ratio("JIJYO") * ratio("JITEN") *
                                    ratio("TATE") * ratio("HYOJUN") * ratio("CHIIKI");
            const double shisan = printed(page, QStringLiteral("F_SHISAN_KAKAKU"), c);
            EXPECT_LE(shisan, expected + 1e-6) << page.sheet.toStdString() << " column " << c;
            EXPECT_GT(shisan + 1, expected) << page.sheet.toStdString() << " column " << c;
        }
    }
    EXPECT_EQ(columns, 4 + 4 + 2 + 1);
    // The reduction stands on every column: the case's own, else 100.
    expectCells(made[1], {
        {"F_TATE_BUNSHI_1_1", "100"},
        {"F_TATE_BUNBO_1_1", "90.00"},
        {"F_TATE_BUNBO_1_2", "100.00"},
        {"F_TATE_BUNBO_1_3", "100.00"},
        {"F_JIJYO_BUNBO_1_3", "100.00"},
        {"F_TATE_BUNBO_1_4", "100.00"},
    });
    expectCells(made[0], {{"F_TATE_BUNBO_1_1", "100.00"}, {"F_TATE_BUNSHI_1_3", "100"}, {"F_TATE_BUNBO_1_3", "100"}});
    // 1 January 2024: six months of 2023 at 2.3.
    for (const PageRecord* page : {&made[2], &made[3]}) {
        expectCells(*page, {
            {"F_JITEN_MONTH_1_1", "( 6ヶ月修正 )"},
            {"F_JITEN_BUNSHI_1_1", "101.15"},
            {"F_KAKAKU_1_1", "300,000"},
            {"F_SHISAN_KAKAKU_1_1", "303,450"},
        });
    }
}

TEST_F(HijunFormsTest, Form3SecondPanelsAndAreasWithoutCases) {
    Form3Case kase(app.path(QStringLiteral("Case")));
    auto job = jobOn(kase.folder);
    auto points = areaRecord(kase.folder, kase.points);
    auto bare = areaRecord(kase.folder, kase.bare);
    qint32 first = 1;
    qint32 second = 2;
    ASSERT_TRUE(job->Print03(*points, first));
    EXPECT_FALSE(job->Print03(*bare, second)) << "the second panel goes on the page made last";
    const QList<PageRecord> made = pages(*job);
    ASSERT_EQ(made.size(), 1);
    expectCells(made[0], {
        // Points only: no comparison price, column 1 carries the point's 規準価格.
        {"F_NUMBER_1_1", "公－東－１"},
        {"F_HIJUN_KAKAKU_1_1", "299,000"},
        {"F_NUMBER_1_2", "基－西－１"},
        {"F_SHISAN_KAKAKU_1_2", "290,000"},
        {"F_HIJUN_KAKAKU_1_2", "288,000"},
        // An area without comparables writes only its reason.
        {"F_HIJUN_RIYU_2", "事例なし"},
        {"F_HYOJUN_FUGOU_2", nullptr},
        {"F_HIJUN_KAKAKU_2_1", nullptr},
    });
}

TEST_F(HijunFormsTest, Form3CircumstancesContentPrefersTheOtherContent) {
    Form3Case kase(app.path(QStringLiteral("Case")));
    auto job = jobOn(kase.folder);
    auto cases = areaRecord(kase.folder, kase.cases);
    qint32 panel = 1;
    ASSERT_TRUE(job->Print03(*cases, panel));
    expectCells(pages(*job).value(0), {
        {"F_JIJYO_NAIYO_1_1", "(親族間10%)"},
        {"F_JIJYO_NAIYO_1_2", "(売急ぎ10%)"},
        {"F_NUMBER_1_4", "２４"},
        {"F_HYOJUN_BUNBO_1_4", "104.00"},
        {"F_SHISAN_KAKAKU_1_4", "70,004"},
    });
}

TEST(HijunForms, ACaseNoSlotAdoptsHasNoNumber) {
    ClsTOMJyokyo area;
    HikakuItem item;
    item.kind = 3;
    item.source = 1;
    EXPECT_EQ(item.caseSlot(), nullptr);
    EXPECT_EQ(HikakuNumberText(item, area), QString());
    item.kind = 4;
    EXPECT_EQ(HikakuNumberText(item, area), QString());
}

TEST_F(HijunFormsTest, Form3WritesEveryNameOfItsTemplateAndNoOther) {
    Form3Case kase(app.path(QStringLiteral("Case")));
    auto job = jobOn(kase.folder);
    for (qint32 code : {kase.mixed, kase.cases, kase.points}) {
        auto area = areaRecord(kase.folder, code);
        for (qint32 panel : {1, 2}) {
            qint32 p = panel;
            job->Print03(*area, p);
        }
    }
    const QSet<QString> onTemplate = templateNamesOf(form3::kFile);
    EXPECT_EQ(onTemplate.size(), 132);
    const QSet<QString> made = written(pages(*job));
    EXPECT_EQ(listed(onTemplate - made), QString()) << "never written";
    EXPECT_EQ(listed(made - onTemplate), QString()) << "not on the template";
}

// ---- Form 4-1 --------------------------------------------------------------------------------------

// Two standard lands of a case valued on 1 July 2024 whose periods run from 1 July 2023 (recognised
// rate 2.3) and from 1 March 2023 (−1.5): area A with its similar area's case and two cases of its
// own, area B with its similar area's case and one of its own.
struct Form41Case {
    explicit Form41Case(const QString& path) : hendo(path) {
        CaseFolder& folder = hendo.folder;
        adoptCase(folder, hendo.a, 1, QStringLiteral("31"), 0, 100, QString(), QString());
        adoptCase(folder, hendo.a, 2, QStringLiteral("32"), 0, 100, QString(), QString(), 0, 0,
                  QStringLiteral("20231001"));
        adoptCase(folder, hendo.b, 1, QStringLiteral("41"), 0, 100, QString(), QString());
        clsTOMHendo row;
        row.Clear();
        row.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), hendo.a);
        row.setCOLDATA(QStringLiteral("F_NENDO"), QStringLiteral("2023"));
        row.setCOLDATA(QStringLiteral("F_FROM"), QStringLiteral("20230301"));
        row.setCOLDATA(QStringLiteral("F_TO"), QStringLiteral("20230701"));
        row.setCOLDATA(QStringLiteral("F_HENDO_NINTEI"), -1.5);
        EXPECT_TRUE(row.InsertRec(folder.osmira()));
    }
    HendoCase hendo;
};

TEST_F(HijunFormsTest, Form41RowsOfTwoStandardLandsWithAnEmptyRowBetween) {
    Form41Case kase(app.path(QStringLiteral("Case")));
    auto job = jobOn(kase.hendo.folder);
    auto a = areaRecord(kase.hendo.folder, kase.hendo.a);
    auto b = areaRecord(kase.hendo.folder, kase.hendo.b);
    ASSERT_TRUE(job->openTemplate(form41::kFile + reportFileExtension(), form41::kSheet));
    ASSERT_TRUE(job->addPage());
    job->excelJob().lnPageLine = 1;
    HijunFormsAccess::PrintJitenShuseiRitsu(*job, *a);
    HijunFormsAccess::PrintJitenShuseiRitsu(*job, *b);
    job->closeTemplate();
    EXPECT_EQ(job->excelJob().lnPageLine, 8);
    const QList<PageRecord> made = pages(*job);
    ASSERT_EQ(made.size(), 1);
    expectCells(made[0], {
        // Rows 1-3: area A, its similar area's case first, numbers as they are (not wide).
        {"F_NUMBER_1", "東-1"},
        {"F_NUMBER_2", "31"},
        {"F_NUMBER_3", "32"},
        {"F_NUMBER_4", nullptr},
        {"F_NUMBER_5", "西-2"},
        {"F_NUMBER_6", "41"},
        {"F_NUMBER_7", nullptr},
        // Period 1 (newest) in the last column, period 2 before it; both heads.
        {"F_DATE_2", "R5.7.1～R6.7.1"},
        {"F_DATE_1", "R5.3.1～R5.7.1"},
        {"F_MONTH_1", "16ヶ月"},
        {"F_YEARRITU_2_1", "2.3"},
        {"F_BUNSHI_2_1", "1+0.023×12／12"},
        {"F_JITEN_2_1", "=1.0230"},
        {"lbl_2_1_1", "("},
        {"lbl_2_1_2", ")"},
        // A falling rate brings its own sign.
        {"F_YEARRITU_1_1", "-1.5"},
        {"F_BUNSHI_1_1", "1-0.015×4／12"},
        // The area counts the oldest period by its own months (F_LASTROW_KBN 1): 1 − 0.015.
        {"F_JITEN_1_1", "=0.9850"},
        {"F_GOUKEI_1", "1.0076"},
        {"F_SHUSEIRITU_1", "100.76"},
        // A case of October 2023 counts no month of period 2.
        {"F_MONTH_3", "9ヶ月"},
        {"F_YEARRITU_1_3", nullptr},
        {"lbl_1_3_1", nullptr},
        {"F_BUNSHI_2_3", "1+0.023×9／12"},
    });
}

TEST_F(HijunFormsTest, Form41RowsPastTheLastGoOnANewPageWithTheirHeads) {
    Form41Case kase(app.path(QStringLiteral("Case")));
    auto job = jobOn(kase.hendo.folder);
    auto a = areaRecord(kase.hendo.folder, kase.hendo.a);
    ASSERT_TRUE(job->openTemplate(form41::kFile + reportFileExtension(), form41::kSheet));
    ASSERT_TRUE(job->addPage());
    job->excelJob().lnPageLine = 13;
    HijunFormsAccess::PrintJitenShuseiRitsu(*job, *a);
    job->closeTemplate();
    EXPECT_EQ(job->excelJob().lnPageLine, 3);
    const QList<PageRecord> made = pages(*job);
    ASSERT_EQ(made.size(), 2);
    expectCells(made[0], {{"F_NUMBER_13", "東-1"}, {"F_NUMBER_14", "31"}, {"F_DATE_2", "R5.7.1～R6.7.1"}});
    expectCells(made[1], {{"F_NUMBER_1", "32"}, {"F_NUMBER_2", nullptr}, {"F_DATE_2", "R5.7.1～R6.7.1"},
                          {"F_DATE_1", "R5.3.1～R5.7.1"}});
}

TEST_F(HijunFormsTest, Form41PrintsTheFirstFourOfSixPeriods) {
    CaseFolder folder(app.path(QStringLiteral("Case")));
    folder.addTitle(s("令和"), 6, 7, 1);
    const qint32 code = HendoCase::addDatedArea(folder, 1, s("古"), 1, QStringLiteral("20190301"));
    auto job = jobOn(folder);
    auto area = areaRecord(folder, code);
    EXPECT_EQ(job->jiten().KanteishiCnt(*area), 6);
    ASSERT_TRUE(job->Print04(*area));
    const QList<PageRecord> made = pages(*job);
    ASSERT_EQ(made.size(), 1);
    expectCells(made[0], {
        {"F_NUMBER_1", "古-1"},
        {"F_MONTH_1", "64ヶ月"},
        {"F_DATE_4", "R5.7.1～R6.7.1"},
        {"F_DATE_1", "R2.7.1～R3.7.1"},
        {"F_BUNSHI_1_1", "1+0.0×12／12"},
        {"F_GOUKEI_1", "1"},
        {"F_SHUSEIRITU_1", "100"},
    });
}

TEST_F(HijunFormsTest, Form41WritesEveryNameOfItsTemplateAndNoOther) {
    // Four periods and fourteen rows: a case of 2021 in a standard land of fifteen cases.
    CaseFolder folder(app.path(QStringLiteral("Case")));
    folder.addTitle(s("令和"), 6, 7, 1);
    const qint32 code = HendoCase::addDatedArea(folder, 1, s("古"), 1, QStringLiteral("20200901"));
    for (int k = 1; k <= 5; ++k)
        adoptCase(folder, code, k, QStringLiteral("5%1").arg(k), 0, 100, QString(), QString(), 0, 0,
                  QStringLiteral("20200901"));
    for (int gyo = 2; gyo <= 10; ++gyo) {
        const QString number = QStringLiteral("6%1").arg(gyo);
        folder.addComparable(CaseFolder::kToriJirei, number, 0, 1, QString(), 80000);
        folder.hikaku().execute(QStringLiteral("UPDATE T_TORIJIREI SET F_JIREI_JITEN_ERA = ?, F_JIREI_JITEN_YY = 2, "
                                               "F_JIREI_JITEN_MM = 9, F_JIREI_JITEN_DD = 1 WHERE F_NUMBER1 = ?"),
                                {s("令和"), number});
        folder.addSimilarArea(code, gyo, CaseFolder::kToriJirei, number, 0, 1, QString());
    }
    auto job = jobOn(folder);
    auto area = areaRecord(folder, code);
    ASSERT_TRUE(job->Print04(*area));
    const QSet<QString> onTemplate = templateNamesOf(form41::kFile);
    EXPECT_EQ(onTemplate.size(), 340);
    const QList<PageRecord> made = pages(*job);
    ASSERT_EQ(made.size(), 2) << "fifteen cases";
    const QSet<QString> names = written(made);
    EXPECT_EQ(listed(onTemplate - names), QString()) << "never written";
    EXPECT_EQ(listed(names - onTemplate), QString()) << "not on the template";
}

// ---- Form 4-2 --------------------------------------------------------------------------------------

TEST_F(HijunFormsTest, Form42OnePagePerPeriodThatCountsMonths) {
    HendoCase kase(app.path(QStringLiteral("Case")));
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_FUGOU = '3' WHERE F_CODE = ?"),
                                 {kase.a});
    auto job = jobOn(kase.folder);
    auto a = areaRecord(kase.folder, kase.a);
    auto b = areaRecord(kase.folder, kase.b);
    ClsJitenShuseiT calc;
    calc.DBPath(kase.folder.path());
    calc.LoadData();
    ASSERT_TRUE(job->Print05(calc, *a, 0));
    EXPECT_FALSE(job->singlePrint()) << "form 4-2 keeps the batch's naming";
    ASSERT_TRUE(job->Print05(calc, *b, 0)) << "area B's older period counts no month";
    const QList<PageRecord> made = pages(*job);
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made[0].sheet.toStdString(), "4-2(標３)");
    // Each renamed page frees the template's name for the next copy.
    EXPECT_EQ(made[1].sheet.toStdString(), "4-2(標３－2)");
    EXPECT_EQ(made[2].sheet.toStdString(), "4-2(標２)");
    expectCells(made[0], {
        {"F_JITEN", "R5.7.1 ～ R6.7.1"},
        {"F_CHIIKI", "( 標－３ )"},
        {"F_HENDO_KOUJI", "1.5"},
        {"F_MEMO_KOUJI", nullptr},
        {"F_HENDO_NINTEI", "2.3"},
        {"F_MEMO_NINTEI", "上昇傾向"},
        {"F_HENDO_RUIJI", nullptr},
    });
    // The older period of the same year has no row of its own: its rates stay empty.
    expectCells(made[1], {{"F_JITEN", "R5.3.1 ～ R5.7.1"}, {"F_HENDO_NINTEI", nullptr}, {"F_HENDO_KOUJI", nullptr}});
}

TEST_F(HijunFormsTest, Form42SingleFormPagesKeepTheirNamesAndEveryNameIsWritten) {
    HendoCase kase(app.path(QStringLiteral("Case")));
    kase.folder.osmira().execute(
        QStringLiteral("UPDATE T_HENDO SET F_HENDO_RUIJI = 0, F_MEMO_RUIJI = ?, F_HENDO_KIJUN = 1.2, F_MEMO_KIJUN = ?, "
                       "F_HENDO_KANTEISHI = 1.1, F_MEMO_KANTEISHI = ?, F_HENDO_KENKYU = 0.9, F_MEMO_KENKYU = ?, "
                       "F_HENDO_SHI = 1, F_MEMO_SHI = ?, F_MEMO_KOUJI = ?"),
        {s("事例なし"), s("基準地"), s("鑑定"), s("研究所"), s("その他"), s("公示")});
    auto job = jobOn(kase.folder);
    auto b = areaRecord(kase.folder, kase.b);
    auto a = areaRecord(kase.folder, kase.a);
    qint32 panel = 1;
    job->Print03(*b, panel);  // a single-form job
    ClsJitenShuseiT calc;
    calc.DBPath(kase.folder.path());
    calc.LoadData();
    ASSERT_TRUE(job->Print05(calc, *a, 0));
    const QList<PageRecord> made = pages(*job).mid(1);
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[0].sheet, QStringLiteral("4-2"));
    // A rate of 0 with a note prints "0.0" and the note.
    expectCells(made[0], {{"F_HENDO_RUIJI", "0.0"}, {"F_MEMO_RUIJI", "事例なし"}, {"F_HENDO_SHI", "1.0"}});
    const QSet<QString> onTemplate = templateNamesOf(form42::kFile);
    EXPECT_EQ(onTemplate.size(), 16);
    const QSet<QString> names = written(made);
    EXPECT_EQ(listed(onTemplate - names), QString()) << "never written";
    EXPECT_EQ(listed(names - onTemplate), QString()) << "not on the template";
}
