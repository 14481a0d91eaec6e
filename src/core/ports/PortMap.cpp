/*
 * Maps the numbered COM port names onto device paths and lists the system's serial devices in a
 * fixed order. The constructor fixes one path for each port number, taking the configured entry
 * where one is given and the system's device at the same position otherwise; resolve() turns a COM
 * name into that path. systemDevices() lists the ports with USB adapters first and then by name
 * with trailing numbers compared by value. The remaining helpers find the link in a folder that
 * leads to a device, tell whether a path lies in such a folder, and compare two names by the node
 * they lead to.
 */
#include "core/ports/PortMap.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace
{

// USB serial adapters: a vendor identifier, or a name that says so where the
// system does not report one (Linux ttyUSB/ttyACM, macOS cu.usbserial).
bool isUsb(const PortMap::SystemPort &port)
{
    // Matches names like "ttyUSB0", "ttyACM0" or "cu.usbserial-1410" in any case.
    return port.hasVendor || port.name.contains(QLatin1String("usb"), Qt::CaseInsensitive) ||
           port.name.contains(QLatin1String("acm"), Qt::CaseInsensitive);
}

// Name order with a trailing number compared by value: ttyS2 before ttyS10.
bool nameLess(const QString &a, const QString &b)
{
    // Splits off the trailing digits: "ttyS10" gives "ttyS" and "10", "ttyUSB" gives itself and an
    // empty number.
    auto split = [](const QString &name) {
        qsizetype digits = name.size();
        while (digits > 0 && name.at(digits - 1).isDigit())
            --digits;
        return std::make_pair(name.left(digits), name.mid(digits));
    };
    const auto [stemA, numberA] = split(a);
    const auto [stemB, numberB] = split(b);
    if (stemA != stemB)
        return stemA < stemB;
    // A shorter digit run is the smaller number, so "2" comes before "10"; runs of equal length
    // compare as text.
    if (numberA.size() != numberB.size())
        return numberA.size() < numberB.size();
    return numberA < numberB;
}

// The link in the folder that leads to the device, first by name when there
// are several; empty when none does.
QString linkInFolder(const QString &devicePath, const QString &folderPath)
{
    if (devicePath.isEmpty() || folderPath.isEmpty())
        return QString();
    // A device that does not exist has no canonical path, so no link can match it.
    const QString device = QFileInfo(devicePath).canonicalFilePath();
    if (device.isEmpty())
        return QString();
    const QDir folder(folderPath);
    // Device nodes and links to them are taken in; the name order makes the first match the first
    // link by name.
    const QFileInfoList links = folder.entryInfoList(QDir::System | QDir::Files, QDir::Name);
    for (const QFileInfo &link : links) {
        if (link.isSymLink() && link.canonicalFilePath() == device)
            return folder.absoluteFilePath(link.fileName());
    }
    return QString();
}

bool isInFolder(const QString &devicePath, const QString &folderPath)
{
    // Only the parent folder is compared; the path is not checked to be a link, nor are links
    // resolved.
    return !devicePath.isEmpty() && !folderPath.isEmpty() &&
           QFileInfo(devicePath).absolutePath() == QDir(folderPath).absolutePath();
}

} // namespace

PortMap::PortMap(const QStringList &configured, const QStringList &system)
{
    for (int index = 0; index < PortCount; ++index) {
        // A blank or missing configured entry takes the system's device at the same position,
        // which may itself be empty.
        const QString own = configured.value(index).trimmed();
        m_paths.append(own.isEmpty() ? system.value(index) : own);
    }
}

QString PortMap::devicePath(int port) const
{
    // Port numbers start at 1; a number outside 1..PortCount gives an empty path.
    return m_paths.value(port - 1);
}

QString PortMap::resolve(const QString &deviceOrComName) const
{
    const int port = portNumberFromName(deviceOrComName);
    // "COM3" becomes the path of port 3; any other text is passed through as a device path.
    return port ? devicePath(port) : deviceOrComName;
}

int PortMap::portNumberFromName(const QString &name)
{
    if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        return 0;
    const QString digits = name.mid(3);
    // One or two digits with no leading zero: "com5" and "COM12" pass, "COM0", "COM01" and
    // "COM123" give 0.
    if (digits.isEmpty() || digits.size() > 2 || digits.front() == QLatin1Char('0'))
        return 0;
    int number = 0;
    for (QChar digit : digits) {
        if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
            return 0;
        number = number * 10 + digit.digitValue();
    }
    // A number above PortCount is no port either.
    return number <= PortCount ? number : 0;
}

QString PortMap::portName(int port)
{
    return QStringLiteral("COM%1").arg(port);
}

QStringList PortMap::systemDevices()
{
    QList<SystemPort> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append({info.portName(), info.systemLocation(), info.hasVendorIdentifier()});
    return orderedDevices(ports);
}

QStringList PortMap::orderedDevices(QList<SystemPort> ports)
{
    // stable_sort keeps the system's order for ports that compare equal.
    std::stable_sort(ports.begin(), ports.end(), [](const SystemPort &a, const SystemPort &b) {
        if (isUsb(a) != isUsb(b))
            return isUsb(a);
        return nameLess(a.name, b.name);
    });
    QStringList paths;
    for (const SystemPort &port : ports)
        paths.append(port.location);
    return paths;
}

QString PortMap::stableName(const QString &devicePath, const QString &stableNameDir)
{
    return linkInFolder(devicePath, stableNameDir);
}

bool PortMap::isStableName(const QString &devicePath, const QString &stableNameDir)
{
    return isInFolder(devicePath, stableNameDir);
}

QString PortMap::socketName(const QString &devicePath, const QString &socketNameDir)
{
    return linkInFolder(devicePath, socketNameDir);
}

bool PortMap::isSocketName(const QString &devicePath, const QString &socketNameDir)
{
    return isInFolder(devicePath, socketNameDir);
}

bool PortMap::sameDevice(const QString &a, const QString &b)
{
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return false;
    const auto device = [](const QString &name) {
        const QFileInfo info(name);
        const QString canonical = info.canonicalFilePath();
        // A name that leads nowhere is compared by its cleaned absolute path instead.
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return device(a) == device(b);
}
