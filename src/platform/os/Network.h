#pragma once
// Network resources the machine uses: on Linux these are the mounted network shares.
#include <QList>
#include <QString>

namespace os {

// Resource types (what to list) and display types (what an entry is) of network resources.
inline constexpr quint32 RESOURCETYPE_ANY = 0;
inline constexpr quint32 RESOURCETYPE_DISK = 1;
inline constexpr quint32 RESOURCETYPE_PRINT = 2;
inline constexpr quint32 RESOURCEDISPLAYTYPE_GENERIC = 0;
inline constexpr quint32 RESOURCEDISPLAYTYPE_DOMAIN = 1;
inline constexpr quint32 RESOURCEDISPLAYTYPE_SERVER = 2;
inline constexpr quint32 RESOURCEDISPLAYTYPE_SHARE = 3;

struct NetworkResource {
    QString RemoteName;  // "//server/share" (SMB) or "server:/path" (NFS) as the mount table names it
    quint32 DisplayType = RESOURCEDISPLAYTYPE_SHARE;
};

// The mounted network file systems (SMB, NFS, and the like) from the mount table; disk resources only, so
// asking for printers gives nothing.
QList<NetworkResource> NetworkResources(quint32 resourceType);

}  // namespace os
