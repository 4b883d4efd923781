#pragma once

#include <QList>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

namespace pel::test {

// What of the widgets a user cannot see whole on a laid-out window: each one that reaches beyond a
// widget holding it (up to `top`), and each pair that lie on each other. What lies inside a scroll
// area may reach beyond its view (the user scrolls to it); the scroll area itself may not. Hidden
// widgets are not looked at. Empty when every widget shows whole; else one line a fault:
//
//     const QStringList faults = notShownWhole(frame, fields);
//     EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
inline QStringList notShownWhole(const QWidget& top, const QList<QWidget*>& widgets) {
    auto name = [](const QWidget* w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    auto scrolledIn = [](const QWidget* holder) {
        const auto* area = qobject_cast<const QScrollArea*>(holder->parentWidget());
        return area && area->viewport() == holder;
    };
    QStringList faults;
    QList<QWidget*> shown;
    for (QWidget* w : widgets) {
        if (!w || !w->isVisibleTo(&top))
            continue;
        shown.append(w);
        const QWidget* child = w;
        for (const QWidget* holder = w->parentWidget(); holder && child != &top;
             child = holder, holder = holder->parentWidget()) {
            if (scrolledIn(holder))
                continue;
            if (!holder->rect().contains(child->geometry())) {
                faults << name(w) + QStringLiteral(" cut by ") + name(holder);
                break;
            }
        }
    }
    for (int i = 0; i < shown.size(); ++i) {
        const QRect a(shown[i]->mapTo(&top, QPoint()), shown[i]->size());
        for (int j = i + 1; j < shown.size(); ++j) {
            const QRect b(shown[j]->mapTo(&top, QPoint()), shown[j]->size());
            if (a.intersects(b))
                faults << name(shown[i]) + QStringLiteral(" on ") + name(shown[j]);
        }
    }
    return faults;
}

}  // namespace pel::test
