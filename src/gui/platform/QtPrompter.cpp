#include "gui/platform/QtPrompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace pel {

namespace {
// The answer of a box closed without a button: Cancel, else the only button, else No, else Abort.
MsgResult closeAnswer(const QList<MsgResult>& answers) {
    if (answers.contains(vbCancel))
        return vbCancel;
    if (answers.size() == 1)
        return answers.first();
    if (answers.contains(vbNo))
        return vbNo;
    if (answers.contains(vbAbort))
        return vbAbort;
    return answers.last();
}
}  // namespace

QWidget* QtPrompter::parentWidget() const {
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return m_fallbackParent;
}

MsgResult QtPrompter::messageBox(const MessageBoxRequest& r) {
    QMessageBox box(parentWidget());
    box.setWindowTitle(r.title);
    // The program breaks lines with CR LF, and at times with a lone CR or LF; Qt wants LF. The
    // text is never markup: a "<" in a message is shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(r.text)
                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (r.icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    const QList<MsgResult> answers = r.answers();
    QList<QAbstractButton*> buttons;
    for (MsgResult a : answers) {
        QMessageBox::StandardButton sb = QMessageBox::Ok;
        switch (a) {
        case vbOK: sb = QMessageBox::Ok; break;
        case vbCancel: sb = QMessageBox::Cancel; break;
        case vbAbort: sb = QMessageBox::Abort; break;
        case vbRetry: sb = QMessageBox::Retry; break;
        case vbIgnore: sb = QMessageBox::Ignore; break;
        case vbYes: sb = QMessageBox::Yes; break;
        case vbNo: sb = QMessageBox::No; break;
        }
        buttons.append(box.addButton(sb));
    }
    if (r.defaultButton >= 1 && r.defaultButton <= buttons.size())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons[r.defaultButton - 1]));
    // Escape, the window's close button and any other way out answer the same.
    const MsgResult closed = closeAnswer(answers);
    box.setEscapeButton(buttons[answers.indexOf(closed)]);
    box.exec();
    const int index = int(buttons.indexOf(box.clickedButton()));
    return index >= 0 ? answers[index] : closed;
}

QString QtPrompter::qtFilter(const QString& vbFilter) {
    if (vbFilter.isEmpty())
        return QString();
    const QStringList parts = vbFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QStringLiteral(";;"));
}

namespace {
QString selectedFilter(const FileDialogRequest& r) {
    const QStringList filters = QtPrompter::qtFilter(r.filter).split(QStringLiteral(";;"));
    return filters.value(r.filterIndex - 1);
}
// Qt's side bar of places is narrower than the Japanese names of its places ("コンピュータ"):
// it is kept wide enough to show them whole.
void fitPlaces(QFileDialog& dialog) {
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!places)
        return;
    const int scrollBar = places->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, places);
    places->setMinimumWidth(places->sizeHintForColumn(0) + 2 * places->frameWidth() + scrollBar);
}
QString startPath(const FileDialogRequest& r) {
    if (r.fileName.isEmpty())
        return r.initialFolder;
    return QDir(r.initialFolder).filePath(r.fileName);
}
}  // namespace

QStringList QtPrompter::openFiles(const FileDialogRequest& r) {
    QString selected = selectedFilter(r);
    if (r.multiSelect)
        return QFileDialog::getOpenFileNames(parentWidget(), r.title, startPath(r), qtFilter(r.filter), &selected);
    const QString file =
        QFileDialog::getOpenFileName(parentWidget(), r.title, startPath(r), qtFilter(r.filter), &selected);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QString QtPrompter::saveFile(const FileDialogRequest& r) {
    QFileDialog dialog(parentWidget(), r.title, startPath(r), qtFilter(r.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!r.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(r.defaultExtension);
    const QString selected = selectedFilter(r);
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    fitPlaces(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString QtPrompter::chooseFolder(const QString& title, const QString& initialFolder) {
    return QFileDialog::getExistingDirectory(parentWidget(), title, initialFolder);
}

std::optional<quint32> QtPrompter::chooseColor(quint32 initial) {
    const QColor c = QColorDialog::getColor(QColor::fromRgb(initial), parentWidget());
    if (!c.isValid())
        return std::nullopt;
    return quint32(c.rgb() & 0xFFFFFFu);
}

std::optional<FontChoice> QtPrompter::chooseFont(const FontChoice& initial) {
    QFont f(initial.family);
    f.setPointSizeF(initial.pointSize);
    f.setBold(initial.bold);
    f.setItalic(initial.italic);
    f.setUnderline(initial.underline);
    f.setStrikeOut(initial.strikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, f, parentWidget());
    if (!ok)
        return std::nullopt;
    return FontChoice{chosen.family(), chosen.pointSizeF(), chosen.bold(),
                      chosen.italic(), chosen.underline(),  chosen.strikeOut()};
}

}  // namespace pel
