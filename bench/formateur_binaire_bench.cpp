// The binary formatter beside a hand-written std::vector<uint8_t> appender
// and reader of the same bytes, on two bodies of a service call:
// - an order call: a method's GUID, a session text and a few integers, a
//   record written field by field (as the record parameter serialiser does),
//   an enumeration and a set by type, a small object, and a dynamic array of
//   10,000 32-bit values by type;
// - a body of small records: 1,000 articles of four fields each.
// Both sides produce the same bytes (checked once before measuring). The
// copy of those bytes by memcpy is the floor of any encoding.
#include "bench/paire.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/formatters/valeurs_typees.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/typeinfo/ensemble_enumere.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace orvane::bench {

// The values run from 0 to 3 and take one byte in memory, but the hand-written side stores them as
// four. DecoderAMain checks against the bound 3, so a new value must raise it.
enum class TStatut : uint8_t { Brouillon, Validee, Livree, Annulee };

}  // namespace orvane::bench

// The names follow the order of the enumerators; a value added to the enumeration needs its name
// at the same position.
OV_DECRIRE_ENUMERATION(orvane::bench::TStatut, "TStatut", "Brouillon", "Validee", "Livree", "Annulee")
OV_DECRIRE_ENSEMBLE("TStatuts", orvane::Ensemble<orvane::bench::TStatut>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TIntegerDynArray", std::vector<int32_t>)

namespace orvane::bench {
namespace {

// On a big-endian machine, copying 42 from memory would give 00 00 00 2A instead of 2A 00 00 00.
static_assert(std::endian::native == std::endian::little, "the hand-written side copies values as they lie");

constexpr TGUID kMethode = TGUID::Parse("{8108BB82-8C3D-43F2-9B13-B5E18CE1B96A}");

// The small object of the call: a delivery address.
class TAdresseLivraison : public TObjetSerialisable {
  // The class name given here is also what the hand-written side writes ahead of the address,
  // through kNomAdresse. The two strings must stay equal.
  OV_CLASSE_SERIALISABLE(TAdresseLivraison, TObjetSerialisable, "TADRESSELIVRAISON")
 public:
  explicit TAdresseLivraison(bool liberationAuto) : TObjetSerialisable(liberationAuto) {}
  // The base part comes first, then the town and the postal code. The hand-written encoding has
  // nothing between the class name and the town, so the base call must add no bytes.
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireChaine(ville);
    f->EcrireInteger(codePostal);
  }
  // Reads in exactly the order Serialiser writes; the fields carry no tag that would reveal a
  // swap.
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(f, format);
    ville = f->LireChaine();
    codePostal = f->LireInteger();
  }
  QString ville;
  int32_t codePostal = 0;
};

struct TArticle {
  int32_t numero;
  QString libelle;
  int32_t quantite;
  double prix;
};

// The plain numeric members have no initial value, so whoever builds a body, CorpsAppel or a
// decoder, must set each one.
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
  IPtr<TAdresseLivraison> adresse;
  std::vector<int32_t> salles;
};

// Declares the address class before creating the first address. Every benchmark of the order call
// gets its data here, so none needs a declaration of its own.
TCorpsAppel CorpsAppel() {
  TAdresseLivraison::DeclarerMetaInfoClasse();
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
  c.adresse = Creer<TAdresseLivraison>(true);
  c.adresse->ville = QStringLiteral("Paris");
  c.adresse->codePostal = 75016;
  // The values go from -3000 to 66,993, so they include negatives and numbers beyond 16 bits. At
  // 40,000 bytes they make up nearly the whole body.
  for (int32_t i = 0; i < 10'000; ++i) c.salles.push_back(i * 7 - 3000);
  return c;
}

std::vector<TArticle> Articles() {
  std::vector<TArticle> articles;
  // Quantities cycle from 1 to 7 and prices climb from 9.99 to 1008.99. The degree sign makes each
  // label longer in UTF-8 bytes than in characters.
  for (int32_t i = 0; i < 1000; ++i)
    articles.push_back({i, QStringLiteral("Salle de cours n° %1").arg(i), i % 7 + 1, 9.99 + i});
  return articles;
}

// --- The formatter ---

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
  f->EcrireObjet(static_cast<IFSTout*>(c.adresse.get()), TFSTout::Classe());
  EcrireTypee(m, c.salles);
}

