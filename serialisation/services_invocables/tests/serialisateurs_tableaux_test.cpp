/*
 * Checks the serialisers of dynamic, open and fixed-size arrays against exact wire bytes, frame
 * values and reference counts. Most tests follow one path: build an array serialiser over an
 * element serialiser, create a container, copy a caller's value into it, write it to a memory
 * stream, rewind with Relire and read it back. Dynamic arrays are shared by counting references,
 * open arrays travel as a highest index, and fixed arrays carry no count with their values.
 * Containers are released explicitly, and the flag given to LibererConteneur matters when the
 * caller still owns the values. Other tests feed damaged counts and check the serialiser's own
 * stored forms and its sub-parameters.
 */
#include "serialisation/services_invocables/serialisateurs_tableaux.h"

#include "serialisation/services_invocables/serialisateur_record.h"
#include "serialisation/services_invocables/tests/outils_services_essai.h"
#include "serialisation/services_invocables/trame_appel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using test::Binaire;
using test::Booleen;
using test::Chaine;
using test::Entier;
using test::Octet;

const QString kErreurLecture = u"Erreur de lecture du flux"_qs;

// The new serialiser is held by a counted pointer before the element serialiser is attached, and
// the typed pointer lets tests reach methods that the general interface may not have.
template <class T>
IPtr<T> Tableau(ISerialisateurParametre* elements) {
  IPtr<T> s(Creer<T>());
  s->SetSerialisateurElements(elements);
  return s;
}

IPtr<ISerialisateurParametre> Entiers() { return Creer<TSerialisateurParametreRaw>(4, -1); }

class SerialisateursTableaux : public test::EssaiServices {};

TEST_F(SerialisateursTableaux, TableauDynamiqueDeTroisEntiers) {
  auto s = Tableau<TSerialisateurParametreTableauDynamique>(Entiers().get());
  // The frame form is the address of the first element, so the size is 8 whatever the element size
  // or the length.
  EXPECT_EQ(s->Taille(), 8);
  EXPECT_TRUE(s->EstGere());
  auto* tableau = static_cast<int32_t*>(s->AllouerTableau(3));
  ASSERT_NE(tableau, nullptr);
  EXPECT_EQ(TSerialisateurParametreTableauDynamique::LongueurTableau(tableau), 3);
  EXPECT_EQ(tableau[2], 0) << "zero-filled";
  tableau[0] = 10;
  tableau[1] = -1;
  tableau[2] = 300;
  TConteneurParametre* c = s->CreerConteneur(u"T"_qs);
  void* valeur = tableau;
  s->CopierValeur(&valeur, c->AdresseValeur(), false);
  EXPECT_EQ(LireValeurTrame<void*>(c->AdresseValeur()), tableau) << "shared, not copied";
  Binaire b;
  s->Ecrire(c, b.f.get(), TFSTout::Classe(), false);
  // The wire form is the count followed by the elements without padding: 4 + 3 * 4 = 16 bytes
  // here.
  EXPECT_EQ(b.Ecrits(), Entier(3) + Entier(10) + Entier(-1) + Entier(300));
  b.Relire();
  TConteneurParametre* lu = s->CreerConteneur(u"T"_qs);
  s->Lire(lu, b.f.get(), TFSTout::Classe(), false);
  const auto* relu = LireValeurTrame<const int32_t*>(lu->AdresseValeur());
  ASSERT_EQ(TSerialisateurParametreTableauDynamique::LongueurTableau(relu), 3);
  EXPECT_EQ(relu[2], 300);
  // The array that was read belongs to this container alone, so it is released with its value,
  // while the first container still refers to the caller's block.
  s->LibererConteneur(lu, true);
  s->LibererConteneur(c, false);
  s->FinaliserValeur(&valeur, false);
  EXPECT_EQ(valeur, nullptr);
}

