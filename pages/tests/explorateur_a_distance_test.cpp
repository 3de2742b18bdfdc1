// The remote explorer's model against the test server's file system: the
// set-up of the filter box, the columns and the tree, the expansion and
// listing of folders, sorting, the selection of paths (with the
// declaration of an unknown share) and the tree's menu actions, the user's
// dialogs scripted.
#include "pages/bases/explorateur_a_distance.h"

#include "foundation/systeme/fichiers.h"
#include "testing/serveur_essai/console_systeme_fichiers_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QFileInfo>

#include <deque>
#include <vector>

namespace orvane::test {
namespace {

// The user's answers to the input dialogs, in order: each one is checked
// as the dialog checks it; a refused one is noted and the next one typed.
struct TUtilisateurEssai {
  std::deque<QString> saisies;
  QStringList titres;
  QStringList refus;
  QStringList avertissements;

  TDialoguesExplorateur Dialogues() {
    TDialoguesExplorateur d;
    d.Saisir = [this](const QString& titre, const QString&, QString& valeur,
                      const std::function<QString(const QString&)>& verifier) {
      titres << titre;
      while (!saisies.empty()) {
        const QString s = saisies.front();
        saisies.pop_front();
        const QString erreur = verifier(s);
        if (erreur.isEmpty()) {
          valeur = s;
          return true;
        }
        refus << erreur;
      }
      return false;
    };
    d.Avertir = [this](const QString& m) { avertissements << m; };
    return d;
  }
};

class ExplorateurADistanceTest : public ServiceEssai {
 protected:
  void SetUp() override {
    DeclarerMetaInfosServeurEssai();
    console = std::make_unique<TConsoleSystemeFichiersEssai>(attente.get(), TypeLancementServeurEssai::EnProcessus);
    console->Fichier(u"C/Sauv/base.zip"_qs, "zip");
    console->Fichier(u"C/Sauv/base.sauv"_qs, "sauvegarde");
    console->Fichier(u"C/Sauv/Lisez-moi.txt"_qs, "texte");
    console->Fichier(u"C/Sauv/autre.ZIP"_qs, "z");
    console->Dossier(u"C/Sauv/Anciennes"_qs);
    console->Dossier(u"C/Sauv/zz"_qs);
    console->Dossier(u"C/Data"_qs);
    console->Fichier(u"partages/autre/cache/x.zip"_qs, "x");
  }
  void Demarrer(const QJsonObject& systemeFichiers = {}) {
    QString erreur;
    ASSERT_TRUE(console->Demarrer(erreur, systemeFichiers)) << erreur.toStdString();
    e.DefinirService(console->Proxy().get(), console->Multicast().get(), QString(), attente.get());
    e.DefinirDialogues(utilisateur.Dialogues());
    e.DefinirSourceMontages([this] { return montages; });
    e.DefinirNomPoste(u"poste.exemple.fr"_qs);
  }
  void Initialiser(const QString& chemin, uint8_t options) {
    e.Initialiser(chemin, options, filtres,
                  [this](const QString& c, bool v) { rappels << (v ? u"!"_qs : QString()) + c; });
  }
  void TearDown() override { console.reset(); }

  static QStringList Libelles(const std::vector<std::unique_ptr<TNoeudExplorateur>>& noeuds) {
    QStringList l;
    for (const auto& n : noeuds) l << n->Libelle;
    return l;
  }
  QStringList LibellesLignes() const {
    QStringList l;
    for (const TLigneExplorateur& r : e.Lignes()) l << r.Libelle;
    return l;
  }
  TNoeudExplorateur* Noeud(const QString& chemin) const {
    std::function<TNoeudExplorateur*(const std::vector<std::unique_ptr<TNoeudExplorateur>>&)> chercher =
        [&](const auto& noeuds) -> TNoeudExplorateur* {
      for (const auto& n : noeuds) {
        if (!n->Chemin.isEmpty() && n->Chemin.compare(chemin, Qt::CaseInsensitive) == 0) return n.get();
        if (TNoeudExplorateur* t = chercher(n->Enfants)) return t;
      }
      return nullptr;
    };
    return chercher(e.Racines());
  }

