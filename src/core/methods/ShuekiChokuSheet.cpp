/*
 * Lays out a worksheet that derives a land price from rental income and moves its grid cells to
 * and from one ClsTOMShuekiChoku record. The sheet has numbered boxes on cards, a grid of floors
 * and a grid of rental cases. CellToRecord writes an edited cell and has the record total the
 * floors again after a floor edit; RecordToCell shows a record column in its cells. The boxes find
 * their columns through the field table. columnOf and kindOf decide what a grid cell stands for,
 * and set-up and writing both depend on them, so they must agree with the layout.
 */
#include "core/methods/ShuekiChokuSheet.h"

#include "core/common/ClaSpread.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"

#include <QHash>
#include <QScopeGuard>
#include <tuple>

namespace pel {

namespace {

using Kind = WorksheetColumn::Kind;
using CK = ChokuControl::Kind;

// One record column serves the whole floors grid: it holds the row number of the standard floor, 1
// to 7, or 0 when there is none.
const QString kKijunKai = QStringLiteral("F_KIJUN_KAI");
constexpr qint32 kKijunCol = 2;
constexpr qint32 kFloorRows = 7;
constexpr qint32 kTotalsRow = 8;
constexpr qint32 kFirstCaseRow = 3;
constexpr qint32 kSlashCol = 9;
// The upper row of a case has the trial effective rent in this column, the lower row the trial
// rent paid; CalcAverageRent reads both.
constexpr qint32 kTrialRentCol = 11;
constexpr quint32 kBlue = RGB(0, 0, 255);
constexpr quint32 kLightYellow = RGB(255, 255, 192);
constexpr quint32 kGreyText = RGB(128, 128, 128);
constexpr int kSolid = 1;

// A box that writes the column it shows, one that only shows, a text and a combo box.
ChokuField num(int i, int card, int line, const char* caption, const char* unit, const char* column,
               const char* format) {
    return {{CK::Number, i}, card, line, QString::fromUtf8(caption), QString::fromUtf8(unit),
            QString::fromLatin1(column), QString::fromLatin1(column), QString::fromLatin1(format)};
}
ChokuField shows(int i, int card, int line, const char* caption, const char* unit, const char* column,
                 const char* format) {
    // The empty first name makes the box display only: boxColumn returns it, so there is no column
    // to write, while boxesShowing still finds the box by the second name.
    return {{CK::Number, i}, card, line, QString::fromUtf8(caption), QString::fromUtf8(unit), QString(),
            QString::fromLatin1(column), QString::fromLatin1(format)};
}
ChokuField txt(int i, int card, int line, const char* caption, const char* column) {
    return {{CK::Text, i}, card, line, QString::fromUtf8(caption), QString(), QString::fromLatin1(column),
            QString::fromLatin1(column), QString()};
}
ChokuField cbo(int i, int card, int line, const char* caption, const char* column) {
    return {{CK::Combo, i}, card, line, QString::fromUtf8(caption), QString(), QString::fromLatin1(column),
            QString::fromLatin1(column), QString()};
}

const char* const kYen = "##,###,###,##0";
const char* const kArea = "###,###,##0.00";

// A box is known by its kind and number, not by its place: box 19 stands after 28, and 31 after
// 34. The pair must stay unique because field() returns the first match. F_SHIHARAI_8, F_HOSHO8,
// F_KENRI8 and F_YUKAM2_8 are columns of the floors grid's totals row, so boxes 18, 21, 26 and 45
// repeat those totals. Boxes 49, 92 and 93 name no column, so a lookup by column does not reach
// them.
std::vector<ChokuField> buildFields() {
    const int P = ShuekiChokuSheet::kPriceCard;
    return {
        // Card 0: ①建物の利用状況 (upper line the current use, lower the best use), ②公法上の規制等.
        txt(0, 0, 1, "用途", "F_YOUTO_NAME_GEN"),
        num(1, 0, 1, "建築面積", "㎡", "F_CHIKUM2_GEN", kArea),
        cbo(0, 0, 1, "構造・階層", "F_KOZO_GEN"),
        num(2, 0, 1, "(", "F", "F_KAISO_UE_GEN", "##0"),
        num(3, 0, 1, "", "B)", "F_KAISO_SHITA_GEN", "##0"),
        num(4, 0, 1, "延床面積", "㎡", "F_NOBEM2_GEN", kArea),
        txt(3, 0, 2, "用途", "F_YOUTO_NAME_YUKO"),
        num(5, 0, 2, "建築面積", "㎡", "F_CHIKUM2_YUKO", kArea),
        cbo(1, 0, 2, "構造・階層", "F_KOZO_YUKO"),
        num(6, 0, 2, "(", "F", "F_KAISO_UE_YUKO", "##0"),
        num(7, 0, 2, "", "B)", "F_KAISO_SHITA_YUKO", "##0"),
        num(8, 0, 2, "延床面積", "㎡", "F_NOBEM2_YUKO", kArea),
        cbo(2, 0, 4, "区域区分", "F_KUIKI"),
        cbo(3, 0, 4, "用途地域", "F_YOUTOCHIIKI"),
        cbo(4, 0, 5, "地域地区", "F_CHIIKICHIKU"),
        txt(2, 0, 5, "その他の時", "F_CHIIKICHIKU_ETC"),
        cbo(5, 0, 5, "防火区分", "F_BOUKA"),
        num(9, 0, 3, "基準建ぺい率", "％", "F_KIJUNKENPEI", "###0"),
        num(10, 0, 3, "指定容積率", "％", "F_SHITEIYOSEKI", "###0"),
        num(11, 0, 3, "基準容積率", "％", "F_KIJUNYOSEKI", "###0"),
        num(12, 0, 3, "地積", "㎡", "F_CHISEKI", kArea),
        num(13, 0, 3, "間口×奥行", "ｍ ×", "F_MAGUCHI", "###0.0"),
        num(14, 0, 3, "", "ｍ", "F_OKUYUKI", "###0.0"),
        cbo(6, 0, 6, "道路種類", "F_DOURO_SHURUI"),
        num(15, 0, 6, "道路幅員", "ｍ", "F_FUKUIN", "###0.0"),
        num(16, 0, 6, "特定道路まで距離", "ｍ", "F_TOKUTEI", "###0.0"),
        // Card 1: ③最有効使用の判定理由, ④有効率の理由.
        txt(4, 1, 1, "", "F_SHIYO_RIYU"),
        num(17, 1, 3, "有効面積÷床面積", "", "F_YUKOU", kArea),
        txt(5, 1, 4, "", "F_YUKOU_RIYU"),
        // Card 3: ⑨ to ⑬ of the gross income.
        shows(18, 3, 0, "⑨年額支払賃料", "円", "F_SHIHARAI_8", kYen),
        num(20, 3, 0, "×12ヶ月　＝", "円", "F_NEN_SHIHARAI", kYen),
        shows(21, 3, 1, "⑩保証金等の運用益", "円", "F_HOSHO8", kYen),
        num(22, 3, 1, "×", "％", "F_HOSHO_UNYO_RITSU", "##0.00"),
        num(23, 3, 1, "＝", "円", "F_HOSHO_UNYOEKI", kYen),
        num(24, 3, 2, "⑪権利金等の運用益及び償却額　　償却年数(", "年)", "F_SHOKYAKUNEN", "#0"),
        num(25, 3, 2, "運用利回り(", "％)", "F_UNYO_RIMAWARI", "##0.00"),
        shows(26, 3, 3, "", "円", "F_KENRI8", kYen),
        num(27, 3, 3, "×", "", "F_KENRI_RITSU", "##0.0000"),
        num(28, 3, 3, "＝", "円", "F_UNYOEKI", kYen),
        txt(6, 3, 4, "⑫その他の収入(屋外駐車場使用料等)", "F_ETC_TEKIYO"),
        num(19, 3, 4, "", "円", "F_ETC_SHUNYU", "##,###,##0"),
        num(29, 3, 5, "⑬総収益", "円", "F_SOU_SHUEKI", kYen),
        num(30, 3, 5, "(", "円/㎡)", "F_SOU_SHUEKI_M2", kYen),
        // Card 4, beside the rental cases: the averages and ⑩基準階の賃料.
        shows(92, 4, 0, "月額実質賃料平均", "円/㎡", "", kYen),
        shows(93, 4, 0, "月額支払賃料平均", "円/㎡", "", kYen),
        num(33, 4, 1, "基準階", "F", "F_KIJUN_UE", "##0"),
        num(34, 4, 1, "", "B", "F_KIJUN_SHITA", "##0"),
        num(31, 4, 2, "対象基準階の月額実質賃料", "円/㎡", "F_KIJUN_JISSHITSU", "##,###,##0"),
        num(32, 4, 2, "対象基準階の月額支払賃料", "円/㎡", "F_KIJUN_SHIHARAI", "##,###,##0"),
        // Card 5: the basic rates.
        num(35, 5, 0, "①ｒ:基本利率", "％", "F_R", "###0.0"),
        num(36, 5, 1, "②ａ:躯体割合", "％", "F_A", "###0"),
        num(37, 5, 2, "③ｂ:設備割合", "％", "F_B", "###0"),
        num(38, 5, 3, "④ｍ:未収入期間", "年", "F_M", "###0.0"),
        num(39, 5, 4, "⑤ｇ:賃料の変動率", "％", "F_G", "###0.0"),
        num(40, 5, 5, "⑥na:躯体の経済的耐用年数", "年", "F_NA", "###0"),
        num(41, 5, 6, "⑦nb:設備の経済的耐用年数", "年", "F_NB", "###0"),
        num(42, 5, 7, "⑧α:未収入期間を考慮した修正率", "", "F_ALPHA", "###0.0000"),
        // Card 6: the building's net income.
        num(43, 6, 1, "建物等の初期投資額", "円 ←", "F_TOUSHI", kYen),
        num(44, 6, 1, "", "円/㎡ ×", "F_TOUSHI_M2", "##,###,##0"),
        shows(45, 6, 1, "延床面積", "㎡ ×", "F_YUKAM2_8", kArea),
        num(46, 6, 1, "(100％＋設備監理料率", "％)", "F_KANRI", "###0.0"),
        num(47, 6, 3, "元利逓増償還率", "←", "F_SHOKAN", "###0.0000"),
        num(48, 6, 3, "躯体部分", "", "F_KUTAI", "###0.0000"),
        shows(49, 6, 3, "×", "％", "", "##,###,##0"),
        num(50, 6, 3, "＋ 設備部分", "", "F_SETSUBI", "###0.0000"),
        shows(51, 6, 3, "×", "％", "F_B", "##,###,##0"),
        num(52, 6, 5, "①×②", "円", "F_TATE_JUN_SHUEKI", kYen),
        num(53, 6, 5, "(", "円/㎡)", "F_TATE_M2JUN_SHUEKI", kYen),
        // Card 7: the expenses, 項目 / 実額相当額 / 算出根拠.
        num(54, 7, 1, "①修繕費", "円", "F_SHUZEN", kYen),
        shows(55, 7, 1, "総収益 ×", "", "F_SOU_SHUEKI", kYen),
        num(56, 7, 1, "", "％", "F_SHUZEN_RITSU", "###0.0"),
        num(57, 7, 2, "②維持管理費", "円", "F_IJIKANRI", kYen),
        shows(58, 7, 2, "年額支払賃料 ×", "", "F_NEN_SHIHARAI", kYen),
        num(59, 7, 2, "", "％", "F_IJIKANRI_RITSU", "###0.0"),
        num(60, 7, 3, "③公租公課　土地", "円", "F_KOUSO_TOCHI", "##,###,##0"),
        txt(7, 7, 3, "税種別", "F_KOUSO_TOCHI_ZEISHU"),
        num(61, 7, 4, "　　　　　　建物", "円", "F_KOUSO_TATE", kYen),
        shows(62, 7, 4, "建物等初期投資額 ×", "", "F_TOUSHI", kYen),
        num(63, 7, 4, "", "％ ×", "F_KOUSO_TATE_RITSU1", "###0.0"),
        num(64, 7, 4, "", "÷1000", "F_KOUSO_TATE_RITSU2", "###0.00"),
        num(65, 7, 5, "④損害保険料", "円", "F_SONGAI", kYen),
        shows(66, 7, 5, "建物等初期投資額 ×", "", "F_TOUSHI", kYen),
        num(67, 7, 5, "", "％", "F_SONGAI_RITSU", "###0.00"),
        num(68, 7, 6, "⑤貸倒れ準備金", "円", "F_JUNBI", "##,###,##0"),
        txt(8, 7, 6, "算出根拠", "F_JUNBI_KONKYO"),
        num(69, 7, 7, "⑥空室等による損失相当金", "円", "F_KUSHITSU", kYen),
        shows(70, 7, 7, "総収益 ×", "", "F_SOU_SHUEKI", kYen),
        num(71, 7, 7, "１÷", "", "F_KUSHITSU_RITSU", "##0"),
        num(72, 7, 8, "⑦建物等の取壊費用の積立金", "円", "F_TORIKOWASHI", kYen),
        shows(73, 7, 8, "建物等初期投資額 ×", "", "F_TOUSHI", kYen),
        num(74, 7, 8, "", "％", "F_TORIKOWASHI_RITSU", "###0.00"),
        num(75, 7, 9, "⑧その他費用", "円", "F_ETC_HIYOU", "##,###,##0"),
        txt(9, 7, 9, "算出根拠", "F_ETC_HIYOU_KONKYO"),
        num(76, 7, 10, "⑨総費用", "円", "F_SOU_HIYOU", kYen),
        num(77, 7, 10, "(", "円/㎡)", "F_SOU_HIYOUM2", kYen),
        num(78, 7, 10, "(経費率", "％)　総費用÷総収益", "F_KEIHI_RITSU", "##,###,##0.0"),
        // Card 8: the land's net income.
        shows(79, 8, 0, "①総収益", "円", "F_SOU_SHUEKI", kYen),
        shows(80, 8, 1, "②総費用", "円", "F_SOU_HIYOU", kYen),
        num(81, 8, 2, "③純収益　①－②", "円", "F_JUN_SHUEKI", kYen),
        shows(82, 8, 3, "④建物等に帰属する純収益", "円", "F_TATE_JUN_SHUEKI", kYen),
        num(83, 8, 4, "⑤土地に帰属する純収益　③－④", "円", "F_TOCHI_JUN_SHUEKI", kYen),
        num(84, 8, 5, "⑥未収入期間を考慮した土地に帰属する純収益　⑤×α", "円", "F_MISHUTOCHI_JUNSHUEKI", kYen),
        num(85, 8, 5, "(", "円/㎡)", "F_MISHUTOCHI_JUNSHUEKI_M2", kYen),
        num(86, 8, 6, "α", "", "F_MISHUTOCHI_JUNSHUEKI_RITSU", "###0.0000"),
        // Card 9: the capitalisation and the land's income price.
        num(87, 9, 0, "還元利回り(ｒ－ｇ）", "％", "F_RIMAWARI", "##,###,##0.0"),
        num(88, 9, 1, "土地の収益価格", "円", "F_TOCHI_SHUEKI", kYen),
        num(89, 9, 1, "(", "円/㎡)", "F_TOCHI_SHUEKIM2", kYen),
        txt(10, 9, 3, "", "F_MEMO"),
        // The price frame "価格", always in view.
        shows(90, P, 0, "", "円", "F_TOCHI_SHUEKI", kYen),
        shows(91, P, 0, "(", "円/㎡)", "F_TOCHI_SHUEKIM2", kYen),
    };
}

// The sequence differs from the table in places: boxes 12 to 14 come before 9 to 11, and 30 before
// 29. The two grids take their turn between the boxes. Boxes 90 and 91, the price frame, are left
// out, but other display-only boxes such as 18 are in it.
QList<ChokuControl> buildEnterOrder() {
    QList<ChokuControl> order;
    // Both ends are included, so nums(1, 1) adds just box 1.
    const auto nums = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            order << ChokuControl{CK::Number, i};
    };
    const auto one = [&](CK kind, int i) { order << ChokuControl{kind, i}; };
    one(CK::Text, 0), nums(1, 1), one(CK::Combo, 0), nums(2, 4), one(CK::Text, 3), nums(5, 5), one(CK::Combo, 1);
    nums(6, 8);
    for (int c = 2; c <= 4; ++c)
        one(CK::Combo, c);
    one(CK::Text, 2), one(CK::Combo, 5), nums(12, 14), nums(9, 11), one(CK::Combo, 6), nums(15, 16);
    one(CK::Text, 4), nums(17, 17), one(CK::Text, 5), one(CK::Grid, ShuekiChokuSheet::kFloors);
    nums(18, 18), nums(20, 28), one(CK::Text, 6), nums(19, 19), nums(30, 30), nums(29, 29);
    one(CK::Grid, ShuekiChokuSheet::kCases), nums(92, 93), nums(31, 60), one(CK::Text, 7), nums(61, 68);
    one(CK::Text, 8), nums(69, 75), one(CK::Text, 9), nums(76, 89), one(CK::Text, 10);
    return order;
}

// The floors of the rent table: rows 1 to 7 the floors n, row 8 their totals.
WorksheetGridDef floorsGrid() {
    // Every name but the standard floor's carries %1 for the row, so row 3 has its floor area in
    // F_YUKAM2_3. The standard floor's name has none: all rows share that column, and CellToRecord
    // and RecordToCell treat it apart.
    return {kTotalsRow, 50, {clearButtonColumn(),
        {QStringLiteral("基準階"), Kind::Check, 0, {}, false, 3, kKijunKai},
        {QStringLiteral("区分"), Kind::Combo, 0, {}, false, 7, QStringLiteral("F_KUBUN%1")},
        numberColumn("下階", 0, "999", false, 4, "F_SHITA%1"),
        numberColumn("上階", 0, "999", false, 4, "F_UE%1"),
        numberColumn("床面積(㎡)", 2, "9999999.99", false, 9, "F_YUKAM2_%1"),
        numberColumn("有効率(％)", 1, "99999.9", false, 9, "F_YUKOU%1"),
        numberColumn("有効面積(％)", 2, "9999999.99", true, 9, "F_YUKOUM2_%1"),
        numberColumn("㎡当たり月額支払賃料(円)", 0, "", false, 11, "F_SHIHARAIM2_%1"),
        numberColumn("月額支払賃料(円)", 0, "", true, 11, "F_SHIHARAI_%1"),
        numberColumn("保証金等(月数)", 1, "999999.9", false, 6, "F_HOSHO_MONTH%1"),
        numberColumn("権利金等(月数)", 1, "999999.9", false, 6, "F_KENRI_MONTH%1"),
        numberColumn("保証金等(円)", 0, "", false, 11, "F_HOSHO%1"),
        numberColumn("権利金等(円)", 0, "", false, 11, "F_KENRI%1")}};
}

// The rental cases: two title rows, then each case on an upper and a lower row. The titles of row
// 1 stand in the definition; the cells of the case rows are set up row by row.
WorksheetGridDef casesGrid() {
    const auto title = [](const char* text, double width) {
        return WorksheetColumn{QString::fromUtf8(text), Kind::Static, 0, {}, false, width, {}};
    };
    // The columns are all Static and nameless here because a cell's kind and record column depend
    // on its row as well; kindOf and columnOf supply them. The header line can be low since
    // setupCases blanks it and puts these titles into row 1.
    return {8, 5, {title("", 5), title("事例番号", 9), title("実質賃料(円/㎡)", 11), title("事情補正(％)", 8),
                   title("時点修正(％)", 8), title("標準化補正(％)", 8), title("建物格差修正(％)", 8),
                   title("地域要因の比較(％)", 8), title("地域要因ｽﾗｯｼｭ", 8), title("基準階格差修正(％)", 8),
                   title("試算実質賃料", 12)}};
}

// Read by column number less 1, so the entries must keep step with the columns of casesGrid().
// Only columns 3 and 11 have a second title.
const QStringList kCaseRowTwo{QString(), QString(), QStringLiteral("支払賃料(円/㎡)"), QString(), QString(),
                              QString(), QString(), QString(), QString(), QString(), QStringLiteral("試算支払賃料")};

// The column of a rental-case cell (case k = (row - 1) / 2); "" for a fixed cell.
QString caseColumn(qint32 col, qint32 row) {
    // Integer division gives both rows of a case the same number: rows 3 and 4 give 1, rows 5 and
    // 6 give 2, rows 7 and 8 give 3. Column 4 in row 6 is therefore a lower cell of case 2,
    // F_JIJYO2, while column 4 in row 5 has no column.
    const int k = (row - 1) / 2;
    const bool upper = row % 2 == 1;
    static const QHash<qint32, const char*> upperCols{{2, "F_JIREI%1_NO1"}, {3, "F_JISSHITSU%1"}, {5, "F_JITEN%1"},
                                                      {9, "F_CHIIKISLASH%1"}, {11, "F_SHISANJISSHITSU%1"}};
    // The corrections are on the lower row except the time correction, column 5, which is on the
    // upper one. setupCases puts the fixed 100 in the other row, so moving an entry between the
    // two tables moves the 100 too.
    static const QHash<qint32, const char*> lowerCols{{3, "F_SHIHARAI%1"}, {4, "F_JIJYO%1"},   {6, "F_HYOJUN%1"},
                                                      {7, "F_TATE%1"},     {8, "F_CHIIKI%1"},  {10, "F_KIJUNKAI%1"},
                                                      {11, "F_SHISANSHIHARAI%1"}};
    const QHash<qint32, const char*>& cols = upper ? upperCols : lowerCols;
    const auto found = cols.constFind(col);
    return found == cols.constEnd() ? QString() : QString::fromLatin1(*found).arg(k);
}

// An Empty value counts as 0, so sums and comparisons need no test of their own for it.
double number(const QVariant& value) {
    return IsEmpty(value) ? 0.0 : CDbl(value);
}

}  // namespace

