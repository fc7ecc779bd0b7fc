/*
 * Puts the lines of a workspace over a calibrated map and shows the profile and figures that go
 * with them. ShowWorkspace ends the last measuring, picks the map to lie beneath, replaces the
 * lines and measures them, in place when they are few and on worker_ otherwise, while loader_
 * reads the map's image. Each thread writes only to its own shared Measures or MapLoad and sets
 * done last. A timer on the window's thread sees that flag and lets TakeMeasures or TakeMap join
 * the thread and move the result into the pane. ShowChosen then works out profile and text afresh
 * from the state it finds.
 */
#include "ui/map_pane.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#ifdef VIALTREX_HAS_SVG
#include <QSvgGenerator>
#endif

#include "conversion/calibrated_maps.h"
#include "ui/cp1252.h"
#include "ui/host_path.h"
#include "ui/map_underlay.h"
#include "ui/map_view.h"
#include "ui/profile_view.h"

namespace vialtrex::ui {

namespace {

// Measured before the map shows: a few milliseconds' work.
constexpr std::size_t kMeasuredAtOnce = 20000;

QString Decimal(double value, int decimals) {
  return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Distances come in metres: 12345.6 gives "12,35 km". Heights are left out when the line has none,
// and times are given for tracks only.
QString FiguresText(const Figures& figures, bool track) {
  QStringList parts;
  parts << Decimal(figures.distance / 1000, 2) + QStringLiteral(" km");
  if (figures.hasAltitude) {
    parts << QString::fromUtf8("subida %1 m").arg(Decimal(figures.ascent, 0))
          << QString::fromUtf8("bajada %1 m").arg(Decimal(figures.descent, 0))
          << QString::fromUtf8("mínima %1 m").arg(Decimal(figures.lowest, 0))
          << QString::fromUtf8("máxima %1 m").arg(Decimal(figures.highest, 0));
  }
  if (track && figures.hasTime) {
    parts << QString::fromUtf8("duración %1")
                 .arg(QString::fromStdString(DurationText(figures.duration)))
          << QString::fromUtf8("en movimiento %1")
                 .arg(QString::fromStdString(DurationText(figures.moving)));
  }
  return parts.join(QString::fromUtf8(" · "));
}

// A route numbered 3 and named Norte gives "Ruta 3 «Norte»"; a line with no name ends before the
// quotes.
QString LineTitle(const GeoLine& line) {
  const bool track = line.kind == GeoLine::Kind::Track;
  QString title =
      track ? QStringLiteral("Track") : QStringLiteral("Ruta ") + DecodeCp1252(line.number);
  if (!line.name.empty())
    title += QStringLiteral(" «") + DecodeCp1252(line.name) + QStringLiteral("»");
  return title;
}

}  // namespace

// Shared by the pane and the loader thread. The thread fills underlay and why before it sets done,
// and the pane reads them only after joining it. When opened is true the user asked for this very
// map, so a failure is reported; a map merely found beside the file fails without a word.
struct MapPane::MapLoad {
  MapToDraw map;
  bool opened = false;
  std::shared_ptr<const MapUnderlay> underlay;
  QString why;
  std::atomic<bool> done{false};
};

MapPane::MapPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MapPane"));
  map_ = new MapView(this);
  profile_ = new ProfileView(this);
  split_ = new QSplitter(Qt::Vertical, this);
  split_->setObjectName(QStringLiteral("MapSplit"));
  split_->addWidget(map_);
  split_->addWidget(profile_);
  split_->setStretchFactor(0, 3);
  split_->setStretchFactor(1, 1);
  split_->setChildrenCollapsible(false);
  figures_ = new QLabel(this);
  figures_->setObjectName(QStringLiteral("LblCifras"));
  figures_->setWordWrap(true);
  // Names read from files end up in this label; as plain text, angle brackets in them are shown
  // and not taken for markup.
  figures_->setTextFormat(Qt::PlainText);
  figures_->setAccessibleName(QStringLiteral("Cifras"));
  datum_ = new QLabel(this);
  datum_->setObjectName(QStringLiteral("LblDatum"));
  datum_->setWordWrap(true);
  datum_->setTextFormat(Qt::PlainText);
  datum_->hide();
  fit_ = new QPushButton(QStringLiteral("A&justar"), this);
  fit_->setObjectName(QStringLiteral("BtnAjustar"));
  fit_->setToolTip(QStringLiteral("Muestra en el mapa todo lo leído"));
  save_ = new QPushButton(QString::fromUtf8("Guardar &imagen…"), this);
  save_->setObjectName(QStringLiteral("BtnGuardarImagen"));
  save_->setToolTip(QStringLiteral("Guarda el mapa y el perfil como PNG o SVG"));
  auto* opacityLabel = new QLabel(QStringLiteral("&Opacidad del mapa"), this);
  opacity_ = new QSlider(Qt::Horizontal, this);
  opacity_->setObjectName(QStringLiteral("SldOpacidad"));
  opacity_->setRange(0, 100);
  opacity_->setValue(70);
  opacity_->setMaximumWidth(120);
  opacity_->setEnabled(false);
  opacity_->setAccessibleName(QStringLiteral("Opacidad del mapa calibrado"));
  opacity_->setToolTip(QStringLiteral("Ningún mapa calibrado bajo la ruta"));
  opacityLabel->setBuddy(opacity_);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(fit_);
  buttons->addWidget(save_);
  buttons->addStretch(1);
  buttons->addWidget(opacityLabel);
  buttons->addWidget(opacity_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 4, 4, 4);
  layout->setSpacing(4);
  layout->addLayout(buttons);
  layout->addWidget(split_, 1);
  layout->addWidget(figures_);
  layout->addWidget(datum_);

