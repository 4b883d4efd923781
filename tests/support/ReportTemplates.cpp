/*
 * Builds a one-sheet form template in memory and saves it under a program folder, so that tests
 * have a template file to load.
 */
#include "support/ReportTemplates.h"

#include "core/platform/workbook/Xlsx.h"

#include <QDir>
#include <gtest/gtest.h>

namespace pel::test {

Workbook sampleTemplate() {
    Workbook book;
    book.renameSheet(0, QStringLiteral("3"));
    Sheet& sheet = book.sheet(0);
    sheet.setText(2, 2, QStringLiteral("符号"));
    // A CellArea gives row before column, first corner then last: 5, 2, 5, 4 is B5:D5.
    book.addName(QStringLiteral("F_FUGOU_1"), CellArea{sheet.id(), 2, 2, 2, 2});
    book.addName(QStringLiteral("F_KAKAKU_1"), CellArea{sheet.id(), 3, 3, 3, 3});
    book.addName(QStringLiteral("F_BIKO_1"), CellArea{sheet.id(), 5, 2, 5, 4});
    // The merge is kept by the sheet itself and carries -1 where the names carry the sheet's id.
    sheet.merges.append(CellArea{-1, 5, 2, 5, 4});
    Shape circle;
    circle.kind = Shape::Kind::Ellipse;
    circle.name = QStringLiteral("Maru_1");
    sheet.shapes.append(circle);
    Shape box;
    box.kind = Shape::Kind::Rectangle;
    box.name = QStringLiteral("Maru_2");
    box.hidden = true;
    sheet.shapes.append(box);
    return book;
}

QString writeSampleTemplate(const QString& programFolder, const QString& fileName) {
    QDir(programFolder).mkpath(QStringLiteral("Xls"));
    const QString path = QDir(programFolder).filePath(QStringLiteral("Xls/") + fileName);
    QString why;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; the path
    // is returned even when saving failed.
    EXPECT_TRUE(xlsx::save(sampleTemplate(), path, why)) << why.toStdString();
    return path;
}

}  // namespace pel::test
