/*
 * Keeps one process-wide factory that CreateTaskbarProgress calls when it is set and
 * SetTaskbarProgressFactory replaces; without one the desktop implementation is made. Each setter
 * stores its value and publishes at once, so setting state, maximum and value in turn sends three
 * updates. The desktop implementation turns every update into one session-bus signal when a bus is
 * connected.
 */
#include "platform/ui/TaskbarProgress.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

namespace ui {

namespace {

TaskbarProgressFactory& Factory()
{
    // Function-local static, built on the first call by whichever of the two functions runs first.
    static TaskbarProgressFactory factory;
    return factory;
}

}  // namespace

void TaskbarProgress::SetState(TaskbarState state)
{
    FState = state;
    Publish();
}

void TaskbarProgress::SetMaximum(int maximum)
{
    FMaximum = maximum;
    Publish();
}

void TaskbarProgress::SetValue(int value)
{
    FValue = value;
    Publish();
}

void DesktopTaskbarProgress::Publish()
{
    if (!QCoreApplication::instance()) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QString desktop = QGuiApplication::desktopFileName();
    if (desktop.isEmpty()) desktop = QCoreApplication::applicationName();
    if (!desktop.endsWith(QLatin1String(".desktop"))) desktop += QLatin1String(".desktop");
    const QString uri = QStringLiteral("application://") + desktop;
    const QString path = QStringLiteral("/com/canonical/unity/launcherentry/") +
                         QString::fromLatin1(QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex());
    // The launcher entry knows only a fraction; an indeterminate state has no counterpart and shows none.
    const bool visible =
        State() == TaskbarState::Normal || State() == TaskbarState::Error || State() == TaskbarState::Paused;
    // Value 30 of maximum 120 gives 0.25; a maximum of 0 or less gives 0, and a value outside
    // 0..maximum is clamped to 0 or 1.
    const double fraction = Maximum() > 0 ? qBound(0.0, double(Value()) / double(Maximum()), 1.0) : 0.0;
    QVariantMap props;
    props.insert(QStringLiteral("progress-visible"), visible);
    props.insert(QStringLiteral("progress"), fraction);
    props.insert(QStringLiteral("urgent"), State() == TaskbarState::Error);
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    signal << uri << props;
    bus.send(signal);
}

std::unique_ptr<TaskbarProgress> CreateTaskbarProgress()
{
    if (Factory()) return Factory()();
    return std::make_unique<DesktopTaskbarProgress>();
}

void SetTaskbarProgressFactory(TaskbarProgressFactory factory)
{
    Factory() = std::move(factory);
}

}  // namespace ui
