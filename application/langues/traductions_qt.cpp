#include "application/langues/traductions_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QTranslator>

namespace orvane {

bool ChargerTraductionsQt() {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return false;
  // Cleared when the application object that owns it goes.
  static QPointer<QTranslator> installe;
  if (installe) return true;
  // Owned by the application object: it lives as long as the texts are used.
  auto* traducteur = new QTranslator(application);
  if (!traducteur->load(QLocale(QLocale::French, QLocale::France), u"qt"_qs, u"_"_qs,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete traducteur;
    return false;
  }
  QCoreApplication::installTranslator(traducteur);
  installe = traducteur;
  return true;
}

}  // namespace orvane
