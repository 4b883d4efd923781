/*
 * Builds the factor grid that sets a similar area against one comparable and keeps it in step with
 * the shared factor model pr_obYouin. LoadRuiji reads the area's rows, lets the model draw its
 * columns, then adds header rows, condition totals and the criteria column; setUp and
 * setComparableCode must come first. Later a change travels from the cell through Spd_CellChanged
 * into the model and on to the differentials. A content of the comparable also passes through
 * SetFutsuRank, which may write the rank cell and call Spd_CellChanged again for it.
 */
#include "core/areas/HikakuGrid.h"

#include "core/areas/HikakuCriteria.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"

namespace pel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTotalKey = QStringLiteral("合計");
constexpr qint32 kKijunCol = 9;
constexpr qint16 kComboType = 8;
constexpr quint32 kHeaderBack = RGB(202, 244, 145);
constexpr quint32 kKijunBack = RGB(234, 234, 234);
constexpr quint32 kBlue = RGB(0, 0, 255);

QString text(const TableRecord& record, const QString& column) {
    return CStr(Nz(record.COLDATA(column), QString()));
}

// The similar-area column holding the comparable's symbol; empty for a kind without one.
QString symbolColumn(qint32 eHikakuKbn) {
    switch (eHikakuKbn) {
    case 1: return QStringLiteral("F_KOUJI_FUGOU");
    case 2: return QStringLiteral("F_KIJUN_FUGOU");
    case 3: return QStringLiteral("F_TJIREI_01_FUGOU");
    default: return QString();
    }
}

}  // namespace

HikakuCardTarget HikakuCardTargetOf(HikakuCardField eField, qint32 lnChiikiKbn, const QVariant& vValue) {
    const bool nouchi = lnChiikiKbn == 7 || lnChiikiKbn == 8;
    const QString number = CStr(NzVal(vValue));
    switch (eField) {
    case HikakuCardField::Fukuin:
        if (lnChiikiKbn == 2)
            return {QStringLiteral("街路条件"), QStringLiteral("接面道路の系統構造等の状態"), number};
        if (nouchi)
            return {QStringLiteral("交通・接近条件"), QStringLiteral("幅員"), number};
        return {QStringLiteral("街路条件"), QStringLiteral("幅員"), number};
    // For region kinds 7 and 8 the area is divided by 100 and cut to two decimals: 1234.5 gives
    // 12.345, then 12.34. Other kinds keep the number.
    case HikakuCardField::Chiseki:
        // Farmland is rated by the are.
        return {QStringLiteral("画地条件"), QStringLiteral("地積"),
                nouchi ? CStr(RoundValue(NzVal(vValue) / 100, 2, -2)) : number};
    case HikakuCardField::Keijyou:
        return {QStringLiteral("画地条件"), QStringLiteral("画地の形状・間口・奥行等"), vValue.toString()};
    case HikakuCardField::Houi: return {QStringLiteral("画地条件"), QStringLiteral("方位"), vValue.toString()};
    case HikakuCardField::DouroSyurui:
        return {QStringLiteral("街路条件"), QStringLiteral("系統及び連続性"), vValue.toString()};
    }
    return {};
}

// ---- Life cycle ----------------------------------------------------------------------------------

void HikakuGrid::setUp(const QString& szPath, Database& obOsmira, Database* obHikaku, qint32 eHikakuKbn,
                       const QString& szFolderHijunName) {
    m_szPath = szPath;
    m_db = &obOsmira;
    m_dbHikaku = obHikaku;
    m_hikakuKbn = eHikakuKbn;
    m_folderHijunName = szFolderHijunName;
    ClsYouinAll& y = *pr_obYouin;
    y.setTree(true);
    y.DBPath(szPath);
    y.setDBObj(obOsmira);
    y.setYouinKbn(1);
    y.setHyojunHikakuKbn(1);
}

void HikakuGrid::setStatus(const QString& szText) const {
    if (m_status)
        m_status(szText);
}

