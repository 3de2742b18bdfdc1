#include "pages/ecrans/fiche_ajoute_plage_ip.h"

#include "application/message_simple.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/controls/list_box.h"
#include "ui/controls/saisie_en_place.h"

#include <QGroupBox>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

TOvLabel* Libelle(QWidget* parent, const QString& texte, bool italique = false) {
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
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  texte = champ->Text();
  TypeParametresSaisieEnPlace parametres;
  parametres.MaxLength = kLongueurMaxAdresseIP;
  parametres.AutoSelect = true;
  parametres.Controle = [&modele, finPlage](const QString& saisi) { return modele.RefusAdresse(saisi, finPlage); };
  parametres.AfficherRefus = [](const QString& message) { AfficherInformation(message, QString()); };
  parametres.ConserverRefus = true;
  TypeToucheDeValidation touche = tvAucune;
  return SaisirTexteSurControle(champ, std::move(parametres), touche, texte);
}

}  // namespace

TFicheAjoutePlageIP::TFicheAjoutePlageIP(QWidget* proprietaire) : TOvSkinForm(proprietaire, 1) {
  setWindowTitle(SConfigurationIPAutorisees.Charger());
  auto* disposition = new QVBoxLayout(this);

  auto* modes = new QHBoxLayout;
  FRadioBloc = new TOvRadioButton(this);
  FRadioBloc->SetCaption(SParBloc.Charger());
  FRadioPlage = new TOvRadioButton(this);
  FRadioPlage->SetCaption(SParPlage.Charger());
  modes->addWidget(FRadioBloc);
  modes->addSpacing(5);
  modes->addWidget(FRadioPlage);
  modes->addStretch(1);
  disposition->addLayout(modes);

  auto* groupe = new QGroupBox(this);
  auto* panneaux = new QVBoxLayout(groupe);

  // The block: its first address, "/" and the length.
  FPanelBloc = new QWidget(groupe);
  auto* bloc = new QVBoxLayout(FPanelBloc);
  bloc->setContentsMargins(0, 0, 0, 0);
  auto* informationsBloc = Libelle(FPanelBloc, SInformationsBloc.Charger());
  informationsBloc->SetWordWrap(true);
  bloc->addWidget(informationsBloc);
  auto* ligneBloc = new QHBoxLayout;
  auto* colonneAdresse = new QVBoxLayout;
  colonneAdresse->addWidget(Libelle(FPanelBloc, SPremiereAdresseBloc.Charger(), true));
  FEditAdresseBloc = new TOvPanelEdit(FPanelBloc);
  FEditAdresseBloc->SetHint(SHintAdresseBloc.Charger());
  colonneAdresse->addWidget(FEditAdresseBloc);
  auto* colonneMasque = new QVBoxLayout;
  colonneMasque->addWidget(Libelle(FPanelBloc, SLibelleMasque.Charger(), true));
  FComboMasque = new TOvComboBox(FPanelBloc);
  colonneMasque->addWidget(FComboMasque);
  ligneBloc->addLayout(colonneAdresse, 1);
  ligneBloc->addWidget(Libelle(FPanelBloc, u"/"_qs), 0, Qt::AlignBottom);
  ligneBloc->addLayout(colonneMasque);
  bloc->addLayout(ligneBloc);
  FLabelIndication = Libelle(FPanelBloc, QString());
  FLabelIndication->SetWordWrap(true);
  bloc->addWidget(FLabelIndication);
  bloc->addStretch(1);
  panneaux->addWidget(FPanelBloc);

  // The range: its bounds and the blocks that cover it.
  FPanelPlage = new QWidget(groupe);
  auto* plage = new QVBoxLayout(FPanelPlage);
  plage->setContentsMargins(0, 0, 0, 0);
  auto* informationsPlage = Libelle(FPanelPlage, SInformationsPlage.Charger());
  informationsPlage->SetWordWrap(true);
  plage->addWidget(informationsPlage);
  plage->addWidget(Libelle(FPanelPlage, SPremiereAdressePlage.Charger(), true));
  FEditDebutPlage = new TOvPanelEdit(FPanelPlage);
  FEditDebutPlage->SetHint(SHintDebutPlage.Charger());
  plage->addWidget(FEditDebutPlage);
  plage->addWidget(Libelle(FPanelPlage, SDerniereAdressePlage.Charger(), true));
  FEditFinPlage = new TOvPanelEdit(FPanelPlage);
  plage->addWidget(FEditFinPlage);
  FLabelBlocsPlage = Libelle(FPanelPlage, SPlagesConverties.Charger());
  plage->addWidget(FLabelBlocsPlage);
  FListeBlocsPlage = new TOvListBox(FPanelPlage);
  FListeBlocsPlage->setToolTip(SHintBlocsPlage.Charger());
  plage->addWidget(FListeBlocsPlage, 1);
  panneaux->addWidget(FPanelPlage);
  disposition->addWidget(groupe, 1);

  auto* boutons = new QHBoxLayout;
  FBtnOk = new TOvButton(this);
  FBtnOk->SetCaption(SValiderPlageIP.Charger());
  FBtnOk->SetDefault(true);
  FBtnAnnuler = new TOvButton(this);
  FBtnAnnuler->SetCaption(SAnnulerPlageIP.Charger());
  boutons->addStretch(1);
  boutons->addWidget(FBtnOk);
  boutons->addWidget(FBtnAnnuler);
  disposition->addLayout(boutons);

  FComboMasque->OnComboBoxDrawItem = [this](QWidget*, TCanvas& canvas, int32_t index, int32_t, int32_t,
                                            const QRect& rectangle, uint32_t) {
    DessinerMasque(canvas, index, rectangle, false);
  };
  FComboMasque->OnClosedBoxDrawItem = [this](QWidget*, TCanvas& canvas, int32_t index, int32_t, int32_t,
                                             const QRect& rectangle, uint32_t) {
    DessinerMasque(canvas, index, rectangle, true);
  };
  FComboMasque->OnCalcItemWidth = [this](QWidget*, TCanvas& canvas, int32_t index) {
    return LargeurMasque(canvas, index);
  };
  connect(FComboMasque, &QComboBox::activated, this, [this](int index) {
    FModele.ChoisirMasque(index);
    Afficher();
  });
  FEditAdresseBloc->SurClic = [this] { SaisirAdresseBloc(); };
  FEditDebutPlage->SurClic = [this] { SaisirBornePlage(true); };
  FEditFinPlage->SurClic = [this] { SaisirBornePlage(false); };
  FRadioBloc->SurClic = [this] { ChangerMode(TModeleAjoutePlageIP::mpiBloc); };
  FRadioPlage->SurClic = [this] { ChangerMode(TModeleAjoutePlageIP::mpiPlage); };
  connect(FBtnOk, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });

  FRadioBloc->SetCheckedSansClic(true);
  ChangerMode(TModeleAjoutePlageIP::mpiBloc);
}

