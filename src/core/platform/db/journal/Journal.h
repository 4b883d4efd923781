#pragma once

// What the rest of the program sees of the journal's room: how a journal a kill left beside a case
// file is judged and played (JournalTrial.h), what its bytes say (JournalImage.h), the names SQLite
// reads from journals and the super-journals of writes across files (Journals.h), the file-system
// layers every connection goes through (FileLayer.h, FileState.h), what runs leave where others can
// write (RunLeftovers.h) and how a repaired copy takes a file's place (RepairPlacement.h).
//
// The record layer (Database, DbConnection, …) and the program include this header; the pieces of
// the room include one another directly.

#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/FileState.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/RepairPlacement.h"
#include "core/platform/db/journal/RunLeftovers.h"
