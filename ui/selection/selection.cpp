/*
 * Runs a pop-up form around a selection list: fills the list from a content, sizes and places the
 * form beside a protected rectangle, waits for a choice and returns it. Executer and
 * ExecuterSimple load the list and then share AfficherEtAttendre, which runs modally, waits in the
 * application's loop or returns at once. The list reports back through TConteneur, whose calls end
 * in button states, a new size or a modal result. FRedimensionnementConnecte and
 * FDispositionConnectee decide whether a resize event acts on the layout, so code that resizes the
 * form switches them off and restores them. FRectangleProtege is used for one placement and then
 * emptied.
 */
#include "ui/selection/selection.h"

#include "foundation/systeme/attente_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QEvent>
#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>
#include <exception>

namespace orvane {

namespace {

// The gap between the protected rectangle and the form.
constexpr int32_t kEcart = 5;
// The height of the button bar and the widths of its buttons, at 96 DPI.
constexpr int32_t kHauteurBoutons = 22;
constexpr int32_t kLargeurBouton = 69;
constexpr int32_t kLargeurBoutonCustom = 73;
// The form's size as designed, at 96 DPI.
constexpr int32_t kLargeurConception = 233;
constexpr int32_t kHauteurConception = 226;
constexpr int32_t kLargeurMinimale = 165;
constexpr int32_t kHauteurMinimale = 50;
// How often the modeless wait looks at the application's end, in ms.
constexpr int64_t kIntervalleAttente = 100;

// The skin data of slot 1 of the registered skin manager, null without one.
TOvSkinData* SkinDataEnregistree() {
  void* extension = nullptr;
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGetNonType(IGestionSkin::IID, &extension))
    return nullptr;
  // The cast from void* holds only because the lookup above asked for this same interface
  // identifier.
  const IPtr<IGestionSkin> gestion = IPtr<IGestionSkin>::Attacher(static_cast<IGestionSkin*>(extension));
  return gestion->GetSkinData(1);
}

// The control's rectangle on the screen; empty without a control.
QRect RectangleEcran(const QWidget* controle) {
  return controle ? QRect(controle->mapToGlobal(QPoint(0, 0)), controle->size()) : QRect();
}

// The end of a modeless wait: the form gone or given a result.
class TFinAttenteSelec : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  explicit TFinAttenteSelec(TOvSelec* fiche) : TObjetInterfacable(true), FFiche(fiche) {}
  bool EstAtteinte(bool arretDemande, bool /*avantBlocage*/) override {
    // The QPointer turns null when the form is deleted, so it is tested before the form is asked
    // for its result.
    return !FFiche || FFiche->ModalResult() != 0 || arretDemande;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QPointer<TOvSelec> FFiche;
};

}  // namespace

// ---- TContenuSelecStrings

QString TContenuSelecStrings::GetTexte(TListeSelec*, int32_t, int32_t ligne) {
  return FStrings ? FStrings->value(ligne) : QString();
}

QString TContenuSelecStrings::GetTitre(TListeSelec*, int32_t, TypeLigneTitre) { return FTitre; }

// As in the state cycle of the list: state 1 unchecks, 0 and 2 check every string, and another
// value leaves the lines as they came.
bool TContenuSelecStrings::GetLignesACocher(TListeSelec*, uint8_t etatGeneral, std::vector<int32_t>& lignes) {
  if (etatGeneral == 1) {
    lignes.clear();
  } else if (etatGeneral == 0 || etatGeneral == 2) {
    lignes.clear();
    const int32_t nombre = FStrings ? static_cast<int32_t>(FStrings->size()) : 0;
    for (int32_t l = 0; l < nombre; ++l) lignes.push_back(l);
  }
  return true;
}

uint8_t TContenuSelecStrings::GetEtatCocheGenerale(TListeSelec* liste) {
  const size_t cochees = liste ? liste->GetLignesCochees().size() : 0;
  if (cochees == 0) return 0;
  // Without strings, a checked line gives 2, never 1.
  return FStrings && cochees == static_cast<size_t>(FStrings->size()) ? 1 : 2;
}

