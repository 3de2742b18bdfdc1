#include "mail/lignes_smtp.h"

#include "foundation/base/exceptions.h"

#include <idn2.h>

#include <cstdlib>

namespace orvane {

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
  QString contenu = ADonnees;
  contenu.replace(u"\r\n."_qs, u"\r\n.."_qs);
  if (contenu.startsWith(u'.')) contenu.prepend(u'.');
  return contenu + u".\r\n"_qs;
}

QString FormeVisible(const QString& ATexte) {
  QString visible;
  visible.reserve(ATexte.size() + 16);
  for (const QChar c : ATexte) {
    if (c == u'\r')
      visible += u"<cr>"_qs;
    else if (c == u'\n')
      visible += u"<lf>\r\n"_qs;
    else
      visible += c;
  }
  if (visible.endsWith(u"\r\n"_qs)) visible.chop(2);
  return visible;
}

bool DemandeSmtpUtf8(const QString& AAdresse) {
  for (const QChar c : AAdresse)
    if (c.unicode() > 127) return true;
  return false;
}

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
  idn2_free(ascii);
  return resultat;
}

}  // namespace orvane
