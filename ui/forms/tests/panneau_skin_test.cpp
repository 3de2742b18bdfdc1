/*
 * Drives TOvSkinPanel without a user: properties are set, grab() paints offscreen, and drag events
 * are built and sent straight to the panel. Timing matters in several places. The caption's
 * rectangle is filled in by painting, the veil follows the drag events, and the resize handlers
 * run either at once or when the event loop next turns, so the tests that depend on the loop wait
 * for it explicitly.
 */
#include "ui/forms/fiches/panneau_skin.h"

#include "application/skin/gestion_skin.h"
#include "testing/ecrans/evenements_essai.h"
#include "testing/processus_essai.h"
#include "ui/drawing/skin/couleurs_skin.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::Attendre;
using test::AttendreQue;
using test::TraiterEvenements;

TEST(PanneauSkin, ConstructionEtCaption) {
  TOvSkinPanel panneau;
  EXPECT_EQ(panneau.CaptionFormat(), pcfDefault);
  EXPECT_FALSE(panneau.ShowCaption());
  EXPECT_TRUE(panneau.ParentColor());
  EXPECT_FALSE(panneau.autoFillBackground());
  EXPECT_FALSE(panneau.GestionActivation());
  EXPECT_FALSE(panneau.acceptDrops());
  EXPECT_EQ(panneau.Alignment(), kAlignementCentre);
  // The caption: its name is ignored when it has one.
  panneau.SetCaption(QString());
  EXPECT_EQ(panneau.Caption(), QString());
  panneau.setObjectName(u"PanelBoutons"_qs);
  panneau.SetCaption(u"PanelBoutons"_qs);
  EXPECT_EQ(panneau.Caption(), QString());
  panneau.SetCaption(u"Serveurs"_qs);
  EXPECT_EQ(panneau.Caption(), u"Serveurs"_qs);
  // Off: nothing painted, no rectangle.
  panneau.resize(200, 40);
  (void)panneau.grab();
  EXPECT_TRUE(panneau.RectangleCaption().isEmpty());
  panneau.SetShowCaption(true);
  panneau.SetAlignment(kAlignementDroite);
  (void)panneau.grab();
  const QRect r = panneau.RectangleCaption();
  EXPECT_FALSE(r.isEmpty());
  // Aligned right, the caption starts past the middle of the 200 pixels.
  EXPECT_GT(r.left(), 100);
  // A font set by code: the customised format.
  QFont police = panneau.font();
  police.setPointSize(14);
  panneau.setFont(police);
  EXPECT_EQ(panneau.CaptionFormat(), pcfCustomized);
  // Its own colour fills its background.
  panneau.SetColor(clWhite);
  EXPECT_FALSE(panneau.ParentColor());
  EXPECT_TRUE(panneau.autoFillBackground());
  EXPECT_EQ(panneau.Color(), clWhite);
}

TEST(PanneauSkin, EspionDeLArbre) {
  // Declared before the panel, hence destroyed after it: the panel is given skin data taken from
  // this object.
  const IPtr<IGestionSkin> skin = Creer<TGestionSkin>(nullptr);
  TOvSkinPanel panneau;
  panneau.resize(120, 30);
  IInfoDebug* info = nullptr;
  ASSERT_EQ(panneau.QueryInterface(IInfoDebug::IID, reinterpret_cast<void**>(&info)), S_OK);
  struct Cas {
    const char* nom;
    TOvSkinData* skinData;
    bool showCaption;
    std::map<TypeDebugGenerique, QString> attendu;
  };
  const QString neutre = u"<div>JeuCouleur: %1</div>"_qs.arg(skin->GetSkinData(1)->JeuCouleurs.Nom);
  // The last case turns the caption on before any painting, so its rectangle is still empty.
  std::vector<Cas> cas = {
      {"sans données",
       nullptr,
       false,
       {{dgErreur, u"<div style=\"color: red; font-weight: bold;\">OvSkinInformations.OvSkinData NIL</div>"_qs}}},
      {"avec données", skin->GetSkinData(1), false, {{dgInfos, neutre}}},
      {"caption affichée", skin->GetSkinData(1), true, {{dgInfos, neutre + u"<br>LabelRect: (0,0) (0,0)"_qs}}},
  };
  for (const Cas& c : cas) {
    // One panel serves all the cases, so the previous one's data is cleared first.
    panneau.ResetSkinData(false);
    panneau.SetOvSkinData(c.skinData);
    panneau.SetShowCaption(c.showCaption);
    EXPECT_EQ(info->GetInfosDebug()->Entrees(), c.attendu) << c.nom;
  }
  // Once painted, the rectangle is the caption's.
  panneau.SetCaption(u"Titre"_qs);
  (void)panneau.grab();
  EXPECT_EQ(info->GetInfosDebug()->Valeur(dgInfos),
            neutre + u"<br>LabelRect: "_qs + RectToStringDbg(panneau.RectangleCaption()));
  // The two commands switch ShowCaption.
  ICommandesDebug* commandes = nullptr;
  ASSERT_EQ(panneau.QueryInterface(ICommandesDebug::IID, reinterpret_cast<void**>(&commandes)), S_OK);
  // The caller owns the list.
  const std::unique_ptr<TDbgCommandList> liste = commandes->GetCommandesDebug();
  ASSERT_EQ(liste->Count(), 2u);
  EXPECT_EQ((*liste)[0].Name, u"ShowCaption := True"_qs);
  EXPECT_EQ((*liste)[0].Tag, 1);
  EXPECT_EQ((*liste)[1].Name, u"ShowCaption := False"_qs);
  EXPECT_EQ((*liste)[1].Tag, 0);
  (*liste)[1].Execute((*liste)[1]);
  // The table left ShowCaption on, so running False first makes both switches observable.
  EXPECT_FALSE(panneau.ShowCaption());
  (*liste)[0].Execute((*liste)[0]);
  EXPECT_TRUE(panneau.ShowCaption());
}

