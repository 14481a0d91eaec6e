#include "core/editing/EditHistory.h"
#include "core/workspace/Workspace.h"
#include "gui/HistoryCommands.h"

#include <QAction>
#include <QTest>
#include <QWidget>

namespace
{

// The glue on a workspace of its own: a window, the Edit menu's undo and
// redo actions, and a history started on the workspace.
struct Fixture {
    Workspace ws;
    FunctionSettings &functions = ws.functions();
    QWidget window;
    QAction undoAction{QStringLiteral("undo")};
    QAction redoAction{QStringLiteral("redo")};
    std::unique_ptr<EditHistory> history;
    HistoryCommands commands{ws, &window, &undoAction, &redoAction};

    Fixture()
    {
        ws.bands().add(QStringLiteral("400-470MHz"));
        ws.bands().setCurrentIndex(0);
        ws.channels().labelRows();
        functions.resetDefaults();
        history = std::make_unique<EditHistory>(ws);
        commands.setHistory(*history);
    }
    // The undo action's text for a step of this name.
    QString undoItemText(const QString &step) const
    {
        return ws.texts().stepItemText.arg(ws.texts().undoText, step);
    }
};

} // namespace

// The main window's glue to the undo history: the names its steps take from
// the commands' texts, and the Edit menu's undo and redo on them.
class TestHistoryCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A command's text names its step without accelerator marks, trailing
    // dots or colons and blanks; the undo action says so.
    void recordNamesTheStep_data()
    {
        QTest::addColumn<QString>("commandText");
        QTest::addColumn<QString>("stepName");
        QTest::newRow("accelerator and dots")
            << QStringLiteral("&Open...") << QStringLiteral("Open");
        QTest::newRow("ellipsis") << QStringLiteral("Save…") << QStringLiteral("Save");
        QTest::newRow("full-width colon") << QStringLiteral("型号：") << QStringLiteral("型号");
        QTest::newRow("colon and blanks") << QStringLiteral(" Model: ") << QStringLiteral("Model");
        QTest::newRow("plain") << QStringLiteral("语言") << QStringLiteral("语言");
    }
    void recordNamesTheStep()
    {
        QFETCH(QString, commandText);
        QFETCH(QString, stepName);
        Fixture f;
        f.functions.chooseIndex(FunctionSettings::APO, 2);
        f.commands.record([commandText] { return commandText; });
        QCOMPARE(f.history->undoText(), stepName);
        QCOMPARE(f.undoAction.text(), f.undoItemText(stepName));
        QVERIFY(f.undoAction.isEnabled());
        QVERIFY(!f.redoAction.isEnabled());
    }

    // The step's name follows the command's text into another language.
    void retranslateRenamesTheSteps()
    {
        Fixture f;
        QString commandText = QStringLiteral("Language");
        f.functions.chooseIndex(FunctionSettings::APO, 2);
        f.commands.record([&commandText] { return commandText; });
        commandText = QStringLiteral("语言：");
        f.commands.retranslate();
        QCOMPARE(f.undoAction.text(), f.undoItemText(QStringLiteral("语言")));
    }

    // Undo takes the step back and redo does it again; the actions are
    // enabled as the history allows.
    void undoAndRedoMove()
    {
        Fixture f;
        const int before = f.functions.index(FunctionSettings::APO);
        f.functions.chooseIndex(FunctionSettings::APO, before + 1);
        f.commands.record([] { return QStringLiteral("APO"); });

        f.commands.undo();
        QCOMPARE(f.functions.index(FunctionSettings::APO), before);
        QVERIFY(!f.undoAction.isEnabled());
        QVERIFY(f.redoAction.isEnabled());

        f.commands.redo();
        QCOMPARE(f.functions.index(FunctionSettings::APO), before + 1);
        QVERIFY(f.undoAction.isEnabled());
        QVERIFY(!f.redoAction.isEnabled());
    }

    // The configuration as saved: the window shows no unsaved changes; a
    // change recorded after it does.
    void savedMarkReachesTheWindow()
    {
        Fixture f;
        f.functions.chooseIndex(FunctionSettings::APO, 2);
        f.commands.record([] { return QStringLiteral("APO"); });
        QVERIFY(f.window.isWindowModified());
        f.commands.markSaved();
        QVERIFY(!f.window.isWindowModified());
    }
};

QTEST_MAIN(TestHistoryCommands)
#include "tst_historycommands.moc"
