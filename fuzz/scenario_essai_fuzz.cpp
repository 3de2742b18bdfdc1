// The test server reads scenario files that a user writes: any bytes must
// give a scenario or a French refusal, never a crash, and a scenario read
// must hold only known faults, delays, a blocking, journals, server
// messages, notices,
// logins, connected users, workstations and refusals of the publication
// service within bounds, and non-empty names, texts and reasons.
#include "foundation/network/adresse_ip.h"
#include "testing/serveur_essai/scenario_essai.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Each fuzzer input is handed whole to LireScenarioEssai, and its boolean result picks which rules
// are checked. After a refusal only the error text is examined, since the scenario is then not
// used. After a success the scenario is walked section by section, and the first value outside its
// bounds ends the process through std::abort, which the fuzzer records as a crash together with
// the input. The checks are independent and only read the scenario, so their order does not
// matter, but a new scenario field is covered only once a check is added here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::test;
  const QByteArray texte(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TScenarioEssai scenario;
  QString erreur;
  if (!LireScenarioEssai(texte, scenario, erreur)) {
    if (!erreur.startsWith(u"Scénario incorrect : "_qs)) std::abort();
    return 0;
  }
  // One bit per known fault name: with 5 names the mask is 11111 in binary, so bits 0 to 4 pass
  // and bit 5 aborts. The shift is defined only while there are fewer than 32 names.
  const uint32_t connus = (uint32_t{1} << NomsDefautsServeurEssai().size()) - 1;
  if ((scenario.defauts.bits & ~connus) != 0) std::abort();
  if (scenario.retardMillisecondes < 0 || scenario.retardMillisecondes > kRetardMaxServeurEssai) std::abort();
  for (const QString& nom : scenario.sansReponse)
    if (nom.isEmpty()) std::abort();
  if (scenario.journaux.size() > static_cast<size_t>(kJournauxMaxScenarioEssai)) std::abort();
  for (const TJournalScenarioEssai& j : scenario.journaux)
    if (j.evenements < 0 || j.evenements > kEvenementsMaxJournalEssai) std::abort();
  for (const TNotificationScenarioEssai& n : scenario.notifications)
    if (n.texte.isEmpty()) std::abort();
  if (scenario.messagesServeur.size() > static_cast<size_t>(kMessagesServeurMaxScenarioEssai)) std::abort();
  // Null and empty must coincide: an empty string that is not null aborts, so code testing either
  // one gets the same answer.
  if (scenario.journalOperations.isNull() != scenario.journalOperations.isEmpty()) std::abort();
  // Unlike the delay above, -1 is accepted here as well as 0 up to the maximum.
  if (scenario.rappelDiffereMillisecondes < -1 || scenario.rappelDiffereMillisecondes > kRetardMaxServeurEssai)
    std::abort();
  // The blocking is optional, so its presence is tested first; the short circuit keeps an absent
  // one from being dereferenced.
  if (scenario.blocage && (scenario.blocage->raison.isEmpty() || scenario.blocage->minutes < 0 ||
                           scenario.blocage->minutes > kMinutesMaxBlocageEssai))
    std::abort();
  if (scenario.avis.size() > static_cast<size_t>(kAvisMaxScenarioEssai)) std::abort();
  for (const TAvisScenarioEssai& a : scenario.avis) {
    if (a.operation.isEmpty() || a.fenetre < 0 || a.fenetre > kFenetreMaxAvisEssai || a.valeur < 0 || a.secondes < 0)
      std::abort();
  }
  const TAuthentificationScenarioEssai& a = scenario.authentification;
  if (a.utilisateurs.size() > static_cast<size_t>(kUtilisateursMaxScenarioEssai) || a.utilisateursFictifs < 0 ||
      a.utilisateursFictifs > kUtilisateursFictifsMaxEssai || a.baseUtilisateurs > 2 || a.specialHebergement > 2 ||
      a.optionsMotDePasse > 31 || a.tailleMinMotDePasse < 0 || a.tailleMinMotDePasse > 255)
    std::abort();
  for (const TUtilisateurScenarioEssai& u : a.utilisateurs)
    if (u.login.isEmpty() || u.empreinte.size() != 64) std::abort();
  for (const QString& refus : a.refusCreation)
    if (refus.isEmpty()) std::abort();
  if (scenario.identite.version < -1 || scenario.identite.version > 1) std::abort();
  // Listed and generated users share one cap, so two counts that each fit can still abort
  // together. The sum is made in 64 bits so that it cannot wrap in a narrower type.
  if (static_cast<int64_t>(scenario.utilisateursConnectes.size()) + scenario.utilisateursConnectesGeneres >
      kUtilisateursConnectesMaxEssai)
    std::abort();
  for (const TUtilisateurConnecteScenarioEssai& u : scenario.utilisateursConnectes)
    if (u.ligne.GenreUtilisateur > 2 || u.connecteDepuisSecondes < -1 ||
        u.connecteDepuisSecondes > kConnecteDepuisMaxEssai)
      std::abort();
  const TSecuriteScenarioEssai& s = scenario.securite;
  if (s.postes.size() > static_cast<size_t>(kPostesMaxScenarioEssai) ||
      s.datesSaturation.size() > static_cast<size_t>(kDatesMaxScenarioEssai))
    std::abort();
  for (const TPosteScenarioEssai& p : s.postes)
    if (!TypeAdresseIP::EstValide(p.ip) || p.tick < 0) std::abort();
  const TAdministrationDistanceScenarioEssai& d = scenario.administrationDistance;
  // Looping over addresses holds both settings blocks to the same rules without copying them.
  for (const auto* parametres : {&d.parametres, &d.defauts}) {
    if (parametres->blocs.size() > kBlocsMaxScenarioEssai) std::abort();
    for (const QString& bloc : parametres->blocs)
      if (!TypeAdresseIP::EstValide(bloc)) std::abort();
  }
  const TPublicationScenarioEssai& p = scenario.publication;
  if (p.refusMiseEnService.size() > static_cast<size_t>(kRefusMaxPublicationEssai) ||
      p.refusArret.size() > static_cast<size_t>(kRefusMaxPublicationEssai))
    std::abort();
  // The size cap applies to each list separately, not to their total.
  for (const auto* liste : {&p.refusMiseEnService, &p.refusArret})
    for (const TRefusPublicationScenarioEssai& r : *liste)
      if (r.classe.isEmpty() || r.decompte.NbClientsLourd < 0 || r.decompte.NbServeursHttp < 0 ||
          r.decompte.NbServicesWeb < 0 || r.decompte.NbRelais < 0 || r.decompte.NbServeurs < 0)
        std::abort();
  return 0;
}
