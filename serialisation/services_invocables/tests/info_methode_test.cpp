/*
 * Checks how a method description places its parameters in a call frame: the offset of each, the
 * modes really applied, the frame size and the mask of floating-point registers. Small factories
 * build serialisers of a chosen size, a table of signatures feeds them to one parameterised test,
 * and CalculerDisposition derives the layout from them. A second test covers the rule that decides
 * whether a result comes back in a register. Inputs must be complete before the layout is
 * computed, since sizes, declared modes and the presence of a result all weigh on it.
 */
#include "serialisation/services_invocables/info_methode.h"

#include "serialisation/services_invocables/serialisateur_record.h"
#include "serialisation/services_invocables/serialisateurs_scalaires.h"
#include "serialisation/services_invocables/serialisateurs_tableaux.h"
#include "serialisation/services_invocables/tests/outils_services_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using M = TypeModeParametre;
using Modes = TypeModesParametre;

// Shorthand for the mode sets of the table, which uses them both as declared input and as expected
// output. The two sets with mpRegles32En64 appear only as input: the computed modes no longer
// contain that marker.
const Modes E{M::mpEntrant};
const Modes S{M::mpSortant};
const Modes ER{M::mpEntrant, M::mpParReference};
const Modes SR{M::mpSortant, M::mpParReference};
const Modes ESR{M::mpEntrant, M::mpSortant, M::mpParReference};
const Modes E32{M::mpEntrant, M::mpRegles32En64};
const Modes ER32{M::mpEntrant, M::mpParReference, M::mpRegles32En64};

using Fabrique = std::function<IPtr<ISerialisateurParametre>()>;

// Factories rather than serialisers go into the table, so nothing is created until a test body
// runs, and each run gets a serialiser of its own. An alignment of -1 leaves the choice to the
// serialiser.
Fabrique Raw(int32_t taille, int32_t alignement = -1) {
  return [=] { return IPtr<ISerialisateurParametre>(Creer<TSerialisateurParametreRaw>(taille, alignement)); };
}
Fabrique Flottant(int32_t taille) {
  return [=] { return IPtr<ISerialisateurParametre>(Creer<TSerialisateurParametreFlottant>(taille, -1)); };
}
Fabrique Chaine() {
  return [] { return IPtr<ISerialisateurParametre>(Creer<TSerialisateurParametreString>()); };
}
Fabrique TableauOuvert() {
  return [] {
    // The concrete pointer is kept until the element serialiser is set, and only then wrapped in
    // the interface pointer that the factory returns.
    auto* s = Creer<TSerialisateurParametreTableauOuvert>();
    s->SetSerialisateurElements(Creer<TSerialisateurParametreRaw>(4, -1));
    return IPtr<ISerialisateurParametre>(s);
  };
}
Fabrique TableauDynamique() {
  return [] {
    auto* s = Creer<TSerialisateurParametreTableauDynamique>();
    s->SetSerialisateurElements(Creer<TSerialisateurParametreRaw>(4, -1));
    return IPtr<ISerialisateurParametre>(s);
  };
}
// A record of n Byte fields: Taille n.
Fabrique RecordOctets(int32_t n) {
  // The fields need their serialisers before CalculerChamps, which places them from their sizes:
  // for n = 3 the byte fields fall at 0, 1 and 2.
  return [=] {
    auto* r = Creer<TSerialisateurParametreRecord>();
    r->CreerInfoParametres(n);
    for (int32_t i = 0; i < n; ++i) r->GetChamp(i)->SetSerialisateur(Creer<TSerialisateurParametreRaw>(1, -1));
    r->CalculerChamps();
    return IPtr<ISerialisateurParametre>(r);
  };
}

// One table row mixes input and expectation: the first two members are fed to the method, the last
// two are compared with what it computed.
struct Parametre {
  Fabrique serialisateur;
  Modes declares;
  int32_t offset;  // expected
  Modes modes;     // expected
};

// The frame has 8-byte slots, starting with the interface pointer, and never less than 32 bytes.
// Five slots make 40 bytes, rounded up to 48, as with a pointer and two 16-byte values. Bits 1 to
// 3 of the mask stand for offsets 32, 40 and 48, so doubles by value at 40 and 48 give 4 + 8 = 12.
// A double at 56 or by reference sets no bit.
struct CasDisposition {
  // Also becomes the name of the test, so it must be unique and made of letters and digits.
  std::string nom;
  bool avecResultat;  // parameter 0 is the result
  std::vector<Parametre> parametres;
  int32_t taillePile;
  uint8_t masqueSse;
};

