// The error report: which unhandled exceptions it concerns, its comment, the
// masking of secrets in its technical texts and its XML document.
//
//   const std::vector<TClasseException> simples{ClasseException<EAbort>()};
//   ClasserException(e, {}, simples);                    // TTraitementException::MessageSimple
//   GenererXml(valeurs);                                  // the UTF-8 body posted to the maker
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace orvane {

// An exception class and its descendants.
struct TClasseException {
  std::function<bool(const std::exception&)> Correspond;
};

template <typename T>
TClasseException ClasseException() {
  return {[](const std::exception& e) { return dynamic_cast<const T*>(&e) != nullptr; }};
}

enum class TTraitementException { MessageSimple, Ignoree, Rapport };

// The simple-message classes first, then the ignored ones; the first match decides.
TTraitementException ClasserException(const std::exception& e, const std::vector<TClasseException>& classesIgnorees,
                                      const std::vector<TClasseException>& classesMessageSimple);

// Masks URL credentials; the values of the Authorization, Cookie and
// Api-Key headers; of the parameters password, passwd, pwd, mdp, secret,
// token, apikey, access_token, refresh_token, id_token, client_secret,
// device_code, code and state ("name=value", an underscore written as is
// or %5F); a bare Bearer token, and a bare Basic one (Base64 of
// "user:password"); the same names as JSON string members; the argument
// of AUTH PLAIN, LOGIN, XOAUTH2 and OAUTHBEARER, and an answer alone on
// the line after a "334" challenge; and what follows "Mot de passe :" on
// its line.
QString MasquerSecrets(const QString& texteParam);

// "<", ">" and "'" become blanks.
QString NettoyerCommentaire(const QString& commentaire);

// The comment with the repeat count sentence when the error came more than once.
QString CommentaireAvecRepetitions(const QString& commentaire, int32_t nombre, const QDateTime& premiere);

// ISO 8601 with milliseconds and the local offset ("Z" when none).
QString DateMachine(const QDateTime& date);

struct TypeValeursRapportErreur {
  QString NomProduit;
  QString NomComposant;
  QString PaysDistrib;
  std::vector<int32_t> Version;
  QString Plateforme;
  QString AdresseErreur;
  QString IdClient;
  QString IdMachine;
  QString Os;
  QString ClassName;
  QString CauseTechnique;
  QString Commentaire;
  QString FormatDecimal;
  QDateTime DateErreur;
  QString AffichageCourant;
  bool Debug = false;
  bool DisqueDistant = false;
  bool Admin = false;
};

// The document "RapportErreur"; the comment cleaned, the technical texts masked.
QByteArray GenererXml(const TypeValeursRapportErreur& valeurs);

}  // namespace orvane
