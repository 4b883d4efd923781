/*
 * Runs the shared part of a report job: it holds the case databases, opens form templates, copies
 * their sheets into one output workbook and finally prints or saves that workbook. A filler calls
 * openTemplate, then addPage for each page, writes to obOutSheet and ends with closeTemplate;
 * these steps share the ExcelJob in m_job. Databases come either from the caller through the
 * setters or from setDBPath, and a flag beside each reference records which of them the job must
 * close. Two time-adjustment calculators are kept apart: m_jiten, which CreateJitenShuseiObj feeds
 * with appraisers' rates, and the one storedRates loads from the files and reuses while they are
 * unchanged. The form-6 entries all go through one helper that compares the page count before and
 * after the call.
 */
#include "core/reports/ClsRpt_CoRpt.h"

#include "core/reports/MduPrint.h"

#include "core/common/AppContext.h"
#include "core/common/DatabaseOwner.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsKomokuData.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/records/MduPelvaro.h"
#include "core/records/TableDef.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/reports/MduPrint.h"
#include "core/timeadjust/ClsJitenShuseiT.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace pel {

ClsRpt_CoRpt::ClsRpt_CoRpt(Form6PagesFactory form6)
    : m_title(std::make_unique<ClsTOMTitle>()),
      m_jiten(std::make_unique<ClsJitenShuseiT>()),
      m_komoku(std::make_unique<ClsKomokuData>()) {
    // The output workbook is opened before the form-6 factory runs, because the factory receives
    // this job and the pages it makes append to that workbook.
    OpenExcelBook(m_job.obExcel, m_job.obOutBook, QString(), QString());
    if (form6)
        m_form6 = form6(*this);
}

// The form-6 pages were made with a reference to this job, so they go while its members still
// exist. The template is closed before the output workbook, and a caller's database only loses its
// reference here because its owned flag is false.
ClsRpt_CoRpt::~ClsRpt_CoRpt() {
    releaseDatabase(m_dbOsmira, m_ownsOsmira);
    releaseDatabase(m_dbHikaku, m_ownsHikaku);
    releaseDatabase(m_dbZanchiRitu, m_ownsZanchiRitu);
    releaseDatabase(m_dbMst, m_ownsMst);
    releaseDatabase(m_dbHijun, m_ownsHijun);
    m_form6.reset();
    m_jiten.reset();
    m_title.reset();
    m_komoku.reset();
    closeTemplate();
    CloseExcelBook(m_job.obExcel, m_job.obOutBook, m_job.obOutSheet);
}

// ---- Databases --------------------------------------------------------------------------------------

void ClsRpt_CoRpt::holdDatabase(DatabasePtr& field, bool& owned, const DatabasePtr& obDB) {
    // Handing back the handle already held changes nothing, so a database the job opened stays
    // open and stays owned. A different handle, or null, first closes an owned one; the release
    // also clears the flag, so the new handle counts as the caller's.
    if (field != obDB)
        releaseDatabase(field, owned);
    field = obDB;
}

void ClsRpt_CoRpt::releaseDatabase(DatabasePtr& field, bool& owned) {
    // Only a database the job opened is closed; for a caller's handle the reset drops the
    // reference and no more. Clearing the flag keeps a handle stored here later from being closed
    // as if it were the job's own.
    if (owned)
        CloseDatabase(field);
    field.reset();
    owned = false;
}

void ClsRpt_CoRpt::setDBOsmira(const DatabasePtr& obDB) {
    holdDatabase(m_dbOsmira, m_ownsOsmira, obDB);
}

void ClsRpt_CoRpt::setDBHikaku(const DatabasePtr& obDB) {
    holdDatabase(m_dbHikaku, m_ownsHikaku, obDB);
}

void ClsRpt_CoRpt::setDBZanchiRitu(const DatabasePtr& obDB) {
    holdDatabase(m_dbZanchiRitu, m_ownsZanchiRitu, obDB);
}

void ClsRpt_CoRpt::setDBMst(const DatabasePtr& obDB) {
    holdDatabase(m_dbMst, m_ownsMst, obDB);
}

