#pragma once

#include "core/platform/workbook/Workbook.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace pel {

// How a drawn form lies on its paper when the form kit, not the sheet's own page setup, decides
// it: the paper and orientation of the form, the scale of KP_PRINT.Ini and the shift of the
// page's origin.
struct FormPlacement {
    int paperCode = 9;  // 9 A4, 8 A3, 11 A5, 12 B4, 13 B5
    PageSetup::Orientation orientation = PageSetup::Orientation::Portrait;
    int scalePercent = 100;
    // The shift of the drawn page in hundredths of a millimetre: plus moves right and down.
    int originX = 0;
    int originY = 0;
    // Printed on both sides of the paper.
    bool duplex = false;
    bool operator==(const FormPlacement&) const = default;
};

// One sheet of a job to put on paper. A sheet laid out by its own page setup (an output page of a
// workbook report) may give several printed pages through its print area and row breaks; a form
// page (placement set) gives one.
struct ReportSheet {
    std::shared_ptr<const Workbook> book;
    int sheetIndex = 0;
    std::optional<FormPlacement> placement;
};

// Where the report layer sends what it has made: the printer, the preview window, a PDF file.
// core/reports makes the pages; the drawing layer (gui/reports) implements this and registers it
// in the AppContext. Each call takes the sheets in the order they are to be printed.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;

    // Prints on the default printer, without a dialog, nCopies times (1 when less). Throws
    // VbError when the printer cannot be used.
    virtual void print(const QList<ReportSheet>& sheets, int nCopies) = 0;
    // Shows the pages in the preview window (KP_PREV), its copies box at nCopies, and returns
    // when the user closes it.
    virtual void preview(const QList<ReportSheet>& sheets, int nCopies) = 0;
    // Writes the pages as one PDF document; false with the reason in `message` on failure.
    virtual bool writePdf(const QList<ReportSheet>& sheets, const QString& path, QString& message) = 0;
};

}  // namespace pel
