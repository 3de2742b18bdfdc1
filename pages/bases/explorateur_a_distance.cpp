/*
 * Drives a browser of the server's disks and shares: a tree of nodes, the list of the selected
 * folder, the file name and the filter, all without a window. DefinirService must come before
 * Initialiser, which asks the server for its disks and builds the roots. Sub-folders are loaded
 * when a node is first unfolded, and selecting a path unfolds just the nodes that lead to it.
 * Selections end in SelectionnerNoeud, which refreshes the list in file mode and reports the path
 * through the callback. Nodes are owned by their parent, so refreshing one destroys the nodes
 * below it.
 */
#include "pages/bases/explorateur_a_distance.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/chemins.h"
#include "foundation/systeme/fichiers.h"
#include "foundation/systeme/filtre_noms.h"
#include "foundation/text/comparaisons.h"
#include "foundation/values/format_date_time.h"
#include "foundation/values/reglages_regionaux.h"

#include <QMimeDatabase>

#include <algorithm>

namespace orvane {

namespace {

constexpr TypeFormeChemin kWindowsExplorateurADistance = TypeFormeChemin::Windows;
// How many times a path is tried again after declaring its share.
constexpr int kEssaisSelectionChemin = 1;

QString AvecSeparateur(const QString& chemin) {
  return TPath::AvecSeparateurFinal(chemin, kWindowsExplorateurADistance);
}

bool MemeChemin(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The extension of a name, with its dot; empty without one.
QString ExtensionDe(const QString& nom) {
  const qsizetype point = nom.lastIndexOf(u'.');
  return point < 0 ? QString() : nom.mid(point);
}

int ComparerTextes(const QString& a, const QString& b) {
  int32_t r = 0;
  ComparerChainesSansCasse(a, b, r);
  return r;
}

// The server and share part of a UNC path: "\\serveur\partage".
QString PartageDe(const QString& chemin) {
  // Dropping the two leading backslashes leaves server and share as the first parts:
  // "\\serveur\partage\dossier" gives "\\serveur\partage", and "\\serveur" gives nothing. The
  // result means something for a UNC path only, so callers also test EstCheminUNC.
  const QStringList parties = chemin.mid(2).split(u'\\');
  if (parties.size() < 2) return QString();
  return u"\\\\"_qs + parties[0] + u'\\' + parties[1];
}

}  // namespace

TNoeudExplorateur* TNoeudExplorateur::Ajouter(const QString& libelle, const QString& chemin,
                                              TypeNoeudExplorateur genre) {
  auto n = std::make_unique<TNoeudExplorateur>();
  n->Libelle = libelle;
  n->Chemin = chemin;
  n->Genre = genre;
  // Marque says that the children need no loading. A node without a path is a heading with nothing
  // to ask the server.
  n->Marque = chemin.isEmpty();
  n->Parent = this;
  Enfants.push_back(std::move(n));
  // The pointer stays valid while siblings are added, since the vector moves the owners and not
  // the nodes; it dies when Enfants is cleared.
  return Enfants.back().get();
}

bool NomDossierWindowsValide(const QString& nom) {
  for (QChar c : CaracteresInterditsNomWindows())
    if (nom.contains(c)) return false;
  return true;
}

TExplorateurADistance::TExplorateurADistance()
    : FSourceMontages([] {
        std::vector<plateforme::TypeMontageReseau> m;
        plateforme::ListerMontagesReseau(m);
        return m;
      }) {}

void TExplorateurADistance::DefinirService(IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast,
                                           const QString& cible, IAttente* attente) {
  FClient = TClientSystemeFichierADistance(proxy, multicast, cible, attente);
}

void TExplorateurADistance::Rappeler(const QString& chemin, bool valider) {
  if (FRappel) FRappel(chemin, valider);
}

void TExplorateurADistance::Avertir(const QString& message) {
  if (FDialogues.Avertir) FDialogues.Avertir(message);
}

const TInfosFiltre& TExplorateurADistance::InfosExtension(const QString& extension) {
  const QString cle = extension.toLower();
  TInfosFiltre& infos = FDictionnaire[cle];
  // An empty icon marks an entry not looked up yet, whether created just above or put there by
  // Initialiser for a filter. Later files with the same extension, in any case, are answered from
  // the dictionary.
  if (infos.FIcone.isEmpty()) {
    // The type database by extension alone, as the shell answers without touching the disk.
    static const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(u"fichier"_qs + extension, QMimeDatabase::MatchExtension);
    ++FTypesDemandes;
    infos.FNomType = type.comment();
    infos.FIcone = type.isDefault() ? u"fichier"_qs : type.iconName();
  }
  return infos;
}

// --- Set-up

void TExplorateurADistance::Initialiser(const QString& cheminInitial, uint8_t options,
                                        const TypeDefinitionsFiltre& filtres, TRappel rappel) {
  FRappel = std::move(rappel);
  FDictionnaire.clear();
  FEntreesFiltres.clear();
  FClesFiltres.clear();
  FIndiceFiltre = -1;
  TypeDefinitionFiltre tous;
  if (filtres.TryContruireFiltreTous(tous)) {
    FEntreesFiltres << tous.Titre;
    FClesFiltres.push_back(tous.Extension.toLower());
    FDictionnaire[tous.Extension.toLower()] = TInfosFiltre{QString(), QString(), 0, true};
  }
  for (int i = 0; i < filtres.NombreFiltres(); ++i) {
    const TypeDefinitionFiltre& d = filtres.Get(i);
    // The position comes from the list's size because the "all" entry, when there is one, already
    // holds 0 and shifts the definitions by one.
    const int position = static_cast<int>(FEntreesFiltres.size());
    FEntreesFiltres << Format(SFiltreDefinition, {d.Titre, d.Extension});
    FClesFiltres.push_back(d.Extension.toLower());
    TInfosFiltre& infos = FDictionnaire[d.Extension.toLower()];
    infos.FCBItemIndex = position;
    // The first definition that matches the initial file name wins. The "all" entry takes no part
    // in this test and serves as the fallback at index 0.
    if (FIndiceFiltre < 0 &&
        CorrespondAuFiltre(TPath::NomFichier(cheminInitial, kWindowsExplorateurADistance), d.Masque()))
      FIndiceFiltre = position;
  }
  if (FIndiceFiltre < 0 && !FEntreesFiltres.isEmpty()) FIndiceFiltre = 0;

  FOptions = options;
  FColonnes.clear();
  FLargeurs.clear();
  if (ModeFichier()) {
    FColonnes = {SColonneNom.Charger(), SColonneDateModification.Charger(), SColonneType.Charger(),
                 SColonneTaille.Charger()};
    FLargeurs = {300, 200, 200, 100};
  }
  FRacines.clear();
  FNoeudSelectionne = nullptr;
  FLignes.clear();
  FLigneFocus = -1;
  FDossierCourant.clear();
  FNomFichier.clear();
  try {
    const TypeInfosServeur infos = FClient.GetInfosServeur();
    // While this is set, Deployer does not open the share dialog on an empty node of other shares.
    FConstruction = true;
    auto racine = [this](const QString& libelle, TypeNoeudExplorateur genre) {
      auto n = std::make_unique<TNoeudExplorateur>();
      n->Libelle = libelle;
      n->Genre = genre;
      n->Marque = true;
      FRacines.push_back(std::move(n));
      return FRacines.back().get();
    };
    TNoeudExplorateur* disques = racine(Format(SDisquesLocauxPosteServeur, {infos.NomMachineServeur}), tneRacinePoste);
    for (const TypeDisqueOuPartage& d : infos.DisquesLocaux) disques->Ajouter(d.Nom, d.Chemin, tneDisqueLocal);
    const std::vector<plateforme::TypeMontageReseau> montages =
        FSourceMontages ? FSourceMontages() : std::vector<plateforme::TypeMontageReseau>{};
    if (!montages.empty()) {
      TNoeudExplorateur* poste = racine(Format(SPartagesVusDeMonPoste, {FNomPoste}), tneRacinePoste);
      for (const plateforme::TypeMontageReseau& m : montages)
        poste->Ajouter(Format(SLecteurReseau, {m.unc, m.pointMontage}), m.unc, tneLecteurReseau);
    }
    TNoeudExplorateur* autres = racine(SAutresPartages.Charger(), tneAutresPartages);
    // With no remembered share the node stays unmarked, so that unfolding it later leads Deployer
    // to propose declaring one.
    autres->Marque = !infos.PartagesMemorises.empty();
    for (const TypeDisqueOuPartage& p : infos.PartagesMemorises) autres->Ajouter(p.Chemin, p.Chemin, tnePartage);

    bool selectionne = false;
    if (!cheminInitial.isEmpty()) {
      const QString dossier = ModeFichier() ? TPath::Dossier(cheminInitial, kWindowsExplorateurADistance) : QString();
      // Three ways are tried in turn: the path itself, then in file mode its folder when the file
      // is missing, then a UNC path whose share may not be declared yet.
      if (Accessible(cheminInitial, ModeFichier())) {
        // Set before the selection, because SelectionnerNoeud reports the folder joined with this
        // name.
        if (ModeFichier()) FNomFichier = TPath::NomFichier(cheminInitial, kWindowsExplorateurADistance);
        selectionne = SelectionnerChemin(cheminInitial);
      } else if (ModeFichier() && !dossier.isEmpty() && Accessible(dossier, false)) {
        FNomFichier = TPath::NomFichier(cheminInitial, kWindowsExplorateurADistance);
        selectionne = SelectionnerChemin(dossier);
      } else if (EstCheminUNC(cheminInitial)) {
        // A server serves a share only once it is declared: selecting the
        // path declares it, and the path is asked again.
        if (ModeFichier()) FNomFichier = TPath::NomFichier(cheminInitial, kWindowsExplorateurADistance);
        selectionne = SelectionnerChemin(ModeFichier() ? dossier : cheminInitial);
        // Otherwise the fallback below would report the first disk joined with a name meant for
        // another folder.
        if (!selectionne && ModeFichier()) FNomFichier.clear();
      }
    }
    if (!selectionne) {
      if (!disques->Enfants.empty()) SelectionnerNoeud(disques->Enfants.front().get());
      for (const auto& r : FRacines) r->Deploye = true;
    }
  } catch (const Exception&) {
    // The frame shows what was built so far.
  }
  FConstruction = false;
}

bool TExplorateurADistance::Accessible(const QString& chemin, bool estUnFichier) {
  try {
    // An error counts as "not accessible" so that Initialiser goes on to its next way instead of
    // leaving through its own catch.
    return FClient.EstUnCheminAccessible(chemin, estUnFichier, false);
  } catch (const Exception&) {
    return false;
  }
}

TNoeudExplorateur* TExplorateurADistance::RacineAutresPartages() const {
  for (const auto& r : FRacines)
    if (r->Genre == tneAutresPartages) return r.get();
  return nullptr;
}

// --- The tree

void TExplorateurADistance::Deployer(TNoeudExplorateur* noeud) {
  if (!noeud) return;
  noeud->Deploye = true;
  // Already loaded children are kept, which spares a request at each unfolding; Rafraichir is the
  // way to reread them.
  if (noeud->Marque) return;
  if (noeud->Genre != tneAutresPartages) {
    ChargerSousDossiers(noeud);
  } else if (noeud->Enfants.empty() && !FConstruction) {
    DeclarerPartage();
  }
}

void TExplorateurADistance::ChargerSousDossiers(TNoeudExplorateur* noeud) {
  try {
    const QStringList fils = FClient.GetRepertoiresFils(noeud->Chemin, (FOptions & kOptionFichiersCaches) != 0);
    const QString prefixe = AvecSeparateur(noeud->Chemin);
    for (const QString& chemin : fils) {
      // The label is the path without its parent: "D:\Sauv\2024" under "D:\Sauv" shows "2024". A
      // path that does not begin with the parent's falls back on its last component.
      const QString libelle = chemin.startsWith(prefixe, Qt::CaseInsensitive)
                                  ? chemin.mid(prefixe.size())
                                  : TPath::NomFichier(chemin, kWindowsExplorateurADistance);
      noeud->Ajouter(libelle, chemin, tneDossier);
    }
    // Marked after success only, so a failed request is tried again at the next unfolding.
    // Children are appended, so callers come here with an unmarked node whose list is empty.
    noeud->Marque = true;
  } catch (const Exception& e) {
    Avertir(e.Message());
  }
}

void TExplorateurADistance::SelectionnerNoeud(TNoeudExplorateur* noeud) {
  FNoeudSelectionne = noeud;
  // A null node just clears the selection: the list stays as it is and the callback is not called.
  if (!noeud) return;
  if (ModeFichier()) {
    FDossierCourant = AvecSeparateur(noeud->Chemin);
    ListerDossier(FDossierCourant);
    // The file name survives a change of folder: with "a.sauv" typed, selecting "D:\Sauv" reports
    // "D:\Sauv\a.sauv".
    Rappeler(FDossierCourant + FNomFichier);
  } else {
    Rappeler(noeud->Chemin);
  }
}

// --- The list

void TExplorateurADistance::ListerDossier(const QString& dossier) {
  FLignes.clear();
  FLigneFocus = -1;
  if (dossier.isEmpty()) return;
  try {
    QStringList filtres;
    if (FIndiceFiltre >= 0 && FIndiceFiltre < static_cast<int>(FClesFiltres.size())) {
      const QString& cle = FClesFiltres[static_cast<size_t>(FIndiceFiltre)];
      // The filter's key may hold several patterns: ".velmo;*.zip" becomes "*.velmo" and "*.zip".
      for (const QString& f : cle.split(u';', Qt::SkipEmptyParts)) filtres << (f.startsWith(u'*') ? f : u'*' + f);
    }
    const TFichierOuRepertoireDynArray contenu =
        FClient.GetRepertoiresEtFichiers(dossier, filtres, (FOptions & kOptionFichiersCaches) != 0);
    const TFormatSettings reglages = ReglagesRegionauxCourants();
    FLignes.reserve(contenu.size());
    for (const TypeFichierOuRepertoire& e : contenu) {
      TLigneExplorateur l;
      l.Libelle = e.Nom;
      l.Donnees = TItemData{!e.EstUnFichier, TPath::Combine({dossier, e.Nom}, kWindowsExplorateurADistance),
                            e.DateModification};
      l.Date = FormatDateTime(u"c", e.DateModification, reglages);
      if (e.EstUnFichier) {
        const TInfosFiltre& infos = InfosExtension(ExtensionDe(e.Nom));
        l.Type = infos.FNomType;
        l.Icone = infos.FIcone;
        // A negative size is brought to 0 first, since converting -1 to unsigned would show an
        // enormous file.
        l.Taille = TFile::TailleEnChaine(static_cast<uint64_t>(std::max<int64_t>(e.Taille, 0)));
      } else {
        l.Type = SDossierDeFichiers.Charger();
        l.Icone = u"dossier"_qs;
      }
      FLignes.push_back(std::move(l));
    }
  } catch (const Exception&) {
    // Listing errors leave the list as far as it got.
  }
  Trier();
}

void TExplorateurADistance::Trier() {
  const int colonne = FColonneTri;
  const auto comparer = [colonne](const TLigneExplorateur& a, const TLigneExplorateur& b) {
    // Folders come before files whatever the column. This result is reversed with the rest, so a
    // descending sort puts them last.
    if (a.Donnees.FEstRepertoire != b.Donnees.FEstRepertoire) return a.Donnees.FEstRepertoire ? -1 : 1;
    switch (colonne) {
      case 1:
        return a.Donnees.FDateModification < b.Donnees.FDateModification
                   ? -1
                   : (a.Donnees.FDateModification > b.Donnees.FDateModification ? 1 : 0);
      case 2: return ComparerTextes(a.Type, b.Type);
      case 3: return ComparerTextes(a.Taille, b.Taille);
      default: return ComparerTextes(a.Libelle, b.Libelle);
    }
  };
  const bool croissant = FCroissant;
  std::stable_sort(FLignes.begin(), FLignes.end(), [&](const TLigneExplorateur& a, const TLigneExplorateur& b) {
    const int r = comparer(a, b);
    // Descending order tests r > 0 and not the negation of r < 0: equal rows must compare false
    // both ways, as the sort requires. Being stable, it leaves ties in their former order.
    return croissant ? r < 0 : r > 0;
  });
}

void TExplorateurADistance::CliquerColonne(int colonne) {
  // A second click on the same column reverses the order; another column takes over the current
  // direction.
  if (colonne == FColonneTri)
    FCroissant = !FCroissant;
  else
    FColonneTri = colonne;
  Trier();
}

void TExplorateurADistance::SelectionnerLigne(int ligne) {
  if (ligne < 0 || ligne >= static_cast<int>(FLignes.size()) ||
      FLignes[static_cast<size_t>(ligne)].Donnees.FEstRepertoire) {
    // A folder row or an invalid index reports an empty path, meaning no file is chosen; the
    // current folder and name are kept.
    Rappeler(QString());
    return;
  }
  const TLigneExplorateur& l = FLignes[static_cast<size_t>(ligne)];
  FDossierCourant = TPath::Dossier(l.Donnees.FChemin, kWindowsExplorateurADistance);
  FNomFichier = l.Libelle;
  Rappeler(l.Donnees.FChemin);
}

void TExplorateurADistance::DoubleCliquerLigne(int ligne) {
  if (ligne < 0 || ligne >= static_cast<int>(FLignes.size())) return;
  // A copy is needed: opening the folder relists it and clears FLignes, which would leave a
  // reference dangling.
  const TLigneExplorateur l = FLignes[static_cast<size_t>(ligne)];
  if (l.Donnees.FEstRepertoire) {
    // The final backslash makes the folder itself the target; without it, the path would be read
    // in file mode as a file of the parent folder.
    SelectionnerChemin(AvecSeparateur(l.Donnees.FChemin));
    return;
  }
  FNomFichier = l.Libelle;
  FDossierCourant = TPath::Dossier(l.Donnees.FChemin, kWindowsExplorateurADistance);
  Rappeler(l.Donnees.FChemin, true);
}

// --- The name and the filter

void TExplorateurADistance::ChangerFiltre(int indice) {
  if (indice < 0 || indice >= static_cast<int>(FEntreesFiltres.size())) return;
  // Set before the relisting, because ListerDossier takes its patterns from this index.
  FIndiceFiltre = indice;
  if (FNoeudSelectionne) ListerDossier(AvecSeparateur(FNoeudSelectionne->Chemin));
  const QString& cle = FClesFiltres[static_cast<size_t>(indice)];
  const TInfosFiltre& infos = FDictionnaire[cle];
  if (infos.FFiltreTous || FNomFichier.isEmpty()) return;
  const QString ancienne = ExtensionDe(FNomFichier);
  // The name follows the filter: with the key ".zip", "Lycee.velmo" becomes "Lycee.zip" and
  // "Lycee" becomes "Lycee.zip" too. The "all" filter returned earlier and leaves the name alone.
  FNomFichier = (ancienne.isEmpty() ? FNomFichier : FNomFichier.left(FNomFichier.size() - ancienne.size())) + cle;
}

void TExplorateurADistance::QuitterNomFichier(const QString& texte) {
  FNomFichier = texte;
  if (!texte.isEmpty()) {
    // A name without a drive belongs to the current folder: "a.sauv" typed in "C:\Sauv\" gives
    // "C:\Sauv\a.sauv". Selecting that path moves the tree and the list to its folder.
    const QString chemin = TPath::AUnLecteur(texte, kWindowsExplorateurADistance) ? texte : FDossierCourant + texte;
    SelectionnerChemin(chemin);
    // The folder typed by the user is now in the tree's selection when it was found, so the box
    // keeps the name alone.
    FNomFichier = TPath::NomFichier(chemin, kWindowsExplorateurADistance);
  }
  ValiderNomFichier(FNomFichier);
}

void TExplorateurADistance::ValiderNomFichier(const QString& texte) {
  if (TPath::AUnLecteur(texte, kWindowsExplorateurADistance))
    Rappeler(texte);
  else
    Rappeler(FDossierCourant + texte);
}

// --- Selecting a path

TNoeudExplorateur* TExplorateurADistance::TrouverDossier(const std::vector<std::unique_ptr<TNoeudExplorateur>>& noeuds,
                                                         const QString& dossier) {
  for (const auto& n : noeuds) {
    // Headings have no path to compare, so their children are searched directly.
    if (n->Chemin.isEmpty()) {
      if (TNoeudExplorateur* t = TrouverDossier(n->Enfants, dossier)) return t;
      continue;
    }
    // The final backslash stops the prefix test from taking "D:\Sau" for a parent of "D:\Sauv\".
    const QString chemin = AvecSeparateur(n->Chemin);
    if (MemeChemin(chemin, dossier)) return n.get();
    if (!dossier.startsWith(chemin, Qt::CaseInsensitive)) continue;
    // Loads the children on demand, so the server is asked just for folders on the way: for
    // "D:\Sauv\2024\", those of "D:\" and then of "D:\Sauv". It fills this node's own list, not
    // the one being walked.
    Deployer(n.get());
    if (TNoeudExplorateur* t = TrouverDossier(n->Enfants, dossier)) return t;
  }
  return nullptr;
}

void TExplorateurADistance::Focaliser(TNoeudExplorateur* noeud, const QString& nomFichier) {
  for (TNoeudExplorateur* p = noeud->Parent; p; p = p->Parent) p->Deploye = true;
  // Must precede the search for the row, since it rebuilds FLignes and resets the focus.
  SelectionnerNoeud(noeud);
  FLigneFocus = -1;
  if (!ModeFichier()) return;
  for (size_t i = 0; i < FLignes.size(); ++i)
    if (MemeChemin(FLignes[i].Libelle, nomFichier)) FLigneFocus = static_cast<int>(i);
}

bool TExplorateurADistance::SelectionnerCheminEssai(const QString& chemin) {
  // In folder mode the added backslash makes TPath::Dossier return the chosen folder and not its
  // parent. In file mode the caller ends a folder's path with a backslash itself.
  const QString complet = ModeFichier() ? chemin : AvecSeparateur(chemin);
  const QString dossier = TPath::Dossier(complet, kWindowsExplorateurADistance);
  if (dossier.isEmpty()) return false;
  TNoeudExplorateur* noeud = TrouverDossier(FRacines, dossier);
  if (!noeud) return false;
  Focaliser(noeud, TPath::NomFichier(complet, kWindowsExplorateurADistance));
  return true;
}

bool TExplorateurADistance::SelectionnerChemin(const QString& chemin) {
  for (int essai = 0;; ++essai) {
    if (SelectionnerCheminEssai(chemin)) return true;
    const QString partage = PartageDe(chemin);
    // With one retry allowed, the second failure ends the loop. A path that is not UNC ends it at
    // once, as no declaration could help.
    if (essai >= kEssaisSelectionChemin || !EstCheminUNC(chemin) || partage.isEmpty()) return false;
    try {
      FClient.DeclarerPartage(partage);
      // The new share must be in the tree before the next try, which searches the nodes again from
      // the roots.
      if (TNoeudExplorateur* autres = RacineAutresPartages()) Rafraichir(autres, partage);
    } catch (const Exception&) {
      return false;
    }
  }
}

// --- The menu

QStringList TExplorateurADistance::Menu(const TNoeudExplorateur* noeud) const {
  // A menu exists for the selected node alone, so ExecuterMenu can act on FNoeudSelectionne
  // without being given a node.
  if (!noeud || noeud != FNoeudSelectionne || noeud->Genre == tneRacinePoste) return {};
  if (noeud->Genre == tneAutresPartages) return {SMenuDeclarerPartage.Charger()};
  QStringList items{SMenuCreerDossier.Charger()};
  if (noeud->Genre == tneDossier) items << SMenuRenommer.Charger();
  if (noeud->Genre == tnePartage) items << SMenuSupprimerPartage.Charger();
  items << SMenuRafraichir.Charger();
  return items;
}

void TExplorateurADistance::ExecuterMenu(const QString& item) {
  TNoeudExplorateur* n = FNoeudSelectionne;
  // Rebuilding the menu refuses a command that the selected node does not offer; with no selection
  // the menu is empty and nothing runs.
  if (!Menu(n).contains(item)) return;
  if (item == SMenuDeclarerPartage.Charger())
    DeclarerPartage();
  else if (item == SMenuCreerDossier.Charger())
    CreerDossier(n);
  else if (item == SMenuRenommer.Charger())
    RenommerDossier(n);
  else if (item == SMenuSupprimerPartage.Charger())
    SupprimerDeclarationPartage(n);
  else if (item == SMenuRafraichir.Charger())
    Rafraichir(n);
}

namespace {

QString VerifierNomDossier(const QString& nom) {
  // An empty text accepts the name; any other is the reason for refusing it.
  if (NomDossierWindowsValide(nom)) return QString();
  QStringList caracteres;
  for (QChar c : CaracteresInterditsNomWindows()) caracteres << QString(c);
  return Format(SNomDossierCaracteresInterdits, {caracteres.join(u' ')});
}

}  // namespace

void TExplorateurADistance::CreerDossier(TNoeudExplorateur* noeud) {
  if (!noeud || !FDialogues.Saisir) return;
  QString nom;
  if (!FDialogues.Saisir(STitreCreerDossier.Charger(), SSaisirNomDossier.Charger(), nom, VerifierNomDossier)) return;
  try {
    FClient.CreerDossier(noeud->Chemin, nom);
    // The reread children include the new folder, which is then selected by its label.
    Rafraichir(noeud, nom);
  } catch (const Exception& e) {
    Avertir(e.Message());
  }
}

void TExplorateurADistance::RenommerDossier(TNoeudExplorateur* noeud) {
  if (!noeud || noeud->Genre != tneDossier || !FDialogues.Saisir) return;
  const QString ancien = noeud->Libelle;
  QString nom = ancien;
  if (!FDialogues.Saisir(STitreRenommerDossier.Charger(), SSaisirNomDossier.Charger(), nom, VerifierNomDossier)) return;
  if (nom == ancien) return;
  // Taken before the refresh, which destroys this node with its siblings; the parent itself
  // survives.
  TNoeudExplorateur* parent = noeud->Parent;
  try {
    FClient.RenommerDossier(TPath::Dossier(noeud->Chemin, kWindowsExplorateurADistance), ancien, nom);
    if (parent) Rafraichir(parent, nom);
  } catch (const Exception& e) {
    Avertir(e.Message());
  }
}

void TExplorateurADistance::DeclarerPartage() {
  if (!FDialogues.Saisir) return;
  QString partage;
  const auto verifier = [](const QString& texte) {
    // Both conditions are needed: the UNC form, and a share after the server's name. "\\serveur"
    // alone is refused.
    return EstCheminUNC(texte) && !PartageDe(texte).isEmpty() ? QString() : SNomPartageInvalide.Charger();
  };
  if (!FDialogues.Saisir(STitreAjouterPartage.Charger(), SSaisirPartage.Charger(), partage, verifier)) return;
  try {
    FClient.DeclarerPartage(partage);
    // A share's label is its full path, so the text declared is also what finds the new node.
    if (TNoeudExplorateur* autres = RacineAutresPartages()) Rafraichir(autres, partage);
  } catch (const Exception& e) {
    Avertir(e.Message());
  }
}

void TExplorateurADistance::SupprimerDeclarationPartage(TNoeudExplorateur* noeud) {
  if (!noeud || noeud->Genre != tnePartage) return;
  TNoeudExplorateur* parent = noeud->Parent;
  try {
    FClient.SupprimerDeclarationPartage(noeud->Chemin);
    // No name is given, so if the removed share was selected, the selection ends up empty: its
    // parent is a heading without a path.
    if (parent) Rafraichir(parent);
  } catch (const Exception& e) {
    Avertir(e.Message());
  }
}

void TExplorateurADistance::Rafraichir(TNoeudExplorateur* noeud, const QString& aSelectionner) {
  if (!noeud) return;
  // The selection may lie below the children that go.
  for (TNoeudExplorateur* s = FNoeudSelectionne; s; s = s->Parent)
    if (s->Parent == noeud) {
      // Must happen before the children are destroyed, or the selection would point to a freed
      // node. The walk goes up from the selection, so a node at any depth below is caught.
      FNoeudSelectionne = nullptr;
      break;
    }
  noeud->Enfants.clear();
  try {
    if (noeud->Genre == tneAutresPartages) {
      const TDisqueOuPartageDynArray partages = FClient.GetPartagesMemorises();
      for (const TypeDisqueOuPartage& p : partages) noeud->Ajouter(p.Chemin, p.Chemin, tnePartage);
      // Left unmarked when no share remains, so that the next unfolding proposes a declaration
      // again.
      noeud->Marque = !partages.empty();
    } else if (noeud->Genre != tneRacinePoste) {
      // Cleared before loading: if the request fails, the node stays unmarked and its next
      // unfolding asks again.
      noeud->Marque = false;
      ChargerSousDossiers(noeud);
    }
  } catch (const Exception& e) {
    Avertir(e.Message());
  }
  noeud->Deploye = true;
  if (aSelectionner.isEmpty()) {
    // The selection is replaced only if it was lost with the children; a selection elsewhere in
    // the tree is kept.
    if (!FNoeudSelectionne) SelectionnerNoeud(noeud->Chemin.isEmpty() ? nullptr : noeud);
    return;
  }
  for (const auto& e : noeud->Enfants)
    if (MemeChemin(e->Libelle, aSelectionner)) {
      SelectionnerNoeud(e.get());
      return;
    }
}

}  // namespace orvane
