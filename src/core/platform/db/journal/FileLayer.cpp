#include "core/platform/db/journal/FileLayer.h"

#include "core/platform/db/journal/FileState.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pel {

namespace {

// Every read, write, lock and sync of a file passes here: inlined whatever the build.
[[gnu::always_inline]] inline sqlite3_file* below(sqlite3_file* f) {
    return reinterpret_cast<LayeredFile*>(f)->below;
}
[[gnu::always_inline]] inline sqlite3_vfs* below(sqlite3_vfs* vfs) {
    return static_cast<LayerBelow*>(vfs->pAppData)->below;
}

int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return below(f)->pMethods->xRead(below(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    return below(f)->pMethods->xWrite(below(f), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return below(f)->pMethods->xTruncate(below(f), size);
}
int xSync(sqlite3_file* f, int flags) {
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
    return below(f)->pMethods->xFileControl(below(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return below(f)->pMethods->xSectorSize(below(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return below(f)->pMethods->xDeviceCharacteristics(below(f));
}

// Shared memory and mapping, where the file below has them.
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    const sqlite3_io_methods* m = below(f)->pMethods;
    return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(below(f), region, size, extend, out) : SQLITE_IOERR_SHMMAP;
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    const sqlite3_io_methods* m = below(f)->pMethods;
    return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(below(f), offset, n, flags) : SQLITE_IOERR_SHMLOCK;
}
void xShmBarrier(sqlite3_file* f) {
    const sqlite3_io_methods* m = below(f)->pMethods;
    if (m->iVersion >= 2 && m->xShmBarrier)
        m->xShmBarrier(below(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    const sqlite3_io_methods* m = below(f)->pMethods;
    return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(below(f), deleteFlag) : SQLITE_OK;
}
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    const sqlite3_io_methods* m = below(f)->pMethods;
    if (m->iVersion >= 3 && m->xFetch)
        return m->xFetch(below(f), at, n, out);
    *out = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    const sqlite3_io_methods* m = below(f)->pMethods;
    return m->iVersion >= 3 && m->xUnfetch ? m->xUnfetch(below(f), at, p) : SQLITE_OK;
}

int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return below(vfs)->xDelete(below(vfs), name, syncDir);
}
int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return below(vfs)->xAccess(below(vfs), name, flags, out);
}
int xFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return below(vfs)->xFullPathname(below(vfs), name, n, out);
}
void* xDlOpen(sqlite3_vfs* vfs, const char* name) {
    return below(vfs)->xDlOpen(below(vfs), name);
}
void xDlError(sqlite3_vfs* vfs, int n, char* out) {
    below(vfs)->xDlError(below(vfs), n, out);
}
void (*xDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return below(vfs)->xDlSym(below(vfs), handle, symbol);
}
void xDlClose(sqlite3_vfs* vfs, void* handle) {
    below(vfs)->xDlClose(below(vfs), handle);
}
int xRandomness(sqlite3_vfs* vfs, int n, char* out) {
    return below(vfs)->xRandomness(below(vfs), n, out);
}
int xSleep(sqlite3_vfs* vfs, int microseconds) {
    return below(vfs)->xSleep(below(vfs), microseconds);
}
int xCurrentTime(sqlite3_vfs* vfs, double* out) {
    return below(vfs)->xCurrentTime(below(vfs), out);
}
int xGetLastError(sqlite3_vfs* vfs, int n, char* out) {
    sqlite3_vfs* b = below(vfs);
    return b->xGetLastError ? b->xGetLastError(b, n, out) : 0;
}

}  // namespace

void passThroughFileSystem(sqlite3_vfs& vfs, const char* name, LayerBelow* appData, int fileSize) {
    sqlite3_vfs* lower = appData->below;
    vfs.iVersion = 1;
    vfs.szOsFile = fileSize + lower->szOsFile;
    vfs.mxPathname = lower->mxPathname;
    vfs.zName = name;
    vfs.pAppData = appData;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = lower->xDlOpen ? xDlOpen : nullptr;
    vfs.xDlError = lower->xDlError ? xDlError : nullptr;
    vfs.xDlSym = lower->xDlSym ? xDlSym : nullptr;
    vfs.xDlClose = lower->xDlClose ? xDlClose : nullptr;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
}

sqlite3_io_methods passThroughFileMethods() {
    sqlite3_io_methods methods{};
    methods.iVersion = 1;
    methods.xClose = closeBelow;
    methods.xRead = xRead;
    methods.xWrite = xWrite;
    methods.xTruncate = xTruncate;
    methods.xSync = xSync;
    methods.xFileSize = xFileSize;
    methods.xLock = xLock;
    methods.xUnlock = xUnlock;
    methods.xCheckReservedLock = xCheckReservedLock;
    methods.xFileControl = xFileControl;
    methods.xSectorSize = xSectorSize;
    methods.xDeviceCharacteristics = xDeviceCharacteristics;
    return methods;
}

sqlite3_io_methods passThroughAllFileMethods() {
    sqlite3_io_methods methods = passThroughFileMethods();
    methods.iVersion = 3;
    methods.xShmMap = xShmMap;
    methods.xShmLock = xShmLock;
    methods.xShmBarrier = xShmBarrier;
    methods.xShmUnmap = xShmUnmap;
    methods.xFetch = xFetch;
    methods.xUnfetch = xUnfetch;
    return methods;
}

int openBelow(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int fileSize, int flags, int* outFlags) {
    sqlite3_vfs* lower = below(vfs);
    auto* layered = reinterpret_cast<LayeredFile*>(f);
    layered->base.pMethods = nullptr;
    layered->below = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + fileSize);
    std::memset(layered->below, 0, size_t(lower->szOsFile));
    return lower->xOpen(lower, name, layered->below, flags, outFlags);
}

int closeBelow(sqlite3_file* f) {
    return below(f)->pMethods ? below(f)->pMethods->xClose(below(f)) : SQLITE_OK;
}

namespace {

// SQLite's own call to open a file, which the one below wraps.
using OpenCall = int (*)(const char*, int, int);
OpenCall g_sqliteOpen = nullptr;

// Opens what stands at the path as SQLite asked, once it is known to be a plain file (or a folder,
// which SQLite opens to sync). What stands there is first taken by a descriptor that opens
// nothing (O_PATH: no named pipe's writer is waited for, no lease is broken), looked at through it,
// and only then opened for real through that very descriptor (/proc/self/fd): what was looked at
// is what is opened, whatever is renamed over the name meanwhile. So the real opening waits as
// SQLite's own does where that is sound: a file another machine's client or a file server holds
// a lease on (an oplock, a delegation) is waited for until the lease is let go, where an opening
// that never waits would fail at once and have SQLite take the file for read-only or the journal
// for missing. Without /proc to open through, the name is opened without waiting on what stands
// there, a lease waited out all the same, and kept only when it is the file looked at. A name that
// stands as nothing yet is made anew (never through a name that stands), as a plain file. -2 for a
// device, which only the opening that never waits opens.
int openLooked(const char* path, int flags, int mode) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int look = ::open(path, O_PATH | O_CLOEXEC | (flags & O_NOFOLLOW));
        if (look < 0) {
            if (errno != ENOENT || !(flags & O_CREAT))
                return -1;
            // Nothing stands: made anew, exclusively, so that nothing put there meanwhile is
            // opened through the name; what then stands is looked at again.
            const int made = g_sqliteOpen(path, flags | O_EXCL | O_NONBLOCK, mode);
            if (made >= 0) {
                if (!(flags & O_NONBLOCK))
                    ::fcntl(made, F_SETFL, ::fcntl(made, F_GETFL) & ~O_NONBLOCK);
                return made;
            }
            if (errno != EEXIST || (flags & O_EXCL))
                return -1;
            continue;
        }
        struct stat st {};
        if (::fstat(look, &st) != 0) {
            const int saved = errno;
            ::close(look);
            errno = saved;
            return -1;
        }
        if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISLNK(st.st_mode)) {
            ::close(look);
            errno = S_ISLNK(st.st_mode) ? ELOOP : ENXIO;
            return -1;
        }
        // A device (the source of random bytes SQLite reads) is opened as before, never waiting.
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            ::close(look);
            return -2;
        }
        if ((flags & O_CREAT) && (flags & O_EXCL)) {
            ::close(look);
            errno = EEXIST;
            return -1;
        }
        char through[64];
        std::snprintf(through, sizeof through, "/proc/self/fd/%d", look);
        // Never waiting in the system's open: a lease is waited out here, and the wait told.
        int fd = S_ISREG(st.st_mode) ? openWaitingOutALease(path, [&] {
            return g_sqliteOpen(through, (flags & ~(O_CREAT | O_EXCL | O_NOFOLLOW)) | O_NONBLOCK, mode);
        })
                                     : g_sqliteOpen(through, flags & ~(O_CREAT | O_EXCL | O_NOFOLLOW), mode);
        int saved = errno;
        if (fd >= 0 && S_ISREG(st.st_mode) && !(flags & O_NONBLOCK))
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        ::close(look);
        if (fd < 0 && saved == ENOENT) {
            // No /proc: opened by its name, never waiting on what stands there, yet waiting out a
            // lease as the opening through the descriptor would; kept only while it is the file
            // looked at (else what now stands is looked at again).
            fd = openWaitingOutALease(path, [&] { return g_sqliteOpen(path, (flags & ~(O_CREAT | O_EXCL)) | O_NONBLOCK, mode); });
            saved = errno;
            if (fd >= 0) {
                struct stat opened {};
                if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
                    ::close(fd);
                    continue;
                }
                if (!(flags & O_NONBLOCK))
                    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            }
        }
        errno = saved;
        return fd;
    }
    errno = EAGAIN;
    return -1;
}

