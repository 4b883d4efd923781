/*
 * Tests the check for a newer program version: a version file is fetched over HTTPS, kept in the
 * program folder, read as CP932 INI text and compared with the version text of the executable. The
 * fixture writes settings into QjSystem.ini and uses a fake HTTP layer in place of the network, so
 * a test sets the reply first and then calls the whole check or one of its steps. Results are
 * judged by return value, failure flag, stored bytes and recorded requests.
 */
#include "core/shell/MduFtpVer.h"

#include "core/common/MduMain.h"
#include "core/platform/text/Cp932.h"
#include "core/records/MduPelvaro.h"
#include "support/FakeHttp.h"
#include "support/TestApp.h"

#include <QFile>
#include <gtest/gtest.h>

namespace pel {
namespace {
using namespace test;

const QString kHost = QStringLiteral("ver.example.jp");

class MduFtpVerTest : public AppTest {
protected:
    MduFtpVerTest() { setSystem(QStringLiteral("Host"), kHost); }

    void setSystem(const QString& key, const QString& value) {
        WriteIni(QStringLiteral("VerCheck"), key, app.programFolder() + QStringLiteral("QjSystem.ini"), value);
    }
    QString storedFile() const { return app.programFolder() + kVersionFileName; }
    // A missing file and an empty one both give an empty array, so compare with expected content
    // rather than testing for emptiness.
    QByteArray stored() const {
        QFile file(storedFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A version file in CP932 with one section for the program.
    static QByteArray versionFile(const QString& startUp, const QString& manual) {
        // The doubled backslash puts a backslash and an n into the file as two characters, while
        // \r\n are real line ends. The two-argument arg() fills both places in one pass, so a
        // percent sign in the first value is not taken for a place.
        return cp932::encode(QStringLiteral("[Pelvaro_09]\r\n1=%1\r\n2=%2\r\nMsg=新しいバージョン\\nがあります\r\n")
                                 .arg(startUp, manual));
    }
    QString exePath() const { return app.programFolder() + QStringLiteral("Pelvaro_09.exe"); }

    // Built anew with the fixture for each test, so the count of recorded requests starts from
    // zero.
    FakeHttp http;
};

// The high and low words of the first number give the first two parts, and the second number gives
// the last. The last two parts are padded to at least two digits and not cut when longer: (3 <<
// 16) | 0 with 123 gives 3.00.123.
TEST(MduFtpVer, VersionTextOfAFileVersion) {
    struct Case {
        quint32 ms;
        quint32 ls;
        const char* text;
    };
    const Case cases[] = {
        {(2024u << 16) | 12u, 25u, "2024.12.25"},  // 2024.12.0.25
        {(2026u << 16) | 1u, 0u, "2026.01.00"},
        {(2026u << 16) | 1u, 7u, "2026.01.07"},
        {(3u << 16) | 0u, 123u, "3.00.123"},
        // The build number lies in the high word of the least significant double word: the whole
        // double word is printed, as the published version texts were made.
        {(2024u << 16) | 12u, (1u << 16) | 2u, "2024.12.65538"},
        {(65535u << 16) | 65535u, 4294967295u, "65535.65535.4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FileVersionText(c.ms, c.ls), QString::fromLatin1(c.text));
    }
}

TEST_F(MduFtpVerTest, ExeFileVersionAnswersOnlyForTheProgram) {
    // The name matches without regard to case and with or without the extension; another name, or
    // none, gives an empty text.
    EXPECT_EQ(ExeFileVersion(exePath()), QStringLiteral("2026.01.00"));
    EXPECT_EQ(ExeFileVersion(app.programFolder() + QStringLiteral("PELVARO_09.EXE")), QStringLiteral("2026.01.00"));
    EXPECT_EQ(ExeFileVersion(app.programFolder() + QStringLiteral("Pelvaro_09")), QStringLiteral("2026.01.00"));
    EXPECT_EQ(ExeFileVersion(app.programFolder() + QStringLiteral("Other.exe")), QString());
    EXPECT_EQ(ExeFileVersion(QString()), QString());
}

TEST_F(MduFtpVerTest, CheckComparesTheVersionTexts) {
    // The running program is 2026.01.00.
    struct Case {
        const char* startUp;  // key "1"
        const char* manual;   // key "2"
        bool bManual;
        bool newer;
    };
    // Order is decided by text, not by number: 2025.12.99 is older because 5 sorts before 6 in the
    // fourth place, and 2026.01.00a is newer because it continues past the whole running text.
    const Case cases[] = {
        {"2026.01.01", "", false, true},
        {"2026.01.00", "", false, false},
        {"2025.12.99", "", false, false},
        {"2027.01.00", "", false, true},
        {"", "2027.01.00", false, false},  // start-up reads key "1" only
        {"2027.01.00", "", true, false},   // the about box reads key "2" only
        {"", "2026.02.00", true, true},
        {"  2026.01.01  ", "", false, true},  // spaces trimmed
        {"2026.1.1", "", false, true},        // texts compare by character: "01" < "1."
        {"2026.01.00a", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.startUp) + " / " + c.manual + (c.bManual ? " manual" : " start-up"));
        http.serve(200, versionFile(QString::fromLatin1(c.startUp), QString::fromLatin1(c.manual)));
        EXPECT_EQ(CheckVersionFile(QStringLiteral("Pelvaro_09"), exePath(), c.bManual), c.newer);
        // Not newer and not downloaded are separate outcomes: the flag stays clear even where the
        // answer is no.
        EXPECT_FALSE(VersionDownloadFailed());
    }
}

TEST_F(MduFtpVerTest, NoSectionNoVersionOrNoDownloadIsNeverNewer) {
    http.serve(200, versionFile(QStringLiteral("2099.01.00"), QStringLiteral("2099.01.00")));
    EXPECT_FALSE(CheckVersionFile(QStringLiteral("OtherProduct"), exePath(), false));
    // An executable that is not the program has no version text. An empty text sorts before all
    // others, so a bare comparison would call 2099.01.00 newer.
    EXPECT_FALSE(CheckVersionFile(QStringLiteral("Pelvaro_09"), app.programFolder() + QStringLiteral("x.exe"), false));
    EXPECT_FALSE(VersionDownloadFailed());

    http.serve(404, "missing");
    EXPECT_FALSE(CheckVersionFile(QStringLiteral("Pelvaro_09"), exePath(), false));
    EXPECT_TRUE(VersionDownloadFailed());
    // The failure flag belongs to the last check only.
    http.serve(200, versionFile(QStringLiteral("2099.01.00"), QString()));
    EXPECT_TRUE(CheckVersionFile(QStringLiteral("Pelvaro_09"), exePath(), false));
    EXPECT_FALSE(VersionDownloadFailed());
}

TEST_F(MduFtpVerTest, TheFileComesOverHttpsFromTheHostOfTheSettings) {
    // The body holds no section, yet the download succeeds: it judges the transfer, not the
    // content.
    http.serve(200, "x");
    ASSERT_TRUE(DownloadVersionFile());
    ASSERT_EQ(http.requests().size(), 1);
    EXPECT_EQ(http.requests().at(0).toString(),
              QStringLiteral("https://ver.example.jp/VerCheck/Pelvaro_09VerCheck/Pelvaro_09Ver.Ini"));

    struct Case {
        const char* host;
        const char* url;  // "" : no request
    };
    const Case cases[] = {
        {"ver.example.jp:8443", "https://ver.example.jp:8443/VerCheck/Pelvaro_09VerCheck/Pelvaro_09Ver.Ini"},
        {" ver.example.jp ", "https://ver.example.jp/VerCheck/Pelvaro_09VerCheck/Pelvaro_09Ver.Ini"},
        {"", ""},
        {"user:pw@ver.example.jp", ""},
        {"ver.example.jp/other", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // A refused host gives an empty URL, whose text is empty too. A port is kept and outer
        // spaces are dropped, but user data or a path in the setting is refused.
        EXPECT_EQ(VersionFileUrl(QString::fromLatin1(c.host)).toString(), QString::fromLatin1(c.url));
    }
    setSystem(QStringLiteral("Host"), QString());
    EXPECT_FALSE(DownloadVersionFile());
    // Still the one request from the start of the test: a blank host fails before anything is
    // sent.
    EXPECT_EQ(http.requests().size(), 1);
}

TEST_F(MduFtpVerTest, TheStoredFileIsReplacedWholeOrNotAtAll) {
    // The padding makes the first file longer than the second, so writing over it in place would
    // leave a tail behind. Key 2 exists only in this first file and must be gone after the second
    // download.
    http.serve(200, versionFile(QStringLiteral("2026.01.05"), QStringLiteral("2026.01.06")) + QByteArray(200, ';'));
    ASSERT_TRUE(DownloadVersionFile());
    http.serve(200, "[Pelvaro_09]\r\n1=2026.01.07\r\n");
    ASSERT_TRUE(DownloadVersionFile());
    EXPECT_EQ(stored(), QByteArray("[Pelvaro_09]\r\n1=2026.01.07\r\n"));
    EXPECT_EQ(ReadVersionKey(QStringLiteral("Pelvaro_09"), QStringLiteral("2")), QString());

    for (http::HttpError error : {http::HttpError::Network, http::HttpError::TimedOut, http::HttpError::TooLarge}) {
        http.fail(error);
        EXPECT_FALSE(DownloadVersionFile());
    }
    // A 500 reply brings a body as well, which must not replace the stored file.
    http.serve(500, "oops");
    EXPECT_FALSE(DownloadVersionFile());
    EXPECT_EQ(stored(), QByteArray("[Pelvaro_09]\r\n1=2026.01.07\r\n"));
}

TEST_F(MduFtpVerTest, ReadsKeysAndShowsMessages) {
    http.serve(200, versionFile(QStringLiteral("2026.01.05"), QString()));
    ASSERT_TRUE(DownloadVersionFile());
    // Section and key are found without regard to case, and the value still holds the backslash
    // and n as two characters; VersionMessageText turns them into a line break.
    EXPECT_EQ(ReadVersionKey(QStringLiteral("pelvaro_09"), QStringLiteral("msg")), QStringLiteral("新しいバージョン\\nがあります"));
    EXPECT_EQ(ReadVersionKey(QStringLiteral("Pelvaro_09"), QStringLiteral("DownloadUrl")), QString());
    EXPECT_EQ(VersionMessageText(QStringLiteral("新しい\\nバージョン\\n")), QStringLiteral("新しい\nバージョン\n"));
    // The replacement looks at no context: the \n inside C:\new also becomes a line break, leaving
    // "C:", a new line and "ew".
    EXPECT_EQ(VersionMessageText(QStringLiteral("C:\\new")), QStringLiteral("C:\new"));
}

TEST_F(MduFtpVerTest, TheProductCodeDefaultsToTheExecutableName) {
    EXPECT_EQ(GetVerCheckProductCode(), QStringLiteral("Pelvaro_09"));
    // A ProductCode in the settings takes precedence over the executable's name.
    setSystem(QStringLiteral("ProductCode"), QStringLiteral("PV09-MILDA"));
    EXPECT_EQ(GetVerCheckProductCode(), QStringLiteral("PV09-MILDA"));
    EXPECT_EQ(GetVerCheckHost(), kHost);
}

}  // namespace
}  // namespace pel
