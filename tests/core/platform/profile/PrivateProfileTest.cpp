/*
 * Runs the profile functions on real INI files in a temporary folder and checks both the values
 * read back and the bytes left on disk. A test seeds a file with writeText or writeRaw, calls the
 * functions, and compares through readString, readText or readRaw. Reading is lenient about line
 * ends, letter case and blanks, while a write puts out CR LF throughout and refuses names or texts
 * that would read back as something else. The last tests cover writeWholeString and
 * readWholeString, which keep a text that CP932 cannot hold in a second key beside the first.
 */
#include "core/platform/profile/PrivateProfile.h"

#include "core/platform/text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// GoogleTest builds a new fixture for each test, so the tests share no files, and the folder goes
// with the fixture. path() merely joins names: until a test writes, the file does not exist.
class PrivateProfile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& name = QStringLiteral("Test.ini")) const { return m_dir.filePath(name); }

    // The file is opened without QIODevice::Text, so a lone LF or CR lands on disk as given on
    // every platform. A failed ASSERT here leaves this helper but not the test that called it.
    void writeRaw(const QByteArray& bytes, const QString& name = QStringLiteral("Test.ini")) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The file's text as written in CP932.
    void writeText(const QString& text, const QString& name = QStringLiteral("Test.ini")) const {
        writeRaw(cp932::encode(text), name);
    }
    // A file that cannot be opened reads as empty bytes, so a missing file and an empty one look
    // alike here; a test that must tell them apart asks QFileInfo::exists.
    QByteArray readRaw(const QString& name = QStringLiteral("Test.ini")) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString readText(const QString& name = QStringLiteral("Test.ini")) const { return cp932::decode(readRaw(name)); }

private:
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(PrivateProfile, StoresJapaneseNamesAndValuesInCp932) {
    const QString section = QStringLiteral("設定");
    const QString key = QStringLiteral("ﾊﾞｰｼﾞｮﾝ");
    const QString value = QStringLiteral("令和２年");
    // The bytes expected below are "[", 90dd 92e8, "]" and CR LF for the header, then seven single
    // bytes from ca to dd for the key, 3d for "=", and four pairs for the value, whose full-width
    // digit is 8251.
    ASSERT_TRUE(profile::writeString(path(), section, key, value));

    // Half-width katakana take one byte each, the rest two; lines end with CR LF.
    EXPECT_EQ(readRaw(), QByteArray::fromHex("5b90dd92e85d0d0a"
                                             "cadeb0bcdeaedd3d97df98618251944e0d0a"));
    EXPECT_EQ(profile::readString(path(), section, key), value);
    EXPECT_EQ(profile::readSection(path(), section), QStringList{key + QLatin1Char('=') + value});
    EXPECT_EQ(profile::sectionNames(path()), QStringList{section});
}

TEST_F(PrivateProfile, KeepsLongValuesWhole) {
    // Any cut to a fixed byte length belongs to the callers that need it.
    const QString value = QString(200, QChar(0x6F22));  // 400 bytes
    ASSERT_TRUE(profile::writeString(path(), QStringLiteral("S"), QStringLiteral("K"), value));
    EXPECT_EQ(profile::readString(path(), QStringLiteral("S"), QStringLiteral("K")), value);
}

