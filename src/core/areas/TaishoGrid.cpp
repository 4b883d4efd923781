/*
 * Moves the parcels of one area between T_TAISHO and a list of rows. Loading reads them in F_GYO
 * order; saving walks the list, has EditOrAddOwnedRow open or add each record, and writes the list
 * position back as F_GYO. The list order is thus the stored order, and each entry's code ties it
 * to its record between the two calls.
 */
#include "core/areas/TaishoGrid.h"

#include "core/areas/OwnedRowEdit.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMTaisho.h"

namespace pel {

QList<TaishoRow> LoadTaisho(Database& obDB, qint32 lnJyokyoCode) {
    QList<TaishoRow> rows;
    const RecordsetPtr rs =
        obDB.openSnapshot(QStringLiteral("SELECT * FROM T_TAISHO WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO"), {lnJyokyoCode});
    for (; !rs->eof(); rs->moveNext()) {
        TaishoRow row;
        row.code = CLng(NzVal(rs->value(QStringLiteral("F_CODE"))));
        row.fugou = NzStr(rs->value(QStringLiteral("F_FUGOU"))).toString();
        row.shozai = NzStr(rs->value(QStringLiteral("F_SHOZAI"))).toString();
        row.chiseki = NzVal(rs->value(QStringLiteral("F_CHISEKI")));
        row.ruikei = NzStr(rs->value(QStringLiteral("F_RUIKEI"))).toString();
        row.chimoku = NzStr(rs->value(QStringLiteral("F_CHIMOKU"))).toString();
        row.kotei = NzVal(rs->value(QStringLiteral("F_KOTEI")));
        row.souro = NzVal(rs->value(QStringLiteral("F_SOURO")));
        row.shoyu = NzStr(rs->value(QStringLiteral("F_SHOYU"))).toString();
        rows << row;
    }
    return rows;
}

void SaveTaisho(Database& obDB, qint32 lnJyokyoCode, QList<TaishoRow>& rows) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        TaishoRow& row = rows[i];
        const QString fugou = RTrim(row.fugou);
        // A skipped row still uses up its number: with "A", "" and "B" in the grid, B is stored at
        // F_GYO 3, not 2.
        if (fugou.isEmpty())
            continue;
        ClsTOMTaisho rec;
        // Passing row.code by name lets an added row hand its new F_CODE back to the list, so the
        // next save updates that row instead of adding another.
        const RecordsetPtr rs = EditOrAddOwnedRow(obDB, rec, row.code, QStringLiteral("F_JYOKYO_CODE"), lnJyokyoCode);
        rec.setCOLDATA(QStringLiteral("F_GYO"), qint32(i + 1));
        rec.setCOLDATA(QStringLiteral("F_FUGOU"), fugou);
        rec.setCOLDATA(QStringLiteral("F_SHOZAI"), fugou);
        rec.setCOLDATA(QStringLiteral("F_CHISEKI"), row.chiseki);
        rec.setCOLDATA(QStringLiteral("F_RUIKEI"), row.ruikei);
        rec.setCOLDATA(QStringLiteral("F_CHIMOKU"), row.chimoku);
        rec.setCOLDATA(QStringLiteral("F_KOTEI"), row.kotei);
        rec.setCOLDATA(QStringLiteral("F_SOURO"), row.souro);
        rec.setCOLDATA(QStringLiteral("F_SHOYU"), RTrim(row.shoyu));
        // The columns gather in rec first; they reach the recordset here and the table at
        // update(), so a column set after this line would not be stored.
        rec.ObjToRs(*rs);
        rs->update();
        row.shozai = fugou;
    }
}

}  // namespace pel
