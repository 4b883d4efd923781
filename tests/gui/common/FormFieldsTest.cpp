#include "gui/common/FormFields.h"

#include "support/TestApp.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace pel;

namespace {

class NumberBoxTest : public test::AppTest {};

// A figure typed key by key is taken as typed, a point straight after the sign included; a figure
// past the range is refused when it is committed, naming the field.
TEST_F(NumberBoxTest, TakesWhatIsTypedKeyByKeyAndRefusesAFigurePastItsRange) {
    NumberBox box(formatted(QStringLiteral("#,##0.00")), 2, 999.99);
    box.setFieldName(QStringLiteral("面積"));
    struct Typed {
        const char* keys;
        double value;
    };
    for (const Typed& t : {Typed{"-.25", -0.25}, Typed{".5", 0.5}, Typed{"-12.5", -12.5}, Typed{"1,2", 12}}) {
        box.selectAll();
        QTest::keyClicks(&box, QLatin1String(t.keys));
        EXPECT_EQ(box.text(), QLatin1String(t.keys));
        box.interpretText();
        EXPECT_EQ(box.value(), t.value) << t.keys;
    }
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("1000"));
    EXPECT_EQ(box.text(), QStringLiteral("1000")) << "past the range: refused on commit, not while typed";
    app.prompter().answer(vbOK);
    box.interpretText();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.value(), 12);
    EXPECT_EQ(app.prompter().boxTexts(),
              QStringList{QStringLiteral("「面積」は-999.99～999.99の範囲で入力してください。")});
}

}  // namespace
