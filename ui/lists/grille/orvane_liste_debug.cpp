// The builders' aids of the grid: the HTML source buttons of the HTML
// cells, the cell information table, the spy's commands and the
// description of the columns for the diagnostic tools.
#include "ui/lists/grille/orvane_liste_prive.h"

#include "application/parametres/options_orvane.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/css_html.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/html/debogueurs_html.h"
#include "ui/html/document_html.h"
#include "ui/lists/elements/controles_cellule.h"

#include <QTimer>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace orvane {

OV_TEXTE_RESSOURCE(SCommandeActiverEspion, "Activer espion structure peintures");
OV_TEXTE_RESSOURCE(SCommandeDesactiverEspion, "Désactiver espion structure peintures");
OV_TEXTE_RESSOURCE(SCommandePireCellule, "ClampInView pire cellule");
OV_TEXTE_RESSOURCE(SHintSourceHtml, "Voir le source HTML de la cellule");

namespace {

// The icon-font glyph of the source buttons.
constexpr uint32_t kGlypheSourceHtml = 61832;

// Where the source form was last, from one edit to the next.
QRect gRectSourceHtml;

QString EnTete(const QString& texte) {
  return u"<tr><th colspan=\"2\" style=\"font-weight: bold; background-color: gray; color: white;\">%1</th></tr>"_qs
      .arg(texte);
}
// Both arguments go in unescaped, so markup such as the <br/> from CoinsRect still works; callers
// must pass column texts through EchapperHTML first. The two-argument arg() replaces both places
// in one pass, so a "%2" inside nom stays as it is.
QString Paire(const QString& nom, const QString& valeur) {
  return u"<tr><td>%1</td><td>%2</td></tr>"_qs.arg(nom, valeur);
}
// QRect::right() and bottom() give the last pixel inside, hence the + 1 to print the edge just
// past it. A rectangle with left 10 and width 5 has right() 14 and prints 15.
QString CoinsRect(const QRect& r) {
  return u"LeftTop(%1,%2)<br/>RightBottom(%3,%4)"_qs.arg(r.left()).arg(r.top()).arg(r.right() + 1).arg(r.bottom() + 1);
}
QString Booleen(bool valeur) { return valeur ? u"True"_qs : u"False"_qs; }

// The column's class name without its namespace.
QString NomClasse(const TAbstractInfoColonne& colonne) {
  const char* brut = typeid(colonne).name();
  int etat = 0;
  // __cxa_demangle allocates its result with malloc, so the unique_ptr must release it with
  // std::free, not delete. When it fails, etat is not 0 and the raw typeid name is shown instead.
  std::unique_ptr<char, void (*)(void*)> lisible(abi::__cxa_demangle(brut, nullptr, nullptr, &etat), std::free);
  QString nom = QString::fromLatin1(etat == 0 && lisible ? lisible.get() : brut);
  const qsizetype fin = nom.lastIndexOf(u"::"_qs);
  return fin >= 0 ? nom.mid(fin + 2) : nom;
}

QString NomDessinCumul(TypeDessinCumul dessin) {
  // Indexed by the enum's value, so the strings must stay in the order of TypeDessinCumul. A value
  // above dcCustom is printed as a number rather than read past the table.
  static const char* const kNoms[] = {"dcLigne", "dcLigneCustom", "dcTitre", "dcCellule", "dcCustom"};
  return dessin <= dcCustom ? QString::fromLatin1(kNoms[dessin]) : QString::number(dessin);
}

QString NomTypeDrawCell(TypeInfosCell::TypeDrawCell genre) {
  // Same rule as kNoms in NomDessinCumul: a new TypeDrawCell value needs its name at the same
  // position here, and the bound below must follow the last one.
  static const char* const kNoms[] = {"dwDefault",   "dwTexte",    "dwNombre", "dwDate",  "dwTime",  "dwTotal",
                                      "dwImage",     "dwOrvaFont", "dwHtml",   "dwDuree", "dwCoche", "dwValTexte",
                                      "dwPicsCombi", "dwTel",      "dwMail",   "dwLink"};
  return genre <= TypeInfosCell::dwLink ? QString::fromLatin1(kNoms[genre]) : QString::number(genre);
}

}  // namespace