// ---- TOvSelec

// What the list tells the form; forgotten when the form goes.
class TOvSelec::TConteneur : public TObjetInterfacable, public IContainerListeSelec {
 public:
  explicit TConteneur(TOvSelec* fiche) : TObjetInterfacable(true), FFiche(fiche) {}
  // FFiche is a plain pointer that does not notice the form's end, so the form's destructor has to
  // call this.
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

TOvSelec::TOvSelec(QWidget* proprietaire, const QString& titre, TOvSkinData* skinData, const QRect& rectangleProtege)
    : TOvSkinForm(proprietaire, 1), FRectangleProtege(rectangleProtege) {
  Construire(titre, skinData);
}

TOvSelec::TOvSelec(const QString& titre, const QRect& rectangleProtege)
    : TOvSelec(FicheParentePourDialogue(), titre, SkinDataEnregistree(), rectangleProtege) {}

TOvSelec::TOvSelec(const QString& titre, QWidget* controle) : TOvSelec(titre, RectangleEcran(controle)) {}

TOvSelec::~TOvSelec() {
  // Done first, so that whatever the list reports while it is taken down no longer reaches a form
  // being destroyed.
  static_cast<TConteneur*>(FConteneur.get())->Oublier();
  // A side control that the caller owns goes back to it.
  if (FControleAnnexe && !FAnnexePossedee && FControleAnnexe->parentWidget() == this)
    FControleAnnexe->setParent(nullptr);
  if (FOptions & cSelecDetruireContenu)
    if (TContenuSelec* contenu = FListe->DetacherContenu()) contenu->Liberer();
  // The list is deleted here, while the form's members still exist, instead of later with the
  // child widgets. Its content has been detached before that, so the list no longer holds it when
  // it is released.
  delete FListe;
  FListe = nullptr;
}

void TOvSelec::Construire(const QString& titre, TOvSkinData* skinData) {
  // Created before the list, which receives it as its container.
  FConteneur = Creer<TConteneur>(this);
  if (skinData) SetOvSkinData(skinData);
  setObjectName(u"OvSelec"_qs);
  setWindowTitle(titre.isEmpty() ? SCaptionSelec.Charger() : titre);
  resize(MettreAEchelle(kLargeurConception), MettreAEchelle(kHauteurConception));

  FPanelPrincipal = new TOvSkinPanel(this);
  FPanelPrincipal->setObjectName(u"PanelPrincipal"_qs);
  FPanelPrincipal->move(0, 0);
  FPanelPrincipal->SetShowCaption(true);
  SetAlign(FPanelPrincipal, alClient);
  SetAlignWithMargins(FPanelPrincipal, true);
  FListe = TListeSelec::CreateBase(FPanelPrincipal, FConteneur.get());

  FPanelBoutons = new QWidget(this);
  FPanelBoutons->setObjectName(u"PanelBoutons"_qs);
  FPanelBoutons->resize(width(), MettreAEchelle(kHauteurBoutons));
  SetAlign(FPanelBoutons, alBottom);
  SetAlignWithMargins(FPanelBoutons, true);
  // Right-aligned in creation order, the first rightmost: custom, cancel, validate.
  const auto bouton = [this](const char16_t* nom, int32_t largeur) {
    auto* b = new TOvButton(FPanelBoutons);
    b->setObjectName(QString::fromUtf16(nom));
    b->resize(MettreAEchelle(largeur), MettreAEchelle(kHauteurBoutons));
    SetMargins(b, {kMargesParDefaut.Left, 0, 0, 0});
    SetAlignWithMargins(b, true);
    SetAlign(b, alRight);
    return b;
  };
  FValider = bouton(u"BoutonValider", kLargeurBouton);
  FFermer = bouton(u"BoutonFermer", kLargeurBouton);
  FCustom = bouton(u"BoutonCustom", kLargeurBoutonCustom);
  // Tab goes from left to right, the reverse of the creation order.
  setTabOrder(FCustom, FFermer);
  setTabOrder(FFermer, FValider);
  // Disabled until the list says that its selection can be validated.
  FValider->setEnabled(false);
  FValider->SetDefault(true);
  FFermer->SetCancel(true);
  FFermer->SetModalResult(kResultatAnnuler);
  connect(FValider, &QPushButton::clicked, this, [this] { BoutonValiderClick(); });
  connect(FFermer, &QPushButton::clicked, this, [this] { BoutonFermerClick(); });
  connect(FCustom, &QPushButton::clicked, this, [this] { BoutonCustomClick(); });

  FormCreate();
}

void TOvSelec::FormCreate() {
  FFermer->SetCaption(SBoutonAnnulerSelec.Charger());
  FValider->SetCaption(SBoutonValiderSelec.Charger());
  FCustom->SetCaption(QString());
  FCustom->hide();
  TerminerCreation();
  setMinimumSize(MettreAEchelle(kLargeurMinimale), MettreAEchelle(kHauteurMinimale));
  // The form starts just wide enough for its buttons; the contents widen it later.
  resize(LargeurBoutons() + TailleHorsListe().width(), height());
  // A first position only. The final one needs the real size and is worked out when the form is
  // shown, so the rectangle is kept until then.
  if (!FRectangleProtege.isEmpty())
    PlacerSelonRectangle(QPoint(FRectangleProtege.x() + FRectangleProtege.width() + kEcart,
                                FRectangleProtege.y() + FRectangleProtege.height() + kEcart));
}

void TOvSelec::DefinirBoutonCustom(const QString& caption, TypeActionCustom action) {
  FCustom->SetCaption(caption);
  // An empty caption removes the button, and LargeurBoutons then stops counting it.
  FCustom->setVisible(!caption.isEmpty());
  FActionCustom = std::move(action);
}

void TOvSelec::DefinirControleAnnexe(QWidget* controle, TAlign alignement, bool mettreEnPage) {
  FControleAnnexe = controle;
  FAlignementAnnexe = controle ? alignement : alNone;
  if (controle) {
    // Must be read before setParent(), after which the form is the parent in both cases. The
    // destructor uses it to decide whether the control is handed back or dies with the form.
    FAnnexePossedee = controle->parent() == this;
    // setParent() hides a widget, so its state is noted first. A widget that was never shown also
    // counts as hidden in Qt; the attribute singles out the one hidden on purpose, which stays
    // hidden.
    const bool masque = controle->testAttribute(Qt::WA_WState_ExplicitShowHide) && controle->isHidden();
    controle->setParent(this);
    controle->setVisible(!masque);
  }
  if (mettreEnPage) MiseEnPageAnnexe();
}

bool TOvSelec::AnnexeEnHautOuEnBas() const {
  return FControleAnnexe && (FAlignementAnnexe == alTop || FAlignementAnnexe == alBottom);
}

int32_t TOvSelec::Executer(TContenuSelec* contenu, TypeOptionsSelec options, TypeOptionsListeSelec optionsListe) {
  // While this is false, hiding or deactivating the form does not close it, so events during
  // loading have no effect.
  FAffichee = false;
  FOptions = options;
  if (FOptions & cSelecResizeable) SetResizeable(true);
  if (!contenu || !FListe->SetContenu(contenu, optionsListe)) {
    // The content refused to fill the list; a self-freeing form goes.
    if (FOptions & cSelecAutodetruire) setAttribute(Qt::WA_DeleteOnClose);
    FermerAvec(kResultatSelecAbandon);
    return kResultatSelecAbandon;
  }
  FAffichee = true;
  return AfficherEtAttendre();
}

int32_t TOvSelec::ExecuterSimple(TContenuSelecSimple* contenu, int32_t nombreLignes, int32_t ligneInitiale,
                                 int32_t annulation, TypeOptionsSelec options, TypeOptionsListeSelec optionsListe,
                                 int32_t largeurMin) {
  // The list is read after the wait, so the form must not delete itself on closing. Staying open
  // on a loss of focus is not allowed here either.
  FOptions = options & ~(cSelecResterSurPerteFocus | cSelecAutodetruire);
  if (!contenu) return annulation;
  const int32_t largeur = std::max(FListe->LargeurNecessaire(), width() - TailleHorsListe().width());
  // An initial line past the end becomes -1: with three lines, 2 is kept and 3 is not.
  FListe->SetContenuSimple(contenu, nombreLignes, ligneInitiale < nombreLignes ? ligneInitiale : -1, optionsListe,
                           largeur);
  if (FListe->NombreColonnes() == 1) {
    // As wide as the caption in bold, with the borders and the icon.
    QFont gras = font();
    gras.setBold(true);
    const int32_t caption = QFontMetrics(gras).horizontalAdvance(windowTitle()) +
                            2 * MetriqueSysteme(SM_CXBORDER, CurrentPPI(this)) +
                            MetriqueSysteme(SM_CXICON, CurrentPPI(this));
    // The single column takes the largest of the caller's minimum, its own title and the window
    // caption.
    const int32_t t = std::max({largeurMin, FListe->LargeurTitreColonne(0), caption});
    // Declared at 96 DPI, as the list scales it.
    const int32_t dpi = std::max(1, DPICourant());
    // Rounded up, so that scaling back does not fall short. At 144 DPI, 200 pixels give (19200 +
    // 143) / 144 = 134, which scales to 201; plain division would give 133 and 199. A negative
    // width marks a value at 96 DPI.
    FListe->SetLargeurColonne(0, -std::max(1, (t * 96 + dpi - 1) / dpi));
    FListe->AjusterTaille();
    resize(t + FListe->LargeurHorsColonnes() + TailleHorsListe().width(), height());
  } else {
    FListe->AjusterTaille();
  }
  FValider->SetModalResult(kResultatOk);
  if (FOptions & cSelecResizeable) SetResizeable(true);
  FAffichee = true;
  // The form can be destroyed during the wait, after which no member may be touched; the guard is
  // tested before the list is read.
  const QPointer<TOvSelec> garde(this);
  const int32_t resultat = AfficherEtAttendre();
  if (resultat == kResultatAnnuler || !garde) return annulation;
  const TypeEnsemble<int32_t> choisies = FListe->Interface()->GetLignesCocheesParUtilisateur();
  // Only the first chosen line counts, and no choice gives the cancel value.
  return choisies.IsEmpty() ? annulation : choisies[0];
}

int32_t TOvSelec::AfficherEtAttendre() {
  if (FOptions & cSelecModale) return ExecuterModal();
  // A result left from an earlier run would end the wait at once.
  EffacerModalResult();
  // A self-freeing form is shown without waiting: 0 means that no answer is known yet, and the
  // form deletes itself on closing.
  if (FOptions & cSelecAutodetruire) {
    setAttribute(Qt::WA_DeleteOnClose);
    show();
    return 0;
  }
  // The application's wait loop runs until the form closes, goes or the application ends.
  const QPointer<TOvSelec> garde(this);
  // The registered wait service is preferred; without one, a local wait object does the job.
  IPtr<IAttente> attente;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(attente))
    attente = IPtr<IAttente>(Creer<TAttenteApplicationSansFenetre>());
  const IPtr<TFinAttenteSelec> fin = Creer<TFinAttenteSelec>(this);
  // Cuts the connection on every way out, also on an exception. The finished signal wakes the wait
  // at once instead of at its next interval.
  struct TReveil {
    QMetaObject::Connection Connexion;
    ~TReveil() { QObject::disconnect(Connexion); }
  } reveil{connect(this, &QDialog::finished, this, [attente] { attente->Reveiller(nullptr); })};
  show();
  attente->Attendre(fin.get(), kIntervalleAttente);
  // A form destroyed during the wait counts as cancelled, and its members are no longer read.
  if (!garde) return kResultatAnnuler;
  // Still there without a result, as when the application asked the wait to stop: the form is
  // abandoned.
  if (ModalResult() == 0) {
    FermerAvec(kResultatSelecAbandon);
    return kResultatSelecAbandon;
  }
  return ModalResult();
}

