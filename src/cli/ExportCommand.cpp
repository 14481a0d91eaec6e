/*
 * Runs the export command: it loads a channel file into the workspace, then writes its channels as
 * a CSV list with the separator and the decimal style taken from the options.
 */
#include "cli/CliShared.h"
#include "cli/CliTool.h"
#include "cli/Commands.h"
#include "core/base/AppError.h"
#include "core/files/ChannelCsv.h"

namespace
{

using namespace CliShared;

// The channels of a channel file as a CSV channel list.
int run(Workspace &workspace, const Invocation &inv)
{
    const int code = openFile(workspace, inv.file);
    if (code != CliTool::Success)
        return code;
    try {
        // A failed save throws AppError; its message goes to fail with the file-error exit code,
        // so no exception leaves the command.
        ChannelCsv::save(workspace, inv.output, {inv.separator, inv.decimalComma});
    } catch (const AppError &error) {
        return fail(CliTool::FileError, error.message());
    }
    return CliTool::Success;
}

} // namespace

const CommandRecord exportCommand = {
    "export",
    Invocation::Command::Export,
    {{"export FILE.q42 -o LIST.csv", "write the channels of a channel file as a\n"
                                     "channel list in CHIRP's CSV format"},
     {"export FILE.q42 -o LIST.csv --separator ';' --decimal-comma",
      "the same for a spreadsheet set up for a\n"
      "language with a decimal comma"}},
    {"output", "separator", "decimal-comma"},
    1,
    run,
};
