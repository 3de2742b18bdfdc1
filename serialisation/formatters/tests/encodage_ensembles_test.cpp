#include "serialisation/formatters/encodage_ensembles.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

namespace orvane {
namespace {

TypeSetOfByte Ensemble(std::initializer_list<int> membres) {
  TypeSetOfByte e;
  for (int m : membres) e.Inclure(static_cast<uint8_t>(m));
  return e;
}

TypeSetOfByte Plein() {
  TypeSetOfByte e;
  for (int v = 0; v <= 255; ++v) e.Inclure(static_cast<uint8_t>(v));
  return e;
}

TEST(EncodageEnsembles, Encoder) {
  struct Cas {
    const char* nom;
    TypeSetOfByte ensemble;
    QString texte;
  };
  const std::vector<Cas> cas = {
      {"vide", Ensemble({}), u"[]"_qs},
      {"plein", Plein(), u"[0..255]"_qs},
      {"zero", Ensemble({0}), u"[0]"_qs},
      {"255", Ensemble({255}), u"[255]"_qs},
      {"suite et isole", Ensemble({1, 2, 3, 7}), u"[1..3,7]"_qs},
      {"deux consecutifs", Ensemble({254, 255}), u"[254..255]"_qs},
      {"deux isoles", Ensemble({0, 2}), u"[0,2]"_qs},
  };
  for (const Cas& c : cas) {
    QString texte;
    EXPECT_TRUE(TEncodageSetOf::EncoderSetOfEnCHaine(texte, c.ensemble)) << c.nom;
    EXPECT_EQ(texte, c.texte) << c.nom;
  }
}

TEST(EncodageEnsembles, Decoder) {
  struct Cas {
    const char* nom;
    QString texte;
    bool valide;
    TypeSetOfByte ensemble;  // also after a failure: the members read before it
  };
  const std::vector<Cas> cas = {
      {"blancs autour et apres la virgule", u" \t[1..3, 7]\r\n"_qs, true, Ensemble({1, 2, 3, 7})},
      {"vide", u"[]"_qs, true, Ensemble({})},
      {"blanc seul", u"[ ]"_qs, true, Ensemble({})},
      {"intervalle inverse", u"[5..2]"_qs, true, Ensemble({})},
      {"blanc apres les points", u"[1.. 3]"_qs, true, Ensemble({1, 2, 3})},
      {"blanc avant la virgule", u"[1 ,2]"_qs, true, Ensemble({1, 2})},
      {"plein", u"[0..255]"_qs, true, Plein()},
      {"sans crochets", u"1,2"_qs, false, Ensemble({})},
      {"crochet seul", u"["_qs, false, Ensemble({})},
      {"lettre", u"[a]"_qs, false, Ensemble({})},
      {"membre puis lettre", u"[1,x]"_qs, false, Ensemble({1})},
      {"blanc avant les points", u"[1 ..3]"_qs, false, Ensemble({})},
      {"element vide", u"[1,,2]"_qs, false, Ensemble({1})},
      {"trois bornes", u"[1..2..3]"_qs, false, Ensemble({})},
      {"borne manquante", u"[..3]"_qs, false, Ensemble({})},
      {"au-dela de 255", u"[7,300]"_qs, false, Ensemble({7})},
      {"negatif", u"[-1]"_qs, false, Ensemble({})},
      {"intervalle au-dela", u"[250..256]"_qs, false, Ensemble({})},
      {"decimal seulement", u"[$10]"_qs, false, Ensemble({})},
  };
  for (const Cas& c : cas) {
    TypeSetOfByte lu = Ensemble({100});
    EXPECT_EQ(TEncodageSetOf::DecoderChaineEnSetOf(c.texte, lu), c.valide) << c.nom;
    EXPECT_EQ(lu, c.ensemble) << c.nom;
  }
}

TEST(EncodageEnsembles, AllerRetour) {
  std::mt19937 aleatoire(20240607);
  for (int essai = 0; essai < 200; ++essai) {
    TypeSetOfByte ensemble;
    for (uint8_t& octet : ensemble.octets) octet = static_cast<uint8_t>(aleatoire());
    QString texte;
    TEncodageSetOf::EncoderSetOfEnCHaine(texte, ensemble);
    TypeSetOfByte relu;
    ASSERT_TRUE(TEncodageSetOf::DecoderChaineEnSetOf(texte, relu)) << qPrintable(texte);
    ASSERT_EQ(relu, ensemble) << qPrintable(texte);
  }
}

}  // namespace
}  // namespace orvane
