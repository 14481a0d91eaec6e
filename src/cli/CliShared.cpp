/*
 * Shared steps of the command-line tool: printing, exit codes for failures, building a workspace
 * from the stored settings and the invocation, opening channel files, turning a port name into a
 * device, and running a read, identify or write. A command typically calls loadWorkspace first,
 * then runExchange, which sets up the line (port, trace, link), runs an Exchange or a SafeWrite on
 * it and turns the report into an exit code. Every error goes through fail, which prints one
 * prefixed line on stderr and returns the code, so callers return its result directly.
 */
#include "cli/CliShared.h"

#include "cli/CliTool.h"
#include "cli/InterruptWatch.h"
#include "cli/ProgressPrinter.h"
#include "core/base/AppError.h"
#include "core/base/StringTable.h"
#include "core/files/ChannelFile.h"
#include "core/ports/PortMap.h"
#include "core/programming/SafeWrite.h"
#include "core/radio/LinkTrace.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/ConfigurationDiff.h"
#include "core/workspace/LanguageSwitch.h"
#include "core/workspace/SettingsStore.h"
#include "core/workspace/StartUp.h"
#include "core/workspace/Workspace.h"

#include <QDir>
#include <QJsonDocument>

namespace CliShared
{

namespace
{

// Applies the language's string table to the workspace's data (cell words,
// list items, column headers), as the program does at start-up. False when
// its file is not found or cannot be read: the built-in texts then stay.
bool applyLanguage(Workspace &workspace, int language)
{
    // The number is set before the file is looked for, so the workspace keeps the language number
    // even when its texts stay the built-in ones.
    workspace.setLanguageNumber(language);
    const QString path = StringTable::find(LanguageSwitch::startupBaseName(language));
    const std::optional<StringTable> table =
        path.isEmpty() ? std::nullopt : StringTable::load(path);
    if (!table)
        return false;
    LanguageSwitch::apply(*table, workspace);
    return true;
}

QString phaseText(SafeWrite::Phase phase)
{
    // Write and any value the switch does not list fall through to "writing".
    switch (phase) {
    case SafeWrite::Phase::Backup:
        return QStringLiteral("backing up the radio");
    case SafeWrite::Phase::Write:
        break;
    case SafeWrite::Phase::Verify:
        return QStringLiteral("checking what was written");
    }
    return QStringLiteral("writing");
}

// How an exchange ended, when it did not end well: an exit code and one
// line, for a write worded by what the radio holds; the channels outside the
// radio's band each get a line of their own before it.
int failure(const Exchange::Report &report, const QString &verb, const QString &deviceName)
{
    const QString why = report.failureText();
    // Results the switch does not list, like Failed, fall to the exit code chosen below.
    switch (report.result) {
    case Exchange::Result::Success:
        return CliTool::Success;
    case Exchange::Result::PortError:
        return fail(CliTool::PortError,
                    QStringLiteral("cannot open %1: %2").arg(deviceName, report.portErrorReason));
    case Exchange::Result::Refused: {
        // A refusal for channels outside the band prints each channel's line, then one summary; a
        // refusal with no band problems is one of cells, worded by refuseCells.
        if (!report.bandProblems.isEmpty()) {
            for (const BandCheck::Problem &problem : report.bandProblems)
                printLine(stderr, QStringLiteral("  ") + problem.describe(report.band));
            return fail(CliTool::ExchangeFailed,
                        QStringLiteral("write refused on %1: %2").arg(deviceName, why));
        }
        return refuseCells(report.problems);
    }
    case Exchange::Result::Mismatch:
        return fail(CliTool::Mismatch,
                    QStringLiteral("write checked on %1: %2").arg(deviceName, why));
    case Exchange::Result::Failed:
        break;
    }
    // A partly written radio outranks a write that was not verified; anything else is a plain
    // failure.
    const int code = report.written == Exchange::Written::Partly ? CliTool::PartlyWritten
                     : report.notVerified                        ? CliTool::NotVerified
                                                                 : CliTool::ExchangeFailed;
    return fail(
        code, QStringLiteral("%1 failed on %2: %3")
                  .arg(verb, deviceName, why.isEmpty() ? QStringLiteral("no reason given") : why));
}

} // namespace

void print(std::FILE *stream, const QString &text)
{
    // The text goes out as UTF-8 bytes, and the flush after every call keeps stdout and stderr in
    // the order they were written.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void printLine(std::FILE *stream, const QString &text)
{
    print(stream, text + QLatin1Char('\n'));
}

int fail(int code, const QString &message)
{
    printLine(stderr, QStringLiteral("ktprog-cli: ") + message);
    // Returning the code lets a caller end with a single return fail(...).
    return code;
}

void loadEnglishWords(Workspace &english, const Workspace &workspace)
{
    constexpr int English = 2;
    // The settings come from the working workspace; only the language differs. A missing file is a
    // warning, not a failure: the words stay in the built-in texts.
    english.adoptSettingsOf(workspace);
    if (!applyLanguage(english, English))
        printLine(stderr, QStringLiteral("ktprog-cli: warning: no file for language %1 (%2.lng); "
                                         "the JSON words stay in the built-in simplified Chinese")
                              .arg(English)
                              .arg(LanguageSwitch::startupBaseName(English)));
}

void printJson(const QJsonObject &object)
{
    print(stdout, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
}

void loadWorkspace(Workspace &workspace, const SettingsStore &store, const Invocation &inv)
{
    // A name given on the command line is cleaned first; otherwise the stored administrator is
    // used.
    workspace.setAdministrator(inv.administrator ? SettingsStore::cleanName(*inv.administrator)
                                                 : store.readAdministrator());
    const SystemSettings saved = store.readSystem();
    StartUp::applyConnection(workspace, saved);
    // Single port is on when either the command line or the stored settings turn it on; fast
    // transfer from the command line overrides the stored one only when given.
    workspace.setSinglePort(inv.singlePort || saved.singlePort);
    workspace.setFastTransfer(inv.fast.value_or(saved.fastTransfer));

    // A language of 0 from the command line means the stored one. A number outside
    // 1..LanguageCount applies nothing and warns of nothing; a missing file warns only when the
    // command line named the language.
    const int language = inv.language ? inv.language : saved.language;
    if (language >= 1 && language <= LanguageSwitch::LanguageCount &&
        !applyLanguage(workspace, language) && inv.language) {
        printLine(stderr, QStringLiteral("ktprog-cli: warning: no file for language %1 (%2.lng); "
                                         "the built-in simplified Chinese texts stay")
                              .arg(language)
                              .arg(LanguageSwitch::startupBaseName(language)));
    }

    StartUp::applyBands(workspace, saved);
    // A band from the command line is selected after the stored bands are in, adding it when it is
    // not among them.
    if (!inv.band.isEmpty())
        workspace.bands().selectAdding(inv.band);

    // The model change and the editing preparation come last, once language and bands are set.
    workspace.applyModelChange();
    StartUp::prepareEditing(workspace);
}

int openFile(Workspace &workspace, const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    // The line error is caught before the general AppError so that its message keeps the line
    // number; other exceptions pass to the caller.
    try {
        if (!ChannelFile::open(workspace, path))
            return fail(CliTool::FileError,
                        QStringLiteral("%1: not a channel file of this program (its first line "
                                       "or its model line is not recognised)")
                            .arg(name));
    } catch (const ChannelFile::LineError &error) {
        return fail(
            CliTool::FileError,
            QStringLiteral("%1, line %2: %3").arg(name).arg(error.line()).arg(error.problem()));
    } catch (const AppError &error) {
        return fail(CliTool::FileError, QStringLiteral("%1: %2").arg(name, error.message()));
    }
    return CliTool::Success;
}

int resolvePort(const Workspace &workspace, const Invocation &inv, Port *port)
{
    return resolvePort(workspace, inv.port, port);
}

int resolvePort(const Workspace &workspace, const QString &named, Port *port)
{
    // With no port given, the workspace's own port number is turned into its name. A name that has
    // a port number is resolved with the system's devices as well; anything else, such as a device
    // path, is resolved against the configured devices alone.
    const QString given = named.isEmpty() ? PortMap::portName(workspace.portNumber()) : named;
    const bool isPortName = PortMap::portNumberFromName(given) != 0;
    const PortMap ports(workspace.portDevices(),
                        isPortName ? PortMap::systemDevices() : QStringList());
    port->device = ports.resolve(given);
    if (port->device.isEmpty())
        return fail(CliTool::PortError,
                    QStringLiteral("%1 stands for no serial device (see [ports] in sysini.ini)")
                        .arg(given.toUpper()));
    // For a port name "com3" that resolves to device D, the name is "COM3" and the description
    // "COM3 (D)"; for a device path both are the path.
    port->name = isPortName ? given.toUpper() : port->device;
    port->description =
        isPortName ? QStringLiteral("%1 (%2)").arg(port->name, port->device) : port->device;
    return CliTool::Success;
}

int openTrace(const Invocation &inv, LinkTrace *trace)
{
    // A trace is opened only when one was asked for; with none this returns success at once.
    if (!inv.trace.isEmpty() && !trace->open(inv.trace))
        return fail(CliTool::FileError,
                    QStringLiteral("cannot write the trace %1: %2")
                        .arg(QDir::toNativeSeparators(inv.trace), trace->errorString()));
    return CliTool::Success;
}

int refuseCells(const QList<MemoryMap::CellProblem> &cells)
{
    QStringList problems;
    for (const MemoryMap::CellProblem &problem : cells)
        problems << problem.describe();
    // Every cell's problem is joined with "; " into one line.
    return fail(CliTool::ExchangeFailed,
                QStringLiteral("write refused, nothing was sent: %1").arg(problems.join("; ")));
}

void sayPartlyWrittenOnSecondInterrupt(
    const SafeWrite &write, std::function<InterruptWatch::LastLine(const QString &reason)> logLine,
    int source, const QString &prefix)
{
    // The closure reads the write's state when it runs, so each signal below stores the
    // partly-written text as it stands then; a second interrupt prints it and exits with
    // PartlyWritten, adding a log line only when logLine is set.
    const auto lastWords = [&write, logLine = std::move(logLine), source, prefix] {
        const QString reason = QStringLiteral("ended at once by a second interrupt");
        const QString text = write.partlyWrittenText(ExchangeFailure::englishTexts(), reason);
        InterruptWatch::setLastWords(
            source, QStringLiteral("\nktprog-cli: %1%2\n").arg(prefix, text).toUtf8(),
            CliTool::PartlyWritten, logLine ? logLine(reason) : InterruptWatch::LastLine());
    };
    QObject::connect(&write, &SafeWrite::writingStarted, lastWords);
    QObject::connect(&write, &SafeWrite::blockWritten, lastWords);
    // Once writing ends, empty words and code 0 replace them, so a second interrupt no longer
    // claims a partial write.
    QObject::connect(&write, &SafeWrite::writingEnded,
                     [source] { InterruptWatch::setLastWords(source, QByteArray(), 0, {}); });
}

QString radioText(const QString &model, const QString &band)
{
    // With no band the radio is named by its model alone.
    return band.isEmpty() ? model : QStringLiteral("%1 (%2)").arg(model, band);
}

int setUpLine(const Workspace &workspace, const Invocation &inv, Line *line)
{
    // The port and the trace are checked before the link exists, and the first failing code is
    // returned.
    if (const int code = resolvePort(workspace, inv, &line->port))
        return code;
    if (const int code = openTrace(inv, &line->trace))
        return code;
    // The link asks the workspace for single-port mode each time through the captured reference,
    // so the workspace has to outlive the line.
    line->link = std::make_unique<SerialLink>([&workspace] { return workspace.singlePort(); });
    if (!inv.trace.isEmpty())
        line->link->setTrace(&line->trace);
    return CliTool::Success;
}

int runExchange(Workspace &workspace, Exchange::Direction direction, const Invocation &inv,
                QString *band, QString *portName)
{
    // Identify counts as reading: only Write goes through SafeWrite.
    const bool reading = direction != Exchange::Direction::Write;
    Line line;
    if (const int code = setUpLine(workspace, inv, &line))
        return code;
    const QString &device = line.port.device;
    const QString &deviceName = line.port.description;
    if (portName)
        *portName = deviceName;
    SerialLink &link = *line.link;
    Exchange exchange(link, workspace);
    SafeWrite safeWrite(link, workspace);
    SafeWrite::Options options;
    options.backup = inv.backup;
    options.verify = inv.verify;
    options.backupDir = inv.backupDir;
    safeWrite.setOptions(options);
    // Ctrl+C stops after the step under way; the closing still runs. A
    // write under way is finished first.
    const InterruptWatch interrupt([&] {
        exchange.requestStop();
        safeWrite.requestStop();
    });
    sayPartlyWrittenOnSecondInterrupt(safeWrite);
    ProgressPrinter progress(
        stderr,
        direction == Exchange::Direction::Identify ? QStringLiteral("identifying")
        : reading                                  ? QStringLiteral("reading")
                  : phaseText(options.backup ? SafeWrite::Phase::Backup : SafeWrite::Phase::Write));
    const auto showProgress = [&progress](int value, int maximum) {
        progress.update(value, maximum);
    };
    QObject::connect(&exchange, &Exchange::progressChanged, showProgress);
    QObject::connect(&safeWrite, &SafeWrite::progressChanged, showProgress);
    QObject::connect(&safeWrite, &SafeWrite::phaseChanged,
                     [&progress](SafeWrite::Phase phase) { progress.setPhase(phaseText(phase)); });
    QObject::connect(&safeWrite, &SafeWrite::stopDeferred, [&progress] {
        // The progress line is ended first so that the message stands on a line of its own.
        progress.finish();
        printLine(stderr, QStringLiteral("stop asked for: finishing the radio first (Ctrl+C again "
                                         "ends at once and leaves it partly written)"));
    });

    // A dry run lists the changes the backup found and stops there.
    QStringList changes;
    if (inv.dryRun)
        safeWrite.setConfirm([&](const QList<ConfigurationDiff::Difference> &found) {
            changes = ConfigurationDiff::describe(found, workspace);
            return false;
        });

    QString thrown;
    try {
        reading ? exchange.run(direction, device) : safeWrite.run(device);
    } catch (const AppError &error) {
        thrown = error.message();
    }
    // The run is over here, so no last words remain for a later interrupt.
    InterruptWatch::setLastWords(QByteArray(), 0);
    progress.finish();
    // How the run ended, read, backup or write alike.
    const Exchange::Report report = reading ? exchange.report() : safeWrite.report();
    if (band)
        *band = report.band;
    // The backup path is shown even when the write then failed, as the backup exists either way.
    if (!report.backupPath.isEmpty())
        print(stderr,
              QStringLiteral("backup: %1\n").arg(QDir::toNativeSeparators(report.backupPath)));

    const QString verb = direction == Exchange::Direction::Identify ? QStringLiteral("identify")
                         : reading                                  ? QStringLiteral("read")
                                                                    : QStringLiteral("write");
    // A thrown error takes precedence over the report.
    if (!thrown.isEmpty())
        return fail(CliTool::ExchangeFailed, QStringLiteral("%1 failed: %2").arg(verb, thrown));
    // Only a dry run cancelled by its own confirm counts as success; any other ending goes on to
    // the failure handling.
    if (inv.dryRun && report.failure.reason == ExchangeFailure::Reason::Cancelled) {
        for (const QString &line : changes)
            printLine(stdout, line);
        printLine(stdout, QStringLiteral("dry run: %1 change(s) to %2 on %3; nothing was written")
                              .arg(changes.size())
                              .arg(radioText(report.model, report.band), deviceName));
        return CliTool::Success;
    }
    if (!reading) {
        if (!report.succeeded())
            return failure(report, verb, deviceName);
        const QString backup =
            report.backupPath.isEmpty()
                ? QString()
                : QStringLiteral("; backup: %1").arg(QDir::toNativeSeparators(report.backupPath));
        // The summary says "written and verified" only when the verify option was on.
        printLine(stdout, QStringLiteral("%1: %2 into %3 on %4%5")
                              .arg(options.verify ? QStringLiteral("written and verified")
                                                  : QStringLiteral("written"),
                                   QDir::toNativeSeparators(inv.file),
                                   radioText(report.model, report.band), deviceName, backup));
        return CliTool::Success;
    }
    // A successful read or identify also ends here, as failure returns Success for a successful
    // report.
    return failure(report, verb, deviceName);
}

} // namespace CliShared
