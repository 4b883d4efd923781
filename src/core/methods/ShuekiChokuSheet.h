#pragma once

#include "core/methods/WorksheetSheet.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"

#include <QList>
#include <utility>
#include <vector>

namespace pel {

// A control of the direct income-approach screen, by kind and index (ImNum(12) is {Number, 12}).
struct ChokuControl {
    enum class Kind { Number, Text, Combo, Grid };
    Kind kind = Kind::Number;
    int index = 0;
    bool operator==(const ChokuControl&) const = default;
};

// One box of the screen: the card it sits on (kPriceCard: the price frame beside the area guide
// line, always in view) and its line there, the texts before and after it, the column it writes
// when the user changes it ("" for a box that only shows) and the column it shows, and for a
// number its display format.
struct ChokuField {
    ChokuControl control;
    int card = 0;
    int line = 0;
    QString caption;
    QString unit;
    QString written;
    QString shown;
    QString format;  // a number box's VB format; "" for text and combo boxes
};

// The direct income-approach worksheet (収益価格算出表(直接), form 7-1) of the open area without
// its widgets: the record ClsTOMShuekiChoku, the floors of the rent table (grid 0, rows 1 to 7 and
// the totals row 8) and the three rental cases (grid 1, two rows a case from row 3), the boxes of
// the ten cards with the columns they write and show, the Enter order and the averages of the
// trial rents. Saving copies the land's income price per m² into the area's F_SHUEKI_KAKAKU.
//
// Floors grid: a click in the 基準階 column stores the row into F_KIJUN_KAI, and the column then
// shows exactly that row ticked. Clearing a floor row leaves the standard floor alone, unless it
// is the row cleared: then F_KIJUN_KAI is 0. Every edit of a floor cell reruns the totals row.
// Rental cases: the slash check stores 1 ticked, 0 not; the "ｸﾘｱ" of a case clears both its rows.
class ShuekiChokuSheet : public WorksheetSheet {
public:
    enum Grid { kFloors = 0, kCases = 1 };
    static constexpr int kCards = 10;
    static constexpr int kPriceCard = -1;
    static constexpr qint32 kBunshoKbn = 15;
    // ImNum(49) repeats what ImNum(36) (F_A) shows whenever F_B is shown.
    static constexpr int kMirrorBox = 49;
    static constexpr int kMirroredBox = 36;
    // The boxes of the averages of the trial rents, which no column holds.
    static constexpr int kAverageJisshitsuBox = 92;
    static constexpr int kAverageShiharaiBox = 93;
    // The box whose value is copied into the area: the land's income price per m².
    static constexpr int kPriceBox = 89;

    ShuekiChokuSheet();

    ClsTOMShuekiChoku& shuekiChoku() const { return static_cast<ClsTOMShuekiChoku&>(record()); }

    // Every number, text and combo box, in the order the cards read.
    static const std::vector<ChokuField>& fields();
    static const ChokuField* field(const ChokuControl& control);
    // The column a box writes ("" for none): ImNumFieldName, ImTxtFieldName, CboFieldName.
    static QString boxColumn(const ChokuControl& control);
    // The boxes that show a column.
    static QList<const ChokuField*> boxesShowing(const QString& szColumn);
    // The 110 controls Enter walks through, in order (ImNum(90) and ImNum(91) are not among them).
    static const QList<ChokuControl>& enterOrder();

    // The averages of the trial rents of the numbered cases (a case without a number counts not),
    // effective and paid, to whole yen half up; 0 with no case numbered.
    std::pair<double, double> CalcAverageRent() const;

    void SetupGrids() override;
    QString columnOf(const WorksheetCell& cell) const override;
    WorksheetColumn::Kind kindOf(const WorksheetCell& cell) const override;
    void CellToRecord(const WorksheetCell& cell) override;
    bool RecordToCell(const QString& szColumn) override;
    void ClearGridRow(int g, qint32 row) override;
    void ClearButtonRows(int g, qint32 row) override;
    // The grids emptied without writing into the record, and the area's row read with the
    // recalculation off: the stored values come back as saved.
    void LoadWorksheet(Database& obDB, qint32 lnAreaCode) override;

protected:
    std::unique_ptr<WorksheetRecord> blankRecord() const override;

private:
    void setupCases();
};

}  // namespace pel
