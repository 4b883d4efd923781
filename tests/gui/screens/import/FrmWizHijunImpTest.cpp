#include "gui/screens/import/FrmWizHijunImp.h"

#include "core/common/AppContext.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "gui/common/MduMainGui.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/HijunFixture.h"
#include "support/HostileSources.h"
#include "support/NamedModal.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The card folder's "七次改訂" of region kinds 1 (first use) and 3 (first use); a case folder with
// the neighbourhood areas 1 and 2 (region kind 1, first use), 3 (region kind 3) and the similar
// area "R-1" of area 1, area 1 owning its own "七次改訂".
class FrmWizHijunImpTest : public test::AppTest {
protected:
    FrmWizHijunImpTest() {
        RegisterProgramForms();
        SetCardMDBPath(card);
        {
            test::HijunFixture hijun(card + QStringLiteral("Hijun.MDB"), u("七次改訂"));
            hijun.addTables(1, use1);
            hijun.addTables(3, use3);
        }
        area1 = target.addArea(1, 1, use1);
        target.addArea(2, 1, use1);
        area3 = target.addArea(3, 3, use3);
        target.addCaseRow<ClsTOMRuiji>({{"F_FUGOU", QStringLiteral("R-1")}, {"F_JYOKYO_CODE", area1}, {"F_GYO", 1}});
        target.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = ? WHERE F_CODE = ?"),
                                {u("七次改訂"), area1});
        test::HijunFixture(target.hijun(), u("七次改訂")).addTables(1, use1, 1, 1);
        target.close();
    }
    ~FrmWizHijunImpTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    test::NamedModalRun open(const QVariantList& args, const std::function<void(FrmWizHijunImp&)>& user) {
        return test::runNamedModal<FrmWizHijunImp>(QStringLiteral("FrmWizHijunImp"), target.path(), args, user);
    }
    template <class W>
    static W* child(QWidget& w, const QString& name) {
        W* found = w.findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static void click(QWidget& w, const QString& name) { child<QAbstractButton>(w, name)->click(); }
    static QComboBox* box(QWidget& w, const char* name) { return child<QComboBox>(w, QLatin1String(name)); }
    static QStringList texts(const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    static QStringList column(const QTreeWidget* list, int col) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(col);
        return out;
    }
    qint64 count(const QString& where) {
        DatabasePtr db = Database::open(target.file(QStringLiteral("Hijun.MDB")));
        RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE %1").arg(where));
        return rs->value(0).toLongLong();
    }

    const QString card = AppContext::current().cardFolder();
    const QString use1 = GetYoutoName(1, 1);
    const QString use3 = GetYoutoName(3, 1);
    test::CaseFolder target{app.path(QStringLiteral("Case"))};
    qint32 area1 = 0, area3 = 0;
};

