#include "fixtures.h"

#include <QFile>

namespace vialtrex::ui_testing {

const std::string kOziRoute =
    "OziExplorer Route File Version 1.0\r\n"
    "WGS 84\r\n"
    "Reserved 1\r\n"
    "Reserved 2\r\n"
    "R,  1,R1              ,,255\r\n"
    "W,  1,  1,  1,Navacerrada     ,  40.7930,  -4.0107,38986.6973959, 0, 0, 3,         0,"
    "     65535,Puerto, 0, 0\r\n"
    "W,  1,  2,  2,Pe\xF1"
    "alara        ,  40.8500,  -3.9560,38986.6973959, 0, 0, 3,         0,"
    "     65535,Cumbre, 0, 0\r\n"
    "R,  2,R2              ,,16711680\r\n"
    "W,  2,  1,  1,Cotos           ,  40.8226,  -3.9637,38986.6973959, 0, 0, 3,         0,"
    "     65535,Refugio, 0, 0\r\n";

const std::string kOziWaypoints =
    "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
    "1,Cumbre,40.4165,-3.70379,38986.6974105, 0, 0, 3,         0,     65535,Mirador, 0, 0\r\n";

std::string Utf8Path(const QString& path) { return QFile::encodeName(path).toStdString(); }

void WriteFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes.data(), qint64(bytes.size()));
}

}  // namespace vialtrex::ui_testing
