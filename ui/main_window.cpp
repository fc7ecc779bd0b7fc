#include "ui/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "conversion/messages.h"
#include "core/folder_list.h"
#include "core/paths.h"
#include "core/text.h"
#include "ui/batch_progress.h"
#include "ui/cp1252.h"
#include "ui/design_font.h"
#include "ui/help_window.h"
#include "ui/hints.h"
#include "ui/host_path.h"
#include "ui/map_pane.h"
#include "ui/map_view.h"
#include "ui/middle_elision.h"
#include "ui/open_dialog.h"
#include "ui/outer_size.h"
#include "ui/pictures.h"
#include "ui/point_filter.h"
#include "ui/report_dialog.h"
#include "ui/route_model.h"
#include "ui/table_copy.h"
#include "ui/table_model.h"

using vialtrex::Family;
using vialtrex::ui::HostPath;
using vialtrex::ui::ShownPath;

namespace {

constexpr int kRouteWidths[] = {30, 34, 258, 422};
constexpr int kWaypointWidths[] = {30, 34, 36, 135, 85, 83, 338, 80, 130};

// The design's outer size; the controls' places are those of the window
// at this size.
constexpr QSize kDesignSize(640, 480);
// The right edge of the widest controls and the bottom of the waypoint
// table, at the design's size.
constexpr int kDesignRight = 625;
constexpr int kDesignBottom = 440;
constexpr int kMargin = 4;
// The map pane's width when the window first shows it, and the least it
// may be given.
constexpr int kMapWidth = 440;
constexpr int kMapMinWidth = 200;
const char* const kMapSetting = "ventana/mapa";

// Only the first rows are measured to fit a column: a file's first rows
// show what its column holds, and a table may have 200 000 of them.
constexpr int kRowsMeasured = 200;

// The version box holds the first line of an OziExplorer file; these are
// the longest such lines of the files in use.
const char* const kUsualVersions[] = {"OziExplorer Route File Version 1.0",
                                      "OziExplorer Waypoint File Version 1.1",
                                      "OziExplorer Track Point File Version 2.1"};

// Beyond this many the failures go to the box's details, so that a batch
// of hundreds of unwritable files still gives a box that fits the screen.
constexpr int kFailuresInText = 10;

constexpr const char* kGpxFilter = "Ficheros GPX (*.gpx)";
constexpr const char* kKmlFilter = "Ficheros KML (*.kml *.kmz)";

const char* const kRouteHint =
    "Seleccionar el fichero de ruta .rte\n"
    "Al abrirlo, genera un subdirectorio \\Ozi y otro \\Compe\n"
    "Creará en cada sundirectorio los ficheros .rte y .wpt con el mismo nombre, listos para "
    "usar en la PDA";
const char* const kWaypointHint =
    "Seleccionar el fichero de waypoint .wpt\n"
    "Al abrirlo, genera un subdirectorio \\Ozi ó \\Compe\n"
    "Creará en el subdirectorio del otro programa el fichero .wpt con el mismo nombre listo "
    "para usar en la PDA";
const char* const kGpxHint =
    "Escribe además un fichero GPX con todo lo que contiene cada fichero convertido\n"
    "en el subdirectorio \\Gpx, para cualquier otro programa de GPS";
const char* const kMapHint =
    "Seleccionar el mapa calibrado .map o .imp\n"
    "Al abrirlo, genera un subdirectorio \\Ozi ó \\Compe\n"
    "Creará en el subdirectorio del otro programa la calibración (.imp o .map) con el mismo "
    "nombre y una copia de su imagen, y lo mostrará bajo la ruta";
const char* const kKmlHint =
    "Escribe además un fichero KML con todo lo que contiene cada fichero convertido\n"
    "en el subdirectorio \\Kml, para verlo en Google Earth";
const char* const kTrackHint =
    "Seleccionar el fichero de track .plt o .trk\n"
    "Al abrirlo, genera un subdirectorio \\Ozi ó \\Compe\n"
    "Creará en el subdirectorio del otro programa el track (.trk o .plt) con el mismo nombre "
    "listo para usar en la PDA";

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

void WidenToText(QWidget* widget, int maxWidth) {
  const int needed = widget->sizeHint().width();
  if (needed > widget->width()) widget->resize(std::min(needed, maxWidth), widget->height());
}

QLabel* MakeLabel(QWidget* window, const char* name, const char* text, QRect place) {
  QLabel* label = Named(new QLabel(QString::fromUtf8(text), window), name);
  label->setGeometry(place);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
  label->setPalette(palette);
  // A child draws its text in the colour that goes with its background
  // role, and that of the window's button-face background is the buttons'
  // black text: the label's own text colour has to be asked for.
  label->setForegroundRole(QPalette::WindowText);
  // The design's labels size themselves to their text; with the fonts of
  // this desktop the text may need more room than the design's width.
  WidenToText(label, 200);
  return label;
}

QPushButton* MakeButton(QWidget* window, const char* name, const char* text, const QIcon& icon,
                        QSize iconSize, QRect place, const char* hint) {
  // QIcon draws the greyed picture of a disabled button by itself.
  QPushButton* button = Named(new QPushButton(icon, QString::fromUtf8(text), window), name);
  button->setIconSize(iconSize);
  button->setGeometry(place);
  vialtrex::ui::SetHint(button, hint);
  return button;
}

// The boxes say what the file shown holds: typing into them would change
// nothing, so they are read-only, still to be selected and copied.
QLineEdit* MakeEdit(QWidget* window, const char* name, QRect place) {
  QLineEdit* edit = Named(new QLineEdit(window), name);
  edit->setGeometry(place);
  edit->setReadOnly(true);
  return edit;
}

// The width a line edit needs to show `text` whole, as Qt's own size hint
// reckons a box's width from its text.
int EditWidthFor(const QLineEdit* edit, const QString& text) {
  constexpr int kInnerMargin = 2;  // QLineEdit's blank on either side of the text
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
  const QMargins margins = edit->textMargins();
  const QSize inner(edit->fontMetrics().horizontalAdvance(text) + 2 * kInnerMargin +
                        margins.left() + margins.right() + 1,
                    edit->height());
  return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, edit).width();
}