// ---- Reading the similar area --------------------------------------------------------------------

QString HikakuGrid::ReadComparableSymbol(Database& obOsmira, qint32 lnRuijiCode, qint32 eHikakuKbn) {
    const QString column = symbolColumn(eHikakuKbn);
    if (column.isEmpty())
        return QString();
    // A failed read ends like a missing row, as an empty symbol, so the caller needs no exception
    // handling.
    try {
        ClsTOMRuiji ruiji;
        ruiji.setCOLDATA(QStringLiteral("F_CODE"), lnRuijiCode);
        return ruiji.ReadPrimary(obOsmira) ? text(ruiji, column) : QString();
    } catch (const std::exception&) {
        return QString();
    }
}

bool HikakuGrid::LoadRuiji(qint32 lnRuijiCode) {
    // The one way out for a missing row, a missing area and an exception. Redraw may be off when a
    // step throws, so it is switched on again before the message appears.
    auto fail = [&] {
        setStatus(QString());
        m_grid.setRedraw(true);
        MsgBox(QStringLiteral("読み込もうとした類似地域符号は") + kCrLf +
                   QStringLiteral("移動または削除されているため存在しません。"),
               vbExclamation);
        return false;
    };
    setStatus(QStringLiteral("読み込み中です・・・"));
    // Cleared before anything can fail: while m_tag is empty, CardToGrid does nothing and
    // guideSuffix returns an empty text.
    m_symbol.clear();
    m_tag.clear();
    if (!m_db)
        return fail();
    try {
        ClsTOMRuiji ruiji;
        ruiji.setCOLDATA(QStringLiteral("F_CODE"), lnRuijiCode);
        if (!ruiji.ReadPrimary(*m_db))
            return fail();
        if (text(ruiji, QStringLiteral("F_HYOJUN_HIJUN_NAME")).isEmpty())
            ruiji.setCOLDATA(QStringLiteral("F_HYOJUN_HIJUN_NAME"), m_folderHijunName);
        const QString column = symbolColumn(m_hikakuKbn);
        if (!column.isEmpty())
            m_symbol = text(ruiji, column);

        // The region kind is kept on the neighbourhood area, found through F_JYOKYO_CODE.
        // FillKijunColumn needs it for the lookup and for its special cases.
        ClsTOMJyokyo area;
        area.setCOLDATA(QStringLiteral("F_CODE"), ruiji.COLDATA(QStringLiteral("F_JYOKYO_CODE")));
        if (!area.ReadPrimary(*m_db))
            return fail();
        m_chiikiKbn = CLng(NzVal(area.COLDATA(QStringLiteral("F_CHIIKI_KBN"))));

        m_grid.setMaxRows(0);
        m_grid.setMaxCols(0);
        ClsYouinAll& y = *pr_obYouin;
        y.setSanteiKbn(2);
        y.LoadData(ruiji);
        y.setHijunName(text(ruiji, QStringLiteral("F_HYOJUN_HIJUN_NAME")));

        // The order counts: the model's columns and values come first, SetSpdTitle then puts three
        // header rows above them and blanks column 9, and only after that can FillKijunColumn
        // write criteria by final row number.
        m_grid.setRedraw(false);
        y.SetSpdYouinTitle(m_grid);
        y.SetSpdFromLoadData();
        SetSpdTitle();
        // Tree row 1 is the similar area itself, so the totals start at 2. SetSpdKakusa is given
        // each condition by name here, not a changed cell.
        for (qint32 n = 2; n <= y.TreeCnt(); ++n) {
            const qint32 decided = y.ShuseiKakusaColFromIndex(n);
            const qint32 count = CLng(NzVal(y.JyokenCntFromIndex(n)));
            for (qint32 i = 1; i <= count; ++i) {
                QString jyoken = y.JyokenNameFromIndex(n, i);
                SetSpdKakusa(decided, jyoken, 0);
            }
        }
        FillKijunColumn();
        m_grid.setRedraw(true);

        m_tag = QString::number(lnRuijiCode);
        setStatus(QString());
        return true;
    } catch (const std::exception&) {
        return fail();
    }
}

