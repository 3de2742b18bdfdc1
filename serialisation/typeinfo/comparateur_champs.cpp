#include "serialisation/typeinfo/comparateur_champs.h"

#include "foundation/containers/tri_radix.h"
#include "foundation/text/comparaisons.h"
#include "foundation/values/methodes_mathematiques.h"

#include <array>
#include <bit>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace orvane {

namespace {

// Strings ignoring case and accents, in the program's locale.
int32_t ComparerTexteSansCasseNiAccents(const void* a, const void* b) {
  return ComparerChainesSansCasseNiAccents(*static_cast<const QString*>(a), *static_cast<const QString*>(b));
}

}  // namespace

bool TComparaisonDirecte::GenreDe(const IComparateurNonType* comparateur, TGenre& genre) {
  const auto* parFonction = dynamic_cast<const TComparateurNonTypeFoncComparaison*>(comparateur);
  if (!parFonction) return false;
  struct Directe {
    TypeFoncComparaisonNonType fonction;
    TGenre genre;
  };
  static constexpr Directe kDirectes[] = {
      {&TBaseComparer::ComparerByte, TGenre::Octet},        {&TBaseComparer::ComparerBoolean, TGenre::Octet},
      {&TBaseComparer::ComparerAnsiChar, TGenre::Octet},    {&TBaseComparer::ComparerWord, TGenre::Mot},
      {&TBaseComparer::ComparerChar, TGenre::Mot},          {&TBaseComparer::ComparerInteger, TGenre::Integer},
      {&TBaseComparer::ComparerCardinal, TGenre::Cardinal}, {&TBaseComparer::ComparerInt64, TGenre::Int64},
      {&TBaseComparer::ComparerDate, TGenre::Date},         {&TBaseComparer::ComparerDouble, TGenre::Double},
  };
  for (const Directe& d : kDirectes) {
    if (d.fonction != parFonction->Fonction()) continue;
    genre = d.genre;
    return true;
  }
  return false;
}

int32_t TComparaisonDirecte::ComparerDoublesAvecNaN(double a, double b) { return CompareDoubles(a, b); }

QString TypeComparateur::ToString() const {
  if (!FField) return QStringLiteral("(nil)");
  return FInverse ? u'!' + FField->NomChamp() : FField->NomChamp();
}

TComparateurChamps::TComparateurChamps(const QStringList& champs, const TInfosChamps* infosChamps)
    : FNbChamps(static_cast<int32_t>(champs.size())) {
  FComparateurs.resize(static_cast<size_t>(champs.size()));
  for (qsizetype i = 0; i < champs.size(); ++i) {
    TypeComparateur& entree = FComparateurs[static_cast<size_t>(i)];
    QString nom = champs[i];
    if (nom.startsWith(u'!')) {
      entree.FInverse = true;
      nom.remove(0, 1);
    }
    const bool sansCasseNiAccents = nom.endsWith(u'^');
    if (sansCasseNiAccents) nom.chop(1);
    entree.FField = TInfosChamps::GetInfoChamp(infosChamps, nom);
    if (!entree.FField) {
      FNbChamps = 0;
      throw EExceptionErreurCreationIndex(SIndexChampInexistant, {nom});
    }
    if (sansCasseNiAccents && entree.FField->TypeKind() == TypeGenre::Chaine) {
      entree.FComparateur = Creer<TComparateurNonTypeFoncComparaison>(&ComparerTexteSansCasseNiAccents);
    } else {
      entree.FComparateur = entree.FField->Comparateur();
    }
    entree.FOffset = entree.FField->Offset();
    if (!entree.FComparateur) {
      FNbChamps = 0;
      throw EExceptionErreurCreationIndex(SIndexSansComparateur, {nom});
    }
  }
  PreparerDirectes();
}

TComparateurChamps::TComparateurChamps(std::span<const TInfoChamp* const> champs)
    : FNbChamps(static_cast<int32_t>(champs.size())) {
  FComparateurs.reserve(champs.size());
  for (const TInfoChamp* champ : champs) {
    if (!champ || !champ->Comparateur()) {
      FNbChamps = 0;
      throw EExceptionErreurCreationIndex(SIndexSansComparateur, {champ ? champ->NomChamp() : QStringLiteral("(nil)")});
    }
    FComparateurs.push_back(TypeComparateur{champ, champ->Offset(), champ->Comparateur(), false});
  }
  PreparerDirectes();
}

void TComparateurChamps::PreparerDirectes() {
  std::vector<TComparaisonDirecte> directes;
  for (const TypeComparateur& c : FComparateurs) {
    TComparaisonDirecte d{.offset = c.FOffset, .inverse = c.FInverse};
    if (!TComparaisonDirecte::GenreDe(c.FComparateur.get(), d.genre)) return;
    directes.push_back(d);
  }
  FDirectes = std::move(directes);
  FToutesDirectes = !FDirectes.empty();
  if (FToutesDirectes) FPremiereDirecte = FDirectes.front();
}

