#pragma once

#include "core/platform/workbook/Workbook.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace pel {

// Builds a report template in code: a workbook of one sheet laid out as the printed form (texts,
// styles, sizes, merges, shapes and page setup through sheet()), whose named ranges are the
// places the report fills. Templates are made at build time by make_templates and ship beside the
// program in "Xls" (workbook forms) and "CorV8" (form-kit forms).
//
// Names are workbook-scoped: a page copied from the template gets sheet-scoped copies of them, so
// each page has its own F_DATA1_1.
//
// A form's repeated places (the rows of a table, the panels of a page) are named as slots: a stem
// with the slot's number, laid out at equal steps from a first cell.
//
//     TemplateBuilder b(QStringLiteral("7-2"));
//     b.sheet().setText(2, 2, QStringLiteral("収益価格算出表"));
//     b.defineName(QStringLiteral("F_FUGOU"), QStringLiteral("C4:E4"), true);   // one merged field
//     // F_NO_1 at B10, F_NO_2 at B11 … F_NO_12 at B21
//     b.defineSlots(QStringLiteral("F_NO_%1"), QStringLiteral("B10"), 12, 1, 0);
//     // A grid: F_DATA<column>_<row>, five columns four cells apart, twelve rows each
//     for (int c = 1; c <= 5; ++c)
//         b.defineSlots(QStringLiteral("F_DATA%1_%2").arg(c), cellAddress(10, 3 + 4 * (c - 1)), 12, 1, 0);
//
// Errors of the build (an address that is not one, a name given twice, an area merged over
// another) raise VbError 1004: a template is either right or not written.
class TemplateBuilder {
public:
    // A new workbook whose one sheet has that name.
    explicit TemplateBuilder(const QString& sheetName = QStringLiteral("Sheet1"));

    Workbook& book() { return m_book; }
    const Workbook& book() const { return m_book; }
    Sheet& sheet() { return m_book.sheet(0); }

    // Names the cell or area `a1` ("B3", "B3:D3") of the sheet; with merge the area is merged
    // into one cell.
    void defineName(const QString& name, const QString& a1, bool merge = false);

    // Merges the area into one cell (a single cell stays as it is). An area that shares a cell
    // with one merged before raises VbError 1004: each area is merged once, by whoever frames it.
    void merge(int row1, int col1, int row2, int col2);

    // Names `count` slots at equal steps. Slot i (from 1) is the area `first` ("B10" or
    // "B10:D10") moved down (i - 1) × rowStride rows and right (i - 1) × colStride columns; its
    // name is `pattern` with its lowest-numbered placeholder replaced by i (as QString::arg does),
    // so "F_NO_%1" gives F_NO_1, F_NO_2 …, and "F_DATA3_%2" F_DATA3_1, F_DATA3_2 …. With merge
    // each slot's area is merged. Answers the names in slot order.
    QStringList defineSlots(const QString& pattern, const QString& first, int count, int rowStride, int colStride,
                            bool merge = false);

    // Draws a shape over the cell or area `a1`, from its top left to its bottom right corner, named
    // `name` (a circle around a printed word, a mark that a page shows or hides). A name a shape
    // of the sheet has already raises VbError 1004.
    void defineShape(const QString& name, const QString& a1, Shape::Kind kind = Shape::Kind::Ellipse,
                     const QString& text = QString());
    // Shapes as defineSlots names cells: `count` shapes at equal steps from `first`, named by
    // `pattern` with its lowest-numbered placeholder replaced by the slot's number. Answers the
    // names in slot order.
    QStringList defineShapeSlots(const QString& pattern, const QString& first, int count, int rowStride, int colStride,
                                 Shape::Kind kind = Shape::Kind::Ellipse);

private:
    CellArea area(const QString& a1) const;
    // The area of slot i (from 1) of a row of slots starting at `start`.
    static CellArea slotArea(CellArea start, int i, int rowStride, int colStride);
    void name(const QString& name, CellArea area, bool merge);
    Workbook m_book;
};

// The templates the build writes, each by its builder: the folder beside the program ("Xls" or
// "CorV8"), the file's stem (the extension is the report layer's), and the function that lays it
// out.
struct TemplateEntry {
    QString folder;
    QString stem;
    std::function<void(TemplateBuilder&)> build;
    // The sheet's name; the stem when empty.
    QString sheetName;
};

inline QString templateWorkbookFolder() {
    return QStringLiteral("Xls");
}
inline QString templateFormKitFolder() {
    return QStringLiteral("CorV8");
}

class TemplateSet {
public:
    // A template of `folder` named `stem`, laid out by `build`; its sheet is named sheetName, or
    // the stem when that is empty.
    void add(const QString& folder, const QString& stem, std::function<void(TemplateBuilder&)> build,
             const QString& sheetName = QString()) {
        m_entries.append(TemplateEntry{folder, stem, std::move(build), sheetName});
    }
    const QList<TemplateEntry>& entries() const { return m_entries; }

    // Writes every template under `root` (root/Xls/<stem>.xlsx, root/CorV8/<stem>.xlsx), making
    // both folders even when they stay empty. False with the reason in `message` at the first
    // template that fails.
    bool writeAll(const QString& root, QString& message) const;

private:
    QList<TemplateEntry> m_entries;
};

}  // namespace pel
