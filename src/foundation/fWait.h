#pragma once
// The wait window: one line of text, a progress bar, and the same progress on the taskbar button.
#include "platform/ui/TaskbarProgress.h"

#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;

enum TProgressBarStyle { pbstNormal, pbstMarquee };
enum TProgressBarState { pbsNormal, pbsError, pbsPaused };

class TfrmWait;

// The progress values of a wait window; every write updates the bar and the taskbar button at once.
class TWaitProgress {
public:
    explicit TWaitProgress(TfrmWait* AOwner);

    TfrmWait* Owner() const { return FOwner; }
    int Max() const { return FMax; }
    void SetMax(int value);
    int Min() const { return FMin; }
    void SetMin(int value);
    int Position() const { return FPosition; }
    void SetPosition(int value);
    TProgressBarStyle Style() const { return FStyle; }
    void SetStyle(TProgressBarStyle value);
    TProgressBarState State() const { return FState; }
    void SetState(TProgressBarState value);

    // Bar at 0, normal style and state; taskbar button without progress. The stored values stay.
    void Reiniciar();

private:
    void ApplyRange();

    TfrmWait* FOwner;
    int FMax = 0;
    int FMin = 0;
    int FPosition = 0;
    TProgressBarStyle FStyle = pbstNormal;
    TProgressBarState FState = pbsNormal;
    // The bar's own range, kept while the marquee style hides it.
    int FBarMin = 0;
    int FBarMax = 100;
    bool FMarquee = false;
};

class TfrmWait : public QWidget {
    Q_OBJECT
public:
    // Without an owner the window belongs to the application object.
    explicit TfrmWait(QWidget* AOwner = nullptr);
    ~TfrmWait() override;

    QString Msg() const;
    void SetMsg(const QString& value);
    TWaitProgress* WaitProgress() const { return FWaitProgress.get(); }

    QLabel* lblMsg;
    QProgressBar* pbrWait;
    ui::TaskbarProgress* tbrWait;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<ui::TaskbarProgress> FTaskbar;
    std::unique_ptr<TWaitProgress> FWaitProgress;
};
