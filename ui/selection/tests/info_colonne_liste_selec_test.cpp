// The selection list's column drawing its cells from the content: the
// painters it calls by cell kind (recorded by the grid's painting spy),
// the rectangle it hands to the content after margins, pictures and
// buttons, the line and title boxes, the titles, the bottom rows, the
// edit procedure, and a few pixels of the check, glyph and HTML families.
#include "ui/selection/info_colonne_liste_selec.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"
#include "ui/html/document_html.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/selection/liste_selec.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvane {
namespace {

// The project's image cache in the extensions while the object lives: the
// check boxes are pictures read by name.
struct TCacheEnregistre {
  // The member initializer runs before the constructor body, so the cache already exists when the
  // body registers it under its IID.
  IPtr<IGestionCacheImages> Cache = Creer<TGestionCacheImages>();
  TCacheEnregistre() {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionCacheImages::IID, Cache);
  }
  // Removal goes by IID, not by object, so keep one of these alive at a time. The tests declare it
  // ahead of their lists; locals die in reverse order, so the lists are gone before the cache
  // leaves the dictionary.
  ~TCacheEnregistre() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID); }
  // A copy's destructor would remove the extension while the first object still counts on it,
  // hence no copying.
  TCacheEnregistre(const TCacheEnregistre&) = delete;
  TCacheEnregistre& operator=(const TCacheEnregistre&) = delete;
};

// A content whose answers the test sets; it records what the column hands back.
class TContenuDessin : public TContenuSelec {
 public:
  int32_t Lignes = 6;
  // Runs inside GetOptionsAffichageCellule, before AvecTexte is read for the return value. A test
  // may therefore change the options and also this content's own fields from the hook, AvecTexte
  // included.
  std::function<void(int32_t colonne, int32_t ligne, TypeOptionsAffichageCellule&)> Options;
  bool AvecTexte = true;
  QString Texte = u"Texte"_qs;
  // Borrowed, as are ImageTitre and Document: the test keeps the picture or document in a local
  // that must outlive the paintings. Null means the cell has none.
  TGraphic* Image = nullptr;
  TypeOptionsAffichageImageCellule OptionsImage;
  TypeInfoChar Glyphe;
  TypeOptionsAffichageImageCellule OptionsGlyphe;
  THtmlDocument* Document = nullptr;
  // Initial states by content line; a line without an entry starts unchecked.
  std::map<int32_t, TypeEtatCoche> Etats;
  // One answer for the whole content: EstCocheModifiable ignores the line it is asked about.
  bool CocheModifiable = true;
  // Titles.
  QString Titre = u"Titre"_qs;
  QString TitreCourt;
  TGraphic* ImageTitre = nullptr;
  bool SeulementSiTropLong = false;
  TypeInfoChar GlypheTitre;
  std::function<void(TypeOptionsAffichageTitre&)> OptionsTitre;
  // Edits: the line each edit moves to (none: stays), creations that succeed.
  std::vector<int32_t> LignesApresEdition;
  // How many calls of PeutCreer answer true before the first refusal. With the default 0 the first
  // call is refused.
  int32_t CreationsReussies = 0;
  // Counts the calls of PeutCreer, the refused ones included, so it ends one above
  // CreationsReussies when creation is repeated until it fails.
  int32_t Creations = 0;

  // Recorded.
  int32_t TextesDemandes = 0;
  int32_t DessinsCellule = 0;
  // Overwritten at each DessinerCellule, so it holds the last cell painted; read it right after
  // the painting under test. RectangleTitre works the same way for titles.
  QRect RectangleCellule;
  QRect RectangleTitre;
  std::vector<int32_t> ColonnesLigneBas;
  std::vector<int32_t> LignesEditees;

  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  // Gives a bare count and leaves the two vectors as they came.
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    nbLignes = Lignes;
    return false;
  }
  // The creation line, -1, is tested before the column, so it answers "Nouveau" in any column. On
  // ordinary lines column 0 gives Texte and the others "Autre". Each call is counted, so a test
  // can prove that a text was not even requested.
  QString GetTexte(TListeSelec*, int32_t colonne, int32_t ligne) override {
    ++TextesDemandes;
    return ligne == -1 ? u"Nouveau"_qs : colonne == 0 ? Texte : u"Autre"_qs;
  }
  bool GetOptionsAffichageCellule(TListeSelec*, int32_t colonne, int32_t ligne,
                                  TypeOptionsAffichageCellule& options) override {
    // The hook comes first on purpose: the case "sans texte ni image" clears AvecTexte from inside
    // it, and the return below must already see that.
    if (Options) Options(colonne, ligne, options);
    return AvecTexte;
  }
  TGraphic* GetImage(TListeSelec*, int32_t colonne, int32_t, TypeOptionsAffichageImageCellule& options) override {
    // Pictures and glyphs belong to content column 0. For another column the options stay exactly
    // as the caller passed them.
    if (colonne != 0) return nullptr;
    // Replaces the caller's options as a whole, so the hint, the alignment and the export setting
    // all come from the test's OptionsImage.
    options = OptionsImage;
    return Image;
  }
  TypeInfoChar GetOrvaFont(TListeSelec*, int32_t colonne, int32_t, TypeOptionsAffichageImageCellule& options) override {
    if (colonne != 0) return {};
    options = OptionsGlyphe;
    return Glyphe;
  }
  THtmlDocument* GetDocumentHtml(TListeSelec*, int32_t, int32_t) override { return Document; }
  void DessinerCellule(TListeSelec*, int32_t, int32_t, const TypeOptionsAffichageCellule&, TCanvas&,
                       const QRect& rectangle) override {
    ++DessinsCellule;
    RectangleCellule = rectangle;
  }
  TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t ligne) override {
    // find, not operator[], so that asking for a state adds no entry to the map.
    const auto i = Etats.find(ligne);
    return i == Etats.end() ? cEtatDecoche : i->second;
  }
  bool EstCocheModifiable(int32_t) override { return CocheModifiable; }
  QString GetTitre(TListeSelec*, int32_t, TypeLigneTitre) override { return Titre; }
  QString GetTitreCourt(TListeSelec*, int32_t, TypeLigneTitre) override { return TitreCourt; }
  TGraphic* GetImageTitre(TListeSelec*, int32_t, TypeLigneTitre, TypeOptionsImageTitre& options) override {
    options.SeulementSiTropLong = SeulementSiTropLong;
    return ImageTitre;
  }
  TypeInfoChar GetOrvaFontTitre(TListeSelec*, int32_t, TypeLigneTitre) override { return GlypheTitre; }
  bool GetOptionsAffichageTitre(TListeSelec*, TypeLigneTitre, int32_t, TypeOptionsAffichageTitre& options) override {
    if (OptionsTitre) OptionsTitre(options);
    return true;
  }
  void DessinerTitre(TListeSelec*, TypeLigneTitre, int32_t, TCanvas&, const QRect& rectangle) override {
    RectangleTitre = rectangle;
  }
  QString GetTexteLigneBas(TListeSelec*, int32_t colonne, int32_t, TypeOptionsAffichageCellule&) override {
    ColonnesLigneBas.push_back(colonne);
    return u"Total"_qs;
  }
  bool Editer(TListeSelec*, TypeModeEditionSelec mode, int32_t, int32_t& ligne) override {
    // An edit in creation mode succeeds without being recorded and without using up an entry of
    // LignesApresEdition.
    if (mode == cEditSelecNouveau) return true;
    // Recorded before ligne is overwritten below: the tests want the line that was edited, not the
    // one it moves to.
    LignesEditees.push_back(ligne);
    if (LignesApresEdition.empty()) return true;
    ligne = LignesApresEdition.front();
    LignesApresEdition.erase(LignesApresEdition.begin());
    return true;
  }
  // The comparison uses the count before the increment. With CreationsReussies = 3 the calls see
  // 0, 1 and 2 and succeed; the fourth sees 3 and is refused, leaving Creations at 4.
  bool PeutCreer(TListeSelec*) override { return Creations++ < CreationsReussies; }
};

