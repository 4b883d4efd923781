/*
 * These tests drive the import of case files into the case tables and their _HYOJUN factor tables,
 * for two generations of transaction cases and for income cases. In most of them field values
 * become exchange lines in a file, a reader takes them back line by line, the importer writes each
 * record to the database and a tally counts the outcome; plain SQL then checks what was stored.
 * One test goes through the listing grid instead, and one wraps the run in a single transaction on
 * a disk that fills up. Both transaction generations write the same table, so rows left by one are
 * found by the next within a test unless it uses fresh serials or deletes them.
 */
#include "core/common/ClaSpread.h"
#include "core/exchange/clsUniFmt.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/imports/CaseFileImport.h"
#include "core/imports/ImportUnit.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTShuekiHyojun.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "support/ExchangeLines.h"
#include "support/FullDisk.h"
#include "support/MstFixtures.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

#include <optional>

using namespace pel;

namespace {

using Values = QHash<QString, QString>;

// The field names are looked up by index(kind), so the entries follow its order: first generation,
// second generation, income case.
const char* const kNumber1[] = {"[取引事例番号][取引事例番号1]", "[取引事例番号][取引事例番号1]",
                                "[収益事例番号][収益事例番号1]"};
// The field ends in 2, yet its value lands in the column F_NUMBER3, by which the queries below
// find a case; F_NUMBER2 is expected to be 0.
const char* const kNumber3[] = {"[取引事例番号][取引事例番号2]", "[取引事例番号][取引事例番号2]",
                                "[収益事例番号][収益事例番号2]"};
// The income file has another name for the slope flag, so tests that set it for several kinds must
// go through this array.
const char* const kSlopeFlag[] = {"[画地条件][傾斜度][有無]", "[画地条件][傾斜度][有無]",
                                  "[画地条件][傾斜度][傾斜有無]"};

// Gives the position in the name arrays above; a kind that is neither of the two transaction
// generations counts as the income case.
int index(CaseFileKind kind) {
    return kind == CaseFileKind::ToriJirei ? 0 : kind == CaseFileKind::ToriJirei2011 ? 1 : 2;
}
// Two kinds share T_TORIJIREI. A serial used for the first generation therefore names an existing
// case when the second generation imports it.
QString table(CaseFileKind kind) {
    return kind == CaseFileKind::Shueki ? QStringLiteral("T_SHUEKI") : QStringLiteral("T_TORIJIREI");
}

// A case of the kind with the numbers "東京A" / serial, in 千代田区 of 東京都.
Values caseValues(CaseFileKind kind, int serial) {
    const int i = index(kind);
    // Tests lay their own values over these, and a few expectations rest on the defaults: flag 0
    // makes the land flat, and the registered area 100 has to be blanked or set to 0 before the
    // surveyed one counts.
    return {{kNumber1[i], "東京A"},
            {kNumber3[i], QString::number(serial)},
            {"[市区町村コード][県コード]", "13"},
            {"[市区町村コード][市区町村コード]", "101"},
            {kSlopeFlag[i], "0"},
            {"[画地条件][規模][公簿]", "100"}};
}

// Every test gets its own fixture and database, but rows stay between calls of run() inside one
// test. That is how updates of stored cases are tested.
class CaseFileImportTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        test::loadMstAndPlaceCaches(app.path(QStringLiteral("card")));
        // Each case table is created along with its _HYOJUN table, because factor() joins the two.
        db = test::makeRecordDatabase(app.path(QStringLiteral("Hikaku.MDB")),
                                      {&ClsTToriJirei::definition(), &ClsTToriJireiHyojun::definition(),
                                       &ClsTShueki::definition(), &ClsTShuekiHyojun::definition()});
    }

    // Writes the cases as lines of the kind's file, reads them back through the generation's
    // reader and imports each; refused(n) marks the n-th (from 0) as refused by the listing.
    ImportTally run(CaseFileKind kind, const QList<Values>& cases, std::function<bool(int)> refused = {}) {
        // A new importer for each run means that only the database carries over from one run to
        // the next. Within a run one record serves all lines, so values left over from the
        // previous case would show up in the next.
        CaseFileImport import(*db, kind);
        QStringList lines;
        for (const Values& v : cases)
            lines << test::exchangeLine(import.record(), v);
        // Both transaction generations use the name JIREI10.TXT; the kind given to the importer
        // tells them apart here, not the file name.
        const QString path = test::writeExchangeFile(
            app.path(kind == CaseFileKind::Shueki ? QStringLiteral("JIREI31.TXT") : QStringLiteral("JIREI10.TXT")),
            lines);
        EXPECT_TRUE(import.record().FileReadOpenText(path));
        ImportTally tally;
        // Counts the cases instead of reading to the end, so a line that is missing or cannot be
        // read shows up as a result other than 0.
        for (int n = 0; n < cases.size(); ++n) {
            // The second generation reads with a method of its own class. The cast is valid only
            // because an importer made for ToriJirei2011 holds a clsUniFmt2011 record.
            const qint16 read = kind == CaseFileKind::ToriJirei2011
                                    ? static_cast<clsUniFmt2011&>(import.record()).FileReadExJIREI()
                                    : import.record().FileReadEx();
            EXPECT_EQ(read, 0) << "line " << n;
            // The test of refused itself comes first because calling an empty std::function
            // throws. A refused line still goes through importRecord, so that it reaches the tally
            // as failed.
            tally.add(import.importRecord(refused && refused(n)));
        }
        import.record().FileCloseText();
        return tally;
    }

    // No row gives an invalid QVariant, which toString() turns into an empty text and toInt() into
    // 0. A test that must tell a missing row from an empty value has to ask isValid().
    QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        RecordsetPtr rs = db->openSnapshot(sql, params);
        return rs->eof() ? QVariant() : rs->value(0);
    }
    // Column and table names are put into the text, as SQL cannot bind them, while the serial is
    // bound. The search uses F_NUMBER3 alone, so a serial must stand for one case per table.
    QVariant caseColumn(CaseFileKind kind, int serial, const QString& column) {
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE F_NUMBER3 = ?").arg(column, table(kind)), {serial});
    }
    // F_DATA of the factor row; nullopt when the case has none.
    std::optional<QString> factor(CaseFileKind kind, int serial, const QString& condition, const QString& item) {
        // The factor row hangs on the case through F_PARENT_CODE, so the case is found by its
        // serial first. One arg() fills both places of %1.
        const QVariant data = scalar(
            QStringLiteral("SELECT h.F_DATA FROM %1_HYOJUN h JOIN %1 p ON h.F_PARENT_CODE = p.F_CODE "
                           "WHERE p.F_NUMBER3 = ? AND h.F_JYOKEN_NAME = ? AND h.F_KOMOKU_NAME = ?")
                .arg(table(kind)),
            {serial, condition, item});
        // Validity decides, not emptiness: a row whose data is empty gives an empty text, and a
        // missing row gives nullopt.
        return data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
    }

    DatabasePtr db;
};

