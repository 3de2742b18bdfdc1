/*
 * Checks the debug helpers: texts gathered by kind and merged, commands run through a callback,
 * small formatting functions and a static record of traced pictures, characters and texts.
 * Dictionaries and command lists are local to a test and need no cleanup. The record and the
 * option that turns it on are shared by the process, so the last test resets the record around its
 * cases and puts the option back. The table-driven cases name themselves on failure.
 */
#include "ui/drawing/bases/info_debug.h"

#include "application/parametres/options_orvane.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(InfoDebug, DictionnaireAjouteOuPose) {
  TypeDicoDebug dico;
  dico.AppendOrSetValueDbg(dgInfos, u"A"_qs);
  dico.AppendOrSetValueDbg(dgInfos, u"B"_qs);
  dico.AppendOrSetValueDbg(dgErreur, u"Y"_qs);
  EXPECT_EQ(dico.Valeur(dgInfos), u"A<br>B"_qs);
  // Merging appends after the existing text and frees the other one.
  auto autre = std::make_unique<TypeDicoDebug>();
  autre->AppendOrSetValueDbg(dgErreur, u"X"_qs);
  autre->AppendOrSetValueDbg(dgInfosMenu, u"M"_qs);
  dico.MergeAndFreeDico(autre);
  EXPECT_EQ(autre, nullptr);
  EXPECT_EQ(dico.Valeur(dgErreur), u"Y<br>X"_qs);
  EXPECT_EQ(dico.Valeur(dgInfosMenu), u"M"_qs);
  // A null pointer means nothing to merge and has to be accepted; the order check below would show
  // a stray entry.
  std::unique_ptr<TypeDicoDebug> aucun;
  dico.MergeAndFreeDico(aucun);
  // Entries come in the kinds' order.
  std::vector<TypeDebugGenerique> ordre;
  for (const auto& [genre, texte] : dico.Entrees()) ordre.push_back(genre);
  // dgInfos was added first yet comes last: the order follows the enum's values, not the
  // insertions.
  EXPECT_EQ(ordre, (std::vector{dgErreur, dgInfosMenu, dgInfos}));
  EXPECT_FALSE(dico.Contient(dgRecommande));
  EXPECT_EQ(LibelleDebugGenerique(dgInfosColonnes), u"InfoColonnes"_qs);
}

TEST(InfoDebug, CommandesEtTextes) {
  TDbgCommandList liste;
  // Starts at a value the command doesn't carry, so a callback that never ran can't pass for one
  // that received 7.
  int32_t recu = -1;
  liste.AddCommand(
      u"Un"_qs, [&recu](const TDbgCommand& c) { recu = c.Tag; }, 7, nullptr);
  ASSERT_EQ(liste.Count(), 1u);
  EXPECT_FALSE(liste[0].Event);
  liste[0].Execute(liste[0]);
  EXPECT_EQ(recu, 7);
  // The second corner is exclusive: 2 + 10 = 12 and 3 + 20 = 23, where QRect::right() and bottom()
  // would give 11 and 22.
  EXPECT_EQ(RectToStringDbg(QRect(QPoint(2, 3), QSize(10, 20))), u"(2,3) (12,23)"_qs);
  EXPECT_EQ(TexteErreurDbg(u"OvSkinInformations NIL"_qs),
            u"<div style=\"color: red; font-weight: bold;\">OvSkinInformations NIL</div>"_qs);
}

