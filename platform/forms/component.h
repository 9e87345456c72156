// The roots of the class tree: TObject, and TComponent with a name and an owner.
#pragma once

#include <string>
#include <vector>

namespace forms {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// A component knows its owner and the components it owns. Ownership here is a directory, not a
// lifetime: a window holds its controls as members, so the owner never deletes them.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  [[nodiscard]] TComponent* Owner() const { return owner_; }
  [[nodiscard]] const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::vector<TComponent*>& Components() const { return components_; }
  [[nodiscard]] int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

 private:
  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<TComponent*> components_;
  int tag_ = 0;
};

}  // namespace forms
