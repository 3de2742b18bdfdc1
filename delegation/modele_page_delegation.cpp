/*
 * Turns a snapshot of the delegation manager's state into the rows, checks and texts of a server's
 * delegation page. EtatDelegations copies the manager's answers into a plain record; Lire takes
 * that record, rebuilds the list's table and marks the grid rows, and the queries then work from
 * this stored copy without going back to the manager. The grid rows must be added before Lire,
 * which only updates those already present. After that, ChoisirAffectation changes one row at a
 * time and Affectations gathers them into the sets to send, while the stored state stays as it was
 * read.
 */
#include "delegation/modele_page_delegation.h"

#include "delegation/parametres_delegation_authentification.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

// The enumerator's value is the position in the per-protocol arrays, so a protocol added to the
// enum also needs a slot in TypeParProtocole.
size_t Indice(TypeDelegationAuthentification protocole) { return static_cast<size_t>(protocole); }

}  // namespace

TypeEtatDelegations EtatDelegations(const TGestionASDelegationsAuthentification& gestion) {
  TypeEtatDelegations etat;
  etat.Parametres = gestion.Parametres();
  // Slots of protocols outside kProtocolesDelegation keep their empty sets and false flags, so
  // later checks see them as inactive and serving nothing.
  for (const TypeDelegationAuthentification protocole : kProtocolesDelegation) {
    const size_t p = Indice(protocole);
    etat.ModesDeLoginPossibles[p] = gestion.ModesDeLoginPossibles(protocole);
    etat.EspacesPossibles[p] = gestion.EspacesPossibles(protocole);
    etat.ModesDeLogin[p] = gestion.ModesDeLoginProtocole(protocole);
    etat.Espaces[p] = gestion.EspacesProtocole(protocole);
    etat.Actif[p] = gestion.ProtocoleActif(protocole);
    etat.PlusieursParametres[p] = gestion.PlusieursParametresPossibles(protocole);
  }
  return etat;
}

std::vector<TypeDelegationAuthentification> ProtocolesAffiches(const TypeEtatDelegations& etat) {
  std::vector<TypeDelegationAuthentification> protocoles;
  for (const TypeDelegationAuthentification protocole : kProtocolesDelegation) {
    const size_t p = Indice(protocole);
    // One non-empty set is enough: a protocol that may serve spaces but no login mode still gets
    // its row.
    if (!etat.EspacesPossibles[p].EstVide() || !etat.ModesDeLoginPossibles[p].EstVide())
      protocoles.push_back(protocole);
  }
  return protocoles;
}

QString NomLigneProtocole(TypeDelegationAuthentification protocole) {
  return Format(SProtocoleDelegation, {NomProtocole(protocole)});
}

QString TitreParametresDelegation(TypeDelegationAuthentification protocole) {
  return Format(SDefinirDelegation, {NomLigneProtocole(protocole)});
}

QString QuestionSuppressionDelegation(const QString& prefixe, const QString& nom) {
  QString question;
  // Two line ends leave a blank line between prefix and question; without a prefix the text starts
  // directly with the question.
  if (!prefixe.isEmpty()) question = prefixe + u"\r\n\r\n"_qs;
  return question + Format(SConfirmerSuppressionDelegation, {nom});
}

QString TexteExplicationDelegation(const QString& prefixe, const QString& explication) {
  return prefixe.isEmpty() ? explication : prefixe + u"\r\n"_qs + explication;
}

std::optional<QString> DelegationRefusantCertificat(const TypeEtatDelegations& etat, ICertificat* certificat) {
  for (const TypeDelegationAuthentification protocole : kProtocolesDelegation) {
    // The search stops at the protocol's first active set, so a second active set of the same
    // protocol is not checked here.
    const auto actif = std::ranges::find_if(etat.Parametres, [&](const TypeGestionParametreDelegationAuth& p) {
      return p.Protocole == protocole && p.Actif;
    });
    // A protocol with no active set, or whose set has no provider, is skipped and counts as no
    // refusal. With nothing active at all the result is therefore the same as when the certificate
    // is accepted.
    if (actif == etat.Parametres.end() || !actif->FournisseurInformation) continue;
    try {
      actif->FournisseurInformation->VerifierCertificat(certificat);
    } catch (const Exception&) {
      // The first refusal ends the loop, so later protocols are not asked. Errors of a type not
      // derived from Exception pass through to the caller.
      return actif->FournisseurInformation->GetNom();
    }
  }
  return std::nullopt;
}

// ---- TTableAffParametreDelegation

TTableAffParametreDelegation::TTableAffParametreDelegation() {
  // The tree's fields are given by name as text, which the compiler does not check: a field
  // renamed in the row record must be renamed here too.
  Configurer(u"FNumeroPere"_qs, QString(), u"FEstDeploye"_qs, u"FChampTri"_qs, u"FVisible"_qs);
}

void TTableAffParametreDelegation::Actualiser() {
  // Either helper may be absent, in which case its step is skipped.
  if (IMajChampBool* visibilite = GetCalculVisibilite()) visibilite->Recalculer();
  if (IChampTri* tri = GetMajTri()) tri->TrierEtNumeroter();
}

