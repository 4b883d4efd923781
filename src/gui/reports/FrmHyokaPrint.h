#pragma once

#include "gui/shell/CaseScreen.h"

#include <QList>

class QCheckBox;
class QComboBox;

namespace pel {

struct HyokaPrintRun;

// "評価書印刷": the batch print of a case's valuation record. The user ticks the forms (the boxes
// of HyokaPrintBoxes) and produces them in one run: by form (様式一括, each form for every area
// before the next) or in binding order (様式一括製本順, optionally for the one area chosen in the
// list). Printing, previewing and the Excel file go through RunPrintJob; the report layer's
// CreateRptObj and CreateRptObj_Jyunban make the pages. A case screen with nothing to save.
class FrmHyokaPrint : public CaseScreen {
    Q_OBJECT
public:
    explicit FrmHyokaPrint(QWidget* parent = nullptr);

    QCheckBox* box(int i) const { return m_boxes.at(i); }
    QComboBox* areaList() const { return m_cboHyojun; }

    void tickAll();
    void clearAll();
    // The area list's choice: boxes 0 to 5 are enabled only for "全て"; their ticks stay.
    void areaChosen();
    // The runs; False when nothing ran to its end (no selection, a failure).
    bool printByForm(qint32 ePrintMode);
    bool printBinding(qint32 ePrintMode);
    // "エクセル出力": asks, then the binding-order run into an Excel file.
    void printXlsAsked();

protected:
    void loadCase() override;
    bool saveCase() override { return true; }
    bool dispatchTool(const QString& id) override;

private:
    void loadAreas();
    bool run(const HyokaPrintRun& run, qint32 ePrintMode, bool bBinding);
    void openPrintOption();

    QList<QCheckBox*> m_boxes;
    QComboBox* m_cboHyojun;
    bool m_bInitialising = false;
};

}  // namespace pel
