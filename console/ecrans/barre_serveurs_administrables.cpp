/*
 * Keeps a column of selectable items in step with the manager and its servers. Notices arrive
 * through small subscriber objects (the two TAbonne classes), which pass them to their item or bar
 * while it still exists. The bar's Disposer measures the items, hands their heights and selection
 * to CalculerDispositionBarreServeurs, applies the positions it gets back and carries out the
 * selection it may ask for. Clicks and that automatic choice both go through Selectionner, which
 * tells the manager's subscribers; the bar is one of them and ignores the echo of its own change.
 * Initialiser must come first, since items read the bar's colours while they are set up.
 */
#include "console/ecrans/barre_serveurs_administrables.h"

#include "application/skin/gestion_cache_images.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/evenements/invocateur_multiple.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/services/disposition_barre_serveurs.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "console/serveurs/gestion_serveurs_administres.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_systeme/gestionnaire_services.h"
#include "foundation/systeme/informations_systeme.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/image_png.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace orvane {

OV_TEXTE_RESSOURCE(SModifierLibellesServeur, "Modifier les libellés ...");
OV_TEXTE_RESSOURCE(SSupprimerServeur, "Supprimer");

namespace {

constexpr int32_t kMargeHautImage = 10;
constexpr int32_t kMargeGaucheNom = 2;
constexpr int32_t kMargeHautNom = 3;
constexpr int32_t kMargeImageEtat = 3;
constexpr int32_t kTailleImageVide = 48;

// An empty name, or one the cache has no picture for, gives a null image. Callers rely on that: an
// item then reserves an empty square, and a state picture is hidden.
QImage ImageCache(const QString& nom) {
  if (nom.isEmpty()) return QImage();
  const TGraphic* image = ImageDuCache(nom);
  return image ? image->Image() : QImage();
}

void CouleurTexte(QLabel* label, const QColor& couleur, bool gras) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, couleur);
  label->setPalette(palette);
  QFont police = label->font();
  police.setBold(gras);
  label->setFont(police);
}

}  // namespace

TCustomControleServeurAdministrable::TCustomControleServeurAdministrable(TBarreServeursAdministrables* barre)
    : QWidget(barre),
      FBarre(barre),
      FImage(new QLabel(this)),
      FNom(new TOvLabel(this)),
      FImageEtat(new QLabel(this)),
      FEtat(new TOvLabel(this)) {
  setCursor(Qt::PointingHandCursor);
  // Needed for AppliquerFond to have an effect: a child widget does not paint its Window colour by
  // default.
  setAutoFillBackground(true);
  FNom->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FEtat->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // A click on any child is the item's click.
  for (QWidget* enfant : {static_cast<QWidget*>(FImage), static_cast<QWidget*>(FNom), static_cast<QWidget*>(FImageEtat),
                          static_cast<QWidget*>(FEtat)})
    enfant->setAttribute(Qt::WA_TransparentForMouseEvents);
  AppliquerAspectTexte(false);
}

TCustomControleServeurAdministrable::~TCustomControleServeurAdministrable() = default;

void TCustomControleServeurAdministrable::Initialiser(TEntiteAdministrable* entite, const QImage& image,
                                                      const TJeuxCouleurs& /*couleurs*/, TColor couleurSelection) {
  FEntite = entite;
  FCouleurSelection = couleurSelection;
  if (image.isNull()) {
    FImage->clear();
    FImage->resize(kTailleImageVide, kTailleImageVide);
  } else {
    FImage->setPixmap(QPixmap::fromImage(image));
    FImage->resize(image.size());
  }
  // The selection colour has just changed, so the background is set again. The bar must already
  // hold its own colours, because an unselected item takes CouleurBarre.
  AppliquerFond();
}

TEntiteAdministrable* TCustomControleServeurAdministrable::Entite() const { return FEntite.get(); }

QString TCustomControleServeurAdministrable::Nom() const { return FNom->text(); }

