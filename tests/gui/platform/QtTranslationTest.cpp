#include "gui/platform/QtTranslation.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace pel;

namespace {

QString buttonText(QMessageBox& box, QMessageBox::StandardButton which) {
    QAbstractButton* button = box.button(which);
    return button ? button->text() : QString();
}

QString labelText(const QWidget& dialog, const char* name) {
    const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

}  // namespace

// The buttons of every message box and the texts of Qt's own dialogs are Japanese once the
// program's start-up installed Qt's translation; a second installation changes nothing.
TEST(QtTranslation, MessageBoxesAndTheFileDialogSpeakJapanese) {
    QTranslator* translator = installQtJapanese();
    ASSERT_TRUE(translator) << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
    const auto remove = qScopeGuard([translator] {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    });
    EXPECT_EQ(installQtJapanese(), translator);

    QMessageBox box;
    for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No,
                                          QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore})
        box.addButton(b);
    const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } buttons[] = {
        {QMessageBox::Ok, "OK"},         {QMessageBox::Cancel, "キャンセル"}, {QMessageBox::Yes, "はい"},
        {QMessageBox::No, "いいえ"},     {QMessageBox::Abort, "中止"},       {QMessageBox::Retry, "再試行"},
        {QMessageBox::Ignore, "無視"},
    };
    for (const auto& b : buttons)
        EXPECT_TRUE(buttonText(box, b.button).startsWith(QString::fromUtf8(b.text)))
            << b.text << ": " << buttonText(box, b.button).toStdString();

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(labelText(dialog, "lookInLabel"), QString::fromUtf8("アドレス:"));
    EXPECT_EQ(labelText(dialog, "fileNameLabel"), QString::fromUtf8("ファイル名(&N):"));
    EXPECT_EQ(labelText(dialog, "fileTypeLabel"), QString::fromUtf8("ファイルの種類:"));
    auto* dialogButtons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(dialogButtons);
    EXPECT_TRUE(dialogButtons->button(QDialogButtonBox::Save)->text().startsWith(QString::fromUtf8("保存")))
        << dialogButtons->button(QDialogButtonBox::Save)->text().toStdString();
    EXPECT_TRUE(dialogButtons->button(QDialogButtonBox::Cancel)->text().startsWith(QString::fromUtf8("キャンセル")));
}

// Without Qt's translation (a machine where it is not installed) nothing is installed, Qt's texts
// stay English and the start-up goes on.
TEST(QtTranslation, WithoutTheTranslationQtsTextsStayEnglish) {
    EXPECT_EQ(installQtJapanese(QStringLiteral("/nonexistent/translations")), nullptr);
    QMessageBox box;
    box.addButton(QMessageBox::No);
    EXPECT_EQ(buttonText(box, QMessageBox::No), QStringLiteral("&No"));
}
