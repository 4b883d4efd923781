// Form 6-3 (地域要因調査票及び算定表) as data: the rows of every region kind's sheet, from which
// the pages are filled and the templates laid out.

#include "core/reports/form6/Form6Chiiki.h"

namespace pel::form6 {

namespace {

// Defines the rows of every 6-3 sheet as constant tables and hands them out through one lookup.
// Each sheet function fills a ChiikiSheet from shared condition names, grade scales and small
// helpers that make content parts and shape marks; chiikiSheet builds all of them on its first
// call, keeps them, and picks one by region kind. Numbers are positional throughout: a word's
// place in a list names its shape or circle, and a row's place in the list decides which filler
// writes it. The constants here are initialised at program start, so chiikiSheet must not be
// called from a static initialiser of another source file, which could run before them.
const QString kGairo = QStringLiteral("街路条件");
// Closes with total 2 on the sheets that begin with 街路条件, and with total 1 on the prospective
// housing, forest, paddy and upland sheets, which have no street rows. The total's number follows
// the condition's place on the sheet, not its name.
const QString kKotsu = QStringLiteral("交通・接近条件");
const QString kKankyo = QStringLiteral("環境条件");
// Used by the forest, paddy and upland sheets, where it takes the second place and so closes with
// total 2.
const QString kShizen = QStringLiteral("自然的条件");
// A condition of a single row on the sheets that have it, so that one row carries both its own
// differential and total 3.
const QString kTakuchika = QStringLiteral("宅地化条件");
// Belongs to the prospective housing sheet alone; its two rows ask their differential as
// SurveyDiff::Factor, where the other rows keep the default OneDecimal.
const QString kZosei = QStringLiteral("宅地造成条件");
const QString kGyosei = QStringLiteral("行政的条件");
const QString kSonotaJyoken = QStringLiteral("その他条件");

// Scales by grade.
const QStringList kFive{"優る", "やや優る", "普通", "やや劣る", "劣る"};                   // A
// A word's place in a scale, counted from 1, is its circle number. 普通 is grade 2 here but grade 3
// in kFive, so exchanging the two scales on a row moves the circle even for words both contain.
const QStringList kThree{"優る", "普通", "劣る"};                                           // B
// Runs from weak to strong, so 弱い shows circle 1 and 強い circle 5.
const QStringList kStrength{"弱い", "やや弱い", "普通", "やや強い", "強い"};                // C
// Residential row 25 does not use this list: its circles run the other way, 強い, 普通, 弱い, so 強い is
// grade 1 there and grade 3 here.
const QStringList kStrength3{"弱い", "普通", "強い"};                                       // D
// Graded by presence and not by quality: 無し is grade 3. The paddy and upland sheets use it for
// 宅地化等の影響, while the forest sheet grades the same item with kFive.
const QStringList kInfluence{"有る", "やや有る", "無し"};                                   // E
// For the water, sewer and gas rows of the residential sheet. The villa sheet grades its water and
// sewer rows with kThree instead, so the same item names need different words there.
const QStringList kSupply{"有", "可能", "無"};
// Has no grade better than 普通, which is therefore circle 1 and not circle 2 as in kThree.
const QStringList kLowerThree{"普通", "やや劣る", "劣る"};
// 無 comes last as grade 5. Residential rows 21 and 22 spell out lists of their own with an empty
// first grade, which moves 無 to circle 6 there.
const QStringList kHazard{"小さい", "やや小さい", "やや大きい", "大きい", "無"};
// The rows whose grades 1 and 2 are circles of the content (別荘 18 to 20).
const QStringList kAfterTwo{"", "", "優る", "普通", "劣る"};

// Content parts, as form 6-1 writes them.
SurveyPart text(const QString& cell, const QString& item = {}) {
    // The three values go in by position as cell, item and pattern. All are strings, so exchanging
    // two of them would still compile and would read or write the wrong place.
    return SurveyPart{cell, item, QString()};
}
// The base of the numeric helpers below, which add one flag each to its result. In this format
// notation "#,##0" shows a zero as 0, while "#,###" shows no digit for it, so the two patterns in
// the tables are not interchangeable.
SurveyPart number(const QString& cell, const QString& item, const QString& pattern) {
    return SurveyPart{cell, item, pattern};
}
// Written only when the number is not 0.
SurveyPart nonZero(const QString& cell, const QString& item, const QString& pattern) {
    // Starts from number() so that cell, item and pattern are set in one place and the helper
    // differs by its flag alone.
    SurveyPart part = number(cell, item, pattern);
    // The cell is left alone on a zero, unlike with blankZero, which writes it empty. A negative
    // number is still written, which is where this differs from positive().
    part.skipZero = true;
    return part;
}
// Written only when the number is above 0.
SurveyPart positive(const QString& cell, const QString& item, const QString& pattern) {
    SurveyPart part = number(cell, item, pattern);
    // Stricter than skipZero: 0 and negative numbers both leave the cell unwritten.
    part.positiveOnly = true;
    return part;
}
// Written, but blank when it reads as 0.
SurveyPart blankZero(const QString& cell, const QString& item, const QString& pattern = {}) {
    SurveyPart part = number(cell, item, pattern);
    // The cell is written in either case, so a zero clears whatever it held. The pattern may be
    // omitted, as the residential 舗装率 does.
    part.blankZero = true;
    return part;
}
// The paving with "舗装" after it, unless it says so already.
SurveyPart paving(const QString& cell) {
    SurveyPart part = text(cell, QStringLiteral("舗装"));
    // A content アスファルト is printed as アスファルト舗装, and アスファルト舗装 stays as it is, so the word is never
    // doubled.
    part.ensure = QStringLiteral("舗装");
    return part;
}

// Shapes by the words of a content; the detail of word `on` into cell `into`.
ChiikiMarks marks(const QStringList& words, const QString& item = {}) {
    // The fields not set here keep their defaults: shapes on, stem F_DATA, no detail and no
    // fallback word. With the words 凹型, 直型, 凸型 on row 11, the content 直型 in column 3 is word 2 and
    // shows F_DATA11_2_3.
    ChiikiMarks m;
    m.item = item;
    m.words = words;
    return m;
}
// Takes the marks by value and returns the changed copy, so it can wrap the result of marks()
// directly. `on` counts words from 1, and an empty `into` means the row's plain cell F_DATAn_c.
ChiikiMarks withDetail(ChiikiMarks m, const QString& detailItem, const QString& into, qint32 on) {
    m.detailItem = detailItem;
    m.detailCell = into;
    m.detailOn = on;
    return m;
}
// 洪水, 地すべり or その他 with its text into part 4 (騒音 … for the noise row).
ChiikiMarks disaster(const QStringList& words, const QString& otherItem) {
    // The detail is tied to word 3, so every list passed here must have its "other" word in third
    // place. Numbers 1 to 3 are then the shapes of the words and 4 is the free text: その他 on row 15
    // in column 2 shows F_DATA15_3_2 and fills part 4.
    return withDetail(marks(words), otherItem, QStringLiteral("4"), 3);
}
// 有 shows part 1 and writes the detail into part 3, 無 shows part 2.
ChiikiMarks presence(const QString& flagItem, const QString& detailItem) {
    // Numbers 1 and 2 are taken by the shapes, so the text goes into part 3. clearDetail stays
    // off, so 無 does not write part 3 at all. The flag comes first and the detail second;
    // flagged() and the forest sheet's aid pass opposite kinds of item.
    return withDetail(marks({"有", "無"}, flagItem), detailItem, QStringLiteral("3"), 1);
}
// 別荘 18 to 20: 有 shows grade circle 1 and writes the detail, 無 grade circle 2.
ChiikiMarks twoCircles(const QString& item) {
    // The item itself holds 有 or 無 and its "-有" companion holds the text, which goes into the
    // row's plain cell F_DATAn_c because no part is named.
    ChiikiMarks m = withDetail(marks({"有", "無"}), item + QStringLiteral("-有"), QString(), 1);
    // With this stem the words light the row's grade circles: 有 on row 18 in column 1 shows
    // F_CIR18_1_1 and 無 shows F_CIR18_2_1. The row's scale must leave grades 1 and 2 empty, as
    // kAfterTwo does, or a rank would light the same circles.
    m.stem = QStringLiteral("F_CIR");
    return m;
}

// This and the next three lists are matched against the standard area's use name, so their
// spelling must agree with YoutoName exactly.
const QStringList kNouka{"農家集落地域"};
// For residential row 19, which is written whole for these uses; every other use, farm villages
// among them, gets the differential asked with a blank rank.
const QStringList kResidential{"優良住宅地域", "標準住宅地域", "混在住宅地域"};
// Written whole on commercial rows 2, 17 and 26.
const QStringList kOrdinaryShops{"普通商業地域", "近隣商業地域"};
// Named as blankFor on commercial rows 2 and 26, where a use in neither list writes nothing. Row
// 17 sets otherBlank instead, so there a use in neither list still gets its differential.
const QStringList kHighShops{"高度商業地域", "準高度商業地域"};

// The residential sheet of 27 rows, and the only one with a user's use title. The two hazard rows
// need marks that differ from the helpers' defaults, so these are prepared before the table.
ChiikiSheet jyutaku() {
    const QString kiken = QStringLiteral("危険施設・処理施設等の有無");
    const QString zoning = QStringLiteral("用途地域等の地域・地区等");
    // The "-区分" item decides between 有 and 無, and the item without the suffix supplies the text.
    // On 有 the text goes into F_DATA21_c.
    ChiikiMarks hazard = withDetail(marks({"有", "無"}, kiken + QStringLiteral("-区分")), kiken, QString(), 1);
    // The row has no shapes for 有 and 無, only the text cell; the flag is read just to decide
    // whether that cell is filled.
    hazard.shapes = false;
    // On 無 the cell is written empty instead of being left as it was.
    hazard.clearDetail = true;
    ChiikiMarks flood = disaster({"洪水", "地すべり", "その他"}, QStringLiteral("洪水・地すべり等-その他"));
    // 洪水 or 地すべり writes part 4 empty here. The disaster rows of the other sheets leave clearDetail
    // off and do not touch part 4 for those words.
    flood.clearDetail = true;
    ChiikiSheet sheet;
    // Designated initialisers must follow the order in which ChiikiRow declares its fields, or the
    // table does not compile. On row 6 the empty first word keeps number 1 for the place name, so
    // 特, 急 and 普 are shapes 2 to 4 and the figure is part 5. Row 23 shares its circles: grade 3 in
    // column 2 is 5 × (2 − 1) + 3 = 8, so it shows F_CIR23_8_4.
    sheet.rows = {
        {.n = 1, .jyoken = kGairo, .komoku = "幅員", .parts = {number("", "幅員", "#,##0.0")}, .scale = kThree},
        {.n = 2,
         .jyoken = kGairo,
         .komoku = "舗装",
         .parts = {paving("1"), blankZero("2", "舗装率")},
         .scale = kThree},
        {.n = 3, .jyoken = kGairo, .komoku = "配置", .scale = kThree},
        {.n = 4, .jyoken = kGairo, .komoku = "系統及び連続性", .scale = kThree, .total = 1},
        {.n = 5,
         .jyoken = kKotsu,
         .komoku = "最寄駅への接近性",
         .parts = {text("1", "最寄駅への接近性-場所"), nonZero("2", "最寄駅への接近性", "#,##0")},
         .scale = kFive},
        {.n = 6,
         .jyoken = kKotsu,
         .komoku = "都心への接近性",
         .parts = {text("1", "都心への接近性-場所"), positive("5", "都心への接近性", "#,##0.00")},
         .marks = {marks({"", "特", "急", "普"}, "都心への接近性-区分")},
         .scale = kFive},
        {.n = 7,
         .jyoken = kKotsu,
         .komoku = "最寄商業施設への接近性-距離",
         .parts = {text("1", "最寄商業施設への接近性-場所"), number("2", "最寄商業施設への接近性-距離", "#,##0")},
         .scale = kFive},
        {.n = 8, .jyoken = kKotsu, .komoku = "最寄商業施設の性格", .scale = kThree},
        {.n = 9,
         .jyoken = kKotsu,
         .komoku = "小学校・公園・病院・官公署等-施設まで",
         .parts = {number("", "", "#,###")},
         .scale = kFive,
         .total = 2},
        {.n = 10, .jyoken = kKankyo, .komoku = "日照・温度・湿度・通風等", .scale = kThree},
        {.n = 11, .jyoken = kKankyo, .komoku = "眺望・景観・地勢・地盤等", .scale = kThree},
        {.n = 12,
         .jyoken = kKankyo,
         .komoku = "居住者の増減・家族の構成等",
         .scale = kThree,
         .use = {.fullFor = kNouka, .otherBlank = true}},
        {.n = 13,
         .jyoken = kKankyo,
         .komoku = "社会的環境の良否",
         .scale = {"特に優る", "相当に優る", "優る", "やや優る", "普通", "劣る"}},
        {.n = 14,
         .jyoken = kKankyo,
         .komoku = "画地の標準的面積",
         .parts = {number("", "", "#,##0.00")},
         .scale = {"特に優る", "相当に優る", "優る", "普通", "劣る"}},
        {.n = 15, .jyoken = kKankyo, .komoku = "各画地の配置の状態", .scale = kThree},
        {.n = 16,
         .jyoken = kKankyo,
         .komoku = "土地の利用度",
         .parts = {positive("", "", "#,##0")},
         .scale = kThree,
         .use = {.noKakusaFor = {"優良住宅地域"}}},
        {.n = 17, .jyoken = kKankyo, .komoku = "周辺の利用の状態", .scale = kThree},
        {.n = 18, .jyoken = kKankyo, .komoku = "上水道", .scale = kSupply},
        {.n = 19,
         .jyoken = kKankyo,
         .komoku = "下水道",
         .scale = kSupply,
         .use = {.fullFor = kResidential, .otherBlank = true}},
        {.n = 20, .jyoken = kKankyo, .komoku = "都市ガス等", .scale = kSupply},
        {.n = 21,
         .jyoken = kKankyo,
         .komoku = kiken,
         .marks = {hazard},
         .scale = {"", "小さい", "やや小さい", "やや大きい", "大きい", "無"}},
        {.n = 22,
         .jyoken = kKankyo,
         .komoku = "洪水・地すべり等",
         .marks = {flood},
         .scale = {"", "小|小さい", "やや小|やや小さい", "やや大|やや大きい", "大|大きい", "無"}},
        {.n = 23,
         .jyoken = kKankyo,
         .komoku = "騒音・大気汚染等",
         .parts = {text("1", "騒音・大気汚染等-騒音"), text("2")},
         .scale = {"小|小さい", "やや小|やや小さい", "同じ|ほぼ同じ", "やや大|やや大きい", "大|大きい"},
         .total = 3,
         .shared = 5,
         .comparedOnly = true},
        {.n = 24,
         .jyoken = kGyosei,
         .komoku = zoning,
         .parts = {text("1"), number("2", zoning + "-建ぺい率", "#,###"), number("3", zoning + "-容積率", "#,###")},
         .scale = kStrength},
        {.n = 25,
         .jyoken = kGyosei,
         .komoku = "その他の規制",
         .parts = {text("")},
         .scale = {"強い", "普通", "弱い"},
         .total = 4},
        {.n = 26, .jyoken = kSonotaJyoken, .komoku = "将来の動向", .scale = kFive},
        {.n = 27, .jyoken = kSonotaJyoken, .komoku = "その他", .parts = {text("")}, .scale = kThree, .total = 5},
    };
    // An index from 0, not a row number: rows[17] is the row with n = 18, 上水道. Adding or removing
    // a row above it requires changing this value too, or a row moves to the other filler.
    sheet.second = 17;
    sheet.youto1 = QStringLiteral("F_YOUTO_NAME1");
    sheet.youto2 = QStringLiteral("F_YOUTO_NAME2");
    // Makes the user's use title part of the run, after the first filler's rows and before the
    // second's.
    sheet.userTitle = true;
    return sheet;
}

// The villa sheet of 24 rows. Rows 18 to 20 use their circles twice over: 1 and 2 for the content,
// 3 to 5 for the rank.
ChiikiSheet bessou() {
    ChiikiSheet sheet;
    // On rows 18 to 20 one column can show two circles: with 有 and the rank 劣る, row 18 shows
    // F_CIR18_1_c and F_CIR18_5_c. Row 17 has just two grades, so it needs circles 1 and 2 alone.
    sheet.rows = {
        {.n = 1,
         .jyoken = kGairo,
         .komoku = "幅員",
         .parts = {number("1", "幅員", "#,##0.0"), text("2", "舗装")},
         .scale = kThree},
        {.n = 2, .jyoken = kGairo, .komoku = "系統及び連続性", .scale = kThree, .total = 1},
        {.n = 3,
         .jyoken = kKotsu,
         .komoku = "交通施設との関係位置",
         .parts = {text("1", "交通施設との関係位置-交通施設"), number("2", "交通施設との関係位置", "#,##0")},
         .scale = kFive},
        {.n = 4,
         .jyoken = kKotsu,
         .komoku = "都心への接近性",
         .parts = {text("1", "都心への接近性-場所"), positive("2", "都心への接近性", "#,##0")},
         .scale = kThree},
        {.n = 5, .jyoken = kKotsu, .komoku = "観光資源の配置の状態", .scale = kThree},
        {.n = 6, .jyoken = kKotsu, .komoku = "利便施設・ﾚｸﾘｪｰｼｮﾝ施設の配置の状態", .scale = kThree, .total = 2},
        {.n = 7, .jyoken = kKankyo, .komoku = "景観の良否", .scale = kFive},
        {.n = 8, .jyoken = kKankyo, .komoku = "日照・温度等の気象の状態", .scale = kThree},
        {.n = 9, .jyoken = kKankyo, .komoku = "傾斜等の地勢の状態", .parts = {number("", "", "#,##0")}, .scale = kFive},
        {.n = 10, .jyoken = kKankyo, .komoku = "樹木等自然環境の良否", .scale = kFive},
        {.n = 11,
         .jyoken = kKankyo,
         .komoku = "地域の名声・知名度等",
         .scale = {"特に優る", "相当に優る", "優る", "普通", "劣る"}},
        {.n = 12,
         .jyoken = kKankyo,
         .komoku = "各画地の面積・配置の状態",
         .parts = {number("", "", "#,##0.00")},
         .scale = kThree},
        {.n = 13, .jyoken = kKankyo, .komoku = "周辺の利用の状態", .scale = kThree},
        {.n = 14, .jyoken = kKankyo, .komoku = "上水道", .scale = kThree},
        {.n = 15, .jyoken = kKankyo, .komoku = "下水道", .scale = kThree},
        {.n = 16, .jyoken = kKankyo, .komoku = "温泉Ａ", .scale = kThree},
        {.n = 17, .jyoken = kKankyo, .komoku = "温泉Ｂ", .scale = {"有", "無"}},
        {.n = 18,
         .jyoken = kKankyo,
         .komoku = "危険処理施設への接近の程度",
         .marks = {twoCircles("危険処理施設への接近の程度")},
         .scale = kAfterTwo},
        {.n = 19,
         .jyoken = kKankyo,
         .komoku = "洪水・地すべり等の災害発生の危険性",
         .marks = {twoCircles("洪水・地すべり等の災害発生の危険性")},
         .scale = kAfterTwo},
        {.n = 20,
         .jyoken = kKankyo,
         .komoku = "騒音・振動等の公害発生の程度",
         .marks = {twoCircles("騒音・振動等の公害発生の程度")},
         .scale = kAfterTwo,
         .total = 3},
        {.n = 21, .jyoken = kGyosei, .komoku = "公法上規制の程度", .parts = {text("")}, .scale = kStrength3, .total = 4},
        {.n = 22, .jyoken = kSonotaJyoken, .komoku = "管理体制の整備の状態", .scale = kThree},
        {.n = 23, .jyoken = kSonotaJyoken, .komoku = "将来の動向", .scale = kFive},
        {.n = 24, .jyoken = kSonotaJyoken, .komoku = "その他", .scale = kThree, .total = 5},
    };
    // rows[13] is row 14, 上水道, where the second filler begins.
    sheet.second = 13;
    // The first cell carries no number on this sheet, while the other sheets that name one use
    // F_YOUTO_NAME1. The string must match the name defined in the template.
    sheet.youto1 = QStringLiteral("F_YOUTO_NAME");
    sheet.youto2 = QStringLiteral("F_YOUTO_NAME2");
    return sheet;
}

// The commercial sheet of 35 rows for kind 3 when the suburban layout is not asked for. Several
// rows depend on whether the standard area is an ordinary or a high-grade commercial district.
ChiikiSheet shogyo() {
    // Runs from few to many, so 多い is grade 5. The row using it shares one set of circles: 多い in
    // column 3 is 5 × (3 − 1) + 5 = 15, which shows F_CIR8_15_4.
    const QStringList passengers{"少ない", "やや少ない", "ほぼ同じ", "やや多い", "多い"};
    ChiikiSheet sheet;
    // Row 8 prints the station name from the item that belongs to row 9, because its own item
    // holds the passenger grade. On row 4 both 普通 and 優る show F_CIR4_1_c, and both やや劣る and やや優る
    // show F_CIR4_2_c.
    sheet.rows = {
        {.n = 1,
         .jyoken = kGairo,
         .komoku = "幅員",
         .parts = {number("1", "幅員", "#,##0.0"), text("2", "幅員-街路の種類"), text("3", "幅員-名称")},
         .scale = kThree},
        {.n = 2,
         .jyoken = kGairo,
         .komoku = "舗装",
         .parts = {paving("1"), text("2", "舗装率")},
         .scale = kThree,
         .use = {.fullFor = kOrdinaryShops, .blankFor = kHighShops}},
        {.n = 3, .jyoken = kGairo, .komoku = "歩道", .parts = {number("", "歩道", "#,##0.0")}, .scale = kThree},
        // The slope's better words share the grades of the worse.
        {.n = 4, .jyoken = kGairo, .komoku = "勾配", .scale = {"普通|優る", "やや劣る|やや優る", "劣る"}},
        {.n = 5, .jyoken = kGairo, .komoku = "系統及び連続性", .scale = kFive},
        {.n = 6, .jyoken = kGairo, .komoku = "街区の整然性", .scale = kThree},
        {.n = 7, .jyoken = kGairo, .komoku = "街区の施設の状態", .scale = kThree, .total = 1},
        {.n = 8,
         .jyoken = kKotsu,
         .komoku = "最寄駅の乗降客の数",
         .parts = {text("1", "最寄駅への接近性-場所")},
         .scale = passengers,
         .shared = 5},
        {.n = 9,
         .jyoken = kKotsu,
         .komoku = "最寄駅への接近性",
         .parts = {text("1", "最寄駅への接近性-場所"), nonZero("2", "最寄駅への接近性", "#,##0")},
         .scale = kFive},
        {.n = 10,
         .jyoken = kKotsu,
         .komoku = "官公署との接近性",
         .parts = {text("1", "官公署との接近性-官公署名"), number("2", "官公署との接近性", "#,##0")},
         .scale = {"優る", "やや優る", "普通"}},
        {.n = 11, .jyoken = kKotsu, .komoku = "駐車場の整備の状態", .scale = kThree},
        {.n = 12, .jyoken = kKotsu, .komoku = "交通規制の状態", .scale = kThree, .total = 2},
        {.n = 13, .jyoken = kKankyo, .komoku = "デパート・大型店の数・延面積", .scale = kFive},
        {.n = 14, .jyoken = kKankyo, .komoku = "全国的規模の店舗等の延面積", .scale = kFive},
        {.n = 15, .jyoken = kKankyo, .komoku = "娯楽施設の状態", .scale = kThree},
        {.n = 16, .jyoken = kKankyo, .komoku = "不適合な施設の状態", .scale = kLowerThree},
        {.n = 17,
         .jyoken = kKankyo,
         .komoku = "その他の客等を誘引する施設の状態",
         .scale = kThree,
         .use = {.fullFor = kOrdinaryShops, .otherBlank = true}},
        {.n = 18, .jyoken = kKankyo, .komoku = "背後地の人口の状態", .scale = kFive},
        {.n = 19, .jyoken = kKankyo, .komoku = "背後地の範囲", .scale = kFive},
        {.n = 20, .jyoken = kKankyo, .komoku = "顧客の購買力等", .scale = kFive},
        {.n = 21, .jyoken = kKankyo, .komoku = "店舗の協業化の状態", .scale = kFive},
        {.n = 22, .jyoken = kKankyo, .komoku = "高度利用の状態", .scale = kFive},
        {.n = 23, .jyoken = kKankyo, .komoku = "顧客の通行量", .scale = kFive},
        {.n = 24, .jyoken = kKankyo, .komoku = "店舗の連たん性", .scale = kFive},
        {.n = 25, .jyoken = kKankyo, .komoku = "営業時間の長短", .scale = kThree},
        {.n = 26,
         .jyoken = kKankyo,
         .komoku = "犯罪発生等の状態",
         .scale = kLowerThree,
         .use = {.fullFor = kOrdinaryShops, .blankFor = kHighShops}},
        {.n = 27, .jyoken = kKankyo, .komoku = "地質・地盤等", .scale = kThree},
        // Any content but 洪水 and 地すべり, a blank one too, counts as その他.
        {.n = 28,
         .jyoken = kKankyo,
         .komoku = "洪水、地すべり、高潮、崖くずれ等",
         .marks = {[] {
             // Built in a lambda because the field has to be given as a single expression, while
             // elseK can only be set on a finished value.
             ChiikiMarks m = disaster({"洪水", "地すべり", "その他"}, QStringLiteral("洪水・地すべり等-その他"));
             // A blank content thus shows F_DATA28_3_c and, counting as word 3, also writes the
             // text of その他 into part 4. The disaster rows of the other sheets keep 0 and show no
             // shape in that case.
             m.elseK = 3;
             return m;
         }()},
         .scale = kHazard,
         .total = 3},
        // The ratio is printed in tenths.
        {.n = 29,
         .jyoken = kGyosei,
         .komoku = "容積率",
         .parts = {[] {
             SurveyPart part = number("", "容積率", "#,###");
             // A ratio of 400 is printed as 40. The ratios on the residential, factory and
             // prospective housing sheets are not divided.
             part.divide = 10;
             return part;
         }()},
         .scale = kFive},
        {.n = 30, .jyoken = kGyosei, .komoku = "高さ制限による規制", .scale = kFive},
        {.n = 31, .jyoken = kGyosei, .komoku = "防火地域等の指定による規制", .scale = kFive},
        {.n = 32, .jyoken = kGyosei, .komoku = "用途地域等の地域・地区等", .parts = {text("")}, .scale = kFive},
        {.n = 33, .jyoken = kGyosei, .komoku = "その他の規制", .scale = kStrength3, .total = 4},
        {.n = 34, .jyoken = kSonotaJyoken, .komoku = "将来の動向", .scale = kFive},
        {.n = 35, .jyoken = kSonotaJyoken, .komoku = "その他", .scale = kThree, .total = 5},
    };
    // rows[17] is row 18, 背後地の人口の状態, so the split falls inside 環境条件 and the second filler writes
    // that condition's total.
    sheet.second = 17;
    sheet.youto1 = QStringLiteral("F_YOUTO_NAME1");
    sheet.youto2 = QStringLiteral("F_YOUTO_NAME2");
    return sheet;
}

// The suburban roadside layout; its second filler writes its rows in the order of the commercial
// one's, so 背後地の状態 and 顧客の購買力等 come before 大型店等.
ChiikiSheet shogyoKougai() {
    ChiikiSheet sheet;
    // The list order is not the order of n here: rows 16 and 17 stand between 12 and 13. Cells and
    // circles are named by n, so this changes when a row is written and not where it is printed;
    // code must not take n − 1 as the index.
    sheet.rows = {
        {.n = 1,
         .jyoken = kGairo,
         .komoku = "幅員",
         .parts = {number("1", "幅員", "#,##0.0"), text("2", "幅員-街路の種類"), text("3", "幅員-名称")},
         .scale = kFive},
        {.n = 2, .jyoken = kGairo, .komoku = "歩道", .parts = {number("", "歩道", "#,##0.0")}, .scale = kThree},
        {.n = 3, .jyoken = kGairo, .komoku = "勾配", .scale = kFive},
        {.n = 4, .jyoken = kGairo, .komoku = "構造", .scale = kThree},
        {.n = 5, .jyoken = kGairo, .komoku = "系統及び連続性", .scale = kFive, .total = 1},
        {.n = 6,
         .jyoken = kKotsu,
         .komoku = "最寄駅への接近性",
         .parts = {text("1", "最寄駅への接近性-場所"), nonZero("2", "最寄駅への接近性", "#,##0")},
         .scale = kFive},
        {.n = 7, .jyoken = kKotsu, .komoku = "都市中心部への接近性", .parts = {text("")}, .scale = kFive},
        {.n = 8,
         .jyoken = kKotsu,
         .komoku = "公共公益施設への接近性",
         .parts = {text("1", "公共公益施設への接近性-場所"), number("2", "公共公益施設への接近性", "#,##0")},
         .scale = kFive},
        {.n = 9, .jyoken = kKotsu, .komoku = "主要幹線道路等との接近性", .parts = {text("")}, .scale = kFive, .total = 2},
        {.n = 10, .jyoken = kKankyo, .komoku = "交通量", .scale = kFive},
        {.n = 11, .jyoken = kKankyo, .komoku = "店舗の種類", .scale = kFive},
        {.n = 12, .jyoken = kKankyo, .komoku = "店舗の連たん性", .scale = kFive},
        {.n = 16, .jyoken = kKankyo, .komoku = "背後地の状態", .scale = kThree},
        {.n = 17, .jyoken = kKankyo, .komoku = "顧客の購買力等", .scale = kThree},
        {.n = 13, .jyoken = kKankyo, .komoku = "大型店等の有無、進出の程度", .scale = kFive},
        {.n = 14, .jyoken = kKankyo, .komoku = "営業時間の長短", .scale = kThree},
        {.n = 15, .jyoken = kKankyo, .komoku = "その他の客等を誘引する施設の状態", .scale = kThree},
        {.n = 18,
         .jyoken = kKankyo,
         .komoku = "洪水、地すべり、高潮、崖くずれ等",
         .marks = {disaster({"洪水", "地すべり", "その他"}, QStringLiteral("洪水・地すべり等-その他"))},
         .scale = kHazard,
         .total = 3},
        {.n = 19, .jyoken = kGyosei, .komoku = "地域・地区の規制", .scale = kFive},
        {.n = 20, .jyoken = kGyosei, .komoku = "その他", .scale = kStrength3, .total = 4},
        {.n = 21, .jyoken = kSonotaJyoken, .komoku = "将来の動向", .scale = kFive},
        {.n = 22, .jyoken = kSonotaJyoken, .komoku = "その他", .scale = kThree, .total = 5},
    };
    // rows[12] is the row with n = 16, 背後地の状態, because of the changed order; row 13 follows two
    // places later at rows[14]. Sorting the list by n would make the second filler begin with a
    // different row.
    sheet.second = 12;
    sheet.youto1 = QStringLiteral("F_YOUTO_NAME1");
    sheet.youto2 = QStringLiteral("F_YOUTO_NAME2");
    return sheet;
}

// The factory sheet of 21 rows. Its wharf row depends both on the use of the standard area and on
// a flag of the item.
ChiikiSheet kogyo() {
    ChiikiSheet sheet;
    // Row 6 passes two tests before its distance is printed: the use must be 大工場地域, and 公共岸壁-区分
    // must not hold 無. For 中小工場地域 the differential is asked with a blank rank, and any other use
    // writes nothing.
    sheet.rows = {
        {.n = 1,
         .jyoken = kGairo,
         .komoku = "幅員",
         .parts = {number("1", "幅員", "#,##0.0"), text("2", "種類")},
         .scale = kFive},
        {.n = 2, .jyoken = kGairo, .komoku = "舗装", .parts = {paving("1"), text("2", "舗装率")}, .scale = kFive},
        {.n = 3, .jyoken = kGairo, .komoku = "配置", .scale = kThree},
        {.n = 4, .jyoken = kGairo, .komoku = "系統及び連続性", .scale = kFive, .total = 1},
        {.n = 5,
         .jyoken = kKotsu,
         .komoku = "都心への接近性",
         .parts = {text("1", "都心への接近性-場所"), positive("2", "都心への接近性", "#,##0.0")},
         .scale = kFive},
        // The wharf prints for large factories only; small ones print its differential alone.
        {.n = 6,
         .jyoken = kKotsu,
         .komoku = "公共岸壁",
         .parts = {number("", "公共岸壁", "#,##0")},
         .scale = kThree,
         .use = {.fullFor = {"大工場地域"}, .blankFor = {"中小工場地域"}},
         .content = ChiikiContent::PartsUnlessNo},
        {.n = 7, .jyoken = kKotsu, .komoku = "空港との接近性", .parts = {number("", "", "#,##0.0")}, .scale = kThree},
        {.n = 8,
         .jyoken = kKotsu,
         .komoku = "高速道路Ｉ．Ｃ．への接近性",
         .parts = {number("", "", "#,##0.0")},
         .scale = kFive},
        {.n = 9,
         .jyoken = kKotsu,
         .komoku = "主要交通機関との接近性等",
         .parts = {text("1", "主要交通機関との接近性等-駅名"), number("2", "主要交通機関との接近性等", "#,##0")},
         .scale = kFive},
        {.n = 10, .jyoken = kKotsu, .komoku = "関連産業との関係位置", .scale = kFive, .total = 2},
        {.n = 11, .jyoken = kKankyo, .komoku = "動力資源", .scale = kThree},
        {.n = 12, .jyoken = kKankyo, .komoku = "工業用水", .scale = kThree},
        {.n = 13, .jyoken = kKankyo, .komoku = "工業排水", .scale = kThree},
        {.n = 14, .jyoken = kKankyo, .komoku = "水質の汚濁・大気の汚染等", .scale = kFive},
        {.n = 15,
         .jyoken = kKankyo,
         .komoku = "洪水、地すべり、高潮、崖くずれ等",
         .marks = {disaster({"洪水", "地すべり", "その他"}, QStringLiteral("洪水・地すべり等-その他"))},
         .scale = kHazard},
        {.n = 16, .jyoken = kKankyo, .komoku = "地質、地盤等", .scale = kThree, .total = 3},
        {.n = 17, .jyoken = kGyosei, .komoku = "助成", .parts = {text("")}, .scale = kThree},
        {.n = 18,
         .jyoken = kGyosei,
         .komoku = "規制",
         .parts = {text("1"), text("2", "規制-その他の地域地区"), number("3", "規制-建ぺい率", "#,###"),
                   number("4", "規制-容積率", "#,###")},
         .scale = kStrength},
        {.n = 19, .jyoken = kGyosei, .komoku = "その他の規制", .parts = {text("")}, .scale = kStrength3, .total = 4},
        {.n = 20, .jyoken = kSonotaJyoken, .komoku = "工場進出の動向", .scale = kFive},
        {.n = 21, .jyoken = kSonotaJyoken, .komoku = "その他", .scale = kThree, .total = 5},
    };
    // rows[13] is row 14, 水質の汚濁・大気の汚染等.
    sheet.second = 13;
    sheet.youto1 = QStringLiteral("F_YOUTO_NAME1");
    sheet.youto2 = QStringLiteral("F_YOUTO_NAME2");
    return sheet;
}

// The prospective housing sheet of 21 rows. It has no street condition, so access takes total 1,
// environment 2 and land development 3. Long item names used as prefixes are held in locals to
// keep the related items spelled alike.
ChiikiSheet mikom() {
    const QString school = QStringLiteral("幼稚園・学校・病院等");
    const QString zoning = QStringLiteral("用途地域等の地域・地区等");
    // The stem of the cost item and of the five price-level items. The rank and differential come
    // from one of those five, so this bare name serves as the row's label and prefix.
    const QString grading = QStringLiteral("難易及び必要の程度");
    const QString view = QStringLiteral("眺望・景観・地勢・地盤等");
    // The two empty words reserve numbers 1 and 2 for 平坦地 and 丘陵地 in the marks before it, so 南面 is
    // F_DATA9_3_c and 北面 F_DATA9_4_c. Without them the directions would light the shapes of the
    // terrain.
    ChiikiMarks south = marks({"", "", "南面", "北面"}, view + QStringLiteral("-方角"));
    // The direction is shown only after 丘陵地, word 2 of the preceding marks. This needs `south` to
    // stay behind the terrain marks in the row's list.
    south.after = 2;
    ChiikiSheet sheet;
    // On rows 14 and 15 the second grade is empty, so circle 2 is never lit and 小さい is circle 3.
    // Row 16 shares circles in steps of three: ほぼ同じ in column 3 is 3 × (3 − 1) + 2 = 8, so
    // F_CIR16_8_4. Row 17 takes the first of its five variants that the standard area ranks, and
    // is left out when none is ranked.
    sheet.rows = {
        {.n = 1,
         .jyoken = kKotsu,
         .komoku = "最寄駅への接近性-時間",
         .parts = {text("1", "最寄駅への接近性-場所"), nonZero("2", "最寄駅への接近性-距離", "#,##0.0"),
                   nonZero("3", "最寄駅への接近性-時間", "#,##0.00"), blankZero("4", "バス停距離", "#,##0")},
         .scale = kFive},
        {.n = 2, .jyoken = kKotsu, .komoku = "最寄駅の性格", .scale = kThree},
        {.n = 3,
         .jyoken = kKotsu,
         .komoku = "最寄駅から都心への接近性",
         .parts = {text("1", "最寄駅から都心への接近性-駅名"), nonZero("2", "", "#,##0.0")},
         .scale = kThree},
        {.n = 4,
         .jyoken = kKotsu,
         .komoku = "最寄商業施設への接近性",
         .parts = {text("1", "最寄商業施設への接近性-場所"), nonZero("2", "", "#,##0.0")},
         .scale = kThree},
        {.n = 5, .jyoken = kKotsu, .komoku = "最寄商業施設の性格", .scale = kThree},
        {.n = 6,
         .jyoken = kKotsu,
         .komoku = school,
         .parts = {nonZero("1", school + "-幼稚園", "#,##0.0"), nonZero("2", school + "-小学校", "#,##0.0"),
                   nonZero("3", school + "-公園", "#,##0.0"), nonZero("4", school + "-病院", "#,##0.0"),
                   nonZero("5", school + "-官公署", "#,##0.0"), nonZero("6", "", "#,##0.0")},
         .scale = kThree},
        {.n = 7, .jyoken = kKotsu, .komoku = "周辺幹線道路への接近性等", .scale = kThree, .total = 1},
        {.n = 8, .jyoken = kKankyo, .komoku = "日照・温度・湿度・通風等", .scale = kThree},
        {.n = 9,
         .jyoken = kKankyo,
         .komoku = view,
         .marks = {marks({"平坦地", "丘陵地"}, view + QStringLiteral("-状態")), south},
         .scale = kThree},
        {.n = 10,
         .jyoken = kKankyo,
         .komoku = "上水道・電気等",
         .parts = {nonZero("1", "", "#,##0"), nonZero("2", "上水道・電気等-上水道", "#,##0")},
         .scale = kThree},
        {.n = 11, .jyoken = kKankyo, .komoku = "住宅地域等の性格規模等", .scale = kFive},
        {.n = 12, .jyoken = kKankyo, .komoku = "市街化進行の程度", .scale = kFive},
        // The content stands in for the rank of the differential when there is one.
        {.n = 13,
         .jyoken = kKankyo,
         .komoku = "人口・財政・教育施設等",
         .parts = {text("")},
         .scale = {"劣る", "やや劣る", "ほぼ同じ", "やや優る", "優る"},
         .rankArg = ChiikiRankArg::ContentOrRank,
         .shared = 5,
         .comparedOnly = true},
        {.n = 14,
         .jyoken = kKankyo,
         .komoku = "変電所・ガスタンク等",
         .parts = {text("1"), blankZero("2", "変電所・ガスタンク等-距離１", "#,##0"),
                   text("3", "変電所・ガスタンク等-場所２"), blankZero("4", "変電所・ガスタンク等-距離２", "#,##0")},
         .scale = {"無", "", "小さい", "やや大きい"}},
        {.n = 15,
         .jyoken = kKankyo,
         .komoku = "洪水・地すべり",
         .marks = {disaster({"洪水", "地すべり", "その他"}, QStringLiteral("洪水・地すべり-その他"))},
         .scale = {"無", "", "小さい", "やや大きい"}},
        {.n = 16,
         .jyoken = kKankyo,
         .komoku = "騒音・大気汚染等",
         .marks = {disaster({"騒音", "大気汚染", "その他"}, QStringLiteral("騒音・大気汚染等-その他"))},
         .scale = {"やや大きい", "ほぼ同じ", "やや小さい"},
         .total = 2,
         .shared = 3},
        // The standard area's price level decides which of the five items the row shows.
        {.n = 17,
         .jyoken = kZosei,
         .komoku = grading,
         .parts = {nonZero("1", grading + "-造成費", "#,##0")},
         .scale = {"易しい", "やや易しい", "普通", "やや難しい", "難しい"},
         .diff = SurveyDiff::Factor,
         .content = ChiikiContent::Grading,
         .variants = {grading + "（価格水準低）", grading + "（価格水準やや低）", grading + "（価格水準中位）",
                      grading + "（価格水準やや高）", grading + "（価格水準高）"}},
        {.n = 18,
         .jyoken = kZosei,
         .komoku = "宅地としての有効利用度",
         .parts = {nonZero("", "", "#,##0")},
         .scale = {"高い", "やや高い", "普通", "やや低い", "低い"},
         .diff = SurveyDiff::Factor,
         .total = 3},
        {.n = 19,
         .jyoken = kGyosei,
         .komoku = zoning,
         .parts = {text("1"), number("2", zoning + "-建ぺい率", "#,###"), number("3", zoning + "-容積率", "#,###"),
                   text("4", zoning + "-その他")},
         .scale = kStrength},
        {.n = 20, .jyoken = kGyosei, .komoku = "その他の規制", .parts = {text("")}, .scale = kStrength3, .total = 4},
        {.n = 21, .jyoken = kSonotaJyoken, .komoku = "その他", .parts = {text("")}, .scale = kThree, .total = 5},
    };
    // rows[12] is row 13, 人口・財政・教育施設等.
    sheet.second = 12;
    sheet.youto1 = QStringLiteral("F_YOUTO_NAME1");
    sheet.youto2 = QStringLiteral("F_YOUTO_NAME2");
    // Set on this sheet alone, so both use-name cells take the name from GetPrintYoutoName here.
    sheet.printForm = true;
    return sheet;
}

// The forest sheet of 18 rows, written by one filler.
ChiikiSheet rinchi() {
    // Here the item itself holds 有 or 無 and its "-有" companion the text, the reverse of flagged()
    // below. For 行政上の助成 the content 有 shows F_DATA15_1_c and writes 行政上の助成-有 into part 3.
    const auto aid = [](const QString& item) { return presence(item, item + QStringLiteral("-有")); };
    ChiikiSheet sheet;
    // Road width is a row of 交通・接近条件 on this sheet, as it is on the paddy and upland ones, since
    // there is no 街路条件 to hold it.
    sheet.rows = {
        {.n = 1,
         .jyoken = kKotsu,
         .komoku = "最寄駅への接近性",
         .parts = {text("1", "最寄駅への接近性-場所"), nonZero("2", "最寄駅への接近性", "#,##0")},
         .scale = kFive},
        {.n = 2,
         .jyoken = kKotsu,
         .komoku = "最寄集落への接近性",
         .parts = {text("1", "最寄集落への接近性-場所"), number("2", "最寄集落への接近性", "#,##0")},
         .scale = kThree},
        {.n = 3,
         .jyoken = kKotsu,
         .komoku = "幅員",
         .parts = {number("1", "幅員", "#,##0.0"), text("2", "舗装")},
         .scale = kFive},
        {.n = 4,
         .jyoken = kKotsu,
         .komoku = "最寄市場への接近性",
         .parts = {text("1", "最寄市場への接近性-場所"), number("2", "最寄市場への接近性", "#,##0.0")},
         .scale = kFive,
         .total = 1},
        {.n = 5, .jyoken = kShizen, .komoku = "日照・気温", .scale = kThree},
        {.n = 6, .jyoken = kShizen, .komoku = "降雨量・霧", .scale = kThree},
        {.n = 7, .jyoken = kShizen, .komoku = "積雪", .scale = kThree},
        {.n = 8, .jyoken = kShizen, .komoku = "風", .scale = kThree},
        {.n = 9, .jyoken = kShizen, .komoku = "標高", .parts = {number("", "", "#,##0")}, .scale = kFive},
        {.n = 10, .jyoken = kShizen, .komoku = "傾斜", .parts = {number("", "", "#,##0")}, .scale = kThree},
        {.n = 11, .jyoken = kShizen, .komoku = "斜面の型", .marks = {marks({"凹型", "直型", "凸型"})}, .scale = kThree},
        {.n = 12, .jyoken = kShizen, .komoku = "土壌の良否", .scale = kFive},
        {.n = 13, .jyoken = kShizen, .komoku = "獣害の危険性", .scale = kThree, .total = 2},
        {.n = 14, .jyoken = kTakuchika, .komoku = "宅地化等の影響", .scale = kFive, .total = 3},
        {.n = 15, .jyoken = kGyosei, .komoku = "行政上の助成", .marks = {aid("行政上の助成")}, .scale = kThree},
        {.n = 16,
         .jyoken = kGyosei,
         .komoku = "国立・国定・県立公園、保安林等",
         .marks = {aid("国立・国定・県立公園、保安林等")},
         .scale = kThree},
        {.n = 17,
         .jyoken = kGyosei,
         .komoku = "その他の規制",
         .marks = {aid("その他の規制")},
         .scale = kStrength3,
         .total = 4},
        {.n = 18, .jyoken = kSonotaJyoken, .komoku = "その他", .scale = kThree, .total = 5},
    };
    // `second` stays 0, which means one filler for all rows, so there is no second use-name cell
    // to set.
    sheet.youto1 = QStringLiteral("F_YOUTO_NAME1");
    return sheet;
}

// Paddy and upland fields: the flag of a presence row is its item's "-区分".
ChiikiMarks flagged(const QString& item) {
    // For 水害の危険性 the flag is read from 水害の危険性-区分 and, on 有, the text of 水害の危険性 itself goes into
    // part 3. Using the forest sheet's aid for these rows would look for 有 in the text.
    return presence(item + QStringLiteral("-区分"), item);
}

// The paddy sheet of 14 rows; its presence rows all go through flagged().
ChiikiSheet tachi() {
    ChiikiSheet sheet;
    sheet.rows = {
        {.n = 1, .jyoken = kKotsu, .komoku = "最寄集落への接近性", .parts = {number("", "", "#,##0")}, .scale = kFive},
        {.n = 2,
         .jyoken = kKotsu,
         .komoku = "出荷的集荷地との接近性",
         .parts = {number("", "", "#,##0")},
         .scale = kThree},
        {.n = 3,
         .jyoken = kKotsu,
         .komoku = "幅員",
         .parts = {number("1", "幅員", "#,##0.0"), text("2", "構造")},
         .scale = kFive,
         .total = 1},
        {.n = 4, .jyoken = kShizen, .komoku = "傾斜の方向", .parts = {text("")}, .scale = kThree},
        {.n = 5, .jyoken = kShizen, .komoku = "傾斜", .parts = {number("", "", "#,##0")}, .scale = kThree},
        {.n = 6, .jyoken = kShizen, .komoku = "土壌の良否", .scale = kFive},
        {.n = 7, .jyoken = kShizen, .komoku = "かんがいの良否", .scale = kFive},
        {.n = 8, .jyoken = kShizen, .komoku = "排水の良否", .scale = kFive},
        {.n = 9, .jyoken = kShizen, .komoku = "水害の危険性", .marks = {flagged("水害の危険性")}, .scale = kThree},
        {.n = 10,
         .jyoken = kShizen,
         .komoku = "その他の災害の危険性",
         .marks = {flagged("その他の災害の危険性")},
         .scale = kThree,
         .total = 2},
        {.n = 11, .jyoken = kTakuchika, .komoku = "宅地化等の影響", .scale = kInfluence, .total = 3},
        {.n = 12,
         .jyoken = kGyosei,
         .komoku = "行政上の規制の程度",
         .marks = {flagged("行政上の規制の程度")},
         .scale = kStrength3},
        {.n = 13,
         .jyoken = kGyosei,
         .komoku = "補助金・融資金等の助成の程度",
         .marks = {flagged("補助金・融資金等の助成の程度")},
         .scale = kThree,
         .total = 4},
        {.n = 14, .jyoken = kSonotaJyoken, .komoku = "その他", .scale = kThree, .total = 5},
    };
    // `second` and both use-name cells keep their defaults: one filler writes every row and no use
    // name is printed.
    return sheet;
}

// The upland sheet of 12 rows, close to the paddy one but not a copy. It has no irrigation row and
// a single disaster row, so numbers differ from row 7 on: 排水の良否 is row 7 here and row 8 there.
// Some scales differ too: 傾斜 has five grades here and three there.
ChiikiSheet hatakechi() {
    ChiikiSheet sheet;
    sheet.rows = {
        {.n = 1, .jyoken = kKotsu, .komoku = "最寄集落への接近性", .parts = {number("", "", "#,##0")}, .scale = kFive},
        {.n = 2,
         .jyoken = kKotsu,
         .komoku = "出荷的集荷地との接近性",
         .parts = {number("", "", "#,##0")},
         .scale = kFive},
        {.n = 3,
         .jyoken = kKotsu,
         .komoku = "幅員",
         .parts = {number("1", "幅員", "#,##0.0"), text("2", "構造")},
         .scale = kFive,
         .total = 1},
        {.n = 4, .jyoken = kShizen, .komoku = "傾斜の方向", .parts = {text("")}, .scale = kFive},
        {.n = 5, .jyoken = kShizen, .komoku = "傾斜", .parts = {number("", "", "#,##0")}, .scale = kFive},
        {.n = 6, .jyoken = kShizen, .komoku = "土壌の良否", .scale = kFive},
        {.n = 7, .jyoken = kShizen, .komoku = "排水の良否", .scale = kThree},
        {.n = 8,
         .jyoken = kShizen,
         .komoku = "災害の危険性",
         .marks = {flagged("災害の危険性")},
         .scale = kThree,
         .total = 2},
        {.n = 9, .jyoken = kTakuchika, .komoku = "宅地化等の影響", .scale = kInfluence, .total = 3},
        {.n = 10,
         .jyoken = kGyosei,
         .komoku = "行政上の規制の程度",
         .marks = {flagged("行政上の規制の程度")},
         .scale = kStrength3},
        {.n = 11,
         .jyoken = kGyosei,
         .komoku = "補助金・融資金等の助成の程度",
         .marks = {flagged("補助金・融資金等の助成の程度")},
         .scale = kThree,
         .total = 4},
        {.n = 12, .jyoken = kSonotaJyoken, .komoku = "その他", .scale = kThree, .total = 5},
    };
    // As on the paddy sheet, there is a single filler and no use-name cell.
    return sheet;
}

}  // namespace

// The tables are function-local statics, built together on the first call and kept until the
// program ends, so callers may hold the returned reference. C++ makes this first initialisation
// happen once even when several threads call at the same time.
const ChiikiSheet& chiikiSheet(qint32 eChiikiKbn, bool bSuburban) {
    // Stands in for an unknown kind: it has no rows and no use-name cells, so a loop over its rows
    // does nothing and the caller needs no null check.
    static const ChiikiSheet none;
    // The order is the numbering of the kinds, with kind k at index k − 1; moving an entry would
    // give a region the sheet of another kind.
    static const ChiikiSheet sheets[8] = {jyutaku(), bessou(), shogyo(), kogyo(), mikom(), rinchi(), tachi(), hatakechi()};
    // Kept outside the array because it is a second layout of kind 3 and has no number of its own.
    static const ChiikiSheet suburban = shogyoKougai();
    // Must come before the lookup: kind 0 would otherwise read index −1 and kind 9 index 8, both
    // outside the eight entries.
    if (eChiikiKbn < 1 || eChiikiKbn > 8)
        return none;
    // The flag counts for kind 3 alone. Kind 3 with it gives the suburban sheet and without it
    // sheets[2], the ordinary commercial one; kind 4 gives sheets[3], the factory sheet, whatever
    // the flag says.
    return bSuburban && eChiikiKbn == 3 ? suburban : sheets[eChiikiKbn - 1];
}

}  // namespace pel::form6
