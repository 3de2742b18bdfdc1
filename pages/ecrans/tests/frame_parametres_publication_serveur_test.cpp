/*
 * Drives the publication settings page from creation to the end of a service cycle, against a test
 * server run in process. The page is built over the server's model; a port is typed through the
 * in-place input, and the calls the server received show what was really sent. Putting the base
 * into service and stopping it only queue work, so the queue is run before the page is checked
 * again. The steps build on each other: the page must be shown before visibility is tested, and
 * the base must be in service before it can be stopped.
 */
#include "pages/ecrans/frame_parametres_publication_serveur.h"

#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "pages/ecrans/tests/geometrie_essai.h"
#include "testing/application_essai.h"
#include "testing/modele_publication_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"
#include "ui/controls/list_box.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/forms/fiches/panel_titre.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <memory>

namespace orvane {
namespace {

// Types the text into the in-place input as soon as it opens, then Return.
class SaisieProgrammee {
 public:
  // Create it before the call that opens the input: the timer looks for the field at each tick, so
  // it needs an event loop running while the input is open.
  explicit SaisieProgrammee(QString texte) : texte_(std::move(texte)) {
    minuterie_.setInterval(1);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] {
      QLineEdit* champ = ChampSaisieEnCours();
      if (!champ || fait_) return;
      // Set before the key is sent, so that a tick arriving while Return is being handled does not
      // type a second time.
      fait_ = true;
      champ->setText(texte_);
      QKeyEvent retour(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      // sendEvent delivers at once and does not take ownership, which is why the event can live on
      // the stack.
      QApplication::sendEvent(champ, &retour);
    });
    minuterie_.start();
  }

