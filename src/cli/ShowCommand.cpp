/*
 * The show command loads the named channel file into the workspace, then prints its configuration
 * as text in the interface language or, with the json option, as a JSON document whose words come
 * from a second workspace filled with English words.
 */
#include "cli/CliShared.h"
#include "cli/CliTool.h"
#include "cli/Commands.h"
#include "cli/ConfigurationText.h"
#include "core/workspace/ConfigurationJson.h"
#include "core/workspace/Workspace.h"

namespace
{

using namespace CliShared;

// A channel file's configuration as text, or as a JSON document in English
// words.
int run(Workspace &workspace, const Invocation &inv)
{
    // A file that cannot be opened ends the command with its code before anything is printed.
    const int code = openFile(workspace, inv.file);
    if (code != CliTool::Success)
        return code;
    if (inv.json) {
        Workspace english;
        loadEnglishWords(english, workspace);
        printJson(ConfigurationJson::configuration(workspace, english));
        return CliTool::Success;
    }
    print(stdout, ConfigurationText::format(workspace));
    return CliTool::Success;
}

} // namespace

const CommandRecord showCommand = {
    "show",
    Invocation::Command::Show,
    {{"show FILE.q42", "print the configuration of a channel file, in the words of\n"
                       "the interface language (--lang)"}},
    {"json"},
    1,
    run,
};