void ClsRpt_CoRpt::setDBHijun(const DatabasePtr& obDB) {
    holdDatabase(m_dbHijun, m_ownsHijun, obDB);
}

void ClsRpt_CoRpt::openIntoEmpty(DatabasePtr& field, bool& owned, const QString& szFolder, const QString& szFileName) {
    // A reference that is already filled wins, which is why a caller sets its own handles before
    // setDBPath. It also means that a second setDBPath with another folder changes m_path but
    // keeps the databases of the first; storedRates checks for that case.
    if (field)
        return;
    DatabasePtr db;
    std::exception_ptr failure;
    // A file of another program is warned about and never read: it stays closed, as one that
    // did not open. Why a file did not open is said as a failure, so that a job that holds back
    // its failures says this one once with what the time-adjustment calculators, which need the
    // same files, raise of it.
    if (!OpenOwnedDatabase(db, AddBackslash(szFolder) + szFileName, failure)) {
        CloseDatabase(db);
        try {
            // Rethrowing turns the stored exception into one the handler below can show. This
            // relies on failure being set whenever OpenOwnedDatabase answers False, since
            // rethrowing an empty exception_ptr is undefined.
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
        }
        return;
    }
    field = db;
    owned = true;
}

void ClsRpt_CoRpt::setDBPath(const QString& szPath) {
    m_path = szPath;
    openIntoEmpty(m_dbOsmira, m_ownsOsmira, szPath, QStringLiteral("Osmira.MDB"));
    openIntoEmpty(m_dbHikaku, m_ownsHikaku, szPath, QStringLiteral("Hikaku.MDB"));
    openIntoEmpty(m_dbMst, m_ownsMst, GetCardMDBPath(), QStringLiteral("Mst.MDB"));
    openIntoEmpty(m_dbHijun, m_ownsHijun, szPath, QStringLiteral("Hijun.MDB"));
    openIntoEmpty(m_dbZanchiRitu, m_ownsZanchiRitu, szPath, QStringLiteral("ZanchiRitu.MDB"));
}

// ---- Switches ---------------------------------------------------------------------------------------

void ClsRpt_CoRpt::setPrintEnable(qint32 lnIndex, bool bEnabled) {
    // Indexes count from 1 and the array from 0: switch 20 is element 19, while 0 and 21 raise.
    if (lnIndex < 1 || lnIndex > kSwitchCount)
        throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    m_printEnable[size_t(lnIndex - 1)] = bEnabled;
}

bool ClsRpt_CoRpt::PrintEnable(qint32 lnIndex) const {
    if (lnIndex < 1 || lnIndex > kSwitchCount)
        throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return m_printEnable[size_t(lnIndex - 1)];
}

// ---- Time adjustment --------------------------------------------------------------------------------

void ClsRpt_CoRpt::CreateJitenShuseiObj(const QString& szPath) {
    // The order matters: the rates are attached to periods of the calculator, so its data must be
    // loaded before they are fed. Feeding reads m_dbOsmira, not szPath, so that database must be
    // set beforehand.
    m_jiten->DBPath(szPath);
    m_jiten->LoadData();
    feedKanteishiRates();
}

