#pragma once

#include <QDialog>

#include <optional>

class QRadioButton;

namespace pel {

// Lets the user choose where the cursor moves after Enter in the grids of a screen. Codes: 1 up,
// 2 down, 3 left, 5 right (0: none chosen). The screen stores the choice under its own name and
// hands it to its grids.
//
//     FrmSpreadCursor dlg(this);
//     if (dlg.Disp(code) != 2)
//         code = dlg.CursorDirect();
//
// The dialog keeps its window position in WindowPos.ini: restored when it is made, saved when it
// is destroyed.
class FrmSpreadCursor : public QDialog {
    Q_OBJECT
public:
    explicit FrmSpreadCursor(QWidget* parent = nullptr);
    ~FrmSpreadCursor() override;

    // Preselects the direction of the code (1 up, 3 left, 5 right, anything else down), shows the
    // dialog modally and answers 1 (OK) or 2 (cancel, Esc or the close box). The dialog is hidden
    // afterwards, not destroyed.
    int Disp(int nCode);
    // The chosen direction: 2 down, 5 right, 1 up, 3 left, 0 when none is set.
    int CursorDirect() const;

public slots:
    void reject() override;

private:
    void cmdOKClick();

    QRadioButton* m_optUp;
    QRadioButton* m_optDown;
    QRadioButton* m_optLeft;
    QRadioButton* m_optRight;
    int m_ret = 2;
};

// Shows the dialog for the screen of the form name, preselecting the direction stored under that
// name. On OK stores the choice under the name and answers it; on cancel answers nothing.
std::optional<int> ChooseSpreadDirect(QWidget* parent, const QString& formName);

}  // namespace pel
