/*
 * Exercises backing up a folder into a set (numbered volumes plus a manifest), restoring it, and
 * undoing a restore that was cut short. The tests build folders below the test application's path,
 * run the operation, and compare the tree with an expected map or with a snapshot taken earlier;
 * the snapshot often covers the parent folder too, so that leftovers beside the destination show
 * up. Message boxes are scripted: answers are queued with answer() before the call, and the boxes
 * shown are read afterwards. The later fixture adds a hook that stops a restore at a chosen
 * rename, and it has to be reset before the next ordinary restore.
 */
#include "core/platform/db/JournalSettling.h"
#include "core/shell/MduBackup.h"

#include "core/common/MduMain.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/text/Cp932.h"
#include "core/shell/HubFolders.h"
#include "support/ArchiveFiles.h"
#include "support/KilledWrites.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// Every entry under a folder: files with their bytes, folders as "name/", links as "-> target".
QMap<QString, QByteArray> snapshot(const QString& folder) {
    // Keys are paths relative to the folder, in sorted order, so two snapshots compare equal
    // whatever order the file system lists entries in, and snapshots of two different folders can
    // be compared with each other.
    QMap<QString, QByteArray> entries;
    // Hidden brings in dot names such as .Case-swap, which the tests on leftovers depend on. Links
    // are not followed, so the contents of a linked folder stay out of the map.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        // The link test has to come first: isDir() follows a link, so a link to a folder would
        // otherwise be recorded as a real folder.
        if (info.isSymLink())
            entries[name] = "-> " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            entries[name + QLatin1Char('/')] = QByteArray();
        else
            entries[name] = readFile(info.filePath());
    }
    return entries;
}

// Repeatable noise: the same size and seed give the same bytes, so a test can call it again for
// the expected contents instead of keeping the first result. The unsigned arithmetic wraps on
// purpose. With seed 0, x starts at 1, becomes 0x41C67EA6 after one step, and the first byte is
// 0x41.
QByteArray bytes(int size, int seed) {
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after very few
        // steps.
        data[i] = char(x >> 24);
    }
    return data;
}

// Fixture for the tests on whole backups and on single archives; both helpers return absolute
// paths, so that they can stand directly in a call's arguments.
class MduBackupTest : public AppTest {
protected:
    // Creates missing parents as well and leaves an existing folder with its contents, so calling
    // it twice for one name does not give an empty folder the second time.
    QString dir(const QString& name) {
        const QString path = app.path(name);
        QDir().mkpath(path);
        return path;
    }
    // A backup set in `set` whose one volume is the given archive.
    QString setOf(const QString& archiveFile, const QString& set) {
        // The archive is copied under the volume's name whatever its own extension is, so a zip
        // and an LZH file can both be tried as volume 000. The manifest states one volume, which
        // matches the single file copied.
        dir(set);
        writeFile(app.path(set + "/Qj_Pelvaro_09.LST"),
                  cp932::encode(QStringLiteral("AppTitle = ペルバロ\r\nAppVersion = 2026.1.0\r\nFileType = \r\nBackUpDiskCount = 1\r\n")));
        // QFile::copy does not overwrite, and the callers reuse one set folder for several
        // archives, so the previous volume has to go first.
        QFile::remove(app.path(set + "/Qj_Pelvaro_09.000"));
        EXPECT_TRUE(QFile::copy(archiveFile, app.path(set + "/Qj_Pelvaro_09.000")));
        return app.path(set);
    }
};

// ---- Volumes ------------------------------------------------------------------------------------

TEST_F(MduBackupTest, SplitFileCutsAtTheSizeRoundedUpToWholeBlocksAndJoinFilesGivesTheFileBack) {
    // One call of SplitFile: the source's length in bytes, the arguments passed, the expected
    // return value, and the sizes of the volumes in order of their numbers.
    struct Case {
        int length;
        qint16 mode;
        qint32 size;
        qint16 result;
        QList<qint64> volumes;
    };
    // Volumes are cut at multiples of 10,000 bytes. Mode 2 takes the size given: 15,000 and 10,001
    // both round up to 20,000, so 25,000 bytes give 20,000 and 5,000. Modes 1 and 0 disregard the
    // 99 and work from half the length, 12,500, which also rounds up to 20,000. A file shorter
    // than the requested size answers -4, and a size of zero answers -3.
    const Case cases[] = {
        {25000, 2, 10000, 0, {10000, 10000, 5000}},
        {25000, 2, 15000, 0, {20000, 5000}},
        {25000, 2, 10001, 0, {20000, 5000}},
        {25000, 2, 25000, 0, {25000}},
        {25000, 1, 99, 0, {20000, 5000}},  // halves: 12,500
        {25000, 0, 99, 0, {20000, 5000}},
        {9999, 2, 10000, -4, {}},
        {25000, 2, 0, -3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " mode " << c.mode << " size " << c.size);
        const QString out = app.path(QStringLiteral("vol%1_%2_%3").arg(c.length).arg(c.mode).arg(c.size));
        QDir().mkpath(out);
        const QByteArray data = bytes(c.length, c.size);
        writeFile(app.path("src/Arc.part.zip"), data);
        // Starts at a value no split can give, so the later comparison also shows that SplitFile
        // filled it in.
        qint32 count = -1;
        EXPECT_EQ(SplitFile(app.path("src/Arc.part.zip"), out, c.mode, c.size, &count), c.result);
        QList<qint64> sizes;
        // The number of sizes collected so far doubles as the expected volume number, so a gap, a
        // wrong start or a foreign file fails the name check. The volumes are named after the part
        // before the first dot: Arc.part.zip gives Arc.000, Arc.001 and so on.
        for (const QFileInfo& info : QDir(out).entryInfoList(QDir::Files, QDir::Name)) {
            EXPECT_EQ(info.fileName(), QStringLiteral("Arc.%1").arg(sizes.size(), 3, 10, QLatin1Char('0')));
            sizes << info.size();
        }
        // For the failing cases the expected list is empty, so this also checks that a refused
        // split writes no volume.
        EXPECT_EQ(sizes, c.volumes);
        if (c.result != 0)
            continue;
        EXPECT_EQ(count, c.volumes.size());
        // The joined file goes into the same folder, which is possible here because the volumes
        // have already been listed and counted.
        EXPECT_EQ(JoinFiles(out + "/joined.bin", out + "/Arc.000"), 0);
        EXPECT_EQ(readFile(out + "/joined.bin"), data);
    }
    // The two path faults have their own codes: -1 for a source that does not exist, -2 for a
    // target folder that does not exist.
    EXPECT_EQ(SplitFile(app.path("src/none.zip"), app.path("src"), 2, 10), -1);
    EXPECT_EQ(SplitFile(app.path("src/Arc.part.zip"), app.path("nowhere"), 2, 10), -2);
}