TEST_F(SerialisateursTableaux, TableauDynamiqueVide) {
  auto s = Tableau<TSerialisateurParametreTableauDynamique>(Entiers().get());
  // Length 0 has no block at all: nil is the one form of an empty dynamic array, and it is written
  // as a count of 0.
  EXPECT_EQ(s->AllouerTableau(0), nullptr);
  TConteneurParametre* c = s->CreerConteneur(u"T"_qs);
  Binaire b;
  s->Ecrire(c, b.f.get(), TFSTout::Classe(), false);
  EXPECT_EQ(b.Ecrits(), Entier(0));
  b.Relire();
  // Reading a count of 0 must leave nil in the container, not a block of length 0.
  s->Lire(c, b.f.get(), TFSTout::Classe(), false);
  EXPECT_EQ(LireValeurTrame<void*>(c->AdresseValeur()), nullptr);
  s->LibererConteneur(c, true);
}

TEST_F(SerialisateursTableaux, ReferencesDuTableauPasseDansUnAppel) {
  auto s = Tableau<TSerialisateurParametreTableauDynamique>(Creer<TSerialisateurParametreString>());
  void* tableau = s->AllouerTableau(2);
  AffecterChaineTrame(tableau, u"un"_qs);
  // Each element is an 8-byte string handle, so the second one lies 8 bytes after the first.
  AffecterChaineTrame(static_cast<uint8_t*>(tableau) + 8, u"deux"_qs);
  // The count of references is a 32-bit integer 12 bytes before the first element: the header
  // takes 16 bytes, with 4 reserved bytes, 4 for the references and 8 for the length.
  const auto references = [&] { return LireValeurTrame<int32_t>(static_cast<uint8_t*>(tableau) - 12); };
  TConteneurParametre* c = s->CreerConteneur(u"T"_qs);
  s->CopierValeur(&tableau, c->AdresseValeur(), false);
  // One reference is the caller's variable, the other the container's; the strings themselves are
  // not duplicated.
  EXPECT_EQ(references(), 2);
  s->LibererConteneur(c, true);
  // Releasing the container takes off only its own reference, so the caller's strings must still
  // be readable afterwards.
  EXPECT_EQ(references(), 1);
  EXPECT_EQ(LireChaineTrame(tableau), u"un"_qs);
  // The last reference frees the block and its strings.
  s->FinaliserValeur(&tableau, true);
  EXPECT_EQ(tableau, nullptr);
}

TEST_F(SerialisateursTableaux, TableauConstantJamaisCompteNiLibere) {
  auto s = Tableau<TSerialisateurParametreTableauDynamique>(Entiers().get());
  // Lays out by hand the header that precedes the elements of a dynamic array: 4 + 4 + 8 bytes,
  // then the data. A reference count of -1 marks a constant, which is neither counted nor freed.
  struct {
    int32_t reserve = 0;
    int32_t references = -1;
    int64_t nombre = 2;
    int32_t elements[2] = {4, 5};
  } constant;
  void* tableau = constant.elements;
  // On an ordinary array this would add 1; here -1 must stay, since a count of 0 would lose the
  // mark.
  s->AjusterReference(tableau, true, +1);
  EXPECT_EQ(constant.references, -1);
  TConteneurParametre* c = s->CreerConteneur(u"T"_qs);
  s->CopierValeur(&tableau, c->AdresseValeur(), false);
  Binaire b;
  s->Ecrire(c, b.f.get(), TFSTout::Classe(), false);
  EXPECT_EQ(b.Ecrits(), Entier(2) + Entier(4) + Entier(5));
  // The block is a local variable, so releasing the container with its value must not try to free
  // it.
  s->LibererConteneur(c, true);
  EXPECT_EQ(constant.references, -1);
  EXPECT_EQ(constant.elements[1], 5);
}