// The first generation comes before the second, so in loops that do not clear the tables the
// second one works on rows the first one wrote.
constexpr CaseFileKind kKinds[] = {CaseFileKind::ToriJirei, CaseFileKind::ToriJirei2011, CaseFileKind::Shueki};

// ---- The case record -------------------------------------------------------------------------

TEST_F(CaseFileImportTest, TransactionCaseColumnsOfBothGenerations) {
    // Holds only what differs from caseValues and only the columns worth checking for that case.
    struct Case {
        const char* what;
        CaseFileKind kind;
        Values values;
        QHash<QString, QVariant> expected;
    };
    // Some expectations turn on small rules. A corrected price of 0 gives way to the unit price
    // 350000, while 300000 wins over it. The slash flag is stored inverted, 0 as 1 and 1 as 0.
    // Dates split into era, year, month and day: 20200401 is 令和 2, 19900401 is 平成 2, and 20190501,
    // the first day of 令和, is year 1. A contract date of 0 counts as none. An unknown municipality
    // empties F_SHI but keeps the prefecture, and the case does not fail.
    const Case cases[] = {
        {"first generation",
         CaseFileKind::ToriJirei,
         {{"[所在及び地番]", "丸の内1-1"},
          {"[「住居表示」][住居表示]", "丸の内一丁目"},
          {"[調査年月日]", "20200501"},
          {"[所有地][前]", "甲"},
          {"[所有地][後]", "乙"},
          {"[類型][区分]", "4"},
          {"[取引時点][時点]", "20200401"},
          {"[取引価格][更地価格等補正]", "0"},
          {"[取引価格][土地単価]", "350000"},
          {"[取引価格][建物単価]", "120000"},
          {"[取引の事情][事情の内容][区分]", "1"},
          {"[取引の事情][事情の内容][その他]", "親族間"},
          {"[取引の事情][補正率]", "95"},
          {"[建付原価の補正][スラッシュフラグ]", "0"},
          {"[建付原価の補正][補正率]", "97"}},
         {{"F_NUMBER1", "東京A"},
          {"F_NUMBER2", 0},
          {"F_JITEN", ""},
          {"F_KEN", "東京都"},
          {"F_SHI", "千代田区"},
          {"F_SHOZAI", "丸の内1-1"},
          {"F_JYUKYO_HYOJI", "丸の内一丁目"},
          {"F_CHOUSA_DATE", "20200501"},
          {"F_JIREI_SHOYU_MAE", "甲"},
          {"F_JIREI_SHOYU_ATO", "乙"},
          {"F_JIREI_RUIKEI", "建付地"},
          {"F_JIREI_JITEN_ERA", "令和"},
          {"F_JIREI_JITEN_YY", 2},
          {"F_JIREI_JITEN_MM", 4},
          {"F_JIREI_JITEN_DD", 1},
          {"F_JIREI_KAKAKU", 350000},
          {"F_JIREI_KAKAKU_TATE", 120000},
          {"F_JIREI_JIJYO_NAIYO", "買進み"},
          {"F_JIREI_JIJYO_NAIYO_ETC", "親族間"},
          {"F_JIREI_JIJYO_HOSEI", 95},
          {"F_JIREI_TATE_KBN", 1},
          {"F_JIREI_TATE_HOSEI", 97}}},
        {"the corrected price before the unit price; the flag 1",
         CaseFileKind::ToriJirei,
         {{"[取引価格][更地価格等補正]", "300000"},
          {"[取引価格][土地単価]", "350000"},
          {"[建付原価の補正][スラッシュフラグ]", "1"},
          {"[取引時点][時点]", "19900401"},
          {"[取引の事情][事情の内容][区分]", "0"}},
         {{"F_JIREI_KAKAKU", 300000},
          {"F_JIREI_TATE_KBN", 0},
          {"F_JIREI_JITEN_ERA", "平成"},
          {"F_JIREI_JITEN_YY", 2},
          {"F_JIREI_JIJYO_NAIYO", "その他"}}},
        {"empty and unknown codes leave a new case as cleared",
         CaseFileKind::ToriJirei,
         {{"[類型][区分]", "9"}, {"[取引の事情][事情の内容][区分]", ""}, {"[建付原価の補正][スラッシュフラグ]", ""}},
         {{"F_JIREI_RUIKEI", ""}, {"F_JIREI_JIJYO_NAIYO", "正常"}, {"F_JIREI_TATE_KBN", 1}, {"F_KEN", "東京都"}}},
        {"second generation: location in two parts, the contract date",
         CaseFileKind::ToriJirei2011,
         {{"[所在地]", "丸の内"},
          {"[地番]", "1-1"},
          {"[取引時点][契約日]", "20190501"},
          {"[取引時点][登記原因日]", "20190601"},
          {"[取引の事情][事情の内容][区分]", "2"}},
         {{"F_SHOZAI", "丸の内1-1"},
          {"F_JIREI_JITEN_ERA", "令和"},
          {"F_JIREI_JITEN_YY", 1},
          {"F_JIREI_JITEN_MM", 5},
          {"F_JIREI_JIJYO_NAIYO", "売急ぎ"}}},
        {"second generation: the registration date when no contract date",
         CaseFileKind::ToriJirei2011,
         {{"[取引時点][契約日]", "0"}, {"[取引時点][登記原因日]", "20190601"}},
         {{"F_JIREI_JITEN_ERA", "令和"}, {"F_JIREI_JITEN_MM", 6}}},
        {"a municipality no master has",
         CaseFileKind::ToriJirei2011,
         {{"[市区町村コード][市区町村コード]", "999"}},
         {{"F_KEN", "東京都"}, {"F_SHI", ""}}},
        {"income case",
         CaseFileKind::Shueki,
         {{"[所在地][所在地番]", "丸の内2-2"},
          {"[住居表示][住居表示]", "丸の内二丁目"},
          {"[調査年月日]", "20210101"},
          {"[所有者]", "丙"},
          {"[契約の事情][補正率]", "90"}},
         {{"F_SHOZAI", "丸の内2-2"},
          {"F_JYUKYO_HYOJI", "丸の内二丁目"},
          {"F_CHOUSA_DATE", "20210101"},
          {"F_JIREI_SHOYU_MAE", "丙"},
          {"F_JIREI_JIJYO_HOSEI", 90},
          {"F_KEN", "東京都"},
          {"F_SHI", "千代田区"}}},
    };
    // The cases of one kind go into a single file and one run. The list ran grows in step with
    // lines, so entry n of both belongs to serial n + 1.
    for (CaseFileKind kind : kKinds) {
        QList<Values> lines;
        QList<const Case*> ran;
        for (const Case& c : cases) {
            if (c.kind != kind)
                continue;
            // The size is taken before the line is appended, so the first case gets serial 1. The
            // case's own values are then laid over the defaults and may replace them.
            Values v = caseValues(kind, int(lines.size()) + 1);
            for (auto it = c.values.begin(); it != c.values.end(); ++it)
                v.insert(it.key(), it.value());
            lines << v;
            ran << &c;
        }
        EXPECT_EQ(run(kind, lines).failed(), 0);
        for (int n = 0; n < ran.size(); ++n) {
            SCOPED_TRACE(ran.at(n)->what);
            for (auto it = ran.at(n)->expected.begin(); it != ran.at(n)->expected.end(); ++it) {
                SCOPED_TRACE(it.key().toStdString());
                const QVariant stored = caseColumn(kind, n + 1, it.key());
                // Numbers are compared as doubles, so the type in which the database hands back a
                // column does not matter; everything else is compared as text.
                if (it.value().typeId() == QMetaType::Int)
                    EXPECT_EQ(stored.toDouble(), it.value().toDouble());
                else
                    EXPECT_EQ(stored.toString(), it.value().toString());
            }
        }
    }
    // The table above has a single income case, so the query needs no condition.
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_JIREI_SHOYU_ATO FROM T_SHUEKI")).toString(), QString())
        << "the income case has no owner after";
}

