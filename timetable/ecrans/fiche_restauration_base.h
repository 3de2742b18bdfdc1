// The restore dialog of a served base (TFicheRestaurationBase) and the
// command that puts a backup or an archive into service through it. The
// dialog lists what the server can restore (the listing of
// infos_affichage_restauration_base.h: the base in service first, then the
// backups and archives with their dates and counts) and lets the
// administrator pick one; the command then asks the target name, the
// server's stop, and hands the file to the server's restore manager
// (IGestionExploitationArchive).
//
//   if (MettreEnServiceSauvegardeOuArchive(exploitation, infos, recherche, gestion, util,
//                                          kActionMettreEnService, MALR_VELMO)) ...   // put into service
//
// The row of the base in service never offers an action. A list cut short
// by an error says so before anything is put into service. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/fabrique_progression.h"
#include "foundation/services_application/information_application.h"
#include "pages/bases/gestion_archivage_sauvegarde.h"
#include "pages/bases/gestion_exploitation_archive.h"
#include "pages/bases/gestion_fichier_base.h"
#include "pages/bases/restauration_base.h"
#include "timetable/infos_affichage_restauration_base.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

#include <memory>

class QAction;
class QLineEdit;

namespace orvane {

class IProgression;
class TOvButton;
class TOvLabel;
class TOvPopupMenu;
class TOvSkinListe;

OV_TEXTE_RESSOURCE(STitreRestaurationBase, "Sauvegardes et archives de %s");
OV_TEXTE_RESSOURCE(SRechargementInformationsRestauration, "Rechargement des informations en cours ...");
OV_TEXTE_RESSOURCE(SBoutonOuvrirRestauration, "Ouvrir");
OV_TEXTE_RESSOURCE(SBoutonMettreEnServiceRestauration, "Mettre en service");
OV_TEXTE_RESSOURCE(SBoutonConsulterRestauration, "Consulter");
OV_TEXTE_RESSOURCE(SBoutonAnnulerRestauration, "Annuler");
OV_TEXTE_RESSOURCE(SBoutonFermerRestauration, "Fermer");
OV_TEXTE_RESSOURCE(SCmdConsulterArchive, "&Consulter...");
OV_TEXTE_RESSOURCE(SCmdMettreEnService, "&Mettre en service...");
OV_TEXTE_RESSOURCE(SCmdOuvrirArchive, "&Ouvrir...");
OV_TEXTE_RESSOURCE(SLabelNomFichierRenomme, "Enregistrer sous :");
OV_TEXTE_RESSOURCE(SConsultationArchive,
                   "La consultation d'une archive va vous déconnecter de la base actuellement en service (sans "
                   "impacter les autres utilisateurs).\r\nConfirmez-vous la consultation de l'archive du %s ?");
OV_TEXTE_RESSOURCE(SConsultationSauvegarde,
                   "La consultation d'une sauvegarde va vous déconnecter de la base actuellement en service (sans "
                   "impacter les autres utilisateurs).\r\nConfirmez-vous la consultation de la sauvegarde du %s ?");
OV_TEXTE_RESSOURCE(SHintBaseEnMemoire, "en mémoire");
OV_TEXTE_RESSOURCE(SInformationNonDisponibleVersionBase, "Information non disponible dans cette version de base");
OV_TEXTE_RESSOURCE(SInfoArchiveAvantMiseEnService, "Archive faite avant la mise en service du %s");
OV_TEXTE_RESSOURCE(SConfirmationSuppressionRestauration, "Etes-vous sûr de vouloir supprimer %s ?");
OV_TEXTE_RESSOURCE(SArchiveFaiteAvantMiseEnService, "l'archive faite avant la mise en service du %s");
OV_TEXTE_RESSOURCE(STitreMiseEnServiceDeLa, "Mise en service de la %s");
OV_TEXTE_RESSOURCE(STitreMiseEnServiceDeL, "Mise en service de l'%s");
OV_TEXTE_RESSOURCE(SSauvegardeDuRestauration, "sauvegarde du %s");
OV_TEXTE_RESSOURCE(SArchiveDuRestauration, "archive du %s");
OV_TEXTE_RESSOURCE(SServeurVaEtreArrete, "Le serveur va être arrété.");
OV_TEXTE_RESSOURCE(SRemplacementBaseCouranteLa, "La %s va remplacer la base courante %s.");
OV_TEXTE_RESSOURCE(SRemplacementBaseCouranteL, "L'%s va remplacer la base courante %s.");
OV_TEXTE_RESSOURCE(SSaisirAutreNomRestauration,
                   "Saisissez un autre nom si vous ne voulez pas remplacer la base courante.");
OV_TEXTE_RESSOURCE(SListeRestaurationIncomplete,
                   "La liste des sauvegardes et archives est incomplète : le serveur a répondu « %s ».");

// Consulting a backup or an archive (action 8).
inline constexpr TypeActionsRestauration kActionConsulter = 1u << 8;
// Renaming the target (action 2), never offered by this dialog.
inline constexpr TypeActionsRestauration kActionRenommer = 1u << 2;

// The chosen action of the dialog: put into service (or open), consult, none.
inline constexpr uint8_t kChoixMettreEnService = 2;
inline constexpr uint8_t kChoixConsulter = 3;

// What the dialog hands back; all empty or 0 when nothing was chosen.
struct TypeResultatsRestauration {
  QString NomFichierComplet;
  // The row's date text.
  QString DateHeure;
  QString NomEnregistrerSous;
  // kGenreEntreeArchive, kGenreEntreeSauvegarde, or 0.
  uint8_t GenreBase = 0;
  // kChoixMettreEnService, kChoixConsulter, or 0.
  uint8_t Action = 0;
};

class TFicheRestaurationBase : public TOvSkinForm {
 public:
  explicit TFicheRestaurationBase(QWidget* proprietaire = nullptr);
  ~TFicheRestaurationBase() override;

