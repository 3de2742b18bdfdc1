// What the delegation page of a server shows and sends, without its
// widgets: the rows of the delegation list (a display table of the
// protocols and their parameter sets), the assignment grid's rows, columns,
// checks and usable cells, the state of the page's buttons, the texts of its
// titles and question, the assignments a click in the grid sends and the
// set that refuses a chosen certificate. It
// reads the manager's state as a plain record, so that it runs over any
// state without a server. The page's frame only copies it into its lists.
//
//   TModelePageDelegation modele;
//   modele.AjouterModeDeLogin(TypeModeDeLogin::ML_ModeAdministratif, u"Mode administratif"_qs);
//   modele.Lire(EtatDelegations(*gestion));
//   if (modele.ChoisirAffectation(0, TypeDelegationAuthentification::daSAML)) {
//     const TypeAffectationsDelegation a = modele.Affectations();
//     gestion->AffecterModesDeLoginOuEspaces(a.Modes, a.Espaces);
//   }
//
// Main thread only.
#pragma once

#include "delegation/delegations_authentification.h"
#include "delegation/modele_page_delegation_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "sessions/vocabulaire_sessions.h"
#include "tables/table_affichage_liste.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SProtocoleDelegation, "Protocole %s");
OV_TEXTE_RESSOURCE(SConfirmerSuppressionDelegation,
                   "Confirmez-vous la suppression des paramètres de délégation \"%s\"?");
OV_TEXTE_RESSOURCE(SDefinirDelegation, "Définir une délégation %0:s");

// The manager's state as the page reads it: the parameter sets, and per
// protocol (indexed by TypeDelegationAuthentification) what it may serve,
// what its first set serves, whether one of its sets is active and whether
// it may hold several sets.
struct TypeEtatDelegations {
  QList<TypeGestionParametreDelegationAuth> Parametres;
  TypeParProtocole<TypeModesDeLogin> ModesDeLoginPossibles{};
  TypeParProtocole<TypeOrdinauxEspaces> EspacesPossibles{};
  TypeParProtocole<TypeModesDeLogin> ModesDeLogin{};
  TypeParProtocole<TypeOrdinauxEspaces> Espaces{};
  TypeParProtocole<bool> Actif{};
  TypeParProtocole<bool> PlusieursParametres{};
};

// The manager's state (no call to the server).
TypeEtatDelegations EtatDelegations(const TGestionASDelegationsAuthentification& gestion);

// The protocols the page shows, each with a row of the list and a column of
// the grid: those that may serve a login mode or a space, in the order of
// kProtocolesDelegation.
std::vector<TypeDelegationAuthentification> ProtocolesAffiches(const TypeEtatDelegations& etat);

// "Protocole <name>": a protocol row's name.
QString NomLigneProtocole(TypeDelegationAuthentification protocole);
// The title of the settings of a protocol's set: "Définir une délégation Protocole <name>".
QString TitreParametresDelegation(TypeDelegationAuthentification protocole);
// The question before a set is deleted, the page's prefix on its own paragraph above it.
QString QuestionSuppressionDelegation(const QString& prefixe, const QString& nom);
// The explanation over the list, the prefix (when not empty) on its own line above it.
QString TexteExplicationDelegation(const QString& prefixe, const QString& explication);

// The check of a chosen certificate: the provider of each protocol's first
// active set, in the order of kProtocolesDelegation, checks it against its
// service address. The provider's name of the first that refuses it (its
// exception is dropped); none when every one accepts it.
std::optional<QString> DelegationRefusantCertificat(const TypeEtatDelegations& etat, ICertificat* certificat);

// One row of the assignment grid: a login mode or a space and the protocol
// that authenticates it.
struct TypeAffDelegationParEspace {
  QString NomEspace;
  TypeDelegationAuthentification TypeDelegation = TypeDelegationAuthentification::daAucune;
  bool EstUnEspace = false;
  TypeModeDeLogin ModeDeLogin = TypeModeDeLogin::ML_ModeAdministratif;
  TypeOrdinalEspace Espace = 0;
};

