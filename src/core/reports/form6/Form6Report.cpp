/*
 * Prints the pages of forms 6-1 to 6-4 by writing values into named cells of a template and
 * showing the circles that apply. A batch walks the areas of the case; for forms 6-1 to 6-3 it
 * loads one shared ClsYouinAll per area, and a dispatcher wraps that in a Form6Model for the
 * pager. A pager checks the region kind, opens the template, adds a page and only then fills it,
 * since put and show write to the job's current output sheet. Form 6-4 needs no factor model and
 * reads criteria records instead. Many of the cell statements run through skip, so that one
 * failure costs its own cells and the page goes on.
 */
#include "core/reports/form6/Form6Report.h"

#include "core/reports/form6/Form6Chiiki.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"

namespace pel {

using namespace form6;

namespace {

// The statement runs; in the skipping style a failure of it is passed over.
void step(bool bSkipping, const std::function<void()>& statement) {
    // Without skipping, the error goes on to the caller, which ends the column or the whole pager.
    if (!bSkipping) {
        statement();
        return;
    }
    // What the statement did before it failed stays done: of two puts in one step, the first
    // remains when the second throws. Statements that must not depend on each other therefore need
    // steps of their own.
    try {
        statement();
    } catch (const std::exception&) {
        // The cell stays as the template has it.
    }
}

void skip(const std::function<void()>& statement) {
    step(true, statement);
}

// Closes the job's template however the pager ends, so that an error passing through leaves no
// template open for the next pager.
class TemplateScope {
public:
    // The pagers make the scope before they open the template, so closeTemplate also runs when the
    // opening fails or no page can be added.
    explicit TemplateScope(ClsRpt_CoRpt& job) : m_job(job) {}
    // A destructor may not let an exception out, least of all while another error is unwinding the
    // pager: the program would end.
    ~TemplateScope() {
        try {
            m_job.closeTemplate();
        } catch (const std::exception&) {
            // Closing without saving drops the copy only.
        }
    }
    // A copy would close the job's template a second time, perhaps while the pager is still
    // filling it.
    TemplateScope(const TemplateScope&) = delete;
    TemplateScope& operator=(const TemplateScope&) = delete;

private:
    // Only a reference, so the job must outlive the scope.
    ClsRpt_CoRpt& m_job;
};

bool openForm(ClsRpt_CoRpt& job, const std::optional<form6::Sheet>& sheet) {
    // The empty sheet is tested first, since the stem may be read only from a sheet that exists.
    return sheet && job.openTemplate(sheet->stem + reportFileExtension(), sheet->sheet);
}

QString text(const TableRecord& record, const QString& column) {
    return CStr(NzStr(record.COLDATA(column)));
}

// Raises an error instead of following a null pointer. The batches call this before anything else,
// so without the database they stop before the first page.
Database& osmira(ClsRpt_CoRpt& job) {
    if (!job.DBOsmira())
        throw VbError(vberr::ObjectNotSet, QStringLiteral("オブジェクト変数が設定されていません。"));
    return *job.DBOsmira();
}

// The model of the batches of forms 6-1 and 6-2 (individual factors of a similar area and the
// comparables of its neighbourhood area's similar areas) or 6-3 (regional factors).
void setUpBatchModel(ClsYouinAll& youin, ClsRpt_CoRpt& job, Database& db, qint32 eYouinKbn, qint32 eSanteiKbn) {
    // These settings are made once per batch, before the first load, and hold for each area loaded
    // into the same model afterwards. Forms 6-1 and 6-2 pass 1 and 2 for the last two arguments,
    // form 6-3 passes 2 and 3.
    youin.setTree(true);
    youin.DBPath(job.casePath());
    youin.setYouinKbn(eYouinKbn);
    youin.setHyojunHikakuKbn(1);
    youin.setDBObj(db);
    youin.setSanteiKbn(eSanteiKbn);
    // The stored differentials are printed as they were decided.
    youin.setLoadHijunCalc(false);
}

// Every neighbourhood area by F_FUGOU with its first similar area, when it has one.
void forEachAreaWithSimilar(Database& db, const std::function<void(ClsTOMJyokyo&, ClsTOMRuiji&)>& run) {
    // An area without a similar area is passed over, so the forms that use this walk print nothing
    // for it.
    RecordsetPtr areas =
        db.openSnapshot(QStringLiteral("SELECT * FROM %1 ORDER BY F_FUGOU").arg(ClsTOMJyokyo::definition().name()));
    // Both records are refilled for the next area, so the callback must not keep references to
    // them after it returns.
    ClsTOMJyokyo area;
    ClsTOMRuiji ruiji;
    for (; !areas->eof(); areas->moveNext()) {
        area.RsToObj(*areas);
        RecordsetPtr similar = db.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO")
                                                   .arg(ClsTOMRuiji::definition().name()),
                                               {area.COLDATA(QStringLiteral("F_CODE"))});
        // The answer is kept in a variable because the recordset is closed before the callback
        // runs. The similar rows are thus not held open while a page is loaded and printed.
        const bool has = !similar->eof();
        if (has)
            ruiji.RsToObj(*similar);
        CloseRecordset(similar);
        if (has)
            run(area, ruiji);
    }
    CloseRecordset(areas);
}

// Unlike the walk above, this one also hands over areas without a similar area.
void forEachArea(Database& db, const std::function<void(ClsTOMJyokyo&)>& run) {
    RecordsetPtr areas =
        db.openSnapshot(QStringLiteral("SELECT * FROM %1 ORDER BY F_FUGOU").arg(ClsTOMJyokyo::definition().name()));
    ClsTOMJyokyo area;
    for (; !areas->eof(); areas->moveNext()) {
        area.RsToObj(*areas);
        run(area);
    }
    CloseRecordset(areas);
}

}  // namespace

// ---- Batches ---------------------------------------------------------------------------------------

void Form6Report::PrintKobetsuAll(qint32 ePrintMode) {
    // The database is fetched before the model is declared, so the model that is given it is
    // destroyed first.
    Database& db = osmira(m_job);
    ClsYouinAll youin;
    setUpBatchModel(youin, m_job, db, 1, 2);
    forEachAreaWithSimilar(db, [&](ClsTOMJyokyo&, ClsTOMRuiji& ruiji) {
        youin.LoadDataRuijiPrt(ruiji);
        PrintKobetsu(youin, 2, ePrintMode);
    });
}

