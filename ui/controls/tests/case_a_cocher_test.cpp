/*
 * Checks the check boxes and radio buttons of the library, from pure functions up to live widgets
 * fed with synthetic mouse events. Caption conversion and size computation are called directly on
 * tables of cases. The link tests share a fixture in which a click can be followed from the mouse
 * press to the address handed to a replaced opener. The other tests drive layout, resolution
 * changes, states and grouping, and separate a change that runs the click handler from one that
 * must leave it silent.
 */
#include "ui/controls/case_a_cocher.h"

#include "testing/processus_essai.h"
#include "ui/drawing/bases/curseurs.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "testing/racines_temporaires_essai.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolTip>

#include <algorithm>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Accelerator marks become underlines inside one pre element. The first single ampersand counts:
// in "&Un &deux" the U is underlined and the second mark just disappears. A doubled ampersand
// stands for a literal one. A mark at the very end or before a line break has no character to
// underline and is dropped.
TEST(CaseACocher, LegendesSimplesEnHTML) {
  const QString debut = u"<pre style=\"font-family: Arial;\">"_qs;
  const QString souligne = u"<span style=\"text-decoration: underline;\">%1</span>"_qs;
  struct Cas {
    const char* nom;
    QString legende;
    QString texte;  // inside the pre element; null: empty source
  };
  const Cas cas[] = {
      {"accélérateur", u"&Fichier"_qs, souligne.arg(u"F"_qs) + u"ichier"_qs},
      {"doublé plus loin", u"&A && B"_qs, souligne.arg(u"A"_qs) + u" &amp; B"_qs},
      {"deux simples", u"&Un &deux"_qs, souligne.arg(u"U"_qs) + u"n deux"_qs},
      {"en fin", u"Fin&"_qs, u"Fin"_qs},
      {"doublé seul", u"a&&b"_qs, u"a&amp;b"_qs},
      {"à échapper", u"a < b \"c\"\r\nd"_qs, u"a &lt; b &quot;c&quot;<br />d"_qs},
      {"accélérateur sur un caractère échappé", u"x &<y"_qs, u"x "_qs + souligne.arg(u"&lt;"_qs) + u"y"_qs},
      {"accélérateur avant un saut de ligne", u"x&\r\ny"_qs, u"x<br />y"_qs},
      {"vide", QString(), QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(SourceLegende(c.legende), c.texte.isNull() ? QString() : debut + c.texte + u"</pre>"_qs);
  }
}

// On a free axis the room runs from the control's position to the parent's edge less its padding:
// 400 - 30 - 8 = 362 and 300 - 40 - 10 = 250. A target replaces that room, and a control already
// larger keeps its own size, as 390 by 280 does.
TEST(CaseACocher, PlaceDisponibleSelonAlignement) {
  TypeParamDispositionCase base;
  base.Taille = QSize(50, 17);
  base.Position = QPoint(30, 40);
  base.TailleParent = QSize(400, 300);
  base.PaddingParent = {4, 6, 8, 10};
  base.Marges = {1, 2, 3, 5};
  base.Redimensionner = true;
  struct Cas {
    const char* nom;
    std::function<void(TypeParamDispositionCase&)> regler;
    QSize attendu;
  };
  const Cas cas[] = {
      {"libre: jusqu'au bord du parent", [](auto&) {}, QSize(400 - 30 - 8, 300 - 40 - 10)},
      {"libre: cible",
       [](auto& p) {
         p.TargetWidth = 120;
         p.TargetHeight = 33;
       },
       QSize(120, 33)},
      {"libre: plus grand que la place", [](auto& p) { p.Taille = QSize(390, 280); }, QSize(390, 280)},
      {"sans redimensionner",
       [](auto& p) {
         p.Redimensionner = false;
         p.TargetWidth = 120;
       },
       QSize(50, 17)},
      {"haut, fenêtre créée",
       [](auto& p) {
         // A top-aligned control whose window exists keeps its width of 50, while the height is
         // still the room below it, 250. Before the window exists the width is the parent's
         // inside, 400 - 4 - 8 = 388, as the next case shows with alBottom.
         p.Align = alTop;
         p.FenetreCreee = true;
       },
       QSize(50, 300 - 40 - 10)},
      {"haut, avant la fenêtre", [](auto& p) { p.Align = alBottom; }, QSize(400 - 4 - 8, 300 - 40 - 10)},
      {"haut avec marges",
       [](auto& p) {
         // Margins narrow the aligned axis, 388 - 1 - 3 = 384, but the top and bottom margins are
         // not taken off the height of 250.
         p.Align = alTop;
         p.AvecMarges = true;
       },
       QSize(400 - 4 - 8 - 1 - 3, 250)},
      {"gauche avec marges",
       [](auto& p) {
         // For a side alignment the roles turn: the height spans the parent's inside less the
         // margins, 300 - 6 - 10 - 2 - 5 = 277, whatever the position, and the width follows the
         // target.
         p.Align = alLeft;
         p.AvecMarges = true;
         p.TargetWidth = 70;
       },
       QSize(70, 300 - 6 - 10 - 2 - 5)},
      {"droite, fenêtre créée",
       [](auto& p) {
         p.Align = alRight;
         p.FenetreCreee = true;
       },
       QSize(362, 17)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeParamDispositionCase p = base;
    c.regler(p);
    EXPECT_EQ(TailleDisponibleCase(p), c.attendu);
  }
}

// Sends one mouse event straight to the widget, which has handled it when the call returns. bouton
// is the button that changed and boutons those still held afterwards, so a release passes
// Qt::NoButton for the second.
void Souris(QWidget* w, QEvent::Type type, const QPoint& point, Qt::MouseButton bouton, Qt::MouseButtons boutons) {
  QMouseEvent evenement(type, QPointF(point), QPointF(w->mapToGlobal(point)), bouton, boutons, Qt::NoModifier);
  QApplication::sendEvent(w, &evenement);
}

// A shown parent with a check box whose caption holds a link, an opener
// that writes what it is given to a file.
class CaseAvecLien : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_.resize(500, 200);
    boite_ = new TOvCheckBox(&parent_);
    boite_->move(10, 10);
    boite_->SurClic = [this] { ++clics_; };
    parent_.show();
    ASSERT_TRUE(test::AttendreQue([&] { return boite_->isVisible(); }));
  }

  void Legende(const QString& lien) {
    boite_->SetHTMLCaption(true);
    boite_->SetCaption(u"Voir <a href=\""_qs + lien + u"\">la page d'aide</a> et le reste de la légende"_qs);
    boite_->grab();  // painted: the nodes are where the caption shows
  }
  // Gives the middle of the first node that lies in a link, so Legende must have painted the
  // caption before. Without a link the failure is recorded and a null point returned, since a
  // fatal assertion cannot be used in a function that returns a value.
  QPoint CentreLien() {
    for (const THtmlContent* n : boite_->Document().FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {hiA})) return n->ZoneRect().center();
    ADD_FAILURE() << "no link";
    return {};
  }
  void Cliquer(const QPoint& appui, const QPoint& relache) {
    Souris(boite_, QEvent::MouseMove, appui, Qt::NoButton, Qt::NoButton);
    Souris(boite_, QEvent::MouseButtonPress, appui, Qt::LeftButton, Qt::LeftButton);
    Souris(boite_, QEvent::MouseButtonRelease, relache, Qt::LeftButton, Qt::NoButton);
  }
  // What the opener was given; empty when it did not run within the delay.
  QString Ouvert(int delaiMs = 10'000) {
    // Waits for content, as a file can exist before anything is written to it. A timeout is not a
    // failure here: the open below then fails and the null string tells the caller nothing was
    // opened. Tests that expect nothing pass a short delay because they wait all of it.
    test::AttendreQue([&] { return QFile::exists(sortie_) && QFile(sortie_).size() > 0; }, delaiMs);
    QFile f(sortie_);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
  }

  // Members are built in this order and depend on it: sortie_ needs the temporary root, and
  // variable_ needs sortie_. Destruction runs the other way, so parent_ and its box go before the
  // opener, the variable and the root.
  test::TRacinesTemporaires racines_;
  QString sortie_ = racines_.Racine() + u"/ouvert.txt"_qs;
  test::TOuvreurRemplace ouvreur_{test::ProgrammeAuxiliaire()};
  test::TVariableEnvironnement variable_{"OV_TEST_SORTIE", sortie_.toUtf8()};
  QWidget parent_;
  TOvCheckBox* boite_ = nullptr;
  int clics_ = 0;
};

