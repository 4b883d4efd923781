/*
 * Runs the file and path helpers against real files and compares the results with tables of
 * expected values. The path-text tests need no files. Those built on the Files fixture work in a
 * folder f/ under the test application's own path, which SetUp makes before the test body runs.
 * Several tables depend on the order of their rows, because a call made for one row changes the
 * folder that later rows see. The last test sets up its own application and context, since it
 * needs separate program and data folders.
 */
#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

using namespace pel;
using pel::test::readFile;
using pel::test::writeFile;

namespace {

// setPermissions replaces the whole permission set, so leaving out the write flags takes writing
// away. Call it after the contents are written.
void makeReadOnly(const QString& path) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ExeOwner);
}

class Files : public pel::test::AppTest {
protected:
    // The argument is joined as text behind "f/", so the default gives the folder itself with its
    // trailing slash.
    QString dir(const QString& relative = QString()) const { return app.path(QStringLiteral("f/") + relative); }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(dir())); }
};

// An empty path stays empty, so it can't turn into the root folder "/". Either kind of slash at
// the end counts as a separator, but the one added is "/".
TEST(FilePaths, AddBackslashEndsAFolderWithOneSeparator) {
    struct Case {
        QString path, expected;
    };
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("C:\\"), QStringLiteral("C:\\")},
        {QStringLiteral("/data/case"), QStringLiteral("/data/case/")},
        {QStringLiteral("/data/case/"), QStringLiteral("/data/case/")},
        // The test looks at the right-trimmed text but appends to the path as passed.
        {QStringLiteral("/data/case  "), QStringLiteral("/data/case  /")},
        {QStringLiteral("/data/case/  "), QStringLiteral("/data/case/  ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddBackslash(c.path), c.expected) << c.path.toStdString();
}

TEST(FilePaths, NamesAndExtensionsAreTakenFromTheText) {
    struct Case {
        QString path, fileName, stripped;
    };
    // GetFileName needs a separator in the text: "Book" and "a.tar.gz" have none and give an empty
    // name, as does a path ending in one. StripExtension cuts at the last "." alone, so "a.tar.gz"
    // loses just ".gz".
    const Case cases[] = {
        {QStringLiteral("/data/case/Osmira.MDB"), QStringLiteral("Osmira.MDB"), QStringLiteral("/data/case/Osmira")},
        {QStringLiteral("C:\\a\\b.xls"), QStringLiteral("b.xls"), QStringLiteral("C:\\a\\b")},
        {QStringLiteral("/data/case/"), QString(), QStringLiteral("/data/case/")},
        {QStringLiteral("Book"), QString(), QStringLiteral("Book")},
        // The last "." anywhere counts, even in a folder name.
        {QStringLiteral("/data/v1.2/readme"), QStringLiteral("readme"), QStringLiteral("/data/v1")},
        {QStringLiteral("a.tar.gz"), QString(), QStringLiteral("a.tar")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(GetFileName(c.path), c.fileName);
        EXPECT_EQ(StripExtension(c.path), c.stripped);
    }
}

TEST_F(Files, ExistenceTellsFilesFromFolders) {
    writeFile(dir(QStringLiteral("a.txt")), "x");
    struct Case {
        QString path;
        // `made` is what MakeFolder returns, not whether the folder exists afterwards.
        bool file, folder, made;
    };
    const Case cases[] = {
        {dir(QStringLiteral("a.txt")), true, false, false},
        {dir(), false, true, false},
        {dir(QStringLiteral("missing")), false, false, true},
        {dir(QStringLiteral("no/such")), false, false, false},  // the parent must exist
        {QString(), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FileExists(c.path), c.file);
        EXPECT_EQ(FolderExists(c.path), c.folder);
        // In these cases an existing path comes back unchanged, and a path that names nothing
        // gives an empty string.
        EXPECT_EQ(ShortPathName(c.path), c.file || c.folder ? c.path : QString());
        // This comes after the checks above because it changes the disk: for "missing" they must
        // see no folder, and the check below must see one.
        EXPECT_EQ(MakeFolder(c.path), c.made);  // an existing folder gives False
        // For a.txt both flags are false, so a file standing under the name must not have been
        // turned into a folder.
        EXPECT_EQ(FolderExists(c.path), c.folder || c.made);
    }
}

TEST_F(Files, KillFileDeletesMatchingFilesOnly) {
    struct Case {
        QString pattern;
        QStringList left;
    };
    // The order is the one QDir::Name gives, with capitals before small letters, so "Book.xls"
    // stands before "a.TXT". The `left` lists must keep to it.
    const QStringList all = {QStringLiteral("Book.xls"), QStringLiteral("a.TXT"),  QStringLiteral("b.txt"),
                             QStringLiteral("noext"),    QStringLiteral("ro.txt"), QStringLiteral("sub")};
    // Matching ignores letter case, so "*.txt" and "?.txt" both take a.TXT. "*.*" also takes
    // noext, which has no dot. A pattern that names the folder sub deletes nothing.
    const Case cases[] = {
        // Read-only files and folders stay.
        {QStringLiteral("*.*"), {QStringLiteral("ro.txt"), QStringLiteral("sub")}},
        {QStringLiteral("*.txt"),
         {QStringLiteral("Book.xls"), QStringLiteral("noext"), QStringLiteral("ro.txt"), QStringLiteral("sub")}},
        {QStringLiteral("?.txt"),
         {QStringLiteral("Book.xls"), QStringLiteral("noext"), QStringLiteral("ro.txt"), QStringLiteral("sub")}},
        {QStringLiteral("Book.xls"),
         {QStringLiteral("a.TXT"), QStringLiteral("b.txt"), QStringLiteral("noext"), QStringLiteral("ro.txt"),
          QStringLiteral("sub")}},
        {QStringLiteral("sub"), all},
        {QStringLiteral("none.*"), all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        // Start afresh for each pattern, or the files deleted for the one before would be missing
        // here. This removes f/ itself too, and the mkpath of f/sub below brings both folders
        // back.
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir(QStringLiteral("sub")));
        // The first five names are files. The sixth, sub, is the folder made above.
        for (const QString& name : all.mid(0, 5))
            writeFile(dir(name), "x");
        writeFile(dir(QStringLiteral("sub/inner.txt")), "x");
        // This has to follow the writing of ro.txt. It is what makes the file survive "*.*" and
        // "*.txt", which match its name.
        makeReadOnly(dir(QStringLiteral("ro.txt")));
        KillFile(dir(c.pattern));
        EXPECT_EQ(QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), c.left);
        // The file inside sub has a name that "*.*" and "*.txt" match, so finding it shows that
        // KillFile doesn't go down into folders.
        EXPECT_TRUE(QFile::exists(dir(QStringLiteral("sub/inner.txt"))));
    }
    // An empty pattern and a folder that doesn't exist have no result to compare. The test passes
    // if both calls return without throwing.
    KillFile(QString());
    KillFile(app.path(QStringLiteral("no/such/*.*")));
}

TEST_F(Files, SafeFileCopyReplacesTheTargetOrLeavesItWhole) {
    writeFile(dir(QStringLiteral("src.bin")), "new contents");
    QDir().mkpath(dir(QStringLiteral("folder")));
    struct Case {
        const char* what;
        QString from, to;
        bool ok;
        // What readFile must give for the target after the call. "<unreadable>" stands where no
        // target file may have appeared.
        QByteArray targetAfter;
    };
    // These targets must exist before the loop: old.bin is to be replaced, and locked.bin must
    // keep its text when the copy is refused.
    writeFile(dir(QStringLiteral("old.bin")), "old");
    writeFile(dir(QStringLiteral("locked.bin")), "locked");
    makeReadOnly(dir(QStringLiteral("locked.bin")));
    const Case cases[] = {
        {"new target", dir(QStringLiteral("src.bin")), dir(QStringLiteral("copy.bin")), true, "new contents"},
        {"replaced target", dir(QStringLiteral("src.bin")), dir(QStringLiteral("old.bin")), true, "new contents"},
        {"read-only target", dir(QStringLiteral("src.bin")), dir(QStringLiteral("locked.bin")), false, "locked"},
        {"missing source", dir(QStringLiteral("none.bin")), dir(QStringLiteral("x.bin")), false, "<unreadable>"},
        {"source is a folder", dir(QStringLiteral("folder")), dir(QStringLiteral("y.bin")), false, "<unreadable>"},
        {"missing target folder", dir(QStringLiteral("src.bin")), dir(QStringLiteral("no/z.bin")), false,
         "<unreadable>"},
        {"empty target", dir(QStringLiteral("src.bin")), QString(), false, "<unreadable>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SafeFileCopy(c.from, c.to), c.ok);
        EXPECT_EQ(readFile(c.to), c.targetAfter);
    }
    // A folder as the target has no contents to compare, so it stands outside the table: the copy
    // must fail and the folder must remain.
    EXPECT_FALSE(SafeFileCopy(dir(QStringLiteral("src.bin")), dir(QStringLiteral("folder"))));
    EXPECT_TRUE(QFileInfo(dir(QStringLiteral("folder"))).isDir());
    // Nothing is left behind beside the targets.
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("copy.bin"), QStringLiteral("locked.bin"), QStringLiteral("old.bin"),
                           QStringLiteral("src.bin")}));
}

