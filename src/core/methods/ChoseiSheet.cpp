/*
 * Turns the price reconciliation of an area into grid rows, formatted totals and printable pages,
 * and reads and saves its entry. Figures come from a ClsTouitsuTanka: LayOutChoseiGrid gives the
 * columns their types, FillChoseiGrid makes the rows, and ShowChoseiPrice then puts in the two
 * computed prices, in that order because the rows must exist first. Printing runs the same steps
 * on a grid of its own and takes the texts from there. The kind decides whether an entry lives in
 * the area's own row or in one row per land category.
 */
#include "core/methods/ChoseiSheet.h"

#include "core/areas/HijunKakakuSheet.h"
#include "core/common/ClaSpread.h"
#include "core/common/MduMain.h"
#include "core/methods/ClsTouitsuTanka.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/TableRecord.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMOpt02.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/reports/MduPrint.h"

#include <array>
#include <exception>

namespace pel {

namespace {

const QString kTouitsuTanka = QStringLiteral("F_TOUITSU_TANKA");
const QString kRiyu = QStringLiteral("F_CHOSEI_RIYU");
const QString kBikou = QStringLiteral("F_CHOSEI_BIKOU");

// A column of the grid: a text of up to maxLength characters or a number with that many
// decimals and digits, alignment (0 left, 1 right, 2 centre) and width in grid units.
struct ChoseiColumn {
    bool number;
    qint32 maxLength;
    qint16 decimals;
    int digits;
    qint16 align;
    double width;
};
// The titles are the printed form's (chosei::columnTitles), in this order.
constexpr std::array<ChoseiColumn, kChoseiCols> kColumns = {{
    {false, 255, 0, 0, 2, 7},
    {false, 255, 0, 0, 0, 30},
    {true, 0, 2, 10, 1, 8},
    {true, 0, 0, 10, 1, 12},
    {true, 0, 0, 15, 1, 12},
    {true, 0, 0, 15, 1, 12},
}};
// LayOutChoseiGrid takes the titles by the index of kColumns, so the printed form must have
// exactly as many columns as the grid.
static_assert(kChoseiCols == chosei::kColumns);

QString text(const QVariant& value) {
    return NzStr(value).toString();
}

}  // namespace

qint32 ChoseiKbnOf(const QVariantList& vArgs) {
    if (vArgs.isEmpty() || !IsNumeric(vArgs.first()))
        return kChoseiJyokyo;
    return CLng(vArgs.first()) == kChoseiChimoku ? kChoseiChimoku : kChoseiJyokyo;
}

QString ChoseiCaptionTitle(qint32 eChoseiKbn) {
    return eChoseiKbn == kChoseiChimoku ? QStringLiteral("土地価格調整内訳表（分類明細）")
                                        : QStringLiteral("土地価格調整内訳表");
}

QString ChoseiMainTitle(qint32 eChoseiKbn) {
    return QStringLiteral(" [") + ChoseiCaptionTitle(eChoseiKbn) + QLatin1Char(']');
}

const QList<int>& ChoseiFittedColumns() {
    // The columns 1 to 4, then 5, 7, 9 … up to the column count.
    static const QList<int> columns = [] {
        QList<int> fitted{1, 2, 3, 4};
        // With six columns the loop adds 5 and stops at 7, so the result is 1, 2, 3, 4, 5 and
        // column 6 is not fitted.
        for (int col = 5; col <= kChoseiCols; col += 2)
            fitted << col;
        return fitted;
    }();
    return columns;
}

void LayOutChoseiGrid(ClaSpread& obSpd) {
    GridModel& grid = obSpd.Spd();
    grid.setRedraw(false);
    grid.setMaxRows(0);
    grid.setMaxCols(kChoseiCols);
    grid.setRowHeight(0, 47);
    for (int col = 1; col <= kChoseiCols; ++col) {
        const ChoseiColumn& def = kColumns[std::size_t(col - 1)];
        grid.setCellText(col, 0, chosei::columnTitles()[col - 1]);
        if (def.number) {
            // The limit is spelled out as a text of nines. Column 3, with 10 digits and 2
            // decimals, gets 9999999999.99 and, with the minus sign, -9999999999.99 as its lower
            // bound; column 5, without decimals, gets 15 nines.
            QString max(def.digits, QLatin1Char('9'));
            if (def.decimals > 0)
                max += QLatin1Char('.') + QString(def.decimals, QLatin1Char('9'));
            // Row -1 stands for the whole column: the grid has no rows yet, and those
            // FillChoseiGrid adds later must take this type.
            obSpd.SetupCellTypeFloat(col, -1, def.align, max, QLatin1Char('-') + max, def.decimals, false, true);
        } else {
            obSpd.SetupCellTypeEdit(col, -1, def.align, def.maxLength, 0, 1, false);
        }
        grid.setColWidth(col, def.width);
    }
    obSpd.setCellLock(-1, -1, true);
    obSpd.setCellForeColor(-1, -1, vbBlue);
    grid.setColsFrozen(1);
    grid.setRedraw(true);
}

void FillChoseiGrid(ClaSpread& obSpd, const ClsTouitsuTanka& obSheet) {
    GridModel& grid = obSpd.Spd();
    // Going through zero rows drops the old cells. Setting only the new count would leave former
    // prices in columns 5 and 6, which are not written here.
    grid.setMaxRows(0);
    // One row more than parcels, for the standard land: 3 parcels make 4 rows, and parcel i stands
    // in row i + 1.
    grid.setMaxRows(obSheet.TaishoCnt() + 1);
    grid.setCellText(2, 1, text(obSheet.JyokyoColData(QStringLiteral("F_HYOJUN_SHOZAI"))));
    grid.setCellNumber(4, 1, NzVal(obSheet.JyokyoColData(QStringLiteral("F_HYOKA_KAKAKU"))));
    for (qint32 i = 1; i <= obSheet.TaishoCnt(); ++i) {
        const int row = i + 1;
        grid.setCellText(1, row, text(obSheet.COLDATA(i, QStringLiteral("F_FUGOU"))));
        grid.setCellText(2, row, text(obSheet.COLDATA(i, QStringLiteral("F_SHOZAI"))));
        grid.setCellNumber(3, row, NzVal(obSheet.COLDATA(i, QStringLiteral("F_CHISEKI"))));
        grid.setCellNumber(4, row, NzVal(obSheet.COLDATA(i, QStringLiteral("F_BAISHU_KAKAKU"))));
    }
}

void ShowChoseiPrice(ClaSpread& obSpd, const ClsTouitsuTanka& obSheet, qint32 lnIndex, const QString& szFieldName) {
    GridModel& grid = obSpd.Spd();
    // Index 0 announces a total and has no row. The upper test matters while the worksheet holds
    // more parcels than the grid has rows: with 4 rows, parcel 3 goes into row 4 and parcel 4 is
    // passed over.
    if (lnIndex < 1 || lnIndex + 1 > grid.MaxRows())
        return;
    if (szFieldName == QLatin1String("F_MAEKAKAKU"))
        grid.setCellNumber(kChoseiMaeCol, lnIndex + 1, obSheet.MaeKakaku(lnIndex));
    else if (szFieldName == QLatin1String("F_ATOKAKAKU"))
        grid.setCellNumber(kChoseiAtoCol, lnIndex + 1, obSheet.AtoKakaku(lnIndex));
}

std::optional<ChoseiTotal> ChoseiTotalOf(const QString& szFieldName) {
    static const std::array<std::pair<const char*, ChoseiTotal>, 5> totals = {{
        {"F_TOTAL_MAEKAKAKU", ChoseiTotal::MaeKakaku},
        {"F_TOTAL_ATOKAKAKU", ChoseiTotal::AtoKakaku},
        {"F_TOTAL_CHISEKI", ChoseiTotal::Chiseki},
        {"F_AVE_KAKAKU", ChoseiTotal::AveTanka},
        {"F_WARIAI", ChoseiTotal::Wariai},
    }};
    for (const auto& [name, total] : totals)
        if (szFieldName == QLatin1String(name))
            return total;
    return std::nullopt;
}

double ChoseiTotalValue(const ClsTouitsuTanka& obSheet, ChoseiTotal eTotal) {
    switch (eTotal) {
    case ChoseiTotal::Chiseki: return obSheet.TotalChiseki();
    case ChoseiTotal::MaeKakaku: return obSheet.TotalMaeKakaku();
    case ChoseiTotal::AveTanka: return obSheet.AveTanka();
    case ChoseiTotal::AtoKakaku: return obSheet.TotalAtoKakaku();
    case ChoseiTotal::Wariai: return obSheet.Wariai();
    }
    return 0;
}

QString ChoseiTotalText(ChoseiTotal eTotal, double dValue) {
    switch (eTotal) {
    case ChoseiTotal::Chiseki: return Format(dValue, QStringLiteral("#,##0.00"));
    case ChoseiTotal::Wariai: return Format(dValue, QStringLiteral("#,##0.0"));
    default: return Format(dValue, QStringLiteral("#,##0"));
    }
}

QString ChoseiPriceText(double dValue) {
    return Format(dValue, QStringLiteral("#,##0"));
}

QStringList ChoseiChimokuList(Database& obDB, qint32 lnJyokyoCode) {
    QStringList categories;
    const RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT F_CHIMOKU FROM T_TAISHO WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO, F_CODE"), {lnJyokyoCode});
    for (; !rs->eof(); rs->moveNext()) {
        const QString chimoku = text(rs->value(QStringLiteral("F_CHIMOKU")));
        // Trim only decides whether the text is blank. The category is kept as stored, because it
        // is later compared with F_CHIMOKU to find the parcels and the T_OPTION02 row. 宅地, 田, 宅地
        // and a blank give 宅地, 田.
        if (!Trim(chimoku).isEmpty() && !categories.contains(chimoku, Qt::CaseSensitive))
            categories << chimoku;
    }
    return categories;
}

ChoseiEntry ChoseiEntryOf(const TableRecord& obRec) {
    return {CLng(NzVal(obRec.COLDATA(kTouitsuTanka))), text(obRec.COLDATA(kRiyu)), text(obRec.COLDATA(kBikou))};
}

namespace {

// The T_OPTION02 record of the area and category, read into rec; False when it has no row.
bool readChimokuRow(Database& obDB, qint32 lnJyokyoCode, const QString& szChimoku, ClsTOMOpt02& rec) {
    rec.Clear();
    // The two keys are set after Clear, which would wipe them, and before the read, which looks
    // for them. They also serve SaveChoseiEntry, which inserts this same record when no row is
    // found.
    rec.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), lnJyokyoCode);
    rec.setCOLDATA(QStringLiteral("F_CHIMOKU"), szChimoku);
    return rec.ReadOtherKeyOrRaise(obDB);
}

