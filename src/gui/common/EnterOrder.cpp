#include "gui/common/EnterOrder.h"

#include "gui/platform/RefusedSelection.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace pel {

namespace {

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool within(const QWidget* field, const QWidget* w) {
    return w && (w == field || field->isAncestorOf(w));
}

// The one-line fields whose Enter the order takes; multi-line texts and grids keep theirs.
bool takesEnter(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w);
}

}  // namespace

void focusAsByTab(QWidget* field) {
    if (!field)
        return;
    const bool had = field->hasFocus();
    field->setFocus(Qt::TabFocusReason);
    // A field that comes by the focus now hears it come by Tab, and selects itself.
    if (!had && field->hasFocus())
        return;
    // One that has it already hears nothing; nor does one whose window is not active (a message
    // that said a refusal still going), which gets it only as the window is activated again.
    if (had || within(field, field->window()->focusWidget()))
        selectRefused(field);
}

EnterOrder::EnterOrder(const QList<QWidget*>& entries, Options options, QObject* parent)
    : QObject(parent), m_options(options) {
    for (QWidget* entry : entries) {
        m_entries << entry;
        if (!m_options.watchEnter || !entry ||
            !(takesEnter(entry) || (m_options.multiLineToo && qobject_cast<QPlainTextEdit*>(entry))))
            continue;
        entry->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(entry); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
}

QList<QWidget*> EnterOrder::entries() const {
    QList<QWidget*> live;
    for (const QPointer<QWidget>& entry : m_entries)
        if (entry)
            live << entry.data();
    return live;
}

int EnterOrder::indexOf(const QWidget* field) const {
    for (const QWidget* w = field; w; w = w->parentWidget()) {
        for (int i = 0; i < m_entries.size(); ++i)
            if (m_entries[i] && m_entries[i].data() == w)
                return i;
    }
    return -1;
}

QWidget* EnterOrder::next(const QWidget* from) const {
    const QList<QWidget*> order = entries();
    if (order.isEmpty())
        return nullptr;
    const int at = indexOf(from);
    const int start = at < 0 ? 0 : int(order.indexOf(m_entries[at].data())) + 1;
    // At most one round: a wrapping order never comes back to the field it started from.
    for (int step = 0; step < order.size(); ++step) {
        int i = start + step;
        if (i >= order.size()) {
            if (m_options.atEnd == AtEnd::Stop)
                return nullptr;
            i -= int(order.size());
        }
        QWidget* candidate = order[i];
        if (m_options.skipLocked && !candidate->isEnabled())
            continue;
        return candidate;
    }
    return nullptr;
}

QWidget* EnterOrder::previous(const QWidget* from) const {
    const QList<QWidget*> order = entries();
    const int at = indexOf(from);
    if (at < 0)
        return nullptr;
    for (int i = int(order.indexOf(m_entries[at].data())) - 1; i >= 0; --i) {
        if (m_options.skipLocked && !order[i]->isEnabled())
            continue;
        return order[i];
    }
    return nullptr;
}

bool EnterOrder::focusIfAble(QWidget* target) {
    // Hidden (itself or a panel around it) or disabled: the focus stays where it was.
    if (!target || !target->isVisibleTo(target->window()) || !target->isEnabled())
        return false;
    focusAsByTab(target);
    return true;
}

bool EnterOrder::moveNext(const QWidget* from) {
    return focusIfAble(next(from));
}

bool EnterOrder::moveBack(const QWidget* from) {
    return focusIfAble(previous(from));
}

bool EnterOrder::focusFirst() {
    const QList<QWidget*> order = entries();
    return !order.isEmpty() && focusIfAble(order.first());
}

bool EnterOrder::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event)) {
        auto* field = qobject_cast<QWidget*>(watched);
        // A combo whose list is open takes Enter as the pick.
        auto* combo = qobject_cast<QComboBox*>(field);
        if (!combo && field)
            combo = qobject_cast<QComboBox*>(field->parentWidget());
        if (!(combo && combo->view() && combo->view()->isVisible())) {
            moveNext(field);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pel