QString HikakuGrid::guideSuffix(const QString& szYoutoName) const {
    if (m_tag.isEmpty())
        return QString();
    return QStringLiteral("『") + GetChiikiKbnName(qint16(m_chiikiKbn)) + QStringLiteral("：") + szYoutoName +
           QStringLiteral("』");
}

// InsertTitleRows comes first because the row numbers used below, and maxRows, count the three
// header rows.
void HikakuGrid::SetSpdTitle() {
    ClsYouinAll& y = *pr_obYouin;
    InsertTitleRows();
    const qint32 treeCnt = y.TreeCnt();
    const qint32 maxRows = m_grid.MaxRows();
    if (treeCnt < 1)
        return;

    const qint32 firstGroup = y.HojyoColFromIndex(1);
    for (qint32 r = 1; r <= 3; ++r)
        for (qint32 c = 1; c < firstGroup; ++c)
            m_spd.setCellBackColor(c, r, vbGrayText);
    for (qint32 n = 1; n <= treeCnt; ++n) {
        ColourTitleRows(n, kHeaderBack, kBlue);
        m_spd.setCellValue(y.HojyoColFromIndex(n), 1, y.DataKbnStringFromIndex(n));
        m_spd.setCellValue(y.DataColFromIndex(n), 1, y.FugouStringFromIndex(n));
        // Spd_ButtonClicked tells the two buttons apart by these rows: 2 clears, 3 sets 普通.
        const qint32 rank = y.RankColFromIndex(n);
        m_spd.SetupCellTypeButton(rank, 2, true, QStringLiteral("クリア"));
        m_spd.SetupCellTypeButton(rank, 3, true, QStringLiteral("全普通"));
    }
    for (qint32 n = 2; n <= treeCnt; ++n) {
        const qint32 decided = y.ShuseiKakusaColFromIndex(n);
        const qint32 calc = y.CalcKakusaColFromIndex(n);
        m_spd.SetupCellTypeButton(decided, 2, true, QStringLiteral("複写"));
        SetupTotalCells(n);
        // The model's totals are deviations from 100, so a total of -5 appears as 95.
        m_grid.setCellNumber(decided, 3, 100 + y.TotalShuseiKakusa(decided));
        m_grid.setCellNumber(calc, 3, 100 + y.TotalCalcKakusa(calc));
    }
    m_spd.setCellValue(7, 3, QStringLiteral("標準化補正"));
    m_spd.setCellForeColor(7, 3, vbWhite);

    // The similar area's content column shows the comparable's criteria instead.
    m_spd.setCellValue(kKijunCol, 0, QStringLiteral("認定基準表"));
    m_spd.setColWidth(kKijunCol, 22);
    // Each row is emptied and locked against typing. Header rows and total rows, known by 合計 in
    // column 4, keep their colours.
    for (qint32 r = 1; r <= maxRows; ++r) {
        m_spd.SetupCellTypeEdit(kKijunCol, r, 0, 255, 6, 1, false);
        m_spd.setCellLock(kKijunCol, r, true);
        m_spd.setCellValue(kKijunCol, r, QString());
        if (r >= 4 && m_grid.cellText(4, r) != kTotalKey) {
            m_spd.setCellBackColor(kKijunCol, r, kKijunBack);
            m_spd.setCellForeColor(kKijunCol, r, kBlue);
        }
    }
    m_grid.setColHidden(y.UnitColFromIndex(1), true);
    if (treeCnt >= 2)
        m_spd.setCellValue(y.DataColFromIndex(2), 0, QStringLiteral("事例地の内容"));

    m_grid.setRowsFrozen(3);
    m_grid.setColsFrozen(firstGroup - 1);
    UnlockTitleButtons();
}

// ---- Cell changes --------------------------------------------------------------------------------

