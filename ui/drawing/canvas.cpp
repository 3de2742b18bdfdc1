#include "ui/drawing/canvas.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/ecriture_texte.h"
#include "ui/drawing/fonds_etats.h"
#include "ui/drawing/police_icones.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

namespace {

constexpr uint32_t kEllipses = DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
constexpr QChar kPoints(0x2026);
// Layouts kept for the texts drawn again (halo copies, repaints, the
// visible cells of a list).
constexpr qsizetype kMisesEnPageGardees = 4096;

bool EstBlanc(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// A text shaped once on one line: its advance, the advance at each cursor
// position and the glyphs that draw it all come from that shaping, so that
// a text measured then written is shaped once.
class TFaconnage {
 public:
  TFaconnage(const QString& texte, const QFont& police) : FTexte(texte), FDisposition(texte, police) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    FDisposition.setTextOption(option);
    // Without it the layout drops its glyphs at endLayout, and every
    // position or glyph asked of it afterwards shapes the text again.
    FDisposition.setCacheEnabled(true);
    FDisposition.beginLayout();
    FLigne = FDisposition.createLine();
    FLigne.setLineWidth(std::numeric_limits<int16_t>::max());
    FDisposition.endLayout();
  }
  TFaconnage(const TFaconnage&) = delete;
  TFaconnage& operator=(const TFaconnage&) = delete;

  const QString& Texte() const { return FTexte; }
  qreal Avance() const { return FLigne.horizontalAdvance(); }
  // The advance, rounded as QFontMetrics rounds it.
  int32_t Largeur() const { return qRound(Avance()); }
  // The advance of the characters before that cursor position (a text
  // written left to right).
  qreal X(int32_t position) const { return FLigne.cursorToX(position); }
  bool PositionValide(int32_t position) const { return FDisposition.isValidCursorPosition(position); }
  // The glyphs of the characters [debut, debut + longueur), placed as in the
  // whole text; all of them by default.
  QList<QGlyphRun> Glyphes(int32_t debut = -1, int32_t longueur = -1) const {
    return FLigne.glyphRuns(debut, longueur);
  }
  // The baseline of the glyphs below the line's top.
  qreal Base() const { return FLigne.ascent(); }
  // False when a run is written right to left: the advance of a start is
  // then not the position of a cursor.
  bool GaucheADroite() const {
    if (std::all_of(FTexte.cbegin(), FTexte.cend(), [](QChar c) { return c.unicode() < 0x0590; })) return true;
    const QList<QGlyphRun> runs = Glyphes();
    return std::none_of(runs.cbegin(), runs.cend(), [](const QGlyphRun& run) { return run.isRightToLeft(); });
  }

 private:
  QString FTexte;
  QTextLayout FDisposition;
  QTextLine FLigne;
};

// The ellipsis of a font shaped once: its advance and its glyphs, placed
// from its origin at the font's line top.
struct TPointsPolice {
  qreal Avance = 0;
  QList<QGlyphRun> Glyphes;
};
// Nil for a font that does not draw "…".
const TPointsPolice* PointsPolice(const QFont& police);

// Measures lines in one font, tabs expanded at eight average characters
// under DT_EXPANDTABS.
class TMesureLignes {
 public:
  TMesureLignes(const QFont& police, bool tabulations) : FPolice(police), FMesure(police), FTabulations(tabulations) {
    if (FTabulations) FOption.setTabStopDistance(8.0 * FMesure.averageCharWidth());
  }
  const QFontMetrics& Mesure() const { return FMesure; }
  int32_t Largeur(const QString& texte, int32_t longueur = -1) const {
    if (longueur < 0) longueur = static_cast<int32_t>(texte.size());
    if (longueur == 0) return 0;
    if (FTabulations && texte.left(longueur).contains(QLatin1Char('\t')))
      return FMesure.horizontalAdvance(texte.left(longueur), FOption);
    return FMesure.horizontalAdvance(texte, longueur);
  }
  // The advance of each character of a text without tabs to expand, summed
  // from its start (size + 1 entries; a surrogate pair counts at its
  // first unit): where lines break is found from these, each line's width
  // is then measured whole.
  bool Cumulable(const QString& texte) const { return !FTabulations || !texte.contains(QLatin1Char('\t')); }
  std::vector<double> Cumul(const QString& texte) const {
    std::vector<double> cumul(static_cast<size_t>(texte.size()) + 1, 0.0);
    const QFontMetricsF mesure(FPolice);
    for (qsizetype i = 0; i < texte.size(); ++i) {
      double avance = 0;
      const QChar c = texte.at(i);
      if (c.isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate())
        avance = mesure.horizontalAdvance(texte.mid(i, 2));
      else if (!c.isLowSurrogate() || i == 0 || !texte.at(i - 1).isHighSurrogate())
        avance = mesure.horizontalAdvance(c);
      cumul[static_cast<size_t>(i) + 1] = cumul[static_cast<size_t>(i)] + avance;
    }
    return cumul;
  }

  // The line cut with "…" to the width, unless its advance fits (Qt's own
  // test uses the unrounded width and would cut a line that fits).
  QString Ellipse(const QString& ligne, int32_t largeur) const {
    if (Largeur(ligne) <= largeur) return ligne;
    return FMesure.elidedText(ligne, Qt::ElideRight, std::max(largeur, 0));
  }
  // The line shaped once, or nothing for a line with tabs to expand.
  std::unique_ptr<TFaconnage> Faconner(const QString& ligne) const {
    if (!Cumulable(ligne)) return nullptr;
    return std::make_unique<TFaconnage>(ligne, FPolice);
  }
  const QFont& Police() const { return FPolice; }
  // The text cut with "…" always at its end, within the width.
  QString EllipseForcee(const QString& texte, int32_t largeur) const {
    const QString avec = FMesure.elidedText(texte + kPoints, Qt::ElideRight, std::max(largeur, 0));
    if (avec.endsWith(kPoints)) return avec;
    return FMesure.elidedText(texte, Qt::ElideRight, std::max(largeur - FMesure.horizontalAdvance(kPoints), 0)) +
           kPoints;
  }

 private:
  QFont FPolice;
  QFontMetrics FMesure;
  QTextOption FOption;
  bool FTabulations;
};

// The text without its prefixes: "&x" writes x underlined (the last one
// counts), "&&" writes "&".
QString SansPrefixes(const QString& texte, int32_t& souligne) {
  souligne = -1;
  if (!texte.contains(QLatin1Char('&'))) return texte;
  QString resultat;
  resultat.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    if (texte.at(i) != QLatin1Char('&')) {
      resultat += texte.at(i);
      continue;
    }
    if (++i >= texte.size()) break;
    if (texte.at(i) != QLatin1Char('&')) souligne = static_cast<int32_t>(resultat.size());
    resultat += texte.at(i);
  }
  return resultat;
}

