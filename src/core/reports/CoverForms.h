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

}  // namespace cover
}  // namespace pel
