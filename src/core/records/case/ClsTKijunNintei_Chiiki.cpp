/*
 * Gives the regional criteria record its table layout, which the constructor hands to the base
 * record; reading, writing and deleting are inherited and work from this one description.
 */
#include "core/records/case/ClsTKijunNintei_Chiiki.h"

namespace pel {

const TableDef& ClsTKijunNintei_Chiiki::definition() {
    // Built on the first call and then shared by the records of this type, so the returned
    // reference stays valid until the program ends. The band limits are text even for numeric
    // items, so they must be converted before they are compared: as text, "10" sorts before "9".
    static const TableDef def("T_KIJUN_NINTEI_CHIIKI",
                              {
                                  {"F_CODE", "ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_PARENT_CODE", "親ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_CHIIKI_KBN", "地域区分", "Long", 0, 0},
                                  {"F_JYOKEN_NAME", "条件名", "String", 250, 255},
                                  {"F_KOMOKU_NAME", "項目名", "String", 250, 255},
                                  {"F_DATA1_S", "優る1", "String", 250, 255},
                                  {"F_DATA1_E", "優る2", "String", 250, 255},
                                  {"F_DATA2_S", "やや優る1", "String", 250, 255},
                                  {"F_DATA2_E", "やや優る2", "String", 250, 255},
                                  {"F_DATA3_S", "普通1", "String", 250, 255},
                                  {"F_DATA3_E", "普通2", "String", 250, 255},
                                  {"F_DATA4_S", "やや劣る1", "String", 250, 255},
                                  {"F_DATA4_E", "やや劣る2", "String", 250, 255},
                                  {"F_DATA5_S", "劣る1", "String", 250, 255},
                                  {"F_DATA5_E", "劣る2", "String", 250, 255},
                              },
                              {{"F_PARENT_CODE"}});
    return def;
}

ClsTKijunNintei_Chiiki::ClsTKijunNintei_Chiiki() : TableRecord(definition()) {}

}  // namespace pel
