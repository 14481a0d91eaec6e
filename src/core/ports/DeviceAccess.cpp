/*
 * Reads who may read and write a device node: the owner and group from stat, and the users its
 * access ACL grants read and write, through the acl library when built with it, otherwise by
 * parsing getfacl output. of() gathers these for a path, User::current() gathers the running
 * process's effective user and groups, and onlyThroughAcl() compares the two. On systems other
 * than Unix, of() always gives nothing and User::current() gives a user with id 0 and no groups.
 */
#include "core/ports/DeviceAccess.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef KT_HAVE_LIBACL
#include <acl/libacl.h> // acl_get_perm
#include <sys/acl.h>
#endif

namespace
{

bool readsAndWrites(const QString &permissions)
{
    // Only the first two characters count: "rw-" and "rwx" pass, while "r--", "-w-" and a text
    // shorter than two characters do not.
    return permissions.size() >= 2 && permissions.at(0) == QLatin1Char('r') &&
           permissions.at(1) == QLatin1Char('w');
}

#ifdef Q_OS_UNIX
#ifdef KT_HAVE_LIBACL
// The ACL through the acl library. A file system without ACLs gives none.
QList<uint> aclUsersOf(const QByteArray &path)
{
    QList<uint> readWrite;
    acl_t acl = acl_get_file(path.constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return readWrite;
    // With no mask entry the named users stand as found; a mask lacking read or write empties the
    // whole result, whatever order the entries come in.
    bool maskAllows = true;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_permset_t permissions;
        if (acl_get_tag_type(entry, &tag) != 0 || acl_get_permset(entry, &permissions) != 0)
            continue;
        const bool allows =
            acl_get_perm(permissions, ACL_READ) == 1 && acl_get_perm(permissions, ACL_WRITE) == 1;
        if (tag == ACL_MASK) {
            maskAllows = allows;
        } else if (tag == ACL_USER && allows) {
            // The qualifier is an allocated copy of the uid, so it is freed once copied.
            if (auto *id = static_cast<uid_t *>(acl_get_qualifier(entry))) {
                readWrite.append(uint(*id));
                acl_free(id);
            }
        }
    }
    acl_free(acl);
    return maskAllows ? readWrite : QList<uint>();
}
#else
// Without the acl library: what getfacl prints, where it is installed.
QList<uint> aclUsersOf(const QByteArray &path)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"),
                  {QStringLiteral("--numeric"), QStringLiteral("--absolute-names"),
                   QStringLiteral("--omit-header"), QStringLiteral("--"), QFile::decodeName(path)});
    // At most five seconds: a getfacl that is missing, hangs, crashes or exits with an error gives
    // no users.
    if (!getfacl.waitForFinished(5000) || getfacl.exitStatus() != QProcess::NormalExit ||
        getfacl.exitCode() != 0)
        return {};
    return DeviceAccess::aclUsersFromGetfacl(
        QString::fromLocal8Bit(getfacl.readAllStandardOutput()));
}
#endif
#endif

} // namespace

DeviceAccess::User DeviceAccess::User::current()
{
    User user;
#ifdef Q_OS_UNIX
    user.id = uint(::geteuid());
    user.groupIds.append(uint(::getegid()));
    // Asking with a zero size only returns the count; the effective group may then appear twice,
    // which contains() does not mind.
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        QList<gid_t> groups(count);
        const int got = ::getgroups(count, groups.data());
        for (int index = 0; index < got; ++index)
            user.groupIds.append(uint(groups.at(index)));
    }
#endif
    return user;
}

bool DeviceAccess::onlyThroughAcl(const User &user) const
{
    // Example: a node owned by 0 with group 20 and an ACL entry for 1000 gives true for user 1000
    // in group 1000 alone, but false once 1000 is also in group 20.
    return user.id != ownerId && !user.groupIds.contains(groupId) && aclUsers.contains(user.id);
}

std::optional<DeviceAccess> DeviceAccess::of(const QString &devicePath)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(devicePath);
    struct stat status;
    // stat follows symbolic links, so a link's target is the node looked at.
    if (devicePath.isEmpty() || ::stat(path.constData(), &status) != 0)
        return std::nullopt;
    DeviceAccess access;
    access.ownerId = uint(status.st_uid);
    access.groupId = uint(status.st_gid);
    access.aclUsers = aclUsersOf(path);
    return access;
#else
    Q_UNUSED(devicePath);
    return std::nullopt;
#endif
}

QList<uint> DeviceAccess::aclUsersFromGetfacl(const QString &output)
{
    QList<uint> readWrite;
    bool maskAllows = true;
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // "user:1000:rw-\t#effective:r--": the comment is getfacl's own
        // reading of the mask, which is applied below.
        const QString entry = line.section(QLatin1Char('#'), 0, 0).trimmed();
        const QStringList fields = entry.split(QLatin1Char(':'));
        // Blank lines and anything not shaped tag:qualifier:permissions are passed over; the
        // owner's "user::" and "other::" lines fall through both branches below.
        if (fields.size() != 3)
            continue;
        const QString &tag = fields.at(0);
        const QString &qualifier = fields.at(1);
        const bool allows = readsAndWrites(fields.at(2));
        if (tag == QLatin1String("mask") && qualifier.isEmpty()) {
            maskAllows = allows;
        } else if (tag == QLatin1String("user") && !qualifier.isEmpty() && allows) {
            bool numeric = false;
            // A qualifier that is no number (a user name, without --numeric) is dropped.
            const uint id = qualifier.toUInt(&numeric);
            if (numeric)
                readWrite.append(id);
        }
    }
    return maskAllows ? readWrite : QList<uint>();
}
