#pragma once

#include "core/platform/db/journal/FileState.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace pel {

// Whose a rollback journal is, told from its bytes and the file's.
//
// SQLite cannot tell whose journal stands beside a file: a journal left by another file's killed
// write (a folder copied over one that still held it, an older copy of the same case put back) is
// played into whatever file stands there, and the file silently becomes part the other one. These
// are the cheap tests, from the files alone, that come before a journal is tried on a copy of the
// file (JournalTrial.h); they refuse what cannot be the file's own, and let through what may be.
//
// A write transaction journals page 1 before it changes it: its commit bumps the file change
// counter there (offset 24), and a write that grows the file rewrites the page count there (offset
// 28). So for a journal that is the file's own, either the file's page 1 is still byte for byte
// the journal's image of it (the write was cut off before the file was written), or its counter is
// the image's plus one and the header fields a write never changes (the magic text, page size,
// reserved bytes, text encoding, application id) are the image's; and the image's page count
// (valid while offset 92 equals offset 24) is the journal header's page count before the write.
//
// Every write of the program journals page 1 first (DbConnection::journalPage1First), so every
// journal it leaves of a file that had pages holds an image of page 1. One without it is not the
// program's (another program's write, or an older save's made before the program wrote page 1
// first, which its page size and count alone could not tell from the file's own at any age): it is
// never played.
//
// A journal whose page count before is 0 is a new file's: it plays back as a file of 0 bytes, and
// belongs only to a file whose first write it is, cut off. SQLite sets the change counter to 1 by
// that first write, and a file written whole in one transaction (by another program, an earlier
// version of this one, or SQLite's VACUUM INTO) also stands at 1 while it holds data: the counter
// alone does not tell a first write cut off from one finished. The program's own new files commit
// their header alone before anything else is written to them (Database::create), so that a file
// of the program's holding data stands at 2 or more, which refuses such a journal here; beside a
// file at 1 the opening judges by the file's size (JournalTrial.h): a file holding more than its
// header holds data the journal would empty it of, whole or damaged, and the journal is set aside.
//
// Two records of one page are played both, the later last: what a journal leaves of page 1 is
// its last record of it. SQLite journals a page once in a transaction, so a segment holding page
// 1 twice is none a write left.
//
// With synchronous=FULL, which every connection of the program sets (Database.cpp), SQLite syncs a
// segment's records before its header counts them, so no kill or power cut leaves a counted record
// missing or failing its checksum: a journal that has one was cut or damaged since its write, and
// would play back only part of it. It is no journal to play.
//
// A copy exactly one save newer or older than the file cannot be told apart from the file itself:
// that is a known limit, left to the trial on a copy.

// A journal's bytes where they lie, read a piece at a time: a walk through its records holds one
// piece in memory (or one record, where that is larger), whatever the journal's size, so that a
// journal as large as the case costs no more memory than a small one.
class JournalSource {
public:
    virtual ~JournalSource() = default;
    virtual qint64 size() const = 0;
    // Reads `length` bytes from `at` into `into`; false when they cannot be read whole.
    virtual bool read(qint64 at, qint64 length, char* into) const = 0;
    // How many bytes a walk reads at a time.
    qint64 pieceSize() const { return m_pieceSize; }

protected:
    explicit JournalSource(qint64 pieceSize) : m_pieceSize(pieceSize) {}

private:
    qint64 m_pieceSize;
};

// The bytes read at a time from a journal's file.
constexpr qint64 kJournalPiece = qint64(1) << 20;

// A journal held in memory (a small one, or one made by hand).
class JournalBytes final : public JournalSource {
public:
    explicit JournalBytes(const QByteArray& bytes, qint64 pieceSize = kJournalPiece)
        : JournalSource(pieceSize), m_bytes(bytes) {}
    qint64 size() const override { return m_bytes.size(); }
    bool read(qint64 at, qint64 length, char* into) const override;

private:
    QByteArray m_bytes;
};

// A journal read from its file, opened once: every read is of the same file, even when another
// takes its name meanwhile; a small read is served from a window of the file read ahead. A journal
// that cannot be opened reads as empty.
class JournalFile final : public JournalSource {
public:
    explicit JournalFile(const QString& path, qint64 pieceSize = kJournalPiece);
    ~JournalFile() override;
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;
    qint64 size() const override { return m_size; }
    bool read(qint64 at, qint64 length, char* into) const override;
    // Whether a read failed (or the file could not be opened though it stands): what the journal
    // was judged to be is then no verdict on its bytes.
    bool readFailed() const { return m_failed; }
    // The file it reads (its device and inode, as opened); none when none could be opened.
    std::optional<FileState> state() const;
    // Holds the file it reads open for as long as the answer lives (none when none could be
    // opened): while it is, its device and inode name no other file.
    std::shared_ptr<const void> heldOpen() const;

private:
    struct Open;
    std::unique_ptr<Open> m_open;
    qint64 m_size = 0;
    mutable bool m_failed = false;
};

