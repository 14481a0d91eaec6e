#include "cli/Commands.h"

const std::vector<CommandSpec> &commands()
{
    static const std::vector<CommandSpec> table = {
        readCommand,   writeCommand,  showCommand,  portsCommand, identifyCommand,
        exportCommand, importCommand, fleetCommand, diffCommand,
    };
    return table;
}

QStringList commandsTaking(const QString &option)
{
    QStringList names;
    for (const CommandSpec &command : commands()) {
        if (command.options.contains(option))
            names << QLatin1String(command.name);
    }
    return names;
}
