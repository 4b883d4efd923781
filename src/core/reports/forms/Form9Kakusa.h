#pragma once

#include "core/reports/TemplateBuilder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace pel {

class ClsRpt_CoRpt;
class Form6Model;

namespace form9 {

// ---- Forms 9-2 to 9-11 as data ---------------------------------------------------------------------
//
// A form-9 differential page (標準地価格から各画地への比準の内訳) holds 14 acquired parcels side by
// side. Per parcel slot i it prints the parcel's symbol (F_BAISHU_NO_i), the differential of each
// item n (F_DATAn_i) and, per condition k and for the total after the last condition, the ratio
// numerator over 100 (F_Tk_BUNSHI_i / F_Tk_BUNBO_i). Items and conditions are numbered in page
// order from 1. The few places where a page does more than apply the item rule are named cases.

// What an item's cell does beyond the plain item rule.
enum class KakusaCell {
    Item,        // the item rule for the item
    MarkedUses,  // the item rule only for the use names with a circle mark (9-4's 舗装 and 歩道)
    Species,     // the item rule, then again for the tree-species item the standard land is rated on
    Combined,    // one cell for the sum of the five price-level and deduction items (田地, 畑地)
    Road,        // the item rule for the road item or its fronting row, whichever is rated (宅地見込地)
};

struct KakusaItem {
    QString komoku;  // the engine's item key; for Combined a caption only
    KakusaCell cell = KakusaCell::Item;
};

struct KakusaJyoken {
    QString name;
    bool factor = false;  // items as 1 + d / 100 ("0.00"), else the engine's text as it is
    QList<KakusaItem> items;
};

struct KakusaPage {
    QString page;        // "9-2" … "9-11", also the template's sheet
    QString stem;        // the template's file name without its extension
    QString title;       // the region kind the page is printed for
    QStringList circles; // use name of F_CIR_1, F_CIR_2 …
    // The "その他条件" numerator always with two decimals (9-2, 9-3).
    bool sonotaTwoDecimals = false;
    QList<KakusaJyoken> jyoken;
};

// Parcel slots on a page.
constexpr int kKakusaSlots = 14;

// The nine pages in form order (9-2 … 9-11).
const QList<KakusaPage>& kakusaPages();
// The page by its number ("9-5"); raises VbError 5 for one that is not a form-9 differential page.
const KakusaPage& kakusaPage(const QString& page);
// The page a region kind's area prints on, chosen by its use name (9-4/9-5, 9-7/9-8); nullptr for a
// kind without a page.
const KakusaPage* kakusaPageFor(qint32 eChiikiKbn, const QString& youto);
// The use names of region kind 5 that print on the small-scale development page 9-8.
const QStringList& shoukiboYoutos();
// The use name that prints region kind 3 on the suburban roadside page 9-5.
QString kougaiYouto();
// The five "画地条件" items summed in a Combined cell.
const QStringList& combinedItems();
// The tree-species items of a Species cell, in the order the standard land's rank is looked for;
// the last is taken when no other is rated.
const QStringList& speciesItems();

// ---- Filling pages ---------------------------------------------------------------------------------

struct KakusaParcel {
    qint32 code = 0;  // F_CODE of the parcel, its tree row by treeIndex
    QString fugou;    // F_FUGOU
};

// One area's acquired parcels on the page: copies the page's template sheet to the end of the
// job's output workbook, 14 parcels a copy, and fills them from the loaded engine (standard land on
// tree row 1). bZeroOutput prints the items without a differential too and marks the others red.
// No parcel opens nothing. A template that cannot be opened, or a copy that fails, ends the pages
// made so far; errors of the engine or of a missing name for the red mark go to the caller.
// Names written and shapes shown go to `written` when given.
void fillKakusaPages(ClsRpt_CoRpt& job, const KakusaPage& page, const QString& youto, const QString& hyojunFugou,
                     const QList<KakusaParcel>& parcels, Form6Model& model,
                     const std::function<qint32(qint32)>& treeIndex, bool bZeroOutput,
                     QStringList* written = nullptr);

}  // namespace form9

// Adds the templates of forms 9-2 to 9-11 to the program's templates.
void addForm9KakusaTemplates(TemplateSet& set);

}  // namespace pel
