#include "support/KilledWrites.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/RunLeftovers.h"
#include "core/platform/db/TransactionAcross.h"
#include "support/RunsApart.h"
#include "support/SqliteFileLayer.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <cerrno>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pel::test {

namespace {

// Calls `counted` before each file operation of this process from now on, as dieAtFileOperation
// counts them; `refusing` answers for the program's own. The layer stays the default until the
// process ends: only a child process calls this.
void countFileOperations(std::function<void(const FileOperation&)> counted,
                         std::function<int(FileStep, const QString&)> refusing) {
    static std::function<void(const FileOperation&)> each;
    each = std::move(counted);
    static SqliteFileLayer layer("counted-operations", [](SqliteFileLayer::Operation operation, const QByteArray& file) {
        // A size hint only tells the file what is coming; the writes that follow are what count.
        if (operation != SqliteFileLayer::Operation::SizeHint)
            each({std::nullopt, QFile::decodeName(file)});
        return SQLITE_OK;
    });
    // So do the operations the program makes on files itself (a repair's copy, links and renames).
    setFileStepHook([refusing = std::move(refusing)](FileStep step, const QString& path) {
        each({step, path});
        return refusing ? refusing(step, path) : 0;
    });
}

bool writeWhole(int fd, const void* data, size_t size) {
    for (size_t at = 0; at < size;) {
        const ssize_t written = ::write(fd, static_cast<const char*>(data) + at, size - at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += size_t(written);
    }
    return true;
}

bool readWhole(int fd, void* data, size_t size) {
    for (size_t at = 0; at < size;) {
        const ssize_t got = ::read(fd, static_cast<char*>(data) + at, size - at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += size_t(got);
    }
    return true;
}

// What each child process would otherwise set up anew at its first use: the cipher the journals'
// windows are checked with and the random source. Set up once here, every child forked afterwards
// starts from it; it is the same library state the child would reach.
void preparedForChildren() {
    static const bool once = [] {
        unsigned char key[16];
        RAND_bytes(key, sizeof key);
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex(context, EVP_aes_128_gcm(), nullptr, key, key);
        EVP_CIPHER_CTX_free(context);
        return true;
    }();
    Q_UNUSED(once);
}

}  // namespace

void dieAtFileOperation(long n, std::function<int(FileStep, const QString&)> refusing) {
    // The count is process-wide, as is the dying, which in a child standing for a killed one is at
    // the n-th operation.
    static long left = 0;
    left = n;
    countFileOperations([](const FileOperation&) {
        if (--left == 0)
            _exit(3);
    }, std::move(refusing));
}

std::vector<FileOperation> fileOperationsOf(const std::function<void()>& write,
                                            std::function<int(FileStep, const QString&)> refusing) {
    preparedForChildren();
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        // One line a operation: the step's number (-1 for SQLite's), a tab, the path.
        countFileOperations([fd = pipe[1]](const FileOperation& operation) {
            const QByteArray line = QByteArray::number(operation.step ? int(*operation.step) : -1) + '\t' +
                                    operation.path.toUtf8() + '\n';
            if (!writeWhole(fd, line.constData(), size_t(line.size())))
                _exit(5);
        }, std::move(refusing));
        try {
            write();
        } catch (...) {
        }
        _exit(0);
    }
    ::close(pipe[1]);
    QByteArray told;
    char buffer[65536];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        told.append(buffer, got);
    }
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    std::vector<FileOperation> operations;
    for (const QByteArray& line : told.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        const int step = line.left(tab).toInt();
        operations.push_back({step < 0 ? std::nullopt : std::optional<FileStep>(FileStep(step)),
                              QString::fromUtf8(line.mid(tab + 1))});
    }
    return operations;
}