void Form6Report::PrintKijunKobetsuAll(qint32 ePrintMode) {
    Database& db = osmira(m_job);
    ClsYouinAll youin;
    setUpBatchModel(youin, m_job, db, 1, 2);
    forEachAreaWithSimilar(db, [&](ClsTOMJyokyo& area, ClsTOMRuiji& ruiji) {
        youin.LoadDataRuijiPrt(ruiji);
        // The region kind and the use name are taken from the area's own record, not from the
        // model loaded for its similar area.
        PrintKijunKobetsu(youin, CLng(NzVal(area.COLDATA(QStringLiteral("F_CHIIKI_KBN")))),
                          text(ruiji, QStringLiteral("F_HYOJUN_HIJUN_NAME")),
                          text(area, QStringLiteral("F_YOUTO_NAME")), 2, ePrintMode);
    });
}

void Form6Report::PrintChiikiAll(qint32 ePrintMode) {
    Database& db = osmira(m_job);
    ClsYouinAll youin;
    setUpBatchModel(youin, m_job, db, 2, 3);
    // Regional factors are loaded from the neighbourhood area itself, so no similar area is needed
    // to get a page.
    forEachArea(db, [&](ClsTOMJyokyo& area) {
        youin.LoadData(area);
        PrintChiiki(youin, ePrintMode);
    });
}

void Form6Report::PrintKijunChiikiAll(qint32 ePrintMode) {
    // No ClsYouinAll is set up here: the page takes the area record and looks up its criteria by
    // that record's code.
    forEachArea(osmira(m_job), [&](ClsTOMJyokyo& area) { PrintKijunChiiki(area, ePrintMode); });
}

// ---- Dispatchers -----------------------------------------------------------------------------------

void Form6Report::PrintKobetsu(ClsYouinAll& obYouin, qint32 eKinrinRuiji, qint32 ePrintMode) {
    // The view lives on the stack and refers to obYouin. That is enough because the pager has
    // finished with it when it returns.
    YouinForm6Model model(obYouin);
    printKobetsu(model, eKinrinRuiji, ePrintMode);
}

void Form6Report::PrintKijunKobetsu(ClsYouinAll& obYouin, qint32 eChiikiKbn, const QString& szHijunName,
                                    const QString& szYoutoName, qint32 eKinrinRuiji, qint32 ePrintMode) {
    YouinForm6Model model(obYouin);
    printKijunKobetsu(model, eChiikiKbn, szHijunName, szYoutoName, eKinrinRuiji, ePrintMode);
}

void Form6Report::PrintChiiki(ClsYouinAll& obYouin, qint32 ePrintMode) {
    YouinForm6Model model(obYouin);
    printChiiki(model, ePrintMode);
}

void Form6Report::PrintKijunChiiki(ClsTOMJyokyo& obTFmt, qint32) {
    // An area whose kind is outside 1 to 8 gets no page, and the batch goes on with the next area.
    const qint32 kind = CLng(NzVal(obTFmt.COLDATA(QStringLiteral("F_CHIIKI_KBN"))));
    if (kind < 1 || kind > 8)
        return;
    printKijunChiikiPage(obTFmt, kind);
}

// ---- Page mechanics --------------------------------------------------------------------------------

bool Form6Report::newPage() {
    // A false answer ends the pager. The callers must not write after it, as the output sheet
    // would not be a new page of theirs.
    if (!m_job.addPage())
        return false;
    // Exactly the circles the fillers show are to be seen.
    SetShapeVisible(m_job.excelJob().obOutSheet, QString(), false);
    return true;
}

// The name is noted before the write, so m_written also lists names whose writing then failed. The
// list is kept only when one has been set.
void Form6Report::put(const QString& name, const QVariant& value) {
    if (m_written)
        m_written->append(name);
    SetRangeValue(m_job.excelJob().obOutSheet, name, value);
}

// The name is noted for hiding as well as for showing, so a shape that ends up hidden still counts
// as written.
void Form6Report::show(const QString& name, bool visible) {
    if (m_written)
        m_written->append(name);
    SetShapeVisible(m_job.excelJob().obOutSheet, name, visible);
}

// Cuts the page down to its first paper by ending the print area at the first row break. With a
// break at row 40 and an area down to row 80, only the rows to 40 are printed. A page without a
// break or a print area is left as it is.
void Form6Report::firstPaperOnly() {
    pel::Sheet& page = m_job.excelJob().obOutSheet.sheet();
    if (page.rowBreaks.isEmpty() || !page.printArea)
        return;
    page.printArea->row2 = page.rowBreaks.first();
    // The remaining breaks would lie at or below the new end of the print area, so they go too.
    page.rowBreaks.clear();
}

// Calls the filler with b, the tree row before the page's first compared land, so a page covers
// rows b + 1 to b + 3. A count of 4 gives one page (rows 2 to 4); a count of 5 gives a second with
// b = 4. The loop tests at its end, so a lone standard row still gets one page.
void Form6Report::pagesOfThree(qint32 lnTreeCnt, const std::function<void(qint32)>& page) {
    qint32 b = 1;
    do {
        if (!newPage())
            return;
        page(b);
        b += 3;
    } while (b < lnTreeCnt);
}

// Turns the page's start into pairs of tree row and column, and leaves out columns past the tree.
// With b = 4 and a count of 5, only row 5 in column 1 is filled; columns 2 and 3 stay as in the
// template.
void Form6Report::eachColumn(qint32 b, qint32 lnTreeCnt, const std::function<void(qint32, qint32)>& column) {
    for (qint32 c = 1; c <= 3; ++c) {
        if (b + c <= lnTreeCnt)
            column(b + c, c);
    }
}

// Makes a copy of the tree row's record in the class that fits its row kind. The caller owns the
// copy, so nothing done to it reaches the model. Row kinds other than 3 to 7, and rows without a
// stored record, give nullptr, which the fillers must expect.
std::unique_ptr<TableRecord> Form6Report::ColumnRecord(Form6Model& obYouin, qint32 lnTreeIndex) {
    std::unique_ptr<TableRecord> record;
    switch (obYouin.DataKbn(lnTreeIndex)) {
    case 3: record = std::make_unique<ClsTKouji>(); break;
    case 4: record = std::make_unique<ClsTKijun>(); break;
    case 5: record = std::make_unique<ClsTToriJirei>(); break;
    case 6: record = std::make_unique<ClsTOMTaisho>(); break;
    case 7: record = std::make_unique<ClsTShueki>(); break;
    default: return nullptr;
    }
    const TableRecord* stored = obYouin.DataObj(lnTreeIndex);
    if (!stored)
        return nullptr;
    record->CopyData(*stored);
    return record;
}

