// The base-file commands of a product-family server (TGestionASFichierBase):
// the state of the base the server loaded and the last bases it opened,
// re-read at each refresh from its IServiceASFichierBase, and the commands
// of the banner that open, create, close, save, copy, recover and decipher
// that base. A command that reached the server refreshes the manager and
// then the entity, whether it succeeded or not; its errors are shown with
// AfficherInformation. A server without the service raises from the
// command before anything is sent.
//
//   Creer<TGestionASFichierBase>(modele, modele->FournisseurInfosFichier());   // registers itself
//   if (TGestionASFichierBase* f = GestionASFichierBaseDe(modele)) f->OuvrirUneBase();
//
// Lives with its model, which owns it. Main thread only.
#pragma once

#include "application/parametres/gestion_dernieres_bases_ouvertes.h"
#include "application/boucle/service_orvane_actualisation.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/services/fournisseur_infos_fichier.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "contrats/fichier_base_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/chemins.h"
#include "pages/bases/bases_exemples.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

class IAfficheurTrace;
class IGUIChoixFichier;
class TGestionServeurAdministre;

OV_TEXTE_RESSOURCE(SConfirmationFichierLecteurReseau,
                   "Il est fortement déconseillé de mettre en service un fichier positionné sur un lecteur "
                   "réseau.\r\n\r\nConfirmez-vous malgré tout l'utilisation de ce fichier ?");
OV_TEXTE_RESSOURCE(STitreOuvertureBaseImpossible, "Ouverture impossible");
OV_TEXTE_RESSOURCE(STitreErreursLectureBase, "ERREURS LECTURE BASE");
OV_TEXTE_RESSOURCE(STitreEnregistrerBaseSous, "Enregistrer sous");
OV_TEXTE_RESSOURCE(STitreCreerUneBase, "Créer une base");
OV_TEXTE_RESSOURCE(SFiltreFichiersArchives, "Fichiers archives");
OV_TEXTE_RESSOURCE(SFiltreArchivesBase, "Archives");
OV_TEXTE_RESSOURCE(SFiltreSauvegardesBase, "Sauvegardes");
OV_TEXTE_RESSOURCE(STitreChoixArchiveARecuperer, "Choix d'une archive à récupérer");
OV_TEXTE_RESSOURCE(STitreDechiffrerSauvegarde, "Déchiffrer une sauvegarde ou une archive sécurisée");
OV_TEXTE_RESSOURCE(SFichierPasArchiveSecurisee, "Ce fichier n'est pas une archive sécurisée");

// The chooser options of the commands.
inline constexpr uint32_t kOptionsChoixBaseAOuvrir = 0x30C;
inline constexpr uint32_t kOptionsChoixBaseAEnregistrer = 0x50E;
inline constexpr uint32_t kOptionsChoixSansEcrasement = 0x10C;
// The suffix of a proposed recovered base's name.
inline constexpr char16_t kSuffixeBaseArchive[] = u"_Archive";

// The question asked before a name is saved: the save chooser of a server.
class IASUtilFichier : public virtual IInterface {
 public:
  OV_INTERFACE(IASUtilFichier, IInterface, "{FED269CF-7CF1-4FA1-9507-8E6E5E9A4C05}")
  // The save chooser (forced local when asked) with the base extension, the
  // folder of the initial name; false when cancelled.
  virtual bool ChoisirNomEnregistrerSous(bool forcerLocal, const QString& nomInitial, const QString& titre,
                                         QString& nom) = 0;
};

