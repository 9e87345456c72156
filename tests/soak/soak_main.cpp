// The soak: a seeded random walk of commands and mouse gestures over the card editor's window
// (or, with --program Keyvane, the typing test's), run under the sanitizers. Every modal question
// is answered by the random host; Exit ends the window, which the soak then opens anew, as a user
// starts the program again.
//
// Usage: pintora_soak --card <standard card> [--program Pintora|Keyvane] [--seed N] [--steps N]
//                     [--seconds N] [--trace FILE] [--max-growth-mb N] [--require-all-targets]
// Prints the resident size every 1000 steps, the targets used and the boxes shown. Exits 1 when
// the resident size after the first 2000 steps grew by more than --max-growth-mb, or when a
// target was never used and --require-all-targets is given.
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "card_printer.h"
#include "editor/shell/form1.h"
#include "forms/application.h"
#include "forms/printer.h"
#include "random_below.h"
#include "soak_host.h"
#include "typing/form1.h"
#include "walk.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  std::uint32_t seed = 1;
  long steps = 20000;
  double seconds = 0;  // 0: no time limit
  std::string card;
  std::string trace;
  long max_growth_mb = -1;
  bool require_all_targets = false;
  std::string program = "Pintora";
};

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--seed" && has_value) {
      options.seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
    } else if (arg == "--steps" && has_value) {
      options.steps = std::stol(argv[++i]);
    } else if (arg == "--seconds" && has_value) {
      options.seconds = std::stod(argv[++i]);
    } else if (arg == "--card" && has_value) {
      options.card = argv[++i];
    } else if (arg == "--trace" && has_value) {
      options.trace = argv[++i];
    } else if (arg == "--max-growth-mb" && has_value) {
      options.max_growth_mb = std::stol(argv[++i]);
    } else if (arg == "--program" && has_value) {
      options.program = argv[++i];
    } else if (arg == "--require-all-targets") {
      options.require_all_targets = true;
    } else {
      return std::nullopt;
    }
  }
  if (options.card.empty() || (options.program != "Pintora" && options.program != "Keyvane")) {
    return std::nullopt;
  }
  return options;
}

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Lets the window's timers and posted events run for the given time.
void RunEventsFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (clock.elapsed() < milliseconds);
}

// Prints nowhere: the soak prints every page it is sent into nothing.
class NullPrintDevice : public forms::PrintDevice {
 public:
  std::optional<forms::PrinterPage> BeginJob(const std::string&) override {
    return forms::PrinterPage{2480, 3508, 300};
  }
  void DrawImage(const QImage&, QPoint) override {}
  void EndJob() override {}
  void AbortJob() override {}
};

// The walk goes on at once: the first second, while the window is still covered and the
// standard card not loaded, is part of what a user can reach.
std::unique_ptr<forms::TForm> OpenWindow(const std::string& program) {
  std::unique_ptr<forms::TForm> form;
  if (program == "Keyvane") {
    form = std::make_unique<keyvane::TForm1>(nullptr);
  } else {
    form = std::make_unique<pintora::TForm1>(nullptr);
  }
  form->DoCreate();
  form->Show();
  return form;
}

// Whether the program has ended: its window closed (the card editor's Exit) or the application
// told to end (the typing test's Exit).
bool Ended(const forms::TForm& form) {
  return !form.Widget()->isVisible() || forms::Application->Terminated();
}