// A list over the content, shown offscreen, with the grid's painting spy on.
struct TListeDessin {
  // Declared before Liste, so it is built first and destroyed last: the list holds a pointer to
  // this content from SetContenu onwards.
  TContenuDessin Contenu;
  TListeSelec Liste{nullptr, nullptr};
  // Read from Liste, so it has to be declared after it. The list keeps ownership; this pointer is
  // valid as long as the list is.
  TOrvaneListe* Grille = Liste.ListeChoix()->Liste();
  QStringList Peintres;

  // Content columns 0 and 1 are shown, and column 0 is the editable one. Cells the tests paint
  // with state 0 count on nothing being marked not editable by the caller.
  explicit TListeDessin(TypeOptionsListeSelec options = 0, std::vector<int32_t> largeurs = {-120, -80}) {
    Liste.DefinirColonnes({0, 1}, largeurs);
    Liste.DefinirColonnesEditables({0}, {0});
    Liste.resize(400, 300);
    Liste.show();
    // EXPECT rather than ASSERT: googletest's ASSERT macros return from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(Liste.SetContenu(&Contenu, options));
    // Installed last, so painters called while the list is shown and filled are not recorded. The
    // lambda captures this, which ties the spy to the life of this object.
    Grille->SetEspionDessin([this](const QString& nom) { Peintres << nom; });
  }
  // The spy must go first: Peintres is declared last and so is destroyed before Liste, and a
  // painter called during the list's destruction would append to a dead list.
  ~TListeDessin() { Grille->SetEspionDessin(nullptr); }
  // Takes a grid column, not a content column, so go through Col() for content. The tests use 0
  // directly for the check column, which exists when the list has boxes. The cast gives null if
  // the column shown is of another class.
  TInfoColonneListeSelec* Colonne(int32_t col) {
    return dynamic_cast<TInfoColonneListeSelec*>(Grille->GetColonneAffichee(col));
  }
  int32_t Col(int32_t colonne) const { return Liste.ColonneEnColonneListe(colonne); }
  int32_t Row(int32_t ligne) const { return Liste.LigneEnLigneListe(ligne); }
  // The cell of a content column and line painted into that rectangle; the painters called.
  QStringList PeindreCellule(int32_t colonne, int32_t ligne, const QRect& rectangle, TListVelmoDrawState etat = 0) {
    // Emptied so that the result covers this painting alone. Tests that call the column directly
    // must clear Peintres themselves, or work on a fresh list.
    Peintres.clear();
    // Calls the column's drawing directly with a rectangle chosen by the test. The rectangle need
    // not be where the grid would place the cell, while column and row are still the grid's own
    // numbers.
    Colonne(Col(colonne))->DessinerCellule(Col(colonne), Row(ligne), rectangle, etat);
    return Peintres;
  }
  // The mask drops the alpha byte, so colours are compared on red, green and blue only. Any colour
  // compared with the result needs the same mask.
  QRgb Pixel(const QPoint& p) { return Grille->Bitmap().pixel(p) & 0xFFFFFF; }
  // The pixels of two rectangles of the bitmap that differ.
  int32_t PixelsDifferents(const QRect& a, const QRect& b) {
    // Compares point by point from the two top left corners. The size comes from a, so b should
    // have the same size; for two 18 by 18 boxes the result lies between 0 and 324.
    int32_t n = 0;
    for (int32_t y = 0; y < a.height(); ++y)
      for (int32_t x = 0; x < a.width(); ++x)
        n += Pixel(a.topLeft() + QPoint(x, y)) != Pixel(b.topLeft() + QPoint(x, y)) ? 1 : 0;
    return n;
  }
};

// The painters' names, readable in a failure.
std::string Noms(const QStringList& noms) { return noms.join(u' ').toStdString(); }

// A plain opaque square. Callers keep the result in a local and give the content its address.
TGraphic ImageCarree(int32_t cote, Qt::GlobalColor couleur) {
  QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
  image.fill(couleur);
  return TGraphic(image);
}

// Covers x from 40 to 199 and y from 60 to 79: QRect's right() and bottom() are the last pixels
// inside, one less than left plus width or top plus height. The edge checks below depend on this.
const QRect kCellule(40, 60, 160, 20);

