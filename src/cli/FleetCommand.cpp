/*
 * Writes one channel file into many radios, or with --check compares them against it, on one or
 * more ports at once, each port a lane of a FleetStation. The ports are resolved and checked, and
 * the station gets its options and lanes. A local event loop then runs until the station finishes,
 * while its signals print progress and each radio's result on stderr. The first Ctrl+C asks the
 * station to stop; for a second one each lane keeps a LogOnSecondInterrupt ready. The ending and
 * the counts decide the exit code.
 */
#include "cli/CliShared.h"
#include "cli/CliTool.h"
#include "cli/Commands.h"
#include "cli/InterruptWatch.h"
#include "core/files/LineAppend.h"
#include "core/programming/FleetStation.h"
#include "core/radio/LinkTrace.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/Workspace.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <cerrno>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{

using namespace CliShared;

// The log line of the radio being written, kept ready for a second Ctrl+C
// that ends the tool at once: the signal handler appends it through a
// descriptor opened here beforehand (once the run has made the log), or
// prints it when it cannot. The descriptor stays open to the end of the
// command, after the watch that could use it.
class LogOnSecondInterrupt
{
public:
    // The fallback text is built here, in ordinary code, because the signal handler can only write
    // bytes prepared beforehand.
    LogOnSecondInterrupt(const FleetRun &run, const QString &logName)
        : m_run(run),
          m_otherwise(QStringLiteral("\nktprog-cli: cannot write the log %1").arg(logName).toUtf8())
    {
    }
    ~LogOnSecondInterrupt()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Not copyable: two copies would each close the same descriptor in their destructors.
    LogOnSecondInterrupt(const LogOnSecondInterrupt &) = delete;
    LogOnSecondInterrupt &operator=(const LogOnSecondInterrupt &) = delete;

    // Builds the LastLine for the handler. An empty line (nothing partly written) returns without
    // opening the log, and logLastLine then does nothing with it.
    InterruptWatch::LastLine line(const QString &reason)
    {
        InterruptWatch::LastLine last;
        last.line = m_run.partlyWrittenLine(reason).toUtf8();
        if (last.line.isEmpty())
            return last;
        // The log is opened here, outside the handler, on the first non-empty line. A failed open
        // leaves m_fd negative, so the next call tries again and replaces the stored error.
        if (m_fd < 0) {
            m_fd = LineAppend::open(m_run.options().logPath);
            // errno is taken at once, before a later call can change it; the handler turns it into
            // a reason.
            m_openError = m_fd < 0 ? errno : 0;
        }
        last.fd = m_fd;
        last.openError = m_openError;
        last.header = FleetLog::header();
        last.otherwise = m_otherwise;
        return last;
    }

private:
    const FleetRun &m_run;
    QByteArray m_otherwise;
    int m_fd = -1;
    int m_openError = 0;
};

// What a radio's line says, after the lane's port when there are several.
QString radioLine(const QString &lane, const FleetRun::Radio &radio)
{
    // Example: radio 3 with model M and result R gives "radio 3 (M) R; unplug it" or "radio 3 (M)
    // FAILED, set it aside: R". Without a model, the parentheses and their space are left out.
    const QString model =
        radio.entry.model.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(radio.entry.model);
    // A failed radio is not to be missed among the others.
    return lane + (radio.ok ? QStringLiteral("radio %1%2 %3; unplug it")
                                  .arg(radio.number)
                                  .arg(model, radio.entry.result)
                            : QStringLiteral("radio %1%2 FAILED, set it aside: %3")
                                  .arg(radio.number)
                                  .arg(model, radio.entry.result));
}

