/*
 * Keeps the undo history as whole-configuration snapshots on a QUndoStack. commit() captures the
 * workspace, compares it with m_last, and pushes a Step that holds both snapshots. When a Step is
 * undone or redone, it calls applyStep(), which restores a snapshot (the language first, then the
 * cells and settings). While that runs, m_restoring blocks both commits and modified checks.
 * applyStep() then makes the snapshot the new m_last. The unsaved state compares a fresh capture
 * with m_saved, ignoring language, caption and the header row. A change under way (capture differs
 * from m_last) is committed before undo and markSaved, and it blocks redo.
 */
#include "core/editing/EditHistory.h"

#include "core/channels/ChannelWords.h"
#include "core/workspace/Workspace.h"

#include <QUndoCommand>

namespace
{

// Two texts of a cell that say the same: equal, or words of the column with
// one meaning, in whichever languages.
bool sameCell(int column, const QString &a, const QString &b)
{
    // Fast path before any word lookup.
    if (a == b)
        return true;
    const ChannelWords::Meaning meaning = ChannelWords::meaning(column, a);
    // Requiring a meaning keeps two different texts that are no word of the column apart; both
    // would otherwise give None and match.
    return meaning != ChannelWords::Meaning::None && meaning == ChannelWords::meaning(column, b);
}

// The function settings as the user has them: the P1 and P2 short presses,
// which the user can neither see nor change (and the read/write dialog puts
// back for some models as it opens), are no change of theirs.
bool sameForTheUser(FunctionSettings::State a, FunctionSettings::State b)
{
    // Both states are copies, so copying b's hidden entries into a makes them equal and leaves
    // every other entry to the comparison.
    for (const FunctionSettings::List hidden :
         {FunctionSettings::ShortKey0, FunctionSettings::ShortKey1}) {
        a.indices[hidden] = b.indices[hidden];
        a.enabled[hidden] = b.enabled[hidden];
    }
    return a == b;
}

// The same configuration, whatever language its words are in: the channels
// and settings, the model and the band; not the header row, the caption or
// the interface language.
bool sameConfiguration(const EditHistory::Snapshot &a, const EditHistory::Snapshot &b)
{
    if (!sameForTheUser(a.functions, b.functions) || a.modelIndex != b.modelIndex ||
        a.bandIndex != b.bandIndex)
        return false;
    // Row 0 (the header row) and column 0 (the channel number that cellStepText reads) are
    // skipped.
    for (int row = 1; row < ChannelTable::RowCount; ++row) {
        for (int column = 1; column < ChannelTable::ColumnCount; ++column) {
            if (!sameCell(column, a.cells[row][column], b.cells[row][column]))
                return false;
        }
    }
    return true;
}

} // namespace

// Strict, text for text: a language switch or a caption change alone differs here, so commit()
// records it as a step. Only the hidden short keys are ignored.
bool EditHistory::Snapshot::operator==(const Snapshot &other) const
{
    return cells == other.cells && sameForTheUser(functions, other.functions) &&
           modelIndex == other.modelIndex && caption == other.caption &&
           bandIndex == other.bandIndex && language == other.language;
}

// One step: the configuration before and after it, and the cell it was made in.
class EditHistory::Step : public QUndoCommand
{
public:
    Step(EditHistory &history, StepName name, Snapshot before, Snapshot after, int column, int row)
        : QUndoCommand(name()), m_history(history), m_name(std::move(name)),
          m_before(std::move(before)), m_after(std::move(after)), m_column(column), m_row(row)
    {
    }

    void retranslate() { setText(m_name()); }

    void undo() override { m_history.applyStep(m_before, m_column, m_row); }
    // Pushing a step redoes it: the configuration already is as it left it.
    void redo() override
    {
        if (m_pushed)
            m_history.applyStep(m_after, m_column, m_row);
        m_pushed = true;
    }

private:
    EditHistory &m_history;
    const StepName m_name;
    const Snapshot m_before;
    const Snapshot m_after;
    const int m_column;
    const int m_row;
    // Stays false until the redo() call made by the push, so that first call changes nothing.
    bool m_pushed = false;
};

