/*
 * Holds the record of a neighbourhood area, the owner to which parcels, similar areas, worksheets,
 * factor sheets and time-adjustment rows refer by its F_CODE. The table's layout is joined from
 * two column lists kept here and three groups supplied by functions. Deleting an area clears the
 * dependent tables first through their own record classes, collecting the comparables adopted by
 * its similar areas on the way, and then finishes the case file and the comparables file together.
 * Defaults for a new area are only set in the record; saving them is a separate step.
 */
#include "core/records/case/ClsTOMJyokyo.h"

#include "core/records/FactorRowRecord.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMOpt02.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/records/worksheets/ClsTOMShuekiKan.h"

namespace pel {

namespace {

// The time-adjustment columns repeat for eight sources, each with a rate F_HENDO_… and an
// explanation F_MEMO_…. Only the published points, the benchmark points and the appraisers also
// have an F_MEMOCALC_… column; these are the three row kinds kept in T_JITENSHUSEICALC.
// F_JITEN_KBN selects which of the appraisers' rate rows count: with 1, only the half-year rows
// take effect.
const ColumnDef kHead[] = {
    {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
    {"F_FUGOU", "符号", "Long", 0, 0},
    {"F_GYO", "行", "Long", 0, 0},
    {"F_CHIIKI_KBN", "地域区分", "Long", 0, 0},
    {"F_YOUTO_NAME", "用途名", "String", 250, 255},
    {"F_HYOJUN_FUGOU", "標準地符号", "Long", 0, 0},
    {"F_HYOJUN_SHOZAI", "標準地所在", "String", 250, 255},
    {"F_HYOJUN_SHOYU", "所有者", "String", 250, 255},
    {"F_RUIKEI", "類型", "String", 250, 255},
    {"F_KOTEI", "固定資産評価格", "Long", 0, 0},
    {"F_SOZOKU", "相続税路線価", "Long", 0, 0},
    {"F_HYOJUN_HIJUN_NAME", "比準表名-標準", "String", 250, 255},
    {"F_CHIIKI_HIJUN_NAME", "比準表名-標準", "String", 250, 255},
    {"F_HIJUN_KAKAKU", "比準価格", "Long", 0, 0},
    {"F_HIJUN_RIYU", "決定理由の要旨", "Memo", 0, 0},
    {"F_TOKUCHO", "用途的特徴", "Memo", 0, 0},
    {"F_SHUEKI_KBN", "収益還元法採用区分", "Long", 0, 0},
    {"F_SHUEKI_KAKAKU", "収益価格", "Long", 0, 0},
    {"F_SEKISAN_KAKAKU", "積算価格", "Long", 0, 0},
    {"F_KIJUN_KAKAKU_A", "規準価格（地価公示）", "Long", 0, 0},
    {"F_KIJUN_KAKAKU_B", "規準価格（地価調査）", "Long", 0, 0},
    {"F_KANTEI_KAKAKU_A", "鑑定評価格A", "Long", 0, 0},
    {"F_KANTEI_KAKAKU_B", "鑑定評価格B", "Long", 0, 0},
    {"F_SUITEI_KAKAKU", "前買収地からの推定価格", "Long", 0, 0},
    {"F_ZEN_JITEN_KAKAKU", "前年度評価格×時点修正率", "Long", 0, 0},
    {"F_HYOKA_KAKAKU", "評価格", "Long", 0, 0},
    {"F_TEKIYO", "摘要", "String", 250, 255},
    {"F_KANTEI_A", "鑑定会社A", "String", 250, 255},
    {"F_KANTEI_B", "鑑定会社B", "String", 250, 255},
    {"F_HENDO_KOUJI", "変動率(%)-公示地", "Double", 0, 0},
    {"F_MEMOCALC_KOUJI", "算定内訳(計算部)-公示地", "Memo", 0, 0},
    {"F_MEMO_KOUJI", "算定内訳-公示地", "Memo", 0, 0},
    {"F_KOUJI_NO", "公示地番号", "String", 250, 255},
    {"F_HENDO_KIJUN", "変動率(%)-基準地", "Double", 0, 0},
    {"F_MEMOCALC_KIJUN", "算定内訳(計算部)-基準地", "Memo", 0, 0},
    {"F_MEMO_KIJUN", "算定内訳-基準地", "Memo", 0, 0},
    {"F_KIJUN_NO", "基準地番号", "String", 250, 255},
    {"F_HENDO_SHI", "変動率(%)-市区町村別", "Double", 0, 0},
    {"F_MEMO_SHI", "算定内訳-市区町村別", "Memo", 0, 0},
    {"F_HENDO_KENKYU", "変動率(%)-研究所", "Double", 0, 0},
    {"F_MEMO_KENKYU", "算定内訳-研究所", "Memo", 0, 0},
    {"F_HENDO_NOUGYO", "変動率(%)-全国農業会議所", "Double", 0, 0},
    {"F_MEMO_NOUGYO", "算定内訳-全国農業会議所", "Memo", 0, 0},
    {"F_HENDO_RUIJI", "変動率(%)-類似不動産", "Double", 0, 0},
    {"F_MEMO_RUIJI", "算定内訳-類似不動産", "Memo", 0, 0},
    {"F_HENDO_KANTEISHI", "変動率(%)-不動産鑑定業者", "Double", 0, 0},
    {"F_MEMOCALC_KANTEISHI", "算定内訳(計算部)-不動産鑑定業者", "Memo", 0, 0},
    {"F_MEMO_KANTEISHI", "算定内訳-不動産鑑定業者", "Memo", 0, 0},
    {"F_HENDO_NINTEI", "変動率(%)-認定変動率", "Double", 0, 0},
    {"F_MEMO_NINTEI", "算定内訳-認定変動率", "Memo", 0, 0},
    {"F_JITEN_KBN", "時点修正区分", "Long", 0, 0},
    {"F_FIRSTROW_KBN", "変動率開始行区分", "Long", 0, 0},
    {"F_LASTROW_KBN", "変動率最終行区分", "Long", 0, 0},
    {"F_SAIYO", "採用変動率", "Long", 0, 0},
};

// The print flags 01 to 08 follow the order of the eight F_HENDO_… sources in kHead, so 01 belongs
// to the published points and 08 to the adopted rate. A source added or moved there needs the same
// change here and in the loop of setDefaults.
const ColumnDef kTail[] = {
    {"F_HYOJUN_SHOYU_ADDR", "所有者住所", "String", 250, 255},
    {"F_JITENSHUSEI_PRINT01", "時点修正-印刷ﾌﾗｸﾞ01-公示地", "Integer", 0, 0},
    {"F_JITENSHUSEI_PRINT02", "時点修正-印刷ﾌﾗｸﾞ02-基準地", "Integer", 0, 0},
    {"F_JITENSHUSEI_PRINT03", "時点修正-印刷ﾌﾗｸﾞ03-市区町村別", "Integer", 0, 0},
    {"F_JITENSHUSEI_PRINT04", "時点修正-印刷ﾌﾗｸﾞ04-研究所", "Integer", 0, 0},
    {"F_JITENSHUSEI_PRINT05", "時点修正-印刷ﾌﾗｸﾞ05-全国農業会議所", "Integer", 0, 0},
    {"F_JITENSHUSEI_PRINT06", "時点修正-印刷ﾌﾗｸﾞ06-類似不動産", "Integer", 0, 0},
    {"F_JITENSHUSEI_PRINT07", "時点修正-印刷ﾌﾗｸﾞ07-不動産鑑定業者", "Integer", 0, 0},
    {"F_JITENSHUSEI_PRINT08", "時点修正-印刷ﾌﾗｸﾞ08-認定変動率", "Integer", 0, 0},
    {"F_CHOSEI_RIYU", "調整理由", "Memo", 0, 0},
    {"F_CHOSEI_BIKOU", "備考", "String", 250, 255},
    {"F_TOUITSU_TANKA", "統一単価", "Long", 0, 0},
    {"F_SAIYOUKO_HANTEI", "最有効使用の判定", "String", 240, 240},
    {"F_KINRIN_HANI", "近隣地域の範囲", "String", 240, 240},
    {"F_TOUGAI_SAIKOU_KAKAKU", "当該地区内の最高価格", "Long", 0, 0},
    {"F_TOUGAI_SAITEI_KAKAKU", "当該地区内の最低価格", "Long", 0, 0},
    {"F_KIJUN_KAKAKU_A2", "規準価格A2", "Long", 0, 0},
    {"F_TOCHI_SYURUI", "土地の種類", "String", 250, 255},
    {"F_KOUBO_CHIMOKU", "公簿地目", "String", 250, 255},
    {"F_GENKYOU_CHIMOKU", "現況地目", "String", 250, 255},
    {"F_KEIJYOU", "形状", "String", 250, 255},
    {"F_SETUMEN_DOURO", "接面道路", "String", 250, 255},
    {"F_SETUMEN_HOUI", "接面方位", "String", 250, 255},
    {"F_SETUMEN_FUKUIN", "接面幅員", "Double", 0, 0},
    {"F_SETUMEN_HOSOU", "接面舗装", "String", 250, 255},
    {"F_SETUMEN_SYURUI", "接面種類", "String", 250, 255},
    {"F_SETUMEN_ETC", "接面その他", "String", 250, 255},
    {"F_SETUMEN_FUKUIN_YAKU", "接面幅員-約", "Integer", 0, 0},
    {"F_BIKO", "備考", "String", 250, 255},
    {"F_CHISEKI", "地積", "Double", 0, 0},
    {"F_JYOKYO_KBN", "同一状況地域の区分", "String", 250, 255},
    {"F_KIJUN_FLG_MAGUCHI", "間口狭小", "Integer", 0, 0},
    {"F_KIJUN_FLG_TEIGEN", "奥行逓減", "Integer", 0, 0},
    {"F_KIJUN_FLG_TANSHOU", "奥行短小", "Integer", 0, 0},
    {"F_KIJUN_FLG_CHOUDAI", "奥行長大", "Integer", 0, 0},
    {"F_CHISEKI_CHECK", "少数点2位", "Integer", 0, 0},
};

}  // namespace

const TableDef& ClsTOMJyokyo::definition() {
    // The joined list is static because the table definition below is given only a span over it,
    // which does not own the columns. It must also be declared first, so that it is complete when
    // the definition is built.
    static const std::vector<ColumnDef> columns =
        joinColumns({kHead, slotColumns(), adoptionFlagColumns(), resultColumns(), kTail});
    static const TableDef def("T_JYOKYO", std::span<const ColumnDef>(columns));
    return def;
}

ClsTOMJyokyo::ClsTOMJyokyo() : AreaRecord(definition(), false) {}

namespace {

// Deletes the rows of a table that refers to the area by F_JYOKYO_CODE; raises.
template <class Rows>
void deleteRowsOfArea(Database& obDB, const QVariant& vArea) {
    // A fresh record is used with only the area set, which is all the condition needs. The answer
    // of DeleteParentCode is not looked at, so a table class used here must report failure by
    // raising, as ClsTOMJitenShuseiCalc does; one that merely answered False would go unnoticed.
    Rows rows;
    rows.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), vArea);
    rows.DeleteParentCode(obDB);
}

}  // namespace