// Each row: what the content says of cell (0, 1), the state, the painters
// the column calls (outermost first, as the spy records them).
TEST(InfoColonneListeSelec, PeintresSelonLeGenreDeCellule) {
  TGraphic image = ImageCarree(12, Qt::red);
  THtmlDocument document;
  document.SetHTMLString(u"<b>Gras</b>"_qs);
  const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(C_icon_plus, clBlue, efsNormal, rNormal);
  struct Cas {
    const char* nom;
    // Called from the options hook, in the middle of the painting, and not before it. A case that
    // sets a picture or glyph here therefore needs the column to ask for the cell's options before
    // it asks for the picture or glyph.
    std::function<void(TContenuDessin&, TypeOptionsAffichageCellule&)> regler;
    TListVelmoDrawState etat;
    QStringList peintres;
  };
  const auto genre = [](TypeAffichageCellule g) {
    // Captures the kind by value, because the returned lambda is called long after this parameter
    // has gone.
    return [g](TContenuDessin&, TypeOptionsAffichageCellule& o) { o.FTypeCellule = g; };
  };
  const std::vector<Cas> cas = {
      {"standard", genre(caa_Standard), 0, {u"DrawStdCell"_qs}},
      {"fixe",
       [](TContenuDessin&, TypeOptionsAffichageCellule&) {},
       gdFixed,
       {u"DrawFixedCell"_qs, u"DessinerChampSaisie"_qs}},
      {"standard avec image",
       [&](TContenuDessin& c, TypeOptionsAffichageCellule&) { c.Image = &image; },
       0,
       {u"DrawPicCell"_qs, u"FillStdCell"_qs, u"DrawStdCell"_qs}},
      {"ombre", genre(caa_Shade), 0, {u"DrawShadeCell"_qs}},
      {"ombre avec image",
       [&](TContenuDessin& c, TypeOptionsAffichageCellule& o) {
         c.Image = &image;
         o.FTypeCellule = caa_Shade;
       },
       0,
       {u"DrawPicShadeCell"_qs, u"DrawShadeCell"_qs, u"DrawStdCell"_qs}},
      {"total", genre(caa_Total), gdNotEditable, {u"DrawTotalCell"_qs}},
      {"total modifiable", genre(caa_Total), 0, {u"DrawEditableTotalCell"_qs, u"DessinerChampSaisie"_qs}},
      {"total avec image",
       [&](TContenuDessin& c, TypeOptionsAffichageCellule& o) {
         c.Image = &image;
         // The one picture case here that sets an alignment. Its expected list starts with a
         // FillStdCell ahead of DrawPicCell, in line with the strip on the left that the rectangle
         // test below measures.
         c.OptionsImage.HAlign = kAlignementGauche;
         o.FTypeCellule = caa_Total;
       },
       gdNotEditable,
       {u"FillStdCell"_qs, u"DrawPicCell"_qs, u"FillStdCell"_qs, u"DrawTotalCell"_qs}},
      {"désactivée avec image",
       [&](TContenuDessin& c, TypeOptionsAffichageCellule& o) {
         // The picture is set to show that it is ignored: for a deactivated cell the expected list
         // has no picture painter.
         c.Image = &image;
         o.FTypeCellule = caa_Deactivated;
       },
       0,
       {u"DrawDeactivatedCell"_qs}},
      {"cumul", genre(caa_Cumul3), gdNotEditable, {u"DrawStdCumul"_qs}},
      {"cumul modifiable", genre(caa_Cumul1), 0, {u"DrawEditableCumul"_qs, u"DessinerChampSaisie"_qs}},
      {"cumul avec image",
       [&](TContenuDessin& c, TypeOptionsAffichageCellule& o) {
         c.Image = &image;
         o.FTypeCellule = caa_Cumul9;
       },
       gdNotEditable,
       {u"DrawPicCumul"_qs, u"DrawStdCumul"_qs, u"DrawStdCell"_qs}},
      {"couleur", genre(caa_Couleur), 0, {u"FillStdCell"_qs}},
      {"glyphe à gauche",
       [&](TContenuDessin& c, TypeOptionsAffichageCellule&) {
         c.Glyphe = glyphe;
         // Glyph on the left: the text is still drawn, hence the final DrawStdCell. The centred
         // case that follows expects no text painter, even though AvecTexte is true there as well.
         c.OptionsGlyphe.HAlign = kAlignementGauche;
       },
       0,
       {u"FillStdCell"_qs, u"DrawOrvaFontType"_qs, u"DrawStdCell"_qs}},
      {"glyphe centré",
       [&](TContenuDessin& c, TypeOptionsAffichageCellule&) {
         c.Glyphe = glyphe;
         c.OptionsGlyphe.HAlign = kAlignementCentre;
       },
       0,
       {u"FillStdCell"_qs, u"DrawOrvaFontType"_qs}},
      {"HTML sans son fond",
       [](TContenuDessin&, TypeOptionsAffichageCellule& o) { o.AfficherHtml(false); },
       0,
       {u"DrawStdHTML"_qs}},
      {"HTML sur son fond",
       [](TContenuDessin&, TypeOptionsAffichageCellule& o) { o.AfficherHtml(true); },
       0,
       {u"DrawStdCell"_qs, u"DrawStdHTML"_qs}},
      {"HTML et glyphe: pas de glyphe",
       [&](TContenuDessin& c, TypeOptionsAffichageCellule& o) {
         // Set so that the glyph and the HTML compete; the expected list holds the HTML painter
         // alone.
         c.Glyphe = glyphe;
         o.AfficherHtml(false);
       },
       0,
       {u"DrawStdHTML"_qs}},
      {"marges",
       [](TContenuDessin&, TypeOptionsAffichageCellule& o) { o.MargeGauche = 10; },
       0,
       {u"FillStdCell"_qs, u"DrawStdCell"_qs}},
      {"sans texte ni image", [](TContenuDessin& c, TypeOptionsAffichageCellule&) { c.AvecTexte = false; }, 0, {}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    // A new list for each case, since the settings stay in the content: an image or AvecTexte =
    // false left by one case would change the next.
    TListeDessin l;
    // The lambda refers to k and l, which both live until the end of this turn of the loop; the
    // list that calls it is l itself.
    l.Contenu.Options = [&](int32_t, int32_t, TypeOptionsAffichageCellule& o) { k.regler(l.Contenu, o); };
    // Compared as joined names so that a failure prints them. A cell with no painter gives an
    // empty string.
    EXPECT_EQ(Noms(l.PeindreCellule(0, 1, kCellule, k.etat)), Noms(k.peintres));
    // The content's own drawing comes last, whatever was drawn.
    EXPECT_EQ(l.Contenu.DessinsCellule, 1);
  }
}

TEST(InfoColonneListeSelec, DocumentHtmlSelonLOptionDeLaListe) {
  THtmlDocument document;
  document.SetHTMLString(u"<b>Gras</b>"_qs);
  for (const bool avecDocument : {false, true}) {
    SCOPED_TRACE(avecDocument);
    TListeDessin l(avecDocument ? OptionSelec(cSelecAvecDocumentHtml) : 0);
    // Given in both turns, so the list's option is the only difference. Without it the column must
    // leave the document aside and draw the text through DrawStdHTML.
    l.Contenu.Document = &document;
    l.Contenu.Options = [](int32_t, int32_t, TypeOptionsAffichageCellule& o) { o.AfficherHtml(false); };
    EXPECT_EQ(Noms(l.PeindreCellule(0, 0, kCellule)), avecDocument ? "DrawStdHTMLCache" : "DrawStdHTML");
  }
}

// FontColorMemeSurSelection: the selection's background under the cell's
// own dark text, instead of the selection's light text.
TEST(InfoColonneListeSelec, CouleurDuTexteMemeSurLaSelection) {
  for (const bool meme : {false, true}) {
    SCOPED_TRACE(meme);
    TListeDessin l;
    // Wide, heavy letters leave plenty of solid ink, so the count of dark pixels does not hinge on
    // a few smoothed edges.
    l.Contenu.Texte = u"MMMMMMMM"_qs;
    l.Contenu.Options = [&](int32_t, int32_t, TypeOptionsAffichageCellule& o) { o.FontColorMemeSurSelection = meme; };
    // Masked like the result of Pixel(), otherwise the alpha byte would make the two values
    // differ.
    const QRgb selection = CouleurQt(l.Grille->CouleurSelectionListe()).rgb() & 0xFFFFFF;
    l.PeindreCellule(0, 0, kCellule, gdSelected);
    // The pixel (41, 61), just inside the corner, is expected to show background and not text. It
    // must have the selection's colour in both turns, as the option changes the text only.
    EXPECT_EQ(l.Pixel(kCellule.topLeft() + QPoint(1, 1)), selection);
    int32_t sombres = 0;
    for (int32_t y = kCellule.top(); y <= kCellule.bottom(); ++y)
      for (int32_t x = kCellule.left(); x <= kCellule.right(); ++x) {
        const QRgb p = l.Pixel(QPoint(x, y));
        // Dark means each channel is below 60. Blended edge pixels can miss that limit, which is
        // why the test asks for more than 10 and not for an exact number.
        sombres += qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60 ? 1 : 0;
      }
    if (meme)
      EXPECT_GT(sombres, 10);
    else
      EXPECT_EQ(sombres, 0);
  }
}

// The node under the pointer is shown as the selected part of a selected
// cell of its own document only.
TEST(InfoColonneListeSelec, NoeudSurvoleDansSaCelluleSelectionnee) {
  THtmlDocument document;
  document.SetHTMLString(u"<a href=\"x\">Lien</a> et texte"_qs);
  THtmlDocument autre;
  TListeDessin l(OptionSelec(cSelecAvecDocumentHtml));
  l.Contenu.Document = &document;
  l.Contenu.Options = [](int32_t, int32_t, TypeOptionsAffichageCellule& o) { o.AfficherHtml(false); };
  // Painted once before PremiereBoite and HitTest are called: those work on the document's boxes,
  // and the test does no layout of its own.
  l.PeindreCellule(0, 0, kCellule);
  const THtmlContent* noeud = nullptr;
  // Two pixels inside the first box, so the point falls on the document's first piece of content.
  // An assertion, because the cases below are meaningless without a node.
  ASSERT_TRUE(document.HitTest(document.PremiereBoite().topLeft() + QPoint(2, 2), noeud));
  struct Cas {
    const char* nom;
    const THtmlDocument* documentSurvole;
    TListVelmoDrawState etat;
    const THtmlContent* reserve;
  };
  // The order matters, as one list and one document serve the three cases. The first makes the
  // node the reserved one; the next two prove that a painting also takes it away again. The second
  // case passes the same node with another document, so comparing nodes alone would not be enough.
  for (const Cas& k :
       {Cas{"sélectionnée", &document, gdSelected, noeud}, Cas{"autre document", &autre, gdSelected, nullptr},
        Cas{"non sélectionnée", &document, 0, nullptr}}) {
    SCOPED_TRACE(k.nom);
    l.Liste.SetNoeudHtmlSurvole(k.documentSurvole, noeud);
    EXPECT_EQ(Noms(l.PeindreCellule(0, 0, kCellule, k.etat)), "DrawStdHTMLCache");
    EXPECT_EQ(document.NoeudReserve(), k.reserve);
  }
}

// The rectangle the content receives after margins, indentation, the strip
// left of a left picture and the buttons.
TEST(InfoColonneListeSelec, RectangleApresMargesImageEtBoutons) {
  TGraphic image = ImageCarree(12, Qt::red);
  // The expected gap goes through the same scaling as the drawing, so the test does not depend on
  // the display scale.
  const int32_t deux = MettreAEchelle(2);
  struct Cas {
    const char* nom;
    std::function<void(TContenuDessin&, TypeOptionsAffichageCellule&)> regler;
    // Signed, in pixels, to be added to the cell's edges. A right margin of 5 is written -5.
    int32_t gauche, droite;  // moves of the left and right edges
  };
  const std::vector<Cas> cas = {
      {"rien", [](TContenuDessin&, TypeOptionsAffichageCellule&) {}, 0, 0},
      {"marges",
       [](TContenuDessin&, TypeOptionsAffichageCellule& o) {
         // Left edge 40 + 7 = 47, right edge 199 - 5 = 194.
         o.MargeGauche = 7;
         o.MargeDroite = 5;
       },
       7, -5},
      {"image à gauche",
       [&](TContenuDessin& c, TypeOptionsAffichageCellule&) {
         c.Image = &image;
         // The content's rectangle starts after the scaled gap of 2, not after the 12 pixel
         // picture: the area handed over still includes the picture.
         c.OptionsImage.HAlign = kAlignementGauche;
       },
       deux, 0},
      {"image à droite",
       [&](TContenuDessin& c, TypeOptionsAffichageCellule&) {
         c.Image = &image;
         c.OptionsImage.HAlign = kAlignementDroite;
       },
       0, 0},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TListeDessin l;
    l.Contenu.Options = [&](int32_t, int32_t, TypeOptionsAffichageCellule& o) { k.regler(l.Contenu, o); };
    l.PeindreCellule(0, 2, kCellule);
    EXPECT_EQ(l.Contenu.RectangleCellule.left(), kCellule.left() + k.gauche);
    EXPECT_EQ(l.Contenu.RectangleCellule.right(), kCellule.right() + k.droite);
  }
  // An indentation adds the grid's cumul indentation of that level.
  TListeDessin l;
  // A level, not a number of pixels. The expected edge is asked of the grid below, so it follows
  // whatever indentation the grid uses for level 2.
  l.Contenu.Options = [](int32_t, int32_t, TypeOptionsAffichageCellule& o) { o.Indentation = 2; };
  l.PeindreCellule(0, 2, kCellule);
  EXPECT_EQ(l.Contenu.RectangleCellule.left(),
            kCellule.left() + l.Grille->LargeurIndentationCumul(TypeInfoCumul::CreateLevel(false, 2, 3, dcLigne)));
  // A picture sets the margin the grid adds to the column's largest width.
  TListeDessin avecImage;
  avecImage.Contenu.Image = &image;
  avecImage.PeindreCellule(0, 2, kCellule);
  // The margin is a by-product of painting the cell: the picture's 12 pixels plus a scaled 8, so
  // 20 when the scale is 1.
  EXPECT_EQ(avecImage.Colonne(avecImage.Col(0))->FMargeLargeurMaxCol, 12 + MettreAEchelle(8));
}

TEST(InfoColonneListeSelec, BoutonsDeCellulePlacesReutilisesOuSautes) {
  TListeDessin l;
  const int32_t ecart = MettreAEchelle(2);
  TypeBoutonCellule gauche;
  gauche.Nom = u"G"_qs;
  gauche.Btn3Pts = true;
  gauche.Pos = ptpLeftPicCenterTxt;
  // Copied, so the two buttons differ in name and side only.
  TypeBoutonCellule droite = gauche;
  droite.Nom = u"D"_qs;
  droite.Pos = ptpRightPicCenterTxt;
  l.Contenu.Options = [&](int32_t, int32_t, TypeOptionsAffichageCellule& o) {
    o.FBoutonsCellule.Assign(std::vector<TypeBoutonCellule>{gauche, droite});
  };
  l.PeindreCellule(0, 0, kCellule);
  const int32_t col = l.Col(0);
  const int32_t row = l.Row(0);
  // A button is found by its name followed by the grid's column and row. These are grid numbers,
  // so they must come from Col() and Row() and not from the content's 0 and 0.
  TDrawButton* bg = l.Grille->TrouverBouton(u"G %1 %2"_qs.arg(col).arg(row));
  TDrawButton* bd = l.Grille->TrouverBouton(u"D %1 %2"_qs.arg(col).arg(row));
  ASSERT_NE(bg, nullptr);
  ASSERT_NE(bd, nullptr);
  EXPECT_TRUE(bg->GetVisible());
  EXPECT_EQ(bg->GetPosition().x(), kCellule.left() + ecart);
  // Position plus width is the first pixel after the button, hence the + 1 on right(), which is
  // the last pixel inside. At scale 1 the sum is 198 + 2 = 200 = 199 + 1.
  EXPECT_EQ(bd->GetPosition().x() + bd->GetWidth() + ecart, kCellule.right() + 1);
  // Vertically centred; the text between the two buttons.
  EXPECT_EQ(bg->GetPosition().y(), kCellule.top() + (kCellule.height() - bg->GetHeight()) / 2);
  // The gap lies between the cell's edge and the button. Between the button and the content there
  // is none: the content starts on the very next pixel, and on the other side it ends on the pixel
  // before the right button.
  EXPECT_EQ(l.Contenu.RectangleCellule.left(), bg->GetPosition().x() + bg->GetWidth());
  EXPECT_EQ(l.Contenu.RectangleCellule.right(), bd->GetPosition().x() - 1);
  // Painted again: the same controls.
  const size_t controles = l.Grille->DrawControls().size();
  // Same cell, same names: the painting must find the two buttons again. Otherwise the number of
  // controls would grow with each repaint.
  l.PeindreCellule(0, 0, kCellule);
  EXPECT_EQ(l.Grille->DrawControls().size(), controles);
  // A cell no wider than a button shows none of them.
  l.PeindreCellule(0, 0, QRect(kCellule.topLeft(), QSize(bg->GetWidth(), kCellule.height())));
  // Hidden, not removed: the two pointers found earlier are still used here.
  EXPECT_FALSE(bg->GetVisible());
  EXPECT_FALSE(bd->GetVisible());
}

TEST(InfoColonneListeSelec, ZonesDeClicDesHintsParCellule) {
  TGraphic image = ImageCarree(12, Qt::red);
  TListeDessin l;
  l.Contenu.Image = &image;
  l.Contenu.OptionsImage.Hint = u"Une image"_qs;
  l.PeindreCellule(0, 1, kCellule);
  // The same cell again, 20 pixels lower, as after a scroll. The zone is keyed by grid column and
  // row, so the count must stay at one while its position changes.
  l.PeindreCellule(0, 1, kCellule.translated(0, 20));
  const auto& zones = l.Liste.ZonesClic();
  ASSERT_EQ(zones.size(), 1u);
  // Refers to an object held through the list's map. The rebuild at the end of the test empties
  // that map, so do not use this reference after it.
  const TTransparentZoneClick& zone = *zones.at({l.Col(0), l.Row(1)});
  EXPECT_EQ(zone.GetName(), u"%1 %2"_qs.arg(l.Col(0)).arg(l.Row(1)));
  EXPECT_EQ(zone.GetHint(), u"Une image"_qs);
  EXPECT_TRUE(zone.GetVisible());
  // Moved to the picture at each drawing.
  EXPECT_TRUE(kCellule.translated(0, 20).contains(QRect(zone.GetPosition(), QSize(12, 12))));
  // No hint, no zone; a rebuild empties them.
  l.Contenu.OptionsImage.Hint.clear();
  // Another line, painted without a hint: a zone created regardless of the hint would bring the
  // count to two.
  l.PeindreCellule(0, 2, kCellule);
  EXPECT_EQ(zones.size(), 1u);
  l.Liste.SetContenu(&l.Contenu, 0);
  EXPECT_TRUE(l.Liste.ZonesClic().empty());
}

// Records the texts a capturing canvas receives.
class TCaptureTextes : public ICaptureCanvas {
 public:
  // Positions are dropped on purpose; the tests check which texts are written, not where.
  void TextOut(int32_t, int32_t, const QString& texte) override { Textes.append(texte); }
  QStringList Textes;
};

TEST(InfoColonneListeSelec, CaptureDesTextesSansDessin) {
  TGraphic image = ImageCarree(12, Qt::red);
  TListeDessin l;
  l.Contenu.Image = &image;
  // The text is meant for the export alone, so painting and capturing the same cell must give
  // different results.
  l.Contenu.OptionsImage.TextePourExportCSVUniquement = true;
  // Drawn: the text kept for the export is not even asked.
  l.Contenu.TextesDemandes = 0;
  // The picture case without this option also has a DrawStdCell at the end; its absence here is
  // the text left out.
  EXPECT_EQ(Noms(l.PeindreCellule(0, 1, kCellule)), "DrawPicCell FillStdCell");
  EXPECT_EQ(l.Contenu.TextesDemandes, 0);
  // Captured: the text alone, no painter.
  auto capture = std::make_shared<TCaptureTextes>();
  // The canvas shares ownership of the capture with the test's own pointer, so the texts can still
  // be read once the grid has dropped the canvas.
  l.Grille->SetCanvasCapture(TCanvas(std::shared_ptr<ICaptureCanvas>(capture)));
  EXPECT_EQ(Noms(l.PeindreCellule(0, 1, kCellule)), "");
  // Ends the capture; from here the grid draws normally again.
  l.Grille->SetCanvasCapture(std::nullopt);
  EXPECT_EQ(Noms(capture->Textes), "Texte");
}

// The box of a line by its state, and inactive when the list, the line or
// the options forbid a change: the pixels are those of the grid's own box.
TEST(InfoColonneListeSelec, CocheDUneLigneSelonSonEtat) {
  struct Cas {
    const char* nom;
    TypeEtatCoche etat;
    bool modifiable, lectureSeule, desactivee;
    // The box picture that must appear. The pseudo-checked state shares the checked one, and the
    // inactive pictures are expected as soon as one of the three obstacles applies.
    TypeCocheSelec attendue;
  };
  const std::vector<Cas> cas = {
      {"décochée", cEtatDecoche, true, false, false, csCocheVideAvecCadre},
      {"cochée", cEtatCoche, true, false, false, csCocheVerteAvecCadre},
      {"mixte", cEtatMixte, true, false, false, csCocheGriseAvecCadre},
      {"pseudo-cochée", cEtatPseudoCoche, true, false, false, csCocheVerteAvecCadre},
      {"cochée figée", cEtatCoche, false, false, false, csCocheVerteInactiveAvecCadre},
      {"mixte en lecture seule", cEtatMixte, true, true, false, csCocheGriseInactiveAvecCadre},
      {"décochée liste désactivée", cEtatDecoche, true, false, true, csCocheVideInactiveAvecCadre},
  };
  // Spans x from 2 to 19; the reference, moved 40 pixels to the right, spans 42 to 59. They do not
  // overlap, so neither drawing disturbs the other.
  const QRect cellule(2, 60, 18, 18);
  const QRect reference = cellule.translated(40, 0);
  TCacheEnregistre cache;
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TListeDessin l(OptionSelec(cSelecAvecCheck) | (k.lectureSeule ? OptionSelec(cSelecLectureSeule) : 0));
    l.Contenu.Etats[1] = k.etat;
    l.Contenu.CocheModifiable = k.modifiable;
    // The constructor gave the content to the list before Etats and CocheModifiable were set.
    // Giving it again, with the same options, makes the list start from the new answers.
    l.Liste.SetContenu(&l.Contenu, l.Liste.Options());
    l.Liste.setEnabled(!k.desactivee);
    // Drops what was recorded since the list was built, because the column is called directly
    // below and not through PeindreCellule.
    l.Peintres.clear();
    l.Colonne(0)->DessinerCellule(0, l.Row(1), cellule, 0);
    EXPECT_EQ(Noms(l.Peintres), "DrawStdCoche DrawStdCoche");
    // Repeats the column's two calls in the same order, first without a box and then with the
    // expected one. Drawing only the second could leave a different background around the box and
    // spoil the comparison.
    l.Grille->DrawStdCoche(reference, csPasDeCoche, false);
    l.Grille->DrawStdCoche(reference, k.attendue, false);
    EXPECT_EQ(l.PixelsDifferents(cellule, reference), 0);
  }
  // The states do differ on screen.
  TListeDessin l(OptionSelec(cSelecAvecCheck));
  // Guards the loop above: if the box pictures were not found and nothing was drawn, zero
  // differences would hold for any pair of states.
  l.Grille->DrawStdCoche(cellule, csCocheVideAvecCadre, false);
  l.Grille->DrawStdCoche(reference, csCocheVerteAvecCadre, false);
  EXPECT_GT(l.PixelsDifferents(cellule, reference), 10);
}

