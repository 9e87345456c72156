#include "icon.h"

#include <QPainter>
#include <QVector>

namespace keyvane {

namespace {

// The sixteen colours of the standard palette, in their usual order.
QVector<QRgb> StandardPalette() {
  return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
          qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
          qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

}  // namespace

QImage KeyvaneIcon() {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(QColor(0, 128, 128));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The key cap: a black outline, light top and left edges, dark bottom and right edges.
  painter.fillRect(3, 2, 26, 21, QColor(192, 192, 192));
  painter.setPen(Qt::black);
  painter.drawRect(2, 1, 27, 22);
  painter.setPen(Qt::white);
  painter.drawLine(3, 2, 28, 2);
  painter.drawLine(3, 2, 3, 22);
  painter.setPen(QColor(128, 128, 128));
  painter.drawLine(4, 22, 28, 22);
  painter.drawLine(28, 3, 28, 22);
  painter.drawLine(5, 21, 27, 21);
  painter.drawLine(27, 4, 27, 21);
  // The letter K in navy, two pixels wide.
  const QColor navy(0, 0, 128);
  painter.fillRect(10, 6, 3, 13, navy);
  for (int i = 0; i < 7; ++i) {
    painter.fillRect(13 + i, 12 - i, 3, 1, navy);  // upper arm
    painter.fillRect(13 + i, 12 + i, 3, 1, navy);  // lower leg
  }
  // The progress bar: a sunken trough, two thirds filled with green.
  painter.fillRect(2, 25, 28, 5, Qt::white);
  painter.setPen(QColor(128, 128, 128));
  painter.drawLine(2, 25, 29, 25);
  painter.drawLine(2, 25, 2, 29);
  painter.fillRect(4, 27, 17, 2, QColor(0, 128, 0));
  painter.end();
  return image.convertToFormat(QImage::Format_Indexed8, StandardPalette(), Qt::ThresholdDither);
}

}  // namespace keyvane
