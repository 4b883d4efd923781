#pragma once

#include "core/common/ClaSpread.h"
#include "core/platform/grid/GridModel.h"
#include "core/records/case/ClsTOMJyokyo.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <array>
#include <vector>

namespace pel {

class ClsJitenShusei;
class Database;

// The price-series sheet (変動率の認定及び諸変動率の比較表) without its widgets: the eight cards of
// rate sources with the area columns their boxes show, the three grids (published-point prices,
// benchmark prices, appraiser periods) on the calculator ClsJitenShusei, the adoption of a source
// as the recognised rate, and the save of the open area.
//
// Boxes are numbered as the screen numbers them: text boxes 0 to 7 the cards' notes, 16 and 17 the
// point numbers, 19 to 21 the formula texts; number boxes 8 to 14 the cards' rates, 15 and 18 the
// adopted rate (shown twice, never stored from a box).

// One card: its title, its jump button's caption and tool tip, its height (twips), the note box
// with its column, the rate box with its column (card 6 shows the adopted rate and stores none),
// the formula box and the point-number box where the card has them (-1: none), its grid (-1:
// none) and its stock-sentence kind (the note box's number + 1).
struct JitenShuseiCard {
    QString title;
    QString jumpCaption;
    QString jumpTip;
    int height;
    int memoBox;
    QString memoColumn;
    int rateBox;
    QString rateColumn;
    int formulaBox;
    QString formulaColumn;
    int numberBox;
    QString numberCaption;
    QString numberColumn;
    int grid;
    qint32 bunshoKbn;
};
// 取引事例群, 公示標準地, 地価調査地, 不動産鑑定士等, 日本不動産研究所, その他, 認定変動率 and the hidden
// 全国農業会議所; stacked top to bottom in this order.
const std::array<JitenShuseiCard, 8>& JitenShuseiCards();
// The print ticks, top to bottom, each holding F_JITENSHUSEI_PRINT01 … 08 in this order.
const std::array<QString, 8>& JitenShuseiPrintCaptions();
QString JitenShuseiPrintColumn(int index);
// The number boxes that show the adopted rate, and the one that shows it on card 6.
constexpr int kSaiyoRateBox = 18;
constexpr int kNinteiRateBox = 15;
// The rate box each adoption option (0 公示標準地, 1 地価調査地, 2 不動産鑑定士等) adopts.
int JitenShuseiSaiyoBox(int option);

// What the boxes, options and ticks of the open area hold. An option set of which nothing is
// chosen is -1 (saving then keeps the column as stored); saiyo is the adoption option's index.
struct JitenShuseiFields {
    QMap<int, QString> texts;
    QMap<int, double> numbers;
    int jitenKbn = -1;
    int firstRowKbn = -1;
    int lastRowKbn = -1;
    int saiyo = -1;
    std::array<bool, 8> print{};
};

// The boxes as the area record fills them: texts and rates by the card table; each option set by
// its column (0 or 1, another value: none); the adoption option and both adopted-rate boxes by
// F_SAIYO (1, 2, 3; another value: no option and the adopted-rate boxes of `before`); the ticks.
JitenShuseiFields JitenShuseiFieldsFromRecord(const TableRecord& obArea, const JitenShuseiFields& before = {});
// Writes the boxes into the record: every text and rate of the card table, the option sets that
// have a choice, F_HENDO_NINTEI and F_SAIYO from the adopted source's rate box (with no adoption
// option both keep their values) and the ticks.
void JitenShuseiFieldsToRecord(const JitenShuseiFields& fields, TableRecord& obArea);

// One row a save writes into T_JITENSHUSEICALC for the open area.
struct JitenShuseiCalcRow {
    qint32 kbn = 0;
    qint32 jitenKbn = 0;
    qint32 row = 0;
    QString from;
    QString to;
    double hendo = 0;
};

class JitenShuseiSheet : public QObject {
    Q_OBJECT
public:
    // Grid numbers and their input columns.
    static constexpr int kKoujiGrid = 0;
    static constexpr int kKijunGrid = 1;
    static constexpr int kKanteishiGrid = 2;
    static constexpr int kPriceCol = 3;
    static constexpr int kRateCol = 5;

    // The case database and the calculator (DBPath and LoadData done or to come) stay the
    // caller's. The calculator's events reach the sheet from now on; those of an area the sheet
    // has not opened are let pass, so loading the calculator touches nothing here.
    JitenShuseiSheet(Database& obDB, ClsJitenShusei& obCalc);
    ~JitenShuseiSheet() override;

