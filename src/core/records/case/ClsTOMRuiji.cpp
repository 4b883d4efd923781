#include "core/records/case/ClsTOMRuiji.h"

#include "core/common/MduPelvaro.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTToriJirei.h"

namespace pel {

const TableDef& ClsTOMRuiji::definition() {
    static const TableDef def("T_RUIJI", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_FUGOU", "符号", "String", 250, 255},
        {"F_JYOKYO_CODE", "同一状況符号ｺｰﾄﾞ", "Long", 0, 0},
        {"F_HYOJUN_FUGOU", "類似地域標準地符号", "String", 250, 255},
        {"F_SHOZAI", "現所在地", "String", 250, 255},
        {"F_SHOYU", "現所有者", "String", 250, 255},
        {"F_RUIKEI", "類型", "String", 250, 255},
        {"F_TATE_KBN", "建付減価補正区分", "Double", 0, 0},
        {"F_TATE_HOSEI", "建付減価補正", "Double", 0, 0},
        {"F_KOTEI", "固定資産価格", "Double", 0, 0},
        {"F_SOURO", "相続税路線価格", "Double", 0, 0},
        {"F_GYO", "行", "Long", 0, 0},
        {"F_TJIREI_01_NO1", "取引事例番号01_1", "String", 250, 255},
        {"F_TJIREI_01_NO2", "取引事例番号01_2", "Long", 0, 0},
        {"F_TJIREI_01_JITEN", "取引事例番号01_時点", "String", 250, 255},
        {"F_TJIREI_01_FUGOU", "取引事例番号01_符号", "String", 250, 255},
        {"F_TJIREI_02_NO1", "取引事例番号02_1", "String", 250, 255},
        {"F_TJIREI_02_NO2", "取引事例番号02_2", "Long", 0, 0},
        {"F_TJIREI_02_JITEN", "取引事例番号02_時点", "String", 250, 255},
        {"F_TJIREI_02_FUGOU", "取引事例番号02_符号", "String", 250, 255},
        {"F_TJIREI_03_NO1", "取引事例番号03_1", "String", 250, 255},
        {"F_TJIREI_03_NO2", "取引事例番号03_2", "Long", 0, 0},
        {"F_TJIREI_03_JITEN", "取引事例番号03_時点", "String", 250, 255},
        {"F_TJIREI_03_FUGOU", "取引事例番号03_符号", "String", 250, 255},
        {"F_TJIREI_04_NO1", "取引事例番号04_1", "String", 250, 255},
        {"F_TJIREI_04_NO2", "取引事例番号04_2", "Long", 0, 0},
        {"F_TJIREI_04_JITEN", "取引事例番号04_時点", "String", 250, 255},
        {"F_TJIREI_04_FUGOU", "取引事例番号04_符号", "String", 250, 255},
        {"F_TJIREI_05_NO1", "取引事例番号05_1", "String", 250, 255},
        {"F_TJIREI_05_NO2", "取引事例番号05_2", "Long", 0, 0},
        {"F_TJIREI_05_JITEN", "取引事例番号05_時点", "String", 250, 255},
        {"F_TJIREI_05_FUGOU", "取引事例番号05_符号", "String", 250, 255},
        {"F_SJIREI_01_NO1", "収益還元地番号01_1", "String", 250, 255},
        {"F_SJIREI_01_NO2", "収益還元地番号01_2", "Long", 0, 0},
        {"F_SJIREI_01_JITEN", "収益還元地番号01_時点", "String", 250, 255},
        {"F_SJIREI_01_FUGOU", "収益還元地番号01_符号", "String", 250, 255},
        {"F_SJIREI_02_NO1", "収益還元地番号02_1", "String", 250, 255},
        {"F_SJIREI_02_NO2", "収益還元地番号02_2", "Long", 0, 0},
        {"F_SJIREI_02_JITEN", "収益還元地番号02_時点", "String", 250, 255},
        {"F_SJIREI_02_FUGOU", "収益還元地番号02_符号", "String", 250, 255},
        {"F_SJIREI_03_NO1", "収益還元地番号03_1", "String", 250, 255},
        {"F_SJIREI_03_NO2", "収益還元地番号03_2", "Long", 0, 0},
        {"F_SJIREI_03_JITEN", "収益還元地番号03_時点", "String", 250, 255},
        {"F_SJIREI_03_FUGOU", "収益還元地番号03_符号", "String", 250, 255},
        {"F_SJIREI_04_NO1", "収益還元地番号04_1", "String", 250, 255},
        {"F_SJIREI_04_NO2", "収益還元地番号04_2", "Long", 0, 0},
        {"F_SJIREI_04_JITEN", "収益還元地番号04_時点", "String", 250, 255},
        {"F_SJIREI_04_FUGOU", "収益還元地番号04_符号", "String", 250, 255},
        {"F_SJIREI_05_NO1", "収益還元地番号05_1", "String", 250, 255},
        {"F_SJIREI_05_NO2", "収益還元地番号05_2", "Long", 0, 0},
        {"F_SJIREI_05_JITEN", "収益還元地番号05_時点", "String", 250, 255},
        {"F_SJIREI_05_FUGOU", "収益還元地番号05_符号", "String", 250, 255},
        {"F_KOUJI_NO1", "公示地番号_1", "String", 250, 255},
        {"F_KOUJI_NO2", "公示地番号_2", "Long", 0, 0},
        {"F_KOUJI_NO3", "公示地番号_3", "Long", 0, 0},
        {"F_KOUJI_JITEN", "公示地番号_時点", "String", 250, 255},
        {"F_KOUJI_FUGOU", "公示地番号_符号", "String", 250, 255},
        {"F_KIJUN_NO1", "基準地番号_1", "String", 250, 255},
        {"F_KIJUN_NO2", "基準地番号_2", "Long", 0, 0},
        {"F_KIJUN_NO3", "基準地番号_3", "Long", 0, 0},
        {"F_KIJUN_JITEN", "基準地番号_時点", "String", 250, 255},
        {"F_KIJUN_FUGOU", "基準地番号_符号", "String", 250, 255},
        {"F_TSAIYO01", "採用ﾌﾗｸﾞ01", "Integer", 0, 0},
        {"F_TSAIYO02", "採用ﾌﾗｸﾞ02", "Integer", 0, 0},
        {"F_TSAIYO03", "採用ﾌﾗｸﾞ03", "Integer", 0, 0},
        {"F_TSAIYO04", "採用ﾌﾗｸﾞ04", "Integer", 0, 0},
        {"F_TSAIYO05", "採用ﾌﾗｸﾞ05", "Integer", 0, 0},
        {"F_SSAIYO01", "採用ﾌﾗｸﾞ01", "Integer", 0, 0},
        {"F_SSAIYO02", "採用ﾌﾗｸﾞ02", "Integer", 0, 0},
        {"F_SSAIYO03", "採用ﾌﾗｸﾞ03", "Integer", 0, 0},
        {"F_SSAIYO04", "採用ﾌﾗｸﾞ04", "Integer", 0, 0},
        {"F_SSAIYO05", "採用ﾌﾗｸﾞ05", "Integer", 0, 0},
        {"F_HYOJUN_HIJUN_NAME", "比準表名-標準", "String", 250, 255},
        {"F_CHIIKI_HIJUN_NAME", "比準表名-標準", "String", 250, 255},
        {"F_TJ01_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-事例01", "Double", 0, 0},
        {"F_TJ01_CALC_KAKUSA", "個別-計算格差-事例01", "Double", 0, 0},
        {"F_TJ02_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-事例02", "Double", 0, 0},
        {"F_TJ02_CALC_KAKUSA", "個別-計算格差-事例02", "Double", 0, 0},
        {"F_TJ03_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-事例03", "Double", 0, 0},
        {"F_TJ03_CALC_KAKUSA", "個別-計算格差-事例03", "Double", 0, 0},
        {"F_TJ04_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-事例04", "Double", 0, 0},
        {"F_TJ04_CALC_KAKUSA", "個別-計算格差-事例04", "Double", 0, 0},
        {"F_TJ05_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-事例05", "Double", 0, 0},
        {"F_TJ05_CALC_KAKUSA", "個別-計算格差-事例05", "Double", 0, 0},
        {"F_SJ01_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-収益01", "Double", 0, 0},
        {"F_SJ01_CALC_KAKUSA", "個別-計算格差-収益01", "Double", 0, 0},
        {"F_SJ02_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-収益02", "Double", 0, 0},
        {"F_SJ02_CALC_KAKUSA", "個別-計算格差-収益02", "Double", 0, 0},
        {"F_SJ03_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-収益03", "Double", 0, 0},
        {"F_SJ03_CALC_KAKUSA", "個別-計算格差-収益03", "Double", 0, 0},
        {"F_SJ04_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-収益04", "Double", 0, 0},
        {"F_SJ04_CALC_KAKUSA", "個別-計算格差-収益04", "Double", 0, 0},
        {"F_SJ05_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-収益05", "Double", 0, 0},
        {"F_SJ05_CALC_KAKUSA", "個別-計算格差-収益05", "Double", 0, 0},
        {"F_KOUJI_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-公示", "Double", 0, 0},
        {"F_KOUJI_CALC_KAKUSA", "個別-計算格差-公示", "Double", 0, 0},
        {"F_KIJUN_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-基準", "Double", 0, 0},
        {"F_KIJUN_CALC_KAKUSA", "個別-計算格差-基準", "Double", 0, 0},
        {"F_CHIIKI_SHUSEI_KAKUSA", "地域-修正格差(決定格差)", "Double", 0, 0},
        {"F_CHIIKI_CALC_KAKUSA", "地域-計算格差", "Double", 0, 0},
        {"F_TJ01_JITENRITSU", "時点修正率-事例01", "Double", 0, 0},
        {"F_TJ02_JITENRITSU", "時点修正率-事例02", "Double", 0, 0},
        {"F_TJ03_JITENRITSU", "時点修正率-事例03", "Double", 0, 0},
        {"F_TJ04_JITENRITSU", "時点修正率-事例04", "Double", 0, 0},
        {"F_TJ05_JITENRITSU", "時点修正率-事例05", "Double", 0, 0},
        {"F_SJ01_JITENRITSU", "時点修正率-収益01", "Double", 0, 0},
        {"F_SJ02_JITENRITSU", "時点修正率-収益02", "Double", 0, 0},
        {"F_SJ03_JITENRITSU", "時点修正率-収益03", "Double", 0, 0},
        {"F_SJ04_JITENRITSU", "時点修正率-収益04", "Double", 0, 0},
        {"F_SJ05_JITENRITSU", "時点修正率-収益05", "Double", 0, 0},
        {"F_KOUJI_JITENRITSU", "時点修正率-公示", "Double", 0, 0},
        {"F_KIJUN_JITENRITSU", "時点修正率-基準", "Double", 0, 0},
        {"F_TJ01_KAKAKU", "計算価格-事例01", "Double", 0, 0},
        {"F_TJ02_KAKAKU", "計算価格-事例02", "Double", 0, 0},
        {"F_TJ03_KAKAKU", "計算価格-事例03", "Double", 0, 0},
        {"F_TJ04_KAKAKU", "計算価格-事例04", "Double", 0, 0},
        {"F_TJ05_KAKAKU", "計算価格-事例05", "Double", 0, 0},
        {"F_SJ01_KAKAKU", "計算価格-収益01", "Double", 0, 0},
        {"F_SJ02_KAKAKU", "計算価格-収益02", "Double", 0, 0},
        {"F_SJ03_KAKAKU", "計算価格-収益03", "Double", 0, 0},
        {"F_SJ04_KAKAKU", "計算価格-収益04", "Double", 0, 0},
        {"F_SJ05_KAKAKU", "計算価格-収益05", "Double", 0, 0},
        {"F_KOUJI_KAKAKU", "計算価格-公示", "Double", 0, 0},
        {"F_KIJUN_KAKAKU", "計算価格-基準", "Double", 0, 0},
        {"F_TOKUCHO", "用途的特徴", "Memo", 0, 0},
        {"F_TEKIYO", "摘要", "String", 250, 255},
        {"F_SHOYU_ADDR", "所有者住所", "String", 250, 255},
    });
    return def;
}

