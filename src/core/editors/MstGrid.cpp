/*
 * Shows one master table in a grid and writes the user's changes back row by row. Load reads the
 * records and appends an empty new-entry record, UserEdited flags changed rows, and WriteRow turns
 * a flagged row into an UPDATE found through the hidden code column. SaveAll combines writing with
 * dropping rows that are not to be kept. The kind chosen in the constructor decides table,
 * columns, order and drop rule, while the database pointer doubles as the switch for writing:
 * while it is null, no method changes a table.
 */
#include "core/editors/MstGrid.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/editors/MarkedRows.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTBunsho.h"

namespace pel {

namespace {

constexpr qint32 kZanchiBunshoKbn = 22;
constexpr int kNameLength = 250;
constexpr int kBunshoLength = 10000;
constexpr int kZanchiBunshoLength = 10;
constexpr double kBunshoRowHeight = 40;

const QString kStar = QStringLiteral("*");

GridCellType editType(int maxLength, bool multiLine = false) {
    GridCellType t;
    t.kind = GridCellKind::Edit;
    t.maxLength = maxLength;
    t.multiLine = multiLine;
    return t;
}

GridCellType integerType(const QString& max) {
    GridCellType t;
    t.kind = GridCellKind::Float;
    t.minText = QStringLiteral("0");
    t.maxText = max;
    return t;
}

GridCellType checkType() {
    GridCellType t;
    t.kind = GridCellKind::Check;
    t.centered = true;
    return t;
}

// The texts a municipality row writes, columns 5 to 8, in this order.
const QStringList& shiTextFields() {
    // A field's index is its column less ColName: column 6 gives entry 1, F_PRINT_NAME. Load and
    // WriteRow both count this way, so columns and list must change together.
    static const QStringList f = {QStringLiteral("F_NAME"), QStringLiteral("F_PRINT_NAME"),
                                  QStringLiteral("F_HYOJUN_NAME"), QStringLiteral("F_KIJUN_NAME")};
    return f;
}

}  // namespace

MstGrid::MstGrid(const QString& szKey) : m_key(szKey) {
    if (szKey == QStringLiteral("T_KEN")) {
        m_kind = Kind::Ken;
    } else if (szKey == QStringLiteral("T_SHI")) {
        m_kind = Kind::Shi;
    } else if (szKey == QStringLiteral("T_ERA") || szKey == QStringLiteral("T_YOUTOCHIIKI") ||
               szKey == QStringLiteral("T_TOCHIYOUTO")) {
        m_kind = Kind::Single;
    } else {
        // Any key that is not one of the five table names is taken as the name of a stock-sentence
        // kind.
        m_kind = Kind::Bunsho;
        m_bunshoKbn = GetBunshoKbnFromName(szKey);
    }
    // Must follow the choice of kind, since the columns, their types and the hidden ones depend on
    // it.
    layout();
}

DatabasePtr MstGrid::OpenMstDatabase(const QString& szFolder) {
    DatabasePtr db;
    if (!OpenCheckedDatabase(db, AddBackslash(szFolder) + QStringLiteral("Mst.MDB"), false, false, true))
        CloseDatabase(db);
    return db;
}

// The name is put into the SQL text, as a table name cannot be a bound parameter. It is one of a
// fixed set: m_key is returned only for Kind::Single, whose keys the constructor checks.
QString MstGrid::tableName() const {
    switch (m_kind) {
    case Kind::Ken: return QStringLiteral("T_KEN");
    case Kind::Shi: return QStringLiteral("T_SHI");
    case Kind::Bunsho: return QStringLiteral("T_BUNSHO");
    case Kind::Single: break;
    }
    return m_key;
}

void MstGrid::layout() {
    // Municipalities get 8 columns, prefectures 5 and the others 7. Column 7 has two uses, a text
    // of the municipalities and the sentence button, so code for it must look at the kind.
    const int cols = m_kind == Kind::Shi ? ColKijun : m_kind == Kind::Ken ? ColName : ColBunshoButton;
    m_grid.setMaxRows(0);
    m_grid.setMaxCols(cols);
    m_grid.setCellText(ColCode, 0, QStringLiteral("ｺｰﾄﾞ"));
    m_grid.setCellText(ColFlag, 0, QStringLiteral("編集ﾌﾗｸﾞ"));
    m_grid.setCellText(ColMark, 0, QStringLiteral("印"));
    m_grid.setCellText(ColDisp, 0, QStringLiteral("ｺｰﾄﾞ"));
    m_grid.setCellText(ColName, 0, QStringLiteral("名称"));
    // Types are set here for row -1 and not per row; Load and appendNewEntryRow add rows without
    // setting a type.
    m_grid.setCellType(ColCode, -1, integerType(QStringLiteral("2147483647")));
    m_grid.setCellType(ColFlag, -1, integerType(QStringLiteral("1")));
    m_grid.setCellType(ColMark, -1, checkType());
    m_grid.setCellType(ColDisp, -1, integerType(QStringLiteral("999999999")));
    m_grid.setCellType(ColName, -1, editType(kNameLength));
    m_grid.setColHidden(ColCode, true);
    m_grid.setColHidden(ColFlag, true);
    m_grid.setColWidth(ColDisp, 9);
    m_grid.setColWidth(ColName, 30);
    if (m_kind == Kind::Shi) {
        m_grid.setCellText(ColName, 0, QStringLiteral("市区町村名"));
        m_grid.setCellText(ColPrint, 0, QStringLiteral("印刷内容"));
        m_grid.setCellText(ColHyojun, 0, QStringLiteral("標準地番号"));
        m_grid.setCellText(ColKijun, 0, QStringLiteral("基準地番号"));
        for (int col = ColPrint; col <= ColKijun; ++col) {
            m_grid.setCellType(col, -1, editType(kNameLength));
            m_grid.setColWidth(col, 20);
        }
    } else if (m_kind != Kind::Ken) {
        m_grid.setCellText(6, 0, QStringLiteral("資格"));
        m_grid.setColHidden(6, true);
        m_grid.setCellText(ColBunshoButton, 0, QStringLiteral("文章入力"));
        m_grid.setColHidden(ColBunshoButton, m_kind != Kind::Bunsho);
    }
    if (m_kind == Kind::Bunsho) {
        const bool zanchi = m_bunshoKbn == kZanchiBunshoKbn;
        m_grid.setColHidden(ColDisp, true);
        m_grid.setCellText(ColName, 0, QStringLiteral("文章"));
        m_grid.setCellType(ColName, -1, editType(zanchi ? kZanchiBunshoLength : kBunshoLength, !zanchi));
        // Locked because a sentence is entered through the button's dialog, whose text arrives by
        // SetBunsho.
        m_grid.setCellLock(ColName, -1, true);
        m_grid.setColWidth(ColName, zanchi ? 11 : 50);
        GridCellType button;
        button.kind = GridCellKind::Button;
        button.caption = QStringLiteral("文章入力");
        m_grid.setCellType(ColBunshoButton, -1, button);
    }
}

void MstGrid::Clear() {
    // The database belongs to the caller and is only forgotten here, not closed. From now on
    // WriteRow, SaveAll and the other methods find no database to write to.
    m_db = nullptr;
    m_grid.setMaxRows(0);
}

void MstGrid::Load(Database* obDB, qint32 lnParentCode) {
    // Flagged rows are discarded, not saved. A caller that wants to keep them must call SaveAll
    // first, as LoadMunicipalities does.
    Clear();
    if (!obDB)
        return;
    m_db = obDB;
    m_parentCode = lnParentCode;
    RecordsetPtr rs;
    if (m_kind == Kind::Bunsho)
        rs = obDB->openSnapshot(QStringLiteral("SELECT * FROM T_BUNSHO WHERE F_DATA_KBN = ? ORDER BY F_SEQ"),
                                {m_bunshoKbn});
    else if (m_kind == Kind::Shi)
        rs = obDB->openSnapshot(QStringLiteral("SELECT * FROM T_SHI WHERE F_PARENT_CODE = ? ORDER BY F_DISPCODE"),
                                {lnParentCode});
    else
        rs = obDB->openSnapshot(QStringLiteral("SELECT * FROM %1 ORDER BY F_DISPCODE").arg(tableName()));
    for (; !rs->eof(); rs->moveNext()) {
        const int row = m_grid.MaxRows() + 1;
        m_grid.setMaxRows(row);
        m_grid.setCellNumber(ColCode, row, rs->value(QStringLiteral("F_CODE")).toDouble());
        // Filling the grid is not an edit, so each loaded row starts unflagged and a save leaves
        // it alone until UserEdited is called.
        m_grid.setCellNumber(ColFlag, row, 0);
        m_grid.setCellText(ColMark, row, QStringLiteral("0"));
        if (m_kind == Kind::Bunsho) {
            m_grid.setCellText(ColName, row, rs->value(QStringLiteral("F_BUNSHO")).toString());
            if (m_bunshoKbn != kZanchiBunshoKbn)
                m_grid.setRowHeight(row, kBunshoRowHeight);
            // Sentences have no display code or name columns to fill; their order comes from
            // F_SEQ.
            continue;
        }
        m_grid.setCellNumber(ColDisp, row, rs->value(QStringLiteral("F_DISPCODE")).toDouble());
        m_grid.setCellText(ColName, row, rs->value(QStringLiteral("F_NAME")).toString());
        if (m_kind == Kind::Shi)
            for (int col = ColPrint; col <= ColKijun; ++col)
                m_grid.setCellText(col, row, rs->value(shiTextFields().at(col - ColName)).toString());
    }
    // Done before the new-entry row is appended, so gaps in the stored order are closed first:
    // records numbered 2, 5 and 9 become 1, 2 and 3.
    if (m_kind == Kind::Bunsho)
        RenumberSeq();
    appendNewEntryRow();
}

void MstGrid::LoadMunicipalities(Database* obDB, const MstGrid& ken, int kenRow) {
    // Has to come first: both Clear and Load drop the rows and the database pointer that this save
    // needs.
    SaveAll();
    const GridModel& g = ken.m_grid;
    if (kenRow < 1 || kenRow > g.MaxRows() || Val(g.cellText(ColDisp, kenRow)) == 0) {
        Clear();
        return;
    }
    // The children are tied to the prefecture's F_CODE in its hidden column, not to the display
    // code tested above, so the user can change the latter without losing them.
    Load(obDB, ken.rowCode(kenRow));
}

QString MstGrid::shiCaption(const QString& szKenName) {
    return QStringLiteral("県別内容（") + szKenName + QStringLiteral("）");
}

qint32 MstGrid::rowCode(int row) const {
    return qint32(Val(m_grid.cellText(ColCode, row)));
}

void MstGrid::renumberHeaders() {
    // The last row gets the star whatever it holds, so this may run only when the last row is the
    // new-entry row. With four rows the headers read 1, 2, 3 and "*". isNewEntryRow depends on
    // this text.
    for (int row = 1; row <= m_grid.MaxRows(); ++row)
        m_grid.setCellText(0, row, row == m_grid.MaxRows() ? kStar : QString::number(row));
}

void MstGrid::appendNewEntryRow() {
    if (!m_db)
        return;
    // The record is inserted before the grid row is added, so a database error leaves no row
    // without a record behind it.
    const qint32 code = NextFreeCode(*m_db, tableName());
    if (m_kind == Kind::Bunsho) {
        const qint32 seq = nextBunshoSeq(*m_db, m_bunshoKbn);
        m_db->execute(QStringLiteral("INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_SEQ) VALUES (?, ?, ?)"),
                      {code, m_bunshoKbn, seq});
    } else if (m_kind == Kind::Shi) {
        m_db->execute(QStringLiteral("INSERT INTO T_SHI (F_CODE, F_PARENT_CODE) VALUES (?, ?)"), {code, m_parentCode});
    } else {
        m_db->execute(QStringLiteral("INSERT INTO %1 (F_CODE) VALUES (?)").arg(tableName()), {code});
    }
    const int row = m_grid.MaxRows() + 1;
    m_grid.setMaxRows(row);
    m_grid.setCellNumber(ColCode, row, code);
    m_grid.setCellNumber(ColFlag, row, 0);
    m_grid.setCellText(ColMark, row, QStringLiteral("0"));
    // The code 0 is also what makes dropOnSave remove an unused prefecture or municipality row.
    m_grid.setCellNumber(ColDisp, row, 0);
    renumberHeaders();
}

void MstGrid::UserEdited(int row) {
    if (row < 1 || row > m_grid.MaxRows())
        return;
    m_grid.setCellNumber(ColFlag, row, 1);
    // The new-entry row is recognised by being last. Typing in row 4 of 4 appends row 5, and the
    // renumbering turns the star of row 4 into "4", so a later save keeps it.
    if (row == m_grid.MaxRows())
        appendNewEntryRow();
}

void MstGrid::SetBunsho(int row, const QString& szBunsho) {
    if (row < 1 || row > m_grid.MaxRows())
        return;
    m_grid.setCellText(ColName, row, szBunsho);
    m_grid.setRowHeight(row, kBunshoRowHeight);
    // Goes the same way as typing, so the row is flagged for WriteRow and a used new-entry row
    // gets a successor.
    UserEdited(row);
}

// Does nothing for an unflagged row, so SaveAll can call it for every row it keeps.
void MstGrid::WriteRow(int row) {
    if (row < 1 || row > m_grid.MaxRows() || m_grid.cellText(ColFlag, row) != QStringLiteral("1"))
        return;
    if (m_db) {
        QStringList fields;
        QVariantList values;
        if (m_kind == Kind::Bunsho) {
            fields << QStringLiteral("F_BUNSHO");
            values << m_grid.cellText(ColName, row);
        } else {
            fields << QStringLiteral("F_DISPCODE") << QStringLiteral("F_NAME");
            values << qint32(Val(m_grid.cellText(ColDisp, row))) << m_grid.cellText(ColName, row);
            if (m_kind == Kind::Shi)
                for (int col = ColPrint; col <= ColKijun; ++col) {
                    fields << shiTextFields().at(col - ColName);
                    values << m_grid.cellText(col, row);
                }
        }
        // Goes in last because the parameters are bound by position and the WHERE clause holds the
        // final one.
        values << rowCode(row);
        // A record deleted meanwhile matches nothing and is passed over.
        m_db->execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE F_CODE = ?")
                          .arg(tableName(), fields.join(QStringLiteral(" = ?, "))),
                      values);
    }
    // Cleared after the update, so a row whose write raised an error keeps its flag and is tried
    // again by the next save.
    m_grid.setCellNumber(ColFlag, row, 0);
}

