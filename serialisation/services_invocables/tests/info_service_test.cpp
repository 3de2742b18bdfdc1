/*
 * Writes a small service description in three formats, reads two of them back, and checks that
 * damaged or oversized input is refused. ServiceEssai builds the common model, Ecrire turns it
 * into bytes and Lire rebuilds a service from bytes. The full form carries declared modes and
 * couplings but no layout, which the reader computes again; version 1 carries offsets that the
 * reader ignores; the trace form shows both declared and effective modes. The limits on methods
 * and parameters are static settings shared by all the tests, so the test that lowers them
 * restores them. The remaining tests cover lookup by name, output detection and resizing.
 */
#include "serialisation/services_invocables/info_service.h"

#include "serialisation/metadata/resultat.h"
#include "serialisation/services_invocables/serialisateurs_scalaires.h"
#include "serialisation/services_invocables/tests/outils_services_essai.h"
#include "testing/memoire_essai.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace orvane {
namespace {

using test::Binaire;
using test::Booleen;
using test::Chaine;
using test::Entier;
using test::Guid;
using test::Octet;
using M = TypeModeParametre;

constexpr TGUID kGuidEssai = TGUID::Parse("{11223344-5566-7788-99AA-BBCCDDEEFF00}");

// IEssai = interface ['{11223344-...}']
//   function Echo(A: Integer; out R: Double): Boolean;   // security option 2
// with one coupling from A to R; the service demands 0x10.
IPtr<TInfoServiceInvocable> ServiceEssai() {
  IPtr<TInfoServiceInvocable> s(Creer<TInfoServiceInvocable>());
  s->SetGuidService(kGuidEssai);
  s->SetNomService(u"IEssai"_qs);
  s->SetAutorisationsSpeciales(0x10);
  // Creates all four methods at once: indices 0 to 2 are the root methods and 3 is Echo.
  s->SetNombreMethodes(4);
  const QStringList racine = {u"QueryInterface"_qs, u"_AddRef"_qs, u"_Release"_qs};
  for (int32_t i = 0; i < 3; ++i) s->GetMethode(i)->SetNom(racine[i]);
  TInfoMethodeServiceInvocable* m = s->GetMethode(3);
  m->SetNom(u"Echo"_qs);
  m->SetAvecValeurRetour(true);
  m->SetAutorisationsSpeciales(2);
  m->CreerInfoParametres(3);
  // The lambda's own s is the serialiser and hides the service of the same name outside.
  const auto parametre = [m](int32_t i, const QString& nom, TypeModesParametre modes, ISerialisateurParametre* s) {
    m->GetParametre(i)->SetNom(nom);
    m->GetParametre(i)->SetModesAPriori(modes);
    m->GetParametre(i)->SetSerialisateur(s);
  };
  // Declared by reference like any result. Its single byte fits in a register, so the layout
  // reduces the effective modes to mpSortant, which is the difference the tests below look for.
  parametre(0, u"Result"_qs, {M::mpSortant, M::mpParReference}, Creer<TSerialisateurParametreRaw>(1, -1));
  parametre(1, u"A"_qs, {M::mpEntrant}, Creer<TSerialisateurParametreRaw>(4, -1));
  parametre(2, u"R"_qs, {M::mpSortant, M::mpParReference}, Creer<TSerialisateurParametreFlottant>(8, -1));
  // Both halves are paths of parameter indices, counted with the result as 0: {1} is A and {2} is
  // R.
  m->InfoCouplages().append({{1}, {2}});
  // Comes last because it reads the modes and serialisers set above. Version 1 and the trace form
  // write the computed values, so an earlier call would give them a stale layout.
  for (int32_t i = 0; i < 4; ++i) s->GetMethode(i)->CalculerDisposition();
  return s;
}

QByteArray Ecrire(IInterface* objet, TypeClasseFormatSerialisation format) {
  Binaire b;
  format->Serialiser(objet, b.f.get());
  return b.Ecrits();
}

// Fills a new, empty service from the bytes. It also checks that no byte is left over, which
// catches a reader that stops too early even when all the values it read look right.
IPtr<TInfoServiceInvocable> Lire(const QByteArray& octets, TypeClasseFormatSerialisation format) {
  IPtr<TInfoServiceInvocable> s(Creer<TInfoServiceInvocable>());
  Binaire b(octets);
  format->Deserialiser(static_cast<IInfoServiceInvocable*>(s.get()), b.f.get());
  EXPECT_TRUE(b.Fini()) << "everything read";
  return s;
}

// What a reader uses to find the class to create: the class name in upper case, with its length in
// front.
const QByteArray kRaw = Chaine(u"TSERIALISATEURPARAMETRERAW"_qs);
const QByteArray kFlottant = Chaine(u"TSERIALISATEURPARAMETREFLOTTANT"_qs);
const QByteArray kFaux = Booleen(false);

class InfoService : public test::EssaiServices {};

// The reference for the full format: exact bytes, the same bytes after a round trip, and a layout
// rebuilt by the reader.
TEST_F(InfoService, FormeComplete) {
  // The header is the identifier, the name, the service's authorisation option and the number of
  // methods.
  QByteArray attendu = Guid(kGuidEssai) + Chaine(u"IEssai"_qs) + Entier(0x10) + Entier(4);
  for (const char* nom : {"QueryInterface", "_AddRef", "_Release"})
    attendu += Chaine(QString::fromLatin1(nom)) + kFaux + Entier(0) + Entier(0) + Entier(0);
  // Result is written with its declared modes, 0x06, although its effective ones are 0x02. The
  // final five integers are the couplings: one of them, then a path of length 1 holding index 1,
  // then a path of length 1 holding index 2.
  attendu += Chaine(u"Echo"_qs) + Booleen(true) + Entier(2) + Entier(3) +                         //
             Chaine(u"Result"_qs) + Octet(0x06) + kRaw + Entier(1) + Entier(1) + kFaux + kFaux +  //
             Chaine(u"A"_qs) + Octet(0x01) + kRaw + Entier(4) + Entier(4) + kFaux + kFaux +       //
             Chaine(u"R"_qs) + Octet(0x06) + kFlottant + Entier(8) + Entier(8) + kFaux + kFaux +  //
             Entier(1) + Entier(1) + Entier(1) + Entier(1) + Entier(2);
  IPtr<TInfoServiceInvocable> s = ServiceEssai();
  const QByteArray octets = Ecrire(static_cast<IInfoServiceInvocable*>(s.get()), TFSTout::Classe());
  EXPECT_EQ(octets, attendu);
  // The first three groups of the identifier are stored low byte first, so 11223344 becomes 44 33
  // 22 11, and the last eight bytes keep their order. Then come the length of the name, 6, and its
  // first four letters.
  EXPECT_EQ(test::Hex(octets.left(24)), u"44 33 22 11 66 55 88 77 99 AA BB CC DD EE FF 00 06 00 00 00 49 45 73 73"_qs);

  // Read back: the same bytes again, and the layout derived locally.
  IPtr<TInfoServiceInvocable> lu = Lire(octets, TFSTout::Classe());
  EXPECT_EQ(Ecrire(static_cast<IInfoServiceInvocable*>(lu.get()), TFSTout::Classe()), attendu);
  EXPECT_EQ(lu->GetGuidService(), kGuidEssai);
  EXPECT_EQ(lu->GetAutorisationsSpeciales(), 0x10);
  const TInfoMethodeServiceInvocable* m = lu->GetMethode(3);
  // None of the values from here to the modes of R is in the bytes. They prove that the reader
  // computes the layout after loading the parameters.
  EXPECT_EQ(m->TaillePile(), 32);
  EXPECT_EQ(m->OffsetInterface(), 24);
  EXPECT_TRUE(m->ResultatDansRegistre());
  EXPECT_EQ(m->GetParametre(0)->Offset(), 0);
  // Only mpSortant is left: a result in a register is not passed by address.
  EXPECT_EQ(OctetDeModes(m->GetParametre(0)->Modes()), 0x02);
  EXPECT_EQ(m->GetParametre(1)->Offset(), 32);
  EXPECT_EQ(m->GetParametre(2)->Offset(), 40);
  EXPECT_EQ(OctetDeModes(m->GetParametre(2)->Modes()), 0x06);
  // Stops the test before the first coupling is read from an empty list.
  ASSERT_EQ(m->InfoCouplages().size(), 1);
  EXPECT_EQ(m->InfoCouplages()[0], (TypeInfoCouplageParametresServiceInvocable{{1}, {2}}));
  EXPECT_EQ(lu->GetMethode(0)->TaillePile(), 32) << "every method read is laid out";
}

// The older format differs in content and not just in order: no service option, no couplings, no
// alignment, but frame sizes, offsets and effective modes.
TEST_F(InfoService, FormeVersion1) {
  // The number of methods follows the name at once, since the service's option has no place here.
  QByteArray attendu = Guid(kGuidEssai) + Chaine(u"IEssai"_qs) + Entier(4);
  for (const char* nom : {"QueryInterface", "_AddRef", "_Release"})
    attendu += Chaine(QString::fromLatin1(nom)) + Entier(32) + kFaux + Entier(0) + Entier(16) + Entier(0);
  // Offsets are one 8-byte slot lower than in the local layout: the interface pointer is written
  // as 16 for 24, A as 24 for 32 and R as 32 for 40. The result, which has no slot, stays at 0.
  // Modes are the effective ones, hence 0x02 for Result.
  attendu += Chaine(u"Echo"_qs) + Entier(32) + Booleen(true) + Entier(2) + Entier(16) + Entier(3) +  //
             Chaine(u"Result"_qs) + Entier(0) + Octet(0x02) + kRaw + Entier(1) + kFaux + kFaux +     //
             Chaine(u"A"_qs) + Entier(24) + Octet(0x01) + kRaw + Entier(4) + kFaux + kFaux +         //
             Chaine(u"R"_qs) + Entier(32) + Octet(0x06) + kFlottant + Entier(8) + kFaux + kFaux;
  IPtr<TInfoServiceInvocable> s = ServiceEssai();
  const QByteArray octets = Ecrire(static_cast<IInfoServiceInvocable*>(s.get()), TFSSerialisationGeneriqueV1::Classe());
  EXPECT_EQ(octets, attendu);

  IPtr<TInfoServiceInvocable> lu = Lire(octets, TFSSerialisationGeneriqueV1::Classe());
  // Writing again gives the same bytes because the offsets computed on reading match those that
  // were written.
  EXPECT_EQ(Ecrire(static_cast<IInfoServiceInvocable*>(lu.get()), TFSSerialisationGeneriqueV1::Classe()), attendu);
  // The format has no field for this option, so reading sets a fixed value and the 0x10 of the
  // original is lost.
  EXPECT_EQ(lu->GetAutorisationsSpeciales(), 256) << "whatever the peer's value";
  const TInfoMethodeServiceInvocable* m = lu->GetMethode(3);
  EXPECT_TRUE(m->AvecValeurRetour()) << "parameter 0 named Result";
  EXPECT_EQ(m->AutorisationsSpeciales(), 2);
  EXPECT_TRUE(m->InfoCouplages().isEmpty());
  EXPECT_EQ(OctetDeModes(m->GetParametre(2)->ModesAPriori()), 0x06);
  // The by-reference mode of the original declaration cannot be recovered, as only 0x02 was
  // written.
  EXPECT_EQ(OctetDeModes(m->GetParametre(0)->ModesAPriori()), 0x02) << "the effective modes, read as declared";
  EXPECT_EQ(OctetDeModes(m->GetParametre(0)->Modes()), 0x02);
  EXPECT_EQ(m->GetParametre(1)->Offset(), 32) << "offsets derived locally, not taken from the peer";
}

// Version 1 does not state outright that a method has a result. The reader infers it from the name
// of parameter 0, and these rows mark the limits of that rule.
TEST_F(InfoService, Version1SansResultatNommeResult) {
  struct Cas {
    const char* nom;
    QByteArray parametres;
    bool avecValeurRetour;
  };
  // Everything that follows a parameter's name: offset 0, effective mode mpSortant, a 4-byte raw
  // serialiser and two flags. The first two rows with a parameter thus differ by nothing but the
  // name.
  const QByteArray parametreRaw = Entier(0) + Octet(0x02) + kRaw + Entier(4) + kFaux + kFaux;
  // The comparison is case-sensitive, unlike the lookup of methods by name: "result" is an
  // ordinary parameter.
  const std::vector<Cas> cas = {
      {"sans parametre", Entier(0), false},
      {"result en minuscules", Entier(1) + Chaine(u"result"_qs) + parametreRaw, false},
      {"Result", Entier(1) + Chaine(u"Result"_qs) + parametreRaw, true},
  };
  for (const Cas& c : cas) {
    // The two values of 99 stand where the frame size and the interface offset belong. They are
    // read and dropped, and the frame size checked below is the computed 32. The boolean is true
    // in all the rows, so it is not what decides on a result.
    IPtr<TInfoServiceInvocable> lu = Lire(Guid(kGuidEssai) + Chaine(u"I"_qs) + Entier(1) + Chaine(u"F"_qs) +
                                              Entier(99) + Booleen(true) + Entier(0) + Entier(99) + c.parametres,
                                          TFSSerialisationGeneriqueV1::Classe());
    EXPECT_EQ(lu->GetMethode(0)->AvecValeurRetour(), c.avecValeurRetour) << c.nom;
    EXPECT_EQ(lu->GetMethode(0)->TaillePile(), 32) << c.nom;
  }
}

// Records the names of the elements opened, in order.
class TFormateurEnregistreur : public TBinaryFormatter {
 public:
  // Notes the name, then lets the binary formatter do its usual work, so recording does not change
  // the bytes.
  void OuvrirElementEcriture(const QString& nom) override {
    noms << nom;
    TBinaryFormatter::OuvrirElementEcriture(nom);
  }
  QStringList noms;
};

// The trace form is compared twice: once as bytes, then as the sequence of element names, which
// the binary output does not contain.
TEST_F(InfoService, FormeTrace) {
  // Objects are introduced by their class name in its normal case, not in upper case as in the
  // other formats.
  const QByteArray parametreTrace = Chaine(u"TInfoParametreServiceInvocable"_qs);
  // Size used, size and alignment, in that order. The alignment repeats the used size because the
  // two are equal for the three serialisers here.
  const auto serialisateur = [](const char* classe, int32_t utile, int32_t taille) {
    return Chaine(QString::fromLatin1(classe)) + Entier(utile) + Entier(taille) + Entier(utile);
  };
  // Unlike the other two formats, no number of methods follows the header.
  QByteArray attendu = Guid(kGuidEssai) + Chaine(u"IEssai"_qs) + Entier(0x10);
  for (const char* nom : {"QueryInterface", "_AddRef", "_Release"})
    attendu += Chaine(u"TInfoMethodeServiceInvocable"_qs) + Chaine(QString::fromLatin1(nom)) + kFaux + Entier(32) +
               Entier(0) + Entier(24) + Octet(0);
  // Modes are written as one integer per member, with no count in front: 1 for mpSortant, 2 for
  // mpParReference, 0 for mpEntrant. Result therefore gives 1, 2 for the declared modes and then 1
  // for the effective one. The mask byte is 0 because the only floating-point parameter, R, is
  // passed by reference.
  attendu += Chaine(u"TInfoMethodeServiceInvocable"_qs) + Chaine(u"Echo"_qs) + Booleen(true) + Entier(32) + Entier(2) +
             Entier(24) + Octet(0) +
             // Result: declared [mpSortant, mpParReference], effective [mpSortant]
             parametreTrace + Chaine(u"Result"_qs) + Entier(0) + Entier(1) + Entier(2) + Entier(1) +
             serialisateur("TSerialisateurParametreRaw", 1, 1) + kFaux + kFaux +
             // A: [mpEntrant] twice
             parametreTrace + Chaine(u"A"_qs) + Entier(32) + Entier(0) + Entier(0) +
             serialisateur("TSerialisateurParametreRaw", 4, 4) + kFaux + kFaux +
             // R: [mpSortant, mpParReference] twice
             parametreTrace + Chaine(u"R"_qs) + Entier(40) + Entier(1) + Entier(2) + Entier(1) + Entier(2) +
             serialisateur("TSerialisateurParametreFlottant", 8, 8) + kFaux + kFaux +
             // the coupling's two paths
             Entier(1) + Entier(1) + Entier(1) + Entier(2);
  IPtr<TInfoServiceInvocable> s = ServiceEssai();
  EXPECT_EQ(Ecrire(static_cast<IInfoServiceInvocable*>(s.get()), TFSPourTrace::Classe()), attendu);

  IPtr<TFormateurEnregistreur> f(Creer<TFormateurEnregistreur>());
  // Serialises Echo alone, so the recorded names begin with the method and not with the service or
  // its root methods.
  TFSPourTrace::Classe()->Serialiser(static_cast<TObjetInterfacable*>(s->GetMethode(3)), f.get());
  // Under ModesAPriori the name Mode occurs twice and under Modes once, which mirrors the integers
  // 1, 2 and 1 of the bytes for Result.
  const QStringList attendus = {u"Classe"_qs, u"Nom"_qs, u"AvecValeurRetour"_qs, u"TaillePile"_qs,
                                u"AutorisationsSpeciales"_qs, u"OffsetInterface"_qs, u"MasqueSse"_qs, u"Parametres"_qs,
                                // Result
                                u"Parametre"_qs, u"Classe"_qs, u"Nom"_qs, u"Offset"_qs, u"ModesAPriori"_qs, u"Mode"_qs,
                                u"Mode"_qs, u"Modes"_qs, u"Mode"_qs, u"Serialisateur"_qs, u"Classe"_qs,
                                u"TailleUtile"_qs, u"Taille"_qs, u"Alignement"_qs, u"NePasLibererLaValeur"_qs,
                                u"PlusieursParametres"_qs};
  // Ensures that the prefix compared next exists in full.
  ASSERT_GE(f->noms.size(), attendus.size());
  EXPECT_EQ(f->noms.mid(0, attendus.size()), attendus);
  // Couplings come after all the parameters, so they are checked from the end of the list,
  // whatever A and R produced in between.
  EXPECT_EQ(f->noms.mid(f->noms.size() - 4), (QStringList{u"InfoCouplages"_qs, u"InfoCouplage"_qs,
                                                          u"CheminParamUtilisateur"_qs, u"CheminParamUtilise"_qs}));
}

// Each row is correct up to one value, so the error can be traced to that value.
TEST_F(InfoService, LecturesRefusees) {
  struct Cas {
    const char* nom;
    QByteArray octets;
    QString texte;
  };
  // Ends just before the number of methods, which each row adds.
  const QByteArray entete = Guid(kGuidEssai) + Chaine(u"I"_qs) + Entier(0);
  // Ends just before the number of parameters, in the same way.
  const QByteArray methode = Chaine(u"F"_qs) + kFaux + Entier(0);
  // Impossible counts and a "NIL" serialiser give the general read error, since a parameter cannot
  // go without a serialiser. An unknown class name fails when the class is looked up. TRESULTAT is
  // a known class, but its object does not offer the serialiser interface, so it fails one step
  // later with another message.
  const std::vector<Cas> cas = {
      {"methodes en nombre negatif", entete + Entier(-1), u"Erreur de lecture du flux"_qs},
      {"plus de methodes que d'octets", entete + Entier(1000), u"Erreur de lecture du flux"_qs},
      {"parametres en nombre excessif", entete + Entier(1) + methode + Entier(0x7FFFFFFF),
       u"Erreur de lecture du flux"_qs},
      {"serialisateur nil",
       entete + Entier(1) + methode + Entier(1) + Chaine(u"P"_qs) + Octet(1) + Chaine(u"NIL"_qs) + kFaux + kFaux +
           Entier(0),
       u"Erreur de lecture du flux"_qs},
      {"objet qui n'est pas un serialisateur",
       entete + Entier(1) + methode + Entier(1) + Chaine(u"P"_qs) + Octet(1) + Chaine(u"TINFOSERVICEINCONNU"_qs),
       u"Les méta-informations de nom \"TINFOSERVICEINCONNU\" sont incomplètes ou manquantes."_qs},
      {"objet d'une classe qui n'est pas un serialisateur",
       entete + Entier(1) + methode + Entier(1) + Chaine(u"P"_qs) + Octet(1) + Chaine(u"TRESULTAT"_qs) + Entier(0),
       u"Interface non supportée"_qs},
      {"couplages en nombre excessif", entete + Entier(1) + methode + Entier(0) + Entier(1000000),
       u"Erreur de lecture du flux"_qs},
  };
  // Makes TRESULTAT known, so that its row gets as far as the interface check instead of failing
  // on the class name.
  DeclarerMetaInfosResultats();
  for (const Cas& c : cas) {
    IPtr<TInfoServiceInvocable> s(Creer<TInfoServiceInvocable>());
    Binaire b(c.octets);
    test::AttendreErreur<Exception>(
        [&] { TFSTout::Classe()->Deserialiser(static_cast<IInfoServiceInvocable*>(s.get()), b.f.get()); }, c.texte);
  }
}

// Checks that memory follows the bytes actually read and not the counts announced, then that the
// limits themselves are applied.
TEST_F(InfoService, ComptesHostilesBornesEnMemoire) {
  // Counts that a few bytes announce: the reader refuses them, or builds no
  // more than the bytes it has read, whatever the count says.
  struct Cas {
    const char* nom;
    QByteArray octets;
  };
  // What a refused description may hold at once: a few objects, never the count's worth.
  constexpr int64_t kMemoireMax = 64 << 10;
  const QByteArray entete = Guid(kGuidEssai) + Chaine(u"I"_qs) + Entier(0);
  const QByteArray methode = Chaine(u"F"_qs) + kFaux + Entier(0);
  // Read as an integer, four of these bytes give 0x7F7F7F7F, over two thousand million, for a text
  // length. The first name cannot be read, although the count before it is acceptable.
  const QByteArray illisibles(4096, '\x7F');  // a length beyond the bytes first: nothing reads
  // Zeros do read as valid empty methods, so the count cannot be refused on its first element. A
  // name length, a boolean and an option already take 9 bytes, so a million methods cannot fit in
  // these 8,388,608 bytes.
  const QByteArray vides(8 << 20, '\0');      // an empty method every 13 bytes
  // The rows sit on both sides of each limit: at the limit the refusal must come from the content,
  // one above it from the count, even with a megabyte of zeros behind. For couplings the block is
  // repeated to 2,097,152 bytes, more than the 1,600,000 that 200,000 pairs of 4-byte path lengths
  // need, so the count is plausible for the size.
  const std::vector<Cas> cas = {
      {"un million de methodes dans 8 Mo", entete + Entier(1'000'000) + vides},
      {"methodes au plafond sans leurs octets",
       entete + Entier(TInfoServiceInvocable::NombreMaxMethodes()) + illisibles},
      {"methodes au-dela du plafond",
       entete + Entier(TInfoServiceInvocable::NombreMaxMethodes() + 1) + QByteArray(1 << 20, '\0')},
      {"parametres au plafond sans leurs octets",
       entete + Entier(1) + methode + Entier(TypeListeInfoParametresServiceInvocable::NombreMaxParametres()) +
           illisibles},
      {"parametres au-dela du plafond", entete + Entier(1) + methode +
                                            Entier(TypeListeInfoParametresServiceInvocable::NombreMaxParametres() + 1) +
                                            QByteArray(1 << 20, '\0')},
      {"couplages sans leurs octets",
       entete + Entier(1) + methode + Entier(0) + Entier(200'000) + illisibles.repeated(512)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The service is created and released inside the measured function, so its peak includes all
    // that reading allocates. The input of the row was built before and is not part of it.
    const int64_t pic = test::PicMemoire([&] {
      IPtr<TInfoServiceInvocable> s(Creer<TInfoServiceInvocable>());
      Binaire b(c.octets);
      test::AttendreErreur<EReadError>(
          [&] { TFSTout::Classe()->Deserialiser(static_cast<IInfoServiceInvocable*>(s.get()), b.f.get()); },
          u"Erreur de lecture du flux"_qs);
    });
    // Where memory cannot be measured, the row still checks the error.
    if (test::MesureMemoireDisponible()) {
      EXPECT_LT(pic, kMemoireMax);
    }
  }

  // The caps are settings: lowered, they refuse a description that reads otherwise.
  const QByteArray service = Ecrire(static_cast<IInfoServiceInvocable*>(ServiceEssai().get()), TFSTout::Classe());
  const auto refusee = [&] {
    IPtr<TInfoServiceInvocable> s(Creer<TInfoServiceInvocable>());
    Binaire b(service);
    test::AttendreErreur<EReadError>(
        [&] { TFSTout::Classe()->Deserialiser(static_cast<IInfoServiceInvocable*>(s.get()), b.f.get()); },
        u"Erreur de lecture du flux"_qs);
  };
  // Four methods against a limit of 3.
  TInfoServiceInvocable::SetNombreMaxMethodes(3);
  refusee();
  // Restored before the next limit is lowered, so that the second refusal can come only from the
  // parameters. The setting is static and would otherwise also affect later tests in the same
  // process.
  TInfoServiceInvocable::SetNombreMaxMethodes(TInfoServiceInvocable::NombreMaxMethodesParDefaut);
  // Echo has three parameters, its result included, against a limit of 2.
  TypeListeInfoParametresServiceInvocable::SetNombreMaxParametres(2);
  refusee();
  TypeListeInfoParametresServiceInvocable::SetNombreMaxParametres(
      TypeListeInfoParametresServiceInvocable::NombreMaxParametresParDefaut);
  // The same bytes are read in full once both defaults are back, which shows that the limits alone
  // caused the refusals.
  Lire(service, TFSTout::Classe());
}

// Covers lookup by name and the test for services that send nothing back.
TEST_F(InfoService, MethodeParNomEtSansSortie) {
  IPtr<TInfoServiceInvocable> s = ServiceEssai();
  s->GetMethode(3)->SetNom(u"GetListe"_qs);
  // Case is ignored in the search, but the stored name keeps its own; an unknown name gives null
  // and raises nothing.
  EXPECT_EQ(s->GetMethodeParNom(u"getliste"_qs), s->GetMethode(3));
  EXPECT_EQ(s->GetMethodeParNom(u"_release"_qs), s->GetMethode(2));
  EXPECT_EQ(s->GetMethodeParNom(u"Inconnue"_qs), nullptr);
  EXPECT_FALSE(s->EstSansSortie(false)) << "a result";

  struct Cas {
    const char* nom;
    TypeModesParametre modes;
    bool strict, nonStrict;
  };
  // The strict form refuses a parameter as soon as it has mpSortant. The other form tolerates it
  // when mpEntrant is there too, and refuses output-only parameters.
  const std::vector<Cas> cas = {
      {"entree seule", {M::mpEntrant}, true, true},
      {"entree-sortie", {M::mpEntrant, M::mpSortant, M::mpParReference}, false, true},
      {"sortie seule", {M::mpSortant, M::mpParReference}, false, false},
  };
  for (const Cas& c : cas) {
    IPtr<TInfoServiceInvocable> service(Creer<TInfoServiceInvocable>());
    service->SetNombreMethodes(4);
    TInfoMethodeServiceInvocable* m = service->GetMethode(3);
    m->CreerInfoParametres(1);
    // Sets the effective modes directly. No serialiser and no layout are needed, so EstSansSortie
    // must rely on the modes alone.
    m->GetParametre(0)->SetModes(c.modes);
    EXPECT_EQ(service->EstSansSortie(true), c.strict) << c.nom;
    EXPECT_EQ(service->EstSansSortie(false), c.nonStrict) << c.nom;
  }
}

TEST_F(InfoService, NombreDeMethodesAjuste) {
  IPtr<TInfoServiceInvocable> s = ServiceEssai();
  // Shrinking drops Echo and _Release for good. Growing to 5 afterwards keeps indices 0 and 1 and
  // adds new methods, so index 4 has an empty name.
  s->SetNombreMethodes(2);
  EXPECT_EQ(s->GetNombreMethodes(), 2);
  s->SetNombreMethodes(5);
  EXPECT_EQ(s->GetNombreMethodes(), 5);
  EXPECT_EQ(s->GetMethode(1)->Nom(), u"_AddRef"_qs);
  EXPECT_TRUE(s->GetMethode(4)->Nom().isEmpty());
}

}  // namespace
}  // namespace orvane
