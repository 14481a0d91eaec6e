#include "cli/CliShared.h"
#include "cli/CliTool.h"
#include "cli/Commands.h"
#include "core/base/AppError.h"
#include "core/base/AppPaths.h"
#include "core/files/ChannelFile.h"
#include "core/workspace/Workspace.h"

#include <QDir>
#include <QFileInfo>

namespace
{

using namespace CliShared;

// The radio's configuration into a new channel file.
int run(Workspace &workspace, const Invocation &inv)
{
    // A file that could not be saved is found out before the radio is
    // talked to.
    const QFileInfo target(inv.file);
    if (target.isDir() || !AppPaths::isWritableDir(target.absolutePath()))
        return fail(CliTool::FileError,
                    AppError::unableToWrite(QDir::toNativeSeparators(inv.file)).message());
    // A failed read writes no file at all, so that a half-read configuration
    // is never taken for a good one.
    QString band;
    QString portName;
    const int code = runExchange(workspace, Exchange::Direction::Read, inv, &band, &portName);
    if (code != CliTool::Success)
        return code;
    try {
        ChannelFile::save(workspace, inv.file);
    } catch (const AppError &error) {
        return fail(CliTool::FileError, error.message());
    }
    printLine(stdout, QStringLiteral("read complete: %1 on %2, saved as %3")
                          .arg(radioText(workspace.modelText(), band), portName,
                               QDir::toNativeSeparators(inv.file)));
    return CliTool::Success;
}

} // namespace

const CommandRecord readCommand = {
    "read",
    Invocation::Command::Read,
    {{"read --port DEVICE -o FILE.q42", "read the radio and save its configuration"}},
    {"port", "output", "single-port", "trace", "fast", "no-fast"},
    0,
    run,
};
