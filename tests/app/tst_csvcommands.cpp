#include "core/editing/EditHistory.h"
#include "gui/Program.h"
#include "gui/TMainForm.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

// Import CSV... and Export CSV... as the user runs them from the File menu:
// the file dialogs, the import box with its problems, OK and Cancel, and the
// error box.
class TestCsvCommands : public QObject
{
    Q_OBJECT

    struct Started {
        QTemporaryDir dir;
        std::unique_ptr<Program> program;
        Workspace &workspace() { return program->workspace(); }
        TMainForm *main() { return program->mainForm(); }
        QString path(const char *name) { return dir.filePath(QLatin1String(name)); }
        QAction *action(const char *name)
        {
            return main()->findChild<QAction *>(QLatin1String(name));
        }
        QString cell(int column, int row) { return workspace().channels().cell(column, row); }
    };

    // The program in English, band 400-470MHz, channel 1 at 438.5 MHz.
    static std::unique_ptr<Started> startUp()
    {
        auto started = std::make_unique<Started>();
        const QString dir = started->dir.path();
        writeFile(dir + QStringLiteral("/userini.ini"), "[User]\nname=Ann\n");
        writeFile(dir + QStringLiteral("/sysini.ini"),
                  "[open]\ncom=1\nM_type=0\nlang=2\n"
                  "[list]\nlistnow=0\nlistcount=1\ncombo0=400-470MHz\n");
        started->program =
            std::make_unique<Program>(SettingsStore(dir), QStringList{languageDir()});
        started->main()->show();
        ChannelTable &table = started->workspace().channels();
        table.setCurrentCell(1, 1);
        table.setCell(1, 1, QStringLiteral("438.5"));
        table.sendallcell();
        return started;
    }

