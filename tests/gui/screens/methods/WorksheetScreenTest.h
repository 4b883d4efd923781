#pragma once

#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/KindPicker.h"
#include "support/MstFixtures.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "support/TestApp.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace pel::test {

// A test of a worksheet screen of the income and cost approaches, opened by name as the hub opens
// it, on a case of two neighbourhood areas, A and B (numbers 1 and 2, 標準住宅地域).
template <class Form>
class WorksheetScreenTest : public ScreenByNameTest<Form> {
protected:
    explicit WorksheetScreenTest(const char* formName) : m_formName(QString::fromLatin1(formName)) {
        RegisterProgramForms();
        areaA = folder.addArea(1, 1, QString::fromUtf8("標準住宅地域"));
        areaB = folder.addArea(2, 1, QString::fromUtf8("標準住宅地域"));
    }
    Form* open() { return this->openByName(m_formName, folder.path()); }
    void openArea(qint32 code) {
        this->screen->pane().selectOnly(code);
        this->screen->openSelected();
    }
    GridModel& grid(int g) { return this->screen->sheet().grid(g); }
    void type(int g, int col, int row, const char* text) {
        ASSERT_TRUE(grid(g).userSetCellText(col, row, QString::fromUtf8(text)));
    }
    double shown(int g, int col, int row) { return CDbl(this->screen->sheet().cellValue({g, col, row})); }
    QVariant stored(const char* sql, qint32 code) { return folder.osmira().scalar(QString::fromUtf8(sql), {code}); }

    // The sentences of the screen's sentence box: a blank text registers nothing and asks nothing;
    // a text is registered of the kind, trailing blanks removed, after the question; a recalled
    // sentence replaces the box's text and is saved into the column of the table.
    void expectStockSentences(qint32 kind, const char* table, const char* column) {
        TestApp& app = this->app;
        loadMstCaches(app.path(QStringLiteral("Card")));
        SetCardMDBPath(app.path(QStringLiteral("Card")));
        registerForm(QStringLiteral("FrmBunsho"), [] { return static_cast<QWidget*>(new KindPicker); });
        const auto unregister = qScopeGuard([] { unregisterForm(QStringLiteral("FrmBunsho")); });
        ASSERT_TRUE(open());
        openArea(areaA);
        auto* reg = this->screen->template findChild<QPushButton*>(QStringLiteral("CmdBunshoToroku"));
        auto* pick = this->screen->template findChild<QPushButton*>(QStringLiteral("CmdBunshoYobidashi"));
        ASSERT_TRUE(reg && pick && pick->isEnabled());
        QPlainTextEdit* box = this->screen->reasonBox();

        box->setPlainText(QStringLiteral("   "));
        reg->click();
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "a blank text asks nothing";
        box->setPlainText(QString::fromUtf8("事例による  "));
        app.prompter().answer(vbYes);
        reg->click();
        EXPECT_EQ(app.prompter().boxTexts(), QStringList{QString::fromUtf8("文章を登録します。よろしいですか？")});
        DatabasePtr master = Database::open(app.path(QStringLiteral("Card/Mst.MDB")));
        EXPECT_EQ(master->scalar(QStringLiteral("SELECT F_BUNSHO FROM T_BUNSHO WHERE F_DATA_KBN = ?"), {kind}).toString(),
                  QString::fromUtf8("事例による"));
        master.reset();

        pick->click();
        this->deleteUnloaded();
        const QString recalled = QStringLiteral("sentence %1").arg(kind);
        EXPECT_EQ(box->toPlainText(), recalled);
        this->click("ID_FILE_SAVE");
        EXPECT_EQ(folder.osmira()
                      .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE F_JYOKYO_CODE = ?")
                                  .arg(QLatin1String(column), QLatin1String(table)),
                              {areaA})
                      .toString(),
                  recalled);
    }

    // Every selected area printed in list order through the member, area B (deleted after the
    // list was read) skipped, in one job ended once; the print tools enabled by the report layer.
    // `prepare` runs with area A open, before the areas are selected.
    // The calls stay in printCalls.
    void expectSelectedAreasPrinted(const char* member, const std::function<void()>& prepare) {
        QStringList& calls = printCalls;
        this->app.context().setReportFactory([this] { return std::make_unique<RecordingReport>(printCalls); });
        const qint32 areaC = folder.addArea(3);
        ASSERT_TRUE(open());
        for (const char* id : {"ID_FILE_PREVIEW", "ID_FILE_PRINT"})
            EXPECT_TRUE(this->screen->tools().isEnabled(QLatin1String(id))) << id;
        openArea(areaA);
        prepare();
        this->screen->pane().selectAll();
        folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {areaB});

        this->click("ID_FILE_PREVIEW");
        const QString print = QString::fromLatin1(member) + QStringLiteral(" %1 1");
        EXPECT_EQ(calls, (QStringList{QStringLiteral("DBOsmira open"), print.arg(areaA), print.arg(areaC),
                                      QStringLiteral("EndPrintJob 1 1")}))
            << "the deleted area is skipped";
        calls.clear();
        this->click("ID_FILE_PRINT");
        EXPECT_EQ(calls.value(calls.size() - 1), QStringLiteral("EndPrintJob 0 1"));
        EXPECT_TRUE(this->screen->isEnabled());
    }

    CaseFolder folder{this->app.path(QStringLiteral("Case"))};
    qint32 areaA = 0, areaB = 0;
    QStringList printCalls;

private:
    QString m_formName;
};

}  // namespace pel::test