// A paragraph of the text: where it starts in the text, and its characters.
struct TParagraphe {
  int32_t Debut;
  QString Texte;
};

std::vector<TParagraphe> Paragraphes(const QString& texte, bool uneLigne) {
  std::vector<TParagraphe> paragraphes;
  if (uneLigne) {
    QString ligne = texte;
    ligne.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    paragraphes.push_back({0, ligne});
    return paragraphes;
  }
  int32_t debut = 0;
  const int32_t n = static_cast<int32_t>(texte.size());
  for (int32_t i = 0; i <= n; ++i) {
    if (i < n && texte.at(i) != QLatin1Char('\n') && texte.at(i) != QLatin1Char('\r')) continue;
    paragraphes.push_back({debut, texte.mid(debut, i - debut)});
    if (i + 1 < n && texte.at(i) == QLatin1Char('\r') && texte.at(i + 1) == QLatin1Char('\n')) ++i;
    debut = i + 1;
  }
  return paragraphes;
}

// Lays a text out by the DrawText flags.
class TMiseEnPage {
 public:
  TMiseEnPage(const QFont& police, const QSize& place, uint32_t drapeaux)
      : FMesure(police, (drapeaux & DT_EXPANDTABS) != 0),
        FLargeur(std::max(place.width(), (drapeaux & DT_WORDBREAK) != 0 ? 1 : 0)),
        FDrapeaux(drapeaux) {
    FResultat.HauteurLigne = FMesure.Mesure().height();
    // Drawing needs the lines that show and one more (to know that the text
    // goes on); measuring needs them all.
    if ((drapeaux & DT_CALCRECT) == 0 && (drapeaux & DT_WORDBREAK) != 0)
      FLignesUtiles = std::max(1, place.height() / std::max(FResultat.HauteurLigne, 1)) + 1;
  }

  TMiseEnPageTexte Faire(const QString& texte, int32_t hauteur) {
    int32_t souligne = -1;
    const QString ecrit = (FDrapeaux & DT_NOPREFIX) != 0 ? texte : SansPrefixes(texte, souligne);
    if (!ecrit.isEmpty()) {
      for (const TParagraphe& p : Paragraphes(ecrit, (FDrapeaux & DT_SINGLELINE) != 0)) {
        if (Complet()) break;
        if ((FDrapeaux & DT_WORDBREAK) != 0)
          Couper(p);
        else
          Ajouter(p.Texte, p.Debut);
      }
      if ((FDrapeaux & DT_CALCRECT) == 0) Ellipses(ecrit, hauteur);
    }
    Placer(souligne, hauteur);
    if ((FDrapeaux & DT_CALCRECT) == 0) GarderGlyphes();
    return std::move(FResultat);
  }

 private:
  bool Complet() const { return FLignesUtiles > 0 && static_cast<int32_t>(FResultat.Lignes.size()) >= FLignesUtiles; }

  // The line shaped and measured once.
  void Ajouter(const QString& ligne, int32_t debut) {
    auto faconnage = FMesure.Faconner(ligne);
    TMiseEnPageTexte::TLigne l;
    l.Texte = ligne;
    l.Largeur = faconnage ? faconnage->Largeur() : FMesure.Largeur(ligne);
    FResultat.Lignes.push_back(std::move(l));
    FDebuts.push_back(debut);
    FFaconnages.push_back(std::move(faconnage));
  }

  // The line that a longer piece shaped starts with, written from the
  // piece's shaping: its glyphs up to its end, its advance there (measured
  // on its own when that does not fit, or when the piece is not written
  // left to right).
  // The piece stays with the line: an end ellipsis cuts it there.
  void AjouterDebutDe(const QString& ligne, int32_t debut, std::unique_ptr<TFaconnage> piece) {
    const auto n = static_cast<int32_t>(ligne.size());
    const int32_t largeur = qRound(piece->X(n));
    if (n == 0 || largeur > FLargeur || !piece->PositionValide(n) || !piece->GaucheADroite()) {
      Ajouter(ligne, debut);
      return;
    }
    TMiseEnPageTexte::TLigne l;
    l.Texte = ligne;
    l.Largeur = largeur;
    if ((FDrapeaux & DT_CALCRECT) == 0) {
      l.Glyphes = piece->Glyphes(0, n);
      l.BaseGlyphes = piece->Base();
      l.Faconnee = true;
    }
    FResultat.Lignes.push_back(std::move(l));
    FDebuts.push_back(debut);
    FFaconnages.emplace_back();
    FPieces.resize(FResultat.Lignes.size());
    FPieces.back() = std::move(piece);
  }

  // Under an end ellipsis, the lines shown are all there: what follows only
  // tells that the text goes on, and is neither measured nor written.
  bool LigneEnTrop() const {
    return (FDrapeaux & (DT_WORDBREAK | DT_END_ELLIPSIS | DT_CALCRECT)) == (DT_WORDBREAK | DT_END_ELLIPSIS) &&
           static_cast<int32_t>(FResultat.Lignes.size()) == FLignesUtiles - 1;
  }

  // An empty line, or one that Elider fills.
  void AjouterVide(int32_t debut) {
    FResultat.Lignes.emplace_back();
    FDebuts.push_back(debut);
    FFaconnages.emplace_back();
  }

  // The glyphs of the lines that their shaping writes as they are.
  void GarderGlyphes() {
    for (size_t i = 0; i < FResultat.Lignes.size(); ++i) {
      auto& ligne = FResultat.Lignes[i];
      const TFaconnage* faconnage = FFaconnages[i].get();
      if (ligne.Faconnee || faconnage == nullptr) continue;
      ligne.Glyphes = faconnage->Glyphes();
      ligne.BaseGlyphes = faconnage->Base();
      ligne.Faconnee = true;
    }
  }

