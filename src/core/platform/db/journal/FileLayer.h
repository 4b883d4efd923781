#pragma once

#include <sqlite3.h>

namespace pel {

// The pieces of a file layer under SQLite: a file system over another whose every call passes
// on, and files whose every call passes to the file below. A layer takes them and replaces the
// calls it watches.
//
// A layer's file begins with LayeredFile and is followed, in the same allocation, by the file
// below (openBelow puts it there). The pAppData of the layer's file system points to a struct
// that begins with LayerBelow.
struct LayeredFile {
    sqlite3_file base;
    sqlite3_file* below;
};
struct LayerBelow {
    sqlite3_vfs* below = nullptr;
};

// Fills vfs as a file system named name over the one in appData, whose every call passes on; a
// layer's file takes fileSize bytes (its struct, LayeredFile first). xOpen is the layer's own.
void passThroughFileSystem(sqlite3_vfs& vfs, const char* name, LayerBelow* appData, int fileSize);
// File methods (version 1: no shared memory, no mapping, so every byte written passes xWrite)
// that pass every call to the file below.
sqlite3_io_methods passThroughFileMethods();
// The same with shared memory and mapping passed on too (version 3), for a layer that must leave
// SQLite's use of the file as it would be without it.
sqlite3_io_methods passThroughAllFileMethods();
// Opens the file below into the room after the layer's file of fileSize bytes and points the
// layer's file at it; the layer's methods are not set yet (SQLite then closes nothing of it).
int openBelow(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int fileSize, int flags, int* outFlags);
// Closes the file below, when it was opened.
int closeBelow(sqlite3_file* f);

// Makes every file SQLite's own file system opens (in this process, for every connection, whatever
// layer is above it) opened only once what stands at its name is known to be a plain file (or a
// folder, which SQLite opens to sync): a named pipe where SQLite looks for a journal or a
// super-journal (anyone who may write a shared folder can make one) would keep the program
// waiting for a writer for good. What stands there is looked at through a descriptor that opens
// nothing and then opened through that same descriptor, so nothing put in its place meanwhile is
// opened; what is not a plain file is refused unopened (SQLite finds it cannot be opened). A plain
// file is opened as SQLite opens it, waiting where SQLite's own opening waits: a lease another
// process holds on it (a file server's oplock or delegation) is waited for until it is let go,
// never taken for a file that cannot be written or is missing. To be called once, before SQLite's
// first connection and after its configuration (finding its file system initializes it).
void sqliteOpensNothingThatWaits();

// Whether a write of a file by this thread met a full disk (ENOSPC, EDQUOT or EFBIG) since it was
// last asked; asking forgets it. SQLite answers SQLITE_FULL for more than that (a page count past
// its bound, which a damaged file or journal asks for): only such a write is a full disk. Noted of
// every write SQLite's own file system makes once sqliteOpensNothingThatWaits has run, and by a
// file layer that stands for a full disk (noteWriteMetFullDisk).
bool takeWriteMetFullDisk();
void noteWriteMetFullDisk();

// The file handle of a connection's main database (for its locks, or to read the file through it:
// closing any second descriptor of a file drops every lock the process holds on it); null when
// the connection has none open.
sqlite3_file* mainFileOf(sqlite3* db);

}  // namespace pel