EditHistory::EditHistory(Workspace &workspace, QObject *parent)
    : QObject(parent), m_workspace(workspace)
{
    // Both start at the configuration as it stands, so nothing is pending or modified.
    m_last = m_saved = capture();
    m_stack.setUndoLimit(StepLimit); // taken only while the stack is empty
    // A change under way shows as unsaved at once.
    connect(&m_workspace.channels(), &ChannelTable::dataChanged, this, &EditHistory::checkModified);
    connect(&m_workspace.functions(), &FunctionSettings::changed, this,
            &EditHistory::checkModified);
    connect(&m_workspace, &Workspace::modelChanged, this, &EditHistory::checkModified);
    // Each undo, redo or push moves the index and refreshes what the Edit menu says.
    connect(&m_stack, &QUndoStack::indexChanged, this, &EditHistory::stepsChanged);
}

EditHistory::~EditHistory()
{
    // The steps refer to this object; they go first.
    m_stack.clear();
}

void EditHistory::setLanguageSwitcher(std::function<void(int)> switcher)
{
    m_switchLanguage = std::move(switcher);
}

EditHistory::Snapshot EditHistory::capture() const
{
    Snapshot s;
    const ChannelTable &table = m_workspace.channels();
    for (int row = 0; row < ChannelTable::RowCount; ++row) {
        for (int column = 0; column < ChannelTable::ColumnCount; ++column)
            s.cells[row][column] = table.cell(column, row);
    }
    s.functions = m_workspace.functions().state();
    s.modelIndex = m_workspace.modelIndex();
    s.caption = m_workspace.caption();
    s.bandIndex = m_workspace.bands().currentIndex();
    s.language = m_workspace.languageNumber();
    return s;
}

void EditHistory::restore(const Snapshot &s)
{
    // The earlier flag is kept so that a restore nested inside another does not clear it early.
    const bool wasRestoring = m_restoring;
    m_restoring = true;
    // The switcher rewrites word cells, so it runs before the cells are set; the snapshot's own
    // cells then win.
    if (s.language != m_workspace.languageNumber()) {
        if (m_switchLanguage)
            m_switchLanguage(s.language);
        else
            m_workspace.setLanguageNumber(s.language);
    }
    ChannelTable &table = m_workspace.channels();
    for (int row = 0; row < ChannelTable::RowCount; ++row) {
        for (int column = 0; column < ChannelTable::ColumnCount; ++column)
            table.setCell(column, row, s.cells[row][column]);
    }
    m_workspace.functions().setState(s.functions);
    m_workspace.setModelIndex(s.modelIndex);
    m_workspace.bands().setCurrentIndex(s.bandIndex);
    m_workspace.setCaption(s.caption);
    // Changes made above were ignored by checkModified() while restoring, so the state is checked
    // once here.
    m_restoring = wasRestoring;
    checkModified();
}

void EditHistory::applyStep(const Snapshot &snapshot, int column, int row)
{
    restore(snapshot);
    // The next commit is then measured against the step's configuration, not against what preceded
    // the undo or redo.
    m_last = snapshot;
    Q_EMIT stepRestored(column, row);
}

void EditHistory::reset()
{
    m_stack.clear();
    // The stack is already empty, so setClean() only marks its index 0 as clean.
    m_last = m_saved = capture();
    m_stack.setClean();
    checkModified();
    Q_EMIT stepsChanged();
}

bool EditHistory::commit(const QString &text, int column, int row)
{
    // The fixed text is wrapped in a StepName, so retranslate() gives it back unchanged.
    return commit([text] { return text; }, column, row);
}

