/*
 * Makes Spanish of Spain the default locale, then loads Qt's own catalogue and installs it in the
 * application, which must already exist. The locale stays Spanish even when loading fails.
 */
#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vialtrex::ui {

bool InstallSpanishTranslations() {
  const QLocale spanish(QLocale::Spanish, QLocale::Spain);
  QLocale::setDefault(spanish);
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace vialtrex::ui