TCorpsAppel Decoder(IBinaryFormatter* f) {
  TMethodesParametreesFormateur* m = f->GetMethodesParametrees();
  TCorpsAppel c;
  // Checked before anything else is read, so a body for another method is refused at once.
  if (f->LireGUID() != kMethode) throw std::runtime_error("GUID");
  c.session = f->LireChaine();
  c.idEtablissement = f->LireInteger();
  c.horodatage = f->LireInt64();
  c.numeroCommande = f->LireInteger();
  c.client = f->LireChaine();
  c.date = f->LireDateHeure();
  c.montant = f->LireDouble();
  LireTypee(m, c.statut);
  LireTypee(m, c.statutsAdmis);
  const IPtr<IInterface> adresse = f->LireObjet(TFSTout::Classe());
  // The formatter returns a general interface, and the cast gives null for an object of another
  // class. The local pointer keeps the object alive until c.adresse holds it too.
  c.adresse = dynamic_cast<TAdresseLivraison*>(adresse.get());
  if (!c.adresse) throw std::runtime_error("classe");
  LireTypee(m, c.salles);
  return c;
}

// The count goes first, so the reader can size its vector once and fill the articles in place.
void EncoderArticles(IBinaryFormatter* f, const std::vector<TArticle>& articles) {
  f->EcrireEntier(static_cast<int32_t>(articles.size()));
  for (const TArticle& a : articles) {
    f->EcrireInteger(a.numero);
    f->EcrireChaine(a.libelle);
    f->EcrireInteger(a.quantite);
    f->EcrireDouble(a.prix);
  }
}

std::vector<TArticle> DecoderArticles(IBinaryFormatter* f) {
  std::vector<TArticle> articles(static_cast<size_t>(f->LireEntier()));
  for (TArticle& a : articles) {
    a.numero = f->LireInteger();
    a.libelle = f->LireChaine();
    a.quantite = f->LireInteger();
    a.prix = f->LireDouble();
  }
  return articles;
}

// --- By hand ---

class TAppendeur {
 public:
  // The measured run reserves the exact final size, so no reallocation is timed. The check passes
  // 0 and lets the vector grow.
  explicit TAppendeur(size_t capacite) { octets_.reserve(capacite); }
  void Octets(const void* p, size_t n) {
    // The old size is noted first because it is where the new bytes start. The address is taken
    // after resize(), which may move the storage.
    const size_t taille = octets_.size();
    octets_.resize(taille + n);
    std::memcpy(octets_.data() + taille, p, n);
  }
  template <class T>
  void Fixe(T v) {
    // Writes as many bytes as T has, so the argument's type decides the width: 4 for int32_t, 8
    // for double. That is why callers convert sizes to int32_t explicitly.
    Octets(&v, sizeof v);
  }
  // The length prefix counts UTF-8 bytes, not characters: "Lycée" has 5 characters but is written
  // with a length of 6.
  void Chaine(const QString& s) {
    const QByteArray u = s.toUtf8();
    Fixe<int32_t>(static_cast<int32_t>(u.size()));
    Octets(u.constData(), static_cast<size_t>(u.size()));
  }
  const std::vector<uint8_t>& Resultat() const { return octets_; }

 private:
  std::vector<uint8_t> octets_;
};

// Reads through two pointers into the caller's bytes without owning them, so those bytes must
// outlive the reader.
class TLecteur {
 public:
  TLecteur(const char* debut, size_t taille) : p_(debut), fin_(debut + taille) {}
  void Octets(void* d, size_t n) {
    // Compares what is left with n instead of computing p_ + n, which could point beyond the
    // buffer.
    if (static_cast<size_t>(fin_ - p_) < n) throw std::runtime_error("fin des données");
    std::memcpy(d, p_, n);
    p_ += n;
  }
  template <class T>
  T Fixe() {
    T v;
    Octets(&v, sizeof v);
    return v;
  }
  // Refuses a negative length, or one larger than the bytes left, before the caller allocates
  // anything from it.
  int32_t Longueur() {
    const auto n = Fixe<int32_t>();
    if (n < 0 || static_cast<size_t>(fin_ - p_) < static_cast<size_t>(n)) throw std::runtime_error("longueur");
    return n;
  }
  QString Chaine() {
    const int32_t n = Longueur();
    // Decodes straight from the buffer, as Longueur has already checked that n bytes remain. The
    // position moves on only afterwards.
    QString s = QString::fromUtf8(p_, n);
    p_ += n;
    return s;
  }

