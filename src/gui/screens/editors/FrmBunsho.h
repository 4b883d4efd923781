#pragma once

#include "core/editors/BunshoPicker.h"
#include "gui/common/MduMainGui.h"

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pel {

class GridView;

// "文章": the stock-sentence picker over BunshoPicker. The user chooses the source (the master,
// or another case folder typed or browsed), the kind and a sentence; the preview shows the active
// sentence and, from the master, edits it. The master buttons (全てON, 選択切替, 削除, 新規作成) show
// in master mode only. "評価書に代入する(&O)..." answers 1 and "閉じる(&Q)..." 2, both after saving the
// active sentence; the close box answers 2 without saving.
//
//     QWidget* dlg = CreateFormByName("FrmBunsho");
//     if (callDisp(dlg, this, szPath, {eBunKbn}).toInt() != 2)
//         text = dlg->property("Bunsho").toString();
//     UnloadFormEx(dlg);
class FrmBunsho : public QDialog, public NamedForm {
    Q_OBJECT
    Q_PROPERTY(QString Bunsho READ Bunsho)
public:
    explicit FrmBunsho(QWidget* owner = nullptr);
    ~FrmBunsho() override;

    // Shows the picker modally for the case folder and the kind.
    int Disp(const QString& szPath, qint32 eBunKbn);
    // By name: vArgs = the kind.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // The preview's text, untrimmed: the active sentence as edited, or what was typed with no row.
    QString Bunsho() const;

    // While shown (tests act through these as the user does).
    BunshoPicker* picker() const { return m_picker.get(); }
    GridView* gridView() const { return m_spdView; }
    QListWidget* kindList() const { return m_lst; }
    QPlainTextEdit* previewBox() const { return m_preview; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls after the picker's state: the master buttons, the label, the preview's text,
    // size and read-only state.
    void showState();
    void sizePreview();
    void kindChosen();
    void sourceChosen();
    void previewTyped();
    void finish(int result);
    // Runs a user's act on the picker; an unexpected failure gets the error box.
    template <class Action>
    void act(Action action);

    QRadioButton* m_optMaster;  // OptKbn(0)
    QRadioButton* m_optOther;   // OptKbn(1)
    QLineEdit* m_motoPath;      // ImTxtMotoPath
    QGroupBox* m_kinds;         // the frame of the kinds
    QListWidget* m_lst;         // Lst
    QWidget* m_spdSlot;
    GridView* m_spdView = nullptr;  // Spd
    QList<QPushButton*> m_masterButtons;
    QLabel* m_lblMsg;           // lblMsg(0)
    QPlainTextEdit* m_preview;  // ImTxt(0)

    std::unique_ptr<BunshoPicker> m_picker;
    bool m_loading = false;
    int m_result = 2;
};

}  // namespace pel
