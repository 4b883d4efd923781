#pragma once

#include "core/platform/workbook/Workbook.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace pel {

// The spreadsheet work of every report: open a template, copy its sheet to the end of the output
// workbook, fetch a sheet, write named ranges, show or hide marks, format ranges, count, print,
// preview and save the output pages, close. The routines keep no state; every object they work on
// is passed in, and the ones that make an object hand it back through a reference.
//
// The spreadsheet is our own workbook model. The "application" is a small object holding the
// workbooks a job has open; it has no version, window or alerts, and every workbook is saved in
// the one format of the report layer (xlsx::kExtension). Passwords are not part of that format:
// the password arguments are accepted and not used.
//
//     ExcelAppPtr obExcel;
//     WorkbookPtr obOutBook, obTplBook;
//     ExcelSheet obTplSheet, obOutSheet;
//     OpenExcelBook(obExcel, obOutBook, QString(), QString());                  // "Sheet1"
//     if (OpenExcelBook(obExcel, obTplBook, szTemplatePath, QString()) &&
//         GetExcelSheet(obTplBook, obTplSheet, QStringLiteral("3"), false) &&
//         CopySheetToEnd(obTplSheet, obOutBook) &&
//         GetExcelSheet(obOutBook, obOutSheet, QString::number(obOutBook->sheetCount()), true)) {
//         SetRangeValue(obOutSheet, QStringLiteral("F_FUGOU_1"), QStringLiteral("A-1"));
//         SetShapeVisible(obOutSheet, QStringLiteral("Maru_1"), true);
//     }
//     PrintExcelBook(obExcel, obOutBook, 1);                                     // preview
//
// A report page is a sheet whose name does not contain "Sheet" (letter case counts, anywhere in
// the name): a new workbook's "Sheet1" is none, copies of template sheets ("3", "9-1 (2)") are.
//
// Each routine belongs to one of three groups, and callers rely on the group:
// - reporting: a failure shows the unexpected-error box and answers False (or what it has):
//   CopySheetToEnd, CountReportSheets, PrintExcelBook, SaveExcelBook (a save whose cause the user
//   can mend names it in a box of its own), DeleteDefaultSheets;
// - quiet: a failure ends the routine without a message, answering False where it answers:
//   OpenExcelBook, GetExcelSheet, SetRangeValue, RangeExists, SetShapeVisible, MergeRange,
//   SheetExists, InsertPicture, SetRangeBorders, SetInsideBorders;
// - raising: a failure is thrown to the caller as VbError (1004 for a range that is not there,
//   9 for a column out of range): CloseExcelBook, SetRangeFontColor, SetRangeFontSize,
//   SetRangeNumberFormat, SetRangeHAlign, SetRangeVAlign, SetRangeInterior, ColumnLetter,
//   ColumnNumber.
//
// Ranges are what Workbook::resolveRange accepts as seen from the sheet: a name of the template
// (names beginning "F_", the sheet's own copy first) or an A1 address. A name that stands for
// cells of another sheet is not a range of this one.

using WorkbookPtr = std::shared_ptr<Workbook>;

// The stand-in for the spreadsheet application: the workbooks one job holds open. It does not
// keep them alive: a workbook whose last reference goes is closed.
class ExcelApp {
public:
    // The open workbooks, in the order they were opened.
    QList<WorkbookPtr> workbooks() const;
    void add(const WorkbookPtr& obBook);
    void remove(const WorkbookPtr& obBook);
    // Lets go of every workbook.
    void quit() { m_books.clear(); }

private:
    std::vector<std::weak_ptr<Workbook>> m_books;
};
using ExcelAppPtr = std::shared_ptr<ExcelApp>;

// A worksheet as the routines take it: a workbook and one of its sheets. Empty stands for no
// sheet; a sheet removed from its workbook since counts as empty.
class ExcelSheet {
public:
    ExcelSheet() = default;
    ExcelSheet(WorkbookPtr book, int sheetId) : m_book(std::move(book)), m_sheetId(sheetId) {}

    bool isSet() const { return m_book && m_book->sheetById(m_sheetId); }
    explicit operator bool() const { return isSet(); }
    void reset() { *this = ExcelSheet(); }

    // Only for a set sheet.
    const WorkbookPtr& workbook() const { return m_book; }
    Sheet& sheet() const { return *m_book->sheetById(m_sheetId); }
    int index() const { return m_book->sheetIndexOfId(m_sheetId); }
    // The cells a range text stands for on this sheet; nothing when it names none here.
    std::optional<CellArea> range(const QString& szRange) const;

    bool operator==(const ExcelSheet& other) const { return m_book == other.m_book && m_sheetId == other.m_sheetId; }

private:
    WorkbookPtr m_book;
    int m_sheetId = -1;
};

