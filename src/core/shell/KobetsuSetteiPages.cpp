/*
 * Derives the printed pages of a case from its areas, parcels and comparables, and keeps their
 * survey details in a grid with one row per page. SetupGrid prepares the columns before any row
 * exists; ShowPages then rebuilds the rows, lays the stored values over them by page number and
 * takes a copy of the dates. Edits live in the grid until SavePages writes its rows back. The copy
 * of the dates is what acceptDateEdit returns to when it refuses an edit, so it is renewed
 * whenever the code itself fills the date cells.
 */
#include "core/shell/KobetsuSetteiPages.h"

#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/records/case/AreaRecord.h"
#include "core/records/case/ClsTKobetsuSettei.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"

#include <algorithm>
#include <memory>

namespace pel {

namespace {

// Blue text on light yellow: the cells the program fills and the user only reads.
constexpr quint32 kReadOnlyBack = RGB(255, 255, 192);

// Entries joined two to a page: "," between the two entries of a page; a page is complete when
// its second entry comes or its group ends.
class PagePairs {
public:
    // Keeps a reference to the caller's list, which must outlive this object.
    explicit PagePairs(QStringList& pages) : m_pages(pages) {}
    // Does not write out a page still open from the group before: endGroup has to come first, or
    // that page's single entry is lost.
    void startGroup(const QString& prefix) {
        m_prefix = prefix;
        m_count = 0;
    }
    // With No.1, No.2 and No.3 in one group, the first add opens a page, the second completes it
    // as prefix + "No.1,No.2", and the third opens another that endGroup writes as prefix +
    // "No.3".
    void add(const QString& entry) {
        if (m_count % 2 == 0) {
            m_open = m_prefix + entry;
        } else {
            m_pages << m_open + QStringLiteral(",") + entry;
        }
        ++m_count;
    }
    void endGroup() {
        // An odd count means a page is waiting for its second entry. A group without entries has
        // count 0 and adds no page.
        if (m_count % 2 == 1)
            m_pages << m_open;
        m_count = 0;
    }

private:
    QStringList& m_pages;
    QString m_prefix;
    // The page begun but not yet in m_pages; it has meaning only while m_count is odd.
    QString m_open;
    // Counts the entries of the current group, not its pages.
    int m_count = 0;
};

// The comparable record of a slot's kind, filled from the slot, for its number text.
QString slotNumberText(const TableRecord& area, const CaseSlot& slot) {
    // The switch sets the record class and the kind number together, since GetHikakuNoString is
    // given both. A new slot kind needs its own case here, because the record is used straight
    // afterwards.
    std::unique_ptr<TableRecord> comparable;
    qint32 kind = 0;
    switch (slot.kind) {
    case CaseSlot::Kind::PublishedPoint:
        comparable = std::make_unique<ClsTKouji>();
        kind = 1;
        break;
    case CaseSlot::Kind::BenchmarkPoint:
        comparable = std::make_unique<ClsTKijun>();
        kind = 2;
        break;
    case CaseSlot::Kind::Transaction:
        comparable = std::make_unique<ClsTToriJirei>();
        kind = 3;
        break;
    case CaseSlot::Kind::Income:
        comparable = std::make_unique<ClsTShueki>();
        kind = 4;
        break;
    }
    // A slot holds column names, not values; this reads the area's column of that name.
    const auto column = [&](const char* name) { return area.COLDATA(QLatin1String(name)); };
    comparable->setCOLDATA(QStringLiteral("F_NUMBER1"), column(slot.number1));
    // Points have three number parts, the other kinds two. For those the second part goes into
    // F_NUMBER3 with 0 between: a transaction numbered 12 and 3 is passed on as 12, 0, 3.
    if (slot.isPoint()) {
        comparable->setCOLDATA(QStringLiteral("F_NUMBER2"), column(slot.number2));
        comparable->setCOLDATA(QStringLiteral("F_NUMBER3"), column(slot.number3));
    } else {
        comparable->setCOLDATA(QStringLiteral("F_NUMBER2"), 0);
        comparable->setCOLDATA(QStringLiteral("F_NUMBER3"), column(slot.number2));
    }
    comparable->setCOLDATA(QStringLiteral("F_JITEN"), column(slot.date));
    return GetHikakuNoString(*comparable, kind);
}

// The rows of an area's parcels or similar areas, in their order.
RecordsetPtr rowsOfArea(Database& obDB, const QString& table, const QVariant& areaCode) {
    // A table name cannot be a bound parameter, so it is put into the text; the callers take it
    // from the record classes' TableName(). F_GYO fixes the order of entries, and with it which
    // two share a page.
    return obDB.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO").arg(table),
                             {areaCode});
}

}  // namespace

