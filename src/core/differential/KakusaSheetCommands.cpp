// The sheet's commands: whole-sheet commands of the toolbar, the grid's buttons and the
// comparison-table view's key.
#include "core/differential/KakusaSheet.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/factor/HijunKeyText.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/TableRecord.h"
#include "core/records/reference/ClsTHijunMain.h"

namespace pel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kKakuchi = QStringLiteral("画地条件");
// The second button, No, is the default, so pressing Enter at a prompt leaves the sheet as it was.
constexpr int kQuestion = vbYesNo | vbQuestion | vbDefaultButton2;

}  // namespace

// ---- Whole-sheet commands ------------------------------------------------------------------------

void KakusaSheet::ReCalcAll() {
    if (MsgBox(QStringLiteral("格差を全て再計算いたしますか？"), kQuestion) != vbYes)
        return;
    setStatus(QStringLiteral("再計算中です・・・"));
    // Only the rank column of table index 1 is walked. Answering anything but Yes has already
    // returned above, before any cell or model value is touched.
    ClsYouinAll& y = *pr_obYouin;
    const qint32 rank = y.RankColFromIndex(1);
    for (qint32 r = 4; r <= m_grid.MaxRows(); ++r) {
        // The grid is the source here: the rank shown in the cell goes into the model first, and
        // SetSpdKakusa runs after it, so the row is worked out with the rank the user sees.
        // Swapping the two calls would let it run against the older model value.
        y.setRankValue(1, y.JyokenName(r), y.KomokuName(r), m_spd.CellValue(rank, r).toString());
        SetSpdKakusa(rank, r);
    }
    setStatus(QString());
    MsgBox(QStringLiteral("再計算完了いたしました。"), vbInformation);
}

// Copies column by column through CopySpdCol, from the calculated differential to the decided one
// of the same table index.
void KakusaSheet::CopyKakusaAll() {
    if (MsgBox(QStringLiteral("全ての地点の計算格差を決定格差へ複写しますか？"), kQuestion) != vbYes)
        return;
    setStatus(QStringLiteral("格差複写中です・・・"));
    ClsYouinAll& y = *pr_obYouin;
    // Indexes are 1-based and index 1 is left out, being the side the others are compared with.
    // With a TreeCnt of 3 the loop copies for 2 and 3; with 1 it copies nothing and the completion
    // message still appears.
    for (qint32 n = 2; n <= y.TreeCnt(); ++n)
        CopySpdCol(y.CalcKakusaColFromIndex(n), y.ShuseiKakusaColFromIndex(n));
    setStatus(QString());
    MsgBox(QStringLiteral("格差複写完了いたしました。"), vbInformation);
}

// Sets the rank on every eligible row with no item spared; Spd_ButtonClicked uses this variant
// when m_santeiKbn is 1.
void KakusaSheet::SetRankColKakuchi(qint32 lnCol, const QString& szRank) {
    setRankColumn(lnCol, szRank, false);
}

// Same as SetRankColKakuchi, except that the listed 環境条件 items keep their present rank.
void KakusaSheet::SetRankCol(qint32 lnCol, const QString& szRank) {
    setRankColumn(lnCol, szRank, true);
}

// Shared worker behind both rank setters. An empty szRank clears the column. Cells that may not be
// changed are passed over, but the model update and SetSpdKakusa still run for each row from 4
// down, so grid and model agree afterwards even on rows whose rank stayed put.
void KakusaSheet::setRankColumn(qint32 lnCol, const QString& szRank, bool bSpareKankyo) {
    // Rated by the user and never set wholesale in the regional sheet.
    static const QStringList kSpared{QStringLiteral("上水道"), QStringLiteral("下水道"), QStringLiteral("都市ガス等"),
                                     QStringLiteral("危険施設・処理施設等の有無")};
    ClsYouinAll& y = *pr_obYouin;
    for (qint32 r = 4; r <= m_grid.MaxRows(); ++r) {
        // Both the condition and the item name must match. An item called 上水道 under another
        // condition is therefore still set.
        const bool spared =
            bSpareKankyo && y.JyokenName(r) == QStringLiteral("環境条件") && kSpared.contains(y.KomokuName(r));
        // Only unlocked cells of type 8 receive the rank; locked cells and cells of other types
        // keep their content.
        if (!spared && m_spd.CellType(lnCol, r) == 8 && !m_spd.CellLock(lnCol, r)) {
            m_spd.setCellValue(lnCol, r, szRank);
            // The cell is read back because it may not have taken 普通. When something else comes
            // back, ほぼ同じ is written as the rank for that row. A clear, with its empty rank, never
            // enters this branch.
            if (szRank == QStringLiteral("普通") && m_spd.CellValue(lnCol, r).toString() != szRank)
                m_spd.setCellValue(lnCol, r, QStringLiteral("ほぼ同じ"));
        }
        // The cell is read again rather than using szRank, since the row may have been spared,
        // locked or switched to ほぼ同じ.
        if (y.CheckDataCol(lnCol))
            y.setDataValueRow(lnCol, r, m_spd.CellValue(lnCol, r).toString());
        storeCellIntoModel(lnCol, r);
        SetSpdKakusa(lnCol, r);
    }
}

