/*
 * Moves the criteria rows of one comparable between T_KIJUN_NINTEI and its grid. The region kind
 * in m_key picks one of two ways: the 別荘 grid is loaded line by line and rewritten as a whole, the
 * others are matched by item name and updated row by row. LayOut has to come before LoadKijun,
 * which relies on the captions and locks it sets, and LoadKijun before SaveKijun, because saving
 * writes whatever the grid holds. m_bessouStored links a 別荘 load to later saves, so that unchanged
 * lines cause no write.
 */
#include "core/differential/KijunHikakuEditor.h"

#include "core/differential/KijunHikakuLayouts.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/records/reference/ClsTKijunNintei.h"

namespace pel {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

QString text(const ClsTKijunNintei& rec, const char* column) {
    return rec.COLDATA(QLatin1String(column)).toString();
}

// The record cleared and keyed to the comparable and its region kind.
void clearToComparable(ClsTKijunNintei& rec, const KijunHikakuKey& key) {
    // Clearing comes before the key is set, so values from the previous grid row cannot slip into
    // the next one's record.
    rec.Clear();
    rec.setCOLDATA(QStringLiteral("F_HIKAKU_KBN"), key.lnHikakuKbn);
    rec.setCOLDATA(QStringLiteral("F_PARENT_CODE"), key.lnParentCode);
    rec.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), key.lnChiikiKbn);
}

}  // namespace

// The grid is held by reference and must outlive the editor.
KijunHikakuEditor::KijunHikakuEditor(GridModel& grid, KijunHikakuKey key) : m_grid(grid), m_key(std::move(key)) {}

// This empties the grid but leaves m_bessouStored alone, so a save straight afterwards would write
// blank values over the stored ones; load first.
void KijunHikakuEditor::LayOut() {
    BuildKijunGrid(m_grid, KijunHikakuLayout(m_key.lnChiikiKbn, m_key.szYoutoName));
}

void KijunHikakuEditor::LoadKijun(Database& db) {
    const bool bessou = m_key.lnChiikiKbn == kKijunHikakuBessou;
    // The 別荘 lines come grouped by condition, in the order they were stored.
    RecordsetPtr rs = db.openSnapshot(
        QStringLiteral("SELECT * FROM T_KIJUN_NINTEI WHERE F_HIKAKU_KBN = ? AND F_CHIIKI_KBN = ? AND F_PARENT_CODE = ? "
                       "ORDER BY ") +
            (bessou ? QStringLiteral("F_JYOKEN_NAME, F_CODE") : QStringLiteral("F_CODE")),
        {m_key.lnHikakuKbn, m_key.lnChiikiKbn, m_key.lnParentCode});
    if (bessou) {
        loadBessou(*rs);
        // The copy is taken from the grid, not from the recordset, so stored rows that found no
        // line do not count as a change when saving.
        m_bessouStored = bessouLines();
    } else
        loadItems(*rs);
    rs->close();
}

void KijunHikakuEditor::loadItems(Recordset& rs) {
    ClsTKijunNintei rec;
    for (; !rs.eof(); rs.moveNext()) {
        rec.RsToObj(rs);
        const QString komoku = text(rec, "F_KOMOKU_NAME");
        for (int r = 1; r <= m_grid.MaxRows(); ++r) {
            // Only the item is compared, not the condition, and the scan goes on after a match, so
            // one stored row fills every grid row bearing that item.
            if (m_grid.cellText(3, r) != komoku)
                continue;
            // Each value cell is tested by itself, as a row may have only one of the two open;
            // locked cells keep the text from the layout.
            if (!m_grid.cellLock(kKijunHikakuData1Col, r))
                m_grid.setCellText(kKijunHikakuData1Col, r, text(rec, "F_DATA1"));
            if (!m_grid.cellLock(kKijunHikakuData2Col, r))
                m_grid.setCellText(kKijunHikakuData2Col, r, text(rec, "F_DATA2"));
        }
    }
}

void KijunHikakuEditor::loadBessou(Recordset& rs) {
    const QStringList& groups = KijunBessouJyoken();
    ClsTKijunNintei rec;
    QString previous;
    int lastRow = 0;
    for (; !rs.eof(); rs.moveNext()) {
        rec.RsToObj(rs);
        const QString jyoken = text(rec, "F_JYOKEN_NAME");
        // This works only because the query sorts by condition, which puts the rows of a group
        // next to each other.
        const bool sameGroup = jyoken == previous;
        previous = jyoken;
        const qsizetype g = groups.indexOf(jyoken);
        if (g < 0)
            continue;
        // With seven lines to a group, the condition at index 2 has base 14 and uses rows 15 to
        // 21.
        const int base = int(g) * kKijunBessouGroupRows;
        const int row = sameGroup ? lastRow + 1 : base + 1;
        // A condition keeps at most its seven lines.
        if (row > base + kKijunBessouGroupRows)
            continue;
        m_grid.setCellText(2, row, text(rec, "F_BIG_KOMOKU_NAME"));
        m_grid.setCellText(3, row, text(rec, "F_KOMOKU_NAME"));
        m_grid.setCellText(4, row, text(rec, "F_DATA1"));
        // lastRow moves only when a line was placed. After an eighth row is skipped, the ninth
        // computes the same row beyond the group and is skipped too.
        lastRow = row;
    }
}

