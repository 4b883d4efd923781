#include "core/common/DatabaseOwner.h"
#include "core/common/MduDBCom.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/shell/HubFolders.h"
#include "core/shell/MduStartUp.h"
#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"
#include "support/CaseFolder.h"
#include "support/CraftedJournal.h"
#include "support/ReadOnlyPlace.h"
#include "support/SqliteFileLayer.h"
#include "support/KilledWrites.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/TrashInTestFolder.h"
#include "support/UpgradeFixtures.h"

#include <QDir>
#include <QMap>
#include <QScopeGuard>
#include <QtEndian>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>

using namespace pel;
using pel::test::writeFile;

namespace {

class HubFolders : public pel::test::AppTest {
protected:
    // The root of the hub's tree, inside the test's own folder.
    QString root(const QString& relative = QString()) const {
        return app.path(QStringLiteral("Dat") + (relative.isEmpty() ? QString() : QLatin1Char('/') + relative));
    }
    void mkdirs(const QStringList& relatives) const {
        for (const QString& relative : relatives)
            ASSERT_TRUE(QDir().mkpath(root(relative))) << relative.toStdString();
    }
    // The tree as "parent > name" lines below the root, in the walk's order.
    QStringList treeLines(const QString& card = QString()) const {
        QStringList lines;
        for (const HubFolderNode& node : walkHubFolders(root(), card)) {
            EXPECT_EQ(node.path, node.parentPath + QLatin1Char('/') + node.name);
            lines << QDir(root()).relativeFilePath(node.path) + (node.isCardFolder ? QStringLiteral(" *") : QString());
        }
        return lines;
    }
    // The card folder "Card" below the root, with its databases, set as the program's.
    QString makeCardFolder() {
        const QString card = root(QStringLiteral("Card"));
        SetCardMDBPath(card);
        EXPECT_TRUE(QDir().mkpath(card));
        EXPECT_TRUE(CreateCardDatabases(card));
        return card;
    }
    // The page where the first index the file's tables have holds its root.
    static qint64 firstIndexPage(Database& db) {
        return db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND "
                                        "sql IS NOT NULL ORDER BY rootpage LIMIT 1"))
            .toLongLong();
    }
    QStringList messages() {
        QStringList texts;
        for (const auto& box : app.prompter().boxes())
            texts << box.text;
        return texts;
    }
};

TEST_F(HubFolders, KindsIgnoreLetterCaseAndOneTrailingSeparator) {
    const QString r = QStringLiteral("/data/Dat");
    const QString card = QStringLiteral("/data/Card");
    struct Case {
        QString path, card;
        HubFolderKind kind;
    };
    const Case cases[] = {
        {QStringLiteral("/data/Dat"), card, HubFolderKind::Root},
        {QStringLiteral("/data/Dat/"), card, HubFolderKind::Root},
        {QStringLiteral("/DATA/dat"), card, HubFolderKind::Root},
        {QStringLiteral("/data/Card"), card, HubFolderKind::Card},
        {QStringLiteral("/data/card/"), card, HubFolderKind::Card},
        {QStringLiteral("/data/Card"), card + QLatin1Char('/'), HubFolderKind::Card},
        // A name that only begins with the card folder's, and a folder below the root.
        {QStringLiteral("/data/Cards"), card, HubFolderKind::Other},
        {QStringLiteral("/data/Dat/Case1"), card, HubFolderKind::Other},
        // Two separators are not one.
        {QStringLiteral("/data/Card//"), card, HubFolderKind::Other},
        // No card folder set: nothing is the card folder.
        {QString(), QString(), HubFolderKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hubFolderKind(c.path, r, c.card), c.kind) << c.path.toStdString() << " / " << c.card.toStdString();
}

TEST_F(HubFolders, RightPaneFollowsKindAndCaseData) {
    const QString card = app.path(QStringLiteral("program/Card"));
    SetCardMDBPath(card);
    writeFile(card + QStringLiteral("/Mst.MDB"), "m");
    mkdirs({QStringLiteral("Empty"), QStringLiteral("Case")});
    for (const char* name : {"Hijun.MDB", "ZanchiRitu.MDB", "Hikaku.MDB", "Osmira.MDB"})
        writeFile(root(QStringLiteral("Case/")) + QLatin1String(name), "x");
    EXPECT_EQ(hubPaneFor(root() + QLatin1Char('/'), root(), card), HubPane::RootGuide);
    EXPECT_EQ(hubPaneFor(card.toUpper(), root(), card), HubPane::Card);
    EXPECT_EQ(hubPaneFor(root(QStringLiteral("Empty")), root(), card), HubPane::NewData);
    EXPECT_EQ(hubPaneFor(root(QStringLiteral("Case")), root(), card), HubPane::Case);
}

TEST_F(HubFolders, TreeListsParentsBeforeChildrenInNameOrder) {
    mkdirs({QStringLiteral("b/b2"), QStringLiteral("A/A2"), QStringLiteral("A/a1/deep"), QStringLiteral("C"),
            QStringLiteral(".hidden")});
    writeFile(root(QStringLiteral("A/file.txt")), "not a folder");
    EXPECT_EQ(treeLines(), (QStringList{QStringLiteral(".hidden"), QStringLiteral("A"), QStringLiteral("A/a1"),
                                        QStringLiteral("A/a1/deep"), QStringLiteral("A/A2"), QStringLiteral("b"),
                                        QStringLiteral("b/b2"), QStringLiteral("C")}));
    EXPECT_TRUE(walkHubFolders(root(QStringLiteral("missing"))).empty());
}

TEST_F(HubFolders, LinksAreNeverFollowedSoALoopEnds) {
    mkdirs({QStringLiteral("A/A1"), QStringLiteral("Outside")});
    // A link back up to the root, one to a sibling and one dangling.
    ASSERT_TRUE(QFile::link(root(), root(QStringLiteral("A/A1/loop"))));
    ASSERT_TRUE(QFile::link(root(QStringLiteral("Outside")), root(QStringLiteral("A/toOutside"))));
    ASSERT_TRUE(QFile::link(root(QStringLiteral("gone")), root(QStringLiteral("A/dangling"))));
    EXPECT_EQ(treeLines(), (QStringList{QStringLiteral("A"), QStringLiteral("A/A1"), QStringLiteral("Outside")}));
    EXPECT_EQ(searchHubFolders(root(), QString(), QString()).size(), 3u);
}

TEST_F(HubFolders, OnlyTheExactlySpeltCardFolderIsMarked) {
    mkdirs({QStringLiteral("Card"), QStringLiteral("Other")});
    EXPECT_EQ(treeLines(root(QStringLiteral("Card"))), (QStringList{QStringLiteral("Card *"), QStringLiteral("Other")}));
    EXPECT_EQ(treeLines(root(QStringLiteral("CARD"))), (QStringList{QStringLiteral("Card"), QStringLiteral("Other")}));
    EXPECT_EQ(treeLines(root(QStringLiteral("Card/"))), (QStringList{QStringLiteral("Card"), QStringLiteral("Other")}));
}

TEST_F(HubFolders, KeysAreFoundIgnoringCaseAndATrailingSeparator) {
    const QStringList keys = {QStringLiteral("/r"), QStringLiteral("/r/Case1"), QStringLiteral("/r/Case10")};
    EXPECT_EQ(findFolderKey(keys, QStringLiteral("/R/case10/")), 2);
    EXPECT_EQ(findFolderKey(keys, QStringLiteral("/r/")), 0);
    EXPECT_EQ(findFolderKey(keys, QStringLiteral("/r/Case")), -1);
}

TEST_F(HubFolders, SearchTestsThePathAndEveryTitleColumn) {
    {
        pel::test::CaseFolder tokyo(root(QStringLiteral("2024/Tokyo")));
        tokyo.addTitle(QStringLiteral("令和"), 6, 4, 1);
        tokyo.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_JIMUSHO_NAME = ?, F_KOUJI_BANGO = ?"),
                               {QStringLiteral("国道改良工事"), QStringLiteral("K-77")});
        pel::test::CaseFolder osaka(root(QStringLiteral("2024/Osaka")));
        osaka.addTitle(QStringLiteral("令和"), 5, 1, 1);
        osaka.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_JIMUSHO_NAME = ?"), {QStringLiteral("河川工事")});
        pel::test::CaseFolder noTitle(root(QStringLiteral("2024/NoTitle")));
    }
    mkdirs({QStringLiteral("Plain")});
    const auto found = [&](const QString& folderText, const QString& valueText) {
        QStringList names;
        for (const HubSearchHit& hit : searchHubFolders(root(), folderText, valueText))
            names << hit.columns[0];
        return names;
    };
    struct Case {
        QString folderText, valueText;
        QStringList names;
    };
    const Case cases[] = {
        // Both texts empty: every folder below the place, with or without a case.
        {QString(), QString(),
         {QStringLiteral("2024"), QStringLiteral("NoTitle"), QStringLiteral("Osaka"), QStringLiteral("Tokyo"),
          QStringLiteral("Plain")}},
        // The folder text anywhere in the full path, letter case counting.
        {QStringLiteral("2024/"), QString(), {QStringLiteral("NoTitle"), QStringLiteral("Osaka"), QStringLiteral("Tokyo")}},
        {QStringLiteral("tokyo"), QString(), {}},
        // The value text in any column, numbers included; folders without a title never match.
        {QString(), QStringLiteral("工事"), {QStringLiteral("Osaka"), QStringLiteral("Tokyo")}},
        {QString(), QStringLiteral("K-7"), {QStringLiteral("Tokyo")}},
        {QString(), QStringLiteral("5"), {QStringLiteral("Osaka")}},
        {QStringLiteral("Osaka"), QStringLiteral("国道"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(c.folderText, c.valueText), c.names) << c.folderText.toStdString() << " / " << c.valueText.toStdString();

    const auto hits = searchHubFolders(root(), QStringLiteral("Tokyo"), QString());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].columns, (QStringList{QStringLiteral("Tokyo"), QStringLiteral("令和06年04月01日"),
                                            QStringLiteral("国道改良工事"), QString(), QString(), QStringLiteral("K-77"),
                                            root(QStringLiteral("2024/Tokyo"))}));
    EXPECT_EQ(searchHubFolders(root(), QStringLiteral("NoTitle"), QString())[0].columns[1], QString());
}

