/*
 * Formats fleet log lines and appends them. header gives the column line for each kind, and line
 * quotes every field through CsvText::field and joins them with commas. check refuses a file whose
 * first line is the other kind's header. Otherwise check, like append, goes through write, which
 * hands the bytes and the header to LineAppend on a freshly opened descriptor.
 */
#include "core/programming/FleetLog.h"

#include "core/files/CsvText.h"
#include "core/files/LineAppend.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <unistd.h>

using CsvText::field;

const char *FleetLog::header(Kind kind)
{
    return kind == Kind::Check ? "time,port,model,band,result,administrator,differences"
                               : "time,port,model,band,result,administrator,backup";
}

QString FleetLog::line(const Entry &entry, Kind kind)
{
    // The time has no zone and a resolution of seconds; only the last column depends on the kind.
    const QStringList fields = {entry.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                entry.port,
                                entry.model,
                                entry.band,
                                entry.result,
                                entry.administrator,
                                kind == Kind::Check ? entry.differences.join(QStringLiteral("; "))
                                                    : QDir::toNativeSeparators(entry.backupPath)};
    QStringList quoted;
    for (const QString &text : fields)
        quoted << field(text);
    return quoted.join(QLatin1Char(','));
}

bool FleetLog::check()
{
    // A log of the other kind is not mixed with this one's lines.
    const Kind other = m_kind == Kind::Check ? Kind::Write : Kind::Check;
    QFile file(m_path);
    // Only the first line, up to 256 bytes, is compared; a file that cannot be opened for reading,
    // such as a missing one, passes on to write, which creates it.
    if (file.open(QIODevice::ReadOnly) &&
        file.readLine(256).trimmed() == QByteArray(header(other))) {
        m_errorString = m_kind == Kind::Check
                            ? QStringLiteral("it is the log of a run that writes radios")
                            : QStringLiteral("it is the log of a run that checks radios");
        return false;
    }
    file.close();
    // Writing nothing proves the file can be opened for appending and gives a new or empty file
    // its header.
    return write(QByteArray());
}

bool FleetLog::append(const Entry &entry)
{
    return write(line(entry, m_kind).toUtf8());
}

bool FleetLog::write(const QByteArray &line)
{
    // Cleared first, so a success leaves no earlier reason behind.
    m_errorString.clear();
    const int fd = LineAppend::open(m_path);
    if (fd < 0) {
        // errno is read straight after the failed open, before another call can change it.
        m_errorString = qt_error_string(errno);
        return false;
    }
    const int error = LineAppend::append(fd, line.isNull() ? nullptr : line.constData(),
                                         size_t(line.size()), header(m_kind));
    ::close(fd);
    // append returns an errno-style code, 0 on success; the descriptor is already closed whatever
    // the result.
    if (error != 0)
        m_errorString = qt_error_string(error);
    return error == 0;
}
