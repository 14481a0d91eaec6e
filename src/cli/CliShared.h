#pragma once

#include "cli/CommandLine.h"
#include "cli/InterruptWatch.h"
#include "core/radio/Exchange.h"
#include "core/radio/LinkTrace.h"
#include "core/radio/MemoryMap.h"
#include "core/radio/SerialLink.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <cstdio>
#include <functional>
#include <memory>

class SafeWrite;
class SettingsStore;
class Workspace;

// What the commands of ktprog-cli share: printing and failure wording, the
// workspace loaded from the settings, channel files, the port, the link
// trace, and the exchange with the radio that read, write, identify and diff
// run.
namespace CliShared
{

// Writes the whole text as UTF-8, a NUL character in it included.
void print(std::FILE *stream, const QString &text);
void printLine(std::FILE *stream, const QString &text);
// Says "ktprog-cli: <message>" on stderr and returns the exit code.
int fail(int code, const QString &message);

// The English words of the JSON documents (cell words, list items, column
// headers and setting captions), whatever the interface language.
void loadEnglishWords(Workspace &english, const Workspace &workspace);
void printJson(const QJsonObject &object);

// The program's start-up state from the settings files, with the command
// line's overrides. The settings are only read: nothing a command line run
// changes (a band added, a file's band) is kept for the next run.
void loadWorkspace(Workspace &workspace, const SettingsStore &store, const Invocation &inv);

// Opens a channel file into the workspace; FileError with its message on
// failure, Success otherwise.
int openFile(Workspace &workspace, const QString &path);

// The device a command talks to: --port (a device or COMn) or the settings'
// port, mapped as the port dialog maps it.
struct Port {
    QString device;      // the path to open
    QString name;        // "COM1", or the device path given
    QString description; // "COM1 (/dev/ttyUSB0)", or the device path
};

// Success, or PortError after saying that the port stands for no device.
int resolvePort(const Workspace &workspace, const Invocation &inv, Port *port);
// The same for a port named so ("COM2", a device path; empty: the settings').
int resolvePort(const Workspace &workspace, const QString &named, Port *port);

// The trace file is opened before the radio is talked to, so that a trace
// that cannot be written stops the command with nothing sent. Success (also
// without --trace), or FileError after saying why.
int openTrace(const Invocation &inv, LinkTrace *trace);

// What talks to the radio: the port, the trace (opened when asked for) and
// a link on them that follows the workspace's single-port mode.
struct Line {
    Port port;
    LinkTrace trace;
    std::unique_ptr<SerialLink> link;
};
// Success with the line set up, or the port's or the trace's exit code
// after saying why; nothing is sent either way.
int setUpLine(const Workspace &workspace, const Invocation &inv, Line *line);

// A write refused for cells the radio cannot take: all of them on one line.
int refuseCells(const QList<MemoryMap::CellProblem> &cells);

// While a write phase writes, a second Ctrl+C ends the tool at once: it
// then says what the radio holds (partly written, which blocks, how to put
// it right) and ends with its own exit code. Before the first record and
// after the last, the second Ctrl+C ends the tool as usual. With logLine,
// the line it gives for the reason the tool ends is logged first (the
// radio of a fleet run as partly written).
// Several writes at once (the lanes of a station) each say theirs as their
// own source of last words, their text after the prefix given.
void sayPartlyWrittenOnSecondInterrupt(
    const SafeWrite &write,
    std::function<InterruptWatch::LastLine(const QString &reason)> logLine = {}, int source = 0,
    const QString &prefix = QString());

// What a radio is, as a result line names it: "PW-100 (400-470MHz)".
QString radioText(const QString &model, const QString &band);

// Runs one exchange on the port named on the command line (or the settings'
// port) and reports how it ended. A write runs with its backup and read-back
// as the invocation asks and ends with its result line on stdout. The band
// text the radio gave goes to *band; the port as the tool names it to
// *portName.
int runExchange(Workspace &workspace, Exchange::Direction direction, const Invocation &inv,
                QString *band = nullptr, QString *portName = nullptr);

} // namespace CliShared
