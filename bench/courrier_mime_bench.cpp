// Composing mail. A 10 MB attachment in Base64 lines of 76 characters,
// paired with OpenSSL's EVP encoder writing the same lines (the anchor:
// within 1.5x). Subjects alternating accented and plain words, 5 to 40
// gaps, and a 2,000-character one: the time grows with the subject, each
// size read against the 5-gap one (under 1 ms at 40 gaps). A 1 MB HTML body
// with 30 % accented characters through SetContenuHtml, paired with one
// pass writing numeric references (the anchor: within 2x).
#include "mail/composition/courrier_html.h"
#include "mail/composition/encodage_entete_mime.h"

#include "bench/paire.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>

using namespace orvane;

namespace {

QByteArray Octets(qsizetype taille) {
  QByteArray octets(taille, Qt::Uninitialized);
  uint32_t x = 12345;
  for (qsizetype i = 0; i < taille; ++i) {
    x = x * 1103515245u + 12345u;
    octets[i] = static_cast<char>(x >> 24);
  }
  return octets;
}

// The anchor: EVP's block encoder, 57 bytes to a line of 76 characters, CRLF between lines.
QByteArray Base64Evp(const QByteArray& octets) {
  constexpr qsizetype kParLigne = 57;
  const qsizetype lignes = (octets.size() + kParLigne - 1) / kParLigne;
  QByteArray sortie(lignes * 78 + 1, Qt::Uninitialized);
  auto* ecrit = reinterpret_cast<unsigned char*>(sortie.data());
  const auto* lu = reinterpret_cast<const unsigned char*>(octets.constData());
  for (qsizetype debut = 0; debut < octets.size(); debut += kParLigne) {
    if (debut > 0) {
      *ecrit++ = '\r';
      *ecrit++ = '\n';
    }
    ecrit += EVP_EncodeBlock(ecrit, lu + debut, static_cast<int>(std::min(kParLigne, octets.size() - debut)));
  }
  sortie.truncate(reinterpret_cast<char*>(ecrit) - sortie.data());
  return sortie;
}

void BM_PieceJointe10Mo(benchmark::State& etat) {
  const QByteArray octets = Octets(10 * 1024 * 1024);
  bench::MesurerPaire(
      etat, [&] { benchmark::DoNotOptimize(TObjetMime::EncoderEnBase64(octets)); },
      [&] { benchmark::DoNotOptimize(Base64Evp(octets)); });
}
BENCHMARK(BM_PieceJointe10Mo)->Unit(benchmark::kMillisecond);

QString SujetAlterne(int ecarts) {
  QString sujet = u"Subject:"_qs;
  for (int i = 0; i <= ecarts; ++i) sujet += u" réunion à l'école"_qs + (i < ecarts ? u" du conseil"_qs : QString());
  return sujet;
}

void BM_SujetAlterne(benchmark::State& etat) {
  const QString sujet = SujetAlterne(static_cast<int>(etat.range(0)));
  for (auto _ : etat) benchmark::DoNotOptimize(TEncodageEnteteMime::EncoderEntete(sujet, true));
  etat.SetComplexityN(etat.range(0));
}
BENCHMARK(BM_SujetAlterne)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_Sujet2000Caracteres(benchmark::State& etat) {
  QString sujet = u"Subject:"_qs;
  while (sujet.size() < 2000) sujet += u" été plein"_qs;
  for (auto _ : etat) benchmark::DoNotOptimize(TEncodageEnteteMime::EncoderEntete(sujet, true));
}
BENCHMARK(BM_Sujet2000Caracteres)->Unit(benchmark::kMicrosecond);

// The anchor: one pass, every character above U+007F as "&#N;".
QString ReferencesNumeriques(const QString& texte) {
  QString sortie;
  sortie.reserve(texte.size() * 2);
  for (qsizetype i = 0; i < texte.size(); ++i) {
    char32_t c = texte[i].unicode();
    if (texte[i].isHighSurrogate() && i + 1 < texte.size()) {
      c = QChar::surrogateToUcs4(texte[i], texte[i + 1]);
      ++i;
    }
    if (c < 0x80) {
      sortie += QChar(static_cast<char16_t>(c));
    } else {
      sortie += u"&#"_qs;
      sortie += QString::number(static_cast<uint32_t>(c));
      sortie += u';';
    }
  }
  return sortie;
}

void BM_CorpsHtml1Mo(benchmark::State& etat) {
  QString html;
  const QString accentues = u"éèàçôù"_qs;
  for (int i = 0; html.size() < 1024 * 1024; ++i) {
    html += (i % 10 < 3) ? accentues[i % accentues.size()] : QChar(u'a' + i % 26);
    if (i % 80 == 79) html += u' ';
  }
  TCourrierHtml mail(u"L"_qs);
  bench::MesurerPaire(
      etat, [&] { mail.SetContenuHtml(html); }, [&] { benchmark::DoNotOptimize(ReferencesNumeriques(html)); });
}
BENCHMARK(BM_CorpsHtml1Mo)->Unit(benchmark::kMillisecond);

}  // namespace
