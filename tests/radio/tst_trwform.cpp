#include "core/base/StringTable.h"
#include "core/editing/EditHistory.h"
#include "core/programming/SafeWrite.h"
#include "core/radio/LinkTrace.h"
#include "core/radio/MemoryMap.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/LanguageSwitch.h"
#include "gui/ChannelGrid.h"
#include "gui/ChildWindow.h"
#include "gui/Program.h"
#include "gui/TMainForm.h"
#include "gui/TRWForm.h"
#include "gui/Tchannel.h"
#include "gui/Tfunc.h"
#include "sim/VirtualRadio.h"
#include "support/HoldingProcess.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace TestSupport;

// The Read and Write commands and the read/write dialog as the user meets
// them, against the virtual radio on port 1.
class TestRWForm : public QObject
{
    Q_OBJECT

    struct Session {
        QTemporaryDir dir;
        VirtualRadio radio;
        std::unique_ptr<Program> program;
        Workspace &workspace() { return program->workspace(); }
        TMainForm *main() { return program->mainForm(); }
        TRWForm *dialog() { return program->readWriteForm(); }
        QPushButton *button(const char *name)
        {
            return dialog()->findChild<QPushButton *>(QLatin1String(name));
        }
        QProgressBar *progress()
        {
            return dialog()->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
        }
    };