TEST_F(PrivateProfile, MissingFileGivesTheDefaultAndEmptyLists) {
    EXPECT_EQ(profile::readString(path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_TRUE(profile::readSection(path(), QStringLiteral("S")).isEmpty());
    EXPECT_TRUE(profile::sectionNames(path()).isEmpty());
    // Deleting reports whether the entry is gone afterwards, not whether it was there, so a
    // missing file counts as success.
    EXPECT_TRUE(profile::deleteKey(path(), QStringLiteral("S"), QStringLiteral("K")));
    EXPECT_TRUE(profile::deleteSection(path(), QStringLiteral("S")));
    EXPECT_FALSE(QFileInfo::exists(path())) << "deleting from a missing file must not create it";
}

// One small file and one lookup in it; what names the case in a failure message.
struct ReadCase {
    const char* what;
    const char* file;  // UTF-8 source text, stored in CP932
    const char* section;
    const char* key;
    const char* expected;  // "<default>" when the default must come back
};

class PrivateProfileRead : public PrivateProfile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PrivateProfileRead, FindsTheValue) {
    const ReadCase& c = GetParam();
    writeText(QString::fromUtf8(c.file));
    // The default passed in is a text that no case stores, so an empty value that was found ("")
    // differs from a key that was not.
    EXPECT_EQ(profile::readString(path(), QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                  QStringLiteral("<default>")),
              QString::fromUtf8(c.expected))
        << c.what;
}

// Blanks go before quotes do: the value written as blanks, " a " in quotes, and blanks again is
// first trimmed, then loses one matching pair of quotes, and keeps the blanks inside. The
// full-width space is not trimmed. The first section of a name hides later ones even when it lacks
// the key, so X=1 under [S] and K=2 under [s] give the default for K. The tests are named by
// index, because GoogleTest allows no blanks or punctuation in such names.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateProfileRead,
    ::testing::Values(ReadCase{"ASCII case ignored", "[Main]\r\nPath=C:\\x\r\n", "MAIN", "path", "C:\\x"},
                      ReadCase{"other letters' case ignored", "[ΩＡ]\r\nｋｅｙ=1\r\n", "ωａ", "ＫＥＹ", "1"},
                      ReadCase{"blanks around names and value", "  [ Main ]  \r\n\t Key \t=  a b  \r\n", "Main", "Key",
                               "a b"},
                      ReadCase{"full-width space is part of the value", "[S]\r\nK=　値　\r\n", "S", "K", "　値　"},
                      ReadCase{"double quotes removed", "[S]\r\nK=  \" a \"  \r\n", "S", "K", " a "},
                      ReadCase{"single quotes removed", "[S]\r\nK='x'\r\n", "S", "K", "x"},
                      ReadCase{"only one pair removed", "[S]\r\nK=\"\"x\"\"\r\n", "S", "K", "\"x\""},
                      ReadCase{"unmatched quotes kept", "[S]\r\nK=\"x'\r\n", "S", "K", "\"x'"},
                      ReadCase{"a lone quote kept", "[S]\r\nK=\"\r\n", "S", "K", "\""},
                      ReadCase{"equals sign inside the value", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
                      ReadCase{"empty value is not the default", "[S]\r\nK=\r\n", "S", "K", ""},
                      ReadCase{"LF line ends", "[A]\nK=1\n[B]\nK=2\n", "B", "K", "2"},
                      ReadCase{"lone CR line ends", "[A]\rK=1\r[B]\rK=2\r", "B", "K", "2"},
                      ReadCase{"mixed line ends, no final line end", "[A]\r\nK=1\n[B]\rK=2", "B", "K", "2"},
                      ReadCase{"first section of a name wins", "[S]\r\nX=1\r\n[s]\r\nK=2\r\n", "S", "K", "<default>"},
                      ReadCase{"first key of a name wins", "[S]\r\nK=1\r\nk=2\r\n", "S", "K", "1"},
                      ReadCase{"key of another section", "[A]\r\nK=1\r\n[B]\r\nX=2\r\n", "B", "K", "<default>"},
                      ReadCase{"lines before any section belong to none", "K=1\r\n[S]\r\n", "S", "K", "<default>"},
                      ReadCase{"comment is not a key", "[S]\r\n;K=1\r\n", "S", ";K", "<default>"},
                      ReadCase{"bare line is not a key", "[S]\r\nK\r\n", "S", "K", "<default>"},
                      ReadCase{"missing section", "[S]\r\nK=1\r\n", "T", "K", "<default>"},
                      ReadCase{"missing key", "[S]\r\nK=1\r\n", "S", "L", "<default>"},
                      ReadCase{"empty file", "", "S", "K", "<default>"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(PrivateProfile, ReplacesAValueInPlaceAndKeepsEveryOtherLine) {
    // The line "  Path = old  " loses its blanks but keeps the file's spelling of the key,
    // although the call says "path". The same key under [Next] must stay, and the LF ends become
    // CR LF throughout.
    writeText(
        QStringLiteral("; settings\n"
                       "[Main]\n"
                       "  Path = old  \n"
                       "bare line\n"
                       "; note\n"
                       "Other=1\n"
                       "\n"
                       "[Next]\n"
                       "Path=keep\n"));
    ASSERT_TRUE(profile::writeString(path(), QStringLiteral("MAIN"), QStringLiteral("path"), QStringLiteral("新")));
    EXPECT_EQ(readText(), QStringLiteral("; settings\r\n"
                                         "[Main]\r\n"
                                         "Path=新\r\n"
                                         "bare line\r\n"
                                         "; note\r\n"
                                         "Other=1\r\n"
                                         "\r\n"
                                         "[Next]\r\n"
                                         "Path=keep\r\n"));
}

TEST_F(PrivateProfile, AddsKeysAtTheEndOfTheirSectionAndNewSectionsAtTheEndOfTheFile) {
    // New=x goes after K=1 and ahead of the two blank lines, so the gap before [B] stays a gap.
    // K=2 has no line end, so it must get one before anything follows; then comes a blank line and
    // [C].
    writeText(QStringLiteral("[A]\r\nK=1\r\n\r\n\r\n[B]\r\nK=2"));
    ASSERT_TRUE(profile::writeString(path(), QStringLiteral("a"), QStringLiteral("New"), QStringLiteral("x")));
    ASSERT_TRUE(profile::writeString(path(), QStringLiteral("C"), QStringLiteral("K"), QStringLiteral("3")));
    EXPECT_EQ(readText(), QStringLiteral("[A]\r\nK=1\r\nNew=x\r\n\r\n\r\n[B]\r\nK=2\r\n\r\n[C]\r\nK=3\r\n"));
    EXPECT_EQ(profile::sectionNames(path()),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(PrivateProfile, WritesOnlyTheFirstOfDuplicateSectionsAndKeys) {
    writeText(QStringLiteral("[S]\r\nK=1\r\nK=2\r\n[S]\r\nK=3\r\n"));
    // A write must change the same line that a read finds, which is the first K of the first [S].
    // Had it changed a later one, readString would still give 1.
    ASSERT_TRUE(profile::writeString(path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("9")));
    EXPECT_EQ(readText(), QStringLiteral("[S]\r\nK=9\r\nK=2\r\n[S]\r\nK=3\r\n"));
}

// A write of the value a key holds already leaves the file as a write leaves it: what differs in
// its bytes (line ends, blanks around the names) is written as ever, the rest stays.
TEST_F(PrivateProfile, WritingTheValueAKeyHoldsGivesTheBytesOfAnyWrite) {
    // A shortcut that skipped the write for an equal value would pass the first case alone: the
    // others still need CR LF ends, the blanks removed, or a final line end.
    const struct {
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"[S]\r\nK=1\r\n", "[S]\r\nK=1\r\n"},
        {"[S]\nK=1\n", "[S]\r\nK=1\r\n"},
        {"[S]\r\n  K = 1 \r\n", "[S]\r\nK=1\r\n"},
        {"[S]\r\nK=1", "[S]\r\nK=1\r\n"},
    };
    for (const auto& c : cases) {
        writeRaw(c.before);
        EXPECT_TRUE(profile::writeString(path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1")));
        EXPECT_EQ(readRaw(), c.after) << c.before.toStdString();
    }
}

TEST_F(PrivateProfile, CreatesTheFileButNotItsFolder) {
    // The folder in this path does not exist. Both writes must fail and must not make it on the
    // way.
    const QString missing = path(QStringLiteral("NoSuchFolder/Test.ini"));
    EXPECT_FALSE(profile::writeString(missing, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
    EXPECT_FALSE(profile::writeSection(missing, QStringLiteral("S"), {QStringLiteral("a")}));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("NoSuchFolder"))));

    EXPECT_TRUE(profile::writeString(path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
    // In a new file the section starts on the first line, without the blank line that parts a new
    // section from earlier text.
    EXPECT_EQ(readText(), QStringLiteral("[S]\r\nK=v\r\n"));
}

TEST_F(PrivateProfile, LeavesAReadOnlyFileAsItIs) {
    // The LF ends serve as a marker: a rewrite, even with the same value, would turn them into CR
    // LF and fail the byte comparison below.
    const QByteArray before = "[S]\nK=1\n";
    writeRaw(before);
    ASSERT_TRUE(
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_FALSE(profile::writeString(path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")));
    EXPECT_FALSE(profile::writeSection(path(), QStringLiteral("S"), {QStringLiteral("x")}));
    EXPECT_FALSE(profile::deleteKey(path(), QStringLiteral("S"), QStringLiteral("K")));
    EXPECT_FALSE(profile::deleteSection(path(), QStringLiteral("S")));
    EXPECT_EQ(readRaw(), before);
    EXPECT_EQ(profile::readString(path(), QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("1"));
    // Write permission comes back so that the temporary folder can be removed on platforms that do
    // not delete read-only files.
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(PrivateProfile, RefusesNamesAndTextsThatWouldBreakTheFile) {
    const QByteArray before = "[S]\r\nK=1\r\n";
    writeRaw(before);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these would read back as something else. A "]" ends the header early, and key "a=b"
    // with value "v" would give the line a=b=v, which reads as key a with value "b=v". A key
    // starting with ";" turns the line into a comment, one starting with "[" looks like a header,
    // and a CR or LF splits the line in two. Names that are empty or blank are refused as well.
    const Case cases[] = {
        {"", "K", "v"},    {"  ", "K", "v"},     {"a]b", "K", "v"},  {"a\nb", "K", "v"},
        {"S", "", "v"},    {"S", "a=b", "v"},    {"S", ";K", "v"},   {"S", "[K", "v"},
        {"S", "K\r", "v"}, {"S", "K", "a\r\nb"}, {"S", "K", "a\rb"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(profile::writeString(path(), QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                          QString::fromUtf8(c.value)))
            << c.section << " / " << c.key << " / " << c.value;
    // One bad line refuses the whole list: "a" would be fine alone, but it must not be written
    // when "[T]", which would open a section of its own, is refused.
    EXPECT_FALSE(profile::writeSection(path(), QStringLiteral("S"), {QStringLiteral("a"), QStringLiteral("[T]")}));
    EXPECT_FALSE(profile::writeSection(path(), QStringLiteral("S"), {QStringLiteral("a\r\nb")}));
    EXPECT_FALSE(profile::writeSection(path(), QStringLiteral("a]"), {QStringLiteral("a")}));
    EXPECT_EQ(readRaw(), before);
}

TEST_F(PrivateProfile, ReadsASectionsLinesInFileOrder) {
    writeText(
        QStringLiteral("[その他]\r\nX=0\r\n"
                       "[用途]\r\n"
                       "  01 = 住宅地  \r\n"
                       "; comment\r\n"
                       "\r\n"
                       "  商業地  \r\n"
                       "K=\"quoted\"\r\n"
                       "=no key\r\n"
                       "[後]\r\nY=1\r\n"));
    // Comments and blank lines are left out, and the blanks around names and values go, so "  01 =
    // 住宅地  " comes back as "01=住宅地". Unlike readString, this keeps the quotes, and it also returns
    // lines without "=" or without a name before it.
    EXPECT_EQ(profile::readSection(path(), QStringLiteral("用途")),
              (QStringList{QStringLiteral("01=住宅地"), QStringLiteral("商業地"), QStringLiteral("K=\"quoted\""),
                           QStringLiteral("=no key")}));
    EXPECT_TRUE(profile::readSection(path(), QStringLiteral("無い")).isEmpty());
}

TEST_F(PrivateProfile, ReplacesAWholeSection) {
    writeText(QStringLiteral("[Code]\r\n; old list\r\n1=a\r\nbare\r\n\r\n[Keep]\r\nK=1\r\n"));
    // The header keeps its spelling [Code] although the call says CODE. The old comment and the
    // bare line go with the old entries, the empty and blank entries of the list are dropped, and
    // the blank line before [Keep] stays.
    ASSERT_TRUE(
        profile::writeSection(path(), QStringLiteral("CODE"),
                              {QStringLiteral("01=住宅"), QString(), QStringLiteral("  "), QStringLiteral("商業")}));
    EXPECT_EQ(readText(), QStringLiteral("[Code]\r\n01=住宅\r\n商業\r\n\r\n[Keep]\r\nK=1\r\n"));

    // An empty list clears the lines of the section but leaves its header; deleteSection is the
    // call that removes both.
    ASSERT_TRUE(profile::writeSection(path(), QStringLiteral("Code"), {}));
    ASSERT_TRUE(profile::writeSection(path(), QStringLiteral("新規"), {QStringLiteral("x=1")}));
    EXPECT_EQ(readText(), QStringLiteral("[Code]\r\n\r\n[Keep]\r\nK=1\r\n\r\n[新規]\r\nx=1\r\n"));
    EXPECT_TRUE(profile::readSection(path(), QStringLiteral("Code")).isEmpty());
    EXPECT_EQ(profile::readString(path(), QStringLiteral("新規"), QStringLiteral("X")), QStringLiteral("1"));
}

TEST_F(PrivateProfile, ListsSectionNamesInFileOrderOncePerName) {
    // K=0 stands before the first header and belongs to no section. [ZETA] repeats [Zeta] in
    // another case, so the name is listed once, in its first spelling, and the blanks inside [
    // alpha ] are dropped.
    writeText(QStringLiteral("K=0\n[Zeta]\n[ alpha ]\nK=1\n[ZETA]\n[区画1]\n"));
    EXPECT_EQ(profile::sectionNames(path()),
              (QStringList{QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("区画1")}));
}

TEST_F(PrivateProfile, DeletesAKeyAndKeepsTheRest) {
    writeText(QStringLiteral("[S]\r\nK=1\r\n; c\r\nk=2\r\nL=3\r\n[T]\r\nK=4\r\n"));
    // Both K=1 and k=2 must go: if just the first went, the second would come to light as the
    // value of K. This differs from a write, which touches the first one alone. The comment
    // between them and the K of [T] stay.
    ASSERT_TRUE(profile::deleteKey(path(), QStringLiteral("s"), QStringLiteral("K")));
    EXPECT_EQ(readText(), QStringLiteral("[S]\r\n; c\r\nL=3\r\n[T]\r\nK=4\r\n"));
    EXPECT_EQ(profile::readString(path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("-")),
              QStringLiteral("-"));
}

TEST_F(PrivateProfile, DeletesEverySectionOfAName) {
    writeText(QStringLiteral("[S]\r\nK=1\r\n\r\n[T]\r\nK=2\r\n[s]\r\nK=3\r\n"));
    // [S] and [s] are one name, so both go, together with the blank line that closed the first.
    // With one left over, the lookup below would find 3 instead of the default.
    ASSERT_TRUE(profile::deleteSection(path(), QStringLiteral("S")));
    EXPECT_EQ(readText(), QStringLiteral("[T]\r\nK=2\r\n"));
    EXPECT_EQ(profile::readString(path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("-")),
              QStringLiteral("-"));
}

TEST_F(PrivateProfile, DeletingWhatIsMissingLeavesTheFileUntouched) {
    const QByteArray before = "[S]\nK=1\n";  // LF ends: a rewrite would turn them into CR LF
    writeRaw(before);
    // The three calls cover a missing key in a section that exists, a key in a missing section,
    // and a missing section; each succeeds without a write.
    EXPECT_TRUE(profile::deleteKey(path(), QStringLiteral("S"), QStringLiteral("L")));
    EXPECT_TRUE(profile::deleteKey(path(), QStringLiteral("T"), QStringLiteral("K")));
    EXPECT_TRUE(profile::deleteSection(path(), QStringLiteral("T")));
    EXPECT_EQ(readRaw(), before);
}

// A folder path is kept whole whatever letters it holds, in a file that stays CP932 for every
// reader: the key holds what CP932 keeps of it (what other readers always read), and only a path
// CP932 does not keep whole is written beside it, in ASCII.
TEST_F(PrivateProfile, KeepsATextWholeBesideWhatCp932KeepsOfIt) {
    struct Case {
        const char* name;
        QString value;
        QByteArray lines;  // the section's lines as written
    };
    // The second key appears when the text does not survive the way into CP932 and back. So ü
    // becomes "?" in Path and its UTF-8 bytes %C3%BC in PathUtf8, while "〜" can be encoded but is
    // read back as another character and counts as lost too. A letter beyond the basic plane
    // leaves one "?", not two. The per cent sign itself is written as %25, or decoding would be
    // ambiguous, and blanks and quotes are escaped so that the trimming and unquoting of a read
    // cannot take them.
    const Case cases[] = {
        {"ASCII", QStringLiteral("/home/user/Dat"), "Path=/home/user/Dat\r\n"},
        {"Japanese CP932 holds", QStringLiteral("/データ/作業 ﾌｫﾙﾀﾞ"),
         "Path=/" + cp932::encode(QStringLiteral("データ/作業 ﾌｫﾙﾀﾞ")) + "\r\n"},
        {"a letter CP932 lacks", QStringLiteral("/home/jürgen/Dat"),
         "Path=/home/j?rgen/Dat\r\nPathUtf8=/home/j%C3%BCrgen/Dat\r\n"},
        {"a letter beyond the basic plane", QStringLiteral("/tmp/𠮷野家"),
         "Path=/tmp/?" + cp932::encode(QStringLiteral("野家")) + "\r\nPathUtf8=/tmp/%F0%A0%AE%B7%E9%87%8E%E5%AE%B6\r\n"},
        {"a form CP932 reads back as another", QStringLiteral("/a〜b"),
         "Path=/a" + cp932::encode(QStringLiteral("〜")) + "b\r\nPathUtf8=/a%E3%80%9Cb\r\n"},
        {"blanks, quotes and per cents beside a lacking letter", QStringLiteral(" \"ä 100%\" "),
         "Path= \"? 100%\" \r\nPathUtf8=%20%22%C3%A4%20100%25%22%20\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file for each case keeps the lines of one from showing up in the exact comparison of
        // the next.
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".ini"));
        ASSERT_TRUE(profile::writeWholeString(file, QStringLiteral("RootPath"), QStringLiteral("Path"), c.value));
        // readRaw() puts the folder in front by itself, so it is given the bare file name.
        EXPECT_EQ(readRaw(QFileInfo(file).fileName()), "[RootPath]\r\n" + c.lines);
        EXPECT_EQ(profile::readWholeString(file, QStringLiteral("RootPath"), QStringLiteral("Path")), c.value);
        // Another reader of the file finds the key as it always did.
        EXPECT_EQ(profile::readString(file, QStringLiteral("rootpath"), QStringLiteral("PATH")),
                  cp932::decode(cp932::encode(c.value)).trimmed().remove(QLatin1Char('"')));
    }
}

// What is kept beside a key is read only while the key holds what was written with it; a path CP932
// keeps whole takes the place of one it did not, and the text kept beside goes.
TEST_F(PrivateProfile, AWholeTextGivesWayToTheKeyWrittenSince) {
    const QString section = QStringLiteral("CardMDBPath");
    const QString key = QStringLiteral("Path");
    const QString whole = QStringLiteral("/srv/ä/Card");
    ASSERT_TRUE(profile::writeWholeString(path(), section, key, whole));

    // Another program writes the key as it reads it: nothing changes. One that writes another
    // path: that path is read.
    ASSERT_TRUE(profile::writeString(path(), section, key, QStringLiteral("/srv/?/Card")));
    EXPECT_EQ(profile::readWholeString(path(), section, key), whole);
    // PathUtf8 is still in the file after this plain write, but its text would stand in CP932 as
    // /srv/?/Card, which is no longer what the key holds, so it must be passed over.
    ASSERT_TRUE(profile::writeString(path(), section, key, QStringLiteral("/srv/x/Card")));
    EXPECT_EQ(profile::readWholeString(path(), section, key), QStringLiteral("/srv/x/Card"));

    // This puts a fresh PathUtf8 beside the key, so that the next write has one to remove.
    ASSERT_TRUE(profile::writeWholeString(path(), section, key, whole));
    ASSERT_TRUE(profile::writeWholeString(path(), section, key, QStringLiteral("/srv/カード")));
    // Checking the whole file shows that PathUtf8 is gone and not merely ignored.
    EXPECT_EQ(readText(), QStringLiteral("[CardMDBPath]\r\nPath=/srv/カード\r\n"));
    EXPECT_EQ(profile::readWholeString(path(), section, key), QStringLiteral("/srv/カード"));
    // As with readString, a key that is missing gives the default.
    EXPECT_EQ(profile::readWholeString(path(), section, QStringLiteral("Other"), QStringLiteral("none")),
              QStringLiteral("none"));
}
