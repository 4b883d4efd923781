#pragma once

#include "core/areas/HikakuNumberEntry.h"
#include "core/platform/db/Database.h"
#include "gui/common/MduMainGui.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QWidget;

namespace pel {

class ComparableRecord;

// The identity of one comparable: its number (番号1, 番号2, 番号3), for points its price date, and
// the symbol the caller proposed (番号). Published and benchmark points show all three rows; cases
// only the symbol, a transaction case being numbered by it. Pick lists drop below 番号1 (place
// names, or the case series already used), 番号2 (land uses) and the era, short of OK and ｷｬﾝｾﾙ.
// Enter walks the fields of the kind; OK checks 番号2's land-use code as Enter there does. The
// dialog reads the case folder's Hikaku.MDB and writes nothing: the caller saves the record. Its
// position is kept in WindowPos.ini.
//
//     QWidget* dlg = CreateFormByName("FrmHikakuNumber");
//     const int result = callDisp(dlg, this, szPath, {QVariant::fromValue<ComparableRecord*>(&kouji), 1,
//                                                    szFugou, true}).toInt();
//     const QString fugou = dlg->property("JIREI_FUGOU").toString();
//     UnloadFormEx(dlg);
class FrmHikakuNumber : public QDialog, public NamedForm {
    Q_OBJECT
    Q_PROPERTY(QString JIREI_FUGOU READ JIREI_FUGOU)
public:
    explicit FrmHikakuNumber(QWidget* owner = nullptr);
    ~FrmHikakuNumber() override;

    // Shows the dialog modally for the record of kind eHikakuKbn (1 published point, 2 benchmark
    // point, 3 transaction case, 4 income case) and answers 1 after an accepted OK, the record then
    // holding the number and date (HikakuNumberEntry::store); 2 after cancel or the close box. With
    // bCheckJyufuku a number another row of the kind's table has is refused. When Hikaku.MDB does
    // not open (after the open's message) the dialog is not shown and answers 2.
    int Disp(ComparableRecord& obTFmt, const QString& szPath, qint32 eHikakuKbn, const QString& szFugou,
             bool bCheckJyufuku);
    // By name: vArgs = the record as a ComparableRecord*, the kind, the symbol, bCheckJyufuku.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // The symbol field's text when the dialog closed, after OK and cancel alike.
    QString JIREI_FUGOU() const { return m_jireiFugou; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void setKind(qint32 kind);
    void showEntry();
    void readEntry();
    void okClicked();

    // Enter in a field of the focus order (or the symbol field).
    void enterIn(QWidget* field);
    void moveNext(QWidget* field);
    void moveBack(QWidget* field);
    void focusField(QWidget* field);
    // The pick list of the field, below it; hidden for fields without one.
    void openList(QWidget* field);
    void listChosen();
    // 番号1 through the number rule of the kind with the land-use code of 番号2.
    void applyNumberRule();

    QLabel* m_title;
    QLabel* m_numberLabel;
    QLineEdit* m_number1;  // ImTxt(0)
    QSpinBox* m_number2;   // ImNum(1)
    QLabel* m_dash;
    QSpinBox* m_number3;  // ImNum(2)
    QWidget* m_jiten;     // PanJiten
    QLineEdit* m_era;     // ImTxt(3)
    QSpinBox* m_year;     // ImNum(4)
    QSpinBox* m_month;    // ImNum(5)
    QSpinBox* m_day;      // ImNum(6)
    QLineEdit* m_fugou;   // ImTxt(1)
    QListWidget* m_list;  // Lst
    QWidget* m_ok;        // the buttons' row starts at its top
    QWidget* m_listOwner = nullptr;
    QList<QWidget*> m_order;

    std::unique_ptr<HikakuNumberEntry> m_entry;
    DatabasePtr m_db;
    qint32 m_code = 0;
    bool m_checkJyufuku = false;
    QString m_jireiFugou;
    int m_result = 2;
};

}  // namespace pel
