#pragma once

#include "core/platform/db/Database.h"
#include "core/shell/TitlePage.h"
#include "gui/common/AsLoaded.h"
#include "gui/common/MduMainGui.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;

namespace pel {

class ToolBarSet;

// The title page (表題): the case's valuation date (価格時点, frame "２号"), the works name, route
// and location that form 1 prints, and the sketch map (略図) beside them (frame "１号"). A working
// screen in the frame's MDI area, always maximised, opened by the hub as "FrmTitle":
//
//     QWidget* form = CreateFormByName("FrmTitle");
//     callDisp(form, hub, szPath);        // the hub has hidden itself
//
// It holds the case folder's Osmira.MDB from Disp to close and keeps the title row (T_TITLE,
// F_CODE 1) through TitlePage. A case database that does not open or is not the program's closes
// the screen at once, writing nothing. Closing saves without asking (a save that fails, an
// impossible date or a case that cannot be written, asks once whether to close without the change:
// saveOrLeaveUnsaved, unless the user changed nothing since the row was loaded), shows the hub again and calls its LoadData (a slot or invokable of the hub),
// which refreshes its title and menu.
//
// The sketch map is a BMP or JPEG picture copied into the case folder, chosen with the browse
// button or dropped on the picture; the row keeps only its file name, written by the next save.
// A replaced picture goes to the trash after the user agreed. A PNG-named copy is converted to a
// ".jpg" beside it.
//
// Toolbar: "ID_FILE_HOME" closes, "ID_FILE_EXIT" closes the frame, "ID_FILE_SAVE" saves,
// "ID_FILE_EXCEL" writes form 1 into the case folder as "様式第１号_yyyymmdd_hhmmss" with the report
// layer's extension and opens it; without a report layer that tool is disabled. Enter moves along
// era, year, month, day, works name, route, location, file name and round again.
class FrmTitle : public QWidget, public NamedForm {
    Q_OBJECT
public:
    explicit FrmTitle(QWidget* parent = nullptr);
    ~FrmTitle() override;

    // Opens the screen for the case folder szPath; obFrm is the calling form. vArgs is not used.
    // Answers Empty.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs = {}) override;

    ToolBarSet& tools() const { return *m_tools; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onToolClick(const QString& id);
    void LoadTitle();
    // False, with a message and the day focused, when the valuation date names a day its month
    // does not have; nothing is written then.
    bool SaveTitle();
    TitleValues controlValues() const;
    void SetSketchFile(const QString& szFile);
    QString ConvertImage(const QString& szFile);
    void ShowSketch();
    bool DrawSketch(const QString& szFile);
    void PrintForm1(qint32 ePrintMode);
    void cmdReferClick();
    void dropOnPicture(const QList<QUrl>& urls);
    void moveToNextControl(QObject* from);

    QString m_szPath;
    QPointer<QWidget> m_obFrm;
    DatabasePtr m_db;
    // The values of the row as loaded: the columns the screen carries without showing them.
    TitleValues m_loaded;
    AsLoaded m_asLoaded;
    bool m_unloaded = false;

    ToolBarSet* m_tools;
    QScrollArea* m_scroll;
    QComboBox* m_cboEra;
    QSpinBox* m_numYear;
    QSpinBox* m_numMonth;
    QSpinBox* m_numDay;
    QLineEdit* m_txtJimusho;
    QLineEdit* m_txtRosen;
    QLineEdit* m_txtKasho;
    QLineEdit* m_txtFile;
    QLabel* m_pic;
    QLabel* m_panCannotShow;
    // The Enter-key order.
    QList<QWidget*> m_order;
};

}  // namespace pel
