// The binary formatter on a realistic service call body: a method's GUID,
// a session text and a few integers, a record written field by field (as the
// record parameter serialiser does), an enumeration and a set by type, and
// an array of 1,000 articles. Encoding and decoding are set beside a plain
// memcpy of the same number of bytes, the floor of any encoding.
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/formatters/valeurs_typees.h"
#include "serialisation/typeinfo/ensemble.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstring>
#include <vector>

namespace orvane::bench {

enum class TStatut : uint8_t { Brouillon, Validee, Livree, Annulee };

}  // namespace orvane::bench

OV_DECRIRE_ENUMERATION(orvane::bench::TStatut, "TStatut", "Brouillon", "Validee", "Livree", "Annulee")
OV_DECRIRE_ENSEMBLE("TStatuts", orvane::Ensemble<orvane::bench::TStatut>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TIntegerDynArray", std::vector<int32_t>)

namespace orvane::bench {
namespace {

constexpr TGUID kMethode = TGUID::Parse("{8108BB82-8C3D-43F2-9B13-B5E18CE1B96A}");

struct TArticle {
  int32_t numero;
  QString libelle;
  int32_t quantite;
  double prix;
};

struct TCorpsAppel {
  QString session;
  int32_t idEtablissement;
  int64_t horodatage;
  // The order record.
  int32_t numeroCommande;
  QString client;
  double date;
  double montant;
  TStatut statut;
  Ensemble<TStatut> statutsAdmis;
  std::vector<int32_t> salles;
  std::vector<TArticle> articles;
};

TCorpsAppel CorpsRealiste() {
  TCorpsAppel c;
  c.session = QStringLiteral("c2Vzc2lvbi1kZS10ZXN0LTAxMjM0NTY3ODk=");
  c.idEtablissement = 1187;
  c.horodatage = 133'516'800'000'000'000;
  c.numeroCommande = 42;
  c.client = QStringLiteral("Lycée Jean-Baptiste Say, Paris 16e");
  c.date = 45'123.5;
  c.montant = 12'345.67;
  c.statut = TStatut::Validee;
  c.statutsAdmis = {TStatut::Validee, TStatut::Livree};
  c.salles = {101, 102, 201, 202, 203, 301};
  for (int32_t i = 0; i < 1000; ++i)
    c.articles.push_back({i, QStringLiteral("Salle de cours n° %1").arg(i), i % 7 + 1, 9.99 + i});
  return c;
}

void Encoder(IBinaryFormatter* f, const TCorpsAppel& c) {
  TMethodesParametreesFormateur* m = f->GetMethodesParametrees();
  f->EcrireGUID(kMethode);
  f->EcrireChaine(c.session);
  f->EcrireInteger(c.idEtablissement);
  f->EcrireInt64(c.horodatage);
  f->EcrireInteger(c.numeroCommande);
  f->EcrireChaine(c.client);
  f->EcrireDateHeure(c.date);
  f->EcrireDouble(c.montant);
  EcrireTypee(m, c.statut);
  EcrireTypee(m, c.statutsAdmis);
  EcrireTypee(m, c.salles);
  f->EcrireEntier(static_cast<int32_t>(c.articles.size()));
  for (const TArticle& a : c.articles) {
    f->EcrireInteger(a.numero);
    f->EcrireChaine(a.libelle);
    f->EcrireInteger(a.quantite);
    f->EcrireDouble(a.prix);
  }
}

TCorpsAppel Decoder(IBinaryFormatter* f) {
  TMethodesParametreesFormateur* m = f->GetMethodesParametrees();
  TCorpsAppel c;
  benchmark::DoNotOptimize(f->LireGUID());
  c.session = f->LireChaine();
  c.idEtablissement = f->LireInteger();
  c.horodatage = f->LireInt64();
  c.numeroCommande = f->LireInteger();
  c.client = f->LireChaine();
  c.date = f->LireDateHeure();
  c.montant = f->LireDouble();
  LireTypee(m, c.statut);
  LireTypee(m, c.statutsAdmis);
  LireTypee(m, c.salles);
  c.articles.resize(static_cast<size_t>(f->LireEntier()));
  for (TArticle& a : c.articles) {
    a.numero = f->LireInteger();
    a.libelle = f->LireChaine();
    a.quantite = f->LireInteger();
    a.prix = f->LireDouble();
  }
  return c;
}

QByteArray CorpsEncode() {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&tampon);
  Encoder(f.get(), CorpsRealiste());
  return tampon.data();
}

void EncoderCorpsAppel(benchmark::State& etat) {
  const TCorpsAppel corps = CorpsRealiste();
  const int64_t taille = CorpsEncode().size();
  for (auto _ : etat) {
    IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>();
    f->ReserverCapacite(taille);
    Encoder(f.get(), corps);
    benchmark::DoNotOptimize(f->GetFlux()->pos());
  }
  etat.SetBytesProcessed(etat.iterations() * taille);
}
BENCHMARK(EncoderCorpsAppel);

void DecoderCorpsAppel(benchmark::State& etat) {
  const QByteArray octets = CorpsEncode();
  for (auto _ : etat) {
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&tampon);
    TCorpsAppel c = Decoder(f.get());
    benchmark::DoNotOptimize(c.articles.data());
  }
  etat.SetBytesProcessed(etat.iterations() * octets.size());
}
BENCHMARK(DecoderCorpsAppel);

// The floor: the same bytes copied as they are.
void MemcpyCorpsAppel(benchmark::State& etat) {
  const QByteArray octets = CorpsEncode();
  QByteArray copie(octets.size(), Qt::Uninitialized);
  for (auto _ : etat) {
    std::memcpy(copie.data(), octets.constData(), static_cast<size_t>(octets.size()));
    benchmark::DoNotOptimize(copie.data());
    benchmark::ClobberMemory();
  }
  etat.SetBytesProcessed(etat.iterations() * octets.size());
}
BENCHMARK(MemcpyCorpsAppel);

}  // namespace
}  // namespace orvane::bench
