#include "core/platform/db/Database.h"
#include "core/records/FactorRowRecord.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

#include <functional>
#include <optional>

using namespace pel;
using pel::test::errorNumberOf;

namespace {

// The behaviour every factor-row table shares, on T_KOUJI_HYOJUN.
class FactorRowRecordTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Hikaku.MDB")), {&ClsTKoujiHyojun::definition()});
        // Owner 1: two rows; owner 2: one row.
        addRow(1, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("6.0"));
        addRow(1, QStringLiteral("画地条件"), QStringLiteral("地積"), QStringLiteral("165.3"));
        addRow(2, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("4.0"));
    }
    void addRow(qint32 owner, const QString& jyoken, const QString& komoku, const QString& data) {
        ClsTKoujiHyojun row;
        row.Clear();
        row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
        row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), jyoken);
        row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
        row.setCOLDATA(QStringLiteral("F_DATA"), data);
        ASSERT_TRUE(row.InsertRec(*db));
    }
    // The owner's rows as "item=data" in key order.
    QString sheet(qint32 owner) {
        return db->scalar(QStringLiteral("SELECT GROUP_CONCAT(F_KOMOKU_NAME || '=' || F_DATA, ' ') FROM "
                                         "(SELECT * FROM T_KOUJI_HYOJUN WHERE F_PARENT_CODE = ? ORDER BY F_CODE)"),
                          {owner})
            .toString();
    }
    DatabasePtr db;
};

TEST_F(FactorRowRecordTest, TheTableIsIndexedOnItsOwner) {
    EXPECT_EQ(db->indexNames(QStringLiteral("T_KOUJI_HYOJUN")),
              (QStringList{QStringLiteral("PrimaryKey"), QStringLiteral("IX_T_KOUJI_HYOJUN_F_PARENT_CODE")}));
    ClsTKoujiHyojun row;
    EXPECT_EQ(row.ItemCount(), 9);
    EXPECT_EQ(row.ColTitle(QStringLiteral("F_PARENT_CODE")), QStringLiteral("親ｺｰﾄﾞ"));
}

TEST_F(FactorRowRecordTest, ReadOtherKeyFindsTheOwnersConditionAndItem) {
    addRow(1, QStringLiteral("O'Neil条件"), QStringLiteral("幅員"), QStringLiteral("quoted"));
    addRow(1, QStringLiteral("画地条件"), QStringLiteral("地積"), QStringLiteral("second"));
    struct Case {
        const char* name;
        qint32 owner;
        const char* jyoken;
        const char* komoku;
        const char* data;  // nullptr: not found
    };
    const Case cases[] = {
        {"the owner's item", 1, "街路条件", "幅員", "6.0"},
        {"the same item of another owner", 2, "街路条件", "幅員", "4.0"},
        {"two rows alike: the lower key", 1, "画地条件", "地積", "165.3"},
        {"an apostrophe in the condition", 1, "O'Neil条件", "幅員", "quoted"},
        {"the item under another condition", 1, "画地条件", "幅員", nullptr},
        {"an owner without rows", 3, "街路条件", "幅員", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClsTKoujiHyojun row;
        row.setCOLDATA(QStringLiteral("F_DATA"), QStringLiteral("unchanged"));
        row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), c.owner);
        row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), QString::fromUtf8(c.jyoken));
        row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QString::fromUtf8(c.komoku));
        EXPECT_EQ(row.ReadOtherKey(*db), c.data != nullptr);
        EXPECT_EQ(row.COLDATA(QStringLiteral("F_DATA")).toString(),
                  c.data ? QString::fromUtf8(c.data) : QStringLiteral("unchanged"));
    }
}

