/*
 * Keeps the owner directory consistent from both ends: construction registers a component,
 * destruction unlinks it and whatever it owned.
 */
#include "forms/component.h"

#include <algorithm>

namespace forms {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ != nullptr) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  for (TComponent* owned : components_) owned->owner_ = nullptr;
  if (owner_ != nullptr) std::erase(owner_->components_, this);
}

}  // namespace forms
