/*
 * Checks how a case's title row is loaded and saved, how the sketch map is named and located, what
 * an output workbook is called and how far a picture is shrunk. The fixture tests work on a real
 * case folder: they load a TitleValues, and those that save it change it first or break the table.
 * Stored results are then read as columns through ClsTOMTitle, not just through LoadTitle, so a
 * mistake shared by load and save would still show. A recorder set up before a save tells whether
 * the time adjustment was recomputed. The rules tests need no case folder and mostly run tables of
 * inputs and expected results.
 */
#include "core/shell/TitlePage.h"

#include "core/common/CoRpt.h"
#include "core/common/MduMain.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMTitle.h"
#include "support/CaseFolder.h"
#include "support/MstFixtures.h"
#include "support/NotedJitenShusei.h"
#include "support/TestApp.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace pel;

namespace {

// A case folder, the eras of the master database, the company's name and address, and
// 2 January 2024 as today.
class TitlePageTest : public test::AppTest {
protected:
    // The case folder is a member, so it already exists when this runs. The company values and the
    // date must be set before LoadTitle, which takes the defaults of a new title from them.
    void SetUp() override {
        test::loadMstCaches(app.path(QStringLiteral("Card")));
        SetCompanyName(QStringLiteral("ブレン鑑定"));
        SetCompanyAddress(QStringLiteral("港区芝1-2"));
        setTodayFunction([] { return QDate(2024, 1, 2); });
    }
    void TearDown() override {
        // The date is set through a free function, not an object of this test, so the fixed day
        // would otherwise last beyond the test.
        setTodayFunction(nullptr);
        AppTest::TearDown();
    }
    // The title row as stored.
    void readStored(ClsTOMTitle& title) {
        // The key goes in first because ReadPrimary finds the row by it. A missing row is reported
        // by the EXPECT, but the calling test carries on.
        title.setCOLDATA(QStringLiteral("F_CODE"), 1);
        EXPECT_TRUE(title.ReadPrimary(folder.osmira()));
    }

