#pragma once

#include <QString>

#include <cstddef>

// Appending to a text file of lines (a log that people and other programs
// read line by line) so that it always ends with a whole line: the lines
// appended are written whole or not at all, and never glued to a last line
// that lacks its line end. Lines end with CR LF.
namespace LineAppend
{

// Opens the file for appending, created (its folder too) when missing;
// returns the descriptor, or -1 with errno set. The caller closes it.
int open(const QString &path);

// Appends one line (without its line end) to the file open on fd: the
// header line first when the file is empty, a line end first when the
// file's last line has none. A null line appends nothing but the header of
// an empty file. A write that fails or falls short cuts the file back to
// its size before, so nothing of it stays; what is written is synced to
// the disk before it returns. Returns 0, or the errno of the failure. Uses
// only calls that are safe in a signal handler, so it may append a line
// prepared beforehand as a program ends.
int append(int fd, const char *line, std::size_t size, const char *header);

// The system's words for an errno value ("No space left on device"); null
// where they cannot be had in a signal handler. Safe in a signal handler.
const char *reasonInHandler(int error);

} // namespace LineAppend