// A found case keeps what the file's codes do not say, a new one after it takes nothing over.
TEST_F(CaseFileImportTest, ACodeInNoTableKeepsTheStoredValueAndANewCaseStartsCleared) {
    // The first run stores values that differ from those of a cleared case, 買進み, 底地 and flag
    // column 0, so that keeping them can be told from resetting them.
    Values stored = caseValues(CaseFileKind::ToriJirei, 1);
    stored.insert(QStringLiteral("[取引の事情][事情の内容][区分]"), QStringLiteral("1"));
    stored.insert(QStringLiteral("[類型][区分]"), QStringLiteral("2"));
    stored.insert(QStringLiteral("[建付原価の補正][スラッシュフラグ]"), QStringLiteral("1"));
    run(CaseFileKind::ToriJirei, {stored});
    // The remark is written straight to the table, standing for something the user entered; the
    // import must leave it alone when it finds the case again.
    db->execute(QStringLiteral("UPDATE T_TORIJIREI SET F_BIKO = '利用者の備考'"));

    Values again = caseValues(CaseFileKind::ToriJirei, 1);
    again.insert(QStringLiteral("[取引の事情][事情の内容][区分]"), QStringLiteral("9"));
    again.insert(QStringLiteral("[類型][区分]"), QStringLiteral("9"));
    again.insert(QStringLiteral("[建付原価の補正][スラッシュフラグ]"), QStringLiteral("9"));
    // The copy carries the same unknown codes under serial 2 and follows the found case through
    // the same importer. Anything taken over from case 1 would appear in case 2.
    Values fresh = again;
    fresh.insert(QStringLiteral("[取引事例番号][取引事例番号2]"), QStringLiteral("2"));
    run(CaseFileKind::ToriJirei, {again, fresh});

    // Two rows prove that the line for serial 1 updated its case instead of adding another.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_TORIJIREI")).toInt(), 2);
    EXPECT_EQ(caseColumn(CaseFileKind::ToriJirei, 1, QStringLiteral("F_JIREI_JIJYO_NAIYO")).toString(),
              QStringLiteral("買進み"));
    EXPECT_EQ(caseColumn(CaseFileKind::ToriJirei, 1, QStringLiteral("F_JIREI_RUIKEI")).toString(), QStringLiteral("底地"));
    EXPECT_EQ(caseColumn(CaseFileKind::ToriJirei, 1, QStringLiteral("F_JIREI_TATE_KBN")).toInt(), 0);
    EXPECT_EQ(caseColumn(CaseFileKind::ToriJirei, 1, QStringLiteral("F_BIKO")).toString(), QStringLiteral("利用者の備考"));
    // The unknown code 9 leaves the text empty in a new case, unlike an empty code, which gives 正常
    // in the test above.
    EXPECT_EQ(caseColumn(CaseFileKind::ToriJirei, 2, QStringLiteral("F_JIREI_JIJYO_NAIYO")).toString(), QString());
    EXPECT_EQ(caseColumn(CaseFileKind::ToriJirei, 2, QStringLiteral("F_JIREI_RUIKEI")).toString(), QString());
    // A cleared case has 1 here, while case 1 holds 0, so this value also shows that nothing was
    // carried over.
    EXPECT_EQ(caseColumn(CaseFileKind::ToriJirei, 2, QStringLiteral("F_JIREI_TATE_KBN")).toInt(), 1);
    EXPECT_EQ(caseColumn(CaseFileKind::ToriJirei, 2, QStringLiteral("F_BIKO")).toString(), QString());
}

