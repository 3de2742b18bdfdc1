/*
 * Drives TNetXi through its stream operations, Serialiser and Deserialiser, and through the
 * persistence calls it offers to its table. The usual path is to fill a source TableNet, turn it
 * into bytes with Ecrire, perhaps alter the bytes or set a hook, read them into a second TableNet,
 * then compare rows, errors and last identifier. Errors tied to one record are gathered and raised
 * once reading ends, whereas a damaged stream stops the reading with EExceptionLectureFichier.
 * Where a test creates the table itself, the stream form lives in an inner scope so that it goes
 * before the table is freed.
 */
#include "tables/net_xi.h"

#include "foundation/base/classe_finalisable.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "tables/exceptions_net.h"
#include "tables/net_donnee_contrat.h"
#include "tables/tests/tables_essai.h"
#include "testing/tables_client_serveur_essai.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::FluxEssai;
using test::LigneCS;
using test::TLigneCS;
using test::TNetXiEssai;
using test::TXiEssaiCS;

// Answers to IErreurArticleIgnore as well as behaving as a TErreur. A row whose check returns it
// is dropped without being reported, while a plain TErreur is reported and leaves the row in the
// table.
class TErreurArticleIgnore : public TErreur, public IErreurArticleIgnore {
 public:
  explicit TErreurArticleIgnore(const QString& m) : TErreur(m) {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // Its own interface is tried first and the base answers for the rest, so the object still
    // works wherever a plain error is expected.
    return RepondreInterfaces<IErreurArticleIgnore>(this, iid, objet) || TErreur::GetInterface(iid, objet);
  }
};

using TableNet = test::TableNetEssai;

// Writes the datum; a failure of its writing leaves the bytes written so far.
QByteArray Ecrire(TNetXi& net, std::string* erreur = nullptr) {
  FluxEssai flux;
  try {
    net.Serialiser(flux.F(), TFSTout::Classe());
  } catch (const Exception& e) {
    // Without a place to put the error, the exception goes on to the test, so a writing expected
    // to succeed cannot fail unnoticed.
    if (!erreur) throw;
    *erreur = std::string(e.ClassName()) + ": " + e.Message().toStdString();
  }
  return flux.Octets();
}

// The record errors under the reading's error, in order.
std::vector<QString> ErreursArticles(const EExceptionDeserializationNetDonnee& e) {
  // Walks two levels: the result's children are phases, and their children are the record errors.
  // A phase's own text is left out, and an exception without a result gives an empty list.
  std::vector<QString> textes;
  const IPtr<IResultat> r = e.Resultat();
  if (!r) return textes;
  for (const IPtr<IResultat>& phase : r->GetResultats())
    for (const IPtr<IResultat>& article : phase->GetResultats()) textes.push_back(article->GetTexte());
  return textes;
}

class NetXi : public testing::Test {
 protected:
  void SetUp() override {
    // Finalising comes before the declarations, so the metadata is declared anew for each test.
    // TearDown finalises again, so nothing waits for the next test's SetUp.
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosResultats();
    DeclarerMetaInfosResultatsBase();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }

  test::OptionsEssai options_;
};

// The header is eight bytes, two little-endian 32-bit integers: the last identifier, then the
// number of records. An empty table whose last identifier is 7 gives 07000000 00000000. The first
// record starts at offset 8 with its marker.
TEST_F(NetXi, EnteteEtEnregistrements) {
  TableNet vide;
  vide.xi->DefinirDernierIdent(7);
  EXPECT_EQ(Ecrire(*vide.net), QByteArray::fromHex("0700000000000000"));

  TableNet t;
  t.Remplir({u"a"});
  const QByteArray octets = Ecrire(*t.net);
  EXPECT_EQ(octets.left(8), QByteArray::fromHex("0100000001000000"));
  EXPECT_EQ(octets.mid(8, 4), QByteArray("ArTi"));

  // A datum without table writes a zero header.
  TNetXiEssai sansTable(nullptr, u"Rien"_qs);
  EXPECT_EQ(Ecrire(sansTable), QByteArray(8, '\0'));
}

TEST_F(NetXi, AllerRetour) {
  struct Cas {
    const char* nom;
    bool chiffre;
  };
  const IPtr<IChiffreurBase> chiffreur(Creer<test::TChiffreurBaseEssai>());
  for (const Cas& c : {Cas{"en clair", false}, Cas{"chiffré", true}}) {
    SCOPED_TRACE(c.nom);
    TypeInfosArticle infos;
    if (c.chiffre) {
      infos.ChiffreurBase = chiffreur;
      infos.PersistanceChiffree = true;
    }
    TableNet source(infos);
    source.Remplir({u"NomSecretAlpha", u"NomSecretBeta", u"Gamma"});
    // The gap at 2 and a last identifier above the highest row, 9 against 3, show that the value
    // read back comes from the header and is not worked out from the rows.
    source.xi->SupprimerArticle(source.xi->NumeroDeIdent(2));
    source.xi->DefinirDernierIdent(9);
    const QByteArray octets = Ecrire(*source.net);
    // In clear the name can be found as it stands in the bytes; enciphered it must not appear.
    // Without this line, a cipher that was never applied would still pass the round trip.
    EXPECT_EQ(octets.contains("NomSecretAlpha"), !c.chiffre);

    TableNet cible(infos);
    FluxEssai flux(octets);
    cible.net->Deserialiser(flux.F(), TFSTout::Classe());
    // The reader must stop exactly at the end, since whatever follows a table in a longer stream
    // would otherwise be read from the wrong place.
    EXPECT_TRUE(flux.tampon.atEnd());
    EXPECT_EQ(cible.xi->DernierIdent(), 9u);
    EXPECT_EQ(cible.xi->Lignes(), source.xi->Lignes());
    EXPECT_EQ(cible.xi->NombreArticles(), 2);
  }
  // An empty table reads into an empty one.
  TableNet vide;
  TableNet cible;
  FluxEssai flux(Ecrire(*vide.net));
  EXPECT_NO_THROW(cible.net->Deserialiser(flux.F(), TFSTout::Classe()));
  EXPECT_EQ(cible.xi->NombreArticles(), 0);
}

