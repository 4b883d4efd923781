#pragma once

#include "core/platform/db/Database.h"
#include "core/reports/forms/FormChosei.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace pel {

class ClaSpread;
class ClsTOMJyokyo;
class ClsTouitsuTanka;
class TableRecord;

// The price reconciliation (土地価格調整内訳表) of one neighbourhood area without its widgets: the
// two kinds of the screen, its read-only grid, the totals it shows, the land categories of an
// area, and what a save reads and writes. The prices themselves are ClsTouitsuTanka's.
//
// Kind 0 keeps one uniform unit price, reason and remark per area, in the area's T_JYOKYO row;
// kind 1 (分類明細) one per area and land category (地目), in T_OPTION02.

constexpr qint32 kChoseiJyokyo = 0;
constexpr qint32 kChoseiChimoku = 1;

// The kind an opening asks for: 1 when its first argument is 1, otherwise (none included) 0.
qint32 ChoseiKbnOf(const QVariantList& vArgs);
// The caption's title, "土地価格調整内訳表" or "土地価格調整内訳表（分類明細）", and the screen's
// title panel, " [土地価格調整内訳表]" or " [土地価格調整内訳表（分類明細）]".
QString ChoseiCaptionTitle(qint32 eChoseiKbn);
QString ChoseiMainTitle(qint32 eChoseiKbn);

// ---- The grid -----------------------------------------------------------------------------------

// Six columns: 番号, 買収地の所在, 買収地積 (㎡), 買収地価格 (円/㎡), 調整前の買収価格 (円),
// 調整後の買収価格 (円). Row 1 is the standard land (its 所在 and 評価格), rows 2 … the worksheet's
// parcels.
constexpr int kChoseiCols = 6;
constexpr int kChoseiMaeCol = 5;
constexpr int kChoseiAtoCol = 6;
// The columns a copy to a workbook fits to their texts.
const QList<int>& ChoseiFittedColumns();

// Lays the empty grid out: the six columns, no rows, the title row 47 high, every cell locked with
// blue text, the first column frozen. The texts take what their columns store (255 characters);
// the prices before and after reconciliation take up to 15 digits, the product of a unit price and
// an area being no longer bounded by one column.
void LayOutChoseiGrid(ClaSpread& obSpd);
// Empties the grid and fills it from the worksheet: row 1 the standard land of its area, then one
// row per parcel (符号, 所在, 地積, 買収地価格). Columns 5 and 6 stay empty until the worksheet
// announces the prices (ShowChoseiPrice).
void FillChoseiGrid(ClaSpread& obSpd, const ClsTouitsuTanka& obSheet);
// One announcement of the worksheet on the grid: "F_MAEKAKAKU" and "F_ATOKAKAKU" of parcel lnIndex
// go into column 5 or 6 of row lnIndex + 1 when the grid has that row; anything else is left.
void ShowChoseiPrice(ClaSpread& obSpd, const ClsTouitsuTanka& obSheet, qint32 lnIndex, const QString& szFieldName);

// ---- The totals ---------------------------------------------------------------------------------

// The boxes of the totals frame, by the number of their input (ImNum).
enum class ChoseiTotal { Chiseki = 3, MaeKakaku = 4, AveTanka = 5, AtoKakaku = 6, Wariai = 7 };
// The box an announcement of a total refreshes ("F_TOTAL_CHISEKI" … "F_WARIAI"); none for the
// other names.
std::optional<ChoseiTotal> ChoseiTotalOf(const QString& szFieldName);
// The worksheet's value of that total.
double ChoseiTotalValue(const ClsTouitsuTanka& obSheet, ChoseiTotal eTotal);
// The value as its box shows it: the area with two decimals, the ratio with one, the amounts in
// whole yen, all with thousands separators.
QString ChoseiTotalText(ChoseiTotal eTotal, double dValue);
// A unit price as the screen shows it beside the grid (評価格, 比準価格, 統一単価): whole yen with
// thousands separators.
QString ChoseiPriceText(double dValue);

// The least uniform unit price the user may type: a price is never negative. The column holds any
// 32-bit integer, and a figure stored below it before shows, and stays, as it stands.
constexpr qint32 kChoseiLeastTanka = 0;

// ---- The land categories ------------------------------------------------------------------------

// The land categories of the area's subject parcels, in the order they first appear by F_GYO, each
// once (compared exactly), blank ones left out. Raises a failed read.
QStringList ChoseiChimokuList(Database& obDB, qint32 lnJyokyoCode);

// ---- Reading and saving -------------------------------------------------------------------------

// What the screen's entries hold: 統一単価 (F_TOUITSU_TANKA), 調整理由 (F_CHOSEI_RIYU) and 備考
// (F_CHOSEI_BIKOU).
struct ChoseiEntry {
    qint32 tanka = 0;
    QString riyu;
    QString bikou;
    bool operator==(const ChoseiEntry&) const = default;
};
// The entry a T_JYOKYO or T_OPTION02 row holds.
ChoseiEntry ChoseiEntryOf(const TableRecord& obRec);
// The entry of the area's land category (its T_OPTION02 row); an empty entry while it has none.
// Raises a failed read (never taken for a missing row).
ChoseiEntry ReadChoseiChimokuEntry(Database& obDB, qint32 lnJyokyoCode, const QString& szChimoku);

// Saves the entry, in one transaction: kind 0 into the area's T_JYOKYO row, its other columns as
// stored; kind 1 into the T_OPTION02 row of the area and szChimoku, inserted under the next free
// F_CODE when there is none. An area deleted meanwhile takes nothing (no category row is left
// behind it) and is no failure. Raises when the read or a write fails, the database then as it
// was.
void SaveChoseiEntry(Database& obDB, qint32 eChoseiKbn, qint32 lnJyokyoCode, const QString& szChimoku,
                     const ChoseiEntry& entry);

// ---- Printing -----------------------------------------------------------------------------------

// The grid's rows (1 to the last) as it shows them, six texts each.
QList<QStringList> ChoseiGridTexts(const ClaSpread& obSpd);

// One reconciliation as it is printed, from the worksheet loaded with its parcels and the entry's
// unit price: the rows, totals and texts as the screen shows them for that worksheet and entry, in
// the grid the screen lays out and fills (so that no figure is formatted twice), with the case's
// texts (ChoseiCaseTexts) and, in kind 1, the land category.
chosei::Printed ChoseiPrintedOf(const ClsTouitsuTanka& obSheet, const ChoseiEntry& entry, qint32 eChoseiKbn,
                                const QString& szChimoku, const ClsTOMJyokyo& obArea, const QStringList& caseTexts);
// The case's texts the pages print (the title row's columns of chosei::caseColumns()); empty texts
// without a title row. Raises a failed read.
QStringList ChoseiCaseTexts(Database& obDB);
// The printed reconciliations of an area as stored: kind 0 the area's one, over all its parcels;
// kind 1 one per land category of its parcels (ChoseiChimokuList), none for an area without one.
// Raises a failed read.
QList<chosei::Printed> ChoseiPrintedOfArea(const DatabasePtr& obDB, const ClsTOMJyokyo& obArea, qint32 eChoseiKbn,
                                           const QStringList& caseTexts);
// Adds the pages of the areas (by F_CODE, in order; an area gone meanwhile is passed over) to the
// form kit's job and answers how many reconciliations were printed. A failure drops the pages made
// so far, so that none comes out with a later job, and reaches the caller.
int PrintChoseiAreas(const DatabasePtr& obDB, const QList<qint32>& codes, qint32 eChoseiKbn, qint32 ePrintMode);

}  // namespace pel