TEST_F(CaseAvecLien, UnLienSOuvreSansCocher) {
  Legende(u"https://exemple.fr/aide"_qs);
  Cliquer(CentreLien(), CentreLien());
  EXPECT_EQ(Ouvert(), u"https://exemple.fr/aide"_qs);
  EXPECT_FALSE(boite_->Checked());
  EXPECT_EQ(clics_, 0);
  EXPECT_EQ(boite_->cursor().shape(), CurseurEcran(kCurseurClic).shape());

  // A click elsewhere on the caption toggles the box.
  const QRect texte = boite_->RectangleTexte();
  Cliquer(QPoint(texte.right() - 2, texte.center().y()), QPoint(texte.right() - 2, texte.center().y()));
  EXPECT_TRUE(boite_->Checked());
  EXPECT_EQ(clics_, 1);
}

TEST_F(CaseAvecLien, AvantNavigationCocherEtNePasOuvrir) {
  Legende(u"https://exemple.fr/aide"_qs);
  QString vu;
  // The handler decides through two references, preset to open and not to toggle. It turns both
  // round, so the click counts as an ordinary one although it landed on a link.
  boite_->OnBeforeBrowse = [&](QObject* sender, const THtmlContent& lien, bool& executer, bool& cocher) {
    EXPECT_EQ(sender, boite_);
    EXPECT_TRUE(executer);
    EXPECT_FALSE(cocher);
    vu = lien.URL;
    executer = false;
    cocher = true;
  };
  Cliquer(CentreLien(), CentreLien());
  EXPECT_EQ(vu, u"https://exemple.fr/aide"_qs);
  EXPECT_TRUE(boite_->Checked()) << "ACheck lets the click toggle";
  EXPECT_EQ(clics_, 1);
  EXPECT_EQ(Ouvert(500), QString()) << "AExecute false opens nothing";
}

