// The suite's crypt library: authenticated encryption, the password digest and Base64, behind a C ABI.
// See include/QuelbCrypt.h for the calling convention and the key file.
#include "QuelbCrypt.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringDecoder>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The prefix is passed to GCM as associated data, and decryption rejects any text that lacks it;
// changing it would leave every stored text unreadable.
constexpr char kPrefix[] = "QC1:";  // version of the encrypted form; also authenticated as associated data
// Sealed layout: a 12-byte nonce, then ciphertext as long as the plaintext, then a 16-byte tag.
// For example, 5 plaintext bytes give 33 bytes, which are 44 Base64 characters, or 48 with the
// prefix.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
// Changing the iteration count changes every digest, so digests already stored would no longer
// match.
constexpr int kDigestIterations = 100000;
constexpr qint64 kMaxKeyFileBytes = 4096;
// Run enforces this cap before any operation, which keeps the int casts passed to the OpenSSL
// calls in range.
constexpr qsizetype kMaxInputBytes = 64 * 1024 * 1024;

// Holds secret bytes and wipes them when it goes.
struct Secret {
    // Copying is deleted so that a key never exists in a second place that would not be wiped.
    unsigned char bytes[QUELBCRYPT_KEY_BYTES] = {};
    Secret() = default;
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    ~Secret() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

void Wipe(QByteArray& data)
{
    // OPENSSL_cleanse is used because the compiler cannot optimise it away, unlike a plain memset
    // on memory that is about to be released.
    if (!data.isEmpty()) OPENSSL_cleanse(data.data(), static_cast<size_t>(data.size()));
    data.clear();
}

// A failure on its way out: the code and a text fit to show (never a secret).
struct Failure {
    // code is one of the header's QC_ codes, and text is what Run hands back as the UTF-8 output.
    int32_t code;
    QString text;
};

char* NewText(const QByteArray& text)
{
    // The copy comes from malloc so that FreeString can release it with free. On allocation
    // failure this returns null, and Run turns that into an internal error.
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(text.size()) + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text.constData(), static_cast<size_t>(text.size()));
    copy[text.size()] = '\0';
    return copy;
}

bool IsText(const QByteArray& bytes)
{
    // A NUL byte is rejected because the result leaves as a C string, and anything after it would
    // be lost.
    if (bytes.contains('\0')) return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = decoder.decode(bytes);
    // hasError reports any byte sequence that is not valid UTF-8, for example a lone 0x80 byte.
    return !decoder.hasError();
}

QString KeyFileLocation()
{
    const char* fromEnvironment = std::getenv(QUELBCRYPT_KEYFILE_ENV);
    // A non-empty environment variable takes precedence; otherwise the key file is looked for
    // beside the executable.
    if (fromEnvironment && *fromEnvironment) return QFile::decodeName(fromEnvironment);
    // /proc/self/exe resolved through canonicalFilePath gives the real directory of the binary
    // even when it was started through a symlink.
    const QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return exe.absolutePath() + QStringLiteral("/" QUELBCRYPT_KEYFILE_NAME);
}

void DeriveSubkey(const Secret& key, const char* purpose, Secret& subkey)
{
    unsigned int length = 0;
    // Takes HMAC-SHA256 of the purpose label, keyed with the master key, so one key file yields
    // independent subkeys for encryption and for the digest salt. SHA-256 produces exactly 32
    // bytes.
    if (!HMAC(EVP_sha256(), key.bytes, sizeof key.bytes, reinterpret_cast<const unsigned char*>(purpose),
              std::strlen(purpose), subkey.bytes, &length) ||
        length != sizeof subkey.bytes)
        throw Failure{QC_ERROR_INTERNAL, QStringLiteral("Error interno de cifrado")};
}