// ---- Factor rows ---------------------------------------------------------------------------------

TEST_F(CaseFileImportTest, FactorRowsOfEveryKind) {
    using Expected = QList<std::pair<QString, std::optional<QString>>>;  // "condition/item", data or no row
    struct Case {
        const char* what;
        Values values;
        Expected expected;
        bool secondGenerationOnly = false;
    };
    // Stands for an item that must have no row at all, which is something other than a row with
    // empty data.
    const std::optional<QString> none;
    // The area is the registered one, else the surveyed one, else 0. A flat case drops the angle 5
    // and the direction even though the file gives them. Codes are matched as text: 4 is 近隣商業地域,
    // but 04 matches nothing. The utilities have tables of their own, so 2 means 有 for gas and 可能
    // for sewerage. One field may feed two items, as the paving and the road width do. Depth by
    // frontage gives 25 / 10 = 2.5 and 10 / 3 = 3.33; with frontage 0 the ratio row is left out.
    const Case cases[] = {
        {"registered area",
         {{"[画地条件][規模][公簿]", "100"}, {"[画地条件][規模][実測]", "120.5"}},
         {{"画地条件/地積", "100"}}},
        {"surveyed area when no registered one",
         {{"[画地条件][規模][公簿]", "0"}, {"[画地条件][規模][実測]", "120.5"}},
         {{"画地条件/地積", "120.5"}}},
        {"no area at all", {{"[画地条件][規模][公簿]", ""}, {"[画地条件][規模][実測]", ""}}, {{"画地条件/地積", "0"}}},
        {"flat",
         {{"[画地条件][傾斜度][傾斜度]", "5"}, {"[画地条件][傾斜度][向き]", "2"}},
         {{"画地条件/傾斜の程度-平坦区分", "平坦地"},
          {"画地条件/傾斜の程度", "0"},
          {"画地条件/傾斜の角度", "0"},
          {"画地条件/傾斜の方向", ""}}},
        {"sloped",
         {{"slope", "1"}, {"[画地条件][傾斜度][傾斜度]", "5"}, {"[画地条件][傾斜度][向き]", "2"}},
         {{"画地条件/傾斜の程度-平坦区分", "傾斜地"},
          {"画地条件/傾斜の程度", "5"},
          {"画地条件/傾斜の角度", "5"},
          {"画地条件/傾斜の方向", "南"}}},
        {"zoning 04 is no code", {{"[行政的条件][主たる用途地域]", "04"}},
         {{"行政的条件/用途地域等の地域・地区等", "用途地域の指定はない"}}},
        {"zoning 4 and 15",
         {{"[行政的条件][主たる用途地域]", "4"}, {"[行政的条件][建ぺい率][基準]", "80"},
          {"[行政的条件][容積率][基準]", "400"}},
         {{"行政的条件/用途地域等の地域・地区等", "近隣商業地域"},
          {"行政的条件/用途地域等の地域・地区等-建ぺい率", "80"},
          {"行政的条件/用途地域等の地域・地区等-容積率", "400"}}},
        {"empty codes",
         {},
         {{"街路条件/舗装", ""},
          {"交通・接近条件/構造", ""},
          {"街路条件/系統及び連続性", ""},
          {"環境条件/日照・通風等の良否", ""},
          {"環境条件/上水道", "無"},
          {"環境条件/都市ガス等", "無"},
          {"環境条件/下水道", "無"},
          {"画地条件/形状", ""},
          {"環境条件/危険施設・処理施設等の有無", "無"},
          {"環境条件/危険施設・処理施設等の有無-有文言", none}}},
        {"codes",
         {{"[街路条件][前面道路][舗装の状態]", "1"},
          {"[街路条件][前面道路][系統・連続性]", "3"},
          {"[環境条件][日照・通風等]", "0"},
          {"[環境条件][地質・地盤・地勢等]", "2"},
          {"[環境条件][供給処理施設][水道]", "3"},
          {"[環境条件][供給処理施設][ガス]", "2"},
          {"[環境条件][供給処理施設][公共下水道]", "2"},
          {"[環境条件][危険・嫌悪施設][状態]", "高圧線"},
          {"[画地条件][形状]", "8"},
          {"[街路条件][前面道路][幅員]", "6"},
          {"[交通・接近条件][最寄り駅][駅名]", "東京"},
          {"[交通・接近条件][最寄り駅][道路距離]", "300"}},
         {{"街路条件/舗装", "アスファルト舗装"},
          {"交通・接近条件/構造", "アスファルト舗装"},
          {"街路条件/系統及び連続性", "行き止まり"},
          {"環境条件/日照・温度・湿度・通風等", "普通"},
          {"環境条件/地質・地盤等の良否", "否"},
          {"環境条件/上水道", "可能"},
          {"環境条件/都市ガス等", "有"},
          {"環境条件/下水道", "可能"},
          {"環境条件/危険施設・処理施設等の有無", "有"},
          {"環境条件/危険施設・処理施設等の有無-有文言", "高圧線"},
          {"画地条件/画地の形状・間口・奥行等", "ほぼ整形"},
          {"街路条件/接面道路の系統構造等の状態", "6"},
          {"交通・接近条件/幅員", "6"},
          {"交通・接近条件/最寄駅への接近性-場所", "東京"},
          {"交通・接近条件/交通施設への接近性", "300"}}},
        {"depth 25 by frontage 10",
         {{"[画地条件][間口・奥行][奥行]", "25"}, {"[画地条件][間口・奥行][間口]", "10"}},
         {{"画地条件/奥行/間口", "2.5"}, {"画地条件/間口", "10"}, {"画地条件/奥行", "25"}, {"画地条件/奥行逓減", "25"}},
         true},
        {"depth 10 by frontage 3 cut to two decimals",
         {{"[画地条件][間口・奥行][奥行]", "10"}, {"[画地条件][間口・奥行][間口]", "3"}},
         {{"画地条件/奥行/間口", "3.33"}},
         true},
        {"no frontage, no ratio",
         {{"[画地条件][間口・奥行][奥行]", "10"}, {"[画地条件][間口・奥行][間口]", "0"}},
         {{"画地条件/奥行/間口", none}, {"画地条件/間口狭小", "0"}},
         true},
        {"the first generation has no depth and frontage rows of their own",
         {{"[画地条件][間口・奥行][奥行]", "25"}, {"[画地条件][間口・奥行][間口]", "10"}},
         {{"画地条件/画地の形状・間口・奥行等-間口", "10"}, {"画地条件/奥行/間口", none}, {"画地条件/間口", none},
          {"画地条件/奥行", none}}},
    };
    for (CaseFileKind kind : kKinds) {
        const bool second = kind == CaseFileKind::ToriJirei2011;
        QList<Values> lines;
        QList<const Case*> ran;
        for (const Case& c : cases) {
            // A case for the first generation and the income file is recognised by the start of
            // its label, so rewording that label changes which kinds run it.
            const bool firstOnly = QByteArray(c.what).startsWith("the first generation");
            if ((c.secondGenerationOnly && !second) || (firstOnly && second))
                continue;
            // The cases tied to certain kinds stand at the end of the table, so those shared by
            // all kinds get the same serial everywhere. The second generation then meets rows
            // written for the same case; a restricted case placed further up would shift the
            // serials.
            Values v = caseValues(kind, int(lines.size()) + 1);
            // The key slope is a placeholder for the flag's name in this kind's file; replacing it
            // here lets one table serve all kinds. The insert then overrides the flag 0 from
            // caseValues.
            for (auto it = c.values.begin(); it != c.values.end(); ++it)
                v.insert(it.key() == QLatin1String("slope") ? QString::fromUtf8(kSlopeFlag[index(kind)]) : it.key(),
                         it.value());
            lines << v;
            ran << &c;
        }
        EXPECT_EQ(run(kind, lines).failed(), 0);
        for (int n = 0; n < ran.size(); ++n) {
            SCOPED_TRACE(QStringLiteral("%1, kind %2").arg(QString::fromUtf8(ran.at(n)->what)).arg(index(kind)).toStdString());
            for (const auto& [key, data] : ran.at(n)->expected) {
                SCOPED_TRACE(key.toStdString());
                // Only the first slash separates condition and item, since an item may contain one
                // itself: 画地条件/奥行/間口 splits into 画地条件 and 奥行/間口.
                const qsizetype slash = key.indexOf(u'/');
                EXPECT_EQ(factor(kind, n + 1, key.left(slash), key.mid(slash + 1)), data);
            }
        }
    }
}

