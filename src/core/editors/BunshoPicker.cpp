/*
 * Keeps a grid of sentences, a preview of the active one and the master table in step. loadRows
 * fills the grid from the master or from another case folder, edits collect in the preview and the
 * active row, and SaveActive carries them to the master. Since SaveActive works from the current
 * source, active row and preview, it has to run before any of these three changes. Rows from
 * another case carry an empty code, which keeps them out of the master updates and deletions.
 */
#include "core/editors/BunshoPicker.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/editors/MarkedRows.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTBunsho.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/records/worksheets/ClsTOMShuekiKan.h"

#include <utility>

namespace pel {

namespace {

constexpr double kRowHeight = 40;

// Callers take a null result as nothing to do, whether the file is missing or the check failed.
DatabasePtr openChecked(const QString& path) {
    DatabasePtr db;
    if (!FileExists(path))
        return db;
    if (!OpenCheckedDatabase(db, path, false, false, true))
        CloseDatabase(db);
    return db;
}

}  // namespace

const QList<qint32>& BunshoPicker::listedKinds() {
    static const QList<qint32> kinds{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 19, 20};
    return kinds;
}

QList<qint32> BunshoPicker::offeredKinds(qint32 eBunKbn) {
    QList<qint32> kinds = listedKinds();
    // The list is a copy, so the shared one stays as it is. For 14 the result runs 10, 11, 14, 19,
    // 20; a kind such as 5 adds nothing.
    if (eBunKbn >= 14 && eBunKbn <= 16) {
        // In kind order: after 11, before 19.
        kinds.insert(kinds.indexOf(19), eBunKbn);
    }
    return kinds;
}

BunshoPicker::OtherCaseSource BunshoPicker::otherCaseSource(qint32 kind) {
    static const QList<std::pair<qint32, const char*>> areaColumns{
        {1, "F_MEMO_KOUJI"}, {2, "F_MEMO_KIJUN"},      {3, "F_MEMO_SHI"},     {4, "F_MEMO_KENKYU"},
        {6, "F_MEMO_RUIJI"}, {7, "F_MEMO_KANTEISHI"}, {8, "F_MEMO_NINTEI"},  {9, "F_HIJUN_RIYU"},
        {10, "F_TOKUCHO"},   {11, "F_TEKIYO"},
    };
    for (const auto& [k, column] : areaColumns)
        if (k == kind)
            return {QStringLiteral("T_JYOKYO"), QString::fromLatin1(column), QStringLiteral("F_FUGOU")};
    const QString byArea = QStringLiteral("F_JYOKYO_CODE");
    switch (kind) {
    case 14:
        return {ClsTOMSekisan::definition().name(), QStringLiteral("F_RIYU"), byArea};
    case 15:
        return {ClsTOMShuekiChoku::definition().name(), QStringLiteral("F_MEMO"), byArea};
    case 16:
        return {ClsTOMShuekiKan::definition().name(), QStringLiteral("F_RIYU"), byArea};
    // Kinds 19 and 20 end here with an empty column, which loadRows tests before it builds the
    // query.
    default:
        return {};
    }
}

// m_kind is worked out from m_kinds, so m_kinds must stay declared before it in the class. A kind
// that is not offered, such as 5, becomes 0 and the grid opens empty.
BunshoPicker::BunshoPicker(const QString& szPath, qint32 eBunKbn)
    : m_path(szPath), m_kinds(offeredKinds(eBunKbn)), m_kind(m_kinds.contains(eBunKbn) ? eBunKbn : 0) {
    setupGrid();
    loadRows();
}

void BunshoPicker::setupGrid() {
    m_grid.setMaxCols(ColText);
    m_grid.setCellText(ColMark, 0, QStringLiteral("印"));
    m_grid.setCellText(ColCode, 0, QStringLiteral("ｺｰﾄﾞ"));
    m_grid.setCellText(ColText, 0, QStringLiteral("文章"));
    GridCellType check;
    check.kind = GridCellKind::Check;
    check.centered = true;
    m_grid.setCellType(ColMark, -1, check);
    GridCellType code;
    code.maxLength = 60;
    m_grid.setCellType(ColCode, -1, code);
    m_grid.setCellAlign(ColCode, -1, GridAlignCenter);
    GridCellType text;
    text.maxLength = 10000;
    text.multiLine = true;
    m_grid.setCellType(ColText, -1, text);
    m_grid.setCellLock(ColCode, -1, true);
    // The text is locked against typing in the grid; edits come through setPreview, which writes
    // the cell itself.
    m_grid.setCellLock(ColText, -1, true);
    m_grid.setColHidden(ColCode, true);
    m_grid.setColWidth(ColText, 80);
    m_grid.setRowHeight(0, 20);
}

QString BunshoPicker::modeLabel() const {
    return masterMode() ? QStringLiteral("（※編集可能）") : QStringLiteral("（※編集不可）");
}

DatabasePtr BunshoPicker::openMaster() const {
    return openChecked(AddBackslash(GetCardMDBPath()) + QStringLiteral("Mst.MDB"));
}

// Adds the row at the end, unmarked, and leaves the active row alone; the callers decide which row
// becomes active.
void BunshoPicker::appendRow(const QString& code, const QString& text) {
    const int row = m_grid.MaxRows() + 1;
    m_grid.setMaxRows(row);
    m_grid.setRowHeight(row, kRowHeight);
    m_grid.setCellText(ColMark, row, QStringLiteral("0"));
    m_grid.setCellText(ColCode, row, code);
    m_grid.setCellText(ColText, row, text);
}

void BunshoPicker::loadRows() {
    m_grid.setMaxRows(0);
    // Row 0 means no active row, so a SaveActive after an empty load finds nothing to write. The
    // preview is dropped here too, which is why callers save first.
    m_grid.setActiveCell(ColText, 0);
    m_preview.clear();
    if (m_kind == 0)
        return;
    if (masterMode()) {
        DatabasePtr db = openMaster();
        if (!db)
            return;
        RecordsetPtr rs =
            db->openSnapshot(QStringLiteral("SELECT * FROM T_BUNSHO WHERE F_DATA_KBN = ? ORDER BY F_SEQ"), {m_kind});
        for (; !rs->eof(); rs->moveNext())
            appendRow(rs->value(QStringLiteral("F_CODE")).toString(), rs->value(QStringLiteral("F_BUNSHO")).toString());
        CloseDatabase(db);
    } else {
        // The table and column names are the program's own, never typed by the user.
        const OtherCaseSource source = otherCaseSource(m_kind);
        // Without a folder or a column for the kind the list just stays empty.
        if (m_otherFolder.isEmpty() || source.column.isEmpty())
            return;
        DatabasePtr db = openChecked(AddBackslash(m_otherFolder) + QStringLiteral("Osmira.MDB"));
        if (!db)
            return;
        RecordsetPtr rs = db->openSnapshot(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(source.column, source.table, source.order));
        // The empty code marks a row without a master record.
        for (; !rs->eof(); rs->moveNext())
            appendRow(QString(), rs->value(0).toString());
        CloseDatabase(db);
    }
    if (m_grid.MaxRows() > 0) {
        m_grid.setActiveCell(ColText, 1);
        m_preview = m_grid.cellText(ColText, 1);
    }
}

void BunshoPicker::setKind(qint32 kind) {
    SaveActive();
    m_kind = kind;
    loadRows();
}

void BunshoPicker::setSource(Source source) {
    // An edit of the active sentence is kept before the list goes, as for a change of kind.
    SaveActive();
    // Set only after the save: SaveActive asks masterMode(), so switching to the other case first
    // would lose the edit.
    m_source = source;
    loadRows();
}

void BunshoPicker::Browse() {
    const QString folder = BrowseFolder(m_otherFolder.isEmpty() ? m_path : m_otherFolder, QString());
    // An empty answer leaves the folder, the rows and the pending edit untouched.
    if (folder.isEmpty())
        return;
    SaveActive();
    m_otherFolder = folder;
    loadRows();
}

void BunshoPicker::setPreview(const QString& text) {
    if (!masterMode())
        return;
    m_preview = text;
    const int row = m_grid.activeRow();
    // Only the grid is changed here; the master follows at the next SaveActive. With no active row
    // the text stays in the preview alone and is not stored.
    if (row >= 1 && row <= m_grid.MaxRows())
        m_grid.setCellText(ColText, row, text);
}

void BunshoPicker::activateRow(int row) {
    if (row < 1 || row > m_grid.MaxRows() || row == m_grid.activeRow())
        return;
    // Must come before the active cell moves, because SaveActive pairs the preview with whichever
    // row is active; afterwards the old text would go into the new row's record.
    SaveActive();
    m_grid.setActiveCell(m_grid.activeCol(), row);
    m_preview = m_grid.cellText(ColText, row);
}

void BunshoPicker::SaveActive() {
    const int row = m_grid.activeRow();
    // Row 0, a row past the end and a row without a code have no record to write to.
    if (!masterMode() || row < 1 || row > m_grid.MaxRows() || m_grid.cellText(ColCode, row).isEmpty())
        return;
    DatabasePtr db = openMaster();
    if (!db)
        return;
    // A sentence deleted elsewhere meanwhile matches nothing and is not written.
    db->execute(QStringLiteral("UPDATE T_BUNSHO SET F_BUNSHO = ? WHERE F_CODE = ?"),
                {m_preview, qint32(Val(m_grid.cellText(ColCode, row)))});
    CloseDatabase(db);
    m_grid.setCellText(ColText, row, m_preview);
}

void BunshoPicker::NewSentence() {
    if (!masterMode() || m_kind == 0)
        return;
    DatabasePtr db = openMaster();
    if (!db)
        return;
    // The code and the sequence number are fetched on the same connection just before the insert
    // that uses them.
    const qint32 code = NextFreeCode(*db, QStringLiteral("T_BUNSHO"));
    const qint32 seq = nextBunshoSeq(*db, m_kind);
    db->execute(QStringLiteral("INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_SEQ, F_BUNSHO) VALUES (?, ?, ?, '')"),
                {code, m_kind, seq});
    CloseDatabase(db);
    // Saves the row being left while it is still active and the preview still holds its text. The
    // master is closed first because SaveActive opens it itself.
    SaveActive();
    appendRow(QString::number(code), QString());
    m_grid.setActiveCell(ColText, m_grid.MaxRows());
    m_preview.clear();
}

void BunshoPicker::MarkAll() {
    markAllRows(m_grid, ColMark);
}

void BunshoPicker::InvertMarks() {
    invertRowMarks(m_grid, ColMark);
}

bool BunshoPicker::DeleteMarked() {
    // The edit is saved before the question, so it is kept even when the answer is No.
    SaveActive();
    if (!confirmDeleteMarked(m_grid, ColMark))
        return false;
    DatabasePtr db = openMaster();
    if (!db)
        return false;
    bool activeGone = false;
    int row = 1;
    while (row <= m_grid.MaxRows()) {
        const QString code = m_grid.cellText(ColCode, row);
        // The tests run left to right, so the delete is reached only for a marked row with a code.
        // A delete that matches no record leaves the row in the grid.
        if (!rowMarked(m_grid, ColMark, row) || code.isEmpty() ||
            db->execute(QStringLiteral("DELETE FROM T_BUNSHO WHERE F_CODE = ?"), {qint32(Val(code))}) == 0) {
            ++row;
            continue;
        }
        activeGone = activeGone || row == m_grid.activeRow();
        // row is not advanced, as the next row moves up into its place. With rows 1 and 2 of three
        // marked, both are removed at index 1, and the third is then passed over as unmarked.
        m_grid.removeRowsAt(row);
    }
    CloseDatabase(db);
    // The preview must follow the new active row; a leftover text of the deleted sentence would be
    // written into that row's record by the next SaveActive.
    if (activeGone) {
        m_preview.clear();
        m_grid.setActiveCell(ColText, m_grid.MaxRows() > 0 ? 1 : 0);
        if (m_grid.MaxRows() > 0)
            m_preview = m_grid.cellText(ColText, 1);
    }
    // True means the deletion was confirmed and run, even if no record matched.
    return true;
}

bool BunshoPicker::moveActive(int step) {
    const int row = m_grid.activeRow();
    const int other = row + step;
    if (m_grid.MaxRows() == 0 || row < 1 || other < 1 || other > m_grid.MaxRows())
        return false;
    // Opened before the swap, so that a master that cannot be opened leaves the order on screen
    // unchanged.
    DatabasePtr db = openMaster();
    if (!db)
        return false;
    swapRowTexts(m_grid, row, other);
    // The active row follows its text, so the preview stays right without a reload.
    m_grid.setActiveCell(m_grid.activeCol(), other);
    // Rows without a master record (the other-case mode) only change places on screen.
    Transaction trans(*db);
    // Renumbers the whole list from 1, not just the two rows. Moving the last of codes 7, 9, 4 up
    // gives 7 the number 1, 4 the number 2 and 9 the number 3, all in one transaction.
    for (int r = 1; r <= m_grid.MaxRows(); ++r) {
        const QString code = m_grid.cellText(ColCode, r);
        if (!code.isEmpty())
            db->execute(QStringLiteral("UPDATE T_BUNSHO SET F_SEQ = ? WHERE F_CODE = ?"), {r, qint32(Val(code))});
    }
    trans.commit();
    CloseDatabase(db);
    return true;
}

int BunshoPicker::Ok() {
    SaveActive();
    return 1;
}

// Leaving by this button keeps the edit too; only the result differs from Ok.
int BunshoPicker::Cancel() {
    SaveActive();
    return 2;
}

}  // namespace pel
