// ktprog-radio: the virtual radio as a program. It prints the device to open
// as the serial port and serves it until it is ended (Ctrl+C, SIGTERM) or
// vanishes on purpose.

#include "sim/VirtualRadio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// A connected socket pair: the signal handler writes to end 1 and the event loop watches end 0.
// Both stay -1 until quitOnSignals creates them.
int signalPipe[2] = {-1, -1};

// Only writes one byte, since write() may be called from a signal handler and Qt calls may not.
// The loop then does the real work. The result is ignored because a handler has no useful way to
// report a failed write.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop, so the program can save and close
// its side cleanly.
bool quitOnSignals(QCoreApplication &app)
{
    // If the pair cannot be made, no handler is installed, and main fails with "cannot catch
    // signals".
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    // The notifier is a child of app, so it is deleted with it and lives as long as the loop it
    // wakes.
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
        // The first signal turns the notifier off, so quit() runs once. Later signals only put
        // bytes into the socket, which nobody reads.
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    // The handlers are installed only after the notifier exists, so a signal always finds the loop
    // ready to hear it.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    // Both SIGINT and SIGTERM must be installed. If either fails, the whole setup counts as
    // failed.
    return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

// Returns 1 so that "return fail(...)" both prints the message and ends main with exit status 1.
int fail(const QString &message)
{
    std::fprintf(stderr, "ktprog-radio: %s\n", qPrintable(message));
    return 1;
}

// A whole number of at least 0 from an option, or -1.
int count(const QCommandLineParser &parser, const QString &option)
{
    // toInt fails on empty text, non-digits and values beyond int, and each of these gives -1. So
    // does a negative value: "3" gives 3, "-2" gives -1, "x" gives -1. Callers treat -1 as bad
    // input.
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    return ok && value >= 0 ? value : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The application must exist before the parser processes its arguments.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ktprog-radio"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A virtual KT-100 radio on a pseudo-terminal. Prints the device to open as the\n"
        "serial port, then answers the programming protocol until ended with Ctrl+C or\n"
        "SIGTERM. Without --image it holds a sample configuration."));
    parser.addHelpOption();
    // Each option name is held once, so the option table, the isSet/value lookups and the error
    // texts all use the same string.
    const QString image = QStringLiteral("image");
    const QString save = QStringLiteral("save");
    const QString model = QStringLiteral("model");
    const QString band = QStringLiteral("band");
    const QString singleWire = QStringLiteral("single-wire");
    const QString pace = QStringLiteral("pace");
    const QString delay = QStringLiteral("delay");
    const QString busy = QStringLiteral("busy");
    const QString garbage = QStringLiteral("garbage");
    const QString badCheck = QStringLiteral("bad-check");
    const QString longAnswer = QStringLiteral("long-answer");
    const QString shortAnswer = QStringLiteral("short-answer");
    const QString corruptWrite = QStringLiteral("corrupt-write");
    const QString corruptAddress = QStringLiteral("corrupt-address");
    const QString faultSteps = QStringLiteral("fault-steps");
    const QString every = QStringLiteral("every");
    const QString silent = QStringLiteral("silent");
    const QString vanishAfter = QStringLiteral("vanish-after");
    const QString log = QStringLiteral("log");
    const QString row = QStringLiteral("row");
    const QString rowReads = QStringLiteral("row-reads");
    const QString writeRecovery = QStringLiteral("write-recovery");
    const QString stay = QStringLiteral("stay");
    const QString gap = QStringLiteral("gap");
    parser.addOptions({
        {image, QStringLiteral("Memory image to serve (up to 64 KiB, raw bytes)."),
         QStringLiteral("file")},
        {save, QStringLiteral("Save the memory image here when ending."), QStringLiteral("file")},
        {model, QStringLiteral("Identify as model 0 (PW-100) or 1 (R5)."), QStringLiteral("n")},
        {band, QStringLiteral("Band such as 400-470MHz, or none."), QStringLiteral("text")},
        {singleWire, QStringLiteral("Echo every byte received, as a single-wire cable.")},
        {pace, QStringLiteral("Send and receive at 9600 bit/s (about 1.04 ms a byte).")},
        {delay, QStringLiteral("Wait this long before each answer."), QStringLiteral("ms")},
        {busy, QStringLiteral("Answer busy to n commands."), QStringLiteral("n")},
        {garbage, QStringLiteral("Answer garbage to n commands."), QStringLiteral("n")},
        {badCheck, QStringLiteral("Spoil the check byte of n answers."), QStringLiteral("n")},
        {longAnswer,
         QStringLiteral("Send n answers with %1 bytes of zero more, and a check byte to match.")
             .arg(VirtualRadio::LengthFaultBytes),
         QStringLiteral("n")},
        {shortAnswer,
         QStringLiteral("Send n answers %1 bytes short, with a check byte to match.")
             .arg(VirtualRadio::LengthFaultBytes),
         QStringLiteral("n")},
        {corruptWrite,
         QStringLiteral("Acknowledge n writes but store each with bit 0 of its first data byte "
                        "flipped."),
         QStringLiteral("n")},
        {corruptAddress,
         QStringLiteral("Spoil only writes to this block address (hex, such as 01A0)."),
         QStringLiteral("hex")},
        {faultSteps,
         QStringLiteral("Commands the faults hit, of handshake,start,read,write (default: busy "
                        "and garbage start,read,write; the others read)."),
         QStringLiteral("list")},
        {every, QStringLiteral("Hit every such command n times in a row instead of the first n.")},
        {silent, QStringLiteral("Answer nothing.")},
        {vanishAfter, QStringLiteral("Vanish on the k-th command, without answering it."),
         QStringLiteral("k")},
        {log, QStringLiteral("Print every command received to stderr.")},
        {writeRecovery,
         QStringLiteral("Ignore commands that come sooner than this after an acknowledged "
                        "write, as a radio that needs time to store it."),
         QStringLiteral("ms")},
        {row,
         QStringLiteral("A row of n radios, one after another: a radio that was written leaves "
                        "after --stay, and the next (fresh memory) comes after --gap."),
         QStringLiteral("n")},
        {stay,
         QStringLiteral("With --row: how long a written radio stays after its last session "
                        "(default 1500)."),
         QStringLiteral("ms")},
        {gap,
         QStringLiteral("With --row: how long after a radio left the next comes (default 3000)."),
         QStringLiteral("ms")},
        {rowReads, QStringLiteral("With --row: a radio also leaves after a session that only "
                                  "read it (to try fleet --check).")},
    });
    // process() prints help and exits on --help, and exits with an error on an unknown option.
    // Nothing after this runs in those cases.
    parser.process(app);

    VirtualRadio radio;
    QString error;
    // The image is loaded before --model and --band are applied, so those two override what the
    // file holds.
    if (parser.isSet(image)) {
        RadioImage loaded;
        if (!loaded.load(parser.value(image), &error))
            return fail(error);
        radio.setImage(loaded);
    }
    if (parser.isSet(model)) {
        // count() turns non-numbers into -1, so "--model x" fails here just like "--model 2".
        const int n = count(parser, model);
        if (n != 0 && n != 1)
            return fail(QStringLiteral("--model takes 0 or 1"));
        radio.image().setModel(n);
    }
    if (parser.isSet(band) && !radio.image().setBand(parser.value(band)))
        return fail(QStringLiteral("--band takes a band such as 400-470MHz, or none"));

    // Left empty unless --fault-steps is given; in that case it replaces every fault's default
    // steps.
    VirtualRadio::Steps steps;
    const bool stepsGiven = parser.isSet(faultSteps);
    if (stepsGiven && !VirtualRadio::parseSteps(parser.value(faultSteps), &steps))
        return fail(QStringLiteral("--fault-steps takes handshake, start, read, write, end"));
    // --every applies to all the faults given, not to one alone.
    const auto repeat = parser.isSet(every) ? VirtualRadio::Repeat::EveryCommand
                                            : VirtualRadio::Repeat::FirstCommands;
    // Table of the faults that share one setter signature, called through a pointer to member.
    const struct {
        const QString &option;
        VirtualRadio::Steps defaultSteps;
        void (VirtualRadio::*set)(int, VirtualRadio::Steps, VirtualRadio::Repeat);
    } faults[] = {
        {busy, VirtualRadio::Start | VirtualRadio::Read | VirtualRadio::Write,
         &VirtualRadio::setBusy},
        {garbage, VirtualRadio::Start | VirtualRadio::Read | VirtualRadio::Write,
         &VirtualRadio::setGarbage},
        {badCheck, VirtualRadio::Read, &VirtualRadio::setBadCheck},
        {longAnswer, VirtualRadio::Read, &VirtualRadio::setLongAnswers},
        {shortAnswer, VirtualRadio::Read, &VirtualRadio::setShortAnswers},
    };
    for (const auto &fault : faults) {
        if (!parser.isSet(fault.option))
            continue;
        const int n = count(parser, fault.option);
        if (n < 0)
            return fail(QStringLiteral("--%1 takes a count").arg(fault.option));
        (radio.*fault.set)(n, stepsGiven ? steps : fault.defaultSteps, repeat);
    }
    // ok starts true only when no address is given, and then the address is -1 (any block).
    // Otherwise the address is parsed as hex, so "01A0" gives 416, and text that is not hex clears
    // ok.
    if (parser.isSet(corruptWrite)) {
        const int n = count(parser, corruptWrite);
        bool ok = !parser.isSet(corruptAddress);
        const int address = ok ? -1 : parser.value(corruptAddress).toInt(&ok, 16);
        if (n < 0 || !ok || address > 0xFFFF)
            return fail(QStringLiteral("--corrupt-write takes a count, --corrupt-address a hex "
                                       "address"));
        // Byte and bits keep their defaults, so the spoiled bit is bit 0 of the first data byte,
        // as the help text says.
        radio.setCorruptWrites(n, repeat, address);
    }
    // Every number option is checked before any is applied. That lets the lines below pass count()
    // straight to the setters, knowing it is at least 0.
    for (const QString &option : {delay, vanishAfter, row, stay, gap, writeRecovery}) {
        if (parser.isSet(option) && count(parser, option) < 0)
            return fail(QStringLiteral("--%1 takes a whole number").arg(option));
    }
    radio.setAnswerDelay(parser.isSet(delay) ? count(parser, delay) : 0);
    radio.setVanishAfter(parser.isSet(vanishAfter) ? count(parser, vanishAfter) : 0);
    radio.setSingleWire(parser.isSet(singleWire));
    radio.setPacing(parser.isSet(pace));
    radio.setSilent(parser.isSet(silent));
    radio.setWriteRecovery(parser.isSet(writeRecovery) ? count(parser, writeRecovery) : 0);
    if (parser.isSet(row)) {
        // Here the gap defaults to 3000 ms, as the --gap help says; the stay defaults to 1500 ms.
        // A count of 0 turns the row off.
        radio.setRowOfRadios(count(parser, row), parser.isSet(stay) ? count(parser, stay) : 1500,
                             parser.isSet(gap) ? count(parser, gap) : 3000);
        radio.setRowLeavesAfterReads(parser.isSet(rowReads));
        // These lambdas have no context object; radio outlives the loop because it is a local of
        // main.
        QObject::connect(&radio, &VirtualRadio::radioLeft, [](int number) {
            std::fprintf(stderr, "ktprog-radio: radio %d left\n", number);
        });
        QObject::connect(&radio, &VirtualRadio::radioArrived, [](int number) {
            std::fprintf(stderr, "ktprog-radio: radio %d came\n", number);
        });
    }
    if (parser.isSet(log)) {
        QObject::connect(&radio, &VirtualRadio::commandReceived, [](const QByteArray &frame) {
            std::fprintf(stderr, "%s\n", frame.toHex(' ').toUpper().constData());
        });
    }

    // Signals are caught before the pseudo-terminal opens, so Ctrl+C from then on still reaches
    // the save step below.
    if (!quitOnSignals(app))
        return fail(QStringLiteral("cannot catch signals"));
    if (!radio.start())
        return fail(radio.errorString());
    // Vanishing happens only while commands are handled inside the loop, so connecting after
    // start() misses nothing. The count printed is the list of frames received.
    QObject::connect(&radio, &VirtualRadio::vanished, &app, [&radio] {
        std::fprintf(stderr, "ktprog-radio: vanished after %d commands\n",
                     int(radio.commands().size()));
        QCoreApplication::quit();
    });
    // stdout is flushed at once because a pipe would otherwise buffer the path. A script waiting
    // for the device path to open would then wait forever.
    std::printf("%s\n", qPrintable(radio.devicePath()));
    std::fflush(stdout);

    // exec() returns after a signal or a vanish; either way the image is saved next, with all
    // writes the radio stored.
    app.exec();
    // On a failed save the program exits with status 1, even though the session itself ended
    // normally.
    if (parser.isSet(save) && !radio.image().save(parser.value(save), &error))
        return fail(error);
    return 0;
}
