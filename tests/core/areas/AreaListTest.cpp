/*
 * Checks the list of areas that LoadAreaList reads from a case folder: the order of its items, the
 * code and key of an item and the texts of its columns. The key is the row's code followed by K,
 * and the second test takes it apart again without any database.
 */
#include "core/areas/AreaList.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "support/CaseFolder.h"
#include "support/TestApp.h"

#include <QDir>

using namespace pel;

class AreaListTest : public test::AppTest {};

TEST_F(AreaListTest, ItemsInNumberOrderWithTheirColumns) {
    QDir().mkpath(app.path(QStringLiteral("Case")));
    test::CaseFolder folder(app.path(QStringLiteral("Case")));
    // The area numbered 2 is stored first, so the order expected below can come only from the area
    // numbers and not from the order of insertion.
    const qint32 second = folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", 2}, {"F_HYOJUN_FUGOU", 2}, {"F_CHIIKI_KBN", 8},
                                                           {"F_YOUTO_NAME", "畑地地域"}, {"F_JYOKYO_KBN", "B-1"}});
    const qint32 first = folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", 1}, {"F_HYOJUN_FUGOU", 1}, {"F_CHIIKI_KBN", 1},
                                                          {"F_YOUTO_NAME", "標準住宅地域"}});
    const QList<AreaListItem> items = LoadAreaList(folder.osmira());
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].code, first);
    // District code 1 reads as 住宅地域, and F_JYOKYO_KBN, not given for this row, shows as an empty
    // text.
    EXPECT_EQ(items[0].columns,
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QString(), QStringLiteral("住宅地域"),
                           QStringLiteral("標準住宅地域")}));
    EXPECT_EQ(items[1].key, QString::number(second) + QStringLiteral("K"));
    // The last two columns agree by coincidence of the data: the name for district code 8 is the
    // same as the F_YOUTO_NAME stored.
    EXPECT_EQ(items[1].columns,
              (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("B-1"), QStringLiteral("畑地地域"),
                           QStringLiteral("畑地地域")}));
    // Headers and widths are separate lists matched by position, so a column added to one needs
    // its partner in the other.
    EXPECT_EQ(AreaListHeaders().size(), AreaListWidths().size());
}

// The number is found whether the K stands behind or before it, and an empty key gives code 0.
TEST(AreaList, KeysAndCodes) {
    EXPECT_EQ(AreaListKey(12), QStringLiteral("12K"));
    EXPECT_EQ(AreaCodeFromKey(QStringLiteral("12K")), 12);
    EXPECT_EQ(AreaCodeFromKey(QStringLiteral("K12")), 12);
    EXPECT_EQ(AreaCodeFromKey(QString()), 0);
}