KobetsuSetteiPages::KobetsuSetteiPages(GridModel& obGrid) {
    m_spread.StartObject(obGrid);
}

qint32 KobetsuSetteiPages::pageCount() const {
    // The heading is row 0 and is not part of this count, so page rows run from 1 to the value
    // returned.
    return m_spread.Spd().MaxRows();
}

void KobetsuSetteiPages::SetupGrid() {
    GridModel& grid = m_spread.Spd();
    // The grid has no page rows during the set-up. The settings below are made for row -1 so that
    // they hold for rows added later; appendPage sets values and the era list, but no cell types,
    // locks or colours.
    grid.setMaxRows(0);
    grid.setMaxCols(kColCount);
    m_spread.setRowHeight(0, 30);

    const QStringList headers = {QStringLiteral("ｺｰﾄﾞ"),     QStringLiteral("印"),   QStringLiteral("ﾍﾟｰｼﾞ"),
                                 QStringLiteral("調査"),     QStringLiteral("年"),   QStringLiteral("月"),
                                 QStringLiteral("日"),       QStringLiteral("担当者氏名"), QStringLiteral("内線番号"),
                                 QStringLiteral("ﾍﾟｰｼﾞ情報")};
    // Columns count from 1 and the list from 0, so the headers must stay in column order with
    // exactly kColCount entries.
    for (int col = 1; col <= kColCount; ++col)
        m_spread.setCellText(col, 0, headers[col - 1]);

    m_spread.SetupCellTypeEdit(kColCode, -1, 2, 60, 0, 1, false);
    m_spread.setCellHidden(kColCode, -4, true);
    m_spread.SetupCellTypeCheck(kColMark, -1, true);
    m_spread.SetupCellTypeFloat(kColPage, -1, 1, QStringLiteral("9999999999"), QStringLiteral("-9999999999"), 0, false,
                                false);
    m_spread.SetupCellTypeComboBox(kColEra, -1, true);
    // These limits look at one cell at a time. Whether a day such as 31 exists in the month beside
    // it is checked by acceptDateEdit.
    m_spread.SetupCellTypeFloat(kColYear, -1, 1, QStringLiteral("999"), QStringLiteral("0"), 0, false, false);
    m_spread.SetupCellTypeFloat(kColMonth, -1, 1, QStringLiteral("12"), QStringLiteral("0"), 0, false, false);
    m_spread.SetupCellTypeFloat(kColDay, -1, 1, QStringLiteral("31"), QStringLiteral("0"), 0, false, false);
    m_spread.SetupCellTypeEdit(kColTantou, -1, 0, 20, 0, 1, false);
    m_spread.SetupCellTypeEdit(kColNaisen, -1, 0, 20, 0, 1, false);
    m_spread.SetupCellTypeEdit(kColPageInfo, -1, 0, 255, 0, 1, false);

    // The whole grid is unlocked and set to black first and the two read-only columns are changed
    // after it; the other way round, this would undo their lock and colour.
    m_spread.setCellLock(-1, -1, false);
    m_spread.setCellForeColor(-1, -1, vbBlack);
    for (int col : {int(kColPage), int(kColPageInfo)}) {
        m_spread.setCellLock(col, -1, true);
        m_spread.setCellForeColor(col, -1, vbBlue);
        m_spread.setCellBackColor(col, -1, kReadOnlyBack);
    }

    const struct {
        int col;
        double width;
    } widths[] = {{kColMark, 4},  {kColPage, 4},   {kColEra, 7},     {kColYear, 3},     {kColMonth, 3},
                  {kColDay, 3},   {kColTantou, 20}, {kColNaisen, 18}, {kColPageInfo, 40}};
    for (const auto& w : widths)
        m_spread.setColWidth(w.col, w.width);

    // The mark and the page number stay in sight while the grid scrolls sideways.
    grid.setColsFrozen(kColPage);
    grid.setEditEnterAction(5);
}