// The card-row list stays empty, unlike a sheet whose rows each stand alone. mapCells is called
// from this body because virtual calls reach this class's own columnOf and kindOf only once the
// base class has been constructed.
ShuekiChokuSheet::ShuekiChokuSheet()
    : WorksheetSheet(std::make_unique<ClsTOMShuekiChoku>(), {floorsGrid(), casesGrid()}, {},
                     QStringLiteral("F_SHUEKI_KAKAKU")) {
    // The rental cases' cells follow their rows, and the standard floor is shown by the sheet.
    mapCells({kKijunKai});
}

// Built on the first call and kept until the program ends. field() and boxesShowing() hand out
// pointers into this vector, so it must never be changed or rebuilt.
const std::vector<ChokuField>& ShuekiChokuSheet::fields() {
    static const std::vector<ChokuField> table = buildFields();
    return table;
}

// Null for a control that is not in the table, which includes the two grids that enterOrder()
// lists among the boxes. Callers have to test the result.
const ChokuField* ShuekiChokuSheet::field(const ChokuControl& control) {
    for (const ChokuField& f : fields()) {
        if (f.control == control)
            return &f;
    }
    return nullptr;
}

// An empty result means there is nothing to write: either the control is unknown or its box is
// display only.
QString ShuekiChokuSheet::boxColumn(const ChokuControl& control) {
    const ChokuField* f = field(control);
    return f ? f->written : QString();
}

