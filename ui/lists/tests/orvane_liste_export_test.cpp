// The export of the grid's lines: the quoting of fields, the lines taken
// from what the cells show (hidden rows, the creation row, the panel's
// indexing, picture-only cells, its fixed bottom rows and right columns),
// the clipboard copy read back, and an export that raises.
#include "ui/lists/grille/orvane_liste.h"

#include "foundation/values/date_time.h"
#include "testing/table_affichage_essai.h"
#include "ui/drawing/aides_affichage.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/lists/elements/canvas_export_csv.h"
#include "ui/lists/tests/cache_images_essai.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include "foundation/base/objet_interfacable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace orvane {
namespace {

// Pins the grid's text export down by comparing whole strings. An export sets a capture canvas on
// the grid and runs the columns' own drawing methods, which hand back a text or a picture instead
// of painting, so the column classes here draw known contents row by row. The panel can change a
// line's fields as they are gathered and can add fixed cells around them. Most cases build a fresh
// TGrilleExport, set texts, heights or panel answers, then export; the last compares two grids
// over the same data. The clipboard is shared by the whole process, so the copy tests write a
// known text to it before relying on what it holds.
TEST(TexteDelimite, ChampsEtLignes) {
  struct Cas {
    const char* nom;
    QStringList champs;
    QChar delimiteur;
    QString attendu;
  };
  // A field is quoted when it holds a space, a quote, a control character or the delimiter in use,
  // and each quote inside is doubled: a lone quote becomes four, two for itself and two around it.
  // The semicolon counts only when it is the delimiter, and U+00A0 does not count as a space. An
  // empty field standing alone is quoted, which tells it from a list with no field; two empty
  // fields need only the delimiter between them.
  const std::vector<Cas> table = {
      {"lettres seules", {u"abc"_qs, u"Déf"_qs}, u'\t', u"abc\tDéf"_qs},
      {"deux mots", {u"deux mots"_qs, u"x"_qs}, u'\t', u"\"deux mots\"\tx"_qs},
      {"guillemet doublé", {u"a\"b"_qs}, u'\t', u"\"a\"\"b\""_qs},
      {"guillemet seul", {u"\""_qs}, u'\t', u"\"\"\"\""_qs},
      {"guillemets aux bords et de suite", {u"\"a\"\"b c\""_qs, u"d"_qs}, u' ', u"\"\"\"a\"\"\"\"b c\"\"\" d"_qs},
      {"tabulation", {u"a\tb"_qs}, u'\t', u"\"a\tb\""_qs},
      {"saut de ligne", {u"a\r\nb"_qs}, u' ', u"\"a\r\nb\""_qs},
      {"caractère de code 1", {u"a"_qs + QChar(1)}, u'\t', u"\"a"_qs + QChar(1) + u"\""_qs},
      {"virgule et point-virgule", {u"1,5;2"_qs}, u'\t', u"1,5;2"_qs},
      {"le délimiteur", {u"a;b"_qs}, u';', u"\"a;b\""_qs},
      {"au-delà de U+00FF", {u"€→漢"_qs}, u'\t', u"€→漢"_qs},
      {"espace insécable non citée", {QString(QChar(0xA0)) + u"a"_qs}, u'\t', QString(QChar(0xA0)) + u"a"_qs},
      {"un champ vide seul", {QString()}, u'\t', u"\"\""_qs},
      {"deux champs vides", {QString(), QString()}, u'\t', u"\t"_qs},
      {"aucun champ", {}, u'\t', QString()},
      {"formule gardée telle quelle", {u"=1+2"_qs, u"-3"_qs}, u'\t', u"=1+2\t-3"_qs},
  };
  for (const Cas& c : table) EXPECT_EQ(TexteDelimite(c.champs, c.delimiteur), c.attendu) << c.nom;
}

// A column that shows, by row, a text, a picture only, or raises.
class TColonneExport : public TInfoColonne {
 public:
  // A row with no entry captures nothing, which the export turns into an empty field.
  std::map<int32_t, QString> Textes;
  // Only the presence of the row's key counts; the bool is never read.
  std::map<int32_t, bool> Images;
  // The value -1 matches no row, so nothing raises until a test sets it.
  int32_t LigneEnErreur = -1;
  bool ImageTitre = false;
  QStringList Bas;     // text of each fixed bottom row's cell
  QStringList Droite;  // text of each right-column cell by row
  // The error comes first, before the cell has captured anything. The picture is drawn only while
  // an export canvas is set, and a row found in both maps gives its picture, then its text.
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    if (row == LigneEnErreur) throw std::runtime_error("peintre");
    if (Images.count(row) != 0 && Liste()->CanvasExportCSV() != nullptr)
      Liste()->CanvasExportCSV()->Draw(rectangle.left(), rectangle.top(), QImage(8, 8, QImage::Format_ARGB32));
    const auto t = Textes.find(row);
    if (t == Textes.end()) return;
    QRect rectTexte;
    Liste()->CapturerTexteCellule(rectangle, rectTexte, 0, t->second, 0, clNone, clNone);
  }
  // The picture takes the place of the title's text only during a capture; ordinary painting goes
  // on to the base class.
  void DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override {
    if (!ImageTitre || Liste()->CanvasExportCSV() == nullptr)
      return TInfoColonne::DessinerCelluleTitre(col, row, rectangle, etat);
    Liste()->CanvasExportCSV()->Draw(rectangle.left(), rectangle.top(), QImage(8, 8, QImage::Format_ARGB32));
  }
  void DessinerFixedBottomRowTitre(int32_t, int32_t row, const QRect&, TListVelmoDrawState) override {
    Liste()->CapturerTexteEn(0, 0, u"Total %1"_qs.arg(row), 0, clNone, clNone);
  }
  // The added " b" tells this method's text from the title's "Total n", and its space shows
  // whether bottom cells get quoted. A row past the end of Bas captures nothing.
  void DessinerFixedBottomRow(int32_t, int32_t row, const QRect&, TListVelmoDrawState) override {
    if (row < Bas.size()) Liste()->CapturerTexteEn(0, 0, Bas[row] + u" b"_qs, 0, clNone, clNone);
  }
  void DessinerFixedRightColTitre(int32_t, int32_t row, const QRect&, TListVelmoDrawState) override {
    Liste()->CapturerTexteEn(0, 0, u"D%1"_qs.arg(row), 0, clNone, clNone);
  }
  void DessinerFixedRightCol(int32_t, int32_t row, const QRect&, TListVelmoDrawState) override {
    if (row < Droite.size()) Liste()->CapturerTexteEn(0, 0, Droite[row], 0, clNone, clNone);
  }
};

