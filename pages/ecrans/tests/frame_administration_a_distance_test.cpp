// The remote administration page of a product server logged in on the test
// server, in process and as the program: a row edited with a range through
// the IP range dialog and the lists the server receives, in order; a port
// typed; a refused activation with its message and the box back as the
// server holds it.
#include "pages/ecrans/frame_administration_a_distance.h"

#include "pages/ecrans/fiche_ajoute_plage_ip.h"
#include "pages/ecrans/tests/listes_essai.h"
#include "pages/publication/gestion_administration_a_distance.h"
#include "testing/application_essai.h"
#include "testing/ecrans/saisies_en_place_essai.h"
#include "testing/modele_publication_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/lists/grille/vue_grille.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

QStringList Blocs(const QJsonObject& appel) {
  QStringList blocs;
  for (const QJsonValue& b : appel[u"blocs"_qs].toArray()) blocs << b.toString();
  return blocs;
}

class PageAdministrationADistance : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  // The page over a model logged in on a server scripted by that member.
  void Ouvrir(const QJsonObject& distance) {
    essai_ = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(
        essai_->DemarrerAvec({u"administration_distance"_qs}, {{u"administration_distance"_qs, distance}}, erreur))
        << erreur.toStdString();
    gestion_ = essai_->Modele()->GetObjet<TGestionASAdministrationADistance>();
    ASSERT_NE(gestion_, nullptr);
    gestion_->Actualiser();
    const IPtr<IInstanciateurFrameAS> instanciateur(
        Creer<TInstanciateurFrameAdministrationADistance>(essai_->Modele()));
    page_.reset(instanciateur->CreerFrame(nullptr));
    frame_ = dynamic_cast<TFrameAdministrationADistance*>(page_.get());
    ASSERT_NE(frame_, nullptr);
    page_->show();
  }
  void TearDown() override {
    page_.reset();
    essai_.reset();
  }

  // Edits the row (-1: the creation row) with the dialog in range mode.
  void EditerParPlage(int32_t ligne, const QString& debut, const QString& fin) {
    frame_->ExecuterDialogue = [&](TFicheAjoutePlageIP& fiche) {
      fiche.show();
      fiche.ChangerMode(TModeleAjoutePlageIP::mpiPlage);
      test::SaisiesEnPlace saisies({debut, fin});
      fiche.SaisirBornePlage(true);
      fiche.SaisirBornePlage(false);
      return fiche.BtnOk()->isEnabled() ? kResultatOk : kResultatAnnuler;
    };
    frame_->EditerLigne(ligne);
  }

  std::unique_ptr<test::TModelePublicationEssai> essai_;
  TGestionASAdministrationADistance* gestion_ = nullptr;
  std::unique_ptr<QWidget> page_;
  TFrameAdministrationADistance* frame_ = nullptr;
};

