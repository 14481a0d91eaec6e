#include "core/base/TextLines.h"

namespace
{

// Where the line starting at `start` ends and how long its end is; the
// length is 0 for a last line without an end.
template <typename Text> std::pair<qsizetype, qsizetype> lineEnd(const Text &text, qsizetype start)
{
    for (qsizetype at = start; at < text.size(); ++at) {
        const auto c = text.at(at);
        if (c == '\n')
            return {at, 1};
        if (c == '\r')
            return {at, at + 1 < text.size() && text.at(at + 1) == '\n' ? 2 : 1};
    }
    return {text.size(), 0};
}

} // namespace

namespace TextLines
{

QList<Line> split(const QByteArray &bytes)
{
    QList<Line> lines;
    for (qsizetype start = 0; start < bytes.size();) {
        const auto [stop, endLength] = lineEnd(bytes, start);
        lines.append(Line{bytes.mid(start, stop - start), bytes.mid(stop, endLength)});
        start = stop + endLength;
    }
    return lines;
}

QStringList splitText(const QString &text)
{
    QStringList lines;
    for (qsizetype start = 0; start < text.size();) {
        const auto [stop, endLength] = lineEnd(text, start);
        lines.append(text.mid(start, stop - start));
        start = stop + endLength;
    }
    return lines;
}

} // namespace TextLines