// A record of a 4-byte integer and a string: 8 bytes at least on the wire.
IPtr<ISerialisateurParametre> EntierEtChaine() {
  IPtr<TSerialisateurParametreRecord> r(Creer<TSerialisateurParametreRecord>());
  r->CreerInfoParametres(2);
  r->GetChamp(0)->SetSerialisateur(Entiers());
  r->GetChamp(1)->SetSerialisateur(Creer<TSerialisateurParametreString>());
  r->CalculerChamps();
  // The returned pointer takes its own reference before the local one goes away, which keeps the
  // record alive for the caller.
  return IPtr<ISerialisateurParametre>(r.get());
}

// A count is checked against what is left, at the fewest bytes each element
// takes on the wire, before anything is sized to it.
TEST_F(SerialisateursTableaux, NombresLusRefusesAvantAllocation) {
  struct Cas {
    std::string nom;
    bool ouvert;
    QByteArray octets;
    // The elements; nil: 4-byte integers (dynamic), 8-byte raw values (open).
    IPtr<ISerialisateurParametre> elements = nullptr;
  };
  // Each case holds fewer bytes after the count than its elements need at least. Ten integers need
  // 40 bytes and 8 are left; three strings need 3 * 4 = 12; two records need 2 * 8 = 16. An open
  // array gives its highest index, so 2 means three elements, or 24 bytes against 16, and
  // 2147483647 would overflow 32 bits once 1 is added. As -1 is the empty open array, -2 is the
  // first invalid value below it.
  const std::vector<Cas> cas = {
      {"DynamiqueUnMillionDansCentOctets", false, Entier(1000000) + QByteArray(96, 0)},
      {"DynamiqueNegatif", false, Entier(-1)},
      {"DynamiquePlusQueLeFlux", false, Entier(2147483647)},
      {"DynamiqueDixEntiersDansHuitOctets", false, Entier(10) + QByteArray(8, 0)},
      {"DynamiqueTroisChainesDansHuitOctets", false, Entier(3) + QByteArray(8, 0),
       Creer<TSerialisateurParametreString>()},
      {"DynamiqueDeuxRecordsDansHuitOctets", false, Entier(2) + QByteArray(8, 0), EntierEtChaine()},
      {"OuvertNegatif", true, Entier(-2)},
      {"OuvertPlusHautIndiceMaximal", true, Entier(2147483647)},
      // 0x20000000 elements of 8 bytes: 2^32 bytes, 0 on 32 bits.
      {"OuvertDebordementSur32Bits", true, Entier(0x1FFFFFFF) + QByteArray(64, 0)},
      {"OuvertTroisDansSeizeOctets", true, Entier(2) + QByteArray(16, 0)},
  };
  for (const Cas& c : cas) {
    IPtr<ISerialisateurParametre> s;
    if (c.ouvert) {
      const IPtr<ISerialisateurParametre> elements =
          c.elements ? c.elements : IPtr<ISerialisateurParametre>(Creer<TSerialisateurParametreRaw>(8, -1));
      // The temporary counted pointer lives until the end of the statement, so s takes its
      // reference before the temporary drops its own.
      s = Tableau<TSerialisateurParametreTableauOuvert>(elements.get()).get();
    } else {
      s = Tableau<TSerialisateurParametreTableauDynamique>((c.elements ? c.elements : Entiers()).get()).get();
    }
    TConteneurParametre* conteneur = s->CreerConteneur(u"T"_qs);
    Binaire b(c.octets);
    test::AttendreErreur<EReadError>([&] { s->Lire(conteneur, b.f.get(), TFSTout::Classe(), false); }, kErreurLecture);
    // Position 4 shows that the refusal came straight after the 32-bit count, before any element
    // was read.
    EXPECT_EQ(b.tampon.pos(), 4) << c.nom << ": nothing read beyond the count";
    // A container must remain releasable after a read that failed halfway.
    s->LibererConteneur(conteneur, true);
  }
}

