#pragma once
// The user's known folders and the process's environment.
#include <QByteArray>
#include <QString>

namespace os {

// The user's documents folder; may not exist yet.
QString DocumentsFolder();
// The user's home folder.
QString HomeFolder();
// The user's folder of data shared between programs (~/.local/share); empty when the system names none.
QString SharedDataFolder();
// The value of an environment variable, as its bytes; null when it is not set.
QByteArray EnvironmentValue(const char* name);

}  // namespace os
