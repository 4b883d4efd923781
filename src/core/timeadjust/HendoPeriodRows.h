#pragma once

#include <QString>
#include <QStringList>

namespace pel {

class Database;
class clsTOMHendo;

// Which T_HENDO row belongs to which fluctuation-rate period of an area.
//
// The periods are rebuilt from the valuation date each time, and the oldest may start in the same
// calendar year as the next one (valuation date 1 July 2024, oldest case 1 March 2023: both start
// in 2023). A period is therefore found by its year (F_NENDO) and its start (F_FROM); a row whose
// start no current period has any more (the valuation date moved) still serves its year, so the
// rates entered survive:
//   - reading: the row of the period's year whose F_FROM is the period's start; else the first
//     row of that year, by F_FROM, whose F_FROM starts no current period of the area;
//   - saving: the period's row replaces the rows of its year that carry its start or the start of
//     no current period; the row of the other period of the same year stays.
// currentStarts: the starts "yyyymmdd" of every current period of the area.

// Reads the period's row (area lnJyokyoCode, start szFrom, its year the first four characters)
// into obRec; False, obRec unchanged, when the year has no row for it. Raises database errors.
bool ReadHendoPeriod(Database& obDB, clsTOMHendo& obRec, qint32 lnJyokyoCode, const QString& szFrom,
                     const QStringList& currentStarts);

// Saves obRec (F_JYOKYO_CODE, F_NENDO and F_FROM set) as its period's row, deleting the rows it
// replaces, in one transaction; a period whose one row already holds obRec (its key aside) is left
// as it is, nothing written. False, with every row as it was, on any error.
bool SaveHendoPeriod(Database& obDB, clsTOMHendo& obRec, const QStringList& currentStarts);

}  // namespace pel