// Notes the bounds of each record traced.
class TTraceurBornes : public TObjetInterfacable, public ITraceurArticlesXi {
 public:
  TTraceurBornes() : TObjetInterfacable(true) {}
  std::vector<std::pair<int64_t, int64_t>> bornes;
  // Nothing to note here: the rows of the test using this tracer are all written.
  void ArticleNonEcrit(TNetXi*, Cardinal) override {}
  void ArticleTraite(TNetXi*, int64_t debut, int64_t fin, Cardinal, int32_t, int32_t) override {
    bornes.emplace_back(debut, fin);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ITraceurArticlesXi>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Writing and reading trace each record between its true stream positions:
// the first after the header, each where the one before ended, the last at the end.
TEST_F(NetXi, LeTraceurVoitLesBornesDeChaqueEnregistrement) {
  TableNet source;
  // Names of one, two and three characters, one of them accented, so the bounds cannot come out
  // right by assuming a single record size.
  source.Remplir({u"a", u"bé", u"ccc"});
  const IPtr<TTraceurBornes> ecriture(Creer<TTraceurBornes>());
  source.net->SetTraceur(ecriture.get());
  const QByteArray octets = Ecrire(*source.net);
  TableNet cible;
  const IPtr<TTraceurBornes> lecture(Creer<TTraceurBornes>());
  cible.net->SetTraceur(lecture.get());
  FluxEssai flux(octets);
  cible.net->Deserialiser(flux.F(), TFSTout::Classe());
  for (const TTraceurBornes* t : {ecriture.get(), lecture.get()}) {
    ASSERT_EQ(t->bornes.size(), 3u);
    // Position 8 is the first byte after the header.
    EXPECT_EQ(t->bornes.front().first, 8);
    EXPECT_EQ(t->bornes[1].first, t->bornes[0].second);
    EXPECT_EQ(t->bornes[2].first, t->bornes[1].second);
    EXPECT_EQ(t->bornes.back().second, octets.size());
  }
  // Both streams start at position 0, so the absolute positions seen by the writer and by the
  // reader can be compared directly.
  EXPECT_EQ(lecture->bornes, ecriture->bornes);
}

// A stream form whose persistence hooks note their calls.
class TNetXiCrochets : public TNetXiEssai {
 public:
  using TNetXiEssai::TNetXiEssai;
  std::vector<std::string> crochets;
  void AvantChargementPersistance() override { crochets.push_back("avant chargement"); }
  void ApresChargementPersistance() override { crochets.push_back("apres chargement"); }
  void ApresSauvegardePersistance() override { crochets.push_back("apres sauvegarde"); }
};

TEST_F(NetXi, CrochetsDePersistanceHorsDuFlux) {
  // Both tables are created by hand rather than by TableNet, because the stream form here is the
  // derived class with the noting hooks.
  TXiEssaiCS* source = Creer<TXiEssaiCS>();
  TXiEssaiCS* cible = Creer<TXiEssaiCS>();
  {
    TNetXiCrochets netSource(source, u"Eleves"_qs);
    TNetXiCrochets netCible(cible, u"Eleves"_qs);
    source->Ajouter(LigneCS(u"a"_qs, 0, 0, 1));
    FluxEssai flux(Ecrire(netSource));
    netCible.Deserialiser(flux.F(), TFSTout::Classe());
    EXPECT_EQ(cible->NombreArticles(), 1);
    // Writing and reading are the stream form's; loading and saving belong
    // to the persistence layer.
    EXPECT_TRUE(netSource.crochets.empty());
    EXPECT_TRUE(netCible.crochets.empty());
    EXPECT_EQ(netCible.InterfaceControleLecture(), nullptr);
    EXPECT_EQ(netCible.InterfaceControleEcriture(), nullptr);
    EXPECT_EQ(netCible.InterfaceAffichage(), nullptr);
    EXPECT_EQ(netCible.InterfaceLignes(), nullptr);
  }
  // Freed only after the inner scope has destroyed the stream forms, which still refer to their
  // tables and clear the persistence front as they go.
  source->Free();
  cible->Free();
}

TEST_F(NetXi, ChiffrementAvecUneAutreCle) {
  TypeInfosArticle infos;
  infos.ChiffreurBase = Creer<test::TChiffreurBaseEssai>();
  infos.PersistanceChiffree = true;
  TableNet source(infos);
  source.Remplir({u"a"});
  // The copy keeps the rest of the settings, the enciphering flag included, and only the cipher
  // object differs. The failure can therefore come only from the key.
  TypeInfosArticle autre = infos;
  autre.ChiffreurBase = Creer<test::TChiffreurBaseEssai>();
  TableNet cible(autre);
  FluxEssai flux(Ecrire(*source.net));
  // A wrong key is an error of the whole stream and not of one record: the exception is the
  // reading one, and no row is created.
  EXPECT_THROW(cible.net->Deserialiser(flux.F(), TFSTout::Classe()), EExceptionLectureFichier);
  EXPECT_EQ(cible.xi->NombreArticles(), 0);
}

// Where each record of a written table starts ("ArTi" or "AnEc").
std::vector<qsizetype> DebutsEnregistrements(const QByteArray& octets) {
  // Only the first marker is searched for; after that the lengths are followed. A record is a
  // 4-byte marker, a 4-byte little-endian length and its content, so one at 8 of length 20 puts
  // the next at 36. Searching for each marker could stop on the same four bytes inside enciphered
  // content. The bound p + 8 keeps the length's read inside the array.
  std::vector<qsizetype> debuts;
  for (qsizetype p = octets.indexOf("ArTi"); p >= 0 && p + 8 <= octets.size();) {
    debuts.push_back(p);
    p += 8 + qFromLittleEndian<int32_t>(octets.constData() + p + 4);
  }
  return debuts;
}

// Enciphered rows deciphered ahead in one pass read as one by one: every
// count around the read-ahead's blocks (4096 records), and a stream cut or
// spoilt at a row gives the same error after the same rows.
TEST_F(NetXi, ChiffreesLuesDAvanceCommeUneParUne) {
  // The raw pointer stays at hand to switch the mode and read the counter, while the IPtr in infos
  // keeps the cipher alive for the whole test.
  auto* chiffreur = Creer<test::TChiffreurBaseEssai>();
  TypeInfosArticle infos;
  infos.ChiffreurBase = IPtr<IChiffreurBase>(chiffreur);
  infos.PersistanceChiffree = true;
  // What one reading leaves behind, compared as a whole: the rows, the error's class and text, and
  // where the stream stopped. An error-free reading has an empty erreur.
  struct Lecture {
    std::vector<TLigneCS> lignes;
    std::string erreur;
    int64_t position = 0;
    bool operator==(const Lecture&) const = default;
  };
  // Reads the bytes into a fresh table, in one pass or row by row. The mode and the counter belong
  // to the shared cipher, so both are set again before each reading. The exception is turned into
  // text so that two failures can be compared.
  const auto lire = [&](const QByteArray& octets, bool parSuite) {
    chiffreur->parSuite = parSuite;
    chiffreur->dechiffrementsUnParUn = 0;
    TableNet cible(infos);
    FluxEssai flux(octets);
    Lecture l;
    try {
      cible.net->Deserialiser(flux.F(), TFSTout::Classe());
    } catch (const Exception& e) {
      l.erreur = std::string(e.ClassName()) + ": " + e.Message().toStdString();
    }
    l.lignes = cible.xi->Lignes();
    l.position = flux.tampon.pos();
    return l;
  };
  // 4095, 4096 and 4097 fall just short of, on and just past one block; 8193 is two full blocks
  // and a single row in a third.
  for (const int32_t nombre : {0, 1, 2, 3, 4095, 4096, 4097, 8193}) {
    SCOPED_TRACE(nombre);
    TableNet source(infos);
    // Name lengths run from 0 to 40 so that the enciphered rows differ in size: row 4 is "eeee",
    // row 41 is empty and row 42 is a single "é".
    for (int32_t i = 1; i <= nombre; ++i)
      source.xi->Ajouter(LigneCS(QString(i % 41, i % 3 ? QChar(u'a' + i % 26) : QChar(u'é')), i, 0, i));
    source.xi->DefinirDernierIdent(nombre);
    const QByteArray octets = Ecrire(*source.net);
    const Lecture lue = lire(octets, true);
    // Proves that the pass ahead really was taken. If the reader fell back to single rows, the
    // comparison with the other mode would hold without testing anything.
    EXPECT_EQ(chiffreur->dechiffrementsUnParUn, 0);
    EXPECT_EQ(lue.lignes, source.xi->Lignes());
    EXPECT_EQ(lue.erreur, "");
    EXPECT_EQ(lue.position, octets.size());
    EXPECT_EQ(lue, lire(octets, false));

    const std::vector<qsizetype> debuts = DebutsEnregistrements(octets);
    ASSERT_EQ(debuts.size(), static_cast<size_t>(nombre));
    // Ranks count from zero: 4095 is the last row of the first block, 4096 the first of the
    // second, and 6000 lies inside the second.
    for (const int32_t rang : {0, 1, 4095, 4096, 6000}) {
      if (rang >= nombre) continue;
      SCOPED_TRACE(rang);
      const qsizetype debut = debuts[static_cast<size_t>(rang)];
      // Cut inside the row; the row one byte short, its length told so.
      const QByteArray coupe = octets.left(debut + 12);
      QByteArray abime = octets;
      // Removes the first content byte, after the marker and the length.
      abime.remove(debut + 8, 1);
      // The stored length drops by one as well, so the next record's marker is still found where
      // the length says. Only this row's content is wrong, and the error must come from the row,
      // not from the framing.
      qToLittleEndian(qFromLittleEndian<int32_t>(abime.constData() + debut + 4) - 1, abime.data() + debut + 4);
      for (const QByteArray* fautif : std::initializer_list<const QByteArray*>{&coupe, &abime}) {
        const Lecture parSuite = lire(*fautif, true);
        EXPECT_NE(parSuite.erreur, "");
        // A stream too short for the count is refused before any row.
        if (fautif->size() - debuts[0] >= int64_t{nombre} * 4) {
          // Rows before the faulty one are kept, so a fault at rank 4096 leaves 4096 rows. The
          // condition allows at least four bytes a record: 8193 records need 32772 bytes after the
          // header, and a cut at rank 1 leaves far fewer, so that stream yields no row.
          EXPECT_EQ(parSuite.lignes.size(), static_cast<size_t>(rang));
        }
        EXPECT_EQ(parSuite, lire(*fautif, false));
      }
    }
  }
}

// Rows whose identifiers arrive in any order, some repeated, build the
// identifier order a simple model gives: a repeated identifier is refused
// with its error, every other row is numbered in turn. The sequences cross
// the order's leaves (splits every 64 rows at the end) and the read-ahead's
// blocks.
TEST_F(NetXi, IdentifiantsDansToutOrdreCommeUnModele) {
  auto* chiffreur = Creer<test::TChiffreurBaseEssai>();
  TypeInfosArticle chiffree;
  chiffree.ChiffreurBase = IPtr<IChiffreurBase>(chiffreur);
  chiffree.PersistanceChiffree = true;
  // 5000 rows pass the first block of 4096 and fill many leaves of 64.
  constexpr Cardinal n = 5000;
  // Calls ident with each rank from 0 to n - 1, so the formulas below see ranks, while the
  // identifiers they return start at 1.
  const auto sequence = [](const std::function<Cardinal(Cardinal)>& ident) {
    std::vector<Cardinal> idents;
    for (Cardinal rang = 0; rang < n; ++rang) idents.push_back(ident(rang));
    return idents;
  };
  struct Cas {
    const char* nom;
    std::vector<Cardinal> idents;
  };
  // Traced by rank: in "répétés en fin", ranks 62 to 66 give 63, 63, 64, 65, 67, so one is refused
  // and 66 never comes. In "répétés anciens", rank 50 gives 26, already given at rank 25. In
  // "retours en arrière", rank 64 gives 2 between identifiers above 100000, and rank 4095 repeats
  // the 64 of rank 4032. In "mélangés", the first 4001 ranks are distinct and the last 999 repeat.
  const std::vector<Cas> cas = {
      {"croissants", sequence([](Cardinal r) { return r + 1; })},
      {"décroissants", sequence([](Cardinal r) { return n - r; })},
      // The last one again, at and around each leaf's end, or a far older one.
      {"répétés en fin",
       sequence([](Cardinal r) { return r > 0 && (r % 64 == 0 || r % 64 == 63 || r % 64 == 1) ? r : r + 1; })},
      {"répétés anciens", sequence([](Cardinal r) { return r % 97 == 50 ? r / 2 + 1 : r + 1; })},
      // Gaps, then small identifiers back in at page boundaries.
      {"retours en arrière",
       sequence([](Cardinal r) { return r % 64 == 0 || r % 4096 == 4095 ? r / 64 + 1 : 10 * r + 100000; })},
      {"mélangés", sequence([](Cardinal r) { return (r * 7919) % 4001 + 1; })},
  };
  for (const bool chiffre : {false, true}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(c.nom) + (chiffre ? " chiffrés" : " en clair"));
      const TypeInfosArticle infos = chiffre ? chiffree : TypeInfosArticle{};
      // Written from rows 1 .. n, each record carrying the sequence's identifier.
      TableNet source(infos);
      for (Cardinal i = 1; i <= n; ++i) source.xi->Ajouter(LigneCS(u"l"_qs + QString::number(i), 0, 0, i));
      source.net->verifierEcriture = [&](const TLigneCS& l) -> IPtr<IErreur> {
        // Changes the serialiser's working row and not the stored article. The source keeps its
        // unique identifiers 1 to n, which also serve as the index into the sequence, while the
        // stream carries repeats that an identifier order refuses.
        source.net->Serialiseur()->ligne.Ident = c.idents[l.Ident - 1];
        return nullptr;
      };
      const QByteArray octets = Ecrire(*source.net);

      // The model maps each accepted identifier to its article number. A refused row uses up no
      // number: identifiers 1, 1, 3 give numbers 1 and 2, with one refusal.
      std::map<Cardinal, Cardinal> numeroDIdent;
      std::vector<Cardinal> refuses;
      for (const Cardinal ident : c.idents) {
        if (numeroDIdent.contains(ident))
          refuses.push_back(ident);
        else
          numeroDIdent.emplace(ident, static_cast<Cardinal>(numeroDIdent.size()) + 1);
      }
      TableNet cible(infos);
      std::vector<QString> erreurs;
      FluxEssai flux(octets);
      try {
        cible.net->Deserialiser(flux.F(), TFSTout::Classe());
      } catch (const EExceptionDeserializationNetDonnee& e) {
        erreurs = ErreursArticles(e);
      }
      // The error text ends with the description of the order that refused the row, so it is taken
      // from the target table itself.
      const QString refus = u"LireArticle Eleves : Erreur de création - "_qs + cible.xi->OrdreIdent()->ToString();
      // The reader keeps at most 1000 record errors. The sequence with the most refusals has 999,
      // so none is lost here.
      EXPECT_EQ(erreurs, std::vector<QString>(std::min<size_t>(refuses.size(), 1000), refus));
      std::vector<Cardinal> attendus;
      // The map iterates by rising identifier, which gives the numbers in the sequence the
      // identifier order must hold them.
      for (const auto& [ident, numero] : numeroDIdent) attendus.push_back(numero);
      // The model numbers from 1; the table's article numbers are shifted by Decalage, so the
      // shift is added before comparing.
      const Cardinal decalage = cible.xi->Decalage();
      for (Cardinal& numero : attendus) numero += decalage;
      EXPECT_EQ(cible.xi->NumerosOrdreIdent(), attendus);
      EXPECT_NO_THROW(cible.xi->OrdreIdent()->Verifier());
      for (const auto& [ident, numero] : numeroDIdent) {
        // Checked both ways, identifier to number and number to row, because a right index over
        // misplaced rows would pass the first test alone.
        ASSERT_EQ(cible.xi->NumeroDeIdent(ident), numero + decalage) << ident;
        ASSERT_EQ(cible.xi->Lire(numero + decalage).Ident, ident);
      }
      // This is 200000, above the largest identifier used, 149990 in "retours en arrière". An
      // unknown identifier gives 0, which is therefore not a valid article number.
      EXPECT_EQ(cible.xi->NumeroDeIdent(n * 20 + 100000), 0u);
    }
  }
}

