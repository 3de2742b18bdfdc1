// The structure spy's property lines: the anomaly rules as a table of
// properties to lines, the lines rendered two a row, the efficiency texts
// and the per-class figures of a branch.
#include "diagnostics/ecrans/proprietes_controle.h"

#include "ui/drawing/skin/couleurs_skin.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Makes the failure messages readable: one line of text per entry, anomalies marked with "!".
std::string Texte(const std::vector<TypeLigneInfo>& lignes) {
  std::string s;
  for (const TypeLigneInfo& l : lignes) s += (l.Anomalie ? "! " : "  ") + l.Texte.toStdString() + "\n";
  return s;
}

// Compares whole entries with the type's own equality, so an expected line has to match to the
// character, padding included.
bool Contient(const std::vector<TypeLigneInfo>& lignes, const TypeLigneInfo& ligne) {
  return std::find(lignes.begin(), lignes.end(), ligne) != lignes.end();
}

TEST(ProprietesControle, ReglesDesAnomalies) {
  // A window control, not aligned, anchored left and top: no anomaly.
  const auto base = [] {
    // The values are picked so that no rule fires: black on white keeps the two colours apart, and
    // a handle other than 0 counts as an allocated window. A case then changes only what its rule
    // needs.
    TypeProprietesControle p;
    p.PoliceNom = u"Arial"_qs;
    p.PoliceTaille = 8;
    p.PoliceHauteur = 11;
    p.CouleurPolice = clBlack;
    p.Couleur = clWhite;
    p.Handle = 1234;
    p.TabOrder = 2;
    p.Tag = 7;
    return p;
  };
  // Goes through LigneInfo so that the name is padded as in the real output; anomaly texts are
  // compared as written, without padding.
  const auto info = [](const char* nom, const char* valeur) {
    return TypeLigneInfo{LigneInfo(QString::fromUtf8(nom), QString::fromUtf8(valeur)), false};
  };
  const auto anomalie = [](const char* texte) { return TypeLigneInfo{QString::fromUtf8(texte), true}; };
  // One rule per case: changer alters a fresh base, then the lines of presentes have to be found
  // and those of absentes must not be. Lines in neither list are not checked.
  struct Cas {
    const char* nom;
    std::function<void(TypeProprietesControle&)> changer;
    std::vector<TypeLigneInfo> presentes;
    std::vector<TypeLigneInfo> absentes;
  };
  const TypeLigneInfo autoSize = anomalie("Autosize non recommandé sur un TWinControl");
  // Anchors has three outcomes: "Align" for an aligned control, the plain list for left and top,
  // and an anomaly that replaces the plain line otherwise. alCustom falls in the last group even
  // with left and top anchors, so it does not count as aligned.
  const std::vector<Cas> cas = {
      {"sans anomalie",
       [](TypeProprietesControle&) {},
       {info("Anchors", "akLeft,akTop"), info("ScalingFlags", "aucun"), info("TabOrder", "2"), info("Handle", "1234"),
        info("Tag", "7"), info("ParentFont", "True")},
       {}},
      {"ancre à droite",
       [](TypeProprietesControle& p) { p.Ancres = akLeft | akTop | akRight; },
       {anomalie("Anchors incompatible DPI ! [akLeft,akTop,akRight]")},
       {info("Anchors", "akLeft,akTop,akRight")}},
      {"alCustom",
       [](TypeProprietesControle& p) { p.Alignement = alCustom; },
       {anomalie("Anchors incompatible DPI ! [akLeft,akTop]")},
       {info("Anchors", "akLeft,akTop")}},
      {"aligné", [](TypeProprietesControle& p) { p.Alignement = alClient; }, {info("Anchors", "Align")}, {}},
      {"autosize d'un contrôle fenêtré", [](TypeProprietesControle& p) { p.AutoSize = true; }, {autoSize}, {}},
      {"autosize d'un bouton",
       [](TypeProprietesControle& p) {
         p.AutoSize = true;
         // This permission is what lifts the anomaly; AutoSize stays on and the control still has
         // a window.
         p.AutoSizePermis = true;
       },
       {},
       {autoSize}},
      {"label: ni autosize, ni fenêtre",
       [](TypeProprietesControle& p) {
         // Without a window the TabOrder and Handle lines go away too, although the base still
         // holds 2 and 1234 for them.
         p.Fenetre = false;
         p.AutoSize = true;
       },
       {},
       {autoSize, info("TabOrder", "2"), info("Handle", "1234")}},
      {"couleurs égales",
       [](TypeProprietesControle& p) { p.Couleur = p.CouleurPolice; },
       {anomalie("Couleur Font = Arrière-plan !!!")},
       {}},
      {"hint sans ShowHint",
       [](TypeProprietesControle& p) {
         p.Hint = u"Aide"_qs;
         // The next case sets a hint alone and gets no anomaly, so ShowHint is on by default and
         // has to be turned off here. The anomaly is added to the plain Hint line, it does not
         // replace it.
         p.ShowHint = false;
       },
       {info("Hint", "Aide"), anomalie("Hint sans ShowHint :Aide")},
       {}},
      {"hint montré",
       [](TypeProprietesControle& p) { p.Hint = u"Aide"_qs; },
       {info("Hint", "Aide")},
       {anomalie("Hint sans ShowHint :Aide")}},
      {"hint automatique d'un label",
       [](TypeProprietesControle& p) {
         // The automatic hint wins over the other two fields: its own line takes the place of the
         // Hint line, and a hint with ShowHint off is no longer reported.
         p.AutoShowHint = true;
         p.Hint = u"Aide"_qs;
         p.ShowHint = false;
       },
       {info("AutoShowHint", "True")},
       {info("Hint", "Aide"), anomalie("Hint sans ShowHint :Aide")}},
      {"sur un panel titre",
       [](TypeProprietesControle& p) { p.HorsPanelTitre = true; },
       {anomalie("Il faut placer ce ctrl avec DelegateCtrlPos")},
       {}},
      {"sans fenêtre native", [](TypeProprietesControle& p) { p.Handle = 0; }, {info("Handle", "NOT ALLOCATED")}, {}},
      {"désynchronisé, enfant client seul",
       [](TypeProprietesControle& p) {
         // Two unrelated flags in one case: both anomalies have to appear, neither hides the
         // other.
         p.Desynchronise = true;
         p.SeulEnfantClient = true;
       },
       {anomalie("Desynchronisation Vcl Enabled/Visible !"), anomalie("Contrôle seul AlClient")},
       {}},
      {"mise à l'échelle",
       [](TypeProprietesControle& p) { p.Echelle = sfLeft | sfFont | sfDesignSize; },
       {info("ScalingFlags", "sfLeft,sfFont,sfDesignSize")},
       {}},
  };
  for (const Cas& c : cas) {
    // A new copy for each case, so a change never leaks into the next one.
    TypeProprietesControle p = base();
    c.changer(p);
    const std::vector<TypeLigneInfo> lignes = LignesInfos(p);
    for (const TypeLigneInfo& l : c.presentes) EXPECT_TRUE(Contient(lignes, l)) << c.nom << "\n" << Texte(lignes);
    for (const TypeLigneInfo& l : c.absentes) EXPECT_FALSE(Contient(lignes, l)) << c.nom << "\n" << Texte(lignes);
    // Only the unchanged base is required to have no anomaly whatsoever. The name is wrapped in a
    // std::string because comparing two const char* would compare addresses.
    if (std::string(c.nom) == "sans anomalie") {
      EXPECT_TRUE(std::none_of(lignes.begin(), lignes.end(), [](const auto& l) { return l.Anomalie; }))
          << Texte(lignes);
    }
  }

  // The AutoSize anomaly comes first, before ParentFont; the names right-aligned on 13 characters.
  TypeProprietesControle p = base();
  p.AutoSize = true;
  const std::vector<TypeLigneInfo> lignes = LignesInfos(p);
  // An ASSERT rather than an EXPECT: the three entries are indexed just below, and a shorter list
  // has to stop the test first.
  ASSERT_GE(lignes.size(), 3u);
  EXPECT_EQ(lignes[0], autoSize);
  // "ParentFont" has 10 characters and gets 3 spaces, "Font" has 4 and gets 9, so the colons line
  // up.
  EXPECT_EQ(lignes[1].Texte, u"   ParentFont : True"_qs);
  EXPECT_EQ(lignes[2].Texte, u"         Font : Arial (8) 11px, "_qs + DescriptionCouleur(clBlack));
}

