#include "cli/CliShared.h"
#include "cli/CliTool.h"
#include "cli/Commands.h"
#include "core/base/AppError.h"
#include "core/files/ChannelCsv.h"
#include "core/files/ChannelFile.h"

#include <QDir>

namespace
{

using namespace CliShared;

// A channel file with the channels of a CSV channel list, checked against the
// selected band; model, band and function settings are those of start-up.
// Each problem is one line on stderr; the rows they name are left out (a bad
// tone only turns that tone off), unless --strict refuses the whole list.
int run(Workspace &workspace, const Invocation &inv)
{
    const QString name = QDir::toNativeSeparators(inv.file);
    ChannelCsv::Import import;
    try {
        import = ChannelCsv::read(inv.file, workspace);
    } catch (const AppError &error) {
        return fail(CliTool::FileError, QStringLiteral("%1: %2").arg(name, error.message()));
    }
    for (const ChannelCsv::Problem &problem : import.problems)
        printLine(stderr, QStringLiteral("%1: %2").arg(name, problem.english()));
    if (inv.strict && !import.problems.isEmpty())
        return fail(CliTool::FileError,
                    QStringLiteral("%1: %2 problem(s) and --strict: no file was written")
                        .arg(name)
                        .arg(import.problems.size()));
    if (import.channels.isEmpty())
        return fail(CliTool::FileError,
                    QStringLiteral("%1: no row can be imported; no file was written").arg(name));
    ChannelCsv::apply(import, workspace);
    try {
        ChannelFile::save(workspace, inv.output);
    } catch (const AppError &error) {
        return fail(CliTool::FileError, error.message());
    }
    return CliTool::Success;
}

} // namespace

const CommandRecord importCommand = {
    "import",
    Invocation::Command::Import,
    {{"import LIST.csv -o FILE.q42", "make a channel file of a CHIRP CSV list: its\n"
                                     "rows become channels 1 to 16, checked against\n"
                                     "the band (--band, else the settings' band);\n"
                                     "rows that cannot be taken are listed on stderr\n"
                                     "and left out (--strict: nothing is written)"}},
    {"output", "strict"},
    1,
    run,
};
