/*
 * Checks the two ready-made contents, one built from labels with pictures, glyphs and hints, the
 * other reading a caller's string list, and then the one-call input that shows an enumeration in a
 * modal form. The contents are mostly questioned directly, without a window, by line number,
 * including lines out of range. The last test lets a driver act on the dialog while the blocking
 * call runs, then compares the returned line and the rectangle handed back to the caller.
 */
#include "ui/selection/saisie_std.h"

#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/image_png.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// Sets the code alone; the other fields keep their defaults. Code 0 counts as no glyph.
TypeInfoChar Glyphe(TypeCodeChar code) {
  TypeInfoChar g;
  g.FCodeChar = code;
  return g;
}

// The pictures move to the right as soon as one label has neither a picture nor a glyph, which
// leaves the captions aligned on the left.
TEST(ContenuSelecEnum, ImagesADroiteDesQuUneLigneNAAucuneImage) {
  TGraphic image(QImage(16, 16, QImage::Format_ARGB32));
  const QStringList labels{u"Un"_qs, u"Deux"_qs};
  struct Cas {
    const char* nom;
    // Matched to the labels by index. A null entry and a missing one both mean that the line has
    // no picture.
    std::vector<TGraphic*> images;
    std::vector<TypeInfoChar> glyphes;
    bool aDroite;
  };
  const Cas cas[] = {
      {"rien que du texte", {}, {}, true},
      {"une image par ligne", {&image, &image}, {}, false},
      {"un glyphe par ligne", {}, {Glyphe(0xE001), Glyphe(0xE002)}, false},
      {"image ou glyphe", {&image, nullptr}, {Glyphe(0), Glyphe(0xE002)}, false},
      {"une ligne sans image", {&image, nullptr}, {}, true},
      {"un glyphe sans code", {}, {Glyphe(0xE001), Glyphe(0)}, true},
      {"tableaux plus courts", {&image}, {}, true},
  };
  for (const Cas& c : cas) {
    TContenuSelecEnum contenu(labels, {}, c.images, c.glyphes, u"Titre"_qs);
    EXPECT_EQ(contenu.ImagesADroite(), c.aDroite) << c.nom;
    for (int32_t ligne = 0; ligne < 3; ++ligne) {
      // Fresh options for each call, so a default alignment afterwards proves that the content did
      // not write it.
      TypeOptionsAffichageImageCellule options;
      const size_t i = static_cast<size_t>(ligne);
      TGraphic* attendue = i < c.images.size() ? c.images[i] : nullptr;
      EXPECT_EQ(contenu.GetImage(nullptr, 0, ligne, options), attendue) << c.nom << ligne;
      TypeOptionsAffichageImageCellule optionsGlyphe;
      const TypeInfoChar glyphe = contenu.GetOrvaFont(nullptr, 0, ligne, optionsGlyphe);
      EXPECT_EQ(glyphe.FCodeChar, i < c.glyphes.size() ? c.glyphes[i].FCodeChar : 0u) << c.nom << ligne;
      // A picture or glyph shown goes right when some line has none; nothing shown leaves the options.
      const TAlignment cote = c.aDroite ? kAlignementDroite : kAlignementGauche;
      EXPECT_EQ(options.HAlign, attendue ? cote : TypeOptionsAffichageImageCellule().HAlign) << c.nom << ligne;
      // The test is on the index, not on the code: an entry with code 0 still receives the side,
      // only a line beyond the array keeps the default.
      EXPECT_EQ(optionsGlyphe.HAlign, i < c.glyphes.size() ? cote : TypeOptionsAffichageImageCellule().HAlign)
          << c.nom << ligne;
    }
  }
}

TEST(ContenuSelecEnum, TextesBullesEtTitre) {
  TContenuSelecEnum contenu({u"Un"_qs, u"Deux"_qs, u"Trois"_qs}, {u"Le premier"_qs}, {}, {}, u"Nombres"_qs);
  EXPECT_EQ(contenu.GetTitre(nullptr, 0, -1), u"Nombres"_qs);
  struct Cas {
    int32_t ligne;
    QString texte;
    QString bulle;
    bool forcee;
  };
  for (const Cas& c : {Cas{0, u"Un"_qs, u"Le premier"_qs, true}, Cas{1, u"Deux"_qs, QString(), false},
                       Cas{3, QString(), QString(), false}, Cas{-1, QString(), QString(), false}}) {
    // Starts false, since the content is expected to raise it only for a line that has a hint.
    bool forcer = false;
    EXPECT_EQ(contenu.GetTexte(nullptr, 0, c.ligne), c.texte) << c.ligne;
    EXPECT_EQ(contenu.GetHint(nullptr, 0, c.ligne, forcer), c.bulle) << c.ligne;
    EXPECT_EQ(forcer, c.forcee) << c.ligne;
  }
}