// The page's texts; a row edited with a range: the first block replaces
// it, the others are added, and the server receives the four in the
// table's order; a block entered again stays once; deleting a row sends
// the rest; rows show their block and its bounds as a hint.
TEST_P(PageAdministrationADistance, ARangeEditedIntoBlocksReachesTheServerInOrder) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir({{u"activer"_qs, true},
                                  {u"adresse_ecoute"_qs, u"0.0.0.0"_qs},
                                  {u"port"_qs, 49300},
                                  {u"blocs"_qs, QJsonArray{u"192.168.1.0/24"_qs, u"172.16.0.1"_qs}}}));
  EXPECT_TRUE(frame_->PanelTitre()->Caption().isEmpty());
  EXPECT_EQ(frame_->ChkAutoriser()->Caption(), u"Autoriser l'administration à distance"_qs);
  EXPECT_TRUE(frame_->ChkAutoriser()->Checked());
  EXPECT_EQ(frame_->LblPort()->Caption(), u"Port d'administration TCP"_qs);
  EXPECT_EQ(frame_->EditPort()->Text(), u"49300"_qs);
  EXPECT_TRUE(frame_->EditPort()->toolTip().isEmpty());
  EXPECT_EQ(frame_->BtnDefaut()->Caption(), u"Valeurs par défaut"_qs);
  EXPECT_EQ(frame_->LblPolitique()->Caption(), u"Paramètres de sécurité"_qs);
  EXPECT_EQ(frame_->LblInfoSecurite()->Caption(),
            u"Définissez les blocs d'adresses IP autorisées à se connecter au serveur à distance :"_qs);
  EXPECT_EQ(frame_->Liste()->LibelleCreationLong(), u"Ajouter un bloc d'adresses IP"_qs);
  EXPECT_FALSE(frame_->LabelAucuneAdresseDefinie()->isVisible());
  ASSERT_EQ(frame_->Liste()->Vue().NombreLignes(), 2);
  // Ordered by address: 172.16.0.1 first.
  EXPECT_EQ(frame_->Modele()->TexteLigne(0), u"172.16.0.1"_qs);
  EXPECT_EQ(frame_->Modele()->HintLigne(0), u"172.16.0.1"_qs);
  EXPECT_EQ(frame_->Modele()->TexteLigne(1), u"192.168.1.0/24"_qs);
  EXPECT_EQ(frame_->Modele()->HintLigne(1), u"De 192.168.1.0 à 192.168.1.255"_qs);
  // The grid paints each row's block under the title; a row's hint is its
  // block's bounds, shown on every row.
  EXPECT_EQ(test::LignesAffichees(frame_->Liste()),
            (QList<QStringList>{{u"Bloc d'adresses IP"_qs}, {u"172.16.0.1"_qs}, {u"192.168.1.0/24"_qs}}));
  int32_t largeur = 0;
  EXPECT_EQ(frame_->Liste()->SurAccederHint(frame_->Liste(), 1, 2, QString(), largeur),
            u"De 192.168.1.0 à 192.168.1.255"_qs);
  EXPECT_TRUE(frame_->Liste()->SurForcerHint(frame_->Liste(), 1, u"MasqueIp"_qs));
  EXPECT_TRUE(essai_->Appels({u"SetListeMasquesIpAutorisees"_qs}).empty());

  EditerParPlage(0, u"10.0.0.12"_qs, u"10.0.0.5"_qs);
  EXPECT_EQ(frame_->Liste()->Vue().NombreLignes(), 5);
  EditerParPlage(-1, u"10.0.0.8"_qs, u"10.0.0.11"_qs);
  EXPECT_EQ(frame_->Liste()->Vue().NombreLignes(), 5);
  frame_->Liste()->SelectionnerLigne(5);
  frame_->ListesSurSuppression();
  EXPECT_EQ(frame_->Liste()->Vue().NombreLignes(), 4);

  const std::vector<QJsonObject> listes = essai_->Appels({u"SetListeMasquesIpAutorisees"_qs});
  ASSERT_EQ(listes.size(), 3u);
  const QStringList quatre{u"10.0.0.5"_qs, u"10.0.0.6/31"_qs, u"10.0.0.8/30"_qs, u"10.0.0.12"_qs};
  EXPECT_EQ(Blocs(listes[0]), quatre + QStringList{u"192.168.1.0/24"_qs});
  EXPECT_EQ(Blocs(listes[1]), quatre + QStringList{u"192.168.1.0/24"_qs});
  EXPECT_EQ(Blocs(listes[2]), quatre);
  // Read again, the manager holds what the server took, and the page shows it.
  gestion_->Actualiser();
  frame_->Modele()->Actualiser();
  EXPECT_EQ(frame_->Liste()->Vue().NombreLignes(), 4);
  EXPECT_EQ(frame_->Modele()->TexteLigne(2), u"10.0.0.8/30"_qs);
}

// A click on a block selects its row.
TEST_P(PageAdministrationADistance, AClickOnABlockSelectsItsRow) {
  ASSERT_NO_FATAL_FAILURE(
      Ouvrir({{u"activer"_qs, true}, {u"blocs"_qs, QJsonArray{u"192.168.1.0/24"_qs, u"172.16.0.1"_qs}}}));
  page_->resize(700, 500);
  TOvSkinListe* liste = frame_->Liste();
  ASSERT_EQ(liste->Vue().NombreLignes(), 2);
  test::CliquerCellule(liste, 0, liste->Vue().RowDeLigne(2));
  EXPECT_EQ(liste->NombreLignesSelectionnees(), 1);
  EXPECT_EQ(liste->GetLigneSelectionnee(1), 2);
}

// The port field is laid out beside its label, on the label's row, wide
// enough for a port and covered by no other widget; the label stays on one
// line: at the page's own size and at the widths the console gives it.
TEST_P(PageAdministrationADistance, ThePortFieldShowsBesideItsLabel) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir({{u"activer"_qs, true}, {u"port"_qs, 49300}}));
  TOvLabel* label = frame_->LblPort();
  TOvPanelEdit* champ = frame_->EditPort();
  const int32_t largeurPort = QFontMetrics(champ->font()).horizontalAdvance(u"65535"_qs);
  for (const int32_t largeur : {0, 560, 800, 1200}) {
    SCOPED_TRACE(largeur);
    if (largeur > 0) page_->resize(largeur, 500);
    QApplication::processEvents();
    ASSERT_TRUE(champ->isVisible());
    const QRect zone = champ->geometry();
    EXPECT_TRUE(page_->rect().contains(zone)) << zone.x() << "," << zone.y() << " " << zone.width();
    EXPECT_GE(zone.width(), largeurPort + 12);
    EXPECT_GE(champ->RectangleTexte(0).width(), largeurPort);
    EXPECT_GE(zone.left(), label->geometry().right());
    EXPECT_LT(zone.top(), label->geometry().bottom());
    EXPECT_GT(zone.bottom(), label->geometry().top());
    EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->Caption()));
    EXPECT_LT(label->height(), 2 * QFontMetrics(label->font()).lineSpacing());
    for (QWidget* autre : page_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (autre != champ && autre->isVisible()) {
        EXPECT_FALSE(autre->geometry().intersects(zone)) << autre->metaObject()->className();
      }
  }
}

