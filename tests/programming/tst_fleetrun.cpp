#include "core/files/CsvText.h"
#include "core/programming/FleetRun.h"
#include "core/radio/MemoryMap.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/Workspace.h"
#include "sim/VirtualRadio.h"
#include "support/LogFaults.h"
#include "support/RadioFaults.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>

using Ending = FleetRun::Ending;

namespace
{

// The configuration every radio of the row gets: channel 1 on 438.5 MHz.
void prepare(Workspace &ws)
{
    ws.bands().add(QStringLiteral("400-470MHz"));
    ws.bands().setCurrentIndex(0);
    ws.channels().labelRows();
    ws.setAdministrator(QStringLiteral("ABC"));
    ChannelTable &table = ws.channels();
    table.setCurrentCell(1, 1);
    table.setCell(1, 1, QStringLiteral("438.5"));
    table.sendallcell();
}

// A row of radios on a pseudo-terminal and the program's side: the
// workspace, the link and the fleet run, quick to poll, writing without a
// backup (the backup is the write's own business, tested with it).
struct Rig {
    QTemporaryDir dir;
    VirtualRadio radio;
    Workspace ws;
    SerialLink link;
    FleetRun run{link, ws};
    QString log = dir.filePath(QStringLiteral("fleet-log.csv"));

    explicit Rig(int radios, int count)
    {
        // The simulated line: polls, writes and the row's comings and
        // goings run on its clock.
        radio.startSimulated();
        link.setPort(radio.linkPort());
        radio.setRowOfRadios(radios, 800, 800);
        prepare(ws);
        FleetRun::Options options;
        options.write.backup = false;
        options.count = count;
        options.logPath = log;
        options.portName = QStringLiteral("COM1");
        options.pollMs = 200;
        run.setOptions(options);
    }

    Ending go() { return run.run(radio.devicePath()); }

    void setLog(const QString &path)
    {
        log = path;
        FleetRun::Options changed = run.options();
        changed.logPath = path;
        run.setOptions(changed);
    }

    QStringList logLines() const
    {
        return QString::fromUtf8(TestSupport::readFile(log))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

// The fields of one CSV line of the log, read as any list is read.
QStringList csvFields(const QString &line)
{
    const QList<CsvText::Record> records = CsvText::records(line);
    return records.isEmpty() ? QStringList{QString()} : records.first().fields;
}

QByteArray channel1(const RadioImage &image)
{
    return image.block(quint16(MemoryMap::channelAddress(1)));
}

// The log entry of radio n of a row.
FleetLog::Entry entryOf(int n)
{
    FleetLog::Entry entry;
    entry.time = QDateTime(QDate(2026, 12, 1), QTime(9, n, 0));
    entry.port = QStringLiteral("COM1");
    entry.model = QStringLiteral("PW-100");
    entry.band = QStringLiteral("400-470MHz");
    entry.result = QStringLiteral("verified");
    entry.administrator = QStringLiteral("ABC");
    return entry;
}

QByteArray lineBytes(const FleetLog::Entry &entry)
{
    return FleetLog::line(entry).toUtf8() + "\r\n";
}

QString reasonOf(const LogFault &fault)
{
    return QString::fromLocal8Bit(std::strerror(fault.error()));
}

} // namespace

// Programming a row of radios one after another against the virtual radio's
// row: each written, checked, logged, and waited out before the next.
class TestFleetRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesEachRadioOfTheRow_data()
    {
        QTest::addColumn<int>("badRadio"); // 0: none
        QTest::newRow("three radios verified") << 0;
        QTest::newRow("radio 2 stores something else") << 2;
    }
    void writesEachRadioOfTheRow()
    {
        QFETCH(int, badRadio);
        Rig rig(3, 3);
        // The fault hits one radio of the row only.
        QObject::connect(&rig.radio, &VirtualRadio::radioArrived, &rig.radio, [&](int number) {
            rig.radio.setCorruptWrites(number == badRadio ? 1 : 0,
                                       VirtualRadio::Repeat::FirstCommands,
                                       MemoryMap::channelAddress(1));
        });
        QStringList states;
        QObject::connect(&rig.run, &FleetRun::stateChanged, &rig.run,
                         [&](FleetRun::State state, int number) {
                             states << QStringLiteral("%1:%2").arg(int(state)).arg(number);
                         });

        QCOMPARE(rig.go(), Ending::Done);

        // Waiting for the first radio, then writing and leaving for each in
        // turn: the swap is quicker than the silence that tells a radio has
        // gone, so each next radio is known by what it holds and written at
        // once. The run ends with the third radio done.
        QCOMPARE(states, QStringList({"0:1", "1:1", "2:1", "1:2", "2:2", "1:3"}));
        QCOMPARE(rig.run.radios().size(), 3);
        QCOMPARE(rig.run.failedCount(), badRadio ? 1 : 0);
        // Every radio of the row got its own write.
        QCOMPARE(rig.radio.rowImages().size(), 2);
        const QList<RadioImage> images = rig.radio.rowImages() + QList{rig.radio.image()};
        const QStringList lines = rig.logLines();
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.first(), QString::fromLatin1(FleetLog::header()));
        for (int number = 1; number <= 3; ++number) {
            const QStringList fields = csvFields(lines.at(number));
            QCOMPARE(fields.size(), 7);
            QVERIFY(QDateTime::fromString(fields.at(0), QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                        .isValid());
            QCOMPARE(fields.at(1), QStringLiteral("COM1"));
            QCOMPARE(fields.at(2), QStringLiteral("PW-100"));
            QCOMPARE(fields.at(3), QStringLiteral("400-470MHz"));
            QCOMPARE(fields.at(5), QStringLiteral("ABC"));
            QCOMPARE(fields.at(6), QString()); // no backup asked for
            if (number == badRadio) {
                // Named in the configuration's words first, then by its bytes.
                QVERIFY2(fields.at(4).startsWith(QStringLiteral(
                             "mismatch: written, but the radio holds something else: CH01 ")),
                         qPrintable(fields.at(4)));
                QVERIFY2(fields.at(4).contains(QStringLiteral("; channel 1: sent 43850000")),
                         qPrintable(fields.at(4)));
                QVERIFY(channel1(images.at(number - 1)) != channel1(images.at(0)));
            } else {
                QCOMPARE(fields.at(4), QStringLiteral("verified"));
                QCOMPARE(channel1(images.at(number - 1)).toHex().left(8), QByteArray("43850000"));
            }
        }
    }

