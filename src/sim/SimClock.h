#pragma once

#include <QtGlobal>

#include <functional>
#include <map>

// The clock of a simulated line: time moves on only when a wait asks it to,
// running what was due on the way, in order (things due at the same time in
// the order they were scheduled). Nothing sleeps.
class SimClock
{
public:
    qint64 now() const { return m_now; } // nanoseconds since the start

    void schedule(qint64 delayNs, std::function<void()> action)
    {
        m_due.emplace(m_now + std::max<qint64>(0, delayNs), std::move(action));
    }

    // Runs the first thing due at or before the time given, moving the
    // clock to when it was due; false, and the clock left alone, when
    // nothing is.
    bool runNext(qint64 until)
    {
        const auto first = m_due.begin();
        if (first == m_due.end() || first->first > until)
            return false;
        m_now = std::max(m_now, first->first);
        const std::function<void()> action = std::move(first->second);
        m_due.erase(first);
        action();
        return true;
    }

    void advanceTo(qint64 time) { m_now = std::max(m_now, time); }

private:
    qint64 m_now = 0;
    std::multimap<qint64, std::function<void()>> m_due;
};
