/*
 * Lets the user enter allowed IP addresses either as a block (address and mask length) or as a
 * range (first and last address). The model FModele holds the state: each input handler passes its
 * value to the model, then Afficher rewrites the panels, fields, mask list and OK button from it.
 * The constructor builds both panels in the same place and starts in block mode; Initialiser then
 * loads an address. The mask list is drawn by the form itself, in columns measured once by
 * LargeurMasque and used by DessinerMasque.
 */
#include "pages/ecrans/fiche_ajoute_plage_ip.h"

#include "application/messages/message_simple.h"
#include "pages/ecrans/lignes_parametres.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/controls/group_box.h"
#include "ui/controls/list_box.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace orvane {

namespace {

// Sizes before scaling; each one goes through MettreAEchelle where it is used.
constexpr int32_t kLargeurFiche = 480;
constexpr int32_t kHauteurFiche = 320;
constexpr int32_t kLargeurAdresse = 220;
constexpr int32_t kLargeurMasque = 60;

TOvLabel* LibelleFicheAjoutePlageIp(QWidget* parent, const QString& texte, bool italique = false) {
  auto* label = new TOvLabel(parent);
  label->SetCaption(texte);
  if (italique) {
    QFont f = label->font();
    f.setItalic(true);
    label->setFont(f);
  }
  return label;
}

// A typed address: the field's text, typed in place; false when abandoned.
// A text that the model refuses stays in the input, selected, while the
// message shows.
bool SaisirAdresse(TOvPanelEdit* champ, const TModeleAjoutePlageIP& modele, bool finPlage, QString& texte) {
  // An in-place input that is still open is left first, so that the text read on the next line is
  // the field's settled one.
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  texte = champ->Text();
  TypeParametresSaisieEnPlace parametres;
  parametres.MaxLength = kLongueurMaxAdresseIP;
  parametres.AutoSelect = true;
  // The model is captured by reference, so these parameters must not outlive this call. finPlage
  // tells the model whether the text is the end of a range; a block address and a range start both
  // pass false.
  parametres.Controle = [&modele, finPlage](const QString& saisi) { return modele.RefusAdresse(saisi, finPlage); };
  parametres.AfficherRefus = [](const QString& message) { AfficherInformation(message, QString()); };
  parametres.ConserverRefus = true;
  TypeToucheDeValidation touche = tvAucune;
  return SaisirTexteSurControle(champ, std::move(parametres), touche, texte);
}

// The field under its caption, in a column of the field's width.
QWidget* ChampLegende(QWidget* parent, QWidget* legende, QWidget* champ) {
  // The wider of the current width and the size hint is used: a field resized to 220 with a hint
  // of 100 gives a column of 220. The field must therefore have its final size before it is passed
  // in, as the constructor does.
  const int32_t largeur = std::max(champ->width(), champ->sizeHint().width());
  auto* colonne = new QWidget(parent);
  colonne->resize(largeur, legende->sizeHint().height() + champ->height());
  legende->resize(largeur, legende->sizeHint().height());
  // Both widgets move from the panel to the column. The caption is aligned first so that it lies
  // above the field.
  for (QWidget* c : {legende, champ}) {
    c->setParent(colonne);
    SetAlign(c, alTop);
  }
  return colonne;
}

}  // namespace