    // However quick or slow the hands that swap the radios, and whether a
    // radio stays on the cable after its write or loses contact for a
    // moment, each radio of the row is written exactly once, in turn, and
    // logged once; the run ends with the last one.
    void everyRadioWrittenOnceWhateverTheSwap_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("stayMs");
        QTest::addColumn<int>("dropOutMs"); // a loose contact after each write; 0 none
        QTest::newRow("swapped in 0.5 s") << 500 << 800 << 0;
        QTest::newRow("swapped in 1.5 s") << 1500 << 800 << 0;
        QTest::newRow("swapped in 3 s, gone first") << 3000 << 800 << 0;
        QTest::newRow("swapped in 10 s") << 10000 << 800 << 0;
        QTest::newRow("left on the cable 20 s") << 1000 << 20000 << 0;
        QTest::newRow("loose contact after the write") << 500 << 5000 << 700;
        // Each radio leaves before its read-back and the next comes while the
        // failed read-back ends: every radio fails, none is taken for the one
        // before it.
        QTest::newRow("gone before its read-back") << 400 << 300 << 0;
    }
    void everyRadioWrittenOnceWhateverTheSwap()
    {
        QFETCH(int, gapMs);
        QFETCH(int, stayMs);
        QFETCH(int, dropOutMs);
        Rig rig(3, 3);
        rig.radio.setRowOfRadios(3, stayMs, gapMs);
        // The program's own pace of polls.
        FleetRun::Options options = rig.run.options();
        options.pollMs = FleetRun::Options().pollMs;
        rig.run.setOptions(options);
        QList<int> written; // the radio of the row on the line at each write
        QObject::connect(&rig.run, &FleetRun::stateChanged, &rig.run,
                         [&](FleetRun::State state, int) {
                             if (state == FleetRun::State::Writing)
                                 written << rig.radio.rowRadio();
                             if (state == FleetRun::State::Leaving && dropOutMs > 0)
                                 rig.radio.dropOut(dropOutMs);
                         });

        QCOMPARE(rig.go(), Ending::Done);

        QCOMPARE(written, QList<int>({1, 2, 3}));
        const QStringList lines = rig.logLines();
        QCOMPARE(lines.size(), 4);
        // A radio gone before its read-back is not verified (its read-back
        // found no radio, or the next one).
        const bool verified = stayMs >= 400;
        for (int number = 1; number <= 3; ++number)
            QVERIFY2((csvFields(lines.at(number)).value(4) == QStringLiteral("verified")) ==
                         verified,
                     qPrintable(lines.at(number)));
        // The radios that left, and the last one if it is still on the line.
        QList<RadioImage> images = rig.radio.rowImages();
        if (rig.radio.rowRadio() != 0)
            images << rig.radio.image();
        QCOMPARE(images.size(), 3);
        for (const RadioImage &image : images)
            QCOMPARE(channel1(image).toHex().left(8), QByteArray("43850000"));
    }