void store(TableRecord& rec, const ChoseiEntry& entry) {
    rec.setCOLDATA(kTouitsuTanka, entry.tanka);
    rec.setCOLDATA(kRiyu, entry.riyu);
    rec.setCOLDATA(kBikou, entry.bikou);
}

}  // namespace

ChoseiEntry ReadChoseiChimokuEntry(Database& obDB, qint32 lnJyokyoCode, const QString& szChimoku) {
    ClsTOMOpt02 rec;
    return readChimokuRow(obDB, lnJyokyoCode, szChimoku, rec) ? ChoseiEntryOf(rec) : ChoseiEntry{};
}

void SaveChoseiEntry(Database& obDB, qint32 eChoseiKbn, qint32 lnJyokyoCode, const QString& szChimoku,
                     const ChoseiEntry& entry) {
    // The first error raised inside, so that the box names the real cause.
    std::exception_ptr failure;
    // inOneTransaction answers with a bool only, so the cause of a failure has to be carried out
    // of the lambda through failure.
    const bool saved = inOneTransaction(obDB, [&] {
        try {
            ClsTOMJyokyo area;
            // An area deleted on another screen meanwhile has nothing left to save onto.
            if (!ReadHijunKakakuArea(obDB, lnJyokyoCode, area))
                return;
            if (eChoseiKbn != kChoseiChimoku) {
                store(area, entry);
                requireSuccess(area.UpdateRec(obDB));
                return;
            }
            ClsTOMOpt02 rec;
            // The answer chooses between update and insert below; either way store replaces only
            // the three entry columns of rec.
            const bool found = readChimokuRow(obDB, lnJyokyoCode, szChimoku, rec);
            store(rec, entry);
            requireSuccess(found ? rec.UpdateRec(obDB) : rec.InsertRec(obDB));
        } catch (...) {
            // Kept for the caller and thrown on, so that inOneTransaction also learns of the
            // failure.
            failure = std::current_exception();
            throw;
        }
    });
    if (saved)
        return;
    // Without a stored exception the lambda itself went through and the transaction failed around
    // it, for instance at the commit; then only the table can be named.
    if (failure)
        std::rethrow_exception(failure);
    throwDbError(dberr::Generic, eChoseiKbn == kChoseiChimoku ? QStringLiteral("T_OPTION02") : QStringLiteral("T_JYOKYO"));
}

