#include "gui/platform/QtPrompter.h"

#include "core/common/KnownErrors.h"
#include "core/common/MduMain.h"
#include "core/platform/db/DbError.h"
#include "gui/platform/QtTranslation.h"
#include "support/NextModal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <QScopeGuard>
#include <QTranslator>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// What a test saw of the box while it was open.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;  // in the order they are laid out for the request
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Records the box once it is up and hands it to `act`, which must close it. A box that never
// shows leaves `act` uncalled instead of blocking the test.
void whenBoxShows(SeenBox& seen, std::function<void(QMessageBox*)> act) {
    test::actOnNextModal<QMessageBox>([&seen, act](QMessageBox& box) {
        seen.shown = true;
        seen.title = box.windowTitle();
        seen.text = box.text();
        seen.textFormat = box.textFormat();
        seen.icon = box.icon();
        for (QAbstractButton* b : box.buttons())
            seen.buttons << box.standardButton(b);
        if (QPushButton* d = box.defaultButton())
            seen.defaultButton = box.standardButton(d);
        act(&box);
    });
}

// Shows the box through the prompter, recorded and closed as whenBoxShows does.
MsgResult showAndAct(const MessageBoxRequest& request, SeenBox& seen, std::function<void(QMessageBox*)> act) {
    whenBoxShows(seen, std::move(act));
    QtPrompter prompter;
    return prompter.messageBox(request);
}

QMessageBox::StandardButton standardButtonOf(MsgResult answer) {
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

}  // namespace