// Gives the boxes to refresh when a column changes, which may be several: F_TOUSHI is shown by
// boxes 43, 62, 66 and 73. The index is built once from the field table, and an unknown column
// gives an empty list.
QList<const ChokuField*> ShuekiChokuSheet::boxesShowing(const QString& szColumn) {
    static const QHash<QString, QList<const ChokuField*>> byColumn = [] {
        QHash<QString, QList<const ChokuField*>> map;
        for (const ChokuField& f : fields()) {
            // Without this test boxes 49, 92 and 93 would be gathered under the empty name and
            // returned together.
            if (!f.shown.isEmpty())
                map[f.shown] << &f;
        }
        return map;
    }();
    return byColumn.value(szColumn);
}

const QList<ChokuControl>& ShuekiChokuSheet::enterOrder() {
    static const QList<ChokuControl> order = buildEnterOrder();
    return order;
}

// Averages the trial rents of the cases that have a case number, the effective rent first and the
// rent paid second. With trial effective rents of 3000 and 3200 in cases 1 and 3 and no number in
// case 2, the sum 6200 is divided by 2, giving 3100 before rounding.
std::pair<double, double> ShuekiChokuSheet::CalcAverageRent() const {
    double jisshitsu = 0, shiharai = 0;
    int count = 0;
    for (qint32 upper = kFirstCaseRow; upper < kFirstCaseRow + 6; upper += 2) {
        // The case number alone decides whether a case counts. A numbered case whose trial rent is
        // Empty adds 0 but still raises the count, which lowers the average.
        if (grid(kCases).cellText(2, upper).isEmpty())
            continue;
        jisshitsu += number(cellValue({kCases, kTrialRentCol, upper}));
        shiharai += number(cellValue({kCases, kTrialRentCol, upper + 1}));
        ++count;
    }
    // With no numbered case the division below would be by zero, so both averages are 0.
    if (count == 0)
        return {0.0, 0.0};
    const auto average = [count](double sum) {
        return RoundCurrency(Currency::fromDouble(sum / count), 1, 1).toDouble();
    };
    return {average(jisshitsu), average(shiharai)};
}

