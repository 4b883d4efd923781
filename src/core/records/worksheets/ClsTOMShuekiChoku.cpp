/*
 * Defines the column list of one income-valuation worksheet table and the rules that keep its
 * calculated columns up to date. An assignment that changes a value reaches columnAssigned, which
 * passes the column name through CalcField to a shared rule table. Targets of one group are inputs
 * of others, giving a path from floor rows to totals, annual rent, gross income, expenses, net
 * income and finally the land's income price. ExecShuekiTotal stands beside the table: it sums
 * floor rows 1 to 7 into row 8 and then asks for the building cost again. Columns are addressed by
 * name throughout, so the layout and the rules must agree letter for letter.
 */
#include "core/records/worksheets/ClsTOMShuekiChoku.h"

#include "core/platform/vb/VbValue.h"

namespace pel {

// Returns the one shared table layout. The rules and the totals find columns by these names,
// partly built from a stem and a number, so a rename here has to be repeated in those strings.
// Mind the underscore: F_SHIHARAI1 to F_SHIHARAI3 belong to the rental cases, while F_SHIHARAI_1
// to F_SHIHARAI_8 belong to the floor rows.
const TableDef& ClsTOMShuekiChoku::definition() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the records that use it.
    static const TableDef def(
        "T_SHUEKICHOKU",
        {
            {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
            {"F_JYOKYO_CODE", "同一状況ｺｰﾄﾞ", "Long", 0, 0},
            {"F_YOUTO_NAME_GEN", "用途：現実利用状況", "String", 250, 255},
            {"F_CHIKUM2_GEN", "建築面積(㎡)：現実利用状況", "Double", 0, 0},
            {"F_KOZO_GEN", "構造：現実利用状況", "String", 250, 255},
            {"F_KAISO_UE_GEN", "階層(上)：現実利用状況", "Double", 0, 0},
            {"F_KAISO_SHITA_GEN", "階層(下)：現実利用状況", "Double", 0, 0},
            {"F_NOBEM2_GEN", "延床面積(㎡)：現実利用状況", "Double", 0, 0},
            {"F_YOUTO_NAME_YUKO", "用途：最有効使用", "String", 250, 255},
            {"F_CHIKUM2_YUKO", "建築面積(㎡)：最有効使用", "Double", 0, 0},
            {"F_KOZO_YUKO", "構造：最有効使用", "String", 250, 255},
            {"F_KAISO_UE_YUKO", "階層(上)：最有効使用", "Double", 0, 0},
            {"F_KAISO_SHITA_YUKO", "階層(下)：最有効使用", "Double", 0, 0},
            {"F_NOBEM2_YUKO", "延床面積(㎡)：最有効使用", "Double", 0, 0},
            {"F_KUIKI", "区域区分", "String", 250, 255},
            {"F_YOUTOCHIIKI", "用途地域", "String", 250, 255},
            {"F_CHIIKICHIKU", "地域地区", "String", 250, 255},
            {"F_CHIIKICHIKU_ETC", "地域地区-その他", "String", 250, 255},
            {"F_BOUKA", "防火区分", "String", 250, 255},
            {"F_KIJUNKENPEI", "基準建ぺい率(％)", "Double", 0, 0},
            {"F_SHITEIYOSEKI", "指定容積率(％)", "Double", 0, 0},
            {"F_KIJUNYOSEKI", "基準容積率(％)", "Double", 0, 0},
            {"F_CHISEKI", "地積(㎡)", "Double", 0, 0},
            {"F_MAGUCHI", "間口(ｍ)", "Double", 0, 0},
            {"F_OKUYUKI", "奥行(ｍ)", "Double", 0, 0},
            {"F_DOURO_SHURUI", "道路種類", "String", 250, 255},
            {"F_FUKUIN", "道路幅員(ｍ)", "Double", 0, 0},
            {"F_TOKUTEI", "特定道路までの距離(ｍ)", "Double", 0, 0},
            {"F_SHIYO_RIYU", "最有効使用の判定理由", "String", 250, 255},
            {"F_YUKOU", "有効率(％)", "Double", 0, 0},
            {"F_YUKOU_RIYU", "有効率の理由", "String", 250, 255},
            {"F_JIREI1_NO1", "賃貸事例番号1_1", "String", 250, 255},
            {"F_JIREI1_NO2", "賃貸事例番号1_2", "Long", 0, 0},
            {"F_JISSHITSU1", "実質賃料1(円/㎡)", "Double", 0, 0},
            {"F_SHIHARAI1", "支払賃料1(円/㎡)", "Double", 0, 0},
            {"F_JIJYO1", "事情補正1(％)", "Double", 0, 0},
            {"F_JITEN1", "時点修正1(％)", "Double", 0, 0},
            {"F_HYOJUN1", "標準化補正1(％)", "Double", 0, 0},
            {"F_TATE1", "建物格差修正1(％)", "Double", 0, 0},
            {"F_CHIIKI1", "地域要因の比較1(％)", "Double", 0, 0},
            {"F_CHIIKISLASH1", "地域要因ｽﾗｯｼｭ1", "Integer", 0, 0},
            {"F_KIJUNKAI1", "基準階格差修正1(％)", "Double", 0, 0},
            {"F_SHISANJISSHITSU1", "試算実質賃料1", "Double", 0, 0},
            {"F_SHISANSHIHARAI1", "試算支払賃料1", "Double", 0, 0},
            {"F_JIREI2_NO1", "賃貸事例番号2_1", "String", 250, 255},
            {"F_JIREI2_NO2", "賃貸事例番号2_2", "Long", 0, 0},
            {"F_JISSHITSU2", "実質賃料2(円/㎡)", "Double", 0, 0},
            {"F_SHIHARAI2", "支払賃料2(円/㎡)", "Double", 0, 0},
            {"F_JIJYO2", "事情補正2(％)", "Double", 0, 0},
            {"F_JITEN2", "時点修正2(％)", "Double", 0, 0},
            {"F_HYOJUN2", "標準化補正2(％)", "Double", 0, 0},
            {"F_TATE2", "建物格差修正2(％)", "Double", 0, 0},
            {"F_CHIIKI2", "地域要因の比較2(％)", "Double", 0, 0},
            {"F_CHIIKISLASH2", "地域要因ｽﾗｯｼｭ2", "Integer", 0, 0},
            {"F_KIJUNKAI2", "基準階格差修正2(％)", "Double", 0, 0},
            {"F_SHISANJISSHITSU2", "試算実質賃料2", "Double", 0, 0},
            {"F_SHISANSHIHARAI2", "試算支払賃料2", "Double", 0, 0},
            {"F_JIREI3_NO1", "賃貸事例番号3_1", "String", 250, 255},
            {"F_JIREI3_NO2", "賃貸事例番号3_2", "Long", 0, 0},
            {"F_JISSHITSU3", "実質賃料3(円/㎡)", "Double", 0, 0},
            {"F_SHIHARAI3", "支払賃料3(円/㎡)", "Double", 0, 0},
            {"F_JIJYO3", "事情補正3(％)", "Double", 0, 0},
            {"F_JITEN3", "時点修正3(％)", "Double", 0, 0},
            {"F_HYOJUN3", "標準化補正3(％)", "Double", 0, 0},
            {"F_TATE3", "建物格差修正3(％)", "Double", 0, 0},
            {"F_CHIIKI3", "地域要因の比較3(％)", "Double", 0, 0},
            {"F_CHIIKISLASH3", "地域要因ｽﾗｯｼｭ3", "Integer", 0, 0},
            {"F_KIJUNKAI3", "基準階格差修正3(％)", "Double", 0, 0},
            {"F_SHISANJISSHITSU3", "試算実質賃料3", "Double", 0, 0},
            {"F_SHISANSHIHARAI3", "試算支払賃料3", "Double", 0, 0},
            {"F_KIJUN_JISSHITSU", "対象基準階の月額実質賃料", "Double", 0, 0},
            {"F_KIJUN_SHIHARAI", "対象基準階の月額支払賃料", "Double", 0, 0},
            {"F_KIJUN_UE", "基準階(上)", "Long", 0, 0},
            {"F_KIJUN_SHITA", "基準階(下)", "Long", 0, 0},
            {"F_KIJUN_KAI", "基準階", "Long", 0, 0},
            {"F_KUBUN1", "総収益：区分1", "String", 250, 255},
            {"F_SHITA1", "総収益：下階1", "Long", 0, 0},
            {"F_UE1", "総収益：上階1", "Long", 0, 0},
            {"F_YUKAM2_1", "総収益：床面積1", "Double", 0, 0},
            {"F_YUKOU1", "総収益：有効率(％)1", "Double", 0, 0},
            {"F_YUKOUM2_1", "総収益：有効面積(㎡)1", "Double", 0, 0},
            {"F_SHIHARAIM2_1", "総収益：㎡当たり月額支払賃料1", "Double", 0, 0},
            {"F_SHIHARAI_1", "総収益：月額支払賃料1", "Double", 0, 0},
            {"F_HOSHO_MONTH1", "総収益：保証金等1(月数)", "Double", 0, 0},
            {"F_KENRI_MONTH1", "総収益：権利金等1(月数)", "Double", 0, 0},
            {"F_HOSHO1", "総収益：保証金等1", "Double", 0, 0},
            {"F_KENRI1", "総収益：権利金等1", "Double", 0, 0},
            {"F_KUBUN2", "総収益：区分2", "String", 250, 255},
            {"F_SHITA2", "総収益：下階2", "Long", 0, 0},
            {"F_UE2", "総収益：上階2", "Long", 0, 0},
            {"F_YUKAM2_2", "総収益：床面積2", "Double", 0, 0},
            {"F_YUKOU2", "総収益：有効率(％)2", "Double", 0, 0},
            {"F_YUKOUM2_2", "総収益：有効面積(㎡)2", "Double", 0, 0},
            {"F_SHIHARAIM2_2", "総収益：㎡当たり月額支払賃料2", "Double", 0, 0},
            {"F_SHIHARAI_2", "総収益：月額支払賃料2", "Double", 0, 0},
            {"F_HOSHO_MONTH2", "総収益：保証金等2(月数)", "Double", 0, 0},
            {"F_KENRI_MONTH2", "総収益：権利金等2(月数)", "Double", 0, 0},
            {"F_HOSHO2", "総収益：保証金等2", "Double", 0, 0},
            {"F_KENRI2", "総収益：権利金等2", "Double", 0, 0},
            {"F_KUBUN3", "総収益：区分3", "String", 250, 255},
            {"F_SHITA3", "総収益：下階3", "Long", 0, 0},
            {"F_UE3", "総収益：上階3", "Long", 0, 0},
            {"F_YUKAM2_3", "総収益：床面積3", "Double", 0, 0},
            {"F_YUKOU3", "総収益：有効率(％)3", "Double", 0, 0},
            {"F_YUKOUM2_3", "総収益：有効面積(㎡)3", "Double", 0, 0},
            {"F_SHIHARAIM2_3", "総収益：㎡当たり月額支払賃料3", "Double", 0, 0},
            {"F_SHIHARAI_3", "総収益：月額支払賃料3", "Double", 0, 0},
            {"F_HOSHO_MONTH3", "総収益：保証金等3(月数)", "Double", 0, 0},
            {"F_KENRI_MONTH3", "総収益：権利金等3(月数)", "Double", 0, 0},
            {"F_HOSHO3", "総収益：保証金等3", "Double", 0, 0},
            {"F_KENRI3", "総収益：権利金等3", "Double", 0, 0},
            {"F_KUBUN4", "総収益：区分4", "String", 250, 255},
            {"F_SHITA4", "総収益：下階4", "Long", 0, 0},
            {"F_UE4", "総収益：上階4", "Long", 0, 0},
            {"F_YUKAM2_4", "総収益：床面積4", "Double", 0, 0},
            {"F_YUKOU4", "総収益：有効率(％)4", "Double", 0, 0},
            {"F_YUKOUM2_4", "総収益：有効面積(㎡)4", "Double", 0, 0},
            {"F_SHIHARAIM2_4", "総収益：㎡当たり月額支払賃料4", "Double", 0, 0},
            {"F_SHIHARAI_4", "総収益：月額支払賃料4", "Double", 0, 0},
            {"F_HOSHO_MONTH4", "総収益：保証金等4(月数)", "Double", 0, 0},
            {"F_KENRI_MONTH4", "総収益：権利金等4(月数)", "Double", 0, 0},
            {"F_HOSHO4", "総収益：保証金等4", "Double", 0, 0},
            {"F_KENRI4", "総収益：権利金等4", "Double", 0, 0},
            {"F_KUBUN5", "総収益：区分5", "String", 250, 255},
            {"F_SHITA5", "総収益：下階5", "Long", 0, 0},
            {"F_UE5", "総収益：上階5", "Long", 0, 0},
            {"F_YUKAM2_5", "総収益：床面積5", "Double", 0, 0},
            {"F_YUKOU5", "総収益：有効率(％)5", "Double", 0, 0},
            {"F_YUKOUM2_5", "総収益：有効面積(㎡)5", "Double", 0, 0},
            {"F_SHIHARAIM2_5", "総収益：㎡当たり月額支払賃料5", "Double", 0, 0},
            {"F_SHIHARAI_5", "総収益：月額支払賃料5", "Double", 0, 0},
            {"F_HOSHO_MONTH5", "総収益：保証金等5(月数)", "Double", 0, 0},
            {"F_KENRI_MONTH5", "総収益：権利金等5(月数)", "Double", 0, 0},
            {"F_HOSHO5", "総収益：保証金等5", "Double", 0, 0},
            {"F_KENRI5", "総収益：権利金等5", "Double", 0, 0},
            {"F_KUBUN6", "総収益：区分6", "String", 250, 255},
            {"F_SHITA6", "総収益：下階6", "Long", 0, 0},
            {"F_UE6", "総収益：上階6", "Long", 0, 0},
            {"F_YUKAM2_6", "総収益：床面積6", "Double", 0, 0},
            {"F_YUKOU6", "総収益：有効率(％)6", "Double", 0, 0},
            {"F_YUKOUM2_6", "総収益：有効面積(㎡)6", "Double", 0, 0},
            {"F_SHIHARAIM2_6", "総収益：㎡当たり月額支払賃料6", "Double", 0, 0},
            {"F_SHIHARAI_6", "総収益：月額支払賃料6", "Double", 0, 0},
            {"F_HOSHO_MONTH6", "総収益：保証金等6(月数)", "Double", 0, 0},
            {"F_KENRI_MONTH6", "総収益：権利金等6(月数)", "Double", 0, 0},
            {"F_HOSHO6", "総収益：保証金等6", "Double", 0, 0},
            {"F_KENRI6", "総収益：権利金等6", "Double", 0, 0},
            {"F_KUBUN7", "総収益：区分7", "String", 250, 255},
            {"F_SHITA7", "総収益：下階7", "Long", 0, 0},
            {"F_UE7", "総収益：上階7", "Long", 0, 0},
            {"F_YUKAM2_7", "総収益：床面積7", "Double", 0, 0},
            {"F_YUKOU7", "総収益：有効率(％)7", "Double", 0, 0},
            {"F_YUKOUM2_7", "総収益：有効面積(㎡)7", "Double", 0, 0},
            {"F_SHIHARAIM2_7", "総収益：㎡当たり月額支払賃料7", "Double", 0, 0},
            {"F_SHIHARAI_7", "総収益：月額支払賃料7", "Double", 0, 0},
            {"F_HOSHO_MONTH7", "総収益：保証金等7(月数)", "Double", 0, 0},
            {"F_KENRI_MONTH7", "総収益：権利金等7(月数)", "Double", 0, 0},
            {"F_HOSHO7", "総収益：保証金等7", "Double", 0, 0},
            {"F_KENRI7", "総収益：権利金等7", "Double", 0, 0},
            {"F_KUBUN8", "総収益：区分8", "String", 250, 255},
            {"F_SHITA8", "総収益：下階8", "Long", 0, 0},
            {"F_UE8", "総収益：上階8", "Long", 0, 0},
            {"F_YUKAM2_8", "総収益：床面積8", "Double", 0, 0},
            {"F_YUKOU8", "総収益：有効率(％)8", "Double", 0, 0},
            {"F_YUKOUM2_8", "総収益：有効面積(㎡)8", "Double", 0, 0},
            {"F_SHIHARAIM2_8", "総収益：㎡当たり月額支払賃料8", "Double", 0, 0},
            {"F_SHIHARAI_8", "総収益：月額支払賃料8", "Double", 0, 0},
            {"F_HOSHO_MONTH8", "総収益：保証金等8(月数)", "Double", 0, 0},
            {"F_KENRI_MONTH8", "総収益：権利金等8(月数)", "Double", 0, 0},
            {"F_HOSHO8", "総収益：保証金等8", "Double", 0, 0},
            {"F_KENRI8", "総収益：権利金等8", "Double", 0, 0},
            {"F_NEN_SHIHARAI", "年額支払賃料", "Double", 0, 0},
            {"F_HOSHO_UNYO_RITSU", "運用率", "Double", 0, 0},
            {"F_HOSHO_UNYOEKI", "保証金運用益", "Double", 0, 0},
            {"F_SHOKYAKUNEN", "償却年数", "Double", 0, 0},
            {"F_UNYO_RIMAWARI", "運用利回り", "Double", 0, 0},
            {"F_KENRI_RITSU", "権利率", "Double", 0, 0},
            {"F_UNYOEKI", "権利金運用益", "Double", 0, 0},
            {"F_ETC_TEKIYO", "その他の収入-摘要", "String", 250, 255},
            {"F_ETC_SHUNYU", "その他の収入", "Double", 0, 0},
            {"F_SOU_SHUEKI", "総収益", "Double", 0, 0},
            {"F_SOU_SHUEKI_M2", "総収益(円/㎡)", "Double", 0, 0},
            {"F_R", "r:基本利率(％)", "Double", 0, 0},
            {"F_A", "a:躯体割合(％)", "Double", 0, 0},
            {"F_B", "b:設備割合(％)", "Double", 0, 0},
            {"F_M", "m:未収入期間", "Double", 0, 0},
            {"F_G", "g:賃料の変動率(％)", "Double", 0, 0},
            {"F_NA", "na:躯体の経済的耐用年数", "Double", 0, 0},
            {"F_NB", "nb:設備の経済的耐用年数", "Double", 0, 0},
            {"F_ALPHA", "α:未収入期間を考慮した修正率", "Double", 0, 0},
            {"F_TOUSHI", "建物等の初期投資額", "Double", 0, 0},
            {"F_TOUSHI_M2", "建物等の初期投資額(円/㎡)", "Double", 0, 0},
            {"F_KANRI", "設計監理料率", "Double", 0, 0},
            {"F_SHOKAN", "元利逓増償還率", "Double", 0, 0},
            {"F_KUTAI", "躯体(率)", "Double", 0, 0},
            {"F_SETSUBI", "設備(率)", "Double", 0, 0},
            {"F_TATE_JUN_SHUEKI", "建物に帰属する純収益", "Double", 0, 0},
            {"F_TATE_M2JUN_SHUEKI", "建物に帰属する純収益(円/㎡)", "Double", 0, 0},
            {"F_SHUZEN", "修繕費", "Double", 0, 0},
            {"F_SHUZEN_RITSU", "修繕費-率", "Double", 0, 0},
            {"F_IJIKANRI", "維持管理費", "Double", 0, 0},
            {"F_IJIKANRI_RITSU", "維持管理費-率", "Double", 0, 0},
            {"F_KOUSO_TOCHI", "公租公課-土地", "Double", 0, 0},
            {"F_KOUSO_TOCHI_ZEISHU", "公租公課-税種", "String", 250, 255},
            {"F_KOUSO_TATE", "公租公課-建物", "Double", 0, 0},
            {"F_KOUSO_TATE_RITSU1", "公租公課-率1", "Double", 0, 0},
            {"F_KOUSO_TATE_RITSU2", "公租公課-率2", "Double", 0, 0},
            {"F_SONGAI", "損害保険料", "Double", 0, 0},
            {"F_SONGAI_RITSU", "損害保険料_率", "Double", 0, 0},
            {"F_JUNBI", "貸倒れ準備金", "Double", 0, 0},
            {"F_JUNBI_KONKYO", "貸倒れ準備金-算出根拠", "String", 250, 255},
            {"F_KUSHITSU", "空室等による損失相当額", "Double", 0, 0},
            {"F_KUSHITSU_RITSU", "空室等による損失相当額_率", "Double", 0, 0},
            {"F_TORIKOWASHI", "建物等の取壊費用の積立金", "Double", 0, 0},
            {"F_TORIKOWASHI_RITSU", "建物等の取壊費用の積立金_率", "Double", 0, 0},
            {"F_ETC_HIYOU", "その他費用", "Double", 0, 0},
            {"F_ETC_HIYOU_KONKYO", "その他費用-算出根拠", "String", 250, 255},
            {"F_SOU_HIYOU", "総費用", "Double", 0, 0},
            {"F_SOU_HIYOUM2", "総費用(円/㎡)", "Double", 0, 0},
            {"F_KEIHI_RITSU", "経費率(％)", "Double", 0, 0},
            {"F_JUN_SHUEKI", "純収益", "Double", 0, 0},
            {"F_TOCHI_JUN_SHUEKI", "土地に帰属する純収益", "Double", 0, 0},
            {"F_MISHUTOCHI_JUNSHUEKI", "未収入期間を考慮した土地に帰属する純収益", "Double", 0, 0},
            {"F_MISHUTOCHI_JUNSHUEKI_M2", "未収入期間を考慮した土地に帰属する純収益(円/㎡)", "Double", 0, 0},
            {"F_MISHUTOCHI_JUNSHUEKI_RITSU", "未収入期間を考慮した土地に帰属する純収益：率", "Double", 0, 0},
            {"F_RIMAWARI", "還元利回り", "Double", 0, 0},
            {"F_TOCHI_SHUEKI", "土地の収益価格", "Double", 0, 0},
            {"F_TOCHI_SHUEKIM2", "土地の収益価格(円/㎡)", "Double", 0, 0},
            {"F_MEMO", "備考", "String", 250, 255},
        },
        {{"F_JYOKYO_CODE"}});
    // The closing list of the definition names F_JYOKYO_CODE, the same column the constructor
    // hands to the base class; the two must stay in step.
    return def;
}

// definition() is static and touches no member, so it can be called here while the base class is
// still being constructed.
ClsTOMShuekiChoku::ClsTOMShuekiChoku() : RecalculatingWorksheet(definition(), QStringLiteral("F_JYOKYO_CODE")) {}

// Fills the three rental cases with values that leave a rent as it is. The trial rent takes its
// corrections as x/100 or 100/x, so with 100 throughout a rent of 2000 stays 2000. Leaving a
// divisor at 0 instead would make the trial rent 0.
void ClsTOMShuekiChoku::setDefaults() {
    // Every correction of a rental case starts neutral.
    for (int n = 1; n <= 3; ++n) {
        // These five stems take the case number directly, without an underscore, as do the names
        // in rule group 1.
        for (const char* stem : {"F_JIJYO", "F_JITEN", "F_HYOJUN", "F_TATE", "F_CHIIKI"})
            setCOLDATA(QString::fromLatin1(stem) + QString::number(n), 100);
        // The value 1 marks the regional comparison as struck out. 0 means it applies, which
        // agrees with the 100 just stored in F_CHIIKI; with 1 here, group 1 would turn that factor
        // into 0 when it runs.
        setCOLDATA(QStringLiteral("F_CHIIKISLASH%1").arg(n), 0);
        // The standard-floor correction is a divisor in the trial rent too, so it needs 100 as its
        // neutral value.
        setCOLDATA(QStringLiteral("F_KIJUNKAI%1").arg(n), 100);
    }
}

// ---- Recalculation ------------------------------------------------------------------------------

namespace {

using Choku = ClsTOMShuekiChoku;
using Rule = WorksheetRule<Choku>;
using Group = RuleGroup<Choku>;

// Used for sums, differences, plain copies and the twelvefold monthly rent, and as a filler in
// rules that have no target column.
constexpr Rounding kAsComputed = Rounding::none();
constexpr Rounding kYen = Rounding::currency(1, 1);
constexpr Rounding kTenth = Rounding::currency(2, 1);
// Used for rates and factors that other rules multiply by. Those rules read the stored column, so
// they work with the rounded rate and not with the full result of the formula.
constexpr Rounding kFourDecimals = Rounding::currency(5, 1);
// Shared by the building cost and the land's price per m².
constexpr Rounding kThreeFigures = Rounding::value(3, 0);
// Used for the building tax alone, which is therefore rounded differently from the other expenses.
constexpr Rounding kHundredsCut = Rounding::value(2, 2);

// A floor row whose F_KUBUN equals this text is left out of the totals row; its floor area is
// added to the building cost through GetChushaYukaM2 instead.
const QString kParking = QStringLiteral("駐車");
// A row with this text in F_KUBUN enters the totals once, whatever floors it names.
const QString kWhole = QStringLiteral("一括");

// The column of a rental case or rent-table row: the stem and the number.
QString col(const char* stem, int n) {
    // The separator belongs to the stem: col("F_YUKAM2_", 3) gives F_YUKAM2_3, while
    // col("F_YUKOU", 3) gives F_YUKOU3.
    return QString::fromLatin1(stem) + QString::number(n);
}

// The divisions the worksheet guards: 0 when the divisor is 0.
double guarded(double dividend, double divisor) {
    // The divisor is tested before quotient is called, so a land area of 0 gives a per-m² value of
    // 0.
    return divisor == 0.0 ? 0.0 : quotient(dividend, divisor);
}

// The correction for the income-free period, from the rates in per cent, the income-free period m
// and the frame's life n. q = (1 + g) ÷ (1 + r) is an unguarded division: r = −100 % is an error.
double incomeFreeCorrection(double rPercent, double gPercent, double m, double n) {
    // Worked example with r = 5, g = 0.5, m = 1 and n = 40: q = 1.005 / 1.05, about 0.9571, and
    // the result is about 0.9486.
    const double q = quotient(1 + gPercent / 100, 1 + rPercent / 100);
    // With m = 0 this is 1 and b equals c, so the correction becomes 1 and leaves the land's net
    // income unchanged, provided c is not 0.
    const double a = power(q, m);
    const double b = 1 - power(q, n);
    const double c = 1 - power(q, n + m);
    // When r equals g, q is 1 and both b and c are 0; the guard then returns 0 where a plain
    // division would be 0 by 0.
    return guarded(a * b, c);
}

// The rate that recovers a building part over n years with rents changing by g, in per cent.
double recoveryRate(double rPercent, double gPercent, double n) {
    // A yield or life of 0 gives a rate of 0 before any power is taken.
    if (rPercent == 0.0 || n == 0.0)
        return 0.0;
    // The two rates are brought from per cent to fractions here, so the result is a fraction as
    // well and later rules multiply by it without dividing by 100.
    const double numerator = rPercent / 100 - gPercent / 100;
    const double base = 1 + rPercent / 100;
    // A yield of −100 % would make the inner division one by 0; the denominator 1 avoids that,
    // unlike in incomeFreeCorrection. Example with r = 5, g = 0.5 and n = 40: 0.045 / (1 − 0.1734)
    // is about 0.0544.
    const double denominator = base == 0.0 ? 1.0 : 1 - power((1 + gPercent / 100) / base, n);
    // Equal rates make numerator and denominator 0 together, which the guard turns into 0.
    return guarded(numerator, denominator);
}

// The yearly rate that returns key money over its amortisation years, from the yield in per cent.
double keyMoneyRate(double yieldPercent, double years) {
    // The yield comes in as per cent but the result is a fraction, so F_UNYOEKI multiplies key
    // money by it directly.
    const double i = yieldPercent / 100;
    // This is the growth of 1 over the years. For a yield of 5 and 2 years it is 1.05² − 1 =
    // 0.1025, and the rate becomes 0.05 + 0.05 / 0.1025, about 0.5378.
    const double d = power(1 + i, years) - 1;
    // Zero years or a zero yield give no growth to divide by; the yield itself is then the rate.
    return d == 0.0 ? i : i + quotient(i, d);
}

}  // namespace

// The rule groups, tried in order; within a group the rules run in order, each when the changed
// column is one of its triggers (no trigger list: any column of the group).
const RuleTable<ClsTOMShuekiChoku>& ClsTOMShuekiChoku::rules() {
    // Built once by the lambda and shared by all worksheets of this class. The formulas receive
    // the record as an argument and capture column names or numbers, not a record; capturing one
    // would tie the shared table to a single worksheet.
    static const RuleTable<Choku> table([] {
        // A rule is written as its triggers, target column, formula, rounding and action. A rule
        // with an empty target has no formula and does its work in the action.
        std::vector<Group> groups;

        // 1. Rental cases: the struck-out regional factor, then the two trial rents.
        for (int n = 1; n <= 3; ++n) {
            // One formula serves both trial rents, with the rent column passed in as a stem. It
            // captures n by value because it is copied into rules that outlive the loop.
            const auto trialRent = [n](const Choku& r, const char* rentStem) {
                const double jijyo = r.num(col("F_JIJYO", n)), jiten = r.num(col("F_JITEN", n)),
                             hyojun = r.num(col("F_HYOJUN", n)), tate = r.num(col("F_TATE", n)),
                             kijunkai = r.num(col("F_KIJUNKAI", n));
                // A struck-out comparison has 0 in F_CHIIKI, which the zero test below would turn
                // into a rent of 0. Using 100 in its place makes the factor neutral.
                const double f = r.num(col("F_CHIIKISLASH", n)) == 1 ? 100 : r.num(col("F_CHIIKI", n));
                // These five are divisors, so a 0 in one of them ends in a trial rent of 0. jiten
                // is missing from the test because it is a multiplier and cannot cause a division
                // by 0.
                if (jijyo == 0 || hyojun == 0 || tate == 0 || f == 0 || kijunkai == 0)
                    return 0.0;
                // Worked example: rent 3000, jiten 102, tate 105, regional factor 95 and the
                // others 100. The value goes from 3000 to 3060, then about 2914.29 and about
                // 3067.67, before the rule's rounding.
                double v = r.num(col(rentStem, n)) * 100 / jijyo;
                // The time correction multiplies, while the other factors divide: 102 raises the
                // rent by 2 per cent, whereas 102 in one of the others lowers it.
                v = v * jiten / 100;
                v = v * 100 / hyojun;
                v = v * 100 / tate;
                v = v * 100 / f;
                return v * 100 / kijunkai;
            };
            Group g;
            // The trial rents are results and are not listed, so a value set in one of them starts
            // no rule and stands until an input of its case changes. No rule in this table reads
            // them further.
            for (const char* stem : {"F_JISSHITSU", "F_SHIHARAI", "F_JIJYO", "F_JITEN", "F_HYOJUN", "F_TATE",
                                     "F_CHIIKI", "F_CHIIKISLASH", "F_KIJUNKAI"})
                g.names << col(stem, n);
            Rule regionalFactor;
            // A struck-out comparison holds 0, an applied one never does; set straight into the slot.
            regionalFactor.action = [n](Choku& r) {
                const QString chiiki = col("F_CHIIKI", n);
                // The present value is tested first, so nothing is stored when factor and mark
                // already agree. With the mark at 1, a factor entered by hand goes back to 0.
                if (r.num(col("F_CHIIKISLASH", n)) == 1) {
                    if (r.num(chiiki) != 0)
                        r.storeQuietlyAndAnnounce(chiiki, 0);
                } else if (r.num(chiiki) == 0) {
                    // This covers both a comparison that is applied again and a 0 entered in an
                    // applied one. The earlier factor is not remembered: 95 becomes 0 when struck
                    // out and 100 when restored.
                    r.storeQuietlyAndAnnounce(chiiki, 100);
                }
            };
            // Has to come before the trial rents, which read the factor. In the other order,
            // taking away the mark would compute them with the old 0 and give 0.
            g.rules.push_back(regionalFactor);
            // With no trigger list, both trial rents are worked out again for a change in any of
            // the nine columns, even when the changed column is the other rent.
            g.rules.push_back({{},
                               col("F_SHISANJISSHITSU", n),
                               [trialRent](const Choku& r) { return trialRent(r, "F_JISSHITSU"); },
                               kYen,
                               {}});
            g.rules.push_back({{},
                               col("F_SHISANSHIHARAI", n),
                               [trialRent](const Choku& r) { return trialRent(r, "F_SHIHARAI"); },
                               kYen,
                               {}});
            // The group is not used after this point, so its lists can be moved; the next case
            // starts with a new one.
            groups.push_back(std::move(g));
        }

        // 2. Floor rows 1 to 7: effective area, monthly rent, deposit and key money of the row, and
        // the totals row at each level whose value changed.
        for (int n = 1; n <= 7; ++n) {
            // Row 8 holds the totals and stays outside this loop; otherwise its sums would be
            // replaced by products such as total area times ratio. The names are captured by value
            // in the rules below, since these variables end with each pass.
            const QString yuka = col("F_YUKAM2_", n), yukou = col("F_YUKOU", n), yukoum2 = col("F_YUKOUM2_", n),
                          shiharaim2 = col("F_SHIHARAIM2_", n), shiharai = col("F_SHIHARAI_", n),
                          hoshoMonth = col("F_HOSHO_MONTH", n), kenriMonth = col("F_KENRI_MONTH", n),
                          hosho = col("F_HOSHO", n), kenri = col("F_KENRI", n), kubun = col("F_KUBUN", n),
                          shita = col("F_SHITA", n), ue = col("F_UE", n);
            // The switch is tested when the rule runs, not when the table is built, so it can
            // differ between records and change over time. While it is off, changes in the rows
            // leave row 8 as it stands.
            const auto totals = [](Choku& r) {
                if (r.m_autoCalcShuekiTotal)
                    r.ExecShuekiTotal();
            };
            Group g;
            // All twelve columns of the row are listed, including the calculated ones, because
            // effective area, rent, deposit and key money are also triggers inside the group.
            g.names = {kubun,      shita,    ue,         yuka,       yukou, yukoum2,
                       shiharaim2, shiharai, hoshoMonth, kenriMonth, hosho, kenri};
            // Effective area: 120 m² at 80 per cent gives 96 m². It comes first because the rent
            // below is based on it.
            g.rules.push_back(
                {{yuka, yukou}, yukoum2, [=](const Choku& r) { return r.num(yuka) * r.num(yukou) / 100; }, kTenth, {}});
            // The floor area has its own total, so this is needed even when the effective area
            // does not move, for instance while the ratio is 0.
            g.rules.push_back({{yuka}, {}, {}, kAsComputed, totals});
            // Monthly rent is based on the effective area, not the floor area: 96 m² at 2500 gives
            // 240000.
            g.rules.push_back({{yukoum2, shiharaim2},
                               shiharai,
                               [=](const Choku& r) { return r.num(yukoum2) * r.num(shiharaim2); },
                               kYen,
                               {}});
            // Placed after the rent rule so that the totals see the new rent together with the new
            // effective area.
            g.rules.push_back({{yukoum2}, {}, {}, kAsComputed, totals});
            // The deposit is a number of months' rent: 240000 for 6 months gives 1440000. A change
            // of the rent or of the months works it out anew.
            g.rules.push_back({{shiharai, hoshoMonth},
                               hosho,
                               [=](const Choku& r) { return r.num(shiharai) * r.num(hoshoMonth); },
                               kYen,
                               {}});
            // Key money follows the same pattern with its own number of months.
            g.rules.push_back({{shiharai, kenriMonth},
                               kenri,
                               [=](const Choku& r) { return r.num(shiharai) * r.num(kenriMonth); },
                               kYen,
                               {}});
            // Comes after deposit and key money, which depend on the rent as well. The totals may
            // run several times for one change; they are summed afresh from the rows, so a repeat
            // adds nothing twice.
            g.rules.push_back({{shiharai}, {}, {}, kAsComputed, totals});
            // Category and floors change no amount in the row itself, but they decide whether and
            // how many times the row counts in the totals.
            g.rules.push_back({{kubun, shita, ue, hosho, kenri}, {}, {}, kAsComputed, totals});
            groups.push_back(std::move(g));
        }

        // 3 to 8. The building's floor area and effective ratio follow the totals row; the annual
        // rent, the returns on deposits and key money.
        groups.push_back(
            {{"F_YUKAM2_8"},
             {{{}, "F_NOBEM2_YUKO", [](const Choku& r) { return r.num("F_YUKAM2_8"); }, kAsComputed, {}}}});
        // F_YUKOU, without a number, is the ratio for the whole building and not a floor row's; it
        // takes the ratio that ExecShuekiTotal derives from the summed areas.
        groups.push_back(
            {{"F_YUKOU8"}, {{{}, "F_YUKOU", [](const Choku& r) { return r.num("F_YUKOU8"); }, kAsComputed, {}}}});
        // The rent total is monthly and the sheet's income is yearly, hence the factor 12.
        groups.push_back(
            {{"F_SHIHARAI_8"},
             {{{}, "F_NEN_SHIHARAI", [](const Choku& r) { return r.num("F_SHIHARAI_8") * 12; }, kAsComputed, {}}}});
        // This rate is held in per cent: deposits of 10000000 at 1 give 100000. The key money rate
        // further down is a fraction, so the two formulas differ by the division by 100.
        groups.push_back({{"F_HOSHO8", "F_HOSHO_UNYO_RITSU"},
                          {{{},
                            "F_HOSHO_UNYOEKI",
                            [](const Choku& r) { return r.num("F_HOSHO8") * r.num("F_HOSHO_UNYO_RITSU") / 100; },
                            kYen,
                            {}}}});
        // The rate is kept in a column of its own, so the group for key money is reached through
        // F_KENRI_RITSU when the years or the yield change.
        groups.push_back(
            {{"F_SHOKYAKUNEN", "F_UNYO_RIMAWARI"},
             {{{},
               "F_KENRI_RITSU",
               [](const Choku& r) { return keyMoneyRate(r.num("F_UNYO_RIMAWARI"), r.num("F_SHOKYAKUNEN")); },
               kFourDecimals,
               {}}}});
        // No division by 100 here, since keyMoneyRate returns a fraction: 2000000 at 0.5378 gives
        // 1075600.
        groups.push_back(
            {{"F_KENRI8", "F_KENRI_RITSU"},
             {{{}, "F_UNYOEKI", [](const Choku& r) { return r.num("F_KENRI8") * r.num("F_KENRI_RITSU"); }, kYen, {}}}});

        // 9. Gross income and maintenance.
        groups.push_back({{"F_NEN_SHIHARAI", "F_HOSHO_UNYOEKI", "F_UNYOEKI", "F_ETC_SHUNYU", "F_IJIKANRI_RITSU"},
                          {{{"F_NEN_SHIHARAI", "F_HOSHO_UNYOEKI", "F_UNYOEKI", "F_ETC_SHUNYU"},
                            "F_SOU_SHUEKI",
                            [](const Choku& r) {
                                // The maintenance rate is in the group but not among this rule's
                                // triggers, as it has no part in gross income. Maintenance itself
                                // is a percentage of the annual rent, while repairs in group 10
                                // are a percentage of gross income.
                                return r.num("F_NEN_SHIHARAI") + r.num("F_HOSHO_UNYOEKI") + r.num("F_UNYOEKI") +
                                       r.num("F_ETC_SHUNYU");
                            },
                            kAsComputed,
                            {}},
                           {{"F_NEN_SHIHARAI", "F_IJIKANRI_RITSU"},
                            "F_IJIKANRI",
                            [](const Choku& r) { return r.num("F_NEN_SHIHARAI") * r.num("F_IJIKANRI_RITSU") / 100; },
                            kYen,
                            {}}}});

        // 10. Per-m² values, repairs, vacancy loss, net income and the land's income price.
        groups.push_back({{"F_SOU_SHUEKI", "F_CHISEKI", "F_TATE_JUN_SHUEKI", "F_SHUZEN_RITSU", "F_KUSHITSU_RITSU",
                           "F_SOU_HIYOU", "F_JUN_SHUEKI", "F_MISHUTOCHI_JUNSHUEKI", "F_RIMAWARI", "F_TOCHI_SHUEKI"},
                          {{{"F_SOU_SHUEKI", "F_CHISEKI"},
                            "F_SOU_SHUEKI_M2",
                            [](const Choku& r) { return guarded(r.num("F_SOU_SHUEKI"), r.num("F_CHISEKI")); },
                            kYen,
                            {}},
                           {{"F_TATE_JUN_SHUEKI", "F_CHISEKI"},
                            "F_TATE_M2JUN_SHUEKI",
                            [](const Choku& r) { return guarded(r.num("F_TATE_JUN_SHUEKI"), r.num("F_CHISEKI")); },
                            kYen,
                            {}},
                           {{"F_SOU_SHUEKI", "F_SHUZEN_RITSU"},
                            "F_SHUZEN",
                            [](const Choku& r) { return r.num("F_SOU_SHUEKI") * r.num("F_SHUZEN_RITSU") / 100; },
                            kYen,
                            {}},
                           // The rate is a divisor: 12 takes one twelfth of the gross income.
                           {{"F_SOU_SHUEKI", "F_KUSHITSU_RITSU"},
                            "F_KUSHITSU",
                            [](const Choku& r) {
                                // The rate is tested first because it stands under the 1; a rate
                                // of 0 means no vacancy loss.
                                const double rate = r.num("F_KUSHITSU_RITSU");
                                return rate == 0 ? 0.0 : r.num("F_SOU_SHUEKI") * quotient(1, rate);
                            },
                            kYen,
                            {}},
                           {{"F_SOU_HIYOU", "F_CHISEKI"},
                            "F_SOU_HIYOUM2",
                            [](const Choku& r) { return guarded(r.num("F_SOU_HIYOU"), r.num("F_CHISEKI")); },
                            kYen,
                            {}},
                           {{"F_SOU_SHUEKI", "F_SOU_HIYOU"},
                            "F_JUN_SHUEKI",
                            [](const Choku& r) { return r.num("F_SOU_SHUEKI") - r.num("F_SOU_HIYOU"); },
                            kAsComputed,
                            {}},
                           {{"F_TATE_JUN_SHUEKI", "F_JUN_SHUEKI"},
                            "F_TOCHI_JUN_SHUEKI",
                            [](const Choku& r) { return r.num("F_JUN_SHUEKI") - r.num("F_TATE_JUN_SHUEKI"); },
                            kAsComputed,
                            {}},
                           {{"F_MISHUTOCHI_JUNSHUEKI", "F_CHISEKI"},
                            "F_MISHUTOCHI_JUNSHUEKI_M2",
                            [](const Choku& r) { return guarded(r.num("F_MISHUTOCHI_JUNSHUEKI"), r.num("F_CHISEKI")); },
                            kYen,
                            {}},
                           {{"F_MISHUTOCHI_JUNSHUEKI", "F_RIMAWARI"},
                            "F_TOCHI_SHUEKI",
                            [](const Choku& r) {
                                // The rate is in per cent: 2700000 at 4.5 is 2700000 / 0.045 =
                                // 60000000. A rate of 0, which results when F_R equals F_G, gives
                                // a price of 0.
                                const double rate = r.num("F_RIMAWARI");
                                return rate == 0 ? 0.0 : quotient(r.num("F_MISHUTOCHI_JUNSHUEKI"), rate / 100);
                            },
                            kYen,
                            {}},
                           {{"F_TOCHI_SHUEKI", "F_CHISEKI"},
                            "F_TOCHI_SHUEKIM2",
                            [](const Choku& r) { return guarded(r.num("F_TOCHI_SHUEKI"), r.num("F_CHISEKI")); },
                            kThreeFigures,
                            {}}}});

        // 11. The land's net income over the income-free period.
        groups.push_back({{"F_TOCHI_JUN_SHUEKI", "F_ALPHA"},
                          {{{},
                            "F_MISHUTOCHI_JUNSHUEKI",
                            [](const Choku& r) { return r.num("F_TOCHI_JUN_SHUEKI") * r.num("F_ALPHA"); },
                            kYen,
                            {}},
                           {{"F_ALPHA"},
                            "F_MISHUTOCHI_JUNSHUEKI_RITSU",
                            [](const Choku& r) { return r.num("F_ALPHA"); },
                            kAsComputed,
                            {}}}});

        // 12. The shares of frame and equipment and the combined recovery rate. A change of F_B
        // leaves F_A alone.
        groups.push_back({{"F_A", "F_KUTAI", "F_B", "F_SETSUBI"},
                          {{{"F_A"}, "F_B", [](const Choku& r) { return 100 - r.num("F_A"); }, kAsComputed, {}},
                           {{},
                            "F_SHOKAN",
                            [](const Choku& r) {
                                // F_B is set by the rule before this one, so a new F_A of 80 is
                                // already matched by 20 here. With recovery rates 0.0544 and
                                // 0.0934 the result is 0.04352 + 0.01868 = 0.0622. As F_B can also
                                // be changed alone, the shares need not add up to 100.
                                return r.num("F_A") * r.num("F_KUTAI") / 100 + r.num("F_B") * r.num("F_SETSUBI") / 100;
                            },
                            kFourDecimals,
                            {}}}});

        // 13. The income-free correction, the recovery rates and the capitalisation rate.
        groups.push_back({{"F_R", "F_M", "F_G", "F_NA", "F_NB"},
                          {{{"F_R", "F_M", "F_G", "F_NA"},
                            "F_ALPHA",
                            [](const Choku& r) {
                                // The helper takes four doubles in the order r, g, m, n, and a
                                // swap would compile unnoticed. The life passed is the frame's,
                                // F_NA, so F_NB is no trigger of this rule. Group 11 multiplies
                                // the land's net income by the result.
                                return incomeFreeCorrection(r.num("F_R"), r.num("F_G"), r.num("F_M"), r.num("F_NA"));
                            },
                            kFourDecimals,
                            {}},
                           {{"F_R", "F_G", "F_NA"},
                            "F_KUTAI",
                            [](const Choku& r) { return recoveryRate(r.num("F_R"), r.num("F_G"), r.num("F_NA")); },
                            kFourDecimals,
                            {}},
                           {{"F_R", "F_G", "F_NB"},
                            "F_SETSUBI",
                            [](const Choku& r) { return recoveryRate(r.num("F_R"), r.num("F_G"), r.num("F_NB")); },
                            kFourDecimals,
                            {}},
                           {{"F_R", "F_G"},
                            "F_RIMAWARI",
                            [](const Choku& r) { return r.num("F_R") - r.num("F_G"); },
                            kAsComputed,
                            {}}}});

        // 14. The building cost over the floor area with the parking rows, and the design fee.
        groups.push_back({{"F_TOUSHI_M2", "F_NOBEM2_YUKO", "F_KANRI"},
                          {{{},
                            "F_TOUSHI",
                            [](const Choku& r) {
                                // F_NOBEM2_YUKO follows a total without parking rows, so their
                                // area is added here. The fee is a percentage on top: 200000 ×
                                // (1000 + 200) × 103 / 100 = 247200000 before rounding. The
                                // parking area is no column and cannot trigger this rule, so
                                // ExecShuekiTotal asks for it by name.
                                return r.num("F_TOUSHI_M2") * (r.num("F_NOBEM2_YUKO") + r.GetChushaYukaM2()) *
                                       (100 + r.num("F_KANRI")) / 100;
                            },
                            kThreeFigures,
                            {}}}});

        // 15. What the building cost brings: its return, taxes (rate 1 in per cent, rate 2 per
        // mille), insurance and the demolition reserve.
        groups.push_back({{"F_TOUSHI", "F_SHOKAN", "F_KOUSO_TATE_RITSU1", "F_KOUSO_TATE_RITSU2", "F_SONGAI_RITSU",
                           "F_TORIKOWASHI_RITSU"},
                          {{{"F_SHOKAN", "F_TOUSHI"},
                            "F_TATE_JUN_SHUEKI",
                            [](const Choku& r) { return r.num("F_SHOKAN") * r.num("F_TOUSHI"); },
                            kYen,
                            {}},
                           {{"F_TOUSHI", "F_KOUSO_TATE_RITSU1", "F_KOUSO_TATE_RITSU2"},
                            "F_KOUSO_TATE",
                            [](const Choku& r) {
                                // The first rate reduces the cost to a share in per cent and the
                                // second is applied per thousand: 200000000 at 60 and 17 gives
                                // 120000000 × 0.017 = 2040000.
                                return r.num("F_TOUSHI") * (r.num("F_KOUSO_TATE_RITSU1") / 100) *
                                       (r.num("F_KOUSO_TATE_RITSU2") / 1000);
                            },
                            kHundredsCut,
                            {}},
                           {{"F_TOUSHI", "F_SONGAI_RITSU"},
                            "F_SONGAI",
                            [](const Choku& r) { return r.num("F_TOUSHI") * r.num("F_SONGAI_RITSU") / 100; },
                            kYen,
                            {}},
                           {{"F_TOUSHI", "F_TORIKOWASHI_RITSU"},
                            "F_TORIKOWASHI",
                            [](const Choku& r) { return r.num("F_TOUSHI") * r.num("F_TORIKOWASHI_RITSU") / 100; },
                            kYen,
                            {}}}});

        // 16. The expenses.
        static const QStringList expenses = {"F_SHUZEN", "F_IJIKANRI", "F_KOUSO_TOCHI", "F_KOUSO_TATE", "F_SONGAI",
                                             "F_JUNBI",  "F_KUSHITSU", "F_TORIKOWASHI", "F_ETC_HIYOU"};
        // The same list serves as the group's triggers and as the terms of the sum, so an expense
        // added to it is handled in both. F_TATE_JUN_SHUEKI is not in it: group 10 takes the
        // building's return from net income separately, and listing it here would subtract it
        // twice.
        groups.push_back({expenses,
                          {{{},
                            "F_SOU_HIYOU",
                            [](const Choku& r) {
                                double sum = 0;
                                // The list is static, which lets this lambda read it without a
                                // capture and keeps it alive as long as the table.
                                for (const QString& expense : expenses)
                                    sum += r.num(expense);
                                return sum;
                            },
                            kAsComputed,
                            {}}}});

        // 17. The expense ratio.
        groups.push_back(
            {{"F_SOU_SHUEKI_M2", "F_SOU_HIYOUM2"},
             {{{},
               "F_KEIHI_RITSU",
               [](const Choku& r) { return guarded(r.num("F_SOU_HIYOUM2"), r.num("F_SOU_SHUEKI_M2")) * 100; },
               kTenth,
               {}}}});
        // Group 17 above divides two per-m² columns that are already rounded, so its ratio can
        // differ slightly from one taken from the full amounts.
        return groups;
    }());
    return table;
}

// Expects to be called after the new value is in place, since it compares vPrevious with what
// COLDATA now returns. An assignment that leaves the value equal starts no rule, and neither does
// one made while m_calcEnable is off.
void ClsTOMShuekiChoku::columnAssigned(qint32 lnIndex, const QVariant& vPrevious) {
    if (!m_calcEnable || VarEqual(vPrevious, COLDATA(lnIndex)))
        return;
    // The rules know columns by name, so the index is translated here.
    CalcField(ColName(lnIndex));
}

// Runs the rules as if the named column had just changed, without comparing values. It does not
// look at m_calcEnable itself; that test is made in columnAssigned.
void ClsTOMShuekiChoku::CalcField(const QString& szFieldName) {
    rules().run(*this, szFieldName);
}

// Adds up the floor area of the parking rows among rows 1 to 7 for the building cost. Each such
// row counts once with its area as entered, without the floor weighting used in ExecShuekiTotal:
// 200 m² marked for floors 1 to 3 adds 200.
double ClsTOMShuekiChoku::GetChushaYukaM2() const {
    double area = 0;
    for (int n = 1; n <= 7; ++n) {
        if (text(col("F_KUBUN", n)) == kParking)
            area += num(col("F_YUKAM2_", n));
    }
    return area;
}

// Rebuilds row 8 from rows 1 to 7. The switch m_autoCalcShuekiTotal is tested by the calling rules
// and not here, so a direct call recalculates the totals even when it is off.
void ClsTOMShuekiChoku::ExecShuekiTotal() {
    double yuka = 0, yukou = 0, shiharai = 0, hosho = 0, kenri = 0;
    for (int n = 1; n <= 7; ++n) {
        const QString kubun = text(col("F_KUBUN", n));
        // Skipping the row leaves out its rent, deposit and key money as well as its areas.
        if (kubun == kParking)
            continue;
        // Unless a range of floors is given below, the row counts once.
        double weight = 1;
        if (kubun != kWhole) {
            const double shita = num(col("F_SHITA", n)), ue = num(col("F_UE", n));
            // Both floors must be filled in and the upper one must be higher; a 0, equal floors or
            // a reversed pair keep the weight 1. The range includes both ends: floors 2 to 5 give
            // 5 − 2 + 1 = 4.
            if (shita != 0 && ue != 0 && shita < ue)
                weight = ue - shita + 1;
        }
        // The amounts of such a row are those of a single floor: 100 m² on floors 2 to 5 adds 400
        // m². The same weight applies to the other four sums, so areas and money stay in
        // proportion.
        yuka += weight * num(col("F_YUKAM2_", n));
        yukou += weight * num(col("F_YUKOUM2_", n));
        shiharai += weight * num(col("F_SHIHARAI_", n));
        hosho += weight * num(col("F_HOSHO", n));
        kenri += weight * num(col("F_KENRI", n));
    }
    // The five sums are complete in local variables before the first one is stored, so rules set
    // off by one store cannot disturb the totals still to be written.
    storeAndAnnounce(QStringLiteral("F_YUKAM2_8"), finiteResult(yuka));
    storeAndAnnounce(QStringLiteral("F_YUKOUM2_8"), finiteResult(yukou));
    storeAndAnnounce(QStringLiteral("F_SHIHARAI_8"), finiteResult(shiharai));
    storeAndAnnounce(QStringLiteral("F_HOSHO8"), finiteResult(hosho));
    storeAndAnnounce(QStringLiteral("F_KENRI8"), finiteResult(kenri));
    // Read back from the columns, so the ratio belongs to the totals as the record now holds them.
    const double area = num(QStringLiteral("F_YUKAM2_8")), effective = num(QStringLiteral("F_YUKOUM2_8"));
    // Covers the division by an area of 0. With 400 m² in total and 320 m² effective the ratio is
    // 80. The rounding is applied by hand because this value does not come from a rule.
    const double ratio = area == 0 || effective == 0 ? 0.0 : kTenth.apply(effective / area * 100);
    storeAndAnnounce(QStringLiteral("F_YUKOU8"), ratio);
    // A change to a parking row can leave all the totals as they were, yet it changes the area
    // behind the building cost. Naming a trigger of group 14 makes that cost be worked out again;
    // without this call it would keep the old parking area.
    CalcField(QStringLiteral("F_TOUSHI_M2"));
}

}  // namespace pel
