/*
 * Tests the Internet access and, when it fails, shows a page whose link leads to the HTTP
 * configuration. VerifierAccesInternet drives the sequence: test, page, configuration, second
 * test, then the caller's action on success. The page only records that its link was followed; the
 * configuration opens after the page is gone. Exceptions end as messages, so the caller just gets
 * a boolean.
 */
#include "http/ecrans/dialogue_test_acces_internet.h"

#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/services_application/information_application.h"
#include "http/ecrans/contenus_selec_config_clients_http.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/html/visionneuse_html.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

namespace orvane {

namespace {

inline constexpr int32_t kLargeurPage = 550;
inline constexpr int32_t kHauteurPage = 400;

QString TitreApplication() {
  IPtr<IInformationApplication> identite;
  // Falls back to Qt's application name when no identity is registered.
  if (TSingletonDictionnaireExtensions::TryGetExtension(identite)) return identite->Titre();
  return QCoreApplication::applicationName();
}

TypeTabResultatsTestsConfigClientsHttp TesterSousAttente(ISessionsClientsHttp* config, IAttente* attente) {
  // Hidden again on return, before a message or the page is shown.
  const TProgressionAffichee progression(SVerificationConnexionInternet.Charger());
  return config->TesterConfig(attente);
}

}  // namespace

TOvInformationProblemeInternet::TOvInformationProblemeInternet(QWidget* proprietaire, const QString& html)
    : TOvInformation(proprietaire, new TOvHTMLViewer), FVisionneuse(nullptr) {
  // The viewer was created in the call to the base constructor, so it is found again among the
  // form's children.
  FVisionneuse = findChild<TOvHTMLViewer*>();
  // The page's one link configures the access; nothing is opened.
  FVisionneuse->OnBeforeBrowse = [this](TOvHTMLViewer&, const THtmlContent*, bool& executer) {
    executer = false;
    SuivreLien();
  };
  FVisionneuse->LoadHTMLString(html);
  SetTailleContenu(MettreAEchelle(kLargeurPage), MettreAEchelle(kHauteurPage));
}

void TOvInformationProblemeInternet::SuivreLien() {
  // Kept apart from the modal result so that VerifierAccesInternet can read it once the form has
  // closed.
  FConfigurer = true;
  SetModalResult(kResultatOk);
}

bool VerifierAccesInternet(ISessionsClientsHttp* configHttp, IAttente* attente, uint32_t protocoles,
                           bool messageSiSucces, const std::function<void()>& action) {
  bool resultat = false;
  try {
    const TypeTabResultatsTestsConfigClientsHttp resultats = TesterSousAttente(configHttp, attente);
    if (AccesHttpEtHttpsReussi(resultats, protocoles & kProtocoleHttp, protocoles & kProtocoleHttps)) {
      resultat = true;
      if (messageSiSucces) AfficherMessage(Format(SAccesInternetReussi.Charger(), {TitreApplication()}));
    } else {
      const QString programme = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
      bool configurer = false;
      {
        TOvInformationProblemeInternet boite(FicheParentePourDialogue(),
                                             Format(SPageProblemeInternet.Charger(), {TitreApplication(), programme}));
        boite.SetNonModal(false);
        boite.Afficher(true);
        configurer = boite.Configurer();
      }
      if (configurer) {
        // Without the graphical interface the configuration is skipped, but the test below still
        // runs.
        if (const IPtr<ISessionsClientsHttpAppGraphique> graphique =
                Interroger<ISessionsClientsHttpAppGraphique>(static_cast<IInterface*>(configHttp)))
          graphique->ConfigurerClientsHttp(QApplication::activeWindow(), attente, true);
        // The outcome of this second test replaces the first; its success shows no message,
        // whatever messageSiSucces says.
        resultat = !ResultatsAvecEchec(TesterSousAttente(configHttp, attente));
      }
    }
    // An exception from the action is reported below, yet the result stays true because it is
    // already set.
    if (resultat && action) action();
  } catch (const Exception& e) {
    AfficherMessage(e.Message());
  } catch (const std::exception& e) {
    AfficherMessage(QString::fromUtf8(e.what()));
  }
  return resultat;
}

}  // namespace orvane
