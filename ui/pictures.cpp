#include "ui/pictures.h"

#include <QFile>
#include <QImageReader>

namespace vialtrex::ui {

QIcon Picture(const char* name) {
  // SVG, crisp at any scale, wherever Qt has its SVG plugin. A Qt without
  // it (the Windows package's, when the SVG module's sources could not be
  // had) would show nothing; that build carries PNG renders of each
  // picture at the usual sizes, which the icon chooses from.
  static const bool drawsSvg = QImageReader::supportedImageFormats().contains("svg");
  const QString stem = QStringLiteral(":/pictures/") + QString::fromLatin1(name);
  if (drawsSvg) return QIcon(stem + QStringLiteral(".svg"));
  QIcon icon;
  for (const int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) {
    const QString png = stem + QStringLiteral("-%1.png").arg(size);
    if (QFile::exists(png)) icon.addFile(png, QSize(size, size));
  }
  return icon;
}

}  // namespace vialtrex::ui
