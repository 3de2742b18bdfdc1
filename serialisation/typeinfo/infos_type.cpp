/*
 * Translates between values and names through a type's description, and moves ordinals between raw
 * memory and int64_t. A name belongs to a value by its position, counted from plusBasse. To show a
 * value known by its address, read it with LireOrdinal and the description's ordinal, then pass it
 * to NomValeur; ValeurDeNom followed by EcrireOrdinal goes the other way.
 */
#include "serialisation/typeinfo/infos_type.h"

#include <cstring>

namespace orvane {

QString NomGenre(TypeGenre genre) {
  switch (genre) {
    case TypeGenre::Entier: return QStringLiteral("tkInteger");
    case TypeGenre::CaractereLarge: return QStringLiteral("tkWChar");
    case TypeGenre::Enumeration: return QStringLiteral("tkEnumeration");
    case TypeGenre::Flottant: return QStringLiteral("tkFloat");
    case TypeGenre::Chaine: return QStringLiteral("tkUString");
    case TypeGenre::Ensemble: return QStringLiteral("tkSet");
    case TypeGenre::Classe: return QStringLiteral("tkClass");
    case TypeGenre::ReferenceClasse: return QStringLiteral("tkClassRef");
    case TypeGenre::Enregistrement: return QStringLiteral("tkRecord");
    case TypeGenre::Int64: return QStringLiteral("tkInt64");
    case TypeGenre::TableauDynamique: return QStringLiteral("tkDynArray");
  }
  // Reached only by a value outside the enumerators, since every case returns.
  return QStringLiteral("tkUnknown");
}

QString TInfosType::NomValeur(int64_t valeur) const {
  // Checked before the subtraction, so the index cannot be negative: with plusBasse 3, value 4
  // gives index 1.
  if (valeur < plusBasse || valeur > plusHaute) return {};
  const auto i = static_cast<size_t>(valeur - plusBasse);
  // A type may have a range without names, as integers do.
  if (i >= noms.size()) return {};
  return QString::fromUtf8(noms[i].data(), static_cast<qsizetype>(noms[i].size()));
}

// The first match wins; without one, valeur keeps what the caller put there.
bool TInfosType::ValeurDeNom(const QString& nomValeur, int64_t& valeur) const {
  for (size_t i = 0; i < noms.size(); ++i) {
    const QString n = QString::fromUtf8(noms[i].data(), static_cast<qsizetype>(noms[i].size()));
    if (n.compare(nomValeur, Qt::CaseInsensitive) == 0) {
      valeur = plusBasse + static_cast<int64_t>(i);
      return true;
    }
  }
  return false;
}

const TInfosChamp* TInfosType::Champ(std::string_view nomChamp) const {
  for (const TInfosChamp& c : champs)
    if (c.nom == nomChamp) return &c;
  return nullptr;
}

// Copying with memcpy lets the address be unaligned. Widening keeps the sign: byte 0xFF gives -1
// as S8, 255 as U8.
int64_t LireOrdinal(const void* valeur, TypeOrdinal ordinal) {
  switch (ordinal) {
    case TypeOrdinal::S8: {
      int8_t v;
      std::memcpy(&v, valeur, 1);
      return v;
    }
    case TypeOrdinal::U8: {
      uint8_t v;
      std::memcpy(&v, valeur, 1);
      return v;
    }
    case TypeOrdinal::S16: {
      int16_t v;
      std::memcpy(&v, valeur, 2);
      return v;
    }
    case TypeOrdinal::U16: {
      uint16_t v;
      std::memcpy(&v, valeur, 2);
      return v;
    }
    case TypeOrdinal::S32: {
      int32_t v;
      std::memcpy(&v, valeur, 4);
      return v;
    }
    case TypeOrdinal::U32: {
      uint32_t v;
      std::memcpy(&v, valeur, 4);
      return v;
    }
  }
  return 0;
}

void EcrireOrdinal(void* destination, TypeOrdinal ordinal, int64_t valeur) {
  // Width alone matters here: -1 as S8 and 255 as U8 both store 0xFF.
  switch (TailleOrdinal(ordinal)) {
    case 1: {
      const auto v = static_cast<uint8_t>(valeur);
      std::memcpy(destination, &v, 1);
      break;
    }
    case 2: {
      const auto v = static_cast<uint16_t>(valeur);
      std::memcpy(destination, &v, 2);
      break;
    }
    default: {
      const auto v = static_cast<uint32_t>(valeur);
      std::memcpy(destination, &v, 4);
      break;
    }
  }
}

// Needs a non-null element. Members 0 to 20 take 20/8 - 0/8 + 1 = 3 bytes, or 4 with arrondir.
int32_t TailleEnsemble(const TInfosType* ensemble, bool arrondir) {
  return TailleOctetsEnsemble(ensemble->element->plusBasse, ensemble->element->plusHaute, arrondir);
}

}  // namespace orvane
