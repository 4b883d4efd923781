#pragma once

#include "core/methods/BaishuKakakuSheet.h"
#include "gui/common/ClsIME.h"
#include "gui/screens/areas/AreaListScreen.h"

#include <QDateTime>

#include <functional>

class QLabel;
class QPushButton;

namespace pel {

class GridView;

// "標準地価格から各画地への比準の内訳書作成": the acquired parcels of the case's neighbourhood areas,
// one area at a time, on the area-list shell. The hub opens it by name (menu entry 23) with
// Disp(obFrm, szPath); a third argument (the option menu's classified detail) is refused: Disp
// raises before anything is opened. Without the case's Osmira.MDB (refused or not opened) it
// closes at once, the caller shown again.
//
// The open area shows its guide line and the grid of BaishuKakakuSheet with the buttons
// "追加(&D)", "削除(&D)", "上へ(&U)", "下へ(&B)" below it. Deleting and moving reach the database at
// once; the parcel numbers and remarks typed wait for the save (the toolbar's, and the one
// before another area opens, before printing and on closing). A save that fails writes nothing,
// says "ﾃﾞｰﾀの書き込みに失敗しました。" and cancels what asked for it.
//
// Tools: the workbooks of form 9-1 and forms 9-2 to 9-11 on the file menu and the band "印刷";
// print and preview of both defined on no menu or band. All disabled while the program has no
// report layer.
class FrmBaishuKakaku : public AreaListScreen {
    Q_OBJECT
public:
    explicit FrmBaishuKakaku(QWidget* parent = nullptr);
    ~FrmBaishuKakaku() override;

    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    BaishuKakakuSheet& sheet() { return m_sheet; }
    GridView* view() const { return m_view; }
    QLabel* guide() const { return m_guide; }
    QPushButton* command(int index) const { return m_cmd[index]; }  // 0 追加, 1 削除
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }

    // Prints (previews, saves) the form for the selected areas in list order, in one job.
    void PrintForm(BaishuKakakuForm eForm, qint32 ePrintMode);
    // The clock print jobs name their workbook after (the current time when none is set).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

protected:
    bool saveArea() override;
    bool loadArea(qint32 code) override;
    bool dispatchTool(const QString& id) override;
    void closeDatabases() override;

private:
    QWidget* buildBody();
    void deleteMarked();
    void moveRow(int step);

    BaishuKakakuSheet m_sheet;
    GridView* m_view = nullptr;
    QLabel* m_guide = nullptr;
    QPushButton* m_cmd[2] = {};
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    ClsIME m_ime;
    std::function<QDateTime()> m_now;
};

}  // namespace pel
