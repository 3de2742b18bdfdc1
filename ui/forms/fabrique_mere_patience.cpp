/*
 * Shows progress windows, each found by its GUID in the factory's map. Factory calls look the
 * window up through Trouver and pass the request on to TFichePatience, which holds the widgets,
 * the options and the interruption flag. A window is created hidden, and goes with Liberer, with
 * the factory, or with its Qt owner, in which case its QPointer turns null. The task learns of a
 * press on the button by polling Interruption.
 */
#include "ui/forms/fabrique_mere_patience.h"

#include "ui/forms/fiche_parente_pour_dialogue.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

TFichePatience::TFichePatience(QWidget* proprietaire, TOvPatienceOptions options, const QString& caption)
    : TOvSkinForm(proprietaire, 1) {
  const QString titre = caption.isEmpty() ? STraitementEnCours.Charger() : caption;
  setWindowTitle(titre);
  setModal(false);
  auto* disposition = new QVBoxLayout(this);
  FTitre = new QLabel(titre, this);
  FTitre->setWordWrap(true);
  FInfo = new QLabel(this);
  FInfo->setWordWrap(true);
  auto* patientez = new QLabel(SVeuillezPatienter.Charger(), this);
  FBarre = new QProgressBar(this);
  FBoutonInterrompre = new QPushButton(SBoutonInterrompre.Charger(), this);
  disposition->addWidget(FTitre);
  disposition->addWidget(FInfo);
  disposition->addWidget(FBarre);
  disposition->addWidget(patientez);
  disposition->addWidget(FBoutonInterrompre, 0, Qt::AlignRight);
  // The click only records the request; the flag stays set until NettoyerInterruption clears it.
  connect(FBoutonInterrompre, &QPushButton::clicked, this, [this] {
    if (isVisible()) FInterruption = true;
  });
  // Comes last because it touches the information line, the button and the bar, which must all
  // exist by then.
  AppliquerOptions(options);
}

// A close request is ignored while the window is visible. The factory hides it with hide(), which
// sends no close event, so Masquer is not blocked by this refusal.
void TFichePatience::closeEvent(QCloseEvent* evenement) {
  if (isVisible()) {
    evenement->ignore();
    return;
  }
  TOvSkinForm::closeEvent(evenement);
}

void TFichePatience::AppliquerOptions(TOvPatienceOptions options) {
  FOptions = options;
  FInfo->setVisible(options.testFlag(OvPOInfoSecondaire));
  FBoutonInterrompre->setVisible(options.testFlag(OvPOAvecInterruption));
  // The range depends on the options, so it is set again here: dropping OvPOInfinie turns the busy
  // 0..0 range back into the remembered bounds, 0..100 by default.
  SetBornes(FMinimum, FMaximum);
}

void TFichePatience::SetTitre(const QString& texte) {
  FTitre->setText(texte);
  // An empty text clears the label, but the window keeps its last title.
  if (!texte.isEmpty()) setWindowTitle(texte);
}

void TFichePatience::SetTexteInfo(const QString& texte) { FInfo->setText(texte); }

// The bounds are remembered even in indeterminate mode, so that AppliquerOptions can restore them.
// A maximum below the minimum is raised to it.
void TFichePatience::SetBornes(int32_t minimum, int32_t maximum) {
  FMinimum = minimum;
  FMaximum = maximum;
  // An indeterminate progress: a busy bar.
  if (FOptions.testFlag(OvPOInfinie))
    FBarre->setRange(0, 0);
  else
    FBarre->setRange(minimum, std::max(minimum, maximum));
}

void TFichePatience::SetValeur(int32_t valeur) {
  // QProgressBar ignores a value outside its range, so the bounds must be set before a value that
  // needs them.
  if (!FOptions.testFlag(OvPOInfinie)) FBarre->setValue(valeur);
}

TFabriqueMerePatience::TFabriqueMerePatience() : TObjetInterfacable(true) {}

TFabriqueMerePatience::~TFabriqueMerePatience() {
  // A window already destroyed by its Qt owner reads as null here, and deleting null does nothing.
  for (auto& [g, e] : FFiches) delete e.fiche.data();
}

