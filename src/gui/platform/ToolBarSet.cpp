/*
 * Builds a menu bar over a row of button bands and drives both through actions looked up by id.
 * ensureTool makes a plain tool's action and ties its click to ToolClick; addMenu enters a
 * heading's own action in the same hash, so captions and states are set one way for both. Menus
 * and bands must exist before tools are placed in them, as a lookup that misses places nothing.
 * Placing a tool or changing its caption ends in giveBandsKeyLetter, which settles the Alt keys of
 * the band buttons.
 */
#include "gui/platform/ToolBarSet.h"

#include "core/platform/prompt/Prompter.h"
#include "gui/platform/TypedEntry.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

namespace pel {

namespace {

// The style of the menu bar: the application's, but for its current menu while the menu bar has
// the keys and no menu is open, which it draws as it draws an open one (some styles draw it as
// they draw no current menu at all).
class KeysShownStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected)) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem shown(*item);
                shown.state |= State_Sunken;
                QProxyStyle::drawControl(element, &shown, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// The property that keeps a menu heading's caption while its shown text may lack the key letter.
constexpr char kCaption[] = "toolCaption";

// The caption without the mark of its key letter ("ﾃﾞｰﾀ(&D)" as "ﾃﾞｰﾀ(D)"); "&&", a shown "&", stays.
QString withoutKeyLetter(const QString& caption) {
    QString text;
    // A single "&" is dropped and the character after it is copied on the next turn; a pair is
    // copied whole and stepped over; a "&" at the very end is kept. "A&&B(&C)" gives "A&&B(C)".
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&' || i + 1 == caption.size()) {
            text += caption[i];
        } else if (caption[i + 1] == u'&') {
            text += QLatin1String("&&");
            ++i;
        }
    }
    return text;
}

}  // namespace

// Members are initialised in the order the class declares them, so m_widget exists before the menu
// bar and the band row take it as their parent.
ToolBarSet::ToolBarSet(QObject* parent)
    : QObject(parent), m_widget(new QWidget), m_menuBar(new QMenuBar(m_widget)), m_bandRow(new QWidget(m_widget)) {
    m_menuBar->setNativeMenuBar(false);
    auto* style = new KeysShownStyle;
    // A widget does not own a style set on it; as a child of the menu bar, the style is deleted
    // with it.
    style->setParent(m_menuBar);
    m_menuBar->setStyle(style);
    auto* bands = new QHBoxLayout(m_bandRow);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);
    // The stretch must stay the last item of the row: addBand places each new band just before it.
    bands->addStretch(1);
    auto* column = new QVBoxLayout(m_widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_menuBar);
    column->addWidget(m_bandRow);
}

ToolBarSet::~ToolBarSet() {
    // Placed in a screen's layout, the widget belongs to the screen; otherwise to the set.
    if (m_widget && !m_widget->parent())
        delete m_widget.data();
}

QAction* ToolBarSet::ensureTool(const QString& id, const QString& caption, bool bTicked) {
    if (QAction* existing = m_tools.value(id))
        return existing;
    // The widget owns the action, which may therefore outlive the set; the connection below has
    // the set as its context and ends with it.
    auto* tool = new QAction(caption, m_widget);
    tool->setObjectName(id);
    tool->setCheckable(bTicked);
    tool->setProperty("toolEnabled", true);
    connect(tool, &QAction::triggered, this, [this, id] {
        // Whatever the tool does reads what the user sees typed; a figure refused stops it.
        const auto* screen = qobject_cast<const QWidget*>(parent());
        // With no parent, or one that is not a widget, the entry is looked for under the set's own
        // widget.
        if (!takeTypedEntry(screen ? screen : m_widget.data()))
            return;
        emit ToolClick(id);
    });
    m_tools.insert(id, tool);
    return tool;
}

