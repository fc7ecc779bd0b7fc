#include "ui/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "conversion/messages.h"
#include "ui/batch_progress.h"
#include "ui/cp1252.h"
#include "ui/help_window.h"
#include "ui/hints.h"
#include "ui/open_dialog.h"
#include "ui/outer_size.h"
#include "ui/table_model.h"

using vialtrex::Family;

namespace {

constexpr int kRouteWidths[] = {30, 34, 258, 422};
constexpr int kWaypointWidths[] = {30, 34, 36, 135, 85, 83, 338};

// Beyond this many the failures go to the box's details, so that a batch
// of hundreds of unwritable files still gives a box that fits the screen.
constexpr int kFailuresInText = 10;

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

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Paths travel to and from the core as the host's bytes.
std::string HostPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString ShownPath(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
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

QLineEdit* MakeEdit(QWidget* window, const char* name, QRect place) {
  QLineEdit* edit = Named(new QLineEdit(window), name);
  edit->setGeometry(place);
  return edit;
}

// A text longer than its box shows from its start, as one typed would
// before the cursor moved.
void ShowText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  edit->setText(text);
  edit->setCursorPosition(0);
}

template <std::size_t N>
QTableView* MakeGrid(QWidget* window, const char* name, QRect place,
                     vialtrex::ui::TableModel* model, const int (&widths)[N]) {
  QTableView* grid = Named(new QTableView(window), name);
  grid->setGeometry(place);
  grid->setModel(model);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->setWordWrap(false);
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
  return grid;
}

}  // namespace

TForm1::TForm1(vialtrex::FileSystem& fs, QWidget* parent) : QWidget(parent), ws(fs) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(
      " vialtrex.example - Oziexplorer <-> Compegps - Versión 1.1 (equipo Vialtrex)"));
  setWindowIcon(QIcon(QStringLiteral(":/pictures/vialtrex.svg")));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  setFont(font);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setAcceptDrops(true);

  sgrModel_ = new vialtrex::ui::TableModel(ws.Routes, this);
  sgwModel_ = new vialtrex::ui::TableModel(ws.Points, this);

  const QIcon folder(QStringLiteral(":/pictures/folder.svg"));
  const QIcon question(QStringLiteral(":/pictures/question.svg"));

  BtnRuta = MakeButton(this, "BtnRuta", " Ruta", folder, {16, 16}, {56, 4, 89, 25}, kRouteHint);
  Sgw = MakeGrid(this, "Sgw", {4, 229, 621, 211}, sgwModel_, kWaypointWidths);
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
      MakeButton(this, "BtnFicWp", "Waypoint", folder, {16, 16}, {156, 4, 89, 25}, kWaypointHint);
  Sgr = MakeGrid(this, "Sgr", {4, 94, 621, 116}, sgrModel_, kRouteWidths);
  BtnAyuda =
      MakeButton(this, "BtnAyuda", "Ayuda", question, {18, 18}, {452, 4, 89, 25}, kWaypointHint);
  CbTodos =
      Named(new QCheckBox(QStringLiteral("Todos los ficheros del directorio"), this), "CbTodos");
  CbTodos->setGeometry(256, 8, 177, 17);
  WidenToText(CbTodos, BtnAyuda->x() - 4 - CbTodos->x());
  CbTodos->setChecked(true);

  QWidget* const tabOrder[] = {BtnRuta,  Sgw, EditVersion, EditDatum, EditFichero,
                               BtnFicWp, Sgr, BtnAyuda,    CbTodos};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
  BtnRuta->setFocus();

  connect(BtnRuta, &QPushButton::clicked, this, &TForm1::BtnRutaClick);
  connect(BtnFicWp, &QPushButton::clicked, this, &TForm1::BtnFicWpClick);
  connect(BtnAyuda, &QPushButton::clicked, this, &TForm1::BtnAyudaClick);

  ChooseFile = [this](const QString& filter) { return OpenDialog1->Execute(filter); };
  ShowMessage = [this](QMessageBox::Icon icon, const QString& text, const QString& details) {
    QMessageBox box(icon, QStringLiteral("Vialtrex"), text, QMessageBox::Ok, this);
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
  };

  // The design's place on the screen, not centred.
  move(313, 160);
  vialtrex::ui::KeepOuterSize(this, {640, 480});

  FormCreate();
  FmHelp = new TFmHelp(this);
}