// Fills the content and rank of one table index from the T_TAISHO_HYOJUN rows of its parent
// record. Each stored value goes to both the model and the grid, replacing what was there; grid
// rows without a stored counterpart keep their values.
void KakusaSheet::GetBaishuData(qint32 lnTBLIndex) {
    ClsYouinAll& y = *pr_obYouin;
    // Index 1 and anything below it is refused, so only the compared sites can be filled this way.
    if (lnTBLIndex <= 1)
        return;
    const TableRecord* record = y.DataObj(lnTBLIndex);
    if (!record)
        return;
    const qint32 parent = CLng(NzVal(record->COLDATA(QStringLiteral("F_ZAN_OYA_CODE"))));
    // The 画地条件 rows are excluded in the query itself, and the row loop below skips them on the
    // grid side too, so that condition's cells are never overwritten here.
    RecordsetPtr rs = m_db->openSnapshot(
        QStringLiteral("SELECT * FROM T_TAISHO_HYOJUN WHERE F_PARENT_CODE = ? AND F_JYOKEN_NAME <> ?"),
        {parent, kKakuchi});
    const qint32 data = y.DataColFromIndex(lnTBLIndex);
    const qint32 rank = y.RankColFromIndex(lnTBLIndex);
    for (; !rs->eof(); rs->moveNext()) {
        const QString jyoken = CStr(Nz(rs->value(QStringLiteral("F_JYOKEN_NAME")), QString()));
        const QString komoku = CStr(Nz(rs->value(QStringLiteral("F_KOMOKU_NAME")), QString()));
        for (qint32 r = 4; r <= m_grid.MaxRows(); ++r) {
            // Grid columns 3 and 4 carry the condition and item names that pair a stored row with
            // a sheet row.
            const QString rowJyoken = m_grid.cellText(3, r);
            if (rowJyoken == kKakuchi || rowJyoken != jyoken || m_grid.cellText(4, r) != komoku)
                continue;
            const QString value = CStr(Nz(rs->value(QStringLiteral("F_DATA")), QString()));
            y.setDataValue(lnTBLIndex, jyoken, komoku, value);
            m_spd.setCellValue(data, r, value);
            const QString rankWord = CStr(Nz(rs->value(QStringLiteral("F_RANK")), QString()));
            y.setRankValue(lnTBLIndex, jyoken, komoku, rankWord);
            m_spd.setCellValue(rank, r, rankWord);
            // The first matching grid row takes the value, and the search moves on to the next
            // stored row.
            break;
        }
    }
}

