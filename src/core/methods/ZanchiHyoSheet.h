#pragma once

#include "core/common/ClaSpread.h"
#include "core/platform/db/Database.h"
#include "core/platform/grid/GridModel.h"

#include <QList>
#include <QPair>
#include <QString>

namespace pel {

class ClsTOMZanchi;
class KakuchiKakusaBun;

// The widget-free part of the remaining-land compensation sheet: the grid of the remaining parcels
// of one neighbourhood area (one row a parcel, 30 columns), what loading an area puts into it, and
// what a save, a deletion and a move write. The screen shows the grid and forwards the user's acts.
//
// Columns (row 0 the titles): 1 the parcel's F_CODE (hidden), 2 the deletion mark, 3 "参照",
// 4 F_ZAN_OYA_CODE (hidden), 5 the acquired parcel's F_FUGOU, 6 the parcel's F_FUGOU (hidden),
// 7 to 16 the description typed by the user, 17 "内訳", 18 to 29 the compensation worksheet's
// figures (23, 25, 28, 29 hidden), 30 F_BIKOU. Column 10 takes input only in 林地地域 and
// 宅地見込地地域, where the region kind has no area item.
//
//     ZanchiHyoSheet sheet;
//     sheet.Open(osmira, zanchiRitu, caseFolder, area, GetChiikiKbnName(kbn));
//     sheet.LoadRows();
//     … the user types …
//     if (const QString refused = sheet.Save(); !refused.isEmpty()) …
class ZanchiHyoSheet {
public:
    enum Col : qint32 {
        kCode = 1,
        kMark = 2,
        kSansho = 3,
        kOyaCode = 4,
        kOyaFugou = 5,
        kFugou = 6,
        kShozai = 7,
        kChiban = 8,
        kChimoku = 9,
        kMaeChiseki = 10,
        kShutoku = 11,
        kZanchi = 12,
        kTekiyo1 = 13,
        kShoyuShozai = 14,
        kShoyuName = 15,
        kTekiyo2 = 16,
        kUchiwake = 17,
        kHyojunKakaku = 18,
        kKakuchiKakusa = 19,
        kKakuchiKakaku = 20,
        kZanchiHosei = 21,
        kZanchiKakaku = 22,
        kShakuti = 23,
        kBaikyaku = 24,
        kBaikyakuKakaku = 25,
        kHoshogaku = 26,
        kHoshoTanka = 27,
        kTekiyo3 = 28,
        kKakusaBun = 29,
        kBikou = 30,
    };
    static constexpr qint32 kColCount = 30;

    ZanchiHyoSheet();
    ~ZanchiHyoSheet();
    ZanchiHyoSheet(const ZanchiHyoSheet&) = delete;
    ZanchiHyoSheet& operator=(const ZanchiHyoSheet&) = delete;

    GridModel& grid() { return m_grid; }
    ClaSpread& spd() { return m_spd; }

    // Region kinds where the user types the area before the acquisition (column 10 open).
    static bool ChisekiEditable(const QString& szChiikiName);
    // The remaining area as its "画地条件"/"地積" factor row stores it: divided by 100 in 田地地域
    // and 畑地地域, as their comparison tables read the area.
    static double FactorChiseki(double dZanchiMenseki, const QString& szChiikiName);

    // Lays the grid out for the region kind: columns, titles, cell kinds, colours and locks, no
    // rows. The entries of column 13 are the stock sentences of kind 22 of the card folder.
    void SetupGrid(const QString& szChiikiName);

    // The area the sheet works on: the case database and the rate database held open by the
    // caller, the case folder, the area's F_CODE and region-kind name; the grid laid out for it.
    void Open(const DatabasePtr& obDB, const DatabasePtr& obZanchiRitu, const QString& szPath, qint32 lnJyokyoCode,
              const QString& szChiikiName);
    qint32 areaCode() const { return m_area; }
    const QString& chiikiName() const { return m_chiikiName; }

