/*
 * Throws a table of errors one by one and checks the message box that ShowUnknownError puts up for
 * each. The errors are kept as exception pointers, so database errors and standard C++ exceptions
 * can share one table and one loop. The flag `plain` decides which checks apply: a known cause
 * must have the ordinary title and advice, anything else the unexpected-error title and opening.
 * isKnownCause and knownCauseText are checked on the same error, so the three can't drift apart.
 */
#include "core/common/KnownErrors.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/DbError.h"
#include "core/platform/prompt/Prompter.h"
#include "support/TestApp.h"

#include <exception>
#include <new>
#include <stdexcept>

using namespace pel;

namespace {

// The two paths are just text for the errors to carry; the test makes no files there. They may use
// `app` in their initialisers because the base class is constructed first.
class KnownErrorsTest : public pel::test::AppTest {
protected:
    QString osmira = app.path(QStringLiteral("Case1/Osmira.MDB"));
    QString hikaku = app.path(QStringLiteral("Case1/Hikaku.MDB"));
};

// Each error a handler may catch, through the box it shows: a known cause plainly, naming its file
// and saying what to do, once; anything else in the unexpected-error box with its number.
TEST_F(KnownErrorsTest, AKnownCauseIsSaidPlainlyAndAnythingElseAsAnUnexpectedError) {
    // The advice expected in more than one case is held here, so those cases ask for the same
    // wording.
    const QString copyElsewhere = QStringLiteral("フォルダを書き込みできる場所にコピーしてから、もう一度操作してください。");
    const QString closeOther =
        QStringLiteral("そのファイルを使っているほかのプログラムを終了してから、もう一度操作してください。");
    const QString repair = QStringLiteral("「修復と最適化」で修復できる場合があります。");
    struct Case {
        const char* what;
        std::exception_ptr error;
        bool plain;
        QStringList parts;  // each in the box's text exactly once
    };
    // The auto parameter keeps the error's own type, which is what make_exception_ptr stores. A
    // parameter of a base class type would cut it down to that base.
    const auto raised = [](auto e) { return std::make_exception_ptr(e); };
    // The number alone doesn't decide. ReadOnly with a file is a known cause, but without one it
    // is an unexpected error, 3027. DiskFull and Locked stay known causes without a file. A
    // missing database file is known, while vberr::FileNotFound is unexpected, with number 53.
    // Exceptions that carry no number get one: 51 for the runtime_error, 7 for bad_alloc.
    const Case cases[] = {
        {"a place that cannot be written", raised(dbError(dberr::ReadOnly, osmira)), true,
         {osmira, QStringLiteral("読み取り専用の場所"), copyElsewhere}},
        {"a journal in a place that cannot be written, which says what to do itself",
         raised(journalInReadOnlyPlaceError(osmira)), true,
         {osmira, QStringLiteral("コピーしてから開いてください。")}},
        {"a full disk", raised(dbError(dberr::DiskFull, osmira)), true,
         {osmira, QStringLiteral("ディスクの空き容量が不足"),
          QStringLiteral("ディスクの空き容量を増やしてから、もう一度操作してください。")}},
        {"a full disk, no file known", raised(dbError(dberr::DiskFull)), true,
         {QStringLiteral("ディスクの空き容量を増やしてから")}},
        {"a missing file", raised(dbError(dberr::FileNotFound, hikaku)), true,
         {hikaku, QStringLiteral("見つかりませんでした"),
          QStringLiteral("ファイルが移動または削除されていないか確認してください。")}},
        {"a disk or network error", raised(dbError(dberr::DiskIo, osmira)), true,
         {osmira, QStringLiteral("ディスクやネットワークの接続を確認してから")}},
        {"a damaged file", raised(dbError(dberr::CannotOpen, hikaku)), true, {hikaku, QStringLiteral("破損"), repair}},
        {"a damaged file whose description offers the repair itself",
         raised(VbError(dberr::CannotOpen, QStringLiteral("データベース '%1' は破損しています。\r\n").arg(hikaku) + repair)),
         true, {hikaku, repair}},
        {"a file that is no database", raised(dbError(dberr::UnrecognisedFormat, hikaku)), true,
         {hikaku, QStringLiteral("認識できません"), repair}},
        {"a file another program holds", raised(dbError(dberr::OpenedExclusively, osmira)), true,
         {osmira, QStringLiteral("排他的に開かれています"), closeOther}},
        {"a file another program locks", raised(dbError(dberr::Locked, osmira)), true,
         {QStringLiteral("'%1' はほかのプログラムが使用中のため、更新できません。").arg(osmira), closeOther}},
        {"a lock of no file known", raised(dbError(dberr::Locked)), true,
         {QStringLiteral("ほかのユーザーがロックしているため、更新できません。"), closeOther}},
        {"a read of a file from elsewhere stopped at its bounds", raised(dbError(dberr::ReadStopped, hikaku)), true,
         {hikaku, QStringLiteral("中止しました"), QStringLiteral("ファイルが正しいものか確認してください。")}},
        {"a journal refused", raised(dbError(dberr::JournalRefused, osmira)), true,
         {osmira, QStringLiteral("ファイルと記録は元のまま残してあります。")}},
        {"the layer's refusal to write through a read-only recordset", raised(dbError(dberr::ReadOnly)), false,
         {QStringLiteral("ｴﾗｰ番号：3027")}},
        {"a missing table", raised(dbError(dberr::NoSuchTable, QStringLiteral("T_TITLE"))), false,
         {QStringLiteral("ｴﾗｰ番号：3078"), QStringLiteral("T_TITLE")}},
        {"a duplicate key", raised(dbError(dberr::DuplicateKey)), false, {QStringLiteral("ｴﾗｰ番号：3022")}},
        {"a template file not found", raised(VbError(vberr::FileNotFound, QStringLiteral("Rpt.xlsx"))), false,
         {QStringLiteral("ｴﾗｰ番号：53"), QStringLiteral("Rpt.xlsx")}},
        {"a fault of the program", raised(std::runtime_error("boom")), false,
         {QStringLiteral("ｴﾗｰ番号：51"), QStringLiteral("boom")}},
        {"lack of memory", raised(std::bad_alloc()), false, {QStringLiteral("ｴﾗｰ番号：7")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the boxes of the case before, so that the count below is for this error alone. The
        // answer must be given before the box comes up.
        app.prompter().clear();
        app.prompter().answer(vbOK);
        try {
            // Rethrowing lets the calls below run inside a handler, on the error as it was raised.
            std::rethrow_exception(c.error);
        } catch (const std::exception& e) {
            EXPECT_EQ(isKnownCause(e), c.plain);
            // The text must be empty exactly when the cause is not a known one.
            EXPECT_EQ(knownCauseText(e).isEmpty(), !c.plain);
            // The same call is made for both kinds, and the function itself picks the box. The
            // contact text is passed even for a known cause, whose box must still not ask the user
            // to get in touch.
            ShowUnknownError(e, kContactText);
        }
        // Fatal on purpose: with no box, first() below would read from an empty list.
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        const auto& box = app.prompter().boxes().first();
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        // A count of 1 catches a part that is missing and one said twice. For the description that
        // already ends with the repair advice, adding it again would give 2.
        for (const QString& part : c.parts)
            EXPECT_EQ(box.text.count(part), 1) << part.toStdString() << " in " << box.text.toStdString();
        if (c.plain) {
            EXPECT_EQ(box.title, defaultMessageTitle());
            // Still fails if defaultMessageTitle itself were to return the unexpected-error title.
            EXPECT_NE(box.title, QStringLiteral("原因不明ｴﾗｰ"));
            EXPECT_FALSE(box.text.contains(QStringLiteral("原因不明"))) << box.text.toStdString();
            EXPECT_FALSE(box.text.contains(QStringLiteral("ご連絡ください"))) << box.text.toStdString();
            EXPECT_FALSE(box.text.contains(QStringLiteral("ｴﾗｰ番号"))) << box.text.toStdString();
            // What to do is said once: never again after a description that says it already.
            EXPECT_LE(box.text.count(QStringLiteral("ください")), 1) << box.text.toStdString();
        } else {
            EXPECT_EQ(box.title, QStringLiteral("原因不明ｴﾗｰ"));
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("原因不明のｴﾗｰが発生しました。")));
        }
    }
}

}  // namespace