TEST_F(MduBackupTest, JoinFilesJoinsFromVolumeZeroUntilTheFirstMissingNumberIgnoringCase) {
    writeFile(app.path("v/set.000"), "a");
    // The upper-case name differs from its neighbours only in case, so on a case-sensitive file
    // system an exact lookup would stop after volume 000 and give just "a".
    writeFile(app.path("v/SET.001"), "b");
    writeFile(app.path("v/set.002"), "c");
    // Number 003 is missing, so joining ends after 002 and this volume's text must not appear in
    // the result.
    writeFile(app.path("v/set.004"), "after a gap");
    // Longer than the three bytes that replace it: if the output were opened without being
    // emptied, the tail of this text would follow "abc".
    writeFile(app.path("v/out.bin"), "old contents, replaced");
    EXPECT_EQ(JoinFiles(app.path("v/out.bin"), app.path("v/set.000")), 0);
    EXPECT_EQ(readFile(app.path("v/out.bin")), "abc");
    // A target that is a folder path cannot be written and answers -1; a first volume that does
    // not exist answers -2.
    EXPECT_EQ(JoinFiles(app.path("v/"), app.path("v/set.000")), -1);
    EXPECT_EQ(JoinFiles(app.path("v/out.bin"), app.path("v/other.000")), -2);
}

// ---- Backup and restore -------------------------------------------------------------------------

TEST_F(MduBackupTest, RoundTripsWithAndWithoutSubFolders) {
    // One source folder and what comes back from it. The entries in files that end in a slash are
    // made as empty folders.
    struct Case {
        const char* name;
        QStringList files;  // made in the source
        bool subDirs;
        QStringList restored;  // entries the restore brings, beside what stays
        // False where the options leave nothing to archive: BackupFolder still returns true then,
        // but the destination stays empty, without a manifest or a volume.
        bool written;
    };
    // The flat case drops the sub-folder altogether, while the tree case has to bring back folder
    // entries too, including one that holds no file. The Japanese names check that names survive
    // the archive in both directions.
    const Case cases[] = {
        {"flat", {"Osmira.MDB", "日本語メモ.txt", "sub/a.txt"}, false, {"Osmira.MDB", "日本語メモ.txt"}, true},
        {"tree",
         {"Osmira.MDB", "日本語メモ.txt", "sub/a.txt", "sub/深い/b.txt", "empty/"},
         true,
         {"Osmira.MDB", "日本語メモ.txt", "sub/", "sub/a.txt", "sub/深い/", "sub/深い/b.txt", "empty/"},
         true},
        {"only in sub-folders", {"sub/a.txt"}, true, {"sub/", "sub/a.txt"}, true},
        {"only in sub-folders, not included", {"sub/a.txt"}, false, {}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = QStringLiteral("case%1/").arg(++n);
        const QString source = dir(root + "source");
        QMap<QString, QByteArray> expected;
        // Length and contents follow from the length of the name, so most files in a case differ:
        // Osmira.MDB has 10 characters and gets 3,010 bytes from seed 10, while sub/a.txt gets
        // 3,009 bytes from seed 9.
        for (const QString& file : c.files) {
            if (file.endsWith('/'))
                QDir().mkpath(source + "/" + file);
            else
                writeFile(source + "/" + file, bytes(3000 + file.size(), file.size()));
        }
        // A set kept in the source and a link are never archived; the source stays as it was.
        writeFile(source + "/Qj_Pelvaro_09.LST", "an older set");
        writeFile(app.path(root + "outside.txt"), "outside");
        QFile::link(app.path(root + "outside.txt"), source + "/link.txt");
        const auto sourceBefore = snapshot(source);

        const QString dest = dir(root + "dest");
        // The slash at the end of the destination is deliberate; the set must land in that same
        // folder, as the listing below checks.
        ASSERT_TRUE(BackupFolder(source, dest + "/", kBackupBaseName, 0, c.subDirs));
        EXPECT_EQ(snapshot(source), sourceBefore);
        if (!c.written) {
            EXPECT_TRUE(snapshot(dest).isEmpty());
            continue;
        }
        EXPECT_EQ(QDir(dest).entryList(QDir::Files, QDir::Name),
                  (QStringList{"Qj_Pelvaro_09.000", "Qj_Pelvaro_09.LST"}));

        // The restore replaces the files directly in the destination; its sub-folders stay.
        const QString target = dir(root + "target");
        writeFile(target + "/old.txt", "gone after the restore");
        writeFile(target + "/keep/k.txt", "stays");
        ASSERT_TRUE(RestoreFolder(dest, target, kBackupBaseName));
        QMap<QString, QByteArray> want{{"keep/", {}}, {"keep/k.txt", "stays"}};
        // Expected contents are read from the source after the backup, which is sound because the
        // source was just compared with its earlier snapshot.
        for (const QString& entry : c.restored)
            want[entry] = entry.endsWith('/') ? QByteArray() : readFile(source + "/" + entry);
        EXPECT_EQ(snapshot(target), want);
    }
    // Checked once after the loop, so it covers every case: neither the backups nor the restores
    // put up a box, including the backup that had nothing to write.
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// A backup packs no journal, and what it packs is what the folder holds once opened. The source is
// the two files of a case as a write across them left them when it was killed after writing
// their pages and before its commit point: the files alone hold the new rows, their journals and
// the super-journal say the write never happened.
TEST_F(MduBackupTest, ABackupPacksNoJournalAndTheFilesAsTheyAreOnceOpened) {
    // The untouched pair; each attempt below starts from a fresh copy of it, so the damage of one
    // simulated kill does not carry over to the next.
    const QString original = dir("journals/original");
    makeCasePair(original);
    const QString source = app.path("journals/source");
    // The target is emptied first, since a journal left from the previous round would change what
    // the databases say when opened, and QFile::copy would fail on existing names. With journals
    // false, just the .MDB files are copied, which shows what their pages hold by themselves.
    const auto copyFiles = [&](const QString& from, const QString& to, bool journals) {
        QDir(to).removeRecursively();
        QDir().mkpath(to);
        for (const QString& name : QDir(from).entryList(QDir::Files)) {
            if (journals || name.endsWith(".MDB")) {
                ASSERT_TRUE(QFile::copy(from + "/" + name, to + "/" + name));
            }
        }
    };
    QString opened;
    // Moves the kill point one step further on each round until it hits a state worth backing up:
    // a super-journal exists, and the files read without journals differ from the files after
    // opening. The limit makes the test fail rather than run forever if no such point turns up.
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 500) << "no kill left files that differ from what their journals say";
        copyFiles(original, source, true);
        ASSERT_TRUE(writeCasePairKilledAt(source, n));
        // The -mj part marks SQLite's super-journal, which ties the journals of the two files
        // together. Without it the kill did not come in the middle of the write across both files,
        // so the next point is tried.
        if (QDir(source).entryList({"*-mj*"}, QDir::Files).isEmpty())
            continue;
        // Settling happens on a copy because it rolls back the pages and removes journals; the
        // source has to keep them unsettled for the backup under test.
        copyFiles(source, app.path("journals/probe"), true);
        settleJournals(app.path("journals/probe"));
        opened = casePairState(app.path("journals/probe"));
        copyFiles(source, app.path("journals/filesAlone"), false);
        if (casePairState(app.path("journals/filesAlone")) != opened)
            break;
    }
    // The write did not reach its commit point, so opening must give the rows from before it.
    // Together with the loop's condition this means that packing the raw files would have stored
    // the wrong rows.
    ASSERT_EQ(opened, "old");
    // And a journal no opening removes: one whose header was never written.
    writeFile(source + "/Hijun.MDB-journal", QByteArray(512, '\0'));

    const QString set = dir("journals/set");
    ASSERT_TRUE(BackupFolder(source, set, kBackupBaseName, 0, false));
    const QString target = dir("journals/target");
    ASSERT_TRUE(RestoreFolder(set, target, kBackupBaseName));
    // Two databases and nothing else: the ordinary journals, the super-journal and the stray
    // zero-filled journal all stay out of the set.
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name), (QStringList{"Hikaku.MDB", "Osmira.MDB"}));
    EXPECT_EQ(casePairState(target), opened);
}

