/*
 * Builds one KakuchiKakusaRow per parcel from the factor tree of an area. The constructor loads
 * the tree once, and each SetKakuchiKakusaBun call then reads one parcel from it. m_youin doubles
 * as the sign that loading took place: when the area is not found or has no writer name it stays
 * null, and each call answers nothing.
 */
#include "core/methods/KakuchiKakusaBun.h"

#include "core/common/MduMain.h"
#include "core/differential/KakusaZanchiBun.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"

namespace pel {

KakuchiKakusaBun::KakuchiKakusaBun(const QString& szPath, Database& obDB, qint32 lnJyokyoCode) : m_db(obDB) {
    ClsTOMJyokyo area;
    area.Clear();
    area.setCOLDATA(QStringLiteral("F_CODE"), lnJyokyoCode);
    if (!area.ReadPrimary(obDB))
        return;
    const qint32 chiikiKbn = CLng(NzVal(area.COLDATA(QStringLiteral("F_CHIIKI_KBN"))));
    const QString youto = CStr(area.COLDATA(QStringLiteral("F_YOUTO_NAME")));
    if (ZanchiBunWriterName(chiikiKbn, youto).isEmpty())
        return;
    m_factors = &ZanchiBunFactorsOf(chiikiKbn, youto);

    m_youin = std::make_unique<ClsYouinAll>();
    // The settings come before LoadData, which loads the area's factors under them.
    m_youin->setTree(true);
    m_youin->DBPath(szPath);
    m_youin->setYouinKbn(1);
    m_youin->setHyojunHikakuKbn(1);
    m_youin->setDBObj(obDB);
    m_youin->setSanteiKbn(1);
    m_youin->LoadData(area);
}

KakuchiKakusaBun::~KakuchiKakusaBun() = default;

std::optional<KakuchiKakusaRow> KakuchiKakusaBun::SetKakuchiKakusaBun(qint32 lnCode) {
    if (!m_youin)
        return std::nullopt;
    RecordsetPtr rs = m_db.openSnapshot(QStringLiteral("SELECT F_CODE FROM T_TAISHO WHERE F_CODE = ?"), {lnCode});
    if (rs->eof())
        return std::nullopt;
    const qint32 t = m_youin->TreeIndex(CLng(rs->value(0)));
    rs.reset();

    // List and breakdown are made from the same terms, so they agree.
    const std::vector<ZanchiBunTerm> terms = ZanchiBunTerms(*m_youin, t, *m_factors);
    KakuchiKakusaRow row;
    row.list = ZanchiBunList(terms);
    row.breakdown = ZanchiBunBreakdown(terms, false);
    row.hasAreaItem = m_factors->areaItem != nullptr;
    // chiseki is filled here only when there is an area item, so readers have to check hasAreaItem
    // before using it.
    if (row.hasAreaItem)
        row.chiseki = NzVal(m_youin->DataValue(t, QStringLiteral("画地条件"), QString::fromUtf8(m_factors->areaItem))) *
                      m_factors->areaScale;
    row.kakusa = NzVal(m_youin->TotalShuseiKakusaString(t));
    row.kakaku = m_youin->BaishuKakaku(t);
    return row;
}

}  // namespace pel
