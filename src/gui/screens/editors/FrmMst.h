#pragma once

#include "core/editors/MstGrid.h"
#include "core/platform/db/Database.h"
#include "gui/common/ClsIME.h"
#include "gui/common/MduMainGui.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace pel {

class GridView;
class ToolBarSet;

// "ﾏｽﾀ編集": the masters of the card folder's Mst.MDB (eras, prefectures with their
// municipalities, zoning districts, land uses) and the stock sentences of thirteen kinds, kept in
// the grids of MstGrid, which write every change while the user works.
//
// Disp(obFrm, szPath, {szBunKbn}) works on the card folder whatever szPath is; a node key in
// szBunKbn ("残地登録：摘要1" from the remaining-land screen) opens that master at once. The left
// pane lists the masters (the stock sentences only when the folder is the card folder of the
// program settings); "開く(&O)", a double click, Return or the keypad's Enter opens the one chosen in
// the right pane, after the full save of the one open. Closing saves everything, closes Mst.MDB, reloads the shared master
// caches and shows the caller again (it is not asked to reload).
//
// A Mst.MDB that fails the ownership check leaves the screen open with empty grids that write
// nothing.
class FrmMst : public QWidget, public NamedForm {
    Q_OBJECT
public:
    explicit FrmMst(QWidget* parent = nullptr);
    ~FrmMst() override;

    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    ToolBarSet& tools() const { return *m_tools; }
    QTreeWidget* tree() const { return m_tvw; }
    // The key of the open master ("" when none).
    const QString& openKey() const { return m_openKey; }
    // The grids of the open master: the single list, or the prefectures and municipalities.
    MstGrid* list() const { return m_list.get(); }
    MstGrid* ken() const { return m_ken.get(); }
    MstGrid* shi() const { return m_shi.get(); }
    GridView* listView() const { return m_spdView; }
    GridView* kenView() const { return m_oyaView; }
    GridView* shiView() const { return m_koView; }

    // Selects the node of the key and opens it, as the user's click and "開く(&O)" do.
    void openNode(const QString& szKey);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillTree();
    void openSelected();
    void openMaster(QTreeWidgetItem* node);
    void saveAll();
    void loadMunicipalities(int kenRow);
    // A new grid on the key, shown in the panel's grid slot in place of the one there.
    void showGrid(std::unique_ptr<MstGrid>& mst, const QString& szKey, QWidget* slot, GridView*& view);
    void connectGrid(MstGrid& mst);
    void onBunshoButton(int row);
    // "FD･CDから取込": the folder asked by FrmKenShiFd, then the list replaces the municipalities
    // of the active prefecture.
    void importMunicipalityList();
    void onToolClick(const QString& id);
    void unloadSteps();

    ToolBarSet* m_tools;
    QSplitter* m_spt;
    QTreeWidget* m_tvw;
    QWidget* m_panSpd;
    QWidget* m_spdSlot;
    QWidget* m_panOyaKo;
    QWidget* m_oyaSlot;
    QWidget* m_koSlot;
    QLabel* m_mainTitle;
    QLabel* m_guide;
    QLabel* m_koCaption;
    QPushButton* m_up;
    QPushButton* m_down;
    GridView* m_spdView = nullptr;
    GridView* m_oyaView = nullptr;
    GridView* m_koView = nullptr;

    std::unique_ptr<MstGrid> m_list;
    std::unique_ptr<MstGrid> m_ken;
    std::unique_ptr<MstGrid> m_shi;
    ClsIME m_ime;
    DatabasePtr m_db;
    QPointer<QWidget> m_obFrm;
    QString m_openKey;
    bool m_unloaded = false;
};

}  // namespace pel
