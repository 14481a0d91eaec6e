#include "cli/CliShared.h"
#include "cli/CliTool.h"
#include "cli/Commands.h"
#include "cli/InterruptWatch.h"
#include "core/files/LineAppend.h"
#include "core/programming/FleetRun.h"
#include "core/radio/LinkTrace.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/Workspace.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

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
    LogOnSecondInterrupt(const LogOnSecondInterrupt &) = delete;
    LogOnSecondInterrupt &operator=(const LogOnSecondInterrupt &) = delete;

    InterruptWatch::LastLine line(const QString &reason)
    {
        InterruptWatch::LastLine last;
        last.line = m_run.partlyWrittenLine(reason).toUtf8();
        if (last.line.isEmpty())
            return last;
        if (m_fd < 0) {
            m_fd = LineAppend::open(m_run.options().logPath);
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

// One configuration into many radios, one after another, each logged.
int run(Workspace &workspace, const Invocation &inv)
{
    const int opened = openFile(workspace, inv.file);
    if (opened != CliTool::Success)
        return opened;
    Line line;
    if (const int code = setUpLine(workspace, inv, &line))
        return code;
    const Port &port = line.port;
    const QString &device = port.device;
    FleetRun run(*line.link, workspace);
    FleetRun::Options options;
    options.write.backup = inv.backup;
    options.write.verify = inv.verify;
    options.write.backupDir = inv.backupDir;
    options.count = inv.count;
    options.check = inv.check;
    options.logPath = !inv.log.isEmpty() ? inv.log
                      : inv.check        ? QStringLiteral("fleet-check.csv")
                                         : QStringLiteral("fleet-log.csv");
    options.portName = port.name;
    run.setOptions(options);
    const QString logName = QDir::toNativeSeparators(QFileInfo(options.logPath).absoluteFilePath());
    // Ctrl+C ends the run between two steps; a radio being written is taken
    // out of programming mode first.
    // A radio being written is written whole first; a second Ctrl+C then
    // ends the tool at once, logs that radio as partly written and says
    // what it holds.
    LogOnSecondInterrupt lastLine(run, logName);
    const InterruptWatch interrupt([&run] { run.requestStop(); });
    sayPartlyWrittenOnSecondInterrupt(
        run.safeWrite(), [&lastLine](const QString &reason) { return lastLine.line(reason); });
    const bool check = inv.check;
    QObject::connect(&run, &FleetRun::stateChanged, [check](FleetRun::State state, int number) {
        if (state == FleetRun::State::Waiting)
            printLine(stderr, QStringLiteral("waiting for radio %1…").arg(number));
        else if (state == FleetRun::State::Writing)
            printLine(stderr, (check ? QStringLiteral("checking radio %1…")
                                     : QStringLiteral("writing radio %1…"))
                                  .arg(number));
        else if (state == FleetRun::State::Finishing)
            printLine(stderr, QStringLiteral("stop asked for: finishing radio %1 first (Ctrl+C "
                                             "again ends at once and leaves it partly written)")
                                  .arg(number));
    });
    QObject::connect(&run, &FleetRun::radioDone, [](const FleetRun::Radio &radio) {
        const QString model = radio.entry.model.isEmpty()
                                  ? QString()
                                  : QStringLiteral(" (%1)").arg(radio.entry.model);
        // A failed radio is not to be missed among the others.
        printLine(stderr, radio.ok ? QStringLiteral("radio %1%2 %3; unplug it")
                                         .arg(radio.number)
                                         .arg(model, radio.entry.result)
                                   : QStringLiteral("radio %1%2 FAILED, set it aside: %3")
                                         .arg(radio.number)
                                         .arg(model, radio.entry.result));
        for (const QString &difference : radio.entry.differences)
            printLine(stderr, QStringLiteral("  ") + difference);
    });

    const FleetRun::Ending ending = run.run(device);
    switch (ending) {
    case FleetRun::Ending::Refused:
        return refuseCells(run.problems());
    case FleetRun::Ending::PortError:
        return fail(CliTool::PortError,
                    QStringLiteral("cannot open %1: %2").arg(device, run.portErrorReason()));
    case FleetRun::Ending::LogError: {
        const int code =
            fail(CliTool::FileError,
                 QStringLiteral("cannot write the log %1: %2").arg(logName, run.logError()));
        // The radio's line, for the user to keep.
        if (!run.unloggedLine().isEmpty())
            printLine(stderr, run.unloggedLine());
        return code;
    }
    case FleetRun::Ending::Done:
    case FleetRun::Ending::Stopped:
        break;
    }
    if (inv.check) {
        printLine(stderr, QStringLiteral("%1 checked: %2 same, %3 differ, %4 not read; log in %5")
                              .arg(run.radios().size())
                              .arg(run.sameCount())
                              .arg(run.differingCount())
                              .arg(run.failedCount())
                              .arg(logName));
        return run.sameCount() == run.radios().size() ? CliTool::Success : CliTool::Different;
    }
    printLine(stderr, QStringLiteral("%1 written, %2 failed; log in %3")
                          .arg(run.writtenCount())
                          .arg(run.failedCount())
                          .arg(logName));
    return run.failedCount() == 0 ? CliTool::Success : CliTool::ExchangeFailed;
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
     {"fleet FILE.q42 --check --port DEVICE", "check many radios against the file, one after\n"
                                              "another: each is read (nothing is written),\n"
                                              "compared and logged as same or differs"}},
    {"port", "single-port", "admin", "no-backup", "no-verify", "backup-dir", "trace", "count",
     "log", "fast", "no-fast", "check"},
    1,
    run,
};
