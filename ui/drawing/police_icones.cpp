#include "ui/drawing/police_icones.h"

#include "ui/drawing/flat_bouton_image.h"

#include <QFile>
#include <QFontDatabase>

namespace orvane {

bool ChargerPoliceIcones() {
  const QString ressource = QString::fromUtf16(kRessourcePoliceIcones);
  if (!QFile::exists(ressource)) return false;
  return QFontDatabase::addApplicationFont(ressource) >= 0;
}

bool PoliceIconesDisponible() {
  return QFontDatabase::families().contains(QString::fromUtf16(kFamillePoliceIcones));
}

}  // namespace orvane
