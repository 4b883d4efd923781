/*
 * Ties T_HENDO to the record machinery: a column list, a constructor that passes it to
 * TableRecord, and the one value set after Clear, while the header's reads, deletes and savePeriod
 * find their key columns in that list by name.
 */
#include "core/records/case/clsTOMHendo.h"

namespace pel {

const TableDef& clsTOMHendo::definition() {
    // Built on the first call and then shared, so the returned reference stays valid. The names
    // must match the strings in periodKey. The print flags are numbered in another order than the
    // rate pairs: flag 06 goes with F_HENDO_RUIJI, the first pair, and flag 01 with F_HENDO_KOUJI,
    // the second. Flag 05 has no rate or reasoning column in this list.
    static const TableDef def("T_HENDO",
                              {
                                  {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_JYOKYO_CODE", "同一状況ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_NENDO", "年度", "String", 250, 255},
                                  {"F_ROW", "期間行番号", "Long", 0, 0},
                                  {"F_FROM", "期間開始", "String", 250, 255},
                                  {"F_TO", "期間終了", "String", 250, 255},
                                  {"F_HENDO_RUIJI", "変動率(%)-取引事例", "Double", 0, 0},
                                  {"F_MEMO_RUIJI", "算定内訳-取引事例", "Memo", 0, 0},
                                  {"F_HENDO_KOUJI", "変動率(%)-公示地", "Double", 0, 0},
                                  {"F_MEMO_KOUJI", "算定内訳-公示地", "Memo", 0, 0},
                                  {"F_HENDO_KIJUN", "変動率(%)-基準地", "Double", 0, 0},
                                  {"F_MEMO_KIJUN", "算定内訳-基準地", "Memo", 0, 0},
                                  {"F_HENDO_KANTEISHI", "変動率(%)-不動産鑑定業者", "Double", 0, 0},
                                  {"F_MEMO_KANTEISHI", "算定内訳-不動産鑑定業者", "Memo", 0, 0},
                                  {"F_HENDO_KENKYU", "変動率(%)-研究所", "Double", 0, 0},
                                  {"F_MEMO_KENKYU", "算定内訳-研究所", "Memo", 0, 0},
                                  {"F_HENDO_SHI", "変動率(%)-その他", "Double", 0, 0},
                                  {"F_MEMO_SHI", "算定内訳-その他", "Memo", 0, 0},
                                  {"F_HENDO_NINTEI", "変動率(%)-認定変動率", "Double", 0, 0},
                                  {"F_MEMO_NINTEI", "算定内訳-認定変動率", "Memo", 0, 0},
                                  {"F_SAIYO", "採用変動率", "Long", 0, 0},
                                  {"F_JITENSHUSEI_PRINT01", "時点修正-印刷ﾌﾗｸﾞ01-公示地", "Integer", 0, 0},
                                  {"F_JITENSHUSEI_PRINT02", "時点修正-印刷ﾌﾗｸﾞ02-基準地", "Integer", 0, 0},
                                  {"F_JITENSHUSEI_PRINT03", "時点修正-印刷ﾌﾗｸﾞ03-その他", "Integer", 0, 0},
                                  {"F_JITENSHUSEI_PRINT04", "時点修正-印刷ﾌﾗｸﾞ04-研究所", "Integer", 0, 0},
                                  {"F_JITENSHUSEI_PRINT05", "時点修正-印刷ﾌﾗｸﾞ05-全国農業会議所", "Integer", 0, 0},
                                  {"F_JITENSHUSEI_PRINT06", "時点修正-印刷ﾌﾗｸﾞ06-取引事例", "Integer", 0, 0},
                                  {"F_JITENSHUSEI_PRINT07", "時点修正-印刷ﾌﾗｸﾞ07-不動産鑑定業者", "Integer", 0, 0},
                                  {"F_JITENSHUSEI_PRINT08", "時点修正-印刷ﾌﾗｸﾞ08-認定変動率", "Integer", 0, 0},
                              },
                              {{"F_JYOKYO_CODE"}});
    return def;
}

// definition() is static, so it can be called here before the object's own part exists. A virtual
// call during the base constructor would not reach the setDefaults below.
clsTOMHendo::clsTOMHendo() : TableRecord(definition()) {}

// Only F_SAIYO is set here. A caller that wants no adopted source has to write kSaiyoNone after
// Clear, because 0 is a choice of its own.
void clsTOMHendo::setDefaults() {
    setCOLDATA(QStringLiteral("F_SAIYO"), kSaiyoKanteishi);
}

}  // namespace pel
