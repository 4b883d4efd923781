/*
 * Builds the comparison-price sheet of an area apart from its widgets. Rows are first assembled as
 * plain values, one for the standard land and one per filled comparable slot, and only then
 * written to a grid that LayOutHijunKakakuGrid has prepared. The column table drives both the
 * layout and the cell writing, so the cell positions used by the row builders must stay in step
 * with it. The average price comes out of the same pass that builds the comparable rows. Saving
 * and printing share one read of the area by its code, and each decides what a vanished row means.
 */
#include "core/areas/HijunKakakuSheet.h"

#include "core/common/ClaSpread.h"
#include "core/common/CoRpt.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTToriJirei.h"

#include <memory>

namespace pel {

namespace {

QString text(const TableRecord& rec, const char* column) {
    return NzStr(rec.COLDATA(QLatin1String(column))).toString();
}
double number(const TableRecord& rec, const char* column) {
    return NzVal(rec.COLDATA(QLatin1String(column)));
}
QString wholeText(const TableRecord& rec, const char* column) {
    return CStr(number(rec, column));
}
QString chiikiName(const TableRecord& rec) {
    return GetChiikiKbnName(qint16(CLng(number(rec, "F_CHIIKI_KBN"))));
}

// Columns 11 to 20 (所在地 … 備考) but 14, from a land's own columns.
void setDescription(HijunKakakuRow& row, const TableRecord& land, const char* shozaiColumn) {
    // The index is the column number less one. cells[13], column 14, is left to the callers, which
    // put 類似地域 or 近隣地域 there. The address column is a parameter because a comparable keeps it in
    // F_SHOZAI and an area in F_HYOJUN_SHOZAI.
    row.cells[10] = text(land, shozaiColumn);
    row.cells[11] = chiikiName(land);
    row.cells[12] = text(land, "F_TOCHI_SYURUI");
    row.cells[14] = text(land, "F_KOUBO_CHIMOKU");
    row.cells[15] = text(land, "F_GENKYOU_CHIMOKU");
    row.cells[16] = text(land, "F_KEIJYOU");
    row.cells[17] = wholeText(land, "F_CHISEKI");
    row.cells[18] = text(land, "F_SETUMEN_DOURO");
    row.cells[19] = text(land, "F_BIKO");
}

// The comparable a slot names, read by its number; null when none has it (or it cannot be read).
std::unique_ptr<ComparableRecord> readComparable(Database& obHikaku, const ClsTOMRuiji& rec, const CaseSlot& slot) {
    std::unique_ptr<ComparableRecord> comparable;
    switch (slot.kind) {
    case CaseSlot::Kind::PublishedPoint: comparable = std::make_unique<ClsTKouji>(); break;
    case CaseSlot::Kind::BenchmarkPoint: comparable = std::make_unique<ClsTKijun>(); break;
    // Any kind other than the two points is looked up as a transaction case.
    default: comparable = std::make_unique<ClsTToriJirei>(); break;
    }
    comparable->Clear();
    comparable->setCOLDATA(QStringLiteral("F_NUMBER1"), text(rec, slot.number1));
    // A point is identified by three number parts, a transaction case by two. The second part of a
    // case therefore goes into F_NUMBER3, with F_NUMBER2 fixed at 0; putting it into F_NUMBER2
    // would look for a different key.
    if (slot.isPoint()) {
        comparable->setCOLDATA(QStringLiteral("F_NUMBER2"), number(rec, slot.number2));
        comparable->setCOLDATA(QStringLiteral("F_NUMBER3"), number(rec, slot.number3));
    } else {
        comparable->setCOLDATA(QStringLiteral("F_NUMBER2"), 0);
        comparable->setCOLDATA(QStringLiteral("F_NUMBER3"), number(rec, slot.number2));
    }
    comparable->setCOLDATA(QStringLiteral("F_JITEN"), text(rec, slot.date));
    // Dropping the record matters because it already holds the key values: returned as it is, it
    // would pass for a comparable that was found, with its other columns blank.
    if (!comparable->ReadNo(obHikaku))
        comparable.reset();
    return comparable;
}

// The grid row of one filled slot of a similar-area row.
HijunKakakuRow comparableRow(const ClsTOMJyokyo& area, const ClsTOMRuiji& rec, const CaseSlot& slot,
                             const ComparableRecord* found) {
    HijunKakakuRow row;
    row.cells[0] = QStringLiteral("標-") + wholeText(area, "F_HYOJUN_FUGOU");
    QString no = text(rec, slot.number1);
    // With the parts A, 5 and 2 a point shows as A-5-2 and a case, which has no third part, as
    // A-5. A second part of 0 is left out, so a point with A, 0 and 2 shows as A-2.
    if (number(rec, slot.number2) != 0)
        no += QLatin1Char('-') + wholeText(rec, slot.number2);
    if (slot.isPoint())
        no += QLatin1Char('-') + wholeText(rec, slot.number3);
    row.cells[1] = no;
    row.cells[3] = number(rec, slot.price);
    // The rates as the standardised price takes them: one not entered (0) shows as the 100 it
    // counts as, so that the row's figures multiply out to its price.
    row.cells[6] = slotTimeRate(rec, slot);
    // The differential is stored as a deviation from 100: -5 shows as 95.
    row.cells[8] = 100 + number(rec, slot.differential);
    // This deviation belongs to the similar-area row, not to the slot, so the slots of one row all
    // show the same figure. The column is a text column, hence the formatting: 2.5 becomes
    // "102.50".
    row.cells[9] = Format(100 + number(rec, "F_CHIIKI_SHUSEI_KAKUSA"), QStringLiteral("0.00"));
    row.cells[13] = QStringLiteral("類似地域");
    // For a point these two cells do not depend on the comparable, so they are filled before the
    // check for a missing one and remain when it cannot be read.
    if (slot.isPoint()) {
        row.cells[2] = SeirekiToWarekiText(text(rec, slot.date));
        row.cells[5] = QStringLiteral("100.00");
    }
    if (!found)
        return row;
    const ComparableRecord& c = *found;
    if (slot.isPoint()) {
        row.cells[4] = number(c, "F_KOUKI_KAKAKU");
        // The number 100 and the dash differ in type on purpose: the dash is text, and
        // AppendHijunKakakuRows turns a cell of a number column into a text cell when it meets
        // one.
        row.cells[7] = text(c, "F_KOUKI_RUIKEI") == QStringLiteral("建付地") ? QVariant(100.0)
                                                                              : QVariant(QStringLiteral(" － "));
    } else {
        // Each part is padded to two digits, so year 5, month 4, day 1 become "050401". The era is
        // not part of that string and is put in front of the formatted date.
        const QString yymmdd = Format(number(c, "F_JIREI_JITEN_YY"), QStringLiteral("00")) +
                               Format(number(c, "F_JIREI_JITEN_MM"), QStringLiteral("00")) +
                               Format(number(c, "F_JIREI_JITEN_DD"), QStringLiteral("00"));
        row.cells[2] = text(c, "F_JIREI_JITEN_ERA") + FormatNengappi(yymmdd, false, false);
        row.cells[4] = number(c, "F_JIREI_KAKAKU");
        // Format answers text, so although the column is numeric this cell is shown as centred
        // text, like the fixed "100.00" of the points.
        row.cells[5] = Format(caseCircumstancesFactor(c), QStringLiteral("##0.00"));
        row.cells[7] = CLng(number(c, "F_JIREI_TATE_KBN")) == 1 ? QStringLiteral(" － ")
                                                                : Format(caseBuiltOnFactor(c), QStringLiteral("##0.00"));
    }
    setDescription(row, c, "F_SHOZAI");
    return row;
}

}  // namespace

const std::array<HijunKakakuColumn, 20>& HijunKakakuColumns() {
    const auto textCol = [](const char* header, qint32 maxLength, qint16 align, double width) {
        return HijunKakakuColumn{QString::fromUtf8(header), false, maxLength, 0, align, width};
    };
    const auto numberCol = [](const char* header, qint16 decimals, qint16 align, double width) {
        return HijunKakakuColumn{QString::fromUtf8(header), true, 0, decimals, align, width};
    };
    // The position in this array is also the index into HijunKakakuRow::cells. Inserting or moving
    // a column means changing the indexes in comparableRow, setDescription and
    // HijunKakakuStandardRow, and kHijunKakakuHiddenCol where it is affected.
    static const std::array<HijunKakakuColumn, 20> columns = {
        textCol("標準地番号", 60, 0, 7),
        textCol("取引及び公示(基準)番号", 60, 0, 12),
        textCol("価格時点 (取引時点)", 60, 0, 16),
        numberCol("試算価格 (円/㎡)", 0, 1, 11),
        numberCol("取引価格 (円/㎡)", 0, 1, 11),
        numberCol("事情補正", 2, 2, 7),
        numberCol("時点修正", 2, 2, 7),
        numberCol("建付減価補正", 2, 2, 7),
        numberCol("取引価格の標準化", 2, 2, 7),
        textCol("地域要因の比較", 60, 2, 7),
        textCol("所在地", 255, 0, 16),
        textCol("地域", 255, 0, 10),
        textCol("土地の種類", 255, 0, 10),
        textCol("事例地の属する地域", 255, 0, 9),
        textCol("地目公簿", 255, 0, 8),
        textCol("地目現況", 255, 0, 8),
        textCol("形状", 255, 0, 12),
        textCol("地積", 255, 1, 10),
        textCol("接面道路", 255, 0, 16),
        textCol("備考", 255, 0, 16),
    };
    return columns;
}

void LayOutHijunKakakuGrid(ClaSpread& obSpd) {
    GridModel& grid = obSpd.Spd();
    grid.setRedraw(false);
    grid.setMaxRows(0);
    // Has to come before the loop below, which takes its bound from MaxCols().
    grid.setMaxCols(int(HijunKakakuColumns().size()));
    grid.setRowHeight(0, 47);
    for (int col = 1; col <= grid.MaxCols(); ++col) {
        const HijunKakakuColumn& def = HijunKakakuColumns()[std::size_t(col - 1)];
        grid.setCellText(col, 0, def.header);
        if (def.number) {
            // The same digits serve as upper and, with a minus sign, lower bound: a column with
            // two decimals accepts -99999.99 to 99999.99.
            const QString max = def.decimals == 0 ? QStringLiteral("9999999999") : QStringLiteral("99999.99");
            obSpd.SetupCellTypeFloat(col, -1, def.align, max, QLatin1Char('-') + max, def.decimals, false, true);
        } else {
            obSpd.SetupCellTypeEdit(col, -1, def.align, def.maxLength, 0, 1, false);
        }
        grid.setColWidth(col, def.width);
    }
    obSpd.setCellLock(-1, -1, true);
    obSpd.setCellForeColor(-1, -1, vbBlue);
    grid.setColsFrozen(2);
    grid.setColHidden(kHijunKakakuHiddenCol, true);
    grid.setRedraw(true);
}

void AppendHijunKakakuRows(ClaSpread& obSpd, const QList<HijunKakakuRow>& rows) {
    GridModel& grid = obSpd.Spd();
    static const QStringList headers{QStringLiteral("標"), QStringLiteral("イ"), QStringLiteral("ロ"), QStringLiteral("ハ")};
    for (const HijunKakakuRow& row : rows) {
        // Rows continue after those already in the grid, so the headers follow the grid position
        // and not the position in the list. The standard land must be appended first to receive 標.
        const int r = grid.MaxRows() + 1;
        grid.setMaxRows(r);
        if (r <= headers.size())
            grid.setCellText(0, r, headers[r - 1]);
        for (int col = 1; col <= int(row.cells.size()); ++col) {
            const QVariant& v = row.cell(col);
            if (!v.isValid())
                continue;
            if (HijunKakakuColumns()[std::size_t(col - 1)].number && v.typeId() == QMetaType::QString) {
                // A text in a number column: that cell alone becomes a centred text cell.
                obSpd.SetupCellTypeEdit(col, r, 2, 10, 0, 1, false);
                grid.setCellText(col, r, v.toString());
            } else if (v.typeId() == QMetaType::QString) {
                grid.setCellText(col, r, v.toString());
            } else {
                grid.setCellNumber(col, r, v.toDouble());
            }
        }
    }
}

HijunKakakuRow HijunKakakuStandardRow(const ClsTOMJyokyo& obArea, const QString& szKakakuJiten) {
    HijunKakakuRow row;
    const QString fugou = wholeText(obArea, "F_HYOJUN_FUGOU");
    row.cells[0] = fugou;
    row.cells[1] = QStringLiteral("標-") + fugou;
    row.cells[2] = szKakakuJiten;
    // The price and rate cells, columns 4 to 10, are not set for the standard land and so stay
    // blank. Unlike a comparable row, this one has the bare number in column 1 and the 標- form in
    // column 2.
    setDescription(row, obArea, "F_HYOJUN_SHOZAI");
    row.cells[13] = QStringLiteral("近隣地域");
    return row;
}

QString HijunKakakuJiten(const ClsTOMTitle& obTitle) {
    return obTitle.hasKakakuJiten() ? GetKakakuJitenString(obTitle) : QString();
}

double AppendHijunKakakuComparables(Database& obOsmira, Database& obHikaku, const ClsTOMJyokyo& obArea,
                                    QList<HijunKakakuRow>& rows) {
    // The slots the sheet shows, in its order: transaction cases, the published point, the
    // benchmark point (income cases are not compared here).
    static const std::array<const CaseSlot*, 7> shown = {
        &transactionSlot(1),   &transactionSlot(2),  &transactionSlot(3),   &transactionSlot(4),
        &transactionSlot(5),   &publishedPointSlot(), &benchmarkPointSlot(),
    };
    ClsTOMRuiji rec;
    // One record serves all the rows read below, so the comparables database is attached once,
    // before the first ReCalcKakaku.
    rec.DBHikakuObj(&obHikaku);
    QList<double> contributions;
    const RecordsetPtr rs = obOsmira.openSnapshot(
        QStringLiteral("SELECT * FROM T_RUIJI WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO"), {obArea.COLDATA(QStringLiteral("F_CODE"))});
    for (; !rs->eof(); rs->moveNext()) {
        rec.RsToObj(*rs);
        // Shown with the prices of today's comparables, factors and rates; the row is not written.
        rec.ReCalcKakaku();
        // Points at the price of the row appended last, so a similar area contributes one price
        // however many slots it fills: with a case at 100000 and the published point at 120000,
        // only 120000 enters the average. The pointer leads into rows, where an append may move
        // the elements; it is therefore set again after each append and read before the next one.
        // It stays null when no slot is filled, and such a similar area does not count in the
        // divisor.
        const QVariant* last = nullptr;
        for (const CaseSlot* slot : shown) {
            if (text(rec, slot->number1).isEmpty())
                continue;
            const std::unique_ptr<ComparableRecord> found = readComparable(obHikaku, rec, *slot);
            // A null comparable still gives a row, and its price, which comes from the
            // similar-area record, still counts.
            rows << comparableRow(obArea, rec, *slot, found.get());
            last = &rows.last().cells[3];
        }
        if (last)
            contributions << last->toDouble();
    }
    return HijunKakakuAverage(contributions);
}

double HijunKakakuAverage(const QList<double>& prices) {
    // Without this check the division below would be by zero.
    if (prices.isEmpty())
        return 0;
    double sum = 0;
    for (double price : prices)
        sum += price;
    // For 100001, 100002 and 100002 the quotient is 100001.666…, held as 100001.6667 and cut to
    // 100001, not rounded up to 100002.
    return RoundCurrency(Currency::fromDouble(sum / double(prices.size())), 1, 2).toDouble();
}

QString HijunKakakuGuide(const ClsTOMJyokyo& obArea) {
    return QStringLiteral("近隣地域：") + text(obArea, "F_FUGOU") + QStringLiteral("『") + chiikiName(obArea) +
           QStringLiteral("：") + text(obArea, "F_YOUTO_NAME") + QStringLiteral("』");
}

bool ReadHijunKakakuArea(Database& obDB, qint32 lnCode, ClsTOMJyokyo& obArea) {
    const RecordsetPtr rs =
        obDB.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(obArea.TableName()), {lnCode});
    // On False the caller's record has not been touched.
    if (rs->eof())
        return false;
    obArea.RsToObj(*rs);
    return true;
}

