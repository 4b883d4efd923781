#pragma once

#include "core/reports/TemplateBuilder.h"

#include <QString>
#include <QStringList>

namespace pel {

// The pages of form 9-1 (標準地価格から各画地への比準の内訳書), the landlocked-land sheet
// (袋地格差率計算表) and forms 10-1, 10-2-1 and 10-3: their templates and the names their fillers
// write, one table for both so that a template always has every name its filler writes.
namespace uchiwake {

struct FormSheet {
    QString stem;
    QString sheet;
};

// Form 9-1: 14 parcel rows a page; row r's places are a stem followed by "_" and r.
inline FormSheet hijunUchiwake() {
    return {QStringLiteral("Rpt_09-01_HijunUchiwake_09"), QStringLiteral("9-1")};
}
constexpr int kUchiwakeRows = 14;
// The cells of one parcel row: the stem, the sheet column, and whether it spans the row's two
// sheet rows (0), takes the upper (1) or the lower one (2).
struct UchiwakeCell {
    QString stem;
    int column;
    int part;
};
const QList<UchiwakeCell>& uchiwakeRowCells();
// The fraction bar of a row.
inline QString uchiwakeLineStem() {
    return QStringLiteral("F_YOUIN_LINE");
}
// The place of stem in row r: "F_BAISHU_NO_3".
inline QString rowName(const QString& stem, int r) {
    return stem + QLatin1Char('_') + QString::number(r);
}

// The landlocked-land sheet: one page a parcel, a comparison (F_HIJUN…) and an adjustment
// (F_CHOSEI…) block.
inline FormSheet fukurochi() {
    return {QStringLiteral("RptFukurochi_09"), QStringLiteral("袋地")};
}
inline QStringList fukurochiBlocks() {
    return {QStringLiteral("F_HIJUN"), QStringLiteral("F_CHOSEI")};
}
// The places of a block, block stem + suffix, in the order the filler writes them; what each holds.
enum class FukurochiValue { Column, TotalArea, TakuProduct, RojiProduct, Rate };
struct FukurochiCell {
    QString suffix;
    FukurochiValue value;
};
const QList<FukurochiCell>& fukurochiCells();

}  // namespace uchiwake

// Adds the templates of form 9-1, the landlocked-land sheet and forms 10-1, 10-2-1 and 10-3.
void addUchiwakeTemplates(TemplateSet& set);

}  // namespace pel
