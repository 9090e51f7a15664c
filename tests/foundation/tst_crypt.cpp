/*
 * Tests the TQuelbCrypt helpers: Base64 with Encode and Decode, the XOR cipher, and the operations
 * that go through the shared crypt library, which is loaded for a single call and unloaded
 * afterwards unless a session holds it. A key file written in initTestCase serves the whole run;
 * tests that need no key repoint the environment variable and restore it. An unfindable library is
 * simulated with ScopedLibrarySearch on an empty folder, and an absent export with a partial build
 * copied under the real library's name. Loaded asks dlopen whether the library is still in the
 * process.
 */
#include "foundation/Quelb.Crypt.h"

#include "QuelbCrypt.h"
#include "platform/os/Library.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QtTest>

#include <dlfcn.h>
#include <functional>

using testsupport::TestFolder;

namespace {

QString Partial(const TestFolder& folder)
{
    // Copies the partial build next to the test under the name the real library is loaded by, so
    // searching this folder finds it; the copy's result is not checked.
    const QString target = folder.File(QStringLiteral("libQuelbCrypt.so"));
    QFile::copy(os::Library::ExecutableFolder() + QStringLiteral("/libQuelbCryptPartial.so"), target);
    return target;
}

bool Loaded(const QString& path)
{
    // With RTLD_NOLOAD dlopen returns a handle only if the library is already loaded, and loads
    // nothing; the extra reference it takes is released at once.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Builds a string from UTF-16 code units, for expected values made of control characters.
QString Chars(std::initializer_list<int> codes)
{
    QString text;
    for (const int code : codes) text += QChar(char16_t(code));
    return text;
}

using Operation = std::function<QString()>;

}  // namespace

// Registers the function type so QtTest data columns can hold operations.
Q_DECLARE_METATYPE(Operation)

class TestCrypt : public QObject {
    Q_OBJECT

    TestFolder FKeys;

private slots:
    void initTestCase()
    {
        // A key file of 32 bytes written as hex text, used for every test unless one repoints the
        // variable.
        qputenv(QUELBCRYPT_KEYFILE_ENV,
                QFile::encodeName(FKeys.Write(QStringLiteral("test.key"), QByteArray(32, '\x5a').toHex())));
    }
    void cleanupTestCase() { qunsetenv(QUELBCRYPT_KEYFILE_ENV); }

    // Pairs a text with its expected encoding; the utf-8 row shows that text is encoded from its
    // UTF-8 bytes.
    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("ascii") << "Quelb"
                               << "UXVlbGI=";
        QTest::newRow("utf-8") << QStringLiteral("a\u00f1o") << "YcOxbw==";
        // 57 bytes encode to exactly 76 characters, so one full line carries no line break.
        QTest::newRow("57 bytes, one full line")
            << QString(57, QLatin1Char('x')) << QString(QByteArray(57, 'x').toBase64());
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(TQuelbCrypt::Encode(text), encoded);
        QCOMPARE(TQuelbCrypt::Decode(encoded), text);
    }

