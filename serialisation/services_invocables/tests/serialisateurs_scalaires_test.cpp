/*
 * Checks the serialisers of single values: raw bytes, floats, strings, objects and interfaces. A
 * typical test has the serialiser create a container, copies or reads a value into it, writes it
 * to a binary stream and compares the bytes, then frees the container. Much of the attention goes
 * to ownership: the boolean given when a value is copied, finalised or freed says whether an
 * object held there is destroyed, and a count of live instances confirms it. The boolean given to
 * reading and writing selects the in-place form, which works on the object already held and leaves
 * out its class name. Other tests cover the serialisers' own stream forms and the rule for
 * replacing one by another.
 */
#include "serialisation/services_invocables/serialisateurs_scalaires.h"

#include "serialisation/metadata/resultat.h"
#include "serialisation/services_invocables/info_parametre.h"
#include "serialisation/services_invocables/tests/outils_services_essai.h"
#include "serialisation/services_invocables/textes_services.h"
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
using test::Hex;

// Reset before each test and expected to be back at zero after it, so an object freed twice shows
// as well as one forgotten.
int g_objetsVivantsSerialisateursScalaires = 0;

// An object value that counts its instances and carries one Integer.
class TObjetCompte : public TObjetSerialisable {
  OV_CLASSE_SERIALISABLE(TObjetCompte, TObjetSerialisable, "TOBJETCOMPTE")
  explicit TObjetCompte(bool liberationAuto = false) : TObjetSerialisable(liberationAuto) {
    ++g_objetsVivantsSerialisateursScalaires;
  }
  ~TObjetCompte() override { --g_objetsVivantsSerialisateursScalaires; }
  // The base part goes first and the integer after it; Deserialiser has to read in the same order
  // or the stream shifts.
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireInteger(valeur);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(f, format);
    valeur = f->LireInteger();
  }
  int32_t valeur = 0;
};

class SerialisateursScalaires : public test::EssaiServices {
 protected:
  // The base rebuilds the catalogue, so classes are declared after it. TResultat is declared here
  // too, because some tests read it back by its class name.
  void SetUp() override {
    EssaiServices::SetUp();
    g_objetsVivantsSerialisateursScalaires = 0;
    TObjetCompte::DeclarerMetaInfoClasse();
    DeclarerMetaInfosResultats();
  }
  // Finalising comes before the count, so whatever it releases is already gone.
  void TearDown() override {
    EssaiServices::TearDown();
    EXPECT_EQ(g_objetsVivantsSerialisateursScalaires, 0);
  }
};

TEST_F(SerialisateursScalaires, TaillesDesSerialisateursRaw) {
  struct Cas {
    int32_t tailleUtile, alignement;
    int32_t taille, alignementAttendu;
  };
  // The storage size rounds a small useful size up to 1, 2, 4 or 8: 3 gives 4, 5 and 7 give 8, and
  // 0 still takes 1. The larger sizes 12 and 16 stay as they are. An alignment of -1 becomes the
  // useful size, not the rounded one, so 3 gives 3 and 0 gives 0.
  const std::vector<Cas> cas = {{3, -1, 4, 3}, {16, 4, 16, 4}, {12, -1, 12, 12}, {0, -1, 1, 0}, {1, -1, 1, 1},
                                {2, -1, 2, 2}, {5, -1, 8, 5},  {7, 1, 8, 1},     {8, -1, 8, 8}};
  for (const Cas& c : cas) {
    IPtr<TSerialisateurParametreRaw> s(Creer<TSerialisateurParametreRaw>(c.tailleUtile, c.alignement));
    EXPECT_EQ(s->TailleUtile(), c.tailleUtile);
    EXPECT_EQ(s->Taille(), c.taille) << c.tailleUtile;
    EXPECT_EQ(s->Alignement(), c.alignementAttendu) << c.tailleUtile;
  }
}

