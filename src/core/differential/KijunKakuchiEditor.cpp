/*
 * Fills a grid with the parcel criteria kept in T_KIJUN_NINTEI_KAKUCHI, follows the user's edits
 * and saves them back. The constructor chooses the layout, Setup builds the grid from it and loads
 * the rows, and SaveKijun writes every grid row as one record. Four items also carry a flag in
 * m_flags telling whether the row is entered by hand; the flags live in the area record and have
 * their own read and write methods. ReadKijunFlags has to run before Setup, which unlocks rows by
 * those flags, and SwitchRow changes a flag only in memory until WriteKijunFlags. Patterns store
 * and restore the grid together with the flags.
 */
#include "core/differential/KijunKakuchiEditor.h"

#include "core/common/MduMain.h"
#include "core/differential/KijunKakuchiGen.h"
#include "core/differential/KijunKakuchiLayouts.h"
#include "core/differential/KijunPattern.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"

namespace pel {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The order must follow KakuchiGenItems(): one item index serves these columns, genItemName,
// m_flags and the layout's genRows.
const char* const kFlagColumns[KijunKakuchiEditor::kGenItems] = {"F_KIJUN_FLG_MAGUCHI", "F_KIJUN_FLG_TEIGEN",
                                                                 "F_KIJUN_FLG_TANSHOU", "F_KIJUN_FLG_CHOUDAI"};
// Start and end bounds alternate, so range k (0 to 4) has its start at index 2k and its end at 2k
// + 1. The index is the one valueCol takes.
const char* const kDataColumns[10] = {"F_DATA1_S", "F_DATA1_E", "F_DATA2_S", "F_DATA2_E", "F_DATA3_S",
                                      "F_DATA3_E", "F_DATA4_S", "F_DATA4_E", "F_DATA5_S", "F_DATA5_E"};

// Value column of bound i (0 to 9: F_DATA1_S, F_DATA1_E, … F_DATA5_E).
int valueCol(int i) {
    return kKijunKakuchiValueCols.at(std::size_t(i));
}

// Such a row repeats column headings inside the grid body; SaveKijun stores it without an item
// name, and LoadKijun skips it for that reason.
bool isHeaderCaption(const QString& caption) {
    return caption == u("比較項目");
}

// The items whose standard data the user types in column 2 and the table keeps.
bool keepsHyoujunData(qint32 lnChiikiKbn, const QString& szKomokuName) {
    return lnChiikiKbn == 7 && (szKomokuName == u("障害物による障害度") || szKomokuName == u("管理の程度"));
}

}  // namespace

QString KijunKakuchiEditor::genItemName(int item) {
    return KakuchiGenItems().at(item);
}

QString KijunKakuchiEditor::genToolId(int item) {
    return QStringLiteral("ID_[") + genItemName(item) + u("]手入力する");
}

KijunKakuchiEditor::KijunKakuchiEditor(Database& db, GridModel& grid, qint32 lnChiikiKbn, qint32 lnParentCode,
                                       const QString& szYoutoName, double dMaguchi, double dOkuyuki)
    : m_db(db),
      m_chiikiKbn(lnChiikiKbn),
      m_parentCode(lnParentCode),
      m_youtoName(szYoutoName),
      m_maguchi(dMaguchi),
      m_okuyuki(dOkuyuki),
      m_grid(grid) {
    // Panel 0 means there is no layout for this region kind and use; m_def then stays as
    // default-constructed.
    const int panel = KijunKakuchiPanel(lnChiikiKbn, szYoutoName);
    if (panel != 0)
        m_def = KijunKakuchiLayout(panel, szYoutoName);
}

// ---- Flags ----------------------------------------------------------------------------------------

bool KijunKakuchiEditor::withArea(const std::function<bool(ClsTOMJyokyo&)>& work) const {
    // False stands for three outcomes alike: the area record was not read, the work returned
    // false, or either of them threw. Callers therefore see no exception derived from
    // std::exception from the flag methods.
    try {
        ClsTOMJyokyo area;
        area.setCOLDATA(QStringLiteral("F_CODE"), m_parentCode);
        return area.ReadPrimary(m_db) && work(area);
    } catch (const std::exception&) {
        return false;
    }
}