// The upsert of screens and imports: a row read by its other key and inserted again is a new row.
TEST_F(FactorRowRecordTest, InsertRecOfARowReadBackAddsANewRow) {
    ClsTKoujiHyojun row;
    row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 1);
    row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("街路条件"));
    row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QStringLiteral("幅員"));
    ASSERT_TRUE(row.ReadOtherKey(*db));
    row.setCOLDATA(QStringLiteral("F_DATA"), QStringLiteral("8.0"));
    ASSERT_TRUE(row.InsertRec(*db));
    EXPECT_EQ(row.COLDATA(QStringLiteral("F_CODE")), QVariant(4));
    EXPECT_EQ(sheet(1), QStringLiteral("幅員=6.0 地積=165.3 幅員=8.0"));
}

TEST_F(FactorRowRecordTest, DeleteParentCodeTakesOneOwnersRowsOnly) {
    ClsTKoujiHyojun rows;
    rows.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 3);
    EXPECT_TRUE(rows.DeleteParentCode(*db)) << "an owner without rows";
    rows.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 1);
    EXPECT_TRUE(rows.DeleteParentCode(*db));
    EXPECT_EQ(sheet(1), QString());
    EXPECT_EQ(sheet(2), QStringLiteral("幅員=4.0"));
    rows.setCOLDATA(QStringLiteral("F_PARENT_CODE"), QVariant());
    EXPECT_NE(errorNumberOf([&] { rows.DeleteParentCode(*db); }), 0) << "an owner never set raises";
}

TEST_F(FactorRowRecordTest, ASheetIsSavedByReplacementOrNotAtAll) {
    ClsTKoujiHyojun rows;
    const auto save = [&](const QVariant& owner, const QStringList& data) {
        rows.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
        return rows.replaceParentRows(*db, qint32(data.size()), [&](qint32 i, FactorRowRecord& row) {
            row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("画地条件"));
            row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QStringLiteral("項目%1").arg(i));
            row.setCOLDATA(QStringLiteral("F_DATA"), data.at(i));
            row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 2);  // the owner is the sheet's, whatever is filled in
        });
    };
    EXPECT_TRUE(save(1, {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(sheet(1), QStringLiteral("項目0=a 項目1=b"));
    EXPECT_EQ(sheet(2), QStringLiteral("幅員=4.0"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT MAX(F_PRINT_KBN) FROM T_KOUJI_HYOJUN")), QVariant(0));
    EXPECT_EQ(rows.COLDATA(QStringLiteral("F_CODE")), QVariant(5)) << "the record holds the last row";

    // The second row's data is longer than its field: the first must not stay, the old rows must.
    EXPECT_FALSE(save(1, {QStringLiteral("c"), QString(256, QLatin1Char('x'))}));
    EXPECT_EQ(sheet(1), QStringLiteral("項目0=a 項目1=b"));
    EXPECT_FALSE(save(QVariant(), {QStringLiteral("c")})) << "an owner never set";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI_HYOJUN")), QVariant(3));
    EXPECT_EQ(db->transactionLevel(), 0);

    EXPECT_TRUE(save(1, {})) << "an empty sheet";
    EXPECT_EQ(sheet(1), QString());
}

// A save compares the rows it would write with the owner's stored rows as it makes them; however
// far the rows are alike, the owner's rows afterwards are the ones saved, in order, and only a
// save that finds every row alike (and no row more) leaves the table unwritten. Inside a
// transaction the rows before the first difference stay as they are, under their keys.
TEST_F(FactorRowRecordTest, ASheetSavedAgainIsWrittenWhereverItDiffers) {
    ClsTKoujiHyojun rows;
    const auto save = [&](const QStringList& data) {
        rows.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 1);
        return rows.replaceParentRows(*db, qint32(data.size()), [&](qint32 i, FactorRowRecord& row) {
            row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QStringLiteral("項目%1").arg(i));
            row.setCOLDATA(QStringLiteral("F_DATA"), data.at(i));
        });
    };
    const auto changes = [&] { return db->scalar(QStringLiteral("SELECT total_changes()")).toLongLong(); };
    const auto shown = [](const QStringList& data) {
        QStringList items;
        for (qsizetype i = 0; i < data.size(); ++i)
            items << QStringLiteral("項目%1=%2").arg(i).arg(data.at(i));
        return items.join(QLatin1Char(' '));
    };
    QStringList stored;
    for (int i = 0; i < 30; ++i)
        stored << QString::number(i);
    const auto keys = [&] {
        QList<qint64> codes;
        RecordsetPtr rs = db->openSnapshot(
            QStringLiteral("SELECT F_CODE FROM T_KOUJI_HYOJUN WHERE F_PARENT_CODE = 1 ORDER BY F_CODE"));
        for (; !rs->eof(); rs->moveNext())
            codes << rs->value(QStringLiteral("F_CODE")).toLongLong();
        return codes;
    };
    const struct {
        const char* what;
        std::function<void(QStringList&)> change;
        bool writes;
        int alikeBefore;  // the rows before the first difference
    } cases[] = {
        {"nothing changed", [](QStringList&) {}, false, 30},
        {"the first row changed", [](QStringList& d) { d[0] = QStringLiteral("x"); }, true, 0},
        {"a middle row changed", [](QStringList& d) { d[15] = QStringLiteral("x"); }, true, 15},
        {"the last row changed", [](QStringList& d) { d[29] = QStringLiteral("x"); }, true, 29},
        {"one row more", [](QStringList& d) { d << QStringLiteral("x"); }, true, 30},
        {"the last row gone", [](QStringList& d) { d.removeLast(); }, true, 29},
        {"every row gone", [](QStringList& d) { d.clear(); }, true, 0},
    };
    for (const bool held : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (held ? " inside a transaction" : ""));
            ASSERT_TRUE(save(stored));
            // Another owner's row above the sheet's keys: a sheet written anew would take keys
            // above it.
            addRow(9, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("1.0"));
            const QList<qint64> keysBefore = keys();
            QStringList data = stored;
            c.change(data);
            const qint64 before = changes();
            {
                std::optional<Transaction> t;
                if (held)
                    t.emplace(*db);
                ASSERT_TRUE(save(data));
                if (t)
                    t->commit();
            }
            EXPECT_EQ(changes() > before, c.writes);
            EXPECT_EQ(sheet(1), shown(data));
            EXPECT_EQ(sheet(2), QStringLiteral("幅員=4.0"));
            if (!data.isEmpty()) {
                EXPECT_EQ(rows.COLDATA(QStringLiteral("F_DATA")), QVariant(data.last())) << "the record holds the last row";
            }
            if (held) {
                EXPECT_EQ(keys().mid(0, c.alikeBefore), keysBefore.mid(0, c.alikeBefore));
            }
        }
    }
}

