#pragma once

#include <QList>
#include <QString>
#include <optional>

// Who may read and write a device node: its owner, its group, and the users
// its POSIX access ACL names. A desktop session manager gives the user at the
// seat an ACL entry of their own on devices tagged for it (the package's udev
// rule tags the cable adapters so), which opens a cable to a user who is in
// no group for it. Only Unix systems are looked at; elsewhere nothing is
// known.
struct DeviceAccess {
    uint ownerId = 0;
    uint groupId = 0;
    // The users the ACL lets read and write the device, after its mask.
    QList<uint> aclUsers;

    // A user and the groups the user is in.
    struct User {
        uint id = 0;
        QList<uint> groupIds; // primary and supplementary
        static User current();
    };

    // Whether the user may read and write the device through an ACL entry
    // of their own alone: neither its owner nor in its group.
    bool onlyThroughAcl(const User &user) const;

    // The device the path leads to; nothing when it cannot be looked at.
    static std::optional<DeviceAccess> of(const QString &devicePath);

    // The users that `getfacl --numeric` output lets read and write, after
    // the mask: "user:1000:rw-" lines, the "mask::" line; comments, the
    // owner's own entry and the other entries are passed over.
    static QList<uint> aclUsersFromGetfacl(const QString &output);
};
