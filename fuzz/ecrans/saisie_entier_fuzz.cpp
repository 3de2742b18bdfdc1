// Texts pasted or typed into the integer edit come from the user and the
// clipboard: whatever arrives, the edit shows only an empty text, a lone
// sign being typed, or a number that is its value, never one number while
// holding another; with bounds, typing never makes a text longer than the
// bounds allow. A port text typed in place (at most 30 characters, spaces
// removed) is either refused with the port left alone, or gives a port
// other than 0 and outside the forbidden ones, which its written form
// gives again.
//
// Input: one byte of flags (negatives, empty allowed, bounds follow), then
// the minimum and the maximum (4 bytes each) when the flag says so, then
// the text in UTF-8.
#include "ui/controls/edit_entier.h"
#include "ui/controls/saisie_port_tcp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using orvane::TReglesEditEntier;

// The text the edit may show with that value.
bool TexteCoherent(const QString& texte, const TReglesEditEntier& regles) {
  if (texte.isEmpty()) return true;
  if (texte == QStringLiteral("-")) return regles.NegatifAutorise();
  const std::optional<int32_t> lu = TReglesEditEntier::LireEntier(texte);
  return lu && *lu == regles.Valeur();
}

int32_t LongueurMax(const TReglesEditEntier& regles) {
  return static_cast<int32_t>(std::max(QString::number(regles.Min()).size(), QString::number(regles.Max()).size()));
}

void VerifierLecture(const QString& texte) {
  if (TReglesEditEntier::TexteNumerique(texte) && !TReglesEditEntier::SigneValide(texte)) __builtin_trap();
  const std::optional<int32_t> lu = TReglesEditEntier::LireEntier(texte);
  if (!lu) return;
  if (!TReglesEditEntier::TexteNumerique(texte)) __builtin_trap();
  if (TReglesEditEntier::LireEntier(QString::number(*lu)) != lu) __builtin_trap();
}

// The whole text pasted over the edit's text.
void VerifierCollage(TReglesEditEntier regles, const QString& texte) {
  const int32_t avant = regles.Valeur();
  const std::optional<QString> remplacement = regles.Changement(texte);
  if (remplacement) {
    if (regles.Valeur() != avant || *remplacement != QString::number(avant)) __builtin_trap();
    return;
  }
  if (!TexteCoherent(texte, regles)) __builtin_trap();
}

// The text typed one character at a time, each at a position the text
// itself chooses, refused characters dropped.
void VerifierFrappe(TReglesEditEntier regles, const QString& texte) {
  QString champ;
  for (const QChar c : texte) {
    const int position = static_cast<int>(c.unicode() % (champ.size() + 1));
    if (!regles.ToucheAcceptee(QString(c), champ, position, 0)) continue;
    if (c.category() == QChar::Other_Control) continue;
    champ.insert(position, c);
    if (const std::optional<QString> remplacement = regles.Changement(champ)) champ = *remplacement;
    if (!TexteCoherent(champ, regles)) __builtin_trap();
    if (regles.BornesDefinies() && champ.size() > LongueurMax(regles)) __builtin_trap();
  }
}

void VerifierPort(const QString& texte, bool sansAvertissement) {
  const orvane::TypePortsTCP interdits = {8080, 443};
  constexpr uint16_t kAvant = 4321;
  uint16_t port = kAvant;
  QString message;
  const QString saisi = texte.left(orvane::kLongueurSaisiePortTCP);
  if (!orvane::VerifierTextePortTCP(saisi, sansAvertissement, interdits, port, message)) {
    if (port != kAvant) __builtin_trap();
    return;
  }
  if (port == 0 || std::find(interdits.begin(), interdits.end(), port) != interdits.end()) __builtin_trap();
  uint16_t relu = 0;
  QString messageRelu;
  if (!orvane::VerifierTextePortTCP(orvane::PortTCPEnChaine(port), sansAvertissement, interdits, relu, messageRelu) ||
      relu != port)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t drapeaux = data[0];
  ++data;
  --size;
  TReglesEditEntier regles;
  int32_t minimum = 0;
  int32_t maximum = 0;
  if ((drapeaux & 4) && size >= 8) {
    std::memcpy(&minimum, data, 4);
    std::memcpy(&maximum, data + 4, 4);
    data += 8;
    size -= 8;
  }
  regles.SetBornes(drapeaux & 1, minimum, maximum);
  regles.SetVideAutorise(drapeaux & 2);
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  VerifierLecture(texte);
  VerifierCollage(regles, texte);
  VerifierFrappe(regles, texte);
  VerifierPort(texte, drapeaux & 8);
  return 0;
}