int32_t TTableAffParametreDelegation::ComparerContenus(const TypeAffParametreDelegation& a,
                                                       const TypeAffParametreDelegation& b) {
  // Names are compared by the user's locale, so accented letters sort as the language expects and
  // not by character code.
  return QString::localeAwareCompare(a.FNom, b.FNom);
}

bool TTableAffParametreDelegation::EstDeployableContenu(Cardinal, const TypeAffParametreDelegation& contenu) {
  // A parent number of 0 marks a protocol row throughout this code; a parameter row holds the
  // article number of its protocol row.
  return contenu.FNumeroPere == 0;
}

bool TTableAffParametreDelegation::GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) {
  const TypeAffParametreDelegation* ligne = ArticleEnPlace(numero);
  // On failure infos is left untouched, so the caller must look at the result before using it.
  if (!ligne || ligne->FNumeroPere != 0) return false;
  infos = TypeInfoCumul::CreateLevel(ligne->FEstDeploye, 1, 2, dcLigne);
  infos.Texte = ligne->FNom;
  infos.NumeroArticle = numero;
  // RemplirTable clears FAjoutPossible once a single-set protocol has its set, which is what
  // removes the plus button here.
  if (ligne->FAjoutPossible) infos.BoutonsCumul = {bcPlus};
  return true;
}

bool TTableAffParametreDelegation::ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) {
  const bool change = TXiTableAffListe::ToutDeployer(deployer, changerSelection, numeros);
  // The order is computed again even when the base reports no change; the result returned is still
  // the base's.
  if (IChampTri* tri = GetMajTri()) tri->TrierEtNumeroter();
  return change;
}

bool TTableAffParametreDelegation::ToutEstDeploye() {
  // Parameter rows are ignored, and a table without protocol rows counts as fully unfolded.
  for (auto e = GetEnumerateur(); e.MoveNext();) {
    const TypeAffParametreDelegation& ligne = e.Article()->FContenu;
    if (ligne.FNumeroPere == 0 && !ligne.FEstDeploye) return false;
  }
  return true;
}

// ---- TModelePageDelegation

TModelePageDelegation::TModelePageDelegation() : FTable(Creer<TTableAffParametreDelegation>()) {}

// The table is released here, so a pointer obtained from Table() must not outlive the model.
TModelePageDelegation::~TModelePageDelegation() { FTable->Free(); }

// The row starts assigned to daAucune and keeps that until a Lire or a choice in the grid changes
// it.
void TModelePageDelegation::AjouterModeDeLogin(TypeModeDeLogin mode, const QString& nom) {
  TypeAffDelegationParEspace ligne;
  ligne.NomEspace = nom;
  ligne.ModeDeLogin = mode;
  FLignesAffectation.push_back(ligne);
}

void TModelePageDelegation::AjouterEspace(TypeOrdinalEspace espace, const QString& nom) {
  TypeAffDelegationParEspace ligne;
  ligne.NomEspace = nom;
  // This flag tells which of Espace and ModeDeLogin is meaningful; for a space, ModeDeLogin just
  // keeps its default and must not be read.
  ligne.EstUnEspace = true;
  ligne.Espace = espace;
  FLignesAffectation.push_back(ligne);
}

void TModelePageDelegation::Lire(TypeEtatDelegations etat) {
  // The state is stored first because RemplirTable reads FEtat. Replacing it also invalidates
  // pointers that Entree returned earlier.
  FEtat = std::move(etat);
  RemplirTable();
  for (const TypeDelegationAuthentification protocole : kProtocolesDelegation) {
    const TypeModesDeLogin& modes = FEtat.ModesDeLogin[Indice(protocole)];
    const TypeOrdinauxEspaces& espaces = FEtat.Espaces[Indice(protocole)];
    // Protocols are applied in turn, so if two of them serve the same row, the later one in
    // kProtocolesDelegation wins.
    for (TypeAffDelegationParEspace& ligne : FLignesAffectation)
      if (ligne.EstUnEspace ? espaces.Contient(ligne.Espace) : modes.Contient(ligne.ModeDeLogin))
        ligne.TypeDelegation = protocole;
  }
}