// Notes whether each row buffer reaches the table's defaults value-initialised.
class TXiDefautsObserves : public TXiEssaiCS {
 public:
  int32_t appels = 0;
  int32_t salis = 0;
  void ContenuParDefaut(void* contenu) override {
    ++appels;
    // The comparison happens before anything is filled in, so a value left by the previous record
    // is still visible and counted in salis.
    if (!(*static_cast<const TLigneCS*>(contenu) == TLigneCS{})) ++salis;
  }
};

// Every record is read into a value-initialised row, whatever the one before
// it left there, an error included.
TEST_F(NetXi, ChaqueEnregistrementPartDUneLigneVierge) {
  TableNet source;
  source.Remplir({u"premier", u"second", u"troisième"});
  const QByteArray octets = Ecrire(*source.net);
  TableNet cible;
  // The plain pointer is kept for its counters after the table has been put into cible.
  auto* table = Creer<TXiDefautsObserves>();
  cible.Remplacer(table);
  // Returning an ordinary error reports row 2 but keeps it, hence three articles below. The third
  // row is the one that would show leftovers from the error.
  cible.net->verifierLecture = [](TLigneCS& l) -> IPtr<IErreur> {
    return l.Ident == 2 ? IPtr<IErreur>(Creer<TErreur>(u"refusé"_qs)) : nullptr;
  };
  FluxEssai flux(octets);
  // The refused row's error is raised at the end, the rows all read.
  EXPECT_THROW(cible.net->Deserialiser(flux.F(), TFSTout::Classe()), EExceptionDeserializationNetDonnee);
  // One call for each record, the refused one included; without this count, salis at 0 could
  // simply mean that the method was never called.
  EXPECT_EQ(table->appels, 3);
  EXPECT_EQ(table->salis, 0);
  EXPECT_EQ(cible.xi->NombreArticles(), 3);
}

