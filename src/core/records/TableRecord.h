#pragma once

#include "core/records/ColumnSlot.h"
#include "core/records/TableDef.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pel {

class ClsTextFile;
class Database;
class ForwardRows;
class Recordset;
class RowWrite;

// One row of one table: the record behind every record class (ClsTKen for T_KEN, ClsTKouji for
// T_KOUJI …). A record holds its row as 1-based column slots laid out by its table's TableDef and
// answers the one member protocol that code working on records of any table relies on: column
// metadata, values by index or column name, copying between records, moving a row into and out of
// a recordset, adding missing columns to a table, and reading comma-separated text.
//
// A record class declares its columns (TableDef) and adds only what its table has of its own:
//
//     class ClsTSample : public TableRecord {
//     public:
//         ClsTSample() : TableRecord(definition()) {}
//         static const TableDef& definition();
//         // The database members the table has, published from the generic ones …
//         using TableRecord::ReadPrimary;
//         using TableRecord::InsertRec;
//         // … or written from the building blocks below.
//         bool ReadOtherKey(Database& obDB) { return readFirst(obDB, {"F_PARENT_CODE", "F_ROW"}); }
//     protected:
//         void setDefaults() override { setCOLDATA("F_KETA", 2); }
//     };
//
// Index-or-name rule. Members taking vIndexOrString accept a 1-based column index, a text that
// reads as a number ("3"), or the column's exact name (letter case counts: "f_code" is not
// F_CODE). A name no column has stands for ItemCount() + 1. Out of 1 .. ItemCount() the readers
// (COLDATA, ColName, ColTitle, ColType, FieldLength, FieldDBLength) raise VbError 9, subscript out
// of range; setCOLDATA does nothing; CheckIndex answers False; ColTypeDB answers 0. A class may
// let ColTitle, ColType and ColName answer the empty text out of range instead (ClsTEra does).
//
// Values are stored as given and converted only on their way into the database: a text may stand
// in a "Long" column until the database converts or refuses it. A new record's columns hold no
// value (Empty); Clear gives each the empty value of its type, then the class's defaults.
//
// Null rules, both ways between a record and a recordset: a text column ("String", "Memo") takes
// the empty text for Null; every other column takes 0 for Null and for the empty text.
//
// Keys. The database members select by this record's own values of their key columns, always
// bound as parameters, so any text (an apostrophe included) is a key like any other. A numeric
// key column that holds no number (Empty, Null, a blank or other text) is an unset key: it never
// matches, and the member fails as its rule says (reads answer False; plain deletes raise).
// Reads take the matching row with the lowest F_CODE.
class TableRecord {
public:
    virtual ~TableRecord();
    TableRecord(const TableRecord&) = delete;
    TableRecord& operator=(const TableRecord&) = delete;

    // ---- Comma-separated text, through the record's own text reader ----------------------------
    // The reader is created on first use and closed with the record (ClsTextFile has the rules).
    // The reading members answer 0 when a line or list was read, -2 at the end of the file or
    // when no file is open, -1 on an error.

    // Opens the file for reading (closing any file open before); False when it cannot be opened,
    // and then no file is open.
    bool ReadOpenText(const QString& szPath);
    // Opens the file for writing: emptied first when bOpenOutPut is True, appended to otherwise,
    // created when missing. False when it cannot be opened.
    bool WriteOpenText(const QString& szPath, bool bOpenOutPut);
    void CloseText();
    // Reads ItemCount() items of list input into the columns in order.
    qint16 FileRead();
    // Reads one line into the columns, field k into column k, after Clear; with bSkipFlg True the
    // line is consumed and the record left alone.
    qint16 FileReadEx(bool bSkipFlg);
    // Writes nothing and answers True.
    bool FileWrite();
    // True when no file is open or it is read to its end.
    bool EOFText();

    // ---- Recordset transfer (the caller moves the recordset and calls AddNew/Edit, Update) ----

    // The current row into the record: each column takes the field of its name by the Null rules,
    // stored as it is (no derived column is recomputed). A column whose field is missing, or whose
    // read fails, keeps its value. Always True.
    bool RsToObj(Recordset& obRs);
    // The record into the row being edited or added: each field of a column's name receives the
    // column's value by the Null rules. A column whose field is missing or whose value the
    // database refuses is skipped. Always True.
    bool ObjToRs(Recordset& obRs);

    // ---- Columns -------------------------------------------------------------------------------