  std::unique_ptr<TConsoleSystemeFichiersEssai> console;
  TExplorateurADistance e;
  TUtilisateurEssai utilisateur;
  std::vector<plateforme::TypeMontageReseau> montages;
  TypeDefinitionsFiltre filtres =
      TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(u"Sauvegardes"_qs, u".sauv"_qs),
                                     TypeDefinitionFiltre::Create(u"Archives"_qs, u".zip"_qs)},
                                    true);
  QStringList rappels;
};

TEST_F(ExplorateurADistanceTest, SetUpSelectsTheInitialPathAndItsFilter) {
  Demarrer();
  Initialiser(u"C:\\Sauv\\base.zip"_qs, kOptionModeFichier);
  EXPECT_EQ(e.EntreesFiltres(),
            (QStringList{u"Tous les fichiers (*.sauv;*.zip)"_qs, u"Sauvegardes (*.sauv)"_qs, u"Archives (*.zip)"_qs}));
  EXPECT_EQ(e.IndiceFiltre(), 2);
  EXPECT_EQ(e.Colonnes(), (QStringList{u"Nom"_qs, u"Date de modification"_qs, u"Type"_qs, u"Taille"_qs}));
  EXPECT_EQ(e.LargeursColonnes(), (std::vector<int>{300, 200, 200, 100}));
  EXPECT_FALSE(e.NomFichierModifiable());
  // Without network mounts here, no workstation root.
  EXPECT_EQ(Libelles(e.Racines()),
            (QStringList{u"Disques locaux du poste hébergeant le serveur (SRV-ESSAI)"_qs, u"Autres partages"_qs}));
  EXPECT_EQ(Libelles(e.Racines()[0]->Enfants), QStringList{u"Système"_qs});
  EXPECT_EQ(Libelles(e.Racines()[1]->Enfants), QStringList{u"\\\\serveur\\partage"_qs});
  ASSERT_TRUE(e.NoeudSelectionne());
  EXPECT_EQ(e.NoeudSelectionne()->Chemin, u"C:\\Sauv"_qs);
  EXPECT_EQ(e.DossierCourant(), u"C:\\Sauv\\"_qs);
  EXPECT_EQ(e.NomFichier(), u"base.zip"_qs);
  // The *.zip filter lists folders and the zip files, case ignored; the file is focused.
  EXPECT_EQ(LibellesLignes(), (QStringList{u"Anciennes"_qs, u"zz"_qs, u"autre.ZIP"_qs, u"base.zip"_qs}));
  ASSERT_GE(e.LigneFocus(), 0);
  EXPECT_EQ(e.Lignes()[static_cast<size_t>(e.LigneFocus())].Libelle, u"base.zip"_qs);
  EXPECT_EQ(rappels.back(), u"C:\\Sauv\\base.zip"_qs);

  // The path's nodes were expanded on the way, loaded once.
  TNoeudExplorateur* c = Noeud(u"C:\\"_qs);
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->Marque);
  EXPECT_EQ(Libelles(c->Enfants), (QStringList{u"Data"_qs, u"Sauv"_qs}));
  const size_t avant = console->Appels().size();
  e.Deployer(c);
  EXPECT_EQ(console->Appels().size(), avant);
}

