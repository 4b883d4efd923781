/*
 * Holds the time-adjustment fields of one area together with three grids, two of prices and one of
 * period rates, and keeps them in step with the calculator. SetupGrids shapes the grids first;
 * OpenJyokyo then fills fields and rows from the database and feeds the loaded cells to the
 * calculator. Afterwards edited cells and clicked options go to the calculator, whose signals come
 * back to refresh rates, formula texts and totals. m_loading holds back part of that answer while
 * an area opens, and an m_code of 0 means that no area is open. Saving writes fields and grid rows
 * together, then calls the calculator's own save.
 */
#include "core/timeadjust/JitenShuseiSheet.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduTBL.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "core/timeadjust/ClsJitenShusei.h"

namespace pel {

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Locked grid columns: blue text on light yellow (colour values &HBBGGRR).
constexpr quint32 kLockedFore = 0xFF0000;
constexpr quint32 kLockedBack = 0xC0FFFF;
constexpr quint32 kBlack = 0x000000;

// The text cells of the grids: left, 20 characters, any text, as typed, one line.
void setupText(ClaSpread& spread, qint32 col) {
    spread.SetupCellTypeEdit(col, -1, 0, 20, 6, 1, false);
}

QString cellText(const ClaSpread& spread, qint32 col, qint32 row) {
    return spread.CellText(col, row).toString();
}

double cellNumber(const ClaSpread& spread, qint32 col, qint32 row) {
    return NzVal(spread.CellText(col, row));
}

// An option set's column: 0 or 1 chooses that option, another value leaves the choice as it was.
int optionOf(const TableRecord& obArea, const char* column, int before) {
    const qint32 value = CLng(NzVal(obArea.COLDATA(QLatin1String(column))));
    return value == 0 || value == 1 ? int(value) : before;
}

}  // namespace

// Ties the memo, rate, formula and number boxes of a source to the record columns they are stored
// in. A box of -1 means that the card has none. 認定変動率 has a rate box but no rate column, because
// its rate is copied from the adopted source. Box numbers are keys into the fields' texts and
// numbers, and the code below also writes some of them out (8, 9, 14, 19, 20, 21), so both places
// must change together.
const std::array<JitenShuseiCard, 8>& JitenShuseiCards() {
    static const std::array<JitenShuseiCard, 8> cards = {{
        {s(" 取引事例郡"), s("取引事例群"), s("『類似不動産の取引価格』へジャンプします"), 2355, 5,
         QStringLiteral("F_MEMO_RUIJI"), 13, QStringLiteral("F_HENDO_RUIJI"), -1, {}, -1, {}, {}, -1, 6},
        {s(" 公示標準地"), s("公示標準地"), s("『近隣地域又は類似地域内の公示価格』へジャンプします"), 6450, 0,
         QStringLiteral("F_MEMO_KOUJI"), 8, QStringLiteral("F_HENDO_KOUJI"), 19, QStringLiteral("F_MEMOCALC_KOUJI"), 16,
         s("公示地番号"), QStringLiteral("F_KOUJI_NO"), JitenShuseiSheet::kKoujiGrid, 1},
        {s(" 地価調査地"), s("地価調査地"), s("『近隣地域又は類似地域内の基準地の標準価格』へジャンプします"), 6990, 1,
         QStringLiteral("F_MEMO_KIJUN"), 9, QStringLiteral("F_HENDO_KIJUN"), 20, QStringLiteral("F_MEMOCALC_KIJUN"), 17,
         s("基準地番号"), QStringLiteral("F_KIJUN_NO"), JitenShuseiSheet::kKijunGrid, 2},
        {s(" 不動産鑑定士等"), s("不動産鑑定士等"), s("『不動産鑑定業者の意見等』へジャンプします"), 7500, 6,
         QStringLiteral("F_MEMO_KANTEISHI"), 14, QStringLiteral("F_HENDO_KANTEISHI"), 21,
         QStringLiteral("F_MEMOCALC_KANTEISHI"), -1, {}, {}, JitenShuseiSheet::kKanteishiGrid, 7},
        {s(" 日本不動産研究所"), s("日本不動産研究所"),
         s("『(財)日本不動産研究所　調査の市街地価格指数並びに田畑及び山林素地の価格』へジャンプします"), 2310, 3,
         QStringLiteral("F_MEMO_KENKYU"), 11, QStringLiteral("F_HENDO_KENKYU"), -1, {}, -1, {}, {}, -1, 4},
        {s(" その他"), s("その他"), s("『県又は市町村別の用途別の公示価格又は基準地の標準価格』へジャンプします"), 2355, 2,
         QStringLiteral("F_MEMO_SHI"), 10, QStringLiteral("F_HENDO_SHI"), -1, {}, -1, {}, {}, -1, 3},
        {s(" 認定変動率"), s("認定変動率"), s("『認定変動率』へジャンプします"), 2355, 7, QStringLiteral("F_MEMO_NINTEI"),
         kNinteiRateBox, {}, -1, {}, -1, {}, {}, -1, 8},
        {s(" 全国農業会議所調査に係わる田畑の価格"), s("全国農協会議所"),
         s("『全国農協会議所調査に係わる田畑の価格』へジャンプします"), 2355, 4, QStringLiteral("F_MEMO_NOUGYO"), 12,
         QStringLiteral("F_HENDO_NOUGYO"), -1, {}, -1, {}, {}, -1, 5},
    }};
    return cards;
}

