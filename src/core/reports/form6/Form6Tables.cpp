// The form-6 sheets as data: templates by form and region kind, the items of the criteria forms.

#include "core/reports/form6/Form6Report.h"

namespace pel::form6 {

namespace {

// Both pointers refer to string literals, so the tables own nothing and need no construction at
// start-up. A null stem marks a form without a template of that sort, and it has to be tested
// before s() is called.
struct TemplateRow {
    const char16_t* stem;
    const char16_t* sheet;
};

// By form (1 to 4) and region kind (1 to 8).
const TemplateRow kTemplates[4][8] = {
    {{u"Rpt_06-01_KobetsuJyutaku_09", u"6-1"},
     {u"Rpt_06-05_KobetsuBessou1_09", u"6-5"},
     {u"Rpt_06-09_KobetsuShogyo_09", u"6-9"},
     {u"Rpt_06-15_KobetsuKogyo_09", u"6-15"},
     {u"Rpt_06-19_KobetsuMikom_09", u"6-19"},
     {u"Rpt_06-23_KobetsuRinchi_09", u"6-23"},
     {u"Rpt_06-27_KobetsuTachi_09", u"6-27"},
     {u"Rpt_06-31_KobetsuHatakechi_09", u"6-31"}},
    {{u"Rpt_06-02_KijunKobetsuJyutaku_09", u"6-2"},
     {u"Rpt_06-06_KijunKobetsuBessou_09", u"6-6"},
     {u"Rpt_06-11_KijunKobetsuShogyo_09", u"6-11"},
     {u"Rpt_06-16_KijunKobetsuKogyo_09", u"6-16"},
     {u"Rpt_06-20_KijunKobetsuMikom_09", u"6-20"},
     {u"Rpt_06-24_KijunKobetsuRinchi_09", u"6-24"},
     {u"Rpt_06-28_KijunKobetsuTachi_09", u"6-28"},
     {u"Rpt_06-32_KijunKobetsuHatake_09", u"6-32"}},
    {{u"Rpt_06-03_ChiikiJyutaku_09", u"6-3"},
     {u"Rpt_06-07_ChiikiBessou_09", u"6-7"},
     {u"Rpt_06-12_ChiikiShogyo_09", u"6-12"},
     {u"Rpt_06-17_ChiikiKogyo_09", u"6-17"},
     {u"Rpt_06-21_ChiikiMikom_09", u"6-21"},
     {u"Rpt_06-25_ChiikiRinchi_09", u"6-25"},
     {u"Rpt_06-29_ChiikiTachi_09", u"6-29"},
     {u"Rpt_06-33_ChiikiHatakechi_09", u"6-33"}},
    {{u"Rpt_06-04_KijunChiikiJyutaku_09", u"6-4"},
     {u"Rpt_06-08_KijunChiikiBessou_09", u"6-8"},
     {u"Rpt_06-14_KijunChiikiShogyo_09", u"6-14"},
     {u"Rpt_06-18_KijunChiikiKogyo_09", u"6-18"},
     {u"Rpt_06-22_KijunChiikiMikom_09", u"6-22"},
     {u"Rpt_06-26_KijunChiikiRinchi_09", u"6-26"},
     {u"Rpt_06-30_KijunChiikiTachi_09", u"6-30"},
     {u"Rpt_06-34_KijunChiikiHatakechi_09", u"6-34"}},
};

// The suburban commercial templates of 6-1, 6-3 and 6-4; 6-2 has none.
const TemplateRow kSuburban[4] = {
    {u"Rpt_06-10_KobetsuShogyoKougai_09", u"6-10"},
    {nullptr, nullptr},
    {u"Rpt_06-13_ChiikiShogyoKougai_09", u"6-13"},
    {u"Rpt_06-14_KijunChiikiShogyoKougai_09", u"6-14"},
};

// Reads up to the terminating zero and returns a QString with its own copy of the text.
QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// These are lookup keys as well as labels: the tables hand them on as condition names, so a
// changed character changes what is looked up. They are built during static initialisation, and
// the function-local tables copy them on their first call. Don't call the table functions from
// another file's static initialiser, where these strings may not exist yet.
const QString kGairo = QStringLiteral("街路条件");
const QString kKotsu = QStringLiteral("交通・接近条件");
const QString kKankyo = QStringLiteral("環境条件");
const QString kShizen = QStringLiteral("自然的条件");
const QString kKakuchi = QStringLiteral("画地条件");
const QString kGyosei = QStringLiteral("行政的条件");
// その他 and その他条件 are two different condition keys. The 6-4 tables, the villa blocks and the 6-2
// rows of prospective residential land use the short one, while the 6-1 rows and the other 6-2
// tables use the long one. The short one also serves as an item name, in row 27 of the commercial
// 6-1 sheet.
const QString kSonota = QStringLiteral("その他");
const QString kSonotaJyoken = QStringLiteral("その他条件");

}  // namespace

std::optional<Sheet> templateOf(qint32 eForm, qint32 eChiikiKbn, bool bSuburban) {
    // Both numbers count from 1 and index the arrays after subtracting 1, so this test has to come
    // before any access.
    if (eForm < kKobetsu || eForm > kKijunChiiki || eChiikiKbn < 1 || eChiikiKbn > 8)
        return std::nullopt;
    const TemplateRow* row = &kTemplates[eForm - 1][eChiikiKbn - 1];
    // bSuburban has an effect for region kind 3 alone. Form 3 then takes kSuburban[2], sheet 6-13,
    // in place of 6-12. Form 2 has a null stem there and keeps the ordinary 6-11. For form 4 both
    // templates name their sheet 6-14, so only the stem tells the two apart.
    if (bSuburban && eChiikiKbn == 3 && kSuburban[eForm - 1].stem)
        row = &kSuburban[eForm - 1];
    return Sheet{s(row->stem), s(row->sheet)};
}

// The use name is compared whole and untrimmed. A blank or unknown use therefore passes NotYuryo
// and NotSuburban and fails OnlySuburban.
bool usePrints(UseRule rule, const QString& szYoutoName) {
    switch (rule) {
    case UseRule::Always: return true;
    case UseRule::NotYuryo: return szYoutoName != QStringLiteral("優良住宅地域");
    case UseRule::NotSuburban: return szYoutoName != suburbanYouto();
    case UseRule::OnlySuburban: return szYoutoName == suburbanYouto();
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a new rule is added without its case.
    return true;
}

// ---- Form 6-4 --------------------------------------------------------------------------------------

const QList<ChiikiItem>& chiikiItems(qint32 eChiikiKbn) {
    using U = UseRule;
    // The function returns a reference, so the empty answer has to be a static object too.
    static const QList<ChiikiItem> none;
    // The index is the region kind minus 1, so the eight lists must stay in that order. An entry
    // gives base, condition, item, layout kind and use rule, the last being Always when left out.
    // Two entries may share a base when their use rules exclude each other, as the two 幅員 rows of
    // the commercial list do, or when their layouts name different cells, as the two villa street
    // rows do. Otherwise the later one would write over the earlier.
    static const QList<ChiikiItem> tables[8] = {
        // 住宅地域
        {{"F_DATA1", kGairo, "幅員", 12},
         {"F_DATA2", kGairo, "舗装", 13},
         {"F_DATA3", kGairo, "配置", 2},
         {"F_DATA4", kGairo, "系統及び連続性", 2},
         {"F_DATA5", kKotsu, "最寄駅への接近性", 7},
         {"F_DATA6", kKotsu, "最寄駅から都心への接近性", 7},
         {"F_DATA7", kKotsu, "最寄商業施設への接近性", 7},
         {"F_DATA8", kKotsu, "幼稚園、小学校、公園、病院、官公署等への接近性", 7},
         {"F_DATA9", kKankyo, "画地の標準的面積", 12},
         {"F_DATA10", kKankyo, "土地の利用度", 12, U::NotYuryo},
         {"F_DATA11", kSonota, "その他", 1}},
        // 別荘地域: the two street rows write their own cells
        {{"F_DATA1", kGairo, "幅員", kVillaWidth},
         {"F_DATA1", kGairo, "構造", kVillaStructure},
         {"F_DATA2", kKotsu, "交通施設との関係位置", 7},
         {"F_DATA3", kKotsu, "都心への接近性", 12},
         {"F_DATA4", kKankyo, "傾斜等の地勢の状態", 7},
         {"F_DATA5", kKankyo, "各画地の面積配置の状態", 12}},
        // 商業地域; on the suburban template その他 has a base of its own, since
        // 主要幹線道路等との接近性 takes "F_DATA6" there
        {{"F_DATA1", kGairo, "幅員", 7, U::OnlySuburban},
         {"F_DATA1", kGairo, "幅員", 12, U::NotSuburban},
         {"F_DATA2", kGairo, "舗装", 13, U::NotSuburban},
         {"F_DATA3", kGairo, "歩道", 12},
         {"F_DATA4", kKotsu, "最寄駅への接近性", 7},
         {"F_DATA5", kKotsu, "官公署との接近性", 7, U::OnlySuburban},
         {"F_DATA5", kKotsu, "官公署との接近性", 14, U::NotSuburban},
         {"F_DATA6", kKotsu, "主要幹線道路等との接近性", 7, U::OnlySuburban},
         {"F_DATA6", kSonota, "その他", 1, U::NotSuburban},
         {"F_DATA7", kSonota, "その他", 1, U::OnlySuburban}},
        // 工業地域
        {{"F_DATA1", kGairo, "幅員", 7},
         {"F_DATA2", kGairo, "舗装", 8},
         {"F_DATA3", kKotsu, "都心への接近性", 7},
         {"F_DATA4", kKotsu, "高速Ｉ．Ｃ．への接近性", 7},
         {"F_DATA5", kKotsu, "主要交通機関との接近性", 7},
         {"F_DATA6", kGyosei, "規制", 1},
         {"F_DATA7", kSonota, "その他", 1}},
        // 宅地見込地地域
        {{"F_DATA1", kKotsu, "最寄駅への接近性", 7},
         {"F_DATA2", kKotsu, "最寄駅から都心への接近性", 12},
         {"F_DATA3", kKotsu, "最寄商業施設への接近性", 12},
         {"F_DATA4", kKotsu, "幼稚園、小学校、公園、病院、官公署等", 12},
         {"F_DATA5", kSonota, "その他", 1}},
        // 林地地域
        {{"F_DATA1", kKotsu, "最寄駅への接近性", 7},
         {"F_DATA2", kKotsu, "最寄集落への接近性", 12},
         {"F_DATA3", kKotsu, "林道等の配置、構造等の状態", 1},
         {"F_DATA4", kKotsu, "最寄市場までの接近性", 7},
         {"F_DATA5", kShizen, "標高", 7},
         {"F_DATA6", kShizen, "傾斜", 12},
         {"F_DATA7", kShizen, "斜面の型", 2},
         {"F_DATA8", kSonota, "その他", 1}},
        // 田地地域
        {{"F_DATA1", kKotsu, "集落との接近性", 7},
         {"F_DATA2", kKotsu, "出荷的集荷地との接近性", 12},
         {"F_DATA3", kKotsu, "農道の状態", 7},
         {"F_DATA4", kShizen, "傾斜の方向", 2},
         {"F_DATA5", kShizen, "傾斜の角度", 12},
         {"F_DATA6", kSonota, "その他", 1}},
        // 畑地地域: the paddy's items, partly by other kinds
        {{"F_DATA1", kKotsu, "集落との接近性", 7},
         {"F_DATA2", kKotsu, "出荷的集荷地との接近性", 7},
         {"F_DATA3", kKotsu, "農道の状態", 7},
         {"F_DATA4", kShizen, "傾斜の方向", 1},
         {"F_DATA5", kShizen, "傾斜の角度", 7},
         {"F_DATA6", kSonota, "その他", 1}},
    };
    return eChiikiKbn >= 1 && eChiikiKbn <= 8 ? tables[eChiikiKbn - 1] : none;
}

// Turns a layout kind into cell names and the bound each cell shows, without reading any data. For
// base F_DATA5 kind 7 gives eight cells: F_DATA5_1, then F_DATA5_1_2 and F_DATA5_2_2, the same
// pair for ranks 3 and 4, and last F_DATA5_5. The names must match those in the templates exactly.
QList<CriteriaCell> criteriaCells(qint32 kind, const QString& base) {
    const auto one = [&](qint32 rank, Bound bound) {
        return CriteriaCell{base + QStringLiteral("_%1").arg(rank), rank, 0, bound};
    };
    // In these names the part comes before the rank: F_DATA9_2_3 is the end of rank 3, not the
    // third part of rank 2. The number is filled into the suffix before the base is joined on, so
    // nothing in the base can be taken for a placeholder.
    const auto range = [&](qint32 rank) {
        return QList<CriteriaCell>{{base + QStringLiteral("_1_%1").arg(rank), rank, 1, Bound::Start},
                                   {base + QStringLiteral("_2_%1").arg(rank), rank, 2, Bound::End}};
    };
    QList<CriteriaCell> cells;
    switch (kind) {
    case 1:
        for (qint32 r = 1; r <= 5; ++r)
            cells << one(r, Bound::Start);
        break;
    // Three-grade items keep the rank numbers of the five-grade scale, so their cells end in 1, 3
    // and 5 and ranks 2 and 4 have none. Kinds 12 and 13 and the villa's rows follow the same
    // numbering.
    case 2:
        for (qint32 r : {1, 3, 5})
            cells << one(r, Bound::Start);
        break;
    // The two outer ranks have one cell each, while ranks 2 to 4 print a start and an end. Bound
    // tells which limit an outer cell shows: EndOrStart for rank 1 and StartOrEnd for rank 5.
    case 7: cells << one(1, Bound::EndOrStart) << range(2) << range(3) << range(4) << one(5, Bound::StartOrEnd); break;
    case 8:
        for (qint32 r = 1; r <= 5; ++r)
            cells << range(r);
        break;
    // The three-grade form of kind 7, with four cells: rank 1, the start and end of rank 3, and
    // rank 5.
    case 12: cells << one(1, Bound::EndOrStart) << range(3) << one(5, Bound::StartOrEnd); break;
    case 13:
        for (qint32 r : {1, 3, 5})
            cells << range(r);
        break;
    // Unlike kind 12 this one numbers its three grades 1, 2 and 3, so the lowest grade sits in the
    // cell ending in _3 and the middle range in _1_2 and _2_2.
    case 14: cells << one(1, Bound::EndOrStart) << range(2) << one(3, Bound::StartOrEnd); break;
    // Every name here carries a part number, even the single cells of ranks 1 and 5 whose part
    // field is 0. Part 3 is left to kVillaStructure, so both street rows can use the base F_DATA1:
    // the width takes _1_1, _1_3, _2_3 and _1_5, the structure _3_1, _3_3 and _3_5.
    case kVillaWidth:
        cells << CriteriaCell{base + QStringLiteral("_1_1"), 1, 0, Bound::EndOrStart}
              << CriteriaCell{base + QStringLiteral("_1_3"), 3, 1, Bound::Start}
              << CriteriaCell{base + QStringLiteral("_2_3"), 3, 2, Bound::End}
              << CriteriaCell{base + QStringLiteral("_1_5"), 5, 0, Bound::StartOrEnd};
        break;
    case kVillaStructure:
        for (qint32 r : {1, 3, 5})
            cells << CriteriaCell{base + QStringLiteral("_3_%1").arg(r), r, 0, Bound::EndOrStart};
        break;
    // An unknown kind gives an empty list, so the item has no cells to write.
    default: break;
    }
    return cells;
}

bool criteriaClears(qint32 kind) {
    // These are the kinds that contain ranges. Kinds 1 and 2 stay out because a test for numbers
    // would empty cells that hold plain words, and the villa's two kinds because their rows are
    // never cleared. A new range kind needs an entry here as well as in criteriaCells.
    return kind == 7 || kind == 8 || kind == 12 || kind == 13 || kind == 14;
}

// ---- Form 6-1 --------------------------------------------------------------------------------------

QString noukaShuraku() {
    // On the residential 6-1 sheet rows 11 (下水道) and 21 (方位) list this use in diffOnlyUses, so
    // under it they print a differential but no content or circle.
    return QStringLiteral("農家集落地域");
}

namespace {

// The 区分 rule: "有" circles F_DATAn_1_c and writes the detail item ("" the row's) into
// F_DATAn_2_c, "無" circles F_DATAn_3_c.
QList<SurveyMark> presence(const QString& detail) {
    // The circles are 1 and 3 because part 2 is the text cell between them. In row 11, column 2, 有
    // shows F_DATA11_1_2 and fills F_DATA11_2_2, while 無 shows F_DATA11_3_2. Any other content
    // matches neither mark. Rows with the "-区分" key mostly pass "" because their own item holds
    // the text; rows keyed by the item itself name a separate "-有" item.
    return {{"有", 1, {{"2", detail, ""}}}, {"無", 3}};
}

}  // namespace

// Builds the rows of every sheet on the first call, whatever kind is asked for, and afterwards
// hands out references to them. The statics are constructed from top to bottom, so a scale, part
// list or shared row has to stand above the first table that uses it.
const QList<SurveyRow>& surveyRows(qint32 eChiikiKbn, bool bSuburban) {
    using C = SurveyContent;
    using D = SurveyDiff;
    // A word's place in its scale, counted from 1, is its grade and so the number of its circle.
    // The same word can have different grades: 劣る is 5 here, 3 in three and 3 in down. Giving a
    // row another scale moves its circles, so the scale has to fit the circles drawn on the
    // template.
    static const QStringList five{"優る", "やや優る", "普通", "やや劣る", "劣る"};
    static const QStringList three{"優る", "普通", "劣る"};
    // down and up both begin with 普通 as grade 1 and go one way only, for items that can just lower
    // or just raise the value. 極端に劣る and 特に優る are grade 5.
    static const QStringList down{"普通", "やや劣る", "劣る", "相当に劣る", "極端に劣る"};
    static const QStringList up{"普通", "やや優る", "優る", "相当に優る", "特に優る"};
    // Used as choices, not as a scale: 有, 可能 and 無 pick circles 1, 2 and 3 among the content
    // cells. The rank of the same row is graded separately by three.
    static const QStringList supply{"有", "可能", "無"};
    // The same text as kKankyo. Both are keys of one condition, so they have to stay equal.
    static const QString kankyo = QStringLiteral("環境条件");
    static const QList<SurveyRow> none;
    // Short rows are filled by position: number, condition, item, content, parts, choices, scale,
    // differential, diffOnlyUses, total. Rows that need later fields use designated initialisers,
    // which must follow the order of declaration. Totals 1 to 6 hang on rows 3, 6, 13, 31, 32 and
    // 33, each the last of its condition. Rows 16 and 17 print the same 奥行 but are ranked on their
    // own items; a depth of 12.5 reads "12.5" in row 16 and "奥行( 12.5 )ｍ" in row 17.
    static const QList<SurveyRow> jyutaku{
        {1, kGairo, "系統及び連続性", C::Parts, {{"", "", ""}}, {}, five},
        {2, kGairo, "幅員", C::Parts, {{"", "", "#,##0.0"}}, {}, five},
        {3, kGairo, "舗装", C::Parts, {{"", "", ""}}, {}, five, D::OneDecimal, {}, 1},
        {4,
         kKotsu,
         "最寄駅への接近性",
         C::Parts,
         {{"1", "最寄駅への接近性-場所", ""}, {"2", "", "#,##0", true}},
         {},
         five},
        {5, kKotsu, "最寄商業施設への接近性", C::Parts, {{"1", "商業施設", ""}, {"2", "", "#,##0"}}, {}, five},
        {6,
         kKotsu,
         "公共施設等の接近性",
         C::Parts,
         {{"1", "幼稚園、小学校-距離", "#,###"},
          {"2", "公園-距離", "#,###"},
          {"3", "病院-距離", "#,###"},
          {"4", "官公署-距離", "#,###"},
          {"5", "", "#,###"}},
         {},
         five,
         D::OneDecimal,
         {},
         2},
        {7, kankyo, "日照・温度・湿度・通風等", C::Parts, {{"", "", ""}}, {}, three},
        {8, kankyo, "地勢・地質・地盤等", C::Parts, {{"", "", ""}}, {}, three},
        {9, kankyo, "隣接地の利用状況", C::Parts, {{"", "", ""}}, {}, down},
        {10, kankyo, "上水道", C::Choice, {}, supply, three},
        {11, kankyo, "下水道", C::Choice, {}, supply, three, D::OneDecimal, {noukaShuraku()}},
        {12, kankyo, "都市ガス等", C::Choice, {}, supply, three},
        {.n = 13,
         .jyoken = kankyo,
         .komoku = "危険施設・処理施設等の有無",
         .content = C::Division,
         .scale = {"小", "やや小", "通常", "やや大", "大", "無"},
         .total = 3,
         .kubun = "-区分",
         .marks = {{"有", 1, {{"3", "", ""}}}, {"無", 2}}},
        {.n = 14,
         .jyoken = kKakuchi,
         .komoku = "地積",
         .parts = {{.pattern = "###,###", .area = true}},
         .scale = {"普通", "やや劣る", "劣る"},
         .diff = D::Factor},
        {15, kKakuchi, "間口狭小", C::Parts, {{"", "間口", "#,##0.0"}}, {}, down, D::Factor},
        {16, kKakuchi, "奥行逓減", C::Parts, {{"", "奥行", "#,##0.0"}}, {}, down, D::Factor},
        {17, kKakuchi, "奥行短小", C::Parts, {{"", "奥行", "#,##0.0", false, "奥行( ", " )ｍ"}}, {}, down, D::Factor},
        {18,
         kKakuchi,
         "奥行長大",
         C::Parts,
         {{"", "奥行/間口", "#,##0.00", false, "奥行／間口=( ", " )"}},
         {},
         down,
         D::Factor},
        {19, kKakuchi, "不整形地", C::Parts, {{"", "", ""}}, {}, down, D::Factor},
        {20, kKakuchi, "三角地", C::Parts, {{"", "", ""}}, {}, down, D::Factor},
        {21, kKakuchi, "方位", C::Parts, {{"", "", ""}}, {}, {"北", "西", "東", "南"}, D::Factor, {noukaShuraku()}},
        {22, kKakuchi, "高低", C::Parts, {{"1", "高低-接面距離", "#,##0.0"}, {"2", "", ""}}, {}, five, D::Factor},
        {23, kKakuchi, "角地", C::Corner, {}, {}, up, D::Factor},
        {24, kKakuchi, "準角地", C::Corner, {}, {}, up, D::Factor},
        {25, kKakuchi, "二方路", C::Parts, {{"", "", ""}}, {}, {}, D::Factor},
        {26, kKakuchi, "三方路", C::Parts, {{"", "", ""}}, {}, {}, D::Factor},
        {27, kKakuchi, "袋地", C::Parts, {{"", "", ""}}, {}, {}, D::Factor},
        {28, kKakuchi, "無道路地", C::Parts, {{"", "", ""}}, {}, {}, D::Factor},
        {29, kKakuchi, "崖地等", C::Parts, {{"", "", ""}}, {}, {}, D::Factor},
        {30, kKakuchi, "私道減価", C::Parts, {{"", "", ""}}, {}, {}, D::Factor},
        {31, kKakuchi, "高圧線下地", C::HighVoltage, {}, {}, {}, D::Factor, {}, 4},
        {32,
         kGyosei,
         "用途地域等の地域・地区等",
         C::Parts,
         {{"1", "", ""},
          {"2", "用途地域等の地域・地区等-建ぺい率", "#,###"},
          {"3", "用途地域等の地域・地区等-容積率", "#,###"}},
         {},
         {"弱い", "やや弱い", "普通", "やや強い", "強い"},
         D::OneDecimal,
         {},
         5},
        {33, kSonotaJyoken, "その他", C::Parts, {{"", "", ""}}, {}, three, D::OneDecimal, {}, 6},
    };
    // The same key as kSonotaJyoken, used by the tables from here on, while the residential table
    // above uses the constant. A change to one has to be made to the other.
    static const QString sonotaJyoken = QStringLiteral("その他条件");
    // 宅地見込地地域: every differential a factor.
    static const QList<SurveyRow> mikom{
        {.n = 1,
         .jyoken = kKakuchi,
         .komoku = "道路の位置・規模・系統等",
         .content = C::Division,
         .scale = three,
         .diff = D::Factor,
         .kubun = "-区分",
         .marks = {{"接面", 3, {{"1", "道路の位置・規模・系統等-接面のとき", ""}}}, {"非接面", 4, {{"2", "", ""}}}},
         .ratedRoad = true},
        {2,
         kKakuchi,
         "画地の形状・間口・奥行等",
         C::Parts,
         {{"1", "", ""}, {"2", "画地の形状・間口・奥行等-間口", ""}, {"3", "画地の形状・間口・奥行等-奥行", ""}},
         {},
         {"普通", "劣る", "相当に劣る"},
         D::Factor},
        // The share written last stands in for the rank.
        {3,
         kKakuchi,
         "高圧線下地-総面積に対し",
         C::Parts,
         {{"1", "高圧線下地-電圧", "", false, {}, {}, true},
          {"2", "高圧線下地積", "", false, {}, {}, true},
          {"3", "", "", false, {}, {}, true}},
         {},
         {},
         D::Factor,
         {},
         1},
        {4,
         kGyosei,
         "用途地域等の地域・地区等",
         C::Parts,
         {{"1", "", ""},
          {"3", "用途地域等の地域・地区等-容積率", "#,###"},
          {"2", "用途地域等の地域・地区等-建ぺい率", "#,###"}},
         {},
         {"弱い", "やや弱い", "普通", "やや強い", "強い"},
         D::Factor,
         {},
         2},
        {5,
         sonotaJyoken,
         "地盤の高低等",
         C::Parts,
         {{"1", "", "#,##0.0"}, {"2", "地盤の高低等-区分", ""}},
         {},
         three,
         D::Factor},
        {6, sonotaJyoken, "その他", C::Parts, {{"", "", ""}}, {}, three, D::Factor, {}, 3},
    };
    // One part with no cell, item or pattern: the row's own content goes unchanged into the cell
    // without a part number. For row 16 and column 2 that is F_DATA16_2.
    static const QList<SurveyPart> asIs{{"", "", ""}};
    // Grades how strict a regulation is, with 弱い as 1 and 強い as 3. The forest table also uses it
    // as the choice words of its wind row, where the position picks a content circle instead.
    static const QStringList weak{"弱い", "普通", "強い"};
    static const QString gyosei = kGyosei;
    // In rows 11 to 13 the item itself holds 有 or 無 and the text comes from a separate "-有" item.
    // Row 15 writes the area first and then marks its division: an area of 1200 with 過大 in column
    // 1 puts "1,200" into F_DATA15_1_1, or "1,200.00" when the record asks for decimals, and shows
    // F_DATA15_2_1. Totals 1 to 6 follow rows 1, 3, 13, 17, 19 and 20.
    static const QList<SurveyRow> bessou{
        {.n = 1,
         .jyoken = kGairo,
         .komoku = "接面道路の系統構造等の状態",
         .parts = {{"1", "舗装", ""}, {"2", "", "#,##0.0"}},
         .scale = three,
         .total = 1},
        {.n = 2,
         .jyoken = kKotsu,
         .komoku = "交通施設への接近性",
         .parts = {{"1", "交通施設への接近性-最寄バス停まで", "#,##0"}, {"2", "", "#,##0"}},
         .scale = three},
        {.n = 3,
         .jyoken = kKotsu,
         .komoku = "利便施設・ﾚｸﾘｪｰｼｮﾝ施設への接近性",
         .parts = asIs,
         .scale = three,
         .total = 2},
        {.n = 4,
         .jyoken = kankyo,
         .komoku = "眺望の良否",
         .parts = asIs,
         .scale = {"特に優る", "優る", "普通", "劣る", "特に劣る"}},
        {.n = 5, .jyoken = kankyo, .komoku = "日照・通風等の良否", .parts = asIs, .scale = three},
        {.n = 6, .jyoken = kankyo, .komoku = "地質・地盤等の良否", .parts = asIs, .scale = three},
        {.n = 7, .jyoken = kankyo, .komoku = "植木等自然環境の良否", .parts = asIs, .scale = five},
        {.n = 8, .jyoken = kankyo, .komoku = "上水道", .content = C::Choice, .choices = supply, .scale = three},
        {.n = 9, .jyoken = kankyo, .komoku = "下水道", .content = C::Choice, .choices = supply, .scale = three},
        {.n = 10, .jyoken = kankyo, .komoku = "温泉", .content = C::Choice, .choices = supply, .scale = three},
        {.n = 11,
         .jyoken = kankyo,
         .komoku = "危険施設・処理施設への接近の程度",
         .content = C::Division,
         .scale = three,
         .marks = presence("危険施設・処理施設への接近の程度-有")},
        {.n = 12,
         .jyoken = kankyo,
         .komoku = "洪水・地すべり等災害発生の危険性",
         .content = C::Division,
         .scale = three,
         .marks = presence("洪水・地すべり等災害発生の危険性-有")},
        {.n = 13,
         .jyoken = kankyo,
         .komoku = "騒音・振動等公害発生の程度",
         .content = C::Division,
         .scale = three,
         .total = 3,
         .marks = presence("騒音・振動等公害発生の程度-有")},
        // The slope is printed for sloping land only.
        {.n = 14,
         .jyoken = kKakuchi,
         .komoku = "傾斜の程度",
         .content = C::Division,
         .scale = five,
         .diff = D::Factor,
         .kubun = "-平坦区分",
         .marks = {{"傾斜地", 1, {{"3", "", "#,##0"}}}, {"平坦地", 2}}},
        {.n = 15,
         .jyoken = kKakuchi,
         .komoku = "地積",
         .content = C::Division,
         .parts = {{.cell = "1", .pattern = "###,###", .area = true}},
         .scale = three,
         .diff = D::Factor,
         .kubun = "-過大・過小区分",
         .marks = {{"過大", 2}, {"過小", 3}}},
        {.n = 16, .jyoken = kKakuchi, .komoku = "形状", .parts = asIs, .scale = five, .diff = D::Factor},
        {.n = 17,
         .jyoken = kKakuchi,
         .komoku = "接面道路との関係",
         .parts = asIs,
         .scale = five,
         .diff = D::Factor,
         .total = 4},
        {.n = 18,
         .jyoken = gyosei,
         .komoku = "自然公園法等による規制の程度",
         .content = C::Division,
         .scale = weak,
         .marks = presence("自然公園法等による規制の程度-有")},
        {.n = 19, .jyoken = gyosei, .komoku = "その他の規制", .parts = asIs, .scale = weak, .total = 5},
        {.n = 20, .jyoken = sonotaJyoken, .komoku = "その他", .parts = asIs, .scale = three, .total = 6},
    };
    // 商業地域: the rows both commercial sheets share.
    static const SurveyRow shogyo10{.n = 10,
                                    .jyoken = kKakuchi,
                                    .komoku = "間口狭小",
                                    .parts = {{"", "間口", "#,##0.0"}},
                                    .scale = down,
                                    .diff = D::Factor};
    // The printed figure is the item 奥行, while rank and differential belong to 奥行逓減. The part's
    // item and the row's item are looked up separately, so they must not be merged.
    static const SurveyRow shogyo11{.n = 11,
                                    .jyoken = kKakuchi,
                                    .komoku = "奥行逓減",
                                    .parts = {{"", "奥行", "#,##0.0"}},
                                    .scale = down,
                                    .diff = D::Factor};
    // Rows 12 and 13 have no parts, so they print circles and a differential only. The residential
    // sheet prints the depth and the ratio in its rows of the same names.
    static const SurveyRow shogyo12{.n = 12, .jyoken = kKakuchi, .komoku = "奥行短小", .scale = down, .diff = D::Factor};
    static const SurveyRow shogyo13{.n = 13, .jyoken = kKakuchi, .komoku = "奥行長大", .scale = down, .diff = D::Factor};
    static const SurveyRow shogyo14{
        .n = 14, .jyoken = kKakuchi, .komoku = "不整形地", .parts = asIs, .scale = down, .diff = D::Factor};
    // surveySecondFrom(3) is 15, so the second filler of both commercial sheets begins with this
    // row. Renumbering it or putting rows before it shifts that split.
    static const SurveyRow shogyo15{
        .n = 15, .jyoken = kKakuchi, .komoku = "三角地", .parts = asIs, .scale = down, .diff = D::Factor};
    // Part 1 gets the distance with one decimal, for example 1.25 metres under a one-decimal
    // pattern, and part 2 the row's own content as text.
    static const SurveyRow shogyo19{.n = 19,
                                    .jyoken = kKakuchi,
                                    .komoku = "高低",
                                    .parts = {{"1", "高低-接面距離", "#,##0.0"}, {"2", "", ""}},
                                    .scale = five,
                                    .diff = D::Factor};
    // The corner is printed as plain text here, whereas rows 23 and 24 of the residential sheet
    // choose between direction and frontage through SurveyContent::Corner.
    static const SurveyRow shogyo20{
        .n = 20, .jyoken = kKakuchi, .komoku = "角地", .parts = asIs, .scale = up, .diff = D::Factor};
    // The item is the one of residential row 32, but its grades here run from 優る to 劣る instead of
    // from 弱い to 強い. A rank written in the words of the other sheet would find no circle.
    static const SurveyRow shogyo29{.n = 29,
                                    .jyoken = gyosei,
                                    .komoku = "用途地域等の地域・地区等",
                                    .parts = {{"1", "", ""},
                                              {"2", "用途地域等の地域・地区等-建ぺい率", "#,###"},
                                              {"3", "用途地域等の地域・地区等-容積率", "#,###"}},
                                    .scale = five,
                                    .total = 5};
    static const SurveyRow shogyo30{
        .n = 30, .jyoken = sonotaJyoken, .komoku = "その他", .parts = asIs, .scale = three, .total = 6};
    // 地盤 has its five circles in the two high uses; the others circle 1, 3 or 5.
    static const QStringList highUses{"高度商業地域", "準高度商業地域"};
    // The blank words hold places 2 and 4, so 普通 stays grade 3 and 劣る grade 5. Without them 劣る
    // would light circle 3.
    static const QStringList ground{"優る", "", "普通", "", "劣る"};
    // Row 17 has two words for a circle: 相当に劣る from its scale and 相当に優る from altScale both show
    // circle 4. The first word of altScale is blank, since 普通 has no counterpart. Row 3 prints
    // under two uses only, so condition total 1 hangs on row 4, which has no such limit. Total 4
    // follows row 27, the last row of 画地条件.
    static const QList<SurveyRow> shogyo{
        {.n = 1, .jyoken = kGairo, .komoku = "系統及び連続性", .scale = three},
        {.n = 2, .jyoken = kGairo, .komoku = "幅員", .parts = {{"", "", "#,##0.0"}}, .scale = five},
        {.n = 3,
         .jyoken = kGairo,
         .komoku = "舗装",
         .parts = asIs,
         .scale = three,
         .uses = {"普通商業地域", "近隣商業地域"}},
        {.n = 4, .jyoken = kGairo, .komoku = "歩道", .parts = {{"", "", "#,##0.0"}}, .scale = three, .total = 1},
        {.n = 5, .jyoken = kKotsu, .komoku = "商業地域の中心への接近性", .parts = {{"", "", "#,##0"}}, .scale = five},
        {.n = 6,
         .jyoken = kKotsu,
         .komoku = "最寄駅への接近性",
         .parts = {{"1", "最寄駅への接近性-場所", ""}, {"2", "", "#,##0", true}},
         .scale = five,
         .total = 2},
        {.n = 7, .jyoken = kankyo, .komoku = "客足の流動性", .parts = asIs, .scale = five},
        {.n = 8, .jyoken = kankyo, .komoku = "隣接不動産等の周囲の状態", .parts = asIs, .scale = five},
        // One of the two prints by the use; the total follows the second.
        {.n = 9, .jyoken = kankyo, .komoku = "地盤", .parts = asIs, .scale = five, .uses = highUses},
        {.n = 9,
         .jyoken = kankyo,
         .komoku = "地盤",
         .parts = asIs,
         .scale = ground,
         .total = 3,
         .uses = highUses,
         .exceptUses = true},
        shogyo10,
        shogyo11,
        shogyo12,
        shogyo13,
        shogyo14,
        shogyo15,
        {.n = 16, .jyoken = kKakuchi, .komoku = "地積過大", .scale = down, .diff = D::Factor},
        {.n = 17,
         .jyoken = kKakuchi,
         .komoku = "面大増価",
         .parts = {{"", "", "#,##0.00"}},
         .scale = down,
         .diff = D::Factor,
         .diffOnlyUses = {"近隣商業地域"},
         .altScale = {"", "やや優る", "優る", "相当に優る", "特に優る"}},
        {.n = 18, .jyoken = kKakuchi, .komoku = "地積過小", .scale = down, .diff = D::Factor},
        shogyo19,
        shogyo20,
        {.n = 21,
         .jyoken = kKakuchi,
         .komoku = "二方路",
         .parts = asIs,
         .scale = up,
         .diff = D::Factor,
         .dashFirst = true},
        {.n = 22, .jyoken = kKakuchi, .komoku = "三方路", .parts = asIs, .scale = up, .diff = D::Factor},
        {.n = 23, .jyoken = kKakuchi, .komoku = "四方路", .parts = asIs, .scale = up, .diff = D::Factor},
        {.n = 24, .jyoken = kKakuchi, .komoku = "袋地", .parts = asIs, .diff = D::Factor},
        {.n = 25, .jyoken = kKakuchi, .komoku = "無道路地", .parts = asIs, .diff = D::Factor},
        {.n = 26, .jyoken = kKakuchi, .komoku = "崖地等", .parts = asIs, .diff = D::Factor},
        // No row 28 on this sheet.
        {.n = 27, .jyoken = kKakuchi, .komoku = kSonota, .parts = asIs, .diff = D::Factor, .total = 4},
        shogyo29,
        shogyo30,
    };
    // Row numbers follow the template and leave gaps: nothing stands between 16 and 19 or between
    // 21 and 29. One 地積 row takes the place of the other sheet's rows 16 to 18. Row 21 serves
    // three items at once, so a rank for 三方路 writes "三" into the shared cell. The first total
    // follows row 5 here, not row 4.
    static const QList<SurveyRow> kougai{
        {.n = 1, .jyoken = kGairo, .komoku = "系統及び連続性", .scale = three},
        {.n = 2, .jyoken = kGairo, .komoku = "幅員", .parts = {{"", "", "#,##0.0"}}, .scale = five},
        {.n = 3, .jyoken = kGairo, .komoku = "歩道", .parts = {{"", "", "#,##0.0"}}, .scale = three},
        {.n = 4, .jyoken = kGairo, .komoku = "構造", .parts = asIs, .scale = three},
        {.n = 5, .jyoken = kGairo, .komoku = "勾配・カーブ", .parts = asIs, .scale = three, .total = 1},
        {.n = 6,
         .jyoken = kKotsu,
         .komoku = "中心商業施設への接近性",
         .parts = {{"", "", "#,##0"}},
         .scale = three,
         .total = 2},
        {.n = 7, .jyoken = kankyo, .komoku = "客足の流動性", .parts = asIs, .scale = three},
        {.n = 8, .jyoken = kankyo, .komoku = "隣接不動産等の周囲の状態", .parts = asIs, .scale = five},
        {.n = 9, .jyoken = kankyo, .komoku = "地盤", .parts = asIs, .scale = ground, .total = 3},
        shogyo10,
        shogyo11,
        shogyo12,
        shogyo13,
        shogyo14,
        shogyo15,
        {.n = 16, .jyoken = kKakuchi, .komoku = "地積", .scale = {"普通", "やや劣る", "劣る"}, .diff = D::Factor},
        shogyo19,
        shogyo20,
        {.n = 21,
         .jyoken = kKakuchi,
         .komoku = "二方路",
         .content = C::SharedRoads,
         .choices = {"二方路", "三方路", "四方路"},
         .scale = up,
         .diff = D::Factor,
         .total = 4},
        shogyo29,
        shogyo30,
    };
    // 工業地域: some rows by the use.
    static const QStringList large{"大工場地域"};
    // large and small work as a pair. Rows 6 and 7 have large in uses and small in diffOnlyUses,
    // and rows 13 and 16 have them the other way round. When a row changes sides both fields have
    // to be swapped.
    static const QStringList small{"中小工場地域"};
    // Row 16 turns a rank into a numeral: 三方路 is on the scale, so its first character "三" is
    // printed, and as the second word it is grade 2. Row 17 lists its cells as 1, 4, 5, 2, 3; each
    // part names its cell, so the list order sets only the order of writing. Row 8 prints its
    // content under every use but shows its circles under large alone.
    static const QList<SurveyRow> kogyo{
        {.n = 1, .jyoken = kGairo, .komoku = "系統及び連続性", .parts = asIs, .scale = five},
        {.n = 2, .jyoken = kGairo, .komoku = "幅員", .parts = {{"", "", "#,##0.0"}}, .scale = five},
        {.n = 3, .jyoken = kGairo, .komoku = "舗装", .parts = asIs, .scale = five, .total = 1},
        {.n = 4,
         .jyoken = kKotsu,
         .komoku = "最寄交通機関との接近性",
         .parts = {{"1", "最寄交通機関との接近性-場所", ""}, {"2", "", "#,##0"}},
         .scale = five},
        {.n = 5, .jyoken = kKotsu, .komoku = "地域内における位置関係", .parts = asIs, .scale = five},
        {.n = 6,
         .jyoken = kKotsu,
         .komoku = "鉄道専用引込線",
         .parts = asIs,
         .scale = {"有", "無"},
         .diffOnlyUses = small,
         .uses = large},
        {.n = 7,
         .jyoken = kKotsu,
         .komoku = "専用岸壁",
         .parts = asIs,
         .scale = {"優る", "普通", "劣る", "無"},
         .diffOnlyUses = small,
         .total = 2,
         .uses = large},
        {.n = 8, .jyoken = kankyo, .komoku = "工業用水", .parts = asIs, .scale = {"有", "無"}, .circleUses = large},
        {.n = 9, .jyoken = kankyo, .komoku = "工業排水", .parts = asIs, .scale = three},
        {.n = 10, .jyoken = kankyo, .komoku = "電力等の動力資源", .parts = asIs, .scale = three},
        {.n = 11, .jyoken = kankyo, .komoku = "上下水道ガス等", .parts = asIs, .scale = three},
        {.n = 12, .jyoken = kankyo, .komoku = "地勢・地質・地盤等", .parts = asIs, .scale = five},
        {.n = 13,
         .jyoken = kankyo,
         .komoku = "造成の程度",
         .parts = asIs,
         .scale = three,
         .diffOnlyUses = large,
         .total = 3,
         .uses = small},
        {.n = 14,
         .jyoken = kKakuchi,
         .komoku = "地積",
         .parts = {{.pattern = "###,###", .area = true}},
         .scale = {"普通", "やや劣る", "劣る"},
         .diff = D::Factor},
        {.n = 15, .jyoken = kKakuchi, .komoku = "形状", .parts = asIs, .scale = five, .diff = D::Factor},
        // The rank is the number of frontage roads, printed as its numeral.
        {.n = 16,
         .jyoken = kKakuchi,
         .komoku = "接面道路との関係-方路",
         .content = C::RoadCount,
         .scale = {"四方路", "三方路", "二方路", "一方路"},
         .diff = D::Factor,
         .diffOnlyUses = large,
         .total = 4,
         .uses = small},
        {.n = 17,
         .jyoken = gyosei,
         .komoku = "用途地域等の地域・地区等",
         .parts = {{"1", "", ""},
                   {"4", "用途地域等の地域・地区等-その他の地域、地区", ""},
                   {"5", "用途地域等の地域・地区等-その他の規制", ""},
                   {"2", "用途地域等の地域・地区等-建ぺい率", "#,###"},
                   {"3", "用途地域等の地域・地区等-容積率", "#,###"}},
         .scale = weak,
         .total = 5},
        {.n = 18, .jyoken = sonotaJyoken, .komoku = "その他", .parts = asIs, .scale = three, .total = 6},
    };
    // Marks are tried in order, which row 14 relies on: a content that is not blank takes the
    // first mark, with circle 1 and its text in part 2, and a blank one falls to the second, with
    // circle 3. In row 16 有 has circle 0, so it writes its text and shows nothing. Row 6 offers
    // four choice words, but its rank is still graded by three. This sheet has five condition
    // totals, not six.
    static const QList<SurveyRow> rinchi{
        {.n = 1,
         .jyoken = kKotsu,
         .komoku = "最寄駅への接近性",
         .parts = {{"1", "最寄駅への接近性-場所", ""}, {"2", "", "#,##0", true}},
         .scale = three},
        {.n = 2,
         .jyoken = kKotsu,
         .komoku = "最寄集落への接近性",
         .parts = {{"1", "最寄集落への接近性-場所", ""}, {"2", "", "#,##0"}},
         .scale = three},
        {.n = 3, .jyoken = kKotsu, .komoku = "幅員", .parts = {{"1", "", ""}, {"2", "構造", ""}}, .scale = three},
        {.n = 4,
         .jyoken = kKotsu,
         .komoku = "搬出地点までの距離",
         .parts = {{"1", "搬出地点までの距離-場所", ""}, {"2", "", "#,##0.00"}},
         .scale = five},
        {.n = 5,
         .jyoken = kKotsu,
         .komoku = "搬出地点から最寄市場までの距離",
         .parts = {{"1", "搬出地点から最寄市場までの距離-場所", ""}, {"2", "", "#,##0.00"}},
         .scale = five,
         .total = 1},
        {.n = 6,
         .jyoken = kShizen,
         .komoku = "積雪",
         .content = C::Choice,
         .choices = {"少ない", "普通", "多い", "無"},
         .scale = three},
        {.n = 7, .jyoken = kShizen, .komoku = "風", .content = C::Choice, .choices = weak, .scale = three},
        {.n = 8, .jyoken = kShizen, .komoku = "標高", .parts = asIs, .scale = five},
        // South and west share circle 3.
        {.n = 9,
         .jyoken = kShizen,
         .komoku = "方位-スギ",
         .content = C::StandardRanked,
         .parts = {{"1", "", ""}},
         .scale = {"北", "東", "南"},
         .altScale = {"", "", "西"}},
        {.n = 10, .jyoken = kShizen, .komoku = "傾斜", .parts = {{.slope = true}}, .scale = three},
        {.n = 11, .jyoken = kShizen, .komoku = "斜面の位置", .parts = asIs, .scale = {"山麓", "山腹", "山頂"}},
        {.n = 12,
         .jyoken = kShizen,
         .komoku = "斜面の型",
         .content = C::Choice,
         .choices = {"良", "普通", "悪"},
         .scale = three},
        {.n = 13, .jyoken = kShizen, .komoku = "土壌の良否", .parts = asIs, .scale = five, .total = 2},
        // Any content is an influence.
        {.n = 14,
         .jyoken = "宅地化条件",
         .komoku = "宅地化等の影響",
         .content = C::Division,
         .scale = five,
         .total = 3,
         .marks = {{"", 1, {{"2", "", ""}}, true}, {"", 3}}},
        {.n = 15,
         .jyoken = gyosei,
         .komoku = "国立・国定・県立公園、保安林・砂防・指定地等",
         .content = C::Division,
         .scale = three,
         .marks = presence("国立・国定・県立公園、保安林・砂防・指定地等-有")},
        {.n = 16,
         .jyoken = gyosei,
         .komoku = "その他の規制",
         .content = C::Division,
         .scale = weak,
         .total = 4,
         .marks = {{"有", 0, {{"", "その他の規制-有", ""}}}}},
        {.n = 17, .jyoken = sonotaJyoken, .komoku = "その他", .parts = asIs, .scale = three, .total = 5},
    };
    // 田地地域 and 畑地地域 share their first rows and, under other numbers, their last three.
    static const SurveyRow farm1{.n = 1, .jyoken = kKotsu, .komoku = "最寄集落への接近性", .parts = asIs, .scale = five};
    // farm3 and farm4 keep their numbers on both farm sheets and are used there as they stand. A
    // change to either alters both sheets.
    static const SurveyRow farm3{.n = 3, .jyoken = kShizen, .komoku = "日照の良否", .parts = asIs, .scale = five};
    static const SurveyRow farm4{.n = 4, .jyoken = kShizen, .komoku = "土壌の良否", .parts = asIs, .scale = five};
    // The number is left at 0 on purpose to be filled in by numbered: the row is 15 for the paddy
    // and 13 for the upland field. The item plus "-区分" decides between 有 and 無, and the item
    // itself supplies the text beside 有.
    static const SurveyRow farmRule{.jyoken = gyosei,
                                    .komoku = "行政上の規制の程度",
                                    .content = C::Division,
                                    .scale = weak,
                                    .kubun = "-区分",
                                    .marks = presence("")};
    // This is the last row of its condition on both farm sheets, so total 4 belongs here and not
    // on farmRule.
    static const SurveyRow farmAid{.jyoken = gyosei,
                                   .komoku = "補助金・融資金等の助成の程度",
                                   .content = C::Division,
                                   .scale = three,
                                   .total = 4,
                                   .kubun = "-区分",
                                   .marks = presence("")};
    // Carries total 5, the last condition total of both farm sheets, and is numbered 17 or 15.
    static const SurveyRow farmSonota{
        .jyoken = sonotaJyoken, .komoku = "その他", .parts = asIs, .scale = three, .total = 5};
    // Takes the row by value, so the shared static keeps its 0 and each table gets a copy with a
    // number of its own.
    const auto numbered = [](SurveyRow row, qint32 n) {
        row.n = n;
        return row;
    };
    // Row 5 writes only a number above 0: 12 prints as "12.0", while 0 leaves the template's text
    // alone. In row 14 one item holds the price level as a word, and 中位の地域 picks choice 2. That
    // row also opens the second filler, as surveySecondFrom(7) is 14.
    static const QList<SurveyRow> tachi{
        farm1,
        {.n = 2,
         .jyoken = kKotsu,
         .komoku = "幅員",
         .parts = {{"1", "", ""}, {"2", "構造", ""}},
         .scale = five,
         .total = 1},
        farm3,
        farm4,
        {.n = 5,
         .jyoken = kShizen,
         .komoku = "保水の良否",
         .parts = {{.pattern = "#,##0.0", .positiveOnly = true}},
         .scale = five},
        {.n = 6, .jyoken = kShizen, .komoku = "礫の多少", .parts = asIs, .scale = three},
        {.n = 7, .jyoken = kShizen, .komoku = "かんがいの良否", .parts = asIs, .scale = five},
        {.n = 8, .jyoken = kShizen, .komoku = "排水の良否", .parts = asIs, .scale = five},
        {.n = 9,
         .jyoken = kShizen,
         .komoku = "水害の危険性",
         .content = C::Division,
         .scale = three,
         .kubun = "-区分",
         .marks = presence("")},
        {.n = 10,
         .jyoken = kShizen,
         .komoku = "その他の災害の危険性",
         .content = C::Division,
         .scale = three,
         .total = 2,
         .kubun = "-区分",
         .marks = presence("")},
        {.n = 11,
         .jyoken = kKakuchi,
         .komoku = "地積",
         .parts = {{.pattern = "###,###.##", .area = true}},
         .scale = five,
         .diff = D::Factor},
        {.n = 12, .jyoken = kKakuchi, .komoku = "形状", .parts = asIs, .scale = down, .diff = D::Factor},
        {.n = 13,
         .jyoken = kKakuchi,
         .komoku = "障害物による障害度",
         .content = C::Division,
         .scale = three,
         .diff = D::Factor,
         .kubun = "-区分",
         .marks = presence("")},
        {.n = 14,
         .jyoken = kKakuchi,
         .komoku = "価格水準が低い地域",
         .content = C::Choice,
         .choices = {"低い地域", "中位の地域", "高い地域"},
         .scale = down,
         .diff = D::Factor,
         .total = 3},
        numbered(farmRule, 15),
        numbered(farmAid, 16),
        numbered(farmSonota, 17),
    };
    // Row 12 reads the price level from three items, not from one as the paddy does. If the first
    // is blank and 価格水準が中位の地域 has a content, circle F_DATA12_2_c is shown and rank and
    // differential come from that second item. Row 10 puts the slope into part 1 and its direction
    // into part 2; a blank slope that has a rank prints as "0".
    static const QList<SurveyRow> hatake{
        farm1,
        {.n = 2,
         .jyoken = kKotsu,
         .komoku = "幅員",
         .parts = {{"2", "構造", ""}, {"1", "", ""}},
         .scale = five,
         .total = 1},
        farm3,
        farm4,
        {.n = 5, .jyoken = kShizen, .komoku = "礫の多少", .parts = asIs, .scale = five},
        {.n = 6, .jyoken = kShizen, .komoku = "作土の深さ", .parts = asIs, .scale = five},
        {.n = 7, .jyoken = kShizen, .komoku = "排水の良否", .parts = asIs, .scale = three},
        {.n = 8,
         .jyoken = kShizen,
         .komoku = "災害の危険性",
         .content = C::Division,
         .scale = three,
         .total = 2,
         .kubun = "-区分",
         .marks = presence("")},
        {.n = 9,
         .jyoken = kKakuchi,
         .komoku = "地積",
         .parts = {{.pattern = "###,###.##", .area = true}},
         .scale = three,
         .diff = D::Factor},
        {.n = 10,
         .jyoken = kKakuchi,
         .komoku = "傾斜の角度",
         .parts = {{.cell = "1", .slope = true}, {"2", "傾斜の方向", ""}},
         .scale = five,
         .diff = D::Factor},
        {.n = 11,
         .jyoken = kKakuchi,
         .komoku = "形状不整及び障害物による障害の程度",
         .content = C::Division,
         .scale = down,
         .diff = D::Factor,
         .kubun = "-区分",
         .marks = presence("形状不整及び障害物による障害の程度-有")},
        {.n = 12,
         .jyoken = kKakuchi,
         .komoku = "価格水準が低い地域",
         .content = C::PriceLevel,
         .parts = {{"1", "価格水準が低い地域", ""}, {"2", "価格水準が中位の地域", ""}, {"3", "価格水準が高い地域", ""}},
         .choices = {"低い地域", "中位の地域", "高い地域"},
         .scale = down,
         .diff = D::Factor,
         .total = 3},
        numbered(farmRule, 13),
        numbered(farmAid, 14),
        numbered(farmSonota, 15),
    };
    switch (eChiikiKbn) {
    case 1: return jyutaku;
    case 2: return bessou;
    // bSuburban is looked at for region kind 3 only, as in templateOf. The caller has to pass the
    // same flag to both, or the rows would not fit the template that was opened.
    case 3: return bSuburban ? kougai : shogyo;
    case 4: return kogyo;
    case 5: return mikom;
    case 6: return rinchi;
    case 7: return tachi;
    case 8: return hatake;
    // An unknown region kind gets an empty table, so looping over it writes nothing.
    default: return none;
    }
}

// Gives a printed row number, not an index into the table. For the residential sheet the first
// filler writes rows 1 to 13 and the second 14 to 33; for the paddy 1 to 13 and 14 to 17. Kind 3
// has one answer for both of its sheets, so their split has to stay at the same number.
qint32 surveySecondFrom(qint32 eChiikiKbn) {
    switch (eChiikiKbn) {
    case 1: return 14;
    case 3: return 15;
    case 7: return 14;
    default: return 0;
    }
}

// Has a meaning only for kinds where surveySecondFrom is above 0. A kind added here needs a
// starting row there as well.
bool surveySecondHeader(qint32 eChiikiKbn) {
    // The paddy's second filler continues the rows without a header of its own.
    return eChiikiKbn == 1 || eChiikiKbn == 3;
}

// ---- Form 6-2 --------------------------------------------------------------------------------------

const QList<KobetsuRow>& kobetsuRows(qint32 eChiikiKbn) {
    using C = KobetsuContent;
    using U = UseRule;
    // The position gives the circle: アスファルト is 1, 防塵 2, 未 3 and コンクリート 4. The criterion has to
    // equal the word, so a longer spelling would show no circle. A new word belongs at the end,
    // where it leaves the other numbers alone.
    static const QStringList paving{"アスファルト", "防塵", "未", "コンクリート"};
    static const QList<KobetsuRow> none;
    static const QList<KobetsuRow> tables[8] = {
        // 住宅地域; no cell of row 7
        {{1, kGairo, "系統及び連続性", C::Value1},
         {2, kGairo, "幅員", C::Range},
         {3, kGairo, "舗装", C::Circles, paving},
         {4, kKotsu, "最寄駅への接近性", C::Range},
         {5, kKotsu, "最寄商業施設への接近性", C::Range},
         {6, kKotsu, "幼稚園、小学校、公園、病院、官公署等へ接近性", C::Range},
         {8, kKakuchi, "地積", C::Range},
         {9, kKakuchi, "高低 　等高～", C::Height},
         {10, kSonotaJyoken, "その他", C::Value1}},
        // 別荘地域: blocks of free items (villaBlocks)
        {},
        // 商業地域; row 5's item by the use
        {{1, kGairo, "系統及び連続性", C::Value1},
         {2, kGairo, "幅員", C::Range},
         {3, kGairo, "舗装", C::Circles, paving},
         {4, kGairo, "歩道", C::Sidewalk},
         {5, kKotsu, "中心商業施設への接近性", C::Range, {}, U::OnlySuburban},
         {5, kKotsu, "商業地域の中心への接近性", C::Range, {}, U::NotSuburban},
         {6, kKotsu, "最寄駅への接近性", C::Range, {}, U::NotSuburban},
         {7, kKakuchi, "地積", C::Range},
         {8, kKakuchi, "高低 　等高～", C::Height},
         {9, kSonotaJyoken, "その他", C::Value1}},
        // 工業地域
        {{1, kGairo, "系統及び連続性", C::Value1},
         {2, kGairo, "幅員", C::Range},
         {3, kGairo, "舗装", C::Range},
         {4, kKotsu, "最寄交通機関との接近性", C::Range},
         {5, kKakuchi, "地積", C::Range},
         {6, kGyosei, "行政上の規制の程度", C::Value1},
         {7, kSonotaJyoken, "その他", C::Value1}},
        // 宅地見込地地域
        {{1, kKakuchi, "道路の位置、規模、系統等", C::Value1},
         {2, kKakuchi, "画地の形状、間口、奥行等", C::Value1},
         {3, kKakuchi, "高圧線下地", C::Value1},
         {4, kGyosei, "用途地域", C::MikomPart1},
         {4, kGyosei, "建ぺい率", C::MikomPart2},
         {4, kGyosei, "容積率", C::MikomPart3},
         {5, kSonota, "地盤の高低、地質、地勢等", C::Value1},
         {6, kSonota, "その他", C::Value1}},
        // 林地地域
        {{1, kKotsu, "最寄駅への接近性", C::Range},
         {2, kKotsu, "最寄集落への接近性", C::Range},
         {3, kKotsu, "搬出施設の構造", C::Range},
         {4, kKotsu, "搬出地点までの距離", C::Range},
         {5, kKotsu, "搬出地点から最寄市場までの距離", C::Range},
         {6, kShizen, "標高", C::Range},
         {7, kShizen, "方位", C::Value2},
         {8, kShizen, "傾斜", C::Range},
         {9, kSonotaJyoken, "その他", C::Value1}},
        // 田地地域
        {{1, kKotsu, "集落との接近性", C::Range},
         {2, kKotsu, "農道の状態", C::Range},
         {3, kShizen, "日照の良否", C::Value1},
         {4, kShizen, "土壌の良否", C::Value1},
         {5, kShizen, "礫の多少", C::Value1},
         {6, kShizen, "かんがいの良否", C::Value1},
         {7, kShizen, "排水の良否", C::Value1},
         {8, kShizen, "水害の危険性", C::Value1},
         {9, kShizen, "その他の災害の危険性", C::Value1},
         {10, kKakuchi, "障害物による障害度", C::Circles, {"ない", "ややある", "ある"}},
         {11, kKakuchi, "管理の程度", C::Value2},
         {12, kSonotaJyoken, "その他", C::Value1}},
        // 畑地地域
        {{1, kKotsu, "集落との接近性", C::Range},
         {2, kKotsu, "農道の状態", C::Range},
         {3, kShizen, "日照の良否", C::Value1},
         {4, kShizen, "土壌の良否", C::Value1},
         {5, kShizen, "礫の多少", C::Value1},
         {6, kShizen, "作土の深さ", C::Value2},
         {7, kShizen, "排水の良否", C::Value1},
         {8, kShizen, "災害の危険性", C::Hazard},
         {9, kKakuchi, "障害物による障害の程度", C::Value1},
         {10, kKakuchi, "管理の程度", C::Value2},
         {11, kSonotaJyoken, "その他", C::Value1}},
    };
    // The villa's empty list and an unknown kind look the same to a caller, so the villa has to be
    // told apart by its kind and printed through villaBlocks.
    return eChiikiKbn >= 1 && eChiikiKbn <= 8 ? tables[eChiikiKbn - 1] : none;
}

const QList<VillaBlock>& villaBlocks() {
    // Each first number is the one before plus kVillaBlockRows: 1, 8, 15, 22. The blocks cover
    // rows 1 to 7, 8 to 14, 15 to 21 and 22 to 28 without overlap, so a change of the block size
    // means new numbers here.
    static const QList<VillaBlock> blocks{{kGairo, 1}, {kKotsu, 8}, {kKakuchi, 15}, {kSonota, 22}};
    return blocks;
}

// The rule depends on the region kind alone; whether the use name is blank is for the caller to
// test.
KobetsuYouto kobetsuYouto(qint32 eChiikiKbn) {
    switch (eChiikiKbn) {
    case 1: return KobetsuYouto::Always;
    case 3:
    case 4:
    case 6: return KobetsuYouto::NotBlank;
    case 5: return KobetsuYouto::NotBlankPrintForm;
    // Covers kinds 2, 7 and 8 as well as any number outside 1 to 8.
    default: return KobetsuYouto::Never;
    }
}

// Translates between two numberings that part ways after 5: row kind 6 has no counterpart and
// gives 0, and 7 becomes 4. Subtracting 2 would therefore be wrong for both.
qint32 hikakuKbnOf(qint32 lnDataKbn) {
    switch (lnDataKbn) {
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    case 7: return 4;
    // 0 is not the number of any compared kind; it stands for a row without one, such as kind 6.
    default: return 0;
    }
}

// Builds the whole cell text. A height of "1.5" with "高い" gives "等高 ～ ( 1.5 )ｍ ( 高 )い". The height
// goes in as it is, so an empty one leaves its brackets with just the two spaces.
QString heightText(const QString& szHeight, const QString& szDirection) {
    // The default keeps an empty bracket for a direction that is blank or is neither of the two
    // words. The comparison takes the whole word, so "高" alone also ends up here. The final い
    // stands outside the bracket in all three forms.
    QString mark = QStringLiteral("(    )い");
    if (szDirection == QStringLiteral("高い"))
        mark = QStringLiteral("( 高 )い");
    else if (szDirection == QStringLiteral("低い"))
        mark = QStringLiteral("( 低 )い");
    return QStringLiteral("等高 ～ ( ") + szHeight + QStringLiteral(" )ｍ ") + mark;
}

}  // namespace pel::form6