void ToolBarSet::addMenu(const QString& id, const QString& caption) {
    // Tested against m_tools, so an id that a plain tool already has makes no menu either.
    if (m_tools.contains(id))
        return;
    QMenu* menu = m_menuBar->addMenu(caption);
    menu->setObjectName(id);
    menu->menuAction()->setObjectName(id);
    menu->menuAction()->setProperty("toolEnabled", true);
    menu->menuAction()->setProperty(kCaption, caption);
    m_menus.insert(id, menu);
    // The heading's action comes from the menu and not from ensureTool, so it has no connection to
    // ToolClick; entered here, it still answers the calls that take a tool's id.
    m_tools.insert(id, menu->menuAction());
}

void ToolBarSet::addTool(const QString& menuId, const QString& id, const QString& caption, bool bTicked) {
    // The tool is made even when menuId names no menu; it can then still be put on a band.
    QAction* tool = ensureTool(id, caption, bTicked);
    if (QMenu* menu = m_menus.value(menuId)) {
        menu->addAction(tool);
        // A tool that was on a band first loses its buttons' own Alt key here, as the menu now
        // carries its letter.
        giveBandsKeyLetter(tool);
    }
}

void ToolBarSet::defineTool(const QString& id, const QString& caption, bool bTicked) {
    ensureTool(id, caption, bTicked);
}

void ToolBarSet::addSeparator(const QString& menuId) {
    if (QMenu* menu = m_menus.value(menuId))
        menu->addSeparator();
}

void ToolBarSet::addBand(const QString& name) {
    if (m_bands.contains(name))
        return;
    auto* band = new QToolBar(name, m_bandRow);
    band->setObjectName(name);
    band->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The cast holds because the constructor gives the row a QHBoxLayout. With the stretch alone
    // count() is 1, so the first band goes in at index 0 and the second at 1.
    auto* row = static_cast<QHBoxLayout*>(m_bandRow->layout());
    row->insertWidget(row->count() - 1, band);  // before the closing stretch
    m_bands.insert(name, band);
}

void ToolBarSet::addToBand(const QString& bandName, const QString& id) {
    QToolBar* band = m_bands.value(bandName);
    QAction* tool = m_tools.value(id);
    if (band && tool) {
        band->addAction(tool);
        giveBandsKeyLetter(tool);
    }
}

void ToolBarSet::removeFromBand(const QString& bandName, const QString& id) {
    QToolBar* band = m_bands.value(bandName);
    QAction* tool = m_tools.value(id);
    if (band && tool)
        band->removeAction(tool);
}

QAction* ToolBarSet::addBandSeparator(const QString& bandName) {
    QToolBar* band = m_bands.value(bandName);
    return band ? band->addSeparator() : nullptr;
}

bool ToolBarSet::hasTool(const QString& id) const {
    return m_tools.contains(id);
}

bool ToolBarSet::isMenu(const QString& id) const {
    return m_menus.contains(id);
}

QString ToolBarSet::caption(const QString& id) const {
    const QAction* tool = m_tools.value(id);
    if (!tool)
        return QString();
    // A hidden heading's text lacks its key mark, so the full caption is read from the property; a
    // plain tool has no such property and answers its text.
    const QVariant heading = tool->property(kCaption);
    return heading.isValid() ? heading.toString() : tool->text();
}

void ToolBarSet::setCaption(const QString& id, const QString& caption) {
    QAction* tool = m_tools.value(id);
    if (!tool)
        return;
    if (isMenu(id)) {
        tool->setProperty(kCaption, caption);
        showHeadingCaption(tool);
        return;
    }
    tool->setText(caption);
    // The band's button shows the text anew and forgets its key.
    giveBandsKeyLetter(tool);
}

void ToolBarSet::showHeadingCaption(QAction* heading) {
    const QString caption = heading->property(kCaption).toString();
    // "編集(&E)" is shown as it is, and becomes "編集(E)" while hidden. The text follows the
    // visibility at the time of the call, so setShown changes the visibility first.
    heading->setText(heading->isVisible() ? caption : withoutKeyLetter(caption));
}

// Looks through the set's menus for the tool, whether or not their headings are shown, then sets
// the key on its button on each band that has one. A tool on no menu with the caption "印刷(&P)"
// gets Alt+P; one found on a menu gets an empty sequence, which clears any key set before.
void ToolBarSet::giveBandsKeyLetter(QAction* tool) {
    bool onMenu = false;
    for (const QMenu* menu : std::as_const(m_menus))
        onMenu = onMenu || menu->actions().contains(tool);
    const QKeySequence key = onMenu ? QKeySequence() : QKeySequence::mnemonic(tool->text());
    for (QToolBar* band : std::as_const(m_bands))
        if (auto* button = qobject_cast<QAbstractButton*>(band->widgetForAction(tool)))
            button->setShortcut(key);
}