  // Line i becomes the text cut with "…" within the width: only when it is
  // wider, unless forced. The cut is found on the text's own shaping and
  // the line written with its glyphs up to the cut, then the font's
  // ellipsis; a text written right to left, a font without "…" or a width
  // where no character fits go through QFontMetrics::elidedText.
  void Elider(size_t i, const QString& texte, std::unique_ptr<TFaconnage> faconnage, bool forcee) {
    auto& ligne = FResultat.Lignes[i];
    if (!faconnage) faconnage = FMesure.Faconner(texte);
    if (faconnage && !forcee && faconnage->Largeur() <= FLargeur) {
      ligne.Texte = texte;
      ligne.Largeur = faconnage->Largeur();
      FFaconnages[i] = std::move(faconnage);
      return;
    }
    const TPointsPolice* points = faconnage && faconnage->GaucheADroite() ? PointsPolice(FMesure.Police()) : nullptr;
    const int32_t coupe = points ? Coupure(*faconnage, texte, FLargeur - points->Avance, forcee) : 0;
    if (coupe > 0) {
      const qreal x = faconnage->X(coupe);
      ligne.Texte = texte.left(coupe) + kPoints;
      ligne.Largeur = qRound(x + points->Avance);
      ligne.Glyphes = faconnage->Glyphes(0, coupe);
      for (QGlyphRun run : points->Glyphes) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions) position.rx() += x;
        run.setPositions(positions);
        ligne.Glyphes.append(run);
      }
      ligne.BaseGlyphes = faconnage->Base();
      ligne.Faconnee = true;
      FFaconnages[i].reset();
      return;
    }
    ligne.Texte = forcee ? FMesure.EllipseForcee(texte, FLargeur) : FMesure.Ellipse(texte, FLargeur);
    FFaconnages[i] = FMesure.Faconner(ligne.Texte);
    ligne.Largeur = FFaconnages[i] ? FFaconnages[i]->Largeur() : FMesure.Largeur(ligne.Texte);
  }

  // The most characters of the text, up to a cursor position, whose advance
  // stays within the room: all of them only when forced (the ellipsis goes
  // after them anyway); 0 when none fits.
  static int32_t Coupure(const TFaconnage& faconnage, const QString& texte, qreal place, bool forcee) {
    const int32_t n = static_cast<int32_t>(texte.size());
    // The shaping may hold the text's start only.
    const int32_t limite = std::min(forcee ? n : n - 1, static_cast<int32_t>(faconnage.Texte().size()));
    if (limite <= 0 || place <= 0) return 0;
    int32_t bas = 0;
    int32_t haut = limite;
    while (bas < haut) {
      const int32_t milieu = bas + (haut - bas + 1) / 2;
      if (faconnage.X(milieu) <= place + 0.001)
        bas = milieu;
      else
        haut = milieu - 1;
    }
    while (bas > 0 && !faconnage.PositionValide(bas)) --bas;
    return bas;
  }

  // Breaks a paragraph between words at the width.
  void Couper(const TParagraphe& p) {
    const QString& texte = p.Texte;
    const int32_t n = static_cast<int32_t>(texte.size());
    if (n == 0) {
      AjouterVide(p.Debut);
      return;
    }
    // No line holds more characters than pixels and a margin: the rest of
    // a long paragraph is not looked at for this line.
    const int64_t prise = int64_t{FLargeur} * 2 + 64;
    const std::vector<double> cumul = FMesure.Cumulable(texte) ? FMesure.Cumul(texte) : std::vector<double>();
    // Whether texte[debut, fin) fits the width. The letters' summed advances
    // answer at once when they fit; past the width the piece is measured
    // whole, kerning included, as its line is measured and written. The
    // last piece shaped is kept: the line that ends before it is written
    // from its shaping.
    std::unique_ptr<TFaconnage> piece;
    int32_t pieceDebut = -1;
    int32_t pieceFin = -1;
    const auto tient = [&](int32_t debut, int32_t fin) {
      if (!cumul.empty() && cumul[static_cast<size_t>(fin)] - cumul[static_cast<size_t>(debut)] <= FLargeur + 0.01)
        return true;
      const QString morceau = texte.mid(debut, fin - debut);
      if (cumul.empty()) return FMesure.Largeur(morceau) <= FLargeur;
      piece = std::make_unique<TFaconnage>(morceau, FMesure.Police());
      pieceDebut = debut;
      pieceFin = fin;
      return piece->Largeur() <= FLargeur;
    };
    int32_t debut = 0;
    while (debut < n && !Complet()) {
      // The line after the last one shown only tells that the text goes on.
      if (LigneEnTrop()) {
        AjouterVide(p.Debut + debut);
        break;
      }
      const int32_t m = static_cast<int32_t>(std::min<int64_t>(n - debut, prise));
      const bool toutPris = debut + m >= n;
      const QString reste = texte.mid(debut, m);
      int32_t fin = 0;
      int32_t i = 0;
      bool deborde = false;
      while (i < m) {
        int32_t j = i;
        if (i == 0)
          while (j < m && EstBlanc(reste.at(j))) ++j;
        while (j < m && !EstBlanc(reste.at(j))) ++j;
        if ((j >= m && !toutPris) || !tient(debut, debut + j)) {
          deborde = true;
          break;
        }
        fin = j;
        while (j < m && EstBlanc(reste.at(j))) ++j;
        i = j;
      }
      int32_t suite = fin;
      if (!deborde) {
        fin = m;
        suite = m;
      } else if (fin == 0) {
        // The first word is wider than a line.
        int32_t mot = debut;
        while (mot < n && EstBlanc(texte.at(mot))) ++mot;
        while (mot < n && !EstBlanc(texte.at(mot))) ++mot;
        mot -= debut;
        if ((FDrapeaux & DT_WORD_ELLIPSIS) != 0) {
          AjouterVide(p.Debut + debut);
          Elider(FResultat.Lignes.size() - 1, reste.left(std::min(mot, m)), nullptr, false);
          debut += mot;
          while (debut < n && EstBlanc(texte.at(debut))) ++debut;
          continue;
        }
        fin = PlusLongDebut(reste, std::min(mot, m), [&](int32_t k) { return tient(debut, debut + k); });
        suite = fin;
      }
      QString ligne = reste.left(fin);
      const bool derniere = debut + suite >= n;
      while (!ligne.isEmpty() && EstBlanc(ligne.back()) && !derniere) ligne.chop(1);
      if (piece && pieceDebut == debut && pieceFin >= debut + ligne.size())
        AjouterDebutDe(ligne, p.Debut + debut, std::move(piece));
      else
        Ajouter(ligne, p.Debut + debut);
      debut += suite;
      while (debut < n && EstBlanc(texte.at(debut))) ++debut;
    }
  }

  // The most characters of the text's start that fit the width, at least one.
  template <class Tient>
  static int32_t PlusLongDebut(const QString& texte, int32_t maximum, const Tient& tient) {
    int32_t bas = 1;
    int32_t haut = std::max(maximum, 1);
    while (bas < haut) {
      const int32_t milieu = bas + (haut - bas + 1) / 2;
      if (tient(milieu))
        bas = milieu;
      else
        haut = milieu - 1;
    }
    // Never split a surrogate pair.
    if (bas < texte.size() && texte.at(bas - 1).isHighSurrogate() && texte.at(bas).isLowSurrogate()) ++bas;
    return bas;
  }

  void Ellipses(const QString& ecrit, int32_t hauteur) {
    if ((FDrapeaux & kEllipses) == 0) return;
    auto& lignes = FResultat.Lignes;
    if ((FDrapeaux & DT_WORDBREAK) != 0 && (FDrapeaux & DT_END_ELLIPSIS) != 0) {
      const size_t visibles = static_cast<size_t>(std::max(1, hauteur / std::max(FResultat.HauteurLigne, 1)));
      if (lignes.size() > visibles) {
        // The last line that shows ends with "…": the text goes on.
        QString reste = ecrit.mid(FDebuts[visibles - 1], std::max(FLargeur, 1) * 2 + 64);
        reste.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        lignes.resize(visibles);
        FDebuts.resize(visibles);
        FFaconnages.resize(visibles);
        // The last line's piece, shaped to find where it breaks, starts the
        // text to cut when its blanks are single spaces and it goes past the
        // width (the cut then lies within it).
        const QString suite = reste.simplified();
        std::unique_ptr<TFaconnage> piece;
        if (visibles - 1 < FPieces.size() && FPieces[visibles - 1] && FPieces[visibles - 1]->Largeur() > FLargeur &&
            suite.startsWith(FPieces[visibles - 1]->Texte()))
          piece = std::move(FPieces[visibles - 1]);
        Elider(visibles - 1, suite, std::move(piece), true);
      }
    }
    for (size_t i = 0; i < lignes.size(); ++i) {
      if (lignes[i].Largeur <= FLargeur || lignes[i].Faconnee) continue;
      Elider(i, lignes[i].Texte, std::move(FFaconnages[i]), false);
    }
  }

  void Placer(int32_t souligne, int32_t hauteur) {
    auto& r = FResultat;
    const int32_t h = r.HauteurLigne;
    r.Hauteur = static_cast<int32_t>(r.Lignes.size()) * h;
    for (size_t i = 0; i < r.Lignes.size(); ++i) {
      auto& ligne = r.Lignes[i];
      r.Largeur = std::max(r.Largeur, ligne.Largeur);
      if ((FDrapeaux & DT_CENTER) != 0)
        ligne.X = (FLargeur - ligne.Largeur) / 2;
      else if ((FDrapeaux & DT_RIGHT) != 0)
        ligne.X = FLargeur - ligne.Largeur;
      const int32_t position = souligne - FDebuts[i];
      if (souligne >= 0 && position >= 0 && position < ligne.Texte.size() &&
          (ligne.Texte.size() == 1 || !ligne.Texte.endsWith(kPoints) || position + 1 < ligne.Texte.size()))
        ligne.Souligne = position;
    }
    if ((FDrapeaux & kEllipses) != 0 && (FDrapeaux & DT_CALCRECT) != 0) r.Largeur = std::min(r.Largeur, FLargeur);
    if ((FDrapeaux & DT_SINGLELINE) != 0) {
      if ((FDrapeaux & DT_VCENTER) != 0)
        r.Y = (hauteur - h) / 2;
      else if ((FDrapeaux & DT_BOTTOM) != 0)
        r.Y = hauteur - h;
    }
  }

  TMesureLignes FMesure;
  int32_t FLargeur;
  uint32_t FDrapeaux;
  int32_t FLignesUtiles = 0;
  TMiseEnPageTexte FResultat;
  std::vector<int32_t> FDebuts;
  // The shaping of each line while it is written as it is.
  std::vector<std::unique_ptr<TFaconnage>> FFaconnages;
  // The longer piece whose shaping a line was written from, by line.
  std::vector<std::unique_ptr<TFaconnage>> FPieces;
};

