/*
 * Edits the destination of an export to an ENT, a hosting number or a directory, either once for
 * all establishments together or in one row per establishment. Initialiser builds the rows and
 * fills them from FInfos, so it comes before the other calls; Activer then decides which controls
 * are enabled. Every typed change, click or chosen directory ends in VerifierTout, which marks the
 * invalid rows and calls the owner's callback. The lists of establishments and Enregistrer read
 * the controls themselves, and a row whose edit is disabled does not count.
 */
#include "timetable/ecrans/frame_options_dbf_pour_export_ent.h"

#include "foundation/base/format.h"
#include "timetable/ecrans/frame_export_par_partenaire.h"
#include "timetable/ecrans/saisie_pour_un_etablissement.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int32_t kEcart = 5;
constexpr int32_t kMargeFrameOptionsDbfPourExportEnt = 20;
constexpr int32_t kLargeurHebergement = 214;
constexpr int32_t kLargeurRepertoire = 360;
constexpr int32_t kHauteurChamp = 17;
constexpr TColor kCouleurErreur = 255;
constexpr TColor kCouleurNormale = 0;

// Sizes the control to its content before reading its height, and returns the top of the next one.
// A control 20 high placed at 100 gives 125.
int32_t Placer(QWidget* w, int32_t gauche, int32_t haut) {
  w->adjustSize();
  w->move(gauche, haut);
  w->show();
  return haut + w->height() + kEcart;
}

}  // namespace

TFrameOptionsDBFPourExportENT::TFrameOptionsDBFPourExportENT(QWidget* proprietaire)
    : TOvSkinFrame(proprietaire), FPanelEtablissements(new TOvSkinPanel(this)) {
  setObjectName(u"FrameOptionsDBFPourExportENT"_qs);
  FPanelEtablissements->setObjectName(u"PanelEtablissements"_qs);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FPanelEtablissements);
}

bool TFrameOptionsDBFPourExportENT::EstGenreHebergement() const {
  return FGenre == TypeExportGenre::BrelcamHeberge || FGenre == TypeExportGenre::Brelcam2012Heberge;
}

// Hosting only asks for a non-empty text, while a directory must also be reachable, which cannot
// be confirmed without FChoixRepertoire, so every path is then refused. erreur is written only
// when the answer is false.
bool TFrameOptionsDBFPourExportENT::TexteValide(const QString& texte, QString& erreur) const {
  if (EstGenreHebergement()) {
    if (!texte.isEmpty()) return true;
    erreur = SNoHebergementObligatoire.Charger();
    return false;
  }
  if (texte.isEmpty()) {
    erreur = SChoixRepertoireObligatoire.Charger();
    return false;
  }
  if (FChoixRepertoire && FChoixRepertoire->RepertoireAccessible(texte, true)) return true;
  erreur = Format(SRepertoireInexistantOuInaccessible, {texte});
  return false;
}

bool TFrameOptionsDBFPourExportENT::LigneValide(int32_t cle) const {
  const auto it = FLignes.find(cle);
  QString erreur;
  return it != FLignes.end() && TexteValide(it->second.REdit->text(), erreur);
}

