/*
 * Runs the identify command: one Identify exchange with the radio, then its model, band, last
 * write time and administrator. These are printed as four text lines or as one JSON object.
 */
#include "cli/CliShared.h"
#include "cli/CliTool.h"
#include "cli/Commands.h"
#include "core/radio/MemoryMap.h"
#include "core/workspace/Workspace.h"

#include <QJsonObject>

namespace
{

using namespace CliShared;

// What the radio says of itself, read without writing anything.
int run(Workspace &workspace, const Invocation &inv)
{
    QString band;
    // The band comes back through the out-parameter. A failed exchange's code is returned
    // unchanged, and nothing is printed.
    const int code = runExchange(workspace, Exchange::Direction::Identify, inv, &band);
    if (code != CliTool::Success)
        return code;
    QString bandLine;
    // There are three cases: the no-band marker, a band the band list holds, and one it lacks,
    // which can only be read once it is added.
    if (band == MemoryMap::noBandText())
        bandLine = QStringLiteral("none (%1: a radio that was never given a band)").arg(band);
    else if (workspace.bands().indexOf(band) >= 0)
        bandLine = QStringLiteral("%1 (in the band list)").arg(band);
    else
        bandLine = QStringLiteral("%1 (not in the band list: add it with --band or to "
                                  "sysini.ini to read this radio)")
                       .arg(band);
    const RadioInfo &info = workspace.info();
    if (inv.json) {
        // In JSON the no-band marker becomes null and bandListed false, instead of the marker text
        // that the plain output shows.
        const bool none = band == MemoryMap::noBandText();
        printJson(QJsonObject{
            {QStringLiteral("model"), workspace.modelText()},
            {QStringLiteral("band"), none ? QJsonValue(QJsonValue::Null) : QJsonValue(band)},
            {QStringLiteral("bandListed"), !none && workspace.bands().indexOf(band) >= 0},
            {QStringLiteral("lastWrite"), info.lastWriteTime()},
            {QStringLiteral("administrator"), info.administrator()},
        });
        return CliTool::Success;
    }
    print(stdout,
          QStringLiteral("model: %1\nband: %2\nlast write: %3\nadministrator: %4\n")
              .arg(workspace.modelText(), bandLine, info.lastWriteTime(), info.administrator()));
    return CliTool::Success;
}

} // namespace

const CommandRecord identifyCommand = {
    "identify",
    Invocation::Command::Identify,
    {{"identify --port DEVICE", "ask the radio what it is: model, band, last\n"
                                "write time and administrator; writes nothing"}},
    {"port", "single-port", "trace", "fast", "no-fast", "json"},
    0,
    run,
};
