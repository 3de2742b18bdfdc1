// The services of the maker's servers: creating, deleting, starting and
// stopping them, and listing them with their configuration, state and
// program version. The services live in the machine's service table and
// are run by its supervisor (platform/dossiers/table_services.h,
// platform/dossiers/superviseur_services.h), which stand for the Windows service
// control manager and keep its states, start modes,
// pending states with their checkpoints and wait hints, and failure actions.
// Every service of the maker is recognised by its display title, which
// starts with "Orvane - ".
//
//   TServiceControlManager::InstallerServiceNT(u"OvSrv"_qs, u"Serveur"_qs, u"..."_qs,
//       u"/opt/orvane/serveur"_qs, u"-Serveur \"A\""_qs, QString(), {}, true, false);
//   uint32_t etat; uint32_t code;
//   TServiceControlManager::ChangerEtatServiceNT(u"OvSrv"_qs, 4, attente, etat, code);
//
// A command line is never handed to a shell: the arguments are taken apart
// once, when the service is created, and the supervisor starts the program
// from that argument vector. No account password is needed here: none is
// taken, stored or traced.
//
// The operations keep no state and may run on any thread;
// ChangerEtatServiceNT blocks its caller in waits that go through the given
// IAttente.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/versions.h"
#include "foundation/systeme/attente.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvane::plateforme {
struct TypeTableServices;
}

namespace orvane {

// The start of the display title of every service of the maker.
inline constexpr char16_t kPrefixeTitreServiceOrvane[] = u"Orvane - ";

// The switch that tells a server it was started as a service.
inline constexpr char16_t kCommutateurService[] = u"svc";

OV_TEXTE_RESSOURCE(SEtatServiceArrete, "Arrêté");
OV_TEXTE_RESSOURCE(SEtatServiceDemarrageEnCours, "Démarrage en cours");
OV_TEXTE_RESSOURCE(SEtatServiceArretEnCours, "Arrêt en cours");
OV_TEXTE_RESSOURCE(SEtatServiceDemarre, "Démarré");
OV_TEXTE_RESSOURCE(SEtatServiceRedemarrageEnCours, "Redémarrage en cours");
OV_TEXTE_RESSOURCE(SEtatServiceVaEtreSuspendu, "Va être suspendu");
OV_TEXTE_RESSOURCE(SEtatServiceSuspendu, "Suspendu");
OV_TEXTE_RESSOURCE(SDemarrageServiceAutomatique, "Automatique");
OV_TEXTE_RESSOURCE(SDemarrageServiceManuel, "Manuel");
OV_TEXTE_RESSOURCE(SDemarrageServiceDesactive, "Désactivé");

OV_TEXTE_RESSOURCE(SServiceSupprime, "Le service %s a été supprimé, il n'est plus enregistré comme service Windows.");
OV_TEXTE_RESSOURCE(SServiceArreteNonSupprime,
                   "Le service %s est arrêté, vous devez fermer le gestionnaire des services Windows et recommencer "
                   "l'opération ou redémarrer Windows.");
OV_TEXTE_RESSOURCE(SServiceEnDemarrage, "Le service %s est en cours de démarrage ...");
OV_TEXTE_RESSOURCE(SServiceEnArret, "Le service %s est en cours d'arrêt ...");
OV_TEXTE_RESSOURCE(SServiceLance, "Le service %s est lancé ...");
OV_TEXTE_RESSOURCE(SServiceEnRedemarrage, "Le service %s est en cours de redémarrage ...");
OV_TEXTE_RESSOURCE(SServiceVaEtreSuspendu, "Le service %s va être suspendu ...");
OV_TEXTE_RESSOURCE(SServiceSuspendu, "Le service %s est suspendu ...");
// A removal that failed (the title, the error code, the system's text).
OV_TEXTE_RESSOURCE(SSuppressionServiceEchouee, "La suppression du service %0:s a échoué (0x%1:.8x) : %2:s");

// One service.
struct TypeInfosServiceNT {
  QString Ident;
  QString Titre;
  QString Description;
  // The file version of the service's program; empty when the file cannot
  // be found or read.
  TypeVersion Version;
  // The registered command line.
  QString Executable;
  // 1 stopped, 2 start pending, 3 stop pending, 4 running, 5 continue
  // pending, 6 pause pending, 7 paused; 0 when unknown.
  uint32_t Etat = 0;
  // 0 boot, 1 system, 2 automatic, 3 on demand, 4 disabled; 5 while unknown.
  uint32_t ModeDemarrage = 5;

