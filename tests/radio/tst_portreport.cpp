/*
 * Tests how ports are reported. An adapter's description, maker and USB identifiers are joined
 * into one text, and a device path is matched to the system's adapter list through links and
 * unclean spellings. Each port of a map is given a state, reason, holder, access group and socket
 * name, checked on real pseudo-terminals. Every test builds its own temporary folders of links and
 * files and points PortPlaces at them through placesWith, so lock files are looked for only there;
 * the process folder stays /proc unless a row hides holders. The last tests check how DeviceAccess
 * decides that access comes only through a user's ACL entry, both from getfacl text and from an
 * ACL written onto a file by setAcl.
 */
#include "core/ports/DeviceAccess.h"
#include "core/ports/PortReport.h"
#include "support/HoldingProcess.h"
#include "support/Pty.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QStandardPaths>

#include <cerrno>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{

// The system's places, with lock files looked for in a folder of the test's
// own and, where asked, no process whose open files name a holder.
PortPlaces placesWith(const QString &lockDir, const QString &processDir = QStringLiteral("/proc"))
{
    // Starts from the system's places so that fields not set here, such as the stable and socket
    // name folders, keep their system values.
    PortPlaces places = PortPlaces::system();
    // The whole list is replaced, not extended, so lock files of the machine's real ports are
    // never seen.
    places.lockDirs = {lockDir};
    // An empty folder here leaves no process to find as a holder; the default /proc lets a real
    // holder be found.
    places.processDir = processDir;
    return places;
}

// Sets a file's access ACL as the kernel stores it, so that the reading is
// checked against the system's own format whatever reads it: "version 2",
// then entries of tag, permissions and id, sorted by tag and id. Each of
// users is "<id>:<permissions>" with r = 4, w = 2; mask is the mask's
// permissions. False with errno set when the file system refuses.
bool setAcl(const QString &path, const QStringList &users, int mask)
{
    // Tag values of the POSIX ACL entries; entries are written below in increasing tag order.
    enum Tag : quint16 { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Mask = 0x10, Other = 0x20 };
    QByteArray value;
    // Appends number in size bytes, lowest first: add(0x0102, 2) appends 0x02 then 0x01.
    const auto add = [&value](quint32 number, int size) {
        for (int byte = 0; byte < size; ++byte)
            value.append(char((number >> (8 * byte)) & 0xff));
    };
    // One entry takes eight bytes: two of tag, two of permissions, four of id.
    const auto entry = [&add](quint16 tag, quint16 permissions, quint32 id) {
        add(tag, 2);
        add(permissions, 2);
        add(id, 4);
    };
    // Entries other than named users carry no id, written as all ones.
    const quint32 noId = 0xffffffffu;
    // The value starts with the version, 2, as four bytes.
    add(2, 4);
    // The owner's entry gives read and write, 6; the group's gives read, 4; others get nothing.
    entry(UserObj, 6, noId);
    // Named users go in the order given, each split at the colon: "4242:6" gives id 4242 with
    // permissions 6; a part that is not a number becomes 0.
    for (const QString &user : users)
        entry(User, quint16(user.section(QLatin1Char(':'), 1).toUInt()),
              user.section(QLatin1Char(':'), 0, 0).toUInt());
    entry(GroupObj, 4, noId);
    // The mask caps what named users get: with mask 4 a user entry of 6 is left with reading only.
    entry(Mask, quint16(mask), noId);
    entry(Other, 0, noId);
    // encodeName gives the path in the local 8-bit encoding the system call expects.
    const QByteArray name = QFile::encodeName(path);
    // Flags 0 create or replace the attribute; on failure setxattr returns -1 and leaves errno for
    // the caller, which aclOfAFile reads.
    return ::setxattr(name.constData(), "system.posix_acl_access", value.constData(),
                      size_t(value.size()), 0) == 0;
}