void TCustomControleServeurAdministrable::SetSelectionne(bool selectionne) {
  // Returning early also preserves the hover look: when Selectionner unselects an item that was
  // not selected, the highlight given by enterEvent stays.
  if (selectionne == FSelectionne) return;
  FSelectionne = selectionne;
  AppliquerAspectTexte(selectionne);
  AppliquerFond();
}

void TCustomControleServeurAdministrable::AppliquerAspectTexte(bool surligne) {
  FSurligne = surligne;
  const QColor couleur = surligne ? QColor(0, 0, 0) : QColor(255, 255, 255);
  CouleurTexte(FNom, couleur, surligne);
  CouleurTexte(FEtat, couleur, surligne);
  // Bold text is wider than plain text, so the centred state line has to be placed again after the
  // font changes.
  Disposer();
}

void TCustomControleServeurAdministrable::AppliquerFond() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, CouleurQt(FSelectionne ? FCouleurSelection : FBarre->CouleurBarre()));
  setPalette(palette);
}

// Works from the parent's width and the current sizes of the labels, so texts and pictures must be
// set before the call. It sets the item's size but not its position in the bar, which the bar's
// own Disposer decides.
void TCustomControleServeurAdministrable::Disposer() {
  if (!parentWidget()) return;
  const int32_t largeur = parentWidget()->width();
  FImage->move((largeur - FImage->width()) / 2, kMargeHautImage);
  const int32_t hautNom = kMargeHautImage + FImage->height() + kMargeHautNom;
  const int32_t largeurNom = std::max(0, largeur - kMargeGaucheNom);
  const QString nom = FNom->text();
  // A wrapped name takes as many lines as the width requires, so its height depends on largeurNom;
  // an unwrapped one keeps its natural height whatever the width.
  FNom->setGeometry(kMargeGaucheNom, hautNom, largeurNom,
                    FNom->wordWrap() ? FNom->heightForWidth(largeurNom) : FNom->sizeHint().height());
  if (!FNom->wordWrap()) FNom->setToolTip(QString());
  FEtat->adjustSize();
  // isVisibleTo tells whether the picture would show if the item did. A plain visibility test
  // would answer no while the item itself is hidden, as it is when the bar creates it, and the
  // picture would get no room.
  const bool imageEtat = FImageEtat->isVisibleTo(this);
  const int32_t h = std::max(FEtat->height(), FImageEtat->height());
  const int32_t s = FAvecLigneEtat ? 1 : 0;
  // With a 48-pixel picture and 16-pixel name and state lines, the height is 10 + 48 + 3 + 16 + (3
  // + 16) + 3 = 99. Without a state line s is 0 and the height is 80.
  resize(largeur, kMargeHautImage + FImage->height() + kMargeImageEtat + FNom->height() + (kMargeImageEtat + h) * s +
                      kMargeImageEtat);
  FEtat->setVisible(FAvecLigneEtat);
  if (!FAvecLigneEtat) return;
  const int32_t hautEtat = hautNom + FNom->height() + kMargeImageEtat;
  // Picture and text are centred as one block. In a bar 120 wide, a 16-pixel picture and a
  // 60-pixel text give w = 60 + 19 = 79, so the picture starts at (120 - 79) / 2 = 20 and the text
  // at 39.
  const int32_t avanceImage = imageEtat ? FImageEtat->width() + kMargeImageEtat : 0;
  const int32_t w = FEtat->width() + avanceImage;
  const int32_t gauche = (largeur - w) / 2;
  FImageEtat->move(gauche, hautEtat);
  FEtat->move(gauche + avanceImage, hautEtat);
}

void TCustomControleServeurAdministrable::mousePressEvent(QMouseEvent* evenement) {
  // Pressing the item already selected announces nothing, so subscribers do not see a change from
  // an entity to itself.
  if (evenement->button() == Qt::LeftButton && !FSelectionne) FBarre->Selectionner(this, true);
  QWidget::mousePressEvent(evenement);
}

