#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What one call of ktprog-cli asks for, parsed and checked from its
// arguments. Only the shape of the arguments is checked here; files, ports
// and settings are looked at when the command runs.
struct Invocation {
    enum class Command {
        Help,
        Version,
        Read,
        Write,
        Show,
        Ports,
        Identify,
        Export,
        Import,
        Fleet,
        Diff
    };

    Command command = Command::Help;
    // read: the channel file to create; write, show, export, import, diff: the file to open
    QString file;
    QString otherFile; // diff: the file compared with (without it, the radio on --port)
    QString output;    // export, import: the file to create
    // export: the separator between the fields, and numbers with a decimal comma
    QChar separator = QLatin1Char(',');
    bool decimalComma = false;
    QString port;      // a device path or "COMn"; empty: the port of the settings
    QStringList ports; // fleet: every --port given, each a lane; others take one
    bool singlePort = false;
    // Fast transfer (each step moves on as soon as the radio has answered)
    // on or off; none: as the settings say.
    std::optional<bool> fast;
    QString configDir; // empty: the program's own settings
    std::optional<QString> administrator;
    QString band;     // empty: the band list as the settings give it
    int language = 0; // 1..3; 0: the language of the settings
    // write: a backup of the radio first and a read-back after, by default.
    bool backup = true;
    bool verify = true;
    QString backupDir;   // empty: the user's backup folder
    int count = 0;       // fleet: radios to write; 0: until stopped
    QString log;         // fleet: the log file; empty: fleet-log.csv in the current folder
    QString trace;       // the link trace's file, "-" for stderr; empty: none
    bool strict = false; // import: any problem of the list writes no file
    bool dryRun = false; // write: the backup read and the changes, nothing written
    bool check = false;  // fleet: read and compare each radio, write nothing
    bool json = false;   // one JSON document on stdout
};

namespace CommandLine
{

struct Parsed {
    Invocation invocation;
    QString error;    // a usage error in one line; empty when the arguments are good
    QString helpText; // for Help
};

// The arguments as the program received them, the program's name first.
Parsed parse(const QStringList &arguments);

// One option of the command line. Which commands take it is told by the
// commands' records (Commands.h); its help ends with their names.
struct OptionRecord {
    QStringList names;   // the short name first, if any; the long name last
    QString valueName;   // empty: a switch
    QString description; // without its full stop
};

// The options in the order the help lists them.
const std::vector<OptionRecord> &options();

} // namespace CommandLine