// Goes through the areas twice, since the parcel pages of all areas come before the first
// comparable page. A page's number is its place in this list, so a change of order would attach
// stored values to other pages.
QStringList KobetsuSetteiPages::PageTexts(Database& obDB) {
    QStringList pages;
    PagePairs pairs(pages);

    RecordsetPtr areas = obDB.openSnapshot(QStringLiteral("SELECT * FROM T_JYOKYO ORDER BY F_FUGOU"));
    struct Area {
        QVariant code;
        QString fugou;
    };
    // The one record object is refilled for each row, so the two values needed later are copied
    // out here.
    QList<Area> areaList;
    ClsTOMJyokyo area;
    for (; !areas->eof(); areas->moveNext()) {
        area.RsToObj(*areas);
        areaList.append({area.COLDATA(QStringLiteral("F_CODE")), CStr(area.COLDATA(QStringLiteral("F_FUGOU")))});
    }

    // Subject parcels, area by area.
    ClsTOMTaisho parcel;
    for (const Area& a : areaList) {
        // A group per area keeps parcels of different areas off the same page, even when one area
        // ends with an odd entry.
        pairs.startGroup(QStringLiteral("近隣地域(") + a.fugou + QStringLiteral(")に属する対象地："));
        for (RecordsetPtr rs = rowsOfArea(obDB, parcel.TableName(), a.code); !rs->eof(); rs->moveNext()) {
            parcel.RsToObj(*rs);
            pairs.add(CStr(parcel.COLDATA(QStringLiteral("F_FUGOU"))));
        }
        pairs.endGroup();
    }

    // Comparables, similar area by similar area.
    ClsTOMRuiji similar;
    for (const Area& a : areaList) {
        for (RecordsetPtr rs = rowsOfArea(obDB, similar.TableName(), a.code); !rs->eof(); rs->moveNext()) {
            similar.RsToObj(*rs);
            // The prefix names the similar area, not the neighbourhood area it belongs to; the
            // latter only decides the order.
            pairs.startGroup(QStringLiteral("類似地域(") + CStr(similar.COLDATA(QStringLiteral("F_FUGOU"))) +
                             QStringLiteral(")に属する："));
            for (const CaseSlot& slot : caseSlots()) {
                // An empty number 1 marks an unused slot. It is passed over without taking half a
                // page, so entries in the first and third slots still share one.
                if (!CStr(similar.COLDATA(QLatin1String(slot.number1))).isEmpty())
                    pairs.add(slotNumberText(similar, slot));
            }
            pairs.endGroup();
        }
    }
    return pages;
}

void KobetsuSetteiPages::ShowPages(Database& obDB) {
    GridModel& grid = m_spread.Spd();
    // Drops the old rows with their marks and any unsaved edits. If reading the case then raises
    // an error, the grid is left empty.
    grid.setMaxRows(0);
    const QStringList pages = PageTexts(obDB);
    // Fetched once here, because appendPage gives the same list to each new row.
    const QString eraList = MstSpdCboString(kMstEra);
    grid.reserveRows(int(pages.size()));
    for (const QString& page : pages)
        appendPage(eraList, page);
    // Needs the rows in place, as it looks for them by page number. The dates are remembered after
    // it, so that the copy holds the stored values and not blank cells.
    LoadPages(obDB);
    rememberDates();
}

