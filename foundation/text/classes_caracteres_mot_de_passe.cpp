/*
 * Draws random strings from character classes and checks candidate strings against rules on the
 * same classes. GetRandomString takes SansObligatoires, which draws from one merged pool, or
 * AvecObligatoires, which first picks a class and then a character in it; both get their indices
 * from Tirer. VerifierString works separately, on the wider recognition tables, and reports
 * through its output parameters. The shared tables are constant, and each draw changes only its
 * own copies.
 */
#include "foundation/text/classes_caracteres_mot_de_passe.h"

#include <QList>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>

#include <limits>

namespace orvane {

namespace {

// Indexed directly by TypePwdChar, so the entries must follow the order of the enum.
constexpr std::array<QStringView, kNombreTypesPwdChar> kTirage = {
    u"23456789",
    u"abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ",
    u"abcdefghjkmnpqrstuvwxyz",
    u"ABCDEFGHJKMNPQRSTUVWXYZ",
    u"&$*%!?#@+=",
};

// Same indexing as kTirage. The last entry stays empty because VerifierString counts tcSpe by
// elimination.
constexpr std::array<QStringView, kNombreTypesPwdChar> kReconnus = {
    u"0123456789",
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
    u"abcdefghijklmnopqrstuvwxyz",
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    u"",
};

constexpr std::array<TypePwdChar, kNombreTypesPwdChar> kClasses = {tcNum, tcLet, tcMin, tcMaj, tcSpe};

// A uniform integer below borne (> 0) from the cryptographic source: values
// of the incomplete last range are drawn again, so no position is favoured.
qsizetype Tirer(qsizetype borne) {
  const auto b = static_cast<uint32_t>(borne);
  // Unsigned wrap-around makes 0 - b equal to 2^32 - b. For b = 10 the result is 6: values 0 to 5
  // are drawn again, and the 4294967290 left are a multiple of 10.
  const uint32_t rejet = (0u - b) % b;  // 2^32 mod b
  for (;;) {
    const uint32_t v = QRandomGenerator::system()->generate();
    if (v >= rejet) return static_cast<qsizetype>(v % b);
  }
}

[[noreturn]] void LeverPasAssez(int32_t nombre) { throw EArgumentException(SPasAssezDeCaracteres, {nombre}); }

QString SansObligatoires(int32_t nombre, bool sansRepetition, TypesPwdChar possibles) {
  QString reserve;
  for (TypePwdChar c : kClasses)
    if (possibles.Contient(c)) reserve += kTirage[c];
  if (sansRepetition) {
    // Classes overlap (letters and lower-case): each character once.
    QString distincts;
    for (QChar ch : reserve)
      if (!distincts.contains(ch)) distincts += ch;
    reserve = distincts;
  }
  // This also guarantees Tirer a bound above 0 at every draw. With tcNum alone and no repetition
  // the pool has 8 digits, so asking for 9 raises; asking for 0 never does.
  if (nombre > 0 && (reserve.isEmpty() || (sansRepetition && reserve.size() < nombre))) LeverPasAssez(nombre);
  QString resultat;
  for (int32_t i = 0; i < nombre; ++i) {
    const qsizetype p = Tirer(reserve.size());
    resultat += reserve[p];
    // The pool holds distinct characters in this mode, so removing one position is enough to keep
    // the character from returning.
    if (sansRepetition) reserve.remove(p, 1);
  }
  return resultat;
}

QString AvecObligatoires(int32_t nombre, bool sansRepetition, TypesPwdChar possibles, TypesPwdChar obligatoires,
                         const TypeOccurences& occurencesMax) {
  std::array<QString, kNombreTypesPwdChar> tables;
  for (TypePwdChar c : kClasses) tables[c] = kTirage[c].toString();
  TypeOccurences limites = occurencesMax;
  QList<TypePwdChar> listeObligatoires;
  QList<TypePwdChar> candidats;
  // The obligatory classes not yet drawn. Only the class picked is struck off: a lower-case letter
  // drawn through tcMin leaves tcLet still to place.
  TypesPwdChar aPlacer = obligatoires;
  for (TypePwdChar c : kClasses) {
    // A class allowed no occurrence is never drawn.
    if (limites[c] == 0) {
      aPlacer.Exclure(c);
      continue;
    }
    if (obligatoires.Contient(c)) listeObligatoires.append(c);
    // Every class in listeObligatoires is also in candidats, so the loop below always has a class
    // to pick from.
    if (obligatoires.Contient(c) || possibles.Contient(c)) candidats.append(c);
  }

  QString resultat;
  while (resultat.size() < nombre && !listeObligatoires.isEmpty()) {
    // For 4 characters with tcNum and tcMaj obligatory, two draws from tcMin leave 2 positions for
    // 2 classes, and the free choice ends here.
    if (aPlacer.Nombre() == nombre - resultat.size()) {
      for (TypePwdChar c : kClasses) {
        if (!aPlacer.Contient(c) || tables[c].isEmpty()) continue;
        const QChar tire = tables[c][Tirer(tables[c].size())];
        resultat += tire;
        if (sansRepetition)
          for (QString& t : tables) t.remove(tire);
      }
      break;
    }
    const TypePwdChar classe = candidats[Tirer(candidats.size())];
    // The table cannot be empty: a class whose table runs out leaves candidats at the end of the
    // same pass.
    const qsizetype p = Tirer(tables[classe].size());
    const QChar tire = tables[classe][p];
    resultat += tire;
    aPlacer.Exclure(classe);

    QList<TypePwdChar> epuisees;
    // A limit of -1 is never decremented. A limit of 2 reaches 0 on the second draw, which retires
    // the class.
    if (limites[classe] != -1 && --limites[classe] == 0) epuisees.append(classe);
    if (sansRepetition) {
      // The character leaves every table (letters and lower-case overlap).
      for (TypePwdChar c : kClasses) {
        tables[c].remove(tire);
        if (tables[c].isEmpty() && !epuisees.contains(c)) epuisees.append(c);
      }
    }
    for (TypePwdChar c : epuisees) {
      listeObligatoires.removeAll(c);
      candidats.removeAll(c);
    }
  }
  return resultat;
}

}  // namespace

// The view refers to a constant literal and stays valid for the whole program.
QStringView TCustomCodage::CaracteresTirage(TypePwdChar classe) { return kTirage[classe]; }

QStringView TCustomCodage::CaracteresReconnus(TypePwdChar classe) { return kReconnus[classe]; }

QString TCustomCodage::GetRandomString(int32_t nombreCaracteres, bool sansRepetition, TypesPwdChar possibles,
                                       TypesPwdChar obligatoires, const TypeOccurences& occurencesMax) {
  // occurencesMax plays no part when no class is obligatory.
  if (obligatoires.EstVide()) return SansObligatoires(nombreCaracteres, sansRepetition, possibles);
  return AvecObligatoires(nombreCaracteres, sansRepetition, possibles, obligatoires, occurencesMax);
}

QString TCustomCodage::GetRandomString(int32_t nombreCaracteres, bool sansRepetition, TypesPwdChar possibles,
                                       TypesPwdChar obligatoires) {
  return GetRandomString(nombreCaracteres, sansRepetition, possibles, obligatoires, OccurencesSansLimite);
}

bool TCustomCodage::VerifierString(QStringView chaine, int32_t nbCaracteresMin, bool sansRepetition,
                                   TypesPwdChar obligatoires, const QStringList& chainesInterdites,
                                   const TypeOccurences& occurencesMin, TypesPwdChar& errTypesManquants,
                                   bool& errTropCourt, bool& errRepetitions, bool& errChaines) {
  // The outputs are reset first, then every rule is evaluated without an early return, so the
  // caller learns of all the failures at once.
  errTypesManquants = TypesPwdChar();
  errTropCourt = false;
  errRepetitions = false;
  errChaines = false;

  if (sansRepetition) {
    QSet<QChar> vus;
    for (QChar c : chaine) {
      if (vus.contains(c)) {
        errRepetitions = true;
        break;
      }
      vus.insert(c);
    }
  }
  errTropCourt = chaine.size() < nbCaracteresMin;

  std::array<int32_t, kNombreTypesPwdChar> comptes{};
  for (QChar ch : chaine) {
    bool reconnu = false;
    // There is no break after a match because the classes overlap: "Pa1é" counts tcNum 1, tcLet 2,
    // tcMin 1, tcMaj 1, and tcSpe 1 for the accented letter, which no table holds.
    for (TypePwdChar c : {tcNum, tcLet, tcMin, tcMaj}) {
      if (kReconnus[c].contains(ch)) {
        ++comptes[c];
        reconnu = true;
      }
    }
    if (!reconnu) ++comptes[tcSpe];
  }
  for (TypePwdChar c : kClasses) {
    const bool absente = obligatoires.Contient(c) && comptes[c] == 0;
    // A minimum applies even to a class that is not obligatory.
    const bool tropPeu = occurencesMin[c] != -1 && comptes[c] < occurencesMin[c];
    if (absente || tropPeu) errTypesManquants.Inclure(c);
  }

  const QLocale locale;
  const QString minuscules = locale.toLower(chaine.toString());
  for (const QString& interdite : chainesInterdites) {
    if (locale.toLower(interdite) == minuscules) {
      errChaines = true;
      break;
    }
  }
  return !errTropCourt && !errRepetitions && !errChaines && errTypesManquants.EstVide();
}

}  // namespace orvane
