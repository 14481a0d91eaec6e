/*
 * Drives one port's fleet session. run checks the log and opens the port, then loops: it waits for
 * a radio, takes a number, writes it through SafeWrite or reads it for a check, logs its line and
 * waits for it to leave. Numbers come from a RadioNumbers object that is either the run's own or
 * one shared with other runs; a log lock, when set, guards every log access. requestStop sets a
 * flag and passes the stop on to the write or read in progress. Every wait uses the link's own
 * clock and is cut into slices, so a stop is seen between slices.
 */
#include "core/programming/FleetRun.h"

#include "core/radio/Exchange.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/ConfigurationDiff.h"
#include "core/workspace/Workspace.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <optional>

namespace
{

// A wait between two handshakes is cut into slices, so a stop ends it soon.
constexpr int SliceMs = 50;

} // namespace

FleetRun::FleetRun(SerialLink &link, Workspace &workspace, QObject *parent)
    : QObject(parent), m_link(link), m_workspace(workspace), m_write(link, workspace),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    // The write's progress is passed on unchanged; a stop the write defers is shown as Finishing
    // the current radio.
    connect(&m_write, &SafeWrite::progressChanged, this, &FleetRun::progressChanged);
    connect(&m_write, &SafeWrite::stopDeferred, this,
            [this] { Q_EMIT stateChanged(State::Finishing, m_number); });
}

int FleetRun::writtenCount() const
{
    // Counts every radio marked ok; in a check run that is each radio read whole.
    return int(std::count_if(m_radios.cbegin(), m_radios.cend(),
                             [](const Radio &radio) { return radio.ok; }));
}

int FleetRun::sameCount() const
{
    return int(std::count_if(m_radios.cbegin(), m_radios.cend(), [](const Radio &radio) {
        // Meaningful for a check: read whole and no differences found.
        return radio.ok && radio.entry.differences.isEmpty();
    }));
}

int FleetRun::failedCount() const
{
    // Everything not counted as ok, so written plus failed is the number of radios handled.
    return int(m_radios.size()) - writtenCount();
}

void FleetRun::requestStop()
{
    // Outside run there is nothing to stop, and the flag is left as it is; run clears it on start.
    if (!m_running)
        return;
    m_stopRequested = true;
    m_write.requestStop();
    // m_reader points to a reading Exchange only while identify or checkOne has one on its stack.
    if (m_reader)
        m_reader->requestStop();
}

int RadioNumbers::take()
{
    // Hands out 1, 2, 3 and so on to every run sharing this object. The compare-exchange retries,
    // with taken refreshed on failure, until it moves the count by one from the value it saw, so
    // no two callers get the same number. A count of 0 or less means no limit; with a count of 3,
    // the fourth call returns 0.
    int taken = m_taken.load();
    do {
        if (m_count > 0 && taken >= m_count)
            return 0;
    } while (!m_taken.compare_exchange_weak(taken, taken + 1));
    return taken + 1;
}

