/*
 * Checks how a record serialiser lays out its fields, moves their values through a container and a
 * binary stream, and describes itself in two stream formats. Most tests go through Record, which
 * assembles a serialiser from children, offsets and a size and then lets it decide whether it is
 * packed. Values are held in byte buffers addressed by field offset, so a wrong offset shows up as
 * a wrong value. The fixture counts the live field objects, and a test that frees one too few or
 * too many fails when it is torn down.
 */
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

// Raised and lowered by the constructor and destructor of TObjetChamp, so it shows both a leak and
// a double free.
int g_objetsVivantsSerialisateurRecord = 0;

class TObjetChamp : public TObjetSerialisable {
  OV_CLASSE_SERIALISABLE(TObjetChamp, TObjetSerialisable, "TOBJETCHAMP")
  explicit TObjetChamp(bool liberationAuto = false) : TObjetSerialisable(liberationAuto) {
    ++g_objetsVivantsSerialisateurRecord;
  }
  ~TObjetChamp() override { --g_objetsVivantsSerialisateurRecord; }
};

class SerialisateurRecord : public test::EssaiServices {
 protected:
  // The base goes first because it finalises everything and rebuilds the catalogue; a class
  // declared before that would have to be declared again.
  void SetUp() override {
    EssaiServices::SetUp();
    g_objetsVivantsSerialisateurRecord = 0;
    TObjetChamp::DeclarerMetaInfoClasse();
  }
  // The count is checked after the base has finalised everything, so objects released by that step
  // are not taken for leaks.
  void TearDown() override {
    EssaiServices::TearDown();
    EXPECT_EQ(g_objetsVivantsSerialisateurRecord, 0);
  }
};

// The IPtr keeps the child alive while the case exists; Record hands its plain pointer to the
// field.
struct Champ {
  const char* nom;
  IPtr<ISerialisateurParametre> serialisateur;
  int32_t offset;
};

// A record serialiser as a builder makes it: real offsets and size, then packing detected.
TSerialisateurParametreRecord* Record(const std::vector<Champ>& champs, int32_t taille) {
  // Returned as a bare pointer, so callers wrap it in an IPtr at once to have it released.
  auto* r = Creer<TSerialisateurParametreRecord>();
  r->SetTaille(taille);
  r->CreerInfoParametres(static_cast<int32_t>(champs.size()));
  for (size_t i = 0; i < champs.size(); ++i) {
    TInfoParametreServiceInvocable* c = r->GetChamp(static_cast<int32_t>(i));
    c->SetNom(QString::fromLatin1(champs[i].nom));
    c->SetOffset(champs[i].offset);
    c->SetSerialisateur(champs[i].serialisateur.get());
  }
  // Detection comes last because it weighs the offsets against the total size: the same two
  // offsets give packed with size 5 and not packed with size 8.
  r->DetecterCompactage();
  return r;
}

// With the alignment left at -1, the useful size serves as alignment, so a 4-byte raw field wants
// an offset that is a multiple of 4.
IPtr<ISerialisateurParametre> RawSerialisateurRecord(int32_t taille, int32_t alignement = -1) {
  return Creer<TSerialisateurParametreRaw>(taille, alignement);
}