bool MstGrid::dropOnSave(int row) const {
    // In these lists a row is kept even with display code 0; only the star decides. Prefectures
    // and municipalities go by the code alone, which covers their untouched new-entry row as well.
    if (m_kind == Kind::Single || m_kind == Kind::Bunsho)
        return isNewEntryRow(row);
    return Val(m_grid.cellText(ColDisp, row)) == 0;
}

void MstGrid::SaveAll() {
    if (!m_db)
        return;
    int row = 1;
    while (row <= m_grid.MaxRows()) {
        if (dropOnSave(row)) {
            // The row number stays as it is after a deletion, because the next row moves up into
            // its place: with row 3 dropped, the former row 4 is looked at as row 3.
            DeleteRow(row);
            continue;
        }
        WriteRow(row);
        ++row;
    }
}

void MstGrid::DeleteRow(int row) {
    if (row < 1 || row > m_grid.MaxRows())
        return;
    if (m_db) {
        const qint32 code = rowCode(row);
        // A prefecture's municipalities and its own record go together or not at all, so no
        // municipality is left pointing to a deleted parent.
        Transaction trans(*m_db);
        if (m_kind == Kind::Ken)
            m_db->execute(QStringLiteral("DELETE FROM T_SHI WHERE F_PARENT_CODE = ?"), {code});
        m_db->execute(QStringLiteral("DELETE FROM %1 WHERE F_CODE = ?").arg(tableName()), {code});
        trans.commit();
    }
    // Taken from the grid only after the commit; on a database error the row stays visible with
    // its record.
    m_grid.removeRowsAt(row);
}

