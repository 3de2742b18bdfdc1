/*
 * Converts durations, held as fractions of a day, to and from the texts of the formatters. Writing
 * goes through a count of whole or decimal units; reading goes either through LireGroupesHoraires,
 * for texts made of numbers and units, or through LireReel, for plain decimal numbers. The
 * hundredths formatters add a piecewise mapping between minutes and hundredths of an hour on top
 * of the decimal ones. Refused texts end in Echec, which sets the duration to NaN and builds the
 * description that the caller receives.
 */
#include "foundation/values/durees.h"

#include "foundation/base/format.h"
#include "foundation/values/methodes_mathematiques.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SDureeNegative, "- %s");
// Decimal hours: two decimals with the user's decimal separator.
OV_TEXTE_RESSOURCE(SFormatHeuresDecimales, "%.2f");
// Sequences and places: two decimals and the user's thousands separators.
OV_TEXTE_RESSOURCE(SFormatNombreDecimal, "%n");
OV_TEXTE_RESSOURCE(SNaN, "NAN");
OV_TEXTE_RESSOURCE(SPlusInfini, "+ infini");
OV_TEXTE_RESSOURCE(SMoinsInfini, "- infini");
OV_TEXTE_RESSOURCE(SJours, "jours");
OV_TEXTE_RESSOURCE(SSoit, "soit");
OV_TEXTE_RESSOURCE(SZeroMilliseconde, "0 milliseconde");
OV_TEXTE_RESSOURCE(SJour, "jour");
OV_TEXTE_RESSOURCE(SHeure, "heure");
OV_TEXTE_RESSOURCE(SHeures, "heures");
OV_TEXTE_RESSOURCE(SMinute, "minute");
OV_TEXTE_RESSOURCE(SMinutes, "minutes");
OV_TEXTE_RESSOURCE(SSeconde, "seconde");
OV_TEXTE_RESSOURCE(SSecondes, "secondes");
OV_TEXTE_RESSOURCE(SMilliseconde, "milliseconde");
OV_TEXTE_RESSOURCE(SMillisecondes, "millisecondes");

constexpr double kSeuilNegatif = -1.1574074074074076e-12;
constexpr double kMaxMinutesEnCentiemes = 372827.02204861114;
constexpr double kMaxCentiemesEnMinutes = 223696.21322916666;
// 2 to the power 53 milliseconds: beyond, the debug text gives the days alone.
constexpr double kMaxDecompositionDebogage = 104249991.37431702;

TEchecChaineEnDuree Echec(const QString& chaine, TypeDuree& duree, const QString& detail = QString()) {
  // Setting NaN here, together with building the failure, keeps the two from getting out of step.
  duree = std::numeric_limits<double>::quiet_NaN();
  return TEchecChaineEnDuree{chaine, detail};
}

// The callers pass remainders of a magnitude, 0 to 59, so one added zero is enough.
QString DeuxChiffresDuree(int64_t n) { return n <= 9 ? u'0' + QString::number(n) : QString::number(n); }

// The part of the text before the user's decimal separator grouped in threes
// from the right; a leading minus sign stays outside the groups.
QString GrouperChiffres(const QString& texte, const QString& separateur) {
  if (separateur.isEmpty()) return texte;
  const qsizetype decimale = texte.indexOf(QLocale().decimalPoint());
  QString entiere = decimale < 0 ? texte : texte.left(decimale);
  const QString reste = decimale < 0 ? QString() : texte.mid(decimale);
  const qsizetype signe = entiere.startsWith(u'-') ? 1 : 0;
  if (entiere.size() - signe >= 4) {
    // Working from the right keeps the positions still to come valid: "1234567" is cut at 4, then
    // at 1. The bound at signe stops "-123456" from getting a separator just after its minus.
    for (qsizetype i = entiere.size() - 3; i > signe; i -= 3) entiere.insert(i, separateur);
  }
  return entiere + reste;
}

QString Majuscules(const QString& t) { return QLocale().toUpper(t); }
QString Minuscules(const QString& t) { return QLocale().toLower(t); }
bool MemesTextesSansCasse(const QString& a, const QString& b) { return Majuscules(a) == Majuscules(b); }
// The upper- then lower-cased text: the characters it may be typed with.
QString Masque(const QString& t) { return Majuscules(t) + Minuscules(t); }