TEST(InfoColonneListeSelec, CochesSansBoiteEtCocheGeneraleDesTitres) {
  const QRect cellule(2, 30, 18, 18);
  TCacheEnregistre cache;
  {
    // The creation line has no box; the check column draws nothing but the box.
    TListeDessin l(OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecAvecLigneNouveau));
    // The creation row has its own entry point in the column, and its row number comes from the
    // grid because it is not a content line.
    l.Colonne(0)->DessinerCelluleCreation(0, l.Grille->RowCreation(), cellule, 0);
    EXPECT_EQ(Noms(l.Peintres), "");
    EXPECT_EQ(l.Contenu.DessinsCellule, 0);
    // The title row's general box.
    l.Colonne(0)->DessinerCelluleTitre(0, 0, cellule, gdFixed);
    EXPECT_EQ(Noms(l.Peintres), "DrawStdCoche DrawStdCoche");
  }
  {
    TListeDessin l(OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecSansCocheGenerale));
    l.Colonne(0)->DessinerCelluleTitre(0, 0, cellule, gdFixed);
    EXPECT_EQ(Noms(l.Peintres), "");
  }
  {
    // Three title rows: one box, drawn by the row next to the lines from the grid's top.
    TContenuDessin contenu;
    // Built by hand because TListeDessin gives the content in its constructor, while here the
    // title rows are defined first. The content is declared before the list so that it outlives
    // it.
    TListeSelec liste(nullptr, nullptr);
    liste.DefinirLignesTitre({1.0, 1.0, 1.0});
    liste.resize(300, 200);
    liste.show();
    ASSERT_TRUE(liste.SetContenu(&contenu, OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecAvecLigneNouveau)));
    TOrvaneListe* grille = liste.ListeChoix()->Liste();
    QStringList peintres;
    grille->SetEspionDessin([&](const QString& nom) { peintres << nom; });
    auto* coche = dynamic_cast<TInfoColonneListeSelec*>(grille->GetColonneAffichee(0));
    ASSERT_NE(coche, nullptr);
    // Rows 0 and 1 of the three must stay empty; row 2, the nearest to the lines, draws the box on
    // its own. A box in each row would show up here as extra names.
    for (int32_t row = 0; row < 2; ++row) coche->DessinerCelluleTitre(0, row, QRect(2, 20 * row, 18, 18), gdFixed);
    EXPECT_EQ(Noms(peintres), "");
    coche->DessinerCelluleTitre(0, 2, QRect(2, 40, 18, 18), gdFixed);
    EXPECT_EQ(Noms(peintres), "DrawStdCoche DrawStdCoche");
    // The spy writes to peintres, which is declared after the list and so destroyed before it.
    // Removing the spy keeps the list from writing to it later.
    grille->SetEspionDessin(nullptr);
  }
}