 private:
  QString texte_;
  bool fait_ = false;
  // Declared last, so destroyed first: no tick can reach the lambda once the other members are
  // gone.
  QTimer minuterie_;
};

// Runs the model's queued refreshes.
void Actualiser(test::TModelePublicationEssai& essai) {
  // Handling one item may queue another, hence the loop; the limit of 20 passes keeps a queue that
  // never empties from hanging the test. Reaching it is not reported here, only by the checks that
  // follow.
  for (int i = 0; i < 20 && essai.Traitements()->Nombre(true) > 0; ++i) essai.Traitements()->Service(true)->Traiter();
}

// The page over a product model logged in to the test server: a port
// changed, the base put into service, then taken out with the clients
// question answered yes; the page follows at each refresh.
TEST(FrameParametresPublicationServeur, PortChangedThenBasePutIntoAndOutOfService) {
  test::TModelePublicationEssai essai(test::TypeLancementServeurEssai::EnProcessus, QString());
  // The refusal the server gives to the stop request; its title and message come back in the
  // question checked near the end.
  const QJsonObject clients{{u"classe"_qs, u"EERREURARRETMISEENSERVICECLIENTSCONNECTES"_qs},
                            {u"message"_qs, u"Des clients sont connectés. Arrêter ?"_qs},
                            {u"titre"_qs, u"Serveur d'essai"_qs},
                            {u"recuperable"_qs, true},
                            {u"clients_lourds"_qs, 2}};
  QString erreur;
  ASSERT_TRUE(essai.Demarrer({{u"refus_arret"_qs, QJsonArray{clients}}}, erreur)) << erreur.toStdString();
  auto* modele = dynamic_cast<TGestionServeurAdministreServeurTremline*>(essai.Modele());
  ASSERT_NE(modele, nullptr);
  modele->ActiverActualisation(true);
  essai.Gestion()->Actualiser();

  const IPtr<IInstanciateurFrameAS> instanciateur(
      Creer<TInstanciateurFrameParametresPublicationServeurTremline>(modele));
  // Without a parent widget, this pointer is the page's only owner; frame below is the same object
  // seen as its own class.
  std::unique_ptr<QWidget> page(instanciateur->CreerFrame(nullptr));
  auto* frame = dynamic_cast<TFrameParametresPublicationServeurAvecUDP*>(page.get());
  ASSERT_NE(frame, nullptr);
  // isVisible() is false for any child of a window not shown, so the label checks below depend on
  // this.
  page->show();
  EXPECT_EQ(frame->PanelTitreConnexions()->Caption(), u" Paramètres de publication"_qs);
  EXPECT_EQ(frame->GBConfigurationUDP()->Caption(), u"Connexion par recherche automatique du serveur"_qs);
  EXPECT_EQ(frame->GBConfigurationTCP()->Caption(), u"Connexion directe au serveur"_qs);
  EXPECT_EQ(frame->BtnDefaut()->Caption(), u"Valeurs par défaut"_qs);
  EXPECT_EQ(frame->LabelPourInformations()->Caption(), u"Adresse IP :"_qs);
  EXPECT_EQ(frame->ListAdressesIp()->count(), 1);
  EXPECT_EQ(frame->PanelSaisiePortDEcouteTCP()->Text(), u"49200"_qs);
  EXPECT_FALSE(frame->LabelMessage()->isVisible());
  EXPECT_TRUE(frame->PanelSaisiePortDEcouteTCP()->isEnabled());
  // Laid out: one label column and one field column across both groups,
  // the address list as high as its one line, nothing beyond the page.
  for (const QSize taille : {QSize(640, 480), QSize(1000, 700)}) {
    SCOPED_TRACE(taille.width());
    page->resize(taille);
    const std::vector<QWidget*> libelles{frame->LabelPourInformations(), frame->LabelPortDEcouteTCP(),
                                         frame->LabelPortDEcouteUDP(), frame->LabelGroupeMulticastIPV4()};
    const std::vector<QWidget*> champs{frame->ListAdressesIp(), frame->PanelSaisiePortDEcouteTCP(),
                                       frame->PanelSaisiePortDEcouteUDP(), frame->EditAdresseMulticastIPV4()};
    // Positions are taken relative to the frame, since the controls sit in different group boxes
    // and their own x values could not be compared.
    for (QWidget* l : libelles) EXPECT_EQ(test::XDans(l, frame), test::XDans(libelles[0], frame));
    for (QWidget* c : champs) EXPECT_EQ(test::XDans(c, frame), test::XDans(champs[0], frame));
    EXPECT_LE(frame->ListAdressesIp()->height(), 2 * frame->ListAdressesIp()->fontMetrics().height());
    const QWidget* titre = frame->PanelTitreConnexions();
    // At most the button's height and 24 pixels of gaps (3 * 8) may separate the title from the
    // first group; the second group gets 16 (2 * 8) after the first.
    EXPECT_LE(test::YDans(frame->GBConfigurationTCP(), frame),
              test::YDans(titre, frame) + titre->height() + frame->BtnDefaut()->height() + 3 * 8);
    EXPECT_LE(test::YDans(frame->GBConfigurationUDP(), frame),
              test::YDans(frame->GBConfigurationTCP(), frame) + frame->GBConfigurationTCP()->height() + 2 * 8);
    EXPECT_EQ(test::ControlesHorsDuParent(frame), QStringList());
    EXPECT_EQ(test::LibellesCoupes(frame), QStringList());
  }

  {
    // The block ends the timer with the input, so that it cannot type into one opened later.
    SaisieProgrammee saisie(u"8200"_qs);
    frame->PanelSaisiePortDEcouteTCP()->SurClic();
  }
  EXPECT_EQ(frame->PanelSaisiePortDEcouteTCP()->Text(), u"8200"_qs);
  const std::vector<QJsonObject> ports = essai.Appels({u"SetPortTCP"_qs});
  // Fatal, because the next line reads the first element; one call also shows that the change was
  // not sent twice.
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(ports[0][u"port"_qs].toInt(), 8200);

  test::TMessagesProgramme messages;
  essai.Gestion()->MettreEnService();
  // The page is checked only after the queued refreshes have run, as they bring it the new state.
  Actualiser(essai);
  EXPECT_TRUE(essai.Gestion()->Actif());
  EXPECT_TRUE(frame->LabelMessage()->isVisible());
  EXPECT_EQ(frame->LabelMessage()->Caption(),
            u"Pour modifier les paramètres de publication, veuillez arrêter la mise en service du serveur."_qs);
  EXPECT_FALSE(frame->GBConfigurationTCP()->isEnabled());
  EXPECT_FALSE(frame->GBConfigurationUDP()->isEnabled());
  EXPECT_FALSE(frame->BtnDefaut()->isEnabled());

  // The answer must be in place before the stop is asked for, since the question comes up during
  // the calls below.
  messages->Reponses = {kResultatOui};
  essai.Gestion()->ArreterMiseEnService();
  Actualiser(essai);
  EXPECT_EQ(messages->Messages, QStringList{u"1|Serveur d'essai|Des clients sont connectés. Arrêter ?"_qs});
  EXPECT_FALSE(essai.Gestion()->Actif());
  EXPECT_FALSE(frame->LabelMessage()->isVisible());
  EXPECT_TRUE(frame->GBConfigurationTCP()->isEnabled());
  EXPECT_TRUE(frame->BtnDefaut()->isEnabled());
  const std::vector<QJsonObject> arrets = essai.Appels({u"ArreterMiseEnService"_qs});
  // The refused stop and its repeat after the yes: the first asks the server to check for clients,
  // the second does not, and so goes through.
  ASSERT_EQ(arrets.size(), 2u);
  EXPECT_TRUE(arrets[0][u"verifier_clients"_qs].toBool());
  EXPECT_FALSE(arrets[1][u"verifier_clients"_qs].toBool());
  EXPECT_EQ(arrets[1][u"resultat"_qs].toString(), u"arrete"_qs);
}

}  // namespace
}  // namespace orvane