// Near the top of the key range a sheet's rows take the last keys there are and then the lowest
// free ones (NextFreeCode starts again from 1): the sheet still comes back in the order it was
// saved, inside a transaction or not, saved anew or changed in a row, and the keys it takes are
// those NextFreeCode finds.
TEST_F(FactorRowRecordTest, ASheetSavedWhereTheKeysRunOutKeepsItsOrder) {
    ClsTKoujiHyojun rows;
    const auto save = [&](const QStringList& data) {
        rows.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 1);
        return rows.replaceParentRows(*db, qint32(data.size()), [&](qint32 i, FactorRowRecord& row) {
            row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QStringLiteral("項目%1").arg(i));
            row.setCOLDATA(QStringLiteral("F_DATA"), data.at(i));
        });
    };
    const auto shown = [](const QStringList& data) {
        QStringList items;
        for (qsizetype i = 0; i < data.size(); ++i)
            items << QStringLiteral("項目%1=%2").arg(i).arg(data.at(i));
        return items.join(QLatin1Char(' '));
    };
    const auto keysOf = [&](qint32 owner) {
        return db->scalar(QStringLiteral("SELECT GROUP_CONCAT(F_CODE, ' ') FROM (SELECT F_CODE FROM T_KOUJI_HYOJUN "
                                         "WHERE F_PARENT_CODE = ? ORDER BY F_CODE)"),
                          {owner})
            .toString();
    };
    // Another owner's row two keys below the last: the owner's two rows (keys 1 and 2) go, five
    // come, under the two keys left at the top and the lowest three free (1, 2 and 4; 3 is owner
    // 2's).
    db->execute(QStringLiteral("UPDATE T_KOUJI_HYOJUN SET F_PARENT_CODE = 8, F_CODE = 2147483645 WHERE F_CODE = 3"));
    addRow(2, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("4.0"));
    ASSERT_EQ(keysOf(2), QStringLiteral("2147483646"));
    db->execute(QStringLiteral("UPDATE T_KOUJI_HYOJUN SET F_CODE = 3 WHERE F_PARENT_CODE = 2"));
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "inside a transaction" : "on its own");
        for (const QStringList& data : {QStringList{"a", "b", "c", "d", "e"}, QStringList{"a", "b", "x", "d", "e"},
                                        QStringList{"a", "b", "x", "d", "e", "f"}}) {
            SCOPED_TRACE(data.join(u',').toStdString());
            std::optional<Transaction> t;
            if (held)
                t.emplace(*db);
            ASSERT_TRUE(save(data));
            if (t)
                t->commit();
            EXPECT_EQ(sheet(1), shown(data));
            EXPECT_EQ(rows.COLDATA(QStringLiteral("F_DATA")), QVariant(data.last())) << "the record holds the last row";
            EXPECT_EQ(sheet(2), QStringLiteral("幅員=4.0"));
            EXPECT_EQ(keysOf(8), QStringLiteral("2147483645"));
        }
    }
    EXPECT_EQ(keysOf(1), QStringLiteral("1 2 4 5 2147483646 2147483647"));
}

