// The legal notices of this build name every outside library that the
// console and its auto-proxy helper link, and no library row stands without
// a library linked (the header-only JSON library aside): the dynamic
// section of both programs, read by readelf, against the rows.
#include "assistance/ecrans/mentions_legales.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The run-times of C and C++, which the notices do not list.
const QStringList kExecution = {u"libc.so"_qs,  u"libm.so"_qs,  u"libgcc_s.so"_qs,   u"libstdc++.so"_qs,
                                u"ld-linux"_qs, u"libdl.so"_qs, u"libpthread.so"_qs, u"librt.so"_qs};

// A library's name start and the row that names it.
const struct {
  const char16_t* prefixe;
  const char16_t* ligne;
} kLignes[] = {
    {u"libQt6", u"Qt 6 (Core, Gui, Widgets, Svg, Print Support)"},
    {u"libcrypto.so", u"OpenSSL 3"},
    {u"libssl.so", u"OpenSSL 3"},
    {u"libicu", u"ICU"},
    {u"libxml2.so", u"libxml2"},
    {u"libcurl.so", u"libcurl"},
    {u"libhunspell", u"Hunspell"},
    {u"libduktape.so", u"Duktape"},
    {u"libqpdf.so", u"qpdf"},
    {u"libcups.so", u"CUPS (libcups)"},
    {u"libz.so", u"zlib"},
    {u"libsqlite3.so", u"SQLite"},
    {u"libidn2.so", u"libidn2"},
    {u"libGLX.so", u"libglvnd"},
    {u"libOpenGL.so", u"libglvnd"},
    {u"libGL.so", u"libglvnd"},
    {u"libEGL.so", u"libglvnd"},
    {u"libqrencode.so", u"libqrencode"},
    {u"libpsl.so", u"libpsl"},
};

QStringList BibliothequesNecessaires(const QString& programme) {
  QProcess readelf;
  readelf.start(u"readelf"_qs, {u"-d"_qs, u"-W"_qs, programme});
  EXPECT_TRUE(readelf.waitForFinished(30'000)) << programme.toStdString();
  EXPECT_EQ(readelf.exitCode(), 0) << readelf.readAllStandardError().toStdString();
  QStringList noms;
  static const QRegularExpression necessaire(u"\\(NEEDED\\).*\\[([^\\]]+)\\]"_qs);
  for (const QString& ligne : QString::fromUtf8(readelf.readAllStandardOutput()).split(u'\n')) {
    const QRegularExpressionMatch m = necessaire.match(ligne);
    if (m.hasMatch()) noms << m.captured(1);
  }
  return noms;
}

TEST(BibliothequesLiees, ChacuneASaLigneEtChaqueLigneSaBibliotheque) {
  const uint64_t masque = MasqueMentionsLegales(kModeMentionsLegalesCetteVersion);
  QSet<QString> lignes;
  for (size_t i = 0; i < kNombreCreditsMentionsLegales; ++i)
    if (masque & (uint64_t{1} << (i + 1))) lignes.insert(QString::fromUtf16(CreditsMentionsLegales()[i].Nom));

  QSet<QString> nommees;
  for (const char* programme : {OV_PROGRAMME_CONSOLE, OV_EVALUATEUR_PAC}) {
    const QStringList necessaires = BibliothequesNecessaires(QString::fromUtf8(programme));
    EXPECT_FALSE(necessaires.isEmpty()) << programme;
    for (const QString& bibliotheque : necessaires) {
      if (std::any_of(kExecution.begin(), kExecution.end(),
                      [&](const QString& e) { return bibliotheque.startsWith(e); }))
        continue;
      const auto ligne = std::find_if(std::begin(kLignes), std::end(kLignes), [&](const auto& l) {
        return bibliotheque.startsWith(QString::fromUtf16(l.prefixe));
      });
      if (ligne == std::end(kLignes)) {
        ADD_FAILURE() << programme << " lie " << bibliotheque.toStdString() << " sans ligne dans les mentions légales";
        continue;
      }
      const QString nom = QString::fromUtf16(ligne->ligne);
      EXPECT_TRUE(lignes.contains(nom)) << nom.toStdString();
      nommees.insert(nom);
    }
  }
  // Compiled in from its headers: no library to find; the trademark goes
  // with the QR codes.
  nommees.insert(u"JSON for Modern C++"_qs);
  if (nommees.contains(u"libqrencode"_qs)) nommees.insert(u"QR Code is registered trademark of"_qs);
  for (const QString& ligne : lignes)
    EXPECT_TRUE(nommees.contains(ligne)) << ligne.toStdString() << " : aucune bibliothèque liée";
}

}  // namespace
}  // namespace orvane
