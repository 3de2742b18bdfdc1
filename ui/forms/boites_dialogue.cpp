/*
 * Builds modal boxes around a caller's content widget, with a row of buttons below and, for
 * message boxes, a coloured title bar above. The general constructor lays out the plain title, the
 * content and the buttons; the derived constructors then call InitialiserEnTete, which needs that
 * layout to exist. A click records the button in FBoutonClique and passes its number to
 * SetModalResult, so a caller can read either the result or the exact button.
 */
#include "ui/forms/boites_dialogue.h"

#include "foundation/services_application/information_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/info_char.h"
#include "ui/forms/panel_titre.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// A table row ties a button's bit to its text. Row order, not bit value, decides the position, and
// the first row present in a set becomes the default button.
struct DescriptionBouton {
  TypeBoutonDialogue bouton;
  const TexteRessource* texte;
};

// The order in which the buttons of a set are laid out.
constexpr DescriptionBouton kOrdreBoutons[] = {
    {kBoutonOui, &SBoutonOui},         {kBoutonOuiPourTous, &SBoutonOuiPourTous},
    {kBoutonNon, &SBoutonNon},         {kBoutonNonPourTous, &SBoutonNonPourTous},
    {kBoutonAnnuler, &SBoutonAnnuler}, {kBoutonOk, &SBoutonOk},
    {kBoutonReessayer, &SBoutonReessayer}, {kBoutonFermer, &SBoutonFermer},
};

// The colour and glyph of each kind's title bar.
struct DescriptionEnTete {
  // Written as 0xRRGGBB; QColor(QRgb) ignores the alpha byte, so the colour is opaque.
  QRgb couleur;
  // 0 means that the title bar gets no glyph.
  uint32_t glyphe;
};
// Indexed directly by TypeEnTeteMessage, so the rows must follow the enum's order, and a new kind
// needs its own row.
constexpr DescriptionEnTete kEnTetes[] = {
    {0x8855A3, 0},
    {0x1B9465, 61530},
    {0xE55555, 61546},
    {0xF38F19, 61529},
};

// completeBaseName drops only the last suffix: "outil.v2.exe" gives "outil.v2".
QString TitreApplication() {
  IPtr<IInformationApplication> identite;
  if (TSingletonDictionnaireExtensions::TryGetExtension(identite)) return identite->Titre();
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

}  // namespace

QString CaptionEnTeteMessage(TypeEnTeteMessage genre, const QString& titre) {
  if (genre == emInformation) return STitreBoiteInformation.Charger() + u" - "_qs + TitreApplication();
  if (genre == emConfirmation) return STitreBoiteConfirmation.Charger() + u" - "_qs + TitreApplication();
  return titre;
}

// The panel is created once and reused, so a second call only restyles it. The plain title is
// hidden, not deleted.
void TOvBoiteDeDialogueGenerale::InitialiserEnTete(TypeEnTeteMessage genre, const QString& titre) {
  if (!FPanelTitre) {
    FPanelTitre = new TOvPanelTitre(this);
    if (auto* disposition = qobject_cast<QVBoxLayout*>(layout())) disposition->insertWidget(0, FPanelTitre);
  }
  if (FTitre) FTitre->hide();
  const DescriptionEnTete& d = kEnTetes[genre];
  QPalette p = FPanelTitre->palette();
  p.setColor(QPalette::Window, QColor(d.couleur));
  FPanelTitre->setPalette(p);
  FPanelTitre->SetCouleurTitre(QColor(Qt::white));
  FPanelTitre->SetStyleTitre(true);
  const QString caption = CaptionEnTeteMessage(genre, titre);
  FPanelTitre->SetCaption(caption);
  if (d.glyphe != 0) FPanelTitre->AffecterGlyphe(TypeInfoChar::CreateBasic(d.glyphe, CouleurRGB(0xFFFFFF), 0, 1));
  // An empty caption leaves the window title as it was.
  if (!caption.isEmpty()) setWindowTitle(caption);
}

// OK and Fermer share a result, so only BoutonClique tells them apart. A combination of bits
// matches no case and gives 0.
int32_t ResultatBoutonDialogue(TypeBoutonDialogue bouton) {
  switch (bouton) {
    case kBoutonOui:
      return kResultatOui;
    case kBoutonNon:
      return kResultatNon;
    case kBoutonOk:
    case kBoutonFermer:
      return kResultatOk;
    case kBoutonAnnuler:
      return kResultatAnnuler;
    case kBoutonReessayer:
      return 4;
    case kBoutonNonPourTous:
      return 13;
    case kBoutonOuiPourTous:
      return 14;
    case kBoutonAucun:
      break;
  }
  return 0;
}