TEST_F(NetXi, EnvoiPartiel) {
  TableNet source;
  source.Remplir({u"a", u"b", u"c", u"d"});
  source.net->SetEnvoiPartiel(true);
  // Remplir numbers the rows from 1, so 2, 3 and 4 are b, c and d, and 77 matches no article. Once
  // 3 is deleted below, two identifiers of the four remain to be sent.
  source.net->EnsembleEnvoiPartiel().Add(std::vector<Cardinal>{4, 2, 3, 77});
  // An identifier of the set whose article is gone is neither counted nor written.
  source.xi->SupprimerArticle(source.xi->NumeroDeIdent(3));
  const QByteArray octets = Ecrire(*source.net);
  // The count follows the last identifier in the header, at offset 4. It must match the records
  // really written, or the reader would look for rows that never come.
  EXPECT_EQ(octets.mid(4, 4), QByteArray::fromHex("02000000"));

  TableNet cible;
  FluxEssai flux(octets);
  cible.net->Deserialiser(flux.F(), TFSTout::Classe());
  EXPECT_TRUE(flux.tampon.atEnd());
  const std::vector<TLigneCS> lignes = cible.xi->Lignes();
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(lignes[0].Nom, u"b"_qs);
  EXPECT_EQ(lignes[1].Nom, u"d"_qs);

  // Switching partial sending off empties the set.
  source.net->SetEnvoiPartiel(false);
  EXPECT_TRUE(source.net->EnsembleEnvoiPartiel().IsEmpty());
}

