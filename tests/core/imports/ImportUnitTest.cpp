#include "core/imports/ImportUnit.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

#include <functional>

using namespace pel;

namespace {

// A factor row as stored: owner, condition, item (Null where not a text), data, rank.
struct Row {
    int owner;
    QVariant condition;
    QVariant item;
    QString data;
    QString rank;
};

// A unit's write of one row of owner 1.
struct Write {
    QString condition;
    QString item;
    QString data;
};

class FactorRowWriterTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Hikaku.MDB")), {&ClsTToriJireiHyojun::definition()});
    }

    void store(const QList<Row>& rows) {
        int code = 0;
        for (const Row& r : rows)
            db->execute(QStringLiteral("INSERT INTO T_TORIJIREI_HYOJUN (F_CODE, F_PARENT_CODE, F_JYOKEN_NAME, "
                                       "F_KOMOKU_NAME, F_PRINT_KBN, F_DATA, F_RANK) VALUES (?, ?, ?, ?, 0, ?, ?)"),
                        {++code, r.owner, r.condition, r.item, r.data, r.rank});
    }

    // Every row, lowest F_CODE first: "code owner condition/item data rank print".
    QStringList rows() {
        QStringList out;
        RecordsetPtr rs = db->openSnapshot(QStringLiteral(
            "SELECT F_CODE, F_PARENT_CODE, IFNULL(F_JYOKEN_NAME, 'NULL'), IFNULL(F_KOMOKU_NAME, 'NULL'), F_DATA, "
            "F_RANK, F_PRINT_KBN FROM T_TORIJIREI_HYOJUN ORDER BY F_CODE"));
        for (; !rs->eof(); rs->moveNext())
            out << QStringLiteral("%1 %2 %3/%4 %5 %6 %7")
                       .arg(rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toString(),
                            rs->value(3).toString(), rs->value(4).toString(), rs->value(5).toString(),
                            rs->value(6).toString());
        return out;
    }

    DatabasePtr db;
};

}  // namespace

// The writer reads the owner's sheet once and finds each row in it as the table's lookup would:
// condition and item compared without the case of ASCII letters (and only of those), the lowest
// F_CODE among duplicates, a Null never equal to a text, another owner's rows never. A row the
// unit itself has written is found again as it now stands.
TEST_F(FactorRowWriterTest, FindsEachRowAsTheTableLooksItUp) {
    const struct {
        const char* what;
        QList<Row> stored;
        QList<Write> writes;
        QStringList after;
    } cases[] = {
        {"a stored row keeps its rank and print flag, a new one is ranked",
         {{1, "街路条件", "幅員", "4", "優る"}},
         {{"街路条件", "幅員", "6"}, {"街路条件", "舗装", "有"}},
         {"1 1 街路条件/幅員 6 優る 0", "2 1 街路条件/舗装 有 普通 1"}},
        {"duplicates: the lowest F_CODE is written, the other left",
         {{1, "街路条件", "幅員", "4", "優る"}, {1, "街路条件", "幅員", "5", "劣る"}},
         {{"街路条件", "幅員", "6"}},
         {"1 1 街路条件/幅員 6 優る 0", "2 1 街路条件/幅員 5 劣る 0"}},
        {"ASCII letters without case; full-width ones as they are",
         {{1, "Road", "Width", "4", "優る"}, {1, "ｍ", "Ａ", "5", "劣る"}},
         {{"ROAD", "width", "6"}, {"ｍ", "ａ", "7"}},
         {"1 1 Road/Width 6 優る 0", "2 1 ｍ/Ａ 5 劣る 0", "3 1 ｍ/ａ 7 普通 1"}},
        {"a Null condition or item matches no text, an empty one the empty text",
         {{1, QVariant::fromValue(nullptr), "幅員", "4", "優る"}, {1, "", "舗装", "5", "劣る"}},
         {{"", "幅員", "6"}, {"", "舗装", "7"}},
         {"1 1 NULL/幅員 4 優る 0", "2 1 /舗装 7 劣る 0", "3 1 /幅員 6 普通 1"}},
        {"another owner's row is not this owner's",
         {{2, "街路条件", "幅員", "4", "優る"}},
         {{"街路条件", "幅員", "6"}},
         {"1 2 街路条件/幅員 4 優る 0", "2 1 街路条件/幅員 6 普通 1"}},
        {"a row written twice in the unit: inserted once, then updated as it now stands",
         {},
         {{"街路条件", "幅員", "6"}, {"街路条件", "幅員", "7"}},
         {"1 1 街路条件/幅員 7 普通 1"}},
        {"a stored row written twice in the unit, the second time by other letter case",
         {{1, "Road", "幅員", "4", "優る"}},
         {{"Road", "幅員", "6"}, {"ROAD", "幅員", "7"}},
         {"1 1 Road/幅員 7 優る 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->execute(QStringLiteral("DELETE FROM T_TORIJIREI_HYOJUN"));
        store(c.stored);
        ClsTToriJireiHyojun record;
        EXPECT_EQ(writeUnit(*db,
                            [&] {
                                FactorRowWriter writer(*db, record, 1);
                                for (const Write& w : c.writes)
                                    writer.write(w.condition, w.item, w.data, QStringLiteral("普通"));
                            }),
                  UnitOutcome::Written);
        EXPECT_EQ(rows().join(QLatin1Char('\n')).toStdString(), c.after.join(QLatin1Char('\n')).toStdString());
    }
}
