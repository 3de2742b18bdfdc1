/*
 * Decides what an unhandled exception deserves and builds the XML body of its report. GenererXml
 * is where most helpers meet: the technical cause and the current display pass through
 * MasquerSecrets, the comment through NettoyerCommentaire and the date through DateMachine.
 * ClasserException and CommentaireAvecRepetitions are not called from it, so the caller sorts the
 * exception and adds the repeat sentence to the comment beforehand. The functions keep no state
 * between calls, apart from expressions compiled once as static constants.
 */
#include "assistance/rapport_erreur.h"

#include "foundation/text/collage_texte.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <utility>
#include <vector>

namespace orvane {

namespace {

bool Parmi(const std::exception& e, const std::vector<TClasseException>& classes) {
  // Each entry needs its Correspond set: calling an empty std::function raises
  // std::bad_function_call.
  for (const TClasseException& classe : classes)
    if (classe.Correspond(e)) return true;
  return false;
}

// The writer drops a text holding an unpaired surrogate and everything after
// it: each one goes as U+FFFD.
void ElementTexte(QXmlStreamWriter& xml, const QString& nom, const QString& texte) {
  // The element is written even for an empty text, so the report keeps the same elements whatever
  // is known.
  xml.writeStartElement(nom);
  if (!texte.isEmpty()) xml.writeCharacters(SansSurrogatIsole(texte));
  xml.writeEndElement();
}

// A Basic credential outside any header: a word of Base64 whose decoding
// holds the ":" between the user and the password (so that "Basic" before
// plain words stays).
QString MasquerBasic(const QString& texteParam) {
  // The closing lookahead forces the match to take the whole run of Base64 characters; otherwise
  // it could settle for the beginning of a longer word.
  static const QRegularExpression basic(uR"(\b(Basic[ \t]+)([A-Za-z0-9+/]+={0,2})(?![A-Za-z0-9+/=]))"_qs,
                                        QRegularExpression::CaseInsensitiveOption);
  QString texte = texteParam;
  // The positions are those of the untouched text, so they are gathered first and applied
  // afterwards.
  std::vector<std::pair<qsizetype, qsizetype>> masques;
  for (auto it = basic.globalMatch(texte); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const auto decode =
        QByteArray::fromBase64Encoding(m.captured(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // "Basic dTpw" is masked: four characters that decode to "u:p". "Basic test" stays, since its
    // four characters decode to three bytes without a colon, and "Basic functions" stays because
    // nine characters are not a multiple of four.
    if (m.capturedLength(2) % 4 == 0 && decode && decode.decoded.contains(':'))
      masques.emplace_back(m.capturedStart(2), m.capturedLength(2));
  }
  // From the last to the first: "***" rarely has the length of the word it replaces, and a
  // replacement shifts only what follows it, so the earlier positions stay right.
  for (auto it = masques.rbegin(); it != masques.rend(); ++it) texte.replace(it->first, it->second, u"***"_qs);
  return texte;
}

QString Booleen(bool valeur) { return valeur ? u"True"_qs : u"False"_qs; }

}  // namespace

TTraitementException ClasserException(const std::exception& e, const std::vector<TClasseException>& classesIgnorees,
                                      const std::vector<TClasseException>& classesMessageSimple) {
  if (Parmi(e, classesMessageSimple)) return TTraitementException::MessageSimple;
  if (Parmi(e, classesIgnorees)) return TTraitementException::Ignoree;
  // An exception found in neither list is reported; with two empty lists every exception is.
  return TTraitementException::Rapport;
}

QString MasquerSecrets(const QString& texteParam) {
  // The names whose values are secrets, as parameters and as JSON members;
  // an underscore may come percent-encoded.
  static const QString noms =
      uR"((?:password|passwd|pwd|mdp|secret|token|apikey|api_key|access_token|refresh_token|id_token|client_secret|)"
      uR"(device_code|code|state))"_qs.replace(u"_"_qs, u"(?:_|%5F)"_qs);
  static const QRegularExpression identifiantsUrl(uR"(([A-Za-z][A-Za-z0-9+.-]*://)[^/\s@]*@)"_qs);
  // The whole rest of the line goes, since a cookie header can hold several values separated by
  // blanks and semicolons.
  static const QRegularExpression entetes(uR"(\b(Authorization|Cookie|Api-Key)(\s*[:=]\s*)[^\r\n]*)"_qs,
                                          QRegularExpression::CaseInsensitiveOption);
  // The value ends at "&", ";", a quote or a blank, so "?code=12&x=3" becomes "?code=***&x=3". The
  // word boundary leaves "postcode=5" alone.
  static const QRegularExpression paires(u"\\b("_qs + noms + uR"()=[^&\s;"]*)"_qs,
                                         QRegularExpression::CaseInsensitiveOption);
  // An escaped quote inside the value does not end it; stopping there would leave the rest of the
  // secret in clear.
  static const QRegularExpression champsJson(u"(\""_qs + noms + uR"re("\s*:\s*)"(?:[^"\\]|\\.)*")re"_qs,
                                             QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression jeton(uR"(\b(Bearer[ \t]+)[A-Za-z0-9\-._~+/]+=*)"_qs,
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression auth(uR"(\b(AUTH[ \t]+(?:PLAIN|LOGIN|XOAUTH2|OAUTHBEARER)[ \t]+)[^\s"]+)"_qs,
                                       QRegularExpression::CaseInsensitiveOption);
  // An answer to a server's "334" challenge, alone on the next line (after
  // a trace's direction mark, if any).
  static const QRegularExpression reponse334(
      uR"(^((?:<<|S:)?[ \t]*334(?:[ \t][^\r\n]*)?\r?\n(?:>>|C:)?[ \t]*)[A-Za-z0-9+/]+=*(?=[ \t]*(?:<cr>|\r|\n|$)))"_qs,
      QRegularExpression::MultilineOption);
  // A French label, when a value follows on its line.
  static const QRegularExpression motDePasse(
      uR"(\b(mot de passe[ \t\x{A0}\x{202F}]*:[ \t\x{A0}\x{202F}]*)\S[^\r\n]*)"_qs,
      QRegularExpression::CaseInsensitiveOption);
  // No expression matches in a text holding an unpaired surrogate.
  QString texte = SansSurrogatIsole(texteParam);
  texte.replace(identifiantsUrl, u"\\1***@"_qs);
  // Headers go before the bare tokens: "Authorization: Bearer abc" is already "Authorization: ***"
  // when the Bearer expression runs, which then finds only tokens outside a header.
  texte.replace(entetes, u"\\1\\2***"_qs);
  texte.replace(paires, u"\\1=***"_qs);
  texte.replace(champsJson, u"\\1\"***\""_qs);
  texte.replace(jeton, u"\\1***"_qs);
  texte.replace(auth, u"\\1***"_qs);
  // The challenge line is kept and only the answer goes: "334 dXNlcg==" followed by a line "abcd"
  // keeps its first line and ends with "***".
  texte.replace(reponse334, u"\\1***"_qs);
  texte.replace(motDePasse, u"\\1***"_qs);
  return MasquerBasic(texte);
}