TEST_F(SerialisateursTableaux, TableauOuvertDeDeuxChaines) {
  auto s = Tableau<TSerialisateurParametreTableauOuvert>(Creer<TSerialisateurParametreString>());
  // The value is a pointer and a highest index, which take two 8-byte slots, hence two registers.
  EXPECT_EQ(s->Taille(), 16);
  EXPECT_EQ(s->NombreRegistres(), 2);
  QString a = u"alpha"_qs, b = u"bêta"_qs;
  // Elements in frame form are addresses of QStrings; these two belong to the caller, not to the
  // array.
  QString* elements[2] = {&a, &b};
  // The second member is the length minus one, so 1 stands for two elements.
  TypeTableauOuvert appelant{elements, 1};
  TConteneurParametre* c = s->CreerConteneur(u"T"_qs);
  s->CopierValeur(&appelant, c->AdresseValeur(), false);
  Binaire sortie;
  s->Ecrire(c, sortie.f.get(), TFSTout::Classe(), false);
  EXPECT_EQ(sortie.Ecrits(), Entier(1) + Chaine(u"alpha"_qs) + Chaine(u"bêta"_qs));
  // The caller's strings are local variables, so the container is released without freeing the
  // values it was given.
  s->LibererConteneur(c, false);

  sortie.Relire();
  TConteneurParametre* lu = s->CreerConteneur(u"T"_qs);
  s->Lire(lu, sortie.f.get(), TFSTout::Classe(), false);
  const auto valeur = LireValeurTrame<TypeTableauOuvert>(lu->AdresseValeur());
  EXPECT_EQ(valeur.TailleMoinsUn, 1);
  EXPECT_EQ(LireChaineTrame(static_cast<uint8_t*>(valeur.PtrValeurs) + 8), u"bêta"_qs);
  // The strings read are the container's, released even without liberer.
  s->LibererConteneur(lu, false);
}

TEST_F(SerialisateursTableaux, TableauOuvertVide) {
  auto s = Tableau<TSerialisateurParametreTableauOuvert>(Creer<TSerialisateurParametreString>());
  TConteneurParametre* c = s->CreerConteneur(u"T"_qs);
  // A new container already holds the empty array, as a highest index of -1; zeroed bytes would
  // mean one element.
  EXPECT_EQ(LireValeurTrame<TypeTableauOuvert>(c->AdresseValeur()).TailleMoinsUn, -1);
  Binaire b;
  s->Ecrire(c, b.f.get(), TFSTout::Classe(), false);
  // Empty is -1 on the wire here, where a dynamic array writes 0.
  EXPECT_EQ(b.Ecrits(), Entier(-1));
  b.Relire();
  s->Lire(c, b.f.get(), TFSTout::Classe(), false);
  const auto valeur = LireValeurTrame<TypeTableauOuvert>(c->AdresseValeur());
  EXPECT_EQ(valeur.PtrValeurs, nullptr);
  EXPECT_EQ(valeur.TailleMoinsUn, -1);
  s->LibererConteneur(c, true);
}

