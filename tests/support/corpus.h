// The shared test corpus is read at test time; a checkout without it still runs every other
// test. A test that reads it starts with SKIP_WITHOUT_CORPUS(folder).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

// Skips the running test, with one line naming the folder, when the folder is not there.
#define SKIP_WITHOUT_CORPUS(folder)                                          \
  do {                                                                       \
    if (!std::filesystem::is_directory(folder)) {                            \
      GTEST_SKIP() << "no test corpus at " << std::filesystem::path(folder); \
    }                                                                        \
  } while (false)
