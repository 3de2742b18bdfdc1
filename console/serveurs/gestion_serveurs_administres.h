// The set of administered servers, one model per server keyed by its
// identifier, in one of three modes fixed at creation: local (the servers
// of this machine, from the stored list of local servers), remote list (the
// servers of the list of remote servers, which it follows) and single
// remote server (the one given on the command line, under "tcp"). It adds
// and removes servers, starts a new local server program on request, and
// tells its subscribers (IAbonneGestionServeursAdministres) of every server
// added or removed.
//
//   IPtr<IGestionServeursAdministres> gestion = Creer<TGestionServeursAdministres>(parametres);
//   gestion->Initialiser(entiteListe);   // at start: the servers of the mode
//   gestion->Abonnes()->Abonner(abonne, false);
//   gestion->SupprimerServeur(modele, true);
//   gestion->Vider();                    // at stop
//
// Models are made by the product's factory (IInstanciateurGestionServeurAdministre)
// over a pipe end point for a local server and a TCP one for a remote
// server. Programs named by the stored list are started only through the
// system-configuration mode, as a system service. Main thread only.
#pragma once

#include "console/serveurs/entite_administrable.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "console/serveurs/gestion_serveurs_administres_contrat.h"
#include "console/distance/infos_administration_a_distance.h"
#include "console/distance/instanciateur_point_dattache.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/source_compteur.h"
#include "platform/systeme/dom_xml.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {

class IAttente;
class IDossierSpecial;
class IGestionTraitementDiffere;
class TGestionSignalementServeursAdministrables;
class TPersistanceInfosServeursAdministres;

OV_TEXTE_RESSOURCE(SConfirmationSuppressionServeurADistance,
                   "Confirmez-vous la suppression de l'administration à distance de ce serveur ?");
OV_TEXTE_RESSOURCE(SAucunExecutableCompatible,
                   "Impossible de trouver un exécutable compatible.\r\nVeuillez réinstaller l'applicatif");
OV_TEXTE_RESSOURCE(SPatienceDemarrageApplication, "Veuillez patienter pendant le démarrage de l'application");

// The identifier of the server given on the command line.
inline constexpr char16_t kIdentifiantServeurMonoServeur[] = u"tcp";
// How long a new local server has to announce itself, and the poll's period (ms).
inline constexpr int64_t kDelaiAnnonceNouveauServeur = 15000;
inline constexpr int64_t kPeriodeAttenteNouveauServeur = 200;

// The modes, fixed at creation.
enum TypeModeGestionServeurs : uint8_t {
  mgsLocal,
  mgsListeDistante,
  mgsMonoServeur,
};

class IGestionServeursAdministres : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionServeursAdministres, IInterface, "{1E412EBD-736D-4C8E-AC91-E9BFB625DFD4}")
  // The multicast of IAbonneGestionServeursAdministres.
  virtual IPtr<IInvocateurMultiple> Abonnes() = 0;
  // The models, in the set's order.
  virtual std::vector<IPtr<TGestionServeurAdministreSignale>> ServeursAdministres() = 0;
  virtual bool Existe(const QString& identifiant) = 0;
  // The model of that identifier, or none.
  virtual IPtr<TGestionServeurAdministreSignale> GetServeurAdministre(const QString& identifiant) = 0;
  // Keeps the entity of the remote list (or none) and loads the servers of the mode.
  virtual void Initialiser(TEntiteAdministrable* entiteListe) = 0;
  // Frees the entity of the remote list and every server.
  virtual void Vider() = 0;
  // Removes the server, asking first when confirmer.
  virtual void SupprimerServeur(TGestionServeurAdministreSignale* modele, bool confirmer) = 0;
  // True when a local server may be added.
  virtual bool PeutAjouterServeur() = 0;
  // Starts a new local server program under that identifier (empty: a new GUID).
  virtual void AjouterServeur(const QString& identifiant) = 0;
  virtual QString TitreMenuAjoutServeur() = 0;
  // The server program to start, or empty.
  virtual QString CheminExecutableCompatible() = 0;
  // The model's state (TypeEtatServeurAdministre); 0 without such a server.
  virtual uint8_t EtatServeur(const QString& identifiant) = 0;
  // The entity given to Initialiser, or none.
  virtual IPtr<TEntiteAdministrable> EntiteListeServeursADistance() = 0;
};

// What the set is made with.
struct TypeParametresGestionServeursAdministres {
  IPtr<IInstanciateurGestionServeurAdministre> Instanciateur;
  // The base name of the local announcement pipes (empty: none).
  QString NomBaseTubesAnnonce;
  int32_t NombreMaximumServeurs = 0;
  QString TitreMenuAjoutServeur;
  QString MessageConfirmationAjoutServeur;
  QString MessageConfirmationSuppressionServeurSansSWin;
  QString MessageConfirmationSuppressionServeurAvecSWin;
  TypeInfosAdministrationADistance InfosADistance;
  IPtr<IListeServeursAdministresADistance> Liste;
  IPtr<IGestionTraitementDiffere> Traitements;
  IPtr<IInformationApplication> Identite;
  IPtr<IAttente> Attente;
  IPtr<IDossierSpecial> Dossiers;
  // The document that identifies the console to its peers.
  TDocumentDom DocumentInformation;
  // What tests replace; empty: the system's own. The resolution of a
  // remote server's address (ResoudreAdresseServeur).
  TResolutionAdresses Resolution;
  // Whether a system service of that name is installed.
  std::function<bool(const QString& identifiant)> ServiceInstalle;
  // The console's own program path (CheminExecutableCompatible).
  QString CheminExecutableConsole;
  TSourceCompteur Source;

