// The program that the tests start as a supervised server, as a child
// process holding an instance place or sending a message, and as the
// desktop's opener. Its first argument says what it does:
//   -dormir <ms> <code>                 sleeps, then exits with the code
//   -service <raison> [lent]            runs as a service until asked to stop;
//                                       "lent" stays stop pending for 4 s (wait hint 1.5 s)
//   -echec-demarrage <raison>           reports its stop at once with the reason
//   -code-brut <code>                   reports stopped with that service-specific code
//   -bloque <code>                      stays start pending without progress
//   -plante <fichier>                   appends a line to the file and ends without reporting
//   -environnement <fichier>            writes its environment to the file, one entry a line
//   -instance <nom> <version> <n> <fichier> [suffixe]   takes a place (suffix LOCAL
//                                       unless given), writes 1 or 0, then waits
//   -controler <nom> <version> <n> <fichier>  ControlerInstances(n, avertir), writes the outcome
//   -diffuser <message> [uid]           broadcasts the message (as that user when given)
//   -dossier-execution <fichier> [uid]  writes its runtime folder and 1 or 0 whether its
//                                       control socket opens, one a line (as that user when given)
//   -parametres <fichier> <section>     adds the section to the settings file and saves it; 0 when saved
//   -attendre-arret <terminer|ignorer> <fichier>  listens for the stop request of its own
//                                       program path, writes 1 to the file once listening,
//                                       then ends with 0 on the request ("terminer") or
//                                       ignores it; 3 after 60 s
// With OV_TEST_SORTIE set it writes its arguments, one a line, to that file,
// and exits with the code in OV_TEST_CODE_SORTIE (0 without).
// It takes the machine-wide root of OV_DONNEES_MACHINE for itself.
#include "application/parametres/persistance_parametres_applicatif.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/systeme/instances_application.h"
#include "foundation/systeme/messages_inter_processus.h"
#include "foundation/services_systeme/mode_service.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/evenement.h"
#include "platform/dossiers/socket_controle.h"
#include "platform/dossiers/superviseur_services.h"
#include "testing/information_application_essai.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <grp.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace orvane;