// Reads the deployment's key and derives the subkey for `purpose` from it.
void LoadKey(const char* purpose, Secret& subkey)
{
    // The key file is read again on every call; nothing is cached between calls.
    const QString path = KeyFileLocation();
    QFile file(path);
    if (!file.exists())
        throw Failure{QC_ERROR_KEY_MISSING,
                      QStringLiteral("No se encontr\u00f3 el archivo de llave de cifrado \"%1\"").arg(path)};
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{
            QC_ERROR_IO,
            QStringLiteral("No se pudo leer el archivo de llave de cifrado \"%1\": %2").arg(path, file.errorString())};
    // Reads one byte past the cap, so any content beyond the limit cannot be a key once trimmed.
    QByteArray text = file.read(kMaxKeyFileBytes + 1);
    file.close();
    QByteArray trimmed = text.trimmed();
    Wipe(text);
    QByteArray raw;
    static constexpr char hexDigits[] = "0123456789abcdefABCDEF";
    // Text counts as hex only when it is exactly 64 hex digits; anything else goes to strict
    // Base64. For example, a 44-character Base64 string with one '=' also decodes to 32 bytes.
    const bool isHex = trimmed.size() == 2 * QUELBCRYPT_KEY_BYTES &&
                       std::strspn(trimmed.constData(), hexDigits) == static_cast<size_t>(trimmed.size());
    if (isHex) {
        raw = QByteArray::fromHex(trimmed);
    } else {
        auto decoded = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) raw = std::move(decoded.decoded);
    }
    Wipe(trimmed);
    // A failed Base64 decode leaves raw empty, so it ends up here as an invalid key along with any
    // wrong length.
    if (raw.size() != QUELBCRYPT_KEY_BYTES) {
        Wipe(raw);
        throw Failure{QC_ERROR_KEY_INVALID,
                      QStringLiteral("El archivo de llave de cifrado \"%1\" no contiene una llave v\u00e1lida "
                                     "(32 bytes en hexadecimal o en Base64)")
                          .arg(path)};
    }
    Secret key;
    // data(), not constData(): the const form may point at a one-byte static for an empty array, and at -O3
    // g++ then reads the copy as overrunning it although the size was checked above
    std::memcpy(key.bytes, raw.data(), sizeof key.bytes);
    Wipe(raw);
    // The master key is wiped by Secret's destructor on return and also when DeriveSubkey throws.
    DeriveSubkey(key, purpose, subkey);
}

struct CipherContext {
    // ctx is null if allocation failed; every user checks it. EVP_CIPHER_CTX_free ignores null.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

[[noreturn]] void CipherFailed()
{
    throw Failure{QC_ERROR_INTERNAL, QStringLiteral("Error interno de cifrado")};
}

QByteArray DoEncrypt(const QByteArray& plain)
{
    Secret key;
    // A fresh random nonce is drawn on each call, so the same text encrypts differently every
    // time.
    LoadKey("QuelbCrypt encryption v1", key);
    unsigned char nonce[kNonceBytes];
    if (RAND_bytes(nonce, kNonceBytes) != 1) CipherFailed();

    QByteArray sealed(kNonceBytes + plain.size() + kTagBytes, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    std::memcpy(out, nonce, kNonceBytes);
    CipherContext c;
    int length = 0;
    // The cipher is set first, then the 12-byte IV length, then key and nonce. The prefix is fed
    // with a null output buffer, which makes it associated data.
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.bytes, nonce) != 1 ||
        EVP_EncryptUpdate(c.ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(kPrefix),
                          int(sizeof kPrefix - 1)) != 1)
        CipherFailed();
    int written = 0;
    // With empty plaintext the update is skipped. Final still produces the tag, so the sealed
    // bytes are nonce and tag only: 28 bytes, 40 Base64 characters.
    if (!plain.isEmpty()) {
        if (EVP_EncryptUpdate(c.ctx, out + kNonceBytes, &length,
                              reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size())) != 1)
            CipherFailed();
        written = length;
    }
    if (EVP_EncryptFinal_ex(c.ctx, out + kNonceBytes + written, &length) != 1) CipherFailed();
    written += length;
    // GCM produces exactly as many bytes as it is given, so any other count is treated as a
    // failure.
    if (written != plain.size() ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, out + kNonceBytes + written) != 1)
        CipherFailed();
    return QByteArray(kPrefix) + sealed.toBase64();
}