  TypeParametresGestionServeursAdministres();
  ~TypeParametresGestionServeursAdministres();
  TypeParametresGestionServeursAdministres(const TypeParametresGestionServeursAdministres&);
  TypeParametresGestionServeursAdministres& operator=(const TypeParametresGestionServeursAdministres&);
};

class TGestionServeursAdministres : public TObjetInterfacable, public IGestionServeursAdministres {
 public:
  // The mode is fixed here: single remote server when the command line
  // gives one, else remote list when the list's mode is on, else local
  // (the stored list is then made). Subscribes to the remote list.
  explicit TGestionServeursAdministres(const TypeParametresGestionServeursAdministres& parametres);
  ~TGestionServeursAdministres() override;

  IPtr<IInvocateurMultiple> Abonnes() override { return FAbonnes; }
  std::vector<IPtr<TGestionServeurAdministreSignale>> ServeursAdministres() override;
  bool Existe(const QString& identifiant) override { return Indice(identifiant) >= 0; }
  IPtr<TGestionServeurAdministreSignale> GetServeurAdministre(const QString& identifiant) override;
  // Single remote server: added showing errors; a failure ends the
  // application. Remote list: every entry, errors not shown. Local: the
  // stored list, without notifications.
  void Initialiser(TEntiteAdministrable* entiteListe) override;
  void Vider() override;
  // With the remote list's mode on: the question, then the entry leaves the
  // list (which tells this manager). Otherwise the question by service
  // presence, the service deleted through the configuration mode, the
  // stored entry removed, SurSuppressionServeur, the model removed. In
  // single-remote mode only the model goes (after the question without
  // service); no stored list is touched.
  void SupprimerServeur(TGestionServeurAdministreSignale* modele, bool confirmer) override;
  bool PeutAjouterServeur() override;
  // The question (when given), the compatible program (or the message that
  // there is none), the wait window, the service created and started
  // through the configuration mode, then polls every 200 ms up to 15 s for
  // the new server's model to become reachable, which is then asked to
  // rename itself. A time-out closes the wait window silently.
  void AjouterServeur(const QString& identifiant) override;
  QString TitreMenuAjoutServeur() override { return FParametres.TitreMenuAjoutServeur; }
  // Among the models' programs, then the stored list's programs, those that
  // exist, of the console's version and platform: the one whose common
  // folder with the console's program is strictly the longest.
  QString CheminExecutableCompatible() override;
  uint8_t EtatServeur(const QString& identifiant) override;
  IPtr<TEntiteAdministrable> EntiteListeServeursADistance() override { return FEntiteListe; }

  // Reads the stored list: a known server of the console's version has its
  // texts, path and identity updated (told SurSignalement when notifying)
  // and is asked to connect; one of another version leaves the set; a new
  // one of the console's version gets a model over its pipe. Servers that
  // left the list keep their models. Local mode only; nothing otherwise.
  void SynchroniserAvecListe(bool notifier);

  TypeModeGestionServeurs Mode() const { return FMode; }
  const TypeParametresGestionServeursAdministres& Parametres() const { return FParametres; }
  TPersistanceInfosServeursAdministres* ListeLocale() const { return FListeLocale.get(); }
  TGestionSignalementServeursAdministrables* Signalement() const { return FSignalement.get(); }

  // The remote list's notifications: an addition goes through a deferred
  // job (TTraitementDiffereAjoutServeurADistance), which adds the entry.
  void AjouterServeurListe(const QString& identifiant);
  void AjouterServeurDeLaListe(const QString& identifiant);
  void ModifierServeurListe(const QString& identifiant);
  void SupprimerServeurListe(const QString& identifiant);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  class TAbonneListe;

  int32_t Indice(const QString& identifiant) const;
  // Adds a remote server's model (none when the product makes none); false
  // only when errors are shown and the address did not resolve (the text
  // shown). An identifier already in the set raises.
  bool AjouterServeurADistance(const QString& adresse, uint16_t port, const QString& identifiant, const QString& nom,
                               const QString& description, bool afficherErreurs);
  void Ajouter(const QString& identifiant, const IPtr<TGestionServeurAdministreSignale>& modele, bool notifier);
  void Retirer(const QString& identifiant, bool notifier);
  bool ModeDistantListe() const;

  TypeParametresGestionServeursAdministres FParametres;
  TypeModeGestionServeurs FMode;
  IPtr<IInvocateurMultiple> FAbonnes;
  std::unique_ptr<TPersistanceInfosServeursAdministres> FListeLocale;
  // The set, in the order the servers came.
  std::vector<std::pair<QString, IPtr<TGestionServeurAdministreSignale>>> FServeurs;
  IPtr<TEntiteAdministrable> FEntiteListe;
  IPtr<TAbonneListe> FAbonneListe;
  // Local mode with a pipe base name: the announcement pipes' roles.
  IPtr<TGestionSignalementServeursAdministrables> FSignalement;
};

// Removes a server later, from the main loop; dropped when the model goes first.
class TTraitementDiffereSupprimerServeur : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  TTraitementDiffereSupprimerServeur(IGestionServeursAdministres* gestion, TGestionServeurAdministreSignale* modele,
                                     bool confirmer);
  bool Executer() override;

 private:
  IPtr<IGestionServeursAdministres> FGestion;
  bool FConfirmer;
};

// Adds the remote server of an identifier of the remote list, errors not shown.
class TTraitementDiffereAjoutServeurADistance : public TTraitementDiffere {
 public:
  TTraitementDiffereAjoutServeurADistance(TGestionServeursAdministres* gestion, const QString& identifiant);
  bool Executer() override;

 private:
  IPtr<TGestionServeursAdministres> FGestion;
  QString FIdentifiant;
};

}  // namespace orvane
