#include "core/platform/db/Journals.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/FileLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QRegularExpression>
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

const QString kJournalSuffix = QStringLiteral("-journal");

bool isRollbackJournalName(const QString& fileName) {
    return fileName.size() > kJournalSuffix.size() && fileName.endsWith(kJournalSuffix);
}

// "-mj", six hexadecimal digits, "9" and two more: the name SQLite gives a super-journal.
bool isSuperJournalName(const QString& fileName) {
    static const QRegularExpression name(QStringLiteral(".-mj[0-9A-F]{6}9[0-9A-F]{2}$"));
    return name.match(fileName).hasMatch();
}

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

// The file a path names where its folder is now: a path in a folder that has moved, of a file that
// is no longer there but stands under its own name in the folder's present place; else the path.
const char* whereNow(const char* name) {
    if (!name)
        return name;
    const QByteArray path(name);
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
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
        name = whereNow(name);
    return lower->xOpen(lower, name, f, flags, outFlags);
}
int movedAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    sqlite3_vfs* lower = static_cast<LayerBelow*>(vfs->pAppData)->below;
    return lower->xAccess(lower, whereNow(name), flags, out);
}
int movedDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    sqlite3_vfs* lower = static_cast<LayerBelow*>(vfs->pAppData)->below;
    return lower->xDelete(lower, whereNow(name), syncDir);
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
// is the file's own, with its way back, and set aside when it is another file's (a journal whose
// writer still holds the file, or a file that is no database, is left alone).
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

// The super-journal a journal names at its end, as SQLite writes it there (the name, its length, a
// checksum and the journal's magic), when the journal would be played back; empty otherwise. A
// journal whose header is still zero is never played back, whatever it names.
QByteArray superJournalNamed(const QString& journal) {
    static const QByteArray kMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return {};
    const QByteArray head = file.read(1);
    if (head.isEmpty() || head.at(0) == '\0')
        return {};
    const qint64 size = file.size();
    if (!file.seek(size - 16))
        return {};
    const QByteArray tail = file.read(16);
    if (tail.size() != 16 || tail.mid(8) != kMagic)
        return {};
    const quint32 length = qFromBigEndian<quint32>(tail.constData());
    if (length == 0 || length > 65536 || qint64(length) > size - 16 || !file.seek(size - 16 - length))
        return {};
    const QByteArray name = file.read(length);
    quint32 checksum = qFromBigEndian<quint32>(tail.constData() + 4);
    for (const char c : name)
        checksum -= quint32(qint32(static_cast<signed char>(c)));
    return checksum == 0 && !name.contains('\0') ? name : QByteArray();
}

// Whether the journal would be played back and names the super-journal (by its file name).
bool playableAndNames(const QString& journal, const QString& superJournalName) {
    const QByteArray named = superJournalNamed(journal);
    return !named.isEmpty() && QFileInfo(QFile::decodeName(named)).fileName() == superJournalName;
}

// Whether a connection holds the database for writing now (its write may be committing). Asked of
// the file's locks alone: a read, or a write begun to find out, would play a journal back.
bool beingWritten(const QString& databasePath) {
    sqlite3* db = nullptr;
    int reserved = 0;
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
            file->pMethods && file->pMethods->xCheckReservedLock(file, &reserved) != SQLITE_OK)
            reserved = 0;
    }
    sqlite3_close(db);
    return reserved != 0;
}

}  // namespace

const char* journalFileSystemFor(const QString& databasePath) {
    const QByteArray named = superJournalNamed(databasePath + kJournalSuffix);
    if (named.isEmpty() || fileExists(named))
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
