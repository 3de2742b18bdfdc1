#include "application/langues/choix_langue.h"

#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TypeDefinitionsLangues Definitions(uint16_t demarrage) {
  TypeDefinitionsLangues d;
  for (uint16_t langue : {uint16_t{1036}, uint16_t{1033}}) {
    TypeDefinitionLangue l = TypeDefinitionLangue::Create(langue, demarrage);
    l.Description = langue == 1036 ? u"Français"_qs : u"English"_qs;
    d.push_back(l);
  }
  return d;
}

TEST(ChoixLangue, TextesEtSelection) {
  TChoixLangue choix(Definitions(1033), u"AdminServeur"_qs, u"/opt/AdminServeur"_qs);
  EXPECT_EQ(choix.Titre(), u"Choix de la langue de l'application"_qs);
  EXPECT_EQ(choix.Explication(), u"Choisissez la langue dans laquelle vous souhaitez exécuter AdminServeur"_qs);
  EXPECT_EQ(choix.LibelleValider(), u"&Valider"_qs);
  EXPECT_EQ(choix.LibelleAnnuler(), u"&Annuler"_qs);
  EXPECT_EQ(choix.Lignes(), (QStringList{u"Français"_qs, u"English"_qs}));
  EXPECT_EQ(choix.Selection(), 1);
  EXPECT_TRUE(choix.ValiderActif());
}

TEST(ChoixLangue, ValiderSansSelectionNeFaitRien) {
  test::TRacinesTemporaires racines;
  TChoixLangue choix(Definitions(0), u"AdminServeur"_qs, u"/opt/AdminServeur"_qs);
  EXPECT_EQ(choix.Selection(), -1);
  EXPECT_FALSE(choix.ValiderActif());
  EXPECT_TRUE(choix.Valider().isEmpty());
  choix.Selectionner(5);
  EXPECT_FALSE(choix.ValiderActif());
  uint16_t langue = 0;
  EXPECT_FALSE(LireLangueRegistre(0, u"/opt/AdminServeur"_qs, langue));
}

TEST(ChoixLangue, ValiderEcritLeRegistreEtGardeLaLangueCourante) {
  test::TRacinesTemporaires racines;
  DefinirLanguesPrefereesProcessus({1036});
  TChoixLangue choix(Definitions(1036), u"AdminServeur"_qs, u"/opt/AdminServeur"_qs);
  choix.Selectionner(1);
  EXPECT_EQ(choix.Valider(), u"La langue \"English\" sera prise en compte au prochain démarrage de l'application."_qs);
  uint16_t langue = 0;
  ASSERT_TRUE(LireLangueRegistre(0, u"/opt/AdminServeur"_qs, langue));
  EXPECT_EQ(langue, 1033);
  EXPECT_FALSE(LireLangueRegistre(1, u"/opt/AdminServeur"_qs, langue));
  EXPECT_EQ(LanguesPrefereesProcessus(), (TypeLangues{1036}));
  DefinirLanguesPrefereesProcessus({});
}

TEST(ChoixLangue, EntreeDuMenuAvecPlusieursLangues) {
  EXPECT_FALSE(ChoixLangueProposee(TypeDefinitionsLangues(1)));
  EXPECT_TRUE(ChoixLangueProposee(Definitions(0)));
}

}  // namespace
}  // namespace orvane