TEST_F(SerialisateurRecord, CompactageDetecteEtChampsRecalcules) {
  struct Cas {
    std::string nom;
    std::vector<Champ> champs;
    int32_t taille;
    bool compacte;
    int32_t alignement;
    std::vector<int32_t> offsetsCalcules;
    int32_t tailleCalculee;
  };
  // A byte then an integer at offset 4 leaves a gap of 3, so the record is aligned; at offset 1 it
  // must be packed. Two integers fill 8 bytes either way, and the undecided case counts as not
  // packed. With the integer first, the fields end at 5 in both layouts and only the size decides:
  // 5 means packed, while 8 is 5 rounded up to a multiple of 4.
  const std::vector<Cas> cas = {
      {"OctetPuisEntierAligne",
       {{"B", RawSerialisateurRecord(1), 0}, {"I", RawSerialisateurRecord(4), 4}},
       8,
       false,
       4,
       {0, 4},
       8},
      {"OctetPuisEntierCompacte",
       {{"B", RawSerialisateurRecord(1), 0}, {"I", RawSerialisateurRecord(4), 1}},
       5,
       true,
       1,
       {0, 1},
       5},
      {"DeuxEntiersSansBourrageIndecis",
       {{"A", RawSerialisateurRecord(4), 0}, {"B", RawSerialisateurRecord(4), 4}},
       8,
       false,
       4,
       {0, 4},
       8},
      {"FinSeuleDecideCompacte",
       {{"I", RawSerialisateurRecord(4), 0}, {"B", RawSerialisateurRecord(1), 4}},
       5,
       true,
       1,
       {0, 4},
       5},
      {"FinSeuleDecideNonCompacte",
       {{"I", RawSerialisateurRecord(4), 0}, {"B", RawSerialisateurRecord(1), 4}},
       8,
       false,
       4,
       {0, 4},
       8},
      {"SansChamp", {}, 0, false, 0, {}, 0},
  };
  for (const Cas& c : cas) {
    IPtr<TSerialisateurParametreRecord> r(Record(c.champs, c.taille));
    EXPECT_EQ(r->Compacte(), c.compacte) << c.nom;
    EXPECT_EQ(r->Alignement(), c.alignement) << c.nom;
    // Recomputing from the detected packing must give back the layout the record was built with,
    // so the detection and the calculation have to agree.
    r->CalculerChamps();
    for (size_t i = 0; i < c.offsetsCalcules.size(); ++i)
      EXPECT_EQ(r->GetChamp(static_cast<int32_t>(i))->Offset(), c.offsetsCalcules[i]) << c.nom << " field " << i;
    EXPECT_EQ(r->Taille(), c.tailleCalculee) << c.nom;
  }
}

TEST_F(SerialisateurRecord, ValeurChaineEtEntierEnFormeFil) {
  // The string takes an 8-byte handle at 0 and the integer bytes 8 to 11; alignment 8 then rounds
  // the end from 12 up to 16.
  IPtr<TSerialisateurParametreRecord> r(
      Record({{"Nom", Creer<TSerialisateurParametreString>(), 0}, {"Rang", RawSerialisateurRecord(4), 8}}, 16));
  EXPECT_TRUE(r->EstGere());
  EXPECT_EQ(r->Alignement(), 8);
  uint8_t valeur[16] = {};
  AffecterChaineTrame(valeur, u"Lundi"_qs);
  EcrireValeurTrame<int32_t>(valeur + 8, 7);

  TConteneurParametre* c = r->CreerConteneur(u"R"_qs);
  ASSERT_EQ(c->NombreSousConteneurs(), 2);
  r->CopierValeur(valeur, c->AdresseValeur(), false);
  Binaire b;
  r->Ecrire(c, b.f.get(), TFSTout::Classe(), false);
  // Only the fields travel: the four padding bytes at the end of the record are not in the stream.
  EXPECT_EQ(b.Ecrits(), Chaine(u"Lundi"_qs) + Entier(7));

  b.Relire();
  TConteneurParametre* lu = r->CreerConteneur(u"R"_qs);
  r->Lire(lu, b.f.get(), TFSTout::Classe(), false);
  EXPECT_EQ(LireChaineTrame(lu->AdresseValeur()), u"Lundi"_qs);
  EXPECT_EQ(LireValeurTrame<int32_t>(static_cast<uint8_t*>(lu->AdresseValeur()) + 8), 7);
  r->LibererConteneur(lu, true);
  r->LibererConteneur(c, true);
  // The local buffer has its own string, which freeing the containers does not touch, so it is
  // finalised apart and its handle must end up null.
  r->FinaliserValeur(valeur, true);
  EXPECT_EQ(LireValeurTrame<QString*>(valeur), nullptr);
}

