#pragma once

class QDialog;
class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QString;

namespace pel {

// A run of steps on a dialog's progress bar, with the hourglass from its start until its last
// step, so that the box that ends the run (or an error box) shows the normal pointer.
//
//     StepProgress progress(m_pBar);
//     work.run(/*begin*/ [&](int n) { progress.begin(n); }, /*step*/ [&] { progress.step(); });
//     // the pointer is back at the latest here
class StepProgress {
public:
    explicit StepProgress(QProgressBar* bar) : m_bar(bar) {}
    ~StepProgress() { end(); }
    StepProgress(const StepProgress&) = delete;
    StepProgress& operator=(const StepProgress&) = delete;

    // The bar runs from 0 to the number of steps (at least 1), at 0; the hourglass is shown.
    void begin(int steps);
    // One step on, while the bar is not full; after the last step the pointer is restored.
    void step();
    // Restores the pointer (once).
    void end();

private:
    QProgressBar* m_bar;
    bool m_busy = false;
};

// The bottom row of a dialog that runs steps: the bar "PBar" (0 to 100, at 0) to the left of the
// buttons "CmdOK" and "CmdCancel" with the captions given, neither a default button. Cancel hides
// the dialog; the caller connects OK and lays the row out.
struct StepButtons {
    QProgressBar* bar;
    QPushButton* ok;
    QHBoxLayout* row;
};
StepButtons makeStepButtons(QDialog* dialog, const QString& okCaption, const QString& cancelCaption);

}  // namespace pel
