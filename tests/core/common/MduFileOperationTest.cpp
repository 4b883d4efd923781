/*
 * Checks the file helpers that MduFileOperation.h brings in: taking extensions from paths, turning
 * numbers into letters, reading ini values, and copying and deleting in the manner of the shell.
 * Most tests walk a table of cases, and the text tests need no fixture. The others build real
 * files under the fixture's folder, call the helper, then look at the disk. Copy results are
 * compared as a sorted listing of paths and contents, so a missing, extra or altered file shows up
 * as a difference. Deletion also consults a scripted prompter and a trash folder inside the test
 * area.
 */
#include "core/common/MduFileOperation.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/TrashInTestFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace pel;
using pel::test::readFile;
using pel::test::TrashInTestFolder;
using pel::test::writeFile;

namespace {

// Every entry below the folder as "relative path=contents" ("relative path/" for folders).
QStringList tree(const QString& folder) {
    QStringList out;
    // Hidden entries are listed too, so a lost dot file is noticed. FollowSymlinks is not set, so
    // a link that points back up the tree is listed but not entered, and the walk ends. A folder
    // that does not exist gives an empty list.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        // A link to a folder also counts as a folder here, so a copied link would show up as
        // "loop/".
        out << (it.fileInfo().isDir() ? relative + QLatin1Char('/')
                                      : relative + QLatin1Char('=') + QString::fromUtf8(readFile(path)));
    }
    // QDirIterator promises no order, so both sides of a comparison have to be sorted.
    out.sort();
    return out;
}

class FileOperation : public pel::test::AppTest {
protected:
    // Without an argument this is the "f/" folder itself, which the copy test wipes between cases.
    // Anything that must survive that belongs outside it.
    QString dir(const QString& relative = QString()) const { return app.path(QStringLiteral("f/") + relative); }
};

