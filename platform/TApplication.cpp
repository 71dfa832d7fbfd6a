#include "TApplication.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>

#include "PlatformStartGuard.h"

TApplication* Application = nullptr;

// A QApplication that catches what a handler throws around the one event it
// was dispatching, so no exception unwinds through Qt's event loop.
class TApplication::EventLoop : public QApplication {
public:
    EventLoop(int& argc, char** argv, TApplication* owner) : QApplication(argc, argv), owner_(owner) {}

    bool notify(QObject* receiver, QEvent* event) override {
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
    const QString set = QCoreApplication::applicationName();
    if (!set.isEmpty() || !argv || !argv[0]) return set;
    const QString path = QString::fromLocal8Bit(argv[0]);
    return path.mid(path.lastIndexOf('/') + 1);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) {
    {
        const PlatformStartGuard guard(ProgramName(argv));  // no display: a plain message and status 1
        app_ = std::make_unique<EventLoop>(argc, argv, this);
    }
    app_->setQuitOnLastWindowClosed(false);  // only closing the main form ends the program
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
    // The layouts ask for these faces by name; most Linux desktops lack them.
    QFont::insertSubstitutions("Lucida Blackletter", {"Blankenburg_UNZ1A", "Gamaliel", "DejaVu Serif"});
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});

    QIcon icon(":/MAINICON");
    for (const QString& file : QDir(":/icons").entryList(QDir::Files)) icon.addFile(":/icons/" + file);
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

void TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    QApplication::exec();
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
        handler();
    } catch (...) {
        HandleCurrentException();
    }
}

void TApplication::HandleCurrentException() {
    try {
        throw;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ShowException(e);
    }
    // Anything else is not ours to swallow.
}
