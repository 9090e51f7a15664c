#pragma once
// Typing as a person does: real key events, one key at a time, each to the widget that has the focus then,
// so that a box the focus moves to on the way (a grid cell's editor opening on the first letter) gets the
// rest. With `in` (a window or a box), the key goes to the focused widget inside `in`, the window need not
// be the active one, and to `in` itself when nothing inside it has the focus. `delayMs` waits before each
// key, as a person's pace.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QtTest>

namespace testsupport {

inline QWidget* KeyTarget(QWidget* in)
{
    if (!in) return QApplication::focusWidget();
    QWidget* foco = in->window()->focusWidget();
    return foco && (foco == in || in->isAncestorOf(foco)) ? foco : in;
}

// A key pressed and let go. The press can close the box it went to (Enter ending a cell's editor): the
// release then goes where the focus is, as a real keyboard's would, and at once, not after the test
// library's pause, during which a closed editor is deleted.
template <class TKey>
inline void Click(QWidget* w, TKey key, Qt::KeyboardModifiers mods, int delayMs)
{
    QTest::keyPress(w, key, mods, delayMs);
    QPointer<QWidget> target(w);
    QWidget* r = target ? target.data() : QApplication::focusWidget();
    if (!r) return;
    Qt::Key code;
    if constexpr (std::is_same_v<TKey, char>)
        code = QTest::asciiToKey(key);
    else
        code = key;
    QKeyEvent release(QEvent::KeyRelease, code, mods);
    QApplication::sendEvent(r, &release);
}

// Presses one key (with its modifiers) on the focused widget.
inline void Press(Qt::Key key, QWidget* in = nullptr, int delayMs = 0, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    Click(KeyTarget(in), key, mods, delayMs);
}
inline void PressTab(QWidget* in = nullptr, int delayMs = 0)
{
    Press(Qt::Key_Tab, in, delayMs);
}
inline void PressEnter(QWidget* in = nullptr, int delayMs = 0)
{
    Press(Qt::Key_Return, in, delayMs);
}

// Types `text` key by key; a letter outside ASCII, which the test library's keyboard map lacks, goes as a
// key event that carries its text.
inline void Type(const QString& text, QWidget* in = nullptr, int delayMs = 0)
{
    for (const QChar c : text) {
        QWidget* w = KeyTarget(in);
        if (c.unicode() < 0x80) {
            Click(w, char(c.unicode()), Qt::NoModifier, delayMs);
        } else {
            if (delayMs > 0) QTest::qWait(delayMs);
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

}  // namespace testsupport
