/*
 * Splits delimited text into records of fields and quotes fields for writing. separatorOf() picks
 * comma, semicolon or tab by trial-parsing the first record with the same quote rules records()
 * uses, so the chosen separator matches the later parse. Header maps trimmed, lowercased column
 * names to their index, so value() can take a record's field by name.
 */
#include "core/files/CsvText.h"

#include "core/base/AppError.h"

namespace CsvText
{

QChar separatorOf(const QString &text, const char *column)
{
    // The fields of the first record with one separator, quotes read as
    // records() reads them.
    const auto firstFields = [&text](QChar separator) {
        // Starts with one empty field, so a header with no separator yields one field.
        QStringList fields(1);
        bool fieldStart = true;
        bool inQuotes = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (inQuotes) {
                if (c != QLatin1Char('"'))
                    fields.last() += c;
                else if (i + 1 < text.size() && text.at(i + 1) == c)
                    fields.last() += text.at(++i);
                else
                    inQuotes = false;
            } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                // Only the first record counts; line ends inside quotes are taken above and do not
                // stop it.
                break;
            } else if (c == separator) {
                fields << QString();
                fieldStart = true;
            } else {
                // A quote opens quoting only as a field's first character; anywhere else it is
                // kept as text.
                inQuotes = fieldStart && c == QLatin1Char('"');
                fieldStart = false;
                if (!inQuotes)
                    fields.last() += c;
            }
        }
        return fields;
    };
    QChar best = Comma;
    qsizetype most = 0;
    for (const QChar separator : {QChar(Comma), QChar(Semicolon), QChar(Tab)}) {
        const QStringList fields = firstFields(separator);
        // Strictly greater keeps the earlier separator on a tie. For "a;b,freq" and column "freq":
        // comma gives "a;b" and "freq" and matches, semicolon gives "b,freq" and fails, so comma
        // wins.
        if (fields.size() > most && Header(fields).has(column)) {
            best = separator;
            most = fields.size();
        }
    }
    return best;
}

QList<Record> records(const QString &text, QChar separator)
{
    QList<Record> records;
    Record record{1, {}};
    QString field;
    bool inQuotes = false;
    bool fieldQuoted = false; // the field had quotes: it is there even when empty
    int line = 1;
    int quoteLine = 0;
    const qsizetype size = text.size();
    const auto endField = [&] {
        record.fields << field;
        field.clear();
        fieldQuoted = false;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // Taken before the LF of a CR LF is skipped, so that pair ends one line.
        const bool lineEnd = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        // CR LF is one line end.
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        if (inQuotes) {
            if (c == QLatin1Char('"') && i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else if (lineEnd) {
                // Any line end inside quotes becomes one LF and still advances the count, so later
                // records keep true line numbers.
                ++line;
                field += QLatin1Char('\n');
            } else {
                field += c;
            }
            continue;
        }
        // fieldQuoted keeps a quote after a closed quoted field from reopening quoting: "a"b reads
        // as ab.
        if (c == QLatin1Char('"') && field.isEmpty() && !fieldQuoted) {
            inQuotes = true;
            fieldQuoted = true;
            quoteLine = line;
        } else if (c == separator) {
            endField();
        } else if (lineEnd) {
            endField();
            records << record;
            // Each line end outside quotes ends a record, so a blank line gives a record of one
            // empty field.
            record = Record{++line, {}};
        } else {
            field += c;
        }
    }
    if (inQuotes)
        throw AppError(QStringLiteral("The quoted field that starts on line %1 is never closed")
                           .arg(quoteLine));
    // A text ending in a line end adds no empty last record; a last record without one is still
    // kept.
    if (!field.isEmpty() || fieldQuoted || !record.fields.isEmpty()) {
        endField();
        records << record;
    }
    return records;
}

QString field(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Example: a"b is written as "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

Header::Header(const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i) {
        const QString key = names.at(i).trimmed().toLower();
        // For a duplicated name, the first column wins.
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

bool Header::has(const char *name) const
{
    return m_index.contains(QString::fromLatin1(name).toLower());
}

QString Header::value(const Record &record, const char *name) const
{
    const int index = m_index.value(QString::fromLatin1(name).toLower(), -1);
    return index < 0 ? QString() : record.fields.value(index).trimmed();
}

} // namespace CsvText
