#pragma once
// Progress shown on the application's taskbar button (on Linux: the desktop's launcher entry).
#include <QList>
#include <functional>
#include <memory>

namespace ui {

// What a task bar button's progress shows: nothing, activity without an end, the part done, or the part
// done in the error or the paused colour.
enum class TaskbarState { None, Indeterminate, Normal, Error, Paused };

// Keeps the state, maximum and value it was given and hands every change to Publish().
class TaskbarProgress {
public:
    virtual ~TaskbarProgress() = default;

    TaskbarState State() const { return FState; }
    void SetState(TaskbarState state);
    int Maximum() const { return FMaximum; }
    void SetMaximum(int maximum);
    int Value() const { return FValue; }
    void SetValue(int value);

protected:
    virtual void Publish() {}

private:
    TaskbarState FState = TaskbarState::None;
    int FMaximum = 0;
    int FValue = 0;
};

// Sends the progress to the desktop as a "com.canonical.Unity.LauncherEntry" Update signal on the session
// bus (the launcher entry named by the application's desktop file); without a session bus it does nothing.
class DesktopTaskbarProgress : public TaskbarProgress {
protected:
    void Publish() override;
};

// For tests: keeps every state the button went through.
class RecordingTaskbarProgress : public TaskbarProgress {
public:
    struct Step {
        TaskbarState State;
        int Maximum;
        int Value;
    };
    const QList<Step>& Steps() const { return FSteps; }

protected:
    void Publish() override { FSteps.append(Step{State(), Maximum(), Value()}); }

private:
    QList<Step> FSteps;
};

using TaskbarProgressFactory = std::function<std::unique_ptr<TaskbarProgress>()>;
// A new taskbar progress from the current factory (the desktop's unless a test set one).
std::unique_ptr<TaskbarProgress> CreateTaskbarProgress();
// An empty factory restores the desktop's.
void SetTaskbarProgressFactory(TaskbarProgressFactory factory);

}  // namespace ui
