#pragma once

#include "core/platform/db/Database.h"

#include <QString>

#include <initializer_list>
#include <vector>

namespace pel {

// While it lives, OpenCheckedDatabase asked for shared use of a file that a database held in one
// of its fields has open lends that database instead of opening the file again, when the
// database can be used so (connectionReusable); otherwise the file is opened as without the
// scope. Opening a case file costs SQLite a read of its whole schema and the layer one of its
// tables, and a report job makes a calculator or factor model, each opening the case files, for
// every area: the job offers its databases so.
//
// A lent handle is the owner's database: it reads and writes on the owner's connection, and
// CloseDatabase only lets go of it, leaving the database open for its owner; the owner closing
// it closes it for the borrowers too. The fields are read at each opening, so they offer what
// they hold then; they must outlive the scope. Scopes nest, the innermost first. For the thread
// that makes it.
class SharedDatabaseScope {
public:
    explicit SharedDatabaseScope(std::initializer_list<const DatabasePtr*> fields);
    ~SharedDatabaseScope();
    SharedDatabaseScope(const SharedDatabaseScope&) = delete;
    SharedDatabaseScope& operator=(const SharedDatabaseScope&) = delete;

    // A handle lent from an offered database that has the file open; nullptr when none does.
    static DatabasePtr lend(const QString& szPath);
    // True for a handle lend answered.
    static bool isLent(const DatabasePtr& obDB);

private:
    std::vector<const DatabasePtr*> m_fields;
};

}  // namespace pel
