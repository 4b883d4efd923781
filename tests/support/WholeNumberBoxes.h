#pragma once

#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "support/ActiveAgain.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace pel::test {

// The whole-number boxes a user can type into on a screen as it stands: the integer boxes and the
// number boxes without decimals, shown, enabled and not read-only.
inline QList<QAbstractSpinBox*> typableWholeNumberBoxes(QWidget* screen) {
    QList<QAbstractSpinBox*> boxes;
    for (QAbstractSpinBox* box : screen->findChildren<QAbstractSpinBox*>()) {
        const auto* real = qobject_cast<QDoubleSpinBox*>(box);
        const bool whole = qobject_cast<QSpinBox*>(box) || (real && real->decimals() == 0);
        if (whole && box->isVisible() && box->isEnabled() && !box->isReadOnly())
            boxes << box;
    }
    return boxes;
}

// Every whole-number box of the screen takes a figure as typed, or refuses it whole:
// - a point typed key by key is a point: the figure is rounded, half away from zero, when the box
//   is left ("1.5" is 2, never 15);
// - a figure that passes the range (one key past it, or once rounded) is refused once, naming the
//   box, and the box goes back to the figure it held before the typing began, never to the digits
//   typed before the key that passed it;
// - a character no figure has ("1e3", "1.2.3", "1 000") stands where it was typed, and the entry is
//   refused whole once, naming the box, the box going back to its figure: the digits around the
//   character are never run together or cut.
// `least` is the number of such boxes the screen shows at the least. Each box is left holding the
// figure it held before.
inline void expectEveryWholeBoxTakesOnlyAFigure(QWidget* screen, ScriptedPrompter& prompter, int least) {
    screen->window()->show();
    screen->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    const QList<QAbstractSpinBox*> boxes = typableWholeNumberBoxes(screen);
    EXPECT_GE(boxes.size(), least);
    const auto valueOf = [](QAbstractSpinBox* box) {
        if (auto* whole = qobject_cast<QSpinBox*>(box))
            return double(whole->value());
        return qobject_cast<QDoubleSpinBox*>(box)->value();
    };
    const auto setValue = [](QAbstractSpinBox* box, double v) {
        if (auto* whole = qobject_cast<QSpinBox*>(box))
            whole->setValue(int(v));
        else
            qobject_cast<QDoubleSpinBox*>(box)->setValue(v);
    };
    const auto typeAndLeave = [](QAbstractSpinBox* box, const QString& keys) {
        activeAgain(box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, keys);
        EXPECT_EQ(box->text(), keys) << "taken key by key as typed";
        box->clearFocus();  // left: the figure is committed
        QCoreApplication::processEvents();
    };
    for (QAbstractSpinBox* box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        double minimum = 0;
        double maximum = 0;
        if (auto* whole = qobject_cast<QSpinBox*>(box)) {
            minimum = whole->minimum();
            maximum = whole->maximum();
        } else {
            minimum = std::ceil(qobject_cast<QDoubleSpinBox*>(box)->minimum());
            maximum = std::floor(qobject_cast<QDoubleSpinBox*>(box)->maximum());
        }
        ASSERT_GE(maximum - minimum, 2);
        ASSERT_GE(maximum, 2);
        const double before = valueOf(box);
        const auto digits = [](double v) { return QString::number(qint64(v)); };
        prompter.clear();

        // Up and down, half away from zero: "1.5" is 2, "<most − 2>.5" the most but one, "<most>.4"
        // the most.
        if (minimum <= 1 && maximum >= 2) {
            typeAndLeave(box, QStringLiteral("1.5"));
            EXPECT_EQ(valueOf(box), 2);
            EXPECT_EQ(Val(box->text().remove(QLatin1Char(','))), 2) << box->text().toStdString();
        }
        typeAndLeave(box, digits(maximum - 2) + QStringLiteral(".5"));
        EXPECT_EQ(valueOf(box), maximum - 1);
        EXPECT_EQ(Val(box->text().remove(QLatin1Char(','))), maximum - 1) << box->text().toStdString();
        typeAndLeave(box, digits(maximum) + QStringLiteral(".4"));
        EXPECT_EQ(valueOf(box), maximum);
        EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.boxTexts().join(u'|').toStdString();

        // Refused whole: one message naming the box, the box back to the figure it held before the
        // typing began, one that no part of what is typed below could be.
        const double held = maximum - 1;
        ASSERT_GT(held, 1);
        const auto expectRefused = [&](const QString& keys, const QString& why) {
            SCOPED_TRACE(keys.toStdString());
            setValue(box, held);
            prompter.clear();
            prompter.answer(vbOK);
            typeAndLeave(box, keys);
            QCoreApplication::processEvents();  // the refusal follows the focus change
            EXPECT_EQ(valueOf(box), held);
            EXPECT_EQ(Val(box->text().remove(QLatin1Char(','))), held) << box->text().toStdString();
            ASSERT_EQ(prompter.boxes().size(), 1) << prompter.boxTexts().join(u'|').toStdString();
            const QString said = prompter.boxTexts().first();
            EXPECT_TRUE(said.startsWith(QStringLiteral("「")) && said.endsWith(why)) << said.toStdString();
            prompter.clear();
        };
        const QString range = QStringLiteral("の範囲で入力してください。");
        // Past the range once rounded, and one key past it: typed key by key, every prefix of
        // "<most>0" but the whole is inside the range.
        expectRefused(digits(maximum) + QStringLiteral(".5"), range);
        expectRefused(digits(maximum) + QStringLiteral("0"), range);
        for (const char* stray : {"1e3", "1.2.3", "1 000"})
            expectRefused(QString::fromLatin1(stray), QStringLiteral("は数値で入力してください。"));
        setValue(box, before);
    }
}

}  // namespace pel::test