TEST(ProprietesControle, DeuxLignesParRangee) {
  // Five lines, an odd number, with an anomaly once in the right column and once in the left, as
  // the two cells are styled differently.
  const std::vector<TypeLigneInfo> lignes = {{u"a"_qs}, {u"b"_qs, true}, {u"c"_qs, true}, {u"d"_qs}, {u"e"_qs}};
  // The width is written on the left cell only, and red joins it in the same style attribute: "b"
  // on the right has the colour alone, "c" on the left has both. The fifth line closes the table
  // with a row of a single cell.
  EXPECT_EQ(LignesInfosEnHTML(lignes),
            u"<table style=\"width: 100%;\">"
            u"<tr><td style=\"width: 50%;\">a</td><td style=\"color: red;\">b</td></tr>"
            u"<tr><td style=\"width: 50%; color: red;\">c</td><td>d</td></tr>"
            u"<tr><td style=\"width: 50%;\">e</td></tr></table>"_qs);
  // No line still gives the table element, unlike EfficienceEnHTML, which returns nothing for no
  // class.
  EXPECT_EQ(LignesInfosEnHTML({}), u"<table style=\"width: 100%;\"></table>"_qs);
}

TEST(ProprietesControle, Efficience) {
  const QString rouge = u"<span style=\"font-weight: bold; background-color: red; color: white;\">%1</span>"_qs;
  const QString orange = u"<span style=\"font-weight: bold; background-color: orange; color: white;\">%1</span>"_qs;
  struct Cas {
    int32_t visibles, invisibles;
    QString attendu;
  };
  // The share is visible / (visible + invisible), cut down and not rounded: 2 of 3 gives 66%. 25%
  // is red, 30% and 40% are orange, 50% is plain, so 30 already belongs to orange. With no widget
  // there is nothing to divide by and a dot is shown.
  for (const Cas& c :
       {Cas{1, 3, rouge.arg(u"25%"_qs)}, Cas{2, 3, orange.arg(u"40%"_qs)}, Cas{0, 2, rouge.arg(u"0%"_qs)},
        Cas{3, 7, orange.arg(u"30%"_qs)}, Cas{1, 1, u"50%"_qs}, Cas{2, 1, u"66%"_qs}, Cas{0, 0, u"."_qs}})
    EXPECT_EQ(TexteEfficience(c.visibles, c.invisibles), c.attendu) << c.visibles << "/" << c.invisibles;

  // A class without visible widget shows an empty cell; the total row counts classes and widgets.
  EXPECT_EQ(EfficienceEnHTML({{u"QLabel"_qs, {0, 2}}, {u"QWidget"_qs, {2, 2}}}),
            u"<table border=\"1\" style=\"text-align: center;\"><tr><th>CLASS</th><th>VISIBLE</th><th>INVISIBLE</th>"
            u"<th>EFFICACITE</th></tr>"
            u"<tr><td style=\"text-align: left;\">QLabel</td><td></td><td>2</td><td>"_qs +
                rouge.arg(u"0%"_qs) +
                u"</td></tr><tr><td style=\"text-align: left;\">QWidget</td><td>2</td><td>2</td><td>50%</td></tr>"
                u"<tr><th>2</th><th>2</th><th>4</th><th>"_qs +
                orange.arg(u"33%"_qs) + u"</th></tr></table>"_qs);
  EXPECT_EQ(EfficienceEnHTML({}), QString());
}

