#pragma once

#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace pel {

class TableRecord;

// A table an import reads from a source database, and the columns it needs of it.
struct SourceTable {
    QString name;
    QStringList columns;
};
// Every column of the record's table: for a table whose rows an import copies whole, so that a
// column the source lacks is never written as 0 or an empty text over the target's value.
SourceTable WholeTable(const TableRecord& obRecord);

// What a source database must be for an import.
struct SourceChecks {
    QList<SourceTable> tables;
    // The file the import writes, when the source must be another one ("" when the import may
    // read the folder it writes).
    QString target;
    // An older file of this program is read from a copy brought to the running version.
    bool bringUpToDate = false;
};

// Raised by a reader whose source was refused, after the refusal's warning. Its number is 0, so
// that the unexpected-error box passes it by.
class SourceRefused : public VbError {
public:
    SourceRefused() : VbError(0, QString()) {}
};

// A database an import reads from another folder. It is opened read-only and never written: an
// older file that must be brought to the running version first is copied into the run's
// temporary folder, its triggers and views dropped before anything runs, and the copy converted
// and read. Every statement on it is bounded (ReadBounds), so no source can hang the program or
// fill the disk.
//
// Opening checks, in this order, and refuses with one warning naming the file: the target itself;
// a file that is not a database, or a damaged or cut one (a 0-byte file among them); a file
// without T_VER (the ownership warning with "(T_VERなし)"); a T_VER or a needed table that is a
// view or anything else but a table; a needed table or column that is missing. A file of another
// program, or with an empty T_VER, gets the ownership warning and is read all the same; a refusal
// after that warning says nothing more.
//
//     SourceDatabase source(path, {{WholeTable(ClsTKouji())}, targetPath, true});
//     if (!source.usable()) return;   // warned
//     source.db().openSnapshot(…);
class SourceDatabase {
public:
    SourceDatabase(const QString& szPath, const SourceChecks& checks);
    ~SourceDatabase();
    SourceDatabase(const SourceDatabase&) = delete;
    SourceDatabase& operator=(const SourceDatabase&) = delete;

    bool usable() const { return m_db != nullptr; }
    // The database; raises SourceRefused when it was refused.
    Database& db();

private:
    void open(const SourceChecks& checks);
    // The warning of a refusal, unless the ownership warning has been shown.
    void refuse(const QString& szWhy);
    // The file brought to the running version in a copy, open read-only.
    DatabasePtr convertedCopy();

    QString m_path;
    DatabasePtr m_db;
    std::unique_ptr<QTemporaryDir> m_copy;
    bool m_owned = false;
    bool m_warned = false;
};

}  // namespace pel
