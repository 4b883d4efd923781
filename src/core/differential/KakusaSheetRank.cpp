// The sheet's ranks from the area's criteria tables: the derivation of a changed content cell,
// the derivation of every rank, the criteria-driven rank cells of the regional sheet and the
// criteria editors' hand-over.
#include "core/differential/KakusaSheet.h"

#include "core/common/MduMain.h"
#include "core/differential/KakusaRankDerive.h"
#include "core/differential/KijunChiikiLookup.h"
#include "core/differential/KijunGrid.h"
#include "core/differential/KijunKakuchiGen.h"
#include "core/differential/KijunKakuchiLookup.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/TableRecord.h"

namespace pel {

namespace {

// Keeps rank cells in step with the data cells and the criteria tables. A changed data cell goes
// through cellChanged into the model, deriveRanks looks up the rank by sheet kind, and writeRank
// puts it in the grid and calls cellChanged again for the rank cell, so its differential follows.
// Sheet kind 3 uses the regional criteria and kind 1 the parcel criteria; other kinds look up no
// rank. GetRankAll repeats this for the item rows, and LockKijunRank sets the locks that decide
// which regional ranks may be overwritten.
const QString kCrLf = QStringLiteral("\r\n");
const QString kKakuchi = QStringLiteral("画地条件");
// The row kind of the standard land's sites.
const QString kStandardKind = QStringLiteral("近隣地域");

}  // namespace

// ---- A changed cell ------------------------------------------------------------------------------

void KakusaSheet::Spd_CellChanged(qint32 lnCol, qint32 lnRow) {
    try {
        cellChanged(lnCol, lnRow);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// The model takes the data value before deriveRanks runs, because the derivations read the model
// and not the grid. The call is re-entered through writeRank with a rank column, which ends the
// recursion as long as CheckDataCol rejects that column.
void KakusaSheet::cellChanged(qint32 lnCol, qint32 lnRow) {
    ClsYouinAll& y = *pr_obYouin;
    if (y.CheckDataCol(lnCol)) {
        y.setDataValueRow(lnCol, lnRow, m_spd.CellValue(lnCol, lnRow).toString());
        deriveRanks(lnCol, lnRow);
    }
    storeCellIntoModel(lnCol, lnRow);
    SetSpdKakusa(lnCol, lnRow);
}

// Looks up the ranks that depend on a changed data cell. The rank column lies two to the right of
// its data column: data in column 6 is ranked in column 8.
void KakusaSheet::deriveRanks(qint32 lnCol, qint32 lnRow) {
    ClsYouinAll& y = *pr_obYouin;
    const QString komoku = y.KomokuName(lnRow);
    if (KakusaCopiesToComparables(m_santeiKbn, y.ChiikiKbn(), komoku)) {
        cellChanged(lnCol + 2, lnRow);
        const QString value = m_spd.CellValue(lnCol, lnRow).toString();
        // The copy goes straight to grid and model, both of which must be set here because
        // cellChanged is not run for these columns.
        for (qint32 n = 2; n <= y.TreeCnt(); ++n) {
            const qint32 data = y.DataColFromIndex(n);
            m_spd.setCellValue(data, lnRow, value);
            y.setDataValueRow(data, lnRow, value);
        }
    }
    if (m_santeiKbn == 3)
        deriveChiiki(lnCol, lnRow);
    else if (m_santeiKbn == 1)
        deriveKakuchi(lnCol, lnRow);
}

// Item rows start at 4. Rows reached by an offset are tested with this before use, since an offset
// can lead above the first item or past the last.
bool KakusaSheet::isItemRow(qint32 lnRow) const {
    return lnRow >= 4 && lnRow <= m_grid.MaxRows();
}

// The cell is filled before cellChanged, which is given only the position and not the rank.
void KakusaSheet::writeRank(qint32 lnCol, qint32 lnRow, const QString& szRank) {
    m_spd.setCellValue(lnCol, lnRow, szRank);
    cellChanged(lnCol, lnRow);
}

// Tells where a regional item's rank goes, or nullopt when the item has no criteria or the target
// is no item row. An offset of 1 on the last row, for example, is refused.
std::optional<KakusaChiikiStep> KakusaSheet::chiikiStep(qint32 lnRow) {
    const QString komoku = pr_obYouin->KomokuName(lnRow);
    if (!IsKijunKomoku(m_chiikiKbn, komoku))
        return std::nullopt;
    const KakusaChiikiStep step = KakusaChiikiStepOf(m_chiikiKbn, komoku);
    if (!isItemRow(lnRow + step.rankRowOffset))
        return std::nullopt;
    return step;
}

QString KakusaSheet::chiikiRank(qint32 lnRow, const QString& szData, const QString& szRate) {
    ClsYouinAll& y = *pr_obYouin;
    return GetKijunRank(*m_db, m_chiikiKbn, m_areaCode, y.JyokenName(lnRow), y.KomokuName(lnRow), szData, szRate);
}

// Only a locked rank cell is written: LockKijunRank locks the cells that have criteria, and a rank
// in an unlocked cell is left alone.
void KakusaSheet::deriveChiiki(qint32 lnCol, qint32 lnRow) {
    const std::optional<KakusaChiikiStep> step = chiikiStep(lnRow);
    const qint32 rank = lnCol + 2;
    if (!step || !m_spd.CellLock(rank, lnRow + step->rankRowOffset))
        return;
    ClsYouinAll& y = *pr_obYouin;
    const QString rate = step->rateBelow ? y.DataValueRow(lnCol, lnRow + 1) : QString();
    writeRank(rank, lnRow + step->rankRowOffset, chiikiRank(lnRow, y.DataValueRow(lnCol, lnRow), rate));
}

// Item and data rows are separate because one measurement can feed several items: the name looked
// up comes from lnItemRow, the value from lnDataRow.
QString KakusaSheet::kakuchiRank(qint32 lnCol, qint32 lnItemRow, qint32 lnDataRow) {
    ClsYouinAll& y = *pr_obYouin;
    return GetKakuchiRank(*m_db, m_chiikiKbn, m_areaCode, m_youtoName, y.KomokuName(lnItemRow),
                          y.DataValueRow(lnCol, lnDataRow));
}

// Does nothing when either row falls outside the item rows, so callers can pass computed rows
// unchecked.
void KakusaSheet::rateKakuchi(qint32 lnCol, qint32 lnItemRow, qint32 lnDataRow) {
    if (isItemRow(lnItemRow) && isItemRow(lnDataRow))
        writeRank(lnCol + 2, lnItemRow, kakuchiRank(lnCol, lnItemRow, lnDataRow));
}

void KakusaSheet::rewriteKijunRow(const QString& szKomokuName, qint32 lnCol, qint32 lnDataRow) {
    const TableRecord* area = pr_obYouin->DataObj(1);
    if (!area || !isItemRow(lnDataRow))
        return;
    // A row the user typed by hand stays; the parcels are rated against it all the same.
    SetKijunKakuchiRow(*m_db, *area, m_chiikiKbn, m_areaCode, m_youtoName, szKomokuName,
                       NzVal(pr_obYouin->DataValueRow(lnCol, lnDataRow)));
}

// Sends the comparables' data cells through cellChanged, so that they are ranked against criteria
// rewritten just before. Their kind is not the standard one in deriveKakuchi, or the calls would
// start over.
void KakusaSheet::rerateComparables(qint32 lnRow) {
    ClsYouinAll& y = *pr_obYouin;
    for (qint32 n = 2; n <= y.TreeCnt(); ++n)
        cellChanged(y.DataColFromIndex(n), lnRow);
}

// Rates the items affected by a changed parcel cell. The named row offsets are relative to a block
// of neighbouring rows: subtracting the changed row's offset gives the block's base, and adding
// another offset gives a sibling. With a changed row of 12 and an offset of 3, the base is 9.
void KakusaSheet::deriveKakuchi(qint32 lnCol, qint32 lnRow) {
    namespace F = KakusaFrontRows;
    namespace R = KakusaRoadRows;
    ClsYouinAll& y = *pr_obYouin;
    const bool standard = y.DataKbnStringFromCol(lnCol) == kStandardKind;
    switch (KakusaKakuchiRuleOf(m_youtoName, y.KomokuName(lnRow))) {
    case KakusaKakuchiRule::None: return;
    case KakusaKakuchiRule::Own: rateKakuchi(lnCol, lnRow, lnRow); return;
    case KakusaKakuchiRule::Maguchi: {
        const qint32 m = lnRow - F::kMaguchi;
        // The standard land's measurements set the criteria, so the order matters: rewrite the
        // criteria, re-rate the comparables, then rate the standard site itself below. Rating
        // first would use the old criteria.
        if (standard) {
            if (KakusaMaguchiRewritesKyosho(m_youtoName))
                rewriteKijunRow(QStringLiteral("間口狭小"), lnCol, m + F::kMaguchi);
            rewriteKijunRow(QStringLiteral("奥行長大"), lnCol, m + F::kRatio);
            rerateComparables(lnRow);
        }
        rateKakuchi(lnCol, m + F::kKyosho, m + F::kMaguchi);
        // The rank is looked up from the 奥行長大 row's own value, whereas its criteria row above is
        // rewritten from the ratio row.
        rateKakuchi(lnCol, m + F::kChoudai, m + F::kChoudai);
        return;
    }
    case KakusaKakuchiRule::Okuyuki: {
        const qint32 m = lnRow - F::kOkuyuki;
        if (standard) {
            rewriteKijunRow(QStringLiteral("奥行逓減"), lnCol, m + F::kOkuyuki);
            rewriteKijunRow(QStringLiteral("奥行短小"), lnCol, m + F::kOkuyuki);
            rewriteKijunRow(QStringLiteral("奥行長大"), lnCol, m + F::kRatio);
            rerateComparables(lnRow);
        }
        // One depth value feeds both the 奥行逓減 and the 奥行短小 rank, hence the same data row twice.
        rateKakuchi(lnCol, m + F::kTeigen, m + F::kOkuyuki);
        rateKakuchi(lnCol, m + F::kTanshou, m + F::kOkuyuki);
        rateKakuchi(lnCol, m + F::kChoudai, m + F::kChoudai);
        return;
    }
    case KakusaKakuchiRule::RoadKbn: {
        const qint32 r = lnRow - R::kKbn;
        // The road kind decides which row supplies the value, the front row or the road row; the
        // rank lands on the road row in both cases. With another kind the present rank stays.
        const QString kbn = y.DataValueRow(lnCol, lnRow);
        if (kbn == KakusaRoadFront())
            writeRank(lnCol + 2, r + R::kRoad, kakuchiRank(lnCol, lnRow, r + R::kFront));
        else if (kbn == KakusaRoadNoFront())
            writeRank(lnCol + 2, r + R::kRoad, kakuchiRank(lnCol, lnRow, r + R::kRoad));
        return;
    }
    case KakusaKakuchiRule::RoadFront: {
        const qint32 r = lnRow - R::kFront;
        // The front value counts only while the road kind says so; otherwise editing it must not
        // replace a rank taken from the road row.
        if (isItemRow(r) && y.DataValueRow(lnCol, r + R::kKbn) == KakusaRoadFront())
            writeRank(lnCol + 2, r + R::kRoad, kakuchiRank(lnCol, lnRow, lnRow));
        return;
    }
    case KakusaKakuchiRule::Road: {
        const qint32 r = lnRow - R::kRoad;
        // The counterpart of the front case: the road row's value is rated only for the kind
        // without front.
        if (isItemRow(r) && y.DataValueRow(lnCol, r + R::kKbn) == KakusaRoadNoFront())
            writeRank(lnCol + 2, lnRow, kakuchiRank(lnCol, lnRow, lnRow));
        return;
    }
    }
}

// ---- Every rank ----------------------------------------------------------------------------------

void KakusaSheet::GetRankAll(bool bConfirm) {
    if (bConfirm &&
        MsgBox(QStringList{QStringLiteral("全ての要因項目のﾗﾝｸを"),
                           QStringLiteral("ﾃﾞｰﾀと基準表を元に取得いたします。"), QStringLiteral("よろしいですか？")}
                   .join(kCrLf),
               vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return;
    setStatus(QStringLiteral("ﾗﾝｸ取得中です・・・"));
    try {
        for (qint32 i = 4; i <= m_grid.MaxRows(); ++i) {
            if (m_santeiKbn == 3)
                deriveChiikiRow(i);
            else if (m_santeiKbn == 1)
                deriveKakuchiRow(i);
        }
    } catch (const std::exception& e) {
        setStatus(QString());
        ShowUnknownError(e, kContactText);
        return;
    }
    setStatus(QString());
    if (bConfirm)
        MsgBox(QStringLiteral("ﾗﾝｸを全て取得しました。(全項目)"), vbInformation);
}

// Works like deriveChiiki but over all sites of a row, reading data from the grid. Site 1 has to
// come first, because the comparables depend on its rank.
void KakusaSheet::deriveChiikiRow(qint32 lnRow) {
    const std::optional<KakusaChiikiStep> step = chiikiStep(lnRow);
    if (!step)
        return;
    ClsYouinAll& y = *pr_obYouin;
    const qint32 rankRow = lnRow + step->rankRowOffset;
    const qint32 standardRank = y.RankColFromIndex(1);
    // A comparable is rated only where the standard row's own rank came out.
    for (qint32 n = 1; n <= y.TreeCnt(); ++n) {
        // The cell is read after site 1 was written, so an empty result there ends the row at n =
        // 2 and the comparables keep their ranks.
        if (n > 1 && m_spd.CellValue(standardRank, rankRow).toString().isEmpty())
            return;
        const qint32 rank = y.RankColFromIndex(n);
        if (!m_spd.CellLock(rank, rankRow))
            return;
        const qint32 data = y.DataColFromIndex(n);
        const QString rate =
            step->rateBelow && isItemRow(lnRow + 1) ? m_spd.CellValue(data, lnRow + 1).toString() : QString();
        writeRank(rank, rankRow, chiikiRank(lnRow, m_spd.CellValue(data, lnRow).toString(), rate));
    }
}

// Takes the same path as a typed change. Site 1 goes first, so criteria taken from the standard
// land are rewritten before the loop reaches the comparables.
void KakusaSheet::deriveKakuchiRow(qint32 lnRow) {
    ClsYouinAll& y = *pr_obYouin;
    if (KakusaKakuchiRuleOf(m_youtoName, y.KomokuName(lnRow)) == KakusaKakuchiRule::None)
        return;
    for (qint32 n = 1; n <= y.TreeCnt(); ++n)
        cellChanged(y.DataColFromIndex(n), lnRow);
}

// ---- Criteria-driven rank cells ------------------------------------------------------------------

void KakusaSheet::LockKijunRank() {
    if (m_santeiKbn != 3)
        return;
    ClsYouinAll& y = *pr_obYouin;
    const qint32 treeCnt = y.TreeCnt();
    const qint32 maxRows = m_grid.MaxRows();
    for (qint32 r = 4; r <= maxRows; ++r) {
        const QString komoku = y.KomokuName(r);
        const std::optional<qint32> offset = KakusaLockRowOffset(m_chiikiKbn, komoku);
        if (!offset || !isItemRow(r + *offset))
            continue;
        // The test depends only on the row's names: every site gets the same state.
        const bool criteria = ExistKijunNinteiChiiki(*m_db, m_chiikiKbn, m_areaCode, y.JyokenName(r), komoku);
        for (qint32 n = 1; n <= treeCnt; ++n) {
            const qint32 rank = y.RankColFromIndex(n);
            m_spd.setCellLock(rank, r + *offset, criteria);
            m_spd.setCellBackColor(rank, r + *offset, criteria ? kKijunColor : vbWhite);
        }
    }
}

// ---- The criteria editors ------------------------------------------------------------------------

bool KakusaSheet::kijunAreaOpen() const {
    return m_openCode != 0 && m_areaCode != 0 && m_chiikiKbn > 0;
}

// Gates both directions of the parcel editor's exchange: the measurements passed out and the flags
// taken back.
bool KakusaSheet::kijunPassesFrontage() const {
    return KakuchiUseGroupOf(m_youtoName) != KakuchiUseGroup::None;
}

QVariantList KakusaSheet::KijunChiikiArgs() const {
    return {m_chiikiKbn, m_areaCode, m_youtoName};
}

// The list has five entries for any use; frontage and depth, taken from site 1, stay 0 when the
// use belongs to no group.
QVariantList KakusaSheet::KijunKakuchiArgs() {
    double maguchi = 0;
    double okuyuki = 0;
    if (kijunPassesFrontage()) {
        maguchi = NzVal(pr_obYouin->DataValue(1, kKakuchi, QStringLiteral("間口")));
        okuyuki = NzVal(pr_obYouin->DataValue(1, kKakuchi, QStringLiteral("奥行")));
    }
    return {m_chiikiKbn, m_areaCode, m_youtoName, maguchi, okuyuki};
}

void KakusaSheet::SetKijunFlags(const QVariantList& flags) {
    TableRecord* area = pr_obYouin->DataObj(1);
    if (!area || !kijunPassesFrontage())
        return;
    static const char* const kColumns[] = {"F_KIJUN_FLG_MAGUCHI", "F_KIJUN_FLG_TEIGEN", "F_KIJUN_FLG_TANSHOU",
                                           "F_KIJUN_FLG_CHOUDAI"};
    // Flags are matched by position. Two flags set the first two columns and leave the others as
    // they were, and entries after the fourth are ignored. The values are set on the record in
    // memory; no write to the database happens here.
    for (int i = 0; i < 4 && i < flags.size(); ++i)
        area->setCOLDATA(QLatin1String(kColumns[i]), CLng(NzVal(flags[i])));
}

}  // namespace pel
