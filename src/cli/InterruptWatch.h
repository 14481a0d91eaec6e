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

    // Last words come from up to this many sources at once (the lanes of a
    // station, each on its own thread), each set only by its own source.
    static constexpr int Sources = 16;

    // What a second signal prints on stderr before it ends the program with
    // the exit code, and the line it logs first; set anew as the state
    // changes, cleared by an empty text. With several sources, the signal
    // logs and prints the words of each, in source order, and ends with
    // the first one's exit code.
    static void setLastWords(int source, const QByteArray &text, int exitCode,
                             const LastLine &line);
    static void setLastWords(const QByteArray &text, int exitCode, const LastLine &line)
    {
        setLastWords(0, text, exitCode, line);
    }
    static void setLastWords(const QByteArray &text, int exitCode)
    {
        setLastWords(0, text, exitCode, LastLine());
    }

    // While one lives, the calling thread takes neither signal: they go to
    // the program's threads started before it (the ones talking to radios).
    // A signal is handled by a thread that is running, so a second one stops
    // a radio's write where it stands, and its last words say so, even when
    // this thread would only get to it later.
    class LeftToWorkers
    {
    public:
        LeftToWorkers();
        ~LeftToWorkers();
        LeftToWorkers(const LeftToWorkers &) = delete;
        LeftToWorkers &operator=(const LeftToWorkers &) = delete;

    private:
        alignas(16) unsigned char m_old[128]; // the thread's signal mask before
        bool m_set = false;
    };

    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

private:
    std::function<void()> m_onInterrupt;
    QSocketNotifier *m_notifier = nullptr;
};
