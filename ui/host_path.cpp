/*
 * Converts paths between QString and UTF-8 std::string.
 */
#include "ui/host_path.h"

#include <QDir>

#include "core/paths.h"

namespace vialtrex::ui {

std::string HostPath(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

QString ShownPath(std::string_view path) {
  // The size is passed because a string_view need not end in a null.
  return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

QString ShownName(const std::string& path) { return ShownPath(SplitPath(path).name); }

}  // namespace vialtrex::ui
