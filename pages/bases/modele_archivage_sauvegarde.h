// What the backup and archiving page of a server shows and does, without
// widgets (TModeleArchivageSauvegarde): the display computed from the
// manager's records (pages/bases/gestion_archivage_sauvegarde.h), and the edits,
// each starting from the manager's current record, changing one field and
// sending it at once; an error of the send is dropped, the manager having
// shown it. The page (pages/ecrans/frame_archivage_sauvegarde.h) applies
// Afficher to its widgets and hands its inputs to the edits:
//
//   TModeleArchivageSauvegarde m(gestion);
//   m.DefinirOptionsArchive(options);
//   const TypeAffichageArchivageSauvegarde a = m.Afficher();
//   m.ChangerNombreArchives(u"12"_qs);   // 1 to 100, else the invalid-value message
//
// Main thread only.
#pragma once

#include "contrats/archivage_sauvegarde_contrat.h"
#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/date_time.h"
#include "pages/bases/gestion_archivage_sauvegarde.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(STitreParametresSauvegardeArchivage, "Paramètres de sauvegarde et d'archivage");
OV_TEXTE_RESSOURCE(SSauvegardeAutomatique, "Sauvegarde automatique");
OV_TEXTE_RESSOURCE(SFrequenceSauvegardes, "Fréquence des sauvegardes :");
OV_TEXTE_RESSOURCE_NOMME(SRepertoireDestinationArchivage, SRepertoireDestination, "Répertoire de destination :");
OV_TEXTE_RESSOURCE(SRepertoireDestinationNonAccessible, "Répertoire de destination non accessible");
OV_TEXTE_RESSOURCE(SReinitialiser, "Réinitialiser");
OV_TEXTE_RESSOURCE(SArchivageDeLaBase, "Archivage de la base");
OV_TEXTE_RESSOURCE(SArchivageChaqueJourA, "Archivage chaque jour à :");
OV_TEXTE_RESSOURCE(SNombreArchivesConservees, "Nombre d'archives conservées :");
OV_TEXTE_RESSOURCE(SArchiverLes, "Archiver les :");
OV_TEXTE_RESSOURCE(SPhotos, "Photos");
OV_TEXTE_RESSOURCE(SCourriersEnvoyes, "Courriers envoyés");
OV_TEXTE_RESSOURCE(SDocumentsJoints, "Documents joints");
OV_TEXTE_RESSOURCE(SVoirSauvegardesEtArchives, "Voir les sauvegardes et archives");
OV_TEXTE_RESSOURCE(SReinitialiserLesParametres, "Réinitialiser les paramètres");
OV_TEXTE_RESSOURCE(SSoitUneSauvegarde, "(soit 1 sauvegarde)");
OV_TEXTE_RESSOURCE(SSoitNSauvegardes, "(soit %d sauvegardes)");
OV_TEXTE_RESSOURCE(SPasDeBaseSauvegarde1,
                   "L'accès aux paramètres de sauvegarde et d'archivage n'est possible que si une base est chargée.");
OV_TEXTE_RESSOURCE(SPasDeBaseSauvegarde2, "En effet, ces paramètres sont enregistrés avec ceux de la base.");
OV_TEXTE_RESSOURCE(SParametresSauvegardeLectureSeule,
                   "Les paramètres de sauvegarde et d'archivage de cette base client en contexte SAV ont été modifiés "
                   "en mémoire (répertoire) et ne sont pas modifiables. Les valeurs initiales du client seront "
                   "restaurées dans le fichier à chaque enregistrement. Aucune sauvegarde et archivage ne seront "
                   "réalisés dans ce contexte (voir Options dynamiques pour cas particulier)");
OV_TEXTE_RESSOURCE(SValeurInvalideComprise, "Valeur invalide : vous devez saisir une valeur comprise entre");
OV_TEXTE_RESSOURCE(SEt, "et");
OV_TEXTE_RESSOURCE(SRechercherUnDossier, "Rechercher un dossier");

// The browse buttons' tags: the backup folder, the archive folder.
inline constexpr int32_t kTagRepertoireSauvegarde = 1;
inline constexpr int32_t kTagRepertoireArchivage = 2;
// The numbers of archives kept that the page accepts.
inline constexpr int32_t kNombreArchivesMin = 1;
inline constexpr int32_t kNombreArchivesMax = 100;

// The state of one destination folder's label.
struct TypeAffichageRepertoire {
  QString Texte;
  QString Libelle;
  // Unreachable: the label red and bold, its reset button shown.
  bool Inaccessible = false;
};

// What the page shows (Afficher).
struct TypeAffichageArchivageSauvegarde {
  bool BaseChargee = false;
  // The text shown without a base: two lines.
  QString TextePasDeBase;
  int32_t IndexFrequence = 0;
  QString LibelleFrequence;
  TypeAffichageRepertoire Sauvegarde;
  TypeAffichageRepertoire Archivage;
  QString HeureArchivage;
  QString NombreArchives;
  bool Photos = false;
  bool LettresEnvoyees = false;
  bool DocumentsJoints = false;
  bool DocumentsJointsVisible = false;
  // A customer's base in support context: the page disabled, this text in red.
  bool LectureSeule = false;
  QString TexteLectureSeule;
};

class TModeleArchivageSauvegarde {
 public:
  // The options at first: {FAA_Photos, FAA_DocumentsJoints, FAA_ModelesDocuments}.
  explicit TModeleArchivageSauvegarde(IAdminGestionArchivageSauvegarde* gestion = nullptr);

  // Not counted: the manager belongs to its entity, which outlives the page.
  void DefinirGestion(IAdminGestionArchivageSauvegarde* gestion) { FGestion = gestion; }
  IAdminGestionArchivageSauvegarde* Gestion() const { return FGestion; }
  void DefinirOptionsArchive(const TypeFichiersAnnexesArchives& options) { FOptions = options; }
  const TypeFichiersAnnexesArchives& OptionsArchive() const { return FOptions; }

  // The display from the manager's values (its folder tests asked while a
  // base is loaded); with enMinutes the frequency's index is read from the
  // frequency, else from the hours between backups.
  TypeAffichageArchivageSauvegarde Afficher(bool enMinutes);
  TypeAffichageArchivageSauvegarde Afficher();

  // ---- The edits ----
  // The frequency of that entry of the list.
  void ChoisirFrequence(int32_t index);
  // The archiving hour (a time of day); the next archive today at that
  // time, or tomorrow when that moment is past at maintenant (local).
  void ChangerHeure(TDateTime heure, TDateTime maintenant);
  void ChangerHeure(TDateTime heure);
  // A value from 1 to 100 is sent: true; anything else shows the
  // invalid-value message and sends nothing.
  bool ChangerNombreArchives(const QString& texte);
  void CocherPhotos(bool coche);
  void CocherLettresEnvoyees(bool coche);
  void CocherDocumentsJoints(bool coche);
  // The folder where the chooser starts for a tag (the server's check).
  QString RepertoireInitial(int32_t tag);
  // A non-empty folder sent for that tag.
  void ChangerRepertoire(int32_t tag, const QString& repertoire);
  void ReinitialiserSauvegarde();
  void ReinitialiserArchivage();
  // Every setting back to its default, without a question.
  void ParametresParDefaut();

  // The invalid-number message, on one line.
  static QString TexteNombreInvalide();
  // The local now as a date-time.
  static TDateTime Maintenant();

 private:
  IAdminGestionArchivageSauvegarde* FGestion;
  TypeFichiersAnnexesArchives FOptions;
};

}  // namespace orvane