// Answers the action's own flag: a tool left shown inside a menu whose heading is hidden still
// answers true.
bool ToolBarSet::isShown(const QString& id) const {
    const QAction* tool = m_tools.value(id);
    return tool && tool->isVisible();
}

void ToolBarSet::setShown(const QString& id, bool bShown) {
    QAction* tool = m_tools.value(id);
    if (!tool)
        return;
    tool->setVisible(bShown);
    if (isMenu(id))
        showHeadingCaption(tool);
}

// A hidden action also reports itself disabled; the tool's own enabled flag is kept beside it, so
// that a tool shown again comes back in the state the screen gave it.
bool ToolBarSet::isEnabled(const QString& id) const {
    const QAction* tool = m_tools.value(id);
    return tool && tool->property("toolEnabled").value<bool>();
}

void ToolBarSet::setEnabled(const QString& id, bool bEnabled) {
    if (QAction* tool = m_tools.value(id)) {
        tool->setProperty("toolEnabled", bEnabled);
        tool->setEnabled(bEnabled);
    }
}

bool ToolBarSet::isTicked(const QString& id) const {
    const QAction* tool = m_tools.value(id);
    return tool && tool->isChecked();
}

void ToolBarSet::setTicked(const QString& id, bool bTicked) {
    if (QAction* tool = m_tools.value(id)) {
        // A tool made without bTicked becomes checkable here, even when set unticked, and from
        // then on a click toggles it too. Setting the tick raises no ToolClick, which hangs on
        // triggered alone.
        tool->setCheckable(true);
        tool->setChecked(bTicked);
    }
}

void ToolBarSet::setShown(const QStringList& ids, bool bShown) {
    for (const QString& id : ids)
        setShown(id, bShown);
}

void ToolBarSet::setEnabled(const QStringList& ids, bool bEnabled) {
    for (const QString& id : ids)
        setEnabled(id, bEnabled);
}

void ToolBarSet::popup(const QString& menuId, const QPoint& globalPos) {
    if (QMenu* menu = m_menus.value(menuId))
        menu->popup(globalPos);
}

void ToolBarSet::reportUnknownTool(const QString& id) const {
    if (!isMenu(id))
        MsgBox(QStringLiteral("[ ") + id + QStringLiteral(" ] が存在しません！"), vbCritical);
}