// Twice the same file: one case and one factor row per item; the user's ranks stay. A slope
// written by an earlier run is replaced by the flat values.
TEST_F(CaseFileImportTest, ASecondRunUpdatesInPlaceAndKeepsTheRanks) {
    for (CaseFileKind kind : kKinds) {
        SCOPED_TRACE(index(kind));
        // Serial 1 is used for each kind, so the second generation starts on the case the first
        // one left. The count of one case further down holds because that case is found and
        // updated.
        Values v = caseValues(kind, 1);
        v.insert(QString::fromUtf8(kSlopeFlag[index(kind)]), QStringLiteral("1"));
        v.insert(QStringLiteral("[画地条件][傾斜度][傾斜度]"), QStringLiteral("5"));
        v.insert(QStringLiteral("[画地条件][傾斜度][向き]"), QStringLiteral("1"));
        run(kind, {v});
        const int rows = scalar(QStringLiteral("SELECT COUNT(*) FROM %1_HYOJUN").arg(table(kind))).toInt();
        // The values name no hazard and no depth or frontage, so the rows that depend on them are
        // absent from the count. The total is kept to compare it with the one after the second
        // run.
        EXPECT_EQ(rows, kind == CaseFileKind::ToriJirei2011 ? 37 : 35) << "no wording row, no ratio row";
        // The rank goes on the slope direction because the second run changes the data of that
        // very row.
        db->execute(QStringLiteral("UPDATE %1_HYOJUN SET F_RANK = '優る' WHERE F_KOMOKU_NAME = '傾斜の方向'").arg(table(kind)));
        EXPECT_EQ(scalar(QStringLiteral("SELECT F_RANK FROM %1_HYOJUN WHERE F_KOMOKU_NAME = '最寄駅への接近性-場所'")
                             .arg(table(kind)))
                      .toString(),
                  QString());

        // Only the flag changes; the angle 5 and direction 1 are still in the file. The empty
        // direction and the 0 checked below must therefore come from the flag.
        v.insert(QString::fromUtf8(kSlopeFlag[index(kind)]), QStringLiteral("0"));
        run(kind, {v});
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table(kind))).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1_HYOJUN").arg(table(kind))).toInt(), rows);
        EXPECT_EQ(factor(kind, 1, QStringLiteral("画地条件"), QStringLiteral("傾斜の方向")), QString());
        EXPECT_EQ(factor(kind, 1, QStringLiteral("画地条件"), QStringLiteral("傾斜の程度")), QStringLiteral("0"));
        // The data of this row has just become empty while its rank stayed, so the import must
        // write the data without touching the rank.
        EXPECT_EQ(scalar(QStringLiteral("SELECT F_RANK FROM %1_HYOJUN WHERE F_KOMOKU_NAME = '傾斜の方向'").arg(table(kind)))
                      .toString(),
                  QStringLiteral("優る"));
    }
}