TEST_F(MduBackupTest, TheManifestNamesTheProgramAndTheVolumesWritten) {
    // One small file is enough here, since the test looks at the manifest and the volume count
    // rather than the contents.
    writeFile(app.path("s/a.txt"), "a");
    ASSERT_TRUE(BackupFolder(app.path("s"), dir("d"), kBackupBaseName, 0, false));
    // Compared byte for byte, so the order of the four lines, the CRLF ends, the CP932 encoding
    // and the space after the empty FileType are all fixed by this test.
    EXPECT_EQ(readFile(app.path("d/Qj_Pelvaro_09.LST")),
              cp932::encode(QStringLiteral("AppTitle = ペルバロ\r\nAppVersion = 2026.1.0\r\nFileType = \r\n"
                                           "BackUpDiskCount = 1\r\n")));
    // The work folder keeps the archive and its volume.
    EXPECT_TRUE(FileExists(app.context().writablePath("RestBack/Qj_Pelvaro_09.000")));
}

TEST_F(MduBackupTest, AStaleLaterVolumeBesideTheSetIsNeverJoined) {
    writeFile(app.path("s/a.txt"), bytes(5000, 1));
    const QString set = dir("set");
    // JoinFiles by itself goes on to the next number as long as a file for it exists, so this
    // leftover 001 would be appended to the new 000. The manifest of the new set says one volume,
    // and the restore has to keep to that count.
    writeFile(set + "/Qj_Pelvaro_09.001", bytes(4000, 2));  // left from an older two-volume set
    ASSERT_TRUE(BackupFolder(app.path("s"), set, kBackupBaseName, 0, false));
    const QString target = dir("t");
    ASSERT_TRUE(RestoreFolder(set, target, kBackupBaseName));
    EXPECT_EQ(readFile(target + "/a.txt"), bytes(5000, 1));
}

TEST_F(MduBackupTest, AFailedRestoreLeavesTheDestinationAsItWas) {
    // Noise hardly compresses, so the archive stays near 80,000 bytes and a position one third in
    // lies within file data, not in a header.
    writeFile(app.path("s/a.txt"), bytes(40000, 3));
    writeFile(app.path("s/b.txt"), bytes(40000, 4));
    ASSERT_TRUE(BackupFolder(app.path("s"), dir("good"), kBackupBaseName, 0, false));
    const QByteArray good = readFile(app.path("good/Qj_Pelvaro_09.000"));

    QByteArray flipped = good;
    // XOR with a value other than zero is certain to change the byte, whatever it was; assigning a
    // constant could by chance leave it as it is.
    flipped[good.size() / 3] = char(flipped[good.size() / 3] ^ 0x55);
    writeFile(app.path("arc/flipped.zip"), flipped);
    // A zip keeps its central directory at the end, so cutting off the second half takes the list
    // of entries away along with some of the data.
    writeFile(app.path("arc/cut.zip"), good.left(good.size() / 2));
    // Each of these archives starts with a harmless a.txt. The refusal of the second entry must
    // therefore also keep the first one out of the destination.
    writeRawZip(app.path("arc/up.zip"), {{"a.txt", "fine"}, {"../x", "escapes"}});
    writeRawZip(app.path("arc/abs.zip"), {{"a.txt", "fine"}, {"/abs", "absolute"}});
    writeRawZip(app.path("arc/symlink.zip"), {{"a.txt", "fine"}, {"l", "/etc/passwd", ArchiveItem::SymLink}});
    writeFile(app.path("arc/dotdot.lzh"), lh0Archive({{"..\\x", "escapes"}}));

    for (const char* archive : {"flipped.zip", "cut.zip", "up.zip", "abs.zip", "symlink.zip", "dotdot.lzh"}) {
        SCOPED_TRACE(archive);
        const QString set = setOf(app.path(QStringLiteral("arc/") + archive), "set");
        // The destination sits one level down so that the snapshot of its parent also catches
        // files that escape by one level and work folders left beside it.
        const QString dest = dir("parent/dest");
        writeFile(dest + "/Osmira.MDB", "the case as it was");
        writeFile(dest + "/sub/a.txt", "kept");
        const auto before = snapshot(app.path("parent"));
        // Boxes and answers from the previous archive are dropped, so the count of one below
        // belongs to this restore alone; the single OK closes its failure box.
        app.prompter().clear();
        app.prompter().answer(vbOK);
        EXPECT_FALSE(RestoreFolder(set, dest, kBackupBaseName));
        EXPECT_EQ(snapshot(app.path("parent")), before) << "nothing changed beside it either";
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(app.prompter().boxes()[0].text, QStringLiteral("復元に失敗しました。"));
        EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Critical);
        // From the destination, ../x would land in parent and show in the snapshot. This looks one
        // level above folders such as set and arc, in case the entry were resolved from there.
        EXPECT_FALSE(QFileInfo::exists(app.path("x")));
    }
}

