// The command line of a program of this library: its own few options, the options of the toolkit
// underneath (which the application object hands on to it), and the files to open.
//
// Read before the toolkit starts, so that help, version and a mistyped option are answered on a
// terminal without a display, and so that a missing display is one line instead of an abort.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace forms {

// How many file names a program takes after its options.
enum class TFileOperands : std::uint8_t { None, AtMostOne };

// What a program says about itself on its command line.
struct TProgramInfo {
  std::string name;     // as on the command line and in messages: "Pintora"
  std::string version;  // "0.1"
  std::string summary;  // one line under the usage line of --help
  TFileOperands files = TFileOperands::None;
};

enum class TCommandAction : std::uint8_t { Run, ShowHelp, ShowVersion, Refuse };

struct TCommandLine {
  TCommandAction action = TCommandAction::Run;
  // The program's path followed by the toolkit's options with their values, as they were given:
  // the arguments the toolkit is started with.
  std::vector<std::string> toolkit_arguments;
  std::vector<std::string> files;
  // Whether the toolkit is told where to show its windows (-platform or -display).
  bool names_platform = false;
  // For Refuse: the one line that says why.
  std::string error;
};

// Reads arguments[0] (the program) and what follows, left to right: the first help, version or
// unknown option decides; too many files are a mistake only when none of those came. "--" ends
// the options: everything after it is a file name, a second "--" too.
[[nodiscard]] TCommandLine ParseCommandLine(std::span<const std::string> arguments,
                                            const TProgramInfo& program);

[[nodiscard]] std::string HelpText(const TProgramInfo& program);
[[nodiscard]] std::string VersionText(const TProgramInfo& program);

// The value of an environment variable, empty when it is not set.
using TEnvironment = std::function<std::string(const char* name)>;

// Why no window can be shown, as one line, or empty when the toolkit can find a display: a
// platform named on the command line or in QT_QPA_PLATFORM, or DISPLAY or WAYLAND_DISPLAY set.
[[nodiscard]] std::string MissingDisplay(const TCommandLine& command_line,
                                         const TProgramInfo& program,
                                         const TEnvironment& environment);

}  // namespace forms
