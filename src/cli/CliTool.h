#pragma once

#include <QStringList>

// ktprog-cli: the commands of the table in Commands.h over one workspace
// that is loaded from the program's settings files as the program loads it
// at start-up. Messages go to stderr, one line for each failure (and for
// each problem of an imported list); results go to stdout.
namespace CliTool
{

enum ExitCode {
    Success = 0,
    ExchangeFailed = 1, // the exchange failed, or the write was refused before sending
    Different = 1,      // diff: the two configurations differ
    UsageError = 2,
    PortError = 3,
    FileError = 4,
    Mismatch = 5,      // written, but the read-back found the radio holding something else
    PartlyWritten = 6, // the write stopped after its first record: the radio is partly written
    NotVerified = 7,   // written whole, but the read-back did not finish
};

// The arguments as the program received them, the program's name first.
int run(const QStringList &arguments);

} // namespace CliTool
