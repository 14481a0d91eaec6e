#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Text split into lines the way every editor writes them: a line ends in
// CR LF (Windows), LF (Unix) or a lone CR (old Mac editors, spreadsheets
// that copy with it). The settings files, the channel files and pasted
// channel rows all read lines through here, so a file that one editor
// saved reads the same as one from another.
namespace TextLines
{

// One line's bytes and the end that closed it.
struct Line {
    QByteArray bytes;
    QByteArray end; // "\r\n", "\n", "\r", or empty for a last line without one
};

// The lines of the bytes, each with its own end. A final line end closes the
// last line and opens none: "a\r\n" is one line, "" none.
QList<Line> split(const QByteArray &bytes);

// The lines of a text without their ends, by the same rule.
QStringList splitText(const QString &text);

} // namespace TextLines