namespace {

void Ecrire(const std::string& fichier, const QByteArray& contenu, bool ajouter) {
  QFile f(QString::fromStdString(fichier));
  if (f.open(ajouter ? QIODevice::Append : QIODevice::WriteOnly)) f.write(contenu);
}

void Dormir(int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int Service(const std::vector<std::string>& a) {
  const int evenement = plateforme::CreerEvenement(false);
  if (!TSingletonServiceNTOrvane::Demarrer([evenement] { plateforme::SignalerEvenement(evenement); }, 10'000)) return 2;
  TSingletonServiceNTOrvane::SignalerEtat(plateforme::kServiceDemarre);
  plateforme::AttendreEvenement(evenement, false, 60'000);
  if (a.size() > 2 && a[2] == "lent") {
    TSingletonServiceNTOrvane::SignalerEtat(plateforme::kServiceArretEnCours, 1500, 10'000);
    Dormir(4000);
  }
  TSingletonServiceNTOrvane::SetRaisonArret(static_cast<TypeRaisonArretServiceNT>(std::stoul(a.at(1))));
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A test's machine-wide root, which a process running as root takes from
  // itself only.
  if (const char* racine = std::getenv(plateforme::kVariableDonneesMachine))
    plateforme::FixerRacineDonneesMachine(QString::fromLocal8Bit(racine));
  std::vector<std::string> a(argv + 1, argv + argc);
  if (const char* sortie = std::getenv("OV_TEST_SORTIE")) {
    QByteArray contenu;
    for (const std::string& s : a) contenu += QByteArray::fromStdString(s) + '\n';
    Ecrire(sortie, contenu, false);
    const char* code = std::getenv("OV_TEST_CODE_SORTIE");
    return code ? std::atoi(code) : 0;
  }
  if (a.empty()) return 64;
  const std::string& mode = a[0];
  if (mode == "-parametres" && a.size() > 2) {
    IPtr<IPersistanceParametresApplicatif> p =
        Creer<TPersistanceParametresApplicatif>(QString::fromStdString(a[1]), nullptr, u"9.9"_qs);
    p->Section(QString::fromStdString(a[2]), 1, false);
    return p->Sauver() ? 0 : 1;
  }
  QString service;
  plateforme::NomServiceCourant(service);

  if (mode == "-attendre-arret" && a.size() > 2) {
    QCoreApplication application(argc, argv);
    char chemin[4096] = {};
    if (readlink("/proc/self/exe", chemin, sizeof chemin - 1) <= 0) return 2;
    const uint32_t arret = MessageWindowsInterProcessus(QString::fromLocal8Bit(chemin), OIP_ArretDemande);
    bool demande = false;
    TRecepteurMessagesInterProcessus recepteur([&](uint32_t m, uint64_t, uint64_t) { demande |= m == arret; });
    if (!recepteur.Ecoute()) return 2;
    AutoriserMessagesInterProcessus(&recepteur, {arret});
    Ecrire(a[2], "1", false);
    for (int i = 0; i < 3000; ++i) {
      recepteur.Recevoir();
      if (demande && a[1] == "terminer") return 0;
      Dormir(20);
    }
    return 3;
  }
  if (mode == "-dormir") {
    Dormir(std::stoll(a.at(1)));
    return std::stoi(a.at(2));
  }
  if (mode == "-service") return Service(a);
  if (mode == "-echec-demarrage") {
    if (!TSingletonServiceNTOrvane::Demarrer(nullptr)) return 2;
    TSingletonServiceNTOrvane::SetRaisonArret(static_cast<TypeRaisonArretServiceNT>(std::stoul(a.at(1))));
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    return 0;
  }
  if (mode == "-code-brut") {
    plateforme::TypeStatusService s;
    s.codeSortieWin32 = plateforme::kSortieErreurSpecifique;
    s.codeSortieSpecifique = static_cast<uint32_t>(std::stoul(a.at(1)));
    return plateforme::RapporterStatusService(service, s) ? 0 : 2;
  }
  if (mode == "-bloque") {
    plateforme::TypeStatusService s;
    s.etat = plateforme::kServiceDemarrageEnCours;
    s.attenteIndicative = 1500;
    s.codeSortieSpecifique = static_cast<uint32_t>(std::stoul(a.at(1)));
    plateforme::RapporterStatusService(service, s);
    Dormir(60'000);
    return 0;
  }
  if (mode == "-plante") {
    Ecrire(a.at(1), "demarrage\n", true);
    return 3;
  }
  if (mode == "-environnement") {
    QByteArray contenu;
    for (char** e = environ; e && *e; ++e) contenu += QByteArray(*e) + '\n';
    Ecrire(a.at(1), contenu, false);
    return 0;
  }
  if (mode == "-instance" || mode == "-controler") {
    TypeVersion version;
    TypeVersion::TryDepuisChaine(QString::fromStdString(a.at(2)), version);
    IPtr<IInformationApplication> identite =
        Creer<test::TInformationApplicationTemoin>(QString::fromStdString(a.at(1)), version);
    const QString suffixe = a.size() > 5 ? QString::fromStdString(a[5]) : u"LOCAL"_qs;
    IPtr<IGestionInstancesApplication> instances =
        Creer<TGestionInstancesApplication>(identite.get(), false, 4, suffixe);
    const int n = std::stoi(a.at(3));
    if (mode == "-instance") {
      Ecrire(a.at(4), instances->PrendrePlace(n) ? "1" : "0", false);
      Dormir(60'000);
      return 0;
    }
    QString message;
    const bool ok = instances->ControlerInstances(n, message, true);
    Ecrire(a.at(4), (ok ? "1\n" : "0\n") + message.toUtf8(), false);
    return 0;
  }
  if (mode == "-dossier-execution") {
    if (a.size() > 2) {
      const auto uid = static_cast<uid_t>(std::stoul(a[2]));
      if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) return 2;
    }
    const QString dossier = plateforme::DossierExecutionUtilisateur();
    const int socket = plateforme::OuvrirSocketControle();
    if (socket >= 0) plateforme::FermerSocketControle(socket);
    Ecrire(a.at(1), QFile::encodeName(dossier) + (socket >= 0 ? "\n1\n" : "\n0\n"), false);
    return 0;
  }
  if (mode == "-diffuser") {
    if (a.size() > 2) {
      const auto uid = static_cast<uid_t>(std::stoul(a[2]));
      if (setgid(uid) != 0 || setuid(uid) != 0) return 2;
    }
    DiffuserMessageInterProcessus(plateforme::EnregistrerMessage(QString::fromStdString(a.at(1))), true);
    return 0;
  }
  return 64;
}
