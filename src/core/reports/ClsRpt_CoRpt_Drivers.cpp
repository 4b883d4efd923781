// The batch drivers: every switched-on form for all areas of the case, form by form
// (CreateRptObj) or in binding order, area by area (CreateRptObj_Jyunban).

#include "core/reports/ClsRpt_CoRpt.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/records/worksheets/ClsTOMZanchi.h"
#include "core/reports/forms/Form5Cards.h"
#include "core/reports/forms/FormKitPages.h"
#include "core/reports/forms/HijunForms.h"
#include "core/reports/MduPrint.h"
#include "core/timeadjust/ClsJitenShuseiT.h"

#include <QScopeGuard>

namespace pel {

namespace {

QString areaTable() {
    return ClsTOMJyokyo::definition().name();
}

QString parcelTable() {
    return ClsTOMTaisho::definition().name();
}

}  // namespace

// What binding order prepares once for the pages of the areas: its own time-adjustment calculator
// and the individual- and regional-factor objects of the form-6 pages.
struct ClsRpt_CoRpt::AreaRun {
    std::unique_ptr<ClsJitenShuseiT> jiten = std::make_unique<ClsJitenShuseiT>();
    std::unique_ptr<ClsYouinAll> kobetsu = std::make_unique<ClsYouinAll>();
    std::unique_ptr<ClsYouinAll> chiiki = std::make_unique<ClsYouinAll>();
};

// ---- The switch table -------------------------------------------------------------------------------

// The forms every area of the case gets on one run of a filler, in the order the by-form driver
// makes them. Switches 7 (form 7-1), 16, 19 and 20 (forms of single parcels and areas) make
// nothing by form; 18 is the flag of switch 15.
const QList<ClsRpt_CoRpt::BatchStep>& ClsRpt_CoRpt::byFormSteps() {
    static const QList<BatchStep> steps{
        {1, [](ClsRpt_CoRpt& job, qint32 mode, double) { job.PrintHyoshi(mode, 0); }},
        {2, [](ClsRpt_CoRpt& job, qint32 mode, double) { job.PrintHyojunChosho(*job.m_title, mode, 0); }},
        {3, [](ClsRpt_CoRpt& job, qint32, double) { job.Print03All(); }},
        {4, [](ClsRpt_CoRpt& job, qint32, double) { job.Print04All(); }},
        {5, [](ClsRpt_CoRpt& job, qint32, double) { job.Print05All(); }},
        {6, [](ClsRpt_CoRpt& job, qint32, double) { job.Print06All(); }},
        {8, [](ClsRpt_CoRpt& job, qint32 mode, double) { job.form6Batch([&](Form6Pages& p) { p.PrintKobetsuAll(mode); }); }},
        {9, [](ClsRpt_CoRpt& job, qint32 mode, double) { job.form6Batch([&](Form6Pages& p) { p.PrintKijunKobetsuAll(mode); }); }},
        {10, [](ClsRpt_CoRpt& job, qint32 mode, double) { job.form6Batch([&](Form6Pages& p) { p.PrintChiikiAll(mode); }); }},
        {11, [](ClsRpt_CoRpt& job, qint32 mode, double) { job.form6Batch([&](Form6Pages& p) { p.PrintKijunChiikiAll(mode); }); }},
        {12, [](ClsRpt_CoRpt& job, qint32 mode, double code) { job.Print12All(mode, code); }},
        {13, [](ClsRpt_CoRpt& job, qint32 mode, double code) { job.Print13All(mode, code); }},
        {14, [](ClsRpt_CoRpt& job, qint32 mode, double) { job.Print14All(mode); }},
        {15, [](ClsRpt_CoRpt& job, qint32 mode, double) { job.Print15All(mode, job.PrintEnable(18)); }},
        {17, [](ClsRpt_CoRpt& job, qint32 mode, double) { job.Print17All(mode); }},
    };
    return steps;
}

// Binding order: the forms that always cover every area, before and after the pages of the areas
// one by one. Forms 7-2 and 8-1 are told the chosen area and cover every area all the same.
const QList<ClsRpt_CoRpt::BatchStep>& ClsRpt_CoRpt::bindingHeadSteps() {
    static const QList<BatchStep> steps = [] {
        QList<BatchStep> head;
        for (const BatchStep& step : byFormSteps())
            if (step.lnSwitch == 1 || step.lnSwitch == 2 || step.lnSwitch == 3 || step.lnSwitch == 4 ||
                step.lnSwitch == 6)
                head.append(step);
        return head;
    }();
    return steps;
}

const QList<ClsRpt_CoRpt::BatchStep>& ClsRpt_CoRpt::bindingTailSteps() {
    static const QList<BatchStep> steps = [] {
        QList<BatchStep> tail;
        for (const BatchStep& step : byFormSteps())
            if (step.lnSwitch == 12 || step.lnSwitch == 13)
                tail.append(step);
        return tail;
    }();
    return steps;
}

// The pages of one area in binding order, in this order; 6-1 and 6-2 share the area's first
// similar area, and neither is made for an area without one.
const QList<ClsRpt_CoRpt::AreaStep>& ClsRpt_CoRpt::bindingAreaSteps() {
    static const QList<AreaStep> steps{
        {{5}, [](ClsRpt_CoRpt& job, AreaRun& run, ClsTOMJyokyo& area, qint32 mode) {
             job.Print05(*run.jiten, area, mode);
         }},
        {{8, 9}, [](ClsRpt_CoRpt& job, AreaRun& run, ClsTOMJyokyo& area, qint32 mode) {
             job.similarAreaPages(run, area, mode);
         }},
        {{10}, [](ClsRpt_CoRpt& job, AreaRun& run, ClsTOMJyokyo& area, qint32 mode) {
             if (!job.m_form6)
                 return;
             run.chiiki->LoadData(area);
             job.m_form6->PrintChiiki(*run.chiiki, mode);
         }},
        {{11}, [](ClsRpt_CoRpt& job, AreaRun&, ClsTOMJyokyo& area, qint32 mode) {
             job.form6Batch([&](Form6Pages& p) { p.PrintKijunChiiki(area, mode); });
         }},
        {{14}, [](ClsRpt_CoRpt& job, AreaRun&, ClsTOMJyokyo& area, qint32 mode) {
             job.PrintHijunUchiwake(area, job.m_path, mode);
         }},
        {{15}, [](ClsRpt_CoRpt& job, AreaRun&, ClsTOMJyokyo& area, qint32 mode) {
             job.Print15ByKind(CLng(NzVal(area.COLDATA(QStringLiteral("F_CHIIKI_KBN")))), area, job.m_path, mode,
                               job.PrintEnable(18));
         }},
        {{17}, [](ClsRpt_CoRpt& job, AreaRun&, ClsTOMJyokyo& area, qint32 mode) {
             job.eachParcel(area, [&](ClsTOMTaisho& parcel) { job.PrintFukurochi(parcel, mode); });
         }},
        {{16}, [](ClsRpt_CoRpt& job, AreaRun&, ClsTOMJyokyo& area, qint32 mode) { job.PrintZanchiIchiran(area, mode); }},
        {{19}, [](ClsRpt_CoRpt& job, AreaRun&, ClsTOMJyokyo& area, qint32 mode) { job.Print19Area(area, mode); }},
        {{20}, [](ClsRpt_CoRpt& job, AreaRun&, ClsTOMJyokyo& area, qint32 mode) { job.PrintKakuchiKijun(area, mode); }},
    };
    return steps;
}

bool ClsRpt_CoRpt::anySwitchOn(const QList<qint32>& switches) const {
    for (qint32 lnSwitch : switches)
        if (PrintEnable(lnSwitch))
            return true;
    return false;
}

// ---- Public drivers ---------------------------------------------------------------------------------

void ClsRpt_CoRpt::startBatch() {
    readTitle(*m_title);
    CreateJitenShuseiObj(m_path);
}

bool ClsRpt_CoRpt::CreateRptObj(qint32 ePrintMode) {
    const qint32 before = reportPageCount();
    startBatch();
    for (const BatchStep& step : byFormSteps())
        if (PrintEnable(step.lnSwitch))
            step.run(*this, ePrintMode, 0);
    return reportPageCount() > before;
}

bool ClsRpt_CoRpt::CreateRptObj_Jyunban(qint32 ePrintMode, double& dHyojunCode) {
    const qint32 before = reportPageCount();
    startBatch();
    for (const BatchStep& step : bindingHeadSteps())
        if (PrintEnable(step.lnSwitch))
            step.run(*this, ePrintMode, dHyojunCode);
    bool perArea = false;
    for (const AreaStep& step : bindingAreaSteps())
        perArea = perArea || anySwitchOn(step.switches);
    if (perArea)
        PrintAreaSet(ePrintMode, dHyojunCode);
    for (const BatchStep& step : bindingTailSteps())
        if (PrintEnable(step.lnSwitch))
            step.run(*this, ePrintMode, dHyojunCode);
    return reportPageCount() > before;
}

// ---- Areas and parcels ------------------------------------------------------------------------------

ClsRpt_CoRpt::Areas ClsRpt_CoRpt::readAreas(double dHyojunCode) const {
    Areas areas;
    if (!m_dbOsmira)
        return areas;
    RecordsetPtr rows = dHyojunCode > 0
                            ? m_dbOsmira->openSnapshot(
                                  QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ? ORDER BY F_FUGOU").arg(areaTable()),
                                  {dHyojunCode})
                            : m_dbOsmira->openSnapshot(QStringLiteral("SELECT * FROM %1 ORDER BY F_FUGOU").arg(areaTable()));
    const auto close = qScopeGuard([&] { CloseRecordset(rows); });
    for (; !rows->eof(); rows->moveNext()) {
        auto area = std::make_unique<ClsTOMJyokyo>();
        area->RsToObj(*rows);
        areas.push_back(std::move(area));
    }
    return areas;
}

void ClsRpt_CoRpt::eachParcel(ClsTOMJyokyo& obTFmt, const std::function<void(ClsTOMTaisho&)>& step) {
    if (!m_dbOsmira)
        return;
    RecordsetPtr rows =
        m_dbOsmira->openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO").arg(parcelTable()),
                                 {obTFmt.COLDATA(QStringLiteral("F_CODE"))});
    const auto close = qScopeGuard([&] { CloseRecordset(rows); });
    for (; !rows->eof(); rows->moveNext()) {
        ClsTOMTaisho parcel;
        parcel.RsToObj(*rows);
        step(parcel);
    }
}

