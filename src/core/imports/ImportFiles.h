#pragma once

#include "core/imports/CaseFileImport.h"

#include <QString>
#include <memory>

namespace pel {

class UniFmtBase;

// Preparing the files the comparables import lists.

// The number of fields of the file's first line, split as the exchange reader splits a
// comma-separated line (splitTextLine, quotes ignoring character width): a comma inside a quoted
// text and a full-width comma never separate. 0 for a file without a line, an empty first line
// and a file that cannot be read.
qint32 CountFileFields(const QString& szPath);

// The case file a data kind lists (3 "JIREI10.TXT", 4 "JIREI31.TXT") and the import its rows take:
// kind 3 by the generation chosen (bHeisei23, "平成23年形式"), kind 4 always the first generation.
QString CaseFileName(qint32 eHikakuKbn);
CaseFileKind CaseFileKindFor(qint32 eHikakuKbn, bool bHeisei23);
// A new exchange object of the kind's generation, its layout chosen for basis 2 by the file name
// (start column 3).
std::unique_ptr<UniFmtBase> MakeCaseFileRecord(CaseFileKind eKind, const QString& szPath);
// True when the first line of the file has as many fields as the kind's layout has columns; a
// file that fits only the other generation does not.
bool CaseFileFits(CaseFileKind eKind, const QString& szPath);

// The folder "Temp" that holds the copy of the land-price file listed last: the sub-folder
// "Temp" of the program's temporary folder, never that folder itself.
QString ImportTempFolder();
// Empties "Temp" (making it when missing; a file that cannot be deleted stays) and copies the
// chosen file into it under its own name; answers the path to list. A chosen file lying in
// "Temp" itself survives and is listed where it lies. "" when the folder cannot be made or the
// copy fails.
QString PrepareImportCopy(const QString& szChosen);

// The source the comparables import took last for the kind (1 to 4), kept in the program
// folder's Import.ini (section "取得元"): a folder or a land-price file; "" when none.
QString ReadImportIni(qint32 eHikakuKbn);
void WriteImportIni(qint32 eHikakuKbn, const QString& szSource);

}  // namespace pel