void TModelePageDelegation::RemplirTable() {
  FTable->Vider();
  // Holds the article number of each protocol's row. Zero stands for no row, which works because 0
  // is not a valid article number in this table.
  TypeParProtocole<uint32_t> lignesProtocoles{};
  for (const TypeDelegationAuthentification protocole : ProtocolesAffiches(FEtat)) {
    TypeAffParametreDelegation ligne{};
    ligne.FProtocole = protocole;
    ligne.FEstDeploye = true;
    ligne.FAjoutPossible = true;
    ligne.FNom = NomLigneProtocole(protocole);
    lignesProtocoles[Indice(protocole)] = FTable->AjouterArticle(ligne);
  }
  for (qsizetype i = 0; i < FEtat.Parametres.size(); ++i) {
    const TypeGestionParametreDelegationAuth& entree = FEtat.Parametres[i];
    const uint32_t pere = lignesProtocoles[Indice(entree.Protocole)];
    // A set whose protocol has no row stays out of the list.
    if (pere == 0) continue;
    TypeAffParametreDelegation ligne{};
    // The position in FEtat.Parametres links the row back to its set for Entree, so the list of
    // sets must not be reordered without refilling the table.
    ligne.FIndice = static_cast<int32_t>(i);
    ligne.FProtocole = entree.Protocole;
    ligne.FNumeroPere = pere;
    ligne.FNom = entree.Nom;
    // The count is taken before the row is added: with two protocol rows and no set yet, the first
    // set gets 2 and the next one 3.
    ligne.FChampTri = static_cast<int32_t>(FTable->NombreArticles());
    ligne.FBtnParam = true;
    FTable->AjouterArticle(ligne);
    // Reached only once the protocol has a set in the list, so a single-set protocol without one
    // keeps its add button.
    if (!FEtat.PlusieursParametres[Indice(entree.Protocole)]) {
      TypeAffParametreDelegation protocole = FTable->LireArticle(pere);
      protocole.FAjoutPossible = false;
      FTable->EcrireArticle(pere, protocole);
    }
  }
  FTable->Actualiser();
}

uint32_t TModelePageDelegation::NumeroDeLigne(int32_t ligne) const {
  return ligne >= 0 ? FTable->LigneEnNumero(ligne + 1) : 0;
}

const TypeGestionParametreDelegationAuth* TModelePageDelegation::Entree(uint32_t numero) const {
  const TypeAffParametreDelegation* article = FTable->ArticleEnPlace(numero);
  // The parent test is needed because a protocol row's FIndice is 0 from its initialisation and
  // would otherwise pass for the first set.
  if (!article || article->FNumeroPere == 0 || article->FIndice < 0 || article->FIndice >= FEtat.Parametres.size())
    return nullptr;
  return &FEtat.Parametres[article->FIndice];
}

uint32_t TModelePageDelegation::NumeroDeParametres(const TGUID& id) const {
  for (auto e = FTable->GetEnumerateur(); e.MoveNext();) {
    // Entree gives null for protocol rows, which skips them. A set left out of the list is not
    // found, even though it is in the state.
    const TypeGestionParametreDelegationAuth* entree = Entree(e.Numero());
    if (entree && entree->IdParametres == id) return e.Numero();
  }
  return 0;
}

std::optional<TypeDelegationAuthentification> TModelePageDelegation::ProtocoleDeLigne(uint32_t numero) const {
  const TypeAffParametreDelegation* ligne = FTable->ArticleEnPlace(numero);
  if (!ligne || ligne->FNumeroPere != 0) return std::nullopt;
  return ligne->FProtocole;
}

bool TModelePageDelegation::CelluleUtilisable(int32_t ligne, TypeDelegationAuthentification protocole) const {
  // Tested before the row number, so daAucune is accepted here for a row that does not exist;
  // ChoisirAffectation checks the range itself for that reason.
  if (protocole == TypeDelegationAuthentification::daAucune) return true;
  if (ligne < 0 || ligne >= static_cast<int32_t>(FLignesAffectation.size())) return false;
  const size_t p = Indice(protocole);
  if (!FEtat.Actif[p]) return false;
  const TypeAffDelegationParEspace& l = FLignesAffectation[static_cast<size_t>(ligne)];
  return l.EstUnEspace ? FEtat.EspacesPossibles[p].Contient(l.Espace)
                       : FEtat.ModesDeLoginPossibles[p].Contient(l.ModeDeLogin);
}

bool TModelePageDelegation::ChoisirAffectation(int32_t ligne, TypeDelegationAuthentification protocole) {
  if (ligne < 0 || ligne >= static_cast<int32_t>(FLignesAffectation.size())) return false;
  if (!CelluleUtilisable(ligne, protocole)) return false;
  // Only the grid row changes: FEtat still holds what was read, and sending the result is left to
  // the caller.
  FLignesAffectation[static_cast<size_t>(ligne)].TypeDelegation = protocole;
  return true;
}

TypeAffectationsDelegation TModelePageDelegation::Affectations() const {
  TypeAffectationsDelegation a;
  for (const TypeAffDelegationParEspace& l : FLignesAffectation) {
    // Unassigned rows go into the slot of daAucune, so each row lands in exactly one slot. Two
    // modes on daSAML and one space on daAucune give two modes under the first and one space under
    // the second.
    const size_t p = Indice(l.TypeDelegation);
    if (l.EstUnEspace)
      a.Espaces[p].Inclure(l.Espace);
    else
      a.Modes[p].Inclure(l.ModeDeLogin);
  }
  return a;
}

TypeEtatBoutonsDelegation TModelePageDelegation::EtatBoutons(bool publie) const {
  // One active protocol is enough. An unpublished server with none active gives false for the
  // certificate and true for the grid; a published one gives false for both.
  const bool actif = std::ranges::any_of(kProtocolesDelegation, [&](auto p) { return FEtat.Actif[Indice(p)]; });
  return {!publie && actif, !publie};
}

}  // namespace orvane
