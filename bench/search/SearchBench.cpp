// The search window on real data: searches, the listing and grid writes, each with the grid's
// update and one paint of the visible rows, against the floor of one memchr pass over the
// loaded entries of BankDaten. Run offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BankDaten.h"
#include "BenchData.h"
#include "Matcher.h"
#include "Startup.h"
#include "Zandrel.h"
#include "vcl/Cp1252.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

namespace {

struct Query {
    const char* label;
    QString name, ort;
};

const Query Queries[] = {
    {"SparkasseMuenchen", "sparkasse", QString::fromUtf8("m\u00fcnchen")},
    {"VolksbankBerlin", "volksbank", "berlin"},
    // Names keep their padding blanks, so this hits every entry.
    {"NameBlank", " ", ""},
};

struct DataSet {
    const char* label;
    int entries;
};
const DataSet Sets[] = {{"table25000", 25000}, {"complete", 0}};  // 0: whatever the set holds

std::unique_ptr<Bench::DataDirs> data;
std::unique_ptr<TApplication> app;
int loadedSet = -1;

// Counts paint events of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
PaintCounter* viewportPaints = nullptr;

TStringGrid& Grid() { return *ZandrelF->StringGrid1; }

// Loads blz2.asc of the set, as the switch to the complete set does.
bool UseSet(int set, benchmark::State& state)
{
    if (loadedSet != set) {
        if (::chdir((set == 0 ? data->table() : data->complete()).c_str()) != 0)
            std::abort();
        LadeBankdaten(2);
        loadedSet = set;
    }
    if (Sets[set].entries != 0 && BankAnzahl != Sets[set].entries) {
        state.SkipWithError("the table does not hold the expected number of entries");
        return false;
    }
    state.counters["entries"] = BankAnzahl;
    return true;
}

// The grid as after start, and nothing left to paint.
void ResetGrid()
{
    {
        TGridUpdate update(Grid());
        Grid().SetRowCount(2);
        Grid().ClearRow(1);
    }
    QCoreApplication::processEvents();
    ZandrelF->repaint();
}

// What the user sees after an action: pending layout work, then one paint of the rows. An
// update timer left from before may already paint them in the event pass; then that paint counts.
void Show(TStringGrid& grid, const PaintCounter& counter)
{
    const int before = counter.paints;
    QCoreApplication::processEvents();
    if (counter.paints == before)
        grid.viewport()->repaint();
}

// The entries a query hits, by the reference rule Pos(upper, UpperCase(field)) != 0.
std::vector<int> ReferenceHits(const Query& q)
{
    const AnsiString name = UpperCase(QtToAnsi(q.name));
    const AnsiString ort = UpperCase(QtToAnsi(q.ort));
    std::vector<int> hits;
    for (int i = 1; i <= BankAnzahl; ++i) {
        const bool n = Pos(name, UpperCase(BankDaten[i].Bankname)) != 0;
        const bool o = Pos(ort, UpperCase(BankDaten[i].Ort)) != 0;
        if ((!name.empty() && !ort.empty()) ? (n && o) : name.empty() ? o : n)
            hits.push_back(i);
    }
    return hits;
}

// Every loaded entry, 1 to BankAnzahl: what the listing shows.
std::vector<int> AllEntries()
{
    std::vector<int> all(static_cast<std::size_t>(BankAnzahl));
    for (int i = 0; i < BankAnzahl; ++i)
        all[static_cast<std::size_t>(i)] = i + 1;
    return all;
}

bool GridShows(const std::vector<int>& entries)
{
    const TStringGrid& g = Grid();
    if (g.RowCount() != static_cast<int>(entries.size()) + 1 || g.FixedRows() != 1)
        return false;
    for (std::size_t r = 0; r < entries.size(); ++r) {
        const TBankSatz& b = BankDaten[entries[r]];
        const int row = static_cast<int>(r) + 1;
        if (g.Cell(0, row) != b.BLZ.view() || g.Cell(1, row) != b.Bankname.view() || g.Cell(2, row) != b.PLZ.view() ||
            g.Cell(3, row) != b.Ort.view())
            return false;
    }
    return true;
}

// Paints of the viewport inside the timed part, per iteration: 1 when the paint happened there.
void ReportPaints(benchmark::State& state, int timedPaints)
{
    state.counters["viewport_paints"] = benchmark::Counter(timedPaints, benchmark::Counter::kAvgIterations);
    state.counters["visible_rows"] = Grid().viewport()->height() / Grid().DefaultRowHeight();
}

// Runs the action once per iteration from the grid's start state; the action, the grid's
// update and one paint are timed.
template <class Action>
void TimedFromStart(benchmark::State& state, Action action)
{
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetGrid();
        paints -= viewportPaints->paints;
        state.ResumeTiming();
        action();
        Show(Grid(), *viewportPaints);
        paints += viewportPaints->paints;
    }
    ReportPaints(state, paints);
}

