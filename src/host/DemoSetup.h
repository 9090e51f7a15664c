#pragma once
// The embedded demo setup a host makes on its first run, in its own folder: "config.ini" naming the SQLite
// database, the database from the schema and the demo data, the crypt key, the demo users' password
// digests, the document folders (absolute) in the settings table, and the window layer's "cxsp.ini".
#include <QString>

namespace host {

inline constexpr char DemoDatabaseName[] = "vrx03demo.db";

// Makes the setup in `folder` unless "config.ini" is there already; true when it was made now. A failure
// removes what this call had made (so that the next run starts clean) and raises rtl::Exception.
// The digests use the key the crypt library reads: $QUELBCRYPT_KEYFILE, else "QuelbCrypt.key" in `folder`,
// which the module finds only when `folder` is the executable's folder.
bool EnsureDemoSetup(const QString& folder);

// The demo users of the data script: "-- demo-user: <id> <user> <password>" lines.
struct DemoUser {
    qint64 Id = 0;
    QString User;
    QString Password;
};
QList<DemoUser> DemoUsers(const QString& script);

}  // namespace host
