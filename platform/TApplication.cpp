#include "TApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <csignal>
#include <exception>

#include "PlatformStartGuard.h"
#include "TLabel.h"

TApplication* Application = nullptr;

// A QApplication that catches what a handler throws around the one event it
// was dispatching, so no exception unwinds through Qt's event loop: the
// platform's exceptions are reported there, any other ends the program.
class TApplication::EventLoop : public QApplication {
public:
    EventLoop(int& argc, char** argv, TApplication* owner) : QApplication(argc, argv), owner_(owner) {}

    bool notify(QObject* receiver, QEvent* event) override {
        // Every new widget asks to be polished once the event loop runs. In a
        // form that is not shown yet, showing it polishes it, so a form made at
        // start-up but opened later costs no fonts or metrics until then.
        if (event->type() == QEvent::PolishRequest && receiver->isWidgetType()) {
            auto* form = qobject_cast<TForm*>(static_cast<QWidget*>(receiver)->window());
            if (form && !form->isVisible()) return true;
        }
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            owner_->HandleCurrentException();
            return true;
        }
    }

private:
    TApplication* owner_;
};

namespace {

QString ProgramName(char** argv) {
    QString set = QCoreApplication::applicationName();
    if (!set.isEmpty() || !argv || !argv[0]) return set;
    const QString path = QString::fromLocal8Bit(argv[0]);
    return path.mid(path.lastIndexOf('/') + 1);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) {
    // A write to a display that has just gone must fail, not kill the program
    // by SIGPIPE: Qt then sees the broken connection and ends with status 1.
    std::signal(SIGPIPE, SIG_IGN);
    {
        // No display: a plain message and status 1.
        const PlatformStartGuard guard(ProgramName(argv), argc, argv);
        app_ = std::make_unique<EventLoop>(argc, argv, this);
    }
    QApplication::setQuitOnLastWindowClosed(false);  // only closing the main form ends the program
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    if (Application == this) Application = nullptr;
}

int TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    return QApplication::exec();
}

void TApplication::Terminate() { QApplication::quit(); }

QString ErrorText(const std::string& message) {
    QString text = QString::fromStdString(message);
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') text += '.';
    return text;
}

void TApplication::ShowException(const Exception& e) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    QMessageBox box(QMessageBox::Critical, Title, ErrorText(e.Message()), QMessageBox::Ok);
    box.exec();
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    try {
        const TLabel::Batch batch;  // the captions a handler writes reach Qt once, when it returns
        handler();
    } catch (...) {
        HandleCurrentException();
    }
}

void TApplication::HandleCurrentException() {
    try {
        throw;
    } catch (const EAbort&) {  // NOLINT(bugprone-empty-catch): EAbort is the silent exception
    } catch (const Exception& e) {
        ShowException(e);
    } catch (...) {
        // Not a failure the program reports but a fault in it, which must not
        // unwind through Qt: end here, where the runtime can still name it.
        std::terminate();
    }
}