// Sorts a button click by column kind and row: row 3 of a content column fetches stored data, rows
// 2 and 3 of a rank column clear it or set 普通, and the 袋地 item rows open the calculator. Columns
// outside any table index give 0 and are ignored.
void KakusaSheet::Spd_ButtonClicked(qint32 lnCol, qint32 lnRow) {
    ClsYouinAll& y = *pr_obYouin;
    const qint32 n = y.TBLIndex(lnCol);
    if (n == 0)
        return;
    // The copy buttons get the first look; once CopyButtonClicked reports the click as its own,
    // none of the branches below run.
    if (CopyButtonClicked(lnCol, lnRow))
        return;
    if (y.CheckDataCol(lnCol) && lnRow == 3 && m_santeiKbn == 1 && zanchiMode())
        GetBaishuData(n);
    if (y.CheckRankCol(lnCol) && (lnRow == 2 || lnRow == 3)) {
        const bool clear = lnRow == 2;
        const QString what = clear ? QStringLiteral("ランクをクリアします。よろしいですか？")
                                   : QStringLiteral("ランクを「普通」へセットします。よろしいですか？");
        if (!askOverColumn(lnCol, m_santeiKbn == 1 ? QStringLiteral("画地条件以外に、") + what : what))
            return;
        setStatus(clear ? QStringLiteral("クリア中です・・・・") : QStringLiteral("セット中です・・・・"));
        const QString rank = clear ? QString() : QStringLiteral("普通");
        if (m_santeiKbn == 1)
            SetRankColKakuchi(lnCol, rank);
        else
            SetRankCol(lnCol, rank);
        setStatus(QString());
    }
    // The calculator works on the case's own parcels; a comparable of mode 4 has none.
    if (lnRow >= 4 && y.KomokuName(lnRow) == QStringLiteral("袋地") && m_santeiKbn != 4 && m_fukuro) {
        const TableRecord* record = y.DataObj(n);
        if (!record)
            return;
        const std::optional<double> rate =
            m_fukuro(m_szPath, CLng(NzVal(record->COLDATA(QStringLiteral("F_JYOKYO_CODE")))),
                     CLng(NzVal(record->COLDATA(QStringLiteral("F_CODE")))));
        // No result and a rate of 0 both leave the cell unchanged.
        if (rate && *rate != 0) {
            // The rate is a factor and the cell holds the percentage difference from 100: 0.85
            // becomes -15, and 1 becomes 0. The result lands in the column right of the button.
            m_grid.setCellNumber(lnCol + 1, lnRow, *rate * 100 - 100);
            // The change handler is called by hand so that the written rate is handled like a
            // value typed into that cell.
            Spd_CellChanged(lnCol + 1, lnRow);
        }
    }
}

void KakusaSheet::GetRankJyoken() {
    ClsYouinAll& y = *pr_obYouin;
    const QString jyoken = y.JyokenName(m_grid.activeRow());
    const QString bracket = QStringLiteral("【") + jyoken + QStringLiteral("】");
    if (MsgBox(QStringList{QStringLiteral("現在ｶｰｿﾙのある"), QString(), bracket, QString(),
                           QStringLiteral("の全ての項目に対してﾗﾝｸを"),
                           QStringLiteral("ﾃﾞｰﾀと基準表を元に取得いたします。"), QStringLiteral("よろしいですか？")}
                   .join(kCrLf),
               kQuestion) != vbYes)
        return;
    setStatus(QStringLiteral("ﾗﾝｸ取得中です・・・"));
    // Each row sharing the active row's condition is handled, wherever it stands in the sheet, and
    // for each of them DataLinkRank runs for all table indexes, index 1 included.
    for (qint32 r = 4; r <= m_grid.MaxRows(); ++r)
        if (y.JyokenName(r) == jyoken)
            for (qint32 n = 1; n <= y.TreeCnt(); ++n)
                y.DataLinkRank(n, jyoken, y.KomokuName(r));
    setStatus(QString());
    MsgBox(QStringLiteral("ﾗﾝｸを全て取得しました。") + bracket, vbInformation);
}

void KakusaSheet::GetRankKomoku() {
    ClsYouinAll& y = *pr_obYouin;
    const QString jyoken = y.JyokenName(m_grid.activeRow());
    const QString komoku = y.KomokuName(m_grid.activeRow());
    const QString brackets =
        QStringLiteral("【") + jyoken + QStringLiteral("】") + QStringLiteral("【") + komoku + QStringLiteral("】");
    if (MsgBox(QStringList{QStringLiteral("現在ｶｰｿﾙのある"), QString(),
                           QStringLiteral("【") + jyoken + QStringLiteral("】"),
                           QStringLiteral("【") + komoku + QStringLiteral("】"), QString(),
                           QStringLiteral("に対してﾗﾝｸを"), QStringLiteral("ﾃﾞｰﾀと基準表を元に取得いたします。"),
                           QStringLiteral("よろしいですか？")}
                   .join(kCrLf),
               kQuestion) != vbYes)
        return;
    setStatus(QStringLiteral("ﾗﾝｸ取得中です・・・"));
    // Works like GetRankJyoken but narrows the rows to one condition and item pair. Comparing both
    // names keeps apart items that share a name under different conditions.
    for (qint32 r = 4; r <= m_grid.MaxRows(); ++r)
        if (y.JyokenName(r) == jyoken && y.KomokuName(r) == komoku)
            for (qint32 n = 1; n <= y.TreeCnt(); ++n)
                y.DataLinkRank(n, jyoken, komoku);
    setStatus(QString());
    MsgBox(QStringLiteral("ﾗﾝｸを全て取得しました。") + brackets, vbInformation);
}

