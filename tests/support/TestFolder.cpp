/*
 * Each TestFolder owns a uniquely named directory made from the XXXXXX template under the system
 * temp path. QTemporaryDir deletes it with everything inside when the object dies.
 */
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>

namespace testsupport {

TestFolder::TestFolder() : FDir(QDir::tempPath() + QStringLiteral("/vrx03-test-XXXXXX"))
{
}

QString TestFolder::Write(const QString& name, const QByteArray& content) const
{
    const QString path = File(name);
    QFile f(path);
    // A file that cannot be opened is skipped silently; the path is returned anyway.
    if (f.open(QIODevice::WriteOnly)) f.write(content);
    return path;
}

QString ArtefactFolder()
{
    const QString path = QStringLiteral(VRX_BINARY_DIR "/artefacts");
    QDir().mkpath(path);
    return path;
}

}  // namespace testsupport
