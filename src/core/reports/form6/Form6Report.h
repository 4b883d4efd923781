#pragma once

#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/form6/Form6Model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace pel {

class ClsTKijunNintei_Chiiki;
class TableRecord;
namespace form6 {
struct ChiikiSheet;
struct ChiikiRow;
}  // namespace form6

// The four forms of 様式第６号, by the number the batch print gives them.
namespace form6 {
constexpr qint32 kKobetsu = 1;       // 6-1 個別的要因調査票及び算定表
constexpr qint32 kKijunKobetsu = 2;  // 6-2 個別格差認定基準表
constexpr qint32 kChiiki = 3;        // 6-3 地域要因調査票及び算定表
constexpr qint32 kKijunChiiki = 4;   // 6-4 地域格差認定基準表

// The use whose commercial areas print 6-1, 6-3 and 6-4 on templates of their own.
inline QString suburbanYouto() {
    return QStringLiteral("郊外路線商業地域");
}

// A form-6 template: the file's stem in "Xls" (the report extension follows) and its sheet.
struct Sheet {
    QString stem;
    QString sheet;
};
// The template of the form for the region kind (1 to 8); the suburban commercial one when
// bSuburban and the form has one. Nothing for a region kind outside 1 to 8.
std::optional<Sheet> templateOf(qint32 eForm, qint32 eChiikiKbn, bool bSuburban);

// ---- Form 6-4 as data ----------------------------------------------------------------------------

// When a criteria item is printed, by the area's use.
enum class UseRule { Always, NotYuryo, NotSuburban, OnlySuburban };
// One item of a 6-4 sheet: its base name, condition, item, layout kind and use rule. Layout kinds
// 1, 2, 7, 8, 12, 13, 14 go through SetKijunChiikiCells; kVillaWidth and kVillaStructure are the
// villa's two street rows, which write their own cells and are never cleared.
struct ChiikiItem {
    QString base;
    QString jyoken;
    QString komoku;
    qint32 kind = 1;
    UseRule use = UseRule::Always;
};
constexpr qint32 kVillaWidth = -1;
constexpr qint32 kVillaStructure = -2;
// The 6-4 items of the region kind, in the order they are written.
const QList<ChiikiItem>& chiikiItems(qint32 eChiikiKbn);
// Whether the item is printed for the area's use.
bool usePrints(UseRule rule, const QString& szYoutoName);

// A cell of a criteria layout: its name, the rank (1 to 5), the part (0 a single value, 1 the
// start and 2 the end of a range) and which bound of the rank it shows.
enum class Bound { Start, End, EndOrStart, StartOrEnd };
struct CriteriaCell {
    QString name;
    qint32 rank = 0;
    qint32 part = 0;
    Bound bound = Bound::Start;
};
// The cells the layout kind writes for the base name, in writing order.
QList<CriteriaCell> criteriaCells(qint32 kind, const QString& base);
// Whether the kind empties its cells when none of its values is a non-zero number.
bool criteriaClears(qint32 kind);

// ---- Form 6-1 as data ----------------------------------------------------------------------------

// A value a 6-1 row writes into one of its content cells: the content of the row's item or of
// another item of its condition, as text or through a number pattern (the number at the start of
// the content), between a prefix and a suffix.
struct SurveyPart {
    QString cell = {};      // "" the row's F_DATAn_c; "k" its part F_DATAn_k_c
    QString item = {};      // "" the row's item
    QString pattern = {};   // "" the text as it is
    bool skipZero = false;  // a number 0 leaves the cell as the template has it
    // A text that reads as the number 0 is written blank, any other as it is.
    QString prefix = {};
    QString suffix = {};
    bool blankZero = false;
    bool positiveOnly = false;  // a number not above 0 leaves the cell as the template has it
    QString ensure = {};        // appended to a text that is not blank and does not hold it
    qint32 divide = 1;          // the number divided by this before its pattern
    // The area rule: two decimals ("#,##0.00") when the column record's F_CHISEKI_CHECK is 1,
    // otherwise the pattern; a record without the flag counts as 0.
    bool area = false;
    // The slope rule: the text; a blank one is written "0" when the item has a rank.
    bool slope = false;
};
// A word of a division (区分) and what it prints: the choice circle F_DATAn_k_c (0 none) and the
// parts. anyText matches every content that is not blank; a blank word matches a blank content.
struct SurveyMark {
    QString word = {};
    qint32 circle = 0;
    QList<SurveyPart> parts = {};
    bool anyText = false;
};
// The text a part writes for the content `value`; nothing when the cell is to keep the
// template's text.
std::optional<QString> partText(const SurveyPart& part, const QString& value);
// The grade (from 1) of the rank in a scale of words by grade: "" a grade no word takes, "a|b"
// two words of one grade; 0 for a blank rank and a word off the scale.
qint32 gradeOf(const QStringList& scale, const QString& rank);
// How a 6-1 row writes its content.
enum class SurveyContent {
    Parts,        // the parts, in order
    Choice,       // a circle F_DATAn_k_c on the k-th of the row's choice words
    Division,     // the parts, then the first mark whose word the content of the item + kubun
                  // matches ("" the item itself): its circle and its parts
    Corner,       // rows 23, 24: the direction or the frontage by the kind of corner
    HighVoltage,  // row 31: the area under the lines and its share, on two lines
    RoadCount,    // the rank's first character when the rank is on the scale, else the rank
    SharedRoads,  // one row for the items of `choices`: each with a rank writes its first
                  // character into the sheet's F_DATAn_0, its content, circle and differential
    StandardRanked,  // the parts, only when the standard row has a rank of the item; no dash
    PriceLevel,   // the first of the parts' items with a content: circle F_DATAn_k_c (k the
                  // part's cell; the first item's content may name another of `choices`) and
                  // the item's rank and differential
};
enum class SurveyDiff { OneDecimal, Factor };
struct SurveyRow {
    qint32 n = 0;
    QString jyoken = {};
    QString komoku = {};
    SurveyContent content = SurveyContent::Parts;
    QList<SurveyPart> parts = {};
    QStringList choices = {};
    // The grade circles' scale; empty: no circles, and the content stands in for the rank. A blank
    // word leaves its circle out.
    QStringList scale = {};
    SurveyDiff diff = SurveyDiff::OneDecimal;
    // Under these uses neither content nor circle, and the differential without a rank.
    QStringList diffOnlyUses = {};
    // The condition total written after the row (F_TOTALKAKUSAm_c); 0 none.
    qint32 total = 0;
    // Printed only under these uses (or, with exceptUses, under any other); empty: every use.
    QStringList uses = {};
    bool exceptUses = false;
    // The grade circles are shown only under these uses; empty: every use.
    QStringList circleUses = {};
    // A second word per circle that shows it too ("相当に優る" beside "相当に劣る").
    QStringList altScale = {};
    // The division's key: the item followed by this ("-区分"); "" the item itself.
    QString kubun = {};
    QList<SurveyMark> marks = {};
    // The differential cell gets "－  " before the differential.
    bool dashFirst = false;
    // The road of prospective residential land: the rank and differential are those of the road
    // row or of its fronting row, whichever is rated (RatedRoadItem).
    bool ratedRoad = false;
};
// The rows of 6-1 of the region kind (with bSuburban, of the suburban commercial sheet), and the
// row from which the second filler writes (0: one filler); whether that filler begins with the
// second column header. Rows of one number are alternatives by use, on one line of the sheet; the
// condition's total follows the last of them.
const QList<SurveyRow>& surveyRows(qint32 eChiikiKbn, bool bSuburban = false);
qint32 surveySecondFrom(qint32 eChiikiKbn);
bool surveySecondHeader(qint32 eChiikiKbn);
QString noukaShuraku();

// ---- Form 6-2 as data ----------------------------------------------------------------------------

// What a 6-2 row prints of the item's criteria.
enum class KobetsuContent {
    Value1,      // F_DATA1 into the row's cell
    Value2,      // F_DATA2 into the row's cell
    Range,       // F_DATA1 and F_DATA2 into part 1 and part 2
    Circles,     // a circle on the word F_DATA1 equals
    Height,      // the height text of "高低 　等高～"
    Sidewalk,    // commercial 歩道: circle 2 at 0, else circle 1 and the width
    Hazard,      // upland 災害の危険性: shape 1 and the text for "有", else shape 3
    MikomPart1,  // prospective residential row 4, parts 1 to 3 from three items
    MikomPart2,
    MikomPart3,
};
struct KobetsuRow {
    qint32 n = 0;
    QString jyoken;
    QString komoku;
    KobetsuContent content = KobetsuContent::Value1;
    QStringList words = {};  // the circled words, g = position + 1
    UseRule use = UseRule::Always;
};
// The 6-2 rows of the region kind (none for the villa, whose blocks are free lists).
const QList<KobetsuRow>& kobetsuRows(qint32 eChiikiKbn);
// The villa's conditions and the first row number of their seven-row blocks.
struct VillaBlock {
    QString jyoken;
    qint32 first = 0;
};
const QList<VillaBlock>& villaBlocks();
constexpr qint32 kVillaBlockRows = 7;
// Where "F_YOUTO_NAME" of 6-2 comes from, per region kind.
enum class KobetsuYouto { Always, NotBlank, NotBlankPrintForm, Never };
KobetsuYouto kobetsuYouto(qint32 eChiikiKbn);
// The comparable kind of T_KIJUN_NINTEI for a row kind: 3 → 1, 4 → 2, 5 → 3, 7 → 4, else 0.
qint32 hikakuKbnOf(qint32 lnDataKbn);
// The height text of a "高低 　等高～" row.
QString heightText(const QString& szHeight, const QString& szDirection);
}  // namespace form6

