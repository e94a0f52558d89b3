// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

// One FieldModel::compute call per iteration, for every model the chooser offers
// and for the fallback the calculate action uses after a rejected distance.
#include "FieldModel.h"
#include "FieldSelection.h"
#include "FieldViews.h"

#include <benchmark/benchmark.h>

namespace {

void computeModel(benchmark::State &state)
{
    const int model = static_cast<int>(state.range(0));
    const QString lens = QStringLiteral("6");
    double distanceCm = 50.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(distanceCm);
        FieldResult result = FieldModel::compute(model, lens, distanceCm);
        benchmark::DoNotOptimize(result);
    }
}

} // namespace

// 0 R91, 1 M61, 2 M64, 3 P97, 4 the fallback.
BENCHMARK(computeModel)->ArgName("model")->DenseRange(0, 4);

// What the planner's 选型 tab recomputes on a keystroke: every engine's answer
// to a part with a height, within a room, in the planner's order.
// cppcheck-suppress constParameterCallback
void selection(benchmark::State &state)
{
    FieldSelection::Job job;
    job.lengthMm = 300;
    job.widthMm = 200;
    job.heightMm = 150;
    job.roomMm = 700;
    for (auto _ : state) {
        QVector<FieldSelection::Answer> answers = FieldSelection::select(job);
        FieldSelection::rank(answers);
        benchmark::DoNotOptimize(answers.data());
    }
}
BENCHMARK(selection)->Unit(benchmark::kMicrosecond);

// What the planner's 拼接 tab recomputes on a keystroke, for every engine: the
// fewest views of a large part within a room, and the nearest distance for them.
// cppcheck-suppress constParameterCallback
void viewsSearch(benchmark::State &state)
{
    FieldViews::Job job;
    job.lengthMm = 1200;
    job.widthMm = 800;
    job.heightMm = 150;
    job.roomMm = 700;
    const QVector<FieldSelection::Engine> engines = FieldSelection::engines();
    for (auto _ : state) {
        for (const FieldSelection::Engine &engine : engines) {
            job.model = engine.model;
            job.lens = engine.lens;
            FieldViews::Layout layout = FieldViews::plan(job);
            benchmark::DoNotOptimize(layout.positions.data());
        }
    }
}
BENCHMARK(viewsSearch)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
