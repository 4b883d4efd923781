#pragma once

#include "core/reports/TemplateBuilder.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pel {

// The printed price reconciliation (土地価格調整内訳表): A4 pages of the form kit, one run of pages
// per reconciliation (an area, or an area and land category). The template and the filler share
// the names below, so that a page never writes a place its form lacks.
//
// A run lists the rows the screen's grid lists (the standard land, then every parcel) and ends with
// the page that also holds the reconciliation: 統一単価, the totals, the average, Ｂ／Ａ, 調整理由
// and 備考. Rows that the last page cannot take go first onto pages of rows alone (the continued
// form), each page of a run with the run's head and "n／m".
namespace chosei {

// The last page of a run (rows and the reconciliation) and the continued form (rows alone).
inline QString lastStem() {
    return QStringLiteral("RptChosei_09");
}
inline QString continuedStem() {
    return QStringLiteral("RptChoseiTsuzuki_09");
}
// The rows each form takes.
constexpr int kLastRows = 12;
constexpr int kContinuedRows = 22;

// The six columns of a row, as the screen's grid has them: 番号, 買収地の所在, 買収地積 (㎡),
// 買収地価格 (円/㎡), 調整前の買収価格 (円), 調整後の買収価格 (円). The grid's titles are these.
constexpr int kColumns = 6;
const QStringList& columnTitles();
// The place of column c (1 to 6) in row r (1 to the form's rows): "F_ROW3_12".
QString rowField(int c, int r);

// The head of every page.
inline const QString kTitle = QStringLiteral("F_TITLE");
inline const QString kPage = QStringLiteral("F_PAGE");
inline const QString kGuide = QStringLiteral("F_GUIDE");
inline const QString kChimoku = QStringLiteral("F_CHIMOKU");
// The case: the title row's columns, each in the place of its own name, and the labels the form
// prints before them.
const QStringList& caseColumns();
const QStringList& caseLabels();

// The reconciliation on the last page, each place with its label and unit.
struct Figure {
    QString field;
    QString label;
    QString unit;
};
const QList<Figure>& figures();
inline const QString kTanka = QStringLiteral("F_TOUITSU_TANKA");
inline const QString kTotalChiseki = QStringLiteral("F_TOTAL_CHISEKI");
inline const QString kTotalMae = QStringLiteral("F_TOTAL_MAEKAKAKU");
inline const QString kTotalAto = QStringLiteral("F_TOTAL_ATOKAKAKU");
inline const QString kAveTanka = QStringLiteral("F_AVE_KAKAKU");
inline const QString kWariai = QStringLiteral("F_WARIAI");
inline const QString kRiyu = QStringLiteral("F_CHOSEI_RIYU");
inline const QString kBikou = QStringLiteral("F_CHOSEI_BIKOU");

// One reconciliation as it is printed: every text as the screen shows it.
struct Printed {
    QString title;          // the screen's caption title
    QStringList caseTexts;  // the case's columns, in the order of caseColumns()
    QString guide;          // the area, as the screen's guide strip says it
    QString chimoku;        // "地目：" and the land category in the classified kind, else empty
    QList<QStringList> rows;  // the grid's rows, six texts each
    // By the field of each entry of figures().
    QStringList figureTexts;
    QString riyu;
    QString bikou;
};

// Where the rows of a run of rowCount rows go: the rows of each page in order, the last entry the
// last page's. The last page takes up to kLastRows; before it, pages of up to kContinuedRows, which
// leave the last page one row at least. A run has at least one page.
QList<int> pageRows(int rowCount);

// The page setup's row heights are those of one line of a place; a longer text gets the lines it
// needs: the lines a text takes in a place of that width (in the sheet's column units).
int linesIn(const QString& text, double width);

// Adds the pages of one reconciliation to the form kit's job (begun when none is open).
void printPages(const Printed& printed, qint32 ePrintMode);

}  // namespace chosei

// Adds the two forms of the price reconciliation to the program's templates.
void addChoseiTemplates(TemplateSet& set);

}  // namespace pel