bool KijunKakuchiEditor::ReadKijunFlags() {
    return withArea([this](ClsTOMJyokyo& area) {
        // Runs only once the area record has been read; without it m_flags keep their earlier
        // values.
        for (int i = 0; i < kGenItems; ++i)
            m_flags[std::size_t(i)] = qint16(NzVal(area.COLDATA(QLatin1String(kFlagColumns[i]))));
        return true;
    });
}

bool KijunKakuchiEditor::WriteKijunFlags() {
    return withArea([this](ClsTOMJyokyo& area) {
        // The record has been read just before, so the columns other than these four go back with
        // the values they were read with.
        for (int i = 0; i < kGenItems; ++i)
            area.setCOLDATA(QLatin1String(kFlagColumns[i]), m_flags[std::size_t(i)]);
        return area.UpdateRec(m_db);
    });
}

bool KijunKakuchiEditor::toolShown(int item) const {
    // Grid rows count from 1, so row 0 marks an item that this layout does not have.
    return m_def.genRows.at(std::size_t(item)).row != 0;
}

// ---- Loading and saving ---------------------------------------------------------------------------

KijunCell KijunKakuchiEditor::layoutKind(int col, int row) const {
    const KijunGridCell* cell = m_def.layout.cellAt(col, row);
    // A position the layout does not define counts as a caption, which makes LoadKijun leave it
    // alone.
    return cell ? cell->kind : KijunCell::Label;
}

void KijunKakuchiEditor::Setup() {
    if (!hasGrid()) {
        m_grid.setMaxRows(0);
        m_grid.setMaxCols(0);
        return;
    }
    // The order matters: LoadKijun checks rows against the grid's size and writes into its cells,
    // so the grid must be built first.
    BuildKijunGrid(m_grid, m_def.layout);
    LoadKijun();
    // Hand-entered rows are unlocked after loading. bNoCalc is true here because their values have
    // just come from the table; SwitchRow passes false.
    for (int i = 0; i < kGenItems; ++i)
        if (m_flags[std::size_t(i)] == 1)
            SetGenRow(i, false, true);
}

void KijunKakuchiEditor::LoadKijun() {
    if (!hasGrid())
        return;
    RecordsetPtr rs = m_db.openSnapshot(
        QStringLiteral("SELECT * FROM T_KIJUN_NINTEI_KAKUCHI WHERE F_CHIIKI_KBN = ? AND F_PARENT_CODE = ? "
                       "ORDER BY F_ROW"),
        {m_chiikiKbn, m_parentCode});
    // The previous state is put back at the end instead of plain true, so a caller that had
    // already turned redrawing off keeps it off.
    const bool redraw = m_grid.redraw();
    m_grid.setRedraw(false);
    for (; !rs->eof(); rs->moveNext()) {
        const QString komoku = CStr(Nz(rs->value(QStringLiteral("F_KOMOKU_NAME")), QString()));
        const qint32 row = CLng(Nz(rs->value(QStringLiteral("F_ROW")), 0));
        // Heading rows have an empty item name, a Null F_ROW becomes 0, and a stored row may lie
        // beyond the present layout; none of them has a cell to fill.
        if (komoku.isEmpty() || row < 1 || row > m_grid.MaxRows())
            continue;
        // Column 2 is worked out anew from the standard parcel on each load, so it follows changes
        // there. Only the items of keepsHyoujunData show their stored text.
        m_grid.setCellText(2, row,
                           keepsHyoujunData(m_chiikiKbn, komoku)
                               ? CStr(Nz(rs->value(QStringLiteral("F_HYOUJUN_DATA")), QString()))
                               : GetHyoujunText(komoku));
        for (int i = 0; i < 10; ++i) {
            // Captions standing in value columns come from the layout, never from the table.
            if (layoutKind(valueCol(i), row) == KijunCell::Label)
                continue;
            m_grid.setCellText(valueCol(i), row, CStr(Nz(rs->value(QLatin1String(kDataColumns[i])), QString())));
        }
    }
    m_grid.setRedraw(redraw);
}

