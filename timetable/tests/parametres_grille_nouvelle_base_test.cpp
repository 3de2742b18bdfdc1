/*
 * Checks the start values that InitSelonPays gives a new base's grid for a country and a product,
 * and the shape two grid records have for the serialiser. The serialiser is built from the type
 * information, and its field names, offsets and size are compared with the C++ record. One record
 * is then written to bytes, compared with a stream put together by hand, and read back. The layout
 * checks come before the round trip because its raw copies rely on both sides sharing one memory
 * layout.
 */
#include "timetable/parametres_grille_nouvelle_base.h"

#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/serialisateur_record.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace orvane {
namespace {

TEST(ParametresGrilleNouvelleBase, DefautsSelonPaysEtProduit) {
  // Columns are matched by position, with sequences before places, the reverse of their order in
  // the record. The POV_BRELCAMPRIM row opens four days, yet 5 is expected below for
  // NbJoursOuvresParcycle, so that field is not a count of the open flags. The last row casts 15
  // to a country and expects the same values as FRANCE with POV_VELMO.
  const struct {
    TypePaysDistribution pays;
    TypeProduitOrvane produit;
    uint32_t sequences;
    uint32_t places;
    std::array<bool, 7> jours;
  } cas[] = {
      {FRANCE, POV_VELMO, 10, 2, {true, true, true, true, true, true, false}},
      {ALLEMAGNE, POV_VELMO, 8, 4, {true, true, true, true, true, true, false}},
      {ITALIE, POV_VELMO, 10, 1, {true, true, true, true, true, true, false}},
      {CANADA, POV_VELMO, 10, 2, {true, true, true, true, true, true, false}},
      {FRANCE, POV_BRELCAMPRIM, 8, 12, {true, true, false, true, true, false, false}},
      {static_cast<TypePaysDistribution>(15), POV_VELMO, 10, 2, {true, true, true, true, true, true, false}},
  };
  for (const auto& c : cas) {
    TypeParametresGrilleNouvelleBase p{};
    // 99 is expected for no row, so a call that left this field alone would fail the check below.
    p.NbJoursOuvresParcycle = 99;
    InitSelonPays(p, c.pays, c.produit);
    EXPECT_EQ(p.SequencesParJour, c.sequences) << c.pays;
    EXPECT_EQ(p.PlacesParSequence, c.places) << c.pays;
    EXPECT_EQ(p.JoursOuvres.Jours, c.jours) << c.pays;
    EXPECT_EQ(p.PremierJourSemaine, 2u);
    EXPECT_DOUBLE_EQ(p.DureeSequence, 1.0 / 24);
    EXPECT_EQ(p.GrillesVelmoEnCycle, TypeModeGrillesVelmo::TMG_CycleHebdomadaire);
    EXPECT_EQ(p.NbJoursOuvresParcycle, c.produit == POV_BRELCAMPRIM ? 5u : 6u);
    EXPECT_EQ(p.SeuilFeriesAMasquer, 1);
  }
}

// The records of the grid as the service calls carry them: the fields in
// their order, each where the C++ record keeps it.
std::vector<QString> Champs(TSerialisateurParametreRecord* record) {
  std::vector<QString> noms;
  for (int32_t i = 0; i < record->InfoChamps().Nombre(); ++i) noms.push_back(record->GetChamp(i)->Nom());
  return noms;
}

// The records as the service calls carry them: the fields in their order,
// each where the C++ record keeps it.
TEST(GrilleEnFormeFil, NouvelleBaseChampParChamp) {
  using T = TypeParametresGrilleNouvelleBase;
  IPtr<ISerialisateurParametre> s = SerialisateurDeType(InfosTypeDe<T>(), {});
  auto* record = dynamic_cast<TSerialisateurParametreRecord*>(s.get());
  // The cast gives null when the serialiser is of another kind; the assertion ends the test before
  // the pointer is used.
  ASSERT_TRUE(record);
  EXPECT_EQ(Champs(record),
            (std::vector<QString>{u"JoursOuvres"_qs, u"PremierJourSemaine"_qs, u"PlacesParSequence"_qs,
                                  u"SequencesParJour"_qs, u"DureeSequence"_qs, u"GrillesVelmoEnCycle"_qs,
                                  u"NbJoursOuvresParcycle"_qs, u"SeuilFeriesAMasquer"_qs}));
  const std::vector<size_t> offsets = {offsetof(T, JoursOuvres),           offsetof(T, PremierJourSemaine),
                                       offsetof(T, PlacesParSequence),     offsetof(T, SequencesParJour),
                                       offsetof(T, DureeSequence),         offsetof(T, GrillesVelmoEnCycle),
                                       offsetof(T, NbJoursOuvresParcycle), offsetof(T, SeuilFeriesAMasquer)};
  for (int32_t i = 0; i < 8; ++i)
    EXPECT_EQ(static_cast<size_t>(record->GetChamp(i)->Offset()), offsets[static_cast<size_t>(i)]) << i;
  // The memcpy further down moves sizeof(T) bytes out of a container, so a different size must
  // stop the test here, before any container exists.
  ASSERT_EQ(record->Taille(), static_cast<int32_t>(sizeof(T)));

  T p{};
  InitSelonPays(p, FRANCE, POV_BRELCAMPRIM);
  p.GrillesVelmoEnCycle = TypeModeGrillesVelmo::TMG_CycleSansFeries;
  p.SeuilFeriesAMasquer = -1;
  TConteneurParametre* c = record->CreerConteneur(u"AParametrage"_qs);
  record->CopierValeur(&p, c->AdresseValeur(), false);
  test::Binaire b;
  record->Ecrire(c, b.f.get(), TFSTout::Classe(), false);
  // Seven flag bytes come first, then 2 for the first day, 12 places and 8 sequences. The mode
  // takes a single byte, 2 for TMG_CycleSansFeries, and the stream holds no padding between
  // fields.
  const QByteArray attendu = test::Octets("01 01 00 01 01 00 00") + test::Entier(2) + test::Entier(12) +
                             test::Entier(8) + test::Double(1.0 / 24) + test::Octet(2) + test::Entier(5) +
                             test::Entier(-1);
  EXPECT_EQ(test::Hex(b.Ecrits()), test::Hex(attendu));

  b.Relire();
  TConteneurParametre* lu = record->CreerConteneur(u"AParametrage"_qs);
  record->Lire(lu, b.f.get(), TFSTout::Classe(), false);
  T relu{};
  std::memcpy(static_cast<void*>(&relu), lu->AdresseValeur(), sizeof(T));
  EXPECT_EQ(relu.JoursOuvres, p.JoursOuvres);
  EXPECT_EQ(relu.SequencesParJour, 8u);
  EXPECT_EQ(relu.PlacesParSequence, 12u);
  // An exact comparison is right here: the double is only carried as bytes, not computed again.
  EXPECT_EQ(relu.DureeSequence, p.DureeSequence);
  EXPECT_EQ(relu.GrillesVelmoEnCycle, TypeModeGrillesVelmo::TMG_CycleSansFeries);
  EXPECT_EQ(relu.NbJoursOuvresParcycle, 5u);
  EXPECT_EQ(relu.SeuilFeriesAMasquer, -1);
  // Both containers are released by hand, so the checks after their creation use EXPECT, which
  // carries on after a failure; an ASSERT would return before these lines.
  record->LibererConteneur(lu, true);
  record->LibererConteneur(c, true);
}

TEST(GrilleEnFormeFil, ResumeDUneBaseChampParChamp) {
  IPtr<ISerialisateurParametre> s = SerialisateurDeType(InfosTypeDe<TypeInfoParametresGrille>(), {});
  auto* record = dynamic_cast<TSerialisateurParametreRecord*>(s.get());
  ASSERT_TRUE(record);
  // Names are compared with letter case: this record spells NbJoursOuvresParCycle with a capital C
  // where the other has Parcycle, and it adds StrDureePasHoraire as a ninth field.
  EXPECT_EQ(Champs(record),
            (std::vector<QString>{u"JoursOuvres"_qs, u"PremierJourSemaine"_qs, u"PlacesParSequence"_qs,
                                  u"SequencesParJour"_qs, u"DureeSequence"_qs, u"GrillesVelmoEnCycle"_qs,
                                  u"NbJoursOuvresParCycle"_qs, u"SeuilFeriesAMasquer"_qs, u"StrDureePasHoraire"_qs}));
}

}  // namespace
}  // namespace orvane
