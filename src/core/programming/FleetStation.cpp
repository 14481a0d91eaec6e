/*
 * Runs one fleet run per lane at once, each on a QThread of its own, driven by a Worker that makes
 * the lane's link, its copy of the configuration and its FleetRun on that thread. The worker turns
 * each signal of its run into a call queued to the station's thread, which updates the lane's
 * LaneStatus and the radios list and re-emits it as a station signal. start() checks the lanes,
 * the configuration and the log once, then starts the threads; laneFinished() counts the lanes
 * down and, when the last one ends, joins the threads and works out the overall ending. The lanes
 * share m_config, which each copies as its lane begins, and, when there is more than one lane, the
 * radio numbers and the log lock.
 */
#include "core/programming/FleetStation.h"

#include "core/ports/PortMap.h"
#include "core/radio/MemoryMap.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/Workspace.h"

#include <QEventLoop>
#include <QThread>

#include <algorithm>


// One lane: lives on the lane's thread, makes the link, the copy of the
// configuration and the run there, runs it, and takes them down there
// again. It tells the station what happens by calls queued to the
// station's thread.
class FleetStation::Worker : public QObject
{
public:
    Worker(FleetStation &station, int lane) : m_station(station), m_lane(lane) {}

    void go()
    {
        // Skips the lane when stop() has already run on this thread.
        if (!m_stopped)
            runLane();
        // Whatever the maker made goes on this thread, as it came.
        qDeleteAll(children());
        // Ends the thread's event loop, so the waits on this thread in laneFinished() and the
        // destructor can return.
        QThread::currentThread()->quit();
    }

    void stop()
    {
        m_stopped = true;
        // m_run is set only while run() is under way; stop() is queued to this thread, so it
        // reaches the run only while run() lets this thread handle events.
        if (m_run)
            m_run->requestStop();
    }

private:
    // Queued to the station: runs there, in the order told.
    template <typename Call> void tell(Call call)
    {
        // Queued calls to one receiver run in the order they were queued, so the station sees a
        // lane's states, progress and radios in the order the run emitted them.
        QMetaObject::invokeMethod(&m_station, std::move(call), Qt::QueuedConnection);
    }

    void runLane()
    {
        FleetStation &station = m_station;
        const int lane = m_lane;
        // A copy of the configuration made on this thread, so the lane never reads the one the
        // other lanes read while they run.
        Workspace config;
        config.adoptConfigurationOf(*station.m_config);
        SerialLink *link = station.m_makeLink
                               ? station.m_makeLink(lane, config, this)
                               : new SerialLink([&config] { return config.singlePort(); }, this);
        FleetRun run(*link, config);
        FleetRun::Options options = station.m_options;
        options.portName = station.m_lanes.at(lane).portName;
        run.setOptions(options);
        // A lone lane counts its own radios, as a run on one port does.
        if (station.m_lanes.size() > 1)
            run.setNumbers(station.m_numbers);
        run.setLogLock(&station.m_logLock);
        if (station.m_clock)
            run.setClock(station.m_clock);
        // A plain pointer captured by the queued lambdas; they run on the station's thread, not on
        // this one.
        FleetStation *to = &station;
        QObject::connect(&run, &FleetRun::stateChanged, this,
                         [this, to, lane](FleetRun::State state, int number) {
                             tell([to, lane, state, number] {
                                 LaneStatus &status = to->m_status[lane];
                                 status.state = state;
                                 // A signal with number 0 keeps the number already shown for the
                                 // lane.
                                 if (number > 0)
                                     status.number = number;
                                 if (state == FleetRun::State::Writing)
                                     status.progress = 0;
                                 Q_EMIT to->laneStateChanged(lane, state, number);
                             });
                         });
        QObject::connect(
            &run, &FleetRun::progressChanged, this, [this, to, lane](int value, int maximum) {
                tell([to, lane, value, maximum] {
                    // Truncated to a whole percent: 30 of 120 gives 25; a maximum of 0 gives 0
                    // rather than dividing by zero.
                    to->m_status[lane].progress = maximum > 0 ? value * 100 / maximum : 0;
                    Q_EMIT to->laneProgressChanged(lane, value, maximum);
                });
            });
        QObject::connect(&run, &FleetRun::radioDone, this,
                         [this, to, lane](const FleetRun::Radio &radio) {
                             // The radio is captured by value, since the reference it arrives by
                             // lasts only as long as the emission.
                             tell([to, lane, radio] {
                                 to->m_radios.append(radio);
                                 to->m_radioLanes.append(lane);
                                 LaneStatus &status = to->m_status[lane];
                                 status.lastFailed = !radio.ok;
                                 ++status.done;
                                 Q_EMIT to->radioDone(lane, radio);
                             });
                         });
        QObject::connect(&run, &FleetRun::portTrouble, this,
                         [this, to, lane](const QString &reason) {
                             tell([to, lane, reason] { Q_EMIT to->lanePortTrouble(lane, reason); });
                         });
        // Runs before m_run is set and before the run starts, so the set-up can make its own
        // connections to the run.
        if (station.m_setUp)
            station.m_setUp(lane, run);

        m_run = &run;
        const Ending ending = run.run(station.m_lanes.at(lane).device);
        // Cleared before the run goes out of scope, so a later stop() does not reach a destroyed
        // run.
        m_run = nullptr;
        link->close();
        // A reason is passed on only for the two endings that carry one.
        const QString reason = ending == Ending::PortError  ? run.portErrorReason()
                               : ending == Ending::LogError ? run.logError()
                                                            : QString();
        const QString unlogged = run.unloggedLine();
        // Queued after every earlier tell, so the station has every radio of this lane before it
        // learns that the lane ended.
        tell([to, lane, ending, reason, unlogged] {
            to->laneFinished(lane, ending, reason, unlogged);
        });
    }

