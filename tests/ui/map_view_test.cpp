// The map drawn into an image of known size: where its marks land, how it
// fits what it shows, and which points it keeps at each zoom.
#include "ui/map_view.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include "ui/map_projection.h"

using vialtrex::GeoLine;
using vialtrex::GeoPoint;
using vialtrex::ui::LevelOfDetail;
using vialtrex::ui::MapView;
using vialtrex::ui::WorldPoint;

namespace {

GeoLine Route(std::initializer_list<std::pair<double, double>> points) {
  GeoLine line;
  line.kind = GeoLine::Kind::Route;
  line.number = "1";
  std::int64_t row = 0;
  for (const auto& [latitude, longitude] : points) {
    GeoPoint point;
    point.latitude = latitude;
    point.longitude = longitude;
    point.row = row++;
    line.points.push_back(point);
  }
  return line;
}

QImage Render(MapView& map, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  map.Draw(painter, size);
  return image;
}

// The centre of the white of a route mark found within `reach` pixels of
// `at`, in pixel-centre coordinates; (-1, -1) when there is none.
QPointF MarkCentre(const QImage& image, QPointF at, int reach = 6) {
  double sumX = 0, sumY = 0;
  int count = 0;
  for (int y = int(at.y()) - reach; y <= int(at.y()) + reach; ++y) {
    for (int x = int(at.x()) - reach; x <= int(at.x()) + reach; ++x) {
      if (!image.rect().contains(x, y) || image.pixel(x, y) != qRgb(255, 255, 255)) continue;
      sumX += x + 0.5;
      sumY += y + 0.5;
      ++count;
    }
  }
  return count == 0 ? QPointF(-1, -1) : QPointF(sumX / count, sumY / count);
}

}  // namespace

class MapViewTest : public QObject {
  Q_OBJECT

 private slots:
  // The view centred on 0º, 0º at 4096 pixels for the whole world's width.
  // The expected pixels are EPSG:3857 (x = R·λ, y = R·ln tan(π/4 + φ/2))
  // worked out apart from the program.
  void routeMarksLandOnTheirPixels() {
    MapView map;
    map.resize(400, 300);
    map.SetLines({Route({{0, 0}, {10, 10}, {-5, -15}})});
    map.View().SetSize(400, 300);
    map.View().SetCentre({0.5, 0.5});
    map.View().ZoomAt(4096 / map.View().Scale(), 200, 150);
    const QImage image = Render(map, {400, 300});
    const QPointF expected[] = {{200.0, 150.0}, {313.78, 35.64}, {29.33, 206.96}};
    for (const QPointF& point : expected) {
      const QPointF mark = MarkCentre(image, point);
      QVERIFY2(std::abs(mark.x() - point.x()) <= 1 && std::abs(mark.y() - point.y()) <= 1,
               qPrintable(QStringLiteral("mark for (%1, %2) at (%3, %4)")
                              .arg(point.x())
                              .arg(point.y())
                              .arg(mark.x())
                              .arg(mark.y())));
    }
    // Nothing white where no point is: halfway along the first leg.
    QCOMPARE(MarkCentre(image, {256.9, 92.8}, 3), QPointF(-1, -1));
  }

  // New lines are fitted whole into the view, less its margin, and as
  // large as they go; "Ajustar" after a pan fits them again.
  void fitsWhatItShowsAndFitsAgain() {
    MapView map;
    map.resize(500, 300);
    const GeoLine route = Route({{40.79, -4.01}, {40.85, -3.95}, {40.82, -3.83}});
    map.SetLines({route});
    const auto check = [&] {
      double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
      for (const GeoPoint& point : route.points) {
        const QPointF at = map.ToScreen(point.latitude, point.longitude);
        left = std::min(left, at.x());
        right = std::max(right, at.x());
        top = std::min(top, at.y());
        bottom = std::max(bottom, at.y());
      }
      QVERIFY(left >= 23 && right <= 477 && top >= 23 && bottom <= 277);
      // Tight in one direction at least.
      QVERIFY(std::abs(right - left - 452) <= 1 || std::abs(bottom - top - 252) <= 1);
    };
    check();
    map.View().PanPixels(300, -120);
    map.View().ZoomAt(8, 10, 10);
    map.FitAll();
    check();
  }

  // A click near a point names its row; the map's keys zoom and pan.
  void clicksFindTheirPointAndKeysMoveTheView() {
    MapView map;
    map.resize(400, 300);
    GeoLine route = Route({{40.0, -3.0}, {40.1, -3.1}, {40.2, -3.0}});
    route.points[2].row = 17;
    map.SetLines({route});
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    const QPointF third = map.ToScreen(40.2, -3.0);
    QSignalSpy clicked(&map, &MapView::rowClicked);
    QTest::mouseClick(&map, Qt::LeftButton, {}, (third + QPointF(3, -2)).toPoint());
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.front().front().toLongLong(), 17);
    QCOMPARE(map.RowAt(QPointF(5, 5)), -1);

    const double scale = map.View().Scale();
    QTest::keyClick(&map, Qt::Key_Plus);
    QCOMPARE(map.View().Scale(), scale * 2);
    QTest::keyClick(&map, Qt::Key_Minus);
    QCOMPARE(map.View().Scale(), scale);
    const QPointF before = map.ToScreen(40.1, -3.1);
    QTest::keyClick(&map, Qt::Key_Left);
    QCOMPARE(map.ToScreen(40.1, -3.1), before + QPointF(50, 0));
    // A drag moves the map with the pointer, and is no click.
    QTest::mousePress(&map, Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(140, 90), map.mapToGlobal(QPointF(140, 90)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&map, &move);
    QTest::mouseRelease(&map, Qt::LeftButton, {}, QPoint(140, 90));
    QCOMPARE(map.ToScreen(40.1, -3.1), before + QPointF(90, -10));
    QCOMPARE(clicked.size(), 1);
  }

  // At a zoom, only points a pixel or more from the last one kept are
  // drawn; every segment keeps its ends, and each level is worked out once.
  void levelOfDetailDropsWhatAPixelHides() {
    constexpr double kScale = 4096;  // pixels per unit of the world square
    std::vector<WorldPoint> points;
    std::vector<bool> starts;
    for (int i = 0; i <= 10000; ++i) {  // 0.1 pixel apart
      points.push_back({0.5 + i * 0.1 / kScale, 0.5});
      starts.push_back(i == 0);
    }
    for (int i = 0; i < 5; ++i) {  // a second segment, its points close together
      points.push_back({0.2 + i * 0.01 / kScale, 0.3});
      starts.push_back(i == 0);
    }
    LevelOfDetail lod(points, starts);
    const std::vector<std::uint32_t>& kept = lod.PointsAt(kScale);
    QCOMPARE(&lod.PointsAt(kScale * 1.9), &kept);
    QVERIFY(&lod.PointsAt(kScale * 2) != &kept);
    QCOMPARE(kept.front(), 0u);
    QVERIFY(std::find(kept.begin(), kept.end(), 10000u) != kept.end());
    QVERIFY(std::find(kept.begin(), kept.end(), 10001u) != kept.end());
    QCOMPARE(kept.back(), 10005u);
    QVERIFY(kept.size() < 2100 && kept.size() > 900);
    for (std::size_t i = 1; i < kept.size(); ++i) {
      if (starts[kept[i]]) continue;
      const double pixels = (points[kept[i]].x - points[kept[i - 1]].x) * kScale;
      QVERIFY2(pixels <= 1.0 + 1e-9, qPrintable(QString::number(pixels)));
    }
  }
};

QTEST_MAIN(MapViewTest)
#include "map_view_test.moc"
