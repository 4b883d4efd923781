#pragma once

#include "core/exchange/ExchangeLine.h"
#include "core/exchange/UniFmtLayout.h"
#include "core/exchange/UniFmtTables.h"
#include "core/platform/text/LineReader.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <span>

namespace pel {

class ClaSpread;
class Recordset;

// What both generations of the unified exchange format share: an exchange object holds one record
// layout (the ColDef records of one file kind, chosen by InitClass from the file name and the
// basis) and the values of one record, reads the record from a line of an exchange file, writes
// it as one, and moves whole files between a file and a grid. clsUniFmt (first generation) and
// clsUniFmt2011 (second) add what differs; a caller may hold either through this class.
//
// Files are in Windows' Japanese code page. A line ends at CR LF or at a lone CR (a lone LF is
// part of the line). The members report failure through their results and show no message.
//
// Column keys (szKey), for COLDATA and the column accessors: a column number, a field name
// ("COLDATA01") or a long name ("[市区町村コード][県コード]"), as UniFmtLayout::find says. A
// key that finds no column reads "" (FieldType: "0"; the numbers: 0) and writes nothing.
class UniFmtBase {
public:
    virtual ~UniFmtBase();
    UniFmtBase(const UniFmtBase&) = delete;
    UniFmtBase& operator=(const UniFmtBase&) = delete;

    // ---- Layout and record ---------------------------------------------------------------------
    // Columns of the current layout; 0 before a layout is built.
    qint32 DataCnt() const { return m_layout.count(); }
    // The grid column that shows column 1; written without a check, also set by InitClass.
    qint32 StartColNo() const { return m_startColNo; }
    void setStartColNo(qint32 value) { m_startColNo = value; }
    // The file name that chose the layout (the first generation keeps it in upper case).
    QString TextFileName() const { return m_textFileName; }
    // True after the first generation read a line of an older version of its file.
    bool OldFormat() const { return m_oldFormat; }
    // The version the last line read was of; "" until a read sets it.
    QString FormatVer() const { return m_formatVer; }

    // The value of the column the key finds, as it was stored; "" when none is found.
    QVariant COLDATA(const QVariant& szKey) const;
    // Stores the value unchanged (no conversion to the column's type); nothing without a column.
    void setCOLDATA(const QVariant& szKey, const QVariant& value);
    QString LongName(const QVariant& szKey) const;
    QString FieldName(const QVariant& szKey) const;
    QString ColName(const QVariant& szKey) const;
    qint32 NaviNo(const QVariant& szKey) const;
    // "0" when the key finds no column.
    QString FieldType(const QVariant& szKey) const;
    qint32 Length(const QVariant& szKey) const;
    QString MaxValue(const QVariant& szKey) const;
    QString MinValue(const QVariant& szKey) const;
    qint32 SmallNum(const QVariant& szKey) const;
    // Column k (1..DataCnt) as the layout built it, with its value.
    const ColDef& columnDef(qint32 k) const { return m_layout.at(k); }

    // Chooses the layout for the file name and basis (the file is not opened) and records the
    // name, the basis and the grid's start column; True when a layout was built. A refusal (empty
    // path, another basis, a name no file kind has, a kind without a layout for the basis, a
    // layout this program does not carry) leaves everything as it was but OldFormat, which is
    // False after every call.
    virtual bool InitClass(qint32 nKouki, const QString& szFullPath, qint32 nStartColNo = 3) = 0;
    // The generic layout builder: empties the column list and appends the table's columns, each
    // value Empty. InitClass builds through it; nothing else of the object changes.
    void BuildLayout(LayoutTable rows) { m_layout.build(rows); }

    // Every value to "" (text columns) or 0 (number columns), every Dirty flag off. True.
    bool ClearData();
    // Reads the recordset's current row into the columns by field name (FieldName): a Null gives
    // "" to a text column, a Null or "" gives 0 to a number column. A missing or unreadable field
    // leaves its column as it was. Always True.
    bool RsToObj(Recordset& obRs);
    // Writes every column into the row the recordset is editing or adding, with the same rules;
    // a field that is missing or refuses the value is skipped. The caller updates. Always True.
    bool ObjToRs(Recordset& obRs);

    // ---- Files ---------------------------------------------------------------------------------
    // The number of the object's open file; 0 when none.
    qint16 TextFileNo() const { return m_textFileNo; }
    // Opens the file for reading, found ignoring the letter case of its name; a file the object
    // still had open is closed first. False when it cannot be opened.
    bool FileReadOpenText(const QString& szPath);
    // Opens the file for writing: emptied (created) when bOpenOutPut, else appended to (created
    // when missing). A file the object still had open is closed first. False on failure.
    bool FileWriteOpenText(const QString& szPath, bool bOpenOutPut);
    // Closes the open file, if any; TextFileNo becomes 0. Never fails.
    void FileCloseText();
    // True when no file is open or the open file has no further line.
    bool FileEOFText();
    // Reads the next line into the record (in the second generation, a "|" file):
    //    0 the line's fields filled the layout exactly, the last one the last column;
    //   -3 they did not: the fields that fit were stored, the other columns keep their values;
    //   -2 the file was at its end: nothing was read or changed;
    //   -1 no file open for reading, or the line could not be read: it could not be read from
    //      the file, or a number field lies beyond any double ("1e400"); the other fields of
    //      such a line are stored as above and that column is left without a value (Empty).
    // A text column receives its field unchanged, a number column the field's leading number
    // (Val) as a double. bSkipFlg changes nothing.
    virtual qint16 FileReadEx(bool bSkipFlg = false) = 0;
    // Writes the record as one line (in the second generation, with "|"); with bNomalEnd False
    // the last field is followed by the separator instead of the line end, so the next write
    // goes on in the same line. 0 when every field was written; -1 when no file is open for
    // writing or a value cannot be written as the reader will read it, the fields before it
    // staying in the file. Refused values: a number column whose value is no number, below 0
    // where the column has no sign (SignMode 0), or outside the column's MinValue–MaxValue; a
    // text column holding Null; a text or code that the reader would split or change (a double
    // quote before the separator, in the first generation a full-width double quote, the
    // reader's placeholder texts). A text longer than its column is cut, as it always was.
    virtual qint16 FileWrite(bool bNomalEnd) = 0;
    // The column whose value the last FileWrite refused (1..DataCnt), and why, in words for the
    // user; 0 and "" when it refused none.
    qint32 RefusedColumn() const { return m_refusedColumn; }
    QString Refusal() const { return m_refusal; }

