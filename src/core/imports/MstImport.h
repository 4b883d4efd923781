#pragma once

#include "core/common/ListEntry.h"
#include "core/imports/ImportUnit.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace pel {

class TableRecord;

// The master import: rows of the eras (T_ERA), the municipalities of one prefecture (T_SHI), the
// zoning districts (T_YOUTOCHIIKI) and the land uses (T_TOCHIYOUTO) from the Mst.MDB of another
// folder into a folder's Mst.MDB. A source row is written over the target row of the same display
// code (for municipalities within the same prefecture), every column but F_CODE, or added under
// the first free code; each row in its own transaction.

// The entries of the master list: the prompt, the four masters, then the stock-sentence kinds
// (which list nothing).
QStringList MasterListEntries();
// The table key of an entry ("T_ERA", "T_KEN" for the municipalities, "T_YOUTOCHIIKI",
// "T_TOCHIYOUTO"); "" for the prompt and the stock-sentence kinds.
QString MasterTableName(int index);
// The entry of a table key; 0 for any other text.
int MasterIndexOf(const QString& szTable);
// A new record of the rows a key imports (ClsTEra, ClsTShi, ClsTYoutoChiiki, ClsTTochiYouto);
// nullptr for any other key.
std::unique_ptr<TableRecord> CreateMasterRecord(const QString& szTable);

// True when the folder is given, exists and holds Mst.MDB.
bool HoldsMstDatabase(const QString& szFolder);

// The prefectures of the source's T_KEN by display code: F_NAME with F_CODE as entry data. False
// when the folder holds no masters database, the file is refused (SourceDatabase, after its
// warning; the target folder szTarget's own file among the refused) or the read fails (entries
// then as far as read).
bool ReadSourcePrefectures(const QString& szFolder, QList<ListEntry>& entries, const QString& szTarget = QString());

// A row of the list: the source row's F_CODE and its columns 2 onwards as texts.
struct MstListRow {
    qint32 code = 0;
    QStringList cells;
};
// The list's columns for a key: the titles of columns 2 onwards and their widths in twips
// (a text column as many pixels as its length, 1200 twips otherwise, pixels given as negative).
struct MstListColumn {
    QString title;
    int width;       // pixels when fixedPixels, else twips
    bool pixels;
};
QList<MstListColumn> MasterListColumns(const QString& szTable);
// The source's rows of the key (municipalities of the prefecture lnKenCode) by display code.
// False when the folder holds no masters database, or after the warning when its file is refused
// (the target folder's own among them: nothing to import from itself); a read error ends the
// rows where it happened, with the error shown. The source is read, never written; an older one
// through a copy brought to the running version.
bool ListMasterRows(const QString& szSource, const QString& szTarget, const QString& szTable, qint32 lnKenCode,
                    QList<MstListRow>& rows);

// The run of Start over the ticked source rows (their F_CODE): warns when nothing is ticked or a
// folder holds no masters database, when the target lacks the prefecture (municipalities, by
// szKenName) and when the target is not this program's (Refused) or the source is refused
// (SourceRefused, SourceDatabase). A row with a value the target cannot hold as it stands (a text
// or a number beyond its column, a fraction in a whole number, a text longer than its field, a
// Null display code or name), or whose key a second source row has too, is not written. Ends with
// "取り込み終了しました！" and the rows written, or that none was, and the rows not written or
// not read.
enum class MstImportEnd { Done, NothingTicked, SourceMissing, TargetMissing, NoPrefecture, Refused, SourceRefused, Failed };
MstImportEnd ImportMasterRows(const QString& szSource, const QString& szTarget, const QString& szTable,
                              const QString& szKenName, const QList<qint32>& codes, const ImportProgress& progress);

}  // namespace pel