TFicheAjoutePlageIP::TFicheAjoutePlageIP(QWidget* proprietaire) : TOvSkinForm(proprietaire, 1) {
  setWindowTitle(SConfigurationIPAutorisees.Charger());
  resize(MettreAEchelle(kLargeurFiche), MettreAEchelle(kHauteurFiche));
  const int32_t marge = MargePage();

  FRadioBloc = new TOvRadioButton(this);
  FRadioBloc->SetCaption(SParBloc.Charger());
  FRadioPlage = new TOvRadioButton(this);
  FRadioPlage->SetCaption(SParPlage.Charger());
  QWidget* modes = AjouterLigne(this, nullptr, {FRadioBloc, FRadioPlage});
  SetMargins(modes, {marge, marge, marge, 0});
  // The existing margins are read first so that only the right one changes.
  TMarges entreModes = Margins(FRadioBloc);
  entreModes.Right = MettreAEchelle(5);
  SetMargins(FRadioBloc, entreModes);

  auto* groupe = new TOvGroupBox(this);
  SetAlign(groupe, alClient);
  SetMargins(groupe, {marge, marge, marge, marge});
  SetAlignWithMargins(groupe, true);

  // The block: its first address, "/" and the length.
  FPanelBloc = new QWidget(groupe);
  auto* informationsBloc = LibelleFicheAjoutePlageIp(FPanelBloc, SInformationsBloc.Charger());
  informationsBloc->SetWordWrap(true);
  AjouterTexteLigne(FPanelBloc, informationsBloc);
  FEditAdresseBloc = new TOvPanelEdit(FPanelBloc);
  FEditAdresseBloc->SetHint(SHintAdresseBloc.Charger());
  FEditAdresseBloc->resize(MettreAEchelle(kLargeurAdresse), FEditAdresseBloc->height());
  FComboMasque = new TOvComboBox(FPanelBloc);
  FComboMasque->resize(MettreAEchelle(kLargeurMasque), FComboMasque->height());
  // The slash takes the height of the address field and, in the row below, a caption of one space.
  // Its column is thus built like its neighbours, and the slash lines up with the fields instead
  // of the captions.
  auto* barre = LibelleFicheAjoutePlageIp(FPanelBloc, u"/"_qs);
  barre->setAlignment(Qt::AlignCenter);
  barre->resize(barre->sizeHint().width(), FEditAdresseBloc->height());
  AjouterLigne(
      FPanelBloc, nullptr,
      {ChampLegende(FPanelBloc, LibelleFicheAjoutePlageIp(FPanelBloc, SPremiereAdresseBloc.Charger(), true),
                    FEditAdresseBloc),
       ChampLegende(FPanelBloc, LibelleFicheAjoutePlageIp(FPanelBloc, u" "_qs), barre),
       ChampLegende(FPanelBloc, LibelleFicheAjoutePlageIp(FPanelBloc, SLibelleMasque.Charger(), true), FComboMasque)});
  FLabelIndication = LibelleFicheAjoutePlageIp(FPanelBloc, QString());
  FLabelIndication->SetWordWrap(true);
  AjouterTexteLigne(FPanelBloc, FLabelIndication);

  // The range: its bounds and the blocks that cover it.
  FPanelPlage = new QWidget(groupe);
  auto* informationsPlage = LibelleFicheAjoutePlageIp(FPanelPlage, SInformationsPlage.Charger());
  informationsPlage->SetWordWrap(true);
  AjouterTexteLigne(FPanelPlage, informationsPlage);
  FEditDebutPlage = new TOvPanelEdit(FPanelPlage);
  FEditDebutPlage->SetHint(SHintDebutPlage.Charger());
  FEditDebutPlage->resize(MettreAEchelle(kLargeurAdresse), FEditDebutPlage->height());
  AjouterLigne(FPanelPlage, nullptr,
               {ChampLegende(FPanelPlage, LibelleFicheAjoutePlageIp(FPanelPlage, SPremiereAdressePlage.Charger(), true),
                             FEditDebutPlage)});
  FEditFinPlage = new TOvPanelEdit(FPanelPlage);
  FEditFinPlage->resize(MettreAEchelle(kLargeurAdresse), FEditFinPlage->height());
  AjouterLigne(FPanelPlage, nullptr,
               {ChampLegende(FPanelPlage, LibelleFicheAjoutePlageIp(FPanelPlage, SDerniereAdressePlage.Charger(), true),
                             FEditFinPlage)});
  FLabelBlocsPlage = LibelleFicheAjoutePlageIp(FPanelPlage, SPlagesConverties.Charger());
  AjouterTexteLigne(FPanelPlage, FLabelBlocsPlage);
  FListeBlocsPlage = new TOvListBox(FPanelPlage);
  FListeBlocsPlage->setToolTip(SHintBlocsPlage.Charger());
  SetAlign(FListeBlocsPlage, alClient);
  // Both panels fill the same area of the group, which works because Afficher shows only one at a
  // time. The event filter is installed once both members are set, since eventFilter compares
  // against them.
  for (QWidget* panneau : {FPanelBloc, FPanelPlage}) {
    SetAlign(panneau, alClient);
    SetMargins(panneau, {marge, marge, marge, marge});
    SetAlignWithMargins(panneau, true);
    panneau->installEventFilter(this);
  }

  FBtnOk = new TOvButton(this);
  FBtnOk->SetCaption(SValiderPlageIP.Charger());
  FBtnOk->SetDefault(true);
  FBtnAnnuler = new TOvButton(this);
  FBtnAnnuler->SetCaption(SAnnulerPlageIP.Charger());
  QWidget* boutons = AjouterLigne(this, nullptr, {}, nullptr, {FBtnOk, FBtnAnnuler});
  SetAlign(boutons, alBottom);
  SetMargins(boutons, {marge, 0, marge, marge});

  // The open list and the closed box share one drawing method; the last argument tells them apart.
  FComboMasque->OnComboBoxDrawItem = [this](QWidget*, TCanvas& canvas, int32_t index, int32_t, int32_t,
                                            const QRect& rectangle,
                                            uint32_t) { DessinerMasque(canvas, index, rectangle, false); };
  FComboMasque->OnClosedBoxDrawItem = [this](QWidget*, TCanvas& canvas, int32_t index, int32_t, int32_t,
                                             const QRect& rectangle,
                                             uint32_t) { DessinerMasque(canvas, index, rectangle, true); };
  FComboMasque->OnCalcItemWidth = [this](QWidget*, TCanvas& canvas, int32_t index) {
    return LargeurMasque(canvas, index);
  };
  // activated is emitted only for a choice made by the user, so refilling the list in Afficher
  // does not come back here.
  connect(FComboMasque, &QComboBox::activated, this, [this](int index) {
    FModele.ChoisirMasque(index);
    Afficher();
  });
  FEditAdresseBloc->SurClic = [this] { SaisirAdresseBloc(); };
  FEditDebutPlage->SurClic = [this] { SaisirBornePlage(true); };
  FEditFinPlage->SurClic = [this] { SaisirBornePlage(false); };
  FRadioBloc->SurClic = [this] { ChangerMode(TModeleAjoutePlageIP::mpiBloc); };
  FRadioPlage->SurClic = [this] { ChangerMode(TModeleAjoutePlageIP::mpiPlage); };
  // The button checks nothing itself: Afficher keeps it disabled until the model says that the
  // entry can be validated.
  connect(FBtnOk, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });

  // The radio button is only checked here, so the mode is set by the explicit call that follows,
  // which also makes the first display. Afficher does not touch the radio buttons: code that
  // changes the mode without a click must check the matching one itself.
  FRadioBloc->SetCheckedSansClic(true);
  ChangerMode(TModeleAjoutePlageIP::mpiBloc);
}

