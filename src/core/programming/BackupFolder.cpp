/*
 * Names, writes, reads and thins out the backup files. fileName builds a stem from the time and
 * model, and create claims the first free numbered name by creating the file exclusively, then
 * syncs the bytes to the disk. blocksFile and loadBlocks turn raw blocks into the
 * heading-plus-lines text and back. prune deletes the oldest files by name. The time comes first
 * in the name and has a fixed width, so sorting by name puts older seconds first.
 */
#include "core/programming/BackupFolder.h"

#include "core/base/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <io.h>
// _commit is the Windows call that flushes a file descriptor to the disk, so the same ::fsync line
// below works on both platforms.
#define fsync _commit
#else
#include <unistd.h>
#endif

namespace
{

constexpr char kBlocksHeading[] = "KT-100 radio blocks";

bool isBackup(const QString &name)
{
    // Both suffixes count, so prune thins channel files and block files as one list.
    return name.endsWith(QLatin1String(BackupFolder::ChannelFileSuffix)) ||
           name.endsWith(QLatin1String(BackupFolder::BlocksFileSuffix));
}

} // namespace

namespace BackupFolder
{

QString defaultDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/KT-700/backups");
}

QString fileName(const QDateTime &time, const QString &model, const char *suffix, int n)
{
    // Only characters every file system takes in the model's part.
    QString safeModel = model;
    // Example: model "PW 100/A" becomes "PW_100_A"; letters outside ASCII pass, since
    // isLetterOrNumber accepts them.
    for (QChar &c : safeModel) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')))
            c = QLatin1Char('_');
    }
    const QString stem = time.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss_")) + safeModel;
    // An n of 1 adds nothing, so the first backup of a second has the plain name; an n of 3 adds
    // "-3".
    const QString number = n > 1 ? QStringLiteral("-%1").arg(n) : QString();
    return stem + number + QLatin1String(suffix);
}

QString create(const QString &dir, const QDateTime &time, const QString &model, const char *suffix,
               const QByteArray &bytes)
{
    // A folder that cannot be made shows up as the failed open below, which throws.
    QDir().mkpath(dir);
    // Tried in turn until one can be created: an existing name, whoever made
    // it, fails the exclusive creation and the next number is tried.
    constexpr int kMostPerSecond = 1000;
    for (int n = 1; n <= kMostPerSecond; ++n) {
        const QString path = QDir(dir).filePath(fileName(time, model, suffix, n));
        QFile file(path);
        // NewOnly fails when the name exists; a failed open with no file at that name is some
        // other error and throws at once instead of trying further numbers.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue;
            throw AppError::unableToWrite(QDir::toNativeSeparators(path));
        }
        // && stops at the first failure: a short write, a failed flush or a failed fsync each
        // leave the file marked as not whole.
        const bool whole =
            file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
        file.close();
        // close() flushes too and can fail, which error() then reports.
        if (!whole || file.error() != QFileDevice::NoError) {
            QFile::remove(path);
            throw AppError::unableToWrite(QDir::toNativeSeparators(path));
        }
        return path;
    }
    // All 1000 names of that second are taken; the error names the plain, unnumbered name.
    throw AppError::unableToWrite(
        QDir::toNativeSeparators(QDir(dir).filePath(fileName(time, model, suffix))));
}

QByteArray blocksFile(const QString &model, const QMap<int, QString> &blocks)
{
    // Lines end in CR LF; the model goes in as UTF-8, the blocks as Latin-1.
    QByteArray bytes = QByteArray(kBlocksHeading) + "\r\nmodel=" + model.toUtf8() + "\r\n";
    // QMap iterates keys in ascending order, so addresses come out sorted; the whole line is
    // upper-cased, so key 0x1a0 with value "ab12" gives "01A0=AB12".
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it)
        bytes += QStringLiteral("%1=%2\r\n")
                     .arg(it.key(), 4, 16, QLatin1Char('0'))
                     .arg(it.value())
                     .toUpper()
                     .toLatin1();
    return bytes;
}

QMap<int, QString> loadBlocks(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB are read; splitting on LF keeps each CR, which trimmed() removes below.
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != kBlocksHeading)
        return {};
    QMap<int, QString> blocks;
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        const int equals = int(line.indexOf('='));
        bool ok = false;
        // Only a line whose '=' is the fifth character and whose first four characters parse as
        // hex counts, so the heading and the "model=" line are skipped; the value is taken as it
        // stands.
        const int address = equals == 4 ? line.left(4).toInt(&ok, 16) : -1;
        if (ok)
            blocks.insert(address, QString::fromLatin1(line.mid(5)));
    }
    return blocks;
}

QStringList prune(const QString &dir, int keep)
{
    QStringList names = QDir(dir).entryList(QDir::Files, QDir::Name);
    names.removeIf([](const QString &name) { return !isBackup(name); });
    QStringList deleted;
    // Names are sorted oldest first, so the first size minus keep are deleted: with keep 200 and
    // 205 files, indices 0 to 4 go. A file that cannot be removed is skipped and not listed.
    for (qsizetype i = 0; i + keep < names.size(); ++i) {
        const QString path = QDir(dir).filePath(names.at(i));
        if (QFile::remove(path))
            deleted << path;
    }
    return deleted;
}

} // namespace BackupFolder
