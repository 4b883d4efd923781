#pragma once

#include "core/methods/ZanchiSheet.h"
#include "gui/common/AsLoaded.h"
#include "gui/common/ClsIME.h"
#include "gui/common/MduMainGui.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace pel {

class EnterOrder;
class ToolBarSet;

// "残地補償額算定表作成": the calculation sheet of the compensation for the loss in value of one
// remaining parcel (forms 10-2-1, 10-2-2 and 10-2-3), a working screen of its own opened by name
// by the compensation sheet, which has hidden itself:
//
//     QWidget* form = CreateFormByName("FrmZanchi");
//     callDisp(form, this, szPath, {lnTaishoCode});
//
// The screen edits the parcel's compensation record (ClsTOMZanchi, pr_obTOMZanchi of its sheet),
// which recomputes on every changed input; each recomputed column reaches every field that shows
// it (pr_obTOMZanchi_ChangeData). A value typed into a result field is at once replaced by the
// computed one; an emptied number field stores 0. An area typed below 0 is refused with the
// field's range, the field and the record keeping what they held.
//
// Both databases of the case folder, Osmira.MDB and ZanchiRitu.MDB, must open and be the
// program's: otherwise the screen closes at once after the open's message, the caller shown
// again, nothing read or written.
//
// "売却損率表" opens the rate table editor of the case folder, then fills the urgency list again
// and recalculates. "補正率" saves, switches the run into remaining-land mode and opens the
// differential sheet for the parcel (FrmKakusa, {1, area, parcel}) with this screen hidden; when
// the sheet gives the screen back, the parcel is read again so that the sheet's rates show.
// Otherwise the screen keeps what is typed: switching windows or closing a dialog reads nothing.
//
// Saving (the save tool, closing, printing) writes the record. A failed write by the save tool or a
// print shows "ﾃﾞｰﾀの書き込みに失敗しました。"; closing after one asks once whether to close without
// the change, and says nothing where the user changed nothing since the parcel was read. Print and
// preview give form 10-2-1 of the record shown.
class FrmZanchi : public QWidget, public NamedForm {
    Q_OBJECT
public:
    explicit FrmZanchi(QWidget* parent = nullptr);
    ~FrmZanchi() override;

    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;
    void Disp(QWidget* obFrm, const QString& szPath, qint32 lnTaishoCode);

    // The record's sink: the column's value into every field that shows it.
    void pr_obTOMZanchi_ChangeData(const QString& szFieldName);

    ZanchiSheet& sheet() { return m_sheet; }
    ToolBarSet& tools() const { return *m_tools; }
    QLabel* guide() const { return m_guide; }
    // The fields of a column, in the order of the panels.
    QList<QWidget*> fieldsOf(const QString& szColumn) const { return m_fields.value(szColumn); }
    QRadioButton* option(int i) const { return m_options.value(i); }
    QWidget* panel(int p) const { return m_panels.value(p); }
    QPushButton* rateTableButton() const { return m_cmdRitu; }
    QPushButton* hoseiButton() const { return m_cmdHosei; }
    EnterOrder* enterOrder() const { return m_order; }

    // Writes the record; False after the failure's message.
    bool Save();
    // "売却損率表", "補正率", print (mode 0) and preview (mode 1).
    void OpenRateTable();
    void OpenKakusa();
    void PrintZanchi(qint32 ePrintMode);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* buildPanel(const ZanchiPanel& panel);
    QWidget* makeField(const ZanchiItem& item);
    void buildBody();
    void loadParcel(qint32 code);
    void store(const QString& szColumn, const QVariant& vValue);
    void showSheet(ZanchiSheet::Panel p);
    void onOption(int i);
    void onChiikiChosen();
    void onToolClick(const QString& id);
    void fillUrgencies();

    // Counts nested quiet settings of fields: their change events write nothing back.
    struct Quiet {
        explicit Quiet(FrmZanchi& s) : screen(s) { ++screen.m_showing; }
        ~Quiet() { --screen.m_showing; }
        FrmZanchi& screen;
    };
    bool writing() const { return !m_loading && m_showing == 0; }

    ZanchiSheet m_sheet;
    ToolBarSet* m_tools;
    QLabel* m_guide = nullptr;
    QScrollArea* m_viewPort = nullptr;
    QHash<QString, QList<QWidget*>> m_fields;
    QList<QRadioButton*> m_options;
    QList<QWidget*> m_panels;
    QComboBox* m_chiiki = nullptr;
    QComboBox* m_youto = nullptr;
    QComboBox* m_sokyu = nullptr;
    QPushButton* m_cmdRitu = nullptr;
    QPushButton* m_cmdHosei = nullptr;
    EnterOrder* m_order = nullptr;
    ClsIME m_ime;
    QString m_szPath;
    QPointer<QWidget> m_obFrm;
    qint32 m_taishoCode = 0;
    int m_showing = 0;
    bool m_loading = false;
    // Set while the differential sheet has the parcel: the return reads it again.
    bool m_reloadOnReturn = false;
    AsLoaded m_asLoaded;
    bool m_unloaded = false;
};

}  // namespace pel
