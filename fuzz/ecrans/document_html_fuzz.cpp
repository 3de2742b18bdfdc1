// HTML sources and captions from servers: any text goes into the caption
// document (parsed, laid out, hit-tested at a few points) and through the
// caption conversion, whose result is always a closed pre element; then into
// the hint window, as it is (a marker and a width in brackets included) and
// marked as HTML, which always answers a rectangle at its origin. Then as a
// grid's HTML cell: painted into the grid's bitmap with and without search
// words, measured for a row height, and captured in every mode. The text is
// also read as a CSS colour (the default on failure) and as the value of
// each glyph attribute (the descriptor unchanged on failure), and as a
// tag's attribute text and each CSS property's value read into a node at
// two resolution ratios (never raising, never reading past the text). The
// text is parsed into the document's tree and appended to it again: every
// node listed once, its parent listed before it, and each one's inherited
// style and debug line computed; that tree is then laid out by the
// document's walk: measured (the rectangle used starts at the one given),
// painted on a picture, and measured in page mode (cuts never going back up).
#include "fuzz/ecrans/application_fuzz.h"
#include "foundation/text/texte_html.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/drawing/css_html.h"
#include "ui/forms/fiches/gestion_hints.h"
#include "ui/html/document_html.h"
#include "ui/html/lecture_css.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>

