/*
 * Feeds the report one area at a time: the area record and its first similar-area row are read, a
 * factor model is loaded from that row, and the model is printed as one of two sheets. The model
 * is built anew in each pass, so no setting or data of one area carries over to the next.
 */
#include "core/areas/RuijiForm6.h"

#include "core/areas/RuijiTexts.h"
#include "core/common/CoRpt.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"

namespace pel {

namespace {

constexpr qint32 kRuiji = 2;          // the sheets of a similar area, not of the neighbourhood area
constexpr qint32 kKobetsu = 1;        // individual factors
constexpr qint32 kJireiHikaku = 1;    // compared with case records
constexpr qint32 kSanteiRuiji = 2;    // a similar area against the comparables of its slots

// F_CODE of the area's first similar-area row by F_GYO; 0 when it has none.
qint32 firstRuijiCode(Database& obOsmira, qint32 lnJyokyoCode) {
    const RecordsetPtr rs = obOsmira.openSnapshot(
        QStringLiteral("SELECT F_CODE FROM T_RUIJI WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO"), {lnJyokyoCode});
    // An area whose rows have F_GYO 2 and 3 gives the code of row 2, so an unused first slot does
    // not drop the area.
    return rs->eof() ? 0 : CLng(NzVal(rs->value(QStringLiteral("F_CODE"))));
}

}  // namespace

QString AddRuijiForm6Pages(CoRpt& obRpt, Database& obOsmira, const QString& szPath, const QList<qint32>& areaCodes,
                           qint32 sheet, qint32 ePrintMode) {
    QString szStem;
    for (const qint32 lnCode : areaCodes) {
        ClsTOMJyokyo area;
        area.Clear();
        area.setCOLDATA(QStringLiteral("F_CODE"), lnCode);
        if (!area.ReadPrimary(obOsmira))
            continue;
        const qint32 lnRuijiCode = firstRuijiCode(obOsmira, lnCode);
        if (lnRuijiCode == 0)
            continue;
        ClsTOMRuiji ruiji;
        ruiji.Clear();
        ruiji.setCOLDATA(QStringLiteral("F_CODE"), lnRuijiCode);
        if (!ruiji.ReadPrimary(obOsmira))
            continue;

        ClsYouinAll youin;
        youin.setTree(true);
        youin.DBPath(szPath);
        youin.setYouinKbn(kKobetsu);
        youin.setHyojunHikakuKbn(kJireiHikaku);
        youin.setDBObj(obOsmira);
        youin.setSanteiKbn(kSanteiRuiji);
        youin.LoadDataRuijiPrt(ruiji);
        // Taken from the first row alone, this one name serves the pages of all the area's similar
        // areas.
        const QString szHijunName = ruiji.COLDATA(QStringLiteral("F_HYOJUN_HIJUN_NAME")).toString();
        youin.setHijunName(szHijunName);

        const qint32 chiikiKbn = CLng(NzVal(area.COLDATA(QStringLiteral("F_CHIIKI_KBN"))));
        // Any sheet value other than 1 takes the Print09Single branch. For sheet 1 the stem comes
        // from the model's own region kind, otherwise from the area record.
        if (sheet == 1) {
            obRpt.Print08Single(youin, kRuiji, ePrintMode);
            szStem = Form6BookStem(youin.ChiikiKbn(), sheet);
        } else {
            obRpt.Print09Single(youin, chiikiKbn, szHijunName, area.COLDATA(QStringLiteral("F_YOUTO_NAME")).toString(),
                                kRuiji, ePrintMode);
            szStem = Form6BookStem(chiikiKbn, sheet);
        }
    }
    return szStem;
}

}  // namespace pel