// The login modes and spaces each protocol serves, as the grid sends them.
struct TypeAffectationsDelegation {
  TypeParProtocole<TypeModesDeLogin> Modes{};
  TypeParProtocole<TypeOrdinauxEspaces> Espaces{};
};

// Whether the page's controls can be used.
struct TypeEtatBoutonsDelegation {
  bool Certificat = false;  // choosing and importing a certificate
  bool Grille = false;      // the assignment grid
};

// The rows of the delegation list as a two-level tree over the display
// table: a protocol row is a cumul row of level 1 of 2 (its add button while
// it may define a set); a parameter row is visible while its protocol row is
// unfolded; siblings are ordered by name.
class TTableAffParametreDelegation : public TXiTableAffListe<TypeAffParametreDelegation> {
 public:
  TTableAffParametreDelegation();

  // The visibility, then the tree's order, computed again.
  void Actualiser();

  int32_t ComparerContenus(const TypeAffParametreDelegation& a, const TypeAffParametreDelegation& b) override;
  bool EstDeployableContenu(Cardinal numero, const TypeAffParametreDelegation& contenu) override;
  // The tree hooks (a row unfolds through the base): a protocol row's cumul
  // level (1 of 2), fold state and add button, false for a parameter row;
  // every protocol row unfolded or folded, the order computed again.
  bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) override;
  bool ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) override;
  bool ToutEstDeploye() override;
};

// The page's state over the last state read: the list's table (owned) and
// the grid's rows with their assignments.
class TModelePageDelegation {
 public:
  TModelePageDelegation();
  ~TModelePageDelegation();
  TModelePageDelegation(const TModelePageDelegation&) = delete;
  TModelePageDelegation& operator=(const TModelePageDelegation&) = delete;

  // The grid's rows, in the order of the calls: the page adds its login
  // modes, then its spaces, each with its name.
  void AjouterModeDeLogin(TypeModeDeLogin mode, const QString& nom);
  void AjouterEspace(TypeOrdinalEspace espace, const QString& nom);

  // Reads the state: the list's rows again (the shown protocols, each set
  // under its protocol's row, a set whose protocol is not shown left out;
  // a protocol that holds one set only and has it cannot add one), then
  // each grid row that a protocol's first set serves takes that protocol (a
  // row that none serves keeps the one it had).
  void Lire(TypeEtatDelegations etat);
  const TypeEtatDelegations& Etat() const { return FEtat; }

  // ---- The delegation list

  TTableAffParametreDelegation* Table() const { return FTable; }
  // The article shown on a line of the list (0 first); 0 when none.
  uint32_t NumeroDeLigne(int32_t ligne) const;
  // The set of a parameter row; nil for another row.
  const TypeGestionParametreDelegationAuth* Entree(uint32_t numero) const;
  // The row of a set; 0 when none.
  uint32_t NumeroDeParametres(const TGUID& id) const;
  // The protocol of a protocol row, whose add button defines a set; none for another row.
  std::optional<TypeDelegationAuthentification> ProtocoleDeLigne(uint32_t numero) const;

  // ---- The assignment grid

  const std::vector<TypeAffDelegationParEspace>& LignesAffectation() const { return FLignesAffectation; }
  // Whether the cell of a row (0 first) can be chosen for the protocol:
  // "Aucune" always, another protocol while one of its sets is active and
  // it may serve the row.
  bool CelluleUtilisable(int32_t ligne, TypeDelegationAuthentification protocole) const;
  // A click in the row's cell: the row takes the protocol when the cell can
  // be chosen; false (nothing to send) otherwise.
  bool ChoisirAffectation(int32_t ligne, TypeDelegationAuthentification protocole);
  // What the rows send: each row's mode or space under its protocol.
  TypeAffectationsDelegation Affectations() const;

  // ---- The controls

  // Nothing changes a published server; a certificate needs an active set.
  TypeEtatBoutonsDelegation EtatBoutons(bool publie) const;

 private:
  void RemplirTable();

  TypeEtatDelegations FEtat;
  TTableAffParametreDelegation* FTable;
  std::vector<TypeAffDelegationParEspace> FLignesAffectation;
};

}  // namespace orvane
