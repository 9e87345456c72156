// TMainMenu and TMenuItem: the menu bar, its items, their shortcuts and access letters.
#pragma once

#include <QAction>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

#include "forms/component.h"
#include "forms/types.h"

class QMenuBar;
class QWidget;

namespace forms {

class TForm;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  // "-" makes the item a separator; "&" marks the access letter.
  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  [[nodiscard]] TShortCut ShortCut() const { return shortcut_; }
  void SetShortCut(TShortCut shortcut);
  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  [[nodiscard]] bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  [[nodiscard]] bool IsSeparator() const { return caption_ == "-"; }

  void Add(TMenuItem* item);
  [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
  [[nodiscard]] TMenuItem* Items(int index) const { return items_.at(index); }
  [[nodiscard]] TMenuItem* ParentItem() const { return parent_; }

  // The enabled, visible item of this subtree with the shortcut, or the first one with it when
  // none is enabled; nullptr when no item has it.
  [[nodiscard]] TMenuItem* FindShortCut(TShortCut shortcut);
  // Whether the item and every menu above it are enabled and visible.
  [[nodiscard]] bool Reachable() const;

  // Raises OnClick through the handler wrapper.
  void Click();
  TNotifyEvent OnClick;
  // For an item with items of its own: OnPopup runs as its menu is about to show them (opened
  // from the menu bar by a click, the access letter or the arrow keys), OnClose as the menu
  // hides them again, before the item chosen there, if any, runs its OnClick.
  TNotifyEvent OnPopup;
  TNotifyEvent OnClose;

  [[nodiscard]] QAction* Action() const { return action_.get(); }

 private:
  void Apply();
  void EnsureSubmenu();
  void NameSubmenu();
  std::string caption_;
  TShortCut shortcut_ = scNone;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  std::unique_ptr<QAction> action_;
  std::unique_ptr<QMenu> submenu_;
};

class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;

  // The invisible root whose children are the menus of the bar.
  [[nodiscard]] TMenuItem& Items() { return root_; }
  void Add(TMenuItem* item);

  // Runs the item bound to the shortcut, if any; returns whether the key was a shortcut of the
  // menu (a disabled item's shortcut is one: it is taken and does nothing).
  bool IsShortCut(TShortCut shortcut);

  // Used by TForm.
  void AttachTo(TForm* form, QWidget* window);
  void DetachFrom(TForm* form);
  [[nodiscard]] QMenuBar* Bar() const { return bar_; }

 private:
  void Rebuild();
  TMenuItem root_;
  QMenuBar* bar_ = nullptr;
  TForm* form_ = nullptr;
};

}  // namespace forms
