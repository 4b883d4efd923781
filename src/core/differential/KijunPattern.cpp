/*
 * Stores the bounds of a criteria grid as named ini sections and puts them back. Saving and
 * loading share patternCells, which works out cells and keys from the captions, locks and colours
 * the grid has at that moment, so both sides agree only when the grid is in the same state.
 * Loading therefore lets its callback set up the generated rows before it walks the grid. Failed
 * writes and deletes raise an error, and a message box reports the other outcomes.
 */
#include "core/differential/KijunPattern.h"

#include "core/common/MduMain.h"
#include "core/differential/KijunGrid.h"
#include "core/differential/KijunKakuchiGen.h"
#include "core/platform/VbError.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/profile/PrivateProfile.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbString.h"
#include "core/records/MduPelvaro.h"

#include <QList>

namespace pel {

namespace {

const QString kChiseki = QStringLiteral("地積");

// The use name must hold no underscore itself, since KijunPatternNames splits the section name at
// the first one.
QString sectionOf(const QString& szYoutoName, const QString& szName) {
    return szYoutoName + QLatin1Char('_') + szName;
}

QString flagKey(int item) {
    return KakuchiGenItems()[item] + QStringLiteral("_FLG");
}

[[noreturn]] void raiseNotWritten() {
    throw VbError(75, QStringLiteral("パス/ファイル アクセス エラーです。"));
}

void writeKey(const QString& section, const QString& key, const QString& value) {
    if (!WriteIni(section, key, KijunPatternFile(), value))
        raiseNotWritten();
}

void information(const QString& text) {
    MsgBox(text, vbOKOnly | vbInformation);
}

// One cell a pattern keeps, and the key it is kept under.
struct PatternCell {
    QString key;
    int col;
    int row;
};

// Trimmed because the caption becomes part of the key and is compared with kChiseki.
QString captionOf(const GridModel& grid, int row) {
    return Trim(grid.cellText(1, row));
}

// The cells of a pattern in the order they are written and read: every row but the 地積 rows by
// its caption and its unlocked value cells; the first 地積 line, and the second one right below
// it, by their typed and mirrored cells (white or kKijunColor, locked or not); further 地積 rows
// nothing.
QList<PatternCell> patternCells(const GridModel& grid) {
    QList<PatternCell> cells;
    auto chisekiLine = [&](int row, const QString& prefix) {
        // Counts the cells kept, not the columns: if column 3 has another colour and 5 and 7 are
        // white, those two get numbers 1 and 2.
        int n = 0;
        for (int col = 3; col <= 21; col += 2) {
            // Colour decides here because the mirrored cells are locked, and a lock test would
            // drop them.
            const quint32 back = grid.cellBackColor(col, row);
            if (back == vbWhite || back == kKijunColor)
                cells.push_back({prefix + QString::number(++n), col, row});
        }
    };
    bool chisekiDone = false;
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        const QString caption = captionOf(grid, row);
        if (caption != kChiseki) {
            int n = 0;
            for (int col = 3; col <= 21; col += 2)
                if (!grid.cellLock(col, row))
                    cells.push_back({caption + QLatin1Char('_') + QString::number(++n), col, row});
            continue;
        }
        if (chisekiDone)
            continue;
        chisekiDone = true;
        chisekiLine(row, kChiseki + QLatin1Char('_'));
        // Moving row on consumes the second line, so the outer loop continues below it; the
        // comparison with MaxRows keeps the look-ahead inside the grid.
        if (row < grid.MaxRows() && captionOf(grid, row + 1) == kChiseki)
            chisekiLine(++row, kChiseki + QStringLiteral("_2_"));
    }
    return cells;
}

}  // namespace

QString KijunPatternFile() {
    return AddBackslash(GetCardMDBPath()) + QStringLiteral("kakuchi.ini");
}

QStringList KijunPatternNames(const QString& szYoutoName) {
    QStringList names;
    if (!FileExists(KijunPatternFile()))
        return names;
    QStringList sections;
    ReadIniSectionNames(sections, KijunPatternFile());
    for (const QString& section : sections) {
        const qsizetype split = section.indexOf(QLatin1Char('_'));
        // A section without an underscore gives -1 and is skipped.
        if (split >= 0 && section.left(split) == szYoutoName)
            names << section.mid(split + 1);
    }
    return names;
}

void SaveKijunPattern(const QString& szYoutoName, const QString& szName, const KijunPatternFlags& flags,
                      const GridModel& grid) {
    const QString section = sectionOf(szYoutoName, szName);
    for (int i = 0; i < 4; ++i)
        writeKey(section, flagKey(i), flags[std::size_t(i)] ? QStringLiteral("1") : QStringLiteral("0"));
    for (const PatternCell& cell : patternCells(grid))
        writeKey(section, cell.key, grid.cellText(cell.col, cell.row));
    information(QStringLiteral("登録しました。"));
}

bool LoadKijunPattern(const QString& szYoutoName, const QString& szName, GridModel& grid,
                      const std::function<void(const KijunPatternFlags&)>& applyFlags) {
    const QString file = KijunPatternFile();
    const QString section = sectionOf(szYoutoName, szName);
    QStringList sections;
    // The section has to be found before anything is read, because a missing key reads as empty
    // and would clear the grid's cells.
    if (ReadIniSectionNames(sections, file) < 0 || !sections.contains(section)) {
        information(QStringLiteral("パターン登録がされてませんでした！"));
        return false;
    }
    KijunPatternFlags flags{};
    // Anything other than "1", a missing key included, counts as generated.
    for (int i = 0; i < 4; ++i)
        flags[std::size_t(i)] = ReadIni(section, flagKey(i), file) == QStringLiteral("1");
    // Must come before the walk, which skips locked cells outside the 地積 lines. With 間口狭小_FLG=1
    // the callback unlocks that row, and its saved bounds are then filled in; in the reverse order
    // the locks of the previous contents would decide.
    applyFlags(flags);
    // The cell list is complete before the first text is set, so filling cells cannot change which
    // ones are visited.
    for (const PatternCell& cell : patternCells(grid))
        grid.setCellText(cell.col, cell.row, ReadIni(section, cell.key, file));
    information(QStringLiteral("取得しました。"));
    return true;
}

void DeleteKijunPattern(const QString& szYoutoName, const QString& szName) {
    if (!profile::deleteSection(KijunPatternFile(), sectionOf(szYoutoName, szName)))
        raiseNotWritten();
    information(QStringLiteral("削除しました。"));
}

}  // namespace pel
