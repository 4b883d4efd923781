#pragma once

#include "core/common/CoRpt.h"
#include "core/common/SharedDatabaseScope.h"
#include "core/platform/db/Database.h"
#include "core/reports/MduExcel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace pel {

class ClsJitenShuseiT;
class ClsKomokuData;
class ClsRpt_CoRpt;
class ClsTOMJyokyo;
class ClsTOMRuiji;
class ClsTOMTaisho;
class ClsTOMTitle;
class ClsTOMZanchi;
class ClsYouinAll;
struct CrfForm;
struct HijunFormsAccess;
class TableRecord;
namespace form9 {
struct KakusaPage;
}

// The form-6 pages (様式第６号, the factor survey and criteria forms) of a report job. The
// form-6 report code implements it and appends its sheets to the job it is made for
// (ClsRpt_CoRpt::excelJob and the page helpers); the job calls it from its form-6 entries and
// its batch drivers. Errors that its pages let through (forms 6-3 and 6-4, the batches and the
// dispatchers) pass the job's entries unchanged and reach their caller.
class Form6Pages {
public:
    virtual ~Form6Pages() = default;
    // 6-1 for every neighbourhood area with its first similar area.
    virtual void PrintKobetsuAll(qint32 ePrintMode) = 0;
    // 6-1 of a loaded individual-factor model; eKinrinRuiji 1 neighbourhood area, 2 similar area.
    virtual void PrintKobetsu(ClsYouinAll& obYouin, qint32 eKinrinRuiji, qint32 ePrintMode) = 0;
    // 6-2 for every area with its first similar area.
    virtual void PrintKijunKobetsuAll(qint32 ePrintMode) = 0;
    // One 6-2 page of a loaded individual-factor model, the template chosen by eChiikiKbn.
    virtual void PrintKijunKobetsu(ClsYouinAll& obYouin, qint32 eChiikiKbn, const QString& szHijunName,
                                   const QString& szYoutoName, qint32 eKinrinRuiji, qint32 ePrintMode) = 0;
    // 6-3 for every area.
    virtual void PrintChiikiAll(qint32 ePrintMode) = 0;
    // 6-3 of a loaded regional-factor model.
    virtual void PrintChiiki(ClsYouinAll& obYouin, qint32 ePrintMode) = 0;
    // 6-4 for every area record.
    virtual void PrintKijunChiikiAll(qint32 ePrintMode) = 0;
    // The 6-4 page of one area record, the template by its F_CHIIKI_KBN.
    virtual void PrintKijunChiiki(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) = 0;
};
using Form6PagesFactory = std::function<std::unique_ptr<Form6Pages>(ClsRpt_CoRpt& job)>;

// The workbooks of a report job and the page being filled. obExcel holds the job's open
// workbooks; obOutBook is the output workbook every page is appended to; obTplBook and obTplSheet
// are the template open while the pages of one form are made; lnPageLine is the running line or
// panel counter of forms 4-1 and 5.
struct ExcelJob {
    ExcelAppPtr obExcel;
    WorkbookPtr obOutBook;
    ExcelSheet obOutSheet;
    WorkbookPtr obTplBook;
    ExcelSheet obTplSheet;
    qint32 lnPageLine = 0;
};

