#include "ui/map_pane.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#ifdef VIALTREX_HAS_SVG
#include <QSvgGenerator>
#endif

#include "ui/cp1252.h"
#include "ui/map_view.h"
#include "ui/profile_view.h"

namespace vialtrex::ui {

namespace {

// Measured before the map shows: a few milliseconds' work.
constexpr std::size_t kMeasuredAtOnce = 20000;

QString Decimal(double value, int decimals) {
  return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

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

QString LineTitle(const GeoLine& line) {
  const bool track = line.kind == GeoLine::Kind::Track;
  QString title =
      track ? QStringLiteral("Track") : QStringLiteral("Ruta ") + DecodeCp1252(line.number);
  if (!line.name.empty())
    title += QStringLiteral(" «") + DecodeCp1252(line.name) + QStringLiteral("»");
  return title;
}

}  // namespace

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
  figures_->setTextFormat(Qt::PlainText);
  figures_->setAccessibleName(QStringLiteral("Cifras"));
  fit_ = new QPushButton(QStringLiteral("A&justar"), this);
  fit_->setObjectName(QStringLiteral("BtnAjustar"));
  fit_->setToolTip(QStringLiteral("Muestra en el mapa todo lo leído"));
  save_ = new QPushButton(QString::fromUtf8("Guardar &imagen…"), this);
  save_->setObjectName(QStringLiteral("BtnGuardarImagen"));
  save_->setToolTip(QStringLiteral("Guarda el mapa y el perfil como PNG o SVG"));

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(fit_);
  buttons->addWidget(save_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 4, 4, 4);
  layout->setSpacing(4);
  layout->addLayout(buttons);
  layout->addWidget(split_, 1);
  layout->addWidget(figures_);

  poll_ = new QTimer(this);
  poll_->setInterval(30);
  connect(poll_, &QTimer::timeout, this, [this] {
    if (measuring_ && measuring_->done) TakeMeasures();
  });
  connect(fit_, &QPushButton::clicked, map_, &MapView::FitAll);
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
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) {
      name +=
          selected.contains(QLatin1String("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    }
    return name;
  };
  ShowChosen();
}

MapPane::~MapPane() { StopMeasuring(); }

void MapPane::StopMeasuring() {
  if (measuring_) measuring_->cancelled = true;
  if (worker_.joinable()) worker_.join();
  measuring_.reset();
  poll_->stop();
}

void MapPane::ShowWorkspace(const Workspace& ws) {
  StopMeasuring();
  map_->SetLines(CollectLines(ws));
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
        measures->along.emplace_back();
        measures->figures.emplace_back();
        continue;
      }
      measures->along.push_back(DistancesAlong(line));
      measures->figures.push_back(Measure(line, measures->along.back()));
    }
    measures->done = true;
  };
  std::size_t points = 0;
  for (const GeoLine& line : *lines) {
    if (line.kind != GeoLine::Kind::Waypoints) points += line.points.size();
  }
  if (points <= kMeasuredAtOnce) {
    measure();
    TakeMeasures();
    return;
  }
  worker_ = std::thread(measure);
  poll_->start();
  ShowChosen();
}

void MapPane::WaitForFigures() {
  if (!measuring_) return;
  if (worker_.joinable()) worker_.join();
  TakeMeasures();
}

void MapPane::TakeMeasures() {
  if (worker_.joinable()) worker_.join();
  poll_->stop();
  along_ = std::move(measuring_->along);
  measured_ = std::move(measuring_->figures);
  measuring_.reset();
  ShowChosen();
}

void MapPane::SelectRow(std::int64_t row) {
  selectedRow_ = row;
  map_->SelectRow(row);
  profile_->SelectRow(row);
}

std::string MapPane::RouteNumberOf(int routeRow) const {
  for (const GeoLine& line : map_->Lines()) {
    if (line.routeRow == routeRow && line.kind == GeoLine::Kind::Route) return line.number;
  }
  return {};
}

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
  const bool measured = measuring_ == nullptr && measured_.size() == lines.size();
  if (shown >= 0 && measured) {
    profile_->SetLine(&lines[std::size_t(shown)], along_[std::size_t(shown)]);
    profile_->SelectRow(selectedRow_);
  } else {
    profile_->SetLine(nullptr, {});
  }
  if (lines.empty()) {
    figures_->setText(QStringLiteral("Nada que mostrar"));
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
    return painter.end() && QFileInfo(path).size() > 0;
#else
    return false;
#endif
  }
  QImage image(whole, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    paint(painter);
  }
  return image.save(path, "PNG");
}

void MapPane::SaveClicked() {
  const QString path = ChooseImageFile();
  if (path.isEmpty()) return;
  if (!SaveImage(path)) {
    figures_->setText(QStringLiteral("No se pudo guardar la imagen en ") + path);
  }
}

}  // namespace vialtrex::ui
