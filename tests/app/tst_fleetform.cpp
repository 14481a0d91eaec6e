#include "core/ports/PortMap.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/Workspace.h"
#include "gui/Program.h"
#include "gui/TFleetForm.h"
#include "gui/TMainForm.h"
#include "sim/VirtualRadio.h"
#include "support/LogFaults.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <map>
#include <memory>

using namespace TestSupport;

namespace
{

QString deviceOf(int port)
{
    return QStringLiteral("/dev/simulated-radio-%1").arg(port);
}

// The ports COM1…COMn on simulated devices of their own.
PortMap simulatedPorts(int ports)
{
    QStringList devices;
    for (int port = 1; port <= ports; ++port)
        devices << deviceOf(port);
    return PortMap(devices);
}

// A row of virtual radios on a simulated line for each lane of a fleet
// dialog's station. Each row is made by the station's link maker on its
// lane's thread (where the line's waits run) on the lane's device, handed
// to the test's set-up there, and moved to the test's thread as the lane
// goes, so the test can look at it afterwards.
class Rows
{
public:
    explicit Rows(int perRow) : m_perRow(perRow) {}

    // Set-up of lane n's row, on its thread.
    std::function<void(int lane, VirtualRadio &radio)> setUp;

    void attach(TFleetForm &dialog)
    {
        FleetStation &station = dialog.station();
        QThread *testThread = QThread::currentThread();
        station.setLinkMaker(
            [this, &station, testThread](int lane, const Workspace &, QObject *owner) {
                auto radio = std::make_unique<VirtualRadio>();
                radio->startSimulated(station.lanes().at(lane).device);
                radio->setRowOfRadios(m_perRow, 800, 2500);
                if (setUp)
                    setUp(lane, *radio);
                auto *link = new SerialLink({}, owner);
                link->setPort(radio->linkPort());
                VirtualRadio *kept = radio.get();
                QObject::connect(link, &QObject::destroyed,
                                 [kept, testThread] { kept->moveToThread(testThread); });
                const QMutexLocker locked(&m_lock);
                m_radios[lane] = std::move(radio);
                return link;
            });
    }

    // How many lanes have made their link so far.
    int made()
    {
        const QMutexLocker locked(&m_lock);
        return int(m_radios.size());
    }
    VirtualRadio &radio(int lane)
    {
        const QMutexLocker locked(&m_lock);
        return *m_radios.at(lane);
    }

private:
    const int m_perRow;
    QMutex m_lock;
    std::map<int, std::unique_ptr<VirtualRadio>> m_radios;
};

// The program with port 1 on the first simulated device, in English, a
// folder of the test's own for the user's data (the backups, the log), and
// channel 1 on 438.5 MHz to write into each radio.
struct Station {
    QTemporaryDir dir;
    Rows rows;
    std::unique_ptr<Program> program;

    explicit Station(int perRow) : rows(perRow)
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n");
        writeFile(dir.filePath(QStringLiteral("sysini.ini")),
                  "[open]\ncom=1\nM_type=0\nlang=2\n[list]\nlistnow=0\nlistcount=1\n"
                  "combo0=400-470MHz\n[ports]\ncom1=" +
                      deviceOf(1).toUtf8() + "\n");
        program = std::make_unique<Program>(SettingsStore(dir.path()), QStringList{languageDir()});
        program->mainForm()->show();
        Workspace &ws = program->workspace();
        ws.setSafeWrites(true);
        ChannelTable &table = ws.channels();
        table.setCurrentCell(1, 1);
        table.setCell(1, 1, QStringLiteral("438.5"));
        table.sendallcell();
    }
    ~Station() { program->mainForm()->close(); }

    // The dialog offers COM1…COMn, each lane on its row.
    void attach(TFleetForm &dialog, int ports)
    {
        dialog.setPorts(simulatedPorts(ports), {});
        rows.attach(dialog);
    }

    template <typename T> static T *child(QWidget *dialog, const char *name)
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }
};

// A bare workspace with channel 1 on 438.5 MHz.
void prepare(Workspace &ws)
{
    ws.bands().add(QStringLiteral("400-470MHz"));
    ws.bands().setCurrentIndex(0);
    ws.channels().labelRows();
    ws.channels().setCurrentCell(1, 1);
    ws.channels().setCell(1, 1, QStringLiteral("438.5"));
    ws.channels().sendallcell();
}

} // namespace