TEST(FileOperationText, ExtensionIsTheTextAfterTheLastDot) {
    struct Case {
        QString path, ext;
    };
    // Folder separators do not stop the search for the dot: "C:\a.b\c" has its last dot in the
    // folder name, so the result is "b\c". No dot, or a dot at the very end, gives an empty
    // string.
    const Case cases[] = {
        {QStringLiteral("C:\\a.b\\c"), QStringLiteral("b\\c")},
        {QStringLiteral("C:\\a\\b.xls"), QStringLiteral("xls")},
        {QStringLiteral("/data/a.b/c"), QStringLiteral("b/c")},
        {QStringLiteral("/data/Book"), QString()},
        {QStringLiteral("name."), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFileExt(c.path), c.ext) << c.path.toStdString();
}

TEST(FileOperationText, NumToAlphaGivesOneLetterFor1To26) {
    struct Case {
        int n;
        bool wide, lower;
        QString letter;
    };
    // The letter is counted from 1, so 13 gives M, and 27, 0 and -1 give an empty string instead
    // of wrapping round. The wide rows expect the full-width forms of the same letters.
    const Case cases[] = {
        {1, false, false, QStringLiteral("A")},
        {1, false, true, QStringLiteral("a")},
        {26, true, false, QStringLiteral("Ｚ")},
        {26, true, true, QStringLiteral("ｚ")},
        {13, false, false, QStringLiteral("M")},
        {27, false, false, QString()},
        {0, true, false, QString()},
        {-1, false, false, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumToAlpha(c.n, c.wide, c.lower), c.letter) << c.n << c.wide << c.lower;
}

TEST_F(FileOperation, ReadAppIniReadsTheProgramsFileCutTo254Bytes) {
    // Another program wrote the file, with its own spelling of the name.
    const QString ini = app.programFolder() + QStringLiteral("connect.INI");
    // Each kanji counts as two bytes towards the limit, so 127 of them fill the 254 bytes exactly.
    const QString kanji127 = QString(127, QChar(u'漢'));
    struct Case {
        QString key, written, read;
    };
    // The last row is 1 + 127 * 2 = 255 bytes, one too many. The cut would fall inside the final
    // kanji, so that character is dropped whole and 253 bytes remain.
    const Case cases[] = {
        {QStringLiteral("Host"), QStringLiteral("example.invalid"), QStringLiteral("example.invalid")},
        {QStringLiteral("Long"), QString(300, QLatin1Char('x')), QString(254, QLatin1Char('x'))},
        {QStringLiteral("Exact"), kanji127, kanji127},
        {QStringLiteral("Straddling"), QStringLiteral("a") + kanji127, QStringLiteral("a") + kanji127.chopped(1)},
    };
    // WriteIni gets the full path and returns 0 on failure. Stopping here keeps a failed write
    // from looking like a reading error.
    for (const Case& c : cases)
        ASSERT_NE(WriteIni(QStringLiteral("Update"), c.key, ini, c.written), 0);
    for (const Case& c : cases) {
        // ReadAppIni gets only the bare name, in a different letter case from the file on disk,
        // and must still find it.
        EXPECT_EQ(ReadAppIni(QStringLiteral("Connect.ini"), QStringLiteral("Update"), c.key), c.read)
            << c.key.toStdString();
        EXPECT_EQ(ReadAppIni(QStringLiteral("Connect.ini"), QStringLiteral("Update"), c.key, true), c.read);
    }
    // A missing key, a missing section and a missing file all read as an empty string.
    EXPECT_EQ(ReadAppIni(QStringLiteral("Connect.ini"), QStringLiteral("Update"), QStringLiteral("None")), QString());
    EXPECT_EQ(ReadAppIni(QStringLiteral("Connect.ini"), QStringLiteral("Other"), QStringLiteral("Host")), QString());
    EXPECT_EQ(ReadAppIni(QStringLiteral("Missing.ini"), QStringLiteral("Update"), QStringLiteral("Host")), QString());
}

TEST_F(FileOperation, PathIsFileIsFalseOnlyForPlainFoldersAndMissingPaths) {
    writeFile(dir(QStringLiteral("file.txt")), "x");
    QDir().mkpath(dir(QStringLiteral("plain")));
    QDir().mkpath(dir(QStringLiteral("readonly")));
    // Takes away the write permission, which is the only difference from the "plain" folder.
    QFile::setPermissions(dir(QStringLiteral("readonly")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    struct Case {
        QString path;
        bool isFile;
    };
    const Case cases[] = {
        {dir(QStringLiteral("file.txt")), true},
        {dir(QStringLiteral("plain")), false},
        // A folder with an attribute besides "folder" has always counted as a file.
        {dir(QStringLiteral("readonly")), true},
        {dir(QStringLiteral("missing")), false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathIsFile(c.path), c.isFile) << c.path.toStdString();
    // Gives the write permission back so that the folder can be cleaned up. The checks above use
    // EXPECT, which does not leave the function, so this runs even after a mismatch.
    QFile::setPermissions(dir(QStringLiteral("readonly")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FileOperation, ShellCopyCopiesFilesAndWholeFolders) {
    constexpr qint32 kPasteFolder = 529;  // no confirmation, no question for new folders, exact target names
    constexpr qint32 kPlain = kShellNoConfirmation;
    struct Case {
        const char* what;
        QString from, to;
        qint32 flags;
        bool ok;
        QString resultFolder;  // where the copy should be
        QStringList expected;  // its tree after the copy
    };
    // Mirrors the Case1 files written for every case in the loop below; the two have to be changed
    // together.
    const QStringList caseTree = {QStringLiteral("Hijun.MDB=hijun"), QStringLiteral("Osmira.MDB=osmira"),
                                  QStringLiteral("Sub/"), QStringLiteral("Sub/.hidden=h"),
                                  QStringLiteral("Sub/Map.bmp=map")};
    // Where the copy must fail, resultFolder is mostly the source, to prove it was left untouched.
    // An existing target is treated differently by the flags: with kPasteFolder the contents merge
    // into it, with kPlain the source folder lands inside it under its own name. "Pasted" and
    // "Title" are not created beforehand, so the copy has to make them.
    const Case cases[] = {
        {"folder to a new name", dir(QStringLiteral("Case1")), dir(QStringLiteral("Pasted/Case1 copy")), kPasteFolder,
         true, dir(QStringLiteral("Pasted/Case1 copy")), caseTree},
        {"folder over an existing copy replaces its files and keeps others", dir(QStringLiteral("Case1")),
         dir(QStringLiteral("Existing")), kPasteFolder, true, dir(QStringLiteral("Existing")),
         caseTree + QStringList{QStringLiteral("Extra.txt=extra")}},
        {"folder into an existing folder", dir(QStringLiteral("Case1")), dir(QStringLiteral("Into")), kPlain, true,
         dir(QStringLiteral("Into")),
         QStringList{QStringLiteral("Case1/")} +
             [&] {
                 // Puts the folder name before each entry, so "Sub/Map.bmp=map" becomes
                 // "Case1/Sub/Map.bmp=map".
                 QStringList inner;
                 for (const QString& entry : caseTree)
                     inner << QStringLiteral("Case1/") + entry;
                 return inner;
             }()},
        {"file to a new name",
         dir(QStringLiteral("Case1/Sub/Map.bmp")),
         dir(QStringLiteral("Title/Sketch.bmp")),
         kPlain,
         true,
         dir(QStringLiteral("Title")),
         {QStringLiteral("Sketch.bmp=map")}},
        {"file into an existing folder",
         dir(QStringLiteral("Case1/Hijun.MDB")),
         dir(QStringLiteral("Into2")),
         kPlain,
         true,
         dir(QStringLiteral("Into2")),
         {QStringLiteral("Hijun.MDB=hijun")}},
        {"folder into its own subtree", dir(QStringLiteral("Case1")), dir(QStringLiteral("Case1/Sub/Copy")),
         kPasteFolder, false, dir(QStringLiteral("Case1")), caseTree},
        {"folder onto itself", dir(QStringLiteral("Case1/")), dir(QStringLiteral("Case1")), kPasteFolder, false,
         dir(QStringLiteral("Case1")), caseTree},
        {"file onto itself", dir(QStringLiteral("Case1/Hijun.MDB")), dir(QStringLiteral("Case1")), kPlain, false,
         dir(QStringLiteral("Case1")), caseTree},
        {"missing source",
         dir(QStringLiteral("None")),
         dir(QStringLiteral("NoneCopy")),
         kPasteFolder,
         false,
         dir(QStringLiteral("NoneCopy")),
         {}},
        {"empty target", dir(QStringLiteral("Case1")), QString(), kPasteFolder, false, dir(QStringLiteral("Case1")),
         caseTree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh tree, since an earlier copy would otherwise change what
        // the next one finds.
        QDir(dir()).removeRecursively();
        writeFile(dir(QStringLiteral("Case1/Hijun.MDB")), "hijun");
        writeFile(dir(QStringLiteral("Case1/Osmira.MDB")), "osmira");
        writeFile(dir(QStringLiteral("Case1/Sub/Map.bmp")), "map");
        writeFile(dir(QStringLiteral("Case1/Sub/.hidden")), "h");
        // The same name as a source file but with other contents, so the listing shows whether it
        // was replaced.
        writeFile(dir(QStringLiteral("Existing/Hijun.MDB")), "stale");
        writeFile(dir(QStringLiteral("Existing/Extra.txt")), "extra");
        QDir().mkpath(dir(QStringLiteral("Into")));
        QDir().mkpath(dir(QStringLiteral("Into2")));
        const qint32 result = ShellCopy(c.from, c.to, c.flags);
        // Only zero or not zero is checked; the value of the error code is printed but not fixed
        // by the test.
        EXPECT_EQ(result == 0, c.ok) << result;
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(tree(c.resultFolder), expected);
    }
}

TEST_F(FileOperation, ShellCopyLeavesLinksInsideAFolderOut) {
    writeFile(dir(QStringLiteral("Case1/Osmira.MDB")), "osmira");
    // The link points to the folder that holds it, so a copy that followed it would keep
    // descending into itself. Without the link the test would prove nothing, hence the ASSERT.
    ASSERT_TRUE(QFile::link(dir(QStringLiteral("Case1")), dir(QStringLiteral("Case1/loop"))));
    EXPECT_EQ(ShellCopy(dir(QStringLiteral("Case1")), dir(QStringLiteral("Copy")), 529), 0);
    EXPECT_EQ(tree(dir(QStringLiteral("Copy"))), QStringList{QStringLiteral("Osmira.MDB=osmira")});
}

TEST_F(FileOperation, ShellDeleteSendsToTheTrashWhenUndoIsAllowed) {
    const QString home = app.path(QStringLiteral("home"));
    // A named object lasts until the end of the test, so it still stands when the trash is
    // inspected after the loop.
    const TrashInTestFolder trash(home);
    const QString trashFiles = home + QStringLiteral("/share/Trash/files/");
    struct Case {
        const char* what;
        QString path;
        qint16 flags;
        MsgResult answer;  // to the question before deleting; vbNone: no question expected
        qint32 result;
        QString inTrash;  // the name it should have in the trash, "" when it should not be there
    };
    constexpr MsgResult vbNone = MsgResult(0);
    // The rows share one set of files, so their order matters: the declined row must leave Case1
    // in place for the next row to delete. Flags 64 and 80 both lead to the trash, but only 64
    // expects a question first, and a missing or empty path must return kShellNotFound without
    // asking.
    const Case cases[] = {
        {"user declines", dir(QStringLiteral("Case1")), 64, vbNo, kShellCancelled, QString()},
        {"case folder to the trash", dir(QStringLiteral("Case1")), 64, vbYes, 0, QStringLiteral("Case1")},
        {"sketch map to the trash", dir(QStringLiteral("Map.bmp")), 80, vbNone, 0, QStringLiteral("Map.bmp")},
        {"deleted for good", dir(QStringLiteral("Temp.txt")), kShellNoConfirmation, vbNone, 0, QString()},
        {"folder deleted for good", dir(QStringLiteral("Work")), kShellNoConfirmation, vbNone, 0, QString()},
        {"missing path", dir(QStringLiteral("None")), 64, vbNone, kShellNotFound, QString()},
        {"empty path", QString(), 64, vbNone, kShellNotFound, QString()},
    };
    writeFile(dir(QStringLiteral("Case1/Osmira.MDB")), "osmira");
    writeFile(dir(QStringLiteral("Map.bmp")), "map");
    writeFile(dir(QStringLiteral("Temp.txt")), "temp");
    writeFile(dir(QStringLiteral("Work/inner/a.txt")), "a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the boxes of the previous case, so the count below belongs to this one alone.
        app.prompter().clear();
        if (c.answer != vbNone)
            app.prompter().answer(c.answer);
        EXPECT_EQ(ShellDelete(c.path, c.flags), c.result);
        if (c.answer != vbNone) {
            // Has to stop the test on a mismatch, because first() on an empty list is undefined.
            ASSERT_EQ(app.prompter().boxes().size(), 1);
            const auto& box = app.prompter().boxes().first();
            // The text names Case1, so a new row that expects a question about another path would
            // need its own wording.
            EXPECT_EQ(box.text, QStringLiteral("フォルダ「Case1」をごみ箱に移動しますか？"));
            EXPECT_EQ(box.buttons, MsgButtons::YesNo);
            EXPECT_EQ(box.icon, MsgIcon::Question);
        } else {
            EXPECT_TRUE(app.prompter().boxes().isEmpty());
        }
        if (!c.path.isEmpty()) {
            // The path may remain only after a refusal. A path that was missing from the start
            // passes as well, since it still does not exist.
            EXPECT_EQ(QFileInfo::exists(c.path), c.result == kShellCancelled);
        }
        if (!c.inTrash.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(trashFiles + c.inTrash));
        }
    }
    // The folder must arrive with its contents, not just as a name.
    EXPECT_EQ(readFile(trashFiles + QStringLiteral("Case1/Osmira.MDB")), QByteArray("osmira"));
    // The complete listing also proves that Temp.txt and Work, deleted for good, never reached the
    // trash.
    EXPECT_EQ(QDir(trashFiles).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("Case1"), QStringLiteral("Map.bmp")}));
}

}  // namespace
