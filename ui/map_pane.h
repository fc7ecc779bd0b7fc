// The pane right of the tables: the map, the altitude profile below it and
// the figures of the route or track chosen (or of all of them), with the
// buttons that fit the map and save its picture.
#pragma once

#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "conversion/figures.h"
#include "conversion/geo_lines.h"
#include "core/workspace.h"

class QLabel;
class QPushButton;
class QSlider;
class QSplitter;
class QTimer;

namespace vialtrex::ui {

class MapView;
class ProfileView;

class MapPane final : public QWidget {
  Q_OBJECT

 public:
  explicit MapPane(QWidget* parent = nullptr);
  ~MapPane() override;

  // What the last command read: drawn, fitted, and measured on a thread
  // of its own, as a million points take a while to measure.
  void ShowWorkspace(const Workspace& ws);
  // The calibrated map under the lines: the one the last command converted
  // or opened, else one beside the file read that holds all its points,
  // else the one shown before. Called by ShowWorkspace; its image is read
  // on a thread of its own, as a large scan takes a while.
  void ShowMapUnder(const Workspace& ws, const std::vector<GeoLine>& lines);
  void WaitForMap();

  // A row of the point table chosen (-1: none).
  void SelectRow(std::int64_t row);
  // A row of the route table chosen (-1: none): its line is highlighted,
  // and the profile and figures are its own.
  void SelectRouteRow(int routeRow);

  // PNG or SVG by the name's ending; false when it could not be written.
  bool SaveImage(const QString& path);
  // Asks for a file name and saves; the test seam.
  std::function<QString()> ChooseImageFile;

  // Until the figures of the last command are in; for tests and the
  // window's benchmark.
  bool Measuring() const { return measuring_ != nullptr; }
  void WaitForFigures();

  MapView* Map() const { return map_; }
  ProfileView* Profile() const { return profile_; }
  QLabel* FiguresLabel() const { return figures_; }
  // Says when the lines keep the file's own degrees; hidden otherwise.
  QLabel* DatumLabel() const { return datum_; }
  QPushButton* FitButton() const { return fit_; }
  QPushButton* SaveButton() const { return save_; }
  QSlider* OpacitySlider() const { return opacity_; }

 signals:
  void rowClicked(qint64 row);

 private:
  struct Measures {
    std::vector<std::vector<double>> along;
    std::vector<Figures> figures;
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
  };
  struct MapLoad;
  void StopMeasuring();
  void TakeMap();
  void ShowOpacity();
  void TakeMeasures();
  void ShowChosen();
  void SaveClicked();

  MapView* map_;
  ProfileView* profile_;
  QSplitter* split_;
  QLabel* figures_;
  QLabel* datum_;
  QPushButton* fit_;
  QPushButton* save_;
  QSlider* opacity_;
  // Why the last calibrated map opened is not drawn; empty when it is.
  QString underlayNote_;
  std::shared_ptr<MapLoad> loading_;
  std::thread loader_;
  std::shared_ptr<void> readLimit_;  // held while a map is read
  QTimer* mapPoll_;
  QTimer* poll_;
  std::shared_ptr<Measures> measuring_;
  std::thread worker_;
  std::vector<std::vector<double>> along_;
  std::vector<Figures> measured_;
  int chosenLine_ = -1;
  std::int64_t selectedRow_ = -1;
};

}  // namespace vialtrex::ui
