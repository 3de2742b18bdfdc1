#include "diagnostics/ecrans/espion_structure.h"

#include "application/services/services_diagnostics.h"
#include "diagnostics/ecrans/installation_diagnostics.h"
#include "tables/table_affichage_arbre.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/drawing/alignement.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/lists/controles_cellule.h"
#include "ui/lists/treeview_liste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>

#include <vector>

namespace orvane {
namespace {

// A shown window of known widgets:
//   Fenetre
//   ├─ Conteneur (its only child client-aligned: Client)
//   ├─ Cache (hidden) └─ SousCache
//   ├─ Deborde (one pixel out of the window)
//   ├─ (unnamed)
//   └─ Titre (title panel) └─ Delegue (not placed by it, out of it)
struct TFenetreEssai {
  QWidget fenetre;
  QWidget* conteneur;
  QWidget* client;
  QWidget* cache;
  QWidget* sousCache;
  QWidget* deborde;
  QWidget* sansNom;
  TOvPanelTitre* titre;
  QWidget* delegue;

  TFenetreEssai() {
    fenetre.setObjectName(u"Fenetre"_qs);
    fenetre.setGeometry(40, 40, 300, 200);
    conteneur = Widget(&fenetre, u"Conteneur"_qs, {0, 0, 100, 50});
    client = Widget(conteneur, u"Client"_qs, {0, 0, 100, 50});
    SetAlign(client, alClient);
    cache = Widget(&fenetre, u"Cache"_qs, {0, 60, 50, 50});
    sousCache = Widget(cache, u"SousCache"_qs, {0, 0, 10, 10});
    deborde = Widget(&fenetre, u"Deborde"_qs, {251, 100, 50, 50});
    sansNom = Widget(&fenetre, QString(), {120, 0, 20, 20});
    titre = new TOvPanelTitre(&fenetre);
    titre->setObjectName(u"Titre"_qs);
    titre->setGeometry(150, 0, 100, 40);
    delegue = Widget(titre, u"Delegue"_qs, {90, 0, 20, 20});
    fenetre.show();
    cache->hide();
    QCoreApplication::processEvents();
  }
  static QWidget* Widget(QWidget* parent, const QString& nom, const QRect& geometrie) {
    auto* w = new QWidget(parent);
    w->setObjectName(nom);
    w->setGeometry(geometrie);
    return w;
  }
};

QString Caption(TFicheEspionStructureF11* fiche, const QWidget* controle) {
  const Cardinal noeud = fiche->NoeudDeControle(controle);
  return noeud == 0 ? QString() : fiche->TVControls()->GetNoeud(noeud).Caption;
}

QString SansStatistiques(QString caption) {
  return caption.remove(QRegularExpression(u" \\[ \\d+ - \\d+/\\d+ \\]$"_qs));
}

// The captions, markers and colours of the tree, invisibles hidden then shown.
TEST(EspionStructure, ArbreDesControles) {
  TFenetreEssai f;
  const TColor rouge = CouleurRouge(false);
  for (const bool invisibles : {false, true}) {
    SCOPED_TRACE(invisibles ? "invisibles montrés" : "invisibles masqués");
    TypeParametresF11 parametres;
    parametres.Reset();
    parametres.ShowInvisibles = invisibles;
    TInstanciateurF11 espion(parametres, f.client->mapToGlobal(QPoint(5, 5)));
    ASSERT_EQ(espion.FCtrlCurseur, f.client);
    TFicheEspionStructureF11* fiche = espion.Preparer();
    fiche->RefreshTree();
    EXPECT_NE(fiche->NoeudCurseur(), 0u);

    struct Cas {
      const QWidget* controle;
      QString caption;
      std::vector<int32_t> marqueurs;
    };
    const std::vector<Cas> cas = {
        {&f.fenetre, u"Fenetre: QWidget"_qs, {kMarqueurFiche}},
        {f.conteneur, u"Conteneur: QWidget"_qs, {kMarqueurClientUnique}},
        {f.client, u"Client: QWidget"_qs, {}},
        {f.deborde, u"MASQUE - Deborde: QWidget"_qs, {kMarqueurMasque}},
        {f.sansNom, u"[PAS DE NOM]: QWidget"_qs, {}},
        {f.delegue, u"DELEGATE - MASQUE - Delegue: QWidget"_qs, {kMarqueurMasque, kMarqueurDelegue}},
        {f.cache, invisibles ? u"INVISIBLE - Cache: QWidget"_qs : QString(), {}},
        {f.sousCache, invisibles ? u"INVISIBLE - SousCache: QWidget"_qs : QString(), {}},
    };
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.controle->objectName().toStdString());
      EXPECT_EQ(SansStatistiques(Caption(fiche, c.controle)), c.caption);
      if (const Cardinal noeud = fiche->NoeudDeControle(c.controle)) {
        const TypeTreeNode n = fiche->TVControls()->GetNoeud(noeud);
        EXPECT_EQ(std::vector<int32_t>(n.LeftImageIndex.begin(), n.LeftImageIndex.end()), c.marqueurs);
        if (c.caption.contains(u"MASQUE"_qs) || c.caption.startsWith(u"INVISIBLE"_qs)) EXPECT_EQ(n.FontColor, rouge);
      }
    }
    // The branch figures: descendants, level and deepest level; none on a leaf.
    const TypeTreeNode racine = fiche->TVControls()->GetNoeud(fiche->NoeudDeControle(&f.fenetre));
    const int32_t total = invisibles ? 9 : 7;
    EXPECT_TRUE(racine.Caption.endsWith(u" [ %1 - %2/%3 ]"_qs.arg(total - 1).arg(racine.Level).arg(fiche->NiveauMax())))
        << racine.Caption.toStdString();
    EXPECT_EQ(racine.Numeros.size(), 3u);
    EXPECT_EQ(Caption(fiche, f.client), u"Client: QWidget"_qs);
    EXPECT_TRUE(fiche->HintNoeud(fiche->NoeudDeControle(f.client)).isEmpty());
    EXPECT_EQ(fiche->BoutonArbre(bePlusProfond)->toolTip(),
              u"Afficher le noeud le plus profond dans l'arbre [%1]"_qs.arg(fiche->NiveauMax()));
    EXPECT_TRUE(fiche->LblInfos()->text().startsWith(u" RAM: "_qs));
  }
}