// A row without case number 1 is passed over; a refused row and a row the database refuses are
// counted and leave nothing; the rows around them are written.
TEST_F(CaseFileImportTest, FailingUnitsAreRolledBackAndCounted) {
    for (CaseFileKind kind : kKinds) {
        SCOPED_TRACE(index(kind));
        Values noNumber = caseValues(kind, 2);
        noNumber.insert(QString::fromUtf8(kNumber1[index(kind)]), QString());
        Values tooLong = caseValues(kind, 3);
        // A factor value longer than its field: the case row went in before the factor row failed.
        tooLong.insert(QStringLiteral("[環境条件][隣接不動産等周囲の状態]"), QString(300, QChar(u'隣')));
        // The lambda counts lines from 0, so n == 3 is the fourth line, serial 4. Serial 2 lacks
        // its number, serial 3 has the overlong value, and 1 and 5 are sound.
        const ImportTally tally =
            run(kind, {caseValues(kind, 1), noNumber, tooLong, caseValues(kind, 4), caseValues(kind, 5)},
                [](int n) { return n == 3; });
        // The overlong and the refused line count as failed. The line without a number does not;
        // it has its own line in the message.
        EXPECT_EQ(tally.failed(), 2);
        // The three counts add up to the five lines: 2 written, 1 passed over, 2 failed.
        EXPECT_EQ(tally.endMessage(), QStringLiteral("取込が完了しました！\r\n2件のﾃﾞｰﾀを取り込みました。\r\n"
                                                     "取り込まなかったﾃﾞｰﾀが1件あります。\r\n書き込めなかったﾃﾞｰﾀが2件あります。"));
        // The inner query sorts, so that the joined text does not depend on the order in which the
        // rows are stored.
        EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(F_NUMBER3) FROM (SELECT F_NUMBER3 FROM %1 ORDER BY 1)")
                             .arg(table(kind)))
                      .toString(),
                  QStringLiteral("1,5"));
        // Looks for factor rows whose case is gone, which would mean that a failed unit was undone
        // only in part.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1_HYOJUN WHERE F_PARENT_CODE NOT IN (SELECT F_CODE FROM %1)")
                             .arg(table(kind)))
                      .toInt(),
                  0);
    }
}