    // A stop while waiting ends the run at once with nothing but handshakes
    // sent. A stop while the records go out waits for the last block, so
    // the radio holds the whole configuration, then leaves out the
    // read-back; a stop during the read-back ends it after its step. Either
    // way the radio is written but not verified, and logged so; it is
    // always taken out of programming mode.
    void stopping_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("while waiting") << "waiting";
        QTest::newRow("while writing") << "writing";
        QTest::newRow("while reading back") << "reading back";
    }
    void stopping()
    {
        QFETCH(QString, when);
        Rig rig(1, 0);
        rig.ws.setFastTransfer(true);
        if (when == "waiting") {
            rig.radio.setSilent(true);
            QTimer::singleShot(700, &rig.run, [&] { rig.run.requestStop(); });
        }
        bool wrote = false; // the information block: the last of the write
        QStringList states;
        QObject::connect(
            &rig.radio, &VirtualRadio::commandReceived, &rig.run, [&](const QByteArray &frame) {
                wrote = wrote || RadioFaults::isWriteOf(frame, MemoryMap::InformationAddress);
                if ((when == "writing" &&
                     RadioFaults::isWriteOf(frame, MemoryMap::channelAddress(1))) ||
                    (when == "reading back" && wrote && frame.at(0) == 0x52))
                    rig.run.requestStop();
            });
        QObject::connect(
            &rig.run, &FleetRun::stateChanged, &rig.run,
            [&](FleetRun::State state, int) { states << QString::number(int(state)); });

        QCOMPARE(rig.go(), Ending::Stopped);

        QVERIFY(!rig.radio.isProgramming());
        const QStringList commands = rig.radio.commandTexts();
        if (when == "waiting") {
            QVERIFY(commands.size() >= 2);
            QCOMPARE(commands.filter(QRegularExpression(QStringLiteral("^020551556D7461"))).size(),
                     commands.size());
            QCOMPARE(rig.logLines(), QStringList{QString::fromLatin1(FleetLog::header())});
            return;
        }
        // Waiting, writing, and finishing only for a stop during the write.
        QCOMPARE(states,
                 when == "writing" ? QStringList({"0", "1", "3"}) : QStringList({"0", "1"}));
        QVERIFY2(commands.last().startsWith(QStringLiteral("64016F")), qPrintable(commands.last()));
        QCOMPARE(channel1(rig.radio.image()).toHex().left(8), QByteArray("43850000"));
        QVERIFY(wrote);
        const QStringList lines = rig.logLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(1).contains(QStringLiteral(",not verified: stopped on request")),
                 qPrintable(lines.at(1)));
    }

    // An adapter pulled between two polls, while the radio done is waited
    // out: the run tries the port again at each poll, tells of the trouble,
    // and a stop still ends it.
    void adapterPulledBetweenPollsIsTriedAgain()
    {
        Rig rig(1, 0);
        rig.ws.setFastTransfer(true);
        // The radio leaves in the middle of a poll's wait, the device with it.
        QObject::connect(&rig.radio, &VirtualRadio::radioLeft, &rig.radio,
                         [&rig] { rig.radio.vanish(); });
        QStringList troubles;
        QObject::connect(&rig.run, &FleetRun::portTrouble, &rig.run, [&](const QString &reason) {
            troubles << reason;
            if (troubles.size() == 3)
                rig.run.requestStop();
        });

        QCOMPARE(rig.go(), Ending::Stopped);

        QCOMPARE(troubles.size(), 3);
        QVERIFY(!troubles.first().isEmpty());
        QCOMPARE(rig.run.writtenCount(), 1);
    }

    // A radio whose own band does not hold the configuration's channels is
    // logged as refused with each frequency named, and left untouched.
    void radioOfAnotherBandIsRefused()
    {
        Rig rig(1, 1);
        rig.ws.setFastTransfer(true);
        RadioImage image = RadioImage::sample();
        QVERIFY(image.setBand(QStringLiteral("400-430MHz")));
        rig.radio.setImage(image);
        rig.radio.setRowOfRadios(1, 800, 800);
        QCOMPARE(rig.go(), Ending::Done);
        QCOMPARE(rig.radio.image().bytes(), image.bytes());
        QCOMPARE(rig.run.failedCount(), 1);
        const QStringList fields = csvFields(rig.logLines().value(1));
        QCOMPARE(fields.value(3), QStringLiteral("400-430MHz"));
        QCOMPARE(fields.value(4),
                 QStringLiteral("refused, nothing was written: channel 1: 438.50000 MHz (receive) "
                                "lies outside the radio's band 400-430MHz; channel 1: 438.50000 "
                                "MHz (transmit) lies outside the radio's band 400-430MHz"));
    }

    // An existing log gets its lines appended, with no second header.
    void existingLogIsAppendedTo()
    {
        Rig rig(1, 1);
        const QByteArray before = QByteArray(FleetLog::header()) +
                                  "\r\n2026-12-01 09:00:00,COM2,R5,400-470MHz,verified,ZED,\r\n";
        QVERIFY(TestSupport::writeFile(rig.log, before));
        QCOMPARE(rig.go(), Ending::Done);
        const QByteArray after = TestSupport::readFile(rig.log);
        QVERIFY(after.startsWith(before));
        QCOMPARE(rig.logLines().size(), 3);
        QVERIFY(rig.logLines().at(2).contains(QStringLiteral(",PW-100,400-470MHz,verified,ABC,")));
    }

    // Whatever the log ends with, a line appended starts on a line of its
    // own: a new or empty log gets the header first, and a last line that
    // lacks its line end (left by an older version or another tool) gets
    // one, so no two lines are ever glued.
    void appendedLineStartsOnALineOfItsOwn_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("lead"); // what goes before the first new line
        const QByteArray header = FleetLog::header();
        const QByteArray line = FleetLog::line(entryOf(0)).toUtf8();
        QTest::newRow("no file") << false << QByteArray() << header + "\r\n";
        QTest::newRow("empty file") << true << QByteArray() << header + "\r\n";
        QTest::newRow("whole lines") << true << header + "\r\n" + line + "\r\n" << QByteArray();
        QTest::newRow("last line without its line end")
            << true << header + "\r\n" + line << QByteArray("\r\n");
        QTest::newRow("header without its line end") << true << header << QByteArray("\r\n");
        QTest::newRow("lines ended by LF alone") << true << header + "\n" + line + "\n"
                                                 << QByteArray();
    }
    void appendedLineStartsOnALineOfItsOwn()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, lead);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fleet-log.csv"));
        if (exists)
            QVERIFY(TestSupport::writeFile(path, before));
        FleetLog log(path);
        QVERIFY(log.check());
        QVERIFY(log.append(entryOf(1)));
        QVERIFY(log.append(entryOf(2)));
        QCOMPARE(TestSupport::readFile(path),
                 before + lead + lineBytes(entryOf(1)) + lineBytes(entryOf(2)));
    }

    // A line the log cannot take leaves nothing of itself: the file is cut
    // back to the whole lines it had, and the system's reason is given.
    // Once the fault is gone, the next line follows the last whole one.
    void lineIsLoggedWholeOrNotAtAll_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("disk full") << int(LogFault::DiskFull);
        QTest::newRow("file size limit reached within the line") << int(LogFault::SizeLimit);
        QTest::newRow("read-only folder, log moved away") << int(LogFault::ReadOnlyFolder);
    }
    void lineIsLoggedWholeOrNotAtAll()
    {
        QFETCH(int, fault);
        QTemporaryDir dir;
        LogFault disk(LogFault::Kind(fault), dir.path());
        FleetLog log(disk.log());
        QVERIFY(log.check());
        QVERIFY(log.append(entryOf(1)));
        const QByteArray before = TestSupport::readFile(disk.file());

        if (!disk.apply())
            QSKIP("a privileged user writes into a read-only folder");
        const bool appended = log.append(entryOf(2));
        disk.lift();

        QVERIFY(!appended);
        QCOMPARE(log.errorString(), reasonOf(disk));
        QCOMPARE(TestSupport::readFile(disk.file()), before);
        QVERIFY(log.append(entryOf(3)));
        QCOMPARE(TestSupport::readFile(disk.file()), before + lineBytes(entryOf(3)));
    }

    // A radio's line the log cannot take ends the run before the next radio
    // is waited for: the radio is still reported, and its line is kept for
    // the user with the system's reason; the log keeps its whole lines.
    void runEndsAtALineTheLogCannotTake_data() { lineIsLoggedWholeOrNotAtAll_data(); }
    void runEndsAtALineTheLogCannotTake()
    {
        QFETCH(int, fault);
        Rig rig(3, 0);
        LogFault disk(LogFault::Kind(fault), rig.dir.path());
        rig.setLog(disk.log());
        bool applied = false;
        QList<FleetRun::Radio> done;
        QStringList states;
        QObject::connect(&rig.run, &FleetRun::radioDone, &rig.run,
                         [&](const FleetRun::Radio &radio) {
                             done << radio;
                             if (radio.number == 1 && !(applied = disk.apply()))
                                 rig.run.requestStop();
                         });
        QObject::connect(&rig.run, &FleetRun::stateChanged, &rig.run,
                         [&](FleetRun::State state, int number) {
                             states << QStringLiteral("%1:%2").arg(int(state)).arg(number);
                         });

        const Ending ending = rig.go();
        disk.lift();

        if (!applied)
            QSKIP("a privileged user writes into a read-only folder");
        QCOMPARE(ending, Ending::LogError);
        QCOMPARE(rig.run.logError(), reasonOf(disk));
        QCOMPARE(done.size(), 2);
        QCOMPARE(rig.run.radios().size(), 2);
        QCOMPARE(done.at(1).entry.result, QStringLiteral("verified"));
        // Radio 2 is not waited out, nor radio 3 waited for.
        QCOMPARE(states, QStringList({"0:1", "1:1", "2:1", "1:2"}));
        QCOMPARE(rig.radio.rowImages().size(), 1);
        QCOMPARE(rig.run.unloggedLine(), FleetLog::line(done.at(1).entry));
        QCOMPARE(rig.logLines(), QStringList({QString::fromLatin1(FleetLog::header()),
                                              FleetLog::line(done.at(0).entry)}));
    }

    // While a radio's records go out, the run can give the line that radio
    // would have in the log were the program to end there: its port, model
    // and band, and which blocks it holds; before and after, none.
    void partlyWrittenLineWhileTheRecordsGoOut()
    {
        Rig rig(1, 1);
        QStringList lines;
        const QString reason = QStringLiteral("ended by the test");
        QObject::connect(&rig.run, &FleetRun::stateChanged, &rig.run,
                         [&](FleetRun::State) { lines << rig.run.partlyWrittenLine(reason); });
        QObject::connect(&rig.radio, &VirtualRadio::commandReceived, &rig.run,
                         [&](const QByteArray &frame) {
                             if (RadioFaults::isWriteOf(frame, MemoryMap::channelAddress(1)) ||
                                 RadioFaults::isWriteOf(frame, MemoryMap::FunctionBlock1Address))
                                 lines << rig.run.partlyWrittenLine(reason);
                         });

        QCOMPARE(rig.go(), Ending::Done);

        // Waiting, writing (before the backup or the write), two records.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.mid(0, 2), QStringList({QString(), QString()}));
        QCOMPARE(rig.run.partlyWrittenLine(reason), QString());
        const QString written[] = {QStringLiteral("none"), QStringLiteral("channels 1–16")};
        for (int i = 0; i < 2; ++i) {
            const QStringList fields = csvFields(lines.at(2 + i));
            QCOMPARE(fields.size(), 7);
            QCOMPARE(fields.mid(1, 3), QStringList({"COM1", "PW-100", "400-470MHz"}));
            QCOMPARE(fields.at(5), QStringLiteral("ABC"));
            QVERIFY2(fields.at(4).startsWith(
                         QStringLiteral("partly written: the radio is partly written (written: ") +
                         written[i] + QStringLiteral("; not written: ")),
                     qPrintable(fields.at(4)));
            QVERIFY2(
                fields.at(4).endsWith(QStringLiteral("): ended by the test. Write again to put "
                                                     "it right")),
                qPrintable(fields.at(4)));
        }
    }

    // A configuration the radio cannot take, or a log that cannot be
    // written, ends the run before any radio is touched.
    void nothingSentWhenItCannotStart_data()
    {
        QTest::addColumn<bool>("badCell");
        QTest::newRow("cell the radio cannot take") << true;
        QTest::newRow("log cannot be written") << false;
    }
    void nothingSentWhenItCannotStart()
    {
        QFETCH(bool, badCell);
        Rig rig(1, 1);
        if (badCell) {
            rig.ws.channels().setCell(2, 1, QStringLiteral("99.9"));
        } else {
            QVERIFY(TestSupport::writeFile(rig.dir.filePath(QStringLiteral("plain")), "x"));
            FleetRun::Options options = rig.run.options();
            options.logPath = rig.dir.filePath(QStringLiteral("plain/log.csv"));
            rig.run.setOptions(options);
        }
        QCOMPARE(rig.go(), badCell ? Ending::Refused : Ending::LogError);
        QCOMPARE(rig.radio.commands().size(), 0);
        QCOMPARE(rig.run.problems().isEmpty(), !badCell);
        QCOMPARE(rig.run.logError().isEmpty(), badCell);
    }
};

QTEST_GUILESS_MAIN(TestFleetRun)
#include "tst_fleetrun.moc"
