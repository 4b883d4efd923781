#pragma once

#include <QByteArray>

#include <optional>

class QWidget;

namespace pel {

// What a screen showed as it finished loading a record, so that leaving it can tell the user's
// change from what the screen filled in or added by itself: the values of every input under the
// screen (texts, numbers, the choice of every list, check marks, the cells of its grids and lists),
// hidden ones included, and whatever the screen keeps outside its inputs (`kept`, the screen's
// own serialisation of it; empty for none). A screen whose save on leaving fails because the case
// cannot be written is then left without a word when none of these differ (saveOrLeaveUnsaved).
//
// It errs towards a change: anything that moves an input, a sort of a list included, counts, and
// so does every leave while nothing was taken.
class AsLoaded {
public:
    // Remembers what the screen shows now.
    void take(const QWidget* screen, const QByteArray& kept = QByteArray());
    // Nothing loaded to compare with: every leave counts as a change.
    void forget() { m_state.reset(); }
    // Whether the screen shows anything other than it showed when taken; True when never taken.
    bool changed(const QWidget* screen, const QByteArray& kept = QByteArray()) const;

    // The values of every input under the screen, in a form that compares equal exactly when they do.
    static QByteArray shownInputs(const QWidget* screen);

private:
    struct State {
        QByteArray inputs;
        QByteArray kept;
    };
    std::optional<State> m_state;
};

}  // namespace pel
