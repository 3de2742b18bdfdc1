#include "foundation/values/format_date_time.h"

#include <algorithm>

namespace orvane {

namespace {

QString Chiffres(int64_t valeur, int minimum) {
  QString texte = QString::number(valeur < 0 ? -valeur : valeur);
  if (texte.size() < minimum) texte.prepend(QString(minimum - texte.size(), u'0'));
  return valeur < 0 ? u'-' + texte : texte;
}

class Formateur {
 public:
  Formateur(const ChampsDateTime& champs, const TFormatSettings& reglages) : c_(champs), r_(reglages) {}

  // Nested patterns (ddddd, c, t) are expanded once: they never nest further.
  void Appliquer(QStringView motif, int profondeur) {
    qsizetype i = 0;
    while (i < motif.size()) {
      const QChar car = motif[i];
      const char16_t lettre = car.toLower().unicode();
      qsizetype n = 1;
      while (i + n < motif.size() && motif[i + n].toLower() == QChar(lettre)) ++n;
      switch (lettre) {
        case u'"':
        case u'\'': {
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
          if (apresHeure_) {
            texte_ += Chiffres(c_.minute, n >= 2 ? 2 : 1);
            n = std::min<qsizetype>(n, 2);
          } else {
            Mois(n);
          }
          apresHeure_ = false;
          break;
        case u'y':
          texte_ += n <= 2 ? Chiffres(((c_.annee % 100) + 100) % 100, 2) : Chiffres(c_.annee, 4);
          apresHeure_ = false;
          break;
        case u'h':
          n = std::min<qsizetype>(n, 2);
          texte_ += Chiffres(c_.heure, static_cast<int>(n));
          apresHeure_ = true;
          break;
        case u'n':
          n = std::min<qsizetype>(n, 2);
          texte_ += Chiffres(c_.minute, static_cast<int>(n));
          apresHeure_ = false;
          break;
        case u's':
          n = std::min<qsizetype>(n, 2);
          texte_ += Chiffres(c_.seconde, static_cast<int>(n));
          apresHeure_ = false;
          break;
        case u'z':
          n = std::min<qsizetype>(n, 3);
          texte_ += Chiffres(c_.milliseconde, n >= 3 ? 3 : 1);
          apresHeure_ = false;
          break;
        case u't':
          n = std::min<qsizetype>(n, 2);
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
          n = 1;
          texte_ += car;
          break;
      }
      i += n;
    }
  }

  const QString& Texte() const { return texte_; }

 private:
  void Jour(qsizetype& n, int profondeur) {
    n = std::min<qsizetype>(n, 6);
    switch (n) {
      case 1: texte_ += Chiffres(c_.jour, 1); break;
      case 2: texte_ += Chiffres(c_.jour, 2); break;
      case 3: texte_ += r_.ShortDayNames[c_.jourSemaine - 1]; break;
      case 4: texte_ += r_.LongDayNames[c_.jourSemaine - 1]; break;
      case 5: if (profondeur == 0) Appliquer(r_.ShortDateFormat, 1); break;
      default: if (profondeur == 0) Appliquer(r_.LongDateFormat, 1); break;
    }
  }

  void Mois(qsizetype& n) {
    n = std::min<qsizetype>(n, 4);
    switch (n) {
      case 1: texte_ += Chiffres(c_.mois, 1); break;
      case 2: texte_ += Chiffres(c_.mois, 2); break;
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
  Formateur formateur(champs, reglages);
  formateur.Appliquer(motif, 0);
  return formateur.Texte();
}

}  // namespace orvane