// One report job: from its creation to its release it holds one output workbook, and every page
// the job makes is a copy of a template sheet appended to it. It also holds the case databases the
// page fillers read, the twenty print switches of a batch, and the title record and
// time-adjustment calculator shared by the pages of the job. Print_exec ends the job: it prints,
// previews or saves the output workbook. Releasing the object drops what was not saved.
//
//     ClsRpt_CoRpt obRpt;
//     obRpt.setDBOsmira(obDB);                 // the caller's handle is used, not reopened
//     obRpt.setDBPath(szPath);                 // opens Hikaku, the card folder's Mst, Hijun, ZanchiRitu
//     obRpt.Print14(obTFmt, szPath, 0);
//     obRpt.Print_exec(3, szPath + reportOutputFileName(QStringLiteral("様式第９号－１"), now));
//
// Page making (fillers of the Excel forms): openTemplate(file, sheet), then addPage() for each new
// page, which makes excelJob().obOutSheet the copy just appended; fill it with SetRangeValue and
// SetShapeVisible (MduExcel.h); closeTemplate() at the end. A report page is a sheet whose name
// does not contain "Sheet"; the new output workbook's "Sheet1" is removed before printing or
// saving.
//
// Each form's entry and page filler lives in a file of its own (ClsRpt_CoRpt_<form>.cpp); the batch
// drivers (CreateRptObj, CreateRptObj_Jyunban) in ClsRpt_CoRpt_Drivers.cpp, which holds the switch
// table. A batch sets the switches, runs a driver, then Print_exec; forms 7-2 and 8-1 of a batch are
// pages of the output workbook, not of the form kit's job.
class ClsRpt_CoRpt : public CoRpt {
public:
    // The number of print switches (PrintEnable 1 to 20).
    static constexpr qint32 kSwitchCount = 20;

    // Makes the calculator, the title record, the item catalogue and the output workbook. The
    // form-6 pages come from form6 when given; without it the form-6 entries add no page.
    explicit ClsRpt_CoRpt(Form6PagesFactory form6 = {});
    // Drops the database references (closing those DBPath opened), closes a template still open
    // and the output workbook without saving.
    ~ClsRpt_CoRpt() override;
    ClsRpt_CoRpt(const ClsRpt_CoRpt&) = delete;
    ClsRpt_CoRpt& operator=(const ClsRpt_CoRpt&) = delete;

    // ---- Databases ------------------------------------------------------------------------------
    // The caller's open databases; the job keeps a reference only.
    void setDBOsmira(const DatabasePtr& obDB) override;
    void setDBHikaku(const DatabasePtr& obDB) override;
    void setDBZanchiRitu(const DatabasePtr& obDB) override;
    void setDBMst(const DatabasePtr& obDB);
    void setDBHijun(const DatabasePtr& obDB);
    // Keeps szPath as the case folder, then opens, each only while its reference is empty and in
    // this order: the folder's Osmira.MDB and Hikaku.MDB, the card folder's Mst.MDB (GetCardMDBPath),
    // the folder's Hijun.MDB and ZanchiRitu.MDB, shared and with the ownership check. A file that
    // does not open, is noted as damaged or belongs to another program leaves its reference empty
    // and is said through ShowUnknownError, as a failure of a known cause naming the file (so that
    // a print job holding its failures back says it once); the next file is tried. What it opens
    // belongs to the job.
    void setDBPath(const QString& szPath) override;

    // ---- Switches -------------------------------------------------------------------------------
    // Print switch lnIndex (1 to 20; their forms are listed with the batch drivers). Another index
    // raises VbError 9.
    void setPrintEnable(qint32 lnIndex, bool bEnabled) override;
    bool PrintEnable(qint32 lnIndex) const;

    // ---- Time adjustment ------------------------------------------------------------------------
    // Sets the job's calculator to the case folder, loads it and feeds it the appraisers' change
    // rates of T_JITENSHUSEICALC (rows of F_KBN 2 whose F_JITEN_KBN equals their area's, for areas
    // of F_JITEN_KBN 0 or 1 only; each to the area's period starting on the row's F_FROM). Reads the
    // areas from DBOsmira. Errors go to the caller.
    void CreateJitenShuseiObj(const QString& szPath) override;

    // ---- Texts ----------------------------------------------------------------------------------
    // The widest line of the text (lines end at CR LF) in CP932 bytes; 0 for an empty text.
    static qint32 GetRowMaxLength(const QString& stText);

    // ---- Templates ------------------------------------------------------------------------------
    // Opens the template szExcelFileName of the program folder's "Xls/" and fetches its sheet
    // szExcelSheetName (openTemplate); True when both succeed.
    bool ExcelTemplateOpen(const QString& szExcelFileName, const QString& szExcelSheetName);
    // Drops the template sheet and closes the template without saving; always False. Raises
    // VbError 91 when no template is open.
    bool ExcelTemplateClose();

