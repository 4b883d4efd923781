#include "core/platform/db/journal/RunLeftovers.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pel;

namespace {

// The mark of a run of this machine that has ended.
QString deadRunMark() {
    const pid_t child = ::fork();
    if (child == 0)
        _exit(0);
    ::waitpid(child, nullptr, 0);
    return QStringLiteral("%1@%2").arg(qint64(child)).arg(runMark().section(QLatin1Char('@'), 1));
}

class RunLeftovers : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const QString marker = QStringLiteral(".pelrepair-");
    QString leftover() { return dir.filePath(QStringLiteral("Osmira.MDB") + marker + deadRunMark()); }
    // A folder of the user's elsewhere, which no removal may reach.
    QString usersFolder() {
        const QString folder = dir.filePath(QStringLiteral("the user's folder"));
        test::writeFile(folder + QStringLiteral("/kept.txt"), "the user's own");
        return folder;
    }
    void TearDown() override { setLeftoverRemovalHook({}); }
};

// An entry listed as a dead run's folder and swapped for a link before its turn comes is left, and
// nothing it points at is removed; so is a link planted among the entries of such a folder.
TEST_F(RunLeftovers, ALinkIsNeverFollowed) {
    const QString users = usersFolder();
    struct Case {
        const char* what;
        bool swapped;  // else the link is inside the leftover folder from the start
    };
    for (const Case& c : {Case{"swapped between the listing and the removal", true},
                          Case{"planted inside a leftover folder", false}}) {
        SCOPED_TRACE(c.what);
        const QString left = leftover();
        test::writeFile(left + QStringLiteral("/copy"), "a dead run's copy");
        if (!c.swapped) {
            ASSERT_TRUE(QFile::link(users, left + QStringLiteral("/link")));
        }
        setLeftoverRemovalHook([&](const QString& path) {
            if (!c.swapped || path != left)
                return;
            ASSERT_TRUE(QDir(left).removeRecursively());
            ASSERT_TRUE(QFile::link(users, left));
        });
        removeLeftoversOfDeadRuns(dir.path(), marker);
        setLeftoverRemovalHook({});
        EXPECT_EQ(test::readFile(users + QStringLiteral("/kept.txt")), QByteArray("the user's own"));
        if (c.swapped) {
            EXPECT_TRUE(QFileInfo(left).isSymLink());
            QFile::remove(left);
        } else {
            EXPECT_FALSE(QFileInfo::exists(left)) << "the leftover and the link in it are removed";
        }
    }
}

// What another user owns is never removed, whether it is a leftover itself or lies in one of the
// user's.
TEST_F(RunLeftovers, WhatAnotherUserOwnsStays) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    constexpr uid_t other = 65534;
    const QString planted = leftover();
    test::writeFile(planted + QStringLiteral("/copy"), "planted");
    const QString plantedFile = leftover();
    test::writeFile(plantedFile, "planted");
    const QString ours = leftover();
    test::writeFile(ours + QStringLiteral("/theirs"), "another user's");
    test::writeFile(ours + QStringLiteral("/mine"), "a dead run's copy");
    for (const QString& path : {planted, planted + QStringLiteral("/copy"), plantedFile, ours + QStringLiteral("/theirs")})
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), other, other), 0);

    removeLeftoversOfDeadRuns(dir.path(), marker);
    EXPECT_TRUE(QFileInfo::exists(planted + QStringLiteral("/copy")));
    EXPECT_TRUE(QFileInfo::exists(plantedFile));
    EXPECT_TRUE(QFileInfo::exists(ours + QStringLiteral("/theirs")));
    EXPECT_FALSE(QFileInfo::exists(ours + QStringLiteral("/mine")));
}

// A mark holds the machine's name exactly: names that differ only in what is not a letter or a
// digit give different marks, and a leftover marked by another machine (its run cannot be seen to
// have died) stays.
TEST_F(RunLeftovers, MachinesWhoseNamesLookAlikeAreTwoMachines) {
    const struct {
        const char* one;
        const char* other;
    } pairs[] = {{"pc-1", "pc_1"}, {"経理PC", "総務PC"}, {"pc%2D1", "pc-1"}, {"pc.1", "pc-1"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.one);
        const QString one = machineMarkOf(QString::fromUtf8(pair.one));
        const QString other = machineMarkOf(QString::fromUtf8(pair.other));
        EXPECT_NE(one, other);
        const QRegularExpression markable(QStringLiteral("^[A-Za-z0-9%]*$"));
        EXPECT_TRUE(markable.match(one).hasMatch()) << one.toStdString();
    }
    const QString here = runMark().section(QLatin1Char('@'), 1);
    const QString dead = deadRunMark().section(QLatin1Char('@'), 0, 0);
    const QString elsewhere = dir.filePath(QStringLiteral("Osmira.MDB%1%2@%3%4").arg(marker, dead, here, QStringLiteral("%2D")));
    test::writeFile(elsewhere, "another machine's repair at work");
    removeLeftoversOfDeadRuns(dir.path(), marker);
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
}

// The user's own folder in the temporary folder is a folder of the user's that no one else can
// reach: made so when missing, made private again when the user's own was open to others, and
// refused when it is a link or another user's.
TEST_F(RunLeftovers, ThePrivateFolderIsTheUsersAlone) {
    const QByteArray tmp = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&] {
        qputenv("TMPDIR", tmp);
    });
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString own = dir.filePath(QStringLiteral("pelvaro-%1").arg(qint64(::geteuid())));
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 0777;
    };

    EXPECT_EQ(privateRunFolder(), own);
    EXPECT_EQ(modeOf(own), 0700u);
    ::chmod(QFile::encodeName(own).constData(), 0777);
    EXPECT_EQ(privateRunFolder(), own);
    EXPECT_EQ(modeOf(own), 0700u);

    ASSERT_TRUE(QDir(own).removeRecursively());
    const QString users = usersFolder();
    ASSERT_TRUE(QFile::link(users, own));
    EXPECT_EQ(privateRunFolder(), QString());
    QFile::remove(own);

    if (::geteuid() == 0) {
        ASSERT_TRUE(QDir().mkpath(own));
        ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
        EXPECT_EQ(privateRunFolder(), QString());
    }
}

}  // namespace
