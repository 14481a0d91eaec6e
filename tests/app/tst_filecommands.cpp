/*
 * Drives the main window's file commands the way a user does and checks what the configuration,
 * title bar and disk hold afterwards. Each test builds a fresh Program over a temporary settings
 * folder with startUp. It queues answers for the modal windows it expects, then triggers a menu
 * action by object name. The action's modal dialogs block inside the trigger call, so every answer
 * must be queued before the trigger, in the order the windows appear. Tests end with
 * closeDiscarding so unsaved changes do not hold the window open.
 */
#include "core/files/ChannelFile.h"
#include "gui/ChannelGrid.h"
#include "gui/Program.h"
#include "gui/TMainForm.h"
#include "gui/Tchannel.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

// New, Open and Save as the user runs them from the main window: the file
// dialogs, the New question, the error box, and the commit of a frequency
// still being typed.
class TestFileCommands : public QObject
{
    Q_OBJECT

    struct Started {
        // Holds the ini files written by startUp and every file a test saves; it is declared
        // before program, so the program is destroyed before the folder is removed.
        QTemporaryDir dir;
        std::unique_ptr<Program> program;
        Workspace &workspace() { return program->workspace(); }
        TMainForm *main() { return program->mainForm(); }
        QString path(const char *name) { return dir.filePath(QLatin1String(name)); }
        void trigger(const char *action)
        {
            // The action runs synchronously, so any dialog it opens is answered by callbacks
            // queued before this call.
            main()->findChild<QAction *>(QLatin1String(action))->trigger();
        }
    };

    // Kept behind a unique_ptr so the Started object, and with it the temporary folder and the
    // Program's references into it, never moves after the Program is built.
    static std::unique_ptr<Started> startUp()
    {
        auto started = std::make_unique<Started>();
        const QString dir = started->dir.path();
        // The settings are written before the Program is constructed so it starts from them:
        // language 1 and two bands, where index 0 is 400-470MHz and index 1 is 400-430MHz, as
        // later tests expect.
        writeFile(dir + QStringLiteral("/userini.ini"), "[User]\nname=Ann\n");
        writeFile(dir + QStringLiteral("/sysini.ini"),
                  "[open]\ncom=1\nM_type=0\nlang=1\n"
                  "[list]\nlistnow=0\nlistcount=2\ncombo0=400-470MHz\ncombo1=400-430MHz\n");
        started->program =
            std::make_unique<Program>(SettingsStore(dir), QStringList{languageDir()});
        started->main()->show();
        return started;
    }

    // Answers the next file dialog with a typed name, or cancels it; reports
    // the dialog's filter and default suffix.
    static void answerFileDialog(const QString &typed, QString *filter = nullptr,
                                 QString *suffix = nullptr)
    {
        // The callback only inspects and answers the dialog; the trigger that opens it comes
        // afterwards.
        onNextModal([=](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            // The filter and suffix are read before answering, while the dialog still exists.
            if (filter)
                *filter =
                    dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->currentText();
            if (suffix)
                *suffix = dialog->defaultSuffix();
            // An empty name means the user cancelled, which tests use to check that nothing is
            // opened or written.
            if (typed.isEmpty()) {
                dialog->reject();
                return;
            }
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(typed);
            // Return in the name field accepts the dialog the way a user would; a name without a
            // suffix gets the default suffix added, so "conf" is saved as conf.q42.
            QTest::keyClick(name, Qt::Key_Return);
        });
    }

    static void answerMessage(QMessageBox::StandardButton button, QString *text = nullptr,
                              QString *caption = nullptr)
    {
        onNextModal([=](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            if (text)
                *text = box->text();
            if (caption)
                *caption = box->windowTitle();
            // The button must exist on the box; the test passes the standard button it expects the
            // program to offer.
            box->button(button)->click();
        });
    }

    // Answers the question about unsaved changes that comes before a
    // configuration is replaced, and reports its text; `then` runs before the
    // button is pressed, to wait for what the answer opens.
    static void answerReplaceQuestion(QMessageBox::StandardButton button, QString *text = nullptr,
                                      std::function<void()> then = nullptr, int timeoutMs = 5000)
    {
        // The question is matched by object name rather than by being the next modal, so an
        // unrelated box first does not consume this answer; if no such window appears within
        // timeoutMs, the callback never runs.
        onModalNamed(
            QStringLiteral("ReplaceQuestion"),
            [=](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                QVERIFY(box);
                if (text)
                    *text = box->text();
                if (then)
                    then();
                box->button(button)->click();
            },
            timeoutMs);
    }

