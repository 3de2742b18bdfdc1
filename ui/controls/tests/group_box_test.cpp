/*
 * Checks how group boxes hand their enabled state down to their descendants, how the caption band
 * reduces their inner area, how aligned children fill that area, and how a check box can stand in
 * as the title. The activation test works on a small widget tree and counts the callback's calls,
 * while the layout tests compare rectangles taken before and after a change. Expected positions
 * come from the font's metrics or from RectangleClientUtile itself, so they do not depend on the
 * font in use.
 */
#include "ui/controls/group_box.h"

#include "ui/drawing/bases/alignement.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A group box holding an edit, a plain panel with an edit, and a nested
// group box with an edit.
struct Groupes {
  // Parents own their children in Qt, so fenetre, held by value, deletes the whole tree at the end
  // of a test; the raw pointers below must not be deleted.
  Groupes() {
    exterieur = new TOvCheckBoxGroupBox(&fenetre);
    saisie = new QLineEdit(exterieur);
    panneau = new QWidget(exterieur);
    saisiePanneau = new QLineEdit(panneau);
    interieur = new TOvGroupBox(exterieur);
    saisieInterieure = new QLineEdit(interieur);
  }
  // Descendants at both depths plus the title's check box, which the outer box supplies itself;
  // the outer box is left out because its own state is checked apart.
  std::vector<QWidget*> Enfants() const {
    return {saisie, panneau, saisiePanneau, interieur, saisieInterieure, exterieur->CheckBox()};
  }
  QWidget fenetre;
  TOvCheckBoxGroupBox* exterieur;
  QLineEdit* saisie;
  QWidget* panneau;
  QLineEdit* saisiePanneau;
  TOvGroupBox* interieur;
  QLineEdit* saisieInterieure;
};

TEST(GroupBox, ActivationTransmiseAuxDescendants) {
  Groupes g;
  int activations = 0;
  bool enfantsActifs = false;
  // The handler samples the nested edit and the check box at the moment of the call, which proves
  // the order: the children are already enabled when it runs.
  g.exterieur->SetSurActivationB([&](QObject* sender) {
    EXPECT_EQ(sender, g.exterieur);
    ++activations;
    enfantsActifs = g.saisieInterieure->isEnabled() && g.exterieur->CheckBox()->isEnabled();
  });
  // Qt sets WA_ForceDisabled only on a widget that was itself told to be disabled. isEnabled()
  // would also be false through a disabled parent and could not show that the box reached its
  // descendants.
  g.exterieur->SetEnabled(false);
  // Each control's own state, not only Qt's following of its parent.
  for (QWidget* w : g.Enfants()) EXPECT_TRUE(w->testAttribute(Qt::WA_ForceDisabled)) << w->metaObject()->className();
  EXPECT_EQ(activations, 0) << "not after disabling";
  g.exterieur->SetEnabled(true);
  for (QWidget* w : g.Enfants()) EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(enfantsActifs) << "SurActivation after the children";

  // Through an outer container's propagation, which stops at the box.
  TransmettreActivation(&g.fenetre, false);
  EXPECT_TRUE(g.saisieInterieure->testAttribute(Qt::WA_ForceDisabled));
  TransmettreActivation(&g.fenetre, true);
  EXPECT_TRUE(g.saisieInterieure->isEnabled());
  // The disabling adds nothing and the enabling adds one, so the count goes from 1 to 2.
  EXPECT_EQ(activations, 2);

  // With GestionActivation off, the descendants are still disabled through Qt's parent rule but
  // carry no flag of their own, and the callback stays silent.
  g.exterieur->GestionActivation = false;
  g.exterieur->SetEnabled(false);
  EXPECT_FALSE(g.exterieur->isEnabled());
  for (QWidget* w : g.Enfants()) EXPECT_FALSE(w->testAttribute(Qt::WA_ForceDisabled)) << "only the box itself";
  EXPECT_EQ(activations, 2);
}