void TFicheAjoutePlageIP::Initialiser(const TypeAdresseIP& adresse) {
  FModele.Initialiser(adresse);
  Afficher();
}

void TFicheAjoutePlageIP::SaisirAdresseBloc() {
  QString texte;
  // The model is reached only if the input was not abandoned, and the display is refreshed only if
  // the model takes the text. The field is then rewritten from the model, not from what was typed.
  if (SaisirAdresse(FEditAdresseBloc, FModele, false, texte) && FModele.SaisirAdresseBloc(texte)) Afficher();
}

void TFicheAjoutePlageIP::SaisirBornePlage(bool debut) {
  QString texte;
  // The flag is inverted for the check: debut true edits the first field with finPlage false,
  // debut false edits the last field with finPlage true.
  if (!SaisirAdresse(debut ? FEditDebutPlage : FEditFinPlage, FModele, !debut, texte)) return;
  if (debut ? FModele.SaisirDebutPlage(texte) : FModele.SaisirFinPlage(texte)) Afficher();
}

void TFicheAjoutePlageIP::ChangerMode(TModeleAjoutePlageIP::TypeModePlageIP mode) {
  FModele.ChangerMode(mode);
  Afficher();
}

// Rewrites both panels from the model, including the hidden one, so a change of mode needs no
// other preparation. Handlers call it after the model has changed, never before.
void TFicheAjoutePlageIP::Afficher() {
  const TModeleAjoutePlageIP& m = FModele;
  const bool bloc = m.Mode() == TModeleAjoutePlageIP::mpiBloc;
  FPanelBloc->setVisible(bloc);
  FPanelPlage->setVisible(!bloc);
  FBtnOk->setEnabled(m.ValiderActif());

  FEditAdresseBloc->SetText(m.AdresseBloc());
  {
    // Clearing and refilling the list moves its current index several times; the signals are
    // blocked so that nobody reacts to these passing values. The index is set last because it
    // refers to the new items.
    const QSignalBlocker bloqueur(FComboMasque);
    FComboMasque->clear();
    FComboMasque->addItems(m.Masques());
    FComboMasque->SetItemIndex(m.IndexMasque());
  }
  FComboMasque->setProperty("tag", m.LongueurFamille());
  FComboMasque->setEnabled(m.MasquesActifs());
  FComboMasque->setToolTip(m.MasquesActifs() ? SHintMasque.Charger() : QString());
  FLabelIndication->setVisible(m.IndicationVisible());
  FLabelIndication->SetCaption(m.Indication());

  FEditDebutPlage->SetText(m.DebutPlage());
  FEditFinPlage->SetText(m.FinPlage());
  // The end of the range can be typed only when the model allows it, and its hint goes away with
  // the right to type.
  FEditFinPlage->setEnabled(m.FinPlageActive());
  FEditFinPlage->SetHint(m.FinPlageActive() ? SHintFinPlage.Charger() : QString());
  FListeBlocsPlage->clear();
  FListeBlocsPlage->addItems(m.BlocsPlage());
  FListeBlocsPlage->setVisible(m.BlocsPlageVisibles());
  FLabelBlocsPlage->setVisible(m.BlocsPlageVisibles());
  // Done last, because the captions and visibilities set above change the rows to be laid out.
  AjusterLignes(FPanelBloc);
  AjusterLignes(FPanelPlage);
}