int writeKilledAt(long n, const std::function<void()>& write, std::function<int(FileStep, const QString&)> refusing) {
    preparedForChildren();
    const pid_t child = fork();
    if (child == 0) {
        dieAtFileOperation(n, std::move(refusing));
        try {
            write();
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int writeStoppedBeforeEachFileOperation(const std::function<void()>& write, const std::function<void(long n)>& stopped,
                                        std::function<int(FileStep, const QString&)> refusing) {
    preparedForChildren();
    // The child tells the number of the operation it is about to make on `told`, and waits for a
    // byte on `goOn` before it makes it.
    int told[2];
    int goOn[2];
    if (::pipe2(told, O_CLOEXEC) != 0)
        return -1;
    if (::pipe2(goOn, O_CLOEXEC) != 0) {
        ::close(told[0]);
        ::close(told[1]);
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(told[0]);
        ::close(goOn[1]);
        static long made = 0;
        static int tell = -1;
        static int wait = -1;
        made = 0;
        tell = told[1];
        wait = goOn[0];
        countFileOperations([](const FileOperation&) {
            const long n = ++made;
            char go = 0;
            // The test gone: nothing waits for this write any more.
            if (!writeWhole(tell, &n, sizeof n) || !readWhole(wait, &go, 1))
                _exit(5);
        }, std::move(refusing));
        try {
            write();
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    ::close(told[1]);
    ::close(goOn[0]);
    if (child > 0) {
        for (long n = 0; readWhole(told[0], &n, sizeof n);) {
            stopped(n);
            const char go = 1;
            if (!writeWhole(goOn[1], &go, 1))
                break;
        }
    }
    ::close(told[0]);
    ::close(goOn[1]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

namespace {

// Copies the folder as it stands, each folder's mode kept, leaving out the files `leftOut` takes.
bool copyAsItStands(const QString& from, const QString& to, const std::function<bool(const QString&)>& leftOut) {
    struct stat st {};
    if (::lstat(QFile::encodeName(from).constData(), &st) != 0 || !QDir().mkpath(to) ||
        ::chmod(QFile::encodeName(to).constData(), st.st_mode & 07777) != 0)
        return false;
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                                                           QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() && !entry.isSymLink()) {
            if (!copyAsItStands(entry.filePath(), target, leftOut))
                return false;
        } else if (!leftOut(entry.fileName()) && !QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool checkedInPlaceOfFolders(const QStringList& folders, const std::function<void()>& check) {
    const QString ownRunFile = QStringLiteral("run-") + runMark().section(QLatin1Char('@'), 0, 0);
    const auto leftOut = [&](const QString& name) { return name.startsWith(ownRunFile); };
    // Put aside beside it under a name no search for the program's own folders takes for one.
    const auto asideOf = [](const QString& folder) {
        const QFileInfo info(folder);
        return info.path() + QStringLiteral("/.being-written-") + info.fileName();
    };
    QStringList setAside;
    bool copied = true;
    for (const QString& folder : folders) {
        if (!QDir().rename(folder, asideOf(folder))) {
            copied = false;
            break;
        }
        setAside << folder;
        copied = copied && copyAsItStands(asideOf(folder), folder, leftOut);
    }
    EXPECT_TRUE(copied) << "the folders could not be copied";
    if (copied)
        check();
    bool back = true;
    for (const QString& folder : setAside) {
        QDir(folder).removeRecursively();
        back = QDir().rename(asideOf(folder), folder) && back;
    }
    return copied && back;
}

void makeCasePair(const QString& folder) {
    QDir().mkpath(folder);
    const QList<FieldDef> fields{FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                 FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 10)};
    for (const char* file : {"Osmira.MDB:T_RUIJI", "Hikaku.MDB:T_KOUJI"}) {
        const QStringList parts = QString::fromLatin1(file).split(QLatin1Char(':'));
        DatabasePtr db = Database::create(folder + QLatin1Char('/') + parts[0]);
        db->createTable(parts[1], fields);
        db->execute(QStringLiteral("INSERT INTO %1 (F_CODE, F_NAME) VALUES (1, 'old')").arg(parts[1]));
        db->close();
    }
}

void writeCasePair(const QString& folder) {
    DatabasePtr osmira = Database::open(folder + QStringLiteral("/Osmira.MDB"));
    DatabasePtr hikaku = Database::open(folder + QStringLiteral("/Hikaku.MDB"));
    TransactionAcross write(*osmira, *hikaku);
    osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new'"));
    hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'"));
    write.commit();
}

bool writeCasePairKilledAt(const QString& folder, long n) {
    preparedForChildren();
    const pid_t child = fork();
    if (child == 0) {
        dieAtFileOperation(n);
        try {
            writeCasePair(folder);
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 4) << "the write failed at operation " << n;
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

namespace {

QString rowName(const QString& path, const char* table) {
    sqlite3* db = nullptr;
    QString name = QStringLiteral("unreadable");
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = QByteArray("SELECT F_NAME FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return name;
}

}  // namespace

QString deadRunMark() {
    int ends[2];
    if (::pipe(ends) != 0)
        return QString();
    const pid_t child = ::fork();
    if (child == 0) {
        // Its mark alone, no file of its own made anywhere (no temporary folder to make it in).
        ::close(ends[0]);
        qputenv("TMPDIR", "/nonexistent/pelvaro-dead-run");
        const QByteArray mark = runMark().toUtf8();
        _exit(::write(ends[1], mark.constData(), size_t(mark.size())) == mark.size() ? 0 : 1);
    }
    ::close(ends[1]);
    const QByteArray mark = readToTheEnd(ends[0]);
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(mark);
}

QString casePairState(const QString& folder) {
    const QString osmira = rowName(folder + QStringLiteral("/Osmira.MDB"), "T_RUIJI");
    const QString hikaku = rowName(folder + QStringLiteral("/Hikaku.MDB"), "T_KOUJI");
    return osmira == hikaku ? osmira : osmira + QLatin1Char('/') + hikaku;
}

}  // namespace pel::test