struct TCleMiseEnPage {
  QString Texte;
  QString Police;
  int32_t Largeur;
  int32_t Hauteur;
  uint32_t Drapeaux;
  bool operator==(const TCleMiseEnPage&) const = default;
};

size_t qHash(const TCleMiseEnPage& cle, size_t graine = 0) {
  return qHashMulti(graine, cle.Texte, cle.Police, cle.Largeur, cle.Hauteur, cle.Drapeaux);
}

// The key of a font with the resolution of the device it was set on (the
// same font measures otherwise on a printer), kept for the last few fonts:
// painters alternate between a text's font and a glyph's (never destroyed:
// the fonts outlive the application's end).
const QString& ClePolice(const QFont& police) {
  struct TEntree {
    QFont Police;
    qreal Resolution;
    QString Cle;
  };
  constexpr size_t kEntrees = 4;
  static auto* const entrees = new std::vector<TEntree>;
  static size_t suivante = 0;
  const qreal resolution = QFontMetrics(police).fontDpi();
  for (const TEntree& entree : *entrees)
    if (entree.Resolution == resolution && entree.Police == police) return entree.Cle;
  TEntree nouvelle{police, resolution, police.key() + u'@' + QString::number(resolution)};
  if (entrees->size() < kEntrees) return entrees->emplace_back(std::move(nouvelle)).Cle;
  TEntree& remplacee = (*entrees)[suivante];
  suivante = (suivante + 1) % kEntrees;
  remplacee = std::move(nouvelle);
  return remplacee.Cle;
}

struct TCleEtendue {
  QString Texte;
  QString Police;
  bool operator==(const TCleEtendue&) const = default;
};

size_t qHash(const TCleEtendue& cle, size_t graine = 0) { return qHashMulti(graine, cle.Texte, cle.Police); }

constexpr qsizetype kEtenduesGardees = 4096;

// Kept until the process's fonts change (a face added or removed changes
// what a key measures).
template <class Table>
Table& TableSelonPolices() {
  static Table table;
  static uint32_t generation = GenerationPolices();
  if (const uint32_t courante = GenerationPolices(); courante != generation) {
    table.clear();
    generation = courante;
  }
  return table;
}

// A text that TextOut writes, shaped once per font: its extent, its glyphs
// placed from its top-left corner and their baseline.
struct TTexteEcrit {
  QSize Etendue;
  QList<QGlyphRun> Glyphes;
  qreal Base = 0;
};

// Lists write the same captions and glyphs at every repaint: kept.
const TTexteEcrit& TexteEcrit(const QFont& police, const QString& texte) {
  auto& gardes = TableSelonPolices<QHash<TCleEtendue, TTexteEcrit>>();
  TCleEtendue cle{texte, ClePolice(police)};
  if (const auto trouve = gardes.constFind(cle); trouve != gardes.cend()) return trouve.value();
  if (gardes.size() >= kEtenduesGardees) gardes.clear();
  const TFaconnage faconnage(texte, police);
  return gardes
      .insert(std::move(cle), TTexteEcrit{QSize(faconnage.Largeur(), MesuresPolice(police).Hauteur),
                                          faconnage.Glyphes(), faconnage.Base()})
      .value();
}