    // Reads the area's remaining parcels into the grid (in F_GYO order), each with its compensation
    // columns and, when it names an acquired parcel, that parcel's breakdown; the factor model of
    // the area is loaded once for all rows. A row whose loading fails is taken out again (no
    // half-filled row is ever saved over the stored one) and the error raised; the rows before it
    // stay. False when a worksheet could not be read (after the loader's message): that row is
    // taken out and loading stops there.
    bool LoadRows();
    // The compensation columns of row lnRow from its worksheet, recalculated with the rate
    // database. False (after the loader's message) when the worksheet could not be read; a figure
    // a cell cannot show raises, the row keeping what it showed.
    bool LoadCompensation(qint32 lnRow);
    // The acquired parcel chosen for the row: its number and key into columns 5 and 4, and, for a
    // key above 0, its breakdown (column 10 then 0 where the user types the area).
    void SetParent(qint32 lnRow, const QString& szFugou, qint32 lnCode);

    // The acquired parcel of the row (column 4, rounded); 0 or less when none is chosen.
    qint32 ParentOf(qint32 lnRow) const;
    // The first row, from the top, without an acquired parcel; 0 when every row has one.
    qint32 FirstRowWithoutParent() const;
    // The remaining parcel's stored key (column 1); 0 for a row never saved.
    qint32 CodeOf(qint32 lnRow) const;
    // The rows a save passes over that hold the user's entries, top to bottom: no acquired parcel
    // chosen, and something in a cell the user types in. A row added and left empty holds nothing
    // to lose and is not among them.
    QList<qint32> RowsNotStored() const;
    // What a save says of those rows, each named by its number and its lot number, with why they
    // were not stored and how they can be; "" when there is none.
    QString NotStoredText() const;

    // Appends an empty row after the last; answers its number.
    qint32 AppendRow();
    // The rows whose mark (column 2) is ticked, top to bottom.
    QList<qint32> TickedRows() const;
    // Deletes the parcels of the ticked rows with their factor rows and worksheets, all in one
    // transaction, then takes the rows out of the grid. False, the database and the grid as they
    // were, when a deletion failed.
    bool DeleteTicked();
    // Swaps the active row with the one above (-1) or below (+1), the active cell following, and
    // writes every stored parcel's F_GYO as its row number at once (one transaction). False when
    // there is nothing to move; a failed write raises, the grid swapped back and the database as
    // it was.
    bool MoveRow(int iDelta);

    // Writes every row that has an acquired parcel: the parcel (T_TAISHO, F_ZAN_KBN 2), its
    // worksheet (T_ZANCHIHOSHO, recalculated with the rate database) and its "画地条件"/"地積"
    // factor row, all in one transaction. New parcels get their keys into column 1 once it is
    // committed. Answers "" when written; a text some column cannot hold answers why (nothing
    // written). Any other failure raises, nothing written. Rows without an acquired parcel are
    // neither stored nor given a key; they stay in the grid as they are (RowsNotStored).
    QString Save();

private:
    void putRecordColumns(qint32 lnRow, const ClsTOMZanchi& obRec);
    void putNumber(qint32 lnCol, qint32 lnRow, double dValue);
    void putText(qint32 lnCol, qint32 lnRow, const QString& szText);
    void applyBreakdown(qint32 lnRow, qint32 lnOya, KakuchiKakusaBun& obBun, bool bChosen);
    double number(qint32 lnCol, qint32 lnRow) const;
    QString text(qint32 lnCol, qint32 lnRow) const;
    QString saveRow(qint32 lnRow, qint32& lnCode);
    void writeOrder();

    GridModel m_grid;
    ClaSpread m_spd;
    DatabasePtr m_db;
    DatabasePtr m_zanchiRitu;
    QString m_path;
    qint32 m_area = 0;
    QString m_chiikiName;
};

// The acquired parcels of an area as the selection dialog lists them, in F_GYO order: number
// (F_FUGOU) and key. Parcels whose F_ZAN_KBN is Null count as acquired.
QList<QPair<QString, qint32>> BaishuParcels(Database& obDB, qint32 lnJyokyoCode);

}  // namespace pel