// 编程 › Write to many radios: the fleet dialog against rows of virtual
// radios, one row per ticked port, as the user meets it.
class TestFleetForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Two radios come one after the other: the dialog counts them, lists
    // each with its result, names the state, logs both; Stop ends the loop
    // with the radio out of programming mode, and the dialog closes.
    void writesRadiosUntilStopped()
    {
        // Two radios on a simulated line; the third is waited for until Stop.
        Station station(2);
        QTemporaryDir &dir = station.dir;
        Program &program = *station.program;
        Workspace &ws = program.workspace();

        // The dialog runs its loop inside its own event handling, so the test
        // watches it from a timer and acts between two steps, as a user would.
        TFleetForm *dialog = nullptr;
        onNextModal(
            [&](QWidget *modal) {
                dialog = qobject_cast<TFleetForm *>(modal);
                station.attach(*dialog, 1);
            },
            120000);
        QString count, log;
        QStringList items;
        int linksBeforeStart = -1;
        bool started = false, stoppedByButton = false, closeDisabledWhileRunning = false,
             closed = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!dialog || closed)
                return;
            if (!started) {
                linksBeforeStart = station.rows.made();
                started = true;
                // Clicked from the event loop, as a user's click comes: the
                // run goes on inside it while this timer keeps watching.
                QTimer::singleShot(0,
                                   dialog->findChild<QPushButton *>(QStringLiteral("StartButton")),
                                   &QPushButton::click);
                return;
            }
            auto *list = dialog->findChild<QListWidget *>(QStringLiteral("RadioList"));
            auto *stateLabel = dialog->findChild<QLabel *>(QStringLiteral("StateLabel"));
            if (!stoppedByButton) {
                // Two radios done, the third awaited.
                if (list->count() < 2 || stateLabel->text() != ws.texts().fleetWaitingText.arg(3))
                    return;
                count = dialog->findChild<QLabel *>(QStringLiteral("CountLabel"))->text();
                log = dialog->logPath();
                for (int i = 0; i < list->count(); ++i)
                    items << list->item(i)->text();
                closeDisabledWhileRunning =
                    !dialog->findChild<QPushButton *>(QStringLiteral("CloseButton"))->isEnabled();
                dialog->findChild<QPushButton *>(QStringLiteral("StopButton"))->click();
                stoppedByButton = true;
            } else if (!dialog->isRunning()) {
                closed = true;
                dialog->findChild<QPushButton *>(QStringLiteral("CloseButton"))->click();
            }
        });
        watch.start(100);
        program.mainForm()->findChild<QAction *>(QStringLiteral("FleetItem"))->trigger();
        watch.stop();

        QVERIFY(closed);
        // Nothing was opened, let alone sent to, before Start.
        QCOMPARE(linksBeforeStart, 0);
        QVERIFY(closeDisabledWhileRunning);
        QVERIFY(stoppedByButton);
        QCOMPARE(count, ws.texts().fleetCountText.arg(2).arg(2).arg(0));
        QCOMPARE(items.size(), 2);
        for (const QString &item : items)
            QVERIFY2(item.contains(QStringLiteral("   COM1   ")) &&
                         item.contains(QStringLiteral("PW-100   ") + ws.texts().fleetVerifiedText),
                     qPrintable(item));
        QCOMPARE(log, dir.filePath(QStringLiteral("data/KT-700/fleet-log.csv")));
        QCOMPARE(QString::fromUtf8(readFile(log)).count(QStringLiteral("\r\n")), 3);
        VirtualRadio &radio = station.rows.radio(0);
        QCOMPARE(radio.rowImages().size(), 2);
        QVERIFY(!radio.isProgramming());
    }

    // The dialog opens on what it will write where; a radio that fails in
    // the middle of the row is named in red until it has been taken away,
    // with its whole reason in view and the failed count in red; the next
    // radio is written after it.
    void failedRadioHoldsTheLine()
    {
        Station station(3);
        const Workspace &ws = station.program->workspace();
        const LanguageTexts &texts = ws.texts();
        station.rows.setUp = [](int, VirtualRadio &radio) {
            QObject::connect(&radio, &VirtualRadio::radioArrived, &radio,
                             [&radio](int number) { radio.setCorruptWrites(number == 2 ? 1 : 0); });
        };

        TFleetForm *dialog = nullptr;
        onNextModal(
            [&](QWidget *modal) {
                dialog = qobject_cast<TFleetForm *>(modal);
                station.attach(*dialog, 1);
            },
            120000);
        QString summary, failedTitle, failedStyle, reason, count, laneState;
        bool reasonShown = false, started = false, stopped = false;
        QStringList items;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!dialog)
                return;
            auto *state = Station::child<QLabel>(dialog, "StateLabel");
            if (!started) {
                summary = Station::child<QLabel>(dialog, "SummaryLabel")->text();
                started = true;
                // The dialog as it stands once it has taken in that radio 2
                // is done (its own handler runs first): on the line's clock
                // that state may last a moment of real time only.
                QObject::connect(
                    &dialog->station(), &FleetStation::laneStateChanged, dialog,
                    [&, state](int, FleetRun::State now, int number) {
                        if (now != FleetRun::State::Leaving || number != 2)
                            return;
                        failedTitle = state->text();
                        failedStyle = state->styleSheet();
                        auto *reasonLabel = Station::child<QLabel>(dialog, "ReasonLabel");
                        reasonShown = !reasonLabel->isHidden();
                        reason = reasonLabel->text();
                        count = Station::child<QLabel>(dialog, "CountLabel")->styleSheet();
                        laneState =
                            Station::child<QTableWidget>(dialog, "LaneTable")->item(0, 2)->text();
                    });
                QTimer::singleShot(0, Station::child<QPushButton>(dialog, "StartButton"),
                                   &QPushButton::click);
            } else if (!stopped && Station::child<QListWidget>(dialog, "RadioList")->count() == 3) {
                auto *list = Station::child<QListWidget>(dialog, "RadioList");
                for (int i = 0; i < list->count(); ++i)
                    items << list->item(i)->text();
                stopped = true;
                Station::child<QPushButton>(dialog, "StopButton")->click();
            } else if (stopped && !dialog->isRunning()) {
                Station::child<QPushButton>(dialog, "CloseButton")->click();
                watch.stop();
            }
        });
        watch.start(50);
        station.program->mainForm()->findChild<QAction *>(QStringLiteral("FleetItem"))->trigger();

        const QStringList expectedSummary = {
            texts.fleetConfigurationText.arg(QStringLiteral("PW-100"), QStringLiteral("400-470MHz"),
                                             QStringLiteral("1")),
            texts.fleetPortText.arg(QStringLiteral("COM1"), deviceOf(1)),
            texts.fleetOptionsText.arg(texts.onWord, texts.onWord, texts.offWord)};
        QCOMPARE(summary, expectedSummary.join(QLatin1Char('\n')));
        QCOMPARE(failedTitle, QStringLiteral("Radio 2 FAILED: set it aside"));
        QVERIFY2(failedStyle.contains(QStringLiteral("color")), qPrintable(failedStyle));
        QCOMPARE(laneState, failedTitle);
        QVERIFY(reasonShown);
        // One port: the reason needs no port.
        QVERIFY2(reason.startsWith(failedTitle + QLatin1Char('\n')), qPrintable(reason));
        QVERIFY2(reason.contains(QStringLiteral("holds something else")), qPrintable(reason));
        QVERIFY2(count.contains(QStringLiteral("color")), qPrintable(count));
        QCOMPARE(items.size(), 3);
        QVERIFY2(items.at(1).contains(texts.fleetFailedText.arg(QString()).trimmed()),
                 qPrintable(items.at(1)));
        QVERIFY2(items.at(2).contains(texts.fleetVerifiedText), qPrintable(items.at(2)));
    }

    // Three ports ticked, three lanes at once: the first writes its row, the
    // second has a radio that fails, the third cannot open its port. Each
    // lane's row in the table shows what its lane is doing as it happens;
    // the list of radios names each radio's port; the count is over all
    // lanes; the large text counts the lanes working and names the port of
    // a failed radio. Stop ends every lane.
    void threeLanesAtOnce()
    {
        Station station(2);
        const LanguageTexts &texts = station.program->workspace().texts();
        station.rows.setUp = [](int lane, VirtualRadio &radio) {
            if (lane == 1)
                QObject::connect(&radio, &VirtualRadio::radioArrived, &radio, [&radio](int number) {
                    radio.setCorruptWrites(number == 2 ? 1 : 0);
                });
            if (lane == 2)
                radio.vanish();
        };

        TFleetForm *dialog = nullptr;
        onNextModal(
            [&](QWidget *modal) {
                dialog = qobject_cast<TFleetForm *>(modal);
                station.attach(*dialog, 3);
            },
            120000);
        // What the dialog shows at each turn of a lane, against what it
        // should show then; the first difference is kept.
        QString wrong;
        const auto expect = [&wrong](const QString &what, const QString &shown,
                                     const QString &expected) {
            if (wrong.isEmpty() && shown != expected)
                wrong = QStringLiteral("%1: \"%2\", expected \"%3\"").arg(what, shown, expected);
        };
        QString summary, stateText, count, reason, ended;
        QStringList items, doneColumn;
        QList<int> itemLanes;
        bool failedInRed = false, failedNamedInLarge = false, ticksLocked = false;
        bool started = false, stopped = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!dialog)
                return;
            auto *table = Station::child<QTableWidget>(dialog, "LaneTable");
            auto *list = Station::child<QListWidget>(dialog, "RadioList");
            auto *state = Station::child<QLabel>(dialog, "StateLabel");
            FleetStation &fleet = dialog->station();
            if (!started) {
                // COM1, the workspace's port, is ticked; the user ticks the
                // others.
                auto *ports = Station::child<QListWidget>(dialog, "PortList");
                ports->item(1)->setCheckState(Qt::Checked);
                ports->item(2)->setCheckState(Qt::Checked);
                summary = Station::child<QLabel>(dialog, "SummaryLabel")->text();
                started = true;
                const auto cell = [table](int lane) { return table->item(lane, 2); };
                QObject::connect(
                    &fleet, &FleetStation::laneProgressChanged, dialog, [&, cell](int lane) {
                        const FleetStation::LaneStatus &status = fleet.status(lane);
                        expect(QStringLiteral("writing"), cell(lane)->text(),
                               texts.fleetLaneWritingText.arg(QString::number(status.number),
                                                              QString::number(status.progress)));
                    });
                QObject::connect(
                    &fleet, &FleetStation::laneStateChanged, dialog,
                    [&, cell, state](int lane, FleetRun::State now, int number) {
                        if (now != FleetRun::State::Leaving)
                            return;
                        if (lane == 1 && fleet.status(lane).lastFailed) {
                            expect(QStringLiteral("failed"), cell(lane)->text(),
                                   texts.fleetFailedTitleText.arg(number));
                            failedInRed = cell(lane)->foreground().color() == QColor(0xc0, 0, 0);
                            failedNamedInLarge =
                                state->text() == texts.fleetOnPortText.arg(
                                                     QStringLiteral("COM2"),
                                                     texts.fleetFailedTitleText.arg(number)) &&
                                state->styleSheet().contains(QStringLiteral("color"));
                        } else {
                            expect(QStringLiteral("unplug"), cell(lane)->text(),
                                   texts.fleetUnplugText.arg(number));
                        }
                    });
                QObject::connect(&fleet, &FleetStation::laneEnded, dialog,
                                 [&, cell](int lane, FleetRun::Ending, const QString &why) {
                                     if (lane == 2 && !stopped) {
                                         ended = cell(lane)->text();
                                         expect(QStringLiteral("ended"), ended,
                                                texts.fleetLaneEndedText.arg(why));
                                     }
                                 });
                QTimer::singleShot(0, Station::child<QPushButton>(dialog, "StartButton"),
                                   &QPushButton::click);
            } else if (!stopped && list->count() == 4 &&
                       table->item(0, 2)->text() == texts.fleetLaneWaitingText &&
                       table->item(1, 2)->text() == texts.fleetLaneWaitingText) {
                // Both rows written, both lanes waiting for more.
                for (int i = 0; i < list->count(); ++i)
                    items << list->item(i)->text();
                itemLanes = fleet.radioLanes();
                for (int lane = 0; lane < 3; ++lane)
                    doneColumn << table->item(lane, 3)->text();
                stateText = state->text();
                count = Station::child<QLabel>(dialog, "CountLabel")->text();
                reason = Station::child<QLabel>(dialog, "ReasonLabel")->text();
                auto *ports = Station::child<QListWidget>(dialog, "PortList");
                ticksLocked = !ports->isEnabled() && !ports->isVisible();
                stopped = true;
                Station::child<QPushButton>(dialog, "StopButton")->click();
            } else if (stopped && !dialog->isRunning()) {
                Station::child<QPushButton>(dialog, "CloseButton")->click();
                watch.stop();
            }
        });
        watch.start(50);
        station.program->mainForm()->findChild<QAction *>(QStringLiteral("FleetItem"))->trigger();

        QVERIFY2(summary.split(QLatin1Char('\n')).value(1) ==
                     texts.fleetPortsText.arg(QStringLiteral("COM1, COM2, COM3")),
                 qPrintable(summary));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(failedInRed);
        QVERIFY(failedNamedInLarge);
        QVERIFY2(!ended.isEmpty(), "the third lane did not end");
        QVERIFY(ticksLocked);
        QCOMPARE(stateText, texts.fleetLanesText.arg(QStringLiteral("2"), QStringLiteral("3"),
                                                     QStringLiteral("4")));
        QCOMPARE(count, texts.fleetCountText.arg(4).arg(3).arg(1));
        QCOMPARE(doneColumn,
                 QStringList({QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("0")}));
        QVERIFY2(reason.startsWith(QStringLiteral("COM2: Radio ")), qPrintable(reason));
        QCOMPARE(items.size(), 4);
        QCOMPARE(itemLanes.size(), 4);
        int failedItem = -1;
        for (int i = 0; i < items.size(); ++i) {
            const QString port = QStringLiteral("   COM%1   ").arg(itemLanes.at(i) + 1);
            QVERIFY2(items.at(i).contains(port), qPrintable(items.at(i)));
            if (items.at(i).contains(texts.fleetFailedText.arg(QString()).trimmed())) {
                QCOMPARE(failedItem, -1);
                failedItem = i;
            }
        }
        QVERIFY(failedItem >= 0);
        QCOMPARE(itemLanes.at(failedItem), 1);
        for (int lane = 0; lane < 2; ++lane)
            QVERIFY(!station.rows.radio(lane).isProgramming());
    }

    // An adapter pulled with the radio just done: the lane's row says its
    // port is in trouble and why; once the radio is taken for gone, the row
    // says the lane waits again, and the trouble shows again at the next
    // poll. Closing the dialog stops the lane first and closes once it has
    // ended.
    void pulledAdapterShowsInItsRow()
    {
        Station station(1);
        const LanguageTexts &texts = station.program->workspace().texts();
        station.rows.setUp = [](int, VirtualRadio &radio) {
            QObject::connect(&radio, &VirtualRadio::radioLeft, &radio,
                             [&radio] { radio.vanish(); });
        };
        TFleetForm *dialog = nullptr;
        QStringList shown, expected; // the row at each trouble and at each wait
        QString largeText;
        onNextModal(
            [&](QWidget *modal) {
                dialog = qobject_cast<TFleetForm *>(modal);
                station.attach(*dialog, 1);
                const auto row = [&dialog] {
                    return Station::child<QTableWidget>(dialog, "LaneTable")->item(0, 2)->text();
                };
                QObject::connect(&dialog->station(), &FleetStation::lanePortTrouble, dialog,
                                 [&, row](int, const QString &reason) {
                                     if (shown.size() == 1)
                                         largeText =
                                             Station::child<QLabel>(dialog, "StateLabel")->text();
                                     if (shown.size() == 1 || shown.size() == 3) {
                                         shown << row();
                                         expected << texts.fleetLaneTroubleText.arg(reason);
                                     }
                                     if (shown.size() == 4)
                                         dialog->close();
                                 });
                QObject::connect(&dialog->station(), &FleetStation::laneStateChanged, dialog,
                                 [&, row](int, FleetRun::State state) {
                                     if (state == FleetRun::State::Waiting &&
                                         shown.size() % 2 == 0) {
                                         shown << row();
                                         expected << texts.fleetLaneWaitingText;
                                     }
                                 });
                QTimer::singleShot(0, Station::child<QPushButton>(dialog, "StartButton"),
                                   &QPushButton::click);
            },
            120000);
        station.program->mainForm()->findChild<QAction *>(QStringLiteral("FleetItem"))->trigger();

        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown, expected);
        // One port: the large text goes on with the lane's state.
        QCOMPARE(largeText, texts.fleetUnplugText.arg(1));
        VirtualRadio &radio = station.rows.radio(0);
        QCOMPARE(radio.rowImages().size(), 1);
        QVERIFY(!radio.isProgramming());
    }

    // Start is refused, in a warning, while no port is ticked or two ticked
    // ports are one device (by two of its names): nothing is opened, nothing
    // logged, and the ports can still be ticked.
    void startRefusedWithoutPortsOfTheirOwn_data()
    {
        QTest::addColumn<bool>("sameDevice");
        QTest::newRow("no port ticked") << false;
        QTest::newRow("two names of one device") << true;
    }
    void startRefusedWithoutPortsOfTheirOwn()
    {
        QFETCH(bool, sameDevice);
        QTemporaryDir dir;
        const QString device = dir.filePath(QStringLiteral("ttyUSB0"));
        const QString byPath = dir.filePath(QStringLiteral("pci-0000:00:14.0-usb-0:2:1.0-port0"));
        writeFile(device, QByteArray());
        QVERIFY(QFile::link(device, byPath));
        Workspace ws;
        prepare(ws);
        TFleetForm dialog(ws);
        dialog.setLogPath(dir.filePath(QStringLiteral("fleet-log.csv")));
        dialog.setPorts(PortMap(QStringList{device, byPath}), {});
        Rows rows(1);
        rows.attach(dialog);
        auto *ports = dialog.findChild<QListWidget *>(QStringLiteral("PortList"));
        QCOMPARE(dialog.tickedPorts(), QList<int>{1});
        ports->item(0)->setCheckState(sameDevice ? Qt::Checked : Qt::Unchecked);
        ports->item(1)->setCheckState(sameDevice ? Qt::Checked : Qt::Unchecked);
        dialog.show();

        QString text, detail;
        onNextModal([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                text = box->text();
                detail = box->detailedText();
            }
            modal->close();
        });
        dialog.findChild<QPushButton *>(QStringLiteral("StartButton"))->click();

        QCOMPARE(text, sameDevice ? ws.texts().fleetSameDeviceText.arg(QStringLiteral("COM1"),
                                                                       QStringLiteral("COM2"))
                                  : ws.texts().fleetNoPortTickedText);
        if (sameDevice)
            QVERIFY2(detail.contains(byPath), qPrintable(detail));
        QCOMPARE(rows.made(), 0);
        QVERIFY(!QFile::exists(dialog.logPath()));
        QVERIFY(!dialog.isRunning());
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("StartButton"))->isEnabled());
        QVERIFY(ports->isEnabled() && ports->isVisible());
        QVERIFY(dialog.findChild<QTableWidget *>(QStringLiteral("LaneTable"))->isHidden());
        dialog.close();
    }

    // The ports on offer: each with its device, what the system knows of
    // its adapter and its USB socket, one that cannot be opened among them;
    // the workspace's port ticked, and the summary naming what is ticked.
    void portListNamesEachPort()
    {
        QTemporaryDir dir;
        const QString one = dir.filePath(QStringLiteral("ttyUSB0"));
        const QString missing = dir.filePath(QStringLiteral("ttyUSB7"));
        const QString three = dir.filePath(QStringLiteral("ttyUSB1"));
        writeFile(one, QByteArray());
        writeFile(three, QByteArray());
        QDir().mkpath(dir.filePath(QStringLiteral("by-path")));
        const QString socket =
            dir.filePath(QStringLiteral("by-path/pci-0000:00:14.0-usb-0:2.3:1.0-port0"));
        QVERIFY(QFile::link(one, socket));
        Workspace ws;
        prepare(ws);
        applyLanguage(ws, 2);
        PortPlaces places = ws.portPlaces();
        places.socketNameDir = dir.filePath(QStringLiteral("by-path"));
        ws.setPortPlaces(places);
        ws.setPortNumber(3);
        TFleetForm dialog(ws);
        PortAdapter adapter;
        adapter.location = one;
        adapter.description = QStringLiteral("FT232R USB UART");
        adapter.manufacturer = QStringLiteral("FTDI");
        adapter.vendorId = 0x0403;
        adapter.productId = 0x6001;
        dialog.setPorts(PortMap(QStringList{one, missing, three}), {adapter});

        auto *ports = dialog.findChild<QListWidget *>(QStringLiteral("PortList"));
        QCOMPARE(ports->count(), 3);
        QCOMPARE(ports->item(0)->text(),
                 QStringLiteral("COM1: %1, FT232R USB UART, FTDI, USB 0403:6001, USB socket: %2")
                     .arg(one, socket));
        QCOMPARE(ports->item(1)->text(), QStringLiteral("COM2: ") + missing);
        // Why it cannot be opened, under its device.
        QCOMPARE(ports->item(1)->toolTip().split(QLatin1Char('\n')).size(), 2);
        QCOMPARE(ports->item(2)->text(), QStringLiteral("COM3: ") + three);
        QCOMPARE(dialog.tickedPorts(), QList<int>{3});

        const auto portLine = [&dialog] {
            return dialog.findChild<QLabel *>(QStringLiteral("SummaryLabel"))
                ->text()
                .split(QLatin1Char('\n'))
                .value(1);
        };
        QCOMPARE(portLine(), QStringLiteral("Port: COM3 (%1)").arg(three));
        ports->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(dialog.tickedPorts(), QList<int>({1, 3}));
        QCOMPARE(portLine(), QStringLiteral("Ports: COM1, COM3"));
        ports->item(0)->setCheckState(Qt::Unchecked);
        ports->item(2)->setCheckState(Qt::Unchecked);
        QCOMPARE(portLine(), QStringLiteral("Ports: none ticked"));
    }

    // A log that cannot take a radio's line ends the loop after that radio;
    // the warning names the log, the system's reason and the line that was
    // not logged, for the user to keep.
    void logThatCannotTakeALineShowsIt()
    {
        QTemporaryDir dir;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        Workspace ws;
        prepare(ws);
        TFleetForm dialog(ws);
        Rows rows(3);
        dialog.setPorts(simulatedPorts(1), {});
        rows.attach(dialog);
        LogFault disk(LogFault::DiskFull, dir.path());
        dialog.setLogPath(disk.log());
        // On the lane's thread, as soon as radio 1 has been logged.
        dialog.station().setLaneSetUp([&disk](int, FleetRun &run) {
            QObject::connect(&run, &FleetRun::radioDone, [&disk](const FleetRun::Radio &done) {
                if (done.number == 1)
                    disk.apply();
            });
        });
        // The dialog is modal itself; the next modal window is the warning.
        dialog.show();
        QTimer::singleShot(0, &dialog, &TFleetForm::start);
        QString detail;
        onNextModal(
            [&](QWidget *modal) {
                if (auto *box = qobject_cast<QMessageBox *>(modal))
                    detail = box->detailedText();
                modal->close();
            },
            120000);
        QTRY_VERIFY_WITH_TIMEOUT(!detail.isEmpty(), 120000);
        disk.lift();

        QVERIFY(!dialog.isRunning());
        const QList<FleetRun::Radio> &radios = dialog.station().radios();
        QCOMPARE(radios.size(), 2);
        QCOMPARE(dialog.findChild<QListWidget *>(QStringLiteral("RadioList"))->count(), 2);
        QCOMPARE(dialog.station().unloggedLines(), QStringList{FleetLog::line(radios.at(1).entry)});
        const QString line = dialog.station().unloggedLines().first();
        QVERIFY2(detail.startsWith(ws.texts().fleetLogText.arg(disk.log()) +
                                   QStringLiteral(": No space left on device\n\n") + line),
                 qPrintable(detail));
        dialog.close();
    }
};

QTEST_MAIN(TestFleetForm)
#include "tst_fleetform.moc"
