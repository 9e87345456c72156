// The "Bitmap Dimensions" dialog that New asks the new card's size with: one instance, created
// hidden at start-up after the main window and shown modally by every New.
#pragma once

#include "forms/form.h"
#include "forms/stdctrls.h"

namespace pintora {

class TNewBMPForm : public forms::TForm {
 public:
  explicit TNewBMPForm(forms::TComponent* owner);
  ~TNewBMPForm() override;

  forms::TBevel Bevel1{this};
  forms::TLabel Label1{this};
  forms::TLabel Label2{this};
  forms::TButton OKBtn{this};
  forms::TButton CancelBtn{this};
  forms::TEdit WidthEdit{this};
  forms::TEdit HeightEdit{this};
};

// The program's instance, made by main() after the main window; null in a window built without
// the program (tests), where New makes one of its own.
extern TNewBMPForm* NewBMPForm;

}  // namespace pintora