TEST(ProprietesControle, StatistiquesDUneBranche) {
  // Racine { A (QWidget) { B (QFrame) }, C (QWidget, hidden) { D (QFrame) } }: D counts invisible by its parent.
  QWidget racine;
  auto* a = new QWidget(&racine);
  new QFrame(a);
  auto* c = new QWidget(&racine);
  new QFrame(c);
  // Hidden explicitly before the root is shown: Qt then leaves it hidden when the parent appears,
  // and its child with it.
  c->hide();
  // Qt reports children as visible only once their top window is shown; without this call the
  // whole branch would be invisible.
  racine.show();
  const auto classes = StatistiquesDescendants(&racine);
  ASSERT_EQ(classes.size(), 2u);
  // Sorted by name, QFrame would come first; the walk meets A before its child B.
  EXPECT_EQ(classes[0].first, u"QWidget"_qs) << "in the order first met";
  EXPECT_EQ(classes[0].second.Visible, 1);
  // QWidget counts A as visible and C as invisible; QFrame, below, counts B and D the same way.
  // The root is a QWidget too and would make the visible count 2 if it were included.
  EXPECT_EQ(classes[0].second.Invisible, 1);
  EXPECT_EQ(classes[1].first, u"QFrame"_qs);
  EXPECT_EQ(classes[1].second.Visible, 1);
  EXPECT_EQ(classes[1].second.Invisible, 1);
  EXPECT_TRUE(StatistiquesDescendants(a->findChild<QFrame*>()).empty()) << "the widget itself is not counted";
}

}  // namespace
}  // namespace orvane
