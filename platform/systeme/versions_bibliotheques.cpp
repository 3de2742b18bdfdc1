/*
 * Pairs the version found in each library's headers at build time with the one the loaded library
 * reports at run time. Each pair goes through one builder, which keeps the texts and splits them
 * into three numbers. The comparison uses the numbers only, so every source is first brought to
 * dotted text.
 */
#include "platform/systeme/versions_bibliotheques.h"

#include <QStringList>
#include <QtGlobal>

#include <libxml/parser.h>
#include <libxml/xmlversion.h>
#include <openssl/crypto.h>
#include <openssl/opensslv.h>
#include <unicode/uversion.h>

#include <cstdlib>

namespace orvane::plateforme {

namespace {

void Decouper(const QString& texte, uint32_t (&numeros)[3]) {
  const QStringList parties = texte.split(u'.');
  // Missing or non-numeric parts count as 0: "74.2" gives 74, 2, 0.
  for (int i = 0; i < 3; ++i) numeros[i] = i < parties.size() ? parties[i].toUInt() : 0;
}

TVersionBibliotheque Bibliotheque(const QString& nom, const QString& construction, const QString& execution) {
  TVersionBibliotheque b;
  b.Nom = nom;
  b.TexteConstruction = construction;
  b.TexteExecution = execution;
  Decouper(construction, b.Construction);
  Decouper(execution, b.Execution);
  return b;
}

// libxml2 writes its version as one number: major * 10000 + minor * 100 + patch.
QString VersionLibxml(int nombre) {
  // Example: 20914 gives 2, 209 % 100 = 9 and 14, so "2.9.14".
  return QStringLiteral("%1.%2.%3").arg(nombre / 10000).arg(nombre / 100 % 100).arg(nombre % 100);
}

}  // namespace

bool TVersionBibliotheque::Suffisante() const {
  for (int i = 0; i < 3; ++i) {
    // The first differing number decides: 3.1.0 satisfies a build against 3.0.13, although its
    // last number is lower.
    if (Execution[i] != Construction[i]) return Execution[i] > Construction[i];
  }
  return true;
}

std::vector<TVersionBibliotheque> VersionsBibliotheques() {
  std::vector<TVersionBibliotheque> r;
  r.push_back(Bibliotheque(u"Qt"_qs, QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion())));
  // The number packs major in the top 4 bits, minor in the next 8 and patch from bit 4: 0x300000D0
  // reads as 3.0.13.
  const unsigned long ssl = OpenSSL_version_num();
  r.push_back(Bibliotheque(
      u"OpenSSL"_qs,
      QStringLiteral("%1.%2.%3").arg(OPENSSL_VERSION_MAJOR).arg(OPENSSL_VERSION_MINOR).arg(OPENSSL_VERSION_PATCH),
      QStringLiteral("%1.%2.%3").arg(ssl >> 28).arg((ssl >> 20) & 0xFF).arg((ssl >> 4) & 0xFFFF)));
  // The run-time version is a string that may carry a suffix after its digits; atoi stops there.
  r.push_back(Bibliotheque(u"libxml2"_qs, VersionLibxml(LIBXML_VERSION), VersionLibxml(std::atoi(xmlParserVersion))));
  UVersionInfo icu;
  u_getVersion(icu);
  char texteIcu[U_MAX_VERSION_STRING_LENGTH] = {};
  u_versionToString(icu, texteIcu);
  r.push_back(Bibliotheque(u"ICU"_qs, QStringLiteral(U_ICU_VERSION), QString::fromLatin1(texteIcu)));
  return r;
}

}  // namespace orvane::plateforme
