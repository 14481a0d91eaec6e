/*
 * Turns the program's arguments into one command run. The parsed command line either answers help
 * or version at once, or yields a workspace loaded from the settings folder (the program's own, or
 * the one --config-dir names), which the matching entry of the command table then works on. A
 * usage problem ends with UsageError before any settings are read, and a settings folder that does
 * not exist ends with FileError.
 */
#include "cli/CliTool.h"

#include "cli/CliShared.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "core/base/AppPaths.h"
#include "core/workspace/SettingsStore.h"
#include "core/workspace/Workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace CliTool
{

using namespace CliShared;

int run(const QStringList &arguments)
{
    const CommandLine::Parsed parsed = CommandLine::parse(arguments);
    if (!parsed.error.isEmpty())
        return fail(UsageError, parsed.error + QStringLiteral(" (see ktprog-cli --help)"));
    const Invocation &inv = parsed.invocation;
    if (inv.command == Invocation::Command::Help) {
        print(stdout, parsed.helpText);
        return Success;
    }
    if (inv.command == Invocation::Command::Version) {
        printLine(stdout, QStringLiteral("ktprog-cli ") + QCoreApplication::applicationVersion());
        return Success;
    }

    // The folder is checked here because SettingsStore would otherwise just find no files and
    // start from defaults.
    if (!inv.configDir.isEmpty() && !QFileInfo(inv.configDir).isDir())
        return fail(FileError, QStringLiteral("settings folder %1 does not exist")
                                   .arg(QDir::toNativeSeparators(inv.configDir)));
    // A folder of its own still starts from the bands shipped beside the
    // program, as for the program.
    const SettingsStore store =
        inv.configDir.isEmpty() ? SettingsStore::forProgram()
                                : SettingsStore(inv.configDir, AppPaths::firstInstallationDir());
    Workspace workspace;
    loadWorkspace(workspace, store, inv);

    // The entry's run gives the exit code the tool ends with, and run passes it on unchanged.
    for (const CommandRecord &command : commands()) {
        if (command.command == inv.command)
            return command.run(workspace, inv);
    }
    // The parser gives only the commands of the table.
    return fail(UsageError, QStringLiteral("no such command"));
}

} // namespace CliTool