TEST_F(SerialisateursScalaires, RawLitSesOctetsUtilesEtMetLeResteAZero) {
  IPtr<ISerialisateurParametre> s(Creer<TSerialisateurParametreRaw>(3, -1));
  TConteneurParametre* c = s->CreerConteneur(u"Ensemble"_qs);
  auto* octets = static_cast<uint8_t*>(c->AdresseValeur());
  // Marks the fourth byte, which is storage but not value, so that the zero found there later must
  // come from the read.
  octets[3] = 0xEE;
  Binaire b(QByteArray::fromHex("0A0B0C"));
  s->Lire(c, b.f.get(), TFSTout::Classe(), false);
  EXPECT_EQ(Hex(QByteArray(reinterpret_cast<const char*>(octets), 4)), u"0A 0B 0C 00"_qs);
  // The stream had three bytes, so reading the storage size of 4 would have run past its end.
  EXPECT_TRUE(b.Fini());
  Binaire sortie;
  s->Ecrire(c, sortie.f.get(), TFSTout::Classe(), false);
  EXPECT_EQ(Hex(sortie.Ecrits()), u"0A 0B 0C"_qs);
  s->LibererConteneur(c, true);
}

TEST_F(SerialisateursScalaires, RawNeDepassePasUnStockageDeTailleUtile) {
  // A 3-byte field followed by another: copying and finalising stop at 3 bytes.
  IPtr<ISerialisateurParametre> s(Creer<TSerialisateurParametreRaw>(3, 1));
  uint8_t source[4] = {1, 2, 3, 0xAA};
  // The last byte stands for a neighbouring field. Taille is 4 for this serialiser, so working
  // with it instead of TailleUtile would overwrite 0xBB.
  uint8_t destination[4] = {9, 9, 9, 0xBB};
  s->CopierValeur(source, destination, true);
  EXPECT_EQ(destination[2], 3);
  EXPECT_EQ(destination[3], 0xBB);
  s->FinaliserValeur(destination, true);
  EXPECT_EQ(destination[0], 0);
  EXPECT_EQ(destination[3], 0xBB);
}

TEST_F(SerialisateursScalaires, FormesDuRaw) {
  IPtr<TSerialisateurParametreRaw> s(Creer<TSerialisateurParametreRaw>(3, 1));
  // The same serialiser gives three forms: TFSTout has the useful size 3 and the alignment 1,
  // version 1 has the size alone, and the trace form adds the class name in mixed case and the
  // storage size 4.
  Binaire tout;
  tout.f->EcrireObjet(s.get(), TFSTout::Classe());
  EXPECT_EQ(tout.Ecrits(), Chaine(u"TSERIALISATEURPARAMETRERAW"_qs) + Entier(3) + Entier(1));
  Binaire v1;
  v1.f->EcrireObjet(s.get(), TFSSerialisationGeneriqueV1::Classe());
  EXPECT_EQ(v1.Ecrits(), Chaine(u"TSERIALISATEURPARAMETRERAW"_qs) + Entier(3));
  Binaire trace;
  trace.f->EcrireObjet(s.get(), TFSPourTrace::Classe());
  EXPECT_EQ(trace.Ecrits(), Chaine(u"TSERIALISATEURPARAMETRERAW"_qs) + Chaine(u"TSerialisateurParametreRaw"_qs) +
                                Entier(3) + Entier(4) + Entier(1));

  // Read back: TFSTout keeps the alignment, version 1 makes it the size.
  tout.Relire();
  IPtr<ISerialisateurParametre> lu = As<ISerialisateurParametre>(tout.f->LireObjet(TFSTout::Classe()));
  // The storage size is not in the stream; it is worked out again from the useful size, 3 giving
  // 4.
  EXPECT_EQ(lu->Taille(), 4);
  EXPECT_EQ(lu->Alignement(), 1);
  Binaire v1Court(Chaine(u"TSERIALISATEURPARAMETREFLOTTANT"_qs) + Entier(2));
  lu = As<ISerialisateurParametre>(v1Court.f->LireObjet(TFSSerialisationGeneriqueV1::Classe()));
  EXPECT_EQ(lu->Taille(), 2);
  EXPECT_EQ(lu->Alignement(), 2);
  EXPECT_TRUE(lu->EstFlottant());

  // A negative size is refused while the object is being read, before any buffer could be sized
  // from it.
  Binaire negatif(Chaine(u"TSERIALISATEURPARAMETRERAW"_qs) + Entier(-1) + Entier(1));
  test::AttendreErreur<EReadError>([&] { negatif.f->LireObjet(TFSTout::Classe()); }, u"Erreur de lecture du flux"_qs);
}

