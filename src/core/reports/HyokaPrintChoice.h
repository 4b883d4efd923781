#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace pel {

// The form choice of the batch print screen: twenty boxes, box i setting print switch i + 1 of the
// report layer (CoRpt::setPrintEnable). Hidden boxes are never ticked, so their switches stay off.
struct HyokaPrintBox {
    const char* caption;
    bool visible;
    // Ticked only by a user's tick-all, never when the screen opens (the remaining-land forms, the
    // landlocked-land sheet and the parcel criteria table).
    bool userOnly;
};

constexpr int kHyokaPrintBoxCount = 20;

const std::array<HyokaPrintBox, kHyokaPrintBoxCount>& HyokaPrintBoxes();

// Whether tick-all ticks box i; while the screen opens (bInitialising) it gives the first ticks.
bool HyokaTickAllTicks(int box, bool bInitialising);

// Boxes 0 to 5 (forms 1, 2, 3, 4-1, 4-2 and 5) cover every area: they are enabled only while "全て"
// is chosen.
bool HyokaBoxFollowsAllAreas(int box);

// The item text of a neighbourhood area in the area list: of the five columns of the areas' list
// (symbol, number, category, region-kind name, use name; AreaListItem::columns), all but the
// symbol, joined by " | ".
QString HyokaAreaItemText(const QStringList& columns);

// What one run sets: the print switches (index 1 to 19 by form, 1 to 20 in binding order) and the
// output workbook's stem. A run without a switch on produces nothing.
struct HyokaPrintRun {
    QList<bool> switches;  // switches[0] is switch 1
    QString szStem;
    bool anyOn() const { return switches.contains(true); }
};

// By form: boxes 0 to 18 as ticked (box 19 is passed nowhere).
HyokaPrintRun HyokaRunByForm(const QList<bool>& ticked);
// In binding order: boxes 0 to 19, each on only when ticked and enabled.
HyokaPrintRun HyokaRunBinding(const QList<bool>& ticked, const QList<bool>& enabled);

}  // namespace pel