    static void fillRow(Workspace &workspace, int row, const QString &frequency)
    {
        ChannelTable &table = workspace.channels();
        // The current cell is set first so sendallcell commits this row; a committed "438.5" reads
        // back as "438.50000".
        table.setCurrentCell(1, row);
        table.setCell(1, row, frequency);
        table.sendallcell();
    }

private Q_SLOTS:
    // Tests close the main window after each case; without this the application would quit after
    // the first one.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void saveThenOpenRestoresEverything()
    {
        auto s = startUp();
        fillRow(s->workspace(), 1, QStringLiteral("438.5"));
        fillRow(s->workspace(), 16, QStringLiteral("401"));
        s->workspace().functions().setIndex(FunctionSettings::APO, 12);

        QString filter, suffix;
        // Saving an untitled configuration goes through the Save dialog, whose filter and default
        // suffix are recorded for the checks below.
        answerFileDialog(s->path("conf"), &filter, &suffix);
        s->trigger("FileCloseItem");
        QCOMPARE(filter, QStringLiteral("DVT-842  文件 (*.q42)"));
        QCOMPARE(suffix, QStringLiteral("q42"));
        QVERIFY(QFileInfo::exists(s->path("conf.q42")));

        // Another configuration, then the file back.
        answerMessage(QMessageBox::Yes);
        s->trigger("FileNewItem");
        QCOMPARE(s->workspace().channels().cell(1, 1), QString());
        // Changing the band after New leaves the configuration modified, which is why the
        // following Open asks the replace question.
        s->workspace().bands().setCurrentIndex(1);

        answerFileDialog(s->path("conf.q42"));
        answerReplaceQuestion(QMessageBox::Discard); // the band chosen since New
        s->trigger("FileOpenItem");
        QCOMPARE(s->workspace().channels().cell(1, 1), QStringLiteral("438.50000"));
        QCOMPARE(s->workspace().channels().cell(1, 16), QStringLiteral("401.00000"));
        QCOMPARE(s->workspace().functions().index(FunctionSettings::APO), 12);
        // The band comes back from the file, so the change made since New is gone.
        QCOMPARE(s->workspace().bands().currentText(), QStringLiteral("400-470MHz"));
        // The title shows the model and band with no modified mark, since the configuration was
        // just loaded.
        QCOMPARE(shownTitle(s->main()), QStringLiteral("PW-100   [400-470MHz]"));
        closeDiscarding(s->main());
    }

    // A frequency still in the editor, or typed and left as typed when
    // another child window was activated, is committed (normalised, channel
    // completed) before the file is written, and the editor is hidden.
    void saveCommitsTypedFrequency_data()
    {
        QTest::addColumn<bool>("leftAsTyped");
        QTest::newRow("in the editor") << false;
        QTest::newRow("left as typed") << true;
    }
    void saveCommitsTypedFrequency()
    {
        QFETCH(bool, leftAsTyped);
        auto s = startUp();
        QWidget *channel = s->program->channel();
        auto *grid = channel->findChild<ChannelGrid *>(QStringLiteral("StringGrid1"));
        QVERIFY(grid);
        s->main()->ChannelInformation1Click();
        // Clicking column 1 of row 2 opens the inline frequency editor on that cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 2).center());
        auto *editor = channel->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        QVERIFY(editor && editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("438.5"));
        // Switching to another child window hides the editor and leaves the raw text in the cell,
        // not yet normalised.
        if (leftAsTyped) {
            s->main()->OptionalFeatures1Click();
            QVERIFY(!editor->isVisible());
            QCOMPARE(s->workspace().channels().cell(1, 2), QStringLiteral("438.5"));
        }

        answerFileDialog(s->path("typed.q42"));
        s->trigger("FileCloseItem");
        QVERIFY(!editor->isVisible());
        // After saving, both cases hold the normalised frequency, proving the save committed the
        // typed text first.
        QCOMPARE(s->workspace().channels().cell(1, 2), QStringLiteral("438.50000"));
        const QByteArray saved = readFile(s->path("typed.q42"));
        // Checks the saved line for channel 2 in the file's text layout.
        QVERIFY(saved.contains("CH02 | 438.50000 | "));
        closeDiscarding(s->main());
    }

