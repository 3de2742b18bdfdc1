#include "serialisation/typeinfo/comparateur_champs.h"

#include "foundation/text/comparaisons.h"

namespace orvane {

namespace {

// Strings ignoring case and accents, in the program's locale.
int32_t ComparerTexteSansCasseNiAccents(const void* a, const void* b) {
  return ComparerChainesSansCasseNiAccents(*static_cast<const QString*>(a), *static_cast<const QString*>(b));
}

}  // namespace

QString TypeComparateur::ToString() const {
  if (!FField) return QStringLiteral("(nil)");
  return FInverse ? u'!' + FField->NomChamp() : FField->NomChamp();
}

TComparateurChamps::TComparateurChamps(const QStringList& champs, const TInfosChamps* infosChamps)
    : FNbChamps(static_cast<int32_t>(champs.size())) {
  FComparateurs.resize(static_cast<size_t>(champs.size()));
  for (qsizetype i = 0; i < champs.size(); ++i) {
    TypeComparateur& entree = FComparateurs[static_cast<size_t>(i)];
    QString nom = champs[i];
    if (nom.startsWith(u'!')) {
      entree.FInverse = true;
      nom.remove(0, 1);
    }
    const bool sansCasseNiAccents = nom.endsWith(u'^');
    if (sansCasseNiAccents) nom.chop(1);
    entree.FField = TInfosChamps::GetInfoChamp(infosChamps, nom);
    if (!entree.FField) {
      FNbChamps = 0;
      throw EExceptionErreurCreationIndex(SIndexChampInexistant, {nom});
    }
    if (sansCasseNiAccents && entree.FField->TypeKind() == TypeGenre::Chaine) {
      entree.FComparateur = Creer<TComparateurNonTypeFoncComparaison>(&ComparerTexteSansCasseNiAccents);
    } else {
      entree.FComparateur = entree.FField->Comparateur();
    }
    entree.FOffset = entree.FField->Offset();
    if (!entree.FComparateur) {
      FNbChamps = 0;
      throw EExceptionErreurCreationIndex(SIndexSansComparateur, {nom});
    }
  }
}

TComparateurChamps::TComparateurChamps(std::span<const TInfoChamp* const> champs)
    : FNbChamps(static_cast<int32_t>(champs.size())) {
  FComparateurs.reserve(champs.size());
  for (const TInfoChamp* champ : champs) {
    if (!champ || !champ->Comparateur()) {
      FNbChamps = 0;
      throw EExceptionErreurCreationIndex(SIndexSansComparateur,
                                          {champ ? champ->NomChamp() : QStringLiteral("(nil)")});
    }
    FComparateurs.push_back(TypeComparateur{champ, champ->Offset(), champ->Comparateur(), false});
  }
}

std::vector<const TInfoChamp*> TComparateurChamps::GetChamps() const {
  std::vector<const TInfoChamp*> champs;
  champs.reserve(FComparateurs.size());
  for (const TypeComparateur& c : FComparateurs) champs.push_back(c.FField);
  return champs;
}

QString TComparateurChamps::ToString() const {
  QStringList textes;
  for (const TypeComparateur& c : FComparateurs) textes.append(c.ToString());
  return u'[' + textes.join(u", "_qs) + u']';
}

}  // namespace orvane
