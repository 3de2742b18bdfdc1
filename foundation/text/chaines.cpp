/*
 * Stateless text routines that search, split, join, wrap and format. The views they receive are
 * borrowed, and results are built as new strings, except that ElaguerBlancsEtControles returns a
 * view into its argument. The CouperLignes variants all end in CouperLignes, which hands each
 * stretch between separators to CouperSansSeparateur. DecouperAvecEchappement reverses
 * JoindreAvecEchappement and relies on the separator that the join writes after the last element.
 * Qt indices start at 0 with -1 for absent, so the two DernierePosition routines add 1 to get
 * positions from 1 with 0 for absent.
 */
#include "foundation/text/chaines.h"

#include "foundation/base/format.h"
#include "platform/systeme/modules_code.h"

#include <QLocale>

#include <algorithm>
#include <cstring>
#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SChaineTronquee, "Chaîne de caractères tronquée");
OV_TEXTE_RESSOURCE(SDeuxPoints, "%s :");
OV_TEXTE_RESSOURCE(SLargeurLignesIncorrecte, "La largeur des lignes doit être au moins 1 (%d)");

namespace {

// Blanks and control characters: every character up to U+0020.
bool EstBlancOuControle(QChar c) { return c.unicode() <= 0x20; }

// One stretch without separator cut at the width.
void CouperSansSeparateur(QStringView texte, QStringView separateur, qsizetype largeur, QString& sortie) {
  // Each pass removes at least one character as long as largeur is 1 or more, which CouperLignes
  // checks beforehand. With width 5, "ab cdefgh" is cut into "ab ", "cdefg" and "h".
  while (texte.size() > largeur) {
    const qsizetype blanc = texte.first(largeur).lastIndexOf(u' ');
    // The blank stays at the end of the line it closes, so no character of the text is lost.
    const qsizetype coupure = blanc >= 0 ? blanc + 1 : largeur;
    sortie += texte.first(coupure);
    sortie += separateur;
    texte = texte.sliced(coupure);
  }
  sortie += texte;
}

}  // namespace

qsizetype DernierePositionCaractere(QChar c, QStringView t, qsizetype limite) {
  if (limite > 0 && limite < t.size()) t = t.first(limite);
  return t.lastIndexOf(c) + 1;
}

qsizetype DernierePositionChaine(QStringView s, QStringView t, qsizetype limite) {
  if (s.isEmpty()) return 0;
  // The last position, from 1, where s still fits: 4 for a text of 5 and an s of 2.
  qsizetype depart = t.size() - s.size() + 1;
  if (limite > 0 && limite < depart) depart = limite;
  // An s longer than t ends here; otherwise depart - 1 would be negative, which lastIndexOf counts
  // from the end of the text.
  if (depart < 1) return 0;
  return t.lastIndexOf(s, depart - 1) + 1;
}

bool ContientCaractere(QChar c, QStringView t) { return t.contains(c); }

void SupprimerCaracteres(QString& t, QStringView caracteres) {
  t.removeIf([caracteres](QChar c) { return caracteres.contains(c); });
}

void ExtraireJusquAuSeparateur(QString& partie, QString& texte, QChar c) {
  const qsizetype i = texte.indexOf(c);
  if (i < 0) {
    partie = std::exchange(texte, QString());
    return;
  }
  // The part is copied before the removal, which shifts the characters it is read from.
  partie = texte.first(i);
  texte.remove(0, i + 1);
}

void ExtraireJusquAChaine(QString& partie, QString& texte, QStringView separateur) {
  // indexOf finds an empty text at 0, which would extract nothing and consume nothing, so it is
  // treated as absent.
  const qsizetype i = separateur.isEmpty() ? -1 : texte.indexOf(separateur);
  if (i < 0) {
    partie = std::exchange(texte, QString());
    return;
  }
  partie = texte.first(i);
  texte.remove(0, i + separateur.size());
}