// ---- Forms on one template for all areas --------------------------------------------------------------

void ClsRpt_CoRpt::Print03All() {
    const Areas areas = readAreas();
    if (areas.empty())
        return;
    const auto close = qScopeGuard([this] { closeTemplate(); });
    if (!openTemplate(form3::kFile + reportFileExtension(), form3::kSheet) || !addPage())
        return;
    qint32 panel = 0;
    for (const auto& each : areas) {
        ClsTOMJyokyo& area = *each;
        // Two areas to a page.
        if (++panel > 2) {
            if (!addPage())
                return;
            panel = 1;
        }
        skipFailure([&] { PrintHijunKakaku(area, *m_title, panel); });
    }
}

void ClsRpt_CoRpt::Print04All() {
    const Areas areas = readAreas();
    if (areas.empty())
        return;
    const auto close = qScopeGuard([this] { closeTemplate(); });
    m_job.lnPageLine = 1;
    if (!openTemplate(form41::kFile + reportFileExtension(), form41::kSheet) || !addPage())
        return;
    for (const auto& each : areas) {
        ClsTOMJyokyo& area = *each;
        // The filler goes on over a new page itself when an area's rows pass the last; the test
        // here is made only before an area.
        if (m_job.lnPageLine > form41::kRows) {
            if (!addPage())
                return;
            m_job.lnPageLine = 1;
        }
        skipFailure([&] { PrintJitenShuseiRitsu(area, *m_title); });
    }
}