TEST_F(MduBackupTest, AManifestThatNamesNoVolumesIsRefusedBeforeAnythingIsTouched) {
    // The leading space belongs to the message, because the path of the manifest or the folder is
    // put directly before it.
    const QString notASet = QStringLiteral(" にはバックアップファイルは存在しないか、１枚目のディスクではありません！");
    const QString set = dir("set");
    const QString dest = dir("dest");
    writeFile(dest + "/a.txt", "stays");
    app.prompter().answer(vbOK);
    // First the case with no manifest at all: the box names the manifest's full path. Further
    // down, where a manifest is found but gives no usable count, the box names the folder,
    // followed by a line break.
    EXPECT_FALSE(RestoreFolder(set, dest, kBackupBaseName));
    EXPECT_EQ(app.prompter().boxes().last().text, set + "/Qj_Pelvaro_09.LST" + notASet);

    // The ways a count can be unusable: the line is absent, it lacks the equals sign, or the
    // number is zero, negative or not a number. The other three lines are well formed, so the
    // refusal must come from the count.
    const QByteArray manifests[] = {
        "AppTitle = x\r\nAppVersion = 1\r\nFileType = \r\n",
        "AppTitle = x\r\nAppVersion = 1\r\nFileType = \r\nBackUpDiskCount 1\r\n",
        "AppTitle = x\r\nAppVersion = 1\r\nFileType = \r\nBackUpDiskCount = 0\r\n",
        "AppTitle = x\r\nAppVersion = 1\r\nFileType = \r\nBackUpDiskCount = -2\r\n",
        "AppTitle = x\r\nAppVersion = 1\r\nFileType = \r\nBackUpDiskCount = abc\r\n",
    };
    for (const QByteArray& manifest : manifests) {
        SCOPED_TRACE(manifest.toStdString());
        writeFile(set + "/qj_pelvaro_09.lst", manifest);  // found ignoring case
        app.prompter().clear();
        app.prompter().answer(vbOK);
        EXPECT_FALSE(RestoreFolder(set, dest, kBackupBaseName));
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(app.prompter().boxes()[0].text, set + "\r\n" + notASet);
        EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
        // The box alone would not prove that the destination survived; a restore replaces the
        // files directly in it, so a.txt would be gone if the check came too late.
        EXPECT_EQ(snapshot(dest), (QMap<QString, QByteArray>{{"a.txt", "stays"}}));
    }
}

TEST_F(MduBackupTest, AMissingVolumeOffersToTryAgainAndCancelGivesUp) {
    const QString set = dir("set");
    // The first three lines are arbitrary text and the restore still gets as far as looking for a
    // volume, so just the fourth line matters to it. The promised volume 000 is not there.
    writeFile(set + "/Qj_Pelvaro_09.LST", "a\r\nb\r\nc\r\nBackUpDiskCount = 1\r\n");
    // Cancel ends the attempts, which is why exactly one box is expected.
    app.prompter().answer(vbCancel);
    EXPECT_FALSE(RestoreFolder(set, app.path("new/dest"), kBackupBaseName));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].title, QStringLiteral("オープンエラー"));
    EXPECT_TRUE(app.prompter().boxes()[0].text.startsWith(QStringLiteral("エラー番号53が発生しました。\r\n")));
    EXPECT_TRUE(app.prompter().boxes()[0].text.endsWith(QStringLiteral(" 継続しますか？")));
    EXPECT_EQ(app.prompter().boxes()[0].buttons, MsgButtons::OkCancel);
    EXPECT_FALSE(QFileInfo::exists(app.path("new/dest"))) << "the destination it made goes again";
}

TEST_F(MduBackupTest, ClearingTheDestinationRefusesTheSourceAndTheProgramFolder) {
    writeFile(app.path("s/a.txt"), "a");
    // Clearing would delete the very files to be archived in the first case and the program's own
    // folder in the second, so both have to be refused before anything is removed.
    for (const QString& dest : {app.path("s"), app.programFolder()}) {
        app.prompter().clear();
        app.prompter().answer(vbOK);
        // The last value asks for the destination to be emptied first; the one before it, false,
        // leaves sub-folders out of the backup.
        EXPECT_FALSE(RunBackup({kBackupKbn, app.path("s"), dest, false, true}));
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
    }
    EXPECT_EQ(readFile(app.path("s/a.txt")), "a");

    writeFile(app.path("d/old.txt"), "old");
    writeFile(app.path("d/sub/kept.txt"), "kept");
    // Emptying an ordinary destination needs a Yes. It then removes the files directly in the
    // folder, here old.txt, while sub-folders and what they hold stay.
    app.prompter().answer(vbYes);
    EXPECT_TRUE(RunBackup({kBackupKbn, app.path("s"), app.path("d"), false, true}));
    EXPECT_EQ(QDir(app.path("d")).entryList(QDir::Files, QDir::Name),
              (QStringList{"Qj_Pelvaro_09.000", "Qj_Pelvaro_09.LST"}));
    EXPECT_TRUE(FileExists(app.path("d/sub/kept.txt")));
}

// A tree of a hundred and fifty levels goes into a new place and over itself (every level merged, the deep
// file replaced); nothing of the work is left beside the destination.
TEST_F(MduBackupTest, ADeepTreeUnpacksIntoANewFolderAndOverItself) {
    // The path grows by two characters per level, reaching 300 after 150 levels. half.txt is added
    // at level 74, the 75th folder, where the path is 150 characters long; that is why
    // deep.left(150) finds it again below.
    QList<ArchiveItem> items;
    QByteArray deep;
    for (int level = 0; level < 150; ++level) {
        deep += "d/";
        items.append(ArchiveItem{deep, {}, ArchiveItem::Folder});
        if (level == 74)
            items.append(ArchiveItem{deep + "half.txt", "half"});
    }
    items.append(ArchiveItem{deep + "bottom.txt", "first"});
    dir("arc");
    writeRawZip(app.path("arc/deep1.zip"), items);
    // The last item is bottom.txt, so the second archive differs from the first in that one file
    // and otherwise meets folders that already exist.
    items.last().data = "second";
    writeRawZip(app.path("arc/deep2.zip"), items);

    const QString dest = dir("parent/dest");
    writeFile(dest + "/kept.txt", "kept");
    // ExtractLzh is given a zip here; it handles that format as well as LZH.
    ASSERT_TRUE(ExtractLzh(app.path("arc/deep1.zip"), dest));
    EXPECT_EQ(readFile(dest + "/" + QString::fromLatin1(deep) + "bottom.txt"), "first");
    ASSERT_TRUE(ExtractLzh(app.path("arc/deep2.zip"), dest));
    EXPECT_EQ(readFile(dest + "/" + QString::fromLatin1(deep) + "bottom.txt"), "second");
    EXPECT_EQ(readFile(dest + "/" + QString::fromLatin1(deep.left(150)) + "half.txt"), "half");
    EXPECT_EQ(readFile(dest + "/kept.txt"), "kept");
    // Hidden names are included because the work folders made beside a destination start with a
    // dot.
    EXPECT_EQ(QDir(app.path("parent")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"dest"});
}

// A folder the destination lacked goes over whole; when a later entry fails, it comes back out,
// and a file replaced deep down comes back too.
TEST_F(MduBackupTest, AFailedUnpackingPutsBackWholeFoldersAndReplacedFiles) {
    dir("arc");
    writeRawZip(app.path("arc/a.zip"),
                {{"a/b/c.txt", "new"}, {"m/n/o.txt", "replaces"}, {"m/n/p.txt", "new"}, {"z/x.txt", "blocked"}});
    const QString dest = dir("parent/dest");
    writeFile(dest + "/m/n/o.txt", "old");
    // The archive needs a folder z for z/x.txt, and this file stands in its place, so unpacking
    // has to fail although the entries listed before it are good.
    writeFile(dest + "/z", "a file where the archive has a folder");
    const auto before = snapshot(app.path("parent"));
    EXPECT_FALSE(ExtractLzh(app.path("arc/a.zip"), dest));
    EXPECT_EQ(snapshot(app.path("parent")), before);
}

