#include "forms/edit_field_paste.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStyleHints>
#include <optional>

#include "forms/clipboard_text.h"

namespace forms {
namespace {

// An entry's text with its key, where the desktop shows keys in context menus.
[[nodiscard]] QString WithKey(const QString& text, QKeySequence::StandardKey key) {
  if (!QGuiApplication::styleHints()->showShortcutsInContextMenus()) return text;
  return text + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

QAction* AddEntry(QMenu& menu, const QString& text, const char* icon, bool enabled) {
  QAction* action = menu.addAction(text);
  action->setEnabled(enabled);
  const QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon));
  if (!themed.isNull()) action->setIcon(themed);
  return action;
}

// The paste of the menu's Paste, run once the menu is gone: the wait for another program runs
// events, and the menu that closes deletes itself then, in the middle of its own signal.
void PasteLater(const QPointer<QLineEdit>& target) {
  if (target.isNull()) return;
  QMetaObject::invokeMethod(
      target.data(),
      [target] {
        if (!target.isNull()) PasteInto(*target, QClipboard::Clipboard);
      },
      Qt::QueuedConnection);
}

}  // namespace

void PasteInto(QLineEdit& field, QClipboard::Mode mode) {
  // The field may go while the wait runs its timers.
  const QPointer<QLineEdit> alive(&field);
  const std::optional<QString> text = PastedText(mode);
  if (alive.isNull() || field.isReadOnly()) return;
  const QString pasted = text.value_or(QString());
  if (pasted.isEmpty() && !field.hasSelectedText()) return;
  field.insert(pasted);
}

QMenu* MakeEditMenu(QLineEdit& field) {
  auto* menu = new QMenu(&field);
  menu->setObjectName(QStringLiteral("qt_edit_menu"));
  const bool editable = !field.isReadOnly();
  const bool shown_as_typed = field.echoMode() == QLineEdit::Normal;
  const bool selected = field.hasSelectedText();
  // The one read of the clipboard before the menu opens, bounded like a paste.
  const bool has_text =
      editable && !PastedText(QClipboard::Clipboard).value_or(QString()).isEmpty();
  QPointer<QLineEdit> target(&field);

  if (editable) {
    QObject::connect(AddEntry(*menu, WithKey(QLineEdit::tr("&Undo"), QKeySequence::Undo),
                              "edit-undo", field.isUndoAvailable()),
                     &QAction::triggered, &field, &QLineEdit::undo);
    QObject::connect(AddEntry(*menu, WithKey(QLineEdit::tr("&Redo"), QKeySequence::Redo),
                              "edit-redo", field.isRedoAvailable()),
                     &QAction::triggered, &field, &QLineEdit::redo);
    menu->addSeparator();
    QObject::connect(AddEntry(*menu, WithKey(QLineEdit::tr("Cu&t"), QKeySequence::Cut), "edit-cut",
                              selected && shown_as_typed),
                     &QAction::triggered, &field, &QLineEdit::cut);
  }
  QObject::connect(AddEntry(*menu, WithKey(QLineEdit::tr("&Copy"), QKeySequence::Copy), "edit-copy",
                            selected && shown_as_typed),
                   &QAction::triggered, &field, &QLineEdit::copy);
  if (editable) {
    QObject::connect(AddEntry(*menu, WithKey(QLineEdit::tr("&Paste"), QKeySequence::Paste),
                              "edit-paste", has_text),
                     &QAction::triggered, &field, [target] { PasteLater(target); });
    QObject::connect(AddEntry(*menu, QLineEdit::tr("Delete"), "edit-delete",
                              selected && !field.text().isEmpty()),
                     &QAction::triggered, &field, &QLineEdit::del);
  }
  menu->addSeparator();
  const bool all_selected = field.selectedText().size() == field.text().size();
  QObject::connect(AddEntry(*menu, WithKey(QLineEdit::tr("Select All"), QKeySequence::SelectAll),
                            "edit-select-all", !field.text().isEmpty() && !all_selected),
                   &QAction::triggered, &field, &QLineEdit::selectAll);
  return menu;
}

}  // namespace forms
