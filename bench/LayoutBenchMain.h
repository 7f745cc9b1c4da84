#pragma once
// The main of a benchmark program whose equations lay themselves out
// (through the layout's hooks, which a program without the editor's
// composition installs itself): include in one file, in place of
// BENCHMARK_MAIN().
#include "layout/LayoutHooks.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    qn_layout::install_layout_hooks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