// ---- Interrupted restores -----------------------------------------------------------------------

// A case folder with databases, a sub-folder the backup also has and one it lacks, and a backup
// set of another state of it: new contents, a file the folder lacks, a new sub-folder.
class InterruptedRestoreTest : public MduBackupTest {
protected:
    // Prepares the two trees a restore may end in. Both are maps of the parent folder, so they
    // also say that nothing may lie beside Case. In the restored one only-before.txt is gone,
    // Hijun.MDB and sub/deep are new, sub/a.txt is replaced, and keep is untouched since
    // sub-folders missing from the backup stay.
    void SetUp() override {
        makeCase();
        const QString source = dir("source");
        writeFile(source + "/Osmira.MDB", "restored case");
        writeFile(source + "/Hikaku.MDB", "restored comparables");
        writeFile(source + "/Hijun.MDB", "restored tables");
        writeFile(source + "/sub/a.txt", "new a");
        writeFile(source + "/sub/deep/b.txt", "new b");
        EXPECT_TRUE(BackupFolder(source, dir("set"), kBackupBaseName, 0, true));
        // Taken while the hook is not set and before any restore; source and set lie outside
        // parent, so they do not enter the comparison.
        before = snapshot(app.path("parent"));
        restored = {{"Case/", {}},
                    {"Case/Hijun.MDB", "restored tables"},
                    {"Case/Hikaku.MDB", "restored comparables"},
                    {"Case/Osmira.MDB", "restored case"},
                    {"Case/keep/", {}},
                    {"Case/keep/k.txt", "stays"},
                    {"Case/sub/", {}},
                    {"Case/sub/a.txt", "new a"},
                    {"Case/sub/deep/", {}},
                    {"Case/sub/deep/b.txt", "new b"}};
    }
    // The hooks capture local variables of a test by reference. A failed ASSERT returns early from
    // the test, and the hook would then outlive those variables and fire in a later restore.
    void TearDown() override { setSwapStepHook({}); }

    // The case folder as it was before any restore, made anew.
    void makeCase() {
        // The whole folder is removed first because a completed restore leaves entries, such as
        // Hijun.MDB and sub/deep, that rewriting the old files would not take away.
        QDir(app.path("parent/Case")).removeRecursively();
        dest = dir("parent/Case");
        writeFile(dest + "/Osmira.MDB", "case as it was");
        writeFile(dest + "/Hikaku.MDB", "comparables as they were");
        writeFile(dest + "/only-before.txt", "goes with the restore");
        writeFile(dest + "/sub/a.txt", "old a");
        writeFile(dest + "/keep/k.txt", "stays");
    }

    // The case folder itself, whereas the two maps below describe its parent; their keys therefore
    // begin with "Case/".
    QString dest;
    QMap<QString, QByteArray> before, restored;
};

TEST_F(InterruptedRestoreTest, ARestoreCutOffAtAnyRenameIsUndoneByTheNextOpening) {
    // What the next opening leaves, for a restore stopped before and after each rename in turn.
    QStringList outcomes;
    // The number of renames is not written down anywhere: stop rises until a restore runs through
    // without meeting the chosen point, and that round ends the test.
    for (int stop = 0;; ++stop) {
        for (bool afterRename : {false, true}) {
            SCOPED_TRACE(
                QStringLiteral("step %1, %2 its rename").arg(stop).arg(afterRename ? "after" : "before").toStdString());
            bool stopped = false;
            // Returning false halts the restore at that point. The flag stays set once the point
            // is reached, so any later call is refused as well and the restore cannot carry on,
            // much as if the process had died there.
            setSwapStepHook([&](int step, bool renamed) {
                stopped = stopped || (step == stop && renamed == afterRename);
                return !stopped;
            });
            app.prompter().clear();
            app.prompter().answer(vbOK);  // the failure box of a restore stopped by the hook
            const bool completed = RestoreFolder(app.path("set"), dest, kBackupBaseName);
            // Reset before the checks, so that neither recovery nor the next round runs into the
            // old stopping point.
            setSwapStepHook({});
            if (!stopped) {  // every step ran: the restore completed
                EXPECT_TRUE(completed);
                EXPECT_EQ(snapshot(app.path("parent")), restored);
                // Every interruption was undone, except one after the last rename: that swap was
                // whole and only its clean-up was missing.
                QStringList expected(outcomes.size(), QStringLiteral("as it was"));
                // At least one step must have been stopped both before and after its rename; this
                // also keeps last() from being called on an empty list. With two steps the
                // outcomes would be "as it was" three times, then "restored" for the stop after
                // the second rename.
                ASSERT_GE(expected.size(), 2);
                expected.last() = QStringLiteral("restored");
                EXPECT_EQ(outcomes, expected);
                return;
            }
            EXPECT_FALSE(completed);
            EXPECT_TRUE(QFileInfo::exists(app.path("parent/.Case-swap"))) << "the journal stands as a kill leaves it";
            // The next opening puts it back and leaves nothing beside it.
            EXPECT_TRUE(RecoverInterruptedSwap(dest));
            const auto now = snapshot(app.path("parent"));
            // "mixed" stands for any tree that is neither the old state nor the new one, which is
            // the result recovery must rule out. It appears in no expected list, so one occurrence
            // fails the final comparison.
            outcomes << (now == before     ? QStringLiteral("as it was")
                         : now == restored ? QStringLiteral("restored")
                                           : QStringLiteral("mixed"));
            if (now == restored)  // the next stop starts from the folder as it was again
                makeCase();
        }
    }
}