bool KijunKakuchiEditor::SaveKijun(bool bAllCells) {
    if (!hasGrid())
        return true;
    const QString chiseki = u("地積");
    // All rows share one transaction. The 地積 counter is declared inside the work so that it starts
    // from 0 whenever the work runs.
    return inOneTransaction(m_db, [&] {
        int chisekiCount = 0;
        for (int r = 1; r <= m_grid.MaxRows(); ++r) {
            ClsTKijunNintei_Kakuchi rec;
            rec.Clear();
            rec.setCOLDATA(QStringLiteral("F_PARENT_CODE"), m_parentCode);
            rec.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), m_chiikiKbn);
            rec.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), m_youtoName);
            rec.setCOLDATA(QStringLiteral("F_ROW"), r);
            // Decides between update and insert below. When the row exists, the record now holds
            // its stored values, and columns not set afterwards are written back unchanged.
            const bool found = rec.ReadOtherKey(m_db);
            const QString caption = m_grid.cellText(1, r);
            if (isHeaderCaption(caption)) {
                rec.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QString());
                rec.setCOLDATA(QStringLiteral("F_ROW_CNT"), 0);
                // A heading spans a range, so its caption goes into the start column and the end
                // column is emptied.
                for (int k = 0; k < 5; ++k) {
                    rec.setCOLDATA(QLatin1String(kDataColumns[2 * k]), m_grid.cellText(valueCol(2 * k), r));
                    rec.setCOLDATA(QLatin1String(kDataColumns[2 * k + 1]), QString());
                }
            } else {
                rec.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), caption);
                if (caption == chiseki)
                    ++chisekiCount;
                // Numbers the 地積 rows from top to bottom: three of them get 1, 2 and 3, while rows
                // of other items get 1.
                rec.setCOLDATA(QStringLiteral("F_ROW_CNT"), caption == chiseki ? chisekiCount : 1);
                bool generated = false;
                for (int i = 0; i < kGenItems; ++i)
                    generated = generated || caption == genItemName(i);
                // Emptying first means that a locked cell of an ordinary item is saved as empty.
                // The four generated items are left out, so while their cells are locked the
                // bounds already stored survive, unless bAllCells asks for what the grid shows.
                if (!generated)
                    for (const char* column : kDataColumns)
                        rec.setCOLDATA(QLatin1String(column), QString());
                for (int i = 0; i < 10; ++i) {
                    const int c = valueCol(i);
                    // Columns 7 to 13 of the 地積 rows are saved even when locked; the lock test
                    // alone would pass over them.
                    const bool mirrored = caption == chiseki && c >= 7 && c <= 13;
                    if (bAllCells || mirrored || !m_grid.cellLock(c, r))
                        rec.setCOLDATA(QLatin1String(kDataColumns[i]), m_grid.cellText(c, r));
                }
                // For the other items the column is left as read, since LoadKijun does not use it
                // for them.
                if (keepsHyoujunData(m_chiikiKbn, caption))
                    rec.setCOLDATA(QStringLiteral("F_HYOUJUN_DATA"), m_grid.cellText(2, r));
            }
            requireSuccess(found ? rec.UpdateRec(m_db) : rec.InsertRec(m_db));
        }
    });
}

