// Peak memory of the program with the complete set loaded and listed: the windows the program
// creates, the switch to the complete set, "Alles anzeigen" and a paint of the window, in a
// process of its own so that nothing else adds to the peak. The time is that of the first
// listing with its paint, on a grid that never held texts before.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <chrono>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

#include "BankDaten.h"
#include "BenchData.h"
#include "Startup.h"
#include "Zandrel.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

namespace {

double MaxRssMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

void BM_PeakMemory_CompleteSetListed(benchmark::State& state)
{
    Bench::DataDirs data;
    if (::chdir(data.complete().c_str()) != 0) {
        state.SkipWithError("no data folder");
        return;
    }
    for (auto _ : state) {
        TApplication application;
        StartProgram(application);
        ZandrelF->Show();
        (void)QTest::qWaitForWindowExposed(ZandrelF);
        QCoreApplication::processEvents();
        state.counters["maxrss_started_MiB"] = MaxRssMiB();

        ZandrelF->RadioButton1->click();
        QCoreApplication::processEvents();
        state.counters["maxrss_loaded_MiB"] = MaxRssMiB();
        state.counters["entries"] = BankAnzahl;

        const auto start = std::chrono::steady_clock::now();
        ZandrelF->Button3->click();
        QCoreApplication::processEvents();
        ZandrelF->StringGrid1->viewport()->repaint();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());

        ZandrelF->repaint();
        QCoreApplication::processEvents();
        state.counters["rows"] = ZandrelF->StringGrid1->RowCount() - 1;
        state.counters["maxrss_listed_MiB"] = MaxRssMiB();
    }
}

}  // namespace

BENCHMARK(BM_PeakMemory_CompleteSetListed)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
