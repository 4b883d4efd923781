#include "core/records/worksheets/ClsTOMSekisan.h"

namespace pel {

const TableDef& ClsTOMSekisan::definition() {
    static const TableDef def("T_SEKISAN",
                              {
                                  {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_JYOKYO_CODE", "同一状況ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_TAKU1_JIREI_NO", "事例番号(宅地1)", "String", 250, 255},
                                  {"F_TAKU1_SHOZAI", "所在及び地番(宅地1)", "String", 250, 255},
                                  {"F_TAKU1_KAKAKU", "事例価格(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_JIJYO", "事情補正(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_JITEN", "時点修正(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_HYOJUN", "標準化補正(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_CHIIKI", "地域格差(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_SOCHI", "標準地の素地価格(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_ZOSEI", "造成工事費等(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_SANTEI", "算定価格(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_SEKISAN", "積算価格(宅地1)", "Double", 0, 0},
                                  {"F_TAKU2_JIREI_NO", "事例番号(宅地2)", "String", 250, 255},
                                  {"F_TAKU2_SHOZAI", "所在及び地番(宅地2)", "String", 250, 255},
                                  {"F_TAKU2_KAKAKU", "事例価格(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_JIJYO", "事情補正(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_JITEN", "時点修正(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_HYOJUN", "標準化補正(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_CHIIKI", "地域格差(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_SOCHI", "標準地の素地価格(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_ZOSEI", "造成工事費等(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_SANTEI", "算定価格(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_SEKISAN", "積算価格(宅地2)", "Double", 0, 0},
                                  {"F_TAKU3_JIREI_NO", "事例番号(宅地3)", "String", 250, 255},
                                  {"F_TAKU3_SHOZAI", "所在及び地番(宅地3)", "String", 250, 255},
                                  {"F_TAKU3_KAKAKU", "事例価格(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_JIJYO", "事情補正(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_JITEN", "時点修正(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_HYOJUN", "標準化補正(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_CHIIKI", "地域格差(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_SOCHI", "標準地の素地価格(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_ZOSEI", "造成工事費等(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_SANTEI", "算定価格(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_SEKISAN", "積算価格(宅地3)", "Double", 0, 0},
                                  {"F_DAN_SOCHI", "素地取得価格(一団地の宅地)", "Double", 0, 0},
                                  {"F_DAN_ZOSEI", "造成工事費及び付帯費用(一団地の宅地)", "Double", 0, 0},
                                  {"F_DAN_TOTAL", "合計額(一団地の宅地)", "Double", 0, 0},
                                  {"F_DAN_YUKOUM2", "有効宅地面積(一団地の宅地)", "Double", 0, 0},
                                  {"F_DAN_SEKISAN", "積算価格(一団地の宅地)", "Double", 0, 0},
                                  {"F_MIKOM_SARACHI", "転換後の更地価格(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_SOCHI", "有効宅地化率(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_TENKANSANTEI", "転換後の更地算定価格(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_ZOSEI", "造成工事費等(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_TOUKA_N", "投下資本収益率-r(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_TOUKA_C", "投下資本収益率-c(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_TOUKA", "投下資本収益率(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_ZOSEISANTEI", "造成工事費等算定価格(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_FUTAI", "付帯費用割合(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_FUTAISANTEI", "付帯費用算定価格(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_ZOSEIGENKA", "造成原価(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_ZENKA_ND", "前価係数-ndash(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_ZENKA", "前価係数(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_JUKU_R", "熟成度修正-r(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_JUKU_M", "熟成度修正-m(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_JUKU", "熟成度修正(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_SEKISAN", "積算価格(見込地)", "Double", 0, 0},
                                  {"F_SAIYO", "採用区分", "Integer", 0, 0},
                                  {"F_SEKISAN", "積算価格", "Double", 0, 0},
                                  {"F_RIYU", "採用の理由", "Memo", 0, 0},
                              },
                              {{"F_JYOKYO_CODE"}});
    return def;
}

ClsTOMSekisan::ClsTOMSekisan() : AreaWorksheetRecord(definition()) {}

void ClsTOMSekisan::setDefaults() {
    // Every correction of a building-land case starts neutral.
    for (int k = 1; k <= 3; ++k) {
        for (const char* correction : {"JIJYO", "JITEN", "HYOJUN", "CHIIKI"})
            setCOLDATA(QStringLiteral("F_TAKU%1_%2").arg(k).arg(QLatin1String(correction)), 100);
    }
}

}  // namespace pel