FleetRun::Ending FleetRun::run(const QString &devicePath)
{
    // A second call while running returns at once and leaves the running session's state alone.
    if (m_running)
        return Ending::Stopped;
    m_running = true;
    m_stopRequested = false;
    m_devicePath = devicePath;
    m_radios.clear();
    m_portErrorReason.clear();
    m_logError.clear();
    m_unloggedLine.clear();
    // A numbers object set before run is shared and kept; otherwise one is made for this run and
    // dropped again in finish.
    m_sharedNumbers = m_numbers != nullptr;
    const std::shared_ptr<RadioNumbers> own =
        m_sharedNumbers ? nullptr : std::make_shared<RadioNumbers>(m_options.count);
    if (own)
        m_numbers = own;
    // Every return after m_running is set goes through finish, which clears it.
    const auto finish = [this, &own](Ending ending) {
        if (own)
            m_numbers.reset();
        m_running = false;
        return ending;
    };
    // Ended without a stop: every number has been handed out.
    const auto ended = [this] { return m_stopRequested ? Ending::Stopped : Ending::Done; };

    // Checked as a write checks it, before the first radio.
    m_problems =
        m_options.check ? QList<MemoryMap::CellProblem>() : MemoryMap::validate(m_workspace);
    // A check writes nothing, so it skips validation; problems found stay in m_problems, and
    // nothing has been opened yet.
    if (!m_problems.isEmpty())
        return finish(Ending::Refused);
    const FleetLog::Kind kind = m_options.check ? FleetLog::Kind::Check : FleetLog::Kind::Write;
    FleetLog log(m_options.logPath, kind);
    bool logReady;
    {
        // The lock is held only for the check, so runs sharing one log file do not create it at
        // the same time.
        std::optional<QMutexLocker<QMutex>> locked;
        if (m_logLock)
            locked.emplace(m_logLock);
        logReady = log.check();
    }
    if (!logReady) {
        m_logError = log.errorString();
        return finish(Ending::LogError);
    }
    // Closed first, so a device left open from before is opened afresh on this path.
    m_link.close();
    if (!m_link.open(devicePath)) {
        m_portErrorReason = m_link.errorString();
        return finish(Ending::PortError);
    }

    bool onTheLine = false; // a radio known to be there, not done yet
    while (!ending()) {
        if (!onTheLine) {
            // With shared numbers the upcoming number is shown as 0, since another run may take it
            // first.
            Q_EMIT stateChanged(State::Waiting, m_sharedNumbers ? 0 : m_numbers->upcoming());
            if (!waitForRadio())
                return finish(ended());
        }
        // Another run sharing the numbers may have taken the last one.
        const int number = m_numbers->take();
        // 0 means the count is used up; the loop ends with Done unless a stop came.
        if (number == 0)
            break;
        m_number = number;
        Q_EMIT stateChanged(State::Writing, number);
        QString information;
        const Radio radio = m_options.check ? checkOne(number, devicePath, information)
                                            : writeOne(number, devicePath, information);
        m_radios.append(radio);
        bool logged;
        {
            std::optional<QMutexLocker<QMutex>> locked;
            if (m_logLock)
                locked.emplace(m_logLock);
            logged = log.append(radio.entry);
        }
        if (!logged) {
            // The radio's line is kept for the user; no radio goes unlogged.
            m_logError = log.errorString();
            m_unloggedLine = FleetLog::line(radio.entry, kind);
            // radioDone is still emitted, so the radio is shown before the run ends.
            Q_EMIT radioDone(radio);
            return finish(Ending::LogError);
        }
        Q_EMIT radioDone(radio);
        // A stop during the radio ends the run here instead of waiting for the radio to leave.
        if (ending())
            break;
        Q_EMIT stateChanged(State::Leaving, number);
        // A failed radio may have left during its own exchanges, and the
        // next one come: the first radio that answers is looked at.
        const Leaving leaving = waitForLeaving(information, !radio.ok);
        if (leaving == Leaving::Ended)
            break;
        // NextRadio skips the next wait for a radio, so the one that answered is taken at once;
        // after Gone the loop waits again.
        onTheLine = leaving == Leaving::NextRadio;
    }
    return finish(ended());
}

namespace
{

// Waits out the rest of a poll on the link's clock, so that the poll keeps
// its pace on a simulated line too; a stop ends the wait soon. A device
// lost meanwhile (an adapter pulled) is closed: a lost link's waits return
// at once, and the rest of the poll would spin without letting a stop in.
// The next poll tries to open it again.
void restOfPoll(SerialLink &link, quint32 started, int pollMs, const std::function<bool()> &stop)
{
    const auto elapsed = [&] { return qint64(SerialLink::elapsedTicks(started, link.ticks())); };
    while (!stop() && elapsed() < pollMs) {
        if (link.isLost())
            link.close();
        // Example: with pollMs 500 and a probe that took 120 ms, 380 ms are left, waited in slices
        // of at most 50 ms.
        link.SysDelay(int(std::min<qint64>(SliceMs, pollMs - elapsed())));
    }
}

} // namespace

Exchange::Presence FleetRun::poll(Exchange &prober)
{
    const Exchange::Presence presence = prober.probe(m_devicePath);
    // Only a port error closes the link; a radio that does not answer leaves it open.
    if (presence == Exchange::Presence::PortError) {
        // An adapter pulled out: tried again at the next poll.
        Q_EMIT portTrouble(prober.portErrorReason());
        m_link.close();
    }
    return presence;
}

