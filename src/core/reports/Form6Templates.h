#pragma once

#include "core/reports/TemplateBuilder.h"

namespace pel {

// Adds the templates of the form-6 pages made so far (the survey form 6-1 and the criteria forms
// 6-2 and 6-4, with the suburban commercial 6-1 and 6-4) to the program's templates.
void addForm6Templates(TemplateSet& set);

}  // namespace pel
