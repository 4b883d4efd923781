/*
 * Describes the landlocked-land worksheet table for the record, which stores the inputs and rates
 * it is given and calculates nothing itself.
 */
#include "core/records/case/ClsTOMFukurochi.h"

namespace pel {

const TableDef& ClsTOMFukurochi::definition() {
    // Reduction rates are fractions, not percentages: with 0.1 on 200 m² of building land and 0.3
    // on a strip of 50 m², the differential rate is 1 − (20 + 15) ÷ 250 = 0.86. F_TAISHO_CODE
    // holds a parcel's code or a similar area's code, so it identifies an owner only together with
    // F_DATA_KBN; a condition on the code alone could hit the other kind's worksheet.
    static const TableDef def("T_FUKUROCHI",
                              {
                                  {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_JYOKYO_CODE", "同一状況符号ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_DATA_KBN", "対象地類似地区分", "Long", 0, 0},
                                  {"F_TAISHO_CODE", "同一対象地ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_HIJUN_TAKU_GENKA", "比準表_有効宅地部分の減価率", "Double", 0, 0},
                                  {"F_HIJUN_TAKU_CHISEKI", "比準表_有効宅地部分の面積", "Double", 0, 0},
                                  {"F_HIJUN_ROJI_GENKA", "比準表_路地状部分の減価率", "Double", 0, 0},
                                  {"F_HIJUN_ROJI_CHISEKI", "比準表_路地状部分の面積", "Double", 0, 0},
                                  {"F_HIJUN_CHISEKI", "比準表_画地の総面積", "Double", 0, 0},
                                  {"F_HIJUN_KAKUSA", "比準表_格差率", "Double", 0, 0},
                                  {"F_CHOSEI_TAKU_GENKA", "調整_有効宅地部分の減価率", "Double", 0, 0},
                                  {"F_CHOSEI_TAKU_CHISEKI", "調整_有効宅地部分の面積", "Double", 0, 0},
                                  {"F_CHOSEI_ROJI_GENKA", "調整_路地状部分の減価率", "Double", 0, 0},
                                  {"F_CHOSEI_ROJI_CHISEKI", "調整_路地状部分の面積", "Double", 0, 0},
                                  {"F_CHOSEI_CHISEKI", "調整_画地の総面積", "Double", 0, 0},
                                  {"F_CHOSEI_KAKUSA", "調整_格差率", "Double", 0, 0},
                              },
                              {{"F_TAISHO_CODE"}});
    return def;
}

ClsTOMFukurochi::ClsTOMFukurochi() : TableRecord(definition()) {}

}  // namespace pel