TEST(GroupBox, ZoneInterieureEtHauteurDuContenu) {
  QWidget fenetre;
  auto* boite = new TOvGroupBox(&fenetre);
  boite->setGeometry(0, 0, 200, 120);
  EXPECT_FALSE(boite->isCheckable());
  EXPECT_EQ(Padding(boite), (TMarges{5, 5, 5, 5}));
  const QRect sansTitre = boite->RectangleClientUtile();
  boite->SetCaption(u"Serveur"_qs);
  const QRect avecTitre = boite->RectangleClientUtile();
  // The caption costs one line of the font at the top and nothing at the left.
  EXPECT_EQ(avecTitre.top() - sansTitre.top(), QFontMetrics(boite->font()).height());
  EXPECT_EQ(avecTitre.left(), sansTitre.left());
  const QRect decale = boite->RectangleInterieurDecale();
  EXPECT_EQ(decale.top(), avecTitre.top());
  // The shifted rectangle ends one left inset further right than the client area, while the top
  // stays the same.
  EXPECT_EQ(decale.left() + decale.width(), avecTitre.left() + avecTitre.width() + avecTitre.left());

  // The height given is that of the inner area; frame and caption band are added around it, and
  // the width is untouched.
  boite->SetHauteurContenu(60);
  EXPECT_EQ(boite->RectangleClientUtile().height(), 60);
  EXPECT_EQ(boite->width(), 200);
  SetAlign(boite, alClient);
  const int32_t hauteur = boite->height();
  boite->SetHauteurContenu(10);
  EXPECT_EQ(boite->height(), hauteur) << "alClient: nothing";
  SetAlign(boite, alNone);

  auto* bas = new QWidget(boite);
  bas->setGeometry(avecTitre.left(), avecTitre.top(), 50, 30);
  auto* cache = new QWidget(boite);
  // Counting this hidden child would make the content 300 high instead of 30.
  cache->setGeometry(avecTitre.left(), avecTitre.top(), 50, 300);
  cache->hide();
  boite->AjusterHauteur();
  EXPECT_EQ(boite->RectangleClientUtile().height(), 30) << "the visible children's need";
}

TEST(GroupBox, EnfantsAlignesDansLaZoneInterieure) {
  QWidget fenetre;
  auto* boite = new TOvGroupBox(&fenetre);
  boite->setGeometry(0, 0, 200, 120);
  boite->SetCaption(u"Serveur"_qs);
  auto* haut = new QWidget(boite);
  haut->resize(10, 20);
  SetAlign(haut, alTop);
  auto* reste = new QWidget(boite);
  SetAlign(reste, alClient);
  QRect zone = boite->RectangleClientUtile();
  EXPECT_EQ(haut->geometry(), QRect(zone.left(), zone.top(), zone.width(), 20)) << "below the caption band";
  EXPECT_EQ(reste->geometry(), zone.adjusted(0, 20, 0, 0));
  EXPECT_GT(zone.top(), Padding(boite).Top) << "frame and caption band count, not the padding alone";

  boite->SetCaption(QString());
  zone = boite->RectangleClientUtile();
  EXPECT_EQ(haut->geometry().topLeft(), zone.topLeft()) << "without caption the children take the band";
}

TEST(GroupBox, CaseACocherEnTitre) {
  TOvCheckBoxGroupBox boite;
  boite.resize(300, 100);
  int clics = 0;
  boite.SetOnCBClick([&] { ++clics; });
  boite.SetCaption(u"Utiliser un &proxy"_qs);
  EXPECT_EQ(boite.Caption(), u"Utiliser un &proxy"_qs);
  EXPECT_EQ(boite.CheckBox()->pos(), QPoint(0, 0));
  const int32_t espace = QFontMetrics(boite.font()).horizontalAdvance(u' ');
  // QGroupBox's own title holds only spaces, enough to cover the check box: at 100 wide and 4 per
  // space, that is 25 of them. The real text is read through Caption().
  EXPECT_EQ(boite.title(), QString(boite.CheckBox()->width() / espace, u' '));
  EXPECT_FALSE(boite.isCheckable());

  boite.SetCBCheckedSansClic(true);
  EXPECT_TRUE(boite.CBChecked());
  EXPECT_EQ(clics, 0);
  // Checked to unchecked is a real change, so it counts as a click, and so does the move to grayed
  // below; only the SansClic variant is silent.
  boite.SetCBChecked(false);
  EXPECT_EQ(clics, 1);
  boite.SetCBAllowGrayed(true);
  boite.SetCBState(cbGrayed);
  EXPECT_EQ(boite.CBState(), cbGrayed);
  EXPECT_EQ(clics, 2);
  EXPECT_TRUE(boite.isEnabled()) << "the title check box enables nothing by itself";

  boite.SetTag(7);
  EXPECT_EQ(boite.Tag(), 7);
  EXPECT_EQ(boite.CheckBox()->Tag, 7);
}

}  // namespace
}  // namespace orvane
