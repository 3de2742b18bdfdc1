// Program entry of the administration console.
#include "application/options_orvane.h"
#include "foundation/base/textes_ressources.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {
OV_TEXTE_RESSOURCE(SDemarrage, "Console d'administration des serveurs de données : démarrée. "
                               "Les fenêtres de la console ne sont pas encore disponibles.");
}

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // Option files override the compiled defaults before any window exists.
  orvane::ChargerOptionsOrvane();
  QTextStream(stdout) << SDemarrage.Charger() << Qt::endl;
  return 0;
}
