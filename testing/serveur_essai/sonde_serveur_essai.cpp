#include "testing/serveur_essai/sonde_serveur_essai.h"

#include "console/services/erreur_activation_desactivation_serveur.h"
#include "communication/services/exception_deconnexion_client.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "communication/interlocuteurs/service_invocable.h"
#include "contrats/authentification_contrat.h"
#include "foundation/base/exceptions.h"
#include "pages/bases/erreurs_extracteur_archive.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/metadata/resultat.h"
#include "sessions/donnees_annexes_session.h"
#include "testing/contrats/ancetre_essai.h"
#include "testing/contrats/essai_services_contrat.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/echo_essai_contrat.h"
#include "testing/serveur_essai/options_serveur_essai.h"

namespace orvane::test {

void DeclarerMetaInfosServeurEssai() {
  DeclarerMetaInfosObjetsSerialisables();
  DeclarerMetaInfosFormats();
  DeclarerMetaInfosExceptionsSerialisables();
  DeclarerMetaInfosProxiesServicesInvocables();
  DeclarerMetaInfosInterlocuteur();
  DeclarerMetaInfosDeconnexionClient();
  // The results and their exceptions, as the program declares them.
  DeclarerMetaInfosResultats();
  // The objects and the exception that the test services take and raise.
  contrats::DeclarerMetaInfosContrat_EssaiContrats();
  TAncetre::DeclarerMetaInfoClasse();
  // The authentication exceptions and the annex-data managers of the calls.
  contrats::DeclarerMetaInfosContrat_Authentification();
  DeclarerMetaInfosDonneesAnnexesSession();
  // The refusals of putting a base into and out of service.
  DeclarerMetaInfosErreursActivationServeur();
  // The results of a failed extraction of an archive.
  DeclarerMetaInfosErreursExtracteurArchive();
}

bool SonderServeurEssai(const QString& cible, IAttente* attente, QString& compteRendu, int32_t delai) {
  TClientServeurEssai client(attente, delai);
  if (!client.Connecter(cible, kProtocoleFluxEssai, compteRendu)) return false;
  try {
    client.RecupererProxies();
    const QString envoye = QString::fromUtf16(kTexteSonde);
    const QString recu = client.Proxies().GetService<IEchoEssai>()->Echo(envoye);
    if (recu != envoye) {
      compteRendu = u"Écho incorrect : « %1 » au lieu de « %2 »."_qs.arg(recu, envoye);
      return false;
    }
    compteRendu =
        u"Sonde réussie : %1 services, écho « %2 »."_qs.arg(client.Proxies().TableauProxies(-1).size()).arg(recu);
    return true;
  } catch (const Exception& e) {
    compteRendu = u"Sonde en échec : "_qs + e.Message();
    return false;
  }
}

}  // namespace orvane::test
