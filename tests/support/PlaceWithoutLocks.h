#pragma once

namespace pel::test {

// Places as some network and FUSE file systems answer, stood for in this process by a filter of
// its system calls. For a child process only: a filter lasts until the process ends, and passes to
// the processes it forks. Each answers false where the system cannot filter its calls so.

// Every place keeps no open-file-description locks: F_OFD_GETLK, F_OFD_SETLK and F_OFD_SETLKW fail
// with `error` (ENOLCK or EINVAL), while the process locks SQLite takes (F_SETLK, F_GETLK) work as
// ever.
bool seeAPlaceWithoutLocks(int error);

// Every place gives no second name to a file and renames only plainly: link and linkat fail with
// `linkError` (EPERM, ENOSYS), renameat2 with any flag (RENAME_NOREPLACE, RENAME_EXCHANGE) with
// `renameError` (EINVAL, ENOSYS); a rename that replaces works as ever.
bool seeAPlaceWithoutLinksNorRenameWithoutReplace(int linkError, int renameError);

}  // namespace pel::test
