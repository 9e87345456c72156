// Pintora, the card editor.
#include "form1.h"
#include "forms/application.h"

int main() {
  using forms::Application;
  Application->Initialize();
  pintora::TForm1* Form1 = nullptr;
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
