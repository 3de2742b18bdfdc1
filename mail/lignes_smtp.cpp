#include "mail/lignes_smtp.h"

#include "foundation/base/exceptions.h"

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
  if (DemandeSmtpUtf8(AAdresse) && !ASmtpUtf8) throw Exception(SAdresseNonAsciiSansSmtpUtf8, {AAdresse});
  return u'<' + AAdresse + u'>';
}

}  // namespace orvane
