/*
 * Stores text cells by position and reaches them by column name through FPositions. FColonneTri
 * picks the cell that ComparerContenus reads, so after it changes the lines keep their old ranks
 * until Trier rewrites them. LigneDeTexte searches by that same comparison and needs Trier to have
 * run since the last added line.
 */
#include "tables/table_affichage_debug.h"

#include <algorithm>

namespace orvane {

// Only the sort field is bound: with no parent or visible field the list is flat and its index has
// no filter.
TXiTableAffDebug::TXiTableAffDebug() { Configurer({}, {}, {}, u"FValeurTri"_qs, {}); }

void TXiTableAffDebug::DefinirColonnes(const QStringList& noms) {
  Vider();
  FNoms = noms;
  FPositions.clear();
  // A repeated name keeps its last position, as insert replaces the earlier one.
  for (int32_t i = 0; i < NombreColonnes(); ++i) FPositions.insert(FNoms[i], i);
  FColonneTri = 0;
}

Cardinal TXiTableAffDebug::AjouterLigne(const QStringList& valeurs) {
  TypeAffDebug ligne{};
  ligne.ValeurChamps.resize(static_cast<size_t>(NombreColonnes()));
  for (int32_t i = 0; i < NombreColonnes() && i < valeurs.size(); ++i)
    ligne.ValeurChamps[static_cast<size_t>(i)] = valeurs[i];
  return AjouterArticle(ligne);
}

void TXiTableAffDebug::Trier() {
  if (IChampTri* tri = GetMajTri()) tri->TrierEtNumeroter();
}

bool TXiTableAffDebug::TrierSurColonne(const QString& nom) {
  const int32_t position = PositionColonne(nom);
  if (position < 0) return false;
  FColonneTri = position;
  Trier();
  return true;
}

QString TXiTableAffDebug::TexteCellule(int32_t ligne, const QString& nomColonne) const {
  const int32_t position = PositionColonne(nomColonne);
  const TypeAffDebug* article = ArticleEnPlace(LigneEnNumero(ligne));
  if (!article || position < 0 || position >= static_cast<int32_t>(article->ValeurChamps.size())) return {};
  return article->ValeurChamps[static_cast<size_t>(position)];
}

int32_t TXiTableAffDebug::LigneDeTexte(const QString& texte) {
  TypeAffDebug cherche{};
  cherche.ValeurChamps.resize(static_cast<size_t>(NombreColonnes()));
  // Without columns the searched row has no cell to fill.
  if (FColonneTri < NombreColonnes()) cherche.ValeurChamps[static_cast<size_t>(FColonneTri)] = texte;
  // The first line not before the text, by halves of the order.
  int32_t bas = 1;
  int32_t haut = NombreLignes() + 1;
  // With Alpha, Beta, Delta and "Beta" sought, 1..4 narrows to 1..2, then to 2. "Zeta" ends at 4,
  // which the final min brings back to 3.
  while (bas < haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    const TypeAffDebug* article = ArticleEnPlace(LigneEnNumero(milieu));
    if (article && ComparerContenus(*article, cherche) < 0)
      bas = milieu + 1;
    else
      haut = milieu;
  }
  return std::min(bas, NombreLignes());
}

QString TXiTableAffDebug::TexteTri(const TypeAffDebug& ligne) const {
  return FColonneTri >= 0 && FColonneTri < static_cast<int32_t>(ligne.ValeurChamps.size())
             ? ligne.ValeurChamps[static_cast<size_t>(FColonneTri)]
             : QString();
}

int32_t TXiTableAffDebug::ComparerContenus(const TypeAffDebug& a, const TypeAffDebug& b) {
  // Texts are compared by character codes, not as numbers: "10" sorts before "9".
  return QString::compare(TexteTri(a), TexteTri(b), Qt::CaseInsensitive);
}

}  // namespace orvane
