/*
 * Holds the table of print boxes and turns the user's ticks into the switches of a print run. A
 * box is known by its index throughout: the same number picks its table entry, its tick and its
 * switch, so reordering the table changes what a switch stands for.
 */
#include "core/reports/HyokaPrintChoice.h"

namespace pel {

const std::array<HyokaPrintBox, kHyokaPrintBoxCount>& HyokaPrintBoxes() {
    static const std::array<HyokaPrintBox, kHyokaPrintBoxCount> boxes{{
        {"  1号  ：土地評価調書", true, false},
        {"  2号  ：標準地評価調書", true, false},
        {"  3号  ：取引事例からの比準表", true, false},
        {"4号-1  ：時点修正率算定表", true, false},
        {"4号-2  ：変動率の認定及び諸変動率の比較表", true, false},
        {"  5号  ：標準地、取引事例地等調査カード", true, false},
        {"7-1：収益価格算出表(間接)", false, false},
        {"6号-1  ：個別的要因調査票及び算定表[標準化補正]", true, false},
        {"6号-2  ：個別格差認定基準表", true, false},
        {"6号-3  ：地域要因調査票及び算定表", true, false},
        {"6号-4  ：地域格差認定基準表", true, false},
        {"7号-2：収益価格算出表(直接)", false, false},
        {"8号-1：積算価格算出表", false, false},
        {"9号-1  ：標準地価格から各画地への比準の内訳書", true, false},
        {"9号-2  ：標準地価格から各画地への比準の内訳", true, false},
        {"10号-1  ：標準地から残地補償額算定一覧表", true, true},
        {"     　：袋地格差率計算表", true, true},
        {"提出用として格差の無い項目も0を出力", true, false},
        {"10号-2-1：残地補償額算定表", true, true},
        {"10号-3  ：画地の格差認定基準表", true, true},
    }};
    return boxes;
}

// The userOnly test comes first and decides alone, whatever the box's visible flag says. An index
// outside the table throws, as at() checks it.
bool HyokaTickAllTicks(int box, bool bInitialising) {
    const HyokaPrintBox& b = HyokaPrintBoxes().at(box);
    if (b.userOnly)
        return !bInitialising;
    return b.visible;
}

bool HyokaBoxFollowsAllAreas(int box) {
    return box >= 0 && box <= 5;
}

// Drops the first column and joins the rest: "3", "A", "B" becomes "A | B". With fewer than two
// columns the text is empty.
QString HyokaAreaItemText(const QStringList& columns) {
    return columns.mid(1).join(QStringLiteral(" | "));
}

// Leaves out the last box, so the run has one switch fewer than there are boxes. A tick missing
// from a short list counts as not ticked.
HyokaPrintRun HyokaRunByForm(const QList<bool>& ticked) {
    HyokaPrintRun run;
    run.szStem = QStringLiteral("様式一括");
    for (int box = 0; box < kHyokaPrintBoxCount - 1; ++box)
        run.switches << ticked.value(box);
    return run;
}

// Covers the last box too, and a ticked box that is disabled is switched off.
HyokaPrintRun HyokaRunBinding(const QList<bool>& ticked, const QList<bool>& enabled) {
    HyokaPrintRun run;
    run.szStem = QStringLiteral("様式一括製本順");
    for (int box = 0; box < kHyokaPrintBoxCount; ++box)
        run.switches << (ticked.value(box) && enabled.value(box));
    return run;
}

}  // namespace pel
