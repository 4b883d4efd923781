#include "core/common/MduDBCom.h"

#include "core/common/DatabaseOwner.h"
#include "core/common/MduMain.h"
#include "core/common/SharedDatabaseScope.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/Journal.h"
#include "core/platform/prompt/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace pel {

namespace {

// The problems CheckDatabaseFile found, by the files' canonical paths, each with the file it was
// found in as that stood (device, inode, size, modification time): a file put in its place, or
// written, since is not the one the problem was found in.
struct NotedProblem {
    FileState file;
    QString problem;
};
std::mutex g_problemsMutex;
QHash<QString, NotedProblem>& notedProblems() {
    static QHash<QString, NotedProblem> problems;
    return problems;
}

// Of the file at its canonical path (none: nothing is noted).
void noteProblemOf(const QString& canonical, const QString& problem) {
    if (canonical.isEmpty())
        return;
    const std::optional<FileState> file = fileStateOf(canonical);
    std::lock_guard lock(g_problemsMutex);
    if (problem.isEmpty() || !file)
        notedProblems().remove(canonical);
    else
        notedProblems().insert(canonical, {*file, problem});
}

void noteProblem(const QString& szPath, const QString& problem) {
    noteProblemOf(QFileInfo(szPath).canonicalFilePath(), problem);
}

// What CheckDatabaseFile found of each file (by its canonical path), with the states of the file
// and of the journal beside it when it looked: while neither has changed, the answer stands.
struct CheckedFile {
    FileState file;
    std::optional<FileState> journal;
    QString problem;
};
QHash<QString, CheckedFile>& checkedFiles() {
    static QHash<QString, CheckedFile> checked;
    return checked;
}

QString damagedText(const QString& szPath) {
    return QStringLiteral("データベース '%1' は破損しています。\r\n「修復と最適化」で修復できる場合があります。").arg(szPath);
}

QString inUseText(const QString& szPath) {
    return fileInUseError(szPath).description();
}

}  // namespace

QString NotedDatabaseProblem(const QString& szPath) {
    {
        std::lock_guard lock(g_problemsMutex);
        if (notedProblems().isEmpty())
            return QString();
    }
    const QString canonical = QFileInfo(szPath).canonicalFilePath();
    const std::optional<FileState> file = fileStateOf(szPath);
    std::lock_guard lock(g_problemsMutex);
    const auto noted = notedProblems().constFind(canonical);
    if (noted == notedProblems().constEnd() || !file || noted->file != *file)
        return QString();
    return noted->problem;
}

QString CheckDatabaseFile(const QString& szPath) {
    // The file's links resolved once: its journal stands beside the file they lead to.
    const QString canonical = QFileInfo(szPath).canonicalFilePath();
    const QString journal = canonical.isEmpty() ? journalPathOf(szPath) : canonical + journalSuffix();
    const std::optional<FileState> fileBefore = fileStateOf(szPath);
    const std::optional<FileState> journalBefore = fileStateOf(journal);
    if (fileBefore && !canonical.isEmpty()) {
        std::lock_guard lock(g_problemsMutex);
        const auto it = checkedFiles().constFind(canonical);
        if (it != checkedFiles().constEnd() && it->file == *fileBefore && it->journal == journalBefore)
            return it->problem;
    }
    QString problem;
    const QFileInfo file(szPath);
    if (file.isFile() && file.size() == 0) {
        problem = EmptyDatabaseText(szPath);
    } else {
        try {
            DatabasePtr db = Database::open(szPath);
            const QString answer = db->scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
            if (answer != QLatin1String("ok"))
                problem = damagedText(szPath);
        } catch (const std::exception& e) {
            problem = DescribeDatabaseFailure(szPath, e);
            // Another program holding the file is no fault of the file: nothing is noted.
            if (const auto* vb = dynamic_cast<const VbError*>(&e);
                vb && (vb->number() == dberr::OpenedExclusively || vb->number() == dberr::Locked))
                return problem;
        }
    }
    noteProblemOf(canonical, problem);
    // Remembered with the states the file and its journal have now that it was opened (a journal
    // played back or set aside has gone).
    const std::optional<FileState> fileAfter = fileStateOf(szPath);
    if (fileAfter && !canonical.isEmpty()) {
        std::lock_guard lock(g_problemsMutex);
        checkedFiles().insert(canonical, {*fileAfter, fileStateOf(journal), problem});
    }
    return problem;
}