    // Built after the base class, whose app it uses for its path.
    test::CaseFolder folder{app.path(QStringLiteral("Case1"))};
};

TEST_F(TitlePageTest, ACaseWithoutATitleRowOpensWithTheDefaultsAndWritesNothing) {
    const TitleValues v = TitlePage::LoadTitle(folder.osmira());
    EXPECT_EQ(v.jitenEra, QStringLiteral("令和"));
    // 2024 is year 6 of 令和: 2024 − 2018.
    EXPECT_EQ(v.jitenYear, 6);
    EXPECT_EQ(v.jitenMonth, 1);
    EXPECT_EQ(v.jitenDay, 2);
    EXPECT_EQ(v.jimushoName, QString());
    EXPECT_EQ(v.ryakuzuName, QString());
    EXPECT_EQ(v.sakusei, QStringLiteral("ブレン鑑定"));
    EXPECT_EQ(v.address, QStringLiteral("港区芝1-2"));
    // An ASSERT, since the indexing below would run past the end of a shorter list.
    ASSERT_EQ(v.tenpu.size(), 10);
    EXPECT_EQ(v.tenpu[0], QStringLiteral("１　標準地評価調書（別記様式及び付表）"));
    EXPECT_EQ(v.tenpu[5], QString());
    // Opening the page must not create the row; that is left to the first save.
    EXPECT_EQ(folder.count(QStringLiteral("T_TITLE")), 0);
}

TEST_F(TitlePageTest, TheFirstSaveCreatesRowOneWithTheDefaultsOfANewTitle) {
    // Must exist before SaveTitle runs, or the recomputation would go unrecorded.
    test::NotedJitenShusei recalc;
    TitleValues v = TitlePage::LoadTitle(folder.osmira());
    v.jitenEra = QStringLiteral("昭和");  // any text, an era of T_ERA or not
    v.jitenYear = TitlePage::kMaxYear;
    v.jimushoName = QStringLiteral("国道１２号改築工事");
    v.koujiKasho = QStringLiteral("中央区築地一丁目");
    v.ryakuzuName = QStringLiteral("略図.jpg");
    TitlePage::SaveTitle(folder.osmira(), v, folder.path());

    EXPECT_EQ(folder.count(QStringLiteral("T_TITLE")), 1);
    ClsTOMTitle title;
    readStored(title);
    EXPECT_EQ(CStr(title.COLDATA(QStringLiteral("F_JITEN_ERA"))), QStringLiteral("昭和"));
    // kMaxYear is the largest signed 16-bit number, and it must come back from the column
    // unchanged.
    EXPECT_EQ(CLng(title.COLDATA(QStringLiteral("F_JITEN_YEAR"))), 32767);
    EXPECT_EQ(CLng(title.COLDATA(QStringLiteral("F_JITEN_MONTH"))), 1);
    EXPECT_EQ(CStr(title.COLDATA(QStringLiteral("F_JIMUSHO_NAME"))), QStringLiteral("国道１２号改築工事"));
    EXPECT_EQ(CStr(title.COLDATA(QStringLiteral("F_RYAKUZU_NAME"))), QStringLiteral("略図.jpg"));
    EXPECT_EQ(CStr(title.COLDATA(QStringLiteral("F_SAKUSEI"))), QStringLiteral("ブレン鑑定"));
    // The list counts from 0 and the columns from 1, so this is tenpu[4], which the test left at
    // its default.
    EXPECT_EQ(CStr(title.COLDATA(QStringLiteral("F_TENPU05"))),
              QStringLiteral("５　都市計画図（縮尺１／５，０００～縮尺１／２０，０００程度）"));
    // Not set through TitleValues: a new row starts with 1 here, while the next test shows that a
    // stored 0 survives a save.
    EXPECT_EQ(CLng(title.COLDATA(QStringLiteral("F_KAMI3"))), 1);
    EXPECT_EQ(recalc.calls(), test::NotedJitenShusei::oneRun(folder.path()));
    // Compares the whole struct, so fields without a check of their own above are covered too.
    EXPECT_EQ(TitlePage::LoadTitle(folder.osmira()), v) << "what was saved reads back";
}

TEST_F(TitlePageTest, ASaveKeepsTheColumnsTheScreenDoesNotCarry) {
    folder.addTitle(QStringLiteral("平成"), 30, 4, 1);
    // F_KAMI3 is given 0 because a new row gets 1: a save that rebuilt the row from defaults would
    // be caught.
    folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_KAMI3 = 0, F_MARUME_KBN = 2, F_M1 = 3, F_M7 = 4, "
                                           "F_OPTION_PRINT02 = 1, F_PRINT02_TITLE1 = ?, F_CHOSHO_SONOTA = ?, "
                                           "F_TENPU07 = ?"),
                            {QStringLiteral("地区名"), QStringLiteral("その他の事項"), QStringLiteral("７　付近図")});
    test::NotedJitenShusei recalc;
    TitleValues v = TitlePage::LoadTitle(folder.osmira());
    EXPECT_EQ(v.jitenEra, QStringLiteral("平成"));
    EXPECT_EQ(v.jitenYear, 30);
    EXPECT_EQ(v.tenpu[6], QStringLiteral("７　付近図"));
    v.jitenYear = 31;
    v.rosenName = QStringLiteral("一級河川多摩川");
    TitlePage::SaveTitle(folder.osmira(), v, folder.path());

    // Still one row: the save updates the existing one instead of adding a second.
    EXPECT_EQ(folder.count(QStringLiteral("T_TITLE")), 1);
    ClsTOMTitle title;
    readStored(title);
    EXPECT_EQ(CLng(title.COLDATA(QStringLiteral("F_JITEN_YEAR"))), 31);
    EXPECT_EQ(CStr(title.COLDATA(QStringLiteral("F_ROSEN_NAME"))), QStringLiteral("一級河川多摩川"));
    EXPECT_EQ(CLng(title.COLDATA(QStringLiteral("F_KAMI3"))), 0);
    EXPECT_EQ(CLng(title.COLDATA(QStringLiteral("F_MARUME_KBN"))), 2);
    EXPECT_EQ(CLng(title.COLDATA(QStringLiteral("F_M1"))), 3);
    EXPECT_EQ(CLng(title.COLDATA(QStringLiteral("F_M7"))), 4);
    EXPECT_EQ(CLng(title.COLDATA(QStringLiteral("F_OPTION_PRINT02"))), 1);
    EXPECT_EQ(CStr(title.COLDATA(QStringLiteral("F_PRINT02_TITLE1"))), QStringLiteral("地区名"));
    EXPECT_EQ(CStr(title.COLDATA(QStringLiteral("F_CHOSHO_SONOTA"))), QStringLiteral("その他の事項"));
    EXPECT_EQ(CStr(title.COLDATA(QStringLiteral("F_TENPU07"))), QStringLiteral("７　付近図"));
    EXPECT_EQ(recalc.calls(), test::NotedJitenShusei::oneRun(folder.path()));
}

