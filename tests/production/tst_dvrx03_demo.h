#pragma once
// The module data module on the demo database, as an exported call sees it: the host executable's folder
// with "config.ini", the translation file, the demo database and the two attachment folders; the acting
// user is 2. With odbc the connection goes through the SQLite3 ODBC driver to the same file.
#include "foundation/Quelb.Mensajes.h"
#include "platform/os/FileNames.h"
#include "platform/rtl/Exception.h"
#include "production/dVRX03.h"
#include "support/DemoDataModule.h"
#include "support/TestDatabase.h"
#include "support/TestKey.h"
#include "support/TestFolder.h"
#include "../db/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QuelbCrypt.h>
#include <memory>

namespace demovrx03 {

// The acting user is 2.
class Demo : public testsupport::DemoDataModule<TdmVRX03> {
public:
    explicit Demo(bool odbc = false) : DemoDataModule(odbc) { dm->Usuario()->SetIDUsuario(2); }
};

}  // namespace demovrx03