    FleetStation &m_station;
    const int m_lane;
    FleetRun *m_run = nullptr;
    bool m_stopped = false;
};

FleetStation::FleetStation(QObject *parent) : QObject(parent) {}

FleetStation::~FleetStation()
{
    // Stops the lanes and joins their threads before the workers and threads are deleted.
    requestStop();
    for (QThread *thread : std::as_const(m_threads))
        thread->wait();
    qDeleteAll(m_workers);
    qDeleteAll(m_threads);
}

QString FleetStation::laneConflict(const QList<Lane> &lanes)
{
    if (lanes.isEmpty())
        return QStringLiteral("no port given");
    for (int a = 0; a < lanes.size(); ++a) {
        for (int b = a + 1; b < lanes.size(); ++b) {
            // Each pair is compared once; the first pair naming one device is reported, with the
            // second lane's device in the message.
            if (PortMap::sameDevice(lanes.at(a).device, lanes.at(b).device))
                return QStringLiteral("%1 and %2 are the same device (%3)")
                    .arg(lanes.at(a).portName, lanes.at(b).portName, lanes.at(b).device);
        }
    }
    return QString();
}

std::optional<FleetStation::Ending> FleetStation::start(const Workspace &workspace)
{
    // A second start while lanes run changes nothing and gives Stopped.
    if (m_running)
        return Ending::Stopped;
    // The threads and workers of the previous run are deleted here, not when that run ended.
    for (QThread *thread : std::as_const(m_threads))
        thread->wait();
    qDeleteAll(m_workers);
    qDeleteAll(m_threads);
    m_workers.clear();
    m_threads.clear();
    m_radios.clear();
    m_radioLanes.clear();
    m_unloggedLines.clear();
    m_logError.clear();
    m_stopping = false;
    m_status = QList<LaneStatus>(m_lanes.size());

    // Checked in this order: conflicting lanes, then the configuration (a check run writes
    // nothing, so it skips validation), then the log; any of them returns before a thread starts.
    m_conflict = laneConflict(m_lanes);
    if (!m_conflict.isEmpty())
        return Ending::PortError;
    // Checked once here, so that no lane starts with a configuration or a
    // log that none of them could use.
    m_problems = m_options.check ? QList<MemoryMap::CellProblem>() : MemoryMap::validate(workspace);
    if (!m_problems.isEmpty())
        return Ending::Refused;
    FleetLog log(m_options.logPath,
                 m_options.check ? FleetLog::Kind::Check : FleetLog::Kind::Write);
    if (!log.check()) {
        m_logError = log.errorString();
        return Ending::LogError;
    }

    // Kept until the last lane has ended, since each lane copies it on its own thread once its
    // worker starts.
    m_config = std::make_unique<Workspace>();
    m_config->adoptConfigurationOf(workspace);
    // New numbers for each start; a count of 0 never runs out.
    m_numbers = std::make_shared<RadioNumbers>(m_options.count);
    m_running = true;
    m_lanesRunning = int(m_lanes.size());
    for (int lane = 0; lane < m_lanes.size(); ++lane) {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("lane %1").arg(lane + 1));
        auto *worker = new Worker(*this, lane);
        // Moved before the thread starts, so go() is queued to the worker on the lane's thread and
        // runs there.
        worker->moveToThread(thread);
        m_threads.append(thread);
        m_workers.append(worker);
        thread->start();
        QMetaObject::invokeMethod(
            worker, [worker] { worker->go(); }, Qt::QueuedConnection);
    }
    return std::nullopt;
}

