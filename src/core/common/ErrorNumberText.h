#pragma once

#include "core/platform/VbError.h"

#include <QString>
#include <exception>

namespace pel {

// The text with which a screen or record reports a failed read: "エラー番号：" + the error's number
// + " " + its description (number 0 and the exception's text for an error that is not a VbError).
inline QString ErrorNumberText(const std::exception& e) {
    if (const auto* vb = dynamic_cast<const VbError*>(&e))
        return QStringLiteral("エラー番号：%1 %2").arg(vb->number()).arg(vb->description());
    return QStringLiteral("エラー番号：0 ") + QString::fromLocal8Bit(e.what());
}

}  // namespace pel
