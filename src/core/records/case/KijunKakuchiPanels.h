#pragma once

#include <QList>
#include <QString>

namespace pel {

// Which of the thirteen grids of the parcel criteria table (画地の格差認定基準表) an area's region
// kind and use choose, and the lines (F_ROW of T_KIJUN_NINTEI_KAKUCHI) a grid hides for a use:
// what the criteria editor shows and form 10-3 prints alike.

// The panel (1 … 13) that a region kind and use choose, the use compared exactly; 0 for region
// kind 6 and for every use the kind does not list.
int KijunKakuchiPanel(qint32 lnChiikiKbn, const QString& szYoutoName);

// The lines the panel's grid hides for the use: the 高低 block (its heading line and the 高低 line)
// of the small-development uses of three grids; none for the others and for panel 0.
QList<int> KijunKakuchiHiddenRows(int panel, const QString& szYoutoName);

}  // namespace pel