// From the card folder into the case folder: the boxes cascade from a click on the table name,
// a region narrows the uses, the list shows the items, the target areas are those of the region,
// and Start writes the ticked items for the ticked area.
TEST_F(FrmWizHijunImpTest, FromTheCardFolderIntoAnArea) {
    const qint64 before = count(QStringLiteral("1 = 1"));
    open({0, QString()}, [&](FrmWizHijunImp& w) {
        w.show();
        EXPECT_EQ(w.windowTitle(), u("比準表ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ"));
        EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("OptPath_0"))->isChecked());
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("ImTxtMotoPath"))->text(), card);
        EXPECT_FALSE(child<QLineEdit>(w, QStringLiteral("ImTxtMotoPath"))->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(w, QStringLiteral("ImTxtSakiPath"))->isReadOnly());
        click(w, QStringLiteral("CmdNext"));
        ASSERT_EQ(w.currentStep(), 1);
        EXPECT_EQ(child<QLabel>(w, QStringLiteral("LblChiiki_0"))->text(), u("地域名"));
        EXPECT_EQ(child<QLabel>(w, QStringLiteral("LblYouto_1"))->text(), u("符号"));
        EXPECT_EQ(texts(box(w, "CboHijun")), QStringList{u("七次改訂")});
        EXPECT_EQ(box(w, "CboHijun")->currentIndex(), -1);
        EXPECT_EQ(texts(box(w, "CboChiiki")), QStringList{u("(全ての地域)")});

        // Selected by code as by a click: the boxes below fill and select their first entries.
        box(w, "CboHijun")->setCurrentIndex(0);
        EXPECT_EQ(texts(box(w, "CboChiiki")),
                  (QStringList{u("(全ての地域)"), GetChiikiKbnName(1), GetChiikiKbnName(3)}));
        EXPECT_EQ(box(w, "CboYouto")->currentText(), u("(全ての用途)"));
        EXPECT_EQ(box(w, "CboYouto")->count(), 3);
        box(w, "CboChiiki")->setCurrentIndex(2);
        EXPECT_EQ(texts(box(w, "CboYouto")), (QStringList{u("(全ての用途)"), use3}));

        click(w, QStringLiteral("CsCmdDisp"));
        QTreeWidget* lvw = child<QTreeWidget>(w, QStringLiteral("LvwList"));
        ASSERT_GT(lvw->topLevelItemCount(), 0);
        EXPECT_EQ(lvw->headerItem()->text(0), u("要因項目名"));
        EXPECT_EQ(column(lvw, 4).removeDuplicates(), lvw->topLevelItemCount() - 1) << "one region";
        click(w, QStringLiteral("CmdCheck_0"));

        click(w, QStringLiteral("CmdNext"));
        ASSERT_EQ(w.currentStep(), 2);
        EXPECT_TRUE(child<QGroupBox>(w, QStringLiteral("Frame9"))->isVisibleTo(&w));
        EXPECT_FALSE(child<QGroupBox>(w, QStringLiteral("Frame6"))->isVisibleTo(&w));
        QTreeWidget* kinrin = child<QTreeWidget>(w, QStringLiteral("Spd_Kinrin"));
        EXPECT_EQ(column(kinrin, 2), QStringList{QStringLiteral("3")}) << "the areas of the region chosen";
        EXPECT_TRUE(kinrin->isColumnHidden(1));
        click(w, QStringLiteral("CsCmdAllOn_0"));
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        click(w, QStringLiteral("CmdOK"));
        EXPECT_TRUE(app.prompter().boxTexts().last().startsWith(u("取り込み終了しました！\r\n")));
        EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Information);
        EXPECT_TRUE(w.isEnabled());
    });
    EXPECT_GT(count(QStringLiteral("F_JR_KBN = 1 AND F_JYOKYO_FUGOU = 3 AND F_CHIIKI_KBN = 3")), 0);
    EXPECT_EQ(count(QStringLiteral("1 = 1")) - before,
              count(QStringLiteral("F_JR_KBN = 1 AND F_JYOKYO_FUGOU = 3")));
}

// Opened by the similar-area screen with its region and use: the first step leads to the list
// of that region and use, displayed at once.
TEST_F(FrmWizHijunImpTest, ARegionAndUseGivenPresetTheListStep) {
    open({1, use1}, [&](FrmWizHijunImp& w) {
        click(w, QStringLiteral("CmdNext"));
        ASSERT_EQ(w.currentStep(), 1);
        EXPECT_EQ(box(w, "CboHijun")->currentText(), u("七次改訂"));
        EXPECT_EQ(box(w, "CboChiiki")->currentText(), GetChiikiKbnName(1));
        EXPECT_EQ(box(w, "CboYouto")->currentText(), use1);
        QTreeWidget* lvw = child<QTreeWidget>(w, QStringLiteral("LvwList"));
        EXPECT_GT(lvw->topLevelItemCount(), 0);
        EXPECT_EQ(column(lvw, 3).removeDuplicates(), lvw->topLevelItemCount() - 1) << "one use";
    });
}