// A refused activation: the server's message titled "Impossible
// d'activer...", the manager read again, the box back off and the
// server's activation message in red; the port goes out with the state
// the server holds; switched on with no block, the warning shows.
TEST_P(PageAdministrationADistance, ARefusedActivationShowsTheMessageAndTheServerState) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir({{u"port"_qs, 49300},
                                  {u"message"_qs, u"Le port 49300 est déjà utilisé"_qs},
                                  {u"refus_parametres"_qs, u"Activation impossible : port occupé"_qs}}));
  EXPECT_FALSE(frame_->ChkAutoriser()->Checked());
  EXPECT_FALSE(frame_->EditPort()->isEnabled());
  EXPECT_EQ(frame_->EditPort()->toolTip(),
            u"Pour modifier cette valeur, veuillez cocher l'option \"Configurer l'administration\""_qs);
  EXPECT_EQ(frame_->LabelErreurActivation()->Caption(), u"Le port 49300 est déjà utilisé"_qs);
  EXPECT_FALSE(frame_->LabelAucuneAdresseDefinie()->isVisible());

  test::TMessagesProgramme messages;
  frame_->ChkAutoriser()->click();
  ASSERT_EQ(messages->Messages.size(), 1);
  EXPECT_TRUE(messages->Messages[0].endsWith(
      u"|Impossible d'activer l'administration à distance|Activation impossible : port occupé"_qs))
      << messages->Messages[0].toStdString();
  EXPECT_FALSE(frame_->ChkAutoriser()->Checked());
  EXPECT_EQ(frame_->LabelErreurActivation()->Caption(), u"Le port 49300 est déjà utilisé"_qs);
  const std::vector<QJsonObject> envois = essai_->Appels({u"SetParametresAdministration"_qs});
  ASSERT_EQ(envois.size(), 1u);
  EXPECT_TRUE(envois[0][u"activer"_qs].toBool());
  EXPECT_EQ(envois[0][u"port"_qs].toInt(), 49300);
  EXPECT_EQ(essai_->Appels({u"GetParametresAdministration"_qs}).size(), 2u);
}

// Accepted: switched on, the port typed goes out with the state, a port
// refused by the check sends nothing, and the defaults are restored.
TEST_P(PageAdministrationADistance, SwitchPortAndDefaults) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir({{u"port"_qs, 49300}, {u"defauts"_qs, QJsonObject{{u"port"_qs, 49301}}}}));
  frame_->ChkAutoriser()->click();
  EXPECT_TRUE(frame_->ChkAutoriser()->Checked());
  EXPECT_TRUE(frame_->EditPort()->isEnabled());
  EXPECT_TRUE(frame_->LabelAucuneAdresseDefinie()->isVisible());
  EXPECT_EQ(frame_->LabelAucuneAdresseDefinie()->Caption(),
            u"Vous n'avez défini aucun bloc d'adresses IP : personne n'est autorisé à se connecter au serveur à "
            u"distance"_qs);
  {
    test::SaisiesEnPlace saisie({u"8300"_qs});
    frame_->EditPort()->SurClic();
  }
  EXPECT_EQ(frame_->EditPort()->Text(), u"8300"_qs);
  {
    test::TMessagesProgramme messages;
    test::SaisiesEnPlace saisie({u"99999"_qs});
    frame_->EditPort()->SurClic();
    EXPECT_FALSE(messages->Messages.isEmpty());
  }
  const std::vector<QJsonObject> envois = essai_->Appels({u"SetParametresAdministration"_qs});
  ASSERT_EQ(envois.size(), 2u);
  EXPECT_TRUE(envois[1][u"activer"_qs].toBool());
  EXPECT_EQ(envois[1][u"port"_qs].toInt(), 8300);

  frame_->BtnDefaut()->click();
  EXPECT_FALSE(frame_->ChkAutoriser()->Checked());
  EXPECT_EQ(frame_->EditPort()->Text(), u"49301"_qs);
  EXPECT_EQ(essai_->Appels({u"InitialiserParametres"_qs}).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lancements, PageAdministrationADistance, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const auto& info) { return test::NomLancementServeurEssai(info.param); });

}  // namespace
}  // namespace orvane
