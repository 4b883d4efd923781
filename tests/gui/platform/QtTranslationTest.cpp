#include "gui/platform/QtTranslation.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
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

// Under the program's locale Qt writes and reads figures as under the C locale of a machine set to
// none, which the program ran under: a spin box that shows its thousands separators shows them
// ("90,000"), one that does not shows plain digits, and a typed figure is read the same way.
TEST(QtTranslation, TheProgramsLocaleWritesAndReadsFiguresAsBefore) {
    const QLocale japanese = programLocale();
    EXPECT_EQ(japanese.language(), QLocale::Japanese);
    QLocale none = QLocale::c();
    none.setNumberOptions(QLocale::DefaultNumberOptions);
    for (const double figure : {1234567.25, -98765.5, 0.125})
        EXPECT_EQ(japanese.toString(figure, 'f', 3), none.toString(figure, 'f', 3)) << figure;
    for (const qint64 figure : {qint64(90000), qint64(-2147483648LL), qint64(999)})
        EXPECT_EQ(japanese.toString(figure), none.toString(figure)) << figure;
    for (const char* typed : {"1234567.25", "1,234,567.25", "-0.5", "1.2.3", "１２３"}) {
        bool japaneseOk = false, noneOk = false;
        const double a = japanese.toDouble(QString::fromUtf8(typed), &japaneseOk);
        const double b = none.toDouble(QString::fromUtf8(typed), &noneOk);
        EXPECT_EQ(japaneseOk, noneOk) << typed;
        EXPECT_EQ(a, b) << typed;
    }

    const QLocale before;
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    QLocale::setDefault(japanese);
    QSpinBox separated, plain;
    QDoubleSpinBox decimals;
    for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{&separated, &plain, &decimals})
        box->setGroupSeparatorShown(box != &plain);
    separated.setRange(0, 999999);
    plain.setRange(0, 999999);
    decimals.setRange(-99999, 99999);
    decimals.setDecimals(1);
    separated.setValue(90000);
    plain.setValue(90000);
    decimals.setValue(-1234.5);
    EXPECT_EQ(separated.text(), QStringLiteral("90,000"));
    EXPECT_EQ(plain.text(), QStringLiteral("90000"));
    EXPECT_EQ(decimals.text(), QStringLiteral("-1,234.5"));
}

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
// stay English and the start-up goes on; the program's locale is Japanese all the same.
TEST(QtTranslation, WithoutTheTranslationQtsTextsStayEnglish) {
    const QLocale before;
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    EXPECT_EQ(installQtJapanese(QStringLiteral("/nonexistent/translations")), nullptr);
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    QMessageBox box;
    box.addButton(QMessageBox::No);
    EXPECT_EQ(buttonText(box, QMessageBox::No), QStringLiteral("&No"));
}