    // ---- Ending the job -------------------------------------------------------------------------
    // Closes a template still open, then mode 3 saves the output workbook (Print_Save), mode 1
    // previews and every other mode prints its report pages (PrintExcelBook). Errors show the
    // unexpected-error box; the job stays usable.
    void Print_exec(qint32 ePrintMode, const QString& szSavePath) override;
    // Saves the report pages of the output workbook under s_SavePath. No page:
    // "印刷データが存在しませんでした。" (information) and nothing written. A blank path asks for
    // one (the save dialog proposing "Book" with the report extension); cancelling saves nothing
    // and shows nothing.
    void Print_Save(const QString& s_SavePath);
    // Ends a job of the form kit (forms 7-2 and 8-1): mode 1 previews, 2 writes the PDF, any other
    // mode prints.
    void EndPrintJob(qint32 nMode, qint32 nCopies) override;

    // ---- Single-form entries --------------------------------------------------------------------
    // Each answers whether it added pages; all but Print05 mark the job as a
    // single-form one (singlePrint).
    bool Print01(qint32 ePrintMode) override;
    bool Print02(qint32 ePrintMode) override;
    // Form 3 (取引事例からの比準表) of the area in panel lnIndex: 1 starts a new page, 2 fills the
    // second panel of the page made last.
    bool Print03(ClsTOMJyokyo& obTFmt, qint32& lnIndex) override;
    // One page of form 4-1 (時点修正率算定表) of the area; its rows past the sheet's last continue
    // on a new page.
    bool Print04(ClsTOMJyokyo& obTFmt) override;
    // Form 4-2 (変動率の認定及び諸変動率の比較表) of the area: a page for each period of the
    // calculator that counts months. Keeps singlePrint as it is, so the pages are named after
    // their standard land as in a batch. An error of a page (a name the workbook refuses) reaches
    // the caller; the pages made before it stay.
    bool Print05(ClsJitenShuseiT& obJitenShusei, ClsTOMJyokyo& obTFmtJyokyo, qint32 ePrintMode) override;
    // Form 5 (標準地、取引事例地等調査カード) of the area on a new sheet; cards past the sheet's
    // last continue on a further copy of it.
    bool Print06(ClsTOMJyokyo& obTFmt) override;
    // Form 7-2 (収益価格算出表(直接)) of the area, through the form kit.
    bool Print12(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) override;
    // Form 8-1 (積算価格算出表) of the area, through the form kit.
    bool Print13(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) override;
    // Form 9-1 (標準地価格から各画地への比準の内訳書) of the area.
    bool Print14(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode) override;
    // Forms 9-2 to 9-11 of the area, the page by the region kind lnChiikiBunki: asks whether the items
    // without a differential print too, then Print15ByKind with the answer.
    bool Print15Single(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 lnChiikiBunki, qint32 ePrintMode) override;
    // One row of form 10-1 on the current output page (ePrintMode is passed on as the row number);
    // adds no page, so it answers False.
    bool Print16(ClsTOMZanchi& obTFmt, qint32 ePrintMode);
    // Form 10-1 of the area (PrintZanchiIchiran), as a screen prints it by itself.
    bool Print16Area(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) override;
    bool Print17(TableRecord& obTFmt, qint32 ePrintMode) override;
    bool Print18(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) override;
    // Form 10-2-1 (残地補償額算定表) of one loaded remaining-land compensation record.
    bool Print19(ClsTOMZanchi& obTFmt, qint32 ePrintMode) override;

    // ---- Form 6 ---------------------------------------------------------------------------------
    // Each marks the job as a single-form one (singlePrint), then adds its pages; an error of the
    // pages reaches the caller.
    // Keeps szPath as the case folder without opening a database, then 6-1 for every area.
    bool Print08(const QString& szPath, qint32 ePrintMode) override;
    bool Print08Single(ClsYouinAll& obYouin, qint32 eKinrinRuiji, qint32 ePrintMode) override;
    bool Print09Single(ClsYouinAll& obTFmt, qint32 eChiikiKbn, const QString& szHijunName, const QString& szYoutoName,
                       qint32 eKinrinRuiji, qint32 ePrintMode) override;
    bool Print10(ClsYouinAll& obYouin, qint32 ePrintMode) override;
    bool Print11Single(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) override;