void HikakuGrid::Spd_CellChanged(qint32 lnCol, qint32 lnRow) {
    // The content reaches the model before the rating, because SetFutsuRank may write the rank
    // cell and re-enter this method for it. That nested call stores the rank and refreshes its
    // differential; the outer call then does the same for the cell that changed.
    ClsYouinAll& y = *pr_obYouin;
    if (y.CheckDataCol(lnCol)) {
        const QString data = m_spd.CellValue(lnCol, lnRow).toString();
        y.setDataValueRow(lnCol, lnRow, data);
        if (y.TBLIndex(lnCol) == 2)
            SetFutsuRank(data, lnRow);
    }
    storeCellIntoModel(lnCol, lnRow);
    SetSpdKakusa(lnCol, lnRow);
}

void HikakuGrid::CardToGrid(HikakuCardField eField, const QVariant& vValue) {
    if (m_tag.isEmpty() || pr_obYouin->TreeCnt() < 2)
        return;
    const HikakuCardTarget target = HikakuCardTargetOf(eField, m_chiikiKbn, vValue);
    const qint32 r = FindItemRow(target.jyoken, target.komoku);
    if (r == 0)
        return;
    const qint32 c = pr_obYouin->DataColFromIndex(2);
    m_spd.setCellValue(c, r, target.value);
    Spd_CellChanged(c, r);
}

void HikakuGrid::AccessDataChanged(qint32 lnCol, qint32 lnRow) {
    SetFutsuRank(m_grid.cellText(lnCol, lnRow), lnRow);
}

// ---- Header buttons ------------------------------------------------------------------------------

void HikakuGrid::Spd_ButtonClicked(qint32 lnCol, qint32 lnRow) {
    // Row 2 carries both 複写 and クリア, so the copy button is tried first; after that only a rank
    // column in row 2 or 3 counts.
    if (CopyButtonClicked(lnCol, lnRow) || (lnRow != 2 && lnRow != 3) || !pr_obYouin->CheckRankCol(lnCol))
        return;
    const bool clear = lnRow == 2;
    if (!askOverColumn(lnCol, clear ? QStringLiteral("ランクをクリアします。よろしいですか？")
                                    : QStringLiteral("ランクを「普通」へセットします。よろしいですか？")))
        return;
    setStatus(clear ? QStringLiteral("クリア中です・・・・") : QStringLiteral("セット中です・・・・"));
    SetRankCol(lnCol, clear ? QString() : QStringLiteral("普通"));
    setStatus(QString());
}

// Writes one rank down a column; an empty szRank means clearing. Each factor row is stored and
// refreshed afterwards, even where its cell was locked or no list and so kept its value.
void HikakuGrid::SetRankCol(qint32 lnCol, const QString& szRank) {
    ClsYouinAll& y = *pr_obYouin;
    const bool futsu = !szRank.isEmpty();
    for (qint32 r = 4; r <= m_grid.MaxRows(); ++r) {
        const QString jyoken = y.JyokenName(r);
        const QString komoku = y.KomokuName(r);
        // This item is written whatever its cell type or lock. 方位 of 画地条件 is passed over only when
        // setting 普通; on clearing it reaches the list-cell branch and is emptied there.
        if (jyoken == QStringLiteral("環境条件") && komoku == QStringLiteral("危険施設・処理施設等の有無")) {
            // Its best rank is "無", whatever list its cell has.
            m_spd.setCellValue(lnCol, r, futsu ? QStringLiteral("無") : QString());
        } else if (futsu && jyoken == QStringLiteral("画地条件") && komoku == QStringLiteral("方位")) {
            // The lot's aspect has no ordinary rank to set.
        } else if (m_spd.CellType(lnCol, r) == kComboType && !m_spd.CellLock(lnCol, r)) {
            m_spd.setCellValue(lnCol, r, szRank);
        }
        if (y.CheckDataCol(lnCol))
            y.setDataValueRow(lnCol, r, m_spd.CellValue(lnCol, r).toString());
        storeCellIntoModel(lnCol, r);
        SetSpdKakusa(lnCol, r);
    }
}

