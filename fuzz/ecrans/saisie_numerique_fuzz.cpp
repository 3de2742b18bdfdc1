// Texts typed or pasted into a numeric edit, and durations typed freely in
// place. Whatever the text and the caret, the numeric edit's rewriting
// gives an empty text or one that reads as a number of its kind (no
// separator for integers, a caret and selection inside the text); the
// duration reading answers one of its three results, and a duration it
// accepts lies inside the range (the maximum excluded); hours and minutes
// give whole minutes.
//
// Input: one byte of duration options, one byte choosing the duration's
// range and step, one byte for the edit (type: bits 0-1, bounds: bits 2-3,
// decimals: bits 4-7), one byte of caret, then the text in UTF-8.
#include "ui/controls/edit_numerique.h"
#include "ui/controls/saisie_duree.h"

#include <QString>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

using orvane::TSaisieHoraire;
using orvane::TypeDuree;

struct Plage {
  TypeDuree min, max, sequence;
};

constexpr std::array<Plage, 4> kPlages = {{
    {0, 1, 0},
    {-20000, 20000, 1.0 / 48},
    {1.0 / 24, 2, 5.0 / 1440},
    {-1, 0, 1},
}};

void VerifierDuree(const QString& texte, orvane::TypeOptionsSaisieDuree options, const Plage& plage) {
  TypeDuree duree = -1;
  const auto erreur = TSaisieHoraire::ValiderSaisie(texte, options, plage.min, plage.max, plage.sequence, duree);
  switch (erreur) {
    case TSaisieHoraire::esAucune:
      if (!std::isfinite(duree) || duree < plage.min || duree >= plage.max) __builtin_trap();
      if (!orvane::AvecOption(options, orvane::SD_EnCentieme) && !orvane::AvecOption(options, orvane::SD_EnSequence)) {
        const double minutes = duree * 1440;
        if (std::fabs(minutes - std::round(minutes)) > 1e-6) __builtin_trap();
      }
      break;
    case TSaisieHoraire::esFormatInvalide:
    case TSaisieHoraire::esDureeHorsLimite: break;
    default: __builtin_trap();
  }
}

struct Bornes {
  double min, max;
};

constexpr std::array<Bornes, 4> kBornes = {{{0, 0}, {0, 255}, {-12.5, 99.75}, {1, 0}}};

void VerifierNormalisation(uint8_t reglage, uint8_t curseur, const QString& texte) {
  orvane::TReglesNumeriques regles;
  const auto type = static_cast<orvane::TypeValueType>(reglage & 3);
  regles.ReglerType(type);
  const Bornes& bornes = kBornes[(reglage >> 2) & 3];
  if (type != orvane::vtTime) regles.ReglerMax(bornes.max);
  regles.ReglerMin(bornes.min);
  if (type == orvane::vtInteger || type == orvane::vtFloat) regles.ReglerDecimal(reglage >> 4);
  const auto n = regles.Normaliser(texte, curseur % (texte.size() + 1));
  if (n.Curseur < 0 || n.Curseur > n.Texte.size() || n.Selection < 0 || n.Curseur + n.Selection > n.Texte.size())
    __builtin_trap();
  if (n.Texte.isEmpty()) return;
  double valeur = 0;
  if (!regles.EssayerLireValeur(n.Texte, valeur)) __builtin_trap();
  if (type == orvane::vtInteger && valeur != std::trunc(valeur)) __builtin_trap();
  // The value's own text reads back as a number too.
  const QString ecrit = regles.Valider(valeur, true).Texte;
  if (!ecrit.isEmpty() && !regles.EssayerLireValeur(ecrit, valeur)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const auto options = static_cast<orvane::TypeOptionsSaisieDuree>(data[0] & 0x1F);
  const Plage& plage = kPlages[data[1] % kPlages.size()];
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));
  VerifierDuree(texte, options, plage);
  VerifierNormalisation(data[2], data[3], texte);
  return 0;
}
