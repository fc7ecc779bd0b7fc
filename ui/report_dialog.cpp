/*
 * Holds the text of one command's account and lets the user read, copy or save it. SetReport turns
 * the account into text_, which the view, the clipboard and the saved file all take, and works out
 * suggested_, the path the next save offers. Asking for a path and telling of a failure go through
 * the function members ChooseLogFile and ShowError, which the constructor fills with real dialogs.
 * The dialog keeps its state while hidden, so ShowOver can bring the same report up again.
 */
#include "ui/report_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStringList>
#include <QVBoxLayout>

#include "core/paths.h"
#include "ui/host_path.h"

namespace vialtrex::ui {

namespace {

constexpr const char* kLogName = "Informe de Vialtrex.txt";

// The folder of the first thing the command was given, where its log is
// offered first.
QString FirstFolder(const CommandAccount& account) {
  // Files that were worked on come first, then folders that were empty, then paths passed over. An
  // empty folder is taken as it stands, while for the other two the file name is split off. With
  // none of the three the folder stays empty.
  std::string folder;
  if (!account.files.empty()) {
    folder = SplitPath(account.files.front().path).folder;
  } else if (!account.emptyFolders.empty()) {
    folder = account.emptyFolders.front();
  } else if (!account.passedOver.empty()) {
    folder = SplitPath(account.passedOver.front()).folder;
  }
  // Qt's paths use forward slashes on every platform, and SetReport joins this folder to the log's
  // name with QDir.
  return QDir::fromNativeSeparators(ShownPath(folder));
}

}  // namespace

ReportDialog::ReportDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FmDetalles"));
  setWindowTitle(QString::fromUtf8("Detalles de la última orden"));
  setSizeGripEnabled(true);

  Texto = new QPlainTextEdit(this);
  Texto->setObjectName(QStringLiteral("Texto"));
  Texto->setReadOnly(true);
  // Read-only still lets the keyboard select and copy.
  Texto->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Texto->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Texto->setAccessibleName(QString::fromUtf8("Informe de la última orden"));

  BtnCopiar = new QPushButton(QStringLiteral("&Copiar"), this);
  BtnCopiar->setObjectName(QStringLiteral("BtnCopiar"));
  BtnCopiar->setToolTip(QStringLiteral("Copia el informe entero al portapapeles"));
  BtnGuardar = new QPushButton(QString::fromUtf8("&Guardar…"), this);
  BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
  BtnGuardar->setToolTip(QStringLiteral("Guarda el informe en un fichero de texto (UTF-8)"));
  BtnCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
  BtnCerrar->setObjectName(QStringLiteral("BtnCerrar"));
  LblGuardado = new QLabel(this);
  LblGuardado->setObjectName(QStringLiteral("LblGuardado"));
  LblGuardado->setTextFormat(Qt::PlainText);
  LblGuardado->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnCopiar);
  buttons->addWidget(BtnGuardar);
  buttons->addWidget(LblGuardado, 1);
  buttons->addWidget(BtnCerrar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Texto, 1);
  layout->addLayout(buttons);

  // Enter would otherwise press "Copiar", the first button; Esc closes.
  for (QPushButton* button : {BtnCopiar, BtnGuardar, BtnCerrar}) button->setAutoDefault(false);
  setTabOrder(Texto, BtnCopiar);
  setTabOrder(BtnCopiar, BtnGuardar);
  setTabOrder(BtnGuardar, BtnCerrar);

  connect(BtnCopiar, &QPushButton::clicked, this, &ReportDialog::BtnCopiarClick);
  connect(BtnGuardar, &QPushButton::clicked, this, &ReportDialog::BtnGuardarClick);
  connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::reject);

  // Returns an empty string on cancel, which BtnGuardarClick takes as nothing to do; a replacement
  // must keep to that.
  ChooseLogFile = [this](const QString& suggested) {
    QFileDialog dialog(this, QStringLiteral("Guardar el informe"));
    dialog.setObjectName(QStringLiteral("GuardarInforme"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(
        {QStringLiteral("Ficheros de texto (*.txt)"), QStringLiteral("Todos los ficheros (*)")});
    // Added when the typed name has no suffix: "informe" is saved as "informe.txt".
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
  };
  ShowError = [this](const QString& text) {
    QMessageBox::warning(this, QStringLiteral("Vialtrex"), text);
  };

  resize(640, 400);
}

void ReportDialog::SetReport(const CommandAccount& account) {
  const std::string text = DescribeCommand(account);
  // The length is passed along, so the conversion does not depend on a terminating zero.
  text_ = QString::fromUtf8(text.data(), qsizetype(text.size()));
  Texto->setPlainText(text_);
  const QString folder = FirstFolder(account);
  // Without a folder the bare file name is offered, and the file dialog decides where it opens.
  suggested_ = folder.isEmpty() ? QString::fromUtf8(kLogName)
                                : QDir(folder).filePath(QString::fromUtf8(kLogName));
  // The label tells where the previous report was saved, which is not true of this one.
  LblGuardado->clear();
}

void ReportDialog::ShowOver(QWidget* window) {
  // Only a hidden dialog is placed by the window; one already open stays where the user has moved
  // it. The test has to come before show(), after which the dialog is no longer hidden.
  if (isHidden() && window != nullptr) {
    move(window->frameGeometry().topLeft() + QPoint(40, 60));
  }
  show();
  raise();
  activateWindow();
}

// Takes text_ and not the view's selection, so the whole report is copied whatever is marked.
void ReportDialog::BtnCopiarClick() { QApplication::clipboard()->setText(text_); }

void ReportDialog::BtnGuardarClick() {
  const QString path = ChooseLogFile(suggested_);
  if (path.isEmpty()) return;
  // Whole or not at all, like every file the program writes; Text mode
  // gives the host's line ends.
  QSaveFile file(path);
  const QByteArray bytes = text_.toUtf8();
  // The steps run in order and stop at the first that fails. QSaveFile writes to a temporary file
  // and commit() puts it in place of the target, so after a failed open or write a log already at
  // that path is left as it was.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(bytes) != bytes.size() ||
      !file.commit()) {
    ShowError(QString::fromUtf8("No se pudo guardar el informe en «%1»: %2")
                  .arg(QDir::toNativeSeparators(path), file.errorString()));
    return;
  }
  // Reached only after a successful commit. Saving again offers the same file, until SetReport
  // goes back to the default name in the new command's folder.
  suggested_ = path;
  LblGuardado->setText(QString::fromUtf8("Guardado en «%1»").arg(QDir::toNativeSeparators(path)));
}

}  // namespace vialtrex::ui