TEST_F(HubFolders, NewFolderTakesTheFirstFreeName) {
    struct Case {
        QStringList existing;
        QString name;
    };
    const Case cases[] = {
        {{}, QStringLiteral("新しいフォルダ")},
        {{QStringLiteral("新しいフォルダ")}, QStringLiteral("新しいフォルダ(1)")},
        {{QStringLiteral("新しいフォルダ"), QStringLiteral("新しいフォルダ(1)")}, QStringLiteral("新しいフォルダ(2)")},
        // A gap is filled; a file of the name counts as taken.
        {{QStringLiteral("新しいフォルダ"), QStringLiteral("新しいフォルダ(2)")}, QStringLiteral("新しいフォルダ(1)")},
        {{QStringLiteral("file:新しいフォルダ")}, QStringLiteral("新しいフォルダ(1)")},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString parent = root(QStringLiteral("p%1").arg(n++));
        QDir().mkpath(parent);
        for (const QString& e : c.existing) {
            if (e.startsWith(QLatin1String("file:")))
                writeFile(parent + QLatin1Char('/') + e.mid(5), "f");
            else
                QDir().mkpath(parent + QLatin1Char('/') + e);
        }
        EXPECT_EQ(newFolderName(parent), c.name);
    }
}

TEST_F(HubFolders, NewFolderIsMadeInTheSelectedFolderUnlessRefused) {
    const QString card = root(QStringLiteral("Card"));
    mkdirs({QStringLiteral("Case"), QStringLiteral("Case/新しいフォルダ"), QStringLiteral("Card")});
    app.prompter().answer(vbOK);
    app.prompter().answer(vbOK);
    app.prompter().answer(vbOK);
    EXPECT_EQ(NewFolder(QString(), root(), card), QString());
    EXPECT_EQ(NewFolder(card, root(), card), QString());
    EXPECT_EQ(NewFolder(root(QStringLiteral("Case")), QString(), card), QString());
    EXPECT_EQ(NewFolder(root(QStringLiteral("Case")), root(QStringLiteral("missing")), card), QString());
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("フォルダを選択して下さい。"),
                                       QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞが設定されていません。"),
                                       QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞに誤りがあります。ﾙｰﾄﾌｫﾙﾀﾞの設定をしなおして下さい。")}));
    const QString made = NewFolder(root(QStringLiteral("Case")), root(), card);
    EXPECT_EQ(made, root(QStringLiteral("Case/新しいフォルダ(1)")));
    EXPECT_TRUE(QFileInfo(made).isDir());
}

TEST_F(HubFolders, RenameRefusesBadAndTakenNames) {
    mkdirs({QStringLiteral("Case/sub"), QStringLiteral("Taken")});
    writeFile(root(QStringLiteral("file")), "f");
    struct Case {
        QString newText;
        HubRename::Outcome outcome;
        QString message;  // "" when no box is expected
    };
    const Case cases[] = {
        {QStringLiteral("Case"), HubRename::Unchanged, QString()},
        {QStringLiteral("a\\b"), HubRename::Refused, QStringLiteral("フォルダ名中に『\\』を指定することはできません。")},
        {QStringLiteral("a/b"), HubRename::Refused, QStringLiteral("フォルダ名中に『/』を指定することはできません。")},
        {QString(), HubRename::Refused, QStringLiteral("フォルダ名を指定してください。")},
        {QStringLiteral("."), HubRename::Refused, QStringLiteral("フォルダ名に『.』を指定することはできません。")},
        {QStringLiteral(".."), HubRename::Refused, QStringLiteral("フォルダ名に『..』を指定することはできません。")},
        {QStringLiteral("Taken"), HubRename::Refused, QStringLiteral("Taken は既に存在しますので指定できません。")},
        {QStringLiteral("file"), HubRename::Refused, QStringLiteral("file は既に存在しますので指定できません。")},
        {QString(86, QChar(0x6848)), HubRename::Refused, QStringLiteral("フォルダ名が長すぎます。短い名前を指定してください。")},
        {QString(256, QLatin1Char('a')), HubRename::Refused, QStringLiteral("フォルダ名が長すぎます。短い名前を指定してください。")},
    };
    for (const Case& c : cases) {
        app.prompter().clear();
        if (!c.message.isEmpty())
            app.prompter().answer(vbOK);
        const HubRename r = RenameFolder(root(QStringLiteral("Case")), root(), QStringLiteral("Case"), c.newText);
        EXPECT_EQ(r.outcome, c.outcome) << c.newText.toStdString();
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.newText.toStdString();
        EXPECT_TRUE(QFileInfo(root(QStringLiteral("Case/sub"))).isDir());
    }
    const HubRename renamed = RenameFolder(root(QStringLiteral("Case")), root(), QStringLiteral("Case"), QStringLiteral("案件"));
    EXPECT_EQ(renamed.outcome, HubRename::Renamed);
    EXPECT_EQ(renamed.newPath, root(QStringLiteral("案件")));
    EXPECT_TRUE(QFileInfo(root(QStringLiteral("案件/sub"))).isDir());
    // The top node has no parent folder to rename in.
    EXPECT_ANY_THROW(RenameFolder(root(), QString(), QStringLiteral("Dat"), QStringLiteral("X")));
}

TEST_F(HubFolders, RenameOfTheCardFolderIsNotStarted) {
    const QString card = root(QStringLiteral("Card"));
    app.prompter().answer(vbOK);
    EXPECT_FALSE(RenameCommand(card + QLatin1Char('/'), card));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞは名前の変更できません。")});
    EXPECT_TRUE(RenameCommand(root(QStringLiteral("Case")), card));
    EXPECT_FALSE(RenameCommand(QString(), card));
}

