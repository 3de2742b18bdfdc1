// The per-establishment part of the Brelcam transfer dialog
// (TFrameOptionsDBFPourExportENT): for a Brelcam hosted by the maker, each
// exported establishment's hosting number; for one installed by the school,
// the folder the server writes its export into. For the older versions and
// a base of several establishments the administrator also chooses one set
// of files for all or one per establishment, and which establishments are
// exported. Rows are built at run time and checked as they change; a row in
// error shows its reason as the hint of its warning controls, labels in red.
//
//   const int32_t hauteur = frame->Initialiser(choix, infos, TypeExportGenre::BrelcamHeberge, {}, true, [&] { ... });
//   frame->Activer(true);
//   frame->SetFiltres(conditions);
//   std::vector<uint32_t> echecs;
//   if (!frame->Enregistrer(infos->GetSujet(), echecs) && echecs.empty()) ...   // every row written
//
// Main thread only.
#pragma once

#include "application/services/gui_choix_fichier.h"
#include "foundation/base/textes_ressources.h"
#include "timetable/infos_export_velmo_vers_ent.h"
#include "ui/forms/fiches/cadre.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace orvane {

class TOvButton;
class TOvCheckBox;
class TOvEdit;
class TOvLabel;
class TOvRadioButton;
class TOvSkinPanel;

OV_TEXTE_RESSOURCE(SNoHebergement, "N° hébergement :");
OV_TEXTE_RESSOURCE_NOMME(SParcourirDbf, SParcourir, "Parcourir");
OV_TEXTE_RESSOURCE(SNoHebergementObligatoire, "N° d'hébergement obligatoire pour activer l'export");
OV_TEXTE_RESSOURCE(SUnSeulJeuPourEtablissements, "1 seul jeu de fichiers pour les %d établissements");
OV_TEXTE_RESSOURCE(SUnJeuParEtablissement, "1 jeu de fichiers par établissement");

// The row of a frame without a choice of sets, and the row of the single
// set for all establishments.
inline constexpr int32_t kCleLigneUnique = 2147483647;
inline constexpr int32_t kCleLigneTousEnsemble = 2147483646;

// One row's controls; those a row has not are null.
struct TypeComposantsEtabs {
  TOvLabel* RLabel = nullptr;          // the establishment's name
  TOvLabel* RLabelNoHeberg = nullptr;  // "N° hébergement :"
  TOvCheckBox* RCB = nullptr;          // export this establishment
  TOvEdit* REdit = nullptr;            // hosting number or folder
  TOvLabel* RLabelDejaHebrge = nullptr;
  TOvButton* RBtnParcourir = nullptr;
  // The controls that show the row's error.
  std::vector<QWidget*> RControlsWarn;
  // The field's establishment (the main one for the two special rows).
  uint32_t Numero = 0;
};

class TFrameOptionsDBFPourExportENT : public TOvSkinFrame {
 public:
  explicit TFrameOptionsDBFPourExportENT(QWidget* proprietaire = nullptr);

  using TOvSkinFrame::Initialiser;
  // Builds and loads the rows for the genre (10, 11: folders; 12, 13:
  // hosting numbers); answers the height the host must give the frame.
  int32_t Initialiser(IGUIChoixRepertoire* choixRepertoire, IExportVelmoVersENT_Kel* infoExportENT,
                      TypeExportGenre genre, const QString& explication, bool automatique,
                      std::function<void()> surModification);
  void Activer(bool actif);
  // The conditions written by the next Enregistrer.
  void SetFiltres(const TypeFiltresImportExport& filtres) { FFiltres = filtres; }

  bool UnSeulJeu() const;
  bool UnJeuParEtablissement() const;
  // The establishments whose export is set and valid; none while inactive.
  std::vector<uint32_t> EtablissementsAExporter() const;
  // The rows in error now (the check of all rows), by establishment.
  std::vector<uint32_t> EtablissementsEnErreur() const;
  // True when an enabled row of the active frame holds an invalid value:
  // then nothing is written. Otherwise writes every row and answers false,
  // the establishments whose write the server refused in echecs.
  bool Enregistrer(const QString& partenaire, std::vector<uint32_t>& echecs);

  // The "Parcourir" of a row.
  void Parcourir(int32_t cle);

  const std::map<int32_t, TypeComposantsEtabs>& Lignes() const { return FLignes; }
  TOvRadioButton* RBUnSeulJeu() const { return FRBUnSeulJeu; }
  TOvRadioButton* RBUnJeuParEtablissement() const { return FRBUnJeuParEtablissement; }
  TOvSkinPanel* PanelEtablissements() const { return FPanelEtablissements; }
  bool Actif() const { return FActif; }

 private:
  bool EstGenreHebergement() const;
  // The check of one text; the reason when invalid.
  bool TexteValide(const QString& texte, QString& erreur) const;
  bool LigneValide(int32_t cle) const;
  int32_t AjouterLigne(int32_t cle, uint32_t numero, int32_t haut, int32_t gauche, std::vector<QWidget*> warn);
  void MettreAJourActivation();
  void VerifierTout();

  TOvSkinPanel* FPanelEtablissements;
  TOvRadioButton* FRBUnSeulJeu = nullptr;
  TOvRadioButton* FRBUnJeuParEtablissement = nullptr;
  std::map<int32_t, TypeComposantsEtabs> FLignes;
  IPtr<IGUIChoixRepertoire> FChoixRepertoire;
  IPtr<IExportVelmoVersENT_Kel> FInfos;
  TypeExportGenre FGenre = TypeExportGenre::Brelcam;
  bool FAutomatique = true;
  bool FPlusieursJeuxPossibles = false;
  bool FActif = false;
  TypeFiltresImportExport FFiltres;
  QString FErreur;
  bool FVerificationEnCours = false;
  bool FChargement = false;
  std::function<void()> FSurModification;
};

}  // namespace orvane
