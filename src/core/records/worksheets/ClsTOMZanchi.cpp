#include "core/records/worksheets/ClsTOMZanchi.h"

namespace pel {

const TableDef& ClsTOMZanchi::definition() {
    static const TableDef def(
        "T_ZANCHIHOSHO",
        {
            {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
            {"F_JYOKYO_CODE", "同一状況符号ｺｰﾄﾞ", "Long", 0, 0},
            {"F_TAISHO_CODE", "同一対象地ｺｰﾄﾞ", "Long", 0, 0},
            {"F_SHOZAI", "所在地", "String", 250, 255},
            {"F_CHIBAN", "地番", "String", 250, 255},
            {"F_CHIMOKU", "地目", "String", 250, 255},
            {"F_SHUTOKUMAE_CHISEKI", "取得前の地積", "Double", 0, 0},
            {"F_SHUTOKU_MENSEKI", "取得面積", "Double", 0, 0},
            {"F_ZANCHI_MENSEKI", "残地面積", "Double", 0, 0},
            {"F_TEKIYO1", "摘要1", "String", 250, 255},
            {"F_SHOYU_SHOZAI", "所有者所在", "String", 250, 255},
            {"F_SHOYU_NAME", "所有者", "String", 250, 255},
            {"F_TEKIYO2", "摘要2", "String", 250, 255},
            {"F_SHAKUTI_KBN", "借地権区分", "Integer", 0, 0},
            {"F_HYOJUN_KAKUSA", "標準地の格差率", "Double", 0, 0},
            {"F_CHIIKI_KBN", "地域区分", "Long", 0, 0},
            {"F_YOUTO_NAME", "用途名", "String", 250, 255},
            {"F_KAKUCHI_KAKUSA", "画地の格差率", "Double", 0, 0},
            {"F_KAKUCHI_KAKUSA_BUN", "画地の格差率内訳", "String", 250, 255},
            {"F_ZANCHI_HOSEI", "残地の補正率", "Double", 0, 0},
            {"F_ZANCHI_HOSEI_BUN", "残地の補正率内訳", "String", 250, 255},
            {"F_BAIKYAKU_HOSEI", "残地の売却損率", "Double", 0, 0},
            {"F_ZANCHI_BAIKYAKU_BUN", "残地の売却損率内訳", "String", 250, 255},
            {"F_ZANCHI_HOSEI_KAKUTI", "残地の画地条件補正率", "Double", 0, 0},
            {"F_ZANCHI_HOSEI_T", "残地の格差率計", "Double", 0, 0},
            {"F_SOKYU_BUN", "早急性の程度", "String", 250, 255},
            {"F_SOKYU_BUN2", "早急性の程度2", "String", 250, 255},
            {"F_KAKUCHI_KAKAKU", "取得に係る画地の評価格", "Long", 0, 0},
            {"F_HYOJUNCHI_KAKAKU", "標準地価格", "Long", 0, 0},
            {"F_KAKUCHI_SKAKAKU", "取得に係る画地の試算価格", "Long", 0, 0},
            {"F_TEKIYO3", "摘要3", "String", 250, 255},
            {"F_ZANCHI_KAKAKU", "残地の評価格", "Long", 0, 0},
            {"F_ZANCHI_SKAKAKU", "残地の試算価格", "Long", 0, 0},
            {"F_TEKIYO4", "摘要4", "String", 250, 255},
            {"F_ZANCHI_BAIKYAKU_KAKAKU", "残地の売却価格", "Long", 0, 0},
            {"F_HOSHOGAKU", "補償額", "Long", 0, 0},
            {"F_HOSHOGAKU_TANKA", "補償額単価", "Long", 0, 0},
            {"F_TEKIYO6", "摘要6", "String", 250, 255},
            {"F_KENRI_SHURUI", "権利の種類", "String", 250, 255},
            {"F_TAIHO_MENSEKI", "対象面積", "Double", 0, 0},
            {"F_KENRI_WARI", "権利割合", "Double", 0, 0},
            {"F_KENRI_SHOZAI", "権利所在", "String", 250, 255},
            {"F_KENRI_NAME", "権利者", "String", 250, 255},
            {"F_TEKIYO5", "摘要5", "String", 250, 255},
            {"F_S2_1_SKAKAKU", "S2取得に係る画地の試算価格", "Long", 0, 0},
            {"F_S2_1_KAKAKU", "S2取得に係る画地の評価格", "Long", 0, 0},
            {"F_S2_2_SKAKAKU", "S2残地の試算価格", "Long", 0, 0},
            {"F_S2_2_KAKAKU", "S2残地の評価格", "Long", 0, 0},
            {"F_S2_3_SKAKAKU", "S2消滅させる借地権等に係る画地の借地権等の試算価格", "Long", 0, 0},
            {"F_S2_3_KAKAKU", "S2消滅させる借地権等に係る画地の借地権等の評価格", "Long", 0, 0},
            {"F_S2_4_SKAKAKU", "S2残借地権等の試算価格", "Long", 0, 0},
            {"F_S2_4_KAKAKU", "S2残借地権等の評価格", "Long", 0, 0},
            {"F_S2_5_SKAKAKU", "S2残借地権補償試算価格", "Long", 0, 0},
            {"F_S2_5_KAKAKU", "S2残借地権補償価格", "Long", 0, 0},
            {"F_S2_6_SKAKAKU", "S2残借地権等補償試算価格", "Long", 0, 0},
            {"F_S2_6_KAKAKU", "S2残借地権等補償額", "Long", 0, 0},
            {"F_S2_7_SKAKAKU", "S2残地の価値減試算価格", "Long", 0, 0},
            {"F_S2_7_KAKAKU", "S2残地の価値減価格", "Long", 0, 0},
            {"F_S2_8_SKAKAKU", "S2残地補償試算価価格", "Long", 0, 0},
            {"F_S2_8_KAKAKU", "S2残地補償価額", "Long", 0, 0},
            {"F_S2_9_SKAKAKU", "S2残地補償試算額", "Long", 0, 0},
            {"F_S2_9_KAKAKU", "S2残地補償価額", "Long", 0, 0},
            {"F_S3_1_SKAKAKU", "S3取得に係る画地の試算価格", "Long", 0, 0},
            {"F_S3_1_KAKAKU", "S3取得に係る画地の評価格", "Long", 0, 0},
            {"F_S3_2_SKAKAKU", "S3残地の試算価格", "Long", 0, 0},
            {"F_S3_2_KAKAKU", "S3残地の評価格", "Long", 0, 0},
            {"F_S3_3_SKAKAKU", "S3残借地の価値減試算価格", "Long", 0, 0},
            {"F_S3_3_KAKAKU", "S3残借地の価値減価格", "Long", 0, 0},
            {"F_S3_4_SKAKAKU", "S3残借地権等の価値減試算価格", "Long", 0, 0},
            {"F_S3_4_KAKAKU", "S3残借地権等の価値減価格", "Long", 0, 0},
            {"F_S3_5_KENRI", "S3残借地権等の権利割合", "Long", 0, 0},
            {"F_S3_5_SIJO", "S3残借地の市場性", "Long", 0, 0},
            {"F_S3_5_SKAKAKU", "S3残借地の市場性の減退による減試算価格", "Long", 0, 0},
            {"F_S3_5_KAKAKU", "S3残借地の市場性の減退による減価格", "Long", 0, 0},
            {"F_S3_6_SKAKAKU", "S3残借地権補償試算価格", "Long", 0, 0},
            {"F_S3_6_KAKAKU", "S3残借地権補償価格", "Long", 0, 0},
            {"F_S3_62_SKAKAKU", "S3残借地権等補償試算価格", "Long", 0, 0},
            {"F_S3_62_KAKAKU", "S3残借地権等補償額", "Long", 0, 0},
            {"F_S3_7_SKAKAKU", "S3残地補償試算価格", "Long", 0, 0},
            {"F_S3_7_KAKAKU", "S3残地補償価格", "Long", 0, 0},
            {"F_S3_8_SKAKAKU", "S3残地所有権補償試算額", "Long", 0, 0},
            {"F_S3_8_KAKAKU", "S3残地所有権補償額", "Long", 0, 0},
            {"F_BAIHU_KAKAKU", "買収地価格", "Long", 0, 0},
            {"F_ZANCHI_HOSHO_KAKAKU", "残地補償価格", "Long", 0, 0},
            {"F_ZANCHI_HOSHO_SOGAKU", "残地補償総額", "Long", 0, 0},
            {"F_BIKO1", "備考1", "String", 250, 255},
        },
        {{"F_TAISHO_CODE"}});
    return def;
}

ClsTOMZanchi::ClsTOMZanchi() : TableRecord(definition()) {}

void ClsTOMZanchi::setDefaults() {
    // The sheet in use is form 10-2-1 and every rate starts neutral.
    setCOLDATA(QStringLiteral("F_SHAKUTI_KBN"), 0);
    setCOLDATA(QStringLiteral("F_HYOJUN_KAKUSA"), 100);
    setCOLDATA(QStringLiteral("F_KAKUCHI_KAKUSA"), 100);
    setCOLDATA(QStringLiteral("F_ZANCHI_HOSEI"), 100);
    setCOLDATA(QStringLiteral("F_ZANCHI_HOSEI_KAKUTI"), 100);
}

}  // namespace pel