TEST_F(HubFolders, RekeyingMovesTheFolderAndItsSubtreeOnly) {
    const QString oldPath = QStringLiteral("/r/Case1");
    const QString newPath = QStringLiteral("/r/New");
    struct Case {
        QString key, expected;
    };
    const Case cases[] = {
        {QStringLiteral("/r/Case1"), QStringLiteral("/r/New")},
        {QStringLiteral("/r/Case1/sub"), QStringLiteral("/r/New/sub")},
        {QStringLiteral("/r/Case1/sub/Case1"), QStringLiteral("/r/New/sub/Case1")},
        // Siblings whose names begin with the old name stay as they are.
        {QStringLiteral("/r/Case10"), QStringLiteral("/r/Case10")},
        {QStringLiteral("/r/Case10/sub"), QStringLiteral("/r/Case10/sub")},
        {QStringLiteral("/r"), QStringLiteral("/r")},
        {QStringLiteral("/r/Other/Case1"), QStringLiteral("/r/Other/Case1")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rekeyPath(c.key, oldPath, newPath), c.expected) << c.key.toStdString();
}

TEST_F(HubFolders, SelectionAfterADeleteIsNextThenPreviousThenParent) {
    const QStringList three = {QStringLiteral("/r/a"), QStringLiteral("/r/b"), QStringLiteral("/r/c")};
    struct Case {
        QStringList siblings;
        int index;
        QString expected;
    };
    const Case cases[] = {
        {three, 0, QStringLiteral("/r/b")},
        {three, 1, QStringLiteral("/r/c")},
        {three, 2, QStringLiteral("/r/b")},
        {{QStringLiteral("/r/only")}, 0, QStringLiteral("/r")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectionAfterDelete(c.siblings, c.index, QStringLiteral("/r")), c.expected) << c.index;
}

TEST_F(HubFolders, DeleteAsksAndMovesToTheTrash) {
    const pel::test::TrashInTestFolder trash(app.path(QStringLiteral("home")));
    const QString card = root(QStringLiteral("Card"));
    mkdirs({QStringLiteral("Card"), QStringLiteral("Case/sub")});
    for (int i = 0; i < 3; ++i)
        app.prompter().answer(vbOK);
    EXPECT_FALSE(DeleteFolder(QString(), root(), card));
    EXPECT_FALSE(DeleteFolder(root() + QLatin1Char('/'), root(), card));
    EXPECT_FALSE(DeleteFolder(card, root(), card));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("ﾌｫﾙﾀﾞを選択して下さい。"), QStringLiteral("最上位のﾌｫﾙﾀﾞは削除できません。"),
                                       QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞは削除できません。")}));
    app.prompter().answer(vbNo);
    EXPECT_FALSE(DeleteFolder(root(QStringLiteral("Case")), root(), card));
    EXPECT_TRUE(QFileInfo(root(QStringLiteral("Case/sub"))).isDir());
    app.prompter().answer(vbYes);
    EXPECT_TRUE(DeleteFolder(root(QStringLiteral("Case")), root(), card));
    EXPECT_FALSE(QFileInfo::exists(root(QStringLiteral("Case"))));
    EXPECT_TRUE(QFileInfo(app.path(QStringLiteral("home/share/Trash/files/Case/sub"))).isDir());
}

TEST_F(HubFolders, PasteTargetsTakeTheFirstFreeCopyName) {
    struct Case {
        QStringList existing;
        QString name;
    };
    const Case cases[] = {
        {{}, QStringLiteral("案件")},
        {{QStringLiteral("案件")}, QStringLiteral("コピー～案件")},
        {{QStringLiteral("案件"), QStringLiteral("コピー～案件")}, QStringLiteral("コピー～1案件")},
        {{QStringLiteral("案件"), QStringLiteral("コピー～案件"), QStringLiteral("コピー～1案件")}, QStringLiteral("コピー～2案件")},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString parent = root(QStringLiteral("p%1").arg(n++));
        QDir().mkpath(parent);
        for (const QString& e : c.existing)
            QDir().mkpath(parent + QLatin1Char('/') + e);
        EXPECT_EQ(pasteTargetPath(parent, QStringLiteral("案件")), parent + QLatin1Char('/') + c.name);
    }
}

TEST_F(HubFolders, PasteCopiesBesideOrRefuses) {
    const QString card = root(QStringLiteral("Card"));
    mkdirs({QStringLiteral("Card"), QStringLiteral("Src/sub"), QStringLiteral("Target/Src")});
    writeFile(root(QStringLiteral("Src/sub/a.txt")), "a");
    const QString src = root(QStringLiteral("Src"));

    // Text that names no folder is passed over without a word.
    EXPECT_EQ(PasteFolder(true, QStringLiteral("not a path"), root(QStringLiteral("Target")), card), QString());
    EXPECT_EQ(PasteFolder(true, QString(), root(QStringLiteral("Target")), card), QString());
    EXPECT_TRUE(messages().isEmpty());

    struct Refusal {
        bool hasText;
        QString selected;
        QString message;
    };
    const Refusal refusals[] = {
        {false, root(QStringLiteral("Target")), QStringLiteral("データの型が一致しません！")},
        {true, card.toLower() + QLatin1Char('/'), QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞに貼り付けできません。")},
        {true, QString(), QStringLiteral("コピー先のフォルダを選択してください。")},
        {true, src, QStringLiteral("コピー元のﾌｫﾙﾀﾞの中には貼り付けできません。")},
        {true, root(QStringLiteral("Src/sub")), QStringLiteral("コピー元のﾌｫﾙﾀﾞの中には貼り付けできません。")},
    };
    for (const Refusal& r : refusals) {
        app.prompter().clear();
        app.prompter().answer(vbOK);
        EXPECT_EQ(PasteFolder(r.hasText, src, r.selected, card), QString()) << r.selected.toStdString();
        EXPECT_EQ(messages(), QStringList{r.message}) << r.selected.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(root(QStringLiteral("Src/sub/Src"))));

    app.prompter().clear();
    EXPECT_EQ(PasteFolder(true, src, root(QStringLiteral("Target")), card), root(QStringLiteral("Target/コピー～Src")));
    EXPECT_EQ(pel::test::readFile(root(QStringLiteral("Target/コピー～Src/sub/a.txt"))), "a");
    // A sibling whose name merely begins with the source's is a fine target.
    mkdirs({QStringLiteral("Src2")});
    EXPECT_EQ(PasteFolder(true, src, root(QStringLiteral("Src2")), card), root(QStringLiteral("Src2/Src")));
}

TEST_F(HubFolders, CompactionNamesTheFilesItFailedOn) {
    mkdirs({QStringLiteral("Case")});
    pel::test::CaseFolder(root(QStringLiteral("Case"))).close();
    writeFile(root(QStringLiteral("Case/Broken.mdb")), "not a database");
    writeFile(root(QStringLiteral("Case/memo.txt")), "left alone");
    mkdirs({QStringLiteral("Case/Folder.MDB")});

    app.prompter().answer(vbNo);
    EXPECT_TRUE(CompactFolder(root(QStringLiteral("Case"))).isEmpty());
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    const auto question = app.prompter().boxes()[0];
    EXPECT_EQ(question.text, pel::test::crlf({QStringLiteral("指定したﾌｫﾙﾀﾞ"), root(QStringLiteral("Case")),
                                              QStringLiteral("にあるﾃﾞｰﾀに対して修復と最適化を実行します。"),
                                              QStringLiteral("よろしいですか？")}));
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.defaultButton, 2) << "No is the default";

    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(CompactFolder(root(QStringLiteral("Case"))), QStringList{QStringLiteral("Broken.mdb")});
    EXPECT_EQ(messages().last(),
              pel::test::crlf({QStringLiteral("次のﾌｧｲﾙは修復と最適化ができませんでした。ﾌｧｲﾙは元のまま残してあります。"),
                               QStringLiteral("Broken.mdb：データベースとして認識できないか、破損しています。")}));
    EXPECT_EQ(pel::test::readFile(root(QStringLiteral("Case/Broken.mdb"))), "not a database");
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);

    QFile::remove(root(QStringLiteral("Case/Broken.mdb")));
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_TRUE(CompactFolder(root(QStringLiteral("Case"))).isEmpty());
    EXPECT_EQ(messages().last(), QStringLiteral("修復と最適を実行しました。"));
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Information);
}