    void cancelledDialogsDoNothing()
    {
        auto s = startUp();
        fillRow(s->workspace(), 1, QStringLiteral("438.5"));
        // Both dialogs are cancelled: Open must not touch row 1, and Save must write no .q42 file
        // into the folder.
        answerFileDialog(QString());
        s->trigger("FileOpenItem");
        answerFileDialog(QString());
        s->trigger("FileCloseItem");
        QCOMPARE(s->workspace().channels().cell(1, 1), QStringLiteral("438.50000"));
        QCOMPARE(QDir(s->dir.path()).entryList({QStringLiteral("*.q42")}), QStringList());
        closeDiscarding(s->main());
    }

    void newAnsweredNoKeepsEverything()
    {
        auto s = startUp();
        fillRow(s->workspace(), 3, QStringLiteral("440"));
        s->workspace().functions().setIndex(FunctionSettings::APO, 4);
        QString text, caption;
        // No keeps the configuration; the box's text and caption are recorded to check that they
        // come from the workspace's language texts.
        answerMessage(QMessageBox::No, &text, &caption);
        s->trigger("FileNewItem");
        QCOMPARE(text, s->workspace().texts().newPromptText);
        QCOMPARE(caption, s->workspace().texts().newCaption);
        QVERIFY(!text.isEmpty());
        // Row 3 still holds its committed frequency and APO its index, so nothing was cleared.
        QCOMPARE(s->workspace().channels().cell(1, 3), QStringLiteral("440.00000"));
        QCOMPARE(s->workspace().functions().index(FunctionSettings::APO), 4);
        closeDiscarding(s->main());
    }

