/*
 * Creates the main window's actions, then its menu bar menus, then its tool bar; the menus and
 * tool buttons are built from the actions created first. Each action and widget is parented to the
 * window and given an object name. Fixed starting texts are set as literals. applyLanguage later
 * overwrites most of them from a numbered StringTable or from LanguageTexts, and markLanguage
 * moves the language check mark. Undo and redo start disabled, and the safe-write and trace items
 * start checked as the workspace reports.
 */
#include "gui/MainMenus.h"

#include "core/workspace/Workspace.h"
#include "gui/ApplyText.h"
#include "gui/WheelGuard.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace
{

// The parent owns the action. The default empty QIcon leaves the action without an icon, as for
// the exit and about items.
QAction *makeAction(QObject *parent, const char *name, const QString &text,
                    const QIcon &icon = QIcon())
{
    auto *action = new QAction(icon, text, parent);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

MainMenus::MainMenus(QMainWindow &window, const Workspace &workspace)
{
    // The order matters: createMenus and createToolBar dereference the action pointers that
    // createActions assigns.
    createActions(window, workspace);
    createMenus(window, workspace.texts());
    createToolBar(window);
}

void MainMenus::createActions(QMainWindow &window, const Workspace &workspace)
{
    // The window's style supplies the standard icons, so they follow the platform style rather
    // than bundled images.
    QStyle *s = window.style();
    QMainWindow *w = &window;
    const LanguageTexts &texts = workspace.texts();
    FileNewItem =
        makeAction(w, "FileNewItem", QStringLiteral("新建"), s->standardIcon(QStyle::SP_FileIcon));
    FileNewItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    FileOpenItem = makeAction(w, "FileOpenItem", QStringLiteral("打开"),
                              s->standardIcon(QStyle::SP_DialogOpenButton));
    FileOpenItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FileCloseItem = makeAction(w, "FileCloseItem", QStringLiteral("保存"),
                               s->standardIcon(QStyle::SP_DialogSaveButton));
    FileCloseItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    FileImportCsvItem = makeAction(w, "FileImportCsvItem", texts.importItemText);
    FileExportCsvItem = makeAction(w, "FileExportCsvItem", texts.exportItemText);
    CompareFileItem = makeAction(w, "CompareFileItem", texts.compareFileItemText);
    CompareRadioItem = makeAction(w, "CompareRadioItem", texts.compareRadioItemText);
    FileExitItem = makeAction(w, "FileExitItem", QStringLiteral("退出"));

    CutItem =
        makeAction(w, "CutItem", QStringLiteral("读频"), s->standardIcon(QStyle::SP_ArrowDown));
    CopyItem =
        makeAction(w, "CopyItem", QStringLiteral("写频"), s->standardIcon(QStyle::SP_ArrowUp));
    ChannelInformation1 = makeAction(w, "ChannelInformation1", QStringLiteral("信道编辑"),
                                     s->standardIcon(QStyle::SP_FileDialogDetailedView));
    OptionalFeatures1 = makeAction(w, "OptionalFeatures1", QStringLiteral("可选功能"),
                                   s->standardIcon(QStyle::SP_FileDialogContentsView));
    // N4 and RadioInfoCommand share a starting text and, in applyLanguage, table entry 145. N4
    // goes in a menu without an icon, RadioInfoCommand on the tool bar with the information icon.
    N4 = makeAction(w, "N4", QStringLiteral("本机信息"));
    RadioInfoCommand = makeAction(w, "RadioInfoCommand", QStringLiteral("本机信息"),
                                  s->standardIcon(QStyle::SP_MessageBoxInformation));

    WindowCascadeItem = makeAction(w, "WindowCascadeItem", QStringLiteral("通信端口"),
                                   s->standardIcon(QStyle::SP_DriveNetIcon));
    N5 = makeAction(w, "N5", QStringLiteral("中文"));
    N6 = makeAction(w, "N6", QStringLiteral("英文"));
    N7 = makeAction(w, "N7", QStringLiteral("中文(繁體)"));
    // The three language items are checkable but not grouped here, so exclusivity comes only from
    // markLanguage setting all three.
    for (QAction *language : {N5, N6, N7})
        language->setCheckable(true);
    FleetItem = makeAction(w, "FleetItem", texts.fleetItemText);
    SafeWriteItem = makeAction(w, "SafeWriteItem", texts.safeWriteText);
    SafeWriteItem->setCheckable(true);
    // Starts with the workspace's current setting rather than a fixed state, so the check mark
    // matches what writes will do.
    SafeWriteItem->setChecked(workspace.safeWrites());
    // Off at every start: a trace is asked for when something goes wrong.
    TraceItem = makeAction(w, "TraceItem", texts.traceItemText);
    TraceItem->setCheckable(true);
    // The check state is read from the workspace, so the menu shows what recordTrace reports at
    // creation.
    TraceItem->setChecked(workspace.recordTrace());

    // QIcon::fromTheme gives a null icon where the platform theme lacks the name, leaving the item
    // text-only.
    UndoItem = makeAction(w, "UndoItem", texts.undoText, QIcon::fromTheme("edit-undo"));
    UndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoItem = makeAction(w, "RedoItem", texts.redoText, QIcon::fromTheme("edit-redo"));
    // Two shortcuts for redo; the first in the list is the primary one Qt shows in the menu.
    RedoItem->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    CutChannelsItem = makeAction(w, "CutChannelsItem", texts.cutText);
    CutChannelsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    CopyChannelsItem = makeAction(w, "CopyChannelsItem", texts.copyText);
    CopyChannelsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    PasteChannelsItem = makeAction(w, "PasteChannelsItem", texts.pasteText);
    PasteChannelsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    // Nothing to undo or redo until the history says so.
    for (QAction *undo : {UndoItem, RedoItem})
        undo->setEnabled(false);

    HelpAboutItem = makeAction(w, "HelpAboutItem", QStringLiteral("帮助"));
    About1 = makeAction(w, "About1", QStringLiteral("关于"));
}

void MainMenus::createMenus(QMainWindow &window, const LanguageTexts &texts)
{
    // menuBar() creates the window's bar if it has none, so menus can be added right away.
    QMenuBar *bar = window.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    // Menus appear in the bar in the order added: file, the Edit menu, the programming menu,
    // tools, then help.
    File1 = bar->addMenu(QStringLiteral("文件"));
    File1->setObjectName(QStringLiteral("File1"));
    File1->addActions({FileNewItem, FileOpenItem, FileCloseItem});
    File1->addSeparator();
    File1->addActions({FileImportCsvItem, FileExportCsvItem, CompareFileItem});
    File1->addSeparator();
    File1->addAction(FileExitItem);

    // The Edit menu's title comes from LanguageTexts, and applyLanguage resets it from the same
    // source rather than from the string table.
    EditMenu = bar->addMenu(texts.editMenuText);
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditMenu->addActions({UndoItem, RedoItem});
    EditMenu->addSeparator();
    EditMenu->addActions({CutChannelsItem, CopyChannelsItem, PasteChannelsItem});

    Edit1 = bar->addMenu(QStringLiteral("编程"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->addActions({CutItem, CopyItem, FleetItem, CompareRadioItem});
    Edit1->addSeparator();
    Edit1->addActions({ChannelInformation1, OptionalFeatures1});
    Edit1->addSeparator();
    Edit1->addAction(N4);

    Window1 = bar->addMenu(QStringLiteral("工具"));
    Window1->setObjectName(QStringLiteral("Window1"));
    Window1->addAction(WindowCascadeItem);
    // The language submenu sits inside the tools menu; addMenu returns the new QMenu, kept so
    // applyLanguage can retitle it.
    N2 = Window1->addMenu(QStringLiteral("语言"));
    N2->setObjectName(QStringLiteral("N2"));
    N2->addActions({N5, N6, N7});
    Window1->addSeparator();
    Window1->addAction(SafeWriteItem);
    Window1->addAction(TraceItem);

    Help1 = bar->addMenu(QStringLiteral("帮助"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->addActions({HelpAboutItem, About1});
}

void MainMenus::createToolBar(QMainWindow &window)
{
    // A fixed bar: neither movable nor floatable, with 24-pixel icons in 31 by 30 buttons within a
    // 33-pixel height.
    QToolBar *bar = window.addToolBar(QStringLiteral("ToolBar1"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(24, 24));
    bar->setFixedHeight(33);

    // Each button takes its action as default action, so it follows the action's icon, enabled
    // state and triggering; it shows the icon only.
    auto button = [bar](const char *name, QAction *action) {
        auto *tool = new QToolButton(bar);
        tool->setObjectName(QLatin1String(name));
        tool->setDefaultAction(action);
        tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tool->setFixedSize(31, 30);
        bar->addWidget(tool);
    };
    button("ToolButton9", FileNewItem);
    button("ToolButton1", FileOpenItem);
    button("ToolButton2", FileCloseItem);
    bar->addSeparator();
    // The tool bar order differs from the menus: the port item sits between read and write.
    button("ToolButton4", CutItem);
    button("ToolButton6", WindowCascadeItem);
    button("ToolButton5", CopyItem);
    bar->addSeparator();
    button("ToolButton8", ChannelInformation1);
    button("ToolButton10", OptionalFeatures1);
    button("ToolButton11", RadioInfoCommand);
    bar->addSeparator();

    // Labels and combo boxes go in one panel widget, added to the bar as a single item with its
    // own margins.
    auto *panel = new QWidget(bar);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 0, 6, 0);
    Label2 = new QLabel(QStringLiteral("型号："), panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The model list comes from Workspace::modelList, so its entries and their order are set
    // there.
    ComboBox1->addItems(Workspace::modelList());
    ComboBox1->setFixedWidth(101);
    // A model change resets settings and a file's model line: never by a
    // wheel turned on the way past.
    WheelGuard::takeWheelOnlyWithFocus(ComboBox1);
    Label3 = new QLabel(QStringLiteral("频段："), panel);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Label3 and ComboBand are laid out although hidden, so showing them would need no layout
    // change.
    Label3->hide();
    ComboBand = new QComboBox(panel);
    ComboBand->setObjectName(QStringLiteral("ComboBand"));
    ComboBand->addItems({QStringLiteral("400-470MHz"), QStringLiteral("400-430MHz")});
    ComboBand->hide();
    layout->addWidget(Label2);
    layout->addWidget(ComboBox1);
    layout->addWidget(Label3);
    layout->addWidget(ComboBand);
    bar->addWidget(panel);
}

void MainMenus::applyLanguage(const StringTable &table, const LanguageTexts &texts)
{
    // About1 is changed only when the table has entry 1, then gets "..." appended; otherwise it
    // keeps its current text.
    if (table.contains(1))
        About1->setText(table.text(1) + QStringLiteral("..."));
    // Entry 12 serves both the help menu's title and HelpAboutItem's text.
    const std::pair<QMenu *, int> menus[] = {
        {File1, 9}, {Edit1, 10}, {Window1, 11}, {Help1, 12}, {N2, 23}};
    for (const auto &[menu, entry] : menus)
        menu->setTitle(table.text(entry, menu->title()));
    const std::pair<QAction *, int> items[] = {{HelpAboutItem, 12},
                                               {FileNewItem, 13},
                                               {FileOpenItem, 14},
                                               {FileCloseItem, 15},
                                               {FileExitItem, 16},
                                               {CutItem, 17},
                                               {CopyItem, 18},
                                               {ChannelInformation1, 19},
                                               {OptionalFeatures1, 20},
                                               {WindowCascadeItem, 22},
                                               {N5, 56},
                                               {N6, 57},
                                               {N4, 145},
                                               {RadioInfoCommand, 145}};
    for (const auto &[item, entry] : items)
        applyText(item, table, entry);
    applyText(Label2, table, 157);
    // The pairs hold references to texts' members; these texts are applied last, after the table
    // entries.
    const std::pair<QAction *, const QString &> ownTexts[] = {
        {SafeWriteItem, texts.safeWriteText},
        {TraceItem, texts.traceItemText},
        {FleetItem, texts.fleetItemText},
        {FileImportCsvItem, texts.importItemText},
        {FileExportCsvItem, texts.exportItemText},
        {CompareFileItem, texts.compareFileItemText},
        {CompareRadioItem, texts.compareRadioItemText},
        {CutChannelsItem, texts.cutText},
        {CopyChannelsItem, texts.copyText},
        {PasteChannelsItem, texts.pasteText}};
    for (const auto &[item, text] : ownTexts)
        item->setText(text);
    // The Edit menu has no table entry here and always takes its title from texts.
    EditMenu->setTitle(texts.editMenuText);
}

void MainMenus::markLanguage(int language)
{
    // All three are set on every call, so the previous language's mark is cleared without tracking
    // it.
    N5->setChecked(language == 1);
    N6->setChecked(language == 2);
    N7->setChecked(language == 3);
}
