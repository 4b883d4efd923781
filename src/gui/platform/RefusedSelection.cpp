#include "gui/platform/RefusedSelection.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace pel {

namespace {

void selectAllIn(QWidget* input) {
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(input))
        spin->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(input))
        line->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(input); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

// The widget with the focus is the input's (the input, or its line edit).
bool within(const QWidget* input, const QWidget* w) {
    return w && (w == input || input->isAncestorOf(w));
}

// Selects the input again as the focus comes back to it; gone as it does, or as the focus goes to
// another widget of the input's window.
class SelectWhenFocusReturns : public QObject {
public:
    explicit SelectWhenFocusReturns(QWidget* input) : QObject(input), m_input(input) {
        input->installEventFilter(this);
        if (QWidget* proxy = input->focusProxy())
            proxy->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (m_input && now && !within(m_input, now) && now->window() == m_input->window())
                deleteLater();
        });
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && m_input) {
            selectAllIn(m_input);
            // Gone before the next event: the same focus coming to the input's proxy too is one.
            m_input->removeEventFilter(this);
            if (QWidget* proxy = m_input->focusProxy())
                proxy->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_input;  // the parent
};

}  // namespace

void selectRefused(QWidget* input) {
    if (!input)
        return;
    selectAllIn(input);
    if (input->hasFocus() || input->findChild<SelectWhenFocusReturns*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new SelectWhenFocusReturns(input);
}

}  // namespace pel