    // ---- Grid ----------------------------------------------------------------------------------
    // Lays the grid out for the layout with s = StartColNo: no rows, DataCnt + s - 1 columns;
    // layout column k in grid column k + s - 1, an edit cell of Length characters (text) or a
    // right-aligned number cell with the column's range and decimals, headed by a button with its
    // HeaderCaption and widened to it; header row height 30. With bDefSpread, grid column 1 holds
    // the hidden record number "初期行番号" (0 to 9999) and column 2 the hidden check "削除".
    // False when the grid refuses something (it may then be partly laid out).
    bool InitSpread(ClaSpread& obSpd, bool bDefSpread = true);
    // Replaces the grid's rows by the file's records, one row per line (with bDefSpread, its
    // number in column 1), drawing switched off meanwhile and on again whatever the outcome. A
    // line that does not fit the layout still makes a row, of the values the record then holds.
    // False when the file cannot be opened (the grid untouched) or the load fails (the rows
    // loaded so far stay); the record holds the last line read.
    virtual bool File2Spread(ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread = true) = 0;
    // Writes every grid row as one line, replacing the file: layout column k from grid column
    // k + StartColNo - 1, an empty number cell as 0. Stops at the first row that cannot be
    // written, closes the file and answers False; WriteRefusal then names the row, the column
    // and why, when a value was refused ("" after a failure of the file itself).
    virtual bool Spread2File(ClaSpread& obSpd, const QString& szFullPath) = 0;
    QString WriteRefusal() const { return m_writeRefusal; }

    // Removes "(林)" and then "（林）" from the area-name columns of a forest-land record; a value
    // processed becomes text. Other files are left alone.
    virtual void EraseRin() = 0;

    // ---- Paths -------------------------------------------------------------------------------
    // The name without its extension (the text before the last "."): "JIREI10.TXT" -> "JIREI10".
    QString GetExistSimbolNameFromFileName(const QString& szFileName) const;
    // The part of the path after its last "\" or "/" (the whole path when it has none; "" when it
    // ends in one), and the part before it ("" when there is none).
    QString GetFileName(const QString& szFullPath) const;
    QString GetDirName(const QString& szFullPath) const;

protected:
    UniFmtBase();

    // InitClass's common end: builds the named layout and records the name, basis and start
    // column; False, changing nothing, when the name is "" or no such builder is registered.
    bool buildChosenLayout(const QString& builder, qint32 nKouki, const QString& fileName, qint32 nStartColNo);
    qint32 basis() const { return m_basis; }
    void setOldFormat(bool value) { m_oldFormat = value; }
    void setFormatVer(const QString& value) { m_formatVer = value; }

    // Reads and splits the next line: 0 with its fields, -2 at the end, -1 on failure.
    qint16 readFields(QChar separator, bool widthBlind, ExchangeFields& fields);
    // Stores the fields through the runs (empty: field k into column k); 0 when the line's last
    // field went into the last column, -1 when a number field could not be held, else -3.
    qint16 storeFields(const ExchangeFields& fields, std::span<const FieldRun> runs = {});
    // Writes the record with the separator; quoteBlanks writes an empty text or code as "".
    // widthBlind: the reader of such files splits without regard to width, as readFields is told.
    qint16 writeRecord(QChar separator, bool quoteBlanks, bool widthBlind, bool bNomalEnd);

    // The grid loader and writer behind File2Spread and Spread2File, with the reader or writer of
    // one record. blankZeroCodes leaves an "Integer" column of SignMode 2 holding 0 empty.
    bool loadGrid(ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread, const std::function<qint16()>& read,
                  bool blankZeroCodes);
    bool saveGrid(ClaSpread& obSpd, const QString& szFullPath, const std::function<qint16()>& write);
    // The second generation paints the columns of its layouts white, code-list columns pale blue.
    virtual bool paintsColumns() const { return false; }

    void eraseRin(const std::vector<qint32>& columns);

private:
    // The member of the column the key finds; notFound when it finds none.
    template <typename T>
    T memberOf(const QVariant& szKey, T ColDef::*member, T notFound) const;

    UniFmtLayout m_layout;
    qint16 m_textFileNo = 0;
    LineReader m_reader;
    // The line read last: the fields readFields gives are views of it.
    QString m_line;
    std::unique_ptr<QFile> m_writer;
    qint32 m_startColNo = 0;
    QString m_textFileName;
    qint32 m_basis = 0;
    bool m_oldFormat = false;
    QString m_formatVer;
    qint32 m_refusedColumn = 0;
    QString m_refusal;
    QString m_writeRefusal;
};

}  // namespace pel
