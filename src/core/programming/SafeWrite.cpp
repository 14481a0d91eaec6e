/*
 * Runs a protected write as up to three whole exchanges on one serial link: an optional backup
 * read into a scratch workspace, the write of the user's workspace, and an optional read-back
 * compared with the blocks the write sent. run() first resets every field left by the last run.
 * Each phase then goes through runPhase(), which records the current exchange so that
 * requestStop() can reach it, and scales that exchange's progress into its share of 0 to 100.
 * end() and fail() close a run by storing its outcome in fields that report() later gathers,
 * together with the live view of the write phase while that phase runs. The backup also yields the
 * list of changes that is handed to the confirm callback before anything is sent.
 */
#include "core/programming/SafeWrite.h"

#include "core/base/AppError.h"
#include "core/files/ChannelFile.h"
#include "core/programming/BackupFolder.h"
#include "core/workspace/ConfigurationDiff.h"
#include "core/workspace/Workspace.h"

#include <QDir>

using Reason = ExchangeFailure::Reason;

// The link and the workspace are held by reference, so both must outlive this object and every
// exchange that a run creates on them.
SafeWrite::SafeWrite(SerialLink &link, Workspace &workspace, QObject *parent)
    : QObject(parent), m_link(link), m_workspace(workspace)
{
}

void SafeWrite::requestStop()
{
    // A stop outside a run, or a second stop, does nothing. run() checks the flag set here between
    // phases, after the backup is saved and after the write.
    if (!m_running || m_stopRequested)
        return;
    m_stopRequested = true;
    // m_current is a QPointer to the exchange of the phase under way. It reads null once that
    // exchange, a local of run(), is destroyed.
    if (m_current)
        m_current->requestStop();
}

bool SafeWrite::isFinishing() const
{
    // Only the write phase's exchange can defer a stop, and m_writer is set only around that
    // phase, so outside it this is false.
    return m_running && m_writer && m_writer->isFinishing();
}

QString SafeWrite::failureText(const LanguageTexts::FailureTexts &texts) const
{
    return report().failureText(texts);
}

// Built from the fields that end() and fail() left behind, overlaid with the live write exchange's
// model, band and acknowledged blocks while the write phase runs.
Exchange::Report SafeWrite::report() const
{
    Exchange::Report report;
    report.result = m_result;
    report.failure = m_failure;
    report.portErrorReason = m_portErrorReason;
    report.model = m_radioModel;
    report.band = m_radioBand;
    // While the write phase runs, the radio as it has read it.
    if (m_writer && !m_writer->identifiedModel().isEmpty())
        report.model = m_writer->identifiedModel();
    if (m_writer && !m_writer->bandText().isEmpty())
        report.band = m_writer->bandText();
    report.mismatches = m_mismatches;
    report.problems = m_problems;
    report.bandProblems = m_bandProblems;
    // These flags make Report::failureText word a failure by what the radio holds: backup failed,
    // nothing written, partly written, or not verified.
    report.writing = true;
    report.wordedByTheRadio = true;
    report.written = m_written;
    // While the write phase runs, the blocks it has written so far.
    report.acknowledged = m_writer ? m_writer->acknowledgedBlocks() : m_acknowledged;
    // The write order for the workspace's channel count, less the acknowledged blocks. For 16
    // channels with channels 1 to 5 acknowledged, this leaves channels 6 to 16 and the three
    // blocks that follow them.
    report.unwritten =
        Exchange::unwrittenBlocks(report.acknowledged, m_workspace.channels().channelCount());
    report.backupPath = m_backupPath;
    report.backupFailed = m_backupFailed;
    report.notVerified = m_notVerified;
    return report;
}

QString SafeWrite::partlyWrittenText(const LanguageTexts::FailureTexts &texts,
                                     const QString &reason) const
{
    return report().partlyWrittenText(texts, reason);
}

// Takes the failure details from the exchange that ended the run. run() itself sets the written
// state and the acknowledged blocks after the write phase.
Exchange::Result SafeWrite::end(Exchange::Result result, const Exchange &exchange)
{
    m_failure = exchange.failure();
    m_portErrorReason = exchange.portErrorReason();
    m_problems = exchange.problems();
    m_bandProblems = exchange.bandProblems();
    m_running = false;
    m_result = result;
    return result;
}

