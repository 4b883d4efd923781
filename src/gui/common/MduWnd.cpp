#include "gui/common/MduWnd.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "gui/platform/TypedEntry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <exception>

namespace pel {

namespace {

constexpr double kTwipsPerInch = 1440.0;

QString windowPosFile() {
    return AppContext::current().writablePath(QStringLiteral("WindowPos.ini"));
}

// The window that carries a form's geometry: its MDI sub-window when it is shown in one.
QWidget* windowOf(QWidget* form) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

// Pixels and twips at the primary screen's logical resolution; throws without a screen, which the
// callers count among the errors they ignore.
QScreen& primaryScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        throw std::runtime_error("no screen");
    return *screen;
}

double dpi(Qt::Orientation axis) {
    const QScreen& s = primaryScreen();
    const double d = axis == Qt::Horizontal ? s.logicalDotsPerInchX() : s.logicalDotsPerInchY();
    return d > 0 ? d : 96.0;
}

qint64 toTwips(int pixels, Qt::Orientation axis) {
    return qRound64(pixels * kTwipsPerInch / dpi(axis));
}

int toPixels(double twips, Qt::Orientation axis) {
    return qRound(twips * dpi(axis) / kTwipsPerInch);
}

}  // namespace

int TwipsToPixels(double twips, Qt::Orientation axis) {
    try {
        return toPixels(twips, axis);
    } catch (const std::exception&) {
        return qRound(twips * 96.0 / kTwipsPerInch);
    }
}

namespace {

// A key read as a whole number of twips; empty or unreadable counts 0.
qint32 readWhole(const QString& text) {
    try {
        return CLng(text);
    } catch (const std::exception&) {
        return 0;
    }
}

void writeKey(const QString& section, const QString& key, qint64 value) {
    try {
        WriteIni(section, key, windowPosFile(), QString::number(value));
    } catch (const std::exception&) {
    }
}

bool isSizable(const QWidget* window) {
    if (window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint))
        return false;
    return window->minimumSize() != window->maximumSize();
}

bool onAnyScreen(const QRect& frame) {
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&frame](const QScreen* s) { return s->geometry().intersects(frame); });
}

