// Clicks and keys on the real main window (offscreen platform). The baseline
// is a plain push button with an empty handler over the same picture: the
// toolkit's own cost. Two measures: from the input event to the end of its
// handler, and from the input event to the end of the repaint it causes.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "TApplication.h"
#include "Unit1.h"
#include "Unit3.h"

namespace {

// Paints what the last iteration changed outside the timed part, so each
// measures from the input event to the end of its handler and no further.
void FlushPaint(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

// Handles what the click posted: the repaint of what it changed, and the rest.
void Repaint() { QCoreApplication::sendPostedEvents(); }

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

static void BM_Baseline_ClickPlainButton(benchmark::State& state) {
    for (auto _ : state) {
        FlushPaint(state);
        QTest::mouseClick(windows->button, Qt::LeftButton);
    }
}
BENCHMARK(BM_Baseline_ClickPlainButton);

static void BM_ClickRoll(benchmark::State& state) {
    for (auto _ : state) {
        FlushPaint(state);
        QTest::mouseClick(Form1->ButtonRoll, Qt::LeftButton);
    }
}
BENCHMARK(BM_ClickRoll);

// The same two clicks, each up to the end of the repaint it causes.
static void BM_Baseline_ClickPlainButtonAndRepaint(benchmark::State& state) {
    for (auto _ : state) {
        FlushPaint(state);
        QTest::mouseClick(windows->button, Qt::LeftButton);
        Repaint();
    }
}
BENCHMARK(BM_Baseline_ClickPlainButtonAndRepaint);

static void BM_ClickRollAndRepaint(benchmark::State& state) {
    for (auto _ : state) {
        FlushPaint(state);
        QTest::mouseClick(Form1->ButtonRoll, Qt::LeftButton);
        Repaint();
    }
}
BENCHMARK(BM_ClickRollAndRepaint);

// The handler alone, with no input event and no repaint: where the click's time goes.
static void BM_RollHandlerOnly(benchmark::State& state) {
    for (auto _ : state) {
        FlushPaint(state);
        Form1->ButtonRollClick(Form1->ButtonRoll);
    }
}
BENCHMARK(BM_RollHandlerOnly);

static void BM_ClickReRollTens(benchmark::State& state) {
    for (auto _ : state) {
        FlushPaint(state);
        QTest::mouseClick(Form1->ButtonReRoll, Qt::LeftButton);
    }
}
BENCHMARK(BM_ClickReRollTens);

static void BM_DiceListKey(benchmark::State& state) {
    Form1->ComboBoxDice->setFocus();
    bool down = true;
    for (auto _ : state) {
        FlushPaint(state);
        QTest::keyClick(Form1->ComboBoxDice, down ? Qt::Key_Down : Qt::Key_Up);
        down = !down;
    }
}
BENCHMARK(BM_DiceListKey);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    application.Initialize();
    Windows w;
    windows = &w;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