void TOvSelec::FermerAvec(int32_t resultat) { SetModalResult(resultat); }

void TOvSelec::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  OvSkinFormArrondieShow();
}

void TOvSelec::OvSkinFormArrondieShow() {
  // Resizes made while the form is being laid out must not spread the column widths again;
  // activation switches this back on for a resizable form.
  FRedimensionnementConnecte = false;
  FDispositionConnectee = true;
  FValider->setEnabled(FListe->EstValidable());
  SetAlign(FPanelPrincipal, alClient);
  // A click is the choice: nothing to validate, the form is only closed.
  const bool clicChoisit = FListe->AOption(cSelecSansColorierSelection) && !FListe->AOption(cSelecAvecCheck) &&
                           !FListe->AOption(cSelecEditableDoubleClic) && !FListe->AOption(cSelecEditableCrayon);
  // Hiding the validate button also changes what the other one does: BoutonFermerClick validates
  // the list when it finds this button hidden, except in pure editing.
  if (clicChoisit || (FOptions & cSelecAvecBoutonFermer) || FListe->AOption(cSelecEditionPure)) {
    FValider->hide();
    FFermer->SetCaption(SBoutonFermerSelec.Charger());
  }
  MettreEnPage(FControleAnnexe != nullptr, false);
  AjusterHauteurEcran(FListe->height());
  // Comes after the sizing, because the placement depends on the form's final size.
  PlacerSousRectangle();
  try {
    if (FListe->ListeChoix()->focusPolicy() != Qt::NoFocus) FListe->ListeChoix()->setFocus();
  } catch (const std::exception&) {
    // The focus stays where it is.
  }
}

