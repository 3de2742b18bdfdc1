// The stored list of local servers is written by other programs of the
// machine: whatever bytes the file holds, reading it raises nothing, answers
// only entries whose program exists, and leaves a file that reads again
// with the same entries; removing the first entry's identifier takes that
// entry only.
#include "application/identite/dossiers_donnees.h"
#include "application/identite/information_application_programme.h"
#include "console/distance/persistance_infos_serveurs_administres.h"
#include "fuzz/fichier_fuzz.h"

#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>

using namespace orvane;
using namespace fuzz_fichier;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  (void)Dossier();  // the machine data root, before the folders read it
  static IPtr<IInformationApplication> identite = Creer<TInformationApplication>(
      u"VELMO"_qs, POV_VELMO, GAI_AdminServeurDonnees, TypeVersion{2024, 0, 3, 1}, win64, FRANCE, SEN_Aucune);
  static IPtr<IDossierSpecial> dossiers = Creer<TDossierSpecial>(identite.get(), nullptr, nullptr);
  TPersistanceInfosServeursAdministres liste(identite.get(), dossiers.get(), u"ADMINSERVEUR"_qs);
  Ecrire(liste.NomFichier(), donnees, taille);
  try {
    const TypeInfosServeurs infos = liste.GetInfosServeursAdministres();
    for (const TypeInfosServeurAdministre& s : infos.InfosServeursSignales)
      Verifier(QFileInfo(s.CheminCompletExe).isFile());
    for (const TypeInfosExecutable& e : infos.InfosExecutables) Verifier(QFileInfo(e.CheminCompletExe).isFile());
    const TypeInfosServeurs relus = liste.GetInfosServeursAdministres();
    Verifier(relus.InfosServeursSignales == infos.InfosServeursSignales);
    Verifier(relus.InfosExecutables == infos.InfosExecutables);
    if (!infos.InfosServeursSignales.empty()) {
      const QString identifiant = infos.InfosServeursSignales.front().IdentifiantServiceWindows;
      if (liste.SupprimerServeur(identifiant)) {
        const TypeInfosServeurs apres = liste.GetInfosServeursAdministres();
        Verifier(apres.InfosServeursSignales.size() + 1 == infos.InfosServeursSignales.size() ||
                 apres.InfosServeursSignales.size() == infos.InfosServeursSignales.size());
        Verifier(apres.InfosExecutables == infos.InfosExecutables);
      }
    }
  } catch (...) {
    __builtin_trap();
  }
  QFile::remove(liste.NomFichier());
  return 0;
}
