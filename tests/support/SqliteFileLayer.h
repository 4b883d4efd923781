#pragma once

#include <QByteArray>
#include <functional>
#include <memory>

struct sqlite3_vfs;

namespace pel::test {

// A file layer under SQLite for tests that need the disk to misbehave at a chosen moment.
//
// Constructing one registers, as SQLite's default file system, a layer over the default of that
// moment which passes every call on unchanged, except that before each operation that changes
// what is on the disk it asks the hook first. The hook is told which operation is coming and the
// name of the file it is for; it returns SQLITE_OK to let the operation go on, or an SQLite error
// code that the operation then returns without reaching the disk (or it ends the process, which
// is how a test stands for one killed mid-write). Reads, locks, sizes and every other call are
// never asked about.
//
// Only databases opened while the layer is the default go through it; those opened before keep
// the file system they were opened with. Destroying the layer makes the previous default the
// default again, so no database opened through the layer may outlive it.
//
//     SqliteFileLayer layer("pel_readonly_disk", [](SqliteFileLayer::Operation, const QByteArray&) {
//         return SQLITE_READONLY;
//     });
class SqliteFileLayer {
public:
    // The operations the hook is asked about. A size hint is SQLite growing a file ahead of the
    // writes that will fill it, so a full disk refuses it as it refuses a write.
    enum class Operation { Write, Sync, Truncate, Delete, SizeHint };
    using Hook = std::function<int(Operation operation, const QByteArray& fileName)>;

    // vfsName must stay valid for the life of the layer and differ from that of any other
    // registered file system.
    SqliteFileLayer(const char* vfsName, Hook hook);
    ~SqliteFileLayer();
    // For a test that needs a read to fail, or the disk to change just before it (as another
    // program would change it): asked before each read, with the file's name and the offset; it
    // answers SQLITE_OK to let the read go on, or the error code the read then returns. None at
    // first.
    using ReadHook = std::function<int(const QByteArray& fileName, qint64 offset)>;
    void setReadHook(ReadHook hook);
    SqliteFileLayer(const SqliteFileLayer&) = delete;
    SqliteFileLayer& operator=(const SqliteFileLayer&) = delete;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace pel::test
