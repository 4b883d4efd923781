#pragma once

#include <QString>
#include <QVariant>
#include <span>

namespace pel {

// One column of an exchange layout: how the field of that position is named, typed, limited,
// shown in the grid and written, and the field's value in the current record.
struct ColDef {
    // "COLDATA01" … "COLDATA99", "COLDATA100" …: a key of COLDATA and the recordset field name.
    QString FieldName;
    // The short item name ("県コード"); only reported.
    QString ColName;
    // "String" or "Memo" make a text column; "Integer", "Long", "Currency" (any other) a number.
    QString FieldType;
    // Characters of a text or code column (the grid's entry limit, half the written byte limit,
    // the width of a padded code); 0 for numbers.
    qint32 Length = 0;
    // A second length the layouts carry and nothing reads.
    qint32 Length2 = 0;
    // 0 unsigned number (the writer refuses a negative value), 1 signed, 2 text-like (a number 0 is
    // written as an empty field).
    qint32 SignMode = 0;
    // The grid's column header; as a rule the short name.
    QString HeaderCaption;
    // The bracketed group and item names, outermost first ("[市区町村コード][県コード]"); a key.
    QString LongName;
    // The grid's range of a number column, as texts; empty for none.
    QString MaxValue;
    QString MinValue;
    // Decimals of a number column.
    qint32 SmallNum = 0;
    // The code list the column's codes come from; 0 none.
    qint32 NaviNo = 0;
    // The current record's value: Empty, a text or a number (whatever COLDATA stored).
    QVariant Value;
    // Cleared by ClearData; nothing else reads or sets it.
    bool Dirty = false;
    // A text column written as digits padded with zeros to Length.
    bool ZeroPadCode = false;

    // "String" and "Memo" are texts; every other type is a number. Readers ask it of every field
    // of every line: compared as UTF-16, a type of another length is passed over at once.
    bool isText() const {
        const QStringView type(FieldType);
        return type == QStringView(u"String") || type == QStringView(u"Memo");
    }
};

// One row of a layout table: a column record without its value, in the members' order. The texts
// are UTF-8 and are taken exactly as written, half-width and full-width characters alike.
struct ColDefRow {
    const char* FieldName;
    const char* ColName;
    const char* FieldType;
    qint32 Length;
    qint32 Length2;
    qint32 SignMode;
    const char* HeaderCaption;
    const char* LongName;
    const char* MaxValue;
    const char* MinValue;
    qint32 SmallNum;
    qint32 NaviNo;
    bool ZeroPadCode;
};

// A layout: its columns in order, column 1 first.
using LayoutTable = std::span<const ColDefRow>;

}  // namespace pel