// Each static_cast gives the address of the matching base part, which can differ between
// interfaces; storing plain this would hand out the wrong pointer. IInterface always gets the
// IInfoDebug part, so a caller sees a single identity. An unknown IID sets the result to null.
int32_t TOrvaneListe::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IInfoDebug::IID || iid == IInterface::IID) {
    *objet = static_cast<IInfoDebug*>(this);
    return S_OK;
  }
  if (iid == ICommandesDebug::IID) {
    *objet = static_cast<ICommandesDebug*>(this);
    return S_OK;
  }
  if (iid == IDrawControlManager::IID) {
    *objet = static_cast<IDrawControlManager*>(this);
    return S_OK;
  }
  *objet = nullptr;
  return E_NOINTERFACE;
}

// --- HTML source buttons

void TOrvaneListe::Prive::SupprimerBoutonsSourceHtml() {
  FGrille.SupprimerDrawControlsDeClasse(typeid(THtmlDebugButton));
}

void TOrvaneListe::Prive::CreerBoutonsSourceHtml() {
  if (!OptionsLibrairies().debug) return;
  const int32_t cote = FGeometrie.DefaultRowHeight;
  for (THtmlDocument* document : FGrille.FHtmlDocs) {
    auto bouton = std::make_unique<THtmlDebugButton>(&FGrille, document);
    // The canvas for the controls may not exist yet; the button then gets null for both canvases.
    TCanvas* canvas = FGrille.FCanvasControles ? &*FGrille.FCanvasControles : nullptr;
    bouton->SetCanvases(canvas, canvas);
    bouton->SetName(u"DebugHtml"_qs);
    bouton->SetHint(SHintSourceHtml.Charger());
    bouton->SetGlyph(kGlypheSourceHtml, cote);
    const QRect boite = document->PremiereBoite();
    bouton->SetVisible(true);
    // A square one default row high, set in the top right corner of the document's first box. With
    // a box from 0 to 199 and a side of 20, the button starts at 199 + 1 - 20 = 180 and ends at
    // 199.
    bouton->SetBounds(QRect(boite.right() + 1 - cote, boite.top(), cote, cote));
    // The form is modal: it opens once the click is over (the buttons go at the next pass).
    bouton->OnClick = [this, document](TDrawControl*) {
      // The grid is the timer's context object, so the call is dropped if the grid dies first. The
      // document is captured as a bare pointer and may be gone by then; EditerSourceHtml checks it
      // before using it.
      QTimer::singleShot(0, &FGrille, [this, document] { FGrille.EditerSourceHtml(document); });
    };
    // Registered before the move below, which leaves bouton empty. From then on FDrawControls owns
    // the button.
    FGrille.EnregistrerDrawControl(bouton.get(), TypeZoneControle::Cellule);
    FGrille.FDrawControls.push_back(std::move(bouton));
  }
}

// The pointers returned are still owned by FDrawControls and hold only as long as the buttons do.
std::vector<TDrawControl*> TOrvaneListe::BoutonsSourceHtml() const {
  std::vector<TDrawControl*> boutons;
  for (const std::unique_ptr<TDrawControl>& controle : FDrawControls)
    if (dynamic_cast<const THtmlDebugButton*>(controle.get())) boutons.push_back(controle.get());
  return boutons;
}

void TOrvaneListe::OnShowSourceButtonClick(TDrawControl* bouton) {
  if (const auto* source = dynamic_cast<const THtmlDebugButton*>(bouton)) EditerSourceHtml(source->Document);
}

// The pointer is only compared with the entries of FHtmlDocs until it is found there, so a stale
// one is dropped without being dereferenced. Nothing opens either when the debug option is off or
// no extension supplies the form.
void TOrvaneListe::EditerSourceHtml(THtmlDocument* document) {
  if (!document || !OptionsLibrairies().debug ||
      std::find(FHtmlDocs.begin(), FHtmlDocs.end(), document) == FHtmlDocs.end())
    return;
  IPtr<IInstanciateurMemoDebugger> fabrique;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(fabrique) || !fabrique) return;
  const IPtr<IHTMLMemoDebug> memo = fabrique->Creer(this);
  if (!memo) return;
  memo->ShowSource(document->HTMLString(), gRectSourceHtml, [this, document](const QString& html) {
    // The document may have gone while the form was open.
    if (std::find(FHtmlDocs.begin(), FHtmlDocs.end(), document) == FHtmlDocs.end()) return;
    document->SetHTMLString(html);
    update();
  });
}

// --- Cell information table

