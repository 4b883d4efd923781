#pragma once

#include "gui/common/ClsIME.h"
#include "gui/screens/areas/AreaListScreen.h"
#include "gui/screens/areas/RuijiSlotPane.h"

#include <QString>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace pel {

// "類似地域登録": for every neighbourhood area of a case its similar areas (ア)ａ, (イ)ｂ, (ウ)ｃ,
// each represented by one comparable, on the area-list shell. The hub opens it by name;
// Disp(obFrm, szPath).
//
// The open area shows its region kind, use and standard-land information above the slot pane
// (RuijiSlotPane). Its save (SaveAll) writes the standard-land number and location into the
// area's T_JYOKYO row and the slots into T_RUIJI; it runs before another area is opened, on
// "ID_FILE_SAVE", before a workbook is written, before "編集" and "番号変更", after "新規作成" and
// a swap, and before the screen closes; a failure is reported and cancels what was to follow.
//
// Tools: "ID_FILE_EXCEL" and "ID_FILE_EXCEL_6_2" write the form-6 sheets 1 and 2 of the similar
// areas of the selected areas, in list order, into one workbook of the case folder named after
// the region kind of the last area printed ("様式第６号－１_yyyymmdd_hhmmss" …), and open it; both
// are disabled while the program has no report layer.
class FrmRuiji_09 : public AreaListScreen, public RuijiSlotHost {
    Q_OBJECT
public:
    explicit FrmRuiji_09(QWidget* parent = nullptr);
    ~FrmRuiji_09() override;

    RuijiSlotPane& slotPane() const { return *m_slots; }
    // Writes form-6 sheet 1 or 2 of the selected areas.
    void PrintForm6(qint32 sheet);

    // RuijiSlotHost
    QString casePath() const override { return AreaListScreen::casePath(); }
    Database& caseDatabase() override { return *database(); }
    qint32 areaCode() const override { return openCode(); }
    qint32 hyojunFugou() const override;
    qint32 chiikiKbn() const override { return m_chiikiKbn; }
    QString youtoName() const override { return m_youto; }
    bool SaveAll() override { return saveOpenArea(); }
    QWidget* hostScreen() override { return this; }

protected:
    bool saveArea() override;
    bool loadArea(qint32 code) override;
    bool dispatchTool(const QString& id) override;
    void closeDatabases() override;
    // The slots with what their rows keep unshown (price date, symbol, row code).
    QByteArray keptState() const override;

private:
    QWidget* buildBody();

    QLabel* m_guide;             // PanGuide
    QLineEdit* m_chiikiName;     // ImTxt(3)
    QLineEdit* m_youtoName;      // ImTxt(4)
    QSpinBox* m_hyojunFugou;     // ImNum(0)
    QLineEdit* m_jyokyoKbn;      // ImTxt(1)
    QLineEdit* m_hyojunShozai;   // ImTxt(2), not shown
    RuijiSlotPane* m_slots;
    qint32 m_chiikiKbn = 0;
    QString m_youto;
    ClsIME m_ime;
};

}  // namespace pel