TEST(InfoDebug, DictionnaireFusionneEnTable) {
  struct Cas {
    std::string nom;
    std::vector<std::pair<TypeDebugGenerique, QString>> avant;
    std::vector<std::pair<TypeDebugGenerique, QString>> fusionne;  // empty: no dictionary
    std::map<TypeDebugGenerique, QString> attendu;
  };
  const std::vector<Cas> cas = {
      {"ajout puis ajout", {{dgInfos, u"A"_qs}, {dgInfos, u"B"_qs}}, {}, {{dgInfos, u"A<br>B"_qs}}},
      {"aucun dictionnaire", {{dgErreur, u"Y"_qs}}, {}, {{dgErreur, u"Y"_qs}}},
      {"erreur sur erreur", {{dgErreur, u"Y"_qs}}, {{dgErreur, u"X"_qs}}, {{dgErreur, u"Y<br>X"_qs}}},
      {"genres distincts",
       {{dgRecommande, u"R"_qs}},
       {{dgInfosColonnes, u"C"_qs}, {dgInfosColonnes, u"D"_qs}},
       {{dgRecommande, u"R"_qs}, {dgInfosColonnes, u"C<br>D"_qs}}},
      {"dans un vide", {}, {{dgInfosMenu, u"M"_qs}}, {{dgInfosMenu, u"M"_qs}}},
  };
  for (const Cas& c : cas) {
    TypeDicoDebug dico;
    for (const auto& [genre, texte] : c.avant) dico.AppendOrSetValueDbg(genre, texte);
    std::unique_ptr<TypeDicoDebug> autre;
    // An empty list leaves the pointer null, so such a case merges no dictionary at all rather
    // than an empty one.
    if (!c.fusionne.empty()) {
      autre = std::make_unique<TypeDicoDebug>();
      for (const auto& [genre, texte] : c.fusionne) autre->AppendOrSetValueDbg(genre, texte);
    }
    dico.MergeAndFreeDico(autre);
    EXPECT_EQ(autre, nullptr) << c.nom;
    // Comparing whole maps also catches a kind that appeared without being added.
    EXPECT_EQ(dico.Entrees(), c.attendu) << c.nom;
  }
  const std::vector<QString> libelles = {u"Erreur"_qs, u"Recommandation"_qs, u"InfoColonnes"_qs, u"Menu"_qs,
                                         u"Infos"_qs};
  // The labels are indexed by the enum's value, so a kind inserted or moved between dgErreur and
  // dgInfos needs the same change in the table.
  for (uint8_t g = dgErreur; g <= dgInfos; ++g)
    EXPECT_EQ(LibelleDebugGenerique(static_cast<TypeDebugGenerique>(g)), libelles[g]);
}

TEST(InfoDebug, ImagesEnregistreesSelonLOptionEspion) {
  // The option is global: its value is kept here and put back at the end, so that other tests
  // don't inherit the last case's setting.
  const bool avant = OptionsLibrairies().EspionStructureOrvane;
  struct Cas {
    std::string nom;
    bool espion;
    QStringList caracteres;
    QStringList images;
    QStringList textes;
  };
  const std::vector<Cas> cas = {
      {"espion eteint", false, {}, {}, {}},
      {"espion allume", true, {u"\uF023"_qs}, {u"CocheVerte"_qs, u"Serveur"_qs}, {u"Ab"_qs, u"b c"_qs}},
  };
  for (const Cas& c : cas) {
    // The lists are static and outlive a case, so each case starts by emptying them.
    TDebuggerListeImage::Reset();
    OptionsLibrairies().EspionStructureOrvane = c.espion;
    EXPECT_EQ(TDebuggerListeImage::TraceActive(), c.espion) << c.nom;
    // Serveur is traced twice and before CocheVerte, yet the expected list is CocheVerte, Serveur:
    // sorted, with duplicates dropped.
    TDebuggerListeImage::TraceImgRessource(u"Serveur"_qs);
    TDebuggerListeImage::TraceImgRessource(u"CocheVerte"_qs);
    TDebuggerListeImage::TraceImgRessource(u"Serveur"_qs);
    TDebuggerListeImage::TraceOrvaFontChar(u"\uF023"_qs);
    // Blank characters, blank texts and null strings must leave no entry, even with the trace on.
    TDebuggerListeImage::TraceOrvaFontChar(u" "_qs);
    TDebuggerListeImage::TraceTexteBrut(u"b c"_qs);
    TDebuggerListeImage::TraceTexteBrut(u"Ab"_qs);
    TDebuggerListeImage::TraceTexteBrut(u" "_qs);
    TDebuggerListeImage::TraceTexteBrut(QString());
    EXPECT_EQ(TDebuggerListeImage::Liste(TDebuggerListeImage::dtOrvaChar), c.caracteres) << c.nom;
    EXPECT_EQ(TDebuggerListeImage::Liste(TDebuggerListeImage::dtPng), c.images) << c.nom;
    EXPECT_EQ(TDebuggerListeImage::Liste(TDebuggerListeImage::dtTextBrut), c.textes) << c.nom;
  }
  TDebuggerListeImage::Reset();
  EXPECT_TRUE(TDebuggerListeImage::Liste(TDebuggerListeImage::dtPng).isEmpty());
  OptionsLibrairies().EspionStructureOrvane = avant;
}

}  // namespace
}  // namespace orvane