// The general set-up of the floors grid comes first, then the settings for whole columns, and the
// totals row last, because that row departs from what its columns have received. The case grid is
// prepared separately by setupCases.
void ShuekiChokuSheet::SetupGrids() {
    setupGrid(kFloors);
    GridModel& floors = grid(kFloors);
    ClaSpread sp;
    sp.StartObject(floors);
    // Row -1 addresses the whole column rather than one cell. The first entry is empty so that a
    // floor can be left without a kind.
    sp.setCellCboData(3, -1, QStringList{QString(), QStringLiteral("地下"), QStringLiteral("塔屋"), QStringLiteral("一括"),
                                         QStringLiteral("駐車")}.join(QLatin1Char('\t')));
    // Floor areas and ratios reach one digit further below zero than above.
    for (const auto& [col, places, max, min] : {std::tuple{6, 2, "9999999.99", "-99999999.99"},
                                                std::tuple{7, 1, "99999.9", "-999999.9"},
                                                std::tuple{8, 2, "9999999.99", "-99999999.99"}})
        sp.SetupCellTypeFloat(col, -1, 1, QString::fromLatin1(max), QString::fromLatin1(min), qint16(places), false,
                              true);
    // The totals row: locked whole, blue on light yellow; "計" under the standard-floor column.
    for (qint32 col = 1; col <= floors.MaxCols(); ++col) {
        // Cells without a total become plain text cells, so that the totals row shows no clear
        // button, tick box or combo box. Being plain text also lets the standard-floor column
        // carry the caption set below.
        if (columnOf({kFloors, col, kTotalsRow}).isEmpty() || col <= 3)
            sp.SetupCellTypeEdit(col, kTotalsRow, 0, 10, 6, 1, false);
        sp.setCellLock(col, kTotalsRow, true);
        sp.setCellForeColor(col, kTotalsRow, kBlue);
        sp.setCellBackColor(col, kTotalsRow, kLightYellow);
    }
    sp.setCellText(kKijunCol, kTotalsRow, QStringLiteral("計"));
    floors.applyBorder(GridBlock{1, kFloorRows, floors.MaxCols(), kFloorRows}, GridBorderBottom, kSolid, vbBlack);
    sp.EndObject();
    setupCases();
}