// A text longer than its box shows from its start, as one typed would
// before the cursor moved.
void ShowText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  edit->setText(text);
  edit->setCursorPosition(0);
}

template <std::size_t N>
QTableView* MakeGrid(QWidget* window, const char* name, QRect place, QAbstractItemModel* model,
                     const int (&widths)[N]) {
  QTableView* grid = Named(new QTableView(window), name);
  grid->setGeometry(place);
  grid->setModel(model);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid->setWordWrap(false);
  // Tab and Shift+Tab leave the grid for the next control, as in every
  // other control; the arrow keys still walk its cells.
  grid->setTabKeyNavigation(false);
  grid->horizontalHeader()->setResizeContentsPrecision(kRowsMeasured);
  // Column 0 of the model is the grid's empty first column, so the row
  // numbers Qt would add are not wanted. Fixed row heights let a view of
  // 200 000 rows come up without measuring any of them.
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setDefaultSectionSize(18);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView* titles = grid->horizontalHeader();
  titles->setMinimumSectionSize(1);
  titles->setDefaultSectionSize(30);
  titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  titles->setHighlightSections(false);
  for (std::size_t col = 0; col < N; ++col) titles->resizeSection(int(col), widths[col]);
  // The last column takes what the others leave of the grid's width.
  titles->setStretchLastSection(true);
  // A click on a title sorts the view by it; nothing sorted at first.
  titles->setSortIndicator(-1, Qt::AscendingOrder);
  grid->setSortingEnabled(true);
  new vialtrex::ui::TableCopy(grid);
  return grid;
}

// Each column at least as wide as the design has it, and wider where its
// title or its first rows need more room; back at the first row and
// column, as a fresh file should show.
template <std::size_t N>
void FitColumns(QTableView* grid, const int (&widths)[N]) {
  QHeaderView* titles = grid->horizontalHeader();
  const QAbstractItemView* view = grid;  // where the measure is public
  // Past the design's columns (altitude, date, a track's counts), room
  // for what they hold.
  for (int col = 1; col < grid->model()->columnCount(); ++col) {
    const int needed = std::max(view->sizeHintForColumn(col), titles->sectionSizeHint(col));
    titles->resizeSection(col, std::max(std::size_t(col) < N ? widths[col] : 0, needed));
  }
  grid->horizontalScrollBar()->setValue(0);
  grid->verticalScrollBar()->setValue(0);
}

// Where the window keeps the one choice it remembers, whether the map shows.
QSettings Settings() { return QSettings(QStringLiteral("Vialtrex"), QStringLiteral("Vialtrex")); }

bool CopyOffered(const QDropEvent* event) {
  return event->mimeData()->hasUrls() && (event->possibleActions() & Qt::CopyAction);
}

}  // namespace

