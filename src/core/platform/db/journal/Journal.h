#pragma once

// What the record layer and the hub see of the journal's room: how a journal a kill left beside a
// case file is judged, played or set aside, and what is said of it (JournalTrial.h); the names
// SQLite reads from journals, the file system every connection that may play one back is opened
// on, and what settling a folder asks of the room (Journals.h); a file's identity (FileState.h);
// how a repaired copy takes a file's place (RepairPlacement.h); how a write-ahead log beside a
// case file is judged as a journal is (WriteAheadLog.h); and what runs leave where others can
// write (RunFolders.h).
//
// The journal's bytes (JournalImage.h), the file layers under SQLite (FileLayer.h), the trial's
// overlay (Overlay.h), how a play-back is ended as judged (EndingJournal.h), what a trial and the
// real play-back agree on of the journal judged (its windows' digests, the super-journal found, the
// names read while playing: JournalPlayBack.h), the hooks tests stand at (JournalTestHooks.h) and
// how leftovers of dead runs are removed and a run's own file steps told (RunLeftovers.h) are the
// room's own: the pieces of the room include one another directly, and a file of the record layer
// that is itself a file layer includes FileLayer.h. What opens databases (settling a folder:
// JournalSettling.h) lives above the room.

#include "core/platform/db/journal/FileState.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/RepairPlacement.h"
#include "core/platform/db/journal/RunFolders.h"
#include "core/platform/db/journal/WriteAheadLog.h"
