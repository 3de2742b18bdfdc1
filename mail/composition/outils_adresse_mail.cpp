#include "mail/composition/outils_adresse_mail.h"

#include "foundation/text/recherche_intelligente.h"

#include <QRegularExpression>
#include <QStringList>

namespace orvane {

namespace {

const QRegularExpression& ExpressionAdresse() {
  static const QRegularExpression expression(QStringLiteral(R"(^([^\s@\.]+\.)*[^\s@\.]+@([^\s@\.]+\.)+[^\s@\.]+$)"));
  return expression;
}

}  // namespace

bool TOutilsAdresseMail::EstCorrectementFormee(const QString& adresseMail) {
  // An empty match is no match; "$" also matches before a final line break,
  // which the match must cover too.
  const QRegularExpressionMatch correspondance = ExpressionAdresse().match(adresseMail);
  return correspondance.hasMatch() && correspondance.capturedLength(0) > 0 &&
         correspondance.capturedLength(0) == adresseMail.size();
}

bool TOutilsAdresseMail::SontCorrectementFormees(const QString& adresseMail) {
  for (const QString& piece : adresseMail.split(u';'))
    if (!EstCorrectementFormee(RognerRecherche(piece))) return false;
  return true;
}

}  // namespace orvane
