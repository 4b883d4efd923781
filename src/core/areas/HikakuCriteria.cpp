/*
 * Turns the stored criteria of a comparable into display text and tests or splits such text again.
 * KijunText translates the grid caption into the table's item name, reads the matching row and
 * joins its two values; HikakuCriteriaMet and SplitKijunKoutei rely on the ～ and the m it puts
 * between them.
 */
#include "core/areas/HikakuCriteria.h"

#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"

#include <utility>

namespace pel {

namespace {

const QChar kKara(0xFF5E);  // ～

// "高低" followed by one space and one ideographic space, as the criteria table files the item.
const QString kKoutei = QStringLiteral("高低 \u3000等高～");

}  // namespace

// Captions without an entry are returned unchanged, so only differing names need one: 用途的地域等
// becomes 用途地域.
QString KijunKomokuName(const QString& szCaption) {
    static const std::pair<QString, QString> kNames[] = {
        {QStringLiteral("公共施設との接近性"), QStringLiteral("幼稚園、小学校、公園、病院、官公署等へ接近性")},
        {QStringLiteral("道路の位置・規模・系統等"), QStringLiteral("道路の位置、規模、系統等")},
        {QStringLiteral("画地の形状・間口・奥行等"), QStringLiteral("画地の形状、間口、奥行等")},
        {QStringLiteral("用途的地域等"), QStringLiteral("用途地域")},
        {QStringLiteral("地盤の高低等"), QStringLiteral("地盤の高低、地質、地勢等")},
        {QStringLiteral("高低"), kKoutei},
    };
    for (const auto& [caption, name] : kNames)
        if (szCaption == caption)
            return name;
    return szCaption;
}

HikakuCriteria::HikakuCriteria(Database& obHikaku, qint32 eHikakuKbn, qint32 lnChiikiKbn, qint32 lnParentCode)
    : m_db(obHikaku), m_hikakuKbn(eHikakuKbn), m_chiikiKbn(lnChiikiKbn), m_parentCode(lnParentCode) {}

// When several rows match, the one with the highest F_CODE wins; with no row the text is empty.
QString HikakuCriteria::KijunText(const QString& szCaption, bool bSecond) const {
    const QString name = KijunKomokuName(szCaption);
    RecordsetPtr rs = m_db.openSnapshot(
        QStringLiteral("SELECT F_DATA1, F_DATA2 FROM T_KIJUN_NINTEI WHERE F_HIKAKU_KBN = ? AND F_CHIIKI_KBN = ? "
                       "AND F_PARENT_CODE = ? AND F_KOMOKU_NAME = ? ORDER BY F_CODE DESC"),
        {m_hikakuKbn, m_chiikiKbn, m_parentCode, name});
    if (rs->eof())
        return QString();
    const QString data1 = CStr(Nz(rs->value(QStringLiteral("F_DATA1")), QString()));
    const QString data2 = CStr(Nz(rs->value(QStringLiteral("F_DATA2")), QString()));

    // The m is the mark SplitKijunKoutei cuts at: 0.5 and 高い give 0.5m高い, which splits back into
    // 0.5 and 高い.
    if (name == kKoutei)
        return data1 + QLatin1Char('m') + data2;
    if (m_chiikiKbn == 4 && name == QStringLiteral("舗装"))
        return data1;
    // The two values stand for separate criteria here and are not joined; bSecond has an effect
    // only in this case.
    if ((m_chiikiKbn == 7 || m_chiikiKbn == 8) &&
        (name == QStringLiteral("災害の危険性") || name == QStringLiteral("水害の危険性") ||
         name == QStringLiteral("その他の災害の危険性")))
        return bSecond ? data2 : data1;
    const QString separator =
        m_chiikiKbn == 6 && name == QStringLiteral("方位") ? QStringLiteral("\u3000") : QStringLiteral(" ～ ");
    if (Trim(data1).isEmpty() && Trim(data2).isEmpty())
        return QString();
    return data2.isEmpty() ? data1 : data1 + separator + data2;
}

// The lower bound is included and the upper one is not: with 100 ～ 200, 100 meets the criterion
// and 200 does not. Text without ～, or starting with it, has to match exactly.
bool HikakuCriteriaMet(const QString& szKijun, const QString& szData) {
    if (szKijun.isEmpty())
        return false;
    const qsizetype at = szKijun.indexOf(kKara);
    if (at <= 0)
        return szData == szKijun;
    const double value = NzVal(szData);
    return value >= NzVal(Trim(szKijun.left(at))) && value < NzVal(Trim(szKijun.mid(at + 1)));
}

// Without an m the whole text is read as the number and the second part stays empty.
KijunKouteiParts SplitKijunKoutei(const QString& szKijun) {
    const qsizetype at = szKijun.indexOf(QLatin1Char('m'));
    if (at < 0)
        return {NzVal(Trim(szKijun)), QString()};
    return {NzVal(Trim(szKijun.left(at))), Trim(szKijun.mid(at + 1))};
}

}  // namespace pel
