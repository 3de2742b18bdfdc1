/*
 * Checks the serialiser that carries a tick-counter deadline between machines whose counters
 * differ. Ecrit and Lu each pass one value through a container and a binary stream, one in each
 * direction, so the tests can look at the number sent and the value received separately. Because
 * the clock runs during a test, the results are compared with readings taken around the call or
 * within a margin. The remaining tests cover rounding, the serialised form and the check made when
 * the serialiser stands in for another in an interface description.
 */
#include "serialisation/services_invocables/serialisateur_tick_count.h"

#include "foundation/values/instants.h"
#include "serialisation/services_invocables/concentrateur_interface.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/tests/outils_services_essai.h"
#include "serialisation/services_invocables/trame_appel.h"

#include "testing/contrats/essai_services_contrat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

namespace orvane {
namespace {

using test::Binaire;
using test::Chaine;
using test::Entier;
using G = TypeGenreConversionTickCountRel;

// The array is given its eight bytes first because the value is written straight into its storage.
QByteArray Int64(int64_t v) {
  QByteArray octets(8, 0);
  EcrireValeurTrame(octets.data(), v);
  return octets;
}

class SerialisateurTickCount : public test::EssaiServices {
 protected:
  // What the serialiser writes for the value.
  int64_t Ecrit(G genre, int64_t valeur) {
    // Precision 0 means no rounding, so the number written depends on the genre and the value
    // alone.
    IPtr<TSerialisateurParametreTickCountRel> s(Creer<TSerialisateurParametreTickCountRel>(genre, 0));
    TConteneurParametre* c = s->CreerConteneur(u"Echeance"_qs);
    EcrireValeurTrame(c->AdresseValeur(), valeur);
    Binaire b;
    s->Ecrire(c, b.f.get(), TFSTout::Classe(), false);
    s->LibererConteneur(c, false);
    EXPECT_EQ(b.Ecrits().size(), 8);
    return LireValeurTrame<int64_t>(b.Ecrits().constData());
  }
  // The value read from the number received.
  int64_t Lu(G genre, int64_t precision, int64_t recu) {
    IPtr<TSerialisateurParametreTickCountRel> s(Creer<TSerialisateurParametreTickCountRel>(genre, precision));
    TConteneurParametre* c = s->CreerConteneur(u"Echeance"_qs);
    Binaire b(Int64(recu));
    s->Lire(c, b.f.get(), TFSTout::Classe(), true);
    // The value is copied out before the container that holds it is freed.
    const auto valeur = LireValeurTrame<int64_t>(c->AdresseValeur());
    s->LibererConteneur(c, false);
    return valeur;
  }
};

TEST_F(SerialisateurTickCount, ArrondiALaPrecision) {
  struct Cas {
    int64_t valeur, precision, attendu;
  };
  constexpr int64_t bas = std::numeric_limits<int64_t>::min();
  constexpr int64_t haut = std::numeric_limits<int64_t>::max();
  // The expected values are those of adding half the precision and then truncating toward zero to
  // a multiple. 1499 + 500 = 1999 gives 1000 and 1500 + 500 gives 2000, but -1499 + 500 = -999
  // gives 0, not -1000. Precisions 0 and -1 leave the value alone; a division by 0, or of the
  // lowest value by -1, would be undefined. For the highest value, adding 500 wraps to bas + 499,
  // which truncates to bas + 808.
  const std::vector<Cas> cas = {
      {1499, 1000, 1000},
      {1500, 1000, 2000},
      {2000, 1000, 2000},
      {-1499, 1000, 0},
      {-1500, 1000, -1000},
      {1234, 0, 1234},
      {7, 1, 7},
      {bas, -1, bas},
      // A peer's extreme values wrap instead of overflowing.
      {haut, 1000, bas + 808},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TSerialisateurParametreTickCountRel::Arrondir(c.valeur, c.precision), c.attendu)
        << c.valeur << " / " << c.precision;
}

TEST_F(SerialisateurTickCount, UneEcheanceRelativeGardeSonAvanceChezLeDestinataire) {
  // 5000 ms in the future travels as about 5000, whatever the tick counter.
  const int64_t ecrit = Ecrit(G::gctRelatifAMaintenant, CompteurCourant() + 5000);
  // The counter moves on between the reading above and the write, so the advance can only shrink;
  // 100 ms are allowed for that delay.
  EXPECT_GE(ecrit, 4900);
  EXPECT_LE(ecrit, 5000);
  // Readings before and after the call enclose the counter value used inside it, so these bounds
  // need no margin.
  const int64_t avant = CompteurCourant();
  const int64_t lu = Lu(G::gctRelatifAMaintenant, 0, 5000);
  EXPECT_GE(lu, avant + 5000);
  EXPECT_LE(lu, CompteurCourant() + 5000);
}

TEST_F(SerialisateurTickCount, UnInstantAbsoluVoyageEnHeureSysteme) {
  // Writing turns the counter value into system time and reading turns it back, so the round trip
  // must return to the same deadline. The two clocks are read at slightly different moments, hence
  // the 100 ms on either side.
  const int64_t echeance = CompteurCourant() + 7000;
  const int64_t systemeAvant = InstantSystemeCourant();
  const int64_t ecrit = Ecrit(G::gctTickCountAbsolu, echeance);
  EXPECT_GE(ecrit, systemeAvant + 7000 - 100);
  EXPECT_LE(ecrit, InstantSystemeCourant() + 7000 + 100);
  const int64_t lu = Lu(G::gctTickCountAbsolu, 0, ecrit);
  EXPECT_GE(lu, echeance - 100);
  EXPECT_LE(lu, echeance + 100);
}

TEST_F(SerialisateurTickCount, LaPrecisionArronditLaValeurLue) {
  const int64_t lu = Lu(G::gctRelatifAMaintenant, 1000, 5000);
  // 5000 is already a multiple of 1000, so this holds only if rounding is applied after the local
  // counter has been added.
  EXPECT_EQ(lu % 1000, 0);
  // Rounding to 1000 moves the value by at most 500; the other 100 ms cover the time that passes
  // before the counter is read again.
  EXPECT_LE(std::abs(lu - (CompteurCourant() + 5000)), 600);
}

TEST_F(SerialisateurTickCount, UnGenreInconnuDonneZero) {
  // A genre outside the enumeration, as a peer could send, gives 0 in both directions and throws
  // nothing.
  EXPECT_EQ(Ecrit(static_cast<G>(7), 123456), 0);
  EXPECT_EQ(Lu(static_cast<G>(7), 0, 123456), 0);
}

TEST_F(SerialisateurTickCount, FormeSerialiseeEtRelecture) {
  IPtr<TSerialisateurParametreTickCountRel> s(
      Creer<TSerialisateurParametreTickCountRel>(G::gctRelatifAMaintenant, 250));
  Binaire tout;
  tout.f->EcrireObjet(s.get(), TFSTout::Classe());
  // After the class name come the useful size, the alignment, the genre and the precision, the
  // last on eight bytes.
  const QByteArray attendu =
      Chaine(u"TSERIALISATEURPARAMETRETICKCOUNTREL"_qs) + Entier(8) + Entier(8) + Entier(1) + Int64(250);
  EXPECT_EQ(tout.Ecrits(), attendu);

  tout.Relire();
  IPtr<IInterface> lu = tout.f->LireObjet(TFSTout::Classe());
  auto* relu = dynamic_cast<TSerialisateurParametreTickCountRel*>(lu.get());
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->Genre(), G::gctRelatifAMaintenant);
  EXPECT_EQ(relu->Precision(), 250);
  EXPECT_EQ(relu->Taille(), 8);
  // Compatible with the raw serialiser of an Int64, which it replaces in a description.
  const IPtr<ISerialisateurParametre> int64(Creer<TSerialisateurParametreRaw>(8, -1));
  EXPECT_TRUE(relu->EstCompatible(int64.get()));

