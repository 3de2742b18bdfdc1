/*
 * Holds the date rules of a calendar and draws its month grid as an HTML table. Dates are day
 * counts whose fraction is the time of day; rules are compared on whole days, while changes of
 * month or year put the fraction back. Typed text goes through TexteVersDate and then
 * CorrigerDate, whose code MessageRefusDate turns into a message. ConstruireHTML and DateCellule
 * both place days through PremierJourGrille, so a cell's index and the day drawn there agree. The
 * functions keep no state: rules, settings and current date come in as arguments.
 */
#include "ui/forms/choix/calendrier_dates.h"

#include "foundation/base/format.h"
#include "foundation/values/format_date_time.h"
#include "ui/drawing/css_html.h"

#include <QDate>

#include <array>
#include <cmath>

namespace orvane {

namespace {

constexpr TColor kGrisNeutre = CouleurRGB(0x6B6E77);
constexpr TColor kGrisInterdit = CouleurRGB(0xE2E2E2);
constexpr TColor kGrisPasse = CouleurRGB(0xF8F8F8);

// Day 0 of a TDateTime: 1 is 31 December 1899 and 2 is 1 January 1900.
const QDate kOrigine(1899, 12, 30);

QDate VersQDate(TDateTime date) { return kOrigine.addDays(NumeroJour(date)); }
// Gives a whole day without time, so callers that must keep the time add Fraction back.
TDateTime DepuisQDate(const QDate& jour) { return static_cast<TDateTime>(kOrigine.daysTo(jour)); }
// Truncates towards zero like NumeroJour, so the two parts add up to the date again even before
// day 0: -1.25 gives -1 and -0.25.
double Fraction(TDateTime date) { return date - std::trunc(date); }

// The positions of day, month and year in the short date format (0 to 2).
struct OrdreChamps {
  int jour = 0;
  int mois = 1;
  int annee = 2;
};
// Ranks the fields by where their letter first occurs: "yyyy-mm-dd" has y at 0, m at 5 and d at 8,
// giving year 0, month 1, day 2. A missing letter counts as standing at the end, and ties follow
// the order day, month, year. The ranks are therefore always 0, 1 and 2 once each, which lets
// TexteVersDate index its three parts with them.
OrdreChamps OrdreDuFormat(const QString& format) {
  const QString f = format.toLower();
  std::array<std::pair<qsizetype, int*>, 3> champs{};
  OrdreChamps ordre;
  auto position = [&](QChar c) {
    const qsizetype p = f.indexOf(c);
    return p < 0 ? f.size() : p;
  };
  champs[0] = {position(u'd'), &ordre.jour};
  champs[1] = {position(u'm'), &ordre.mois};
  champs[2] = {position(u'y'), &ordre.annee};
  std::array<qsizetype, 3> positions{champs[0].first, champs[1].first, champs[2].first};
  for (std::size_t i = 0; i < 3; ++i) {
    int rang = 0;
    for (std::size_t j = 0; j < 3; ++j)
      if (positions[j] < positions[i] || (positions[j] == positions[i] && j < i)) ++rang;
    *champs[i].second = rang;
  }
  return ordre;
}

bool LireNombre(QStringView texte, int& valeur) {
  const QStringView t = texte.trimmed();
  // Four digits at most keep the value within 9999, so it cannot overflow.
  if (t.isEmpty() || t.size() > 4) return false;
  valeur = 0;
  for (const QChar c : t) {
    // Signs and digits outside ASCII are refused. The digits read so far stay in valeur: "12a"
    // fails and leaves 12, so use it only after true.
    if (c < u'0' || c > u'9') return false;
    valeur = valeur * 10 + (c.unicode() - u'0');
  }
  return true;
}

}  // namespace

TypeStyleDateMarquees StyleDateMarqueeParDefaut() { return {0, kGrisNeutre, CouleurRGB(0xC5C5C5), 1}; }

int64_t NumeroJour(TDateTime date) { return static_cast<int64_t>(std::trunc(date)); }

bool AjouterDateInterdite(TReglesDates& regles, TDateTime date) {
  // Stored without the time, because the lookups search for a whole day and would miss a date with
  // a fraction.
  return regles.DatesInterdites.Add(static_cast<TDateTime>(NumeroJour(date)));
}

// Both ends are included whatever their time: 45000.5 to 45002.25 adds 45000, 45001 and 45002.
void AjouterDatesInterdites(TReglesDates& regles, TDateTime premiere, TDateTime derniere) {
  for (int64_t jour = NumeroJour(premiere); static_cast<TDateTime>(jour) <= derniere; ++jour)
    regles.DatesInterdites.Add(static_cast<TDateTime>(jour));
}

void AjouterJourInterdit(TReglesDates& regles, int jour) {
  // Bit n stands for the day whose DayOfWeek is n + 1, as the tests below read it. Other values
  // are ignored, which also keeps the shift in range.
  if (jour >= 0 && jour <= 6) regles.JoursInterdits |= static_cast<TbsDaysOfWeeks>(1u << jour);
}

bool EstDateInterdite(const TReglesDates& regles, TDateTime date) {
  const int64_t jour = NumeroJour(date);
  // A bound of 0 means no bound. Whole days are compared, so the day of each bound is itself
  // allowed, whatever time the bound carries.
  if (regles.DateMin != 0 && jour < NumeroJour(regles.DateMin)) return true;
  if (regles.DateMax != 0 && jour > NumeroJour(regles.DateMax)) return true;
  if ((regles.JoursInterdits & (1u << (DayOfWeek(date) - 1))) != 0) return true;
  return regles.DatesInterdites.Contains(static_cast<TDateTime>(jour));
}

// Tests the rules in the same order as EstDateInterdite and reports the first one broken: 1 for
// the bounds, 2 for the weekday, 3 for a listed day, 0 for none. Past a bound the answer is that
// bound; for 2 and 3 it is dateCourante. An accepted date comes back with its time.
TDateCorrigee CorrigerDate(const TReglesDates& regles, TDateTime date, TDateTime dateCourante) {
  const int64_t jour = NumeroJour(date);
  if (regles.DateMin != 0 && jour < NumeroJour(regles.DateMin)) return {regles.DateMin, 1};
  if (regles.DateMax != 0 && jour > NumeroJour(regles.DateMax)) return {regles.DateMax, 1};
  if ((regles.JoursInterdits & (1u << (DayOfWeek(date) - 1))) != 0) return {dateCourante, 2};
  if (regles.DatesInterdites.Contains(static_cast<TDateTime>(jour))) return {dateCourante, 3};
  return {date, 0};
}

// Gives the day number of the top left cell, where 1 is the first of the month and 0 the day
// before it. DayOfWeek counts from 1 and premierJourSemaine from 0, so b is one more than the
// cells before the first, modulo 7. With w = 4 and a week starting at 1, b is 3 and the grid
// starts at -1, two cells before the first. When b is 0 six cells precede it, hence -5.
int PremierJourGrille(TDateTime premierDuMois, TbsDaysOfWeek premierJourSemaine) {
  const int w = DayOfWeek(premierDuMois);
  const int b = (w - static_cast<int>(premierJourSemaine) + 7) % 7;
  return b >= 1 ? 2 - b : -5;
}

TDateTime DateCellule(TDateTime premierDuMois, TbsDaysOfWeek premierJourSemaine, int indice) {
  const TDateTime premier = static_cast<TDateTime>(NumeroJour(premierDuMois));
  // indice counts cells from 0 at the top left: in a grid starting at -1, index 2 gives the first
  // of the month.
  return premier + PremierJourGrille(premier, premierJourSemaine) + indice - 1;
}

TDateTime PremierDuMois(TDateTime date) {
  const QDate jour = VersQDate(date);
  return DepuisQDate(QDate(jour.year(), jour.month(), 1));
}

std::vector<TMoisListe> ListeMois(TypeModeAffichageMois mode, TDateTime date, TDateTime dateMin, TDateTime dateMax,
                                  const TFormatSettings& reglages) {
  std::vector<TMoisListe> mois;
  auto nom = [&](const QDate& d) { return reglages.LongMonthNames[static_cast<std::size_t>(d.month() - 1)]; };
  // Needs both bounds; with one missing, this mode falls through to the list for the year of date.
  // From 15 November 2023 to 10 February 2024 it gives four months, and the names carry the year
  // since the list may span several.
  if (mode == MAM_TousEntreMinEtMax && dateMin != 0 && dateMax != 0) {
    const QDate fin = VersQDate(dateMax);
    for (QDate d = VersQDate(PremierDuMois(dateMin)); d <= fin && d.isValid(); d = d.addMonths(1))
      mois.push_back({DepuisQDate(d), nom(d) + u' ' + QString::number(d.year())});
    return mois;
  }
  const QDate jour = VersQDate(date);
  const int annee = jour.year();
  int premier = 1;
  int dernier = 12;
  // A bound trims the list only when it falls in the year shown: a minimum of 15 March makes that
  // year start at March, while other years start at January.
  if (dateMin != 0 && VersQDate(dateMin).year() == annee) premier = VersQDate(dateMin).month();
  if (dateMax != 0 && VersQDate(dateMax).year() == annee) dernier = VersQDate(dateMax).month();
  for (int m = premier; m <= dernier; ++m) {
    const QDate d(annee, m, 1);
    mois.push_back({DepuisQDate(d), nom(d)});
  }
  return mois;
}

int IndiceDuMois(const std::vector<TMoisListe>& mois, TDateTime date) {
  if (mois.empty()) return -1;
  const QDate jour = VersQDate(date);
  for (std::size_t i = 0; i < mois.size(); ++i) {
    const QDate d = VersQDate(mois[i].Premier);
    if (d.year() == jour.year() && d.month() == jour.month()) return static_cast<int>(i);
  }
  const QDate premier = VersQDate(mois.front().Premier);
  // Reached when the month is not in the list. For a list from March to June 2024, September 2024
  // selects the last entry and January 2024 the first.
  if (premier.year() < jour.year() || jour.month() >= premier.month()) return static_cast<int>(mois.size()) - 1;
  return 0;
}

TDateTime DateDuMoisChoisi(TDateTime date, TDateTime moisChoisi) {
  const QDate jour = VersQDate(date);
  const QDate cible = VersQDate(moisChoisi);
  if (jour.year() == cible.year() && jour.month() == cible.month()) return date;
  // QDate shortens the day when the target month is too short: 31 March 2024 moved to February
  // 2025 becomes 29 February 2024, then 28 February 2025.
  const QDate d = jour.addMonths(cible.month() - jour.month()).addYears(cible.year() - jour.year());
  return DepuisQDate(d) + Fraction(date);
}

std::optional<TDateTime> DateDeAnneeChoisie(TDateTime date, double annee) {
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(annee >= 1761 && annee <= 9999)) return std::nullopt;
  const QDate jour = VersQDate(date);
  const int cible = static_cast<int>(std::lround(annee));
  // An empty result also means that the year does not change, so the caller has nothing to apply.
  if (cible == jour.year()) return std::nullopt;
  return DepuisQDate(jour.addYears(cible - jour.year())) + Fraction(date);
}