    // Port 1 is the virtual radio on a simulated line, or a device that does
    // not exist (on the system's serial ports, beside a radio on a
    // pseudo-terminal).
    static std::unique_ptr<Session> start(bool radioPresent = true, int language = 1,
                                          bool realDevice = false)
    {
        auto s = std::make_unique<Session>();
        const bool simulated = radioPresent && !realDevice;
        if (simulated)
            s->radio.startSimulated();
        else if (!s->radio.start())
            qFatal("no pseudo-terminal: %s", qPrintable(s->radio.errorString()));
        const QString device =
            radioPresent ? s->radio.devicePath() : s->dir.filePath(QStringLiteral("ttyNone"));
        writeFile(s->dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n");
        writeFile(s->dir.filePath(QStringLiteral("sysini.ini")),
                  "[open]\ncom=1\nM_type=1\nlang=" + QByteArray::number(language) +
                      "\n[list]\nlistnow=0\nlistcount=1\ncombo0=400-470MHz\n"
                      "[ports]\ncom1=" +
                      device.toUtf8() + "\n");
        s->program =
            std::make_unique<Program>(SettingsStore(s->dir.path()), QStringList{languageDir()});
        if (simulated)
            s->main()->setLinkPorts([radio = &s->radio] { return radio->linkPort(); });
        s->main()->show();
        return s;
    }

    // Runs a command that opens the dialog modally; inside it, presses the
    // start button, waits for the exchange to end, records what happened
    // and closes the dialog with its exit button.
    struct Outcome {
        bool dialogShown = false;
        QString title, startText;
        int progress = -1, maximum = -1;
        QString boxText, boxCaption, boxDetail, boxInformative;
        QString statusText; // the status line once the exchange has ended
        bool closeRefusedWhileRunning = false;
        bool previewShown = false;
        QString previewText, previewLines; // the preview of a write's changes
    };

    // How the preview of a write's changes is answered.
    enum class Preview { Write, Cancel, WriteAndTurnOff };

    static Outcome runDialog(Session &s, void (TMainForm::*command)(),
                             Preview preview = Preview::Write)
    {
        Outcome out;
        onNextModal(
            [&](QWidget *modal) {
                auto *dialog = qobject_cast<TRWForm *>(modal);
                if (!dialog) {
                    modal->close();
                    return;
                }
                out.dialogShown = true;
                out.title = dialog->windowTitle();
                out.startText = s.button("Button1")->text();
                // While the exchange runs (at the radio's first command): try
                // to close, then note the box that may end it.
                const QMetaObject::Connection closing =
                    QObject::connect(&s.radio, &VirtualRadio::commandReceived, dialog, [&] {
                        if (out.closeRefusedWhileRunning)
                            return;
                        s.dialog()->close();
                        QTest::keyClick(s.dialog(), Qt::Key_Escape);
                        out.closeRefusedWhileRunning =
                            s.dialog()->isVisible() && s.dialog()->isRunning();
                    });
                // Answers a message box that ends the exchange; stops with it.
                QTimer boxWatch;
                QObject::connect(&boxWatch, &QTimer::timeout, [&] {
                    auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                    if (!message || !message->isVisible())
                        return;
                    if (message->objectName() == QLatin1String("PreviewBox")) {
                        out.previewShown = true;
                        out.previewText = message->text();
                        out.previewLines = message->informativeText();
                        if (preview == Preview::WriteAndTurnOff)
                            message->findChild<QCheckBox *>(QStringLiteral("PreviewCheck"))
                                ->setChecked(false);
                        message
                            ->findChild<QPushButton *>(preview == Preview::Cancel
                                                           ? QStringLiteral("PreviewCancel")
                                                           : QStringLiteral("PreviewWrite"))
                            ->click();
                        return;
                    }
                    boxWatch.stop();
                    out.boxText = message->text();
                    out.boxCaption = message->windowTitle();
                    out.boxDetail = message->detailedText();
                    out.boxInformative = message->informativeText();
                    message->button(QMessageBox::Ok)->click();
                });
                boxWatch.start(10);
                QTest::mouseClick(s.button("Button1"), Qt::LeftButton);
                out.progress = s.progress()->value();
                out.maximum = s.progress()->maximum();
                out.statusText = statusLine(s.dialog())->toolTip();
                QObject::disconnect(closing);
                QTest::mouseClick(s.button("Button2"), Qt::LeftButton);
            },
            10000);
        (s.main()->*command)();
        return out;
    }

    static QLabel *statusLine(TRWForm *dialog)
    {
        return dialog->findChild<QLabel *>(QStringLiteral("StatusBar"));
    }

    // Answers the next modal window: the read/write dialog is closed at
    // once (and noted), a message box is read and closed with OK.
    static void readNextBox(bool *dialogShown, QString *text, QString *caption, QString *detail)
    {
        onNextModal([=](QWidget *modal) {
            *dialogShown = qobject_cast<TRWForm *>(modal) != nullptr;
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                modal->close();
                return;
            }
            *text = box->text();
            if (caption)
                *caption = box->windowTitle();
            *detail = box->detailedText();
            box->button(QMessageBox::Ok)->click();
        });
    }

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void readFillsEverythingWithoutAMessage()
    {
        auto s = start();
        const Outcome out = runDialog(*s, &TMainForm::ToolButton4Click);
        QVERIFY(out.dialogShown);
        QCOMPARE(out.title, QStringLiteral("读频"));
        QCOMPARE(out.startText, QStringLiteral("读 频"));
        QCOMPARE(out.boxText, QString());
        QCOMPARE(out.maximum, 100);
        QCOMPARE(out.progress, 100);
        QCOMPARE(out.statusText, s->workspace().texts().readCompleteText);
        QVERIFY(out.closeRefusedWhileRunning);
        QCOMPARE(shownTitle(s->main()), QStringLiteral("PW-100     [400-470MHz]"));
        QVERIFY(!s->workspace().channels().cell(1, 1).isEmpty());
        QVERIFY(!s->dialog()->isVisible());
        QVERIFY(!s->dialog()->link().isOpen());
        closeDiscarding(s->main());
    }

    void silentRadioShowsTheFailureBox()
    {
        auto s = start();
        s->radio.setSilent(true);
        const Outcome out = runDialog(*s, &TMainForm::ToolButton4Click);
        QVERIFY(out.dialogShown);
        QCOMPARE(out.boxText, s->workspace().texts().exchangeFailedText);
        QCOMPARE(out.boxCaption, s->workspace().texts().warningCaption);
        QVERIFY(!out.boxText.isEmpty());
        QVERIFY(out.progress < out.maximum);
        closeDiscarding(s->main());
    }