// One configuration into many radios, one after another on each port given
// (a lane each, all at once), each radio logged.
int run(Workspace &workspace, const Invocation &inv)
{
    const int opened = openFile(workspace, inv.file);
    if (opened != CliTool::Success)
        return opened;
    // Without --port there is one lane with an empty name, which stands for the port of the
    // settings.
    const QStringList given = inv.ports.isEmpty() ? QStringList{QString()} : inv.ports;
    const bool several = given.size() > 1;
    // One LinkTrace records the whole run, so a trace with several lanes is refused before any
    // port is resolved.
    if (several && !inv.trace.isEmpty())
        return fail(CliTool::UsageError,
                    QStringLiteral("--trace records one port: give a single --port with it"));
    QList<Port> ports;
    QList<FleetStation::Lane> lanes;
    for (const QString &named : given) {
        Port port;
        if (const int code = resolvePort(workspace, named, &port))
            return code;
        ports << port;
        lanes << FleetStation::Lane{port.device, port.name};
    }
    // A non-empty answer names the conflict, such as two --port options on one device, and nothing
    // starts.
    const QString conflict = FleetStation::laneConflict(lanes);
    if (!conflict.isEmpty())
        return fail(CliTool::UsageError,
                    QStringLiteral("%1: each --port must be a device of its own").arg(conflict));
    LinkTrace trace;
    if (const int code = openTrace(inv, &trace))
        return code;

    FleetStation station;
    FleetRun::Options options;
    options.write.backup = inv.backup;
    options.write.verify = inv.verify;
    options.write.backupDir = inv.backupDir;
    options.count = inv.count;
    options.check = inv.check;
    // An explicit --log wins; otherwise the default depends on --check. Both defaults are relative
    // to the current folder.
    options.logPath = !inv.log.isEmpty() ? inv.log
                      : inv.check        ? QStringLiteral("fleet-check.csv")
                                         : QStringLiteral("fleet-log.csv");
    station.setOptions(options);
    station.setLanes(lanes);
    // The station gets a link maker only with --trace. Each link it makes records into the trace
    // and reads the single-port setting from the configuration whenever it asks, so the trace and
    // that workspace must outlive the link.
    if (!inv.trace.isEmpty())
        station.setLinkMaker([&trace](int, const Workspace &config, QObject *owner) {
            auto *link = new SerialLink([&config] { return config.singlePort(); }, owner);
            link->setTrace(&trace);
            return link;
        });
    const QString logName = QDir::toNativeSeparators(QFileInfo(options.logPath).absoluteFilePath());
    // With several lanes each line names its lane.
    const auto laneText = [&ports, several](int lane) {
        return several ? ports.at(lane).name + QStringLiteral(": ") : QString();
    };

    // Ctrl+C ends the run between two steps; a radio being written is taken
    // out of programming mode first.
    // A radio being written is written whole first; a second Ctrl+C then
    // ends the tool at once, logs each radio being written as partly written
    // and says what it holds. Each lane sets up its own words, on its own
    // thread, as its run is made.
    std::vector<std::unique_ptr<LogOnSecondInterrupt>> lastLines(size_t(lanes.size()));
    // Declared after lastLines, so it is destroyed before them: the handler is gone before any log
    // descriptor closes.
    const InterruptWatch interrupt([&station] { station.requestStop(); });
    // Runs once per lane. Each call fills only its own slot of lastLines, which was sized before
    // the station started and is never resized, so lanes never touch each other's entries.
    station.setLaneSetUp([&](int lane, FleetRun &run) {
        lastLines[size_t(lane)] = std::make_unique<LogOnSecondInterrupt>(run, logName);
        LogOnSecondInterrupt *lastLine = lastLines[size_t(lane)].get();
        sayPartlyWrittenOnSecondInterrupt(
            run.safeWrite(), [lastLine](const QString &reason) { return lastLine->line(reason); },
            lane, laneText(lane));
    });
    const bool check = inv.check;
    // Example: lane B in check mode, state Writing, number 4 prints "B: checking radio 4…";
    // Waiting with number 0 prints the plain wait. Other states print nothing.
    QObject::connect(
        &station, &FleetStation::laneStateChanged,
        [&](int lane, FleetRun::State state, int number) {
            const QString at = laneText(lane);
            if (state == FleetRun::State::Waiting)
                printLine(stderr, number > 0
                                      ? at + QStringLiteral("waiting for radio %1…").arg(number)
                                      : at + QStringLiteral("waiting for a radio…"));
            else if (state == FleetRun::State::Writing)
                printLine(stderr, at + (check ? QStringLiteral("checking radio %1…")
                                              : QStringLiteral("writing radio %1…"))
                                           .arg(number));
            else if (state == FleetRun::State::Finishing)
                printLine(stderr, at + QStringLiteral("stop asked for: finishing radio %1 "
                                                      "first (Ctrl+C again ends at once and "
                                                      "leaves it partly written)")
                                           .arg(number));
        });
    QObject::connect(&station, &FleetStation::radioDone,
                     [&](int lane, const FleetRun::Radio &radio) {
                         printLine(stderr, radioLine(laneText(lane), radio));
                         for (const QString &difference : radio.entry.differences)
                             printLine(stderr, QStringLiteral("  ") + difference);
                     });
    // A lane that cannot open its port is out of the run; the others go on.
    QObject::connect(
        &station, &FleetStation::laneEnded,
        [&](int lane, FleetRun::Ending ending, const QString &reason) {
            // A single lane's port error is reported after the loop, so only several-lane runs
            // print it here.
            if (several && ending == FleetRun::Ending::PortError)
                printLine(stderr, QStringLiteral("%1: cannot open %2: %3; this port is "
                                                 "out of the run")
                                      .arg(ports.at(lane).name, ports.at(lane).device, reason));
        });

    // start returns an ending only when it refuses to begin; then no loop runs and that ending
    // goes to the switch below.
    FleetRun::Ending ending = FleetRun::Ending::Done;
    if (const std::optional<FleetRun::Ending> refused = station.start(workspace)) {
        ending = *refused;
    } else {
        // The lanes are started: Ctrl+C goes to them from now on.
        const InterruptWatch::LeftToWorkers leftToLanes;
        // While leftToLanes lives, this thread blocks SIGINT and SIGTERM, so they reach a lane
        // thread; the old mask returns once the loop has ended.
        QEventLoop loop;
        QObject::connect(&station, &FleetStation::finished, &loop, [&](FleetRun::Ending end) {
            ending = end;
            loop.quit();
        });
        loop.exec();
    }
    switch (ending) {
    case FleetRun::Ending::Refused:
        return refuseCells(station.problems());
    case FleetRun::Ending::PortError:
        if (!several)
            return fail(CliTool::PortError,
                        QStringLiteral("cannot open %1: %2")
                            .arg(ports.first().device, station.status(0).reason));
        // Reached with several lanes, whose own failures laneEnded has already printed one by one.
        return fail(CliTool::PortError, QStringLiteral("no port of the run could be opened"));
    case FleetRun::Ending::LogError: {
        // The error is printed first and its code kept, so the unlogged radio lines follow it on
        // stderr.
        const int code =
            fail(CliTool::FileError,
                 QStringLiteral("cannot write the log %1: %2").arg(logName, station.logError()));
        // The radios' lines, for the user to keep.
        for (const QString &line : station.unloggedLines())
            printLine(stderr, line);
        return code;
    }
    case FleetRun::Ending::Done:
    case FleetRun::Ending::Stopped:
        break;
    }
    if (several) {
        // Each lane's share, then the whole.
        for (int lane = 0; lane < lanes.size(); ++lane) {
            int ok = 0, failed = 0, same = 0;
            // radios() and radioLanes() run in step: entry i of radioLanes() is the lane of entry
            // i of radios().
            for (int i = 0; i < station.radios().size(); ++i) {
                if (station.radioLanes().at(i) != lane)
                    continue;
                const FleetRun::Radio &radio = station.radios().at(i);
                (radio.ok ? ok : failed) += 1;
                // Only a good radio with no differences counts as the same; a failed one counts as
                // not read.
                same += radio.ok && radio.entry.differences.isEmpty() ? 1 : 0;
            }
            // Example: a lane with 3 good radios, 2 of them without differences, and 2 failed
            // prints "A: 5 checked: 2 same, 1 differ, 2 not read", or "A: 3 written, 2 failed"
            // when writing.
            printLine(stderr, check
                                  ? QStringLiteral("%1%2 checked: %3 same, %4 differ, %5 not read")
                                        .arg(laneText(lane))
                                        .arg(ok + failed)
                                        .arg(same)
                                        .arg(ok - same)
                                        .arg(failed)
                                  : QStringLiteral("%1%2 written, %3 failed")
                                        .arg(laneText(lane))
                                        .arg(ok)
                                        .arg(failed));
        }
    }
    if (inv.check) {
        printLine(stderr, QStringLiteral("%1 checked: %2 same, %3 differ, %4 not read; log in %5")
                              .arg(station.radios().size())
                              .arg(station.sameCount())
                              .arg(station.differingCount())
                              .arg(station.failedCount())
                              .arg(logName));
        // Success only when every radio read matches; a run stopped before any radio gives 0 == 0
        // and also succeeds.
        return station.sameCount() == station.radios().size() ? CliTool::Success
                                                              : CliTool::Different;
    }
    printLine(stderr, QStringLiteral("%1 written, %2 failed; log in %3")
                          .arg(station.writtenCount())
                          .arg(station.failedCount())
                          .arg(logName));
    // Only failedCount decides: none gives Success, even for a run that wrote no radio, and any
    // gives ExchangeFailed.
    return station.failedCount() == 0 ? CliTool::Success : CliTool::ExchangeFailed;
}

} // namespace

const CommandRecord fleetCommand = {
    "fleet",
    Invocation::Command::Fleet,
    {{"fleet FILE.q42 --port DEVICE", "write the channel file into many radios, one\n"
                                      "after another: plug in and switch on each\n"
                                      "radio, wait for \"unplug it\", next; each is\n"
                                      "logged (--log, default fleet-log.csv here);\n"
                                      "Ctrl+C or --count N ends the run"},
     {"fleet FILE.q42 --port A --port B ...", "the same on several cables at once: each port\n"
                                              "takes its own row of radios; --count N counts\n"
                                              "the radios of all ports together"},
     {"fleet FILE.q42 --check --port DEVICE", "check many radios against the file, one after\n"
                                              "another: each is read (nothing is written),\n"
                                              "compared and logged as same or differs"}},
    {"port", "single-port", "admin", "no-backup", "no-verify", "backup-dir", "trace", "count",
     "log", "fast", "no-fast", "check"},
    1,
    run,
};
