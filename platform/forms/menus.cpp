#include "forms/menus.h"

#include <QKeySequence>
#include <QMenuBar>

#include "forms/form.h"
#include "forms/handler.h"
#include "forms/keys.h"

namespace forms {

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), action_(std::make_unique<QAction>()) {
  // The menu dispatches shortcuts itself (see IsShortCut), ahead of the focused control; the
  // action's own shortcut labels the item and tells screen readers its key. While a menu is
  // open or the menu bar has the focus, the keys are the menu's (see the shortcut dispatcher).
  action_->setShortcutContext(Qt::WidgetShortcut);
  QObject::connect(action_.get(), &QAction::triggered, [this] { Click(); });
}

// Cuts the links in both directions, so that neither the parent's list nor a surviving child
// points at a destroyed item.
TMenuItem::~TMenuItem() {
  if (parent_ != nullptr) std::erase(parent_->items_, this);
  for (TMenuItem* child : items_) child->parent_ = nullptr;
}

void TMenuItem::Apply() {
  action_->setSeparator(IsSeparator());
  // A separator's "-" caption is not shown: a styled separator with text is a section title.
  action_->setText(IsSeparator() ? QString() : QString::fromStdString(caption_));
  action_->setEnabled(enabled_);
  action_->setVisible(visible_);
  action_->setCheckable(checked_);
  action_->setChecked(checked_);
  const std::string text = ShortCutToText(shortcut_);
  action_->setShortcut(QKeySequence(QString::fromStdString(text), QKeySequence::PortableText));
  if (submenu_) NameSubmenu();
}

// The menu bar shows a menu by its title; screen readers name it by its window title.
void TMenuItem::NameSubmenu() {
  submenu_->setTitle(QString::fromStdString(caption_));
  submenu_->setWindowTitle(QString::fromStdString(StripAccessMarks(caption_)));
}

void TMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  Apply();
}
void TMenuItem::SetShortCut(TShortCut shortcut) {
  shortcut_ = shortcut;
  Apply();
}
void TMenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Apply();
}
void TMenuItem::SetVisible(bool visible) {
  visible_ = visible;
  Apply();
}
void TMenuItem::SetChecked(bool checked) {
  checked_ = checked;
  Apply();
}

void TMenuItem::EnsureSubmenu() {
  if (submenu_) return;
  submenu_ = std::make_unique<QMenu>();
  QObject::connect(submenu_.get(), &QMenu::aboutToShow, [this] { Fire(OnPopup, this); });
  QObject::connect(submenu_.get(), &QMenu::aboutToHide, [this] { Fire(OnClose, this); });
  NameSubmenu();
  action_->setMenu(submenu_.get());
}

void TMenuItem::Add(TMenuItem* item) {
  item->parent_ = this;
  items_.push_back(item);
  EnsureSubmenu();
  submenu_->addAction(item->Action());
}

// Searches depth first. An item with children is not matched by its own shortcut, only searched. A
// reachable match wins over an earlier unreachable one, which is kept as the fallback.
TMenuItem* TMenuItem::FindShortCut(TShortCut shortcut) {
  TMenuItem* disabled = nullptr;
  for (TMenuItem* item : items_) {
    TMenuItem* found = nullptr;
    if (item->shortcut_ == shortcut && item->items_.empty()) {
      found = item;
    } else {
      found = item->FindShortCut(shortcut);
    }
    if (found == nullptr) continue;
    if (found->Reachable()) return found;
    if (disabled == nullptr) disabled = found;
  }
  return disabled;
}

bool TMenuItem::Reachable() const {
  for (const TMenuItem* item = this; item != nullptr; item = item->parent_) {
    if (!item->enabled_ || !item->visible_) return false;
  }
  return true;
}

void TMenuItem::Click() {
  if (!enabled_) return;
  Fire(OnClick, this);
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), root_(nullptr) {}

TMainMenu::~TMainMenu() {
  if (form_ != nullptr) form_->SetMenu(nullptr);
}

void TMainMenu::Add(TMenuItem* item) {
  root_.Add(item);
  // Before AttachTo there is no bar; Rebuild then adds what the root has collected.
  if (bar_ != nullptr) bar_->addAction(item->Action());
}

bool TMainMenu::IsShortCut(TShortCut shortcut) {
  if (shortcut == scNone) return false;
  TMenuItem* item = root_.FindShortCut(shortcut);
  if (item == nullptr) return false;
  // Click tests only the item's own enabled flag, so hidden items and disabled parent menus have
  // to be ruled out here.
  if (item->Reachable()) item->Click();
  return true;
}

void TMainMenu::AttachTo(TForm* form, QWidget* window) {
  form_ = form;
  bar_ = new QMenuBar(window);
  bar_->setAccessibleName(QStringLiteral("Menu bar"));
  Rebuild();
  bar_->show();
}

void TMainMenu::DetachFrom(TForm* form) {
  // A form that is not the attached one must not delete the bar. The actions outlive it, as the
  // items own them.
  if (form_ != form) return;
  delete bar_;
  bar_ = nullptr;
  form_ = nullptr;
}

void TMainMenu::Rebuild() {
  if (bar_ == nullptr) return;
  bar_->clear();
  for (int i = 0; i < root_.Count(); ++i) bar_->addAction(root_.Items(i)->Action());
}

}  // namespace forms