QString TOrvaneListe::InfosDebugCellule(int32_t x, int32_t y) {
  QString html = u"<table style=\"border: 1px black solid; font-family: courier new; font-size: 8pt;\">"_qs;
  html += EnTete(u"Liste"_qs);
  html += Paire(u"Pos"_qs, u"X %1, Y %2"_qs.arg(x).arg(y));
  const TListCoord cellule = MouseCoord(x, y);
  html += Paire(u"Coord"_qs, u"Col %1, Row %2"_qs.arg(cellule.X).arg(cellule.Y));
  const QImage& bitmap = Bitmap();
  // The point is in widget units and the bitmap in device pixels. At a ratio of 2, (10, 20) reads
  // pixel (20, 40).
  const QPoint pixel = QPointF(QPointF(x, y) * bitmap.devicePixelRatio()).toPoint();
  // A point outside the bitmap is shown as colour 0 instead of being read.
  const QRgb rgb = bitmap.valid(pixel) ? bitmap.pixel(pixel) : 0;
  // The mask removes the alpha byte that QRgb keeps in its top eight bits.
  html += Paire(u"Color"_qs, DescriptionCouleur(CouleurRGB(rgb & 0xFFFFFF)));
  // The coordinate can fall outside the grid, and CellRect, GetColWidths and InfosCumulCellule are
  // called only for a real cell.
  const bool valide =
      cellule.X >= 0 && cellule.X < d->FGeometrie.ColCount && cellule.Y >= 0 && cellule.Y < d->FGeometrie.RowCount;
  if (valide) {
    html += Paire(u"Cell"_qs, CoinsRect(CellRect(cellule.X, cellule.Y, false)));
    html += Paire(u"ColWidth"_qs, QString::number(GetColWidths(cellule.X)));
  }
  // The column is found from x alone, so its section can appear even where the row is not valid,
  // for example below the last row.
  if (TAbstractInfoColonne* colonne = ColonneSousX(x)) {
    html += EnTete(u"Info colonne"_qs);
    html += Paire(u"Nom"_qs, EchapperHTML(colonne->Nom));
    html += Paire(u"ClassName"_qs, NomClasse(*colonne));
    html += Paire(u"Titre"_qs, EchapperHTML(colonne->TitreLong));
    html += Paire(u"Court"_qs, EchapperHTML(colonne->TitreCourt));
    html += Paire(u"Editable"_qs, Booleen(colonne->Editable()));
    html += Paire(u"Rect"_qs, CoinsRect(colonne->DisplayRect()));
    html += Paire(u"Numero"_qs, QString::number(colonne->Numero));
    html += Paire(u"Rang"_qs, QString::number(FColonnesOrdonnees.IndexOf(colonne)));
    TypeInfoCumul cumul;
    TypeInfosCell infos;
    if (valide && InfosCumulCellule(cellule.X, cellule.Y, cumul, infos)) {
      html += EnTete(u"Info cumuls"_qs);
      html += Paire(u"Level/LevelMax"_qs, u"%1/%2"_qs.arg(cumul.Level).arg(cumul.LevelMax));
      html += Paire(u"DessinCumul"_qs, NomDessinCumul(cumul.DessinCumul));
      html += Paire(u"TypeDrawCell"_qs, NomTypeDrawCell(infos.FDrawCell));
    }
  }
  html += u"</table>"_qs;
  return html;
}

void TOrvaneListe::AfficherInfosCellule(const QPoint& point) {
  // Shared because the overlay's drawing function keeps the document after this method has
  // returned.
  auto document = std::make_shared<THtmlDocument>();
  document->SetHTMLString(InfosDebugCellule(point.x(), point.y()));
  document->SetDocMargin(0);
  RestaurerEcran();
  QRect zone(0, 0, width(), height());
  if (TAbstractInfoColonne* colonne = ColonneSousX(point.x())) zone.setLeft(colonne->DisplayRect().left());
  TypeInfosDessinGrille infos;
  CalculerInfosDessin(infos);
  zone.setTop(infos.LimiteFixeV);
  // setLeft moved the left edge and kept the right one, which changed the width. The full grid
  // width is put back so that the table is laid out without being squeezed beside a column far to
  // the right.
  zone.setWidth(width());
  const QRect mesure = document->Mesurer(zone, doCalcSize);
  zone.setHeight(mesure.height());
  zone.setWidth(std::min(mesure.width(), zone.width()));
  // Brings the table back inside the grid. With a grid 800 wide, a column at 600 and a table of
  // 300, the zone ends at 899 and is moved to 500 to 799.
  if (zone.right() >= width()) zone.moveRight(width() - 1);
  // A column partly scrolled out on the left gives a negative edge. The width is already capped to
  // the grid's, so moving to 0 does not push the right side out.
  if (zone.left() < 0) zone.moveLeft(0);
  AjouterSurcouche(u"InfosCellule"_qs, zone, [document, zone](TCanvas canvas) { document->Draw(canvas, zone, {}); });
}

