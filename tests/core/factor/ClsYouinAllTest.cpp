/*
 * Drives the comparison engine on a case folder of its own: the fixture writes areas, parcels,
 * comparables and factor rows, the engine loads them with LoadData or LoadDataRuijiPrt, and the
 * tests check its answers and what SaveData stores. Row 1 of the tree is the land compared
 * against, and the comparables follow from row 2. Mode and factor kind are set before loading, as
 * they decide which rows come in. Contents lead to derived contents and ranks, ranks to table
 * differentials, and decided differentials to conditions, totals and prices, so the order of
 * writes matters.
 */
#include "core/factor/ClsYouinAll.h"

#include "support/CaseFolder.h"
#include "support/HijunFixture.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

#include "core/factor/ClsHijunSettei.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/VbError.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMRuijiChiiki.h"
#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"

#include <QSet>
#include <gtest/gtest.h>

namespace pel {
namespace {

using test::CaseFolder;

// Default use of addArea. It belongs to region kind 1, so a test for another region kind passes
// its own use as well.
const QString kStandardUse = QStringLiteral("標準住宅地域");

using Youin = ClsYouinAll;

// The events of one engine, in the order raised: "D row item" for ChangeData, "R row item" for
// ChangeRank.
class EventLog {
public:
    QStringList entries;
    // Connects without a receiver object, so Qt runs the lambdas directly inside the emitting call
    // and entries keeps the exact order of nested events. The condition name is left out of an
    // entry; row and item are enough to tell the events of these tests apart.
    explicit EventLog(ClsYouinAll& youin) {
        m_connections[0] = QObject::connect(&youin, &ClsYouinAll::ChangeData,
                                            [this](qint32 row, const QString&, const QString& komoku) {
                                                entries << QStringLiteral("D %1 %2").arg(row).arg(komoku);
                                            });
        m_connections[1] = QObject::connect(&youin, &ClsYouinAll::ChangeRank,
                                            [this](qint32 row, const QString&, const QString& komoku) {
                                                entries << QStringLiteral("R %1 %2").arg(row).arg(komoku);
                                            });
    }
    // The lambdas hold this, so both connections must end with the log. Some tests create one log
    // after another on the same engine, and an old connection would write into a destroyed list.
    ~EventLog() {
        for (const QMetaObject::Connection& c : m_connections)
            QObject::disconnect(c);
    }
    // A copy would share the connection handles while the lambdas still point to the first object,
    // and its destructor would cut off the original's events.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

private:
    QMetaObject::Connection m_connections[2];
};

// Gives each test a case folder and helpers to fill it. Members are constructed in the order
// written: folder must come before hijun, which takes its database from it.
class ClsYouinAllTest : public test::AppTest {
protected:
    CaseFolder folder{app.path(QStringLiteral("Case"))};