 private:
  const char* p_;
  const char* fin_;
};

// Made once for the program, so the timed code converts it to UTF-8 but does not build it.
const QString kNomAdresse = QStringLiteral("TADRESSELIVRAISON");

// Must give the formatter's bytes exactly, as OctetsVerifies compares the two. The address is
// dereferenced without a test, so it must be set, as CorpsAppel does.
void EncoderAMain(TAppendeur& a, const TCorpsAppel& c) {
  a.Octets(&kMethode, sizeof kMethode);
  a.Chaine(c.session);
  a.Fixe(c.idEtablissement);
  a.Fixe(c.horodatage);
  a.Fixe(c.numeroCommande);
  a.Chaine(c.client);
  a.Fixe(c.date);
  a.Fixe(c.montant);
  // Widened from one byte to four: Validee is 1 and is written 01 00 00 00.
  a.Fixe<int32_t>(static_cast<int32_t>(c.statut));
  a.Octets(&c.statutsAdmis, 1);
  // An object is its class name followed by its fields.
  a.Chaine(kNomAdresse);
  a.Chaine(c.adresse->ville);
  a.Fixe(c.adresse->codePostal);
  a.Fixe<int32_t>(static_cast<int32_t>(c.salles.size()));
  // The vector is contiguous, so its 10,000 values are copied in one block after their count.
  a.Octets(c.salles.data(), c.salles.size() * sizeof(int32_t));
}

TCorpsAppel DecoderAMain(TLecteur& l) {
  TCorpsAppel c;
  TGUID g;
  l.Octets(&g, sizeof g);
  if (g != kMethode) throw std::runtime_error("GUID");
  c.session = l.Chaine();
  c.idEtablissement = l.Fixe<int32_t>();
  c.horodatage = l.Fixe<int64_t>();
  c.numeroCommande = l.Fixe<int32_t>();
  c.client = l.Chaine();
  c.date = l.Fixe<double>();
  c.montant = l.Fixe<double>();
  const auto statut = l.Fixe<int32_t>();
  // Tested before the conversion, so only 0 to 3 can become a TStatut.
  if (statut < 0 || statut > 3) throw std::runtime_error("statut");
  c.statut = static_cast<TStatut>(statut);
  l.Octets(&c.statutsAdmis, 1);
  // The address is created only once the class name matches, the counterpart of the cast in
  // Decoder.
  if (l.Chaine() != kNomAdresse) throw std::runtime_error("classe");
  c.adresse = Creer<TAdresseLivraison>(true);
  c.adresse->ville = l.Chaine();
  c.adresse->codePostal = l.Fixe<int32_t>();
  // Here the length counts elements, so Longueur only checks that at least n bytes are left. For
  // 10,000 values, the full 40,000 bytes are checked by Octets.
  const int32_t n = l.Longueur();
  c.salles.resize(static_cast<size_t>(n));
  l.Octets(c.salles.data(), static_cast<size_t>(n) * sizeof(int32_t));
  return c;
}

void EncoderArticlesAMain(TAppendeur& a, const std::vector<TArticle>& articles) {
  a.Fixe<int32_t>(static_cast<int32_t>(articles.size()));
  for (const TArticle& x : articles) {
    a.Fixe(x.numero);
    a.Chaine(x.libelle);
    a.Fixe(x.quantite);
    a.Fixe(x.prix);
  }
}

std::vector<TArticle> DecoderArticlesAMain(TLecteur& l) {
  std::vector<TArticle> articles(static_cast<size_t>(l.Fixe<int32_t>()));
  for (TArticle& x : articles) {
    x.numero = l.Fixe<int32_t>();
    x.libelle = l.Chaine();
    x.quantite = l.Fixe<int32_t>();
    x.prix = l.Fixe<double>();
  }
  return articles;
}

// --- The pairs ---

template <class Donnees, class EncodeurPropre, class EncodeurMain>
QByteArray OctetsVerifies(const Donnees& d, EncodeurPropre propre, EncodeurMain aMain) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&tampon);
  propre(f.get(), d);
  TAppendeur a(0);
  aMain(a, d);
  const QByteArray octets = tampon.data();
  // The sizes are compared first, so memcmp never reads past the shorter result.
  if (static_cast<size_t>(octets.size()) != a.Resultat().size() ||
      std::memcmp(octets.constData(), a.Resultat().data(), a.Resultat().size()) != 0) {
    std::fputs("the hand-written encoding differs from the formatter's\n", stderr);
    std::abort();
  }
  return octets;
}