// A click follows the link if press and release are close together. Here the release is three
// pixels past the double-click width at the box's resolution, so the gesture falls back to an
// ordinary click, although it began on the link.
TEST_F(CaseAvecLien, AppuiEtRelacheTropEloignes) {
  Legende(u"https://exemple.fr/aide"_qs);
  const QPoint appui = CentreLien();
  Cliquer(appui, appui + QPoint(MetriqueSysteme(SM_CXDOUBLECLK, CurrentPPI(boite_)) + 3, 0));
  EXPECT_EQ(Ouvert(500), QString());
  EXPECT_TRUE(boite_->Checked()) << "an ordinary click";
}

// A refused scheme stops the opening, not the recognition of the link: the click is still used up,
// so neither the state nor SurClic moves.
TEST_F(CaseAvecLien, SchemaRefuse) {
  Legende(u"file:///etc/passwd"_qs);
  Cliquer(CentreLien(), CentreLien());
  EXPECT_EQ(Ouvert(500), QString());
  EXPECT_FALSE(boite_->Checked()) << "a link's click never toggles";
  EXPECT_EQ(clics_, 0);
}

TEST_F(CaseAvecLien, NoeudsTitresEtBoutonDroit) {
  boite_->SetHTMLCaption(true);
  boite_->SetCaption(u"<p>Un <span title=\"Explication\">mot</span> titré</p>"_qs);
  boite_->grab();
  const THtmlContent* mot = nullptr;
  for (const THtmlContent* n : boite_->Document().FlatChildNodes())
    if (!n->EstBloc() && n->Title() == u"Explication") mot = n;
  ASSERT_NE(mot, nullptr);
  const QPoint centre = mot->ZoneRect().center();

  std::vector<QString> vus;
  // Returning false lets the box go on with the press. The up handler returns true over the titled
  // span, and that is what consumes the click.
  boite_->HitNodeMouseDown = [&](QObject*, Qt::KeyboardModifiers, Qt::MouseButtons, const auto& blocs,
                                 const auto& inlines) {
    vus.push_back(u"down"_qs);
    EXPECT_FALSE(blocs.empty());
    EXPECT_FALSE(inlines.empty());
    return false;
  };
  Qt::MouseButtons boutonsRelache;
  boite_->HitNodeMouseUp = [&](QObject*, Qt::KeyboardModifiers, Qt::MouseButtons boutons, const auto&,
                               const auto& inlines) {
    vus.push_back(u"up"_qs);
    boutonsRelache = boutons;
    // The span holds the title, its text lies inside it.
    return std::any_of(inlines.begin(), inlines.end(), [](const auto* n) { return n->Title() == u"Explication"; });
  };
  Souris(boite_, QEvent::MouseButtonPress, centre, Qt::RightButton, Qt::RightButton);
  // The event itself holds no button any more, yet the handler must be told which one went up:
  // boutonsRelache has to contain the right button.
  Souris(boite_, QEvent::MouseButtonRelease, centre, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(vus, (std::vector<QString>{u"down"_qs, u"up"_qs}));
  EXPECT_FALSE(boutonsRelache & Qt::LeftButton);
  EXPECT_TRUE(boutonsRelache & Qt::RightButton);
  EXPECT_FALSE(boite_->Checked());

  // A left click that HitNodeMouseUp consumes leaves the box.
  Cliquer(centre, centre);
  EXPECT_FALSE(boite_->Checked());
  EXPECT_EQ(clics_, 0);

  QHelpEvent aide(QEvent::ToolTip, centre, boite_->mapToGlobal(centre));
  EXPECT_TRUE(QApplication::sendEvent(boite_, &aide));
  EXPECT_EQ(QToolTip::text(), u"Explication"_qs);
  QToolTip::hideText();
}

TEST(CaseACocher, TailleGlypheEtAlignement) {
  QWidget parent;
  parent.resize(400, 100);
  auto* boite = new TOvCheckBox(&parent);
  boite->SetCaption(QString());
  const int32_t dpi = CurrentPPI(boite);
  EXPECT_EQ(boite->size(), QSize(MettreAEchelleDPI(11, dpi), MettreAEchelleDPI(17, dpi))) << "glyph wide, S(17) high";

  boite->SetCaption(u"&Activer la connexion"_qs);
  const QSize taille = boite->size();
  EXPECT_GT(taille.width(), 60);
  EXPECT_EQ(boite->RectangleGlyphe().left(), 0);
  EXPECT_GE(boite->RectangleTexte().left(), MettreAEchelleDPI(11, dpi));
  boite->SetAlignment(taLeftJustify);
  // QRect::right() is the last pixel inside, hence width() - 1 for a glyph flush with the edge.
  EXPECT_EQ(boite->RectangleGlyphe().right(), boite->width() - 1) << "the glyph at the right edge";
  EXPECT_EQ(boite->RectangleTexte().left(), 0);

  // AutoSize goes off before the longer caption, so the size must survive it; switching it back on
  // has to lay out at once, without another caption.
  boite->SetAutoSize(false);
  boite->SetCaption(u"Un texte beaucoup plus long que le précédent, sur une ligne"_qs);
  EXPECT_EQ(boite->size(), taille) << "without AutoSize the size stays";
  boite->SetAutoSize(true);
  EXPECT_GT(boite->width(), taille.width());

  // A font change lays the caption out again.
  const int32_t largeur = boite->width();
  TPolice grande = boite->Police();
  grande.Police.setPointSize(14);
  boite->SetPolice(grande);
  EXPECT_GT(boite->width(), largeur);

  // TargetWidth with WordWrap: the caption wraps to the target.
  boite->SetWordWrap(true);
  boite->SetTargetWidth(120);
  EXPECT_LE(boite->width(), 120 + MettreAEchelleDPI(2, dpi));
  EXPECT_GT(boite->height(), MettreAEchelleDPI(17, dpi));
}

// No second screen is needed: the override fakes the resolution and the event makes the box look
// again. The override is lifted right after the event, so the sizes checked were computed while
// 144 was in force.
TEST(CaseACocher, ChangementDeResolution) {
  FixerDPISurcharge(96);
  QWidget parent;
  parent.resize(400, 100);
  auto* boite = new TOvCheckBox(&parent);
  boite->SetCaption(u"Activer"_qs);
  const QSize avant = boite->size();
  EXPECT_EQ(avant.height(), 17);

  FixerDPISurcharge(144);
  QEvent changement(QEvent::ScreenChangeInternal);
  QApplication::sendEvent(boite, &changement);
  FixerDPISurcharge(0);
  EXPECT_EQ(boite->height(), MettreAEchelleDPI(17, 144)) << "laid out again at the new resolution";
  EXPECT_GE(boite->width(), avant.width() + MettreAEchelleDPI(11, 144) - 11);
  EXPECT_GE(boite->RectangleTexte().left(), MettreAEchelleDPI(11, 144));
}

// With AllowGrayed three clicks make a full turn through checked, grayed and unchecked, with one
// SurClic each. The silent setters then change the state while clics stays at 3.
TEST(CaseACocher, EtatsSansClicEtGrise) {
  TOvCheckBox boite;
  int clics = 0;
  boite.SurClic = [&] { ++clics; };
  boite.SetAllowGrayed(true);
  boite.click();
  EXPECT_EQ(boite.State(), cbChecked);
  boite.click();
  EXPECT_EQ(boite.State(), cbGrayed);
  boite.click();
  EXPECT_EQ(boite.State(), cbUnchecked);
  EXPECT_EQ(clics, 3);
  boite.CocherSansOnClick(true);
  EXPECT_EQ(boite.State(), cbChecked);
  EXPECT_TRUE(boite.isChecked());
  ChangerCocheSansClic(&boite, false);
  EXPECT_EQ(clics, 3);
  int changements = 0;
  // Connected after the uncheck, so the counter sees the change from false to true alone. For this
  // class toggled still goes out; on the plain Qt box further down it is held back too.
  QObject::connect(&boite, &QAbstractButton::toggled, [&] { ++changements; });
  ChangerCocheSansClic(&boite, true);
  EXPECT_EQ(changements, 1) << "the change is still told";
  EXPECT_EQ(clics, 3);

  // Any Qt check box.
  QCheckBox qt;
  int signaux = 0;
  QObject::connect(&qt, &QCheckBox::clicked, [&] { ++signaux; });
  QObject::connect(&qt, &QCheckBox::toggled, [&] { ++signaux; });
  ChangerCocheSansClic(&qt, true);
  EXPECT_TRUE(qt.isChecked());
  EXPECT_EQ(signaux, 0);
}

// Buttons exclude each other when they share both parent and group number. Here a and b do, while
// c differs by number and d by parent.
TEST(BoutonRadio, GroupesParParentEtNumero) {
  QWidget parent;
  auto* a = new TOvRadioButton(&parent);
  auto* b = new TOvRadioButton(&parent);
  auto* c = new TOvRadioButton(&parent);
  c->SetGroupeIndex(1);
  QWidget autre;
  auto* d = new TOvRadioButton(&autre);
  std::vector<QString> clics;
  for (auto [r, nom] : {std::pair{a, u"a"_qs}, {b, u"b"_qs}, {c, u"c"_qs}, {d, u"d"_qs}})
    r->SurClic = [&clics, nom = nom] { clics.push_back(nom); };
  QAction action;
  action.setCheckable(true);
  action.setChecked(true);
  a->SetAction(&action);

  // Checking from code runs SurClic too, and checking b must clear a without a click for a; hence
  // the sequence a, c, d, b below.
  a->SetChecked(true);
  c->SetChecked(true);
  d->SetChecked(true);
  EXPECT_TRUE(a->Checked() && c->Checked() && d->Checked()) << "other number, other parent";
  EXPECT_TRUE(a->TabStop());
  EXPECT_FALSE(b->TabStop());

  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_FALSE(a->isChecked());
  EXPECT_FALSE(action.isChecked()) << "the action's check cleared first";
  EXPECT_FALSE(a->TabStop());
  EXPECT_TRUE(c->Checked());
  EXPECT_EQ(clics, (std::vector<QString>{u"a"_qs, u"c"_qs, u"d"_qs, u"b"_qs}));

  // Without click handler, siblings still unchecked.
  clics.clear();
  ChangerCocheSansClic(a, true);
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
  EXPECT_TRUE(c->Checked());
  EXPECT_TRUE(clics.empty());
  // The setter returns its button so calls can be chained. ClicksDisabled must be false again
  // afterwards, or later clicks by the user would stay silent.
  EXPECT_EQ(b->SetCheckedSansClic(true)->SetCheckedSansClic(true), b);
  EXPECT_FALSE(a->Checked());
  EXPECT_FALSE(b->ClicksDisabled);
  EXPECT_TRUE(clics.empty());
  c->CocherSansOnClick(false);
  EXPECT_FALSE(c->Checked());
  EXPECT_TRUE(clics.empty());

  // The user's click checks; a second click on a checked button does nothing.
  a->click();
  a->click();
  EXPECT_EQ(clics, std::vector<QString>{u"a"_qs});
  EXPECT_FALSE(b->Checked());

  // TabStop set by code checks; a button given another parent keeps its state.
  c->SetTabStop(true);
  EXPECT_TRUE(c->Checked());
  a->setParent(&autre);
  EXPECT_TRUE(a->Checked());
  EXPECT_TRUE(a->isChecked());

  // A Qt radio button: its signals stay silent.
  QRadioButton qt;
  int signaux = 0;
  QObject::connect(&qt, &QRadioButton::toggled, [&] { ++signaux; });
  ChangerCocheSansClic(&qt, true);
  EXPECT_TRUE(qt.isChecked());
  EXPECT_EQ(signaux, 0);
}

}  // namespace
}  // namespace orvane
