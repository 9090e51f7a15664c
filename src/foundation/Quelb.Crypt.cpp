#include "foundation/Quelb.Crypt.h"

#include "QuelbCrypt.h"
#include "platform/os/FileAccess.h"
#include "platform/os/Library.h"

#include <QFile>
#include <atomic>
#include <memory>
#include <mutex>

namespace {

constexpr int kLineLength = 76;

// Set by the library's load code, which may run before this file's globals are made: kept in a function.
struct TAvisos {
    std::mutex Mutex;
    std::function<void(const QString&)> Funcion;
};
TAvisos& Avisos()
{
    static TAvisos avisos;
    return avisos;
}
std::atomic_bool gLlaveRevisada{false};

void Avisar(const QString& AAviso)
{
    TAvisos& a = Avisos();
    std::lock_guard lock(a.Mutex);
    if (a.Funcion) a.Funcion(AAviso);
}

// Once per process, before the key is first used: can every user of the machine read the key file? A
// library without the KeyFilePath export (another maker's) is not asked.
void RevisarLlave(const os::Library& ALibrary)
{
    if (gLlaveRevisada.exchange(true)) return;
    QuelbCryptTextFunction keyFilePath = nullptr;
    QuelbCryptFreeFunction freeString = nullptr;
    try {
        keyFilePath = ALibrary.Function<QuelbCryptTextFunction>("KeyFilePath");
        freeString = ALibrary.Function<QuelbCryptFreeFunction>("FreeString");
    } catch (const rtl::EOSError&) {
        return;
    }
    char* output = nullptr;
    const int32_t code = keyFilePath("", &output);
    const QByteArray path = output ? QByteArray(output) : QByteArray();
    freeString(output);
    const int mode = code == QC_OK && !path.isEmpty() ? os::FileMode(QFile::decodeName(path)) : -1;
    if (mode < 0 || !(mode & 0004)) return;  // others may read it
    Avisar(QStringLiteral("El archivo de llave de cifrado \"%1\" tiene permisos %2: cualquier usuario de este "
                          "equipo puede leerlo y, con \u00e9l, descifrar la contrase\u00f1a guardada de la base de "
                          "datos. Restrinja su lectura a un grupo (chmod 640).")
               .arg(QFile::decodeName(path), QString::asprintf("%04o", unsigned(mode))));
}

// The sessions open on this thread and the library they share, loaded at its first call. Plain values: a
// thread-local with a destructor would keep this library from unloading when its host lets it go.
thread_local int gSesionesAbiertas = 0;
thread_local os::Library* gLibreriaDeSesion = nullptr;

// One call into the crypt library: load (unless a session has it), look up, call, take the result, free
// it, unload (unless a session keeps it).
QString Llamar(const char* exportName, const QString& text, bool AUsaLlave = false)
{
    if (text.contains(QChar(u'\0')))
        throw EQuelbCrypt(QC_ERROR_ARGUMENT, QStringLiteral("El texto contiene un car\u00e1cter nulo"));
    std::unique_ptr<os::Library> propia;
    if (gSesionesAbiertas > 0 && !gLibreriaDeSesion) gLibreriaDeSesion = new os::Library(TQuelbCrypt::NombreLibreria());
    if (gSesionesAbiertas == 0) propia = std::make_unique<os::Library>(TQuelbCrypt::NombreLibreria());
    const os::Library& library = propia ? *propia : *gLibreriaDeSesion;
    if (AUsaLlave) RevisarLlave(library);
    const auto function = library.Function<QuelbCryptTextFunction>(exportName);
    const auto freeString = library.Function<QuelbCryptFreeFunction>("FreeString");
    QByteArray input = text.toUtf8();
    char* output = nullptr;
    const int32_t code = function(input.constData(), &output);
    input.fill('\0');
    const QString result = output ? QString::fromUtf8(output) : QString();
    freeString(output);
    if (code != QC_OK)
        throw EQuelbCrypt(
            code, result.isEmpty() ? QStringLiteral("Error de la librer\u00eda de cifrado (%1)").arg(code) : result);
    return result;
}

}  // namespace

TQuelbCryptSesion::TQuelbCryptSesion()
{
    ++gSesionesAbiertas;
}

TQuelbCryptSesion::~TQuelbCryptSesion()
{
    if (--gSesionesAbiertas == 0) {
        delete gLibreriaDeSesion;
        gLibreriaDeSesion = nullptr;
    }
}

QString TQuelbCrypt::Encode(const QString& AClave)
{
    const QByteArray encoded = AClave.toUtf8().toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / kLineLength * 2);
    for (qsizetype i = 0; i < encoded.size(); i += kLineLength) {
        if (i > 0) lines += "\r\n";
        lines += encoded.mid(i, kLineLength);
    }
    return QString::fromLatin1(lines);
}

QString TQuelbCrypt::Decode(const QString& AClave)
{
    QByteArray text;
    text.reserve(AClave.size());
    bool ascii = true;
    for (const QChar c : AClave) {
        if (c.unicode() > 0x7f)
            ascii = false;
        else if (c != u'\r' && c != u'\n')
            text += char(c.unicode());
    }
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!ascii || !decoded) throw rtl::EConvertError(QStringLiteral("El texto no est\u00e1 en Base64 v\u00e1lido"));
    return QString::fromUtf8(decoded.decoded);
}

QString TQuelbCrypt::EncriptaXOR(const QString& cadena, const QString& clave)
{
    if (clave.isEmpty())
        throw EQuelbCrypt(QC_ERROR_ARGUMENT, QStringLiteral("La clave de EncriptaXOR est\u00e1 vac\u00eda"));
    QString result(cadena.size(), Qt::Uninitialized);
    for (qsizetype p = 0; p < cadena.size(); ++p)
        result[p] = QChar(char16_t(cadena[p].unicode() ^ clave[(p + 1) % clave.size()].unicode()));
    return result;
}

QString TQuelbCrypt::Encrypt(const QString& AClave)
{
    return Llamar("Encrypt", AClave, true);
}

QString TQuelbCrypt::Decrypt(const QString& AClave)
{
    return Llamar("Decrypt", AClave, true);
}

QString TQuelbCrypt::Md5(const QString& strData)
{
    return Llamar("Md5", strData, true);
}

QString TQuelbCrypt::EncodeBase64(const QString& strData)
{
    return Llamar("EncodeBase64", strData);
}

QString TQuelbCrypt::DecodeBase64(const QString& strData)
{
    return Llamar("DecodeBase64", strData);
}

void TQuelbCrypt::SetAvisos(std::function<void(const QString&)> AAvisos)
{
    TAvisos& a = Avisos();
    std::lock_guard lock(a.Mutex);
    a.Funcion = std::move(AAvisos);
}