// Ends the run between two exchanges, where no exchange holds the reason. The problem lists keep
// whatever they held.
Exchange::Result SafeWrite::fail(const ExchangeFailure &failure)
{
    m_failure = failure;
    m_running = false;
    m_result = Exchange::Result::Failed;
    return m_result;
}

// Makes the given exchange the current one, announces the phase, relays its progress as a share of
// the whole run, and after it ends keeps any model or band that it read.
Exchange::Result SafeWrite::runPhase(Phase phase, Exchange &exchange, Exchange::Direction direction,
                                     const QString &devicePath)
{
    m_phase = phase;
    m_current = &exchange;
    Q_EMIT phaseChanged(phase);
    // The connection lasts only as long as the exchange, which is a local of run(). The worked
    // example: with three phases, index 1 and the exchange at 50 of 200, within is 25 and the
    // overall value is (100 + 25) / 3 = 41.
    connect(&exchange, &Exchange::progressChanged, this, [this](int value, int maximum) {
        // An exchange reports maximum 0 until it knows the model, so its share counts as 0 until
        // then.
        const int within = maximum > 0 ? value * 100 / maximum : 0;
        Q_EMIT progressChanged((m_phaseIndex * 100 + within) / m_phaseCount, 100);
    });
    // A clock is passed on only when one was set; otherwise the exchange keeps its own clock,
    // which gives the current time.
    if (m_clock)
        exchange.setClock(m_clock);
    const Exchange::Result result = exchange.run(direction, devicePath);
    // Model and band come from whichever phase read them last. An empty value never erases an
    // earlier one.
    if (!exchange.identifiedModel().isEmpty())
        m_radioModel = exchange.identifiedModel();
    if (!exchange.bandText().isEmpty())
        m_radioBand = exchange.bandText();
    ++m_phaseIndex;
    // At the end of each phase the bar moves to that phase's boundary. With two phases, finishing
    // the first gives 50.
    Q_EMIT progressChanged(m_phaseIndex * 100 / m_phaseCount, 100);
    return result;
}

