/*
 * Drives the pattern name dialog in its three modes: typing a name to register, picking one to
 * fetch and picking one to delete. The fixture writes three patterns to the pattern file, and disp
 * opens the dialog by its form name, lets a lambda act as the user during the modal run, then
 * reads the result and the name before unloading. The tests check captions and lists, the refusal
 * of an empty name, and the answers 1 for OK and 2 for leaving without a choice.
 */
#include "gui/screens/differential/FrmPatanerName.h"

#include "core/differential/KijunPattern.h"
#include "core/platform/profile/PrivateProfile.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/shell/ProgramForms.h"
#include "support/TestApp.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pel;

namespace {

QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

class FrmPatanerNameTest : public test::AppTest {
protected:
    FrmPatanerNameTest() {
        RegisterProgramForms();
        SetCardMDBPath(app.programFolder() + QStringLiteral("Card/"));
        // A section name is the use, an underscore and the pattern name. For the use 混在住宅地域 the
        // first and third sections give 駅前_A and C, while 標準住宅地域_B belongs to another use and must
        // not be listed. The underscore inside 駅前_A shows that just the leading use is cut off.
        for (const char* s : {"混在住宅地域_駅前_A", "標準住宅地域_B", "混在住宅地域_C"})
            profile::writeString(KijunPatternFile(), QString::fromUtf8(s), QStringLiteral("間口狭小_FLG"),
                                 QStringLiteral("0"));
    }
    // Destroys whatever still waits from deleteLater while the application of the base fixture
    // exists, so that no dialog of one test lives on into the next.
    ~FrmPatanerNameTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the dialog by name as the parcel editor does; the runner answers it. Answers the
    // result and the name.
    std::pair<int, QString> disp(qint32 mode, const std::function<void(FrmPatanerName&)>& runner) {
        // The scope has to exist before callDisp starts the modal run. The runner shows the dialog
        // itself, because the tests ask isVisible of it and of its frames.
        ModalRunnerScope scope([&](QDialog& d) {
            d.show();
            runner(static_cast<FrmPatanerName&>(d));
            return 0;
        });
        QWidget* dlg = CreateFormByName(QStringLiteral("FrmPatanerName"));
        const int result = callDisp(dlg, nullptr, QString(), {QStringLiteral("混在住宅地域"), mode}).toInt();
        // The name outlasts the closing of the dialog but has to be read before UnloadFormEx,
        // after which dlg is no longer used.
        const QString name = qobject_cast<FrmPatanerName*>(dlg)->PatanerName();
        UnloadFormEx(dlg);
        return {result, name};
    }
};

TEST_F(FrmPatanerNameTest, EachModeShowsItsCaptionsAndTheUsesNames) {
    struct Case {
        qint32 mode;
        const char* caption;
        const char* ok;
        bool typed;  // the editable combo, else the list
    };
    const Case cases[] = {
        {1, "パターン登録", "登録", true},
        {2, "パターン取得", "取得", false},
        {3, "パターン削除", "削除", false},
    };
    for (const Case& c : cases) {
        disp(c.mode, [&](FrmPatanerName& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("CmdOK"))->text(), QString::fromUtf8(c.ok));
            EXPECT_EQ(d.findChild<QGroupBox*>(QStringLiteral("Frame1"))->isVisible(), c.typed);
            EXPECT_EQ(d.findChild<QGroupBox*>(QStringLiteral("Fram_Get"))->isVisible(), !c.typed);
            QComboBox* shown = c.typed ? d.cboPataner() : d.cboPatanerGet();
            QComboBox* other = c.typed ? d.cboPatanerGet() : d.cboPataner();
            EXPECT_EQ(items(shown), (QStringList{QStringLiteral("駅前_A"), QStringLiteral("C")})) << c.mode;
            EXPECT_EQ(other->count(), 0);
            // A filled combo box usually shows its first item, so an empty text proves that the
            // dialog clears the choice after filling the list.
            EXPECT_EQ(shown->currentText(), QString());  // nothing chosen yet
            d.clickCancel();
        });
    }
}

TEST_F(FrmPatanerNameTest, AnEmptyNameIsRefusedAndTheDialogStays) {
    struct Case {
        qint32 mode;
        const char* message;
    };
    const Case cases[] = {
        {1, "パターン名を入力してください。"},
        {3, "パターン名を選択してください。"},
    };
    for (const Case& c : cases) {
        // One answer is queued for the refusal of the first click. The second click must bring no
        // box, which the count of one after the run confirms.
        app.prompter().answer(vbOK);
        const auto [result, name] = disp(c.mode, [&](FrmPatanerName& d) {
            d.clickOk();
            EXPECT_TRUE(d.isVisible());
            if (c.mode == 1)
                d.cboPataner()->setEditText(QStringLiteral("  "));  // blanks are a name
            else
                d.cboPatanerGet()->setCurrentIndex(0);
            d.clickOk();
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(name, c.mode == 1 ? QStringLiteral("  ") : QStringLiteral("駅前_A"));
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(app.prompter().boxes()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Information);
        app.prompter().clear();
    }
}

TEST_F(FrmPatanerNameTest, ANewNameOrAPickedOneComesBack) {
    auto [typed, newName] = disp(1, [](FrmPatanerName& d) {
        // The name is not among the listed ones, so the dialog has to return free text and not a
        // list entry.
        d.cboPataner()->setEditText(QStringLiteral("駅前_B"));
        d.clickOk();
    });
    EXPECT_EQ(typed, 1);
    EXPECT_EQ(newName, QStringLiteral("駅前_B"));

    auto [picked, oldName] = disp(2, [](FrmPatanerName& d) {
        // Index 1 is the second item, C, as the section of the other use takes no place in the
        // list.
        d.cboPatanerGet()->setCurrentIndex(1);
        d.clickOk();
    });
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(oldName, QStringLiteral("C"));
}

TEST_F(FrmPatanerNameTest, CancelAndTheCloseBoxAnswerTwoWithoutAName) {
    const std::function<void(FrmPatanerName&)> ways[] = {
        [](FrmPatanerName& d) {
            // Text is entered before leaving both ways, so an empty name afterwards shows that it
            // was dropped and not merely missing.
            d.cboPataner()->setEditText(QStringLiteral("X"));
            d.clickCancel();
        },
        [](FrmPatanerName& d) {
            d.cboPataner()->setEditText(QStringLiteral("X"));
            d.close();
            EXPECT_FALSE(d.isVisible());
        },
    };
    for (const auto& way : ways) {
        const auto [result, name] = disp(1, way);
        EXPECT_EQ(result, 2);
        EXPECT_EQ(name, QString());
    }
}

}  // namespace
