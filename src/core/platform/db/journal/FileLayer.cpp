#include "core/platform/db/journal/FileLayer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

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

// ---- An overlaid file -------------------------------------------------------------------------

// The overlay keeps which bytes were written by blocks of the smallest page SQLite writes: a write
// of a page marks whole blocks, and a block written in part takes the rest of its bytes first.
constexpr sqlite3_int64 kBlock = 512;

// Where a byte of an overlaid file is read from.
enum class Source { Side, Base, Zeros };

Overlay* overlayOf(sqlite3_file* f) {
    return reinterpret_cast<OverlaidFile*>(f)->overlay;
}
int overlaidRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return overlayOf(f)->read(buf, n, at);
}
int overlaidWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    return overlayOf(f)->write(buf, n, at);
}
int overlaidTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return overlayOf(f)->truncate(size);
}
int overlaidSync(sqlite3_file*, int) {
    return SQLITE_OK;
}
int overlaidFileSize(sqlite3_file* f, sqlite3_int64* size) {
    *size = overlayOf(f)->size();
    return SQLITE_OK;
}

}  // namespace

Overlay::Overlay(BaseRead readBase, sqlite3_int64 baseSize)
    : m_readBase(std::move(readBase)), m_baseSize(baseSize), m_baseEnd(baseSize), m_size(baseSize) {}

Overlay::~Overlay() {
    if (!m_side)
        return;
    if (m_side->pMethods)
        m_side->pMethods->xClose(m_side);
    sqlite3_free(m_side);
}

int Overlay::create(sqlite3_vfs* vfs, const QByteArray& path, int type) {
    m_path = path;
    m_side = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
    if (!m_side)
        return SQLITE_NOMEM;
    std::memset(m_side, 0, size_t(vfs->szOsFile));
    int out = 0;
    int rc = vfs->xOpen(vfs, m_path.constData(), m_side,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | type, &out);
    // Where the name stands, SQLite's own file system opens what stands there to read instead.
    if (rc == SQLITE_OK && (out & SQLITE_OPEN_READONLY))
        rc = SQLITE_CANTOPEN;
    // As large as the file it stands for (holding nothing yet): what asks the file system of it (an
    // empty journal is none to SQLite) finds it as it would the file.
    if (rc == SQLITE_OK)
        rc = m_side->pMethods->xTruncate(m_side, m_size);
    return rc;
}

bool Overlay::written(sqlite3_int64 block) const {
    return block < sqlite3_int64(m_written.size()) && m_written[size_t(block)];
}

bool Overlay::wroteAt(sqlite3_int64 at) const {
    return at < m_size && written(at / kBlock);
}

sqlite3_int64 Overlay::runEnd(sqlite3_int64 at, sqlite3_int64 limit) const {
    const auto sourceAt = [&](sqlite3_int64 p) {
        return written(p / kBlock) ? Source::Side : p < m_baseEnd ? Source::Base : Source::Zeros;
    };
    const Source source = sourceAt(at);
    sqlite3_int64 end = at;
    do {
        sqlite3_int64 next = (end / kBlock + 1) * kBlock;
        if (end < m_baseEnd && next > m_baseEnd)
            next = m_baseEnd;
        end = next;
    } while (end < limit && sourceAt(end) == source);
    return std::min(end, limit);
}

int Overlay::readRun(char* into, sqlite3_int64 at, sqlite3_int64 end) {
    const int n = int(end - at);
    if (written(at / kBlock)) {
        // Past the side file's end, what was written there was cut off since: zeros.
        const int rc = m_side->pMethods->xRead(m_side, into, n, at);
        return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_OK : rc;
    }
    if (at < m_baseEnd) {
        if (m_readBase(at, n, into))
            return SQLITE_OK;
        m_baseUnreadable = true;
        return SQLITE_IOERR_READ;
    }
    std::memset(into, 0, size_t(n));
    return SQLITE_OK;
}

int Overlay::read(void* into, int n, sqlite3_int64 at) {
    char* const out = static_cast<char*>(into);
    const sqlite3_int64 end = at + n;
    const sqlite3_int64 within = std::clamp(m_size, at, end);
    for (sqlite3_int64 p = at; p < within;) {
        const sqlite3_int64 q = runEnd(p, within);
        if (const int rc = readRun(out + (p - at), p, q); rc != SQLITE_OK)
            return rc;
        p = q;
    }
    if (within == end)
        return SQLITE_OK;
    std::memset(out + (within - at), 0, size_t(end - within));
    return SQLITE_IOERR_SHORT_READ;
}

