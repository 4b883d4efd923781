#pragma once

#include "core/platform/db/Database.h"
#include "gui/common/AsLoaded.h"
#include "gui/common/MduMainGui.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <map>
#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class QVBoxLayout;

namespace pel {

class ClsJitenShusei;
class GridView;
class JitenShuseiSheet;
class ToolBarSet;

// The price-series time-adjustment screen (変動率の認定及び諸変動率の比較表): for the neighbourhood
// areas of one case, eight cards of rate sources (published-point and benchmark prices with the
// rates derived from them, the appraisers' annual rates per period, four further sources and the
// recognised rate), the choice of the adopted source and the print ticks. A working screen in the
// frame's MDI area, always maximised, opened by name and not from any menu:
//
//     QWidget* form = CreateFormByName("FrmJitenShusei");
//     callDisp(form, caller, szPath);
//
// What needs no widget is JitenShuseiSheet's (the cards, the grids on the calculator, the save);
// the screen shows it and hands it the user's acts. It holds the case's Osmira.MDB and the
// calculator ClsJitenShusei from Disp on; a database that does not open or is not the program's,
// or a calculator that does not load, closes the screen at once, writing nothing.
//
// The open area is saved (record, grid rows, then every comparable's index) by the save tool,
// before another area is opened and when the screen closes; a save that fails keeps the area open,
// and on closing asks once whether to close without the change. Where the user changed nothing
// since the area was opened and the case cannot be written, neither says anything: what failed to
// be stored is what the screen filled in by itself. Closing keeps the splitter's pane sizes and shows the caller again
// without making it reload.
//
// Toolbar: "ID_FILE_HOME" closes, "ID_FILE_SAVE" saves, "ID_EDIT_SELECT", "ID_EDIT_SELECTAS" and
// "ID_EDIT_SELECTCLA" select, invert and clear the area list. Print and preview have no pages to
// give yet and stay disabled.
class FrmJitenShusei : public QWidget, public NamedForm {
    Q_OBJECT
public:
    explicit FrmJitenShusei(QWidget* parent = nullptr);
    ~FrmJitenShusei() override;

    // Opens the screen for the case folder szPath; obFrm is the calling form. Answers Empty.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs = {}) override;

    ToolBarSet& tools() const { return *m_tools; }
    // The calculator and the sheet; null before Disp.
    ClsJitenShusei* pr_obJitenShusei() const { return m_calc.get(); }
    JitenShuseiSheet* sheet() const { return m_sheet.get(); }

    // Opens the area of that F_CODE (the open button saves first); a not-found or failed opening
    // is reported and keeps what was open.
    void OpenJyokyo(qint32 lnCode);
    // The save step: True when saved or nothing had to be; False, after saying why, when it failed.
    bool SaveJitenShusei();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Every resize, like every move of the splitter, scrolls both scrolling areas back to their
    // origin.
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeCard(int index);
    QWidget* makeKettei();
    QPlainTextEdit* textArea(int box, int lines);
    QDoubleSpinBox* numberBox(int box);
    QRadioButton* option(const QString& name, int index, const QString& caption);
    void onToolClick(const QString& id);
    void cmdOpenClick();
    void LoadJyokyoList();
    void showFields();
    void setOptions(const std::array<QRadioButton*, 2>& options, int chosen);
    void stockSentenceRegister(int box);
    void stockSentenceCall(int box);
    void jump(int card);
    void ScrollIntoView(QWidget* control);
    void scrollCellIntoView(int gridIndex, int col, int row);
    void scrollToOrigin();

    QString m_szPath;
    QPointer<QWidget> m_obFrm;
    DatabasePtr m_db;
    std::unique_ptr<ClsJitenShusei> m_calc;
    std::unique_ptr<JitenShuseiSheet> m_sheet;
    AsLoaded m_asLoaded;
    bool m_unloaded = false;
    bool m_activated = false;
    // On while the screen itself fills the boxes, so that what it writes is not taken for the
    // user's edits.
    bool m_showing = false;

    ToolBarSet* m_tools;
    QSplitter* m_spt;
    QSplitter* m_sptRight;
    QTreeWidget* m_lvw;
    QPushButton* m_cmdOpen;
    QLabel* m_panRightIdle;
    QWidget* m_panRightBody;
    QWidget* m_panRightBottom;
    QLabel* m_panGuide;
    QScrollArea* m_scr0;
    QScrollArea* m_scr1;
    std::array<QWidget*, 8> m_cards{};
    std::array<QVBoxLayout*, 3> m_gridSlots{};
    std::array<GridView*, 3> m_views{};
    std::map<int, QPlainTextEdit*> m_texts;
    std::array<QLineEdit*, 2> m_pointNumbers{};
    std::map<int, QDoubleSpinBox*> m_numbers;
    std::array<QRadioButton*, 2> m_optJitenKbn{};
    std::array<QRadioButton*, 2> m_optFirstRowKbn{};
    std::array<QRadioButton*, 2> m_optLastRowKbn{};
    std::array<QRadioButton*, 3> m_optSaiyo{};
    std::array<QCheckBox*, 8> m_chkPrint{};
    std::array<QPushButton*, 8> m_cmdCall{};
};

}  // namespace pel
