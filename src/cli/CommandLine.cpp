/*
 * Turns the argument list into an Invocation, or into the first problem found as one message
 * without a closing full stop. The help text is built from the command table and the option table,
 * so each usage carries its summary and each option's help names the commands that take it. parse
 * checks, in order, the command name, its count of files, options that do not apply to it, and
 * then each option's value, returning at the first failure. Help and version are answered before
 * any command is looked at.
 */
#include "cli/CommandLine.h"
#include "cli/InterruptWatch.h"

#include "cli/Commands.h"
#include "core/workspace/LanguageSwitch.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace
{

using Command = Invocation::Command;

// The longest administrator name --admin accepts, counted in characters; together with the ASCII
// check this is also its length in bytes.
constexpr int MaxAdministratorLength = 7;

// The opening of the help's description; the command list from commandsText follows its last line
// directly.
const char *const kIntroduction =
    "Reads, writes and shows the configuration of a KT-100 series radio.\n"
    "\n"
    "Commands:\n";

// After the commands; %1: the commands that take --json.
const char *const kNotes =
    "DEVICE is a device path (/dev/ttyUSB0) or a port name COM1 to COM16 as the\n"
    "settings map them; without --port the settings' port is used. The settings\n"
    "(bands, model, ports, language, administrator) come from sysini.ini and\n"
    "userini.ini as for the program; they are read, never written.\n"
    "\n"
    "Backups go to ~/.local/share/KT-700/backups (or --backup-dir); the oldest\n"
    "are deleted beyond 200.\n"
    "\n"
    "--trace FILE records every frame sent and every answer received, with its\n"
    "time, bytes and meaning, one line each (- for stderr): for support.\n"
    "\n"
    "A write checks every channel against the band the radio reports and writes\n"
    "nothing when one lies outside it. Ctrl+C during a write finishes the radio\n"
    "first (a second Ctrl+C ends at once). On success read and write print one\n"
    "result line on stdout.\n"
    "\n"
    "--json (%1) prints one JSON document on stdout instead of\n"
    "text; the README lists its fields.\n"
    "\n"
    "Exit codes: 0 success, 1 the exchange (or the backup) failed or the write was\n"
    "refused, with nothing written, 2 usage error, 3 the port cannot be opened,\n"
    "4 file error (also an import --strict with problems), 5 written, but the\n"
    "radio holds something else, 6 the radio is partly written (write again, or\n"
    "write the backup named), 7 written, but not verified (the read-back did not\n"
    "finish).";

// The column where the help's command summaries start; a usage too long to
// leave two spaces before it stands on a line of its own.
constexpr int SummaryColumn = 35;

// The help's list of commands: each usage with its summary beside it.
QString commandsText()
{
    // Continuation lines of a summary start in the same column as the summary text beside a usage.
    const QString indent(SummaryColumn, QLatin1Char(' '));
    QStringList lines;
    for (const CommandRecord &command : commands()) {
        for (const CommandRecord::Usage &usage : command.usages) {
            const QString line = QStringLiteral("  ") + QLatin1String(usage.line);
            // A summary may span several lines. The first goes beside the usage when it fits, and
            // the rest each go on an indented line of their own.
            QStringList summary = QString::fromLatin1(usage.summary).split(QLatin1Char('\n'));
            // A usage fits when at least two spaces remain before the column. A usage line of 33
            // characters (its two leading spaces included) is padded to 35 and gets the summary
            // beside it. One of 34 stands alone, and its whole summary goes on indented lines
            // below.
            if (line.size() + 2 <= SummaryColumn)
                lines << line.leftJustified(SummaryColumn) + summary.takeFirst();
            else
                lines << line;
            for (const QString &rest : summary)
                lines << indent + rest;
        }
    }
    // The lines are joined without a trailing newline; parse puts the blank line before the notes
    // itself.
    return lines.join(QLatin1Char('\n'));
}

// The commands as a list in words: "read, write, … or diff".
QString commandList()
{
    QStringList names;
    for (const CommandRecord &command : commands())
        names << QLatin1String(command.name);
    // The last name is joined with "or" and the others with commas: for commands a, b and c this
    // gives "a, b or c".
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// The commands that take an option, as its help and the notes name them:
// "read, write, identify".
QString appliesTo(const QString &option)
{
    // An empty result means every command takes the option. parse then gives its help no list and
    // never refuses the option for any command.
    return commandsTaking(option).join(QStringLiteral(", "));
}

const CommandRecord *findCommand(const QString &name)
{
    // An exact, case-sensitive match on the table's names; a name that is not in the table gives
    // nullptr.
    for (const CommandRecord &command : commands()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

bool isAscii(const QString &text)
{
    // Any UTF-16 unit above 127 fails the test.
    for (QChar c : text) {
        if (c.unicode() > 127)
            return false;
    }
    return true;
}

} // namespace

namespace CommandLine
{

const std::vector<OptionRecord> &options()
{
    // Built once, on the first call. Each entry holds the option's names, the name of its value
    // (empty for a flag) and its help. The last of the names is the long name that commandsTaking,
    // the commands' option lists and parse look the option up by.
    static const std::vector<OptionRecord> table = {
        {{QStringLiteral("h"), QStringLiteral("help")}, {}, QStringLiteral("Show this help")},
        {{QStringLiteral("version")}, {}, QStringLiteral("Show the version")},
        {{QStringLiteral("port")},
         QStringLiteral("device"),
         QStringLiteral("Serial device or COM1..COM16; default: the settings' port")},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("file"),
         QStringLiteral("File to create: the channel file or the CSV list")},
        {{QStringLiteral("single-port")},
         {},
         QStringLiteral("Single-wire cable that echoes what is sent")},
        {{QStringLiteral("config-dir")},
         QStringLiteral("dir"),
         QStringLiteral("Read sysini.ini and userini.ini in <dir> instead of the program's "
                        "folder")},
        {{QStringLiteral("admin")},
         QStringLiteral("name"),
         QStringLiteral("Administrator name a write stores in the radio: up to 7 ASCII "
                        "characters; default: userini.ini")},
        {{QStringLiteral("band")},
         QStringLiteral("band"),
         QStringLiteral("Band such as 400-470MHz, added to the band list for this run where "
                        "missing and selected; a read accepts only radios of a listed band")},
        {{QStringLiteral("lang")},
         QStringLiteral("1|2|3"),
         QStringLiteral("Language of the cell words and lists: 1 simplified Chinese, 2 English, "
                        "3 traditional Chinese (default: the settings' language)")},
        {{QStringLiteral("no-backup")}, {}, QStringLiteral("No backup of the radio first")},
        {{QStringLiteral("no-verify")}, {}, QStringLiteral("No read-back after the write")},
        {{QStringLiteral("backup-dir")},
         QStringLiteral("DIR"),
         QStringLiteral("Keep the backup in DIR; default: ~/.local/share/KT-700/backups")},
        {{QStringLiteral("trace")},
         QStringLiteral("FILE"),
         QStringLiteral("Append a trace of the link to FILE, - for stderr")},
        {{QStringLiteral("separator")},
         QStringLiteral("char"),
         QStringLiteral("The separator between the fields of the list: , (the default), ; or "
                        "tab")},
        {{QStringLiteral("decimal-comma")},
         {},
         QStringLiteral("Numbers with a decimal comma; with --separator ';' the list opens "
                        "directly in spreadsheets set up for German, French, Russian and other "
                        "languages with a decimal comma")},
        {{QStringLiteral("strict")},
         {},
         QStringLiteral("Write nothing (exit code 4) when any row of the list has a problem")},
        {{QStringLiteral("count")},
         QStringLiteral("N"),
         QStringLiteral("End after N radios; default: until Ctrl+C")},
        {{QStringLiteral("log")},
         QStringLiteral("FILE"),
         QStringLiteral("The log file, one CSV line per radio; default: fleet-log.csv, with "
                        "--check fleet-check.csv")},
        {{QStringLiteral("fast")},
         {},
         QStringLiteral("Fast transfer: each step moves on as soon as the radio has answered; "
                        "older radios may need the full pauses (default: the settings' "
                        "[write] fast)")},
        {{QStringLiteral("no-fast")},
         {},
         QStringLiteral("The full pauses at each step, whatever the settings say")},
        {{QStringLiteral("dry-run")},
         {},
         QStringLiteral("Read the radio (kept as a backup) and list what the write would "
                        "change; nothing is written")},
        {{QStringLiteral("json")},
         {},
         QStringLiteral("Print one JSON document instead: words in English, frequencies as "
                        "text and in MHz")},
        {{QStringLiteral("check")},
         {},
         QStringLiteral("Read each radio and compare it with the file; nothing is written")},
    };
    return table;
}

Parsed parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // The notes' %1 is filled with the commands that take --json, so the notes stay in step with
    // the command table.
    parser.setApplicationDescription(
        QString::fromLatin1(kIntroduction) + commandsText() + QStringLiteral("\n\n") +
        QString::fromLatin1(kNotes).arg(appliesTo(QStringLiteral("json"))));
    parser.addPositionalArgument(QStringLiteral("command"), commandList() + QLatin1Char('.'),
                                 QStringLiteral("command"));
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral(
            "The channel file the command works on (two for diff), or the list to import."),
        QStringLiteral("[FILE.q42|LIST.csv]"));
    // Each option's help ends with the commands that take it, if not all do.
    for (const OptionRecord &option : options()) {
        // When only some commands take the option, the help ends with their list, such as " (x,
        // y)."; otherwise it ends with a plain full stop.
        const QString commands = appliesTo(option.names.last());
        parser.addOption(QCommandLineOption(
            option.names,
            option.description +
                (commands.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (%1).").arg(commands)),
            option.valueName));
    }
    // The long names as they appear in the options table; isSet and value look options up by
    // these, so each one must match an entry there.
    const QString help = QStringLiteral("help");
    const QString version = QStringLiteral("version");
    const QString port = QStringLiteral("port");
    const QString output = QStringLiteral("output");
    const QString strict = QStringLiteral("strict");
    const QString separator = QStringLiteral("separator");
    const QString decimalComma = QStringLiteral("decimal-comma");
    const QString dryRun = QStringLiteral("dry-run");
    const QString check = QStringLiteral("check");
    const QString json = QStringLiteral("json");
    const QString singlePort = QStringLiteral("single-port");
    const QString fast = QStringLiteral("fast");
    const QString noFast = QStringLiteral("no-fast");
    const QString count = QStringLiteral("count");
    const QString log = QStringLiteral("log");
    const QString trace = QStringLiteral("trace");
    const QString configDir = QStringLiteral("config-dir");
    const QString admin = QStringLiteral("admin");
    const QString band = QStringLiteral("band");
    const QString language = QStringLiteral("lang");
    const QString noBackup = QStringLiteral("no-backup");
    const QString noVerify = QStringLiteral("no-verify");
    const QString backupDir = QStringLiteral("backup-dir");

    Parsed parsed;
    Invocation &inv = parsed.invocation;
    // QCommandLineParser refuses unknown options and missing values here. Its message loses its
    // final full stop because run appends " (see ktprog-cli --help)" to it.
    if (!parser.parse(arguments)) {
        parsed.error = parser.errorText();
        if (parsed.error.endsWith(QLatin1Char('.')))
            parsed.error.chop(1);
        return parsed;
    }
    // --help wins over everything else on the line, even an unknown command or a bad value, and
    // --version wins over everything except --help.
    if (parser.isSet(help)) {
        inv.command = Command::Help;
        parsed.helpText = parser.helpText();
        return parsed;
    }
    if (parser.isSet(version)) {
        inv.command = Command::Version;
        return parsed;
    }

    QStringList positional = parser.positionalArguments();
    // Neither help nor version was asked for, so a command name must come first among the
    // positionals.
    if (positional.isEmpty()) {
        parsed.error = QStringLiteral("no command given (%1)").arg(commandList());
        return parsed;
    }
    const QString name = positional.takeFirst();
    const CommandRecord *found = findCommand(name);
    if (!found) {
        parsed.error = QStringLiteral("unknown command '%1' (%2)").arg(name, commandList());
        return parsed;
    }
    // From here on, the command's record decides how many files it takes and which of the
    // restricted options it accepts.
    inv.command = found->command;
    // diff compares two files, or one file with the radio on --port.
    if (inv.command == Command::Diff && positional.size() == 2 && !parser.isSet(port))
        inv.otherFile = positional.takeLast();
    // Reaching this check means there is no --port and not exactly two files, which leaves nothing
    // to compare the file with.
    if (inv.command == Command::Diff && inv.otherFile.isEmpty() && !parser.isSet(port)) {
        parsed.error = QStringLiteral("diff takes two channel files, or one and --port");
        return parsed;
    }
    // The wording follows what the command expects. import names its list, a command that takes
    // files names its channel file, read points to -o because it takes the file to create from
    // there, and the rest refuse any file at all.
    if (positional.size() != found->files) {
        parsed.error = inv.command == Command::Import ? QStringLiteral("import takes one CSV list")
                       : found->files ? QStringLiteral("%1 takes one channel file").arg(name)
                       : inv.command == Command::Read
                           ? QStringLiteral("%1 takes no file argument; name the "
                                            "file to create with -o")
                                 .arg(name)
                           : QStringLiteral("%1 takes no file argument").arg(name);
        return parsed;
    }
    // Only options with a non-empty commandsTaking list are restricted. Such an option must be in
    // the command's own option list: --json given to a command whose record lacks "json" is
    // refused here.
    for (const OptionRecord &record : options()) {
        const QString option = record.names.last();
        if (parser.isSet(option) && !commandsTaking(option).isEmpty() &&
            !found->options.contains(option)) {
            parsed.error = QStringLiteral("--%1 does not apply to %2").arg(option, name);
            return parsed;
        }
    }

    if (inv.command == Command::Read) {
        // read works on no existing file: inv.file is the file -o names for it to create.
        inv.file = parser.value(output);
        if (inv.file.isEmpty()) {
            parsed.error = QStringLiteral("read needs the file to create: -o FILE.q42");
            return parsed;
        }
    } else if (found->files) {
        // Exactly found->files positionals remain after the count check, so the first of them is
        // the file to work on. For diff of two files, the second is already in otherFile.
        inv.file = positional.constFirst();
    }
    // export and import both read one file and create another, so -o is required for them and goes
    // to inv.output.
    if (inv.command == Command::Export || inv.command == Command::Import) {
        inv.output = parser.value(output);
        if (inv.output.isEmpty()) {
            parsed.error = inv.command == Command::Export
                               ? QStringLiteral("export needs the list to create: -o LIST.csv")
                               : QStringLiteral("import needs the file to create: -o FILE.q42");
            return parsed;
        }
    }
    if (parser.isSet(separator)) {
        const QString value = parser.value(separator);
        // A tab as the word, as the shell hardly lets one type the character.
        if (value == QLatin1String("tab")) {
            inv.separator = QLatin1Char('\t');
        } else if (value == QLatin1String(",") || value == QLatin1String(";") ||
                   value == QLatin1String("\t")) {
            // Only one-character values reach this line, so the first character is the whole
            // value; a tab typed as the character itself is taken too.
            inv.separator = value.at(0);
        } else {
            parsed.error = QStringLiteral("--separator takes ',', ';' or tab, not '%1'").arg(value);
            return parsed;
        }
    }
    inv.decimalComma = parser.isSet(decimalComma);
    inv.strict = parser.isSet(strict);
    inv.dryRun = parser.isSet(dryRun);
    inv.json = parser.isSet(json);
    inv.check = parser.isSet(check);
    // --check only reads, so options that shape a write or its backup are refused rather than
    // silently ignored.
    if (inv.check && (parser.isSet(noBackup) || parser.isSet(noVerify) || parser.isSet(admin) ||
                      parser.isSet(backupDir))) {
        parsed.error = QStringLiteral("fleet --check writes nothing: not with --no-backup, "
                                      "--no-verify, --admin or --backup-dir");
        return parsed;
    }
    // --dry-run's reading is the backup, so turning the backup off would leave it nothing to keep.
    if (inv.dryRun && parser.isSet(noBackup)) {
        parsed.error =
            QStringLiteral("--dry-run reads the radio as a backup: not with --no-backup");
        return parsed;
    }
    if (parser.isSet(count)) {
        bool ok = false;
        // toInt fails on text and on numbers beyond the range of int; 0 and negative numbers are
        // refused as well, so a count that is given is at least 1.
        inv.count = parser.value(count).toInt(&ok);
        if (!ok || inv.count < 1) {
            parsed.error = QStringLiteral("--count takes a number of radios, 1 or more");
            return parsed;
        }
    }
    // An unset option's value is empty, so isSet is what tells "--log ''" apart from no --log at
    // all.
    inv.log = parser.value(log);
    if (parser.isSet(log) && inv.log.isEmpty()) {
        parsed.error = QStringLiteral("--log needs a file");
        return parsed;
    }
    // Every --port given is kept in order. inv.port is the first of them, or empty when none is
    // given, because value gives an empty string for a missing index.
    inv.ports = parser.values(port);
    inv.port = inv.ports.value(0);
    for (const QString &given : std::as_const(inv.ports)) {
        // Each occurrence is checked, so a blank device among several ports is refused too.
        if (given.trimmed().isEmpty()) {
            parsed.error = QStringLiteral("--port needs a device or a port name");
            return parsed;
        }
    }
    if (inv.ports.size() > 1 && inv.command != Command::Fleet) {
        parsed.error = QStringLiteral("--port is given %1 times; only fleet takes several ports")
                           .arg(inv.ports.size());
        return parsed;
    }
    // Each port of a fleet run needs its own interrupt source, so there can be no more ports than
    // InterruptWatch has sources.
    if (inv.ports.size() > InterruptWatch::Sources) {
        parsed.error = QStringLiteral("fleet takes at most %1 ports").arg(InterruptWatch::Sources);
        return parsed;
    }
    inv.singlePort = parser.isSet(singlePort);
    if (parser.isSet(fast) && parser.isSet(noFast)) {
        parsed.error = QStringLiteral("--fast and --no-fast contradict each other");
        return parsed;
    }
    // inv.fast is set only when one of the two options is given; otherwise it keeps its default,
    // and the settings' [write] fast decides, as the help says.
    if (parser.isSet(fast) || parser.isSet(noFast))
        inv.fast = parser.isSet(fast);
    inv.trace = parser.value(trace);
    if (parser.isSet(trace) && inv.trace.isEmpty()) {
        parsed.error = QStringLiteral("--trace needs a file, or - for stderr");
        return parsed;
    }
    // Backup and read-back are on unless their --no- options turn them off.
    inv.backup = !parser.isSet(noBackup);
    inv.verify = !parser.isSet(noVerify);
    inv.backupDir = parser.value(backupDir);
    if (parser.isSet(backupDir) && inv.backupDir.isEmpty()) {
        parsed.error = QStringLiteral("--backup-dir needs a folder");
        return parsed;
    }
    inv.configDir = parser.value(configDir);
    if (parser.isSet(configDir) && inv.configDir.isEmpty()) {
        parsed.error = QStringLiteral("--config-dir needs a folder");
        return parsed;
    }
    if (parser.isSet(admin)) {
        const QString value = parser.value(admin);
        // A value of 8 characters, or one with an accented letter, is refused; the length counts
        // UTF-16 units.
        if (value.size() > MaxAdministratorLength || !isAscii(value)) {
            parsed.error = QStringLiteral("--admin takes up to %1 ASCII characters, not '%2'")
                               .arg(MaxAdministratorLength)
                               .arg(value);
            return parsed;
        }
        inv.administrator = value;
    }
    if (parser.isSet(band)) {
        // The form the radio's band block gives, so that a read can match it.
        static const QRegularExpression bandForm(QStringLiteral("^[0-9]{3}-[0-9]{3}MHz$"));
        inv.band = parser.value(band);
        if (!bandForm.match(inv.band).hasMatch()) {
            parsed.error =
                QStringLiteral("--band takes a band such as 400-470MHz, not '%1'").arg(inv.band);
            return parsed;
        }
    }
    if (parser.isSet(language)) {
        const QString value = parser.value(language);
        // Only a single character is converted. "02", " 2" and any non-digit all give 0, which the
        // range check then refuses; the accepted range runs from 1 to
        // LanguageSwitch::LanguageCount.
        inv.language = value.size() == 1 ? value.toInt() : 0;
        if (inv.language < 1 || inv.language > LanguageSwitch::LanguageCount) {
            parsed.error = QStringLiteral("--lang takes 1, 2 or 3, not '%1'").arg(value);
            return parsed;
        }
    }
    // Every check has passed, so parsed.error stays empty, and run takes an empty error as a
    // usable invocation.
    return parsed;
}

} // namespace CommandLine
