#include "ui/html/document_html.h"

#include "foundation/text/entites_html_par_defaut.h"
#include "foundation/text/normalisation.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/html/lecture_css.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_set>

namespace orvane {

namespace {

// The anchor name that marks an input in the prepared source.
constexpr char16_t kAncreSaisie[] = u"ov-saisie";
// The width at which a source laid out without a width does not wrap.
constexpr qreal kLargeurSansRetour = 1'000'000;

int64_t g_analyses = 0;

// Qt's document that loads nothing: every resource it asks for (images,
// style sheets) answers nothing, so neither files nor data addresses are read.
class TDocumentSansRessources : public QTextDocument {
 protected:
  QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

QString DecoderAttribut(QString valeur) {
  valeur.replace(u"&lt;"_qs, u"<"_qs);
  valeur.replace(u"&gt;"_qs, u">"_qs);
  valeur.replace(u"&quot;"_qs, u"\""_qs);
  valeur.replace(u"&#39;"_qs, u"'"_qs);
  valeur.replace(u"&amp;"_qs, u"&"_qs);
  return valeur;
}

// The value of the attribute in a start tag; empty when absent.
QString Attribut(const QString& balise, const QString& nom) {
  static const QRegularExpression attributs(
      uR"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*(?:=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))?)re"_qs);
  QRegularExpressionMatchIterator it = attributs.globalMatch(balise, 1);
  if (it.hasNext()) it.next();  // the element's name
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(1).compare(nom, Qt::CaseInsensitive) != 0) continue;
    for (int i = 2; i <= 4; ++i)
      if (m.capturedStart(i) >= 0) return DecoderAttribut(m.captured(i));
    return QString();
  }
  return QString();
}

// A style declaration's colour written as a decimal TColor, as #RRGGBB.
QString CouleursDecimales(const QString& balise) {
  static const QRegularExpression style(uR"re(\bstyle\s*=\s*("[^"]*"|'[^']*'))re"_qs,
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression decimale(uR"re(\b((?:background-)?color)\s*:\s*(\d{1,10})\s*(?=;|$|["']))re"_qs,
                                           QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = style.match(balise);
  if (!m.hasMatch() || !decimale.match(m.captured(1)).hasMatch()) return balise;
  const QString resultat = RemplacerCorrespondances(m.captured(1), decimale, [](const QRegularExpressionMatch& d) {
    const auto couleur = static_cast<TColor>(d.captured(2).toULongLong() & 0xFFFFFFu);
    return d.captured(1) + u": #"_qs + QString::number(RGBDeCouleur(couleur), 16).rightJustified(6, u'0');
  });
  QString copie = balise;
  copie.replace(m.capturedStart(1), m.capturedLength(1), resultat);
  return copie;
}

// The end of the tag that starts at debut ('<'), quotes respected; -1 when
// it does not end.
qsizetype FinBalise(const QString& source, qsizetype debut) {
  QChar guillemet;
  for (qsizetype i = debut + 1; i < source.size(); ++i) {
    const QChar c = source[i];
    if (!guillemet.isNull()) {
      if (c == guillemet) guillemet = QChar();
    } else if (c == u'"' || c == u'\'') {
      guillemet = c;
    } else if (c == u'>') {
      return i;
    }
  }
  return -1;
}

QString NomBalise(const QString& balise) {
  qsizetype i = 1;
  while (i < balise.size() && (balise[i].isLetterOrNumber())) ++i;
  return balise.mid(1, i - 1).toLower();
}

QRect RectangleEntier(const QRectF& r) { return r.toAlignedRect(); }

// A "pre" element keeps its spaces and line breaks but wraps at the width
// it is laid out at, as captions laid out with word wrap need.
QString PreAvecRetours(QString balise) {
  static const QRegularExpression style(uR"re(\bstyle\s*=\s*(["']))re"_qs, QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = style.match(balise);
  if (m.hasMatch()) {
    balise.insert(m.capturedEnd(), u"white-space: pre-wrap; "_qs);
    return balise;
  }
  balise.insert(4, u" style=\"white-space: pre-wrap;\""_qs);
  return balise;
}

}  // namespace

void THtmlDocument::InscrireObjet(const QString& cle, void* objet) { FObjets[cle] = objet; }

void* THtmlDocument::ObjetInscrit(const QString& cle) const {
  const auto it = FObjets.find(cle);
  return it == FObjets.end() ? nullptr : it->second;
}

const QString& THtmlDocument::TexteSource() const {
  if (!FTexteSourceAJour) {
    FTexteSource = FSource + QChar(0);
    FTexteSourceAJour = true;
  }
  return FTexteSource;
}

QString THtmlDocument::PreparerSource(const QString& source, std::vector<TypeAttributsBloc>* lignes,
                                      std::vector<TypeAttributsBloc>* cellules) {
  QString resultat;
  resultat.reserve(source.size());
  qsizetype i = 0;
  while (i < source.size()) {
    const qsizetype ouvrante = source.indexOf(u'<', i);
    if (ouvrante < 0) {
      resultat += QStringView(source).mid(i);
      break;
    }
    resultat += QStringView(source).mid(i, ouvrante - i);
    if (QStringView(source).mid(ouvrante).startsWith(u"<!--")) {
      const qsizetype fin = source.indexOf(u"-->"_qs, ouvrante + 4);
      const qsizetype suite = fin < 0 ? source.size() : fin + 3;
      resultat += QStringView(source).mid(ouvrante, suite - ouvrante);
      i = suite;
      continue;
    }
    const qsizetype fin = FinBalise(source, ouvrante);
    if (fin < 0) {
      resultat += QStringView(source).mid(ouvrante);
      break;
    }
    const QString balise = source.mid(ouvrante, fin - ouvrante + 1);
    i = fin + 1;
    const QString nom = NomBalise(balise);
    if (nom == u"input") {
      const bool coche =
          balise.contains(QRegularExpression(uR"(\bchecked\b)"_qs, QRegularExpression::CaseInsensitiveOption));
      resultat += u"<a name=\""_qs + QString::fromUtf16(kAncreSaisie) + u"\">"_qs +
                  (coche ? u"&#9746;"_qs : u"&#9744;"_qs) + u"</a>"_qs;
      continue;
    }
    if (nom == u"tr" && lignes) lignes->push_back({Attribut(balise, u"id"_qs), Attribut(balise, u"title"_qs)});
    if ((nom == u"td" || nom == u"th") && cellules)
      cellules->push_back({Attribut(balise, u"id"_qs), Attribut(balise, u"title"_qs)});
    if (nom == u"pre") {
      resultat += PreAvecRetours(CouleursDecimales(balise));
      continue;
    }
    resultat += nom.isEmpty() ? balise : CouleursDecimales(balise);
  }
  return resultat;
}

THtmlDocument::THtmlDocument() {
  THtmlContent::FDocument = this;
  FEntitesHtml = &TEntitesHtmlParDefaut::GetEntitesHtml();
  Reset();
}

THtmlDocument::~THtmlDocument() {
  if (OnDestroy) OnDestroy(this);
  FFlatChildNodes.clear();
  FChildNodes.clear();
}

void THtmlDocument::SetHTMLString(const QString& source) {
  if (source == FSource && FDocumentQt && !FAAnalyser) return;
  ViderArbre();
  FSource = source;
  FTexteSourceAJour = false;
  FAAnalyser = true;
  OublierNoeuds();
  FNoeuds.clear();
  FNoeudsAJour = false;
}

void THtmlDocument::ViderArbre() {
  FOuverts.clear();
  FBlocsOuverts.clear();
  FFlatChildNodes.clear();
  FChildNodes.clear();
  FPrepareTime = std::chrono::nanoseconds{0};
  FLastDrawingTime = std::chrono::nanoseconds{0};
  FWordsSelected = false;
}

void THtmlDocument::Reset() {
  ViderArbre();
  FSource.clear();
  FTexteSourceAJour = false;
  FDocumentLoaded = false;
  FDocumentQt.reset();
  OublierNoeuds();
  FNoeuds.clear();
  FNoeudsAJour = false;
  FAAnalyser = true;
  FTxtOverflowAttribute = toaEllipsis;
  FWhiteSpace = whsNormal;
  QFont police(u"Arial"_qs);
  police.setPointSize(8);
  FPolice = QFont();
  SetDefaultFont(police);
  FMarge = 0;
  FEspacement = lsNormal;
  ColorBack = clWhite;
  ColorFont = clBlack;
  VCLEnabled = true;
  ColorFontOverride = 0;
}

void THtmlDocument::SetDefaultFont(const QFont& police) {
  FftName = police.family();
  FftSize = std::max(police.pointSize(), 0);
  FFtUnit = FftSize > 0 ? puPt : puNotDefined;
  FftStyles = static_cast<TFontStyles>((police.bold() ? fsBold : 0) | (police.italic() ? fsItalic : 0) |
                                       (police.underline() ? fsUnderline : 0) | (police.strikeOut() ? fsStrikeOut : 0));
  if (police == FPolice) return;
  FPolice = police;
  FAAnalyser = true;
}

void THtmlDocument::SetZoomFactor(double zoom) {
  constexpr double kZoomMinimal = 0.25;
  constexpr double kZoomMaximal = 8;
  constexpr double kEcartArrondi = 0.1 + 1e-9;
  if (!(zoom >= kZoomMinimal && zoom <= kZoomMaximal)) return;
  const double entier = std::round(zoom);
  FZoomFactor = std::abs(zoom - entier) <= kEcartArrondi ? entier : zoom;
}

void THtmlDocument::SetCouleursAuto(bool automatiques) {
  FCouleursAuto = automatiques;
  Reset();
}

TColor THtmlDocument::CouleurTexteDesactive() const { return FCouleursAuto ? CouleurTexte(false) : clGrayText; }

int32_t THtmlDocument::LineSpacingPx() const {
  switch (FEspacement) {
    case lsTiny: return RealDPISize(3);
    case lsLarge: return RealDPISize(12);
    case lsMemo: return 0;
    case lsNormal: break;
  }
  return RealDPISize(6);
}

void THtmlDocument::SetDocMargin(int32_t marge) {
  if (marge == FMarge) return;
  FMarge = marge;
  FAAnalyser = true;
}

void THtmlDocument::SetLineSpacing(TypeEspacementLignes espacement) {
  if (espacement == FEspacement) return;
  FEspacement = espacement;
  FAAnalyser = true;
}

int64_t THtmlDocument::NombreAnalyses() { return g_analyses; }

void THtmlDocument::Analyser() {
  ++g_analyses;
  FLignes.clear();
  FCellules.clear();
  FDocumentQt = std::make_unique<TDocumentSansRessources>();
  FDocumentQt->setUndoRedoEnabled(false);
  FDocumentQt->setDefaultFont(FPolice);
  FDocumentQt->setDocumentMargin(DocMargin());
  FDocumentQt->setHtml(PreparerSource(FSource, &FLignes, &FCellules));
  if (FEspacement != lsNormal) {
    QTextCursor curseur(FDocumentQt.get());
    curseur.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setTopMargin(0);
    format.setBottomMargin(0);
    format.setLineHeight(100, QTextBlockFormat::SingleHeight);
    curseur.mergeBlockFormat(format);
  }
  if (FTailleForcee) ForcerTaillePolice();
  FAAnalyser = false;
  FNoeudsAJour = false;
  FNoeuds.clear();
}

void THtmlDocument::ForcerTaillePolice() {
  // Sizes of their own go; heading and relative steps stay.
  auto sansTaille = [](QTextCharFormat& format) {
    if (!format.hasProperty(QTextFormat::FontPointSize) && !format.hasProperty(QTextFormat::FontPixelSize))
      return false;
    format.clearProperty(QTextFormat::FontPointSize);
    format.clearProperty(QTextFormat::FontPixelSize);
    return true;
  };
  std::vector<std::tuple<int, int, QTextCharFormat>> fragments;
  std::vector<std::pair<int, QTextCharFormat>> blocs;
  for (QTextBlock bloc = FDocumentQt->begin(); bloc.isValid(); bloc = bloc.next()) {
    if (QTextCharFormat format = bloc.charFormat(); sansTaille(format)) blocs.emplace_back(bloc.position(), format);
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (QTextCharFormat format = fragment.charFormat(); sansTaille(format))
        fragments.emplace_back(fragment.position(), fragment.length(), format);
    }
  }
  QTextCursor curseur(FDocumentQt.get());
  for (const auto& [position, format] : blocs) {
    curseur.setPosition(position);
    curseur.setBlockCharFormat(format);
  }
  for (const auto& [position, longueur, format] : fragments) {
    curseur.setPosition(position);
    curseur.setPosition(position + longueur, QTextCursor::KeepAnchor);
    curseur.setCharFormat(format);
  }
}

QRect THtmlDocument::Mesurer(const QRect& rectangle, uint32_t options) {
  if (const bool forcee = (options & doForceFontSize) != 0; forcee != FTailleForcee) {
    FTailleForcee = forcee;
    FAAnalyser = true;
  }
  if (FAAnalyser || !FDocumentQt) Analyser();
  const qreal largeur = rectangle.width() > 0 ? rectangle.width() : kLargeurSansRetour;
  // A compact paint keeps a wider layout whose lines all fit: it shows the
  // same, and is not laid out again.
  const bool garder = !(options & doCalcSize) && (options & doCompactMode) && FDocumentQt->textWidth() >= largeur &&
                      FDocumentQt->idealWidth() <= largeur;
  if (!garder && !qFuzzyCompare(FDocumentQt->textWidth(), largeur)) {
    FDocumentQt->setTextWidth(largeur);
    FNoeudsAJour = false;
  }
  if (!FNoeudsAJour) ConstruireNoeuds();
  Deplacer(rectangle.topLeft());
  const auto hauteur = static_cast<int32_t>(std::ceil(FDocumentQt->size().height()));
  auto utilisee = static_cast<int32_t>(std::ceil(FDocumentQt->idealWidth()));
  if (!(options & doCompactMode) && rectangle.width() > 0) utilisee = rectangle.width();
  return QRect(rectangle.left(), rectangle.top(), utilisee, hauteur);
}

QRect THtmlDocument::Draw(TCanvas canvas, const QRect& rectangle, uint32_t options) {
  QElapsedTimer chrono;
  chrono.start();
  const QRect resultat = Mesurer(rectangle, options);
  FDocumentLoaded = !(options & doCalcSize);
  if (options & doCalcSize) return resultat;
  const struct TDuree {
    THtmlDocument& document;
    QElapsedTimer& chrono;
    ~TDuree() { document.FLastDrawingTime = std::chrono::nanoseconds(chrono.nsecsElapsed()); }
  } duree{*this, chrono};
  const int32_t utilisee = resultat.width();
  const int32_t hauteur = resultat.height();
  if (!canvas.HandleAllocated()) {
    CapturerTextes(canvas, rectangle);
    return resultat;
  }

  QPainter& peintre = canvas.Peintre();
  peintre.save();
  if (!(options & doDoNotEraseBkg)) peintre.fillRect(rectangle, CouleurQt(ColorBack));
  peintre.translate(rectangle.topLeft());
  const QRect clip(0, 0, rectangle.width() > 0 ? rectangle.width() : utilisee,
                   rectangle.height() > 0 ? rectangle.height() : hauteur);
  peintre.setClipRect(clip, Qt::IntersectClip);
  QAbstractTextDocumentLayout::PaintContext contexte;
  contexte.palette.setColor(QPalette::Text, CouleurQt(ColorFont));
  if (!VCLEnabled) {
    // Every text in the disabled colour, links and coloured runs too.
    QAbstractTextDocumentLayout::Selection tout;
    tout.cursor = QTextCursor(FDocumentQt.get());
    tout.cursor.select(QTextCursor::Document);
    tout.format.setForeground(CouleurQt(CouleurTexte(false)));
    contexte.selections.append(tout);
  }
  const auto surligner = [&](int32_t debut, int32_t fin, TColor couleur) {
    QAbstractTextDocumentLayout::Selection zone;
    zone.cursor = QTextCursor(FDocumentQt.get());
    zone.cursor.setPosition(std::clamp(debut, 0, FDocumentQt->characterCount() - 1));
    zone.cursor.setPosition(std::clamp(fin, 0, FDocumentQt->characterCount() - 1), QTextCursor::KeepAnchor);
    zone.format.setBackground(CouleurQt(couleur));
    contexte.selections.append(zone);
  };
  for (const auto& [noeud, couleur] : FCouleursNoeuds) surligner(noeud->Debut, noeud->Fin, couleur);
  for (const auto& [debut, longueur] : FMarques) surligner(debut, debut + longueur, CouleurRecherche);
  contexte.clip = clip;
  FDocumentQt->documentLayout()->draw(&peintre, contexte);
  peintre.restore();
  return resultat;
}

void THtmlDocument::CapturerTextes(TCanvas canvas, const QRect& rectangle) const {
  const QAbstractTextDocumentLayout* mise = FDocumentQt->documentLayout();
  for (QTextBlock bloc = FDocumentQt->begin(); bloc.isValid(); bloc = bloc.next()) {
    QString texte = bloc.text();
    texte.replace(QChar::ObjectReplacementCharacter, u' ');
    texte.replace(QChar::Nbsp, u' ');
    const QRectF place = mise->blockBoundingRect(bloc);
    canvas.TextOut(rectangle.left() + static_cast<int32_t>(place.left()),
                   rectangle.top() + static_cast<int32_t>(place.top()), texte);
  }
}

QRect THtmlDocument::PremiereBoite() const {
  if (!FDocumentQt || FDocumentQt->toPlainText().trimmed().isEmpty()) return {};
  const QTextBlock premier = FDocumentQt->begin();
  if (!premier.isValid()) return {};
  return FDocumentQt->documentLayout()->blockBoundingRect(premier).toAlignedRect().translated(FOrigine);
}

void THtmlDocument::OublierNoeuds() {
  FSelectionnes.clear();
  FCouleursNoeuds.clear();
  FReserve = nullptr;
  CouleurReserveSauvee.reset();
  FSelectionne = false;
  FMarques.clear();
}

void THtmlDocument::SelectionnerTout(bool selectionne) {
  FSelectionnes.clear();
  FSelectionne = selectionne;
  if (selectionne)
    for (const auto& noeud : FNoeuds) FSelectionnes.insert(noeud.get());
}

void THtmlDocument::SelectionnerNoeud(const THtmlContent* noeud) {
  SelectionnerTout(false);
  FSelectionne = true;
  if (!noeud) return;
  for (const auto& n : FNoeuds)
    for (const THtmlContent* p = n.get(); p; p = p->Parent())
      if (p == noeud) {
        FSelectionnes.insert(n.get());
        break;
      }
}

TColor THtmlDocument::CouleurNoeud(const THtmlContent* noeud) const {
  const auto it = FCouleursNoeuds.find(noeud);
  return it == FCouleursNoeuds.end() ? clNone : it->second;
}

void THtmlDocument::SetCouleurNoeud(const THtmlContent* noeud, TColor couleur) {
  if (!noeud) return;
  if (couleur == clNone) {
    FCouleursNoeuds.erase(noeud);
  } else {
    FCouleursNoeuds[noeud] = couleur;
  }
}

std::vector<const THtmlContent*> THtmlDocument::SearchWords(const QStringList& mots) {
  FMarques.clear();
  std::vector<const THtmlContent*> trouves;
  if (mots.isEmpty()) return trouves;
  if (FAAnalyser || !FDocumentQt) Analyser();
  for (QTextBlock bloc = FDocumentQt->begin(); bloc.isValid(); bloc = bloc.next()) {
    const QString texte = bloc.text();
    const QString cherche = SupprimerAccents(texte.toUpper());
    for (const QString& mot : mots) {
      if (mot.isEmpty()) continue;
      for (qsizetype depuis = 0; (depuis = cherche.indexOf(mot, depuis)) >= 0; depuis += mot.size()) {
        const auto debut = static_cast<int32_t>(bloc.position() + depuis);
        const auto longueur = static_cast<int32_t>(std::min<qsizetype>(mot.size(), texte.size() - depuis));
        FMarques.emplace_back(debut, longueur);
      }
    }
  }
  for (const auto& noeud : FNoeuds) {
    if (noeud->EstBloc()) continue;
    for (const auto& [debut, longueur] : FMarques)
      if (debut < noeud->Fin && debut + longueur > noeud->Debut) {
        trouves.push_back(noeud.get());
        break;
      }
  }
  FWordsSelected = !trouves.empty();
  return trouves;
}

void THtmlDocument::ConstruireNoeuds() {
  FSelectionnes.clear();
  FCouleursNoeuds.clear();
  FReserve = nullptr;
  CouleurReserveSauvee.reset();
  FNoeuds.clear();
  FOrigine = QPoint();
  FNoeudsAJour = true;
  QAbstractTextDocumentLayout* mise = FDocumentQt->documentLayout();
  // Each node with its place in document order: the position of its first
  // character, then its depth (a table before its row, cell, paragraph...).
  std::vector<std::tuple<int, int, THtmlContent*>> ordre;
  auto ajouter = [&](std::unique_ptr<THtmlContent> noeud, int position, int profondeur) {
    THtmlContent* brut = noeud.get();
    FNoeuds.push_back(std::move(noeud));
    ordre.emplace_back(position, profondeur, brut);
    return brut;
  };
  auto rectangle = [](THtmlContent* n, const QRect& r) { n->Rects = {r}; };
  // Qt's formats give each node its own link and alignment: the parent is
  // only linked, nothing copied from it.
  auto rattacher = [](THtmlContent* n, THtmlContent* parent) { n->FParent = parent; };

  struct Cellule {
    int debut;
    int fin;
    THtmlContent* noeud;
  };
  std::vector<Cellule> cellules;
  std::vector<std::pair<int, THtmlContent*>> lignes;
  std::vector<std::pair<QTextTable*, THtmlContent*>> tables;

  std::vector<QTextFrame*> cadres{FDocumentQt->rootFrame()};
  while (!cadres.empty()) {
    QTextFrame* cadre = cadres.back();
    cadres.pop_back();
    for (QTextFrame* enfant : cadre->childFrames()) cadres.push_back(enfant);
    auto* table = qobject_cast<QTextTable*>(cadre);
    if (!table) continue;
    THtmlContent* noeudTable = ajouter(std::make_unique<THtmlBlock>(hbTable), table->firstPosition(), 0);
    noeudTable->Debut = table->firstPosition();
    noeudTable->Fin = table->lastPosition();
    rectangle(noeudTable, RectangleEntier(mise->frameBoundingRect(table)));
    tables.emplace_back(table, noeudTable);
    for (int r = 0; r < table->rows(); ++r) {
      THtmlContent* ligne = nullptr;
      QRect zoneLigne;
      std::vector<THtmlContent*> cellulesLigne;
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cellule = table->cellAt(r, c);
        if (!cellule.isValid() || cellule.row() != r || cellule.column() != c) continue;
        if (!ligne) {
          ligne = ajouter(std::make_unique<THtmlBlock>(hbTr), cellule.firstPosition(), 1);
          rattacher(ligne, noeudTable);
          lignes.emplace_back(cellule.firstPosition(), ligne);
        }
        THtmlContent* noeud = ajouter(std::make_unique<THtmlBlock>(hbTd), cellule.firstPosition(), 2);
        rattacher(noeud, ligne);
        noeud->Debut = cellule.firstPosition();
        noeud->Fin = cellule.lastPosition();
        if (ligne->Fin == 0) ligne->Debut = noeud->Debut;
        ligne->Fin = noeud->Fin;
        QRect zone;
        for (QTextBlock b = cellule.firstCursorPosition().block(); b.isValid(); b = b.next()) {
          zone = zone.united(RectangleEntier(mise->blockBoundingRect(b)));
          if (b.contains(cellule.lastPosition()) || b.position() >= cellule.lastPosition()) break;
        }
        rectangle(noeud, zone);
        zoneLigne = zoneLigne.united(zone);
        cellulesLigne.push_back(noeud);
        cellules.push_back({cellule.firstPosition(), cellule.lastPosition(), noeud});
      }
      if (!ligne) continue;
      rectangle(ligne, zoneLigne);
      for (THtmlContent* n : cellulesLigne)
        if (const QRect z = n->ZoneRect(); z.height() > 0 || z.width() > 0)
          rectangle(n, QRect(z.left(), zoneLigne.top(), z.width(), zoneLigne.height()));
    }
  }
  // The innermost cell that holds a position.
  auto celluleDe = [&](int position) -> THtmlContent* {
    THtmlContent* trouvee = nullptr;
    int etendue = 0;
    for (const Cellule& c : cellules)
      if (position >= c.debut && position <= c.fin && (!trouvee || c.fin - c.debut < etendue)) {
        trouvee = c.noeud;
        etendue = c.fin - c.debut;
      }
    return trouvee;
  };
  for (auto& [table, noeud] : tables) rattacher(noeud, celluleDe(table->firstPosition() - 1));
  // Ids and titles of rows and cells, read from the source, in the order of
  // their start tags.
  std::sort(lignes.begin(), lignes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < lignes.size() && i < FLignes.size(); ++i) {
    lignes[i].second->Id = FLignes[i].Id;
    lignes[i].second->SetTitle(FLignes[i].Title);
  }
  std::sort(cellules.begin(), cellules.end(), [](const Cellule& a, const Cellule& b) { return a.debut < b.debut; });
  for (size_t i = 0; i < cellules.size() && i < FCellules.size(); ++i) {
    cellules[i].noeud->Id = FCellules[i].Id;
    cellules[i].noeud->SetTitle(FCellules[i].Title);
  }

  for (QTextBlock bloc = FDocumentQt->begin(); bloc.isValid(); bloc = bloc.next()) {
    const QRectF zoneBloc = mise->blockBoundingRect(bloc);
    THtmlContent* noeudBloc = ajouter(std::make_unique<THtmlBlock>(hbP), bloc.position(), 3);
    noeudBloc->Debut = bloc.position();
    noeudBloc->Fin = bloc.position() + bloc.length() - 1;
    rattacher(noeudBloc, celluleDe(bloc.position()));
    rectangle(noeudBloc, RectangleEntier(zoneBloc));
    QTextLayout* disposition = bloc.layout();
    THtmlInLine* lien = nullptr;
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      const QStringList ancres = format.anchorNames();
      TypeHtmlInLine type = hiText;
      if (format.isImageFormat()) type = hiImg;
      if (ancres.contains(QString::fromUtf16(kAncreSaisie))) type = hiInput;
      auto noeud = std::make_unique<THtmlInLine>(type);
      noeud->Debut = fragment.position();
      noeud->Fin = fragment.position() + fragment.length();
      noeud->URL = format.anchorHref();
      noeud->SetTitle(format.toolTip());
      if (!ancres.isEmpty() && type != hiInput) noeud->Id = ancres.first();
      const int debut = fragment.position() - bloc.position();
      const int fin = debut + fragment.length();
      for (int i = 0; disposition && i < disposition->lineCount(); ++i) {
        const QTextLine ligne = disposition->lineAt(i);
        const int a = std::max(debut, ligne.textStart());
        const int b = std::min(fin, ligne.textStart() + ligne.textLength());
        if (a >= b) continue;
        const qreal x1 = ligne.cursorToX(a);
        const qreal x2 = ligne.cursorToX(b);
        const QRect zone = RectangleEntier(
            QRectF(zoneBloc.left() + std::min(x1, x2), zoneBloc.top() + ligne.y(), std::abs(x2 - x1), ligne.height()));
        noeud->Rects.push_back(zone);
      }
      if (noeud->URL.isEmpty()) {
        lien = nullptr;
        rattacher(noeud.get(), noeudBloc);
      } else {
        if (!lien || lien->URL != noeud->URL) {
          lien = static_cast<THtmlInLine*>(ajouter(std::make_unique<THtmlInLine>(hiA), fragment.position(), 4));
          lien->URL = noeud->URL;
          lien->SetTitle(noeud->Title());
          rattacher(lien, noeudBloc);
          lien->Debut = noeud->Debut;
        }
        lien->Fin = noeud->Fin;
        lien->Rects.insert(lien->Rects.end(), noeud->Rects.begin(), noeud->Rects.end());
        rattacher(noeud.get(), lien);
      }
      ajouter(std::move(noeud), fragment.position(), 5);
    }
  }
  std::stable_sort(ordre.begin(), ordre.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  std::vector<std::unique_ptr<THtmlContent>> tries;
  tries.reserve(FNoeuds.size());
  std::map<THtmlContent*, std::unique_ptr<THtmlContent>*> parAdresse;
  for (auto& n : FNoeuds) parAdresse[n.get()] = &n;
  for (auto& [position, profondeur, noeud] : ordre) tries.push_back(std::move(*parAdresse[noeud]));
  FNoeuds = std::move(tries);
}

void THtmlDocument::Deplacer(const QPoint& origine) {
  const QPoint decalage = origine - FOrigine;
  if (decalage.isNull()) return;
  for (auto& noeud : FNoeuds) {
    for (QRect& r : noeud->Rects) r.translate(decalage);
  }
  FOrigine = origine;
}

bool THtmlDocument::HitTest(const QPoint& point, const THtmlContent*& noeud) const {
  noeud = nullptr;
  for (auto it = FNoeuds.rbegin(); it != FNoeuds.rend(); ++it)
    if (!(*it)->EstBloc() && static_cast<const THtmlInLine&>(**it).InLineType() != hiA && (*it)->Contient(point)) {
      noeud = it->get();
      return true;
    }
  for (auto it = FNoeuds.rbegin(); it != FNoeuds.rend(); ++it)
    if ((*it)->EstBloc() && (*it)->Contient(point)) {
      noeud = it->get();
      return true;
    }
  return false;
}

bool THtmlDocument::HitTestBlock(const QPoint& point, TypeHtmlsBlock types, const THtmlBlock*& bloc) const {
  bloc = nullptr;
  for (auto it = FNoeuds.rbegin(); it != FNoeuds.rend(); ++it)
    if (TestBlockType(it->get(), types) && (*it)->Contient(point)) {
      bloc = static_cast<const THtmlBlock*>(it->get());
      return true;
    }
  return false;
}

void THtmlDocument::GetContentsAt(const QPoint& point, std::vector<const THtmlBlock*>& blocs,
                                  std::vector<const THtmlInLine*>& inlines) const {
  blocs.clear();
  inlines.clear();
  for (const auto& noeud : FNoeuds) {
    if (!noeud->Contient(point)) continue;
    if (noeud->EstBloc())
      blocs.push_back(static_cast<const THtmlBlock*>(noeud.get()));
    else
      inlines.push_back(static_cast<const THtmlInLine*>(noeud.get()));
  }
}

const THtmlInLine* THtmlDocument::GetAHrefParent(const THtmlContent* noeud) {
  for (; noeud && !noeud->EstBloc(); noeud = noeud->Parent()) {
    const auto* en = static_cast<const THtmlInLine*>(noeud);
    if (en->InLineType() == hiA) return en;
  }
  return nullptr;
}

bool THtmlDocument::TestBlockType(const THtmlContent* noeud, TypeHtmlsBlock types) {
  return noeud && noeud->EstBloc() && types.Contains(static_cast<const THtmlBlock*>(noeud)->BlockType());
}

bool THtmlDocument::TestInLineType(const THtmlContent* noeud, TypeHtmlsInLine types) {
  return noeud && !noeud->EstBloc() && types.Contains(static_cast<const THtmlInLine*>(noeud)->InLineType());
}

std::vector<const THtmlContent*> THtmlDocument::FlatChildNodes() const {
  std::vector<const THtmlContent*> noeuds;
  noeuds.reserve(FNoeuds.size());
  for (const auto& n : FNoeuds) noeuds.push_back(n.get());
  return noeuds;
}

namespace {

// The source without its declarations: "<!--" to "-->", any other "<!" to
// the next ">"; one without its end stays, with all that follows.
QString SansDeclarations(const QString& source) {
  qsizetype debut = source.indexOf(u"<!");
  if (debut < 0) return source;
  QString resultat;
  resultat.reserve(source.size());
  qsizetype copie = 0;
  while (debut >= 0) {
    qsizetype fin = -1;
    if (QStringView(source).sliced(debut).startsWith(u"<!--")) {
      fin = source.indexOf(u"-->", debut + 4);
      if (fin >= 0) fin += 3;
    } else {
      fin = source.indexOf(u'>', debut + 2);
      if (fin >= 0) fin += 1;
    }
    if (fin < 0) break;
    resultat += QStringView(source).sliced(copie, debut - copie);
    copie = fin;
    debut = source.indexOf(u"<!", fin);
  }
  resultat += QStringView(source).sliced(copie);
  return resultat;
}

// The ">" that ends the opening tag whose attributes start at the position:
// a double-quoted value after "=" is stepped over whole (when its quote
// closes); -1 when none follows.
qsizetype FinBaliseOuvrante(QStringView source, qsizetype position) {
  for (qsizetype i = position; i < source.size(); ++i) {
    const QChar c = source[i];
    if (c == u'>') return i;
    if (c == u'"' && i > position && source[i - 1] == u'=') {
      const qsizetype fermante = source.indexOf(u'"', i + 1);
      if (fermante < 0) return source.indexOf(u'>', i + 1);
      i = fermante;
    }
  }
  return -1;
}

// The entities of the text decoded; an "&" that starts no known entity
// ended by ";" stays as written.
QString DecoderEntitesTolerant(QStringView texte, const TEntitesSgml& entites) {
  constexpr qsizetype kLongueurMaximaleNom = 32;
  qsizetype esperluette = texte.indexOf(u'&');
  if (esperluette < 0) return texte.toString();
  QString resultat;
  resultat.reserve(texte.size());
  qsizetype copie = 0;
  while (esperluette >= 0) {
    qsizetype fin = esperluette + 1;
    while (fin < texte.size() && fin - esperluette <= kLongueurMaximaleNom && texte[fin] != u';' &&
           texte[fin] != u'&' && !texte[fin].isSpace())
      ++fin;
    IPtr<IEntiteSgml> entite;
    if (fin < texte.size() && texte[fin] == u';' && fin > esperluette + 1 &&
        entites.TryChercherEntiteParNom(texte.sliced(esperluette + 1, fin - esperluette - 1), entite)) {
      resultat += texte.sliced(copie, esperluette - copie);
      resultat += entite->GetChaine();
      copie = fin + 1;
      esperluette = texte.indexOf(u'&', copie);
    } else {
      esperluette = texte.indexOf(u'&', esperluette + 1);
    }
  }
  resultat += texte.sliced(copie);
  return resultat;
}

// The inlines that flow within a line, so that a blank between two of them
// separates them.
constexpr TypeHtmlsInLine kEnLigneSeparables{
    hiSpan, hiA,    hiSub,  hiSup, hiStrong, hiEm,   hiText,    hiB,     hiI,      hiDel,      hiIns, hiMark,
    hiDfn,  hiCode, hiCite, hiVar, hiKbd,    hiSamp, hiAddress, hiInput, hiSelect, hiTextArea, hiImg, hiOrvaFont};

// Whether the tag at the position opens an inline that flows within a line.
bool OuvreEnLigne(QStringView source, qsizetype ouvrante) {
  qsizetype fin = ouvrante + 1;
  while (fin < source.size() && source[fin].isLetterOrNumber()) ++fin;
  TypeHtmlInLine type = hiSpan;
  return fin > ouvrante + 1 &&
         THtmlBlock::TryGetInlineType(source.sliced(ouvrante + 1, fin - ouvrante - 1).toString().toLower(), type) &&
         kEnLigneSeparables.Contains(type);
}

bool EstDescendant(const THtmlContent* noeud, const THtmlContent* ancetre) {
  for (const THtmlContent* a = noeud; a; a = a->Parent())
    if (a == ancetre) return true;
  return false;
}

}  // namespace

bool THtmlDocument::PrepareDocument() {
  ViderArbre();
  if (FSource.isEmpty()) return false;
  QElapsedTimer chrono;
  chrono.start();
  THtmlContent::FDocument = this;
  FState = TypeBlockState::opened;
  // Lengths are read at the resolution of the next walk.
  CalculerRatio();
  if (QString sans = SansDeclarations(FSource); sans.size() != FSource.size()) {
    FSource = std::move(sans);
    FTexteSourceAJour = false;
    FAAnalyser = true;
  }
  try {
    AnalyserSource();
  } catch (const std::exception&) {
    // The nodes built so far stay.
  }
  FOuverts.clear();
  FBlocsOuverts.clear();
  ReparerTables();
  FState = TypeBlockState::closed;
  FPrepareTime = std::chrono::nanoseconds(chrono.nsecsElapsed());
  return !FFlatChildNodes.empty();
}

void THtmlDocument::AnalyserSource() {
  const QString& texte = TexteSource();
  const QStringView source = QStringView(texte).first(FSource.size());
  const qsizetype n = source.size();
  qsizetype curseur = 0;
  qsizetype debutTexte = 0;
  while (curseur < n) {
    qsizetype ouvrante = source.indexOf(u'<', curseur);
    // A "<" followed by neither "/" nor a letter is text.
    while (ouvrante >= 0 && ouvrante + 1 < n && source[ouvrante + 1] != u'/' && !source[ouvrante + 1].isLetter())
      ouvrante = source.indexOf(u'<', ouvrante + 1);
    if (ouvrante < 0) ouvrante = n;
    if (ouvrante > debutTexte)
      AjouterTexte(source.sliced(debutTexte, ouvrante - debutTexte), OuvreEnLigne(source, ouvrante));
    // A "<" that ends the source is dropped.
    if (ouvrante >= n - 1) break;
    qsizetype p = ouvrante + 1;
    if (source[p] == u'/') {
      const qsizetype debutNom = ++p;
      while (p < n && !source[p].isSpace() && source[p] != u'>') ++p;
      if (p < n) FermerBalise(source.sliced(debutNom, p - debutNom).toString().toLower());
      const qsizetype fermante = source.indexOf(u'>', p);
      curseur = debutTexte = fermante < 0 ? n : fermante + 1;
      continue;
    }
    const qsizetype debutNom = p;
    while (p < n && !source[p].isSpace() && source[p] != u'/' && source[p] != u'>') ++p;
    const qsizetype fermante = FinBaliseOuvrante(source, p);
    const qsizetype fin = fermante < 0 ? n : fermante + 1;
    if (p < n)
      if (THtmlContent* noeud = OuvrirBalise(source.sliced(debutNom, p - debutNom).toString().toLower()))
        noeud->ReadAttributes(p, fin);
    curseur = debutTexte = fin;
  }
}

THtmlContent* THtmlDocument::OuvrirBalise(const QString& nom) {
  TypeHtmlBlock bloc = hbDiv;
  TypeHtmlInLine enLigne = hiSpan;
  if (TryGetBlockType(nom, bloc)) {
    THtmlBlock* parent = FBlocsOuverts.empty() ? this : FBlocsOuverts.back();
    THtmlBlock* noeud = parent->AddBlockChild(bloc);
    FOuverts.push_back(noeud);
    FBlocsOuverts.push_back(noeud);
    return noeud;
  }
  if (!TryGetInlineType(nom, enLigne)) return nullptr;
  THtmlContent* parent = FOuverts.empty() ? this : FOuverts.back();
  THtmlInLine* noeud = parent->AddInlineChild(enLigne);
  if (noeud && noeud->State() == TypeBlockState::opened) FOuverts.push_back(noeud);
  return noeud;
}

void THtmlDocument::FermerBalise(const QString& nom) {
  if (nom.isEmpty() || FFlatChildNodes.empty()) return;
  TypeHtmlBlock bloc = hbDiv;
  TypeHtmlInLine enLigne = hiSpan;
  THtmlContent* ferme = nullptr;
  if (TryGetBlockType(nom, bloc)) {
    const auto it = std::find_if(FBlocsOuverts.rbegin(), FBlocsOuverts.rend(),
                                 [&](const THtmlBlock* b) { return b->BlockType() == bloc; });
    if (it != FBlocsOuverts.rend()) ferme = *it;
  } else if (TryGetInlineType(nom, enLigne)) {
    const auto it = std::find_if(FOuverts.rbegin(), FOuverts.rend(),
                                 [&](const THtmlContent* c) { return TestInLineType(c, {enLigne}); });
    if (it != FOuverts.rend()) ferme = *it;
  }
  // A closing tag without an opened match closes nothing.
  if (!ferme) return;
  const auto depuis = std::find(FOuverts.begin(), FOuverts.end(), ferme);
  for (auto it = depuis; it != FOuverts.end(); ++it)
    if (EstDescendant(*it, ferme)) (*it)->FState = TypeBlockState::closed;
  FOuverts.erase(std::remove_if(depuis, FOuverts.end(),
                                [](const THtmlContent* c) { return c->State() == TypeBlockState::closed; }),
                 FOuverts.end());
  std::erase_if(FBlocsOuverts, [](const THtmlBlock* b) { return b->State() == TypeBlockState::closed; });
}

void THtmlDocument::AjouterTexte(QStringView brut, bool suiviEnLigne) {
  THtmlContent* courant = FOuverts.empty() ? this : FOuverts.back();
  QString texte;
  if (TestInLineType(courant, {hiInput, hiTextArea})) {
    texte = SansCaracteres(brut, u"\t\n");
  } else if (TestInLineType(courant, {hiPre})) {
    texte = SansCaracteres(brut, u"\n");
  } else {
    texte = BlancsReduits(brut);
    // Blanks alone separate two inlines of a line; elsewhere they vanish.
    if (std::all_of(brut.begin(), brut.end(), [](QChar c) { return c.unicode() <= u' '; })) {
      const auto& freres = courant->ChildNodes();
      if (!suiviEnLigne || freres.empty() || !TestInLineType(freres.back().get(), kEnLigneSeparables)) return;
    }
  }
  if (texte.isEmpty()) return;
  texte = DecoderEntitesTolerant(texte, *FEntitesHtml);
  if (TestInLineType(courant, {hiOption})) {
    static_cast<THtmlInLine*>(courant)->FClearText += texte;
    return;
  }
  if (THtmlInLine* noeud = courant->AddInlineChild(hiText)) noeud->FClearText = std::move(texte);
}

void THtmlDocument::ReparerTables() {
  size_t i = 0;
  while (i < FFlatChildNodes.size()) {
    THtmlContent* noeud = FFlatChildNodes[i];
    const THtmlContent* parent = noeud->Parent();
    const bool egare = (TestBlockType(parent, {hbTable}) && !TestBlockType(noeud, {hbTr, hbCaption})) ||
                       (TestBlockType(parent, {hbTr}) && !TestBlockType(noeud, {hbTd, hbTh}));
    if (!egare) {
      ++i;
      continue;
    }
    // A node put back before its table is now behind the position; one
    // freed or left out leaves its follower there.
    if (EjectTableNode(noeud) && noeud->Parent()) ++i;
  }
}

bool THtmlDocument::EjectTableNode(THtmlContent* noeud) {
  if (!noeud) return false;
  THtmlContent* parent = noeud->FParent;
  std::unique_ptr<THtmlContent> possede;
  if (parent) {
    auto& enfants = parent->FChildNodes;
    const auto it = std::find_if(enfants.begin(), enfants.end(), [&](const auto& e) { return e.get() == noeud; });
    if (it != enfants.end()) {
      possede = std::move(*it);
      enfants.erase(it);
    }
  }
  noeud->FParent = nullptr;
  noeud->FParentBlock = nullptr;
  std::erase(FFlatChildNodes, noeud);
  THtmlContent* table = nullptr;
  for (THtmlContent* a = parent ? parent->FParent : nullptr; a && !table; a = a->FParent)
    if (TestBlockType(a, {hbTable})) table = a;
  if (table && table->FParent && possede) {
    THtmlContent* dessus = table->FParent;
    auto& enfants = dessus->FChildNodes;
    const auto place = std::find_if(enfants.begin(), enfants.end(), [&](const auto& e) { return e.get() == table; });
    enfants.insert(place, std::move(possede));
    noeud->SetParent(dessus);
    const auto rang = std::find(FFlatChildNodes.begin(), FFlatChildNodes.end(), table);
    FFlatChildNodes.insert(rang, noeud);
    return true;
  }
  if (possede) OublierDescendants(*possede);
  return table != nullptr;
}

void THtmlDocument::OublierDescendants(const THtmlContent& noeud) {
  std::unordered_set<const THtmlContent*> descendants;
  std::vector<const THtmlContent*> pile{&noeud};
  while (!pile.empty()) {
    const THtmlContent* n = pile.back();
    pile.pop_back();
    for (const auto& enfant : n->ChildNodes()) {
      descendants.insert(enfant.get());
      pile.push_back(enfant.get());
    }
  }
  if (!descendants.empty())
    std::erase_if(FFlatChildNodes, [&](const THtmlContent* c) { return descendants.count(c) != 0; });
}

bool THtmlDocument::AppendDocument(const QString& html) {
  if (FChildNodes.empty()) {
    FSource = html;
    FTexteSourceAJour = false;
    FAAnalyser = true;
    return PrepareDocument();
  }
  THtmlDocument ajout;
  ajout.SetZoomFactor(FZoomFactor);
  ajout.SetCnvsFontRatio(FCnvsFontRatio);
  ajout.FDrawOptions = FDrawOptions;
  ajout.PrintMode = PrintMode;
  ajout.UrlType = UrlType;
  ajout.OnDecodeClass = OnDecodeClass;
  ajout.FObjets = FObjets;
  ajout.FCouleursAuto = FCouleursAuto;
  ajout.FSource = html;
  if (!ajout.PrepareDocument()) return false;
  for (auto& enfant : ajout.FChildNodes) FChildNodes.push_back(std::move(enfant));
  ajout.FChildNodes.clear();
  for (THtmlContent* noeud : ajout.FFlatChildNodes) {
    noeud->FDocument = this;
    noeud->SetDrawFunc();
    if (noeud->FParent == &ajout) noeud->SetParent(this);
    FFlatChildNodes.push_back(noeud);
  }
  ajout.FFlatChildNodes.clear();
  FSource += html;
  FTexteSourceAJour = false;
  FAAnalyser = true;
  FPrepareTime += ajout.FPrepareTime;
  return true;
}

bool THtmlDocument::SaveToFile(const QString& nomFichier) const {
  QByteArray octets;
  octets.reserve(FSource.size() + 16);
  const QStringView source(FSource);
  qsizetype debut = 0;
  for (qsizetype i = 0; i <= source.size(); ++i) {
    const bool fin = i == source.size();
    if (!fin && source[i] != u'\r' && source[i] != u'\n') continue;
    if (fin && debut == i) break;
    octets += source.sliced(debut, i - debut).toUtf8();
    octets += "\r\n";
    if (!fin && source[i] == u'\r' && i + 1 < source.size() && source[i + 1] == u'\n') ++i;
    debut = i + 1;
  }
  QSaveFile fichier(nomFichier);
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  if (fichier.write(octets) != octets.size()) return false;
  return fichier.commit();
}

}  // namespace orvane
