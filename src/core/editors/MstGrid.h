#pragma once

#include "core/platform/db/Database.h"
#include "core/platform/grid/GridModel.h"

#include <QString>

namespace pel {

// One grid of the master screen (FrmMst) on one table of the card folder's Mst.MDB, without its
// window: loaded from the table, each edited row written back, and the full save that ends
// editing. The screen keeps three of them: the single list (eras, zoning districts, land uses or
// one kind of stock sentence), the prefectures and the municipalities of the active prefecture.
//
// Columns: 1 F_CODE, 2 the edit flag (1 after any change the user made in the row), 3 the
// deletion mark, 4 F_DISPCODE (an integer 0 to 999999999), 5 F_NAME (at most 250 characters);
// the municipalities add 6 F_PRINT_NAME, 7 F_HYOJUN_NAME, 8 F_KIJUN_NAME. Stock sentences show
// F_BUNSHO in column 5 (locked, several lines, at most 10000 characters; kind 22 one line of at
// most 10) and the entry button in column 7, rows by F_SEQ.
//
// The last row is the new-entry row (row header "*"): its record is inserted, empty, when the row
// is appended, so that typing into it only has to write the row.
//
// Without a database (a file that failed the ownership check) a load shows no rows and nothing
// is ever written.
//
//     MstGrid era(QStringLiteral("T_ERA"));
//     era.Load(db);                 // rows by F_DISPCODE, then the "*" row
//     ... the user types ...        era.UserEdited(row);
//     era.SaveAll();                // writes flagged rows, drops the "*" row's record
class MstGrid {
public:
    enum Column { ColCode = 1, ColFlag = 2, ColMark = 3, ColDisp = 4, ColName = 5, ColPrint = 6, ColHyojun = 7,
                  ColKijun = 8, ColBunshoButton = 7 };

    // szKey: "T_ERA", "T_YOUTOCHIIKI", "T_TOCHIYOUTO", "T_KEN" (the prefectures), "T_SHI" (the
    // municipalities) or the name of a stock-sentence kind (GetBunshoKbnName).
    explicit MstGrid(const QString& szKey);
    MstGrid(const MstGrid&) = delete;

    // The folder's Mst.MDB, opened shared for the screen's life; a file that fails the ownership
    // check is closed after its warning and none is answered, so nothing is shown or written.
    static DatabasePtr OpenMstDatabase(const QString& szFolder);
    MstGrid& operator=(const MstGrid&) = delete;

    GridModel& grid() { return m_grid; }
    const QString& key() const { return m_key; }
    QString tableName() const;
    // The stock-sentence kind, 0 for the other masters.
    qint32 bunshoKbn() const { return m_bunshoKbn; }

    // Lays the grid out and fills it from obDB (none: an empty grid with no new-entry row).
    // lnParentCode is the prefecture's F_CODE for the municipalities. Stock sentences are then
    // renumbered F_SEQ = 1..n in grid order. Raises database errors to the caller.
    void Load(Database* obDB, qint32 lnParentCode = 0);
    // The municipalities of the prefecture in row kenRow of the prefecture grid, after the full
    // save of those shown: none (no rows, no new-entry row) when the row is outside that grid or
    // its code is blank or 0.
    void LoadMunicipalities(Database* obDB, const MstGrid& ken, int kenRow);
    // The municipality grid's caption for the prefecture.
    static QString shiCaption(const QString& szKenName);
    // An empty grid that writes nothing (the municipalities of a prefecture without a code).
    void Clear();

    // The user changed a cell of the row: the edit flag is set and, on the new-entry row, a new
    // new-entry row is appended below it.
    void UserEdited(int row);
    // The entry dialog (FrmBunshoToroku) answered OK for the row's "文章入力": the text goes into
    // column 5, the row is flagged and 40 high, and on the new-entry row a new one is appended.
    void SetBunsho(int row, const QString& szBunsho);
    // Writes the row when its flag is set (a record deleted meanwhile is passed over) and clears
    // the flag.
    void WriteRow(int row);
    // The full save: walks the grid from row 1; a row to drop (the new-entry row of the single
    // list; a prefecture or municipality whose code is blank or 0) is deleted with its record,
    // any other row is written when flagged.
    void SaveAll();
    // Deletes the row's record and the grid row; a prefecture takes its municipalities with it,
    // in one transaction.
    void DeleteRow(int row);
    // The grid's delete button: every marked row goes with its record (a prefecture with its
    // municipalities), after "削除する行に印を入れてください。" when none is marked or the question
    // "印を入れた…件のﾃﾞｰﾀを削除してもよろしいですか？" answered No (False, nothing deleted). A grid
    // left empty gets a new-entry row, the active row in the single list.
    bool DeleteMarked();
    // "全てON": every row marked; "選択切替": every row's mark inverted.
    void MarkAll();
    void InvertMarks();
    // "上へ(&U)" and "下へ(&B)" on the stock sentences: the row's contents change places with its
    // neighbour's, the neighbour's position becomes the active row and the sentences are
    // renumbered. Nothing (False) on row 1 going up, the last sentence going down, the new-entry
    // row or an empty grid.
    bool MoveUp(int row) { return moveRow(row, -1); }
    bool MoveDown(int row) { return moveRow(row, +1); }

    // Renumbers the stock sentences F_SEQ = 1..n in grid order, in one transaction.
    void RenumberSeq();

    bool isNewEntryRow(int row) const { return row >= 1 && m_grid.cellText(0, row) == QStringLiteral("*"); }
    qint32 rowCode(int row) const;

private:
    enum class Kind { Single, Bunsho, Ken, Shi };
    void layout();
    void appendNewEntryRow();
    void renumberHeaders();
    bool dropOnSave(int row) const;
    bool moveRow(int row, int step);

    QString m_key;
    Kind m_kind = Kind::Single;
    qint32 m_bunshoKbn = 0;
    qint32 m_parentCode = 0;
    Database* m_db = nullptr;
    GridModel m_grid;
};

}  // namespace pel