TOvBoiteDeDialogueGenerale::TOvBoiteDeDialogueGenerale(QWidget* proprietaire, TypeBoutonsDialogue boutons,
                                                       const QString& titre, QWidget* contenu)
    : TOvSkinForm(proprietaire, 1), FContenu(contenu) {
  auto* disposition = new QVBoxLayout(this);
  if (!titre.isEmpty()) {
    FTitre = new QLabel(titre, this);
    QFont police = FTitre->font();
    police.setBold(true);
    FTitre->setFont(police);
    disposition->addWidget(FTitre);
    setWindowTitle(titre);
  }
  if (FContenu) {
    // Qt deletes children with their parent, so the content must be allocated on the heap and not
    // deleted separately.
    FContenu->setParent(this);
    disposition->addWidget(FContenu, 1);
  }
  auto* ligne = new QHBoxLayout;
  // The stretch takes the spare width and pushes the buttons to the right.
  ligne->addStretch(1);
  bool defaut = true;
  for (const DescriptionBouton& d : kOrdreBoutons) {
    if ((boutons & d.bouton) == 0) continue;
    auto* bouton = new QPushButton(d.texte->Charger(), this);
    // Only the first button laid out gets true: for Annuler and Oui that is Oui, which comes
    // earlier in the table.
    bouton->setDefault(defaut);
    defaut = false;
    const int32_t resultat = ResultatBoutonDialogue(d.bouton);
    const TypeBoutonDialogue genre = d.bouton;
    connect(bouton, &QPushButton::clicked, this, [this, genre, resultat] {
      // Recorded before the modal result is set, so whoever reacts to the result already finds the
      // button.
      FBoutonClique = genre;
      SetModalResult(resultat);
    });
    ligne->addWidget(bouton);
    FBoutons.emplace_back(d.bouton, bouton);
  }
  disposition->addLayout(ligne);
}

void TOvBoiteDeDialogueGenerale::DimensionnerContenu(const QSize& taille) {
  if (!FContenu) return;
  // A minimum and not a fixed size: the content can still grow with the box.
  FContenu->setMinimumSize(taille);
  adjustSize();
}

QPushButton* TOvBoiteDeDialogueGenerale::Bouton(TypeBoutonDialogue bouton) const {
  for (const auto& [genre, b] : FBoutons)
    if (genre == bouton) return b;
  return nullptr;
}

TOvInformation::TOvInformation(QWidget* proprietaire, QWidget* contenu)
    : TOvBoiteDeDialogueGenerale(proprietaire, kBoutonOk, QString(), contenu) {
  InitialiserEnTete(emInformation, QString());
}

// An empty set becomes Oui and Non, 2 | 8 = 10, so the box always has a button to answer with
// unless the given bits match none.
TOvConfirmation::TOvConfirmation(QWidget* proprietaire, TypeBoutonsDialogue boutons, QWidget* contenu)
    : TOvBoiteDeDialogueGenerale(proprietaire, boutons == 0 ? (kBoutonOui | kBoutonNon) : boutons, QString(),
                                 contenu) {
  InitialiserEnTete(emConfirmation, QString());
}

// The base first makes a bold label from the title; InitialiserEnTete then hides it and shows the
// same text in the bar.
TOvMrFiche::TOvMrFiche(QWidget* proprietaire, const QString& titre, QWidget* contenu)
    : TOvBoiteDeDialogueGenerale(proprietaire, kBoutonOk, titre, contenu) {
  InitialiserEnTete(emFiche, titre);
}

// Two passes: widths of 75, 90 and 60 give 90 to all three. Null entries are skipped, and a layout
// may still make the buttons wider.
void AlignerGroupeBoutons(std::initializer_list<QAbstractButton*> boutons) {
  int largeur = 0;
  for (QAbstractButton* b : boutons)
    if (b) largeur = std::max(largeur, b->sizeHint().width());
  for (QAbstractButton* b : boutons)
    if (b) b->setMinimumWidth(largeur);
}

}  // namespace orvane
