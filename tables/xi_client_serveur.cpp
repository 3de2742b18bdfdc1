/*
 * Guards an article table whose rows carry identifiers and refer to rows of other tables. Each
 * link object sits in two lists, the outgoing one of the table that owns it and the incoming one
 * of the table it points to. Modifications consult the outgoing links and the identifier before
 * reaching the base class; controlled deletions consult the incoming links before anything is
 * removed. Identifier lookups need DeclarerIdent to have run first, since without its order they
 * answer 0 or an empty list.
 */
#include "tables/xi_client_serveur.h"

#include "foundation/containers/hash_set.h"
#include "tables/options_tables_articles.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstring>

namespace orvane {

namespace {

// Drops every occurrence of r and keeps the order of the others; a list that does not hold r is
// left as it was.
void Retirer(TReferencements& liste, const TReferencement* r) {
  liste.erase(std::remove(liste.begin(), liste.end(), r), liste.end());
}

}  // namespace

// --- TReferencement ---

TReferencement::~TReferencement() = default;

QString TReferencement::ToStringAvecNumeros(std::span<const Cardinal> numeros) const {
  QString texte = ToString() + u'[';
  for (size_t i = 0; i < numeros.size(); ++i) {
    if (i > 0) texte += u", "_qs;
    texte += QString::number(numeros[i]);
  }
  return texte + u']';
}

// --- EExceptionReferencementArticleSurSuppression ---

EExceptionReferencementArticleSurSuppression::EExceptionReferencementArticleSurSuppression(
    TXiClientServeur_* table, Cardinal numeroArticle, const TReferencements& referencements)
    : EOperationImpossibleCS(STentativeSuppressionArticleReference), FTable(table), FNumeroArticle(numeroArticle) {
  // Without the debug option the plain message stays and FReferencements remains empty, so an
  // empty list here does not mean that nothing refers to the article.
  if (!OptionsTablesArticles().Debug) return;
  QString texte = Message();
  if (!referencements.empty()) texte += u" :"_qs;
  // The first separator is a space and the later ones a comma, so two links listing 3, 5 and 8
  // give " : R[3, 5], S[8]" after the base message.
  QString separateur = u" "_qs;
  for (TReferencement* r : referencements) {
    const TypeListe<Cardinal> referencants = r->ListeNumerosReferencant(table, numeroArticle, true);
    if (referencants.IsEmpty()) continue;
    FReferencements.push_back(r);
    const std::vector<Cardinal> numeros = referencants.Items();
    texte += separateur + r->ToStringAvecNumeros(numeros);
    separateur = u", "_qs;
  }
  SetMessage(texte);
}

// --- TXiClientServeur_ ---

TXiClientServeur_::TXiClientServeur_(const TypeClasseArticleXi& classeArticle) : TCustomXi(classeArticle) {}

TXiClientServeur_::~TXiClientServeur_() {
  // The other side of every link forgets it, so that neither table keeps a
  // reference to one that is gone.
  for (TReferencement* r : FReferencesEntrantes) r->FTableReferencee = nullptr;
  // A link from this table to itself was already cut by the loop above, so only links to other
  // tables reach Retirer here.
  for (TReferencement* r : FReferencesSortantes) {
    if (r->FTableReferencee && r->FTableReferencee != this) Retirer(r->FTableReferencee->FReferencesEntrantes, r);
  }
  FReferencesEntrantes.clear();
  // The member list is emptied before the links are freed, so the table no longer lists a link
  // while it is being destroyed.
  TReferencements sortantes;
  sortantes.swap(FReferencesSortantes);
  for (TReferencement* r : sortantes) r->Free();
}

bool TXiClientServeur_::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IXiClientServeur>(this, iid, objet) || TCustomXi::GetInterface(iid, objet);
}

void TXiClientServeur_::DeclarerIdent(const QString& nomChamp) {
  const TInfoChamp* champ = InfosChamps()->GetInfoChamp(nomChamp);
  if (!champ || champ->Size() != static_cast<int32_t>(sizeof(Cardinal)) || champ->TypeKind() != TypeGenre::Entier)
    throw Exception(SChampIdentInexistant, {nomChamp});
  FChampIdent = champ->Offset();
  // FOrdreIdent doubles as the sign that an identifier exists: the other methods test it before
  // they use the offset FChampIdent.
  FOrdreIdent = TIndexComparaison_::CreateSurChamps(this, {nomChamp}, true);
}

void TXiClientServeur_::CopierEtat(TEtatXi& etat) const {
  TCustomXi::CopierEtat(etat);
  // The cast holds because CreerEtat builds a TEtatXiClientServeur; an override in a derived table
  // must return a type that extends it.
  static_cast<TEtatXiClientServeur&>(etat).DernierIdent = FDernierIdent;
}