const TPointsPolice* PointsPolice(const QFont& police) {
  auto& gardees = TableSelonPolices<QHash<QString, std::optional<TPointsPolice>>>();
  const QString& cle = ClePolice(police);
  auto trouvee = gardees.find(cle);
  if (trouvee == gardees.end()) {
    if (gardees.size() >= kEtenduesGardees) gardees.clear();
    std::optional<TPointsPolice> points;
    if (QFontMetrics(police).inFont(kPoints)) {
      const TFaconnage faconnage(QString(kPoints), police);
      points = TPointsPolice{faconnage.Avance(), faconnage.Glyphes()};
    }
    trouvee = gardees.insert(cle, std::move(points));
  }
  return trouvee->has_value() ? &**trouvee : nullptr;
}

}  // namespace

TMesuresPolice MesuresPolice(const QFont& police) {
  auto& gardees = TableSelonPolices<QHash<QString, TMesuresPolice>>();
  const QString& cle = ClePolice(police);
  if (const auto trouvee = gardees.constFind(cle); trouvee != gardees.cend()) return trouvee.value();
  if (gardees.size() >= kEtenduesGardees) gardees.clear();
  const QFontMetrics mesure(police);
  return gardees.insert(cle, TMesuresPolice{mesure.ascent(), mesure.height()}).value();
}

std::shared_ptr<const TMiseEnPageTexte> MettreEnPageTexte(const QFont& police, const QString& texte, const QSize& place,
                                                          uint32_t drapeaux) {
  // Only what changes the layout counts: measuring ignores the height.
  const bool calcul = (drapeaux & DT_CALCRECT) != 0;
  const int32_t hauteur = calcul ? 0 : place.height();
  static QHash<TCleMiseEnPage, std::shared_ptr<const TMiseEnPageTexte>> gardees;
  TCleMiseEnPage cle{texte, ClePolice(police), place.width(), hauteur, drapeaux};
  if (const auto trouvee = gardees.constFind(cle); trouvee != gardees.cend()) return trouvee.value();
  auto mise = std::make_shared<const TMiseEnPageTexte>(
      TMiseEnPage(police, QSize(place.width(), hauteur), drapeaux).Faire(texte, hauteur));
  if (gardees.size() >= kMisesEnPageGardees) gardees.clear();
  gardees.insert(std::move(cle), mise);
  return mise;
}

QString TexteSelonDrapeaux(const QFont& police, const QString& texte, const QSize& place, uint32_t drapeaux) {
  const auto mise = MettreEnPageTexte(police, texte, place, drapeaux & ~DT_CALCRECT);
  QStringList lignes;
  for (const auto& ligne : mise->Lignes) lignes.append(ligne.Texte);
  return lignes.join(QLatin1Char('\n'));
}

TCanvas::TCanvas(QPainter& peintre) : FEtat(std::make_shared<TEtat>()) { FEtat->Peintre = &peintre; }

TCanvas::TCanvas(QPaintDevice* surface) : FEtat(std::make_shared<TEtat>()) {
  FEtat->Propre = std::make_shared<QPainter>(surface);
  FEtat->Peintre = FEtat->Propre.get();
}

TCanvas::TCanvas(std::shared_ptr<ICaptureCanvas> capture) : FEtat(std::make_shared<TEtat>()) {
  FEtat->Image = std::make_shared<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied);
  FEtat->Propre = std::make_shared<QPainter>(FEtat->Image.get());
  FEtat->Peintre = FEtat->Propre.get();
  FEtat->Capture = std::move(capture);
}

QFont TCanvas::Font() const { return Peintre().font(); }

void TCanvas::SetFont(const QFont& police) {
  QPainter& peintre = Peintre();
  TEtat& etat = *FEtat;
  if (!peintre.isActive()) {
    etat.PoliceConnue = false;
    peintre.setFont(police);
    return;
  }
  if (etat.PoliceConnue && peintre.font().isCopyOf(etat.PoliceResolue)) {
    if (police.isCopyOf(etat.PoliceDemandee)) return;
    // Equal attributes resolve alike only when the same ones are set.
    if (police.resolveMask() == etat.PoliceDemandee.resolveMask() && police == etat.PoliceDemandee) {
      // The same font as another object: that object is recognised at once next time.
      etat.PoliceDemandee = police;
      return;
    }
  }
  peintre.setFont(police);
  etat.PoliceDemandee = police;
  etat.PoliceResolue = peintre.font();
  etat.PoliceConnue = true;
}

QColor TCanvas::FontColor() const { return FEtat->CouleurPolice.value_or(PenColor()); }

void TCanvas::SetFontColor(const QColor& couleur) { FEtat->CouleurPolice = couleur; }

QColor TCanvas::PenColor() const { return Peintre().pen().color(); }

void TCanvas::SetPenColor(const QColor& couleur) {
  QPen crayon = Peintre().pen();
  crayon.setColor(couleur);
  Peintre().setPen(crayon);
}

TPenStyle TCanvas::PenStyle() const {
  switch (Peintre().pen().style()) {
    case Qt::NoPen: return psClear;
    case Qt::DashLine: return psDash;
    case Qt::DotLine: return psDot;
    case Qt::DashDotLine: return psDashDot;
    case Qt::DashDotDotLine: return psDashDotDot;
    case Qt::CustomDashLine: return psUserStyle;
    default: return psSolid;
  }
}

void TCanvas::SetPenStyle(TPenStyle style) {
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                             Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                             Qt::SolidLine,   Qt::CustomDashLine, Qt::SolidLine};
  QPen crayon = Peintre().pen();
  crayon.setStyle(style < std::size(kStyles) ? kStyles[style] : Qt::SolidLine);
  Peintre().setPen(crayon);
}

int32_t TCanvas::PenWidth() const { return std::max(1, Peintre().pen().width()); }

void TCanvas::SetPenWidth(int32_t largeur) {
  QPen crayon = Peintre().pen();
  crayon.setWidth(std::max(1, largeur));
  Peintre().setPen(crayon);
}

QColor TCanvas::BrushColor() const { return Peintre().brush().color(); }

void TCanvas::SetBrushColor(const QColor& couleur) {
  // A colour given makes the brush solid, as on a GDI canvas.
  Peintre().setBrush(QBrush(couleur, Qt::SolidPattern));
}

