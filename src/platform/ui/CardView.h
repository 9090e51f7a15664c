#pragma once
#include "platform/ui/GridView.h"

#include <QListView>

namespace ui {

// Records as cards (caption and value pairs, check boxes for Boolean fields), stacked at full width, or as
// tiles (text, description and check box) in rows.
class DBCardView : public DBGridView {
    Q_OBJECT
public:
    enum class Layout { Cards, Tiles };
    explicit DBCardView(QWidget* parent = nullptr, Layout layout = Layout::Cards);
    QListView* List() const { return FList; }
    Layout CardLayout() const { return FLayoutKind; }
    // The field shown as the card's caption (tile: its text); the other visible columns follow.
    QString CaptionField;
    QString DescriptionField;   // tiles: the second line
    int CardRowCount() const;   // caption/value lines of a card

protected:
    void Rebuilt() override;

private:
    QListView* FList;
    Layout FLayoutKind;
};

}  // namespace ui