void KakusaSheet::DataCopySingle() {
    ClsYouinAll& y = *pr_obYouin;
    // The target is the table index the cursor's column belongs to; a cursor outside those columns
    // ends the command silently.
    const qint32 n = y.TBLIndex(m_grid.activeCol());
    if (n == 0)
        return;
    const QString label = y.DataKbnStringFromIndex(n) + QStringLiteral("－") + y.FugouStringFromIndex(n);
    const QString question =
        label + QStringLiteral("の事例データを取得します。") + kCrLf + QStringLiteral("よろしいですか？");
    // The question is asked through askOverColumn with the content column of the index, and a
    // refusal stops before the copy.
    if (!askOverColumn(y.DataColFromIndex(n), question))
        return;
    setStatus(QStringLiteral("事例データ取得中です・・・"));
    y.CopyKobetsuToChiiki(n);
    setStatus(QString());
    MsgBox(QStringLiteral("データを全て取得しました。(") + label + QStringLiteral(")"), vbInformation);
}

void KakusaSheet::DataCopyAll() {
    if (MsgBox(
            QStringList{QStringLiteral("全ての標準地に対して"),
                        QStringLiteral("個別的要因のデータを元に取得いたします。"), QStringLiteral("よろしいですか？")}
                .join(kCrLf),
            kQuestion) != vbYes)
        return;
    setStatus(QStringLiteral("個別的要因データ取得中です・・・"));
    ClsYouinAll& y = *pr_obYouin;
    // Runs the same copy as DataCopySingle for each index from 1 up, after a single question for
    // all of them.
    for (qint32 n = 1; n <= y.TreeCnt(); ++n)
        y.CopyKobetsuToChiiki(n);
    setStatus(QString());
    MsgBox(QStringLiteral("データを全て取得しました。(全標準地)"), vbInformation);
}

void KakusaSheet::SetViewCol(qint16 nMode) {
    ClsYouinAll& y = *pr_obYouin;
    // Content, unit, rank, decided and table differential.
    const double widths[2][5] = {{20, 4, 10, 8, 8}, {10, 4, 8, 0, 0}};
    // Mode 1 picks the contents-only widths; any other value restores the full view, so the same
    // method switches both ways.
    const double* w = widths[nMode == 1 ? 1 : 0];
    for (qint32 n = 1; n <= y.TreeCnt(); ++n) {
        const qint32 first = y.DataColFromIndex(n);
        // The five columns of an index lie side by side from its content column. If that is column
        // 5, mode 1 gives columns 5 to 9 the widths 10, 4, 8, 0 and 0, which folds away both
        // differentials.
        for (qint32 i = 0; i < 5; ++i) {
            try {
                // Hidden columns are passed over and keep their stored width.
                if (!m_spd.CellHidden(first + i, -1))
                    m_spd.setColWidth(first + i, w[i]);
            } catch (const std::exception&) {
                // A column the grid lacks keeps nothing to set.
            }
        }
    }
    if (nMode == 1)
        MsgBox(QStringLiteral("内容のみ表示モードにました！") + kCrLf +
                   QStringLiteral("出力したい場合は、この画面をエクセルに張り付けてください！"),
               vbInformation);
}

// Updates the status text for the cell being entered and returns whether the IME should be open
// there. The row mark moves only when the row changes, so stepping sideways skips that work.
bool KakusaSheet::Spd_LeaveCell(qint32 lnRow, qint32 lnNewCol, qint32 lnNewRow) {
    setStatus(QString());
    setStatus(CellStatusText(lnNewCol, lnNewRow));
    if (lnRow != lnNewRow)
        MarkItemRow(lnRow, lnNewRow);
    return ImeOpenAt(lnNewCol, lnNewRow);
}

// ---- Comparison-table view -----------------------------------------------------------------------