// Builds one row at haut and returns the top of the next. Both FInfos and the row's number stay
// out of the texts here; Initialiser fills them afterwards. warn lists the controls that will show
// the row's error.
int32_t TFrameOptionsDBFPourExportENT::AjouterLigne(int32_t cle, uint32_t numero, int32_t haut, int32_t gauche,
                                                    std::vector<QWidget*> warn) {
  TypeComposantsEtabs& ligne = FLignes[cle];
  ligne.Numero = numero;
  ligne.RControlsWarn = std::move(warn);
  ligne.REdit = new TOvEdit(FPanelEtablissements);
  ligne.REdit->setObjectName(u"Edit%1"_qs.arg(cle));
  ligne.REdit->setFixedHeight(MettreAEchelle(kHauteurChamp));
  int32_t x = gauche;
  if (EstGenreHebergement()) {
    ligne.RLabelNoHeberg = new TOvLabel(FPanelEtablissements);
    ligne.RLabelNoHeberg->SetCaption(SNoHebergement.Charger());
    ligne.RLabelNoHeberg->adjustSize();
    ligne.RLabelNoHeberg->move(x, haut);
    ligne.RLabelNoHeberg->show();
    x += ligne.RLabelNoHeberg->width() + MettreAEchelle(kEcart);
    ligne.REdit->setFixedWidth(MettreAEchelle(kLargeurHebergement));
  } else {
    ligne.REdit->setFixedWidth(MettreAEchelle(kLargeurRepertoire));
    ligne.RBtnParcourir = new TOvButton(FPanelEtablissements);
    ligne.RBtnParcourir->setObjectName(u"Parcourir%1"_qs.arg(cle));
    ligne.RBtnParcourir->SetCaption(SParcourirDbf.Charger());
    ligne.RBtnParcourir->adjustSize();
    // Centres the button on the edit. At scale 1, with haut 100, an edit 17 high and a button 25
    // high, the offset is -4: the button spans 96 to 121, passes the edit's bottom at 117, and the
    // row returns 126.
    ligne.RBtnParcourir->move(x + ligne.REdit->width() + MettreAEchelle(kEcart),
                              haut + (ligne.REdit->height() - ligne.RBtnParcourir->height()) / 2);
    ligne.RBtnParcourir->show();
    // Captures the key and looks the row up again at click time, rather than holding a reference
    // into FLignes.
    connect(ligne.RBtnParcourir, &QPushButton::clicked, this, [this, cle] { Parcourir(cle); });
    ligne.RControlsWarn.push_back(ligne.REdit);
  }
  ligne.REdit->move(x, haut);
  ligne.REdit->show();
  connect(ligne.REdit, &QLineEdit::textChanged, this, [this] {
    if (!FChargement) VerifierTout();
  });
  int32_t bas = haut + ligne.REdit->height();
  if (ligne.RBtnParcourir) bas = std::max(bas, ligne.RBtnParcourir->y() + ligne.RBtnParcourir->height());
  return bas + kEcart;
}

