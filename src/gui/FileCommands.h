#pragma once

#include <QString>

#include <functional>

class QWidget;
class Workspace;

// The File menu's work on the configuration: New, Open, Save, Import and
// Export CSV, Compare with file, with the file dialogs (which open in the
// folder used last) and their boxes. The main window keeps the menus and
// tells it, through hooks, how to commit the edit under way and what to
// record in the undo history.
class FileCommands
{
public:
    struct Hooks {
        // Commits the edit under way as a step of its own; hides the list
        // editors too when asked (the frequency editor always).
        std::function<void(bool hideListEditors)> commitPendingEdit;
        std::function<void()> hideFrequencyEditor;
        std::function<void()> hideOverlayEditors;
        // The undo history: the step under way committed, a file opened (a
        // step, and the configuration as saved), a list imported (a step),
        // the configuration saved.
        std::function<void()> commitHistory;
        std::function<void()> opened;
        std::function<void()> imported;
        std::function<void()> saved;
        // Whether the configuration differs from the one last saved.
        std::function<bool()> isModified;
    };

    FileCommands(Workspace &workspace, QWidget *window, Hooks hooks);

    // New: asks first; true when the configuration was replaced by a new one.
    bool newConfiguration();
    // Open through the Open dialog, or the file given; errors go to the box.
    void open();
    void open(const QString &path);
    // Save through the Save dialog; false when the user cancels it or the
    // save fails (the error is shown).
    bool save();
    // Import CSV: the whole list read and checked, then the import box; OK
    // replaces the channel table.
    // The box names the columns the list cannot carry that would be reset,
    // with the check box that keeps them where frequencies stay (remembered
    // in the workspace).
    void importCsv();
    // Export CSV: the dialog's file type says the form, the plain list or the
    // spreadsheet form (semicolons, decimal commas); the workspace remembers
    // it.
    void exportCsv();
    // Compare with file: the differences between the configuration and a
    // channel file the user chooses, in the comparison box.
    void compareWithFile();

    // Before unsaved changes would be lost (closing, Open, Import CSV): the
    // question with Save, Discard and Cancel (the box named as given). Save
    // runs Save, whose dialog may still be cancelled. Returns whether to go
    // on: at once when nothing is unsaved.
    bool settleUnsavedChanges(const QString &question, const QString &boxName);

private:
    // A file dialog for a channel file, or with csvList for a CSV channel
    // list. With csvForm, the dialog offers the spreadsheet form as a second
    // file type: *csvForm selects the type at first (0 the plain list, 1 the
    // spreadsheet form) and takes the one chosen.
    QString chooseFile(bool forSaving, bool csvList = false, int *csvForm = nullptr);
    // Loads the file into the workspace once it is read whole and good and
    // unsaved changes are settled; a file that is no channel file, or one
    // refused for a line (named with the file), is reported and changes
    // nothing. Hides the frequency editor over the old contents.
    void openChannelFile(const QString &path);
    // A warning box with the interface language's caption.
    void warn(const QString &text);

    Workspace &m_workspace;
    QWidget *m_window;
    Hooks m_hooks;
    QString m_fileDir; // the folder the file dialogs open in: the last one used
};