QString EmptyDatabaseText(const QString& szPath) {
    return QStringLiteral("データベース '%1' は空のファイル(0バイト)で、データがありません。").arg(szPath);
}

QString DescribeDatabaseFailure(const QString& szPath, const std::exception& e) {
    const auto* vb = dynamic_cast<const VbError*>(&e);
    if (!vb)
        return QStringLiteral("データベース '%1' を読めませんでした。(%2)").arg(szPath, QString::fromLocal8Bit(e.what()));
    switch (vb->number()) {
    case dberr::OpenedExclusively:
    case dberr::Locked: return inUseText(szPath);
    case dberr::CannotOpen:
    case dberr::UnrecognisedFormat: return damagedText(szPath);
    default: return vb->description();
    }
}

namespace {

// What repairs kept of the files they replaced, to be told once: each text with what it tells.
std::mutex g_keptMutex;
std::vector<std::pair<QString, KeptBeside>>& keptNotices() {
    static std::vector<std::pair<QString, KeptBeside>> kept;
    return kept;
}

// What a repair kept of the file it replaced, told once.
void tellKept(const KeptBeside& kept) {
    QString text = QStringLiteral("データベース '%1' を修復しました。修復前のファイルを '%2' ").arg(kept.database, kept.file);
    if (!kept.journal.isEmpty())
        text += (kept.journalPlayed
                     ? QStringLiteral("に、その横に残っていた書き込み途中の記録(修復の前に書き戻しました)を '%1' ")
                     : QStringLiteral("に、その横に残っていた書き込み途中の記録(使っていません)を '%1' "))
                    .arg(kept.journal);
    text += QStringLiteral("に残してあります。");
    std::lock_guard lock(g_keptMutex);
    keptNotices().emplace_back(text, kept);
}

}  // namespace

void TellDatabaseNotices(const std::function<void(const QStringList&)>& tell) {
    QStringList notices;
    for (const SetAsideJournal& journal : takeSetAsideJournals())
        notices << setAsideJournalText(journal);
    // What repairs that died kept of the files they replaced, found since.
    for (const KeptBeside& kept : takeRecoveredPlacements())
        tellKept(kept);
    // What a repair left beside a file where whether it still works cannot be told: left as it stands.
    for (const LeftUndecided& left : takeUndecidedPlacements())
        notices << QStringLiteral("データベース '%1' の横に、修復と最適化の途中で作られたファイル(%2)があります。"
                                  "その修復がまだ動いているかどうかをこの場所では確かめられないため、"
                                  "何も変えずにそのまま残してあります。")
                       .arg(left.database, (QStringList{left.note} + left.files).join(QStringLiteral("、")));
    std::vector<std::pair<QString, KeptBeside>> kept;
    {
        std::lock_guard lock(g_keptMutex);
        kept = std::exchange(keptNotices(), {});
    }
    for (const auto& [text, _] : kept)
        notices << text;
    tell(notices);
    // Told: what the repairs kept is not told again by a later run.
    for (const auto& [_, placement] : kept)
        placementTold(placement);
}

QStringList TakeDatabaseNotices() {
    QStringList notices;
    TellDatabaseNotices([&](const QStringList& told) { notices = told; });
    return notices;
}

void ShowDatabaseNotices() {
    TellDatabaseNotices([](const QStringList& notices) {
        if (!notices.isEmpty())
            MsgBox(notices.join(QStringLiteral("\r\n\r\n")), vbExclamation);
    });
}

namespace {

// OpenCheckedDatabase's work; what keeps the file from opening (or from being checked) goes to
// `failed`, called inside the handler that caught it.
bool openChecked(DatabasePtr& obDB, const QString& szPath, bool bExclusive, bool bShowMsg,
                 const std::function<void(const std::exception&)>& failed) {
    // A journal of another file set aside by the opening is told whatever the caller asked.
    struct Notices {
        ~Notices() { ShowDatabaseNotices(); }
    } notices;
    const QString problem = NotedDatabaseProblem(szPath);
    if (!problem.isEmpty()) {
        if (bShowMsg)
            MsgBox(problem, vbExclamation);
        return false;
    }
    try {
        DatabasePtr shared = bExclusive ? nullptr : SharedDatabaseScope::lend(szPath);
        obDB = shared ? std::move(shared)
                      : Database::open(szPath, bExclusive ? Database::Access::Exclusive : Database::Access::Shared);
        return CheckOwnership(*obDB, szPath, bShowMsg);
    } catch (const VbError& e) {
        if (e.number() == dberr::OpenedExclusively && bExclusive)
            return false;
        failed(e);
        return false;
    } catch (const std::exception& e) {
        failed(e);
        return false;
    }
}

}  // namespace