QByteArray DoDecrypt(const QByteArray& text)
{
    if (text.isEmpty()) return {};  // no stored password
    // Every rejection uses the same failure, so a caller cannot tell a bad prefix, bad Base64, a
    // wrong key or tampering apart.
    const Failure notOurs{
        QC_ERROR_NOT_DECRYPTABLE,
        QStringLiteral("El texto cifrado no es v\u00e1lido: fue alterado, se cifr\u00f3 con otra llave "
                       "o no es un texto cifrado de QuelbCrypt")};
    if (!text.startsWith(kPrefix)) throw notOurs;
    auto decoded =
        QByteArray::fromBase64Encoding(text.mid(int(sizeof kPrefix - 1)), QByteArray::AbortOnBase64DecodingErrors);
    // These checks run before the key is loaded, so malformed text fails even when the key file is
    // missing.
    if (!decoded || decoded.decoded.size() < kNonceBytes + kTagBytes) throw notOurs;
    const QByteArray& sealed = decoded.decoded;
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
    // For example, 33 sealed bytes leave 33 - 12 - 16 = 5 bytes of ciphertext.
    const int cipherLength = int(sealed.size()) - kNonceBytes - kTagBytes;

    Secret key;
    LoadKey("QuelbCrypt encryption v1", key);
    QByteArray plain(cipherLength, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    unsigned char tag[kTagBytes];
    // The tag is the last 16 bytes and must be set before Final, which verifies it.
    std::memcpy(tag, in + kNonceBytes + cipherLength, kTagBytes);
    CipherContext c;
    int length = 0;
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.bytes, in) != 1 ||
        EVP_DecryptUpdate(c.ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(kPrefix),
                          int(sizeof kPrefix - 1)) != 1)
        CipherFailed();
    int written = 0;
    if (cipherLength > 0) {
        if (EVP_DecryptUpdate(c.ctx, out, &length, in + kNonceBytes, cipherLength) != 1) CipherFailed();
        written = length;
    }
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) != 1) CipherFailed();
    if (EVP_DecryptFinal_ex(c.ctx, out + written, &length) != 1) {
        Wipe(plain);
        throw notOurs;  // the tag doesn't match: altered or another key's
    }
    // Output that authenticated but is not UTF-8 text, or that contains NUL, is rejected like a
    // wrong key.
    if (!IsText(plain)) {
        Wipe(plain);
        throw notOurs;
    }
    return plain;
}

// Computes PBKDF2-HMAC-SHA256 with a salt derived from the key file and returns 64 lowercase hex
// characters. The same text and the same key file always give the same digest.
QByteArray DoDigest(const QByteArray& text)
{
    Secret salt;
    LoadKey("QuelbCrypt password digest v1", salt);
    unsigned char digest[32];
    if (PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()), salt.bytes, sizeof salt.bytes, kDigestIterations,
                          EVP_sha256(), sizeof digest, digest) != 1)
        CipherFailed();
    QByteArray hex = QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex();
    OPENSSL_cleanse(digest, sizeof digest);
    return hex;
}

QByteArray DoDecodeBase64(const QByteArray& text)
{
    // Decoding is strict: any character outside the Base64 alphabet fails, and the decoded bytes
    // must also be NUL-free UTF-8.
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) throw Failure{QC_ERROR_NOT_BASE64, QStringLiteral("El texto no est\u00e1 en Base64 v\u00e1lido")};
    if (!IsText(decoded.decoded))
        throw Failure{QC_ERROR_NOT_TEXT, QStringLiteral("El Base64 no contiene un texto UTF-8 v\u00e1lido")};
    return decoded.decoded;
}