// Deletes the area in F_CODE, which must be set, along with what depends on it. Control passes
// inward through three layers: deleteAcrossFiles spans both database files, deleteWithChildren
// handles the area's own row, and deleteRows clears the dependent tables.
bool ClsTOMJyokyo::DeletePrimary(Database& obDB) {
    ClsTOMRuiji similarAreas;
    // The similar areas' record needs the comparables database and the case folder because the
    // deletion reaches beyond the case file. Both are set before any deletion starts.
    similarAreas.DBHikakuObj(comparablesDatabase());
    similarAreas.DBPath(caseFolder());
    // Still empty when it is handed to deleteAcrossFiles below; it is filled while the rows are
    // being deleted, so its content means something only after that callback has run.
    QList<AdoptedComparable> adopted;
    const auto deleteRows = [&](Database& db) {
        // Read once, so that the same area code goes to each dependent table.
        const QVariant n = COLDATA(QStringLiteral("F_CODE"));
        {
            ClsTOMTaisho parcels;
            parcels.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), n);
            requireSuccess(parcels.DeleteParentCode(db));
        }
        // The same object is used here and for deleteAcrossFiles, so the database and folder set
        // above serve both the rows and the comparables gathered in adopted.
        similarAreas.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), n);
        similarAreas.deleteRowsOfArea(db, adopted);
        deleteRowsOfArea<ClsTOMShuekiChoku>(db, n);
        deleteRowsOfArea<ClsTOMShuekiKan>(db, n);
        deleteRowsOfArea<ClsTOMSekisan>(db, n);
        deleteFactorSheet<ClsTOMJyokyoHyojun>(db, n);
        deleteFactorSheet<ClsTOMJyokyoChiiki>(db, n);
        // The criteria tables hold the area in F_PARENT_CODE and have no F_JYOKYO_CODE, so
        // deleteRowsOfArea would not fit them.
        deleteFactorSheet<ClsTKijunNintei_Chiiki>(db, n);
        deleteFactorSheet<ClsTKijunNintei_Kakuchi>(db, n);
        deleteRowsOfArea<clsTOMHendo>(db, n);
        deleteRowsOfArea<ClsTOMJitenShuseiCalc>(db, n);
        // The land-category reconciliation of the area would otherwise outlive it.
        deleteRowsOfArea<ClsTOMOpt02>(db, n);
    };
    // The comparables go after the rows, in the same commit of both files.
    return similarAreas.deleteAcrossFiles(
        obDB, adopted, [&] { requireSuccess(deleteWithChildren(obDB, {QStringLiteral("F_CODE")}, deleteRows)); });
}

// Overwrites the listed columns whatever they held before, so it suits a new area rather than one
// already edited. Columns not listed keep their values.
void ClsTOMJyokyo::setDefaults() {
    setCOLDATA(QStringLiteral("F_KANTEI_A"), GetCompanyName());
    setCOLDATA(QStringLiteral("F_KANTEI_B"), QString(QLatin1String("")));
    setCOLDATA(QStringLiteral("F_FIRSTROW_KBN"), 1);
    setCOLDATA(QStringLiteral("F_LASTROW_KBN"), 1);
    // Sets the print flag of all eight sources. The number is padded to two digits to match the
    // column names: n = 1 gives F_JITENSHUSEI_PRINT01, where a plain 1 would give a name the table
    // does not have.
    for (int n = 1; n <= 8; ++n)
        setCOLDATA(QStringLiteral("F_JITENSHUSEI_PRINT%1").arg(n, 2, 10, QLatin1Char('0')), 1);
    setCOLDATA(QStringLiteral("F_SAIYO"), 3);
}

}  // namespace pel