void TOvSelec::hideEvent(QHideEvent* evenement) {
  TOvSkinForm::hideEvent(evenement);
  // Hidden without a result: closed as on a loss of focus.
  if (FAffichee && ModalResult() == 0 && !(FOptions & (cSelecModale | cSelecResterSurPerteFocus)))
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Checked again because the call is queued: by now the form may be visible again or have
          // a result. Qt drops the call if the form is destroyed first.
          if (!isVisible() && ModalResult() == 0) FermerAvec(kResultatAnnuler);
        },
        Qt::QueuedConnection);
}

void TOvSelec::changeEvent(QEvent* evenement) {
  TOvSkinForm::changeEvent(evenement);
  if (evenement->type() != QEvent::ActivationChange) return;
  if (isActiveWindow())
    OvSkinFormActivate();
  else
    OvSkinFormArrondieDeactivate();
}

void TOvSelec::OvSkinFormActivate() {
  // A form of fixed size needs neither the minimum size nor the column spreading.
  if (!Resizeable()) return;
  FRedimensionnementConnecte = true;
  setMinimumSize(TailleMinimale());
}

void TOvSelec::OvSkinFormArrondieDeactivate() {
  // Modal forms and those told to stay ignore a loss of focus, and so does a form whose content is
  // not loaded yet.
  if (!isVisible() || !FAffichee || (FOptions & (cSelecModale | cSelecResterSurPerteFocus))) return;
  close();
}