QByteArray DoCreateKeyFile(const QByteArray& path)
{
    if (path.isEmpty()) throw Failure{QC_ERROR_ARGUMENT, QStringLiteral("Falta la ruta del archivo de llave")};
    const QString shown = QFile::decodeName(path);
    // O_EXCL refuses to overwrite an existing key. Mode 0600 limits the file to its owner, subject
    // to the umask.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        throw Failure{QC_ERROR_IO, error == EEXIST ? QStringLiteral("El archivo de llave \"%1\" ya existe").arg(shown)
                                                   : QStringLiteral("No se pudo crear el archivo de llave \"%1\": %2")
                                                         .arg(shown, QString::fromLocal8Bit(std::strerror(error)))};
    }
    Secret key;
    bool ok = RAND_bytes(key.bytes, sizeof key.bytes) == 1;
    // The key is written as 64 hex digits and a newline, 65 bytes in all, which LoadKey's hex
    // branch reads after trimming.
    QByteArray text = QByteArray(reinterpret_cast<const char*>(key.bytes), sizeof key.bytes).toHex() + '\n';
    ok = ok && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    // fsync and close are attempted even after an earlier failure. errno is captured before close
    // so the message reflects the write or fsync error.
    ok = ::fsync(fd) == 0 && ok;
    const int error = errno;
    ok = ::close(fd) == 0 && ok;
    Wipe(text);
    // On any failure the partial file is unlinked, so a retry is not blocked by O_EXCL.
    if (!ok) {
        ::unlink(path.constData());
        throw Failure{QC_ERROR_IO, QStringLiteral("No se pudo escribir el archivo de llave \"%1\": %2")
                                       .arg(shown, QString::fromLocal8Bit(std::strerror(error)))};
    }
    return path;
}

// Runs one operation under the convention of the header: never lets an exception cross the C boundary.
template <class Operation>
int32_t Run(const char* input, char** output, Operation operation)
{
    // Without an output pointer there is nowhere to put a message; every later failure still
    // returns its text through *output.
    if (!output) return QC_ERROR_ARGUMENT;
    *output = nullptr;
    int32_t code = QC_OK;
    QByteArray result;
    try {
        if (!input) throw Failure{QC_ERROR_ARGUMENT, QStringLiteral("Falta el texto de entrada")};
        // fromRawData does not copy, so input must stay valid and NUL-terminated for the whole
        // call.
        const QByteArray in = QByteArray::fromRawData(input, qsizetype(std::strlen(input)));
        if (in.size() > kMaxInputBytes) throw Failure{QC_ERROR_ARGUMENT, QStringLiteral("El texto es demasiado largo")};
        result = operation(in);
    } catch (const Failure& failure) {
        code = failure.code;
        // On failure the output holds the message, and the return code is non-zero.
        result = failure.text.toUtf8();
    } catch (...) {
        code = QC_ERROR_INTERNAL;
        result = "Error interno de cifrado";
    }
    *output = NewText(result);
    Wipe(result);
    // A failed allocation turns a success into an internal error. A failure keeps its own code and
    // returns a null output.
    if (!*output && code == QC_OK) code = QC_ERROR_INTERNAL;
    return code;
}

}  // namespace

extern "C" {

QUELBCRYPT_API int32_t Encrypt(const char* input, char** output)
{
    // The returned string comes from malloc and is meant to be released with FreeString.
    return Run(input, output, DoEncrypt);
}

QUELBCRYPT_API int32_t Decrypt(const char* input, char** output)
{
    return Run(input, output, DoDecrypt);
}

QUELBCRYPT_API int32_t Md5(const char* input, char** output)
{
    return Run(input, output, DoDigest);
}

QUELBCRYPT_API int32_t EncodeBase64(const char* input, char** output)
{
    // No text check is done here; any NUL-terminated input is encoded.
    return Run(input, output, [](const QByteArray& text) { return text.toBase64(); });
}

QUELBCRYPT_API int32_t DecodeBase64(const char* input, char** output)
{
    return Run(input, output, DoDecodeBase64);
}

QUELBCRYPT_API void FreeString(char* text)
{
    if (!text) return;
    // Wipes the text only up to its first NUL, then frees it.
    OPENSSL_cleanse(text, std::strlen(text));
    std::free(text);
}

QUELBCRYPT_API int32_t CreateKeyFile(const char* path, char** output)
{
    return Run(path, output, DoCreateKeyFile);
}

QUELBCRYPT_API int32_t KeyFilePath(const char* input, char** output)
{
    // The input's content is ignored, but it must still be non-null because Run rejects null
    // input.
    return Run(input, output, [](const QByteArray&) { return QFile::encodeName(KeyFileLocation()); });
}

}  // extern "C"
