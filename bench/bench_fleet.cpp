// Radios per hour of a fleet run: one configuration written into a row of
// virtual radios, each with its backup and read-back (the safe write's own
// options), with the full pauses and with fast transfer, for a few swap
// times. A swap is what the hands need: the radio stays StayMs after its
// last session (the dealer unplugs it as soon as told), then the next
// radio comes the rest of the swap time later.
//
// The row runs on the simulated line, so every time here is the line's own
// clock (the radio's SimClock, which the link's waits move on at 9600 bit/s)
// and a whole table takes well under a second. One shorter run on a real
// pseudo-terminal at line rate, beside the same run simulated, shows how far
// the simulated figures are from the real ones.
//
// Each row starts with a radio already on the line, which only starts the
// run: it is written but not counted, as its arrival is the run's start. The
// radios counted each come onto the line as a dealer plugs them in, and each
// radio's cycle ends when the next one arrives (one more radio comes after
// the last counted, and is not written). Per radio:
//   noticed   arrival to the start of its write (the polls that find it, the
//             read that tells it from the radio before),
//   program   arrival to "unplug it" (FleetRun::radioDone),
//   cycle     arrival to the next arrival;
// radios per hour is the count over the sum of their cycles.
//
// A swap quicker than the silence that tells a radio has gone (2 s) puts the
// next radio on the line while the run still polls for the last one to
// leave: it is found by the next poll and told apart by a read of its
// information block. After a slower swap the run waits for a radio with its
// slower polls (1 s apart) and writes the one that answers at once. The
// swaps are all alike, so the radios all arrive at the same point between
// two polls: "noticed" is one sample of that wait, not its mean.
//
// Then several cables at once: a station of 1, 2 and 4 lanes, each lane a
// row of radios of its own on a pseudo-terminal paced at line rate (the
// radios served by this program's main thread, each lane on its own
// thread), all rows alike. Real time from the start to the last radio done,
// radios per hour over all lanes, the wall time against one lane's, and the
// CPU time of the whole process (lanes and virtual radios) per radio.
//
// Usage: bench_fleet [radios] [radios on the pseudo-terminal] [radios per lane]
//        (default 6 on the simulated line, 2 on the pseudo-terminal, 3 per
//        lane; 0 leaves the pseudo-terminal or the lanes out)
// Expected: the simulated and the real figures within a few percent; the
// program's share of a cycle falls as the swap time grows; four lanes take
// at most 1.3 times the wall time of one (close to four times the radios per
// hour), at no more CPU per radio than one lane.

