#pragma once

class QAction;
class QComboBox;
class QLabel;
class QMainWindow;
class QMenu;
class StringTable;
class Workspace;
struct LanguageTexts;

// The main window's actions, its menus and its tool bar with the model list,
// under the object names the tests and the language entries know them by.
// They are built into the window, which owns them and connects what they do.
class MainMenus
{
public:
    // Creates the actions, the menu bar's menus and the tool bar in window,
    // with the workspace's texts and its safe-write and trace switches.
    MainMenus(QMainWindow &window, const Workspace &workspace);

    // Puts a language's texts on the menus, the actions and the model label
    // (an entry the table lacks leaves its text), and the workspace's texts,
    // already switched to the language, on the items they name.
    void applyLanguage(const StringTable &table, const LanguageTexts &texts);
    // The language menu's check mark: on the item of language 1, 2 or 3;
    // any other number marks none.
    void markLanguage(int language);

    QAction *FileNewItem;         // 文件 › 新建
    QAction *FileOpenItem;        // 文件 › 打开
    QAction *FileCloseItem;       // 文件 › 保存
    QAction *FileImportCsvItem;   // 文件 › import a CSV channel list
    QAction *FileExportCsvItem;   // 文件 › export the channels as a CSV channel list
    QAction *CompareFileItem;     // 文件 › compare the configuration with a channel file
    QAction *CompareRadioItem;    // 编程 › compare the configuration with the radio
    QAction *FileExitItem;        // 文件 › 退出
    QAction *CutItem;             // 编程 › 读频 (read from the radio)
    QAction *CopyItem;            // 编程 › 写频 (write to the radio)
    QAction *ChannelInformation1; // 编程 › 信道编辑 (show the channel editor)
    QAction *OptionalFeatures1;   // 编程 › 可选功能 (show the function options)
    QAction *N4;                  // 编程 › 本机信息 (no command)
    QAction *UndoItem;            // Edit › undo the last step
    QAction *RedoItem;            // Edit › redo the step undone
    QAction *CutChannelsItem;     // Edit › cut the chosen channels
    QAction *CopyChannelsItem;    // Edit › copy the chosen channels
    QAction *PasteChannelsItem;   // Edit › paste channels from the chosen one down
    QMenu *File1;                 // 文件
    QMenu *EditMenu;              // Edit (undo, redo, clipboard)
    QMenu *Edit1;                 // 编程
    QMenu *Window1;               // 工具
    QMenu *N2;                    // 工具 › 语言
    QMenu *Help1;                 // 帮助
    QAction *RadioInfoCommand;    // tool bar: show the radio information window
    QAction *WindowCascadeItem;   // 工具 › 通信端口 (port dialog)
    QAction *N5;                  // 工具 › 语言 › 中文
    QAction *N6;                  // 工具 › 语言 › 英文
    QAction *N7;                  // 工具 › 语言 › 中文(繁體)
    QAction *SafeWriteItem;       // 工具 › back up and verify writes (checkable)
    QAction *FleetItem;           // 编程 › write to many radios
    QAction *TraceItem;           // 工具 › record a trace of the link (checkable, off)
    QAction *HelpAboutItem;       // 帮助 › 帮助 (no command)
    QAction *About1;              // 帮助 › 关于
    QComboBox *ComboBox1;         // model list
    QComboBox *ComboBand;         // band list, never shown
    QLabel *Label2;               // "型号：" before the model list
    QLabel *Label3;               // "频段：" before the band list, never shown

private:
    void createActions(QMainWindow &window, const Workspace &workspace);
    void createMenus(QMainWindow &window, const LanguageTexts &texts);
    void createToolBar(QMainWindow &window);
};