HijunKakakuDecision HijunKakakuDecisionOf(const ClsTOMJyokyo& obArea) {
    return {CLng(number(obArea, "F_HIJUN_KAKAKU")), text(obArea, "F_HIJUN_RIYU")};
}

// The row is read again at the moment of saving instead of being taken from the open sheet. The
// other columns thus go back as they are stored now, and changes made elsewhere since the sheet
// was opened are not overwritten with old values.
bool SaveHijunKakaku(Database& obDB, qint32 lnCode, const HijunKakakuDecision& decision) {
    ClsTOMJyokyo rec;
    // An area deleted on another screen meanwhile has nothing left to save onto.
    if (!ReadHijunKakakuArea(obDB, lnCode, rec))
        return true;
    rec.setCOLDATA(QStringLiteral("F_HIJUN_KAKAKU"), decision.price);
    rec.setCOLDATA(QStringLiteral("F_HIJUN_RIYU"), decision.reason);
    // UpdateRec reports failure by False, which is turned into an exception here, so a caller must
    // not wait for a False answer. Rethrowing keeps the type and text of the original error; the
    // generic one, which names only the table, is for a failure that left no cause.
    if (!rec.UpdateRec(obDB)) {
        // The write's own cause where it raised (a file that cannot be written, named).
        if (const std::exception_ptr cause = takeWriteFailure())
            std::rethrow_exception(cause);
        throwDbError(dberr::Generic, rec.TableName());
    }
    return true;
}