// Expects a non-null infoExportENT and a single call per frame, since it creates controls without
// removing earlier ones. It leaves the enabled states and the error marks to the next Activer.
int32_t TFrameOptionsDBFPourExportENT::Initialiser(IGUIChoixRepertoire* choixRepertoire,
                                                   IExportVelmoVersENT_Kel* infoExportENT, TypeExportGenre genre,
                                                   const QString&, bool automatique,
                                                   std::function<void()> surModification) {
  FChoixRepertoire = choixRepertoire;
  FInfos = infoExportENT;
  FGenre = genre;
  FAutomatique = automatique;
  FSurModification = std::move(surModification);
  const std::vector<uint32_t> numeros = FInfos->LireListeNumerosEtablissements();
  const uint32_t principal = FInfos->GetNumeroEtablissementPrincipal();
  // The choice between one set and one per establishment needs two establishments and a 2012
  // genre. Three establishments with BrelcamHeberge still get the single row, held by the main
  // establishment.
  FPlusieursJeuxPossibles =
      numeros.size() >= 2 && (genre == TypeExportGenre::Brelcam2012 || genre == TypeExportGenre::Brelcam2012Heberge);
  // Filling the edits fires textChanged; the flag keeps the checks from running on rows that are
  // only partly built.
  FChargement = true;
  const int32_t l = MettreAEchelle(kMargeFrameOptionsDbfPourExportEnt);
  int32_t haut = 0;
  if (FPlusieursJeuxPossibles) {
    FRBUnSeulJeu = new TOvRadioButton(FPanelEtablissements);
    FRBUnSeulJeu->setObjectName(u"RBUnSeulJeu"_qs);
    FRBUnSeulJeu->SetCaption(Format(SUnSeulJeuPourEtablissements, {static_cast<int32_t>(numeros.size())}));
    haut = Placer(FRBUnSeulJeu, l, haut);
    haut = AjouterLigne(kCleLigneTousEnsemble, principal, haut,
                        l + MettreAEchelle(kMargeFrameOptionsDbfPourExportEnt * 2), {FRBUnSeulJeu});
    FRBUnJeuParEtablissement = new TOvRadioButton(FPanelEtablissements);
    FRBUnJeuParEtablissement->setObjectName(u"RBUnJeuParEtablissement"_qs);
    FRBUnJeuParEtablissement->SetCaption(SUnJeuParEtablissement.Charger());
    haut = Placer(FRBUnJeuParEtablissement, l, haut);
    for (const uint32_t numero : numeros) {
      auto* coche = new TOvCheckBox(FPanelEtablissements);
      coche->setObjectName(u"CB%1"_qs.arg(numero));
      // The returned height is ignored because the establishment's name goes on the same line, to
      // the right of the box.
      Placer(coche, l + MettreAEchelle(kMargeFrameOptionsDbfPourExportEnt), haut - 2);
      coche->SurClic = [this] {
        if (!FChargement) MettreAJourActivation();
      };
      auto* nom = new TOvLabel(FPanelEtablissements);
      nom->SetCaption(FInfos->LireNomEtablissement(numero));
      haut = Placer(nom, l + MettreAEchelle(kMargeFrameOptionsDbfPourExportEnt * 2), haut);
      // The establishment's number is the row's key, so it must differ from kCleLigneTousEnsemble
      // and kCleLigneUnique.
      const auto cle = static_cast<int32_t>(numero);
      haut = AjouterLigne(cle, numero, haut, l + MettreAEchelle(kMargeFrameOptionsDbfPourExportEnt * 2),
                          {FRBUnJeuParEtablissement, nom});
      // Only these rows own a box and a name. MettreAJourActivation dereferences both for every
      // key other than the two special ones, so a new kind of row needs its own case there.
      FLignes[cle].RCB = coche;
      FLignes[cle].RLabel = nom;
    }
    for (TOvRadioButton* rb : {FRBUnSeulJeu, FRBUnJeuParEtablissement})
      rb->SurClic = [this] {
        if (!FChargement) MettreAJourActivation();
      };
    const bool ensemble = FInfos->TousEtabsEnsembles(FGenre);
    ChangerCocheSansClic(FRBUnSeulJeu, ensemble);
    ChangerCocheSansClic(FRBUnJeuParEtablissement, !ensemble);
    FLignes[kCleLigneTousEnsemble].REdit->setText(FInfos->LireHebergementOuChemin(principal, FGenre));
    for (const uint32_t numero : numeros) {
      TypeComposantsEtabs& ligne = FLignes[static_cast<int32_t>(numero)];
      const QString valeur = FInfos->LireHebergementOuChemin(numero, FGenre);
      ligne.REdit->setText(valeur);
      // No separate flag is read for the box: an establishment counts as ticked when it has a
      // stored destination.
      ligne.RCB->CocherSansOnClick(!valeur.isEmpty());
    }
  } else {
    haut =
        AjouterLigne(kCleLigneUnique, principal, haut, l + MettreAEchelle(kMargeFrameOptionsDbfPourExportEnt * 2), {});
    FLignes[kCleLigneUnique].REdit->setText(FInfos->LireHebergementOuChemin(principal, FGenre));
  }
  FChargement = false;
  // The rows are positioned by hand, outside any layout, so the panel has to be given the height
  // they need.
  FPanelEtablissements->setMinimumHeight(haut);
  return haut + MettreAEchelle(kMargeFrameOptionsDbfPourExportEnt);
}

void TFrameOptionsDBFPourExportENT::Activer(bool actif) {
  FActif = actif;
  MettreAJourActivation();
}

