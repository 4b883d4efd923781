/*
 * Checks for three worksheet records that reading a stored row neither recomputes nor announces a
 * derived column, while the next assignment to an input does both. Derivation names an input and a
 * computed column per record, with two worked value pairs. The typed test saves through one
 * object, spoils the computed column by SQL and reads the row back through a second object, so the
 * stored figure and a recomputed one cannot be confused.
 */
#include "core/platform/vb/VbValue.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/records/worksheets/ClsTOMShuekiKan.h"
#include "support/CaseFolder.h"
#include "support/TestApp.h"
#include "support/WorksheetTesting.h"

#include <QDir>
#include <memory>

using namespace pel;
using pel::test::WorksheetEvents;

namespace {

// Per worksheet an input and the column computed from it, for two values of the input.
template <class Sheet>
struct Derivation;
// The computed column falls as the input rises: 70 gives 30 and 60 gives 40, so each pair adds up
// to 100.
template <>
struct Derivation<ClsTOMShuekiChoku> {
    static constexpr const char* input = "F_A";
    static constexpr const char* computed = "F_B";
    static constexpr double inputValue = 70;
    static constexpr double computedValue = 30;
    static constexpr double nextInputValue = 60;
    static constexpr double nextComputedValue = 40;
};
template <>
struct Derivation<ClsTOMSekisan> {
    static constexpr const char* input = "F_DAN_SOCHI";
    static constexpr const char* computed = "F_DAN_TOTAL";
    static constexpr double inputValue = 1000;
    static constexpr double computedValue = 1000;
    static constexpr double nextInputValue = 1500;
    static constexpr double nextComputedValue = 1500;
};
template <>
struct Derivation<ClsTOMShuekiKan> {
    static constexpr const char* input = "F_NOU_SOSHUNYU";
    static constexpr const char* computed = "F_NOU_JUNSHUNYU";
    static constexpr double inputValue = 1000;
    static constexpr double computedValue = 1000;
    static constexpr double nextInputValue = 1500;
    static constexpr double nextComputedValue = 1500;
};

template <class Sheet>
class WorksheetLoadingTest : public test::AppTest {
protected:
    void SetUp() override {
        QDir().mkpath(app.path(QStringLiteral("Case")));
        // Held by pointer so that construction can wait until the directory has been made.
        folder = std::make_unique<test::CaseFolder>(app.path(QStringLiteral("Case")));
    }
    std::unique_ptr<test::CaseFolder> folder;
};

using Worksheets = ::testing::Types<ClsTOMShuekiChoku, ClsTOMSekisan, ClsTOMShuekiKan>;
TYPED_TEST_SUITE(WorksheetLoadingTest, Worksheets);

}  // namespace

// A row is loaded as it was saved, even where a computed column no longer agrees with its inputs:
// loading recomputes and announces nothing.
TYPED_TEST(WorksheetLoadingTest, ARowIsLoadedAsSaved) {
    using D = Derivation<TypeParam>;
    const QString input = QString::fromLatin1(D::input), computed = QString::fromLatin1(D::computed);
    // The this-> is needed because folder sits in a base class that depends on the template
    // parameter.
    Database& db = this->folder->osmira();

    TypeParam saved;
    saved.Clear();
    saved.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), 7);
    saved.setCOLDATA(input, D::inputValue);
    ASSERT_EQ(CDbl(saved.COLDATA(computed)), D::computedValue);
    ASSERT_TRUE(saved.InsertRec(db));
    const qint32 key = CLng(saved.COLDATA(QStringLiteral("F_CODE")));
    EXPECT_GT(key, 0) << "the record holds its new key";
    // Written past the record class, so nothing recomputes. The value 1 differs from every
    // computedValue above (30 or 1000), which lets the later check tell a loaded figure from a
    // recomputed one.
    db.execute(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE F_CODE = ?").arg(saved.TableName(), computed), {key});

    TypeParam loaded;
    // Listening starts before the key is set, so the empty take() below covers that assignment as
    // well as the read.
    WorksheetEvents events(loaded);
    loaded.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), 7);
    ASSERT_TRUE(loaded.ReadOtherKey(db));
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(CLng(loaded.COLDATA(QStringLiteral("F_CODE"))), key);
    EXPECT_EQ(CDbl(loaded.COLDATA(input)), D::inputValue);
    EXPECT_EQ(CDbl(loaded.COLDATA(computed)), 1) << "as saved, not recomputed";

    // The next change recomputes from what was loaded.
    loaded.setCOLDATA(input, D::nextInputValue);
    EXPECT_EQ(CDbl(loaded.COLDATA(computed)), D::nextComputedValue);
    EXPECT_TRUE(events.take().contains(computed));
}