// Fontconfig keeps the patterns of the fallback fonts it resolved (some
// inputs ask for scripts no installed font covers) until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  orvane::test::CreerApplicationFuzz<QApplication>(argc, argv);
  // The hint window lays out only while a form is active.
  static QWidget fiche;
  fiche.show();
  QApplication::setActiveWindow(&fiche);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  if (taille > 20'000) return 0;
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  orvane::TColor couleur = orvane::clNone;
  if (!orvane::LireCouleurCSS(texte, couleur, orvane::clAqua) && couleur != orvane::clAqua) __builtin_trap();
  if (couleur != orvane::clAqua && (couleur & 0xFF000000u) != 0) __builtin_trap();
  for (const char16_t* nom : {u"orvacode", u"orvasup", u"orvasuptxt", u"orvasupclr", u"title", u"style"}) {
    const orvane::TypeInfoChar avant =
        orvane::TypeInfoChar::CreateBasic(1, orvane::clRed, orvane::efsNormal, orvane::rNormal);
    orvane::TypeInfoChar info = avant;
    if (!orvane::LireAttributInfoChar(info, nom, texte) && !(info == avant)) __builtin_trap();
  }
  for (const double ratio : {1.0, 1.75}) {
    orvane::THtmlDocument attributs;
    attributs.SetCnvsFontRatio(ratio);
    attributs.SetHTMLString(texte);
    orvane::THtmlBlock noeud(orvane::hbDiv);
    noeud.SetDocument(&attributs);
    noeud.ReadAttributes(0, texte.size());
    orvane::LireAttributsBalise(attributs.TexteSource(), 0, texte.size(),
                                [&](const QString& nom, int32_t code, qsizetype debut, qsizetype fin) {
                                  if (debut < 0 || fin > texte.size() || fin < debut) __builtin_trap();
                                  const int32_t propriete = orvane::CodeProprieteCSS(nom);
                                  if (code == orvane::ahStyle && propriete >= 0)
                                    noeud.ApplyCSSProperty(propriete, orvane::TexteEntre(texte, debut, fin).toLower());
                                });
    for (int32_t code = 0; code < static_cast<int32_t>(orvane::kProprietesCSS.size()); ++code)
      noeud.ApplyCSSProperty(code, texte.left(200).toLower());
    noeud.ResolveInheritedStyle();
    (void)noeud.InfosToString();
    (void)noeud.GetSize(orvane::TRect{0, 0, 300, 200}, true);
  }
  {
    orvane::THtmlDocument analyse;
    analyse.SetHTMLString(texte);
    const bool construit = analyse.PrepareDocument();
    if (construit != analyse.DocumentReady()) __builtin_trap();
    const size_t avant = analyse.FlatChildNodes().size();
    if (analyse.AppendDocument(texte) != construit) __builtin_trap();
    if (analyse.FlatChildNodes().size() != 2 * avant) __builtin_trap();
    std::unordered_set<const orvane::THtmlContent*> vus{&analyse};
    for (orvane::THtmlContent* noeud : analyse.FlatChildNodes()) {
      if (!vus.insert(noeud).second || noeud->Document() != &analyse) __builtin_trap();
      if (!vus.count(noeud->Parent())) __builtin_trap();
      noeud->ResolveInheritedStyle();
      (void)noeud->DebugLine(false);
    }
    static QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    QPainter peintre(&image);
    const orvane::TCanvas canvas(peintre);
    orvane::TypeDrawErrors erreurs = 0;
    const QRect zone(16, 4, 300, 200);
    if (analyse.Draw(canvas, zone, orvane::doCalcSize, erreurs).topLeft() != zone.topLeft()) __builtin_trap();
    analyse.Draw(canvas, zone, orvane::doViewerMode, erreurs);
    analyse.Draw(canvas, zone, orvane::doCalcSize | orvane::doMultiPages, erreurs);
    const std::vector<int32_t> coupes = analyse.SuggestedCuts();
    if (!std::is_sorted(coupes.begin(), coupes.end())) __builtin_trap();
  }
  orvane::THtmlDocument document;
  document.SetHTMLString(texte);
  const QRect utilise = document.Mesurer(QRect(16, 0, 300, 200), orvane::doCalcSize | orvane::doCompactMode);
  for (const QPoint& p : {utilise.topLeft(), utilise.center(), QPoint(20, 5), QPoint(-1, -1)}) {
    const orvane::THtmlContent* noeud = nullptr;
    if (document.HitTest(p, noeud) && !noeud) __builtin_trap();
    if (noeud) (void)orvane::THtmlDocument::GetAHrefParent(noeud);
    const orvane::THtmlBlock* bloc = nullptr;
    document.HitTestBlock(p, {orvane::hbTd}, bloc);
    std::vector<const orvane::THtmlBlock*> blocs;
    std::vector<const orvane::THtmlInLine*> inlines;
    document.GetContentsAt(p, blocs, inlines);
  }
  // A search cuts the texts only, and its removal gives the tree back.
  const QString tout = orvane::THtmlDocument::GetNodeText(&document);
  const size_t noeuds = document.FlatChildNodes().size();
  for (const orvane::THtmlContent* n : document.SearchWords({u"E"_qs, u"a"_qs}))
    if (!orvane::THtmlDocument::TestInLineType(n, {orvane::hiText})) __builtin_trap();
  if (orvane::THtmlDocument::GetNodeText(&document) != tout) __builtin_trap();
  document.SearchWords({});
  if (document.FlatChildNodes().size() != noeuds || orvane::THtmlDocument::GetNodeText(&document) != tout)
    __builtin_trap();
  const QString source = orvane::SourceLegende(texte);
  if (!texte.isEmpty() && !source.endsWith(u"</pre>"_qs)) __builtin_trap();
  static orvane::TOrvaneListe liste;
  liste.resize(200, 60);
  const QRect cellule(0, 0, 120, 40);
  liste.SetMotsRecherches(QString());
  liste.DrawStdHTML(cellule, texte, orvane::gdSelected, orvane::bsSolid);
  liste.SetMotsRecherches(u"a"_qs);
  liste.DrawStdHTML(cellule, texte, 0, orvane::bsClear);
  liste.SetMotsRecherches(QString());
  int32_t hauteur = 0;
  liste.HauteurHTMLCellule(120, texte, hauteur);
  if (hauteur < liste.DefaultRowHeight()) __builtin_trap();
  for (const orvane::TModeExport mode : {orvane::meCSV, orvane::meCalcSize, orvane::meHint, orvane::meInfosCell}) {
    const orvane::TGardeExportCSV capture(liste, mode);
    liste.SetCelluleExport(cellule);
    liste.DrawStdHTML(cellule, texte, 0, orvane::bsSolid);
    (void)liste.GetTexteExport();
  }
  static orvane::TOvHintCommun hint;
  for (const QString& h : {texte, orvane::MarquerTexteHTML(texte, 300)}) {
    const QRect r = hint.CalcHintRect(400, h);
    if (!r.isEmpty() && r.topLeft() != QPoint(0, 0)) __builtin_trap();
    if (hint.CalcHintRect(400, h) != r) __builtin_trap();
  }
  return 0;
}
