#pragma once

#include "core/common/ReportOutput.h"
#include "core/platform/workbook/Workbook.h"

#include <QList>
#include <QString>

#include <memory>

namespace pel {

// The form kit: the drawn forms (7-2 direct income approach, 8-1 cost approach) that are not
// workbook reports. A form is a one-sheet template of our workbook format in the program
// folder's "CorV8"; its fields are the template's named ranges. A job makes one page per form
// opened, filled and flushed, and ends by printing, previewing or writing a PDF:
//
//     CrfFormPtr obCrForm;
//     PrintCrfPage(obCrForm, crfFormPath("Rpt_08-01_Sekisan_09"), ePrintMode, 0, 0, 0, true, "");
//     SetCrfField(obCrForm, "F_HYOKA_KAKAKU", "12,300");
//     FlushCrfPage(obCrForm, ePrintMode);
//     ...                                      // more pages
//     EndPrintJob(ePrintMode, 1);              // 1 previews, 2 writes szPdfPath, else prints
//
// How a page lies on paper comes from the form's page setup (paper, orientation, and its scale or
// "fit to", margins and centring, as any sheet prints) and from KP_PRINT.Ini of the program folder,
// section "印刷設定": "倍率" the scale in percent (50 to 400, else 100) applied on top of the page
// setup's, "X座標" and "Y座標" the shift in millimetres (minus left and up).
//
// Errors go to the caller, whose handler abandons the job: a form file that is missing or cannot
// be read, a job ended without a drawing layer or whose output failed.

// A form opened from its file: the template workbook (its form is sheet 0) and how the page is to
// lie on paper. Each page opens its form afresh, so filling one never touches another.
struct CrfForm {
    QString path;
    std::shared_ptr<Workbook> book;
    FormPlacement placement;
};
using CrfFormPtr = std::shared_ptr<CrfForm>;

// The module's state for the whole run.
struct CrfJobState {
    // Set when a job is begun on no open job; cleared at the end of every page.
    bool bCrJobFresh = false;
    // Pages made since the program started (never reset): its parity decides the mirrored shift
    // of double-sided pages.
    qint32 lnCrPageNo = 0;
    // The file of the PDF mode; nothing in the program sets it.
    QString szPdfPath;
    // A job is open: begun by StartPrintJob, ended by EndPrintJob.
    bool jobOpen = false;
    // The pages flushed in the open job, in order.
    QList<ReportSheet> pages;
};
CrfJobState& crfJobState();

// The settings file of the form kit and its section.
inline QString printIniFileName() { return QStringLiteral("KP_PRINT.Ini"); }
inline QString printIniSection() { return QStringLiteral("印刷設定"); }

// The form file of a stem ("Rpt_08-01_Sekisan_09") in the program folder's "CorV8".
QString crfFormPath(const QString& szStem);

// Begins a job when none is open (bCrJobFresh set, no pages yet); nMode 1 previews, 2 writes a
// PDF, any other value prints.
void StartPrintJob(qint32 nMode);

// Prepares one page: begins the job first when bStart is set, opens the form file into obCrForm,
// and sets its placement: the paper of szPaper when not empty, else the form's own; the scale of
// "倍率" (out of 50..400: 100) times 1.22 on B4 and 1.41 on A3 (with szPaper: a form on A3
// printed on B4 0.86, on A4 0.7; a form on A4 on B4 1.22, on A3 1.41), rounded halves to even;
// the origin lnX + "X座標" × 100, lnY + "Y座標" × 100 in hundredths of a millimetre, the
// horizontal one negated on even-numbered pages when vDuplex is 1 and the form is portrait.
// A form file that is missing raises error 53 with its path, one that cannot be read error 75.
void PrintCrfPage(CrfFormPtr& obCrForm, const QString& szCrfPath, qint32 nMode, qint32 lnX, qint32 lnY,
                  qint32 vDuplex, bool bStart, const QString& szPaper);

// Sets the text of the form's field (its named range; a range's first cell). A field the form
// lacks is passed over.
void SetCrfField(const CrfFormPtr& obCrForm, const QString& szField, const QString& szText);

// Adds the filled page to the job, as it stands now; in every mode but preview, pending events
// are then processed.
void FlushCrfPage(const CrfFormPtr& obCrForm, qint32 nMode);

// Ends the job and sends its pages to the report output: nMode 1 shows them in the preview with
// nCopies in its copies box; 2 writes them to szPdfPath and offers to open the file; any other
// value prints them. The job is closed and its pages dropped whatever happens.
void EndPrintJob(qint32 nMode, qint32 nCopies);

// What the program says of a PDF file it has written, wherever the pages came from: "「", the
// path, "」", an empty line and "ＰＤＦファイルを作成しました。".
QString PdfCreatedText(const QString& szPath);

// The form of the file: empty when the path is blank or no file is there.
CrfFormPtr LoadCrfForm(const QString& szCrfPath);
// The form of the file at szCrfPath as LoadCrfForm makes it, from the file's workbook as read.
CrfFormPtr CrfFormOfBook(const QString& szCrfPath, Workbook obBook);

// A key of KP_PRINT.Ini ("" when absent) and writing one.
QString ReadPrintIni(const QString& szSection, const QString& szKey);
void WritePrintIni(const QString& szSection, const QString& szKey, const QString& szValue);

// The paper name of a form-kit paper code ("A3", "A5", "B4", "B5"; any other code "A4") and the
// code of a paper name (any other name 9, A4).
QString crfPaperName(int paperCode);
int crfPaperCode(const QString& paperName);

// The print scale of a page: "倍率" as read from KP_PRINT.Ini, the paper name of the form's own
// paper and szPaper, as PrintCrfPage works it out.
qint32 crfPageScale(const QString& szScale, const QString& formPaper, const QString& szPaper);

}  // namespace pel