// A panel that indexes lines and has fixed cells as the test says.
class TPanneauExport : public test::TPanneauListeEssai {
 public:
  // Left empty, it leaves type and texte as the grid passed them, and the line keeps its plain
  // cells.
  std::function<void(int32_t col, int32_t row, TypeIndexation& type, QString& texte)> Indexer;
  TypeCellulesFixesExport Fixes;
  void IndexationLigne(int32_t col, int32_t row, TypeIndexation& type, QString& texte) override {
    if (Indexer) Indexer(col, row, type, texte);
  }
  TypeCellulesFixesExport CellulesFixesExport() override { return Fixes; }
};

// Two columns A and B, a title row, data rows 1 to 4.
struct TGrilleExport {
  // Declared before Liste, which holds its address: members are destroyed in reverse order, so the
  // panel outlives the grid.
  TPanneauExport Panneau;
  TOrvaneListe Liste{nullptr, &Panneau};
  // A and B only observe: the columns are released to the grid, and this struct never deletes
  // them.
  TColonneExport* A = nullptr;
  TColonneExport* B = nullptr;

  TGrilleExport() {
    Liste.resize(300, 120);
    for (const QString& nom : {u"A"_qs, u"B"_qs}) {
      auto colonne = std::make_unique<TColonneExport>();
      colonne->CreateLargeur(nom, 60, u"Colonne "_qs + nom);
      (nom == u"A"_qs ? A : B) = colonne.get();
      Liste.AjouterColonne(colonne.release());
    }
    // With no fixed column, A is column 0 and B column 1, and both export as data.
    Liste.SetFixedCols(0);
    Liste.SetRowCount(5);
    A->Textes = {{1, u"un"_qs}, {2, u"deux mots"_qs}, {3, u"trois"_qs}, {4, u"quatre"_qs}};
    B->Textes = {{1, u"1,5"_qs}, {2, u"dit \"non\""_qs}, {3, u"x"_qs}, {4, u"y"_qs}};
  }
  QStringList Exporter(QChar delimiteur = u'\t', const TSurAccederHintEvent& hint = nullptr) {
    int32_t colonnes = 0;
    QStringList lignes = Liste.ExporterLignesCSV(delimiteur, &Liste, hint, colonnes);
    // EXPECT rather than ASSERT, because googletest's fatal assertions need a function that
    // returns void.
    EXPECT_EQ(colonnes, Liste.ColCount());
    return lignes;
  }
  // The lines without the title row.
  QStringList Donnees(QChar delimiteur = u'\t', const TSurAccederHintEvent& hint = nullptr) {
    QStringList lignes = Exporter(delimiteur, hint);
    // removeFirst must not be called on an empty list.
    if (!lignes.isEmpty()) lignes.removeFirst();
    return lignes;
  }
};

