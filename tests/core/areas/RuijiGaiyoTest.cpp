/*
 * Checks that saving the outline texts of a similar area touches the database only when a text has
 * changed. Each case stores known texts, then puts a trigger on T_RUIJI that aborts updates, so an
 * attempt to write shows itself as an exception. Where a write is expected, the trigger is dropped
 * and the save repeated to see the stored result.
 */
#include "core/areas/RuijiGaiyo.h"

#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"
#include "support/CaseFolder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// The outline's texts saved as the row holds them write nothing (a refusing trigger would say a
// write); any other text, a change of letter case alone included, is written.
TEST(RuijiGaiyo, TextsAsStoredWriteNothingAndEveryOtherIsWritten) {
    const struct {
        const char* name;
        QString tokucho, tekiyo;
        bool written;
    } cases[] = {
        {"as stored, an empty 摘要 over a Null one", QStringLiteral("閑静な住宅地域\r\nabc"), QString(), false},
        {"another 特徴", QStringLiteral("商業地域"), QString(), true},
        {"only the case of a letter", QStringLiteral("閑静な住宅地域\r\nABC"), QString(), true},
        {"a 摘要 where there was none", QStringLiteral("閑静な住宅地域\r\nabc"), QStringLiteral("特になし"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Application and folder are made anew for each case, because a case changes the row and
        // may leave the trigger behind.
        TestApp app;
        CaseFolder folder(app.path(QStringLiteral("Case")));
        const qint32 area = folder.addArea(1, 1, QStringLiteral("標準住宅地域"));
        const qint32 code =
            folder.addSimilarArea(area, 1, CaseFolder::kKouji, QStringLiteral("千代田"), 5, 1, QStringLiteral("20240101"));
        Database& db = folder.osmira();
        db.execute(QStringLiteral("UPDATE T_RUIJI SET F_TOKUCHO = ?, F_TEKIYO = NULL WHERE F_CODE = ?"),
                   {QStringLiteral("閑静な住宅地域\r\nabc"), code});
        db.execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON T_RUIJI BEGIN SELECT RAISE(ABORT, 'written'); END"));
        if (c.written) {
            EXPECT_ANY_THROW(SaveRuijiGaiyo(db, code, c.tokucho, c.tekiyo));
            db.execute(QStringLiteral("DROP TRIGGER Refuse"));
            // The refused save stored nothing, so it has to be repeated before the text can be
            // read back.
            SaveRuijiGaiyo(db, code, c.tokucho, c.tekiyo);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT F_TOKUCHO FROM T_RUIJI WHERE F_CODE = ?"), {code}).toString(),
                      c.tokucho);
        } else {
            // An empty 摘要 counts as equal to the Null in the row, so the save neither trips the
            // trigger nor turns the Null into an empty text.
            EXPECT_NO_THROW(SaveRuijiGaiyo(db, code, c.tokucho, c.tekiyo));
            EXPECT_TRUE(IsNull(db.scalar(QStringLiteral("SELECT F_TEKIYO FROM T_RUIJI WHERE F_CODE = ?"), {code})))
                << "a Null stays Null";
        }
    }
}

}  // namespace
