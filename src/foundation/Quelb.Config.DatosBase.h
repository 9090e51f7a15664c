#pragma once
// Connection settings of one database: server, database, login and password. With UsarHASH on (the
// default) the password is kept only in the crypt library's encrypted form, in memory and in the file.
#include <QString>

class TQLBConfigBase;

class TQLBDatosBaseCustom {
public:
    TQLBDatosBaseCustom();
    virtual ~TQLBDatosBaseCustom();

    // Copies server, database, login, driver and ODBC driver, and the password as plain text through both accessors
    // (one decryption, one encryption when both sides encrypt); UsarHASH stays as it is.
    virtual void Asignar(const TQLBDatosBaseCustom& ADatos);

    const QString& Servidor() const { return FServidor; }
    void SetServidor(const QString& AValue) { FServidor = AValue; }
    const QString& Base() const { return FBase; }
    void SetBase(const QString& AValue) { FBase = AValue; }
    const QString& Usuario() const { return FUsuario; }
    void SetUsuario(const QString& AValue) { FUsuario = AValue; }
    // The password: decrypted on every read and encrypted on every write while UsarHASH is on (each a call
    // of the crypt library, which raises when the library or its key can't be had); an empty one is kept
    // empty, with no call.
    QString Clave() const;
    void SetClave(const QString& AValue);
    bool UsarHASH() const { return FUsarHASH; }
    void SetUsarHASH(bool AValue) { FUsarHASH = AValue; }
    // Which database engine: "SQLite" or "MSSQL"; empty means MSSQL. With SQLite, Base is the database file.
    const QString& Driver() const { return FDriver; }
    void SetDriver(const QString& AValue) { FDriver = AValue; }
    // The ODBC driver name: for MSSQL empty means the connection's default ("FreeTDS"); for SQLite a name
    // sends the file through that ODBC driver, empty opens it natively.
    const QString& ODBC() const { return FODBC; }
    void SetODBC(const QString& AValue) { FODBC = AValue; }
    // Seconds that SQL Server gets to accept the login and to answer one statement ("LoginTimeout" and
    // "QueryTimeout"); 0 means the connection's default.
    int LoginTimeout() const { return FLoginTimeout; }
    void SetLoginTimeout(int ASegundos) { FLoginTimeout = ASegundos > 0 ? ASegundos : 0; }
    int QueryTimeout() const { return FQueryTimeout; }
    void SetQueryTimeout(int ASegundos) { FQueryTimeout = ASegundos > 0 ? ASegundos : 0; }

protected:
    QString FServidor;
    QString FBase;
    QString FUsuario;
    QString FClave;  // the stored form
    bool FUsarHASH = true;
    QString FDriver;
    QString FODBC;
    int FLoginTimeout = 0;
    int FQueryTimeout = 0;
};

class TQLBDatosBase : public TQLBDatosBaseCustom {
public:
    explicit TQLBDatosBase(TQLBConfigBase* AOwner);
    ~TQLBDatosBase() override;

    // The inherited copy, then Descripcion.
    void Asignar(const TQLBDatosBase& ADatos);

    // Section "DB" of the owner's INI file: "Clave" (the stored form, taken as it stands), "Servidor",
    // "Base", "Usuario", and the optional "Driver", "ODBC", "LoginTimeout" and "QueryTimeout"; a missing key
    // reads as empty (a timeout that is missing, not a number or not positive as 0). Descripcion
    // becomes Base.
    void CargarConfig();
    // Writes the same four keys back; "Clave" gets the stored form unchanged. The optional keys are written
    // when set and removed when empty, so that a plain SQL Server section keeps its four keys.
    void GuardarConfig();

    const QString& Descripcion() const { return FDescripcion; }
    void SetDescripcion(const QString& AValue) { FDescripcion = AValue; }

private:
    TQLBConfigBase* FOwner;
    QString FDescripcion;
};
