#include "support/KakusaCase.h"

#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/worksheets/ClsTOMZanchi.h"

namespace pel::test {

KakusaCase::KakusaCase(const QString& path) : folder(path), hijun(folder.hijun()) {
    // One write to the disk for all the rows.
    Transaction rows(folder.osmira());
    area = addArea(1, youto());
    acquired1 = folder.addParcel(area, QStringLiteral("A1"));
    acquired2 = folder.addParcel(area, QStringLiteral("A2"));
    remaining1 = folder.addParcel(area, QStringLiteral("R1"), 2, acquired1);
    remaining2 = folder.addParcel(area, QStringLiteral("R2"), 2, acquired1);
    folder.addFactorRow<ClsTOMTaishoHyojun>(acquired1, QStringLiteral("環境条件"), QStringLiteral("上水道"),
                                            QStringLiteral("有"), QStringLiteral("劣る"));
    folder.addFactorRow<ClsTOMTaishoHyojun>(acquired1, QStringLiteral("街路条件"), QStringLiteral("幅員"),
                                            QStringLiteral("4.0"), QStringLiteral("やや劣る"));
    folder.addFactorRow<ClsTOMTaishoHyojun>(acquired1, QStringLiteral("画地条件"), QStringLiteral("間口狭小"),
                                            QStringLiteral("1.5"), QStringLiteral("劣る"));
    rows.commit();
}

qint32 KakusaCase::addArea(qint32 chiikiKbn, const QString& youtoName, double hyoka) {
    hijun.addTables(chiikiKbn, youtoName);
    return folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", 1},
                                            {"F_HYOJUN_FUGOU", 1},
                                            {"F_CHIIKI_KBN", chiikiKbn},
                                            {"F_YOUTO_NAME", youtoName},
                                            {"F_HYOJUN_HIJUN_NAME", hijun.hijunName()},
                                            {"F_CHIIKI_HIJUN_NAME", hijun.hijunName()},
                                            {"F_HYOKA_KAKAKU", hyoka}});
}

QVariant KakusaCase::zanchi(qint32 taishoCode, const QString& column) {
    return folder.osmira().scalar(QStringLiteral("SELECT %1 FROM T_ZANCHIHOSHO WHERE F_TAISHO_CODE = ?").arg(column),
                                  {taishoCode});
}

}  // namespace pel::test