// The offscreen platform's notes that it cannot grab the keyboard or raise a window (menus and
// boxes ask for that) say nothing about the program; everything else is printed.
void QuietPlatformNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (message.startsWith("This plugin does not support")) return;
  std::fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "warning: " : "",
               message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> parsed = Parse(argc, argv);
  if (!parsed) {
    std::fprintf(stderr,
                 "usage: %s --card <Edit1.bmp> [--seed N] [--steps N] [--seconds N] "
                 "[--trace FILE] [--max-growth-mb N] [--require-all-targets]\n",
                 argv[0]);
    return 2;
  }
  const Options& options = *parsed;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler(QuietPlatformNotes);
  QApplication application(argc, argv);
  forms::Application->Initialize();

  // A working folder of its own with the standard card, and the files the dialogs offer.
  const fs::path folder =
      fs::temp_directory_path() / ("pintora-soak-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "Data" / "Land1");
  fs::copy_file(options.card, folder / "Data" / "Land1" / "Edit1.bmp");
  soak::PrepareFiles(folder / "files");
  fs::current_path(folder);

  std::mt19937 random(options.seed);
  soak::RandomModalHost host(random, folder / "files");
  forms::Application->SetModalHost(&host);
  forms::TPrinter printer(std::make_unique<NullPrintDevice>());
  pintora::SetCardPrinter(&printer);
  pintora::SetSecondsClock([seed = options.seed] { return seed; });

  std::ofstream trace;
  if (!options.trace.empty()) trace.open(options.trace);
  soak::Walk walk(random);
  auto form = OpenWindow(options.program);
  RunEventsFor(1100);
  const std::vector<std::string> targets = soak::Walk::AllTargets(*form);
  std::printf("%s, seed %u: %zu menu commands and controls to reach\n", options.program.c_str(),
              options.seed, targets.size());

  QElapsedTimer clock;
  clock.start();
  long baseline_kb = 0;
  long peak_after_baseline_kb = 0;
  int reopened = 0;
  int storms = 0;
  long step = 0;
  for (; step < options.steps; ++step) {
    if (options.seconds > 0 && clock.elapsed() > options.seconds * 1000) break;
    const std::string action = walk.Step(*form);
    if (trace.is_open()) trace << step << ' ' << action << std::endl;
    RunEventsFor(std::uniform_int_distribution<int>(0, 12)(random));
    // One action asks at most a few questions; many mean a storm of boxes.
    if (host.TakeQuestionsSinceLastCall() > 5) {
      ++storms;
      std::printf("step %ld: a storm of questions after %s\n", step, action.c_str());
    }
    if (Ended(*form)) {
      // Exit: the program ended. Start it again, with its start-up.
      form.reset();
      forms::Application->ResetForTest();
      form = OpenWindow(options.program);
      ++reopened;
    }
    if ((step + 1) % 1000 == 0) {
      const long resident = ResidentKilobytes();
      if (step + 1 == 2000) baseline_kb = resident;
      if (step + 1 > 2000) peak_after_baseline_kb = std::max(peak_after_baseline_kb, resident);
      // The heap in use and the widgets alive tell growth of what the program keeps from memory
      // the allocator holds on to. (The sanitizers' allocator is not the C library's: under
      // them the heap reads 0.)
      std::printf("step %ld: resident %.1f MB, heap in use %.1f MB, %lld widgets, %.0f s\n",
                  step + 1, resident / 1024.0, double(mallinfo2().uordblks) / (1 << 20),
                  static_cast<long long>(QApplication::allWidgets().size()),
                  clock.elapsed() / 1000.0);
      std::fflush(stdout);
    }
  }
  form.reset();
  pintora::SetCardPrinter(nullptr);
  forms::Application->SetModalHost(nullptr);
  forms::Application->ResetForTest();

  std::printf("%ld steps in %.0f s, the window opened anew %d times, %d storms\n", step,
              clock.elapsed() / 1000.0, reopened, storms);
  std::printf("questions:");
  for (const auto& [kind, count] : host.Counts()) std::printf(" %s %d,", kind.c_str(), count);
  std::printf("\nboxes:\n");
  for (const auto& [text, count] : host.BoxTexts()) std::printf("  %5d  %s\n", count, text.c_str());
  std::set<std::string> unused(targets.begin(), targets.end());
  for (const auto& [target, count] : walk.Uses()) unused.erase(target);
  std::printf("targets used: %zu of %zu", targets.size() - unused.size(), targets.size());
  for (const std::string& target : unused)
    std::printf("%s %s", target == *unused.begin() ? "; never:" : ",", target.c_str());
  std::printf("\n");

  std::error_code ignored;
  fs::current_path(fs::temp_directory_path(), ignored);
  fs::remove_all(folder, ignored);

  int status = storms > 0 ? 1 : 0;
  if (options.max_growth_mb >= 0 && baseline_kb > 0 &&
      peak_after_baseline_kb - baseline_kb > options.max_growth_mb * 1024) {
    std::printf("FAILED: the resident size grew by %.1f MB after step 2000\n",
                (peak_after_baseline_kb - baseline_kb) / 1024.0);
    status = 1;
  }
  if (options.require_all_targets && !unused.empty()) {
    std::printf("FAILED: %zu targets were never used\n", unused.size());
    status = 1;
  }
  return status;
}