    // A neighbourhood area of the region kind and use, its standard land priced at hyoka.
    qint32 addArea(qint32 chiikiKbn = 1, const QString& youto = kStandardUse, double hyoka = 50000) {
        return folder.addCaseRow<ClsTOMJyokyo>({{"F_CHIIKI_KBN", chiikiKbn},
                                                {"F_YOUTO_NAME", youto},
                                                {"F_HYOJUN_HIJUN_NAME", QStringLiteral("七次改訂")},
                                                {"F_CHIIKI_HIJUN_NAME", QStringLiteral("七次改訂")},
                                                {"F_HYOKA_KAKAKU", hyoka}});
    }
    template <class Record>
    std::unique_ptr<Record> read(qint32 code) {
        // EXPECT_TRUE is used below because the ASSERT macros cannot leave a function that returns
        // a value; after a failed read the caller still gets the record and goes on.
        auto record = std::make_unique<Record>();
        record->setCOLDATA(QStringLiteral("F_CODE"), code);
        EXPECT_TRUE(record->ReadPrimary(folder.osmira()));
        return record;
    }
    // An engine with the folder opened and the settings made but nothing loaded, so a test can
    // still call setTree(false) or setLoadHijunCalc(false) before LoadData. santeiKbn is the mode:
    // in the tests below 1 compares parcels, 2 starts from a similar area, 3 compares similar
    // areas and 4 the adopted cases.
    std::unique_ptr<Youin> engine(qint32 santeiKbn, qint32 youinKbn = 1) {
        auto youin = std::make_unique<Youin>();
        youin->DBPath(folder.path());
        youin->setDBObj(folder.osmira());
        youin->setTree(true);
        youin->setYouinKbn(youinKbn);
        youin->setHyojunHikakuKbn(1);
        youin->setSanteiKbn(santeiKbn);
        return youin;
    }
    // The area loaded in the mode (its T_JYOKYO record).
    std::unique_ptr<Youin> loadArea(qint32 area, qint32 santeiKbn, qint32 youinKbn = 1) {
        auto youin = engine(santeiKbn, youinKbn);
        // The record read is a temporary that is gone once this statement ends, so the engine must
        // not keep a reference to it.
        youin->LoadData(*read<ClsTOMJyokyo>(area));
        return youin;
    }
    // Fills one comparable slot of the area. The prefix names the columns: F_KOUJI with K, 0, 1
    // and 20240101 sets F_KOUJI_NO1, F_KOUJI_NO2, F_KOUJI_NO3 and F_KOUJI_JITEN. No comparable is
    // created, so a slot can also name one that does not exist.
    void setSlot(qint32 area, const QString& prefix, const QString& number1, qint32 number2, qint32 number3 = -1,
                 const QString& jiten = QString()) {
        QString sql = QStringLiteral("UPDATE T_JYOKYO SET %1_NO1 = ?, %1_NO2 = ?").arg(prefix);
        QVariantList params{number1, number2};
        // A negative number3 leaves the NO3 column out of the statement, as the tests do for
        // transaction and income slots, which they name by two numbers.
        if (number3 >= 0) {
            sql += QStringLiteral(", %1_NO3 = ?").arg(prefix);
            params << number3;
        }
        // The values are bound in the order of the placeholders, so the date and the area code
        // have to be appended last.
        sql += QStringLiteral(", %1_JITEN = ? WHERE F_CODE = ?").arg(prefix);
        params << jiten << area;
        folder.osmira().execute(sql, params);
    }
    // A comparison table of the areas' name, with differential cells {row title, column title,
    // differential} and criteria cells {rank row, column, value} over the catalogue's skeleton.
    struct Cell {
        // In the tables for individual factors this is the rank of the standard row and colTitle
        // that of the comparable; regional factors of similar areas are read the other way round.
        const char* rowTitle;
        const char* colTitle;
        double kakusa;
    };
    struct Criterion {
        // Rank row and criteria column both count from 1, as in the catalogue.
        qint32 row;
        qint32 col;
        const char* value;
    };
    test::HijunFixture hijun{folder.hijun(), QStringLiteral("七次改訂")};
    // Region kind and use of the tables already laid out, such as 1標準住宅地域. The factor kind is not
    // part of the key, because addTables is called with the region kind and use alone.
    QSet<QString> m_skeletons;
    // The tables of a region kind and use are laid out on the first call for them; later calls
    // just write the given cells, so one test can fill the tables of several items of a use.
    void addTable(const test::HijunItem& item, const QList<Cell>& cells, const QList<Criterion>& criteria = {}) {
        const QString skeleton = QString::number(item.chiikiKbn) + item.youtoName;
        if (!m_skeletons.contains(skeleton)) {
            hijun.addTables(item.chiikiKbn, item.youtoName);
            m_skeletons.insert(skeleton);
        }
        for (const Cell& c : cells)
            hijun.setKakusa(item, QString::fromUtf8(c.rowTitle), QString::fromUtf8(c.colTitle), c.kakusa);
        for (const Criterion& c : criteria)
            hijun.setJyoken(item, c.row, c.col, QString::fromUtf8(c.value));
    }
    // An area of the region kind and use with a published and a benchmark point adopted, each
    // with a factor sheet of the item rated as given.
    qint32 addAreaWithTwoPoints(qint32 chiikiKbn, const QString& youto, const QString& jyoken, const QString& komoku,
                                const QString& rank) {
        // In mode 4 the standard land is row 1, the published point K row 2 and the benchmark
        // point B row 3. The factor rows are added after those the comparables bring along, and of
        // two rows for one item, as for 幅員, the later one counts on loading.
        const qint32 area = addArea(chiikiKbn, youto);
        const qint32 kouji =
            folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
        const qint32 kijun =
            folder.addComparable(CaseFolder::kKijun, QStringLiteral("B"), 0, 1, QStringLiteral("20240101"));
        folder.addFactorRow<ClsTKoujiHyojun>(kouji, jyoken, komoku, QString(), rank);
        folder.addFactorRow<ClsTKijunHyojun>(kijun, jyoken, komoku, QString(), rank);
        setSlot(area, QStringLiteral("F_KOUJI"), QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
        setSlot(area, QStringLiteral("F_KIJUN"), QStringLiteral("B"), 0, 1, QStringLiteral("20240101"));
        return area;
    }
    qint64 count(const QString& table, const QString& where = QString(), const QVariantList& params = {}) {
        return folder.count(table, where, params);
    }
    // Reads one column of one record. Areas, parcels and similar areas lie in one database and the
    // comparables in the other, so the database that has the table is used. The names go into the
    // text of the statement, since only values such as the code can be bound.
    QVariant column(const QString& table, qint32 code, const QString& name) {
        Database& db = folder.osmira().tableExists(table) ? folder.osmira() : folder.hikaku();
        return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE F_CODE = ?").arg(name, table), {code});
    }
};

// ---- Rows, columns and addressing ----------------------------------------------------------------

TEST_F(ClsYouinAllTest, ModeOneLoadsTheAcquiredOrTheRemainingParcelsByTheRemainingLandFlag) {
    const qint32 area = addArea();
    const qint32 acquired = folder.addParcel(area, QStringLiteral("1"), 0);
    const qint32 nullKind = folder.addParcel(area, QStringLiteral("2"), 0);
    // NULL instead of 0 in the parcel kind: such a parcel has to count as acquired land, so it is
    // expected without the flag and not with it.
    folder.osmira().execute(QStringLiteral("UPDATE T_TAISHO SET F_ZAN_KBN = NULL WHERE F_CODE = ?"), {nullKind});
    const qint32 remaining = folder.addParcel(area, QStringLiteral("3"), 2, acquired);
    // A parcel of a second area; the row counts below would be too high if the load did not keep
    // to its own area.
    folder.addParcel(addArea(), QStringLiteral("other area"));

    struct Case {
        bool zanchiMode;
        QList<qint32> parcels;
    };
    for (const Case& c : {Case{false, {acquired, nullKind}}, Case{true, {remaining}}}) {
        // The flag belongs to the application context and not to the engine, so it has to be set
        // before the load picks the parcels.
        app.context().setZanchiMode(c.zanchiMode);
        auto youin = loadArea(area, 1);
        // One row more than there are parcels, because row 1 is the standard land; the first
        // parcel is therefore row 2. Kind 6, checked below, marks a parcel row.
        ASSERT_EQ(youin->TreeCnt(), c.parcels.size() + 1) << c.zanchiMode;
        for (qint32 i = 0; i < c.parcels.size(); ++i) {
            EXPECT_EQ(youin->TreeIndex(c.parcels[i]), i + 2);
            EXPECT_EQ(youin->DataKbn(i + 2), 6);
            // The parcels' stored factor rows are on their items.
            EXPECT_EQ(youin->DataValue(i + 2, QStringLiteral("画地条件"), QStringLiteral("地積")),
                      QStringLiteral("150.00"));
        }
    }
}

TEST_F(ClsYouinAllTest, RowsOwnSixColumnsEachAndAnswerTheirKindAndNumber) {
    addArea();
    const qint32 area = addArea();  // F_CODE 2, no parcel's
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_FUGOU = 7 WHERE F_CODE = ?"), {area});
    folder.addParcel(area, QStringLiteral("A-1"));
    auto youin = loadArea(area, 1);
    ASSERT_EQ(youin->TreeCnt(), 2);

    // Row n owns six columns from 8 + 6 * (n - 1): row 1 has 8 to 13, row 2 has 14 to 19. The
    // offsets within a group are 0 Hojyo, 1 Data, 2 Unit, 3 Rank, 4 ShuseiKakusa and 5 CalcKakusa.
    EXPECT_EQ(youin->HojyoColFromIndex(1), 8);
    EXPECT_EQ(youin->CalcKakusaColFromIndex(1), 13);
    EXPECT_EQ(youin->HojyoColFromIndex(2), 14);
    EXPECT_EQ(youin->DataColFromIndex(2), 15);
    EXPECT_EQ(youin->UnitColFromIndex(2), 16);
    EXPECT_EQ(youin->RankColFromIndex(2), 17);
    EXPECT_EQ(youin->ShuseiKakusaColFromIndex(2), 18);
    EXPECT_EQ(youin->CalcKakusaColFromIndex(2), 19);
    // First and last column of both groups with their row. 7 and 20 lie just outside and answer 0,
    // which means no row.
    const std::pair<qint32, qint32> owners[] = {{7, 0}, {8, 1}, {13, 1}, {14, 2}, {19, 2}, {20, 0}};
    for (const auto& [col, row] : owners)
        EXPECT_EQ(youin->TBLIndex(col), row) << col;
    // Each check holds for one offset in the group: 15 is the data column of row 2, while 16
    // beside it is the unit column.
    EXPECT_TRUE(youin->CheckDataCol(15));
    EXPECT_FALSE(youin->CheckDataCol(16));
    EXPECT_TRUE(youin->CheckRankCol(11));
    EXPECT_TRUE(youin->CheckShuseiKakusaCol(18));
    EXPECT_TRUE(youin->CheckCalcKakusaCol(13));

    // Labels can be asked for by row or by a column of the row's group, so 16 answers for row 2.
    // The standard row's symbol is 標準地 followed by F_HYOJUN_FUGOU, here 7; the parcel's is its own
    // number.
    EXPECT_EQ(youin->DataKbnStringFromIndex(1), QStringLiteral("近隣地域"));
    EXPECT_EQ(youin->DataKbnShortStringFromIndex(2), QStringLiteral("買収"));
    EXPECT_EQ(youin->DataKbnStringFromCol(16), QStringLiteral("買収地"));
    EXPECT_EQ(youin->FugouStringFromIndex(1), QStringLiteral("標準地7"));
    EXPECT_EQ(youin->Fugou(16), QStringLiteral("A-1"));
    EXPECT_EQ(youin->TopCode(), area);
    // The standard row is not found by its code: TreeIndex answers for the comparables. That is
    // why the area was given a code its parcel does not have, as an equal code would find row 2.
    EXPECT_EQ(youin->TreeIndex(area), 0);
    // Six conditions of residential individual factors, as text.
    EXPECT_EQ(youin->JyokenCntFromIndex(1), QStringLiteral("6"));
    EXPECT_EQ(youin->JyokenNameFromIndex(1, 4), QStringLiteral("画地条件"));
    EXPECT_EQ(youin->YoutoName(), kStandardUse);
    EXPECT_EQ(youin->HijunName(), QStringLiteral("七次改訂"));
}

TEST_F(ClsYouinAllTest, AnEmptyTreeRaisesWhereThePartSaysAndAnswersNothingElsewhere) {
    // An engine without any data. The calls up to the list have to answer 0, false, empty or
    // nullptr. For CheckKakusa the argument decides: 0 answers false here, while 1 is among the
    // calls that raise.
    Youin youin;
    EXPECT_EQ(youin.TreeCnt(), 0);
    EXPECT_EQ(youin.TopCode(), 0);
    EXPECT_FALSE(youin.CheckKakusa(0));
    EXPECT_EQ(youin.TBLIndex(8), 0);
    EXPECT_EQ(youin.DataValue(1, QStringLiteral("街路条件"), QStringLiteral("幅員")), QString());
    EXPECT_EQ(youin.TotalShuseiKakusaFromTreeIndex(1), 0);
    EXPECT_EQ(youin.DataObj(1), nullptr);
    // Kept as functions so that each call can be made inside errorNumberOf. Error 9 is Visual
    // Basic's "subscript out of range".
    const std::function<void()> raising[] = {[&] { youin.HijunName(); },
                                             [&] { youin.YoutoName(); },
                                             [&] { youin.DataColFromIndex(1); },
                                             [&] { youin.JyokenCntFromIndex(1); },
                                             [&] { youin.DataKbnStringFromIndex(1); },
                                             [&] { youin.CheckKakusa(1); },
                                             [&] { youin.setHijunName(QStringLiteral("x")); }};
    for (const auto& call : raising)
        EXPECT_EQ(test::errorNumberOf(call), 9);
}

TEST_F(ClsYouinAllTest, GridCellsFindTheirItemThroughTheHiddenKeyColumns) {
    const qint32 area = addArea();
    folder.addParcel(area, QStringLiteral("1"));
    auto youin = loadArea(area, 1);
    // The layout attaches the grid; its rows are then replaced by keys of the test's own.
    GridModel grid;
    // The grid has to be attached first, because the methods ending in Row look up their item in
    // it. Nineteen columns are just enough for two tree rows, whose second group ends at 19.
    youin->SetSpdYouinTitle(grid);
    grid.setMaxCols(19);
    grid.setMaxRows(3);
    const QStringList keys[] = {{"画地条件", "地積"}, {"街路条件", "幅員"}, {"街路条件", "ない項目"}};
    // Columns 3 and 4 are the hidden keys, condition name and item name. Grid row 3 gets an item
    // name that the catalogue does not have.
    for (int r = 0; r < 3; ++r) {
        grid.setCellText(3, r + 1, keys[r][0]);
        grid.setCellText(4, r + 1, keys[r][1]);
    }
    EXPECT_EQ(youin->JyokenName(2), QStringLiteral("街路条件"));
    EXPECT_EQ(youin->KomokuName(2), QStringLiteral("幅員"));

    // Any of the row's columns reads; only the member's own column writes.
    EXPECT_EQ(youin->DataValueRow(14, 1), QStringLiteral("150.00"));
    // Column 17 is the rank column of the same tree row, so this write must be ignored; the same
    // call with data column 15 takes effect below.
    youin->setDataValueRow(17, 1, QStringLiteral("200"));
    EXPECT_EQ(youin->DataValue(2, QStringLiteral("画地条件"), QStringLiteral("地積")), QStringLiteral("150.00"));
    youin->setDataValueRow(15, 1, QStringLiteral("200"));
    EXPECT_EQ(youin->DataValue(2, QStringLiteral("画地条件"), QStringLiteral("地積")), QStringLiteral("200"));
    youin->setRankValueRow(17, 2, QStringLiteral("劣る"));
    EXPECT_EQ(youin->RankValueRow(15, 2), QStringLiteral("劣る"));
    // Written in column 18 and read back through 14. The condition then answers on base 100, 100 -
    // 2 = 98, while the total answers the plain difference -2.
    youin->setShuseiKakusaRow(18, 2, -2);
    EXPECT_EQ(youin->ShuseiKakusaRow(14, 2), -2);
    EXPECT_EQ(youin->JyokenShuseiKakusa(16, QStringLiteral("街路条件")), 98);
    EXPECT_EQ(youin->TotalShuseiKakusa(16), -2);
    youin->setCalcKakusaRow(19, 2, -1);
    EXPECT_EQ(youin->CalcKakusaRow(19, 2), -1);
    EXPECT_EQ(youin->JyokenCalcKakusa(19, QStringLiteral("街路条件")), 99);
    // The decided differential is -2 and the table differential -1, so the row does not pass the
    // check.
    EXPECT_FALSE(youin->CheckKakusa(2));

    // Keys that name no item: every read empty or 0, no write.
    youin->setDataValueRow(15, 3, QStringLiteral("x"));
    EXPECT_EQ(youin->DataValueRow(15, 3), QString());
    EXPECT_EQ(youin->RankValueRow(15, 3), QString());
    EXPECT_EQ(youin->ShuseiKakusaRow(15, 3), 0);
    // Left of the groups no row owns the column.
    EXPECT_EQ(youin->DataValueRow(7, 1), QString());
    EXPECT_EQ(youin->JyokenShuseiKakusa(7, QStringLiteral("街路条件")), 0);
}

TEST_F(ClsYouinAllTest, DifferentialTextsFollowTheRankAndTheTotalFormat) {
    const qint32 area = addArea();
    folder.addParcel(area, QStringLiteral("1"));
    auto youin = loadArea(area, 1);
    const QString gairo = QStringLiteral("街路条件");
    const QString haba = QStringLiteral("幅員");
    struct Case {
        double decided;
        // With 1 a difference of 0 without a rank is shown as a dash; with 0 it is printed as a
        // number.
        qint16 kbn;
        const char* rank;
        const char* text;
        const char* report;
    };
    // A rank of one blank counts as no rank. The dash stands for a difference of 0 alone: 2.6 is
    // printed although its rank is empty. The report text is the factor on base 1 with two
    // decimals, so -3.44 gives 0.9656 and thus 0.97, and 2.6 gives 1.03.
    const Case cases[] = {
        {0, 1, "", "－  ", "－  "},  {0, 0, "", "0.0", "1.00"},      {0, 1, "普通", "0.0", "1.00"},
        {0, 1, " ", "－  ", "－  "}, {-3.44, 0, "", "-3.4", "0.97"}, {2.6, 1, "", "2.6", "1.03"},
    };
    for (const Case& c : cases) {
        youin->setShuseiKakusa(2, gairo, haba, c.decided);
        const QString rank = QString::fromUtf8(c.rank);
        EXPECT_EQ(youin->ShuseiKakusaString(2, gairo, haba, c.kbn, rank), QString::fromUtf8(c.text)) << c.decided;
        EXPECT_EQ(youin->ShuseiKakusaString2(2, gairo, haba, c.kbn, rank), QString::fromUtf8(c.report)) << c.decided;
    }
    EXPECT_EQ(youin->ShuseiKakusaString(2, gairo, QStringLiteral("ない項目"), 0, QString()), QString());
    // Totals and conditions are printed on base 100 with two decimals, 100 - 2.5 = 97.50, unlike
    // the single differentials above, which show the plain difference. Row 0 does not exist and
    // gives an empty text.
    youin->setShuseiKakusa(2, gairo, haba, -2.5);
    EXPECT_EQ(youin->TotalShuseiKakusaString(2), QStringLiteral("97.50"));
    EXPECT_EQ(youin->JyokenShuseiKakusaString(2, gairo), QStringLiteral("97.50"));
    EXPECT_EQ(youin->TotalShuseiKakusaString(0), QString());
}

// ---- Arithmetic -----------------------------------------------------------------------------------

// The worked numbers: decided differentials written on a parcel combine into conditions and the
// total, which prices the parcel from the standard land's 50,000. The variants the engine's
// default settings do not take (base 0, sums of conditions) go through the same combination.
TEST_F(ClsYouinAllTest, WorkedNumbersOfTheCalculation) {
    const qint32 area = addArea();
    folder.addParcel(area, QStringLiteral("1"));
    struct Write {
        const char* jyoken;
        const char* komoku;
        double decided;
    };
    struct Case {
        QList<Write> writes;
        qint32 jyoken;  // the position of the condition checked, or 0 for the total
        double expected;
    };
    // First case: the third decimal of -2.006 is dropped, so -2.00 - 1.45 = -3.45, where rounding
    // would give -3.46. Second: 画地条件 multiplies its items on base 100, 95 * 1.0165 = 96.5675, cut
    // to 96.56 and so -3.44. Third: the conditions -2, -3.44 and 5 multiply to 0.98 * 0.9656 *
    // 1.05 = 0.9936024, cut to 99.36 and so -0.64.
    const Case cases[] = {
        {{{"街路条件", "幅員", -2.006}, {"街路条件", "舗装", -1.45}}, 1, -3.45},
        {{{"画地条件", "地積", -5}, {"画地条件", "不整形地", 1.65}}, 4, -3.44},
        {{{"街路条件", "幅員", -2},
          {"画地条件", "地積", -5},
          {"画地条件", "不整形地", 1.65},
          {"環境条件", "上水道", 5}},
         0,
         -0.64},
    };
    for (const Case& c : cases) {
        auto youin = loadArea(area, 1);
        for (const Write& w : c.writes)
            youin->setShuseiKakusa(2, QString::fromUtf8(w.jyoken), QString::fromUtf8(w.komoku), w.decided);
        if (c.jyoken) {
            // Compared without tolerance, so the engine has to return exactly the number with two
            // decimals.
            EXPECT_EQ(youin->JyokenShuseiKakusaFromTreeIndex(2, c.jyoken), c.expected);
        } else {
            EXPECT_EQ(youin->TotalShuseiKakusaFromTreeIndex(2), c.expected);
            // 50,000 * 0.9936 = 49,680, which the purchase price cuts to full hundreds, 49,600.
            EXPECT_EQ(youin->ShuseiKakaku(2), 49680);
            EXPECT_EQ(youin->BaishuKakaku(2), 49600);
        }
    }
    // With defaults the engine cannot change: rounding on the ± value, and the conditions summed.
    EXPECT_EQ(*combineKakusa({-5, 1.65}, 2, 0, 3, 2), -3.43);
    // The product 0.9936024 cut as a plain difference: -0.63976 becomes -0.63, one hundredth off
    // the -0.64 that base 100 gives. The next line adds the conditions instead, -2 - 3.44 + 5 =
    // -0.44.
    EXPECT_EQ(*combineKakusa({-2, -3.44, 5}, 2, 0, 3, 2), -0.63);
    EXPECT_EQ(*combineKakusa({-2, -3.44, 5}, 1, 1, 3, 2), -0.44);
}

TEST_F(ClsYouinAllTest, ModeOnePricesTruncateByMagnitudeAndBoundThePurchasePrices) {
    struct Case {
        double hyoka;
        double baishu;
    };
    // Without differentials the trial price equals the standard price, and only the purchase price
    // is cut: 98 stays as it is, 5,678 becomes 5,670 and 123,456 becomes 123,400.
    for (const Case& c : {Case{98, 98}, Case{5678, 5670}, Case{123456, 123400}}) {
        const qint32 area = addArea(1, kStandardUse, c.hyoka);
        folder.addParcel(area, QStringLiteral("1"));
        auto youin = loadArea(area, 1);
        EXPECT_EQ(youin->ShuseiKakaku(2), c.hyoka);
        EXPECT_EQ(youin->BaishuKakaku(2), c.baishu);
    }
    const qint32 area = addArea(1, kStandardUse, 12345);
    folder.addParcel(area, QStringLiteral("1"));
    folder.addParcel(area, QStringLiteral("2"));
    auto youin = loadArea(area, 1);
    // A trial price is cut to whole yen before the purchase price is cut by magnitude.
    youin->setShuseiKakusa(2, QStringLiteral("街路条件"), QStringLiteral("幅員"), -3.33);
    // 12,345 * 0.9667 = 11,933.9, cut to 11,933 and then to 11,900. The second parcel has no
    // differential and goes from 12,345 to 12,300.
    EXPECT_EQ(youin->ShuseiKakaku(2), 11933);
    EXPECT_EQ(youin->BaishuKakaku(2), 11900);
    EXPECT_EQ(youin->BaishuKakaku(3), 12300);
    // Saving puts the highest and the lowest purchase price of the parcels into the area's record,
    // here 12,300 and 11,900.
    youin->SaveData();
    EXPECT_EQ(column(QStringLiteral("T_JYOKYO"), area, QStringLiteral("F_TOUGAI_SAIKOU_KAKAKU")).toInt(), 12300);
    EXPECT_EQ(column(QStringLiteral("T_JYOKYO"), area, QStringLiteral("F_TOUGAI_SAITEI_KAKAKU")).toInt(), 11900);

    // Without parcels there is no purchase price to bound.
    const qint32 alone = addArea(1, kStandardUse, 12345);
    // Both bounds start at 1, so the zeros after the save show that they were written and not
    // merely left as created.
    folder.osmira().execute(
        QStringLiteral("UPDATE T_JYOKYO SET F_TOUGAI_SAIKOU_KAKAKU = 1, F_TOUGAI_SAITEI_KAKAKU = 1 WHERE F_CODE = ?"),
        {alone});
    auto lonely = loadArea(alone, 1);
    lonely->setShuseiKakusa(1, QStringLiteral("街路条件"), QStringLiteral("幅員"), -1);
    lonely->SaveData();
    EXPECT_EQ(column(QStringLiteral("T_JYOKYO"), alone, QStringLiteral("F_TOUGAI_SAIKOU_KAKAKU")).toInt(), 0);
    EXPECT_EQ(column(QStringLiteral("T_JYOKYO"), alone, QStringLiteral("F_TOUGAI_SAITEI_KAKAKU")).toInt(), 0);
}

// ---- Loading --------------------------------------------------------------------------------------

TEST_F(ClsYouinAllTest, TheRankOfLargeLandIsReadMirroredInModeOneOnly) {
    const qint32 area = addArea();
    const QString gaiku = QStringLiteral("画地条件");
    const QString large = QStringLiteral("面大増価");
    // 面大増価 is stored on the standard land and on the parcel, beside a second size item that must
    // come through unchanged. Mode 1 reads it with better and worse exchanged: 劣る becomes 優る and
    // 極端に劣る becomes 特に優る.
    folder.addFactorRow<ClsTOMJyokyoHyojun>(area, gaiku, large, QString(), QStringLiteral("劣る"));
    const qint32 parcel = folder.addParcel(area, QStringLiteral("1"));
    folder.addFactorRow<ClsTOMTaishoHyojun>(parcel, gaiku, large, QString(), QStringLiteral("極端に劣る"));
    folder.addFactorRow<ClsTOMTaishoHyojun>(parcel, gaiku, QStringLiteral("地積過大"), QString(),
                                            QStringLiteral("劣る"));

    auto parcels = loadArea(area, 1);
    EXPECT_EQ(parcels->RankValue(1, gaiku, large), QStringLiteral("優る"));
    EXPECT_EQ(parcels->RankValue(2, gaiku, large), QStringLiteral("特に優る"));
    EXPECT_EQ(parcels->RankValue(2, gaiku, QStringLiteral("地積過大")), QStringLiteral("劣る"));
    // The same stored row of the area keeps its rank in mode 4, so the exchange happens on loading
    // in mode 1 and is not in the stored data.
    EXPECT_EQ(loadArea(area, 4)->RankValue(1, gaiku, large), QStringLiteral("劣る"));
}

TEST_F(ClsYouinAllTest, StoredRowsLayOntoTheirItemsAndTheTableDifferentialIsNeverReadBack) {
    const qint32 area = addArea();
    const QString gairo = QStringLiteral("街路条件");
    // The last two arguments are the decided and the table differential. The 7 stored here and the
    // 9 of the parcel are values that must not come back from the load.
    folder.addFactorRow<ClsTOMJyokyoHyojun>(area, gairo, QStringLiteral("幅員"), QStringLiteral("4.0"), QString(), 0,
                                            7);
    folder.addFactorRow<ClsTOMJyokyoHyojun>(area, gairo, QStringLiteral("幅員"), QStringLiteral("5.0"), QString(), 0,
                                            7);
    // An item name the catalogue does not have; the load has to pass over it.
    folder.addFactorRow<ClsTOMJyokyoHyojun>(area, gairo, QStringLiteral("ない項目"), QStringLiteral("x"));
    const qint32 parcel = folder.addParcel(area, QStringLiteral("1"));
    folder.addFactorRow<ClsTOMTaishoHyojun>(parcel, gairo, QStringLiteral("幅員"), QStringLiteral("6"),
                                            QStringLiteral("劣る"), -3, 9);
    // A NULL rank has to read as an empty text, and a NULL differential must not disturb the
    // parcel's total of -3.
    folder.osmira().execute(QStringLiteral("UPDATE T_TAISHO_HYOJUN SET F_RANK = NULL, F_SHUSEI_KAKUSA = NULL "
                                           "WHERE F_KOMOKU_NAME = ?"),
                            {QStringLiteral("地積")});
    // No comparison table is written in this test, so the table differentials are 0 with the
    // calculation on load as well as without it.
    for (bool calc : {true, false}) {
        auto youin = engine(1);
        youin->setLoadHijunCalc(calc);
        youin->LoadData(*read<ClsTOMJyokyo>(area));
        // Of two stored rows with one key the later wins.
        EXPECT_EQ(youin->DataValue(1, gairo, QStringLiteral("幅員")), QStringLiteral("5.0"));
        EXPECT_EQ(youin->CalcKakusa(1, gairo, QStringLiteral("幅員")), 0);
        EXPECT_EQ(youin->ShuseiKakusa(2, gairo, QStringLiteral("幅員")), -3);
        EXPECT_EQ(youin->CalcKakusa(2, gairo, QStringLiteral("幅員")), 0);
        EXPECT_EQ(youin->RankValue(2, QStringLiteral("画地条件"), QStringLiteral("地積")), QString());
        // The comparable's conditions are computed on load, row 1's are not.
        EXPECT_EQ(youin->TotalShuseiKakusaFromTreeIndex(2), -3);
        EXPECT_EQ(youin->JyokenShuseiKakusaFromTreeIndex(2, 1), -3);
    }
}

TEST_F(ClsYouinAllTest, WithoutTheTreeOnlyTheStandardRowIsLoaded) {
    const QString gairo = QStringLiteral("街路条件");
    const qint32 area = addAreaWithTwoPoints(1, kStandardUse, gairo, QStringLiteral("幅員"), QStringLiteral("普通"));
    folder.addFactorRow<ClsTOMJyokyoHyojun>(area, gairo, QStringLiteral("舗装"), QStringLiteral("無"), QStringLiteral("優る"),
                                            -1);
    auto youin = engine(4);
    // With the tree switched on, the two adopted points would be rows 2 and 3.
    youin->setTree(false);
    youin->LoadData(*read<ClsTOMJyokyo>(area));
    ASSERT_EQ(youin->TreeCnt(), 1);
    EXPECT_EQ(youin->DataValue(1, gairo, QStringLiteral("舗装")), QStringLiteral("無"));
    EXPECT_EQ(youin->RankValue(1, gairo, QStringLiteral("舗装")), QStringLiteral("優る"));
    // The stored -1 does not show in the condition, because the conditions of row 1 are not
    // computed on load.
    EXPECT_EQ(youin->JyokenShuseiKakusaFromTreeIndex(1, 1), 0);
}

TEST_F(ClsYouinAllTest, TheUseNameIsTheCommonSmallScaleUseOutsideParcelComparisons) {
    const QString detailed = QStringLiteral("小規模開発地域（混在住宅地域）");
    const qint32 area = addArea(5, detailed);
    const qint32 kouji =
        folder.addComparable(CaseFolder::kKouji, QStringLiteral("千代田"), 5, 3, QStringLiteral("20240101"));
    const qint32 similar =
        folder.addSimilarArea(area, 1, CaseFolder::kKouji, QStringLiteral("千代田"), 5, 3, QStringLiteral("20240101"));

    EXPECT_EQ(loadArea(area, 1)->YoutoName(), detailed);
    EXPECT_EQ(loadArea(area, 4)->YoutoName(), QStringLiteral("小規模開発地域"));
    auto youin = engine(2);
    // A region kind that does not fit: the load has to replace it with 5, the kind of the
    // neighbourhood area the similar area belongs to.
    youin->setChiikiKbn(1);
    youin->LoadData(*read<ClsTOMRuiji>(similar));
    EXPECT_EQ(youin->YoutoName(), QStringLiteral("小規模開発地域"));
    EXPECT_EQ(youin->ChiikiKbn(), 5);
    ASSERT_EQ(youin->TreeCnt(), 2);
    // In this mode row 1 is the similar area itself, kind 2, and the case it links to is row 2.
    EXPECT_EQ(youin->DataKbn(1), 2);
    EXPECT_EQ(youin->TreeIndex(kouji), 2);
    EXPECT_EQ(youin->DataValue(2, QStringLiteral("街路条件"), QStringLiteral("幅員")), QStringLiteral("6.0"));

    // A similar area whose neighbourhood area is gone loads nothing and keeps the tree.
    folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_JYOKYO_CODE = 999 WHERE F_CODE = ?"), {similar});
    youin->LoadData(*read<ClsTOMRuiji>(similar));
    EXPECT_EQ(youin->TreeCnt(), 2);
}

TEST_F(ClsYouinAllTest, CaseSlotsBecomeRowsInSlotOrderAndAMissingComparableGivesNone) {
    const qint32 area = addArea();
    const qint32 case1 = folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("T"), 0, 11, QString());
    const qint32 kouji =
        folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    const qint32 kijun =
        folder.addComparable(CaseFolder::kKijun, QStringLiteral("B"), 2, 1, QStringLiteral("20240701"));
    const qint32 income = folder.addComparable(CaseFolder::kShueki, QStringLiteral("S"), 0, 4, QString());
    // The slots are filled out of order and one case sits in two of them. The rows have to follow
    // the slots instead: transactions 2 and 4, published point, benchmark point, income case.
    // Transaction slot 5 names a case that does not exist and gives no row.
    setSlot(area, QStringLiteral("F_SJIREI_01"), QStringLiteral("S"), 4);
    setSlot(area, QStringLiteral("F_KIJUN"), QStringLiteral("B"), 2, 1, QStringLiteral("20240701"));
    setSlot(area, QStringLiteral("F_KOUJI"), QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    setSlot(area, QStringLiteral("F_TJIREI_02"), QStringLiteral("T"), 11);
    setSlot(area, QStringLiteral("F_TJIREI_04"), QStringLiteral("T"), 11);
    setSlot(area, QStringLiteral("F_TJIREI_05"), QStringLiteral("missing"), 1);

    auto youin = loadArea(area, 4);
    // Pairs of row kind and comparable code: 5 is a transaction, 3 a published point, 4 a
    // benchmark point and 7 an income case. Entry i is tree row i + 2.
    const QList<std::pair<qint32, qint32>> rows = {{5, case1}, {5, case1}, {3, kouji}, {4, kijun}, {7, income}};
    ASSERT_EQ(youin->TreeCnt(), rows.size() + 1);
    for (qint32 i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(youin->DataKbn(i + 2), rows[i].first);
        EXPECT_EQ(CLng(youin->DataObj(i + 2)->COLDATA(QStringLiteral("F_CODE"))), rows[i].second);
    }
    // The middle number is left out when it is 0: K, 0, 1 reads K-1, while B, 2, 1 reads B-2-1.
    EXPECT_EQ(youin->FugouStringFromIndex(4), QStringLiteral("K-1"));
    EXPECT_EQ(youin->FugouStringFromIndex(5), QStringLiteral("B-2-1"));
}

TEST_F(ClsYouinAllTest, ModeThreeTakesIndividualContentsFromTheLastSlotInUse) {
    const qint32 area = addArea();
    folder.addFactorRow<ClsTOMJyokyoHyojun>(area, QStringLiteral("街路条件"), QStringLiteral("幅員"),
                                            QStringLiteral("5.5"));
    const qint32 toriJirei = folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString());
    const qint32 kijun =
        folder.addComparable(CaseFolder::kKijun, QStringLiteral("B"), 0, 1, QStringLiteral("20240701"));
    // Gives the benchmark point and the transaction different contents, so that the value found in
    // a row tells which case it was read from.
    folder.hikaku().execute(QStringLiteral("UPDATE T_KIJUN_HYOJUN SET F_DATA = '8.0' WHERE F_PARENT_CODE = ?"),
                            {kijun});
    folder.hikaku().execute(QStringLiteral("UPDATE T_TORIJIREI_HYOJUN SET F_DATA = '4.0' WHERE F_PARENT_CODE = ?"),
                            {toriJirei});
    // This similar area names a transaction and, through the update below, a benchmark point too.
    // The benchmark slot is the later one, so 8.0 is expected and not 4.0.
    const qint32 both = folder.addSimilarArea(area, 1, CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString());
    folder.osmira().execute(
        QStringLiteral(
            "UPDATE T_RUIJI SET F_KIJUN_NO1 = 'B', F_KIJUN_NO3 = 1, F_KIJUN_JITEN = '20240701' WHERE F_CODE = ?"),
        {both});
    folder.addSimilarArea(area, 2, CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString());
    // Names a point that does not exist: the similar area still becomes row 4, but its individual
    // contents are empty.
    folder.addSimilarArea(area, 3, CaseFolder::kKijun, QStringLiteral("gone"), 0, 1, QStringLiteral("20240701"));