// Looks up the user's own title for the kind of heading. An empty answer means there is none, and
// the pagers then leave the use name they have written.
QString Form6Report::GetPrintTitle(const QString& szKind) const {
    QString title, option;
    if (szKind == QStringLiteral("地域名")) {
        title = QStringLiteral("F_PRINT02_TITLE1");
        option = QStringLiteral("F_OPTION_PRINT02");
    } else if (szKind == QStringLiteral("用途")) {
        title = QStringLiteral("F_PRINT02_TITLE2");
        option = QStringLiteral("F_OPTION_PRINT02");
    } else if (szKind == QStringLiteral("最寄り駅名タイトル１")) {
        title = QStringLiteral("F_PRINT03_TITLE1");
        option = QStringLiteral("F_OPTION_PRINT03");
    } else {
        return QString();
    }
    // The switch as stored: only 1 turns the title on, any other value leaves the use name.
    ClsTOMTitle record;
    // The titles are read from the one record with code 1. If the database or that record is
    // missing, the answer is empty rather than an error.
    record.setCOLDATA(QStringLiteral("F_CODE"), 1);
    if (!m_job.DBOsmira() || !record.ReadPrimary(*m_job.DBOsmira()))
        return QString();
    return NzVal(record.COLDATA(option)) == 1 ? text(record, title) : QString();
}

// ---- Rows of forms 6-1 and 6-3 ---------------------------------------------------------------------

std::optional<QString> form6::partText(const SurveyPart& part, const QString& value) {
    // Without a pattern the value is treated as text, and with one as a number. In the text case
    // blankZero returns the bare value, so prefix, suffix and ensure have no effect on it.
    if (part.pattern.isEmpty()) {
        if (part.blankZero)
            return Val(value) == 0 ? QString() : value;
        QString shown = value;
        // The unit is added only to a text that is not blank and does not contain it yet: with "m"
        // to ensure, both "12" and "12m" become "12m".
        if (!part.ensure.isEmpty() && !Trim(shown).isEmpty() && !shown.contains(part.ensure))
            shown += part.ensure;
        return part.prefix + shown + part.suffix;
    }
    // The division comes first, so the tests for zero and for a positive number, like the pattern,
    // see the divided number.
    const double number = Val(value) / part.divide;
    // An empty optional is a different answer from an empty text: here no text was made at all,
    // not even the prefix and suffix.
    if ((part.skipZero && number == 0) || (part.positiveOnly && number <= 0))
        return std::nullopt;
    // Zero is judged on the formatted text. With the pattern "0.0", a number of 0.04 shows as
    // "0.0" and is blanked, although it is not zero itself. The prefix and suffix are still put
    // around the blank.
    QString shown = Format(number, part.pattern);
    // A pattern that prints 0 as "0" or "0.0" prints it blank.
    if (part.blankZero && Val(shown) == 0)
        shown.clear();
    return part.prefix + shown + part.suffix;
}

// Answers the place of the rank on the scale from 1, or 0 for none. An entry may hold several
// words: "小|小さい" matches either of them, but only as a whole word. Gaps keep their place, so in a
// scale of 優る, an empty entry and 劣る, the last is grade 3.
qint32 form6::gradeOf(const QStringList& scale, const QString& rank) {
    if (rank.isEmpty())
        return 0;
    for (qint32 g = 0; g < scale.size(); ++g) {
        if (!scale[g].isEmpty() && scale[g].split(QLatin1Char('|')).contains(rank))
            return g + 1;
    }
    return 0;
}

// ---- Form 6-1 --------------------------------------------------------------------------------------

void Form6Report::printKobetsu(Form6Model& obYouin, qint32, qint32) {
    // An unreadable region kind goes to the caller as an error, while an unreadable tree count
    // below just prints nothing.
    const qint32 kind = obYouin.ChiikiKbn();
    if (kind < 1 || kind > 8)
        return;
    qint32 count = 0;
    try {
        count = obYouin.TreeCnt();
    } catch (const std::exception&) {
        return;
    }
    // The residential form has no sheet without a compared land; the others print their fixed
    // texts alone.
    if (kind == 1 ? count <= 1 : count == 0)
        return;
    bool suburban = false;
    // The use name may raise an error. The flag then stays false and the ordinary sheet of region
    // kind 3 is printed.
    skip([&] { suburban = kind == 3 && obYouin.YoutoName() == suburbanYouto(); });
    TemplateScope scope(m_job);
    if (!openForm(m_job, templateOf(kKobetsu, kind, suburban)))
        return;
    const QList<SurveyRow>& rows = surveyRows(kind, suburban);
    const qint32 second = surveySecondFrom(kind);
    // The row numbers are used as half-open ranges: the first half runs from 1 up to but not
    // including second, the other from second to end. This needs the list to end with its highest
    // number. A second of 0 means that the sheet has one half only.
    const qint32 end = rows.isEmpty() ? 0 : rows.last().n + 1;
    // Both halves are filled page by page, because an earlier page can no longer be reached once
    // newPage has run. The last step keeps the second paper only if tree row b + 3 exists: with b
    // = 1, a count of 3 drops it and a count of 4 keeps it.
    pagesOfThree(count, [&](qint32 b) {
        eachColumn(b, count, [&](qint32 lnTree, qint32 lnCol) {
            setKobetsuHeader(obYouin, lnTree, lnCol);
            setSurveyRows(obYouin, rows, 1, second ? second : end, lnTree, lnCol);
        });
        // This must follow the first half, whose headers write the use name into the same two
        // cells for each column.
        if (kind == 1) {
            // The user's title replaces the use name the headers wrote.
            skip([&] {
                const QString title = GetPrintTitle(QStringLiteral("用途"));
                if (!title.isEmpty()) {
                    put(QStringLiteral("F_YOUTO_NAME"), title);
                    put(QStringLiteral("F_YOUTO_NAME2"), title);
                }
            });
        }
        if (second) {
            eachColumn(b, count, [&](qint32 lnTree, qint32 lnCol) {
                if (surveySecondHeader(kind))
                    setKobetsuHeader2(obYouin, lnTree, lnCol);
                setSurveyRows(obYouin, rows, second, end, lnTree, lnCol);
            });
        }
        // The second paper holds the third compared land.
        if (b + 3 > count)
            firstPaperOnly();
    });
}