bool KijunHikakuEditor::SaveKijun(Database& db) {
    return m_key.lnChiikiKbn == kKijunHikakuBessou ? saveBessou(db) : saveItems(db);
}

bool KijunHikakuEditor::saveItems(Database& db) {
    return inOneTransaction(db, [&] {
        ClsTKijunNintei rec;
        for (int r = 1; r <= m_grid.MaxRows(); ++r) {
            clearToComparable(rec, m_key);
            rec.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), m_grid.cellText(1, r));
            rec.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), m_grid.cellText(3, r));
            // The condition and item must be set before this read, since they complete the key,
            // and the values after it, since a found row is read into the record.
            const bool found = rec.ReadOtherKey(db);
            rec.setCOLDATA(QStringLiteral("F_DATA1"), m_grid.cellText(kKijunHikakuData1Col, r));
            rec.setCOLDATA(QStringLiteral("F_DATA2"), m_grid.cellText(kKijunHikakuData2Col, r));
            requireSuccess(found ? rec.UpdateRec(db) : rec.InsertRec(db));
        }
    });
}

// Blank lines are included, so moving an entry to another line counts as a change even though its
// texts stay the same.
QList<QStringList> KijunHikakuEditor::bessouLines() const {
    QList<QStringList> lines;
    for (int r = 1; r <= m_grid.MaxRows(); ++r)
        lines.append({m_grid.cellText(1, r), m_grid.cellText(2, r), m_grid.cellText(3, r), m_grid.cellText(4, r)});
    return lines;
}

bool KijunHikakuEditor::saveBessou(Database& db) {
    QList<QStringList> lines = bessouLines();
    // Before any load there is nothing to compare with, and the save always writes.
    if (m_bessouStored && *m_bessouStored == lines)
        return true;
    const bool saved = inOneTransaction(db, [&] {
        ClsTKijunNintei rec;
        clearToComparable(rec, m_key);
        // The record holds just the comparable's key here, without condition or item. Deleting
        // inside the transaction means that a refused insert brings the old rows back.
        rec.DeleteOtherKey(db);
        for (int r = 1; r <= m_grid.MaxRows(); ++r) {
            const QString big = m_grid.cellText(2, r);
            const QString komoku = m_grid.cellText(3, r);
            const QString data = m_grid.cellText(4, r);
            // Column 1 is not tested because it names the condition even on an unused line. Gaps
            // are not stored: an entry on a group's second line below a blank first one loads into
            // the first line next time.
            if (big.isEmpty() && komoku.isEmpty() && data.isEmpty())
                continue;
            clearToComparable(rec, m_key);
            rec.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), m_grid.cellText(1, r));
            rec.setCOLDATA(QStringLiteral("F_BIG_KOMOKU_NAME"), big);
            rec.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
            // A second line of the same condition and item finds the row of the first and
            // keeps its 項目.
            const bool found = rec.ReadOtherKey(db);
            rec.setCOLDATA(QStringLiteral("F_DATA1"), data);
            requireSuccess(found ? rec.UpdateRec(db) : rec.InsertRec(db));
        }
    });
    // The copy is renewed only after success, so a failed save is tried again in full the next
    // time.
    if (saved)
        m_bessouStored = std::move(lines);
    return saved;
}

KijunWrap KijunHikakuEditor::wrap() const {
    if (m_key.lnChiikiKbn == kKijunHikakuBessou)
        return {2, kKijunBessouCols + 1, kKijunBessouEntryRows + 1};
    // endCol and wrapRow lie one past the last column and row. MaxRows is read at the time of the
    // call, so ask for this after LayOut.
    return {kKijunHikakuData1Col, kKijunHikakuCols + 1, m_grid.MaxRows() + 1};
}

std::optional<QString> KijunHikakuEditor::MainTitle(qint32 lnRow) {
    switch (lnRow) {
    case 0: return u("(ア)ａの属する地域の平均的画地");
    case 1: return u("(イ)ｂの属する地域の平均的画地");
    case 2: return u("(ウ)ｃの属する地域の平均的画地");
    // No value, rather than an empty text, lets the caller tell "keep the title" from "clear it".
    default: return std::nullopt;
    }
}

}  // namespace pel