void TOvSelec::resizeEvent(QResizeEvent* evenement) {
  TOvSkinForm::resizeEvent(evenement);
  if (FDispositionConnectee) OvSkinFormResize();
  if (FRedimensionnementConnecte) SelecCanResize(evenement->size(), evenement->oldSize());
}

void TOvSelec::OvSkinFormResize() {
  AlignerControles(this);
  // The alignment above has just sized the panel; the list is not aligned itself and is stretched
  // over it by hand.
  FListe->setGeometry(QRect(FListe->pos(), FPanelPrincipal->size()));
}

void TOvSelec::SelecCanResize(const QSize& nouvelle, const QSize& ancienne) {
  // Events that arrive before the list has its display, or that change nothing, are ignored.
  if (!FAffichee || !FListe->AffichageInitialise() || nouvelle == ancienne) return;
  // Height and width are handled apart: a new height changes which lines are visible, a new width
  // is shared among the columns.
  if (nouvelle.height() != ancienne.height()) FListe->CalculerLignesVisibles();
  if (!FListe->AOption(cSansAjusterLargeurAuto))
    FListe->RepartirLargeurs(nouvelle.width() - TailleHorsListe().width(), false, 0);
}

void TOvSelec::BoutonValiderClick() { FListe->Valider(); }

void TOvSelec::BoutonFermerClick() {
  // With the validate button hidden, closing is also the moment to validate. In pure editing the
  // list is not validated here.
  if (!FListe->AOption(cSelecEditionPure) && FValider->isHidden()) FListe->Valider();
  FermerAvec(kResultatAnnuler);
}

