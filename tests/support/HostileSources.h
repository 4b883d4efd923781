#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace pel::test {

// The ways an import's source database is spoilt, each applied to a good file of the program's
// own, with the part of the one warning the import gives for it.
enum class Spoilt {
    NotADatabase,    // a text file
    CutShort,        // without its last page
    Empty,           // 0 bytes
    OtherProgram,    // a database of another program: no T_VER, other tables
    WithoutVersion,  // the program's tables without T_VER
    VersionAView,    // T_VER a view that never ends
    EndlessView,     // the table a view that never ends
    NoTable,         // the table dropped
    NoColumn,        // the table without the column
};
struct HostileSource {
    const char* what;
    Spoilt how;
    const char* warning;  // a part of the warning's text
};
// Every kind with its warning: the table and column are named in the last three.
QList<HostileSource> hostileSources();

// Spoils the database file; table and column name what the last three kinds replace or remove.
void spoil(const QString& file, Spoilt how, const QString& table = QString(), const QString& column = QString());

// Adds to the database file triggers that empty the table whenever T_VER or the table itself is
// written (as a conversion writes them).
void addEmptyingTriggers(const QString& file, const QString& table);

// The bytes of a file.
QByteArray fileBytes(const QString& file);

}  // namespace pel::test
