// Pintora, the card editor.
#include "form1.h"
#include "forms/application.h"
#include "new_bmp_form.h"

int main() {
  using forms::Application;
  Application->Initialize();
  Application->SetDesktopFileName("org.vellmoor.Pintora");
  pintora::TForm1* Form1 = nullptr;
  Application->CreateForm(Form1);
  Application->CreateForm(pintora::NewBMPForm);
  Application->Run();
  return 0;
}
