#pragma once

#include "gui/shell/CaseScreen.h"

#include <QPointer>

#include <memory>

namespace pel {

class FrmKobetsuSetteiDlg;
class GridView;
class KobetsuSetteiPages;

// "調査日等登録": the survey date, person in charge and extension number of every page of the case's
// factor-survey forms (form 6-1), one grid row a page (KobetsuSetteiPages), with marks and a bulk
// setting (FrmKobetsuSetteiDlg) for several pages at once. It prints and previews form 6-1 through
// the report layer; without one its print tools stay disabled. A case screen (CaseScreen): closing
// saves the pages.
class FrmKobetsuSettei : public CaseScreen {
    Q_OBJECT
public:
    explicit FrmKobetsuSettei(QWidget* parent = nullptr);
    ~FrmKobetsuSettei() override;

    // Stores the pages; False (the table as it was) when that failed.
    bool SavePages();
    // Saves, then prints (0) or previews (1) form 6-1 of the case. A failed save or report ends
    // it with "印刷中にエラーが発生しました。処理を中断します。".
    void PrintSurveyForms(qint32 ePrintMode);

    GridView* grid() const { return m_spd; }
    KobetsuSetteiPages& pages() const { return *m_pages; }

protected:
    void loadCase() override;
    bool saveCase() override { return SavePages(); }
    bool dispatchTool(const QString& id) override;

private:
    void bulkSetting();

    GridView* m_spd;
    std::unique_ptr<KobetsuSetteiPages> m_pages;
    QPointer<FrmKobetsuSetteiDlg> m_dlg;
};

}  // namespace pel
