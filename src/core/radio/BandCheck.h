#pragma once

#include <QList>
#include <QString>

#include <optional>

class Workspace;

// Whether the channels of a configuration fit the band a radio reports in its
// band block. A radio of 400-430 MHz that is sent a channel at 455.125 MHz
// would take it without complaint and then not work on it, so a write checks
// every channel against the radio's own band before it sends the first
// record.
namespace BandCheck
{

// The band edges in MHz, both inclusive.
struct Edges {
    int lower = 0;
    int upper = 0;
};

// The edges of a band text ("400-430MHz": characters 1 to 3 and 5 to 7);
// none when they are not numbers, as for a radio without a band.
std::optional<Edges> edges(const QString &bandText);

// A frequency cell of a channel in use that lies outside the band.
struct Problem {
    int row = 0;    // channel 1..16
    int column = 0; // the receive or the transmit frequency column
    QString text;   // the cell, as it stands

    // "channel 3: 455.12500 MHz (transmit) lies outside the radio's band
    // 400-430MHz", as the command-line tool and the log say it.
    QString describe(const QString &bandText) const;
};

// Every receive and transmit frequency of the channels in use that lies
// outside the edges; cells not of the form ddd.ddddd are left to the
// encoder's own check.
QList<Problem> outside(const Workspace &workspace, const Edges &edges);

} // namespace BandCheck
