#include "support/SqliteFileLayer.h"

#include "core/platform/db/journal/FileLayer.h"

#include <new>
#include <sqlite3.h>

namespace pel::test {

// The file system below comes first, as the pass-through calls find it.
struct SqliteFileLayer::Impl : LayerBelow {
    Hook hook;
    ReadHook readHook;
    sqlite3_vfs vfs{};
};

namespace {

using Impl = SqliteFileLayer::Impl;
using Operation = SqliteFileLayer::Operation;

// One open file: SQLite sees the first member; the file of the layer below lives right after
// this struct in the same allocation (szOsFile covers both), so nothing is allocated per file.
struct File {
    LayeredFile layered;
    Impl* layer;
    QByteArray name;
};

File* file(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* below(sqlite3_file* f) {
    return file(f)->layered.below;
}
int ask(sqlite3_file* f, Operation operation) {
    return file(f)->layer->hook(operation, file(f)->name);
}
Impl* layer(sqlite3_vfs* vfs) {
    return static_cast<Impl*>(static_cast<LayerBelow*>(vfs->pAppData));
}

int xClose(sqlite3_file* f) {
    const int rc = closeBelow(f);
    file(f)->name.~QByteArray();
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    if (const auto& hook = file(f)->layer->readHook) {
        if (const int rc = hook(file(f)->name, at); rc != SQLITE_OK)
            return rc;
    }
    return below(f)->pMethods->xRead(below(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    if (const int rc = ask(f, Operation::Write); rc != SQLITE_OK)
        return rc;
    return below(f)->pMethods->xWrite(below(f), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = ask(f, Operation::Truncate); rc != SQLITE_OK)
        return rc;
    return below(f)->pMethods->xTruncate(below(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (const int rc = ask(f, Operation::Sync); rc != SQLITE_OK)
        return rc;
    return below(f)->pMethods->xSync(below(f), flags);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    if (op == SQLITE_FCNTL_SIZE_HINT) {
        if (const int rc = ask(f, Operation::SizeHint); rc != SQLITE_OK)
            return rc;
    }
    return below(f)->pMethods->xFileControl(below(f), op, arg);
}

// Every byte SQLite changes goes through xWrite, where the hook can see it: nothing is mapped.
// Shared memory passes, so that a file in write-ahead-log mode opens as without the layer.
const sqlite3_io_methods g_methods = [] {
    sqlite3_io_methods methods = passThroughFileMethods();
    const sqlite3_io_methods all = passThroughAllFileMethods();
    methods.iVersion = 2;
    methods.xShmMap = all.xShmMap;
    methods.xShmLock = all.xShmLock;
    methods.xShmBarrier = all.xShmBarrier;
    methods.xShmUnmap = all.xShmUnmap;
    methods.xClose = xClose;
    methods.xRead = xRead;
    methods.xWrite = xWrite;
    methods.xTruncate = xTruncate;
    methods.xSync = xSync;
    methods.xFileControl = xFileControl;
    return methods;
}();

int xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    const int rc = openBelow(vfs, name, f, int(sizeof(File)), flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    File* opened = file(f);
    opened->layer = layer(vfs);
    new (&opened->name) QByteArray(name ? name : "");
    opened->layered.base.pMethods = &g_methods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    Impl* l = layer(vfs);
    if (const int rc = l->hook(Operation::Delete, QByteArray(name ? name : "")); rc != SQLITE_OK)
        return rc;
    return l->below->xDelete(l->below, name, syncDir);
}

}  // namespace

SqliteFileLayer::SqliteFileLayer(const char* vfsName, Hook hook) : m_impl(std::make_unique<Impl>()) {
    m_impl->hook = std::move(hook);
    m_impl->below = sqlite3_vfs_find(nullptr);
    passThroughFileSystem(m_impl->vfs, vfsName, m_impl.get(), int(sizeof(File)));
    m_impl->vfs.xOpen = xOpen;
    m_impl->vfs.xDelete = xDelete;
    sqlite3_vfs_register(&m_impl->vfs, 1);
}

void SqliteFileLayer::setReadHook(ReadHook hook) {
    m_impl->readHook = std::move(hook);
}

SqliteFileLayer::~SqliteFileLayer() {
    sqlite3_vfs_unregister(&m_impl->vfs);
    sqlite3_vfs_register(m_impl->below, 1);
}

}  // namespace pel::test
