#pragma once

#include "gui/common/MduMainGui.h"

#include <QDialog>

class QComboBox;

namespace pel {

// "事例入替ダイアログ": which of the similar-area slots (ａ), (ｂ), (ｃ) gives its case to which.
// It reads as one sentence, "<source> を <target> に入替えします。", each box holding an empty
// entry, "ａ事例", "ｂ事例" and "ｃ事例". OK is refused, with the information icon and the dialog
// kept open, while both boxes name the same entry (both empty included) or either is empty.
// No close box: only OK and "ｷｬﾝｾﾙ" (or Escape) end it. Created for one swap:
//
//     QWidget* dlg = CreateFormByName("JireiSaiyo");
//     if (callDisp(dlg, this, QString()).toInt() == JireiSaiyo::BUTTON_OK)
//         swap dlg->property("JireiFrom") with dlg->property("JireiTo");
//     UnloadFormEx(dlg);
class JireiSaiyo : public QDialog, public NamedForm {
    Q_OBJECT
    Q_PROPERTY(QString JireiFrom READ JireiFrom)
    Q_PROPERTY(QString JireiTo READ JireiTo)
public:
    static constexpr int BUTTON_OK = 1;
    static constexpr int BUTTON_CANCEL = 2;
    // The entries naming the slots, as JireiFrom and JireiTo answer them.
    static QString JIREIA() { return QStringLiteral("ａ事例"); }
    static QString JIREIB() { return QStringLiteral("ｂ事例"); }
    static QString JIREIC() { return QStringLiteral("ｃ事例"); }

    explicit JireiSaiyo(QWidget* owner = nullptr);

    // Fills both boxes anew, shows the dialog modally (centred on its owner) and answers
    // BUTTON_OK or BUTTON_CANCEL.
    int Disp();
    // By name: obFrm becomes the owner the dialog is centred on; szPath and vArgs are not used.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // The texts of the source and the target box.
    QString JireiFrom() const;
    QString JireiTo() const;

    // The slot row an entry names: 0 for "ａ事例", 1 "ｂ事例", 2 "ｃ事例"; -1 for anything else.
    static int slotRow(const QString& entry);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void okClicked();

    QComboBox* m_from;  // Cbo(0)
    QComboBox* m_to;    // Cbo(1)
    int m_result = BUTTON_CANCEL;
};

}  // namespace pel
