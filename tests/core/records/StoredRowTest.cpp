#include "core/records/StoredRow.h"

#include "core/platform/db/FieldDef.h"
#include "core/platform/vb/VbValue.h"

#include <QString>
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
            }
            for (const int number : {0, 12, -5, 255, 256, -1, 32767, 32768, -32768, -32769, 2147483647,
                                     -2147483647 - 1}) {
                SCOPED_TRACE(QStringLiteral("%1 / whole number %2").arg(field.name).arg(number).toStdString());
                EXPECT_EQ(storesAs(field, there, QVariant(number)), writtenEquals(field, there, QVariant(number)));
            }
        }
    }
}

}  // namespace
}  // namespace pel
