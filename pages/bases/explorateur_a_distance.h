// The remote file explorer without its widgets: the tree of the server's
// local disks, of this machine's network mounts and of the shares that the
// server remembers, with their folders; in file mode, the files of the
// selected folder, the file-name box and the filter box. Every question
// about that file system goes to the server through
// TClientSystemeFichierADistance; paths stay the server's Windows-form text.
// The frame (pages/ecrans/frame_explorateur_a_distance.h) shows this model
// and hands it the user's gestures; its dialogs come through TDialoguesExplorateur.
//
//   TExplorateurADistance e;
//   e.DefinirService(proxy, multicast, cible);
//   e.Initialiser(u"C:\\Sauv\\base.sauv"_qs, kOptionModeFichier, filtres,
//                 [](const QString& chemin, bool valider) { ... });
//   e.Deployer(e.Racines()[0].get());
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/values/date_time.h"
#include "pages/bases/attente_systeme_fichier_distance.h"
#include "application/services/definitions_filtre.h"
#include "platform/systeme/volumes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SNomDuFichier, "Nom du fichier :");
OV_TEXTE_RESSOURCE(SColonneNom, "Nom");
OV_TEXTE_RESSOURCE(SColonneDateModification, "Date de modification");
OV_TEXTE_RESSOURCE(SColonneType, "Type");
OV_TEXTE_RESSOURCE(SColonneTaille, "Taille");
OV_TEXTE_RESSOURCE(SDisquesLocauxPosteServeur, "Disques locaux du poste hébergeant le serveur (%s)");
OV_TEXTE_RESSOURCE(SPartagesVusDeMonPoste, "Partages vus de mon poste (%s)");
OV_TEXTE_RESSOURCE(SAutresPartages, "Autres partages");
OV_TEXTE_RESSOURCE(SDossierDeFichiers, "Dossier de fichiers");
OV_TEXTE_RESSOURCE(SFiltreDefinition, "%s (*%s)");
OV_TEXTE_RESSOURCE(SLecteurReseau, "%s (%s)");
OV_TEXTE_RESSOURCE(SMenuDeclarerPartage, "Déclarer un nouveau partage ...");
OV_TEXTE_RESSOURCE(SMenuCreerDossier, "Créer un nouveau dossier ...");
OV_TEXTE_RESSOURCE(SMenuRenommer, "Renommer ...");
OV_TEXTE_RESSOURCE(SMenuSupprimerPartage, "Supprimer déclaration du partage");
OV_TEXTE_RESSOURCE(SMenuRafraichir, "Rafraîchir");
OV_TEXTE_RESSOURCE(STitreCreerDossier, "Créer un nouveau dossier");
OV_TEXTE_RESSOURCE(STitreRenommerDossier, "Renommer un dossier");
OV_TEXTE_RESSOURCE(SSaisirNomDossier, "Veuillez saisir un nom de dossier");
OV_TEXTE_RESSOURCE(SNomDossierCaracteresInterdits,
                   "Un nom de dossier ne peut pas contenir les caractères suivants : %s");
OV_TEXTE_RESSOURCE(STitreAjouterPartage, "Ajouter un partage");
OV_TEXTE_RESSOURCE(SSaisirPartage, "Veuillez saisir un partage (\\\\serveur\\partage)");
OV_TEXTE_RESSOURCE(SNomPartageInvalide, "Nom de partage invalide");

// The options of the explorer (a byte of flags).
inline constexpr uint8_t kOptionModeFichier = 1;
inline constexpr uint8_t kOptionModeEnregistrement = 2;
inline constexpr uint8_t kOptionFichiersCaches = 4;

// The nine characters that a Windows file name refuses (an array, not a
// view of a literal: each translation unit has its own literal, and a view
// shared between them pointed into another unit's one).
inline constexpr char16_t kCaracteresInterditsNomWindows[] = u"\\/:*?\"<>|";
inline QStringView CaracteresInterditsNomWindows() { return QStringView(kCaracteresInterditsNomWindows); }

