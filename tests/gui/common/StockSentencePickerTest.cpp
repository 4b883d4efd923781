/*
 * Checks PickStockSentence against a picker form registered as FrmBunsho. The fake's Disp leaves a
 * sentence in the Bunsho property and returns an answer: 1 puts the sentence into the text, 2
 * leaves the text alone. Its static members carry the answer in and the call's arguments out,
 * because the form is created by the registered factory and not by the test.
 */
#include "gui/common/StockSentencePicker.h"

#include "gui/common/MduMainGui.h"
#include "support/TestApp.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// A picker that answers as it is told and notes how it was called.
class FakeBunsho : public QDialog, public NamedForm {
public:
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override {
        caller = obFrm;
        path = szPath;
        args = vArgs;
        setProperty("Bunsho", QString::fromUtf8("駅に近い住宅地域"));
        last = this;
        return answer;
    }
    static inline QWidget* caller = nullptr;
    static inline QString path;
    static inline QVariantList args;
    static inline int answer = 1;
    // A QPointer turns null when its object is destroyed, so it can show that the form is gone.
    static inline QPointer<FakeBunsho> last;
};

class StockSentencePickerTest : public test::AppTest {
protected:
    // Runs even when an assertion ends the test early, so the name does not stay registered.
    ~StockSentencePickerTest() override { unregisterForm(QStringLiteral("FrmBunsho")); }
};

TEST_F(StockSentencePickerTest, TheTakenSentenceReplacesTheTextAndCancelLeavesIt) {
    EXPECT_FALSE(isStockSentencePickerAvailable());
    registerForm(QStringLiteral("FrmBunsho"), [] { return static_cast<QWidget*>(new FakeBunsho); });
    EXPECT_TRUE(isStockSentencePickerAvailable());

    QWidget screen;
    QString text = QStringLiteral("typed");
    // The fake sets its sentence for this answer too, so the unchanged text shows that the answer
    // decides.
    FakeBunsho::answer = 2;
    EXPECT_FALSE(PickStockSentence(&screen, QStringLiteral("/case"), 19, text));
    EXPECT_EQ(text, QStringLiteral("typed"));

    FakeBunsho::answer = 1;
    EXPECT_TRUE(PickStockSentence(&screen, QStringLiteral("/case"), 19, text));
    EXPECT_EQ(text, QString::fromUtf8("駅に近い住宅地域"));
    EXPECT_EQ(FakeBunsho::caller, &screen);
    EXPECT_EQ(FakeBunsho::path, QStringLiteral("/case"));
    EXPECT_EQ(FakeBunsho::args, QVariantList{19});

    // No event loop runs here, so pending deleteLater() calls have to be carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FakeBunsho::last.isNull()) << "the picker is unloaded after use";
}

}  // namespace
