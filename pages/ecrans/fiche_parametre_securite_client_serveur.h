// The client-server security page (TFicheParametreSecuriteClientServeur):
// three tabs, "Gestion des adresses" (the default rule, the seven address
// lists, the application filtering with its interdiction boxes, the level's
// track bar and its descriptions), "Voir les connexions" (the control
// panel over the cache, loaded each time the tab is shown) and "Journal des
// évènements de sécurité"
// (the journal frame over the server's security journal). The widgets
// mirror TModeleParametreSecuriteClientServeur, which loads and sends the
// settings; every change is sent at once, there is no validate button.
//
// TFicheParametreSecuriteClientServeurAS is the page of an administered
// server, made by TInstanciateurFrameParametreSecuriteClientServeurAS and
// refreshed with the server's normal list:
//
//   InstallerEcransParametresSecurite();   // the server models' places, before the console runs
//
// Main thread only.
#pragma once

#include "console/serveurs/affichage_as.h"
#include "console/journal_evenements/ecrans/frame_journal_evenements.h"
#include "pages/ecrans/frame_cp_panneau_controle_securite_client_serveur.h"
#include "pages/publication/modele_parametre_securite_client_serveur.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <array>
#include <cstdint>

namespace orvane {

class TFicheParametreSecuriteClientServeur;
class TGestionServeurAdministre;
class TGestionCacheParametresSecurite;
class TOvTrackBar;

// The help identifier of the page.
inline constexpr char16_t kAideParametresSecurite[] = u"MFicheParametresSecurite";

// One column of one of the lists: its cells drawn by the page, its edit
// handed to the page with the list.
class TInfoColonneListeCommune : public TOvInfoColonneSuppressionDefinirColonnesAEradiquer {
 public:
  explicit TInfoColonneListeCommune(TFicheParametreSecuriteClientServeur* page) : FPage(page) {}
  // indexNom: 0 "ColIP1", 1 "ColPrefixe", 2 "ColIP2"; titled "De" for the
  // first, "A" for the others.
  static TInfoColonneListeCommune* CreateCol(TFicheParametreSecuriteClientServeur* page, TOvSkinListe* liste,
                                             int32_t indexNom, int32_t largeur, const QString& hint);

  void DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
  // The list shows the page's creation text as its creation caption.
  void DessinerCelluleCreation(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
  void AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& toucheFinale,
                                 bool& continuerEdition) override;

 private:
  TFicheParametreSecuriteClientServeur* FPage;
};

class TFicheParametreSecuriteClientServeur : public TOvSkinFrame {
 public:
  explicit TFicheParametreSecuriteClientServeur(QWidget* proprietaire = nullptr);
  ~TFicheParametreSecuriteClientServeur() override;

  // Once, right after construction: the model over the cache, the control
  // panel with its two events, the journal frame (category "SECURITE", no descriptor),
  // the texts, the load, and the save as the modification handler.
  void Initialiser(TGestionCacheParametresSecurite* cache, IInformationApplication* informationApplication,
                   IInterface* identite1, IInterface* identite2, uint32_t ensembleApplications,
                   const QString& identifiantAide);

 protected:
  // The frame's creation hook stays reachable beside the set-up above.
  using TOvSkinFrame::Initialiser;

 public:
  // Reloads and shows the settings unless an input is in progress.
  void Actualiser() { FModele->Actualiser(); }
  // Shows the model's values: the controls, the mode texts, the lists.
  void AfficherValeurs();
  void ActualiserMode();
  void AjusterNombreLignes();

  TModeleParametreSecuriteClientServeur* Modele() const { return FModele; }
  TOvPanelTitre* PanelTitre() const { return FPanelTitre; }
  TOvPageControl* PageControl() const { return FPageControl; }
  QRadioButton* RadioInterdireParDefaut() const { return FRadioInterdire; }
  QRadioButton* RadioControlerParDefaut() const { return FRadioControler; }
  QLabel* LabelInfoFonctionnementMode() const { return FLabelInfoMode; }
  QLabel* LabelListe(TypeListeAdressesSecurite liste) const { return FLabelsListes[liste]; }
  QLabel* LabelInfoControlees() const { return FLabelInfoControlees; }
  TOvSkinListe* Liste(TypeListeAdressesSecurite liste) const { return FListes[liste]; }
  QWidget* PanelApplication(TypeListeAdressesSecurite liste) const {
    return FPanelsApplications[liste - kPremiereListeApplication];
  }
  QCheckBox* CaseFiltrage() const { return FCaseFiltrage; }
  QGroupBox* GroupeApplications() const { return FGroupeApplications; }
  QCheckBox* CaseInterdiction(int32_t caseParam) const { return FCases[static_cast<size_t>(caseParam)]; }
  QGroupBox* GroupeNiveau() const { return FGroupeNiveau; }
  QSlider* TrackBarNiveau() const;
  QLabel* LabelNiveau(int32_t niveau) const { return FLabelsNiveaux[static_cast<size_t>(niveau - 1)]; }
  QLabel* LabelTitreNiveau() const { return FLabelTitreNiveau; }
  QLabel* LabelDescription(int32_t i) const { return FLabelsDescriptions[static_cast<size_t>(i)]; }
  QWidget* PanelVoirLesConnexions() const { return FPanelVoirConnexions; }
  TFrameCP_PanneauControleSecuriteClientServeur* PanneauControle() const { return FPanneauControle; }
  TFrameJournalDesEvenements* FrameJournal() const { return FFrameJournal; }

