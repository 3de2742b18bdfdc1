/*
 * Turns scrambled values and their comparison options into the hexadecimal text kept in settings,
 * and back. The mode takes the last 8 digits, so reading splits the text from its end and needs no
 * separator or length field.
 */
#include "foundation/crypto/login_mot_de_passe_chiffres.h"

#include "foundation/text/echappements.h"

#include <algorithm>
#include <array>

namespace orvane {

namespace {

constexpr uint32_t kIgnorerCasse = 1u << 0;
constexpr uint32_t kIgnorerNonEspacement = 1u << 1;
constexpr qsizetype kChiffresMode = 8;

}  // namespace

uint32_t ModeStockeDepuisOptions(TCompareOptions options) {
  uint32_t mode = 0;
  if (options.testFlag(coIgnoreCase)) mode |= kIgnorerCasse;
  if (options.testFlag(coIgnoreNonSpace)) mode |= kIgnorerNonEspacement;
  return mode;
}

// Bits other than these two are ignored, so a mode carrying more still loads.
TCompareOptions OptionsDepuisModeStocke(uint32_t mode) {
  TCompareOptions options;
  if (mode & kIgnorerCasse) options |= coIgnoreCase;
  if (mode & kIgnorerNonEspacement) options |= coIgnoreNonSpace;
  return options;
}

QString EnChaineBrouillee(const QByteArray& valeur, TCompareOptions mode) {
  const uint32_t stocke = ModeStockeDepuisOptions(mode);
  // Lowest byte first whatever the machine's byte order: both options give mode 3, written
  // "03000000".
  const std::array<uint8_t, 4> octets = {static_cast<uint8_t>(stocke), static_cast<uint8_t>(stocke >> 8),
                                         static_cast<uint8_t>(stocke >> 16), static_cast<uint8_t>(stocke >> 24)};
  return OctetsEnHexa(valeur) + OctetsEnHexa(octets.data(), 4);
}

void DepuisChaineBrouillee(QStringView texte, QByteArray& valeur, TCompareOptions& mode) {
  const qsizetype n = texte.size();
  std::array<uint8_t, 4> octets{};
  // A text shorter than the mode's digits fails on the length check.
  HexaEnOctets(texte.right(std::min(n, kChiffresMode)), octets.data(), 4);
  // A text of 20 digits leaves 12 for the value, so 6 bytes; one of exactly 8 gives an empty
  // value.
  QByteArray lue((n - kChiffresMode) / 2, Qt::Uninitialized);
  HexaEnOctets(texte.left(n - kChiffresMode), lue.data(), lue.size());
  // Assigned only once both parts have decoded, as either call may raise.
  valeur = lue;
  mode = OptionsDepuisModeStocke(static_cast<uint32_t>(octets[0]) | (static_cast<uint32_t>(octets[1]) << 8) |
                                 (static_cast<uint32_t>(octets[2]) << 16) | (static_cast<uint32_t>(octets[3]) << 24));
}

}  // namespace orvane
