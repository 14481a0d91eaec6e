/*
 * Shared helpers for the widget and workspace tests. They locate data and language files under
 * KT_TEST_DATA_DIR, load a language table into a workspace, and read or write whole files. Timers
 * poll for the next modal window and act on it while it runs its own event loop. Wheel events are
 * sent as if they came from the window system. runShard runs only one shard of a test object's
 * functions, chosen by KT_TEST_SHARD.
 */
#include "support/TestSupport.h"

#include "core/base/StringTable.h"
#include "core/workspace/LanguageSwitch.h"
#include "core/workspace/Workspace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

namespace TestSupport
{

QString dataPath(const QString &name)
{
    return QStringLiteral(KT_TEST_DATA_DIR "/") + name;
}

QString languageDir()
{
    // cleanPath folds the "../.." into a plain path, two folders above the data folder.
    return QDir::cleanPath(QStringLiteral(KT_TEST_DATA_DIR "/../../lang"));
}

bool applyLanguage(Workspace &workspace, int language)
{
    // The table is found by the startup base name within the language folder alone.
    const std::optional<StringTable> table = StringTable::load(
        StringTable::find(LanguageSwitch::startupBaseName(language), {languageDir()}));
    // When the table cannot be found or loaded, the workspace is left untouched, language number
    // included.
    if (!table)
        return false;
    workspace.setLanguageNumber(language);
    LanguageSwitch::apply(*table, workspace);
    return true;
}

int failureEntryArguments(int entry)
{
    // Busy entries carry two arguments. Other entries carry one if they fall in 1014–1017,
    // 1021–1027 or equal 1029, and none otherwise, so 1026 gives 1 and 1028 gives 0.
    if (entry == 1024 || entry == 1025) // busy: the count and the step
        return 2;
    // The steps with a number; the reasons with a text or a step.
    const bool one =
        (entry >= 1014 && entry <= 1017) || (entry >= 1021 && entry <= 1027) || entry == 1029;
    return one ? 1 : 0;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Parent folders are created first. The result is true only when every byte was written, so a
    // short write counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void onNextModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    // The helper must be called before the step that opens the modal, because exec blocks the
    // test. The timer then fires inside the modal's own event loop. The timer is parented to qApp
    // and deletes itself when done, while the clock is deleted by hand.
    auto *poll = new QTimer(qApp);
    auto *clock = new QElapsedTimer;
    clock->start();
    // Windows that were already modal before the call are not the next one.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool found = modal && modal != before && modal->isVisible();
        // On timeout the action is never called and polling stops, so a test waiting on the
        // modal's result relies on some other way to end it.
        if (found || clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            delete clock;
            if (found)
                action(modal);
        }
    });
    // The first check runs 10 ms after the call, not at once.
    poll->start(10);
}

void onModalNamed(const QString &name, std::function<void(QWidget *)> action, int timeoutMs)
{
    auto *poll = new QTimer(qApp);
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        // The name is compared exactly, and any earlier modal with the same name also matches.
        const bool found = modal && modal->objectName() == name && modal->isVisible();
        if (found || clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            delete clock;
            if (found)
                action(modal);
        }
    });
    poll->start(10);
}

QString shownTitle(const QWidget *window)
{
    QString title = window->windowTitle();
    // The "[*]" placeholder becomes "*" when modified and is removed otherwise, so "Fleet[*]"
    // shows as "Fleet*" or "Fleet".
    return title.replace(QStringLiteral("[*]"),
                         window->isWindowModified() ? QStringLiteral("*") : QString());
}

bool closeDiscarding(QWidget *window)
{
    // The timer lives on the stack and only fires while close() spins the question box's event
    // loop. It clicks Discard on the box named CloseQuestion, and stops when this function
    // returns.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->objectName() == QLatin1String("CloseQuestion") && box->isVisible())
            box->button(QMessageBox::Discard)->click();
    });
    poll.start(10);
    return window->close();
}

QString messageText(QWidget *window)
{
    auto *box = qobject_cast<QMessageBox *>(window);
    return box ? box->text() : QString();
}

void turnWheel(QWidget *widget, QPoint at, int notches)
{
    QWidget *window = widget->window();
    const QPoint inWindow = widget->mapTo(window, at);
    // The event goes to the innermost child under the point, as a real wheel event would, and
    // falls back to the window.
    QWidget *target = window->childAt(inWindow);
    if (!target)
        target = window;
    const QPointF local = target->mapFrom(window, inWindow);
    const QPointF global = window->mapToGlobal(QPointF(inWindow));
    // One notch is 120 units, the sign giving direction. Zero notches send nothing.
    const QPoint notch(0, notches > 0 ? QWheelEvent::DefaultDeltasPerStep
                                      : -QWheelEvent::DefaultDeltasPerStep);
    for (int turned = 0; turned < qAbs(notches); ++turned) {
        QWheelEvent event(local, global, QPoint(), notch, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // As the window system delivers it (sendEvent would make it a
        // program's event, which goes to no parent).
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(target, &event);
    }
}

int runShard(QObject &test, int argc, char **argv)
{
    const QStringList shard = qEnvironmentVariable("KT_TEST_SHARD").split(QLatin1Char('/'));
    bool partOk = false;
    bool countOk = false;
    // A value of "2/3" gives part 2 of 3.
    const int part = shard.value(0).toInt(&partOk);
    const int count = shard.value(1).toInt(&countOk);
    // Any command-line argument, or a malformed or out-of-range value, runs the whole test object
    // unchanged.
    if (argc > 1 || shard.size() != 2 || !partOk || !countOk || count < 1 || part < 1 ||
        part > count)
        return QTest::qExec(&test, argc, argv);

    // Qt Test runs the private slots; these four frame the others.
    static const QStringList framing = {QStringLiteral("initTestCase"),
                                        QStringLiteral("cleanupTestCase"), QStringLiteral("init"),
                                        QStringLiteral("cleanup")};
    QStringList arguments{QString::fromLocal8Bit(argv[0])};
    const QMetaObject *meta = test.metaObject();
    int index = 0;
    // methodOffset skips inherited methods. Only private parameterless slots count as test
    // functions, minus the _data providers and the framing slots.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private ||
            method.parameterCount() != 0 || name.endsWith(QLatin1String("_data")) ||
            framing.contains(name))
            continue;
        // Functions are dealt out in declaration order, so part 2 of 3 takes the functions at
        // positions 1, 4, 7 and so on.
        if (index++ % count == part - 1)
            arguments << name;
    }
    // Returning early also skips initTestCase and cleanupTestCase for this part.
    if (arguments.size() == 1)
        return 0; // more parts than functions: this part has none
    return QTest::qExec(&test, arguments);
}

} // namespace TestSupport
