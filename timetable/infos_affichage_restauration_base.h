// The model behind the restore list: TInfosAffichageRestaurationBase asks
// the administered server for the candidates a base can be restored from,
// the base in service first, then the backups and archives that match the
// masks built from the server's backup and archive settings, each with its
// identity card, and keeps them in the article table in the chosen sort.
//
//   TInfosAffichageRestaurationBase infos(fichiers, recherche, gestion, 2, 1, MALR_VELMO);
//   infos.Actualiser(baseEnService, progression, GARB_SauvegardesEtArchives);
//   if (infos.ListeIncomplete()) ... infos.ErreurListe()
//   TypeAffichageRestaurationBase ligne;
//   infos.AffichageDeLigneNumero(1, ligne);
//
// The server's file names stay its text: folders and names are cut from it,
// no local path is built from them. Main thread only; the remote calls block
// while the progress keeps the message loop served.
#pragma once

#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "timetable/affichage_restauration_base.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

class IAdminGestionArchivageSauvegarde;
class IProgression;

OV_TEXTE_RESSOURCE(SRechercheSauvegardesEtArchives, "Recherche des informations sur les sauvegardes et archives...");
OV_TEXTE_RESSOURCE(SGenreBaseEnService, "Base en service");
OV_TEXTE_RESSOURCE(SGenreArchivage, "Archivage");
OV_TEXTE_RESSOURCE(SGenreSauvegardeRestauration, "Sauvegarde");
OV_TEXTE_RESSOURCE(SGenreArchiveMiseEnService, "Arch.de mise en service");

// What the list shows; this system lists backups and archives.
enum TypeGenreAffichageRestaurationBase : uint8_t {
  GARB_Aucune,
  GARB_DernieresBases,
  GARB_BasesDossierActuel,
  GARB_SauvegardesEtArchives,
  GARB_Sauvegardes,
  GARB_Archives,
};

// The product the list is made for: it decides the archive masks.
enum TypeModeAffichageListeRestauration : uint8_t {
  MALR_VELMO,
  MALR_VELMOMONO,
  MALR_BRL,
  MALR_VELMOBRL,
  MALR_BRLVELMO
};

// The kinds of rows a mask gives (an exceptional archive is made before a
// base was put into service).
enum class TypeGenreLigneRestauration : uint8_t {
  BaseEnService = 0,
  Archive = 1,
  Sauvegarde = 2,
  ArchiveMiseEnService = 5
};

// One mask of the search: a full name on the server with "*" in its file name.
struct TypeMasqueRestauration {
  QString Masque;
  TypeGenreLigneRestauration Genre = TypeGenreLigneRestauration::Sauvegarde;
  bool AvecSousRepertoire = false;
};

// The masks for a base (R: its file name without extension), the backup and
// archive folders and the display mode, in search order: the three backup
// suffixes, the two archive ones, then the mode's archive masks; a mask in
// an empty folder is left out.
std::vector<TypeMasqueRestauration> MasquesRestauration(const QString& nomBaseSansExtension,
                                                        const QString& repertoireSauvegarde,
                                                        const QString& repertoireArchivage,
                                                        TypeModeAffichageListeRestauration mode);

// The folder of a server's file name, with its final separator ("\" or "/"),
// and the file name alone; the name is not a local path.
QString RepertoireFichierServeur(const QString& nomComplet);
QString NomFichierServeur(const QString& nomComplet);

class TInfosAffichageRestaurationBase {
 public:
  // nbLigneFixe: the fixed rows of the list; nbLigneFixeDansTable: how many
  // of them are rows of the table.
  TInfosAffichageRestaurationBase(IServiceInfosFichiersServeur* serviceInfosFichiers,
                                  IServiceRechercheSauvegardeArchivage* serviceRecherche,
                                  IAdminGestionArchivageSauvegarde* gestion, int32_t nbLigneFixe,
                                  int32_t nbLigneFixeDansTable, TypeModeAffichageListeRestauration mode);
  ~TInfosAffichageRestaurationBase();
  TInfosAffichageRestaurationBase(const TInfosAffichageRestaurationBase&) = delete;
  TInfosAffichageRestaurationBase& operator=(const TInfosAffichageRestaurationBase&) = delete;

  // Empties the table, sorts it by date then kind, and fills it: the base
  // in service (order 1, the card CarteIdentiteBaseEnMemoire gives), then
  // each file the search finds whose card the server gives (order i + 2),
  // the progress advancing by one for every file. An interruption by the
  // administrator stops the search; another error stops it too, keeps the
  // rows found and is kept as ErreurListe.
  void Actualiser(const QString& nomCompletBaseEnService, IProgression* progression,
                  TypeGenreAffichageRestaurationBase genre);

  int32_t NombreDeRestaurationBase() const;
  // The row at a position of the sort (1 first); false when there is none.
  bool AffichageDeLigneNumero(int32_t numero, TypeAffichageRestaurationBase& ligne) const;
  // The position of the table of a grid row, of a line selected in the list.
  int32_t Row2Ligne(int32_t row) const { return row + FNbLigneFixeDansTableAffichage - FNbLigneFixe + 1; }
  int32_t LigneSelectionnee2Ligne(int32_t ligneSelectionnee) const {
    return ligneSelectionnee + FNbLigneFixeDansTableAffichage;
  }
  // The column of that internal name; TCAC_Type when none has it.
  static TypeColonneAffichageRestaurationBase GetColonneDeNom(const QString& nom);
  static QString GetHintColonne(TypeColonneAffichageRestaurationBase colonne);

  TAffichageRestaurationBaseDynArray ColsTriRestaurationBase() const;
  void SetColsTriRestaurationBase(const TAffichageRestaurationBaseDynArray& colonnes);

  bool TraitementInterrompuParUtilisateur() const { return FTraitementInterrompuParUtilisateur; }
  // True when the search stopped on an error: the rows are those found before.
  bool ListeIncomplete() const { return !FErreurListe.isEmpty(); }
  const QString& ErreurListe() const { return FErreurListe; }
  TypeModeAffichageListeRestauration ModeAffichage() const { return FModeAffichage; }
  TAffichageRestaurationBase* TableAffichage() const { return FTableAffichage; }

 private:
  void RemplirTableRestauration(const QString& nomCompletBaseEnService, IProgression* progression);
  void AjouterLigneRestauration(TypeGenreLigneRestauration genre, const QString& nomComplet, TDateTime date,
                                const QString& carte, uint32_t numeroOrdre);

  IPtr<IServiceInfosFichiersServeur> FServiceInfosFichiersServeur;
  IPtr<IServiceRechercheSauvegardeArchivage> FServiceRechercheSauvegardeArchivage;
  IAdminGestionArchivageSauvegarde* FAdminGestionArchivageSauvegarde;
  TAffichageRestaurationBase* FTableAffichage;
  TypeGenreAffichageRestaurationBase FGenreAffichageRestaurationBase = GARB_SauvegardesEtArchives;
  int32_t FNbLigneFixe;
  int32_t FNbLigneFixeDansTableAffichage;
  TypeModeAffichageListeRestauration FModeAffichage;
  bool FTraitementInterrompuParUtilisateur = false;
  QString FErreurListe;
};

// Fills the row's count texts, name of origin and date from its card: "-"
// for every count without a card or with one that cannot be read; the
// card's write date replaces the row's when it is not 0.
void RemplirCompteursCarteIdentite(TypeAffichageRestaurationBase& ligne);

}  // namespace orvane
