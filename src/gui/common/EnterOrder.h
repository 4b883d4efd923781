#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace pel {

// Gives the field the focus as Tab does, so that a one-line field comes with its text selected
// and what the user types next replaces it rather than adding to it; a field that has the focus
// already (sent back to a figure it refused) has its text selected all the same, and so has one
// whose window is not active (a message box still going, on a desktop), as the focus comes back
// to it (selectRefused). Every move by Enter goes through here.
void focusAsByTab(QWidget* field);

// The fixed order in which Enter walks a form's input fields. Enter in a one-line field (a line
// edit, a number box, a combo, a drop-down list, a check box) moves the focus to the next entry;
// a multi-line text keeps Enter for its own lines and a grid for its own moves, so neither is
// watched, though both may stand in the order as targets.
//
//     m_order = new EnterOrder({m_chiiki, m_youto, m_fugou, m_memo, m_chiseki}, {}, this);
//     m_order->focusFirst();
//
// The next entry of a field:
// - a field not in the order: the first entry;
// - the last entry: the first again (AtEnd::Wrap), or none, the focus staying put (AtEnd::Stop);
// - with skipLocked, entries that are disabled are passed over; without it a disabled entry is
//   the target all the same.
// A target that cannot take the focus (hidden, or disabled) leaves the focus where it is, without
// a message. A field is found through its own children too (the line edit inside an editable
// combo stands for the combo). Entries that are deleted drop out of the order.
class EnterOrder : public QObject {
    Q_OBJECT
public:
    enum class AtEnd { Wrap, Stop };
    struct Options {
        AtEnd atEnd = AtEnd::Wrap;
        bool skipLocked = false;
        // False: Enter is not watched; the form calls moveNext itself (after a check of its own).
        bool watchEnter = true;
        // True: Enter in a multi-line text of the order moves on as well (a form whose memos take
        // their lines from pasted or recalled text, not from the keyboard).
        bool multiLineToo = false;
    };

    EnterOrder(const QList<QWidget*>& entries, Options options, QObject* parent = nullptr);

    // The entry after from as the rules above choose it; null when there is none (the end of a
    // stopping order, no enabled entry left, an empty order).
    QWidget* next(const QWidget* from) const;
    // The entry before from; the first entry and a field not in the order have none.
    QWidget* previous(const QWidget* from) const;
    // Give the focus to the entry after (before) from, when it can take it. True when it moved.
    bool moveNext(const QWidget* from);
    bool moveBack(const QWidget* from);
    // The first entry gets the focus, when it can take it.
    bool focusFirst();

    QList<QWidget*> entries() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOf(const QWidget* field) const;
    static bool focusIfAble(QWidget* target);

    QList<QPointer<QWidget>> m_entries;
    Options m_options;
};

}  // namespace pel