void TOvSelec::BoutonCustomClick() {
  if (!FActionCustom) return;
  const TypeResultatActionCustom r = FActionCustom(FListe->ListeChoix()->rect());
  bool accepte = true;
  // Both update results reload the list; they differ in whether the selection survives. Another
  // result leaves the list alone, and a refused reload abandons the form.
  if (r == cActionMajGarderSelection) {
    accepte = FListe->Actualiser(true);
  } else if (r == cActionMajOublierSelection) {
    accepte = FListe->Actualiser(false);
    if (accepte) FListe->SelectionnerLignes({});
  }
  if (!accepte) FermerAvec(kResultatSelecAbandon);
}

// ---- Layout

void TOvSelec::MettreEnPage(bool annexe, bool forcer) {
  // Read before the side control is laid out, then passed on as the height below which fitting to
  // the screen may not shrink the list.
  const int32_t hauteur = FListe->height();
  if (annexe) MiseEnPageAnnexe();
  if (forcer || (FOptions & cSelecSansAdapterHauteurListe))
    RedimensionnerFiche(hauteur, FDerniereLargeur, FListe->height());
  else
    RedimensionnerFiche(hauteur, FDerniereLargeur, FListe->HauteurNecessaire());
}

void TOvSelec::MiseEnPageAnnexe() {
  int32_t hauteur = FListe->HauteurMin();
  // Both extras start from zero, so a control that is removed or moved to another side leaves
  // nothing of its old size in TailleHorsListe.
  FLargeurEnPlus = 0;
  FHauteurEnPlus = 0;
  if (FControleAnnexe) {
    FLargeurAnnexe = FControleAnnexe->width();
    FHauteurAnnexe = FControleAnnexe->height();
    SetAlign(FControleAnnexe, FAlignementAnnexe);
    SetAlignWithMargins(FControleAnnexe, true);
    const TMarges m = Margins(FControleAnnexe);
    if (FAlignementAnnexe == alTop || FAlignementAnnexe == alBottom) {
      // Above or below, the control adds its height and margins to the form. At the left or right
      // it adds width instead, and its height becomes the list's minimum.
      FHauteurEnPlus = FHauteurAnnexe + m.Top + m.Bottom;
    } else if (FAlignementAnnexe == alLeft || FAlignementAnnexe == alRight) {
      FLargeurEnPlus = FLargeurAnnexe + m.Left + m.Right;
      hauteur = FHauteurAnnexe;
    }
  }
  FListe->SetHauteurMin(hauteur);
}

QSize TOvSelec::TailleHorsListe() const {
  const TMarges panel = Margins(FPanelPrincipal);
  const TMarges barre = Margins(FPanelBoutons);
  // isHidden() tells whether the bar itself was hidden, so the bar also counts before the form is
  // shown, when isVisible() would be false.
  const int32_t boutons = FPanelBoutons->isHidden() ? 0 : FPanelBoutons->height() + barre.Top + barre.Bottom;
  return {FLargeurEnPlus + panel.Left + panel.Right, boutons + FHauteurEnPlus + panel.Top + panel.Bottom};
}

int32_t TOvSelec::LargeurBoutons() const {
  // The outermost button's left margin is not counted, only those between buttons.
  int32_t largeur = FFermer->width() + FValider->width() + Margins(FValider).Left;
  if (!FCustom->isHidden()) largeur += FCustom->width() + Margins(FCustom).Left;
  return largeur;
}

