#include "core/records/StoredRow.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/FieldDef.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/TableRecord.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace pel {
namespace {

// What a write of the value stores, compared as the database reads it back: the value converted
// for the field (a refusal stores nothing), equal in type and value.
bool writtenEquals(const FieldDef& field, const QVariant& stored, const QVariant& value) {
    QVariant written;
    try {
        written = coerceForField(field, value);
    } catch (const std::exception&) {
        return false;
    }
    return written.typeId() == stored.typeId() && written == stored;
}

// A value held as a text or a number is told stored exactly when writing it would store what is
// there, whichever form the caller holds it in.
TEST(StoredRowTest, AValueIsStoredAsItIsExactlyWhenWritingItStoresWhatIsThere) {
    FieldDef noEmpty = FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 5);
    noEmpty.allowZeroLength = false;
    const FieldDef fields[] = {FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 5),
                               noEmpty,
                               FieldDef::make(QStringLiteral("F_NOTE"), FieldType::Memo),
                               FieldDef::make(QStringLiteral("F_PRICE"), FieldType::Double),
                               FieldDef::make(QStringLiteral("F_RATE"), FieldType::Single),
                               FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                               FieldDef::make(QStringLiteral("F_GYO"), FieldType::Integer),
                               FieldDef::make(QStringLiteral("F_KBN"), FieldType::Byte),
                               FieldDef::make(QStringLiteral("F_KINGAKU"), FieldType::Currency)};
    const QString texts[] = {QString(), QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("abcde"),
                             QStringLiteral("abcdef"), QStringLiteral("12"), QStringLiteral("12.5"),
                             QStringLiteral("普通")};
    const double numbers[] = {0, -5, 12, 12.5, 97.85, 1e300, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              // Halves go to the even neighbour; the edges of the whole-number fields.
                              2.5, 3.5, -0.5, 255.5, 256, 32767.4, 32767.5, -32768.5, 40000, 2147483647.4,
                              2147483647.5, -2147483648.5};
    const QVariant stored[] = {Null(),         QVariant(QString()), QVariant(QStringLiteral("abc")),
                               QVariant(QStringLiteral("abcdef")), QVariant(QStringLiteral("12")),
                               QVariant(12),   QVariant(12.0),      QVariant(12.5),
                               QVariant(0.0),  QVariant(-5.0),      QVariant(97.85),
                               QVariant(12.5f), QVariant(QStringLiteral("普通")),
                               QVariant(2),    QVariant(4),         QVariant(0),
                               QVariant(255),  QVariant(256),       QVariant(32767),
                               QVariant(-32768), QVariant(40000),   QVariant(2147483647),
                               QVariant(-2147483647 - 1)};
    for (const FieldDef& field : fields) {
        for (const QVariant& there : stored) {
            for (const QString& text : texts) {
                SCOPED_TRACE(QStringLiteral("%1 %2 / text '%3' / stored %4")
                                 .arg(field.name)
                                 .arg(field.allowZeroLength)
                                 .arg(text, there.toString())
                                 .toStdString());
                const bool expected = writtenEquals(field, there, QVariant(text));
                EXPECT_EQ(storesAs(field, there, text), expected);
                EXPECT_EQ(storesAs(field, there, QVariant(text)), expected);
                EXPECT_EQ(StoredForm(field, QVariant(text)).storedAs(there), expected);
            }
            for (const double number : numbers) {
                SCOPED_TRACE(QStringLiteral("%1 / number %2 / stored %3")
                                 .arg(field.name)
                                 .arg(number)
                                 .arg(there.toString())
                                 .toStdString());
                const bool expected = writtenEquals(field, there, QVariant(number));
                EXPECT_EQ(storesAs(field, there, number), expected);
                EXPECT_EQ(storesAs(field, there, QVariant(number)), expected);
                EXPECT_EQ(StoredForm(field, QVariant(number)).storedAs(there), expected);
            }
            for (const int number : {0, 12, -5, 255, 256, -1, 32767, 32768, -32768, -32769, 2147483647,
                                     -2147483647 - 1}) {
                SCOPED_TRACE(QStringLiteral("%1 / whole number %2").arg(field.name).arg(number).toStdString());
                EXPECT_EQ(storesAs(field, there, QVariant(number)), writtenEquals(field, there, QVariant(number)));
                EXPECT_EQ(StoredForm(field, QVariant(number)).storedAs(there),
                          writtenEquals(field, there, QVariant(number)));
            }
            for (const QVariant& value : {Null(), QVariant(), QVariant(true)}) {
                SCOPED_TRACE(QStringLiteral("%1 / %2 / stored %3")
                                 .arg(field.name, QString::fromLatin1(value.typeName()), there.toString())
                                 .toStdString());
                EXPECT_EQ(storesAs(field, there, value), writtenEquals(field, there, value));
                EXPECT_EQ(StoredForm(field, value).storedAs(there), writtenEquals(field, there, value));
            }
        }
        // A text stored as the very text compared (shared, as a row read and kept is): the field's
        // rules still refuse a text too long or empty where it takes none.
        for (const QString& text : texts) {
            SCOPED_TRACE(QStringLiteral("%1 %2 / shared text '%3'").arg(field.name).arg(field.allowZeroLength).arg(text)
                             .toStdString());
            const QVariant there(text);
            EXPECT_EQ(storesAs(field, there, text), writtenEquals(field, there, QVariant(text)));
        }
    }
}

