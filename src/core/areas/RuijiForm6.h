#pragma once

#include <QList>
#include <QString>

namespace pel {

class CoRpt;
class Database;

// The form-6 factor sheets (様式第６号) of the similar areas of neighbourhood areas, as the
// similar-area screen writes them into one workbook: sheet 1 (様式第６号－１, －５, －９ … by
// region kind) or sheet 2 (－２, －６, －１１ …).
//
// For each area of areaCodes, in that order: the area's first T_RUIJI row (lowest F_GYO) is loaded
// with all the area's similar areas into a factor model (individual factors, similar-area mode)
// and its pages go to obRpt: Print08Single (model, 2, mode) for sheet 1; Print09Single (model,
// the area's region kind, the row's comparison-table name, the area's use name, 2, mode) for
// sheet 2. An area that is gone or has no T_RUIJI row adds nothing and is passed over silently.
//
// Answers the workbook stem of the last area that went to the report (Form6BookStem of its region
// kind and the sheet); "" when none did. A failed read or load raises.
QString AddRuijiForm6Pages(CoRpt& obRpt, Database& obOsmira, const QString& szPath, const QList<qint32>& areaCodes,
                           qint32 sheet, qint32 ePrintMode);

}  // namespace pel
