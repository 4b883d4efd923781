#pragma once

#include "core/reports/TemplateBuilder.h"

namespace pel {

// Adds the templates of the form-6 pages made so far (the criteria forms 6-2 and 6-4, the
// suburban commercial 6-4 among them) to the program's templates.
void addForm6Templates(TemplateSet& set);

}  // namespace pel