class TGestionASFichierBase : public TObjetInterfacable,
                              public IGestionOuvertureFichierBaseExemple,
                              public IASUtilFichier,
                              public IAbonneGestionServeurAdministre,
                              public IGestionDernieresBasesOuvertes,
                              public IActualisable,
                              public IEtatBaseChargeeAS {
 public:
  // Registers itself on the model under its class (refreshed in the
  // priority list, owned by the model) and subscribes to the model's notices.
  TGestionASFichierBase(TGestionServeurAdministre* entite, IFournisseurInfosFichier* fournisseur);
  ~TGestionASFichierBase() override;

  // IActualisable: GetInfos when the server offers the service (its errors
  // go up), else the loaded-base state cleared.
  void Actualiser() override;

  // IAbonneGestionServeurAdministre: an unreachable server of this manager
  // clears the loaded-base state.
  void SurSignalement(TGestionServeurAdministre* gestion) override;
  void SurChangementEtat(TGestionServeurAdministre* gestion) override;
  void SurModificationLibelles(TGestionServeurAdministre*) override {}

  // IGestionDernieresBasesOuvertes.
  int32_t GetMaxBasesOuvertesVisibles() override { return FMaxBasesOuvertesVisibles; }
  void SetMaxBasesOuvertesVisibles(int32_t max) override;
  int32_t GetMaxBasesOuvertesMemorisees() override { return FMaxBasesOuvertesMemorisees; }
  int32_t GetNombreBasesOuvertes() override { return static_cast<int32_t>(FDernieresBases.size()); }
  QString GetBaseOuverte(int32_t index) override;
  IPtr<IInvocateurMultiple> GetEvenementsBasesOuvertes() override { return FEvenementsBasesOuvertes; }
  void Reserve() override {}

  // IGestionOuvertureFichierBaseExemple: a copy's name asked on the
  // server, then the example decompressed into it or loaded under it, in
  // the example context.
  void OuvrirBaseExemple(const TypeBaseExemple& exemple) override;

  // IASUtilFichier.
  bool ChoisirNomEnregistrerSous(bool forcerLocal, const QString& nomInitial, const QString& titre,
                                 QString& nom) override;

  // IEtatBaseChargeeAS.
  bool BaseChargee() override { return FInfosBaseChargee.BaseChargee; }

  // The commands.
  void OuvrirUneBase();
  void CreerUneBase();
  void FermerLaBase();
  void EnregistrerLaBase();
  void EnregistrerLaBaseSous();
  void CreerUneCopieDeLaBase();
  void DechiffrerSeulement();
  bool OuvrirFichierBase(const QString& nomFichier, bool contexteExemple);
  // A given file that exists on this machine is taken as it is; otherwise
  // (or empty) it is chosen.
  bool RecupererBaseCompactee(const QString& nomFichier);
  bool RecupererBaseChiffree();
  // The archive dialog for the server's product and the loaded base, then
  // FabriquerArchiveBaseLocale with the kinds chosen, added and always
  // archived; errors shown, no refresh.
  void FabriquerUneArchive();

  const TypeInfosBaseChargee& InfosBaseChargee() const { return FInfosBaseChargee; }
  TGestionServeurAdministre* Entite() const { return FEntite; }
  IFournisseurInfosFichier* Fournisseur() const { return FFournisseur.get(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  bool RecupererUneArchive(const QString& nomFichier, bool compressee);
  bool DecompacterEtChargerArchive(const QString& archive, const QString& nomBase, bool contexteExemple);
  bool ChargerFichierBase(const QString& nom, const QString& nomEnregistrerSous, bool contexteExemple);
  bool ChoisirFichierAOuvrir(QString& nomFichier);
  // The save chooser used, for a caller that writes through it; none when cancelled.
  IPtr<IGUIChoixFichier> ChoisirFichierAEnregistrer(bool forcerLocal, QString& nom, const QString& extension,
                                                    const QString& repertoireInitial, const QString& titre,
                                                    uint32_t optionsSupplementaires);
  bool ConfirmerFichierSurLecteurReseau(const QString& nom);
  // Actualiser, then the entity's refresh.
  void TerminerCommande();
  void EffacerEtat() { FInfosBaseChargee = TypeInfosBaseChargee{}; }
  // The folder of a path of the server (its own form).
  QString DossierServeur(const QString& chemin) const;

  class TAbonneServeur;

  TGestionServeurAdministre* FEntite;
  // The model's subscriber, which forwards its notices here while the manager lives.
  IPtr<IInterface> FAbonne;
  IPtr<IFournisseurInfosFichier> FFournisseur;
  IPtr<IAfficheurTrace> FAfficheurTrace;
  TypeInfosBaseChargee FInfosBaseChargee;
  IPtr<IInvocateurMultiple> FEvenementsBasesOuvertes;
  int32_t FMaxBasesOuvertesMemorisees = 0;
  int32_t FMaxBasesOuvertesVisibles = 0;
  std::vector<QString> FDernieresBases;
};

// The form of a path of a server: POSIX for an absolute POSIX path (a
// server of this machine), Windows otherwise.
TypeFormeChemin FormeCheminServeur(const QString& chemin);

// The base-file manager registered on the entity; none without one.
TGestionASFichierBase* GestionASFichierBaseDe(TEntiteAdministrable* entite);

// The base name proposed for a recovered archive: the name without its
// suffix (".arch.zip", ".sauv.zip" or its own extension), then "_Archive"
// and the base extension.
QString NomBaseProposePourArchive(const QString& archive, const QString& extensionBase);

// A starting path for a file dialog: the first recent base of the
// registered IGestionDernieresBasesOuvertes (with the extension's mask in
// its folder when it has another extension and no such file exists), else
// the user's Documents folder with the sub-folder and the mask; "*" and
// the extension when the folder is missing. With effacerSiDefaut, empty
// when any of those replacements happened.
void CheminParDefautDerniereBase(QString& chemin, const QString& extension, const QString& sousDossier,
                                 bool effacerSiDefaut);

// Installs the manager's maker in the product family's place.
void InstallerGestionFichierBase();

}  // namespace orvane