// Builds the case grid cell by cell, since its definition holds only titles and widths. Rows 1 and
// 2 become labels, and from row 3 on kindOf selects the cell type, so the cells on screen follow
// the same rule that decides where their values are stored.
void ShuekiChokuSheet::setupCases() {
    GridModel& cases = grid(kCases);
    const WorksheetGridDef& def = gridDef(kCases);
    ClaSpread sp;
    sp.StartObject(cases);
    cases.setMaxCols(int(def.columns.size()));
    cases.setMaxRows(def.rows);
    // Column 0 and the texts of row 0 are the grid's own headers; the titles in rows 1 and 2 take
    // their place.
    cases.setColHidden(0, true);
    sp.setRowHeight(0, def.headerHeight);
    for (qint32 col = 1; col <= cases.MaxCols(); ++col) {
        const WorksheetColumn& c = def.columns[size_t(col - 1)];
        sp.setColWidth(col, c.width);
        sp.setCellText(col, 0, QString());
        for (qint32 row = 1; row <= 2; ++row) {
            const QString text = row == 1 ? c.header : kCaseRowTwo.value(col - 1);
            sp.SetupCellTypeLabel(col, row, text, true, col == 2 ? GridAlignLeft : GridAlignCenter, GridVAlignCenter);
            sp.setCellBackColor(col, row, kGreyText);
            sp.setCellForeColor(col, row, vbWhite);
        }
        for (qint32 row = kFirstCaseRow; row <= def.rows; ++row) {
            switch (kindOf({kCases, col, row})) {
            case Kind::ClearButton:
                sp.SetupCellTypeButton(col, row, true, QStringLiteral("ｸﾘｱ"));
                break;
            case Kind::Text:
                sp.SetupCellTypeEdit(col, row, 0, 10, 6, 1, false);
                break;
            case Kind::Check:
                sp.SetupCellTypeCheck(col, row, true);
                break;
            case Kind::Number:
                // The rents in column 3 and the trial rents are whole amounts of up to ten digits.
                // The other number cells are corrections with two decimals, within 999.99 either
                // way.
                if (col == 3 || col == kTrialRentCol)
                    sp.SetupCellTypeFloat(col, row, 1, QStringLiteral("9999999999"), QStringLiteral("-9999999999"), 0,
                                          false, true);
                else
                    sp.SetupCellTypeFloat(col, row, 1, QStringLiteral("999.99"), QStringLiteral("-999.99"), 2, false,
                                          true);
                break;
            default: {
                // The 100 of each correction stands over (or under) the figure entered.
                const bool hundred = (col >= 4 && col <= 8) || col == 10;
                // Only cells without a record column get here. In columns 4, 6, 7, 8 and 10 that
                // is the upper row, so 100 stands over the figure; in column 5 it is the lower
                // row, so the figure stands over 100. The remaining fixed cells stay blank.
                sp.SetupCellTypeLabel(col, row, hundred ? QStringLiteral("100") : QString(), false, GridAlignCenter,
                                      GridVAlignCenter);
                sp.setCellBackColor(col, row, kLightYellow);
                break;
            }
            }
            // Trial rents are shown but not typed: both rows of the column are locked and take the
            // blue on light yellow of the floors' totals row.
            const bool trialRent = col == kTrialRentCol;
            sp.setCellLock(col, row, trialRent);
            sp.setCellForeColor(col, row, trialRent ? kBlue : vbBlack);
            if (trialRent)
                sp.setCellBackColor(col, row, kLightYellow);
        }
    }
    sp.setRowHeight(1, 35);
    sp.setRowHeight(2, 35);
    // The even rows end the titles and each case, so the lines fall under rows 2, 4, 6 and 8 and
    // never between the two rows of one case.
    for (qint32 row = 2; row <= def.rows; row += 2)
        cases.applyBorder(GridBlock{1, row, cases.MaxCols(), row}, GridBorderBottom, kSolid, vbBlack);
    cases.setEditEnterAction(5);
    sp.EndObject();
}

