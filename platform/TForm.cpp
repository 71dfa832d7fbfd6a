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

void TForm::closeEvent(QCloseEvent* event) {
    event->accept();
    if (Application && Application->MainForm() == this) Application->Terminate();
}
