#include "ui/drawing/police_icones.h"

#include <QFile>
#include <QFontDatabase>

namespace orvane {

bool ChargerPoliceIcones() {
  const QString ressource = QString::fromUtf16(kRessourcePoliceIcones);
  if (!QFile::exists(ressource)) return false;
  return QFontDatabase::addApplicationFont(ressource) >= 0;
}

}  // namespace orvane
