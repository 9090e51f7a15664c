/* QuelbCrypt: the suite's crypt library (libQuelbCrypt.so), loaded by name at run time.
 *
 * Calling convention, the same for every text export:
 *
 *     int32_t Name(const char* input, char** output);
 *
 *   - `input` is a NUL-terminated UTF-8 text; it is only read.
 *   - On success the result is QC_OK and `*output` is a new NUL-terminated UTF-8 text.
 *   - On failure the result is one of the QC_ERROR_ codes and `*output` is a new text that says what went
 *     wrong, in words fit to show a user. It never holds the input, the key or a digest.
 *   - Either way, `*output` belongs to the caller, who frees it with FreeString of this same library
 *     (before unloading it). A null `output` returns QC_ERROR_ARGUMENT and allocates nothing.
 *
 * Key: Encrypt, Decrypt and Md5 use the deployment's 32-byte secret, read afresh on every call from the file
 * named by the environment variable QUELBCRYPT_KEYFILE or, when that is unset or empty, from "QuelbCrypt.key"
 * in the folder of the running executable. The file holds the 32 bytes as 64 hexadecimal digits or as Base64
 * (surrounding blanks and line ends are ignored). CreateKeyFile writes a new one.
 *
 * Exports of the contract:
 *   Encrypt       text -> "QC1:" + Base64(nonce | ciphertext | tag), AES-256-GCM, a fresh random nonce each
 *                 call; one line, so it survives an INI file.
 *   Decrypt       the text Encrypt gave -> the original text. The empty text decrypts to the empty text
 *                 (no stored password). Anything altered, made under another key or not made by Encrypt
 *                 fails with QC_ERROR_NOT_DECRYPTABLE.
 *   Md5           text -> password digest: 64 lower-case hexadecimal digits of PBKDF2-HMAC-SHA256 over the
 *                 UTF-8 text, 100000 iterations, salted with a value derived from the key. Deterministic
 *                 for one deployment; the name is historical, it is not MD5.
 *   EncodeBase64  text -> standard Base64 (RFC 4648, "=" padding, no line breaks) of its UTF-8 bytes.
 *   DecodeBase64  standard Base64 -> the text; fails on anything that isn't Base64 of UTF-8 text.
 * Further exports of ours:
 *   FreeString    frees a text this library returned (null is ignored).
 *   CreateKeyFile path -> writes a new random key there (hexadecimal, mode 0600); refuses to replace an
 *                 existing file. On success `*output` is the path written.
 *   KeyFilePath   (input ignored) -> the path of the key file that Encrypt, Decrypt and Md5 read now,
 *                 whether it exists or not.
 */
#ifndef QUELBCRYPT_H
#define QUELBCRYPT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUELBCRYPT_API __attribute__((visibility("default")))

#define QUELBCRYPT_KEYFILE_ENV "QUELBCRYPT_KEYFILE"
#define QUELBCRYPT_KEYFILE_NAME "QuelbCrypt.key"
#define QUELBCRYPT_KEY_BYTES 32

enum QuelbCryptResult {
    QC_OK = 0,
    QC_ERROR_ARGUMENT = 1,        /* a null pointer, or a path that is empty */
    QC_ERROR_KEY_MISSING = 2,     /* no key file where one is looked for */
    QC_ERROR_KEY_INVALID = 3,     /* the key file doesn't hold 32 bytes as hexadecimal or Base64 */
    QC_ERROR_NOT_DECRYPTABLE = 4, /* altered, another key's, or not a text of Encrypt */
    QC_ERROR_NOT_BASE64 = 5,      /* DecodeBase64 of a text that isn't Base64 */
    QC_ERROR_NOT_TEXT = 6,        /* a result that would not be UTF-8 text without NUL characters */
    QC_ERROR_IO = 7,              /* a key file that can't be read or written, or already exists */
    QC_ERROR_INTERNAL = 8         /* the cipher itself failed */
};

typedef int32_t (*QuelbCryptTextFunction)(const char* input, char** output);
typedef void (*QuelbCryptFreeFunction)(char* text);

QUELBCRYPT_API int32_t Encrypt(const char* input, char** output);
QUELBCRYPT_API int32_t Decrypt(const char* input, char** output);
QUELBCRYPT_API int32_t Md5(const char* input, char** output);
QUELBCRYPT_API int32_t EncodeBase64(const char* input, char** output);
QUELBCRYPT_API int32_t DecodeBase64(const char* input, char** output);
QUELBCRYPT_API void FreeString(char* text);
QUELBCRYPT_API int32_t CreateKeyFile(const char* path, char** output);
QUELBCRYPT_API int32_t KeyFilePath(const char* input, char** output);

#ifdef __cplusplus
}
#endif

#endif /* QUELBCRYPT_H */