// Menus, tools and bands are appended, so the order of the calls is the order on the screen. The
// bands come last because addToBand takes only tools already defined.
void readyWorkingScreenTools(ToolBarSet& tools, const QList<ToolBarSet::ToolDef>& printTools) {
    const QString file = QStringLiteral("ID_FILE");
    const QString edit = QStringLiteral("ID_EDIT");
    tools.addMenu(file, QStringLiteral("ﾌｧｲﾙ(&F)"));
    tools.addTool(file, QStringLiteral("ID_FILE_HOME"), QStringLiteral("ﾒﾆｭｰへ戻る(&H)..."));
    tools.addSeparator(file);
    tools.addTool(file, QStringLiteral("ID_FILE_SAVE"), QStringLiteral("保存(&S)"));
    tools.addSeparator(file);
    for (const ToolBarSet::ToolDef& print : printTools)
        tools.addTool(file, print.id, print.caption);
    // Without this test an empty printTools would add two separators in a row.
    if (!printTools.isEmpty())
        tools.addSeparator(file);
    tools.addTool(file, QStringLiteral("ID_FILE_COMPACT"), QStringLiteral("修復と最適化(&R)..."));
    tools.addSeparator(file);
    tools.addTool(file, QStringLiteral("ID_FILE_EXIT"), QStringLiteral("終了(&X)"));

    tools.addMenu(edit, QStringLiteral("編集(&E)"));
    tools.addTool(edit, QStringLiteral("ID_EDIT_COPY"), QStringLiteral("ｺﾋﾟｰ(&C)"));
    tools.addTool(edit, QStringLiteral("ID_EDIT_PASTE"), QStringLiteral("貼り付け(&V)"));
    tools.addTool(edit, QStringLiteral("ID_EDIT_CUT"), QStringLiteral("削除(&D)"));
    tools.addSeparator(edit);
    tools.addTool(edit, QStringLiteral("ID_EDIT_RENAME"), QStringLiteral("名前の変更(&M)"));
    tools.addSeparator(edit);
    tools.addTool(edit, QStringLiteral("ID_EDIT_SELECT"), QStringLiteral("すべて選択(&A)"));
    tools.addTool(edit, QStringLiteral("ID_EDIT_SELECTAS"), QStringLiteral("選択の切り替え(&I)"));
    tools.addTool(edit, QStringLiteral("ID_EDIT_SELECTCLA"), QStringLiteral("選択の解除(&E)"));

    tools.addMenu(QStringLiteral("ID_VIEW"), QStringLiteral("表示(&V)"));
    tools.addMenu(QStringLiteral("ID_DATA"), QStringLiteral("ﾃﾞｰﾀ(&D)"));
    tools.addTool(QStringLiteral("ID_DATA"), QStringLiteral("ID_DATA_IO"), QStringLiteral("ﾃﾞｰﾀ授受(&D)"));
    const QString tool = QStringLiteral("ID_TOOL");
    tools.addMenu(tool, QStringLiteral("ﾂｰﾙ(&T)"));
    tools.addTool(tool, QStringLiteral("ID_TOOL_BACKUP"), QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ(&B)..."));
    tools.addTool(tool, QStringLiteral("ID_TOOL_RESTOR"), QStringLiteral("ﾚｽﾄｱ(&R)..."));
    tools.addSeparator(tool);
    tools.addTool(tool, QStringLiteral("ID_TOOL_OPTION"), QStringLiteral("ｵﾌﾟｼｮﾝ(&O)..."));
    tools.addMenu(QStringLiteral("ID_WINDOW"), QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"));
    tools.addMenu(QStringLiteral("ID_HELP"), QStringLiteral("ﾍﾙﾌﾟ"));
    tools.addTool(QStringLiteral("ID_HELP"), QStringLiteral("ID_HELP_VERSION"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&V)..."));

    // The tools put on the bands below are all on the file or edit menu already, so their buttons
    // get no Alt key of their own.
    const QString standard = QStringLiteral("標準");
    const QString editing = QStringLiteral("編集");
    tools.addBand(standard);
    tools.addToBand(standard, QStringLiteral("ID_FILE_HOME"));
    tools.addBand(editing);
    for (const char* id : {"ID_FILE_SAVE", "ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_CUT"})
        tools.addToBand(editing, QLatin1String(id));
    for (const ToolBarSet::ToolDef& print : printTools)
        tools.addToBand(editing, print.id);
}

void applyCaseScreenState(ToolBarSet& tools) {
    tools.setShown(QStringLiteral("ID_FILE"), true);
    // Hiding a heading leaves the flags of the tools under it alone: the copy, paste and cut
    // buttons stay visible on their band with the edit menu hidden, and are disabled separately
    // below. Ids the set does not hold are passed over, so the tools must be defined before this
    // call.
    tools.setShown({QStringLiteral("ID_DATA"), QStringLiteral("ID_EDIT"), QStringLiteral("ID_HELP"),
                    QStringLiteral("ID_TOOL"), QStringLiteral("ID_VIEW"), QStringLiteral("ID_WINDOW"),
                    QStringLiteral("ID_FILE_EXIT"), QStringLiteral("ID_FILE_COMPACT")},
                   false);
    tools.setEnabled({QStringLiteral("ID_FILE_HOME"), QStringLiteral("ID_FILE_SAVE")}, true);
    tools.setEnabled({QStringLiteral("ID_EDIT_CUT"), QStringLiteral("ID_EDIT_COPY"), QStringLiteral("ID_EDIT_PASTE")},
                     false);
}

}  // namespace pel