// The copy option goes from the first step straight to the last and back; in a case folder the
// source area kind fixes the target's, the target areas are those of the source area's use, and
// Start copies under the name typed.
TEST_F(FrmWizHijunImpTest, CopiesATableWithinTheCaseFolder) {
    const qint64 items = count(QStringLiteral("F_JR_KBN = 1 AND F_JYOKYO_FUGOU = 1"));
    open({0, QString()}, [&](FrmWizHijunImp& w) {
        w.show();
        click(w, QStringLiteral("OptPath_2"));
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("ImTxtMotoPath"))->text(), target.path());
        EXPECT_FALSE(child<QWidget>(w, QStringLiteral("PanPath"))->isVisibleTo(&w));
        click(w, QStringLiteral("CmdNext"));
        ASSERT_EQ(w.currentStep(), 2);
        EXPECT_TRUE(child<QWidget>(w, QStringLiteral("PanCopyMsg"))->isVisibleTo(&w));
        click(w, QStringLiteral("CmdBack"));
        EXPECT_EQ(w.currentStep(), 0);
        click(w, QStringLiteral("CmdNext"));

        box(w, "CboHijunMoto_0")->setCurrentIndex(0);
        EXPECT_EQ(texts(box(w, "CboChiikiMoto_0")), (QStringList{u("近隣地域"), u("類似地域")}));
        EXPECT_EQ(texts(box(w, "CboYoutoMoto_0")), QStringList{QStringLiteral("1")}) << "the areas using the table";
        EXPECT_EQ(child<QLabel>(w, QStringLiteral("LblYoutoName"))->text(), use1);
        EXPECT_EQ(box(w, "CboChiikiSaki_0")->currentText(), u("近隣地域"));
        EXPECT_FALSE(box(w, "CboChiikiSaki_0")->isEnabled());
        QTreeWidget* spd = child<QTreeWidget>(w, QStringLiteral("Spd"));
        EXPECT_EQ(column(spd, 2), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        spd->topLevelItem(1)->setCheckState(0, Qt::Checked);
        box(w, "CboHijunSaki_0")->setEditText(u("複写表"));
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        click(w, QStringLiteral("CmdOK"));
        EXPECT_EQ(app.prompter().boxTexts().last(), u("完了しました。"));
        EXPECT_EQ(texts(box(w, "CboHijunMoto_0")), (QStringList{u("七次改訂"), u("複写表")})) << "refilled";
    });
    EXPECT_EQ(count(QStringLiteral("F_HIJUN_NAME = '複写表' AND F_JR_KBN = 1 AND F_JYOKYO_FUGOU = 2")), items);
}