bool EditHistory::commit(StepName name, int column, int row)
{
    // Cell and settings signals fired during undo or redo must not turn into new steps.
    if (m_restoring)
        return false;
    Snapshot now = capture();
    // Uses the strict comparison, so identical texts record nothing.
    if (now == m_last)
        return false;
    auto *step = new Step(*this, std::move(name), m_last, now, column, row);
    m_last = std::move(now);
    // QUndoStack takes ownership and calls redo(), which does nothing on this first call. The push
    // also drops any steps that could be redone.
    m_stack.push(step);
    checkModified();
    Q_EMIT stepsChanged();
    return true;
}

bool EditHistory::commitCell(int column, int row)
{
    return commit([this, column, row] { return cellStepText(column, row); }, column, row);
}

void EditHistory::retranslate()
{
    for (int i = 0; i < m_stack.count(); ++i)
        static_cast<Step *>(const_cast<QUndoCommand *>(m_stack.command(i)))->retranslate();
    Q_EMIT stepsChanged();
}

QString EditHistory::cellStepText(int column, int row) const
{
    const ChannelTable &table = m_workspace.channels();
    // Without a language's column names the step is a change of the channel.
    const QString header = table.cell(column, 0);
    return m_workspace.texts().cellStepText.arg(
        header.isEmpty() ? m_workspace.texts().changeStepText : header, table.cell(0, row));
}

bool EditHistory::hasPendingChange() const
{
    return capture() != m_last;
}

QString EditHistory::pendingStepText(const Snapshot &now, int *stepRow) const
{
    const ChannelTable &table = m_workspace.channels();
    const int row = table.currentRow();
    // Row 0 is the header row, so a change there is never one cell's. Band and caption are not
    // compared here.
    bool onlyThatRow = row > 0 && now.functions == m_last.functions &&
                       now.language == m_last.language && now.modelIndex == m_last.modelIndex;
    for (int r = 0; onlyThatRow && r < ChannelTable::RowCount; ++r) {
        // Whole rows are compared, so any change outside the current row makes this a general
        // change.
        if (r != row && now.cells[r] != m_last.cells[r])
            onlyThatRow = false;
    }
    if (stepRow)
        *stepRow = onlyThatRow ? row : 0;
    return onlyThatRow ? cellStepText(table.currentColumn(), row)
                       : m_workspace.texts().changeStepText;
}

bool EditHistory::commitPending()
{
    if (m_restoring)
        return false;
    const Snapshot now = capture();
    if (now == m_last)
        return false;
    int row = 0;
    // Only the row is used; the text is rebuilt by commitCell() or by the general commit below.
    pendingStepText(now, &row);
    if (row > 0)
        return commitCell(m_workspace.channels().currentColumn(), row);
    return commit([this] { return m_workspace.texts().changeStepText; });
}

QString EditHistory::undoText() const
{
    const Snapshot now = capture();
    // A change under way is what Undo would take back first, so it is named as commitPending()
    // would record it.
    if (now != m_last)
        return pendingStepText(now);
    return m_stack.canUndo() ? m_stack.undoText() : QString();
}

QString EditHistory::redoText() const
{
    return canRedo() ? m_stack.redoText() : QString();
}

void EditHistory::undo()
{
    // Recording the pending change first lets undo take it back as its own step, and redo bring it
    // back.
    commitPending();
    if (m_stack.canUndo())
        m_stack.undo();
}

void EditHistory::redo()
{
    // Redo would overwrite work that was never recorded, and canRedo() already reports false in
    // this case.
    if (hasPendingChange())
        return;
    if (m_stack.canRedo())
        m_stack.redo();
}

void EditHistory::markSaved()
{
    commitPending();
    m_saved = capture();
    // The stack's clean index only shapes QUndoStack's view; isModified() compares against
    // m_saved.
    m_stack.setClean();
    checkModified();
}

bool EditHistory::isModified() const
{
    // Language, caption and header row are ignored, so switching the language and back leaves the
    // configuration unmodified.
    return !sameConfiguration(capture(), m_saved);
}

void EditHistory::checkModified()
{
    // The restore ends by calling this itself, once the whole configuration is back.
    if (m_restoring)
        return;
    const bool modified = isModified();
    // The signal goes out only when the state flips.
    if (modified == m_modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}
