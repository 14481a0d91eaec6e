#include "core/radio/LinkPort.h"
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
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace TestSupport;

namespace
{

// A row of radios on a simulated line, and a folder of the test's own for
// the user's data (the backups, the log).
struct Row {
    QTemporaryDir dir;
    VirtualRadio radio;

    explicit Row(int radios)
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        radio.startSimulated();
        radio.setRowOfRadios(radios, 800, 2500);
    }
};

// The program with port 1 on such a row, in English, and channel 1 on
// 438.5 MHz to write into each radio.
struct Station : Row {
    std::unique_ptr<Program> program;

    explicit Station(int radios) : Row(radios)
    {
        writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n");
        writeFile(dir.filePath(QStringLiteral("sysini.ini")),
                  "[open]\ncom=1\nM_type=0\nlang=2\n[list]\nlistnow=0\nlistcount=1\n"
                  "combo0=400-470MHz\n[ports]\ncom1=" +
                      radio.devicePath().toUtf8() + "\n");
        program = std::make_unique<Program>(SettingsStore(dir.path()), QStringList{languageDir()});
        program->mainForm()->setLinkPorts([this] { return radio.linkPort(); });
        program->mainForm()->show();
        Workspace &ws = program->workspace();
        ws.setSafeWrites(true);
        ChannelTable &table = ws.channels();
        table.setCurrentCell(1, 1);
        table.setCell(1, 1, QStringLiteral("438.5"));
        table.sendallcell();
    }
    ~Station() { program->mainForm()->close(); }

    template <typename T> static T *child(QWidget *dialog, const char *name)
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }
};

} // namespace

// 编程 › Write to many radios: the fleet dialog against the virtual radio's
// row on port 1, as the user meets it.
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
        VirtualRadio &radio = station.radio;
        Program &program = *station.program;
        Workspace &ws = program.workspace();

        // The dialog runs its loop inside its own event handling, so the test
        // watches it from a timer and acts between two steps, as a user would.
        TFleetForm *dialog = nullptr;
        onNextModal([&](QWidget *modal) { dialog = qobject_cast<TFleetForm *>(modal); }, 120000);
        QString count, log;
        QStringList items;
        QStringList commandsBeforeStart{QStringLiteral("not started")};
        bool started = false, stoppedByButton = false, closeDisabledWhileRunning = false,
             closed = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!dialog || closed)
                return;
            if (!started) {
                commandsBeforeStart = radio.commandTexts();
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
        // Nothing went to the port before Start.
        QCOMPARE(commandsBeforeStart, QStringList());
        QVERIFY(closeDisabledWhileRunning);
        QVERIFY(stoppedByButton);
        QCOMPARE(count, ws.texts().fleetCountText.arg(2).arg(2).arg(0));
        QCOMPARE(items.size(), 2);
        for (const QString &item : items)
            QVERIFY2(item.contains(QStringLiteral("PW-100   ") + ws.texts().fleetVerifiedText),
                     qPrintable(item));
        QCOMPARE(log, dir.filePath(QStringLiteral("data/KT-700/fleet-log.csv")));
        QCOMPARE(QString::fromUtf8(readFile(log)).count(QStringLiteral("\r\n")), 3);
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
        VirtualRadio &radio = station.radio;
        const Workspace &ws = station.program->workspace();
        const LanguageTexts &texts = ws.texts();
        QObject::connect(&radio, &VirtualRadio::radioArrived, &radio,
                         [&radio](int number) { radio.setCorruptWrites(number == 2 ? 1 : 0); });

        TFleetForm *dialog = nullptr;
        onNextModal([&](QWidget *modal) { dialog = qobject_cast<TFleetForm *>(modal); }, 120000);
        QString summary, failedTitle, failedStyle, reason, count;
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
                QObject::connect(&dialog->run(), &FleetRun::stateChanged, dialog,
                                 [&, state](FleetRun::State now, int number) {
                                     if (now != FleetRun::State::Leaving || number != 2)
                                         return;
                                     failedTitle = state->text();
                                     failedStyle = state->styleSheet();
                                     auto *reasonLabel =
                                         Station::child<QLabel>(dialog, "ReasonLabel");
                                     reasonShown = !reasonLabel->isHidden();
                                     reason = reasonLabel->text();
                                     count =
                                         Station::child<QLabel>(dialog, "CountLabel")->styleSheet();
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
            texts.fleetPortText.arg(QStringLiteral("COM1"), radio.devicePath()),
            texts.fleetOptionsText.arg(texts.onWord, texts.onWord, texts.offWord)};
        QCOMPARE(summary, expectedSummary.join(QLatin1Char('\n')));
        QCOMPARE(failedTitle, QStringLiteral("Radio 2 FAILED: set it aside"));
        QVERIFY2(failedStyle.contains(QStringLiteral("color")), qPrintable(failedStyle));
        QVERIFY(reasonShown);
        QVERIFY2(reason.contains(QStringLiteral("holds something else")), qPrintable(reason));
        QVERIFY2(count.contains(QStringLiteral("color")), qPrintable(count));
        QCOMPARE(items.size(), 3);
        QVERIFY2(items.at(1).contains(texts.fleetFailedText.arg(QString()).trimmed()),
                 qPrintable(items.at(1)));
        QVERIFY2(items.at(2).contains(texts.fleetVerifiedText), qPrintable(items.at(2)));
    }

    // A log that cannot take a radio's line ends the loop after that radio;
    // the warning names the log, the system's reason and the line that was
    // not logged, for the user to keep.
    void logThatCannotTakeALineShowsIt()
    {
        Row row(3);
        VirtualRadio &radio = row.radio;
        Workspace ws;
        ws.bands().add(QStringLiteral("400-470MHz"));
        ws.bands().setCurrentIndex(0);
        ws.channels().labelRows();
        ws.channels().setCurrentCell(1, 1);
        ws.channels().setCell(1, 1, QStringLiteral("438.5"));
        ws.channels().sendallcell();
        ws.setPortDevices({radio.devicePath()});
        TFleetForm dialog(ws);
        dialog.link().setPort(radio.linkPort());
        LogFault disk(LogFault::DiskFull, row.dir.path());
        dialog.setLogPath(disk.log());
        QObject::connect(&dialog.run(), &FleetRun::radioDone, &dialog,
                         [&](const FleetRun::Radio &done) {
                             if (done.number == 1)
                                 disk.apply();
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
        const QList<FleetRun::Radio> &radios = dialog.run().radios();
        QCOMPARE(radios.size(), 2);
        QCOMPARE(dialog.findChild<QListWidget *>(QStringLiteral("RadioList"))->count(), 2);
        const QString line = dialog.run().unloggedLine();
        QCOMPARE(line, FleetLog::line(radios.at(1).entry));
        QVERIFY2(detail.startsWith(ws.texts().fleetLogText.arg(disk.log()) +
                                   QStringLiteral(": No space left on device\n\n") + line),
                 qPrintable(detail));
        dialog.close();
    }
};

QTEST_MAIN(TestFleetForm)
#include "tst_fleetform.moc"
