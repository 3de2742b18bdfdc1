// Width comparisons over the pieces of one text in one font, with the
// answers of QFontMetrics::horizontalAdvance but without shaping each piece:
// the widths come from a model of the font's shaping (each character's
// advance and each pair's adjustment, kerning or ligature, measured once per
// font and kept), and only a comparison closer to its limit than the model's
// error bound is measured for real. The model is exact wherever the font
// does no more than pair kerning; where it joins a pair into one glyph the
// neighbours may kern otherwise, and the bound widens by a share of the
// line height for each such pair. A text holding a character outside the
// Latin blocks, a control or a tab, or a font in capitals or letter spaced,
// is measured for real at every comparison.
//
//   TLargeursTexte largeurs(peintre.font(), texte);
//   if (largeurs.Tient(0, 12, largeur)) ...     // the first 12 characters fit
//
// Main thread only (the measures are kept in one table per process).
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

struct TPoliceModelee;

class TLargeursTexte {
 public:
  TLargeursTexte(const QFont& police, const QString& texte);
  ~TLargeursTexte();
  TLargeursTexte(const TLargeursTexte&) = delete;
  TLargeursTexte& operator=(const TLargeursTexte&) = delete;

  // Another text in the same font.
  void Referencer(const QString& texte);
  const QString& Texte() const { return texte_; }

  // Whether QFontMetrics::horizontalAdvance of texte.mid(debut, fin - debut)
  // is at most the limit (0 for an empty piece).
  bool Tient(qsizetype debut, qsizetype fin, int64_t limite) const;

  // The text that TientAvecSuite appends to a beginning of the text.
  void FixerSuite(const QString& suite);
  // Whether horizontalAdvance of texte.left(fin) followed by the suite is at
  // most the limit.
  bool TientAvecSuite(qsizetype fin, int64_t limite) const;

 private:
  // Whether a width in 1/64 pixel, known within the margin, rounds to the
  // limit at most; -1 when the margin does not tell.
  static int Decider(int64_t estimee, int64_t marge, int64_t limite);
  int64_t Marge(int64_t ligatures) const;

  QFontMetrics exacte_;
  std::shared_ptr<TPoliceModelee> police_;  // null when the model does not apply to the font
  QString texte_;
  bool modele_ = false;  // every character of the text is modelled
  // For i in [0, size]: the advances of the characters before i plus the
  // adjustments of the pairs among them (1/64 pixel), the number of joined
  // pairs among them, and the adjustment of the pair that ends at i.
  std::vector<int64_t> sommes_;
  std::vector<int32_t> ligatures_;
  std::vector<int32_t> ajustements_;
  QString suite_;
  bool suiteModelee_ = false;
  int64_t largeurSuite_ = 0;
  int32_t ligaturesSuite_ = 0;
};

}  // namespace orvane