// ---- Printing -------------------------------------------------------------------------------------

QList<QStringList> ChoseiGridTexts(const ClaSpread& obSpd) {
    const GridModel& grid = obSpd.Spd();
    QList<QStringList> rows;
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        QStringList texts;
        for (int col = 1; col <= kChoseiCols; ++col)
            texts << grid.displayText(col, row);
        rows << texts;
    }
    return rows;
}

namespace {

// A stored text's lines as the screen's boxes show them.
QString shownLines(QString text) {
    // The pairs go first. Replacing single carriage returns first would turn one CRLF into two
    // line feeds and show an empty line between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

// The worksheet must already be computed at entry.tanka: the unit price is printed from the entry,
// the totals and prices from the worksheet, and nothing here brings the two together.
chosei::Printed ChoseiPrintedOf(const ClsTouitsuTanka& obSheet, const ChoseiEntry& entry, qint32 eChoseiKbn,
                                const QString& szChimoku, const ClsTOMJyokyo& obArea, const QStringList& caseTexts) {
    GridModel grid;
    ClaSpread spd;
    spd.StartObject(grid);
    LayOutChoseiGrid(spd);
    FillChoseiGrid(spd, obSheet);
    // The worksheet announced its prices before this grid existed, so they are asked for parcel by
    // parcel instead of through ChangeData.
    for (qint32 i = 1; i <= obSheet.TaishoCnt(); ++i) {
        ShowChoseiPrice(spd, obSheet, i, QStringLiteral("F_MAEKAKAKU"));
        ShowChoseiPrice(spd, obSheet, i, QStringLiteral("F_ATOKAKAKU"));
    }
    chosei::Printed printed;
    printed.title = ChoseiCaptionTitle(eChoseiKbn);
    printed.caseTexts = caseTexts;
    printed.guide = HijunKakakuGuide(obArea);
    if (eChoseiKbn == kChoseiChimoku)
        printed.chimoku = QStringLiteral("地目：") + szChimoku;
    printed.rows = ChoseiGridTexts(spd);
    // The figures go into a plain list, so position alone tells them apart: unit price, area,
    // total before, total after, average, ratio. The enum's numbers run differently, with the
    // average (5) before the total after (6).
    printed.figureTexts << ChoseiPriceText(entry.tanka);
    for (ChoseiTotal total : {ChoseiTotal::Chiseki, ChoseiTotal::MaeKakaku, ChoseiTotal::AtoKakaku,
                              ChoseiTotal::AveTanka, ChoseiTotal::Wariai})
        printed.figureTexts << ChoseiTotalText(total, ChoseiTotalValue(obSheet, total));
    printed.riyu = shownLines(entry.riyu);
    printed.bikou = shownLines(entry.bikou);
    spd.EndObject();
    return printed;
}

QStringList ChoseiCaseTexts(Database& obDB) {
    ClsTOMTitle title;
    const RecordsetPtr rs =
        obDB.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = 1").arg(title.TableName()));
    const bool found = !rs->eof();
    if (found)
        title.RsToObj(*rs);
    QStringList texts;
    for (const QString& column : chosei::caseColumns())
        texts << (found ? text(title.COLDATA(column)) : QString());
    return texts;
}

QList<chosei::Printed> ChoseiPrintedOfArea(const DatabasePtr& obDB, const ClsTOMJyokyo& obArea, qint32 eChoseiKbn,
                                           const QStringList& caseTexts) {
    ClsTouitsuTanka sheet;
    sheet.setDBObj(obDB);
    const auto printedOf = [&](const QString& chimoku, const ChoseiEntry& entry) {
        // One worksheet serves the categories in turn. SetData swaps the parcels but still
        // computes at the previous entry's price; setTouitsuTanka then computes again at this
        // entry's, so both must run before ChoseiPrintedOf.
        sheet.SetData(obArea, chimoku);
        sheet.setTouitsuTanka(entry.tanka);
        return ChoseiPrintedOf(sheet, entry, eChoseiKbn, chimoku, obArea, caseTexts);
    };
    // An empty category makes SetData take all parcels. The entry comes from obArea itself, which
    // must therefore be read in full.
    if (eChoseiKbn != kChoseiChimoku)
        return {printedOf(QString(), ChoseiEntryOf(obArea))};
    const qint32 code = CLng(obArea.COLDATA(QStringLiteral("F_CODE")));
    QList<chosei::Printed> printed;
    for (const QString& chimoku : ChoseiChimokuList(*obDB, code))
        printed << printedOf(chimoku, ReadChoseiChimokuEntry(*obDB, code, chimoku));
    return printed;
}

int PrintChoseiAreas(const DatabasePtr& obDB, const QList<qint32>& codes, qint32 eChoseiKbn, qint32 ePrintMode) {
    int count = 0;
    try {
        const QStringList caseTexts = ChoseiCaseTexts(*obDB);
        for (qint32 code : codes) {
            ClsTOMJyokyo area;
            if (!ReadHijunKakakuArea(*obDB, code, area))
                continue;
            for (const chosei::Printed& printed : ChoseiPrintedOfArea(obDB, area, eChoseiKbn, caseTexts)) {
                chosei::printPages(printed, ePrintMode);
                ++count;
            }
        }
    } catch (...) {
        // Closes the job and empties its whole page list before the error goes on to the caller,
        // who then gets no count.
        CrfJobState& state = crfJobState();
        state.jobOpen = false;
        state.pages.clear();
        throw;
    }
    return count;
}

}  // namespace pel