void AjouterAvecSeparateur(QString& t, QStringView partie, QStringView separateur) {
  // Emptiness is judged on t, not on the number of calls: adding "" and then "b" to an empty t
  // gives "b" without a separator.
  if (!t.isEmpty()) t += separateur;
  t += partie;
}

void AjouterLigne(QString& t, QStringView ligne) { AjouterAvecSeparateur(t, ligne, u"\r\n"); }

QStringList DecouperChaine(QStringView t, QStringView separateur, int maximum, bool nettoyer) {
  QStringList parties;
  if (maximum == 0) return parties;
  auto ajouter = [&](QStringView partie) {
    parties.append((nettoyer ? ElaguerBlancsEtControles(partie) : partie).toString());
  };
  // An empty separator would match at 0 without advancing t, and an unlimited split would never
  // end.
  if (separateur.isEmpty()) {
    ajouter(t);
    return parties;
  }
  for (;;) {
    // With maximum 2, "a,b,c" gives "a", then the search is skipped and "b,c" is taken whole.
    const qsizetype i = maximum == 1 ? -1 : t.indexOf(separateur);
    if (i < 0) {
      ajouter(t);
      return parties;
    }
    ajouter(t.first(i));
    t = t.sliced(i + separateur.size());
    // A negative maximum is left as it is, so it can never reach 1 and stop the splitting.
    if (maximum > 0) --maximum;
  }
}

QStringView ElaguerBlancsEtControles(QStringView t) {
  qsizetype debut = 0;
  qsizetype fin = t.size();
  while (debut < fin && EstBlancOuControle(t[debut])) ++debut;
  while (fin > debut && EstBlancOuControle(t[fin - 1])) --fin;
  // The view refers to the caller's characters, which must outlive it. A text made only of blanks
  // gives an empty view, since the second loop stops at debut.
  return t.sliced(debut, fin - debut);
}

QString PrefixeCommun(QStringView a, QStringView b, bool sensibleCasse) {
  const qsizetype n = std::min(a.size(), b.size());
  qsizetype i = 0;
  if (sensibleCasse) {
    while (i < n && a[i] == b[i]) ++i;
  } else {
    while (i < n && a[i].toLower() == b[i].toLower()) ++i;
  }
  return a.first(i).toString();
}

QString JoindreAvecEchappement(const QStringList& elements, QChar separateur, QChar echappement) {
  QString texte;
  for (const QString& element : elements) {
    for (QChar c : element) {
      if (c == separateur || c == echappement) texte += echappement;
      texte += c;
    }
    // Ending every element, not just separating them, keeps a list holding one empty element (";")
    // distinct from an empty list ("").
    texte += separateur;
  }
  return texte;
}

QStringList DecouperAvecEchappement(QStringView texte, QChar separateur, QChar echappement) {
  QStringList elements;
  QString courant;
  bool commence = false;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte[i];
    if (c == separateur) {
      elements.append(std::exchange(courant, QString()));
      commence = false;
    } else if (c == echappement) {
      // The character after an escape is taken literally, even a separator: with ";" and "\", the
      // text "a\;b;" gives the single element "a;b".
      if (++i == texte.size()) throw Exception(SChaineTronquee);
      courant += texte[i];
      commence = true;
    } else {
      courant += c;
      commence = true;
    }
  }
  // Characters left after the last separator mean an unfinished element: "a;b;" gives two
  // elements, "a;b" raises.
  if (commence) throw Exception(SChaineTronquee);
  return elements;
}

QString AjusterFinsDeLigne(QStringView texte, TTextLineBreakStyle style) {
  const QStringView saut = style == TTextLineBreakStyle::tlbsCRLF ? QStringView(u"\r\n") : QStringView(u"\n");
  QString resultat;
  resultat.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte[i];
    if (c == u'\r') {
      // The LF of a CR LF is skipped here, otherwise the pair would produce two breaks.
      if (i + 1 < texte.size() && texte[i + 1] == u'\n') ++i;
      resultat += saut;
    } else if (c == u'\n') {
      resultat += saut;
    } else {
      resultat += c;
    }
  }
  return resultat;
}