TForm1::TForm1(vialtrex::FileSystem& fs, QWidget* parent) : QWidget(parent), ws(fs) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(
      " vialtrex.example - Oziexplorer <-> Compegps - Versión 1.1 (equipo Vialtrex)"));
  setWindowIcon(vialtrex::ui::Picture("vialtrex"));
  setFont(vialtrex::ui::DesignFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setAcceptDrops(true);

  // The tables show the last file converted, whatever came after it.
  ws.KeepLastTables = true;
  sgrModel_ = new vialtrex::ui::RouteModel(ws.Routes, ws.Points, ws.Tracks, this);
  sgwModel_ = new vialtrex::ui::TableModel(ws.Points, ws.Tracks, ws.PointExtras, this);
  sgwFilter_ = new vialtrex::ui::PointFilter(this);
  sgwFilter_->setSourceModel(sgwModel_);
  sgrSorter_ = new vialtrex::ui::PointFilter(this);
  sgrSorter_->setSourceModel(sgrModel_);

  // First, so that every control of the design lies above it.
  Split = Named(new QSplitter(Qt::Horizontal, this), "Split");
  Split->setChildrenCollapsible(false);
  controlsRoom_ = new QWidget(Split);
  MapPane1 = Named(new vialtrex::ui::MapPane(Split), "MapPane1");
  Split->addWidget(controlsRoom_);
  Split->addWidget(MapPane1);
  Split->setStretchFactor(0, 0);
  Split->setStretchFactor(1, 1);

  const QIcon folder = vialtrex::ui::Picture("folder");
  const QIcon question = vialtrex::ui::Picture("question");

  // The accelerators take letters that none of the window's other texts
  // underlines: Alt+R, Alt+W, Alt+Y, Alt+T, Alt+P for "Mapa" (Alt+M shows
  // the map pane), Alt+D for the check box, Alt+G for "También GPX", Alt+E
  // for "Detalles" and Alt+A for "Abrir carpeta".
  BtnRuta = MakeButton(this, "BtnRuta", " &Ruta", folder, {16, 16}, {56, 4, 89, 25}, kRouteHint);
  Sgw = MakeGrid(this, "Sgw", {4, 229, 621, 211}, sgwFilter_, kWaypointWidths);
  EditVersion = MakeEdit(this, "EditVersion", {56, 56, 177, 21});
  EditDatum = MakeEdit(this, "EditDatum", {300, 56, 325, 21});
  OpenDialog1 = Named(new vialtrex::ui::OpenDialog(this), "OpenDialog1");
  EditFichero = MakeEdit(this, "EditFichero", {56, 34, 569, 21});
  Label1 = MakeLabel(this, "Label1", "Fichero", {4, 39, 43, 13});
  Label2 = MakeLabel(this, "Label2", "Versión", {4, 59, 43, 13});
  Label3 = MakeLabel(this, "Label3", "Datum", {252, 61, 37, 13});
  Label4 = MakeLabel(this, "Label4", "Rutas", {4, 78, 34, 13});
  Label5 = MakeLabel(this, "Label5", "Way Point", {4, 213, 59, 13});
  BtnFicWp =
      MakeButton(this, "BtnFicWp", "&Waypoint", folder, {16, 16}, {156, 4, 89, 25}, kWaypointHint);
  Sgr = MakeGrid(this, "Sgr", {4, 94, 621, 116}, sgrSorter_, kRouteWidths);
  BtnAyuda =
      MakeButton(this, "BtnAyuda", "A&yuda", question, {18, 18}, {452, 4, 89, 25}, kWaypointHint);
  CbTodos =
      Named(new QCheckBox(QStringLiteral("Todos los ficheros del &directorio"), this), "CbTodos");
  CbTodos->setGeometry(256, 8, 177, 17);
  WidenToText(CbTodos, BtnAyuda->x() - kMargin - CbTodos->x());
  CbTodos->setChecked(true);
  BtnTrack = MakeButton(this, "BtnTrack", "&Track", folder, {16, 16}, {545, 4, 80, 25}, kTrackHint);
  // Too narrow for the folder picture beside its word.
  BtnMapa = Named(new QToolButton(this), "BtnMapa");
  BtnMapa->setText(QStringLiteral("Ma&pa"));
  BtnMapa->setToolButtonStyle(Qt::ToolButtonTextOnly);
  BtnMapa->setGeometry(4, 4, 48, 25);
  vialtrex::ui::SetHint(BtnMapa, kMapHint);
  // Unticked: without it, nothing about the outputs changes.
  CbGpx = Named(new QCheckBox(QString::fromUtf8("También &GPX"), this), "CbGpx");
  CbGpx->resize(CbGpx->sizeHint().width(), 17);
  vialtrex::ui::SetHint(CbGpx, kGpxHint);
  CbKml = Named(new QCheckBox(QString::fromUtf8("También &KML"), this), "CbKml");
  CbKml->resize(CbKml->sizeHint().width(), 17);
  vialtrex::ui::SetHint(CbKml, kKmlHint);
  CbMapa = Named(new QCheckBox(QStringLiteral("&Mapa"), this), "CbMapa");
  CbMapa->resize(CbMapa->sizeHint().width(), 17);
  CbMapa->setToolTip(QStringLiteral("Muestra u oculta el mapa, el perfil y las cifras"));

  // The version box widens, up to the datum label, to show the usual
  // version lines whole.
  for (const char* version : kUsualVersions) {
    const int needed = EditWidthFor(EditVersion, QString::fromLatin1(version));
    const int room = Label3->x() - kMargin - EditVersion->x();
    if (needed > EditVersion->width())
      EditVersion->resize(std::min(needed, room), EditVersion->height());
  }

  LblEstado = Named(new QLabel(this), "LblEstado");
  LblEstado->setWordWrap(true);
  LblEstado->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  LblEstado->setTextFormat(Qt::PlainText);
  // Its words can be selected and copied, with the mouse or the keyboard.
  LblEstado->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  LblEstado->setFocusPolicy(Qt::StrongFocus);
  LblEstado->setToolTipDuration(vialtrex::ui::kHintHidePauseMs);
  BtnCarpeta = Named(new QPushButton(folder, QStringLiteral("&Abrir carpeta"), this), "BtnCarpeta");
  BtnCarpeta->setIconSize({16, 16});
  BtnCarpeta->setEnabled(false);
  BtnCarpeta->setToolTipDuration(vialtrex::ui::kHintHidePauseMs);
  // Nothing to tell before the first command.
  BtnDetalles = Named(new QPushButton(QStringLiteral("D&etalles"), this), "BtnDetalles");
  BtnDetalles->setEnabled(false);
  vialtrex::ui::SetHint(BtnDetalles,
                        "Muestra el informe entero de la última orden: cada fichero, su "
                        "resultado y sus avisos");
  Detalles1 = Named(new vialtrex::ui::ReportDialog(this), "Detalles1");

  // Read out by screen readers; the labels beside the boxes name them too.
  const std::pair<QWidget*, const char*> spoken[] = {
      {BtnRuta, "Abrir fichero de ruta"},
      {BtnFicWp, "Abrir fichero de waypoint"},
      {BtnAyuda, "Ayuda"},
      {BtnTrack, "Abrir fichero de track"},
      {BtnMapa, "Abrir mapa calibrado"},
      {CbTodos, "Todos los ficheros del directorio"},
      {CbGpx, "Escribir también un fichero GPX"},
      {CbKml, "Escribir también un fichero KML"},
      {EditFichero, "Fichero"},
      {EditVersion, "Versión"},
      {EditDatum, "Datum"},
      {Sgr, "Rutas"},
      {Sgw, "Way Point"},
      {LblEstado, "Resultado de la última orden"},
      {BtnCarpeta, "Abrir carpeta de los ficheros escritos"},
      {BtnDetalles, "Detalles de la última orden"},
      {CbMapa, "Mostrar el mapa"},
  };
  for (const auto& [widget, name] : spoken) widget->setAccessibleName(QString::fromUtf8(name));
  Label1->setBuddy(EditFichero);
  Label2->setBuddy(EditVersion);
  Label3->setBuddy(EditDatum);
  Label4->setBuddy(Sgr);
  Label5->setBuddy(Sgw);

  // Tab follows the window as it is read: row by row, left to right, the
  // map command after the other commands; the map's check box, beside the
  // tables, last.
  QWidget* const tabOrder[] = {BtnRuta,     BtnFicWp,    CbTodos,     BtnAyuda,   BtnTrack, BtnMapa,
                               EditFichero, EditVersion, EditDatum,   CbKml,      CbGpx,    Sgr,
                               Sgw,         LblEstado,   BtnDetalles, BtnCarpeta, CbMapa};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
  BtnRuta->setFocus();

  connect(BtnRuta, &QPushButton::clicked, this, &TForm1::BtnRutaClick);
  connect(BtnFicWp, &QPushButton::clicked, this, &TForm1::BtnFicWpClick);
  connect(BtnAyuda, &QPushButton::clicked, this, &TForm1::BtnAyudaClick);
  connect(BtnTrack, &QPushButton::clicked, this, &TForm1::BtnTrackClick);
  connect(BtnMapa, &QToolButton::clicked, this, &TForm1::BtnMapaClick);
  connect(BtnCarpeta, &QPushButton::clicked, this, &TForm1::BtnCarpetaClick);
  connect(BtnDetalles, &QPushButton::clicked, this, &TForm1::BtnDetallesClick);
  connect(CbMapa, &QCheckBox::toggled, this, &TForm1::ShowMap);
  connect(Split, &QSplitter::splitterMoved, this, [this](int position) {
    controlsWider_ = std::max(0, position - DesignInside().width());
    PlaceControls();
  });
  WireSelection();

  ChooseFile = [this](const QString& filter) { return OpenDialog1->Execute(filter); };
  ShowMessage = [this](QMessageBox::Icon icon, const QString& text, const QString& details) {
    QMessageBox box(icon, QStringLiteral("Vialtrex"), text, QMessageBox::Ok, this);
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
  };
  OpenFolder = [](const QUrl& folder) { return QDesktopServices::openUrl(folder); };

  // The design's place on the screen, not centred; wider by the map when
  // it was last shown.
  move(313, 160);
  const bool mapShown = Settings().value(QLatin1String(kMapSetting), true).toBool();
  {
    const QSignalBlocker quiet(CbMapa);
    CbMapa->setChecked(mapShown);
  }
  MapPane1->setHidden(!mapShown);
  SetMinimumSize();
  vialtrex::ui::KeepOuterSize(
      this, kDesignSize + (mapShown ? QSize(kMapWidth + Split->handleWidth(), 0) : QSize(0, 0)));
  PlaceControls();

  FormCreate();
  FmHelp = new TFmHelp(this);
}