// The grids read the workspace's tables until they go, and the workspace,
// a member, goes before the base class deletes the children.
TForm1::~TForm1() {
  delete Sgr;
  delete Sgw;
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

void TForm1::BtnAyudaClick() { FmHelp->ShowAt(frameGeometry().topLeft() + QPoint(25, 60)); }

void TForm1::OpenCommand(Family family, const QString& filter) {
  if (busy_) return;
  const QString chosen = ChooseFile(filter);
  const bool wholeFolder = CbTodos->isChecked();
  // A cancel with the box ticked would leave the batch no folder to walk.
  if (chosen.isEmpty() && wholeFolder) return;
  Run({{family, HostPath(chosen), wholeFolder}});
}

void TForm1::Run(const std::vector<Job>& jobs) {
  // Disabling the focused button moves the focus on; it comes back after.
  QWidget* const focused = focusWidget();
  busy_ = true;
  BtnRuta->setEnabled(false);
  BtnFicWp->setEnabled(false);

  std::vector<vialtrex::Failure> failures;
  std::vector<vialtrex::Warning> warnings;
  std::optional<vialtrex::FileOutcome> unreadable;
  {
    vialtrex::ui::BatchProgress progress(
        this, ProgressDelayMs, [this] { ShowWorkspace(); },
        [this] { ShowMessage(QMessageBox::Warning, Utf8(vialtrex::kNotOziNorCompe), {}); });
    for (const Job& job : jobs) {
      const vialtrex::CommandResult result =
          vialtrex::RunOpenCommand(ws, job.family, job.path, job.wholeFolder, &progress);
      failures.insert(failures.end(), ws.Failures.begin(), ws.Failures.end());
      warnings.insert(warnings.end(), ws.Warnings.begin(), ws.Warnings.end());
      if (const vialtrex::FileOutcome* file = result.Unreadable()) unreadable = *file;
      if (unreadable || progress.Cancelled()) break;
    }
  }
  ShowWorkspace();

  BtnRuta->setEnabled(true);
  BtnFicWp->setEnabled(true);
  if (focused == BtnRuta || focused == BtnFicWp) focused->setFocus();
  busy_ = false;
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
  QString text = failures.empty() ? QStringLiteral("Avisos de la conversión:\n\n")
                                  : QStringLiteral("No se pudieron crear todos los ficheros:\n\n");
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

std::vector<TForm1::Job> TForm1::DroppedJobs(const QList<QUrl>& urls) const {
  std::vector<Job> jobs;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QFileInfo info(url.toLocalFile());
    const std::string path = HostPath(info.absoluteFilePath());
    if (info.isDir()) {
      const std::string folder = path + vialtrex::kSeparator;
      jobs.push_back({Family::Route, folder, true});
      jobs.push_back({Family::Waypoint, folder, true});
    } else if (info.suffix().compare(QLatin1String("rte"), Qt::CaseInsensitive) == 0) {
      jobs.push_back({Family::Route, path, false});
    } else if (info.suffix().compare(QLatin1String("wpt"), Qt::CaseInsensitive) == 0) {
      jobs.push_back({Family::Waypoint, path, false});
    }
  }
  return jobs;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!busy_ && event->mimeData()->hasUrls() && !DroppedJobs(event->mimeData()->urls()).empty()) {
    event->acceptProposedAction();
  }
}

void TForm1::dropEvent(QDropEvent* event) {
  if (busy_ || !event->mimeData()->hasUrls()) return;
  std::vector<Job> jobs = DroppedJobs(event->mimeData()->urls());
  if (jobs.empty()) return;
  event->acceptProposedAction();
  // Converted once the drop is over: the program the files came from
  // waits for the drop to finish.
  QTimer::singleShot(0, this, [this, jobs = std::move(jobs)] {
    if (!busy_) Run(jobs);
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
  QWidget::closeEvent(event);
}
