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
    QString DescriptionField;  // tiles: the second line
    int CardRowCount() const;  // caption/value lines of a card
    // Rows whose value is empty are left out of each card (a progress bar always shows).
    bool HideEmptyRows = false;

    // Cards of this width, side by side in rows that wrap; 0 (the default) stacks cards at the view's width.
    int CardWidth() const { return FCardWidth; }
    void SetCardWidth(int width);
    // Space around each card, and between the layers of a card.
    int CardIndent() const { return FCardIndent; }
    void SetCardIndent(int indent);
    int LayerSeparatorWidth() const { return FLayerSeparator; }
    void SetLayerSeparatorWidth(int width);
    // The field that is edited in place on a card: a click on its row of the focused card, F2, or typing (the
    // typed text replaces the value) opens the column's editor there; moving to another card or the
    // navigator's post writes it.
    void SetEditField(const QString& field);
    const QString& EditField() const { return FEditField; }
    // Where a column's value sits in a card of `row` drawn in the item rectangle `card` (empty when not shown).
    QRect CellRect(const QRect& card, int column, int row = -1) const;

protected:
    void Rebuilt() override;
    // A card has one cell that keys move to: the one edited in place (else the caption's).
    QModelIndex CellBeside(int row, int column, bool forward) const override;

private:
    // The cards are laid out again once the events that changed them are done.
    void Relayout();
    QListView* FList;
    Layout FLayoutKind;
    int FCardWidth = 0;
    int FCardIndent = 3;
    int FLayerSeparator = 0;
    QString FEditField;
};

}  // namespace ui
