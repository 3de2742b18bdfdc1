/*
 * Scans and rebuilds whole strings for an SMTP exchange, holding no state between calls. The two
 * functions that pass a mail's content first count the characters to add, reserve once, then copy
 * the runs in between. The address functions build on each other: DemandeSmtpUtf8 decides whether
 * a conversion is needed at all, and DomaineIdnaEnAscii signals failure by an empty string, which
 * FormaterAdresseEnveloppe turns into an exception.
 */
#include "mail/lignes_smtp.h"

#include "foundation/base/exceptions.h"

#include <idn2.h>

#include <QStringView>

namespace orvane {

// Leaves tiret untouched when it returns false. "250 SIZE-5" is refused, since "250 SIZE" is no
// integer, and so is a line starting with "-", whose prefix is empty.
bool EstLigneContinuation(const QString& ALigne, qsizetype& tiret) {
  const qsizetype position = ALigne.indexOf(u'-');
  if (position < 0) return false;
  bool entier = false;
  static_cast<void>(QStringView(ALigne).left(position).toInt(&entier));
  if (!entier) return false;
  tiret = position;
  return true;
}

QString TexteEchecEchange(const QString& AMessageServeur) {
  return SEchecEchangeServeurMessagerie.Charger() + u"\r\n"_qs + AMessageServeur;
}

QString ContenuTransparent(const QString& ADonnees) {
  // Sized once and copied by runs: a mail's content passes here whole.
  const QStringView donnees(ADonnees);
  const QStringView debutLigneEnPoint(u"\r\n.");
  const bool pointEnTete = donnees.startsWith(u'.');
  qsizetype points = pointEnTete ? 1 : 0;
  for (qsizetype p = donnees.indexOf(debutLigneEnPoint); p >= 0; p = donnees.indexOf(debutLigneEnPoint, p + 3))
    ++points;
  QString contenu;
  contenu.reserve(donnees.size() + points + 3);
  if (pointEnTete) contenu.append(u'.');
  qsizetype debut = 0;
  for (qsizetype p = donnees.indexOf(debutLigneEnPoint); p >= 0; p = donnees.indexOf(debutLigneEnPoint, p + 3)) {
    // The run ends with the matched ".", so the one appended next doubles it: ".a\r\n.b\r\n" gives
    // "..a\r\n..b\r\n.\r\n".
    contenu.append(donnees.sliced(debut, p + 3 - debut));
    contenu.append(u'.');
    debut = p + 3;
  }
  contenu.append(donnees.sliced(debut));
  // After non-empty content this "." stands alone on its line only if ADonnees ends with CR LF.
  contenu.append(u".\r\n");
  return contenu;
}

QString FormeVisible(const QString& ATexte, QStringView APrefixe) {
  // Sized once and copied by runs: a mail's content passes here whole.
  const qsizetype retours = ATexte.count(u'\r');
  const qsizetype sauts = ATexte.count(u'\n');
  QString visible;
  // A CR grows from 1 character to 4 (+3), an LF from 1 to 6 (+5).
  visible.reserve(APrefixe.size() + ATexte.size() + 3 * retours + 5 * sauts);
  visible.append(APrefixe);
  qsizetype debut = 0;
  for (qsizetype i = 0; i < ATexte.size(); ++i) {
    const QChar c = ATexte.at(i);
    if (c != u'\r' && c != u'\n') continue;
    visible.append(QStringView(ATexte).sliced(debut, i - debut));
    visible.append(c == u'\r' ? u"<cr>"_qs : u"<lf>\r\n"_qs);
    debut = i + 1;
  }
  visible.append(QStringView(ATexte).sliced(debut));
  if (visible.endsWith(u"\r\n"_qs)) visible.chop(2);
  return visible;
}

bool DemandeSmtpUtf8(const QString& AAdresse) { return !QtPrivate::isAscii(QStringView(AAdresse)); }

QString FormaterAdresseEnveloppe(const QString& AAdresse, bool ASmtpUtf8) {
  if (!AAdresse.contains(u'@')) throw Exception(SAdresseEmailIncorrecte, {AAdresse});
  if (!DemandeSmtpUtf8(AAdresse) || ASmtpUtf8) return u'<' + AAdresse + u'>';
  const qsizetype arobase = AAdresse.lastIndexOf(u'@');
  const QString local = AAdresse.left(arobase);
  if (DemandeSmtpUtf8(local)) throw Exception(SAdresseNonAsciiSansSmtpUtf8, {AAdresse});
  const QString domaine = DomaineIdnaEnAscii(AAdresse.mid(arobase + 1));
  if (domaine.isEmpty()) throw Exception(SAdresseEmailIncorrecte, {AAdresse});
  return u'<' + local + u'@' + domaine + u'>';
}

QString DomaineIdnaEnAscii(const QString& ADomaine) {
  char* ascii = nullptr;
  const int code = idn2_to_ascii_8z(ADomaine.toUtf8().constData(), &ascii, IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT);
  QString resultat;
  if (code == IDN2_OK && ascii) resultat = QString::fromLatin1(ascii);
  // The library allocates the result, so it is released only after the copy into resultat.
  idn2_free(ascii);
  return resultat;
}

}  // namespace orvane
