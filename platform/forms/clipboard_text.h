// Text pasted from the clipboard or the X selection into the text boxes and edit fields.
//
// The toolkit's own paste asks another program through the toolkit's clipboard, which waits five
// seconds for each answer and runs no event loop meanwhile. The boxes and fields paste through
// here instead: this program's own text is read at once, another program's within the one
// bounded wait of the clipboard (clipboard_other.h), during which the window repaints and the
// timers tick. A text that does not come in time is no text.
#pragma once

#include <QClipboard>
#include <QString>
#include <QStringList>
#include <optional>

#include "forms/clipboard_foreign.h"

class QMimeData;

namespace forms {

// The text of the first type offered that a paste reads, in this order: UTF8_STRING,
// text/plain;charset=utf-8, text/plain (all UTF-8), STRING and TEXT (Latin-1), as the toolkit
// reads them. A terminating zero byte is not part of the text. Nothing when no such type is
// offered or its bytes do not come.
[[nodiscard]] std::optional<QString> TextFromOffer(ForeignOffer& offer);

// The types above, in that order.
[[nodiscard]] QStringList PastedTextTypes();
// The text of the bytes in one of those types, decoded as that type says (a terminating zero byte
// left out); nothing for any other type.
[[nodiscard]] std::optional<QString> TextOfType(const QString& type, QByteArray bytes);

// The text that a paste from the clipboard or the selection inserts; nothing when there is no
// text (or none came in time).
[[nodiscard]] std::optional<QString> PastedText(QClipboard::Mode mode);

// Which of the two the toolkit's data object stands for, when it is another program's (its
// content is then asked for through PastedText); nothing for this program's own data and for
// any other object (a drop).
[[nodiscard]] std::optional<QClipboard::Mode> OtherProgramsSelectionOf(const QMimeData* data);

}  // namespace forms
