/*
 * A fixed-size white dialog holding one data-aware memo that wraps at the widget's width and
 * always shows a vertical scroll bar. Each time it is shown, showEvent centres it over its
 * parent's window.
 */
#include "core/fEditarMemo.h"

#include <QScreen>
#include <QShowEvent>

TfrmEditarMemo::TfrmEditarMemo(QWidget* AOwner) : ui::Form(AOwner)
{
    setObjectName(QStringLiteral("frmEditarMemo"));
    SetCaption(QStringLiteral("frmEditarMemo"));
    // Dialog border, close box only, not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(624, 281);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(9);
    setFont(f);

    dbmMemo = new ui::DBMemo(this);
    dbmMemo->setObjectName(QStringLiteral("dbmMemo"));
    // Taking 16 from each side of the 624 by 281 window leaves an 8-pixel margin all round.
    dbmMemo->setGeometry(8, 8, 624 - 16, 281 - 16);
    dbmMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    dbmMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbmMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TfrmEditarMemo::~TfrmEditarMemo() = default;

void TfrmEditarMemo::showEvent(QShowEvent* e)
{
    // Centred on the owner's window.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect r = owner->frameGeometry();
        // The top-left corner sits half the dialog's size up and left of the owner's frame centre:
        // 312 and 140 pixels for this size.
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    ui::Form::showEvent(e);
}
