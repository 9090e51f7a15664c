#pragma once
// Points the crypt library at a key of the test's own for the lifetime of the object.
#include "support/TestFolder.h"

#include <QuelbCrypt.h>
#include <QFile>

namespace testsupport {

class TestKey {
public:
    TestKey()
    {
        qputenv(QUELBCRYPT_KEYFILE_ENV,
                QFile::encodeName(FFolder.Write(QStringLiteral("test.key"), QByteArray(32, '\x5a').toHex())));
    }
    ~TestKey() { qunsetenv(QUELBCRYPT_KEYFILE_ENV); }

private:
    TestFolder FFolder;
};

}  // namespace testsupport
