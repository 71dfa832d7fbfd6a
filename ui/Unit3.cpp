#include "Unit3.h"

#include <QCloseEvent>

#include "Accessibility.h"
#include "TApplication.h"
#include "Unit1.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() {
    // A dialog is read whole by a screen reader when it opens: the credits are heard.
    SetAccessibleRole(this, QAccessible::Dialog);
    setupUi(this);
    FinishLayout();
    ConnectHandler(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    Button1->SetClickOnEnterRelease(true);  // it swaps the window back for the main one
    Button1->setFocus();
}

void TForm3::Button1Click(TObject*) {
    Form3->Hide();
    Form1->Show();
}

void TForm3::closeEvent(QCloseEvent* event) {
    event->ignore();
    Application->Dispatch([this] { Button1Click(this); });
}