    // ---- Batch drivers --------------------------------------------------------------------------
    // Switches by index: 1 form 1, 2 form 2, 3 form 3, 4 form 4-1, 5 form 4-2, 6 form 5, 7 form 7-1
    // (never made), 8 to 11 forms 6-1 to 6-4, 12 form 7-2, 13 form 8-1, 14 form 9-1, 15 forms 9-2
    // to 9-11, 16 form 10-1, 17 the landlocked-land sheet, 18 the flag to print items without a
    // differential too, 19 form 10-2-1, 20 form 10-3.
    // Every switched-on form, form by form, for all areas.
    bool CreateRptObj(qint32 ePrintMode) override;
    // The same forms in binding order; dHyojunCode is the F_CODE of one area (0: all areas) and
    // limits the per-area forms only.
    bool CreateRptObj_Jyunban(qint32 ePrintMode, double& dHyojunCode) override;

    // ---- What the page fillers share ------------------------------------------------------------
    ExcelJob& excelJob() { return m_job; }
    const ExcelJob& excelJob() const { return m_job; }
    // The template's path: the program folder's "Xls/" and the file name.
    static QString templatePath(const QString& szFileName);
    // Opens the template into obTplBook and fetches its sheet into obTplSheet; True when both
    // succeed. A template that fails to open leaves the job as it was (its output workbook keeps
    // its pages) and shows the unexpected-error box with the failure (53 and the path for a
    // missing file), once per file in a job. A job reads each template file once: later openings
    // in the job get a fresh copy of the workbook as it was read (see m_templates).
    bool openTemplate(const QString& szFileName, const QString& szSheetName);
    // Appends a copy of the template sheet to the output workbook and makes it obOutSheet; False
    // when either step fails, and at once when no template sheet is open.
    bool addPage();
    // Closes the template without saving, when one is open.
    void closeTemplate();
    // The report pages of the output workbook.
    qint32 reportPageCount() const;

    // The case folder, as DBPath or Print08 last kept it.
    const QString& casePath() const { return m_path; }
    const DatabasePtr& DBOsmira() const { return m_dbOsmira; }
    const DatabasePtr& DBHikaku() const { return m_dbHikaku; }
    const DatabasePtr& DBZanchiRitu() const { return m_dbZanchiRitu; }
    const DatabasePtr& DBMst() const { return m_dbMst; }
    const DatabasePtr& DBHijun() const { return m_dbHijun; }
    // True once a single-form entry has run in this job.
    bool singlePrint() const { return m_singlePrint; }
    // The title row the batch drivers read (readTitle) and the job's time-adjustment calculator.
    ClsTOMTitle& title() { return *m_title; }
    ClsJitenShuseiT& jiten() { return *m_jiten; }
    ClsKomokuData& komoku() { return *m_komoku; }
    // Reads the title page (T_TITLE, F_CODE 1) of DBOsmira into obTitle; when it is missing, the
    // valuation date is left empty (F_JITEN_ERA "", year, month and day 0).
    void readTitle(ClsTOMTitle& obTitle) const;

private:
    // The batch fillers, reached from their tests as the drivers reach them.
    friend struct ReportFillerAccess;
    // Keeps the caller's database in the field, closing one the job opened there before.
    void holdDatabase(DatabasePtr& field, bool& owned, const DatabasePtr& obDB);
    // Drops the reference, closing the database when the job opened it.
    void releaseDatabase(DatabasePtr& field, bool& owned);
    // Opens the file of the folder into the field unless it holds a database already.
    void openIntoEmpty(DatabasePtr& field, bool& owned, const QString& szFolder, const QString& szFileName);
    void feedKanteishiRates();
    // Form 3: the area's comparables into panel lnIndex (1 or 2) of the output sheet. obTitle is
    // not read. Each cell that cannot be written is passed over.
    void PrintHijunKakaku(ClsTOMJyokyo& obTFmt, ClsTOMTitle& obTitle, qint32 lnIndex);
    // Form 4-1: the area's comparables from row lnPageLine on, leaving lnPageLine past one empty
    // row after them; a row past the sheet's last starts a new page at row 1. obTitle is not read.
    void PrintJitenShuseiRitsu(ClsTOMJyokyo& obTFmt, ClsTOMTitle& obTitle);
    // Form 4-2: period lnIndex of the area on the output sheet, which in a batch (singlePrint
    // False) is renamed after the standard land. Errors reach the caller.
    void PrintHendoRitsuHikaku(ClsJitenShuseiT& obJitenShusei, ClsTOMJyokyo& obTFmt, qint32 lnIndex);
    // Form 4-2's pages of one area on the open template; False once a page cannot be copied.
    bool hendoPages(ClsJitenShuseiT& obJitenShusei, ClsTOMJyokyo& obTFmt);
    // The second calculator of forms 3, 4-1 and 5: the case folder's periods and rates as stored
    // (DBPath and LoadData on the case folder); null when loading it fails. Every area of a batch
    // asks for it, and each load reads every area: it is kept and handed out again while the job
    // holds the case folder's Osmira.MDB and Hikaku.MDB and neither has changed since it was
    // loaded (Database::unchangedSince, which sees any write of this program and any commit of
    // another); otherwise it is loaded afresh. Its readers only ask it for tables
    // (GetHendoTBL), each of which it works out anew.
    ClsJitenShuseiT* storedRates();
    friend struct HijunFormsAccess;

