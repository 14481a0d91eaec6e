#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

// A fault of the disk under a log, made and lifted while a run appends to
// it: the disk full, the file size limit reached in the middle of a line,
// the log's folder made read-only with the log moved away (rotated, say).
// The log lies in a folder of its own; for a full disk it is a link to the
// file, which the fault points at /dev/full, where every write fails with
// ENOSPC, so another process appending to the log meets the fault too.
class LogFault
{
public:
    enum Kind { DiskFull, SizeLimit, ReadOnlyFolder };

    LogFault(Kind kind, const QString &dir)
        : m_kind(kind), m_folder(QDir(dir).filePath(QStringLiteral("logs"))),
          m_log(QDir(m_folder).filePath(QStringLiteral("fleet-log.csv"))),
          m_file(kind == DiskFull ? QDir(m_folder).filePath(QStringLiteral("lines.csv")) : m_log)
    {
        QDir().mkpath(m_folder);
        if (kind == DiskFull)
            QFile::link(m_file, m_log);
    }
    ~LogFault() { lift(); }
    LogFault(const LogFault &) = delete;
    LogFault &operator=(const LogFault &) = delete;

    // The path to log to; the file itself, once the fault is lifted.
    QString log() const { return m_log; }
    QString file() const { return m_file; }
    // The errno of a write while the fault lasts.
    int error() const { return m_kind == DiskFull ? ENOSPC : m_kind == SizeLimit ? EFBIG : EACCES; }

    // Makes the fault; false when it cannot be made here (a privileged user
    // still writes into a read-only folder).
    bool apply()
    {
        m_applied = true;
        switch (m_kind) {
        case DiskFull:
            QFile::remove(m_log);
            return QFile::link(QStringLiteral("/dev/full"), m_log);
        case SizeLimit: {
            // Ten bytes more than the log holds: the next line is cut short.
            m_oldXfsz = std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
            rlimit limit = m_oldLimit;
            limit.rlim_cur = rlim_t(QFileInfo(m_log).size() + 10);
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        case ReadOnlyFolder: {
            QFile::rename(m_log, movedAway());
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
            QFile probe(QDir(m_folder).filePath(QStringLiteral("probe")));
            const bool privileged = probe.open(QIODevice::WriteOnly);
            if (privileged)
                probe.remove();
            return !privileged;
        }
        }
        return false;
    }

    void lift()
    {
        if (!m_applied)
            return;
        m_applied = false;
        switch (m_kind) {
        case DiskFull:
            QFile::remove(m_log);
            QFile::link(m_file, m_log);
            break;
        case SizeLimit:
            ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldXfsz);
            break;
        case ReadOnlyFolder:
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            if (!QFileInfo::exists(m_log))
                QFile::rename(movedAway(), m_log);
            break;
        }
    }

private:
    QString movedAway() const { return m_folder + QStringLiteral("-moved-away.csv"); }

    Kind m_kind;
    QString m_folder;
    QString m_log;
    QString m_file;
    bool m_applied = false;
    rlimit m_oldLimit{};
    void (*m_oldXfsz)(int) = SIG_DFL;
};