void TCustomControleServeurAdministrable::enterEvent(QEnterEvent* evenement) {
  if (!FSelectionne) AppliquerAspectTexte(true);
  QWidget::enterEvent(evenement);
}

void TCustomControleServeurAdministrable::leaveEvent(QEvent* evenement) {
  // The selected item keeps its black bold text when the mouse leaves; only a hover highlight is
  // undone.
  if (!FSelectionne) AppliquerAspectTexte(false);
  QWidget::leaveEvent(evenement);
}

// The item's subscription to its server; inert once the item is gone.
class TControleServeurAdministrable::TAbonne : public TObjetInterfacable, public IAbonneGestionServeurAdministre {
 public:
  // The server's subscriber list may keep this object longer than the item lives. FControle is a
  // QPointer, which becomes null when the widget is destroyed, and the handlers test it first.
  explicit TAbonne(TControleServeurAdministrable* controle) : TObjetInterfacable(true), FControle(controle) {}
  void SurSignalement(TGestionServeurAdministre*) override {
    if (!FControle) return;
    FControle->ActualiserTextes();
    // This notice lays out the whole bar, which sorts and stacks the items again. The two other
    // notices only lay out the item itself.
    FControle->FBarre->Disposer();
  }
  void SurChangementEtat(TGestionServeurAdministre*) override { Actualiser(); }
  void SurModificationLibelles(TGestionServeurAdministre*) override { Actualiser(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneGestionServeurAdministre>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void Actualiser() {
    if (!FControle) return;
    FControle->ActualiserTextes();
    FControle->Disposer();
  }
  QPointer<TControleServeurAdministrable> FControle;
};

TControleServeurAdministrable::TControleServeurAdministrable(TBarreServeursAdministrables* barre)
    : TCustomControleServeurAdministrable(barre),
      FActionModifierLibelles(new QAction(SModifierLibellesServeur.Charger(), this)),
      FActionSupprimer(new QAction(SSupprimerServeur.Charger(), this)) {
  // The actions exist before Initialiser gives the item its server, hence the test on FServeur.
  // Both are children of the item and go away with it.
  QObject::connect(FActionModifierLibelles, &QAction::triggered, this, [this] {
    if (FServeur) FServeur->ModifierLibelles();
  });
  QObject::connect(FActionSupprimer, &QAction::triggered, this, [this] {
    if (FServeur) FBarre->DemanderSuppressionServeur(FServeur.get());
  });
}

TControleServeurAdministrable::~TControleServeurAdministrable() {
  // The server is still held here, since members are released after the destructor's body, so its
  // subscriber list can be reached.
  if (FServeur && FAbonne) FServeur->Abonnes()->Desabonner(FAbonne.get());
}

void TControleServeurAdministrable::Initialiser(TGestionServeurAdministreSignale* serveur, const QImage& image,
                                                const TJeuxCouleurs& couleurs, TColor couleurSelection,
                                                bool occulterModificationLibelles, bool selectionne) {
  TCustomControleServeurAdministrable::Initialiser(serveur, image, couleurs, couleurSelection);
  FServeur = serveur;
  // Must be set before Disposer, which otherwise leaves the state line out of the height and hides
  // its text.
  FAvecLigneEtat = true;
  FAbonne = static_cast<IAbonneGestionServeurAdministre*>(Creer<TAbonne>(this));
  FServeur->Abonnes()->Abonner(FAbonne.get(), false);
  FOcculterModificationLibelles = occulterModificationLibelles;
  SetSelectionne(selectionne);
  // The texts come before the layout, because the item's height and the centring of the state line
  // depend on them.
  ActualiserTextes();
  Disposer();
}

TGestionServeurAdministreSignale* TControleServeurAdministrable::Serveur() const { return FServeur.get(); }

// Changes the contents without laying anything out; Initialiser and the notice handlers follow it
// with a Disposer. The name put in the label is also the one ControlesTries sorts by.
void TControleServeurAdministrable::ActualiserTextes() {
  if (!FServeur) return;
  setToolTip(FServeur->TexteInfoBulle());
  FNom->SetCaption(FServeur->Nom());
  QString icone;
  QString texte;
  FServeur->GetIconeEtTexteEtat(icone, texte);
  const QImage image = ImageCache(icone);
  if (icone.isEmpty() || image.isNull()) {
    FImageEtat->clear();
    // Hiding is not enough: Disposer takes the greater of the text's and the picture's heights, so
    // an old picture size would still make the item taller.
    FImageEtat->resize(0, 0);
    FImageEtat->hide();
  } else {
    FImageEtat->setPixmap(QPixmap::fromImage(image));
    FImageEtat->resize(image.size());
    FImageEtat->show();
  }
  FEtat->SetCaption(texte);
  ActualiserActions();
}

void TControleServeurAdministrable::ActualiserActions() {
  if (!FServeur) return;
  const bool inaccessible = FServeur->EstInaccessible();
  FActionModifierLibelles->setVisible(!FOcculterModificationLibelles);
  FActionModifierLibelles->setEnabled(!inaccessible);
  // A remote server can be removed whatever its state, and without the shield. The rules below
  // concern local servers, which can be removed only while inaccessible.
  if (!FServeur->Local()) {
    FActionSupprimer->setEnabled(true);
    FActionSupprimer->setIcon(QIcon());
    return;
  }
  FActionSupprimer->setEnabled(inaccessible);
  // The shield needs both a console that has one to show and a Windows service that is installed.
  // The service is looked up only when the bar has a shield.
  const bool bouclier = !FBarre->Bouclier().isNull() &&
                        TServiceControlManager::ServiceNTEstInstalle(FServeur->IdentifiantServiceWindows());
  FActionSupprimer->setIcon(bouclier ? FBarre->Bouclier() : QIcon());
}

void TControleServeurAdministrable::contextMenuEvent(QContextMenuEvent* evenement) {
  evenement->accept();
  // Refreshed just before the menu opens, so that it reflects the server's present state even if
  // no notice has arrived since the last refresh.
  ActualiserActions();
  QMenu menu(this);
  menu.addAction(FActionModifierLibelles);
  menu.addAction(FActionSupprimer);
  menu.exec(evenement->globalPos());
}

TControleInstanciateurServeur::TControleInstanciateurServeur(TBarreServeursAdministrables* barre)
    : TCustomControleServeurAdministrable(barre) {}

void TControleInstanciateurServeur::Initialiser(TEntiteAdministrable* entite, const TJeuxCouleurs& couleurs,
                                                TColor couleurSelection) {
  TCustomControleServeurAdministrable::Initialiser(entite, ImageCache(entite->NomIcone()), couleurs, couleurSelection);
  // Wrapping makes Disposer compute the name's height from the bar's width, so a long caption
  // makes the item taller. FAvecLigneEtat stays false, which keeps the state line out.
  FNom->SetWordWrap(true);
  FNom->SetCaption(entite->Nom());
  FImageEtat->hide();
  Disposer();
}

// The bar's subscription to the manager; inert once the bar is gone.
class TBarreServeursAdministrables::TAbonne : public TObjetInterfacable, public IAbonneGestionServeursAdministres {
 public:
  // Forwards the manager's notices to the bar. As with the item's subscriber, the QPointer turns
  // them into no-ops once the bar is destroyed.
  explicit TAbonne(TBarreServeursAdministrables* barre) : TObjetInterfacable(true), FBarre(barre) {}
  void SurAjoutServeur(TGestionServeurAdministre* serveur) override {
    if (FBarre) FBarre->SurAjoutServeur(serveur);
  }
  void SurSuppressionServeur(TGestionServeurAdministre* serveur) override {
    if (FBarre) FBarre->SurSuppressionServeur(serveur);
  }
  void SurChangementServeurActif(TEntiteAdministrable*, TEntiteAdministrable* nouvelle, bool) override {
    if (FBarre) FBarre->SurChangementServeurActif(nouvelle);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneGestionServeursAdministres>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QPointer<TBarreServeursAdministrables> FBarre;
};

TBarreServeursAdministrables::TBarreServeursAdministrables(QWidget* parent)
    : QWidget(parent), FFlecheHaut(new TOvFlatBoutonImage(this)), FFlecheBas(new TOvFlatBoutonImage(this)) {
  setAutoFillBackground(true);
  FFlecheHaut->SetResourceName(u"ConsoleFlecheHautPlanning"_qs);
  FFlecheBas->SetResourceName(u"ConsoleFlecheBasPlanning"_qs);
  // The arrows need their real size even while hidden, since Disposer passes their heights to the
  // layout calculation.
  FFlecheHaut->adjustSize();
  FFlecheBas->adjustSize();
  FFlecheHaut->hide();
  FFlecheBas->hide();
  QObject::connect(FFlecheHaut, &QAbstractButton::clicked, this, [this] { Defiler(-1); });
  QObject::connect(FFlecheBas, &QAbstractButton::clicked, this, [this] { Defiler(1); });
  // For a member of the administrators, or when the icon cannot be loaded, FBouclier stays null
  // and no command shows a shield.
  if (!EstMembreAdministrateurs()) {
    QPixmap bouclier;
    if (ChargerIconeBouclier(bouclier)) FBouclier = QIcon(bouclier);
  }
}

TBarreServeursAdministrables::~TBarreServeursAdministrables() {
  if (FGestion && FAbonne) FGestion->Abonnes()->Desabonner(FAbonne.get());
  // The map owns the server items although they are also Qt children of the bar. Clearing it here
  // destroys them while the bar's other members still exist, and each leaves its parent's child
  // list, so Qt does not delete it twice. The list item is not in the map: Qt deletes it with the
  // bar.
  FControles.clear();
}

TColor TBarreServeursAdministrables::CouleurBarre() const { return FCouleurs.CouleurFoncee; }

void TBarreServeursAdministrables::Initialiser(const TJeuxCouleurs& couleurs, TColor couleurSelection,
                                               IGestionServeursAdministres* gestion,
                                               IGestionTraitementDiffere* traitements,
                                               bool occulterModificationLibelles, int32_t hautPremierElement) {
  if (FGestion || !gestion) return;
  FCouleurs = couleurs;
  FCouleurSelection = couleurSelection;
  FGestion = gestion;
  FTraitements = traitements;
  FOcculterModificationLibelles = occulterModificationLibelles;
  FHautPremierElement = hautPremierElement;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, CouleurQt(CouleurBarre()));
  setPalette(palette);
  const std::vector<IPtr<TGestionServeurAdministreSignale>> serveurs = gestion->ServeursAdministres();
  if (const IPtr<TEntiteAdministrable> liste = gestion->EntiteListeServeursADistance()) {
    FControleListe = new TControleInstanciateurServeur(this);
    FControleListe->Initialiser(liste.get(), FCouleurs, FCouleurSelection);
    // Without servers the list item starts selected, and nothing is announced. With servers
    // nothing is selected yet, and the closing Disposer applies the choice the layout returns.
    if (serveurs.empty()) FControleListe->SetSelectionne(true);
  }
  FAbonne = static_cast<IAbonneGestionServeursAdministres*>(Creer<TAbonne>(this));
  gestion->Abonnes()->Abonner(FAbonne.get(), false);
  for (const IPtr<TGestionServeurAdministreSignale>& serveur : serveurs) AjouterControleServeur(serveur.get(), false);
  Disposer();
}

void TBarreServeursAdministrables::AjouterControleServeur(TGestionServeurAdministreSignale* serveur,
                                                          bool selectionner) {
  auto controle = std::make_unique<TControleServeurAdministrable>(this);
  // An explicit hide keeps Qt from showing the item along with the bar; Disposer shows it once it
  // has a place.
  controle->hide();
  controle->Initialiser(serveur, ImageCache(serveur->NomIcone()), FCouleurs, FCouleurSelection,
                        FOcculterModificationLibelles, false);
  TControleServeurAdministrable* element = controle.get();
  // An identifier already present has its old item destroyed and replaced. The new one must be in
  // the map before Selectionner, which marks only the items it finds there and the list item.
  FControles[serveur->IdentifiantUnique()] = std::move(controle);
  if (selectionner) Selectionner(element, true);
}

std::vector<TControleServeurAdministrable*> TBarreServeursAdministrables::ControlesTries() const {
  std::vector<TControleServeurAdministrable*> tries;
  for (const auto& [identifiant, controle] : FControles) tries.push_back(controle.get());
  // The map yields the items in identifier order and the sort is stable, so servers that compare
  // equal by name keep that order from one layout to the next.
  std::stable_sort(tries.begin(), tries.end(),
                   [](const auto* a, const auto* b) { return NomServeurAvant(a->Nom(), b->Nom()); });
  return tries;
}

TControleServeurAdministrable* TBarreServeursAdministrables::ControleServeur(const QString& identifiant) const {
  const auto it = FControles.find(identifiant);
  return it == FControles.end() ? nullptr : it->second.get();
}

void TBarreServeursAdministrables::Selectionner(TCustomControleServeurAdministrable* element, bool notifier) {
  TEntiteAdministrable* ancienne = nullptr;
  TEntiteAdministrable* nouvelle = nullptr;
  const auto marquer = [&](TCustomControleServeurAdministrable* c) {
    // The old entity is read before the mark changes. If A is selected and B is clicked, visiting
    // A records it as ancienne and unselects it, and visiting B records nouvelle; the order of the
    // visits does not matter. With no previous selection ancienne stays null.
    if (c->Selectionne()) ancienne = c->Entite();
    c->SetSelectionne(c == element);
    if (c->Selectionne()) nouvelle = c->Entite();
  };
  for (const auto& [identifiant, controle] : FControles) marquer(controle.get());
  if (FControleListe) marquer(FControleListe);
  if (notifier && FGestion) {
    // Held while the subscribers run: one of them may remove the entity.
    const IPtr<TEntiteAdministrable> garde(nouvelle);
    // The bar receives this call too, through its own subscriber; it finds the item already
    // selected and stops there.
    InvocateurDe<IAbonneGestionServeursAdministres>(FGestion->Abonnes())
        ->SurChangementServeurActif(ancienne, nouvelle, true);
  }
}

void TBarreServeursAdministrables::ActualiserServeur(const QString& identifiant) {
  if (TControleServeurAdministrable* controle = ControleServeur(identifiant)) controle->ActualiserTextes();
}

void TBarreServeursAdministrables::DemanderSuppressionServeur(TGestionServeurAdministreSignale* serveur) {
  if (!FTraitements || !FGestion) return;
  // Queued rather than run on the spot, because the request comes from the item's own menu action
  // and the notice of removal destroys that item.
  FTraitements->AjouterTraitement(Creer<TTraitementDiffereSupprimerServeur>(FGestion.get(), serveur, true), true);
}

void TBarreServeursAdministrables::Defiler(int32_t pas) {
  // Only the lower bound is applied here: at 0, a step of -1 stays at 0. Disposer then replaces
  // the offset with the one the layout returns.
  FDecalage = std::max(0, FDecalage + pas);
  Disposer();
}

void TBarreServeursAdministrables::SurAjoutServeur(TGestionServeurAdministre* serveur) {
  // A server that is not a TGestionServeurAdministreSignale gets no item. A new item is selected
  // and announced as the active entity.
  if (auto* signale = dynamic_cast<TGestionServeurAdministreSignale*>(serveur)) AjouterControleServeur(signale, true);
  Disposer();
}

void TBarreServeursAdministrables::SurSuppressionServeur(TGestionServeurAdministre* serveur) {
  const auto it = FControles.find(serveur->IdentifiantUnique());
  if (it == FControles.end()) return;
  // Destroys the item, which unsubscribes from its server. If it was the selected one, nothing is
  // selected any more and the Disposer that follows lets the layout choose another.
  FControles.erase(it);
  Disposer();
}

void TBarreServeursAdministrables::SurChangementServeurActif(TEntiteAdministrable* nouvelle) {
  if (!nouvelle) return;
  TCustomControleServeurAdministrable* element = nullptr;
  for (const auto& [identifiant, controle] : FControles)
    if (controle->Entite() == nouvelle) element = controle.get();
  if (!element && FControleListe && FControleListe->Entite() == nouvelle) element = FControleListe;
  // Selecting without notifying keeps a change announced by the manager from being announced
  // again, which would send it round in a loop.
  if (element && !element->Selectionne()) Selectionner(element, false);
}

void TBarreServeursAdministrables::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Disposer();
}

void TBarreServeursAdministrables::Disposer() {
  // A selection announced from inside lays the bar out again: once is enough.
  if (FEnDisposition) return;
  FEnDisposition = true;
  TypeEntreeDispositionBarre entree;
  entree.HauteurBarre = height();
  entree.HautPremierElement = FHautPremierElement;
  if (FControleListe) {
    FControleListe->Disposer();
    entree.ElementListe = TypeElementBarre{FControleListe->height(), FControleListe->Selectionne()};
  }
  const std::vector<TControleServeurAdministrable*> tries = ControlesTries();
  for (TControleServeurAdministrable* c : tries) {
    c->Disposer();
    // Heights are pushed in the order of tries, and the results are read back below by the same
    // index, so the two lists must keep the same order.
    entree.Serveurs.push_back({c->height(), c->Selectionne()});
  }
  entree.HauteurFlecheHaut = FFlecheHaut->height();
  entree.HauteurFlecheBas = FFlecheBas->height();
  entree.Decalage = FDecalage;
  const TypeDispositionBarre d = CalculerDispositionBarreServeurs(entree);
  // The layout may correct the requested offset; storing its answer makes the next Defiler start
  // from the position really shown.
  FDecalage = d.Decalage;
  if (FControleListe) {
    FControleListe->move(0, d.Liste.Haut);
    FControleListe->show();
  }
  for (size_t i = 0; i < tries.size(); ++i) {
    if (d.Serveurs[i].Visible) tries[i]->move(0, d.Serveurs[i].Haut);
    tries[i]->setVisible(d.Serveurs[i].Visible);
  }
  const auto placer = [this](TOvFlatBoutonImage* fleche, const TypeFlecheBarre& f) {
    fleche->setVisible(f.Visible);
    if (!f.Visible) return;
    fleche->move((width() - fleche->width()) / 2, f.Haut);
    fleche->setEnabled(f.Active);
  };
  placer(FFlecheHaut, d.FlecheHaut);
  placer(FFlecheBas, d.FlecheBas);
  // Lowered before the selection, so that a layout requested by a subscriber during the
  // announcement is carried out instead of being skipped.
  FEnDisposition = false;
  // Kept last because a subscriber may remove a server and so destroy items listed in tries, which
  // is not read afterwards. The layout must ask for PremierServeur only when there is a server, as
  // front() needs one, and for Liste only when the list item exists.
  if (d.ASelectionner == TypeSelectionBarre::PremierServeur)
    Selectionner(tries.front(), true);
  else if (d.ASelectionner == TypeSelectionBarre::Liste)
    Selectionner(FControleListe, true);
}

}  // namespace orvane
