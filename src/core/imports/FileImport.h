#pragma once

#include "core/imports/ImportUnit.h"

#include <QString>

namespace pel {

class ClaSpread;
class Database;

// The comparables import from a file: listing the file in the wizard's grid and importing the
// rows ticked there. Kinds 1 (published points) and 2 (benchmark points) read a public land-price
// CSV file, kind 3 a folder's "JIREI10.TXT" of the generation chosen (bHeisei23, "平成23年形式"),
// kind 4 a folder's "JIREI31.TXT" (always the first generation).

// The start checks of the comparables import wizard on its target folder, each failing one
// warned about: masters (the folder's own Mst.MDB or the card folder's), and for a folder other
// than the card folder the title page (Osmira.MDB that opens and has its T_TITLE row 1). The case
// file is read as a file from elsewhere is (SourceDatabase: read-only, bounded, one warning naming
// the file for an empty, damaged, cut or foreign file, or a T_TITLE that is no table).
bool CheckImportTarget(const QString& szPath);

// Lists the file in the grid, column 1 the row's tick: for kinds 1 and 2 the file's column c in
// grid column c + 1, for kinds 3 and 4 layout column k in grid column k + 3 (behind the hidden row
// number and delete check). Nothing for an empty szSource; a missing file, a case file whose first
// line does not fit the layout and a land-price file of the other kind are warned about. Every
// listing empties "Temp" and keeps a copy of the file there.
void ListImportFile(ClaSpread& obSpd, qint32 eHikakuKbn, bool bHeisei23, const QString& szSource);

// The rows of the grid whose column 1 is ticked.
qint32 CountTickedRows(ClaSpread& obSpd);

// Imports the ticked rows of a listing into the comparables database, each point or case with
// its factor rows in one transaction: warns when nothing is ticked, asks first, and ends with
// "取込が完了しました！" and the rows written, or that none was (a warning then, and when rows
// could not be written), and the rows passed over or not written.
// bHeisei23 as the listing was made. An unexpected error ends the run with the error box, the
// rows written before it kept.
void ImportTickedRows(ClaSpread& obSpd, Database& obDB, qint32 eHikakuKbn, bool bHeisei23,
                      const ImportProgress& progress);

}  // namespace pel