    auto youin = loadArea(area, 3, 2);
    ASSERT_EQ(youin->TreeCnt(), 4);
    const char* expected[] = {"5.5", "8.0", "4.0", ""};
    for (qint32 row = 1; row <= 4; ++row) {
        EXPECT_EQ(youin->DataKbn(row), row == 1 ? 1 : 2);
        // The tree is loaded for the regional factors, so the individual contents are checked by
        // copying them into the regional items and reading those.
        youin->CopyKobetsuToChiiki(row);
        EXPECT_EQ(youin->DataValue(row, QStringLiteral("街路条件"), QStringLiteral("幅員")),
                  QString::fromUtf8(expected[row - 1]))
            << row;
    }
}

// ---- Derived contents -----------------------------------------------------------------------------

TEST_F(ClsYouinAllTest, DerivedContentsAreWrittenInTheOrderTheirWritesNest) {
    struct Write {
        qint32 row;
        const char* jyoken;
        const char* komoku;
        const char* data;
    };
    struct Check {
        qint32 row;
        const char* jyoken;
        const char* komoku;
        const char* data;
    };
    struct Case {
        const char* name;
        qint32 chiikiKbn;
        QList<Write> setup;
        Write write;
        // Events caused by the write, in order. The item written directly raises none itself; the
        // entries belong to the items derived from it.
        QStringList events;
        QList<Check> checks;
    };
    // Distances 300 and 500 have the mean 400, and 300 and 301 give 300.5, rounded to 301. Against
    // a standard of 12 by 18, a parcel of 9 by 25 has the ratio 25 / 9 = 2.78, the frontage share
    // 9 / 12 = 0.75 and the depth share 2.78 / 1.5 = 1.85. 奥行長大 is written while the ratio is
    // being written, so its event comes first. A standard frontage of 0 gives 0 instead of a
    // division.
    const Case cases[] = {
        {"mean of the distances given",
         1,
         {{2, "交通・接近条件", "幼稚園、小学校-距離", "300"}},
         {2, "交通・接近条件", "病院-距離", "500"},
         {"D 2 公共施設等の接近性"},
         {{2, "交通・接近条件", "公共施設等の接近性", "400"}}},
        {"mean rounded half up",
         1,
         {{2, "交通・接近条件", "幼稚園、小学校-距離", "300"}},
         {2, "交通・接近条件", "公園-距離", "301"},
         {"D 2 公共施設等の接近性"},
         {{2, "交通・接近条件", "公共施設等の接近性", "301"}}},
        {"no distance",
         1,
         {},
         {2, "交通・接近条件", "官公署-距離", ""},
         {"D 2 公共施設等の接近性"},
         {{2, "交通・接近条件", "公共施設等の接近性", "0"}}},
        {"a comparable's frontage",
         1,
         {{1, "画地条件", "間口", "12"}, {1, "画地条件", "奥行", "18"}, {2, "画地条件", "奥行", "25"}},
         {2, "画地条件", "間口", "9"},
         {"D 2 奥行長大", "D 2 奥行/間口", "D 2 間口狭小"},
         {{2, "画地条件", "奥行/間口", "2.78"},
          {2, "画地条件", "間口狭小", "0.75"},
          {2, "画地条件", "奥行長大", "1.85"},
          {1, "画地条件", "奥行/間口", "1.5"}}},
        {"the standard row's depth",
         3,
         {{1, "画地条件", "間口", "12"}, {2, "画地条件", "奥行", "25"}},
         {1, "画地条件", "奥行", "18"},
         {"D 2 奥行長大", "D 3 奥行長大", "D 1 奥行/間口", "D 2 奥行逓減", "D 2 奥行短小", "D 3 奥行逓減",
          "D 3 奥行短小"},
         {{2, "画地条件", "奥行逓減", "1.39"},
          {2, "画地条件", "奥行短小", "1.39"},
          {1, "画地条件", "奥行逓減", ""},
          {3, "画地条件", "奥行逓減", "0"}}},
        {"a standard frontage of 0",
         5,
         {{2, "画地条件", "間口", "9"}},
         {1, "画地条件", "間口", "0"},
         {"D 2 奥行長大", "D 3 奥行長大", "D 1 奥行/間口", "D 2 間口狭小", "D 3 間口狭小"},
         {{2, "画地条件", "間口狭小", "0"}}},
        {"no frontage rule for villas", 2, {}, {2, "画地条件", "間口", "9"}, {}, {{2, "画地条件", "奥行/間口", ""}}},
        {"nor for farmland", 8, {}, {2, "画地条件", "奥行", "9"}, {}, {{2, "画地条件", "奥行/間口", ""}}},
    };
    for (const Case& c : cases) {
        const qint32 area = addArea(c.chiikiKbn, QString());
        // Two parcels fill rows 2 and 3, because a change of the standard row has to reach both,
        // while a change of row 2 must raise no event for row 3.
        folder.addParcel(area, QStringLiteral("1"));
        folder.addParcel(area, QStringLiteral("2"));
        auto youin = loadArea(area, 1);
        for (const Write& w : c.setup)
            youin->setDataValue(w.row, QString::fromUtf8(w.jyoken), QString::fromUtf8(w.komoku),
                                QString::fromUtf8(w.data));
        // Attached after the setup writes, whose own events are not part of the expected list.
        EventLog log(*youin);
        youin->setDataValue(c.write.row, QString::fromUtf8(c.write.jyoken), QString::fromUtf8(c.write.komoku),
                            QString::fromUtf8(c.write.data));
        EXPECT_EQ(log.entries, c.events) << c.name;
        // For the standard row's depth, 25 / 18 = 1.39 is expected in row 2 and 0 in row 3, which
        // has no depth. Row 1 stays empty, as it is not compared with itself.
        for (const Check& check : c.checks)
            EXPECT_EQ(youin->DataValue(check.row, QString::fromUtf8(check.jyoken), QString::fromUtf8(check.komoku)),
                      QString::fromUtf8(check.data))
                << c.name << " " << check.komoku;
    }
}

TEST_F(ClsYouinAllTest, CopyToRegionalFactorsFollowsTheTableOfTheRegionKind) {
    struct Case {
        qint32 chiikiKbn;
        const char* youto;
        const char* kobetsuJyoken;
        const char* kobetsuKomoku;
        const char* data;
        const char* jyoken;
        const char* komoku;
        // Content expected in the regional item afterwards; empty where no copy takes place.
        const char* copied;
    };
    // In region kind 6 the distance is multiplied by 1000 on the way: 2.5 becomes 2500, an empty
    // content 0, and 1,200 is read with its grouping comma and becomes 1200000. 最寄駅への接近性 is copied
    // in region kind 3, but not for the use 郊外路線商業地域.
    const Case cases[] = {
        {6, "", "交通・接近条件", "搬出地点から最寄市場までの距離", "2.5", "交通・接近条件", "最寄市場への接近性",
         "2500"},
        {6, "", "交通・接近条件", "搬出地点から最寄市場までの距離", "", "交通・接近条件", "最寄市場への接近性", "0"},
        {6, "", "交通・接近条件", "搬出地点から最寄市場までの距離", "1,200", "交通・接近条件", "最寄市場への接近性",
         "1200000"},
        {1, "", "交通・接近条件", "商業施設", "駅前", "交通・接近条件", "最寄商業施設への接近性-場所", "駅前"},
        {2, "", "画地条件", "地積", "300", "環境条件", "各画地の面積・配置の状態", "300"},
        {3, "", "交通・接近条件", "最寄駅への接近性", "800", "交通・接近条件", "最寄駅への接近性", "800"},
        {3, "郊外路線商業地域", "交通・接近条件", "最寄駅への接近性", "800", "交通・接近条件", "最寄駅への接近性", ""},
    };
    for (const Case& c : cases) {
        const qint32 area = addArea(c.chiikiKbn, QString::fromUtf8(c.youto));
        folder.addFactorRow<ClsTOMJyokyoHyojun>(area, QString::fromUtf8(c.kobetsuJyoken),
                                                QString::fromUtf8(c.kobetsuKomoku), QString::fromUtf8(c.data));
        // Mode 3 with factor kind 2 puts the regional items into the tree, while the area's stored
        // individual contents come along as the source of the copy.
        auto youin = loadArea(area, 3, 2);
        GridModel grid;
        youin->SetSpdYouinTitle(grid);
        grid.setMaxCols(13);
        grid.setMaxRows(1);
        // The grid row carries the key of the regional item, by which the cell to refresh can be
        // found. Thirteen columns cover the one group of row 1.
        grid.setCellText(3, 1, QString::fromUtf8(c.jyoken));
        grid.setCellText(4, 1, QString::fromUtf8(c.komoku));
        EventLog log(*youin);
        youin->CopyKobetsuToChiiki(1);
        EXPECT_EQ(youin->DataValue(1, QString::fromUtf8(c.jyoken), QString::fromUtf8(c.komoku)),
                  QString::fromUtf8(c.copied))
            << c.komoku << " " << c.data;
        // Column 9 is the data column of row 1. The copy has to show in the grid at once and,
        // unlike derived contents, without raising an event.
        EXPECT_EQ(grid.cellText(9, 1), QString::fromUtf8(c.copied));
        EXPECT_TRUE(log.entries.isEmpty());
    }
}

// ---- Saving -------------------------------------------------------------------------------------

TEST_F(ClsYouinAllTest, ASaveReplacesEveryOwnersRowsWithOneRowPerTemplateItem) {
    const qint32 area = addArea();
    // Stored under an item name the catalogue does not have. The save writes template items only,
    // so this row is replaced along with the others.
    folder.addFactorRow<ClsTOMJyokyoHyojun>(area, QStringLiteral("街路条件"), QStringLiteral("ない項目"),
                                            QStringLiteral("x"));
    const qint32 kouji =
        folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    setSlot(area, QStringLiteral("F_KOUJI"), QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    auto youin = loadArea(area, 4);
    youin->setDataValue(2, QStringLiteral("画地条件"), QStringLiteral("地積"), QStringLiteral("180"));
    youin->setRankValue(2, QStringLiteral("画地条件"), QStringLiteral("地積"), QStringLiteral("劣る"));

    // Reads the stored factor rows of one owner as texts of six fields joined by a bar. Sorting by
    // condition and item name makes two saves comparable whatever order their rows were inserted
    // in.
    auto rowsOf = [&](const QString& table, qint32 owner) {
        Database& db = folder.osmira().tableExists(table) ? folder.osmira() : folder.hikaku();
        RecordsetPtr rs = db.openSnapshot(
            QStringLiteral(
                "SELECT F_JYOKEN_NAME, F_KOMOKU_NAME, F_DATA, F_RANK, F_SHUSEI_KAKUSA, F_CALC_KAKUSA FROM %1 "
                "WHERE F_PARENT_CODE = ? ORDER BY F_JYOKEN_NAME, F_KOMOKU_NAME")
                .arg(table),
            {owner});
        QStringList rows;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList fields;
            for (int f = 0; f < 6; ++f)
                fields << rs->value(f).toString();
            rows << fields.join(u'|');
        }
        return rows;
    };
    youin->SaveData();
    const QStringList areaRows = rowsOf(QStringLiteral("T_JYOKYO_HYOJUN"), area);
    const QStringList pointRows = rowsOf(QStringLiteral("T_KOUJI_HYOJUN"), kouji);
    // Both owners get the full set of 192 items, although the area had a single stored row before
    // and only one item of the point was edited.
    EXPECT_EQ(areaRows.size(), 192);
    EXPECT_EQ(pointRows.size(), 192);
    EXPECT_TRUE(pointRows.contains(QStringLiteral("画地条件|地積|180|劣る|0|0")));
    // A second save must leave the same rows: the old ones are replaced, not added to, and no
    // value changes on the way.
    youin->SaveData();
    EXPECT_EQ(rowsOf(QStringLiteral("T_JYOKYO_HYOJUN"), area), areaRows);
    EXPECT_EQ(rowsOf(QStringLiteral("T_KOUJI_HYOJUN"), kouji), pointRows);
}

TEST_F(ClsYouinAllTest, ASaveWritesEachComparablesTotalsIntoTheFirstSlotNamingIt) {
    const qint32 area = addArea();
    folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("T"), 0, 11, QString());
    folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    // Slots 2 and 3 name the same case, so rows 2 and 3 of the tree stand for one comparable, and
    // the published point is row 4.
    setSlot(area, QStringLiteral("F_TJIREI_02"), QStringLiteral("T"), 11);
    setSlot(area, QStringLiteral("F_TJIREI_03"), QStringLiteral("T"), 11);
    setSlot(area, QStringLiteral("F_KOUJI"), QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    auto youin = loadArea(area, 4);
    ASSERT_EQ(youin->TreeCnt(), 4);
    // Different differentials in the two rows, -2 and -7, tell which of them ends up in the slot.
    youin->setShuseiKakusa(2, QStringLiteral("街路条件"), QStringLiteral("幅員"), -2);
    youin->setShuseiKakusa(3, QStringLiteral("街路条件"), QStringLiteral("幅員"), -7);
    youin->setCalcKakusa(4, QStringLiteral("街路条件"), QStringLiteral("幅員"), 3);
    youin->SaveData();
    struct Case {
        const char* column;
        double value;
    };
    // The second row names the same case as the first: its totals land in the same slot, last.
    const Case cases[] = {{"F_TJ02_SHUSEI_KAKUSA", -7},
                          {"F_TJ02_CALC_KAKUSA", 0},
                          {"F_TJ03_SHUSEI_KAKUSA", 0},
                          {"F_KOUJI_SHUSEI_KAKUSA", 0},
                          {"F_KOUJI_CALC_KAKUSA", 3}};
    for (const Case& c : cases)
        EXPECT_EQ(column(QStringLiteral("T_JYOKYO"), area, QString::fromUtf8(c.column)).toDouble(), c.value)
            << c.column;
}

TEST_F(ClsYouinAllTest, AParcelSaveWritesItsPricesEvenWithAllDifferentialsZero) {
    const qint32 area = addArea(1, kStandardUse, 12345);
    const qint32 parcel = folder.addParcel(area, QStringLiteral("1"));
    auto youin = loadArea(area, 1);
    // Saved without any edit. The prices still have to be stored: 12,345 as the trial price and
    // 12,300, cut by magnitude, as the purchase price.
    youin->SaveData();
    EXPECT_EQ(column(QStringLiteral("T_TAISHO"), parcel, QStringLiteral("F_SHISAN_KAKAKU")).toInt(), 12345);
    EXPECT_EQ(column(QStringLiteral("T_TAISHO"), parcel, QStringLiteral("F_BAISHU_KAKAKU")).toInt(), 12300);
    EXPECT_EQ(column(QStringLiteral("T_TAISHO"), parcel, QStringLiteral("F_HYOJUN_SHUSEI_KAKUSA")).toDouble(), 0);
    EXPECT_EQ(count(QStringLiteral("T_TAISHO_HYOJUN"), QStringLiteral("F_PARENT_CODE = ?"), {parcel}), 192);
}

TEST_F(ClsYouinAllTest, ARegionalSaveWritesTheSimilarAreasTotalWithItsRecomputedPrices) {
    const qint32 area = addArea();
    // Marker values for the bounds of the purchase price. The tree of this mode holds no parcels,
    // so the save must leave them alone, while a save in mode 1 writes them.
    folder.osmira().execute(
        QStringLiteral("UPDATE T_JYOKYO SET F_TOUGAI_SAIKOU_KAKAKU = 77, F_TOUGAI_SAITEI_KAKAKU = 66 WHERE F_CODE = ?"),
        {area});
    folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"), 100000);
    const qint32 similar =
        folder.addSimilarArea(area, 1, CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    auto youin = loadArea(area, 3, 2);
    ASSERT_EQ(youin->TreeCnt(), 2);
    // The published point costs 100,000, and the regional total of -5 brings the similar area's
    // price to 95,000; the same figure has to reach the area's record on saving.
    youin->setShuseiKakusa(2, QStringLiteral("街路条件"), QStringLiteral("幅員"), -5);
    // The similar area's record follows at once; the neighbourhood area's is never written so.
    EXPECT_EQ(youin->DataObj(2)->COLDATA(QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA")).toDouble(), -5);
    youin->SaveData();
    EXPECT_EQ(column(QStringLiteral("T_RUIJI"), similar, QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA")).toDouble(), -5);
    EXPECT_EQ(column(QStringLiteral("T_RUIJI"), similar, QStringLiteral("F_KOUJI_KAKAKU")).toInt(), 95000);
    EXPECT_EQ(column(QStringLiteral("T_JYOKYO"), area, QStringLiteral("F_KIJUN_KAKAKU_A")).toInt(), 95000);
    EXPECT_EQ(column(QStringLiteral("T_JYOKYO"), area, QStringLiteral("F_TOUGAI_SAIKOU_KAKAKU")).toInt(), 77);
    EXPECT_EQ(column(QStringLiteral("T_JYOKYO"), area, QStringLiteral("F_TOUGAI_SAITEI_KAKAKU")).toInt(), 66);
    // The regional set has 197 items, against 192 for the individual factors.
    EXPECT_EQ(count(QStringLiteral("T_RUIJI_CHIIKI"), QStringLiteral("F_PARENT_CODE = ?"), {similar}), 197);
}

TEST_F(ClsYouinAllTest, ASaveFailingHalfWayLeavesBothDatabasesAsTheyWere) {
    const qint32 area = addArea();
    folder.addFactorRow<ClsTOMJyokyoHyojun>(area, QStringLiteral("街路条件"), QStringLiteral("幅員"),
                                            QStringLiteral("4.0"));
    const qint32 kouji =
        folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    folder.addComparable(CaseFolder::kShueki, QStringLiteral("S"), 0, 4, QString());
    setSlot(area, QStringLiteral("F_KOUJI"), QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    // The income slot puts the owner that fails last, after the rows of the area and of the point
    // have been replaced, so that there is work to undo in both databases.
    setSlot(area, QStringLiteral("F_SJIREI_01"), QStringLiteral("S"), 4);
    auto youin = loadArea(area, 4);
    ASSERT_EQ(youin->TreeCnt(), 3);
    // A finished save would store this as the total of slot F_KOUJI; the 0 expected at the end
    // shows that the area's record was undone as well.
    youin->setShuseiKakusa(2, QStringLiteral("街路条件"), QStringLiteral("幅員"), -2);
    // The income case, saved last, cannot take its rows.
    folder.hikaku().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_SHUEKI_HYOJUN "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(youin->SaveData(), std::exception);
    // One row each is what the folder held before the load; a save that had gone through would
    // leave 192.
    EXPECT_EQ(count(QStringLiteral("T_JYOKYO_HYOJUN"), QStringLiteral("F_PARENT_CODE = ?"), {area}), 1);
    EXPECT_EQ(count(QStringLiteral("T_KOUJI_HYOJUN"), QStringLiteral("F_PARENT_CODE = ?"), {kouji}), 1);
    EXPECT_EQ(count(QStringLiteral("T_SHUEKI_HYOJUN")), 1);
    EXPECT_EQ(column(QStringLiteral("T_JYOKYO"), area, QStringLiteral("F_KOUJI_SHUSEI_KAKUSA")).toDouble(), 0);
}

// ---- Databases ----------------------------------------------------------------------------------

TEST_F(ClsYouinAllTest, AComparablesDatabaseOfAnotherProgramIsNotUsed) {
    const qint32 area = addArea();
    folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    setSlot(area, QStringLiteral("F_KOUJI"), QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    // Puts a foreign program name into the comparables database, which makes the engine refuse it
    // when the folder is opened.
    folder.hikaku().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    // Queued before the engine is made, because the message box already appears while the folder
    // is being opened.
    app.prompter().answer(vbOK);
    auto youin = engine(4);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    // The area's slot names a published point, and without the comparables database the load
    // cannot fetch it, so it has to raise.
    EXPECT_THROW(youin->LoadData(*read<ClsTOMJyokyo>(area)), VbError);

    // A second folder changes nothing once both are open.
    folder.hikaku().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Pelvaro_09'"));
    CaseFolder other(app.path(QStringLiteral("Other")));
    auto first = engine(4);
    // The other folder holds no comparable K, so the two rows after the load mean that the
    // databases opened first are still in use.
    first->DBPath(other.path());
    first->LoadData(*read<ClsTOMJyokyo>(area));
    EXPECT_EQ(first->TreeCnt(), 2);
}

// ---- The form-6 tree ------------------------------------------------------------------------------

TEST_F(ClsYouinAllTest, TheFormSixTreeTakesTwelveSimilarAreasAndLinksTheFirstFiveSlots) {
    const qint32 area = addArea();
    QList<qint32> similar;
    // Fourteen similar areas, each with a transaction of its own number and price, two more than
    // the form takes. The symbols F1 to F14 are stored with the links.
    for (int n = 1; n <= 14; ++n) {
        folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("T"), 0, n, QString(), 100000 + n);
        similar << folder.addSimilarArea(area, n, CaseFolder::kToriJirei, QStringLiteral("T"), 0, n, QString());
        folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_TJIREI_01_FUGOU = ? WHERE F_CODE = ?"),
                                {QStringLiteral("F%1").arg(n), similar.last()});
    }
    auto youin = engine(2);
    youin->setLoadHijunCalc(false);
    // Starts from the first similar area; the others are gathered through the neighbourhood area
    // they share with it.
    youin->LoadDataRuijiPrt(*read<ClsTOMRuiji>(similar.first()));
    ASSERT_EQ(youin->TreeCnt(), 13);
    // Row 1 carries the slots of the form: the case of the fifth similar area has to stand in
    // transaction slot 5, together with its symbol.
    const TableRecord& carrier = *youin->DataObj(1);
    EXPECT_EQ(CLng(carrier.COLDATA(QStringLiteral("F_TJIREI_05_NO2"))), 5);
    EXPECT_EQ(carrier.COLDATA(QStringLiteral("F_TJIREI_05_FUGOU")).toString(), QStringLiteral("F5"));
    EXPECT_EQ(youin->DataKbn(13), 5);
    // Twelve case rows follow row 1, so the last group of columns begins at 80.
    EXPECT_EQ(youin->HojyoColFromIndex(13), 8 + 6 * 12);
    // The number text reads the slot by position, the report symbol by the case's numbers.
    EXPECT_EQ(youin->FugouStringFromIndex(3), QStringLiteral("T-2"));
    EXPECT_EQ(youin->PrintFugouFromIndex(3), QStringLiteral("F2"));
    // Row 8 is the seventh similar area, beyond the five linked slots, so no symbol is found for
    // it. Its factor data are a separate matter, as row 13 shows below.
    EXPECT_EQ(youin->PrintFugouFromIndex(8), QString());
    EXPECT_EQ(youin->DataValue(13, QStringLiteral("街路条件"), QStringLiteral("幅員")), QStringLiteral("6.0"));
}

TEST_F(ClsYouinAllTest, TheLastFilledLinkDecidesAFormSixRowAndARowWithoutCaseStillTakesItsColumns) {
    const qint32 area = addArea();
    folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString());
    folder.addComparable(CaseFolder::kKijun, QStringLiteral("B"), 0, 1, QStringLiteral("20240701"));
    // With the update that follows, this similar area links to a transaction and a published
    // point. The published point is the last filled link, so the row is of kind 3.
    const qint32 first = folder.addSimilarArea(area, 1, CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString());
    folder.osmira().execute(
        QStringLiteral(
            "UPDATE T_RUIJI SET F_KOUJI_NO1 = 'K', F_KOUJI_NO3 = 1, F_KOUJI_JITEN = '20240101' WHERE F_CODE = ?"),
        {first});
    const qint32 missing = folder.addSimilarArea(area, 2, CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString());
    // The published point named here does not exist, and the row must not fall back to the
    // transaction, which does.
    folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_KOUJI_NO1 = 'gone', F_KOUJI_NO3 = 1 WHERE F_CODE = ?"),
                            {missing});
    folder.addSimilarArea(area, 3, CaseFolder::kKijun, QStringLiteral("B"), 0, 1, QStringLiteral("20240701"));

    auto youin = engine(2);
    youin->setLoadHijunCalc(false);
    youin->LoadDataRuijiPrt(*read<ClsTOMRuiji>(first));
    ASSERT_EQ(youin->TreeCnt(), 4);
    EXPECT_EQ(youin->DataKbn(2), 3);
    EXPECT_EQ(youin->DataValue(2, QStringLiteral("街路条件"), QStringLiteral("幅員")), QStringLiteral("6.0"));
    // No case data, settings or factor data, but its six columns after the previous row's.
    EXPECT_EQ(youin->DataKbn(3), 3);
    EXPECT_EQ(CLng(youin->DataObj(3)->COLDATA(QStringLiteral("F_CODE"))), 0);
    EXPECT_EQ(youin->DataValue(3, QStringLiteral("街路条件"), QStringLiteral("幅員")), QString());
    EXPECT_EQ(youin->JyokenCntFromIndex(3), QString());
    EXPECT_EQ(youin->TotalShuseiKakusaFromTreeIndex(3), 0);
    // 8 + 6 * 2 = 20: the row without a case keeps a group of its own, so the next one begins at
    // 26 and column 27 belongs to row 4.
    EXPECT_EQ(youin->HojyoColFromIndex(3), 20);
    EXPECT_EQ(youin->HojyoColFromIndex(4), 26);
    EXPECT_EQ(youin->TBLIndex(27), 4);
    EXPECT_EQ(youin->DataKbn(4), 4);
    EXPECT_EQ(youin->DataValue(4, QStringLiteral("街路条件"), QStringLiteral("幅員")), QStringLiteral("6.0"));
}

TEST_F(ClsYouinAllTest, AnIncomeCaseLinkCarriesItsNumbersIntoItsSlot) {
    const qint32 area = addArea();
    folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString());
    folder.addComparable(CaseFolder::kShueki, QStringLiteral("S"), 0, 4, QString());
    const qint32 first = folder.addSimilarArea(area, 1, CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString());
    // Linked to an income case through F_SJIREI_01 alone; no transaction, published or benchmark
    // slot is filled.
    const qint32 income = folder.addCaseRow<ClsTOMRuiji>({{"F_JYOKYO_CODE", area},
                                                          {"F_GYO", 2},
                                                          {"F_SJIREI_01_NO1", QStringLiteral("S")},
                                                          {"F_SJIREI_01_NO2", 4},
                                                          {"F_SJIREI_01_FUGOU", QStringLiteral("収1")}});
    (void)income;
    // Both factor kinds have to build the same rows and symbols. Only the content differs: 幅員
    // answers 6.0 among the individual factors and empty among the regional ones.
    for (qint32 youinKbn : {1, 2}) {
        auto youin = engine(2, youinKbn);
        youin->setLoadHijunCalc(false);
        youin->LoadDataRuijiPrt(*read<ClsTOMRuiji>(first));
        ASSERT_EQ(youin->TreeCnt(), 3);
        EXPECT_EQ(youin->DataKbn(3), 7);
        EXPECT_EQ(youin->FugouStringFromIndex(3), QStringLiteral("S-4"));
        EXPECT_EQ(youin->PrintFugouFromIndex(3), QStringLiteral("収1"));
        // Cases have no regional factors to read.
        EXPECT_EQ(youin->DataValue(3, QStringLiteral("街路条件"), QStringLiteral("幅員")),
                  youinKbn == 1 ? QStringLiteral("6.0") : QString());
    }
}

TEST_F(ClsYouinAllTest, AreaPricesAreTheFirstAdoptedComparablesPrices) {
    const qint32 area = addArea();
    // The area's slot names case 9, for which no comparable was added, together with a stored
    // price of 100,000, and that price has to answer for row 1. The published point's 123,456 is
    // cut to 123,400. The benchmark slot is not filled, which gives 0.
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_TJIREI_01_NO1 = 'T', F_TJIREI_01_NO2 = 9, "
                                           "F_TJ01_KAKAKU = 100000, F_KOUJI_NO1 = 'K', F_KOUJI_KAKAKU = 123456 "
                                           "WHERE F_CODE = ?"),
                            {area});
    for (int n : {1, 2}) {
        // The prices of the similar areas come from their comparables, 101,000 for the first and
        // 100,500 for the second.
        folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("T"), 0, n, QString(), n == 1 ? 101000 : 100500);
        folder.addSimilarArea(area, n, CaseFolder::kToriJirei, QStringLiteral("T"), 0, n, QString());
    }
    auto youin = loadArea(area, 3, 2);
    ASSERT_EQ(youin->TreeCnt(), 3);
    EXPECT_EQ(youin->ChiikiJireiAveKakaku(), 100500);
    EXPECT_EQ(youin->ChiikiHikakuKingaku(1), 100000);
    EXPECT_EQ(youin->ChiikiHikakuKingaku(2), 101000);
    EXPECT_EQ(youin->ChiikiJireiKoujiKakaku(), 123400);
    EXPECT_EQ(youin->ChiikiJireiKijunKakaku(), 0);

