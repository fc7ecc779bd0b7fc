// The user's calibrated map in the window: the "Mapa" command and drops
// convert it, and the map pane draws it under the route, each image pixel
// where the calibration puts it.
#include "ui/map_underlay.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cmath>

#include "fixtures.h"
#include "ui/main_window.h"
#include "ui/map_pane.h"
#include "ui/map_view.h"

using namespace vialtrex::ui_testing;

namespace {

// A scan of 100 × 80 pixels on Latitude/Longitude, WGS 84: its west edge
// at 4.05º W, its east one at 3.90º W, from 40.88º N down to 40.78º N.
constexpr int kWidth = 100, kHeight = 80;
constexpr double kWest = -4.05, kEast = -3.90, kNorth = 40.88, kSouth = 40.78;

// Each pixel tells where it is: red twice its column, green three times
// its row.
QColor PixelColour(int x, int y) { return QColor(2 * x, 3 * y, 128); }

void WriteScan(const QString& path) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) image.setPixelColor(x, y, PixelColour(x, y));
  }
  QVERIFY(image.save(path, "PNG"));
}

std::string OziPoint(int index, int x, int y, double lat, double lon) {
  char line[200];
  const double alat = std::fabs(lat), alon = std::fabs(lon);
  std::snprintf(
      line, sizeof line,
      "Point%02d,xy, %4d, %4d,in, deg, %3d, %9.6f,%c, %3d, %9.6f,%c, grid,   ,           ,"
      "           ,N\r\n",
      index, x, y, int(alat), (alat - int(alat)) * 60, lat < 0 ? 'S' : 'N', int(alon),
      (alon - int(alon)) * 60, lon < 0 ? 'W' : 'E');
  return line;
}

// Where a scan lies, in its own datum's degrees.
struct Area {
  double west, east, north, south;
};
constexpr Area kArea{kWest, kEast, kNorth, kSouth};

std::string OziMap(const std::string& image, const std::string& datum = "WGS 84",
                   const Area& area = kArea) {
  std::string map = "OziExplorer Map Data File Version 2.2\r\nEscaneo\r\nC:\\Mapas\\" + image +
                    "\r\n1 ,Map Code,\r\n" + datum +
                    ",WGS 84,   0.0000,   0.0000,WGS 84\r\nReserved 1\r\n"
                    "Reserved 2\r\nMagnetic Variation,,,E\r\n"
                    "Map Projection,Latitude/Longitude,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n";
  map += OziPoint(1, 0, 0, area.north, area.west);
  map += OziPoint(2, kWidth, 0, area.north, area.east);
  map += OziPoint(3, 0, kHeight, area.south, area.west);
  for (int i = 4; i <= 30; ++i) {
    char line[120];
    std::snprintf(line, sizeof line,
                  "Point%02d,xy,     ,     ,in, deg,    ,        ,N,    ,        ,W, grid,   ,"
                  "           ,           ,N\r\n",
                  i);
    map += line;
  }
  map +=
      "Projection Setup,,,,,,,,,,\r\nMM0,Yes\r\nMMPNUM,4\r\nMMPXY,1,0,0\r\nMMPXY,2,100,0\r\n"
      "MMPXY,3,100,80\r\nMMPXY,4,0,80\r\nIWH,Map Image Width/Height,100,80\r\n";
  return map;
}

std::string CompeImp(const std::string& image) {
  return "CompeGPS MAP File\r\n<Header>\r\nVersion=2\r\nVerCompeGPS=6.7\r\n"
         "Projection=1,Latitude/Longitude,\r\nCoordinates=1\r\nDatum=WGS 84\r\n</Header>\r\n"
         "<Map>\r\nBitmap=" +
         image +
         "\r\nBitsPerPixel=0\r\nBitmapWidth=100\r\nBitmapHeight=80\r\nType=10\r\n</Map>\r\n"
         "<Calibration>\r\nP0=0,0,A,-4.05,40.88\r\nP1=100,0,A,-3.9,40.88\r\n"
         "P2=0,80,A,-4.05,40.78\r\n</Calibration>\r\n";
}