class Disposition : public testing::TestWithParam<CasDisposition> {};

// Builds a method from one row, lays it out once and compares everything derived. For example, a
// 3-byte record declared as plain input becomes by reference, but stays by value with
// mpRegles32En64; with that same marker a 5-byte record still goes by reference.
TEST_P(Disposition, OffsetsModesPileEtMasque) {
  const CasDisposition& cas = GetParam();
  TInfoMethodeServiceInvocable* m = Creer<TInfoMethodeServiceInvocable>();
  // Decides how parameter 0 is treated. A small unmanaged result loses its by-reference mode and
  // gets offset 0; a managed or 16-byte one keeps it and takes the slot at 32.
  m->SetAvecValeurRetour(cas.avecResultat);
  m->CreerInfoParametres(static_cast<int32_t>(cas.parametres.size()));
  for (size_t i = 0; i < cas.parametres.size(); ++i) {
    TInfoParametreServiceInvocable* p = m->GetParametre(static_cast<int32_t>(i));
    p->SetModesAPriori(cas.parametres[i].declares);
    // The pointer returned by the factory lives only until the end of this statement. After that,
    // the parameter's own hold keeps the serialiser alive.
    p->SetSerialisateur(cas.parametres[i].serialisateur().get());
  }
  m->CalculerDisposition();
  for (size_t i = 0; i < cas.parametres.size(); ++i) {
    const TInfoParametreServiceInvocable* p = m->GetParametre(static_cast<int32_t>(i));
    EXPECT_EQ(p->Offset(), cas.parametres[i].offset) << "parameter " << i;
    EXPECT_EQ(OctetDeModes(p->Modes()), OctetDeModes(cas.parametres[i].modes)) << "parameter " << i;
    // The layout writes its decisions to separate modes. The declared ones must survive, because
    // they are what the full serialised form carries.
    EXPECT_EQ(OctetDeModes(p->ModesAPriori()), OctetDeModes(cas.parametres[i].declares)) << "declared modes kept";
  }
  EXPECT_EQ(m->TaillePile(), cas.taillePile);
  EXPECT_EQ(m->MasqueSse(), cas.masqueSse);
  // The same for all signatures: parameters start one slot later, at 32.
  EXPECT_EQ(m->OffsetInterface(), 24);
  // The method is held by a bare pointer and has to be freed by hand. The checks above are
  // non-fatal, so a failure still reaches this line.
  m->Free();
}

