#include "core/files/CsvText.h"
#include "core/programming/FleetStation.h"
#include "core/radio/MemoryMap.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/Workspace.h"
#include "sim/VirtualRadio.h"
#include "support/RadioFaults.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

using Ending = FleetRun::Ending;

namespace
{

// The configuration every radio gets: channel 1 on 438.5 MHz.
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

QByteArray channel1(const RadioImage &image)
{
    return image.block(quint16(MemoryMap::channelAddress(1)));
}

QStringList csvFields(const QString &line)
{
    const QList<CsvText::Record> records = CsvText::records(line);
    return records.isEmpty() ? QStringList{QString()} : records.first().fields;
}

// A station of lanes COM1…COMn, each on a simulated line of its own to a
// row of virtual radios. Each row is made on its lane's thread (where its
// line's waits run), handed to the test's set-up there, and moved to the
// test's thread as the lane goes, so the test can look at it afterwards.
struct Station {
    QTemporaryDir dir;
    Workspace ws;
    FleetStation station;
    QString log = dir.filePath(QStringLiteral("fleet-log.csv"));
    QMutex lock;
    std::vector<std::unique_ptr<VirtualRadio>> radios;
    // Set-up of lane n's row, on its thread.
    std::function<void(int lane, VirtualRadio &radio)> setUpRow;

    Station(int lanes, int radiosPerRow, int count) : radios(size_t(lanes))
    {
        prepare(ws);
        FleetRun::Options options;
        options.write.backup = false;
        options.count = count;
        options.logPath = log;
        options.pollMs = 200;
        station.setOptions(options);
        QList<FleetStation::Lane> list;
        for (int lane = 0; lane < lanes; ++lane)
            list << FleetStation::Lane{deviceOf(lane), QStringLiteral("COM%1").arg(lane + 1)};
        station.setLanes(list);
        QThread *testThread = QThread::currentThread();
        station.setLinkMaker(
            [this, radiosPerRow, testThread](int lane, const Workspace &, QObject *owner) {
                auto radio = std::make_unique<VirtualRadio>();
                radio->startSimulated(deviceOf(lane));
                radio->setRowOfRadios(radiosPerRow, 800, 800);
                if (setUpRow)
                    setUpRow(lane, *radio);
                auto *link = new SerialLink({}, owner);
                link->setPort(radio->linkPort());
                VirtualRadio *kept = radio.get();
                QObject::connect(link, &QObject::destroyed,
                                 [kept, testThread] { kept->moveToThread(testThread); });
                const QMutexLocker locked(&lock);
                radios[size_t(lane)] = std::move(radio);
                return link;
            });
    }

    static QString deviceOf(int lane)
    {
        return QStringLiteral("/dev/simulated-radio-%1").arg(lane + 1);
    }

    Ending go() { return station.run(ws); }

