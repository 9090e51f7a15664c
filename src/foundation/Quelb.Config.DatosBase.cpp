/*
 * Holds one database's connection settings and loads and saves them in section "DB" of the owner's
 * INI file. FClave keeps the stored form, so CargarConfig and GuardarConfig move it with no crypt
 * call, while Clave and SetClave convert between it and plain text according to UsarHASH.
 */
#include "foundation/Quelb.Config.DatosBase.h"

#include "foundation/Quelb.Config.Base.h"
#include "foundation/Quelb.Crypt.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/IniFile.h"

#include <utility>

namespace {
constexpr char kSeccion[] = "DB";
}

TQLBDatosBaseCustom::TQLBDatosBaseCustom() = default;

TQLBDatosBaseCustom::~TQLBDatosBaseCustom() = default;

// No password is stored as it is: there is nothing to encrypt or decrypt, and no library or key to ask.
QString TQLBDatosBaseCustom::Clave() const
{
    // An empty stored value skips the library, so a blank password needs no library or key.
    return FUsarHASH && !FClave.isEmpty() ? TQuelbCrypt::Decrypt(FClave) : FClave;
}

void TQLBDatosBaseCustom::SetClave(const QString& AValue)
{
    FClave = FUsarHASH && !AValue.isEmpty() ? TQuelbCrypt::Encrypt(AValue) : AValue;
}

void TQLBDatosBaseCustom::Asignar(const TQLBDatosBaseCustom& ADatos)
{
    FServidor = ADatos.Servidor();
    FBase = ADatos.Base();
    FUsuario = ADatos.Usuario();
    FDriver = ADatos.Driver();
    FODBC = ADatos.ODBC();
    FLoginTimeout = ADatos.LoginTimeout();
    FQueryTimeout = ADatos.QueryTimeout();
    // Going through both accessors decrypts with the source's UsarHASH and re-encrypts with this
    // object's, so the stored forms never mix when the two settings differ.
    SetClave(ADatos.Clave());
}

TQLBDatosBase::TQLBDatosBase(TQLBConfigBase* AOwner) : FOwner(AOwner)
{
    // Restates the default so that this settings object stores its password encrypted unless
    // UsarHASH is turned off later.
    FUsarHASH = true;
}

TQLBDatosBase::~TQLBDatosBase() = default;

void TQLBDatosBase::Asignar(const TQLBDatosBase& ADatos)
{
    TQLBDatosBaseCustom::Asignar(ADatos);
    FDescripcion = ADatos.Descripcion();
}

void TQLBDatosBase::CargarConfig()
{
    // One reading of the file for the whole section; a key is found as ReadString finds it (any letter
    // case, the first of its name) and holds no "=".
    const QStringList lineas = FOwner->INIConfig()->ReadSectionValues(kSeccion);
    // The part before the first "=" is matched without regard to letter case, and the first
    // matching line wins; the rest of that line after the "=" is the value.
    const auto leer = [&lineas](const QString& AClave) {
        for (const QString& linea : lineas) {
            const qsizetype igual = linea.indexOf(u'=');
            if (QStringView(linea).left(igual).compare(AClave, Qt::CaseInsensitive) == 0) return linea.mid(igual + 1);
        }
        return QString();
    };
    // The stored form is taken as it stands; nothing is decrypted on load.
    FClave = leer(QStringLiteral("Clave"));
    FServidor = leer(QStringLiteral("Servidor"));
    FBase = leer(QStringLiteral("Base"));
    FUsuario = leer(QStringLiteral("Usuario"));
    FDriver = leer(QStringLiteral("Driver"));
    FODBC = leer(QStringLiteral("ODBC"));
    // StrToIntDef gives 0 for a missing or non-numeric text, and the setters turn any negative
    // number into 0.
    SetLoginTimeout(rtl::StrToIntDef(leer(QStringLiteral("LoginTimeout")), 0));
    SetQueryTimeout(rtl::StrToIntDef(leer(QStringLiteral("QueryTimeout")), 0));
    // Descripcion is overwritten with Base on every load, so a description set earlier does not
    // survive a reload.
    FDescripcion = FBase;
}

void TQLBDatosBase::GuardarConfig()
{
    rtl::IniFile* ini = FOwner->INIConfig();
    ini->WriteString(kSeccion, QStringLiteral("Clave"), FClave);
    ini->WriteString(kSeccion, QStringLiteral("Servidor"), FServidor);
    ini->WriteString(kSeccion, QStringLiteral("Base"), FBase);
    ini->WriteString(kSeccion, QStringLiteral("Usuario"), FUsuario);
    // A timeout of 0 becomes empty text, so the loop below removes its key instead of writing "0".
    const auto segundos = [](int s) { return s > 0 ? QString::number(s) : QString(); };
    for (const auto& [clave, valor] :
         {std::pair{QStringLiteral("Driver"), FDriver}, std::pair{QStringLiteral("ODBC"), FODBC},
          std::pair{QStringLiteral("LoginTimeout"), segundos(FLoginTimeout)},
          std::pair{QStringLiteral("QueryTimeout"), segundos(FQueryTimeout)}}) {
        // A set value is written; an empty one removes its key, and only when the key is present.
        if (!valor.isEmpty())
            ini->WriteString(kSeccion, clave, valor);
        else if (ini->ValueExists(kSeccion, clave))
            ini->DeleteKey(kSeccion, clave);
    }
}