// Repeats the symbol and the address at the head of the second half. Without a column record the
// address is written as an empty text, and unlike in setKobetsuHeader line breaks inside it are
// kept.
void Form6Report::setKobetsuHeader2(Form6Model& obYouin, qint32 lnTreeIndex, qint32 lnCol) {
    std::unique_ptr<TableRecord> column;
    skip([&] { column = ColumnRecord(obYouin, lnTreeIndex); });
    skip([&] { put(QStringLiteral("F_FUGOU2_%1").arg(lnCol), obYouin.PrintFugouFromIndex(lnTreeIndex)); });
    skip([&] {
        put(QStringLiteral("F_SHOZAI2_%1").arg(lnCol),
            column ? RTrim(text(*column, QStringLiteral("F_SHOZAI"))) : QString());
    });
}

// Fills one column with the rows numbered from first up to but not including last, then the
// totals. The column record and the use name are read once here and shared by all the rows.
void Form6Report::setSurveyRows(Form6Model& obYouin, const QList<SurveyRow>& rows, qint32 first, qint32 last,
                                qint32 lnTreeIndex, qint32 lnCol) {
    std::unique_ptr<TableRecord> column;
    skip([&] { column = ColumnRecord(obYouin, lnTreeIndex); });
    QString youto;
    // Kept apart from the name itself, because an empty use name that was read is different from
    // one that could not be read.
    bool youtoKnown = false;
    try {
        youto = obYouin.YoutoName();
        youtoKnown = true;
    } catch (const std::exception&) {
        // The rows that depend on the use are left out.
    }
    for (const SurveyRow& row : rows) {
        if (row.n < first || row.n >= last)
            continue;
        setSurveyRow(obYouin, row, column.get(), youto, youtoKnown, lnTreeIndex, lnCol);
        // The condition's total follows its last row, whether that row printed or not.
        if (row.total > 0) {
            skip([&] {
                put(QStringLiteral("F_TOTALKAKUSA%1_%2").arg(row.total).arg(lnCol),
                    obYouin.JyokenShuseiKakusaString(lnTreeIndex, row.jyoken));
            });
        }
    }
    // The overall total belongs to the range that reaches the last row. With rows up to 40 and a
    // second half from 20, the call for 1 to 20 leaves it out and the call for 20 to 41 writes it.
    if (!rows.isEmpty() && last > rows.last().n) {
        skip([&] {
            const QString total = obYouin.TotalShuseiKakusaString(lnTreeIndex);
            put(QStringLiteral("F_TOTALKAKUSA_%1").arg(lnCol), total);
            put(QStringLiteral("F_KAKUSA_REV_%1").arg(lnCol), total);
        });
    }
}

namespace {

// The circle of the rank on the row's scale (a word or its alternative); 0 for none. A blank rank
// never matches, not even a gap of the scale.
qint32 circleOf(const SurveyRow& row, const QString& rank) {
    // Unlike gradeOf, this compares whole entries and takes the second wording from a parallel
    // list, which may be shorter than the scale. Such a match gives the same circle number as the
    // main word in that place.
    if (rank.isEmpty())
        return 0;
    for (qint32 g = 0; g < row.scale.size(); ++g) {
        if (row.scale[g] == rank || (g < row.altScale.size() && row.altScale[g] == rank))
            return g + 1;
    }
    return 0;
}

}  // namespace

// Writes one part of a row's content and answers the text. The caller keeps it, since a row
// without a scale uses its last text as the rank for the differential.
QString Form6Report::setSurveyPart(Form6Model& obYouin, const SurveyRow& row, const SurveyPart& part,
                                   const TableRecord* obColumn, qint32 lnTreeIndex, qint32 lnCol) {
    const QString item = part.item.isEmpty() ? row.komoku : part.item;
    const QString value = obYouin.DataValue(lnTreeIndex, row.jyoken, item);
    QString written;
    // The order of the branches matters: blankZero comes before all the others, so such a part
    // prints its raw value without pattern, prefix or suffix.
    if (part.blankZero) {
        written = Val(value) == 0 ? QString() : value;
    } else if (part.slope) {
        written = value;
        // A blank slope prints as 0 when the land has a rank for the item, and stays blank when it
        // has none.
        if (Trim(value).isEmpty() && !Trim(obYouin.RankValue(lnTreeIndex, row.jyoken, item)).isEmpty())
            written = QStringLiteral("0");
    } else if (part.area) {
        double check = 0;
        // Caught here and not left to the caller's skip, so that an unreadable flag costs only the
        // choice of the pattern and the area is still printed.
        try {
            check = obColumn ? NzVal(obColumn->COLDATA(QStringLiteral("F_CHISEKI_CHECK"))) : 0;
        } catch (const std::exception&) {
            check = 0;
        }
        // With the flag at 1 an area of 1234.5 prints as "1,234.50"; otherwise the part's own
        // pattern decides.
        written = Format(Val(value), check == 1 ? QStringLiteral("#,##0.00") : part.pattern);
    } else if (part.pattern.isEmpty()) {
        written = part.prefix + value + part.suffix;
    } else {
        const double number = Val(value);
        // Nothing is written, so the cell stays as in the template. The empty answer still
        // replaces the text the caller kept from an earlier part.
        if ((part.skipZero && number == 0) || (part.positiveOnly && number <= 0))
            return QString();
        written = part.prefix + Format(number, part.pattern) + part.suffix;
    }
    // For row 12 in column 3 the name is F_DATA12_3, or F_DATA12_2_3 for a part with cell "2".
    put(part.cell.isEmpty() ? QStringLiteral("F_DATA%1_%2").arg(row.n).arg(lnCol)
                            : QStringLiteral("F_DATA%1_%2_%3").arg(QString::number(row.n), part.cell).arg(lnCol),
        written);
    return written;
}