TEST_F(Files, ImageTypeComesFromTheFirstBytes) {
    struct Case {
        const char* name;
        QByteArray bytes;
        qint16 type;
    };
    // The byte counts are given because a literal with \x00 in it would otherwise end there.
    // "Exif" is a literal of its own since its E would be read as another hex digit of \x10. Two
    // bytes, "BM", are enough for type 1, while type 3 needs the three bytes FF D8 FF, so FF D8
    // alone gives 0.
    const Case cases[] = {
        {"bitmap", QByteArray("BM\x36\x00\x00\x00", 6), 1},
        {"short bitmap", QByteArray("BM"), 1},
        {"jfif", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), 3},
        {"exif, as cameras and phones write", QByteArray("\xFF\xD8\xFF\xE1\x00\x10" "Exif", 10), 3},
        {"another marker", QByteArray("\xFF\xD8\xFF\xDB\x00\x43", 6), 3},
        {"short jpeg", QByteArray("\xFF\xD8\xFF", 3), 3},
        {"two bytes of a jpeg", QByteArray("\xFF\xD8", 2), 0},
        {"not a jpeg", QByteArray("\xFF\xD8\xFE\xE0", 4), 0},
        {"png", QByteArray("\x89PNG\r\n\x1A\n", 8), 0},
        {"gif", QByteArray("GIF89a"), 0},
        {"empty", QByteArray(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case names carry no file extension, so the type can't come from the file name.
        const QString path = dir(QString::fromLatin1(c.name));
        writeFile(path, c.bytes);
        EXPECT_EQ(GetImageType(path), c.type);
    }
    // A missing file and a folder give 0, like contents of an unknown kind.
    EXPECT_EQ(GetImageType(dir(QStringLiteral("missing.bmp"))), 0);
    EXPECT_EQ(GetImageType(dir()), 0);
}

TEST_F(Files, DiskFreeFiguresDescribeTheVolumeOfThePath) {
    struct Case {
        QString path;
        bool ok;
    };
    // A target folder not made yet is measured on the volume it will be made on.
    const Case cases[] = {{dir(), true}, {dir(QStringLiteral("later/backup")), true}, {QString(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Starting from -1 shows that the call itself writes the zeros expected on failure.
        qint32 sectors = -1, bytes = -1, freeClusters = -1, total = -1;
        const qint32 result = GetDiskFreeInfo(c.path, sectors, bytes, freeClusters, total);
        EXPECT_EQ(result != 0, c.ok);
        if (!c.ok) {
            EXPECT_EQ(QList<qint32>({sectors, bytes, freeClusters, total}), QList<qint32>({0, 0, 0, 0}));
            continue;
        }
        // The sector size is fixed, but the other figures depend on the machine, so they are held
        // to ranges. A count that wrapped round to a negative number in 32 bits would fail them.
        EXPECT_EQ(bytes, 512);
        EXPECT_GE(sectors, 1);
        EXPECT_GT(total, 0);
        EXPECT_GE(total, freeClusters);
        EXPECT_GE(freeClusters, 0);
    }
}

TEST_F(Files, NamesGivenByOthersAreFoundIgnoringLetterCase) {
    QDir().mkpath(dir(QStringLiteral("Import")));
    writeFile(dir(QStringLiteral("Import/Code.Ini")), "x");
    // Where the file system tells letter case apart this is a second file beside Code.Ini, so an
    // exact match can be told from one that ignores case.
    writeFile(dir(QStringLiteral("Import/code.ini")), "y");
    writeFile(dir(QStringLiteral("Import/Data.CSV")), "z");
    struct Case {
        QString asked, found;
    };
    // Folder names are matched ignoring case too, and a trailing slash is kept. When the last part
    // isn't found the whole path comes back as asked, so "import" isn't corrected to "Import" in
    // the none.csv case.
    const Case cases[] = {
        {dir(QStringLiteral("Import/Code.Ini")), dir(QStringLiteral("Import/Code.Ini"))},  // the exact name wins
        {dir(QStringLiteral("Import/code.ini")), dir(QStringLiteral("Import/code.ini"))},
        {dir(QStringLiteral("import/data.csv")), dir(QStringLiteral("Import/Data.CSV"))},
        {dir(QStringLiteral("IMPORT/")), dir(QStringLiteral("Import/"))},
        {dir(QStringLiteral("import/none.csv")), dir(QStringLiteral("import/none.csv"))},  // as given
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findPathIgnoringCase(c.asked), c.found) << c.asked.toStdString();
}

TEST(ProgramFiles, TheDataFolderIsLookedAtBeforeTheProgramFolder) {
    pel::test::TestApp app;
    const QString program = app.path(QStringLiteral("installed/"));
    const QString data = app.path(QStringLiteral("userdata/"));
    QDir().mkpath(program);
    QDir().mkpath(data);
    AppContext context(program, data);
    // findProgramFile takes no folders as arguments, so the context must be installed before it is
    // called.
    context.install();
    writeFile(program + QStringLiteral("Connect.ini"), "program");
    writeFile(program + QStringLiteral("Option.ini"), "program");
    writeFile(data + QStringLiteral("OPTION.INI"), "data");
    EXPECT_EQ(findProgramFile(QStringLiteral("connect.INI")), program + QStringLiteral("Connect.ini"));
    // The data folder wins although the program folder holds the exact spelling: the folder order
    // comes before the letter case.
    EXPECT_EQ(findProgramFile(QStringLiteral("Option.ini")), data + QStringLiteral("OPTION.INI"));
    // A file in neither folder gets a path in the data folder, under the name as asked.
    EXPECT_EQ(findProgramFile(QStringLiteral("Import.ini")), data + QStringLiteral("Import.ini"));
}

}  // namespace
