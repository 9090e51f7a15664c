#pragma once
// Sets the process's local zone (the TZ variable) for the lifetime of the object, then puts it back.
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace testsupport {

class LocalZone {
public:
    explicit LocalZone(const QByteArray& zone) : FSaved(qgetenv("TZ")), FWasSet(qEnvironmentVariableIsSet("TZ"))
    {
        Set(zone);
    }
    ~LocalZone()
    {
        if (FWasSet)
            Set(FSaved);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;
    static void Set(const QByteArray& zone)
    {
        qputenv("TZ", zone);
        ::tzset();
    }

private:
    QByteArray FSaved;
    bool FWasSet;
};

}  // namespace testsupport
