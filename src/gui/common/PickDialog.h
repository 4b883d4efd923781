#pragma once

#include "core/platform/db/Database.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLayout;

namespace pel {

// A small modal dialog in which the user picks one entry of a list read from a database of a
// folder (a comparison-table name, an acquired parcel): the drop-down list, "OK(&G)" (CmdOK, the
// default button) and "ｷｬﾝｾﾙ(&C)" (CmdCancel). OK with nothing chosen shows the dialog's text and
// stays; OK with an entry answers 1, Cancel and the close box 2. The close box only hides the
// dialog: its caller still reads what was picked and unloads it. The position is kept in
// WindowPos.ini.
class PickDialog : public QDialog {
    Q_OBJECT
public:
    ~PickDialog() override;

    QComboBox* list() const { return m_cbo; }

protected:
    PickDialog(const QString& szFormName, const QString& szCaption, const QString& szNoChoice, QWidget* owner);

    // Lays the dialog out: the part holding the list above the buttons.
    void layOut(QLayout* top);
    // Shows the dialog modally; 1 after OK with an entry, 2 after Cancel or the close box.
    int runPick();
    // OK with the entry chosen in the list: the dialog keeps it.
    virtual void picked() = 0;
    // Cancel: the dialog forgets what it kept.
    virtual void cleared() = 0;

    // Opens the file of the folder that the list is read from; none, after the message, for a
    // missing folder ("ﾌｫﾙﾀﾞが存在しません"), a missing file ("指定したﾌｫﾙﾀﾞ", the folder, "には"
    // szWhat "が存在しません。指定し直してください。") and a file of another system (the ownership
    // message; nothing is read from it).
    static DatabasePtr openListDatabase(const QString& szPath, const QString& szFile, const QString& szWhat);
    // Selects the entry at the position again when the list still has one there; else none.
    void reselect(int position);

    void closeEvent(QCloseEvent* event) override;

private:
    void okClicked();

    QComboBox* m_cbo;
    QString m_noChoice;
    int m_result = 2;
};

}  // namespace pel