// A floating-point number as the user types it: blanks around it, a sign,
// digits with the decimal separator given, an exponent. Only finite values.
bool LireReel(QStringView texte, QChar separateurDecimal, double& valeur) {
  // std::from_chars knows neither blanks, a leading plus nor a local decimal separator, so the
  // text is first rebuilt in the form it accepts. Blanks go at the ends only; one between digits
  // is refused below.
  texte = texte.trimmed();
  QByteArray ascii;
  ascii.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte[i];
    // With a comma as separator, a dot matches no branch and the text is refused.
    if (c == separateurDecimal) {
      ascii.append('.');
    } else if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'e' || c == u'E') {
      ascii.append(static_cast<char>(c.unicode()));
    } else if (c == u'+' && (i == 0 || texte[i - 1] == u'e' || texte[i - 1] == u'E')) {
      // A leading plus is dropped because std::from_chars rejects it; the plus of an exponent is
      // kept.
      if (i != 0) ascii.append('+');
    } else {
      return false;
    }
  }
  if (ascii.isEmpty()) return false;
  double lu = 0;
  const auto [fin, erreur] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), lu);
  // The whole text must be consumed: "1.2.3" stops after "1.2" and is refused. A number too large
  // for a double is refused through erreur.
  if (erreur != std::errc() || fin != ascii.constData() + ascii.size() || !std::isfinite(lu)) return false;
  valeur = lu;
  return true;
}

QChar SeparateurDecimalUtilisateur() {
  const QString s = QLocale().decimalPoint();
  return s.isEmpty() ? QChar(u'.') : s[0];
}

// The reading of sequences and places: a number of units of diviseur
// minutes, with or without the thousands separators that their writing puts.
TResultatLectureDuree LireUnites(const QString& chaine, double diviseur, TypeDuree& duree) {
  QString texte = chaine;
  // Removed before LireReel, which takes no thousands separators. Their places are not checked.
  if (const QString milliers = QLocale().groupSeparator(); !milliers.isEmpty()) texte.remove(milliers);
  double nombre = 0;
  if (diviseur == 0 || !LireReel(texte, SeparateurDecimalUtilisateur(), nombre)) return Echec(chaine, duree);
  // Halves to even.
  const double minutes = std::nearbyint(nombre * diviseur);
  // A finite number can still overflow when multiplied by the divisor.
  if (!std::isfinite(minutes)) return Echec(chaine, duree);
  // The duration is thus a whole number of minutes: with units of 55 minutes, 1.5 gives 82.5 and
  // then 82, while 2.5 gives 137.5 and then 138.
  duree = minutes / 1440;
  return std::nullopt;
}

QString EcrireUnites(TypeDuree duree, double diviseur) {
  // A zero divisor means that the unit has not been set; the division below would have no meaning.
  if (diviseur == 0 || !std::isfinite(duree)) return {};
  // The minutes are not rounded before the division: 82 minutes in units of 55 are written as
  // 1.49.
  return Format(SFormatNombreDecimal, {DureeEnNombreDUnitesDecimal(duree, 1440) / diviseur});
}

// The groups of "number unit" of the hours readings, one at a time.
class LecteurGroupes {
 public:
  LecteurGroupes(const QString& chaine, const QString& masqueUnites, const QString& masqueSeparateur)
      : t_(chaine), unites_(masqueUnites), separateur_(masqueSeparateur) {}

  // Skips blanks and "(", takes the sign characters, skips blanks and "(".
  void LireDebut() {
    SauterBlancsEtParentheses();
    while (p_ < t_.size() && (t_[p_] == u'+' || t_[p_] == u'-')) signe_ += t_[p_++];
    // This second skip lets the reader take back "- 1h35", the form that DureeEnChaine gives a
    // negative duration.
    SauterBlancsEtParentheses();
  }
  bool Reste() const { return p_ < t_.size(); }
  // A lone minus makes the duration negative; "+-" or "--" does not.
  bool Negatif() const { return signe_ == u"-"; }

  struct Groupe {
    int64_t nombre = 0;
    // The number's digits do not fit a 32-bit integer.
    bool debordement = false;
    // Kept as a position rather than refused at once, because whether a separator is allowed
    // depends on the unit, which is read later.
    qsizetype separateur = -1;  // the first thousands separator met
    QString unite;
    qsizetype parenthese = -1;  // the first ")" after the unit
  };