FleetStation::Ending FleetStation::run(const Workspace &workspace)
{
    // A refused start returns its ending at once; finished() will not come.
    if (const std::optional<Ending> refused = start(workspace))
        return *refused;
    Ending ending = Ending::Done;
    QEventLoop loop;
    connect(this, &FleetStation::finished, &loop, [&](Ending end) {
        ending = end;
        loop.quit();
    });
    loop.exec();
    return ending;
}

void FleetStation::requestStop()
{
    // Does nothing when no lane runs; m_stopping makes the overall ending Stopped unless a log
    // error or all-port errors take precedence.
    if (!m_running)
        return;
    m_stopping = true;
    for (Worker *worker : std::as_const(m_workers))
        QMetaObject::invokeMethod(
            worker, [worker] { worker->stop(); }, Qt::QueuedConnection);
}

void FleetStation::laneFinished(int lane, Ending ending, const QString &reason,
                                const QString &unlogged)
{
    LaneStatus &status = m_status[lane];
    status.ended = true;
    status.ending = ending;
    status.reason = reason;
    if (ending == Ending::LogError) {
        // The log is everyone's: the other lanes end before their next radio.
        if (m_logError.isEmpty())
            m_logError = reason;
        if (!unlogged.isEmpty())
            m_unloggedLines << unlogged;
        requestStop();
    }
    Q_EMIT laneEnded(lane, ending, reason);
    // Only the call for the last lane to end goes on.
    if (--m_lanesRunning > 0)
        return;

    for (QThread *thread : std::as_const(m_threads))
        thread->wait();
    m_running = false;
    m_config.reset();
    const auto any = [this](Ending kind) {
        return std::any_of(m_status.cbegin(), m_status.cend(),
                           [kind](const LaneStatus &s) { return s.ending == kind; });
    };
    const bool allPortErrors =
        std::all_of(m_status.cbegin(), m_status.cend(),
                    [](const LaneStatus &s) { return s.ending == Ending::PortError; });
    // A log error on any lane wins, then port errors on every lane, then a stop: with two lanes, a
    // port error on one and Done on the other gives Done.
    const Ending overall = any(Ending::LogError) ? Ending::LogError
                           : allPortErrors       ? Ending::PortError
                           : m_stopping          ? Ending::Stopped
                                                 : Ending::Done;
    Q_EMIT finished(overall);
}

int FleetStation::writtenCount() const
{
    return int(std::count_if(m_radios.cbegin(), m_radios.cend(),
                             [](const FleetRun::Radio &radio) { return radio.ok; }));
}

int FleetStation::failedCount() const
{
    return int(m_radios.size()) - writtenCount();
}

int FleetStation::sameCount() const
{
    return int(std::count_if(m_radios.cbegin(), m_radios.cend(), [](const FleetRun::Radio &radio) {
        // A radio that was read and shows no differences; used for check runs.
        return radio.ok && radio.entry.differences.isEmpty();
    }));
}
