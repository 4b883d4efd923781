#pragma once

#include "core/areas/HikakuCard.h"
#include "gui/common/AsLoaded.h"
#include "gui/common/ClsIME.h"
#include "gui/common/MduMainGui.h"
#include "gui/screens/editors/FrmHijun.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;

namespace pel {

class EnterOrder;
class GridView;
class NumberBox;
class ToolBarSet;

// "事例地の登録": the comparison card of the comparable a similar-area row adopted, a working
// screen in the frame's MDI area, always maximised. Only the similar-area screen opens it, by
// name, with the slot it was on:
//
//     QWidget* card = CreateFormByName("FrmHikaku_09");
//     callDisp(card, screen, szPath, {eHikakuKbn, lnCode, szNo1, lnNo2, lnNo3, szJiten, lnRuijiCode,
//                                     lnRow, szYoutoName});
//
// The upper pane shows the comparable's record through the field table of HikakuCard (each kind
// its own price field, date caption and Enter order; the panels the card never shows are loaded
// and saved all the same); the lower pane the factor grid of HikakuGrid. Field changes reach the
// grid (幅員, 地積, 形状, 方位, 道路種類) except while the record is being copied onto the card.
//
// Closing ("ID_FILE_HOME", or the frame closing its windows) asks about differing differentials,
// then saves; a refused question or a failed save keeps the card open. Then the caller is shown
// again. Case databases that do not open, or are not the program's, close the card at once after
// the open's message, writing nothing.
//
// Forms reached by name: "FrmHikakuNumber" (番号の変更), "FrmHijun" (比準表表示, 基準表表示),
// "FrmKijun_Nintei" (the criteria-table editor) and "FrmSpreadCursor" is run directly; a tool or
// button whose form is not part of the program is disabled.
class FrmHikaku_09 : public QWidget, public NamedForm, public HijunDataReceiver {
    Q_OBJECT
public:
    explicit FrmHikaku_09(QWidget* parent = nullptr);
    ~FrmHikaku_09() override;

    // vArgs: eHikakuKbn, lnCode, szNo1, lnNo2, lnNo3, szJiten, lnRuijiCode, lnRow, szYoutoName.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;
    void Disp(QWidget* obFrm, HikakuCard::Args args);
    // The comparison-table editor hands its record back when it closes; the card has no use for it.
    void LoadHijunData(const ClsTHijunMain& obTFmt) override;

    HikakuCard& card() { return m_card; }
    ToolBarSet& tools() const { return *m_tools; }
    GridView* gridView() const { return m_spdView; }
    // The field of a widget name of the field table (HikakuCardFields).
    QWidget* field(const QString& name) const { return m_fields.value(name); }
    // What the fields hold now, by column.
    HikakuCardValues values() const;
    // The guide line's text.
    QString guideText() const;

    // 保存: True when the card may go on.
    bool SaveData();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolBar();
    QWidget* buildUpperPane();
    QWidget* buildLowerPane();
    QWidget* makeField(const HikakuCardFieldDef& def);
    void fillLists();
    void setUpKind();
    void LoadData();
    void showValues(const HikakuCardValues& values);
    void fieldChanged(const HikakuCardFieldDef& def);
    void recompose();
    void chisekiCheckChanged();
    void tateCheckChanged();
    void bikoChosen(int index);
    void kenChosen();
    void onToolClick(const QString& id);
    void renumber();
    void viewHijun(qint32 eKijunHijunKbn);
    void openKijunNintei();
    void SetCursorOption();
    bool unloadSteps();

    HikakuCard m_card;
    ToolBarSet* m_tools;
    QSplitter* m_spt;
    QLabel* m_panMainTitle;
    QLabel* m_panGuide;
    QLabel* m_jitenCaption;
    QGroupBox* m_fraJijyo;
    QScrollArea* m_scroll;
    QComboBox* m_bikoList;
    QPushButton* m_cmdKijun;
    GridView* m_spdView;
    QHash<QString, QWidget*> m_fields;
    EnterOrder* m_order = nullptr;
    ClsIME m_ime;

    QPointer<QWidget> m_obFrm;
    bool m_loading = false;
    bool m_opened = false;
    AsLoaded m_asLoaded;
    bool m_unloaded = false;
};

}  // namespace pel
