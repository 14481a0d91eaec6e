#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns the first Ctrl+C (SIGINT) or SIGTERM during its lifetime into a call
// of the given function on the event loop, so that a running exchange can
// stop cleanly and still take the radio out of programming mode. A second
// signal ends the program at once: with the last words given, if any (what
// the radio holds at that moment, and its line in a log), and their exit
// code; else as usual.
// Where signals are not available it does nothing.
class InterruptWatch : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatch(std::function<void()> onInterrupt, QObject *parent = nullptr);
    ~InterruptWatch() override;

    // A line a second signal appends to a log before its last words (a
    // radio logged as the program leaves it), through a descriptor opened
    // beforehand, whole or not at all (LineAppend). When it cannot be
    // appended, `otherwise` is printed on stderr with the system's reason
    // and the line, so that it is not lost.
    struct LastLine {
        QByteArray line;              // without its line end; empty: none
        int fd = -1;                  // the log; -1: it could not be opened
        int openError = 0;            // then the errno of its opening
        const char *header = nullptr; // the header line of an empty log
        QByteArray otherwise;         // "ktprog-cli: cannot write the log …"
    };

    // What a second signal prints on stderr before it ends the program with
    // the exit code, and the line it logs first; set anew as the state
    // changes, cleared by an empty text.
    static void setLastWords(const QByteArray &text, int exitCode, const LastLine &line);
    static void setLastWords(const QByteArray &text, int exitCode)
    {
        setLastWords(text, exitCode, LastLine());
    }

    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

private:
    std::function<void()> m_onInterrupt;
    QSocketNotifier *m_notifier = nullptr;
};
