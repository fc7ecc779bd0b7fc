#include "ui/host_path.h"

#include <QDir>

namespace vialtrex::ui {

std::string HostPath(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

QString ShownPath(std::string_view path) {
  return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

}  // namespace vialtrex::ui
