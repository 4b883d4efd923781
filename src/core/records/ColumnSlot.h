#pragma once

#include "core/platform/db/FieldDef.h"

#include <QString>
#include <QVariant>

namespace pel {

// One column of a table as its record class declares it, written as the table's column list
// reads: name, title, type name, length, database length.
//
//     {"F_NAME", "県名", "String", 250, 255}
//
// Type names: "String", "Memo", "Byte", "Boolean", "Integer", "Long", "Single", "Double",
// "Currency", "Date". The length is the input length of a text column (0 for other types and for
// "Memo"); the database length the size of its text field (0 for other types).
struct ColumnDef {
    const char* name;
    const char* title;
    const char* typeName;
    qint32 length;
    qint32 dbLength;
};

// One column of a record: its value and what the table says of it, in the order the program has
// always kept them. The value is stored as it is given; it is converted only when the record is
// written to the database, which may refuse it.
struct ColumnSlot {
    QVariant value;
    QString title;
    QString typeName;
    qint32 length = 0;
    QString name;
    qint32 dbLength = 0;
    // The database field type of typeName (FieldType::None for a name the program does not know).
    FieldType fieldType = FieldType::None;

    // Texts ("String", "Memo") keep a Null out of the database as the empty text; every other
    // type reads and writes Null and the empty text as 0.
    bool isText() const { return fieldType == FieldType::Text || fieldType == FieldType::Memo; }

    // What Clear gives the column: 0 for numbers and "Date", False for "Boolean", the empty text
    // for texts; Empty for a type name the program does not know.
    QVariant emptyValue() const;
};

}  // namespace pel