  // Takes, in order, digits with separators, blanks, unit characters, then blanks and closing
  // parentheses. Each step may take nothing, so a foreign character yields an empty group and
  // leaves the position where it was; LireGroupesHoraires relies on its closed units to end the
  // loop then.
  Groupe LireGroupe() {
    Groupe g;
    QString chiffres;
    while (p_ < t_.size() && (EstChiffre(t_[p_]) || separateur_.contains(t_[p_]))) {
      if (EstChiffre(t_[p_])) {
        chiffres += t_[p_];
      } else if (g.separateur < 0) {
        g.separateur = p_;
      }
      ++p_;
    }
    bool ok = true;
    // No digits count as 0, which makes "h30" zero hours and thirty minutes.
    g.nombre = chiffres.isEmpty() ? 0 : chiffres.toInt(&ok);
    g.debordement = !ok;
    while (p_ < t_.size() && t_[p_] == u' ') ++p_;
    // The unit is the longest run of characters found in any unit text, in either case. With "h"
    // and "mn", "1hmn" therefore gives the single unit "hmn", which is unknown.
    const qsizetype debutUnite = p_;
    while (p_ < t_.size() && unites_.contains(t_[p_])) ++p_;
    g.unite = t_.mid(debutUnite, p_ - debutUnite);
    while (p_ < t_.size() && (t_[p_] == u' ' || t_[p_] == u')')) {
      // The position is kept for the caller, which accepts a closing parenthesis only at the end
      // of the text.
      if (t_[p_] == u')' && g.parenthese < 0) g.parenthese = p_;
      ++p_;
    }
    return g;
  }

  // "Caractère inattendu" for the character at the position, after the text before it.
  QString CaractereInattendu(qsizetype position) const {
    return Format(SCaractereInattendu, {QString(t_[position]), t_.left(position)});
  }

 private:
  static bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }
  void SauterBlancsEtParentheses() {
    while (p_ < t_.size() && (t_[p_] == u' ' || t_[p_] == u'(')) ++p_;
  }

  // References, not copies: the text and both masks must outlive the reader.
  const QString& t_;
  const QString& unites_;
  const QString& separateur_;
  qsizetype p_ = 0;
  QString signe_;
};

// A unit of the hours readings: its text, its worth in the reading's
// smallest unit, and (after the first unit) the text of a number above 59.
struct UniteHoraire {
  const QString& texte;
  int64_t valeur;
  // Null for the first unit, whose number has no upper limit; the test on i keeps it from being
  // read.
  const TexteRessource* nombreIncorrect;
};

// The groups of "number unit", largest unit first. Only the first unit may
// have thousands separators and a number above 59; a unit read closes itself
// and the units before it; a group without unit is of the last unit. inconnue
// gives the detail of an unknown unit.
template <class Inconnue>
TResultatLectureDuree LireGroupesHoraires(const QString& chaine, const QString& masqueUnites,
                                          const QString& masqueSeparateur, std::initializer_list<UniteHoraire> unites,
                                          double unitesParJour, Inconnue inconnue, TypeDuree& duree) {
  LecteurGroupes lecteur(chaine, masqueUnites, masqueSeparateur);
  lecteur.LireDebut();
  const UniteHoraire* const table = unites.begin();
  const size_t nombreUnites = unites.size();
  // The units closed: those before fermees.
  size_t fermees = 0;
  int64_t total = 0;
  while (lecteur.Reste()) {
    const LecteurGroupes::Groupe g = lecteur.LireGroupe();
    // "(1h30)" passes because nothing follows the parenthesis; "1h30) 5" is refused.
    if (g.parenthese >= 0 && lecteur.Reste()) return Echec(chaine, duree, lecteur.CaractereInattendu(g.parenthese));
    // A number too large for a count is no duration.
    if (g.debordement) return Echec(chaine, duree);
    size_t i = 0;
    // The first unit is tried apart from the others because it alone may carry thousands
    // separators.
    if (!MemesTextesSansCasse(g.unite, table[0].texte)) {
      if (g.separateur >= 0) return Echec(chaine, duree, lecteur.CaractereInattendu(g.separateur));
      i = 1;
      // The last unit also matches an empty text, so the 30 of "1h30" is taken as minutes even
      // when the minute unit is "mn".
      while (i < nombreUnites && !MemesTextesSansCasse(g.unite, table[i].texte) &&
             !(i == nombreUnites - 1 && g.unite.isEmpty())) {
        ++i;
      }
      if (i == nombreUnites) return Echec(chaine, duree, inconnue(g.unite));
    }
    // Refuses a repeated or larger unit, as in "30h2h". It also ends the loop on a foreign
    // character: in "1h30x" the x gives an empty group of the last unit, which 30 has already
    // closed.
    if (i < fermees) return Echec(chaine, duree);
    if (i > 0 && g.nombre >= 60) return Echec(chaine, duree, Format(*table[i].nombreIncorrect, {g.nombre}));
    // Each number fits 32 bits and the largest worth is 3600, so the sum stays well within 64
    // bits.
    total += g.nombre * table[i].valeur;
    fermees = i + 1;
  }
  // No group was read: the text is empty or holds nothing but blanks, signs and opening
  // parentheses.
  if (fermees == 0) return Echec(chaine, duree);
  // The sign applies to the whole sum: "-1h30" gives -90 / 1440, that is -0.0625 day.
  duree = static_cast<double>(lecteur.Negatif() ? -total : total) / unitesParJour;
  return std::nullopt;
}

}  // namespace