// An enumeration whose last line's box is fixed.
class TContenuEnumFige : public TContenuSelecEnum {
 public:
  using TContenuSelecEnum::TContenuSelecEnum;
  // Read at each call, so the same content serves the cases with and without a fixed box.
  bool EstCocheFigee(int32_t ligne) override { return Figee && ligne == 2; }
  bool Figee = false;
};

TEST(ContenuSelecEnum, CochesGeneralesCommeLesChaines) {
  const QStringList labels{u"Un"_qs, u"Deux"_qs, u"Trois"_qs};
  TContenuEnumFige enumeration(labels, {}, {}, {}, u"Nombres"_qs);
  TContenuSelecStrings chaines(&labels, u"Nombres"_qs);
  std::unique_ptr<TListeSelec> liste(TListeSelec::CreateBase(nullptr, nullptr));
  struct Cas {
    const char* nom;
    std::vector<int32_t> cochees;
    bool figee;
    uint8_t etatEnum;
    uint8_t etatChaines;
  };
  const Cas cas[] = {
      {"aucune", {}, false, 0, 0},
      {"toutes", {0, 1, 2}, false, 1, 1},
      {"une partie", {0, 1}, false, 2, 2},
      {"le reste figé", {0, 1}, true, 1, 2},
  };
  for (const Cas& c : cas) {
    enumeration.Figee = c.figee;
    // The list shows the enumeration only; the strings content is merely asked to judge the same
    // checked lines.
    liste->SetContenuSimple(&enumeration, 3, -1, 0, 0);
    liste->SetLignesCochees(c.cochees);
    ASSERT_EQ(liste->GetLignesCochees(), c.cochees) << c.nom;
    EXPECT_EQ(enumeration.GetEtatCocheGenerale(liste.get()), c.etatEnum) << c.nom;
    EXPECT_EQ(chaines.GetEtatCocheGenerale(liste.get()), c.etatChaines) << c.nom;
  }
  // The general box: state 1 checks none, 0 and 2 every line, another leaves the lines.
  for (TContenuSelec* contenu : std::initializer_list<TContenuSelec*>{&enumeration, &chaines}) {
    for (const auto& [etat, attendu] :
         {std::pair<uint8_t, std::vector<int32_t>>{0, {0, 1, 2}}, {1, {}}, {2, {0, 1, 2}}, {3, {7}}}) {
      // Starts with a line number that no state produces, so state 3 shows that the vector was
      // left untouched.
      std::vector<int32_t> lignes{7};
      EXPECT_TRUE(contenu->GetLignesACocher(liste.get(), etat, lignes));
      EXPECT_EQ(lignes, attendu) << int(etat);
    }
  }
}

// The content keeps the address of the caller's list: a string added later is seen, and the list
// must outlive the content.
TEST(ContenuSelecStrings, LitLaListeSansLaCopier) {
  QStringList chaines{u"Un"_qs};
  TContenuSelecStrings contenu(&chaines, u"Nombres"_qs);
  chaines << u"Deux"_qs;
  EXPECT_EQ(contenu.GetTexte(nullptr, 0, 1), u"Deux"_qs);
  EXPECT_EQ(contenu.GetTexte(nullptr, 0, 2), QString());
  EXPECT_EQ(contenu.GetTitre(nullptr, 0, -1), u"Nombres"_qs);
}

