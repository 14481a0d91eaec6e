/*
 * Drives the real main window through Qt Test: each test builds a Program over a SettingsStore
 * rooted in a fresh temporary directory, and may seed userini.ini and sysini.ini there first. It
 * then shows the main form, checks what start-up applied, closes the form and reads back what
 * shut-down wrote. Modal dialogs opened by start-up or by commands are answered in advance through
 * onNextModal, so each handler has to be registered before the call that opens its dialog. The
 * static helpers keep the shared steps in one place: answering the administrator dialog, starting
 * up, finding the model list and reading sysini.ini.
 */
#include "gui/ChannelGrid.h"
#include "gui/ChildWindow.h"
#include "gui/Program.h"
#include "gui/TMainForm.h"
#include "gui/TUserForm.h"
#include "gui/Tchannel.h"
#include "gui/Tcommuny.h"
#include "support/Pty.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace TestSupport;

// Start-up and shut-down of the main window as a user meets them: the
// administrator dialog on a first start, the saved settings applied in order,
// sysini.ini written once on the way out.
class TestMainForm : public QObject
{
    Q_OBJECT

    // Types a name into the administrator dialog when it appears and presses OK.
    static void answerAdministrator(const QString &typed, bool *shown = nullptr)
    {
        // The handler runs when the next modal widget appears, so this must be called before
        // startUp. typed and the pointer are captured by value, so the caller's bool has to
        // outlive the dialog. A null pointer means the caller does not check which dialog came up.
        onNextModal([typed, shown](QWidget *modal) {
            // shown records whether the modal was a TUserForm, so a test can tell the
            // administrator dialog from any other modal that happened to open first.
            if (shown)
                *shown = qobject_cast<TUserForm *>(modal) != nullptr;
            // The field is found by its object name only; the keys are typed into it before the
            // press, so the dialog sees the whole name when it is confirmed.
            auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("Edit1"));
            QTest::keyClicks(edit, typed);
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Button1")),
                              Qt::LeftButton);
        });
    }

    // show() is what runs start-up, including the administrator prompt, so any handler from
    // answerAdministrator must already be in place. A failed QVERIFY here returns only from this
    // helper; the calling test is marked failed but goes on running.
    static void startUp(Program &program)
    {
        program.mainForm()->show();
        QVERIFY(program.mainForm()->startedUp());
    }

    // The tool bar's model list (the function options have a ComboBox1 too).
    static QComboBox *modelList(Program &program)
    {
        // The search is limited to ToolBar1 because another ComboBox1 exists under the function
        // options, and an unscoped findChild could return that one instead.
        auto *bar = program.mainForm()->findChild<QToolBar *>(QStringLiteral("ToolBar1"));
        return bar->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    }

    static QString sysini(const QTemporaryDir &dir)
    {
        // The bytes are decoded as UTF-8 so the expected texts can be compared as QString
        // literals, line endings included.
        return QString::fromUtf8(readFile(dir.filePath(QStringLiteral("sysini.ini"))));
    }