Exchange::Result SafeWrite::run(const QString &devicePath)
{
    // A run that is already under way is refused, and its state is left untouched.
    if (m_running)
        return Exchange::Result::Failed;
    m_running = true;
    m_stopRequested = false;
    m_backupPath.clear();
    m_radioModel.clear();
    m_radioBand.clear();
    m_heldInformation.clear();
    m_backupIsRaw = false;
    m_backupFailed = false;
    m_result = Exchange::Result::Success;
    m_written = Exchange::Written::Nothing;
    m_acknowledged.clear();
    m_notVerified = false;
    m_changes.clear();
    m_failure = ExchangeFailure();
    m_portErrorReason.clear();
    m_problems.clear();
    m_bandProblems.clear();
    m_mismatches.clear();
    m_phaseIndex = 0;
    // The write alone gives 1 phase, and the backup and the verify together give 3. runPhase
    // divides the progress by this count.
    m_phaseCount = 1 + (m_options.backup ? 1 : 0) + (m_options.verify ? 1 : 0);
    Q_EMIT progressChanged(0, 100);

    // The writer is created before the validation so that a refused write still goes through it
    // and leaves its problems and failure for end() to copy.
    Exchange writer(m_link, m_workspace);
    connect(&writer, &Exchange::stopDeferred, this, &SafeWrite::stopDeferred);
    connect(&writer, &Exchange::writingStarted, this, &SafeWrite::writingStarted);
    connect(&writer, &Exchange::writingEnded, this, &SafeWrite::writingEnded);
    connect(&writer, &Exchange::blockWritten, this, &SafeWrite::blockWritten);
    // Cells the radio cannot take: refused before anything is sent.
    if (!MemoryMap::validate(m_workspace).isEmpty())
        return end(writer.run(Exchange::Direction::Write, devicePath), writer);

    if (m_options.backup) {
        // The backup reads into a fresh workspace that takes the user's settings, so the user's
        // channels stay as they were.
        Workspace radio;
        radio.adoptSettingsOf(m_workspace);
        Exchange reader(m_link, radio);
        const Exchange::Result read =
            runPhase(Phase::Backup, reader, Exchange::Direction::Backup, devicePath);
        if (read != Exchange::Result::Success) {
            // A stop during the backup is no failed backup: nothing was written.
            m_backupFailed =
                read == Exchange::Result::Failed && reader.failure().reason != Reason::Stopped;
            return end(read, reader);
        }
        // Until the write shows otherwise, the radio holds the information block that the backup
        // read.
        m_heldInformation = reader.readBlocks().value(MemoryMap::InformationAddress);
        try {
            // The save comes before the confirm, so a backup is on disk before the user can agree
            // to any change.
            saveBackup(radio, reader);
        } catch (const AppError &error) {
            m_backupFailed = true;
            return fail(ExchangeFailure(Reason::Other, QStringLiteral("cannot save the backup: ") +
                                                           error.message()));
        }
        // A stop that arrived during the read's end or during the save ends the run here, before
        // the confirm and the write.
        if (m_stopRequested)
            return fail(ExchangeFailure(Reason::Stopped));
        // The changes are taken against the backup workspace, using the band that the radio
        // reported.
        m_changes = changesTo(radio, reader.bandText());
        // Without a confirm callback, the write goes ahead without asking.
        if (m_confirm && !m_confirm(m_changes))
            return fail(ExchangeFailure(Reason::Cancelled));
    }

    // m_writer is set for the write phase only, so that report(), isWriting() and isFinishing()
    // see the live write.
    m_writer = &writer;
    const Exchange::Result written =
        runPhase(Phase::Write, writer, Exchange::Direction::Write, devicePath);
    m_writer = nullptr;
    m_written = writer.written();
    m_acknowledged = writer.acknowledgedBlocks();
    // An acknowledged information block means the radio holds exactly what the writer recorded for
    // it.
    if (m_acknowledged.contains(MemoryMap::InformationAddress))
        m_heldInformation = writer.writtenBlocks().value(MemoryMap::InformationAddress);
    else if (m_written != Exchange::Written::Nothing)
        m_heldInformation.clear(); // its write may or may not have reached the radio
    // A failed write ends with the writer's own reasons. With verify off, a successful write ends
    // here as Success.
    if (written != Exchange::Result::Success || !m_options.verify)
        return end(written, writer);
    if (m_stopRequested) {
        // The stop waited for the last block; the read-back is left out.
        m_notVerified = true;
        return fail(ExchangeFailure(Reason::Stopped));
    }

    // The read-back also decodes into a workspace of its own, so it cannot disturb the user's
    // configuration.
    Workspace radio;
    radio.adoptSettingsOf(m_workspace);
    Exchange checker(m_link, radio);
    // The checker compares each block with what the writer recorded as sent, including the
    // information block as it was last built.
    checker.setExpectedBlocks(writer.writtenBlocks());
    const Exchange::Result checked =
        runPhase(Phase::Verify, checker, Exchange::Direction::Verify, devicePath);
    m_mismatches = checker.mismatches();
    if (checked == Exchange::Result::Success || checked == Exchange::Result::Mismatch) {
        // The bytes alone cannot tell a fault of our own encoding: what the
        // radio holds is read as a read would read it and compared with the
        // configuration in the user's words, named first.
        const QStringList inWords = differencesInWords(m_workspace, checker.readBlocks());
        // end() runs first so that the checker's failure and problem lists are stored. The lines
        // below then replace the failure when the meaning differs.
        end(checked, checker);
        // When nothing differs in meaning, the checker's own result stands: Success, or Mismatch
        // with its byte-level lines.
        if (inWords.isEmpty())
            return checked;
        // The lines about meaning come first, then the byte-level lines, and together they form
        // the failure text.
        m_mismatches = inWords + m_mismatches;
        m_failure = ExchangeFailure(Reason::Mismatch, m_mismatches.join(QStringLiteral("; ")));
        m_result = Exchange::Result::Mismatch;
        return m_result;
    }
    // A read-back that could not be completed (its port not opened again
    // included) is no success either: the radio is written, not verified.
    m_notVerified = true;
    // end() keeps the checker's failure details, but the result is forced to Failed whatever the
    // checker returned.
    end(checked, checker);
    m_result = Exchange::Result::Failed;
    return m_result;
}

// Selects the radio's band in the backup workspace, adding it to the list when needed, so that the
// comparison sees the band the write meets.
QList<ConfigurationDiff::Difference> SafeWrite::changesTo(Workspace &radio,
                                                          const QString &bandText) const
{
    // The radio's own band, listed or not.
    if (bandText != MemoryMap::noBandText() && radio.bands().currentText() != bandText)
        radio.bands().selectAdding(bandText);
    QList<ConfigurationDiff::Difference> changes =
        ConfigurationDiff::compare(radio, m_workspace, m_workspace);
    // Administrator differences are dropped from what the confirm callback is shown.
    changes.removeIf([](const ConfigurationDiff::Difference &d) {
        return d.kind == ConfigurationDiff::Difference::Administrator;
    });
    return changes;
}