// Constants of the spreadsheet's object model that the report code passes.
namespace xl {
// Horizontal and vertical alignment.
constexpr qint32 kHAlignGeneral = 1;
constexpr qint32 kHAlignLeft = -4131;
constexpr qint32 kHAlignCenter = -4108;
constexpr qint32 kHAlignRight = -4152;
constexpr qint32 kHAlignFill = 5;
constexpr qint32 kHAlignJustify = -4130;
constexpr qint32 kHAlignCenterAcrossSelection = 7;
constexpr qint32 kHAlignDistributed = -4117;
constexpr qint32 kVAlignTop = -4160;
constexpr qint32 kVAlignCenter = -4108;
constexpr qint32 kVAlignBottom = -4107;
constexpr qint32 kVAlignJustify = -4130;
constexpr qint32 kVAlignDistributed = -4117;
// Line styles and weights of borders.
constexpr qint32 kLineStyleNone = -4142;
constexpr qint32 kContinuous = 1;
constexpr qint32 kDash = -4115;
constexpr qint32 kDot = -4118;
constexpr qint32 kDouble = -4119;
constexpr qint32 kDashDot = 4;
constexpr qint32 kDashDotDot = 5;
constexpr qint32 kSlantDashDot = 13;
constexpr qint32 kHairline = 1;
constexpr qint32 kThin = 2;
constexpr qint32 kMedium = -4138;
constexpr qint32 kThick = 4;
}  // namespace xl

// ---- Workbooks ----------------------------------------------------------------------------------

// Makes the application when obExcel is empty, then opens the workbook file szFile into obBook, or
// a new workbook (one sheet, "Sheet1") when szFile is blank; the workbook joins the application's
// list. True on success. On failure obBook is emptied and obExcel is left as it was on entry (a
// failed template does not take the job's application, and the output workbook in it, along).
bool OpenExcelBook(ExcelAppPtr& obExcel, WorkbookPtr& obBook, const QString& szFile, const QString& szPassword);
// The same, raising the failure instead: VbError 53 for a missing file ("ファイルが見つかりません。"
// and the path), 1004 for a file that is no workbook we can read. Nothing changes on failure.
void OpenExcelBookRaising(ExcelAppPtr& obExcel, WorkbookPtr& obBook, const QString& szFile, const QString& szPassword);
// Makes the application when obExcel is empty and opens a copy of obSource into obBook, as
// OpenExcelBook opens a file that holds that workbook.
void OpenExcelBookCopy(ExcelAppPtr& obExcel, WorkbookPtr& obBook, const Workbook& obSource);

// Closes obBook without saving when it is set (it leaves its application's list); when obExcel is
// set, the application ends and lets go of every workbook it still holds. All three references are
// empty afterwards.
void CloseExcelBook(ExcelAppPtr& obExcel, WorkbookPtr& obBook, ExcelSheet& obSheet);

// Copies the sheet after the last sheet of the workbook (names of its page come along as the
// copy's own, Workbook::copySheet). Reporting; an empty argument is a failure.
bool CopySheetToEnd(const ExcelSheet& obSheet, const WorkbookPtr& obBook);

// By index: the sheet at the whole number of szSheet (1-based); otherwise the sheet of that name
// (letter case ignored, as the spreadsheet finds sheets). False with obSheet emptied when there is
// none.
bool GetExcelSheet(const WorkbookPtr& obBook, ExcelSheet& obSheet, const QString& szSheet, bool bIndex);

// True when a sheet has exactly that name (letter case counts).
bool SheetExists(const WorkbookPtr& obBook, const QString& szSheet);

// The report pages of the workbook; 0 when either object is empty.
qint32 CountReportSheets(const ExcelAppPtr& obExcel, const WorkbookPtr& obBook);

// Removes every sheet whose name contains "Sheet", in order; False without removing anything when
// the workbook has one sheet or none. The last sheet of a workbook always stays.
bool DeleteDefaultSheets(const WorkbookPtr& obBook);

// Sends the report pages to the job's output (AppContext::reportOutput): print mode 1 previews
// (returning when the preview closes), every other mode prints on the default printer. False when
// an object is empty; "印刷データが存在しませんでした。" (information) and False when there is no
// report page. The default sheets are removed first. No output registered, or an output that
// fails, shows the unexpected-error box and answers False.
bool PrintExcelBook(const ExcelAppPtr& obExcel, const WorkbookPtr& obBook, qint32 ePrintMode);

// Removes the default sheets and writes the workbook to szPath, replacing an existing file (a
// failed write leaves an older file as it was). A blank path saves nothing and answers True. A
// failure answers False: one whose cause the user can mend (WorkbookSaveCause) is told in a box
// (exclamation icon) that names it, any other failure shows the unexpected-error box.
bool SaveExcelBook(const ExcelAppPtr& obExcel, const WorkbookPtr& obBook, const QString& szPath,
                   const QString& szPassword);
