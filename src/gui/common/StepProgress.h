#pragma once

class QProgressBar;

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

}  // namespace pel