void TOvSelec::RedimensionnerFiche(int32_t hauteurMin, int32_t largeur, int32_t hauteur) {
  const bool redimensionnement = FRedimensionnementConnecte;
  const bool disposition = FDispositionConnectee;
  // Both are switched off so that resize() does not lay out through resizeEvent; the layout is
  // done once, by hand, just after.
  FRedimensionnementConnecte = false;
  FDispositionConnectee = false;
  const QSize hors = TailleHorsListe();
  resize(largeur + hors.width(), hauteur + hors.height());
  OvSkinFormResize();
  FRedimensionnementConnecte = redimensionnement;
  FDispositionConnectee = disposition;
  // Must follow the restoring of the flags, because AjusterHauteurEcran does nothing while
  // FRedimensionnementConnecte is off.
  AjusterHauteurEcran(hauteurMin);
}

bool TOvSelec::AjusterHauteurEcran(int32_t hauteurMin) {
  if (!isVisible() || FListe->parentWidget() != FPanelPrincipal || !FRedimensionnementConnecte) return false;
  const QRect zone = MoniteurDeFiche();
  // Pixels by which the form passes the bottom of the work area, measured afresh at each call
  // since the form changes in between. With the form at y 900, 200 high, and the area ending at
  // 1040, it gives 60.
  const auto depassement = [&] { return geometry().y() + geometry().height() - (zone.y() + zone.height()); };
  int32_t d = depassement();
  bool tient = d <= 0;
  // Shrinking the list is tried only once an earlier adjustment has been made, and only if the
  // list stays at least hauteurMin high.
  if (!tient && FHauteurDejaAjustee && FListe->height() - d >= hauteurMin) {
    FListe->AjusterTaille(FListe->height() - d);
    d = depassement();
    tient = d <= 0;
  }
  if (!tient) {
    // A stand-alone 1 x 1 rectangle that moves the form straight up: x - 6 + 1 + 5 gives x back,
    // and y ends up d higher, so 900 becomes 840 for an overflow of 60.
    if (FRectangleProtege.isEmpty()) FRectangleProtege = QRect(geometry().x() - 6, geometry().y() - d - 6, 1, 1);
    PlacerSousRectangle();
    // The placement may have cut the form's height, so the list takes what is left.
    const int32_t hauteurListe = height() - TailleHorsListe().height();
    if (FListe->height() != hauteurListe) FListe->resize(FListe->width(), hauteurListe);
  }
  FHauteurDejaAjustee = true;
  return tient;
}

QRect TOvSelec::MoniteurDeFiche() const {
  // An embedded form follows its window's screen. Otherwise the protected rectangle decides, then
  // the parent, and at last the primary screen.
  if (EstIncorporee()) return Ecrans().ZoneTravailDe(window());
  if (!FRectangleProtege.isEmpty()) return Ecrans().ZoneTravailEn(FRectangleProtege.center());
  const QWidget* parent = ParentPourDialogue();
  if (!parent) parent = FicheParentePourDialogue(const_cast<TOvSelec*>(this));
  return parent ? Ecrans().ZoneTravailDe(parent) : Ecrans().ZoneTravailPrincipale();
}

void TOvSelec::PlacerSousRectangle() {
  if (FRectangleProtege.isEmpty()) return;
  const bool redimensionnement = FRedimensionnementConnecte;
  FRedimensionnementConnecte = false;
  setGeometry(PlacerSousRectangle(FRectangleProtege, size(), MoniteurDeFiche()));
  // Used once: later calls return at the top and leave the form where it is.
  FRectangleProtege = QRect();
  FRedimensionnementConnecte = redimensionnement;
}

QSize TOvSelec::TailleMinimale() const {
  const QSize hors = TailleHorsListe();
  const int32_t boutons = std::max(LargeurBoutons(), FListe->LargeurRegroupement());
  // A control above or below competes with the buttons for the width, its height being already in
  // the surroundings. At the side it is the other way round.
  if (AnnexeEnHautOuEnBas())
    return {std::max(FLargeurAnnexe, boutons) + hors.width(), FListe->HauteurMin() + hors.height()};
  const int32_t annexe = FControleAnnexe ? FHauteurAnnexe : 0;
  return {boutons + hors.width(), std::max(annexe, FListe->HauteurMin()) + hors.height()};
}