// --- Values

int64_t DureeEnNombreDUnites(TypeDuree duree, double unitesParJour) {
  const double arrondi = TMethodesMathematique::Arrondir(duree * unitesParJour, rmNearest);
  // NaN and values out of range must be settled before the cast, whose result would otherwise be
  // undefined.
  if (std::isnan(arrondi)) return 0;
  // 2^63 as a double: the first value beyond the 64-bit range.
  constexpr double kLimite = 9223372036854775808.0;
  if (arrondi >= kLimite) return std::numeric_limits<int64_t>::max();
  // The lower limit is the opposite of the upper one, not the smallest 64-bit integer, so the
  // formatters can take std::abs of any result.
  if (arrondi <= -kLimite) return -std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(arrondi);
}

double DureeEnNombreDUnitesDecimal(TypeDuree duree, double unitesParJour) { return duree * unitesParJour; }

void NombreDUnitesEnDuree(TypeDuree& duree, double unitesParJour, int64_t nombre) {
  duree = static_cast<double>(nombre) / unitesParJour;
}

void NombreDUnitesEnDureeDecimal(TypeDuree& duree, double unitesParJour, double nombre) {
  duree = nombre / unitesParJour;
}

int32_t NombreDeDureesDansDuree(TypeDuree duree, TypeDuree diviseur) {
  if (diviseur == 0) return 2147483647;
  return TMethodesMathematique::DoubleEnEntier(duree / diviseur, rmDown);
}

// The margin keeps a tiny negative remainder of a calculation, such as -1e-13, from being shown
// with a minus sign.
bool EstDureeNegative(TypeDuree duree) { return duree < kSeuilNegatif; }
bool EstNaN(TypeDuree duree) { return std::isnan(duree); }
bool EstInfinie(TypeDuree duree) { return std::isinf(duree); }
bool EstPlusInfini(TypeDuree duree) { return std::isinf(duree) && duree > 0; }
bool EstMoinsInfini(TypeDuree duree) { return std::isinf(duree) && duree < 0; }

TypeDuree DureeMinutesEnDureeCentiemes(TypeDuree duree) {
  // The infinities also leave here, through the test on the magnitude.
  if (std::isnan(duree) || std::fabs(duree) > kMaxMinutesEnCentiemes) return duree;
  const double q = duree * 5760;  // quarter-minutes
  // Blocks of three minutes are 12 quarter-minutes long. Rounding down keeps b from 0 up to 12 for
  // negative durations too: minus 1 minute gives q = -4, c = -1 and b = 8.
  const double c = std::floor(q / 12);
  const double b = q - 12 * c;
  double d;
  // Maps the 12 quarter-minutes of a block onto 20 quarters of a hundredth. Around whole minutes
  // the pieces have slope 1; those from 3 to 4 and from 8 to 9 have slope 5 and absorb the
  // difference. The pieces meet at their ends, so rounding noise in q causes no jump.
  if (b < 3) {
    d = b;
  } else if (b < 4) {
    d = 5 * b - 12;
  } else if (b < 8) {
    d = b + 4;
  } else if (b < 9) {
    d = 5 * b - 28;
  } else {
    d = b + 8;
  }
  // 80 minutes give q = 320, c = 26, b = 8 and d = 12, so 532 quarters of a hundredth, which is
  // 1.33 hours.
  return (d + 20 * c) / 9600;
}

