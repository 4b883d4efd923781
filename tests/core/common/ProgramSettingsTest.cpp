/*
 * Checks the program's settings functions against the INI files behind them. Tests store a value
 * through a setter or write its text directly, then compare what the getter gives with the text
 * ReadIni finds under the expected section and key. Reading the file separately matters because a
 * setter and getter sharing the same wrong key would still agree with each other. Two tests also
 * look at the running AppContext, which holds a card folder of its own and decides which folder
 * the files go to.
 */
#include <QDir>
#include <QFileInfo>

#include <functional>

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/records/MduPelvaro.h"
#include "support/TestApp.h"

using namespace pel;

namespace {

class ProgramSettings : public pel::test::AppTest {
protected:
    // No separator is added here, so programFolder() has to end with one.
    QString systemIni() const { return app.programFolder() + QStringLiteral("QjSystem.ini"); }
    QString historyIni() const { return app.programFolder() + QStringLiteral("History.ini"); }
};

// Reading must not create the file: it is absent before the getters run and still absent after
// them. The paper scale is a number, so its missing value is 0 and not an empty string.
TEST_F(ProgramSettings, MissingFileReadsEmpty) {
    ASSERT_FALSE(QFileInfo::exists(systemIni()));
    EXPECT_EQ(GetCardMDBPath(), QString());
    EXPECT_EQ(GetRootPath(), QString());
    EXPECT_EQ(GetViewMode(), QString());
    EXPECT_EQ(GetSpreadDirect(QStringLiteral("FrmKakusa")), QString());
    EXPECT_EQ(GetPaperScale(QStringLiteral("FrmPrint")), 0);
    EXPECT_EQ(GetHistoryPath(), QString());
    EXPECT_FALSE(QFileInfo::exists(systemIni()));
}

TEST_F(ProgramSettings, EachSettingHasItsSectionAndKey) {
    const QString form = QStringLiteral("FrmHijunEdit");
    // The getter column is text, so a numeric getter is wrapped: scale 85 comes back as "85" and
    // is compared with the same string as the file's text.
    struct Case {
        std::function<void()> set;
        std::function<QString()> get;
        QString section;
        QString key;
        QString written;
    };
    // CP932 has all these letters, so the raw text in the file equals the path unchanged.
    const QString folder = QStringLiteral("/data/ｶｰﾄﾞ保管");
    const Case cases[] = {
        {[&] { SetRootPath(folder); }, GetRootPath, QStringLiteral("RootPath"), QStringLiteral("Path"), folder},
        {[] { SetCompanyName(QStringLiteral("鑑定社")); }, GetCompanyName, QStringLiteral("Company"),
         QStringLiteral("Path"), QStringLiteral("鑑定社")},
        {[] { SetCompanyAddress(QStringLiteral("港町1-2")); }, GetCompanyAddress, QStringLiteral("Address"),
         QStringLiteral("Path"), QStringLiteral("港町1-2")},
        {[] { SetCompanyTel(QStringLiteral("03-1234")); }, GetCompanyTel, QStringLiteral("Tel"), QStringLiteral("Path"),
         QStringLiteral("03-1234")},
        {[] { SetCompanyFax(QStringLiteral("03-5678")); }, GetCompanyFax, QStringLiteral("FAX"), QStringLiteral("Path"),
         QStringLiteral("03-5678")},
        {[] { SetIniKenCode(27); }, GetIniKenCode, QStringLiteral("KenName"), QStringLiteral("Code"),
         QStringLiteral("27")},
        {[] { SetIniKenName(QStringLiteral("ミルダ県")); }, GetIniKenName, QStringLiteral("KenName"),
         QStringLiteral("Name"), QStringLiteral("ミルダ県")},
        {[] { SetViewMode(2); }, GetViewMode, QStringLiteral("View"), QStringLiteral("Mode"), QStringLiteral("2")},
        {[] { SetSearchValue(QStringLiteral("港")); }, GetSearchValue, QStringLiteral("SearchValue"),
         QStringLiteral("Mode"), QStringLiteral("港")},
        {[] { SetSearchFolder(QStringLiteral("2026")); }, GetSearchFolder, QStringLiteral("SearchFolder"),
         QStringLiteral("Mode"), QStringLiteral("2026")},
        {[&] { SetSearchPlace(folder); }, GetSearchPlace, QStringLiteral("SearchPlace"), QStringLiteral("Mode"),
         folder},
        {[&] { SetSpreadDirect(form, 5); }, [&] { return GetSpreadDirect(form); }, QStringLiteral("SpreadDirect"), form,
         QStringLiteral("5")},
        {[&] { SetPaperSize(form, QStringLiteral("B4")); }, [&] { return GetPaperSize(form); },
         QStringLiteral("PaperSize"), form, QStringLiteral("B4")},
        {[&] { SetPaperScale(form, 85); }, [&] { return QString::number(GetPaperScale(form)); },
         QStringLiteral("PaperScale"), form, QStringLiteral("85")},
        {[&] { SetKenShiFDCDPath(folder); }, GetKenShiFDCDPath, QStringLiteral("KenShiFDCDPath"),
         QStringLiteral("Mode"), folder},
    };
    for (const Case& c : cases) {
        // Names the section and key in a failure, as all the rows share the same two expectations.
        SCOPED_TRACE((c.section + QLatin1Char('/') + c.key).toStdString());
        c.set();
        EXPECT_EQ(ReadIni(c.section, c.key, systemIni()), c.written);
        EXPECT_EQ(c.get(), c.written);
    }
    // Settings kept per form do not leak to another form.
    EXPECT_EQ(GetSpreadDirect(QStringLiteral("FrmKakusa")), QString());
    // The other form was given 85 above, so 0 here shows that the form's name is part of the
    // lookup.
    EXPECT_EQ(GetPaperScale(QStringLiteral("FrmKakusa")), 0);
}

TEST_F(ProgramSettings, CardFolderSetterSwitchesTheRunningProgramButTheGetterReadsTheFile) {
    const QString card = app.path(QStringLiteral("other/Card"));
    SetCardMDBPath(card);
    EXPECT_TRUE(QFileInfo::exists(systemIni()));
    EXPECT_EQ(ReadIniPath(QStringLiteral("CardMDBPath"), QStringLiteral("Path"), systemIni()), card);
    EXPECT_EQ(app.context().cardFolder(), card);

    // Changing the file without the setter pulls the two apart: the getter follows the file, while
    // the running context keeps the folder last set.
    WriteIni(QStringLiteral("CardMDBPath"), QStringLiteral("Path"), systemIni(), QStringLiteral("/elsewhere"));
    EXPECT_EQ(GetCardMDBPath(), QStringLiteral("/elsewhere"));
    EXPECT_EQ(app.context().cardFolder(), card);
}

TEST_F(ProgramSettings, HubHistoryLivesInItsOwnFile) {
    SetHistoryPath(QStringLiteral("/cases/2026"));
    EXPECT_EQ(ReadIni(QStringLiteral("History"), QStringLiteral("Path"), historyIni()), QStringLiteral("/cases/2026"));
    EXPECT_EQ(GetHistoryPath(), QStringLiteral("/cases/2026"));
    // Storing the history path must not bring the main settings file into being.
    EXPECT_FALSE(QFileInfo::exists(systemIni()));
}

// Every folder setting keeps a path whole whatever letters it holds; the key holds what other
// readers of the file always found there (CP932, "?" for a letter it lacks).
TEST_F(ProgramSettings, FolderSettingsKeepAPathOfAnyLettersWhole) {
    struct Case {
        std::function<void(const QString&)> set;
        std::function<QString()> get;
        QString file;
        QString section;
        QString key;
    };
    // The file is a column because the history path is kept apart from the other folders.
    const Case cases[] = {
        {SetCardMDBPath, GetCardMDBPath, systemIni(), QStringLiteral("CardMDBPath"), QStringLiteral("Path")},
        {SetRootPath, GetRootPath, systemIni(), QStringLiteral("RootPath"), QStringLiteral("Path")},
        {SetSearchPlace, GetSearchPlace, systemIni(), QStringLiteral("SearchPlace"), QStringLiteral("Mode")},
        {SetKenShiFDCDPath, GetKenShiFDCDPath, systemIni(), QStringLiteral("KenShiFDCDPath"), QStringLiteral("Mode")},
        {SetHistoryPath, GetHistoryPath, historyIni(), QStringLiteral("History"), QStringLiteral("Path")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.section + QLatin1Char('/') + c.key).toStdString());
        // The first two paths hold a letter CP932 lacks. The last has none and comes after them,
        // so a whole path remembered from an earlier round must not hide the newer value.
        for (const QString& path : {QStringLiteral("/home/jürgen/データ"), QStringLiteral("/srv/𠮷野/カード"),
                                    QStringLiteral("/srv/カード")}) {
            c.set(path);
            EXPECT_EQ(c.get(), path);
            // 𠮷 takes two UTF-16 units but must become a single "?", so "/srv/𠮷野/カード" is read as
            // "/srv/?野/カード".
            const QString others =
                QString(path).replace(QStringLiteral("ü"), QStringLiteral("?")).replace(QStringLiteral("𠮷"), QStringLiteral("?"));
            EXPECT_EQ(ReadIni(c.section, c.key, c.file), others);
        }
    }
    // The card folder's setter also moves the running context, which must hold the last path of
    // the loop.
    EXPECT_EQ(app.context().cardFolder(), QStringLiteral("/srv/カード"));
}