private Q_SLOTS:
    // Every test closes its own main window, so the application must not treat the last window
    // closing as a reason to quit while later tests still have to run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void firstStartAsksForAdministratorAndWritesDefaults()
    {
        QTemporaryDir dir;
        bool dialogShown = false;
        {
            // The inner block ends the Program before the files are read, so the checks after it
            // see everything that shut-down wrote.
            Program program{SettingsStore(dir.path())};
            // The name is typed with blanks around it; the workspace later reports "Bob", so
            // leading and trailing blanks are trimmed before the name is kept and stored.
            answerAdministrator(QStringLiteral("  Bob "), &dialogShown);
            startUp(program);
            QVERIFY(dialogShown);
            TMainForm *main = program.mainForm();
            // With no sysini.ini present, the default caption is "PW-100" and the band list stays
            // empty.
            QCOMPARE(shownTitle(main), QStringLiteral("PW-100"));
            QCOMPARE(program.workspace().administrator(), QStringLiteral("Bob"));
            QCOMPARE(program.workspace().bands().count(), 0);
            QVERIFY(!main->infoWindow()->isVisible());
            // The channel editor lies in front of the function options.
            QList<QMdiSubWindow *> stack = main->mdiArea()->subWindowList(QMdiArea::StackingOrder);
            // StackingOrder lists the bottom-most window first and the topmost last. Hidden
            // windows, such as the info window, are dropped so that only the two visible child
            // windows are compared.
            stack.removeIf([](QMdiSubWindow *w) { return !w->isVisible(); });
            QCOMPARE(stack.size(), 2);
            QCOMPARE(stack.last(), main->channelWindow());
            QCOMPARE(stack.first(), main->functionWindow());
            // The rest of start-up: rows numbered, long-press time, status line.
            QCOMPARE(program.workspace().channels().cell(0, 9), QStringLiteral("09"));
            // The long-press slider position and its text are related in tenths: position 15 is
            // shown as "1.5".
            QCOMPARE(program.workspace().functions().keyTimePosition(), 15);
            QCOMPARE(program.workspace().functions().keyTimeText(), QStringLiteral("1.5"));
            // The status line is the prefix text followed by the trimmed administrator name.
            QCOMPARE(program.workspace().info().statusText(), QStringLiteral("  管理员：Bob"));
            // Start-up reads the settings but does not write them; sysini.ini first appears after
            // the window closes.
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("sysini.ini"))));
            closeDiscarding(main);
        }
        // userini.ini is written with CRLF line endings under the [User] section, holding only the
        // trimmed name.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("userini.ini"))),
                 QByteArray("[User]\r\nname=Bob\r\n"));
        // The defaults written on a first start: port 1, the list index -1 for an empty band list,
        // and the [write] and [csv] sections, each section preceded by a blank line.
        QCOMPARE(sysini(dir),
                 QStringLiteral("[open]\r\ncom=1\r\nco_mode=0\r\nM_type=0\r\nlang=1\r\n"
                                "\r\n[list]\r\nlistnow=-1\r\nlistcount=0\r\n\r\n[write]\r\nsafe="
                                "1\r\nfast=0\r\npreview=1\r\n"
                                "\r\n[csv]\r\nspreadsheet=0\r\nkeep=0\r\n"));
    }

    // An empty name ends the program once start-up is complete; the settings
    // are written on the way out and no name is stored.
    void blankAdministratorEndsProgram()
    {
        QTemporaryDir dir;
        Program program{SettingsStore(dir.path())};
        // Three blanks trim to an empty name, which is the case that ends the program.
        answerAdministrator(QStringLiteral("   "));
        startUp(program);
        // The rows are numbered, so start-up ran to its end before the program closed itself.
        QCOMPARE(program.workspace().channels().cell(0, 16), QStringLiteral("16"));
        // The hide happens later in the event loop, so the check is polled rather than made once.
        QTRY_VERIFY(!program.mainForm()->isVisible());
        QVERIFY(sysini(dir).contains(QStringLiteral("listcount=0")));
        // An empty name is never stored, so userini.ini is not created.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("userini.ini"))));
    }

    // Characters above code 127 are discarded and at most 7 are taken.
    void administratorFieldFiltersInput()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.path());
        // The dialog is built directly over a store, with no Program or main window around it.
        TUserForm form(store);
        form.show();
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        QTest::keyClicks(edit, QStringLiteral("A"));
        // Each character is sent as a key event carrying text but no known key code, so the filter
        // has to act on the text itself; both characters are above code 127 and are rejected.
        for (const QString &typed : {QStringLiteral("中"), QStringLiteral("é")})
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, typed, Qt::NoModifier);
        // A Chinese input method commits its text without key events.
        QInputMethodEvent composed;
        // The commit string arrives as an input method event, which is a separate path from key
        // events; the filter must cover it as well.
        composed.setCommitString(QStringLiteral("管理"));
        QApplication::sendEvent(edit, &composed);
        QCOMPARE(edit->text(), QStringLiteral("A"));
        // Nine letters are typed after "A", but only six fit the 7-character limit, giving
        // "Abcdefg".
        QTest::keyClicks(edit, QStringLiteral("bcdefghij"));
        QCOMPARE(edit->text(), QStringLiteral("Abcdefg"));
        // Editing keys still work once the field is full.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("Abcdef"));
    }

    // A name that cannot be stored is not taken and the dialog stays open.
    void administratorWriteFailureKeepsDialogOpen()
    {
        QTemporaryDir dir;
        // The store points at a subdirectory that is never created, so writing userini.ini fails.
        SettingsStore store(dir.filePath(QStringLiteral("missing")));
        TUserForm form(store);
        form.show();
        QTest::keyClicks(form.findChild<QLineEdit *>(QStringLiteral("Edit1")),
                         QStringLiteral("Ann"));
        QString shown;
        // The message box opens inside the click below, so the handler is registered first. It
        // copies the text and closes the box so the click can return.
        onNextModal([&](QWidget *box) {
            shown = messageText(box);
            box->close();
        });
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        // The message names the exact file from the store's userFilePath.
        QCOMPARE(shown, QStringLiteral("Unable to write to %1.").arg(store.userFilePath()));
        QVERIFY(form.isVisible());
        // After the failed write, administrator() stays empty: the name is not taken.
        QCOMPARE(form.administrator(), QString());
    }

    // A stored name that is only blanks counts as missing.
    void storedNameSkipsDialog_data()
    {
        QTest::addColumn<QByteArray>("userini");
        QTest::addColumn<bool>("asked");
        // The section and key are written in other letter cases with LF endings, and the value has
        // a space before it and a tab after it. It is still read as "Ann", so section and key
        // names are matched without regard to case and the value is trimmed.
        QTest::newRow("stored") << QByteArray("[user]\nNAME= Ann\t\n") << false;
        QTest::newRow("blanks only") << QByteArray("[User]\nname=   \n") << true;
    }
    void storedNameSkipsDialog()
    {
        QFETCH(QByteArray, userini);
        QFETCH(bool, asked);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), userini));
        Program program{SettingsStore(dir.path())};
        bool shown = false;
        // A handler is registered only when the dialog is expected; otherwise shown stays false
        // and the comparison below proves that no TUserForm appeared.
        if (asked)
            answerAdministrator(QStringLiteral("Zed"), &shown);
        startUp(program);
        QCOMPARE(shown, asked);
        QCOMPARE(program.workspace().administrator(),
                 asked ? QStringLiteral("Zed") : QStringLiteral("Ann"));
        closeDiscarding(program.mainForm());
    }

    void savedSettingsAreApplied_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("checkedItem");
        QTest::addColumn<QString>("band");
        // COM=3 under an upper-case section gives port 3. co_mode=1 gives a single port, M_type=1
        // gives the caption "R5", lang=2 checks N6, and listnow=1 picks combo1.
        QTest::newRow("all set, upper-case section")
            << QByteArray("[OPEN]\r\nCOM=3\r\nco_mode=1\r\nM_type=1\r\nlang=2\r\n[List]\r\n"
                          "listcount=2\r\ncombo0=400-470MHz\r\ncombo1=400-430MHz\r\nlistnow=1\r\n")
            << 3 << true << "R5" << 2 << "N6"
            << "400-430MHz";
        // com=17 falls back to port 1, and co_mode=2 does not count as single. M_type=0x1 is read
        // as hexadecimal and gives "R5". lang=0 leaves none of N5 to N7 checked.
        QTest::newRow("lang 0, port out of range, hex model")
            << QByteArray("[Open]\ncom=17\nco_mode=2\nM_type=0x1\nlang=0\n[list]\nlistcount=1\n"
                          "combo0=350-390MHz\nlistnow=0\n")
            << 1 << false << "R5" << 0 << ""
            << "350-390MHz";
        // lang=4 ends as language 0 with nothing checked. listnow=5 points past a list that has no
        // combo keys, so no band is current and the default caption stays.
        QTest::newRow("lang 4, band index outside the list")
            << QByteArray("[open]\nlang=4\n[list]\nlistcount=1\nlistnow=5\n") << 1 << false
            << "PW-100" << 0 << ""
            << "";
    }
    void savedSettingsAreApplied()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, port);
        QFETCH(bool, single);
        QFETCH(QString, caption);
        QFETCH(int, language);
        QFETCH(QString, checkedItem);
        QFETCH(QString, band);
        QTemporaryDir dir;
        // A stored name keeps the administrator dialog from appearing, so no modal handler is
        // needed.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("sysini.ini")), file));
        Program program{SettingsStore(dir.path())};
        startUp(program);
        const Workspace &ws = program.workspace();
        QCOMPARE(ws.portNumber(), port);
        QCOMPARE(ws.singlePort(), single);
        QCOMPARE(shownTitle(program.mainForm()), caption);
        QCOMPARE(ws.languageNumber(), language);
        // Exactly the expected language item is checked; with an empty expectation, all three must
        // be unchecked.
        for (const char *item : {"N5", "N6", "N7"}) {
            auto *action = program.mainForm()->findChild<QAction *>(QLatin1String(item));
            QCOMPARE(action->isChecked(), checkedItem == QLatin1String(item));
        }
        QCOMPARE(ws.bands().currentText(), band);
        closeDiscarding(program.mainForm());
    }

    // What was read comes back out at shut-down; "listnow" is -1 when no band
    // is selected and band keys beyond the count are dropped from the list.
    // Demo mode points port 1 at the virtual radio for this run only: the
    // user's own port number is what shut-down saves, unless another port
    // was chosen meanwhile.
    void demoModeKeepsTheSavedPort_data()
    {
        QTest::addColumn<int>("chosenDuringDemo");
        QTest::addColumn<QString>("saved");
        // A value of 0 means no port is chosen during the demo, so the saved file must still say
        // com=5 as read at start-up.
        QTest::newRow("port 1 kept") << 0 << QStringLiteral("com=5");
        QTest::newRow("another port chosen") << 7 << QStringLiteral("com=7");
    }

    void demoModeKeepsTheSavedPort()
    {
        QFETCH(int, chosenDuringDemo);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("sysini.ini")), "[open]\ncom=5\n"));
        Program program{SettingsStore(dir.path())};
        startUp(program);
        // Demo mode is entered with a device path string that the workspace reports back as its
        // port device.
        program.mainForm()->startDemo(QStringLiteral("/dev/pts/demo"));
        Workspace &workspace = program.workspace();
        QCOMPARE(workspace.portNumber(), 1);
        QCOMPARE(workspace.portDevicePath(), QStringLiteral("/dev/pts/demo"));
        const QStatusBar *status = program.mainForm()->statusBar();
        // The demo text appears in the StatusBar1 label, along with whatever else the status line
        // shows.
        QVERIFY(status->findChild<QLabel *>(QStringLiteral("StatusBar1"))
                    ->text()
                    .contains(workspace.texts().demoText));
        // Picking a port during the demo replaces the remembered user port, so shut-down saves the
        // new one.
        if (chosenDuringDemo)
            workspace.setPortNumber(chosenDuringDemo);
        closeDiscarding(program.mainForm());
        // The file's content is passed as the failure message, so a mismatch shows what was
        // actually written.
        QVERIFY2(sysini(dir).contains(saved), qPrintable(sysini(dir)));
        // Neither the demo device path nor anything else containing "demo" may reach sysini.ini.
        QVERIFY2(!sysini(dir).contains(QStringLiteral("demo")), qPrintable(sysini(dir)));
    }

    void shutDownWritesCurrentState()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n"));
        // The file has a comment line, only some [open] keys, and a combo1 key beyond listcount=1;
        // all of these test how the writer treats existing text.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("sysini.ini")),
                          "; kept\r\n[open]\r\nlang=3\r\ncom=5\r\n[list]\r\nlistcount=1\r\n"
                          "combo0=400-430MHz\r\ncombo1=136-174MHz\r\nlistnow=0\r\n"));
        Program program{SettingsStore(dir.path())};
        startUp(program);
        auto *models = modelList(program);
        models->setFocus();
        // One Down press on the focused list moves to model index 1, which shut-down writes as
        // M_type=1.
        QTest::keyClick(models, Qt::Key_Down);
        // The model is part of the configuration: the close asks first.
        closeDiscarding(program.mainForm());
        // The comment line and the existing keys stay in place and in order. The missing co_mode
        // and M_type are appended at the end of [open], combo1 is left in the file, and the
        // [write] and [csv] sections are added after a blank line each.
        QCOMPARE(sysini(dir),
                 QStringLiteral("; kept\r\n[open]\r\nlang=3\r\ncom=5\r\nco_mode=0\r\n"
                                "M_type=1\r\n[list]\r\nlistcount=1\r\n"
                                "combo0=400-430MHz\r\ncombo1=136-174MHz\r\n"
                                "listnow=0\r\n\r\n[write]\r\nsafe=1\r\nfast=0\r\npreview=1\r\n"
                                "\r\n[csv]\r\nspreadsheet=0\r\nkeep=0\r\n"));
    }

    void unwritableSettingsShowError()
    {
        // A folder where sysini.ini should be: nothing can be written there,
        // whoever runs the test.
        QTemporaryDir dir;
        // A directory named sysini.ini occupies the file's path, so the write fails regardless of
        // file permissions.
        const QString blocked = dir.filePath(QStringLiteral("sysini.ini"));
        QVERIFY(QDir().mkdir(blocked));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n"));
        Program program{SettingsStore(dir.path())};
        startUp(program);
        QString shown;
        QString title;
        // The error box opens during the close, so the handler is registered before the close and
        // captures both the title and the text.
        onNextModal([&](QWidget *box) {
            shown = messageText(box);
            title = box->windowTitle();
            box->close();
        });
        closeDiscarding(program.mainForm());
        // The error box's title is "KT-700", not the window caption "PW-100".
        QCOMPARE(title, QStringLiteral("KT-700"));
        QCOMPARE(shown, QStringLiteral("Unable to write to %1.").arg(blocked));
    }

    void modelPickChangesCaption()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n"));
        Program program{SettingsStore(dir.path())};
        startUp(program);
        // A caption with a band suffix in brackets is set first; shownTitle is then expected to
        // give only the model part, with "*" for an unsaved change.
        program.workspace().setCaption(QStringLiteral("PW-100   [400-470MHz]"));
        auto *models = modelList(program);
        models->setFocus();
        // Another model is an unsaved change; back to the first, none.
        QTest::keyClick(models, Qt::Key_Down);
        QCOMPARE(shownTitle(program.mainForm()), QStringLiteral("R5*"));
        QTest::keyClick(models, Qt::Key_Up);
        QCOMPARE(shownTitle(program.mainForm()), QStringLiteral("PW-100"));

        // The wheel over the list changes the model only when the list has
        // the focus.
        program.mainForm()->activateWindow();
        // Focus calls only take effect in an active window, so the test waits for activation
        // before moving focus.
        QVERIFY(QTest::qWaitForWindowActive(program.mainForm()));
        // Focus is moved away from the list, into the channel editor.
        program.mainForm()->channelWindow()->widget()->setFocus();
        turnWheel(models, models->rect().center(), -1);
        // Two wheel notches over the unfocused list leave the model at index 0 and the title
        // unchanged.
        turnWheel(models, models->rect().center(), -1);
        QCOMPARE(program.workspace().modelIndex(), 0);
        QCOMPARE(shownTitle(program.mainForm()), QStringLiteral("PW-100"));
        QVERIFY(!models->hasFocus());
        // With focus given back to the list, one notch down moves to index 1.
        models->setFocus(Qt::TabFocusReason);
        turnWheel(models, models->rect().center(), -1);
        QCOMPARE(program.workspace().modelIndex(), 1);
        closeDiscarding(program.mainForm());
    }

    // A child window's close box hides it with its contents; the show
    // commands bring it back in front.
    void childWindowsHideAndShow()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n"));
        Program program{SettingsStore(dir.path())};
        startUp(program);
        TMainForm *main = program.mainForm();
        // The cell is filled before the window is closed, to prove that its contents survive being
        // hidden.
        program.workspace().channels().setCell(1, 2, QStringLiteral("438.50000"));
        // A QPointer becomes null if the window is deleted, so the check after close() shows the
        // window was only hidden.
        QPointer<ChildWindow> channel = main->channelWindow();
        channel->close();
        QVERIFY(channel && !channel->isVisible());
        // Triggering the show command also restores the window from minimized and makes it the
        // active subwindow.
        main->findChild<QAction *>(QStringLiteral("ChannelInformation1"))->trigger();
        QVERIFY(channel->isVisible());
        QVERIFY(!channel->isMinimized());
        QCOMPARE(main->mdiArea()->activeSubWindow(), channel.data());
        QCOMPARE(program.workspace().channels().cell(1, 2), QStringLiteral("438.50000"));

        main->findChild<QAction *>(QStringLiteral("RadioInfoCommand"))->trigger();
        QVERIFY(main->infoWindow()->isVisible());
        // Button1 on the info window hides it again.
        QTest::mouseClick(main->infoWindow()->findChild<QPushButton *>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        QVERIFY(!main->infoWindow()->isVisible());
        main->findChild<QAction *>(QStringLiteral("OptionalFeatures1"))->trigger();
        // The function options are brought in front as the active subwindow.
        QCOMPARE(main->mdiArea()->activeSubWindow(), main->functionWindow());
        closeDiscarding(main);
    }

    // On a small screen (1024 x 600, the menus and tool bar taking their
    // share) every child window stays whole in the client area, its last
    // buttons included, and scrolls what does not fit; grown again, the
    // windows keep their places.
    void childWindowsStayInViewOnASmallScreen()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n"));
        Program program{SettingsStore(dir.path())};
        startUp(program);
        TMainForm *main = program.mainForm();
        // The window is taken out of the maximized state first, so the resize below is not
        // overridden.
        main->showNormal();
        main->resize(1024, 600);
        // The window system may apply the new size later, so the size is polled.
        QTRY_COMPARE(main->size(), QSize(1024, 600));
        QMdiArea *area = main->mdiArea();
        // Subwindow geometry is measured in viewport coordinates, which is why the viewport's own
        // rect, starting at 0,0, is the room to compare against.
        const QRect room = area->viewport()->rect();
        // This guards that the client area is really shorter than 560 pixels, so the checks below
        // test a cramped layout.
        QVERIFY(room.height() < 560);
        for (ChildWindow *child : {main->channelWindow(), main->functionWindow()})
            QTRY_VERIFY2(room.contains(child->geometry()), qPrintable(child->objectName()));
        // The channel editor's buttons can be reached: scrolled to, inside
        // the window.
        auto *channelEditor = main->channelWindow()->widget();
        // The editor has to contain a scroll area; the lookup takes the first one found.
        auto *scroll = channelEditor->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // Only buttons that are shown within the editor are checked; hidden ones are skipped.
        for (QPushButton *button : channelEditor->findChildren<QPushButton *>()) {
            if (!button->isVisibleTo(channelEditor))
                continue;
            scroll->ensureWidgetVisible(button);
            // Each button is scrolled into view, then its rectangle is mapped into viewport
            // coordinates and must fit inside the client area.
            const QRect inArea(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
            QVERIFY2(room.contains(inArea), qPrintable(button->objectName()));
        }
        closeDiscarding(main);
    }

    // Activating another child window tidies the function options' long-press
    // time text, as leaving that window does.
    // Activating another child window hides the channel editor's frequency
    // editor without committing: the typed text stays as typed until the
    // grid's next selection change or a command commits it.
    void leavingChannelEditorHidesItsEditor()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("sysini.ini")),
                          "[list]\nlistcount=1\ncombo0=400-470MHz\nlistnow=0\n"));
        Program program{SettingsStore(dir.path())};
        startUp(program);
        TMainForm *main = program.mainForm();
        main->ChannelInformation1Click();
        auto *grid = program.channel()->findChild<ChannelGrid *>(QStringLiteral("StringGrid1"));
        // A click on cell (1,1) of the grid opens the Edit1 line editor over that cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 1).center());
        auto *editor = program.channel()->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("438.5"));
        // The slot is called directly, which switches the active child window just as the menu
        // command would.
        main->OptionalFeatures1Click();
        QVERIFY(!editor->isVisible());
        QCOMPARE(program.workspace().channels().cell(1, 1), QStringLiteral("438.5"));
        closeDiscarding(main);
    }

    void leavingFunctionOptionsTidiesKeyTime()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n"));
        Program program{SettingsStore(dir.path())};
        startUp(program);
        TMainForm *main = program.mainForm();
        main->OptionalFeatures1Click();
        // The text is set in a form the slider position cannot express; it is kept as typed until
        // the window is left.
        program.workspace().functions().setKeyTimeText(QStringLiteral("0.30"));
        QCOMPARE(program.workspace().functions().keyTimeText(), QStringLiteral("0.30"));
        main->ChannelInformation1Click();
        // Leaving rewrites "0.30" as "0.5" with position 5, the same tenths relation as 15 and
        // "1.5" at start-up.
        QCOMPARE(program.workspace().functions().keyTimeText(), QStringLiteral("0.5"));
        QCOMPARE(program.workspace().functions().keyTimePosition(), 5);
        closeDiscarding(main);
    }

    // The port picked in the port dialog takes effect at once and is the
    // checked one again after a restart.
    void pickedPortSurvivesRestart()
    {
        // Two pseudo-terminals give real device paths for ports 1 and 3; the other ports point at
        // paths that do not exist.
        Pty one;
        Pty three;
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n"));
        QByteArray ports = "[ports]\n";
        for (int n = 1; n <= 16; ++n)
            ports += "com" + QByteArray::number(n) + "=/nonexistent/ttyKT" + QByteArray::number(n) +
                     "\n";
        // The match includes the newline, so "ttyKT1" does not also change the lines for ports 10
        // to 16.
        ports.replace("/nonexistent/ttyKT1\n", one.path().toUtf8() + "\n");
        ports.replace("/nonexistent/ttyKT3\n", three.path().toUtf8() + "\n");
        QVERIFY(writeFile(dir.filePath(QStringLiteral("sysini.ini")), ports));
        {
            Program program{SettingsStore(dir.path())};
            startUp(program);
            // The file has no [open] section, so the port starts at 1.
            QCOMPARE(program.workspace().portNumber(), 1);
            bool enabledAsProbed = false;
            onNextModal([&](QWidget *dialog) {
                auto *com3 = dialog->findChild<QRadioButton *>(QStringLiteral("com3"));
                // The radio buttons are enabled according to whether their device exists: com1 and
                // com3 are enabled and com2 is not.
                enabledAsProbed =
                    com3->isEnabled() &&
                    dialog->findChild<QRadioButton *>(QStringLiteral("com1"))->isEnabled() &&
                    !dialog->findChild<QRadioButton *>(QStringLiteral("com2"))->isEnabled();
                QTest::mouseClick(com3, Qt::LeftButton);
                // The pick takes effect as soon as the button is clicked, before the dialog is
                // confirmed.
                QCOMPARE(program.workspace().portNumber(), 3);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("button1")),
                                  Qt::LeftButton);
            });
            // In this window, the port dialog is opened by the WindowCascadeItem command, so the
            // handler above is in place first.
            program.mainForm()
                ->findChild<QAction *>(QStringLiteral("WindowCascadeItem"))
                ->trigger();
            // A failed QCOMPARE inside the handler returns only from the handler, so its result is
            // carried out through this bool and checked again here.
            QVERIFY(enabledAsProbed);
            QCOMPARE(program.workspace().portNumber(), 3);
            closeDiscarding(program.mainForm());
        }
        // A second Program over the same directory reads what the first one wrote at shut-down.
        Program again{SettingsStore(dir.path())};
        startUp(again);
        QCOMPARE(again.workspace().portNumber(), 3);
        bool checked = false;
        onNextModal([&](QWidget *dialog) {
            checked = dialog->findChild<QRadioButton *>(QStringLiteral("com3"))->isChecked();
            dialog->close();
        });
        again.mainForm()->WindowCascadeItemClick();
        QVERIFY(checked);
        again.mainForm()->close();
    }

    // A port picked for a USB adapter with a stable name keeps that name in
    // sysini.ini, after the keys that were there, and stands for it after a
    // restart.
    void pickedAdapterSurvivesRestart()
    {
        Pty adapter;
        QTemporaryDir dir;
        QTemporaryDir adapters;
        // A symbolic link with an adapter-style name, in a directory of its own, points at the
        // pseudo-terminal.
        const QString link = QDir(adapters.path()).filePath(QStringLiteral("usb-FTDI_A5-port0"));
        QVERIFY(QFile::link(adapter.path(), link));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("sysini.ini")),
                          "[ports]\r\ncom3=/dev/ttyS4\r\n[open]\r\ncom=1\r\n"));
        {
            Program program{SettingsStore(dir.path())};
            startUp(program);
            PortPlaces places = program.workspace().portPlaces();
            // The workspace's stable-name directory is pointed at that temporary directory, so the
            // link is found in place of the raw device path.
            places.stableNameDir = adapters.path();
            program.workspace().setPortPlaces(places);
            // The serial-port form is told that the pseudo-terminal is the only system device.
            program.mainForm()->findChild<Tcommuny *>()->setSystemDevices({adapter.path()});
            onNextModal([&](QWidget *dialog) {
                // The dialog is closed without confirming; as in the previous test, clicking the
                // radio button alone applies the pick.
                QTest::mouseClick(dialog->findChild<QRadioButton *>(QStringLiteral("com1")),
                                  Qt::LeftButton);
                dialog->close();
            });
            program.mainForm()->WindowCascadeItemClick();
            closeDiscarding(program.mainForm());
        }
        // The new com1 key is appended after the existing com3 in [ports], and its value is the
        // link name, not the pseudo-terminal path.
        QVERIFY2(sysini(dir).startsWith(QStringLiteral("[ports]\r\ncom3=/dev/ttyS4\r\ncom1=") +
                                        link + QStringLiteral("\r\n[open]")),
                 qPrintable(sysini(dir)));
        Program again{SettingsStore(dir.path())};
        startUp(again);
        // Index 0 of portDevices holds port 1's device, which is now the link.
        QCOMPARE(again.workspace().portDevices().value(0), link);
        QCOMPARE(again.workspace().portDevicePath(), link);
        again.mainForm()->close();
    }

    // Every command of the menus and the tool bar is in service, with the
    // file commands' shortcuts.
    void commandsAreEnabledWithShortcuts()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("userini.ini")), "[User]\nname=Ann\n"));
        Program program{SettingsStore(dir.path())};
        startUp(program);
        // Each command is looked up by its action name; a missing action would make the lookup
        // return null.
        for (const char *name : {"FileNewItem", "FileOpenItem", "FileCloseItem", "CutItem",
                                 "CopyItem", "WindowCascadeItem", "About1"})
            QVERIFY2(program.mainForm()->findChild<QAction *>(QLatin1String(name))->isEnabled(),
                     name);
        // The expected shortcut for FileNewItem is Ctrl+N.
        const QKeySequence ctrlN(Qt::CTRL | Qt::Key_N);
        QCOMPARE(
            program.mainForm()->findChild<QAction *>(QStringLiteral("FileNewItem"))->shortcut(),
            ctrlN);
        closeDiscarding(program.mainForm());
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot as a test; the moc include is
// required because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
