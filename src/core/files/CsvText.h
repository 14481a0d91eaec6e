#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text as spreadsheets write it, with nothing of any one
// list's columns: records and their fields, a header's columns by name,
// and a field quoted for writing.
namespace CsvText
{

// One record of the text: its fields and the line it starts on.
struct Record {
    int line = 0;
    QStringList fields;
};

// The records of the text: fields part at commas, records at CR LF, LF or
// CR. A field that starts with a quote runs to the next lone quote, and two
// quotes in it stand for one; commas and line ends inside belong to it.
// Throws AppError for a quoted field that is never closed.
QList<Record> records(const QString &text);

// A field as written: quoted when it holds a comma, a quote or a line
// break (its quotes doubled), else as it stands.
QString field(const QString &text);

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