namespace {

// How the comparison-table row of an item is named when it is not the grid row's own item.
enum class Replace { RoadContact, PriceLevel, Prefix };
// One rule for swapping the item name in the lookup key. The first five fields must all match; how
// then selects the way the new name is built, and prefix is read only for Replace::Prefix, being
// null elsewhere.
struct Replacement {
    qint32 view;  // 1 criteria table, 2 comparison table
    qint32 youinKbn;
    qint32 chiikiKbn;
    const char* jyoken;
    const char* komoku;
    Replace how;
    const char* prefix;
};
// FillHijunKey takes the first matching rule and stops, so order would matter if two rules shared
// the same five values. The texts are UTF-8 and must be converted with fromUtf8 before comparing.
const Replacement kReplacements[] = {
    {1, 1, 5, "画地条件", "道路の位置・規模・系統等", Replace::RoadContact, nullptr},
    {2, 1, 5, "宅地造成条件", "難易及び必要の程度（価格水準低）", Replace::PriceLevel, nullptr},
    {2, 1, 6, "自然的条件", "方位-スギ", Replace::Prefix, "方位-"},
    {2, 1, 7, "画地条件", "価格水準が低い地域", Replace::Prefix, "価格水準が"},
    {2, 1, 8, "画地条件", "価格水準が低い地域", Replace::Prefix, "価格水準が"},
    {2, 2, 5, "宅地造成条件", "難易及び必要の程度（価格水準低）", Replace::PriceLevel, nullptr},
};

// Matches the whole content text, so やや低い is not mistaken for 低い. Content that fits no level
// returns the item name passed in.
QString priceLevelItem(const QString& szContent, const QString& szKomoku) {
    static const QList<std::pair<QString, QString>> levels{
        {QStringLiteral("低い"), QStringLiteral("難易及び必要の程度（価格水準低）")},
        {QStringLiteral("やや低い"), QStringLiteral("難易及び必要の程度（価格水準やや低）")},
        {QStringLiteral("中位"), QStringLiteral("難易及び必要の程度（価格水準中位）")},
        {QStringLiteral("やや高い"), QStringLiteral("難易及び必要の程度（価格水準やや高）")},
        {QStringLiteral("高い"), QStringLiteral("難易及び必要の程度（価格水準高）")},
    };
    for (const auto& [content, item] : levels)
        if (szContent == content)
            return item;
    return szKomoku;
}

}  // namespace

// Builds the lookup key for one grid row, replacing the item name where the table files it under
// another one. Condition and all other fields come straight from the model.
void KakusaSheet::FillHijunKey(ClsTHijunMain& obKey, qint32 eKijunHijunKbn, qint32 lnCol, qint32 lnRow) {
    ClsYouinAll& y = *pr_obYouin;
    const QString jyoken = y.JyokenName(lnRow);
    QString komoku = y.KomokuName(lnRow);
    const qint32 youinKbn = y.YouinKbn();
    const qint32 chiikiKbn = y.ChiikiKbn();
    for (const Replacement& rule : kReplacements) {
        if (rule.view != eKijunHijunKbn || rule.youinKbn != youinKbn || rule.chiikiKbn != chiikiKbn ||
            jyoken != QString::fromUtf8(rule.jyoken) || komoku != QString::fromUtf8(rule.komoku))
            continue;
        // The content is taken from index 1, whichever column the cursor is in; only the
        // RoadContact rule looks at the cursor column's own index.
        const QString content = Trim(m_spd.CellValue(y.DataColFromIndex(1), lnRow).toString());
        switch (rule.how) {
        case Replace::RoadContact:
            // Anything other than 非接面, an empty value included, selects the 接面のとき item.
            if (y.DataValue(y.TBLIndex(lnCol), jyoken, QStringLiteral("道路の位置・規模・系統等-区分")) !=
                QStringLiteral("非接面"))
                komoku = QStringLiteral("道路の位置・規模・系統等-接面のとき");
            break;
        case Replace::PriceLevel: komoku = priceLevelItem(content, komoku); break;
        // For the 方位-スギ rule, a content of 北 gives 方位-北.
        case Replace::Prefix: komoku = QString::fromUtf8(rule.prefix) + content; break;
        }
        break;
    }
    // Clearing first keeps values from an earlier use of the object out of the key.
    obKey.Clear();
    obKey.setCOLDATA(QStringLiteral("F_KBN"), youinKbn);
    obKey.setCOLDATA(QStringLiteral("F_JR_KBN"), 0);
    obKey.setCOLDATA(QStringLiteral("F_JYOKYO_FUGOU"), 0);
    obKey.setCOLDATA(QStringLiteral("F_RUIJI_FUGOU"), QString());
    obKey.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiikiKbn);
    obKey.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), y.YoutoName());
    obKey.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), y.HijunName());
    obKey.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), jyoken);
    obKey.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
}

