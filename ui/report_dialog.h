// The whole account of the last command, opened by "Detalles": every file,
// what became of it and why, its warnings and what it wrote. It can be
// copied whole or saved as a plain-text log.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "conversion/report.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vialtrex::ui {

class ReportDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ReportDialog(QWidget* parent = nullptr);

  QPlainTextEdit* Texto;
  QPushButton* BtnCopiar;
  QPushButton* BtnGuardar;
  QPushButton* BtnCerrar;
  QLabel* LblGuardado;  // where the last log went

  // The account of the command that has just run, in place of the last.
  void SetReport(const CommandAccount& account);
  const QString& Text() const { return text_; }

  // Brings the dialog up beside the window, shown if it was hidden.
  void ShowOver(QWidget* window);

  void BtnCopiarClick();
  void BtnGuardarClick();

  // Seams the tests may replace. Asks where the log goes, offering
  // `suggested`; empty is a cancel.
  std::function<QString(const QString& suggested)> ChooseLogFile;
  // Tells that the log could not be saved.
  std::function<void(const QString& text)> ShowError;

 private:
  QString text_;
  QString suggested_;  // the log's name and folder the save offers first
};

}  // namespace vialtrex::ui
