#pragma once

class QWidget;

namespace pel {

// A figure refused and left in its input for the user to correct is selected, so that what the
// user types next replaces it rather than adding to it ("5" over a refused 4 is 5, never 45). It is
// selected now, and again as the focus comes back to the input, however it comes back: on a
// desktop the message that said the refusal is a window of its own, and the input's window is
// activated again only after it has gone, the focus then landing in the input as the window's
// (not as by Tab, which alone selects). Until the focus is back in the input, or goes to another
// widget of its window (the user went elsewhere).
//
//     MsgBox(refusal, vbExclamation);
//     box->setFocus();
//     selectRefused(box);
//
// An input of a line: a number box, a line edit, an editable list box.
void selectRefused(QWidget* input);

}  // namespace pel