// The floor: one memchr pass over the loaded entries' storage for a byte none of them holds.
void BM_Floor_Memchr(benchmark::State& state, int set)
{
    if (!UseSet(set, state))
        return;
    const char* const bytes = reinterpret_cast<const char*>(&BankDaten[1]);
    const std::size_t size = static_cast<std::size_t>(BankAnzahl) * sizeof(TBankSatz);
    std::array<bool, 256> seen{};
    for (std::size_t k = 0; k < size; ++k)
        seen[static_cast<unsigned char>(bytes[k])] = true;
    int absent = 0;
    while (absent < 256 && seen[absent])
        ++absent;
    if (absent == 256) {
        state.SkipWithError("every byte value occurs");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(bytes);
        const void* found = std::memchr(bytes, absent, size);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["bytes"] = static_cast<double>(size);
}

// The search as Button1Click does it, through the window.
void BM_Search(benchmark::State& state, int set, const Query& q)
{
    if (!UseSet(set, state))
        return;
    const std::vector<int> expected = ReferenceHits(q);
    if (q.ort.isEmpty() && q.name == " " && static_cast<int>(expected.size()) != BankAnzahl) {
        state.SkipWithError("the blank does not hit every entry");
        return;
    }
    ZandrelF->EBankname->setText(q.name);
    ZandrelF->EOrt->setText(q.ort);
    TimedFromStart(state, [&] { ZandrelF->Button1->click(); });
    if (!GridShows(expected))
        state.SkipWithError("the grid does not show the expected hits");
    state.counters["hits"] = static_cast<double>(expected.size());
}

// Only the comparisons of the search, no grid.
void BM_Compare(benchmark::State& state, int set, const Query& q)
{
    if (!UseSet(set, state))
        return;
    const std::size_t expected = ReferenceHits(q).size();
    const AnsiString nameIn = QtToAnsi(q.name), ortIn = QtToAnsi(q.ort);
    std::size_t hits = 0;
    for (auto _ : state) {
        // Counted in a local, not through the reference, which might alias the patterns.
        std::size_t n = 0;
        SearchHits(nameIn, ortIn, [&](const TBankSatz&) { ++n; });
        hits = n;
        benchmark::DoNotOptimize(hits);
    }
    if (hits != expected)
        state.SkipWithError("hit count differs from the reference");
    state.counters["hits"] = static_cast<double>(hits);
}

// The search's grid steps with given entries as its hits, with the update and one paint: what a
// search costs beyond its comparisons.
void BM_GridWrite(benchmark::State& state, int set, const Query& q)
{
    if (!UseSet(set, state))
        return;
    const std::vector<int> entries = ReferenceHits(q);
    TimedFromStart(state, [&] {
        WriteSearchResult(Grid(), [&](auto addRow) {
            for (const int i : entries)
                addRow(BankDaten[i]);
        });
    });
    if (!GridShows(entries))
        state.SkipWithError("the grid does not show the written rows");
    state.counters["rows"] = static_cast<double>(entries.size());
}

// "Alles anzeigen" through the window.
void BM_Listing(benchmark::State& state, int set)
{
    if (!UseSet(set, state))
        return;
    const std::vector<int> all = AllEntries();
    TimedFromStart(state, [&] { ZandrelF->Button3->click(); });
    if (!GridShows(all))
        state.SkipWithError("the grid does not list every entry");
    state.counters["rows"] = BankAnzahl;
}

// One paint of the visible rows of the full listing, nothing else.
void BM_PaintOnly(benchmark::State& state, int set)
{
    if (!UseSet(set, state))
        return;
    ResetGrid();
    ZandrelF->Button3->click();
    QCoreApplication::processEvents();
    const int before = viewportPaints->paints;
    for (auto _ : state)
        Grid().viewport()->repaint();
    ReportPaints(state, viewportPaints->paints - before);
}

// In the window's place, a grid set up like the window's own that has held no text but the
// header, as before the first listing after start; the window writes into it while it lives.
class UnwrittenGrid {
public:
    UnwrittenGrid() : own_(ZandrelF->StringGrid1), grid_(own_->parentWidget())
    {
        grid_.setGeometry(own_->geometry());
        grid_.SetColCount(own_->ColCount());
        grid_.SetDefaultRowHeight(own_->DefaultRowHeight());
        for (int c = 0; c < own_->ColCount(); ++c) {
            grid_.SetColWidth(c, own_->ColWidth(c));
            grid_.SetCell(c, 0, own_->Cell(c, 0));
        }
        grid_.SetRowCount(2);
        grid_.viewport()->installEventFilter(&paints);
        own_->hide();
        grid_.show();
        ZandrelF->StringGrid1 = &grid_;
    }
    ~UnwrittenGrid()
    {
        ZandrelF->StringGrid1 = own_;
        grid_.viewport()->removeEventFilter(&paints);
        own_->show();
    }
    UnwrittenGrid(const UnwrittenGrid&) = delete;
    UnwrittenGrid& operator=(const UnwrittenGrid&) = delete;

    PaintCounter paints;

private:
    TStringGrid* own_;
    TStringGrid grid_;
};

// "Alles anzeigen" through the window into an unwritten grid after `earlier` listings there,
// with one paint; only the last listing is timed.
void ListingAfter(benchmark::State& state, int set, int earlier)
{
    if (!UseSet(set, state))
        return;
    const std::vector<int> all = AllEntries();
    int paints = 0;
    bool checked = false, listed = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<UnwrittenGrid>();
        for (int k = 0; k < earlier; ++k)
            ZandrelF->Button3->click();
        QCoreApplication::processEvents();
        ZandrelF->repaint();
        paints -= grid->paints.paints;
        state.ResumeTiming();
        ZandrelF->Button3->click();
        Show(Grid(), grid->paints);
        state.PauseTiming();
        paints += grid->paints.paints;
        // Checked once: reading every cell back leaves the allocator a heap of small free
        // blocks that the next listing's first allocation would have to sort.
        if (!checked) {
            listed = GridShows(all);
            checked = true;
        }
        grid.reset();
        state.ResumeTiming();
    }
    if (!listed)
        state.SkipWithError("the grid does not list every entry");
    ReportPaints(state, paints);
    state.counters["rows"] = BankAnzahl;
}

