#pragma once

#include "core/reports/TemplateBuilder.h"

namespace pel {

// Adds the templates of the form-6 pages made so far (the survey form 6-1 and the criteria forms
// 6-2 and 6-4, with the suburban commercial 6-1 and 6-4) to the program's templates.
void addForm6Templates(TemplateSet& set);
// Adds the templates of form 6-3, one per region kind and the suburban commercial one.
void addForm6ChiikiTemplates(TemplateSet& set);

namespace form6 {
// The pieces the form-6 templates are laid out with: a style of the Mincho font (bold, size,
// alignment, framed or not) answering its index; a framed area of one row, merged when wider
// than a cell, with an optional text; an A1 address of an area of one row; A4 landscape fitted on
// one page up to the last row and column.
int addStyle(TemplateBuilder& b, bool bold, double size, HAlign align, bool border);
void box(TemplateBuilder& b, int row, int col1, int col2, int style, const QString& text = QString());
QString cells(int row, int col1, int col2);
void pageSetup(TemplateBuilder& b, int lastRow, int lastCol);
// The widest forms lay each sheet out in two parts, the first ending at row firstEnd, each with
// its own title, and print it on A3 landscape at one fixed scale, the largest whole percent up to
// 100 at which the columns and the rows fit: both parts on one paper when the sheet is short
// enough (the second title then a gap), else a paper each, with a break between them (a scale
// fitted to pages would ignore the break). The rows but the titles then grow alike, to at most
// twice their height, until the paper's height is filled.
void twoPaperSetup(TemplateBuilder& b, int firstEnd, int lastRow, int lastCol, const QList<int>& titleRows);
}  // namespace form6

}  // namespace pel