bool TFabriqueMerePatience::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFabriqueProgressionAsyncLocale, IFabriqueProgressionAsync>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// An entry whose window is gone counts as not found, so callers may use e->fiche without testing
// it. The pointer leads into the map and holds only until the entry is erased.
TFabriqueMerePatience::Etat* TFabriqueMerePatience::Trouver(const TGUID& identifiant) {
  auto it = FFiches.find(identifiant);
  if (it == FFiches.end() || !it->second.fiche) return nullptr;
  return &it->second;
}

TFichePatience* TFabriqueMerePatience::Fiche(const TGUID& identifiant) const {
  auto it = FFiches.find(identifiant);
  return it == FFiches.end() ? nullptr : it->second.fiche.data();
}

void TFabriqueMerePatience::Instancier(const TGUID& identifiant, TOvPatienceOptions options, const QString& caption) {
  // Reusing a GUID first deletes its earlier window; the new entry starts again with bounds 0 and
  // 100.
  Liberer(identifiant);
  FFiches[identifiant].fiche = new TFichePatience(FicheParentePourDialogue(), options, caption);
}

void TFabriqueMerePatience::Liberer(const TGUID& identifiant) {
  auto it = FFiches.find(identifiant);
  if (it == FFiches.end()) return;
  delete it->second.fiche.data();
  FFiches.erase(it);
}

void TFabriqueMerePatience::Afficher(const TGUID& identifiant) {
  if (Etat* e = Trouver(identifiant); e && !e->fiche->isVisible()) e->fiche->show();
}

void TFabriqueMerePatience::Masquer(const TGUID& identifiant) {
  if (Etat* e = Trouver(identifiant)) e->fiche->hide();
}

void TFabriqueMerePatience::SetChangeTitre(const TGUID& identifiant, const QString& texte) {
  if (Etat* e = Trouver(identifiant)) e->fiche->SetTitre(texte);
}

void TFabriqueMerePatience::SetTexteInfo(const TGUID& identifiant, const QString& texte) {
  if (Etat* e = Trouver(identifiant)) e->fiche->SetTexteInfo(texte);
}

void TFabriqueMerePatience::SetValeur(const TGUID& identifiant, int32_t valeur) {
  if (Etat* e = Trouver(identifiant)) e->fiche->SetValeur(valeur);
}

// The entry keeps both bounds because they arrive one at a time. From the default 0 and 100, a
// minimum of 200 sends (200, 100), which the window turns into 200..200; a maximum of 300 then
// gives 200..300.
void TFabriqueMerePatience::SetValeurMin(const TGUID& identifiant, int32_t valeurMin) {
  if (Etat* e = Trouver(identifiant)) {
    e->minimum = valeurMin;
    e->fiche->SetBornes(e->minimum, e->maximum);
  }
}

void TFabriqueMerePatience::SetValeurMax(const TGUID& identifiant, int32_t valeurMax) {
  if (Etat* e = Trouver(identifiant)) {
    e->maximum = valeurMax;
    e->fiche->SetBornes(e->minimum, e->maximum);
  }
}

void TFabriqueMerePatience::SetOptions(const TGUID& identifiant, TOvPatienceOptions options) {
  if (Etat* e = Trouver(identifiant)) e->fiche->AppliquerOptions(options);
}

bool TFabriqueMerePatience::Interruption(const TGUID& identifiant) {
  Etat* e = Trouver(identifiant);
  // A request made before the window was hidden is not reported while it stays hidden, but counts
  // again once it is shown, unless it was cleared meanwhile.
  return e && e->fiche->isVisible() && e->fiche->InterruptionDemandee();
}

void TFabriqueMerePatience::NettoyerInterruption(const TGUID& identifiant) {
  if (Etat* e = Trouver(identifiant)) e->fiche->NettoyerInterruption();
}

QRect TFabriqueMerePatience::GetScreenRect(const TGUID& identifiant) {
  Etat* e = Trouver(identifiant);
  return e ? e->fiche->frameGeometry() : QRect();
}

IPtr<IFabriqueProgression> CreerFabriqueMerePatience() {
  IPtr<IFabriqueProgressionAsync> fabrique(Creer<TFabriqueMerePatience>());
  return CreerFabriqueProgression(fabrique.get());
}

IPtr<IProgression> NouvelleProgression(TOvPatienceOptions options, const QString& caption) {
  // Each call makes a new factory, so progresses created here share no map of windows.
  return CreerFabriqueMerePatience()->CreerProgression(options, caption);
}

}  // namespace orvane