void TXiClientServeur_::ReprendreEtat(const TEtatXi& etat) {
  TCustomXi::ReprendreEtat(etat);
  FDernierIdent = static_cast<const TEtatXiClientServeur&>(etat).DernierIdent;
}

bool TXiClientServeur_::ModifierArticle(Cardinal numero, const void* contenu) {
  return ModifierArticleControle(numero, contenu, 0);
}

bool TXiClientServeur_::ModifierEntierArticle(Cardinal numero, int32_t offset, int32_t valeur) {
  return EchangerChampArticle(numero, offset, valeur);
}

// Works on a scratch copy of the article, so a refused change never touches the stored one. The
// swap puts the new value into the copy and the old one into valeur; after a success the caller
// therefore holds the former field value.
bool TXiClientServeur_::EchangerChamp(Cardinal numero, int32_t offset, void* valeur, int32_t /*taille*/,
                                      void (*echanger)(void* champ, void* valeur)) {
  void* tampon = AllouerContenuTmp(true);
  const auto liberer = qScopeGuard([&] { LibererContenuTmp(tampon, true); });
  LireArticle(numero, tampon);
  void* champ = static_cast<char*>(tampon) + offset;
  echanger(champ, valeur);
  if (ModifierArticle(numero, tampon)) return true;
  // Refused or absent: valeur gets its own value back.
  echanger(champ, valeur);
  return false;
}

// A positive nbMax limits the check to the leading fields, while zero or less means all of them:
// with 3 fields, nbMax 2 checks two, and 0 or 5 checks three. Links are matched by comparing field
// descriptor pointers, so champs must hold the same descriptors the links were built with.
bool TXiClientServeur_::VerifierValeursChamps(const void* contenu, std::span<const TInfoChamp* const> champs,
                                              int32_t nbMax) {
  if (!TCustomXi::VerifierValeursChamps(contenu, champs, nbMax)) return false;
  size_t n = champs.size();
  if (nbMax > 0 && static_cast<size_t>(nbMax) < n) n = static_cast<size_t>(nbMax);
  const auto premiers = champs.first(n);
  for (TReferencement* r : FReferencesSortantes) {
    if (std::find(premiers.begin(), premiers.end(), r->Champ()) == premiers.end()) continue;
    const bool passe = r->ValeurAcceptable(contenu, true) ||
                       (OptionsTablesArticles().AutoriseZeroDansMasqueRecherche && !r->ValeurNonNulle(contenu));
    if (!passe) return false;
  }
  return true;
}

void TXiClientServeur_::ReagirReferences() {
  for (TReferencement* r : FReferencesSortantes) r->ReagirTable();
}

Cardinal TXiClientServeur_::IdentDeContenu(const void* contenu) const {
  if (!FOrdreIdent) return 0;
  Cardinal ident;
  std::memcpy(&ident, static_cast<const char*>(contenu) + FChampIdent, sizeof ident);
  return ident;
}

void TXiClientServeur_::DefinirIdent(void* contenu, Cardinal ident) const {
  if (!FOrdreIdent) return;
  std::memcpy(static_cast<char*>(contenu) + FChampIdent, &ident, sizeof ident);
}

// Searches with a scratch article in which the identifier field is filled in, that being the one
// field the order compares. The scratch content is released on both the normal path and the
// exception path.
Cardinal TXiClientServeur_::NumeroDeIdent(Cardinal ident) {
  if (!FOrdreIdent) return 0;
  void* cle = AllouerContenuTmp(true);
  Cardinal numero = 0;
  try {
    DefinirIdent(cle, ident);
    numero = FOrdreIdent->PremierNumero(cle, 0);
  } catch (...) {
    LibererContenuTmp(cle, true);
    throw;
  }
  LibererContenuTmp(cle, true);
  return numero;
}

Cardinal TXiClientServeur_::IdentDeNumero(Cardinal numero) const {
  if (!FOrdreIdent) return 0;
  const void* contenu = Contenu(numero);
  return contenu ? IdentDeContenu(contenu) : 0;
}

Cardinal TXiClientServeur_::NumeroDeIdentExistant(Cardinal ident) {
  if (ident == 0) return 0;
  const Cardinal numero = NumeroDeIdent(ident);
  if (numero == 0) throw EExceptionArticleInexistant(this, ident);
  return numero;
}

// Here the exception carries the local number, whereas NumeroDeIdentExistant gives it the
// identifier. An existing article whose identifier is 0 raises as well.
Cardinal TXiClientServeur_::IdentExistant(Cardinal numero) const {
  if (numero == 0) return 0;
  const Cardinal ident = IdentDeNumero(numero);
  if (ident == 0) throw EExceptionArticleInexistant(this, numero);
  return ident;
}