ClsTOMRuiji::ClsTOMRuiji() : AreaRecord(definition(), true) {}

double ClsTOMRuiji::KoujiKakaku() const {
    return MarumeKakaku(CDbl(COLDATA(QStringLiteral("F_KOUJI_KAKAKU"))));
}

double ClsTOMRuiji::KijunKakaku() const {
    return MarumeKakaku(CDbl(COLDATA(QStringLiteral("F_KIJUN_KAKAKU"))));
}

bool ClsTOMRuiji::DeletePrimary(Database& obDB) {
    return deleteWithChildren(obDB, {QStringLiteral("F_CODE")}, {});
}

bool ClsTOMRuiji::DeleteParentCode(Database& obDB) {
    if (!comparablesDatabase())
        DBPath(caseFolder());
    QList<AdoptedComparable> adopted;
    if (!inOneTransaction(obDB, [&] { deleteRowsOfArea(obDB, adopted); }))
        return false;
    deleteUnadopted(obDB, adopted);
    return true;
}

void ClsTOMRuiji::deleteRowsOfArea(Database& obDB, QList<AdoptedComparable>& adopted) {
    // The similar-area screen keeps a row's comparable in transaction slot 1 or a point slot.
    requireSuccess(deleteWithChildren(obDB, {QStringLiteral("F_JYOKYO_CODE")}, [&](Database&) {
        for (const CaseSlot* slot : {&transactionSlot(1), &publishedPointSlot(), &benchmarkPointSlot()})
            if (const auto comparable = adoptedBy(*this, *slot))
                adopted.append(*comparable);
    }));
}