// FPlusieursJeuxPossibles is tested first because the radio buttons are created only in that case.
// A disabled button answers false even when ticked.
bool TFrameOptionsDBFPourExportENT::UnSeulJeu() const {
  return FPlusieursJeuxPossibles && FRBUnSeulJeu->isEnabled() && FRBUnSeulJeu->Checked();
}

bool TFrameOptionsDBFPourExportENT::UnJeuParEtablissement() const {
  return FPlusieursJeuxPossibles && FRBUnJeuParEtablissement->isEnabled() && FRBUnJeuParEtablissement->Checked();
}

// An edit is enabled only if its row is in use: the common row with the first radio button, an
// establishment's row with the other one and its box ticked, the single row whenever the frame is
// active. This state is what the checks and the saving rely on.
void TFrameOptionsDBFPourExportENT::MettreAJourActivation() {
  const bool a = FActif;
  const bool premier = FRBUnSeulJeu && FRBUnSeulJeu->Checked();
  if (FRBUnSeulJeu) FRBUnSeulJeu->setEnabled(a);
  if (FRBUnJeuParEtablissement) FRBUnJeuParEtablissement->setEnabled(a);
  for (auto& [cle, ligne] : FLignes) {
    bool champ = a;
    if (cle == kCleLigneTousEnsemble) {
      champ = a && premier;
    } else if (cle != kCleLigneUnique) {
      const bool etablissement = a && !premier;
      ligne.RCB->setEnabled(etablissement);
      ligne.RLabel->setEnabled(etablissement);
      champ = etablissement && ligne.RCB->Checked();
    }
    ligne.REdit->setEnabled(champ);
    if (ligne.RLabelNoHeberg) ligne.RLabelNoHeberg->setEnabled(champ);
    if (ligne.RBtnParcourir) ligne.RBtnParcourir->setEnabled(champ);
  }
  VerifierTout();
}

void TFrameOptionsDBFPourExportENT::VerifierTout() {
  // A text changed during the check calls back here through textChanged; the nested call returns
  // at once and the loop below picks the change up.
  if (FVerificationEnCours) return;
  FVerificationEnCours = true;
  bool change = true;
  while (change) {
    change = false;
    // All marks are cleared before any is set, in a separate pass, because the establishments'
    // rows share one radio button. Clearing row by row would let a valid row erase the error of
    // the one before it.
    for (auto& [cle, ligne] : FLignes) {
      for (QWidget* w : ligne.RControlsWarn) {
        w->setToolTip(QString());
        if (auto* label = dynamic_cast<TOvLabel*>(w)) label->SetCouleurPolice(kCouleurNormale);
      }
    }
    FErreur.clear();
    for (auto& [cle, ligne] : FLignes) {
      // isEnabledTo stops at this frame, so a disabled parent does not hide the errors.
      if (!ligne.REdit->isEnabledTo(this)) continue;
      const QString texte = ligne.REdit->text();
      QString erreur;
      if (!TexteValide(texte, erreur)) {
        FErreur = erreur;
        for (QWidget* w : ligne.RControlsWarn) {
          w->setToolTip(erreur);
          if (auto* label = dynamic_cast<TOvLabel*>(w)) label->SetCouleurPolice(kCouleurErreur);
        }
      }
      // The text moved while it was being validated, so the marks no longer match it and the whole
      // pass starts again.
      if (ligne.REdit->text() != texte) change = true;
    }
  }
  FVerificationEnCours = false;
  // Called after every check, even if the outcome is the same, once FErreur is settled and the
  // flag released.
  if (FSurModification) FSurModification();
}