void TFicheAjoutePlageIP::Initialiser(const TypeAdresseIP& AAdresse) {
  FModele.Initialiser(AAdresse);
  Afficher();
}

void TFicheAjoutePlageIP::SaisirAdresseBloc() {
  QString texte;
  if (SaisirAdresse(FEditAdresseBloc, FModele, false, texte) && FModele.SaisirAdresseBloc(texte)) Afficher();
}

void TFicheAjoutePlageIP::SaisirBornePlage(bool debut) {
  QString texte;
  if (!SaisirAdresse(debut ? FEditDebutPlage : FEditFinPlage, FModele, !debut, texte)) return;
  if (debut ? FModele.SaisirDebutPlage(texte) : FModele.SaisirFinPlage(texte)) Afficher();
}

void TFicheAjoutePlageIP::ChangerMode(TModeleAjoutePlageIP::TypeModePlageIP mode) {
  FModele.ChangerMode(mode);
  Afficher();
}

void TFicheAjoutePlageIP::Afficher() {
  const TModeleAjoutePlageIP& m = FModele;
  const bool bloc = m.Mode() == TModeleAjoutePlageIP::mpiBloc;
  FPanelBloc->setVisible(bloc);
  FPanelPlage->setVisible(!bloc);
  FBtnOk->setEnabled(m.ValiderActif());

  FEditAdresseBloc->SetText(m.AdresseBloc());
  {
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
  FEditFinPlage->setEnabled(m.FinPlageActive());
  FEditFinPlage->SetHint(m.FinPlageActive() ? SHintFinPlage.Charger() : QString());
  FListeBlocsPlage->clear();
  FListeBlocsPlage->addItems(m.BlocsPlage());
  FListeBlocsPlage->setVisible(m.BlocsPlageVisibles());
  FLabelBlocsPlage->setVisible(m.BlocsPlageVisibles());
}

void TFicheAjoutePlageIP::DessinerMasque(TCanvas& canvas, int32_t index, const QRect& rectangle, bool ferme) {
  if (index < 0 || index >= FModele.Masques().size()) return;
  const QString& element = FModele.Masques()[index];
  if (ferme) {
    canvas.TextRect(rectangle.adjusted(2, 0, 0, 0), TModeleAjoutePlageIP::LongueurElement(element),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  LargeurMasque(canvas, index);
  const QStringList parties = TModeleAjoutePlageIP::PartiesElement(element);
  const int32_t colonnes[] = {5, FColonneMasque, FColonneNote};
  for (int32_t i = 0; i < parties.size() && i < 3; ++i) {
    const QRect zone(rectangle.left() + colonnes[i], rectangle.top(), rectangle.width() - colonnes[i],
                     rectangle.height());
    canvas.TextRect(zone, parties[i], DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
}

int32_t TFicheAjoutePlageIP::LargeurMasque(TCanvas& canvas, int32_t /*index*/) {
  if (FColonneMasque == 0) {
    FColonneMasque = 5 + canvas.TextWidth(u"/32   "_qs);
    FColonneNote = FColonneMasque + canvas.TextWidth(u"255.255.255.255   "_qs);
  }
  if (FModele.LongueurFamille() == 128) return 5 + canvas.TextWidth(u"/128"_qs);
  int32_t note = 0;
  for (const TexteRessource* t : {&SCetteAdresseSeulement, &SAdresseClasseA, &SAdresseClasseB, &SAdresseClasseC})
    note = std::max(note, canvas.TextWidth(t->Charger()));
  return FColonneNote + note;
}

}  // namespace orvane