// The grids read the workspace's tables until they go, and the workspace,
// a member, goes before the base class deletes the children.
TForm1::~TForm1() {
  delete Sgr;
  delete Sgw;
  delete sgwFilter_;
  delete sgrSorter_;
}

void TForm1::FormCreate() {
  vialtrex::InitTables(ws);
  vialtrex::ui::InstallHintPause();
  ShowWorkspace();
}

void TForm1::BtnRutaClick() {
  OpenCommand(Family::Route, QStringLiteral("Ficheros de Rutas (*.rte)"));
}

void TForm1::BtnFicWpClick() {
  OpenCommand(Family::Waypoint, QStringLiteral("Ficheros de Waypoint (*.wpt)"));
}

void TForm1::BtnTrackClick() {
  OpenCommand(Family::Track, QStringLiteral("Ficheros de Track (*.plt *.trk)"));
}

// A GPX holds no calibrated map: this dialog offers none.
void TForm1::BtnMapaClick() {
  OpenCommand(Family::Map, QStringLiteral("Mapas calibrados (*.map *.imp)"), false);
}

void TForm1::BtnAyudaClick() { FmHelp->ShowAt(frameGeometry().topLeft() + QPoint(25, 60)); }

void TForm1::BtnCarpetaClick() {
  if (outputFolder_.empty()) return;
  const QString folder = ShownPath(outputFolder_);
  if (!OpenFolder(QUrl::fromLocalFile(folder))) {
    ShowMessage(QMessageBox::Warning,
                QString::fromUtf8("No se pudo abrir la carpeta «%1»: no hay ningún gestor de "
                                  "ficheros que la muestre. Los ficheros están allí.")
                    .arg(folder),
                {});
  }
}

