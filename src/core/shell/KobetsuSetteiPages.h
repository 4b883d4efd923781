#pragma once

#include "core/common/ClaSpread.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

namespace pel {

class Database;
class GridModel;

// The values the bulk setting puts on every marked page: empty texts and zeros leave a page's
// own value as it is, so the bulk setting never clears a field.
struct KobetsuBulkValues {
    QString era;
    qint32 year = 0;
    qint32 month = 0;
    qint32 day = 0;
    QString tantou;
    QString naisen;
};

// The page grid of the per-page survey settings (調査日等登録): one row per printed page of the
// case's factor-survey forms, on which the survey date, the person in charge and the extension
// number of each page are kept in T_KOBETSUSETTEI. The grid works without a window; the screen
// shows it.
//
// The pages are derived from the case each time they are shown (ShowPages), two entries a page:
//   1. subject parcels: each neighbourhood area by F_FUGOU, its parcels (T_TAISHO) by F_GYO,
//      "近隣地域(1)に属する対象地：No.1,No.2";
//   2. comparables: each neighbourhood area by F_FUGOU, each of its similar areas (T_RUIJI) by
//      F_GYO, the slots holding a number 1 in the order transaction cases 1 to 5, published
//      point, benchmark point, income cases 1 to 5, "類似地域(A)に属する：12－3,千代田－5－3".
// An odd last entry of an area or a similar area makes a page of its own; nothing to list makes
// no page. The stored values are then put back by page number (F_PAGE): a page keeps its values
// when its text changes, and stored pages beyond the last one are left out.
//
// Columns: 1 hidden, 2 "印" the mark for the bulk setting (not stored), 3 "ﾍﾟｰｼﾞ" the page number,
// 4 "調査" the era (a combo of the eras that also takes other texts), 5 "年", 6 "月", 7 "日",
// 8 "担当者氏名", 9 "内線番号", 10 "ﾍﾟｰｼﾞ情報" the page text. Columns 3 and 10 are locked.
//
//     KobetsuSetteiPages pages(view->grid());
//     pages.SetupGrid();
//     pages.ShowPages(*db);
//     …the user edits…
//     if (!pages.SavePages(*db)) report it;
class KobetsuSetteiPages {
public:
    enum Column {
        kColCode = 1,
        kColMark = 2,
        kColPage = 3,
        kColEra = 4,
        kColYear = 5,
        kColMonth = 6,
        kColDay = 7,
        kColTantou = 8,
        kColNaisen = 9,
        kColPageInfo = 10,
        kColCount = 10
    };

    // Attaches the grid (it stays the caller's).
    explicit KobetsuSetteiPages(GridModel& obGrid);

    ClaSpread& spread() { return m_spread; }
    qint32 pageCount() const;

    // Columns, headers, cell kinds, locks, colours and widths; no page rows; Enter moves right.
    void SetupGrid();
    // Rebuilds the page rows from the case database, then fills in the stored values. The era
    // list comes from the master cache of the eras. Errors reach the caller.
    void ShowPages(Database& obDB);
    // The page texts of the case, in page order (the rows ShowPages builds).
    static QStringList PageTexts(Database& obDB);
    // Replaces T_KOBETSUSETTEI by one row per page (F_PAGE the row number, empty numbers 0), with
    // new keys. In one transaction: on any failure the table stays as it was and the answer is
    // False.
    bool SavePages(Database& obDB);

    // ---- Marks and the bulk setting --------------------------------------------------------------
    void setAllMarks(bool bMarked);
    // A ticked page becomes unticked, any other ticked.
    void invertMarks();
    bool isMarked(qint32 lnRow) const;
    bool hasMarkedPages() const;
    // The non-empty values onto every marked page; the marks stay.
    void applyBulk(const KobetsuBulkValues& values);

    // ---- Editing the survey date -----------------------------------------------------------------
    // After the user changed cell (lnCol, lnRow): a survey date whose day its month does not have
    // (2月30日) is refused. The cell edited then takes back the value it held and the answer is
    // False with the message naming the date in `refusal`; any other edit is taken (True).
    bool acceptDateEdit(qint32 lnCol, qint32 lnRow, QString& refusal);

private:
    void appendPage(const QString& szEraList, const QString& szPageInfo);
    void LoadPages(Database& obDB);
    // The era, year, month and day of each page as last taken, for a refused edit to go back to.
    void rememberDates();
    QString dayRefusal(qint32 lnRow) const;

    ClaSpread m_spread;
    std::vector<std::array<QVariant, 4>> m_dates;  // by row - 1: era, year, month, day
};

}  // namespace pel
