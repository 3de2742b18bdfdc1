// The rows of the per-establishment destinations of an export: below a
// check box of the export frame, one row per establishment of the base with
// its name and a field for its URL or its directory, checked as the user
// types (a row in error has its name in red, with the reason as hint). A
// table of rows reads and writes the per-establishment export settings,
// kept by establishment number.
//
//   TTableauSaisieURLPourLesEtablissements urls(panneau, 0, export, [&] { MettreAJourBoutons(); });
//   urls.Initialiser(parametres);
//   urls.Activer(true);
//   if (urls.EstOK()) urls.Finaliser(socle, true, parametres);
//
// Main thread only.
#pragma once

#include "application/services/gui_choix_fichier.h"
#include "foundation/base/textes_ressources.h"
#include "timetable/infos_export_velmo_vers_ent.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace orvane {

class TOvEdit;
class TOvFlatBoutonImage;
class TOvLabel;
class TOvSkinPanel;

OV_TEXTE_RESSOURCE(SExporterDans, "Exporter dans :");
OV_TEXTE_RESSOURCE(SUrlMalFormee, "URL mal formée (doit commencer par \"https://\" ou \"http://\")");
OV_TEXTE_RESSOURCE(SUrlObligatoireEtablissement, "URL obligatoire pour activer l'export de cet établissement");
OV_TEXTE_RESSOURCE(SRepertoireInaccessible, "Répertoire inexistant ou inaccessible en écriture");
OV_TEXTE_RESSOURCE(SRepertoireObligatoireEtablissement,
                   "Répertoire obligatoire pour activer l'export de cet établissement");

// The export settings of each establishment, by number.
using TypeTableParamEtab = std::map<uint32_t, TypeExportationNewPourENT>;

// One establishment's row: a panel 40 pixels high with the name and the field.
class TSaisiePourUnEtablissement {
 public:
  TSaisiePourUnEtablissement(QWidget* parent, int32_t top, uint32_t numeroEtablissement, const QString& etablissement,
                             const QString& valeurInitiale, std::function<void()> faireSurModification);
  // Frees the panel, its label and field.
  virtual ~TSaisiePourUnEtablissement();
  TSaisiePourUnEtablissement(const TSaisiePourUnEtablissement&) = delete;
  TSaisiePourUnEtablissement& operator=(const TSaisiePourUnEtablissement&) = delete;

  // Checks the value, shows the verdict, then tells the table.
  virtual void Verifier() = 0;
  // Enables or disables the row, then checks it.
  virtual void Activer(bool active);

  // The field's text without leading and trailing blanks and control characters.
  QString GetLaValeurSaisie() const;
  void SetLaValeurSaisie(const QString& valeur);
  int32_t GetHauteur() const;
  uint32_t Etab() const { return FEtab; }
  bool EstOK() const { return FEstOK; }
  TOvLabel* Label() const { return FLabel; }
  TOvEdit* Edit() const { return FEdit; }

 protected:
  // The verdict: the name in black, or in red with the hint.
  void Afficher(bool ok, const QString& hint);

  uint32_t FEtab;
  TOvSkinPanel* FPanel;
  TOvLabel* FLabel;
  TOvEdit* FEdit;
  bool FEstOK = false;
  std::function<void()> FAFaire;
};

// A row whose value is a URL.
class TSaisieURLPourUnEtablissement : public TSaisiePourUnEtablissement {
 public:
  using TSaisiePourUnEtablissement::TSaisiePourUnEtablissement;
  // Not empty, and beginning with "https://" or "http://" whatever the case.
  static bool EstUneURLValide(const QString& urlParam);
  void Verifier() override;
};

// A row whose value is a directory of the administered server, chosen
// with the browse button.
class TSaisiePathPourUnEtablissement : public TSaisiePourUnEtablissement {
 public:
  TSaisiePathPourUnEtablissement(QWidget* parent, int32_t top, uint32_t numeroEtablissement,
                                 const QString& etablissement, const QString& valeurInitiale,
                                 std::function<void()> faireSurModification, IGUIChoixRepertoire* choixDir);
  void Verifier() override;
  void Activer(bool active) override;
  TOvFlatBoutonImage* Bouton() const { return FBouton; }
  // The browse button's click: the chooser on the field's folder.
  void Choisir();

 private:
  TOvFlatBoutonImage* FBouton;
  IPtr<IGUIChoixRepertoire> FChoixDir;
};

// The rows of every establishment, one below the other from a top.
class TTableauSaisiePourLesEtablissements {
 public:
  TTableauSaisiePourLesEtablissements(int32_t hauteur, IExportVelmoVersENT* infoExportENT,
                                      std::function<void()> faireSiChange);
  virtual ~TTableauSaisiePourLesEtablissements();

  // Puts each known establishment's value in its row.
  virtual void Initialiser(const TypeTableParamEtab& tableParamEtab) = 0;
  // Writes each known establishment's settings: the platform, one
  // destination per establishment, the switch, and the row's value when
  // acceptable (else empty).
  virtual void Finaliser(const QString& socleENT, bool exportActif, TypeTableParamEtab& tableParamEtab) = 0;
  void Activer(bool active);

  // At least one row is acceptable.
  bool EstOK() const { return FEstOK; }
  // The table's bottom.
  int32_t Hauteur() const { return FHauteur; }
  const std::vector<std::unique_ptr<TSaisiePourUnEtablissement>>& Saisies() const { return FSaisies; }

 protected:
  // One row per establishment, in the export state's order.
  void Construire(
      const std::function<std::unique_ptr<TSaisiePourUnEtablissement>(uint32_t, const QString&, int32_t)>& creerLigne);
  void SurChangementLigne();
  // The action on each row whose establishment has settings.
  void PourChaqueLigneConnue(
      const TypeTableParamEtab& tableParamEtab,
      const std::function<void(TSaisiePourUnEtablissement&, const TypeExportationNewPourENT&)>& action);
  // The settings of each row whose establishment has some: the platform,
  // one destination per establishment of that kind, the switch, then the
  // row's value as valeur writes it.
  void Ecrire(const QString& socleENT, bool exportActif, TypeExportDestination destination,
              TypeTableParamEtab& tableParamEtab,
              const std::function<void(const TSaisiePourUnEtablissement&, TypeExportationNewPourENT&)>& valeur);

  std::vector<std::unique_ptr<TSaisiePourUnEtablissement>> FSaisies;
  bool FEstOK = false;
  IPtr<IExportVelmoVersENT> FInfoExportENT;
  int32_t FHauteur;
  std::function<void()> FAFaireSiChange;
};

class TTableauSaisieURLPourLesEtablissements : public TTableauSaisiePourLesEtablissements {
 public:
  TTableauSaisieURLPourLesEtablissements(QWidget* parent, int32_t hauteur, IExportVelmoVersENT* infoExportENT,
                                         std::function<void()> faireSiChange);
  void Initialiser(const TypeTableParamEtab& tableParamEtab) override;
  void Finaliser(const QString& socleENT, bool exportActif, TypeTableParamEtab& tableParamEtab) override;
};

class TTableauSaisiePathPourLesEtablissements : public TTableauSaisiePourLesEtablissements {
 public:
  TTableauSaisiePathPourLesEtablissements(QWidget* parent, int32_t hauteur, IExportVelmoVersENT* infoExportENT,
                                          std::function<void()> faireSiChange, IGUIChoixRepertoire* choixRepertoire);
  void Initialiser(const TypeTableParamEtab& tableParamEtab) override;
  void Finaliser(const QString& socleENT, bool exportActif, TypeTableParamEtab& tableParamEtab) override;
};

}  // namespace orvane