int32_t TComparateurChamps::ComparerParComparateurs(const void* ligne1, const void* ligne2, int32_t n) const {
  for (int32_t i = 0; i < n; ++i) {
    if (const int32_t r = FComparateurs[static_cast<size_t>(i)].AppliquerComparateur(ligne1, ligne2)) return r;
  }
  return 0;
}

namespace {

// The width in bits of the key of a number.
int LargeurCle(TComparaisonDirecte::TGenre genre) {
  switch (genre) {
    case TComparaisonDirecte::TGenre::Octet: return 8;
    case TComparaisonDirecte::TGenre::Mot: return 16;
    case TComparaisonDirecte::TGenre::Integer:
    case TComparaisonDirecte::TGenre::Cardinal: return 32;
    default: return 64;
  }
}

// The key of a number, on LargeurCle bits compared unsigned, that orders as
// its default comparer does; inverted for a descending entry. False for a
// value that has none: a date-time NaN, equal to everything.
bool CleNumerique(const TComparaisonDirecte& d, const void* ligne, uint64_t& cle) {
  const auto* p = static_cast<const uint8_t*>(ligne) + d.offset;
  const auto valeur = [p](auto v) {
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  constexpr uint64_t kSigne = uint64_t{1} << 63;
  switch (d.genre) {
    case TComparaisonDirecte::TGenre::Octet: cle = valeur(uint8_t{}); break;
    case TComparaisonDirecte::TGenre::Mot: cle = valeur(uint16_t{}); break;
    case TComparaisonDirecte::TGenre::Cardinal: cle = valeur(uint32_t{}); break;
    case TComparaisonDirecte::TGenre::Integer: cle = static_cast<uint32_t>(valeur(int32_t{})) ^ 0x80000000u; break;
    case TComparaisonDirecte::TGenre::Int64: cle = static_cast<uint64_t>(valeur(int64_t{})) ^ kSigne; break;
    case TComparaisonDirecte::TGenre::Date:
    case TComparaisonDirecte::TGenre::Double: {
      const double v = valeur(double{});
      if (v != v && d.genre == TComparaisonDirecte::TGenre::Date) return false;
      // The total order: -0 as +0; negative values (NaNs with the sign bit
      // included) below the others, reversed.
      const auto bits = std::bit_cast<uint64_t>(v == 0 ? 0.0 : v);
      cle = (bits & kSigne) ? ~bits : bits | kSigne;
      break;
    }
  }
  if (d.inverse) {
    const int largeur = LargeurCle(d.genre);
    cle = ~cle & (largeur == 64 ? ~uint64_t{0} : (uint64_t{1} << largeur) - 1);
  }
  return true;
}

std::vector<std::array<uint64_t, 1>>& MotsDuThread() {
  thread_local std::vector<std::array<uint64_t, 1>> mots;
  return mots;
}

std::vector<std::array<uint64_t, 1>>& TamponDuThread() {
  thread_local std::vector<std::array<uint64_t, 1>> tampon;
  return tampon;
}

// Where the key of a number goes among the words of a row.
struct TPlaceCle {
  TComparaisonDirecte comparaison;
  size_t mot;
  int decalage;
};

// The rows by their keys packed into K words, the position in the low 32
// bits of the last: distinct words, sorted as plain numbers. False when a
// row has a value without key.
template <size_t K>
bool OrdreParMots(const std::vector<const void*>& lignes, const std::vector<TPlaceCle>& places,
                  std::vector<uint32_t>& ordre) {
  const size_t n = lignes.size();
  std::unique_ptr<std::array<uint64_t, K>[]> propres;
  std::array<uint64_t, K>* mots;
  if constexpr (K == 1) {
    // The words and the sort's scratch are kept by the thread from one sort
    // to the next: sorts of many rows touch no fresh memory.
    std::vector<std::array<uint64_t, 1>>& gardes = MotsDuThread();
    if (gardes.size() < n) gardes.resize(n);
    mots = gardes.data();
  } else {
    propres = std::make_unique_for_overwrite<std::array<uint64_t, K>[]>(n);
    mots = propres.get();
  }
  for (size_t i = 0; i < n; ++i) {
    std::array<uint64_t, K>& m = mots[i];
    m.fill(0);
    for (const TPlaceCle& p : places) {
      uint64_t cle;
      if (!CleNumerique(p.comparaison, lignes[i], cle)) return false;
      m[p.mot] |= cle << p.decalage;
    }
    m[K - 1] |= i;
  }
  if constexpr (K == 1) {
    // One word: sorted by its key bytes, in linear time. The rows come in
    // position order and the sort is stable, so the position bytes below
    // the keys need no pass of their own.
    TrierParCles(
        std::span<std::array<uint64_t, 1>>(mots, n), [](const std::array<uint64_t, 1>& m) { return m[0] >> 32; },
        TamponDuThread());
  } else {
    std::sort(mots, mots + n);
  }
  ordre.resize(n);
  for (size_t i = 0; i < n; ++i) ordre[i] = static_cast<uint32_t>(mots[i][K - 1]);
  return true;
}

// The rows by their keys when every entry has a number for key, packed the
// first entry highest into at most four 64-bit words with the position.
bool OrdreParNombres(const std::vector<const void*>& lignes, const std::vector<TComparaisonDirecte>& directes,
                     std::vector<uint32_t>& ordre) {
  if (lignes.size() > std::numeric_limits<uint32_t>::max()) return false;
  std::vector<TPlaceCle> places;
  size_t mot = 0;
  int libres = 64;
  for (const TComparaisonDirecte& d : directes) {
    const int largeur = LargeurCle(d.genre);
    if (largeur > libres) {
      ++mot;
      libres = 64;
    }
    libres -= largeur;
    places.push_back({d, mot, libres});
  }
  if (libres < 32) ++mot;
  switch (mot + 1) {
    case 1: return OrdreParMots<1>(lignes, places, ordre);
    case 2: return OrdreParMots<2>(lignes, places, ordre);
    case 3: return OrdreParMots<3>(lignes, places, ordre);
    case 4: return OrdreParMots<4>(lignes, places, ordre);
    default: return false;
  }
}

}  // namespace

std::vector<uint32_t> TComparateurChamps::OrdreDesLignes(const std::vector<const void*>& lignes) const {
  std::vector<uint32_t> ordre;
  if (!FDirectes.empty() && OrdreParNombres(lignes, FDirectes, ordre)) return ordre;

  // Per entry, the keys of the rows: numbers, or texts, or none (the
  // comparer then compares the rows).
  const size_t n = lignes.size();
  const auto nb = static_cast<size_t>(FNbChamps);
  std::vector<std::vector<uint64_t>> nombres(nb);
  std::vector<std::vector<TCleTri>> textes(nb);
  for (size_t e = 0; e < nb; ++e) {
    const TypeComparateur& c = FComparateurs[e];
    TComparaisonDirecte d{.offset = c.FOffset, .inverse = c.FInverse};
    if (TComparaisonDirecte::GenreDe(c.FComparateur.get(), d.genre)) {
      std::vector<uint64_t> cles(n);
      bool complet = true;
      for (size_t i = 0; i < n && complet; ++i) complet = CleNumerique(d, lignes[i], cles[i]);
      if (complet) nombres[e] = std::move(cles);
    } else if (const auto* f = dynamic_cast<const TComparateurNonTypeFoncComparaison*>(c.FComparateur.get());
               f && ClesTriFiables() &&
               (f->Fonction() == &TBaseComparer::ComparerTexte || f->Fonction() == &ComparerTexteSansCasseNiAccents)) {
      const auto cle = f->Fonction() == &TBaseComparer::ComparerTexte ? &CleTriSansCasse : &CleTriSansCasseNiAccents;
      std::vector<TCleTri>& cles = textes[e];
      cles.reserve(n);
      for (const void* ligne : lignes)
        cles.push_back(cle(*reinterpret_cast<const QString*>(static_cast<const uint8_t*>(ligne) + c.FOffset)));
    }
  }

  ordre.resize(n);
  for (size_t i = 0; i < n; ++i) ordre[i] = static_cast<uint32_t>(i);
  std::stable_sort(ordre.begin(), ordre.end(), [&](uint32_t a, uint32_t b) {
    for (size_t e = 0; e < nb; ++e) {
      int32_t r;
      if (!nombres[e].empty()) {
        r = static_cast<int32_t>(nombres[e][a] > nombres[e][b]) - static_cast<int32_t>(nombres[e][a] < nombres[e][b]);
      } else if (!textes[e].empty()) {
        r = textes[e][a].Comparer(textes[e][b]);
        if (FComparateurs[e].FInverse) r = -r;
      } else {
        r = FComparateurs[e].AppliquerComparateur(lignes[a], lignes[b]);
      }
      if (r != 0) return r < 0;
    }
    return false;
  });
  return ordre;
}

std::vector<const TInfoChamp*> TComparateurChamps::GetChamps() const {
  std::vector<const TInfoChamp*> champs;
  champs.reserve(FComparateurs.size());
  for (const TypeComparateur& c : FComparateurs) champs.push_back(c.FField);
  return champs;
}

QString TComparateurChamps::ToString() const {
  QStringList textes;
  for (const TypeComparateur& c : FComparateurs) textes.append(c.ToString());
  return u'[' + textes.join(u", "_qs) + u']';
}

}  // namespace orvane
