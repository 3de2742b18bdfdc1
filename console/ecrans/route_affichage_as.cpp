/*
 * Shows the pages of an administrable entity in a scrolled area, one at a time. A tab change on
 * the bar reaches DemanderAffichage, which queues a job; the main loop polls that job until no
 * input is in progress and the host is not changing the page, and the job then calls AfficherPage.
 * AfficherPage empties the area and fills it with the unavailability text, a caption or a frame
 * fresh from the page's factory. The road and its jobs share a small cell holding the road's
 * address; jobs hold it weakly, so they lapse when the road dies.
 */
#include "console/ecrans/route_affichage_as.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "console/ecrans/controle_collection_affichage_as.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/base/format.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/html/visionneuse_html.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace orvane {

Q_LOGGING_CATEGORY(lcRouteAffichage, "orvane.console.affichage")

OV_TEXTE_RESSOURCE(SPageNonConstruite, "La page %s n'a pu être construite : %s");

namespace {

// The job that shows a page once the input is left and the window is free.
class TTraitementDiffereAffichagePageAS : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  TTraitementDiffereAffichagePageAS(TAffichageAS* page, IHoteAffichageAS* hote, std::weak_ptr<TRouteAffichageAS*> route)
      : TTraitementDiffereAbonneEntiteAdministrable(page->Entite()),
        FPage(page),
        FHote(hote),
        FRoute(std::move(route)) {}

  TypeEtatTraitementDiffere GetEtatExecution(bool applicationTerminee) override {
    // Tested before FHote is touched: the host is only known to outlive the road, so a job whose
    // road is gone must not call it.
    if (applicationTerminee || !Entite() || FRoute.expired()) return etdAbandon;
    if (TSingletonGestionSaisies::EstEnSaisie()) {
      // Leaving the input may change the state the job depends on, so it does not run in this
      // pass; the next poll tests everything again.
      TSingletonGestionSaisies::SortirSiEnSaisie(false);
      return etdEnAttente;
    }
    return FHote->ChangementAffichageEnCours() ? etdEnAttente : etdPret;
  }

  bool Executer() override {
    if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return true;
    // The lock keeps the cell alive, not the road itself.
    if (const std::shared_ptr<TRouteAffichageAS*> route = FRoute.lock()) (*route)->AfficherPage(FPage);
    return true;
  }

 private:
  // Lives as long as its entity, which the job watches.
  TAffichageAS* FPage;
  IHoteAffichageAS* FHote;
  std::weak_ptr<TRouteAffichageAS*> FRoute;
};

}  // namespace

TZonePageAS::TZonePageAS(QWidget* parent)
    : QScrollArea(parent),
      FPanneau(new TOvSkinPanel()),
      FTexte(new QLabel(FPanneau)),
      FVisionneuse(new TOvHTMLViewer(FPanneau)) {
  // Ajuster sizes the panel itself, so the scroll area must not resize it.
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);
  setWidget(FPanneau);
  FTexte->setWordWrap(true);
  FTexte->setOpenExternalLinks(false);
  FTexte->setTextFormat(Qt::PlainText);
  FTexte->hide();
  FVisionneuse->setFrameShape(QFrame::NoFrame);
  FVisionneuse->SetRemoveScroll(true);
  FVisionneuse->hide();
  Ajuster();
}

void TZonePageAS::Vider() {
  // FFrame is a QPointer: a frame already destroyed elsewhere reads as null here, and the delete
  // does nothing.
  delete FFrame.data();
  FFrame = nullptr;
  FTexte->clear();
  FTexte->hide();
  FVisionneuse->SetTexteHTML(QString());
  FVisionneuse->hide();
  FTailleFrame = QSize();
  Ajuster();
}

void TZonePageAS::AfficherLibelle(const QString& libelle) {
  Vider();
  FTexte->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FTexte->setText(libelle);
  FTexte->show();
}

void TZonePageAS::AfficherTexteInaccessible(const QString& texte) {
  Vider();
  // Only the very first character decides: "<p>Arrêt</p>" goes to the viewer, while the same text
  // after a space is shown literally by the label.
  if (texte.startsWith(u'<')) {
    FVisionneuse->SetTexteHTML(texte);
    FVisionneuse->show();
    // The viewer's geometry depends on its document, so it is computed again for the new text; the
    // label fills the panel and needs no such step.
    Ajuster();
    return;
  }
  FTexte->setAlignment(Qt::AlignCenter);
  FTexte->setText(texte);
  FTexte->show();
}

void TZonePageAS::PlacerFrame(QWidget* frame) {
  Vider();
  // Read before Ajuster stretches the frame, which would lose its natural size. A frame never
  // given an explicit size has no WA_Resized, and its size hint is used.
  FTailleFrame = frame->testAttribute(Qt::WA_Resized) ? frame->size() : frame->sizeHint();
  frame->setParent(FPanneau);
  FFrame = frame;
  Ajuster();
  // setParent hides a widget, so the frame must be shown again.
  frame->show();
}

QString TZonePageAS::TexteAffiche() const {
  // isHidden tells whether the widget itself was hidden, so the answer holds even while the window
  // is not on screen.
  if (!FVisionneuse->isHidden()) return FVisionneuse->Texte();
  return FTexte->isHidden() ? QString() : FTexte->text();
}

void TZonePageAS::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  Ajuster();
}

