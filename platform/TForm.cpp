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
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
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
    if (event->type() == QEvent::WindowStateChange && (windowState() & kLarger))
        setWindowState(windowState() & ~kLarger);
}

void TForm::closeEvent(QCloseEvent* event) {
    event->accept();
    if (Application && Application->MainForm() == this) Application->Terminate();
}
