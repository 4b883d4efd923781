#include "gui/common/AsLoaded.h"

#include "core/platform/grid/GridModel.h"
#include "gui/platform/TypedEntry.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDataStream>
#include <QIODevice>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>

namespace pel {

namespace {

// Every cell of the model under `parent` (and the rows below it, in a tree) as the user edits it
// and checks it.
void writeModel(QDataStream& out, const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex()) {
    const int rows = model.rowCount(parent);
    const int cols = model.columnCount(parent);
    out << rows << cols;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QModelIndex index = model.index(r, c, parent);
            out << model.data(index, Qt::EditRole) << model.data(index, Qt::CheckStateRole);
            if (c == 0 && model.hasChildren(index))
                writeModel(out, model, index);
        }
    }
}

}  // namespace

QByteArray AsLoaded::shownInputs(const QWidget* screen) {
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    QSet<const QAbstractItemModel*> models;
    // The inputs in the order of the widget tree, each named by its class and name; widgets that
    // hold nothing the user enters (menus, panels, scroll bars, some made only when first shown)
    // are left out. An editable combo's line is read with it, harmlessly twice.
    const auto input = [&](const QWidget* w) -> QDataStream& {
        return out << w->metaObject()->className() << w->objectName();
    };
    for (const QWidget* w : screen->findChildren<const QWidget*>()) {
        if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
            // A spin box's own line shows its value by the focus (the figure as typed, or as
            // displayed): its value is read from the box instead.
            if (!qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
                input(w) << line->text();
        } else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w)) {
            input(w) << memo->toPlainText();
        } else if (const auto* rich = qobject_cast<const QTextEdit*>(w)) {
            input(w) << rich->toHtml();
        } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
            const QVariant value = spin->property("value");
            input(w) << (value.isValid() ? value : QVariant(spin->text()));
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            input(w) << combo->currentIndex() << combo->currentText();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (button->isCheckable())
                input(w) << button->isChecked();
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
            // The panes of one grid share its model: read once.
            if (const QAbstractItemModel* model = view->model(); model && !models.contains(model)) {
                models.insert(model);
                // A grid counts the changes of its cells itself: the count stands for them all, so
                // that a grid of many thousand cells costs no more than a line of text. A list's
                // items are read.
                if (const auto* grid = qobject_cast<const GridModel*>(model))
                    input(w) << quintptr(grid) << grid->contentChanges();
                else
                    writeModel(input(w), *model);
            }
        }
    }
    return state;
}

void AsLoaded::take(const QWidget* screen, const QByteArray& kept) {
    m_state = State{shownInputs(screen), kept};
}

bool AsLoaded::differs(const QWidget* screen, const QByteArray& kept) const {
    return !m_state || m_state->kept != kept || m_state->inputs != shownInputs(screen);
}

bool AsLoaded::changed(const QWidget* screen, const QByteArray& kept) const {
    takeTypedEntry(screen);
    return differs(screen, kept);
}

std::function<bool()> AsLoaded::changedWhenAsked(const QWidget* screen, std::function<QByteArray()> kept) const {
    takeTypedEntry(screen);
    return [this, screen, kept = std::move(kept)] { return differs(screen, kept ? kept() : QByteArray()); };
}

}  // namespace pel
