/*
 * Follows a version download that receives a web page instead of the expected file, up to the
 * dialog that explains it to the user. The test service is scripted to answer that way, a
 * non-graphical low-level client carries the calls, and the graphical client above it asks the
 * question and opens the dialog through an installed function. The dialog is modal, so a pilot
 * reads its contents while ProposerVersion is still running. The checks come afterwards, on the
 * copies it took.
 */
#include "update/ecrans/dialogue_proxy_svc_maj.h"

#include "foundation/systeme/attente_application.h"
#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/service_maj_essai/service_maj_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/html/visionneuse_html.h"
#include "update/client_svc_maj_graphique.h"
#include "update/erreurs_maj.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace orvane {
namespace {

// A download answered by a proxy's page shows the proxy dialog: its title,
// the explanation, the error line and the page, which holds a link that
// is not followed and an image that is not loaded.
TEST(DialogueProxySvcMaj, UnTelechargementRenduParUnProxy) {
  DeclarerErreursSvcMaj();
  test::TRacinesTemporaires racines;
  test::TMessagesProgramme messages;
  IPtr<IAttente> attente(Creer<TAttenteApplicationSansFenetre>());
  test::TScenarioServiceMajEssai scenario;
  scenario.VersionDisponible = false;
  // Names the service call that is to fail on its content type; the page below is what it returns
  // instead of a version.
  scenario.ErreursTypeMime = {u"TelechargerVersion"_qs};
  scenario.ContenuReponseProxy =
      u"<html><body><p>Accès refusé par le proxy</p><a href=\"http://127.0.0.1:9/\">aide</a>"
      u"<img src=\"http://127.0.0.1:9/logo.png\"></body></html>"_qs;
  test::TServiceMajEssai service(scenario, attente.get());
  service.Demarrer();
  TypeEnvironnementClientSvcMaj e;
  e.ComptesService = {static_cast<uint32_t>(geteuid())};
  e.Lancement = TLancementADistance(QStringList{u"/opt/orvane/AdminServeur"_qs});
  e.ModeMaj = false;
  e.Terminer = [] {};
  IPtr<IInformationApplication> identite(
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{2024, 3}));
  const IPtr<TClientBasNiveauSvcMaj> basNiveau = Creer<TClientBasNiveauSvcMajNonGraphique>(
      identite.get(), attente.get(), nullptr, nullptr, ParamClientSvcMajConsole(), true, e);
  ASSERT_TRUE(basNiveau->EstPretAServir());
  const IPtr<TClientSvcMajGraphique> client = Creer<TClientSvcMajGraphique>(basNiveau.get());
  // The dialog function is static, shared by the graphical clients of the process, hence the reset
  // right after the call.
  TClientSvcMajGraphique::SetDialogueProxy(&AfficherDialogueProxySvcMaj);

  QString titre, explication, erreur, page;
  // The texts are copied out here because the dialog may no longer exist once ProposerVersion
  // returns. Rejecting it is what lets that call finish.
  test::TPiloteDialogue pilote([&](QDialog* d) {
    titre = d->windowTitle();
    explication = d->findChild<TOvLabel*>(u"LabelExplication"_qs)->text();
    erreur = d->findChild<TOvLabel*>(u"LabelErreur"_qs)->text();
    page = d->findChild<TOvHTMLViewer*>(u"VisionneusePage"_qs)->Texte();
    d->reject();
  });
  // The result is false although the question was asked, since the download did not succeed.
  EXPECT_FALSE(client->ProposerVersion(TypeVersion{2024, 5}, true, false));
  TClientSvcMajGraphique::SetDialogueProxy({});
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(titre, u"Mise à jour impossible"_qs);
  EXPECT_EQ(explication, u"Un proxy empêche la mise à jour automatique d'ORVANE de fonctionner correctement."_qs);
  EXPECT_EQ(erreur, u"Erreur : Le Type Mime n'est pas valide : text/html"_qs);
  EXPECT_TRUE(page.contains(u"Accès refusé par le proxy"_qs)) << page.toStdString();
  // Only the question was asked: the failure went to the dialog, not to a message.
  EXPECT_EQ(messages->Messages, QStringList{u"1||Voulez-vous télécharger et installer une version plus récente ?"_qs});
  // A failed download must stop the sequence before the installation is requested from the
  // service.
  EXPECT_FALSE(service.Appels().contains(u"InstallerVersion"_qs));
}

}  // namespace
}  // namespace orvane