    GridModel& grid(int index) { return *m_grids.at(size_t(index)); }
    ClaSpread& spread(int index) { return *m_spreads.at(size_t(index)); }
    // Columns, cell types, headers, hidden key columns, locks and colours, widths; no rows.
    void SetupGrids();

    // Opens the area of that F_CODE: its boxes from the record, the grids from the calculator's
    // series with the stored prices and appraiser rates of the area's interval, every value handed
    // to the calculator so that the rate columns show what it computes (the boxes keep the stored
    // formula texts and rates). False, everything as it was, when the area does not read. Raises
    // any other error, after which no area is open (what the grids show is no area's).
    bool OpenJyokyo(qint32 lnCode);
    // The open area's F_CODE, 0 when none.
    qint32 openCode() const { return m_code; }
    const ClsTOMJyokyo& area() const { return m_area; }
    bool loading() const { return m_loading; }
    const JitenShuseiFields& fields() const { return m_fields; }

    // ---- Editing the open area ---------------------------------------------------------------
    // A grid cell the user changed reaches the calculator through CellToCalc (the grids' Change).
    // The boxes: a rate of 公示標準地, 地価調査地 or 不動産鑑定士等 goes on to the adopted-rate boxes
    // when its source is adopted.
    void setText(int box, const QString& text) { m_fields.texts[box] = text; }
    void setNumber(int box, double value);
    void setPrint(int index, bool ticked) { m_fields.print.at(size_t(index)) = ticked; }
    // The option clicks: nothing while loading, with no area open or when its record no longer
    // reads; else the freshly read record takes the column and goes to the calculator:
    //   時点修正の期間, 開始行変動率: the periods are rebuilt, every annual rate 0;
    //   最終行変動率: the appraiser formula and total follow;
    //   採用する変動率: the adopted rate is copied and the period grid's rates handed over again.
    void clickJitenKbn(int option);
    void clickFirstRowKbn(int option);
    void clickLastRowKbn(int option);
    void clickSaiyo(int option);
    // Hands one grid value to the calculator: a price (column 3 of grids 0 and 1) or an annual rate
    // (column 5 of grid 2, the option sets going into the area record first); any other cell
    // nothing. Nothing with no area open or when its record no longer reads.
    void CellToCalc(int gridIndex, int col, int row);

    // ---- Saving --------------------------------------------------------------------------------
    // The rows the grids give: every price row of grid 0 (kind 0), then of grid 1 (kind 1), then
    // every period row of grid 2 (kind 2, with the interval chosen), numbered from 1 in each grid;
    // an empty cell as 0.
    std::vector<JitenShuseiCalcRow> calcRows() const;
    // The save step. True at once with no area open, and without writing when its record no
    // longer reads. Else the record takes the boxes and is written with the area's rows (calcRows
    // in place of the stored ones) in one transaction; only then does the calculator store every
    // comparable's index (SaveData with its update flag). False, every row as it was and nothing
    // stored, when the record and rows could not be written; the calculator's errors are raised.
    bool SaveJitenShusei();

signals:
    // The boxes the sheet fills itself changed: formula texts, source rates, adopted rate.
    void FieldsChanged();

private:
    void ChangeJitenKbn(const ClsTOMJyokyo& obTFmt);
    void ChangeKoujiHendo(const ClsTOMJyokyo& obTFmt);
    void ChangeKijunHendo(const ClsTOMJyokyo& obTFmt);
    void ChangeKanteishiHendo(const ClsTOMJyokyo& obTFmt);
    // A price series recomputed: its rate column, and unless loading its formula and total.
    void priceSeriesChanged(int gridIndex, const ClsTOMJyokyo& obTFmt);
    bool isShown(const ClsTOMJyokyo& obTFmt) const;
    void refreshRates(int gridIndex, const ClsTOMJyokyo& obTFmt);
    void fillPriceGrid(int gridIndex);
    void LoadJitenShuseiCalc();
    void CopySaiyoHendo();
    // The open area's record read afresh; False when there is none or it does not read.
    bool readOpenArea(ClsTOMJyokyo& obArea) const;
    void optionsIntoRecord(ClsTOMJyokyo& obArea) const;
    // An option of a set clicked: the choice noted; True, with the open area's record read afresh
    // and the column set to the option, unless the click is to be ignored.
    bool clickOption(int& chosen, int option, const char* column, ClsTOMJyokyo& obArea);

    Database& m_db;
    ClsJitenShusei& m_calc;
    std::array<GridModel*, 3> m_grids{};
    std::array<ClaSpread*, 3> m_spreads{};
    ClsTOMJyokyo m_area;  // the area being opened or open, as read
    qint32 m_code = 0;
    bool m_loading = false;
    JitenShuseiFields m_fields;
};

}  // namespace pel