// The height a window's frame (its title bar, its borders) adds to its own: what the window
// system says once the window is shown, and never less than the style's title bar, since a window
// not yet shown has no frame to measure.
int frameHeight(const QWidget* window) {
    if (!window->isWindow())
        return 0;
    const int known = window->frameGeometry().height() - window->geometry().height();
    return std::max(known, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
}

// ---- Panes ------------------------------------------------------------------------------------

struct PaneKeys {
    const char* control;   // "PanWidth" / "PanHeight"
    const char* splitter;  // "SptPanesWidth" / "SptPanesHeight"
    Qt::Orientation axis;  // the splitter orientation along which panes have this extent
};

const PaneKeys kWidthKeys{"PanWidth", "SptPanesWidth", Qt::Horizontal};
const PaneKeys kHeightKeys{"PanHeight", "SptPanesHeight", Qt::Vertical};

QString paneKey(const PaneKeys& keys, const QWidget* control, int nKind, int nPane) {
    if (nKind == kPaneControl)
        return QLatin1String(keys.control) + QLatin1Char(':') + control->objectName();
    return QLatin1String(keys.splitter) + QLatin1Char(':') + control->objectName() + QLatin1Char(':') +
           QString::number(nPane);
}

int extentOf(const QWidget* w, Qt::Orientation axis) {
    return axis == Qt::Horizontal ? w->width() : w->height();
}

// The widget whose extent a pane key stands for; null when there is none.
QWidget* paneWidget(QWidget* control, int nKind, int nPane) {
    if (nKind == kPaneControl)
        return control;
    if (nKind != kPaneSplitter)
        return nullptr;
    auto* splitter = qobject_cast<QSplitter*>(control);
    if (!splitter || nPane < 0 || nPane >= splitter->count())
        return nullptr;
    return splitter->widget(nPane);
}

// Gives pane `index` of the splitter `pixels`, taking the difference from the other panes in
// proportion to their sizes, so that the splitter's total stays as it is.
void setSplitterPane(QSplitter* splitter, int index, int pixels) {
    QList<int> sizes = splitter->sizes();
    if (index < 0 || index >= sizes.size())
        return;
    qint64 total = 0;
    for (int s : sizes)
        total += s;
    if (total <= 0) {
        // Not laid out yet: share the splitter's present extent out equally first.
        const int handles = splitter->handleWidth() * int(sizes.size() - 1);
        total = std::max(0, extentOf(splitter, splitter->orientation()) - handles);
        std::fill(sizes.begin(), sizes.end(), int(total / sizes.size()));
    }
    pixels = std::max(0, pixels);
    const qint64 rest = std::max<qint64>(0, total - pixels);
    qint64 othersNow = 0;
    for (int i = 0; i < sizes.size(); ++i)
        if (i != index)
            othersNow += sizes[i];
    const int others = int(sizes.size() - 1);
    qint64 given = 0;
    int lastOther = -1;
    for (int i = 0; i < sizes.size(); ++i) {
        if (i == index)
            continue;
        sizes[i] = int(othersNow > 0 ? rest * sizes[i] / othersNow : rest / others);
        given += sizes[i];
        lastOther = i;
    }
    if (lastOther >= 0)
        sizes[lastOther] += int(rest - given);
    sizes[index] = pixels;
    splitter->setSizes(sizes);
}

void setPaneExtent(QWidget* control, int nKind, int nPane, int pixels, Qt::Orientation axis) {
    QSplitter* splitter = nullptr;
    int index = -1;
    if (nKind == kPaneSplitter) {
        splitter = qobject_cast<QSplitter*>(control);
        index = nPane;
    } else if (auto* parent = qobject_cast<QSplitter*>(control->parentWidget())) {
        // A panel in a splitter is sized by the splitter.
        splitter = parent;
        index = parent->indexOf(control);
    }
    if (splitter) {
        if (splitter->orientation() == axis)
            setSplitterPane(splitter, index, pixels);
        return;
    }
    if (nKind != kPaneControl)
        return;
    if (axis == Qt::Horizontal)
        control->resize(pixels, control->height());
    else
        control->resize(control->width(), pixels);
}

void savePane(const PaneKeys& keys, QWidget* form, QWidget* control, int nKind, int nPane) {
    try {
        if (!form || !control)
            return;
        const QWidget* pane = paneWidget(control, nKind, nPane);
        if (!pane)
            return;
        writeKey(form->objectName(), paneKey(keys, control, nKind, nPane),
                 toTwips(extentOf(pane, keys.axis), keys.axis));
    } catch (const std::exception&) {
    }
}

void restorePane(const PaneKeys& keys, QWidget* form, QWidget* control, int nKind, int nPane, double dfDefault) {
    try {
        if (!form || !control || !paneWidget(control, nKind, nPane))
            return;
        const QString text = ReadIni(form->objectName(), paneKey(keys, control, nKind, nPane), windowPosFile());
        double twips = 0;
        if (!text.isEmpty())
            twips = Val(text);
        else if (dfDefault != 0)
            twips = dfDefault;
        else
            return;
        setPaneExtent(control, nKind, nPane, toPixels(twips, keys.axis), keys.axis);
    } catch (const std::exception&) {
    }
}

}  // namespace

void SaveFormPos(QWidget* form) {
    try {
        if (!form)
            return;
        const QWidget* win = windowOf(form);
        const QString section = form->objectName();
        writeKey(section, QStringLiteral("FormTop"), toTwips(win->y(), Qt::Vertical));
        writeKey(section, QStringLiteral("FormLeft"), toTwips(win->x(), Qt::Horizontal));
        if (isSizable(win)) {
            writeKey(section, QStringLiteral("FormWidth"), toTwips(win->width(), Qt::Horizontal));
            writeKey(section, QStringLiteral("FormHeight"), toTwips(win->height(), Qt::Vertical));
        }
        const Qt::WindowStates state = win->windowState();
        writeKey(section, QStringLiteral("FormState"),
                 state.testFlag(Qt::WindowMinimized)   ? 1
                 : state.testFlag(Qt::WindowMaximized) ? 2
                                                       : 0);
    } catch (const std::exception&) {
    }
}

