#include "TForm.h"

#include <QCloseEvent>

#include "TApplication.h"

TForm::TForm(QWidget* parent) : QWidget(parent) { setCloseBox(true); }

void TForm::Show() {
    show();
    raise();
    activateWindow();
}

void TForm::Hide() { hide(); }

void TForm::setScreenPosition(const QPoint& position) { move(position); }

void TForm::setCloseBox(bool closeBox) {
    // A normal window that may be minimised, not a dialog: some desktops draw
    // minimise on every frame (KDE, mutter's X11 frames under a layout that
    // names it), and there it must work, and the window must come back from
    // the task list. Never maximise: the size is fixed.
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
    if (closeBox) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    setWindowFlags(flags);
}

void TForm::setBackgroundColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

void TForm::FinishLayout() { setFixedSize(size()); }

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A title double-click, a keyboard shortcut or a decoration's button may
    // still ask: undone at once, the window keeps its size and place.
    constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && windowState().testAnyFlags(kLarger))
        setWindowState(windowState() & ~kLarger);
}

void TForm::closeEvent(QCloseEvent* event) {
    event->accept();
    if (Application && Application->MainForm() == this) Application->Terminate();
}
