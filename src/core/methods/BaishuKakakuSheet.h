#pragma once

#include "core/common/ClaSpread.h"
#include "core/platform/grid/GridModel.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <utility>

namespace pel {

class ClsTOMJyokyo;
class ClsYouinAll;
class CoRpt;
class Database;

// The acquisition-price sheet (買収画地登録) of one neighbourhood area without its window: the grid
// of the area's acquired parcels (every parcel of the area that is not a remaining parcel), the
// comparison from the standard-land price to each of them, the rows a save writes, the deletions
// and moves that reach the database at once, and the pages of its print jobs.
//
//     BaishuKakakuSheet sheet;                        // the empty grid, laid out
//     auto model = sheet.LoadModel(path, db, area);   // the area's stored differentials
//     sheet.Fill(db, *model, area);
//     ... the user types ...
//     sheet.Save(db, areaCode);                        // one transaction
class BaishuKakakuSheet {
public:
    enum Column {
        ColCode = 1,     // the parcel's F_CODE (hidden); 0 or empty for a row never saved
        ColMark = 2,     // "印": the deletion mark
        ColFugou = 3,    // "買収地番号": F_FUGOU
        ColShozai = 4,   // "買収地の所在" (hidden, nothing in it)
        ColBikou = 5,    // "摘　　　要": F_BIKOU
        ColBunsho = 6,   // button "文書代入"
        ColOnaji = 7,    // button "〃代入"
        ColHyoka = 8,    // the area's standard-land price
        ColBaishu = 9,   // the parcel's stored acquisition price F_BAISHU_KAKAKU
        ColHikaku = 10,  // 100 + the parcel's total decided individual differential
        ColShisan = 11,  // the price worked out from them, cut to the yen (never stored)
    };
    static constexpr int kColumns = 11;
    // Form 9-1 holds this many parcels a page: the remarks cell of each page's first row is yellow.
    static constexpr int kRowsPerPage = 14;

    BaishuKakakuSheet();
    ~BaishuKakakuSheet();
    BaishuKakakuSheet(const BaishuKakakuSheet&) = delete;
    BaishuKakakuSheet& operator=(const BaishuKakakuSheet&) = delete;

    GridModel& grid() { return m_grid; }
    ClaSpread& spd() { return m_spd; }

    // Lays the grid out empty: the eleven columns with their titles, types, widths and colours;
    // the grid's redraw setting stays as it was.
    void LayOut();

    // The factor model of the area, standard land against its parcels, with the differentials as
    // stored (nothing recomputed). Raises what the model raises.
    static std::unique_ptr<ClsYouinAll> LoadModel(const QString& szPath, Database& obDB, const ClsTOMJyokyo& obArea);
    // Lays the grid out again and appends one row per acquired parcel of the area in F_GYO order.
    // A failure part way raises, the rows filled so far kept.
    void Fill(Database& obDB, ClsYouinAll& obModel, const ClsTOMJyokyo& obArea);

    // Column 11: the standard-land price times the 100-based comparison over 100, as a fixed-point
    // amount, cut down to the whole yen.
    static double ShisanKakaku(double dHyoka, double dHikaku);

    // Writes the rows of the area lnJyokyoCode in one transaction: each row with a parcel number
    // (column 3) becomes its parcel's F_GYO (the row number), F_FUGOU and F_BIKOU (both
    // right-trimmed); a row without a stored parcel adds one (F_JYOKYO_CODE the area, every other
    // column empty or 0) and its new F_CODE goes into column 1 once everything is written. A row
    // without a parcel number is passed over. False on any failure, the database then as it was
    // and the grid unchanged. An area that has gone meanwhile has nothing to save onto: True,
    // nothing written.
    bool Save(Database& obDB, qint32 lnJyokyoCode);
    // The rows that saves gave their parcels since this was last called show what opening the
    // area shows for them (columns 8 to 11, from the area's factor model as stored). Raises what
    // reading the area or its model raises, the rows then without their figures.
    void ShowAddedParcels(const QString& szPath, Database& obDB, qint32 lnJyokyoCode);

    // "追加(&D)": an empty row after the last.
    void AppendRow();
    // "削除(&D)": the ticked rows go, from the database at once (each parcel with its factor,
    // compensation and landlocked-land rows) and from the grid; "削除対象の行の印にﾁｪｯｸを入れてくだ
    // さい。" when none is ticked, and the question n + "件のﾃﾞｰﾀを削除します。よろしいですか？"
    // (No the default) first. False when nothing went. A parcel that cannot be deleted raises, it
    // and the rows after it staying as they were.
    bool DeleteMarked(Database& obDB);
    // "上へ(&U)" (step -1) and "下へ(&B)" (+1): the active row changes places with its neighbour,
    // which becomes the active row, and every stored parcel of the grid gets its row number as
    // F_GYO at once, in one transaction (edited texts wait for the save). Nothing (True) without a
    // neighbour; False, the rows back in place and the database as it was, when the write fails.
    bool MoveActiveRow(Database& obDB, int step);
    // The button cells: "文書代入" (column 6) and "〃代入" (column 7) put their remark into
    // column 5 of the row; any other cell does nothing.
    void ClickButton(int col, int row);
    // The remarks cells of rows 1, 15, 29 … yellow, all others white.
    void MarkPageRows();
    static bool IsPageRow(int row) { return row % kRowsPerPage == 1; }

    qint32 rowCode(int row) const;

private:
    // Columns 8 to 11 of a row of the parcel code.
    void showFigures(int row, qint32 code, double hyoka, double baishu, ClsYouinAll& obModel);

    GridModel m_grid;
    ClaSpread m_spd;
    // Rows and keys of the parcels saves added, whose figures are not shown yet.
    QList<std::pair<int, qint32>> m_added;
};

// ---- Printing -----------------------------------------------------------------------------------

// Form 9-1 (標準地価格から各画地への比準の内訳書), or forms 9-2 to 9-11 (比準の内訳, the one the
// region kind chooses).
enum class BaishuKakakuForm { Form9_1, Form9_2 };

struct BaishuKakakuPrintTool {
    QString id;
    QString caption;
    BaishuKakakuForm form;
    qint32 ePrintMode;  // 0 print, 1 preview, 3 workbook
};
// The six tools: the two workbooks ("ID_FILE_EXCEL", "ID_FILE_EXCEL_9_2", on the file menu and
// the band "印刷"), print and preview of each form.
const std::array<BaishuKakakuPrintTool, 6>& BaishuKakakuPrintTools();

// The pages of the form for the areas of the codes, in that order (an area that has gone is passed
// over): Print14, or Print15Single with the area's region kind. Answers the stem of the output
// workbook: "様式第９号－１", or the 9-x prefix of the last area printed ("" with none). Raises a
// failed read.
QString AddBaishuKakakuPages(CoRpt& obRpt, Database& obDB, const QString& szPath, BaishuKakakuForm eForm,
                             const QList<qint32>& codes, qint32 ePrintMode);

}  // namespace pel