  // The state's text; empty for another value.
  QString EtatEnChaine() const;
  // "Automatique" for 0 to 2, "Manuel", "Désactivé"; empty for another value.
  QString DemarrageEnChaine() const;
};

// The service table's enumeration of every service (name and title), read once.
class TListeServices : public TObject {
 public:
  struct TypeEntree {
    QString NomService;
    QString Titre;
  };

  // Reads the enumeration; false when the table cannot be read (errno set).
  bool Lire(plateforme::TypeTableServices* table);
  int32_t NombreServices() const { return static_cast<int32_t>(FBuffer.size()); }
  // The entry at index 1 to NombreServices; nullptr outside.
  const TypeEntree* GetService(int32_t index) const;

 private:
  std::vector<TypeEntree> FBuffer;
};

class TServiceControlManager : public TClasseNonInstanciable {
 public:
  // Creates the service: own process, automatic start, the command line
  // '"' + executable + '" ' + arguments + " -svc", the title prefixed with
  // "Orvane - " when asked, the dependencies, the account (empty: the
  // supervisor's own); then the delayed start (whose success becomes the
  // result), the description and the failure actions (failure count reset
  // after 1800 s; restarts after 60,000, 60,000 and 900,000 ms). The
  // arguments are taken apart at blanks, double quotes grouping; false,
  // and nothing created, when the program file holds a double quote or a
  // control character, the arguments hold a control character or an
  // unbalanced double quote, the table cannot be written, or the service
  // exists.
  static bool InstallerServiceNT(const QString& identifiant, const QString& titreParam, const QString& description,
                                 const QString& executable, const QString& parametresLigneDeCommande,
                                 const QString& nomCompte, const QStringList& dependancesParam,
                                 bool ajouterPrefixeOrvane, bool debutDiffere);
  // Deletes the service; false when any step fails. A running service is
  // only marked for deletion and disappears when it stops.
  static bool DesinstallerServiceNT(const QString& identService);
  // Deletes every listed service of the maker (ListerServicesOrvane with the
  // criterion), waiting a second after each, and describes what became of
  // each one, read again after its removal: one line per service (CR LF
  // between lines), its title in place of %s, a failed removal reported
  // with its error.
  static void DesinstallerServicesOrvane(const QString& critereTitre, QString& message);

  // Fills the record; false when the table or the service cannot be read.
  static bool GetInfosServiceNT(const QString& identifiantServiceNT, TypeInfosServiceNT& infosServiceNT);
  static bool GetInfosServiceNT(plateforme::TypeTableServices* gestionnaire, const QString& identifiantServiceNTParam,
                                TypeInfosServiceNT& infosServiceNTParam);

  // The services of the maker whose title or name contains the criterion
  // (when not empty, case-sensitive) and whose command line, without its
  // double quotes, starts with the program file (when not empty, both in
  // lower case), sorted by title without regard to ASCII case.
  static std::vector<TypeInfosServiceNT> ListerServicesOrvane(const QString& critereTitre, const QString& fichierExe);

  // The current state; 0 when the table or the service cannot be read.
  static uint32_t EtatDuServiceNT(const QString& identService);
  static bool ServiceNTEstInstalle(const QString& identService) { return EtatDuServiceNT(identService) != 0; }

  // Brings the service to the asked state: 0 deletes it, 1 stops it, 4
  // starts it; another value only waits for that state. Returns at once
  // when the service already is in that state; otherwise waits while it is
  // pending and makes progress (its checkpoint grows), giving up once it
  // made none for its wait hint (10 s when it gives none). True when the
  // state read last is the one asked; after a failed start
  // exitCodeSpecifique is the service's own exit code. Raises the
  // system-error exception naming "OpenSCManager", "OpenService",
  // "DeleteService", "ControlService" or "StartService" when that step
  // fails. Every pause goes through attenteParam (a blocking wait when nil).
  static bool ChangerEtatServiceNT(const QString& identService, uint32_t etatDemande, IAttente* attenteParam,
                                   uint32_t& etatObtenu, uint32_t& exitCodeSpecifique);

  // The arguments of a command-line text: split at blanks, a pair of double
  // quotes grouping what it holds (the quotes dropped). False for a control
  // character or an unbalanced double quote.
  static bool DecouperParametres(const QString& parametres, QStringList& arguments);
};

}  // namespace orvane