    QStringList logLines() const
    {
        return QString::fromUtf8(TestSupport::readFile(log))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

} // namespace

// Several lanes at once, each its own port and row of radios.
class TestFleetStation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every radio of every row written once, on its own lane, each logged
    // with its lane's port; a radio that stores something else, and an
    // adapter pulled mid-write, touch only their own lane.
    void everyLaneWritesItsRow_data()
    {
        QTest::addColumn<int>("badLane");    // -1: none
        QTest::addColumn<int>("vanishLane"); // -1: none
        QTest::newRow("four lanes, all well") << -1 << -1;
        QTest::newRow("one radio fails, one adapter pulled") << 1 << 2;
    }
    void everyLaneWritesItsRow()
    {
        QFETCH(int, badLane);
        QFETCH(int, vanishLane);
        constexpr int Lanes = 4;
        constexpr int PerRow = 3;
        // The pulled lane's row ends with the radio it was writing.
        const int count = Lanes * PerRow - (vanishLane >= 0 ? 1 : 0);
        Station s(Lanes, PerRow, count);
        s.setUpRow = [&](int lane, VirtualRadio &radio) {
            if (lane == badLane) {
                QObject::connect(&radio, &VirtualRadio::radioArrived, &radio, [&radio](int number) {
                    radio.setCorruptWrites(number == 2 ? 1 : 0, VirtualRadio::Repeat::FirstCommands,
                                           MemoryMap::channelAddress(1));
                });
            }
            if (lane == vanishLane) {
                QObject::connect(&radio, &VirtualRadio::radioArrived, &radio, [&radio](int number) {
                    if (number == 2)
                        RadioFaults::vanishOn(radio, [](const QByteArray &frame) {
                            return RadioFaults::isWriteOf(frame, MemoryMap::channelAddress(1));
                        });
                });
            }
        };
        QList<int> doneLanes;
        QObject::connect(&s.station, &FleetStation::radioDone, &s.station,
                         [&](int lane, const FleetRun::Radio &) { doneLanes << lane; });

        QCOMPARE(s.go(), Ending::Done);

        // Every number once, over all lanes.
        QCOMPARE(s.station.radios().size(), count);
        QList<int> numbers;
        for (const FleetRun::Radio &radio : s.station.radios())
            numbers << radio.number;
        std::sort(numbers.begin(), numbers.end());
        for (int n = 1; n <= count; ++n)
            QCOMPARE(numbers.at(n - 1), n);
        QCOMPARE(s.station.radioLanes(), doneLanes);

        // The log: a line per radio, each with its lane's port, the lanes'
        // lines whole however they met.
        const QStringList lines = s.logLines();
        QCOMPARE(lines.size(), count + 1);
        QCOMPARE(lines.first(), QString::fromLatin1(FleetLog::header()));
        QMap<QString, QStringList> results; // port: results in order
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = csvFields(line);
            QCOMPARE(fields.size(), 7);
            results[fields.at(1)] << fields.at(4);
        }
        for (int lane = 0; lane < Lanes; ++lane) {
            const QString port = QStringLiteral("COM%1").arg(lane + 1);
            const QStringList &got = results.value(port);
            const int expected = lane == vanishLane ? PerRow - 1 : PerRow;
            QCOMPARE(got.size(), expected);
            QCOMPARE(s.station.status(lane).done, expected);
            for (int i = 0; i < got.size(); ++i) {
                const bool fails = (lane == badLane || lane == vanishLane) && i == 1;
                QVERIFY2((got.at(i) == QStringLiteral("verified")) != fails,
                         qPrintable(port + QStringLiteral(": ") + got.at(i)));
            }
            // What each radio of the row holds.
            VirtualRadio &radio = *s.radios[size_t(lane)];
            QList<RadioImage> images = radio.rowImages();
            if (radio.rowRadio() != 0)
                images << radio.image();
            if (lane == vanishLane)
                continue;
            QCOMPARE(images.size(), PerRow);
            for (int i = 0; i < PerRow; ++i) {
                if (lane == badLane && i == 1)
                    QVERIFY(channel1(images.at(i)).toHex().left(8) != QByteArray("43850000"));
                else
                    QCOMPARE(channel1(images.at(i)).toHex().left(8), QByteArray("43850000"));
            }
        }
        if (badLane >= 0)
            QVERIFY(results.value(QStringLiteral("COM%1").arg(badLane + 1))
                        .at(1)
                        .startsWith(QStringLiteral("mismatch: ")));
        if (vanishLane >= 0)
            QVERIFY(!results.value(QStringLiteral("COM%1").arg(vanishLane + 1))
                         .at(1)
                         .startsWith(QStringLiteral("verified")));
    }

