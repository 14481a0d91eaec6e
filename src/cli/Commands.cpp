/*
 * Builds the one table of command records, in help order, once on first use, and finds the
 * commands whose record lists an option by its long name.
 */
#include "cli/Commands.h"

const std::vector<CommandRecord> &commands()
{
    static const std::vector<CommandRecord> table = {
        readCommand,   writeCommand,  showCommand,  portsCommand, identifyCommand,
        exportCommand, importCommand, fleetCommand, diffCommand,
    };
    return table;
}

QStringList commandsTaking(const QString &option)
{
    QStringList names;
    for (const CommandRecord &command : commands()) {
        if (command.options.contains(option))
            names << QLatin1String(command.name);
    }
    return names;
}