// Two workspaces get the configuration's settings, model and function state. One is filled with
// the configuration's channels, the other with what the held blocks decode to, and compare() then
// judges them by meaning.
QStringList SafeWrite::differencesInWords(const Workspace &configuration,
                                          const QMap<int, QString> &heldBlocks)
{
    using FS = FunctionSettings;
    const ChannelTable &table = configuration.channels();
    // The configuration as the radio's read would give it back, and what
    // the radio holds.
    Workspace expected;
    Workspace radio;
    // Both sides start from the same settings, so only what the blocks decode can make them
    // differ.
    for (Workspace *side : {&expected, &radio}) {
        side->adoptSettingsOf(configuration);
        side->setModelIndex(configuration.modelIndex());
        side->functions().setState(configuration.functions().state());
    }
    for (int row = 1; row <= table.channelCount(); ++row) {
        // A row with no block in heldBlocks gives an empty record, and its cells are copied
        // unchanged to both sides.
        const QString record = heldBlocks.value(MemoryMap::channelAddress(row));
        for (int column = 1; column < ChannelTable::ColumnCount; ++column) {
            expected.channels().setCell(column, row, table.cell(column, row));
            // A channel not read back has nothing to compare.
            if (record.isEmpty())
                radio.channels().setCell(column, row, table.cell(column, row));
        }
        // Only a row that was read back is decoded into the radio side.
        if (!record.isEmpty())
            MemoryMap::decodeChannel(record, row, radio);
    }
    // Volume level index 9 is written as 09, which a read takes modulo 9.
    if (expected.functions().index(FS::Volume) == 9)
        expected.functions().setIndex(FS::Volume, 0);
    // A function block that is missing from heldBlocks is passed to its decoder as an empty
    // string.
    MemoryMap::decodeFunctionBlock1(heldBlocks.value(MemoryMap::FunctionBlock1Address), radio);
    MemoryMap::decodeFunctionBlock2(heldBlocks.value(MemoryMap::FunctionBlock2Address), radio);

    QStringList lines;
    using Difference = ConfigurationDiff::Difference;
    // Only channel and function-setting differences become lines; model, band and administrator
    // differences are left out.
    for (const Difference &d : ConfigurationDiff::compare(expected, radio, configuration)) {
        if (d.kind != Difference::Model && d.kind != Difference::Band &&
            d.kind != Difference::Administrator)
            lines << ConfigurationDiff::describeHeld(d, configuration);
    }
    return lines;
}

void SafeWrite::saveBackup(const Workspace &radio, const Exchange &reader)
{
    // An empty backupDir falls back to the default backup folder.
    const QString dir =
        m_options.backupDir.isEmpty() ? BackupFolder::defaultDir() : m_options.backupDir;
    // The clock set by setClock(), when there is one, gives the time used for the backup's name.
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    // A channel file holds a band of the band list; any other radio (a new
    // one without a band, or one of another band) keeps its raw blocks.
    const QString band = MemoryMap::bandText(reader.readBlocks().value(MemoryMap::BandAddress));
    // The band counts as listed only when it is in the band list and is also the selected band.
    // The backup read selects a listed band itself.
    const bool listed = radio.bands().indexOf(band) >= 0 && radio.bands().currentText() == band;
    m_backupIsRaw = !listed;
    const char *suffix = listed ? BackupFolder::ChannelFileSuffix : BackupFolder::BlocksFileSuffix;
    // A channel file encodes the decoded workspace. A blocks file keeps the model text and every
    // block exactly as it was read.
    const QByteArray bytes = listed
                                 ? ChannelFile::encode(radio)
                                 : BackupFolder::blocksFile(radio.modelText(), reader.readBlocks());
    // If saving throws AppError, run() catches it, and m_backupPath stays empty as run() cleared
    // it.
    const QString path = BackupFolder::create(dir, now, radio.modelText(), suffix, bytes);
    m_backupPath = path;
    // Older backups go only once the new one is safely on disk.
    BackupFolder::prune(dir, m_options.keepBackups);
}