  // Keeps the services, builds the list's columns and fills the listing
  // with the progress (may be absent).
  void Construire(IGestionExploitationArchive* exploitation, IServiceInfosFichiersServeur* infos,
                  IServiceRechercheSauvegardeArchivage* recherche, IAdminGestionArchivageSauvegarde* gestion,
                  TypeActionsRestauration actions, TypeModeAffichageListeRestauration mode,
                  TypeGenreAffichageRestaurationBase genre, IProgression* progression);

  const TypeResultatsRestauration& Resultats() const { return FResultats; }
  TInfosAffichageRestaurationBase* Infos() const { return FInfos.get(); }

  // The row of the listing at a line of the list (1 first data line);
  // false when there is none.
  bool LigneDeLaListe(int32_t ligne, TypeAffichageRestaurationBase& l) const;
  // The selected line changed: the button follows it.
  void ListeArchivesSurSelection();
  // Runs an action on the selected line: the button's, consult (3), put
  // into service (2).
  void ExecuterAction(uint8_t action);
  // Enables the menu's items for the selected line.
  void PopupMenuListeInitBeforePopup();
  // The hint of a cell: a header row (row below 2) shows the column's; a
  // data line (1 first) its own.
  QString HintCellule(int32_t ligne, bool entete, TypeColonneAffichageRestaurationBase colonne) const;
  // The floating information of a line: said for an exceptional archive.
  QString InfoFantome(int32_t ligne) const;
  // Asks, deletes the line's file on the server (a failure ignored) and
  // reloads the listing; only for an exceptional file row.
  void SupprimerLigne(int32_t ligne);

  TOvSkinListe* ListeArchives() const { return FListeArchives; }
  TOvButton* BtnRestauBase() const { return FBtnRestauBase; }
  TOvButton* BtnClose() const { return FBtnClose; }
  QAction* CmdConsulterArchive() const { return FCmdConsulterArchive; }
  QAction* CmdMettreEnService() const { return FCmdMettreEnService; }
  TOvPopupMenu* PopupMenuListe() const { return FPopupMenuListe; }
  // The action of the button: 3 consult, 2 put into service or open, 0 hidden.
  uint8_t ActionBouton() const { return FActionBouton; }

