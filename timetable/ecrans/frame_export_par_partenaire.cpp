/*
 * Keeps the export settings of every establishment in one table and lets the user send them to a
 * URL or a folder, one for all or one each. Initialiser must run first: it reads the table and
 * builds the rows for several establishments. ChargerSocle then fits the table to a platform and
 * fills the controls, Actualiser derives what is enabled and tells the dialog, Collecter copies
 * the input back and Enregistrer writes it. Small predicates read the chosen destination from the
 * controls, so hidden panels and disabled buttons are data here, not just display.
 */
#include "timetable/ecrans/frame_export_par_partenaire.h"

#include "foundation/base/format.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <algorithm>

namespace orvane {

namespace {

inline constexpr int32_t kLargeur = 520;
inline constexpr int32_t kMarge = 10;
inline constexpr int32_t kHauteurLigne = 28;
inline constexpr int32_t kLargeurRadio = 130;

QString Nettoye(const QString& texte) { return texte.trimmed(); }

// The verdict of a radio button: the reason as hint in red, or none in black.
void AfficherVerdict(TOvRadioButton* bouton, const QString& message) {
  // A reason counts only while its button is checked: on an unchecked button the same message
  // gives black and no hint, so an unused destination shows no error.
  const bool erreur = !message.isEmpty() && bouton->Checked();
  TPolice police = bouton->Police();
  police.Couleur = erreur ? clRed : clBlack;
  bouton->SetPolice(police);
  bouton->setToolTip(erreur ? message : QString());
}

}  // namespace

// Two facts give the four states: a URL that may be changed is ACompleter when the platform
// supplies a text and ARemplir when it does not; one that may not is Fixee or, without a text,
// Aucune.
TypeEtatURLSocle EtatURLSocle(const TypeInformationsSocleENT& infos) {
  const bool avecURL = !infos.URLParDefaut.isEmpty();
  if (infos.URLModifiable) return avecURL ? TypeEtatURLSocle::ACompleter : TypeEtatURLSocle::ARemplir;
  return avecURL ? TypeEtatURLSocle::Fixee : TypeEtatURLSocle::Aucune;
}

TFrameExportParPartenaire::TFrameExportParPartenaire(QWidget* proprietaire)
    : TOvSkinFrame(proprietaire),
      FPanelLabelEtab(new TOvSkinPanel(this)),
      FLabelExporter(new TOvLabel(FPanelLabelEtab)),
      FCBVelmoALaSemaine(new TOvCheckBox(FPanelLabelEtab)),
      FPanelURL(new TOvSkinPanel(this)),
      FPanelURL1Etab(new TOvSkinPanel(FPanelURL)),
      FRBVersURL(new TOvRadioButton(FPanelURL1Etab)),
      FEditURL(new TOvEdit(FPanelURL1Etab)),
      FLabelInfoUrl(new TOvLabel(FPanelURL1Etab)),
      FLabelPasURL(new TOvLabel(FPanelURL1Etab)),
      FPanelURLParEtab(new TOvSkinPanel(FPanelURL)),
      FCBUneUrlParEtab(new TOvCheckBox(FPanelURLParEtab)),
      FPanelDir(new TOvSkinPanel(this)),
      FPanelDir1Etab(new TOvSkinPanel(FPanelDir)),
      FRBVersUnDir(new TOvRadioButton(FPanelDir1Etab)),
      FEditPath(new TOvEdit(FPanelDir1Etab)),
      FBtnParcourir(new TOvFlatBoutonImage(FPanelDir1Etab)),
      FPanelDirParEtab(new TOvSkinPanel(FPanelDir)),
      FCBUnDirParEtab(new TOvCheckBox(FPanelDirParEtab)) {
  setObjectName(u"FrameExportParPartenaire"_qs);
  resize(kLargeur, 200);
  // Its rows are placed at fixed places across that width.
  setMinimumWidth(kLargeur);
  FCBVelmoALaSemaine->hide();
  FRBVersURL->SurClic = [this] { RBVersURLClick(); };
  FRBVersUnDir->SurClic = [this] { RBVersUnDirClick(); };
  FCBUneUrlParEtab->SurClic = [this] { CBParEtabClick(); };
  FCBUnDirParEtab->SurClic = [this] { CBParEtabClick(); };
  QObject::connect(FEditURL, &QLineEdit::textChanged, this, [this] { VerifierURL(); });
  QObject::connect(FEditPath, &QLineEdit::textChanged, this, [this] { VerifierRepertoire(); });
  QObject::connect(FBtnParcourir, &QAbstractButton::clicked, this, [this] { BtnParcourirClick(); });
}

TFrameExportParPartenaire::~TFrameExportParPartenaire() = default;

// The settings are read first, since the number of establishments decides whether the tables of
// rows are built, and the heights are summed last, once those tables can give theirs.
void TFrameExportParPartenaire::Initialiser(IGUIChoixRepertoire* choixRepertoire, IExportVelmoVersENT* infoExportENT,
                                            const QString& socleENT, std::function<void()> surModification,
                                            bool automatique) {
  FChoixRepertoire = choixRepertoire;
  FInfoExportENT = infoExportENT;
  FSocleENT = socleENT;
  FSurModification = std::move(surModification);
  FAutomatique = automatique;
  FLabelExporter->SetCaption(SExporter.Charger());
  FLabelExporter->adjustSize();
  FCBVelmoALaSemaine->SetCaption(SEmploiDuTempsALaSemaine.Charger());
  FRBVersURL->SetCaption(SVersURL.Charger());
  FCBUneUrlParEtab->SetCaption(SUneURLParEtablissement.Charger());
  FRBVersUnDir->SetCaption(SDansUnRepertoire.Charger());
  FCBUnDirParEtab->SetCaption(SUnRepertoireParEtablissement.Charger());

  const std::vector<uint32_t> numeros = FInfoExportENT->LireListeNumerosEtablissements();
  FPlusieursEtablissements = numeros.size() > 1;
  for (const uint32_t numero : numeros) FParametres[numero] = FInfoExportENT->LireExportation(numero, socleENT);
  // A copy, taken after the loop has filled the table; later changes to the table do not reach it,
  // so ChargerSocle takes it again.
  FParamPrincipal = FParametres[FInfoExportENT->GetNumeroEtablissementPrincipal()];
  FLabelPasURL->SetCaption(SPartenairePasDURL.Charger());

  // The first rows: the radio button, then the field or the label.
  const int32_t largeurChamp = kLargeur - 2 * kMarge - kLargeurRadio - kHauteurLigne - 5;
  for (TOvSkinPanel* p : {FPanelLabelEtab, FPanelURL1Etab, FPanelDir1Etab}) p->resize(kLargeur, kHauteurLigne);
  FLabelExporter->move(kMarge, 4);
  FRBVersURL->setGeometry(kMarge, 0, kLargeurRadio, kHauteurLigne);
  FEditURL->setGeometry(kMarge + kLargeurRadio, 2, largeurChamp, kHauteurLigne - 4);
  FLabelPasURL->adjustSize();
  FLabelPasURL->move(kMarge + kLargeurRadio, (kHauteurLigne - FLabelPasURL->height()) / 2);
  FLabelInfoUrl->move(kMarge + kLargeurRadio, kHauteurLigne);
  FRBVersUnDir->setGeometry(kMarge, 0, kLargeurRadio, kHauteurLigne);
  FEditPath->setGeometry(kMarge + kLargeurRadio, 2, largeurChamp, kHauteurLigne - 4);
  // isHidden tells whether the panel itself was hidden; isVisible would answer false for every
  // child until the dialog is on screen, and this runs before that.
  if (!FPanelDir->isHidden()) {
    FBtnParcourir->SetThreeDots();
    FBtnParcourir->setGeometry(FEditPath->geometry().right() + 1 + 5, 2, kHauteurLigne - 4, kHauteurLigne - 4);
  }
  FCBUneUrlParEtab->setGeometry(kMarge, 0, kLargeur - 2 * kMarge, kHauteurLigne);
  FCBUnDirParEtab->setGeometry(kMarge, 0, kLargeur - 2 * kMarge, kHauteurLigne);

  if (FPlusieursEtablissements) {
    FPanelURLParEtab->resize(kLargeur, kHauteurLigne);
    FPanelDirParEtab->resize(kLargeur, kHauteurLigne);
    if (!FPanelURL->isHidden())
      FTableauURL = std::make_unique<TTableauSaisieURLPourLesEtablissements>(FPanelURLParEtab, kHauteurLigne,
                                                                             infoExportENT, FSurModification);
    if (!FPanelDir->isHidden())
      FTableauPath = std::make_unique<TTableauSaisiePathPourLesEtablissements>(
          FPanelDirParEtab, kHauteurLigne, infoExportENT, FSurModification, choixRepertoire);
    if (FTableauURL) FPanelURLParEtab->resize(kLargeur, FTableauURL->Hauteur());
    if (FTableauPath) FPanelDirParEtab->resize(kLargeur, FTableauPath->Hauteur());
  } else {
    FPanelURLParEtab->hide();
    FPanelDirParEtab->hide();
  }
  Disposer();
  const int32_t parEtab = std::max(FPanelURLParEtab->isHidden() ? 0 : FPanelURLParEtab->height(),
                                   FPanelDirParEtab->isHidden() ? 0 : FPanelDirParEtab->height());
  // With one establishment and both parts shown this gives 28 + 30 + 28 + 28 = 114. With several,
  // each part shown adds the taller of the two per-establishment panels: heights of 90 and 120
  // count as 120 twice.
  FHauteurNecessaire = FPanelLabelEtab->height() + 30;
  if (!FPanelURL->isHidden()) FHauteurNecessaire += FPanelURL1Etab->height() + parEtab;
  if (!FPanelDir->isHidden()) FHauteurNecessaire += FPanelDir1Etab->height() + parEtab;
}

// Stacks the rows from the top, with no gap for what is hidden: with one establishment the URL
// part starts at 28 and the folder part at 56, or at 28 if the URL part is hidden. Needed again
// after a change of visibility or height.
void TFrameExportParPartenaire::Disposer() {
  int32_t haut = 0;
  FPanelLabelEtab->move(0, haut);
  haut += FPanelLabelEtab->height();
  const auto disposer = [&](TOvSkinPanel* partie, TOvSkinPanel* premiere, TOvSkinPanel* parEtab) {
    if (partie->isHidden()) return;
    premiere->move(0, 0);
    int32_t hauteur = premiere->height();
    if (!parEtab->isHidden()) {
      parEtab->move(0, hauteur);
      hauteur += parEtab->height();
    }
    partie->setGeometry(0, haut, kLargeur, hauteur);
    haut += hauteur;
  };
  disposer(FPanelURL, FPanelURL1Etab, FPanelURLParEtab);
  disposer(FPanelDir, FPanelDir1Etab, FPanelDirParEtab);
}

// Only the URL and the partner of each entry are replaced; destination and folder stay, so a
// chosen folder survives a change of platform.
void TFrameExportParPartenaire::ChargerSocle(const QString& socleENT, const TypeInformationsSocleENT& infosSocle) {
  FSocleENT = socleENT;
  FInfosSocle = infosSocle;
  for (auto& [numero, e] : FParametres) {
    // A stored URL is kept only if it belongs to this same platform and may be changed. Going from
    // A to B and back to A therefore gives A's default URL, as the entry was marked B in between.
    if (e.Partenaire == socleENT && !e.URL.isEmpty() && infosSocle.URLModifiable) continue;
    e.URL = infosSocle.URLParDefaut;
    e.Partenaire = socleENT;
  }
  FParamPrincipal = FParametres[FInfoExportENT->GetNumeroEtablissementPrincipal()];
  FCBVelmoALaSemaine->hide();
  if (!FPanelURL->isHidden()) {
    // Set without the click handlers, which would uncheck the other destination and check the
    // input while the frame is only partly filled.
    FRBVersURL->SetCheckedSansClic(FParamPrincipal.Destination == TypeExportDestination::URL);
    FEditURL->SetText(FParamPrincipal.URL);
    if (FTableauURL) {
      FCBUneUrlParEtab->CocherSansOnClick(!FParamPrincipal.TousEtabsEnsembles);
      FTableauURL->Initialiser(FParametres);
    }
  }
  if (!FPanelDir->isHidden()) {
    FRBVersUnDir->SetCheckedSansClic(FParamPrincipal.Destination == TypeExportDestination::Chemin);
    FEditPath->SetText(FParamPrincipal.Chemin);
    if (FTableauPath) {
      FCBUnDirParEtab->CocherSansOnClick(!FParamPrincipal.TousEtabsEnsembles);
      FTableauPath->Initialiser(FParametres);
    }
  }
  const TypeEtatURLSocle etat = EtatURLSocle(infosSocle);
  switch (etat) {
    case TypeEtatURLSocle::Fixee: FLabelInfoUrl->SetCaption(SURLFixeeParLePartenaire.Charger()); break;
    case TypeEtatURLSocle::ARemplir: FLabelInfoUrl->SetCaption(SContacterPartenaireRemplirURL.Charger()); break;
    case TypeEtatURLSocle::ACompleter: FLabelInfoUrl->SetCaption(SContacterPartenaireCompleterURL.Charger()); break;
    case TypeEtatURLSocle::Aucune: FLabelInfoUrl->SetCaption(QString()); break;
  }
  FLabelInfoUrl->adjustSize();
  FLabelPasURL->setVisible(etat == TypeEtatURLSocle::Aucune);
  FEditURL->setVisible(etat != TypeEtatURLSocle::Aucune);
  FPanelURLParEtab->setVisible(FPlusieursEtablissements && etat != TypeEtatURLSocle::Aucune);
  // Both calls read the visibility set just above, Actualiser through the predicates and Disposer
  // to stack the panels, so they come last.
  Actualiser(true);
  Disposer();
}

// A checked button that is disabled counts as no choice, which is why the order of the lines in
// Actualiser matters.
bool TFrameExportParPartenaire::RepertoireChoisi() const {
  return !FPanelDir->isHidden() && FRBVersUnDir->isEnabled() && FRBVersUnDir->Checked();
}
// With one establishment the per-establishment panel is hidden and its box is ignored. This and
// RepertoireParEtab are never true together.
bool TFrameExportParPartenaire::RepertoireUnique() const {
  return RepertoireChoisi() && (FPanelDirParEtab->isHidden() || !FCBUnDirParEtab->Checked());
}
bool TFrameExportParPartenaire::RepertoireParEtab() const {
  return RepertoireChoisi() && !FPanelDirParEtab->isHidden() && FCBUnDirParEtab->Checked();
}
bool TFrameExportParPartenaire::URLChoisie() const {
  return !FPanelURL->isHidden() && FRBVersURL->isEnabled() && FRBVersURL->Checked();
}
bool TFrameExportParPartenaire::URLUnique() const {
  return URLChoisie() && (FPanelURLParEtab->isHidden() || !FCBUneUrlParEtab->Checked());
}
bool TFrameExportParPartenaire::URLParEtab() const {
  return URLChoisie() && !FPanelURLParEtab->isHidden() && FCBUneUrlParEtab->Checked();
}

// Each radio button is enabled or disabled before the lines that depend on it, because the
// predicates read that state; placed after them, they would go by the previous one. Without a
// platform, or with actif false, everything ends disabled.
void TFrameExportParPartenaire::Actualiser(bool actif) {
  const bool a = actif && !FSocleENT.isEmpty();
  FRBVersUnDir->setEnabled(a);
  FCBUnDirParEtab->setEnabled(a && FPlusieursEtablissements && RepertoireChoisi());
  FEditPath->setEnabled(a && RepertoireUnique());
  FBtnParcourir->setEnabled(a && RepertoireUnique());
  if (FTableauPath) FTableauPath->Activer(RepertoireParEtab());
  FRBVersURL->setEnabled(a && EtatURLSocle(FInfosSocle) != TypeEtatURLSocle::Aucune);
  FCBUneUrlParEtab->setEnabled(a && FPlusieursEtablissements && URLChoisie());
  FEditURL->setEnabled(a && URLUnique() && URLModifiable());
  if (FTableauURL) FTableauURL->Activer(URLParEtab() && URLModifiable());
  // Last, so that the dialog works from settled controls. The callback must not call Actualiser,
  // or the two would call each other without end.
  if (FSurModification) FSurModification();
}

// Checks just the destination in use, so a wrong URL does not block an export to a folder; with no
// destination chosen the answer is false.
bool TFrameExportParPartenaire::ParametresValides() const {
  if (URLUnique()) return TSaisieURLPourUnEtablissement::EstUneURLValide(Nettoye(FEditURL->Text()));
  if (URLParEtab()) return FTableauURL && FTableauURL->EstOK();
  if (RepertoireUnique()) {
    const QString chemin = Nettoye(FEditPath->Text());
    return !chemin.isEmpty() && FChoixRepertoire && FChoixRepertoire->RepertoireAccessible(chemin, true);
  }
  if (RepertoireParEtab()) return FTableauPath && FTableauPath->EstOK();
  return false;
}

// The two radio buttons sit in different panels, and Qt's own exclusion works only among buttons
// of one parent, so each handler unchecks the other button.
void TFrameExportParPartenaire::RBVersURLClick() {
  FRBVersUnDir->SetCheckedSansClic(false);
  VerifierURL();
}

void TFrameExportParPartenaire::RBVersUnDirClick() {
  FRBVersURL->SetCheckedSansClic(false);
  VerifierRepertoire();
}

void TFrameExportParPartenaire::CBParEtabClick() {
  if (FCBUneUrlParEtab->isEnabled() && FCBUneUrlParEtab->Checked())
    VerifierURL();
  else
    VerifierRepertoire();
}

void TFrameExportParPartenaire::VerifierURL() {
  const QString url = Nettoye(FEditURL->Text());
  QString message;
  if (url.isEmpty())
    message = SUrlObligatoireEtablissement.Charger();
  else if (!TSaisieURLPourUnEtablissement::EstUneURLValide(url))
    message = SUrlMalFormee.Charger();
  AfficherVerdict(FRBVersURL, message);
  Actualiser(true);
}

void TFrameExportParPartenaire::VerifierRepertoire() {
  if (!RepertoireUnique()) return;
  QString message;
  if (Nettoye(FEditPath->Text()).isEmpty())
    message = SChoixRepertoireObligatoire.Charger();
  else if (!FChoixRepertoire || !FChoixRepertoire->RepertoireAccessible(FEditPath->Text(), true))
    message = Format(SRepertoireInexistantOuInaccessible, {FEditPath->Text()});
  AfficherVerdict(FRBVersUnDir, message);
  Actualiser(true);
}

void TFrameExportParPartenaire::BtnParcourirClick() {
  if (!FChoixRepertoire) return;
  const QString texte = FEditPath->Text();
  // The chooser starts from the text up to its last separator of either kind: D:/exports/ent gives
  // D:/exports/, and a text with none gives -1 + 1 = 0 characters, an empty start.
  QString repertoire = texte.left(std::max(texte.lastIndexOf(u'/'), texte.lastIndexOf(u'\\')) + 1);
  if (FChoixRepertoire->ChoisirRepertoire(repertoire, false, SChoixRepertoireExport.Charger(),
                                          SValiderRepertoireExport.Charger()))
    FEditPath->SetText(repertoire);
}

// Every establishment gets the value, but only the main one the destination; the others refer to
// it. With main 1 and others 2 and 3, a URL is stored three times, while 2 and 3 get
// VoirEtabPrincipal. The field of the other kind keeps its content.
void TFrameExportParPartenaire::EcrireDestinationUnique(TypeExportDestination destination, const QString& valeur) {
  const uint32_t principal = FInfoExportENT->GetNumeroEtablissementPrincipal();
  for (auto& [numero, e] : FParametres) {
    e.Partenaire = FSocleENT;
    e.TousEtabsEnsembles = true;
    e.ExportActif = FExportActif;
    if (destination == TypeExportDestination::URL)
      e.URL = valeur;
    else
      e.Chemin = valeur;
    e.Destination = numero == principal ? destination : TypeExportDestination::VoirEtabPrincipal;
    e.GenreFiltres.Exclure(TypeFiltreImportExport::Std_VelmoAnnuel);
  }
}

// Validates nothing itself. The switch given to SetExportActif is copied into the settings here,
// so that call has to come first.
void TFrameExportParPartenaire::Collecter() {
  if (URLParEtab()) {
    FTableauURL->Finaliser(FSocleENT, FExportActif, FParametres);
  } else if (URLUnique()) {
    EcrireDestinationUnique(TypeExportDestination::URL, Nettoye(FEditURL->Text()));
  } else if (RepertoireParEtab()) {
    FTableauPath->Finaliser(FSocleENT, FExportActif, FParametres);
  } else if (RepertoireUnique()) {
    EcrireDestinationUnique(TypeExportDestination::Chemin, Nettoye(FEditPath->Text()));
  } else {
    // With no destination in use each establishment is switched off whatever FExportActif says,
    // while its stored URL, folder and destination stay.
    for (auto& [numero, e] : FParametres) {
      e.Partenaire = FSocleENT;
      e.ExportActif = false;
      e.GenreFiltres.Exclure(TypeFiltreImportExport::Std_VelmoAnnuel);
    }
  }
}

// A single destination serves everyone and gives an empty list, as does an export switched off. A
// row is named when its input is not valid or its field is disabled.
QStringList TFrameExportParPartenaire::EtablissementsSansDestination() const {
  QStringList noms;
  const TTableauSaisiePourLesEtablissements* tableau = nullptr;
  if (URLParEtab()) tableau = FTableauURL.get();
  if (RepertoireParEtab()) tableau = FTableauPath.get();
  if (!tableau || !FExportActif) return noms;
  for (const auto& s : tableau->Saisies())
    if (FParametres.contains(s->Etab()) && !(s->EstOK() && s->Edit()->isEnabled())) noms << s->Label()->text();
  return noms;
}

// The filters given here replace those Collecter left. A failed write is noted and the loop goes
// on, so the other establishments are still written; nothing already written is undone, and an
// exception passes to the caller.
QList<uint32_t> TFrameExportParPartenaire::Enregistrer(TypeFiltresImportExport filtres, TDateTime date) {
  filtres.Exclure(TypeFiltreImportExport::Std_VelmoAnnuel);
  QList<uint32_t> echecs;
  for (auto& [numero, e] : FParametres) {
    e.GenreFiltres = filtres;
    e.FiltreSurDateModif = date;
    if (!FInfoExportENT->ModifierExportation(numero, e)) echecs << numero;
  }
  return echecs;
}

}  // namespace orvane
