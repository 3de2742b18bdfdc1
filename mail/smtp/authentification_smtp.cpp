/*
 * Turns the AUTH part of an SMTP conversation into data: sets of mechanisms on one side, ready
 * command lines on the other. A set of accepted methods comes from the settings, each EHLO line
 * adds to the set the server supports, and the choice intersects the two before the commands are
 * built. In a probe, the supported set instead corrects the settings. Nothing is kept between
 * calls, so the caller holds both sets and passes them along.
 */
#include "mail/smtp/authentification_smtp.h"

#include "foundation/base/exceptions.h"

#include <QByteArray>

namespace orvane {

namespace {

// Runs parallel to kNomsMethodes, index by index, and its order is also the preference order of
// ChoisirMethodeAuth: reordering one array alone would credit a name to the wrong method.
constexpr TypeMethodeAuthSmtp kMethodes[] = {TypeMethodeAuthSmtp::masPlain, TypeMethodeAuthSmtp::masLogin,
                                             TypeMethodeAuthSmtp::masOauthBearer, TypeMethodeAuthSmtp::masXOAuth2};
// The names looked for in an AUTH capability, blanks around, by method.
constexpr const char16_t* kNomsMethodes[] = {u" PLAIN ", u" LOGIN ", u" OAUTHBEARER ", u" XOAUTH2 "};

// The enum value is the bit position, so a fifth method needs a wider bitset: set and test throw
// std::out_of_range past its size.
size_t Bit(TypeMethodeAuthSmtp methode) { return static_cast<size_t>(methode); }

TypeMethodesAuthSmtp MethodesDuGenre(TypeGenreAuthentificationSmtp genre) {
  TypeMethodesAuthSmtp m;
  if (genre == TypeGenreAuthentificationSmtp::gasOAuth) {
    m.set(Bit(TypeMethodeAuthSmtp::masOauthBearer));
    m.set(Bit(TypeMethodeAuthSmtp::masXOAuth2));
  } else {
    m.set(Bit(TypeMethodeAuthSmtp::masPlain));
    m.set(Bit(TypeMethodeAuthSmtp::masLogin));
  }
  return m;
}

// The whole line must match, CRLF included: a keyword followed by parameters is not recognised.
bool Est(const QString& capacite, const QString& motCle) {
  return capacite.compare(motCle + u"\r\n"_qs, Qt::CaseInsensitive) == 0;
}

QString Base64(const QString& texte) { return QString::fromLatin1(texte.toUtf8().toBase64()); }

}  // namespace

TypeMethodesAuthSmtp MethodesAuthAcceptees(const TypeConfigSmtp& config, bool modeDecouverte) {
  if (modeDecouverte) return TypeMethodesAuthSmtp().set();
  // An empty set also makes LireCapacite skip AUTH lines.
  if (!config.AvecAuthentification) return {};
  return MethodesDuGenre(config.GenreAuthentification);
}

void LireCapacite(const QString& capacite, const TypeMethodesAuthSmtp& acceptees, TCapacitesSmtp& capacites) {
  if (Est(capacite, u"PIPELINING"_qs)) {
    capacites.pipelining = true;
  } else if (Est(capacite, u"STARTTLS"_qs)) {
    capacites.startTls = true;
  } else if (Est(capacite, u"SMTPUTF8"_qs)) {
    capacites.smtpUtf8 = true;
  } else if (acceptees.any() && capacite.startsWith(u"AUTH"_qs, Qt::CaseInsensitive)) {
    // "AUTH=PLAIN LOGIN\r\n" becomes " PLAIN LOGIN ": with a blank at both ends, the first and
    // last names match like the others, and a longer name such as "PLAIN-X" does not pass for
    // PLAIN.
    QString texte = capacite.mid(4);
    const qsizetype fin = texte.indexOf(u"\r\n"_qs);
    if (fin >= 0) texte.replace(fin, 2, u' ');
    if (texte.startsWith(u'=')) texte[0] = u' ';
    for (size_t i = 0; i < std::size(kMethodes); ++i)
      if (texte.contains(QString::fromUtf16(kNomsMethodes[i]), Qt::CaseInsensitive))
        capacites.methodesAuth.set(Bit(kMethodes[i]));
  }
}

TypeMethodeAuthSmtp ChoisirMethodeAuth(const TypeMethodesAuthSmtp& acceptees, const TypeMethodesAuthSmtp& supportees) {
  for (const TypeMethodeAuthSmtp m : kMethodes)
    if (acceptees.test(Bit(m)) && supportees.test(Bit(m))) return m;
  if (supportees.none() && acceptees.test(Bit(TypeMethodeAuthSmtp::masPlain))) return TypeMethodeAuthSmtp::masPlain;
  throw Exception(SMethodeAuthNonSupportee);
}

void AppliquerDecouverte(TypeConfigSmtp& config, const TypeMethodesAuthSmtp& supportees) {
  config.AvecAuthentification = supportees.any();
  // A current kind that still has an offered method is kept, even if the other kind is offered
  // too.
  if (supportees.none() || (MethodesDuGenre(config.GenreAuthentification) & supportees).any()) return;
  for (const TypeGenreAuthentificationSmtp genre :
       {TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, TypeGenreAuthentificationSmtp::gasOAuth})
    if ((MethodesDuGenre(genre) & supportees).any()) {
      config.GenreAuthentification = genre;
      return;
    }
}

std::vector<TCommandeAuthSmtp> CommandesAuth(TypeMethodeAuthSmtp methode, const TypeConfigSmtp& config) {
  const QString identifiant = config.Identifiant.EnClair();
  const QString masque = u"****\r\n"_qs;
  switch (methode) {
    case TypeMethodeAuthSmtp::masPlain:
      // The leading NUL leaves the authorization identity empty. Identifier "u" and password "p"
      // give the bytes 00 75 00 70, sent as "AHUAcA==".
      return {{u"AUTH PLAIN "_qs + Base64(QChar(0) + identifiant + QChar(0) + config.MotDePasse.EnClair()) + u"\r\n"_qs,
               u"235 "_qs, u"AUTH PLAIN "_qs + masque}};
    case TypeMethodeAuthSmtp::masLogin:
      return {{u"AUTH LOGIN\r\n"_qs, u"334 "_qs, u"AUTH LOGIN\r\n"_qs},
              {Base64(identifiant) + u"\r\n"_qs, u"334 "_qs, masque},
              {Base64(config.MotDePasse.EnClair()) + u"\r\n"_qs, u"235 "_qs, masque}};
    case TypeMethodeAuthSmtp::masOauthBearer:
      // The four-argument arg substitutes in one pass, so a "%2" inside the identifier stays as it
      // is.
      return {{u"AUTH OAUTHBEARER "_qs +
                   Base64(u"n,a=%1,\001host=%2\001port=%3\001auth=Bearer %4\001\001"_qs.arg(
                       identifiant, config.NomServeur, QString::number(config.PortTcpServeur),
                       config.ConfigOAuth.JetonAcces.EnClair())) +
                   u"\r\n"_qs,
               u"235 "_qs, u"AUTH OAUTHBEARER "_qs + masque}};
    case TypeMethodeAuthSmtp::masXOAuth2:
      return {{u"AUTH XOAUTH2 "_qs +
                   Base64(u"user=%1\001auth=Bearer %2\001\001"_qs.arg(identifiant,
                                                                      config.ConfigOAuth.JetonAcces.EnClair())) +
                   u"\r\n"_qs,
               u"235 "_qs, u"AUTH XOAUTH2 "_qs + masque}};
  }
  return {};
}

}  // namespace orvane
