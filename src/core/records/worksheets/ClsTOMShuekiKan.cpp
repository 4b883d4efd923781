#include "core/records/worksheets/ClsTOMShuekiKan.h"

namespace pel {

const TableDef& ClsTOMShuekiKan::definition() {
    static const TableDef def("T_SHUEKIKAN",
                              {
                                  {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_JYOKYO_CODE", "同一状況ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_TAKU1_JIREI_NO", "事例番号(宅地1)", "String", 250, 255},
                                  {"F_TAKU1_SHOZAI", "所在及び地番(宅地1)", "String", 250, 255},
                                  {"F_TAKU1_SOUSHUEKI", "総収益(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_SOUHIYOU", "総費用(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_JUNSHUEKI", "純収益(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_TATEMONO", "建物に帰属する純収益(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_TOCHI", "土地に帰属する純収益(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_SHIKICHI", "敷地面積(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_RIMAWARI", "土地の還元利回り(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_JIJYO", "事情補正(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_JITEN", "時点修正(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_HYOJUN", "標準化補正(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_CHIIKI", "地域格差(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_SANTEI", "算定価格(宅地1)", "Double", 0, 0},
                                  {"F_TAKU2_JIREI_NO", "事例番号(宅地2)", "String", 250, 255},
                                  {"F_TAKU2_SHOZAI", "所在及び地番(宅地2)", "String", 250, 255},
                                  {"F_TAKU2_SOUSHUEKI", "総収益(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_SOUHIYOU", "総費用(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_JUNSHUEKI", "純収益(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_TATEMONO", "建物に帰属する純収益(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_TOCHI", "土地に帰属する純収益(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_SHIKICHI", "敷地面積(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_RIMAWARI", "土地の還元利回り(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_JIJYO", "事情補正(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_JITEN", "時点修正(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_HYOJUN", "標準化補正(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_CHIIKI", "地域格差(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_SANTEI", "算定価格(宅地2)", "Double", 0, 0},
                                  {"F_TAKU3_JIREI_NO", "事例番号(宅地3)", "String", 250, 255},
                                  {"F_TAKU3_SHOZAI", "所在及び地番(宅地3)", "String", 250, 255},
                                  {"F_TAKU3_SOUSHUEKI", "総収益(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_SOUHIYOU", "総費用(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_JUNSHUEKI", "純収益(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_TATEMONO", "建物に帰属する純収益(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_TOCHI", "土地に帰属する純収益(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_SHIKICHI", "敷地面積(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_RIMAWARI", "土地の還元利回り(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_JIJYO", "事情補正(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_JITEN", "時点修正(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_HYOJUN", "標準化補正(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_CHIIKI", "地域格差(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_SANTEI", "算定価格(宅地3)", "Double", 0, 0},
                                  {"F_TAKU4_JIREI_NO", "事例番号(宅地4)", "String", 250, 255},
                                  {"F_TAKU4_SHOZAI", "所在及び地番(宅地4)", "String", 250, 255},
                                  {"F_TAKU4_SOUSHUEKI", "総収益(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_SOUHIYOU", "総費用(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_JUNSHUEKI", "純収益(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_TATEMONO", "建物に帰属する純収益(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_TOCHI", "土地に帰属する純収益(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_SHIKICHI", "敷地面積(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_RIMAWARI", "土地の還元利回り(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_JIJYO", "事情補正(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_JITEN", "時点修正(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_HYOJUN", "標準化補正(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_CHIIKI", "地域格差(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_SANTEI", "算定価格(宅地4)", "Double", 0, 0},
                                  {"F_NOU_SOSHUNYU", "粗収入", "Double", 0, 0},
                                  {"F_NOU_KEIEIHI", "農業経営費", "Double", 0, 0},
                                  {"F_NOU_JUNSHUNYU", "純収益", "Double", 0, 0},
                                  {"F_NOU_RIMAWARI", "還元利回り", "Double", 0, 0},
                                  {"F_NOU_SHUEKI", "収益価格", "Double", 0, 0},
                                  {"F_RIN_BATSUSHUNYU", "伐期収入", "Double", 0, 0},
                                  {"F_RIN_KANBATSU", "間伐収入の後価合計", "Double", 0, 0},
                                  {"F_RIN_ZORIN", "造林費の後価合計", "Double", 0, 0},
                                  {"F_RIN_SASHIHIKI", "差引額", "Double", 0, 0},
                                  {"F_RIN_KANGEN_R", "収益還元率r", "Double", 0, 0},
                                  {"F_RIN_KANGEN_U", "収益還元率u", "Double", 0, 0},
                                  {"F_RIN_KANGEN", "収益還元率", "Double", 0, 0},
                                  {"F_RIN_SHIHON", "管理資本費", "Double", 0, 0},
                                  {"F_RIN_SHUEKI", "収益価格", "Double", 0, 0},
                                  {"F_SAIYO", "採用区分", "Integer", 0, 0},
                                  {"F_SHUEKI", "収益価格", "Double", 0, 0},
                                  {"F_RIYU", "採用の理由", "Memo", 0, 0},
                              },
                              {{"F_JYOKYO_CODE"}});
    return def;
}

ClsTOMShuekiKan::ClsTOMShuekiKan() : AreaWorksheetRecord(definition()) {}

void ClsTOMShuekiKan::setDefaults() {
    // Every correction of a rental case starts neutral.
    for (int n = 1; n <= 4; ++n) {
        for (const char* correction : {"JIJYO", "JITEN", "HYOJUN", "CHIIKI"})
            setCOLDATA(QStringLiteral("F_TAKU%1_%2").arg(n).arg(QLatin1String(correction)), 100);
    }
}

}  // namespace pel
