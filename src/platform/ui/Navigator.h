#pragma once
// Navigator buttons over a data source, numbered as the windows know them: 0 first, 1 prior page, 2 prior,
// 3 next, 4 next page, 5 last, 6 insert, 7 append, 8 delete, 9 edit, 10 post, 11 cancel, 12 refresh,
// 13 save bookmark, 14 goto bookmark, 15 filter; custom buttons from 16 on. A click handler receives the
// button's number and may mark it handled so that the default action does not run.
// Hints, the info text format and the delete confirmation come from the translation table (Translation.h)
// when the navigator is made; the buttons show icons drawn in code.
#include "platform/db/DataSource.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QToolButton;
class QLabel;

namespace ui {

enum NavigatorButton : int {
    nbFirst = 0,
    nbPriorPage = 1,
    nbPrior = 2,
    nbNext = 3,
    nbNextPage = 4,
    nbLast = 5,
    nbInsert = 6,
    nbAppend = 7,
    nbDelete = 8,
    nbEdit = 9,
    nbPost = 10,
    nbCancel = 11,
    nbRefresh = 12,
    nbSaveBookmark = 13,
    nbGotoBookmark = 14,
    nbFilter = 15,
    nbCustomFirst = 16
};

class DBNavigator : public QWidget {
    Q_OBJECT
public:
    using ButtonClickEvent = std::function<void(int AButtonIndex, bool& ADone)>;

    explicit DBNavigator(QWidget* parent = nullptr);
    ~DBNavigator() override;

    db::DataSource* DataSource() const { return FDataSource; }
    void SetDataSource(db::DataSource* ds);

    // Only these standard buttons show (custom ones always show).
    void SetVisibleButtons(const QList<int>& buttons);
    bool ButtonVisible(int index) const;
    bool ButtonEnabled(int index) const;
    QToolButton* ButtonWidget(int index) const;
    QString ButtonHint(int index) const;
    // Returns the custom button's number. Without a caption the button shows a copy icon.
    int AddCustomButton(const QString& hint, const QString& caption = QString());

    // "[RecordIndex] de [RecordCount]"; empty hides the text.
    const QString& InfoTextTemplate() const { return FInfoTemplate; }
    void SetInfoTextTemplate(const QString& t);
    QString InfoText() const;

    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool v) { FConfirmDelete = v; }
    static QString DeleteConfirmationText();
    static QString DeleteConfirmationCaption();

    void SetOnButtonClick(ButtonClickEvent h) { FOnButtonClick = std::move(h); }
    // As a click: the handler, then the default action unless handled. Exceptions go to the default display.
    void ClickButton(int index);
    // The default action of a standard button.
    void DoAction(int index);

    // The buttons' states and, with `info`, the info text (which counts the records).
    void UpdateState(bool info = true);

    // Internal: runs before a click is handled (the grid writes an open cell editor into its field); false
    // stops the click.
    void SetBeforeClick(std::function<bool()> h) { FBeforeClick = std::move(h); }

    // The icon of a standard button (nbCustomFirst: the custom buttons' copy icon).
    static QIcon ButtonIcon(int index);

private:
    db::DataSource* FDataSource = nullptr;
    int FToken = 0;
    std::vector<QToolButton*> FButtons;
    QLabel* FInfo = nullptr;
    QString FInfoTemplate;
    bool FConfirmDelete = false;
    db::Bookmark FBookmark;
    ButtonClickEvent FOnButtonClick;
    std::function<bool()> FBeforeClick;
    bool FUpdatePending = false;
    void UpdateLater();
};

}  // namespace ui