int Overlay::write(const void* from, int n, sqlite3_int64 at) {
    if (n <= 0)
        return SQLITE_OK;
    const sqlite3_int64 end = at + n;
    const sqlite3_int64 first = at / kBlock;
    const sqlite3_int64 last = (end - 1) / kBlock;
    // A block written in part keeps the rest of its bytes as they read now.
    for (const sqlite3_int64 block : {first, last}) {
        const sqlite3_int64 start = block * kBlock;
        const sqlite3_int64 stop = std::min(start + kBlock, m_size);
        if (written(block) || (at <= start && end >= start + kBlock) || start >= stop)
            continue;
        char bytes[kBlock];
        int rc = read(bytes, int(stop - start), start);
        if (rc == SQLITE_OK)
            rc = m_side->pMethods->xWrite(m_side, bytes, int(stop - start), start);
        if (rc != SQLITE_OK)
            return rc;
        if (sqlite3_int64(m_written.size()) <= block)
            m_written.resize(size_t(block) + 1);
        m_written[size_t(block)] = true;
    }
    if (const int rc = m_side->pMethods->xWrite(m_side, from, n, at); rc != SQLITE_OK)
        return rc;
    if (sqlite3_int64(m_written.size()) <= last)
        m_written.resize(size_t(last) + 1);
    std::fill(m_written.begin() + first, m_written.begin() + last + 1, true);
    m_size = std::max(m_size, end);
    return SQLITE_OK;
}

int Overlay::truncate(sqlite3_int64 size) {
    // What was written past the cut reads as zeros once the file grows again.
    if (const int rc = m_side->pMethods->xTruncate(m_side, size); rc != SQLITE_OK)
        return rc;
    if (size < m_size) {
        const sqlite3_int64 kept = (size + kBlock - 1) / kBlock;
        if (sqlite3_int64(m_written.size()) > kept)
            m_written.resize(size_t(kept));
        m_baseEnd = std::min(m_baseEnd, size);
    }
    m_size = size;
    return SQLITE_OK;
}

void Overlay::remove() {
    m_removed = true;
    m_size = 0;
    m_baseEnd = 0;
    m_written.clear();
}

bool Overlay::sameAsBase() {
    if (m_size != m_baseSize || m_baseEnd != m_baseSize)
        return false;
    char mine[kBlock];
    char base[kBlock];
    for (sqlite3_int64 block = 0; block < sqlite3_int64(m_written.size()); ++block) {
        const sqlite3_int64 start = block * kBlock;
        const int n = int(std::min(kBlock, m_size - start));
        if (!m_written[size_t(block)] || n <= 0)
            continue;
        if (read(mine, n, start) != SQLITE_OK)
            return false;
        if (!m_readBase(start, n, base)) {
            m_baseUnreadable = true;
            return false;
        }
        if (std::memcmp(mine, base, size_t(n)) != 0)
            return false;
    }
    return true;
}

const sqlite3_io_methods& overlaidFileMethods() {
    static const sqlite3_io_methods methods = [] {
        sqlite3_io_methods m = passThroughFileMethods();
        m.xRead = overlaidRead;
        m.xWrite = overlaidWrite;
        m.xTruncate = overlaidTruncate;
        m.xSync = overlaidSync;
        m.xFileSize = overlaidFileSize;
        return m;
    }();
    return methods;
}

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

int openWithoutWaiting(const char* path, int flags, int mode) {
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

}  // namespace

void sqliteOpensNothingThatWaits() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* unix = sqlite3_vfs_find("unix");
        if (!unix || unix->iVersion < 3 || !unix->xGetSystemCall || !unix->xSetSystemCall)
            return;
        g_sqliteOpen = reinterpret_cast<OpenCall>(unix->xGetSystemCall(unix, "open"));
        if (g_sqliteOpen)
            unix->xSetSystemCall(unix, "open", reinterpret_cast<sqlite3_syscall_ptr>(openWithoutWaiting));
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