TEST(ExportLignes, LignesDesCellulesAffichees) {
  TGrilleExport g;
  const QStringList lignes = g.Exporter();
  ASSERT_EQ(lignes.size(), 5);
  EXPECT_EQ(lignes.mid(1),
            (QStringList{u"un\t1,5"_qs, u"\"deux mots\"\t\"dit \"\"non\"\"\""_qs, u"trois\tx"_qs, u"quatre\ty"_qs}));
  // The search texts: space-delimited, so that a text with a space is quoted.
  EXPECT_EQ(g.Donnees(u' '),
            (QStringList{u"un 1,5"_qs, u"\"deux mots\" \"dit \"\"non\"\"\""_qs, u"trois x"_qs, u"quatre y"_qs}));
  // The data source is brought to each data row, and given back once.
  QStringList source;
  // Two exports have run by now, so the panel's record holds two such sequences; the first six
  // calls are the first export's: one save, one move to the first row, three advances for rows 2
  // to 4, one restore.
  for (const QString& appel : g.Panneau.Appels)
    if (appel.startsWith(u"Sur"_qs)) source.append(appel);
  EXPECT_EQ(source.mid(0, 6),
            (QStringList{u"SurSauverPointeurs"_qs, u"SurAccederAuPremier 0,1"_qs, u"SurAvancer 0,2"_qs,
                         u"SurAvancer 0,3"_qs, u"SurAvancer 0,4"_qs, u"SurRestaurerPointeurs"_qs}));
}

TEST(ExportLignes, LignesCacheesEtLigneDeCreation) {
  TGrilleExport g;
  // A height of 0 hides the row, and a hidden row gives no line at all rather than an empty one.
  g.Liste.SetRowHeights(2, 0);
  EXPECT_EQ(g.Donnees(), (QStringList{u"un\t1,5"_qs, u"trois\tx"_qs, u"quatre\ty"_qs}));
  // The creation line (the last fixed row) gives no line.
  g.Liste.SetRowCount(6);
  // Rows 0 and 1 are now fixed and row 1 is the creation row, so the four data rows become 2 to 5
  // and their texts move down by one.
  g.Liste.SetFixedRows(2);
  g.Liste.SetVelmoOptions(g.Liste.VelmoOptions() | AvecCreation);
  g.A->Textes = {{1, u"création"_qs}, {2, u"un"_qs}, {3, u"deux"_qs}, {4, u"trois"_qs}, {5, u"quatre"_qs}};
  g.B->Textes.clear();
  // Row 2 is a data row now and was hidden above; without its height back, "un" would be missing
  // from the export.
  g.Liste.SetRowHeights(2, 18);
  const QStringList lignes = g.Exporter();
  ASSERT_EQ(lignes.size(), 5);
  EXPECT_FALSE(lignes.join(u'|').contains(u"création"_qs));
  EXPECT_EQ(lignes.mid(1), (QStringList{u"un\t"_qs, u"deux\t"_qs, u"trois\t"_qs, u"quatre\t"_qs}));
}