std::vector<Cardinal> TXiClientServeur_::NumerosOrdreIdent() {
  return FOrdreIdent ? FOrdreIdent->Numeros() : std::vector<Cardinal>{};
}

bool TXiClientServeur_::ModifierArticleControle(Cardinal numero, const void* contenu, uint8_t options) {
  if (!ControlerModification(numero, contenu, options)) return false;
  return TCustomXi::ModifierArticle(numero, contenu);
}

bool TXiClientServeur_::ControlerModification(Cardinal numero, const void* nouveau, uint8_t options) {
  const void* ancien = Contenu(numero);
  // An absent article passes the control, which leaves the outcome to the inherited
  // ModifierArticle.
  if (!ancien) return true;
  for (TReferencement* r : FReferencesSortantes) {
    if (r->ModificationAcceptable(nouveau, ancien)) continue;
    // The loose test is a second chance, tried only after the link has refused and only with
    // AccepterValeurNonStricte; with options 0 the first refusal ends the control.
    if (!((options & AccepterValeurNonStricte) && r->ValeurAcceptable(nouveau, false))) return false;
  }
  // In a table without an identifier order both sides are 0, so this test passes.
  if (!(options & SansControleIdent) && IdentDeNumero(numero) != IdentDeContenu(nouveau)) return false;
  return true;
}

void TXiClientServeur_::ControlerSuppression(std::span<const Cardinal> numeros) {
  if (numeros.empty()) return;
  if (numeros.size() == 1) {
    if (numeros[0] != 0 && EstReference(numeros[0]))
      throw EExceptionReferencementArticleSurSuppression(this, numeros[0], FReferencesEntrantes);
    return;
  }
  // The set is filled only if some incoming link allows joint deletion. Then, deleting {3, 5}
  // where 5 refers to 3 within this table passes, because 5 is in the set; deleting {3, 4} raises
  // for 3. A referring article in another table always blocks, even when its number happens to be
  // in the set, since numbers are local to a table.
  THashSet<Cardinal> conjoints;
  if (std::any_of(FReferencesEntrantes.begin(), FReferencesEntrantes.end(),
                  [](TReferencement* r) { return r->AutoriseSuppressionConjointe(); }))
    conjoints.Create(numeros);
  for (TReferencement* r : FReferencesEntrantes) {
    for (const Cardinal c : numeros) {
      const TypeListe<Cardinal> referencants = r->ListeNumerosReferencant(this, c, true);
      for (const Cardinal a : referencants) {
        if (r->Owner() != this || !conjoints.Contains(a))
          throw EExceptionReferencementArticleSurSuppression(this, c, FReferencesEntrantes);
      }
    }
  }
}

bool TXiClientServeur_::SupprimerArticlesControles(std::span<const Cardinal> numeros) {
  ControlerSuppression(numeros);
  // The persistence front reports failure by raising, so returning from it counts as success.
  if (FPersistance) {
    FPersistance->SupprimerArticles(numeros);
    return true;
  }
  return SupprimerArticles(numeros);
}

bool TXiClientServeur_::EstReference(Cardinal numero) {
  return std::any_of(FReferencesEntrantes.begin(), FReferencesEntrantes.end(),
                     [&](TReferencement* r) { return !r->ListeNumerosReferencant(this, numero, true).IsEmpty(); });
}

// Sums over the links, so an article that refers to numero through two fields counts twice; a
// self-reference is not counted.
int32_t TXiClientServeur_::NombreReferences(Cardinal numero) {
  int32_t nombre = 0;
  for (TReferencement* r : FReferencesEntrantes) nombre += r->ListeNumerosReferencant(this, numero, true).Count();
  return nombre;
}

void TXiClientServeur_::PurgerArticlesNonReferences() {
  for (const Cardinal n : NumerosArticles()) {
    // References are counted again at each turn, so an article whose last referrer was deleted
    // earlier in the loop can go too, while one already passed over stays until another purge.
    if (!ArticleExiste(n) || NombreReferences(n) != 0) continue;
    try {
      SupprimerArticlesControles(std::span<const Cardinal>(&n, 1));
    } catch (const std::exception&) {
      // A refused deletion leaves the article; the purge goes on.
    }
  }
}

// Add a given link only once, because the destructor frees each entry of the outgoing list. With a
// null referred table the link is still owned here but appears in no incoming list, so it blocks
// no deletion.
void TXiClientServeur_::AjouterReference(TReferencement* reference, TXiClientServeur_* tableReferencee) {
  FReferencesSortantes.push_back(reference);
  reference->FTableReferencee = tableReferencee;
  if (tableReferencee) tableReferencee->FReferencesEntrantes.push_back(reference);
}

}  // namespace orvane