#include "core/programming/FleetRun.h"
#include "core/programming/FleetStation.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/Workspace.h"
#include "sim/VirtualRadio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace
{

// How long a radio stays after its last session: the hands take it away as
// soon as the run says so. The virtual radio counts its stay from the end of
// every session, the write's own too, so the stay has to outlast the pause
// between the write and the read-back (about 0.45 s with the full pauses):
// a shorter one takes the radio away before its read-back.
constexpr int StayMs = 500;
// A run that has not ended this long after the time its radios should take
// is stopped, so a run that waits for ever shows as one that failed.
constexpr int SpareMsPerRadio = 20000;
const int SwapMs[] = {1000, 3000, 6000};

enum class Line { Simulated, PseudoTerminal };

struct Figures {
    int failures = 0;     // of all the radios written, the first included
    double noticedMs = 0; // means per counted radio
    double programMs = 0;
    double cycleMs = 0;
    bool complete = false; // every counted radio's times are known

    double perHour() const { return cycleMs > 0 ? 3600000 / cycleMs : 0; }
    double share() const { return cycleMs > 0 ? 100 * programMs / cycleMs : 0; }
};

// The configuration every radio gets: the program's own on a first start,
// in the band of the virtual radio.
void prepare(Workspace &workspace, bool fast)
{
    workspace.bands().add(QStringLiteral("400-470MHz"));
    workspace.setAdministrator(QStringLiteral("BENCH"));
    workspace.setFastTransfer(fast);
}

// A row of `radios` counted radios (and the two that are not) swapped in
// `swapMs`, written by a fleet run with the default options.
Figures runRow(Line line, int radios, int swapMs, bool fast)
{
    Figures figures;
    QTemporaryDir dir;
    VirtualRadio radio;
    SerialLink link;
    std::function<double()> nowMs;
    QElapsedTimer real;
    real.start();
    // On the simulated line the clock moves only in the link's waits.
    if (line == Line::Simulated) {
        radio.startSimulated();
        link.setPort(radio.linkPort());
        nowMs = [&radio] { return radio.simClock().now() / 1e6; };
    } else {
        if (!radio.start()) {
            std::fprintf(stderr, "bench_fleet: no pseudo-terminal: %s\n",
                         qPrintable(radio.errorString()));
            return figures;
        }
        radio.setPacing(true);
        nowMs = [&real] { return real.nsecsElapsed() / 1e6; };
    }
    const int rowSize = radios + 2;
    radio.setRowOfRadios(rowSize, StayMs, swapMs - StayMs);

    Workspace workspace;
    prepare(workspace, fast);
    FleetRun run(link, workspace);
    FleetRun::Options options;
    options.write.backupDir = dir.filePath(QStringLiteral("backups"));
    options.count = radios + 1;
    options.logPath = dir.filePath(QStringLiteral("fleet-log.csv"));
    run.setOptions(options);

    // By the radio of the row (1 = the one that starts the run).
    QMap<int, double> arrived;
    QMap<int, double> noticed;
    QMap<int, double> done;
    arrived[1] = nowMs();
    QObject::connect(&radio, &VirtualRadio::radioArrived, &radio,
                     [&](int number) { arrived[number] = nowMs(); });
    QObject::connect(&run, &FleetRun::stateChanged, &run, [&](FleetRun::State state, int) {
        if (state == FleetRun::State::Writing)
            noticed[radio.rowRadio()] = nowMs();
    });
    // The run polls all the time, so every frame is a moment to see whether
    // it has outlasted its time.
    const double deadlineMs = nowMs() + double(options.count) * (swapMs + SpareMsPerRadio);
    bool overdue = false;
    QObject::connect(&radio, &VirtualRadio::commandReceived, &radio, [&] {
        if (!overdue && nowMs() > deadlineMs) {
            overdue = true;
            run.requestStop();
        }
    });
    QObject::connect(&run, &FleetRun::radioDone, &run, [&](const FleetRun::Radio &written) {
        done[radio.rowRadio()] = nowMs();
        if (!written.ok)
            std::fprintf(stderr, "bench_fleet: radio %d: %s\n", written.number,
                         qPrintable(written.failure));
    });

    const FleetRun::Ending ending = run.run(radio.devicePath());
    if (overdue)
        std::fprintf(stderr, "bench_fleet: the run had not ended after %.0f s; stopped\n",
                     (deadlineMs - arrived[1]) / 1000);
    else if (ending != FleetRun::Ending::Done)
        std::fprintf(stderr, "bench_fleet: the run ended early (%d)\n", int(ending));
    // The last counted radio's cycle ends when the next one arrives.
    const double limitMs = nowMs() + 2.0 * swapMs + 1000;
    while (!arrived.contains(rowSize) && nowMs() < limitMs) {
        const double before = nowMs();
        link.SysDelay(50);
        if (nowMs() == before)
            break; // a wait that ends at once: the line is lost
    }
    link.close();
    figures.failures = run.failedCount() + (options.count - int(run.radios().size()));

    for (int number = 2; number <= radios + 1; ++number) {
        if (!arrived.contains(number) || !noticed.contains(number) || !done.contains(number) ||
            !arrived.contains(number + 1))
            return figures;
        figures.noticedMs += (noticed[number] - arrived[number]) / radios;
        figures.programMs += (done[number] - arrived[number]) / radios;
        figures.cycleMs += (arrived[number + 1] - arrived[number]) / radios;
    }
    figures.complete = true;
    return figures;
}

void printHeader()
{
    std::printf("  swap  transfer   radios/h  noticed s  program s  cycle s  program share"
                "  failures\n");
}

void printRow(int swapMs, bool fast, const Figures &f, const char *note = "")
{
    if (!f.complete) {
        std::printf("  %4.1f  %-8s   incomplete (failures %d)%s\n", swapMs / 1000.0,
                    fast ? "fast" : "default", f.failures, note);
        return;
    }
    std::printf("  %4.1f  %-8s   %8.1f  %9.2f  %9.2f  %7.2f  %12.1f%%  %8d%s\n", swapMs / 1000.0,
                fast ? "fast" : "default", f.perHour(), f.noticedMs / 1000, f.programMs / 1000,
                f.cycleMs / 1000, f.share(), f.failures, note);
}

// The process's CPU time so far, all threads, in milliseconds.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct LaneFigures {
    int radios = 0; // done, over all lanes
    int failures = 0;
    double wallMs = 0;
    double cpuMs = 0;
    bool complete = false;
};

