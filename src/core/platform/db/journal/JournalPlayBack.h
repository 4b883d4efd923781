#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3_file;

namespace pel {

// The room's own: how a trial and the real play-back of the journal it judged agree on what is
// played. The trial (JournalTrial.cpp) plays the journal on the file system of the file's folder
// (Journals.h), through these, and notes what it judged; that file system then serves the real
// play-back only what was judged (JudgedPlayBack, Journals.h).

// What the file system of a database's folder (journalFileSystemFor, Journals.h) did, on this
// thread, with names read from journals while one lives: a name
// it refused (not shaped as one SQLite reads there, or naming what is no plain file), a
// super-journal it found missing (SQLite then deletes the journal unplayed), and the first file it
// reached through such a name that could not be opened or read though it stands (its path as
// SQLite names it).
class NamesReadFromJournals {
public:
    NamesReadFromJournals();
    ~NamesReadFromJournals();
    NamesReadFromJournals(const NamesReadFromJournals&) = delete;
    NamesReadFromJournals& operator=(const NamesReadFromJournals&) = delete;
    bool refused = false;
    bool superJournalMissing = false;
    QByteArray unreadable;

private:
    NamesReadFromJournals* m_outer;
};

// A trial's journal is laid over the judged journal's bytes, the file below it holding only what
// the trial writes: the super-journal the journal names, which the folder's file system decides as it
// decides the one a real play-back's journal names, is read through `played`, the trial's own
// handle of the journal SQLite has opened to play back; `below` is that file system's handle
// under it. Nothing is done for any other file.
void playBackReadsThrough(sqlite3_file* below, sqlite3_file* played);

// A trial plays a journal into a copy while the journal still stands beside the file; the real
// play-back deletes it (or empties it, on a connection that holds the file exclusively) before
// SQLite reads the super-journal's list. While one lives on a thread, the folder's file system takes the
// journal named (as SQLite names it) for gone when a list names it, so that the trial reads the
// list as the real play-back will: on past the file's own journal.
class ListsReadAfterPlayBack {
public:
    explicit ListsReadAfterPlayBack(const QByteArray& journal);
    ~ListsReadAfterPlayBack();
    ListsReadAfterPlayBack(const ListsReadAfterPlayBack&) = delete;
    ListsReadAfterPlayBack& operator=(const ListsReadAfterPlayBack&) = delete;
    const QByteArray journal;

private:
    ListsReadAfterPlayBack* m_outer;
};

// A judged journal's bytes, read a window at a time (kJudgedWindow bytes from a multiple of it)
// into the one window held in memory, whatever the journal's size. The trial takes a digest of
// each window as it first reads it; the play-back reads each window anew through its own handle
// and checks it against the digest the trial took before any of its bytes is returned, so that
// every byte SQLite plays is one the trial read, whatever is written to the journal meanwhile.
// The journal is so read and digested twice, once by the trial and once by the play-back; and a
// window read again once another was held (SQLite goes back to the journal's end once its records
// are played) is read and digested again.
//
// The digest is a message authentication code (GMAC: AES-GCM over the window alone, the window's
// number its nonce) under a key drawn at random for each judgement, which never leaves the
// process, nor do the digests: whoever writes the journal cannot know what a window's digest is,
// so no bytes but the window's own pass its check (but by a chance of the order of 2^-100). Taken
// through the processor's own instructions for it, it costs a fraction of a strong hash's time.
constexpr qint64 kJudgedWindow = qint64(64) << 10;
class JudgedWindows {
public:
    // Reads `length` bytes from `at` (never past the journal's size); false when they cannot be.
    using ReadAt = std::function<bool(qint64 at, qint64 length, char* into)>;
    // The digests a trial took: the key, and for each window its digest, empty where the trial
    // read none of it.
    struct Digests {
        QByteArray key;
        std::vector<QByteArray> windows;
    };
    // Taking the digest of each window read of a journal of `size` bytes.
    JudgedWindows(ReadAt read, qint64 size);
    // Checking each window read against the digests taken of the journal of `size` bytes.
    JudgedWindows(ReadAt read, qint64 size, std::shared_ptr<const Digests> taken);
    ~JudgedWindows();
    JudgedWindows(const JudgedWindows&) = delete;
    JudgedWindows& operator=(const JudgedWindows&) = delete;
    qint64 size() const { return m_size; }
    // Reads `length` bytes from `at`, within the journal's size; false when they cannot be read or,
    // checking, are not the bytes the trial read (changed() then says so).
    bool read(qint64 at, qint64 length, char* into);
    // A window read differs from the one the trial read (or read before), or, checking, the trial
    // read none of it.
    bool changed() const { return m_changed; }
    // Taking: the digests of the windows read so far.
    std::shared_ptr<const Digests> digests() const { return m_digests; }

private:
    bool load(qint64 window);
    QByteArray digestOf(qint64 window) const;
    struct Mac;
    ReadAt m_read;
    qint64 m_size = 0;
    bool m_taking = true;
    bool m_changed = false;
    std::shared_ptr<Digests> m_digests;
    std::unique_ptr<Mac> m_mac;
    QByteArray m_window;  // the window held, as read (and checked)
    qint64 m_held = -1;   // its number; -1 for none
};

// What a judgement lets SQLite open of a journal (JudgedPlayBack, Journals.h): the file the trial
// read (its device and inode), its size then, the digests of the windows the trial read
// (JudgedWindows), and what the trial found of the super-journal it names.
struct JudgedJournal {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    std::shared_ptr<const JudgedWindows::Digests> windows;
    // The file judged, held open for as long as this lives: its device and inode are no other
    // file's meanwhile, when SQLite has closed its own handle of it too.
    std::shared_ptr<const void> held;
    // The trial found none standing (SQLite then deletes the journal unplayed); false too when the
    // journal names none.
    bool superJournalMissing = false;
    // Ends a play-back stopped by a changed journal as the judged journal would have ended it,
    // through the journal prepared for it (EndingJournal.h): what stands at the journal's name set
    // aside, told (takeSetAsideJournals), and what the trial played written into the file through
    // the connection's handle (the file held exclusively by SQLite's play-back). 0, or the errno of
    // the step that failed. None for a journal SQLite deletes unplayed.
    std::function<int()> endAsJudged;
    // SQLite played the journal whole and is about to delete or empty it: what was prepared for
    // an ending goes first.
    std::function<void()> playedWhole;
    // Tells the file standing at the journal's name as SQLite deleted the journal once played,
    // being no longer the file judged (renamed over it during the play-back): `moved` to `path`,
    // set aside; or, where the place could not move it, left at the journal's name, `path`.
    std::function<void(const QString& path, bool moved)> setAsideInPlaceOfPlayed;
};

// What a judgement on this thread lets SQLite play of the journal (SQLite's name for it): none
// when it lets nothing.
void noteJudgedJournal(const QByteArray& journal, std::shared_ptr<const JudgedJournal> judged);

// What stands of the super-journal a journal names, as SQLite reads the name and the database's
// file system answers for it; given the journal's end (journalTail, JournalImage.h).
// The list is read as the play-back reads it, once the journal played is gone: name by name, up to
// the first journal listed that names the same super-journal.
enum class SuperJournalState {
    None,        // the journal names none SQLite reads
    Missing,     // none stands beside the database (or an empty file): SQLite deletes the journal
                 // without playing it back
    Stands,      // a plain file of that name stands beside the database, its list sound
    Unsound,     // a name SQLite's file system refuses (not shaped as a super-journal's, or no plain
                 // file), or a list reaching one before it ends
    Unreadable,  // the super-journal, or a journal it lists, cannot be read
};
SuperJournalState superJournalState(const QString& databasePath, const QByteArray& journalEnd);

}  // namespace pel
