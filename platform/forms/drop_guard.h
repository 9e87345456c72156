// Every widget takes another program's drop through the bounded read of drop_data.h.
//
// The widgets (the text boxes, the edit fields, and whatever replaces them) read a drag's text
// already while it passes over them, to decide whether they would take it, and once more when it
// is dropped; each read of another program's data through the toolkit may wait for seconds. On X
// the events of another program's drag reach a widget with data of our own in place of the
// toolkit's: while the drag passes over, a stand-in that lists the drag's formats and answers
// every text with a placeholder (nothing is asked of the source); when it is dropped, what the
// bounded read brought. A drop whose data did not come in time carries nothing: the widget takes
// nothing and the drag ends in it as if it had left. Drags of this program and drags on other
// platforms reach the widgets as they are.
#pragma once

#include <QMimeData>

namespace forms {

// What a widget sees of another program's drag while it passes over (see above).
class DragOverData final : public QMimeData {
 public:
  explicit DragOverData(QStringList formats) : formats_(std::move(formats)) {}
  [[nodiscard]] QStringList formats() const override { return formats_; }
  [[nodiscard]] bool hasFormat(const QString& type) const override {
    return formats_.contains(type);
  }

 protected:
  [[nodiscard]] QVariant retrieveData(const QString& type, QMetaType wanted) const override;

 private:
  QStringList formats_;
};

// From now on (once for the application).
void BoundDropsFromOtherPrograms();

}  // namespace forms
