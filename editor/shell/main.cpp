// Pintora, the card editor.
#include "form1.h"
#include "forms/application.h"
#include "new_bmp_form.h"

namespace {

const forms::TProgramInfo kCommandLine{
    "Pintora", PINTORA_VERSION,
    "The card editor. A FILE (a .bmp or .wmf card) opens once the standard card has loaded.",
    forms::TFileOperands::AtMostOne};

}  // namespace

int main(int argc, char** argv) {
  using forms::Application;
  // Tests whether an exit code is present, not its value, so a code of 0 also ends the program
  // here, before any form is created.
  if (const auto exit_code = Application->ReadCommandLine(argc, argv, kCommandLine)) {
    return *exit_code;
  }
  Application->Initialize();
  Application->SetDesktopFileName("org.vellmoor.Pintora");
  pintora::TForm1* Form1 = nullptr;
  Application->CreateForm(Form1);
  Application->CreateForm(pintora::NewBMPForm);
  // Has to follow CreateForm(Form1), which replaces the null pointer used here; with AtMostOne
  // operand, front() is the only file.
  if (!Application->Files().empty()) Form1->OpenOnceStarted(Application->Files().front());
  Application->Run();
  return 0;
}