void KobetsuSetteiPages::appendPage(const QString& szEraList, const QString& szPageInfo) {
    m_spread.InsertRow(-3, 1);
    // The new row is the last one, so the row count after the insert is its number and also its
    // page number: the first page gets 1.
    const qint32 row = m_spread.Spd().MaxRows();
    m_spread.setCellValue(kColPage, row, row);
    m_spread.setCellCboData(kColEra, row, szEraList);
    m_spread.setCellValue(kColPageInfo, row, szPageInfo);
}

void KobetsuSetteiPages::LoadPages(Database& obDB) {
    ClsTKobetsuSettei stored;
    RecordsetPtr rs = obDB.openSnapshot(QStringLiteral("SELECT * FROM %1 ORDER BY F_PAGE").arg(stored.TableName()));
    const qint32 rows = pageCount();
    for (; !rs->eof(); rs->moveNext()) {
        stored.RsToObj(*rs);
        // Compared as text, so that the page number matches whichever numeric types the table and
        // the cell use.
        const QString page = CStr(stored.COLDATA(QStringLiteral("F_PAGE")));
        for (qint32 row = 1; row <= rows; ++row) {
            if (m_spread.CellValue(kColPage, row).toString() != page)
                continue;
            // The stored F_PAGE_INFO is not put back: the row keeps the text just derived from the
            // case.
            m_spread.setCellValue(kColEra, row, stored.COLDATA(QStringLiteral("F_CHOUSA_ERA")));
            m_spread.setCellValue(kColYear, row, stored.COLDATA(QStringLiteral("F_CHOUSA_YY")));
            m_spread.setCellValue(kColMonth, row, stored.COLDATA(QStringLiteral("F_CHOUSA_MM")));
            m_spread.setCellValue(kColDay, row, stored.COLDATA(QStringLiteral("F_CHOUSA_DD")));
            m_spread.setCellValue(kColTantou, row, stored.COLDATA(QStringLiteral("F_TANTOU")));
            m_spread.setCellValue(kColNaisen, row, stored.COLDATA(QStringLiteral("F_NAISEN")));
            // Page numbers are unique in the grid, so the search ends at the first match.
            break;
        }
    }
}

bool KobetsuSetteiPages::SavePages(Database& obDB) {
    const auto text = [&](int col, qint32 row) { return m_spread.CellValue(col, row).toString(); };
    const auto number = [&](int col, qint32 row) { return CLng(NzVal(m_spread.CellValue(col, row))); };
    ClsTKobetsuSettei record;
    // The callback fills in what the cells hold; it sets neither the key nor F_PAGE, which are
    // left to replaceAll.
    return record.replaceAll(obDB, pageCount(), [&](qint32 i, ClsTKobetsuSettei& row) {
        // The callback counts from 0, the grid's page rows from 1.
        const qint32 r = i + 1;
        row.setCOLDATA(QStringLiteral("F_PAGE_INFO"), text(kColPageInfo, r));
        row.setCOLDATA(QStringLiteral("F_CHOUSA_ERA"), text(kColEra, r));
        row.setCOLDATA(QStringLiteral("F_CHOUSA_YY"), number(kColYear, r));
        row.setCOLDATA(QStringLiteral("F_CHOUSA_MM"), number(kColMonth, r));
        row.setCOLDATA(QStringLiteral("F_CHOUSA_DD"), number(kColDay, r));
        row.setCOLDATA(QStringLiteral("F_TANTOU"), text(kColTantou, r));
        row.setCOLDATA(QStringLiteral("F_NAISEN"), text(kColNaisen, r));
    });
}

void KobetsuSetteiPages::setAllMarks(bool bMarked) {
    for (qint32 row = 1; row <= pageCount(); ++row)
        m_spread.setCellValue(kColMark, row, bMarked);
}

void KobetsuSetteiPages::invertMarks() {
    for (qint32 row = 1; row <= pageCount(); ++row)
        m_spread.setCellValue(kColMark, row, !isMarked(row));
}