// A prefecture or municipality code that no Long holds as it stands is refused as out of range
// and counted, never looked up as some other code; the case beside it goes in.
TEST_F(CaseFileImportTest, PlaceCodesBeyondALongAreRefused) {
    struct Case {
        const char* what;
        const char* column;
        const char* code;
    };
    // A Long holds -2147483648 to 2147483647, so the last two codes lie exactly one step outside,
    // at the upper and the lower end. The value 1e308 fits a double but is far beyond any Long.
    const Case cases[] = {
        {"1e308 as the prefecture", "[市区町村コード][県コード]", "1e308"},
        {"1e308 as the municipality", "[市区町村コード][市区町村コード]", "1e308"},
        {"2^31 as the prefecture", "[市区町村コード][県コード]", "2147483648"},
        {"-2^31-1 as the municipality", "[市区町村コード][市区町村コード]", "-2147483649"},
    };
    // The serial runs on over all kinds and cases. Starting again would let the second generation
    // find a case of the first, and the check that the refused case has no row would fail.
    int serial = 0;
    for (CaseFileKind kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(index(kind)) + " " + c.what);
            const int bad = ++serial;
            const int good = ++serial;
            Values refused = caseValues(kind, bad);
            refused.insert(QString::fromUtf8(c.column), QString::fromUtf8(c.code));
            const ImportTally tally = run(kind, {refused, caseValues(kind, good)});
            // With nothing passed over, the message leaves out the line for it and names only the
            // written and the failed case.
            EXPECT_EQ(tally.endMessage(),
                      QStringLiteral("取込が完了しました！\r\n1件のﾃﾞｰﾀを取り込みました。\r\n書き込めなかったﾃﾞｰﾀが1件あります。"));
            // An invalid value means that there is no row for the case; comparing texts would also
            // accept a stored case with an empty prefecture.
            EXPECT_FALSE(caseColumn(kind, bad, QStringLiteral("F_KEN")).isValid());
            EXPECT_EQ(caseColumn(kind, good, QStringLiteral("F_SHI")).toString(), QStringLiteral("千代田区"));
        }
    }
}

