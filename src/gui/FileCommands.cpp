/*
 * Carries out the File menu's commands against one Workspace. Most commands run their body through
 * ErrorBox::run and start by committing the edit under way. Next comes chooseFile(), which
 * remembers the last folder in m_fileDir, and then the file is read and checked whole. Unsaved
 * changes are settled only after that, and the workspace is changed last, followed by the matching
 * hook.
 */
#include "gui/FileCommands.h"

#include "core/base/AppError.h"
#include "core/files/ChannelCsv.h"
#include "core/files/ChannelFile.h"
#include "core/workspace/Workspace.h"
#include "gui/CompareBox.h"
#include "gui/ErrorBox.h"
#include "gui/ImportBox.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

FileCommands::FileCommands(Workspace &workspace, QWidget *window, Hooks hooks)
    : m_workspace(workspace), m_window(window), m_hooks(std::move(hooks))
{
}

// The first filter is the channel file or CSV list; with csvForm a second spreadsheet CSV filter
// is appended. The start type is taken from *csvForm, and an out-of-range value falls back to the
// first.
QString FileCommands::chooseFile(bool forSaving, bool csvList, int *csvForm)
{
    QStringList filters = {csvList ? ChannelCsv::dialogFilter() : ChannelFile::dialogFilter()};
    if (csvForm)
        filters << m_workspace.texts().spreadsheetCsvText + QStringLiteral(" (*.") +
                       ChannelCsv::defaultSuffix() + QLatin1Char(')');
    QFileDialog dialog(m_window, QString(), m_fileDir);
    dialog.setNameFilters(filters);
    if (csvList)
        dialog.setObjectName(forSaving ? QStringLiteral("ExportCsvDialog")
                                       : QStringLiteral("ImportCsvDialog"));
    else
        dialog.setObjectName(forSaving ? QStringLiteral("SaveDialog1")
                                       : QStringLiteral("OpenDialog1"));
    dialog.setDefaultSuffix(csvList ? ChannelCsv::defaultSuffix() : ChannelFile::defaultSuffix());
    // Qt's own dialog collapses the blanks of a filter's caption; its list
    // of file types shows the caption as it is.
    if (auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
        // The loop is bounded by both counts, since the combo box may not list every filter.
        for (int i = 0; i < filters.size() && i < types->count(); ++i)
            types->setItemText(i, filters.at(i));
    }
    if (csvForm)
        dialog.selectNameFilter(filters.value(*csvForm, filters.first()));
    if (forSaving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Saving over an existing file is what the user asked for.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name that does not exist reaches Open, which reports it.
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    // A cancelled dialog returns an empty string, which every caller treats as "stop". The folder
    // and *csvForm change only when the dialog is accepted.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().constFirst();
    m_fileDir = QFileInfo(path).absolutePath();
    if (csvForm)
        *csvForm = qMax(0, int(filters.indexOf(dialog.selectedNameFilter())));
    return path;
}

bool FileCommands::newConfiguration()
{
    QMessageBox question(QMessageBox::Warning, m_workspace.texts().newCaption,
                         m_workspace.texts().newPromptText, QMessageBox::Yes | QMessageBox::No,
                         m_window);
    question.setObjectName(QStringLiteral("NewQuestion"));
    if (question.exec() != QMessageBox::Yes)
        return false;
    // The overlay editors are hidden and the history step under way is committed before the
    // workspace is replaced under them.
    m_hooks.hideOverlayEditors();
    m_hooks.commitHistory();
    ChannelFile::newConfiguration(m_workspace);
    return true;
}

void FileCommands::open()
{
    ErrorBox::run(m_window, [this] {
        // The pending edit is committed first, so it is part of the configuration that any
        // unsaved-changes question refers to.
        m_hooks.commitPendingEdit(false);
        const QString path = chooseFile(false);
        if (!path.isEmpty())
            openChannelFile(path);
    });
}

void FileCommands::open(const QString &path)
{
    ErrorBox::run(m_window, [this, &path] {
        m_hooks.commitPendingEdit(false);
        openChannelFile(path);
    });
}

void FileCommands::openChannelFile(const QString &path)
{
    const LanguageTexts &texts = m_workspace.texts();
    const QString name = QFileInfo(path).fileName();
    std::optional<ChannelFile::Contents> contents;
    try {
        // A refused line becomes an AppError that names the file, the line number and the problem.
        // It is thrown out of the ErrorBox::run body before anything is changed.
        contents = ChannelFile::read(path, m_workspace.functions());
    } catch (const ChannelFile::LineError &error) {
        throw AppError(
            texts.openDamagedText.arg(name, QString::number(error.line()), error.problem()));
    }
    // No contents means the path is not a channel file: a warning is shown and the workspace is
    // left as it was.
    if (!contents) {
        m_hooks.hideFrequencyEditor();
        warn(texts.openNotFileText.arg(name));
        return;
    }
    // Asked only now, so that a file that cannot be loaded costs no question.
    if (!settleUnsavedChanges(texts.replaceQuestionText, QStringLiteral("ReplaceQuestion")))
        return;
    // The order matters: the file is applied first, then the frequency editor is hidden, then the
    // opened() hook runs on the new contents.
    ChannelFile::apply(*contents, m_workspace);
    m_hooks.hideFrequencyEditor();
    m_hooks.opened();
}

void FileCommands::warn(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, m_workspace.texts().warningCaption, text, QMessageBox::Ok,
                    m_window);
    box.setObjectName(QStringLiteral("WarningBox"));
    box.exec();
}