// `lanes` rows of `perLane` radios, each on a pseudo-terminal of its own,
// written by one station.
LaneFigures runLanes(int lanes, int perLane, int swapMs, bool fast)
{
    LaneFigures figures;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<VirtualRadio>> radios;
    QList<FleetStation::Lane> list;
    for (int lane = 0; lane < lanes; ++lane) {
        auto radio = std::make_unique<VirtualRadio>();
        if (!radio->start()) {
            std::fprintf(stderr, "bench_fleet: no pseudo-terminal: %s\n",
                         qPrintable(radio->errorString()));
            return figures;
        }
        radio->setPacing(true);
        radio->setRowOfRadios(perLane, StayMs, swapMs - StayMs);
        list << FleetStation::Lane{radio->devicePath(), QStringLiteral("COM%1").arg(lane + 1)};
        radios.push_back(std::move(radio));
    }
    Workspace workspace;
    prepare(workspace, fast);
    FleetStation station;
    FleetRun::Options options;
    options.write.backupDir = dir.filePath(QStringLiteral("backups"));
    options.count = lanes * perLane;
    options.logPath = dir.filePath(QStringLiteral("fleet-log.csv"));
    station.setOptions(options);
    station.setLanes(list);
    QObject::connect(&station, &FleetStation::radioDone, &station,
                     [](int lane, const FleetRun::Radio &radio) {
                         if (!radio.ok)
                             std::fprintf(stderr, "bench_fleet: lane %d, radio %d: %s\n", lane + 1,
                                          radio.number, qPrintable(radio.failure));
                     });
    // A station that waits for ever shows as one that failed.
    QTimer::singleShot(options.count * (swapMs + SpareMsPerRadio), &station,
                       [&station] { station.requestStop(); });

    QElapsedTimer wall;
    const double cpuBefore = cpuMs();
    wall.start();
    const FleetRun::Ending ending = station.run(workspace);
    figures.wallMs = wall.nsecsElapsed() / 1e6;
    figures.cpuMs = cpuMs() - cpuBefore;
    figures.radios = int(station.radios().size());
    figures.failures = station.failedCount() + (options.count - figures.radios);
    figures.complete = ending == FleetRun::Ending::Done && figures.radios == options.count;
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int radios = argc > 1 ? qMax(1, atoi(argv[1])) : 6;
    const int ptyRadios = argc > 2 ? qMax(0, atoi(argv[2])) : 2;

    std::printf("fleet run, backup and read-back on, %d radios counted per row; the radio stays "
                "%d ms after its last session, the rest of the swap it is away\n",
                radios, StayMs);
    std::printf("simulated line at 9600 bit/s, times on the line's own clock:\n");
    printHeader();
    int failures = 0;
    QElapsedTimer real;
    real.start();
    for (const int swapMs : SwapMs) {
        for (const bool fast : {false, true}) {
            const Figures f = runRow(Line::Simulated, radios, swapMs, fast);
            failures += f.failures + (f.complete ? 0 : 1);
            printRow(swapMs, fast, f);
        }
    }
    std::printf("(the table took %.1f s of real time)\n", real.nsecsElapsed() / 1e9);

    if (ptyRadios > 0) {
        const int swapMs = SwapMs[0];
        std::printf("\npseudo-terminal paced at 9600 bit/s, real time, beside the same row "
                    "simulated (%d radios counted):\n",
                    ptyRadios);
        printHeader();
        for (const bool fast : {false, true}) {
            const Figures simulated = runRow(Line::Simulated, ptyRadios, swapMs, fast);
            const Figures pty = runRow(Line::PseudoTerminal, ptyRadios, swapMs, fast);
            failures += simulated.failures + pty.failures + (simulated.complete ? 0 : 1) +
                        (pty.complete ? 0 : 1);
            printRow(swapMs, fast, simulated, "  simulated");
            char note[80] = "  pseudo-terminal";
            if (pty.complete && simulated.complete)
                std::snprintf(note, sizeof note,
                              "  pseudo-terminal: cycle %+.1f%% of the simulated",
                              100 * (pty.cycleMs / simulated.cycleMs - 1));
            printRow(swapMs, fast, pty, note);
        }
    }

    const int perLane = argc > 3 ? qMax(0, atoi(argv[3])) : 3;
    if (perLane > 0) {
        const int swapMs = SwapMs[0];
        std::printf("\nseveral cables at once: %d radios per lane, swap %.1f s, backup and "
                    "read-back on, pseudo-terminals paced at 9600 bit/s, real time:\n",
                    perLane, swapMs / 1000.0);
        std::printf("  lanes  transfer  radios   wall s   radios/h  wall vs 1 lane  "
                    "CPU ms/radio  CPU vs 1 lane  failures\n");
        for (const bool fast : {false, true}) {
            LaneFigures one;
            for (const int lanes : {1, 2, 4}) {
                const LaneFigures f = runLanes(lanes, perLane, swapMs, fast);
                if (lanes == 1)
                    one = f;
                failures += f.failures + (f.complete ? 0 : 1);
                const double perRadioCpu = f.radios > 0 ? f.cpuMs / f.radios : 0;
                const double oneCpu = one.radios > 0 ? one.cpuMs / one.radios : 0;
                std::printf("  %5d  %-8s  %6d  %7.1f  %9.1f  %13.2fx  %12.1f  %12.2fx  %8d%s\n",
                            lanes, fast ? "fast" : "default", f.radios, f.wallMs / 1000,
                            f.wallMs > 0 ? f.radios * 3600000.0 / f.wallMs : 0.0,
                            one.wallMs > 0 ? f.wallMs / one.wallMs : 0.0, perRadioCpu,
                            oneCpu > 0 ? perRadioCpu / oneCpu : 0.0, f.failures,
                            f.complete ? "" : "  incomplete");
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
