/*
 * Lists the network file systems mounted on this machine by reading /proc/self/mounts line by
 * line. Each line is split on single spaces. An entry is kept only when its third field, the
 * file-system type, is in the fixed set of network types. Its first field, the source, is
 * unescaped and becomes RemoteName, and a source mounted at several places is listed once.
 */
#include "platform/os/Network.h"

#include <QFile>
#include <QSet>

namespace os {

namespace {

// Mount-table escapes: a blank is "\040", a tab "\011" and so on.
QString Unescape(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash followed by three octal digits becomes one byte, so "\040" gives 32 and i
        // then skips the three digits. A backslash whose next three characters are not octal is
        // copied as it is.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int v = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(v));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromLocal8Bit(out);
}

}  // namespace

QList<NetworkResource> NetworkResources(quint32 resourceType)
{
    QList<NetworkResource> result;
    // Printers and any other type give an empty list without the mount table being read.
    if (resourceType != RESOURCETYPE_ANY && resourceType != RESOURCETYPE_DISK) return result;
    static const QSet<QByteArray> networkTypes = {"cifs",  "smb3",        "smbfs", "nfs", "nfs4", "fuse.sshfs",
                                                  "davfs", "fuse.davfs2", "9p",    "afs", "ncpfs"};
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly)) return result;
    QSet<QString> seen;
    while (!mounts.atEnd()) {
        const QList<QByteArray> fields = mounts.readLine().trimmed().split(' ');
        if (fields.size() < 3 || !networkTypes.contains(fields[2])) continue;
        const QString remote = Unescape(fields[0]);
        if (seen.contains(remote)) continue;
        seen.insert(remote);
        result.append(NetworkResource{remote, RESOURCEDISPLAYTYPE_SHARE});
    }
    return result;
}

}  // namespace os
