#pragma once
// A drop-down list of a list data source's rows bound to a key field.
#include "platform/ui/DataBinding.h"

#include <QComboBox>
#include <QList>
#include <QSize>
#include <QVariant>

class QTableView;

namespace ui {

class LookupListModel;

// Drop-down list of the rows of a list data source. Shows the row whose key equals the bound field (cut
// with an ellipsis when it does not fit, then whole in the tool tip);
// choosing an item first makes it the list dataset's current row (locate on the key), then sets the field,
// so that field-change rules read the chosen row. Without a bound field it only moves the list's row.
// Delete clears the field. The drop-down's table is made when the list is first opened or searched. The items
// are the list dataset's rows read as they are shown (the first block at once, the rest as the drop-down
// scrolls), so the box costs the rows it shows, not the list's length: the closed box finds the text of its
// key by the key (see db::Dataset::FindKey), and the key's place in the list, with the list counted, is
// worked out when the user opens the list or moves in it.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
    UI_DATA_BINDING
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    ~DBLookupComboBox() override;
    // listFields: the columns of the list ("Folio;Razon_Social"); the box shows ListFieldIndex's column.
    void SetListSource(db::DataSource* list, const QString& keyField, const QString& listFields);
    db::DataSource* ListSource() const { return FListSource; }
    const QString& KeyField() const { return FKeyField; }
    const QString& ListFields() const { return FListFields; }
    int ListFieldIndex() const { return FListFieldIndex; }
    void SetListFieldIndex(int i);
    // Column widths in the drop-down (0: automatic) and its minimum width.
    void SetListColumnWidth(int column, int width);
    void SetDropDownWidth(int width) { FDropDownWidth = width; }
    bool HeaderVisible() const { return false; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }

    QString text() const;
    // The key of the item shown, or null.
    QVariant KeyValue() const;
    // Chooses the item with that key as the user would (null clears).
    void SetKeyValue(const QVariant& key);
    // Shows the item with that key without choosing it (null or a key the list lacks shows none), its place in
    // the counted list found, as for a user about to move in the list (an editor in a grid).
    void ShowKeyValue(const QVariant& key);
    void ReloadList();
    // The text as the box draws it.
    QString ShownText() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void showPopup() override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

public:
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize ItemsSize(bool minimum) const;
    mutable QSize FSize, FMinimumSize;
    QTableView* EnsureListView();
    void SetModelColumn(int column);
    void UpdateFit();
    void DataChanged();
    void ShowKey(const QVariant& key);
    // The list counted and the shown key's item current, before the user moves in the list.
    void PlaceKey();
    void Choose(int index);
    QTableView* FListView = nullptr;
    LookupListModel* FModel = nullptr;
    QVariant FShownKey;
    // the key shown is in the list but its item is not known yet (no item current): the text found by the key
    bool FUnplaced = false;
    QString FUnplacedText;
    db::DataSource* FListSource = nullptr;
    int FListToken = 0;
    QString FKeyField, FListFields;
    int FListFieldIndex = 0;
    int FDropDownWidth = 0;
    QList<int> FColumnWidths;
    bool FReadOnly = false;
    bool FUpdating = false;
};

}  // namespace ui
