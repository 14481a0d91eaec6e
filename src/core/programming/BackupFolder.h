#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

// Where the backups taken before each write are kept, and how they are named
// and thinned out. A backup is an ordinary channel file
// ("2026-12-10_14-05-09_PW-100.q42"); a radio that cannot be read as one (no
// band yet, or a band not in the band list) gets a text file of its raw
// blocks instead ("2026-12-10_14-05-09_PW-100.blocks.txt"). The names sort by
// time.
namespace BackupFolder
{

constexpr int DefaultKeep = 200;
constexpr char ChannelFileSuffix[] = ".q42";
constexpr char BlocksFileSuffix[] = ".blocks.txt";

// ~/.local/share/KT-700/backups on Linux: the user's data folder.
QString defaultDir();

// The name of a backup taken at that time from a radio of that model; the
// n-th backup of the same second and model (n from 2) gets "-n" before the
// suffix.
QString fileName(const QDateTime &time, const QString &model, const char *suffix, int n = 1);

// Creates a new backup file in the folder (made when missing) holding the
// bytes, and returns its path. The name is taken by creating the file
// exclusively, so two writes of the same second, in this process or in
// others sharing the folder, each get a file of their own and neither is
// ever replaced. Throws AppError ("Unable to write to <path>") when no file
// can be created or written whole; a file left half-written is removed.
QString create(const QString &dir, const QDateTime &time, const QString &model, const char *suffix,
               const QByteArray &bytes);

// The raw blocks as our own small text file: a heading line, then one
// "ADDR=HEX" line per block (four and 32 hex digits).
QByteArray blocksFile(const QString &model, const QMap<int, QString> &blocks);
// Reads such a file back; an empty map for anything else.
QMap<int, QString> loadBlocks(const QString &path);

// Deletes the oldest backups (both kinds, by name) beyond the newest keep.
// Returns the paths deleted.
QStringList prune(const QString &dir, int keep = DefaultKeep);

} // namespace BackupFolder
