// Writes the report templates that ship beside the program: "Xls" (workbook forms) and "CorV8"
// (form-kit forms) in the given folder, each template made by its builder.
//
//     make_templates <folder>

#include "core/reports/ProgramTemplates.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: make_templates <folder>\n";
        return 2;
    }
    QString message;
    if (!pel::programTemplates().writeAll(QDir(args.at(1)).absolutePath(), message)) {
        QTextStream(stderr) << "make_templates: " << message << '\n';
        return 1;
    }
    return 0;
}