// Works on its arguments alone: it starts below and to the right of the rectangle, then corrects
// for the work area. For an area of 1920 x 1040 at (0, 0), a form of 300 x 200 and a rectangle of
// 80 x 20 at (100, 900), the start is (185, 925). The bottom overflows by 85, so the form slides
// up to (185, 840).
QRect TOvSelec::PlacerSousRectangle(const QRect& protege, const QSize& taille, const QRect& zone) {
  const int32_t droite = zone.x() + zone.width();
  const int32_t bas = zone.y() + zone.height();
  int32_t x = protege.x() + protege.width() + kEcart;
  int32_t y = protege.y() + protege.height() + kEcart;
  int32_t hauteur = taille.height();
  const int32_t ox = x + taille.width() - droite;
  const int32_t oy = y + hauteur - bas;
  // Past one edge only, the form slides back along that axis; the gap on the other axis keeps it
  // off the rectangle.
  if (ox > 0 && oy <= 0) {
    x -= ox;
  } else if (oy > 0 && ox <= 0) {
    y -= oy;
  } else if (ox > 0 && oy > 0) {
    // Past both edges, sliding twice could cover the rectangle. A form wider than high goes to its
    // left and slides up; another goes above it and slides left.
    if (taille.width() > hauteur) {
      x = std::max(zone.x(), protege.x() - taille.width() - kEcart);
      y -= oy;
    } else {
      y = std::max(zone.y(), protege.y() - hauteur - kEcart);
      x -= ox;
    }
  }
  // Too high for the area: the top is pinned and the excess cut off, but never below 20 pixels. At
  // y -30 in an area starting at 0, a height of 200 becomes 170.
  if (y < zone.y()) {
    hauteur = std::max(20, hauteur + y - zone.y());
    y = zone.y();
  }
  return QRect(x, y, taille.width(), hauteur);
}

// ---- The list's container

void TOvSelec::MettreAJourBoutons(bool enEdition) {
  // While a cell is being edited the buttons are disabled, so the form cannot be validated or
  // closed through them halfway.
  FCustom->setEnabled(!enEdition);
  FFermer->setEnabled(!enEdition);
  FValider->setEnabled(!enEdition && FListe->EstValidable());
}

void TOvSelec::SurSelectionModifiee(IListeSelec*) { FValider->setEnabled(FListe->EstValidable()); }

void TOvSelec::SurValidation(IListeSelec*, TypeEtatValidation etat) {
  // Other states leave the form open.
  if (etat == cValidationOk) FermerAvec(kResultatOk);
  if (etat == cValidationAbort) FermerAvec(kResultatSelecAbandon);
}

void TOvSelec::SurListeModifiee(IListeSelec*, int32_t, int32_t) {}

void TOvSelec::SurEditionEnCours(IListeSelec*, bool enCours) { MettreAJourBoutons(enCours); }

void TOvSelec::AdapterTaille(IListeSelec*, int32_t largeur, int32_t hauteur) {
  largeur = std::max(largeur, LargeurBoutons());
  if (AnnexeEnHautOuEnBas()) largeur = std::max(largeur, FLargeurAnnexe);
  // Taken before the resize below; it serves as the floor for a shown list and as the minimum
  // height when fitting to the screen.
  const int32_t actuelle = FListe->height();
  int32_t h = hauteur;
  if (FOptions & cSelecSansAdapterHauteurListe)
    h = actuelle;
  else if (isVisible())
    // A shown list does not shrink.
    h = std::max(h, actuelle);
  FListe->resize(largeur, h);
  // Before the form is shown only the list is resized. The width kept below lets MettreEnPage size
  // the form when it appears.
  if (isVisible()) RedimensionnerFiche(actuelle, largeur, h);
  FDerniereLargeur = largeur;
  // An empty list yields to the panel's caption.
  FListe->setVisible(FListe->NbLignes() > 0 || FPanelPrincipal->Caption().isEmpty());
}

}  // namespace orvane
