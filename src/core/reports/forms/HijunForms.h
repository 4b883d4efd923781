#pragma once

#include "core/reports/TemplateBuilder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace pel {

class CaseFolderCases;
class ClsTOMJyokyo;
class ClsTOMRuiji;
class ComparableRecord;
class TableRecord;
struct CaseSlot;

// The comparison forms of a standard land: form 3 (取引事例からの比準表), form 4-1 (時点修正率算定表)
// and form 4-2 (変動率の認定及び諸変動率の比較表). Their names are kept here as tables, so that the
// fillers (ClsRpt_CoRpt_Hijun.cpp) and the templates (HijunTemplates.cpp) cannot drift apart.

// ---- The comparables of a standard land, as forms 3 and 4-1 list them -------------------------------

// One comparable of an area. kind: 1 published point, 2 benchmark point, 3 transaction case,
// 4 income case. source: 1 the neighbourhood area, 2 one of its similar areas (ruiji set). slot:
// the case slot 1 to 5 of the holding record that adopts a transaction or income case, 0 when none
// does; 0 for points (each area record has one slot of each).
struct HikakuItem {
    std::shared_ptr<ComparableRecord> record;
    std::shared_ptr<ClsTOMRuiji> ruiji;
    qint32 kind = 0;
    qint32 source = 0;
    qint32 slot = 0;

    bool isPoint() const { return kind == 1 || kind == 2; }
    bool isCase() const { return kind == 3 || kind == 4; }
    // The record whose slot names the comparable: the similar area's, or the area's own.
    const TableRecord& holder(const ClsTOMJyokyo& obArea) const;
    // The slot's columns; nullptr for a case that no slot adopts.
    const CaseSlot* caseSlot() const;
};

// Pass 1 takes transaction cases (DataKbn 5), pass 2 published and benchmark points (3, 4), pass 3
// income cases (7).
bool CheckHikakuOrder(qint32 lnPass, qint32 lnDataKbn);

// The area's comparables in the forms' order: per pass, those of the similar areas in the
// calculator's order, then the area's own. With bCalcKingaku each similar-area record reprices its
// slots first (a failure leaves its prices as they were).
QList<HikakuItem> GatherHikakuItems(const CaseFolderCases& obJiten, const ClsTOMJyokyo& obArea, bool bCalcKingaku);

// The number a comparable is shown by: a transaction case by its slot's two numbers ("12-3", or
// "12" when the second is 0), an income case "収-" and its slot's symbol, a published point of the
// area "公-" and the area's symbol of it, a benchmark point "基-" likewise; points of a similar
// area by the similar area's symbol alone. "" for a case no slot adopts.
QString HikakuNumberText(const HikakuItem& item, const ClsTOMJyokyo& obArea);

// The date the time adjustment reads for the comparable: a point's F_JITEN as stored, a case's era
// date as "YYYYMMDD" ("" when it has none).
QString HikakuPriceDate(const HikakuItem& item);

// The price of a comparable: F_KOUKI_KAKAKU of a point, F_JIREI_KAKAKU of a case.
double HikakuPrice(const HikakuItem& item);

// A "YYYYMMDD" text as the forms write a period's day ("R5.7.1"); any other length gives "".
QString HijunPeriodDate(const QString& szDate);

// ---- Form 3 --------------------------------------------------------------------------------------

