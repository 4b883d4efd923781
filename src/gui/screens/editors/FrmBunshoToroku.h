#pragma once

#include "gui/common/MduMainGui.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pel {

// "文章登録": the entry box for the text of one stock sentence, sized for the sentence's kind
// (BunshoToroku.h); a remaining-land note (kind 22) takes at most ten characters. It writes
// nothing: the caller takes Bunsho and stores it.
//
//     QWidget* dlg = CreateFormByName("FrmBunshoToroku");
//     const bool ok = callDisp(dlg, this, QString(), {szText, eBunKbn}).toInt() == 1;
//     const QString text = dlg->property("Bunsho").toString();
//     UnloadFormEx(dlg);
class FrmBunshoToroku : public QDialog, public NamedForm {
    Q_OBJECT
    Q_PROPERTY(QString Bunsho READ Bunsho)
public:
    explicit FrmBunshoToroku(QWidget* owner = nullptr);
    ~FrmBunshoToroku() override;

    // Shows the box modally with szValue; 1 after "OK(&O)...", 2 after "閉じる(&Q)..." or the close
    // box.
    int Disp(const QString& szValue, qint32 eBunKbn);
    // By name: vArgs = the text, the kind.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // The entry box's text without its trailing blanks.
    QString Bunsho() const;

    QPlainTextEdit* entryBox() const { return m_text; }
    // The characters the entry box takes for the kind shown; 0 for no limit.
    int maxLength() const { return m_maxLength; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void sizeForKind(qint32 eBunKbn);
    // Cuts what was typed or pasted past the kind's limit.
    void keepWithinLimit();

    QLabel* m_label;
    QPlainTextEdit* m_text;  // ImTxt
    QPushButton* m_ok;
    QPushButton* m_cancel;
    int m_maxLength = 0;
    int m_result = 2;
};

}  // namespace pel