// An empty name means that the cell has no place in the record. CellToRecord then leaves it alone
// and kindOf treats it as fixed, apart from the clear buttons of the case grid.
QString ShuekiChokuSheet::columnOf(const WorksheetCell& cell) const {
    if (cell.grid == kCases) {
        // The title rows have to be turned away before caseColumn sees them: column 2 of row 1
        // would give case number 0 and the name F_JIREI0_NO1.
        if (cell.row < kFirstCaseRow || cell.row > gridDef(kCases).rows || cell.col < 1 ||
            cell.col > qint32(gridDef(kCases).columns.size()))
            return {};
        return caseColumn(cell.col, cell.row);
    }
    if (cell.grid == kFloors && cell.row == kTotalsRow) {
        // The totals row shows the totals; its other cells stand for nothing.
        static const QSet<qint32> totals{6, 7, 8, 10, 13, 14};
        // Without this filter the totals row would answer for columns that have no total, among
        // them the standard-floor column, and a click there could record row 8 as the standard
        // floor.
        return totals.contains(cell.col) ? WorksheetSheet::columnOf(cell) : QString();
    }
    return WorksheetSheet::columnOf(cell);
}

// Agrees with columnOf on both special areas: a totals cell is a number only where it has a
// column, and a case cell is typed by its row and column together.
WorksheetColumn::Kind ShuekiChokuSheet::kindOf(const WorksheetCell& cell) const {
    if (cell.grid == kFloors && cell.row == kTotalsRow)
        return columnOf(cell).isEmpty() ? Kind::Static : Kind::Number;
    if (cell.grid != kCases)
        return WorksheetSheet::kindOf(cell);
    // This must come before the clear-button test, since row 1 is odd too and its first cell would
    // otherwise become a button.
    if (cell.row < kFirstCaseRow)
        return Kind::Static;
    // One button serves both rows of a case and stands on the upper one; ClearButtonRows counts on
    // that.
    if (cell.row % 2 == 1 && cell.col == 1)
        return Kind::ClearButton;
    const QString name = caseColumn(cell.col, cell.row);
    if (name.isEmpty())
        return Kind::Static;
    if (cell.col == 2)
        return Kind::Text;
    return cell.col == kSlashCol ? Kind::Check : Kind::Number;
}