// Prints one row for one column in a fixed order: whether the row applies, its content, the circle
// of its rank and last the differential. The steps pass the item, the rank and the text last
// written on to one another, so changing their order changes the differential that is asked for.
void Form6Report::setSurveyRow(Form6Model& obYouin, const SurveyRow& row, const TableRecord* obColumn,
                               const QString& youto, bool youtoKnown, qint32 lnTreeIndex, qint32 lnCol) {
    const bool byUse = !row.uses.isEmpty() || !row.diffOnlyUses.isEmpty() || !row.circleUses.isEmpty();
    if (byUse && !youtoKnown)
        return;
    // For these uses the row prints its differential alone. They also get past the test of uses
    // that follows.
    const bool diffOnly = row.diffOnlyUses.contains(youto);
    // With exceptUses false the list names the uses that print the row; with true it names those
    // that do not. For a list holding only A, use B is left out in the first case and A in the
    // second.
    if (!diffOnly && !row.uses.isEmpty() && row.uses.contains(youto) == row.exceptUses)
        return;
    qint16 dash = 1;
    if (row.content == SurveyContent::StandardRanked) {
        // A standard row whose rank cannot be read counts as ranked.
        bool ranked = true;
        // The question goes to tree row 1, the standard row, not to the land of this column. If
        // the standard row has no rank, the row stays empty in each column, differential included.
        try {
            ranked = !Trim(obYouin.RankValue(1, row.jyoken, row.komoku)).isEmpty();
        } catch (const std::exception&) {
            ranked = true;
        }
        if (!ranked)
            return;
        dash = 0;
    }
    const QString n = QString::number(row.n);
    const QString col = QString::number(lnCol);
    const auto data = [&](const QString& item) { return obYouin.DataValue(lnTreeIndex, row.jyoken, item); };
    const auto cell = [&](const QString& part) {
        return part.isEmpty() ? QStringLiteral("F_DATA%1_%2").arg(n, col)
                              : QStringLiteral("F_DATA%1_%2_%3").arg(n, part, col);
    };
    // Each part has its own skip, so a failing part does not stop the next ones. It also leaves
    // written as the last successful part set it.
    const auto parts = [&](const QList<SurveyPart>& list, QString& written) {
        for (const SurveyPart& part : list)
            skip([&] { written = setSurveyPart(obYouin, row, part, obColumn, lnTreeIndex, lnCol); });
    };
    // Both rank and item are arguments because some rows end up with another item than their own
    // by the time this is called.
    const auto kakusa = [&](const QString& item, const QString& rank) {
        return row.diff == SurveyDiff::OneDecimal
                   ? obYouin.ShuseiKakusaString(lnTreeIndex, row.jyoken, item, dash, rank)
                   : obYouin.ShuseiKakusaString2(lnTreeIndex, row.jyoken, item, dash, rank);
    };
    const QString kakusaCell = QStringLiteral("F_KAKUSA%1_%2").arg(n, col);
    // The row's item: the one whose rank and differential it prints.
    QString komoku = row.komoku;
    // The text written last into a content cell: the rank of the rows without circles.
    QString written;
    QString rank;
    // Set when the content step has already settled the rank, even an empty one, so that it is not
    // read again for the circle.
    bool rankRead = false;
    bool finished = false;
    if (!diffOnly) {
        switch (row.content) {
        case SurveyContent::Parts:
        case SurveyContent::StandardRanked: parts(row.parts, written); break;
        case SurveyContent::Choice:
            skip([&] {
                // A content that is not in the list gives -1 from indexOf and so 0 here, and no
                // circle is shown.
                const qint32 k = qint32(row.choices.indexOf(Trim(data(row.komoku)))) + 1;
                if (k > 0)
                    show(cell(QString::number(k)), true);
            });
            break;
        case SurveyContent::Division: {
            parts(row.parts, written);
            const SurveyMark* matched = nullptr;
            skip([&] {
                // The division is stored under an item of its own, named by the row's item with
                // the row's kubun text appended.
                const QString kubun = Trim(data(row.komoku + row.kubun));
                for (const SurveyMark& mark : row.marks) {
                    // The first match wins, so a mark that takes any text has to stand after the
                    // marks with particular words, or those would never be reached.
                    if (mark.anyText ? !kubun.isEmpty() : kubun == mark.word) {
                        matched = &mark;
                        break;
                    }
                }
            });
            // If the division could not be read or matches no mark, only the row's common parts
            // are printed.
            if (matched) {
                if (matched->circle > 0)
                    skip([&] { show(cell(QString::number(matched->circle)), true); });
                parts(matched->parts, written);
            }
            break;
        }
        case SurveyContent::Corner:
            skip([&] {
                // The kind of corner decides which further item is read, the direction or the
                // frontage. For any other kind the cell is not written.
                const QString kind = Trim(data(row.komoku));
                if (kind == QStringLiteral("角地") || kind == QStringLiteral("準角地"))
                    put(cell(QString()), QStringLiteral("方位  ") + data(row.komoku + QStringLiteral("-方位")));
                else if (kind == QStringLiteral("接面道路"))
                    put(cell(QString()), QStringLiteral("接面  ") + data(row.komoku + QStringLiteral("-接面")));
            });
            break;
        case SurveyContent::HighVoltage:
            skip([&] {
                const double area = Val(data(row.komoku));
                const double share = Val(data(row.komoku + QStringLiteral("-総面積に対し")));
                const QString line1 = area == 0 ? QString()
                                                : QStringLiteral("高圧線下地積( ") +
                                                      Format(area, QStringLiteral("##0.0")) + QStringLiteral(" )㎡");
                const QString line2 = share == 0 ? QString()
                                                 : QStringLiteral("総面積に対し( ") +
                                                       Format(share, QStringLiteral("##0")) + QStringLiteral(" )％");
                // The line break is put in only after a first line, so that a share alone does not
                // start on an empty line. An area of 12.5 and a share of 30 print on two lines;
                // when both are zero the cell is written empty.
                written = line1 + (Trim(line1).isEmpty() ? QString() : QStringLiteral("\n")) + line2;
                put(cell(QString()), written);
            });
            break;
        case SurveyContent::RoadCount:
            skip([&] {
                rank = obYouin.RankValue(lnTreeIndex, row.jyoken, row.komoku);
                rankRead = true;
                // A rank that has a circle is shortened to its first character in the cell, as the
                // circle tells the rest. A rank off the scale is printed in full.
                put(cell(QString()), circleOf(row, rank) > 0 ? firstCharacter(rank) : rank);
            });
            break;
        case SurveyContent::SharedRoads:
            // This content writes its own circles and differentials, so the common step at the end
            // must not overwrite them.
            finished = true;
            skip([&] { put(kakusaCell, QStringLiteral("－  ")); });
            // A later item overwrites an earlier one's cells; the circles shown stay.
            for (const QString& item : row.choices) {
                skip([&] {
                    const QString itemRank = obYouin.RankValue(lnTreeIndex, row.jyoken, item);
                    // The return leaves only this item's lambda, and the loop goes on with the
                    // next item. If no item has a rank, the dash written before the loop remains.
                    if (Trim(itemRank).isEmpty())
                        return;
                    // This name carries no column number, so all columns of the page share the
                    // cell and the last one to write it decides its text.
                    put(QStringLiteral("F_DATA%1_0").arg(n), firstCharacter(item));
                    put(cell(QString()), data(item));
                    const qint32 g = circleOf(row, itemRank);
                    if (g > 0)
                        show(QStringLiteral("F_CIR%1_%2_%3").arg(n).arg(g).arg(col), true);
                    put(kakusaCell, kakusa(item, itemRank));
                });
            }
            break;
        case SurveyContent::PriceLevel:
            skip([&] {
                for (qint32 i = 0; i < row.parts.size(); ++i) {
                    const SurveyPart& part = row.parts[i];
                    // Set before the content is tested, since the differential at the end is asked
                    // for under this item even when no item has any content.
                    komoku = part.item;
                    const QString content = Trim(data(part.item));
                    if (content.isEmpty())
                        continue;
                    // Only the first item's content can name a circle through the choices. If it
                    // is the second choice, circle 2 is shown; a content not among them, or a
                    // later item, takes the circle numbered by its part's cell.
                    const qint32 named = i == 0 ? qint32(row.choices.indexOf(content)) + 1 : 0;
                    show(cell(QString::number(named > 0 ? named : part.cell.toInt())), true);
                    // If this read fails, rankRead stays false and the rank is tried once more
                    // below under the same item.
                    rank = obYouin.RankValue(lnTreeIndex, row.jyoken, komoku);
                    break;
                }
                // Without any content the last item is the row's, with an empty rank.
                rankRead = true;
            });
            break;
        }
    }
    // Done after the content and before the rank, so the content comes from the row's own item
    // while rank and differential come from whichever road item is rated. On an error the item
    // stays as it was.
    if (row.ratedRoad)
        skip([&] { komoku = RatedRoadItem(obYouin, lnTreeIndex, row.jyoken); });
    if (!finished) {
        if (row.scale.isEmpty()) {
            // A row without circles has no rank to show, so its printed text is handed over as the
            // rank. For a row that prints its differential alone that text is empty.
            rank = written;
        } else if (!diffOnly) {
            skip([&] {
                if (!rankRead)
                    rank = obYouin.RankValue(lnTreeIndex, row.jyoken, komoku);
                const qint32 g = circleOf(row, rank);
                // The use can suppress the circle only. The rank has been read by then and still
                // goes into the differential.
                if (g > 0 && (row.circleUses.isEmpty() || row.circleUses.contains(youto)))
                    show(QStringLiteral("F_CIR%1_%2_%3").arg(n).arg(g).arg(col), true);
            });
        }
        // The dash remains if the differential cannot be found; otherwise the next statement
        // overwrites it.
        if (row.dashFirst)
            skip([&] { put(kakusaCell, QStringLiteral("－  ")); });
        skip([&] { put(kakusaCell, kakusa(komoku, rank)); });
    }
}

