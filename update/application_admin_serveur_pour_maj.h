// The update mode (the switch maj): without a window, the console connects
// to every remote server of its list, learns the version of each
// compatible one, keeps the best, and when that is newer than its own has
// the local update service download and install it (the service then stops
// the program, not to be started again). It always ends by itself: after
// the last server's report, or at its deadline when a server stays silent.
// With the switch traces, its steps go to the trace "TracesMaJ"
// (Journaux/TracesMaj/MisesAJour.traces of the data folder; of the
// machine's system folder for root, FichierTraceModeMaj).
//
//   TApplicationAdminServeurPourMaJ mode(identite, GAI_ServeurDonnees);
//   mode.Execute();
//   return mode.EchecSignale() ? 1 : 0;
//
// Main thread only; the connections' input and output run on the
// communication threads, their events reach the main loop, and each report
// is deferred once more through the deferred-job manager.
#pragma once

#include "application/application_orvane_vcl.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "communication/canaux/connecteur_service_communication.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/network/adresses_winsock.h"
#include "foundation/systeme/source_compteur.h"
#include "foundation/systeme/trace_simple.h"
#include "foundation/values/versions.h"
#include "update/client_bas_niveau_svc_maj.h"

#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SLancementMiseAJourMaj, "Lancement de la mise à jour de %s dans le contexte \"%s\"");
OV_TEXTE_RESSOURCE(SDemarrageConnexionMaj, "Demarrage connexion sur %s (port %s)");
OV_TEXTE_RESSOURCE(SLancementMiseAJourServeurMaj, "Lancement de la mise à jour.");
OV_TEXTE_RESSOURCE(SReceptionVersionMaj, "Réception version %s");
OV_TEXTE_RESSOURCE(SMeilleureVersionMaj, "Meilleure version %s");
OV_TEXTE_RESSOURCE(SExceptionMaj, "Exception %s");
OV_TEXTE_RESSOURCE(SServeurMuetMaj, "Aucune réponse de %s (port %s) avant la fin du délai");

// The trace and its file below the data folder.
inline constexpr char16_t kNomTraceMaj[] = u"TracesMaJ";
inline constexpr char16_t kCheminTraceMaj[] = u"Journaux/TracesMaj/MisesAJour.traces";
// The trace's file: below the data folder given, or, for root, below the
// machine's system folder, which the console's group cannot write (empty,
// no trace, when root finds no such folder).
QString FichierTraceModeMaj(const QString& dossierDonnees);
// The whole mode's deadline (milliseconds), and the user's setting that changes it.
inline constexpr int64_t kDelaiMaxModeMaj = 120'000;
inline constexpr char16_t kCleRegistreModeMaj[] = u"Software\\Orvane\\MiseAJour";
inline constexpr char16_t kValeurDelaiMaxModeMaj[] = u"DelaiMaxModeMaj";
// The waiting policy of the connections' calls (milliseconds).
inline constexpr int32_t kDelaiInterlocuteurModeMaj = 5000;

// The addresses of a host and a TCP port written in decimal (IPv4, stream).
using TypeResolutionModeMaj = std::function<TypeTableauAdressesWinsock(const QString& hote, const QString& port)>;

// What the mode takes from its surroundings; the defaults are the program's own.
struct TypeEnvironnementModeMaj {
  TSourceCompteur Source = SourceCompteurSysteme();
  // The deadline; the user's setting, else kDelaiMaxModeMaj.
  std::optional<int64_t> DelaiMax;
  // The switch traces (the command line by default).
  std::optional<bool> Traces;
  TypeResolutionModeMaj Resolution;
  // The low-level update client's.
  TypeEnvironnementClientSvcMaj Client;
};

class TApplicationAdminServeurPourMaJ;

// One remote server's connection: it resolves the address, connects over
// TCP and reports the server's version once (an empty one for an error, an
// incompatible identity or a server that does not give its identity).
class TGestionConnexionServeurAdministre {
 public:
  TGestionConnexionServeurAdministre(const TypeServeurAdministreADistance& serveur,
                                     TypeGenreApplicationOrvane applicationCompatible,
                                     TApplicationAdminServeurPourMaJ* application,
                                     IGestionTraitementDiffere* traitements, IInformationApplication* identite,
                                     IAttente* attente, TypeResolutionModeMaj resolution);
  ~TGestionConnexionServeurAdministre();
  TGestionConnexionServeurAdministre(const TGestionConnexionServeurAdministre&) = delete;
  TGestionConnexionServeurAdministre& operator=(const TGestionConnexionServeurAdministre&) = delete;

  // Resolves and connects; false on any failure (the connection is then dropped).
  bool Demarrer();
  // The server's identity: its version when it matches the compatible one.
  void NotifierConnexion(IInformationApplication* infoApp);
  void NotifierErreur();
  const TypeServeurAdministreADistance& Serveur() const { return FServeurAdministreADistance; }

  // The subscriber's weak hold on the connection.
  struct TLien;

 private:
  // Queues the report and stops listening: a connection reports once.
  void SignalerVersion(const TypeVersion& version);
  void Deconnecter();

  TypeServeurAdministreADistance FServeurAdministreADistance;
  TApplicationAdminServeurPourMaJ* FApplicationAdminServeurPourMaJ;
  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IAttente> FAttente;
  IPtr<IInformationApplication> FInfoAppServeurCompatible;
  TypeResolutionModeMaj FResolution;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<IInterlocuteur> FInterlocuteurLocal;
  IPtr<IAbonneInterlocuteur> FAbonneInterlocuteur;
  std::shared_ptr<TLien> FLien;
};

class TApplicationAdminServeurPourMaJ : public TApplicationOrvaneVcl {
 public:
  TApplicationAdminServeurPourMaJ(IInformationApplication* identite, TypeGenreApplicationOrvane applicationCompatible,
                                  TypeEnvironnementModeMaj environnement = {},
                                  TDictionnaireExtensions* dictionnaire = nullptr);
  ~TApplicationAdminServeurPourMaJ() override;

  // A connection's report, run by its deferred job: keeps the best
  // compatible version and, after the last report, offers it.
  void SignalementVersion(const TypeVersion& version, TGestionConnexionServeurAdministre* connexion);

  const TypeVersion& MeilleureVersion() const { return FMeilleureVersion; }
  // The connections still waiting for their server.
  int32_t NombreConnexions() const { return static_cast<int32_t>(FListeConnexionServeurAdministre.size()); }

 protected:
  void Initialiser() override;
  void Demarrer() override;
  // Clears the deferred jobs, then the loop's services.
  void Arreter() override;
  void Finaliser() override;

 private:
  void Tracer(const QString& texte);
  // Ends the mode when its deadline has passed.
  void VerifierDelai();

  TypeGenreApplicationOrvane FApplicationCompatible;
  TypeVersion FVersionActuelle;
  TypeVersion FMeilleureVersion;
  std::vector<std::unique_ptr<TGestionConnexionServeurAdministre>> FListeConnexionServeurAdministre;
  TypeEnvironnementModeMaj FEnvironnement;
  int64_t FDelaiMax = kDelaiMaxModeMaj;
  TypeInstantCompteur FEcheance = 0;
  QTimer FMinuterieDelai;
  std::unique_ptr<TTraceSimple> FTrace;
  IPtr<IPersistanceParametresApplicatif> FParametresPartages;
  IPtr<IPersistanceParametresApplicatif> FParametresProgramme;
  bool FEnregistre = false;
};

}  // namespace orvane
