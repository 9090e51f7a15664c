// The crypt library through its C ABI, loaded as its callers load it.
#include "QuelbCrypt.h"
#include "platform/os/Library.h"
#include "support/TestFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

using testsupport::TestFolder;

namespace {

// Result of one export: the status code and a copy of the returned text, which stays usable after
// the library's buffer is freed.
struct Answer {
    int32_t code;
    QByteArray text;
};

// One call under the convention of the header: the output is freed with the library's FreeString.
Answer Call(const char* exportName, const QByteArray& input)
{
    // Loaded by file name for each call, the way a caller of the C ABI loads it.
    os::Library library(QStringLiteral("QuelbCrypt.dll"));
    char* out = nullptr;
    // Every text export has one signature: an input string, a status code, and a string the
    // library allocates and writes through the second argument, on success and, as later tests
    // check, on failure too.
    const int32_t code = library.Function<QuelbCryptTextFunction>(exportName)(input.constData(), &out);
    // A null output pointer becomes a null QByteArray, so callers can still compare against
    // QByteArray().
    Answer answer{code, out ? QByteArray(out) : QByteArray()};
    // The buffer goes back through the library's own FreeString even when it is null; nullPointers
    // checks that FreeString accepts null.
    library.Function<QuelbCryptFreeFunction>("FreeString")(out);
    return answer;
}

// Text of a call expected to succeed; any other code is logged with its message and yields the
// marker "<failed>", which no expected value equals, so the QCOMPARE that follows fails and the
// log shows why.
QByteArray Ok(const char* exportName, const QByteArray& input)
{
    const Answer answer = Call(exportName, input);
    if (answer.code != QC_OK) qWarning() << exportName << answer.code << answer.text;
    return answer.code == QC_OK ? answer.text : QByteArray("<failed>");
}

// 64 hex digits, that is 32 bytes; other tests derive a second valid key by replacing "00" with
// "01", which keeps both its length and its hex form.
const QByteArray kHexKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

}  // namespace

class TestQuelbCrypt : public QObject {
    Q_OBJECT

    TestFolder FKeys;
    // Path of the valid key written once in initTestCase; init points the library back to it
    // before every test, since several tests switch keys.
    QString FKeyFile;

    // The library finds its key file through this environment variable; encodeName gives the path
    // in the local 8-bit file-name encoding.
    void UseKey(const QString& path) { qputenv(QUELBCRYPT_KEYFILE_ENV, QFile::encodeName(path)); }

private slots:
    // Written with a trailing newline, so the library must accept a line-terminated key file.
    void initTestCase() { FKeyFile = FKeys.Write(QStringLiteral("main.key"), kHexKey + "\n"); }
    void init() { UseKey(FKeyFile); }
    void cleanupTestCase() { qunsetenv(QUELBCRYPT_KEYFILE_ENV); }

    void roundTrip_data()
    {
        // Rows cover empty input, characters of INI syntax, a character outside the BMP (a
        // surrogate pair in UTF-16, four bytes in UTF-8), an embedded CRLF and a 5000-character
        // text.
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << "s3cret";
        QTest::newRow("blanks kept") << "  pass word  ";
        QTest::newRow("ini characters") << "a=b;c#d[e]\"f\"";
        QTest::newRow("spanish") << QStringLiteral("contrase\u00f1a \u00c1rbol");
        QTest::newRow("outside the BMP") << QStringLiteral("key \U0001F511");
        QTest::newRow("line break inside") << "one\r\ntwo";
        QTest::newRow("long") << QString(5000, QLatin1Char('x'));
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        const QByteArray sealed = Ok("Encrypt", plain.toUtf8());
        QVERIFY(sealed.startsWith("QC1:"));
        // The sealed form holds no CR or LF, even for the row whose plain text contains CRLF.
        QVERIFY(!sealed.contains('\n') && !sealed.contains('\r'));
        // Skipped for empty input, because every array contains the empty array.
        if (!plain.isEmpty()) QVERIFY(!sealed.contains(plain.toUtf8()));
        QCOMPARE(QString::fromUtf8(Ok("Decrypt", sealed)), plain);
        // A fresh nonce every time: the same text never encrypts the same way twice.
        QVERIFY(Ok("Encrypt", plain.toUtf8()) != sealed);
    }

