#include "foundation/values/masque_saisie.h"

#include <QList>

namespace orvane {

namespace {

enum class Casse { Inchangee, Majuscule, Minuscule };

// One element of the positions field: a position or a literal.
struct Element {
  bool position = false;
  QChar litteral;
  Casse casse = Casse::Inchangee;
};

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
    case u'c':
      return true;
    default:
      return false;
  }
}

QChar AppliquerCasse(QChar c, Casse casse) {
  switch (casse) {
    case Casse::Majuscule:
      return c.toUpper();
    case Casse::Minuscule:
      return c.toLower();
    case Casse::Inchangee:
      break;
  }
  return c;
}

}  // namespace

QString FormaterAvecMasque(QStringView masque, QStringView valeur) {
  const QList<QStringView> champs = masque.split(u';');
  const QStringView positions = champs.value(0);
  if (champs.size() > 1 && champs[1] == u"1") return valeur.toString();
  const QChar vide = champs.size() > 2 && !champs[2].isEmpty() ? champs[2][0] : QChar(u' ');

  QList<Element> elements;
  bool depuisLaDroite = false;
  Casse casse = Casse::Inchangee;
  for (qsizetype i = 0; i < positions.size(); ++i) {
    const QChar c = positions[i];
    if (c == u'!') {
      depuisLaDroite = true;
    } else if (c == u'<' && i + 1 < positions.size() && positions[i + 1] == u'>') {
      casse = Casse::Inchangee;
      ++i;
    } else if (c == u'>') {
      casse = Casse::Majuscule;
    } else if (c == u'<') {
      casse = Casse::Minuscule;
    } else if (c == u'\\') {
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

}  // namespace orvane
