#include "cli/CliShared.h"
#include "cli/CliTool.h"
#include "cli/Commands.h"
#include "core/radio/MemoryMap.h"
#include "core/workspace/ConfigurationDiff.h"
#include "core/workspace/ConfigurationJson.h"
#include "core/workspace/Workspace.h"

namespace
{

using namespace CliShared;

// What differs between two channel files (the first before, the second
// after), or between the radio as it stands and a channel file (what a write
// of the file would change): one line each on stdout, in the interface
// language. The radio is read whatever its band; nothing is written.
int run(Workspace &workspace, const Invocation &inv)
{
    Workspace before;
    before.adoptSettingsOf(workspace);
    if (inv.otherFile.isEmpty()) {
        if (const int code = openFile(workspace, inv.file))
            return code;
        // The radio's own band, listed or not, is the one compared.
        before.bands().setCurrentIndex(-1);
        QString band;
        if (const int code = runExchange(before, Exchange::Direction::Backup, inv, &band))
            return code;
        if (band != MemoryMap::noBandText())
            before.bands().selectAdding(band);
    } else {
        if (const int code = openFile(before, inv.file))
            return code;
        if (const int code = openFile(workspace, inv.otherFile))
            return code;
    }
    if (inv.json) {
        Workspace english;
        loadEnglishWords(english, workspace);
        const QList<ConfigurationDiff::Difference> found =
            ConfigurationDiff::compare(before, workspace, english);
        printJson(ConfigurationJson::differences(found, before, workspace, english));
        return found.isEmpty() ? CliTool::Success : CliTool::Different;
    }
    const QStringList lines = ConfigurationDiff::describe(
        ConfigurationDiff::compare(before, workspace, workspace), workspace);
    for (const QString &line : lines)
        printLine(stdout, line);
    return lines.isEmpty() ? CliTool::Success : CliTool::Different;
}

} // namespace

const CommandRecord diffCommand = {
    "diff",
    Invocation::Command::Diff,
    {{"diff A.q42 B.q42", "what differs from A to B, one line each, in\n"
                          "the words of the interface language"},
     {"diff FILE.q42 --port DEVICE", "what a write of the file would change in the\n"
                                     "radio (the radio is read; nothing is written);\n"
                                     "exit code 0 when equal, 1 when they differ"}},
    {"port", "single-port", "trace", "fast", "no-fast", "json"},
    1, // and a second file, or --port
    run,
};