    void encodeBreaksLines()
    {
        const QString text = QStringLiteral("\u00c1rbol de contrase\u00f1as ").repeated(12);
        const QString encoded = TQuelbCrypt::Encode(text);
        // Lines are 76 characters joined by CR LF; here 21 characters of 23 UTF-8 bytes, repeated
        // 12 times, give 276 bytes and 368 characters, four full lines and a last one of 64.
        const QStringList lines = encoded.split(QStringLiteral("\r\n"));
        QVERIFY(lines.size() > 2);
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) QCOMPARE(lines[i].size(), 76);
        QVERIFY(lines.last().size() <= 76 && !lines.last().contains(QLatin1Char('\n')));
        // Joining the lines gives plain Base64 of the UTF-8 bytes, and Decode accepts the broken
        // lines.
        QCOMPARE(QString(lines.join(QString())), QString(text.toUtf8().toBase64()));
        QCOMPARE(TQuelbCrypt::Decode(encoded), text);
    }

    void decodeRejects()
    {
        // A character outside the alphabet, a character after padding and a non-ASCII character
        // each make Decode throw EConvertError.
        for (const QString& bad : {QStringLiteral("Zm9v!"), QStringLiteral("Zg=a"), QStringLiteral("Zm9\u00f1")})
            QVERIFY_THROWS_EXCEPTION(rtl::EConvertError, TQuelbCrypt::Decode(bad));
    }

    void encriptaXOR_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty text") << QString() << "k" << QString();
        // The first character goes with the key's second one; the key's first comes last in each round.
        QTest::newRow("two-character key") << "AAAA"
                                           << "\x01\x02" << Chars({0x41 ^ 2, 0x41 ^ 1, 0x41 ^ 2, 0x41 ^ 1});
        // With three key characters, text positions 0, 1 and 2 use key positions 1, 2 and 0.
        QTest::newRow("three-character key") << "AAA"
                                             << "\x01\x02\x04" << Chars({0x41 ^ 2, 0x41 ^ 4, 0x41 ^ 1});
        // A space is 0x20, which flips the case of ASCII letters, turning abc into ABC.
        QTest::newRow("one-character key") << "abc"
                                           << " "
                                           << "ABC";
        // Whole 16-bit units are combined: 0x00F1 XOR 0x0100 gives 0x01F1.
        QTest::newRow("16-bit characters")
            << QStringLiteral("\u00f1") << QStringLiteral("\u0100") << QStringLiteral("\u01f1");
    }
    void encriptaXOR()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(TQuelbCrypt::EncriptaXOR(text, key), expected);
        // XOR undoes itself, so the same key applied to the result restores the text.
        QCOMPARE(TQuelbCrypt::EncriptaXOR(expected, key), text);
    }

    void xorNeedsAKey()
    {
        // An empty key throws EQuelbCrypt.
        QVERIFY_THROWS_EXCEPTION(EQuelbCrypt, TQuelbCrypt::EncriptaXOR(QStringLiteral("abc"), QString()));
    }

    void throughTheLibrary()
    {
        const QString password = QStringLiteral("contrase\u00f1a");
        const QString sealed = TQuelbCrypt::Encrypt(password);
        // The encrypted text sits on one line and does not contain the password.
        QVERIFY(!sealed.contains(password) && !sealed.contains(QLatin1Char('\n')));
        QCOMPARE(TQuelbCrypt::Decrypt(sealed), password);
        // An empty password round-trips, and an empty input decrypts to empty.
        QCOMPARE(TQuelbCrypt::Decrypt(TQuelbCrypt::Encrypt(QString())), QString());
        QCOMPARE(TQuelbCrypt::Decrypt(QString()), QString());
        QCOMPARE(TQuelbCrypt::Md5(password), TQuelbCrypt::Md5(password));
        // Md5 gives the same result for the same input, 64 characters long.
        QCOMPARE(TQuelbCrypt::Md5(password).size(), 64);
        // EncodeBase64 through the library agrees with Qt's Base64 of the UTF-8 bytes.
        QCOMPARE(TQuelbCrypt::EncodeBase64(password), QString(password.toUtf8().toBase64()));
        QCOMPARE(TQuelbCrypt::DecodeBase64(TQuelbCrypt::EncodeBase64(password)), password);
        // Loaded for the call only.
        QVERIFY(!Loaded(os::Library::ExecutableFolder() + QStringLiteral("/libQuelbCrypt.so")));
    }

    // A session loads the library at its first call and keeps it for the calls after (found or not by then);
    // a library it can't find fails that call only, a missing key still fails, and its end unloads it.
    void sesion()
    {
        const QString path = os::Library::ExecutableFolder() + QStringLiteral("/libQuelbCrypt.so");
        const QString sealed = TQuelbCrypt::Encrypt(QStringLiteral("s3cret"));
        {
            // Constructing the session loads nothing; its first library call does.
            const TQuelbCryptSesion sesion;
            QVERIFY(!Loaded(path));
            {
                TestFolder empty;
                os::ScopedLibrarySearch search({empty.Path()});
                // That first call fails while the library can't be found, and the session holds
                // nothing, so a later call loads it.
                QVERIFY_THROWS_EXCEPTION(rtl::EOSError, TQuelbCrypt::Decrypt(sealed));
            }
            QCOMPARE(TQuelbCrypt::Decrypt(sealed), QStringLiteral("s3cret"));
            QVERIFY(Loaded(path));
            {
                TestFolder empty;
                os::ScopedLibrarySearch search({empty.Path()});
                // Once loaded, the session's library serves calls even with the search restricted
                // to an empty folder.
                QCOMPARE(TQuelbCrypt::Decrypt(TQuelbCrypt::Encrypt(QStringLiteral("otra"))), QStringLiteral("otra"));
            }
            const QByteArray previous = qgetenv(QUELBCRYPT_KEYFILE_ENV);
            TestFolder nowhere;
            qputenv(QUELBCRYPT_KEYFILE_ENV, QFile::encodeName(nowhere.File(QStringLiteral("missing.key"))));
            // A key file that cannot be found still fails inside the session.
            QVERIFY_THROWS_EXCEPTION(EQuelbCrypt, TQuelbCrypt::Decrypt(sealed));
            qputenv(QUELBCRYPT_KEYFILE_ENV, previous);
        }
        // Ending the session unloads the library, so the next call searches again and fails.
        QVERIFY(!Loaded(path));
        TestFolder empty;
        os::ScopedLibrarySearch search({empty.Path()});
        QVERIFY_THROWS_EXCEPTION(rtl::EOSError, TQuelbCrypt::Decrypt(sealed));
    }

    // Each row is one library operation; its data tag is the name the error message must contain
    // when the export is absent.
    void libraryFailures_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::newRow("Encrypt") << Operation([] { return TQuelbCrypt::Encrypt(QStringLiteral("x")); });
        QTest::newRow("Decrypt") << Operation([] { return TQuelbCrypt::Decrypt(QStringLiteral("x")); });
        QTest::newRow("Md5") << Operation([] { return TQuelbCrypt::Md5(QStringLiteral("x")); });
        QTest::newRow("EncodeBase64") << Operation([] { return TQuelbCrypt::EncodeBase64(QStringLiteral("x")); });
        QTest::newRow("DecodeBase64") << Operation([] { return TQuelbCrypt::DecodeBase64(QStringLiteral("eA==")); });
    }
    void libraryFailures()
    {
        QFETCH(Operation, operation);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        {
            TestFolder empty;
            os::ScopedLibrarySearch search({empty.Path()});
            try {
                operation();
                QFAIL("ran without the library");
            } catch (const rtl::EOSError& e) {
                // Without the library each operation throws the OS error for a module not found,
                // naming the library file.
                QCOMPARE(e.ErrorCode(), os::ErrorModuleNotFound);
                QVERIFY2(e.Message().contains(QStringLiteral("libQuelbCrypt.so")), qPrintable(e.Message()));
            }
        }
        // A library without the export: the system's error, and the library is unloaded again.
        TestFolder folder;
        const QString path = Partial(folder);
        os::ScopedLibrarySearch search({folder.Path()});
        // The partial build exports Md5, returning the fixed text partial; every other operation
        // lacks its export and fails.
        if (name == QStringLiteral("Md5")) {
            QCOMPARE(operation(), QStringLiteral("partial"));
        } else {
            try {
                operation();
                QFAIL("ran without the export");
            } catch (const rtl::EOSError& e) {
                // The system's error for a procedure not found, with the operation's name in the
                // message.
                QCOMPARE(e.ErrorCode(), os::ErrorProcNotFound);
                QVERIFY2(e.Message().contains(name), qPrintable(e.Message()));
            }
        }
        // Even after a failed lookup the library is unloaded.
        QVERIFY(!Loaded(path));
    }

    void libraryErrors()
    {
        const QString sealed = TQuelbCrypt::Encrypt(QStringLiteral("s3cret"));
        QString tampered = sealed;
        // Changes the ninth character, A to B and anything else to A, so the text always differs
        // from the sealed one.
        tampered[8] = tampered[8] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        try {
            TQuelbCrypt::Decrypt(tampered);
            QFAIL("decrypted an altered text");
        } catch (const EQuelbCrypt& e) {
            QCOMPARE(e.Codigo(), int(QC_ERROR_NOT_DECRYPTABLE));
            // The class name reads EQuelbCrypt, and the message is non-empty but does not contain
            // the password.
            QCOMPARE(e.ClassName(), QStringLiteral("EQuelbCrypt"));
            QVERIFY(!e.Message().isEmpty() && !e.Message().contains(QStringLiteral("s3cret")));
        }
        // A decryption error unloads the library too.
        QVERIFY(!Loaded(os::Library::ExecutableFolder() + QStringLiteral("/libQuelbCrypt.so")));

        const QByteArray previous = qgetenv(QUELBCRYPT_KEYFILE_ENV);
        TestFolder nowhere;
        qputenv(QUELBCRYPT_KEYFILE_ENV, QFile::encodeName(nowhere.File(QStringLiteral("missing.key"))));
        // Encrypt, Decrypt and Md5 each need the key, and each names the key file it could not
        // find in its message.
        for (const Operation& operation : {Operation([] { return TQuelbCrypt::Encrypt(QStringLiteral("s3cret")); }),
                                           Operation([&] { return TQuelbCrypt::Decrypt(sealed); }),
                                           Operation([] { return TQuelbCrypt::Md5(QStringLiteral("s3cret")); })}) {
            try {
                operation();
                QFAIL("worked without a key");
            } catch (const EQuelbCrypt& e) {
                QCOMPARE(e.Codigo(), int(QC_ERROR_KEY_MISSING));
                QVERIFY2(e.Message().contains(QStringLiteral("missing.key")), qPrintable(e.Message()));
            }
        }
        qputenv(QUELBCRYPT_KEYFILE_ENV, previous);
        // DecodeBase64 rejects non-Base64 input with EQuelbCrypt, and Encrypt rejects a text with
        // an embedded NUL the same way.
        QVERIFY_THROWS_EXCEPTION(EQuelbCrypt, TQuelbCrypt::DecodeBase64(QStringLiteral("not base64!")));
        QVERIFY_THROWS_EXCEPTION(EQuelbCrypt, TQuelbCrypt::Encrypt(QString::fromUtf8("a\0b", 3)));
    }
};

QTEST_GUILESS_MAIN(TestCrypt)
#include "tst_crypt.moc"