TBrushStyle TCanvas::BrushStyle() const { return Peintre().brush().style() == Qt::NoBrush ? bsClear : bsSolid; }

void TCanvas::SetBrushStyle(TBrushStyle style) {
  QBrush pinceau = Peintre().brush();
  pinceau.setStyle(style == bsClear ? Qt::NoBrush : Qt::SolidPattern);
  Peintre().setBrush(pinceau);
}

bool TCanvas::Antialiasing() const { return Peintre().testRenderHint(QPainter::Antialiasing); }

void TCanvas::SetAntialiasing(bool lisse) {
  Peintre().setRenderHint(QPainter::Antialiasing, lisse);
  Peintre().setRenderHint(QPainter::SmoothPixmapTransform, lisse);
}

QSize TCanvas::TextExtent(const QString& texte) const {
  // Lists measure the same captions at every repaint: the extents are kept.
  const QFont& police = Peintre().font();
  auto& gardees = TableSelonPolices<QHash<TCleEtendue, QSize>>();
  TCleEtendue cle{texte, ClePolice(police)};
  if (const auto trouvee = gardees.constFind(cle); trouvee != gardees.cend()) return trouvee.value();
  if (gardees.size() >= kEtenduesGardees) gardees.clear();
  const QSize etendue(QFontMetrics(police).horizontalAdvance(texte), MesuresPolice(police).Hauteur);
  gardees.insert(std::move(cle), etendue);
  return etendue;
}

namespace {

// Writes with the font's colour as the pen, and gives the pen back.
class TCrayonTexte {
 public:
  TCrayonTexte(QPainter& peintre, const QColor& couleur)
      : FPeintre(peintre),
        FAncien(peintre.pen()),
        FChange(FAncien.color() != couleur || FAncien.style() != Qt::SolidLine || FAncien.width() > 1) {
    if (FChange) peintre.setPen(QPen(couleur));
  }
  // A pen left as it was is not set again: a recorded picture would keep
  // the setting once per text.
  ~TCrayonTexte() {
    if (FChange) FPeintre.setPen(FAncien);
  }
  TCrayonTexte(const TCrayonTexte&) = delete;
  TCrayonTexte& operator=(const TCrayonTexte&) = delete;

 private:
  QPainter& FPeintre;
  QPen FAncien;
  bool FChange;
};

// Plain GDI shapes: never smoothed.
class TSansLissage {
 public:
  explicit TSansLissage(QPainter& peintre) : FPeintre(peintre), FLisse(peintre.testRenderHint(QPainter::Antialiasing)) {
    if (FLisse) peintre.setRenderHint(QPainter::Antialiasing, false);
  }
  ~TSansLissage() {
    if (FLisse) FPeintre.setRenderHint(QPainter::Antialiasing, true);
  }
  TSansLissage(const TSansLissage&) = delete;
  TSansLissage& operator=(const TSansLissage&) = delete;

 private:
  QPainter& FPeintre;
  bool FLisse;
};

}  // namespace

namespace {

static_assert(kTypeMoteurEnregistrement == QPaintEngine::User + 1);

// A picture, a recording surface or a PDF (a file or a printer's job) keeps texts as characters
// in their font (a glyph run would reach them as outlines: no text to select, copy or find).
bool SurfaceVectorielle(QPainter& peintre) {
  const QPaintEngine* moteur = peintre.paintEngine();
  return moteur && (moteur->type() == QPaintEngine::Picture || moteur->type() == QPaintEngine::Pdf ||
                    moteur->type() == kTypeMoteurEnregistrement);
}

// Latin and its diacritics, digits and the common signs: below Greek.
constexpr char16_t kFinTexteSimple = 0x0370;

// The engine of a recording surface that may take the text unshaped: the
// text makes one left-to-right run (Latin printable characters only),
// without decoration or opaque background drawn from its shaped width, so
// that what the surface records (the characters, the font, the start of
// the baseline) is what shaping would hand it. Null otherwise.
IMoteurEnregistrement* EnregistrementSansFaconnage(QPainter& peintre, const QString& texte) {
  QPaintEngine* moteur = peintre.paintEngine();
  if (!moteur || moteur->type() != kTypeMoteurEnregistrement || peintre.backgroundMode() == Qt::OpaqueMode)
    return nullptr;
  const QFont& police = peintre.font();
  if (police.underline() || police.strikeOut() || police.overline() || police.capitalization() != QFont::MixedCase)
    return nullptr;
  for (const QChar c : texte) {
    const char16_t u = c.unicode();
    if (u < u' ' || u >= kFinTexteSimple || (u >= 0x7F && u < 0xA0) || u == 0xAD) return nullptr;
  }
  return dynamic_cast<IMoteurEnregistrement*>(moteur);
}

// Writes the text in the painter's font, its baseline starting at the point, on a vector surface.
void EcrireTexteVectoriel(QPainter& peintre, const QPointF& base, const QString& texte) {
  if (IMoteurEnregistrement* enregistrement = EnregistrementSansFaconnage(peintre, texte))
    enregistrement->EnregistrerTexte(base, texte);
  else
    peintre.drawText(base, texte);
}

}  // namespace

void TCanvas::TextOut(int32_t x, int32_t y, const QString& texte) { TextOut(x, y, texte, Peintre().font()); }

void TCanvas::TextOut(int32_t x, int32_t y, const QString& texte, const QFont& police) {
  if (FEtat->Capture != nullptr) {
    FEtat->Capture->TextOut(x, y, texte);
    return;
  }
  QPainter& peintre = Peintre();
  // A vector surface shapes the text itself: the glyphs are made only for
  // the extent of a filled background.
  const bool vectorielle = SurfaceVectorielle(peintre);
  if (BrushStyle() == bsSolid)
    peintre.fillRect(QRect(QPoint(x, y), TexteEcrit(police, texte).Etendue), peintre.brush().color());
  const TCrayonTexte crayon(peintre, FontColor());
  if (vectorielle) {
    // The painter's own font is not set again (a picture would record it twice per text).
    if (police == peintre.font()) {
      EcrireTexteVectoriel(peintre, QPointF(x, y + MesuresPolice(police).Ascent), texte);
      return;
    }
    const QFont avant = peintre.font();
    peintre.setFont(police);
    EcrireTexteVectoriel(peintre, QPointF(x, y + MesuresPolice(police).Ascent), texte);
    peintre.setFont(avant);
    return;
  }
  const TTexteEcrit& ecrit = TexteEcrit(police, texte);
  const QPointF origine(x, y + MesuresPolice(police).Ascent - ecrit.Base);
  for (const QGlyphRun& run : ecrit.Glyphes) peintre.drawGlyphRun(origine, run);
}