bool MstGrid::DeleteMarked() {
    if (!confirmDeleteMarked(m_grid, ColMark))
        return false;
    int row = 1;
    // The number advances only past unmarked rows, since a deletion brings the next row to the
    // same position. Each DeleteRow commits by itself, so an error partway keeps the deletions
    // made before it.
    while (row <= m_grid.MaxRows()) {
        if (rowMarked(m_grid, ColMark, row))
            DeleteRow(row);
        else
            ++row;
    }
    // Happens when the new-entry row was marked along with all others. Without a database nothing
    // is appended, hence the second look at the row count.
    if (m_grid.MaxRows() == 0) {
        appendNewEntryRow();
        if (m_grid.MaxRows() > 0 && (m_kind == Kind::Single || m_kind == Kind::Bunsho))
            m_grid.setActiveCell(ColName, 1);
    }
    return true;
}

void MstGrid::MarkAll() {
    markAllRows(m_grid, ColMark);
}

void MstGrid::InvertMarks() {
    invertRowMarks(m_grid, ColMark);
}

bool MstGrid::moveRow(int row, int step) {
    // The neighbour is checked like the row itself: the star row must stay last, so a sentence
    // cannot change places with it.
    const int other = row + step;
    if (m_kind != Kind::Bunsho || row < 1 || row > m_grid.MaxRows() || isNewEntryRow(row) || other < 1 ||
        isNewEntryRow(other) || other > m_grid.MaxRows())
        return false;
    // The hidden code and edit flag move with the text, so a pending edit is still written to its
    // own record after the move.
    swapRowTexts(m_grid, row, other);
    m_grid.setActiveCell(m_grid.activeCol() > 0 ? m_grid.activeCol() : ColName, other);
    // Needs the swapped codes. With codes 10, 20, 30 and row 3 moved up, the grid holds 10, 30,
    // 20, and F_SEQ becomes 2 for 30 and 3 for 20.
    RenumberSeq();
    return true;
}

void MstGrid::RenumberSeq() {
    if (!m_db || m_kind != Kind::Bunsho)
        return;
    // One transaction for all rows, so an error cannot leave the table with a mixture of old and
    // new positions. A new-entry row in the grid is numbered too, as the last.
    Transaction trans(*m_db);
    for (int row = 1; row <= m_grid.MaxRows(); ++row)
        m_db->execute(QStringLiteral("UPDATE T_BUNSHO SET F_SEQ = ? WHERE F_CODE = ?"), {row, rowCode(row)});
    trans.commit();
}

}  // namespace pel
