// The command line: the programs' own options, the toolkit's options handed on with their
// values, file names, the mistakes answered in one line, and the missing display.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "forms/command_line.h"

namespace forms {
namespace {

// Runs lists of arguments through ParseCommandLine and compares the TCommandLine it returns, field
// by field, with tables of expected results. The two program descriptions differ in the files they
// take, so the same operand can be accepted for one and refused for the other. The tests of
// running, of mistakes and of the display all parse through Parse, while the help and version
// texts are built straight from a description. The display check works on an already parsed line
// and a lookup function, so its cases bring their own environment.
const TProgramInfo kEditor{"Pintora", "0.1", "The card editor.", TFileOperands::AtMostOne};
// With None a single operand is already a mistake: "notes.txt" is refused here, while kEditor runs
// with one file and refuses two.
const TProgramInfo kTypingTest{"Keyvane", "0.1", "A typing test.", TFileOperands::None};

using Arguments = std::vector<std::string>;

// The parser expects the program's path as element 0, so {"-reverse"} becomes {"/usr/bin/Pintora",
// "-reverse"}. The list is taken by value because the insertion changes it, and the caller still
// prints its own.
TCommandLine Parse(const TProgramInfo& program, Arguments after_program) {
  after_program.insert(after_program.begin(), "/usr/bin/" + program.name);
  return ParseCommandLine(after_program, program);
}

TEST(CommandLine, RunsWithTheToolkitsOptionsAndTheFilesApart) {
  struct Case {
    Arguments arguments;
    Arguments toolkit;  // after the program's path
    Arguments files;
    // True once the line itself says where windows go, by -platform, --platform or -display;
    // MissingDisplay is then satisfied without any variable.
    bool names_platform;
  };
  // An option that takes a value uses up the next argument, so "offscreen" after "-platform" is
  // not a file, whereas "-widgetcount" takes none and leaves "c.wmf" as one. A value may also be
  // joined with "=", and one or two dashes are equal. The spelling is handed on unchanged.
  const Case cases[] = {
      {{}, {}, {}, false},
      {{"card.bmp"}, {}, {"card.bmp"}, false},
      {{"-platform", "offscreen", "card.bmp"}, {"-platform", "offscreen"}, {"card.bmp"}, true},
      {{"card.bmp", "-reverse"}, {"-reverse"}, {"card.bmp"}, false},
      {{"--reverse", "-style", "fusion"}, {"--reverse", "-style", "fusion"}, {}, false},
      {{"-style=windows"}, {"-style=windows"}, {}, false},
      {{"--stylesheet=look.qss"}, {"--stylesheet=look.qss"}, {}, false},
      {{"--platform", "xcb"}, {"--platform", "xcb"}, {}, true},
      {{"-display", ":3"}, {"-display", ":3"}, {}, true},
      // A value is taken as it is, even one that looks like an option or a file.
      {{"-qwindowtitle", "--help"}, {"-qwindowtitle", "--help"}, {}, false},
      {{"-session", "card.bmp"}, {"-session", "card.bmp"}, {}, false},
      // After "--" everything is a file name; the toolkit never sees it.
      {{"--", "-reverse"}, {}, {"-reverse"}, false},
      {{"--", "--"}, {}, {"--"}, false},
      {{"-"}, {}, {"-"}, false},
      {{"-nograb", "-widgetcount", "c.wmf"}, {"-nograb", "-widgetcount"}, {"c.wmf"}, false},
  };
  for (const Case& c : cases) {
    const TCommandLine line = Parse(kEditor, c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    // An unexpected refusal ends the test here and prints the parser's own message, since the
    // other fields are only compared for a line that runs.
    ASSERT_EQ(line.action, TCommandAction::Run) << shown << ": " << line.error;
    Arguments toolkit = c.toolkit;
    // The parsed toolkit arguments keep the program's path as element 0, as in an argv; the table
    // leaves it out.
    toolkit.insert(toolkit.begin(), "/usr/bin/Pintora");
    EXPECT_EQ(line.toolkit_arguments, toolkit) << shown;
    EXPECT_EQ(line.files, c.files) << shown;
    EXPECT_EQ(line.names_platform, c.names_platform) << shown;
  }
}

// Arguments count from left to right: {"--version", "--bogus"} shows the version, but {"--bogus",
// "--help"} is refused. Files and toolkit options before the deciding argument do not stop it, as
// with "card.bmp" before "--version".
TEST(CommandLine, HelpVersionAndMistakesFirstComeFirstDecide) {
  struct Case {
    const TProgramInfo* program;
    Arguments arguments;
    TCommandAction action;
    // Compared for the other actions too, which must leave the error empty.
    const char* error;  // for Refuse
  };
  // Option names must match whole: "-platformx" is not "-platform" with something attached, and
  // "-reverse=yes" is unknown because that option takes no value. Files are counted on both sides
  // of "--", so {"a.bmp", "--", "-b.bmp"} makes 2.
  const Case cases[] = {
      {&kEditor, {"--help"}, TCommandAction::ShowHelp, ""},
      {&kEditor, {"-h"}, TCommandAction::ShowHelp, ""},
      {&kEditor, {"card.bmp", "--version"}, TCommandAction::ShowVersion, ""},
      {&kEditor, {"--version", "--bogus"}, TCommandAction::ShowVersion, ""},
      {&kEditor, {"-reverse", "--help", "--version"}, TCommandAction::ShowHelp, ""},
      {&kTypingTest, {"--version"}, TCommandAction::ShowVersion, ""},
      {&kTypingTest, {"-h"}, TCommandAction::ShowHelp, ""},
      // "--help" after "--" is a file name.
      {&kEditor, {"--", "--help"}, TCommandAction::Run, ""},
      {&kEditor,
       {"--bogus", "--help"},
       TCommandAction::Refuse,
       "Pintora: unknown option '--bogus' (see Pintora --help)"},
      {&kEditor,
       {"-v"},
       TCommandAction::Refuse,
       "Pintora: unknown option '-v' (see Pintora --help)"},
      {&kEditor,
       {"-reverse=yes"},
       TCommandAction::Refuse,
       "Pintora: unknown option '-reverse=yes' (see Pintora --help)"},
      {&kEditor,
       {"-platformx"},
       TCommandAction::Refuse,
       "Pintora: unknown option '-platformx' (see Pintora --help)"},
      {&kEditor,
       {"card.bmp", "-platform"},
       TCommandAction::Refuse,
       "Pintora: option '-platform' needs a value (see Pintora --help)"},
      {&kEditor,
       {"a.bmp", "b.bmp"},
       TCommandAction::Refuse,
       "Pintora: opens one file, but was given 2 (see Pintora --help)"},
      {&kEditor,
       {"a.bmp", "--", "-b.bmp"},
       TCommandAction::Refuse,
       "Pintora: opens one file, but was given 2 (see Pintora --help)"},
      {&kTypingTest,
       {"notes.txt"},
       TCommandAction::Refuse,
       "Keyvane: takes no file, but was given 'notes.txt' (see Keyvane --help)"},
      {&kTypingTest,
       {"--file"},
       TCommandAction::Refuse,
       "Keyvane: unknown option '--file' (see Keyvane --help)"},
  };
  for (const Case& c : cases) {
    const TCommandLine line = Parse(*c.program, c.arguments);
    // The program's name is part of the trace because {"-h"} occurs for both programs.
    const std::string shown = c.program->name + " " + ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.error, c.error) << shown;
  }
}

TEST(CommandLine, HelpNamesTheFileOnlyForTheEditorAndVersionIsNameAndNumber) {
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // "begins with"; the rest of the help may change freely.
  EXPECT_EQ(HelpText(kEditor).rfind("Usage: Pintora [OPTION]... [FILE]\nThe card editor.\n", 0),
            0u);
  EXPECT_EQ(HelpText(kTypingTest).rfind("Usage: Keyvane [OPTION]...\nA typing test.\n", 0), 0u);
  for (const TProgramInfo* program : {&kEditor, &kTypingTest}) {
    EXPECT_NE(HelpText(*program).find("--version"), std::string::npos);
    EXPECT_NE(HelpText(*program).find("-platform"), std::string::npos);
  }
  EXPECT_EQ(VersionText(kEditor), "Pintora 0.1\n");
}

// A variable that is set but empty counts as not set, and either a display variable, a platform
// variable or an option on the line is enough.
TEST(CommandLine, WithoutAnyDisplayOrPlatformOneLineNamesBothVariables) {
  struct Case {
    std::map<std::string, std::string> environment;
    Arguments arguments;
    bool missing;
  };
  const Case cases[] = {
      {{}, {}, true},
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, {}, true},
      {{{"DISPLAY", ":0"}}, {}, false},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
      {{}, {"-platform", "offscreen"}, false},
      {{}, {"-display", ":5"}, false},
      // The other toolkit options say nothing about where windows go.
      {{{"XDG_SESSION_TYPE", "x11"}}, {"-reverse", "-style", "fusion"}, true},
  };
  for (const Case& c : cases) {
    const TCommandLine line = Parse(kEditor, c.arguments);
    // Answers an absent name with an empty string, so {} and {"DISPLAY", ""} look the same to
    // MissingDisplay and both must report the display as missing.
    const std::string missing = MissingDisplay(line, kEditor, [&](const char* name) {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? std::string() : found->second;
    });
    const std::string shown = ::testing::PrintToString(c.arguments);
    // An empty answer means that nothing is missing and the program can go on.
    if (!c.missing) {
      EXPECT_EQ(missing, "") << shown;
      continue;
    }
    // QT_QPA_PLATFORM would also do, but the message names only the two display variables.
    EXPECT_EQ(missing,
              "Pintora: no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY "
              "is set")
        << shown;
  }
}

}  // namespace
}  // namespace forms