void ClsRpt_CoRpt::Print05All() {
    const Areas areas = readAreas();
    if (areas.empty())
        return;
    // A calculator of its own: the appraisers' rates of the job's calculator are not its rates.
    ClsJitenShuseiT calc;
    skipFailure([&] {
        calc.DBPath(m_path);
        calc.LoadData();
    });
    const auto close = qScopeGuard([this] { closeTemplate(); });
    if (!openTemplate(form42::kFile + reportFileExtension(), form42::kSheet))
        return;
    for (const auto& each : areas) {
        ClsTOMJyokyo& area = *each;
        bool copied = true;
        skipFailure([&] { copied = hendoPages(calc, area); });
        if (!copied)
            return;
    }
}

void ClsRpt_CoRpt::Print06All() {
    const Areas areas = readAreas();
    if (areas.empty())
        return;
    const auto close = qScopeGuard([this] { closeTemplate(); });
    if (!openTemplate(form5::templateStem() + reportFileExtension(), form5::sheetName()))
        return;
    bool second = false;
    for (const auto& each : areas) {
        ClsTOMJyokyo& area = *each;
        // A new sheet every second area.
        if (!second) {
            if (!addPage())
                return;
            m_job.lnPageLine = 1;
        }
        skipFailure([&] { PrintChosaCard(area, *m_title); });
        m_job.lnPageLine += 1;
        second = !second;
    }
}

