/*
 * Sorts a program's arguments into files, options handed on to the toolkit, and requests answered
 * without it, and builds the texts for those answers. ParseCommandLine walks the arguments once,
 * checking its own options first and then a table of the toolkit's, which also says whether an
 * option consumes the next argument. The caller acts on the result's action, and MissingDisplay
 * later uses the names_platform flag gathered on the way.
 */
#include "forms/command_line.h"

#include <array>
#include <string_view>
#include <utility>

namespace forms {

namespace {

// How an option gets its value: not at all, from the next argument, or from either the next
// argument or the text after an equals sign.
enum class TValue : std::uint8_t { None, Separate, SeparateOrJoined };

struct ToolkitOption {
  std::string_view name;  // without its dash
  TValue value;
};

// The toolkit's own options, which it takes with one dash or two: those of every program of the
// toolkit, and those of its X11 platform.
constexpr std::array<ToolkitOption, 19> kToolkitOptions{{
    {"platform", TValue::Separate},
    {"platformpluginpath", TValue::Separate},
    {"platformtheme", TValue::Separate},
    {"plugin", TValue::Separate},
    {"qwindowgeometry", TValue::Separate},
    {"qwindowicon", TValue::Separate},
    {"qwindowtitle", TValue::Separate},
    {"session", TValue::Separate},
    {"style", TValue::SeparateOrJoined},
    {"stylesheet", TValue::SeparateOrJoined},
    {"reverse", TValue::None},
    {"widgetcount", TValue::None},
    {"display", TValue::Separate},
    {"geometry", TValue::Separate},
    {"name", TValue::Separate},
    {"title", TValue::Separate},
    {"visual", TValue::Separate},
    {"nograb", TValue::None},
    {"dograb", TValue::None},
}};

// Matches the whole name with case respected; the pointer leads into the constant table, so it
// stays valid.
const ToolkitOption* FindToolkitOption(std::string_view name) {
  for (const ToolkitOption& option : kToolkitOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted.append(text);
  quoted.push_back('\'');
  return quoted;
}

// Starts from an empty result, so files and toolkit arguments gathered before the mistake are
// dropped.
TCommandLine Refused(std::string error) {
  TCommandLine refused;
  refused.action = TCommandAction::Refuse;
  refused.error = std::move(error);
  return refused;
}

}  // namespace

TCommandLine ParseCommandLine(std::span<const std::string> arguments, const TProgramInfo& program) {
  TCommandLine result;
  // The toolkit expects the program in the first place, so the list has that entry even when no
  // arguments were given at all.
  result.toolkit_arguments.push_back(arguments.empty() ? program.name : arguments.front());
  const std::string prefix = program.name + ": ";
  const std::string hint = " (see " + program.name + " --help)";
  bool options_ended = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone dash and an empty string are too short to be options and count as files.
    const bool is_option = !options_ended && argument.size() > 1 && argument[0] == '-';
    if (!is_option) {
      result.files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      // The marker itself goes neither to the files nor to the toolkit.
      options_ended = true;
      continue;
    }
    if (argument == "-h" || argument == "--help") {
      result.action = TCommandAction::ShowHelp;
      return result;
    }
    if (argument == "--version") {
      result.action = TCommandAction::ShowVersion;
      return result;
    }
    std::string_view name(argument);
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    const std::size_t equals = name.find('=');
    // For "-style=fusion" equals is 5 and the lookup is for "style". Without an equals sign it is
    // npos, and substr then yields the whole name.
    const ToolkitOption* option = FindToolkitOption(name.substr(0, equals));
    // "-platform=xcb" is refused although "-platform xcb" is taken, because only the options
    // marked SeparateOrJoined accept the joined form.
    if (option == nullptr ||
        (equals != std::string_view::npos && option->value != TValue::SeparateOrJoined)) {
      return Refused(prefix + "unknown option " + Quoted(argument) + hint);
    }
    result.toolkit_arguments.push_back(argument);
    // The next argument is taken whatever it looks like: in "-title --help" the help option
    // becomes the title. Advancing i keeps it from being read again as an option or a file.
    if (option->value != TValue::None && equals == std::string_view::npos) {
      if (i + 1 >= arguments.size()) {
        return Refused(prefix + "option " + Quoted(argument) + " needs a value" + hint);
      }
      result.toolkit_arguments.push_back(arguments[++i]);
    }
    if (option->name == "platform" || option->name == "display") result.names_platform = true;
  }
  // Tested before the count below, so a program that takes no files names the first one given,
  // however many there were.
  if (program.files == TFileOperands::None && !result.files.empty()) {
    return Refused(prefix + "takes no file, but was given " + Quoted(result.files.front()) + hint);
  }
  if (result.files.size() > 1) {
    return Refused(prefix + "opens one file, but was given " + std::to_string(result.files.size()) +
                   hint);
  }
  return result;
}

std::string HelpText(const TProgramInfo& program) {
  std::string text = "Usage: " + program.name + " [OPTION]...";
  if (program.files == TFileOperands::AtMostOne) text += " [FILE]";
  text += "\n" + program.summary + "\n\n";
  text +=
      "  -h, --help     show this help and exit\n"
      "      --version  show the version and exit\n"
      "\n"
      "The toolkit's own options are taken as well, among them -platform NAME, -style NAME and\n"
      "-reverse.\n";
  return text;
}

std::string VersionText(const TProgramInfo& program) {
  return program.name + " " + program.version + "\n";
}

std::string MissingDisplay(const TCommandLine& command_line, const TProgramInfo& program,
                           const TEnvironment& environment) {
  // A variable set to an empty text counts as not set, since both read as empty.
  if (command_line.names_platform || !environment("QT_QPA_PLATFORM").empty() ||
      !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty()) {
    return {};
  }
  return program.name +
         ": no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

}  // namespace forms