// Reads `length` bytes from `at` of the file open on the descriptor, whatever its position; false
// when they cannot be read whole (the file ends before them, or a read fails).
bool readWholeAt(int descriptor, qint64 at, qint64 length, char* into);

// The eight bytes every journal header starts with.
const QByteArray& journalMagic();

// The image of page 1 a journal holds for SQLite to play back, read from its bytes in the loop
// SQLite plays a hot journal by: segment by segment, each header giving its record count and
// checksum seed (one counting none stepped over), the page count before the write the first
// header's alone, records in order until one whose checksum fails, whose page number ends the
// journal, or that runs past the end; of two records of page 1, the later, which SQLite plays
// last. None when the journal plays back no page 1 (or cannot be read as a journal). pageSize: the
// page size to read with when the header gives 0 (SQLite then takes the file's). A cheap test
// from the bytes alone: an opening judges by page 1 as its trial played it (playedPage1Fit).
std::optional<QByteArray> journalImageOfPage1(const JournalSource& journal, int pageSize = 0);
std::optional<QByteArray> journalImageOfPage1(const QByteArray& journal, int pageSize = 0);

enum class JournalOwner {
    Unknown,  // the journal holds no image of page 1
    Own,      // its image of page 1 is the file's page 1, before or after the write
    Other,    // another file's, or an older copy's: never to be played into the file
};
// Whose the journal is by its image of page 1, given the file's first page (as many bytes as the
// file has, up to the page size; a shorter file is read as if padded with zeros).
JournalOwner journalOwner(const JournalSource& journal, const QByteArray& filePage1);
JournalOwner journalOwner(const QByteArray& journal, const QByteArray& filePage1);

// The first header of a journal as SQLite reads it before it plays anything back, beside a file
// whose first bytes are given.
struct JournalHeader {
    int pageSize = 0;        // the header's, or the file's when the header gives 0
    int sectorSize = 0;      // where the records start, and each next header
    quint32 pagesBefore = 0; // the file's size in pages before the write
};
// None when SQLite would play nothing back: no magic, a header cut short, or a page or sector size
// it does not take.
std::optional<JournalHeader> journalHeader(const JournalSource& journal, const QByteArray& fileHead);
// The page size a journal's first header gives; 0 when it gives none SQLite would take.
int journalPageSize(const QByteArray& journal);
// The file's size in pages before the write, from the journal's first header (read beside a file
// that gives no page size); none when SQLite would play nothing back.
std::optional<quint32> journalPagesBefore(const QByteArray& journal);

// The super-journal a journal names at its end, as SQLite writes it there (the name, its length, a
// checksum and the journal's magic), read as SQLite reads it: a name longer than the file system's
// longest path is none (the journal is played back as one naming none), and a NUL byte inside the
// name ends it. Empty when it names none. `tail` is the journal's end (at least its last 16 bytes
// and the name before them); `journalSize` its whole size.
QByteArray superJournalNameIn(const QByteArray& tail, qint64 journalSize);
// The journal's end as far back as the longest super-journal name SQLite writes reaches (the whole
// journal when it is shorter): the name it gives read with its size is the one the whole journal
// gives.
QByteArray journalTail(const JournalSource& journal);
// Whether a journal that starts with the bytes (its first, or more) holds a write SQLite would
// play back, as far as its bytes tell: its header written (SQLite zeroes it when a write ends).
bool isJournalHeaderWritten(const QByteArray& journalStart);

// What the cheap tests say of a journal beside a file.
enum class JournalFit {
    MayBeOwn,    // nothing in the files refuses it: the trial on a copy decides
    NotAJournal, // SQLite would play nothing of it back (no header it reads), or only part of the
                 // write (a counted record cut short or failing its checksum)
    NotTheFiles, // it cannot be the file's own (its image of page 1 is not the file's, or one
                 // segment holds page 1 twice), or a new file's beside a file written since
    WithoutPage1,// it holds no image of page 1 and the file had pages: no write of the program's
                 // left it (an earlier version's save, or another program's), and that write may
                 // be in the file in part
};
// The cheap tests, given the journal, the file's first page (or more) and the file's size (which
// no rule needs since every journal of the program holds page 1).
JournalFit journalFit(const JournalSource& journal, const QByteArray& fileHead, qint64 fileSize);
JournalFit journalFit(const QByteArray& journal, const QByteArray& fileHead, qint64 fileSize);
// Whether page 1 as a play-back of the journal left it (`played`: none when it played none) fits
// the file whose first page (or more) is given, by the tests journalFit makes of the journal's
// image of it: MayBeOwn, WithoutPage1 (a journal of a file that had pages playing back no page 1)
// or NotTheFiles. `header` is the journal's first (journalHeader).
JournalFit playedPage1Fit(const std::optional<QByteArray>& played, const QByteArray& fileHead,
                          const JournalHeader& header);
// True for a new file's journal (its page count before the write is 0) beside a file whose first
// bytes are given: played back, it leaves the file of 0 bytes.
bool isNewFilesJournal(const JournalSource& journal, const QByteArray& fileHead);

}  // namespace pel