    // Qt's own buttons follow the interface language.
    void messageButtonsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("yes");
        // The language number chooses which of N5Click, N6Click or N7Click runs below; the
        // expected text is what Qt's own Yes button shows in that language.
        QTest::newRow("simplified Chinese") << 1 << QStringLiteral("是(&Y)");
        QTest::newRow("English") << 2 << QStringLiteral("&Yes");
        QTest::newRow("traditional Chinese") << 3 << QStringLiteral("是(&Y)");
    }

    void messageButtonsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, yes);
        auto s = startUp();
        if (language == 1)
            s->main()->N5Click();
        else if (language == 2)
            s->main()->N6Click();
        else
            s->main()->N7Click();
        QString shown;
        // The callback runs while trigger is blocked in the modal box, so capturing shown by
        // reference is enough to read it afterwards.
        onNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            shown = box->button(QMessageBox::Yes)->text();
            box->button(QMessageBox::No)->click();
        });
        s->trigger("FileNewItem");
        QCOMPARE(shown, yes);
        closeDiscarding(s->main());
    }

    void newKeepsBandAndModel()
    {
        auto s = startUp();
        // A non-default model and band are set, and row 3 is filled, to check that New clears
        // channels but keeps model and band.
        s->workspace().setModelIndex(1);
        s->workspace().bands().setCurrentIndex(1);
        s->workspace().setCaption(QStringLiteral("R5   [400-430MHz]"));
        fillRow(s->workspace(), 3, QStringLiteral("420"));
        answerMessage(QMessageBox::Yes);
        s->trigger("FileNewItem");
        QCOMPARE(s->workspace().channels().cell(1, 3), QString());
        QCOMPARE(s->workspace().modelIndex(), 1);
        QCOMPARE(s->workspace().bands().currentText(), QStringLiteral("400-430MHz"));
        // After New the title shows the model name alone.
        QCOMPARE(shownTitle(s->main()), QStringLiteral("R5"));
        closeDiscarding(s->main());
    }

    // Errors reach the standard box, and nothing is changed by a bad file.
    // The same for a file named on the command line (a double click on it).
    void openErrorsShowTheBoxAndChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("commandLine");
        // Each case is added once for Open and once for the command line, giving four rows.
        for (const bool commandLine : {false, true}) {
            const char *how = commandLine ? "command line" : "Open";
            // Empty content means the file is never written, so the error is a missing file.
            QTest::addRow("missing, %s", how)
                << QByteArray() << QStringLiteral("File not found") << commandLine;
            // The x sits on the sixth line (header, two blank lines, TYPE0, BAND, then APO), which
            // is the line the message must name.
            QTest::addRow("letter in a number, %s", how)
                << QByteArray("VESQAR MEMORY CHANNEL\r\n\r\n\r\nTYPE0 PW-100\r\nBAND "
                              "400-430MHz\r\nAPO x OFF\r\n")
                << QStringLiteral(
                       "bad.q42 第 6 行：'x' is not a valid integer value。未载入任何内容")
                << commandLine;
        }
    }

    void openErrorsShowTheBoxAndChangeNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(bool, commandLine);
        auto s = startUp();
        fillRow(s->workspace(), 1, QStringLiteral("438.5"));
        const QString path = s->path("bad.q42");
        // Writing is skipped for the missing-file row, so the path does not exist.
        if (!content.isEmpty())
            QVERIFY(writeFile(path, content));
        // The modal windows are answered in the order they come.
        if (!commandLine)
            answerFileDialog(path);
        QString shown, caption;
        answerMessage(QMessageBox::Ok, &shown, &caption);
        if (commandLine)
            s->main()->openFile(path);
        else
            s->trigger("FileOpenItem");
        // Error boxes carry the program's caption whichever way the file was opened.
        QCOMPARE(caption, QStringLiteral("KT-700"));
        QVERIFY2(shown.startsWith(message), qPrintable(shown));
        // Row 1 and the band are unchanged, so a failed load replaces nothing.
        QCOMPARE(s->workspace().channels().cell(1, 1), QStringLiteral("438.50000"));
        QCOMPARE(s->workspace().bands().currentText(), QStringLiteral("400-470MHz"));
        // The channel typed before is still unsaved.
        QCOMPARE(shownTitle(s->main()), QStringLiteral("PW-100*"));
        closeDiscarding(s->main());
    }

    // A file that is no channel file of this program is named in a warning,
    // by Open and from the command line alike; nothing changes and nothing
    // is asked about the unsaved channel.
    void openOfAFileThatIsNoChannelFileSaysSo_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("commandLine");
        // The length is given explicitly because the bytes contain a zero, which would end a plain
        // C string early.
        const QByteArray garbage("PK\x03\x04\x00\xff garbage\r\n", 17);
        QTest::newRow("garbage, Open") << garbage << false;
        QTest::newRow("garbage, command line") << garbage << true;
        QTest::newRow("another model's file, Open")
            << QByteArray("VESQAR MEMORY CHANNEL\r\n\r\n\r\nTYPE0 R5\r\n") << false;
    }
    void openOfAFileThatIsNoChannelFileSaysSo()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, commandLine);
        auto s = startUp();
        // English is chosen so the warning can be compared with its English text.
        s->main()->N6Click(); // English
        fillRow(s->workspace(), 1, QStringLiteral("438.5"));
        const QString path = s->path("garbage.q42");
        QVERIFY(writeFile(path, content));
        if (!commandLine)
            answerFileDialog(path);
        bool asked = false;
        // A short one-second watch for the replace question; the test then waits past it, and
        // asked stays false only if the question never appeared.
        answerReplaceQuestion(
            QMessageBox::Discard, nullptr, [&asked] { asked = true; }, 1000);
        QString shown, caption;
        answerMessage(QMessageBox::Ok, &shown, &caption);
        if (commandLine)
            s->main()->openFile(path);
        else
            s->trigger("FileOpenItem");
        QCOMPARE(shown,
                 QStringLiteral(
                     "garbage.q42 is not a channel file of this program; nothing was loaded"));
        QCOMPARE(caption, s->workspace().texts().warningCaption);
        QTest::qWait(1100); // the question's watch has given up
        QVERIFY(!asked);
        QCOMPARE(s->workspace().channels().cell(1, 1), QStringLiteral("438.50000"));
        // The channel typed before is still unsaved, so the window stays marked modified.
        QVERIFY(s->main()->isWindowModified());
        closeDiscarding(s->main());
    }

    // Open and Import CSV over unsaved changes ask first, as closing does:
    // Save saves through the Save dialog and then loads, Discard loads,
    // Cancel (or a cancelled Save dialog) keeps everything. Nothing unsaved:
    // no question.
    void replacingAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<bool>("import");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<int>("answer"); // a QMessageBox button
        QTest::addColumn<bool>("saveDialogCancelled");
        QTest::addColumn<bool>("loaded");
        // Each of the five rows is added for Open and for Import CSV, giving ten rows.
        const int save = QMessageBox::Save;
        const int discard = QMessageBox::Discard;
        const int cancel = QMessageBox::Cancel;
        for (const bool import : {false, true}) {
            const char *how = import ? "Import CSV" : "Open";
            // Answer 0 marks the rows where nothing is unsaved and no question is expected.
            QTest::addRow("%s, nothing unsaved", how) << import << false << 0 << false << true;
            QTest::addRow("%s, Save", how) << import << true << save << false << true;
            QTest::addRow("%s, Save, dialog cancelled", how)
                << import << true << save << true << false;
            QTest::addRow("%s, Discard", how) << import << true << discard << false << true;
            QTest::addRow("%s, Cancel", how) << import << true << cancel << false << false;
        }
    }
    void replacingAsksAboutUnsavedChanges()
    {
        QFETCH(bool, import);
        QFETCH(bool, unsaved);
        QFETCH(int, answer);
        QFETCH(bool, saveDialogCancelled);
        QFETCH(bool, loaded);
        auto s = startUp();
        ChannelTable &table = s->workspace().channels();
        // The value row 1 held before loading: the committed frequency when unsaved, otherwise
        // empty.
        const QString before = unsaved ? QStringLiteral("438.50000") : QString();
        if (unsaved)
            fillRow(s->workspace(), 1, QStringLiteral("438.5"));
        const QString saveAs = s->path("kept.q42");

        // The Open or Import file dialog comes first, then the import box for CSV, then the
        // replace question, and each is answered in that order.
        answerFileDialog(import ? dataPath(QStringLiteral("csv/problems.csv"))
                                : dataPath(QStringLiteral("files/full.q42")));
        if (import)
            onModalNamed(QStringLiteral("ImportBox"), [](QWidget *box) {
                box->findChild<QDialogButtonBox *>(QStringLiteral("ImportButtons"))
                    ->button(QDialogButtonBox::Ok)
                    ->click();
            });
        bool asked = false;
        QString question;
        answerReplaceQuestion(
            QMessageBox::StandardButton(answer ? answer : QMessageBox::Cancel), &question,
            [&] {
                asked = true;
                // Save on an untitled configuration opens the Save dialog, so its answer is queued
                // before the Save button is clicked.
                if (answer == QMessageBox::Save)
                    answerFileDialog(saveDialogCancelled ? QString() : saveAs);
            },
            unsaved ? 5000 : 1000);
        s->trigger(import ? "FileImportCsvItem" : "FileOpenItem");
        if (!unsaved)
            QTest::qWait(1100); // the question's watch has given up
        QCOMPARE(asked, unsaved);
        if (unsaved)
            QCOMPARE(question, QStringLiteral("配置有未保存的修改。替换前是否保存？"));
        // Row 1 as each data file provides it.
        const QString fileRow1 = import ? QStringLiteral("462.12500") : QStringLiteral("145.50000");
        QCOMPARE(table.cell(1, 1), loaded ? fileRow1 : before);
        // Open leaves an unmodified window, while an import or a load that did not happen leaves
        // it modified: for example Open with Discard gives loaded true and import false, so false
        // is expected.
        QCOMPARE(s->main()->isWindowModified(), !loaded || import);

        // What Save wrote is the configuration as it was before.
        QCOMPARE(QFileInfo::exists(saveAs), answer == QMessageBox::Save && !saveDialogCancelled);
        if (QFileInfo::exists(saveAs)) {
            // A bare workspace given the 400-470MHz band, as startUp's settings provide, reads the
            // saved file back to check that it holds the configuration from before the load.
            Workspace kept;
            kept.bands().add(QStringLiteral("400-470MHz"));
            QVERIFY(ChannelFile::open(kept, saveAs));
            QCOMPARE(kept.channels().cell(1, 1), before);
        }
        closeDiscarding(s->main());
    }

    // A good file named on the command line loads as Open loads it.
    void openFileNamedOnTheCommandLine()
    {
        auto s = startUp();
        fillRow(s->workspace(), 1, QStringLiteral("438.5"));
        Workspace expected;
        expected.bands().add(QStringLiteral("400-470MHz"));
        // Rows are labelled as in the program's table before the reference file is read into it.
        expected.channels().labelRows();
        const QString path = QStringLiteral(KT_TEST_DATA_DIR "/files/full.q42");
        QVERIFY(ChannelFile::open(expected, path));
        // Channel 1 was filled above, so the command-line open asks first; Discard lets it load.
        answerReplaceQuestion(QMessageBox::Discard); // channel 1 is unsaved
        s->main()->openFile(path);
        QCOMPARE(s->workspace().modelIndex(), expected.modelIndex());
        // The program's first 16 rows must match the same file read directly through ChannelFile.
        for (int row = 1; row <= 16; ++row)
            QCOMPARE(s->workspace().channels().cell(1, row), expected.channels().cell(1, row));
        closeDiscarding(s->main());
    }

    // 文件 › Compare with file: a file saved in Chinese words compared in
    // English lists only the real differences, in the interface language;
    // a file that is no channel file is said to be so. The configuration
    // stays as it is.
    void compareWithFile()
    {
        auto s = startUp();
        fillRow(s->workspace(), 1, QStringLiteral("438.5"));
        fillRow(s->workspace(), 2, QStringLiteral("439"));
        answerFileDialog(s->path("delivered.q42"));
        // Saves the configuration in language 1 before switching to English, so the comparison
        // reads a file written in the other language's words.
        s->trigger("FileCloseItem");
        s->main()->N6Click();
        ChannelTable &table = s->workspace().channels();
        QCOMPARE(table.cell(ChannelTable::Power, 1), QStringLiteral("High"));

        // Answers the file dialog, then handles whichever window follows: a message box for a file
        // that cannot be compared, or the compare window, whose heading and optionally its list
        // are read before it is closed.
        const auto compare = [&s](const QString &file, QString *lines = nullptr) {
            QString heading;
            answerFileDialog(file);
            onNextModal([&heading, lines](QWidget *modal) {
                if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                    heading = box->text();
                    box->button(QMessageBox::Ok)->click();
                    return;
                }
                heading = modal->findChild<QLabel *>(QStringLiteral("CompareHeading"))->text();
                if (lines)
                    *lines = modal->findChild<QPlainTextEdit *>(QStringLiteral("CompareList"))
                                 ->toPlainText();
                modal->findChild<QPushButton *>(QStringLiteral("CompareClose"))->click();
            });
            s->trigger("CompareFileItem");
            return heading;
        };
        const QString file = s->path("delivered.q42");
        // An unchanged configuration against its own file gives the no-difference heading.
        QCOMPARE(compare(file), QStringLiteral("delivered.q42 holds the configuration."));

        // Toggling power on row 1 from High to Low and clearing channel 2 make exactly two
        // differences.
        table.toggleCell(ChannelTable::Power, 1);
        table.clearChannel(2);
        QString lines;
        QCOMPARE(compare(file, &lines),
                 QStringLiteral("2 difference(s) between delivered.q42 and the configuration:"));
        QCOMPARE(lines, QStringLiteral("CH01 TX Power: Low in the configuration, High in the "
                                       "file\nCH02: in the file, not in the configuration"));
        // The compare left the configuration as the test changed it.
        QCOMPARE(table.cell(ChannelTable::Power, 1), QStringLiteral("Low"));
        QVERIFY(!table.isInUse(2));

        writeFile(s->path("notes.q42"), "shopping list\n");
        QCOMPARE(compare(s->path("notes.q42")),
                 QStringLiteral("notes.q42 is not a channel file of this program: nothing was "
                                "compared."));
        closeDiscarding(s->main());
    }

    void saveToUnwritablePlaceShowsTheBox()
    {
        auto s = startUp();
        // The folder does not exist, so writing fails and the error box must appear.
        const QString target = s->path("no-such-folder/conf.q42");
        answerFileDialog(target);
        QString shown;
        answerMessage(QMessageBox::Ok, &shown);
        s->trigger("FileCloseItem");
        QVERIFY2(shown.startsWith(QStringLiteral("Unable to write to")), qPrintable(shown));
        // A failed save leaves no file behind.
        QVERIFY(!QFileInfo::exists(target));
        closeDiscarding(s->main());
    }
};

// Builds the QApplication that the widgets and modal dialogs need, then runs every slot above.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