    void emptyTextDecryptsWithoutKey()
    {
        // The key file named here does not exist; decrypting the empty text must still succeed
        // with an empty result, so no key is read for it.
        UseKey(FKeys.File(QStringLiteral("absent.key")));
        const Answer answer = Call("Decrypt", "");
        QCOMPARE(answer.code, int32_t(QC_OK));
        QCOMPARE(answer.text, QByteArray());
    }

    void notDecryptable_data()
    {
        QTest::addColumn<QByteArray>("text");
        // QtTest runs init only before test functions, not before their data functions, so it is
        // called here to give Encrypt a valid key.
        init();
        const QByteArray sealed = Ok("Encrypt", "s3cret");
        QByteArray flipped = sealed;
        // Index 10 lies past the four-character "QC1:" prefix; swapping between 'A' and 'B'
        // guarantees the character changes whatever it was.
        flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
        QByteArray otherVersion = sealed;
        // Index 2 is the '1' of "QC1:", so the prefix becomes "QC2:".
        otherVersion[2] = '2';
        QTest::newRow("one character altered") << flipped;
        // Drops the last four characters of the encoded body.
        QTest::newRow("cut short") << sealed.left(sealed.size() - 4);
        QTest::newRow("version changed") << otherVersion;
        // The body alone, without its "QC1:" prefix.
        QTest::newRow("no prefix") << sealed.mid(4);
        QTest::newRow("prefix only") << QByteArray("QC1:");
        QTest::newRow("not base64") << QByteArray("QC1:%%%%");
        QTest::newRow("plain password") << QByteArray("s3cret");
        QTest::newRow("trailing junk") << sealed + "AAAA";
    }
    void notDecryptable()
    {
        QFETCH(QByteArray, text);
        const Answer answer = Call("Decrypt", text);
        QCOMPARE(answer.code, int32_t(QC_ERROR_NOT_DECRYPTABLE));
        // A failure still returns a message, and it must not echo the plain text behind the sealed
        // input.
        QVERIFY(!answer.text.isEmpty());
        QVERIFY(!answer.text.contains("s3cret"));
    }

    void otherKeyCannotDecrypt()
    {
        const QByteArray sealed = Ok("Encrypt", "s3cret");
        // Replacing "00" with "01" yields another well-formed 64-digit hex key, so the failure
        // comes from the wrong key and not from a malformed file.
        UseKey(FKeys.Write(QStringLiteral("other.key"), QByteArray(kHexKey).replace("00", "01")));
        QCOMPARE(Call("Decrypt", sealed).code, int32_t(QC_ERROR_NOT_DECRYPTABLE));
    }

    void keyForms()
    {
        // The same 32 bytes written as upper-case hex or as Base64 are the same key.
        const QByteArray sealed = Ok("Encrypt", "s3cret");
        // The digest depends on the key (see digest), so an equal digest under each form shows the
        // form is read as the same key.
        const QByteArray digest = Ok("Md5", "s3cret");
        const QByteArray raw = QByteArray::fromHex(kHexKey);
        // Forms: upper-case hex with leading blanks and a CRLF ending, and the Base64 of the raw
        // 32 bytes with an LF ending.
        for (const QByteArray& form : {QByteArray("  " + kHexKey.toUpper() + "\r\n"), raw.toBase64() + "\n"}) {
            UseKey(FKeys.Write(QStringLiteral("form.key"), form));
            QCOMPARE(Ok("Decrypt", sealed), QByteArray("s3cret"));
            QCOMPARE(Ok("Md5", "s3cret"), digest);
        }
    }

