#pragma once
// The crypt facade: Base64 and a character XOR done here; encryption, decryption and the password digest
// handed to the crypt library "QuelbCrypt.dll" (libQuelbCrypt.so), loaded by name for every call and
// unloaded afterwards, or once for all the calls made while a TQuelbCryptSesion lives. A library or export that can't
// be found raises rtl::EOSError; a failure the library reports (no key, a text that doesn't decrypt, ...) raises
// EQuelbCrypt with the library's words.
#include "platform/rtl/Exception.h"

#include <QString>
#include <functional>

// A failure reported by the crypt library; Codigo() is one of the QC_ERROR_ codes of QuelbCrypt.h.
class EQuelbCrypt : public rtl::Exception {
public:
    EQuelbCrypt(int codigo, const QString& message, const QString& className = QStringLiteral("EQuelbCrypt"))
        : rtl::Exception(message, className), FCodigo(codigo)
    {
    }
    int Codigo() const { return FCodigo; }

private:
    int FCodigo;
};

// While one lives on a thread, the crypt calls of that thread share one loading of the library: the first
// call loads it, the end of the outermost session unloads it. An exported call keeps one for its length.
class TQuelbCryptSesion {
public:
    TQuelbCryptSesion();
    ~TQuelbCryptSesion();
    TQuelbCryptSesion(const TQuelbCryptSesion&) = delete;
    TQuelbCryptSesion& operator=(const TQuelbCryptSesion&) = delete;
};

class TQuelbCrypt {
public:
    TQuelbCrypt() = delete;

    // File name of the crypt library as the suite names it.
    static QString NombreLibreria() { return QStringLiteral("QuelbCrypt.dll"); }

    // MIME Base64 of the UTF-8 text, broken by CR LF every 76 characters.
    static QString Encode(const QString& AClave);
    // Reverses Encode (line breaks allowed); text that isn't Base64 raises rtl::EConvertError.
    static QString Decode(const QString& AClave);
    // Character p of cadena XOR character (p + 1) mod length of clave; an empty clave raises EQuelbCrypt.
    static QString EncriptaXOR(const QString& cadena, const QString& clave);

    static QString Encrypt(const QString& AClave);
    static QString Decrypt(const QString& AClave);
    static QString Md5(const QString& strData);
    static QString EncodeBase64(const QString& strData);
    static QString DecodeBase64(const QString& strData);

    // Where warnings about the deployment go (the log sets it at start-up). On the first use of the key in
    // the process, a key file that every user of the machine can read gets one warning naming the file and
    // its mode; the key is used all the same, since several users of one installation may need it.
    static void SetAvisos(std::function<void(const QString&)> AAvisos);
};
