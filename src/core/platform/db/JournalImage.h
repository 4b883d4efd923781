#pragma once

#include <QByteArray>
#include <optional>

namespace pel {

// Whose a rollback journal is, told from its bytes and the file's.
//
// SQLite cannot tell whose journal stands beside a file: a journal left by another file's killed
// write (a folder copied over one that still held it, an older copy of the same case put back) is
// played into whatever file stands there, and the file silently becomes part the other one.
//
// A write transaction journals page 1 before it changes the file, because its commit bumps the
// file change counter there (offset 24); SQLite writes page 1 into the file only with that counter
// bumped. So for a journal that is the file's own, either the file's page 1 is still byte for byte
// the journal's image of it (the write was cut off before the file was written), or its counter is
// the image's plus one and the header fields a write never changes (the magic text, page size,
// reserved bytes, text encoding, application id) are the image's. Anything else is another file's
// journal, or an older copy's (two saves or more behind; a copy exactly one save newer cannot be
// told apart from the file itself).
//
// A journal without an image of page 1 (a later write of a connection in exclusive locking mode
// may leave one, and so does a write cut off before its journal was synced) tells nothing.

// The image of page 1 a journal would play back, read as SQLite reads a hot journal: segment by
// segment, each header giving its record count and checksum seed, records in order until one whose
// checksum fails, whose page number ends the journal, or that runs past the end. None when the
// journal plays back no page 1 (or cannot be read as a journal).
std::optional<QByteArray> journalImageOfPage1(const QByteArray& journal);

enum class JournalOwner {
    Unknown,  // the journal holds no image of page 1
    Own,      // the file's own: played back as SQLite plays it
    Other,    // another file's, or an older copy's: never to be played into the file
};
// Whose the journal is, given the file's first page (as many bytes as the file has, up to the
// page size; a shorter file is read as if padded with zeros).
JournalOwner journalOwner(const QByteArray& journal, const QByteArray& filePage1);
// The page size a journal's first header gives; 0 when it gives none SQLite would take.
int journalPageSize(const QByteArray& journal);

}  // namespace pel
