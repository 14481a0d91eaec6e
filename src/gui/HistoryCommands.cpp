/*
 * Connects the Edit menu's undo and redo actions, and the channel editor's clipboard commands, to
 * an EditHistory held by pointer. setWindows stores the editor windows. setHistory then hands them
 * the history and subscribes to its signals and to the workspace's channel and function changes;
 * each of these recomputes the actions' texts and enabled state. Each command first checks that a
 * history or channel editor has been set and otherwise does nothing. Clipboard commands run inside
 * ErrorBox::run, which commits the pending edit before the command reaches the channel editor.
 */
#include "gui/HistoryCommands.h"

#include "core/editing/EditHistory.h"
#include "core/workspace/Workspace.h"
#include "gui/ErrorBox.h"
#include "gui/Tchannel.h"
#include "gui/Tfunc.h"

#include <QAction>
#include <QWidget>

HistoryCommands::HistoryCommands(Workspace &workspace, QWidget *window, QAction *undo,
                                 QAction *redo)
    : m_workspace(workspace), m_window(window), m_undo(undo), m_redo(redo)
{
}

// Only stores the pointers; setHistory passes the history only to windows already set here, so
// this call must come first.
void HistoryCommands::setWindows(Tchannel *channel, Tfunc *func)
{
    m_channel = channel;
    m_func = func;
}

void HistoryCommands::setHistory(EditHistory &history)
{
    m_history = &history;
    if (m_channel)
        m_channel->setHistory(&history);
    if (m_func)
        m_func->setHistory(&history);
    // The window's modified mark follows the history's flag directly, with no slot of this class
    // in between.
    connect(&history, &EditHistory::modifiedChanged, m_window, &QWidget::setWindowModified);
    connect(&history, &EditHistory::stepsChanged, this, &HistoryCommands::refreshEditActions);
    // The restored step's cell is shown only when a channel editor has been set; without one the
    // signal is ignored.
    connect(&history, &EditHistory::stepRestored, this, [this](int column, int row) {
        if (m_channel)
            m_channel->showStep(column, row);
    });
    // A change under way can be undone too.
    connect(&m_workspace.channels(), &ChannelTable::dataChanged, this,
            &HistoryCommands::refreshEditActions);
    connect(&m_workspace.functions(), &FunctionSettings::changed, this,
            &HistoryCommands::refreshEditActions);
    // Called once here so that the actions match the new history at once, before any signal
    // arrives.
    refreshEditActions();
}

void HistoryCommands::commitPendingEdit(bool hideListEditors)
{
    if (!m_channel)
        return;
    // A frequency typed and left when its editor closed (another window
    // was activated) is as much in progress as one still in its editor.
    ChannelTable &table = m_workspace.channels();
    if (m_channel->isFrequencyEditorVisible() || table.hasTypedCell())
        table.sendallcell();
    if (hideListEditors)
        m_channel->hideOverlayEditors();
    else
        m_channel->hideFrequencyEditor();
    // The history's commit comes after sendallcell, so a typed value belongs to the step being
    // closed.
    commitPending();
}

void HistoryCommands::commitPending()
{
    if (m_history)
        m_history->commitPending();
}

void HistoryCommands::record(const std::function<QString()> &commandText)
{
    if (!m_history)
        return;
    // commit receives a function rather than a finished string; the lambda copies commandText, so
    // it stays callable after record returns.
    m_history->commit([commandText] {
        QString name = commandText().remove(QLatin1Char('&')).trimmed();
        // Each ending is checked once, in this order, after the accelerator marks are removed:
        // "&Save As..." becomes "Save As...", then "Save As".
        for (const QString &end : {QStringLiteral("..."), QStringLiteral("…"), QStringLiteral("："),
                                   QStringLiteral(":")}) {
            if (name.endsWith(end))
                name.chop(end.size());
        }
        // Trimmed again because chopping can leave a space: "Name :" becomes "Name " after the
        // colon goes.
        return name.trimmed();
    });
}

void HistoryCommands::markSaved()
{
    if (m_history)
        m_history->markSaved();
}

void HistoryCommands::retranslate()
{
    if (m_history)
        m_history->retranslate();
    refreshEditActions();
}

void HistoryCommands::refreshEditActions()
{
    if (!m_history)
        return;
    const LanguageTexts &texts = m_workspace.texts();
    const QString undo = m_history->undoText();
    const QString redo = m_history->redoText();
    // With no step to name, the bare action word is used; otherwise stepItemText gets the action
    // word as %1 and the step's name as %2.
    m_undo->setText(undo.isEmpty() ? texts.undoText : texts.stepItemText.arg(texts.undoText, undo));
    m_redo->setText(redo.isEmpty() ? texts.redoText : texts.stepItemText.arg(texts.redoText, redo));
    // Enabled state comes from canUndo and canRedo, apart from the texts, so an action can show a
    // step name and still be disabled.
    m_undo->setEnabled(m_history->canUndo());
    m_redo->setEnabled(m_history->canRedo());
}

void HistoryCommands::undo()
{
    moveInHistory(true);
}

void HistoryCommands::redo()
{
    moveInHistory(false);
}

void HistoryCommands::moveInHistory(bool back)
{
    if (!m_history)
        return;
    // Neither fails: a frequency still being typed is taken back as typed.
    if (m_channel)
        m_channel->hideOverlayEditors();
    // The overlay editors are hidden before the history moves, so the step under way is settled
    // before undo or redo runs.
    if (back)
        m_history->undo();
    else
        m_history->redo();
}

void HistoryCommands::runClipboardCommand(const std::function<void(Tchannel &)> &command)
{
    ErrorBox::run(m_window, [this, &command] {
        // If commitPendingEdit throws, the rest of the lambda is skipped, so the command never
        // acts on an uncommitted cell.
        commitPendingEdit(true);
        if (m_channel)
            command(*m_channel);
    });
}

void HistoryCommands::cutChannels()
{
    // All three clipboard commands share runClipboardCommand and differ only in the Tchannel
    // method they call.
    runClipboardCommand([](Tchannel &channel) { channel.cutChannels(); });
}

void HistoryCommands::copyChannels()
{
    runClipboardCommand([](Tchannel &channel) { channel.copyChannels(); });
}

void HistoryCommands::pasteChannels()
{
    runClipboardCommand([](Tchannel &channel) { channel.pasteChannels(); });
}
