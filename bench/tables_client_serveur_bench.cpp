// The stream form of a client-server table, 1e5 rows of four fields,
// written and read, with plain and with enciphered rows (AES-256 through
// the base's cipher). Writing is beside a raw copy of the same bytes (memcpy:
// the floor of any writing); reading beside a hand-written field reader that
// takes the same plain records (marker and four fields) straight from the
// bytes and builds the rows in a vector. Reading goes into an empty
// table, made outside the measure; the rows read are checked once before
// measuring.
#include "bench/paire.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "testing/tables_client_serveur_essai.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace orvane::bench {
namespace {

constexpr Cardinal kLignes = 100000;

using Table = test::TableNetEssai;

TypeInfosArticle Infos(bool chiffree) {
  TypeInfosArticle infos;
  if (chiffree) {
    static const IPtr<IChiffreurBase> chiffreur(Creer<test::TChiffreurBaseEssai>());
    infos.ChiffreurBase = chiffreur;
    infos.PersistanceChiffree = true;
  }
  return infos;
}

std::unique_ptr<Table> Source(bool chiffree) {
  auto t = std::make_unique<Table>(Infos(chiffree));
  for (Cardinal i = 1; i <= kLignes; ++i)
    t->xi->Ajouter(test::LigneCS(u"Élève "_qs + QString::number(i), static_cast<int32_t>(i % 37), i / 3, i));
  t->xi->DefinirDernierIdent(kLignes);
  return t;
}

QByteArray Ecrire(Table& t) {
  QBuffer flux;
  flux.open(QIODevice::ReadWrite);
  const IPtr<IFormatter> f = Creer<TBinaryFormatter>(&flux);
  t.net->Serialiser(f.get(), TFSTout::Classe());
  return flux.data();
}

void Lire(Table& t, const QByteArray& octets) {
  QBuffer flux;
  flux.setData(octets);
  flux.open(QIODevice::ReadOnly);
  const IPtr<IFormatter> f = Creer<TBinaryFormatter>(&flux);
  t.net->Deserialiser(f.get(), TFSTout::Classe());
}

void CopieBrute(const QByteArray& octets, std::vector<char>& cible) {
  cible.resize(static_cast<size_t>(octets.size()));
  std::memcpy(cible.data(), octets.constData(), cible.size());
  benchmark::DoNotOptimize(cible.data());
}

// The records alone, as the stream form writes them after its header.
QByteArray EnregistrementsBruts(Table& t) {
  QBuffer flux;
  flux.open(QIODevice::ReadWrite);
  const IPtr<IFormatter> f = Creer<TBinaryFormatter>(&flux);
  for (const test::TLigneCS& l : t.xi->Lignes()) {
    f->EcrireCardinal(cMarqueurArticle);
    f->EcrireCardinal(l.Ident);
    f->EcrireChaine(l.Nom);
    f->EcrireInteger(l.Rang);
    f->EcrireCardinal(l.Ref);
  }
  return flux.data();
}

// Straight from the bytes: little-endian 32-bit numbers, the name as its
// length and UTF-8 bytes.
std::vector<test::TLigneCS> LireALaMain(const QByteArray& octets) {
  const char* p = octets.constData();
  const char* const fin = p + octets.size();
  const auto mot = [&p, fin] {
    if (fin - p < 4) std::abort();
    uint32_t v;
    std::memcpy(&v, p, 4);
    p += 4;
    return v;
  };
  std::vector<test::TLigneCS> lignes;
  for (Cardinal i = 0; i < kLignes; ++i) {
    if (mot() != cMarqueurArticle) std::abort();
    test::TLigneCS l;
    l.Ident = mot();
    const auto longueur = static_cast<int32_t>(mot());
    if (longueur < 0 || fin - p < longueur) std::abort();
    l.Nom = QString::fromUtf8(p, longueur);
    p += longueur;
    l.Rang = static_cast<int32_t>(mot());
    l.Ref = mot();
    lignes.push_back(std::move(l));
  }
  return lignes;
}

void BM_EcritureTable(benchmark::State& etat) {
  const bool chiffree = etat.range(0) != 0;
  const std::unique_ptr<Table> source = Source(chiffree);
  const QByteArray octets = Ecrire(*source);
  std::vector<char> cible;
  MesurerPaire(
      etat, [&] { benchmark::DoNotOptimize(Ecrire(*source).size()); }, [&] { CopieBrute(octets, cible); });
  etat.counters["octets"] = static_cast<double>(octets.size());
}

void BM_LectureTable(benchmark::State& etat) {
  const bool chiffree = etat.range(0) != 0;
  const QByteArray octets = Ecrire(*Source(chiffree));
  {
    Table essai(Infos(chiffree));
    Lire(essai, octets);
    if (essai.xi->NombreArticles() != static_cast<int32_t>(kLignes) ||
        essai.xi->Lire(essai.xi->NumeroDeIdent(5)).Rang != 5)
      std::abort();
  }
  const QByteArray bruts = EnregistrementsBruts(*Source(false));
  {
    Table essai(Infos(false));
    Lire(essai, Ecrire(*Source(false)));
    if (LireALaMain(bruts) != essai.xi->Lignes()) std::abort();
  }
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        auto t = std::make_unique<Table>(Infos(chiffree));
        chrono.Mesurer([&] { Lire(*t, octets); });
      },
      [&] { benchmark::DoNotOptimize(LireALaMain(bruts).size()); });
}

BENCHMARK(BM_EcritureTable)->Arg(0)->Arg(1)->ArgName("chiffree")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LectureTable)->Arg(0)->Arg(1)->ArgName("chiffree")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
