/*
 * Checks how text files are cut into lines by writing small files into a temporary directory and
 * reading them back. Each sample goes through the reader line by line and through the separate
 * line count, and both must find the same number of lines. A second test covers a reader without a
 * file, a missing file, and a reader moved from one file to another.
 */
#include "core/platform/text/LineReader.h"

#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pel;

namespace {

QStringList readAll(LineReader& reader) {
    QStringList lines;
    QString line;
    while (reader.readLine(line))
        lines << line;
    return lines;
}

TEST(LineReader, LinesEndAtCrLfOrALoneCrAndCountTheSame) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    const QByteArray longLine(64 * 1024 - 1, 'a');  // its CR ends the first buffer, its LF starts the next
    // In "\r\n\r\r\n" the ends are CR LF, a lone CR and CR LF, hence three empty lines: a CR takes
    // an LF with it only when that LF follows directly.
    const Case cases[] = {
        {"CR LF", "a,b\r\nc\r\n", {"a,b", "c"}},
        {"a lone CR", "a\rb\r\n", {"a", "b"}},
        {"a lone LF belongs to the line", "a\nb\r\n", {"a\nb"}},
        {"no end after the last line", "a\r\nb", {"a", "b"}},
        {"empty lines", "\r\n\r\r\n", {"", "", ""}},
        {"an empty file", "", {}},
        {"CP932", "\x93\x8c\x8b\x9e,\xb6\xc0\r\n", {QStringLiteral("東京,ｶﾀ")}},
        {"a line end across two buffers", longLine + "\r\nb", {QString::fromLatin1(longLine), "b"}},
        {"a lone CR at the end of a buffer", longLine + "\rb", {QString::fromLatin1(longLine), "b"}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("lines.txt"));
        test::writeFile(path, c.bytes);
        LineReader reader;
        ASSERT_TRUE(reader.open(path));
        // An empty file is at its end before the first read, so atEnd() must not depend on a
        // readLine() having failed.
        EXPECT_EQ(reader.atEnd(), c.lines.isEmpty());
        EXPECT_EQ(readAll(reader), c.lines);
        EXPECT_TRUE(reader.atEnd());
        EXPECT_FALSE(reader.failed());
        EXPECT_EQ(reader.linesRead(), c.lines.size());
        EXPECT_EQ(LineReader::countLines(path), c.lines.size());
    }
}

TEST(LineReader, WithoutAFileThereIsNoLine) {
    QTemporaryDir dir;
    LineReader reader;
    EXPECT_TRUE(reader.atEnd());
    QString line;
    EXPECT_FALSE(reader.readLine(line));
    EXPECT_FALSE(reader.open(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(reader.isOpen());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(LineReader::countLines(dir.filePath(QStringLiteral("missing.txt"))), 0);

    // Opening another file starts it from its first line.
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    const QString b = dir.filePath(QStringLiteral("b.txt"));
    test::writeFile(a, "1\r\n2\r\n");
    test::writeFile(b, "x\r\n");
    ASSERT_TRUE(reader.open(a));
    ASSERT_TRUE(reader.readLine(line));
    ASSERT_TRUE(reader.open(b));
    EXPECT_EQ(readAll(reader), QStringList{"x"});
    EXPECT_EQ(reader.linesRead(), 1);
    reader.close();
    EXPECT_TRUE(reader.atEnd());
}

}  // namespace