// The anomaly button selects the nodes with a marker other than the form's
// alone; the hints give the figures and the advice on a lone client child.
TEST(EspionStructure, AnomaliesEtHints) {
  TFenetreEssai f;
  TypeParametresF11 parametres;
  parametres.Reset();
  parametres.ShowInvisibles = false;
  TInstanciateurF11 espion(parametres, f.client->mapToGlobal(QPoint(5, 5)));
  TFicheEspionStructureF11* fiche = espion.Preparer();
  fiche->RefreshTree();
  fiche->SelectionnerAnomalies();
  std::vector<QWidget*> selection = fiche->GetSelectedControls();
  std::sort(selection.begin(), selection.end());
  std::vector<QWidget*> attendus = {f.conteneur, f.deborde, f.delegue};
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(selection, attendus);

  const QString hint = fiche->HintNoeud(fiche->NoeudDeControle(f.conteneur));
  EXPECT_TRUE(hint.contains(u"Nombre de fils directs"_qs));
  EXPECT_TRUE(hint.contains(u"Conteneur ne contient que Client aligné alClient"_qs));
  EXPECT_TRUE(hint.contains(u"supprimer soit <b>Conteneur</b>, soit <b>Client</b>"_qs));

  // A tree without anomaly says so.
  QWidget seule;
  seule.setGeometry(10, 10, 50, 50);
  seule.show();
  QCoreApplication::processEvents();
  TInstanciateurF11 espionSeul(parametres, seule.mapToGlobal(QPoint(5, 5)));
  TFicheEspionStructureF11* ficheSeule = espionSeul.Preparer();
  ficheSeule->RefreshTree();
  QString message;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    if (auto* boite = qobject_cast<QMessageBox*>(d)) message = boite->windowTitle() + u"|"_qs + boite->text();
    d->accept();
  });
  ficheSeule->SelectionnerAnomalies();
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(message, u"Suggestions|Aucun conseil disponible dans cet arbre"_qs);
  EXPECT_TRUE(ficheSeule->GetSelectedControls().empty());
}

// F11's spy through the installed maker: the window opens on the widget
// under the cursor, and the choices changed in it come back.
TEST(EspionStructure, OuvertureParLInstallation) {
  TFenetreEssai f;
  const TypeCreationsDiagnostics avant = CreationsDiagnostics();
  InstallerDiagnostics();
  ASSERT_TRUE(CreationsDiagnostics().EspionStructure);
  QCursor::setPos(f.client->mapToGlobal(QPoint(5, 5)));
  TypeParametresF11 parametres;
  parametres.Reset();
  QString titre;
  QWidget* selection = nullptr;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    auto* fiche = dynamic_cast<TFicheEspionStructureF11*>(d);
    if (!fiche) return;
    titre = fiche->windowTitle();
    QCoreApplication::processEvents();
    selection = fiche->GetSelectedControl();
    fiche->BoutonArbre(beInvisibles)->click();
    d->close();
  });
  CreationsDiagnostics().EspionStructure(parametres);
  InstallerCreationsDiagnostics(avant);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(titre, u"Emplacement contrôle sous le curseur"_qs);
  if (QApplication::widgetAt(f.client->mapToGlobal(QPoint(5, 5))) == f.client) EXPECT_EQ(selection, f.client);
  EXPECT_FALSE(parametres.ShowInvisibles);
}

}  // namespace
}  // namespace orvane
