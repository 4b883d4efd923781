#pragma once

#include "gui/platform/QtTranslation.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace pel::test {

// A locale a figure must look the same under, with its name for the failure's trace.
struct FigureLocale {
    const char* name;
    QLocale locale;
};

// The program's own locale, and the C locale both as Qt makes it (no thousands separators) and as
// a machine set to no locale gives it (separators where asked for): a figure on screen is the
// same under each.
inline std::vector<FigureLocale> figureLocales() {
    QLocale none = QLocale::c();
    none.setNumberOptions(QLocale::DefaultNumberOptions);
    return {{"program", programLocale()}, {"C", QLocale::c()}, {"C of a machine set to none", none}};
}

// The default locale of the widgets made while it lives; the one before is the default again
// after.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_before); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale m_before;
};

// What every number box under `top` shows, by its name: each spin box, and each text box named as
// the number boxes are ("ImNum…") that shows a figure.
inline QMap<QString, QString> numberBoxTexts(const QWidget& top) {
    QMap<QString, QString> texts;
    for (const QAbstractSpinBox* box : top.findChildren<QAbstractSpinBox*>())
        texts.insert(box->objectName(), box->text());
    for (const QLineEdit* line : top.findChildren<QLineEdit*>())
        if (line->objectName().startsWith(QLatin1String("ImNum"), Qt::CaseInsensitive))
            texts.insert(line->objectName(), line->text());
    return texts;
}

// Each number box that does not show what it should (or is not there, or is there unexpected),
// one line each; empty when every one shows its figure:
//
//     const QStringList wrong = figuresNotShown(numberBoxTexts(*screen), {{"ImNum_0", "90,000"}});
//     EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
inline QStringList figuresNotShown(const QMap<QString, QString>& shown, const QMap<QString, QString>& expected) {
    QStringList wrong;
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (!shown.contains(it.key()))
            wrong << it.key() + QStringLiteral(": no such box");
        else if (shown.value(it.key()) != it.value())
            wrong << it.key() + QStringLiteral(": \"") + shown.value(it.key()) + QStringLiteral("\", not \"") + it.value() +
                         QLatin1Char('"');
    for (auto it = shown.begin(); it != shown.end(); ++it)
        if (!expected.contains(it.key()))
            wrong << it.key() + QStringLiteral(": \"") + it.value() + QStringLiteral("\", not expected");
    return wrong;
}

// Opens a screen under each of figureLocales() (`open` answers it, its figures shown, or null),
// expects every number box of it to show the text of `expected`, and closes it (`close`):
//
//     expectFiguresUnderEveryLocale({{"ImNum_0", "90,000"}},
//                                   [&] { open(); openArea(a1); return screen.data(); },
//                                   [&] { UnloadFormEx(screen); deleteUnloaded(); });
template <class Open, class Close>
void expectFiguresUnderEveryLocale(const QMap<QString, QString>& expected, Open open, Close close) {
    for (const FigureLocale& figures : figureLocales()) {
        SCOPED_TRACE(figures.name);
        const DefaultLocale locale(figures.locale);
        const QWidget* screen = open();
        ASSERT_TRUE(screen);
        const QStringList wrong = figuresNotShown(numberBoxTexts(*screen), expected);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
        close();
    }
}

}  // namespace pel::test
