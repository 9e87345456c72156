// Keyvane: a one-minute typing test.
#include "form1.h"
#include "forms/application.h"

namespace {

const forms::TProgramInfo kCommandLine{"Keyvane", PINTORA_VERSION, "A one-minute typing test.",
                                       forms::TFileOperands::None};

}  // namespace

int main(int argc, char** argv) {
  using forms::Application;
  // A result that tests true carries the exit code, so the program ends here, before Initialize
  // and before the form is created.
  if (const auto exit_code = Application->ReadCommandLine(argc, argv, kCommandLine)) {
    return *exit_code;
  }
  Application->Initialize();
  Application->SetDesktopFileName("org.vellmoor.Keyvane");
  Application->SetTitle("Keyvane");
  keyvane::TForm1* Form1 = nullptr;
  // Only the pointer's declared type tells this call which form class is wanted, as its value is
  // still null.
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