// ---- Cell entry ----------------------------------------------------------------------------------

bool HikakuGrid::Spd_LeaveCell(qint32 lnRow, qint32 lnNewCol, qint32 lnNewRow) {
    try {
        setStatus(CellStatusText(lnNewCol, lnNewRow));
        if (lnRow != lnNewRow) {
            m_grid.clearSelection();
            MarkItemRow(lnRow, lnNewRow);
        }
        return ImeOpenAt(lnNewCol, lnNewRow);
    } catch (const std::exception&) {
        // The cursor still moves; the status and marks stay as they were.
        return false;
    }
}

bool HikakuGrid::RankMenuAt(qint32 lnCol, qint32 lnRow) {
    try {
        // The row range is tested first, so CellType is not asked about rows outside the grid.
        return lnRow >= 1 && lnRow <= m_grid.MaxRows() && pr_obYouin->CheckRankCol(lnCol) &&
               m_spd.CellType(lnCol, lnRow) == kComboType;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- The criteria column -------------------------------------------------------------------------

QString HikakuGrid::dataCellText(qint32 lnRow) const {
    if (pr_obYouin->TreeCnt() < 2 || lnRow < 1 || lnRow > m_grid.MaxRows())
        return QString();
    return m_grid.cellText(pr_obYouin->DataColFromIndex(2), lnRow);
}

// The criteria must be in the cell before SetFutsuRank runs, which reads it back from there. Rows
// past the end are ignored, so FillKijunColumn can pass r + 1 and r + 2 unchecked.
void HikakuGrid::setKijunAndRate(qint32 lnRow, const QString& szKijun) {
    if (lnRow < 4 || lnRow > m_grid.MaxRows())
        return;
    m_spd.setCellValue(kKijunCol, lnRow, szKijun);
    SetFutsuRank(dataCellText(lnRow), lnRow);
}

// Walks the factor rows by their caption in column 6 and looks up each caption's criteria for the
// comparable. A row without a caption receives text only on behalf of a caption above it.
void HikakuGrid::FillKijunColumn() {
    ClsYouinAll& y = *pr_obYouin;
    if (!m_dbHikaku || y.TreeCnt() < 1)
        return;
    const HikakuCriteria criteria(*m_dbHikaku, m_hikakuKbn, m_chiikiKbn, m_comparableCode);
    const bool nouchi = m_chiikiKbn == 7 || m_chiikiKbn == 8;
    const qint32 rankCol1 = y.RankColFromIndex(1);
    const qint32 maxRows = m_grid.MaxRows();
    auto caption = [&](qint32 r) { return r <= maxRows ? Trim(m_grid.cellText(6, r)) : QString(); };
    auto isList = [&](qint32 r) { return r <= maxRows && m_spd.CellType(rankCol1, r) == kComboType; };
    static const QStringList kSaigai{QStringLiteral("災害の危険性"), QStringLiteral("水害の危険性"),
                                     QStringLiteral("その他の災害の危険性")};

    for (qint32 r = 4; r <= maxRows; ++r) {
        const QString name = caption(r);
        if (name.isEmpty())
            continue;
        // For region kind 5 this caption also supplies the two rows under it, each by its own
        // lookup; its own criteria is still placed further down.
        if (m_chiikiKbn == 5 && name == QStringLiteral("用途的地域等")) {
            setKijunAndRate(r + 1, criteria.KijunText(QStringLiteral("建ぺい率")));
            setKijunAndRate(r + 2, criteria.KijunText(QStringLiteral("容積率")));
        }
        const QString kijun = Trim(criteria.KijunText(name));
        if (nouchi && name == QStringLiteral("管理の程度")) {
            // The lower bound is what the average lot of the area shows: it becomes the
            // similar area's content and the comparable's too.
            const qsizetype at = kijun.indexOf(QChar(0xFF5E));
            // "4 ～ 6" has the mark at index 2 and leaves "4"; a text without the mark is used
            // whole. Both content cells then hold the same text, so a non-empty level meets its
            // own criteria and the comparable is rated 普通.
            const QString level = at > 0 ? Trim(kijun.left(at)) : kijun;
            m_spd.setCellValue(kKijunCol, r, level);
            Spd_CellChanged(kKijunCol, r);
            if (y.TreeCnt() >= 2) {
                const qint32 data = y.DataColFromIndex(2);
                m_spd.setCellValue(data, r, level);
                Spd_CellChanged(data, r);
            }
        } else if (kSaigai.contains(name)) {
            // The second criteria is shown only where the first is 有; otherwise the next row is
            // emptied, and an empty criteria stops the rating there.
            setKijunAndRate(r, kijun);
            setKijunAndRate(r + 1, kijun == QStringLiteral("有") ? Trim(criteria.KijunText(name, true)) : QString());
        } else {
            qint32 target = r;
            // When the caption's row has no rank list and the next row no caption, the text moves
            // to the first list row among the next four, stopping at another caption. With the
            // caption in row 10 and the first list in row 12 it goes to 12; if none is found it
            // stays in 10.
            if (!isList(r) && caption(r + 1).isEmpty()) {
                for (qint32 k = 1; k <= 4 && r + k <= maxRows; ++k) {
                    if (!caption(r + k).isEmpty())
                        break;
                    if (isList(r + k)) {
                        target = r + k;
                        break;
                    }
                }
            }
            setKijunAndRate(target, kijun);
        }
    }
}

// With bFutsu false the rank cell stays as it is, yet the change handler still runs, so the
// present rank is stored and its differential refreshed.
void HikakuGrid::rateRank(qint32 lnRankCol, qint32 lnRow, bool bFutsu) {
    if (bFutsu)
        m_spd.setCellValue(lnRankCol, lnRow, QStringLiteral("普通"));
    Spd_CellChanged(lnRankCol, lnRow);
}

// Compares the content with the text standing in column 9, not with the database, so that column
// must be filled first. It can set 普通 but takes no rank away: a content outside the criteria, or a
// row without one, leaves the rank cell unchanged.
void HikakuGrid::SetFutsuRank(const QString& szData, qint32 lnRow) {
    ClsYouinAll& y = *pr_obYouin;
    if (y.TreeCnt() < 2 || lnRow < 4 || lnRow > m_grid.MaxRows())
        return;
    const qint32 rank = y.RankColFromIndex(2);
    const QString komoku = y.KomokuName(lnRow);
    if (komoku == QStringLiteral("方位-スギ"))
        return;
    // Distance and level share one criteria text, kept on the level's row. With "2m高い", a distance
    // of 2 here and 高い in the next row give that next row 普通; the distance row itself is not
    // rated.
    if (komoku == QStringLiteral("高低-接面距離")) {
        // The distance is rated together with the level of the next row.
        const qint32 next = lnRow + 1;
        if (next > m_grid.MaxRows())
            return;
        const QString kijun = m_grid.cellText(kKijunCol, next);
        if (kijun.isEmpty())
            return;
        const KijunKouteiParts parts = SplitKijunKoutei(kijun);
        if (dataCellText(next) == parts.word && NzVal(szData) == parts.number)
            rateRank(rank, next, true);
        return;
    }
    const QString kijun = m_grid.cellText(kKijunCol, lnRow);
    if (kijun.isEmpty())
        return;
    // The mirror case: the level is at hand and the distance is read from the row above. Whichever
    // is entered last completes the pair; both must match exactly, not by range.
    if (komoku == QStringLiteral("高低")) {
        const KijunKouteiParts parts = SplitKijunKoutei(kijun);
        if (NzVal(dataCellText(lnRow - 1)) == parts.number && szData == parts.word)
            rateRank(rank, lnRow, true);
        return;
    }
    // With "4 ～ 6" a content of 4 or 5 earns 普通 and 6 does not, as the upper bound is excluded.
    rateRank(rank, lnRow, HikakuCriteriaMet(kijun, szData));
}

}  // namespace pel
