#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace pel {

// Field types of the program's databases, numbered as the record classes' ColTypeDB answers them.
enum class FieldType : int {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Integer = 3,  // 16-bit
    Long = 4,     // 32-bit
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,  // "String": a text of at most `size` characters
    Memo = 12,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;                 // characters, for Text
    bool allowZeroLength = true;  // Text and Memo
    QVariant defaultValue;        // Empty: none

    bool isNumeric() const;
    bool isText() const { return type == FieldType::Text || type == FieldType::Memo; }

    // The definition a new field gets: numbers default to 0, texts allow the empty text.
    static FieldDef make(const QString& name, FieldType type, int size = 0);
};

// "String", "Memo", "Long" … as the record classes name their column types; FieldType::None for others.
FieldType fieldTypeFromName(const QString& typeName);
QString fieldTypeName(FieldType type);

// A value converted to what the field stores, as every write of a recordset converts it; throws
// ConversionError, FieldTooSmall or NumericOverflow as the field refuses it. Empty and Null
// become Null.
QVariant coerceForField(const FieldDef& field, const QVariant& value);
// The same, taking the value over where it is stored as it is given.
QVariant coerceForField(const FieldDef& field, QVariant&& value);

}  // namespace pel
