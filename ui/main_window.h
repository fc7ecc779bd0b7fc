// The main window: the two open commands, the check box that turns one
// file into its whole folder, the three boxes and the two tables. It owns
// the conversion workspace; all conversion work is the core's.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "conversion/commands.h"
#include "core/workspace.h"
#include "ui/status_line.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QToolButton;
class TFmHelp;

namespace vialtrex::ui {
class MapPane;
class OpenDialog;
class ReportDialog;
class PointFilter;
class RouteModel;
class TableModel;
}  // namespace vialtrex::ui

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(vialtrex::FileSystem& fs = vialtrex::HostFileSystem(), QWidget* parent = nullptr);
  ~TForm1() override;

  vialtrex::Workspace ws;

  QPushButton* BtnRuta;
  QTableView* Sgw;
  QLineEdit* EditVersion;
  QLineEdit* EditDatum;
  vialtrex::ui::OpenDialog* OpenDialog1;
  QLineEdit* EditFichero;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QPushButton* BtnFicWp;
  QTableView* Sgr;
  QPushButton* BtnAyuda;
  QCheckBox* CbTodos;
  // Tracks (.plt, .trk): to the right of the help button, the one place of
  // the top row left free.
  QPushButton* BtnTrack;
  // Calibrated maps (.map, .imp): in the top row's one corner left free,
  // left of the route button; after the other commands in the Tab chain.
  // A tool button, which is as narrow as its word: the corner is.
  QToolButton* BtnMapa;
  // Also a GPX of each input, into its Gpx subfolder: in the row of the
  // route table's label, right of it, where the design leaves room.
  QCheckBox* CbGpx;
  // Also a KML of each input, into its Kml subfolder: left of CbGpx.
  QCheckBox* CbKml;
  // Beside the design: the word after each command, and the button that
  // opens the folder of what was written.
  QLabel* LblEstado;
  QPushButton* BtnCarpeta;
  // Between the two: the whole account of the last command, in a dialog
  // of its own.
  QPushButton* BtnDetalles;
  vialtrex::ui::ReportDialog* Detalles1;
  // Right of all the above, in a splitter: the map, the profile and the
  // figures of what the last command read. Shown or hidden with the box
  // in the row of the point table's label; the choice is remembered.
  QSplitter* Split;
  vialtrex::ui::MapPane* MapPane1;
  QCheckBox* CbMapa;
  void ShowMap(bool shown);

  void BtnRutaClick();
  void FormCreate();
  void BtnFicWpClick();
  void BtnAyudaClick();
  void BtnTrackClick();
  void BtnMapaClick();
  void BtnCarpetaClick();
  void BtnDetallesClick();
  // Converts the files and folders given on the window's command line, as
  // a drop of them would.
  void OpenPaths(const QStringList& paths);

  // Created hidden with the main window; shown by the help button.
  TFmHelp* FmHelp;

  // Seams the tests replace so that no dialog ever blocks them.
  // Asks for a file with the given filter; an empty result is a cancel.
  std::function<QString(const QString& filter)> ChooseFile;
  // Shows a message box captioned with the application title.
  std::function<void(QMessageBox::Icon icon, const QString& text, const QString& details)>
      ShowMessage;
  // Shows a folder in the desktop's file manager; false when none started.
  std::function<bool(const QUrl& folder)> OpenFolder;
  // How long a batch runs before its progress dialog comes up.
  int ProgressDelayMs = 500;

  bool Busy() const { return busy_; }
  // The status line's whole text, of which the line may show only the
  // start and the end.
  const QString& StatusLineText() const { return statusText_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct Job {
    vialtrex::Family family;
    std::string path;
    bool wholeFolder;
  };

  // Each dropped .rte, .wpt, .plt, .trk, .gpx, .map or .imp file is
  // converted on its own, as its command does with the box unticked; each
  // dropped folder whole, its route files, then its waypoint files, then
  // its tracks, then its GPX files, then its calibrated maps, as the
  // commands do with the box ticked. Anything else
  // is passed over, and named in `passedOver` when given.
  std::vector<Job> DroppedJobs(const QList<QUrl>& urls,
                               std::vector<std::string>* passedOver = nullptr) const;
  void OpenCommand(vialtrex::Family family, const QString& filter, bool offerGpx = true);
  void Run(const std::vector<Job>& jobs, std::vector<std::string> passedOver = {});
  void ShowWorkspace();
  // After each file: columns wide enough for what they now hold, and both
  // tables back at their first row and column.
  void ShowNewTables();
  // After a command: the boxes name the last file converted, whose tables
  // are showing, or the last file tried, with empty tables and boxes,
  // when none was converted.
  void ShowLastConverted(const vialtrex::ui::CommandReport& report);
  void ShowStatus(const vialtrex::ui::CommandReport& report);
  void ShowStatusText();
  void ReportAfterCommand(const vialtrex::FileOutcome* unreadable,
                          const std::vector<vialtrex::Failure>& failures,
                          const std::vector<vialtrex::Warning>& warnings);
  // The design's places at the design's size; the tables, the file box and
  // the datum box take whatever the window has beyond it.
  void PlaceControls();
  // The least room of the design's controls and the status line.
  QSize ControlsMinimum() const;
  QSize DesignInside() const;
  void SetMinimumSize();

  // The map and the tables choose together: a point row marks its point,
  // a route row its route and shows only its points, a click on the map
  // the row of its point.
  void WireSelection();
  void PointRowChosen();
  void RouteRowChosen();
  void MapRowClicked(qint64 row);
  // The point table shows the points of that row of the route table (-1:
  // the table's own rows, or the tracks' points when it has none).
  void ShowPointsOf(int routeRow);
  void ClearRouteFilter();

  vialtrex::ui::RouteModel* sgrModel_;
  vialtrex::ui::TableModel* sgwModel_;
  vialtrex::ui::PointFilter* sgwFilter_;
  vialtrex::ui::PointFilter* sgrSorter_;
  // The room the splitter leaves the design's controls, which sit on it.
  QWidget* controlsRoom_;
  int controlsWider_ = 0;  // the room beyond the design's, kept as the window grows
  int mapWidth_ = 0;       // the map's width when it was last hidden
  QString statusText_;
  std::string outputFolder_;
  bool busy_ = false;
  bool closeRequested_ = false;
};