TypeDuree DureeCentiemesEnDureeMinutes(TypeDuree duree) {
  if (std::isnan(duree) || std::fabs(duree) > kMaxCentiemesEnMinutes) return duree;
  const double q = duree * 9600;  // quarters of a hundredth of an hour
  const double c = std::floor(q / 20);
  const double b = q - 20 * c;
  double d;
  // The same pieces with the axes exchanged, so the steep ones now have slope 1/5. Their limits
  // must change together with those of DureeMinutesEnDureeCentiemes, or a text would no longer
  // read back as its duration.
  if (b < 3) {
    d = b;
  } else if (b < 8) {
    d = (b + 12) / 5;
  } else if (b < 12) {
    d = b - 4;
  } else if (b < 17) {
    d = (b + 28) / 5;
  } else {
    d = b - 8;
  }
  // 1.33 hours give q = 532, c = 26, b = 12 and d = 8, so 320 quarter-minutes, which is 80
  // minutes.
  return (d + 12 * c) / 5760;
}

int64_t DureeEnCentiemesDHeure(TypeDuree duree) {
  return DureeEnNombreDUnites(DureeMinutesEnDureeCentiemes(duree), 2400);
}

const TypeParametresDurees& ParametresDurees() {
  // Built at the first call and kept until the program ends, so callers may hold the reference.
  static const TypeParametresDurees parametres{u"h"_qs, u"mn"_qs, u"s"_qs};
  return parametres;
}

QString TEchecChaineEnDuree::Message() const {
  QString message = Format(SChaineEnDureeImpossible, {Chaine});
  if (!Detail.isEmpty()) message += u' ' + Detail;
  return message;
}

// --- Hours and minutes

TFormateurDureeEnHeuresEtMinutes::TFormateurDureeEnHeuresEtMinutes(const QString& uniteHeures,
                                                                   const QString& uniteMinutes,
                                                                   const QString& separateurMilliers)
    : FUniteHeures(uniteHeures),
      FUniteMinutes(uniteMinutes),
      FSeparateurMilliers(separateurMilliers),
      FMasqueUnites(Masque(uniteHeures) + Masque(uniteMinutes)),
      FMasqueSeparateurMilliers(Masque(separateurMilliers)) {}

QString TFormateurDureeEnHeuresEtMinutes::DureeEnChaine(TypeDuree duree) const {
  if (!std::isfinite(duree)) return {};
  // The total is rounded before it is split: 59.6 minutes become 60 and give one hour and 00, not
  // 60 minutes.
  const int64_t m = std::abs(DureeEnNombreDUnites(duree, 1440));
  const QString texte = GrouperChiffres(QString::number(m / 60), FSeparateurMilliers) + FUniteHeures +
                        DeuxChiffresDuree(m % 60) + FUniteMinutes;
  // The sign is taken from the duration because m has lost it.
  return EstDureeNegative(duree) ? Format(SDureeNegative, {texte}) : texte;
}

TResultatLectureDuree TFormateurDureeEnHeuresEtMinutes::TryChaineEnDuree(const QString& chaine,
                                                                         TypeDuree& duree) const {
  const auto inconnue = [this](const QString& unite) {
    // Without a minute unit, the hour unit merely separates two numbers, and the message names it
    // as such.
    if (FUniteMinutes.isEmpty()) return Format(SSeparateurHoraireInconnu, {unite, FUniteHeures});
    return Format(SUniteInconnueDeux, {unite, FUniteHeures, FUniteMinutes});
  };
  return LireGroupesHoraires(chaine, FMasqueUnites, FMasqueSeparateurMilliers,
                             {{FUniteHeures, 60, nullptr}, {FUniteMinutes, 1, &SNombreMinutesIncorrect}}, 1440,
                             inconnue, duree);
}

// --- Hours, minutes and seconds

