// What another program drops, read within the one bounded wait of the clipboard.
//
// The toolkit reads a drop's data from the drag's source with waits of seconds for each answer
// and no event loop meanwhile, so that a source that starts a drag and then never answers (or
// stops in the middle of a long transfer, or sends it a byte at a time) froze the window. On X
// the data of another program's drop is read by our own requestor instead (clipboard_other.h):
// the types come from the drop's list of formats, which the drag brought with it, and the whole
// read ends one second after it began, while the window repaints and its timers tick. What does
// not come in time is not there: the drop carries nothing. A drag within this program, and any
// drag on other platforms, keeps the toolkit's data.
#pragma once

#include <QMimeData>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDropEvent;

namespace forms {

class ForeignOffer;

// Whether the drag's data is another program's on X, which only the bounded read may ask for.
[[nodiscard]] bool IsOtherProgramsDrop(const QDropEvent& event);

// The data that a drop carries, as far as this program takes it: its text and its addresses,
// read at once from this program's own drag or within the wait from another program's.
// Nothing of what did not come in time.
class DroppedData final : public QMimeData {};
enum class DropContent { kTextAndAddresses, kAddresses };
[[nodiscard]] std::unique_ptr<DroppedData> ReadDroppedData(
    const QDropEvent& event, DropContent content = DropContent::kTextAndAddresses);

// The text a drop carries; nothing when it carries none (or none came in time).
[[nodiscard]] std::optional<QString> DroppedText(const QDropEvent& event);
// The local files a drop carries when it carries nothing else (see DraggedFiles); empty also when
// its addresses did not come in time.
[[nodiscard]] std::vector<std::string> DroppedFiles(const QDropEvent& event);

// The selection types to ask the source for, best first, for the drop's list of formats: the
// toolkit names every text type of X "text/plain", so that one stands for all of them.
[[nodiscard]] QStringList DropRequestTypes(const QStringList& formats, DropContent content);
// Reads the text and the addresses that the offer holds into data, one type after another; a
// type the source refuses gives way to the next, until the time is up.
void ReadDropOffer(ForeignOffer& offer, const std::function<bool()>& expired, QMimeData& data);

}  // namespace forms