// --- Spy commands

std::unique_ptr<TDbgCommandList> TOrvaneListe::GetCommandesDebug() {
  auto commandes = std::make_unique<TDbgCommandList>();
  // One handler serves both switching commands: Tag 1 turns the spy on, 0 turns it off.
  const auto basculer = [this](const TDbgCommand& commande) {
    SetEspionStructurePeintures(commande.Tag > 0);
    update();
  };
  commandes->AddCommand(SCommandeActiverEspion.Charger(), basculer, 1, this);
  commandes->AddCommand(SCommandeDesactiverEspion.Charger(), basculer, 0, this);
  commandes->AddCommand(
      SCommandePireCellule.Charger(), [this](const TDbgCommand&) { ClampInViewPireCellule(); }, 0, this);
  return commandes;
}

void TEspionPeintures::ClampInViewPireCellule() {
  // The spy must be on while the cells are drawn, and it stays on afterwards. The maximum and the
  // cell are reset so that an earlier run cannot win.
  SetEspionStructurePeintures(true);
  FEspionMaximum = 0;
  FPireCellule = {-1, -1};
  {
    // Every cell painted through the capture: the dispatch keeps the worst one.
    const TGardeExportCSV capture(FGrille, meCSV);
    TypeInfosDessinGrille infos;
    FGrille.CalculerInfosDessin(infos);
    TOrvaneListe::TParcoursLignes parcours(FGrille.Panneau());
    for (int32_t row = 0; row < FGrille.Geometrie().RowCount; ++row) {
      // Fixed rows have no data line, so the line walk moves only for the others, once per row and
      // before its cells are drawn.
      if (row >= FGrille.Geometrie().FixedRows) parcours.Ligne({0, row});
      for (int32_t col = 0; col < FGrille.Geometrie().ColCount; ++col) {
        const QRect rectangle = FAcces.RectCelluleNonBornee(col, row);
        FGrille.SetCelluleExport(rectangle);
        FGrille.DrawCell(infos, col, row, rectangle, 0);
      }
    }
  }
  // Still the -1 set at the start: no cell was recorded, for instance in an empty grid.
  if (FPireCellule.X < 0) return;
  FGrille.RendreVisible(FPireCellule);
  // A worst cell in a fixed row is brought into view but selects nothing, as there is no line
  // behind it.
  if (FPireCellule.Y >= FGrille.Geometrie().FixedRows) {
    const int32_t ligne = FGrille.LigneDeRow(FPireCellule.Y);
    FGrille.SetLignesSelectionnees(std::span<const int32_t>(&ligne, 1));
  }
}

// Draws a single cell again in meInfosCell mode. FEspionNoms is cleared before the range check, so
// a cell outside the grid leaves the list empty rather than showing the previous cell's names.
void TEspionPeintures::ReafficherCelluleEspion(const TListCoord& cellule) {
  FEspionNoms.clear();
  if (cellule.X < 0 || cellule.X >= FGrille.Geometrie().ColCount || cellule.Y < 0 ||
      cellule.Y >= FGrille.Geometrie().RowCount)
    return;
  TypeInfosDessinGrille infos;
  FGrille.CalculerInfosDessin(infos);
  // The panel has to be on this cell before DrawCell runs; a grid without a panel skips the step.
  if (FGrille.Panneau()) FGrille.Panneau()->SurAvancer(cellule);
  const TGardeExportCSV capture(FGrille, meInfosCell);
  const QRect rectangle = FGrille.CellRect(cellule.X, cellule.Y, true);
  FGrille.SetCelluleExport(rectangle);
  FGrille.DrawCell(infos, cellule.X, cellule.Y, rectangle, 0);
}

// --- Description of the columns

