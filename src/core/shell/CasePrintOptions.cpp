/*
 * Carries a case's print choices between its title row and the struct the caller edits. Loading
 * and saving both go through ClsTOMTitle and the same column table.
 */
#include "core/shell/CasePrintOptions.h"

#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMTitle.h"

namespace pel {

namespace {

// The order is that of nOption: entry i names the column of nOption[i].
const char* const kOptionColumns[3] = {"F_OPTION_PRINT01", "F_OPTION_PRINT02", "F_OPTION_PRINT03"};

}  // namespace

CasePrintOptions CasePrintOptions::LoadOptions(Database& obDB) {
    CasePrintOptions options;
    ClsTOMTitle title;
    title.setCOLDATA(QStringLiteral("F_CODE"), 1);
    if (!title.ReadPrimary(obDB))
        title.Clear();
    for (int i = 0; i < 3; ++i) {
        const double value = NzVal(title.COLDATA(QLatin1String(kOptionColumns[i])));
        // Any other value leaves nOption[i] at its initializer.
        if (value == 0 || value == 1)
            options.nOption[i] = qint32(value);
    }
    options.szPrint02Title1 = CStr(title.COLDATA(QStringLiteral("F_PRINT02_TITLE1")));
    options.szPrint02Title2 = CStr(title.COLDATA(QStringLiteral("F_PRINT02_TITLE2")));
    options.szPrint03Title1 = CStr(title.COLDATA(QStringLiteral("F_PRINT03_TITLE1")));
    return options;
}

void CasePrintOptions::SaveOptions(Database& obDB) const {
    ClsTOMTitle title;
    RecordsetPtr rs = obDB.openDynaset(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(title.TableName()), {1});
    if (rs->eof()) {
        rs->addNew();
        // Clear comes before the code is set, as it resets the title's columns.
        title.Clear();
        title.setCOLDATA(QStringLiteral("F_CODE"), 1);
    } else {
        rs->edit();
        // Reads the stored row in first, so that ObjToRs writes the other columns back unchanged.
        title.RsToObj(*rs);
    }
    for (int i = 0; i < 3; ++i) {
        // With none chosen, the title keeps the value just read or cleared.
        if (nOption[i] == 0 || nOption[i] == 1)
            title.setCOLDATA(QLatin1String(kOptionColumns[i]), nOption[i]);
    }
    title.setCOLDATA(QStringLiteral("F_PRINT02_TITLE1"), szPrint02Title1);
    title.setCOLDATA(QStringLiteral("F_PRINT02_TITLE2"), szPrint02Title2);
    title.setCOLDATA(QStringLiteral("F_PRINT03_TITLE1"), szPrint03Title1);
    title.ObjToRs(*rs);
    rs->update();
}

}  // namespace pel
