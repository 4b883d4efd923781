#pragma once

#include "core/imports/ImportUnit.h"

#include <QString>
#include <functional>

class QButtonGroup;
class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QWidget;

namespace pel {

class Database;
class StepProgress;

// The pieces the import wizards share.

// An option of a group, named "<name>_<index>" and given the index as its id.
QRadioButton* wizardOption(const char* name, int index, const QString& caption, QButtonGroup* group);
// A button that does not take Enter (the wizards' default button is "開始(&G)").
QPushButton* wizardButton(const QString& name, const QString& caption);
// Shows step n (0 to 2) of the wizard's panels: Next is enabled unless on the last, Back unless on
// the first.
void showWizardStep(QStackedWidget* panels, QPushButton* next, QPushButton* back, int n);
// The controls of a wizard's button bar: the progress bar "PBar" (at 0, no text), "CmdCancel"
// with the caption given (hides the dialog), "CmdBack", "CmdNext" and the default button
// "CmdOK" "開始(&G)"; the wizard lays them out and connects Back, Next and Start.
struct WizardBar {
    QProgressBar* bar;
    QPushButton* cancel;
    QPushButton* back;
    QPushButton* next;
    QPushButton* ok;
};
WizardBar makeWizardBar(QDialog* dialog, const QString& cancelCaption);
// A sunken panel of wrapped text on a wizard's last step.
QLabel* wizardPanel(const char* name, const QString& text);
// The check buttons on a list's rows: mode 0 ticks every row, 1 turns each over, 2 clears them.
void tickRows(QTreeWidget* list, int mode);
// A run's progress on the wizard's bar, which is back at 0 when the run ends.
ImportProgress progressOn(StepProgress& progress, QProgressBar* bar);
// Asks the overwrite question of the mode (FrmCopyDlg over the caller's open database).
std::function<int(Database&, qint32)> askOverwrite(QWidget* owner, qint32 eImportMode);

}  // namespace pel