    void badKey_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("code");
        // A null content means no file is written at all; badKey tells this apart from an empty
        // file by isNull.
        QTest::newRow("missing") << QByteArray() << int(QC_ERROR_KEY_MISSING);
        QTest::newRow("empty file") << QByteArray("\n") << int(QC_ERROR_KEY_INVALID);
        // 62 hex digits, one byte short of the 32 the key needs.
        QTest::newRow("hex too short") << kHexKey.left(62) << int(QC_ERROR_KEY_INVALID);
        // Same length, but 'z' is not a hex digit.
        QTest::newRow("not hex") << QByteArray(kHexKey).replace('a', 'z') << int(QC_ERROR_KEY_INVALID);
        // Well-formed Base64, but of only 31 bytes.
        QTest::newRow("base64 of 31 bytes") << QByteArray(31, 'k').toBase64() << int(QC_ERROR_KEY_INVALID);
        QTest::newRow("a pass phrase") << QByteArray("correct horse battery staple") << int(QC_ERROR_KEY_INVALID);
    }
    void badKey()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, code);
        // Sealed under the valid key set by init, before the key is switched, so Decrypt has a
        // real input to fail on.
        const QByteArray sealed = Ok("Encrypt", "s3cret");
        const QString path =
            content.isNull() ? FKeys.File(QStringLiteral("none.key")) : FKeys.Write(QStringLiteral("bad.key"), content);
        UseKey(path);
        // Each of the three exports that use the key must report the same code.
        for (const auto& [exportName, input] :
             {std::pair<const char*, QByteArray>{"Encrypt", "s3cret"}, {"Decrypt", sealed}, {"Md5", "s3cret"}}) {
            const Answer answer = Call(exportName, input);
            QCOMPARE(answer.code, int32_t(code));
            // The message must name the key file path but contain neither the plain text nor the
            // file's content.
            QVERIFY2(answer.text.contains(QFile::encodeName(path)), answer.text.constData());
            QVERIFY(!answer.text.contains("s3cret"));
            // Only checked for non-blank content, since every text contains the empty array.
            if (!content.trimmed().isEmpty()) QVERIFY(!answer.text.contains(content.trimmed()));
        }
    }

    void keyBesideTheExecutable()
    {
        // With the variable unset or empty, the library falls back to a key file of this name in
        // the executable's folder.
        const QString beside = os::Library::ExecutableFolder() + QStringLiteral("/" QUELBCRYPT_KEYFILE_NAME);
        // A real key file there would be found, and the missing-key outcome could not be observed.
        if (QFile::exists(beside)) QSKIP("a key file of the deployment sits beside the executable");
        // The null array unsets the variable, the empty one sets it to the empty string; both must
        // behave alike.
        for (const QByteArray& unset : {QByteArray(), QByteArray("")}) {
            if (unset.isNull())
                qunsetenv(QUELBCRYPT_KEYFILE_ENV);
            else
                qputenv(QUELBCRYPT_KEYFILE_ENV, unset);
            const Answer answer = Call("Encrypt", "s3cret");
            QCOMPARE(answer.code, int32_t(QC_ERROR_KEY_MISSING));
            QVERIFY2(answer.text.contains(QFile::encodeName(beside)), answer.text.constData());
            // KeyFilePath reports the fallback path even though no file exists there.
            QCOMPARE(Ok("KeyFilePath", ""), QFile::encodeName(beside));
        }
        // Set explicitly, the variable is reported verbatim, with no check that the file exists;
        // init restores the valid key for the next test.
        UseKey(QStringLiteral("/elsewhere/llave.key"));
        QCOMPARE(Ok("KeyFilePath", ""), QByteArray("/elsewhere/llave.key"));
    }

    void digest()
    {
        const QByteArray digest = Ok("Md5", "s3cret");
        // 64 hex digits, i.e. 32 bytes, not the 16 bytes of a plain MD5 despite the export name.
        QCOMPARE(digest.size(), 64);
        QVERIFY(QByteArray::fromHex(digest).toHex() == digest);  // lower-case hex only
        QCOMPARE(Ok("Md5", "s3cret"), digest);                   // deterministic
        QVERIFY(Ok("Md5", "s3creT") != digest);
        // The empty text has a full-length digest of its own.
        QVERIFY(Ok("Md5", "") != digest);
        QCOMPARE(Ok("Md5", "").size(), 64);
        // Not a bare hash of the text: the deployment's key goes into it.
        QVERIFY(digest != QCryptographicHash::hash("s3cret", QCryptographicHash::Md5).toHex());
        QVERIFY(digest != QCryptographicHash::hash("s3cret", QCryptographicHash::Sha256).toHex());
        // A different key changes the digest of the same text.
        UseKey(FKeys.Write(QStringLiteral("other.key"), QByteArray(kHexKey).replace("00", "01")));
        QVERIFY(Ok("Md5", "s3cret") != digest);
    }

    void base64_data()
    {
        // "f" is one byte, so two padding characters; "ñ" is two UTF-8 bytes, so one; 100 bytes
        // give 136 characters, and QByteArray::toBase64 inserts no line breaks.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("one byte") << "f" << QByteArray("Zg==");
        QTest::newRow("three bytes") << "foo" << QByteArray("Zm9v");
        QTest::newRow("spanish") << QStringLiteral("\u00f1") << QByteArray("w7E=");
        QTest::newRow("long, one line") << QString(100, QLatin1Char('a'))
                                        << QByteArray(QByteArray(100, 'a').toBase64());
    }
    void base64()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        // Text goes in as UTF-8 and the decoded bytes are read back as UTF-8.
        QCOMPARE(Ok("EncodeBase64", text.toUtf8()), encoded);
        QCOMPARE(QString::fromUtf8(Ok("DecodeBase64", encoded)), text);
    }

    void base64Rejects_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::newRow("bad character") << QByteArray("Zm9v!") << int(QC_ERROR_NOT_BASE64);
        QTest::newRow("bad padding") << QByteArray("Zg=a") << int(QC_ERROR_NOT_BASE64);
        // The first two rows are malformed Base64; these two decode, to 'a', NUL, 'b' and to the
        // single byte 0xFF, which is not valid UTF-8, so they fail with the text code instead.
        QTest::newRow("NUL inside") << QByteArray("YQBi") << int(QC_ERROR_NOT_TEXT);
        QTest::newRow("not utf-8") << QByteArray("/w==") << int(QC_ERROR_NOT_TEXT);
    }
    void base64Rejects()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        const Answer answer = Call("DecodeBase64", input);
        QCOMPARE(answer.code, int32_t(code));
        QVERIFY(!answer.text.isEmpty());
    }

    void nullPointers()
    {
        os::Library library(QStringLiteral("QuelbCrypt.dll"));
        // CreateKeyFile and KeyFilePath share the text signature of the other exports.
        for (const char* name :
             {"Encrypt", "Decrypt", "Md5", "EncodeBase64", "DecodeBase64", "CreateKeyFile", "KeyFilePath"}) {
            const auto function = library.Function<QuelbCryptTextFunction>(name);
            // A null output pointer is rejected, since there is nowhere to write.
            QCOMPARE(function("x", nullptr), int32_t(QC_ERROR_ARGUMENT));
            char* out = nullptr;
            // A null input is rejected too, yet a message is still allocated and must be freed
            // with FreeString.
            QCOMPARE(function(nullptr, &out), int32_t(QC_ERROR_ARGUMENT));
            QVERIFY(out != nullptr && *out != '\0');
            library.Function<QuelbCryptFreeFunction>("FreeString")(out);
        }
        // FreeString must accept null, as Call relies on.
        library.Function<QuelbCryptFreeFunction>("FreeString")(nullptr);
    }

    void createKeyFile()
    {
        TestFolder folder;
        const QString path = folder.File(QStringLiteral(QUELBCRYPT_KEYFILE_NAME));
        // On success the output echoes the path of the new file.
        QCOMPARE(Ok("CreateKeyFile", QFile::encodeName(path)), QFile::encodeName(path));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // Masking with 0777 keeps only the permission bits: read and write for the owner alone.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray key = file.readAll().trimmed();
        QCOMPARE(key.size(), 64);
        // A fromHex/toHex round trip equal to the input shows 64 lower-case hex digits.
        QCOMPARE(QByteArray::fromHex(key).toHex(), key);

        // The new key works, and differs from another new one.
        UseKey(path);
        QCOMPARE(Ok("Decrypt", Ok("Encrypt", "s3cret")), QByteArray("s3cret"));
        const QString second = folder.File(QStringLiteral("second.key"));
        // A second file made in the same process must hold a different key.
        Ok("CreateKeyFile", QFile::encodeName(second));
        QFile other(second);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QVERIFY(other.readAll().trimmed() != key);
    }

    void createKeyFileNeverReplaces()
    {
        TestFolder folder;
        const QString path = folder.Write(QStringLiteral("existing.key"), kHexKey);
        const Answer answer = Call("CreateKeyFile", QFile::encodeName(path));
        // An existing file is an I/O error, and its bytes stay exactly as written.
        QCOMPARE(answer.code, int32_t(QC_ERROR_IO));
        QVERIFY(answer.text.contains(QFile::encodeName(path)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kHexKey);

        // A path in a missing folder is also an I/O error, while an empty path is an argument
        // error.
        QCOMPARE(Call("CreateKeyFile", QFile::encodeName(folder.File(QStringLiteral("no/such/folder.key")))).code,
                 int32_t(QC_ERROR_IO));
        QCOMPARE(Call("CreateKeyFile", "").code, int32_t(QC_ERROR_ARGUMENT));
    }
};

// Runs the tests under a QCoreApplication with no GUI; the moc include supplies the Q_OBJECT code
// for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestQuelbCrypt)
#include "tst_quelbcrypt.moc"
