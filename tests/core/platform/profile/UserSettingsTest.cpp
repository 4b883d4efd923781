/*
 * Saves, reads and deletes per-user text settings through three free functions and checks the
 * outcome in two ways: by reading values back, and by looking at the text of the ini file behind
 * them. The fixture knows where that file lies and hands its contents to the tests that care how
 * entries are spelled or grouped. A test first writes the entries it needs, since its expectations
 * rest on its own earlier calls.
 */
#include "core/platform/profile/UserSettings.h"

#include "support/TestApp.h"

#include <QFile>

using namespace pel;

namespace {

class UserSettings : public test::AppTest {
protected:
    // Where the store lands once the test redirected the per-user location.
    QString storeFile() const { return app.path(QStringLiteral("usersettings/Brenvik/Pelvaro_09.ini")); }
    // Reads without QIODevice::Text, so line ends arrive as they are in the file. If the file
    // cannot be opened the result is a null string, and a search in it then fails the expectation.
    QString storeText() const {
        QFile f(storeFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

}  // namespace

TEST_F(UserSettings, GivesBackEveryTextAsStored) {
    // Texts the store could take for lists, numbers, flags or its own markers must come back unchanged.
    const QString values[] = {QStringLiteral("1"),
                              QString(),
                              QStringLiteral("a,b"),
                              QStringLiteral("令和 ２年"),
                              QStringLiteral("  lead"),
                              QStringLiteral("true"),
                              QStringLiteral("@Variant(x)"),
                              QStringLiteral("a=b;c \"q\""),
                              QStringLiteral("C:\\Pelvaro\\Card")};
    // One key takes all the values in turn, so a later pass also overwrites the previous value.
    // The fallback differs from the whole list, which makes a lost entry visible, above all for
    // the empty text: it has to come back empty and not as the fallback.
    for (const QString& value : values) {
        saveUserSetting(QStringLiteral("Test"), QStringLiteral("Value"), value);
        EXPECT_EQ(getUserSetting(QStringLiteral("Test"), QStringLiteral("Value"), QStringLiteral("<default>")), value)
            << value.toStdString();
    }
}

TEST_F(UserSettings, GivesTheDefaultForWhatIsAbsent) {
    saveUserSetting(QStringLiteral("Update"), QStringLiteral("ExeOpen"), QStringLiteral("1"));
    EXPECT_EQ(getUserSetting(QStringLiteral("Update"), QStringLiteral("Other"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(getUserSetting(QStringLiteral("Other"), QStringLiteral("ExeOpen"), QStringLiteral("d")),
              QStringLiteral("d"));
    // ExeOpen exists under Update, yet an empty section name must not find it there.
    EXPECT_EQ(getUserSetting(QString(), QStringLiteral("ExeOpen"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(UserSettings, KeepsOneGroupPerSectionInTheRedirectedStore) {
    saveUserSetting(QStringLiteral("Update"), QStringLiteral("ExeOpen"), QStringLiteral("1"));
    saveUserSetting(QStringLiteral("設定"), QStringLiteral("ExeOpen"), QStringLiteral("2"));
    EXPECT_EQ(getUserSetting(QStringLiteral("Update"), QStringLiteral("ExeOpen")), QStringLiteral("1"));
    EXPECT_EQ(getUserSetting(QStringLiteral("設定"), QStringLiteral("ExeOpen")), QStringLiteral("2"));
    ASSERT_TRUE(QFile::exists(storeFile()));
    // The searched text ties the key to the line right after its header and, through the final
    // newline, the value to exactly 1.
    EXPECT_TRUE(storeText().contains(QStringLiteral("[Update]\nExeOpen=1\n"))) << storeText().toStdString();
}

TEST_F(UserSettings, MatchesNamesIgnoringCaseAndKeepsTheFirstSpelling) {
    saveUserSetting(QStringLiteral("Update"), QStringLiteral("ExeOpen"), QStringLiteral("1"));
    EXPECT_EQ(getUserSetting(QStringLiteral("UPDATE"), QStringLiteral("exeopen")), QStringLiteral("1"));
    saveUserSetting(QStringLiteral("update"), QStringLiteral("EXEOPEN"), QStringLiteral("0"));
    EXPECT_EQ(getUserSetting(QStringLiteral("Update"), QStringLiteral("ExeOpen")), QStringLiteral("0"));
    // Ignoring case here would also count a second entry spelled EXEOPEN, so 1 means that the save
    // above replaced the value in place.
    EXPECT_EQ(storeText().count(QStringLiteral("ExeOpen"), Qt::CaseInsensitive), 1) << storeText().toStdString();
    EXPECT_TRUE(storeText().contains(QStringLiteral("[Update]\nExeOpen=0\n"))) << storeText().toStdString();
}

TEST_F(UserSettings, DeletesAKeyOrAWholeSection) {
    saveUserSetting(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("1"));
    saveUserSetting(QStringLiteral("A"), QStringLiteral("K2"), QStringLiteral("2"));
    saveUserSetting(QStringLiteral("B"), QStringLiteral("K1"), QStringLiteral("3"));

    EXPECT_TRUE(deleteUserSetting(QStringLiteral("a"), QStringLiteral("k1")));
    EXPECT_EQ(getUserSetting(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(getUserSetting(QStringLiteral("A"), QStringLiteral("K2")), QStringLiteral("2"));
    EXPECT_EQ(getUserSetting(QStringLiteral("B"), QStringLiteral("K1")), QStringLiteral("3"));

    // The result tells whether something was removed, so repeating a deletion gives false.
    EXPECT_FALSE(deleteUserSetting(QStringLiteral("A"), QStringLiteral("K1"))) << "already gone";
    EXPECT_FALSE(deleteUserSetting(QStringLiteral("None"), QStringLiteral("K1")));
    EXPECT_FALSE(deleteUserSetting(QString(), QStringLiteral("K1")));

    // Without a key the section goes as a whole, here taking K2, the entry left in A.
    EXPECT_TRUE(deleteUserSetting(QStringLiteral("A")));
    EXPECT_EQ(getUserSetting(QStringLiteral("A"), QStringLiteral("K2"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(getUserSetting(QStringLiteral("B"), QStringLiteral("K1")), QStringLiteral("3"));
}
