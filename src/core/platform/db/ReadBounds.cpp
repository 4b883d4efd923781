#include "core/platform/db/ReadBounds.h"

#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/Journal.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>

namespace pel {

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_boundsMutex;
ReadBounds g_bounds;

ReadBounds currentBounds() {
    std::lock_guard lock(g_boundsMutex);
    return g_bounds;
}

// The bytes the temporary files of read-only connections hold: each file counts up to the
// furthest byte written to it, until it is truncated or closed.
std::atomic<qint64> g_tempBytes{0};

// ---- The file layer -----------------------------------------------------------------------------

// A temporary file of the layer.
struct TempFile {
    LayeredFile layered;
    qint64 extent;
};

TempFile* temp(sqlite3_file* f) {
    return reinterpret_cast<TempFile*>(f);
}

// Takes the file's extent to size, counting the difference.
void setExtent(sqlite3_file* f, qint64 size) {
    g_tempBytes += size - temp(f)->extent;
    temp(f)->extent = size;
}

int xClose(sqlite3_file* f) {
    const int rc = closeBelow(f);
    setExtent(f, 0);
    return rc;
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    const qint64 end = at + n;
    const qint64 bound = currentBounds().tempBytes;
    const qint64 hardBound = bound > std::numeric_limits<qint64>::max() / 2 ? bound : 2 * bound;
    if (end > temp(f)->extent && g_tempBytes + (end - temp(f)->extent) > hardBound)
        return SQLITE_FULL;
    sqlite3_file* below = temp(f)->layered.below;
    const int rc = below->pMethods->xWrite(below, buf, n, at);
    if (rc == SQLITE_OK && end > temp(f)->extent)
        setExtent(f, end);
    return rc;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_file* below = temp(f)->layered.below;
    const int rc = below->pMethods->xTruncate(below, size);
    if (rc == SQLITE_OK && size < temp(f)->extent)
        setExtent(f, size);
    return rc;
}

const sqlite3_io_methods g_tempMethods = [] {
    sqlite3_io_methods methods = passThroughFileMethods();
    methods.xClose = xClose;
    methods.xWrite = xWrite;
    methods.xTruncate = xTruncate;
    return methods;
}();

constexpr int kTemporary =
    SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL;

int xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    // The database file itself (and anything else that is not temporary) is the lower layer's
    // own file, opened in place: the allocation has room for it.
    if (!(flags & kTemporary)) {
        sqlite3_vfs* lower = static_cast<LayerBelow*>(vfs->pAppData)->below;
        return lower->xOpen(lower, name, f, flags, outFlags);
    }
    temp(f)->extent = 0;
    const int rc = openBelow(vfs, name, f, int(sizeof(TempFile)), flags, outFlags);
    if (rc == SQLITE_OK)
        f->pMethods = &g_tempMethods;
    return rc;
}

constexpr const char* kLayerName = "pel-bounded-read";

// ---- Stopping a statement -----------------------------------------------------------------------

// How far the statement running on a connection has gone; started again by each statement.
struct Watch {
    Clock::time_point start = Clock::now();
    qint64 steps = 0;
};

// SQLite calls the handler every so many steps of its virtual machine.
constexpr int kStepsPerCall = 1000;

int onProgress(void* context) {
    auto* watch = static_cast<Watch*>(context);
    watch->steps += kStepsPerCall;
    const ReadBounds bounds = currentBounds();
    const qint64 elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - watch->start).count();
    // Non-zero stops the statement (SQLITE_INTERRUPT).
    return watch->steps > bounds.steps || elapsed > bounds.milliseconds || g_tempBytes > bounds.tempBytes ? 1 : 0;
}

int onStatement(unsigned, void* context, void*, void*) {
    auto* watch = static_cast<Watch*>(context);
    watch->start = Clock::now();
    watch->steps = 0;
    return 0;
}

// The watch goes with the connection: SQLite destroys a function's application data when the
// connection that holds the function closes, after its files are closed.
void noFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_null(ctx);
}
void dropWatch(void* context) {
    delete static_cast<Watch*>(context);
}

}  // namespace

DatabasePtr openReadOnly(const QString& path) {
    return Database::open(path, Database::Access::ReadOnly);
}

ReadBounds readBounds() {
    return currentBounds();
}

void setReadBounds(const ReadBounds& bounds) {
    std::lock_guard lock(g_boundsMutex);
    g_bounds = bounds;
}

qint64 boundedTempBytes() {
    return g_tempBytes;
}

const char* boundedFileLayerName() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        static LayerBelow below{sqlite3_vfs_find(nullptr)};
        static sqlite3_vfs layer{};
        passThroughFileSystem(layer, kLayerName, &below, int(sizeof(TempFile)));
        layer.xOpen = xOpen;
        sqlite3_vfs_register(&layer, 0);
    });
    return kLayerName;
}

void boundReads(sqlite3* db) {
    // Sorts and intermediate results go to files, where the layer counts them.
    sqlite3_exec(db, "PRAGMA temp_store = FILE", nullptr, nullptr, nullptr);
    auto* watch = new Watch;
    // A failure has already destroyed the watch; the connection must not read unbounded.
    const int rc = sqlite3_create_function_v2(db, "pel_read_bounds", 0, SQLITE_UTF8, watch, noFunction, nullptr,
                                              nullptr, dropWatch);
    if (rc != SQLITE_OK)
        throwSqliteError(db, rc);
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, watch);
    sqlite3_progress_handler(db, kStepsPerCall, onProgress, watch);
}

}  // namespace pel