 protected:
  // The lists' handlers, called by their columns.
  friend class TInfoColonneListeCommune;
  // The index of the list of that grid, and the kind of the entries it shows.
  int32_t IndexListe(const TOrvaneListe* listeParam) const;
  TypeParametreSecuriteClientServeur GenreDe(const TOrvaneListe* liste) const;
  // The cell of the grid's column and row (1 the creation row, data from 2).
  void EditerCellule(TOrvaneListe* liste, int32_t colonne, int32_t row, bool& continuer);

 private:
  void Construire();
  void InitialiserTextes(const QString& identifiantAide);
  void InitialiserColonnes();
  void ChangerLeNiveauDeSecurite();
  void AfficherNiveau(int32_t niveau);
  void ChangerOnglet(int32_t index);
  // The control panel's two events: a reload from the cache; the server's
  // suspensions lifted, then the cache refreshed so that the reload shows
  // them gone.
  void PanneauControleSurRafraichir();
  void PanneauControleSurViderListeIPSuspendues();
  // The track bar's level and the cache's workstations to the control panel.
  void ActualiserPanneauControle();

  TModeleParametreSecuriteClientServeur* FModele = nullptr;
  TOvPanelTitre* FPanelTitre;
  TOvPageControl* FPageControl;
  QWidget* FOngletAdresses;
  QWidget* FOngletConnexions;
  QWidget* FOngletJournal;
  QRadioButton* FRadioInterdire;
  QRadioButton* FRadioControler;
  QLabel* FLabelInfoMode;
  QLabel* FLabelInfoPrivilegiees;
  QLabel* FLabelInfoControlees;
  std::array<QLabel*, kNombreListesAdressesSecurite> FLabelsListes{};
  std::array<TOvSkinListe*, kNombreListesAdressesSecurite> FListes{};
  std::array<QWidget*, kNombreListesAdressesSecurite - kPremiereListeApplication> FPanelsApplications{};
  QCheckBox* FCaseFiltrage;
  QGroupBox* FGroupeApplications;
  QLabel* FLabelInterdirePour;
  std::array<QCheckBox*, kNombreCasesInterdiction> FCases{};
  QGroupBox* FGroupeNiveau;
  TOvTrackBar* FTrackBar;
  std::array<QLabel*, 4> FLabelsNiveaux{};
  QLabel* FLabelTitreNiveau;
  std::array<QLabel*, 3> FLabelsDescriptions{};
  QWidget* FPanelVoirConnexions;
  TFrameCP_PanneauControleSecuriteClientServeur* FPanneauControle = nullptr;
  QWidget* FPanelJournal;
  TFrameJournalDesEvenements* FFrameJournal = nullptr;
};

// The page of an administered server: the model over the cache registered
// on the server, refreshed with the server's normal list while it lives.
class TFicheParametreSecuriteClientServeurAS : public TFicheParametreSecuriteClientServeur {
 public:
  TFicheParametreSecuriteClientServeurAS(QWidget* proprietaire, TGestionServeurAdministre* entite,
                                         IInterface* identite1, IInterface* identite2, uint32_t ensembleApplications,
                                         const QString& identifiantAide);
  ~TFicheParametreSecuriteClientServeurAS() override;

  TGestionServeurAdministre* Entite() const { return FEntite; }

 private:
  TGestionServeurAdministre* FEntite;
};

class TInstanciateurFrameParametreSecuriteClientServeurAS : public TInstanciateurFrameAS {
 public:
  TInstanciateurFrameParametreSecuriteClientServeurAS(TGestionServeurAdministre* serveur, IInterface* identite1,
                                                      IInterface* identite2, uint32_t ensembleApplications,
                                                      const QString& identifiantAide);

  // The page for the server; another entity raises EInvalidCast.
  QWidget* CreerFrame(QWidget* proprietaire) override;

  uint32_t EnsembleApplications() const { return FEnsembleApplications; }
  const QString& IdentifiantAide() const { return FIdentifiantAide; }

 private:
  IPtr<IInterface> FIdentite1;
  IPtr<IInterface> FIdentite2;
  uint32_t FEnsembleApplications;
  QString FIdentifiantAide;
};

// The product-family models' places of the security page: the cache (kinds
// 2) and the page's factory (the model's OptionsPageSecurite as the
// application set, "MFicheParametresSecurite").
void InstallerEcransParametresSecurite();

}  // namespace orvane
