/*
 * Parses the two three-digit MHz edges of a band text and lists each in-use channel frequency that
 * lies outside them. edges() reads the digits at positions 0 and 4. outside() checks the parsed
 * receive and transmit cell of each channel against both edges, which are inclusive.
 */
#include "core/radio/BandCheck.h"

#include "core/base/Frequency.h"
#include "core/workspace/Workspace.h"

namespace
{

// The digits of three numbers of MHz: "400-430MHz" gives 400 at 0.
std::optional<int> edgeAt(const QString &band, int position)
{
    // Near the end of the text, mid() gives fewer than three characters, which counts as no edge.
    const QString digits = band.mid(position, 3);
    if (digits.size() != 3)
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Only ASCII digits get here; "430" builds up as 4, then 43, then 430.
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

namespace BandCheck
{

std::optional<Edges> edges(const QString &bandText)
{
    const std::optional<int> lower = edgeAt(bandText, 0);
    const std::optional<int> upper = edgeAt(bandText, 4);
    // Edges in the wrong order, as in "430-400MHz", give none.
    if (!lower || !upper || *lower > *upper)
        return std::nullopt;
    return Edges{*lower, *upper};
}

QString Problem::describe(const QString &bandText) const
{
    const QString which = column == ChannelTable::TxFrequency ? QStringLiteral(" (transmit)")
                                                              : QStringLiteral(" (receive)");
    return QStringLiteral("channel %1: %2 MHz%3 lies outside the radio's band %4")
        .arg(row)
        .arg(text, which, bandText);
}

QList<Problem> outside(const Workspace &workspace, const Edges &edges)
{
    const ChannelTable &table = workspace.channels();
    const Frequency lower = Frequency::fromMHz(edges.lower);
    const Frequency upper = Frequency::fromMHz(edges.upper);
    QList<Problem> problems;
    for (int row = 1; row <= table.channelCount(); ++row) {
        if (!table.isInUse(row))
            continue;
        for (const int column : {int(ChannelTable::RxFrequency), int(ChannelTable::TxFrequency)}) {
            const QString text = table.cell(column, row);
            const std::optional<Frequency> frequency = Frequency::parseCell(text);
            // Cells that cannot be parsed are skipped. With edges 400 and 430, 430.00000 passes
            // and 430.00125 is listed.
            if (frequency && (*frequency < lower || *frequency > upper))
                problems.append({row, column, text});
        }
    }
    return problems;
}

} // namespace BandCheck
