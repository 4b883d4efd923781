// Builds the program folder's "Kihon": the base copies of Mst.MDB, Hijun.MDB and ZanchiRitu.MDB
// that a new card folder is filled from, made by the program's own creation and seeding routines.
// Files that exist are left as they are, so running it again changes nothing.
//
//     pelvaro_kihon <folder>

#include "core/common/AppContext.h"
#include "core/platform/prompt/Prompter.h"
#include "core/shell/MduStartUp.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Nobody sits at the build: every box is written to the error output and answered with its
// default button, every dialog cancelled.
class ConsolePrompter : public pel::Prompter {
public:
    pel::MsgResult messageBox(const pel::MessageBoxRequest& request) override {
        QTextStream(stderr) << request.title << ": " << QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                            << '\n';
        const QList<pel::MsgResult> answers = request.answers();
        return answers.value(request.defaultButton - 1, pel::vbCancel);
    }
    QStringList openFiles(const pel::FileDialogRequest&) override { return {}; }
    QString saveFile(const pel::FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
    std::optional<pel::FontChoice> chooseFont(const pel::FontChoice&) override { return std::nullopt; }
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: pelvaro_kihon <folder>\n";
        return 2;
    }
    const QString folder = QDir(args.at(1)).absolutePath();
    // The program's settings of this run stay out of the program folder.
    QTemporaryDir settings;
    pel::AppContext context(QDir(folder).absoluteFilePath(QStringLiteral("..")), settings.path());
    context.install();
    ConsolePrompter prompter;
    pel::PrompterScope prompterScope(&prompter);
    if (!pel::buildKihonFolder(folder)) {
        QTextStream(stderr) << "pelvaro_kihon: could not build " << folder << '\n';
        return 1;
    }
    return 0;
}
