#include "cli/PortsCommand.h"

#include "cli/CliShared.h"
#include "cli/CliTool.h"
#include "cli/Commands.h"
#include "core/ports/PortMap.h"
#include "core/workspace/Workspace.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

namespace
{

const QString kGap = QStringLiteral("  ");

QString stateText(const PortReport &report)
{
    switch (report.state) {
    case PortReport::State::Free:
        // Said because it holds only while the user's session is the active
        // one at the seat: over ssh, or with another user at the seat, the
        // device is closed to them.
        return report.sessionAccess
                   ? QStringLiteral("can be opened (access through the desktop session)")
                   : QStringLiteral("can be opened");
    case PortReport::State::Busy:
        return QStringLiteral("busy: ") +
               (report.holder ? report.holder->describe()
                              : QStringLiteral("in exclusive use by another program (%1)")
                                    .arg(report.reason));
    case PortReport::State::NoPermission:
        return QStringLiteral("no permission: join the %1 group (sudo adduser $USER %1, then "
                              "log in again)")
            .arg(report.accessGroup);
    case PortReport::State::Gone:
        return QStringLiteral("gone: the device does not exist");
    case PortReport::State::Failed:
        break;
    }
    return QStringLiteral("cannot be opened: ") +
           (report.reason.isEmpty() ? QStringLiteral("no reason given") : report.reason);
}

// A listing: whatever it finds, even nothing, is a result.
int run(Workspace &workspace, const Invocation &)
{
    CliShared::print(stdout, PortsCommand::text(workspace));
    return CliTool::Success;
}

} // namespace

namespace PortsCommand
{

QString text(const Workspace &workspace)
{
    const PortMap map(workspace.portDevices(), PortMap::systemDevices());
    return format(PortReport::describe(map, PortAdapter::system(), workspace.portPlaces()));
}

QString format(const QList<PortReport> &reports)
{
    if (reports.isEmpty())
        return QStringLiteral("no serial port found\n");
    // Columns: port name, device, adapter ("-" when the system tells
    // nothing), state; each padded to its longest entry but the last.
    QList<QStringList> rows;
    for (const PortReport &report : reports) {
        const QString adapter = report.adapter.text();
        rows.append({PortMap::portName(report.port), report.devicePath,
                     adapter.isEmpty() ? QStringLiteral("-") : adapter, stateText(report)});
    }
    QList<qsizetype> widths(rows.first().size() - 1, 0);
    for (const QStringList &row : rows) {
        for (qsizetype column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], row.at(column).size());
    }
    // A device in a USB socket has a line of its own under the device
    // column with the socket name, which ties a port to the socket where
    // identical cables share a stable name; not when the device column
    // shows that very name already.
    const QString indent = QString(widths.first(), QLatin1Char(' ')) + kGap;
    QString out;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const QStringList &row = rows.at(index);
        for (qsizetype column = 0; column < widths.size(); ++column)
            out += row.at(column).leftJustified(widths[column]) + kGap;
        out += row.last() + QLatin1Char('\n');
        const PortReport &report = reports.at(index);
        if (!report.socketName.isEmpty() &&
            QDir::cleanPath(report.socketName) != QDir::cleanPath(report.devicePath))
            out += indent + QStringLiteral("socket: ") + report.socketName + QLatin1Char('\n');
    }
    return out;
}

} // namespace PortsCommand

const CommandRecord portsCommand = {
    "ports",
    Invocation::Command::Ports,
    {{"ports", "list COM1 to COM16 that stand for a device:\n"
               "the device, its adapter, and whether it can\n"
               "be opened now (and if not, why); under it the\n"
               "USB socket the device is plugged into"}},
    {},
    0,
    run,
};