// The image pixel a position is on, from the corners above: on
// Latitude/Longitude pixels run evenly in degrees.
QPointF ImagePixel(double lat, double lon, const Area& area = kArea) {
  return {(lon - area.west) / (area.east - area.west) * kWidth,
          (area.north - lat) / (area.north - area.south) * kHeight};
}

// Where the colour says its pixel is: the middle of that pixel.
QPointF PixelOfColour(QColor colour) {
  return {colour.red() / 2.0 + 0.5, colour.green() / 3.0 + 0.5};
}

struct Window {
  Window() {
    form.ChooseFile = [this](const QString& filter) {
      filters.append(filter);
      return chosen;
    };
    form.ShowMessage = [this](QMessageBox::Icon, const QString& text, const QString&) {
      messages.append(text);
    };
    form.CbTodos->setChecked(false);
    form.show();
  }
  TForm1 form;
  QString chosen;
  QStringList filters;
  QStringList messages;
};

QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

void Drop(TForm1& form, const QString& path) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  QVERIFY(drop.isAccepted());
}

}  // namespace

class MapUnderlayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    QSettings(QStringLiteral("Vialtrex"), QStringLiteral("Vialtrex"))
        .setValue(QStringLiteral("ventana/mapa"), true);
  }

  // The command has its own filter and accelerator, and writes the other
  // program's calibration with a copy of the image; the pane then shows
  // the map on its own.
  void theMapCommandConvertsACalibratedMap() {
    QTemporaryDir dir;
    WriteScan(dir.filePath(QStringLiteral("escaneo.png")));
    WriteFile(dir.filePath(QStringLiteral("Escaneo.map")), OziMap("escaneo.png"));
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    QCOMPARE(QKeySequence::mnemonic(w.form.BtnMapa->text()), QKeySequence(Qt::ALT | Qt::Key_P));
    w.chosen = dir.filePath(QStringLiteral("Escaneo.map"));
    QTest::mouseClick(w.form.BtnMapa, Qt::LeftButton);
    QCOMPARE(w.filters, QStringList{QStringLiteral("Mapas calibrados (*.map *.imp)")});
    QCOMPARE(Files(dir.filePath(QStringLiteral("Compe"))),
             (QStringList{"Escaneo.imp", "escaneo.png"}));
    QCOMPARE(Files(dir.filePath(QStringLiteral("Ozi"))), QStringList{"Escaneo.map"});
    QFile imp(dir.filePath(QStringLiteral("Compe/Escaneo.imp")));
    QVERIFY(imp.open(QIODevice::ReadOnly));
    const QByteArray written = imp.readAll();
    QVERIFY(written.startsWith("CompeGPS MAP File\r\n"));
    QVERIFY(written.contains("Bitmap=escaneo.png\r\n"));
    QVERIFY2(w.form.LblEstado->text().contains(QStringLiteral("1 mapa calibrado")),
             qPrintable(w.form.LblEstado->text()));
    // The title has no place in a CompeGPS calibration.
    QCOMPARE(w.messages.size(), 1);
    QVERIFY(w.messages.front().contains(QStringLiteral("se ha pasado por alto")));

    vialtrex::ui::MapPane* pane = w.form.MapPane1;
    QTRY_VERIFY(pane->Map()->Underlay() != nullptr);
    QCOMPARE(pane->FiguresLabel()->text(), QString::fromUtf8("Mapa «Escaneo.map»"));
    QVERIFY(pane->OpacitySlider()->isEnabled());

    // A calibration refused takes the last map away.
    std::string refused = CompeImp("escaneo.png");
    refused.replace(refused.find("1,Latitude/Longitude"), 20, "9,Polyconic");
    WriteFile(dir.filePath(QStringLiteral("Otro.imp")), refused);
    w.chosen = dir.filePath(QStringLiteral("Otro.imp"));
    w.form.BtnMapaClick();
    QTRY_VERIFY(pane->Map()->Underlay() == nullptr);
    QVERIFY(pane->FiguresLabel()->text().contains(QStringLiteral("Otro.imp")));
    QVERIFY(!pane->OpacitySlider()->isEnabled());
  }

  // A dropped .imp is converted as its command would, and counted.
  void aDroppedCalibrationIsConverted() {
    QTemporaryDir dir;
    WriteScan(dir.filePath(QStringLiteral("escaneo.png")));
    WriteFile(dir.filePath(QStringLiteral("escaneo.imp")), CompeImp("escaneo.png"));
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    Drop(w.form, dir.filePath(QStringLiteral("escaneo.imp")));
    QTRY_COMPARE(Files(dir.filePath(QStringLiteral("Ozi"))),
                 (QStringList{"escaneo.map", "escaneo.png"}));
    QFile map(dir.filePath(QStringLiteral("Ozi/escaneo.map")));
    QVERIFY(map.open(QIODevice::ReadOnly));
    QVERIFY(map.readAll().startsWith("OziExplorer Map Data File Version 2.2\r\n"));
    QVERIFY2(w.form.LblEstado->text().contains(QStringLiteral("1 mapa calibrado")),
             qPrintable(w.form.LblEstado->text()));
    QTRY_VERIFY(w.form.MapPane1->Map()->Underlay() != nullptr);
  }

  // A route converted beside a map that holds its points: under each
  // point, the image's pixel of that point, within two pixels; and the
  // map shows through the whole picture, at the opacity chosen.
  void theMapBesideTheRouteIsDrawnUnderIt() {
    QTemporaryDir dir;
    WriteScan(dir.filePath(QStringLiteral("escaneo.png")));
    WriteFile(dir.filePath(QStringLiteral("escaneo.map")), OziMap("escaneo.png"));
    // Another map beside it that does not hold the route is passed over.
    WriteFile(dir.filePath(QStringLiteral("lejos.imp")),
              "CompeGPS MAP File\r\n<Header>\r\nProjection=1,Latitude/Longitude,\r\n"
              "Datum=WGS 84\r\n</Header>\r\n<Map>\r\nBitmap=escaneo.png\r\nBitmapWidth=100\r\n"
              "BitmapHeight=80\r\n</Map>\r\n<Calibration>\r\nP0=0,0,A,2,10\r\nP1=100,0,A,3,10\r\n"
              "P2=0,80,A,2,9\r\n</Calibration>\r\n");
    WriteFile(dir.filePath(QStringLiteral("Sierra.rte")), kOziRoute);
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    w.chosen = dir.filePath(QStringLiteral("Sierra.rte"));
    w.form.BtnRutaClick();
    vialtrex::ui::MapView* view = w.form.MapPane1->Map();
    QTRY_COMPARE(int(view->Lines().size()), 2);
    QTRY_VERIFY(view->Underlay() != nullptr);
    QCOMPARE(QFileInfo(QString::fromStdString(view->Underlay()->Path())).fileName(),
             QStringLiteral("escaneo.map"));
    QVERIFY(w.form.MapPane1->OpacitySlider()->isEnabled());

    QImage under(view->size(), QImage::Format_RGB32);
    under.fill(Qt::black);
    {
      QPainter painter(&under);
      view->Underlay()->Draw(painter, view->View(), 1.0);
    }
    const double points[][2] = {{40.7930, -4.0107}, {40.8500, -3.9560}, {40.8226, -3.9637}};
    for (const auto& point : points) {
      const QPoint at = view->ToScreen(point[0], point[1]).toPoint();
      const QPointF found = PixelOfColour(under.pixelColor(at));
      const QPointF expected = ImagePixel(point[0], point[1]);
      QVERIFY2(std::fabs(found.x() - expected.x()) <= 2 && std::fabs(found.y() - expected.y()) <= 2,
               qPrintable(QStringLiteral("(%1, %2): image pixel (%3, %4), not (%5, %6)")
                              .arg(point[0])
                              .arg(point[1])
                              .arg(found.x())
                              .arg(found.y())
                              .arg(expected.x())
                              .arg(expected.y())));
    }

    // The whole picture: the map under the lines, away from them and from
    // the graticule.
    const double lat = 40.8372, lon = -3.9968;
    w.form.MapPane1->OpacitySlider()->setValue(100);
    QImage whole(view->size(), QImage::Format_RGB32);
    {
      QPainter painter(&whole);
      view->Draw(painter, view->size());
    }
    const QPoint away = view->ToScreen(lat, lon).toPoint();
    const QPointF found = PixelOfColour(whole.pixelColor(away));
    QVERIFY(std::fabs(found.x() - ImagePixel(lat, lon).x()) <= 2);
    QVERIFY(std::fabs(found.y() - ImagePixel(lat, lon).y()) <= 2);
    // At no opacity, only the pane's own background.
    w.form.MapPane1->OpacitySlider()->setValue(0);
    {
      QPainter painter(&whole);
      view->Draw(painter, view->size());
    }
    QCOMPARE(whole.pixelColor(away), QColor(245, 243, 236));
  }

  // A route on European 1950 beside its map on the same datum: the map is
  // drawn on WGS 84, and so are the route's points, each over the image
  // pixel its own degrees name. On a datum of no known shift the points
  // keep their degrees, and the pane says so.
  void aRouteOnAnotherDatumLandsOnItsMap() {
    QTemporaryDir dir;
    // About 13 m a pixel: the datum's shift is a hundred metres or more.
    constexpr Area kSmall{-3.9700, -3.9550, 40.8300, 40.8200};
    WriteScan(dir.filePath(QStringLiteral("ed50.png")));
    WriteFile(dir.filePath(QStringLiteral("ed50.map")),
              OziMap("ed50.png", "European 1950", kSmall));
    const double points[][2] = {{40.8270, -3.9660}, {40.8240, -3.9610}, {40.8225, -3.9580}};
    const auto route = [&](const std::string& datum) {
      std::string bytes = "OziExplorer Route File Version 1.0\r\n" + datum +
                          "\r\nReserved 1\r\nReserved 2\r\nR,  1,R1,,255\r\n";
      for (int i = 0; i < 3; ++i) {
        char line[120];
        std::snprintf(line, sizeof line, "W,1,%d,,P%d,%.4f,%.4f,,0,1,3,0,65535,,0,0\r\n", i + 1,
                      i + 1, points[i][0], points[i][1]);
        bytes += line;
      }
      return bytes;
    };
    WriteFile(dir.filePath(QStringLiteral("Sierra.rte")), route("European 1950"));
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    w.chosen = dir.filePath(QStringLiteral("Sierra.rte"));
    w.form.BtnRutaClick();
    vialtrex::ui::MapPane* pane = w.form.MapPane1;
    vialtrex::ui::MapView* view = pane->Map();
    QTRY_COMPARE(int(view->Lines().size()), 1);
    QTRY_VERIFY(view->Underlay() != nullptr);
    QVERIFY(pane->DatumLabel()->isHidden());
    QImage under(view->size(), QImage::Format_RGB32);
    under.fill(Qt::black);
    {
      QPainter painter(&under);
      view->Underlay()->Draw(painter, view->View(), 1.0);
    }
    const vialtrex::GeoPoints& drawn = view->Lines()[0].points;
    QCOMPARE(int(drawn.size()), 3);
    for (int i = 0; i < 3; ++i) {
      const QPoint at = view->ToScreen(drawn[i].latitude, drawn[i].longitude).toPoint();
      const QPointF found = PixelOfColour(under.pixelColor(at));
      const QPointF expected = ImagePixel(points[i][0], points[i][1], kSmall);
      QVERIFY2(std::fabs(found.x() - expected.x()) <= 2 && std::fabs(found.y() - expected.y()) <= 2,
               qPrintable(QStringLiteral("point %1: image pixel (%2, %3), not (%4, %5)")
                              .arg(i + 1)
                              .arg(found.x())
                              .arg(found.y())
                              .arg(expected.x())
                              .arg(expected.y())));
    }

    WriteFile(dir.filePath(QStringLiteral("Sierra.rte")), route("NAD27 Hawaii"));
    w.form.BtnRutaClick();
    QTRY_VERIFY(pane->DatumLabel()->isVisible());
    QCOMPARE(pane->DatumLabel()->text(),
             QString::fromUtf8("Datum «NAD27 Hawaii» desconocido: el mapa usa sus grados sin "
                               "pasarlos a WGS 84."));
    QCOMPARE(view->Lines()[0].points[0].latitude, points[0][0]);
    QCOMPARE(view->Lines()[0].points[0].longitude, points[0][1]);
  }

  // The image formats scans come in, each read through Qt's readers (TIFF
  // through qt6-image-formats-plugins). Qt writes no GIF: that one is the
  // smallest GIF there is, one white pixel.
  void everyUsualImageFormatIsRead() {
    QTemporaryDir dir;
    const QByteArray gif(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
        "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
        "\x00\x02\x02D\x01\x00;",
        43);
    for (const char* format : {"jpg", "png", "tif", "bmp", "gif"}) {
      const QString name = QStringLiteral("escaneo.") + QLatin1String(format);
      QSize size(kWidth, kHeight);
      if (QLatin1String(format) == QLatin1String("gif")) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gif);
        size = QSize(1, 1);
      } else {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        QVERIFY2(image.save(dir.filePath(name)), format);
      }
      WriteFile(dir.filePath(QStringLiteral("escaneo.imp")), CompeImp(Utf8Path(name)));
      const std::optional<vialtrex::MapToDraw> map = vialtrex::ReadMapToDraw(
          vialtrex::HostFileSystem(), Utf8Path(dir.filePath(QStringLiteral("escaneo.imp"))));
      QVERIFY2(map.has_value(), format);
      QString why;
      const auto underlay = vialtrex::ui::MapUnderlay::Load(*map, why);
      QVERIFY2(underlay != nullptr, qPrintable(QLatin1String(format) + QStringLiteral(": ") + why));
      QCOMPARE(underlay->ImageSize(), size);
    }
  }

  // A large image is drawn from one smaller copy; a missing one is told.
  void aLargeImageIsDrawnFromASmallerCopy() {
    QTemporaryDir dir;
    QImage big(4000, 3000, QImage::Format_RGB32);
    big.fill(QColor(10, 200, 30));
    QVERIFY(big.save(dir.filePath(QStringLiteral("grande.png")), "PNG"));
    std::string imp = CompeImp("grande.png");
    imp.replace(imp.find("BitmapWidth=100"), 15, "BitmapWidth=4000");
    imp.replace(imp.find("BitmapHeight=80"), 15, "BitmapHeight=3000");
    WriteFile(dir.filePath(QStringLiteral("grande.imp")), imp);
    const std::optional<vialtrex::MapToDraw> map =
        vialtrex::ReadMapToDraw(vialtrex::HostFileSystem(), Utf8Path(dir.filePath("grande.imp")));
    QVERIFY(map.has_value());
    QString why;
    const auto underlay = vialtrex::ui::MapUnderlay::Load(*map, why);
    QVERIFY2(underlay != nullptr, qPrintable(why));
    QCOMPARE(underlay->ImageSize(), QSize(4000, 3000));
    QVERIFY(qint64(underlay->DrawnSize().width()) * underlay->DrawnSize().height() <=
            vialtrex::ui::MapUnderlay::kMostPixels);
    QVERIFY(underlay->DrawnSize().width() > 2000);

    QFile::remove(dir.filePath(QStringLiteral("grande.png")));
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    w.chosen = dir.filePath(QStringLiteral("grande.imp"));
    QTest::mouseClick(w.form.BtnMapa, Qt::LeftButton);
    QTRY_VERIFY(w.form.MapPane1->FiguresLabel()->text().contains(QStringLiteral("grande.png")));
    QVERIFY(w.form.MapPane1->Map()->Underlay() == nullptr);
    QVERIFY(!w.form.MapPane1->OpacitySlider()->isEnabled());
  }

 private:
  QTemporaryDir settings_;
};

QTEST_MAIN(MapUnderlayTest)
#include "map_underlay_test.moc"