// A file of 0 bytes is no database repaired: it is named with why and stays 0 bytes, beside the
// files that were done.
TEST_F(HubFolders, CompactionLeavesAnEmptyFileAsItIsAndSaysWhy) {
    mkdirs({QStringLiteral("Case")});
    pel::test::CaseFolder(root(QStringLiteral("Case"))).close();
    writeFile(root(QStringLiteral("Case/Osmira.MDB")), QByteArray());
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(CompactFolder(root(QStringLiteral("Case"))), QStringList{QStringLiteral("Osmira.MDB")});
    EXPECT_EQ(messages().last(),
              pel::test::crlf({QStringLiteral("次のﾌｧｲﾙは修復と最適化ができませんでした。ﾌｧｲﾙは元のまま残してあります。"),
                               QStringLiteral("Osmira.MDB：空のファイル(0バイト)で、データがありません。")}));
    EXPECT_EQ(QFileInfo(root(QStringLiteral("Case/Osmira.MDB"))).size(), 0);
}

// A folder on a place that cannot be written (a CD): said once, before any file is tried.
TEST_F(HubFolders, CompactionOfAFolderThatCannotBeWrittenSaysSoOnce) {
    mkdirs({QStringLiteral("Case")});
    pel::test::CaseFolder(root(QStringLiteral("Case"))).close();
    const QByteArray before = pel::test::readFile(root(QStringLiteral("Case/Osmira.MDB")));
    pel::test::ReadOnlyPlace place(root(QStringLiteral("Case")));
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(CompactFolder(root(QStringLiteral("Case"))),
              (QStringList{QStringLiteral("Hijun.MDB"), QStringLiteral("Hikaku.MDB"), QStringLiteral("Osmira.MDB")}));
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(messages().last(),
              pel::test::crlf({QStringLiteral("指定したﾌｫﾙﾀﾞ"), root(QStringLiteral("Case")),
                               QStringLiteral("は書き込みできない場所にあるため、修復と最適化を実行できません。"),
                               QStringLiteral("書き込みできる場所にｺﾋﾟｰしてから実行してください。")}));
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
    place.release();
    EXPECT_EQ(pel::test::readFile(root(QStringLiteral("Case/Osmira.MDB"))), before);
}

TEST_F(HubFolders, CardTablesAreReportedCopiedOnlyAfterARealCopy) {
    const QString card = root(QStringLiteral("Card"));
    SetCardMDBPath(card);
    mkdirs({QStringLiteral("Card"), QStringLiteral("Case")});
    writeFile(card + QStringLiteral("/Hijun.MDB"), "the card's tables");
    writeFile(root(QStringLiteral("Case/Hijun.MDB")), "the case's own");
    const QString question = QStringLiteral("カードフォルダの比準表を、現在のデータフォルダに複写してもよいですか？");

    // The card folder itself: nothing is copied onto itself, nothing asked.
    app.prompter().answer(vbOK);
    EXPECT_FALSE(CopyCardTables(card + QLatin1Char('/')));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞには複写できません。")});
    EXPECT_EQ(pel::test::readFile(card + QStringLiteral("/Hijun.MDB")), QByteArray("the card's tables"));

    // No keeps the case's file.
    app.prompter().clear();
    app.prompter().answer(vbNo);
    EXPECT_FALSE(CopyCardTables(root(QStringLiteral("Case"))));
    EXPECT_EQ(messages(), QStringList{question});
    EXPECT_EQ(app.prompter().boxes()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(pel::test::readFile(root(QStringLiteral("Case/Hijun.MDB"))), QByteArray("the case's own"));

    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_TRUE(CopyCardTables(root(QStringLiteral("Case"))));
    EXPECT_EQ(messages(), (QStringList{question, QStringLiteral("ｶｰﾄﾞ比準表が複写しました。")}));
    EXPECT_EQ(pel::test::readFile(root(QStringLiteral("Case/Hijun.MDB"))), QByteArray("the card's tables"));

    // The card folder lacks its file: CopyCardHijun's message, and no word of success.
    QFile::remove(card + QStringLiteral("/Hijun.MDB"));
    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_FALSE(CopyCardTables(root(QStringLiteral("Case"))));
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].endsWith(QStringLiteral("が存在しません！再インストールしてください！")));

    // A folder that is gone: asked, nothing done.
    app.prompter().clear();
    app.prompter().answer(vbYes);
    EXPECT_FALSE(CopyCardTables(root(QStringLiteral("Gone"))));
    EXPECT_FALSE(QFileInfo::exists(root(QStringLiteral("Gone"))));
}

TEST_F(HubFolders, PreparationGivesTheCardDatabasesUnlessTheCardFolderIsMissing) {
    const QString card = root(QStringLiteral("Card"));
    SetCardMDBPath(card);
    mkdirs({QStringLiteral("Card"), QStringLiteral("New")});
    ASSERT_TRUE(CreateCardDatabases(card));
    QStringList steps;
    EXPECT_TRUE(PrepareHubFolder(root(QStringLiteral("New")), false, [&](const QString& text) { steps << text; }));
    for (const char* name : {"Hijun.MDB", "ZanchiRitu.MDB", "Hikaku.MDB"})
        EXPECT_TRUE(QFileInfo::exists(root(QStringLiteral("New/")) + QLatin1String(name))) << name;
    EXPECT_EQ(steps, (QStringList{QStringLiteral("只今ﾃﾞｰﾀのコンバート中・・・"), QStringLiteral("評価書ﾃﾞｰﾀ読み込み中です・・・")}));

    // The card folder itself is converted but given nothing.
    steps.clear();
    EXPECT_TRUE(PrepareHubFolder(card, true, [&](const QString& text) { steps << text; }));
    EXPECT_EQ(steps.size(), 2);

    QDir(card).removeRecursively();
    steps.clear();
    app.prompter().answer(vbOK);
    EXPECT_FALSE(PrepareHubFolder(root(QStringLiteral("Other")), false, [&](const QString& text) { steps << text; }));
    EXPECT_TRUE(steps.isEmpty()) << "nothing is converted";
    EXPECT_EQ(app.prompter().boxes().size(), 1);
}

// A super-journal left by a write across files that a kill cut off, listing journals that are
// gone, is removed when the folder is opened.
TEST_F(HubFolders, OpeningAFolderRemovesASuperJournalNoJournalNeeds) {
    mkdirs({QStringLiteral("Case")});
    const QString orphan = root(QStringLiteral("Case/Osmira.MDB-mj0123459AB"));
    test::writeFile(orphan, QFile::encodeName(root(QStringLiteral("Case/Hikaku.MDB-journal"))) + '\0');
    const QString memo = root(QStringLiteral("Case/memo-mj0123459AB.txt"));
    test::writeFile(memo, "not a journal");
    EXPECT_TRUE(PrepareHubFolder(root(QStringLiteral("Case")), true));
    EXPECT_FALSE(QFileInfo::exists(orphan));
    EXPECT_TRUE(QFileInfo::exists(memo));
}

// A write across a case's two files that a kill cut off mid-commit, in a case folder beneath the
// one the hub renames, deletes or copies: each settles everything beneath it first, so that what
// goes elsewhere holds no journal and the pair whole.
TEST_F(HubFolders, RenameDeleteAndPasteSettleEveryFolderBeneathFirst) {
    const pel::test::TrashInTestFolder trash(app.path(QStringLiteral("home")));
    const QString untouched = app.path(QStringLiteral("untouched"));
    test::makeCasePair(untouched);
    const QString kase = root(QStringLiteral("Parent/Case"));
    // The pair in the case folder as a write killed at its n-th file operation left it.
    const auto lay = [&](long n) {
        QDir(root(QStringLiteral("Parent"))).removeRecursively();
        EXPECT_TRUE(test::copyFolder(untouched, kase));
        EXPECT_TRUE(test::writeCasePairKilledAt(kase, n));
        return !QDir(kase).entryList({QStringLiteral("*-mj*")}, QDir::Files).isEmpty();
    };
    // A kill that left the super-journal and the journals to play back.
    long n = 1;
    while (!lay(n))
        ASSERT_LT(++n, 500) << "no kill left a super-journal";
    // No super-journal, and no journal to play back (one whose header was never written is none).
    const auto expectSettled = [](const QString& folder) {
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*-mj*")}, QDir::Files), QStringList()) << folder.toStdString();
        for (const QString& journal : QDir(folder).entryList({QStringLiteral("*-journal")}, QDir::Files)) {
            const QByteArray head = test::readFile(folder + QLatin1Char('/') + journal).left(1);
            EXPECT_TRUE(head.isEmpty() || head.at(0) == '\0') << journal.toStdString();
        }
        EXPECT_EQ(test::casePairState(folder), QStringLiteral("old")) << folder.toStdString();
        EXPECT_EQ(test::filesHeldOpenUnder(folder), QStringList()) << "nothing stays open behind the hub";
    };

    ASSERT_EQ(RenameFolder(root(QStringLiteral("Parent")), root(), QStringLiteral("Parent"), QStringLiteral("Renamed"))
                  .outcome,
              HubRename::Renamed);
    expectSettled(root(QStringLiteral("Renamed/Case")));

    ASSERT_TRUE(lay(n));
    app.prompter().answer(vbYes);
    EXPECT_TRUE(DeleteFolder(root(QStringLiteral("Parent")), root(), root(QStringLiteral("Card"))));
    expectSettled(app.path(QStringLiteral("home/share/Trash/files/Parent/Case")));

    ASSERT_TRUE(lay(n));
    mkdirs({QStringLiteral("Target")});
    EXPECT_EQ(PasteFolder(true, root(QStringLiteral("Parent")), root(QStringLiteral("Target")), QString()),
              root(QStringLiteral("Target/Parent")));
    expectSettled(root(QStringLiteral("Target/Parent/Case")));
    expectSettled(root(QStringLiteral("Parent/Case")));
}