bool FleetRun::waitForRadio()
{
    // One prober serves every poll of this wait.
    Exchange prober(m_link, m_workspace);
    while (!ending()) {
        // Each poll's period starts before the probe, so the probe's own time counts toward
        // pollMs.
        const quint32 started = m_link.ticks();
        if (poll(prober) == Exchange::Presence::Answered)
            return true;
        restOfPoll(m_link, started, m_options.pollMs, [this] { return ending(); });
    }
    return false;
}

FleetRun::Leaving FleetRun::waitForLeaving(QString information, bool missed)
{
    Exchange prober(m_link, m_workspace);
    // Set at the first silent poll and cleared by any answer, so only an unbroken silence counts
    // toward goneAfterMs.
    std::optional<quint32> silentSince;
    while (!ending()) {
        const quint32 started = m_link.ticks();
        if (poll(prober) == Exchange::Presence::Answered) {
            silentSince.reset();
            // The radio is read again only when its information is unknown or a poll went
            // unanswered since; a radio that kept answering is taken as the same one.
            if (information.isEmpty() || missed) {
                // Perhaps another radio: told by what it holds.
                const QString held = identify();
                if (ending())
                    break;
                if (!held.isEmpty()) {
                    // Different information means another radio is on the line; when none was
                    // known before, the first block read becomes the one to compare with.
                    if (!information.isEmpty() && held != information)
                        return Leaving::NextRadio;
                    information = held;
                    missed = false;
                }
            }
        } else {
            missed = true;
            if (!silentSince)
                silentSince = started;
            // Example: with goneAfterMs 3000 and polls every 500 ms, Gone comes about 3000 ms
            // after the start of the first silent poll; a negative setting counts as 0, so the
            // first silent poll already returns Gone.
            if (SerialLink::elapsedTicks(*silentSince, m_link.ticks()) >=
                quint32(std::max(0, m_options.goneAfterMs)))
                return Leaving::Gone;
        }
        restOfPoll(m_link, started, m_options.leavePollMs, [this] { return ending(); });
    }
    return Leaving::Ended;
}

QString FleetRun::identify()
{
    // The read goes into a scratch workspace with the same settings, so the user's workspace is
    // untouched; the result is empty when the read fails.
    Workspace scratch;
    scratch.adoptSettingsOf(m_workspace);
    Exchange reader(m_link, scratch);
    // Set for the length of the read so that requestStop reaches it.
    m_reader = &reader;
    const Exchange::Result result = reader.run(Exchange::Direction::Identify, m_devicePath);
    m_reader = nullptr;
    return result == Exchange::Result::Success
               ? reader.readBlocks().value(MemoryMap::InformationAddress)
               : QString();
}

FleetRun::Radio FleetRun::newRecord(int number, bool ok, const QString &devicePath) const
{
    Radio radio;
    radio.number = number;
    radio.ok = ok;
    // Without a clock, the current wall-clock time is used; the port column shows portName when
    // one is given, otherwise the device path.
    radio.entry.time = m_clock ? m_clock() : QDateTime::currentDateTime();
    radio.entry.port = m_options.portName.isEmpty() ? devicePath : m_options.portName;
    return radio;
}

QString FleetRun::partlyWrittenLine(const QString &reason) const
{
    // Empty unless a write is in progress inside run; the line is formatted as a write line
    // whatever the run's kind.
    if (!m_running || !m_write.isWriting())
        return QString();
    const Exchange::Report report = m_write.report();
    Radio radio = newRecord(m_number, false, m_devicePath);
    FleetLog::Entry &entry = radio.entry;
    entry.model = report.model;
    entry.band = report.band;
    entry.administrator = m_workspace.administrator();
    entry.backupPath = report.backupPath;
    entry.result = QStringLiteral("partly written: ") +
                   report.partlyWrittenText(ExchangeFailure::englishTexts(), reason);
    return FleetLog::line(entry);
}

