// Keyvane: a one-minute typing test.
#include "form1.h"
#include "forms/application.h"

int main() {
  using forms::Application;
  Application->Initialize();
  Application->SetDesktopFileName("org.vellmoor.Keyvane");
  Application->SetTitle("Keyvane");
  keyvane::TForm1* Form1 = nullptr;
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