bool KobetsuSetteiPages::isMarked(qint32 lnRow) const {
    // Just the text "1" counts as ticked. A mark nobody has touched reads as unticked, so
    // invertMarks ticks it.
    return m_spread.CellValue(kColMark, lnRow).toString() == QStringLiteral("1");
}

bool KobetsuSetteiPages::hasMarkedPages() const {
    // Stops at the first marked row; a grid without pages answers False.
    for (qint32 row = 1; row <= pageCount(); ++row) {
        if (isMarked(row))
            return true;
    }
    return false;
}

void KobetsuSetteiPages::applyBulk(const KobetsuBulkValues& values) {
    // Each value is judged by itself: with month 4 and nothing else given, a marked page gets
    // month 4 and keeps its era, year and day.
    for (qint32 row = 1; row <= pageCount(); ++row) {
        if (!isMarked(row))
            continue;
        if (!values.era.isEmpty())
            m_spread.setCellValue(kColEra, row, values.era);
        if (values.year != 0)
            m_spread.setCellValue(kColYear, row, values.year);
        if (values.month != 0)
            m_spread.setCellValue(kColMonth, row, values.month);
        if (values.day != 0)
            m_spread.setCellValue(kColDay, row, values.day);
        if (!values.tantou.isEmpty())
            m_spread.setCellValue(kColTantou, row, values.tantou);
        if (!values.naisen.isEmpty())
            m_spread.setCellValue(kColNaisen, row, values.naisen);
    }
    // Without this, a refused edit made later would bring back a date from before the bulk
    // setting.
    rememberDates();
}

void KobetsuSetteiPages::rememberDates() {
    // The copy is rebuilt whole at the present number of pages. The max keeps a negative count
    // from turning into a huge size_t.
    m_dates.assign(size_t(std::max(pageCount(), 0)), {});
    // Rows and columns are shifted to start at 0: the month (column 6) of page 1 lands in
    // m_dates[0][2].
    for (qint32 row = 1; row <= pageCount(); ++row)
        for (int col = kColEra; col <= kColDay; ++col)
            m_dates[size_t(row - 1)][size_t(col - kColEra)] = m_spread.CellValue(col, row);
}

// Judges the date as the cells show it now, the new edit included. An empty answer means there is
// nothing against it.
QString KobetsuSetteiPages::dayRefusal(qint32 lnRow) const {
    const auto number = [&](int col) { return CLng(NzVal(m_spread.CellValue(col, lnRow))); };
    return DayOfMonthRefusal(QStringLiteral("調査年月日"), m_spread.CellValue(kColEra, lnRow).toString(),
                             number(kColYear), number(kColMonth), number(kColDay));
}

// Works after the fact, with the new value already in the cell. If the day is 31 and the month is
// changed from 3 to 2, the refusal puts the month back to 3 and leaves the day alone, as the
// edited cell is the one restored.
bool KobetsuSetteiPages::acceptDateEdit(qint32 lnCol, qint32 lnRow, QString& refusal) {
    refusal.clear();
    // Edits outside the four date columns or the page rows are accepted without a check. This also
    // keeps the indexes into m_dates within range.
    if (lnCol < kColEra || lnCol > kColDay || lnRow < 1 || lnRow > pageCount())
        return true;
    // Makes sure the copy has an entry for this row before it is indexed.
    if (size_t(lnRow) > m_dates.size())
        rememberDates();
    // A reference into the copy, so that an accepted edit below updates the remembered value in
    // place.
    auto& held = m_dates[size_t(lnRow - 1)][size_t(lnCol - kColEra)];
    refusal = dayRefusal(lnRow);
    if (!refusal.isEmpty()) {
        m_spread.setCellValue(lnCol, lnRow, held);
        return false;
    }
    // The accepted value becomes the one a later refusal returns to.
    held = m_spread.CellValue(lnCol, lnRow);
    return true;
}

}  // namespace pel