    // An area without adopted cases or similar areas answers 0 instead of raising an error.
    auto none = loadArea(addArea(), 3, 2);
    EXPECT_EQ(none->ChiikiJireiAveKakaku(), 0);
    EXPECT_EQ(none->ChiikiHikakuKingaku(1), 0);
}

// ---- Table differentials --------------------------------------------------------------------------

TEST_F(ClsYouinAllTest, ARankOfTheStandardRowRecomputesEveryComparableFromItsCachedTable) {
    const QString gairo = QStringLiteral("街路条件");
    const QString haba = QStringLiteral("幅員");
    const qint32 area = addAreaWithTwoPoints(1, kStandardUse, gairo, haba, QStringLiteral("普通"));
    // The cell for 普通 against 普通 is filled with 9, so the 0 expected for that pair shows that
    // equal ranks give no differential whatever the table says.
    addTable({1, 1, kStandardUse, gairo, haba},
             {{"優る", "普通", -2.456}, {"普通", "優る", 2.456}, {"普通", "普通", 9}});
    addTable({1, 1, kStandardUse, gairo, QStringLiteral("舗装")}, {{"劣る", "普通", 4}});
    auto youin = loadArea(area, 4);
    ASSERT_EQ(youin->TreeCnt(), 3);
    // The standard row has no rank yet, so there is no pair of ranks to look up.
    EXPECT_EQ(youin->CalcKakusa(2, gairo, haba), 0);

    // Each table was loaded once, with the load: from here on the database holds none.
    folder.hijun().execute(QStringLiteral("DELETE FROM T_KAKUSA"));
    folder.hijun().execute(QStringLiteral("DELETE FROM T_MAIN"));
    // The comparable is rated first, so that the write to the standard row recomputes it with both
    // ranks known: 劣る against 普通 gives 4.
    youin->setRankValue(2, gairo, QStringLiteral("舗装"), QStringLiteral("普通"));
    youin->setRankValue(1, gairo, QStringLiteral("舗装"), QStringLiteral("劣る"));
    EXPECT_EQ(youin->CalcKakusa(2, gairo, QStringLiteral("舗装")), 4);
    struct Case {
        const char* rank1;
        double expected;  // of both comparables, rated 普通
    };
    // The table's -2.456 is cut to -2.45. An empty rank and a rank without a cell, such as やや優る,
    // give 0.
    for (const Case& c : {Case{"優る", -2.45}, Case{"普通", 0}, Case{"", 0}, Case{"やや優る", 0}}) {
        youin->setRankValue(1, gairo, haba, QString::fromUtf8(c.rank1));
        for (qint32 row : {2, 3})
            EXPECT_EQ(youin->CalcKakusa(row, gairo, haba), c.expected) << c.rank1 << " " << row;
    }
    youin->setRankValue(1, gairo, haba, QStringLiteral("優る"));
    // 舗装 with 4 and 幅員 with -2.45 add up to 1.55, which the condition answers on base 100. Column
    // 14 belongs to row 2 and column 20 to row 3, where 舗装 is not rated and -2.45 stands alone.
    // EXPECT_DOUBLE_EQ allows for the binary error of adding 100.
    EXPECT_DOUBLE_EQ(youin->JyokenCalcKakusa(14, gairo), 101.55);
    EXPECT_EQ(youin->TotalCalcKakusa(14), 1.55);
    EXPECT_EQ(youin->TotalCalcKakusa(20), -2.45);
    // A comparable's own rank recomputes its row only.
    youin->setRankValue(3, gairo, haba, QStringLiteral("優る"));
    // Row 3 now has the same rank as the standard row, hence 0, while row 2 keeps its value.
    EXPECT_EQ(youin->CalcKakusa(3, gairo, haba), 0);
    EXPECT_EQ(youin->CalcKakusa(2, gairo, haba), -2.45);
}

TEST_F(ClsYouinAllTest, AReloadReplacesTheCellsOfACachedTableOnly) {
    const QString gairo = QStringLiteral("街路条件");
    const QString haba = QStringLiteral("幅員");
    const qint32 area = addAreaWithTwoPoints(1, kStandardUse, gairo, haba, QStringLiteral("普通"));
    const test::HijunItem item{1, 1, kStandardUse, gairo, haba};
    addTable(item, {{"優る", "普通", -3}});
    auto youin = loadArea(area, 4);
    // Changed in the database only: the rank written next still gives -3, from the cells loaded
    // earlier.
    folder.hijun().execute(QStringLiteral("UPDATE T_KAKUSA SET F_KAKUSA = -6"));
    youin->setRankValue(1, gairo, haba, QStringLiteral("優る"));
    EXPECT_EQ(youin->CalcKakusa(2, gairo, haba), -3);

    ClsTHijunMain key;
    hijun.fillKey(key, item);
    ClsTHijunMain notCached;
    hijun.fillKey(notCached, {1, 1, kStandardUse, gairo, QStringLiteral("歩道")});
    // A key without a cached table must pass without effect; the call for the cached one then
    // brings in -6.
    youin->HijunReload(notCached);
    youin->HijunReload(key);
    // The rank is the one already set, but writing it again makes the comparables recompute from
    // the new cells.
    youin->setRankValue(1, gairo, haba, QStringLiteral("優る"));
    EXPECT_EQ(youin->CalcKakusa(2, gairo, haba), -6);
}

TEST_F(ClsYouinAllTest, RegionalFactorsOfSimilarAreasReadTheTableTheOtherWayRound) {
    const QString gairo = QStringLiteral("街路条件");
    const QString haba = QStringLiteral("幅員");
    const qint32 area = addArea();
    // A similar area without a linked case is enough here, since its regional factors are stored
    // with the similar area itself.
    const qint32 similar = folder.addCaseRow<ClsTOMRuiji>({{"F_JYOKYO_CODE", area}, {"F_GYO", 1}});
    folder.addFactorRow<ClsTOMRuijiChiiki>(similar, gairo, haba, QString(), QStringLiteral("普通"));
    // Two opposite cells tell the direction. The standard row becomes 優る and the similar area is
    // 普通; the expected 3 stands in the line of 普通 under 優る, so the comparable's rank picks the
    // line and the standard row's the column.
    addTable({2, 1, kStandardUse, gairo, haba}, {{"優る", "普通", -3}, {"普通", "優る", 3}});
    auto youin = loadArea(area, 3, 2);
    youin->setRankValue(1, gairo, haba, QStringLiteral("優る"));
    EXPECT_EQ(youin->CalcKakusa(2, gairo, haba), 3);
    // Only the table differential changed. The regional total kept in the record follows the
    // decided differentials, which are still 0.
    EXPECT_EQ(youin->DataObj(2)->COLDATA(QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA")).toDouble(), 0);
    EXPECT_EQ(youin->DataObj(1)->COLDATA(QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA")).toDouble(), 0);
}

TEST_F(ClsYouinAllTest, AnItemDisabledForTheRegionKeepsItsTableDifferentialAndStaysOutOfItsCondition) {
    const QString gaiku = QStringLiteral("画地条件");
    const QString oversized = QStringLiteral("地積過大");
    const qint32 area = addAreaWithTwoPoints(1, kStandardUse, gaiku, oversized, QStringLiteral("普通"));
    auto youin = loadArea(area, 4);
    // Set by hand. The rank change that follows makes an enabled item recompute, so the 4 that
    // remains shows that this item was passed over.
    youin->setCalcKakusa(2, gaiku, oversized, 4);
    youin->setRankValue(1, gaiku, oversized, QStringLiteral("優る"));
    EXPECT_EQ(youin->CalcKakusa(2, gaiku, oversized), 4);
    // The 4 is left out of the condition, which stays at 100, and the row passes its check
    // although the item itself has no matching decided differential.
    EXPECT_EQ(youin->JyokenCalcKakusa(14, gaiku), 100);
    EXPECT_TRUE(youin->CheckKakusa(2));
}

TEST_F(ClsYouinAllTest, WithoutTheCalculationOnLoadEveryTableDifferentialStaysZero) {
    const QString gairo = QStringLiteral("街路条件");
    const QString haba = QStringLiteral("幅員");
    const qint32 area = addAreaWithTwoPoints(1, kStandardUse, gairo, haba, QStringLiteral("普通"));
    // The last argument stores a table differential of 5 on the standard row, which has to read as
    // 0 in both passes.
    folder.addFactorRow<ClsTOMJyokyoHyojun>(area, gairo, haba, QString(), QStringLiteral("優る"), 0, 5);
    addTable({1, 1, kStandardUse, gairo, haba}, {{"優る", "普通", -3}});
    // The stored ranks, 優る against 普通, are the same in both passes; only with the calculation on
    // load are they looked up, which gives -3.
    for (bool calc : {false, true}) {
        auto youin = engine(4);
        youin->setLoadHijunCalc(calc);
        youin->LoadData(*read<ClsTOMJyokyo>(area));
        EXPECT_EQ(youin->CalcKakusa(2, gairo, haba), calc ? -3 : 0);
        EXPECT_EQ(youin->CalcKakusa(1, gairo, haba), 0);
    }
}

TEST_F(ClsYouinAllTest, ATableNamedAfterTheStandardRowsContentRatesTheWoodlandSpecies) {
    const QString shizen = QStringLiteral("自然的条件");
    const QString sugi = QStringLiteral("方位-スギ");
    const QString use = QStringLiteral("都市近郊林地地域");
    const qint32 area = addAreaWithTwoPoints(6, use, shizen, sugi, QStringLiteral("北"));
    // Two tables with different results for the same pair of ranks, 南 against 北, show which of
    // them was read.
    addTable({1, 6, use, shizen, QStringLiteral("方位-ヒノキ")}, {{"南", "北", -7}});
    addTable({1, 6, use, shizen, sugi}, {{"南", "北", -1}});
    auto youin = loadArea(area, 4);
    youin->setRankValue(1, shizen, sugi, QStringLiteral("南"));
    EXPECT_EQ(youin->CalcKakusa(2, shizen, sugi), -1);
    // The standard row's content picks the table: with ヒノキ it is that of 方位-ヒノキ, while the empty
    // content before left it at the item's own, 方位-スギ. The rank is written again afterwards to
    // make the comparables recompute.
    youin->setDataValue(1, shizen, sugi, QStringLiteral("ヒノキ"));
    youin->setRankValue(1, shizen, sugi, QStringLiteral("南"));
    EXPECT_EQ(youin->CalcKakusa(2, shizen, sugi), -7);
}

// ---- Rank from content -----------------------------------------------------------------------------

TEST_F(ClsYouinAllTest, AContentRatesItsItemByTheCriteriaOfItsCachedTable) {
    struct Write {
        qint32 row;
        const char* data;
    };
    struct Case {
        const char* name;
        const char* jyoken;
        const char* komoku;
        QList<Criterion> criteria;
        Write write;
        const char* rank;  // the item's rank afterwards ("" = unchanged, unrated)
    };
    // Criteria row 2 stands for the second rank of the item, やや優る.
    const QList<Criterion> word = {{2, 1, "国道"}, {3, 1, "県道"}};
    // 5 ranks, the best without a lower, the worst without an upper bound (a cell there is ignored).
    const QList<Criterion> single = {{1, 1, "100"},  {1, 2, "500"},  {2, 1, "500"},  {2, 2, "1000"}, {3, 1, "1000"},
                                     {3, 2, "1500"}, {4, 1, "1500"}, {4, 2, "2000"}, {5, 1, "2000"}};
    // Either pair of columns can take the content: row 2 covers 6 up to 8 and also 20 up to 30, so
    // 25 is rated やや優る. 9 falls into the first pair of row 1, and 50 into no row.
    const QList<Criterion> twoPairs = {{1, 1, "8"},  {1, 2, "10"}, {2, 1, "6"}, {2, 2, "8"},  {2, 3, "20"},
                                       {2, 4, "30"}, {3, 1, "4"},  {3, 2, "6"}, {3, 3, "10"}, {3, 4, "40"}};
    const char* kotsu = "交通・接近条件";
    const char* station = "最寄駅への接近性";
    // Ranges include the lower bound and exclude the upper: 500 belongs to the row from 500 and
    // not to the one before, and 1999.9 still to the row below 2000. The 100 in the best rank's
    // closed cell is ignored, so 50 is rated 優る. In 1200m the leading 1200 counts. A word has to
    // match exactly, blanks included. The standard row's frontage ratio gets no rank, although 1
    // lies above 0.9.
    const Case cases[] = {
        {"a word", "街路条件", "系統及び連続性", word, {2, "国道"}, "やや優る"},
        {"a word with a trailing blank", "街路条件", "系統及び連続性", word, {2, "国道 "}, ""},
        {"an empty word", "街路条件", "系統及び連続性", word, {2, ""}, ""},
        {"below the best's upper bound", kotsu, station, single, {2, "50"}, "優る"},
        {"at a lower bound", kotsu, station, single, {2, "500"}, "やや優る"},
        {"just below a bound", kotsu, station, single, {2, "1999.9"}, "やや劣る"},
        {"at the worst's lower bound", kotsu, station, single, {2, "2000"}, "劣る"},
        {"an empty content counts as 0", kotsu, station, single, {2, ""}, "優る"},
        {"a leading number", kotsu, station, single, {3, "1200m"}, "普通"},
        {"the second pair of a row", "街路条件", "幅員", twoPairs, {2, "25"}, "やや優る"},
        {"the first pair", "街路条件", "幅員", twoPairs, {2, "9"}, "優る"},
        {"no row takes it", "街路条件", "幅員", twoPairs, {2, "50"}, ""},
        {"the standard row's frontage ratio", "画地条件", "間口狭小", {{1, 1, "0.9"}}, {1, "1"}, ""},
    };
    for (const Case& c : cases) {
        const QString jyoken = QString::fromUtf8(c.jyoken);
        const QString komoku = QString::fromUtf8(c.komoku);
        // Both points start without a rank, so an empty rank afterwards means that the content was
        // not rated.
        const qint32 area = addAreaWithTwoPoints(1, kStandardUse, jyoken, komoku, QString());
        addTable({1, 1, kStandardUse, jyoken, komoku}, {}, c.criteria);
        auto youin = loadArea(area, 4);
        EventLog log(*youin);
        youin->setDataValue(c.write.row, jyoken, komoku, QString::fromUtf8(c.write.data));
        const QString rank = QString::fromUtf8(c.rank);
        EXPECT_EQ(youin->RankValue(c.write.row, jyoken, komoku), rank) << c.name;
        // One rank event is expected for a rated content and none where no rank follows; the write
        // itself adds no data event.
        EXPECT_EQ(log.entries,
                  rank.isEmpty() ? QStringList() : QStringList{QStringLiteral("R %1 %2").arg(c.write.row).arg(komoku)})
            << c.name;
    }
}

TEST_F(ClsYouinAllTest, NoRankFollowsOutsideModeFourOrWithoutACachedTable) {
    const QString gairo = QStringLiteral("街路条件");
    const QString keitou = QStringLiteral("系統及び連続性");
    const qint32 area = addAreaWithTwoPoints(1, kStandardUse, gairo, keitou, QString());
    // Gives mode 1 a row 2 as well; in mode 4 row 2 is the published point, so the same write
    // serves both modes.
    folder.addParcel(area, QStringLiteral("1"));
    addTable({1, 1, kStandardUse, gairo, keitou}, {}, {{2, 1, "国道"}});
    // Of the four combinations only mode 4 with the calculation on load rates the content, since
    // that load is what caches the table the criteria are read from.
    for (qint32 mode : {1, 4}) {
        for (bool calc : {true, false}) {
            auto youin = engine(mode);
            youin->setLoadHijunCalc(calc);
            youin->LoadData(*read<ClsTOMJyokyo>(area));
            youin->setDataValue(2, gairo, keitou, QStringLiteral("国道"));
            EXPECT_EQ(youin->RankValue(2, gairo, keitou), mode == 4 && calc ? QStringLiteral("やや優る") : QString())
                << mode << calc;
        }
    }
}

TEST_F(ClsYouinAllTest, PassengerNumbersAreRatedByTheirDifferenceToTheStandardRow) {
    const QString kotsu = QStringLiteral("交通・接近条件");
    const QString passengers = QStringLiteral("最寄駅の乗降客の数");
    const QString use = QStringLiteral("普通商業地域");
    // Inner thresholds 1,000, outer 3,000.
    const QList<Criterion> bands = {{1, 1, "3000"}, {2, 1, "1000"}, {2, 2, "3000"}, {3, 2, "1000"},
                                    {3, 3, "1000"}, {4, 3, "3000"}, {4, 4, "1000"}, {5, 4, "3000"}};
    const qint32 area = addAreaWithTwoPoints(3, use, kotsu, passengers, QString());
    // Rank rows 1 and 2 take their thresholds in columns 1 and 2, for a surplus, rows 4 and 5
    // theirs in columns 3 and 4, for a deficit. The middle row has the inner threshold on both
    // sides.
    addTable({2, 3, use, kotsu, passengers}, {}, bands);
    auto youin = loadArea(area, 4, 2);
    ASSERT_EQ(youin->TreeCnt(), 3);
    // The standard row's number comes first, because the comparables are rated by their difference
    // to it.
    youin->setDataValue(1, kotsu, passengers, QStringLiteral("10000"));
    struct Case {
        double difference;
        const char* rank;
    };
    // The difference is the comparable's number less the standard row's 10,000. A surplus that
    // reaches a threshold already belongs to the higher rank, so 1,000 is やや多い, while a deficit of
    // 1,000 is still ほぼ同じ and 1,001 is やや少ない.
    const Case cases[] = {{3000, "多い"},      {1000, "やや多い"},    {999, "ほぼ同じ"},
                          {-1000, "ほぼ同じ"}, {-1001, "やや少ない"}, {-3001, "少ない"}};
    for (const Case& c : cases) {
        EventLog log(*youin);
        youin->setDataValue(2, kotsu, passengers, CStr(10000 + c.difference));
        EXPECT_EQ(youin->RankValue(2, kotsu, passengers), QString::fromUtf8(c.rank)) << c.difference;
        EXPECT_EQ(log.entries, QStringList{QStringLiteral("R 2 ") + passengers});
    }
    // A change of the standard row rates every comparable, never the standard row itself.
    youin->setDataValue(3, kotsu, passengers, QStringLiteral("7000"));
    EventLog log(*youin);
    // Row 2 still holds 6,999 from the last case. Against the new 8,000 that is -1,001, やや少ない, and
    // the 7,000 of row 3 is -1,000, ほぼ同じ.
    youin->setDataValue(1, kotsu, passengers, QStringLiteral("8000"));
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("R 2 ") + passengers, QStringLiteral("R 3 ") + passengers}));
    EXPECT_EQ(youin->RankValue(2, kotsu, passengers), QStringLiteral("やや少ない"));
    EXPECT_EQ(youin->RankValue(3, kotsu, passengers), QStringLiteral("ほぼ同じ"));
    EXPECT_EQ(youin->RankValue(1, kotsu, passengers), QString());
}

}  // namespace
}  // namespace pel
