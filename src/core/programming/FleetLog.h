#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The record of a fleet run: one CSV line per radio, appended and synced to
// the disk as soon as the radio is done, so that a crash never loses the
// lines before it. A line is written whole or not at all (a full disk cuts
// the file back), and never glued to a last line without its line end, so
// the file always ends with a whole line. A new (or empty) file gets the
// header line first. A run that checks radios keeps a log of its own kind:
// its last column holds the differences found instead of the backup, so
// the two kinds never share a file.
class FleetLog
{
public:
    enum class Kind { Write, Check };

    struct Entry {
        QDateTime time;
        QString port;
        QString model;
        QString band;
        QString result;        // "written", "verified" or "failed: <reason>"; "same", "differs: N"
        QString administrator; // the one written; for a check, the one the radio holds
        QString backupPath;
        QStringList differences; // a check: what the radio holds that the file does not
    };

    static const char *header(Kind kind = Kind::Write);

    explicit FleetLog(QString path, Kind kind = Kind::Write) : m_path(std::move(path)), m_kind(kind)
    {
    }
    QString path() const { return m_path; }

    // Whether the file can be appended to (created with its header when
    // missing); false with errorString() when not, also when it is a log
    // of the other kind.
    bool check();
    // Appends the entry's line; false with errorString() (the system's
    // reason) when it cannot, and then nothing of it is in the file.
    bool append(const Entry &entry);
    QString errorString() const { return m_errorString; }

    // One CSV line without its line end; fields with a comma, a quote or a
    // line break are quoted.
    static QString line(const Entry &entry, Kind kind = Kind::Write);

private:
    // Appends the line (null: only the header of an empty file).
    bool write(const QByteArray &line);

    QString m_path;
    Kind m_kind = Kind::Write;
    QString m_errorString;
};