TFormateurDureeEnHeuresEtMinutesEtSecondes::TFormateurDureeEnHeuresEtMinutesEtSecondes(
    const QString& uniteHeures, const QString& uniteMinutes, const QString& uniteSecondes,
    const QString& separateurMilliers)
    : FUniteHeures(uniteHeures),
      FUniteMinutes(uniteMinutes),
      FUniteSecondes(uniteSecondes),
      FSeparateurMilliers(separateurMilliers),
      FMasqueUnites(Masque(uniteHeures) + Masque(uniteMinutes) + Masque(uniteSecondes)),
      FMasqueSeparateurMilliers(Masque(separateurMilliers)) {}

QString TFormateurDureeEnHeuresEtMinutesEtSecondes::DureeEnChaine(TypeDuree duree) const {
  if (!std::isfinite(duree)) return {};
  // One rounded count feeds the three parts, so seconds never show as 60: 3725 gives 1, 02 and 05.
  const int64_t s = std::abs(DureeEnNombreDUnites(duree, 86400));
  const QString texte = GrouperChiffres(QString::number(s / 3600), FSeparateurMilliers) + FUniteHeures + u' ' +
                        DeuxChiffresDuree(s % 3600 / 60) + FUniteMinutes + u' ' + DeuxChiffresDuree(s % 60) +
                        FUniteSecondes;
  return EstDureeNegative(duree) ? Format(SDureeNegative, {texte}) : texte;
}

TResultatLectureDuree TFormateurDureeEnHeuresEtMinutesEtSecondes::TryChaineEnDuree(const QString& chaine,
                                                                                   TypeDuree& duree) const {
  const auto inconnue = [this](const QString& unite) {
    return Format(SUniteInconnueTrois, {unite, FUniteHeures, FUniteMinutes, FUniteSecondes});
  };
  // A number without unit goes to the last entry: "1h 5" is 3605 seconds.
  return LireGroupesHoraires(chaine, FMasqueUnites, FMasqueSeparateurMilliers,
                             {{FUniteHeures, 3600, nullptr},
                              {FUniteMinutes, 60, &SNombreMinutesIncorrect},
                              {FUniteSecondes, 1, &SNombreSecondesIncorrect}},
                             86400, inconnue, duree);
}

// --- Decimal hours, hours and hundredths

TFormateurDureeEnNombreDecimalDHeures::TFormateurDureeEnNombreDecimalDHeures(const QString& separateurMilliers)
    : FSeparateurMilliers(separateurMilliers), FMasqueSeparateurMilliers(Masque(separateurMilliers)) {}

QString TFormateurDureeEnNombreDecimalDHeures::DureeEnChaine(TypeDuree duree) const {
  if (!std::isfinite(duree)) return {};
  // Grouping works on the finished text and leaves the decimals alone. A negative duration keeps
  // the plain minus of the number, which LireReel accepts.
  return GrouperChiffres(Format(SFormatHeuresDecimales, {duree * 24}), FSeparateurMilliers);
}

TResultatLectureDuree TFormateurDureeEnNombreDecimalDHeures::TryChaineEnDuree(const QString& chaine,
                                                                              TypeDuree& duree) const {
  QString texte = chaine;
  if (!FSeparateurMilliers.isEmpty()) texte.remove(FSeparateurMilliers);
  double heures = 0;
  if (!LireReel(texte, SeparateurDecimalUtilisateur(), heures)) return Echec(chaine, duree);
  duree = heures / 24;
  return std::nullopt;
}

QString TFormateurDureeEnHeuresEtCentiemes::DureeEnChaine(TypeDuree duree) const {
  // NaN and the infinities pass through the mapping unchanged and come out of the base as an empty
  // text.
  return TFormateurDureeEnNombreDecimalDHeures::DureeEnChaine(DureeMinutesEnDureeCentiemes(duree));
}

TResultatLectureDuree TFormateurDureeEnHeuresEtCentiemes::TryChaineEnDuree(const QString& chaine,
                                                                           TypeDuree& duree) const {
  TResultatLectureDuree echec = TFormateurDureeEnNombreDecimalDHeures::TryChaineEnDuree(chaine, duree);
  // The base has read hundredths; they are mapped to minutes only after a success, so a failure
  // keeps its NaN.
  if (!echec) duree = DureeCentiemesEnDureeMinutes(duree);
  return echec;
}

