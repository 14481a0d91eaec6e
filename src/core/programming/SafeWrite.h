#pragma once

#include "core/radio/Exchange.h"
#include "core/workspace/ConfigurationDiff.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

class SerialLink;
class Workspace;

// A write that cannot lose a radio's configuration and cannot pass for a
// success when the radio stores something else: first a backup (the radio
// read as it stands and kept in the backup folder), then the write, then a
// read-back of every block written, compared byte for byte. Each phase is
// one whole exchange (its own opening and closing); the backup and the
// read-back go into workspaces of their own, so the user's stays as the
// write left it. Progress runs from 0 to 100 over the phases that run.
class SafeWrite : public QObject
{
    Q_OBJECT
public:
    enum class Phase { Backup, Write, Verify };

    struct Options {
        bool backup = true;
        bool verify = true;
        QString backupDir; // empty: BackupFolder::defaultDir()
        int keepBackups = 200;
    };

    SafeWrite(SerialLink &link, Workspace &workspace, QObject *parent = nullptr);

    void setOptions(const Options &options) { m_options = options; }
    const Options &options() const { return m_options; }
    // Asked after the backup, before the first block is written, with what
    // the write will change in the radio (the backup against the
    // configuration; the administrator and the time, which every write
    // changes, left out). Returning false cancels: nothing is written.
    using Confirm = std::function<bool(const QList<ConfigurationDiff::Difference> &changes)>;
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }
    // What the last run's backup found the write would change.
    const QList<ConfigurationDiff::Difference> &changes() const { return m_changes; }

    // The clock for the backup's name and the write's information block.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Backup, write and read-back on the device. A write the radio cannot
    // take is refused before anything is sent (no backup either). A backup
    // that fails (read or save) ends the run before the write: the radio
    // is unchanged. Returns Success, Failed, PortError, Refused, or
    // Mismatch when the read-back differs from what was sent.
    Exchange::Result run(const QString &devicePath);
    bool isRunning() const { return m_running; }
    // Stops after the step under way, the radio taken out of programming
    // mode; no later phase starts. A stop asked for while the write phase
    // writes waits until its last block is written (stopDeferred()), and the
    // read-back then does not run.
    void requestStop();
    // Whether a stop waits for the write phase to end.
    bool isFinishing() const;
    // Whether the write phase is under way.
    bool isWriting() const { return m_running && m_writer; }

    // The phase under way, or the one the last run ended in.
    Phase phase() const { return m_phase; }
    // The backup file of the last run; empty when none was taken.
    QString backupPath() const { return m_backupPath; }
    // The radio's model and band as the last run's exchanges read them;
    // empty when none got that far.
    QString radioModel() const { return m_radioModel; }
    QString radioBand() const { return m_radioBand; }
    // The information block (last write time and administrator, 32 hex
    // digits) the radio holds after the last run, as far as the run knows
    // it: written and acknowledged, or read by the backup when nothing was
    // written. Empty when the run cannot know it (the write of that block
    // went out unanswered, or nothing was read or written). What a
    // read-back reads is not taken: another radio may answer it.
    QString heldInformation() const { return m_heldInformation; }
    // Whether that backup is a file of raw blocks rather than a channel file.
    bool backupIsRaw() const { return m_backupIsRaw; }

    // What the last run left in the radio: nothing of the configuration,
    // part of it, or all of it; and, for all of it, whether the read-back
    // could not be completed (stopped, radio gone, no answer), so the radio
    // is written but not verified. A Mismatch is written whole and verified
    // to differ.
    Exchange::Written written() const { return m_written; }
    bool isNotVerified() const { return m_notVerified; }

    // The last run as one value (its result, failure, what it left in the
    // radio, the backup); while the write phase runs, the radio as that
    // phase has read it and the blocks written so far.
    Exchange::Report report() const;
    // Why the last run failed, in the language of the texts given, worded by
    // what the radio holds: nothing written, partly written (which blocks,
    // and how to put it right: write again, or the backup), or written but
    // not verified. Empty after success.
    QString failureText(const LanguageTexts::FailureTexts &texts) const;
    // What a radio's read-back blocks (address to 32 hex digits) hold that
    // differs from the configuration, decoded as a read decodes them and
    // compared by meaning: the channels and the function settings, one line
    // each in the configuration's interface language ("CH01 TX Power: High
    // in the configuration, Low in the radio"). A value the radio's read
    // gives back as another by rule (volume level 10 reads as 1) is taken as
    // the radio would give it back.
    static QStringList differencesInWords(const Workspace &configuration,
                                          const QMap<int, QString> &heldBlocks);

    // The words for a radio partly written by the write under way or last
    // run, for a given reason: which blocks were written, which not, and how
    // to put it right.
    QString partlyWrittenText(const LanguageTexts::FailureTexts &texts,
                              const QString &reason) const;
    QString failureText() const { return failureText(ExchangeFailure::englishTexts()); }
    const ExchangeFailure &failure() const { return m_failure; }
    QString portErrorReason() const { return m_portErrorReason; }
    const QList<MemoryMap::CellProblem> &problems() const { return m_problems; }
    // The channels a Refused write found outside the radio's band (radioBand()).
    const QList<BandCheck::Problem> &bandProblems() const { return m_bandProblems; }
    const QStringList &mismatches() const { return m_mismatches; }

Q_SIGNALS:
    void phaseChanged(SafeWrite::Phase phase);
    // Over all phases: value 0 to 100 of maximum 100.
    void progressChanged(int value, int maximum);
    // A stop waits for the write phase to end.
    void stopDeferred();
    // The write phase is about to send its first record.
    void writingStarted();
    // The write phase has sent its last record, or stopped sending.
    void writingEnded();
    // The radio acknowledged a block of the write phase.
    void blockWritten(int address);

private:
    Exchange::Result runPhase(Phase phase, Exchange &exchange, Exchange::Direction direction,
                              const QString &devicePath);
    // What a write of the configuration changes in a radio read as it
    // stands (its band as the band block gave it).
    QList<ConfigurationDiff::Difference> changesTo(Workspace &radio, const QString &bandText) const;
    // Saves what the backup exchange read; throws AppError when it cannot.
    void saveBackup(const Workspace &radio, const Exchange &reader);
    // Ends the run with the exchange's outcome, or with a failure between
    // two exchanges.
    Exchange::Result end(Exchange::Result result, const Exchange &exchange);
    Exchange::Result fail(const ExchangeFailure &failure);

    SerialLink &m_link;
    Workspace &m_workspace;
    Options m_options;
    std::function<QDateTime()> m_clock;
    Confirm m_confirm;
    QList<ConfigurationDiff::Difference> m_changes;
    bool m_running = false;
    bool m_stopRequested = false;
    QPointer<Exchange> m_current;
    QPointer<Exchange> m_writer; // the write phase's exchange while the run lasts
    Phase m_phase = Phase::Write;
    int m_phaseIndex = 0; // of the phases that run
    int m_phaseCount = 1;
    QString m_backupPath;
    QString m_radioModel;
    QString m_radioBand;
    QString m_heldInformation;
    bool m_backupIsRaw = false;
    bool m_backupFailed = false;
    Exchange::Result m_result = Exchange::Result::Success;
    Exchange::Written m_written = Exchange::Written::Nothing;
    QList<int> m_acknowledged;
    bool m_notVerified = false;
    ExchangeFailure m_failure;
    QString m_portErrorReason;
    QList<MemoryMap::CellProblem> m_problems;
    QList<BandCheck::Problem> m_bandProblems;
    QStringList m_mismatches;
};
