#include "ui/drawing/info_debug.h"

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
  std::unique_ptr<TypeDicoDebug> aucun;
  dico.MergeAndFreeDico(aucun);
  // Entries come in the kinds' order.
  std::vector<TypeDebugGenerique> ordre;
  for (const auto& [genre, texte] : dico.Entrees()) ordre.push_back(genre);
  EXPECT_EQ(ordre, (std::vector{dgErreur, dgInfosMenu, dgInfos}));
  EXPECT_FALSE(dico.Contient(dgRecommande));
  EXPECT_EQ(LibelleDebugGenerique(dgInfosColonnes), u"InfoColonnes"_qs);
}

TEST(InfoDebug, CommandesEtTextes) {
  TDbgCommandList liste;
  int32_t recu = -1;
  liste.AddCommand(
      u"Un"_qs, [&recu](const TDbgCommand& c) { recu = c.Tag; }, 7, nullptr);
  ASSERT_EQ(liste.Count(), 1u);
  EXPECT_FALSE(liste[0].Event);
  liste[0].Execute(liste[0]);
  EXPECT_EQ(recu, 7);
  EXPECT_EQ(RectToStringDbg(QRect(QPoint(2, 3), QSize(10, 20))), u"(2,3) (12,23)"_qs);
  EXPECT_EQ(TexteErreurDbg(u"OvSkinInformations NIL"_qs),
            u"<div style=\"color: red; font-weight: bold;\">OvSkinInformations NIL</div>"_qs);
}

}  // namespace
}  // namespace orvane
