#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <array>

namespace pel {

class ClaSpread;
class ClsJitenShuseiT;
class ClsTOMJyokyo;
class ClsTOMTitle;
class CoRpt;
class Database;

// The comparison-price sheet (比準価格の決定) of one neighbourhood area without its widgets: the
// rows of its read-only grid, the average of the comparables' standardised prices, the guide
// line, the save of the decided price and its reason, and the pages of its print jobs.

// ---- The grid -----------------------------------------------------------------------------------

// A column of the grid: its header, its cell type (text up to maxLength characters, or a number
// with that many decimals), alignment (0 left, 1 right, 2 centre) and width in grid units.
struct HijunKakakuColumn {
    QString header;
    bool number;
    qint32 maxLength;  // text columns
    qint16 decimals;   // number columns
    qint16 align;
    double width;
};
// Columns 1 to 20, "標準地番号" … "備考". Column 8 ("建付減価補正") is laid out hidden.
const std::array<HijunKakakuColumn, 20>& HijunKakakuColumns();
constexpr int kHijunKakakuHiddenCol = 8;

// One grid row, cells by column (cells[0] is column 1). A number column holds a double, or a text
// where the row puts one ("100.00", " － "): that cell alone becomes a centred text cell of up to
// 10 characters. An empty QVariant leaves the cell empty.
struct HijunKakakuRow {
    std::array<QVariant, 20> cells;
    const QVariant& cell(int col) const { return cells[std::size_t(col - 1)]; }
};

// Lays the empty grid out: 20 columns, no rows, the header row 47 high, every cell locked with
// pure blue text, two frozen columns, column 8 hidden.
void LayOutHijunKakakuGrid(ClaSpread& obSpd);
// Appends the rows to the grid and writes the row headers 標, イ, ロ, ハ of rows 1 to 4 (later
// rows keep the grid's own numbers).
void AppendHijunKakakuRows(ClaSpread& obSpd, const QList<HijunKakakuRow>& rows);

// Row 1, the standard land of the area, with the case's valuation time point as text.
HijunKakakuRow HijunKakakuStandardRow(const ClsTOMJyokyo& obArea, const QString& szKakakuJiten);
// The valuation time point row 1 shows: the title page's date (GetKakakuJitenString), or the empty
// text when the case has none (an era and a year, month and day that are not 0): a date not set
// never shows as a date ("令和05年00月00日"), as a title page that cannot be read shows none.
QString HijunKakakuJiten(const ClsTOMTitle& obTitle);

// The comparable rows of the area (BuildGrid), appended to rows: for each similar-area row of the
// area in F_GYO order, its twelve prices recomputed from the comparables database (ReCalcKakaku,
// never written), then one row per filled slot in the order transaction slots 1 to 5, the
// published point, the benchmark point. A slot's comparable is read by its number; one that is
// missing (or cannot be read) keeps its row with only the cells that come from the similar-area
// row. Answers the average price: the sum of each similar-area row's last appended standardised
// price over the number of rows that appended one, truncated to the yen on the fixed-point value
// (0 without any). Raises a failed read of the case database or of a recalculation; rows then
// holds what was built.
double AppendHijunKakakuComparables(Database& obOsmira, Database& obHikaku, const ClsTOMJyokyo& obArea,
                                    QList<HijunKakakuRow>& rows);
// The average of standardised prices: their sum over their count, held to four decimals and cut
// to the yen; 0 for none.
double HijunKakakuAverage(const QList<double>& prices);

// The guide line of the open area: "近隣地域：" F_FUGOU "『" region-kind name "：" F_YOUTO_NAME "』".
QString HijunKakakuGuide(const ClsTOMJyokyo& obArea);

// ---- Reading and saving the area ----------------------------------------------------------------

// Reads the area row of the code into the record: False when the row is gone; a failed read
// raises (so that it is never taken for a row that has gone).
bool ReadHijunKakakuArea(Database& obDB, qint32 lnCode, ClsTOMJyokyo& obArea);

// What the decision entries hold: 比準価格 (F_HIJUN_KAKAKU) and 採用理由 (F_HIJUN_RIYU).
struct HijunKakakuDecision {
    qint32 price = 0;
    QString reason;
};
HijunKakakuDecision HijunKakakuDecisionOf(const ClsTOMJyokyo& obArea);

// SaveArea: writes the decision into the area's row, every other column as stored. A row that
// has gone writes nothing and answers True; a failed read or write raises, nothing written.
bool SaveHijunKakaku(Database& obDB, qint32 lnCode, const HijunKakakuDecision& decision);

// ---- Printing -----------------------------------------------------------------------------------

// The forms the sheet prints.
enum class HijunKakakuForm { Form3, Form4_1, Form4_2, Form5 };

// A print tool: its id and caption, the form and the print mode (0 print, 1 preview, 3 workbook).
struct HijunKakakuPrintTool {
    QString id;
    QString caption;
    HijunKakakuForm form;
    qint32 ePrintMode;
};
// The eleven tools: preview, print and workbook of forms 3, 4-1 and 5, preview and workbook of
// form 4-2; the four workbook tools are the form entries of the file menu (3, 4-1, 4-2, 5).
const std::array<HijunKakakuPrintTool, 11>& HijunKakakuPrintTools();
// The file stem of a form's output: "様式第３号", "様式第４号－１", "様式第４号－２", "様式第５号".
QString HijunKakakuStem(HijunKakakuForm eForm);

// The pages of forms 3, 4-1 and 5 for the areas of the codes, in that order: Print03 with the
// panel index 1, 2, 1, 2 … (each sheet carries two areas), Print04 or Print06. An area whose row
// has gone ends the walk: False, and the job is to stop without output. Raises a failed read.
bool AddHijunKakakuPages(CoRpt& obRpt, Database& obDB, HijunKakakuForm eForm, const QList<qint32>& codes);
// The pages of form 4-2 (Print05 with the loaded calculator) for the areas of the codes; an area
// whose row has gone is skipped. Raises a failed read.
void AddHijunKakakuJitenPages(CoRpt& obRpt, Database& obDB, ClsJitenShuseiT& obCalc, const QList<qint32>& codes,
                              qint32 ePrintMode);

}  // namespace pel
