#include "cli/CliShared.h"
#include "cli/CliTool.h"
#include "cli/Commands.h"

namespace
{

using namespace CliShared;

// A channel file into the radio, with the backup first and the read-back
// after as the options ask (runExchange says how it ended).
int run(Workspace &workspace, const Invocation &inv)
{
    const int code = openFile(workspace, inv.file);
    if (code != CliTool::Success)
        return code;
    return runExchange(workspace, Exchange::Direction::Write, inv);
}

} // namespace

const CommandRecord writeCommand = {
    "write",
    Invocation::Command::Write,
    {{"write FILE.q42 --port DEVICE", "write the configuration of a channel file:\n"
                                      "the radio is backed up first and read back\n"
                                      "after the write to prove it"}},
    {"port", "single-port", "admin", "no-backup", "no-verify", "backup-dir", "trace", "fast",
     "no-fast", "dry-run"},
    1,
    run,
};
