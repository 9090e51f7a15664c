#pragma once
// The host's main window: the user id and record id to pass, one button per exported function, and the
// result and id each call gives back.
#include "host/HostFunctions.h"

#include <QMainWindow>

class QLineEdit;
class QLabel;
class QPlainTextEdit;

namespace host {

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    // `module` may be null (the library could not be loaded): the buttons are then disabled and `status`
    // says why.
    HostWindow(const Module* module, const QString& status, QWidget* parent = nullptr);
    // The program's title: the window's, and the caption of the module's boxes.
    static QString Title();

    QLineEdit* UserIdEdit() const { return FUserId; }
    QLineEdit* RecordIdEdit() const { return FRecordId; }
    QLabel* ResultLabel() const { return FResult; }

private:
    void CallFunction(const FunctionInfo& f);

    const Module* FModule;
    QLineEdit* FUserId;
    QLineEdit* FRecordId;
    QLabel* FResult;
    QPlainTextEdit* FHistory;
};

}  // namespace host
