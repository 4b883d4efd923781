#pragma once

#include "gui/common/AsLoaded.h"
#include "gui/common/ClsIME.h"
#include "gui/common/MduMainGui.h"
#include "gui/screens/editors/FrmHijun.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;

namespace pel {

class GridView;
class KakusaSheet;
class ToolBarSet;

// "格差率算定": the differential-rate sheet, a working screen in the frame's MDI area, always
// maximised, opened by name as "FrmKakusa":
//
//     QWidget* form = CreateFormByName("FrmKakusa");
//     callDisp(form, hub, szPath, {eSanteiKbn, lnJyokyoCode, lnZanchiCode});   // codes optional
//
// The screen is the widgets of a KakusaSheet (src/core/differential): the area list with, in
// modes 2 and 4, the combo "類似地域"/"近隣地域" that switches between them; the sheet body with
// the comparison-table name, its choice, the two command buttons and the grid view over the
// sheet's own grid. Every act of the user is forwarded to the sheet; the screen only shows the
// texts the sheet gives for the mode and the open record.
//
// A case database that does not open or is not the program's closes the screen at once, writing
// nothing. Closing asks about differing differentials and saves; a refused question or a failed
// save keeps the screen open. Then the remaining-land flag goes back to off and the caller is
// shown again (it is not asked to reload).
//
// Forms reached by name: "FrmHijunSel" (the table choice), "FrmHijun" (the table view) and the
// criteria editors "FrmKijun_Nintei_Chiiki" (CmdKijun in mode 3, ID_認定基準表) and
// "FrmKijun_Nintei_Kakuchi" (CmdKijun in mode 1) — while one is not part of the program its button
// or tools are disabled — and "FrmFukuroKakusa" (the landlocked-land calculator of the "計算表"
// button). The print tools are disabled while the
// program has no report layer; a saved workbook opens with the desktop's handler.
class FrmKakusa : public QWidget, public NamedForm, public HijunDataReceiver {
    Q_OBJECT
public:
    explicit FrmKakusa(QWidget* parent = nullptr);
    ~FrmKakusa() override;

    // vArgs: eSanteiKbn (1 to 3), then optionally lnJyokyoCode and lnZanchiCode. Answers Empty.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;
    // Sets the screen up for the mode; with lnJyokyoCode opens that area (when listed); with
    // lnZanchiCode shows only the sheet, the list pane collapsed.
    void Disp(QWidget* obFrm, const QString& szPath, qint32 eSanteiKbn, qint32 lnJyokyoCode = 0,
              qint32 lnZanchiCode = 0);

    // The comparison-table editor hands back its record on closing; the sheet has no use for it.
    void LoadHijunData(const ClsTHijunMain& obTFmt) override;

    KakusaSheet& sheet() const { return *m_sheet; }
    ToolBarSet& tools() const { return *m_tools; }
    QTreeWidget* list() const { return m_lvw; }
    QComboBox* combo() const { return m_cbo; }
    QSplitter* splitter() const { return m_spt; }
    GridView* gridView() const { return m_spdView; }

    // Opens the last selected list item, after saving the record on show.
    void openSelected();

    // The criteria editors of the open area (nothing while none is open), each run modally; then
    // every rank again after the question. The regional one re-locks the rank cells first; the
    // parcel one hands its four hand-typed flags to the area record of the sheet.
    void DispKijunNinteiChiiki();
    void DispKijunNinteiKakuchi();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetupMode();
    void InitToolBar();
    void ShowListGuide();
    void LoadList();
    void OpenJyokyo(qint32 lnJyokyoCode);
    void showRecord();
    void onComboChosen();
    void onToolClick(const QString& id);
    void printWith(const std::function<QString(const QList<qint32>&, qint32)>& routine, qint32 ePrintMode);
    QList<qint32> selectedCodes() const;
    void selectAll(int mode);
    void chooseHijun();
    void viewHijun(qint32 eKijunHijunKbn);
    void SetCursorOption();
    void onRightClick(int col, int row, int x, int y);
    // Runs the editor of the name with the arguments, unloads it and answers what Disp answered
    // (Empty when the editor is not part of the program or failed).
    QVariant runKijunEditor(const QString& szFormName, const QVariantList& vArgs);
    std::optional<double> runFukuroCalculator(const QString& szPath, qint32 lnJyokyoCode, qint32 lnTaishoCode);
    bool unloadSteps();

    std::unique_ptr<KakusaSheet> m_sheet;
    ToolBarSet* m_tools;
    QSplitter* m_spt;
    QLabel* m_panLvwTitle;
    QComboBox* m_cbo;
    QTreeWidget* m_lvw;
    QLabel* m_panLayerListGuide;
    QPushButton* m_cmdOpen;
    QLabel* m_panRightCaption;
    QWidget* m_panRightBody;
    QLabel* m_panMainTitle;
    QLabel* m_panGuide;
    QGroupBox* m_fraHijunName;
    QLineEdit* m_imTxt;
    QPushButton* m_cmdHijunSel;
    QPushButton* m_cmdKakusaAll;
    QPushButton* m_cmdKijun;
    QLabel* m_panLabelGuide;
    QLabel* m_labelMsg;
    GridView* m_spdView;
    ClsIME m_ime;

    QPointer<QWidget> m_obFrm;
    QString m_comboTag;
    bool m_opened = false;
    AsLoaded m_asLoaded;
    bool m_unloaded = false;
};

}  // namespace pel