void TZonePageAS::Ajuster() {
  const QSize visible = viewport()->size();
  // The larger value is taken per dimension: a frame of 800 x 600 in a visible area of 1000 x 500
  // gives a panel of 1000 x 600, which scrolls vertically only.
  FPanneau->resize(FFrame ? FTailleFrame.expandedTo(visible) : visible);
  if (FFrame) FFrame->setGeometry(FPanneau->rect());
  FTexte->setGeometry(FPanneau->rect());
  // The HTML text centred in the area, at the size its document takes.
  const QRect zone = FPanneau->rect();
  const QSizeF document = FVisionneuse->TailleDocument(zone.width() * 0.8);
  // For a zone 1000 wide, 800 is passed to TailleDocument; a document width of 612.3 rounds up to
  // 613 and gives a viewer 615 wide. The zone's own size is the upper limit.
  const QSize taille(std::min(zone.width(), static_cast<int>(std::ceil(document.width())) + 2),
                     std::min(zone.height(), static_cast<int>(std::ceil(document.height())) + 2));
  FVisionneuse->setGeometry(QRect(zone.center() - QPoint(taille.width() / 2, taille.height() / 2), taille));
}

TRouteAffichageAS::TRouteAffichageAS(IHoteAffichageAS* hote, TOvControleCollectionAffichageAS* barre)
    : FHote(hote), FBarre(barre), FVivante(std::make_shared<TRouteAffichageAS*>(this)) {
  FBarre->OnChangementAffichageAS = [this](TOvControleCollectionAffichageAS*, TAffichageAS* page) {
    DemanderAffichage(page);
  };
}

TRouteAffichageAS::~TRouteAffichageAS() {
  // Unhooked first, so that emptying the bar cannot call back into a road being destroyed.
  FBarre->OnChangementAffichageAS = nullptr;
  FBarre->SetCollection(nullptr);
  if (FEntite) FEntite->SetMoteurAffichage(nullptr);
}

void TRouteAffichageAS::DemanderAffichage(TAffichageAS* page) {
  // The job's constructor reads the page's entity, so null must stop here.
  if (!page) return;
  IPtr<ITraitementDiffere> traitement(Creer<TTraitementDiffereAffichagePageAS>(page, FHote, FVivante));
  FHote->GestionTraitementDiffere()->AjouterTraitement(traitement.get(), true);
}

void TRouteAffichageAS::AfficherEntite(TEntiteAdministrable* entite) {
  FBarre->SetCollection(nullptr);
  // The old frame goes while FEntite still holds the entity it was built for.
  FHote->ZonePage()->Vider();
  if (FEntite) FEntite->SetMoteurAffichage(nullptr);
  FEntite = entite;
  if (!entite) return;
  entite->SetMoteurAffichage(FBarre);
  FBarre->setEnabled(entite->EstDisponible());
  FBarre->SetCollection(entite->CollectionAffichage());
  // Without an active bar no tab leads to a page, so the unavailability text is shown directly,
  // without a job.
  if (!FBarre->Active()) AfficherPage(nullptr);
}

void TRouteAffichageAS::AfficherPage(TAffichageAS* page) {
  // A page's factory may run the loop (a login, a wait): the jobs that
  // change the page wait until this one is shown.
  struct TChangementEnCours {
    IHoteAffichageAS* hote;
    // The earlier value is restored rather than false, so a nested showing does not release the
    // jobs while the outer one is still running.
    bool avant;
    explicit TChangementEnCours(IHoteAffichageAS* h) : hote(h), avant(h->ChangementAffichageEnCours()) {
      hote->SetChangementAffichageEnCours(true);
    }
    ~TChangementEnCours() { hote->SetChangementAffichageEnCours(avant); }
    TChangementEnCours(const TChangementEnCours&) = delete;
    TChangementEnCours& operator=(const TChangementEnCours&) = delete;
  } enCours(FHote);
  TZonePageAS* zone = FHote->ZonePage();
  zone->Vider();
  // Comes before the test on the page, because AfficherEntite passes null to get this text.
  if (!FBarre->Active()) {
    if (FEntite) zone->AfficherTexteInaccessible(FEntite->TexteInaccessible());
    return;
  }
  // A page of an entity no longer shown, or of one that is not available: none.
  if (!page || page->Entite() != FEntite.get() || !FEntite->EstDisponible()) return;
  if (page->Entite()->Verrouille() || !page->Instanciateur()) {
    zone->AfficherLibelle(page->Libelle());
    return;
  }
  // Becomes null if the widget is destroyed on the way, which keeps the cleanup from deleting it
  // twice.
  QPointer<QWidget> frame;
  const auto abandonner = [&](const QString& message) {
    qCWarning(lcRouteAffichage).noquote() << Format(SPageNonConstruite, {page->Identifiant(), message});
    // A frame already placed is freed through the zone, which also resets its size and layout. One
    // not yet placed is deleted directly; if the factory itself threw, the pointer is null and
    // only the warning remains.
    if (frame && zone->Frame() == frame.data()) {
      zone->Vider();
    } else {
      delete frame.data();
    }
  };
  try {
    frame = page->Instanciateur()->CreerFrame(FHote->FenetreAffichage());
    if (!frame) return;
    frame->setObjectName(QString());
    zone->PlacerFrame(frame);
  } catch (const Exception& e) {
    abandonner(e.Message());
  } catch (const std::exception& e) {
    abandonner(QString::fromUtf8(e.what()));
  }
}

}  // namespace orvane
