/*
 * Opens, edits, prints and saves workbooks held in memory, addressing cells by range name or
 * address. A caller first opens or copies a book, takes an ExcelSheet handle from it, passes that
 * handle to the range routines, and then prints, saves or closes the book. Looks are shared styles
 * referred to by number, so the formatting routines go through restyle, which registers an altered
 * copy and points the cells at it. Failures follow three patterns: the font, number format,
 * alignment and fill routines raise VbError for an unknown range, the value, border, merge and
 * picture routines pass over it, and the book routines that return bool report false, some after
 * showing a message.
 */
#include "core/reports/MduExcel.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/common/ReportOutput.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/workbook/Xlsx.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>

namespace pel {

namespace {

const QString kDefaultSheetMark = QStringLiteral("Sheet");

bool isBlank(const QString& text) {
    return Trim(text).isEmpty();
}

// The match is case-sensitive and may fall anywhere in the name: "Sheet1" and "MySheet" are no
// report sheets, while "sheet1" is one. Counting, deleting, printing and saving all depend on this
// test, so a report sheet's name must not contain the mark.
bool isReportSheet(const Sheet& sheet) {
    return !sheet.name().contains(kDefaultSheetMark, Qt::CaseSensitive);
}

// Being noreturn, it lets callers dereference their optional straight after the check.
[[noreturn]] void raiseNoRange(const QString& szRange) {
    throw VbError(1004, QStringLiteral("範囲が正しくありません: %1").arg(szRange));
}

// Callers raise this inside their own try block, so an empty book or sheet takes the same failure
// path as any other error.
[[noreturn]] void raiseNotSet() {
    throw VbError(vberr::ObjectNotSet, QStringLiteral("オブジェクト変数が設定されていません。"));
}

// The program's colour number (red + green × 256 + blue × 65536) as "RRGGBB".
QString rgbText(qint32 lnColor) {
    // The lowest byte is red, so the order is reversed against the usual hex reading: 255 gives
    // "FF0000" and 16711680 (255 × 65536) gives "0000FF". Each part is padded to two digits, and
    // bits above the third byte are dropped.
    const quint32 c = quint32(lnColor);
    return QStringLiteral("%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The merged area holding the cell, or the cell itself.
CellArea mergeAreaAt(const Sheet& sheet, int row, int column) {
    // The first merged area found wins, which is enough while merged areas do not overlap;
    // MergeRange removes those it touches before adding its own.
    for (const CellArea& merge : sheet.merges)
        if (merge.contains(row, column))
            return merge;
    // The -1 stands where a sheet id would be: areas built in this code are used only with the
    // sheet already at hand.
    return CellArea{-1, row, column, row, column};
}

// The smallest rectangle holding both areas, whichever comes first: C5 and A2 give A2:C5.
CellArea boundingArea(const CellArea& a, const CellArea& b) {
    return CellArea{-1, std::min(a.row1, b.row1), std::min(a.col1, b.col1), std::max(a.row2, b.row2),
                    std::max(a.col2, b.col2)};
}

// Gives every cell of the area the look `change` makes of its present one.
void restyle(const ExcelSheet& obSheet, const CellArea& area, const std::function<void(CellStyle&)>& change) {
    Workbook& book = *obSheet.workbook();
    Sheet& sheet = obSheet.sheet();
    // Keyed by style number, so cells that looked different before stay different in everything
    // `change` leaves alone.
    QHash<int, int> changed;  // present style → new style, so each look is made once
    for (int row = area.row1; row <= area.row2; ++row) {
        for (int column = area.col1; column <= area.col2; ++column) {
            const int present = sheet.cell(row, column).style;
            auto it = changed.find(present);
            if (it == changed.end()) {
                // A copy is altered, not the registered style, because cells outside the area may
                // use the same number.
                CellStyle look = book.style(present);
                change(look);
                it = changed.insert(present, book.addStyle(look));
            }
            sheet.setStyle(row, column, it.value());
        }
    }
}

// The range for a formatting routine that raises: nothing when the sheet is empty or the name
// blank, VbError 1004 when the sheet has no such range.
std::optional<CellArea> rangeToFormat(const ExcelSheet& obSheet, const QString& szRange) {
    // The callers test the result with `if`, so a blank name silently does nothing while a
    // mistyped one raises.
    if (!obSheet || isBlank(szRange))
        return std::nullopt;
    const std::optional<CellArea> area = obSheet.range(szRange);
    if (!area)
        raiseNoRange(szRange);
    return area;
}

// ---- Borders --------------------------------------------------------------------------------------

// The look of a border of the given line style and weight; VbError 1004 for a style we cannot draw.
BorderLine borderLine(qint32 lnLineStyle, qint32 lnWeight) {
    // The weight counts only for a continuous line, where an unlisted weight gives Thin. The dash
    // variants all become Dashed, whatever their weight.
    switch (lnLineStyle) {
    case xl::kLineStyleNone: return BorderLine::None;
    case xl::kContinuous:
        switch (lnWeight) {
        case xl::kHairline: return BorderLine::Hair;
        case xl::kMedium: return BorderLine::Medium;
        case xl::kThick: return BorderLine::Thick;
        default: return BorderLine::Thin;
        }
    case xl::kDash:
    case xl::kDashDot:
    case xl::kDashDotDot:
    case xl::kSlantDashDot: return BorderLine::Dashed;
    case xl::kDot: return BorderLine::Dotted;
    case xl::kDouble: return BorderLine::Double;
    default: throw VbError(1004, QStringLiteral("罫線の種類が正しくありません: %1").arg(lnLineStyle));
    }
}

enum class Edge { Top, Bottom, Left, Right };

// Returns a reference, so that a restyle change can assign to the chosen side directly.
BorderLine& side(CellStyle& look, Edge edge) {
    switch (edge) {
    case Edge::Top: return look.top;
    case Edge::Bottom: return look.bottom;
    case Edge::Left: return look.left;
    case Edge::Right: return look.right;
    }
    return look.top;
}

Edge opposite(Edge edge) {
    switch (edge) {
    case Edge::Top: return Edge::Bottom;
    case Edge::Bottom: return Edge::Top;
    case Edge::Left: return Edge::Right;
    case Edge::Right: return Edge::Left;
    }
    return edge;
}

// The cells of the area along the edge, moved `outward` cells beyond it.
CellArea edgeCells(const CellArea& area, Edge edge, int outward = 0) {
    // For B2:D4 and Bottom this gives B4:D4, and with outward 1 the neighbours B5:D5. At the
    // sheet's top or left border the result can have row or column 0, which the caller must check.
    CellArea cells = area;
    switch (edge) {
    case Edge::Top: cells.row1 = cells.row2 = area.row1 - outward; break;
    case Edge::Bottom: cells.row1 = cells.row2 = area.row2 + outward; break;
    case Edge::Left: cells.col1 = cells.col2 = area.col1 - outward; break;
    case Edge::Right: cells.col1 = cells.col2 = area.col2 + outward; break;
    }
    return cells;
}

// One edge of the area. A cleared edge is cleared on the neighbouring cells' facing side too, as
// the two sides are one line on paper.
void setEdge(const ExcelSheet& obSheet, const CellArea& area, Edge edge, BorderLine line) {
    // A drawn line is set on the area's own cells only; the neighbours are touched just when the
    // line is cleared.
    restyle(obSheet, edgeCells(area, edge), [&](CellStyle& look) { side(look, edge) = line; });
    const CellArea facing = edgeCells(area, edge, 1);
    // Rows and columns count from 1, so an area starting in row 1 or column A has no neighbour
    // above or to the left. Without this test restyle would be given cells at index 0.
    if (line == BorderLine::None && facing.row1 >= 1 && facing.col1 >= 1)
        restyle(obSheet, facing, [&](CellStyle& look) { side(look, opposite(edge)) = BorderLine::None; });
}

// The lines between the columns (vertical) or between the rows of the area.
void setInside(const ExcelSheet& obSheet, const CellArea& area, bool vertical, BorderLine line) {
    if (vertical) {
        // A single column has no line inside it; going on would build an area whose last column
        // lies before its first.
        if (area.col1 == area.col2)
            return;
        // Each inner line is written on both cells that share it. For columns B to D, B and C get
        // a right line, then C and D a left one, and the outer edges B-left and D-right stay as
        // they were.
        restyle(obSheet, CellArea{-1, area.row1, area.col1, area.row2, area.col2 - 1},
                [&](CellStyle& look) { look.right = line; });
        restyle(obSheet, CellArea{-1, area.row1, area.col1 + 1, area.row2, area.col2},
                [&](CellStyle& look) { look.left = line; });
    } else {
        if (area.row1 == area.row2)
            return;
        restyle(obSheet, CellArea{-1, area.row1, area.col1, area.row2 - 1, area.col2},
                [&](CellStyle& look) { look.bottom = line; });
        restyle(obSheet, CellArea{-1, area.row1 + 1, area.col1, area.row2, area.col2},
                [&](CellStyle& look) { look.top = line; });
    }
}

// Runs one step of a quiet routine; its failure is passed over.
void passOver(const std::function<void()>& step) {
    // Whatever the step changed before it threw stays changed, so callers wrap the smallest unit
    // that may fail on its own.
    try {
        step();
    } catch (const std::exception&) {
    }
}

// ---- Pictures ---------------------------------------------------------------------------------------

struct PictureFormat {
    QString extension;
    int width = 0;
    int height = 0;
};

// The kind and pixel size of a picture file from its header; nothing for anything else.
std::optional<PictureFormat> pictureFormat(const QByteArray& data) {
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    // Each length test covers the last byte read below it: here the height's four bytes end at
    // offset 23. PNG stores its sizes big-endian, GIF and BMP little-endian.
    if (n >= 24 && data.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureFormat{QStringLiteral("png"), int(qFromBigEndian<quint32>(bytes + 16)),
                             int(qFromBigEndian<quint32>(bytes + 20))};
    if (n >= 10 && (data.startsWith("GIF87a") || data.startsWith("GIF89a")))
        return PictureFormat{QStringLiteral("gif"), qFromLittleEndian<quint16>(bytes + 6),
                             qFromLittleEndian<quint16>(bytes + 8)};
    // A BMP may store a negative height to say that its rows run from top to bottom, so only the
    // magnitude is used.
    if (n >= 26 && data.startsWith("BM"))
        return PictureFormat{QStringLiteral("bmp"), std::abs(qFromLittleEndian<qint32>(bytes + 18)),
                             std::abs(qFromLittleEndian<qint32>(bytes + 22))};
    if (n >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        // The first start-of-frame segment holds the size.
        qsizetype i = 2;
        // The bound keeps the furthest read, the width's second byte at i + 8, inside the data.
        while (i + 9 < n) {
            if (bytes[i] != 0xFF) {
                ++i;
                continue;
            }
            const uchar marker = bytes[i + 1];
            // A marker may be preceded by extra 0xFF fill bytes; stepping one byte lets the last
            // of them pair with the real marker.
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            const int length = qFromBigEndian<quint16>(bytes + i + 2);
            // C4, C8 and CC lie within the start-of-frame range but mark other segments, so their
            // bytes must not be read as a size.
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            // Within the frame segment the height comes before the width, hence width at offset 7
            // and height at offset 5.
            if (frame)
                return PictureFormat{QStringLiteral("jpeg"), qFromBigEndian<quint16>(bytes + i + 7),
                                     qFromBigEndian<quint16>(bytes + i + 5)};
            // The stored length includes its own two bytes but not the two of the marker. A
            // segment at 2 with length 16 is followed by the next one at 20.
            i += 2 + length;
        }
    }
    return std::nullopt;
}

// A column's width in points, from its width as the file keeps it: characters of the default
// font's digit, seven pixels at 96 dots an inch, as the spreadsheet turns it into pixels.
double columnPoints(const Sheet& sheet, int column) {
    if (sheet.hiddenColumns.contains(column))
        return 0;
    const double characters = sheet.columnWidths.value(column, sheet.defaultColumnWidth);
    if (characters <= 0)
        return 0;
    // Truncated to whole pixels, then converted at 72 points to 96 pixels. A width of 9.140625
    // gives (2340 + 18) / 256 × 7 = 64.47, so 64 pixels, or 48 points.
    const double pixels = std::trunc((256 * characters + std::trunc(128.0 / 7)) / 256 * 7);
    return pixels * 0.75;
}

// A hidden row counts as zero high, so reach passes over it and it adds nothing to a range's
// height.
double rowPoints(const Sheet& sheet, int row) {
    return sheet.hiddenRows.contains(row) ? 0 : sheet.rowHeights.value(row, sheet.defaultRowHeight);
}

// The cell and offset a distance in points from the start of `first` reaches.
template <typename Size>
std::pair<int, double> reach(int first, double distance, Size size) {
    int index = first;
    // With rows of 15 points, 40 points from row 3 use up rows 3 and 4 and end in row 5 at offset
    // 10. A distance that exactly fills a cell ends in that cell, not at the start of the next.
    // The index limit ends the walk even if the remaining cells have no size.
    for (double here = size(index); distance > here && index < kMaxColumns; here = size(index)) {
        distance -= here;
        ++index;
    }
    return {index, distance};
}

}  // namespace

// The application holds its books weakly, so a book released by its last owner drops out of this
// list without remove having been called.
QList<WorkbookPtr> ExcelApp::workbooks() const {
    QList<WorkbookPtr> open;
    for (const std::weak_ptr<Workbook>& book : m_books)
        if (WorkbookPtr held = book.lock())
            open.append(held);
    return open;
}

// Expired entries are cleared on each add, which keeps the list from growing with books released
// without being closed.
void ExcelApp::add(const WorkbookPtr& obBook) {
    std::erase_if(m_books, [](const std::weak_ptr<Workbook>& book) { return book.expired(); });
    m_books.push_back(obBook);
}

void ExcelApp::remove(const WorkbookPtr& obBook) {
    std::erase_if(m_books, [&](const std::weak_ptr<Workbook>& book) {
        const WorkbookPtr held = book.lock();
        return !held || held == obBook;
    });
}

std::optional<CellArea> ExcelSheet::range(const QString& szRange) const {
    if (!isSet())
        return std::nullopt;
    // A name can resolve to cells of another sheet. Such an area counts as not found, since
    // callers apply its rows and columns to this sheet and would otherwise change the wrong cells.
    std::optional<CellArea> area = m_book->resolveRange(szRange, index());
    if (!area || area->sheetId != m_sheetId)
        return std::nullopt;
    return area;
}

// ---- Workbooks ------------------------------------------------------------------------------------

namespace {

// The opened workbook into the application (made when obExcel is empty) and into obBook.
void joinApplication(ExcelAppPtr& obExcel, WorkbookPtr& obBook, WorkbookPtr book) {
    if (!obExcel)
        obExcel = std::make_shared<ExcelApp>();
    // Must come before the move below, which empties `book`. The application keeps only a weak
    // pointer, so obBook is what keeps the workbook alive.
    obExcel->add(book);
    obBook = std::move(book);
}

}  // namespace

// A blank path gives a new, empty workbook. The application and the caller's book are set only in
// the last step, so a missing or unreadable file raises with both still as they were.
void OpenExcelBookRaising(ExcelAppPtr& obExcel, WorkbookPtr& obBook, const QString& szFile, const QString&) {
    WorkbookPtr book;
    if (isBlank(szFile)) {
        book = std::make_shared<Workbook>();
    } else {
        if (!FileExists(szFile))
            throw VbError(vberr::FileNotFound, QStringLiteral("ファイルが見つかりません。(%1)").arg(szFile));
        QString why;
        std::optional<Workbook> loaded = xlsx::load(szFile, why);
        if (!loaded)
            throw VbError(1004, QStringLiteral("%1 (%2)").arg(why, szFile));
        book = std::make_shared<Workbook>(std::move(*loaded));
    }
    joinApplication(obExcel, obBook, std::move(book));
}

// The caller gets a workbook copy-constructed from obSource and registered like an opened one.
void OpenExcelBookCopy(ExcelAppPtr& obExcel, WorkbookPtr& obBook, const Workbook& obSource) {
    joinApplication(obExcel, obBook, std::make_shared<Workbook>(obSource));
}

// The quiet form: any failure gives false and an empty obBook, even if it held a book before the
// call. The reason is not passed on.
bool OpenExcelBook(ExcelAppPtr& obExcel, WorkbookPtr& obBook, const QString& szFile, const QString& szPassword) {
    try {
        OpenExcelBookRaising(obExcel, obBook, szFile, szPassword);
        return true;
    } catch (const std::exception&) {
        obBook.reset();
        return false;
    }
}

// The book is taken off the application's list before quit, and all three of the caller's
// variables end up empty. Empty arguments are accepted, so it can be called after a failed open.
void CloseExcelBook(ExcelAppPtr& obExcel, WorkbookPtr& obBook, ExcelSheet& obSheet) {
    if (obBook && obExcel)
        obExcel->remove(obBook);
    if (obExcel)
        obExcel->quit();
    obSheet.reset();
    obBook.reset();
    obExcel.reset();
}

bool CopySheetToEnd(const ExcelSheet& obSheet, const WorkbookPtr& obBook) {
    try {
        if (!obSheet || !obBook)
            raiseNotSet();
        obBook->copySheet(*obSheet.workbook(), obSheet.index());
        return true;
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
}

bool GetExcelSheet(const WorkbookPtr& obBook, ExcelSheet& obSheet, const QString& szSheet, bool bIndex) {
    try {
        if (!obBook)
            raiseNotSet();
        // With bIndex the text is a sheet number counted from 1, so "3" means index 2; otherwise
        // it is a sheet name.
        const int index = bIndex ? CLng(QVariant(szSheet)) - 1 : obBook->sheetIndex(szSheet);
        if (index < 0 || index >= obBook->sheetCount())
            throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        // The handle keeps the sheet's id and not its position, which shifts when sheets before it
        // are deleted.
        obSheet = ExcelSheet(obBook, obBook->sheet(index).id());
        return true;
    } catch (const std::exception&) {
        obSheet.reset();
        return false;
    }
}

bool SheetExists(const WorkbookPtr& obBook, const QString& szSheet) {
    if (!obBook)
        return false;
    // Names are unique ignoring case: a sheet of exactly that name is the one found so.
    const int index = obBook->sheetIndex(szSheet);
    return index >= 0 && obBook->sheet(index).name() == szSheet;
}

qint32 CountReportSheets(const ExcelAppPtr& obExcel, const WorkbookPtr& obBook) {
    if (!obExcel || !obBook)
        return 0;
    qint32 count = 0;
    for (int i = 0; i < obBook->sheetCount(); ++i)
        if (isReportSheet(obBook->sheet(i)))
            ++count;
    return count;
}

bool DeleteDefaultSheets(const WorkbookPtr& obBook) {
    try {
        if (!obBook)
            raiseNotSet();
        // A book with a single sheet is left alone and gives false without a message, even if that
        // sheet is a default one.
        if (obBook->sheetCount() <= 1)
            return false;
        // The index moves on only past a kept sheet, because a removal slides the next sheet into
        // position i. The count is tested each time so that one sheet always remains: with only
        // Sheet1 and Sheet2, Sheet1 goes and Sheet2 stays.
        for (int i = 0; i < obBook->sheetCount() && obBook->sheetCount() > 1;) {
            if (isReportSheet(obBook->sheet(i)))
                ++i;
            else
                obBook->removeSheet(i);
        }
        return true;
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
}

bool PrintExcelBook(const ExcelAppPtr& obExcel, const WorkbookPtr& obBook, qint32 ePrintMode) {
    if (!obExcel || !obBook)
        return false;
    try {
        // Checked before anything is deleted, so a book without report sheets gets the message and
        // keeps its sheets.
        if (CountReportSheets(obExcel, obBook) <= 0) {
            MsgBox(QStringLiteral("印刷データが存在しませんでした。"), vbInformation);
            return false;
        }
        DeleteDefaultSheets(obBook);
        ReportOutput* output = AppContext::current().reportOutput();
        if (!output)
            raiseNotSet();
        // Collected after the deletion, since each ReportSheet carries a position that a removal
        // would shift. The names are tested again because the result of DeleteDefaultSheets is not
        // looked at.
        QList<ReportSheet> sheets;
        for (int i = 0; i < obBook->sheetCount(); ++i)
            if (isReportSheet(obBook->sheet(i)))
                sheets.append(ReportSheet{obBook, i, std::nullopt});
        // Only mode 1 previews; any other value prints.
        if (ePrintMode == 1)
            output->preview(sheets, 1);
        else
            output->print(sheets, 1);
        return true;
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
}

// Default sheets are removed from the open book itself, not just from the saved file. With a blank
// path that is all that happens, and the result is still true.
bool SaveExcelBook(const ExcelAppPtr&, const WorkbookPtr& obBook, const QString& szPath, const QString&) {
    try {
        if (!obBook)
            raiseNotSet();
        DeleteDefaultSheets(obBook);
        if (isBlank(szPath))
            return true;
        QString why;
        if (!xlsx::save(*obBook, szPath, why)) {
            // A cause the user can mend is no unexpected error: the box names it, and only it.
            const QString cause = WorkbookSaveCause(why, szPath);
            // Thrown to the catch below, so a cause that is not recognised is shown as an
            // unexpected error.
            if (cause.isEmpty())
                throw VbError(1004, WorkbookSaveFailure(why, szPath));
            MsgBox(cause, vbExclamation);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
}

QString WorkbookSaveCause(const QString& szWhy, const QString& szPath) {
    // The writer reports the system's words for the error; the system's words for these errors
    // are known, in whatever language the system speaks.
    const auto says = [&](std::initializer_list<int> errors) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](int error) { return szWhy.contains(qt_error_string(error), Qt::CaseInsensitive); });
    };
    const QFileInfo file(szPath);
    const QFileInfo folder(file.absolutePath());
    // The folder is tested first, so a missing one is named as such instead of being reported
    // below as not writable.
    if (!folder.isDir())
        return QStringLiteral("保存先のフォルダが見つからないため、'%1' を保存できません。").arg(szPath);
    if (says({ENOSPC, EDQUOT}))
        return QStringLiteral("ディスクの空き容量が不足しているため、'%1' を保存できません。").arg(szPath);
    if (says({EROFS, EACCES, EPERM}) || !folder.isWritable())
        return QStringLiteral("保存先のフォルダ '%1' には書き込みができないため、'%2' を保存できません。")
            .arg(folder.filePath(), file.fileName());
    // Empty means that no known cause fits; SaveExcelBook and WorkbookSaveFailure both branch on
    // this.
    return QString();
}

// The recognised cause if there is one, otherwise the writer's own words followed by the path in
// brackets.
QString WorkbookSaveFailure(const QString& szWhy, const QString& szPath) {
    const QString cause = WorkbookSaveCause(szWhy, szPath);
    return cause.isEmpty() ? QStringLiteral("%1 (%2)").arg(szWhy, szPath) : cause;
}

// ---- Ranges ---------------------------------------------------------------------------------------

bool RangeExists(const ExcelSheet& obSheet, const QString& szRange) {
    return obSheet.range(szRange).has_value();
}

void SetRangeValue(const ExcelSheet& obSheet, const QString& szRange, const QVariant& vValue) {
    if (!obSheet || isBlank(szRange))
        return;
    const std::optional<CellArea> area = obSheet.range(szRange);
    if (!area)
        return;
    passOver([&] {
        Sheet& sheet = obSheet.sheet();
        // Null is stored as an invalid QVariant, the same value MergeRange uses to empty a cell.
        const QVariant value = IsNull(vValue) ? QVariant() : vValue;
        for (int row = area->row1; row <= area->row2; ++row) {
            for (int column = area->col1; column <= area->col2; ++column) {
                const CellArea merge = mergeAreaAt(sheet, row, column);
                // Only the top-left cell of a merged area takes the value. With A1:B1 merged,
                // writing to A1:C1 fills A1 and C1; writing to B1 alone changes nothing.
                if (merge.row1 == row && merge.col1 == column)
                    sheet.setValue(row, column, value);
            }
        }
    });
}

void SetShapeVisible(const ExcelSheet& obSheet, const QString& szShape, bool bVisible) {
    if (!obSheet)
        return;
    Sheet& sheet = obSheet.sheet();
    // A blank name means every shape on the sheet, whereas a name that matches none changes
    // nothing.
    if (isBlank(szShape)) {
        for (Shape& shape : sheet.shapes)
            shape.hidden = !bVisible;
        return;
    }
    if (Shape* shape = sheet.shape(szShape))
        shape->hidden = !bVisible;
}

void SetRangeFontColor(const ExcelSheet& obSheet, const QString& szRange, qint32 lnColor) {
    if (const auto area = rangeToFormat(obSheet, szRange))
        restyle(obSheet, *area, [&](CellStyle& look) { look.fontColor = rgbText(lnColor); });
}

void SetRangeFontSize(const ExcelSheet& obSheet, const QString& szRange, double dSize) {
    if (const auto area = rangeToFormat(obSheet, szRange))
        restyle(obSheet, *area, [&](CellStyle& look) { look.fontSize = dSize; });
}

void SetRangeNumberFormat(const ExcelSheet& obSheet, const QString& szRange, const QString& szFormat) {
    // Tested before the range, so with a blank format even an unknown range does not raise.
    if (isBlank(szFormat))
        return;
    if (const auto area = rangeToFormat(obSheet, szRange))
        restyle(obSheet, *area, [&](CellStyle& look) { look.numberFormat = szFormat; });
}

namespace {

const std::pair<qint32, HAlign> kHAligns[] = {
    {xl::kHAlignGeneral, HAlign::General},
    {xl::kHAlignLeft, HAlign::Left},
    {xl::kHAlignCenter, HAlign::Center},
    {xl::kHAlignRight, HAlign::Right},
    {xl::kHAlignFill, HAlign::Fill},
    {xl::kHAlignJustify, HAlign::Justify},
    {xl::kHAlignCenterAcrossSelection, HAlign::CenterAcross},
    {xl::kHAlignDistributed, HAlign::Distributed},
};
const std::pair<qint32, VAlign> kVAligns[] = {
    {xl::kVAlignTop, VAlign::Top},
    {xl::kVAlignCenter, VAlign::Center},
    {xl::kVAlignBottom, VAlign::Bottom},
    {xl::kVAlignJustify, VAlign::Justify},
    {xl::kVAlignDistributed, VAlign::Distributed},
};

// The alignment of the constant; VbError 1004 for a number that is none.
template <typename Align, size_t N>
Align alignmentOf(qint32 lnAlign, const std::pair<qint32, Align> (&table)[N]) {
    // The constant must match an entry exactly; there is no fallback alignment.
    for (const auto& [constant, align] : table)
        if (constant == lnAlign)
            return align;
    throw VbError(1004, QStringLiteral("配置が正しくありません: %1").arg(lnAlign));
}

}  // namespace

void SetRangeHAlign(const ExcelSheet& obSheet, const QString& szRange, qint32 lnAlign) {
    if (const auto area = rangeToFormat(obSheet, szRange)) {
        // Looked up before restyle starts, so a bad constant raises with no cell changed. An
        // unknown range raises first, and a blank one means the constant is never checked.
        const HAlign align = alignmentOf(lnAlign, kHAligns);
        restyle(obSheet, *area, [&](CellStyle& look) { look.hAlign = align; });
    }
}

void SetRangeVAlign(const ExcelSheet& obSheet, const QString& szRange, qint32 lnAlign) {
    if (const auto area = rangeToFormat(obSheet, szRange)) {
        const VAlign align = alignmentOf(lnAlign, kVAligns);
        restyle(obSheet, *area, [&](CellStyle& look) { look.vAlign = align; });
    }
}

void SetRangeInterior(const ExcelSheet& obSheet, const QString& szFirst, const QString& szLast, qint32 lnColor) {
    if (!obSheet || isBlank(szFirst) || isBlank(szLast))
        return;
    const auto first = obSheet.range(szFirst);
    const auto last = obSheet.range(szLast);
    if (!first)
        raiseNoRange(szFirst);
    if (!last)
        raiseNoRange(szLast);
    // Everything between the two ranges is filled, not just the ranges themselves.
    restyle(obSheet, boundingArea(*first, *last), [&](CellStyle& look) { look.fillColor = rgbText(lnColor); });
}

void SetRangeBorders(const ExcelSheet& obSheet, const QString& szFirst, const QString& szLast, const QString& szArea,
                     bool bTop, bool bBottom, bool bLeft, bool bRight, qint32 lnLineStyle, qint32 lnWeight, bool bClear,
                     bool bAll) {
    // szFirst and szLast must not be blank even when szArea is given and alone decides the target.
    if (!obSheet || isBlank(szFirst) || isBlank(szLast))
        return;
    std::optional<CellArea> target;
    passOver([&] {
        const Sheet& sheet = obSheet.sheet();
        if (!isBlank(szArea)) {
            if (const auto area = obSheet.range(szArea)) {
                const CellArea merge = mergeAreaAt(sheet, area->row1, area->col1);
                // If the first cell of szArea belongs to a merged area, that merged area becomes
                // the target, even where it is larger or smaller than szArea.
                target = merge.isSingleCell() ? CellArea{-1, area->row1, area->col1, area->row2, area->col2} : merge;
            }
            return;
        }
        const auto first = obSheet.range(szFirst);
        const auto last = obSheet.range(szLast);
        if (first && last)
            target = boundingArea(*first, mergeAreaAt(sheet, last->row2, last->col2));
    });
    if (!target)
        return;
    // bAll takes precedence: the four side flags and bClear are not looked at.
    if (bAll) {
        passOver([&] {
            // Worked out before any cell is touched, so an unsupported line style leaves all
            // borders as they were.
            const BorderLine line = borderLine(lnLineStyle, lnWeight);
            for (Edge edge : {Edge::Top, Edge::Bottom, Edge::Left, Edge::Right})
                setEdge(obSheet, *target, edge, line);
            setInside(obSheet, *target, true, line);
            setInside(obSheet, *target, false, line);
        });
        return;
    }
    const std::pair<Edge, bool> sides[] = {
        {Edge::Top, bTop}, {Edge::Bottom, bBottom}, {Edge::Left, bLeft}, {Edge::Right, bRight}};
    for (const auto& [edge, asked] : sides) {
        // Lambdas capture a plain name, not a structured binding (the compiler does not yet).
        const Edge side = edge;
        // Each side is its own step, so a failure on one does not stop the others. borderLine is
        // called inside the step so that its error is passed over too. A side that is not asked
        // for is cleared with bClear and otherwise left alone.
        if (asked)
            passOver([&] { setEdge(obSheet, *target, side, borderLine(lnLineStyle, lnWeight)); });
        else if (bClear)
            passOver([&] { setEdge(obSheet, *target, side, BorderLine::None); });
    }
}

void SetInsideBorders(const ExcelSheet& obSheet, const QString& szFirst, const QString& szLast, bool bVertical,
                      bool bHorizontal, qint32 lnLineStyle, qint32 lnWeight, bool bClear) {
    // The two names are compared as text, so the same name given twice does nothing, even if it
    // covers several cells.
    if (!obSheet || isBlank(szFirst) || isBlank(szLast) || szFirst == szLast)
        return;
    passOver([&] {
        const auto first = obSheet.range(szFirst);
        const auto last = obSheet.range(szLast);
        if (!first || !last)
            return;
        // Unlike SetRangeBorders, this does not widen the end to its merged area.
        const CellArea area = boundingArea(*first, *last);
        for (const auto& [vertical, asked] : {std::pair{true, bVertical}, std::pair{false, bHorizontal}}) {
            const bool across = vertical;
            if (asked)
                passOver([&] { setInside(obSheet, area, across, borderLine(lnLineStyle, lnWeight)); });
            else if (bClear)
                passOver([&] { setInside(obSheet, area, across, BorderLine::None); });
        }
    });
}

void MergeRange(const ExcelSheet& obSheet, const QString& szFirst, const QString& szLast) {
    if (!obSheet || isBlank(szFirst))
        return;
    const auto first = obSheet.range(szFirst);
    const auto last = obSheet.range(szLast);
    if (!first || !last)
        return;
    passOver([&] {
        Sheet& sheet = obSheet.sheet();
        CellArea area = boundingArea(*first, *last);
        // Merged areas it touches become part of it, until none is left half inside.
        for (bool grown = true; grown;) {
            grown = false;
            for (const CellArea& merge : std::as_const(sheet.merges)) {
                if (merge.overlaps(area)) {
                    const CellArea wider = boundingArea(area, merge);
                    grown = grown || !(wider == area);
                    area = wider;
                }
            }
        }
        // The absorbed areas go before the new one is added, which keeps the merged areas from
        // overlapping.
        sheet.merges.removeIf([&](const CellArea& merge) { return merge.overlaps(area); });
        if (area.isSingleCell())
            return;
        // Only the top-left cell of the widened area keeps its value, which need not be the first
        // cell of szFirst. The others are collected first, so that the cells are not changed while
        // they are being walked.
        std::vector<std::pair<int, int>> emptied;
        for (const auto& [key, cell] : sheet.cells()) {
            const int row = Sheet::keyRow(key);
            const int column = Sheet::keyColumn(key);
            if (area.contains(row, column) && !(row == area.row1 && column == area.col1) && cell.value.isValid())
                emptied.emplace_back(row, column);
        }
        for (const auto& [row, column] : emptied)
            sheet.setValue(row, column, QVariant());
        sheet.merges.append(area);
    });
}

void InsertPicture(const ExcelAppPtr&, const ExcelSheet& obSheet, const QString& szRange, const QString& szFile) {
    if (!obSheet || isBlank(szRange) || isBlank(szFile))
        return;
    passOver([&] {
        const std::optional<CellArea> area = obSheet.range(szRange);
        if (!area)
            return;
        QFile file(szFile);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray data = file.readAll();
        const std::optional<PictureFormat> format = pictureFormat(data);
        // Also rejects a PNG size too large for int, which turns negative on conversion; a zero
        // height would otherwise be a divisor below.
        if (!format || format->width <= 0 || format->height <= 0)
            return;
        Sheet& sheet = obSheet.sheet();
        double rangeHeight = 0;
        for (int row = area->row1; row <= area->row2; ++row)
            rangeHeight += rowPoints(sheet, row);
        // One point less than the range, so the picture ends just inside its last row, but at
        // least 1 point if the rows are hidden or very low.
        const double height = std::max(rangeHeight - 1, 1.0);
        // The picture keeps its proportions and only the range's height limits it: a range 61
        // points high and a 200 × 100 picture give 60 × 120 points. The width may run past the
        // range's last column.
        const double width = height * format->width / format->height;

        Shape picture;
        picture.kind = Shape::Kind::Picture;
        picture.name = QStringLiteral("Picture %1").arg(sheet.shapes.size() + 1);
        picture.lineVisible = false;
        picture.media = obSheet.workbook()->addMedia(Media{data, format->extension});
        picture.anchor.fromRow = area->row1;
        picture.anchor.fromCol = area->col1;
        // The anchor needs the cell and offset of the far corner, so the size in points is walked
        // across the actual row heights and column widths.
        const auto [toRow, rowOffset] = reach(area->row1, height, [&](int row) { return rowPoints(sheet, row); });
        const auto [toCol, colOffset] =
            reach(area->col1, width, [&](int column) { return columnPoints(sheet, column); });
        picture.anchor.toRow = toRow;
        picture.anchor.toRowOffset = rowOffset;
        picture.anchor.toCol = toCol;
        picture.anchor.toColOffset = colOffset;
        sheet.shapes.append(picture);
    });
}

// ---- Column letters ---------------------------------------------------------------------------------

QString ColumnLetter(qint32 lnColumn) {
    // Columns run from 1 (A) to 256 (IV); anything else raises instead of returning an empty text.
    if (lnColumn < 1 || lnColumn > 256)
        throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return columnLetter(lnColumn);
}

qint32 ColumnNumber(const QString& szLetters) {
    const QString letters = Trim(szLetters).toUpper();
    const bool lettersOnly = std::all_of(letters.begin(), letters.end(),
                                         [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); });
    // Surrounding spaces and lower case are accepted, so " ab " gives 28 (1 × 26 + 2). Three or
    // more letters, or any other character, become 0 and raise below, as does "IW" with 257.
    const qint32 column = letters.size() <= 2 && lettersOnly ? columnNumber(letters) : 0;
    if (column < 1 || column > 256)
        throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return column;
}

}  // namespace pel