    bool CheckIndex(const QVariant& vIndexOrString) const;
    // Gives every column, in column order and through setCOLDATA, its empty value (0, False, or
    // the empty text; a "Date" the number 0), then sets the class's defaults.
    void Clear();
    // Has no effect.
    void CheckClass() {}
    // Adds to this record's table in the database each column the table lacks (fields matched by
    // exact name), by the field definition rule of TableDef. Existing fields keep their type and
    // size, unknown ones stay, no index changes; errors while adding are ignored. Without the
    // table (or without a table name) shows the unexpected-error box and answers False.
    bool SynchroTable(Database& obDB);
    // Copies by position: each column i of this record takes column i of obTFmt; columns obTFmt
    // lacks keep their values.
    void CopyData(const TableRecord& obTFmt);
    // Copies by name: each column of obTFmt whose name this record has sets that column; the
    // others keep their values.
    void CopyDataETC(const TableRecord& obTFmt);
    // Whether the row at the recordset's position holds what this record would write into it:
    // every column but those named in except alike, by the Null rules and the column's type
    // (numbers by their figure, texts exactly). A column the row lacks is passed over.
    bool storedAs(Recordset& obRs, const QStringList& except = {QStringLiteral("F_CODE")}) const;
    virtual QString ColTitle(const QVariant& vIndexOrString) const;
    // A copy of the column's value.
    QVariant COLDATA(const QVariant& vIndexOrString) const;
    // Stores vData unchanged; while DirtyEvent is on, the class then recomputes what it derives
    // from the column (columnAssigned, told the previous value). A column out of range, and any
    // error of the recomputation, is ignored.
    void setCOLDATA(const QVariant& vIndexOrString, const QVariant& vData);
    virtual QString ColType(const QVariant& vIndexOrString) const;
    // The database field type of the column's type name as a number (FieldType); 0 out of range.
    qint16 ColTypeDB(const QVariant& vIndexOrString) const;
    qint32 FieldLength(const QVariant& vIndexOrString) const;
    qint32 FieldDBLength(const QVariant& vIndexOrString) const;
    virtual QString ColName(qint32 lnIndex) const;
    // The position of the column named exactly szName (a numeric text is a name here), ItemCount()
    // + 1 when none.
    qint32 ColIndex(const QString& szName) const;
    qint32 ItemCount() const { return qint32(m_slots.size()); }
    QString TableName() const { return m_def.name(); }
    // The recomputation switch of classes with derived columns, True after creation; the copy
    // members switch the receiving record's off while they copy and put it back afterwards.
    bool DirtyEvent() const { return m_dirtyEvent; }
    void setDirtyEvent(bool bEvent) { m_dirtyEvent = bEvent; }

    // The table this record belongs to; tableDef().createTable(db) creates it.
    const TableDef& tableDef() const { return m_def; }

    // The Null rules on a value on its way into or out of the database, told without a copy: the
    // value that stands for it (the empty text for a Null text; 0 for a Null, unset or empty
    // number), or nullptr where the value stands as it is.
    static const QVariant* nullRuleStandIn(const ColumnSlot& slot, const QVariant& value);

protected:
    explicit TableRecord(const TableDef& def);

    // ---- Database members ----------------------------------------------------------------------
    // Generic members of the protocol; a class publishes those its table has (`using`).

    // Reads the row whose F_CODE is this record's. False when none (the record unchanged) or on
    // any error.
    bool ReadPrimary(Database& obDB);
    // Adds this record as a new row under the next free key (NextFreeCode after the largest),
    // which it also stores in this record's F_CODE; the record's own F_CODE is ignored. False,
    // with nothing written, on any error, and when the database refuses a value (a text longer
    // than its field, a text that is no number in a numeric field).
    bool InsertRec(Database& obDB);
    // Writes every column of this record over the row with its F_CODE. False, with nothing
    // written, when no row has the key, on any error, and when the database refuses a value.
    bool UpdateRec(Database& obDB);
    // Deletes the row with this record's F_CODE; raises any error to the caller. True.
    bool DeletePrimary(Database& obDB);
    // Deletes the rows whose F_PARENT_CODE is this record's; raises any error to the caller. True.
    bool DeleteParentCode(Database& obDB);

    // ---- Building blocks for a table's own members ---------------------------------------------

    // Saves a set of rows by replacement, in one transaction: the set is the rows whose setColumns
    // (the owner of the set; none: every row of the table) hold this record's values. lnCount rows
    // replace it, row i (from 0) filled by fillRow(i) on this record cleared and then given back
    // the values of setColumns. A set already stored as it would be written (the same rows in
    // F_CODE order, every column but F_CODE alike) is left as it is, nothing written, so that
    // saving what was shown unchanged works on a file that cannot be written. True when the set
    // is stored; on any error, a row the database refuses among them, the table stays as it was
    // and the answer is False. Afterwards the record holds the last row.
    bool replaceRows(Database& obDB, const QStringList& setColumns, qint32 lnCount,
                     const std::function<void(qint32 lnRow)>& fillRow);