TEST(ExportLignes, IndexationDesLignesParLePanneau) {
  struct Cas {
    const char* nom;
    TypeIndexation type;
    QString texte;
    // The event counts data rows from 0, so its row 1 is grid row 2, the one with "deux mots".
    QString ligne;  // of data row 1 (row 0 of the event)
  };
  // Adding puts a field before each cell, so two columns give four fields. Replacing a cell by no
  // text drops the field altogether: the line comes out empty, where two empty fields would have
  // left a tab. The emptied line still stays in the list, as the count of 4 below checks in each
  // case.
  const std::vector<Cas> table = {
      {"ajouter un champ devant chaque cellule", idxAjouter, u"n°"_qs,
       u"n°\t\"deux mots\"\tn°\t\"dit \"\"non\"\"\""_qs},
      {"remplacer chaque cellule", idxRemplacerCellule, u"R"_qs, u"R\tR"_qs},
      {"remplacer la cellule sans texte", idxRemplacerCellule, QString(), QString()},
      {"remplacer la ligne", idxRemplacerLigne, u"toute la ligne"_qs, u"\"toute la ligne\""_qs},
      {"remplacer la ligne sans texte", idxRemplacerLigne, QString(), QString()},
  };
  for (const Cas& c : table) {
    TGrilleExport g;
    std::vector<std::pair<int32_t, int32_t>> vus;
    g.Panneau.Indexer = [&](int32_t col, int32_t row, TypeIndexation& type, QString& texte) {
      vus.emplace_back(col, row);
      // The type arrives as idxAjouter with an empty text, which adds nothing, so returning early
      // for the other rows leaves them unchanged.
      EXPECT_EQ(type, idxAjouter);
      EXPECT_TRUE(texte.isEmpty());
      if (row != 1) return;
      type = c.type;
      texte = c.texte;
    };
    const QStringList lignes = g.Donnees();
    ASSERT_EQ(lignes.size(), 4) << c.nom;
    EXPECT_EQ(lignes[1], c.ligne) << c.nom;
    EXPECT_EQ(lignes[0], u"un\t1,5"_qs) << c.nom;
    // Title rows have no event; a replaced line asks nothing more of its row.
    EXPECT_EQ(vus.front(), std::make_pair(0, 0)) << c.nom;
    // Four rows of two columns make 8 events. When the line is replaced at column 0 of row 1,
    // column 1 of that row is not asked, which leaves 7.
    EXPECT_EQ(vus.size(), c.type == idxRemplacerLigne ? 7u : 8u) << c.nom;
  }
}

TEST(ExportLignes, CellulesQueDImage) {
  TGrilleExport g;
  g.A->Images = {{1, true}, {3, true}};
  // With their texts gone, rows 1 and 3 of A hold a picture and nothing else.
  g.A->Textes.erase(1);
  g.A->Textes.erase(3);
  g.A->ImageTitre = true;
  // Without SurAccederHint: empty fields.
  EXPECT_EQ(g.Donnees().mid(0, 3), (QStringList{u"\t1,5"_qs, u"\"deux mots\"\t\"dit \"\"non\"\"\""_qs, u"\tx"_qs}));
  std::vector<QString> demandes;
  // The event counts columns from 1: A, column 0 of the grid, is asked for as 1. The line it gets
  // is the grid row, title row included, so the first data row is 1.
  const TSurAccederHintEvent hint = [&](QObject* sender, int32_t colonne, int32_t ligne, const QString& nom, int32_t&) {
    EXPECT_EQ(sender, &g.Liste);
    demandes.push_back(u"%1,%2 %3"_qs.arg(colonne).arg(ligne).arg(nom));
    return ligne == 1 ? u"Coché"_qs : QString();
  };
  const QStringList lignes = g.Exporter(u'\t', hint);
  // A title drawn as a picture falls back to the column's title text, quoted for its space, and
  // the event is not asked about it.
  EXPECT_TRUE(lignes[0].startsWith(u"\"Colonne A\"\t"_qs)) << lignes[0].toStdString();
  EXPECT_EQ(lignes[1], u"Coché\t1,5"_qs);
  // An empty answer leaves the field empty, just as having no event does.
  EXPECT_EQ(lignes[3], u"\tx"_qs);
  // The event is asked once for each picture-only cell, in row order, and not for cells that have
  // a text.
  EXPECT_EQ(demandes, (std::vector<QString>{u"1,1 A"_qs, u"1,3 A"_qs}));
}

