#pragma once

#include "core/platform/db/journal/FileLayer.h"

#include <sqlite3.h>

#include <QByteArray>

#include <functional>
#include <map>

namespace pel {

// A file seen as another's bytes (its base, only ever read) with what is written to it laid over
// them: a read of what was never written falls through to the base; writes go to a side file,
// which holds only the blocks written, each at its own offset (a sparse file as large as the
// overlaid file); a truncation cuts the base off where it cuts. What stands where is kept in
// memory, shared by every handle SQLite opens of the file, for as long as the overlay lives;
// nothing of it is synced (it is thrown away).
// What was written is kept as runs of blocks, one entry for each run however far it stands from
// the start: the memory an overlay needs grows with the writes made to it, never with the offsets
// they are made at (a journal may name a page far past any file's end).
// The side file is made by the overlay and every byte of it passes one handle of its own, opened
// through the file system below like any other file, so that what watches that file system sees
// each write.
class Overlay {
public:
    // Reads `n` bytes of the base from `at` into `into` (never past its size); false when they
    // cannot be read.
    using BaseRead = std::function<bool(sqlite3_int64 at, int n, char* into)>;
    Overlay(BaseRead readBase, sqlite3_int64 baseSize);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // Makes the side file anew at `path` (as SQLite names paths) through `vfs`, exclusively (never
    // through a name that stands), as a file of SQLite's `type` (SQLITE_OPEN_MAIN_DB, …). SQLite's
    // code.
    int create(sqlite3_vfs* vfs, const QByteArray& path, int type);
    // As SQLite's file methods take them: a read past the end is filled with zeros and short.
    int read(void* into, int n, sqlite3_int64 at);
    int write(const void* from, int n, sqlite3_int64 at);
    int truncate(sqlite3_int64 size);
    sqlite3_int64 size() const { return m_size; }
    // The file was deleted: nothing stands of it, nor of its base.
    void remove();
    bool removed() const { return m_removed; }
    // Whether a read of the base failed.
    bool baseUnreadable() const { return m_baseUnreadable; }
    // The errno of the first making, read, write or cut of the side file that failed (ENOSPC for a full
    // disk); 0 while none has: what tells a failure of the overlay's own file from its base's.
    int sideFailure() const { return m_sideFailure; }
    // Whether it reads as its base: as large, and nothing written differs from the base's bytes.
    bool sameAsBase();
    // Whether the byte at `at` reads as written to the overlay (not as the base's).
    bool wroteAt(sqlite3_int64 at) const;
    // Whether every byte from `at` up to (not with) `end` reads as written to the overlay: then it
    // is read from the side file at the same place, as it stands there (past its end, zeros).
    bool wroteAll(sqlite3_int64 at, sqlite3_int64 end) const;
    // The side file's path, as SQLite names paths.
    const QByteArray& sidePath() const { return m_path; }
    // The runs of blocks written that the overlay keeps in memory.
    size_t writtenRuns() const { return m_written.size(); }
    // The size no write or growth may take the file past: one that would is refused as a file
    // grown past what the place allows (sideFailure() EFBIG, SQLite's SQLITE_IOERR_WRITE or
    // SQLITE_IOERR_TRUNCATE), nothing written. None at first.
    void limitSize(sqlite3_int64 largest) { m_largest = largest; }
    // Writes what was written to the overlay into `target` at its own places, then cuts or grows
    // `target` to the overlay's size and syncs it: a file that read as the base reads as the
    // overlay then. SQLite's code.
    int writeInto(sqlite3_file* target);

private:
    bool written(sqlite3_int64 block) const;
    // Marks the blocks from `first` up to (not with) `end` written.
    void markWritten(sqlite3_int64 first, sqlite3_int64 end);
    // Whether the file may be `size` bytes large; notes EFBIG when it may not.
    bool sizeAllowed(sqlite3_int64 size);
    // Where the run of bytes of one source (the side file, the base, or zeros) that starts at `at`
    // ends, `limit` at the most.
    sqlite3_int64 runEnd(sqlite3_int64 at, sqlite3_int64 limit) const;
    int readRun(char* into, sqlite3_int64 at, sqlite3_int64 end);
    // Notes a failure (SQLite's code) of the side file; passes the code on.
    int sideFailed(int rc);

    BaseRead m_readBase;
    sqlite3_int64 m_baseSize = 0;
    sqlite3_int64 m_baseEnd = 0;  // the base shows through below this, where nothing was written
    sqlite3_int64 m_size = 0;
    std::map<sqlite3_int64, sqlite3_int64> m_written;  // runs of blocks written: first -> end (past)
    sqlite3_int64 m_largest = -1;  // none when negative
    bool m_removed = false;
    bool m_baseUnreadable = false;
    int m_sideFailure = 0;
    QByteArray m_path;
    sqlite3_file* m_side = nullptr;  // the side file's own handle
};

// A layer's file that is laid over an overlay (its name's, when it has one): LayeredFile first, as
// every layer's file, then the overlay; a file system whose files may be overlaid takes
// sizeof(OverlaidFile) for each of its files.
struct OverlaidFile {
    LayeredFile layered;
    Overlay* overlay;
};
// File methods (version 1) of an overlaid file: its reads, writes, truncations and size are the
// overlay's, a sync is nothing; locks and the rest pass to the file below (the side file, opened
// anew for the handle).
const sqlite3_io_methods& overlaidFileMethods();

// The errno of a file operation SQLite's file system just answered with `rc` (not SQLITE_OK), read
// at once: ENOSPC for SQLITE_FULL (which a full disk, or a layer standing for one, answers without
// one), EIO where the file system left none.
int errnoOfFailure(int rc);

}  // namespace pel