void TForm1::BtnDetallesClick() { Detalles1->ShowOver(this); }

void TForm1::OpenPaths(const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& path : paths)
    urls.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  std::vector<std::string> passedOver;
  std::vector<Job> jobs = DroppedJobs(urls, &passedOver);
  if (!jobs.empty() || !passedOver.empty()) Run(jobs, std::move(passedOver));
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceControls();
}

QSize TForm1::ControlsMinimum() const {
  // Room for every control and the status line below the waypoint table.
  const int statusHeight = 2 * fontMetrics().lineSpacing() + 2;
  return {kDesignRight + kMargin, kDesignBottom + 2 * kMargin + statusHeight};
}

void TForm1::SetMinimumSize() {
  const QSize least = ControlsMinimum();
  setMinimumSize(least.width() + (MapPane1->isHidden() ? 0 : Split->handleWidth() + kMapMinWidth),
                 least.height());
}

void TForm1::ShowMap(bool shown) {
  if (shown == !MapPane1->isHidden()) return;
  Settings().setValue(QLatin1String(kMapSetting), shown);
  const int handle = Split->handleWidth();
  const int before = width();
  const int controls = DesignInside().width() + controlsWider_;
  if (!shown) mapWidth_ = std::max(kMapMinWidth, width() - controls - handle);
  if (mapWidth_ <= 0) mapWidth_ = kMapWidth;
  MapPane1->setHidden(!shown);
  CbMapa->setChecked(shown);
  SetMinimumSize();
  // The design's controls keep their room; the window grows or shrinks by
  // the map's.
  if (!isMaximized() && !isFullScreen()) {
    resize(shown ? before + mapWidth_ + handle : std::max(minimumWidth(), controls), height());
  }
  PlaceControls();
}

QSize TForm1::DesignInside() const {
  // The inside of the window at the design's outer size: the design size
  // less the frame, once a window manager has framed the window.
  const QSize frame = frameGeometry().size() - geometry().size();
  return (kDesignSize - frame).expandedTo(ControlsMinimum());
}

void TForm1::PlaceControls() {
  const QSize design = DesignInside();
  // The splitter under the controls: left its room for them, right the map.
  Split->setGeometry(rect());
  int room = width();
  if (!MapPane1->isHidden()) {
    const int handle = Split->handleWidth();
    room = std::clamp(design.width() + controlsWider_, ControlsMinimum().width(),
                      std::max(ControlsMinimum().width(), width() - handle - kMapMinWidth));
    Split->setSizes({room, width() - room - handle});
  }
  const int wider = std::max(0, room - design.width());
  const int taller = std::max(0, height() - design.height());
  // The route table takes a third of the height gained, as it has about a
  // third of the tables' height in the design.
  const int routesTaller = taller / 3;
  const int right = kDesignRight + wider;

  EditFichero->resize(569 + wider, EditFichero->height());
  // Between the datum box and the route table, its right edge under theirs.
  CbGpx->move(right - CbGpx->width(), 77);
  CbKml->move(CbGpx->x() - 2 * kMargin - CbKml->width(), 77);
  // In the row of the point table's label, where the design leaves room.
  CbMapa->move(right - CbMapa->width(), 211 + routesTaller);
  EditDatum->resize(325 + wider, EditDatum->height());
  Sgr->setGeometry(4, 94, 621 + wider, 116 + routesTaller);
  Label5->move(4, 213 + routesTaller);
  Sgw->setGeometry(4, 229 + routesTaller, 621 + wider, 211 + taller - routesTaller);

  const int statusHeight = 2 * fontMetrics().lineSpacing() + 2;
  const int statusTop = height() - kMargin - statusHeight;
  const int buttonWidth = std::max(89, BtnCarpeta->sizeHint().width());
  BtnCarpeta->setGeometry(right - buttonWidth, statusTop + (statusHeight - 25) / 2, buttonWidth,
                          25);
  const int detailsWidth = std::max(89, BtnDetalles->sizeHint().width());
  BtnDetalles->setGeometry(BtnCarpeta->x() - kMargin - detailsWidth, BtnCarpeta->y(), detailsWidth,
                           25);
  LblEstado->setGeometry(4, statusTop, BtnDetalles->x() - 2 * kMargin - 4, statusHeight);
  ShowStatusText();
}

