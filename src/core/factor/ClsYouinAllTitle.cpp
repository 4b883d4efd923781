/*
 * Lays out the title part of a factor grid: hidden key columns, visible label, caption and detail
 * columns, and a row for each line youinTitleLines gives for the region kind, factor kind and use.
 * SetSpdYouinTitle binds a fresh ClaSpread through attachSpd, empties the grid, formats the
 * columns, then writes the rows block by block. When m_tree is set, setSpdTotalRow closes each
 * block; it works through m_spd, so a grid has to be attached first.
 */
#include "core/common/ClaSpread.h"
#include "core/factor/ClsYouinAll.h"
#include "core/factor/YouinTitleRows.h"
#include "core/platform/grid/GridModel.h"

namespace pel {

namespace {

// The title columns.
constexpr qint32 kEntryCol = 1;
constexpr qint32 kItemRowCol = 2;
constexpr qint32 kJyokenCol = 3;
constexpr qint32 kKomokuCol = 4;
constexpr qint32 kLabelCol = 5;
constexpr qint32 kCaptionCol = 6;
// Also the column count SetSpdYouinTitle gives the grid, so a title column added after it has to
// take over that role.
constexpr qint32 kHojyoCol = 7;

constexpr qint16 kBorderBottom = 8;

}  // namespace

// A wrapper from an earlier layout gets EndObject before it is replaced; the new one is started on
// the grid before anyone uses m_spd.
void ClsYouinAll::attachSpd(GridModel& obSpd) {
    if (m_spd)
        m_spd->EndObject();
    m_spd = std::make_unique<ClaSpread>();
    m_spd->StartObject(obSpd);
}

void ClsYouinAll::SetSpdYouinTitle(GridModel& obSpd) {
    attachSpd(obSpd);
    ClaSpread& spd = *m_spd;
    GridModel& grid = spd.Spd();

    // Through no columns at all, so that nothing an earlier layout set on the title columns stays.
    grid.setMaxRows(0);
    grid.setMaxCols(0);
    grid.setMaxCols(kHojyoCol);

    spd.setCellValue(kLabelCol, 0, QStringLiteral("条件"));
    spd.setCellValue(kCaptionCol, 0, QStringLiteral("要因項目名"));
    spd.setCellValue(kHojyoCol, 0, QStringLiteral("項目詳細"));
    spd.setColWidth(kLabelCol, 5);
    spd.setColWidth(kCaptionCol, 22);
    spd.setColWidth(kHojyoCol, 14);
    // The key columns stay in the grid as data: the loop below fills them for each row, though
    // they are hidden.
    for (qint32 col = kEntryCol; col <= kKomokuCol; ++col)
        spd.setCellHidden(col, -4, true);
    for (qint32 col = kLabelCol; col <= kHojyoCol; ++col) {
        spd.setCellBackColor(col, -1, kYouinGrey);
        spd.setCellForeColor(col, -1, vbBlack);
    }
    for (qint32 col = kEntryCol; col <= kCaptionCol; ++col)
        spd.SetupCellTypeEdit(col, -1, GridAlignLeft, 255, 6, GridCaseAsTyped, false);
    spd.SetupCellTypeEdit(kHojyoCol, -1, GridAlignRight, 255, 6, GridCaseAsTyped, false);

    // Any other region or factor kind has no lines to ask for; the grid keeps its formatted
    // columns and zero rows.
    if (m_chiikiKbn < 1 || m_chiikiKbn > 8 || (m_youinKbn != 1 && m_youinKbn != 2))
        return;
    const std::vector<YouinTitleLine> lines = youinTitleLines(m_chiikiKbn, m_youinKbn, YoutoName());

    // The rows of a block, then its total row when comparables are shown.
    qint32 blocks = 0;
    // A block is a run of neighbouring lines with the same jyoken, so the lines have to come
    // grouped. Lines A, A, B make 2 blocks, and with m_tree the grid gets 3 + 2 = 5 rows.
    for (size_t i = 0; i < lines.size(); ++i)
        if (i == 0 || lines[i].jyoken != lines[i - 1].jyoken)
            ++blocks;
    grid.setMaxRows(qint32(lines.size()) + (m_tree ? blocks : 0));

    qint32 row = 0;
    // With total rows, row runs ahead of i: for A, A, B the items land on rows 1, 2 and 4, the
    // totals on 3 and 5.
    for (size_t i = 0; i < lines.size(); ++i) {
        const YouinTitleLine& line = lines[i];
        ++row;
        grid.setCellText(kEntryCol, row, line.entry ? QStringLiteral("1") : QStringLiteral("0"));
        grid.setCellText(kItemRowCol, row, QStringLiteral("1"));
        grid.setCellText(kJyokenCol, row, line.jyoken);
        grid.setCellText(kKomokuCol, row, line.komoku);
        grid.setCellText(kLabelCol, row, line.label);
        grid.setCellText(kCaptionCol, row, line.caption);
        const bool lastOfBlock = i + 1 == lines.size() || lines[i + 1].jyoken != line.jyoken;
        if (!lastOfBlock)
            continue;
        // The grid's last item row takes no line of its own, even when a total row follows it.
        if (i + 1 < lines.size()) {
            spd.setCellBorderType(-1, row, kBorderBottom);
            spd.setCellBorderStyle(-1, row, GridLineSolid);
        }
        if (m_tree)
            setSpdTotalRow(++row, line.jyoken);
    }
    // Every title cell, and every cell of columns added later until a layout opens it.
    spd.setCellLock(-1, -1, true);
}

// The "0" in the item-row column tells a total row from an item row, which carries "1"; the
// block's name in the jyoken column ties the total to its block.
void ClsYouinAll::setSpdTotalRow(qint32 lnRow, const QString& szJyokenName) {
    ClaSpread& spd = *m_spd;
    GridModel& grid = spd.Spd();
    grid.setCellText(kEntryCol, lnRow, QStringLiteral("0"));
    grid.setCellText(kItemRowCol, lnRow, QStringLiteral("0"));
    grid.setCellText(kJyokenCol, lnRow, szJyokenName);
    grid.setCellText(kKomokuCol, lnRow, QStringLiteral("合計"));
    grid.setCellText(kLabelCol, lnRow, QString());
    grid.setCellText(kCaptionCol, lnRow, szJyokenName + QStringLiteral("合計"));
    spd.setCellBackColor(-1, lnRow, kYouinYellow);
    spd.setCellBorderType(-1, lnRow, kBorderBottom);
    spd.setCellBorderStyle(-1, lnRow, GridLineSolid);
}

// The name is compared whole, so one differing character gives the general default.
QString ClsYouinAll::DefaultHyojunRank(const QString& szKomokuName) {
    return szKomokuName == QStringLiteral("危険施設・処理施設等の有無") ? QStringLiteral("無") : QStringLiteral("普通");
}

}  // namespace pel