TEST(ExportLignes, CellulesFixesDuPanneau) {
  TGrilleExport g;
  // Hiding row 3 leaves the title and three data lines, so the bottom rows' lines start at index 4
  // of the export.
  g.Liste.SetRowHeights(3, 0);
  g.A->Bas = {u"a0"_qs, u"a1"_qs};
  g.B->Bas = {u"c0"_qs, u"c1"_qs};
  // Indexed by grid row from 0 to 4, then p5 and p6 fall beside the two bottom rows. Neither r0
  // nor r3 can appear: the title line takes D0, and row 3 is hidden.
  g.A->Droite = {u"r0"_qs, u"r1"_qs, u"r2"_qs, u"r3"_qs, u"r4"_qs, u"p5"_qs, u"p6"_qs};
  struct Cas {
    const char* nom;
    int32_t titres;
    QStringList bas;
  };
  // The count says how many leading columns the title covers. At 1 it takes A's field and B keeps
  // its own cell; at 2 no cell is left, and the title follows two tabs.
  for (const Cas& c : std::vector<Cas>{
           {"sans titre", 0, {u"a0 b\tc0 b"_qs, u"a1 b\tc1 b"_qs}},
           {"titre sur la première colonne", 1, {u"Total 0\tc0 b"_qs, u"Total 1\tc1 b"_qs}},
           {"titre sur toutes les colonnes", 2, {u"\t\tTotal 0"_qs, u"\t\tTotal 1"_qs}},
       }) {
    g.Panneau.Fixes = TypeCellulesFixesExport();
    g.Panneau.Fixes.LignesBas = 2;
    g.Panneau.Fixes.CellulesTitreBas = c.titres;
    EXPECT_EQ(g.Exporter().mid(4), c.bas) << c.nom;
  }
  // A right column: its title ends the title line, each cell its own row's
  // line (row 3 is hidden: no line, and row 4 keeps its own cell), the
  // cells past the rows end the bottom rows' lines.
  g.Panneau.Fixes = TypeCellulesFixesExport();
  g.Panneau.Fixes.LignesBas = 2;
  g.Panneau.Fixes.ColonnesDroite = {{g.A, 7, 2}};
  // The delimiter is a space, yet the bottom cells and the right column are still set off by tabs,
  // and "a0 b" is not quoted: delimiter and quoting apply only to the cells of the grid's own
  // rows.
  const QStringList lignes = g.Exporter(u' ');
  ASSERT_EQ(lignes.size(), 6);
  EXPECT_TRUE(lignes[0].endsWith(u"\tD0"_qs));
  EXPECT_EQ(lignes.mid(1), (QStringList{u"un 1,5\tr1"_qs, u"\"deux mots\" \"dit \"\"non\"\"\"\tr2"_qs,
                                        u"quatre y\tr4"_qs, u"a0 b\tc0 b\tp5"_qs, u"a1 b\tc1 b\tp6"_qs}));
}

TEST(ExportLignes, PositionGardeeEtRienRepeint) {
  TGrilleExport g;
  // Only rows 1 to 4 have texts, and the grid is far too short to show 60 rows; all of them must
  // still give a line, whether scrolled out of view or empty.
  g.Liste.SetRowCount(60);
  g.Liste.SetTopRow(20);
  const TListCoord avant = g.Liste.TopLeft();
  const QStringList lignes = g.Exporter();
  EXPECT_EQ(lignes.size(), 60);
  EXPECT_EQ(g.Liste.TopLeft(), avant);
  // The columns tell an export from painting by this canvas, so it must be gone once the export
  // ends.
  EXPECT_FALSE(g.Liste.CanvasExportCSV());
}

