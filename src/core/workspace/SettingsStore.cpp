/*
 * Reads and writes the two profile files through ProfileFile. sysini.ini is mapped to and from
 * SystemSettings key by key, and userini.ini holds only the administrator name. Reads of
 * sysini.ini go through readPath, which may pick m_fallbackDir, while every write and each
 * userini.ini access uses m_dir. writeSystem loads whichever sysini.ini readPath finds and then
 * redirects it to m_dir before writing any key.
 */
#include "core/workspace/SettingsStore.h"

#include "core/base/AppPaths.h"
#include "core/base/ProfileFile.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace
{

const QString kSystemFile = QStringLiteral("sysini.ini");
const QString kUserFile = QStringLiteral("userini.ini");
const QString kOpen = QStringLiteral("open");
const QString kList = QStringLiteral("list");
const QString kWrite = QStringLiteral("write");
const QString kCsv = QStringLiteral("csv");

// The key of the i-th band text: comboKey(0) is "combo0" and comboKey(12) is "combo12".
QString comboKey(int index)
{
    return QStringLiteral("combo") + QString::number(index);
}

} // namespace

SettingsStore::SettingsStore(QString dir, QString fallbackDir)
    : m_dir(std::move(dir)), m_fallbackDir(std::move(fallbackDir))
{
}

SettingsStore SettingsStore::forProgram()
{
    return SettingsStore(AppPaths::settingsDir(), AppPaths::firstInstallationDir());
}

QString SettingsStore::systemFilePath() const
{
    return QDir(m_dir).filePath(kSystemFile);
}

QString SettingsStore::userFilePath() const
{
    return QDir(m_dir).filePath(kUserFile);
}

// The own file wins when it exists. Without a fallback folder the own path is returned even when
// no file is there, and the fallback path is returned without checking that it exists.
QString SettingsStore::readPath(const QString &fileName) const
{
    const QString own = QDir(m_dir).filePath(fileName);
    if (QFileInfo::exists(own) || m_fallbackDir.isEmpty())
        return own;
    return QDir(m_fallbackDir).filePath(fileName);
}

QString SettingsStore::cleanName(const QString &name)
{
    // Each code point up to 0x20 (space and the C0 controls) and 0x7f counts as blank. Other
    // whitespace, such as a no-break space, is kept.
    auto isBlank = [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7f; };
    qsizetype first = 0;
    qsizetype last = name.size();
    // Trims both ends only; inner blanks stay. "\t ab c\x01" gives "ab c", and an all-blank name
    // makes first meet last, giving an empty result.
    while (first < last && isBlank(name.at(first)))
        ++first;
    while (last > first && isBlank(name.at(last - 1)))
        --last;
    return name.mid(first, last - first);
}

QString SettingsStore::readAdministrator() const
{
    // The administrator is the user's own: never taken from another folder.
    const ProfileFile file(userFilePath());
    return cleanName(file.readString(QStringLiteral("User"), QStringLiteral("name")));
}

void SettingsStore::writeAdministrator(const QString &name) const
{
    ProfileFile file(userFilePath());
    file.writeString(QStringLiteral("User"), QStringLiteral("name"), cleanName(name));
}

SystemSettings SettingsStore::readSystem() const
{
    const ProfileFile file(readPath(kSystemFile));
    SystemSettings settings;
    settings.port = file.readInt(kOpen, QStringLiteral("com"), 1);
    settings.singlePort = file.readInt(kOpen, QStringLiteral("co_mode"), 0) == 1;
    settings.modelIndex = file.readInt(kOpen, QStringLiteral("M_type"), 0);
    settings.language = file.readInt(kOpen, QStringLiteral("lang"), 1);
    // A negative listcount makes count negative, so no band is read. A count above MaxBands reads
    // only the first MaxBands combo keys.
    const int count = qMin(file.readInt(kList, QStringLiteral("listcount"), 0), MaxBands);
    for (int i = 0; i < count; ++i)
        settings.bands.append(file.readString(kList, comboKey(i), QStringLiteral("400-470MHz")));
    // Taken as stored, not checked against the number of bands read.
    settings.bandIndex = file.readInt(kList, QStringLiteral("listnow"), 0);
    // These yes/no keys count any nonzero value as on, whereas single-port mode needs exactly 1.
    settings.safeWrites = file.readInt(kWrite, QStringLiteral("safe"), 1) != 0;
    settings.fastTransfer = file.readInt(kWrite, QStringLiteral("fast"), 0) != 0;
    settings.previewWrites = file.readInt(kWrite, QStringLiteral("preview"), 1) != 0;
    settings.spreadsheetCsv = file.readInt(kCsv, QStringLiteral("spreadsheet"), 0) != 0;
    settings.keepUncarried = file.readInt(kCsv, QStringLiteral("keep"), 0) != 0;
    // One key per slot, com1 to com16 for the default 16 slots; slot port - 1 holds that port's
    // device.
    for (int port = 1; port <= settings.portDevices.size(); ++port)
        settings.portDevices[port - 1] =
            file.readString(QStringLiteral("ports"), QStringLiteral("com") + QString::number(port));
    return settings;
}

void SettingsStore::writeSystem(const SystemSettings &settings) const
{
    // The first file of our own starts as a copy of the one read so far
    // (the first installation's), with every section, key and comment.
    ProfileFile file(readPath(kSystemFile));
    // setPath after the load sends every following write to m_dir's file, while the content
    // already loaded stays in it.
    file.setPath(systemFilePath());
    file.writeInt(kOpen, QStringLiteral("com"), settings.port);
    file.writeInt(kOpen, QStringLiteral("co_mode"), settings.singlePort ? 1 : 0);
    file.writeInt(kOpen, QStringLiteral("M_type"), settings.modelIndex);
    file.writeInt(kOpen, QStringLiteral("lang"), settings.language);
    file.writeInt(kList, QStringLiteral("listnow"), settings.bandIndex);
    // Combo keys beyond a shorter new count stay in the file but are not read back, since
    // readSystem reads only listcount of them.
    file.writeInt(kList, QStringLiteral("listcount"), int(settings.bands.size()));
    for (int i = 0; i < settings.bands.size(); ++i)
        file.writeString(kList, comboKey(i), settings.bands.at(i));
    file.writeInt(kWrite, QStringLiteral("safe"), settings.safeWrites ? 1 : 0);
    file.writeInt(kWrite, QStringLiteral("fast"), settings.fastTransfer ? 1 : 0);
    file.writeInt(kWrite, QStringLiteral("preview"), settings.previewWrites ? 1 : 0);
    file.writeInt(kCsv, QStringLiteral("spreadsheet"), settings.spreadsheetCsv ? 1 : 0);
    file.writeInt(kCsv, QStringLiteral("keep"), settings.keepUncarried ? 1 : 0);
    // A key the file has, set by the user or by another run, stays as it is.
    const QString ports = QStringLiteral("ports");
    for (int port = 1; port <= settings.chosenPortDevices.size(); ++port) {
        const QString key = QStringLiteral("com") + QString::number(port);
        // Blank-only devices are skipped, and the stored value is the trimmed text.
        const QString device = settings.chosenPortDevices.at(port - 1).trimmed();
        if (!device.isEmpty() && file.readString(ports, key).isEmpty())
            file.writeString(ports, key, device);
    }
}
