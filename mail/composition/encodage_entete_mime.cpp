/*
 * Rewrites a header text by cutting its UTF-8 bytes into pieces, choosing which to encode and
 * writing the result. EncoderEntete drives this: Decouper measures each piece in both forms,
 * Choisir compares those sizes, and each run of chosen pieces goes to EcrireMotsEncodes as one
 * block. The choice is a vector of flags parallel to the pieces, so both must keep the same order
 * and length. No state outlives a call.
 */
#include "mail/composition/encodage_entete_mime.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr char kOuvertureMot[] = "=?utf-8?Q?";
constexpr char kFermetureMot[] = "?=";
// Both sizes are the lengths of the two strings above without their final zero and must change
// with them. They leave 75 - 10 - 2 = 63 characters for the charge of a word.
constexpr int64_t kTailleOuverture = 10;
constexpr int64_t kTailleFermeture = 2;
// What an encoded word holds between its opening and its closing.
constexpr qsizetype kTailleMaxCharge = TEncodageEnteteMime::kLongueurMaxMotEncode - kTailleOuverture - kTailleFermeture;

bool EstBlanc(char c) { return c == ' ' || c == '\t'; }

// "=", "?", "_" and blanks are left out because they have a meaning inside an encoded word.
// AjouterEncodeQ and LongueurEncodeeQ both ask this function, which keeps the computed lengths
// equal to what is written.
bool GardeEnQ(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '!' || c == '*' ||
         c == '+' || c == '-' || c == '/';
}

// The bytes of the UTF-8 sequence that begins with this byte (1 for a
// continuation byte or an invalid one).
qsizetype LongueurSequence(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0 && c < 0xF0) return 3;
  if (c >= 0xC0 && c < 0xE0) return 2;
  return 1;
}

// Appends the bytes in Q encoding.
void AjouterEncodeQ(QByteArrayView octets, QByteArray& sortie) {
  static constexpr char kHexa[] = "0123456789ABCDEF";
  for (const char c : octets) {
    if (GardeEnQ(c)) {
      sortie += c;
    } else {
      // Unsigned, since a negative char would index outside kHexa; 0xC3 gives "=C3".
      const auto o = static_cast<unsigned char>(c);
      sortie += '=';
      sortie += kHexa[o >> 4];
      sortie += kHexa[o & 0x0F];
    }
  }
}

qsizetype LongueurEncodeeQ(QByteArrayView octets) {
  qsizetype n = 0;
  for (const char c : octets) n += GardeEnQ(c) ? 1 : 3;
  return n;
}

// The run's bytes as encoded words of at most kLongueurMaxMotEncode
// characters, separated by a blank, cut between characters.
void EcrireMotsEncodes(QByteArrayView octets, QByteArray& sortie) {
  sortie += kOuvertureMot;
  qsizetype charge = 0;
  for (qsizetype i = 0; i < octets.size();) {
    // Bounded by the bytes left, so a sequence cut off at the end of the run is not read past it.
    qsizetype n = std::min(LongueurSequence(static_cast<unsigned char>(octets[i])), octets.size() - i);
    // A sequence cut short ends at the first byte that is not a continuation.
    for (qsizetype k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(octets[i + k]) & 0xC0) != 0x80) n = k;
    const QByteArrayView caractere = octets.sliced(i, n);
    const qsizetype longueur = LongueurEncodeeQ(caractere);
    // Ten "é" at 6 characters each make 60; an eleventh would make 66, over 63, and opens a new
    // word. The test on charge avoids writing an empty word first.
    if (charge > 0 && charge + longueur > kTailleMaxCharge) {
      sortie += kFermetureMot;
      sortie += ' ';
      sortie += kOuvertureMot;
      charge = 0;
    }
    AjouterEncodeQ(caractere, sortie);
    charge += longueur;
    i += n;
  }
  sortie += kFermetureMot;
}

}  // namespace

QByteArray TEncodageEnteteMime::EncoderQ(QByteArrayView octets) {
  QByteArray resultat;
  resultat.reserve(octets.size() * 3);
  AjouterEncodeQ(octets, resultat);
  return resultat;
}

TypeMorceauxEnteteMime TEncodageEnteteMime::Decouper(QByteArrayView octets, bool guillemetsAparies) {
  TypeMorceauxEnteteMime morceaux;
  for (qsizetype debut = 0; debut < octets.size();) {
    const bool blanc = EstBlanc(octets[debut]);
    // Starting one past debut gives each piece at least one byte; Choisir reads Valeur[0] on that
    // ground.
    qsizetype fin = debut + 1;
    while (fin < octets.size() && EstBlanc(octets[fin]) == blanc) ++fin;
    TypeMorceauEnteteMime m;
    m.Valeur = octets.sliced(debut, fin - debut).toByteArray();
    m.ValeurEncodee = EncoderQ(m.Valeur);
    m.ContientUnCaractereEtendu =
        std::any_of(m.Valeur.cbegin(), m.Valeur.cend(), [](char c) { return static_cast<unsigned char>(c) > 127; });
    if (guillemetsAparies) {
      m.ContientUnGuillemet = m.Valeur.contains('"');
      m.ContientUneParenthese = m.Valeur.contains('(') || m.Valeur.contains(')');
    }
    m.TailleValeur = static_cast<int32_t>(m.Valeur.size());
    m.TailleValeurEncodee = static_cast<int32_t>(m.ValeurEncodee.size());
    morceaux.push_back(std::move(m));
    debut = fin;
  }
  return morceaux;
}

