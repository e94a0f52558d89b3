// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

// The planner on the offscreen platform: one keystroke in the part's length (the
// table, the plot, the part's answer and the set-up recomputed, then everything
// repainted), the set-up view's own share of the repaint, and writing the sheet.
#include "BenchMain.h"
#include "PlannerDialog.h"
#include "SetupDrawing.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QtTest>

#include <benchmark/benchmark.h>

namespace {

// Tab 0 shows the table and the plot, tab 1 the set-up, tab 2 every engine's
// answer (within a room, so that some take several views), tab 3 the views.
void keystroke(benchmark::State &state)
{
    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    planner.findChild<QTabWidget *>(QStringLiteral("viewTabs"))
        ->setCurrentIndex(static_cast<int>(state.range(0)));
    planner.findChild<QLineEdit *>(QStringLiteral("partWidthEdit"))->setText(QStringLiteral("200"));
    planner.findChild<QLineEdit *>(QStringLiteral("partHeightEdit"))
        ->setText(QStringLiteral("150"));
    planner.findChild<QLineEdit *>(QStringLiteral("tiltEdit"))->setText(QStringLiteral("30"));
    planner.findChild<QLineEdit *>(QStringLiteral("roomEdit"))->setText(QStringLiteral("700"));
    planner.show();
    if (!QTest::qWaitForWindowExposed(&planner)) {
        state.SkipWithError("the planner was never exposed");
        return;
    }
    auto *length = planner.findChild<QLineEdit *>(QStringLiteral("partLengthEdit"));
    const QString lengths[] = {QStringLiteral("300"), QStringLiteral("310")};
    int run = 0;
    for (auto _ : state) {
        length->setText(lengths[run++ % 2]);
        planner.repaint();
    }
}

// cppcheck-suppress constParameterCallback
void setUpViewPaint(benchmark::State &state)
{
    SetUp s;
    s.model = 2;
    s.workingMm = 655;
    s.partEntered = true;
    s.partLength = 300;
    s.partWidth = 200;
    s.partHeight = 150;
    s.tilted = true;
    s.tiltDeg = 30;
    const SetUpResult result = evaluate(s);
    QImage image(QSize(640, 320), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        SetupDrawing(result, Qt::black).draw(p, QRectF(image.rect()));
    }
}

// cppcheck-suppress constParameterCallback
void sheet(benchmark::State &state)
{
    PlannerDialog planner(2, QString(), QStringLiteral("655"));
    for (const char *name : {"partLengthEdit", "partWidthEdit", "partHeightEdit"})
        planner.findChild<QLineEdit *>(QLatin1String(name))->setText(QStringLiteral("150"));
    for (auto _ : state)
        benchmark::DoNotOptimize(planner.sheet());
}

} // namespace

BENCHMARK(keystroke)->ArgName("tab")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(setUpViewPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(sheet)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