bool OpenCheckedDatabase(DatabasePtr& obDB, const QString& szPath, bool bExclusive, bool, bool bShowMsg) {
    // A file that is not a database, or a damaged one, is reported as a missing one is: the
    // screen that needed it would otherwise just not open. A caller that asked for no message
    // gets none: it tells the user itself, or goes on without the file.
    return openChecked(obDB, szPath, bExclusive, bShowMsg, [bShowMsg](const std::exception& e) {
        if (bShowMsg)
            ShowUnknownError(e, kContactText);
    });
}

void CloseDatabase(DatabasePtr& obDB, bool) {
    // A database lent by a scope stays open for its owner.
    if (obDB && !SharedDatabaseScope::isLent(obDB))
        obDB->close();
    obDB.reset();
}

void CloseRecordset(RecordsetPtr& obRs) {
    if (obRs)
        obRs->close();
    obRs.reset();
}

namespace {

// The keys rows added one after another take, each added before the next key is sought: after
// `begin`, straight on while the keys are above every key of the table (nothing there can be
// taken), and otherwise the first free key found through the index, the key after kLargestCode
// being 1. A begin at kLargestCode starts again from below.
std::vector<qint32> freeCodesAfter(Database& obDB, const QString& szTable, qint64 begin, bool aboveEveryKey,
                                   qint32 count) {
    std::vector<qint32> keys;
    keys.reserve(size_t(std::max(count, 0)));
    RecordsetPtr index;
    while (qint32(keys.size()) < count) {
        if (begin >= kLargestCode) {
            begin = 0;
            aboveEveryKey = false;
        }
        qint64 candidate = begin + 1;
        if (!aboveEveryKey) {
            if (!index) {
                index = obDB.openTable(szTable);
                index->setIndex(QStringLiteral("PrimaryKey"));
            }
            while (index->seek(QStringLiteral("="), candidate))
                candidate = candidate >= kLargestCode ? 1 : candidate + 1;
        }
        keys.push_back(qint32(candidate));
        begin = candidate;
    }
    CloseRecordset(index);
    return keys;
}

// The table's name without its trailing blanks, the table checked to be keyed on F_CODE: a
// missing table, or one not keyed so, raises here.
QString keyedTable(Database& obDB, const QString& szTable) {
    QString table = szTable;
    while (table.endsWith(QLatin1Char(' ')))
        table.chop(1);
    if (!obDB.hasPrimaryKey(table))
        throwDbError(dberr::ItemNotFound, QStringLiteral("PrimaryKey"));
    return table;
}

qint64 largestCode(Database& obDB, const QString& table) {
    const QVariant largest = obDB.largestKey(table);
    return largest.typeId() == QMetaType::Int ? largest.toInt() : qint64(NzVal(largest));
}

}  // namespace

qint32 NextFreeCode(Database& obDB, const QString& szTable, qint32& lnStart) {
    const QString table = keyedTable(obDB, szTable);
    const bool fromLargest = lnStart == 0;
    const qint64 begin = fromLargest ? largestCode(obDB, table) : qint64(lnStart) + 1;
    lnStart = freeCodesAfter(obDB, table, begin, fromLargest, 1).front();
    return lnStart;
}

std::vector<qint32> NextFreeCodes(Database& obDB, const QString& szTable, qint32 count) {
    if (count <= 0)
        return {};
    const QString table = keyedTable(obDB, szTable);
    return freeCodesAfter(obDB, table, largestCode(obDB, table), true, count);
}

void CloseFolderDatabases(const QString& szFolder) {
    try {
        const QDir dir(szFolder);
        if (!dir.exists())
            return;
        QSet<QString> entries;
        const QFileInfoList list = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
        for (const QFileInfo& fi : list) {
            const QString canonical = fi.canonicalFilePath();
            if (!canonical.isEmpty())
                entries.insert(canonical);
        }
        for (const DatabasePtr& db : Database::openDatabases()) {
            if (entries.contains(db->canonicalPath()))
                db->close();
        }
    } catch (...) {
        // Closing is best effort: a database that cannot be closed stays open.
    }
}

