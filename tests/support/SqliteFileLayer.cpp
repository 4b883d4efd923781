#include "support/SqliteFileLayer.h"

#include <cstring>
#include <new>
#include <sqlite3.h>

namespace pel::test {

struct SqliteFileLayer::Impl {
    Hook hook;
    sqlite3_vfs* below = nullptr;
    sqlite3_vfs vfs{};
};

namespace {

using Impl = SqliteFileLayer::Impl;
using Operation = SqliteFileLayer::Operation;

// One open file: SQLite sees the first member; the file of the layer below lives right after
// this struct in the same allocation (szOsFile covers both), so nothing is allocated per file.
struct File {
    sqlite3_file base;
    sqlite3_file* below;
    Impl* layer;
    QByteArray name;
};

File* file(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* below(sqlite3_file* f) {
    return file(f)->below;
}
int ask(sqlite3_file* f, Operation operation) {
    return file(f)->layer->hook(operation, file(f)->name);
}
Impl* layer(sqlite3_vfs* vfs) {
    return static_cast<Impl*>(vfs->pAppData);
}

int xClose(sqlite3_file* f) {
    const int rc = below(f)->pMethods ? below(f)->pMethods->xClose(below(f)) : SQLITE_OK;
    file(f)->name.~QByteArray();
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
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
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return below(f)->pMethods->xFileSize(below(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return below(f)->pMethods->xLock(below(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return below(f)->pMethods->xUnlock(below(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return below(f)->pMethods->xCheckReservedLock(below(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    if (op == SQLITE_FCNTL_SIZE_HINT) {
        if (const int rc = ask(f, Operation::SizeHint); rc != SQLITE_OK)
            return rc;
    }
    return below(f)->pMethods->xFileControl(below(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return below(f)->pMethods->xSectorSize(below(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return below(f)->pMethods->xDeviceCharacteristics(below(f));
}

// Version 1 methods only: no shared memory (rollback journals need none) and no memory mapping,
// so every byte SQLite changes goes through xWrite where the hook can see it.
const sqlite3_io_methods g_methods = {1,
                                      xClose,
                                      xRead,
                                      xWrite,
                                      xTruncate,
                                      xSync,
                                      xFileSize,
                                      xLock,
                                      xUnlock,
                                      xCheckReservedLock,
                                      xFileControl,
                                      xSectorSize,
                                      xDeviceCharacteristics,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};

int xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    Impl* l = layer(vfs);
    File* opened = file(f);
    opened->base.pMethods = nullptr;
    opened->below = reinterpret_cast<sqlite3_file*>(opened + 1);
    std::memset(opened->below, 0, size_t(l->below->szOsFile));
    const int rc = l->below->xOpen(l->below, name, opened->below, flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    opened->layer = l;
    new (&opened->name) QByteArray(name ? name : "");
    opened->base.pMethods = &g_methods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    Impl* l = layer(vfs);
    if (const int rc = l->hook(Operation::Delete, QByteArray(name ? name : "")); rc != SQLITE_OK)
        return rc;
    return l->below->xDelete(l->below, name, syncDir);
}
int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return layer(vfs)->below->xAccess(layer(vfs)->below, name, flags, out);
}
int xFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return layer(vfs)->below->xFullPathname(layer(vfs)->below, name, n, out);
}
void* xDlOpen(sqlite3_vfs* vfs, const char* name) {
    return layer(vfs)->below->xDlOpen(layer(vfs)->below, name);
}
void xDlError(sqlite3_vfs* vfs, int n, char* out) {
    layer(vfs)->below->xDlError(layer(vfs)->below, n, out);
}
void (*xDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return layer(vfs)->below->xDlSym(layer(vfs)->below, handle, symbol);
}
void xDlClose(sqlite3_vfs* vfs, void* handle) {
    layer(vfs)->below->xDlClose(layer(vfs)->below, handle);
}
int xRandomness(sqlite3_vfs* vfs, int n, char* out) {
    return layer(vfs)->below->xRandomness(layer(vfs)->below, n, out);
}
int xSleep(sqlite3_vfs* vfs, int microseconds) {
    return layer(vfs)->below->xSleep(layer(vfs)->below, microseconds);
}
int xCurrentTime(sqlite3_vfs* vfs, double* out) {
    return layer(vfs)->below->xCurrentTime(layer(vfs)->below, out);
}
int xGetLastError(sqlite3_vfs* vfs, int n, char* out) {
    sqlite3_vfs* b = layer(vfs)->below;
    return b->xGetLastError ? b->xGetLastError(b, n, out) : 0;
}

}  // namespace

SqliteFileLayer::SqliteFileLayer(const char* vfsName, Hook hook) : m_impl(std::make_unique<Impl>()) {
    m_impl->hook = std::move(hook);
    m_impl->below = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& vfs = m_impl->vfs;
    vfs.iVersion = 1;
    vfs.szOsFile = int(sizeof(File)) + m_impl->below->szOsFile;
    vfs.mxPathname = m_impl->below->mxPathname;
    vfs.zName = vfsName;
    vfs.pAppData = m_impl.get();
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = m_impl->below->xDlOpen ? xDlOpen : nullptr;
    vfs.xDlError = m_impl->below->xDlError ? xDlError : nullptr;
    vfs.xDlSym = m_impl->below->xDlSym ? xDlSym : nullptr;
    vfs.xDlClose = m_impl->below->xDlClose ? xDlClose : nullptr;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    sqlite3_vfs_register(&vfs, 1);
}

SqliteFileLayer::~SqliteFileLayer() {
    sqlite3_vfs_unregister(&m_impl->vfs);
    sqlite3_vfs_register(m_impl->below, 1);
}

}  // namespace pel::test