namespace form3 {
inline const QString kFile = QStringLiteral("Rpt_03-00_HijunKakaku_09");
inline const QString kSheet = QStringLiteral("3");
constexpr int kPanels = 2;
constexpr int kColumns = 4;
// The rows of a panel, top to bottom: the caption, the per-column name stem_p_c of the cell and,
// for a fraction, the stem of its denominator (the first stem its numerator). The fractions stand
// in the order the price of a column is worked out, so that the price times each printed fraction
// gives the column's trial price.
struct Line {
    QString caption;
    QString stem;
    QString denominator;
};
inline const QList<Line> kLines{
    {QStringLiteral("事例番号"), QStringLiteral("F_NUMBER"), QString()},
    {QStringLiteral("取引価格等(円／㎡)"), QStringLiteral("F_KAKAKU"), QString()},
    {QStringLiteral("事情補正"), QStringLiteral("F_JIJYO_BUNSHI"), QStringLiteral("F_JIJYO_BUNBO")},
    {QStringLiteral("事情の内容"), QStringLiteral("F_JIJYO_NAIYO"), QString()},
    {QStringLiteral("時点修正"), QStringLiteral("F_JITEN_BUNSHI"), QStringLiteral("F_JITEN_BUNBO")},
    {QStringLiteral("修正月数"), QStringLiteral("F_JITEN_MONTH"), QString()},
    {QStringLiteral("建付減価"), QStringLiteral("F_TATE_BUNSHI"), QStringLiteral("F_TATE_BUNBO")},
    {QStringLiteral("標準化補正"), QStringLiteral("F_HYOJUN_BUNSHI"), QStringLiteral("F_HYOJUN_BUNBO")},
    {QStringLiteral("地域格差"), QStringLiteral("F_CHIIKI_BUNSHI"), QStringLiteral("F_CHIIKI_BUNBO")},
    {QStringLiteral("試算価格(円／㎡)"), QStringLiteral("F_SHISAN_KAKAKU"), QString()},
    {QStringLiteral("比準価格・規準価格(円／㎡)"), QStringLiteral("F_HIJUN_KAKAKU"), QString()},
};
// The per-panel names stem_p: the standard land above the rows, the reason below them.
inline const QString kHyojunFugou = QStringLiteral("F_HYOJUN_FUGOU");
inline const QString kHijunRiyu = QStringLiteral("F_HIJUN_RIYU");
inline QString columnName(const QString& stem, int panel, int column) {
    return QStringLiteral("%1_%2_%3").arg(stem).arg(panel).arg(column);
}
inline QString panelName(const QString& stem, int panel) {
    return QStringLiteral("%1_%2").arg(stem).arg(panel);
}
}  // namespace form3

// ---- Form 4-1 ------------------------------------------------------------------------------------

namespace form41 {
inline const QString kFile = QStringLiteral("Rpt_04-01_JitenShusei_09");
inline const QString kSheet = QStringLiteral("4-1");
constexpr int kRows = 14;
constexpr int kPeriods = 4;
// The per-row names stem_r left of the periods, and right of them.
inline const QStringList kRowStemsBefore{QStringLiteral("F_NUMBER"), QStringLiteral("F_MONTH")};
inline const QStringList kRowStemsAfter{QStringLiteral("F_GOUKEI"), QStringLiteral("F_SHUSEIRITU")};
// The cells of a period in a row, left to right: the bracket lbl_c_r_1, F_YEARRITU_c_r, the bracket
// lbl_c_r_2, F_BUNSHI_c_r, F_JITEN_c_r.
inline const QString kBracket = QStringLiteral("lbl");
inline const QStringList kPeriodCells{QStringLiteral("lbl_1"), QStringLiteral("F_YEARRITU"), QStringLiteral("lbl_2"),
                                      QStringLiteral("F_BUNSHI"), QStringLiteral("F_JITEN")};
// The column heads: F_DATE_c.
inline const QString kHeadStem = QStringLiteral("F_DATE");
inline QString rowName(const QString& stem, int row) {
    return QStringLiteral("%1_%2").arg(stem).arg(row);
}
inline QString periodName(const QString& stem, int column, int row) {
    return QStringLiteral("%1_%2_%3").arg(stem).arg(column).arg(row);
}
inline QString bracketName(int column, int row, int side) {
    return QStringLiteral("%1_%2_%3_%4").arg(kBracket).arg(column).arg(row).arg(side);
}
}  // namespace form41

// ---- Form 4-2 ------------------------------------------------------------------------------------

namespace form42 {
inline const QString kFile = QStringLiteral("Rpt_04-02_JitenShusei_09");
inline const QString kSheet = QStringLiteral("4-2");
// The sources of a fluctuation-rate row in the order of the form, with their captions:
// F_HENDO_<source> and F_MEMO_<source>.
struct Source {
    QString key;
    QString caption;
};
inline const std::array<Source, 7> kSources{{{QStringLiteral("RUIJI"), QStringLiteral("取引事例")},
                                             {QStringLiteral("KOUJI"), QStringLiteral("公示地")},
                                             {QStringLiteral("KIJUN"), QStringLiteral("基準地")},
                                             {QStringLiteral("KANTEISHI"), QStringLiteral("不動産鑑定業者")},
                                             {QStringLiteral("KENKYU"), QStringLiteral("研究所")},
                                             {QStringLiteral("SHI"), QStringLiteral("その他")},
                                             {QStringLiteral("NINTEI"), QStringLiteral("認定変動率")}}};
inline const QString kJiten = QStringLiteral("F_JITEN");
inline const QString kChiiki = QStringLiteral("F_CHIIKI");
}  // namespace form42

// Adds the templates of forms 3, 4-1 and 4-2 to the program's templates.
void addHijunTemplates(TemplateSet& set);

}  // namespace pel