void TForm1::OpenCommand(Family family, const QString& filter, bool offerGpx) {
  if (busy_) return;
  // The dialogs of the point commands offer GPX files as their second
  // choice, as a GPX may hold routes, waypoints and tracks at once, and KML
  // and KMZ files, which hold the same, as their third. Such a file is read
  // as GPX whichever command chose it; with the box ticked, the folder's
  // GPX files are the batch.
  const QString chosen =
      ChooseFile(offerGpx ? filter + QStringLiteral(";;") + QLatin1String(kGpxFilter) +
                                QStringLiteral(";;") + QLatin1String(kKmlFilter)
                          : filter);
  const QString suffix = QFileInfo(chosen).suffix();
  for (const char* document : {"gpx", "kml", "kmz"}) {
    if (offerGpx && suffix.compare(QLatin1String(document), Qt::CaseInsensitive) == 0) {
      family = Family::Gpx;
    }
  }
  const bool wholeFolder = CbTodos->isChecked();
  // A cancel converts nothing, so the boxes and tables keep showing the
  // file they showed; with the box ticked it would leave the batch no
  // folder to walk.
  if (chosen.isEmpty()) {
    vialtrex::ui::CommandReport report;
    report.nothingChosen = true;
    ShowStatus(report);
    return;
  }
  Run({{family, HostPath(chosen), wholeFolder}});
}

void TForm1::Run(const std::vector<Job>& jobs, std::vector<std::string> passedOver) {
  // Disabling the focused button moves the focus on; it comes back after.
  QWidget* const focused = focusWidget();
  busy_ = true;
  // A new file shows in its own order; a sort is asked for again.
  Sgr->sortByColumn(-1, Qt::AscendingOrder);
  Sgw->sortByColumn(-1, Qt::AscendingOrder);
  // Taken once for the whole command: a click during a batch counts from
  // the next command on.
  ws.AlsoGpx = CbGpx->isChecked();
  ws.AlsoKml = CbKml->isChecked();
  ws.CommandOutputs.clear();
  BtnRuta->setEnabled(false);
  BtnFicWp->setEnabled(false);
  BtnTrack->setEnabled(false);
  BtnMapa->setEnabled(false);

  vialtrex::ui::CommandReport report;
  report.passedOver = std::move(passedOver);
  report.nothingChosen = jobs.size() == 1 && jobs.front().path.empty();
  report.batch = jobs.size() > 1 || std::any_of(jobs.begin(), jobs.end(),
                                                [](const Job& job) { return job.wholeFolder; });
  std::vector<vialtrex::Failure> failures;
  std::vector<vialtrex::Warning> warnings;
  std::optional<vialtrex::FileOutcome> unreadable;
  std::size_t jobsStarted = 0;
  {
    vialtrex::ui::BatchProgress progress(
        this, ProgressDelayMs, [this] { ShowWorkspace(); },
        [this] {
          ShowWorkspace();
          ShowNewTables();
        });
    for (const Job& job : jobs) {
      ++jobsStarted;
      vialtrex::CommandResult result =
          vialtrex::RunOpenCommand(ws, job.family, job.path, job.wholeFolder, &progress);
      failures.insert(failures.end(), ws.Failures.begin(), ws.Failures.end());
      warnings.insert(warnings.end(), ws.Warnings.begin(), ws.Warnings.end());
      if (const vialtrex::FileOutcome* file = result.Unreadable()) unreadable = *file;
      report.Add(std::move(result), vialtrex::SplitPath(job.path).folder);
      if (unreadable || progress.Cancelled()) break;
    }
    report.cancelled = progress.Cancelled();
  }
  // The jobs a cancel kept from starting count among what is left.
  if (report.cancelled) {
    for (std::size_t next = jobsStarted; next < jobs.size(); ++next) {
      const Job& job = jobs[next];
      std::vector<std::string> names;
      if (!job.wholeFolder) {
        ++report.planned;
      } else if (vialtrex::ListFolder(ws, vialtrex::SplitPath(job.path).folder,
                                      std::string(vialtrex::PatternOf(job.family)), names)) {
        report.planned += names.size();
      }
    }
  }
  ShowLastConverted(report);
  // A GPX refused is told by its file's own words in the status line; the
  // count there is of outputs that could not be written.
  report.failures = static_cast<std::size_t>(std::count_if(
      failures.begin(), failures.end(),
      [](const vialtrex::Failure& failure) { return !vialtrex::IsRefusal(failure.kind); }));
  ShowWorkspace();
  ClearRouteFilter();
  // The map once the tables are on screen: reading a million points for it
  // takes longer than showing them in the tables. Not while a later
  // command is converting, which shows its own when it ends.
  QTimer::singleShot(0, MapPane1, [this] {
    if (!busy_) MapPane1->ShowWorkspace(ws);
  });
  ShowNewTables();

  BtnRuta->setEnabled(true);
  BtnFicWp->setEnabled(true);
  BtnTrack->setEnabled(true);
  BtnMapa->setEnabled(true);
  if (focused == BtnRuta || focused == BtnFicWp || focused == BtnTrack || focused == BtnMapa) {
    focused->setFocus();
  }
  busy_ = false;
  ShowStatus(report);
  Detalles1->SetReport(report);
  BtnDetalles->setEnabled(true);
  // One file of fewer than two lines gets the design's warning; in a batch
  // such files are counted in the status line instead, so that hundreds of
  // them do not each ask for a click.
  if (!report.batch && report.files.size() == 1 &&
      report.files.front().result.status == vialtrex::OpenStatus::TooShort) {
    ShowMessage(QMessageBox::Warning, Utf8(vialtrex::kNotOziNorCompe), {});
  }
  ReportAfterCommand(unreadable ? &*unreadable : nullptr, failures, warnings);
  if (closeRequested_) QTimer::singleShot(0, this, &QWidget::close);
}

