#pragma once

#include "core/programming/FleetLog.h"
#include "core/programming/SafeWrite.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QMutex;
class SerialLink;
class Workspace;

// The numbers of a run's radios, handed out one by one as radios answer, up
// to a count (0: no end). Several runs may share one (the lanes of a
// station, each on its own thread): each radio gets a number of its own, and
// no run starts a radio beyond the count.
class RadioNumbers
{
public:
    explicit RadioNumbers(int count = 0) : m_count(count) {}
    // The next number, or 0 when the count has been handed out.
    int take();
    // Whether every number up to the count has been handed out.
    bool exhausted() const { return m_count > 0 && m_taken.load() >= m_count; }
    // The number the next radio would get.
    int upcoming() const { return m_taken.load() + 1; }
    int count() const { return m_count; }

private:
    std::atomic<int> m_taken{0};
    const int m_count;
};

// One configuration into many radios, one after another, on one port: wait
// for a radio (a handshake every poll, nothing else, until one answers: it
// has been plugged in and switched on), write it with the full write (its
// backup and read-back as the options say), record the result in the log,
// then wait until the radio leaves before the next. A radio is known by
// what it holds, not by a gap in its answers: the run knows the information
// block (last write time and administrator) of the radio it has just done,
// and a radio that answers again after any unanswered poll is identified by
// reading that block (nothing written): the same block is the same radio,
// which is not written again; another is the next radio, written at once,
// however quick the swap. A long silence means the radio has gone. A radio
// whose write fails is recorded and waited out like any other. The run ends
// when asked to stop or after the given count of radios, always between two
// steps of the protocol, so no radio is left in programming mode. Several
// runs, one per port, may share the numbers of their radios and the log
// (setNumbers, setLogLock): the count then counts the radios of all of
// them, and each ends once the count has been handed out. A check
// run reads each radio instead and logs whether it holds the configuration,
// and what differs.
class FleetRun : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Waiting, // for radio number n to answer
        Writing, // radio n
        Leaving, // radio n is done; waiting for it to go
        // Radio n: a stop was asked for while it was being written; the run
        // ends once its last block is written.
        Finishing,
    };

    enum class Ending {
        Done,      // the count of radios was reached
        Stopped,   // on request
        Refused,   // the configuration cannot be written (problems()); no radio touched
        PortError, // the port could not be opened at the start (portErrorReason())
        // The log cannot be written (logError()): at the start, or a radio's
        // line (unloggedLine()); the run ends before the next radio.
        LogError,
    };

    struct Options {
        SafeWrite::Options write;
        int count = 0;     // radios to write; 0: until stopped
        QString logPath;   // the CSV log
        QString portName;  // the port as the log names it ("COM1", a device path)
        int pollMs = 1000; // between two handshakes while waiting for a radio
        // Between two handshakes while a radio that is done is to leave:
        // short, so that a quick swap leaves at least one unanswered.
        int leavePollMs = 250;
        // The silence that tells that a radio has gone.
        int goneAfterMs = 2000;
        // Read each radio and compare it with the configuration instead of
        // writing it: nothing is written, the log is a check's log.
        bool check = false;
    };

    struct Radio {
        int number = 0;
        bool ok = false;       // written (a check: read)
        FleetLog::Entry entry; // a check: the differences in the interface language
        QString failure;       // why it failed, in English; empty when ok
        QString failureShown;  // the same in the interface language
    };

    // The log's result for a write that ended so: "verified" or "written";
    // "refused: …" (channels outside the radio's band, nothing written),
    // "not written: …", "partly written: …", "not verified: …" (written
    // whole, read-back not finished) or "mismatch: …", each with the reason.
    static QString resultText(const Exchange::Report &report, bool verified);

    FleetRun(SerialLink &link, Workspace &workspace, QObject *parent = nullptr);

    void setOptions(const Options &options) { m_options = options; }
    const Options &options() const { return m_options; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Numbers shared with other runs; by default each run counts its own
    // radios up to its options' count.
    void setNumbers(std::shared_ptr<RadioNumbers> numbers) { m_numbers = std::move(numbers); }
    // Held while the run writes to its log, so that runs sharing the log
    // append their lines one at a time.
    void setLogLock(QMutex *lock) { m_logLock = lock; }

    Ending run(const QString &devicePath);
    bool isRunning() const { return m_running; }
    // Ends the run after the step under way: a wait ends at once; a radio
    // being written is first written whole (not read back), a backup or a
    // read-back ends after its current step; the radio is always taken out
    // of programming mode.
    void requestStop();

    const QList<Radio> &radios() const { return m_radios; }
    int writtenCount() const;
    int failedCount() const;
    // A check: the radios read that hold the configuration, and those that
    // hold something else.
    int sameCount() const;
    int differingCount() const { return writtenCount() - sameCount(); }
    QString portErrorReason() const { return m_portErrorReason; }
    QString logError() const { return m_logError; }
    // After a LogError on a radio's line: that line (without its line end),
    // for the user to keep by hand; empty otherwise.
    QString unloggedLine() const { return m_unloggedLine; }
    // The log line of the radio being written, were the program to end now,
    // in the middle of its write: "partly written: " and which blocks the
    // radio holds and which not, for the reason given, as the line of a
    // radio that failed so would say. Empty while no radio is being written.
    QString partlyWrittenLine(const QString &reason) const;
    const QList<MemoryMap::CellProblem> &problems() const { return m_problems; }
    SafeWrite &safeWrite() { return m_write; }

Q_SIGNALS:
    void stateChanged(FleetRun::State state, int number);
    // A radio is done (written, verified or failed) and logged.
    void radioDone(const FleetRun::Radio &radio);
    // The write of the current radio: 0 to 100.
    void progressChanged(int value, int maximum);
    // The port could not be opened while waiting; the run goes on trying.
    void portTrouble(const QString &reason);

private:
    enum class Leaving { Gone, NextRadio, Ended };
    // One handshake; a port that cannot be opened is reported and closed.
    Exchange::Presence poll(Exchange &prober);
    // Whether the run is to end at the next step: stopped, or the last
    // number handed out.
    bool ending() const { return m_stopRequested || m_numbers->exhausted(); }
    // Polls until a radio answers; false when the run is to end.
    bool waitForRadio();
    // Polls until the radio that holds the information block given (empty:
    // not known yet, read from the radio that answers) has gone, or another
    // radio answers in its place. `missed`: the radio may have been away
    // already (a poll, or its own exchanges, went unanswered).
    Leaving waitForLeaving(QString information, bool missed);
    // The information block of the radio on the line, read; empty when it
    // could not be read.
    QString identify();
    // A radio's record with its number, outcome, time and port.
    Radio newRecord(int number, bool ok, const QString &devicePath) const;
    // Write or check the radio on the line; `information` gets the
    // information block it holds afterwards, as far as the run knows it.
    Radio writeOne(int number, const QString &devicePath, QString &information);
    // Reads the radio as it stands and compares it with the configuration.
    Radio checkOne(int number, const QString &devicePath, QString &information);

    SerialLink &m_link;
    Workspace &m_workspace;
    SafeWrite m_write;
    Exchange *m_reader = nullptr; // the read of a check, while it runs
    Options m_options;
    std::function<QDateTime()> m_clock;
    std::shared_ptr<RadioNumbers> m_numbers;
    bool m_sharedNumbers = false;
    int m_number = 0; // the radio being written
    QMutex *m_logLock = nullptr;
    bool m_running = false;
    bool m_stopRequested = false;
    QString m_devicePath;
    QList<Radio> m_radios;
    QString m_portErrorReason;
    QString m_logError;
    QString m_unloggedLine;
    QList<MemoryMap::CellProblem> m_problems;
};
