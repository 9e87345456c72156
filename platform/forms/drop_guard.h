// Every widget takes another program's drag through the bounded read of drop_data.h.
//
// The widgets (the text boxes, the edit fields, the forms that take files, and whatever replaces
// them) read a drag's data already while it passes over them, to decide whether they would take
// it, and once more when it is dropped; each read of another program's data through the toolkit
// may wait for seconds. On X the guard reads another program's drag once, when it comes over a
// window of ours, within the bounded wait, and every event of that drag reaches the widgets with
// what was read in place of the toolkit's data. A drag whose data did not come in time carries
// nothing: the widgets refuse it, and a drop of it takes nothing (the source is told the drop is
// over, refused). Drags of this program and drags on other platforms reach the widgets as they
// are.
#pragma once

namespace forms {

// From now on, seeing every drag before the event filters installed so far.
void BoundDropsFromOtherPrograms();

}  // namespace forms