TEST_F(ExplorateurADistanceTest, SetUpVariants) {
  Demarrer();
  // A file that is gone in a folder that exists: the folder, the name kept.
  Initialiser(u"C:\\Sauv\\disparu.sauv"_qs, kOptionModeFichier | kOptionModeEnregistrement);
  EXPECT_EQ(e.IndiceFiltre(), 1);
  EXPECT_TRUE(e.NomFichierModifiable());
  ASSERT_TRUE(e.NoeudSelectionne());
  EXPECT_EQ(e.NoeudSelectionne()->Chemin, u"C:\\Sauv"_qs);
  EXPECT_EQ(e.NomFichier(), u"disparu.sauv"_qs);

  // Nothing usable: the first disk, the roots expanded; no filter matches: the first entry.
  Initialiser(u"Q:\\rien.txt"_qs, kOptionModeFichier);
  EXPECT_EQ(e.IndiceFiltre(), 0);
  ASSERT_TRUE(e.NoeudSelectionne());
  EXPECT_EQ(e.NoeudSelectionne()->Chemin, u"C:\\"_qs);
  for (const auto& r : e.Racines()) EXPECT_TRUE(r->Deploye) << r->Libelle.toStdString();

  // Folder mode: no columns, the node's path called back; this machine's
  // network mounts under their root.
  montages = {{u"\\\\nas\\docs"_qs, u"/mnt/docs"_qs}};
  rappels.clear();
  Initialiser(u"C:\\Data"_qs, 0);
  EXPECT_TRUE(e.Colonnes().isEmpty());
  EXPECT_TRUE(e.EntreesFiltres().size() == 3);
  ASSERT_EQ(e.Racines().size(), 3u);
  EXPECT_EQ(e.Racines()[1]->Libelle, u"Partages vus de mon poste (poste.exemple.fr)"_qs);
  EXPECT_EQ(Libelles(e.Racines()[1]->Enfants), QStringList{u"\\\\nas\\docs (/mnt/docs)"_qs});
  EXPECT_EQ(e.Racines()[1]->Enfants[0]->Chemin, u"\\\\nas\\docs"_qs);
  EXPECT_EQ(e.NoeudSelectionne()->Chemin, u"C:\\Data"_qs);
  EXPECT_EQ(rappels.back(), u"C:\\Data"_qs);
}

TEST_F(ExplorateurADistanceTest, AnInitialPathOnAnUnknownShareDeclaresIt) {
  Demarrer();
  Initialiser(u"\\\\autre\\cache\\x.zip"_qs, kOptionModeFichier);
  TNoeudExplorateur* autres = e.RacineAutresPartages();
  ASSERT_TRUE(autres);
  EXPECT_EQ(Libelles(autres->Enfants), (QStringList{u"\\\\serveur\\partage"_qs, u"\\\\autre\\cache"_qs}));
  ASSERT_TRUE(e.NoeudSelectionne());
  EXPECT_EQ(e.NoeudSelectionne()->Chemin, u"\\\\autre\\cache"_qs);
  EXPECT_EQ(LibellesLignes(), QStringList{u"x.zip"_qs});
  EXPECT_EQ(e.NomFichier(), u"x.zip"_qs);

  // A share that cannot be declared: the attempts end, nothing selected there.
  EXPECT_FALSE(e.SelectionnerChemin(u"\\\\absent\\partage\\y.txt"_qs));
  int declarations = 0;
  for (const QJsonObject& a : console->Appels())
    if (a[u"methode"_qs] == u"DeclarerPartageAsync"_qs) ++declarations;
  EXPECT_EQ(declarations, 2);
}

TEST_F(ExplorateurADistanceTest, OtherSharesWithoutChildrenOpensTheDeclarationOnlyWhenTheUserExpandsIt) {
  Demarrer({{u"partages"_qs, QJsonArray()}});
  Initialiser(QString(), kOptionModeFichier);
  EXPECT_TRUE(utilisateur.titres.isEmpty());
  TNoeudExplorateur* autres = e.RacineAutresPartages();
  ASSERT_TRUE(autres);
  EXPECT_TRUE(autres->Enfants.empty());
  utilisateur.saisies = {u"serveur\\partage"_qs, u"\\\\serveur\\partage"_qs};
  e.Deployer(autres);
  EXPECT_EQ(utilisateur.titres, QStringList{u"Ajouter un partage"_qs});
  EXPECT_EQ(utilisateur.refus, QStringList{u"Nom de partage invalide"_qs});
  EXPECT_EQ(Libelles(autres->Enfants), QStringList{u"\\\\serveur\\partage"_qs});
  ASSERT_TRUE(e.NoeudSelectionne());
  EXPECT_EQ(e.NoeudSelectionne()->Chemin, u"\\\\serveur\\partage"_qs);
  // Now it has children: expanding it asks nothing more.
  autres->Marque = false;
  e.Deployer(autres);
  EXPECT_EQ(utilisateur.titres.size(), 1);
}

