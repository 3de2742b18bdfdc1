/*
 * Checks the skinned controls: buttons, scroll, track and progress bars, labels, splitter,
 * separator line and input panel. Where a rule can be computed without a widget, a table of cases
 * calls it directly, and several of these rules are then confirmed on a live control. Time,
 * resolution and screen changes are faked by a hand-driven timer, a global override and events the
 * tests send themselves. Drawing is judged from single pixels or by comparing grabbed pictures.
 */
#include "ui/controls/controles_skin.h"

#include "testing/ecrans/minuterie_essai.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The button that changed is given by its index. Right-justified, it and those before it are
// placed against their right neighbour: 172 - 6 - 100 = 66, then 66 - 6 - 75 = -15, so a position
// may go negative. The last button has no right neighbour and stays. Left-justified, the ones
// after it move instead: 10 + 100 + 6 = 116, then 116 + 75 + 6 = 197.
TEST(ControlesSkin, GroupeDeBoutonsTasse) {
  struct Cas {
    const char* nom;
    std::vector<int32_t> gauches, largeurs;
    size_t appelant;
    TLeftRight cote;
    std::vector<int32_t> attendu;
  };
  // Three buttons of 75 at 10, 91, 172 (gap 6); the middle one grew to 100.
  const std::vector<Cas> cas = {
      {"à droite: le milieu et celui de gauche reculent",
       {10, 66, 172},
       {75, 100, 75},
       1,
       taRightJustify,
       {-15, 66, 172}},
      {"à droite: le dernier ne bouge jamais", {10, 91, 150}, {75, 75, 100}, 2, taRightJustify, {-12, 69, 150}},
      {"à droite: le premier seul se replace", {0, 91, 172}, {85, 75, 75}, 0, taRightJustify, {0, 91, 172}},
      {"à gauche: les suivants avancent", {10, 91, 172}, {100, 75, 75}, 0, taLeftJustify, {10, 116, 197}},
      {"à gauche: ceux d'avant gardent leur place", {10, 91, 172}, {75, 100, 75}, 1, taLeftJustify, {10, 91, 197}},
      {"un seul bouton", {10}, {75}, 0, taRightJustify, {10}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(GauchesGroupeAligne(c.gauches, c.largeurs, c.appelant, c.cote, 6), c.attendu) << c.nom;
}

// The caption gets 30 added in width and 8 in height, with a floor of 69 by 22. Thus 100 by 13
// gives 130 by 22, as 13 + 8 = 21 is under the floor, and 10 by 30 gives 69 by 38. Passing the
// scale as a function lets the test double the floor without touching the resolution.
TEST(ControlesSkin, TailleDuBouton) {
  const auto identite = [](int32_t n) { return n; };
  const auto double_ = [](int32_t n) { return 2 * n; };
  EXPECT_EQ(TailleBoutonPourLegende({0, 0}, identite), QSize(69, 22));
  EXPECT_EQ(TailleBoutonPourLegende({100, 13}, identite), QSize(130, 22));
  EXPECT_EQ(TailleBoutonPourLegende({10, 30}, identite), QSize(69, 38));
  EXPECT_EQ(TailleBoutonPourLegende({0, 0}, double_), QSize(138, 44));
}

using test::TMinuterieEssai;

// The first step opens a sequence and the second arms the timer, whose expiry closes it;
// scEndScroll closes it at once. A single step leaves the sequence open with no timer. Dragging
// through scTrack and scPosition arms none either, and scEndScroll or scTop outside a sequence
// opens nothing.
TEST(ControlesSkin, SequencesDeDefilement) {
  struct Cas {
    const char* nom;
    std::vector<TScrollCode> codes;
    bool expirer;
    int32_t debuts, fins;
    bool minuterie;
  };
  const std::vector<Cas> cas = {
      {"deux pas: une fin 250 ms après le second", {scLineDown, scLineDown}, true, 1, 1, true},
      {"un pas seul: pas de minuterie", {scLineDown}, true, 1, 0, false},
      {"un pas puis fin de défilement", {scPageUp, scEndScroll}, false, 1, 1, false},
      {"trois pas: minuterie relancée", {scLineUp, scPageDown, scLineUp}, false, 1, 0, true},
      {"glissement: un seul début", {scTrack, scTrack, scTrack, scPosition, scEndScroll}, false, 1, 1, false},
      {"fin hors séquence: rien", {scEndScroll, scTop}, false, 0, 0, false},
      {"deux séquences", {scLineDown, scEndScroll, scTrack, scEndScroll}, false, 2, 2, false},
  };
  for (const Cas& c : cas) {
    auto minuterie = std::make_unique<TMinuterieEssai>();
    // The sequence takes ownership of the timer, so a plain pointer is kept to drive it; it is
    // valid as long as sequence lives.
    TMinuterieEssai* m = minuterie.get();
    TSequenceDefilement sequence(std::move(minuterie));
    int32_t debuts = 0, fins = 0;
    sequence.SurDebut = [&] { ++debuts; };
    sequence.SurFin = [&] { ++fins; };
    for (TScrollCode code : c.codes) sequence.Etape(code);
    const bool active = m->Active();
    if (c.expirer) m->Expirer();
    EXPECT_EQ(debuts, c.debuts) << c.nom;
    EXPECT_EQ(fins, c.fins) << c.nom;
    EXPECT_EQ(active, c.minuterie) << c.nom;
    if (active) {
      EXPECT_EQ(m->Delai, TSequenceDefilement::kDelaiFin) << c.nom;
    }
  }
}

TEST(ControlesSkin, BarreDeDefilement) {
  auto minuterie = std::make_unique<TMinuterieEssai>();
  TMinuterieEssai* m = minuterie.get();
  TOvScrollBar barre(Qt::Vertical, nullptr, std::move(minuterie));
  barre.setRange(0, 100);
  int32_t debuts = 0, fins = 0, changements = 0;
  std::vector<TScrollCode> codes;
  barre.OnBeginScroll = [&](QObject*) { ++debuts; };
  barre.OnEndScroll = [&](QObject*) { ++fins; };
  barre.OnScroll = [&](QObject*, TScrollCode code, int32_t&) { codes.push_back(code); };
  barre.OnChange = [&](QObject*) { ++changements; };
  barre.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  barre.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(debuts, 1);
  EXPECT_EQ(changements, 2);
  EXPECT_EQ(codes, (std::vector<TScrollCode>{scLineDown, scLineDown}));
  m->Expirer();
  EXPECT_EQ(fins, 1);
  barre.OnBeforeChange = [](QObject*, bool& accepte) { accepte = false; };
  barre.setValue(50);
  EXPECT_EQ(changements, 2) << "refusé: OnChange ne part pas";
}

// A caption wins over the percentage. The percentage is counted from the minimum, (100 - 50) /
// (150 - 50) giving 50%, and truncated, 2 out of 3 giving 66%. An empty range such as 10 to 10
// gives no text, as there is nothing to divide by.
TEST(ControlesSkin, TexteDeLaBarreDeProgression) {
  struct Cas {
    const char* nom;
    QString legende;
    bool pourCent;
    int32_t minimum, maximum, position;
    QString attendu;
  };
  const std::vector<Cas> cas = {
      {"50 à 150, position 100", {}, true, 50, 150, 100, u"50%"_qs},
      {"la légende d'abord", u"Copie"_qs, true, 50, 150, 100, u"Copie"_qs},
      {"sans pourcentage", {}, false, 0, 100, 40, {}},
      {"étendue vide", {}, true, 10, 10, 10, {}},
      {"tronqué", {}, true, 0, 3, 2, u"66%"_qs},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TexteBarreProgression(c.legende, c.pourCent, c.minimum, c.maximum, c.position), c.attendu) << c.nom;

  TOvProgressBar barre;
  barre.resize(200, 20);
  barre.setRange(50, 150);
  barre.setValue(100);
  EXPECT_EQ(barre.TexteAffiche(), u"50%"_qs);
  const QImage avecPourcent = barre.grab().toImage();
  barre.SetShowPerCent(false);
  const QImage sansTexte = barre.grab().toImage();
  EXPECT_NE(avecPourcent, sansTexte);
  barre.SetText(u"Copie"_qs);
  EXPECT_EQ(barre.TexteAffiche(), u"Copie"_qs);
  EXPECT_NE(barre.grab().toImage(), sansTexte);
}

TEST(ControlesSkin, GroupeRetasseApresChangementDeLegende) {
  QWidget fiche;
  fiche.resize(400, 100);
  std::vector<TOvButton*> boutons;
  for (int32_t i = 0; i < 3; ++i) {
    auto* b = new TOvButton(&fiche);
    b->SetCaption(u"Ok"_qs);
    b->move(100 + i * (b->width() + 6), 10);
    boutons.push_back(b);
  }
  const int32_t largeur = boutons[0]->width();
  EXPECT_EQ(largeur, MettreAEchelle(69));
  // The buttons join the group once they stand in place. No group alignment has been set, so the
  // checks below rely on the default, which keeps the right button still.
  for (TOvButton* b : boutons) b->SetGroupeAlignementIndex(1);
  const QRect droitAvant = boutons[2]->geometry();
  // The caption resizes the button, which then repacks its group: it and the left button move left
  // until the scaled gap of 6 is restored.
  boutons[1]->SetCaption(u"Appliquer tout"_qs);
  EXPECT_GT(boutons[1]->width(), largeur);
  EXPECT_EQ(boutons[2]->geometry(), droitAvant);
  EXPECT_EQ(boutons[1]->x() + boutons[1]->width() + MettreAEchelle(6), boutons[2]->x());
  EXPECT_EQ(boutons[0]->x() + boutons[0]->width() + MettreAEchelle(6), boutons[1]->x());

  std::vector<TOvButton*> membres;
  ASSERT_TRUE(boutons[0]->MembresDuGroupe(membres, true));
  EXPECT_EQ(membres, boutons);
  const int32_t gauche = boutons[0]->x();
  // Set on one button, the alignment reaches the rest of the group, here read from the first, and
  // moves nothing by itself.
  boutons[2]->SetGroupeAlignement(taLeftJustify);
  EXPECT_EQ(boutons[0]->GroupeAlignement(), taLeftJustify);
  EXPECT_EQ(boutons[0]->x(), gauche) << "sans les déplacer";
}

// Too little width cuts the caption; too little height counts when the measured text is taller
// than one line of 15. So a text of 30 in a height of 15 is cut, while one of 15 in a height of 10
// is not.
TEST(ControlesSkin, HintDeLEtiquette) {
  struct Cas {
    const char* nom;
    QSize label, mesure;
    bool coupee;
  };
  const std::vector<Cas> cas = {
      {"tient", {100, 20}, {80, 15}, false},
      {"trop étroite", {60, 20}, {80, 15}, true},
      {"deux lignes dans une ligne", {100, 15}, {80, 30}, true},
      {"une ligne dans moins d'une ligne", {100, 10}, {80, 15}, false},
  };
  for (const Cas& c : cas) EXPECT_EQ(LegendeCoupee(c.label, c.mesure, 15), c.coupee) << c.nom;

  TOvLabel label;
  label.SetCaption(u"Une légende assez longue"_qs);
  label.adjustSize();
  EXPECT_EQ(label.HintAffiche(), QString()) << "elle tient";
  label.resize(20, label.height());
  EXPECT_EQ(label.HintAffiche(), label.Caption());
  label.SetHint(u"Aide"_qs);
  label.SetCaption(u"Autre"_qs);
  EXPECT_EQ(label.Hint(), u"Aide"_qs);
  EXPECT_EQ(label.HintAffiche(), u"Aide"_qs);
}

TEST(ControlesSkin, StylesDEtiquette) {
  TOvLabel label;
  EXPECT_TRUE(label.Transparent());
  label.SetLblStyle(lHyperText);
  EXPECT_EQ(label.CouleurPolice(), CouleurLien());
  EXPECT_FALSE(label.font().underline());
  QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&label, &entree);
  EXPECT_TRUE(label.font().underline());
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(&label, &sortie);
  EXPECT_FALSE(label.font().underline());
  label.setEnabled(false);
  QApplication::sendEvent(&label, &entree);
  EXPECT_FALSE(label.font().underline()) << "inactive: pas de soulignement";

  TOvLabel autre;
  // A colour chosen before the style is kept; the link colour replaces just the default one.
  autre.SetCouleurPolice(CouleurRGB(0x00FF00));
  autre.SetLblStyle(lHyperText);
  EXPECT_EQ(autre.CouleurPolice(), CouleurRGB(0x00FF00));

  label.SetLblStyle(lDark);
  EXPECT_FALSE(label.Transparent());
  EXPECT_EQ(label.Color(), CouleurFondNeutre());
  label.SetLblStyle(lWarning);
  EXPECT_TRUE(label.Transparent());
  EXPECT_TRUE(label.font().bold());
  EXPECT_EQ(label.CouleurPolice(), CouleurRouge(false));

  label.SetAlign(alTop);
  label.SetAutoSize(false);
  label.CalculerTaille(50, true);
  EXPECT_EQ(label.Align(), alTop);
  EXPECT_FALSE(label.AutoSize());
}

// Two lines run down the middle of the 8 pixels: x = 3 takes the line colour, or the last neutral
// while hovered, and x = 4 is white. Beside them the image remains transparent, so the parent
// shows through.
TEST(ControlesSkin, LignesDuSeparateur) {
  for (bool survole : {false, true}) {
    QImage image(8, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
      // The painter ends with its block, before the pixels are read.
      QPainter peintre(&image);
      DessinerSplitter(peintre, image.size(), true, survole);
    }
    const QColor attendue = CouleurQt(survole ? CouleursNeutres.back() : CouleurTrait());
    EXPECT_EQ(image.pixelColor(3, 10), attendue) << survole;
    EXPECT_EQ(image.pixelColor(4, 10), QColor(Qt::white)) << survole;
    EXPECT_EQ(image.pixelColor(0, 10).alpha(), 0) << "le fond du parent";
    EXPECT_EQ(image.pixelColor(6, 10).alpha(), 0);
  }
}

TEST(ControlesSkin, SeparateurEtLigne) {
  QWidget fiche;
  fiche.resize(300, 200);
  auto* gauche = new QWidget(&fiche);
  gauche->resize(100, 10);
  SetAlign(gauche, alLeft);
  auto* separateur = new TOvSplitter(&fiche);
  separateur->resize(30, 30);
  separateur->SetAlign(alLeft);
  // The layout reduces the 30 pixels asked for to the fixed thickness of 8 and puts the splitter
  // after gauche, which is then the neighbour it reports.
  AlignerControles(&fiche);
  EXPECT_EQ(separateur->width(), 8);
  EXPECT_EQ(separateur->Voisin(), gauche);
  separateur->SetAlign(alTop);
  EXPECT_EQ(separateur->height(), 8);
  EXPECT_FALSE(separateur->Survole());
  QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(separateur, &entree);
  EXPECT_TRUE(separateur->Survole());

  fiche.show();
  TOvLineSep ligne(&fiche);
  ligne.show();
  // The line keeps the length asked for and forces its thickness to 2, on the width when vertical
  // and on the height otherwise.
  ligne.SetVertical(true);
  ligne.resize(40, 60);
  EXPECT_EQ(ligne.size(), QSize(2, 60));
  ligne.SetVertical(false);
  ligne.resize(40, 60);
  EXPECT_EQ(ligne.size(), QSize(40, 2));
  EXPECT_FALSE(ligne.Shape());
}

// Sets a resolution for the test's span, and gives the screens theirs back.
struct TResolutionEssai {
  // The override is global. Declared as the first local of a test, this object is destroyed last,
  // after the widgets.
  explicit TResolutionEssai(int32_t dpi) { FixerDPISurcharge(dpi); }
  ~TResolutionEssai() { FixerDPISurcharge(0); }
};

// Sends by hand the event Qt uses internally for a screen change. It goes to this widget, so the
// test calls it for each control it wants laid out again.
void ChangerEcran(QWidget* controle) {
  QEvent changement(QEvent::ScreenChangeInternal);
  QApplication::sendEvent(controle, &changement);
}

TEST(ControlesSkin, ChangementDeResolution) {
  TResolutionEssai resolution(96);
  QWidget fiche;
  auto* bouton = new TOvButton(&fiche);
  bouton->SetCaption(u"Ok"_qs);
  auto* fixe = new TOvButton(&fiche);
  fixe->SetAutoSize(false);
  fixe->resize(50, 20);
  auto* label = new TOvLabel(&fiche);
  label->SetAutoSize(true);
  label->SetCaption(u"Une légende"_qs);
  const QSize tailleLabel = label->size();
  QFont grande = label->font();
  grande.setPointSize(16);
  // The larger font leaves the size as it is: tailleLabel still holds after an event at the same
  // resolution, and the label is measured again when the resolution really changes.
  label->setFont(grande);
  ASSERT_EQ(bouton->size(), QSize(69, 22));

  ChangerEcran(bouton);
  ChangerEcran(label);
  EXPECT_EQ(bouton->size(), QSize(69, 22)) << "même résolution: rien";
  EXPECT_EQ(label->size(), tailleLabel);

  FixerDPISurcharge(144);
  for (QWidget* controle : {static_cast<QWidget*>(bouton), static_cast<QWidget*>(fixe), static_cast<QWidget*>(label)})
    ChangerEcran(controle);
  // 69 * 144 / 96 is 103.5, cut down to 103; 22 gives 33.
  EXPECT_EQ(bouton->size(), QSize(103, 33));
  EXPECT_EQ(bouton->TailleCalculee(), QSize(103, 33));
  EXPECT_EQ(fixe->size(), QSize(50, 20)) << "sans AutoSize";
  EXPECT_GT(label->width(), tailleLabel.width()) << "ses bornes suivent sa police";
}

// A disabled bar draws no thumb: the same picture at either end of the
// range it keeps; enabled, the thumb moves.
TEST(ControlesSkin, BarreDesactiveeSansCurseur) {
  for (const Qt::Orientation sens : {Qt::Vertical, Qt::Horizontal}) {
    TOvScrollBar barre(sens);
    barre.resize(sens == Qt::Vertical ? QSize(17, 200) : QSize(200, 17));
    barre.SetParametres(0, 99, 10, 0);
    const auto image = [&barre](int32_t position) {
      barre.setValue(position);
      return barre.grab().toImage();
    };
    EXPECT_NE(image(0), image(90)) << "active";
    barre.setEnabled(false);
    EXPECT_EQ(image(0), image(90)) << "désactivée";
  }
}

TEST(ControlesSkin, ApparenceRepubliee) {
  TOvScrollBar barre(Qt::Horizontal);
  EXPECT_FALSE(barre.DoubleBuffered());
  EXPECT_FALSE(barre.ParentDoubleBuffered());
  EXPECT_FALSE(barre.Ctl3D());
  EXPECT_FALSE(barre.ParentCtl3D());
  barre.SetStyleElements(kStyleElementsComplet);
  // Qt polishes a widget before its first show; this call stands in for that, and it is what
  // empties the style elements just set.
  barre.ensurePolished();
  EXPECT_EQ(barre.StyleElements(), kStyleElementsAucun) << "remis à vide une fois la fenêtre prête";
  int32_t mouvements = 0;
  barre.OnMouseMove = [&](QMouseEvent*) { ++mouvements; };
  QMouseEvent mouvement(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // Sent directly, a move without a button arrives even if the widget does not track the mouse,
  // where Qt would otherwise hold it back.
  QApplication::sendEvent(&barre, &mouvement);
  EXPECT_EQ(mouvements, 1);

  TOvTrackBar curseur;
  EXPECT_EQ(curseur.StyleElements(), kStyleElementsBouton);
  EXPECT_EQ(curseur.size(), QSize(60, 20));
  EXPECT_EQ(curseur.font().pointSize(), 8);
  EXPECT_FALSE(curseur.DoubleBuffered());
  curseur.SetParentDoubleBuffered(true);
  EXPECT_TRUE(curseur.ParentDoubleBuffered());
  TOvProgressBar progression;
  EXPECT_EQ(progression.StyleElements(), kStyleElementsComplet);
}

TEST(ControlesSkin, PanneauSaisie) {
  TOvPanelEdit panneau;
  panneau.resize(120, 60);
  EXPECT_EQ(panneau.height(), HauteurSaisieStandard());
  const QRect texte = panneau.RectangleTexte(IControleFacadeEdition::kGenreTexte);
  EXPECT_EQ(texte.left(), 3);
  EXPECT_EQ(texte.right(), 120 - 3 - 1);
  panneau.SetText(u"Texte"_qs);
  panneau.setEnabled(false);
  const QImage image = panneau.grab().toImage();
  // Sampled near the right edge, past the short text but inside the border. The image's own sizes
  // are used, since a grab is in device pixels.
  EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() / 2), CouleurQt(CouleurFondSaisieInactive()));
  EXPECT_EQ(image.pixelColor(0, 0), CouleurQt(CouleurBordureSaisie()));
}

}  // namespace
}  // namespace orvane
