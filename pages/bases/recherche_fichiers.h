// The widget-free half of the file search dialog ("Rechercher une base"):
// the rule that matches a file name against the extension box's text, the
// entries of that box, the depth-first scan of a folder of the console's
// machine, the table of found files with its four sort orders, the status
// text and the dialog's stored parameters ("RechercheFichiers").
//
//   TParcoursFichiers parcours;
//   parcours.Correspond = [&](const QString& nom) { return NomCorrespondAuxExtensions(nom, texte); };
//   parcours.SurFichier = [&](const TypeLigne& l) { table->AjouterArticle(l); };
//   parcours.Pomper = [&] { TraiterUnTourDEvenements(attente); };
//   parcours.Parcourir(u"/home/moi/"_qs);
//
// Main thread only (the scan hands control to Pomper after each entry).
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/date_time.h"
#include "serialisation/typeinfo/declarations_valeurs.h"
#include "serialisation/typeinfo/infos_type.h"
#include "tables/xi.h"

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

class IAttente;
class IPersistanceParametresApplicatif;

OV_TEXTE_RESSOURCE(SFichiersTrouvesSur, "fichier(s) trouvé(s) sur");
OV_TEXTE_RESSOURCE(SDossiersParcourus, "dossiers parcourus.");
OV_TEXTE_RESSOURCE(SDossiersParcourusStoppee, "dossiers parcourus (recherche stoppée...)");

// The element of the settings and its version.
inline constexpr char16_t kNoeudRechercheFichiers[] = u"RechercheFichiers";
inline constexpr int32_t kVersionRechercheFichiers = 1;
// The longest folder history.
inline constexpr int32_t kMaxHistoRepertoires = 20;

// Opens a file that the search found; the product family's server model implements it.
class IActionFichierTrouve : public virtual IInterface {
 public:
  OV_INTERFACE(IActionFichierTrouve, IInterface, "{597BA75D-6756-4EDE-88BA-6682AE257F9D}")
  // True when the file was taken in hand.
  virtual bool OuvrirFichierTrouve(const QString& chemin) = 0;
};

// True for the system's pseudo file systems (/proc, /sys, /dev and below),
// which no search enters.
bool EstDossierSystemeVirtuel(const QString& chemin);

// Whether the name matches the extension box's text: its extension (from
// the last dot) written "*.ext;" in the text, or for a ".zip" a name ending
// in ".arch.zip" or ".sauv.zip" whose mask is in the text; case ignored.
bool NomCorrespondAuxExtensions(const QString& nom, const QString& texteExtensions);

// The entries of the extension box: "*" + each extension, then (with more
// than one) the combined entry of the distinct masks joined by ";"; the
// entry equal to the stored text selected, else the first.
struct TypeEntreesExtensions {
  QStringList Entrees;
  int32_t Selection = -1;
};
TypeEntreesExtensions ConstruireEntreesExtensions(const QStringList& extensions, const QString& texteMemorise);

// "%d fichier(s) trouvé(s) sur %d dossiers parcourus." or "... (recherche stoppée...)".
QString TexteStatutRecherche(int32_t fichiers, int32_t dossiers, bool stoppee);

// One found file.
struct TypeLigne {
  QString Nom;
  // The folder, with a trailing separator.
  QString Dossier;
  int64_t Taille = 0;
  // Local time.
  TDateTime DateModif = 0;

  QString Chemin() const { return Dossier + Nom; }
};

// A date-time of the local clock and back.
TDateTime QDateTimeEnDateTime(const QDateTime& date);
QDateTime DateTimeEnQDateTime(TDateTime date);
// The texts of a row: the size as TFile::TailleEnChaine gives it, the date and time.
QString TexteTailleLigne(const TypeLigne& ligne);
QString TexteDateLigne(const TypeLigne& ligne);

// The found files with four non-unique orders: by name and by folder (case
// ignored, in the user's locale), by size, by date.
class TXiLigne : public TXi<TypeLigne> {
 public:
  TXiLigne();
  // 0 name, 1 folder, 2 size, 3 date; none outside.
  TIndexComparaison<TypeLigne>* Index(int32_t colonne) const;
  // The article numbers, or the rows, in the order of the column's index.
  std::vector<Cardinal> Numeros(int32_t colonne);
  std::vector<TypeLigne> Lignes(int32_t colonne);

 private:
  TIndexComparaison<TypeLigne>* FIndex[4] = {};
};

// The depth-first scan of a folder: folders whose name begins with "." or
// "$Recycle" (any case), links and the system's pseudo file systems are not
// entered; each matching file is handed to SurFichier; Pomper runs after
// each entry, and the scan stops at the next entry once Arreter was called.
// A folder that cannot be listed is counted and skipped.
class TParcoursFichiers {
 public:
  std::function<bool(const QString& nom)> Correspond;
  std::function<void(const TypeLigne& ligne)> SurFichier;
  std::function<void()> Pomper;

  // dossier: a folder of this machine; the counters start from 0.
  void Parcourir(const QString& dossier);
  void Arreter() { FArret = true; }
  bool Arrete() const { return FArret; }
  int32_t NombreFichiers() const { return FFichiers; }
  int32_t NombreDossiers() const { return FDossiers; }

 private:
  void ParcourirDossier(const QByteArray& dossier);

  int32_t FFichiers = 0;
  int32_t FDossiers = 0;
  bool FArret = false;
};

// One turn of the pending events through the application's wait (so the
// scan counts as a wait: main-loop jobs do not run inside it); nothing
// without a wait.
void TraiterUnTourDEvenements(IAttente* attente);

// Where the dialog opens: the stored bounds clipped to the desktop's
// available area; false (centre it) when no top is stored.
bool BornesDialogueMemorisees(const QRect& memorisees, const QRect& bureau, QRect& bornes);

// The dialog's stored parameters, read at creation from the settings store
// (none: they start empty and are never saved).
class TStockageParametresRechercherBases {
 public:
  explicit TStockageParametresRechercherBases(IPersistanceParametresApplicatif* persistance);
  ~TStockageParametresRechercherBases();

  // Saves the element when something changed since the last save.
  void SauverSiNecessaire();
  // Puts the folder first (at most 20 kept); false when nothing changed:
  // already first, or present elsewhere with sansSelectionner.
  bool AjouterRepertoire(const QString& repertoire, bool sansSelectionner);
  void SetExtensions(const QString& extensions);
  // The bounds as the dialog has them now.
  void MemoriserDimensions(const QRect& bornes);

  const QStringList& HistoRepertoires() const { return FHistoRepertoires; }
  const QString& Extensions() const { return FExtensions; }
  // 0 each when none is stored.
  QRect Dimensions() const { return QRect(FLeft, FTop, FWidth, FHeight); }
  bool Modifie() const { return FModification; }

 private:
  void Lire();

  IPtr<IPersistanceParametresApplicatif> FPersistance;
  bool FModification = false;
  QStringList FHistoRepertoires;
  QString FExtensions;
  int32_t FTop = 0;
  int32_t FLeft = 0;
  int32_t FHeight = 0;
  int32_t FWidth = 0;
};

}  // namespace orvane

OV_DECRIRE_ENREGISTREMENT(orvane::TypeLigne, "TypeLigne", OV_CHAMP(orvane::TypeLigne, Nom),
                          OV_CHAMP(orvane::TypeLigne, Dossier), OV_CHAMP(orvane::TypeLigne, Taille),
                          OV_CHAMP(orvane::TypeLigne, DateModif))