// The kind of a tree node, which is also its sort order and its image.
enum TypeNoeudExplorateur : uint8_t {
  tneDisqueLocal = 0,
  tneLecteurReseau = 1,
  tneDossier = 2,
  tneRacinePoste = 3,
  tneAutresPartages = 4,
  tnePartage = 5,
};

struct TNoeudExplorateur {
  QString Libelle;
  // Empty for the three roots.
  QString Chemin;
  TypeNoeudExplorateur Genre = tneDossier;
  // Stops loading on expansion: set for a node without path, for "Autres
  // partages" with remembered shares, and once a node's sub-folders are loaded.
  bool Marque = false;
  bool Deploye = false;
  TNoeudExplorateur* Parent = nullptr;
  std::vector<std::unique_ptr<TNoeudExplorateur>> Enfants;

  TNoeudExplorateur* Ajouter(const QString& libelle, const QString& chemin, TypeNoeudExplorateur genre);
};

// The data of one list row.
struct TItemData {
  bool FEstRepertoire = false;
  QString FChemin;
  TDateTime FDateModification = 0;
};

struct TLigneExplorateur {
  QString Libelle;
  TItemData Donnees;
  // The sub-items: the date ("c" format), the type name, the size.
  QString Date;
  QString Type;
  QString Taille;
  // The icon: "dossier" for a folder, else the extension's icon name (empty: none).
  QString Icone;
};

// What the explorer knows of a filter entry or of an extension.
struct TInfosFiltre {
  // The icon's name (a freedesktop name from the type database, or
  // "fichier"); empty until asked.
  QString FIcone;
  QString FNomType;
  // The entry's position in the filter box; -1 for an extension cached only for its icon.
  int FCBItemIndex = -1;
  bool FFiltreTous = false;
};

// How the explorer asks and warns the user.
struct TDialoguesExplorateur {
  // An input dialog: false when cancelled. verifier answers an error text
  // (the dialog then stays open) or an empty one.
  std::function<bool(const QString& titre, const QString& invite, QString& valeur,
                     const std::function<QString(const QString&)>& verifier)>
      Saisir;
  // A warning box with the system's default title.
  std::function<void(const QString& message)> Avertir;
};

class TExplorateurADistance {
 public:
  using TRappel = std::function<void(const QString& chemin, bool valider)>;
  // This machine's network mounts.
  using TSourceMontages = std::function<std::vector<plateforme::TypeMontageReseau>()>;

  TExplorateurADistance();

  void DefinirService(IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast, const QString& cible,
                      IAttente* attente = nullptr);
  void DefinirDialogues(TDialoguesExplorateur dialogues) { FDialogues = std::move(dialogues); }
  void DefinirSourceMontages(TSourceMontages source) { FSourceMontages = std::move(source); }
  // This computer's name in the workstation root's caption.
  void DefinirNomPoste(const QString& nom) { FNomPoste = nom; }

  // Builds the filter box, the columns and the tree, then selects the
  // initial path; errors from the columns on are ignored.
  void Initialiser(const QString& cheminInitial, uint8_t options, const TypeDefinitionsFiltre& filtres, TRappel rappel);

  // The tree.
  const std::vector<std::unique_ptr<TNoeudExplorateur>>& Racines() const { return FRacines; }
  TNoeudExplorateur* NoeudSelectionne() const { return FNoeudSelectionne; }
  TNoeudExplorateur* RacineAutresPartages() const;
  // Expanding: loads the sub-folders once; "Autres partages" without
  // children (outside the set-up) opens the share declaration.
  void Deployer(TNoeudExplorateur* noeud);
  // Selecting a node of the tree (the user's click).
  void SelectionnerNoeud(TNoeudExplorateur* noeud);
  // Selects the node of the path's folder, expanding the nodes on the way;
  // an unknown UNC share is declared and the path tried again, a bounded
  // number of times. False when not found.
  bool SelectionnerChemin(const QString& chemin);