TEST_F(SerialisateursScalaires, Compatibilites) {
  const TGUID guidA = IResultat::IID;
  const TGUID guidB = IErreur::IID;
  struct Cas {
    const char* nom;
    // The order matters: the new serialiser is asked whether it accepts the present one. A string
    // may replace an interface, but an interface may not replace a string.
    IPtr<ISerialisateurParametre> present, nouveau;
    bool compatible;
  };
  const std::vector<Cas> cas = {
      {"chaine et objet", Creer<TSerialisateurParametreString>(), Creer<TSerialisateurParametreObject>(), true},
      {"interfaces de GUID differents", Creer<TSerialisateurParametreInterface>(guidA),
       Creer<TSerialisateurParametreInterface>(guidB), false},
      {"interfaces de meme GUID", Creer<TSerialisateurParametreInterface>(guidA),
       Creer<TSerialisateurParametreInterface>(guidA), true},
      {"interface et chaine", Creer<TSerialisateurParametreString>(), Creer<TSerialisateurParametreInterface>(guidA),
       false},
      {"chaine puis interface", Creer<TSerialisateurParametreInterface>(guidA), Creer<TSerialisateurParametreString>(),
       true},
      {"raw et flottant de 8", Creer<TSerialisateurParametreRaw>(8, -1), Creer<TSerialisateurParametreFlottant>(8, -1),
       true},
      {"raw d'alignements differents", Creer<TSerialisateurParametreRaw>(4, -1),
       Creer<TSerialisateurParametreRaw>(4, 1), false},
      {"raw de tailles differentes", Creer<TSerialisateurParametreRaw>(4, 8), Creer<TSerialisateurParametreRaw>(8, 8),
       false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.nouveau->EstCompatible(c.present.get()), c.compatible) << c.nom;
    TInfoParametreServiceInvocable* p = Creer<TInfoParametreServiceInvocable>();
    // The parameter has no serialiser yet, so this first assignment is accepted whatever its kind.
    p->SetSerialisateur(c.present.get());
    if (c.compatible) {
      p->SetSerialisateur(c.nouveau.get());
      EXPECT_EQ(p->Serialisateur(), c.nouveau.get()) << c.nom;
    } else {
      test::AttendreErreur<Exception>([&] { p->SetSerialisateur(c.nouveau.get()); },
                                      u"Les types sérialisateurs de paramètres sont incompatibles."_qs);
      // A refused replacement must leave the previous serialiser in place, not an empty parameter.
      EXPECT_EQ(p->Serialisateur(), c.present.get()) << c.nom;
    }
    p->SetSerialisateur(nullptr);
    EXPECT_EQ(p->Serialisateur(), nullptr) << "nil is always accepted";
    // The parameter is a bare pointer with no owner, so each turn of the loop frees its own.
    p->Free();
  }
}

TEST_F(SerialisateursScalaires, ObjetFinaliseOuRemplaceAvecOuSansLiberation) {
  IPtr<ISerialisateurParametre> s(Creer<TSerialisateurParametreObject>());
  TObject* const objet = Creer<TObjetCompte>();
  TObject* valeur = objet;
  // The slot is emptied but the object lives on, so its address has to be kept in objet or it
  // would be lost.
  s->FinaliserValeur(&valeur, false);
  EXPECT_EQ(valeur, nullptr);
  EXPECT_EQ(g_objetsVivantsSerialisateursScalaires, 1) << "kept alive without liberer";
  valeur = objet;
  // Source and destination hold the same object. Freeing the old value without comparing the two
  // would leave the slot pointing to a destroyed object.
  s->CopierValeur(&objet, &valeur, true);
  EXPECT_EQ(g_objetsVivantsSerialisateursScalaires, 1) << "copying an object over itself frees nothing";
  TObject* const autre = Creer<TObjetCompte>();
  // Two objects are alive just before this call; the one being replaced is destroyed and the count
  // returns to 1.
  s->CopierValeur(&autre, &valeur, true);
  EXPECT_EQ(valeur, autre);
  EXPECT_EQ(g_objetsVivantsSerialisateursScalaires, 1) << "the object overwritten is freed";
  s->FinaliserValeur(&valeur, true);
  EXPECT_EQ(valeur, nullptr);
  EXPECT_EQ(g_objetsVivantsSerialisateursScalaires, 0);
}