// ---- Forms 7-2 and 8-1 --------------------------------------------------------------------------------

// In a batch the drawn forms are pages of the output workbook: Print_exec ends them with the rest.
void ClsRpt_CoRpt::appendCrfPage(const QString& szStem, const QString& szName,
                                 const std::function<void(const std::shared_ptr<CrfForm>&)>& fill) {
    const QString path = crfFormPath(szStem);
    CrfFormPtr obCrForm;
    // A batch fills the same forms for every area: the job reads each file once and keeps it
    // with its templates (m_templates, for the job's life; a file it could not read is not kept),
    // and each page starts from its own copy of the form as read.
    if (const auto read = m_templates.constFind(path); read != m_templates.constEnd()) {
        obCrForm = CrfFormOfBook(path, **read);
    } else if ((obCrForm = LoadCrfForm(path))) {
        m_templates.insert(path, std::make_shared<const Workbook>(*obCrForm->book));
    }
    if (!obCrForm)
        throw VbError(53, path);
    fill(obCrForm);
    if (!CopySheetToEnd(ExcelSheet(obCrForm->book, obCrForm->book->sheet(0).id()), m_job.obOutBook) ||
        !GetExcelSheet(m_job.obOutBook, m_job.obOutSheet, QString::number(m_job.obOutBook->sheetCount()), true))
        throw VbError(1004, path);
    // The form's own sheet name is no report page's; a name taken by an earlier page of the job
    // gets a number.
    QString name = szName;
    for (qint32 k = 2; SheetExists(m_job.obOutBook, name); ++k)
        name = szName + QStringLiteral("－") + QString::number(k);
    m_job.obOutBook->renameSheet(m_job.obOutSheet.index(), name);
}

void ClsRpt_CoRpt::PrintShuekiChokuSheets(ClsTOMJyokyo& obTFmt) {
    ClsTOMShuekiChoku obShueki;
    if (!formkit::readWorksheet(obShueki, obTFmt, m_dbOsmira.get()))
        return;
    for (qint32 page = 1; page <= 2; ++page)
        appendCrfPage(page == 1 ? form72::page1Stem() : form72::page2Stem(),
                      QStringLiteral("7-2(%1)").arg(page) + areaSuffix(obTFmt),
                      [&](const CrfFormPtr& obCrForm) { PrintShuekiChokuPage(obCrForm, page, obShueki, obTFmt); });
}

void ClsRpt_CoRpt::PrintSekisanSheet(ClsTOMJyokyo& obTFmt) {
    ClsTOMSekisan obSekisan;
    if (!formkit::readWorksheet(obSekisan, obTFmt, m_dbOsmira.get()))
        return;
    appendCrfPage(form81::stem(), QStringLiteral("8-1") + areaSuffix(obTFmt),
                  [&](const CrfFormPtr& obCrForm) { PrintSekisanFields(obCrForm, obSekisan, obTFmt); });
}

void ClsRpt_CoRpt::Print12All(qint32, double) {
    for (const auto& each : readAreas()) {
        ClsTOMJyokyo& area = *each;
        PrintShuekiChokuSheets(area);
    }
}

void ClsRpt_CoRpt::Print13All(qint32, double) {
    for (const auto& each : readAreas()) {
        ClsTOMJyokyo& area = *each;
        skipFailure([&] { PrintSekisanSheet(area); });
    }
}

// ---- Per-area loops -----------------------------------------------------------------------------------

void ClsRpt_CoRpt::Print14All(qint32 ePrintMode) {
    for (const auto& each : readAreas()) {
        ClsTOMJyokyo& area = *each;
        skipFailure([&] { PrintHijunUchiwake(area, m_path, ePrintMode); });
    }
}

void ClsRpt_CoRpt::Print15All(qint32 ePrintMode, bool bZeroOutput) {
    for (const auto& each : readAreas()) {
        ClsTOMJyokyo& area = *each;
        Print15ByKind(CLng(NzVal(area.COLDATA(QStringLiteral("F_CHIIKI_KBN")))), area, m_path, ePrintMode,
                      bZeroOutput);
    }
}

void ClsRpt_CoRpt::Print17All(qint32 ePrintMode) {
    for (const auto& each : readAreas()) {
        ClsTOMJyokyo& area = *each;
        // A parcel that fails, or an area whose parcels cannot be read, is passed over.
        skipFailure([&] {
            eachParcel(area, [&](ClsTOMTaisho& parcel) { skipFailure([&] { PrintFukurochi(parcel, ePrintMode); }); });
        });
    }
}