  // The list (file mode).
  const std::vector<TLigneExplorateur>& Lignes() const { return FLignes; }
  QStringList Colonnes() const { return FColonnes; }
  std::vector<int> LargeursColonnes() const { return FLargeurs; }
  int ColonneTri() const { return FColonneTri; }
  bool TriCroissant() const { return FCroissant; }
  void CliquerColonne(int colonne);
  // -1: the selection is cleared.
  void SelectionnerLigne(int ligne);
  void DoubleCliquerLigne(int ligne);
  // The row focused by the last path selection; -1 for none.
  int LigneFocus() const { return FLigneFocus; }

  // The name box and the filter box.
  const QString& NomFichier() const { return FNomFichier; }
  bool NomFichierModifiable() const { return (FOptions & kOptionModeEnregistrement) != 0; }
  void QuitterNomFichier(const QString& texte);
  void ValiderNomFichier(const QString& texte);
  const QStringList& EntreesFiltres() const { return FEntreesFiltres; }
  int IndiceFiltre() const { return FIndiceFiltre; }
  void ChangerFiltre(int indice);
  // The information of an extension (".zip"), made on first use.
  const TInfosFiltre& InfosExtension(const QString& extension);

  bool ModeFichier() const { return (FOptions & kOptionModeFichier) != 0; }
  const QString& DossierCourant() const { return FDossierCourant; }

  // The context menu of the node (when it is the selected one and not a
  // root of kind 3): the captions of its items, in order.
  QStringList Menu(const TNoeudExplorateur* noeud) const;
  // Runs the item of that caption on the selected node.
  void ExecuterMenu(const QString& item);
  void CreerDossier(TNoeudExplorateur* noeud);
  void RenommerDossier(TNoeudExplorateur* noeud);
  void DeclarerPartage();
  void SupprimerDeclarationPartage(TNoeudExplorateur* noeud);
  // Reloads the node's children; then selects the child of that caption
  // (case ignored) when one is given.
  void Rafraichir(TNoeudExplorateur* noeud, const QString& aSelectionner = QString());

  // The type names asked to the type database so far (one per extension).
  int NombreTypesDemandes() const { return FTypesDemandes; }

 private:
  // The server's answer; false when it refused the question.
  bool Accessible(const QString& chemin, bool estUnFichier);
  void ChargerSousDossiers(TNoeudExplorateur* noeud);
  void ListerDossier(const QString& dossier);
  void Trier();
  void Rappeler(const QString& chemin, bool valider = false);
  void Avertir(const QString& message);
  // The node of the folder (with its trailing backslash), searching below the nodes.
  TNoeudExplorateur* TrouverDossier(const std::vector<std::unique_ptr<TNoeudExplorateur>>& noeuds,
                                    const QString& dossier);
  bool SelectionnerCheminEssai(const QString& chemin);
  void Focaliser(TNoeudExplorateur* noeud, const QString& nomFichier);

  TClientSystemeFichierADistance FClient;
  TDialoguesExplorateur FDialogues;
  TSourceMontages FSourceMontages;
  QString FNomPoste;
  std::vector<std::unique_ptr<TNoeudExplorateur>> FRacines;
  TNoeudExplorateur* FNoeudSelectionne = nullptr;
  bool FConstruction = false;
  uint8_t FOptions = 0;
  // By extension key: the filter entries (their extension or mask list) and the cached extensions.
  std::map<QString, TInfosFiltre> FDictionnaire;
  QStringList FEntreesFiltres;
  std::vector<QString> FClesFiltres;
  int FIndiceFiltre = -1;
  QStringList FColonnes;
  std::vector<int> FLargeurs;
  int FColonneTri = 0;
  bool FCroissant = true;
  QString FDossierCourant;
  QString FNomFichier;
  std::vector<TLigneExplorateur> FLignes;
  int FLigneFocus = -1;
  TRappel FRappel;
  int FTypesDemandes = 0;
};

// The server's name rules, on its Windows-form text: true when the name
// holds none of the nine characters.
bool NomDossierWindowsValide(const QString& nom);

}  // namespace orvane