  // Another size would overrun the 8-byte value.
  Binaire court(Chaine(u"TSERIALISATEURPARAMETRETICKCOUNTREL"_qs) + Entier(4) + Entier(4) + Entier(0) + Int64(0));
  // The stream holds every expected item, so the error comes from the size of 4 and not from
  // running out of bytes.
  test::AttendreErreur<EReadError>([&] { court.f->LireObjet(TFSTout::Classe()); }, u"Erreur de lecture du flux"_qs);
}

TEST_F(SerialisateurTickCount, RemplaceLeSerialisateurDUnInt64DansUneDescription) {
  struct Cas {
    const char* nom;
    IPtr<ISerialisateurParametre> serialisateur;
    bool accepte;
  };
  // The float has the right size but the wrong kind and the raw one has the wrong size, so both
  // conditions are tested apart.
  const std::vector<Cas> cas = {
      {"tick count", Creer<TSerialisateurParametreTickCountRel>(G::gctRelatifAMaintenant, 0), true},
      {"flottant de 8 octets", Creer<TSerialisateurParametreFlottant>(8, -1), false},
      {"raw de 4 octets", Creer<TSerialisateurParametreRaw>(4, -1), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    IPtr<IInfoServiceInvocable> d(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiService>()));
    TInfoParametreServiceInvocable* g = d->GetMethodeParNom(u"Scalaires"_qs)->GetParametre(7);
    // The parameter is reached by position; this stops the test if the contract's order changes
    // and another one sits there.
    ASSERT_EQ(g->Nom(), u"G"_qs);
    // Set without the compatibility check of SetSerialisateur, as a description read from a peer holds it.
    g->SetSerialisateur(nullptr);
    // With no serialiser present there is nothing to compare with, so even the 4-byte one gets in
    // and the refusal has to come from GenererInterface.
    g->SetSerialisateur(c.serialisateur);
    IPtr<TConcentrateurDInterface> concentrateur(Creer<TConcentrateurDInterface>(true));
    const QString message = test::MessageDe([&] { concentrateur->GenererInterface(d.get()); });
    // MessageDe returns this fixed text when the call throws nothing. The wording of a refusal is
    // only shown on failure, not compared.
    EXPECT_EQ(message == u"(aucune exception)"_qs, c.accepte) << message.toStdString();
  }
}

}  // namespace
}  // namespace orvane
