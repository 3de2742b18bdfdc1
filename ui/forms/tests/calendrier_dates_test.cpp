/*
 * Pins down the calendar's date rules and its HTML month grid without creating a widget. Dates are
 * day counts with the time as a fraction, and the tests keep adding fractions to show where the
 * time is ignored and where it is kept. The rules in TReglesDates feed correction, refusal codes
 * and messages for typed text, and the greying of grid cells. The grid tests build HTML from a
 * state object, read the cells back with a regular expression and compare them by day number.
 * Expected month names and messages are French and depend on the regional settings in force.
 */
#include "ui/forms/choix/calendrier_dates.h"

#include "foundation/values/masque_saisie.h"
#include "ui/drawing/css_html.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace orvane {
namespace {

TDateTime Jour(int annee, int mois, int jour) { return EncodeDate(annee, mois, jour); }

// Day 0 is 30 December 1899, so 1 January 1900 is day 2. Adding 0.99 of a day must not round up:
// 2.99 still gives 2.
TEST(CalendrierDates, NumeroJourCompteLesJoursDepuisLeTrenteDecembre1899SansLHeure) {
  struct Cas {
    int annee, mois, jour;
    int64_t numero;
  };
  for (const Cas& c : {Cas{1899, 12, 30, 0}, Cas{1900, 1, 1, 2}, Cas{2000, 1, 1, 36526}, Cas{2024, 1, 1, 45292},
                       Cas{2026, 12, 14, 46370}}) {
    EXPECT_EQ(NumeroJour(Jour(c.annee, c.mois, c.jour)), c.numero) << c.annee;
    EXPECT_EQ(NumeroJour(Jour(c.annee, c.mois, c.jour) + 0.99), c.numero) << c.annee;
  }
}

TEST(CalendrierDates, LaPremiereCelluleEstLePremierJourDeSemaineEtLe1erTombeDansLaPremiereLigne) {
  // Seven consecutive months start on seven different weekdays.
  for (int mois = 3; mois <= 9; ++mois) {
    const TDateTime premier = Jour(2025, mois, 1);
    for (int f = 0; f < 7; ++f) {
      const auto jourSemaine = static_cast<TbsDaysOfWeek>(f);
      // k is the day of the month that falls in the first cell, counted so that 1 is the first of
      // the month and 0 the day before it. It runs from -5, when six days of the previous month
      // come first, to 1, when none do.
      const int k = PremierJourGrille(premier, jourSemaine);
      EXPECT_GE(k, -5) << mois << ' ' << f;
      EXPECT_LE(k, 1) << mois << ' ' << f;
      // DayOfWeek counts from 1 while the enumeration counts from 0, hence f + 1.
      EXPECT_EQ(DayOfWeek(DateCellule(premier, jourSemaine, 0)), f + 1) << mois << ' ' << f;
      EXPECT_EQ(DateCellule(premier, jourSemaine, 0), premier + k - 1);
    }
  }
  // June 2025 starts on a Sunday, September 2025 on a Monday.
  EXPECT_EQ(PremierJourGrille(Jour(2025, 6, 1), TbsDaysOfWeek::Mon), -5);
  // With Monday first, the -5 above puts Monday 26 May in the first cell: 1 June - 5 - 1. With
  // Sunday first, 1 June itself takes that cell.
  EXPECT_EQ(PremierJourGrille(Jour(2025, 6, 1), TbsDaysOfWeek::Sun), 1);
  EXPECT_EQ(PremierJourGrille(Jour(2025, 9, 1), TbsDaysOfWeek::Mon), 1);
  // One day of the previous month is shown, so the first cell is Sunday 31 August.
  EXPECT_EQ(PremierJourGrille(Jour(2025, 9, 1), TbsDaysOfWeek::Sun), 0);
  // Cell 41 is the last of the six weeks: 26 May plus 41 days is 6 July. The half day in the input
  // must not reach the result.
  EXPECT_EQ(DateCellule(Jour(2025, 6, 1) + 0.5, TbsDaysOfWeek::Mon, 41), Jour(2025, 7, 6));
}

// One rule of each kind, shared by the correction test and the typed text test: a range from 5
// January to 31 March 2026, no Sundays, and Tuesday 10 February excluded.
TReglesDates ReglesFevrier2026() {
  TReglesDates regles;
  regles.DateMin = Jour(2026, 1, 5);
  regles.DateMax = Jour(2026, 3, 31);
  regles.JoursInterdits = JourDansEnsemble(TbsDaysOfWeek::Sun);
  regles.DatesInterdites.Add(Jour(2026, 2, 10));
  return regles;
}

TEST(CalendrierDates, CorrigerDateParBornesJoursDeSemaineEtDatesInterditesAuJourPres) {
  const TReglesDates regles = ReglesFevrier2026();
  const TDateTime courante = Jour(2026, 2, 2);
  struct Cas {
    const char* nom;
    TDateTime date;
    int code;
    TDateTime attendue;
  };
  // Code 1 is out of range and moves the date to the nearer bound; codes 2 (weekday) and 3 (single
  // date) fall back to the current date instead. The range is tested first: 4 January is also a
  // Sunday but gives 1. Bounds compare by day, so 31 March at noon passes and keeps its time.
  const Cas cas[] = {
      {"avant la borne basse (un dimanche)", Jour(2026, 1, 4), 1, Jour(2026, 1, 5)},
      {"borne basse avec une heure", Jour(2026, 1, 5) + 0.9, 0, Jour(2026, 1, 5) + 0.9},
      {"après la borne haute", Jour(2026, 4, 1), 1, Jour(2026, 3, 31)},
      {"borne haute avec une heure", Jour(2026, 3, 31) + 0.5, 0, Jour(2026, 3, 31) + 0.5},
      {"dimanche interdit", Jour(2026, 2, 8), 2, courante},
      {"date interdite avec une heure", Jour(2026, 2, 10) + 0.25, 3, courante},
      {"date permise", Jour(2026, 2, 11), 0, Jour(2026, 2, 11)},
  };
  for (const Cas& c : cas) {
    const TDateCorrigee r = CorrigerDate(regles, c.date, courante);
    EXPECT_EQ(r.Code, c.code) << c.nom;
    EXPECT_EQ(r.Date, c.attendue) << c.nom;
    // The yes or no test must agree with the code, since both answer the same question about the
    // same rules.
    EXPECT_EQ(EstDateInterdite(regles, c.date), c.code != 0) << c.nom;
  }
  // Default rules set no bounds, so even 1800, whose day number is negative, is accepted.
  const TReglesDates libres;
  EXPECT_FALSE(EstDateInterdite(libres, Jour(1800, 1, 1)));
  EXPECT_EQ(CorrigerDate(libres, Jour(9999, 12, 31), courante).Code, 0);
}

TEST(CalendrierDates, DatesEtJoursInterditsAjoutesAuJourPres) {
  TReglesDates regles;
  // The time is dropped before storing, so the second call finds the same day and reports that
  // nothing was added.
  EXPECT_TRUE(AjouterDateInterdite(regles, Jour(2026, 2, 10) + 0.7));
  EXPECT_FALSE(AjouterDateInterdite(regles, Jour(2026, 2, 10)));
  // Both ends count as whole days: the 20th, 21st and 22nd are added, making 4 with the 10th.
  // Stepping by one from 20.5 would reach 22.5, past the end at 22.25, and lose the 22nd.
  AjouterDatesInterdites(regles, Jour(2026, 2, 20) + 0.5, Jour(2026, 2, 22) + 0.25);
  EXPECT_EQ(regles.DatesInterdites.Count(), 4);
  EXPECT_TRUE(regles.DatesInterdites.Contains(Jour(2026, 2, 20)));
  EXPECT_TRUE(regles.DatesInterdites.Contains(Jour(2026, 2, 22)));
  EXPECT_FALSE(EstDateInterdite(regles, Jour(2026, 2, 23)));
  // Weekdays run from 0 to 6, with 6 for Saturday. The values 7 and -1 must leave the set as it
  // was, which the equality below checks.
  AjouterJourInterdit(regles, 6);
  AjouterJourInterdit(regles, 7);
  AjouterJourInterdit(regles, -1);
  EXPECT_EQ(regles.JoursInterdits, JourDansEnsemble(TbsDaysOfWeek::Sat));
  EXPECT_TRUE(EstDateInterdite(regles, Jour(2026, 2, 14)));
}

std::vector<QString> Libelles(const std::vector<TMoisListe>& mois) {
  std::vector<QString> l;
  for (const TMoisListe& m : mois) l.push_back(m.Libelle);
  return l;
}

TEST(CalendrierDates, ListeMoisDansSesDeuxModes) {
  const TFormatSettings reglages = ReglagesRegionauxCourants();
  const TDateTime min = Jour(2026, 3, 10);
  const TDateTime max = Jour(2026, 10, 2);
  // In this mode the list holds months of the date's own year, cut by the bounds that fall in it.
  // A month touched only in part still counts, so a range from 10 March to 2 October gives March
  // to October.
  const std::vector<TMoisListe> annee = ListeMois(MAM_AnneeCivile, Jour(2026, 6, 15), min, max, reglages);
  EXPECT_EQ(Libelles(annee), (std::vector<QString>{u"mars"_qs, u"avril"_qs, u"mai"_qs, u"juin"_qs, u"juillet"_qs,
                                                   u"août"_qs, u"septembre"_qs, u"octobre"_qs}));
  // Premier is the first of the month even when it lies before the lower bound of 10 March.
  EXPECT_EQ(annee.front().Premier, Jour(2026, 3, 1));
  EXPECT_EQ(annee.back().Premier, Jour(2026, 10, 1));
  // Bounds in other years leave the whole year.
  EXPECT_EQ(ListeMois(MAM_AnneeCivile, Jour(2027, 6, 15), min, Jour(2028, 1, 1), reglages).size(), 12u);

  // The range mode crosses the year end, so its labels carry the year. The bounds of 20 November
  // and 3 February bring in their whole months, giving four entries.
  const std::vector<TMoisListe> plage =
      ListeMois(MAM_TousEntreMinEtMax, Jour(2026, 1, 15), Jour(2025, 11, 20), Jour(2026, 2, 3), reglages);
  EXPECT_EQ(Libelles(plage),
            (std::vector<QString>{u"novembre 2025"_qs, u"décembre 2025"_qs, u"janvier 2026"_qs, u"février 2026"_qs}));
  EXPECT_EQ(plage[1].Premier, Jour(2025, 12, 1));
  // Without both bounds the range mode lists the date's year.
  EXPECT_EQ(ListeMois(MAM_TousEntreMinEtMax, Jour(2026, 1, 15), Jour(2025, 11, 20), 0, reglages).size(), 12u);

  // The list starts in March, so July is at 4. A date outside the list gets the nearer end, 0 or 7
  // here, and an empty list gives -1, which callers must not use as an index.
  EXPECT_EQ(IndiceDuMois(annee, Jour(2026, 7, 31)), 4);
  EXPECT_EQ(IndiceDuMois(annee, Jour(2026, 12, 1)), 7);
  EXPECT_EQ(IndiceDuMois(annee, Jour(2026, 1, 15)), 0);
  EXPECT_EQ(IndiceDuMois(annee, Jour(2027, 1, 15)), 7);
  EXPECT_EQ(IndiceDuMois({}, Jour(2027, 1, 15)), -1);
}

TEST(CalendrierDates, ChoixDuMoisRaccourciALaFinDuMoisPuisChoixDeLAnnee) {
  // The day of the month is kept where it exists and cut to the month's length otherwise: 31
  // January becomes 28 February 2026, or 29 February in 2024. The time of day survives the move.
  EXPECT_EQ(DateDuMoisChoisi(Jour(2026, 1, 31) + 0.5, Jour(2026, 2, 1)), Jour(2026, 2, 28) + 0.5);
  EXPECT_EQ(DateDuMoisChoisi(Jour(2024, 1, 31), Jour(2024, 2, 1)), Jour(2024, 2, 29));
  EXPECT_EQ(DateDuMoisChoisi(Jour(2026, 3, 31), Jour(2024, 2, 1)), Jour(2024, 2, 28));
  EXPECT_EQ(DateDuMoisChoisi(Jour(2026, 3, 31), Jour(2026, 3, 1)), Jour(2026, 3, 31));

  // An empty result means there is nothing to change: the year is outside the accepted range, or
  // is the one already shown, as 2026.2 is for a date in 2026.
  EXPECT_FALSE(DateDeAnneeChoisie(Jour(2026, 3, 31), 1700).has_value());
  EXPECT_FALSE(DateDeAnneeChoisie(Jour(2026, 3, 31), 10000).has_value());
  EXPECT_FALSE(DateDeAnneeChoisie(Jour(2026, 3, 31), 2026.2).has_value());
  // 2028.4 counts as 2028, where 29 February exists; in 2025 it becomes the 28th.
  EXPECT_EQ(DateDeAnneeChoisie(Jour(2024, 2, 29), 2028.4), Jour(2028, 2, 29));
  EXPECT_EQ(DateDeAnneeChoisie(Jour(2024, 2, 29), 2025), Jour(2025, 2, 28));
}

TEST(CalendrierDates, TexteSaisiRefuseAvecSonMessageSansJamaisLever) {
  const TFormatSettings reglages = ReglagesRegionauxCourants();
  const TReglesDates regles = ReglesFevrier2026();
  const QString format = MasquesSaisieDate(reglages).FormatAffichage;
  // The texts and messages below are written in this format, so other regional settings stop the
  // test here instead of failing case after case.
  ASSERT_EQ(format, u"dd/mm/yyyy"_qs);
  struct Cas {
    QString texte;
    int code;
    QString message;
  };
  // Codes 1 to 3 are those of the date rules; 4 is added for text that does not make a date. That
  // covers a well-formed impossible day such as 31/02, an empty mask, missing or extra parts, a
  // sign, and year zero. An exception from one of them would fail the test.
  const Cas cas[] = {
      {u"11/02/2026"_qs, 0, {}},
      {u"01/01/2026"_qs, 1, u"La date doit être comprise entre 05/01/2026 et 31/03/2026"_qs},
      {u"08/02/2026"_qs, 2, u"Ce jour de la semaine (dimanche) n'est pas autorisé"_qs},
      {u"10/02/2026"_qs, 3, u"Cette date ne fait pas partie des dates autorisées"_qs},
      {u"31/02/2026"_qs, 4, u"Ce format de date n'est pas valide"_qs},
      {u"ab/cd/efgh"_qs, 4, u"Ce format de date n'est pas valide"_qs},
      {u"  /  /    "_qs, 4, u"Ce format de date n'est pas valide"_qs},
      {u""_qs, 4, u"Ce format de date n'est pas valide"_qs},
      {u"11/02"_qs, 4, u"Ce format de date n'est pas valide"_qs},
      {u"11/02/2026/1"_qs, 4, u"Ce format de date n'est pas valide"_qs},
      {u"99999/1/1"_qs, 4, u"Ce format de date n'est pas valide"_qs},
      {u"-1/02/2026"_qs, 4, u"Ce format de date n'est pas valide"_qs},
      {u"11/02/0000"_qs, 4, u"Ce format de date n'est pas valide"_qs},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(CodeRefusTexte(regles, c.texte, reglages, Jour(2026, 2, 2)), c.code) << c.texte.toStdString();
    // Accepted text has no message to compare.
    if (c.code != 0) {
      EXPECT_EQ(MessageRefusDate(c.code, regles, c.texte, format, reglages), c.message);
    }
  }
  TDateTime date = 0;
  // Blanks left by an input mask around one-digit parts are tolerated.
  ASSERT_TRUE(TexteVersDate(u" 5/ 2/2026", reglages, date));
  EXPECT_EQ(date, Jour(2026, 2, 5));
  // A two-digit year converts, but is not taken while typing.
  ASSERT_TRUE(TexteVersDate(u"05/02/26", reglages, date));
  EXPECT_EQ(date, Jour(2026, 2, 5));

  // The slash in the format stands for the separator, which is set apart from it. With a dash,
  // 2026-02-05 is therefore read as year, month, day, and the same date written day first is
  // refused.
  TFormatSettings iso = reglages;
  iso.ShortDateFormat = u"yyyy/mm/dd"_qs;
  iso.DateSeparator = u"-"_qs;
  ASSERT_TRUE(TexteVersDate(u"2026-02-05", iso, date));
  EXPECT_EQ(date, Jour(2026, 2, 5));
  EXPECT_FALSE(TexteVersDate(u"05-02-2026", iso, date));
}

TEST(CalendrierDates, AnneeSaisiePriseAQuatreChiffresDepuis1900) {
  struct Cas {
    const char16_t* texte;
    const char16_t* format;
    bool complete;
  };
  // The format tells where the year stands. It must have four digits and be at least 1900, so that
  // 11/02/20, on the way to 2026, is not taken as a finished date. Mask blanks after 20 do not
  // count as digits, and 0020 has four digits but is too small.
  for (const Cas& c : {Cas{u"11/02/2026", u"dd/mm/yyyy", true}, Cas{u"11/02/1900", u"dd/mm/yyyy", true},
                       Cas{u"11/02/1899", u"dd/mm/yyyy", false}, Cas{u"11/02/0020", u"dd/mm/yyyy", false},
                       Cas{u"11/02/20  ", u"dd/mm/yyyy", false}, Cas{u"11/02/20", u"dd/mm/yyyy", false},
                       Cas{u"2026-02-11", u"yyyy-mm-dd", true}, Cas{u"26-02-11", u"yyyy-mm-dd", false}}) {
    EXPECT_EQ(AnneeSaisieComplete(c.texte, c.format), c.complete) << QString::fromUtf16(c.texte).toStdString();
  }
}

struct CelluleLue {
  int largeur = 0;
  QString style;
  QString contenu;
};

// Returns the day cells by id. The map sorts its keys and so loses the order of the page, which is
// why the ids are also appended to ordre as they are met; a repeated id would show there too.
std::map<int64_t, CelluleLue> CellulesLues(const QString& html, std::vector<int64_t>& ordre) {
  std::map<int64_t, CelluleLue> cellules;
  // The attributes must appear in exactly this order. Weekday headings carry no id and do not
  // match, and the lazy last group stops at the first closing tag, so one match cannot swallow two
  // cells.
  static const QRegularExpression td(u"<td id=\"(\\d+)\" border=\"(\\d+)\" style=\"([^\"]*)\">(.*?)</td>"_qs);
  for (auto it = td.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const int64_t id = m.captured(1).toLongLong();
    ordre.push_back(id);
    cellules[id] = {m.captured(2).toInt(), m.captured(3), m.captured(4)};
  }
  return cellules;
}

TEST(CalendrierDates, GrilleHTMLDuMoisRelue) {
  // February 2026 starts on a Sunday; with Monday first the grid runs from
  // Monday 26 January to Sunday 8 March.
  const TFormatSettings reglages = ReglagesRegionauxCourants();
  TEtatGrilleCalendrier etat;
  // Both the chosen date and the present moment carry a time, to check that the grid finds their
  // cells by day.
  etat.Date = Jour(2026, 2, 12) + 0.4;
  etat.PremierJourSemaine = TbsDaysOfWeek::Mon;
  etat.Regles.JoursInterdits = JourDansEnsemble(TbsDaysOfWeek::Sun);
  etat.Regles.DatesInterdites.Add(Jour(2026, 2, 10));
  etat.Maintenant = Jour(2026, 2, 5) + 0.6;
  etat.CouleurTexte = CouleurRGB(0x101010);
  const TypeStyleDateMarquees marque{fsBold, CouleurRGB(0x112233), CouleurRGB(0x445566), 2};
  // The marks fall on an ordinary day (18 February), an excluded one (10 February) and one outside
  // the month (3 March), since these three are drawn differently.
  etat.DatesMarquees = {{46071, marque}, {46063, marque}, {46084, marque}};
  const QString html = ConstruireHTML(etat, reglages);

  // The day names array starts at Sunday. With Monday first, the heading therefore begins with
  // entry 1 and ends with entry 0.
  ASSERT_TRUE(html.startsWith(u"<table style=\"width: 100%; text-align: center;\"><tr><td style=\"color: black;\">"_qs +
                              reglages.ShortDayNames[1] + u"</td>"_qs));
  EXPECT_TRUE(html.contains(u"<td style=\"color: 14869218;\">"_qs + reglages.ShortDayNames[0] + u"</td></tr>"_qs));
  EXPECT_TRUE(html.endsWith(u"</tr></table>"_qs));
  // One heading row and six weeks.
  EXPECT_EQ(html.count(u"<tr>"_qs), 7);

  std::vector<int64_t> ordre;
  const std::map<int64_t, CelluleLue> cellules = CellulesLues(html, ordre);
  ASSERT_EQ(ordre.size(), 42u);
  // Ids are day numbers: 46048 is 26 January and the last, 46089, is 8 March, with no gap or
  // repeat between them.
  for (std::size_t i = 0; i < ordre.size(); ++i) EXPECT_EQ(ordre[i], 46048 + static_cast<int64_t>(i));

  const QString simple = u"text-decoration:none; font-weight: normal; font-style: normal;"_qs;
  struct Attendu {
    const char* nom;
    int64_t id;
    int largeur;
    QString style;
    QString contenu;
  };
  // The cases fix which style wins. An excluded day loses its mark, so the 10th has width 0 and
  // the grey text. A marked day outside the month keeps the mark and gains italics. The chosen day
  // takes the highlight colours despite its time. The mark's width of 2 shows in the border
  // attribute, while the style keeps 1px.
  const Attendu attendus[] = {
      {"lundi 26 janvier, mois précédent", 46048, 0, u"color: #6B6E77; font-weight:normal; font-style:italic;"_qs,
       u"<div style=\"margin: 1px;\">26</div>"_qs},
      {"dimanche 1er février, interdit", 46054, 0, u"color: #E2E2E2; "_qs + simple,
       u"<div style=\"margin: 1px;\">1</div>"_qs},
      {"jeudi 5, aujourd'hui", 46058, 0, u"color: #101010;border: 1px #6B6E77 solid; "_qs + simple,
       u"<div style=\"margin: 1px;\">5</div>"_qs},
      {"mercredi 4, ordinaire", 46057, 0, u"color: #101010; "_qs + simple, u"<div style=\"margin: 1px;\">4</div>"_qs},
      {"mardi 10, interdit et marqué", 46063, 0, u"color: #E2E2E2; "_qs + simple,
       u"<div style=\"margin: 1px;\">10</div>"_qs},
      {"jeudi 12, sélectionné malgré l'heure", 46065, 0,
       u"color: "_qs + CouleurVersCSS(clHighlightText) + u"; "_qs + simple,
       u"<div style=\"margin: 1px; background-color:"_qs + CouleurVersCSS(clHighlight) + u";\">12</div>"_qs},
      {"mercredi 18, marqué", 46071, 2, u"color: #112233;border: 1px #445566 solid; font-weight:bold;"_qs,
       u"<div style=\"margin: 1px;\">18</div>"_qs},
      {"mardi 3 mars, marqué hors du mois", 46084, 2,
       u"color: #112233;border: 1px #445566 solid; font-weight:bold; font-style:italic;"_qs,
       u"<div style=\"margin: 1px;\">3</div>"_qs},
      {"dimanche 8 mars, interdit", 46089, 0, u"color: #E2E2E2; "_qs + simple,
       u"<div style=\"margin: 1px;\">8</div>"_qs},
  };
  for (const Attendu& a : attendus) {
    // Checked before at(), which throws on a missing key; the message then names the case.
    ASSERT_TRUE(cellules.contains(a.id)) << a.nom;
    const CelluleLue& c = cellules.at(a.id);
    EXPECT_EQ(c.largeur, a.largeur) << a.nom;
    EXPECT_EQ(c.style, a.style) << a.nom;
    EXPECT_EQ(c.contenu, a.contenu) << a.nom;
  }
}

TEST(CalendrierDates, GrilleHTMLJoursPassesGrisesEtCellulesEncadrees) {
  const TFormatSettings reglages = ReglagesRegionauxCourants();
  TEtatGrilleCalendrier etat;
  // The chosen day is kept away from the 4th, 5th and 6th, so its highlight does not hide the
  // styles compared below.
  etat.Date = Jour(2026, 2, 20);
  etat.Maintenant = Jour(2026, 2, 5) + 0.6;
  etat.CouleurTexte = CouleurRGB(0x101010);
  etat.CouleurClaire = CouleurRGB(0xABCDEF);
  etat.EncadrerCellules = true;
  etat.GriserJoursPasses = true;
  std::vector<int64_t> ordre;
  const std::map<int64_t, CelluleLue> cellules = CellulesLues(ConstruireHTML(etat, reglages), ordre);
  const QString simple = u"text-decoration:none; font-weight: normal; font-style: normal;"_qs;
  // The 4th is past: grey background, no frame. Today keeps no border of
  // its own with past days greyed; the 6th is framed.
  EXPECT_EQ(cellules.at(46057).style, u"color: #101010; "_qs + simple);
  EXPECT_EQ(cellules.at(46057).contenu, u"<div style=\"margin: 1px; background-color:#F8F8F8;\">4</div>"_qs);
  EXPECT_EQ(cellules.at(46058).style, u"color: #101010;border: 1px #ABCDEF solid; "_qs + simple);
  EXPECT_EQ(cellules.at(46059).style, u"color: #101010;border: 1px #ABCDEF solid; "_qs + simple);
}

}  // namespace
}  // namespace orvane