void ClsRpt_CoRpt::Print19Area(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) {
    if (!m_dbOsmira)
        return;
    QList<qint32> codes;
    skipFailure([&] {
        RecordsetPtr rows = m_dbOsmira->openSnapshot(
            QStringLiteral("SELECT %2.F_CODE FROM %2, %1 WHERE ((%2.F_JYOKYO_CODE = %1.F_CODE) AND (%1.F_CODE = ?) AND "
                           "(F_ZAN_KBN = ?)) ORDER BY %1.F_FUGOU, %2.F_GYO")
                .arg(areaTable(), parcelTable()),
            {obTFmt.COLDATA(QStringLiteral("F_CODE")), ClsTOMTaisho::kZanKbnZanchi});
        const auto close = qScopeGuard([&] { CloseRecordset(rows); });
        for (; !rows->eof(); rows->moveNext())
            codes.append(CLng(NzVal(rows->value(QStringLiteral("F_CODE")))));
    });
    for (qint32 code : codes) {
        skipFailure([&] {
            // A parcel without its compensation record makes no page. LoadData answers True for
            // one too (a record of F_CODE 0, filled from the parcel): that is no stored record.
            ClsTOMZanchi record;
            record.Clear();
            if (record.LoadData(*m_dbOsmira, m_dbZanchiRitu, code) && NzVal(record.COLDATA(QStringLiteral("F_CODE"))) > 0)
                PrintZanchiSantei(record, ePrintMode);
        });
    }
}

// ---- Binding order, area by area ------------------------------------------------------------------------

void ClsRpt_CoRpt::PrintAreaSet(qint32 ePrintMode, double dHyojunCode) {
    AreaRun run;
    // The run's own calculator: no appraisers' rates are fed into it.
    run.jiten->DBPath(m_path);
    run.jiten->LoadData();
    const auto prepare = [&](ClsYouinAll& youin, qint32 youinKbn, qint32 santeiKbn) {
        youin.setTree(true);
        youin.DBPath(m_path);
        youin.setYouinKbn(youinKbn);
        youin.setHyojunHikakuKbn(1);
        if (m_dbOsmira)
            youin.setDBObj(*m_dbOsmira);
        youin.setSanteiKbn(santeiKbn);
        youin.setLoadHijunCalc(false);
    };
    // The factor objects serve the form-6 pages only.
    if (m_form6) {
        prepare(*run.kobetsu, 1, 2);
        prepare(*run.chiiki, 2, 3);
    }
    for (const auto& each : readAreas(dHyojunCode)) {
        ClsTOMJyokyo& area = *each;
        for (const AreaStep& step : bindingAreaSteps())
            if (anySwitchOn(step.switches))
                step.run(*this, run, area, ePrintMode);
    }
}

void ClsRpt_CoRpt::similarAreaPages(AreaRun& run, ClsTOMJyokyo& obTFmt, qint32 ePrintMode) {
    if (!m_form6 || !m_dbOsmira)
        return;
    ClsTOMRuiji ruiji;
    {
        RecordsetPtr rows = m_dbOsmira->openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO").arg(ClsTOMRuiji::definition().name()),
            {obTFmt.COLDATA(QStringLiteral("F_CODE"))});
        const auto close = qScopeGuard([&] { CloseRecordset(rows); });
        if (rows->eof())
            return;
        ruiji.RsToObj(*rows);
    }
    run.kobetsu->LoadDataRuijiPrt(ruiji);
    if (PrintEnable(8))
        m_form6->PrintKobetsu(*run.kobetsu, 2, ePrintMode);
    if (PrintEnable(9))
        m_form6->PrintKijunKobetsu(*run.kobetsu, CLng(NzVal(obTFmt.COLDATA(QStringLiteral("F_CHIIKI_KBN")))),
                                   CStr(NzStr(ruiji.COLDATA(QStringLiteral("F_HYOJUN_HIJUN_NAME")))),
                                   CStr(NzStr(obTFmt.COLDATA(QStringLiteral("F_YOUTO_NAME")))), 2, ePrintMode);
}

void ClsRpt_CoRpt::form6Batch(const std::function<void(Form6Pages&)>& call) {
    // Without the form-6 pages their switches add nothing.
    if (m_form6)
        call(*m_form6);
}

}  // namespace pel