TEST(ContenuSelecEnum, LargeurDeLaLigneDeTexteLaPlusLongue) {
  TGraphic image(QImage(16, 16, QImage::Format_ARGB32));
  std::unique_ptr<TListeSelec> liste(TListeSelec::CreateBase(nullptr, nullptr));
  const auto largeur = [&](const QStringList& labels, const std::vector<TGraphic*>& images) {
    // Each measure uses a content of its own and the same list, so the widths differ only by
    // captions and pictures.
    return TContenuSelecEnum(labels, {}, images, {}, QString()).LargeurNecessaire(liste.get());
  };
  const int32_t une = largeur({u"une ligne plus longue"_qs}, {});
  // Each text line of a caption counts alone.
  EXPECT_EQ(largeur({u"a\r\nune ligne plus longue"_qs, u"b"_qs}, {}), une);
  EXPECT_GT(une, largeur({u"a\r\nb"_qs}, {}));
  // A picture adds its width and a gap to its own lines; a glyph adds nothing.
  EXPECT_EQ(largeur({u"une ligne plus longue"_qs}, {&image}), une + 16 + 10);
  // The picture sits on the short line, and "a" plus 26 pixels stays narrower than the long
  // caption, so the result does not change.
  EXPECT_EQ(largeur({u"une ligne plus longue"_qs, u"a"_qs}, {nullptr, &image}), une);
  EXPECT_EQ(une, liste->MesurerTexte(u"une ligne plus longue"_qs).width() + 10 + liste->LargeurHorsColonnes());
}

TEST(SaisieStd, SaisirEnumeration) {
  const QRect zone(0, 0, 1200, 900);
  // One screen of known size makes the expected positions independent of the machine.
  TEcransFixes ecrans({zone});
  const QStringList jours{u"Lundi"_qs, u"Mardi"_qs, u"Mercredi"_qs};
  struct Cas {
    const char* nom;
    int32_t defaut;
    // -1 leaves the default line selected.
    int32_t choisie;
    bool valider;
    int32_t attendu;
  };
  const Cas cas[] = {
      {"la valeur par défaut", 1, -1, true, 1},
      {"une autre valeur", 0, 2, true, 2},
      {"annulée", 0, 2, false, -5},
  };
  for (const Cas& c : cas) {
    // Lives on the stack, so the form must hand it back without a parent: a parent widget would
    // delete it.
    QLabel annexe(u"Choisissez un jour"_qs);
    annexe.resize(100, 30);
    // Declared inside the loop because the call rewrites it.
    QRect rectangle(200, 150, 80, 20);
    QRect place;
    // Set up before the call, which blocks until the driver has closed the dialog.
    TPiloteDialogue pilote([&](QDialog* d) {
      auto* selec = dynamic_cast<TOvSelec*>(d);
      ASSERT_NE(selec, nullptr);
      // Noted while the form is open; the caller has no access to it after the call.
      place = selec->geometry();
      EXPECT_EQ(selec->windowTitle(), u"Jour"_qs);
      EXPECT_EQ(selec->ControleAnnexe(), &annexe);
      EXPECT_EQ(selec->Liste()->NombreLignes(), 3);
      if (c.choisie >= 0) selec->Liste()->SelectionnerLignes({c.choisie});
      (c.valider ? selec->BoutonValider() : selec->BoutonFermer())->click();
    });
    EXPECT_EQ(
        TSaisieStd::SaisirEnumerationAvecRetourPosition(u"Jour"_qs, jours, {}, {}, {}, c.defaut, -5,
                                                        cSelecModale | cSelecDetruireContenu, 0, rectangle, &annexe),
        c.attendu)
        << c.nom;
    EXPECT_TRUE(pilote.Execute()) << c.nom;
    // Five pixels beyond the rectangle's corner: 200 + 80 + 5 = 285 and 150 + 20 + 5 = 175.
    EXPECT_EQ(place.topLeft(), QPoint(285, 175)) << c.nom;
    // Even on cancel, the next input opens where this one was.
    EXPECT_EQ(rectangle.topLeft(), zone.topLeft()) << c.nom;
    // The returned rectangle starts at the area's corner and is sized so that placing a form under
    // it leads to the same spot.
    EXPECT_EQ(TOvSelec::PlacerSousRectangle(rectangle, place.size(), zone).topLeft(), place.topLeft()) << c.nom;
    EXPECT_EQ(annexe.parentWidget(), nullptr) << c.nom;
  }
  // The plain call leaves the caller's rectangle alone.
  const QRect rectangle(200, 150, 80, 20);
  TPiloteDialogue pilote([](QDialog* d) { dynamic_cast<TOvSelec*>(d)->BoutonValider()->click(); });
  EXPECT_EQ(TSaisieStd::SaisirEnumeration(u"Jour"_qs, jours, {}, {}, {}, 2, -1, cSelecModale, 0, rectangle, nullptr),
            2);
  EXPECT_TRUE(pilote.Execute());
}

}  // namespace
}  // namespace orvane