// A case's Osmira.MDB damaged as disks, sticks and copies damage it. Opening the folder says so
// once, naming the file; nothing writes into it, no screen opens it, and the title reads as none.
// A file whose damage is only in an index is repaired by 修復と最適化 and opens again.
TEST_F(HubFolders, ADamagedDatabaseIsSaidOnceAsItsFolderOpensAndNoScreenOpensIt) {
    const QString card = makeCardFolder();
    const QString kase = root(QStringLiteral("Case"));
    qint64 tablePage = 0, indexPage = 0;
    {
        test::CaseFolder folder(kase);
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        folder.addArea(1);
        Database& db = folder.osmira();
        tablePage = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'T_TITLE'")).toLongLong();
        indexPage = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND "
                                             "sql IS NOT NULL ORDER BY rootpage LIMIT 1"))
                        .toLongLong();
    }
    ASSERT_GT(tablePage, 1);
    ASSERT_GT(indexPage, 1);
    const QString osmira = kase + QStringLiteral("/Osmira.MDB");
    const QByteArray whole = test::readFile(osmira);
    const qint64 pageSize = 4096;
    const auto zeroPage = [&](qint64 page) {
        QByteArray bytes = whole;
        bytes.replace(int((page - 1) * pageSize), int(pageSize), QByteArray(int(pageSize), '\0'));
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* said;
        bool repaired;
    };
    const Case cases[] = {
        {"a table page zeroed", zeroPage(tablePage), "破損しています", false},
        {"an index page zeroed", zeroPage(indexPage), "破損しています", true},
        {"cut off", whole.left(whole.size() / 2), "破損しています", false},
        {"0 bytes", QByteArray(), "空のファイル", false},
        {"no database", QByteArray(whole.size(), 'x'), "破損しています", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(osmira, c.bytes);
        app.prompter().clear();
        app.prompter().answer(vbOK);
        EXPECT_TRUE(PrepareHubFolder(kase, false));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains(osmira)) << messages()[0].toStdString();
        EXPECT_TRUE(messages()[0].contains(QString::fromUtf8(c.said))) << messages()[0].toStdString();
        EXPECT_EQ(test::readFile(osmira), c.bytes) << "nothing was written into it";

        ClsTOMTitle title;
        EXPECT_FALSE(ReadTitle(osmira, title));
        EXPECT_EQ(messages().size(), 1) << "said once";
        DatabasePtr db;
        app.prompter().answer(vbOK);
        EXPECT_FALSE(OpenCheckedDatabase(db, osmira, false, false, true));
        ASSERT_EQ(messages().size(), 2);
        EXPECT_EQ(messages()[1], messages()[0]);
        EXPECT_EQ(test::readFile(osmira), c.bytes);

        if (c.repaired) {
            EXPECT_TRUE(CompactDB(osmira));
            // The file as it was is kept beside the repaired one, and the user told where.
            const QString kept = osmira + QStringLiteral(".修復前");
            EXPECT_EQ(test::readFile(kept), c.bytes);
            const QStringList notices = TakeDatabaseNotices();
            ASSERT_EQ(notices.size(), 1);
            EXPECT_TRUE(notices[0].contains(kept)) << notices[0].toStdString();
            QFile::remove(kept);
            EXPECT_TRUE(NotedDatabaseProblem(osmira).isEmpty());
            EXPECT_TRUE(ReadTitle(osmira, title));
        } else if (!c.bytes.isEmpty()) {
            // Rows lost are not made up: the file is left as it was for the user to decide.
            EXPECT_FALSE(CompactDB(osmira));
            EXPECT_EQ(test::readFile(osmira), c.bytes);
            EXPECT_FALSE(QFile::exists(osmira + QStringLiteral(".pelrepair")));
        }
    }
    // The file whole again: the next opening of the folder finds nothing to say.
    test::writeFile(osmira, whole);
    app.prompter().clear();
    EXPECT_TRUE(PrepareHubFolder(kase, false));
    EXPECT_EQ(messages(), QStringList());
    ClsTOMTitle title;
    EXPECT_TRUE(ReadTitle(osmira, title));
}

TEST_F(HubFolders, AnEmptyRootSettingBecomesTheDatFolder) {
    SetRootPath(QString());
    const QString dat = app.context().writablePath(QStringLiteral("Dat"));
    EXPECT_EQ(LoadHubRoot(), dat);
    EXPECT_TRUE(QFileInfo(dat).isDir());
    EXPECT_EQ(GetRootPath(), dat);
    SetRootPath(root());
    EXPECT_EQ(LoadHubRoot(), root());
}

}  // namespace

namespace {

// A journal crafted to stand beside the file: its image of page 1 is the file's own page 1 (so it
// is the file's journal, played back by the next opening), or that page as another copy had it
// two saves before (so it is another file's).
QByteArray journalFor(const QString& file, bool own) {
    const QByteArray bytes = test::readFile(file);
    QByteArray page1 = bytes.left(4096);
    if (!own)
        qToBigEndian(qFromBigEndian<quint32>(page1.constData() + 24) - 2, page1.data() + 24);
    return test::craftedJournal({{1, page1}}, quint32(bytes.size() / 4096));
}

}  // namespace

// The search reads every case below the place and writes none: a case that is damaged, empty, cut
// off, not the program's, or that has a journal beside it (its own, or another file's) is listed
// with empty title columns, and what is wrong with each is said in one box naming the files.
TEST_F(HubFolders, TheSearchWritesNothingAndSaysOnceWhatItCouldNotRead) {
    const QStringList names = {QStringLiteral("A 良好"), QStringLiteral("B 破損"), QStringLiteral("C 空"),
                               QStringLiteral("D 途中"), QStringLiteral("E 自分の記録"), QStringLiteral("F 別の記録"),
                               QStringLiteral("G 他のﾌﾟﾛｸﾞﾗﾑ")};
    for (const QString& name : names) {
        test::CaseFolder folder(root(name));
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    }
    const auto osmira = [&](int i) { return root(names[i] + QStringLiteral("/Osmira.MDB")); };
    const QByteArray whole = test::readFile(osmira(0));
    test::writeFile(osmira(1), QByteArray(whole.size(), 'x'));
    test::writeFile(osmira(2), QByteArray());
    test::writeFile(osmira(3), whole.left(4096));
    test::writeFile(osmira(4) + QStringLiteral("-journal"), journalFor(osmira(4), true));
    test::writeFile(osmira(5) + QStringLiteral("-journal"), journalFor(osmira(5), false));
    {
        DatabasePtr db = Database::open(osmira(6));
        db->execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Another'"));
    }
    QMap<QString, QByteArray> before;
    for (const QString& name : names) {
        for (const QFileInfo& file : QDir(root(name)).entryInfoList(QDir::Files))
            before.insert(file.filePath(), test::readFile(file.filePath()));
    }

    app.prompter().answer(vbOK);
    const std::vector<HubSearchHit> hits = searchHubFolders(root(), QString(), QString());
    ASSERT_EQ(hits.size(), size_t(names.size()));
    ClsTOMTitle good;
    EXPECT_TRUE(ReadTitle(osmira(0), good));
    EXPECT_EQ(hits[0].columns[1], GetKakakuJitenString(good));
    EXPECT_FALSE(hits[0].columns[1].isEmpty());
    for (int i = 1; i < names.size(); ++i)
        EXPECT_EQ(hits[size_t(i)].columns[1], QString()) << names[i].toStdString();
    ASSERT_EQ(messages().size(), 1) << messages().join(QStringLiteral("\n---\n")).toStdString();
    for (int i = 1; i < names.size(); ++i)
        EXPECT_TRUE(messages()[0].contains(osmira(i))) << names[i].toStdString();
    EXPECT_FALSE(messages()[0].contains(osmira(0)));
    EXPECT_FALSE(messages()[0].contains(QStringLiteral("原因不明")));
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(test::readFile(it.key()), it.value()) << it.key().toStdString();
    for (const QString& name : names)
        EXPECT_EQ(QDir(root(name)).entryList(QDir::Files).size(), before.keys().filter(root(name) + QLatin1Char('/')).size());
}

