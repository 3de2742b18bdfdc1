/*
 * Builds the text of a date-time by walking a pattern from left to right. FormatDateTime first
 * decodes the value into calendar fields, then one formatter object groups equal letters into runs
 * and appends the text of each run to a single buffer. Patterns taken from the regional settings
 * go through the same walk again, so the buffer and the flag that tells minutes from months carry
 * over between the outer and the nested pattern.
 */
#include "foundation/values/format_date_time.h"

#include <algorithm>

namespace orvane {

namespace {

// Appends the value's decimal digits, left-padded with zeros to minimum digits, the sign before them.
void AjouterChiffres(QString& texte, int64_t valeur, int minimum) {
  // A 64-bit value has at most 20 digits and padding stops at 20, so the sign makes 21 characters
  // at most.
  char16_t chiffres[24];
  int n = 0;
  // Negating as unsigned keeps the smallest int64_t valid, since its magnitude does not fit in a
  // signed value.
  uint64_t reste = valeur < 0 ? 0 - static_cast<uint64_t>(valeur) : static_cast<uint64_t>(valeur);
  do {
    chiffres[n++] = static_cast<char16_t>(u'0' + reste % 10);
    reste /= 10;
  } while (reste != 0);
  while (n < minimum && n < 20) chiffres[n++] = u'0';
  // Digits are stored lowest first, so the sign goes last and the reversal puts it in front: -5
  // with minimum 4 gives -0005.
  if (valeur < 0) chiffres[n++] = u'-';
  std::reverse(chiffres, chiffres + n);
  texte.append(reinterpret_cast<const QChar*>(chiffres), n);
}

// Motif letters are ASCII: others are compared as they are.
char16_t Minuscule(QChar c) {
  const char16_t u = c.unicode();
  if (u < 128) return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + 32) : u;
  return c.toLower().unicode();
}

class Formateur {
 public:
  Formateur(const ChampsDateTime& champs, const TFormatSettings& reglages, qsizetype taille)
      : c_(champs), r_(reglages) {
    texte_.reserve(taille);
  }

  // Nested patterns (ddddd, c, t) are expanded once: they never nest further.
  void Appliquer(QStringView motif, int profondeur) {
    qsizetype i = 0;
    while (i < motif.size()) {
      const QChar car = motif[i];
      const char16_t lettre = Minuscule(car);
      qsizetype n = 1;
      while (i + n < motif.size() && Minuscule(motif[i + n]) == lettre) ++n;
      switch (lettre) {
        case u'"':
        case u'\'': {
          // The literal ends at the next quote of the same kind, so an apostrophe may stand
          // between double quotes. Without a closing quote it runs to the end of the pattern.
          const qsizetype fin = motif.indexOf(car, i + 1);
          const qsizetype bout = fin < 0 ? motif.size() : fin;
          texte_ += motif.mid(i + 1, bout - i - 1);
          i = fin < 0 ? motif.size() : fin + 1;
          continue;
        }
        case u'd':
          Jour(n, profondeur);
          apresHeure_ = false;
          break;
        case u'm':
          // Separators and literals leave the flag alone, so in hh:mm the mm still means minutes.
          if (apresHeure_) {
            AjouterChiffres(texte_, c_.minute, n >= 2 ? 2 : 1);
            // Only two letters are consumed: in hmmm the minutes take two, and the third m is read
            // on the next turn as a month.
            n = std::min<qsizetype>(n, 2);
          } else {
            Mois(n);
          }
          apresHeure_ = false;
          break;
        case u'y':
          if (n <= 2) {
            AjouterChiffres(texte_, ((c_.annee % 100) + 100) % 100, 2);
          } else {
            AjouterChiffres(texte_, c_.annee, 4);
          }
          apresHeure_ = false;
          break;
        case u'h':
          n = std::min<qsizetype>(n, 2);
          AjouterChiffres(texte_, c_.heure, static_cast<int>(n));
          apresHeure_ = true;
          break;
        case u'n':
          n = std::min<qsizetype>(n, 2);
          AjouterChiffres(texte_, c_.minute, static_cast<int>(n));
          apresHeure_ = false;
          break;
        case u's':
          n = std::min<qsizetype>(n, 2);
          AjouterChiffres(texte_, c_.seconde, static_cast<int>(n));
          apresHeure_ = false;
          break;
        case u'z':
          n = std::min<qsizetype>(n, 3);
          AjouterChiffres(texte_, c_.milliseconde, n >= 3 ? 3 : 1);
          apresHeure_ = false;
          break;
        case u't':
          n = std::min<qsizetype>(n, 2);
          // At depth 1 a t is consumed without output, which stops a time pattern that itself
          // contains t from recursing forever.
          if (profondeur == 0) Appliquer(n == 1 ? r_.ShortTimeFormat : r_.LongTimeFormat, 1);
          apresHeure_ = false;
          break;
        case u'c':
          n = 1;
          if (profondeur == 0) {
            Appliquer(r_.ShortDateFormat, 1);
            if (c_.heure != 0 || c_.minute != 0 || c_.seconde != 0 || c_.milliseconde != 0) {
              texte_ += u' ';
              Appliquer(r_.LongTimeFormat, 1);
            }
          }
          apresHeure_ = false;
          break;
        case u'/':
          n = 1;
          texte_ += r_.DateSeparator;
          break;
        case u':':
          n = 1;
          texte_ += r_.TimeSeparator;
          break;
        default:
          // The run was measured ignoring case, so Aa is copied one character at a time to keep
          // each in its own case.
          n = 1;
          texte_ += car;
          break;
      }
      i += n;
    }
  }

  const QString& Texte() const { return texte_; }

 private:
  // n is a reference because the caller advances by the reduced count: seven d write the long
  // date, then a plain day number.
  void Jour(qsizetype& n, int profondeur) {
    n = std::min<qsizetype>(n, 6);
    switch (n) {
      case 1: AjouterChiffres(texte_, c_.jour, 1); break;
      case 2: AjouterChiffres(texte_, c_.jour, 2); break;
      case 3: texte_ += r_.ShortDayNames[c_.jourSemaine - 1]; break;
      case 4: texte_ += r_.LongDayNames[c_.jourSemaine - 1]; break;
      case 5:
        if (profondeur == 0) Appliquer(r_.ShortDateFormat, 1);
        break;
      default:
        if (profondeur == 0) Appliquer(r_.LongDateFormat, 1);
        break;
    }
  }

  void Mois(qsizetype& n) {
    n = std::min<qsizetype>(n, 4);
    switch (n) {
      case 1: AjouterChiffres(texte_, c_.mois, 1); break;
      case 2: AjouterChiffres(texte_, c_.mois, 2); break;
      case 3: texte_ += r_.ShortMonthNames[c_.mois - 1]; break;
      default: texte_ += r_.LongMonthNames[c_.mois - 1]; break;
    }
  }

  const ChampsDateTime& c_;
  const TFormatSettings& r_;
  QString texte_;
  bool apresHeure_ = false;
};

}  // namespace

QString FormatDateTime(QStringView motif, TDateTime valeur, const TFormatSettings& reglages) {
  const ChampsDateTime champs = DecodeDateTime(valeur);
  // Most motifs give about as many characters as they hold.
  Formateur formateur(champs, reglages, motif.size() + 16);
  formateur.Appliquer(motif, 0);
  return formateur.Texte();
}

}  // namespace orvane