TEST_F(NetXi, ErreursDEcriture) {
  struct Cas {
    const char* nom;
    std::function<void(TableNet&)> preparer;
    std::string erreur;  // class and text of what Serialiser raises
    int32_t lus;         // articles that a reader then creates
    std::vector<QString> erreursLecture;
  };
  // What becomes of a row depends on how its problem shows. A local identifier or an exception
  // replaces the row with a not-written marker, which the reader reports as an error. A returned
  // error leaves the row in the stream, so the reader sees nothing wrong. In these three cases
  // Serialiser still raises at the end, after producing a readable stream.
  const std::vector<Cas> cas = {
      {"identifiant local",
       [](TableNet& t) { t.xi->Ajouter(LigneCS(u"local"_qs, 0, 0, 4294967000u)); },
       "EExceptionSerializationNetDonnee: Erreur de sérialisation NetDonnee Eleves",
       2,
       {u"Eleves - Article non écrit"_qs}},
      {"refusé par la transmission",
       [](TableNet& t) {
         t.net->verifierEcriture = [](const TLigneCS& l) -> IPtr<IErreur> {
           if (l.Nom == u"b"_qs) throw EExceptionSerialisationArticle(u"refus b"_qs);
           return nullptr;
         };
       },
       "EExceptionSerializationNetDonnee: Erreur de sérialisation NetDonnee Eleves",
       1,
       {u"Eleves - Article non écrit"_qs}},
      {"erreur de transmission, article écrit",
       [](TableNet& t) {
         t.net->verifierEcriture = [](const TLigneCS& l) -> IPtr<IErreur> {
           return l.Nom == u"a"_qs ? IPtr<IErreur>(Creer<TErreur>(u"note"_qs)) : nullptr;
         };
       },
       "EExceptionSerializationNetDonnee: Erreur de sérialisation NetDonnee Eleves",
       2,
       {}},
      {"sans ordre des identifiants",
       [](TableNet& t) {
         // Passing false creates the table without its identifier order. The check on the number
         // of articles written then fails, an error of the whole stream, so the bytes are not read
         // back.
         t.Remplacer(Creer<TXiEssaiCS>(false));
         t.xi->Ajouter(LigneCS(u"x"_qs));
       },
       "EExceptionEcritureFichier: Erreur nombre articles écrits",
       -1,
       {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TableNet source;
    source.Remplir({u"a", u"b"});
    c.preparer(source);
    std::string erreur;
    const QByteArray octets = Ecrire(*source.net, &erreur);
    EXPECT_EQ(erreur, c.erreur);
    // A negative count marks a case whose stream was not completed and has nothing to compare.
    if (c.lus < 0) continue;
    TableNet cible;
    FluxEssai flux(octets);
    std::vector<QString> erreursLecture;
    try {
      cible.net->Deserialiser(flux.F(), TFSTout::Classe());
    } catch (const EExceptionDeserializationNetDonnee& e) {
      erreursLecture = ErreursArticles(e);
    }
    EXPECT_TRUE(flux.tampon.atEnd()) << "the record after a not-written one is read right after its marker";
    EXPECT_EQ(erreursLecture, c.erreursLecture);
    EXPECT_EQ(cible.xi->NombreArticles(), c.lus);
  }
}

TEST_F(NetXi, ErreursDeLectureParEnregistrement) {
  class RefusRang : public THookXi {
   public:
    explicit RefusRang(TCustomXi* xi) : THookXi(xi) {}
    // Rang 30 belongs to the third source row, so exactly one row is refused.
    bool PeutAjouter(Cardinal, const void* contenu) override {
      return static_cast<const TLigneCS*>(contenu)->Rang != 30;
    }
    // The name appears at the end of the creation error, which is how the expected text identifies
    // the hook.
    QString ToString() const override { return u"RefusRang"_qs; }
    TObject* DebutTransaction() override { return nullptr; }
    void AnnulationTransaction(TObject*) override {}
    void ValidationTransaction(TObject*) override {}
  };
  struct Cas {
    const char* nom;
    std::function<void(TableNet& source, TableNet& cible)> preparer;
    std::vector<QString> erreurs;
    std::vector<QString> noms;  // rows of the target, in identifier order
    Cardinal dernierIdent;
  };
  // The source holds a, a and c under identifiers 1, 2 and 3. A target made with (true, true) does
  // not accept the same name twice, and reading renames the second row to a_dupl instead of
  // reporting it. The last identifier stays 3 even when row 3 is refused with an error; only the
  // silently ignored row 3 brings it to 2.
  const std::vector<Cas> cas = {
      {"sans erreur", [](TableNet&, TableNet&) {}, {}, {u"a"_qs, u"a"_qs, u"c"_qs}, 3},
      {"refusé puis corrigé",
       [](TableNet&, TableNet& cible) { cible.Remplacer(Creer<TXiEssaiCS>(true, true)); },
       {},
       {u"a"_qs, u"a_dupl"_qs, u"c"_qs},
       3},
      {"refusé sans correction",
       [](TableNet&, TableNet& cible) { cible.xi->AjouterHook(Creer<RefusRang>(cible.xi)); },
       {u"LireArticle Eleves : Erreur de création - RefusRang"_qs},
       {u"a"_qs, u"a"_qs},
       3},
      {"identifiant zéro",
       [](TableNet& source, TableNet&) {
         const Cardinal n = source.xi->NumeroDeIdent(2);
         TLigneCS l = source.xi->Lire(n);
         l.Ident = 0;
         // SansControleIdent lets the source store the 0 that reading must refuse. Zero also
         // stands for "not found" in NumeroDeIdent.
         ASSERT_TRUE(source.xi->ModifierArticleControle(n, &l, SansControleIdent));
       },
       {u"LireArticle Eleves : Ident = 0"_qs},
       {u"a"_qs, u"c"_qs},
       3},
      {"erreur de la ligne, article créé",
       [](TableNet&, TableNet& cible) {
         cible.net->verifierLecture = [](TLigneCS& l) -> IPtr<IErreur> {
           return l.Ident == 1 ? IPtr<IErreur>(Creer<TErreur>(u"douteux"_qs)) : nullptr;
         };
       },
       {u"douteux"_qs},
       {u"a"_qs, u"a"_qs, u"c"_qs},
       3},
      {"abandon silencieux",
       [](TableNet&, TableNet& cible) {
         cible.net->verifierLecture = [](TLigneCS& l) -> IPtr<IErreur> {
           return l.Ident == 3 ? IPtr<IErreur>(Creer<TErreurArticleIgnore>(u"ignoré"_qs)) : nullptr;
         };
       },
       {},
       {u"a"_qs, u"a"_qs},
       2},
      {"actions après lecture",
       [](TableNet&, TableNet& cible) {
         // Active on one row each: one answers an error, the other raises.
         class Action : public TActionPostLectureArticle {
          public:
           explicit Action(bool leve) : TActionPostLectureArticle(nullptr), leve_(leve) {}
           IPtr<IErreur> Executer(Cardinal) override {
             // Raising and returning an error must come to the same thing: one conversion error
             // for the row, which stays in the table.
             if (leve_) throw Exception(u"levée"_qs);
             return Creer<TErreur>(u"mal converti"_qs);
           }

          private:
           bool leve_;
         };
         auto* erreur = new Action(false);
         auto* levee = new Action(true);
         cible.net->AjouterActionPostLecture(erreur);
         cible.net->AjouterActionPostLecture(levee);
         // The pointers are captured by value because the lambda outlives this function's local
         // variables. FActif is set again for each row, so the first action runs only for
         // identifier 1 and the second only for 3.
         cible.net->verifierLecture = [erreur, levee](TLigneCS& l) -> IPtr<IErreur> {
           erreur->FActif = l.Ident == 1;
           levee->FActif = l.Ident == 3;
           return nullptr;
         };
       },
       {u"LireArticle Eleves : Erreur de convertion"_qs, u"LireArticle Eleves : Erreur de convertion"_qs},
       {u"a"_qs, u"a"_qs, u"c"_qs},
       3},
      {"exception de désérialisation",
       [](TableNet&, TableNet& cible) {
         cible.net->verifierLecture = [](TLigneCS& l) -> IPtr<IErreur> {
           // Unlike a returned error, the exception prevents the row's creation. Its text is
           // reported as it stands and reading goes on with row 3.
           if (l.Ident == 2) throw EExceptionDeserialisationArticle(u"illisible"_qs);
           return nullptr;
         };
       },
       {u"illisible"_qs},
       {u"a"_qs, u"c"_qs},
       3},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TableNet source;
    source.xi->Ajouter(LigneCS(u"a"_qs, 10, 0, 1));
    source.xi->Ajouter(LigneCS(u"a"_qs, 20, 0, 2));
    source.xi->Ajouter(LigneCS(u"c"_qs, 30, 0, 3));
    TableNet cible;
    // Runs before the writing, so a change made to the source reaches the stream.
    c.preparer(source, cible);
    FluxEssai flux(Ecrire(*source.net));
    std::vector<QString> erreurs;
    try {
      cible.net->Deserialiser(flux.F(), TFSTout::Classe());
    } catch (const EExceptionDeserializationNetDonnee& e) {
      erreurs = ErreursArticles(e);
      EXPECT_EQ(e.Message(), u"Erreur de désérialisation NetDonnee Eleves"_qs);
    }
    EXPECT_EQ(erreurs, c.erreurs);
    std::vector<QString> noms;
    for (const TLigneCS& l : cible.xi->Lignes()) noms.push_back(l.Nom);
    EXPECT_EQ(noms, c.noms);
    EXPECT_EQ(cible.xi->DernierIdent(), c.dernierIdent);
  }
}

// The limit applies to the errors kept, not to the reading: the 1001st error is dropped, yet its
// row is created like the others.
TEST_F(NetXi, AuPlusMilleErreursDArticles) {
  TableNet source;
  for (Cardinal i = 1; i <= 1001; ++i) source.xi->Ajouter(LigneCS(QString::number(i), 0, 0, i));
  TableNet cible;
  cible.net->verifierLecture = [](TLigneCS&) -> IPtr<IErreur> { return Creer<TErreur>(u"mauvais"_qs); };
  FluxEssai flux(Ecrire(*source.net));
  try {
    cible.net->Deserialiser(flux.F(), TFSTout::Classe());
    FAIL();
  } catch (const EExceptionDeserializationNetDonnee& e) {
    const std::vector<QString> erreurs = ErreursArticles(e);
    EXPECT_EQ(erreurs.size(), 1000u);
    EXPECT_EQ(e.Resultat()->GetResultats()[0]->GetTexte(), u"LireDonnee Eleves : Erreur chargement"_qs);
  }
  EXPECT_EQ(cible.xi->NombreArticles(), 1001);
}

TEST_F(NetXi, FluxAbimes) {
  TableNet source;
  source.Remplir({u"a", u"b", u"c"});
  const QByteArray octets = Ecrire(*source.net);
  struct Cas {
    const char* nom;
    QByteArray octets;
    bool cibleNonVide;
    QString message;
    int32_t articles;  // the target's count after the failure
  };
  // Each damage touches one place. A byte inserted at 8 moves the first marker, and cutting three
  // bytes spoils only the last record, so two rows remain. The count, 3, sits in bytes 4 to 7: 7f
  // in byte 5 makes 0x7f03, or 32515, and 80 in byte 7 makes 0x80000003, or -2147483645 as a
  // signed number.
  QByteArray decale = octets;
  decale.insert(8, '\x01');
  QByteArray troncature = octets;
  troncature.chop(3);
  QByteArray tropDArticles = octets;
  tropDArticles[5] = '\x7f';
  QByteArray negatif = octets;
  negatif[7] = '\x80';
  const std::vector<Cas> cas = {
      {"décalage d'un octet", decale, false, u"Eleves - Canary article non vérifié (décalage ?)"_qs, 0},
      {"tronqué", troncature, false, {}, 2},
      {"cible non vide", octets, true, u"Lecture table contenant des articles"_qs, 1},
      {"compte trop grand", tropDArticles, false, u"Nombre d'articles incorrect : 32515"_qs, 0},
      {"compte négatif", negatif, false, u"Nombre d'articles incorrect : -2147483645"_qs, 0},
      {"en-tête incomplet", octets.left(5), false, {}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TableNet cible;
    if (c.cibleNonVide) {
      cible.xi->Ajouter(LigneCS(u"déjà"_qs, 0, 0, 50));
      // A refused reading must leave both the existing row and this last identifier alone,
      // although the stream's header carries another value.
      cible.xi->DefinirDernierIdent(50);
    }
    FluxEssai flux(c.octets);
    try {
      cible.net->Deserialiser(flux.F(), TFSTout::Classe());
      // Records the failure without leaving the test, so the state of the target is still checked.
      // An exception of another class is not caught here and fails the test.
      ADD_FAILURE() << "read";
    } catch (const EExceptionLectureFichier& e) {
      // An empty message in the table means that only the exception's class is checked.
      if (!c.message.isEmpty()) {
        EXPECT_EQ(e.Message(), c.message);
      }
    }
    EXPECT_EQ(cible.xi->NombreArticles(), c.articles);
    if (c.cibleNonVide) {
      EXPECT_EQ(cible.xi->DernierIdent(), 50u);
    }
    // The source names are not empty and rows start value-initialised, so an empty name would
    // betray a row added before it was fully read.
    for (const TLigneCS& l : cible.xi->Lignes()) EXPECT_FALSE(l.Nom.isEmpty()) << "only whole articles";
  }
}

// --- Persistence front ---

class Notificateur : public TObjetInterfacable, public INotificationModificationXi {
 public:
  Notificateur() : TObjetInterfacable(true) {}
  int32_t appels = 0;
  void TableModifiee(TNetXi*) override { ++appels; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<INotificationModificationXi>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The result of the EResultat that the operation raises; nil when it raises none.
IPtr<IResultat> ResultatLeve(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const EResultat& e) {
    return e.Resultat();
  }
  return nullptr;
}

TEST_F(NetXi, FrontDePersistance) {
  OptionsTablesArticles().Debug = true;
  auto* xi = Creer<TXiEssaiCS>(true, true);
  const IPtr<Notificateur> notif(Creer<Notificateur>());
  {
    TNetXiEssai net(xi, u"Eleves"_qs, {}, nullptr, nullptr, notif.get());
    // The stream form registered itself with the table when it was built; the test never sets the
    // front.
    IPersistanceXi* p = xi->GetPersistance();
    ASSERT_EQ(p, static_cast<IPersistanceXi*>(&net));
    EXPECT_EQ(p->NomTable(), u"Eleves"_qs);
    // The next identifier is one more than the last, hence the 5 expected for the new article.
    xi->DefinirDernierIdent(4);

    TLigneCS l = LigneCS(u"a"_qs);
    const Cardinal n = p->CreerArticle(&l);
    EXPECT_EQ(l.Ident, 5u) << "the row is refreshed from the stored article";
    EXPECT_EQ(xi->DernierIdent(), 5u);
    EXPECT_EQ(notif->appels, 1);

    TLigneCS doublon = LigneCS(u"a"_qs);
    // With (true, true) the repeated name is refused here, whereas reading a stream corrects it.
    // The failed creation must not use up identifier 6.
    const IPtr<IResultat> r1 = ResultatLeve([&] { p->CreerArticle(&doublon); });
    const auto* creation = dynamic_cast<TResultatBaseCreationImpossible*>(r1.get());
    ASSERT_TRUE(creation);
    EXPECT_TRUE(creation->ADesDetails());
    EXPECT_EQ(creation->NetXi(), &net);
    EXPECT_EQ(xi->DernierIdent(), 5u);

    l.Rang = 3;
    p->ModifierArticle(n, &l);
    EXPECT_EQ(xi->Lire(n).Rang, 3);
    TLigneCS change = l;
    // An article's identifier cannot change through a modification; the attempt ends in a result,
    // not in a new identifier.
    change.Ident = 99;
    const IPtr<IResultat> r2 = ResultatLeve([&] { p->ModifierArticle(n, &change); });
    EXPECT_TRUE(dynamic_cast<TResultatBaseModificationImpossible*>(r2.get()));

    const std::vector<Cardinal> absent{n + 40};
    const IPtr<IResultat> r3 = ResultatLeve([&] { p->SupprimerArticles(absent); });
    EXPECT_TRUE(dynamic_cast<TResultatBaseSuppressionImpossible*>(r3.get()));
    p->SupprimerArticles(std::vector<Cardinal>{n});
    EXPECT_EQ(xi->NombreArticles(), 0);
    // One call each for the creation, the modification and the deletion that succeeded. The three
    // refused operations notify nobody.
    EXPECT_EQ(notif->appels, 3);
    // The journal differs from the notifications: the refused deletion of n + 40 appears in it,
    // while the refused creation and modification do not.
    EXPECT_EQ(net.journal,
              (std::vector<std::string>{"creation " + std::to_string(n), "modification " + std::to_string(n),
                                        "suppression " + std::to_string(n + 40), "suppression " + std::to_string(n)}));
    EXPECT_EQ(net.TexteArticleInexistant(), u"Article inexistant Eleves (TNetXiEssai)"_qs);
  }
  EXPECT_EQ(xi->GetPersistance(), nullptr) << "the stream form clears the front when it goes";
  xi->Free();
}

// --- Subscribers of the destruction ---

class AbonneSuppression : public TObjetInterfacable, public IAbonneSuppressionNetDonnee {
 public:
  AbonneSuppression() : TObjetInterfacable(true) {}
  std::vector<QString> supprimees;
  // Asks the datum for its name during the notice, so the name must still be available at that
  // stage of the destruction.
  void SurSuppression(TCustomNetDonnee* donnee) override { supprimees.push_back(donnee->Nom()); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneSuppressionNetDonnee>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST_F(NetXi, AbonnesToutesPrevenusDeLaDestruction) {
  const IPtr<AbonneSuppression> premier(Creer<AbonneSuppression>());
  const IPtr<AbonneSuppression> second(Creer<AbonneSuppression>());
  {
    // The inner scope ends the life of the stream form while both subscribers are still held
    // outside it.
    TableNet t;
    t.net->AbonnesSuppression()->Abonner(premier.get(), false);
    t.net->AbonnesSuppression()->Abonner(second.get(), false);
    EXPECT_TRUE(premier->supprimees.empty());
  }
  // A list with a single entry means one notice, neither missed nor repeated, and the first
  // subscriber's notice does not stop the second's.
  EXPECT_EQ(premier->supprimees, std::vector<QString>{u"Eleves"_qs});
  EXPECT_EQ(second->supprimees, std::vector<QString>{u"Eleves"_qs});
}

}  // namespace
}  // namespace orvane