QString KakusaSheet::HijunMissingText(const ClsTHijunMain& obKey, qint32 eKijunHijunKbn) const {
    // The name of the symbol field depends on the mode: F_RUIJI_FUGOU for mode 2, F_JYOKYO_FUGOU
    // for the others.
    return HijunKeyMissingText(obKey, eKijunHijunKbn,
                               m_santeiKbn == 2 ? QStringLiteral("F_RUIJI_FUGOU") : QStringLiteral("F_JYOKYO_FUGOU"));
}

// Looks up the table row for the active cell. The checks run from cheap to costly: opened data,
// its stored record, cursor row, database, then the row itself. Failing one returns nullopt, and
// the caller gets a view only when the row was found.
std::optional<KakusaSheet::HijunView> KakusaSheet::ShowHijun(qint32 eKijunHijunKbn) {
    const qint32 col = m_grid.activeCol();
    const qint32 r = m_grid.activeRow();
    const QString notShown = QStringLiteral("ﾃﾞｰﾀを展開しないと比準表を表示することはできません。");
    if (m_openCode == 0) {
        MsgBox(QStringLiteral("ﾃﾞｰﾀが開かれていません。") + notShown, vbExclamation);
        return std::nullopt;
    }
    const QString table = m_santeiKbn == 2 ? QStringLiteral("T_RUIJI") : QStringLiteral("T_JYOKYO");
    // A table name cannot be a bound parameter, so it is inserted from the two fixed names while
    // the code is bound.
    if (m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE F_CODE = ?").arg(table), {m_openCode}).toInt() ==
        0) {
        MsgBox(QStringLiteral("ﾃﾞｰﾀが読み込めません。") + notShown, vbExclamation);
        return std::nullopt;
    }
    if (r < 4 || r > m_grid.MaxRows()) {
        MsgBox(QStringLiteral("このカーソルの位置では比準表を表示することはできません。"), vbExclamation);
        return std::nullopt;
    }
    DatabasePtr hijun;
    if (!OpenCheckedDatabase(hijun, AddBackslash(m_szPath) + QStringLiteral("Hijun.MDB"), false, false, true)) {
        CloseDatabase(hijun);
        return std::nullopt;
    }
    // The view owns the row object, which serves first as the search key and is then handed to the
    // caller with the view.
    HijunView view{std::make_unique<ClsTHijunMain>(), QString(), QString()};
    FillHijunKey(*view.row, eKijunHijunKbn, col, r);
    const bool found = view.row->ReadOtherKey(*hijun);
    // Closed before the result is examined, so the database is not held open while the message box
    // waits.
    CloseDatabase(hijun);
    if (!found) {
        MsgBox(HijunMissingText(*view.row, eKijunHijunKbn), vbExclamation);
        return std::nullopt;
    }
    ClsYouinAll& y = *pr_obYouin;
    const qint32 n = y.TBLIndex(col);
    const QString jyoken = y.JyokenName(r);
    const QString komoku = y.KomokuName(r);
    // The regional sheet marks the compared site's rank first.
    view.vDat1 = y.RankValue(m_santeiKbn == 3 ? n : 1, jyoken, komoku);
    // With n at 3, mode 3 gives the rank of index 3 and then index 1; the other modes give index 1
    // and then index 3.
    view.vDat2 = y.RankValue(m_santeiKbn == 3 ? 1 : n, jyoken, komoku);
    return view;
}

void KakusaSheet::setHijunName(const QString& szHijunName) {
    setStatus(QStringLiteral("比準表を設定しています・・・。"));
    m_hijunText = szHijunName;
    ClsYouinAll& y = *pr_obYouin;
    // The model must have the new name before SetSpd runs, since the sheet is set up again from
    // it. Redrawing is off meanwhile to avoid showing the intermediate states.
    y.setHijunName(szHijunName);
    m_grid.setRedraw(false);
    SetSpd();
    m_grid.setRedraw(true);
    const qint32 rank = y.RankColFromIndex(1);
    for (qint32 r = 4; r <= m_grid.MaxRows(); ++r) {
        // As in ReCalcAll, the ranks now in the grid go back into the model before each row's
        // differential is worked out, here without asking the user.
        y.setRankValue(1, y.JyokenName(r), y.KomokuName(r), m_spd.CellValue(rank, r).toString());
        SetSpdKakusa(rank, r);
    }
    setStatus(QString());
}

}  // namespace pel