    // The failure box speaks the interface language, its details (why the
    // exchange failed, naming the step) too.
    void failureDetailsInTheInterfaceLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("silent"); // else garbage answers the identification read
        for (int language = 1; language <= LanguageSwitch::LanguageCount; ++language) {
            QTest::addRow("language %d, silent radio", language) << language << true;
            QTest::addRow("language %d, garbage identification", language) << language << false;
        }
    }
    void failureDetailsInTheInterfaceLanguage()
    {
        QFETCH(int, language);
        QFETCH(bool, silent);
        const std::optional<StringTable> table = StringTable::load(
            StringTable::find(LanguageSwitch::startupBaseName(language), {languageDir()}));
        QVERIFY(table);
        auto s = start(true, language);
        if (silent)
            s->radio.setSilent(true);
        else
            s->radio.setGarbage(1, VirtualRadio::Read);

        const Outcome out = runDialog(*s, &TMainForm::ToolButton4Click);

        QCOMPARE(out.boxText, table->text(60));
        QCOMPARE(out.boxCaption, table->text(58));
        // The reason, naming the step, then what the radio answered last.
        const QString garbage =
            LinkTrace::spacedHex(QString::fromLatin1(VirtualRadio::Garbage.toHex()));
        QCOMPARE(out.boxDetail,
                 silent ? table->text(1019) + table->text(1039).arg(table->text(1040))
                        : table->text(1026).arg(table->text(1011)) +
                              table->text(1039).arg(
                                  QStringLiteral("%1 (%2)").arg(garbage, table->text(1047))));
        closeDiscarding(s->main());
    }

    // A port whose device is missing stops the command before the dialog,
    // with the system's reason in the details.
    void missingDeviceShowsThePortErrorBox()
    {
        auto s = start(false);
        QString text, caption, detail;
        bool dialogShown = false;
        readNextBox(&dialogShown, &text, &caption, &detail);
        s->main()->ToolButton5Click();
        QVERIFY(!dialogShown);
        QCOMPARE(text, s->workspace().texts().portErrorText);
        QCOMPARE(caption, s->workspace().texts().warningCaption);
        QVERIFY2(detail.startsWith(QStringLiteral("COM1: ")), qPrintable(detail));
        QVERIFY(detail.size() > 6);
        closeDiscarding(s->main());
    }

    void heldPortShowsThePortErrorBox_data()
    {
        QTest::addColumn<bool>("byLockFile");
        QTest::newRow("open in another program") << false;
        QTest::newRow("lock file of another program") << true;
    }

    // The radio's port is held by another program: Read stops before the
    // dialog, and the details name the holder.
    void heldPortShowsThePortErrorBox()
    {
        QFETCH(bool, byLockFile);
        // Another program holds a real device.
        auto s = start(true, 1, true);
        QTemporaryDir locks;
        PortPlaces places = s->workspace().portPlaces();
        places.lockDirs = {locks.path()};
        s->workspace().setPortPlaces(places);
        const QString device = s->radio.devicePath();
        HoldingProcess holder(byLockFile ? HoldingProcess::Nothing : HoldingProcess::Open, device);
        QVERIFY(holder.pid() > 0);
        if (byLockFile)
            QVERIFY(writeFile(
                QDir(locks.path()).filePath(QStringLiteral("LCK..") + QFileInfo(device).fileName()),
                QByteArray::number(holder.pid()).rightJustified(10) + '\n'));
        QString text, detail;
        bool dialogShown = false;
        readNextBox(&dialogShown, &text, nullptr, &detail);
        s->main()->ToolButton4Click();
        QVERIFY(!dialogShown);
        QCOMPARE(text, s->workspace().texts().portErrorText);
        QCOMPARE(detail, QStringLiteral("COM1: 已被 sleep (%1) 占用").arg(holder.pid()));
        closeDiscarding(s->main());
    }

    void writeRefusedByValidationSendsNothing()
    {
        auto s = start();
        ChannelTable &table = s->workspace().channels();
        table.setCurrentCell(1, 2);
        table.setCell(1, 2, QStringLiteral("438.5"));
        table.sendallcell();
        table.setCell(2, 2, QStringLiteral("99.9")); // no such tone
        s->radio.clearCommands();
        const Outcome out = runDialog(*s, &TMainForm::ToolButton5Click);
        QVERIFY(out.dialogShown);
        QCOMPARE(out.title, QStringLiteral("写频"));
        QCOMPARE(out.boxText, s->workspace().texts().writeRefusedText);
        QVERIFY2(out.boxInformative.contains(QStringLiteral("CH02")),
                 qPrintable(out.boxInformative));
        QVERIFY(out.boxInformative.contains(QStringLiteral("99.9")));
        QCOMPARE(s->radio.commands().size(), 0);
        closeDiscarding(s->main());
    }

    // A frequency typed into an empty row and left by clicking into another
    // child window stays as typed; Write commits it first, as leaving the
    // cell would (normalised, the channel completed, one step of the
    // history), and the radio gets the whole channel.
    void writeCommitsAFrequencyLeftAsTyped()
    {
        auto s = start();
        s->workspace().setSafeWrites(false);
        TMainForm *main = s->main();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        main->ChannelInformation1Click();
        ChannelTable &table = s->workspace().channels();
        ChannelGrid *grid = s->program->channel()->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(table.index(5, 1)).center());
        for (const char key : {'4', '3', '8', '.', '5'})
            QTest::keyClick(QApplication::focusWidget(), key);
        auto *keyTime = s->program->func()->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        QTest::mouseClick(keyTime, Qt::LeftButton);
        QCOMPARE(main->mdiArea()->activeSubWindow(), main->functionWindow());
        QVERIFY(!s->program->channel()->isFrequencyEditorVisible());
        QCOMPARE(table.cell(1, 5), QStringLiteral("438.5"));
        QCOMPARE(table.cell(2, 5), QString());

        const Outcome out = runDialog(*s, &TMainForm::ToolButton5Click);

        const LanguageTexts &texts = s->workspace().texts();
        QCOMPARE(out.boxText, QString());
        QCOMPARE(out.statusText, texts.writtenText);
        Workspace written;
        written.adoptSettingsOf(s->workspace());
        MemoryMap::decodeChannel(
            QString::fromLatin1(s->radio.image().block(RadioImage::channelAddress(5)).toHex()), 5,
            written);
        const QStringList expected = {"438.50000",    texts.offWord,  "438.50000",  texts.offWord,
                                      texts.highWord, texts.wideWord, texts.onWord, texts.offWord,
                                      texts.onWord,   texts.offWord,  texts.offWord};
        for (int column = 1; column < ChannelTable::ColumnCount; ++column) {
            QCOMPARE(table.cell(column, 5), expected.at(column - 1));
            QCOMPARE(written.channels().cell(column, 5), expected.at(column - 1));
        }
        // The keys and the commit are the first step; the dialog's own
        // changes to the settings may follow it.
        EditHistory &history = s->program->history();
        QCOMPARE(history.stack().text(0), history.cellStepText(1, 5));
        history.stack().setIndex(0);
        QCOMPARE(table.cell(1, 5), QString());
        QCOMPARE(table.cell(3, 5), QString());
        closeDiscarding(main);
    }

    // A radio whose band block says 400-430 MHz gets no channel of a
    // configuration with 455.125 MHz: the box names the radio's band and the
    // channel, and the radio's memory stays as it was.
    void writeRefusedOutsideTheRadiosBand()
    {
        auto s = start();
        QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        RadioImage image = RadioImage::sample();
        QVERIFY(image.setBand(QStringLiteral("400-430MHz")));
        s->radio.setImage(image);
        s->workspace().setFastTransfer(true);
        ChannelTable &table = s->workspace().channels();
        table.setCurrentCell(1, 2);
        table.setCell(1, 2, QStringLiteral("455.125"));
        table.sendallcell();

        const Outcome out = runDialog(*s, &TMainForm::ToolButton5Click);

        const LanguageTexts &texts = s->workspace().texts();
        QCOMPARE(out.boxText, texts.outsideBandText.arg(QStringLiteral("400-430MHz")));
        const QString header = table.cell(ChannelTable::RxFrequency, 0).trimmed();
        QVERIFY2(
            out.boxInformative.startsWith(QStringLiteral("CH02  %1: 455.12500 MHz\n").arg(header)),
            qPrintable(out.boxInformative));
        QCOMPARE(s->radio.image().bytes(), image.bytes());
        QVERIFY(!s->radio.isProgramming());
        QCOMPARE(out.statusText,
                 texts.failure.outsideBand.arg(2).arg(QStringLiteral("400-430MHz")));
        closeDiscarding(s->main());
    }

    // A write with its backup first shows what it will change in the radio,
    // in the interface language, and asks: Write writes, Cancel leaves the
    // radio untouched and says so; the check box turns the question off for
    // the next writes.
    void previewOfTheChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(Preview::Cancel);
        QTest::newRow("write, and no more questions") << int(Preview::WriteAndTurnOff);
    }
    void previewOfTheChanges()
    {
        QFETCH(int, answer);
        auto s = start(true, 2);
        QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        s->workspace().setFastTransfer(true);
        // The radio's own configuration, read, with two changes.
        QCOMPARE(runDialog(*s, &TMainForm::ToolButton4Click).boxText, QString());
        ChannelTable &table = s->workspace().channels();
        table.toggleCell(ChannelTable::Power, 1);
        table.clearChannel(2);
        const QByteArray before = s->radio.image().bytes();

        const Outcome out = runDialog(*s, &TMainForm::ToolButton5Click, Preview(answer));

        const LanguageTexts &texts = s->workspace().texts();
        QVERIFY(out.previewShown);
        QCOMPARE(out.previewText, texts.previewText.arg(2));
        QCOMPARE(out.previewLines,
                 QStringLiteral("CH01 TX Power: Low → High\nCH02: channel removed"));
        if (answer == int(Preview::Cancel)) {
            QCOMPARE(s->radio.image().bytes(), before);
            QCOMPARE(out.boxText, QString()); // no failure box for the user's own choice
            QCOMPARE(out.statusText, texts.failure.nothingWritten.arg(texts.failure.cancelled));
            QVERIFY(s->workspace().previewWrites());
            closeDiscarding(s->main());
            return;
        }
        QCOMPARE(out.boxText, QString());
        QVERIFY(out.statusText.startsWith(texts.verifiedText));
        QVERIFY(!s->workspace().previewWrites());
        // The next write with a change asks nothing.
        table.toggleCell(ChannelTable::Power, 3);
        const Outcome again = runDialog(*s, &TMainForm::ToolButton5Click);
        QVERIFY(!again.previewShown);
        QCOMPARE(again.boxText, QString());
        QVERIFY(again.statusText.startsWith(texts.verifiedText));
        closeDiscarding(s->main());
    }

    // 编程 › Compare with radio: the dialog reads the radio without touching
    // the configuration, gives way to the list of differences, which the
    // copy button puts on the clipboard; nothing is written.
    void compareWithTheRadio()
    {
        auto s = start(true, 2);
        s->workspace().setFastTransfer(true);
        QCOMPARE(runDialog(*s, &TMainForm::ToolButton4Click).boxText, QString());
        ChannelTable &table = s->workspace().channels();
        table.toggleCell(ChannelTable::Power, 1);
        table.clearChannel(2);
        const QByteArray image = s->radio.image().bytes();
        s->radio.clearCommands();

        QString title, heading, lines, clipboard;
        bool dialogClosed = false;
        onNextModal(
            [&](QWidget *modal) {
                auto *dialog = qobject_cast<TRWForm *>(modal);
                if (!dialog) {
                    modal->close();
                    return;
                }
                title = dialog->windowTitle();
                onNextModal(
                    [&](QWidget *box) {
                        heading =
                            box->findChild<QLabel *>(QStringLiteral("CompareHeading"))->text();
                        lines = box->findChild<QPlainTextEdit *>(QStringLiteral("CompareList"))
                                    ->toPlainText();
                        QTest::mouseClick(
                            box->findChild<QPushButton *>(QStringLiteral("CompareCopy")),
                            Qt::LeftButton);
                        clipboard = QGuiApplication::clipboard()->text();
                        QTest::keyClick(box, Qt::Key_Escape);
                    },
                    10000);
                QTest::mouseClick(s->button("Button1"), Qt::LeftButton);
                dialogClosed = !dialog->isVisible();
            },
            10000);
        s->main()->CompareRadioItemClick();

        const LanguageTexts &texts = s->workspace().texts();
        QCOMPARE(title, QStringLiteral("Compare with radio"));
        QVERIFY(dialogClosed);
        QCOMPARE(heading, texts.compareRadioText.arg(2));
        QCOMPARE(lines, QStringLiteral("CH01 TX Power: High in the configuration, Low in the "
                                       "radio\nCH02: in the radio, not in the configuration"));
        QCOMPARE(clipboard, heading + QLatin1Char('\n') + lines + QLatin1Char('\n'));
        // The configuration and the radio are as they were.
        QCOMPARE(table.cell(ChannelTable::Power, 1), texts.highWord);
        QVERIFY(!table.isInUse(2));
        QCOMPARE(s->radio.image().bytes(), image);
        for (const QString &command : s->radio.commandTexts())
            QVERIFY2(!command.startsWith(QLatin1String("57")), qPrintable(command));
        closeDiscarding(s->main());
    }

    // With 工具 › back up and verify on, Write runs the backup, the write
    // and the read-back as one progress run from 0 to 100, names each phase
    // in the status line and the backup file at the end; a radio that
    // stores something else ends in the failure box naming the block. With
    // it off, Write is the plain write: no backup, no read-back, and the
    // wrongly stored block goes unnoticed.
    void safeWriteThroughTheDialog_data()
    {
        QTest::addColumn<bool>("safe");
        QTest::addColumn<bool>("corrupt");
        QTest::newRow("backed up and verified") << true << false;
        QTest::newRow("radio stores something else") << true << true;
        QTest::newRow("safe writes off") << false << true;
    }
    void safeWriteThroughTheDialog()
    {
        QFETCH(bool, safe);
        QFETCH(bool, corrupt);
        auto s = start();
        QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        auto *item = s->main()->findChild<QAction *>(QStringLiteral("SafeWriteItem"));
        QVERIFY(item && item->isCheckable() && item->isChecked());
        item->setChecked(safe);
        QCOMPARE(s->workspace().safeWrites(), safe);
        ChannelTable &table = s->workspace().channels();
        table.setCurrentCell(1, 3);
        table.setCell(1, 3, QStringLiteral("462.125"));
        table.sendallcell();
        if (corrupt)
            s->radio.setCorruptWrites(1, VirtualRadio::Repeat::FirstCommands,
                                      MemoryMap::channelAddress(3));
        // The status line and the progress as each phase begins.
        QStringList phases;
        QList<int> progressAtPhase;
        QObject::connect(&s->dialog()->safeWrite(), &SafeWrite::phaseChanged, s->dialog(), [&] {
            phases << statusLine(s->dialog())->toolTip();
            progressAtPhase << s->progress()->value();
        });

        const Outcome out = runDialog(*s, &TMainForm::ToolButton5Click);

        const LanguageTexts &texts = s->workspace().texts();
        const QStringList backups =
            QDir(dataHome.filePath(QStringLiteral("KT-700/backups"))).entryList(QDir::Files);
        QCOMPARE(out.title, QStringLiteral("写频"));
        QCOMPARE(out.maximum, 100);
        QVERIFY(out.closeRefusedWhileRunning);
        if (!safe) {
            QCOMPARE(phases, QStringList{texts.writePhaseText});
            QCOMPARE(backups, QStringList());
            QCOMPARE(out.boxText, QString());
            QCOMPARE(out.progress, 100);
            QCOMPARE(out.statusText, texts.writtenText);
            closeDiscarding(s->main());
            return;
        }
        QCOMPARE(phases,
                 QStringList({texts.backupPhaseText, texts.writePhaseText, texts.verifyPhaseText}));
        QCOMPARE(progressAtPhase, QList<int>({0, 33, 66}));
        QCOMPARE(backups.size(), 1);
        QVERIFY2(backups.first().endsWith(QStringLiteral("_PW-100.q42")),
                 qPrintable(backups.first()));
        if (corrupt) {
            QCOMPARE(out.boxText, texts.exchangeFailedText);
            QVERIFY2(
                out.boxDetail.startsWith(texts.failure.mismatch.section(QLatin1Char('%'), 0, 0)),
                qPrintable(out.boxDetail));
            QVERIFY2(out.boxDetail.contains(QStringLiteral("channel 3: sent 46212500")),
                     qPrintable(out.boxDetail));
            // Shown without opening the details, and kept on the status line.
            QCOMPARE(out.boxInformative, out.boxDetail);
            QCOMPARE(out.statusText, out.boxDetail);
        } else {
            QCOMPARE(out.boxText, QString());
            QCOMPARE(out.progress, 100);
            QCOMPARE(out.statusText, texts.verifiedBackupText.arg(backups.first()));
        }
        closeDiscarding(s->main());
    }

    // 工具 › Record link trace (off at start): while on, every exchange of
    // the dialog goes into a trace file in the user's data folder, and the
    // failure box's details end with that file.
    // Opening the dialog and closing it unused changes nothing the user can
    // tell: the short keys a model puts back as the dialog opens are no
    // unsaved change and no undo step.
    void openingAndClosingLeavesNoChange()
    {
        auto s = start();
        Workspace &ws = s->workspace();
        ws.setModelIndex(0); // a model whose short keys go back as the dialog opens
        QVERIFY(ws.model().resetsShortKeys);
        ws.functions().setIndex(FunctionSettings::ShortKey0, 1);
        ws.functions().setIndex(FunctionSettings::ShortKey1, 1);
        EditHistory &history = s->program->history();
        history.markSaved();
        const int steps = history.stack().count();
        const QString lastStep = history.undoText();
        QVERIFY(!s->main()->isWindowModified());

        bool shown = false;
        QString text, detail;
        readNextBox(&shown, &text, nullptr, &detail);
        s->main()->ToolButton4Click();

        QVERIFY(shown);
        QCOMPARE(text, QString());
        // The dialog did put them back ...
        QCOMPARE(ws.functions().index(FunctionSettings::ShortKey0), 0);
        // ... and nothing counts as changed.
        history.commitPending();
        QCOMPARE(history.stack().count(), steps);
        QVERIFY(!history.isModified());
        QVERIFY(!s->main()->isWindowModified());
        QCOMPARE(history.undoText(), lastStep);
    }

    void traceItemRecordsTheExchanges_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void traceItemRecordsTheExchanges()
    {
        QFETCH(bool, on);
        auto s = start();
        QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        auto *item = s->main()->findChild<QAction *>(QStringLiteral("TraceItem"));
        QVERIFY(item && item->isCheckable() && !item->isChecked());
        item->setChecked(on);
        QCOMPARE(s->workspace().recordTrace(), on);

        const Outcome read = runDialog(*s, &TMainForm::ToolButton4Click);
        QCOMPARE(read.boxText, QString());
        // A read that went well names its trace too, on the status line.
        QCOMPARE(read.statusText.contains(QStringLiteral("KT-700/traces/")), on);
        s->radio.setSilent(true);
        const Outcome out = runDialog(*s, &TMainForm::ToolButton4Click);

        const LanguageTexts &texts = s->workspace().texts();
        const QDir traces(dataHome.filePath(QStringLiteral("KT-700/traces")));
        const QStringList files = traces.entryList(QDir::Files);
        QCOMPARE(out.boxText, texts.exchangeFailedText);
        if (!on) {
            QCOMPARE(files, QStringList());
            QCOMPARE(out.boxDetail, ExchangeFailure(ExchangeFailure::Reason::NoHandshake)
                                        .withAnswer(QString())
                                        .text(texts.failure));
            closeDiscarding(s->main());
            return;
        }
        // Both reads in one file, the failed one last.
        QCOMPARE(files.size(), 1);
        const QString path = traces.filePath(files.first());
        QVERIFY2(out.boxDetail.endsWith(QStringLiteral("\n\n") + texts.traceFileText.arg(path)),
                 qPrintable(out.boxDetail));
        const QStringList lines =
            QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.filter(QStringLiteral("--  read on ")).size(), 2);
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("--  exchange complete$"))).size(),
                 1);
        QVERIFY2(lines.constLast().contains(QStringLiteral("--  exchange failed: no answer to "
                                                           "the handshake")),
                 qPrintable(lines.constLast()));
        closeDiscarding(s->main());
    }

    // Opening the dialog for the PW-100 puts the P1 and P2 short keys back
    // to their first entry; for the R5 they stay.
    void showingResetsShortKeysForTheFirstModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("expected");
        QTest::newRow("PW-100") << 0 << 0;
        QTest::newRow("R5") << 1 << 3;
    }

    void showingResetsShortKeysForTheFirstModel()
    {
        QFETCH(int, model);
        QFETCH(int, expected);
        auto s = start();
        s->workspace().setModelIndex(model);
        FunctionSettings &functions = s->workspace().functions();
        functions.setIndex(FunctionSettings::ShortKey0, 3);
        functions.setIndex(FunctionSettings::ShortKey1, 3);
        onNextModal([](QWidget *modal) { modal->close(); });
        s->main()->ToolButton4Click();
        QCOMPARE(functions.index(FunctionSettings::ShortKey0), expected);
        QCOMPARE(functions.index(FunctionSettings::ShortKey1), expected);
        closeDiscarding(s->main());
    }
};

QTEST_MAIN(TestRWForm)
#include "tst_trwform.moc"
