#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns the first Ctrl+C (SIGINT) or SIGTERM during its lifetime into a call
// of the given function on the event loop, so that a running exchange can
// stop cleanly and still take the radio out of programming mode. A second
// signal ends the program at once: with the last words given, if any (what
// the radio holds at that moment), and their exit code; else as usual.
// Where signals are not available it does nothing.
class InterruptWatch : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatch(std::function<void()> onInterrupt, QObject *parent = nullptr);
    ~InterruptWatch() override;

    // What a second signal prints on stderr before it ends the program with
    // the exit code; set anew as the state changes, cleared by an empty text.
    static void setLastWords(const QByteArray &text, int exitCode);

    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

private:
    std::function<void()> m_onInterrupt;
    QSocketNotifier *m_notifier = nullptr;
};
