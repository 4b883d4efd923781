#include "core/common/KnownErrors.h"

#include "core/platform/VbError.h"
#include "core/platform/db/DbError.h"

#include <optional>

namespace pel {

namespace {

// What the user can do about the error of the number; nothing when its cause is not a known
// one, "" when the description alone says all there is.
std::optional<QString> adviceFor(const VbError& e) {
    if (dynamic_cast<const StatedFailure*>(&e))
        return QString();
    switch (e.number()) {
    case dberr::ReadOnly:
        // Without a file the layer refused a write the program should never have tried.
        if (e.description() == dbErrorText(dberr::ReadOnly))
            return std::nullopt;
        return QStringLiteral("フォルダを書き込みできる場所にコピーしてから、もう一度操作してください。");
    case dberr::DiskFull: return QStringLiteral("ディスクの空き容量を増やしてから、もう一度操作してください。");
    case dberr::FileNotFound: return QStringLiteral("ファイルが移動または削除されていないか確認してください。");
    case dberr::DiskIo:
        return QStringLiteral("ディスクやネットワークの接続を確認してから、もう一度操作してください。");
    case dberr::CannotOpen:
    case dberr::UnrecognisedFormat: return QStringLiteral("「修復と最適化」で修復できる場合があります。");
    case dberr::OpenedExclusively:
    case dberr::Locked:
        return QStringLiteral("そのファイルを使っているほかのプログラムを終了してから、もう一度操作してください。");
    case dberr::ReadStopped: return QStringLiteral("ファイルが正しいものか確認してください。");
    case dberr::JournalRefused: return QString();
    default: return std::nullopt;
    }
}

// Whether the description already tells the user what to do.
bool saysWhatToDo(const QString& description) {
    return description.contains(QStringLiteral("ください")) || description.contains(QStringLiteral("修復と最適化"));
}

}  // namespace

bool isKnownCause(const std::exception& e) {
    const auto* vb = dynamic_cast<const VbError*>(&e);
    return vb && adviceFor(*vb).has_value();
}

bool isUnwritablePlace(const std::exception& e) {
    const auto* vb = dynamic_cast<const VbError*>(&e);
    return vb && vb->number() == dberr::ReadOnly && isKnownCause(e);
}

QString knownCauseText(const std::exception& e) {
    const auto* vb = dynamic_cast<const VbError*>(&e);
    if (!vb)
        return QString();
    const std::optional<QString> advice = adviceFor(*vb);
    if (!advice)
        return QString();
    if (advice->isEmpty() || saysWhatToDo(vb->description()))
        return vb->description();
    return vb->description() + QStringLiteral("\r\n") + *advice;
}

namespace {
// The boxes are shown on the one thread that runs the screens.
thread_local KnownCauseHeld* innermost = nullptr;
}  // namespace

KnownCauseHeld::KnownCauseHeld() : m_outer(innermost) {
    innermost = this;
}

KnownCauseHeld::~KnownCauseHeld() {
    innermost = m_outer;
}

bool KnownCauseHeld::hold(const std::exception& e) {
    if (!innermost || !isKnownCause(e))
        return false;
    if (innermost->m_text.isEmpty()) {
        innermost->m_text = knownCauseText(e);
        innermost->m_unwritable = isUnwritablePlace(e);
    }
    return true;
}

}  // namespace pel
