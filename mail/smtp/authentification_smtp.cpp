#include "mail/smtp/authentification_smtp.h"

#include "foundation/base/exceptions.h"

#include <QByteArray>

namespace orvane {

namespace {

constexpr TypeMethodeAuthSmtp kMethodes[] = {TypeMethodeAuthSmtp::masPlain, TypeMethodeAuthSmtp::masLogin,
                                             TypeMethodeAuthSmtp::masOauthBearer, TypeMethodeAuthSmtp::masXOAuth2};
// The names looked for in an AUTH capability, blanks around, by method.
constexpr const char16_t* kNomsMethodes[] = {u" PLAIN ", u" LOGIN ", u" OAUTHBEARER ", u" XOAUTH2 "};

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

bool Est(const QString& capacite, const QString& motCle) {
  return capacite.compare(motCle + u"\r\n"_qs, Qt::CaseInsensitive) == 0;
}

QString Base64(const QString& texte) { return QString::fromLatin1(texte.toUtf8().toBase64()); }

}  // namespace

TypeMethodesAuthSmtp MethodesAuthAcceptees(const TypeConfigSmtp& AConfig, bool AModeDecouverte) {
  if (AModeDecouverte) return TypeMethodesAuthSmtp().set();
  if (!AConfig.AvecAuthentification) return {};
  return MethodesDuGenre(AConfig.GenreAuthentification);
}

void LireCapacite(const QString& ACapacite, const TypeMethodesAuthSmtp& AAcceptees, TCapacitesSmtp& ACapacites) {
  if (Est(ACapacite, u"PIPELINING"_qs)) {
    ACapacites.pipelining = true;
  } else if (Est(ACapacite, u"STARTTLS"_qs)) {
    ACapacites.startTls = true;
  } else if (Est(ACapacite, u"SMTPUTF8"_qs)) {
    ACapacites.smtpUtf8 = true;
  } else if (AAcceptees.any() && ACapacite.startsWith(u"AUTH"_qs, Qt::CaseInsensitive)) {
    QString texte = ACapacite.mid(4);
    const qsizetype fin = texte.indexOf(u"\r\n"_qs);
    if (fin >= 0) texte.replace(fin, 2, u' ');
    if (texte.startsWith(u'=')) texte[0] = u' ';
    for (size_t i = 0; i < std::size(kMethodes); ++i)
      if (texte.contains(QString::fromUtf16(kNomsMethodes[i]), Qt::CaseInsensitive))
        ACapacites.methodesAuth.set(Bit(kMethodes[i]));
  }
}

TypeMethodeAuthSmtp ChoisirMethodeAuth(const TypeMethodesAuthSmtp& AAcceptees,
                                       const TypeMethodesAuthSmtp& ASupportees) {
  for (const TypeMethodeAuthSmtp m : kMethodes)
    if (AAcceptees.test(Bit(m)) && ASupportees.test(Bit(m))) return m;
  if (ASupportees.none() && AAcceptees.test(Bit(TypeMethodeAuthSmtp::masPlain))) return TypeMethodeAuthSmtp::masPlain;
  throw Exception(SMethodeAuthNonSupportee);
}

void AppliquerDecouverte(TypeConfigSmtp& AConfig, const TypeMethodesAuthSmtp& ASupportees) {
  AConfig.AvecAuthentification = ASupportees.any();
  if (ASupportees.none() || (MethodesDuGenre(AConfig.GenreAuthentification) & ASupportees).any()) return;
  for (const TypeGenreAuthentificationSmtp genre :
       {TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, TypeGenreAuthentificationSmtp::gasOAuth})
    if ((MethodesDuGenre(genre) & ASupportees).any()) {
      AConfig.GenreAuthentification = genre;
      return;
    }
}

std::vector<TCommandeAuthSmtp> CommandesAuth(TypeMethodeAuthSmtp AMethode, const TypeConfigSmtp& AConfig) {
  const QString identifiant = AConfig.Identifiant.EnClair();
  const QString masque = u"****\r\n"_qs;
  switch (AMethode) {
    case TypeMethodeAuthSmtp::masPlain:
      return {
          {u"AUTH PLAIN "_qs + Base64(QChar(0) + identifiant + QChar(0) + AConfig.MotDePasse.EnClair()) + u"\r\n"_qs,
           u"235 "_qs, u"AUTH PLAIN "_qs + masque}};
    case TypeMethodeAuthSmtp::masLogin:
      return {{u"AUTH LOGIN\r\n"_qs, u"334 "_qs, u"AUTH LOGIN\r\n"_qs},
              {Base64(identifiant) + u"\r\n"_qs, u"334 "_qs, masque},
              {Base64(AConfig.MotDePasse.EnClair()) + u"\r\n"_qs, u"235 "_qs, masque}};
    case TypeMethodeAuthSmtp::masOauthBearer:
      return {{u"AUTH OAUTHBEARER "_qs +
                   Base64(u"n,a=%1,\001host=%2\001port=%3\001auth=Bearer %4\001\001"_qs.arg(
                       identifiant, AConfig.NomServeur, QString::number(AConfig.PortTcpServeur),
                       AConfig.ConfigOAuth.JetonAcces.EnClair())) +
                   u"\r\n"_qs,
               u"235 "_qs, u"AUTH OAUTHBEARER "_qs + masque}};
    case TypeMethodeAuthSmtp::masXOAuth2:
      return {{u"AUTH XOAUTH2 "_qs +
                   Base64(u"user=%1\001auth=Bearer %2\001\001"_qs.arg(identifiant,
                                                                      AConfig.ConfigOAuth.JetonAcces.EnClair())) +
                   u"\r\n"_qs,
               u"235 "_qs, u"AUTH XOAUTH2 "_qs + masque}};
  }
  return {};
}

}  // namespace orvane