void TForm1::ShowWorkspace() {
  // The file box holds a host path; the other two hold bytes of the file.
  ShowText(EditFichero, ShownPath(ws.CurrentFile));
  ShowText(EditVersion, vialtrex::ui::DecodeCp1252(ws.VersionText));
  ShowText(EditDatum, vialtrex::ui::DecodeCp1252(ws.DatumText));
  sgrModel_->Reload();
  sgwModel_->Reload();
}

void TForm1::WireSelection() {
  connect(Sgw->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TForm1::PointRowChosen);
  connect(Sgr->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TForm1::RouteRowChosen);
  connect(MapPane1, &vialtrex::ui::MapPane::rowClicked, this, &TForm1::MapRowClicked);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &TForm1::ClearRouteFilter);
}

void TForm1::PointRowChosen() {
  const QModelIndex current = Sgw->currentIndex();
  MapPane1->SelectRow(current.isValid() ? sgwFilter_->mapToSource(current).row() : -1);
}

void TForm1::RouteRowChosen() {
  const QModelIndex current = Sgr->currentIndex();
  const int row = current.isValid() ? sgrSorter_->mapToSource(current).row() : -1;
  MapPane1->SelectRouteRow(row);
  ShowPointsOf(row);
}

void TForm1::ShowPointsOf(int routeRow) {
  // Only the chosen route's or track's points; with neither, the table's
  // own rows (a track file's: every track point).
  const bool trackPoints = sgwFilter_->ShowsTrackPoints();
  sgwFilter_->ShowLine(sgrModel_->TrackOfRow(routeRow),
                       vialtrex::ui::DecodeCp1252(sgrModel_->RouteNumberOf(routeRow)));
  // Other columns: widths for them.
  if (sgwFilter_->ShowsTrackPoints() != trackPoints) FitColumns(Sgw, kWaypointWidths);
}