// A record of the rows below: a code and a name.
class ClsTRow : public TableRecord {
public:
    ClsTRow(qint32 code, const QString& name) : TableRecord(definition()) {
        setCOLDATA(QStringLiteral("F_CODE"), code);
        setCOLDATA(QStringLiteral("F_NAME"), name);
    }
    static const TableDef& definition() {
        static const TableDef def("T_ROWS", {
                                                {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                                {"F_OWNER", "親ｺｰﾄﾞ", "Long", 0, 0},
                                                {"F_NAME", "名称", "String", 50, 0},
                                            });
        return def;
    }
};

// Rows read at once answer for each code what its own query answers: one row compared, none
// answering False, two rows of a code or a code stored otherwise than as a whole number left to
// the code's own query; and a write since the read is seen.
TEST(StoredRowTest, RowsReadAtOnceAnswerAsEachCodesOwnQuery) {
    // The code column as each kind of declaration stores a code: as a number, as a text, as it
    // is given, as a real number.
    const char* declarations[] = {"LONG", "TEXT", "", "REAL"};
    const QString names[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                             QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")};
    const std::vector<qint32> codes{1, 2, 3, 5, 6, 7};
    int n = 0;
    for (const char* declaration : declarations) {
        SCOPED_TRACE(declaration);
        QTemporaryDir dir;
        DatabasePtr db = Database::create(dir.filePath(QStringLiteral("Rows%1.MDB").arg(++n)));
        // No key: a code may repeat.
        db->execute(QStringLiteral("CREATE TABLE T_ROWS (F_CODE %1, F_OWNER LONG, F_NAME TEXT)")
                        .arg(QLatin1String(declaration)));
        db->execute(QStringLiteral("INSERT INTO T_ROWS (F_CODE, F_OWNER, F_NAME) VALUES (1, 0, 'a'), (3, 0, 'b'), "
                                   "(3, 0, 'c'), ('5', 0, 'd'), (6.0, 0, 'e'), (7, 0, 'f')"));
        for (const bool written : {false, true}) {
            SCOPED_TRACE(written ? "written since" : "as read");
            RowsByNumber rows;
            rows.read(*db, QStringLiteral("T_ROWS"), QStringLiteral("F_CODE"), codes);
            if (written)
                db->execute(QStringLiteral("UPDATE T_ROWS SET F_NAME = 'g' WHERE F_NAME IN ('a', 'f')"));
            for (const qint32 code : codes) {
                for (const QString& name : names) {
                    SCOPED_TRACE(QStringLiteral("%1 %2").arg(code).arg(name).toStdString());
                    const ClsTRow record(code, name);
                    EXPECT_EQ(storedRowMatches(record, *db, rows), storedRowMatches(record, *db));
                }
            }
        }
    }
}

// The rows of each number stand first to last as its own query orders them, whatever order
// they were written in; a number without rows has none.
TEST(StoredRowTest, RowsReadAtOnceStandInTheOrderOfEachNumbersOwnQuery) {
    QTemporaryDir dir;
    DatabasePtr db = Database::create(dir.filePath(QStringLiteral("Rows.MDB")));
    db->execute(QStringLiteral("CREATE TABLE T_ROWS (F_CODE INTEGER PRIMARY KEY, F_OWNER LONG, F_NAME TEXT)"));
    db->execute(QStringLiteral("INSERT INTO T_ROWS (F_CODE, F_OWNER, F_NAME) VALUES (9, 1, 'a'), (4, 1, 'b'), "
                               "(2, 3, 'c'), (8, 1, 'd'), (5, 4, 'e')"));
    RowsByNumber rows;
    const std::vector<qint32> owners{4, 1, 2, 3};
    rows.read(*db, QStringLiteral("T_ROWS"), QStringLiteral("F_OWNER"), owners, QStringLiteral("F_CODE"));
    // Asked in an order other than the read's, and again.
    for (const qint32 owner : {3, 1, 2, 4, 1, 3}) {
        SCOPED_TRACE(owner);
        RecordsetPtr own = db->openSnapshot(QStringLiteral("SELECT * FROM T_ROWS WHERE F_OWNER = ? ORDER BY F_CODE"),
                                            {owner});
        const std::optional<RowsByNumber::Found> found = rows.find(*db, owner);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->count, own->recordCount());
        ASSERT_EQ(found->first != nullptr, !own->eof());
        if (found->first) {
            EXPECT_EQ(found->first->value(QStringLiteral("F_CODE")), own->value(QStringLiteral("F_CODE")));
        }
    }
    EXPECT_FALSE(rows.find(*db, 5).has_value()) << "a number not read";
    db->execute(QStringLiteral("UPDATE T_ROWS SET F_NAME = 'x' WHERE F_CODE = 2"));
    EXPECT_FALSE(rows.find(*db, 3).has_value()) << "the file written since";
}

}  // namespace
}  // namespace pel