TEST_F(InterruptedRestoreTest, TheHubUndoesItBeforeItReadiesTheFolder) {
    // Folders without databases, so that readying them converts nothing.
    const QString folder = dir("hub/Folder");
    writeFile(folder + "/a.txt", "as it was");
    writeFile(dir("hubSource") + "/a.txt", "restored");
    writeFile(app.path("hubSource/b.txt"), "restored");
    ASSERT_TRUE(BackupFolder(app.path("hubSource"), dir("hubSet"), kBackupBaseName, 0, false));
    const auto was = snapshot(app.path("hub"));
    // Step 0 runs in full and the restore stops when step 1 is reached, so part of the swap is
    // made and part is not.
    setSwapStepHook([](int step, bool) { return step < 1; });
    app.prompter().answer(vbOK);
    ASSERT_FALSE(RestoreFolder(app.path("hubSet"), folder, kBackupBaseName));
    setSwapStepHook({});
    // Makes sure the cut really left a trace; otherwise the comparison after PrepareHubFolder
    // would pass without anything having been undone.
    ASSERT_NE(snapshot(app.path("hub")), was);
    EXPECT_TRUE(PrepareHubFolder(folder, true));
    EXPECT_EQ(snapshot(app.path("hub")), was);
    // A restore that begins while a journal stands undoes it first, then runs.
    setSwapStepHook([](int step, bool) { return step < 1; });
    app.prompter().answer(vbOK);
    ASSERT_FALSE(RestoreFolder(app.path("hubSet"), folder, kBackupBaseName));
    setSwapStepHook({});
    // No recovery is called in between, so this restore itself meets the journal of the one just
    // cut off. The exact map below shows that the old journal and its side folder are gone as
    // well.
    ASSERT_TRUE(RestoreFolder(app.path("hubSet"), folder, kBackupBaseName));
    EXPECT_EQ(snapshot(app.path("hub")),
              (QMap<QString, QByteArray>{{"Folder/", {}}, {"Folder/a.txt", "restored"}, {"Folder/b.txt", "restored"}}));
}

TEST_F(InterruptedRestoreTest, AJournalWhoseStepsWereAllMadeLeavesTheFolderRestored) {
    int last = -1;
    // A run that just records: the hook lets each step pass and leaves the number of the last one
    // in last, for the second restore to stop at.
    setSwapStepHook([&](int step, bool) {
        last = step;
        return true;
    });
    ASSERT_TRUE(RestoreFolder(app.path("set"), dest, kBackupBaseName));
    // The same restore again, stopped after its last rename, before the note and the clean-up.
    setSwapStepHook([&](int step, bool renamed) { return !(step == last && renamed); });
    app.prompter().answer(vbOK);
    ASSERT_FALSE(RestoreFolder(app.path("set"), dest, kBackupBaseName));
    setSwapStepHook({});
    EXPECT_TRUE(RecoverInterruptedSwap(dest));
    EXPECT_EQ(snapshot(app.path("parent")), restored);
}

TEST_F(InterruptedRestoreTest, LeftoversOfAnExtractCutOffBeforeItsSwapAreRemovedUnused) {
    // A kill while extracting: a half-written extract and an empty aside folder, no journal; a
    // journal cut short is no journal. The folder of a similar name keeps its own.
    writeFile(app.path("parent/.Case-extract-a1B2c3/Osmira.MDB"), "half");
    dir("parent/.Case-aside-Zz9yX8");
    writeFile(app.path("parent/.Case-swap"), "PELVARO-SWAP 1\nCase/Osmira.MDB\t.Case-aside-Zz9yX8/Osmira.MDB\n");
    writeFile(app.path("parent/.Case-swap.q7W3eR"), "PELVARO-SWAP 1\n");  // a journal cut off while written
    // Case2 begins with the same letters as Case, so matching leftovers by a loose prefix would
    // delete the work of another folder.
    writeFile(app.path("parent/.Case2-extract-a1B2c3/x"), "another folder's");
    writeFile(app.path("parent/Case2/x"), "x");
    // The slash at the end must not change the folder name from which the names of the leftovers
    // are formed.
    EXPECT_TRUE(RecoverInterruptedSwap(dest + "/"));
    // The expected tree is the earlier one plus what belongs to Case2. None of the .Case-
    // leftovers is added, so each of them has to be gone, and Case itself has to be unchanged.
    QMap<QString, QByteArray> want = before;
    want.insert("Case2/", {});
    want.insert("Case2/x", "x");
    want.insert(".Case2-extract-a1B2c3/", {});
    want.insert(".Case2-extract-a1B2c3/x", "another folder's");
    EXPECT_EQ(snapshot(app.path("parent")), want);
}

// ---- What the start button says it replaces ----------------------------------------------------

// The restore question names the files of the destination that the backup does not hold, which
// the restore removes; No leaves every file where it was, Yes restores and removes them.
TEST_F(MduBackupTest, TheRestoreQuestionNamesTheFilesItRemoves) {
    // The question is put together from these pieces, so each case below spells out just the list
    // of names in the middle.
    const QString head = QStringLiteral("復元を実行します。\r\n\r\n");
    const QString replaced = QStringLiteral("※復元先フォルダのファイルはバックアップの内容に置き換わります。");
    const QString removed = QStringLiteral("※バックアップに含まれない次のファイルは削除されます。");
    const QString tail = QStringLiteral("\r\n\r\nよろしいですか？");
    const QString source = dir("case");
    writeFile(source + "/Osmira.MDB", "as backed up");
    writeFile(source + "/様式.xlsx", "as backed up");
    const QString set = dir("set");
    ASSERT_TRUE(BackupFolder(source, set, kBackupBaseName, 0, false));

    // Twelve names against a list that shows ten: the box prints 追加01.pdf to 追加10.pdf and counts
    // the remaining 12 - 10 = 2 in its last line.
    QStringList many;
    for (int i = 1; i <= 12; ++i)
        many << QStringLiteral("追加%1.pdf").arg(i, 2, 10, QLatin1Char('0'));
    // Hidden files are named too, as .隠し shows, because the restore removes them like any other;
    // it sorts before 追加.xlsx. The contents of sub are not named in any case, since that folder
    // stays.
    const struct {
        const char* name;
        QStringList added;  // beside the backed-up files in the destination
        QString question;
    } cases[] = {
        {"nothing added", {}, head + replaced + tail},
        {"two added",
         {"追加.xlsx", ".隠し"},
         head + replaced + "\r\n" + removed + "\r\n　　.隠し\r\n　　追加.xlsx" + tail},
        {"twelve added", many,
         head + replaced + "\r\n" + removed + "\r\n　　" + many.mid(0, 10).join("\r\n　　") + "\r\n　　ほか 2 件" + tail},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir(QStringLiteral("target%1").arg(++n));
        writeFile(target + "/Osmira.MDB", "changed since");
        writeFile(target + "/sub/kept.txt", "a sub-folder stays");
        for (const QString& name : c.added)
            writeFile(target + "/" + name, "added since");
        const auto before = snapshot(target);
        const BackupRestoreChoice choice{kRestoreKbn, set, target, false, false};

        app.prompter().clear();
        // Just one answer is queued because No ends the run at the question, without a closing
        // box.
        app.prompter().answer(vbNo);
        EXPECT_EQ(runBackupRestore(choice), BackupRestoreOutcome::NotCompleted);
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(app.prompter().boxes()[0].text, c.question);
        // The second button is No, so pressing Enter without reading removes nothing.
        EXPECT_EQ(app.prompter().boxes()[0].defaultButton, 2);
        EXPECT_EQ(snapshot(target), before) << "No changes nothing";

        app.prompter().clear();
        // Two boxes follow here: Yes for the question, then OK for the one that closes the run.
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        EXPECT_EQ(runBackupRestore(choice), BackupRestoreOutcome::Completed);
        EXPECT_EQ(app.prompter().boxes()[0].text, c.question);
        // The same tree is expected for each case: the changed database is back to its backed-up
        // contents, the missing form is there again, and whatever was added directly in the folder
        // is gone.
        EXPECT_EQ(snapshot(target), (QMap<QString, QByteArray>{{"Osmira.MDB", "as backed up"},
                                                              {"様式.xlsx", "as backed up"},
                                                              {"sub/", {}},
                                                              {"sub/kept.txt", "a sub-folder stays"}}));
    }
}