    // ---- Forms 9-2 to 9-11 ----------------------------------------------------------------------
    // The filler of the region kind (1 to 8; any other makes nothing), bZeroOutput printing the
    // items without a differential too.
    void Print15ByKind(qint32 eChiikiKbn, ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode,
                       bool bZeroOutput);
    // The pages of one area's acquired parcels, 14 a sheet, from the factor engine loaded for the
    // area. ePrintMode is not read: the caller ends the job. 商業地域 prints on 9-5 for the
    // suburban roadside use, else on 9-4; 宅地見込地地域 hands the small-scale development uses to
    // the 9-8 filler and prints the others on 9-7.
    void PrintBaishuKakusaJyutaku(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode, bool bZeroOutput);
    void PrintBaishuKakusaBessou(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode, bool bZeroOutput);
    void PrintBaishuKakusaShogyo(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode, bool bZeroOutput);
    void PrintBaishuKakusaKougyo(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode, bool bZeroOutput);
    void PrintBaishuKakusaMikomi(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode, bool bZeroOutput);
    void PrintBaishuKakusaMikomiShoukibo(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode,
                                         bool bZeroOutput);
    void PrintBaishuKakusaRinchi(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode, bool bZeroOutput);
    void PrintBaishuKakusaTachi(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode, bool bZeroOutput);
    void PrintBaishuKakusaHatakechi(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode, bool bZeroOutput);
    // The engine loaded for the area (standard land against its parcels) and its acquired parcels
    // in F_GYO order.
    struct KakusaArea;
    KakusaArea loadKakusaArea(ClsTOMJyokyo& obTFmt, const QString& szPath);
    void printBaishuKakusa(ClsTOMJyokyo& obTFmt, KakusaArea& area, const form9::KakusaPage& page, bool bZeroOutput);
    void printBaishuKakusaOn(const QString& szPage, ClsTOMJyokyo& obTFmt, const QString& szPath, bool bZeroOutput);
    // Runs a form-6 call and answers whether it added pages.
    bool form6(const std::function<void(Form6Pages&)>& call);
    // Form 1 (土地評価調書): the cover of every area, four to a sheet, with the title texts on each
    // sheet and the sketch map on the first; opens its own template. Neither argument is read.
    void PrintHyoshi(qint32 ePrintMode, qint32 lnUnused);
    // Form 2 (標準地評価調書): every standard land, four to a sheet, after ReSaveKobetsuYouin;
    // opens its own template. The title gives the remark and the valuation date; ePrintMode and
    // the last argument are not read.
    void PrintHyojunChosho(ClsTOMTitle& obTitle, qint32 ePrintMode, qint32 lnUnused);
    // Recomputes and saves the individual factors of every area's acquired parcels, with their
    // prices and the areas' highest and lowest parcel prices. Answers the highest and lowest
    // price computed for each area, by its F_CODE, whether or not its save went through: an area
    // whose file cannot be written (a case on a CD) prints what a writable copy prints. An area
    // that cannot be computed is left out; a failure to read the areas raises.
    QHash<qint32, std::pair<double, double>> ReSaveKobetsuYouin();
    // The first similar area of the area with a published (Kouji) or benchmark (Kijun) point,
    // loaded into obRuiji; False when there is none or reading fails.
    bool ReadFirstRuijiKouji(ClsTOMJyokyo& obJyokyo, ClsTOMRuiji& obRuiji);
    bool ReadFirstRuijiKijun(ClsTOMJyokyo& obJyokyo, ClsTOMRuiji& obRuiji);