// The clipboard in process: the copy's text, then an export that raises
// leaves it as it was.
TEST(CopieListe, PressePapiersRelu) {
  TGrilleExport g;
  QGuiApplication::clipboard()->setText(u"avant"_qs);
  g.Liste.CopierListe(&g.Liste, nullptr);
  // The title line is taken from a second export, so that this test does not depend on how titles
  // are worded. Each line of the copy, the last included, ends with a carriage return and a line
  // feed.
  const QString titre = g.Exporter()[0];
  EXPECT_EQ(QGuiApplication::clipboard()->text(), titre +
                                                      u"\r\nun\t1,5\r\n\"deux mots\"\t\"dit \"\"non\"\"\"\r\n"
                                                      u"trois\tx\r\nquatre\ty\r\n"_qs);
  EXPECT_EQ(TOvClipboard::AsText(), QGuiApplication::clipboard()->text());

  QGuiApplication::clipboard()->setText(u"avant"_qs);
  // B raises on row 3 after rows 1 and 2, and A's cell of row 3, have been captured, so the
  // failure falls in the middle of an export.
  g.B->LigneEnErreur = 3;
  const TListCoord position = g.Liste.TopLeft();
  // The exception reaches the caller, but only after the grid has put its state back: no capture
  // canvas, its drawing canvas still allocated, the same scroll position, and the data source's
  // pointers restored as the last call to the panel.
  EXPECT_THROW(g.Liste.CopierListe(&g.Liste, nullptr), std::runtime_error);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), u"avant"_qs);
  EXPECT_FALSE(g.Liste.CanvasExportCSV());
  EXPECT_TRUE(g.Liste.CanvasDessin().HandleAllocated());
  EXPECT_EQ(g.Liste.TopLeft(), position);
  EXPECT_TRUE(g.Panneau.Appels.endsWith(u"SurRestaurerPointeurs"_qs));
}

class TGestionMultiListes : public TObjetInterfacable, public IGestionExportCSVMultiListes {
 public:
  TGestionMultiListes() : TObjetInterfacable(true) {}
  std::vector<QChar> Delimiteurs;
  QString ExporterCSV(QChar delimiteur) override {
    // Keeping each delimiter records the number of calls as well, which the empty grid's case
    // relies on.
    Delimiteurs.push_back(delimiteur);
    return u"plusieurs listes"_qs;
  }

 protected:
  // Answers for the multi-list interface itself and leaves other identifiers to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionExportCSVMultiListes>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(CopieListe, GestionnaireDePlusieursListesEtListeVide) {
  TGrilleExport g;
  TGestionMultiListes gestion;
  // With a handler given, its text goes to the clipboard as it is, with no line ending added and
  // none of the grid's own lines.
  g.Liste.CopierListe(&g.Liste, nullptr, &gestion);
  EXPECT_EQ(gestion.Delimiteurs, std::vector<QChar>{u'\t'});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), u"plusieurs listes"_qs);

  QGuiApplication::clipboard()->setText(u"gardé"_qs);
  TOrvaneListe vide;
  // Without columns there is nothing to copy: the handler is not called a second time and the
  // clipboard keeps its text.
  vide.SetColCount(0);
  vide.CopierListe(&vide, nullptr, &gestion);
  EXPECT_EQ(gestion.Delimiteurs.size(), 1u);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), u"gardé"_qs);
}

// A column describing each article's cell through a function; an article
// it leaves to painting gets "p<n>" painted, one may raise.
class TColonneDecrite : public TInfoColonne {
 public:
  // Returning false leaves the cell to DessinerCellule. It must be set before the grid reads or
  // paints a cell, since calling an empty std::function throws.
  std::function<bool(Cardinal numero, TypeInfosCell& infos)> Decrire;
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override {
    return Decrire(numero, infos);
  }
  // The text follows the article and not the grid row, so both grids give the same text for the
  // same article.
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    QRect rectTexte;
    Liste()->CapturerTexteCellule(rectangle, rectTexte, 0,
                                  u"p%1"_qs.arg(Liste()->NumeroArticleDeLigne(Liste()->LigneDeRow(row))), 0, clNone,
                                  clNone);
  }
};

