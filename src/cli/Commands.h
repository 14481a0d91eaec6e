#pragma once

#include "cli/CommandLine.h"

#include <QStringList>
#include <vector>

class Workspace;

// One command of ktprog-cli, defined in its own file beside the function
// that runs it. The help's list of commands, the list of command names in
// the usage messages, which options a command accepts and the list of
// commands each option's help names are all made from these records, so no
// other place names the commands.
struct CommandRecord {
    // One way of calling the command, as the help lists it.
    struct Usage {
        const char *line;    // "read --port DEVICE -o FILE.q42"
        const char *summary; // what it does, its lines broken where the help breaks them
    };

    const char *name;
    Invocation::Command command;
    std::vector<Usage> usages;
    // The long names of the options it takes beyond those of every command;
    // an option that no command names here applies to every command.
    QStringList options;
    int files; // file arguments after the name
    // Runs the command on the workspace loaded from the settings; returns
    // the tool's exit code.
    int (*run)(Workspace &workspace, const Invocation &inv);
};

// The commands in the order the help and the messages list them.
const std::vector<CommandRecord> &commands();

// The names of the commands that take the option (its long name), in the
// table's order; empty when it applies to every command.
QStringList commandsTaking(const QString &option);

// Each command's record, defined in its own file.
extern const CommandRecord readCommand;
extern const CommandRecord writeCommand;
extern const CommandRecord showCommand;
extern const CommandRecord portsCommand;
extern const CommandRecord identifyCommand;
extern const CommandRecord exportCommand;
extern const CommandRecord importCommand;
extern const CommandRecord fleetCommand;
extern const CommandRecord diffCommand;
