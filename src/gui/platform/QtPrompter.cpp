#include "gui/platform/QtPrompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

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
// Qt's file model writes sizes and dates by the system's locale ("235 KiB", "15 Dec 2026 10:19:04"
// on a machine set to none) and calls every folder "Folder", whatever the program's language.
// The dialog shows them as the program's own locale writes them ("2026/12/16 10:19"), with the
// folders' type named as the other types are (by the type database, in the program's language).
class JapaneseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case 1:
            if (!files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
            break;
        case 2:
            if (files->isDir(source))
                return folderType();
            break;
        case 3:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static QString folderType() {
        const QString comment = QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
        return comment.isEmpty() ? QStringLiteral("フォルダー") : comment;
    }
};

// The columns of the detailed view are as wide as what they show once the folder is read (the
// Japanese type names, "PDF ドキュメント", are wider than the English ones Qt's widths were made
// for), and the names take the rest; the dialog opens large enough for all four columns, within
// the screen.
void fitColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!view || !files)
        return;
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] {
        for (int column = 1; column < view->header()->count(); ++column)
            view->resizeColumnToContents(column);
    });
    const QSize wanted(820, 540);
    const QRect screen = dialog.screen() ? dialog.screen()->availableGeometry() : QRect(QPoint(), wanted);
    dialog.resize(std::min(wanted.width(), screen.width() * 9 / 10), std::min(wanted.height(), screen.height() * 9 / 10));
}

// Qt's own file dialog (the one used where the desktop offers none) in the program's language. A
// desktop's dialog speaks the desktop's language and has no file model here.
void speakJapanese(QFileDialog& dialog) {
    fitPlaces(dialog);
    if (auto* files = dialog.findChild<QFileSystemModel*>()) {
        auto* columns = new JapaneseFileColumns(&dialog);
        columns->setSourceModel(files);
        dialog.setProxyModel(columns);
        fitColumns(dialog);
    }
}

QString startPath(const FileDialogRequest& r) {
    if (r.fileName.isEmpty())
        return r.initialFolder;
    return QDir(r.initialFolder).filePath(r.fileName);
}
}  // namespace

QStringList QtPrompter::openFiles(const FileDialogRequest& r) {
    QFileDialog dialog(parentWidget(), r.title, startPath(r), qtFilter(r.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(r.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QString selected = selectedFilter(r);
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    speakJapanese(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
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
    speakJapanese(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString QtPrompter::chooseFolder(const QString& title, const QString& initialFolder) {
    QFileDialog dialog(parentWidget(), title, initialFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    speakJapanese(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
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
