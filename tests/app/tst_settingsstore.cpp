/*
 * Checks SettingsStore, which keeps SystemSettings in sysini.ini and an administrator name in
 * userini.ini under a writable folder, and can fall back to a second folder beside the program.
 * Each slot makes QTemporaryDir folders, writes raw bytes into them with writeFile, builds a store
 * on those folders, and then compares readSystem, readAdministrator or the raw file bytes after
 * writeSystem or writeAdministrator. The tests cover defaults with no files, line ends kept,
 * switches written and read back, and the first-installation copy that is read but never written.
 * They also cover unowned lines preserved, bounded band lists, the port-to-device mapping, name
 * cleaning, and the AppError raised when a write fails.
 */
#include "core/base/AppError.h"
#include "core/workspace/SettingsStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

// The two settings files as start-up and shut-down see them: defaults,
// the first-installation copy read from beside the program, where writes go.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty folder gives the defaults below and no administrator; readSystem needs neither file
    // to exist.
    void defaultsWithoutFiles()
    {
        QTemporaryDir dir;
        const SettingsStore store(dir.path());
        const SystemSettings s = store.readSystem();
        QCOMPARE(s.port, 1);
        QCOMPARE(s.singlePort, false);
        QCOMPARE(s.modelIndex, 0);
        QCOMPARE(s.language, 1);
        QCOMPARE(s.bands, QStringList());
        QCOMPARE(s.bandIndex, 0);
        QCOMPARE(s.safeWrites, true);
        QCOMPARE(s.fastTransfer, false);
        QCOMPARE(s.spreadsheetCsv, false);
        QCOMPARE(s.keepUncarried, false);
        QCOMPARE(store.readAdministrator(), QString());
    }

    // sysini.ini and userini.ini as any editor saves them: CR LF, LF, or the
    // lone CR of old Mac editors, read line by line all the same; a write
    // keeps the file's own line end.
    void lineEndsOfAnyEditor_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("lone CR") << QByteArray("\r");
    }
    void lineEndsOfAnyEditor()
    {
        QFETCH(QByteArray, end);
        QTemporaryDir dir;
        // replace turns each '|' into the row's line end, so one text serves all three rows, and
        // "||" becomes the empty line between sections.
        QByteArray system = "[open]|com=3|co_mode=1|M_type=1|lang=2||[list]|listnow=1|"
                            "listcount=2|combo0=400-470MHz|combo1=136-174MHz|";
        QByteArray user = "[User]|name=  KT7  |";
        QVERIFY(writeFile(dir.filePath(QStringLiteral("sysini.ini")), system.replace('|', end)));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), user.replace('|', end)));
        const SettingsStore store(dir.path());
        SystemSettings s = store.readSystem();
        QCOMPARE(s.port, 3);
        // Per the expected values, co_mode=1 reads as singlePort true, M_type=1 as modelIndex 1,
        // and listnow=1 as bandIndex 1.
        QCOMPARE(s.singlePort, true);
        QCOMPARE(s.modelIndex, 1);
        QCOMPARE(s.language, 2);
        QCOMPARE(s.bands, (QStringList{"400-470MHz", "136-174MHz"}));
        QCOMPARE(s.bandIndex, 1);
        // The name "  KT7  " comes back without its blanks.
        QCOMPARE(store.readAdministrator(), QStringLiteral("KT7"));

        s.port = 5;
        store.writeSystem(s);
        const QByteArray written = readFile(dir.filePath(QStringLiteral("sysini.ini")));
        // com is changed in place, and the following co_mode line keeps the file's own line end.
        QVERIFY2(written.startsWith("[open]" + end + "com=5" + end + "co_mode=1" + end),
                 written.constData());
        // The [write] section, which the original file lacked, is added using the same line end.
        QVERIFY2(written.contains(end + "[write]" + end), written.constData());
        QCOMPARE(store.readSystem().port, 5);
    }

    // The program's own switches come back as they were written.
    void writeSwitchesRoundTrip_data()
    {
        QTest::addColumn<bool>("safe");
        QTest::addColumn<bool>("fast");
        QTest::addColumn<bool>("spreadsheet"); // [csv]
        QTest::addColumn<bool>("keep");
        // The two rows flip every switch, so a switch stuck at one value fails one of them.
        QTest::newRow("safe, spreadsheet CSV") << true << false << true << false;
        QTest::newRow("fast, CSV keep") << false << true << false << true;
    }
    void writeSwitchesRoundTrip()
    {
        QFETCH(bool, safe);
        QFETCH(bool, fast);
        QFETCH(bool, spreadsheet);
        QFETCH(bool, keep);
        QTemporaryDir dir;
        const SettingsStore store(dir.path());
        // The folder starts empty, so these are the defaults, and the write creates sysini.ini.
        SystemSettings settings = store.readSystem();
        settings.safeWrites = safe;
        settings.fastTransfer = fast;
        settings.spreadsheetCsv = spreadsheet;
        settings.keepUncarried = keep;
        store.writeSystem(settings);
        const SystemSettings read = store.readSystem();
        QCOMPARE(read.safeWrites, safe);
        QCOMPARE(read.fastTransfer, fast);
        QCOMPARE(read.spreadsheetCsv, spreadsheet);
        QCOMPARE(read.keepUncarried, keep);
    }

    // Until the writable folder has its own file, the one beside the program
    // is read; writing never touches that one.
    void firstInstallationCopyIsReadNotWritten()
    {
        QTemporaryDir user;
        QTemporaryDir program;
        const QByteArray shipped = "[open]\r\nlang=2\r\n[list]\r\nlistcount=2\r\n"
                                   "combo0=400-470MHz\r\ncombo1=400-430MHz\r\nlistnow=0\r\n";
        QVERIFY(writeFile(program.filePath(QStringLiteral("sysini.ini")), shipped));
        // The second folder is read only while the first has no sysini.ini of its own.
        const SettingsStore store(user.path(), program.path());
        SystemSettings s = store.readSystem();
        QCOMPARE(s.bands, (QStringList{"400-470MHz", "400-430MHz"}));
        QCOMPARE(s.language, 2);

        s.bandIndex = 1;
        store.writeSystem(s);
        // The copy beside the program is byte for byte unchanged after the write.
        QCOMPARE(readFile(program.filePath(QStringLiteral("sysini.ini"))), shipped);
        QCOMPARE(store.readSystem().bandIndex, 1);
        // systemFilePath names the writable folder's file, even though the values were first read
        // from the program's copy.
        QCOMPARE(store.systemFilePath(), QDir(user.path()).filePath(QStringLiteral("sysini.ini")));
    }

    // The first write carries the first installation's file over whole, so
    // its port mapping and comments live on in the user's own file, run
    // after run.
    void firstWriteCarriesWholeFileOver()
    {
        QTemporaryDir user;
        QTemporaryDir program;
        const QByteArray shipped = "; shipped with the program\r\n[open]\r\nlang=1\r\n"
                                   "[ports]\r\ncom2=/dev/serial/by-id/usb-cable\r\n";
        QVERIFY(writeFile(program.filePath(QStringLiteral("sysini.ini")), shipped));
        // Each run builds a new store: run 1 reads the program's copy and creates the user file,
        // and run 2 reads and edits that user file.
        for (int run = 1; run <= 2; ++run) {
            const SettingsStore store(user.path(), program.path());
            SystemSettings s = store.readSystem();
            // portDevices is indexed by port minus one, so com2 sits at index 1.
            QCOMPARE(s.portDevices.at(1), QStringLiteral("/dev/serial/by-id/usb-cable"));
            s.port = run + 2;
            store.writeSystem(s);
        }
        const QByteArray own = readFile(user.filePath(QStringLiteral("sysini.ini")));
        // Run 2 wrote port 4 (run + 2), placed in [open] after lang=1 and after the carried-over
        // comment.
        QVERIFY2(own.startsWith("; shipped with the program\r\n[open]\r\nlang=1\r\ncom=4\r\n"),
                 own.constData());
        QVERIFY2(own.contains("\r\n[ports]\r\ncom2=/dev/serial/by-id/usb-cable\r\n"),
                 own.constData());
        QCOMPARE(readFile(program.filePath(QStringLiteral("sysini.ini"))), shipped);
    }

    // Lines the program does not own come back byte for byte, GBK text
    // included; only the program's own keys change.
    void unownedLinesComeBackByteForByte()
    {
        QTemporaryDir dir;
        const QByteArray gbkComment = "; \xb6\xd4\xbd\xb2\xbb\xfa\r\n";      // "对讲机"
        const QByteArray other = "[other]\r\nnote=\xd6\xd0\xce\xc4\r\n\r\n"; // "中文"
        QVERIFY(writeFile(dir.filePath(QStringLiteral("sysini.ini")),
                          gbkComment + "[open]\r\ncom=3\r\nco_mode=0\r\nM_type=0\r\n" +
                              "lang=1\r\n\r\n" + other + "[list]\r\nlistnow=0\r\nlistcount=0\r\n"));
        const SettingsStore store(dir.path());
        SystemSettings s = store.readSystem();
        s.port = 7;
        s.bands = QStringList{QStringLiteral("400-470MHz")};
        store.writeSystem(s);
        // Only com and listcount change in place; combo0 follows listcount, and [write] and [csv]
        // are appended, each after one empty line, while [other] and its empty line stay where
        // they were.
        QCOMPARE(
            readFile(dir.filePath(QStringLiteral("sysini.ini"))),
            gbkComment + "[open]\r\ncom=7\r\nco_mode=0\r\nM_type=0\r\nlang=1\r\n\r\n" + other +
                "[list]\r\nlistnow=0\r\nlistcount=1\r\ncombo0=400-470MHz\r\n\r\n[write]"
                "\r\nsafe=1\r\nfast=0\r\npreview=1\r\n\r\n[csv]\r\nspreadsheet=0\r\nkeep=0\r\n");
    }

    // The administrator is never taken from beside the program: a settings
    // folder of one's own starts without one.
    void administratorOnlyFromOwnFolder()
    {
        QTemporaryDir user;
        QTemporaryDir program;
        QVERIFY(
            writeFile(program.filePath(QStringLiteral("userini.ini")), "[User]\r\nname=Ann\r\n"));
        const SettingsStore store(user.path(), program.path());
        // The program folder's name=Ann is not used; the user folder has no userini.ini, so the
        // name is empty.
        QCOMPARE(store.readAdministrator(), QString());
        store.writeAdministrator(QStringLiteral("Bob"));
        QCOMPARE(store.readAdministrator(), QStringLiteral("Bob"));
        // The write went to the user folder only; the program folder's file keeps its bytes.
        QCOMPARE(readFile(program.filePath(QStringLiteral("userini.ini"))),
                 QByteArray("[User]\r\nname=Ann\r\n"));
    }

    // Missing band keys read as the default band; a damaged count cannot
    // flood the list.
    void bandList_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("bands");
        // listcount is 2 but combo0 is absent, so slot 0 gets the default band.
        QTest::newRow("missing key") << QByteArray("[list]\nlistcount=2\ncombo1=136-174MHz\n")
                                     << QStringList{"400-470MHz", "136-174MHz"};
        // A negative count yields an empty list, not an error.
        QTest::newRow("negative count")
            << QByteArray("[list]\nlistcount=-4\ncombo0=x\n") << QStringList{};
        QTest::newRow("keys beyond the count ignored")
            << QByteArray("[list]\nlistcount=1\ncombo0=400-430MHz\ncombo1=x\n")
            << QStringList{"400-430MHz"};
    }
    void bandList()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, bands);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("sysini.ini")), file));
        QCOMPARE(SettingsStore(dir.path()).readSystem().bands, bands);
    }

    void hugeBandCountIsCut()
    {
        QTemporaryDir dir;
        QVERIFY(
            writeFile(dir.filePath(QStringLiteral("sysini.ini")), "[list]\nlistcount=99999999\n"));
        // A count above MaxBands is cut to MaxBands; the missing combo keys fill with the default
        // band, so the size is exactly MaxBands.
        QCOMPARE(SettingsStore(dir.path()).readSystem().bands.size(), SettingsStore::MaxBands);
    }

    void chosenPortsAddMissingKeys_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<int>>("chosen"); // ports tied to "/dev/serial/by-id/usb-<n>"
        QTest::addColumn<QStringList>("ports"); // "[ports]" com1 to com16 after the write

        const QString adapter = QStringLiteral("/dev/serial/by-id/usb-%1");
        // Builds the expected list of 16 entries for com1 to com16, all empty except each given
        // port's path at port minus one; e.g. {2, path} puts path at index 1.
        auto ports = [](const QList<std::pair<int, QString>> &set) {
            QStringList list(16);
            for (const auto &[port, path] : set)
                list[port - 1] = path;
            return list;
        };
        QTest::newRow("no ports section")
            << QByteArray("[open]\r\ncom=2\r\n") << QList<int>{2} << ports({{2, adapter.arg(2)}});
        // com1 already has a device, so choosing port 1 leaves it, while port 3 gets its key
        // added.
        QTest::newRow("a key the file has stays")
            << QByteArray("[ports]\r\ncom1=/dev/ttyS4\r\n") << QList<int>{1, 3}
            << ports({{1, "/dev/ttyS4"}, {3, adapter.arg(3)}});
        // An empty value counts as missing and is filled with the chosen device.
        QTest::newRow("an empty key is filled") << QByteArray("[ports]\r\ncom16=\r\n")
                                                << QList<int>{16} << ports({{16, adapter.arg(16)}});
        QTest::newRow("nothing chosen") << QByteArray("[ports]\r\ncom5=/dev/ttyS4\r\n")
                                        << QList<int>{} << ports({{5, "/dev/ttyS4"}});
    }

    // Ports the user tied to an adapter get their "[ports]" key at
    // shut-down, but never replace one the file has.
    void chosenPortsAddMissingKeys()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<int>, chosen);
        QFETCH(QStringList, ports);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("sysini.ini")), file));
        const SettingsStore store(dir.path());
        SystemSettings settings = store.readSystem();
        for (int port : chosen)
            settings.chosenPortDevices[port - 1] =
                QStringLiteral("/dev/serial/by-id/usb-%1").arg(port);
        store.writeSystem(settings);
        QCOMPARE(store.readSystem().portDevices, ports);
    }

    void cleanName_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        QTest::newRow("blanks") << "  Bob "
                                << "Bob";
        // The literal is split after "\x01" because a hex escape takes every following hex digit,
        // and the 'A' of "Ann" would otherwise be read as part of it.
        QTest::newRow("control characters") << "\t\x01"
                                               "Ann\r\n"
                                            << "Ann";
        QTest::newRow("inner blank kept") << " A B "
                                          << "A B";
        QTest::newRow("only blanks") << " \t "
                                     << "";
    }
    void cleanName()
    {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(SettingsStore::cleanName(raw), clean);
    }

    void administratorRoundTripAndWriteFailure()
    {
        QTemporaryDir dir;
        const SettingsStore store(dir.path());
        // writeAdministrator cleans the name before storing it, so " Ann " reads back as "Ann".
        store.writeAdministrator(QStringLiteral(" Ann "));
        QCOMPARE(store.readAdministrator(), QStringLiteral("Ann"));

        // This folder does not exist; the write throws instead of creating it, and the message
        // names userFilePath.
        const SettingsStore nowhere(dir.filePath(QStringLiteral("missing")));
        try {
            nowhere.writeAdministrator(QStringLiteral("Ann"));
            QFAIL("no error");
        } catch (const AppError &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Unable to write to ") + nowhere.userFilePath());
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
