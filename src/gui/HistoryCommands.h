#pragma once

#include <QObject>

#include <functional>

class EditHistory;
class QAction;
class QWidget;
class Tchannel;
class Tfunc;
class Workspace;

// The main window's glue to the undo history: the Edit menu's undo and redo
// with their texts, the channel editor's clipboard commands, the edit under
// way committed before a command, and the steps and saved marks the other
// commands leave. Until a history is set, nothing is recorded.
class HistoryCommands : public QObject
{
    Q_OBJECT
public:
    // window shows the unsaved changes and the clipboard commands' errors;
    // undo and redo are the actions whose texts name the next steps.
    HistoryCommands(Workspace &workspace, QWidget *window, QAction *undo, QAction *redo);

    // The channel editor and the function options, which restored steps
    // and the clipboard commands act on.
    void setWindows(Tchannel *channel, Tfunc *func);
    // The history, handed to those windows too; set after them.
    void setHistory(EditHistory &history);
    EditHistory *history() const { return m_history; }

    // Commits the edit under way as a step of its own, before what a command
    // does: a frequency in its editor, or typed and left as typed when the
    // editor closed, is committed as leaving its cell commits it. Hides the
    // list editors too when asked (the frequency editor always). Throws
    // AppError when the cell being typed cannot be committed.
    void commitPendingEdit(bool hideListEditors);
    // The step under way committed, without touching the editors.
    void commitPending();
    // A step of the history named by a command's text as it reads in the
    // interface language of the moment (no accelerator marks or trailing dots).
    void record(const std::function<QString()> &commandText);
    void markSaved();
    // The steps' names and the undo and redo texts in the language just applied.
    void retranslate();
    void refreshEditActions();

    // The Edit menu: undo and redo (the step under way taken back as typed)
    // and the channel editor's clipboard commands.
    void undo();
    void redo();
    void cutChannels();
    void copyChannels();
    void pasteChannels();

private:
    // Undo (back) or redo, with the channel editor's overlay editors hidden.
    void moveInHistory(bool back);
    // A clipboard command on the committed configuration; its error goes
    // to the error box.
    void runClipboardCommand(const std::function<void(Tchannel &)> &command);

    Workspace &m_workspace;
    QWidget *m_window;
    QAction *m_undo;
    QAction *m_redo;
    EditHistory *m_history = nullptr;
    Tchannel *m_channel = nullptr;
    Tfunc *m_func = nullptr;
};
