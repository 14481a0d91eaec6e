#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text as spreadsheets write it, with nothing of any one
// list's columns: records and their fields, a header's columns by name,
// and a field quoted for writing. A spreadsheet set up for a language with
// a decimal comma parts its fields at semicolons instead, and some programs
// save with tabs: the separator is any of the three.
namespace CsvText
{

// The separators a list may use; the comma is the format's own.
constexpr char16_t Comma = u',';
constexpr char16_t Semicolon = u';';
constexpr char16_t Tab = u'\t';

// One record of the text: its fields and the line it starts on.
struct Record {
    int line = 0;
    QStringList fields;
};

// The separator of a list whose first record, its header, names the
// column (blanks and case aside): of comma, semicolon and tab, the one that
// parts the header so that a field is the column; of several, the one that
// gives the most fields; the comma when none does.
QChar separatorOf(const QString &text, const char *column);

// The records of the text: fields part at the separator, records at CR LF,
// LF or CR. A field that starts with a quote runs to the next lone quote,
// and two quotes in it stand for one; separators and line ends inside
// belong to it. Throws AppError for a quoted field that is never closed.
QList<Record> records(const QString &text, QChar separator = Comma);

// A field as written: quoted when it holds the separator, a quote or a line
// break (its quotes doubled), else as it stands.
QString field(const QString &text, QChar separator = Comma);

// The columns of a header record, by name: blanks around a name and its
// case do not count; the first of two columns of one name is used.
class Header
{
public:
    explicit Header(const QStringList &names);
    bool has(const char *name) const;
    // The record's field of the column, without blanks around it; empty when
    // the text has no such column or the record is short.
    QString value(const Record &record, const char *name) const;

private:
    QHash<QString, int> m_index;
};

} // namespace CsvText
