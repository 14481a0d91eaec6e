#include "cli/InterruptWatch.h"

#include "core/files/LineAppend.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace
{

int g_pipe[2] = {-1, -1};
struct sigaction g_oldInt;
struct sigaction g_oldTerm;
volatile std::sig_atomic_t g_signalled = 0;

// Two places for the last words of each source: a new text goes into the
// one the handler does not read, then the handler is pointed at it, so a
// signal never meets a text being changed. A source may be another thread,
// which goes on while the handler runs: once the handler has begun, no
// source changes its words any more.
struct LastWords {
    QByteArray text;
    int exitCode = 0;
    InterruptWatch::LastLine line;
};
LastWords g_lastWords[InterruptWatch::Sources][2];
// Which of the two each source's words are in, 1 or 2; 0: none.
std::atomic<int> g_lastWordsSlot[InterruptWatch::Sources] = {};
std::atomic<bool> g_saying{false}; // the handler is saying the last words
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "used in a signal handler");

void clearLastWords()
{
    for (std::atomic<int> &slot : g_lastWordsSlot)
        slot = 0;
    g_saying = false;
}

void say(const char *bytes, size_t size)
{
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, bytes, size);
}

void say(const QByteArray &text)
{
    say(text.constData(), size_t(text.size()));
}

// Appends the last line to its log; when it cannot be, says why and prints
// the line instead.
void logLastLine(const InterruptWatch::LastLine &last)
{
    if (last.line.isEmpty())
        return;
    const int error = last.fd >= 0 ? LineAppend::append(last.fd, last.line.constData(),
                                                        size_t(last.line.size()), last.header)
                                   : last.openError;
    if (error == 0)
        return;
    say(last.otherwise);
    if (const char *reason = LineAppend::reasonInHandler(error)) {
        say(": ", 2);
        say(reason, std::strlen(reason));
    }
    say("\n", 1);
    say(last.line);
    say("\n", 1);
}

// Only async-signal-safe calls here: the first signal is noted for the
// event loop; the second ends the program, with the last words if any.
void onSignal(int signal)
{
    if (!g_signalled) {
        g_signalled = 1;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
        return;
    }
    g_saying = true;
    int exitCode = -1;
    for (int source = 0; source < InterruptWatch::Sources; ++source) {
        const int slot = g_lastWordsSlot[source];
        if (slot == 0)
            continue;
        const LastWords &words = g_lastWords[source][slot - 1];
        logLastLine(words.line);
        say(words.text);
        if (exitCode < 0)
            exitCode = words.exitCode;
    }
    if (exitCode >= 0)
        ::_exit(exitCode);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt, QObject *parent)
    : QObject(parent), m_onInterrupt(std::move(onInterrupt))
{
    if (g_pipe[0] >= 0 || ::pipe(g_pipe) != 0)
        return; // one watch at a time; without a pipe the default handling stays
    for (int fd : g_pipe)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    g_signalled = 0;
    clearLastWords();
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(g_pipe[0], &byte, 1);
        m_notifier->setEnabled(false);
        if (m_onInterrupt)
            m_onInterrupt();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &g_oldInt);
    ::sigaction(SIGTERM, &action, &g_oldTerm);
}

InterruptWatch::~InterruptWatch()
{
    if (!m_notifier)
        return;
    ::sigaction(SIGINT, &g_oldInt, nullptr);
    ::sigaction(SIGTERM, &g_oldTerm, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    clearLastWords();
}

void InterruptWatch::setLastWords(int source, const QByteArray &text, int exitCode,
                                  const LastLine &line)
{
    if (source < 0 || source >= Sources || g_saying)
        return;
    std::atomic<int> &published = g_lastWordsSlot[source];
    if (text.isEmpty()) {
        published = 0;
        return;
    }
    const int slot = published == 1 ? 2 : 1;
    g_lastWords[source][slot - 1] = {text, exitCode, line};
    published = slot;
}

InterruptWatch::LeftToWorkers::LeftToWorkers()
{
    static_assert(sizeof(sigset_t) <= sizeof(m_old), "room for a signal mask");
    sigset_t both;
    sigemptyset(&both);
    sigaddset(&both, SIGINT);
    sigaddset(&both, SIGTERM);
    m_set = ::pthread_sigmask(SIG_BLOCK, &both, reinterpret_cast<sigset_t *>(m_old)) == 0;
}

InterruptWatch::LeftToWorkers::~LeftToWorkers()
{
    if (m_set)
        ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t *>(m_old), nullptr);
}

#else

InterruptWatch::LeftToWorkers::LeftToWorkers() = default;
InterruptWatch::LeftToWorkers::~LeftToWorkers() = default;

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt, QObject *parent)
    : QObject(parent), m_onInterrupt(std::move(onInterrupt))
{
}

InterruptWatch::~InterruptWatch() = default;

void InterruptWatch::setLastWords(int, const QByteArray &, int, const LastLine &) {}

#endif