// A set that cannot be read before the restore (its volumes may lie on further disks, or its
// archive is damaged): the question still says that files the backup does not hold go.
TEST_F(MduBackupTest, TheRestoreQuestionWarnsOfRemovalsItCannotName) {
    const QString expected = QStringLiteral("復元を実行します。\r\n\r\n※復元先フォルダのファイルはバックアップの内容に置き換わり、"
                                            "バックアップに含まれないファイルは削除されます。\r\n\r\nよろしいですか？");
    const QString target = dir("target");
    writeFile(target + "/追加.xlsx", "added since");
    // In the first case the manifest promises two volumes and just 000 is present; in the second
    // the count is right but the volume is no archive. Either way the names inside the backup
    // cannot be listed beforehand.
    const struct {
        const char* name;
        QByteArray manifest;
        QByteArray volume;
    } cases[] = {
        {"two volumes", "a\r\nb\r\nc\r\nBackUpDiskCount = 2\r\n", "PK"},
        {"a damaged archive", "a\r\nb\r\nc\r\nBackUpDiskCount = 1\r\n", "not an archive"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString set = dir(QStringLiteral("set%1").arg(++n));
        writeFile(set + "/Qj_Pelvaro_09.LST", c.manifest);
        writeFile(set + "/Qj_Pelvaro_09.000", c.volume);
        const RestoreRemovals removals = RestoreWouldRemove(set, target, kBackupBaseName);
        // known is what separates "removes nothing" from "cannot tell"; an empty list of names
        // alone would look the same in both cases.
        EXPECT_FALSE(removals.known);
        app.prompter().clear();
        app.prompter().answer(vbNo);
        EXPECT_EQ(runBackupRestore({kRestoreKbn, set, target, false, false}), BackupRestoreOutcome::NotCompleted);
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(app.prompter().boxes()[0].text, expected);
    }
    EXPECT_EQ(readFile(target + "/追加.xlsx"), "added since");
}

// A backup into a folder that already holds a set says that it replaces it, and when it was
// written; No keeps that set as it was.
TEST_F(MduBackupTest, TheBackupQuestionSaysItReplacesTheSetAlreadyThere) {
    const QString source = dir("case");
    writeFile(source + "/Osmira.MDB", "first");
    const QString dest = dir("backups");
    const BackupRestoreChoice choice{kBackupKbn, source, dest, false, false};
    const QString plain = QStringLiteral("バックアップを実行します。\r\nよろしいですか？");

    // The first answer confirms the question, the second closes the box that reports completion.
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    ASSERT_EQ(runBackupRestore(choice), BackupRestoreOutcome::Completed);
    EXPECT_EQ(app.prompter().boxes()[0].text, plain) << "an empty destination replaces nothing";
    // A folder without a set gives an invalid time, which is how "nothing to replace" is told
    // apart from a set with a date.
    EXPECT_FALSE(BackupSetTime(source, kBackupBaseName).isValid());

    const QDateTime written(QDate(2025, 3, 4), QTime(5, 6));
    // The time comes from the manifest file's modification time, so setting that fixes the text of
    // the question. setFileTime needs an open file, and ReadWrite without Truncate keeps the
    // contents.
    QFile manifest(dest + "/Qj_Pelvaro_09.LST");
    ASSERT_TRUE(manifest.open(QIODevice::ReadWrite));
    ASSERT_TRUE(manifest.setFileTime(written, QFileDevice::FileModificationTime));
    manifest.close();
    // Asked with a slash at the end and the base name in lower case; both must lead to the same
    // manifest.
    EXPECT_EQ(BackupSetTime(dest + "/", QStringLiteral("qj_pelvaro_09")), written);
    const auto firstSet = snapshot(dest);
    writeFile(source + "/Osmira.MDB", "second");

    // Each option that is switched on adds its own line ahead of the one about the existing set,
    // and the time is shown to the minute.
    const struct {
        bool subDirs, clearDir;
        QString question;
    } cases[] = {
        {false, false,
         QStringLiteral("バックアップを実行します。\r\n\r\n※バックアップ保存先にあるバックアップ（2025/03/04 05:06 作成）は"
                        "置き換えられます。\r\n\r\nよろしいですか？")},
        {true, true,
         QStringLiteral("バックアップを実行します。\r\n\r\n※サブフォルダもバックアップ対象となります。\r\n"
                        "※バックアップ保存先を全て削除してバックアップします。\r\n"
                        "※バックアップ保存先にあるバックアップ（2025/03/04 05:06 作成）は置き換えられます。\r\n\r\n"
                        "よろしいですか？")},
    };
    for (const auto& c : cases) {
        app.prompter().clear();
        app.prompter().answer(vbNo);
        EXPECT_EQ(runBackupRestore({kBackupKbn, source, dest, c.subDirs, c.clearDir}),
                  BackupRestoreOutcome::NotCompleted);
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(app.prompter().boxes()[0].text, c.question);
        EXPECT_EQ(app.prompter().boxes()[0].defaultButton, 2);
        // Holds for the case with clearDir too: emptying the destination has to wait for the Yes.
        EXPECT_EQ(snapshot(dest), firstSet);
    }

    // Same choice as the first run, now answered with Yes while a set exists; restoring it
    // elsewhere then shows that the newer contents are in the set.
    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    ASSERT_EQ(runBackupRestore(choice), BackupRestoreOutcome::Completed);
    const QString restored = dir("restored");
    ASSERT_TRUE(RestoreFolder(dest, restored, kBackupBaseName));
    EXPECT_EQ(readFile(restored + "/Osmira.MDB"), "second");
}

// A source that holds nothing to archive is refused before any question: the user is told, and
// where its sub-folders hold files, that the sub-folder option takes them. Nothing is asked about
// the set already in the destination, nothing emptied, nothing written; the dialog stays open. A
// source with something to archive is asked about and replaces the set.
TEST_F(MduBackupTest, ASourceWithNothingToArchiveIsRefusedAndTheSetThereStays) {
    const QString dest = dir("backups");
    const QString older = dir("older");
    writeFile(older + "/Osmira.MDB", "the set already there");
    ASSERT_TRUE(BackupFolder(older, dest, kBackupBaseName, 0, false));
    // An ordinary file directly in the destination, which clearing would delete. It makes a
    // clearing that comes too early visible in the snapshot even if the set were written again.
    writeFile(dest + "/memo.txt", "kept unless emptied");
    const auto destBefore = snapshot(dest);
    const QString reference = QStringLiteral("『参照』ボタンを使うと設定が簡単です。");

    // Refused means the check fails with a single box; Replaced means the question is asked and
    // the new set takes the place of the old one.
    enum Expect { Refused, Replaced };
    struct Case {
        const char* name;
        QStringList files;  // made in the source ("name/" a folder)
        bool subDirs;
        Expect expect;
        QString fault;  // the refusal's lines after the source's path
    };
    const QString again = QStringLiteral("設定してください。");
    // Used where there is nothing to suggest; the longer text after it is for a source whose
    // sub-folders do hold files, and it points to the sub-folder option.
    const QString nothing = crlf({QStringLiteral("にはバックアップするファイルがありません。"), again});
    const QString onlyBelow =
        crlf({QStringLiteral("の直下にはバックアップするファイルがありません。"), QStringLiteral("ファイルはサブフォルダにあります。"),
              QStringLiteral("サブフォルダもバックアップする場合は、"), QStringLiteral("『ｻﾌﾞﾌｫﾙﾀﾞもﾊﾞｯｸｱｯﾌﾟ対象とする』に"),
              QStringLiteral("チェックを付けてください。"), QStringLiteral("ほかのフォルダをバックアップする場合は、"),
              QStringLiteral("設定しなおしてください。")});
    // Empty folders do not count as something to archive, even with sub-folders included, and
    // neither do the files of an earlier set or a database journal. The same sub-folder with a
    // case in it is refused without the option and accepted with it.
    const Case cases[] = {
        {"an empty folder", {}, false, Refused, nothing},
        {"only empty sub-folders, with them",
         {"empty/"},
         true,
         Refused,
         crlf({QStringLiteral("にはサブフォルダを含めてバックアップするファイルがありません。"), again})},
        {"only a set of its own and a journal", {"Qj_Pelvaro_09.LST", "Qj_Pelvaro_09.000", "Osmira.MDB-journal"},
         false, Refused, nothing},
        {"cases in sub-folders, without them", {"道路改良/Osmira.MDB", "empty/"}, false, Refused, onlyBelow},
        {"cases in sub-folders, with them", {"道路改良/Osmira.MDB"}, true, Replaced, {}},
        {"a file of its own", {"Osmira.MDB"}, false, Replaced, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir(QStringLiteral("source%1").arg(++n));
        for (const QString& file : c.files) {
            if (file.endsWith('/'))
                QDir().mkpath(source + "/" + file);
            else
                writeFile(source + "/" + file, file.toUtf8());
        }
        // A refusal is tried with and without clearing, because it has to come before the
        // clearing. The accepted cases run once, without it.
        for (const bool clearDir : {false, true}) {
            if (c.expect == Replaced && clearDir)
                continue;
            app.prompter().clear();
            if (c.expect == Refused) {
                app.prompter().answer(vbOK);
                // The result is CheckFailed, not the NotCompleted that answering No gives, so the
                // caller can tell a wrong setting from a declined question.
                EXPECT_EQ(runBackupRestore({kBackupKbn, source, dest, c.subDirs, clearDir}),
                          BackupRestoreOutcome::CheckFailed);
                ASSERT_EQ(app.prompter().boxes().size(), 1) << "no question, no 完了";
                EXPECT_EQ(app.prompter().boxes()[0].text,
                          crlf({QStringLiteral("バックアップ元"), source, c.fault, reference}));
                EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
                EXPECT_EQ(snapshot(dest), destBefore) << "the set there and the rest stay";
                continue;
            }
            app.prompter().answer(vbYes);
            app.prompter().answer(vbOK);
            EXPECT_EQ(runBackupRestore({kBackupKbn, source, dest, c.subDirs, clearDir}),
                      BackupRestoreOutcome::Completed);
            // The question and the completion notice. The first must mention the replacement,
            // since the older set is in the destination each time.
            ASSERT_EQ(app.prompter().boxes().size(), 2);
            EXPECT_TRUE(app.prompter().boxes()[0].text.contains(QStringLiteral("置き換えられます。")));
            EXPECT_EQ(app.prompter().boxes()[1].text, QStringLiteral("バックアップが完了しました。"));
            const QString restored = dir(QStringLiteral("restored%1").arg(n));
            ASSERT_TRUE(RestoreFolder(dest, restored, kBackupBaseName));
            // Each file was written with its own relative path as its contents, so the expected
            // bytes follow from the name. This relies on the first entry of an accepted case being
            // a file, not a folder.
            EXPECT_EQ(readFile(restored + "/" + c.files[0]), c.files[0].toUtf8());
            // The next case starts from the older set again.
            ASSERT_TRUE(BackupFolder(older, dest, kBackupBaseName, 0, false));
        }
    }
}

// ---- Packed lists -------------------------------------------------------------------------------

TEST_F(MduBackupTest, ExtractLzhUnpacksStoredFilesWithJapaneseNamesAndAnswersItsOutcome) {
    const QByteArray list = "01201,札幌市\r\n";
    writeFile(app.path("SIKUCHOU.LZH"),
              lh0Archive({{cp932::encode(QStringLiteral("市区町村.TXT")), cp932::encode(QString::fromUtf8(list))},
                          {"SIKUCHOU.TXT", "plain"}}));
    const QString temp = dir("Temp");
    // Unpacking a list merges into the folder: a file with the same name is replaced and others
    // stay, unlike a restore, which also removes files the backup does not hold.
    writeFile(temp + "/other.txt", "stays");
    writeFile(temp + "/SIKUCHOU.TXT", "replaced");
    // The space and the pattern after the folder are not part of the target path; the files land
    // directly in temp.
    EXPECT_TRUE(ExtractLzh(app.path("SIKUCHOU.LZH"), temp + "/ *.*"));
    EXPECT_EQ(snapshot(temp), (QMap<QString, QByteArray>{{"other.txt", "stays"},
                                                         {"SIKUCHOU.TXT", "plain"},
                                                         {"市区町村.TXT", cp932::encode(QString::fromUtf8(list))}}));

    QByteArray damaged = readFile(app.path("SIKUCHOU.LZH"));
    damaged[damaged.size() - 3] = 'X';  // inside the second file's data: its CRC no longer matches
    writeFile(app.path("BAD.LZH"), damaged);
    const auto before = snapshot(temp);
    // The first file in the archive is intact, but one bad checksum fails the whole call, and the
    // folder must be as it was before.
    EXPECT_FALSE(ExtractLzh(app.path("BAD.LZH"), temp + "/ *.*"));
    EXPECT_EQ(snapshot(temp), before);
    // An archive that does not exist is answered with false as well, here with a plain folder path
    // as the target.
    EXPECT_FALSE(ExtractLzh(app.path("NONE.LZH"), temp));
}

}  // namespace
