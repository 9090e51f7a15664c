// Declarations that scripts/check-globals.sh must report (marked "reported") and must let pass (the rest).
#include <QColor>
#include <QDate>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

namespace {
// Namespace-scope objects of class types such as QString, QStringList, QHash, QDate and
// std::optional: the check must catch each spelling, whether const or not, static, auto, an array
// or a brace initializer.
const QString kTexto = QStringLiteral("texto");                         // reported
QString gTexto;                                                         // reported
const QStringList kLista = {QStringLiteral("a"), QStringLiteral("b")};  // reported
QHash<QString, int> gCache;                                             // reported
static const QDate kEpoch(1899, 12, 30);                                // reported
std::optional<QDate> gFija;                                             // reported
const auto kAuto = QStringLiteral("auto");                              // reported
const QString kTextos[] = {QStringLiteral("a")};                        // reported
QString gSinValor{QStringLiteral("b")};                                 // reported

// Compile-time values, raw pointers, a mutex, an atomic, a per-thread string and a lazily built
// global must all pass.
constexpr char kUtf8[] = "año";
constexpr QLatin1StringView kLatin1("ascii");
inline constexpr auto kUtf16 = u"texto";
constexpr QColor kColor(0x2f, 0x55, 0x7f);
constexpr int kNumero = 3;
const char* gPuntero = nullptr;
QString* gObjeto = nullptr;
QMutex gLock;
std::atomic<int> gContador{0};
thread_local QString tPorHilo;
Q_GLOBAL_STATIC(QString, gPerezoso)
const char kTexto2[] = "dos";
static bool gBandera = false;
// The line inside this raw string and the one in the block comment below are not code, so both
// must pass.
const char* const kRaw = R"(
QString x = y;
)";
/*
QString enComentario = y;
*/
}  // namespace

// Declarations inside the class pass, including the static member; only that member's definition
// outside the class is reported.
class TClase {
public:
    static const QString kMiembro;
    QString Metodo(int a) const;
    QString FCampo;
};
const QString TClase::kMiembro = QStringLiteral("m");  // reported

QString Funcion(int a);
// Locals pass, even a static one, and so do prototypes, including one with a QString default
// argument.
QString Funcion(int a)
{
    QString local = QStringLiteral("x");
    static const QString kLocal = QStringLiteral("y");
    return local + kLocal + QString::number(a);
}
QString Otra(const QString& a, QString b = QString());
