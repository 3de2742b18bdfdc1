/*
 * Answers "does this piece fit" by arithmetic on cached measures. Referencer turns a text into
 * running sums of advances and pair adjustments taken from the font's shared TPoliceModelee, so
 * Tient gets a piece's width by subtracting two sums. Decider then compares it with the limit, and
 * an undecided case falls through to QFontMetrics. FixerSuite prepares an appended text in the
 * same way and must come before TientAvecSuite uses it.
 */
#include "ui/drawing/largeurs_texte.h"

#include "ui/drawing/police_icones.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace orvane {

namespace {

// Marks an advance not measured yet; zero could not serve, being a possible width.
constexpr int32_t kInconnue = INT32_MIN;
// The characters kept in a flat table: Basic Latin, Latin-1, Latin Extended A and B.
constexpr char16_t kFinLatin = 0x250;
// Measures kept per font before they are dropped.
constexpr qsizetype kPairesGardees = 1 << 16;
// A bound for what the model misses where it is exact (1/64 pixel).
constexpr int64_t kMargeBase = 16;

// The characters whose shaping the model follows: one glyph each, no
// reordering, no marks, no tabs or controls.
bool Modelable(char16_t c) {
  // Tested on UTF-16 units, so either half of a surrogate pair is refused; the soft hyphen 0xAD is
  // left out of the Latin range.
  return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < kFinLatin && c != 0xAD) || (c >= 0x2010 && c <= 0x2027) ||
         (c >= 0x2030 && c <= 0x203A) || c == 0x20AC;
}

int32_t EnSoixanteQuatriemes(qreal largeur) { return static_cast<int32_t>(std::lround(largeur * 64)); }

}  // namespace

// The measures of one font at one resolution.
struct TPoliceModelee {
  QFont Police;
  qreal Resolution;
  QFontMetricsF Mesure;
  int64_t MargeLigature;  // the model's error bound per joined pair
  std::vector<int32_t> AvancesLatines = std::vector<int32_t>(kFinLatin, kInconnue);
  QHash<char16_t, int32_t> AutresAvances;
  QHash<quint32, int32_t> Paires;  // the pair's adjustment times 2, plus 1 when joined

  // The bound is half the line height in 1/64 pixel: a height of 20 gives 640, that is 10 pixels
  // per joined pair.
  TPoliceModelee(const QFont& police, qreal resolution)
      : Police(police),
        Resolution(resolution),
        Mesure(police),
        MargeLigature(static_cast<int64_t>(std::ceil(Mesure.height() * 32))) {}

  int32_t Avance(char16_t c) {
    int32_t* gardee = nullptr;
    if (c < kFinLatin) {
      gardee = &AvancesLatines[c];
      if (*gardee != kInconnue) return *gardee;
    } else if (const auto trouvee = AutresAvances.constFind(c); trouvee != AutresAvances.cend()) {
      return trouvee.value();
    }
    const int32_t avance = EnSoixanteQuatriemes(Mesure.horizontalAdvance(QString(QChar(c))));
    if (gardee)
      *gardee = avance;
    else
      AutresAvances.insert(c, avance);
    return avance;
  }

  // The key keeps the order, as "AV" and "VA" may kern differently. An adjustment of -64 is stored
  // as -128, or as -127 when joined; the shift in Ajustement gives -64 back from both.
  int32_t Paire(char16_t a, char16_t b) {
    const quint32 cle = (quint32{a} << 16) | b;
    if (const auto trouvee = Paires.constFind(cle); trouvee != Paires.cend()) return trouvee.value();
    if (Paires.size() >= kPairesGardees) Paires.clear();
    const QChar caracteres[] = {QChar(a), QChar(b)};
    const QString paire(caracteres, 2);
    const int32_t ajustement = EnSoixanteQuatriemes(Mesure.horizontalAdvance(paire)) - Avance(a) - Avance(b);
    // Joined when the pair does not shape into two glyphs.
    QTextLayout mise(paire, Police);
    mise.beginLayout();
    // A line this wide keeps the pair from wrapping.
    mise.createLine().setLineWidth(1e6);
    mise.endLayout();
    qsizetype glyphes = 0;
    for (const QGlyphRun& suite : mise.glyphRuns()) glyphes += suite.glyphIndexes().size();
    const int32_t valeur = ajustement * 2 + (glyphes != 2 ? 1 : 0);
    Paires.insert(cle, valeur);
    return valeur;
  }
};

namespace {

int32_t Ajustement(int32_t paire) { return paire >> 1; }
int32_t Jointe(int32_t paire) { return paire & 1; }

// The fonts measured last, dropped when the process's fonts change.
std::shared_ptr<TPoliceModelee> PoliceModelee(const QFont& police, qreal resolution) {
  if (police.capitalization() != QFont::MixedCase || police.letterSpacing() != 0 || police.wordSpacing() != 0)
    return nullptr;
  constexpr size_t kPolices = 8;
  // Never destroyed, so no font is torn down at process exit. Shared ownership lets a
  // TLargeursTexte keep its model after the table drops it.
  static auto* const polices = new std::vector<std::shared_ptr<TPoliceModelee>>;
  static size_t suivante = 0;
  static uint32_t generation = GenerationPolices();
  if (const uint32_t courante = GenerationPolices(); courante != generation) {
    polices->clear();
    generation = courante;
  }
  for (const auto& modelee : *polices)
    if (modelee->Resolution == resolution && modelee->Police == police) return modelee;
  auto nouvelle = std::make_shared<TPoliceModelee>(police, resolution);
  if (polices->size() < kPolices) return polices->emplace_back(std::move(nouvelle));
  (*polices)[suivante] = nouvelle;
  // Once eight fonts are held, the slots are replaced in turn, whatever their last use.
  suivante = (suivante + 1) % kPolices;
  return nouvelle;
}

}  // namespace

