/*
 * Builds a report for each port by matching its device path with what the system lists and then
 * probing the device. PortAdapter::system copies Qt's serial port listing into plain records. find
 * matches a path to one of those records, first by cleaned path and then by the device a link
 * leads to. The single-port describe fills in the adapter, socket name and ACL-only access before
 * probing, so these are set whatever the probe finds. When the probe fails, the state is chosen
 * from the holder, the device's existence, its file permissions and the serial error, in that
 * order.
 */
#include "core/ports/PortReport.h"

#include "core/ports/DeviceAccess.h"
#include "core/ports/ProbePort.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringList>

namespace
{

// Pads to four lower-case hex digits: 0x67b gives "067b".
QString hex4(quint16 id)
{
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

// The group a user joins to open serial devices: the device's own group when
// its members may read and write it (dialout on Debian, uucp elsewhere),
// otherwise Debian's.
QString accessGroupOf(const QFileInfo &device)
{
    // A device owned by group root, or with no group name, falls back to "dialout" even when its
    // group may use it.
    const QString group = device.group();
    // With two flags OR-ed together, permission() is true only when both read and write are
    // granted to the group.
    const bool groupMayUse = device.permission(QFile::ReadGroup | QFile::WriteGroup);
    return groupMayUse && !group.isEmpty() && group != QLatin1String("root")
               ? group
               : QStringLiteral("dialout");
}

} // namespace

QString PortAdapter::text() const
{
    QStringList pieces;
    // Both texts are simplified before the comparison, so a maker that differs from the
    // description only in spacing or case is still left out.
    const QString what = description.simplified();
    const QString maker = manufacturer.simplified();
    if (!what.isEmpty())
        pieces.append(what);
    if (!maker.isEmpty() && maker.compare(what, Qt::CaseInsensitive) != 0)
        pieces.append(maker);
    // A product identifier is shown only after a vendor one; without a vendor identifier, neither
    // appears.
    if (vendorId)
        pieces.append(QStringLiteral("USB ") + hex4(*vendorId) +
                      (productId ? QLatin1Char(':') + hex4(*productId) : QString()));
    return pieces.join(QStringLiteral(", "));
}

QList<PortAdapter> PortAdapter::system()
{
    QList<PortAdapter> adapters;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        PortAdapter adapter;
        adapter.location = info.systemLocation();
        adapter.description = info.description();
        adapter.manufacturer = info.manufacturer();
        // Identifiers the system does not report stay nullopt rather than 0, so text() can leave
        // them out.
        if (info.hasVendorIdentifier())
            adapter.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            adapter.productId = info.productIdentifier();
        adapters.append(adapter);
    }
    return adapters;
}

std::optional<PortAdapter> PortAdapter::find(const QString &devicePath,
                                             const QList<PortAdapter> &adapters)
{
    // An empty path matches nothing; entries with an empty location are skipped in both passes.
    if (devicePath.isEmpty())
        return std::nullopt;
    // The first pass compares cleaned paths as text, so "/dev//ttyUSB0" matches "/dev/ttyUSB0"
    // without following any link.
    const QString path = QDir::cleanPath(devicePath);
    for (const PortAdapter &adapter : adapters) {
        if (!adapter.location.isEmpty() && QDir::cleanPath(adapter.location) == path)
            return adapter;
    }
    // A link, or a path through one: compared by the device it leads to.
    const QString target = QFileInfo(devicePath).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist now, so a dangling link matches no
    // entry.
    if (target.isEmpty())
        return std::nullopt;
    for (const PortAdapter &adapter : adapters) {
        if (!adapter.location.isEmpty() &&
            QFileInfo(adapter.location).canonicalFilePath() == target)
            return adapter;
    }
    return std::nullopt;
}

QList<PortReport> PortReport::describe(const PortMap &map, const QList<PortAdapter> &adapters,
                                       const PortPlaces &places)
{
    QList<PortReport> reports;
    // Port numbers come from the map in order, so reports are in port order; a device behind two
    // numbers is probed once for each report.
    for (int port = 1; port <= PortMap::PortCount; ++port) {
        const QString path = map.devicePath(port);
        if (!path.isEmpty())
            reports.append(describe(port, path, adapters, places));
    }
    return reports;
}

PortReport PortReport::describe(int port, const QString &devicePath,
                                const QList<PortAdapter> &adapters, const PortPlaces &places)
{
    PortReport report;
    report.port = port;
    report.devicePath = devicePath;
    // With no matching entry, the adapter is default-constructed and only its location is then set
    // to the path as given.
    report.adapter = PortAdapter::find(devicePath, adapters).value_or(PortAdapter());
    if (report.adapter.location.isEmpty())
        report.adapter.location = devicePath;
    report.socketName = PortMap::socketName(devicePath, places.socketNameDir);
    // sessionAccess stays false when DeviceAccess can say nothing about the path.
    if (const std::optional<DeviceAccess> access = DeviceAccess::of(devicePath))
        report.sessionAccess = access->onlyThroughAcl(DeviceAccess::User::current());

    QSerialPort::SerialPortError error = QSerialPort::NoError;
    // ProbePort fills in reason, holder and the serial error through pointers; true means the
    // device could be opened.
    if (ProbePort(devicePath, &report.reason, &report.holder, places, &error)) {
        report.state = State::Free;
        return report;
    }
    // The holder first: its device exists and the open was not even tried.
    // A device the user may read and write that the system still refuses is
    // in exclusive use by a program the system does not name.
    const QFileInfo device(devicePath);
    if (report.holder) {
        report.state = State::Busy;
    } else if (!device.exists() || error == QSerialPort::DeviceNotFoundError) {
        report.state = State::Gone;
    } else if (!device.isReadable() || !device.isWritable()) {
        report.state = State::NoPermission;
        report.accessGroup = accessGroupOf(device);
    } else if (error == QSerialPort::PermissionError) {
        report.state = State::Busy;
    } else {
        // Every other outcome keeps the probe's reason for the user.
        report.state = State::Failed;
    }
    return report;
}