    // Answers the next file dialog with the path and reports its filter and
    // default suffix; `next` then waits for the window the command opens
    // after the dialog. With `choose`, the user picks that file type first.
    static void answerFileDialog(const QString &path, QString *filter, QString *suffix,
                                 std::function<void(QWidget *)> next = nullptr,
                                 const QString &choose = QString())
    {
        onNextModal([=](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            *filter = types->currentText();
            *suffix = dialog->defaultSuffix();
            if (!choose.isEmpty()) {
                const int index = types->findText(choose);
                QVERIFY2(index >= 0, qPrintable(choose));
                types->setCurrentIndex(index);
                Q_EMIT types->activated(index);
            }
            if (next)
                onNextModal(next);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
    }

    // What the import box showed.
    struct Shown {
        QString text;
        QString heading; // empty: no problems
        QString reset;   // the note on the columns a list cannot carry; empty: none
        QString keep;    // the check box that keeps them; empty: none
        bool keepChecked = false;
        QStringList problems;
        QStringList buttons;
        bool fitsTheScreen = false;
        bool problemsScroll = false;
        bool tickKeep = false; // what the check box should be when OK or Cancel is pressed
    };

    // Reads the import box and presses one of its buttons.
    static std::function<void(QWidget *)> answerImportBox(QDialogButtonBox::StandardButton button,
                                                          Shown *shown)
    {
        return [=](QWidget *modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("ImportBox"));
            shown->text = modal->findChild<QLabel *>(QStringLiteral("ImportText"))->text();
            if (auto *heading = modal->findChild<QLabel *>(QStringLiteral("ImportProblemsHeading")))
                shown->heading = heading->text();
            if (auto *reset = modal->findChild<QLabel *>(QStringLiteral("ImportResetText")))
                shown->reset = reset->text();
            if (auto *keep = modal->findChild<QCheckBox *>(QStringLiteral("ImportKeepCheck"))) {
                shown->keep = keep->text();
                shown->keepChecked = keep->isChecked();
                // The user ticks it where the test asks for the other state.
                if (shown->keepChecked != shown->tickKeep)
                    QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(8, keep->height() / 2));
            }
            if (auto *list = modal->findChild<QPlainTextEdit *>(QStringLiteral("ImportProblems"))) {
                shown->problems = list->toPlainText().split(QLatin1Char('\n'));
                shown->problemsScroll = list->verticalScrollBar()->maximum() > 0;
            }
            shown->fitsTheScreen =
                modal->frameGeometry().height() <= modal->screen()->availableGeometry().height();
            auto *buttons = modal->findChild<QDialogButtonBox *>(QStringLiteral("ImportButtons"));
            for (QAbstractButton *b : buttons->buttons())
                shown->buttons << b->text();
            buttons->button(button)->click();
        };
    }

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The box lists every problem with its line in a list that scrolls, and
    // says how many channels come; Cancel changes nothing, OK replaces the
    // whole channel table.
    void importBoxListsProblemsAndCancelChangesNothing()
    {
        auto s = startUp();
        QCOMPARE(s->action("FileImportCsvItem")->text(), QStringLiteral("Import CSV..."));
        const QString list = dataPath(QStringLiteral("csv/problems.csv"));

        QString filter, suffix;
        Shown cancelled;
        answerFileDialog(list, &filter, &suffix,
                         answerImportBox(QDialogButtonBox::Cancel, &cancelled));
        s->action("FileImportCsvItem")->trigger();
        QCOMPARE(filter, QStringLiteral("CHIRP CSV (*.csv)"));
        QCOMPARE(suffix, QStringLiteral("csv"));
        QCOMPARE(cancelled.text, QStringLiteral("Channels to import from problems.csv: 16. They "
                                                "replace all channels of the channel table."));
        QCOMPARE(cancelled.heading, QStringLiteral("Problems found: 17"));
        QCOMPARE(cancelled.problems.size(), 17);
        QCOMPARE(cancelled.problems.first(),
                 QStringLiteral("line 3: 146.520 MHz lies outside the band 400-470MHz; the row "
                                "is left out"));
        QCOMPARE(cancelled.problems.last(),
                 QStringLiteral("line 31: 145.500 MHz lies outside the band 400-470MHz; the row "
                                "is left out"));
        QCOMPARE(cancelled.buttons, QStringList({"OK", "Cancel"}));
        QVERIFY(cancelled.fitsTheScreen);
        QVERIFY(cancelled.problemsScroll);
        QCOMPARE(s->cell(1, 1), QStringLiteral("438.50000"));
        QCOMPARE(s->cell(1, 2), QString());

        Shown accepted;
        answerFileDialog(list, &filter, &suffix, answerImportBox(QDialogButtonBox::Ok, &accepted));
        // Channel 1 is unsaved: the question before the table is replaced.
        onModalNamed(QStringLiteral("ReplaceQuestion"), [](QWidget *box) {
            qobject_cast<QMessageBox *>(box)->button(QMessageBox::Discard)->click();
        });
        s->action("FileImportCsvItem")->trigger();
        QCOMPARE(accepted.problems, cancelled.problems);
        QCOMPARE(s->cell(1, 1), QStringLiteral("462.12500"));
        QCOMPARE(s->cell(ChannelTable::Power, 1), QStringLiteral("High"));
        QCOMPARE(s->cell(ChannelTable::TxTone, 4), QStringLiteral("67.0"));
        QCOMPARE(s->cell(1, 16), QStringLiteral("441.40000"));
        closeDiscarding(s->main());
    }

    // Export writes the list where the dialog says (with .csv added); import
    // of that list asks without problems and gives the channels back.
    void exportThenImport()
    {
        auto s = startUp();
        s->workspace().channels().setCell(ChannelTable::TxTone, 1, QStringLiteral("D023I"));
        s->workspace().channels().setCell(ChannelTable::Option7, 1, QStringLiteral("OFF"));
        QString filter, suffix;
        answerFileDialog(s->path("list"), &filter, &suffix);
        s->action("FileExportCsvItem")->trigger();
        QCOMPARE(filter, QStringLiteral("CHIRP CSV (*.csv)"));
        QCOMPARE(suffix, QStringLiteral("csv"));
        const QList<QByteArray> lines = readFile(s->path("list.csv")).split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith("Location,Name,Frequency,Duplex,Offset,Tone,"));
        QCOMPARE(lines.at(1), QByteArray("1,,438.500000,,0.000000,Cross,88.5,88.5,023,RN,023,"
                                         "DTCS->,FM,5.00,S,High,,,,,\r"));