void ClsRpt_CoRpt::feedKanteishiRates() {
    if (!m_dbOsmira)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("オブジェクト変数が設定されていません。"));
    Database& db = *m_dbOsmira;
    RecordsetPtr areas =
        db.openSnapshot(QStringLiteral("SELECT * FROM %1 ORDER BY F_FUGOU").arg(ClsTOMJyokyo::definition().name()));
    ClsTOMJyokyo area;
    ClsTOMJitenShuseiCalc row;
    for (; !areas->eof(); areas->moveNext()) {
        area.RsToObj(*areas);
        const qint32 jitenKbn = CLng(NzVal(area.COLDATA(QStringLiteral("F_JITEN_KBN"))));
        RecordsetPtr rows =
            db.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_JYOKYO_CODE = ? ORDER BY F_KBN, F_FROM")
                                .arg(ClsTOMJitenShuseiCalc::definition().name()),
                            {area.COLDATA(QStringLiteral("F_CODE"))});
        for (; !rows->eof(); rows->moveNext()) {
            row.RsToObj(*rows);
            // Other kinds of row are skipped. Of the appraisers' rows, an area of F_JITEN_KBN 1
            // takes only those that also hold 1, and an area holding 2 takes none.
            if (CLng(NzVal(row.COLDATA(QStringLiteral("F_KBN")))) != ClsTOMJitenShuseiCalc::kKanteishi)
                continue;
            // Only the rows of the area's own rate interval: yearly (0) or half-yearly (1).
            if ((jitenKbn != 0 && jitenKbn != 1) || CLng(NzVal(row.COLDATA(QStringLiteral("F_JITEN_KBN")))) != jitenKbn)
                continue;
            // F_FROM is the first day of the rate's period: the calculator's period of that year
            // starting on that day takes the rate.
            const QString from = NzStr(row.COLDATA(QStringLiteral("F_FROM"))).toString();
            // The first four characters of F_FROM are passed as the year, so the text must begin
            // with a four-digit year.
            m_jiten->setKanteishiHendoRitsu(area, from.left(4), NzVal(row.COLDATA(QStringLiteral("F_HENDO"))), from);
        }
        CloseRecordset(rows);
    }
    CloseRecordset(areas);
}

// Unlike m_jiten, this calculator is never fed the appraisers' rates. The job owns the result, and
// a later call may replace it, so callers should not keep the pointer across calls.
ClsJitenShuseiT* ClsRpt_CoRpt::storedRates() {
    DatabasePtr* const files[] = {&m_dbOsmira, &m_dbHikaku};
    const QString names[] = {QStringLiteral("Osmira.MDB"), QStringLiteral("Hikaku.MDB")};
    bool held = true;
    for (int i = 0; i < 2; ++i) {
        const DatabasePtr& db = *files[i];
        // Both databases must be open and be the very files of the case folder; canonical paths
        // are compared so that two spellings of one path match. If either differs, the calculator
        // is loaded afresh on each call.
        held = held && db && db->isOpen() &&
               db->canonicalPath() == QFileInfo(AddBackslash(m_path) + names[i]).canonicalFilePath();
    }
    // held is tested before the marks because it proves that both database pointers are set.
    if (m_storedRates && held && m_storedRatesPath == m_path && m_dbOsmira->unchangedSince(m_storedRatesMarks[0]) &&
        m_dbHikaku->unchangedSince(m_storedRatesMarks[1]))
        return m_storedRates.get();
    // The old calculator is dropped first, so a failed load cannot leave rates of an earlier state
    // to be handed out.
    m_storedRates.reset();
    // The marks are taken before loading. A write that lands during the load is then newer than
    // the mark and causes a reload next time; marks taken afterwards would hide it.
    ContentMark marks[2];
    if (held)
        for (int i = 0; i < 2; ++i)
            marks[i] = (*files[i])->contentMark();
    auto calc = std::make_unique<ClsJitenShuseiT>();
    try {
        calc->DBPath(m_path);
        calc->LoadData();
    } catch (const std::exception&) {
        // The failure is not shown here. Callers must expect null, and the next call tries the
        // load again.
        return nullptr;
    }
    m_storedRates = std::move(calc);
    m_storedRatesPath = m_path;
    for (int i = 0; i < 2; ++i)
        m_storedRatesMarks[i] = marks[i];
    return m_storedRates.get();
}

// ---- Texts ------------------------------------------------------------------------------------------

qint32 ClsRpt_CoRpt::GetRowMaxLength(const QString& stText) {
    if (stText.isEmpty())
        return 0;
    qint32 widest = 0;
    // Only CR LF splits lines; a lone LF stays inside its line. "AB", CR LF, "あいう" gives widths 2
    // and 6, so the answer is 6.
    for (const QString& line : stText.split(QStringLiteral("\r\n")))
        widest = std::max<qint32>(widest, AnsiByteLen(line));
    return widest;
}

// ---- Templates and pages ----------------------------------------------------------------------------

QString ClsRpt_CoRpt::templatePath(const QString& szFileName) {
    return AppContext::current().programFolder() + QStringLiteral("Xls/") + szFileName;
}

