#pragma once
#include "platform/ui/GridView.h"

#include <QTableView>

namespace ui {

// The table view: columns, cell editors, row indicator, footer row with the sums under the columns.
class DBTableView : public DBGridView {
    Q_OBJECT
public:
    explicit DBTableView(QWidget* parent = nullptr);
    QTableView* Table() const { return FTable; }
    void SetHeaderVisible(bool v) override;
    void SetFooterVisible(bool v) override;
    bool IndicatorVisible() const;
    void SetIndicatorVisible(bool v);
    // Whole-row selection (else cell focus).
    void SetRowSelect(bool v);
    // Sizes the columns to the view's width, each in proportion to its Width (a column without one counts
    // as the header's default width); a button column with a width keeps it.
    void SetColumnAutoWidth(bool v);
    // Spreads the data area's width over the columns as above (auto width only); runs on every resize and
    // when the rows change. Amounts, dates and numbers are never cut: such a column takes at least what its
    // widest shown value needs, and the others share what is left by their proportions.
    void FitColumns();
    // The frame goes round the rows and the footer together; a borderless grid has none.
    void SetFrameVisible(bool v);
    int FrameWidth() const;
    // Shown in the empty data area when there are no rows.
    const QString& NoDataText() const { return FNoDataText; }

protected:
    void Rebuilt() override;
    void FooterChanged() override;

private:
    QTableView* FTable;
    QFrame* FBody;
    QWidget* FFooter;
    QString FNoDataText;
    bool FAutoWidth = false;
    bool FFitting = false;
    bool FFitQueued = false;
    friend class FooterBar;
};

}  // namespace ui
