/*
 * Gathers filled form workbooks as pages of one process-wide job and sends them to a preview, a
 * printer or a PDF. PrintCrfPage loads a form and works out its placement, SetCrfField fills that
 * form's own workbook, FlushCrfPage appends a copy of it to the job's page list, and EndPrintJob
 * hands the list to the registered report output. The calls have to come in that order for each
 * page, and a page that is prepared but not flushed never reaches the output.
 */
#include "core/reports/MduPrint.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/desktop/DesktopOpener.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/workbook/Xlsx.h"

#include <QCoreApplication>
#include <QUrl>

namespace pel {

namespace {

// Ends the open job on every path out of EndPrintJob, as unloading the drawing form did.
struct JobCloser {
    // Only the open flag and the page list are reset; the page counter and the PDF path carry over
    // into the next job.
    ~JobCloser() {
        CrfJobState& state = crfJobState();
        state.jobOpen = false;
        state.pages.clear();
    }
};

// With no output registered this raises error 91. EndPrintJob calls it with its closer already in
// place, so the job is ended even then.
ReportOutput& jobOutput() {
    ReportOutput* output = AppContext::current().reportOutput();
    if (!output)
        throw VbError(91, QStringLiteral("印刷の出力先がありません。"));
    return *output;
}

}  // namespace

CrfJobState& crfJobState() {
    static CrfJobState state;
    return state;
}

// Forms are looked up through readablePath, while the settings file below goes through
// writablePath.
QString crfFormPath(const QString& szStem) {
    return AppContext::current().readablePath(QStringLiteral("CorV8/") + szStem + xlsx::kExtension);
}

void StartPrintJob(qint32 /*nMode*/) {
    // The mode decides only where EndPrintJob sends the pages; every kind of job gathers them
    // the same way.
    CrfJobState& state = crfJobState();
    // Starting again while a job is open keeps its pages, so passing bStart on a later page of the
    // same job loses nothing.
    if (state.jobOpen)
        return;
    state.bCrJobFresh = true;
    state.jobOpen = true;
    state.pages.clear();
}

QString crfPaperName(int paperCode) {
    switch (paperCode) {
    case 8: return QStringLiteral("A3");
    case 11: return QStringLiteral("A5");
    case 12: return QStringLiteral("B4");
    case 13: return QStringLiteral("B5");
    default: return QStringLiteral("A4");
    }
}

// The comparison is exact, so "a3" or a name with a trailing blank falls through to 9.
int crfPaperCode(const QString& paperName) {
    if (paperName == QLatin1String("A3"))
        return 8;
    if (paperName == QLatin1String("A5"))
        return 11;
    if (paperName == QLatin1String("B4"))
        return 12;
    if (paperName == QLatin1String("B5"))
        return 13;
    return 9;
}

qint32 crfPageScale(const QString& szScale, const QString& formPaper, const QString& szPaper) {
    // A blank setting reads as 0 and so becomes 100. The range is tested after rounding: "49.6"
    // becomes 50 and is accepted.
    qint32 scale = CLng(Val(szScale));
    if (scale < 50 || scale > 400)
        scale = 100;
    // Each form is drawn for its own paper; a larger sheet takes the drawing enlarged.
    double factor = 1;
    // With szPaper given, a pair not listed here, such as any form on B4, keeps the factor 1.
    if (szPaper.isEmpty()) {
        if (formPaper == QLatin1String("B4"))
            factor = 1.22;
        else if (formPaper == QLatin1String("A3"))
            factor = 1.41;
    } else if (formPaper == QLatin1String("A3")) {
        if (szPaper == QLatin1String("B4"))
            factor = 0.86;
        else if (szPaper == QLatin1String("A4"))
            factor = 0.7;
    } else if (formPaper == QLatin1String("A4")) {
        if (szPaper == QLatin1String("B4"))
            factor = 1.22;
        else if (szPaper == QLatin1String("A3"))
            factor = 1.41;
    }
    // The factor comes after the range check, so the result may leave 50 to 400: a setting of 50
    // for an A3 form on A4 gives 50 × 0.7 = 35.
    return factor == 1 ? scale : CLng(scale * factor);
}

// A missing file gives an empty pointer, which PrintCrfPage turns into error 53; a file that is
// there but cannot be read raises error 75 here.
CrfFormPtr LoadCrfForm(const QString& szCrfPath) {
    if (szCrfPath.trimmed().isEmpty() || !FileExists(szCrfPath))
        return {};
    QString message;
    std::optional<Workbook> book = xlsx::load(szCrfPath, message);
    if (!book)
        throw VbError(75, szCrfPath + QStringLiteral(" : ") + message);
    return CrfFormOfBook(szCrfPath, std::move(*book));
}

// The workbook is taken by value and moved in, so the form owns it alone. Only paper and
// orientation are set here; PrintCrfPage fills in scale, origin and duplex.
CrfFormPtr CrfFormOfBook(const QString& szCrfPath, Workbook obBook) {
    auto form = std::make_shared<CrfForm>();
    form->path = szCrfPath;
    form->book = std::make_shared<Workbook>(std::move(obBook));
    const PageSetup& setup = form->book->sheet(0).pageSetup;
    form->placement.paperCode = setup.paperSize;
    form->placement.orientation = setup.orientation;
    return form;
}

void PrintCrfPage(CrfFormPtr& obCrForm, const QString& szCrfPath, qint32 nMode, qint32 lnX, qint32 lnY,
                  qint32 vDuplex, bool bStart, const QString& szPaper) {
    CrfJobState& state = crfJobState();
    if (bStart)
        StartPrintJob(nMode);
    obCrForm = LoadCrfForm(szCrfPath);
    if (!obCrForm) {
        // The caller abandons the job on this error; its earlier pages must not come out with
        // the next one.
        state.jobOpen = false;
        state.pages.clear();
        throw VbError(53, szCrfPath);
    }
    FormPlacement& placement = obCrForm->placement;
    // Must be read before paperCode is overwritten, because the scale depends on the paper the
    // form was drawn for.
    const QString formPaper = crfPaperName(placement.paperCode);
    placement.paperCode = crfPaperCode(szPaper.isEmpty() ? formPaper : szPaper);
    placement.scalePercent =
        crfPageScale(ReadPrintIni(printIniSection(), QStringLiteral("倍率")), formPaper, szPaper);

    // Counted only once the form has loaded, so a missing file does not change which pages count
    // as even.
    state.lnCrPageNo += 1;
    // The setting is in millimetres and the origin in hundredths: "2.5" with lnX 0 gives 250. An
    // absent key reads as 0 and adds no shift.
    const qint32 originX = CLng(lnX + Val(ReadPrintIni(printIniSection(), QStringLiteral("X座標"))) * 100);
    const qint32 originY = CLng(lnY + Val(ReadPrintIni(printIniSection(), QStringLiteral("Y座標"))) * 100);
    placement.originX = originX;
    placement.originY = originY;
    // The back of a double-sided sheet: the binding margin lies on the other side.
    if (vDuplex == 1 && placement.orientation == PageSetup::Orientation::Portrait && state.lnCrPageNo % 2 == 0)
        placement.originX = -originX;
    placement.duplex = vDuplex == 1;
    state.bCrJobFresh = false;
}

void SetCrfField(const CrfFormPtr& obCrForm, const QString& szField, const QString& szText) {
    if (!obCrForm)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    Workbook& book = *obCrForm->book;
    // A name standing for cells of another sheet is skipped too; its row and column would
    // otherwise be written into sheet 0.
    if (const std::optional<CellArea> area = book.resolveName(szField, 0); area && area->sheetId == book.sheet(0).id())
        book.sheet(0).setText(area->row1, area->col1, szText);
}

void FlushCrfPage(const CrfFormPtr& obCrForm, qint32 nMode) {
    if (!obCrForm)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    // The workbook is copied, so filling the same form again later leaves this page as it is, and
    // flushing it twice adds two pages.
    crfJobState().pages.append(ReportSheet{std::make_shared<const Workbook>(*obCrForm->book), 0, obCrForm->placement});
    // Event handlers run here in the middle of the job, after this page has been added to it.
    if (nMode != 1)
        QCoreApplication::processEvents();
}

void EndPrintJob(qint32 nMode, qint32 nCopies) {
    CrfJobState& state = crfJobState();
    JobCloser closer;
    // The output gets its own copy of the list, which stays whole even if the job state changes
    // while the output runs.
    const QList<ReportSheet> pages = state.pages;
    if (nMode == 1) {
        jobOutput().preview(pages, nCopies);
    } else if (nMode == 2) {
        const QString path = state.szPdfPath;
        // Stays empty when the path is blank, since writePdf is then not called; the error text is
        // in that case the path alone.
        QString message;
        // Without a file there is nothing to write: the job fails rather than end as if written.
        if (path.isEmpty() || !jobOutput().writePdf(pages, path, message))
            throw VbError(75, message.isEmpty() ? path : path + QStringLiteral(" : ") + message);
        const QString crlf = QStringLiteral("\r\n");
        const QString question = PdfCreatedText(path) + crlf + crlf +
                                 QStringLiteral("このまま、PDFファイルを開きますか？") + crlf +
                                 QStringLiteral("※ＡＤＯＢＥ ＲＥＡＤＥＲ必須") + crlf + crlf;
        // The second button is the default, so pressing Enter answers No and leaves the file
        // unopened. The job counts as open until the box is answered.
        if (MsgBox(question, vbYesNo | vbDefaultButton2) == vbYes)
            openWithDesktop(QUrl::fromLocalFile(path));
    } else {
        jobOutput().print(pages, nCopies);
    }
}

QString PdfCreatedText(const QString& szPath) {
    return QStringLiteral("「") + szPath + QStringLiteral("」\r\n\r\nＰＤＦファイルを作成しました。");
}

QString ReadPrintIni(const QString& szSection, const QString& szKey) {
    return ReadIni(szSection, szKey, AppContext::current().writablePath(printIniFileName()));
}

// WriteIni takes the file before the value, unlike the parameter order here.
void WritePrintIni(const QString& szSection, const QString& szKey, const QString& szValue) {
    WriteIni(szSection, szKey, AppContext::current().writablePath(printIniFileName()), szValue);
}

}  // namespace pel