    // Reads the first row (lowest F_CODE) whose key columns equal this record's values into the
    // record. False when none (the record unchanged) or on any error.
    bool readFirst(Database& obDB, const QStringList& keyColumns);
    // As readFirst, but raises any error to the caller (an unset key included).
    bool readFirstOrRaise(Database& obDB, const QStringList& keyColumns);
    // Deletes the rows whose key columns equal this record's values; raises any error. Answers
    // how many went.
    int deleteWhere(Database& obDB, const QStringList& keyColumns);
    // A cascading delete, in one transaction: each row matching the key columns is loaded into
    // this record (RsToObj) and handed to deleteChildren, which deletes its children through their
    // own record classes; then the rows themselves go. True when everything went; on any error
    // (a child's plain delete raising, or requireSuccess of a child's answer) every row stays as
    // it was and the answer is False. Afterwards the record holds the last row loaded. Children
    // in another database are not part of the transaction.
    bool deleteWithChildren(Database& obDB, const QStringList& keyColumns,
                            const std::function<void(Database&)>& deleteChildren);

    // "F_A = ? AND F_B = ?" for the key columns, and this record's values of them in order, for a
    // statement of the class's own; raises for a column the record lacks and for an unset numeric
    // key.
    struct Condition {
        QString sql;
        QVariantList params;
    };
    Condition conditionOn(const QStringList& keyColumns) const;

    // Called after setCOLDATA has stored column lnIndex while DirtyEvent is on, whether or not the
    // value changed; vPrevious is what the column held before, for a class that recomputes only
    // when the value differs. A class with derived columns recomputes them here. Not called by
    // RsToObj, the copy members (DirtyEvent is off) or storeValue.
    virtual void columnAssigned(qint32 lnIndex, const QVariant& vPrevious);
    // Called at the end of Clear: a class sets its defaults here (through setCOLDATA).
    virtual void setDefaults();
    // Stores a value in column lnIndex (1 .. ItemCount()) without recomputing anything.
    void storeValue(qint32 lnIndex, const QVariant& vData);
    // The reader behind the text members, created on first use.
    ClsTextFile& textFile();

private:
    // The steps of replaceRows.
    class SetReplacement;
    // Adds this record as a new row under the key, which it also stores in this record's F_CODE;
    // raises any error. insertAs: the same, the row's columns already written.
    void insertUnder(Database& obDB, qint32 key);
    void insertAs(RowWrite& row, qint32 key);
    // The index-or-name rule.
    qint32 resolve(const QVariant& vIndexOrString) const;
    // setCOLDATA of column i, 1 .. ItemCount().
    void assign(qint32 i, const QVariant& vData);
    // The slot vIndexOrString resolves to; raises VbError 9 out of range.
    const ColumnSlot& slotAt(const QVariant& vIndexOrString) const;
    // The column's value as a key is bound (texts as texts, numbers whole where they are); raises
    // for an unset numeric key.
    static QVariant keyValue(const ColumnSlot& slot);
    // The recordset's field of each column that storedAs compares, -1 for the others.
    std::vector<int> comparedFields(Recordset& obRs, const QStringList& except = {QStringLiteral("F_CODE")}) const;
    // storedAs with the fields found once, for many rows of the same recordset.
    bool storedAlike(Recordset& obRs, const std::vector<int>& fields) const;
    // The same for the row the reader stands on.
    bool storedAlike(const ForwardRows& rows, const std::vector<int>& fields) const;
    // The Null rules on a value on its way into or out of the database.
    static QVariant forDatabase(const ColumnSlot& slot, const QVariant& value);
    // Writes every column into the row being edited or added; a missing field is passed over,
    // a refused value raises.
    void writeColumns(Recordset& obRs) const;
    // The same into a row written by a statement of its own.
    void writeColumns(RowWrite& row) const;
    // UpdateRec of the row whose F_CODE is key, without reading it first; nullopt where only
    // the recordset tells the answer (a table whose F_CODE is no row id, a value refused).
    std::optional<bool> updateWithoutRead(Database& obDB, qint64 key);
    const TableDef& m_def;
    std::vector<ColumnSlot> m_slots;
    bool m_dirtyEvent = true;
    std::unique_ptr<ClsTextFile> m_textFile;
    // The field of each column in the table last written (-1 where it has none), found once
    // for that table's fields (their token): a writer of many rows names no field per row.
    mutable std::shared_ptr<const void> m_writeToken;
    mutable std::vector<int> m_writeFields;
};

// Runs work in one transaction of the database: True when it ran to its end and was committed;
// on any error everything it wrote is rolled back and the answer is False. Nests: inside another
// transaction only work's own writes are undone. For a write of several statements that must
// not stop half way, such as a save that deletes an owner's rows and inserts them again.
bool inOneTransaction(Database& obDB, const std::function<void()>& work);
// Raises when a member that answers False instead of raising (InsertRec, a cascading delete)
// failed inside inOneTransaction or deleteChildren, so that the whole write rolls back. The error
// raised is the one that made the member fail (a full disk names itself and its file) when the
// member caught one; otherwise 3000 "a dependent write failed".
void requireSuccess(bool bSucceeded);

// Why the record cannot be written as it is, naming the first text column longer than its field
// by its title: "「<title>」は<n>文字以内で入力してください。（<m>文字あります）". "" when every
// text fits. The database would refuse the write without saying which column.
QString TextTooLongRefusal(const TableRecord& obRec);

}  // namespace pel
