#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

class QWidget;

namespace pel {

// What a screen showed as it finished loading a record, so that leaving it can tell the user's
// change from what the screen filled in or added by itself: the values of every input under the
// screen (texts, numbers, the choice of every list, check marks, the cells of its lists), hidden
// ones included, what its grids hold as far as their own count of content changes tells
// (GridModel::contentChanges), and whatever the screen keeps outside its inputs (`kept`, the
// screen's own serialisation of it; empty for none). A screen whose save on leaving fails because
// the case cannot be written is then left without a word when none of these differ
// (saveOrLeaveUnsaved).
//
// It errs towards a change: anything that moves an input, a sort of a list included, counts, and
// so does every leave while nothing was taken; a grid's cell counts once it was set to another
// text, even where it was put back. Taking and comparing cost as little as the screen's inputs
// beside its grids: a screen opens and closes about as fast as without it, however many cells its
// grids hold.
class AsLoaded {
public:
    // Remembers what the screen shows now.
    void take(const QWidget* screen, const QByteArray& kept = QByteArray());
    // Nothing loaded to compare with: every leave counts as a change.
    void forget() { m_state.reset(); }
    // Whether the screen shows anything other than it showed when taken; True when never taken.
    bool changed(const QWidget* screen, const QByteArray& kept = QByteArray()) const;
    // The same answer, given only when asked for (a save on leaving needs it only where it failed
    // because the case cannot be written). The figure being typed is taken at once, so that the
    // save made before the answer gets it (takeTypedEntry); the screen and the AsLoaded must
    // outlive the answer.
    // `kept` gives what the screen keeps outside its inputs, when asked; none for nothing.
    std::function<bool()> changedWhenAsked(const QWidget* screen, std::function<QByteArray()> kept = nullptr) const;

    // The values of every input under the screen, in a form that compares equal exactly when they
    // do; a grid stands there as its model and its count of content changes, which differ once a
    // cell was given another text.
    static QByteArray shownInputs(const QWidget* screen);

private:
    // The comparison itself, the typed figure left as it is.
    bool differs(const QWidget* screen, const QByteArray& kept) const;

    struct State {
        QByteArray inputs;
        QByteArray kept;
    };
    std::optional<State> m_state;
};

}  // namespace pel