// What the search says of a journal beside a case is what is true of it: a journal another
// connection is writing now is no interrupted write (the file is in use, and said so), and one that
// is no journal at all is set aside by the opening, never played back.
TEST_F(HubFolders, TheSearchSaysWhatIsTrueOfAJournalBesideACase) {
    const QStringList names = {QStringLiteral("H 書き込み中"), QStringLiteral("I 記録でないもの")};
    for (const QString& name : names) {
        test::CaseFolder folder(root(name));
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    }
    const auto osmira = [&](int i) { return root(names[i] + QStringLiteral("/Osmira.MDB")); };
    test::writeFile(osmira(1) + QStringLiteral("-journal"), QByteArray("not a journal at all").repeated(100));
    // A write of another connection whose pages spill into the file before it commits: its journal
    // is synced, its header written.
    DatabasePtr writer = Database::open(osmira(0));
    writer->execute(QStringLiteral("PRAGMA cache_size = 2"));
    writer->beginTrans();
    writer->execute(QStringLiteral("CREATE TABLE T_SPILL (F_TEXT TEXT)"));
    for (int i = 0; i < 300; ++i)
        writer->execute(QStringLiteral("INSERT INTO T_SPILL (F_TEXT) VALUES (?)"), {QString(1000, QLatin1Char('w'))});
    ASSERT_NE(test::readFile(osmira(0) + QStringLiteral("-journal")).left(1), QByteArray(1, '\0'));

    app.prompter().answer(vbOK);
    {
        const SharedOpeningWait wait(300);
        searchHubFolders(root(), QString(), QString());
    }
    writer->rollback();
    writer->close();
    ASSERT_EQ(messages().size(), 1) << messages().join(QStringLiteral("\n---\n")).toStdString();
    const QStringList lines = messages()[0].split(QStringLiteral("\r\n"));
    const auto about = [&](int i) {
        const QStringList said = lines.filter(osmira(i));
        return said.join(QLatin1Char('\n'));
    };
    EXPECT_TRUE(about(0).contains(QStringLiteral("使用中"))) << about(0).toStdString();
    EXPECT_FALSE(about(0).contains(QStringLiteral("途中で終わっています"))) << about(0).toStdString();
    EXPECT_TRUE(about(1).contains(QStringLiteral("別の名前で残します"))) << about(1).toStdString();
    EXPECT_FALSE(about(1).contains(QStringLiteral("元に戻します"))) << about(1).toStdString();
}

namespace {

// A write of the case's own, cut off before it committed: the file with the write's pages written,
// and its journal holding them as they were (the file's size unchanged).
QByteArray journalUndoing(const QString& file, const std::function<void()>& write) {
    const QByteArray before = test::readFile(file);
    write();
    const QByteArray after = test::readFile(file);
    EXPECT_EQ(before.size(), after.size());
    std::vector<test::JournalRecord> changed;
    for (qsizetype at = 0; at < before.size(); at += 4096) {
        if (before.mid(at, 4096) != after.mid(at, 4096))
            changed.push_back({quint32(at / 4096 + 1), before.mid(at, 4096)});
    }
    return test::craftedJournal(changed, quint32(before.size() / 4096));
}

void writeByName(const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

}  // namespace

// What the search says of a journal that names a super-journal is what opening the folder does
// with it, the names read as SQLite reads them (bytes, whatever their encoding): a name that spells
// the file's own write-ahead log names no super-journal, and the journal is set aside and said; a
// super-journal named in bytes that are no UTF-8 and listing the journal has it played back; one
// that stands empty is none to SQLite, which deletes the journal unplayed, its write committed:
// the search, which cannot read the file while the journal stands, says it is deleted, and the
// opening then says nothing of it.
TEST_F(HubFolders, TheSearchSaysWhatOpeningTheFolderDoesWithTheSuperJournalAJournalNames) {
    makeCardFolder();
    enum class Opening { SetAside, PlayedBack, DeletedUnplayed };
    const struct {
        QString folder;
        QByteArray superJournal;      // its file name, beside the file
        std::optional<QByteArray> list;  // what stands under that name, when anything does
        Opening opening;
    } cases[] = {
        {QStringLiteral("M 書き込みログの名"), "Osmira.MDB-wal", std::nullopt, Opening::SetAside},
        {QStringLiteral("N UTF-8でない名"), "\x93\x8c\x92\xac.MDB-mj0A1B2C93F", QByteArray("Osmira.MDB-journal"),
         Opening::PlayedBack},
        {QStringLiteral("O 空の一覧"), "Osmira.MDB-mj0A1B2C93F", QByteArray(), Opening::DeletedUnplayed},
    };
    const auto osmira = [&](const auto& c) { return root(c.folder + QStringLiteral("/Osmira.MDB")); };
    const QString before = QStringLiteral("東町事務所");
    const QString after = QStringLiteral("西町事務所");
    QMap<QString, QByteArray> journals;
    for (const auto& c : cases) {
        const QString file = osmira(c);
        test::CaseFolder folder(root(c.folder));
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        const auto office = [&](const QString& name) {
            folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_JIMUSHO_NAME = ?"), {name});
        };
        office(before);
        const QByteArray folderName = QFile::encodeName(root(c.folder));
        const QByteArray journal = test::namingSuperJournal(journalUndoing(file, [&] { office(after); }),
                                                            folderName + '/' + c.superJournal);
        journals.insert(file, journal);
        test::writeFile(file + QStringLiteral("-journal"), journal);
        if (c.list)
            writeByName(folderName + '/' + c.superJournal, c.list->isEmpty() ? QByteArray()
                                                                                : folderName + '/' + *c.list + '\0');
    }

    app.prompter().answer(vbOK);
    searchHubFolders(root(), QString(), QString());
    ASSERT_EQ(messages().size(), 1) << messages().join(QStringLiteral("\n---\n")).toStdString();
    const QStringList searched = messages()[0].split(QStringLiteral("\r\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QString said = searched.filter(osmira(c)).join(QLatin1Char('\n'));
        switch (c.opening) {
        case Opening::SetAside: EXPECT_TRUE(said.contains(QStringLiteral("別の名前で残します"))) << said.toStdString(); break;
        case Opening::PlayedBack: EXPECT_TRUE(said.contains(QStringLiteral("元に戻します"))) << said.toStdString(); break;
        case Opening::DeletedUnplayed: EXPECT_TRUE(said.contains(QStringLiteral("削除し"))) << said.toStdString(); break;
        }
        // The search wrote nothing.
        EXPECT_EQ(test::readFile(osmira(c) + QStringLiteral("-journal")), journals.value(osmira(c)));
    }

    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        app.prompter().clear();
        if (c.opening == Opening::SetAside)
            app.prompter().answer(vbOK);
        EXPECT_TRUE(PrepareHubFolder(root(c.folder), false));
        const QString said = messages().join(QLatin1Char('\n'));
        const QString file = osmira(c);
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
        if (c.opening == Opening::SetAside) {
            EXPECT_TRUE(said.contains(file + QStringLiteral("-journal.set-aside"))) << said.toStdString();
            EXPECT_EQ(test::readFile(file + QStringLiteral("-journal.set-aside")), journals.value(file));
        } else {
            EXPECT_EQ(said, QString());
        }
        ClsTOMTitle title;
        ASSERT_TRUE(ReadTitle(file, title));
        EXPECT_EQ(CStr(title.COLDATA(QStringLiteral("F_JIMUSHO_NAME"))),
                  c.opening == Opening::PlayedBack ? before : after);
    }
}

// Another file's journal beside a case's Osmira.MDB (a folder copied over one that held a killed
// write): opening the folder sets it aside and says so once, naming the file; the case is whole.
TEST_F(HubFolders, AnotherFilesJournalIsSetAsideAndSaidOnceAsTheFolderOpens) {
    const QString card = makeCardFolder();
    const QString kase = root(QStringLiteral("令和6年度 東町"));
    {
        test::CaseFolder folder(kase);
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    }
    const QString osmira = kase + QStringLiteral("/Osmira.MDB");
    const QByteArray journal = journalFor(osmira, false);
    test::writeFile(osmira + QStringLiteral("-journal"), journal);
    const QByteArray before = test::readFile(osmira);

    app.prompter().answer(vbOK);
    EXPECT_TRUE(PrepareHubFolder(kase, false));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(osmira)) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("別のコピー"))) << messages()[0].toStdString();
    EXPECT_EQ(test::readFile(osmira + QStringLiteral("-journal.set-aside")), journal);
    EXPECT_FALSE(QFile::exists(osmira + QStringLiteral("-journal")));
    ClsTOMTitle title;
    EXPECT_TRUE(ReadTitle(osmira, title));
    app.prompter().clear();
    EXPECT_TRUE(PrepareHubFolder(kase, false));
    EXPECT_EQ(messages(), QStringList());
    Q_UNUSED(before);
}

