#include "core/platform/db/journal/Overlay.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <vector>

namespace pel {

namespace {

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
    return rc == SQLITE_OK ? rc : sideFailed(rc);
}

int Overlay::sideFailed(int rc) {
    if (m_sideFailure == 0)
        m_sideFailure = errnoOfFailure(rc);
    return rc;
}

int errnoOfFailure(int rc) {
    const int error = errno;
    if ((rc & 0xff) == SQLITE_FULL)
        return ENOSPC;
    return error != 0 ? error : EIO;
}

bool Overlay::written(sqlite3_int64 block) const {
    auto run = m_written.upper_bound(block);
    return run != m_written.begin() && block < (--run)->second;
}

void Overlay::markWritten(sqlite3_int64 first, sqlite3_int64 end) {
    // Joined with every run it touches or meets, so that runs never overlap nor abut.
    auto run = m_written.upper_bound(first);
    if (run != m_written.begin() && std::prev(run)->second >= first)
        --run;
    while (run != m_written.end() && run->first <= end) {
        first = std::min(first, run->first);
        end = std::max(end, run->second);
        run = m_written.erase(run);
    }
    m_written.emplace(first, end);
}

bool Overlay::sizeAllowed(sqlite3_int64 size) {
    if (m_largest < 0 || size <= m_largest)
        return true;
    if (m_sideFailure == 0)
        m_sideFailure = EFBIG;
    return false;
}

bool Overlay::wroteAt(sqlite3_int64 at) const {
    return at < m_size && written(at / kBlock);
}

bool Overlay::wroteAll(sqlite3_int64 at, sqlite3_int64 end) const {
    if (at >= end)
        return true;
    if (end > m_size)
        return false;
    // Runs never abut: bytes written from one end to the other stand in one run.
    auto run = m_written.upper_bound(at / kBlock);
    return run != m_written.begin() && (end - 1) / kBlock < (--run)->second;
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
        return rc == SQLITE_IOERR_SHORT_READ || rc == SQLITE_OK ? SQLITE_OK : sideFailed(rc);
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
    if (!sizeAllowed(std::max(m_size, end)))
        return SQLITE_IOERR_WRITE;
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
        if (rc != SQLITE_OK)
            return rc;
        rc = m_side->pMethods->xWrite(m_side, bytes, int(stop - start), start);
        if (rc != SQLITE_OK)
            return sideFailed(rc);
        markWritten(block, block + 1);
    }
    if (const int rc = m_side->pMethods->xWrite(m_side, from, n, at); rc != SQLITE_OK)
        return sideFailed(rc);
    markWritten(first, last + 1);
    m_size = std::max(m_size, end);
    return SQLITE_OK;
}

int Overlay::truncate(sqlite3_int64 size) {
    if (!sizeAllowed(size))
        return SQLITE_IOERR_TRUNCATE;
    // What was written past the cut reads as zeros once the file grows again.
    if (const int rc = m_side->pMethods->xTruncate(m_side, size); rc != SQLITE_OK)
        return sideFailed(rc);
    if (size < m_size) {
        const sqlite3_int64 kept = (size + kBlock - 1) / kBlock;
        m_written.erase(m_written.lower_bound(kept), m_written.end());
        if (!m_written.empty() && m_written.rbegin()->second > kept)
            m_written.rbegin()->second = kept;
        m_baseEnd = std::min(m_baseEnd, size);
    }
    m_size = size;
    return SQLITE_OK;
}

int Overlay::writeInto(sqlite3_file* target) {
    // A run of written blocks at a time, as large as SQLite's own file methods take at once.
    constexpr sqlite3_int64 kRun = 128;
    std::vector<char> bytes(size_t(kRun * kBlock));
    for (const auto& [first, last] : m_written) {
        for (sqlite3_int64 block = first; block < last;) {
            const sqlite3_int64 end = std::min(last, block + kRun);
            const sqlite3_int64 from = block * kBlock;
            const sqlite3_int64 to = std::min(end * kBlock, m_size);
            if (from < to) {
                int rc = read(bytes.data(), int(to - from), from);
                if (rc == SQLITE_OK)
                    rc = target->pMethods->xWrite(target, bytes.data(), int(to - from), from);
                if (rc != SQLITE_OK)
                    return rc;
            }
            block = end;
        }
    }
    const int rc = target->pMethods->xTruncate(target, m_size);
    return rc == SQLITE_OK ? target->pMethods->xSync(target, SQLITE_SYNC_FULL) : rc;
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
    for (const auto& [first, last] : m_written) {
        for (sqlite3_int64 block = first; block < last; ++block) {
            const sqlite3_int64 start = block * kBlock;
            const int n = int(std::min(kBlock, m_size - start));
            if (n <= 0)
                break;
            if (read(mine, n, start) != SQLITE_OK)
                return false;
            if (!m_readBase(start, n, base)) {
                m_baseUnreadable = true;
                return false;
            }
            if (std::memcmp(mine, base, size_t(n)) != 0)
                return false;
        }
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

}  // namespace pel
