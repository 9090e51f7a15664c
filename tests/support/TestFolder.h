#pragma once
// A fresh temporary folder per test case, removed afterwards.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TestFolder {
public:
    TestFolder();
    QString Path() const { return FDir.path(); }
    QString File(const QString& name) const { return FDir.filePath(name); }
    // Writes `content` (UTF-8) to a file in the folder and returns its path.
    QString Write(const QString& name, const QByteArray& content) const;

private:
    QTemporaryDir FDir;
};

// Folder of screenshots and other artefacts tests leave for people to look at (under the build folder).
QString ArtefactFolder();

}  // namespace testsupport
