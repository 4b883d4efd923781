#pragma once

#include <QString>

namespace pel {

class Database;

// The print options of a case, kept in its title row (T_TITLE, F_CODE 1):
//   F_OPTION_PRINT01  prints by land category can be made (1) or not (0); the area screen then
//                     takes the parcels' land categories, and the hub offers those prints;
//   F_OPTION_PRINT02  the forms of residential areas print F_PRINT02_TITLE1 in place of "地域名"
//                     and F_PRINT02_TITLE2 in place of "用途" (1) or keep them (0);
//   F_OPTION_PRINT03  the same forms print F_PRINT03_TITLE1 as the title of the nearest-station
//                     factor (1) or keep it (0).
// An option is a choice of two, or none (kNone): a title row holding another value than 0 or 1
// shows none chosen, and saving with none chosen keeps the stored value. The replacement titles
// are kept whatever their option says; the reports use them only when it is 1.
//
//     CasePrintOptions options = CasePrintOptions::LoadOptions(db);
//     options.nOption[0] = 1;
//     options.SaveOptions(db);
struct CasePrintOptions {
    static constexpr qint32 kNone = -1;

    // F_OPTION_PRINT01 … F_OPTION_PRINT03.
    qint32 nOption[3] = {kNone, 1, 1};
    QString szPrint02Title1;
    QString szPrint02Title2;
    QString szPrint03Title1;

    // The options of the title row. A case without one reads as a cleared title: every option 0,
    // every title empty. Reading errors reach the caller.
    static CasePrintOptions LoadOptions(Database& obDB);
    // Writes the options into the title row, every other column keeping its value; a case without
    // one gets the row a new title has (ClsTOMTitle::Clear, F_CODE 1) with the options. Any
    // failure raises to the caller and writes nothing.
    void SaveOptions(Database& obDB) const;
};

}  // namespace pel