    // A stop while the lanes are busy ends every one of them between two
    // steps: no radio is left in programming mode, and each radio begun is
    // written whole or not at all, and logged.
    void stopEndsEveryLane()
    {
        constexpr int Lanes = 4;
        Station s(Lanes, 1, 0);
        // Each radio stays on its cable: the lanes wait for it to go.
        s.setUpRow = [](int, VirtualRadio &radio) { radio.setRowOfRadios(1, 600000, 800); };
        QObject::connect(&s.station, &FleetStation::laneStateChanged, &s.station,
                         [&](int, FleetRun::State state, int) {
                             if (state == FleetRun::State::Writing)
                                 s.station.requestStop();
                         });
        QList<Ending> ended;
        QObject::connect(&s.station, &FleetStation::laneEnded, &s.station,
                         [&](int, Ending ending) { ended << ending; });

        QCOMPARE(s.go(), Ending::Stopped);

        QCOMPARE(ended, QList<Ending>(Lanes, Ending::Stopped));
        QVERIFY(!s.station.isRunning());
        const QStringList lines = s.logLines();
        QCOMPARE(lines.size(), s.station.radios().size() + 1);
        for (int lane = 0; lane < Lanes; ++lane) {
            VirtualRadio &radio = *s.radios[size_t(lane)];
            QVERIFY2(!radio.isProgramming(), qPrintable(QString::number(lane)));
            // Beyond the handshakes, the last command a radio got ended its
            // session.
            QStringList commands = radio.commandTexts();
            commands.removeIf([](const QString &command) {
                return command.startsWith(QStringLiteral("020551556D7461"));
            });
            if (!commands.isEmpty())
                QVERIFY2(commands.last().startsWith(QStringLiteral("64016F")),
                         qPrintable(commands.last()));
        }
        for (const QString &line : lines.mid(1)) {
            const QString result = csvFields(line).value(4);
            // Written whole (verified, or the read-back left out), or, stopped
            // before its first record, not at all: never partly.
            QVERIFY2(result == QStringLiteral("verified") ||
                         result.startsWith(QStringLiteral("not verified: stopped on request")) ||
                         result.startsWith(QStringLiteral("not written: stopped on request")),
                     qPrintable(line));
        }
    }

    // A lane whose port cannot be opened ends at the start; the others go
    // on. When none can be opened the station ends as a port error.
    void laneThatCannotOpenEndsAlone()
    {
        Station s(2, 2, 2);
        s.setUpRow = [](int lane, VirtualRadio &radio) {
            if (lane == 1)
                radio.vanish();
        };
        QList<int> endedLanes;
        QString reason;
        QObject::connect(&s.station, &FleetStation::laneEnded, &s.station,
                         [&](int lane, Ending ending, const QString &why) {
                             if (ending == Ending::PortError) {
                                 endedLanes << lane;
                                 reason = why;
                             }
                         });

        QCOMPARE(s.go(), Ending::Done);

        QCOMPARE(endedLanes, QList<int>{1});
        QVERIFY(!reason.isEmpty());
        QCOMPARE(s.station.writtenCount(), 2);
        QCOMPARE(s.station.radioLanes(), QList<int>({0, 0}));
    }

    // Two lanes can never name one device, by whatever name.
    void sameDeviceTwiceIsRefused()
    {
        QTemporaryDir dir;
        const QString device = dir.filePath(QStringLiteral("ttyUSB0"));
        const QString other = dir.filePath(QStringLiteral("ttyUSB1"));
        const QString byPath = dir.filePath(QStringLiteral("pci-0000:00:14.0-usb-0:2:1.0-port0"));
        for (const QString &path : {device, other}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(device, byPath));
        using Lane = FleetStation::Lane;
        QVERIFY(FleetStation::laneConflict({Lane{device, "COM1"}, Lane{other, "COM2"}}).isEmpty());
        QCOMPARE(FleetStation::laneConflict({Lane{device, "COM1"}, Lane{byPath, "COM2"}}),
                 QStringLiteral("COM1 and COM2 are the same device (%1)").arg(byPath));
        QVERIFY(!FleetStation::laneConflict({}).isEmpty());

        // Refused before anything starts.
        Station s(2, 1, 0);
        s.station.setLanes({Lane{device, "COM1"}, Lane{byPath, "COM2"}});
        QCOMPARE(s.station.run(s.ws), Ending::PortError);
        QVERIFY(!s.station.conflict().isEmpty());
        QVERIFY(!QFile::exists(s.log));
        QVERIFY(!s.radios[0] && !s.radios[1]);
    }
};

QTEST_GUILESS_MAIN(TestFleetStation)
#include "tst_fleetstation.moc"