int openWithoutWaiting(const char* path, int flags, int mode) {
    const int looked = openLooked(path, flags, mode);
    if (looked != -2)
        return looked;
    const int fd = g_sqliteOpen(path, flags | O_NONBLOCK, mode);
    if (fd < 0)
        return fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    if (!(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

thread_local bool t_writeMetFullDisk = false;

// What SQLite's own file system writes and grows its files by, each noting a full disk it meets.
using WriteCall = ssize_t (*)(int, const void*, size_t);
using PwriteCall = ssize_t (*)(int, const void*, size_t, off_t);
using TruncateCall = int (*)(int, off_t);
static_assert(sizeof(off_t) == 8, "pwrite and pwrite64 take the same offset");
WriteCall g_sqliteWrite = nullptr;
PwriteCall g_sqlitePwrite = nullptr;
PwriteCall g_sqlitePwrite64 = nullptr;
TruncateCall g_sqliteFtruncate = nullptr;

template <typename Result>
Result notingFullDisk(Result result) {
    if (result < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        t_writeMetFullDisk = true;
    return result;
}
ssize_t writeNoting(int fd, const void* bytes, size_t size) {
    return notingFullDisk(g_sqliteWrite(fd, bytes, size));
}
ssize_t pwriteNoting(int fd, const void* bytes, size_t size, off_t at) {
    return notingFullDisk(g_sqlitePwrite(fd, bytes, size, at));
}
ssize_t pwrite64Noting(int fd, const void* bytes, size_t size, off_t at) {
    return notingFullDisk(g_sqlitePwrite64(fd, bytes, size, at));
}
int ftruncateNoting(int fd, off_t size) {
    return notingFullDisk(g_sqliteFtruncate(fd, size));
}

template <typename Call>
void replaceSystemCall(sqlite3_vfs* vfs, const char* name, Call& below, Call noting) {
    below = reinterpret_cast<Call>(vfs->xGetSystemCall(vfs, name));
    if (below)
        vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(noting));
}

}  // namespace

bool takeWriteMetFullDisk() {
    return std::exchange(t_writeMetFullDisk, false);
}

void noteWriteMetFullDisk() {
    t_writeMetFullDisk = true;
}

void sqliteOpensNothingThatWaits() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* unix = sqlite3_vfs_find("unix");
        if (!unix || unix->iVersion < 3 || !unix->xGetSystemCall || !unix->xSetSystemCall)
            return;
        g_sqliteOpen = reinterpret_cast<OpenCall>(unix->xGetSystemCall(unix, "open"));
        if (g_sqliteOpen)
            unix->xSetSystemCall(unix, "open", reinterpret_cast<sqlite3_syscall_ptr>(openWithoutWaiting));
        replaceSystemCall(unix, "write", g_sqliteWrite, &writeNoting);
        replaceSystemCall(unix, "pwrite", g_sqlitePwrite, &pwriteNoting);
        replaceSystemCall(unix, "pwrite64", g_sqlitePwrite64, &pwrite64Noting);
        replaceSystemCall(unix, "ftruncate", g_sqliteFtruncate, &ftruncateNoting);
    });
}

sqlite3_file* mainFileOf(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return nullptr;
    return file;
}

}  // namespace pel