// Through the listing grid of each generation, as the wizard reads its rows (tick column in
// front, layout column k in grid column k + 3): the values arrive as through the reader, and a
// frontage beyond the grid's 999.9 makes its row fail instead of arriving as 0.
TEST_F(CaseFileImportTest, ThroughTheListingGridARefusedValueFailsItsRow) {
    for (CaseFileKind kind : kKinds) {
        SCOPED_TRACE(index(kind));
        Values sound = caseValues(kind, 1);
        // The registered area is 0, so the 120.5 expected below shows that the surveyed area keeps
        // its decimal on the way through the grid.
        sound.insert(QStringLiteral("[画地条件][規模][公簿]"), QStringLiteral("0"));
        sound.insert(QStringLiteral("[画地条件][規模][実測]"), QStringLiteral("120.5"));
        sound.insert(QStringLiteral("[行政的条件][主たる用途地域]"), QStringLiteral("04"));
        sound.insert(QStringLiteral("[取引価格][土地単価]"), QStringLiteral("1350000"));
        sound.insert(QStringLiteral("[取引価格][建物単価]"), QStringLiteral("98000"));
        Values refused = caseValues(kind, 2);
        // Just above the grid's limit of 999.9, so the cell refuses the value and the row must
        // fail.
        refused.insert(QStringLiteral("[画地条件][間口・奥行][間口]"), QStringLiteral("1000"));

        // The first generation and the income case share clsUniFmt, and only the second generation
        // has a class of its own. The base pointer lets the steps below serve both.
        std::unique_ptr<UniFmtBase> lister;
        if (kind == CaseFileKind::ToriJirei2011)
            lister = std::make_unique<clsUniFmt2011>();
        else
            lister = std::make_unique<clsUniFmt>();
        const QString path = app.path(kind == CaseFileKind::Shueki ? QStringLiteral("grid/JIREI31.TXT")
                                                                   : QStringLiteral("grid/JIREI10.TXT"));
        ASSERT_TRUE(lister->InitClass(2, path));
        test::writeExchangeFile(path, {test::exchangeLine(*lister, sound), test::exchangeLine(*lister, refused)});
        GridModel grid;
        ClaSpread spd;
        spd.StartObject(grid);
        ASSERT_TRUE(lister->InitSpread(spd));
        ASSERT_TRUE(kind == CaseFileKind::ToriJirei2011 ? static_cast<clsUniFmt2011&>(*lister).File2SpreadJIREI(spd, path)
                                                        : lister->File2Spread(spd, path));
        // The tick column is added after the grid has been filled. It moves the layout columns one
        // to the right, to where setRecordFromGrid expects them.
        spd.InsertCol(1, 1);

        CaseFileImport import(*db, kind);
        ImportTally tally;
        // Grid rows count from 1, and the last one is MaxRows itself.
        for (qint32 row = 1; row <= grid.MaxRows(); ++row) {
            // This fills the importer's record, so it must come before importRecord. A false
            // result means the row did not arrive whole, and it is passed on as a refusal so that
            // the row is counted and not written.
            const bool whole = import.setRecordFromGrid(spd, row);
            tally.add(import.importRecord(!whole));
        }
        EXPECT_EQ(tally.failed(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(F_NUMBER3) FROM %1").arg(table(kind))).toString(),
                  QStringLiteral("1"));
        EXPECT_EQ(caseColumn(kind, 1, QStringLiteral("F_SHI")).toString(), QStringLiteral("千代田区"));
        // The two price columns are checked for transaction cases only; the income case is checked
        // by its place and factors.
        if (kind != CaseFileKind::Shueki) {
            EXPECT_EQ(caseColumn(kind, 1, QStringLiteral("F_JIREI_KAKAKU")).toDouble(), 1350000);
            EXPECT_EQ(caseColumn(kind, 1, QStringLiteral("F_JIREI_KAKAKU_TATE")).toDouble(), 98000);
        }
        EXPECT_EQ(factor(kind, 1, QStringLiteral("画地条件"), QStringLiteral("地積")), QStringLiteral("120.5"));
        // The grid must hand on 04 as text. Turned into the number 4, it would come out as 近隣商業地域.
        EXPECT_EQ(factor(kind, 1, QStringLiteral("行政的条件"), QStringLiteral("用途地域等の地域・地区等")),
                  QStringLiteral("用途地域の指定はない"));
        EXPECT_EQ(factor(kind, 1, QStringLiteral("画地条件"), QStringLiteral("傾斜の程度-平坦区分")),
                  QStringLiteral("平坦地"));
        // Both tables are emptied, factor rows first, so that the second generation cannot pass on
        // rows the first one left.
        db->execute(QStringLiteral("DELETE FROM %1_HYOJUN").arg(table(kind)));
        db->execute(QStringLiteral("DELETE FROM %1").arg(table(kind)));
    }
}

// The first generation's building unit price may carry a decimal; the case's price column holds
// whole numbers, so such a case fails instead of being stored with a cut price.
TEST_F(CaseFileImportTest, AFractionAWholeNumberColumnWouldCutFailsTheCase) {
    // The income case is left out because the price column under test belongs to T_TORIJIREI.
    for (CaseFileKind kind : {CaseFileKind::ToriJirei, CaseFileKind::ToriJirei2011}) {
        SCOPED_TRACE(index(kind));
        Values fraction = caseValues(kind, 1);
        // Cut to a whole number this would be 98000, a plausible price, so the loss would go
        // unnoticed if the case were stored. The sound case comes after it and must still go in.
        fraction.insert(QStringLiteral("[取引価格][建物単価]"), QStringLiteral("98000.5"));
        Values whole = caseValues(kind, 2);
        whole.insert(QStringLiteral("[取引価格][建物単価]"), QStringLiteral("98000"));
        EXPECT_EQ(run(kind, {fraction, whole}).failed(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(F_NUMBER3) FROM T_TORIJIREI")).toString(), QStringLiteral("2"));
        EXPECT_EQ(caseColumn(kind, 2, QStringLiteral("F_JIREI_KAKAKU_TATE")).toDouble(), 98000);
        // Without this the rows of the first pass would satisfy the checks of the second.
        db->execute(QStringLiteral("DELETE FROM T_TORIJIREI_HYOJUN"));
        db->execute(QStringLiteral("DELETE FROM T_TORIJIREI"));
    }
}

// A run of cases under one transaction whose disk fills up after the first case: SQLite ends the
// run's transaction, so the run writes nothing, never some cases without those before them, and
// the error says that the disk is full, which file, and that nothing was written. With room again
// the same run writes every case under the keys from 1.
class CaseFileImportFullDiskTest : public CaseFileImportTest {
protected:
    // As a member it is built before SetUp opens the database and destroyed before the inherited
    // db.
    test::FullDisk disk;
};

TEST_F(CaseFileImportFullDiskTest, ARunMeetingAFullDiskWritesNothingAndSaysWhy) {
    const CaseFileKind kind = CaseFileKind::ToriJirei;
    // Pages spill to the file while the run goes on, so the full disk is met in the middle of it.
    db->execute(QStringLiteral("PRAGMA cache_size = 1"));
    // Does the work of run() inside runUnits and fills the disk between two lines. The argument is
    // the number of cases imported while there is still room; -1 means that the disk never fills.
    const auto runCases = [&](int fullAfter) {
        CaseFileImport import(*db, kind);
        QStringList lines;
        for (int serial = 1; serial <= 6; ++serial)
            lines << test::exchangeLine(import.record(), caseValues(kind, serial));
        const QString path = test::writeExchangeFile(app.path(QStringLiteral("JIREI10.TXT")), lines);
        EXPECT_TRUE(import.record().FileReadOpenText(path));
        ImportTally tally;
        int read = 0;
        runUnits(*db, [&] {
            while (import.record().FileReadEx() == 0) {
                // With fullAfter 1, case 1 is imported first, and the disk fills when the second
                // line has been read but not yet imported. With -1 the comparison is against 0,
                // which read has already passed at the first line.
                if (++read == fullAfter + 1)
                    disk.full();
                tally.add(import.importRecord(false));
            }
        });
        import.record().FileCloseText();
        return tally.failed();
    };
    try {
        // The call must throw. Reaching the next line would mean that the full disk went
        // unnoticed, so that is reported as a failure.
        runCases(1);
        ADD_FAILURE() << "the run went through";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), dberr::DiskFull);
        EXPECT_TRUE(e.description().contains(QStringLiteral("Hikaku.MDB"))) << e.description().toStdString();
        // The note that nothing was imported must come last, on a line of its own after the cause.
        EXPECT_TRUE(e.description().endsWith(QStringLiteral("\r\n") + kNothingImported)) << e.description().toStdString();
    }
    // Space comes back before the queries and the second run, which use the same open database.
    disk.room();
    // SQLite has ended the transaction by itself, so the count of open levels must have followed.
    // A level left over would make the next run believe it is inside a transaction.
    EXPECT_EQ(db->transactionLevel(), 0);
    // Case 1 was imported while there was still room, so a count of 0 shows that it was undone
    // with the rest.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_TORIJIREI")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_TORIJIREI_HYOJUN")).toInt(), 0);
    EXPECT_EQ(runCases(-1), 0);
    // Each pair is the key and the serial. Keys 1 to 6 in step with the serials show that the
    // failed run used up no key and that the order of the file was kept.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(F_CODE || ':' || F_NUMBER3) FROM "
                                    "(SELECT F_CODE, F_NUMBER3 FROM T_TORIJIREI ORDER BY F_CODE)"))
                  .toString(),
              QStringLiteral("1:1,2:2,3:3,4:4,5:5,6:6"));
}

}  // namespace
