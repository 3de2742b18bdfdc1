/*
 * Keeps up to two sort criteria for a grid and carries each change through to the re-sorted lines.
 * A column asked for by number or name passes through SetNumeroColonne, which settles on an
 * acceptable column; a menu choice goes from ClicMenuTri straight to AppliquerTri. AppliquerTri
 * notes selection and line heights by article, has the panel's hook sort, then puts both back by
 * article, because a line number means another article afterwards. The criteria hold a plain
 * pointer to the panel that owns them and reach the grid through it.
 */
#include "ui/lists/grille/curseur_tri.h"

#include "application/skin/couleur.h"
#include "foundation/base/format.h"
#include "tables/index_xi.h"
#include "tables/interfaceur_liste.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/forms/menus/menu_contextuel.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QAction>
#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_map>

namespace orvane {

// --- TCurseurTri

void TCurseurTri::SetNumeroColonne(int32_t valeur) {
  if (!FOvSkinListe) return;
  TOrvaneListe* grille = FOvSkinListe->GrilleTri();
  if (!grille || valeur < 1 || valeur > grille->NombreColonnes()) return;
  int32_t cible = valeur;
  if (!FOvSkinListe->EstColonneAcceptable(*this, valeur)) {
    const int32_t position = grille->GetRangColonneParNumero(valeur);
    if (position > 0) {
      const auto accepte = [&](int32_t rang) {
        const int32_t numero = grille->GetNumeroColonneOrdonnee(rang);
        return numero > 0 && FOvSkinListe->EstColonneAcceptable(*this, numero) &&
               FOvSkinListe->AutoriserTri(0, 0, grille->GetNomColonne(numero));
      };
      cible = 0;
      // Goes down from the column's own position before going up: at position 4 of 6 the order is
      // 4, 3, 2, 1, then 5, 6. The cible == 0 test ends both loops at the first hit.
      for (int32_t rang = position; rang >= 1 && cible == 0; --rang)
        if (accepte(rang)) cible = grille->GetNumeroColonneOrdonnee(rang);
      for (int32_t rang = position + 1; rang <= grille->NombreColonnes() && cible == 0; ++rang)
        if (accepte(rang)) cible = grille->GetNumeroColonneOrdonnee(rang);
      // No acceptable column: the criterion stays where it was, so that two
      // criteria never end on one column.
      if (cible == 0) return;
    }
  }
  // Asking again for the current column sorts nothing and keeps its direction, which is what lets
  // RevaliderTris call this freely.
  if (cible != FNumeroColonne) FOvSkinListe->AppliquerTri(*this, cible, 1);
}

QString TCurseurTri::NomColonne() const {
  TOrvaneListe* grille = FOvSkinListe ? FOvSkinListe->GrilleTri() : nullptr;
  return grille && FNumeroColonne > 0 ? grille->GetNomColonne(FNumeroColonne) : QString();
}

void TCurseurTri::SetNomColonne(const QString& nom) {
  TOrvaneListe* grille = FOvSkinListe ? FOvSkinListe->GrilleTri() : nullptr;
  if (!grille) return;
  const int32_t numero = grille->GetNumeroColonne(nom);
  // The -1 fails the range test in SetNumeroColonne, so an unknown name leaves the criterion
  // unchanged.
  SetNumeroColonne(numero > 0 ? numero : -1);
}

// --- TPanneauTri

TPanneauTri::TPanneauTri() = default;

// The menu also belongs to a widget that may have gone first; the QPointer is then null and the
// delete does nothing.
TPanneauTri::~TPanneauTri() { delete FMenuTri.data(); }

void TPanneauTri::SetNombreTris(int32_t nombre) {
  nombre = std::clamp(nombre, 0, 2);
  if (nombre != FNombreTris) {
    FNombreTris = nombre;
    // Called only for its side effect of making the criterion when it is missing.
    for (int32_t rang = 1; rang <= nombre; ++rang) CurseurTri(rang);
    RepeindreFixes();
    InvaliderPanneau();
  }
  ConstruireMenuTri();
}

void TPanneauTri::LibererCriteres() {
  for (auto& curseur : FCurseursTri) curseur.reset();
}

void TPanneauTri::DefinirSensCritere(int32_t rang, int32_t sens) {
  if (TCurseurTri* curseur = CurseurTriExistant(rang)) curseur->FSensTri = sens < 0 ? -1 : 1;
}

TCurseurTri* TPanneauTri::CurseurTri(int32_t rang) {
  if (rang < 1 || rang > 2) return nullptr;
  std::unique_ptr<TCurseurTri>& curseur = FCurseursTri[static_cast<size_t>(rang - 1)];
  if (!curseur) {
    curseur = std::make_unique<TCurseurTri>();
    curseur->Init(rang, this);
  }
  return curseur.get();
}

TCurseurTri* TPanneauTri::CurseurTriExistant(int32_t rang) const {
  return rang == 1 || rang == 2 ? FCurseursTri[static_cast<size_t>(rang - 1)].get() : nullptr;
}

QString TPanneauTri::GetNomColonneTri(int32_t rang) const {
  const TCurseurTri* curseur = CurseurTriExistant(rang);
  return curseur ? curseur->NomColonne() : QString();
}

void TPanneauTri::SetNomColonneTri(int32_t rang, const QString& nom) {
  if (TCurseurTri* curseur = CurseurTri(rang)) curseur->SetNomColonne(nom);
}

int32_t TPanneauTri::CritereTri(const QString& nomColonne) const {
  for (int32_t rang = 1; rang <= FNombreTris; ++rang) {
    const TCurseurTri* curseur = CurseurTriExistant(rang);
    // A criterion without a column has an empty name, so the number is tested first; otherwise an
    // empty nomColonne would match it.
    if (curseur && curseur->NumeroColonne() > 0 && curseur->NomColonne() == nomColonne) return rang;
  }
  return -1;
}

bool TPanneauTri::EstColonneAcceptable(const TCurseurTri& curseur, int32_t numero) {
  // 3 - rank gives the other rank (1 gives 2, 2 gives 1). The lookup does not create that
  // criterion.
  const TCurseurTri* autre = FNombreTris == 2 ? CurseurTriExistant(3 - curseur.NumeroTri()) : nullptr;
  if (autre && numero == autre->NumeroColonne()) return false;
  if (EstColonneFixeDroite(numero)) return true;
  TOrvaneListe* grille = GrilleTri();
  return grille && grille->ColonneAfficheeParNumero(numero);
}

// Rank 1 goes first, and AppliquerTri stores its new column at once, so rank 2 is checked against
// the column rank 1 has just taken.
void TPanneauTri::RevaliderTris() {
  for (int32_t rang = 1; rang <= FNombreTris; ++rang)
    if (TCurseurTri* curseur = CurseurTriExistant(rang)) curseur->SetNumeroColonne(curseur->NumeroColonne());
}

namespace {

// The lines' articles in their order; empty without a data source.
std::vector<Cardinal> NumerosDesLignes(TOrvaneListe& grille) {
  IInterfaceurListe* interfaceur = grille.Interfaceur();
  // Returned by value: the list taken before a sort must keep the old order while the index
  // changes.
  TIndexComparaison_* index = interfaceur ? interfaceur->GetIndexTri() : nullptr;
  return index ? index->Numeros() : std::vector<Cardinal>();
}

// The heights that differ from the default, by article.
class THauteursParArticle {
 public:
  void Noter(Cardinal numero, int32_t hauteur) { FHauteurs.emplace(numero, hauteur); }
  bool Vide() const { return FHauteurs.empty(); }
  // The remembered height, -1 when none.
  int32_t Hauteur(Cardinal numero) const {
    const auto it = FHauteurs.find(numero);
    return it == FHauteurs.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<Cardinal, int32_t> FHauteurs;
};

}  // namespace

void TPanneauTri::AppliquerTri(TCurseurTri& curseur, int32_t colonne, int32_t sens) {
  // Stored before the early returns, so the criterion remembers its column and direction even when
  // nothing can be sorted yet.
  curseur.FNumeroColonne = colonne;
  curseur.FSensTri = sens;
  if (FNombreTris <= 0) return;
  TOrvaneListe* grille = GrilleTri();
  if (!grille) return;
  grille->ViderInfosCellules();
  const int32_t nombreLignes = grille->NombreLignes();
  // Also serves as a flag: it stays empty when lines could not be matched to articles, and the end
  // of the method then applies the search filter instead of restoring.
  std::optional<THauteursParArticle> hauteurs;
  std::vector<Cardinal> selection;
  {
    const std::vector<Cardinal> numeros = NumerosDesLignes(*grille);
    // numeros[ligne - 1] is the article of a line only if there is one number per line; a
    // different count would pair heights with the wrong articles or read past the end.
    if (!numeros.empty() && static_cast<int32_t>(numeros.size()) == nombreLignes) {
      selection = grille->GetArticlesSelectionnes();
      hauteurs.emplace();
      if (grille->AvecTableHauteurs()) {
        const int32_t defaut = grille->DefaultRowHeight();
        for (int32_t ligne = 1; ligne <= nombreLignes; ++ligne) {
          const int32_t h = grille->GetRowHeights(grille->RowDeLigne(ligne));
          if (h != defaut) hauteurs->Noter(numeros[static_cast<size_t>(ligne - 1)], h);
        }
      }
    }
  }
  // The directions are read, one slot changed and the whole set written back, so the other
  // criterion keeps its own. This comes before TrierColonnes, so that the sort finds the new
  // direction.
  if (IInterfaceurListe* interfaceur = grille->Interfaceur()) {
    TypeSensTris sensTris = interfaceur->GetSensTris();
    sensTris[static_cast<size_t>(curseur.FNumeroTri - 1)] = static_cast<int8_t>(sens < 0 ? -1 : 1);
    interfaceur->SetSensTris(sensTris);
  }
  const TCurseurTri* c1 = CurseurTriExistant(1);
  const TCurseurTri* c2 = CurseurTriExistant(2);
  // After a menu choice that moved a column between criteria both ranks have changed, so the hook
  // gets 1 | 2 = 3; otherwise just the bit of this rank, for instance 2 for rank 2.
  const bool inversion = FNombreTris == 2 && ((c1 && c1->FInversionPopup) || (c2 && c2->FInversionPopup));
  TrierColonnes(inversion ? static_cast<TypeTrisChanges>(TriChange(1) | TriChange(2)) : TriChange(curseur.FNumeroTri));
  RepeindreFixes();
  if (hauteurs) {
    // Read again after the sort: the same articles may now stand on other lines, and their number
    // may have changed.
    const std::vector<Cardinal> numeros = NumerosDesLignes(*grille);
    if (numeros.empty() || static_cast<int32_t>(numeros.size()) != grille->NombreLignes()) {
      AppliquerFiltreRecherche();
    } else {
      BloquerDispositionTri();
      // Releases the layout lock when this block is left, by an exception too, and before the
      // panel is invalidated below.
      struct TFin {
        TPanneauTri& panneau;
        ~TFin() { panneau.DebloquerDispositionTri(); }
      } fin{*this};
      if (!hauteurs->Vide() || grille->AvecTableHauteurs()) {
        const int32_t defaut = grille->DefaultRowHeight();
        const bool recherche = RechercheOuverte();
        std::vector<int32_t> table(static_cast<size_t>(grille->RowCount()), defaut);
        // Fixed rows carry no article, so their heights are copied as they are; without this they
        // would fall back to the default.
        for (int32_t row = 0; row < grille->FixedRows(); ++row)
          table[static_cast<size_t>(row)] = grille->GetRowHeights(row);
        for (size_t i = 0; i < numeros.size(); ++i) {
          const int32_t h = hauteurs->Hauteur(numeros[i]);
          if (h < 0) continue;
          const int32_t ligne = static_cast<int32_t>(i) + 1;
          table[static_cast<size_t>(grille->RowDeLigne(ligne))] = h;
          if (recherche) MemoriserHauteurRecherche(ligne, h);
        }
        grille->SetHauteursLignes(std::move(table));
      }
      // Emptied first, so that the articles noted before the sort are put back on a blank
      // selection.
      grille->ViderSelection();
      grille->SetArticlesSelectionnes(selection);
    }
  } else {
    AppliquerFiltreRecherche();
  }
  InvaliderPanneau();
  grille->update();
}

namespace {

// A square of the menu's check-mark height on the menu's colour (its
// transparent colour), an arrow up (ascending) or down in the middle.
QIcon ImageItemTri(int32_t rang, int32_t sens) {
  const int32_t cote = std::max(HauteurCocheMenu(), 3);
  // With a side of 15 the arrow measures 10 and is drawn from x = 2, y = 5. The minimum side of 3
  // keeps its size at 2 or more.
  const int32_t fleche = cote * 2 / 3;
  const QColor fond = CouleurQt(clMenu);
  QImage image(cote, cote, QImage::Format_ARGB32);
  image.fill(fond);
  {
    // The inner block ends the painter before the image is converted to a pixmap.
    QPainter peintre(&image);
    TCanvas canvas(peintre);
    const TColor couleur = rang == 1 ? clBlack : clWhite;
    DrawArrow(canvas, (cote - fleche) / 2, fleche / 2, fleche, sens < 0 ? kFlecheBas : kFlecheHaut, couleur, couleur);
  }
  QPixmap pixmap = QPixmap::fromImage(image);
  // The mask hides the pixels that have exactly the fill colour, so image.fill and this call must
  // use the same fond.
  pixmap.setMask(pixmap.createMaskFromColor(fond, Qt::MaskInColor));
  return QIcon(pixmap);
}

}  // namespace

void TPanneauTri::ConstruireMenuTri() {
  if (FNombreTris <= 1) return;
  if (!FMenuTri) FMenuTri = new TOvPopupMenu(ProprietaireMenuTri());
  // The menu object is reused, so its old items go before the new ones are added.
  FMenuTri->clear();
  TOrvaneListe* grille = GrilleTri();
  const bool avecSource = grille && grille->Interfaceur();
  const auto ajouter = [&](const QString& libelle, int32_t rang, int32_t sens) {
    QAction* item = FMenuTri->addAction(ImageItemTri(rang, sens), libelle);
    item->setData(sens < 0 ? -rang : rang);
    // The menu is the connection's context, and the panel's destructor deletes it, so the captured
    // this is not called after the panel has gone. The tag is captured by value because rang and
    // sens end with the call.
    QObject::connect(item, &QAction::triggered, FMenuTri.data(),
                     [this, tag = sens < 0 ? -rang : rang] { ClicMenuTri(tag); });
  };
  for (int32_t rang = 1; rang <= 2; ++rang) {
    if (avecSource) {
      ajouter(Format(STriCroissant, {rang}), rang, 1);
      ajouter(Format(STriDecroissant, {rang}), rang, -1);
    } else {
      ajouter(Format(STriRang, {rang}), rang, 1);
    }
  }
}

void TPanneauTri::ClicMenuTri(int32_t tag) {
  const int32_t rang = std::abs(tag);
  if (rang != 1 && rang != 2) return;
  const int32_t sens = tag < 0 ? -1 : 1;
  TCurseurTri* curseur = CurseurTri(rang);
  TCurseurTri* autre = CurseurTri(3 - rang);
  bool echange = false;
  // A swap keeps the two criteria off one column. With rank 1 on column 3 and rank 2 on column 5,
  // choosing rank 1 for column 5 gives 3 to rank 2 here, then AppliquerTri gives 5 to rank 1. The
  // old column must be read before that call overwrites it.
  if (autre->FNumeroColonne == FColonneTriCliquee) {
    autre->FNumeroColonne = curseur->FNumeroColonne;
    autre->FInversionPopup = true;
    echange = true;
  }
  // Choosing the column and direction already in force does not sort again.
  if (echange || curseur->FNumeroColonne != FColonneTriCliquee || curseur->FSensTri != sens)
    AppliquerTri(*curseur, FColonneTriCliquee, sens);
}

void TPanneauTri::AfficherMenuTri(const QPoint& pointEcran) {
  if (!FMenuTri) ConstruireMenuTri();
  // Still null when fewer than two criteria are used, since ConstruireMenuTri then makes no menu;
  // nothing is shown.
  if (FMenuTri) FMenuTri->Popup(pointEcran);
}

}  // namespace orvane
