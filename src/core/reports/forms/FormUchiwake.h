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

// Form 10-1: 14 remaining parcels a page; row n's places are a stem, "_" and n.
inline FormSheet zanchiIchiran() {
    return {QStringLiteral("Rpt_10-01_Zanchi_09"), QStringLiteral("10-1")};
}
constexpr int kIchiranRows = 14;
// The cells of a row in the order they are written: the place's stem, the record's column, the
// format and the unit that follows (FormatNumberEx's "#,##0.##" for the sale price and the
// compensation per m², which keep their fractions, so that a row's figures add up as printed).
struct IchiranCell {
    QString stem;
    QString column;
    QString pattern;
    QString unit;
    double width;
};
const QList<IchiranCell>& zanchiIchiranCells();
// The cell of a row that prints the column; raises error 9 for a column the row does not print.
const IchiranCell& ichiranCell(const QString& column);
// A figure of a row as its cell's pattern prints it, without the unit: "#,##0.##" through
// FormatNumberEx (up to two decimals, a trailing point dropped: 1234.5 -> 1,234.5, 1234 -> 1,234),
// any other pattern through Format.
QString ichiranFigure(double value, const QString& pattern);
// The lot number prints in 9-point type when its widest line is over 12 Shift_JIS bytes.
constexpr int kChibanBytes = 12;
constexpr double kChibanSmallSize = 9;

// Form 10-3: 19 table rows a page, five rank columns. Table row m's places: F_KOMOKU<m>,
// F_HYOJUN_NO<m>, F_DATA<m>_<u>; the title row's F_DATA0_<u>.
inline FormSheet kakuchiKijun() {
    return {QStringLiteral("Rpt_10-03_KakuchiKijun_09"), QStringLiteral("10-3")};
}
constexpr int kKijunRows = 19;
constexpr int kKijunColumns = 5;
inline QString kijunData(int m, int u) {
    return QStringLiteral("F_DATA%1_%2").arg(m).arg(u);
}
inline QString kijunKomoku(int m) {
    return QStringLiteral("F_KOMOKU%1").arg(m);
}
inline QString kijunHyojun(int m) {
    return QStringLiteral("F_HYOJUN_NO%1").arg(m);
}

// Form 10-2-1: one page a remaining parcel.
inline FormSheet zanchiSantei() {
    return {QStringLiteral("Rpt_10-02_ZanchiSantei1_09"), QStringLiteral("10-2-1")};
}
// How a value of the compensation record is written: as its text, by a format pattern, the use
// (宅地見込地地域 for region kind 5), the sale-loss rate over 100 from the text written before,
// the reason with its second part in parentheses.
enum class SanteiValue { Text, Pattern, Youto, BaikyakuRate, Sokyu };
// One row of the form: the caption the template prints, the places it fills, the record's column
// and how it is written.
struct SanteiCell {
    QString caption;
    QStringList names;
    QString column;
    SanteiValue value;
    QString pattern;
};
const QList<SanteiCell>& zanchiSanteiCells();

}  // namespace uchiwake

// Adds the templates of form 9-1, the landlocked-land sheet and forms 10-1, 10-2-1 and 10-3.
void addUchiwakeTemplates(TemplateSet& set);

}  // namespace pel