template <class Donnees, class EncodeurPropre, class EncodeurMain>
void Encodage(benchmark::State& etat, const Donnees& d, EncodeurPropre propre, EncodeurMain aMain) {
  // The checked size serves both sides as the capacity to reserve, which keeps buffer growth out
  // of the comparison.
  const int64_t taille = OctetsVerifies(d, propre, aMain).size();
  MesurerPaire(
      etat,
      [&] {
        // A new formatter for each run, as the other side has a new appender, so both include
        // setup and release.
        IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>();
        f->ReserverCapacite(taille);
        propre(f.get(), d);
        benchmark::DoNotOptimize(f->GetFlux()->pos());
      },
      [&] {
        TAppendeur a(static_cast<size_t>(taille));
        aMain(a, d);
        benchmark::DoNotOptimize(a.Resultat().data());
      });
  // Doubled because an iteration of the pair encodes the body twice, once per side.
  etat.SetBytesProcessed(etat.iterations() * taille * 2);
}

template <class Donnees, class EncodeurPropre, class EncodeurMain, class DecodeurPropre, class DecodeurMain>
void Decodage(benchmark::State& etat, const Donnees& d, EncodeurPropre encoderPropre, EncodeurMain encoderAMain,
              DecodeurPropre propre, DecodeurMain aMain) {
  const QByteArray octets = OctetsVerifies(d, encoderPropre, encoderAMain);
  MesurerPaire(
      etat,
      [&] {
        QByteArray donnees = octets;  // shared, not copied
        // QBuffer needs a non-const array, hence the local one. Opened read-only, it does not
        // force a copy of the shared bytes.
        QBuffer tampon(&donnees);
        tampon.open(QIODevice::ReadOnly);
        IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&tampon);
        auto lu = propre(f.get());
        // Passing the address makes the compiler treat the whole decoded object as used, not just
        // one of its fields.
        benchmark::DoNotOptimize(&lu);
      },
      [&] {
        TLecteur l(octets.constData(), static_cast<size_t>(octets.size()));
        auto lu = aMain(l);
        benchmark::DoNotOptimize(&lu);
      });
  etat.SetBytesProcessed(etat.iterations() * octets.size() * 2);
}

// The temporary body lives until the full expression ends, so the reference held by Encodage stays
// valid for the whole measurement.
void EncoderCorpsAppel(benchmark::State& etat) { Encodage(etat, CorpsAppel(), Encoder, EncoderAMain); }
BENCHMARK(EncoderCorpsAppel);

void DecoderCorpsAppel(benchmark::State& etat) {
  // The two encoders only prepare and check the input; the two decoders are what is timed.
  Decodage(etat, CorpsAppel(), Encoder, EncoderAMain, Decoder, DecoderAMain);
}
BENCHMARK(DecoderCorpsAppel);

void EncoderPetitsEnregistrements(benchmark::State& etat) {
  Encodage(etat, Articles(), EncoderArticles, EncoderArticlesAMain);
}
BENCHMARK(EncoderPetitsEnregistrements);

void DecoderPetitsEnregistrements(benchmark::State& etat) {
  Decodage(etat, Articles(), EncoderArticles, EncoderArticlesAMain, DecoderArticles, DecoderArticlesAMain);
}
BENCHMARK(DecoderPetitsEnregistrements);

// The floor: the bytes of the order call copied as they are.
void MemcpyCorpsAppel(benchmark::State& etat) {
  const QByteArray octets = OctetsVerifies(CorpsAppel(), Encoder, EncoderAMain);
  // Left uninitialised because the first copy overwrites all of it.
  QByteArray copie(octets.size(), Qt::Uninitialized);
  for (auto _ : etat) {
    std::memcpy(copie.data(), octets.constData(), static_cast<size_t>(octets.size()));
    benchmark::DoNotOptimize(copie.data());
    // Makes the compiler assume the memory is read after each copy, so it cannot drop a memcpy
    // that repeats the previous one.
    benchmark::ClobberMemory();
  }
  // Not doubled as in the pairs: there is a single copy per iteration.
  etat.SetBytesProcessed(etat.iterations() * octets.size());
}
BENCHMARK(MemcpyCorpsAppel);

}  // namespace
}  // namespace orvane::bench
