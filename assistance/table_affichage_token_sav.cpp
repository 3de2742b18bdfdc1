/*
 * Names and titles the columns of the token list and gives its table the rules for deleting,
 * ordering and hiding tokens. The column enumerator serves as the index into one constant array,
 * so lookup by column and lookup by name read the same rows. SupprimerLignes rewrites the chosen
 * articles with the status supprime, which is what CalculerVisibiliteContenu tests, and ends with
 * Rafraichir, which recomputes visibility before order.
 */
#include "assistance/table_affichage_token_sav.h"

#include "foundation/text/comparaisons.h"

namespace orvane {

namespace {

struct TypeDescriptionColonneToken {
  const char16_t* Nom;
  const TexteRessource* Titre;
};

// The rows follow the order of TypeColonneListeTokenSAV, because the enumerator is the index. A
// new column needs its enumerator, kNombreColonnesTokenSAV, a row here and a case in
// ComparerContenus; a forgotten row would leave null pointers in the last element.
const TypeDescriptionColonneToken kColonnes[kNombreColonnesTokenSAV] = {
    {u"colGenre", &SColonneTokenGenre},
    {u"colNom", &SColonneTokenNom},
    {u"colPrenom", &SColonneTokenPrenom},
    {u"colValidite", &SColonneTokenValidite},
};

}  // namespace

QString NomColonneTokenSAV(TypeColonneListeTokenSAV colonne) {
  return QString::fromUtf16(kColonnes[static_cast<int32_t>(colonne)].Nom);
}

QString TitreColonneTokenSAV(TypeColonneListeTokenSAV colonne) {
  return kColonnes[static_cast<int32_t>(colonne)].Titre->Charger();
}

bool ColonneTokenSAVDeNom(const QString& nom, TypeColonneListeTokenSAV& colonne) {
  for (int32_t c = 0; c < kNombreColonnesTokenSAV; ++c)
    if (nom == QString::fromUtf16(kColonnes[c].Nom)) {
      // Written on a match alone: when the answer is false, the caller's variable keeps its former
      // value.
      colonne = static_cast<TypeColonneListeTokenSAV>(c);
      return true;
    }
  return false;
}

TTableAffTokenSAV::TTableAffTokenSAV() { Configurer(QString(), QString(), QString(), u"ChampTri"_qs, u"Visible"_qs); }

void TTableAffTokenSAV::Rafraichir() {
  if (IMajChampBool* visibilite = GetCalculVisibilite()) visibilite->Recalculer();
  if (IChampTri* tri = GetMajTri()) tri->TrierEtNumeroter();
}

int32_t TTableAffTokenSAV::SupprimerLignes(const std::vector<int32_t>& lignes) {
  // The lines name articles only before the first deletion reorders them.
  std::vector<Cardinal> numeros;
  // Number 0 stands for a line without an article, so such lines drop out here.
  for (const int32_t ligne : lignes)
    if (const Cardinal numero = LigneEnNumero(ligne)) numeros.push_back(numero);
  int32_t supprimes = 0;
  for (const Cardinal numero : numeros) {
    TypeTokenSAV token;
    // An article that can no longer be read is skipped and left out of the count.
    if (!TryLireArticle(numero, token)) continue;
    token.Statut = TypeStatutTokenSAV::supprime;
    token.Visible = false;
    EcrireArticle(numero, token);
    ++supprimes;
  }
  FNbLignesSupprimees += supprimes;
  Rafraichir();
  return supprimes;
}

int32_t TTableAffTokenSAV::ComparerContenus(const TypeTokenSAV& a, const TypeTokenSAV& b) {
  int32_t r = 0;
  switch (FColonneTri) {
    case TypeColonneListeTokenSAV::colGenre: ComparerChainesSansCasse(a.GenreRessource, b.GenreRessource, r); break;
    case TypeColonneListeTokenSAV::colNom: ComparerChainesSansCasse(a.Nom, b.Nom, r); break;
    case TypeColonneListeTokenSAV::colPrenom: ComparerChainesSansCasse(a.Prenom, b.Prenom, r); break;
    case TypeColonneListeTokenSAV::colValidite: ComparerReels(a.DateFinValidite, b.DateFinValidite, r); break;
  }
  // With colNom, "Dupont" against "Martin" gives a negative r; a direction of -1 makes it positive
  // and puts Martin first. Equal values stay 0 in either direction.
  return r * SensTri(1);
}

bool TTableAffTokenSAV::CalculerVisibiliteContenu(Cardinal, const TypeTokenSAV& contenu) {
  return contenu.Statut != TypeStatutTokenSAV::supprime;
}

}  // namespace orvane