// Stores one cell in the record. The standard-floor tick is handled here because its value is the
// row number and not the content of the cell; everything else is written by the base class.
void ShuekiChokuSheet::CellToRecord(const WorksheetCell& cell) {
    const QString name = columnOf(cell);
    if (name.isEmpty())
        return;
    if (cell.grid == kFloors && cell.col == kKijunCol) {
        // Ticked or unticked, the row clicked is the standard floor.
        record().setCOLDATA(name, qint32(cell.row));
        // Shows the ticks again from the record. This takes the tick off the former standard
        // floor, and puts it back when the user unticks the current one.
        RecordToCell(name);
        return;
    }
    WorksheetSheet::CellToRecord(cell);
    // The totals come after the write so that they include the new value. Cells of the case grid
    // do not enter into them.
    if (cell.grid == kFloors)
        shuekiChoku().ExecShuekiTotal();
}

// The standard floor is one value shown in seven cells, so it is drawn here; other columns go to
// the base class.
bool ShuekiChokuSheet::RecordToCell(const QString& szColumn) {
    if (szColumn != kKijunKai)
        return WorksheetSheet::RecordToCell(szColumn);
    // Exactly the standard floor's row ticked (none for 0 or a row that is no floor).
    const double row = number(record().COLDATA(kKijunKai));
    for (qint32 r = 1; r <= kFloorRows; ++r)
        grid(kFloors).setCellText(kKijunCol, r, r == row ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

// Clears a floor in the record as well as on screen by emptying its cells and then storing each
// one. Rows outside 1 to 7 are ignored, so the totals row cannot be cleared this way. The case
// grid uses the base class, one row at a time.
void ShuekiChokuSheet::ClearGridRow(int g, qint32 row) {
    if (g != kFloors)
        return WorksheetSheet::ClearGridRow(g, row);
    if (row < 1 || row > kFloorRows)
        return;
    emptyRowCells(g, row);
    for (qint32 col = 1; col <= grid(g).MaxCols(); ++col) {
        // Storing the standard-floor cell would make the cleared row the standard floor, since
        // CellToRecord records the row whatever the tick says.
        if (col != kKijunCol)
            CellToRecord({g, col, row});
    }
    // A cleared row is no standard floor; any other row stays the standard floor.
    if (number(record().COLDATA(kKijunKai)) == row)
        record().setCOLDATA(kKijunKai, 0);
    // Needed even when the standard floor has not changed, because emptying the row also touched
    // its tick cell. If floor 3 is the standard, clearing row 5 leaves it at 3, and clearing row 3
    // leaves no row ticked.
    RecordToCell(kKijunKai);
}

// For the case grid the row must be the upper one of a case, where the button stands: the button
// in row 5 clears rows 5 and 6. On the floors grid just the one row is cleared.
void ShuekiChokuSheet::ClearButtonRows(int g, qint32 row) {
    ClearGridRow(g, row);
    if (g == kCases)
        ClearGridRow(g, row + 1);
}

// Empties both grids before the base class loads the area, so that no cell keeps a value of the
// area shown before. Calculation is off on the record for the whole of the load.
void ShuekiChokuSheet::LoadWorksheet(Database& obDB, qint32 lnAreaCode) {
    ClsTOMShuekiChoku& rec = shuekiChoku();
    rec.setCalcEnable(false);
    // Turns calculation back on however the function is left, also when the load throws. It does
    // so whatever the setting was before the call.
    const auto on = qScopeGuard([&rec] { rec.setCalcEnable(true); });
    for (qint32 row = 1; row <= gridDef(kFloors).rows; ++row)
        emptyRowCells(kFloors, row);
    // Starts below the two title rows, whose texts are ordinary cell contents and would be lost.
    for (qint32 row = kFirstCaseRow; row <= gridDef(kCases).rows; ++row)
        emptyRowCells(kCases, row);
    WorksheetSheet::LoadWorksheet(obDB, lnAreaCode);
}

// The record is returned with calculation switched off, unlike the one the sheet itself works on
// after a load. The caller owns it and must switch calculation on if it wants figures worked out.
std::unique_ptr<WorksheetRecord> ShuekiChokuSheet::blankRecord() const {
    auto probe = std::make_unique<ClsTOMShuekiChoku>();
    probe->setCalcEnable(false);
    return probe;
}

}  // namespace pel
