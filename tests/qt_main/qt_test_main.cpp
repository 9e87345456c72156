// The main of the Qt-side tests (forms, typing test, card editor): the toolkit's offscreen
// platform and one application object that every test shares.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "forms/application.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  forms::Application->Initialize();
  const int result = RUN_ALL_TESTS();
  forms::Application->ResetForTest();
  return result;
}