TEST_F(ProgramSettings, PaperScaleReadsTheNumberOfItsText) {
    const QString form = QStringLiteral("FrmPrint");
    struct Case {
        const char* text;
        qint16 scale;
    };
    // Leading digits count, so "90%" gives 90. Numbers outside qint16 (-32768 to 32767) give 0 and
    // are not wrapped: cut to 16 bits, -40000 would turn into 25536.
    const Case cases[] = {{"85", 85}, {"", 0}, {"abc", 0}, {"90%", 90}, {"99999", 0}, {"-40000", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Written directly, since text such as "abc" is no number to hand to the setter.
        WriteIni(QStringLiteral("PaperScale"), form, systemIni(), QString::fromUtf8(c.text));
        EXPECT_EQ(GetPaperScale(form), c.scale);
    }
}

TEST_F(ProgramSettings, SettingsGoToTheDataFolderWhenTheProgramFolderIsNotWritable) {
    ASSERT_TRUE(QDir().mkpath(app.path(QStringLiteral("userdata"))));
    AppContext installed(app.path(QStringLiteral("program")), app.path(QStringLiteral("userdata")));
    // The settings functions take no context argument, so this one must be installed before the
    // setters run for their files to land in userdata.
    installed.install();
    SetRootPath(QStringLiteral("/roots"));
    SetHistoryPath(QStringLiteral("/last"));
    EXPECT_EQ(
        ReadIni(QStringLiteral("RootPath"), QStringLiteral("Path"), app.path(QStringLiteral("userdata/QjSystem.ini"))),
        QStringLiteral("/roots"));
    EXPECT_EQ(
        ReadIni(QStringLiteral("History"), QStringLiteral("Path"), app.path(QStringLiteral("userdata/History.ini"))),
        QStringLiteral("/last"));
    // systemIni() still points into the fixture's own program folder, where nothing may have been
    // written.
    EXPECT_FALSE(QFileInfo::exists(systemIni()));
}

}  // namespace
