#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QMainWindow>
#include <QSize>
#include <functional>

class ChildWindow;
class EditHistory;
class FileCommands;
class HistoryCommands;
class LinkPort;
class MainMenus;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class SettingsStore;
class StringTable;
class TAboutBox;
class Taddmessage;
class Tcommuny;
class Tchannel;
class TRWForm;
class Tfunc;
class TUserForm;
class Workspace;

// The main window: an MDI frame holding the channel editor, the function
// options and the radio information windows, with the menus, the tool bar and
// its model list, and the status bar. It runs the start-up steps when it is
// first shown and writes sysini.ini once when it closes.
// Keeps every child window of the area whole in view as the area changes
// size (a small screen, a window made smaller): moved in, and made smaller
// where it does not fit; the windows' contents scroll.
class ChildrenInView : public QObject
{
public:
    explicit ChildrenInView(QMdiArea *area);
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMdiArea *m_area;
    const QObject *m_viewport;                    // the area's viewport, the one object watched
    QHash<const QMdiSubWindow *, QSize> m_wanted; // each window's own size
    QHash<const QMdiSubWindow *, QSize> m_given;  // the size fit() gave it last
};

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    TMainForm(Workspace &workspace, const SettingsStore &settings, QWidget *parent = nullptr);
    ~TMainForm() override;

    // The windows created after this one.
    struct Windows {
        TAboutBox *about;
        TRWForm *readWrite;
        TUserForm *userForm;
        Tfunc *func;
        Tchannel *channel;
        Tcommuny *port;
        Taddmessage *info;
    };
    void attachWindows(const Windows &windows);

    // The undo history of the configuration: the Edit menu's undo and redo,
    // the steps of the file, radio and language commands, and the unsaved
    // changes the title bar and the close question show. The child windows
    // are given it here too.
    void setHistory(EditHistory &history);

    ChildWindow *channelWindow() const { return m_channelWindow; }
    ChildWindow *functionWindow() const { return m_functionWindow; }
    ChildWindow *infoWindow() const { return m_infoWindow; }
    QMdiArea *mdiArea() const { return m_mdi; }

    // Where language files are looked for (the program's folder, then the
    // installed data folder, unless set otherwise).
    void setLanguageDirs(const QStringList &dirs) { m_languageDirs = dirs; }

    // Loads "<baseName>.lng" and puts its texts everywhere: captions of every
    // window, the language texts, rebuilt word lists, the grid's header row
    // and the channel table's word cells. A missing file changes nothing.
    void ApplyLanguage(const QString &baseName);
    // The language menu: set the language number, apply the language, and
    // move the check mark, also when the file is missing.
    void N5Click() { chooseLanguage(1); }
    void N6Click() { chooseLanguage(2); }
    void N7Click() { chooseLanguage(3); }

    // Where the read/write dialog's link to the radio gets its port: the
    // system's serial port unless another source is given (a simulated
    // line, for tests). The port probe before a read or write opens a port
    // of that source too. (The fleet dialog's lanes make links of their own,
    // each on its lane's thread: see TFleetForm::station.)
    using LinkPorts = std::function<std::unique_ptr<LinkPort>()>;
    void setLinkPorts(LinkPorts ports);

    // Texts of the read and write tool-bar buttons, which the read/write
    // dialog puts on its start button.
    QString readButtonText() const { return m_readButtonText; }
    QString writeButtonText() const { return m_writeButtonText; }

    // Demo mode: port 1 stands for the given device (a virtual radio) for
    // this run; the status line says so. The port number saved at shut-down
    // stays the user's own while port 1 is still chosen.
    void startDemo(const QString &devicePath);

    // Whether start-up has run (it runs at the first show).
    bool startedUp() const { return m_startedUp; }

    // The model change: the caption becomes the model text.
    void ComboBox1Change();
    // "Show" a child window: normal state, visible, in front.
    void ChannelInformation1Click();
    void OptionalFeatures1Click();
    void ToolButton11Click();
    // Channel files: New (after a confirmation), Open and Save.
    void ToolButton9Click();
    // Opens the channel file as Open does once a file is chosen (a file
    // named on the command line, a double click on it in a file manager).
    void openFile(const QString &path);
    void ToolButton1Click();
    void ToolButton2Click();
    // CSV channel lists: import (the whole list read and checked, then the
    // import box; OK replaces the channel table) and export.
    void FileImportCsvItemClick();
    void FileExportCsvItemClick();
    // Read from and write to the radio: probe the port, then the read/write
    // dialog.
    void ToolButton4Click() { startExchange(1); }
    void ToolButton5Click() { startExchange(2); }
    // 编程 › write to many radios: the fleet dialog, modally.
    void FleetItemClick();
    // 编程 › compare with radio: the read/write dialog reads the radio
    // without touching the configuration, then the differences box.
    void CompareRadioItemClick() { startExchange(3); }
    // 文件 › compare with file: a channel file chosen, then the differences box.
    void CompareFileItemClick();
    // The port dialog and the about box, modally.
    void WindowCascadeItemClick();
    void About1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void chooseLanguage(int language);
    void applyOwnLanguage(const StringTable &table);
    ChildWindow *addChild(QWidget *content, const QString &name, QSize size, QPoint at);
    // What the menus' and the tool bar's items do.
    void connectMenus();
    void FormShow();
    void saveSettings();
    void subWindowActivated(QMdiSubWindow *window);
    // The radio information window's status line: the administrator label's
    // caption and the administrator name.
    void showAdministratorStatus();
    void startExchange(int tag);
    void showTitle();
    // Closing with unsaved changes: Save, Discard or Cancel. Returns whether
    // the window may close.
    bool confirmClose();

    Workspace &m_workspace;
    const SettingsStore &m_settings;
    TAboutBox *m_about = nullptr;
    TRWForm *m_readWrite = nullptr;
    TUserForm *m_userForm = nullptr;
    Tcommuny *m_port = nullptr;
    Tfunc *m_func = nullptr;
    Tchannel *m_channel = nullptr;
    Taddmessage *m_info = nullptr;
    ChildWindow *m_functionWindow = nullptr;
    ChildWindow *m_channelWindow = nullptr;
    ChildWindow *m_infoWindow = nullptr;
    QMdiSubWindow *m_lastActive = nullptr;
    QStringList m_languageDirs;
    QString m_readButtonText = QStringLiteral("读 频");
    QString m_writeButtonText = QStringLiteral("写 频");
    bool m_startedUp = false;
    bool m_settingsSaved = false;
    bool m_demo = false;                   // demo mode: the status line says so for the whole run
    int m_portBeforeDemo = 0;              // the user's port number while demo mode holds port 1
    std::unique_ptr<FileCommands> m_files; // the File menu's work
    std::unique_ptr<HistoryCommands> m_edits; // the undo history's glue and the Edit menu's work
    LinkPorts m_linkPorts;                    // empty: the system's serial ports

    QMdiArea *m_mdi;                    // client area holding the child windows
    std::unique_ptr<MainMenus> m_menus; // the actions, menus and tool bar
    QLabel *StatusBar1;                 // the status bar's one panel
};