bool TexteVersDate(QStringView texte, const TFormatSettings& reglages, TDateTime& date) {
  if (reglages.DateSeparator.isEmpty()) return false;
  const QList<QStringView> parties = texte.split(reglages.DateSeparator);
  if (parties.size() != 3) return false;
  const OrdreChamps ordre = OrdreDuFormat(reglages.ShortDateFormat);
  int jour = 0;
  int mois = 0;
  int annee = 0;
  if (!LireNombre(parties[ordre.jour], jour) || !LireNombre(parties[ordre.mois], mois) ||
      !LireNombre(parties[ordre.annee], annee))
    return false;
  // The length typed decides, not the value: "24" is completed, "0024" stays year 24. The hundred
  // years start 50 before the current one: in 2024 base is 1974, so 74 gives 1974, while 73 first
  // gives 1973, which is below base, and becomes 2073.
  if (parties[ordre.annee].trimmed().size() <= 2) {
    const int base = QDate::currentDate().year() - 50;
    annee += base - base % 100;
    if (annee < base) annee += 100;
  }
  return TryEncodeDate(annee, mois, jour, date);
}

// Reads four characters at the place of the first y in the format, so text and format must line
// up: with "dd/mm/yyyy", "12/05/2024" passes and "12/05/202" is too short. The floor of 1900 holds
// back years such as 0202 while they are being typed.
bool AnneeSaisieComplete(QStringView texte, QStringView formatAffichage) {
  const qsizetype debut = formatAffichage.indexOf(u'y', 0, Qt::CaseInsensitive);
  if (debut < 0 || debut + 4 > texte.size()) return false;
  int annee = 0;
  return LireNombre(texte.mid(debut, 4), annee) && annee >= 1900;
}