  // Widgets may be touched only from the window's thread, so the worker just raises a flag and
  // this timer looks for it. It runs only while a worker does.
  poll_ = new QTimer(this);
  poll_->setInterval(30);
  connect(poll_, &QTimer::timeout, this, [this] {
    if (measuring_ && measuring_->done) TakeMeasures();
  });
  mapPoll_ = new QTimer(this);
  mapPoll_->setInterval(30);
  connect(mapPoll_, &QTimer::timeout, this, [this] {
    if (loading_ && loading_->done) TakeMap();
  });
  connect(fit_, &QPushButton::clicked, map_, &MapView::FitAll);
  connect(opacity_, &QSlider::valueChanged, map_,
          [this](int value) { map_->SetUnderlayOpacity(value / 100.0); });
  connect(save_, &QPushButton::clicked, this, &MapPane::SaveClicked);
  connect(map_, &MapView::rowClicked, this, &MapPane::rowClicked);
  ChooseImageFile = [this] {
    QString filter = QStringLiteral("Imagen PNG (*.png)");
#ifdef VIALTREX_HAS_SVG
    filter += QStringLiteral(";;Imagen SVG (*.svg)");
#endif
    QString selected;
    QString name =
        QFileDialog::getSaveFileName(this, QStringLiteral("Guardar imagen"), {}, filter, &selected);
    // A name typed without an ending takes that of the filter chosen: "ruta" under the SVG filter
    // becomes "ruta.svg". A cancel stays empty, which SaveClicked relies on.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) {
      name +=
          selected.contains(QLatin1String("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    }
    return name;
  };
  ShowChosen();
}

// Destroying a std::thread that is still joinable ends the program, so both are joined here.
// Measuring can be cut short, but a map being read is waited for to its end.
MapPane::~MapPane() {
  StopMeasuring();
  if (loader_.joinable()) loader_.join();
}

// The flag is looked at between lines, so the join waits at most for the line now being measured.
// What was measured so far is dropped. Does no harm when nothing is running.
void MapPane::StopMeasuring() {
  if (measuring_) measuring_->cancelled = true;
  if (worker_.joinable()) worker_.join();
  measuring_.reset();
  poll_->stop();
}

void MapPane::ShowWorkspace(const Workspace& ws) {
  StopMeasuring();
  std::vector<GeoLine> collected = CollectLines(ws);
  // Off by up to a few hundred metres, which the user should know.
  const std::string unknown = collected.empty() ? std::string() : UnknownDatum(ws);
  datum_->setText(unknown.empty()
                      ? QString()
                      : QString::fromUtf8(
                            "Datum «%1» desconocido: el mapa usa sus grados sin pasarlos a WGS 84.")
                            .arg(DecodeCp1252(unknown)));
  datum_->setVisible(!unknown.empty());
  // Must come before the move below, since the search for a map beside the file needs the lines'
  // points.
  ShowMapUnder(ws, collected);
  map_->SetLines(std::move(collected));
  // Empty until TakeMeasures fills them; ShowChosen compares their size with that of the lines
  // before it indexes them.
  along_.clear();
  measured_.clear();
  chosenLine_ = -1;
  selectedRow_ = -1;
  profile_->SetLine(nullptr, {});
  auto measures = std::make_shared<Measures>();
  measuring_ = measures;
  // The lines stay as they are until the next command, which first stops
  // this thread.
  const std::vector<GeoLine>* lines = &map_->Lines();
  const auto measure = [measures, lines] {
    for (const GeoLine& line : *lines) {
      if (measures->cancelled) return;
      // Waypoints are no line to measure.
      if (line.kind == GeoLine::Kind::Waypoints) {
        // Empty entries keep both vectors in step with the lines, so that one index serves all
        // three.
        measures->along.emplace_back();
        measures->figures.emplace_back();
        continue;
      }
      measures->along.push_back(DistancesAlong(line));
      measures->figures.push_back(Measure(line, measures->along.back()));
    }
    // Set last: the atomic store is what makes the finished vectors visible to the thread that
    // reads the flag. A cancelled run returns without setting it.
    measures->done = true;
  };
  std::size_t points = 0;
  for (const GeoLine& line : *lines) {
    if (line.kind != GeoLine::Kind::Waypoints) points += line.points.size();
  }
  // 20000 points are measured here and now, with the figures in place on return; 20001 go to the
  // thread, and the label says "Midiendo…" until the timer finds them done.
  if (points <= kMeasuredAtOnce) {
    measure();
    TakeMeasures();
    return;
  }
  worker_ = std::thread(measure);
  poll_->start();
  ShowChosen();
}

// Three outcomes: a map to read, which replaces the last; a calibration opened that gives none,
// which removes the last; or no map at all, which leaves the last in place. A map already shown or
// being read under the same path is not read again.
void MapPane::ShowMapUnder(const Workspace& ws, const std::vector<GeoLine>& lines) {
  std::optional<MapToDraw> map = ReadMapToDraw(ws.fs, ws.CurrentFile);
  // A calibration refused, or one whose points place nothing, is no map to
  // leave the last one under.
  const bool opened = map.has_value() || (IsCalibrationName(ws.CurrentFile) && lines.empty());
  // Only looked for when the file read is no map itself and there are lines for a map to hold.
  if (!map && !lines.empty()) map = MapBeside(ws.fs, ws.CurrentFile, lines);
  if (opened) underlayNote_.clear();
  if (!map) {
    // A calibration opened that cannot be drawn takes the last one away:
    // it would be taken for this one.
    if (opened) {
      // A read still under way would otherwise finish later and put its map back after it was
      // taken away.
      WaitForMap();
      map_->SetUnderlay(nullptr);
      underlayNote_ = QString::fromUtf8("«%1» no da un mapa que se pueda mostrar.")
                          .arg(ShownName(ws.CurrentFile));
    }
  } else if ((map_->Underlay() == nullptr || map_->Underlay()->Path() != map->path) &&
             !(loading_ && loading_->map.path == map->path)) {
    // One read at a time: Qt's image readers cannot be stopped.
    WaitForMap();
    // Owned by both the pane and the thread's lambda, so it lives until the later of the two lets
    // go.
    auto load = std::make_shared<MapLoad>();
    load->map = std::move(*map);
    load->opened = opened;
    loading_ = load;
    // In place before the thread starts and let go in TakeMap only after the join, so it spans the
    // whole read.
    readLimit_ = std::make_shared<MapUnderlay::ReadLimit>();
    loader_ = std::thread([load] {
      load->underlay = MapUnderlay::Load(load->map, load->why);
      load->done = true;
    });
    mapPoll_->start();
  }
  ShowOpacity();
}

// The slider works only while there is a map for it to fade; called whenever the underlay may have
// changed.
void MapPane::ShowOpacity() {
  const MapUnderlay* shown = map_->Underlay();
  opacity_->setEnabled(shown != nullptr);
  opacity_->setToolTip(
      shown != nullptr ? QString::fromUtf8("Mapa «%1» bajo la ruta").arg(ShownName(shown->Path()))
                       : QStringLiteral("Ningún mapa calibrado bajo la ruta"));
}

// Blocks the window until the image is read, then takes it at once without waiting for the timer.
void MapPane::WaitForMap() {
  if (!loading_) return;
  if (loader_.joinable()) loader_.join();
  TakeMap();
}

// Needs loading_ to be set, as both callers check. From the timer the join returns almost at once,
// because done is the thread's last act.
void MapPane::TakeMap() {
  if (loader_.joinable()) loader_.join();
  mapPoll_->stop();
  readLimit_.reset();
  // The move leaves loading_ null, which tells the timer and ShowMapUnder that no read is under
  // way.
  const std::shared_ptr<MapLoad> load = std::move(loading_);
  if (!load->underlay && load->opened) {
    underlayNote_ = QString::fromUtf8("El mapa «%1» no se puede mostrar: %2.")
                        .arg(ShownName(load->map.path), load->why);
  }
  // An opened map that failed hands over a null underlay, which clears the old one; a failed map
  // from beside the file leaves the old one showing.
  if (load->underlay || load->opened) map_->SetUnderlay(std::move(load->underlay));
  // A map opened on its own is what the view is to show.
  if (map_->Lines().empty()) map_->FitAll();
  ShowOpacity();
  ShowChosen();
}

void MapPane::WaitForFigures() {
  if (!measuring_) return;
  if (worker_.joinable()) worker_.join();
  TakeMeasures();
}

// Serves both ways of measuring: without a thread there is nothing to join. Needs measuring_ to be
// set.
void MapPane::TakeMeasures() {
  if (worker_.joinable()) worker_.join();
  poll_->stop();
  along_ = std::move(measuring_->along);
  measured_ = std::move(measuring_->figures);
  // Must precede ShowChosen, which takes a measuring_ that is still set to mean the figures are
  // not in yet.
  measuring_.reset();
  ShowChosen();
}

// The row is remembered because ShowChosen gives the profile its line anew and has to mark the
// point again.
void MapPane::SelectRow(std::int64_t row) {
  selectedRow_ = row;
  map_->SelectRow(row);
  profile_->SelectRow(row);
}

// With -1 the loop never starts and the highlight is cleared. If several lines bear the same route
// row, the last one is chosen.
void MapPane::SelectRouteRow(int routeRow) {
  chosenLine_ = -1;
  const std::vector<GeoLine>& lines = map_->Lines();
  for (std::size_t i = 0; routeRow >= 0 && i < lines.size(); ++i) {
    if (lines[i].routeRow == routeRow) chosenLine_ = int(i);
  }
  map_->HighlightLine(chosenLine_);
  ShowChosen();
}

void MapPane::ShowChosen() {
  const std::vector<GeoLine>& lines = map_->Lines();
  // The profile of the chosen line, or of the first route or track.
  int shown = chosenLine_;
  for (std::size_t i = 0; shown < 0 && i < lines.size(); ++i) {
    if (lines[i].kind != GeoLine::Kind::Waypoints) shown = int(i);
  }
  // Both tests are needed: no measuring under way, and one set of figures for each line, so that
  // the indexing below stays in range.
  const bool measured = measuring_ == nullptr && measured_.size() == lines.size();
  if (shown >= 0 && measured) {
    profile_->SetLine(&lines[std::size_t(shown)], along_[std::size_t(shown)]);
    profile_->SelectRow(selectedRow_);
  } else {
    profile_->SetLine(nullptr, {});
  }
  // With no lines the label speaks of the map alone: why it cannot be drawn, else its name, else
  // that there is nothing.
  if (lines.empty()) {
    const MapUnderlay* underlay = map_->Underlay();
    figures_->setText(!underlayNote_.isEmpty() ? underlayNote_
                      : underlay != nullptr
                          ? QString::fromUtf8("Mapa «%1»").arg(ShownName(underlay->Path()))
                          : QStringLiteral("Nada que mostrar"));
  } else if (!measured) {
    figures_->setText(QStringLiteral("Midiendo…"));
  } else if (chosenLine_ >= 0) {
    const GeoLine& line = lines[std::size_t(chosenLine_)];
    figures_->setText(
        LineTitle(line) + QStringLiteral(": ") +
        FiguresText(measured_[std::size_t(chosenLine_)], line.kind == GeoLine::Kind::Track));
  } else {
    const auto parts = std::count_if(lines.begin(), lines.end(), [](const GeoLine& line) {
      return line.kind != GeoLine::Kind::Waypoints;
    });
    if (parts == 0) {
      figures_->setText(QString::number(lines.front().points.size()) +
                        QStringLiteral(" waypoints"));
    } else if (parts == 1) {
      // Nothing is chosen here, so shown is the only route or track: with waypoints at 0 and a
      // track at 1, it is 1.
      const GeoLine& line = lines[std::size_t(shown)];
      figures_->setText(
          LineTitle(line) + QStringLiteral(": ") +
          FiguresText(measured_[std::size_t(shown)], line.kind == GeoLine::Kind::Track));
    } else {
      // Every route and track together, as the last row of --resumen.
      figures_->setText(QStringLiteral("Todo (%1): ").arg(parts) +
                        FiguresText(CombineLines(lines, measured_), true));
    }
  }
}

// The picture has the sizes on screen: a map of 800 by 600 over a profile 200 high gives 800 by
// 800. Without a profile it is the map alone.
bool MapPane::SaveImage(const QString& path) {
  const QSize mapSize = map_->size();
  const QSize profileSize(mapSize.width(), profile_->HasProfile() ? profile_->height() : 0);
  const QSize whole(mapSize.width(), mapSize.height() + profileSize.height());
  const auto paint = [&](QPainter& painter) {
    map_->Draw(painter, mapSize);
    if (profileSize.height() > 0) {
      painter.translate(0, mapSize.height());
      profile_->Draw(painter, profileSize);
    }
  };
  // The ending counts in either case, so "RUTA.SVG" is an SVG too; any other name goes on to the
  // PNG below.
  if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
#ifdef VIALTREX_HAS_SVG
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(whole);
    svg.setViewBox(QRect(QPoint(0, 0), whole));
    svg.setTitle(QStringLiteral("Vialtrex"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    paint(painter);
    // The painter has to end before the file is complete, hence the order; the size then shows
    // whether anything reached the disk.
    return painter.end() && QFileInfo(path).size() > 0;
#else
    return false;
#endif
  }
  QImage image(whole, QImage::Format_RGB32);
  {
    // The inner block ends the painter before the image is saved.
    QPainter painter(&image);
    paint(painter);
  }
  return image.save(path, "PNG");
}

void MapPane::SaveClicked() {
  const QString path = ChooseImageFile();
  if (path.isEmpty()) return;
  if (!SaveImage(path)) {
    // Stays in the label until ShowChosen next writes the figures.
    figures_->setText(QStringLiteral("No se pudo guardar la imagen en ") + path);
  }
}

}  // namespace vialtrex::ui