bool ClsRpt_CoRpt::openTemplate(const QString& szFileName, const QString& szSheetName) {
    const QString path = templatePath(szFileName);
    try {
        const auto read = m_templates.constFind(path);
        if (read == m_templates.constEnd()) {
            OpenExcelBookRaising(m_job.obExcel, m_job.obTplBook, path, QString());
            // The copy is taken straight after reading, before a filler can touch obTplBook, so
            // that later openings start from the template as it was on file.
            m_templates.insert(path, std::make_shared<const Workbook>(*m_job.obTplBook));
        } else {
            OpenExcelBookCopy(m_job.obExcel, m_job.obTplBook, **read);
        }
    } catch (const std::exception& e) {
        // Both are emptied so that addPage finds no sheet and answers False instead of copying one
        // from an earlier template.
        m_job.obTplBook.reset();
        m_job.obTplSheet.reset();
        // A batch asks for the same template once per area: one box per file says it all.
        if (!m_failedTemplates.contains(path)) {
            // Only the message is held back: a later call for the same path tries the file again
            // and can succeed.
            m_failedTemplates.insert(path);
            ShowUnknownError(e, kContactText);
        }
        return false;
    }
    // A sheet that cannot be fetched gives False without a box from this method, and the workbook
    // is not closed here, so closeTemplate is still needed.
    return GetExcelSheet(m_job.obTplBook, m_job.obTplSheet, szSheetName, false);
}

bool ClsRpt_CoRpt::ExcelTemplateOpen(const QString& szExcelFileName, const QString& szExcelSheetName) {
    return openTemplate(szExcelFileName, szExcelSheetName);
}

bool ClsRpt_CoRpt::ExcelTemplateClose() {
    if (!m_job.obTplBook)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("オブジェクト変数が設定されていません。"));
    // An empty application pointer is passed in place of m_job.obExcel, which keeps the job's
    // application and its output workbook out of the closing.
    ExcelAppPtr noApplication;
    CloseExcelBook(noApplication, m_job.obTplBook, m_job.obTplSheet);
    return false;
}

void ClsRpt_CoRpt::closeTemplate() {
    if (m_job.obTplBook)
        ExcelTemplateClose();
    // The sheet is dropped even when no workbook is open, because addPage looks at obTplSheet
    // alone.
    m_job.obTplSheet.reset();
}

bool ClsRpt_CoRpt::addPage() {
    // A template that failed to open has been reported already.
    if (!m_job.obTplSheet)
        return false;
    // The copy is the last sheet, so the new count is its position: with 3 sheets before, "4" is
    // fetched. If the copy fails, the fetch is not tried and obOutSheet is not touched.
    return CopySheetToEnd(m_job.obTplSheet, m_job.obOutBook) &&
           GetExcelSheet(m_job.obOutBook, m_job.obOutSheet, QString::number(m_job.obOutBook->sheetCount()), true);
}

qint32 ClsRpt_CoRpt::reportPageCount() const {
    return CountReportSheets(m_job.obExcel, m_job.obOutBook);
}

void ClsRpt_CoRpt::readTitle(ClsTOMTitle& obTitle) const {
    // Cleared first so that nothing of an earlier read remains. A missing Osmira database leads to
    // the empty date below, whereas feedKanteishiRates raises for it.
    obTitle.Clear();
    obTitle.setCOLDATA(QStringLiteral("F_CODE"), 1);
    if (m_dbOsmira && obTitle.ReadPrimary(*m_dbOsmira))
        return;
    obTitle.setCOLDATA(QStringLiteral("F_JITEN_ERA"), QString());
    obTitle.setCOLDATA(QStringLiteral("F_JITEN_YEAR"), 0);
    obTitle.setCOLDATA(QStringLiteral("F_JITEN_MONTH"), 0);
    obTitle.setCOLDATA(QStringLiteral("F_JITEN_DAY"), 0);
}

// ---- Ending the job ---------------------------------------------------------------------------------