TEST_F(SerialisateursScalaires, ObjetAllerEtRetour) {
  IPtr<ISerialisateurParametre> s(Creer<TSerialisateurParametreObject>());
  auto* objet = Creer<TObjetCompte>();
  objet->valeur = 42;
  TConteneurParametre* c = s->CreerConteneur(u"O"_qs);
  TObject* source = objet;
  // The pointer is copied and not the object, so the container and the test now share one
  // instance.
  s->CopierValeur(&source, c->AdresseValeur(), false);
  Binaire b;
  s->Ecrire(c, b.f.get(), TFSTout::Classe(), false);
  // Written in place, the object gives its content without its class name, hence the second bare
  // 42 below.
  s->Ecrire(c, b.f.get(), TFSTout::Classe(), true);
  EXPECT_EQ(b.Ecrits(), Chaine(u"TOBJETCOMPTE"_qs) + Entier(42) + Entier(42));
  b.Relire();
  TConteneurParametre* lu = s->CreerConteneur(u"O"_qs);
  s->Lire(lu, b.f.get(), TFSTout::Classe(), false);
  auto* copie = dynamic_cast<TObjetCompte*>(LireValeurTrame<TObject*>(lu->AdresseValeur()));
  ASSERT_NE(copie, nullptr);
  EXPECT_EQ(copie->valeur, 42);
  // Cleared so that the 42 found afterwards can only come from the second read.
  copie->valeur = 0;
  s->Lire(lu, b.f.get(), TFSTout::Classe(), true);
  EXPECT_EQ(copie->valeur, 42) << "read in place into the object held";
  // One is the caller's object and the other was created by the first read; the in-place read
  // added none.
  EXPECT_EQ(g_objetsVivantsSerialisateursScalaires, 2);
  s->LibererConteneur(lu, true);
  // This container holds the caller's own object, so it must not free it; objet->Free() does so
  // below.
  s->LibererConteneur(c, false);
  EXPECT_EQ(g_objetsVivantsSerialisateursScalaires, 1) << "the container read frees its object, the caller's stays";
  objet->Free();

  // nil: the name "NIL" alone; in place, nothing at all.
  Binaire nil;
  // A new container holds nil until something is put in it.
  TConteneurParametre* vide = s->CreerConteneur(u"O"_qs);
  s->Ecrire(vide, nil.f.get(), TFSTout::Classe(), false);
  s->Ecrire(vide, nil.f.get(), TFSTout::Classe(), true);
  EXPECT_EQ(nil.Ecrits(), Chaine(u"NIL"_qs));
  s->LibererConteneur(vide, true);
}

TEST_F(SerialisateursScalaires, ObjetLuDUneClasseQuiSeLibereSeuleEstPossede) {
  // A peer may name a class whose objects free themselves on their last
  // release: the object read must still be there, and freed once.
  IPtr<ISerialisateurParametre> s(Creer<TSerialisateurParametreObject>());
  // With true the container destroys the object; with false it must leave it alive for the caller,
  // who then frees it.
  for (const bool liberer : {true, false}) {
    Binaire b(Chaine(u"TRESULTAT"_qs) + Entier(0));
    TConteneurParametre* c = s->CreerConteneur(u"O"_qs);
    s->Lire(c, b.f.get(), TFSTout::Classe(), false);
    auto* resultat = dynamic_cast<TResultat*>(LireValeurTrame<TObject*>(c->AdresseValeur()));
    ASSERT_NE(resultat, nullptr);
    EXPECT_EQ(resultat->GetNombreResultats(), 0);
    Binaire sortie;
    s->Ecrire(c, sortie.f.get(), TFSTout::Classe(), true);
    s->Ecrire(c, sortie.f.get(), TFSTout::Classe(), false);
    // The in-place write comes first and gives only the number of results, 0; the full write puts
    // the class name before it. Both use the object before the container lets go of it.
    EXPECT_EQ(sortie.Ecrits(), Entier(0) + Chaine(u"TRESULTAT"_qs) + Entier(0));
    s->LibererConteneur(c, liberer);
    if (!liberer) resultat->Free();
  }
}