namespace {

// Whether any slot of the comparable's kind in any row of the table still names it.
bool stillAdopted(Database& obDB, const QString& table, const AdoptedComparable& c) {
    for (const CaseSlot& slot : caseSlots()) {
        if (slot.kind != c.kind)
            continue;
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                          .arg(table, QLatin1String(slot.number1), QLatin1String(slot.number2), QLatin1String(slot.date));
        QVariantList params{c.number1, slot.isPoint() ? c.number2 : c.number3, c.date};
        if (slot.number3) {
            sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(slot.number3));
            params << c.number3;
        }
        if (obDB.scalar(sql, params).toLongLong() > 0)
            return true;
    }
    return false;
}

template <class Comparable>
void deleteComparable(Database& obHikaku, const AdoptedComparable& c) {
    Comparable comparable;
    comparable.setCOLDATA(QStringLiteral("F_NUMBER1"), c.number1);
    comparable.setCOLDATA(QStringLiteral("F_NUMBER2"), c.number2);
    comparable.setCOLDATA(QStringLiteral("F_NUMBER3"), c.number3);
    comparable.setCOLDATA(QStringLiteral("F_JITEN"), c.date);
    comparable.DeleteOtherKey(obHikaku);
}

}  // namespace

void ClsTOMRuiji::deleteUnadopted(Database& obDB, const QList<AdoptedComparable>& adopted) {
    Database* hikaku = comparablesDatabase();
    if (!hikaku)
        return;
    for (const AdoptedComparable& c : adopted) {
        try {
            if (stillAdopted(obDB, ClsTOMJyokyo::definition().name(), c) ||
                stillAdopted(obDB, definition().name(), c))
                continue;
        } catch (const std::exception&) {
            continue;  // when in doubt, the comparable stays
        }
        switch (c.kind) {
        case CaseSlot::Kind::Transaction: deleteComparable<ClsTToriJirei>(*hikaku, c); break;
        case CaseSlot::Kind::PublishedPoint: deleteComparable<ClsTKouji>(*hikaku, c); break;
        case CaseSlot::Kind::BenchmarkPoint: deleteComparable<ClsTKijun>(*hikaku, c); break;
        case CaseSlot::Kind::Income: break;  // the similar-area rows adopt no income case
        }
    }
}

void ClsTOMRuiji::setDefaults() {
    setCOLDATA(QStringLiteral("F_TATE_HOSEI"), 0);
    setCOLDATA(QStringLiteral("F_TATE_KBN"), 1);
}

}  // namespace pel
