/*
 * Builds zip and LZH archives in a temporary folder, runs archive::extractAll or
 * archive::listFiles on them, and compares the outcome with what was packed. Both calls answer
 * with a bool and fill in a reason, which the tests show to the user of a failed check or compare
 * with the expected text. Extraction is judged by what lands on disk, listing by the names it
 * returns and their order. The table-driven extraction tests give each case a numbered folder of
 * its own, so one case's files cannot affect the next.
 */
#include "core/platform/archive/Archive.h"

#include "support/ArchiveFiles.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

class ArchiveTest : public ::testing::Test {
protected:
    // A new, empty folder to extract into.
    QString folder(const QString& name) {
        // mkpath also succeeds on a folder that already exists and does not clear it, so the
        // result is empty only if the name has not been used before in the same test.
        const QString path = dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    // The bytes of every file under the folder, by relative name.
    qint64 bytesUnder(const QString& path) {
        qint64 total = 0;
        // Hidden and Subdirectories are both needed: without them a dot file, or an entry such as
        // sub/b.bin, would go uncounted and the limit check could pass wrongly.
        QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            total += QFileInfo(it.next()).size();
        return total;
    }

    // GoogleTest constructs a new fixture for each test, so names like a.zip and into1 can recur
    // between tests. The folder and its contents are removed when the fixture is destroyed.
    QTemporaryDir dir;
};

// Each file and all of them together may unpack only so far; the count is of what is written,
// so a file of zeros that packs to almost nothing is caught as well as a plainly large one.
TEST_F(ArchiveTest, UnpackingStopsAtTheLimitsOfOneFileAndOfTheWhole) {
    const QByteArray zeros(1 << 20, '\0');  // packs to a few kilobytes
    writeRawZip(dir.filePath("zeros.zip"), {{"zeros.bin", zeros}});
    writeRawZip(dir.filePath("two.zip"), {{"a.bin", QByteArray(600, 'a')}, {"sub/b.bin", QByteArray(600, 'b')}});
    writeFile(dir.filePath("two.lzh"), lh0Archive({{"a.bin", QByteArray(600, 'a')}, {"b.bin", QByteArray(600, 'b')}}));
    // Keeps the 65536 case meaningful: the packed file is under 20000 bytes while its content is
    // 1048576, so only a count of unpacked bytes can exceed that limit.
    ASSERT_LT(QFileInfo(dir.filePath("zeros.zip")).size(), 20000);

    // Limits are inclusive, and each is tried at its exact edge. A 600-byte file passes at 600 and
    // is refused at 599. Two of them make 1200, so a total of 1199 lets a.bin through (600) and
    // refuses sub/b.bin, the entry that crosses it. Where one limit is under test, the other is
    // set high enough not to interfere.
    const struct {
        const char* archive;
        archive::Limits limits;
        const char* refused;  // the entry named, or nullptr when all of it unpacks
        const char* why;
    } cases[] = {
        {"zeros.zip", {1 << 20, 1 << 20}, nullptr, ""},
        {"zeros.zip",
         {(1 << 20) - 1, qint64(1) << 30},
         "zeros.bin",
         "展開すると大きすぎるファイルです（上限 1048575 バイト）"},
        {"zeros.zip", {qint64(1) << 30, 65536}, "zeros.bin", "展開すると全体が大きすぎます（上限 65536 バイト）"},
        {"two.zip", {600, 1200}, nullptr, ""},
        {"two.zip", {599, 1200}, "a.bin", "展開すると大きすぎるファイルです（上限 599 バイト）"},
        {"two.zip", {600, 1199}, "sub/b.bin", "展開すると全体が大きすぎます（上限 1199 バイト）"},
        {"two.lzh", {600, 1200}, nullptr, ""},
        {"two.lzh", {600, 1000}, "b.bin", "展開すると全体が大きすぎます（上限 1000 バイト）"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.archive << " " << c.limits.entryBytes << " " << c.limits.archiveBytes);
        // A fresh folder per case, since bytesUnder must count only what this extraction wrote.
        const QString into = folder(QStringLiteral("into%1").arg(++n));
        QString why;
        EXPECT_EQ(archive::extractAll(dir.filePath(c.archive), into, why, c.limits), c.refused == nullptr);
        // A refusal reads as the reason, then ": " and the entry's name, for example ending in ":
        // a.bin" for the limit of 599. Success must leave the text empty.
        if (c.refused)
            EXPECT_EQ(why, QString::fromUtf8(c.why) + QStringLiteral(": ") + QString::fromUtf8(c.refused));
        else
            EXPECT_EQ(why, QString());
        // Nothing past the limits ever reached the disk.
        EXPECT_LE(bytesUnder(into), c.limits.archiveBytes);
    }
}

TEST_F(ArchiveTest, TheLimitsLieFarAboveAnyCaseFolder) {
    const archive::Limits limits;
    // The cast matters: 2 shifted by 30 is 2147483648, one more than a 32-bit int holds.
    EXPECT_GE(limits.entryBytes, qint64(2) << 30);
    // With a smaller total, a single file within its own limit could still be refused by the limit
    // on the whole.
    EXPECT_GE(limits.archiveBytes, limits.entryBytes);
    const QByteArray data(300000, 'x');
    writeRawZip(dir.filePath("plain.zip"), {{"Osmira.MDB", data}, {"sub/Hikaku.MDB", data}});
    QString why;
    ASSERT_TRUE(archive::extractAll(dir.filePath("plain.zip"), folder("plain"), why)) << why.toStdString();
    EXPECT_EQ(readFile(dir.filePath("plain/sub/Hikaku.MDB")), data);
}

// A tree hundreds of levels deep comes out whole (what it costs is the benchmark's), and the
// entries may come in any order: deeper, back up, into another branch, down again.
TEST_F(ArchiveTest, DeepTreesAndEntriesInAnyOrderComeOutWhole) {
    QList<ArchiveItem> items;
    QByteArray deep;
    // Each pass adds one "d/" and lists that folder as an entry, so the last path is 300 levels
    // and 600 characters long.
    for (int level = 0; level < 300; ++level) {
        deep += "d/";
        items.append(ArchiveItem{deep, {}, ArchiveItem::Folder});
    }
    items.append(ArchiveItem{deep + "bottom.txt", "bottom"});
    // Jumps from level 300 back up to level 2, into a folder that was entered long before.
    items.append(ArchiveItem{"d/d/mid.txt", "mid"});
    items.append(ArchiveItem{"e/f/g/", {}, ArchiveItem::Folder});
    items.append(ArchiveItem{"e/x.txt", "x"});
    // No entry names the folder h, so extraction has to create it for the file.
    items.append(ArchiveItem{"e/f/g/h/y.txt", "y"});
    items.append(ArchiveItem{"top.txt", "top"});
    items.append(ArchiveItem{"e/f/z.txt", "z"});
    // Returns to the deepest branch after the detour through e, and goes one level further into a
    // folder that has no entry of its own.
    items.append(ArchiveItem{deep + "d/again.txt", "again"});
    writeRawZip(dir.filePath("deep.zip"), items);

    const QString into = folder("deep");
    QString why;
    ASSERT_TRUE(archive::extractAll(dir.filePath("deep.zip"), into, why)) << why.toStdString();
    for (const auto& [name, data] :
         std::initializer_list<std::pair<QByteArray, QByteArray>>{{deep + "bottom.txt", "bottom"},
                                                                  {"d/d/mid.txt", "mid"},
                                                                  {"e/x.txt", "x"},
                                                                  {"e/f/g/h/y.txt", "y"},
                                                                  {"top.txt", "top"},
                                                                  {"e/f/z.txt", "z"},
                                                                  {deep + "d/again.txt", "again"}}) {
        // The name is cut to 40 characters because the deep ones would flood the failure message.
        EXPECT_EQ(readFile(into + QLatin1Char('/') + QString::fromUtf8(name)), data) << name.left(40).toStdString();
    }
}

// A link or a file where a folder or file of the archive goes is never written through.
TEST_F(ArchiveTest, ALinkOrFileInTheWayIsRefused) {
    // Target of the links planted below. It lies beside the extraction folders, so a write that
    // followed a link would show up here.
    const QString outside = folder("outside");
    // One entry with two parent folders gives three places for an obstacle: a, a/b and a/b/c.txt.
    writeRawZip(dir.filePath("a.zip"), {{"a/b/c.txt", "c"}});
    const struct {
        const char* name;
        std::function<void(const QString&)> prepare;
    } cases[] = {
        {"a link for a folder", [&](const QString& into) { QFile::link(outside, into + "/a"); }},
        {"a link for a deeper folder",
         [&](const QString& into) {
             QDir().mkpath(into + "/a");
             QFile::link(outside, into + "/a/b");
         }},
        {"a file for a folder",
         [&](const QString& into) {
             QDir().mkpath(into + "/a");
             writeFile(into + "/a/b", "file");
         }},
        {"a link for the file",
         [&](const QString& into) {
             QDir().mkpath(into + "/a/b");
             // The link dangles, as outside/c.txt does not exist. Opening it for writing would
             // create that file, which the emptiness check would then catch.
             QFile::link(outside + "/c.txt", into + "/a/b/c.txt");
         }},
        {"a folder for the file", [&](const QString& into) { QDir().mkpath(into + "/a/b/c.txt"); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString into = folder(QStringLiteral("into%1").arg(++n));
        // The obstacle has to stand before extraction starts; each case plants it in its own
        // folder.
        c.prepare(into);
        QString why;
        EXPECT_FALSE(archive::extractAll(dir.filePath("a.zip"), into, why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_TRUE(QDir(outside).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

// The files an archive holds, named as extraction places them, without writing anything; what
// extraction refuses is refused here too.
TEST_F(ArchiveTest, ListingNamesTheFilesAsExtractionPlacesThem) {
    const QString source = folder("source");
    for (const char* name : {"Osmira.MDB", "sub/深い.txt", "様式.xlsx"})
        writeFile(source + QLatin1Char('/') + QString::fromUtf8(name), "x");
    QString made;
    // The folder entry "sub/" is packed too, yet is absent from the expected names: a listing
    // holds files only.
    ASSERT_TRUE(archive::writeZip(dir.filePath("a.zip"), source, {"Osmira.MDB", "sub/", "sub/深い.txt", "様式.xlsx"}, made))
        << made.toStdString();
    // The "." and the empty part between the slashes drop out, so "./a//b.txt" is listed as
    // "a/b.txt"; the folder "c/" is not listed.
    writeRawZip(dir.filePath("dots.zip"), {{"./a//b.txt", "b"}, {"c/", {}, ArchiveItem::Folder}});
    writeFile(dir.filePath("a.lzh"), lh0Archive({{"SIKUCHOU.TXT", "a"}, {"\x8e\x73.TXT", "b"}}));  // 市.TXT in CP932
    const struct {
        const char* archive;
        QStringList names;
    } fine[] = {
        {"a.zip", {"Osmira.MDB", "sub/深い.txt", "様式.xlsx"}},
        {"a.lzh", {"SIKUCHOU.TXT", "市.TXT"}},
        {"dots.zip", {"a/b.txt"}},
    };
    for (const auto& c : fine) {
        SCOPED_TRACE(c.archive);
        QStringList names;
        QString why;
        EXPECT_TRUE(archive::listFiles(dir.filePath(c.archive), names, why)) << why.toStdString();
        // QStringList compares element by element, so the order of the names counts as well.
        EXPECT_EQ(names, c.names);
    }

    // The harmless a.txt comes first here and in link.zip, so a good entry at the front must not
    // save the archive: one refused entry fails the whole listing.
    writeRawZip(dir.filePath("dotdot.zip"), {{"a.txt", "a"}, {"../x", "escapes"}});
    writeRawZip(dir.filePath("link.zip"), {{"a.txt", "a"}, {"l", "/etc/passwd", ArchiveItem::SymLink}});
    writeFile(dir.filePath("junk.zip"), "not an archive");
    // none.zip is never written and stands for a missing file, while junk.zip exists but holds
    // plain text.
    for (const char* bad : {"dotdot.zip", "link.zip", "junk.zip", "none.zip"}) {
        SCOPED_TRACE(bad);
        QStringList names;
        QString why;
        EXPECT_FALSE(archive::listFiles(dir.filePath(bad), names, why));
        EXPECT_FALSE(why.isEmpty());
    }
}

}  // namespace