// ---- Printing -----------------------------------------------------------------------------------

const std::array<HijunKakakuPrintTool, 11>& HijunKakakuPrintTools() {
    using F = HijunKakakuForm;
    const auto tool = [](const char* id, const char* caption, F form, qint32 mode) {
        // Captions contain Japanese and need the UTF-8 conversion; the ids are plain ASCII.
        return HijunKakakuPrintTool{QString::fromLatin1(id), QString::fromUtf8(caption), form, mode};
    };
    static const std::array<HijunKakakuPrintTool, 11> tools = {
        tool("ID_FILE_PREVIEW", "[第３号] 取引事例地からの比準表", F::Form3, 1),
        tool("ID_FILE_PRINT", "[第３号] 取引事例地からの比準表(&P)...", F::Form3, 0),
        tool("ID_FILE_EXCEL", "[３号] 取引事例地からの比準表", F::Form3, 3),
        tool("ID_FILE_PREVIEW_JI", "[第４号-１] 時点修正率算定表", F::Form4_1, 1),
        tool("ID_FILE_PRINT_JI", "[第４号-１] 時点修正率算定表", F::Form4_1, 0),
        tool("ID_FILE_EXCEL_JI", "[４-１号] 時点修正率算定表", F::Form4_1, 3),
        tool("ID_FILE_PREVIEW_H", "[第４号-２] 変動率の認定表", F::Form4_2, 1),
        tool("ID_FILE_EXCEL_H", "[４-２号] 変動率の認定表", F::Form4_2, 3),
        tool("ID_FILE_PREVIEW_CARD", "[第５号]標準地・取引・公示・調査カード", F::Form5, 1),
        tool("ID_FILE_PRINT_CARD", "[第５号]標準地・取引・公示・調査カード", F::Form5, 0),
        tool("ID_FILE_EXCEL_CARD", "[５号]標準地・取引・公示・調査カード", F::Form5, 3),
    };
    return tools;
}