// The first listing after start and a later one, each into a grid of its own: the first should
// cost at most 1.3 times the later, compared by their medians.
void BM_FirstListing(benchmark::State& state, int set) { ListingAfter(state, set, 0); }
void BM_RepeatedListing(benchmark::State& state, int set) { ListingAfter(state, set, 1); }

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    data = std::make_unique<Bench::DataDirs>();
    if (::chdir(data->complete().c_str()) != 0)
        return 1;

    app = std::make_unique<TApplication>();
    StartProgram(*app);
    ZandrelF->Show();
    QApplication::setActiveWindow(ZandrelF);
    (void)QTest::qWaitForWindowActive(ZandrelF);
    viewportPaints = new PaintCounter;
    Grid().viewport()->installEventFilter(viewportPaints);

    for (int set = 0; set < 2; ++set) {
        const std::string s = Sets[set].label;
        auto reg = [](const std::string& name, auto&&... args) {
            return benchmark::RegisterBenchmark(name.c_str(), args...)->Unit(benchmark::kMicrosecond);
        };
        reg("Floor_Memchr/" + s, BM_Floor_Memchr, set);
        for (const Query& q : Queries) {
            reg("Search/" + std::string(q.label) + "/" + s, BM_Search, set, q);
            reg("Compare/" + std::string(q.label) + "/" + s, BM_Compare, set, q);
            reg("GridWrite/" + std::string(q.label) + "/" + s, BM_GridWrite, set, q);
        }
        reg("Listing/" + s, BM_Listing, set);
        reg("PaintOnly/" + s, BM_PaintOnly, set);
        reg("FirstListing/" + s, BM_FirstListing, set);
        reg("RepeatedListing/" + s, BM_RepeatedListing, set);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Grid().viewport()->removeEventFilter(viewportPaints);
    delete viewportPaints;
    app.reset();
    data.reset();
    return 0;
}