TEST_F(TitlePageTest, ASaveThatCannotWriteRaisesAndRecomputesNothing) {
    test::NotedJitenShusei recalc;
    const TitleValues v = TitlePage::LoadTitle(folder.osmira());
    // Dropped after the load, so that the save is the step that fails.
    folder.osmira().execute(QStringLiteral("DROP TABLE T_TITLE"));
    EXPECT_ANY_THROW(TitlePage::SaveTitle(folder.osmira(), v, folder.path()));
    // The recomputation depends on the stored title, so it must not start when the write has
    // failed.
    EXPECT_TRUE(recalc.calls().isEmpty());
}

TEST(TitlePageRules, TheSketchMapIsABareFileNameInTheCaseFolder) {
    struct Case {
        const char* name;
        bool bare;
    };
    // A name is refused when it is empty, "." or "..", or holds a slash or backslash. Leading dots
    // alone do no harm: "..map.jpg" is an ordinary name.
    const Case cases[] = {
        {"略図.jpg", true},   {"map.BMP", true},       {"a b.jpg", true},     {"..map.jpg", true},
        {"", false},          {".", false},            {"..", false},         {"../略図.jpg", false},
        {"sub/map.jpg", false}, {"/etc/passwd", false}, {"C:\\map.jpg", false}, {"..\\map.jpg", false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(TitlePage::isBareFileName(name), c.bare) << c.name;
        // A refused name gives an empty path, not the folder's own.
        EXPECT_EQ(TitlePage::sketchPath(QStringLiteral("/data/Case1"), name),
                  c.bare ? QStringLiteral("/data/Case1/") + name : QString())
            << c.name;
    }
    // A folder path that already ends in a slash gets no second one.
    EXPECT_EQ(TitlePage::sketchPath(QStringLiteral("/data/Case1/"), QStringLiteral("a.jpg")),
              QStringLiteral("/data/Case1/a.jpg"));
}

// A new sketch map never writes over another file of the case folder unasked: the copy and, for
// a picture named ".png", the JPEG it becomes, unless that file is the picture itself or the map
// it replaces.
TEST(TitlePageRules, TheFilesANewSketchMapWouldWriteOver) {
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
    // The files stay empty, as their existence is what counts here.
    for (const char* name : {"map.png", "map.jpg", "old.jpg", "other.bmp"}) {
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // This file is not created; the cases need just a path that differs from those in the folder.
    const QString outside = QDir::cleanPath(dir.path() + QStringLiteral("/../picture-from-elsewhere.png"));
    struct Case {
        // The fields are the name the copy would get, the picture chosen, the present map ("" for
        // none) and the files expected in the way, the copy before its JPEG.
        const char* copy;
        QString file;
        const char* current;
        QStringList inTheWay;
    };
    // In the last case neither exception applies: the picture comes from elsewhere and there is no
    // present map, so both map.png and map.jpg are listed.
    const Case cases[] = {
        {"new.jpg", outside, "old.jpg", {}},                              // nothing there
        {"other.bmp", outside, "old.jpg", {at("other.bmp")}},             // another picture of that name
        {"old.jpg", outside, "old.jpg", {}},                              // the map it replaces
        {"map.png", at("map.png"), "", {at("map.jpg")}},                  // in the folder: its JPEG is in the way
        {"map.png", outside, "map.jpg", {at("map.png")}},                 // the converted JPEG is the current map
        {"map.png", outside, "", {at("map.png"), at("map.jpg")}},
    };
    for (const Case& c : cases) {
        // An empty name must stay an empty string, because at("") would give the folder's path
        // instead.
        EXPECT_EQ(TitlePage::sketchFilesInTheWay(at(c.copy), c.file, c.current[0] ? at(c.current) : QString()),
                  c.inTheWay)
            << c.copy << " current " << c.current;
    }
    EXPECT_EQ(TitlePage::convertedSketchPath(at("map.png")), at("map.jpg"));
}

TEST(TitlePageRules, OneFileHoweverItIsSpelt) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.jpg"));
    const QString b = dir.filePath(QStringLiteral("b.jpg"));
    for (const QString& p : {a, b}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Both files get the same bytes, so equal content must not make them the same file.
        f.write("BM");
    }
    ASSERT_TRUE(QFile::link(a, dir.filePath(QStringLiteral("link.jpg"))));
    // The folder has to exist for "sub/../a.jpg" to lead to the file.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    struct Case {
        QString path1, path2;
        bool same;
    };
    // Both paths must lead to an existing file: a missing one is not even the same as itself, nor
    // are two empty paths.
    const Case cases[] = {
        {a, a, true},
        {a, dir.path() + QStringLiteral("/./a.jpg"), true},
        {a, dir.path() + QStringLiteral("/sub/../a.jpg"), true},
        {a, dir.path() + QStringLiteral("//a.jpg"), true},
        {a, dir.filePath(QStringLiteral("link.jpg")), true},
        {a, b, false},
        {a, dir.filePath(QStringLiteral("A.JPG")), false},  // another file, or none, on this system
        {dir.filePath(QStringLiteral("none.jpg")), dir.filePath(QStringLiteral("none.jpg")), false},
        {QString(), QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitlePage::isSameFile(c.path1, c.path2), c.same) << c.path1.toStdString() << " " << c.path2.toStdString();
}

TEST(TitlePageRules, AnOutputWorkbookIsNamedByItsFormAndTheMomentItWasWritten) {
    EXPECT_EQ(reportOutputFileName(QStringLiteral("様式第１号"), QDateTime(QDate(2024, 1, 2), QTime(15, 30, 45))),
              QStringLiteral("様式第１号_20240102_153045.xlsx"));
    // Just after midnight shows the zero padding: 0:00:05 becomes 000005.
    EXPECT_EQ(reportOutputFileName(QStringLiteral("様式第１号"), QDateTime(QDate(2025, 12, 31), QTime(0, 0, 5))),
              QStringLiteral("様式第１号_20251231_000005.xlsx"));
}

TEST(TitlePageRules, APictureIsShrunkToFitWithItsProportionsButNeverEnlarged) {
    struct Case {
        qint32 sw, sh, tw, th;
        double scale;
    };
    // The expected scale is the smaller of tw/sw and th/sh, capped at 1. For 1000x600 into 400x300
    // these are 0.4 and 0.5, so 0.4; a box side of 0 gives 0.
    const Case cases[] = {
        {100, 50, 400, 300, 1},     // smaller: its own size
        {400, 300, 400, 300, 1},    // exactly the box
        {800, 300, 400, 300, 0.5},  // too wide
        {400, 900, 400, 300, 1.0 / 3},  // too high
        {1000, 600, 400, 300, 0.4},  // both, width decides
        {100, 50, 0, 300, 0},       // a box without width
        {800, 600, 400, 0, 0},      // nor height
    };
    // Compared with a tolerance because a scale such as 1/3 has no exact double.
    for (const Case& c : cases)
        EXPECT_NEAR(TitlePage::GetBairitu(c.sw, c.sh, c.tw, c.th), c.scale, 1e-12)
            << c.sw << "x" << c.sh << " into " << c.tw << "x" << c.th;
}

}  // namespace