// exacte_ is declared before police_, so its resolution can be read here; swapping the members
// would read an unbuilt object.
TLargeursTexte::TLargeursTexte(const QFont& police, const QString& texte)
    : exacte_(police), police_(PoliceModelee(police, exacte_.fontDpi())) {
  Referencer(texte);
}

TLargeursTexte::~TLargeursTexte() = default;

// The font's model and the suite are kept. When a character is not modelled, the sums stay stale,
// and modele_ must be checked before reading them.
void TLargeursTexte::Referencer(const QString& texte) {
  texte_ = texte;
  modele_ = police_ != nullptr;
  for (const QChar c : texte_)
    if (!Modelable(c.unicode())) modele_ = false;
  if (!modele_) return;
  const qsizetype n = texte_.size();
  sommes_.assign(n + 1, 0);
  ligatures_.assign(n + 1, 0);
  ajustements_.assign(n + 1, 0);
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = texte_[i].unicode();
    int64_t avance = police_->Avance(c);
    int32_t jointe = 0;
    if (i > 0) {
      const int32_t paire = police_->Paire(texte_[i - 1].unicode(), c);
      ajustements_[i] = Ajustement(paire);
      avance += ajustements_[i];
      jointe = Jointe(paire);
    }
    sommes_[i + 1] = sommes_[i] + avance;
    ligatures_[i + 1] = ligatures_[i] + jointe;
  }
}

// For a limit of 10 the threshold is 672. With a margin of 16, an estimate of 650 fits (666), 690
// does not (674), and 665 is undecided, since 649 to 681 straddles it.
int TLargeursTexte::Decider(int64_t estimee, int64_t marge, int64_t limite) {
  // A width rounds to the limit at most when it is below the limit and a half.
  const int64_t seuil = limite * 64 + 32;
  if (estimee + marge < seuil) return 1;
  if (estimee - marge >= seuil) return 0;
  return -1;
}

int64_t TLargeursTexte::Marge(int64_t ligatures) const { return kMargeBase + ligatures * police_->MargeLigature; }

bool TLargeursTexte::Tient(qsizetype debut, qsizetype fin, int64_t limite) const {
  if (fin <= debut) return limite >= 0;
  if (modele_) {
    // The sum up to fin includes the adjustment between debut - 1 and debut; it is removed because
    // the left character is outside the piece.
    const int64_t estimee = sommes_[fin] - sommes_[debut] - ajustements_[debut];
    // The joined pairs inside the piece, and those at its ends for safety.
    const auto jointeA = [&](qsizetype i) { return ligatures_[i + 1] - ligatures_[i]; };
    // jointeA(i) tells whether the pair ending at i is joined. For debut 2 and fin 5 the inner
    // pairs end at 3 and 4, and the border pairs at 2 and 5. The test on fin keeps the index
    // inside ligatures_ when the piece reaches the end of the text.
    int64_t ligatures = ligatures_[fin] - ligatures_[debut + 1] + jointeA(debut);
    if (fin < texte_.size()) ligatures += jointeA(fin);
    if (const int decision = Decider(estimee, Marge(ligatures), limite); decision >= 0) return decision == 1;
  }
  return exacte_.horizontalAdvance(texte_.mid(debut, fin - debut)) <= limite;
}

// Independent of Referencer, so one suite can serve several texts.
void TLargeursTexte::FixerSuite(const QString& suite) {
  suite_ = suite;
  suiteModelee_ = police_ != nullptr;
  for (const QChar c : suite_)
    if (!Modelable(c.unicode())) suiteModelee_ = false;
  largeurSuite_ = 0;
  ligaturesSuite_ = 0;
  if (!suiteModelee_) return;
  for (qsizetype i = 0; i < suite_.size(); ++i) {
    largeurSuite_ += police_->Avance(suite_[i].unicode());
    if (i > 0) {
      const int32_t paire = police_->Paire(suite_[i - 1].unicode(), suite_[i].unicode());
      largeurSuite_ += Ajustement(paire);
      ligaturesSuite_ += Jointe(paire);
    }
  }
}

bool TLargeursTexte::TientAvecSuite(qsizetype fin, int64_t limite) const {
  if (suite_.isEmpty()) return Tient(0, fin, limite);
  if (modele_ && suiteModelee_) {
    int64_t estimee = sommes_[fin] + largeurSuite_;
    int64_t ligatures = ligatures_[fin] + ligaturesSuite_;
    if (fin > 0) {
      // The pair across the seam depends on fin, so it is looked up at each call and not stored
      // with the suite's width.
      const int32_t paire = police_->Paire(texte_[fin - 1].unicode(), suite_[0].unicode());
      estimee += Ajustement(paire);
      ligatures += Jointe(paire);
    }
    if (const int decision = Decider(estimee, Marge(ligatures), limite); decision >= 0) return decision == 1;
  }
  return exacte_.horizontalAdvance(texte_.left(fin) + suite_) <= limite;
}

}  // namespace orvane