// Why a workbook could not be saved, from the writer's own words, when it is a cause the user can
// mend: a folder that is not there and a full disk are told with the file, a folder that cannot
// be written with the folder and the file's name. Empty for any other cause.
QString WorkbookSaveCause(const QString& szWhy, const QString& szPath);
// What the unexpected-error box of a failed save says (after "ｴﾗｰ原因："): the cause above, else
// the writer's words with the file: "<why> (<path>)".
QString WorkbookSaveFailure(const QString& szWhy, const QString& szPath);

// ---- Ranges -------------------------------------------------------------------------------------

// True when the sheet is set and the range names cells of it.
bool RangeExists(const ExcelSheet& obSheet, const QString& szRange);

// Writes the value into every cell of the range (a merged area keeps it in its first cell only):
// a text stays a text, a number is a number, Empty or Null empties the cells. Nothing when the
// sheet is empty, the name blank or not a range of the sheet.
void SetRangeValue(const ExcelSheet& obSheet, const QString& szRange, const QVariant& vValue);

// Shows or hides the shape of that name (letter case ignored); a blank name shows or hides every
// shape of the sheet. A name the sheet lacks changes nothing.
void SetShapeVisible(const ExcelSheet& obSheet, const QString& szShape, bool bVisible);

// The look of the range's cells, each only when the sheet is set and the texts are not blank;
// a range that is not there raises VbError 1004. Colours are the program's colour numbers
// (red + green × 256 + blue × 65536).
void SetRangeFontColor(const ExcelSheet& obSheet, const QString& szRange, qint32 lnColor);
void SetRangeFontSize(const ExcelSheet& obSheet, const QString& szRange, double dSize);
void SetRangeNumberFormat(const ExcelSheet& obSheet, const QString& szRange, const QString& szFormat);
// Alignments as the xl:: constants; another number raises VbError 1004.
void SetRangeHAlign(const ExcelSheet& obSheet, const QString& szRange, qint32 lnAlign);
void SetRangeVAlign(const ExcelSheet& obSheet, const QString& szRange, qint32 lnAlign);
// The fill of the cells from the first range to the last.
void SetRangeInterior(const ExcelSheet& obSheet, const QString& szFirst, const QString& szLast, qint32 lnColor);

// Edge borders of a range. The target is the merged area holding szArea when szArea is not blank,
// otherwise the cells from szFirst to the merged area holding szLast. With bAll every border of the
// target, inside ones too, takes the style and weight. Otherwise top, bottom, left and right, in
// this order: a side asked for takes the style and weight; a side not asked for is cleared with
// bClear and left alone without it. Nothing when the sheet is empty or szFirst or szLast is blank;
// a step that fails is passed over.
void SetRangeBorders(const ExcelSheet& obSheet, const QString& szFirst, const QString& szLast, const QString& szArea,
                     bool bTop, bool bBottom, bool bLeft, bool bRight, qint32 lnLineStyle, qint32 lnWeight, bool bClear,
                     bool bAll);
// The inside borders (vertical between the columns, horizontal between the rows) of the cells from
// szFirst to szLast; with bClear a kind not asked for is cleared. Nothing when a name is blank or
// both are equal; every failure is passed over.
void SetInsideBorders(const ExcelSheet& obSheet, const QString& szFirst, const QString& szLast, bool bVertical,
                      bool bHorizontal, qint32 lnLineStyle, qint32 lnWeight, bool bClear);

// Merges the cells from the first range to the last, keeping the first cell's value only, when
// the sheet is set, szFirst is not blank and both ranges are there. Merged areas it overlaps are
// taken into the new one.
void MergeRange(const ExcelSheet& obSheet, const QString& szFirst, const QString& szLast);

// Puts the picture file at the range's top left corner, at its own proportions and one point less
// high than the range. Nothing when the sheet is empty, a text blank, the range not there or the
// file not a picture (PNG, JPEG, BMP or GIF).
void InsertPicture(const ExcelAppPtr& obExcel, const ExcelSheet& obSheet, const QString& szRange,
                   const QString& szFile);

// ---- Column letters -----------------------------------------------------------------------------

// The letters of columns 1 to 256 ("A" … "IV"); any other number raises VbError 9.
QString ColumnLetter(qint32 lnColumn);
// The column of one or two letters (trimmed, letter case ignored) up to "IV" (256); anything else
// ("IW", "", "ABC", "A1") raises VbError 9.
qint32 ColumnNumber(const QString& szLetters);

}  // namespace pel
