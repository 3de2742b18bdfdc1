#include "ui/selection/selection.h"

#include "foundation/systeme/attente_application.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// The margins around the list and the button bar.
constexpr int32_t kMarge = 3;
// The gap between the protected rectangle and the form.
constexpr int32_t kEcart = 5;

}  // namespace

// What the list tells the form; forgotten when the form goes.
class TOvSelec::TConteneur : public TObjetInterfacable, public IContainerListeSelec {
 public:
  explicit TConteneur(TOvSelec* fiche) : TObjetInterfacable(true), FFiche(fiche) {}
  void Oublier() { FFiche = nullptr; }

  void SurSelectionModifiee(IListeSelec* liste) override {
    if (FFiche) FFiche->SurSelectionModifiee(liste);
  }
  void SurValidation(IListeSelec* liste, TypeEtatValidation etat) override {
    if (FFiche) FFiche->SurValidation(liste, etat);
  }
  void SurListeModifiee(IListeSelec* liste, int32_t genre, int32_t ligne) override {
    if (FFiche) FFiche->SurListeModifiee(liste, genre, ligne);
  }
  void SurEditionEnCours(IListeSelec* liste, bool enCours) override {
    if (FFiche) FFiche->SurEditionEnCours(liste, enCours);
  }
  void AdapterTaille(IListeSelec* liste, int32_t largeur, int32_t hauteur) override {
    if (FFiche) FFiche->AdapterTaille(liste, largeur, hauteur);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IContainerListeSelec>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TOvSelec* FFiche;
};

TOvSelec::TOvSelec(const QString& titre, QWidget* controle) : TOvSkinForm(FicheParentePourDialogue(), 1) {
  if (controle) FRectangleProtege = QRect(controle->mapToGlobal(QPoint(0, 0)), controle->size());
  Construire(titre);
}

TOvSelec::TOvSelec(const QString& titre, const QRect& rectangleProtege)
    : TOvSkinForm(FicheParentePourDialogue(), 1), FRectangleProtege(rectangleProtege) {
  Construire(titre);
}

TOvSelec::~TOvSelec() {
  static_cast<TConteneur*>(FConteneur.get())->Oublier();
  if (FOptions & cSelecDetruireContenu) {
    TContenuSelec* contenu = FListe->DetacherContenu();
    delete contenu;
  }
}

void TOvSelec::Construire(const QString& titre) {
  FConteneur = Creer<TConteneur>(this);
  setWindowTitle(titre.isEmpty() ? SCaptionSelec.Charger() : titre);
  setMinimumSize(165, 50);
  auto* colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(kMarge, kMarge, kMarge, kMarge);
  FListe = TListeSelec::CreateBase(this, FConteneur.get());
  colonne->addWidget(FListe, 1);
  auto* barre = new QHBoxLayout;
  barre->setContentsMargins(0, 0, 0, 0);
  barre->addStretch(1);
  FCustom = new QPushButton(this);
  FCustom->hide();
  FFermer = new QPushButton(SBoutonAnnulerSelec.Charger(), this);
  FValider = new QPushButton(SBoutonValiderSelec.Charger(), this);
  FValider->setEnabled(false);
  FValider->setDefault(true);
  for (QPushButton* b : {FCustom, FFermer, FValider}) barre->addWidget(b);
  colonne->addLayout(barre);
  connect(FValider, &QPushButton::clicked, this, [this] { FListe->Valider(); });
  connect(FFermer, &QPushButton::clicked, this, [this] { FermerAvec(kResultatAnnuler); });
  connect(FCustom, &QPushButton::clicked, this, [this] {
    if (!FActionCustom) return;
    const TypeResultatActionCustom r = FActionCustom(FListe->geometry());
    if (r == cActionMajGarderSelection) FListe->Actualiser(true);
    if (r == cActionMajOublierSelection) {
      FListe->Actualiser(false);
      FListe->SelectionnerLignes({});
    }
  });
  resize(233 + 2 * kMarge, 226 + 2 * kMarge);
}

void TOvSelec::DefinirBoutonCustom(const QString& caption, TypeActionCustom action) {
  FCustom->setText(caption);
  FCustom->setVisible(!caption.isEmpty());
  FActionCustom = std::move(action);
}

int32_t TOvSelec::Executer(TContenuSelec* contenu, TypeOptionsSelec options, TypeOptionsListeSelec optionsListe) {
  FAffichee = false;
  FOptions = options;
  if (!contenu) {
    FermerAvec(3);
    return 3;
  }
  if (!FListe->SetContenu(contenu, optionsListe)) {
    // The content refused to fill the list.
    FermerAvec(3);
    return 3;
  }
  FAffichee = true;
  return AfficherEtAttendre();
}

int32_t TOvSelec::ExecuterSimple(TContenuSelecSimple* contenu, int32_t nombreLignes, int32_t ligneInitiale,
                                 int32_t annulation, TypeOptionsSelec options, TypeOptionsListeSelec optionsListe,
                                 int32_t largeurMin) {
  FOptions = options & ~(cSelecResterSurPerteFocus | cSelecAutodetruire);
  if (!contenu) return annulation;
  if (FListe->Colonnes().size() == 1) {
    // One column: as wide as the caption in bold, with borders and an icon.
    QFont gras = font();
    gras.setBold(true);
    const int32_t bordure = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int32_t icone = style()->pixelMetric(QStyle::PM_LargeIconSize);
    const int32_t titre = QFontMetrics(gras).horizontalAdvance(contenu->GetTitre(FListe, 0, -1)) + 2 * kEcart;
    const int32_t caption = QFontMetrics(gras).horizontalAdvance(windowTitle()) + 2 * bordure + icone;
    // Declared at 96 DPI, as the list scales it.
    FListe->DefinirColonnes({FListe->Colonnes().front()},
                            {-std::max({largeurMin, titre, caption}) / std::max(1, MettreAEchelle(1))});
  }
  FListe->SetContenuSimple(contenu, nombreLignes, ligneInitiale < nombreLignes ? ligneInitiale : -1, optionsListe, 0);
  FAffichee = true;
  const int32_t resultat = AfficherEtAttendre();
  if (resultat == kResultatAnnuler) return annulation;
  const std::vector<int32_t> lignes = FListe->GetLignesSelectionnees();
  return lignes.empty() ? annulation : lignes.front();
}

int32_t TOvSelec::AfficherEtAttendre() {
  if (FOptions & cSelecModale) return ExecuterModal();
  if (FOptions & cSelecAutodetruire) {
    setAttribute(Qt::WA_DeleteOnClose);
    show();
    return 0;
  }
  // Without its own modal loop: the main loop runs until the form is closed.
  EffacerModalResult();
  show();
  while (ModalResult() == 0) {
    if (ApplicationTerminee()) {
      FermerAvec(3);
      return 3;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return ModalResult();
}

void TOvSelec::FermerAvec(int32_t resultat) { SetModalResult(resultat); }

void TOvSelec::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  MettreAJourBoutons(false);
  const TypeOptionsListeSelec o = FListe->Options();
  const bool clicChoisit = (o & OptionSelec(cSelecSansColorierSelection)) && !(o & OptionSelec(cSelecAvecCheck)) &&
                           !(o & (OptionSelec(cSelecEditableDoubleClic) | OptionSelec(cSelecEditableCrayon)));
  if (clicChoisit || (FOptions & cSelecAvecBoutonFermer) || (o & OptionSelec(cSelecEditionPure))) {
    FValider->hide();
    FFermer->setText(SBoutonFermerSelec.Charger());
  }
  if (!FRectangleProtege.isEmpty()) {
    const QScreen* ecran = QGuiApplication::screenAt(FRectangleProtege.center());
    if (!ecran) ecran = QGuiApplication::primaryScreen();
    if (ecran) {
      const QRect place = PlacerSousRectangle(FRectangleProtege, size(), ecran->availableGeometry());
      move(place.topLeft());
      if (place.height() != height()) resize(width(), place.height());
    }
    FRectangleProtege = QRect();
  }
  if (!(FOptions & cSelecResizeable)) setFixedSize(size());
  FListe->ListeChoix()->setFocus();
}

void TOvSelec::changeEvent(QEvent* evenement) {
  TOvSkinForm::changeEvent(evenement);
  // A form that is not modal closes when it loses the focus, unless asked to stay.
  if (evenement->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
      !(FOptions & (cSelecModale | cSelecResterSurPerteFocus)) && FAffichee)
    FermerAvec(kResultatAnnuler);
}

void TOvSelec::MettreAJourBoutons(bool enEdition) {
  FCustom->setEnabled(!enEdition);
  FFermer->setEnabled(!enEdition);
  FValider->setEnabled(!enEdition && FListe->EstValidable());
}

void TOvSelec::SurSelectionModifiee(IListeSelec*) { FValider->setEnabled(FListe->EstValidable()); }

void TOvSelec::SurValidation(IListeSelec*, TypeEtatValidation etat) {
  if (etat == cValidationOk) FermerAvec(kResultatOk);
  if (etat == cValidationAbort) FermerAvec(3);
}

void TOvSelec::SurListeModifiee(IListeSelec*, int32_t, int32_t) {}

void TOvSelec::SurEditionEnCours(IListeSelec*, bool enCours) { MettreAJourBoutons(enCours); }

int32_t TOvSelec::LargeurBoutons() const {
  int32_t largeur = FFermer->sizeHint().width() + FValider->sizeHint().width() + kEcart;
  if (!FCustom->isHidden()) largeur += FCustom->sizeHint().width() + kEcart;
  return largeur;
}

int32_t TOvSelec::HauteurHorsListe() const { return FValider->sizeHint().height() + 3 * kMarge; }

void TOvSelec::AdapterTaille(IListeSelec*, int32_t largeur, int32_t hauteur) {
  largeur = std::max(largeur, LargeurBoutons());
  const int32_t actuelle = FListe->height();
  int32_t h = hauteur;
  if (FOptions & cSelecSansAdapterHauteurListe) h = actuelle;
  // A shown list does not shrink.
  else if (isVisible())
    h = std::max(h, actuelle);
  resize(largeur + 2 * kMarge, h + HauteurHorsListe());
  FDerniereLargeur = largeur;
}

QRect TOvSelec::PlacerSousRectangle(const QRect& protege, const QSize& taille, const QRect& zone) {
  const int32_t droite = zone.x() + zone.width();
  const int32_t bas = zone.y() + zone.height();
  int32_t x = protege.x() + protege.width() + kEcart;
  int32_t y = protege.y() + protege.height() + kEcart;
  int32_t hauteur = taille.height();
  const int32_t ox = x + taille.width() - droite;
  const int32_t oy = y + hauteur - bas;
  if (ox > 0 && oy <= 0) {
    x -= ox;
  } else if (oy > 0 && ox <= 0) {
    y -= oy;
  } else if (ox > 0 && oy > 0) {
    if (taille.width() > hauteur) {
      x = std::max(zone.x(), protege.x() - taille.width() - kEcart);
      y -= oy;
    } else {
      y = std::max(zone.y(), protege.y() - hauteur - kEcart);
      x -= ox;
    }
  }
  if (y < zone.y()) {
    hauteur = std::max(20, hauteur + y - zone.y());
    y = zone.y();
  }
  return QRect(x, y, taille.width(), hauteur);
}

}  // namespace orvane
