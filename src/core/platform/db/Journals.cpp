#include "core/platform/db/Journals.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/FileLayer.h"
#include "core/platform/db/JournalImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QStringList>

#include <algorithm>
#include <list>
#include <mutex>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pel {

namespace {

const QString& kJournalSuffix = journalSuffix();

// ---- Journals of a folder that has moved -------------------------------------------------------

// Folders whose journals name super-journals where the folder was when they were written (as SQLite
// spells the path), each with where the folder is now.
struct MovedFolders {
    std::mutex mutex;
    std::vector<std::pair<QByteArray, QByteArray>> moves;  // then, now
    std::list<QByteArray> names;  // every path handed to SQLite in place of another, for good
};

MovedFolders& movedFolders() {
    static MovedFolders* folders = new MovedFolders;  // a connection may use it as the program ends
    return *folders;
}

bool fileExists(const QByteArray& path) {
    return ::access(path.constData(), F_OK) == 0;
}

// Which names read from a journal are looked for where the folder is now.
enum class Mapped {
    Journals,       // super-journals and the rollback journals they list (opened, tested)
    SuperJournals,  // super-journals alone (deleted)
};

// The file a path names where its folder is now: a path in a folder that has moved, of a file that
// is no longer there but stands under its own name in the folder's present place; else the path.
// Only names shaped as journals' are mapped: a path read from a journal is outside input, and one
// naming a database (or anything else) must never reach a file of the folder.
const char* whereNow(const char* name, Mapped mapped) {
    if (!name)
        return name;
    const QByteArray path(name);
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return name;
    const QString fileName = QFile::decodeName(path.mid(slash + 1));
    if (!isSuperJournalName(fileName) && (mapped == Mapped::SuperJournals || !isRollbackJournalName(fileName)))
        return name;
    const QByteArray folder = path.left(slash);
    MovedFolders& m = movedFolders();
    std::lock_guard lock(m.mutex);
    for (const auto& [then, now] : m.moves) {
        if (folder != then)
            continue;
        const QByteArray there = now + path.mid(slash);
        if (!fileExists(path) && fileExists(there)) {
            const auto kept = std::find(m.names.begin(), m.names.end(), there);
            return (kept != m.names.end() ? *kept : m.names.emplace_back(there)).constData();
        }
    }
    return name;
}

LayerBelow g_movedBelow;

int movedOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    sqlite3_vfs* lower = static_cast<LayerBelow*>(vfs->pAppData)->below;
    // Only a super-journal and the journals it lists are opened by the paths a journal recorded; a
    // database and its own journal are opened where they are.
    if (flags & SQLITE_OPEN_SUPER_JOURNAL)
        name = whereNow(name, Mapped::Journals);
    return lower->xOpen(lower, name, f, flags, outFlags);
}
int movedAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    sqlite3_vfs* lower = static_cast<LayerBelow*>(vfs->pAppData)->below;
    return lower->xAccess(lower, whereNow(name, Mapped::Journals), flags, out);
}
int movedDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    sqlite3_vfs* lower = static_cast<LayerBelow*>(vfs->pAppData)->below;
    return lower->xDelete(lower, whereNow(name, Mapped::SuperJournals), syncDir);
}

constexpr const char* kMovedLayerName = "pel-moved-journals";

const char* movedFolderLayerName() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        g_movedBelow.below = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs layer{};
        passThroughFileSystem(layer, kMovedLayerName, &g_movedBelow, 0);
        layer.xOpen = movedOpen;
        layer.xAccess = movedAccess;
        layer.xDelete = movedDelete;
        sqlite3_vfs_register(&layer, 0);
    });
    return kMovedLayerName;
}

// Opens the database as the program opens it: a journal a dead writer left is played back when it
// is shown to be the file's own, and set aside otherwise (a journal whose writer still holds the
// file, or a file that is no database, is left alone).
void playBackJournal(const QString& databasePath) {
    try {
        Database::open(databasePath)->close();
    } catch (const std::exception&) {
        // What cannot be opened is said when its folder is checked.
    }
}

// The journals a super-journal lists, each path ended by a NUL; false when it cannot be read, or
// was cut off before its list was whole.
bool listedJournals(const QString& superJournal, QStringList& journals) {
    QFile file(superJournal);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray list = file.read(qint64(1) << 20);
    if (list.isEmpty() || !list.endsWith('\0') || !file.atEnd())
        return false;
    for (const QByteArray& path : list.chopped(1).split('\0'))
        journals << QFile::decodeName(path);
    return true;
}

// The super-journal a journal names at its end, when the journal would be played back; empty
// otherwise. A journal whose header is still zero is never played back, whatever it names.
QByteArray superJournalNamed(const QString& journal) {
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return {};
    if (!isJournalHeaderWritten(file.read(1)))
        return {};
    const qint64 size = file.size();
    const qint64 tail = std::min<qint64>(size, 65536 + 16);
    if (!file.seek(size - tail))
        return {};
    return superJournalNameIn(file.read(tail), size);
}