TEST_F(ExplorateurADistanceTest, ListingSortingAndTheNameBox) {
  Demarrer();
  Initialiser(u"C:\\Sauv\\base.sauv"_qs, kOptionModeFichier | kOptionModeEnregistrement);
  e.ChangerFiltre(0);
  EXPECT_EQ(LibellesLignes(),
            (QStringList{u"Anciennes"_qs, u"zz"_qs, u"autre.ZIP"_qs, u"base.sauv"_qs, u"base.zip"_qs}));
  // The all-files entry keeps the name; a definition gives it its extension.
  EXPECT_EQ(e.NomFichier(), u"base.sauv"_qs);
  const TLigneExplorateur& dossier = e.Lignes()[0];
  EXPECT_EQ(dossier.Type, u"Dossier de fichiers"_qs);
  EXPECT_TRUE(dossier.Taille.isEmpty());
  EXPECT_TRUE(dossier.Donnees.FEstRepertoire);
  EXPECT_EQ(dossier.Donnees.FChemin, u"C:\\Sauv\\Anciennes"_qs);
  const TLigneExplorateur& sauv = e.Lignes()[3];
  EXPECT_EQ(sauv.Taille, TFile::TailleEnChaine(10));
  EXPECT_FALSE(sauv.Date.isEmpty());
  // One type-name question per extension, whatever the case of the names.
  EXPECT_EQ(e.NombreTypesDemandes(), 2);
  EXPECT_EQ(e.Lignes()[2].Type, e.Lignes()[4].Type);

  // Descending by name: the whole order reversed, files before folders.
  e.CliquerColonne(0);
  EXPECT_FALSE(e.TriCroissant());
  EXPECT_EQ(LibellesLignes(),
            (QStringList{u"base.zip"_qs, u"base.sauv"_qs, u"autre.ZIP"_qs, u"zz"_qs, u"Anciennes"_qs}));
  // Another column keeps the direction; the same column flips it.
  e.CliquerColonne(3);
  EXPECT_FALSE(e.TriCroissant());
  e.CliquerColonne(3);
  EXPECT_TRUE(e.TriCroissant());
  EXPECT_TRUE(e.Lignes()[0].Donnees.FEstRepertoire);

  e.ChangerFiltre(2);
  EXPECT_EQ(e.NomFichier(), u"base.zip"_qs);

  // A row: its path called back; a folder row or none: an empty path.
  rappels.clear();
  e.CliquerColonne(0);
  e.SelectionnerLigne(2);
  e.SelectionnerLigne(0);
  e.SelectionnerLigne(-1);
  EXPECT_EQ(rappels, (QStringList{u"C:\\Sauv\\autre.ZIP"_qs, QString(), QString()}));
  EXPECT_EQ(e.NomFichier(), u"autre.ZIP"_qs);
  // Double click: a file validates, a folder opens.
  rappels.clear();
  e.DoubleCliquerLigne(3);
  EXPECT_EQ(rappels, QStringList{u"!C:\\Sauv\\base.zip"_qs});
  e.DoubleCliquerLigne(0);
  EXPECT_EQ(e.NoeudSelectionne()->Chemin, u"C:\\Sauv\\Anciennes"_qs);

  // The name box: a full path selects its folder and keeps the name; a bare
  // name is taken in the current folder.
  rappels.clear();
  e.QuitterNomFichier(u"c:\\sauv\\nouveau.zip"_qs);
  EXPECT_EQ(e.NoeudSelectionne()->Chemin, u"C:\\Sauv"_qs);
  EXPECT_EQ(e.NomFichier(), u"nouveau.zip"_qs);
  EXPECT_EQ(rappels.back(), u"C:\\Sauv\\nouveau.zip"_qs);
  e.ValiderNomFichier(u"autre.txt"_qs);
  EXPECT_EQ(rappels.back(), u"C:\\Sauv\\autre.txt"_qs);
}