TEST_F(SerialisateursScalaires, InterfaceLueSansLeGuidDuSerialisateurDonneNil) {
  IPtr<ISerialisateurParametre> attendue(Creer<TSerialisateurParametreInterface>(IResultat::IID));
  IPtr<ISerialisateurParametre> autre(Creer<TSerialisateurParametreInterface>(IErreur::IID));
  IPtr<IResultat> resultat = Creer<TResultat>();
  Binaire b;
  // Written twice so that each of the two serialisers reads a complete object of its own.
  b.f->EcrireObjet(resultat.get(), TFSTout::Classe());
  b.f->EcrireObjet(resultat.get(), TFSTout::Classe());
  b.Relire();
  TConteneurParametre* c = attendue->CreerConteneur(u"I"_qs);
  attendue->Lire(c, b.f.get(), TFSTout::Classe(), false);
  IInterface* lue = LireInterfaceTrame(c->AdresseValeur());
  ASSERT_NE(lue, nullptr);
  EXPECT_TRUE(Interroger<IResultat>(lue));
  TConteneurParametre* sans = autre->CreerConteneur(u"I"_qs);
  autre->Lire(sans, b.f.get(), TFSTout::Classe(), false);
  EXPECT_EQ(LireInterfaceTrame(sans->AdresseValeur()), nullptr) << "a TResultat is not an IErreur";
  // The object that did not match was still read to its end. Stopping early would leave its bytes
  // to be taken for the next value.
  EXPECT_TRUE(b.Fini());
  autre->LibererConteneur(sans, true);
  attendue->LibererConteneur(c, true);
}

TEST_F(SerialisateursScalaires, InterfaceEntrantSortantNilNeVoyagePas) {
  IPtr<ISerialisateurParametre> s(Creer<TSerialisateurParametreInterface>(IResultat::IID));
  TConteneurParametre* c = s->CreerConteneur(u"I"_qs);
  Binaire b;
  // In place, nil puts no marker in the stream, so the reading side must also hold nil; it then
  // reads nothing, which is why the empty stream raises no error.
  s->Ecrire(c, b.f.get(), TFSTout::Classe(), true);
  EXPECT_TRUE(b.Ecrits().isEmpty());
  s->Lire(c, b.f.get(), TFSTout::Classe(), true);
  EXPECT_EQ(LireInterfaceTrame(c->AdresseValeur()), nullptr);
  s->LibererConteneur(c, true);
}

TEST_F(SerialisateursScalaires, InterfaceCopieeCompteSesReferences) {
  IPtr<ISerialisateurParametre> s(Creer<TSerialisateurParametreInterface>(IResultat::IID));
  IPtr<IResultat> resultat = Creer<TResultat>();
  // The count is not available through IResultat, so the object behind it is reached by a cast.
  auto* objet = dynamic_cast<TObjetInterfacable*>(resultat.get());
  IInterface* source = resultat.get();
  TConteneurParametre* c = s->CreerConteneur(u"I"_qs);
  s->CopierValeur(&source, c->AdresseValeur(), false);
  // One reference belongs to resultat and one to the container; source is a plain pointer and adds
  // none.
  EXPECT_EQ(objet->RefCount(), 2);
  // The container gives back its reference even with false, which spares objects but not interface
  // references.
  s->LibererConteneur(c, false);
  EXPECT_EQ(objet->RefCount(), 1);
}

TEST_F(SerialisateursScalaires, ChaineCopieeEtLue) {
  IPtr<ISerialisateurParametre> s(Creer<TSerialisateurParametreString>());
  EXPECT_TRUE(s->EstGere());
  // This is the size of the handle stored in the frame, whatever the length of the text.
  EXPECT_EQ(s->Taille(), 8);
  TConteneurParametre* c = s->CreerConteneur(u"S"_qs);
  QString appelant = u"éa"_qs;
  QString* poignee = &appelant;  // a caller's own string, borrowed
  s->CopierValeur(&poignee, c->AdresseValeur(), false);
  Binaire b;
  s->Ecrire(c, b.f.get(), TFSTout::Classe(), false);
  EXPECT_EQ(b.Ecrits(), Chaine(u"éa"_qs));
  b.f->EcrireChaine(u"retour"_qs);
  // The answer was appended after the first string, so the position goes back by exactly its
  // encoded length: the read starts at \"retour\" and not at the text sent earlier.
  b.tampon.seek(b.Ecrits().size() - Chaine(u"retour"_qs).size());
  s->Lire(c, b.f.get(), TFSTout::Classe(), true);
  // The destination handle already points to a string, so the text is assigned through it.
  // Replacing the handle instead would leave the caller's variable unchanged.
  s->CopierValeur(c->AdresseValeur(), &poignee, false);
  EXPECT_EQ(appelant, u"retour"_qs) << "assigned into the caller's string";
  EXPECT_EQ(poignee, &appelant);
  s->LibererConteneur(c, true);
}

}  // namespace
}  // namespace orvane