QString TFormateurDureeEnHeuresEtCentiemesMinimise::DureeEnChaine(TypeDuree duree) const {
  // Tested here because DureeEnCentiemesDHeure turns NaN into 0, which would be shown as a real
  // duration.
  if (!std::isfinite(duree)) return {};
  return Format(u"%g", {static_cast<double>(DureeEnCentiemesDHeure(duree)) / 100});
}

// --- Sequences and places

QString TFormateurDureeEnSequences::DureeEnChaine(TypeDuree duree) const { return EcrireUnites(duree, FDureeSequence); }

TResultatLectureDuree TFormateurDureeEnSequences::TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const {
  return LireUnites(chaine, FDureeSequence, duree);
}

QString TFormateurDureeEnPlaces::DureeEnChaine(TypeDuree duree) const {
  // The conversion comes before the product, which could overflow in 32 bits. With 2 places of 60
  // minutes, 90 minutes give 0.75; a zero setting makes the product 0 and the text empty.
  return EcrireUnites(duree, static_cast<double>(FDureePlace) * FNombrePlace);
}

TResultatLectureDuree TFormateurDureeEnPlaces::TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const {
  // Must be the same product as in DureeEnChaine for a text to be read in the units it was written
  // in.
  return LireUnites(chaine, static_cast<double>(FDureePlace) * FNombrePlace, duree);
}

// --- Debug text

QString TFormateurDureePourDebogage::DureeEnChaine(TypeDuree duree) const {
  if (std::isnan(duree)) return SNaN.Charger();
  if (std::isinf(duree)) return duree > 0 ? SPlusInfini.Charger() : SMoinsInfini.Charger();
  // The dot replaces the user's separator so that the text reads the same in any locale;
  // TryChaineEnDuree expects it.
  QString texte = Format(u"%g", {duree}).replace(QLocale().decimalPoint(), u"."_qs);
  if (std::fabs(duree) > kMaxDecompositionDebogage) return texte + u' ' + SJours.Charger();
  texte += u' ' + SSoit.Charger();
  const int64_t ms = DureeEnNombreDUnites(duree, 86400000);
  // Less than half a millisecond leaves no part to list, so the zero is written out, without a
  // sign.
  if (ms == 0) return texte + u' ' + SZeroMilliseconde.Charger();
  if (EstDureeNegative(duree)) texte += u'-';
  // The parts of the magnitude, each with its singular and plural.
  struct Partie {
    int64_t valeur;
    const TexteRessource& singulier;
    const TexteRessource& pluriel;
  };
  const int64_t absolu = std::abs(ms);
  // Each part is the remainder of the larger unit divided by its own: 1.5 days are 129600000 ms,
  // giving 1 day and a remainder of 43200000 ms, which is 12 hours.
  const Partie parties[] = {
      {absolu / 86400000, SJour, SJours},
      {absolu % 86400000 / 3600000, SHeure, SHeures},
      {absolu % 3600000 / 60000, SMinute, SMinutes},
      {absolu % 60000 / 1000, SSeconde, SSecondes},
      {absolu % 1000, SMilliseconde, SMillisecondes},
  };
  for (const Partie& p : parties) {
    // Zero parts are left out; since ms is not 0, at least one part remains.
    if (p.valeur == 0) continue;
    texte += u' ' + QString::number(p.valeur) + u' ' + (p.valeur == 1 ? p.singulier : p.pluriel).Charger();
  }
  return texte;
}

TResultatLectureDuree TFormateurDureePourDebogage::TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const {
  // The special texts are compared before the cut at the first blank, which would reduce "+
  // infini" to "+". Here NaN is a successful reading, so success must be judged by the returned
  // value, not by the duration.
  if (chaine == SNaN.Charger()) {
    duree = std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
  }
  if (chaine == SPlusInfini.Charger() || chaine == SMoinsInfini.Charger()) {
    duree = chaine == SPlusInfini.Charger() ? std::numeric_limits<double>::infinity()
                                            : -std::numeric_limits<double>::infinity();
    return std::nullopt;
  }
  const qsizetype blanc = chaine.indexOf(u' ');
  double jours = 0;
  // What follows the first blank is ignored: "1.5 soit 1 jour 12 heures" reads as 1.5 without its
  // decomposition being checked.
  if (!LireReel(blanc < 0 ? QStringView(chaine) : QStringView(chaine).left(blanc), u'.', jours)) {
    return Echec(chaine, duree);
  }
  duree = jours;
  return std::nullopt;
}

}  // namespace orvane