// The order follows the print marks and not the cards: entry 0 goes with F_JITENSHUSEI_PRINT01,
// entry 5 with F_JITENSHUSEI_PRINT06, the number that ends the card of 取引事例群.
const std::array<QString, 8>& JitenShuseiPrintCaptions() {
    static const std::array<QString, 8> captions = {
        s("近隣地域又は類似地域内の公示価格"),
        s("近隣地域又は類似地域内の基準地の標準価格"),
        s("県又は市町村別の用途別の公示価格又は基準地の標準価格"),
        s("(財)日本不動産研究所調査の市街地価格指数並びに田畑及び山林素地の価格"),
        s("全国農業会議所調査に係わる田畑の価格"),
        s("類似不動産の取引価格"),
        s("不動産鑑定業者の意見等"),
        s("認定変動率"),
    };
    return captions;
}

QString JitenShuseiPrintColumn(int index) {
    return QStringLiteral("F_JITENSHUSEI_PRINT%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

// The rate boxes of the three sources that can be adopted: option 0 gives box 8, 1 gives 9 and 2
// gives 14. Any other option gives -1.
int JitenShuseiSaiyoBox(int option) {
    static const int boxes[] = {8, 9, 14};
    return option >= 0 && option < 3 ? boxes[option] : -1;
}

namespace {

// The rate column each adoption option adopts.
QString saiyoColumn(int option) {
    // Goes by way of the box number: option 1 leads to box 9 and from there to F_HENDO_KIJUN, so
    // the card table stays the one place that names the column.
    for (const JitenShuseiCard& card : JitenShuseiCards())
        if (card.rateBox == JitenShuseiSaiyoBox(option))
            return card.rateColumn;
    return {};
}

}  // namespace

// Builds a fresh set from the record and falls back on before only where the record makes no valid
// choice: for the three option sets and the two adopted-rate boxes. The adoption option itself is
// not carried over.
JitenShuseiFields JitenShuseiFieldsFromRecord(const TableRecord& obArea, const JitenShuseiFields& before) {
    JitenShuseiFields fields;
    for (const JitenShuseiCard& card : JitenShuseiCards()) {
        fields.texts[card.memoBox] = NzStr(obArea.COLDATA(card.memoColumn)).toString();
        if (card.formulaBox >= 0)
            fields.texts[card.formulaBox] = NzStr(obArea.COLDATA(card.formulaColumn)).toString();
        if (card.numberBox >= 0)
            fields.texts[card.numberBox] = NzStr(obArea.COLDATA(card.numberColumn)).toString();
        if (!card.rateColumn.isEmpty())
            fields.numbers[card.rateBox] = NzVal(obArea.COLDATA(card.rateColumn));
    }
    fields.jitenKbn = optionOf(obArea, "F_JITEN_KBN", before.jitenKbn);
    fields.firstRowKbn = optionOf(obArea, "F_FIRSTROW_KBN", before.firstRowKbn);
    fields.lastRowKbn = optionOf(obArea, "F_LASTROW_KBN", before.lastRowKbn);
    const qint32 saiyo = CLng(NzVal(obArea.COLDATA(QStringLiteral("F_SAIYO"))));
    // F_SAIYO counts from 1 and the option from 0: a stored 2 gives option 1, and the rate is then
    // read from F_HENDO_KIJUN. F_HENDO_NINTEI itself is not read.
    if (saiyo >= 1 && saiyo <= 3) {
        fields.saiyo = int(saiyo) - 1;
        const double rate = NzVal(obArea.COLDATA(saiyoColumn(fields.saiyo)));
        fields.numbers[kNinteiRateBox] = rate;
        fields.numbers[kSaiyoRateBox] = rate;
    } else {
        fields.numbers[kNinteiRateBox] = before.numbers.value(kNinteiRateBox);
        fields.numbers[kSaiyoRateBox] = before.numbers.value(kSaiyoRateBox);
    }
    for (int i = 0; i < 8; ++i)
        fields.print.at(size_t(i)) = NzVal(obArea.COLDATA(JitenShuseiPrintColumn(i))) != 0;
    return fields;
}

// Writes the fields over a record already read: an option set without a choice leaves its column
// as it stands, while texts, source rates and print marks are overwritten.
void JitenShuseiFieldsToRecord(const JitenShuseiFields& fields, TableRecord& obArea) {
    for (const JitenShuseiCard& card : JitenShuseiCards()) {
        obArea.setCOLDATA(card.memoColumn, fields.texts.value(card.memoBox));
        if (card.formulaBox >= 0)
            obArea.setCOLDATA(card.formulaColumn, fields.texts.value(card.formulaBox));
        if (card.numberBox >= 0)
            obArea.setCOLDATA(card.numberColumn, fields.texts.value(card.numberBox));
        if (!card.rateColumn.isEmpty())
            obArea.setCOLDATA(card.rateColumn, fields.numbers.value(card.rateBox));
    }
    if (fields.jitenKbn >= 0)
        obArea.setCOLDATA(QStringLiteral("F_JITEN_KBN"), fields.jitenKbn);
    if (fields.firstRowKbn >= 0)
        obArea.setCOLDATA(QStringLiteral("F_FIRSTROW_KBN"), fields.firstRowKbn);
    if (fields.lastRowKbn >= 0)
        obArea.setCOLDATA(QStringLiteral("F_LASTROW_KBN"), fields.lastRowKbn);
    if (fields.saiyo >= 0 && fields.saiyo < 3) {
        // Relies on the loop above having stored the source rates: F_HENDO_NINTEI is copied from
        // the record's column and not from the box kNinteiRateBox.
        obArea.setCOLDATA(QStringLiteral("F_HENDO_NINTEI"), obArea.COLDATA(saiyoColumn(fields.saiyo)));
        obArea.setCOLDATA(QStringLiteral("F_SAIYO"), fields.saiyo + 1);
    }
    for (int i = 0; i < 8; ++i)
        obArea.setCOLDATA(JitenShuseiPrintColumn(i), fields.print.at(size_t(i)) ? 1 : 0);
}

// ---- The sheet ------------------------------------------------------------------------------------

JitenShuseiSheet::JitenShuseiSheet(Database& obDB, ClsJitenShusei& obCalc) : m_db(obDB), m_calc(obCalc) {
    for (size_t i = 0; i < m_grids.size(); ++i) {
        m_grids[i] = new GridModel(this);
        m_spreads[i] = new ClaSpread;
        m_spreads[i]->StartObject(*m_grids[i]);
        const int index = int(i);
        connect(m_grids[i], &GridModel::Change, this, [this, index](int col, int row) { CellToCalc(index, col, row); });
    }
    connect(&m_calc, &ClsJitenShusei::ChangeJitenKbn, this, &JitenShuseiSheet::ChangeJitenKbn);
    connect(&m_calc, &ClsJitenShusei::ChangeKoujiHendo, this, &JitenShuseiSheet::ChangeKoujiHendo);
    connect(&m_calc, &ClsJitenShusei::ChangeKijunHendo, this, &JitenShuseiSheet::ChangeKijunHendo);
    connect(&m_calc, &ClsJitenShusei::ChangeKanteishiHendo, this, &JitenShuseiSheet::ChangeKanteishiHendo);
}

JitenShuseiSheet::~JitenShuseiSheet() {
    // The grids are children of the sheet and are deleted by the QObject base after this body, so
    // a spread is gone before the grid it works on.
    for (ClaSpread* spread : m_spreads)
        delete spread;
}

// Lays out hidden key columns on the left and three visible columns on the right. Column 1 keeps
// the start as "yyyymmdd", and in the period grid column 2 keeps the end; loading, saving and the
// calculator calls go by these texts and not by the era text shown.
void JitenShuseiSheet::SetupGrids() {
    for (int g = 0; g < 3; ++g) {
        ClaSpread& sp = spread(g);
        GridModel& grid = sp.Spd();
        const bool periods = g == kKanteishiGrid;
        const qint32 cols = periods ? 5 : 4;
        grid.setMaxCols(cols);
        // This drops the rows, so the set-up has to come before an area is opened.
        grid.setMaxRows(0);
        const qint32 textCols = periods ? 4 : 2;
        for (qint32 col = 1; col <= textCols; ++col)
            setupText(sp, col);
        if (periods) {
            sp.SetupCellTypeFloat(5, -1, 1, QStringLiteral("99999999.9"), QStringLiteral("-99999999.9"), 1, false, true);
            sp.setCellText(3, 0, s("期間(開始)"));
            sp.setCellText(4, 0, s("期間(終了)"));
            sp.setCellText(5, 0, s("年間変動率(％)"));
        } else {
            sp.SetupCellTypeFloat(3, -1, 1, QStringLiteral("9999999999"), QStringLiteral("-9999999999"), 0, true, true);
            sp.SetupCellTypeFloat(4, -1, 1, QStringLiteral("99999999.9"), QStringLiteral("-99999999.9"), 1, false, true);
            sp.setCellText(2, 0, s("価格時点"));
            sp.setCellText(3, 0, g == kKoujiGrid ? s("公示地価格") : s("基準地価格"));
            sp.setCellText(4, 0, s("変動率(％)"));
        }
        // Everything is shown first and the key columns are hidden after; the other order would
        // show them again. The locks and colours below follow the same pattern.
        sp.setCellHidden(-1, -4, false);
        sp.setCellHidden(1, -4, true);
        if (periods)
            sp.setCellHidden(2, -4, true);
        sp.setCellLock(-1, -1, false);
        sp.setCellForeColor(-1, -1, kBlack);
        const QList<qint32> locked = periods ? QList<qint32>{3, 4} : QList<qint32>{2, 4};
        for (qint32 col : locked) {
            sp.setCellLock(col, -1, true);
            sp.setCellForeColor(col, -1, kLockedFore);
            sp.setCellBackColor(col, -1, kLockedBack);
        }
        const QList<qint32> widths = periods ? QList<qint32>{17, 17, 12} : QList<qint32>{17, 12, 12};
        // The widths go to the last three columns: with 4 columns and 3 widths the first is 4 − 3
        // + 1 = 2, with 5 columns it is 3.
        for (qsizetype k = 0; k < widths.size(); ++k)
            sp.setColWidth(cols - qint32(widths.size()) + 1 + qint32(k), widths.at(k));
        sp.setRowHeight(0, 24);
    }
}

// ---- Opening an area ------------------------------------------------------------------------------

bool JitenShuseiSheet::OpenJyokyo(qint32 lnCode) {
    // Stays set until the loaded cells have gone to the calculator. Each way out resets it, or
    // later clicks would not reach the calculator.
    m_loading = true;
    ClsTOMJyokyo area;
    area.setCOLDATA(QStringLiteral("F_CODE"), lnCode);
    try {
        if (!area.ReadPrimary(m_db)) {
            m_loading = false;
            return false;
        }
        // The order from here on matters. m_area comes first, because isShown compares with it;
        // the grids get their rows before stored values are matched to them; m_code is set before
        // the last loop, because CellToCalc does nothing without an open area.
        m_area.CopyData(area);
        m_fields = JitenShuseiFieldsFromRecord(m_area, m_fields);
        fillPriceGrid(kKoujiGrid);
        fillPriceGrid(kKijunGrid);
        ChangeJitenKbn(m_area);
        LoadJitenShuseiCalc();
        m_code = lnCode;
        for (int g = 0; g < 3; ++g) {
            const int col = g == kKanteishiGrid ? kRateCol : kPriceCol;
            for (int row = 1; row <= grid(g).MaxRows(); ++row)
                CellToCalc(g, col, row);
        }
    } catch (...) {
        // What the grids hold now belongs to no area a save could write it to.
        m_code = 0;
        m_loading = false;
        throw;
    }
    m_loading = false;
    return true;
}

void JitenShuseiSheet::fillPriceGrid(int gridIndex) {
    ClaSpread& sp = spread(gridIndex);
    const bool kouji = gridIndex == kKoujiGrid;
    const qint32 count = kouji ? m_calc.KoujiCnt(m_area) : m_calc.KijunCnt(m_area);
    sp.Spd().setMaxRows(count);
    for (qint32 i = 1; i <= count; ++i) {
        const QString start = kouji ? m_calc.StartYYMMKouji(m_area, i) : m_calc.StartYYMMKijun(m_area, i);
        sp.setCellText(1, i, start);
        sp.setCellText(2, i, SeirekiToWarekiText(start));
    }
}

// Puts stored prices and rates into rows that already exist: a price is matched by its start, a
// period rate by start and end. A stored row without a match is passed over, and the next save,
// which replaces the area's rows, does not write it back.
void JitenShuseiSheet::LoadJitenShuseiCalc() {
    const qint32 areaJitenKbn = CLng(NzVal(m_area.COLDATA(QStringLiteral("F_JITEN_KBN"))));
    ClsTOMJitenShuseiCalc row;
    RecordsetPtr rs = m_db.openSnapshot(
        QStringLiteral("SELECT * FROM %1 WHERE F_JYOKYO_CODE = ? ORDER BY F_KBN, F_FROM").arg(row.TableName()),
        {m_area.COLDATA(QStringLiteral("F_CODE"))});
    for (; !rs->eof(); rs->moveNext()) {
        row.RsToObj(*rs);
        const qint32 kbn = CLng(NzVal(row.COLDATA(QStringLiteral("F_KBN"))));
        const QString from = NzStr(row.COLDATA(QStringLiteral("F_FROM"))).toString();
        const double hendo = NzVal(row.COLDATA(QStringLiteral("F_HENDO")));
        if (kbn == ClsTOMJitenShuseiCalc::kKouji || kbn == ClsTOMJitenShuseiCalc::kKijun) {
            ClaSpread& sp = spread(kbn == ClsTOMJitenShuseiCalc::kKouji ? kKoujiGrid : kKijunGrid);
            for (qint32 r = 1; r <= sp.Spd().MaxRows(); ++r) {
                if (cellText(sp, 1, r) == from) {
                    sp.setCellValue(kPriceCol, r, hendo);
                    break;
                }
            }
        } else if (kbn == ClsTOMJitenShuseiCalc::kKanteishi) {
            const qint32 rowJitenKbn = CLng(NzVal(row.COLDATA(QStringLiteral("F_JITEN_KBN"))));
            // Period rates are stored under the period kind they were entered for; a row of the
            // other kind is skipped even if its dates fit. Kinds other than 0 and 1 are not
            // loaded.
            if (rowJitenKbn != areaJitenKbn || (rowJitenKbn != 0 && rowJitenKbn != 1))
                continue;
            const QString to = NzStr(row.COLDATA(QStringLiteral("F_TO"))).toString();
            ClaSpread& sp = spread(kKanteishiGrid);
            for (qint32 r = 1; r <= sp.Spd().MaxRows(); ++r) {
                if (cellText(sp, 1, r) == from && cellText(sp, 2, r) == to) {
                    sp.setCellValue(kRateCol, r, hendo);
                    break;
                }
            }
        }
    }
    CloseRecordset(rs);
}

// ---- The calculator's events ----------------------------------------------------------------------

bool JitenShuseiSheet::isShown(const ClsTOMJyokyo& obTFmt) const {
    const qint32 shown = CLng(NzVal(m_area.COLDATA(QStringLiteral("F_CODE"))));
    // A shown code of 0 matches nothing, so calculator signals are ignored until an area has been
    // copied into m_area.
    return shown != 0 && CLng(NzVal(obTFmt.COLDATA(QStringLiteral("F_CODE")))) == shown;
}

// Rebuilds the period grid, on opening and when the calculator reports a change of period kind.
// The periods may differ from those shown before, so the rates start again at 0; on opening,
// LoadJitenShuseiCalc then puts the stored ones in.
void JitenShuseiSheet::ChangeJitenKbn(const ClsTOMJyokyo& obTFmt) {
    if (!isShown(obTFmt))
        return;
    ClaSpread& sp = spread(kKanteishiGrid);
    const qint32 count = m_calc.KanteishiCnt(obTFmt);
    sp.Spd().setMaxRows(count);
    for (qint32 i = 1; i <= count; ++i) {
        const QString start = m_calc.StartYYMMKanteishi(obTFmt, i);
        const QString end = m_calc.EndYYMMKanteishi(obTFmt, i);
        sp.setCellText(1, i, start);
        sp.setCellText(2, i, end);
        sp.setCellText(3, i, SeirekiToWarekiText(start));
        sp.setCellText(4, i, SeirekiToWarekiText(end));
        sp.setCellValue(kRateCol, i, 0);
    }
}

void JitenShuseiSheet::refreshRates(int gridIndex, const ClsTOMJyokyo& obTFmt) {
    const bool kouji = gridIndex == kKoujiGrid;
    ClaSpread& sp = spread(gridIndex);
    // Stays within the rows of the grid if the calculator counts more. The first row gets no rate:
    // with a count of 4, rows 2 to 4 are filled.
    const qint32 count = std::min<qint32>(kouji ? m_calc.KoujiCnt(obTFmt) : m_calc.KijunCnt(obTFmt), sp.Spd().MaxRows());
    for (qint32 r = 2; r <= count; ++r) {
        try {
            if (cellNumber(sp, kPriceCol, r) != 0) {
                const QString start = cellText(sp, 1, r);
                sp.setCellValue(4, r, kouji ? m_calc.KoujiHendo(obTFmt, start) : m_calc.KijunHendo(obTFmt, start));
            } else {
                sp.setCellText(4, r, QString());
            }
        } catch (const std::exception&) {
            // An error in the 公示 grid goes on to the caller; in the 基準地 grid the row keeps what it
            // showed and the loop goes on.
            if (kouji)
                throw;
        }
    }
}

void JitenShuseiSheet::ChangeKoujiHendo(const ClsTOMJyokyo& obTFmt) {
    priceSeriesChanged(kKoujiGrid, obTFmt);
}

void JitenShuseiSheet::ChangeKijunHendo(const ClsTOMJyokyo& obTFmt) {
    priceSeriesChanged(kKijunGrid, obTFmt);
}

void JitenShuseiSheet::priceSeriesChanged(int gridIndex, const ClsTOMJyokyo& obTFmt) {
    if (!isShown(obTFmt))
        return;
    refreshRates(gridIndex, obTFmt);
    // The grid's rates are not stored with the rows and had to be refreshed above even while
    // loading. Text and total were read from the record, and opening an area must not overwrite
    // them.
    if (m_loading)
        return;
    const bool kouji = gridIndex == kKoujiGrid;
    m_fields.texts[kouji ? 19 : 20] = kouji ? m_calc.KoujiBun(obTFmt) : m_calc.KijunBun(obTFmt);
    setNumber(kouji ? 8 : 9, kouji ? m_calc.KoujiTotalHendo(obTFmt) : m_calc.KijunTotalHendo(obTFmt));
    emit FieldsChanged();
}

void JitenShuseiSheet::ChangeKanteishiHendo(const ClsTOMJyokyo& obTFmt) {
    if (!isShown(obTFmt) || m_loading)
        return;
    m_fields.texts[21] = m_calc.KanteishiBun(obTFmt);
    setNumber(14, m_calc.KanteishiTotalHendo(obTFmt));
    emit FieldsChanged();
}

// ---- Editing --------------------------------------------------------------------------------------

void JitenShuseiSheet::setNumber(int box, double value) {
    m_fields.numbers[box] = value;
    // With option 1 chosen, a new total of 2.5 in box 9 goes to both adopted-rate boxes; a change
    // in box 8 copies box 9 again and leaves the adopted rate as it was.
    if (!m_loading && (box == 8 || box == 9 || box == 14))
        CopySaiyoHendo();
}

void JitenShuseiSheet::CopySaiyoHendo() {
    const int box = JitenShuseiSaiyoBox(m_fields.saiyo);
    if (box < 0)
        return;
    const double rate = m_fields.numbers.value(box);
    m_fields.numbers[kNinteiRateBox] = rate;
    m_fields.numbers[kSaiyoRateBox] = rate;
}

// Reads the area afresh, so the caller gets the stored record without the unsaved fields. False
// when no area is open or it no longer reads; the callers then leave calculator and database
// alone.
bool JitenShuseiSheet::readOpenArea(ClsTOMJyokyo& obArea) const {
    if (m_code == 0)
        return false;
    obArea.setCOLDATA(QStringLiteral("F_CODE"), m_code);
    return obArea.ReadPrimary(m_db);
}

void JitenShuseiSheet::optionsIntoRecord(ClsTOMJyokyo& obArea) const {
    if (m_fields.jitenKbn >= 0)
        obArea.setCOLDATA(QStringLiteral("F_JITEN_KBN"), m_fields.jitenKbn);
    if (m_fields.firstRowKbn >= 0)
        obArea.setCOLDATA(QStringLiteral("F_FIRSTROW_KBN"), m_fields.firstRowKbn);
    if (m_fields.lastRowKbn >= 0)
        obArea.setCOLDATA(QStringLiteral("F_LASTROW_KBN"), m_fields.lastRowKbn);
}

// Passes one cell on, with the start in hidden column 1 as its key. Changes in other columns, such
// as the dates, lead to no call.
void JitenShuseiSheet::CellToCalc(int gridIndex, int col, int row) {
    ClsTOMJyokyo area;
    if (!readOpenArea(area))
        return;
    ClaSpread& sp = spread(gridIndex);
    const QString start = cellText(sp, 1, row);
    if (gridIndex == kKoujiGrid && col == kPriceCol) {
        m_calc.setKoujiKakaku(area, start, cellNumber(sp, kPriceCol, row));
    } else if (gridIndex == kKijunGrid && col == kPriceCol) {
        m_calc.setKijunKakaku(area, start, cellNumber(sp, kPriceCol, row));
    } else if (gridIndex == kKanteishiGrid && col == kRateCol) {
        // The area was just read and holds the stored options; the calculator is given the ones
        // chosen on the sheet, saved or not.
        optionsIntoRecord(area);
        m_calc.setKanteishiHendoRitsu(area, start, cellNumber(sp, kRateCol, row));
    }
}

// Keeps the choice in the fields in any case, even with no area open. True means that obArea has
// been read and carries the option, ready for the calculator; nothing is saved here.
bool JitenShuseiSheet::clickOption(int& chosen, int option, const char* column, ClsTOMJyokyo& obArea) {
    chosen = option;
    if (m_loading || !readOpenArea(obArea))
        return false;
    obArea.setCOLDATA(QLatin1String(column), option);
    return true;
}

void JitenShuseiSheet::clickJitenKbn(int option) {
    ClsTOMJyokyo area;
    if (clickOption(m_fields.jitenKbn, option, "F_JITEN_KBN", area))
        m_calc.setJitenKbn(area);
}

void JitenShuseiSheet::clickFirstRowKbn(int option) {
    ClsTOMJyokyo area;
    if (clickOption(m_fields.firstRowKbn, option, "F_FIRSTROW_KBN", area))
        m_calc.setFirstRowKbn(area);
}

void JitenShuseiSheet::clickLastRowKbn(int option) {
    ClsTOMJyokyo area;
    if (clickOption(m_fields.lastRowKbn, option, "F_LASTROW_KBN", area))
        m_calc.setLastRowKbn(area);
}

void JitenShuseiSheet::clickSaiyo(int option) {
    ClsTOMJyokyo area;
    if (!clickOption(m_fields.saiyo, option, "F_SAIYO", area))
        return;
    // clickOption has put in the 0-based option, but F_SAIYO counts from 1, so it is replaced
    // before the calculator sees it: option 2 goes out as 3.
    area.setCOLDATA(QStringLiteral("F_SAIYO"), option + 1);
    m_calc.setSaiyoKbn(area);
    CopySaiyoHendo();
    for (int row = 1; row <= grid(kKanteishiGrid).MaxRows(); ++row)
        CellToCalc(kKanteishiGrid, kRateCol, row);
    emit FieldsChanged();
}

// ---- Saving ---------------------------------------------------------------------------------------

std::vector<JitenShuseiCalcRow> JitenShuseiSheet::calcRows() const {
    // Takes the rows of all three grids, those with a 0 too, because saving replaces the area's
    // rows as a whole.
    std::vector<JitenShuseiCalcRow> rows;
    // No choice (-1) counts as kind 0. Rows of the price grids carry 0 whatever the choice.
    const qint32 periodKbn = m_fields.jitenKbn == 1 ? 1 : 0;
    for (int g = 0; g < 3; ++g) {
        ClaSpread& sp = *m_spreads.at(size_t(g));
        const bool periods = g == kKanteishiGrid;
        for (qint32 r = 1; r <= sp.Spd().MaxRows(); ++r) {
            JitenShuseiCalcRow row;
            // The grid index goes out as F_KBN, so loading finds the rows again only while the
            // grid constants equal the kind codes of ClsTOMJitenShuseiCalc.
            row.kbn = g;
            row.jitenKbn = periods ? periodKbn : 0;
            row.row = r;
            row.from = cellText(sp, 1, r);
            row.to = periods ? cellText(sp, 2, r) : QString();
            row.hendo = cellNumber(sp, periods ? kRateCol : kPriceCol, r);
            rows.push_back(row);
        }
    }
    return rows;
}

bool JitenShuseiSheet::SaveJitenShusei() {
    ClsTOMJyokyo area;
    if (!readOpenArea(area))
        return true;
    // The fields go over a record read just now, so columns this sheet does not handle keep their
    // stored values.
    JitenShuseiFieldsToRecord(m_fields, area);
    const std::vector<JitenShuseiCalcRow> rows = calcRows();
    // The area and its grid rows belong together: if either write fails, requireSuccess fails the
    // transaction and neither is kept.
    const bool written = inOneTransaction(m_db, [&] {
        requireSuccess(area.UpdateRec(m_db));
        ClsTOMJitenShuseiCalc calc;
        calc.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), m_code);
        requireSuccess(calc.replaceAreaRows(m_db, qint32(rows.size()), [&](qint32 i, ClsTOMJitenShuseiCalc& rec) {
            const JitenShuseiCalcRow& row = rows.at(size_t(i));
            rec.setCOLDATA(QStringLiteral("F_KBN"), row.kbn);
            rec.setCOLDATA(QStringLiteral("F_JITEN_KBN"), row.jitenKbn);
            rec.setCOLDATA(QStringLiteral("F_ROW"), row.row);
            rec.setCOLDATA(QStringLiteral("F_FROM"), row.from);
            rec.setCOLDATA(QStringLiteral("F_TO"), row.to);
            rec.setCOLDATA(QStringLiteral("F_HENDO"), row.hendo);
        }));
    });
    if (!written)
        return false;
    // Comes after the transaction, so the calculator does not store results for inputs that were
    // not written. An error raised here no longer undoes the rows above.
    m_calc.SaveData(true);
    return true;
}

}  // namespace pel
