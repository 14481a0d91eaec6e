/*
 * Checks PortMap and ProbePort with Qt Test's data-driven slots: each *_data slot builds a table
 * of rows, and its partner slot fetches one row at a time and compares a PortMap call against the
 * expected column. One pseudo-terminal, m_pty, lives as long as the test object and is the real
 * device for probing and the target of symbolic links. Some slots open a second Pty as a distinct
 * device. The mapping, name and ordering tests feed lists straight into PortMap. The link tests
 * lay out by-id and by-path style folders in a fresh temporary directory for each row, so no row
 * sees another's links.
 */
#include "core/ports/PortMap.h"
#include "core/ports/ProbePort.h"
#include "support/Pty.h"

#include <QDir>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSet>
#include <QTemporaryDir>

#include <QTest>

namespace
{

// Sixteen port entries, empty but for the given ones.
QStringList ports(const QList<std::pair<int, QString>> &set = {})
{
    // Ports are 1-based, so port 1 lands at index 0. Ports not named stay as empty strings, which
    // is what the mapping rows expect for a port with no device.
    QStringList list(PortMap::PortCount);
    for (const auto &[port, path] : set)
        list[port - 1] = path;
    return list;
}

} // namespace

// Port numbers to devices, "COMn" names, the order of the system's devices,
// and the probe against real pseudo-terminals.
class TestPortMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every probe and link row uses the pseudo-terminal's path. Failing here stops the run before
    // any row would test with an empty device name.
    void initTestCase() { QVERIFY(!m_pty.path().isEmpty()); }

    void mapping_data()
    {
        // configured is the per-port device list given to PortMap, system is the system's devices
        // in order, and expected is the path that each port 1..16 must map to.
        QTest::addColumn<QStringList>("configured");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QStringList>("expected");

        const QString s0 = QStringLiteral("/dev/ttyUSB0");
        const QString s1 = QStringLiteral("/dev/ttyUSB1");
        const QString s2 = QStringLiteral("/dev/ttyS0");
        const QString own = QStringLiteral("/dev/pts/7");
        // The rows pin down one rule: a port takes its configured path if that is non-blank, and
        // otherwise the system entry at the same position.
        QTest::newRow("nothing anywhere") << ports() << QStringList() << ports();
        QTest::newRow("system list by position")
            << ports() << QStringList{s0, s1, s2} << ports({{1, s0}, {2, s1}, {3, s2}});
        QTest::newRow("configured beats the system entry")
            << ports({{1, own}}) << QStringList{s0} << ports({{1, own}});
        // Traced: port 2 is configured, and the system list is {s0,s1,s2}. Port 1 gets s0, port 2
        // gets own and port 3 gets s2. s1 is dropped rather than shifted to port 3.
        QTest::newRow("configuring one port moves no other")
            << ports({{2, own}}) << QStringList{s0, s1, s2} << ports({{1, s0}, {2, own}, {3, s2}});
        QTest::newRow("configured beyond the system list")
            << ports({{16, own}}) << QStringList{s0} << ports({{1, s0}, {16, own}});
        // A whitespace-only entry counts as unconfigured, so port 1 falls through to the system's
        // s0.
        QTest::newRow("blank entry is not configured")
            << ports({{1, QStringLiteral("  ")}}) << QStringList{s0} << ports({{1, s0}});
        // With twenty system entries only the first sixteen are used, so expected is a plain
        // 16-entry list.
        QTest::newRow("system entries beyond port 16 unused")
            << ports() << QStringList(20, s2) << QStringList(16, s2);
        // A configured list shorter than PortCount is accepted, and its missing entries act as
        // unconfigured: port 2 falls back to s1.
        QTest::newRow("short configured list")
            << QStringList{own} << QStringList{s0, s1} << ports({{1, own}, {2, s1}});
    }

    void mapping()
    {
        QFETCH(QStringList, configured);
        QFETCH(QStringList, system);
        QFETCH(QStringList, expected);
        const PortMap map(configured, system);
        // Every port is compared, including the empty ones, so a row fails if a device appears on
        // a port that should have none.
        for (int port = 1; port <= PortMap::PortCount; ++port)
            QCOMPARE(map.devicePath(port), expected.at(port - 1));
        // Numbers outside 1..PortCount must give an empty path.
        QVERIFY(map.devicePath(0).isEmpty());
        QVERIFY(map.devicePath(17).isEmpty());
    }

    void portNumberFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("port");
        // Accepted form, as the rows show: COM in any letter case, then a decimal number from 1 to
        // 16 with no leading zero, sign, space or trailing character. Anything else gives 0.
        QTest::newRow("COM1") << "COM1" << 1;
        QTest::newRow("COM3") << "COM3" << 3;
        QTest::newRow("com3") << "com3" << 3;
        QTest::newRow("Com16") << "Com16" << 16;
        QTest::newRow("com16") << "com16" << 16;
        QTest::newRow("COM0") << "COM0" << 0;
        QTest::newRow("COM17") << "COM17" << 0;
        QTest::newRow("COM100") << "COM100" << 0;
        QTest::newRow("COM03") << "COM03" << 0;
        QTest::newRow("COM+3") << "COM+3" << 0;
        QTest::newRow("COM 3") << "COM 3" << 0;
        QTest::newRow(" COM3") << " COM3" << 0;
        QTest::newRow("COM3 ") << "COM3 " << 0;
        QTest::newRow("COMx") << "COMx" << 0;
        QTest::newRow("COM1x") << "COM1x" << 0;
        QTest::newRow("COM") << "COM" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("/dev/ttyUSB0") << "/dev/ttyUSB0" << 0;
        QTest::newRow("ttyS1") << "ttyS1" << 0;
    }

    void portNumberFromName()
    {
        QFETCH(QString, name);
        QFETCH(int, port);
        // 0 serves as "not a port name", since no valid port has that number.
        QCOMPARE(PortMap::portNumberFromName(name), port);
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("device");
        // Every resolve row runs against a map with port 3 configured as /dev/ttyKT3 and
        // /dev/ttyS0 as the first system device. A valid COM name resolves to its port's path, or
        // to empty if the port has none. Any other name, COM17 included, passes through unchanged.
        QTest::newRow("configured port") << "COM3"
                                         << "/dev/ttyKT3";
        QTest::newRow("system port, lower case") << "com1"
                                                 << "/dev/ttyS0";
        QTest::newRow("port without device") << "COM2"
                                             << "";
        QTest::newRow("device path") << "/dev/ttyUSB0"
                                     << "/dev/ttyUSB0";
        QTest::newRow("device name") << "ttyS1"
                                     << "ttyS1";
        QTest::newRow("COM17 is no port number") << "COM17"
                                                 << "COM17";
    }

    void resolve()
    {
        QFETCH(QString, name);
        QFETCH(QString, device);
        const PortMap map(ports({{3, QStringLiteral("/dev/ttyKT3")}}),
                          {QStringLiteral("/dev/ttyS0")});
        QCOMPARE(map.resolve(name), device);
    }

    void orderedDevices_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("withVendor");
        QTest::addColumn<QStringList>("expected");
        // Adapters come first and the rest follow; names within each group are ordered with their
        // numbers compared by value, e.g. ttyS2 before ttyS10. In these rows, ttyUSB, ttyACM and
        // usbserial names count as adapters, and so does any device flagged with a vendor
        // identifier.
        QTest::newRow("USB names first, then the rest")
            << QStringList{"ttyS0", "ttyUSB1", "ttyS10", "ttyS2", "ttyACM0"} << QStringList()
            << QStringList{"ttyACM0", "ttyUSB1", "ttyS0", "ttyS2", "ttyS10"};
        // ttyS1 leads only because it has a vendor identifier; ttyAMA0 then sorts before ttyS0 by
        // name.
        QTest::newRow("a vendor identifier marks an adapter")
            << QStringList{"ttyS0", "ttyS1", "ttyAMA0"} << QStringList{"ttyS1"}
            << QStringList{"ttyS1", "ttyAMA0", "ttyS0"};
        QTest::newRow("numbers by value") << QStringList{"COM10", "COM2", "COM1"} << QStringList()
                                          << QStringList{"COM1", "COM2", "COM10"};
        QTest::newRow("macOS adapter")
            << QStringList{"cu.Bluetooth-Incoming-Port", "cu.usbserial-1420"} << QStringList()
            << QStringList{"cu.usbserial-1420", "cu.Bluetooth-Incoming-Port"};
        QTest::newRow("none") << QStringList() << QStringList() << QStringList();
    }

    void orderedDevices()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, withVendor);
        QFETCH(QStringList, expected);
        QList<PortMap::SystemPort> system;
        for (const QString &name : names)
            system.append({name, QStringLiteral("/dev/") + name, withVendor.contains(name)});
        QStringList paths;
        for (const QString &name : expected)
            paths.append(QStringLiteral("/dev/") + name);
        // orderedDevices returns paths, not names, so the comparison is made on paths.
        QCOMPARE(PortMap::orderedDevices(system), paths);
    }

    void systemDevicesAreTheSystemsLocations()
    {
        // systemDevices must return exactly the locations QSerialPortInfo reports. The set
        // comparison checks the contents, and the size comparison rules out duplicates in the
        // returned list.
        QSet<QString> locations;
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            locations.insert(info.systemLocation());
        const QStringList devices = PortMap::systemDevices();
        QCOMPARE(QSet<QString>(devices.begin(), devices.end()), locations);
        QCOMPARE(devices.size(), locations.size());
    }

    void probe_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("opens");
        // Only the pseudo-terminal opens. /dev/null and /dev exist but are not serial devices, so
        // they must fail like a missing path.
        QTest::newRow("pseudo-terminal") << m_pty.path() << true;
        QTest::newRow("missing device") << "/nonexistent/ttyKT9" << false;
        QTest::newRow("empty path") << "" << false;
        QTest::newRow("not a serial device") << "/dev/null" << false;
        QTest::newRow("folder") << "/dev" << false;
    }

    void probe()
    {
        QFETCH(QString, device);
        QFETCH(bool, opens);
        // reason starts non-empty, so the row proves that ProbePort clears it on success and
        // writes a reason on failure instead of leaving the old text. The third call shows that
        // the reason pointer may be left out.
        QString reason = QStringLiteral("stale");
        QCOMPARE(ProbePort(device, &reason), opens);
        QCOMPARE(reason.isEmpty(), opens);
        QCOMPARE(ProbePort(device), opens);
    }

    // The probe opens exclusively and lets go at once: it leaves the device
    // free for the exchange, and fails while another port holds it.
    void probeIsExclusiveAndLetsGo()
    {
        // This first probe must also release the device, or holder.open below would fail.
        QVERIFY(ProbePort(m_pty.path()));
        QSerialPort holder(m_pty.path());
        QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
        QString reason;
        // While holder keeps the device open, the probe must fail and say why, which shows that it
        // opens exclusively.
        QVERIFY(!ProbePort(m_pty.path(), &reason));
        QVERIFY(!reason.isEmpty());
        holder.close();
        // Once holder closes, the device must be free to probe again.
        QVERIFY(ProbePort(m_pty.path()));
    }

    void stableName_data()
    {
        // "pty" and "links" are placeholders replaced inside stableName, because the
        // pseudo-terminal and temporary folder paths are only known there.
        QTest::addColumn<QString>("device"); // "pty": the pseudo-terminal
        QTest::addColumn<QString>("folder"); // "links": the folder of links
        QTest::addColumn<QString>("name");   // the link's name, empty for none
        QTest::newRow("adapter with a link") << "pty"
                                             << "links"
                                             << "usb-FTDI_FT232R_A50285BI-if00-port0";
        QTest::newRow("device given through its link")
            << "links/usb-FTDI_FT232R_A50285BI-if00-port0"
            << "links"
            << "usb-FTDI_FT232R_A50285BI-if00-port0";
        QTest::newRow("device without a link") << "/dev/null"
                                               << "links"
                                               << "";
        QTest::newRow("missing device") << "/nonexistent/ttyUSB9"
                                        << "links"
                                        << "";
        QTest::newRow("no device") << ""
                                   << "links"
                                   << "";
        // A folder that does not exist, or an empty folder path, yields no name even for a linked
        // device.
        QTest::newRow("no such folder") << "pty"
                                        << "/nonexistent/by-id"
                                        << "";
        QTest::newRow("no folder") << "pty"
                                   << ""
                                   << "";
    }

    // The stable name of an adapter is the link in the folder that leads to
    // its device; the folder also holds a dangling link, a file and a link
    // to another device.
    void stableName()
    {
        QFETCH(QString, device);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        // The folder gets four entries: a link to a second Pty, a dangling link, a link to m_pty
        // and a plain file. For m_pty, or for its own link, only the third may be found.
        QTemporaryDir links;
        const QDir dir(links.path());
        Pty other;
        QVERIFY(QFile::link(other.path(), dir.filePath(QStringLiteral("usb-0000_other-port0"))));
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/ttyUSB7"),
                            dir.filePath(QStringLiteral("usb-1111_gone-port0"))));
        QVERIFY(QFile::link(m_pty.path(),
                            dir.filePath(QStringLiteral("usb-FTDI_FT232R_A50285BI-if00-port0"))));
        QFile file(dir.filePath(QStringLiteral("usb-2222_file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // This replacement runs before the "pty" check, so "links/…" becomes a path inside the
        // temporary folder while "pty" is left to be swapped below.
        device.replace(QStringLiteral("links"), links.path());
        if (device == QLatin1String("pty"))
            device = m_pty.path();
        folder.replace(QStringLiteral("links"), links.path());
        const QString found = PortMap::stableName(device, folder);
        // The result must be the link's full path in the folder, or a null QString when nothing
        // matches, and isStableName must agree with it.
        QCOMPARE(found, name.isEmpty() ? QString() : dir.filePath(name));
        QCOMPARE(PortMap::isStableName(found, links.path()), !name.isEmpty());
    }

    void socketName_data()
    {
        QTest::addColumn<QString>("device"); // "pty", "other", "by-id/…", "by-path/…" or a path
        QTest::addColumn<QString>("folder"); // "by-path": the folder of socket names
        QTest::addColumn<QString>("name");   // the socket name found, empty for none
        // socket is the by-path name set up for m_pty and nextSocket the one for the second Pty.
        const QString socket = QStringLiteral("pci-0000:00:14.0-usb-0:2.3:1.0-port0");
        const QString nextSocket = QStringLiteral("pci-0000:00:14.0-usb-0:2.4:1.0-port0");
        QTest::newRow("device") << "pty"
                                << "by-path" << socket;
        QTest::newRow("device given through its stable name")
            << "by-id/usb-1a86_USB_Serial-if00-port0"
            << "by-path" << socket;
        QTest::newRow("device given through its socket name")
            << "by-path/" + socket << "by-path" << socket;
        // The second Pty has no by-id link, yet its own socket name is still found, because each
        // cable has its own entry in by-path.
        QTest::newRow("identical cable, stable name taken by the other") << "other"
                                                                         << "by-path" << nextSocket;
        QTest::newRow("device in no socket") << "/dev/null"
                                             << "by-path"
                                             << "";
        QTest::newRow("missing device") << "/nonexistent/ttyUSB9"
                                        << "by-path"
                                        << "";
        // A dangling socket link given as the device leads nowhere, so no socket name is found.
        QTest::newRow("socket name of an unplugged cable")
            << "by-path/pci-0000:00:14.0-usb-0:1:1.0-port0"
            << "by-path"
            << "";
        QTest::newRow("no socket folder") << "pty"
                                          << ""
                                          << "";
    }

    // Two identical cables: the stable name leads to the pseudo-terminal
    // only (the system gives both the same one, and the later one has it),
    // while each has a socket name of its own. The socket folder also holds
    // the link of a cable that is no longer there.
    void socketName()
    {
        QFETCH(QString, device);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QTemporaryDir places;
        const QDir dir(places.path());
        // by-id holds one link, to m_pty. by-path holds links to the second Pty, to m_pty, and to
        // a path that does not exist.
        QVERIFY(dir.mkdir(QStringLiteral("by-id")) && dir.mkdir(QStringLiteral("by-path")));
        const QDir byId(dir.filePath(QStringLiteral("by-id")));
        const QDir byPath(dir.filePath(QStringLiteral("by-path")));
        Pty other;
        QVERIFY(QFile::link(m_pty.path(),
                            byId.filePath(QStringLiteral("usb-1a86_USB_Serial-if00-port0"))));
        QVERIFY(QFile::link(
            other.path(), byPath.filePath(QStringLiteral("pci-0000:00:14.0-usb-0:2.4:1.0-port0"))));
        QVERIFY(QFile::link(
            m_pty.path(), byPath.filePath(QStringLiteral("pci-0000:00:14.0-usb-0:2.3:1.0-port0"))));
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/ttyUSB7"),
                            byPath.filePath(QStringLiteral("pci-0000:00:14.0-usb-0:1:1.0-port0"))));

        // Placeholders become real paths: the two pseudo-terminals, or entries inside the
        // temporary directory for "by-…" values.
        if (device == QLatin1String("pty"))
            device = m_pty.path();
        else if (device == QLatin1String("other"))
            device = other.path();
        else if (device.startsWith(QLatin1String("by-")))
            device = dir.filePath(device);
        // Any non-empty folder column stands for the by-path folder; an empty one stays empty for
        // the no-folder row.
        if (!folder.isEmpty())
            folder = byPath.path();
        const QString found = PortMap::socketName(device, folder);
        QCOMPARE(found, name.isEmpty() ? QString() : byPath.filePath(name));
        QCOMPARE(PortMap::isSocketName(found, byPath.path()), !name.isEmpty());
        // Whatever socketName returns, found or empty, it must never pass as a stable name of the
        // by-id folder.
        QVERIFY(!PortMap::isStableName(found, byId.path()));
    }

    void sameDevice_data()
    {
        // "pty", "other": the two pseudo-terminals; "by-id/…", "by-path/…":
        // links to the pseudo-terminal; anything else a path as it stands.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        const QString byId = QStringLiteral("by-id/usb-FTDI_FT232R_USB_UART-if00-port0");
        const QString byPath = QStringLiteral("by-path/pci-0000:00:14.0-usb-0:2.3:1.0-port0");
        QTest::newRow("stable name and device") << byId << "pty" << true;
        QTest::newRow("socket name and stable name") << byPath << byId << true;
        // "pty-unclean" spells the pseudo-terminal's path with a doubled slash and a "."
        // component, so equality must not depend on spelling.
        QTest::newRow("device spelled two ways") << "pty"
                                                 << "pty-unclean" << true;
        QTest::newRow("two devices") << "pty"
                                     << "other" << false;
        QTest::newRow("socket name and another device") << byPath << "other" << false;
        // A missing device has no link to follow, yet two spellings of one path still match, while
        // two different missing paths, or a missing path and a real device, do not. Empty names
        // never match.
        QTest::newRow("missing device named twice") << "/nonexistent/ttyUSB9"
                                                    << "/nonexistent/./ttyUSB9" << true;
        QTest::newRow("two missing devices") << "/nonexistent/ttyUSB9"
                                             << "/nonexistent/ttyUSB8" << false;
        QTest::newRow("missing device and a device") << "/nonexistent/ttyUSB9"
                                                     << "pty" << false;
        QTest::newRow("no device") << ""
                                   << "" << false;
    }

    // Whether two names lead to one device, both ways round.
    void sameDevice()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QTemporaryDir places;
        const QDir dir(places.path());
        QVERIFY(dir.mkdir(QStringLiteral("by-id")) && dir.mkdir(QStringLiteral("by-path")));
        QVERIFY(QFile::link(m_pty.path(), dir.filePath(QStringLiteral(
                                              "by-id/usb-FTDI_FT232R_USB_UART-if00-port0"))));
        QVERIFY(QFile::link(m_pty.path(), dir.filePath(QStringLiteral(
                                              "by-path/pci-0000:00:14.0-usb-0:2.3:1.0-port0"))));
        Pty other;
        // Turns a row's placeholder into a path. Links and the second Pty exist only inside this
        // slot, so the mapping must happen here.
        const auto name = [&](const QString &given) {
            if (given == QLatin1String("pty"))
                return m_pty.path();
            if (given == QLatin1String("pty-unclean"))
                return QStringLiteral("/dev//pts/./") + QFileInfo(m_pty.path()).fileName();
            if (given == QLatin1String("other"))
                return other.path();
            if (given.startsWith(QLatin1String("by-")))
                return dir.filePath(given);
            return given;
        };
        // Both argument orders are checked, so sameDevice must give the same answer either way
        // round.
        QCOMPARE(PortMap::sameDevice(name(a), name(b)), same);
        QCOMPARE(PortMap::sameDevice(name(b), name(a)), same);
    }

private:
    // Created with the test object, before initTestCase runs, and shared by every slot.
    Pty m_pty;
};

// Runs the slots under a QCoreApplication without a GUI. The .moc include supplies the meta-object
// that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPortMap)
#include "tst_portmap.moc"