// The use name is the same for each column, so writing it again changes nothing and one successful
// column is enough.
void Form6Report::setKobetsuHeader(Form6Model& obYouin, qint32 lnTreeIndex, qint32 lnCol) {
    skip([&] {
        const QString youto = GetPrintYoutoName(obYouin.YoutoName());
        put(QStringLiteral("F_YOUTO_NAME"), youto);
        put(QStringLiteral("F_YOUTO_NAME2"), youto);
    });
    std::unique_ptr<TableRecord> column;
    skip([&] { column = ColumnRecord(obYouin, lnTreeIndex); });
    skip([&] { put(QStringLiteral("F_FUGOU1_%1").arg(lnCol), obYouin.PrintFugouFromIndex(lnTreeIndex)); });
    skip([&] {
        QString shozai = column ? RTrim(text(*column, QStringLiteral("F_SHOZAI"))) : QString();
        // Line breaks are taken out so that the address runs on as a single text in its cell.
        shozai.remove(QStringLiteral("\r\n"));
        put(QStringLiteral("F_SHOZAI1_%1").arg(lnCol), shozai);
    });
}

// ---- Form 6-3 --------------------------------------------------------------------------------------

void Form6Report::printChiiki(Form6Model& obYouin, qint32) {
    const qint32 kind = obYouin.ChiikiKbn();
    if (kind < 1 || kind > 8)
        return;
    // Nothing is skipped here, so an error of the model ends the pager. The count is tested before
    // the use name is read, because that raises an error on an empty tree.
    const qint32 count = obYouin.TreeCnt();
    if (count == 0)
        return;
    const bool suburban = kind == 3 && obYouin.YoutoName() == suburbanYouto();
    TemplateScope scope(m_job);
    if (!openForm(m_job, templateOf(kChiiki, kind, suburban)))
        return;
    const ChiikiSheet& sheet = chiikiSheet(kind, suburban);
    // The standard area in column 4 on every page, then the compared areas of the page.
    const auto filler = [&](qint32 b, qint32 part) {
        // Each page starts from the template again, so the standard area, tree row 1, has to be
        // filled on each of them.
        setChiikiFiller(obYouin, sheet, part, 1, 4);
        eachColumn(b, count, [&](qint32 lnTree, qint32 lnCol) { setChiikiFiller(obYouin, sheet, part, lnTree, lnCol); });
    };
    // The first paper holds the standard area and compared area 1. With b = 1, a count of 2
    // therefore drops the second paper and a count of 3 keeps it.
    pagesOfThree(count, [&](qint32 b) {
        filler(b, 1);
        // The user's title goes in after the first half and before the second. An empty title
        // leaves both cells alone.
        if (sheet.userTitle) {
            const QString title = GetPrintTitle(QStringLiteral("用途"));
            if (!title.isEmpty()) {
                put(QStringLiteral("F_YOUTO_NAME"), title);
                put(QStringLiteral("F_YOUTO_NAME2"), title);
            }
        }
        if (sheet.second > 0)
            filler(b, 2);
        // The second paper holds compared areas 2 and 3.
        if (b + 2 > count)
            firstPaperOnly();
    });
}

// ---- Form 6-4 --------------------------------------------------------------------------------------

