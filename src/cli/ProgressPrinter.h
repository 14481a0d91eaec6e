#pragma once

#include <QString>
#include <cstdio>

// The progress of an exchange on a stream (stderr). On a terminal, one line
// rewritten in place with the phase and its percentage ("writing  45%");
// elsewhere (a log, a pipe) one line per phase ("writing…"), so a log shows
// how far an exchange got without a line for every percent.
class ProgressPrinter
{
public:
    ProgressPrinter(std::FILE *stream, QString phase);

    // A new phase of the exchange (a write's backup, write, read-back).
    void setPhase(const QString &phase);
    // The phase's progress; nothing is shown before the maximum is known.
    void update(int value, int maximum);
    // Ends a line rewritten in place, so the next message starts on its own.
    void finish();

    // Whether the stream is a terminal, where the line is rewritten in place.
    static bool isTerminal(std::FILE *stream);

private:
    void show(const QString &text);

    std::FILE *m_stream;
    QString m_phase;
    bool m_inPlace;
    int m_shown = -1;          // the percentage last shown
    bool m_phaseShown = false; // the phase has its line (not on a terminal)
    int m_lineWidth = 0;       // characters of the line rewritten in place
    bool m_lineOpen = false;
};