int CodeRefusTexte(const TReglesDates& regles, QStringView texte, const TFormatSettings& reglages,
                   TDateTime dateCourante) {
  TDateTime date = 0;
  // 4 extends the codes of CorrigerDate, which stop at 3; 0 means that the text is accepted.
  if (!TexteVersDate(texte, reglages, date)) return 4;
  return CorrigerDate(regles, date, dateCourante).Code;
}

QString MessageRefusDate(int code, const TReglesDates& regles, QStringView texte, QStringView formatAffichage,
                         const TFormatSettings& reglages) {
  switch (code) {
    case 1:
      return Format(SDateHorsBornes, {FormatDateTime(formatAffichage, regles.DateMin, reglages),
                                      FormatDateTime(formatAffichage, regles.DateMax, reglages)});
    case 2: {
      // The code does not carry the date, so the text is read again to name its weekday; the name
      // stays empty if it cannot be read.
      TDateTime date = 0;
      const bool lu = TexteVersDate(texte, reglages, date);
      const QString nom = lu ? reglages.LongDayNames[static_cast<std::size_t>(DayOfWeek(date) - 1)] : QString();
      return Format(SJourSemaineInterdit, {nom});
    }
    case 3: return Format(SDateNonAutorisee, {});
    // Takes 4 but also 0, so call this only for a text that was refused.
    default: return Format(SFormatDateInvalide, {});
  }
}