// The form-6 pages of one report job (様式第６号): batches over the case's neighbourhood areas,
// dispatch by region kind to the form's template, and the pages. Pages go through the job:
// openTemplate, addPage and closeTemplate, the job's databases and case folder.
//
// Two styles of errors meet here, as the forms need them. Forms 6-1 and 6-2 run each step under
// its own catch and go on (a missing name or item leaves its cell as the template has it), except
// the industrial 6-2 pager, which lets its errors through, and the forest 6-2 filler, whose failure
// ends its column. Forms 6-3 and 6-4, the batches, dispatchers and entries let errors through to the
// caller of the entry. A missing template gives no page and one box per file and job (the job's
// openTemplate) in either style; the job goes on.
class Form6Report : public Form6Pages {
public:
    explicit Form6Report(ClsRpt_CoRpt& job) : m_job(job) {}

    void PrintKobetsuAll(qint32 ePrintMode) override;
    void PrintKobetsu(ClsYouinAll& obYouin, qint32 eKinrinRuiji, qint32 ePrintMode) override;
    void PrintKijunKobetsuAll(qint32 ePrintMode) override;
    void PrintKijunKobetsu(ClsYouinAll& obYouin, qint32 eChiikiKbn, const QString& szHijunName,
                           const QString& szYoutoName, qint32 eKinrinRuiji, qint32 ePrintMode) override;
    void PrintChiikiAll(qint32 ePrintMode) override;
    void PrintChiiki(ClsYouinAll& obYouin, qint32 ePrintMode) override;
    void PrintKijunChiikiAll(qint32 ePrintMode) override;
    void PrintKijunChiiki(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) override;