FleetRun::Radio FleetRun::writeOne(int number, const QString &devicePath, QString &information)
{
    // Options and clock are set again for each radio, so changes made between runs take effect.
    m_write.setOptions(m_options.write);
    if (m_clock)
        m_write.setClock(m_clock);
    const Exchange::Result result = m_write.run(devicePath);
    // What the radio holds, so waitForLeaving can tell it from the next radio.
    information = m_write.heldInformation();

    Radio radio = newRecord(number, result == Exchange::Result::Success, devicePath);
    FleetLog::Entry &entry = radio.entry;
    entry.model = m_write.radioModel();
    entry.band = m_write.radioBand();
    entry.administrator = m_workspace.administrator();
    entry.backupPath = m_write.backupPath();
    entry.result = resultText(m_write.report(), m_write.options().verify);
    if (!radio.ok) {
        // failure keeps the English text for the log; failureShown is made from the workspace's
        // own failure texts.
        radio.failure = entry.result;
        radio.failureShown = m_write.failureText(m_workspace.texts().failure);
    }
    return radio;
}

FleetRun::Radio FleetRun::checkOne(int number, const QString &devicePath, QString &information)
{
    Workspace held;
    held.adoptSettingsOf(m_workspace);
    Exchange reader(m_link, held);
    connect(&reader, &Exchange::progressChanged, this, &FleetRun::progressChanged);
    m_reader = &reader;
    // Whatever the radio's band, every block is read.
    const Exchange::Result result = reader.run(Exchange::Direction::Backup, devicePath);
    m_reader = nullptr;
    // Taken even after a failed read, so a partial read can still tell the radio apart; it is
    // empty when that block was not read.
    information = reader.readBlocks().value(MemoryMap::InformationAddress);

    Radio radio = newRecord(number, result == Exchange::Result::Success, devicePath);
    FleetLog::Entry &entry = radio.entry;
    entry.model = held.modelText();
    const QString band = reader.bandText();
    entry.band = band;
    if (!radio.ok) {
        const Exchange::Report report = reader.report();
        // On failure, administrator and differences stay empty and the result gives the reason.
        entry.result =
            result == Exchange::Result::PortError
                ? QStringLiteral("not read: cannot open the port: ") + report.portErrorReason
                : QStringLiteral("not read: ") + report.failureText();
        radio.failure = entry.result;
        radio.failureShown = report.failureText(m_workspace.texts().failure);
        return radio;
    }
    entry.administrator = held.info().administrator();
    // The radio's own band, listed or not.
    if (band != MemoryMap::noBandText() && held.bands().currentText() != band)
        held.bands().selectAdding(band);
    using Difference = ConfigurationDiff::Difference;
    for (const Difference &d : ConfigurationDiff::compare(m_workspace, held, m_workspace)) {
        // Administrator differences are left out, since a check logs the radio's administrator in
        // its own column.
        if (d.kind != Difference::Administrator)
            entry.differences << ConfigurationDiff::describeHeld(d, m_workspace);
    }
    // Example: three differences give "differs: 3".
    entry.result = entry.differences.isEmpty()
                       ? QStringLiteral("same")
                       : QStringLiteral("differs: %1").arg(entry.differences.size());
    return radio;
}

QString FleetRun::resultText(const Exchange::Report &report, bool verified)
{
    switch (report.result) {
    case Exchange::Result::Success:
        return verified ? QStringLiteral("verified") : QStringLiteral("written");
    case Exchange::Result::PortError:
        return QStringLiteral("not written: cannot open the port: ") + report.portErrorReason;
    case Exchange::Result::Refused:
        if (!report.bandProblems.isEmpty()) {
            // Every channel that does not fit the band is described and joined with "; ".
            QStringList channels;
            for (const BandCheck::Problem &problem : report.bandProblems)
                channels << problem.describe(report.band);
            return QStringLiteral("refused, nothing was written: ") +
                   channels.join(QStringLiteral("; "));
        }
        return QStringLiteral("refused: ") + report.failureText();
    case Exchange::Result::Mismatch:
        return QStringLiteral("mismatch: ") + report.failure.english();
    case Exchange::Result::Failed:
        break;
    }
    // For Failed, the text depends on how far the write got; notVerified is checked before the
    // amount written.
    const QString why = report.failure.english();
    if (report.notVerified)
        return QStringLiteral("not verified: ") + why;
    switch (report.written) {
    case Exchange::Written::Nothing:
        return QStringLiteral("not written: ") + why;
    case Exchange::Written::Partly:
        return QStringLiteral("partly written: ") + report.failureText();
    case Exchange::Written::Whole:
        break;
    }
    // Reached when the write was whole and still failed.
    return QStringLiteral("failed: ") + report.failureText();
}
