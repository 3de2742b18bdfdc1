/*
 * Carries out two short runs of the program: one finds or stops its other running processes, the
 * other turns on the remote mode in the settings. In the first, Initialiser reads the path and the
 * switch, Executer hands them to FermerApplicationsSoeurs and turns the count into an exit code,
 * and the error overrides put a negative code in its place. The second works entirely in Demarrer,
 * once the end of its loop has been requested.
 */
#include "console/distance/applications_ponctuelles.h"

#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "foundation/systeme/messages_inter_processus.h"
#include "foundation/systeme/processus.h"
#include "foundation/values/ligne_de_commande.h"
#include "platform/systeme/lancement_processus.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

#include <utility>

namespace orvane {

namespace {

constexpr char16_t kRechercherUniquement[] = u"RechercherUniquement";

}  // namespace

int32_t FermerApplicationsSoeurs(const QString& chemin, bool chercherSeulement, int64_t delai,
                                 std::vector<TypeApplicationSoeur>* fins) {
  std::vector<plateforme::TypeProcessusUtilisateur> processus;
  // Without a process list the answer is 0, as when no sibling runs, and fins is left untouched.
  if (!plateforme::ListerProcessusUtilisateur(processus)) return 0;
  // The path is brought to the file system's byte encoding, because the listed program paths are
  // compared with it byte for byte.
  const std::string programme = QFile::encodeName(chemin).toStdString();
  const int moi = getpid();
  // Every sibling opened first, by id and start instant: one that ended
  // meanwhile is skipped, and one that ends on an earlier request still counts.
  std::vector<std::pair<TypeApplicationSoeur, int>> soeurs;
  for (const plateforme::TypeProcessusUtilisateur& p : processus) {
    // Without the test on its own id this process would be among those it stops.
    if (p.pid == moi || p.programme != programme) continue;
    int handle = -1;
    if (!plateforme::OuvrirProcessus(p.pid, p.debut, handle)) continue;
    soeurs.emplace_back(TypeApplicationSoeur{p.pid, 0}, handle);
  }
  const auto trouves = static_cast<int32_t>(soeurs.size());
  for (auto& [soeur, handle] : soeurs) {
    if (!chercherSeulement) {
      DiffuserMessageInterProcessus(MessageWindowsInterProcessus(chemin, OIP_ArretDemande), false);
      // Any result but 1 leads to the forced end. The delay counts afresh for each sibling: three
      // that do not react, at 10 000 ms each, can hold this loop for about 30 seconds.
      if (plateforme::AttendreProcessus(handle, delai) != 1) {
        plateforme::TerminerProcessus(handle);
        soeur.CodeFin = kCodeSortieDelaiDepasse;
      }
    }
    close(handle);
    if (fins) fins->push_back(soeur);
  }
  return trouves;
}

TApplicationFermetureApplicationSoeurs::TApplicationFermetureApplicationSoeurs(TDictionnaireExtensions* dictionnaire)
    : TApplicationOrvane(nullptr, nullptr, false, dictionnaire) {}

void TApplicationFermetureApplicationSoeurs::Initialiser() {
  TApplicationOrvane::Initialiser();
  FCheminCompletApplication = QCoreApplication::applicationFilePath();
  FChercherSeulement = TLigneDeCommande::ParametrePresent(kRechercherUniquement);
}

void TApplicationFermetureApplicationSoeurs::Executer() {
  const int32_t trouves = FermerApplicationsSoeurs(FCheminCompletApplication, FChercherSeulement);
  // The conjunction is evaluated before the choice: looking only with one sibling found gives
  // kCodeSoeurTrouvee, while looking only with none found, or closing with whatever count, gives
  // kCodeFermetureFaite.
  FCodeSortie = trouves > 0 && FChercherSeulement ? kCodeSoeurTrouvee : kCodeFermetureFaite;
}

void TApplicationFermetureApplicationSoeurs::ErreurInitialisation(const QString&, const QString&) {
  FCodeSortie = kCodeErreurInitialisationFermeture;
}

void TApplicationFermetureApplicationSoeurs::ErreurExecution(const QString&, const QString&) {
  FCodeSortie = kCodeErreurExecutionFermeture;
}

void TApplicationFermetureApplicationSoeurs::ErreurFinalisation(const QString&, const QString&) {
  FCodeSortie = kCodeErreurFinalisationFermeture;
}

TApplicationInstallationAdminADistance::TApplicationInstallationAdminADistance(IInformationApplication* identite,
                                                                               TDictionnaireExtensions* dictionnaire)
    : TApplicationOrvaneVcl(identite, nullptr, false, dictionnaire) {}

void TApplicationInstallationAdminADistance::Demarrer() {
  TApplicationOrvaneVcl::Demarrer();
  // The loop ends as soon as it runs, whatever happens below.
  Terminer();
  const IPtr<IPersistanceParametresApplicatif> fichier =
      Creer<TPersistanceParametresApplicatif>(DossierSpecial().get(), nullptr);
  // The list saves the mode only when it changes.
  const IPtr<IListeServeursAdministresADistance> liste =
      Creer<TListeServeursAdministresADistance>(fichier.get(), nullptr, std::vector<uint16_t>{});
  liste->SetModeDistant(true);
}

void TApplicationInstallationAdminADistance::Finaliser() { TApplicationOrvaneVcl::Finaliser(); }

}  // namespace orvane
