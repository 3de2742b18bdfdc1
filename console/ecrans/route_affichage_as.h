// The road from a page tab to a page on screen. The main window lends it a
// host (IHoteAffichageAS: the window that owns the frames, the page area,
// the deferred-job queue, whether it is changing the page itself) and its
// bar of page tabs; the road shows an entity's pages on the bar
// (AfficherEntite) and, when a tab becomes current, queues a job on the
// main-loop list that shows the page later, once no input is being left
// and the window is not busy changing the page (AfficherPage):
//
//   TRouteAffichageAS route(hote, barre);
//   route.AfficherEntite(entite);    // its current page, or the last one, through a job
//
// A page shows its frame, made anew by its factory at each showing; a
// locked entity's page or a page without factory shows only its caption;
// an entity that is not available shows its unavailability text. A frame
// that fails to build is freed and the area stays empty. Main thread only.
#pragma once

#include "console/serveurs/affichage_as.h"
#include "console/serveurs/entite_administrable.h"

#include <QPointer>
#include <QScrollArea>
#include <QSize>
#include <QString>

#include <memory>

class QLabel;

namespace orvane {

class TOvHTMLViewer;

class IGestionTraitementDiffere;
class TOvControleCollectionAffichageAS;

// The page area: a scrolled panel that holds one frame, or a caption, or
// the unavailability text.
class TZonePageAS : public QScrollArea {
 public:
  explicit TZonePageAS(QWidget* parent = nullptr);

  // Frees the frame and hides the texts.
  void Vider();
  // Only the page's caption.
  void AfficherLibelle(const QString& libelle);
  // The entity's unavailability text, centred: plain, or an HTML fragment
  // shown by the viewer that loads nothing.
  void AfficherTexteInaccessible(const QString& texte);
  // Takes the frame: the panel takes the larger of the frame's natural size
  // and the visible area, and the frame fills it.
  void PlacerFrame(QWidget* frame);

  QWidget* Frame() const { return FFrame; }
  // The skinned panel that holds the frame and the texts (the window gives
  // it the skin data of slot 1).
  QWidget* Panneau() const { return FPanneau; }
  QLabel* Texte() const { return FTexte; }
  // The viewer of an unavailability text given as HTML (it loads nothing).
  TOvHTMLViewer* Visionneuse() const { return FVisionneuse; }
  // The text shown (caption or unavailability text, plain); empty when a
  // frame or nothing is shown.
  QString TexteAffiche() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Ajuster();

  QWidget* FPanneau;
  QLabel* FTexte;
  TOvHTMLViewer* FVisionneuse;
  QPointer<QWidget> FFrame;
  QSize FTailleFrame;
};

// What the main window lends the road.
class IHoteAffichageAS {
 public:
  virtual ~IHoteAffichageAS() = default;
  // The owner of the frames.
  virtual QWidget* FenetreAffichage() = 0;
  virtual TZonePageAS* ZonePage() = 0;
  // The queue of the jobs that show pages (main-loop list).
  virtual IGestionTraitementDiffere* GestionTraitementDiffere() = 0;
  // True while the window changes the page: the jobs wait.
  virtual bool ChangementAffichageEnCours() = 0;
  // Set by the road for the time it shows a page.
  virtual void SetChangementAffichageEnCours(bool enCours) = 0;
};

class TRouteAffichageAS {
 public:
  // Hooks the bar's OnChangementAffichageAS; the host and the bar outlive the road.
  TRouteAffichageAS(IHoteAffichageAS* hote, TOvControleCollectionAffichageAS* barre);
  ~TRouteAffichageAS();

  // Takes the previous entity's pages off the bar and frees its frame; then
  // tells the entity that the bar shows it, enables the bar only while the
  // entity is available and gives it the entity's pages (a current page
  // kept or chosen, then shown through a job). A disabled bar: the
  // unavailability text. Null: nothing shown.
  void AfficherEntite(TEntiteAdministrable* entite);
  TEntiteAdministrable* EntiteAffichee() const { return FEntite.get(); }
  // Shows the page (null: none) now, as the job does; the host's page
  // change is in progress meanwhile.
  void AfficherPage(TAffichageAS* page);
  // Queues the job that shows the page.
  void DemanderAffichage(TAffichageAS* page);

 private:
  IHoteAffichageAS* FHote;
  TOvControleCollectionAffichageAS* FBarre;
  IPtr<TEntiteAdministrable> FEntite;
  // Shared with the queued jobs, which do nothing once the road is gone.
  std::shared_ptr<TRouteAffichageAS*> FVivante;
};

}  // namespace orvane
