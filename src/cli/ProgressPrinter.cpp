/*
 * Writes the progress of an exchange on a stream, choosing once, at construction, between one
 * terminal line rewritten after a carriage return and one plain line per phase. setPhase clears
 * what was shown, update turns value and maximum into a percentage and passes each change to show,
 * and finish closes a rewritten line so that later output starts on a line of its own.
 */
#include "cli/ProgressPrinter.h"

#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

ProgressPrinter::ProgressPrinter(std::FILE *stream, QString phase)
    : m_stream(stream), m_phase(std::move(phase)), m_inPlace(isTerminal(stream))
{
}

bool ProgressPrinter::isTerminal(std::FILE *stream)
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stream));
#else
    return ::isatty(fileno(stream));
#endif
}

void ProgressPrinter::setPhase(const QString &phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    m_shown = -1;
    m_phaseShown = false;
}

void ProgressPrinter::update(int value, int maximum)
{
    if (maximum <= 0)
        return;
    if (!m_inPlace) {
        if (!m_phaseShown) {
            m_phaseShown = true;
            show(m_phase + QStringLiteral("…"));
        }
        return;
    }
    // The product is taken in 64 bits so that value * 100 cannot overflow an int; 450 of 1000
    // gives 45, and a value past the maximum is held at 100.
    const int percent = int(qBound(0LL, qint64(value) * 100 / maximum, 100LL));
    if (percent == m_shown)
        return;
    m_shown = percent;
    show(QStringLiteral("%1 %2%").arg(m_phase).arg(percent, 3));
}

void ProgressPrinter::show(const QString &text)
{
    if (!m_inPlace) {
        std::fprintf(m_stream, "%s\n", text.toUtf8().constData());
        std::fflush(m_stream);
        return;
    }
    // A shorter text than the last one is padded, so nothing of it stays.
    const int width = int(text.size());
    const QString padded = text + QString(qMax(0, m_lineWidth - width), QLatin1Char(' '));
    m_lineWidth = width;
    std::fprintf(m_stream, "\r%s", padded.toUtf8().constData());
    std::fflush(m_stream);
    m_lineOpen = true;
}

void ProgressPrinter::finish()
{
    if (!m_lineOpen)
        return;
    std::fputc('\n', m_stream);
    std::fflush(m_stream);
    m_lineOpen = false;
    m_lineWidth = 0;
}