void TForm1::MapRowClicked(qint64 row) {
  QModelIndex shown = sgwFilter_->mapFromSource(sgwModel_->index(int(row), 1));
  if (!shown.isValid()) {
    ClearRouteFilter();
    shown = sgwFilter_->mapFromSource(sgwModel_->index(int(row), 1));
  }
  if (!shown.isValid()) {
    // A track's point while the table's own rows show: its track chosen.
    const int track = sgrModel_->RowOfTrack(sgwModel_->TrackOfRow(int(row)));
    Sgr->setCurrentIndex(sgrSorter_->mapFromSource(sgrModel_->index(track, 1)));
    shown = sgwFilter_->mapFromSource(sgwModel_->index(int(row), 1));
  }
  // The map stays where it is: the point is under the pointer already.
  vialtrex::ui::Viewport& view = MapPane1->Map()->View();
  const vialtrex::ui::WorldPoint centre = view.Centre();
  Sgw->setCurrentIndex(shown);
  Sgw->selectionModel()->select(shown,
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Sgw->scrollTo(shown);
  view.SetCentre(centre);
  MapPane1->Map()->update();
}

void TForm1::ClearRouteFilter() {
  Sgr->selectionModel()->clear();
  ShowPointsOf(-1);
  MapPane1->SelectRouteRow(-1);
}

void TForm1::ShowLastConverted(const vialtrex::ui::CommandReport& report) {
  if (report.files.empty()) return;
  // The tables still hold the last file converted (KeepLastTables); the
  // boxes are set to match them.
  const auto converted =
      std::find_if(report.files.rbegin(), report.files.rend(), [](const vialtrex::FileOutcome& f) {
        return f.result.status == vialtrex::OpenStatus::Converted;
      });
  if (converted != report.files.rend()) {
    ws.CurrentFile = converted->path;
    ws.VersionText = converted->result.version;
    ws.DatumText = converted->result.datum;
  } else {
    // Nothing of this command to show: the tables of an earlier one would
    // be taken for this file's.
    ws.CurrentFile = report.files.back().path;
    ws.VersionText.clear();
    ws.DatumText.clear();
    for (vialtrex::Table* table : {&ws.Routes, &ws.Points}) {
      table->Clear();
      table->SetRowCount(2);
    }
    ws.Tracks.clear();
    ws.PointExtras.clear();
  }
}

void TForm1::ShowNewTables() {
  FitColumns(Sgr, kRouteWidths);
  FitColumns(Sgw, kWaypointWidths);
}

void TForm1::ShowStatus(const vialtrex::ui::CommandReport& report) {
  statusText_ = vialtrex::ui::StatusText(report);
  // A screen reader reads the whole text, not what the line has room for.
  LblEstado->setAccessibleDescription(statusText_);
  const QString details = vialtrex::ui::StatusDetails(report);
  LblEstado->setToolTip(details.isEmpty() ? statusText_
                                          : statusText_ + QStringLiteral("\n\n") + details);
  ShowStatusText();
  outputFolder_ = vialtrex::ui::OutputFolder(report);
  BtnCarpeta->setEnabled(!outputFolder_.empty());
  BtnCarpeta->setToolTip(ShownPath(outputFolder_));
}

void TForm1::ShowStatusText() {
  // Two lines at most; what does not fit is left out of the middle, and
  // the whole text is in the label's hint and under "Detalles".
  LblEstado->setText(vialtrex::ui::ElideInMiddle(statusText_, LblEstado->fontMetrics(),
                                                 LblEstado->contentsRect().size()));
}

void TForm1::ReportAfterCommand(const vialtrex::FileOutcome* unreadable,
                                const std::vector<vialtrex::Failure>& failures,
                                const std::vector<vialtrex::Warning>& warnings) {
  if (unreadable != nullptr) {
    ShowMessage(QMessageBox::Critical,
                Utf8(vialtrex::DescribeUnreadable(unreadable->path, unreadable->result.reason)),
                {});
  }
  if (failures.empty() && warnings.empty()) return;
  QStringList lines;
  for (const vialtrex::Failure& failure : failures)
    lines.append(Utf8(vialtrex::DescribeFailure(failure)));
  for (const vialtrex::Warning& warning : warnings)
    lines.append(Utf8(vialtrex::DescribeWarning(warning)));
  const bool unwritten = std::any_of(
      failures.begin(), failures.end(),
      [](const vialtrex::Failure& failure) { return !vialtrex::IsRefusal(failure.kind); });
  QString text = unwritten          ? QStringLiteral("No se pudieron crear todos los ficheros:\n\n")
                 : failures.empty() ? QStringLiteral("Avisos de la conversión:\n\n")
                                    : QString::fromUtf8("No se pudo convertir todo:\n\n");
  QString details;
  if (lines.size() <= kFailuresInText) {
    text += lines.join(QLatin1Char('\n'));
  } else {
    text += lines.mid(0, kFailuresInText).join(QLatin1Char('\n'));
    text +=
        QStringLiteral("\n… y %1 más (véanse los detalles).").arg(lines.size() - kFailuresInText);
    details = lines.join(QLatin1Char('\n'));
  }
  ShowMessage(QMessageBox::Warning, text, details);
}

std::vector<TForm1::Job> TForm1::DroppedJobs(const QList<QUrl>& urls,
                                             std::vector<std::string>* passedOver) const {
  std::vector<Job> jobs;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QFileInfo info(url.toLocalFile());
    const std::string path = HostPath(info.absoluteFilePath());
    if (info.isDir()) {
      const std::string folder = path + vialtrex::kSeparator;
      jobs.push_back({Family::Route, folder, true});
      jobs.push_back({Family::Waypoint, folder, true});
      jobs.push_back({Family::Track, folder, true});
      jobs.push_back({Family::Gpx, folder, true});
      jobs.push_back({Family::Map, folder, true});
      continue;
    }
    const auto is = [&](const char* suffix) {
      return info.suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
    };
    if (is("rte")) {
      jobs.push_back({Family::Route, path, false});
    } else if (is("wpt")) {
      jobs.push_back({Family::Waypoint, path, false});
    } else if (is("plt") || is("trk")) {
      jobs.push_back({Family::Track, path, false});
    } else if (is("gpx") || is("kml") || is("kmz")) {
      jobs.push_back({Family::Gpx, path, false});
    } else if (is("map") || is("imp")) {
      jobs.push_back({Family::Map, path, false});
    } else if (passedOver != nullptr) {
      passedOver->push_back(path);
    }
  }
  return jobs;
}

// A drop is always a copy: the files stay where they are. A drop taken as
// a move would let the program they came from delete them afterwards.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  std::vector<std::string> passedOver;
  if (!busy_ && CopyOffered(event) &&
      !(DroppedJobs(event->mimeData()->urls(), &passedOver).empty() && passedOver.empty())) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  if (!busy_ && CopyOffered(event)) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::dropEvent(QDropEvent* event) {
  if (busy_ || !CopyOffered(event)) {
    event->ignore();
    return;
  }
  std::vector<std::string> passedOver;
  std::vector<Job> jobs = DroppedJobs(event->mimeData()->urls(), &passedOver);
  if (jobs.empty() && passedOver.empty()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // Converted once the drop is over: the program the files came from
  // waits for the drop to finish.
  QTimer::singleShot(0, this, [this, jobs = std::move(jobs), passedOver = std::move(passedOver)] {
    if (!busy_) Run(jobs, passedOver);
  });
}

// A close asked for while a batch handles events takes effect when the
// batch has ended, so the workspace is never torn down under it.
void TForm1::closeEvent(QCloseEvent* event) {
  if (busy_) {
    closeRequested_ = true;
    event->ignore();
    return;
  }
  FmHelp->hide();
  Detalles1->hide();
  QWidget::closeEvent(event);
}
