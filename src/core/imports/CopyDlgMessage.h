#pragma once

#include <QString>

namespace pel {

class Database;

// The overwrite question's text about the stored row with the key szCode (its numeric value) in
// the table of the mode: 1 a comparison table's item (T_MAIN), 3 a published point, 4 a benchmark
// point, 5 a transaction case, 6 an income case. Which row is meant, "は、すでに存在しています。
// 上書きしますか？", an empty line and the five answers explained; every line ends in CR LF and the
// values stand as stored. False, szText untouched, when no such row (or no such mode); raises when
// the row cannot be read.
bool CopyDlgMessage(Database& obDB, const QString& szCode, qint32 eImportMode, QString& szText);

}  // namespace pel
