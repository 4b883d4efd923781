#pragma once

#include "gui/common/MduMainGui.h"

#include <QDialog>

namespace pel::test {

// A stock-sentence picker for screen tests, registered as "FrmBunsho": it answers at once with
// the sentence "sentence <kind>", naming the kind it was asked for.
//
//     registerForm(QStringLiteral("FrmBunsho"), [] { return static_cast<QWidget*>(new KindPicker); });
class KindPicker : public QDialog, public NamedForm {
public:
    QVariant Disp(QWidget*, const QString&, const QVariantList& vArgs) override {
        setProperty("Bunsho", QStringLiteral("sentence %1").arg(vArgs.value(0).toInt()));
        return 1;
    }
};

}  // namespace pel::test