void ClsRpt_CoRpt::Print_exec(qint32 ePrintMode, const QString& szSavePath) {
    try {
        if (!m_job.obExcel)
            return;
        if (m_job.obTplBook)
            ExcelTemplateClose();
        // Print_Save catches and shows its own errors, so a failed save gives one box, not a
        // second one from this method.
        if (ePrintMode == 3)
            Print_Save(szSavePath);
        else
            PrintExcelBook(m_job.obExcel, m_job.obOutBook, ePrintMode);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void ClsRpt_CoRpt::Print_Save(const QString& s_SavePath) {
    try {
        if (CountReportSheets(m_job.obExcel, m_job.obOutBook) <= 0) {
            MsgBox(QStringLiteral("印刷データが存在しませんでした。"), vbInformation);
            return;
        }
        QString path = s_SavePath;
        // Trim serves only the blank test; a path that is given goes to SaveExcelBook with its
        // spaces as they are.
        if (Trim(path).isEmpty()) {
            const QString pattern = QStringLiteral("*") + reportFileExtension();
            QString initDir;
            QString title;
            // The filter is a label and a pattern parted by a NUL character: for an extension of
            // ".xlsx", "エクセルファイル (*.xlsx)", NUL, "*.xlsx".
            path = ShowSaveFileDlg(QStringLiteral("エクセルファイル (%1)").arg(pattern) + QChar(u'\0') + pattern,
                                   initDir, title, QStringLiteral("Book") + reportFileExtension());
        }
        if (!Trim(path).isEmpty())
            SaveExcelBook(m_job.obExcel, m_job.obOutBook, path, QString());
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// The pel:: qualifier selects the free function; without it the name would find this member and
// call itself without end.
void ClsRpt_CoRpt::EndPrintJob(qint32 nMode, qint32 nCopies) {
    // The drawn forms' pages belong to the form kit's job, not to this object's workbook.
    pel::EndPrintJob(nMode, nCopies);
}

// ---- Form 6 -----------------------------------------------------------------------------------------

bool ClsRpt_CoRpt::form6(const std::function<void(Form6Pages&)>& call) {
    // Set before the pages run so that they already see a single-form job, and set even when the
    // job has no form-6 pages.
    m_singlePrint = true;
    if (!m_form6)
        return false;
    // Success is read from the number of report pages, as the page calls return nothing: 2 before
    // and 4 after answers True, no change answers False.
    const qint32 before = reportPageCount();
    call(*m_form6);
    return reportPageCount() > before;
}

bool ClsRpt_CoRpt::Print08(const QString& szPath, qint32 ePrintMode) {
    // Only the folder changes; the databases already held stay, even if they belong to another
    // one. storedRates notices the difference and loads from the new folder.
    m_path = szPath;
    return form6([&](Form6Pages& pages) { pages.PrintKobetsuAll(ePrintMode); });
}

// The arguments are captured by reference, which holds because form6 makes the call before it
// returns and does not keep it.
bool ClsRpt_CoRpt::Print08Single(ClsYouinAll& obYouin, qint32 eKinrinRuiji, qint32 ePrintMode) {
    return form6([&](Form6Pages& pages) { pages.PrintKobetsu(obYouin, eKinrinRuiji, ePrintMode); });
}

bool ClsRpt_CoRpt::Print09Single(ClsYouinAll& obTFmt, qint32 eChiikiKbn, const QString& szHijunName,
                                 const QString& szYoutoName, qint32 eKinrinRuiji, qint32 ePrintMode) {
    return form6([&](Form6Pages& pages) {
        pages.PrintKijunKobetsu(obTFmt, eChiikiKbn, szHijunName, szYoutoName, eKinrinRuiji, ePrintMode);
    });
}

bool ClsRpt_CoRpt::Print10(ClsYouinAll& obYouin, qint32 ePrintMode) {
    return form6([&](Form6Pages& pages) { pages.PrintChiiki(obYouin, ePrintMode); });
}

// No region kind is passed, unlike Print09Single: the template follows from the area record's own
// F_CHIIKI_KBN.
bool ClsRpt_CoRpt::Print11Single(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) {
    return form6([&](Form6Pages& pages) { pages.PrintKijunChiiki(obTFmt, ePrintMode); });
}

}  // namespace pel