// Whether the journal would be played back and names the super-journal (by its file name).
bool playableAndNames(const QString& journal, const QString& superJournalName) {
    const QByteArray named = superJournalNamed(journal);
    return !named.isEmpty() && QFileInfo(QFile::decodeName(named)).fileName() == superJournalName;
}

}  // namespace

bool beingWritten(const QString& databasePath) {
    // Asked of the file's locks alone: a read, or a write begun to find out, would play a journal
    // back.
    sqlite3* db = nullptr;
    int reserved = 0;
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        if (sqlite3_file* file = mainFileOf(db); file && file->pMethods->xCheckReservedLock(file, &reserved) != SQLITE_OK)
            reserved = 0;
    }
    sqlite3_close(db);
    return reserved != 0;
}

SuperJournalState superJournalState(const QString& databasePath, const QByteArray& journal) {
    const QByteArray named = superJournalNameIn(journal.right(65536 + 16), journal.size());
    if (named.isEmpty())
        return SuperJournalState::None;
    const QString path = QFile::decodeName(named);
    const QString fileName = QFileInfo(path).fileName();
    if (!isSuperJournalName(fileName))
        return SuperJournalState::Unsound;
    QString there = path;
    if (!fileExists(named)) {
        there = QFileInfo(databasePath).absolutePath() + QLatin1Char('/') + fileName;
        if (!QFileInfo::exists(there))
            return SuperJournalState::Missing;
    }
    QStringList journals;
    if (listedJournals(there, journals)) {
        for (const QString& listed : std::as_const(journals)) {
            if (!isRollbackJournalName(QFileInfo(listed).fileName()))
                return SuperJournalState::Unsound;
        }
    }
    return SuperJournalState::Stands;
}

const char* journalFileSystemFor(const QString& databasePath) {
    const QByteArray named = superJournalNamed(databasePath + kJournalSuffix);
    // A name not shaped as a super-journal's is never looked for (the opening sets such a journal
    // aside).
    if (named.isEmpty() || !isSuperJournalName(QFile::decodeName(named.mid(named.lastIndexOf('/') + 1))) ||
        fileExists(named))
        return nullptr;
    const QFileInfo database(databasePath);
    const QString superJournal = QFile::decodeName(named);
    const QString here = database.absolutePath();
    if (!QFileInfo::exists(here + QLatin1Char('/') + QFileInfo(superJournal).fileName()))
        return nullptr;
    const QByteArray then = named.left(named.lastIndexOf('/'));
    const QByteArray now = QFile::encodeName(here);
    if (then.isEmpty() || then == now)
        return nullptr;
    MovedFolders& m = movedFolders();
    {
        std::lock_guard lock(m.mutex);
        const std::pair<QByteArray, QByteArray> move(then, now);
        if (std::find(m.moves.begin(), m.moves.end(), move) == m.moves.end())
            m.moves.push_back(move);
    }
    return movedFolderLayerName();
}

bool isJournalFileName(const QString& fileName) {
    return isRollbackJournalName(fileName) || isSuperJournalName(fileName);
}

void settleJournals(const QString& folder) {
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QStringList supers;
    for (const QFileInfo& file : files) {
        if (isSuperJournalName(file.fileName())) {
            supers << file.filePath();
        } else if (isRollbackJournalName(file.fileName())) {
            const QString database = file.filePath().chopped(kJournalSuffix.size());
            if (QFileInfo(database).isFile())
                playBackJournal(database);
        }
    }
    if (supers.isEmpty())
        return;
    // What stands after the play-back: journals of live writers, journals never played back (their
    // header still zero), or those of files that cannot be opened.
    QStringList standing;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isRollbackJournalName(file.fileName()))
            standing << file.filePath();
    }
    for (const QString& superJournal : supers) {
        QStringList journals;
        // A list not yet whole may be that of a write committing now: any journal may be its.
        if (!listedJournals(superJournal, journals))
            journals = standing;
        const QString name = QFileInfo(superJournal).fileName();
        // Only names shaped as rollback journals are looked at: the list is outside input.
        journals.removeIf([](const QString& journal) { return !isRollbackJournalName(QFileInfo(journal).fileName()); });
        // A journal listed where the folder was before it moved stands here under its own name.
        for (QString& journal : journals) {
            const QString here = QDir(folder).filePath(QFileInfo(journal).fileName());
            if (!QFileInfo::exists(journal) && QFileInfo::exists(here))
                journal = here;
        }
        const bool needed = std::any_of(journals.cbegin(), journals.cend(), [&](const QString& journal) {
            return QFileInfo::exists(journal) &&
                   (playableAndNames(journal, name) || beingWritten(journal.chopped(kJournalSuffix.size())));
        });
        if (!needed)
            QFile::remove(superJournal);
    }
}

void settleJournalsBeneath(const QString& folder) {
    settleJournals(folder);
    for (const QFileInfo& sub :
         QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        settleJournalsBeneath(sub.filePath());
}

bool removeStaleJournal(const QString& databasePath) {
    const QString journal = databasePath + kJournalSuffix;
    return !QFile::exists(journal) || QFile::remove(journal);
}


}  // namespace pel
