#pragma once

#include <QString>
#include <span>

namespace pel {

// The fixed item lists every tree row of ClsYouinAll carries: the individual factors (個別的要因,
// 192 entries under 9 conditions) and the regional factors (地域要因, 197 entries under 8
// conditions). The lists are the same for every region kind and use; which entries take part for
// a region kind is decided by the catalogue (ClsKomokuData), not here. An entry fixes the item's
// key, condition and item name, exactly as factor rows, comparison tables and the catalogue store
// it, and the caption and unit the grid shows beside its content.
//
// A few captions and units depend on the region kind: RegionText holds the text, the region
// kinds it is used for (none: every kind) and the text of the other kinds (usually empty).

struct RegionText {
    const char* text = "";
    // Bit k set: the text applies to region kind k. 0: to every region kind.
    unsigned kinds = 0;
    const char* otherwise = "";

    QString forChiikiKbn(int chiikiKbn) const;
};

struct YouinTemplateEntry {
    const char* jyoken;
    const char* komoku;
    RegionText hojyo;
    RegionText unit;
};

// The individual template (factor kind 1), in list order.
std::span<const YouinTemplateEntry> kobetsuTemplate();
// The regional template (factor kind 2), in list order. An entry with every text empty between
// 騒音・大気汚染等 and 交通量 would name no item, so the list has none.
std::span<const YouinTemplateEntry> chiikiTemplate();

}  // namespace pel