// On a 1024×768 screen the copy step shows the target areas to tick with their rows in sight,
// however the user came to it: straight from the first step, or back from the card folder's target
// step (the list, hidden for the card folder, is shown again while its step is out of sight). The
// wizard fits the screen with its buttons in it.
TEST_F(FrmWizHijunImpTest, TheCopyStepShowsTheTargetAreasToTickHoweverItIsReached) {
    const struct {
        const char* how;
        bool cardFirst;
    } ways[] = {{"straight from the first step", false}, {"back from the card folder's target step", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        open({0, QString()}, [&](FrmWizHijunImp& w) {
            w.show();
            if (way.cardFirst) {
                click(w, QStringLiteral("CmdNext"));
                box(w, "CboHijun")->setCurrentIndex(0);
                click(w, QStringLiteral("CsCmdDisp"));
                click(w, QStringLiteral("CmdCheck_0"));
                click(w, QStringLiteral("CmdNext"));
                ASSERT_EQ(w.currentStep(), 2);
                QCoreApplication::processEvents();
                click(w, QStringLiteral("CmdBack"));
                click(w, QStringLiteral("CmdBack"));
                ASSERT_EQ(w.currentStep(), 0);
            }
            click(w, QStringLiteral("OptPath_2"));
            click(w, QStringLiteral("CmdNext"));
            ASSERT_EQ(w.currentStep(), 2);
            box(w, "CboHijunMoto_0")->setCurrentIndex(0);
            QCoreApplication::processEvents();

            QTreeWidget* spd = child<QTreeWidget>(w, QStringLiteral("Spd"));
            ASSERT_EQ(spd->topLevelItemCount(), 2);
            EXPECT_TRUE(spd->parentWidget()->rect().contains(spd->geometry()))
                << "list " << spd->height() << " px high in a box of " << spd->parentWidget()->height();
            for (int row = 0; row < 2; ++row) {
                const QRect cell = spd->visualItemRect(spd->topLevelItem(row));
                EXPECT_TRUE(cell.isValid() && spd->viewport()->rect().contains(cell)) << "row " << row;
            }
            EXPECT_LE(w.width(), 1024);
            EXPECT_LE(w.height(), 768 - 30);
            for (const char* name : {"CmdCancel", "CmdBack", "CmdOK"}) {
                QWidget* button = child<QWidget>(w, QLatin1String(name));
                EXPECT_TRUE(w.rect().contains(QRect(button->mapTo(&w, QPoint()), button->size()))) << name;
            }
            w.hide();
        });
    }
}

// Into the card folder itself, renamed: the second Start meets every item as a duplicate and asks
// about the first through the overwrite question (mode 1); its answer 4 holds for the rest and for
// a later Start of the same opening, while the next opening asks again.
TEST_F(FrmWizHijunImpTest, DuplicatesGoThroughTheOverwriteQuestionOncePerOpening) {
    const auto startInto = [&](FrmWizHijunImp& w, const char* button, int expectedQuestions) {
        int questions = 0;
        QString question;
        ModalRunnerScope answers([&](QDialog& d) {
            if (++questions == 1)
                question = d.findChild<QPlainTextEdit*>(QStringLiteral("imTxt"))->toPlainText();
            d.findChild<QPushButton*>(QLatin1String(button))->click();
            return 0;
        });
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        click(w, QStringLiteral("CmdOK"));
        EXPECT_EQ(questions, expectedQuestions);
        if (expectedQuestions > 0) {
            EXPECT_TRUE(question.startsWith(u("比準表名[写し]\n用途区分[") + use1 + u("]\n条件名　[")));
        }
    };
    const auto toList = [&](FrmWizHijunImp& w) {
        click(w, QStringLiteral("CmdNext"));
        box(w, "CboHijun")->setCurrentIndex(0);
        box(w, "CboChiiki")->setCurrentIndex(1);
        click(w, QStringLiteral("CsCmdDisp"));
        click(w, QStringLiteral("CmdCheck_0"));
        click(w, QStringLiteral("CmdNext"));
        child<QLineEdit>(w, QStringLiteral("ImTxtHijunName"))->setText(u("写し"));
    };
    const auto copies = [&] {
        DatabasePtr db = Database::open(card + QStringLiteral("Hijun.MDB"));
        RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE F_HIJUN_NAME = ?"), {u("写し")});
        return rs->value(0).toLongLong();
    };
    test::runNamedModal<FrmWizHijunImp>(QStringLiteral("FrmWizHijunImp"), card, {0, QString()}, [&](FrmWizHijunImp& w) {
        toList(w);
        EXPECT_TRUE(child<QGroupBox>(w, QStringLiteral("Frame6"))->isVisibleTo(&w)) << "a card-type target";
        startInto(w, "CsCmdCancel", 0);
        const qint64 written = copies();
        EXPECT_GT(written, 0);
        startInto(w, "CsCmdNonOverWriteAll", 1);
        EXPECT_EQ(w.rememberedAnswer(), 4);
        startInto(w, "CsCmdNonOverWriteAll", 0);
        EXPECT_EQ(copies(), written);
    });
    test::runNamedModal<FrmWizHijunImp>(QStringLiteral("FrmWizHijunImp"), card, {0, QString()}, [&](FrmWizHijunImp& w) {
        toList(w);
        startInto(w, "CsCmdOverWriteAll", 1);
    });
}

TEST_F(FrmWizHijunImpTest, FolderWarningsKeepTheFirstStepAndTheCloseBoxHides) {
    open({0, QString()}, [&](FrmWizHijunImp& w) {
        w.show();
        click(w, QStringLiteral("OptPath_1"));
        app.prompter().answer(vbOK);
        click(w, QStringLiteral("CmdNext"));
        EXPECT_EQ(app.prompter().boxTexts().last(), u("取込元を選択してください。"));
        child<QLineEdit>(w, QStringLiteral("ImTxtMotoPath"))->setText(app.path(QStringLiteral("Nowhere")));
        app.prompter().answer(vbOK);
        click(w, QStringLiteral("CmdNext"));
        EXPECT_TRUE(app.prompter().boxTexts().last().endsWith(u("は存在しません。指定し直してください。")));
        EXPECT_EQ(w.currentStep(), 0);
        EXPECT_FALSE(test::closeAsTheUser(w));
        EXPECT_TRUE(w.isHidden());
    });
}

// A display that meets a source no longer fit to read gives its one warning, and the wizard is the
// user's again.
TEST_F(FrmWizHijunImpTest, ADisplayMeetingARefusedSourceGivesTheWizardBack) {
    open({0, QString()}, [&](FrmWizHijunImp& w) {
        w.show();
        click(w, QStringLiteral("CmdNext"));
        ASSERT_EQ(w.currentStep(), 1);
        box(w, "CboHijun")->setCurrentIndex(0);
        test::spoil(card + QStringLiteral("Hijun.MDB"), test::Spoilt::NoColumn, QStringLiteral("T_MAIN"),
                    QStringLiteral("F_HIJUN_NAME"));
        app.prompter().clear();
        app.prompter().answer(vbOK);
        click(w, QStringLiteral("CsCmdDisp"));
        ASSERT_EQ(app.prompter().boxTexts().size(), 1);
        EXPECT_TRUE(app.prompter().boxTexts().at(0).contains(u("ﾃｰﾌﾞﾙT_MAINにはﾌｨｰﾙﾄﾞF_HIJUN_NAMEがありません。")));
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(child<QLabel>(w, QStringLiteral("LblMsg"))->text().isEmpty());
        EXPECT_FALSE(test::closeAsTheUser(w));
    });
}

}  // namespace
