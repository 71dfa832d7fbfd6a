// Clicks and keys on the real main window (offscreen platform). The baseline
// is a plain push button with an empty handler over the same picture: the
// toolkit's own cost. Two measures: from the input event to the end of its
// handler, and from the input event to the end of the repaint it causes.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ProgramLook.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit3.h"

namespace {

// Paints now what is waiting to be painted: a window asks for its repaint on
// a timer, so a tight loop would otherwise skip most of them.
void Repaint(QWidget* window) {
    QCoreApplication::sendPostedEvents();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &request);
}

// Paints what the last iteration changed outside the timed part, so each
// measures from the input event to the end of its handler, or of its repaint.
void FlushPaint(benchmark::State& state, QWidget* window) {
    state.PauseTiming();
    QCoreApplication::processEvents();
    Repaint(window);
    state.ResumeTiming();
}

struct Windows {
    Windows() {
        Form1 = new TForm1([] { return std::int64_t{1798000000}; });
        Form3 = new TForm3;
        Form1->Show();
        baseline.setFixedSize(473, 297);
        auto* picture = new QLabel(&baseline);
        picture->setPixmap(QPixmap(":/vault.bmp"));
        picture->setGeometry(0, 0, 477, 297);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        button = new QPushButton("Roll", &baseline);
        button->setGeometry(352, 120, 113, 25);
        QObject::connect(button, &QPushButton::clicked, [] {});
        baseline.show();
        QCoreApplication::processEvents();
    }
    QWidget baseline;
    QPushButton* button;
};

Windows* windows = nullptr;

}  // namespace

namespace {

enum class Until { HandlerEnd, RepaintEnd };

// Clicks a button of a window once an iteration, up to the end of its handler
// or of the repaint it causes.
void Clicks(benchmark::State& state, QWidget* window, QAbstractButton* button, Until until) {
    for (auto _ : state) {
        FlushPaint(state, window);
        QTest::mouseClick(button, Qt::LeftButton);
        if (until == Until::RepaintEnd) Repaint(window);
    }
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

static void BM_Baseline_ClickPlainButton(benchmark::State& state) {
    Clicks(state, &windows->baseline, windows->button, Until::HandlerEnd);
}
BENCHMARK(BM_Baseline_ClickPlainButton);

static void BM_ClickRoll(benchmark::State& state) {
    Clicks(state, Form1, Form1->ButtonRoll, Until::HandlerEnd);
}
BENCHMARK(BM_ClickRoll);

// The same two clicks, each up to the end of the repaint it causes.
static void BM_Baseline_ClickPlainButtonAndRepaint(benchmark::State& state) {
    Clicks(state, &windows->baseline, windows->button, Until::RepaintEnd);
}
BENCHMARK(BM_Baseline_ClickPlainButtonAndRepaint);

static void BM_ClickRollAndRepaint(benchmark::State& state) {
    PaintCounter tally;  // the tally changes at nearly every Roll: its repaints show the measure holds them
    Form1->LabelSuccess->installEventFilter(&tally);
    Clicks(state, Form1, Form1->ButtonRoll, Until::RepaintEnd);
    Form1->LabelSuccess->removeEventFilter(&tally);
    state.counters["tally paints per Roll"] = double(tally.paints) / double(state.iterations());
}
BENCHMARK(BM_ClickRollAndRepaint);

// The handler alone, with no input event and no repaint: where the click's time goes.
static void BM_RollHandlerOnly(benchmark::State& state) {
    for (auto _ : state) {
        FlushPaint(state, Form1);
        Form1->ButtonRollClick(Form1->ButtonRoll);
    }
}
BENCHMARK(BM_RollHandlerOnly);

static void BM_ClickReRollTens(benchmark::State& state) {
    Clicks(state, Form1, Form1->ButtonReRoll, Until::HandlerEnd);
}
BENCHMARK(BM_ClickReRollTens);

static void BM_DiceListKey(benchmark::State& state) {
    Form1->ComboBoxDice->setFocus();
    bool down = true;
    for (auto _ : state) {
        FlushPaint(state, Form1);
        QTest::keyClick(Form1->ComboBoxDice, down ? Qt::Key_Down : Qt::Key_Up);
        down = !down;
    }
}
BENCHMARK(BM_DiceListKey);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    application.Initialize();
    ApplyProgramLook(MORVEK_BUILT_FINER_ART);
    Windows w;
    windows = &w;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
