// What another program drags over a window of ours, read within the one bounded wait of the
// clipboard.
//
// The toolkit reads a drag's data from its source with waits of seconds for each answer and no
// event loop meanwhile, and the widgets ask for it already while the drag passes over them (the
// text boxes want to know whether there is text, a form whether it is files), so that a source
// that starts a drag and then never answers (or stops in the middle of a long transfer, or sends
// it a byte at a time) froze the window five seconds at each move. On X the data of another
// program's drag is read by our own requestor instead (clipboard_other.h): the types come from
// the drag's list of formats, which came with it, and the whole read ends one second after it
// began, while the window repaints and its timers tick. What does not come in time is not there.
// A drag within this program, and any drag on other platforms, keeps the toolkit's data.
#pragma once

#include <QMimeData>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QDropEvent;

namespace forms {

class ForeignOffer;

// Whether the drag's data is another program's, as the toolkit reads it on X: to be read by the
// bounded read only.
[[nodiscard]] bool IsOtherProgramsDrag(const QDropEvent& event);

// The data that a drag carries as far as this program takes it: its text and its addresses.
class DroppedData final : public QMimeData {};

// The data of the drag over the top-level window of that X id: read within the wait from
// another program's drag, taken from the toolkit's data otherwise. Nothing of what did not come
// in time.
[[nodiscard]] std::unique_ptr<DroppedData> ReadDraggedData(const QDropEvent& event,
                                                           std::uint32_t window);

// The selection types to ask the source for, best first, for the drag's list of formats: the
// toolkit names every text type of X "text/plain", so that one stands for all of them.
[[nodiscard]] QStringList DragRequestTypes(const QStringList& formats);
// Reads the addresses and the text that the offer holds into data, one type after another; a
// type the source refuses gives way to the next, until the time is up.
void ReadDragOffer(ForeignOffer& offer, const std::function<bool()>& expired, QMimeData& data);

}  // namespace forms