    // ---- Form 5 ---------------------------------------------------------------------------------
    // The survey cards of the area on obOutSheet from the running card number lnPageLine: the
    // standard land's card (two after the last card when lnPageLine is above 1), then the cards of
    // the similar areas' comparables, then those of the area's own. A step that fails is passed
    // over.
    void PrintChosaCard(ClsTOMJyokyo& obTFmt, ClsTOMTitle& obTitle);
    // One card per adopted comparable of every similar area of the area, in F_GYO order.
    void PrintChosaCardRuiji(ClsTOMJyokyo& obTFmt, qint32& lnPageLine);
    // One card per adopted comparable of the area itself.
    void PrintChosaCardKinrin(ClsTOMJyokyo& obTFmt, qint32& lnPageLine);
    // The cards of the comparables the slot record (the area or a similar area) adopts; their
    // months count over the area's fluctuation periods.
    void printCaseCards(const TableRecord& obSlots, const ClsTOMJyokyo& obTFmt, ClsJitenShuseiT& obJiten,
                        const QString& szAreaWord, qint32& lnPageLine);
    // Advances the running card number; past the sheet's last card, a new copy of the template
    // sheet is the output sheet and the card is its first. Answers the card's number.
    qint32 startCard(qint32& lnPageLine);
    void setCardField(qint32 lnCard, const QString& szStem, const QString& szText);
    friend class Form5Access;

    // ---- Forms 7-2 and 8-1 (the form kit) -------------------------------------------------------
    // The filling of a page is apart from how it is begun and ended, so that a page loaded with
    // LoadCrfForm can be filled the same way.
    // The two pages of form 7-2 of the area in the form kit's job; none when the area has no
    // direct income worksheet. Errors of the pages reach the caller.
    void PrintShuekiChoku(ClsTOMJyokyo& obTFmt, qint32 ePrintMode);
    // Fills page lnPage (1 or 2) of form 7-2: the area symbol, then PrintShuekiChoku1 or 2.
    static void PrintShuekiChokuPage(const std::shared_ptr<CrfForm>& obCrForm, qint32 lnPage,
                                     const TableRecord& obShueki, const ClsTOMJyokyo& obTFmt);
    static void PrintShuekiChoku1(const std::shared_ptr<CrfForm>& obCrForm, const TableRecord& obShueki);
    static void PrintShuekiChoku2(const std::shared_ptr<CrfForm>& obCrForm, const TableRecord& obShueki);
    // The page of form 8-1 of the area; none when the area has no cost worksheet. Errors of the
    // page reach the caller.
    void PrintSekisan(ClsTOMJyokyo& obTFmt, qint32 ePrintMode);
    // Fills the page of form 8-1: the area symbol, the blocks that hold data, the adopted price.
    static void PrintSekisanFields(const std::shared_ptr<CrfForm>& obCrForm, const TableRecord& obSekisan,
                                   const ClsTOMJyokyo& obTFmt);