// Declared flags as the builder turns them into modes: value [E], const
// [E,R] (floats and open arrays [E]), var [E,S,R], out [S,R], set [E,R32].
INSTANTIATE_TEST_SUITE_P(
    Signatures, Disposition,
    testing::Values(
        // function F(A: Integer; const S: string; out R: Double): Boolean
        CasDisposition{"ExempleComplet",
                       true,
                       {{Raw(1), SR, 0, S}, {Raw(4), E, 32, E}, {Chaine(), ER, 40, E}, {Flottant(8), SR, 48, SR}},
                       32,
                       0},
        CasDisposition{"SansParametreNiResultat", false, {}, 32, 0},
        CasDisposition{"RecordDeTroisOctetsParReference", false, {{RecordOctets(3), E, 32, ER}}, 32, 0},
        // With the 1-to-4-byte rule, 3 bytes go by value and 5 by reference.
        CasDisposition{"Regles32TroisOctetsParValeur", false, {{RecordOctets(3), E32, 32, E}}, 32, 0},
        CasDisposition{"Regles32CinqOctetsParReference", false, {{RecordOctets(5), E32, 32, ER}}, 32, 0},
        CasDisposition{"ConstRegles32CinqOctetsResteParReference", false, {{RecordOctets(5), ER32, 32, ER}}, 32, 0},
        CasDisposition{"EnsembleDeTroisOctetsParValeur", false, {{Raw(3, 1), E32, 32, E}}, 32, 0},
        CasDisposition{"EnsembleDeCinqOctetsParValeur", false, {{Raw(5, 1), E32, 32, E}}, 32, 0},
        CasDisposition{"ConstSeizeOctetsResteParReference", false, {{Raw(16, 4), ER, 32, ER}}, 32, 0},
        CasDisposition{"ConstHuitOctetsParValeur", false, {{Raw(8), ER, 32, E}}, 32, 0},
        CasDisposition{"ConstEnsembleQuatreOctetsParValeur", false, {{Raw(3, 1), ER32, 32, E}}, 32, 0},
        CasDisposition{
            "ValeurSeizeOctetsSurDeuxPositions", false, {{Raw(16, 4), E, 32, E}, {Raw(16, 4), E, 48, E}}, 48, 0},
        CasDisposition{"VarEntier", false, {{Raw(4), ESR, 32, ESR}, {Raw(2), E, 40, E}}, 32, 0},
        CasDisposition{"ResultatGereParAdresseCachee", true, {{Chaine(), SR, 32, SR}, {Raw(4), E, 40, E}}, 32, 0},
        CasDisposition{"ResultatTableauDynamiqueGere", true, {{TableauDynamique(), SR, 32, SR}}, 32, 0},
        CasDisposition{"ResultatDeSeizeOctetsHorsRegistre", true, {{Raw(16, 4), SR, 32, SR}}, 32, 0},
        CasDisposition{"ResultatDoubleDansRegistre", true, {{Flottant(8), SR, 0, S}, {Flottant(8), E, 32, E}}, 32, 2},
        CasDisposition{"DoublePremierePosition", false, {{Flottant(8), E, 32, E}}, 32, 2},
        CasDisposition{"DoubleDeuxiemePosition", false, {{Raw(4), E, 32, E}, {Flottant(8), E, 40, E}}, 32, 4},
        CasDisposition{
            "DoubleTroisiemePosition", false, {{Raw(4), E, 32, E}, {Raw(4), E, 40, E}, {Flottant(4), E, 48, E}}, 32, 8},
        CasDisposition{"DoubleQuatriemePositionSansRegistre",
                       false,
                       {{Raw(4), E, 32, E}, {Raw(4), E, 40, E}, {Raw(4), E, 48, E}, {Flottant(8), E, 56, E}},
                       48,
                       0},
        CasDisposition{"DoubleParReferenceSansRegistre", false, {{Flottant(8), ESR, 32, ESR}}, 32, 0},
        CasDisposition{
            "TableauOuvertDecaleDeDeuxPositions", false, {{TableauOuvert(), E, 32, E}, {Flottant(8), E, 48, E}}, 32, 8},
        CasDisposition{"AdresseCacheeDuResultatPrendLaPremierePosition",
                       true,
                       {{Chaine(), SR, 32, SR}, {Flottant(8), E, 40, E}, {Flottant(8), E, 48, E}},
                       32,
                       12},
        CasDisposition{"SansModeNiDirection", false, {{Raw(4), Modes{}, 32, Modes{}}}, 32, 0}),
    [](const testing::TestParamInfo<CasDisposition>& info) { return info.param.nom; });

// Asks for the register rule directly, without computing a layout: the answer needs only the
// result flag and the serialiser of parameter 0.
TEST(InfoMethode, ResultatDansRegistreSelonTailleEtGestion) {
  struct Cas {
    const char* nom;
    bool avecResultat;
    Fabrique serialisateur;
    bool attendu;
  };
  // Size is not the whole rule. Three bytes fit in a register although no machine type has that
  // size, and twelve do not. A string has the size of a pointer but is managed, so it is refused.
  // The last row has a suitable 4-byte parameter, but no result to return.
  const std::vector<Cas> cas = {
      {"booleen", true, Raw(1), true},        {"mot", true, Raw(2), true},         {"entier", true, Raw(4), true},
      {"int64", true, Raw(8), true},          {"double", true, Flottant(8), true}, {"trois octets", true, Raw(3), true},
      {"douze octets", true, Raw(12), false}, {"chaine", true, Chaine(), false},   {"procedure", false, Raw(4), false},
  };
  for (const Cas& c : cas) {
    TInfoMethodeServiceInvocable* m = Creer<TInfoMethodeServiceInvocable>();
    m->SetAvecValeurRetour(c.avecResultat);
    m->CreerInfoParametres(1);
    m->GetParametre(0)->SetSerialisateur(c.serialisateur().get());
    EXPECT_EQ(m->ResultatDansRegistre(), c.attendu) << c.nom;
    m->Free();
  }
}

}  // namespace
}  // namespace orvane