// An owner without rows gets its sheet whether or not a transaction is open around the save, and
// rows added earlier in the same transaction are found and replaced.
TEST_F(FactorRowRecordTest, AnOwnerWithoutRowsGetsItsSheetInsideATransactionOrNot) {
    ClsTKoujiHyojun rows;
    const auto save = [&](qint32 owner, const QString& data) {
        rows.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
        return rows.replaceParentRows(*db, 2, [&](qint32 i, FactorRowRecord& row) {
            row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QStringLiteral("項目%1").arg(i));
            row.setCOLDATA(QStringLiteral("F_DATA"), data);
        });
    };
    EXPECT_TRUE(save(3, QStringLiteral("a")));
    EXPECT_EQ(sheet(3), QStringLiteral("項目0=a 項目1=a"));
    {
        Transaction t(*db);
        EXPECT_TRUE(save(4, QStringLiteral("b")));
        EXPECT_TRUE(save(5, QStringLiteral("c")));
        EXPECT_TRUE(save(4, QStringLiteral("d"))) << "the rows just added are the stored ones";
        addRow(6, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("9.0"));
        EXPECT_TRUE(save(6, QStringLiteral("e")));
        t.commit();
    }
    EXPECT_EQ(sheet(4), QStringLiteral("項目0=d 項目1=d"));
    EXPECT_EQ(sheet(5), QStringLiteral("項目0=c 項目1=c"));
    EXPECT_EQ(sheet(6), QStringLiteral("項目0=e 項目1=e"));
    {
        Transaction t(*db);
        EXPECT_TRUE(save(7, QStringLiteral("f")));
    }
    EXPECT_EQ(sheet(7), QString()) << "rolled back with the transaction";
    EXPECT_EQ(sheet(1), QStringLiteral("幅員=6.0 地積=165.3"));
    EXPECT_EQ(sheet(2), QStringLiteral("幅員=4.0"));
}