QString TOrvaneListe::Prive::TableColonnesDebug(const std::vector<TAbstractInfoColonne*>& colonnes, int32_t premierRang,
                                                bool affichees) const {
  // No columns gives an empty string, not a table with only its heading row.
  if (colonnes.empty()) return {};
  QString html =
      u"<table border=\"1\"><tr><th>Rang</th><th>Numero</th><th>Nom</th><th>Long</th><th>Court</th>"
      "<th>DPI96</th><th>Largeur</th><th>LuePersistance</th><th>TInfoColonne</th><th>Rect</th></tr>"_qs;
  int32_t rang = premierRang;
  for (TAbstractInfoColonne* c : colonnes) {
    // Ranks start at 1 and column indexes at 0. With FixedCols at 1, rank 1 is fixed (0 < 1) and
    // rank 2 is not.
    const bool fixe = rang - 1 < FGeometrie.FixedCols;
    QString couleur;
    // Red for ToujoursVisible wins over the fixed text colour. For other columns couleur stays
    // empty and the row sets only its background, so each non-empty value must end with a
    // semicolon.
    if (c->ToujoursVisible) {
      couleur = u"color: red;"_qs;
    } else if (fixe) {
      couleur = u"color: %1;"_qs.arg(CouleurVersCSS(FGrille.CouleurTexteCellule(gdFixed, clNone)));
    }
    const QString fond = CouleurVersCSS(FGrille.CouleurFondCellule(fixe ? gdFixed : 0));
    QString classe = NomClasse(*c);
    classe.remove(u"TInfoColonne"_qs, Qt::CaseInsensitive);
    html += u"<tr style=\"%1background-color: %2;\">"_qs.arg(couleur, fond);
    html += u"<td>%1</td><td>%2</td>"_qs.arg(rang).arg(c->Numero);
    // The three texts are replaced in one call: with chained arg() calls, a column name containing
    // "%2" would take the place of the next value.
    html += u"<td>%1</td><td>%2</td><td>%3</td>"_qs.arg(EchapperHTML(c->Nom), EchapperHTML(c->TitreLong),
                                                        EchapperHTML(c->TitreCourt));
    html += u"<td>%1</td><td>%2</td><td>%3</td>"_qs.arg(c->LargeurDefautDPI96())
                .arg(c->Largeur)
                .arg(Booleen(c->LargeurLuePersistance()));
    html += u"<td>%1</td>"_qs.arg(EchapperHTML(classe));
    // Hidden columns have no place on screen, so DisplayRect is not asked for them.
    html += affichees ? u"<td>%1</td>"_qs.arg(RectToStringDbg(c->DisplayRect())) : u"<td>Null</td>"_qs;
    html += u"</tr>"_qs;
    ++rang;
  }
  html += u"</table>"_qs;
  return html;
}

std::unique_ptr<TypeDicoDebug> TOrvaneListe::GetInfosDebug() {
  auto dico = std::make_unique<TypeDicoDebug>();
  // Three cases: no column at all, columns described by info objects, or a grid that has columns
  // but no such objects, which gets the red notice.
  if (d->FGeometrie.ColCount == 0) {
    dico->AppendOrSetValueDbg(dgInfos, u"Aucune colonne"_qs);
  } else if (FColonnesCreation.Count() > 0) {
    std::vector<TAbstractInfoColonne*> visibles(FColonnesVisibles.Items().begin(), FColonnesVisibles.Items().end());
    std::vector<TAbstractInfoColonne*> cachees;
    // Keeps the order of FColonnesOrdonnees and takes only the columns absent from the visible
    // list, so no column is described twice.
    for (TAbstractInfoColonne* c : FColonnesOrdonnees.Items())
      if (FColonnesVisibles.IndexOf(c) < 0) cachees.push_back(c);
    dico->AppendOrSetValueDbg(dgInfosColonnes, u"Triées visibles<br>"_qs + d->TableColonnesDebug(visibles, 1, true));
    // Ranks carry on from the visible table: with 5 visible columns, the first hidden one is
    // numbered 6.
    dico->AppendOrSetValueDbg(
        dgInfosColonnes,
        u"Triées toutes<br>"_qs + d->TableColonnesDebug(cachees, static_cast<int32_t>(visibles.size()) + 1, false));
  } else {
    dico->AppendOrSetValueDbg(
        dgRecommande, u"<div style=\"color: red; font-weight: bold;\">Liste codée sans InfoColonnes !</div>"_qs);
  }
  update();
  return dico;
}

}  // namespace orvane