        QStringList before;
        for (int column = 1; column < ChannelTable::ColumnCount; ++column)
            before << s->cell(column, 1);
        s->workspace().channels().clearChannel(1);
        Shown shown;
        answerFileDialog(s->path("list.csv"), &filter, &suffix,
                         answerImportBox(QDialogButtonBox::Ok, &shown));
        s->action("FileImportCsvItem")->trigger();
        QCOMPARE(shown.heading, QString());
        QCOMPARE(shown.reset, QString());
        QCOMPARE(shown.problems, QStringList());
        QStringList after;
        for (int column = 1; column < ChannelTable::ColumnCount; ++column)
            after << s->cell(column, 1);
        QCOMPARE(after, before);
        closeDiscarding(s->main());
    }

    // The box names the columns the list cannot carry where the channels
    // replaced hold something else than a new channel; ticked, its check box
    // keeps them for channels whose frequencies stay. The choice is
    // remembered, in sysini.ini too.
    void importBoxNamesTheColumnsThatGoBackToDefaults_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("reset") << false;
        QTest::newRow("kept where the frequencies stay") << true;
    }
    void importBoxNamesTheColumnsThatGoBackToDefaults()
    {
        QFETCH(bool, keep);
        auto s = startUp();
        ChannelTable &table = s->workspace().channels();
        table.setCell(ChannelTable::Option8, 1, QStringLiteral("ON"));  // busy lock
        table.setCell(ChannelTable::Option11, 1, QStringLiteral("ON")); // PTT-ID
        table.setCell(ChannelTable::RxFrequency, 2, QStringLiteral("440.00000"));
        table.fillNewChannelDefaults(2);
        table.setCell(ChannelTable::Privacy, 2, QStringLiteral("Comp"));
        // As a file saved so: no question about unsaved changes before the import.
        s->program->history().markSaved();
        // Channel 1 stays at 438.5 MHz, channel 2 moves.
        QVERIFY(writeFile(s->path("list.csv"), "Location;Frequency;Duplex;Offset\r\n"
                                               "1;438,5;;0\r\n2;440,0125;;0\r\n"));

        QString filter, suffix;
        Shown shown;
        shown.tickKeep = keep;
        answerFileDialog(s->path("list.csv"), &filter, &suffix,
                         answerImportBox(QDialogButtonBox::Ok, &shown));
        s->action("FileImportCsvItem")->trigger();
        QCOMPARE(shown.text, QStringLiteral("Channels to import from list.csv: 2. They replace all "
                                            "channels of the channel table."));
        QCOMPARE(shown.reset, QStringLiteral("A CSV list cannot carry BCL, Privacy, PTT-ID: these "
                                             "settings of the channels replaced go back to the "
                                             "defaults of a new channel."));
        QCOMPARE(shown.keep,
                 QStringLiteral("Keep these for channels whose frequency stays the same"));
        QVERIFY(!shown.keepChecked);
        QCOMPARE(shown.heading, QString());
        QCOMPARE(s->cell(ChannelTable::RxFrequency, 2), QStringLiteral("440.01250"));
        const QString held = keep ? QStringLiteral("ON") : QStringLiteral("OFF");
        QCOMPARE(s->cell(ChannelTable::Option8, 1), held);
        QCOMPARE(s->cell(ChannelTable::Option11, 1), held);
        QCOMPARE(s->cell(ChannelTable::Privacy, 2), QStringLiteral("OFF"));
        QCOMPARE(s->workspace().keepUncarried(), keep);

        // The next box starts as this one was left.
        Shown again;
        again.tickKeep = keep;
        answerFileDialog(s->path("list.csv"), &filter, &suffix,
                         answerImportBox(QDialogButtonBox::Cancel, &again));
        // Tail elimination off: the note shows also where the first import reset all.
        s->workspace().channels().setCell(ChannelTable::Option9, 1, QStringLiteral("OFF"));
        s->action("FileImportCsvItem")->trigger();
        QVERIFY(!again.keep.isEmpty());
        QCOMPARE(again.keepChecked, keep);
        closeDiscarding(s->main());
        QCOMPARE(SettingsStore(s->dir.path()).readSystem().keepUncarried, keep);
    }

    // Export CSV offers the spreadsheet form as a second file type; chosen,
    // the list has semicolons and decimal commas, and the next export offers
    // it first, also after a restart.
    void exportInTheSpreadsheetForm()
    {
        auto s = startUp();
        const QString sheet = QStringLiteral("Spreadsheet (semicolon, decimal comma) (*.csv)");
        QString filter, suffix;
        answerFileDialog(s->path("sheet"), &filter, &suffix, nullptr, sheet);
        s->action("FileExportCsvItem")->trigger();
        QCOMPARE(filter, QStringLiteral("CHIRP CSV (*.csv)"));
        const QList<QByteArray> lines = readFile(s->path("sheet.csv")).split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith("Location;Name;Frequency;Duplex;Offset;Tone;"));
        QCOMPARE(lines.at(1), QByteArray("1;;438,500000;;0,000000;;88,5;88,5;023;NN;023;Tone->Tone;"
                                         "FM;5,00;;High;;;;;\r"));

        answerFileDialog(s->path("again"), &filter, &suffix);
        s->action("FileExportCsvItem")->trigger();
        QCOMPARE(filter, sheet);
        QVERIFY(readFile(s->path("again.csv")).startsWith("Location;Name;"));
        closeDiscarding(s->main());
        QVERIFY(SettingsStore(s->dir.path()).readSystem().spreadsheetCsv);
    }

    // A list without a row to import only says so; a file that is no list
    // at all gets the error box. Neither changes anything.
    void nothingToImportChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message"); // the error box's; empty: the import box
        QTest::newRow("only a 2 m row") << QByteArray("Frequency\r\n146.520000\r\n") << QString();
        QTest::newRow("not a list") << QByteArray("VESQAR MEMORY CHANNEL\r\n")
                                    << QStringLiteral("This is not a CHIRP channel list");
    }
    void nothingToImportChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        auto s = startUp();
        QVERIFY(writeFile(s->path("list.csv"), content));
        QString filter, suffix, shownMessage;
        Shown shown;
        answerFileDialog(
            s->path("list.csv"), &filter, &suffix,
            message.isEmpty() ? answerImportBox(QDialogButtonBox::Ok, &shown)
                              : [&](QWidget *modal) {
                                    auto *box = qobject_cast<QMessageBox *>(modal);
                                    QVERIFY(box);
                                    shownMessage = box->text();
                                    box->button(QMessageBox::Ok)->click();
                                });
        s->action("FileImportCsvItem")->trigger();
        if (message.isEmpty()) {
            QCOMPARE(shown.text, QStringLiteral("list.csv holds no row that can be imported; the "
                                                "channels stay as they are."));
            QCOMPARE(shown.buttons, QStringList({"OK"}));
            // Its one problem shows whole, without a scroll bar.
            QCOMPARE(shown.problems.size(), 1);
            QVERIFY(!shown.problemsScroll);
        } else {
            QVERIFY2(shownMessage.startsWith(message), qPrintable(shownMessage));
        }
        QCOMPARE(s->cell(1, 1), QStringLiteral("438.50000"));
        closeDiscarding(s->main());
    }
};

QTEST_MAIN(TestCsvCommands)
#include "tst_csvcommands.moc"
