#pragma once

namespace pel::test {

// Makes this process see every place as one that keeps no open-file-description locks (as some
// network and FUSE file systems answer): F_OFD_GETLK, F_OFD_SETLK and F_OFD_SETLKW fail with
// `error` (ENOLCK or EINVAL), while the process locks SQLite takes (F_SETLK, F_GETLK) work as
// ever. For a child process only: it lasts until the process ends, and passes to the processes it
// forks. False where the system cannot filter its calls so.
bool seeAPlaceWithoutLocks(int error);

}  // namespace pel::test
