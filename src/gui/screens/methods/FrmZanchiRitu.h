#pragma once

#include "core/methods/ZanchiRituSheet.h"
#include "core/platform/db/Database.h"
#include "gui/common/AsLoaded.h"
#include "gui/common/MduMainGui.h"

#include <QDialog>
#include <QString>

class QLabel;

namespace pel {

class GridView;
class ToolBarSet;

// "残地補正率登録": the modal editor of the remaining-land rate table (kind 1, 残地売却損率) of a
// folder's ZanchiRitu.MDB: the hub opens it on the card folder's, the remaining-land screen on the
// case folder's.
//
//     QWidget* form = CreateFormByName("FrmZanchiRitu");
//     callDisp(form, this, szPath, {1});
//     UnloadFormEx(form);
//
// The grid (ZanchiRituSheet) holds the column ranges in rows 1 and 2, the urgencies in columns 1
// and 2 and the rates in the rest. Closing ("ID_FILE_HOME", the close box) saves the table; a save
// that fails leaves the table as it was and asks once whether to close without the change
// (saveOrLeaveUnsaved; not when the user changed nothing and the table cannot be written).
// A database that does not open or is not the program's (after the open's message), or a table
// that cannot be read, shows no editor and writes nothing.
class FrmZanchiRitu : public QDialog, public NamedForm {
    Q_OBJECT
public:
    explicit FrmZanchiRitu(QWidget* owner = nullptr);
    ~FrmZanchiRitu() override;

    // By name: vArgs nHoseiKubun; obFrm is not used.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;
    void Disp(const QString& szPath, qint32 nHoseiKubun);

    ZanchiRituSheet& sheet() { return m_sheet; }
    GridView* view() const { return m_view; }
    ToolBarSet& tools() const { return *m_tools; }
    QLabel* titleBar() const { return m_title; }

    // Writes the grid into the database; False after the unexpected-error box.
    bool SaveData();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void onToolClick(const QString& id);

    ZanchiRituSheet m_sheet;
    ToolBarSet* m_tools;
    QLabel* m_title = nullptr;
    GridView* m_view = nullptr;
    DatabasePtr m_db;
    AsLoaded m_asLoaded;
    bool m_saved = false;
};

}  // namespace pel