    // The dispatchers over any model.
    void printKobetsu(Form6Model& obYouin, qint32 eKinrinRuiji, qint32 ePrintMode);
    void printKijunKobetsu(Form6Model& obYouin, qint32 eChiikiKbn, const QString& szHijunName,
                           const QString& szYoutoName, qint32 eKinrinRuiji, qint32 ePrintMode);
    void printChiiki(Form6Model& obYouin, qint32 ePrintMode);

    // The record of a compared land (tree row kinds 3 to 7) as a fresh copy of the model's;
    // nullptr for the other kinds and when the model has no record.
    static std::unique_ptr<TableRecord> ColumnRecord(Form6Model& obYouin, qint32 lnTreeIndex);
    // The user's print title of the kind ("地域名", "用途", "最寄り駅名タイトル１") when its switch
    // is on; empty otherwise, for another kind and without a title row.
    QString GetPrintTitle(const QString& szKind) const;

    // The 6-2 criterion of an item: value 1 or 2 of the first T_KIJUN_NINTEI row of the compared
    // land's kind and record, the model's region kind and the item; trimmed; empty when there is
    // none or on any error.
    QString GetKijunNinteiData(Form6Model& obYouin, const TableRecord* obColumn, qint32 lnTreeIndex,
                               const QString& szKomokuName, qint32 lnData) const;
    // Writes the 6-4 cells of one item by its layout kind from the row obRec names; nothing when
    // there is none (obRec then keeps its key).
    void SetKijunChiikiCells(qint32 kind, const QString& base, ClsTKijunNintei_Chiiki& obRec);

