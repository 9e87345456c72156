// One key typed into Keyvane's box against the length of the one line of words already there:
// a key on its own, and a key of a burst of 100
// that reach the box together (an input tool, or keys that came while the box was busy), which
// the box takes in as one insertion. Peers in the same run: the same keys in a bare QTextEdit
// holding the same text. The figure to read is the ratio of a key's cost at the longest text to
// the shortest, printed for each at the end: 1 would be a cost that does not grow with the text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "form1.h"
#include "forms/application.h"
#include "forms/text_box.h"

namespace {

std::string Words(long length) {
  static const std::string kWords = "the quick brown fox jumps over 42 lazy dogs ";
  std::string text;
  while (static_cast<long>(text.size()) < length) text += kWords;
  text.resize(length);
  return text;
}

void Type(QWidget* target, int keys) {
  for (int i = 0; i < keys; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }
  // What the loop does after the keys at hand: the box takes in their run and lays it out.
  QApplication::processEvents();
}

// Takes the keys of a round out again, untimed, so that every round types into the same length
// of text.
void Untype(benchmark::State& state, QTextEdit* box, int keys) {
  state.PauseTiming();
  QTextCursor cursor = box->textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, keys);
  cursor.removeSelectedText();
  box->setTextCursor(cursor);
  QApplication::processEvents();
  state.ResumeTiming();
}
void Untype(benchmark::State& state, forms::TextBox* box, int keys) {
  state.PauseTiming();
  const int end = box->Text().Length();
  box->ReplaceText(end - keys, end, QString());
  QApplication::processEvents();
  state.ResumeTiming();
}

void TypeIntoKeyvane(benchmark::State& state, int keys_per_round) {
  keyvane::TForm1 form(nullptr);
  form.Show();
  // The box's own limit (64K characters) would drop the keys of the longest case; what is
  // measured here is how a key's cost grows with the text, up to that limit.
  form.RichEdit1.SetMaxLength(1 << 24);
  form.RichEdit1.Lines().SetText(Words(state.range(0)));
  forms::TextBox* box = form.RichEdit1.Editor();
  box->MoveCaret(box->Text().Length());
  box->setFocus();
  QApplication::processEvents();
  for (auto _ : state) {
    Type(box, keys_per_round);
    Untype(state, box, keys_per_round);
    // The test's minute would end and lock the box; the ticks are no part of a key's cost.
    form.ProgressBar1.SetPosition(0);
  }
  state.SetItemsProcessed(state.iterations() * keys_per_round);
  // Seconds per key (shown with a prefix: 66u is 66 microseconds).
  state.counters["per_key"] =
      benchmark::Counter(double(state.iterations() * keys_per_round),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void TypeIntoBareBox(benchmark::State& state, int keys_per_round) {
  QTextEdit box;
  box.resize(441, 209);
  box.setPlainText(QString::fromStdString(Words(state.range(0))));
  box.show();
  box.moveCursor(QTextCursor::End);
  box.setFocus();
  QApplication::processEvents();
  for (auto _ : state) {
    Type(&box, keys_per_round);
    Untype(state, &box, keys_per_round);
  }
  state.SetItemsProcessed(state.iterations() * keys_per_round);
  // Seconds per key (shown with a prefix: 66u is 66 microseconds).
  state.counters["per_key"] =
      benchmark::Counter(double(state.iterations() * keys_per_round),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_KeyvaneOneKey(benchmark::State& state) {
  TypeIntoKeyvane(state, 1);
}
void BM_KeyvaneBurstOf100(benchmark::State& state) {
  TypeIntoKeyvane(state, 100);
}
void BM_BareTextEditOneKey(benchmark::State& state) {
  TypeIntoBareBox(state, 1);
}
void BM_BareTextEditBurstOf100(benchmark::State& state) {
  TypeIntoBareBox(state, 100);
}

// From a short line to the longest a minute of very fast typing gives.
#define LENGTHS RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_KeyvaneOneKey)->LENGTHS;
BENCHMARK(BM_BareTextEditOneKey)->LENGTHS;
BENCHMARK(BM_KeyvaneBurstOf100)->LENGTHS;
BENCHMARK(BM_BareTextEditBurstOf100)->LENGTHS;

// The usual table, then each kind's cost a key at its longest text over its shortest.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto per_key = run.counters.find("per_key");
      if (run.error_occurred || per_key == run.counters.end()) continue;
      const std::string name = run.benchmark_name();
      const std::size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      const long length = std::stol(name.substr(slash + 1));
      costs_[name.substr(0, slash)].emplace_back(length, per_key->second.value);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [kind, costs] : costs_) {
      const auto& [shortest, short_cost] = costs.front();
      const auto& [longest, long_cost] = costs.back();
      std::printf("%-28s a key at %ld characters / at %ld: %.2f\n", kind.c_str(), longest, shortest,
                  long_cost / short_cost);
    }
  }

 private:
  std::map<std::string, std::vector<std::pair<long, double>>> costs_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  forms::Application->Initialize();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