QString KijunKakuchiEditor::GetHyoujunText(const QString& szKomokuName) const {
    // The standard parcel's F_DATA of an item of its 画地条件; none when the row is missing or Null.
    auto data = [this](const QString& komoku) -> std::optional<QString> {
        ClsTOMJyokyoHyojun row;
        row.Clear();
        row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), m_parentCode);
        row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), u("画地条件"));
        row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
        if (!row.ReadOtherKey(m_db))
            return std::nullopt;
        const QVariant v = row.COLDATA(QStringLiteral("F_DATA"));
        if (IsNull(v))
            return std::nullopt;
        return CStr(v);
    };
    // Empty text and the exact text "0" both count as no value and give an empty result, without a
    // unit; "165" with ㎡ gives "165㎡".
    auto withUnit = [](const QString& value, const QString& unit) {
        return value.isEmpty() || value == QStringLiteral("0") ? QString() : value + unit;
    };
    const QString& k = szKomokuName;
    if (k == u("地積") || k == u("地積過大") || k == u("面大増価") || k == u("地積過小")) {
        // Only 地積 itself changes to ares, and only for region kinds 7 and 8; 地積過大 and the other
        // area items stay in ㎡ there too.
        const bool are = k == u("地積") && (m_chiikiKbn == 7 || m_chiikiKbn == 8);
        return withUnit(data(k).value_or(QString()), are ? u("ｱｰﾙ") : u("㎡"));
    }
    // These items rate a measurement recorded under another name: 間口狭小 reads 間口, the two depth
    // items read 奥行. One decimal is always shown, so "12" becomes "12.0ｍ".
    if (k == u("間口狭小") || k == u("奥行逓減") || k == u("奥行短小")) {
        const std::optional<QString> v = data(k == u("間口狭小") ? u("間口") : u("奥行"));
        return v ? withUnit(Format(*v, QStringLiteral("##0.0")), u("ｍ")) : QString();
    }
    if (k == u("画地の形状・間口・奥行等-間口") || k == u("画地の形状・間口・奥行等-奥行") ||
        k == u("道路の位置・規模・系統等"))
        return withUnit(data(k).value_or(QString()), u("ｍ"));
    if (k == u("傾斜の角度")) {
        const QString v = data(k).value_or(QString());
        // Does not go through withUnit, so an angle of "0" is shown as "0度" and only a missing one
        // stays empty.
        return v.isEmpty() ? QString() : v + u("度");
    }
    // 等高 stands alone, while 高い and 低い need the distance as well: "1.5" with 高い gives "1.5ｍ高い".
    // Any other text, or a missing distance, gives nothing.
    if (k == u("高低")) {
        const QString v = data(k).value_or(QString());
        if (v == u("等高"))
            return v;
        if (v != u("高い") && v != u("低い"))
            return QString();
        const std::optional<QString> distance = data(u("高低-接面距離"));
        return distance ? *distance + u("ｍ") + v : QString();
    }
    // This item is not read but computed from the standard parcel's 間口 and 奥行; KakuchiGenRatio
    // takes the frontage first. A ratio of 0 shows as empty.
    if (k == u("奥行長大")) {
        const double d = NzVal(data(u("奥行")).value_or(QString()));
        const double m = NzVal(data(u("間口")).value_or(QString()));
        return withUnit(CStr(KakuchiGenRatio(m, d)), QString());
    }
    if (k == u("接面街路との関係"))
        return withUnit(data(u("接面道路との関係-方路")).value_or(QString()), QString());
    // The standard parcel is searched under a different item name here. LoadKijun does not come
    // this way for region kind 7, where the typed text is kept.
    if (k == u("管理の程度"))
        return withUnit(data(u("価格水準が低い地域")).value_or(QString()), QString());
    return withUnit(data(k).value_or(QString()), QString());
}

// ---- What the user does ---------------------------------------------------------------------------

void KijunKakuchiEditor::CellChanged(int col, int row) {
    // Copies in one direction, from the source cell of a pair to its target; cells that are not a
    // source are ignored.
    if (const KijunMirrorPair* p = m_def.mirrorFrom(col, row))
        m_grid.setCellText(p->toCol, p->toRow, m_grid.cellText(col, row));
}

void KijunKakuchiEditor::SetGenRow(int item, bool bLock, bool bNoCalc) {
    if (!hasGrid())
        return;
    // The frontage and depth are those given to the constructor, so a later change of the parcel's
    // size is not seen by this editor.
    SetKakuchiGenRow(m_grid, genItemName(item), KakuchiUseGroupOf(m_youtoName), m_maguchi, m_okuyuki, bLock, bNoCalc);
}

void KijunKakuchiEditor::SwitchRow(int item, bool bManual) {
    // Manual entry means unlocked, hence the negation. Both directions pass bNoCalc as false.
    SetGenRow(item, !bManual, false);
    m_flags[std::size_t(item)] = bManual ? 1 : 0;
}

// ---- Saved patterns -------------------------------------------------------------------------------

void KijunKakuchiEditor::SavePattern(const QString& szPatternName) const {
    KijunPatternFlags manual{};
    // Only the value 1 counts as manual, the same test Setup uses.
    for (int i = 0; i < kGenItems; ++i)
        manual[std::size_t(i)] = m_flags[std::size_t(i)] == 1;
    SaveKijunPattern(m_youtoName, szPatternName, manual, m_grid);
}

bool KijunKakuchiEditor::LoadPattern(const QString& szPatternName) {
    return LoadKijunPattern(m_youtoName, szPatternName, m_grid, [this](const KijunPatternFlags& manual) {
        // Goes through SwitchRow rather than setting m_flags directly, so each row's lock and its
        // flag stay in step. All four items are switched, including those the pattern has as
        // automatic.
        for (int i = 0; i < kGenItems; ++i)
            SwitchRow(i, manual[std::size_t(i)]);
    });
}

void KijunKakuchiEditor::DeletePattern(const QString& szPatternName) const {
    // Patterns are addressed by use and name together, as in saving and loading. The open grid and
    // the flags are not changed.
    DeleteKijunPattern(m_youtoName, szPatternName);
}

}  // namespace pel
