#include "core/platform/db/Journals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <sqlite3.h>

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

// Opens the database and reads its schema: SQLite plays back a journal a dead writer left (and
// leaves alone one whose writer still holds the file, or a file that is no database).
void playBackJournal(const QString& databasePath) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK)
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(db);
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

// Whether the journal would be played back and names the super-journal (by its file name) at its
// end, as SQLite writes it there: the name, its length, a checksum and the journal's magic. A
// journal whose header is still zero is never played back, whatever it names.
bool playableAndNames(const QString& journal, const QString& superJournalName) {
    static const QByteArray kMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    const QByteArray head = file.read(1);
    if (head.isEmpty() || head.at(0) == '\0')
        return false;
    const qint64 size = file.size();
    if (!file.seek(size - 16))
        return false;
    const QByteArray tail = file.read(16);
    if (tail.size() != 16 || tail.mid(8) != kMagic)
        return false;
    const quint32 length = qFromBigEndian<quint32>(tail.constData());
    if (length == 0 || length > 65536 || qint64(length) > size - 16 || !file.seek(size - 16 - length))
        return false;
    const QByteArray name = file.read(length);
    quint32 checksum = qFromBigEndian<quint32>(tail.constData() + 4);
    for (const char c : name)
        checksum -= quint32(qint32(static_cast<signed char>(c)));
    return checksum == 0 && QFileInfo(QFile::decodeName(name)).fileName() == superJournalName;
}

// Whether a connection holds the database for writing now (its write may be committing).
bool beingWritten(const QString& databasePath) {
    sqlite3* db = nullptr;
    bool busy = false;
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        if (rc == SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return busy;
}

}  // namespace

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
        const bool needed = std::any_of(journals.cbegin(), journals.cend(), [&](const QString& journal) {
            return QFileInfo::exists(journal) &&
                   (playableAndNames(journal, name) || beingWritten(journal.chopped(kJournalSuffix.size())));
        });
        if (!needed)
            QFile::remove(superJournal);
    }
}

}  // namespace pel
