// Another program's clipboard, read within one bounded wait.
//
// On X the toolkit's clipboard is not asked: it waits five seconds for each answer and runs no
// event loop meanwhile. Our own requestor (clipboard_selection.h) reads the selection on a worker
// thread instead, while the window goes on repainting and its timers tick (clipboard_wait.h),
// and the whole read, the list of types and the data, ends one second after it began, whatever
// the other program does; the picture is decoded on the worker too. A read that does not finish
// in time finds no picture there. On other platforms the toolkit's clipboard data is read.
#pragma once

#include <QByteArray>
#include <QClipboard>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "forms/clipboard_foreign.h"

namespace forms {

// How long a read waits for the other program, in all.
inline constexpr std::chrono::milliseconds kOtherProgramWait{1000};

// Reads another program's selection of that name (CLIPBOARD, PRIMARY, or XdndSelection for what
// it drops) as above: the read is given the offer of the types listed, or, when none are, of
// those the owner lists when asked, and the whole read ends one wait after it began. The requestor
// lives inside the window requestor_parent when one is given (a drag's source asks for that).
// False where this program does not read selections itself (not on X): the toolkit's data is
// read there.
bool ReadOtherProgramsSelection(const char* selection, const std::optional<QStringList>& types,
                                const std::function<void(ForeignOffer&)>& read,
                                std::uint32_t requestor_parent = 0);

// The picture on the clipboard (data is the toolkit's view of it, read only off X).
[[nodiscard]] ForeignImage ReadOtherProgramsImage(const QMimeData* data);
// The types offered; empty when none are, or the owner gives no answer in time.
[[nodiscard]] QStringList OtherProgramsTypes(const QMimeData* data);
// The bytes in the first of the wanted types that the owner offers.
[[nodiscard]] std::optional<QByteArray> OtherProgramsBytes(const QMimeData* data,
                                                           const QStringList& wanted);
// The text of the clipboard or the X selection (see TextFromOffer); nothing when it offers no
// text or the owner gives none in time.
[[nodiscard]] std::optional<QString> OtherProgramsText(QClipboard::Mode mode);

}  // namespace forms