bool FileCommands::settleUnsavedChanges(const QString &question, const QString &boxName)
{
    // An unset isModified hook counts as nothing unsaved, so the command goes on without asking.
    if (!m_hooks.isModified || !m_hooks.isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kApplicationTitle), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_window);
    box.setObjectName(boxName);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Save returns save()'s own result, so cancelling the Save dialog or a failed save still stops
    // the caller. Escape maps to Cancel and returns false.
    switch (box.exec()) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

bool FileCommands::save()
{
    bool saved = false;
    ErrorBox::run(m_window, [this, &saved] {
        m_hooks.commitPendingEdit(false);
        const QString path = chooseFile(true);
        if (path.isEmpty())
            return;
        ChannelFile::save(m_workspace, path);
        m_hooks.saved();
        // This is set only after ChannelFile::save returns, so a throw or a cancelled dialog
        // leaves save() returning false.
        saved = true;
    });
    return saved;
}

void FileCommands::importCsv()
{
    ErrorBox::run(m_window, [this] {
        m_hooks.commitPendingEdit(false);
        const QString path = chooseFile(false, true);
        if (path.isEmpty())
            return;
        // The whole list is read and checked before the box asks; Cancel
        // leaves everything as it was.
        const ChannelCsv::Import import = ChannelCsv::read(path, m_workspace);
        QStringList resetColumns;
        for (const int column : ChannelCsv::resetColumns(import, m_workspace))
            resetColumns << m_workspace.channels().cell(column, 0).trimmed();
        bool keep = m_workspace.keepUncarried();
        const bool accepted = ImportBox::confirm(m_window, m_workspace.texts(), import,
                                                 QFileInfo(path).fileName(), resetColumns, &keep);
        // The check box's state is remembered even when the box is cancelled.
        m_workspace.setKeepUncarried(keep);
        if (!accepted)
            return;
        if (!settleUnsavedChanges(m_workspace.texts().replaceQuestionText,
                                  QStringLiteral("ReplaceQuestion")))
            return;
        m_hooks.hideOverlayEditors();
        // Keeping the uncarried columns only matters when some would be reset; with none, false is
        // passed.
        ChannelCsv::apply(import, m_workspace, keep && !resetColumns.isEmpty());
        m_hooks.imported();
    });
}

void FileCommands::exportCsv()
{
    ErrorBox::run(m_window, [this] {
        m_hooks.commitPendingEdit(false);
        // A cell the list cannot express is reported before a file is chosen.
        (void)ChannelCsv::encode(m_workspace);
        // Form 1 is the spreadsheet type and 0 the plain list; chooseFile writes back whichever
        // type the user picked.
        int form = m_workspace.spreadsheetCsv() ? 1 : 0;
        const QString path = chooseFile(true, true, &form);
        if (path.isEmpty())
            return;
        m_workspace.setSpreadsheetCsv(form == 1);
        ChannelCsv::save(m_workspace, path,
                         form == 1 ? ChannelCsv::Format::spreadsheet() : ChannelCsv::Format());
    });
}

void FileCommands::compareWithFile()
{
    ErrorBox::run(m_window, [this] {
        m_hooks.commitPendingEdit(false);
        const QString path = chooseFile(false);
        if (path.isEmpty())
            return;
        // A separate workspace takes on the current settings and then loads the file, so the
        // configuration itself is never touched. If open returns false, a warning is shown instead
        // of the box.
        Workspace file;
        file.adoptSettingsOf(m_workspace);
        const QString name = QFileInfo(path).fileName();
        if (!ChannelFile::open(file, path)) {
            warn(m_workspace.texts().compareNotFileText.arg(name));
            return;
        }
        CompareBox box(m_workspace, file, name, m_window);
        box.exec();
    });
}