QString HijunKakakuStem(HijunKakakuForm eForm) {
    switch (eForm) {
    case HijunKakakuForm::Form3: return QStringLiteral("様式第３号");
    case HijunKakakuForm::Form4_1: return QStringLiteral("様式第４号－１");
    case HijunKakakuForm::Form4_2: return QStringLiteral("様式第４号－２");
    case HijunKakakuForm::Form5: return QStringLiteral("様式第５号");
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so a
    // compiler can warn when a new form is added without a stem.
    return QString();
}

bool AddHijunKakakuPages(CoRpt& obRpt, Database& obDB, HijunKakakuForm eForm, const QList<qint32>& codes) {
    // Kept outside the loop because the panel position carries over from one area to the next:
    // five areas get the panels 1, 2, 1, 2, 1.
    qint32 lnIndex = 0;
    for (qint32 code : codes) {
        ClsTOMJyokyo area;
        // Pages of the areas before this one are already in the report at this point, so the
        // caller has to drop the whole job on False.
        if (!ReadHijunKakakuArea(obDB, code, area))
            return false;
        switch (eForm) {
        case HijunKakakuForm::Form3:
            // Two areas a sheet: panel 1 starts a new one.
            lnIndex = lnIndex >= 2 ? 1 : lnIndex + 1;
            obRpt.Print03(area, lnIndex);
            break;
        case HijunKakakuForm::Form4_1: obRpt.Print04(area); break;
        case HijunKakakuForm::Form5: obRpt.Print06(area); break;
        // Form 4-2 needs the calculator and the print mode, which this function does not receive;
        // its pages come from AddHijunKakakuJitenPages. Passed here, it only has the area rows
        // read and adds no page.
        case HijunKakakuForm::Form4_2: break;
        }
    }
    return true;
}

void AddHijunKakakuJitenPages(CoRpt& obRpt, Database& obDB, ClsJitenShuseiT& obCalc, const QList<qint32>& codes,
                              qint32 ePrintMode) {
    for (qint32 code : codes) {
        // A new record for each code, so no value of the previous area can carry over into the
        // next page.
        ClsTOMJyokyo area;
        if (ReadHijunKakakuArea(obDB, code, area))
            obRpt.Print05(obCalc, area, ePrintMode);
    }
}

}  // namespace pel
