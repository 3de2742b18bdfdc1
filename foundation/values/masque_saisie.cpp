/*
 * Lays out a value by an edit mask and builds the masks of date fields. FormaterAvecMasque first
 * turns the positions field into a list of elements, each a literal or a position with the case in
 * force, then counts the positions to place missing or surplus characters, and only then writes
 * the text. MasquesSaisieDate writes masks in that same syntax.
 */
#include "foundation/values/masque_saisie.h"

#include <QList>

#include <limits>

namespace orvane {

namespace {

enum class Casse { Inchangee, Majuscule, Minuscule };

// One element of the positions field: a position or a literal.
struct Element {
  bool position = false;
  QChar litteral;
  Casse casse = Casse::Inchangee;
};

// The kind of position is not kept: a "9" takes a letter of the value as readily as a digit, so
// callers filter the value themselves.
bool EstPosition(QChar c) {
  switch (c.unicode()) {
    case u'0':
    case u'9':
    case u'#':
    case u'L':
    case u'l':
    case u'A':
    case u'a':
    case u'C':
    case u'c': return true;
    default: return false;
  }
}

QChar AppliquerCasse(QChar c, Casse casse) {
  switch (casse) {
    case Casse::Majuscule: return c.toUpper();
    case Casse::Minuscule: return c.toLower();
    case Casse::Inchangee: break;
  }
  return c;
}

}  // namespace

QString FormaterAvecMasque(QStringView masque, QStringView valeur) {
  const QList<QStringView> champs = masque.split(u';');
  const QStringView positions = champs.value(0);
  // Tested before any layout, since literals already in the value would otherwise use up
  // positions.
  if (champs.size() > 1 && champs[1] == u"1") return valeur.toString();
  const QChar vide = champs.size() > 2 && !champs[2].isEmpty() ? champs[2][0] : QChar(u' ');

  QList<Element> elements;
  // Read only after the loop, so "!" acts on the whole mask wherever it stands.
  bool depuisLaDroite = false;
  Casse casse = Casse::Inchangee;
  for (qsizetype i = 0; i < positions.size(); ++i) {
    const QChar c = positions[i];
    if (c == u'!') {
      depuisLaDroite = true;
    } else if (c == u'<' && i + 1 < positions.size() && positions[i + 1] == u'>') {
      // Tested ahead of the lone signs: read one by one, "<" then ">" would leave upper case on.
      casse = Casse::Inchangee;
      ++i;
    } else if (c == u'>') {
      casse = Casse::Majuscule;
    } else if (c == u'<') {
      casse = Casse::Minuscule;
    } else if (c == u'\\') {
      // The escaped character is consumed here, so even "!" or "9" becomes a literal; a backslash
      // at the very end adds nothing.
      if (i + 1 < positions.size()) elements.append({false, positions[++i], casse});
    } else if (EstPosition(c)) {
      elements.append({true, QChar(), casse});
    } else {
      elements.append({false, c, casse});
    }
  }

  qsizetype nombrePositions = 0;
  for (const Element& e : elements) nombrePositions += e.position ? 1 : 0;

  // The characters of the value that go into positions, and the surplus.
  QString resultat;
  qsizetype prochain = 0;   // next character of the value
  qsizetype manquants = 0;  // positions without a character, at the start with "!"
  QStringView surplusGauche;
  QStringView surplusDroite;
  // With "12345" and four positions, "!99 99" puts "1" in front and gives "123 45", while "99 99"
  // puts "5" behind and gives "12 345".
  if (valeur.size() > nombrePositions) {
    if (depuisLaDroite) {
      surplusGauche = valeur.first(valeur.size() - nombrePositions);
      prochain = surplusGauche.size();
    } else {
      surplusDroite = valeur.sliced(nombrePositions);
    }
  } else if (depuisLaDroite) {
    manquants = nombrePositions - valeur.size();
  }

  resultat.reserve(elements.size() + surplusGauche.size() + surplusDroite.size());
  resultat.append(surplusGauche);
  for (const Element& e : elements) {
    if (!e.position) {
      resultat.append(e.litteral);
    } else if (manquants > 0) {
      resultat.append(vide);
      --manquants;
    } else if (prochain < valeur.size() && (depuisLaDroite || prochain < nombrePositions)) {
      resultat.append(AppliquerCasse(valeur[prochain++], e.casse));
    } else {
      resultat.append(vide);
    }
  }
  resultat.append(surplusDroite);
  return resultat;
}

TMasquesSaisieDate MasquesSaisieDate(const TFormatSettings& reglages) {
  const QString format = reglages.ShortDateFormat.toUpper();
  const qsizetype jour = format.indexOf(u'D');
  const qsizetype mois = format.indexOf(u'M');
  const qsizetype annee = format.indexOf(u'Y');
  // A letter that the format lacks counts as coming last.
  const auto rang = [](qsizetype position) { return position < 0 ? std::numeric_limits<qsizetype>::max() : position; };
  // Strict comparisons: a format without Y, or with none of the three letters, takes the other
  // branch.
  const bool anneeDAbord = rang(annee) < rang(jour) && rang(annee) < rang(mois);
  // "%s" stands for the date separator.
  const auto avec = [&reglages](QString motif) { return motif.replace(u"%s"_qs, reglages.DateSeparator); };
  TMasquesSaisieDate masques;
  if (anneeDAbord) {
    // The backslash keeps the separator a literal even if it is a mask sign such as "<".
    masques.Masque = avec(u"!0000\\%s90\\%s90;1;0"_qs);
    masques.FormatAffichage = avec(u"yyyy%smm%sdd"_qs);
    masques.MotifVide = avec(u"0000%s00%s00"_qs);
  } else {
    masques.Masque = avec(u"!90\\%s90\\%s0000;1;0"_qs);
    // Day and month share one mask, both being two digits; only the display order differs.
    masques.FormatAffichage = avec(rang(jour) < rang(mois) ? u"dd%smm%syyyy"_qs : u"mm%sdd%syyyy"_qs);
    masques.MotifVide = avec(u"00%s00%s0000"_qs);
  }
  return masques;
}

}  // namespace orvane
