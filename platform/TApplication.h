#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "Exception.h"
#include "TForm.h"

// The one application object: owns every form, runs the event loop, and
// reports an Exception raised while one event is handled, then carries on;
// any other exception ends the program there.
class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Nothing is left to prepare once the constructor has connected to the display.
    void Initialize() {}

    // Creates a form owned by the application; the first one is the main form.
    template <class Form>
    void CreateForm(Form** reference) {
        auto form = std::make_unique<Form>();
        *reference = form.get();
        if (!mainForm_) mainForm_ = form.get();
        forms_.push_back(std::move(form));
    }

    // Shows the main form and runs the event loop until Terminate. Returns the
    // loop's status: 0 after Terminate, not 0 when Qt ends it (a lost display).
    int Run();
    void Terminate();
    TForm* MainForm() const { return mainForm_; }

    // Error box: the message (with a full stop where it lacks one), the title
    // as caption, one OK button, the error icon.
    void ShowException(const Exception& e);
    // Runs one handler; EAbort is dropped, any other Exception is shown, and
    // an exception of another type ends the program.
    void Dispatch(const std::function<void()>& handler);

    QString Title;

private:
    void HandleCurrentException();

    class EventLoop;
    std::unique_ptr<EventLoop> app_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// Connects a signal to a form's handler, which receives the sender, with every
// call dispatched through the application's exception handling.
template <class Sender, class Signal, class Form>
void ConnectHandler(Sender* sender, Signal signal, Form* form, void (Form::*handler)(TObject*)) {
    QObject::connect(sender, signal, form,
                     [sender, form, handler] { Application->Dispatch([&] { (form->*handler)(sender); }); });
}

// The text the error box shows for a message.
QString ErrorText(const std::string& message);