 private:
  // The selected line's row when it is a file row; false otherwise.
  bool LigneFichierSelectionnee(TypeAffichageRestaurationBase& l) const;
  void RemplirListe(IProgression* progression);

  IPtr<IGestionExploitationArchive> FExploitation;
  IPtr<IServiceInfosFichiersServeur> FServiceInfos;
  IPtr<IServiceRechercheSauvegardeArchivage> FRecherche;
  IAdminGestionArchivageSauvegarde* FGestion = nullptr;
  std::unique_ptr<TInfosAffichageRestaurationBase> FInfos;
  QString FNomCompletBaseEnMemoire;
  QString FExtensionBase;
  TypeGenreAffichageRestaurationBase FGenre = GARB_SauvegardesEtArchives;
  TypeGenreApplicationOrvane FGenreApplication = GAI_Monoposte;
  bool FSuppressionPermise = false;
  uint8_t FActionBouton = 0;
  TypeResultatsRestauration FResultats;
  TOvSkinListe* FListeArchives;
  TOvButton* FBtnRestauBase;
  TOvButton* FBtnClose;
  TOvLabel* FLabelNomFichierRenomme;
  QLineEdit* FEditNomFichierRenomme;
  TOvPopupMenu* FPopupMenuListe;
  QAction* FCmdConsulterArchive;
  QAction* FCmdMettreEnService;
};

// A progress window with that text and options, started when asked.
IPtr<IProgression> DemarrerNouvelleProgression(const QString& texte, TOvPatienceOptions options, bool demarrer);

// The dialog behind a progress window ("Recherche des informations sur les
// sauvegardes et archives..."): not shown when the administrator
// interrupted the search before any file row; the choice it holds.
TypeResultatsRestauration ChoisirBaseARestaurer(
    IGestionExploitationArchive* exploitation, IServiceInfosFichiersServeur* infos,
    IServiceRechercheSauvegardeArchivage* recherche, IAdminGestionArchivageSauvegarde* gestion,
    TypeActionsRestauration actions, TypeModeAffichageListeRestauration mode, TypeGenreAffichageRestaurationBase genre);

// The title and the explanation shown before the target name is asked, for
// a backup or an archive of that date replacing the base of that name.
struct TypeTextesMiseEnService {
  QString Titre;
  QString Explication;
};
TypeTextesMiseEnService TextesMiseEnService(uint8_t genreBase, const QString& dateHeure, const QString& nomBase);

// The whole command: the actions allowed, the choice in the dialog, the
// target name (a backup or an archive kept under the current name backs
// up or archives the current base first), the server's stop, then the
// file put into service; on success every form but the main window
// closes. False when anything stopped it or the server refused.
bool MettreEnServiceSauvegardeOuArchive(IGestionExploitationArchive* exploitation, IServiceInfosFichiersServeur* infos,
                                        IServiceRechercheSauvegardeArchivage* recherche,
                                        IAdminGestionArchivageSauvegarde* gestion, IASUtilFichier* utilFichier,
                                        TypeActionsRestauration actions, TypeModeAffichageListeRestauration mode);

// The routine that the page finds in the registry: the command above.
class TRestaurationBase : public TObjetInterfacable, public IRestaurationBase {
 public:
  TRestaurationBase() : TObjetInterfacable(true) {}
  void OuvrirRestauration(IGestionExploitationArchive* exploitation, IServiceInfosFichiersServeur* infos,
                          IServiceRechercheSauvegardeArchivage* recherche, IAdminGestionArchivageSauvegarde* gestion,
                          IASUtilFichier* utilFichier, TypeActionsRestauration actions, uint8_t modeAffichage) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