TEST(PanneauSkin, RetaillesEtCreationDeFenetre) {
  // Counts ApresCreateWnd, which must run for the first show and not again after hide() and
  // show().
  struct TPanneauCompteur : TOvSkinPanel {
    int Creations = 0;
    void ApresCreateWnd() override { ++Creations; }
  } panneau;
  int avant = 0;
  int apres = 0;
  panneau.OnPreResize = [&avant](QObject*) { ++avant; };
  panneau.OnPostResize = [&apres](QObject*) { ++apres; };
  panneau.show();
  TraiterEvenements();
  EXPECT_EQ(panneau.Creations, 1);
  // Showing the panel may already have resized it; counting starts from here.
  avant = apres = 0;
  for (int i = 0; i < 5; ++i) panneau.resize(100 + i, 50);
  // OnPreResize runs inside each resize; OnPostResize waits for the event loop and runs once for
  // all five.
  EXPECT_EQ(avant, 5);
  EXPECT_EQ(apres, 0);
  EXPECT_TRUE(AttendreQue([&apres] { return apres == 1; }));
  // Leaves time for an unwanted second call to turn up.
  Attendre(20);
  EXPECT_EQ(apres, 1);
  panneau.hide();
  panneau.resize(300, 60);
  panneau.show();
  // Qt holds back the resize event of a hidden widget until it is shown. The handler has run by
  // the time show() returns, without waiting for the loop, and the pause below checks that no
  // deferred call doubles it.
  EXPECT_EQ(apres, 2);
  Attendre(20);
  EXPECT_EQ(apres, 2);
  EXPECT_EQ(panneau.Creations, 1);
}

TEST(PanneauSkin, GestionActivationImbriquee) {
  TOvSkinPanel exterieur;
  exterieur.SetGestionActivation(true);
  // A plain widget stands between the two panels, so the change must pass through ordinary
  // children as well as nested panels.
  auto* plat = new QWidget(&exterieur);
  auto* bouton = new QPushButton(plat);
  auto* interieur = new TOvSkinPanel(plat);
  interieur->SetGestionActivation(true);
  auto* boutonInterieur = new QPushButton(interieur);
  QStringList journal;
  // Checks the order: the descendants must be usable again before the handler runs. The journal
  // also shows that disabling does not call it.
  exterieur.SetSurActivation([&](QObject* sender) {
    EXPECT_EQ(sender, &exterieur);
    journal.append(boutonInterieur->testAttribute(Qt::WA_ForceDisabled) ? u"encore grisé"_qs : u"réactivé"_qs);
  });
  exterieur.setEnabled(false);
  // A child that merely inherits its parent's state does not get WA_ForceDisabled. The attribute
  // marks a widget disabled in its own right, which would stay so after the parent is enabled, so
  // the panel has to undo it on each one.
  for (QWidget* w :
       {plat, static_cast<QWidget*>(bouton), static_cast<QWidget*>(interieur), static_cast<QWidget*>(boutonInterieur)})
    EXPECT_TRUE(w->testAttribute(Qt::WA_ForceDisabled));
  EXPECT_TRUE(journal.isEmpty());
  exterieur.setEnabled(true);
  for (QWidget* w :
       {plat, static_cast<QWidget*>(bouton), static_cast<QWidget*>(interieur), static_cast<QWidget*>(boutonInterieur)})
    EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(journal, QStringList{u"réactivé"_qs});
  // Without it, only Qt's own inheritance.
  TOvSkinPanel simple;
  auto* enfant = new QPushButton(&simple);
  simple.setEnabled(false);
  EXPECT_FALSE(enfant->testAttribute(Qt::WA_ForceDisabled));
}

