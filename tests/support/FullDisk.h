#pragma once

#include "support/SqliteFileLayer.h"

#include <QByteArray>
#include <QString>
#include <mutex>

namespace pel::test {

// A disk that fills up on demand, for the database files of this process: while the scope lives,
// every database opened goes through a file layer that passes reads and writes on to the usual
// one until full() is called; from then on every write (and every growth of a file) whose path,
// past the temporary folder where it lies there, contains the given part fails as a full disk
// fails (SQLITE_FULL, noted as a write that met one), until room() is called.
// Databases opened before the scope began are not affected; the scope's end makes the file system
// that was the default before it the default again. Syncs, truncations and deletions always go on.
//
//     FullDisk disk;
//     DatabasePtr db = Database::open(path);
//     disk.full();                       // any file; or disk.full("-journal")
//     db->execute("DELETE FROM T");      // raises DiskFull (3026)
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void full(const QString& fileNamePart = QString());
    void room();

private:
    int refuse(SqliteFileLayer::Operation operation, const QByteArray& fileName);

    // full() and room() may be called from another thread than the one writing.
    std::mutex m_mutex;
    bool m_full = false;
    QByteArray m_part;
    SqliteFileLayer m_layer;  // last: gone before the state its hook reads
};

}  // namespace pel::test
