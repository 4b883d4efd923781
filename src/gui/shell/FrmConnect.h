#pragma once

#include <QDialog>

namespace pel {

class MDIFormMain;

// Asks at start-up, when Connect.ini wants it, whether the program may go to the internet for the
// newest-version check. "はい" sets the frame's intSelect to 1, "いいえ" to 0; either closes the
// dialog. It has no close box: only the two buttons answer.
class FrmConnect : public QDialog {
    Q_OBJECT
public:
    explicit FrmConnect(MDIFormMain* frame);

    // Shows the dialog modally (centred on the screen) and returns when a button was pressed;
    // returns quietly when it cannot be shown.
    void Disp();

public slots:
    void reject() override;

private:
    void answer(int intSelect);

    MDIFormMain* m_frame;
};

}  // namespace pel