std::vector<uint32_t> TFrameOptionsDBFPourExportENT::EtablissementsAExporter() const {
  std::vector<uint32_t> resultat;
  if (!FActif) return resultat;
  if (FPlusieursJeuxPossibles) {
    if (UnSeulJeu() && LigneValide(kCleLigneTousEnsemble)) return FInfos->LireListeNumerosEtablissements();
    if (!UnJeuParEtablissement()) return resultat;
    for (const auto& [cle, ligne] : FLignes) {
      // The common row has neither box nor name, so RCB must be tested before RLabel is read.
      if (!ligne.RCB || ligne.RLabel->Caption().isEmpty()) continue;
      if (ligne.RCB->isEnabled() && ligne.RCB->Checked() && LigneValide(cle)) resultat.push_back(ligne.Numero);
    }
    return resultat;
  }
  if (LigneValide(kCleLigneUnique)) resultat.push_back(FLignes.at(kCleLigneUnique).Numero);
  return resultat;
}

// An invalid common row is reported under the main establishment's number. Unticked establishments
// are left out, their edit being disabled.
std::vector<uint32_t> TFrameOptionsDBFPourExportENT::EtablissementsEnErreur() const {
  std::vector<uint32_t> resultat;
  for (const auto& [cle, ligne] : FLignes) {
    QString erreur;
    if (ligne.REdit->isEnabledTo(this) && !TexteValide(ligne.REdit->text(), erreur)) resultat.push_back(ligne.Numero);
  }
  return resultat;
}

// True means the save was refused and nothing written; false means the rows were processed, and
// echecs then names those whose writing failed. After Activer(false) every edit is disabled, so no
// row is written and the answer is false.
bool TFrameOptionsDBFPourExportENT::Enregistrer(const QString& partenaire, std::vector<uint32_t>& echecs) {
  echecs.clear();
  // Nothing is written while an active row is invalid: the server could
  // otherwise export to a mix of old and new destinations.
  if (FActif && !EtablissementsEnErreur().empty()) return true;
  const bool parEtablissement = UnJeuParEtablissement();
  for (const auto& [cle, ligne] : FLignes) {
    TypeExportationNewPourENT e{};
    e.Automatique = FAutomatique;
    e.NumeroEtablissement = ligne.Numero;
    e.Partenaire = partenaire;
    e.Destination = TypeExportDestination::Chemin;
    e.GenreFiltres = FFiltres;
    QString valeur;
    // An unticked establishment is still written, as inactive and with an empty destination, so
    // that its former export does not stay in force. With 1 and 3 ticked out of three, 2 takes
    // this branch, and the common row is skipped below through its disabled edit.
    if (parEtablissement && ligne.RCB && !ligne.RCB->Checked()) {
      e.ExportActif = false;
      e.TousEtabsEnsembles = false;
    } else {
      if (!ligne.REdit->isEnabledTo(this)) continue;
      QString erreur;
      if (!TexteValide(ligne.REdit->text(), erreur)) continue;
      e.TousEtabsEnsembles = !parEtablissement;
      e.ExportActif = ligne.RCB ? ligne.RCB->Checked() : true;
      e.Chemin = ligne.REdit->text();
      valeur = e.Chemin.trimmed();
    }
    const bool ecrit = FInfos->ModifierExportationClientServeur(ligne.Numero, e);
    // The first result is tested last so that both writes are attempted even if the first fails;
    // the number is added once either way.
    if (!(FInfos->ModifierHebergementOuChemin(ligne.Numero, FGenre, valeur) && ecrit)) echecs.push_back(ligne.Numero);
  }
  return false;
}

// Starts from the row's current text and replaces it only if a directory was chosen. setText then
// triggers the usual check.
void TFrameOptionsDBFPourExportENT::Parcourir(int32_t cle) {
  const auto it = FLignes.find(cle);
  if (it == FLignes.end() || !FChoixRepertoire) return;
  QString repertoire = it->second.REdit->text();
  if (FChoixRepertoire->ChoisirRepertoire(repertoire, false, SExporterDans.Charger(), QString()))
    it->second.REdit->setText(repertoire);
}

}  // namespace orvane