    // What the fillers of forms 9-1, 10-1, 10-2-1, 10-3 and the landlocked-land sheet share: a
    // statement whose failure leaves its cell, shape or name as it was; a value into a range of the
    // current page; the current page's new name; a new page with every shape hidden (False when no
    // page could be made); "(標", the area's symbol in full-width characters and ")"; a price as
    // "###,##0 円／㎡".
    static void skipFailure(const std::function<void()>& statement);
    void putValue(const QString& szRange, const QVariant& vValue);
    void renamePage(const QString& szName);
    bool addBarePage();
    static QString areaSuffix(const ClsTOMJyokyo& obTFmt);
    static QString yenPerSquareMetre(double dPrice);
    // Form 9-1 of the area: 14 acquired parcels a page, from the factor object of the case folder.
    // In a batch (not singlePrint) the pages carry the area's suffix, further pages "(p)" before it.
    void PrintHijunUchiwake(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode);
    // The landlocked-land sheet of a T_TAISHO or T_RUIJI record: one page when its landlocked
    // record has a block of a non-zero differential and its area is found, those blocks written;
    // no page otherwise. An error (a total area of 0 under a non-zero differential) shows the
    // unexpected-error box and ends the page as written so far.
    void PrintFukurochi(TableRecord& obTFmt, qint32 ePrintMode);
    // Form 10-2-1 of a loaded compensation record: one page named by the area's suffix, "－k" added
    // from 2 while the name is taken; no page for a record on form 10-2-2 or 10-2-3, which have
    // none. Errors reach the caller.
    void PrintZanchiSantei(ClsTOMZanchi& obTFmt, qint32 ePrintMode);
    // Form 10-1 of the area: its remaining parcels whose compensation record loads, 14 a page, the
    // pages named by the area's suffix and, from the second, "(i)" before it; a page is added with
    // its first row. A row's compensation and its figure per m² are those of the parcel's sheet
    // (ClsTOMZanchi::Compensation). A parcel on form 10-2-1 shows the acquired parcel's price and
    // the remaining land's sale price, whose difference is its figure per m²; one on a leasehold
    // sheet (10-2-2, 10-2-3) shows no prices but, over both places, the sheet its figures come from.
    void PrintZanchiIchiran(ClsTOMJyokyo& obTFmt, qint32 ePrintMode);
    // Row n of form 10-1 on the current page; errors reach the caller.
    void PrintZanchiIchiranRow(ClsTOMZanchi& obTFmt, qint32 n, qint32 ePrintMode);
    // Form 10-3 of the area: its criteria rows of its region kind and use, less the rows the
    // criteria editor hides for the use, 19 table rows a page. Any error shows the unexpected-error
    // box and ends the pages as written.
    void PrintKakuchiKijun(ClsTOMJyokyo& obTFmt, qint32 ePrintMode);
    // The standard land's value of a 10-3 item (its 画地条件 row of the area, by the item's rules),
    // with its unit; empty when there is none.
    QString KakuchiKijunHyojun(const QVariant& vCode, const QString& szKomoku, qint32 lnChiikiKbn);
    // The unit and bound word after a 10-3 bound: szKind "S" 以上, "E" 未満; empty for an empty value
    // and an item without one.
    static QString KakuchiKijunUnit(qint32 lnChiikiKbn, const QString& szKomoku, const QString& szValue,
                                    const QString& szKind);