TEST(QtPrompter, ShowsTheBoxAsAskedAndAnswersTheButtonClicked) {
    const auto request = MessageBoxRequest::fromFlags(QStringLiteral("保存しますか？\r\n変更は失われます。"),
                                                      vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("確認"));
    SeenBox seen;
    const MsgResult answer =
        showAndAct(request, seen, [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, QStringLiteral("確認"));
    EXPECT_EQ(seen.text, QStringLiteral("保存しますか？\n変更は失われます。"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.defaultButton, QMessageBox::No);
    EXPECT_EQ(answer, vbYes);
}

TEST(QtPrompter, ShowsTheTextAsPlainLines) {
    // Lines joined with a lone CR or LF are lines too; markup is shown, not interpreted.
    const auto request =
        MessageBoxRequest::fromFlags(QStringLiteral("<b>一行目</b>\r二行目\n三行目"), vbOKOnly, QStringLiteral("T"));
    SeenBox seen;
    showAndAct(request, seen, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("<b>一行目</b>\n二行目\n三行目"));
    EXPECT_EQ(seen.textFormat, Qt::PlainText);
}

TEST(QtPrompter, ShowsTheIconOfTheFlags) {
    const std::pair<int, QMessageBox::Icon> cases[] = {
        {vbOKOnly, QMessageBox::NoIcon},           {vbCritical, QMessageBox::Critical},
        {vbQuestion, QMessageBox::Question},       {vbExclamation, QMessageBox::Warning},
        {vbInformation, QMessageBox::Information},
    };
    for (const auto& [flags, icon] : cases) {
        SeenBox seen;
        showAndAct(MessageBoxRequest::fromFlags(QStringLiteral("x"), flags, QStringLiteral("T")), seen,
                   [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        EXPECT_EQ(seen.icon, icon) << "flags " << flags;
    }
}

struct ButtonCase {
    int flags;
    QList<MsgResult> buttons;  // the answers of the buttons, in order
    MsgResult defaultAnswer;   // the button Enter presses
    MsgResult closeAnswer;     // the answer when the box is closed without a button
};

class QtPrompterButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(QtPrompterButtons, AnswersEachButtonAndTheDefault) {
    const ButtonCase& c = GetParam();
    for (MsgResult clicked : c.buttons) {
        SeenBox seen;
        const MsgResult answer =
            showAndAct(MessageBoxRequest::fromFlags(QStringLiteral("x"), c.flags, QStringLiteral("T")), seen,
                       [clicked](QMessageBox* box) { box->button(standardButtonOf(clicked))->click(); });
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(answer, clicked);
        EXPECT_EQ(seen.defaultButton, standardButtonOf(c.defaultAnswer));
        EXPECT_EQ(seen.buttons.size(), c.buttons.size());
    }
}

TEST_P(QtPrompterButtons, AnswersTheSameHoweverTheBoxIsClosed) {
    const ButtonCase& c = GetParam();
    const std::pair<const char*, std::function<void(QMessageBox*)>> closers[] = {
        {"reject", [](QMessageBox* box) { box->reject(); }},
        {"close", [](QMessageBox* box) { box->close(); }},
        {"Escape",
         [](QMessageBox* box) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(box, &escape);
             // A box that ignores Escape would stay open: close it so the test fails instead of hanging.
             QTimer::singleShot(2000, box, [box] {
                 ADD_FAILURE() << "Escape did not close the box";
                 box->done(QDialog::Rejected);
             });
         }},
    };
    for (const auto& [how, close] : closers) {
        SeenBox seen;
        const MsgResult answer =
            showAndAct(MessageBoxRequest::fromFlags(QStringLiteral("x"), c.flags, QStringLiteral("T")), seen, close);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(answer, c.closeAnswer) << how;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flags, QtPrompterButtons,
    ::testing::Values(ButtonCase{vbOKOnly, {vbOK}, vbOK, vbOK},
                      ButtonCase{vbOKCancel | vbDefaultButton2, {vbOK, vbCancel}, vbCancel, vbCancel},
                      ButtonCase{
                          vbAbortRetryIgnore | vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, vbIgnore, vbAbort},
                      ButtonCase{vbYesNoCancel, {vbYes, vbNo, vbCancel}, vbYes, vbCancel},
                      ButtonCase{vbYesNo | vbDefaultButton2, {vbYes, vbNo}, vbNo, vbNo},
                      ButtonCase{vbRetryCancel, {vbRetry, vbCancel}, vbRetry, vbCancel},
                      // A default beyond the buttons falls back to the first.
                      ButtonCase{vbYesNo | vbDefaultButton3, {vbYes, vbNo}, vbYes, vbNo}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return "flags" + std::to_string(info.param.flags); });

TEST(QtPrompter, ConvertsFiltersToQtsForm) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("画像|*.bmp;*.jpg|全て|*.*"), QStringLiteral("画像 (*.bmp *.jpg);;全て (*.*)")},
        {QStringLiteral("CSV ファイル|*.csv"), QStringLiteral("CSV ファイル (*.csv)")},
        {QStringLiteral("Excel (*.xlsx)|*.xlsx"), QStringLiteral("Excel (*.xlsx) (*.xlsx)")},
        {QStringLiteral("テキスト|*.txt|余り"), QStringLiteral("テキスト (*.txt)")},
        {QString(), QString()},
    };
    for (const auto& [vb, qt] : cases)
        EXPECT_EQ(QtPrompter::qtFilter(vb), qt) << vb.toStdString();
}

// The save dialog shows its side bar of places whole, in Japanese ("コンピュータ") as in English,
// and proposes the file asked for.
TEST(QtPrompter, TheSaveDialogShowsItsPlacesWhole) {
    QTranslator* translator = installQtJapanese();
    const auto remove = qScopeGuard([translator] {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    });
    int placesWidth = -1, placesWanted = 0;
    QString proposed;
    test::actOnNextModal<QFileDialog>([&](QFileDialog& dialog) {
        if (auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"))) {
            placesWidth = places->viewport()->width();
            placesWanted = places->sizeHintForColumn(0);
        }
        proposed = dialog.selectedFiles().value(0);
        dialog.reject();
    });
    FileDialogRequest request;
    request.initialFolder = QDir::tempPath();
    request.fileName = QStringLiteral("様式第８号－１_20261215_173223.pdf");
    request.filter = QStringLiteral("PDFファイル (*.pdf)|*.pdf");
    QtPrompter prompter;
    EXPECT_EQ(prompter.saveFile(request), QString());
    EXPECT_GT(placesWanted, 0);
    EXPECT_GE(placesWidth, placesWanted);
    EXPECT_EQ(QFileInfo(proposed).fileName(), request.fileName);
}

namespace {

// What the detailed view of a file chooser showed of one entry.
struct ShownEntry {
    QString name, size, type, date;
};

// Waits (a few seconds at most) until the chooser has read its folder and listed `wanted`
// entries, and answers what its detailed view shows of each, and whether every column shows its
// texts whole.
QList<ShownEntry> shownEntries(QFileDialog& dialog, int wanted, bool& columnsWhole) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QList<ShownEntry> entries;
    if (!view)
        return entries;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (view->model()->rowCount(view->rootIndex()) >= wanted)
            break;
    }
    QApplication::processEvents(QEventLoop::AllEvents, 100);
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        auto text = [&](int column) { return view->model()->index(row, column, root).data().toString(); };
        entries.append({text(0), text(1), text(2), text(3)});
    }
    columnsWhole = true;
    for (int column = 1; column < view->header()->count(); ++column)
        if (!view->isColumnHidden(column) && view->columnWidth(column) < static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column))
            columnsWhole = false;
    return entries;
}

