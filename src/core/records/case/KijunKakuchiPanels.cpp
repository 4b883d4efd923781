#include "core/records/case/KijunKakuchiPanels.h"

namespace pel {

namespace {

// Which grid a region kind and use choose; a null use stands for every use of the kind.
struct Choice {
    qint32 chiikiKbn;
    const char* youto;
    int panel;
};

const Choice kChoices[] = {
    {5, "小規模開発地域", 1},
    {1, "農家集落地域", 2},
    {5, "小規模開発地域（農家集落地域）", 2},
    {1, "混在住宅地域", 3},
    {1, "標準住宅地域", 3},
    {5, "小規模開発地域（標準住宅地域）", 3},
    {5, "小規模開発地域（混在住宅地域）", 3},
    {1, "優良住宅地域", 4},
    {7, nullptr, 5},
    {8, nullptr, 6},
    {3, "郊外路線商業地域", 7},
    {5, "小規模開発地域（郊外路線商業地域）", 7},
    {5, "大中規模開発地域", 8},
    {3, "近隣商業地域", 9},
    {3, "高度商業地域", 10},
    {3, "準高度商業地域", 10},
    {3, "普通商業地域", 10},
    {4, "大工場地域", 11},
    {4, "中小工場地域", 12},
    {2, nullptr, 13},
};

// The 高低 block that the small-development uses of three grids hide.
struct Hidden {
    int panel;
    const char* youto;
    int rows[2];
};

const Hidden kHidden[] = {
    {3, "小規模開発地域（標準住宅地域）", {10, 11}},
    {3, "小規模開発地域（混在住宅地域）", {10, 11}},
    {2, "小規模開発地域（農家集落地域）", {10, 11}},
    {7, "小規模開発地域（郊外路線商業地域）", {10, 11}},
};

}  // namespace

int KijunKakuchiPanel(qint32 lnChiikiKbn, const QString& szYoutoName) {
    for (const Choice& c : kChoices)
        if (c.chiikiKbn == lnChiikiKbn && (!c.youto || szYoutoName == QString::fromUtf8(c.youto)))
            return c.panel;
    return 0;
}

QList<int> KijunKakuchiHiddenRows(int panel, const QString& szYoutoName) {
    QList<int> rows;
    for (const Hidden& h : kHidden)
        if (h.panel == panel && szYoutoName == QString::fromUtf8(h.youto))
            rows << h.rows[0] << h.rows[1];
    return rows;
}

}  // namespace pel