// A case file damaged before a write of its own was cut off: tried on a copy, the journal's
// play-back leaves the file failing its check, so the opening sets the journal aside unplayed and
// the file is said to be damaged, with the repair that can mend it; 修復と最適化 repairs the file
// as it stands on a copy (it rebuilds the damaged index), keeps the file as it was beside it, and
// the folder then opens whole.
TEST_F(HubFolders, DamageBeforeItsOwnJournalIsPlayedBackCanStillBeRepaired) {
    const QString card = makeCardFolder();
    const QString kase = root(QStringLiteral("Case"));
    qint64 indexPage = 0;
    {
        test::CaseFolder folder(kase);
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        folder.addArea(1);
        indexPage = firstIndexPage(folder.osmira());
    }
    ASSERT_GT(indexPage, 1);
    const QString osmira = kase + QStringLiteral("/Osmira.MDB");
    QByteArray damaged = test::readFile(osmira);
    damaged.replace(int((indexPage - 1) * 4096), 4096, QByteArray(4096, '\0'));
    test::writeFile(osmira, damaged);
    const QByteArray journal = journalFor(osmira, true);
    test::writeFile(osmira + QStringLiteral("-journal"), journal);

    app.prompter().answer(vbOK);
    app.prompter().answer(vbOK);
    EXPECT_TRUE(PrepareHubFolder(kase, false));
    const QString said = messages().join(QStringLiteral("\n---\n"));
    const QString aside = osmira + QStringLiteral("-journal.set-aside");
    EXPECT_TRUE(said.contains(aside)) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("破損しています"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("修復と最適化"))) << said.toStdString();
    EXPECT_EQ(test::readFile(osmira), damaged);
    EXPECT_EQ(test::readFile(aside), journal);
    EXPECT_FALSE(QFile::exists(osmira + QStringLiteral("-journal")));

    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    app.prompter().answer(vbOK);
    EXPECT_EQ(CompactFolder(kase), QStringList());
    ASSERT_EQ(messages().size(), 3) << messages().join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(messages()[1].contains(osmira + QStringLiteral(".修復前"))) << messages()[1].toStdString();
    EXPECT_EQ(messages().last(), QStringLiteral("修復と最適を実行しました。"));
    EXPECT_EQ(test::readFile(osmira + QStringLiteral(".修復前")), damaged);
    EXPECT_EQ(test::readFile(aside), journal);
    app.prompter().clear();
    EXPECT_TRUE(PrepareHubFolder(kase, false));
    EXPECT_EQ(messages(), QStringList());
    ClsTOMTitle title;
    EXPECT_TRUE(ReadTitle(osmira, title));
}

// A second copy of the program holding two of a case's files exclusively: the folder's opening
// waits once for the whole folder, not once per file, and says which files are in use.
TEST_F(HubFolders, FilesAnotherProgramHoldsAreWaitedForOnceAndNamed) {
    const QString card = makeCardFolder();
    const QString kase = root(QStringLiteral("Case"));
    test::CaseFolder(kase).close();
    const QString osmira = kase + QStringLiteral("/Osmira.MDB");
    const QString hikaku = kase + QStringLiteral("/Hikaku.MDB");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        ::close(ready[0]);
        sqlite3* held[2] = {nullptr, nullptr};
        int i = 0;
        for (const QString& file : {osmira, hikaku}) {
            if (sqlite3_open_v2(QFile::encodeName(file).constData(), &held[i], SQLITE_OPEN_READWRITE, nullptr) !=
                    SQLITE_OK ||
                sqlite3_exec(held[i], "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr,
                             nullptr) != SQLITE_OK)
                _exit(2);
            ++i;
        }
        if (write(ready[1], "x", 1) != 1)
            _exit(3);
        pause();
        _exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the other program took the files";
    ::close(ready[0]);

    {
        const SharedOpeningWait wait(300);
        app.prompter().answer(vbOK);
        PrepareHubFolder(kase, false);
        EXPECT_EQ(wait.remainingMs(), 0);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages()[0].contains(osmira) && messages()[0].contains(hikaku)) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("使用中"))) << messages()[0].toStdString();
    for (const QString& text : messages())
        EXPECT_FALSE(text.contains(QStringLiteral("原因不明"))) << text.toStdString();
}

// The hub checks a folder on every click of its tree: a file unchanged since its last check is
// not read again, one changed in any way is.
TEST_F(HubFolders, TheCheckOfAnUnchangedFileIsRemembered) {
    const QString kase = root(QStringLiteral("Case"));
    test::CaseFolder(kase).close();
    const QString osmira = kase + QStringLiteral("/Osmira.MDB");
    EXPECT_EQ(CheckDatabaseFile(osmira), QString());
    // Made unreadable behind the check's back, its size and time kept: the answer stands.
    const QByteArray whole = test::readFile(osmira);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(osmira).constData(), &st), 0);
    timespec times[2] = {st.st_atim, st.st_mtim};
    {
        QFile file(osmira);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(whole.size(), 'x'));
    }
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(osmira).constData(), times, 0), 0);
    EXPECT_EQ(CheckDatabaseFile(osmira), QString()) << "read again although unchanged";
    // Any change of its time is a change.
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1'000'000'000;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(osmira).constData(), times, 0), 0);
    EXPECT_TRUE(CheckDatabaseFile(osmira).contains(QStringLiteral("破損"))) << "not read again after a change";
    test::writeFile(osmira, whole);
    EXPECT_EQ(CheckDatabaseFile(osmira), QString());
}