// One grid reads its cells' descriptions straight from the columns; the
// other, with a cell handler, paints every cell on the capture: both export
// the same lines, over columns of every kind, group rows, a hidden row and a
// hidden column.
TEST(ExportLignes, DescriptionsLuesCommePeintes) {
  const test::TCacheEnregistre cache;
  const QString textes[] = {u"simple"_qs,       u"deux mots"_qs, u"dit \"non\""_qs, u"  bords  "_qs,
                            QString(),          u"   "_qs,       u"a\tb"_qs,        u"x;y"_qs,
                            u"\u00e9\u20ac"_qs, u"a\"\"b"_qs,    u"\"entre\""_qs};
  const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(C_icon_user, clNone, efsNormal, rNormal);
  // The eleven texts repeat: article 13 gets the one at index 2, dit "non".
  const auto texte = [&](Cardinal n) { return textes[n % std::size(textes)]; };
  struct TColonne {
    QString Nom;
    std::function<bool(Cardinal, TypeInfosCell&)> Decrire;
  };
  const std::vector<TColonne> colonnes = {
      {u"Textes"_qs,
       [&](Cardinal n, TypeInfosCell& i) {
         i = TypeInfosCell::CreateStd(texte(n), kAlignementGauche, n % 4 == 0 ? u"bulle"_qs : QString());
         return true;
       }},
      {u"Nombres"_qs,
       [](Cardinal n, TypeInfosCell& i) {
         i = TypeInfosCell::CreateNombre(static_cast<double>(n) * 1.25 - 3, n % 3 == 0 ? 0 : 2);
         return true;
       }},
      {u"Dates"_qs,
       [](Cardinal n, TypeInfosCell& i) {
         i = TypeInfosCell::CreateDate(EncodeDate(2024, 1, 1) + n, n % 2 == 0 ? dfAnnee4Digits : TypeDateTimeFormat());
         return true;
       }},
      {u"Valeurs"_qs,
       [&](Cardinal n, TypeInfosCell& i) {
         switch (n % 4) {
           case 0: i = TypeInfosCell::CreateValTexte(n * 0.5, u"%"_qs, QString::number(n * 0.5) + u"%"_qs, 1); break;
           case 1: i = TypeInfosCell::CreateMail(u"a.b@c.fr"_qs); break;
           case 2: i = TypeInfosCell::CreateLink(u"http://x/"_qs + texte(n)); break;
           default: i = TypeInfosCell::CreateTime(0.25 + n / 100.0); break;
         }
         return true;
       }},
      {u"Mixte"_qs,
       [&](Cardinal n, TypeInfosCell& i) {
         switch (n) {
           case 6: i = TypeInfosCell::CreateCoche(csCocheVerteAvecCadre, false); break;
           case 7: i = TypeInfosCell::CreateTel(u"33"_qs, u"0102"_qs); break;
           case 8: i = TypeInfosCell::CreateHtmlStd(u"<b>gras</b> \"x\""_qs); break;
           case 9: i = TypeInfosCell::CreateTotal(42, 0, tsDarkTotal); break;
           case 10:
             i = TypeInfosCell::CreateOrvaFontInfos(glyphe, kAlignementGauche, kAlignementCentre, u"g l"_qs,
                                                    kAlignementGauche);
             break;
           case 11:
             i = TypeInfosCell::CreateImage(u"CocheVerte"_qs, kAlignementGauche, u"image"_qs, kAlignementCentre,
                                            QString(), kAlignementGauche);
             break;
           default:
             i = TypeInfosCell::CreateStd(texte(n), kAlignementGauche, QString());
             if (n == 12) i.FLeftPictures.push_back(TPictureInfo::CreateOrvaFont(glyphe, kAlignementCentre));
             break;
         }
         return true;
       }},
      {u"Peinte"_qs,
       [&](Cardinal n, TypeInfosCell& i) {
         // Every third article is left to painting, even in the grid that reads descriptions, so
         // one column mixes both ways.
         if (n % 3 == 0) return false;
         i = TypeInfosCell::CreateStd(texte(n), kAlignementGauche, QString());
         return true;
       }},
      {u"Erreur"_qs,
       [&](Cardinal n, TypeInfosCell& i) {
         // The exports below run with no try around them, so this exception must stay inside the
         // grid and give the same field whether the cell is read or painted.
         if (n == 5) throw Exception(u"description"_qs);
         i = TypeInfosCell::CreateStd(texte(n + 1), kAlignementDroite, QString());
         return true;
       }},
      {u"Vide"_qs, [](Cardinal, TypeInfosCell&) { return true; }},
      {u"Cachee"_qs,
       [](Cardinal n, TypeInfosCell& i) {
         i = TypeInfosCell::CreateStd(u"cach\u00e9e %1"_qs.arg(n), kAlignementGauche, QString());
         return true;
       }},
  };
  for (const bool groupes : {false, true}) {
    SCOPED_TRACE(groupes ? "groupes" : "liste simple");
    test::TTableAffichageEssai* table = nullptr;
    test::TTableCumulEssai* cumuls = nullptr;
    IInterfaceurListe* interfaceur = nullptr;
    int32_t lignes = 0;
    if (groupes) {
      cumuls = test::TTableCumulEssai::Creer({3, 5});
      interfaceur = cumuls->Interfaceur();
      lignes = cumuls->NombreLignes();
    } else {
      table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(30));
      interfaceur = table->Interfaceur();
      lignes = table->NombreLignes();
    }
    std::array<QStringList, 2> exports;
    std::array<int64_t, 2> peintes{};
    for (int k = 0; k < 2; ++k) {
      // Declared before the grid, so that it is destroyed after it.
      test::TPanneauListeEssai panneau;
      TOrvaneListe liste(nullptr, &panneau);
      for (const TColonne& c : colonnes) {
        auto colonne = std::make_unique<TColonneDecrite>();
        colonne->CreateLargeur(c.Nom, 80, {});
        colonne->Decrire = c.Decrire;
        liste.AjouterColonne(colonne.release());
      }
      liste.SetColonneVisible(u"Cachee"_qs, false);
      liste.SetFixedCols(0);
      liste.SetInterfaceur(interfaceur);
      liste.SetNombreLignes(lignes);
      // Hides the third data row, in both grids alike.
      liste.SetRowHeights(liste.FixedRows() + 2, 0);
      liste.resize(600, 300);
      // The handler does nothing; its presence alone makes the grid paint each cell instead of
      // reading its description.
      if (k == 1) liste.SetOnDrawCell([](QObject*, int32_t, int32_t, QRect&, TListVelmoDrawState) {});
      int32_t colonnesExport = 0;
      exports[k] = liste.ExporterLignesCSV(u' ', &liste, nullptr, colonnesExport);
      exports[k] += liste.ExporterLignesCSV(u'\t', &liste, nullptr, colonnesExport);
      // The count covers both exports, the one with spaces and the one with tabs.
      peintes[k] = liste.NombreDrawCell();
      // Both grids use the same data source in turn, so each lets go of it before the table is
      // freed after the loop.
      liste.LibererInterfaceur();
    }
    if (table) table->Free();
    if (cumuls) cumuls->Free();
    EXPECT_EQ(exports[0], exports[1]);
    // Each export gives one title line and one line per row except the hidden one: 1 + lignes - 1,
    // so lignes, and twice that for the two delimiters.
    ASSERT_EQ(exports[0].size(), 2 * lignes);  // a title row, less the hidden row
    EXPECT_FALSE(exports[0].join(u'|').contains(u"cach"_qs));
    // Two equal exports could both have lost their texts; this makes sure that a quoted one came
    // through.
    EXPECT_TRUE(exports[0].join(u'|').contains(u"\"dit \"\"non\"\"\""_qs));
    // The members' cells were read without painting (most of the cells without groups).
    EXPECT_LT(peintes[0] * (groupes ? 1 : 2), peintes[1]);
  }
}

}  // namespace
}  // namespace orvane
