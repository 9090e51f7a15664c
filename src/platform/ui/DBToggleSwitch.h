#pragma once
// A switch bound to a Boolean field.
#include "platform/ui/DataBinding.h"

#include <QAbstractButton>

namespace ui {

// Switch on a Boolean field, with a caption and the texts of its two states; writes at each change.
class DBToggleSwitch : public QAbstractButton {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBToggleSwitch(QWidget* parent = nullptr) : DBToggleSwitch(QString(), parent) {}
    explicit DBToggleSwitch(const QString& caption, QWidget* parent = nullptr);
    void SetStateTexts(const QString& on, const QString& off);
    const QString& StateTextOn() const { return FOn; }
    const QString& StateTextOff() const { return FOff; }
    QString StateText() const { return isChecked() ? FOn : FOff; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void nextCheckState() override;

private:
    void DataChanged();
    QString FOn = QStringLiteral("Si"), FOff = QStringLiteral("No");
};

}  // namespace ui