// The opening is counted on the first encoded piece of a run, the closing on the plain piece after
// it or at the end. For "é à", encoding the letters alone costs 16 + 3 + 16 + 2 = 37, and encoding
// the blank too costs 16 + 3 + 6 + 2 = 27. The extra words made by the 75-character split are not
// counted.
int64_t TEncodageEnteteMime::Cout(const TypeMorceauxEnteteMime& morceaux, const std::vector<bool>& encodes) {
  int64_t cout = 0;
  bool precedentEncode = false;
  for (size_t i = 0; i < morceaux.size(); ++i) {
    if (encodes[i]) {
      cout += morceaux[i].TailleValeurEncodee + (precedentEncode ? 0 : kTailleOuverture);
    } else {
      cout += morceaux[i].TailleValeur + (precedentEncode ? kTailleFermeture : 0);
    }
    precedentEncode = encodes[i];
  }
  return cout + (precedentEncode ? kTailleFermeture : 0);
}

std::vector<bool> TEncodageEnteteMime::Choisir(const TypeMorceauxEnteteMime& morceaux, bool guillemetsAparies) {
  const size_t n = morceaux.size();
  std::vector<bool> encodes(n);
  // A plain "=?" would read as the start of an encoded word.
  for (size_t i = 0; i < n; ++i)
    encodes[i] = morceaux[i].ContientUnCaractereEtendu || morceaux[i].Valeur.contains("=?");
  const auto encoderGuillemets = [&](std::vector<bool>& choix) {
    for (size_t i = 0; i < n; ++i)
      if (morceaux[i].ContientUnGuillemet || morceaux[i].ContientUneParenthese) choix[i] = true;
  };
  // Encoding one quote of a pair would leave the other alone in the plain text, so one encoded
  // piece with a quote brings in all the others.
  if (guillemetsAparies) {
    for (size_t i = 0; i < n; ++i)
      if (encodes[i] && morceaux[i].ContientUnGuillemet) {
        encoderGuillemets(encodes);
        break;
      }
  }
  // Each stretch of plain pieces between two encoded ones, in order. A
  // merge that brings quotes along may open new stretches: the pass starts
  // again, until no stretch is merged.
  for (bool recommencer = true; recommencer;) {
    recommencer = false;
    size_t i = 0;
    while (i < n && !encodes[i]) ++i;
    while (i < n && !recommencer) {
      while (i < n && encodes[i]) ++i;
      const size_t debut = i;
      while (i < n && !encodes[i]) ++i;
      // A stretch that reaches the end has no encoded word after it to join, so it stays plain, as
      // does the one skipped at the start: "Subject: " and " Paris" around "Réunion à".
      if (i >= n) break;
      int64_t clair = 0;
      int64_t encode = 0;
      bool guillemet = false;
      bool blancs = true;
      for (size_t k = debut; k < i; ++k) {
        clair += morceaux[k].TailleValeur;
        encode += morceaux[k].TailleValeurEncodee;
        guillemet = guillemet || morceaux[k].ContientUnGuillemet;
        blancs = blancs && EstBlanc(morceaux[k].Valeur[0]);
      }
      // Merging a quote can encode pieces elsewhere in the line, so the local sums do not give the
      // saving; both choices are costed over the whole line.
      if (guillemetsAparies && guillemet) {
        std::vector<bool> candidat = encodes;
        std::fill(candidat.begin() + static_cast<std::ptrdiff_t>(debut),
                  candidat.begin() + static_cast<std::ptrdiff_t>(i), true);
        encoderGuillemets(candidat);
        if (Cout(morceaux, candidat) < Cout(morceaux, encodes)) {
          encodes = std::move(candidat);
          // Leaves the inner loop as well, as the stretches found so far may have changed. Each
          // restart has encoded at least one more piece, so the restarts end.
          recommencer = true;
        }
      } else if (blancs || encode < clair + kTailleFermeture + kTailleOuverture) {
        // Each escaped byte adds 2 characters against the 12 saved: a stretch with five is merged,
        // one with six ties and stays apart.
        std::fill(encodes.begin() + static_cast<std::ptrdiff_t>(debut),
                  encodes.begin() + static_cast<std::ptrdiff_t>(i), true);
      }
    }
  }
  return encodes;
}

QString TEncodageEnteteMime::EncoderEntete(const QString& entete, bool guillemetsAparies) {
  // A pure ASCII text returns here, even with "=?" in it; past this point at least one piece is
  // encoded.
  if (std::none_of(entete.cbegin(), entete.cend(), [](QChar c) { return c.unicode() > 127; })) return entete;
  const QByteArray octets = entete.toUtf8();
  const TypeMorceauxEnteteMime morceaux = Decouper(octets, guillemetsAparies);
  const std::vector<bool> encodes = Choisir(morceaux, guillemetsAparies);
  QByteArray sortie;
  sortie.reserve(octets.size() * 3);
  for (size_t i = 0; i < morceaux.size();) {
    if (!encodes[i]) {
      sortie += morceaux[i++].Valeur;
      continue;
    }
    // Neighbouring encoded pieces are joined before writing, so the blanks between them are kept
    // as "=20" inside the words.
    QByteArray suite;
    while (i < morceaux.size() && encodes[i]) suite += morceaux[i++].Valeur;
    EcrireMotsEncodes(suite, sortie);
  }
  // Every piece with a byte above 127 has been encoded, so the output is ASCII and Latin-1 reads
  // it exactly.
  return QString::fromLatin1(sortie);
}

}  // namespace orvane
