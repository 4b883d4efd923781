#pragma once

#include "core/reports/TemplateBuilder.h"

#include <QList>
#include <QString>

#include <functional>

namespace pel {

// The opening forms of a valuation record: form 1 (土地評価調書, the cover) and form 2
// (標準地評価調書, the standard lands). The fillers (ClsRpt_CoRpt::PrintHyoshi,
// PrintHyojunChosho) write the names of these tables and the template builders lay the same names
// out, so that a page never writes a name its template lacks.
namespace cover {

// One step of a filler whose steps run with errors ignored: a failure is passed over and the
// filler goes on with the next step.
void passOver(const std::function<void()>& step);

// A named place of a page and the column of the record whose value it receives as stored.
struct Field {
    QString name;    // the range; a per-area range is this stem followed by "_" and the column
    QString column;  // the record's column
};

// ---- Form 1 -----------------------------------------------------------------------------------------

inline const QString kHyoshiStem = QStringLiteral("Rpt_01-00_Hyoshi_09");
inline const QString kHyoshiSheet = QStringLiteral("1");
// The areas of one cover sheet.
constexpr int kHyoshiAreas = 4;
// Where the sketch map is placed.
inline const QString kRyakuzu = QStringLiteral("F_RYAKUZU_NAME");
// The title texts, on every sheet, each from the title column of its own name.
const QList<Field>& hyoshiTitle();
// The per-area places (stem_i) and the area column each takes.
const QList<Field>& hyoshiAreas();

// Adds the template of form 1 to the program's templates.
void addHyoshiTemplate(TemplateSet& set);

// ---- Form 2 -----------------------------------------------------------------------------------------

inline const QString kChoshoStem = QStringLiteral("Rpt_02-00_HyojunChosho_09");
inline const QString kChoshoSheet = QStringLiteral("2");
// The standard lands of one sheet.
constexpr int kChoshoAreas = 4;
// The places of the sheet outside the columns.
inline const QString kJiten = QStringLiteral("F_JITEN");
inline const QString kTekiyo = QStringLiteral("F_TEKIYO_1");
inline const QString kKanteiA = QStringLiteral("F_KANTEI_A");
inline const QString kKanteiB = QStringLiteral("F_KANTEI_B");
// The unit a price place receives with its price.
inline const QString kYenPerM2 = QStringLiteral("円／㎡");

// What a row of a standard land's column receives.
enum class ChoshoValue {
    AsStored,  // the area column as stored
    Fixed,     // the row's own text
    Wide,      // the area column in full-width characters
    Price,     // the area price, only when above 0, "###,###", with its unit
    Kijun,     // the 規準価格 of the first similar area with a published or benchmark point
    KijunName  // that point's number
};
struct ChoshoRow {
    QString label;   // the row's head on the template
    QString stem;    // the place is stem_i; for Kijun the stem of each column is kijunStem(i)
    QString unit;    // the unit's place stem_i; "" without a unit
    ChoshoValue value;
    QString column;  // the area column (AsStored, Wide, Price) or the text (Fixed)
};
// The rows of a column, in the order they are written.
const QList<ChoshoRow>& choshoRows();
// The 規準価格 places of column i (1 to 4): the names depend on the column, not on the point.
QString kijunStem(int i);
QString kijunUnitStem(int i);
// A point's number: the first part, the second unless it is 0, 13 or 20, "-", the third.
QString pointNumber(const QString& no1, qint32 no2, qint32 no3);

// Adds the template of form 2 to the program's templates.
void addChoshoTemplate(TemplateSet& set);

}  // namespace cover
}  // namespace pel