TEST_F(SerialisateurRecord, FormesEtRelectureSansLesOffsetsDuPair) {
  IPtr<TSerialisateurParametreRecord> r(
      Record({{"B", RawSerialisateurRecord(1), 0}, {"I", RawSerialisateurRecord(4), 1}}, 5));
  ASSERT_TRUE(r->Compacte());
  // In this form each raw child carries its useful size and then its alignment, and no field
  // offset appears.
  const QByteArray champsTout = Entier(2) + Chaine(u"B"_qs) + Octet(0) + Chaine(u"TSERIALISATEURPARAMETRERAW"_qs) +
                                Entier(1) + Entier(1) + Booleen(false) + Booleen(false) + Chaine(u"I"_qs) + Octet(0) +
                                Chaine(u"TSERIALISATEURPARAMETRERAW"_qs) + Entier(4) + Entier(4) + Booleen(false) +
                                Booleen(false);
  Binaire tout;
  tout.f->EcrireObjet(r.get(), TFSTout::Classe());
  EXPECT_EQ(tout.Ecrits(), Chaine(u"TSERIALISATEURPARAMETRERECORD"_qs) + Booleen(true) + champsTout);

  // Version 1 writes the record's size, 5, in place of the packed flag, puts each offset after the
  // field's name and leaves out the raw alignment.
  const QByteArray champsV1 = Entier(2) + Chaine(u"B"_qs) + Entier(0) + Octet(0) +
                              Chaine(u"TSERIALISATEURPARAMETRERAW"_qs) + Entier(1) + Booleen(false) + Booleen(false) +
                              Chaine(u"I"_qs) + Entier(1) + Octet(0) + Chaine(u"TSERIALISATEURPARAMETRERAW"_qs) +
                              Entier(4) + Booleen(false) + Booleen(false);
  Binaire v1;
  v1.f->EcrireObjet(r.get(), TFSSerialisationGeneriqueV1::Classe());
  EXPECT_EQ(v1.Ecrits(), Chaine(u"TSERIALISATEURPARAMETRERECORD"_qs) + Entier(5) + champsV1);

  // The full form carries no offsets: packed, they come out 0 and 1 again.
  tout.Relire();
  IPtr<IInterface> lu = tout.f->LireObjet(TFSTout::Classe());
  auto* record = dynamic_cast<TSerialisateurParametreRecord*>(lu.get());
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->Compacte());
  EXPECT_EQ(record->GetChamp(1)->Offset(), 1);
  EXPECT_EQ(record->Taille(), 5);
  // Version 1 is never packed: the peer's offsets are ignored.
  v1.Relire();
  lu = v1.f->LireObjet(TFSSerialisationGeneriqueV1::Classe());
  // Assigning lu released the first record read, so the pointer has to be taken again before use.
  record = dynamic_cast<TSerialisateurParametreRecord*>(lu.get());
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->Compacte());
  // Unpacked, the integer moves from 1 to the next multiple of 4, and the size becomes 4 + 4 = 8
  // instead of the 5 received.
  EXPECT_EQ(record->GetChamp(1)->Offset(), 4);
  EXPECT_EQ(record->Taille(), 8);
  EXPECT_EQ(record->GetSousParametres().Nombre(), 2);
}

TEST_F(SerialisateurRecord, ChampObjetLuEstLibereUneSeuleFois) {
  IPtr<TSerialisateurParametreRecord> r(Record(
      {{"Objet", Creer<TSerialisateurParametreObject>(), 0}, {"Autre", Creer<TSerialisateurParametreObject>(), 8}},
      16));
  r->GetChamp(1)->SetNePasLibererLaValeur(true);
  // TObjetChamp adds no data of its own, so a class name is all the stream needs for each object.
  Binaire b(Chaine(u"TOBJETCHAMP"_qs) + Chaine(u"TOBJETCHAMP"_qs));
  TConteneurParametre* c = r->CreerConteneur(u"R"_qs);
  r->Lire(c, b.f.get(), TFSTout::Classe(), false);
  EXPECT_EQ(g_objetsVivantsSerialisateurRecord, 2);
  // Fetched before the container is freed, since its value can no longer be read afterwards.
  TObject* garde = LireValeurTrame<TObject*>(static_cast<uint8_t*>(c->AdresseValeur()) + 8);
  r->LibererConteneur(c, true);
  EXPECT_EQ(g_objetsVivantsSerialisateurRecord, 1) << "freed once; the field that says not to free keeps its object";
  // Nobody else frees the kept object; without this call the count would still be 1 at teardown.
  garde->Free();
}

}  // namespace
}  // namespace orvane