QString AjusterFinsDeLigneParDefaut(QStringView texte) { return AjusterFinsDeLigne(texte, DefaultTextLineBreakStyle); }

QString CouperLignes(QStringView texte, QStringView separateur, int largeur) {
  // This must come before any cutting: a width of 0 would make CouperSansSeparateur loop without
  // advancing.
  if (largeur < 1) throw EArgumentOutOfRangeException(SLargeurLignesIncorrecte, {largeur});
  if (texte.size() <= largeur) return texte.toString();
  // Each stretch between existing separators is cut on its own.
  QString sortie;
  if (!separateur.isEmpty()) {
    // The width is counted afresh after each separator already present.
    for (qsizetype i; (i = texte.indexOf(separateur)) >= 0;) {
      CouperSansSeparateur(texte.first(i), separateur, largeur, sortie);
      sortie += separateur;
      texte = texte.sliced(i + separateur.size());
    }
  }
  // The rest after the last separator, or the whole text when separateur is empty; in that case
  // the cuts insert nothing and the text comes out unchanged.
  CouperSansSeparateur(texte, separateur, largeur, sortie);
  return sortie;
}

QString CouperLignesStyle(QStringView texte, int largeur, TTextLineBreakStyle style) {
  return CouperLignes(texte, style == TTextLineBreakStyle::tlbsCRLF ? QStringView(u"\r\n") : QStringView(u"\n"),
                      largeur);
}

QString CouperLignesParDefaut(QStringView texte, int largeur) {
  return CouperLignesStyle(texte, largeur, DefaultTextLineBreakStyle);
}

QString AjouterDeuxPoints(const QString& libelle) { return Format(SDeuxPoints, {libelle}); }

QString EntierAvecSeparateurMilliers(int64_t valeur) {
  // The magnitude is taken unsigned so that the most negative value has one.
  const uint64_t grandeur = valeur < 0 ? 0 - static_cast<uint64_t>(valeur) : static_cast<uint64_t>(valeur);
  const QString chiffres = QString::number(grandeur);
  const QString separateur = QLocale().groupSeparator();
  QString texte;
  if (valeur < 0) texte += u'-';
  for (qsizetype i = 0; i < chiffres.size(); ++i) {
    // A separator goes before a digit when a multiple of three digits remains, that digit
    // included: 1234567 gets one at i = 1 and i = 4. The test on i keeps 123 from starting with
    // one.
    if (i > 0 && (chiffres.size() - i) % 3 == 0) texte += separateur;
    texte += chiffres[i];
  }
  return texte;
}

int PositionOctets(const void* sequence, int longueurSequence, const void* tampon, int longueurTampon) {
  if (longueurSequence < 0 || longueurTampon < longueurSequence) return -1;
  // Tested after the lengths, so an empty sequence is found at 0 even in an empty buffer.
  if (longueurSequence == 0) return 0;
  const auto* s = static_cast<const unsigned char*>(sequence);
  const auto* t = static_cast<const unsigned char*>(tampon);
  for (int i = 0; i <= longueurTampon - longueurSequence; ++i) {
    // Comparing the first byte spares a memcmp call at most offsets; s[0] exists because the
    // length is at least 1 here.
    if (t[i] == s[0] && std::memcmp(t + i, s, static_cast<size_t>(longueurSequence)) == 0) return i;
  }
  return -1;
}

QString AdresseEnHexa(const void* adresse) {
  return QString::number(reinterpret_cast<quintptr>(adresse), 16).toUpper().rightJustified(16, u'0');
}

QString DecrireAdresseCode(const void* adresse, bool hexaSinon) {
  QString module;
  uintptr_t decalage = 0;
  if (plateforme::ModuleDeLAdresse(adresse, module, decalage)) {
    // Without a slash, lastIndexOf gives -1 and the slice starts at 0, keeping the whole name.
    module = module.sliced(module.lastIndexOf(u'/') + 1);
    return module + u'+' + QString::number(decalage, 16).toUpper();
  }
  return hexaSinon ? AdresseEnHexa(adresse) : QString();
}

}  // namespace orvane