    // Every name the pages write or show from now on is added to `names` (nullptr: none kept).
    void recordNames(QStringList* names) { m_written = names; }

private:
    // One page of the open template: copy, make it the current page, hide every shape. False
    // when no page could be made.
    bool newPage();
    void put(const QString& name, const QVariant& value);
    void show(const QString& name, bool visible);
    // A page of forms 6-1 and 6-3 whose sheet prints on two papers and whose second stays empty
    // prints its first paper only.
    void firstPaperOnly();
    // Pages of three compared lands each (forms 6-1 and 6-3): page(b) fills a page whose column c
    // takes tree row b + c (eachColumn); b starts at 1 and grows by 3 until it reaches lnTreeCnt.
    void pagesOfThree(qint32 lnTreeCnt, const std::function<void(qint32 b)>& page);
    // Columns 1 to 3 of the page of b, each while its tree row b + c is at most lnTreeCnt.
    static void eachColumn(qint32 b, qint32 lnTreeCnt, const std::function<void(qint32 lnTree, qint32 lnCol)>& column);
    // The 6-1 column header: the use name in both titles, the symbol and the location.
    void setKobetsuHeader(Form6Model& obYouin, qint32 lnTreeIndex, qint32 lnCol);
    // The second header (symbol, location with its line breaks) of the regions with two fillers.
    void setKobetsuHeader2(Form6Model& obYouin, qint32 lnTreeIndex, qint32 lnCol);
    // The 6-1 rows of the table from `first` to before `last` (row numbers) for one column.
    void setSurveyRows(Form6Model& obYouin, const QList<form6::SurveyRow>& rows, qint32 first, qint32 last,
                       qint32 lnTreeIndex, qint32 lnCol);
    // The content cells of a part of the row; answers the text written (empty when none).
    QString setSurveyPart(Form6Model& obYouin, const form6::SurveyRow& row, const form6::SurveyPart& part,
                          const TableRecord* obColumn, qint32 lnTreeIndex, qint32 lnCol);
    void setSurveyRow(Form6Model& obYouin, const form6::SurveyRow& row, const TableRecord* obColumn,
                      const QString& youto, bool youtoKnown, qint32 lnTreeIndex, qint32 lnCol);

    void printKijunKobetsuPage(Form6Model& obYouin, qint32 eChiikiKbn, const QString& szYoutoName);
    void setKijunKobetsuColumn(Form6Model& obYouin, qint32 eChiikiKbn, qint32 lnTreeIndex, qint32 lnCol,
                               bool bSkipping);
    void setKijunKobetsuBessou(Form6Model& obYouin, const TableRecord* obColumn, qint32 lnTreeIndex, qint32 lnCol);
    void printKijunChiikiPage(ClsTOMJyokyo& obTFmt, qint32 eChiikiKbn);
    // The 6-3 column label of the tree row into F_DATA0_<part>_<column>.
    void setChiikiHeader(Form6Model& obYouin, qint32 lnTreeIndex, qint32 lnCol, qint32 part);
    // The first or second 6-3 filler of the sheet for a tree row and column.
    void setChiikiFiller(Form6Model& obYouin, const form6::ChiikiSheet& sheet, qint32 filler, qint32 lnTreeIndex,
                         qint32 lnCol);
    void setChiikiRow(Form6Model& obYouin, const form6::ChiikiRow& row, const QString& youto, qint32 lnTreeIndex,
                      qint32 lnCol);

    ClsRpt_CoRpt& m_job;
    QStringList* m_written = nullptr;
};

// The factory the program hands its report jobs.
Form6PagesFactory form6PagesFactory();

}  // namespace pel