namespace {

bool wholeFile(Database& db) {
    return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
}

// Whether the disk of the folder has that much room: SQLite says a file is full for more than a full
// disk (a page count past its bound in a damaged file), and a full disk is said only of one.
bool hasRoom(const QString& folder, qint64 bytes) {
    const QStorageInfo disk(folder);
    return disk.isValid() && disk.bytesAvailable() >= bytes;
}

// Makes a repair of the file on a copy in a folder of the run's own (`work`, which no one else can
// reach): the file as it stands, or, where its damage is the file's and not its journal's, the file
// with its journal played back into the copy. An index is derived from its table's rows: one that
// disagrees with them, or whose pages are damaged, is made again from them. The copy is read from
// the held file through its own handle, and compacted there, before it takes the file's place. The
// copy's path when it comes out whole, else empty. Raises ReadOnly, DiskFull or DiskIo, naming the
// work folder, when the copy cannot be made or written there: that is not the file's damage.
QString repairedCopy(const QString& szPath, const QString& work, Database& held, bool withItsJournal) {
    const QString copy = work + QLatin1Char('/') + QFileInfo(szPath).fileName();
    // Named as the user's private folder that holds it: the work folder goes with the run.
    const auto raiseForWork = [&](long number) { throwDbError(number, QFileInfo(work).absolutePath()); };
    // Runs the repair on a fresh copy of the file; true when the copy comes out whole. What keeps
    // a copy from being made or written (the place cannot be written, the disk is full) is no
    // damage of the file's: it is raised, naming the place.
    const auto repaired = [&](const std::function<void()>& repair) {
        QFile::remove(copy);
        removeStaleJournal(copy);
        const PlayedCopy made = withItsJournal ? held.playedCopyTo(copy)
                                : held.copyFileTo(copy) ? PlayedCopy::Made
                                                        : PlayedCopy::NotWritten;
        if (made == PlayedCopy::NotPlayed)
            return false;
        if (made == PlayedCopy::NotWritten)
            raiseForWork(hasRoom(work, QFileInfo(szPath).size()) ? dberr::DiskIo : dberr::DiskFull);
        takeWriteMetFullDisk();
        try {
            repair();
            DatabasePtr db = Database::open(copy, Database::Access::Exclusive);
            if (!wholeFile(*db))
                return false;
            // Compacted here, where no other program reads it: in the file's place, another
            // program reading the new file first would keep the compaction out.
            db->execute(QStringLiteral("VACUUM"));
            return wholeFile(*db);
        } catch (const VbError& e) {
            // SQLite says a file is full for more than a full disk (a page count past its bound,
            // which a damaged page asks for): where no write met one, the copy is not whole.
            if (e.number() == dberr::DiskFull && !takeWriteMetFullDisk())
                return false;
            if (e.number() == dberr::DiskFull || e.number() == dberr::ReadOnly || e.number() == dberr::DiskIo)
                raiseForWork(e.number());
            return false;
        } catch (const std::exception&) {
            return false;
        }
    };
    // A file whole as it stands needs nothing.
    const auto asItStands = [] {};
    // An index whose pages are whole is made again where it stands.
    const auto reindex = [&] { Database::open(copy, Database::Access::Exclusive)->execute(QStringLiteral("REINDEX")); };
    // One whose pages are damaged is taken out of the file's schema, its pages left behind for the
    // compaction to drop, and made anew.
    const auto remake = [&] {
        QStringList indexes;
        {
            DatabasePtr db = Database::open(copy, Database::Access::Exclusive);
            RecordsetPtr rs = db->openSnapshot(
                QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid"));
            for (; !rs->eof(); rs->moveNext())
                indexes << rs->value(0).toString();
            rs.reset();
            db->execute(QStringLiteral("PRAGMA writable_schema = ON"));
            db->execute(QStringLiteral("DELETE FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
            db->execute(QStringLiteral("PRAGMA writable_schema = OFF"));
        }
        DatabasePtr db = Database::open(copy, Database::Access::Exclusive);
        db->execute(QStringLiteral("VACUUM"));
        for (const QString& sql : std::as_const(indexes))
            db->execute(sql);
    };
    return repaired(asItStands) || repaired(reindex) || repaired(remake) ? copy : QString();
}


// The folders repairs work in, in the user's private folder: a run's mark, then QTemporaryDir's own
// part.
const QString kRepairWorkPrefix = QStringLiteral("pelrepair-");
const LeftoverShape& repairWorkShape() {
    static const LeftoverShape shape(kRepairWorkPrefix, QStringLiteral("-[A-Za-z0-9]{6}"), kRepairWorkPrefix);
    return shape;
}

// The folder a repair works in, of this run's own inside the user's private folder; its leftovers of
// runs that died go first. Raises DiskFull, naming the temporary folder, when none can be made.
std::unique_ptr<QTemporaryDir> repairWorkFolder() {
    const QString own = privateRunFolder();
    if (own.isEmpty())
        throwDbError(dberr::DiskFull, QDir::tempPath());
    removeFoldersOfDeadRuns(repairWorkShape());
    auto work = std::make_unique<QTemporaryDir>(own + QLatin1Char('/') + kRepairWorkPrefix + runMark() +
                                                QStringLiteral("-XXXXXX"));
    if (!work->isValid())
        throwDbError(dberr::DiskFull, own);
    return work;
}

// What is said of what stands at a database's name that is no plain file (never opened: a named
// pipe opened waits for a writer); empty for a plain file.
QString notAPlainFile(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return QString();
    return S_ISFIFO(st.st_mode) ? QStringLiteral("ファイルではなく名前付きパイプです。")
                                : QStringLiteral("通常のファイルではありません。");
}

// Why the file cannot be opened for the repair, as the system says it when the file is opened as the
// repair opens it (to read and write); empty when it opens, or when a connection of this program
// has it open (closing a descriptor of it would drop that connection's locks). A file a lease holds
// (a file server's program let go of it a moment later) is waited for as an opening waits.
// Whether the file that stood at the path as the repair began (`opened`) is kept beside it now under
// a repair's kept name ("<file>.修復前", "-2", …): another run repaired the file while this one
// waited to open it.
bool keptByAnotherRepair(const QString& szPath, const WhichFile& opened) {
    const QFileInfo file(szPath);
    const QString kept = file.fileName() + QStringLiteral(".修復前");
    const QDir folder = file.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(kept))
            continue;
        // By its birth too where the place keeps one: a file given the inode freed is not it.
        const std::optional<WhichFile> standing = whichFileAt(QFile::encodeName(folder.filePath(name)));
        if (standing && standing->sameFile(opened))
            return true;
    }
    return false;
}

QString whyNotOpened(const QString& szPath) {
    const QString canonical = QFileInfo(szPath).canonicalFilePath();
    for (const DatabasePtr& db : Database::openDatabases()) {
        if (!canonical.isEmpty() && db->canonicalPath() == canonical)
            return QString();
    }
    const QByteArray native = QFile::encodeName(szPath);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return errno == EACCES ? QStringLiteral("フォルダを開く権限がありません。")
                               : QStringLiteral("見つかりません(移動または削除されました)。");
    if (const QString kind = notAPlainFile(st); !kind.isEmpty())
        return kind;
    int fd = -1;
    for (int waited = 0;; ++waited) {
        // Never waiting on a named pipe put in its place meanwhile.
        fd = ::open(native.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || waited >= 500)
            break;
        ::usleep(100 * 1000);
    }
    if (fd >= 0) {
        struct stat opened {};
        const bool plain = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
        ::close(fd);
        return plain ? QString() : QStringLiteral("通常のファイルではありません。");
    }
    switch (errno) {
    case EACCES:
    case EPERM: return QStringLiteral("このファイルを読み書きする権限がありません。");
    case EROFS: return QStringLiteral("書き込みできない場所にあります。");
    case EAGAIN:
    case ETXTBSY: return QStringLiteral("ほかのプログラムが使用中です。");
    case ENXIO: return QStringLiteral("通常のファイルではありません。");
    default: return QString();
    }
}

}  // namespace

void RemoveLeftRepairCopies(const QString& szFolder) {
    recoverKilledPlacements(szFolder);
    // A repair killed once its copy had taken the file's place left its work folder (a whole copy
    // of the file) in the user's private folder.
    removeFoldersOfDeadRuns(repairWorkShape());
}

void RemoveWhatDeadRunsLeft() {
    removeTrialFoldersOfDeadRuns({&repairWorkShape()});
}

bool CompactDB(const QString& szPath, QString* why) {
    const auto refuse = [&](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    // An empty file is no database: opened, it would become an empty one, and the data it lacks
    // would look repaired.
    const QFileInfo file(szPath);
    if (file.isFile() && file.size() == 0)
        return refuse(QStringLiteral("空のファイル(0バイト)で、データがありません。"));
    // What is no plain file is never opened.
    if (struct stat st {}; ::stat(QFile::encodeName(szPath).constData(), &st) == 0) {
        if (const QString kind = notAPlainFile(st); !kind.isEmpty())
            return refuse(kind);
    }
    // What a killed repair left stands beside the file itself, where a link to it leads.
    RemoveLeftRepairCopies(QFileInfo(file.canonicalFilePath().isEmpty() ? file.absoluteFilePath()
                                                                        : file.canonicalFilePath())
                               .absolutePath());
    const QString resolved = file.canonicalFilePath().isEmpty() ? szPath : file.canonicalFilePath();
    const std::optional<WhichFile> atStart = whichFileAt(QFile::encodeName(resolved));
    try {
        // The opening plays back a journal only when it proves the file's own on a copy, whole by
        // the full check; it leaves any other where it is, and the file unwritten. The file stays
        // held from this check until a repaired copy has taken its place: another copy of the
        // program cannot write into what is then kept.
        JournalLeft left = JournalLeft::None;
        // A journal SQLite cannot play is judged by its trial as one that fails it; the trial says
        // the disk is full only when its own files found no room.
        DatabasePtr held = Database::openForRepair(szPath, &left);
        if (left == JournalLeft::None && wholeFile(*held)) {
            held->execute(QStringLiteral("VACUUM"));
            held->close();
            noteProblem(szPath, QString());
            return true;
        }
        // Repaired on a copy; the file and its journal stay as they were until the copy is
        // whole, and are then kept beside it. A file damaged as it stands is repaired with its
        // journal played back, so that no half-written row is kept.
        const bool withItsJournal = left == JournalLeft::FileDamaged;
        const std::unique_ptr<QTemporaryDir> work = repairWorkFolder();
        const QString copy = repairedCopy(szPath, work->path(), *held, withItsJournal);
        if (copy.isEmpty())
            return refuse(QStringLiteral("破損しているため、修復できませんでした。"));
        const std::optional<KeptBeside> kept =
            placeRepairedCopy(szPath, copy, withItsJournal, [&](const QString& target) { return held->copyFileTo(target); });
        if (!kept)
            return refuse(QStringLiteral("修復したファイルを元の場所に置けませんでした。"));
        held->close();
        tellKept(*kept);
        noteProblem(szPath, QString());
        return true;
    } catch (const VbError& e) {
        // Replaced while it was opened by another run's repair, which kept the file as it was: the
        // file was another program's at work, and is repaired.
        if (e.number() == dberr::FileNotFound && atStart && keptByAnotherRepair(resolved, *atStart))
            return refuse(QStringLiteral("ほかのプログラムが使用中です。"));
        // A failure the file's opening says: its cause, as the system gives it (a file that
        // opens to be read only is in a place that cannot be written, as said below).
        if (e.number() == dberr::CannotOpen || e.number() == dberr::DiskIo || e.number() == dberr::FileNotFound) {
            if (const QString cause = whyNotOpened(szPath); !cause.isEmpty())
                return refuse(cause);
        }
        switch (e.number()) {
        case dberr::CannotOpen:
        case dberr::UnrecognisedFormat:
            return refuse(QStringLiteral("データベースとして認識できないか、破損しています。"));
        case dberr::ReadOnly: return refuse(QStringLiteral("書き込みできない場所にあります。"));
        case dberr::OpenedExclusively:
        case dberr::Locked: return refuse(QStringLiteral("ほかのプログラムが使用中です。"));
        default: return refuse(e.description());
        }
    } catch (const std::exception& e) {
        return refuse(QString::fromLocal8Bit(e.what()));
    }
}

bool CreateJetDatabase(DatabasePtr& obDB, const QString& szPath) {
    try {
        obDB = Database::create(szPath);
        return true;
    } catch (const VbError& e) {
        QString text;
        switch (e.number()) {
        case dberr::DiskFull: text = QStringLiteral("ディスクの容量が不足しています。"); break;
        case dberr::CannotOpen:
        case dberr::FileNotFound: text = QStringLiteral("ファイル名が不正です。"); break;
        case dberr::DatabaseExists: text = QStringLiteral("指定ファイルは既に存在します。"); break;
        default: text = QStringLiteral("原因不明の異常によりファイルが作成できませんでした。"); break;
        }
        MsgBox(text, vbOKOnly);
        return false;
    }
}

}  // namespace pel