bool TFicheAjoutePlageIP::eventFilter(QObject* objet, QEvent* evenement) {
  // A new panel width can change the height of the wrapped texts, so the rows are adjusted again.
  // The event is still passed to the base class and is not consumed.
  if ((objet == FPanelBloc || objet == FPanelPlage) && evenement->type() == QEvent::Resize)
    AjusterLignes(static_cast<QWidget*>(objet));
  return TOvSkinForm::eventFilter(objet, evenement);
}

void TFicheAjoutePlageIP::DessinerMasque(TCanvas& canvas, int32_t index, const QRect& rectangle, bool ferme) {
  // The index may be -1 when nothing is selected, or lie past the end of the list; nothing is
  // drawn then.
  if (index < 0 || index >= FModele.Masques().size()) return;
  const QString& element = FModele.Masques()[index];
  // The closed box is narrow, so it shows the length alone, without the mask and note columns.
  if (ferme) {
    canvas.TextRect(rectangle.adjusted(2, 0, 0, 0), TModeleAjoutePlageIP::LongueurElement(element),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  // Called for its side effect: it sets the two column positions if they are still 0. Without it,
  // a row drawn before any width was measured would have its second and third parts painted over
  // the first.
  LargeurMasque(canvas, index);
  const QStringList parties = TModeleAjoutePlageIP::PartiesElement(element);
  const int32_t colonnes[] = {5, FColonneMasque, FColonneNote};
  for (int32_t i = 0; i < parties.size() && i < 3; ++i) {
    // Each part starts at its column and keeps the row's right edge: in a row 300 wide, a column
    // at 45 leaves 255. Elements with fewer than three parts simply draw fewer columns.
    const QRect zone(rectangle.left() + colonnes[i], rectangle.top(), rectangle.width() - colonnes[i],
                     rectangle.height());
    canvas.TextRect(zone, parties[i], DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
}

int32_t TFicheAjoutePlageIP::LargeurMasque(TCanvas& canvas, int32_t /*index*/) {
  // Zero means not measured yet, which is unambiguous because a measured column is at least 5. If
  // the two sample texts measure 40 and 110, the mask column starts at 45 and the note column at
  // 155.
  if (FColonneMasque == 0) {
    FColonneMasque = 5 + canvas.TextWidth(u"/32   "_qs);
    FColonneNote = FColonneMasque + canvas.TextWidth(u"255.255.255.255   "_qs);
  }
  // For addresses of 128 bits (IPv6), the width counts only the length, with no mask or note.
  if (FModele.LongueurFamille() == 128) return 5 + canvas.TextWidth(u"/128"_qs);
  // The widest of the four notes sets the width for every row, so the index is not needed. With
  // the note column at 155 and a widest note of 150, the list is 305 wide.
  int32_t note = 0;
  for (const TexteRessource* t : {&SCetteAdresseSeulement, &SAdresseClasseA, &SAdresseClasseB, &SAdresseClasseC})
    note = std::max(note, canvas.TextWidth(t->Charger()));
  return FColonneNote + note;
}

}  // namespace orvane