QString NettoyerCommentaire(const QString& commentaire) {
  QString texte = commentaire;
  // One blank for each character, so the length does not change. "&" needs no such care, as the
  // XML writer escapes it.
  for (const QChar c : {u'<', u'>', u'\''}) texte.replace(c, u' ');
  return texte;
}

QString CommentaireAvecRepetitions(const QString& commentaire, int32_t nombre, const QDateTime& premiere) {
  // For a single occurrence the first date is not read.
  if (nombre <= 1) return commentaire;
  const QString repetitions = u"Cette erreur est apparue %1 fois depuis le %2"_qs.arg(nombre).arg(
      premiere.toString(u"dd/MM/yyyy 'à' HH:mm:ss"_qs));
  // The two-argument form of arg fills both markers in one pass, so a "%2" typed in the comment is
  // not taken for a marker.
  return commentaire.isEmpty() ? repetitions : u"%1 (%2)"_qs.arg(commentaire, repetitions);
}

QString DateMachine(const QDateTime& date) {
  // The text and the offset below must speak of the same zone, hence the conversion first.
  const QDateTime locale = date.toLocalTime();
  QString texte = locale.toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_qs);
  const int decalage = locale.offsetFromUtc() / 60;
  if (decalage == 0) return texte + u'Z';
  // The sign is written apart: at -210 minutes, dividing directly would give -3 and -30, whereas
  // the absolute value gives "-03:30".
  const int absolu = decalage < 0 ? -decalage : decalage;
  return texte + (decalage > 0 ? u'+' : u'-') +
         u"%1:%2"_qs.arg(absolu / 60, 2, 10, QChar(u'0')).arg(absolu % 60, 2, 10, QChar(u'0'));
}

QByteArray GenererXml(const TypeValeursRapportErreur& v) {
  QByteArray corps;
  QXmlStreamWriter xml(&corps);
  xml.writeStartDocument(u"1.0"_qs);
  xml.writeStartElement(u"RapportErreur"_qs);
  xml.writeAttribute(u"version"_qs, u"1.0"_qs);
  xml.writeStartElement(u"IdentificationErreur"_qs);
  xml.writeStartElement(u"Produit"_qs);
  // The product and component names are left out when empty; the two attributes after them are
  // always written. Attributes must come before the first child element, here TypeVersion.
  if (!v.NomProduit.isEmpty()) xml.writeAttribute(u"NomProduit"_qs, v.NomProduit);
  if (!v.NomComposant.isEmpty()) xml.writeAttribute(u"NomComposant"_qs, v.NomComposant);
  xml.writeAttribute(u"PaysDistrib"_qs, v.PaysDistrib);
  xml.writeAttribute(u"Plateforme"_qs, v.Plateforme);
  xml.writeStartElement(u"TypeVersion"_qs);
  for (const int32_t numero : v.Version) ElementTexte(xml, u"Numero"_qs, QString::number(numero));
  xml.writeEndElement();
  ElementTexte(xml, u"AdresseErreur"_qs, v.AdresseErreur);
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeStartElement(u"IdentificationClient"_qs);
  ElementTexte(xml, u"IdClient"_qs, v.IdClient);
  ElementTexte(xml, u"IdMachine"_qs, v.IdMachine);
  ElementTexte(xml, u"Os"_qs, v.Os);
  xml.writeEndElement();
  ElementTexte(xml, u"ClassName"_qs, v.ClassName);
  ElementTexte(xml, u"CauseTechnique"_qs, MasquerSecrets(v.CauseTechnique));
  ElementTexte(xml, u"Commentaire"_qs, NettoyerCommentaire(v.Commentaire));
  ElementTexte(xml, u"FormatDecimal"_qs, v.FormatDecimal);
  ElementTexte(xml, u"DateMachine"_qs, DateMachine(v.DateErreur));
  ElementTexte(xml, u"AffichageCourant"_qs, MasquerSecrets(v.AffichageCourant));
  ElementTexte(xml, u"Debug"_qs, Booleen(v.Debug));
  ElementTexte(xml, u"DisqueDistant"_qs, Booleen(v.DisqueDistant));
  ElementTexte(xml, u"Admin"_qs, Booleen(v.Admin));
  xml.writeEndElement();
  xml.writeEndDocument();
  return corps;
}

}  // namespace orvane
