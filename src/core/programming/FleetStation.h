#pragma once

#include "core/programming/FleetRun.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThread;
class SerialLink;
class Workspace;

// A programming station: one fleet run per port (a lane), all at once, so
// that one person keeps a radio programming on each cable while swapping
// the next. Each lane runs on a thread of its own, with its own link and its
// own copy of the configuration, so its waits are its own and never nest in
// another lane's; what the lanes share comes together here, on the
// station's thread, through signals: the radios done, the counts, the
// states. The log is shared too: each lane appends its radio's line itself
// before it goes on (a log that cannot be written ends the run before the
// next radio), one lane at a time. The count of radios counts over all
// lanes, each radio with a number of its own. A lane whose radio fails, or
// whose adapter is pulled, goes on as a single run does, the others never
// notice; a stop ends every lane between two steps.
class FleetStation : public QObject
{
    Q_OBJECT
public:
    using Ending = FleetRun::Ending;

    struct Lane {
        QString device;   // the device to open
        QString portName; // the port as the log and the user name it ("COM2")
    };

    // Where a lane stands, as the station last heard it.
    struct LaneStatus {
        FleetRun::State state = FleetRun::State::Waiting;
        int number = 0;   // the radio being written or just done (0: none yet)
        int progress = 0; // its write, 0 to 100
        bool lastFailed = false;
        bool ended = false;
        Ending ending = Ending::Done;
        QString reason; // the port error or log error that ended the lane
        int done = 0;   // radios done on this lane
    };

    // Makes a lane's link, on the lane's thread; the link (and whatever the
    // maker makes with it) is a child of owner, which lives on that thread
    // and goes with the lane. By default a link on the system's serial port
    // that follows the configuration's single-port mode.
    using LinkMaker =
        std::function<SerialLink *(int lane, const Workspace &config, QObject *owner)>;
    // Called on a lane's thread once its run is made, before it starts.
    using LaneSetUp = std::function<void(int lane, FleetRun &run)>;

    explicit FleetStation(QObject *parent = nullptr);
    // Stops the lanes and waits for them.
    ~FleetStation() override;

    // The options of every lane; the count counts radios over all lanes;
    // the port name is each lane's own.
    void setOptions(const FleetRun::Options &options) { m_options = options; }
    const FleetRun::Options &options() const { return m_options; }
    void setLanes(const QList<Lane> &lanes) { m_lanes = lanes; }
    const QList<Lane> &lanes() const { return m_lanes; }
    void setLinkMaker(LinkMaker maker) { m_makeLink = std::move(maker); }
    void setLaneSetUp(LaneSetUp setUp) { m_setUp = std::move(setUp); }
    // The time of each log line; called on the lanes' threads.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Why these lanes cannot run together: two of them name the same device
    // (by any of its names), or none is given. Empty when they can.
    static QString laneConflict(const QList<Lane> &lanes);

    // Starts every lane on a copy of the configuration and returns at once;
    // finished() tells when every lane has ended. Refused (problems()) when
    // the configuration cannot be written, LogError when the log cannot be
    // written, PortError when the lanes conflict (laneConflict()): then no
    // lane starts, nothing is sent, and the ending is returned here (and
    // finished() is not emitted). Otherwise nothing is returned.
    std::optional<Ending> start(const Workspace &workspace);
    // start() and then an event loop until every lane has ended.
    Ending run(const Workspace &workspace);
    bool isRunning() const { return m_running; }
    // Ends every lane between two steps (see FleetRun::requestStop).
    void requestStop();

    const QList<FleetRun::Radio> &radios() const { return m_radios; }
    // The lane of each radio of radios(), in the same order.
    const QList<int> &radioLanes() const { return m_radioLanes; }
    int writtenCount() const;
    int failedCount() const;
    int sameCount() const;
    int differingCount() const { return writtenCount() - sameCount(); }
    const LaneStatus &status(int lane) const { return m_status.at(lane); }
    const QList<MemoryMap::CellProblem> &problems() const { return m_problems; }
    QString logError() const { return m_logError; }
    // The lines the log could not take, for the user to keep.
    const QStringList &unloggedLines() const { return m_unloggedLines; }
    QString conflict() const { return m_conflict; }

Q_SIGNALS:
    void laneStateChanged(int lane, FleetRun::State state, int number);
    void laneProgressChanged(int lane, int value, int maximum);
    void radioDone(int lane, const FleetRun::Radio &radio);
    // A lane's port could not be opened while waiting; it goes on trying.
    void lanePortTrouble(int lane, const QString &reason);
    // A lane has ended: on its own (its port could not be opened at the
    // start, its log line could not be written) or with the others.
    void laneEnded(int lane, FleetRun::Ending ending, const QString &reason);
    // Every lane has ended: Done when the count was reached, Stopped on
    // request, LogError when a lane could not log its radio (the others are
    // then stopped), PortError when no lane could open its port.
    void finished(FleetRun::Ending ending);

private:
    class Worker;
    void laneFinished(int lane, Ending ending, const QString &reason, const QString &unlogged);

    FleetRun::Options m_options;
    QList<Lane> m_lanes;
    LinkMaker m_makeLink;
    LaneSetUp m_setUp;
    std::function<QDateTime()> m_clock;

    std::unique_ptr<Workspace> m_config; // the configuration the lanes copy
    std::shared_ptr<RadioNumbers> m_numbers;
    QMutex m_logLock;
    QList<QThread *> m_threads;
    QList<Worker *> m_workers;
    bool m_running = false;
    bool m_stopping = false;
    int m_lanesRunning = 0;

    QList<LaneStatus> m_status;
    QList<FleetRun::Radio> m_radios;
    QList<int> m_radioLanes;
    QList<MemoryMap::CellProblem> m_problems;
    QString m_logError;
    QStringList m_unloggedLines;
    QString m_conflict;
};