// Values that the database stores alike are alike to the compare, and values it stores
// differently are not: a Null text and the empty text are both stored as the empty text, a Null,
// an empty text and 0 in a number column all as 0, but "0" and "" differ in a text column, and a
// text's letter case counts.
TEST_F(FactorRowRecordTest, ASaveComparesValuesAsTheyWouldBeStored) {
    ClsTKoujiHyojun rows;
    const auto save = [&](const char* column, const QVariant& value) {
        rows.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 3);
        return rows.replaceParentRows(*db, 1, [&](qint32, FactorRowRecord& row) {
            row.setCOLDATA(QString::fromLatin1(column), value);
        });
    };
    const auto changes = [&] { return db->scalar(QStringLiteral("SELECT total_changes()")).toLongLong(); };
    const auto stored = [&](const char* column) {
        return db->scalar(QStringLiteral("SELECT quote(%1) FROM T_KOUJI_HYOJUN WHERE F_PARENT_CODE = 3")
                              .arg(QString::fromLatin1(column)))
            .toString();
    };
    const QVariant null = QVariant::fromValue(nullptr);
    const struct {
        const char* column;
        QVariant first, second;
        bool writes;
        const char* storedAfter;
    } cases[] = {
        {"F_DATA", QStringLiteral(""), null, false, "''"},
        {"F_DATA", QStringLiteral(""), QVariant(), false, "''"},
        {"F_DATA", QStringLiteral(""), 0, true, "'0'"},
        {"F_DATA", QStringLiteral("0"), QStringLiteral(""), true, "''"},
        {"F_DATA", QStringLiteral("0"), 0, false, "'0'"},
        {"F_DATA", QStringLiteral("12.5"), 12.5, false, "'12.5'"},
        {"F_DATA", QStringLiteral("abc"), QStringLiteral("ABC"), true, "'ABC'"},
        {"F_SHUSEI_KAKUSA", 0, QStringLiteral(""), false, "0.0"},
        {"F_SHUSEI_KAKUSA", 0, null, false, "0.0"},
        {"F_SHUSEI_KAKUSA", 0.0, 0, false, "0.0"},
        {"F_SHUSEI_KAKUSA", 0, 0.0001, true, "0.0001"},
        {"F_SHUSEI_KAKUSA", 2.5, QStringLiteral("2.5"), false, "2.5"},
        {"F_SHUSEI_KAKUSA", -2.5, -2, true, "-2.0"},
        {"F_PRINT_KBN", 0, null, false, "0"},
        {"F_PRINT_KBN", 0, 1, true, "1"},
        {"F_PRINT_KBN", 1, 1.0, false, "1"},
        {"F_PRINT_KBN", 1, QStringLiteral("1"), false, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: %2 then %3").arg(QString::fromLatin1(c.column), c.first.toString(),
                                                          c.second.toString()).toStdString());
        ASSERT_TRUE(save(c.column, c.first));
        const qint64 before = changes();
        ASSERT_TRUE(save(c.column, c.second));
        EXPECT_EQ(changes() > before, c.writes);
        EXPECT_EQ(stored(c.column), QString::fromLatin1(c.storedAfter));
    }

    // A Null the file holds (written by another program) reads by the same rules: as the empty
    // text, or as 0.
    const struct {
        const char* column;
        QVariant second;
        bool writes;
        const char* storedAfter;
    } nullStored[] = {
        {"F_DATA", QStringLiteral(""), false, "NULL"},
        {"F_DATA", QStringLiteral("0"), true, "'0'"},
        {"F_SHUSEI_KAKUSA", 0, false, "NULL"},
        {"F_SHUSEI_KAKUSA", 0.5, true, "0.5"},
        {"F_PRINT_KBN", QStringLiteral(""), false, "NULL"},
        {"F_PRINT_KBN", 2, true, "2"},
    };
    for (const auto& c : nullStored) {
        SCOPED_TRACE(QStringLiteral("%1: Null stored, then %2").arg(QString::fromLatin1(c.column), c.second.toString())
                         .toStdString());
        ASSERT_TRUE(save(c.column, c.second));
        db->execute(QStringLiteral("UPDATE T_KOUJI_HYOJUN SET %1 = NULL WHERE F_PARENT_CODE = 3")
                        .arg(QString::fromLatin1(c.column)));
        const qint64 before = changes();
        ASSERT_TRUE(save(c.column, c.second));
        EXPECT_EQ(changes() > before, c.writes);
        EXPECT_EQ(stored(c.column), QString::fromLatin1(c.storedAfter));
    }
}

}  // namespace