QString ConstruireHTML(const TEtatGrilleCalendrier& etat, const TFormatSettings& reglages) {
  const int f = static_cast<int>(etat.PremierJourSemaine);
  QString html = u"<table style=\"width: 100%; text-align: center;\"><tr>"_qs;
  for (int i = 0; i < 7; ++i) {
    // Turns the column into a weekday index from 0, the same one the bits of JoursInterdits use:
    // with f = 1 the columns run 1 to 6, then 0.
    const int jour = (i + f) % 7;
    const QString& nom = reglages.ShortDayNames[static_cast<std::size_t>(jour)];
    if ((etat.Regles.JoursInterdits & (1u << jour)) != 0)
      html += Format(u"<td style=\"color: %d;\">%s</td>", {kGrisInterdit, nom});
    else
      html += Format(u"<td style=\"color: black;\">%s</td>", {nom});
  }
  html += u"</tr>"_qs;

  const TDateTime premier = PremierDuMois(etat.Date);
  const QDate debutMois = VersQDate(premier);
  const int joursDuMois = debutMois.daysInMonth();
  const int k = PremierJourGrille(premier, etat.PremierJourSemaine);
  const int64_t selection = NumeroJour(etat.Date);
  const int64_t aujourdhui = NumeroJour(etat.Maintenant);
  for (int ligne = 0; ligne < 6; ++ligne) {
    html += u"<tr>"_qs;
    for (int colonne = 0; colonne < 7; ++colonne) {
      // Runs past both ends of the month; cells below 1 or above joursDuMois show days of the
      // neighbouring months. Six rows are enough for at most 6 leading cells and 31 days.
      const int numero = k + 7 * ligne + colonne;
      const TDateTime date = premier + numero - 1;
      const int64_t jour = NumeroJour(date);
      const bool dansMois = numero >= 1 && numero <= joursDuMois;
      const bool interdite = EstDateInterdite(etat.Regles, date);
      const auto marque = etat.DatesMarquees.find(jour);
      const bool marquee = marque != etat.DatesMarquees.end();

      // The order of the tests below sets which style wins. A marked day replaces the plain frame,
      // and a selected day changes text and fill but keeps the marked border. A forbidden day
      // ignores both marking and selection and takes just the grey text. Today's border comes last
      // and replaces any other border colour.
      TColor fond = clNone;
      TColor bordure = clNone;
      TColor texte = etat.CouleurTexte;
      TFontStyles styles = 0;
      int largeur = 0;
      if (etat.GriserJoursPasses && jour < aujourdhui)
        fond = kGrisPasse;
      else if (etat.EncadrerCellules)
        bordure = etat.CouleurClaire;
      if (marquee && !interdite) {
        bordure = marque->second.CouleurBordure;
        largeur = marque->second.LargeurBordure;
      }
      if (jour == selection && !interdite) {
        texte = clHighlightText;
        fond = clHighlight;
      } else if (interdite) {
        texte = kGrisInterdit;
      } else if (marquee) {
        texte = marque->second.FontCouleur;
        // A marked day outside the month keeps its own style and gains italics, like the unmarked
        // days there.
        styles = marque->second.FontStyles | (dansMois ? 0 : fsItalic);
      } else if (!dansMois) {
        texte = kGrisNeutre;
        styles = fsItalic;
      }
      if (jour == aujourdhui && !etat.GriserJoursPasses) bordure = kGrisNeutre;

      // Taken from the date, since numero may be -1 or 33 in a neighbouring month.
      const QString numeroJour = QString::number(VersQDate(date).day());
      const QString contenu = fond == clNone ? Format(u"<div style=\"margin: 1px;\">%s</div>", {numeroJour})
                                             : Format(u"<div style=\"margin: 1px; background-color:%s;\">%s</div>",
                                                      {CouleurVersCSS(fond), numeroJour});
      // The id is the whole day number, the same key as in DatesMarquees, so a cell can be traced
      // back to its date. The fill sits on the inner div, inside its margin, while text colour and
      // border belong to the cell.
      html += Format(u"<td id=\"%d\" border=\"%d\" style=\"%s %s\">%s</td>",
                     {jour, largeur, CtrlColorsVersCSS(TCtrlColors::CreateMulti(clNone, texte, bordure)),
                      StylePoliceVersCSS(styles), contenu});
    }
    html += u"</tr>"_qs;
  }
  html += u"</table>"_qs;
  return html;
}

}  // namespace orvane