// Turns a blank-separated list into numbers, "1001 1000" giving {1001, 1000}; an empty text gives
// an empty list and a word that is not a number becomes 0.
QList<uint> ids(const QString &list)
{
    QList<uint> result;
    const QStringList words = list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words)
        result.append(word.toUInt());
    return result;
}

} // namespace

// What the system tells of a port's adapter, which entry of its list a
// device path is, and the state each port of a map is found in.
class TestPortReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty path means the shared pseudo-terminal could not be opened, and every test that
    // lists it would be meaningless.
    void initTestCase() { QVERIFY(!m_pty.path().isEmpty()); }

    // The expected text joins description, maker and "USB vendor:product" with ", ", leaving out
    // parts that are unknown or empty.
    void adapterText_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<int>("vendor");  // -1: unknown
        QTest::addColumn<int>("product"); // -1: unknown
        QTest::addColumn<QString>("text");
        QTest::newRow("everything known")
            << "USB-Serial Controller"
            << "Prolific Technology Inc." << 0x067b << 0x2303
            << "USB-Serial Controller, Prolific Technology Inc., USB 067b:2303";
        // 0x403 and 0xA0FF show the identifiers padded to four digits and written in lower case.
        QTest::newRow("identifiers in lower case, four digits")
            << "FT232R USB UART"
            << "FTDI" << 0x403 << 0xA0FF << "FT232R USB UART, FTDI, USB 0403:a0ff";
        QTest::newRow("identifiers alone") << ""
                                           << "" << 0x10c4 << 0xea60 << "USB 10c4:ea60";
        // A vendor alone still gives "USB 1a86", while a product without a vendor, in the next
        // row, gives no USB part at all.
        QTest::newRow("vendor without product") << ""
                                                << "QinHeng" << 0x1a86 << -1 << "QinHeng, USB 1a86";
        QTest::newRow("product without vendor") << "CDC ACM"
                                                << "" << -1 << 0x0001 << "CDC ACM";
        // The maker is left out when it equals the description apart from case.
        QTest::newRow("maker repeating the description")
            << "Silicon Labs"
            << "silicon labs" << -1 << -1 << "Silicon Labs";
        // Tabs, newlines and runs of blanks collapse to single spaces and are trimmed; a maker of
        // only blanks then counts as empty.
        QTest::newRow("blanks tidied") << "  USB\tSerial \n"
                                       << " " << -1 << -1 << "USB Serial";
        QTest::newRow("nothing known") << ""
                                       << "" << -1 << -1 << "";
    }

    void adapterText()
    {
        QFETCH(QString, description);
        QFETCH(QString, manufacturer);
        QFETCH(int, vendor);
        QFETCH(int, product);
        QFETCH(QString, text);
        PortAdapter adapter;
        adapter.description = description;
        adapter.manufacturer = manufacturer;
        // A negative column value leaves the identifier unset rather than storing it as a number.
        if (vendor >= 0)
            adapter.vendorId = quint16(vendor);
        if (product >= 0)
            adapter.productId = quint16(product);
        QCOMPARE(adapter.text(), text);
    }

    void findAdapter_data()
    {
        QTest::addColumn<QString>("device");   // "pty", "other", "links/<name>", or a path
        QTest::addColumn<QString>("expected"); // description of the entry found, empty: none
        QTest::newRow("listed path") << "pty"
                                     << "pty adapter";
        // The doubled slash and "." must still match; "/pts/N" is replaced by the pty's own name,
        // so the row expects the pty under /dev/pts.
        QTest::newRow("unclean spelling of a listed path") << "//dev/./pts/N"
                                                           << "pty adapter";
        // Names starting with "links/" are links in a temporary folder; this one leads to the
        // listed pty.
        QTest::newRow("stable name leading to a listed device") << "links/usb-Prolific-port0"
                                                                << "pty adapter";
        QTest::newRow("device not listed") << "other"
                                           << "";
        QTest::newRow("link to a device not listed") << "links/usb-other-port0"
                                                     << "";
        QTest::newRow("dangling link") << "links/usb-gone-port0"
                                       << "";
        QTest::newRow("missing device") << "/nonexistent/ttyUSB9"
                                        << "";
        QTest::newRow("no device") << ""
                                   << "";
        // A listed entry that is itself a link (as some systems list a
        // device) matches the device it leads to.
        QTest::newRow("listed under a link") << "other2"
                                             << "linked adapter";
    }

    // The system lists the pseudo-terminal and, under a link, a second one;
    // a third one and a missing device are not listed.
    void findAdapter()
    {
        QFETCH(QString, device);
        QFETCH(QString, expected);
        // The folder and the two extra pseudo-terminals live only for one row and go away when the
        // function returns.
        QTemporaryDir links;
        const QDir dir(links.path());
        Pty other;
        Pty other2;
        // usb-Prolific-port0 leads to the listed pty, usb-other-port0 to an unlisted one,
        // usb-gone-port0 to a path that does not exist.
        QVERIFY(QFile::link(m_pty.path(), dir.filePath(QStringLiteral("usb-Prolific-port0"))));
        QVERIFY(QFile::link(other.path(), dir.filePath(QStringLiteral("usb-other-port0"))));
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/ttyUSB7"),
                            dir.filePath(QStringLiteral("usb-gone-port0"))));
        QVERIFY(QFile::link(other2.path(), dir.filePath(QStringLiteral("usb-linked-port0"))));
        // Each entry is path, description, maker, vendor, product: a serial port with no
        // identifiers, the pty with its USB identifiers, and an entry whose path is the link to
        // other2.
        const QList<PortAdapter> adapters = {
            {QStringLiteral("/dev/ttyS0"), QStringLiteral("built-in"), QString(), {}, {}},
            {m_pty.path(), QStringLiteral("pty adapter"), QString(), 0x067b, 0x2303},
            {dir.filePath(QStringLiteral("usb-linked-port0")),
             QStringLiteral("linked adapter"),
             QString(),
             {},
             {}},
        };

        // Only device texts starting with "links" contain that word, so other paths pass through
        // unchanged.
        device.replace(QStringLiteral("links"), links.path());
        device.replace(QStringLiteral("/pts/N"),
                       QStringLiteral("/pts/") + QFileInfo(m_pty.path()).fileName());
        // Pseudo-terminal paths are known only at run time, so rows name them by word and the
        // words become paths here.
        if (device == QLatin1String("pty"))
            device = m_pty.path();
        else if (device == QLatin1String("other"))
            device = other.path();
        else if (device == QLatin1String("other2"))
            device = other2.path();
        // No match gives an empty result, compared as an empty description.
        const std::optional<PortAdapter> found = PortAdapter::find(device, adapters);
        QCOMPARE(found ? found->description : QString(), expected);
    }

    void state_data()
    {
        QTest::addColumn<QString>(
            "device");                 // "pty", "link", "dangling", "file", "locked" or a path
        QTest::addColumn<int>("hold"); // HoldingProcess::Hold on the pseudo-terminal
        QTest::addColumn<bool>("holderSeen"); // false: no process folders to look in
        QTest::addColumn<bool>("asUser");     // only meaningful without root's rights
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("reason");  // whether the system's reason is given
        QTest::addColumn<bool>("adapter"); // whether the pseudo-terminal's entry is found

        using State = PortReport::State;
        // Nothing means no process keeps the pty open.
        const int none = HoldingProcess::Nothing;
        // Columns run device, hold, holderSeen, asUser, state, reason, adapter: a free pty has no
        // reason and is found in the list.
        QTest::newRow("free") << "pty" << none << true << false << int(State::Free) << false
                              << true;
        QTest::newRow("free through a link")
            << "link" << none << true << false << int(State::Free) << false << true;
        // Another process keeping the pty open makes it Busy, with that process reported as
        // holder.
        QTest::newRow("held by another program") << "pty" << int(HoldingProcess::Open) << true
                                                 << false << int(State::Busy) << true << true;
        QTest::newRow("missing device")
            << "/nonexistent/ttyKT9" << none << true << false << int(State::Gone) << true << false;
        QTest::newRow("dangling link")
            << "dangling" << none << true << false << int(State::Gone) << true << false;
        // A regular file is not a serial device, so the port is Failed with the system's reason
        // and no adapter.
        QTest::newRow("not a serial device")
            << "file" << none << true << false << int(State::Failed) << true << false;
        // The locked file has no permission bits; only a user without root's rights is refused, so
        // the row needs asUser.
        QTest::newRow("no permission")
            << "locked" << none << true << true << int(State::NoPermission) << true << false;
        // The exclusive hold refuses the open and no process folder shows the holder, yet the port
        // is still Busy.
        QTest::newRow("exclusive use, holder not seen")
            << "pty" << int(HoldingProcess::Exclusive) << false << true << int(State::Busy) << true
            << true;
    }

    // Whether a device can be opened now, and if not why, on real devices.
    void state()
    {
        QFETCH(QString, device);
        QFETCH(int, hold);
        QFETCH(bool, holderSeen);
        QFETCH(bool, asUser);
        QFETCH(int, state);
        QFETCH(bool, reason);
        QFETCH(bool, adapter);
        // Missing permission bits do not stop root, so rows expecting a refusal cannot hold under
        // root.
        if (asUser && ::geteuid() == 0)
            QSKIP("root may open any device");
        // dir holds the test's files and links and is also the only lock folder; noProcesses stays
        // empty, so a search for holders there finds nobody.
        QTemporaryDir dir;
        QTemporaryDir noProcesses;
        // Each row holds its own pty, so the shared m_pty is never held.
        Pty pty;
        QVERIFY(TestSupport::writeFile(dir.filePath(QStringLiteral("file")), "x"));
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QVERIFY(TestSupport::writeFile(locked, "x"));
        // Clearing every permission bit makes opening fail for a user without root's rights.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        QVERIFY(QFile::link(pty.path(), dir.filePath(QStringLiteral("link"))));
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/ttyUSB7"),
                            dir.filePath(QStringLiteral("dangling"))));
        // Other relative names (link, dangling, file, locked) are taken from dir; absolute paths
        // are used as given.
        if (device == QLatin1String("pty"))
            device = pty.path();
        else if (!device.startsWith(QLatin1Char('/')))
            device = dir.filePath(device);
        // The holder is started before describe, and pid() > 0 confirms its process exists.
        HoldingProcess holder(HoldingProcess::Hold(hold), pty.path());
        QVERIFY(holder.pid() > 0);
        const PortPlaces places =
            placesWith(dir.path(), holderSeen ? QStringLiteral("/proc") : noProcesses.path());
        const QList<PortAdapter> adapters = {
            {pty.path(), QStringLiteral("USB-Serial Controller"), QString(), 0x067b, 0x2303}};

        // Port 7 only has to come back unchanged in the report.
        const PortReport report = PortReport::describe(7, device, adapters, places);
        QCOMPARE(report.port, 7);
        QCOMPARE(report.devicePath, device);
        QCOMPARE(int(report.state), state);
        QCOMPARE(!report.reason.isEmpty(), reason);
        // A holder is reported only when some process holds the pty and the process folder is the
        // real /proc.
        QCOMPARE(report.holder.has_value(), hold != HoldingProcess::Nothing && holderSeen);
        if (report.holder)
            QCOMPARE(report.holder->pid, holder.pid());
        // An access group is named exactly when the state is NoPermission.
        QCOMPARE(report.accessGroup.isEmpty(), state != int(PortReport::State::NoPermission));
        // With no maker the text is "USB-Serial Controller, USB 067b:2303"; only the pty's own
        // path is listed, so the link row finds it by following the link.
        QCOMPARE(report.adapter.text(),
                 adapter ? QStringLiteral("USB-Serial Controller, USB 067b:2303") : QString());
    }

    // Each port of the map with a device, in port order; the others are
    // left out, and an empty map gives nothing.
    void describeTheMap()
    {
        QTemporaryDir locks;
        const PortPlaces places = placesWith(locks.path());
        // An empty map gives an empty list.
        QCOMPARE(PortReport::describe(PortMap(), {}, places).size(), 0);

        // Reports count ports from 1, so entry 4 of this list is port 5.
        QStringList configured(PortMap::PortCount);
        configured[4] = QStringLiteral("/nonexistent/ttyKT5");
        // Entries 0 and 3 of the second list come back as ports 1 and 4, and its empty texts give
        // no report.
        const PortMap map(configured, {m_pty.path(), QString(), QString(), m_pty.path()});
        const QList<PortAdapter> adapters = {
            {m_pty.path(), QStringLiteral("USB-Serial Controller"), QString(), {}, {}}};
        const QList<PortReport> reports = PortReport::describe(map, adapters, places);
        // Ports 1, 4 and 5 have a device; the other ports are left out.
        QCOMPARE(reports.size(), 3);
        QCOMPARE(reports.at(0).port, 1);
        QCOMPARE(reports.at(1).port, 4);
        QCOMPARE(reports.at(2).port, 5);
        QCOMPARE(reports.at(1).devicePath, m_pty.path());
        QCOMPARE(reports.at(1).adapter.text(), QStringLiteral("USB-Serial Controller"));
        QCOMPARE(int(reports.at(1).state), int(PortReport::State::Free));
        // /nonexistent/ttyKT5 does not exist, so port 5 is Gone and finds no adapter.
        QCOMPARE(int(reports.at(2).state), int(PortReport::State::Gone));
        QVERIFY(reports.at(2).adapter.text().isEmpty());
    }

    void socketName_data()
    {
        QTest::addColumn<QString>("device"); // "pty", "other", "by-id/…", "by-path/…" or a path
        QTest::addColumn<bool>("toPty");     // leads to the pseudo-terminal: socket, adapter known
        QTest::addColumn<int>("state");
        using State = PortReport::State;
        QTest::newRow("device") << "pty" << true << int(State::Free);
        // The by-id and by-path names are both links to the shared pty, made in the test's folder
        // below.
        QTest::newRow("stable name")
            << "by-id/usb-Prolific_USB-Serial-if00-port0" << true << int(State::Free);
        QTest::newRow("socket name")
            << "by-path/pci-0000:00:1d.0-usb-0:1.4:1.0-port0" << true << int(State::Free);
        // An unlisted pty that no by-path link leads to gets no socket name but is still Free.
        QTest::newRow("device in no socket") << "other" << false << int(State::Free);
        QTest::newRow("missing device") << "/nonexistent/ttyUSB9" << false << int(State::Gone);
    }

    // A port's report names the socket its device is plugged into, whichever
    // of its names the port is configured with.
    void socketName()
    {
        QFETCH(QString, device);
        QFETCH(bool, toPty);
        QFETCH(int, state);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        // Both folders must exist before links can be made in them.
        QVERIFY(folder.mkdir(QStringLiteral("by-id")) && folder.mkdir(QStringLiteral("by-path")));
        const QString socket =
            folder.filePath(QStringLiteral("by-path/pci-0000:00:1d.0-usb-0:1.4:1.0-port0"));
        // This socket link and the stable-name link both lead to m_pty, so any of the three names
        // reaches the same device.
        QVERIFY(QFile::link(m_pty.path(), socket));
        QVERIFY(QFile::link(m_pty.path(), folder.filePath(QStringLiteral(
                                              "by-id/usb-Prolific_USB-Serial-if00-port0"))));
        Pty other;
        if (device == QLatin1String("pty"))
            device = m_pty.path();
        else if (device == QLatin1String("other"))
            device = other.path();
        else if (device.startsWith(QLatin1String("by-")))
            device = folder.filePath(device);
        PortPlaces places = placesWith(dir.path());
        // Pointing both name folders into the test's folder keeps the machine's own links out of
        // the result.
        places.stableNameDir = folder.filePath(QStringLiteral("by-id"));
        places.socketNameDir = folder.filePath(QStringLiteral("by-path"));
        QStringList configured(PortMap::PortCount);
        // Entry 1 is port 2, the port also used with describe below.
        configured[1] = device;
        const QList<PortAdapter> adapters = {
            {m_pty.path(), QStringLiteral("USB-Serial Controller"), QString(), {}, {}}};

        const QList<PortReport> reports =
            PortReport::describe(PortMap(configured), adapters, places);
        QCOMPARE(reports.size(), 1);
        // devicePath stays as configured, even when it is a link.
        QCOMPARE(reports.at(0).devicePath, device);
        // The socket name is the full path of the by-path link, whichever name the port was
        // configured with.
        QCOMPARE(reports.at(0).socketName, toPty ? socket : QString());
        QCOMPARE(int(reports.at(0).state), state);
        QCOMPARE(reports.at(0).adapter.text().isEmpty(), !toPty);
        // Without a socket folder there is no socket name.
        places.socketNameDir.clear();
        // Clearing socketNameDir leaves no folder to search.
        QVERIFY(PortReport::describe(2, device, adapters, places).socketName.isEmpty());
    }

    void onlyThroughAcl_data()
    {
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("group");
        QTest::addColumn<QString>("aclUsers");
        QTest::addColumn<QString>("userGroups"); // the user is 1000
        QTest::addColumn<bool>("onlyThroughAcl");
        // True only when the user has an entry, is not the owner and is not in the device's group;
        // group 24 is not the device's group 20.
        QTest::newRow("seat user's entry, no group") << 0u << 20u << "1000"
                                                     << "1000 24" << true;
        QTest::newRow("among other users' entries") << 0u << 20u << "1001 1000 1002"
                                                    << "1000" << true;
        QTest::newRow("entry and in the device's group") << 0u << 20u << "1000"
                                                         << "1000 20" << false;
        // Owner 1000 is the user, who needs no ACL.
        QTest::newRow("entry and the owner") << 1000u << 20u << "1000"
                                             << "1000" << false;
        QTest::newRow("no entry for the user") << 0u << 20u << "1001"
                                               << "1000" << false;
        // An empty list parses to no ACL users.
        QTest::newRow("no ACL, in the group") << 0u << 20u << ""
                                              << "1000 20" << false;
        QTest::newRow("no ACL at all") << 0u << 20u << ""
                                       << "1000" << false;
    }

    // Access through the desktop session is an ACL entry of the user's own
    // where neither ownership nor the group gives it.
    void onlyThroughAcl()
    {
        QFETCH(uint, owner);
        QFETCH(uint, group);
        QFETCH(QString, aclUsers);
        QFETCH(QString, userGroups);
        QFETCH(bool, onlyThroughAcl);
        // Only owner, group and named ACL users are set; the user is always 1000.
        DeviceAccess access;
        access.ownerId = owner;
        access.groupId = group;
        access.aclUsers = ids(aclUsers);
        DeviceAccess::User user;
        user.id = 1000;
        user.groupIds = ids(userGroups);
        QCOMPARE(access.onlyThroughAcl(user), onlyThroughAcl);
    }

    void aclUsersFromGetfacl_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("users");
        // An ACL of only the base entries names no user.
        const QString plain = QStringLiteral("user::rw-\ngroup::rw-\nother::---\n");
        QTest::newRow("no named user") << plain << "";
        QTest::newRow("seat user")
            << "user::rw-\nuser:1000:rw-\ngroup::rw-\nmask::rw-\nother::---\n"
            << "1000";
        QTest::newRow("with header") << "# file: /dev/ttyUSB0\n# owner: 0\n# group: 20\n"
                                        "user::rw-\nuser:1000:rw-\ngroup::rw-\nmask::rw-\n"
                                        "other::---\n\n"
                                     << "1000";
        // Only entries with both reading and writing count: 1001 with r-- is dropped, 1002 with
        // rwx kept.
        QTest::newRow("several users, one reading only")
            << "user::rw-\nuser:1000:rw-\nuser:1001:r--\nuser:1002:rwx\ngroup::rw-\n"
               "mask::rwx\nother::---\n"
            << "1000 1002";
        // The mask without writing excludes the user, as getfacl's #effective notes show.
        QTest::newRow("mask takes writing away")
            << "user::rw-\nuser:1000:rw-\t\t\t#effective:r--\ngroup::rw-\t\t\t#effective:r--\n"
               "mask::r--\nother::---\n"
            << "";
        // A mask without writing excludes users even when it comes first.
        QTest::newRow("mask before the entries") << "mask::---\nuser:1000:rw-\n"
                                                 << "";
        // Group entries, default entries and names instead of numeric ids give no users.
        QTest::newRow("group entry with the same id") << "group:1000:rw-\nmask::rw-\n"
                                                      << "";
        QTest::newRow("default entries") << "default:user:1000:rw-\ndefault:mask::rw-\n"
                                         << "";
        QTest::newRow("name instead of id") << "user:ann:rw-\nmask::rw-\n"
                                            << "";
        QTest::newRow("nothing") << ""
                                 << "";
    }

    // What getfacl prints, where the acl library is not at hand.
    void aclUsersFromGetfacl()
    {
        QFETCH(QString, output);
        QFETCH(QString, users);
        // The parsed ids are compared in the order of their entries.
        QCOMPARE(DeviceAccess::aclUsersFromGetfacl(output), ids(users));
    }

    void aclOfAFile_data()
    {
        QTest::addColumn<QStringList>("users"); // "<id>:<permissions>", empty: no ACL
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("aclUsers");
        QTest::newRow("no ACL") << QStringList() << 0 << "";
        // Permissions 6 are read and write, and mask 6 lets them through.
        QTest::newRow("one user") << QStringList{"4242:6"} << 6 << "4242";
        // Entries with only reading (4) or only writing (2) are dropped; only 4444 with both is
        // kept.
        QTest::newRow("reading only, writing only, both")
            << QStringList{"4242:4", "4343:2", "4444:6"} << 6 << "4444";
        // Mask 4 takes writing from every named user, leaving none.
        QTest::newRow("mask without writing") << QStringList{"4242:6"} << 4 << "";
    }

    // The ACL as the system keeps it on a file, read back.
    void aclOfAFile()
    {
        QFETCH(QStringList, users);
        QFETCH(int, mask);
        QFETCH(QString, aclUsers);
#ifndef KT_HAVE_LIBACL
        if (QStandardPaths::findExecutable(QStringLiteral("getfacl")).isEmpty())
            QSKIP("no acl library and no getfacl: ACLs are not read");
#endif
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ttyUSB0"));
        QVERIFY(TestSupport::writeFile(file, "x"));
        // Rows with no users write no ACL, leaving only the permission bits.
        if (!users.isEmpty() && !setAcl(file, users, mask)) {
            // A file system that keeps no ACLs refuses with EOPNOTSUPP; the row is skipped, not
            // failed.
            if (errno == EOPNOTSUPP)
                QSKIP("the temporary folder's file system keeps no ACLs");
            QFAIL(qPrintable(QStringLiteral("setting the ACL: ") + qt_error_string(errno)));
        }
        const std::optional<DeviceAccess> access = DeviceAccess::of(file);
        QVERIFY(access.has_value());
        // The test created the file, so its owner is the effective user.
        QCOMPARE(access->ownerId, uint(::geteuid()));
        QCOMPARE(access->aclUsers, ids(aclUsers));
        // A missing file gives no access information at all.
        QVERIFY(!DeviceAccess::of(dir.filePath(QStringLiteral("missing"))));
    }

private:
    // One pty, opened with the test object and kept for every test, is the device listed as an
    // adapter.
    Pty m_pty;
};

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPortReport)
#include "tst_portreport.moc"