    // ---- Batch drivers ----------------------------------------------------------------------------
    // What a switch makes: a run of a filler over the areas (BatchStep) or a step of one area in
    // binding order (AreaStep, made when any of its switches is on). dHyojunCode is the chosen area.
    struct AreaRun;
    struct BatchStep {
        qint32 lnSwitch;
        void (*run)(ClsRpt_CoRpt& job, qint32 ePrintMode, double dHyojunCode);
    };
    struct AreaStep {
        QList<qint32> switches;
        void (*run)(ClsRpt_CoRpt& job, AreaRun& run, ClsTOMJyokyo& obTFmt, qint32 ePrintMode);
    };
    static const QList<BatchStep>& byFormSteps();
    static const QList<BatchStep>& bindingHeadSteps();
    static const QList<BatchStep>& bindingTailSteps();
    static const QList<AreaStep>& bindingAreaSteps();
    bool anySwitchOn(const QList<qint32>& switches) const;
    // The title row into title() and the job's calculator with the appraisers' rates.
    void startBatch();
    // The areas by F_FUGOU; only the area of that F_CODE when dHyojunCode > 0.
    using Areas = std::vector<std::unique_ptr<ClsTOMJyokyo>>;
    Areas readAreas(double dHyojunCode = 0) const;
    // The area's T_TAISHO rows by F_GYO.
    void eachParcel(ClsTOMJyokyo& obTFmt, const std::function<void(ClsTOMTaisho&)>& step);
    // Forms 3, 4-1, 4-2 and 5 of every area on one template; a step that fails is passed over, a
    // page that cannot be copied ends the form.
    void Print03All();
    void Print04All();
    void Print05All();
    void Print06All();
    // Forms 7-2 and 8-1 of every area as pages of the output workbook (dHyojunCode is not read).
    // 7-2 passes errors up; 8-1 passes over an area that fails.
    void Print12All(qint32 ePrintMode, double dHyojunCode);
    void Print13All(qint32 ePrintMode, double dHyojunCode);
    void PrintShuekiChokuSheets(ClsTOMJyokyo& obTFmt);
    void PrintSekisanSheet(ClsTOMJyokyo& obTFmt);
    // A drawn form loaded, filled and copied to the end of the output workbook under szName.
    void appendCrfPage(const QString& szStem, const QString& szName,
                       const std::function<void(const std::shared_ptr<CrfForm>&)>& fill);
    // Form 9-1 (passes over), 9-2 to 9-11 (passes up), the landlocked-land sheets (pass over) of
    // every area.
    void Print14All(qint32 ePrintMode);
    void Print15All(qint32 ePrintMode, bool bZeroOutput);
    void Print17All(qint32 ePrintMode);
    // Form 10-2-1 of each remaining parcel of the area that has its compensation record; a parcel
    // that fails is passed over.
    void Print19Area(ClsTOMJyokyo& obTFmt, qint32 ePrintMode);
    // The per-area forms of binding order for every area, or the chosen one; errors pass up.
    void PrintAreaSet(qint32 ePrintMode, double dHyojunCode);
    // 6-1 and 6-2 of the area's first similar area; none without one.
    void similarAreaPages(AreaRun& run, ClsTOMJyokyo& obTFmt, qint32 ePrintMode);
    // A form-6 batch call when the job has form-6 pages.
    void form6Batch(const std::function<void(Form6Pages&)>& call);

    QString m_path;
    DatabasePtr m_dbOsmira;
    DatabasePtr m_dbHikaku;
    DatabasePtr m_dbZanchiRitu;
    DatabasePtr m_dbMst;
    DatabasePtr m_dbHijun;
    bool m_ownsOsmira = false;
    bool m_ownsHikaku = false;
    bool m_ownsZanchiRitu = false;
    bool m_ownsMst = false;
    bool m_ownsHijun = false;
    // The job's databases, offered to what the job opens again (calculators, factor models): they
    // read through the job's connections instead of opening the files for every area.
    SharedDatabaseScope m_sharedDatabases{&m_dbOsmira, &m_dbHikaku, &m_dbZanchiRitu, &m_dbMst, &m_dbHijun};
    std::array<bool, kSwitchCount> m_printEnable{};
    bool m_singlePrint = false;
    std::unique_ptr<ClsTOMTitle> m_title;
    std::unique_ptr<ClsJitenShuseiT> m_jiten;
    std::unique_ptr<ClsKomokuData> m_komoku;
    ExcelJob m_job;
    // Templates that failed to open in this job, reported once each.
    QSet<QString> m_failedTemplates;
    // The templates this job has read, by path, as read: a batch opens the same template for
    // every area and parcel, and parsing its file again each time would cost more than the pages.
    // Each opening gets its own copy, so nothing a page does to its template reaches the next
    // one. Kept for the job's life and never compared with the file again; the next job reads
    // the files anew, so a template changed between two jobs is seen by the second.
    QHash<QString, std::shared_ptr<const Workbook>> m_templates;
    std::unique_ptr<Form6Pages> m_form6;
    // What storedRates keeps: the calculator, the case folder it was loaded for and the marks of
    // the job's two files taken before loading it.
    std::unique_ptr<ClsJitenShuseiT> m_storedRates;
    QString m_storedRatesPath;
    ContentMark m_storedRatesMarks[2];
};

}  // namespace pel