// The panel's pixel at its centre.
QColor Centre(TOvSkinPanel& panneau) {
  // The centre is taken from the image's size, which differs from the panel's when the screen
  // scales its pixels.
  const QImage image = panneau.grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(PanneauSkin, GlisserDesFichiers) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  // The space and the accent must survive the trip into a URL and back to a path.
  const QString existant = dossier.filePath(u"horaires été.csv"_qs);
  {
    QFile f(existant);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString absent = dossier.filePath(u"absent.csv"_qs);
  TOvSkinPanel panneau;
  // On white, red and green are equal, so a veil's tint shows as a gap between them.
  panneau.SetColor(clWhite);
  panneau.resize(100, 60);
  bool accepter = true;
  int entrees = 0;
  int depots = 0;
  // Checks that the button and modifier arrive as ssLeft and ssCtrl, then asks for the link
  // cursor, which must come back as Qt::LinkAction although copying is offered too.
  panneau.SetOnFileDragEnter([&](QObject*, TShiftState etat, QPoint, TDragCursor& curseur) {
    ++entrees;
    EXPECT_EQ(etat, ssLeft | ssCtrl);
    curseur = dcLink;
    return true;
  });
  // accepter is captured by reference: flipping it later changes the answer without a new handler.
  panneau.SetOnFileDragOver([&](QObject*, TShiftState, QPoint, TDragCursor&) { return accepter; });
  panneau.SetOnFileDrop([&](QObject*, TShiftState, QPoint, TDragCursor&) {
    ++depots;
    return true;
  });
  EXPECT_TRUE(panneau.acceptDrops());
  const QColor fond = Centre(panneau);

  // Nothing existing: refused without asking.
  QMimeData rien;
  // A missing file, a web address, and a real path given as plain text: none counts as a dragged
  // file.
  rien.setUrls({QUrl::fromLocalFile(absent), QUrl(u"https://exemple.fr/a.csv"_qs)});
  rien.setText(existant);
  QDragEnterEvent entreeRien(QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &rien, Qt::LeftButton, Qt::ControlModifier);
  QCoreApplication::sendEvent(&panneau, &entreeRien);
  EXPECT_FALSE(entreeRien.isAccepted());
  EXPECT_EQ(entrees, 0);

  QMimeData donnees;
  donnees.setUrls({QUrl::fromLocalFile(absent), QUrl::fromLocalFile(existant)});
  QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &donnees, Qt::LeftButton, Qt::ControlModifier);
  QCoreApplication::sendEvent(&panneau, &entree);
  EXPECT_TRUE(entree.isAccepted());
  EXPECT_EQ(entree.dropAction(), Qt::LinkAction);
  EXPECT_EQ(entrees, 1);
  // The missing file is left out of the list; one existing file is enough to go on.
  EXPECT_EQ(panneau.FichiersDeposes(), QStringList{existant});

  // Over it: the whole panel veiled in green, then red once refused.
  QDragMoveEvent survol(QPoint(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&panneau, &survol);
  EXPECT_TRUE(survol.isAccepted());
  EXPECT_EQ(survol.dropAction(), Qt::CopyAction);
  EXPECT_EQ(panneau.RectangleVoile(), QRect(0, 0, 100, 60));
  const QColor vert = Centre(panneau);
  // A gap of 20 rather than an exact colour, so the veil's shade may vary.
  EXPECT_GT(vert.green(), vert.red() + 20);
  accepter = false;
  QDragMoveEvent refus(QPoint(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&panneau, &refus);
  EXPECT_FALSE(refus.isAccepted());
  EXPECT_FALSE(panneau.VoileAccepte());
  const QColor rouge = Centre(panneau);
  EXPECT_GT(rouge.red(), rouge.green() + 20);

  // Leaving removes the veil.
  QDragLeaveEvent sortie;
  QCoreApplication::sendEvent(&panneau, &sortie);
  EXPECT_TRUE(panneau.RectangleVoile().isEmpty());
  EXPECT_EQ(Centre(panneau), fond);

  // Back in, a custom area; then the drop.
  accepter = true;
  // The panel's centre, (50, 30), lies outside this corner and must keep the background.
  panneau.SetOnFileCustomDrag([](QObject*, QPoint, QRect& zone) { zone = QRect(0, 0, 20, 20); });
  // Control is held again because the entry handler checks it on each call.
  QDragEnterEvent retour(QPoint(5, 5), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::ControlModifier);
  QCoreApplication::sendEvent(&panneau, &retour);
  // After a leave, coming back asks the handler again.
  EXPECT_EQ(entrees, 2);
  QDragMoveEvent zone(QPoint(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&panneau, &zone);
  EXPECT_EQ(panneau.RectangleVoile(), QRect(0, 0, 20, 20));
  EXPECT_EQ(Centre(panneau), fond);
  QDropEvent depot(QPointF(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&panneau, &depot);
  EXPECT_TRUE(depot.isAccepted());
  EXPECT_EQ(depots, 1);
  // The drop ends the veil just as a leave does.
  EXPECT_TRUE(panneau.RectangleVoile().isEmpty());
}

}  // namespace
}  // namespace orvane
