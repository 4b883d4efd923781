#include "support/CaseFolder.h"

#include "core/common/MduMain.h"
#include "core/methods/ClsTOMSekisan.h"
#include "core/methods/ClsTOMShuekiChoku.h"
#include "core/methods/ClsTOMShuekiKan.h"
#include "core/methods/ClsTOMZanchi.h"
#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/ClsTKobetsuSettei.h"
#include "core/records/case/ClsTOMFukurochi.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMOpt02.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMRuijiChiiki.h"
#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTShuekiHyojun.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "support/RecordFixtures.h"

#include <gtest/gtest.h>

namespace pel::test {

CaseFolder::CaseFolder(const QString& folder) : m_folder(folder) {
    m_osmira = makeRecordDatabase(AddBackslash(folder) + QStringLiteral("Osmira.MDB"),
                                  {&ClsTOMJyokyo::definition(), &ClsTOMRuiji::definition(),
                                   &ClsTOMRuijiHyojun::definition(), &ClsTOMRuijiChiiki::definition(),
                                   &ClsTOMTaisho::definition(), &ClsTOMTaishoHyojun::definition(),
                                   &ClsTOMZanchi::definition(), &ClsTOMFukurochi::definition(),
                                   &ClsTOMShuekiChoku::definition(), &ClsTOMShuekiKan::definition(),
                                   &ClsTOMSekisan::definition(), &ClsTOMJyokyoHyojun::definition(),
                                   &ClsTOMJyokyoChiiki::definition(), &ClsTKijunNintei_Chiiki::definition(),
                                   &ClsTKijunNintei_Kakuchi::definition(), &clsTOMHendo::definition(),
                                   &ClsTOMJitenShuseiCalc::definition(), &ClsTOMOpt02::definition(),
                                   &ClsTKobetsuSettei::definition()});
    m_hikaku = makeRecordDatabase(AddBackslash(folder) + QStringLiteral("Hikaku.MDB"),
                                  {&ClsTKouji::definition(), &ClsTKijun::definition(), &ClsTToriJirei::definition(),
                                   &ClsTShueki::definition(), &ClsTKoujiHyojun::definition(),
                                   &ClsTKijunHyojun::definition(), &ClsTToriJireiHyojun::definition(),
                                   &ClsTShuekiHyojun::definition(), &ClsTKijunNintei::definition()});
}

qint32 CaseFolder::addArea(qint32 fugou) {
    ClsTOMJyokyo area;
    area.Clear();
    area.setCOLDATA(QStringLiteral("F_CODE"), NextFreeCode(*m_osmira, area.TableName()));
    area.setCOLDATA(QStringLiteral("F_FUGOU"), fugou);
    addRow(*m_osmira, area);
    return CLng(area.COLDATA(QStringLiteral("F_CODE")));
}

qint32 CaseFolder::addSimilarArea(qint32 jyokyoCode, qint32 gyo, Kind kind, const QString& number1, qint32 number2,
                                  qint32 number3, const QString& jiten) {
    ClsTOMRuiji row;
    row.Clear();
    row.setCOLDATA(QStringLiteral("F_CODE"), NextFreeCode(*m_osmira, row.TableName()));
    row.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), jyokyoCode);
    row.setCOLDATA(QStringLiteral("F_GYO"), gyo);
    const char* prefix = kind == Published ? "F_KOUJI" : "F_KIJUN";
    switch (kind) {
    case Published:
    case Benchmark:
        row.setCOLDATA(QStringLiteral("F_TSAIYO01"), kind == Published ? 1 : 2);
        row.setCOLDATA(QStringLiteral("%1_NO1").arg(QLatin1String(prefix)), number1);
        row.setCOLDATA(QStringLiteral("%1_NO2").arg(QLatin1String(prefix)), number2);
        row.setCOLDATA(QStringLiteral("%1_NO3").arg(QLatin1String(prefix)), number3);
        row.setCOLDATA(QStringLiteral("%1_JITEN").arg(QLatin1String(prefix)), jiten);
        break;
    case Transaction:
        row.setCOLDATA(QStringLiteral("F_TSAIYO01"), 3);
        row.setCOLDATA(QStringLiteral("F_TJIREI_01_NO1"), number1);
        row.setCOLDATA(QStringLiteral("F_TJIREI_01_NO2"), number3);
        row.setCOLDATA(QStringLiteral("F_TJIREI_01_JITEN"), jiten);
        break;
    }
    addRow(*m_osmira, row);
    return CLng(row.COLDATA(QStringLiteral("F_CODE")));
}

namespace {

template <class Comparable, class FactorRows>
qint32 insertComparable(Database& db, const QString& number1, qint32 number2, qint32 number3, const QString& jiten,
                        double price) {
    Comparable c;
    c.Clear();
    c.setCOLDATA(QStringLiteral("F_NUMBER1"), number1);
    c.setCOLDATA(QStringLiteral("F_NUMBER2"), number2);
    c.setCOLDATA(QStringLiteral("F_NUMBER3"), number3);
    c.setCOLDATA(QStringLiteral("F_JITEN"), jiten);
    c.setCOLDATA(QStringLiteral("F_KOUKI_KAKAKU"), price);
    c.setCOLDATA(QStringLiteral("F_JIREI_KAKAKU"), price);
    EXPECT_TRUE(c.InsertRec(db));
    FactorRows row;
    row.Clear();
    row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), c.COLDATA(QStringLiteral("F_CODE")));
    EXPECT_TRUE(row.InsertRec(db));
    return CLng(c.COLDATA(QStringLiteral("F_CODE")));
}

}  // namespace

qint32 CaseFolder::addComparable(Kind kind, const QString& number1, qint32 number2, qint32 number3,
                                 const QString& jiten, double price) {
    switch (kind) {
    case Published:
        return insertComparable<ClsTKouji, ClsTKoujiHyojun>(*m_hikaku, number1, number2, number3, jiten, price);
    case Benchmark:
        return insertComparable<ClsTKijun, ClsTKijunHyojun>(*m_hikaku, number1, number2, number3, jiten, price);
    case Transaction:
        break;
    }
    return insertComparable<ClsTToriJirei, ClsTToriJireiHyojun>(*m_hikaku, number1, 0, number3, jiten, price);
}

qint64 CaseFolder::count(const QString& table, const QString& where, const QVariantList& params) {
    Database& db = m_osmira->tableExists(table) ? *m_osmira : *m_hikaku;
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return db.scalar(sql, params).toLongLong();
}

}  // namespace pel::test