void Form6Report::printKijunChiikiPage(ClsTOMJyokyo& obTFmt, qint32 eChiikiKbn) {
    // Prints one page for the area from the criteria stored under its code. The items are looked
    // up one by one, and an error in a lookup ends the page, while the use name alone may fail
    // without harm.
    const QString youto = text(obTFmt, QStringLiteral("F_YOUTO_NAME"));
    TemplateScope scope(m_job);
    // The test runs from left to right, so a page is added only after the template has been
    // opened.
    if (!openForm(m_job, templateOf(kKijunChiiki, eChiikiKbn, youto == suburbanYouto())) || !newPage())
        return;
    skip([&] { put(QStringLiteral("F_YOUTO_NAME"), GetPrintYoutoName(youto)); });
    ClsTKijunNintei_Chiiki criteria;
    for (const ChiikiItem& item : chiikiItems(eChiikiKbn)) {
        if (!usePrints(item.use, youto))
            continue;
        // One record serves all items. It is cleared so that no field of the item before takes
        // part in the next lookup, and then gets the four fields that tell which criteria to read.
        criteria.Clear();
        criteria.setCOLDATA(QStringLiteral("F_PARENT_CODE"), obTFmt.COLDATA(QStringLiteral("F_CODE")));
        criteria.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), obTFmt.COLDATA(QStringLiteral("F_CHIIKI_KBN")));
        criteria.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), item.jyoken);
        criteria.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), item.komoku);
        SetKijunChiikiCells(item.kind, item.base, criteria);
    }
}

// Writes the bounds of one item into its cells. If there is no such criteria record, the cells
// keep what the template shows.
void Form6Report::SetKijunChiikiCells(qint32 kind, const QString& base, ClsTKijunNintei_Chiiki& obRec) {
    if (!obRec.ReadOtherKey(osmira(m_job)))
        return;
    const QList<CriteriaCell> cells = criteriaCells(kind, base);
    bool anyNumber = false;
    for (const CriteriaCell& cell : cells) {
        // The rank picks the pair of columns: rank 3 reads F_DATA3_S and F_DATA3_E, and the cell's
        // bound then decides which of the two is printed.
        const QString start = text(obRec, QStringLiteral("F_DATA%1_S").arg(cell.rank));
        const QString end = text(obRec, QStringLiteral("F_DATA%1_E").arg(cell.rank));
        QString value;
        switch (cell.bound) {
        case Bound::Start: value = start; break;
        case Bound::End: value = end; break;
        // The two mixed bounds differ only in which side is preferred. A start of 5 with a blank
        // end gives 5 under either of them.
        case Bound::EndOrStart: value = Trim(end).isEmpty() ? start : end; break;
        case Bound::StartOrEnd: value = Trim(start).isEmpty() ? end : start; break;
        }
        put(cell.name, value);
        // A zero does not count as a number here, so a range of zeros is treated like a blank one.
        anyNumber = anyNumber || NzVal(value) != 0;
    }
    // A range without any bound to read prints as empty, whatever the template shows there.
    if (criteriaClears(kind) && !anyNumber) {
        // Whether to clear is known only after all cells have been looked at, hence a second pass
        // over cells already written.
        for (const CriteriaCell& cell : cells)
            put(cell.name, QString());
    }
}

// ---- Form 6-2 --------------------------------------------------------------------------------------

void Form6Report::printKijunKobetsu(Form6Model& obYouin, qint32 eChiikiKbn, const QString&, const QString& szYoutoName,
                                    qint32, qint32) {
    if (eChiikiKbn < 1 || eChiikiKbn > 8)
        return;
    // The industrial pager alone lets its errors through.
    const bool skipping = eChiikiKbn != 4;
    qint32 count = 0;
    try {
        count = obYouin.TreeCnt();
    } catch (const std::exception&) {
        if (!skipping)
            throw;
        return;
    }
    // Row 1 is the standard row, so without a second row there is no compared land to print.
    if (count <= 1)
        return;
    TemplateScope scope(m_job);
    bool opened = false;
    // If the opening or the new page throws in the skipping style, opened stays false and the
    // pager ends quietly.
    step(skipping, [&] { opened = openForm(m_job, templateOf(kKijunKobetsu, eChiikiKbn, false)) && newPage(); });
    if (!opened)
        return;
    // Held in a function because the moment of writing depends on the region kind. The kind also
    // decides whether a blank name is written over the template's text and whether the name is
    // first turned into its print form.
    const auto youto = [&] {
        switch (kobetsuYouto(eChiikiKbn)) {
        case KobetsuYouto::Always: put(QStringLiteral("F_YOUTO_NAME"), szYoutoName); break;
        case KobetsuYouto::NotBlank:
            if (!Trim(szYoutoName).isEmpty())
                put(QStringLiteral("F_YOUTO_NAME"), szYoutoName);
            break;
        case KobetsuYouto::NotBlankPrintForm:
            if (!Trim(szYoutoName).isEmpty())
                put(QStringLiteral("F_YOUTO_NAME"), GetPrintYoutoName(szYoutoName));
            break;
        case KobetsuYouto::Never: break;
        }
    };
    // The residential pager writes the use name after its columns, the others before them.
    if (eChiikiKbn != 1)
        step(skipping, youto);
    // This form has a single page: columns 1 to 3 take tree rows 2 to 4, as far as they exist.
    for (qint32 c = 1; c <= 3; ++c) {
        if (c + 1 <= count)
            step(skipping, [&] { setKijunKobetsuColumn(obYouin, eChiikiKbn, c + 1, c, skipping); });
    }
    if (eChiikiKbn == 1)
        step(skipping, youto);
}

// Reads one value of the criteria chosen for a land and region kind, from the first matching row
// by F_CODE. A missing record, a missing database, no matching row and a failed query all give an
// empty text, so callers cannot tell them apart. Each call runs its own query.
QString Form6Report::GetKijunNinteiData(Form6Model& obYouin, const TableRecord* obColumn, qint32 lnTreeIndex,
                                        const QString& szKomokuName, qint32 lnData) const {
    if (!obColumn || !m_job.DBHikaku())
        return QString();
    try {
        RecordsetPtr rs = m_job.DBHikaku()->openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE F_HIKAKU_KBN = ? AND F_PARENT_CODE = ? AND F_CHIIKI_KBN = ? "
                           "AND F_KOMOKU_NAME = ? ORDER BY F_CODE")
                .arg(ClsTKijunNintei::definition().name()),
            {hikakuKbnOf(obYouin.DataKbn(lnTreeIndex)), obColumn->COLDATA(QStringLiteral("F_CODE")),
             obYouin.ChiikiKbn(), szKomokuName});
        QString value;
        if (!rs->eof())
            value = Trim(CStr(NzStr(rs->value(lnData == 2 ? QStringLiteral("F_DATA2") : QStringLiteral("F_DATA1")))));
        CloseRecordset(rs);
        return value;
    } catch (const std::exception&) {
        return QString();
    }
}