void RestoreFormPos(QWidget* form) {
    try {
        if (!form)
            return;
        QWidget* win = windowOf(form);
        const QString file = windowPosFile();
        const QString section = form->objectName();

        const int state = int(Val(ReadIni(section, QStringLiteral("FormState"), file)));
        const QString topText = ReadIni(section, QStringLiteral("FormTop"), file);
        bool hasPos = !topText.isEmpty();
        const int savedTop = toPixels(readWhole(topText), Qt::Vertical);
        const int savedLeft = toPixels(readWhole(ReadIni(section, QStringLiteral("FormLeft"), file)), Qt::Horizontal);

        // The work area; a form inside the MDI area is placed from the area's own corner.
        const QRect area = primaryScreen().availableGeometry();
        const QPoint origin = win->isWindow() ? area.topLeft() : QPoint(0, 0);
        const int areaW = area.width();
        const int areaH = area.height();

        int w = win->width();
        int h = win->height();
        if (hasPos && isSizable(win)) {
            const QString wText = ReadIni(section, QStringLiteral("FormWidth"), file);
            const QString hText = ReadIni(section, QStringLiteral("FormHeight"), file);
            if (!wText.isEmpty())
                w = toPixels(readWhole(wText), Qt::Horizontal);
            if (!hText.isEmpty())
                h = toPixels(readWhole(hText), Qt::Vertical);
        }
        // A window saved on a screen that is no longer there would open out of reach.
        if (hasPos && win->isWindow() && !onAnyScreen(QRect(savedLeft, savedTop, w, h)))
            hasPos = false;

        if (state == 0) {
            // The whole window, its title bar included, stays within the work area's height: the
            // buttons along a window's foot (a preview's page buttons) are never below the screen.
            const int roomH = areaH - frameHeight(win);
            const int top = h < roomH ? std::min(hasPos ? savedTop : origin.y() + (areaH - h) / 2, origin.y() + roomH - h)
                                      : origin.y();
            const int left = w < areaW ? (hasPos ? savedLeft : origin.x() + (areaW - w) / 2) : origin.x();
            win->move(left, top);
            win->resize(std::min(w, areaW), std::min(h, roomH));
        } else if (state == 1) {
            win->move(origin);
        }

        Qt::WindowStates windowState = win->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
        if (state == 2)
            windowState |= Qt::WindowMaximized;
        win->setWindowState(windowState);
    } catch (const std::exception&) {
    }
}

void SavePaneWidth(QWidget* form, QWidget* control, int nKind, int nPane) {
    savePane(kWidthKeys, form, control, nKind, nPane);
}

void RestorePaneWidth(QWidget* form, QWidget* control, int nKind, int nPane, double dfDefault) {
    restorePane(kWidthKeys, form, control, nKind, nPane, dfDefault);
}

void SavePaneHeight(QWidget* form, QWidget* control, int nKind, int nPane) {
    savePane(kHeightKeys, form, control, nKind, nPane);
}

void RestorePaneHeight(QWidget* form, QWidget* control, int nKind, int nPane) {
    restorePane(kHeightKeys, form, control, nKind, nPane, 0);
}

OkCancelButtons makeOkCancelButtons() {
    auto* ok = new QPushButton(QStringLiteral("OK(&O)"));
    ok->setObjectName(QStringLiteral("CsCmdOK"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&Q)"));
    cancel->setObjectName(QStringLiteral("CsCmdCancel"));
    cancel->setAutoDefault(false);
    // Cancelling discards what is typed: a text a box refuses never keeps the user from it.
    leaveTypedFor(cancel);
    return {ok, cancel};
}

QLabel* makeTitlePanel(const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setMargin(3);
    return label;
}

BusyPointer::BusyPointer() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer() {
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace pel
