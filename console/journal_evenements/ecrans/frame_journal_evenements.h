// The event journal viewer's widgets: a list of dated events (date, level,
// category, message) read page by page from a journal source, with
// "Rafraîchir", the page arrows and the support button. The frame shows
// what TModeleJournalEvenements holds in the list control, whose columns
// take their cells, pictures and hints from the model; a wait form stands
// while a page loads.
//
//   auto* frame = new TFrameJournalDesEvenements(parent);
//   frame->Initialiser(source, {u"SECURITE"_qs}, {}, identite, nullptr, nullptr);
//
//   AfficherJournalEvenements(u"Journal"_qs, source, {}, {}, identite, nullptr, nullptr);   // modal
//
// Main thread only.
#pragma once

#include "console/journal_evenements/modele_journal_evenements.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"
#include "ui/lists/panneau/skin_liste.h"
#include "ui/lists/grille/table_elargissements_colonnes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE_UNITE(Fiche_JournalEvenements, RS_TitreFiche, "Journal des événements");
OV_TEXTE_RESSOURCE_UNITE(Fiche_JournalEvenements, RS_Fermer, "Fermer");
OV_TEXTE_RESSOURCE(SAucunEvenementAAfficher, "Aucun événement à afficher");

// The icon-font glyphs of the page arrows.
inline constexpr uint32_t kGlyphePrecedents = 59862;
inline constexpr uint32_t kGlypheSuivants = 59861;
// The picture of the support button.
inline constexpr char16_t kImageEnvoyerJournalSav[] = u"EnvoyerJournalSav";

class TFrameJournalDesEvenements;

// A column of the event list: the grid paints each row with the model's
// cell and picture of its column; Image and Hint give them by row (0 first).
class TInfoColonneListeEvenements : public TOvInfoColonneClientGraphique {
 public:
  TInfoColonneListeEvenements(TFrameJournalDesEvenements* frame, const TDescriptionColonneListeEvenements& colonne);

  void DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
  // What the grid paints for the row: the level's picture, else the text.
  TypeInfosCell InfosCellule(int32_t ligne, const QRect& rectangle);
  QIcon Image(int32_t ligne);
  TypeHintCellule Hint(int32_t ligne);

  TypeColListeEvenements Colonne() const { return FColonne; }

 private:
  TFrameJournalDesEvenements* FFrame;
  TypeColListeEvenements FColonne;
  bool FCentre;
};

class TFrameJournalDesEvenements : public TOvSkinFrame {
 public:
  // Adds controls of a subclass while the frame is built, into a layout
  // above the list (empty by default).
  using TypeControlesAdditionnels = std::function<void(QBoxLayout* haut)>;

  // Builds the buttons and the columns, and shows an empty list until a
  // source is given.
  explicit TFrameJournalDesEvenements(QWidget* parent = nullptr);
  TFrameJournalDesEvenements(QWidget* parent, const TypeControlesAdditionnels& controlesAdditionnels);
  ~TFrameJournalDesEvenements() override;

  // Keeps the source and the rest, hides "Categorie" with exactly one
  // category, and loads the first page.
  void Initialiser(ISourceJournalEvenements* source, const QStringList& categories,
                   const TypeTableauChampsDescripteur& descripteur, IInformationApplication* informationApplication,
                   IInterface* sessionsHttp, IInterface* attente);

 protected:
  // The frame's creation hook stays reachable beside the loader above.
  using TOvSkinFrame::Initialiser;

 public:
  // Reloads the current page; subclasses extend it.
  virtual void Actualiser();
  // The reload as the refresh service calls it.
  IActualisable* Actualisable() const { return FModele; }
  // The width that the shown columns need.
  int LargeurColonnes() const;

  TModeleJournalEvenements* Modele() const { return FModele; }
  TOvSkinListe* ListeEvenements() const { return FListe; }
  // The message the list shows in its empty area.
  const QString& MessageZoneVide() const { return FListe->MessageZoneVide(); }
  void SetMessageZoneVide(const QString& message) { FListe->SetMessageZoneVide(message); }
  // The column of that kind.
  TInfoColonneListeEvenements* Colonne(TypeColListeEvenements colonne) const;
  QWidget* PanelBoutons() const { return FPanelBoutons; }
  QWidget* PanelNavigation() const { return FPanelNavigation; }
  QPushButton* BtnRafraichir() const { return FBtnRafraichir; }
  TOvFlatBoutonImage* BtnPrecedent() const { return FBtnPrecedent; }
  TOvFlatBoutonImage* BtnSuivant() const { return FBtnSuivant; }
  TOvFlatBoutonImage* BtnAssistance() const { return FBtnAssistance; }
  QLabel* LibellePage() const { return FLibellePage; }

 protected:
  // Shows the model's page: rows, label, arrows, empty-area message; run
  // after every load.
  virtual void Afficher();
  void resizeEvent(QResizeEvent* event) override;

 private:
  void EnvoyerAssistance();
  // "Message" back at its width, then the grid's spare width to it.
  void Elargir();

  TModeleJournalEvenements* FModele;
  IPtr<IActualisable> FGardeModele;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IInterface> FSessionsHttp;
  IPtr<IInterface> FAttente;
  TOvSkinListe* FListe;
  TTableElargissementsColonnes FElargissements;
  QWidget* FPanelBoutons;
  QPushButton* FBtnRafraichir;
  QWidget* FPanelNavigation;
  TOvFlatBoutonImage* FBtnPrecedent;
  QLabel* FLibellePage;
  TOvFlatBoutonImage* FBtnSuivant;
  TOvFlatBoutonImage* FBtnAssistance;
};

// Shows the journal in a resizable general dialog box with that title and
// "Fermer", owned by the form that is to own dialogs; true.
bool AfficherJournalEvenements(const QString& titre, ISourceJournalEvenements* source, const QStringList& categories,
                               const TypeTableauChampsDescripteur& descripteur,
                               IInformationApplication* informationApplication, IInterface* sessionsHttp,
                               IInterface* attente);

// The modal window "Journal des événements": the frame and "Fermer" (modal
// result OK); resizable, at least 600 by 230, centred on the main form.
class TFicheModaleJournalEvenements : public TOvSkinForm {
 public:
  // Owned by the form that is to own dialogs when no owner is given.
  explicit TFicheModaleJournalEvenements(QWidget* proprietaire = nullptr);

  // Initialises the frame, takes the width that the columns need and shows
  // the window modally; its modal result (kResultatOk for "Fermer").
  int32_t AfficherJournal(ISourceJournalEvenements* source, const QStringList& categories,
                          const TypeTableauChampsDescripteur& descripteur,
                          IInformationApplication* informationApplication, IInterface* sessionsHttp,
                          IInterface* attente);

  TFrameJournalDesEvenements* Frame() const { return FFrame; }
  QPushButton* BtnFermer() const { return FBtnFermer; }

 private:
  TFrameJournalDesEvenements* FFrame;
  QPushButton* FBtnFermer;
};

}  // namespace orvane