int32_t TCanvas::DrawText(QRect& rectangle, const QString& texte, uint32_t drapeaux) {
  if (texte.isEmpty()) {
    if (drapeaux & DT_CALCRECT) rectangle.setSize(QSize(0, 0));
    return 0;
  }
  QPainter& peintre = Peintre();
  const QFont police = peintre.font();
  const auto mise = MettreEnPageTexte(police, texte, rectangle.size(), drapeaux);
  if (drapeaux & DT_CALCRECT) {
    rectangle = QRect(rectangle.topLeft(), QSize(mise->Largeur, mise->Hauteur));
    return mise->Hauteur;
  }
  if (mise->Lignes.empty()) return 0;
  const bool decoupe = (drapeaux & DT_NOCLIP) == 0 &&
                       (mise->Y < 0 || mise->Y + mise->Hauteur > rectangle.height() ||
                        std::any_of(mise->Lignes.cbegin(), mise->Lignes.cend(), [&rectangle](const auto& ligne) {
                          return ligne.X < 0 || ligne.X + ligne.Largeur > rectangle.width();
                        }));
  if (decoupe) {
    peintre.save();
    peintre.setClipRect(rectangle, Qt::IntersectClip);
  }
  {
    const TCrayonTexte crayon(peintre, FontColor());
    const QFontMetrics mesure(police);
    const bool tabulations = (drapeaux & DT_EXPANDTABS) != 0;
    const bool vectorielle = SurfaceVectorielle(peintre);
    int32_t y = rectangle.top() + mise->Y;
    for (const auto& ligne : mise->Lignes) {
      const int32_t x = rectangle.left() + ligne.X;
      if (ligne.Faconnee && !vectorielle) {
        const QPointF origine(x, y + MesuresPolice(police).Ascent - ligne.BaseGlyphes);
        for (const QGlyphRun& run : ligne.Glyphes) peintre.drawGlyphRun(origine, run);
      } else if (tabulations && ligne.Texte.contains(QLatin1Char('\t'))) {
        QTextOption option;
        option.setTabStopDistance(8.0 * mesure.averageCharWidth());
        peintre.drawText(QRectF(x, y, std::numeric_limits<int16_t>::max(), mise->HauteurLigne), ligne.Texte, option);
      } else if (vectorielle) {
        EcrireTexteVectoriel(peintre, QPointF(x, y + MesuresPolice(police).Ascent), ligne.Texte);
      } else {
        peintre.drawText(QPoint(x, y + MesuresPolice(police).Ascent), ligne.Texte);
      }
      if (ligne.Souligne >= 0) {
        const int32_t debut = x + mesure.horizontalAdvance(ligne.Texte, ligne.Souligne);
        const int32_t fin = x + mesure.horizontalAdvance(ligne.Texte, ligne.Souligne + 1);
        const int32_t base = y + mesure.ascent() + std::max(1, mesure.underlinePos());
        peintre.drawLine(debut, base, std::max(debut, fin - 1), base);
      }
      y += mise->HauteurLigne;
    }
  }
  if (decoupe) peintre.restore();
  return mise->Y + mise->Hauteur;
}

void TCanvas::TextRect(const QRect& rectangle, const QString& texte, uint32_t drapeaux) {
  QRect r = rectangle;
  DrawText(r, texte, drapeaux & ~DT_CALCRECT);
}

void TCanvas::FillRect(const QRect& rectangle) {
  if (BrushStyle() == bsClear) return;
  Peintre().fillRect(rectangle, Peintre().brush());
}

void TCanvas::FrameRect(const QRect& rectangle) {
  if (BrushStyle() == bsClear || rectangle.isEmpty()) return;
  QPainter& peintre = Peintre();
  const QBrush pinceau = peintre.brush();
  const QRect& r = rectangle;
  peintre.fillRect(QRect(r.left(), r.top(), r.width(), 1), pinceau);
  peintre.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), pinceau);
  peintre.fillRect(QRect(r.left(), r.top(), 1, r.height()), pinceau);
  peintre.fillRect(QRect(r.right(), r.top(), 1, r.height()), pinceau);
}

void TCanvas::Rectangle(const QRect& rectangle) {
  QPainter& peintre = Peintre();
  // An opaque one-pixel solid outline on plain pixels is four strips over
  // the filled rectangle: the same pixels as the stroke, far cheaper.
  const QPen& crayon = peintre.pen();
  const QBrush& pinceau = peintre.brush();
  const bool crayonSimple = crayon.style() == Qt::SolidLine && crayon.width() <= 1 && crayon.color().alpha() == 255 &&
                            crayon.brush().style() == Qt::SolidPattern;
  const bool pinceauSimple = pinceau.style() == Qt::NoBrush || pinceau.style() == Qt::SolidPattern;
  if (crayonSimple && pinceauSimple && !peintre.testRenderHint(QPainter::Antialiasing) &&
      peintre.transform().type() <= QTransform::TxTranslate &&
      peintre.compositionMode() == QPainter::CompositionMode_SourceOver && rectangle.width() > 1 &&
      rectangle.height() > 1) {
    const QRect& r = rectangle;
    if (pinceau.style() == Qt::SolidPattern && r.width() > 2 && r.height() > 2)
      peintre.fillRect(r.adjusted(1, 1, -1, -1), pinceau.color());
    const QColor couleur = crayon.color();
    peintre.fillRect(QRect(r.left(), r.top(), r.width(), 1), couleur);
    peintre.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), couleur);
    if (r.height() > 2) {
      peintre.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), couleur);
      peintre.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), couleur);
    }
    return;
  }
  // GDI's rectangle covers its right and bottom edge with the pen's inside.
  const TSansLissage net(peintre);
  peintre.drawRect(rectangle.adjusted(0, 0, -1, -1));
}

void TCanvas::Ellipse(const QRect& rectangle) {
  const TSansLissage net(Peintre());
  Peintre().drawEllipse(rectangle.adjusted(0, 0, -1, -1));
}

void TCanvas::RoundRect(const QRect& rectangle, int32_t largeurCoin, int32_t hauteurCoin) {
  const TSansLissage net(Peintre());
  Peintre().drawRoundedRect(rectangle.adjusted(0, 0, -1, -1), largeurCoin / 2.0, hauteurCoin / 2.0);
}

void TCanvas::Polygon(const QPoint* points, int32_t nombre) {
  if (nombre < 2) return;
  const TSansLissage net(Peintre());
  Peintre().drawPolygon(points, nombre, Qt::OddEvenFill);
}

