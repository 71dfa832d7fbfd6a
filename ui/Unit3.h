#pragma once

#include "TForm.h"
#include "ui_Form3.h"

// The Information window: the portrait and the credits, shown in the main window's place.
class TForm3 : public TForm, public Ui::TForm3 {
    Q_OBJECT

public:
    TForm3();

    void Button1Click(TObject* Sender);

protected:
    // It has no close box, but a window manager may still ask it to close:
    // treat that as OK so the main window comes back.
    void closeEvent(QCloseEvent* event) override;
};

extern TForm3* Form3;
