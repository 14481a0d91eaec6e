#include "core/programming/FleetRun.h"

#include "core/radio/Exchange.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/ConfigurationDiff.h"
#include "core/workspace/Workspace.h"

#include <algorithm>

namespace
{

// A wait between two handshakes is cut into slices, so a stop ends it soon.
constexpr int SliceMs = 50;

} // namespace

FleetRun::FleetRun(SerialLink &link, Workspace &workspace, QObject *parent)
    : QObject(parent), m_link(link), m_workspace(workspace), m_write(link, workspace),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    connect(&m_write, &SafeWrite::progressChanged, this, &FleetRun::progressChanged);
    connect(&m_write, &SafeWrite::stopDeferred, this,
            [this] { Q_EMIT stateChanged(State::Finishing, m_radios.size() + 1); });
}

int FleetRun::writtenCount() const
{
    return int(std::count_if(m_radios.cbegin(), m_radios.cend(),
                             [](const Radio &radio) { return radio.ok; }));
}

int FleetRun::sameCount() const
{
    return int(std::count_if(m_radios.cbegin(), m_radios.cend(), [](const Radio &radio) {
        return radio.ok && radio.entry.differences.isEmpty();
    }));
}

int FleetRun::failedCount() const
{
    return int(m_radios.size()) - writtenCount();
}

void FleetRun::requestStop()
{
    if (!m_running)
        return;
    m_stopRequested = true;
    m_write.requestStop();
    if (m_reader)
        m_reader->requestStop();
}

FleetRun::Ending FleetRun::run(const QString &devicePath)
{
    if (m_running)
        return Ending::Stopped;
    m_running = true;
    m_stopRequested = false;
    m_devicePath = devicePath;
    m_radios.clear();
    m_portErrorReason.clear();
    m_logError.clear();
    const auto finish = [this](Ending ending) {
        m_running = false;
        return ending;
    };

    // Checked as a write checks it, before the first radio.
    m_problems =
        m_options.check ? QList<MemoryMap::CellProblem>() : MemoryMap::validate(m_workspace);
    if (!m_problems.isEmpty())
        return finish(Ending::Refused);
    FleetLog log(m_options.logPath,
                 m_options.check ? FleetLog::Kind::Check : FleetLog::Kind::Write);
    if (!log.check()) {
        m_logError = log.errorString();
        return finish(Ending::LogError);
    }
    m_link.close();
    if (!m_link.open(devicePath)) {
        m_portErrorReason = m_link.errorString();
        return finish(Ending::PortError);
    }

    for (int number = 1; m_options.count <= 0 || number <= m_options.count; ++number) {
        Q_EMIT stateChanged(State::Waiting, number);
        if (!waitFor(true, number))
            return finish(Ending::Stopped);
        Q_EMIT stateChanged(State::Writing, number);
        const Radio radio =
            m_options.check ? checkOne(number, devicePath) : writeOne(number, devicePath);
        m_radios.append(radio);
        if (!log.append(radio.entry)) {
            m_logError = log.errorString();
            Q_EMIT radioDone(radio);
            return finish(Ending::LogError);
        }
        Q_EMIT radioDone(radio);
        if (m_stopRequested)
            return finish(Ending::Stopped);
        Q_EMIT stateChanged(State::Leaving, number);
        if (!waitFor(false, number))
            return finish(Ending::Stopped);
    }
    return finish(Ending::Done);
}

bool FleetRun::waitFor(bool present, int number)
{
    Q_UNUSED(number)
    Exchange prober(m_link, m_workspace);
    int misses = 0;
    while (!m_stopRequested) {
        // The link's clock: the poll keeps its pace on a simulated line too.
        const quint32 started = m_link.ticks();
        const auto elapsed = [&] {
            return qint64(SerialLink::elapsedTicks(started, m_link.ticks()));
        };
        const Exchange::Presence presence = prober.probe(m_devicePath);
        if (presence == Exchange::Presence::PortError) {
            // An adapter pulled out: tried again at the next poll.
            Q_EMIT portTrouble(prober.portErrorReason());
            m_link.close();
        }
        if (present && presence == Exchange::Presence::Answered)
            return true;
        if (!present) {
            misses = presence == Exchange::Presence::Answered ? 0 : misses + 1;
            if (misses >= std::max(1, m_options.goneAfter))
                return true;
        }
        while (!m_stopRequested && elapsed() < m_options.pollMs)
            m_link.SysDelay(int(std::min<qint64>(SliceMs, m_options.pollMs - elapsed())));
    }
    return false;
}

FleetRun::Radio FleetRun::newRecord(int number, bool ok, const QString &devicePath) const
{
    Radio radio;
    radio.number = number;
    radio.ok = ok;
    radio.entry.time = m_clock ? m_clock() : QDateTime::currentDateTime();
    radio.entry.port = m_options.portName.isEmpty() ? devicePath : m_options.portName;
    return radio;
}

FleetRun::Radio FleetRun::writeOne(int number, const QString &devicePath)
{
    m_write.setOptions(m_options.write);
    if (m_clock)
        m_write.setClock(m_clock);
    const Exchange::Result result = m_write.run(devicePath);

    Radio radio = newRecord(number, result == Exchange::Result::Success, devicePath);
    FleetLog::Entry &entry = radio.entry;
    entry.model = m_write.radioModel();
    entry.band = m_write.radioBand();
    entry.administrator = m_workspace.administrator();
    entry.backupPath = m_write.backupPath();
    entry.result = resultText(m_write.report(), m_write.options().verify);
    if (!radio.ok)
        radio.failure = entry.result;
    return radio;
}

FleetRun::Radio FleetRun::checkOne(int number, const QString &devicePath)
{
    Workspace held;
    held.adoptSettingsOf(m_workspace);
    Exchange reader(m_link, held);
    connect(&reader, &Exchange::progressChanged, this, &FleetRun::progressChanged);
    m_reader = &reader;
    // Whatever the radio's band, every block is read.
    const Exchange::Result result = reader.run(Exchange::Direction::Backup, devicePath);
    m_reader = nullptr;

    Radio radio = newRecord(number, result == Exchange::Result::Success, devicePath);
    FleetLog::Entry &entry = radio.entry;
    entry.model = held.modelText();
    const QString band = reader.bandText();
    entry.band = band;
    if (!radio.ok) {
        const Exchange::Report report = reader.report();
        entry.result =
            result == Exchange::Result::PortError
                ? QStringLiteral("not read: cannot open the port: ") + report.portErrorReason
                : QStringLiteral("not read: ") + report.failureText();
        radio.failure = entry.result;
        return radio;
    }
    entry.administrator = held.info().administrator();
    // The radio's own band, listed or not.
    if (band != MemoryMap::noBandText() && held.bands().currentText() != band)
        held.bands().selectAdding(band);
    using Difference = ConfigurationDiff::Difference;
    for (const Difference &d : ConfigurationDiff::compare(m_workspace, held, m_workspace)) {
        if (d.kind != Difference::Administrator)
            entry.differences << ConfigurationDiff::describeHeld(d, m_workspace);
    }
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
    return QStringLiteral("failed: ") + report.failureText();
}
