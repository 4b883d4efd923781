#pragma once

#include "core/areas/JyokyoSave.h"
#include "core/areas/TaishoGrid.h"
#include "gui/common/ClsIME.h"
#include "gui/screens/areas/AreaListScreen.h"

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace pel {

class ClsTOMJyokyo;
class EnterOrder;

// "近隣地域登録": the neighbourhood areas of a case with the description of their standard land,
// on the area-list shell. The hub opens it by name; Disp(obFrm, szPath).
//
// The open area is saved (SaveJyokyo) before another is opened, created, renumbered, before areas
// other than it are deleted, before form 1 and before the screen closes; a refused or failed save
// cancels the action. Region kind and use are shown disabled: they change only through the number
// dialog FrmDlgFugou, on creation ("新規作成(&N)") and renumbering ("標準地番号の変更(&M)"), after
// which the renumbered area is opened, so that the screen shows what the dialog set.
//
// The subject parcels (T_TAISHO) of the open area are loaded with it and written back by every
// save (F_GYO 1, 2, 3 …, F_SHOZAI := the parcel's number); their pane is not shown. Stock sentences
// ("文章呼出", "文章登録") serve 周辺の状況 (kind 10), 最有効使用の判定 (19) and 近隣地域の範囲
// (20); the picker's buttons stay disabled while the picker form is not part of the program. Form
// 1 ("[１号] 土地評価調書") is written as a workbook through the report layer and opened; the tool
// is disabled while the program has no report layer.
class FrmJyokyo : public AreaListScreen {
    Q_OBJECT
public:
    explicit FrmJyokyo(QWidget* parent = nullptr);
    ~FrmJyokyo() override;

    // The toolbar actions and buttons, as the user reaches them.
    bool SaveJyokyo();
    void CreateJyokyo();
    void RenameFugou();
    void DeleteJyokyo();
    void PrintYoshiki1();

    // The parcels of the open area as the hidden grid holds them.
    const QList<TaishoRow>& parcels() const { return m_parcels; }
    // What the editing pane shows, as the save would write it.
    JyokyoEntry entry() const;

protected:
    bool saveArea() override;
    bool loadArea(qint32 code) override;
    bool dispatchTool(const QString& id) override;
    bool openDatabases() override;
    void closeDatabases() override;

private:
    QWidget* buildBody();
    void fillFixedLists();
    void showEntry(const JyokyoEntry& entry, qint32 fugou);
    void chiikiChanged();
    void youtoChanged();
    void chisekiCheckChanged();
    void recompose();
    void callSentence(QPlainTextEdit* field, qint32 kind);
    void focusRefused(JyokyoRefusal::Field field);
    void refreshListItem(qint32 code);

    QLabel* m_guide;
    QWidget* m_note;
    QComboBox* m_chiiki;
    QComboBox* m_youto;
    QSpinBox* m_hyojunFugou;
    QLineEdit* m_jyokyoKbn;
    QComboBox* m_tochiSyurui;
    QPlainTextEdit* m_tokucho;
    QPlainTextEdit* m_saiyoukoHantei;
    QPlainTextEdit* m_kinrinHani;
    QPlainTextEdit* m_hyojunShozai;
    QComboBox* m_kouboChimoku;
    QComboBox* m_genkyouChimoku;
    QComboBox* m_keijyou;
    QDoubleSpinBox* m_chiseki;
    QCheckBox* m_chisekiCheck;
    QPlainTextEdit* m_setumenDouro;
    QComboBox* m_houi;
    QDoubleSpinBox* m_fukuin;
    QCheckBox* m_yaku;
    QComboBox* m_hosou;
    QComboBox* m_syurui;
    QLineEdit* m_etc;
    QPlainTextEdit* m_biko;
    QLineEdit* m_shoyu;
    QLineEdit* m_shoyuAddr;
    QComboBox* m_ruikei;
    QDoubleSpinBox* m_kotei;
    QDoubleSpinBox* m_sozoku;
    QWidget* m_panTaisho;  // the parcel pane, never shown
    QList<QPushButton*> m_pickButtons;
    EnterOrder* m_order = nullptr;

    ClsIME m_ime;
    DatabasePtr m_hijun;
    QList<TaishoRow> m_parcels;
    QString m_loadedYouto;
    bool m_loading = false;
};

}  // namespace pel
