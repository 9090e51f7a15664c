#pragma once
// The pop-up of TEditarMemo: one data-aware memo filling a fixed dialog window without buttons.
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"

class TfrmEditarMemo : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmEditarMemo(QWidget* AOwner = nullptr);
    ~TfrmEditarMemo() override;

    ui::DBMemo* dbmMemo;

protected:
    void showEvent(QShowEvent* e) override;
};