void TCanvas::LineTo(int32_t x, int32_t y) {
  const TSansLissage net(Peintre());
  Peintre().drawLine(FEtat->Position, QPoint(x, y));
  FEtat->Position = QPoint(x, y);
}

void TCanvas::Draw(int32_t x, int32_t y, const QImage& image) { Peintre().drawImage(QPoint(x, y), image); }

void TCanvas::StretchDraw(const QRect& rectangle, const QImage& image) { Peintre().drawImage(rectangle, image); }

void TCanvas::SauverEtat(TypeEtatCanvas& etat) const {
  etat.PenColor = PenColor();
  etat.BrushColor = BrushColor();
  etat.BrushStyle = BrushStyle();
  etat.PenStyle = PenStyle();
}

void TCanvas::RestaurerEtat(const TypeEtatCanvas& etat) {
  SetPenColor(etat.PenColor);
  SetPenStyle(etat.PenStyle);
  SetBrushColor(etat.BrushColor);
  SetBrushStyle(etat.BrushStyle);
}

bool TCanvas::EcrireSansContexte(int32_t x, int32_t y, const QString& texte) {
  if (HandleAllocated()) return false;
  TextOut(x, y, texte);
  return true;
}

void TCanvas::EcrireTexteDecale(const QRect& rectangle, int32_t dx, int32_t dy, const QString& texte,
                                uint32_t drapeaux) {
  QRect r = rectangle;
  r.setLeft(r.left() + dx);
  r.setTop(r.top() + dy);
  r.setRight(r.right() - dx);
  EcrireTexteFormate(*this, r, texte, drapeaux);
}

void TCanvas::EcrireTexteDansRect(const QRect& rectangle, const QString& texte, uint32_t drapeaux, int32_t dx,
                                  int32_t dy) {
  if (EcrireSansContexte(rectangle.left() + dx, rectangle.top() + dy, texte)) return;
  FillRect(rectangle);
  EcrireTexteDecale(rectangle, dx, dy, texte, drapeaux);
}

void TCanvas::EcrireTexteAvecHalo(int32_t x, int32_t y, const QString& texte, const QColor& couleurTexte,
                                  const QColor& couleurHalo, int32_t epaisseur, const QFont* police) {
  SetBrushStyle(bsClear);
  SetFontColor(couleurHalo);
  const QFont& ecriture = police != nullptr ? *police : Peintre().font();
  const int32_t e = epaisseur;
  const QPoint decalages[] = {{-e, -e}, {0, -e}, {e, -e}, {e, 0}, {-e, 0}, {-e, e}, {0, e}, {e, e}};
  for (const QPoint& d : decalages) TextOut(x + d.x(), y + d.y(), texte, ecriture);
  SetFontColor(couleurTexte);
  TextOut(x, y, texte, ecriture);
}

void TCanvas::RemplirRectAlpha(int32_t alpha, const QRect& rectangle, TColor couleurCadre, TColor couleur) {
  if (rectangle.isEmpty()) return;
  QPainter& peintre = Peintre();
  if (alpha > 0) {
    const qreal opacite = peintre.opacity();
    peintre.setOpacity(opacite * std::min(alpha, 255) / 255.0);
    peintre.fillRect(rectangle, CouleurQt(couleur));
    peintre.setOpacity(opacite);
  }
  if (couleurCadre == clNone) return;
  const QBrush pinceau = peintre.brush();
  SetBrushColor(CouleurQt(couleurCadre));
  FrameRect(rectangle);
  peintre.setBrush(pinceau);
}

void TCanvas::VoilerRect(const QRect& rectangle, int32_t choix) {
  if (choix != 0 && choix != 1) return;
  RemplirRectAlpha(80, rectangle, clNone, choix == 0 ? clRed : clGreen);
}

void TCanvas::DessinerCadre6Etats(const QRect& rectangle, EnumFBITypeImage etat, bool cadre, TColor couleurPinceau) {
  if (!cadre && etat == FBITI_Normal) return;
  TColor pinceau = couleurPinceau;
  if (pinceau == clNone) {
    switch (etat) {
      case FBITI_Click:
      case FBITI_Down: pinceau = CouleurRGB(0xC5C5C5); break;
      case FBITI_MouseOn:
      case FBITI_DownMouseOn: pinceau = CouleurRGB(0xE2E2E2); break;
      default: pinceau = CouleurFondPanneau(); break;
    }
  }
  TColor crayon = CouleurTrait();
  const bool sombre = EstModeSombre();
  switch (etat) {
    case FBITI_Disabled: crayon = CouleurRGB(0xD9DBDC); break;
    case FBITI_Click:
    case FBITI_Down: crayon = CouleurRGB(sombre ? 0xF8F8F8 : 0x6B6E77); break;
    case FBITI_MouseOn:
    case FBITI_DownMouseOn: crayon = CouleurRGB(sombre ? 0xE2E2E2 : 0x6B6E77); break;
    default: break;
  }
  SetBrushColor(CouleurQt(pinceau));
  SetPenColor(CouleurQt(crayon));
  if (cadre)
    Rectangle(rectangle);
  else
    FillRect(rectangle);
}

void TCanvas::DessinerTroisPoints(const QRect& rectangle, int32_t diametre, TColor couleur) {
  if (diametre <= 0) return;
  const int32_t ecart = std::max(1, diametre / 3);
  const int32_t x0 = rectangle.left() + (rectangle.width() - (3 * diametre + 2 * ecart)) / 2;
  const int32_t y0 = rectangle.top() + (rectangle.height() - diametre) / 2;
  QPainter& peintre = Peintre();
  peintre.save();
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.setPen(Qt::NoPen);
  peintre.setBrush(CouleurQt(couleur == clNone ? CouleurTexte(true) : couleur));
  for (int32_t i = 0; i < 3; ++i) peintre.drawEllipse(QRectF(x0 + i * (diametre + ecart), y0, diametre, diametre));
  peintre.restore();
}

bool TCanvas::AjusterPolice(QSize& taille, const QString& texte) {
  QFont police = Peintre().font();
  const auto largeurA = [&police, &texte](int32_t hauteur) {
    QFont essai = police;
    essai.setPixelSize(std::max(hauteur, 1));
    return QFontMetrics(essai).horizontalAdvance(texte);
  };
  const int32_t hauteur = HauteurGlyphesAjustee(std::max(taille.height(), 1), taille.width(), largeurA);
  police.setPixelSize(hauteur);
  Peintre().setFont(police);
  const int32_t voulue = taille.width();
  taille = TextExtent(texte);
  return taille.width() <= voulue;
}

}  // namespace orvane