bool hasJapanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

}  // namespace

// Every file chooser (open, save, folder) lists its entries as the program speaks: a folder's and a
// file's type in Japanese, sizes and dates as the Japanese locale writes them ("2026/12/16 0:29",
// not "16 Dec 2026 00:29:04"), each column wide enough for what it shows, on a machine whose own
// locale is none.
TEST(QtPrompter, EveryFileChooserListsItsEntriesInJapaneseAndWhole) {
    const QLocale before;
    QTranslator* translator = installQtJapanese();
    const auto restore = qScopeGuard([translator, before] {
        QLocale::setDefault(before);
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    });
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("令和6年度")));
    QFile pdf(folder.filePath(QStringLiteral("様式第１号.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(QByteArray(240000, '%'));
    pdf.close();

    enum class Chooser { Open, Save, Folder };
    for (Chooser chooser : {Chooser::Open, Chooser::Save, Chooser::Folder}) {
        SCOPED_TRACE(int(chooser));
        const int wanted = chooser == Chooser::Folder ? 1 : 2;
        QList<ShownEntry> entries;
        bool columnsWhole = false;
        test::actOnNextModal<QFileDialog>([&](QFileDialog& dialog) {
            entries = shownEntries(dialog, wanted, columnsWhole);
            dialog.reject();
        });
        QtPrompter prompter;
        FileDialogRequest request;
        request.initialFolder = folder.path();
        request.filter = QStringLiteral("PDFファイル|*.pdf");
        if (chooser == Chooser::Open)
            prompter.openFiles(request);
        else if (chooser == Chooser::Save)
            prompter.saveFile(request);
        else
            prompter.chooseFolder(QStringLiteral("フォルダの選択"), folder.path());

        ASSERT_EQ(entries.size(), wanted);
        EXPECT_TRUE(columnsWhole);
        const QRegularExpression japaneseDate(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"));
        for (const ShownEntry& entry : entries) {
            SCOPED_TRACE(entry.name.toStdString());
            EXPECT_TRUE(hasJapanese(entry.type)) << entry.type.toStdString();
            EXPECT_TRUE(japaneseDate.match(entry.date).hasMatch()) << entry.date.toStdString();
            if (entry.name.endsWith(QStringLiteral(".pdf")))
                EXPECT_EQ(entry.size, QLocale().formattedDataSize(240000));
            else
                EXPECT_EQ(entry.size, QString());
        }
    }
}

// The plain box of a known cause as the user sees it: every line of it (the file's long path, the
// line saying what to do) is shown whole, wrapped if need be but never cut, in a box that fits the
// screen.
TEST(QtPrompter, APlainBoxOfAKnownCauseShowsItsWholeText) {
    const QString path = QStringLiteral("/media/usb0/鑑定業務/令和6年度/道路改良工事（中央区築地一丁目）/Osmira.MDB");
    const QString expected = knownCauseText(dbError(dberr::ReadOnly, path)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    SeenBox seen;
    QString label;
    QRect room, needed;
    int boxWidth = 0, screenWidth = 0;
    whenBoxShows(seen, [&](QMessageBox* box) {
        if (auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            label = text->text();
            room = text->contentsRect();
            const int flags = int(text->alignment()) | (text->wordWrap() ? int(Qt::TextWordWrap) : 0);
            needed = text->fontMetrics().boundingRect(room, flags, label);
        }
        boxWidth = box->frameGeometry().width();
        screenWidth = box->screen()->availableGeometry().width();
        box->button(QMessageBox::Ok)->click();
    });
    QtPrompter prompter;
    const PrompterScope scope(&prompter);
    ShowUnknownError(dbError(dberr::ReadOnly, path), kContactText);

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_NE(seen.title, QStringLiteral("原因不明ｴﾗｰ"));
    EXPECT_EQ(label, expected);
    EXPECT_LE(needed.width(), room.width()) << label.toStdString();
    EXPECT_LE(needed.height(), room.height()) << label.toStdString();
    EXPECT_LE(boxWidth, screenWidth);
}