TEST_F(SerialisateursTableaux, TableauStatiqueDeQuatreOctets) {
  IPtr<TSerialisateurParametreTableauTailleFixe> s(Creer<TSerialisateurParametreTableauTailleFixe>(4));
  s->SetSerialisateurElements(Creer<TSerialisateurParametreRaw>(1, -1));
  EXPECT_EQ(s->Taille(), 4);
  EXPECT_EQ(s->Alignement(), 1);
  EXPECT_FALSE(s->EstGere());
  const uint8_t valeur[4] = {1, 2, 3, 4};
  TConteneurParametre* c = s->CreerConteneur(u"T"_qs);
  s->CopierValeur(valeur, c->AdresseValeur(), false);
  Binaire b;
  s->Ecrire(c, b.f.get(), TFSTout::Classe(), false);
  // The length belongs to the type, so the values go out with no count before them.
  EXPECT_EQ(b.Ecrits(), QByteArray::fromHex("01020304"));
  s->LibererConteneur(c, true);

  // Forms: the full one ends with the count, version 1 has none.
  const QByteArray element = Chaine(u"Elements"_qs) + Octet(0) + Chaine(u"TSERIALISATEURPARAMETRERAW"_qs) + Entier(1) +
                             Entier(1) + Booleen(false) + Booleen(true);
  Binaire tout;
  tout.f->EcrireObjet(s.get(), TFSTout::Classe());
  EXPECT_EQ(tout.Ecrits(), Chaine(u"TSERIALISATEURPARAMETRETABLEAUTAILLEFIXE"_qs) + element + Entier(4));
  Binaire v1;
  v1.f->EcrireObjet(s.get(), TFSSerialisationGeneriqueV1::Classe());
  // Version 1 differs in more than the missing count: it has an extra integer 0 after the name
  // Elements, and one integer fewer for the raw serialiser.
  EXPECT_EQ(v1.Ecrits(), Chaine(u"TSERIALISATEURPARAMETRETABLEAUTAILLEFIXE"_qs) + Chaine(u"Elements"_qs) + Entier(0) +
                             Octet(0) + Chaine(u"TSERIALISATEURPARAMETRERAW"_qs) + Entier(1) + Booleen(false) +
                             Booleen(true));
  tout.Relire();
  IPtr<ISerialisateurParametre> lu = As<ISerialisateurParametre>(tout.f->LireObjet(TFSTout::Classe()));
  EXPECT_EQ(lu->Taille(), 4);
  v1.Relire();
  lu = As<ISerialisateurParametre>(v1.f->LireObjet(TFSSerialisationGeneriqueV1::Classe()));
  // With no count in the stream the array is rebuilt with no elements, so its size is 0 and not 4.
  EXPECT_EQ(lu->Taille(), 0) << "no count in version 1";

  // 16 * 0x10000000 is 2^32, which would wrap to 0 in 32 bits; the description must be refused
  // when it is read, not when a value is first sized by it.
  Binaire trop(Chaine(u"TSERIALISATEURPARAMETRETABLEAUTAILLEFIXE"_qs) + Chaine(u"Elements"_qs) + Octet(0) +
               Chaine(u"TSERIALISATEURPARAMETRERAW"_qs) + Entier(16) + Entier(4) + Booleen(false) + Booleen(true) +
               Entier(0x10000000));
  test::AttendreErreur<EReadError>([&] { trop.f->LireObjet(TFSTout::Classe()); }, kErreurLecture);

  // Managed elements leave the array unmanaged; it takes their alignment.
  IPtr<TSerialisateurParametreTableauTailleFixe> chaines(Creer<TSerialisateurParametreTableauTailleFixe>(2));
  chaines->SetSerialisateurElements(Creer<TSerialisateurParametreString>());
  // Two string handles of 8 bytes each.
  EXPECT_EQ(chaines->Taille(), 16);
  EXPECT_EQ(chaines->Alignement(), 8);
  EXPECT_FALSE(chaines->EstGere());
}

TEST_F(SerialisateursTableaux, SousParametresEtTrace) {
  auto s = Tableau<TSerialisateurParametreTableauDynamique>(Entiers().get());
  const TypeListeInfoParametresServiceInvocable& sous = s->GetSousParametres();
  // The list describes the element serialiser and then the index, a 4-byte value whose name is
  // built from the name of the elements.
  ASSERT_EQ(sous.Nombre(), 2);
  EXPECT_EQ(sous[0]->Nom(), u"Elements"_qs);
  EXPECT_EQ(sous[1]->Nom(), u"Elements.@Indice"_qs);
  EXPECT_TRUE(sous[1]->PlusieursParametres());
  EXPECT_EQ(sous[1]->Taille(), 4);
  // The array already has 4-byte elements, so a serialiser of 2-byte ones is refused.
  test::AttendreErreur<Exception>([&] { s->SetSerialisateurElements(Creer<TSerialisateurParametreRaw>(2, -1)); },
                                  u"Les types sérialisateurs de paramètres sont incompatibles."_qs);
}

}  // namespace
}  // namespace orvane