TEST_F(ExplorateurADistanceTest, TreeMenuActions) {
  Demarrer();
  Initialiser(u"C:\\Sauv\\"_qs, 0);
  TNoeudExplorateur* sauv = e.NoeudSelectionne();
  ASSERT_TRUE(sauv);
  EXPECT_EQ(sauv->Chemin, u"C:\\Sauv"_qs);
  EXPECT_EQ(e.Menu(sauv), (QStringList{u"Créer un nouveau dossier ..."_qs, u"Renommer ..."_qs, u"Rafraîchir"_qs}));
  EXPECT_EQ(e.Menu(e.Racines()[0].get()), QStringList());
  EXPECT_EQ(e.Menu(e.RacineAutresPartages()->Enfants[0].get()), QStringList());

  // Create: a forbidden character keeps the dialog open; the new folder is selected.
  utilisateur.saisies = {u"a*b"_qs, u"Neuf"_qs};
  e.ExecuterMenu(u"Créer un nouveau dossier ..."_qs);
  EXPECT_EQ(utilisateur.refus,
            QStringList{u"Un nom de dossier ne peut pas contenir les caractères suivants : \\ / : * ? \" < > |"_qs});
  EXPECT_TRUE(QFileInfo(console->Racine() + u"/C/Sauv/Neuf"_qs).isDir());
  ASSERT_TRUE(e.NoeudSelectionne());
  EXPECT_EQ(e.NoeudSelectionne()->Chemin, u"C:\\Sauv\\Neuf"_qs);

  // The server's refusal in a warning box; the tree as it was.
  utilisateur.saisies = {u"Neuf"_qs};
  e.CreerDossier(Noeud(u"C:\\Sauv"_qs));
  ASSERT_EQ(utilisateur.avertissements.size(), 1);
  EXPECT_TRUE(utilisateur.avertissements[0].contains(u"Neuf"_qs));

  // Rename: the parent refreshed with the new name selected.
  utilisateur.saisies = {u"Renommé"_qs};
  e.ExecuterMenu(u"Renommer ..."_qs);
  EXPECT_TRUE(QFileInfo(console->Racine() + u"/C/Sauv/Renommé"_qs).isDir());
  EXPECT_EQ(e.NoeudSelectionne()->Chemin, u"C:\\Sauv\\Renommé"_qs);
  EXPECT_EQ(utilisateur.titres.back(), u"Renommer un dossier"_qs);

  // Shares: declare from "Autres partages", then remove the declaration.
  e.SelectionnerNoeud(e.RacineAutresPartages());
  EXPECT_EQ(e.Menu(e.RacineAutresPartages()), QStringList{u"Déclarer un nouveau partage ..."_qs});
  utilisateur.saisies = {u"\\\\autre\\cache"_qs};
  e.ExecuterMenu(u"Déclarer un nouveau partage ..."_qs);
  TNoeudExplorateur* partage = e.NoeudSelectionne();
  ASSERT_TRUE(partage);
  EXPECT_EQ(partage->Chemin, u"\\\\autre\\cache"_qs);
  EXPECT_EQ(e.Menu(partage), (QStringList{u"Créer un nouveau dossier ..."_qs, u"Supprimer déclaration du partage"_qs,
                                          u"Rafraîchir"_qs}));
  e.ExecuterMenu(u"Supprimer déclaration du partage"_qs);
  EXPECT_EQ(Libelles(e.RacineAutresPartages()->Enfants), QStringList{u"\\\\serveur\\partage"_qs});

  // Refresh: a folder made behind the explorer's back appears.
  QDir().mkpath(console->Racine() + u"/C/Data/Nouveau"_qs);
  TNoeudExplorateur* data = Noeud(u"C:\\Data"_qs);
  ASSERT_TRUE(data);
  e.SelectionnerNoeud(data);
  e.ExecuterMenu(u"Rafraîchir"_qs);
  EXPECT_EQ(Libelles(Noeud(u"C:\\Data"_qs)->Enfants), QStringList{u"Nouveau"_qs});
  EXPECT_EQ(utilisateur.avertissements.size(), 1);
  EXPECT_TRUE(console->DehorsIntact());
}

}  // namespace
}  // namespace orvane::test
