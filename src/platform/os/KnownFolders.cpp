/*
 * Hands back Qt's answers unchanged: the QStandardPaths writable locations, which are not created
 * here, and qgetenv, which gives a null QByteArray for an unset variable.
 */
#include "platform/os/KnownFolders.h"

#include <QStandardPaths>

namespace os {

QString DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString HomeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

QString SharedDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QByteArray EnvironmentValue(const char* name)
{
    return qgetenv(name);
}

}  // namespace os