// The hub opens a folder on every click of its tree. An opening writes files after its check:
// the card folder's files a case lacks are copied in, and files of an older version converted.
// Those are checked before the opening ends, so that the next click reads no file again while
// nothing changed it; a file changed since is read again.
TEST_F(HubFolders, ASecondOpeningReadsNoFileAgainUnlessItChanged) {
    const QString card = makeCardFolder();
    const QString kase = root(QStringLiteral("Case"));
    {
        test::CaseFolder folder(kase);
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        test::setStamp(folder.osmira(), QStringLiteral("202500010000"));
    }
    const QString osmira = kase + QStringLiteral("/Osmira.MDB");
    const QString zanchiRitu = kase + QStringLiteral("/ZanchiRitu.MDB");
    ASSERT_FALSE(QFileInfo::exists(zanchiRitu));
    const auto stamp = [&] {
        return Database::open(osmira)->scalar(QStringLiteral("SELECT F_MAJOR FROM T_VER WHERE F_CODE = 1")).toInt();
    };

    EXPECT_TRUE(PrepareHubFolder(kase, false));
    EXPECT_TRUE(QFileInfo::exists(zanchiRitu)) << "copied from the card folder";
    EXPECT_EQ(stamp(), AppContext::versionMajor) << "converted";
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();

    // Every file made unreadable behind the hub's back, its size and times kept: the next
    // opening reads none of them, so it finds nothing wrong.
    const QFileInfoList files = QDir(kase).entryInfoList({QStringLiteral("*.MDB")}, QDir::Files);
    ASSERT_EQ(files.size(), 4);
    struct Kept {
        QString path;
        QByteArray bytes;
        timespec times[2];
    };
    std::vector<Kept> kept;
    for (const QFileInfo& file : files) {
        Kept k{file.filePath(), test::readFile(file.filePath()), {}};
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(k.path).constData(), &st), 0);
        k.times[0] = st.st_atim;
        k.times[1] = st.st_mtim;
        test::writeFile(k.path, QByteArray(k.bytes.size(), 'x'));
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(k.path).constData(), k.times, 0), 0);
        kept.push_back(k);
    }
    EXPECT_TRUE(PrepareHubFolder(kase, false));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();

    // A file whose time moved is read again.
    for (Kept& k : kept) {
        if (k.path != osmira)
            test::writeFile(k.path, k.bytes);
        k.times[1].tv_nsec = (k.times[1].tv_nsec + 1) % 1'000'000'000;
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(k.path).constData(), k.times, 0), 0);
    }
    app.prompter().answer(vbOK);
    EXPECT_TRUE(PrepareHubFolder(kase, false));
    ASSERT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(messages()[0].contains(osmira)) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("破損"))) << messages()[0].toStdString();
}

// A card folder whose master file is damaged: opening a case folder says so once, naming the
// file, found by the opening or noted when the card folder was checked; the masters the screens
// take their names from are empty, not those of the file as it was.
TEST_F(HubFolders, ADamagedMasterFileIsSaidOnceAsAFolderOpens) {
    const QString card = makeCardFolder();
    test::makeMstDatabase(card);
    const QString kase = root(QStringLiteral("Case"));
    test::CaseFolder(kase).close();
    EXPECT_TRUE(PrepareHubFolder(kase, false));
    ASSERT_FALSE(mstListEntries(kMstEra).isEmpty());
    const QString mst = card + QStringLiteral("/Mst.MDB");
    test::writeFile(mst, QByteArray(8192, 'x'));
    for (const bool noted : {false, true}) {
        SCOPED_TRACE(noted ? "noted" : "found");
        if (noted) {
            ASSERT_FALSE(CheckDatabaseFile(mst).isEmpty());
        }
        app.prompter().clear();
        app.prompter().answer(vbOK);
        EXPECT_TRUE(PrepareHubFolder(kase, false));
        ASSERT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
        EXPECT_TRUE(messages()[0].contains(mst)) << messages()[0].toStdString();
        EXPECT_FALSE(messages()[0].contains(QStringLiteral("原因不明"))) << messages()[0].toStdString();
        EXPECT_TRUE(mstListEntries(kMstEra).isEmpty());
    }
}

namespace {

// A problem found in a case file holds for that file alone: a healthy file put in its place, by a
// rename over it or written over it in place, opens, for every opening that asks what was noted,
// without the folder being checked again.
TEST_F(HubFolders, AProblemFoundHoldsForTheFileItWasFoundInOnly) {
    const QString kase = root(QStringLiteral("Case"));
    qint64 indexPage = 0;
    {
        test::CaseFolder folder(kase);
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        indexPage = firstIndexPage(folder.osmira());
    }
    ASSERT_GT(indexPage, 1);
    const QString osmira = kase + QStringLiteral("/Osmira.MDB");
    const QByteArray whole = test::readFile(osmira);
    QByteArray damaged = whole;
    damaged.replace(int((indexPage - 1) * 4096), 4096, QByteArray(4096, '\0'));
    const QString healthy = root(QStringLiteral("healthy.MDB"));
    struct Case {
        const char* what;
        std::function<void()> replace;
    };
    const Case cases[] = {
        {"a healthy copy renamed over it",
         [&] {
             test::writeFile(healthy, whole);
             ASSERT_EQ(::rename(QFile::encodeName(healthy).constData(), QFile::encodeName(osmira).constData()), 0);
         }},
        {"a healthy copy written over it in place", [&] { test::writeFile(osmira, whole); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(osmira, damaged);
        ASSERT_TRUE(CheckDatabaseFile(osmira).contains(QStringLiteral("破損しています")));
        ASSERT_FALSE(NotedDatabaseProblem(osmira).isEmpty());
        c.replace();
        EXPECT_EQ(NotedDatabaseProblem(osmira), QString());
        DatabasePtr owned;
        std::exception_ptr failure;
        EXPECT_TRUE(OpenOwnedDatabase(owned, osmira, failure));
        owned.reset();
        DatabasePtr checked;
        EXPECT_TRUE(OpenCheckedDatabase(checked, osmira, false, false, true));
        checked.reset();
        ClsTOMTitle title;
        EXPECT_TRUE(ReadTitle(osmira, title));
        EXPECT_EQ(messages(), QStringList());
    }
    // The damaged file itself, found again where it was, is still refused until it is checked.
    test::writeFile(osmira, damaged);
    EXPECT_TRUE(CheckDatabaseFile(osmira).contains(QStringLiteral("破損しています")));
    DatabasePtr owned;
    std::exception_ptr failure;
    EXPECT_FALSE(OpenOwnedDatabase(owned, osmira, failure));
}

// The search never takes the journal of a write under way for a finished write's: another run
// begins its commit as the search first looks (the journal there, its header not written yet) and
// writes the header while the search waits for the file, then holds the file past the search's
// wait. What the search could not read is said as a file another program is writing.
TEST_F(HubFolders, TheSearchNeverTakesAWriteUnderWayForAFinishedOne) {
    const QString kase = root(QStringLiteral("Case"));
    {
        test::CaseFolder folder(kase);
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    }
    const QString osmira = kase + QStringLiteral("/Osmira.MDB");
    int told[2];  // the writer tells where it stopped
    int go[2];    // and goes on when told
    ASSERT_EQ(::pipe(told), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // Stops at the journal's first sync (its records written, its header still zero, the file
        // held for the commit), then at the first write into the file (the header written).
        int stops = 0;
        test::SqliteFileLayer layer("pel-stopping-writer", [&](test::SqliteFileLayer::Operation operation,
                                                               const QByteArray& name) {
            const bool journal = name.endsWith("-journal");
            const bool stop = (stops == 0 && journal && operation == test::SqliteFileLayer::Operation::Sync) ||
                              (stops == 1 && !journal && operation == test::SqliteFileLayer::Operation::Write);
            if (stop) {
                ++stops;
                char where = char('0' + stops);
                char next = 0;
                if (::write(told[1], &where, 1) != 1 || ::read(go[0], &next, 1) != 1)
                    _exit(5);
            }
            return SQLITE_OK;
        });
        try {
            DatabasePtr db = Database::open(osmira);
            db->execute(QStringLiteral("UPDATE T_TITLE SET F_JIMUSHO_NAME = 'another run'"));
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    const auto stopped = qScopeGuard([&] {
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    });
    char where = 0;
    ASSERT_EQ(::read(told[0], &where, 1), 1);
    ASSERT_EQ(where, '1');
    ASSERT_EQ(test::readFile(osmira + QStringLiteral("-journal")).at(0), '\0') << "the header is written already";
    // While the search waits for the file, the writer writes the journal's header and holds on.
    std::thread goesOn([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const char next = 'g';
        char at = 0;
        EXPECT_EQ(::write(go[1], &next, 1), 1);
        EXPECT_EQ(::read(told[0], &at, 1), 1);
        EXPECT_EQ(at, '2');
    });
    app.prompter().answer(vbOK);
    {
        const SharedOpeningWait wait(1500);
        searchHubFolders(root(), QString(), QString());
    }
    goesOn.join();
    ASSERT_NE(test::readFile(osmira + QStringLiteral("-journal")).at(0), '\0');
    ASSERT_EQ(messages().size(), 1);
    EXPECT_FALSE(messages()[0].contains(QStringLiteral("書き込みの済んだ"))) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("ほかのプログラムが書き込みに使用中"))) << messages()[0].toStdString();
}

}  // namespace