TEST(InfoColonneListeSelec, Titres) {
  TGraphic image = ImageCarree(16, Qt::red);
  struct Cas {
    const char* nom;
    std::function<void(TContenuDessin&)> regler;
    // Width of the title cell. It decides the outcome where the picture replaces a title that is
    // too long: the short title fits in 160, the long one does not fit in 40.
    int32_t largeur;
    QStringList peintres;
  };
  const std::vector<Cas> cas = {
      {"titre seul", [](TContenuDessin&) {}, 160, {u"DrawTitleExt"_qs}},
      {"titre court", [](TContenuDessin& c) { c.TitreCourt = u"T"_qs; }, 160, {u"DrawTitle"_qs}},
      {"glyphe",
       [](TContenuDessin& c) { c.GlypheTitre = TypeInfoChar::CreateBasic(C_icon_plus, clBlue, efsNormal, rNormal); },
       160,
       {u"DrawOrvaFontTitle"_qs}},
      {"image", [&](TContenuDessin& c) { c.ImageTitre = &image; }, 160, {u"DrawPicTitle"_qs}},
      {"image seulement si trop long, le titre tient",
       [&](TContenuDessin& c) {
         c.ImageTitre = &image;
         // The picture exists, but the title fits in the cell, so the title painter is expected.
         // The next case changes the title and the width and expects the picture.
         c.SeulementSiTropLong = true;
       },
       160,
       {u"DrawTitleExt"_qs}},
      {"image seulement si trop long, le titre ne tient pas",
       [&](TContenuDessin& c) {
         c.ImageTitre = &image;
         c.SeulementSiTropLong = true;
         c.Titre = u"Un titre bien trop long pour la colonne"_qs;
       },
       40,
       {u"DrawPicTitle"_qs}},
      {"coche de titre",
       [](TContenuDessin& c) {
         c.OptionsTitre = [](TypeOptionsAffichageTitre& o) {
           o.FAfficherCoche = true;
           o.FEtatCocheSelec = csCocheVerteAvecCadre;
         };
       },
       160,
       {u"DrawStdCocheTitle"_qs}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TListeDessin l;
    // Applied before the painting, straight to the content, unlike the cell cases, which run
    // inside the options hook.
    k.regler(l.Contenu);
    const QRect titre(40, 0, k.largeur, 20);
    l.Colonne(l.Col(0))->DessinerCelluleTitre(l.Col(0), 0, titre, gdFixed);
    ASSERT_FALSE(l.Peintres.isEmpty());
    // Only the outermost painter is compared; those it calls in turn are left free. The assertion
    // above makes front() valid.
    EXPECT_EQ(l.Peintres.front(), k.peintres.front()) << l.Peintres.join(u' ').toStdString();
    // The title hook relays to the content with the cell's rectangle.
    EXPECT_EQ(l.Contenu.RectangleTitre, titre);
  }
  // A list without content draws no title.
  TListeSelec vide(nullptr, nullptr);
  // Even without content the list has a column 0 of this class, and its title drawing must cope
  // with there being nothing to ask.
  auto* colonne = dynamic_cast<TInfoColonneListeSelec*>(vide.ListeChoix()->Liste()->GetColonneAffichee(0));
  ASSERT_NE(colonne, nullptr);
  QStringList peintres;
  vide.ListeChoix()->Liste()->SetEspionDessin([&](const QString& nom) { peintres << nom; });
  colonne->DessinerCelluleTitre(0, 0, QRect(0, 0, 50, 20), gdFixed);
  EXPECT_TRUE(peintres.isEmpty());
  vide.ListeChoix()->Liste()->SetEspionDessin(nullptr);
}

TEST(InfoColonneListeSelec, TitreCourtQuandLeLongNeTientPasAvecUneImage) {
  TGraphic image = ImageCarree(16, Qt::red);
  for (const int32_t largeur : {400, 30}) {
    SCOPED_TRACE(largeur);
    TListeDessin l;
    l.Contenu.ImageTitre = &image;
    l.Contenu.Titre = u"Un titre assez long"_qs;
    l.Contenu.TitreCourt = u"Court"_qs;
    auto capture = std::make_shared<TCaptureTextes>();
    l.Grille->SetCanvasCapture(TCanvas(std::shared_ptr<ICaptureCanvas>(capture)));
    l.Colonne(l.Col(0))->DessinerCelluleTitre(l.Col(0), 0, QRect(0, 0, largeur, 20), gdFixed);
    l.Grille->SetCanvasCapture(std::nullopt);
    // The limit of 100 merely separates the two widths tried, 400 and 30. It is not the width at
    // which the column switches titles.
    const QString attendu = largeur > 100 ? l.Contenu.Titre : l.Contenu.TitreCourt;
    const QString autre = largeur > 100 ? l.Contenu.TitreCourt : l.Contenu.Titre;
    EXPECT_TRUE(capture->Textes.contains(attendu)) << Noms(capture->Textes);
    // Both checks are needed: a column that wrote the long and the short title together would pass
    // the first one.
    EXPECT_FALSE(capture->Textes.contains(autre)) << Noms(capture->Textes);
  }
}

TEST(InfoColonneListeSelec, TitresFusionnesEtBoutonsDeTitre) {
  TListeDessin l;
  l.Contenu.OptionsTitre = [](TypeOptionsAffichageTitre& o) { o.FusionnerCellules({0, 1}, -1, -1); };
  // The rectangle of the second column alone. The painting receives nothing wider, so the
  // extension to the left has to come from the column, which looks up where the merged columns
  // start.
  const QRect propre = l.Grille->CellRect(l.Col(1), 0, false);
  l.Colonne(l.Col(1))->DessinerCelluleTitre(l.Col(1), 0, propre, gdFixed);
  // The merged title runs over both columns.
  const QRect premiere = l.Grille->CellRect(l.Col(0), 0, false);
  EXPECT_EQ(l.Contenu.RectangleTitre.left(), premiere.left());
  EXPECT_EQ(l.Contenu.RectangleTitre.right(), propre.right());

  TypeBoutonCellule bouton;
  bouton.Nom = u"B"_qs;
  bouton.Btn3Pts = true;
  bouton.Pos = ptpRightPicCenterTxt;
  // Replaces the earlier hook, so the merge no longer applies and the button is tested on an
  // ordinary title.
  l.Contenu.OptionsTitre = [&](TypeOptionsAffichageTitre& o) {
    o.FBoutonsCellule.Assign(std::vector<TypeBoutonCellule>{bouton});
  };
  l.Peintres.clear();
  l.Colonne(l.Col(0))->DessinerCelluleTitre(l.Col(0), 0, QRect(0, 0, 160, 20), gdFixed);
  EXPECT_EQ(Noms(l.Peintres), "DrawTitleExt DrawTitleExt");
  // Same naming as for cell buttons: name, grid column, grid row. Row 0 is the title row.
  TDrawButton* b = l.Grille->TrouverBouton(u"B %1 0"_qs.arg(l.Col(0)));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(l.Grille->ZoneDrawControl(b), TypeZoneControle::CelluleFixe);
  // The content's title rectangle stops on the pixel before the button, as it does for a cell.
  EXPECT_EQ(l.Contenu.RectangleTitre.right(), b->GetPosition().x() - 1);
}

// What a column adds to a group row's description, by the list's check
// boxes, the cell's merge, its kind of text and its editability.
TEST(InfoColonneListeSelec, CompletionDesInfosDeCumul) {
  const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(C_icon_plus, clBlue, efsNormal, rNormal);
  struct Cas {
    const char* nom;
    TypeOptionsListeSelec options;
    // What the grid proposes; the column may replace it with one of the custom drawings, given by
    // dessinAttendu.
    TypeDessinCumul dessin;
    std::function<void(TContenuDessin&, TypeOptionsAffichageCellule&)> regler;
    TypeDessinCumul dessinAttendu;
    // The expected CustomColIndex: 1 in the cases with check boxes, -1 elsewhere, including the
    // unmerged row that still becomes custom.
    int32_t colonnePerso;
    TypeInfosCell::TypeDrawCell genre;  // dwDefault: the cell left as it came
    bool editable;
  };
  const auto rien = [](TContenuDessin&, TypeOptionsAffichageCellule&) {};
  const std::vector<Cas> cas = {
      {"cases: ligne personnalisée", OptionSelec(cSelecAvecCheck), dcLigne, rien, dcLigneCustom, 1,
       TypeInfosCell::dwDefault, false},
      {"cases: cellule personnalisée", OptionSelec(cSelecAvecCheck), dcCellule, rien, dcCustom, 1,
       TypeInfosCell::dwDefault, false},
      {"ligne de niveau: fusionnée entière", 0, dcLigne, rien, dcLigne, -1, TypeInfosCell::dwDefault, false},
      {"ligne non fusionnée", 0, dcLigne,
       [](TContenuDessin&, TypeOptionsAffichageCellule& o) { o.FusionLigneEntiere = false; }, dcLigneCustom, -1,
       TypeInfosCell::dwDefault, false},
      {"glyphe", 0, dcCellule, [&](TContenuDessin& c, TypeOptionsAffichageCellule&) { c.Glyphe = glyphe; }, dcCellule,
       -1, TypeInfosCell::dwOrvaFont, false},
      {"texte aligné à droite", 0, dcCellule,
       [](TContenuDessin&, TypeOptionsAffichageCellule& o) { o.HAlign = kAlignementDroite; }, dcCellule, -1,
       TypeInfosCell::dwTexte, false},
      {"texte à gauche", 0, dcCellule, rien, dcCellule, -1, TypeInfosCell::dwDefault, false},
      {"HTML sans son fond", 0, dcCellule,
       [](TContenuDessin&, TypeOptionsAffichageCellule& o) { o.AfficherHtml(false); }, dcCellule, -1,
       TypeInfosCell::dwHtml, false},
      {"cellule modifiable", 0, dcCellule,
       [](TContenuDessin&, TypeOptionsAffichageCellule& o) { o.EstEditable = true; }, dcCellule, -1,
       TypeInfosCell::dwDefault, true},
      {"colonne modifiable de la liste", 0, dcCellule, rien, dcCellule, -1, TypeInfosCell::dwDefault, true},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TListeDessin l(k.options);
    // Editable by the options alone, unless the case names the list's editable columns.
    l.Liste.DefinirColonnesEditables({}, {});
    l.Contenu.Options = [&](int32_t, int32_t, TypeOptionsAffichageCellule& o) { k.regler(l.Contenu, o); };
    // The case is recognised by its name, so renaming it in the table without changing this line
    // would leave column 0 not editable and make the case fail.
    if (std::string(k.nom) == "colonne modifiable de la liste") l.Liste.DefinirColonnesEditables({0}, {});
    TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(false, 1, 2, k.dessin);
    TypeInfosCell cellule;
    // Both arguments are passed to be completed: the drawing, the text and the editable flag go
    // into cumul, the kind of drawing into cellule.
    EXPECT_TRUE(l.Colonne(l.Col(0))->CompleterInfosCumul(1, cumul, cellule));
    EXPECT_EQ(cumul.DessinCumul, k.dessinAttendu);
    EXPECT_EQ(cumul.CustomColIndex, k.colonnePerso);
    EXPECT_EQ(cellule.FDrawCell, k.genre);
    // OptionsCumul is a set of flags; the mask looks at the editable one and ignores the rest.
    EXPECT_EQ((cumul.OptionsCumul & ocEditable) != 0, k.editable);
    // A drawing the column does not take over carries the cell's text.
    const bool personnalise = k.dessinAttendu == dcLigneCustom || k.dessinAttendu == dcCustom;
    // For a custom drawing the text stays empty, since DessinerCumulPersonnalise will draw the
    // cell itself.
    EXPECT_EQ(cumul.Texte, personnalise ? QString() : l.Contenu.Texte);
  }
}

TEST(InfoColonneListeSelec, CumulPersonnalise) {
  TCacheEnregistre cache;
  TListeDessin l(OptionSelec(cSelecAvecCheck));
  // Starts at x = 20, to the right of the check cell, and runs to 319.
  const QRect ligne(20, 40, 300, 20);
  const TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(false, 1, 2, dcCustom);
  // The check column shows the row's box, never text.
  l.Colonne(0)->DessinerCumulPersonnalise(1, QRect(2, 40, 18, 20), ligne, 0, cumul);
  EXPECT_EQ(Noms(l.Peintres), "DrawStdCoche DrawStdCoche");
  EXPECT_EQ(l.Contenu.DessinsCellule, 0);
  // The first shown content column starts at the line's left; another at its cell's.
  l.Colonne(l.Col(0))->DessinerCumulPersonnalise(1, QRect(60, 40, 100, 20), ligne, 0, cumul);
  // The cell passed in starts at 60, yet the content must receive 20, the left of the whole row.
  EXPECT_EQ(l.Contenu.RectangleCellule.left(), ligne.left());
  l.Peintres.clear();
  l.Colonne(l.Col(1))->DessinerCumulPersonnalise(1, QRect(160, 40, 100, 20), ligne, 0, cumul);
  EXPECT_EQ(l.Contenu.RectangleCellule.left(), 160);
  // Coloured group rows are drawn as their level.
  EXPECT_EQ(Noms(l.Peintres), "DrawStdCumul");
}

TEST(InfoColonneListeSelec, LignesDuBasEtCreation) {
  TListeDessin l(OptionSelec(cSelecAvecLigneNouveau));
  const int32_t decalage = l.Liste.DecalageLignesBas();
  l.Colonne(l.Col(1))->DessinerFixedBottomRow(1, 0, kCellule, 0);
  // The grid numbers bottom cells apart from its columns: adding the offset to bottom column 1
  // gives a grid column, which is then turned back into a content column.
  EXPECT_EQ(l.Contenu.ColonnesLigneBas, std::vector<int32_t>{l.Liste.ColonneDeColonneListe(1 + decalage)});
  EXPECT_EQ(Noms(l.Peintres), "DrawTotalCell");
  // The creation line: the content's text of line -1, plain.
  auto capture = std::make_shared<TCaptureTextes>();
  l.Grille->SetCanvasCapture(TCanvas(std::shared_ptr<ICaptureCanvas>(capture)));
  l.Peintres.clear();
  l.Colonne(l.Col(0))->DessinerCelluleCreation(l.Col(0), l.Grille->RowCreation(), kCellule, 0);
  l.Grille->SetCanvasCapture(std::nullopt);
  EXPECT_EQ(Noms(l.Peintres), "DrawStdCell");
  // The text proves that the content was asked about line -1, the one case where GetTexte gives
  // "Nouveau".
  EXPECT_EQ(Noms(capture->Textes), "Nouveau");
}

TEST(InfoColonneListeSelec, ProcedureDEdition) {
  struct Cas {
    const char* nom;
    // Answers fed to the content, one for each edit. The column must stop when the line does not
    // move, and hand over to the grid when it moves to the next one.
    std::vector<int32_t> lignesApres;
    std::vector<int32_t> editees;
    // True when the grid itself has to go on to the next line. This happens only for the move from
    // 2 to 3, and the key then becomes tvRetour.
    bool continuer;
  };
  const std::vector<Cas> cas = {
      {"reste sur la ligne", {}, {2}, false},
      {"passe à la suivante", {3}, {2}, true},
      {"saute plus loin puis reste", {5, 5}, {2, 5}, false},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TListeDessin l(OptionSelec(cSelecEditableDoubleClic));
    l.Contenu.LignesApresEdition = k.lignesApres;
    TypeToucheDeValidation touche = tvTabulationAvant;
    // Starts as the opposite of the expected result, and the key starts as one that is never
    // expected, so a procedure that leaves them untouched fails.
    bool continuer = !k.continuer;
    l.Colonne(l.Col(0))->AppliquerProcedureEdition(l.Col(0), l.Row(2), touche, continuer);
    EXPECT_EQ(l.Contenu.LignesEditees, k.editees);
    EXPECT_EQ(continuer, k.continuer);
    EXPECT_EQ(touche, k.continuer ? tvRetour : tvAucune);
    // A jump past the next line makes that line the user's only checked one.
    const std::vector<int32_t> cochees = l.Liste.CochesUtilisateur().Items();
    // A size above 1 picks out the jump case, the only one with two answers. Moving to the next
    // line checks nothing.
    EXPECT_EQ(cochees, k.lignesApres.size() > 1 ? std::vector<int32_t>{5} : std::vector<int32_t>{});
  }
  // On the creation line: creations repeated while they succeed with cSelecItererCreation.
  for (const bool iterer : {false, true}) {
    SCOPED_TRACE(iterer);
    TListeDessin l(OptionSelec(cSelecAvecLigneNouveau) | (iterer ? OptionSelec(cSelecItererCreation) : 0));
    l.Contenu.CreationsReussies = 3;
    TypeToucheDeValidation touche = tvRetour;
    bool continuer = true;
    l.Colonne(l.Col(0))->AppliquerProcedureEdition(l.Col(0), l.Grille->RowCreation(), touche, continuer);
    // Three successes and the refusal that ends the loop make 4; without the option a single
    // attempt is made, although more would succeed.
    EXPECT_EQ(l.Contenu.Creations, iterer ? 4 : 1);
    EXPECT_FALSE(continuer);
    EXPECT_EQ(touche, tvAucune);
  }
}

// A few pixels of each family, the grid painted as a whole.
TEST(InfoColonneListeSelec, ImagesRendues) {
  TCacheEnregistre cache;
  // The glyph is a character of this font, so the red ink looked for below depends on it being
  // loaded.
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  TListeDessin l(OptionSelec(cSelecAvecCheck));
  l.Contenu.Etats[0] = cEtatCoche;
  l.Liste.SetContenu(&l.Contenu, l.Liste.Options());
  l.Contenu.Glyphe = TypeInfoChar::CreateBasic(C_icon_plus, clRed, efsNormal, rNormal);
  l.Contenu.OptionsGlyphe.HAlign = kAlignementCentre;
  l.Contenu.Options = [](int32_t colonne, int32_t, TypeOptionsAffichageCellule& o) {
    // Column 1 alone is HTML, with the text "Autre"; column 0 keeps its centred glyph.
    if (colonne == 1) o.AfficherHtml(false);
  };
  l.Contenu.Texte = u"x"_qs;
  l.Grille->PeindreGrille();
  // Counts the pixels of a zone by colour, both edges included, since right() and bottom() lie
  // inside the rectangle.
  const auto couleurs = [&](const QRect& zone) {
    std::map<QRgb, int32_t> c;
    for (int32_t y = zone.top(); y <= zone.bottom(); ++y)
      for (int32_t x = zone.left(); x <= zone.right(); ++x) ++c[l.Pixel(QPoint(x, y))];
    return c;
  };
  // Adds up the pixels whose colour meets the condition, not the number of distinct colours.
  const auto compte = [](const std::map<QRgb, int32_t>& c, const std::function<bool(QRgb)>& p) {
    int32_t n = 0;
    for (const auto& [rgb, k] : c)
      if (p(rgb)) n += k;
    return n;
  };
  // The checked box: green ink in line 0's check cell, none in line 1's.
  const auto vert = [](QRgb p) { return qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40; };
  EXPECT_GT(compte(couleurs(l.Grille->CellRect(0, l.Row(0), false)), vert), 0);
  EXPECT_EQ(compte(couleurs(l.Grille->CellRect(0, l.Row(1), false)), vert), 0);
  // The red glyph in column 0.
  const auto rouge = [](QRgb p) { return qRed(p) > qGreen(p) + 80 && qRed(p) > qBlue(p) + 80; };
  EXPECT_GT(compte(couleurs(l.Grille->CellRect(l.Col(0), l.Row(0), false)), rouge), 0);
  // The HTML cell's text: dark ink on the cell's light background.
  const auto sombre = [](QRgb p) { return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100; };
  const auto clair = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };
  const auto html = couleurs(l.Grille->CellRect(l.Col(1), l.Row(0), false));
  EXPECT_GT(compte(html, sombre), 5);
  // More light than dark pixels: this rules out a cell simply filled with a dark colour, which
  // would pass the check on ink alone.
  EXPECT_GT(compte(html, clair), compte(html, sombre));
}

}  // namespace
}  // namespace orvane