void Form6Report::setKijunKobetsuColumn(Form6Model& obYouin, qint32 eChiikiKbn, qint32 lnTreeIndex, qint32 lnCol,
                                        bool bSkipping) {
    // The forest filler's failure ends its column; the others go on with the next row.
    const bool skipping = bSkipping && eChiikiKbn != 6;
    std::unique_ptr<TableRecord> column;
    step(skipping, [&] { column = ColumnRecord(obYouin, lnTreeIndex); });
    step(skipping, [&] { put(QStringLiteral("F_FUGOU_%1").arg(lnCol), obYouin.PrintFugouFromIndex(lnTreeIndex)); });
    // Region kind 2 has its own filler, which takes the item names from the data instead of a
    // fixed list of rows.
    if (eChiikiKbn == 2) {
        setKijunKobetsuBessou(obYouin, column.get(), lnTreeIndex, lnCol);
        return;
    }
    QString youto;
    step(skipping, [&] { youto = obYouin.YoutoName(); });
    const auto value = [&](const KobetsuRow& row, qint32 lnData) {
        return GetKijunNinteiData(obYouin, column.get(), lnTreeIndex, row.komoku, lnData);
    };
    for (const KobetsuRow& row : kobetsuRows(eChiikiKbn)) {
        if (!usePrints(row.use, youto))
            continue;
        const QString n = QString::number(row.n);
        const QString col = QString::number(lnCol);
        // One step covers the whole row, so when skipping a row that fails halfway keeps the cells
        // it has already written.
        step(skipping, [&] {
            switch (row.content) {
            case KobetsuContent::Value1:
            case KobetsuContent::Value2:
                put(QStringLiteral("F_DATA%1_%2").arg(n, col),
                    value(row, row.content == KobetsuContent::Value1 ? 1 : 2));
                break;
            case KobetsuContent::Range:
                put(QStringLiteral("F_DATA%1_1_%2").arg(n, col), value(row, 1));
                put(QStringLiteral("F_DATA%1_2_%2").arg(n, col), value(row, 2));
                break;
            // These three rows differ only in the cell they fill, the first, second or third of
            // the row; all of them read the first value.
            case KobetsuContent::MikomPart1:
            case KobetsuContent::MikomPart2:
            case KobetsuContent::MikomPart3: {
                const qint32 part = row.content == KobetsuContent::MikomPart1   ? 1
                                    : row.content == KobetsuContent::MikomPart2 ? 2
                                                                                : 3;
                put(QStringLiteral("F_DATA%1_%2_%3").arg(n).arg(part).arg(col), value(row, 1));
                break;
            }
            case KobetsuContent::Circles: {
                // The stored word gives the circle by its place in the row's list; a word that is
                // not listed gives 0 and no circle.
                const qint32 g = qint32(row.words.indexOf(Trim(value(row, 1)))) + 1;
                if (g > 0)
                    show(QStringLiteral("F_CIR%1_%2_%3").arg(n).arg(g).arg(col), true);
                break;
            }
            case KobetsuContent::Height:
                put(QStringLiteral("F_DATA%1_%2").arg(n, col), heightText(value(row, 1), value(row, 2)));
                break;
            case KobetsuContent::Sidewalk: {
                const QString width = value(row, 1);
                // A blank or non-numeric width counts as 0, so it shows circle 2 and writes no
                // width.
                if (Val(width) == 0) {
                    show(QStringLiteral("F_CIR%1_2_%2").arg(n, col), true);
                } else {
                    show(QStringLiteral("F_CIR%1_1_%2").arg(n, col), true);
                    put(QStringLiteral("F_DATA%1_%2").arg(n, col), width);
                }
                break;
            }
            case KobetsuContent::Hazard: {
                // Anything but 有, including a blank value or a failed read, shows shape 3. Both
                // shapes are set each time, so exactly one of them is seen, and the detail is
                // written only beside the first.
                const bool present = Trim(value(row, 1)) == QStringLiteral("有");
                show(QStringLiteral("F_DATA%1_1_%2").arg(n, col), present);
                if (present)
                    put(QStringLiteral("F_DATA%1_2_%2").arg(n, col), value(row, 2));
                show(QStringLiteral("F_DATA%1_3_%2").arg(n, col), !present);
                break;
            }
            }
        });
    }
}

// Fills the rows block by block, one query for each condition, and takes the items in the order of
// their codes. A block that fails leaves the other blocks to be printed.
void Form6Report::setKijunKobetsuBessou(Form6Model& obYouin, const TableRecord* obColumn, qint32 lnTreeIndex,
                                        qint32 lnCol) {
    if (!obColumn || !m_job.DBHikaku())
        return;
    const qint32 hikakuKbn = hikakuKbnOf(obYouin.DataKbn(lnTreeIndex));
    for (const VillaBlock& block : villaBlocks()) {
        skip([&] {
            RecordsetPtr rs = m_job.DBHikaku()->openSnapshot(
                QStringLiteral("SELECT * FROM %1 WHERE F_HIKAKU_KBN = ? AND F_PARENT_CODE = ? AND F_CHIIKI_KBN = ? "
                               "AND F_JYOKEN_NAME = ? ORDER BY F_CODE")
                    .arg(ClsTKijunNintei::definition().name()),
                {hikakuKbn, obColumn->COLDATA(QStringLiteral("F_CODE")), obYouin.ChiikiKbn(), block.jyoken});
            // The titles come from the first compared land; the others' values fall on the rows by
            // their place in their own lists.
            for (qint32 i = block.first; !rs->eof() && i < block.first + kVillaBlockRows; ++i, rs->moveNext()) {
                // Record and row advance together from the block's first row: in a block starting
                // at row 11, the third record falls on row 13. Records beyond the block's rows are
                // left out, and rows without a record stay as in the template.
                const auto field = [&](const char* name) { return Trim(CStr(NzStr(rs->value(QLatin1String(name))))); };
                if (lnCol == 1) {
                    put(QStringLiteral("F_KOMOKU%1_1").arg(i), field("F_BIG_KOMOKU_NAME"));
                    put(QStringLiteral("F_KOMOKU%1_2").arg(i), field("F_KOMOKU_NAME"));
                }
                put(QStringLiteral("F_DATA%1_%2").arg(i).arg(lnCol), field("F_DATA1"));
            }
            CloseRecordset(rs);
        });
    }
}

// Each call of the returned function makes a new set of pages for the job, owned by whoever called
// it.
Form6PagesFactory form6PagesFactory() {
    return [](ClsRpt_CoRpt& job) { return std::make_unique<Form6Report>(job); };
}

}  // namespace pel
